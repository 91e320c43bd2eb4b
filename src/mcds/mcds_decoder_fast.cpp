/*
 * Fast message finder.
 *
 * The walk looks up the step of each element in a table indexed by the low
 * 12 bits of its window (header nibble and long-form length byte), built
 * once per symbol-length table: one load per element and no branch on the
 * kind of element. The last bytes of the data are walked element by element
 * with windows that stop at the end of the data.
 */
#include "mcds_decoder_fast.h"

#include "mcds_decoder.h"
#include "mcds_decoder_a1g.h"
#include "mcds_decoder_a2g.h"
#include "mcds_decoder_a3g.h"

namespace {

/* Symbol lengths of a device without table: no short form has a length. */
constexpr uint8_t kNoSymlengths[16] = {};

/* Length in nibbles of the message whose header is the low 12 bits of w
 * (short forms by the symbol-length table sym), 0 without a valid length. */
constexpr unsigned message_nibbles(const uint8_t* sym, uint32_t w) {
    const unsigned h = w & 0xF;
    const unsigned n = (w >> 4) & 0xFF;
    if (h == 1) return 4;
    if (h == 0xF) {
        if (n == 255) return 3;
        return n >= 1 && n <= 244 && (n & 3) == 0 ? n / 4 + 3 : 0;
    }
    return sym[h] != 0 ? sym[h] / 4 + 1 : 0;
}

/* Step of the walk by the low 12 bits of an element's window: nibbles to
 * the next element (idle nibbles up to three at a time), STEP_MESSAGE for a
 * message, 0 for a message without a valid length. */
enum : uint8_t { STEP_MESSAGE = 0x80, STEP_NIBBLES = 0x7F };

struct step_table_st {
    uint8_t step[4096] = {};
    constexpr step_table_st(const uint8_t* sym, bool mt715) {
        for (uint32_t w = 0; w < 4096; w++) {
            const unsigned h = w & 0xF;
            if (h == 0) step[w] = (uint8_t)((w & 0xFF) == 0 ? (w == 0 ? 3 : 2) : 1);
            else if (h == 0xE) step[w] = (uint8_t)(mt715 && (w & 0x10) ? 5 : 3);
            else if (const unsigned nn = message_nibbles(sym, w)) step[w] = (uint8_t)(STEP_MESSAGE | nn);
        }
    }
};

constexpr step_table_st kStepsA1g(CMcdsDecoderA1g::SymlengthTable, false);
constexpr step_table_st kStepsA2g(CMcdsDecoderA2g::SymlengthTable, false);
constexpr step_table_st kStepsA3g(CMcdsDecoderA3g::SymlengthTable, true);

} // namespace

void CMcdsDecoderFast::init(uint32_t device_type) {
    mDeviceType = device_type;
    mTdr = nullptr;
    mNumTdrByte = 0;
    mMsgPosition = 0xFFFFFFFFu;
    mMsgShiftReg = 0;
    mDecodingErrorPosition = 0xFFFFFFFFu;
    mSymlengthTable = nullptr;
    mHas20BitMultickMsg = false;
    mSteps = nullptr;
    if (device_type == MCDS_DEC_DEVICE_TC39X_A) {
        mSymlengthTable = CMcdsDecoderA1g::SymlengthTable;
        mSteps = kStepsA1g.step;
        return;
    }
    if (device_type == MCDS_DEC_DEVICE_TC49AA_A) {
        mSymlengthTable = CMcdsDecoderA2g::SymlengthTable;
        mSteps = kStepsA2g.step;
        return;
    }
    switch (mcds_dec_device_generation(device_type)) {
    case 1:
        mSymlengthTable = CMcdsDecoderA1g::SymlengthTable;
        mSteps = kStepsA1g.step;
        break;
    case 2:
        mSymlengthTable = CMcdsDecoderA2g::SymlengthTable;
        mSteps = kStepsA2g.step;
        break;
    case 3:
        mSymlengthTable = CMcdsDecoderA3g::SymlengthTable;
        mHas20BitMultickMsg = true;
        mSteps = kStepsA3g.step;
        break;
    default: break;
    }
}

void CMcdsDecoderFast::mAnalyzeMsgHeader(uint32_t shift_reg, uint8_t* num_nibble_msg) {
    *num_nibble_msg = (uint8_t)message_nibbles(mSymlengthTable ? mSymlengthTable : kNoSymlengths, shift_reg);
}

