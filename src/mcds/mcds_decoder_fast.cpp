/* Fast message finder. */
#include "mcds_decoder_fast.h"

#include "mcds_decoder.h"

const uint8_t CMcdsDecoderFast::SymlengthTableA1g[16] = {0, 0, 12, 16, 20, 24, 32, 40,
                                                         44, 52, 64, 76, 88, 108, 0, 0};
const uint8_t CMcdsDecoderFast::SymlengthTableA2g[16] = {0, 0, 12, 16, 20, 24, 32, 40,
                                                         44, 56, 64, 76, 92, 112, 0, 0};
const uint8_t CMcdsDecoderFast::SymlengthTableA3g[16] = {0, 0, 12, 16, 20, 24, 32, 40,
                                                         48, 60, 68, 80, 96, 112, 0, 0};

void CMcdsDecoderFast::init(uint32_t device_type) {
    mDeviceType = device_type;
    mTdr = nullptr;
    mNumTdrByte = 0;
    mMsgPosition = 0xFFFFFFFFu;
    mMsgShiftReg = 0;
    mDecodingErrorPosition = 0xFFFFFFFFu;
    mSymlengthTable = nullptr;
    mHas20BitMultickMsg = false;
    if (device_type == MCDS_DEC_DEVICE_TC39X_A) {
        mSymlengthTable = SymlengthTableA1g;
        return;
    }
    if (device_type == MCDS_DEC_DEVICE_TC49AA_A) {
        mSymlengthTable = SymlengthTableA2g;
        return;
    }
    switch (mcds_dec_device_generation(device_type)) {
    case 1: mSymlengthTable = SymlengthTableA1g; break;
    case 2: mSymlengthTable = SymlengthTableA2g; break;
    case 3:
        mSymlengthTable = SymlengthTableA3g;
        mHas20BitMultickMsg = true;
        break;
    default: break;
    }
}

void CMcdsDecoderFast::mAnalyzeMsgHeader(uint32_t shift_reg, uint8_t* num_nibble_msg) {
    const unsigned h = shift_reg & 0xF;
    const unsigned n = (shift_reg >> 4) & 0xFF;
    if (h == 1) {
        *num_nibble_msg = 4;
    } else if (h == 0xF) {
        if (n == 255) *num_nibble_msg = 3;
        else if (n >= 1 && n <= 244 && (n & 3) == 0) *num_nibble_msg = (uint8_t)(n / 4 + 3);
        else *num_nibble_msg = 0;
    } else {
        const unsigned l = mSymlengthTable ? mSymlengthTable[h] : 0;
        *num_nibble_msg = l ? (uint8_t)(l / 4 + 1) : 0;
    }
}

bool CMcdsDecoderFast::mFindMsg(uint32_t bitmask, uint32_t pattern, uint32_t* position,
                                uint32_t* msg, uint8_t* num_nibble_msg) {
    mMsgPosition = 0xFFFFFFFFu;
    mDecodingErrorPosition = 0xFFFFFFFFu;
    if (position) *position = 0xFFFFFFFFu;
    if (mSymlengthTable == nullptr || mTdr == nullptr) return false;
    const uint8_t* d = mTdr;
    const uint32_t len = mNumTdrByte;
    uint32_t i = 0;
    unsigned s = 0;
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
        unsigned c;
        if ((w & 0xF) == 0xE) {
            c = s + ((mHas20BitMultickMsg && (w & 0x10)) ? 5 : 3);
            i += c / 2;
            s = c & 1;
            continue;
        }
        uint8_t nn = 0;
        mAnalyzeMsgHeader(w, &nn);
        mMsgPosition = i;
        mMsgShiftReg = w;
        if (nn == 0) {
            mDecodingErrorPosition = i;
            return false;
        }
        if ((w & bitmask) == pattern) {
            if (nn == 3) {
                if (position) *position = i;
                if (msg) *msg = w;
                if (num_nibble_msg) *num_nibble_msg = nn;
                return true;
            }
        }
        c = s + nn;
        i += c / 2;
        if (i >= len) return false;
        s = c & 1;
    }
    return false;
}

bool CMcdsDecoderFast::find_msg_endoftrace(const uint8_t* tdr, uint32_t num_tdr_byte,
                                           uint32_t* position) {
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