bool CMcdsDecoderFast::mFindMsg(uint32_t bitmask, uint32_t pattern, uint32_t* position, uint32_t* msg,
                                uint8_t* num_nibble_msg) {
    mMsgPosition = 0xFFFFFFFFu;
    mDecodingErrorPosition = 0xFFFFFFFFu;
    if (position) *position = 0xFFFFFFFFu;
    if (mSymlengthTable == nullptr || mTdr == nullptr) return false;
    const uint8_t* d = mTdr;
    const uint32_t len = mNumTdrByte;

    /* While a window of 8 bytes lies in the data: one table step per element;
     * a message without a valid length and the end-of-trace form (the only
     * 3-nibble message) are looked at one by one. */
    const uint8_t* const steps = mSteps;
    uint64_t c = 0;               /* nibble position: 2 x byte + 1 for a high nibble */
    uint64_t last = ~(uint64_t)0; /* nibble position of the last message */
    while ((c >> 1) + 8 <= len) {
        const uint64_t w = mcds_load_le64(d + (c >> 1)) >> (4 * (c & 1));
        const unsigned t = steps[w & 0xFFF];
        if (t == 0 || t == (STEP_MESSAGE | 3)) {
            const uint32_t at = (uint32_t)(c >> 1);
            const uint32_t w32 = (uint32_t)mcds_load_le64(d + at) >> (4 * (c & 1));
            last = ~(uint64_t)0;
            const int seen = mLookAtMsg(at, w32, t & STEP_NIBBLES, bitmask, pattern, position, msg, num_nibble_msg);
            if (seen != 0) return seen > 0;
        } else {
            last = (t & STEP_MESSAGE) ? c : last;
        }
        c += t & STEP_NIBBLES;
    }
    if (last != ~(uint64_t)0) {
        mMsgPosition = (uint32_t)(last >> 1);
        mMsgShiftReg = (uint32_t)mcds_load_le64(d + (last >> 1)) >> (4 * (last & 1));
    }

    /* From there element by element, with windows that end with the data. */
    if ((c >> 1) >= len) return false;
    uint32_t i = (uint32_t)(c >> 1);
    unsigned s = (unsigned)(c & 1);
    while (i < len) {
        const uint8_t b = d[i];
        if (s) {
            if ((b >> 4) == 0) {
                i++;
                s = 0;
                continue;
            }
        } else {
            if (b == 0) {
                i++;
                continue;
            }
            if ((b & 0xF) == 0) {
                s = 1;
                continue;
            }
        }
        const uint32_t left = len - i;
        uint32_t w;
        if (left >= 4) {
            w = (uint32_t)d[i] | ((uint32_t)d[i + 1] << 8) | ((uint32_t)d[i + 2] << 16) |
                ((uint32_t)d[i + 3] << 24);
        } else if (left >= 2) {
            w = (uint32_t)d[i] | ((uint32_t)d[i + 1] << 8) | (left == 3 ? ((uint32_t)d[i + 2] << 16) : 0);
        } else {
            return false;
        }
        if (s) w >>= 4;
        unsigned c2;
        if ((w & 0xF) == 0xE) {
            c2 = s + ((mHas20BitMultickMsg && (w & 0x10)) ? 5 : 3);
            i += c2 / 2;
            s = c2 & 1;
            continue;
        }
        uint8_t nn = 0;
        mAnalyzeMsgHeader(w, &nn);
        const int seen = mLookAtMsg(i, w, nn, bitmask, pattern, position, msg, num_nibble_msg);
        if (seen != 0) return seen > 0;
        c2 = s + nn;
        i += c2 / 2;
        if (i >= len) return false;
        s = c2 & 1;
    }
    return false;
}

int CMcdsDecoderFast::mLookAtMsg(uint32_t i, uint32_t w, uint8_t nn, uint32_t bitmask, uint32_t pattern,
                                 uint32_t* position, uint32_t* msg, uint8_t* num_nibble_msg) {
    mMsgPosition = i;
    mMsgShiftReg = w;
    if (nn == 0) {
        mDecodingErrorPosition = i;
        return -1;
    }
    if ((w & bitmask) != pattern || nn != 3) return 0;
    if (position) *position = i;
    if (msg) *msg = w;
    if (num_nibble_msg) *num_nibble_msg = nn;
    return 1;
}

bool CMcdsDecoderFast::find_msg_endoftrace(const uint8_t* tdr, uint32_t num_tdr_byte, uint32_t* position) {
    mTdr = tdr;
    mNumTdrByte = tdr ? num_tdr_byte : 0;
    uint32_t msg = 0;
    uint32_t pos = 0xFFFFFFFFu;
    bool found = mFindMsg(0xFFF, 0xFFF, &pos, &msg, nullptr);
    if (position) *position = found ? pos : 0xFFFFFFFFu;
    return found;
}

void CMcdsDecoderFast::get_decoding_error_position(uint32_t* position) {
    if (position) *position = mDecodingErrorPosition;
}

bool CMcdsDecoderFast::find_msg_skip(const uint8_t* tdr, uint32_t num_tdr_byte, uint32_t* position) {
    if (position) *position = 0xFFFFFFFFu;
    if (tdr == nullptr || num_tdr_byte == 0 || (num_tdr_byte % 1024) != 0) return false;
    mTdr = tdr;
    mNumTdrByte = num_tdr_byte;
    uint32_t dummy = 0;
    mFindMsg(0, 0xFF, &dummy, nullptr, nullptr);
    if (position) *position = 0xFFFFFFFFu;
    if (mMsgPosition == 0xFFFFFFFFu) return false;
    uint8_t nn = 0;
    mAnalyzeMsgHeader(mMsgShiftReg, &nn);
    const bool last32 = mMsgPosition + 32 >= num_tdr_byte;
    if (last32 && (mMsgShiftReg & 0x1F000u) == 0 && nn != 0 &&
        mMsgPosition + (nn + 1u) / 2 == num_tdr_byte)
        return true;
    if (last32) mDecodingErrorPosition = mMsgPosition;
    return false;
}
