/*
 * Message decoder: initialisation, header analysis, table builders and
 * checks, text views. The decode loop, extraction and decompression are in
 * mcds_decoder_loop.cpp.
 */
#include "mcds_decoder.h"

#include <string.h>

#include <algorithm>

#include "mcds_text_writer.h"

/* ------------------------------------------------------------------------ */
/* Tables shared by every generation                                        */
/* ------------------------------------------------------------------------ */

static const uint8_t kSymlengthTableLength1[16] = {0,  4,  8,  12, 16, 20,  24,  28,
                                                   32, 36, 40, 44, 64, 255, 255, 255};

/* ------------------------------------------------------------------------ */
/* Bit helpers                                                              */
/* ------------------------------------------------------------------------ */

/* Reads n (0..64) bits beginning at bit `bit` of p, least significant first;
 * touches only the bytes that hold them. */
static inline uint64_t rd_bits(const uint8_t* p, unsigned bit, unsigned n) {
    // With n of zero nothing is read and zero is returned, whatever `bit` is.
    if (n == 0) return 0;
    const uint8_t* b = p + (bit >> 3);
    unsigned sh = bit & 7;
    // nbytes counts the bytes that hold bits sh..sh+n-1. Example: bit 13, n 10 gives b = p+1, sh =
    // 5 and nbytes = (5+10+7)>>3 = 2. The most is 9, when sh is 7 and n is 64.
    unsigned nbytes = (sh + n + 7) >> 3; /* 1..9 */
    uint64_t v = 0;
    unsigned i = 0;
    // Assembles up to eight bytes little-endian. A ninth byte cannot fit in v before the right
    // shift.
    for (; i < nbytes && i < 8; i++) v |= (uint64_t)b[i] << (8 * i);
    v >>= sh;
    // nbytes reaches 9 only when sh + n is at least 65, so sh is at least 1 and the shift 64 - sh
    // stays below 64. The top sh bits, freed by the right shift, are filled from b[8].
    if (nbytes == 9) v |= (uint64_t)b[8] << (64 - sh);
    // No masking is done for n of 64, since shifting 1 left by 64 would be undefined.
    if (n < 64) v &= ((uint64_t)1 << n) - 1;
    return v;
}

// The bits are read with rd_bits and then stored little-endian into ceil(num_bits/8) bytes of dst.
// Example: 12 bits fill two bytes, and the upper nibble of the second byte is zero because rd_bits
// masked v. A num_bits of zero writes nothing.
void mcds_copy_bits(void* dst, const void* src, uint8_t num_bits, int8_t skip_bits) {
    if (num_bits > 64) num_bits = 64;
    if (skip_bits < 0) skip_bits = 0;
    uint64_t v = rd_bits(static_cast<const uint8_t*>(src), (unsigned)skip_bits, num_bits);
    uint8_t* d = static_cast<uint8_t*>(dst);
    unsigned nbytes = (num_bits + 7u) / 8u;
    for (unsigned i = 0; i < nbytes; i++) d[i] = (uint8_t)(v >> (8 * i));
}

// Tests only bit 2 of the type value.
bool mcds_smtt_dtr_not_dtw(mcds_smt_type_et smt_type) { return (smt_type & 4) != 0; }

// The range is inclusive, from MCDS_SMTT_CPU_IPA up to MCDS_SMTT_CPU_IPR.
bool mcds_smt_is_ip_msg(uint8_t smt_type) {
    return smt_type >= MCDS_SMTT_CPU_IPA && smt_type <= MCDS_SMTT_CPU_IPR;
}

// Returns at once on a null buffer or zero size. The writer is set up before the n_bits test, so a
// zero n_bits still passes through the writer's construction.
void sprintf_hex_value(char* hex_str, uint64_t value, unsigned n_bits, size_t size) {
    if (hex_str == nullptr || size == 0) return;
    CMcdsTextWriter w(hex_str, size);
    if (n_bits == 0) return;
    // Up to 32 bits, the digit count is ceil(n_bits/4): 10 bits give 3 digits, and 32 bits give 8.
    // Anything wider always prints 16 digits.
    if (n_bits <= 32) w.hex((uint32_t)value, (n_bits + 3) / 4);
    else w.hex(value, 16);
}

/* ------------------------------------------------------------------------ */
/* Construction and initialisation                                          */
/* ------------------------------------------------------------------------ */

CMcdsDecoder::CMcdsDecoder() {
    /* Everything starts at zero, as on an object created zero-filled. */
    mSyntaxErrorsAllowed = false;
    mMcdsVersion = 0;
    mMcdsInstance = 0;
    mDeviceType = 0;
    mIsMiniMcds = false;
    mParagraphSize = 0;
    mSymlengthTable = nullptr;
    // Both the constructor and mSetFrame point the length-1 table at the shared static table, with
    // a maximum value of 64.
    mSymlengthTableLength1 = kSymlengthTableLength1;
    mSymlengthTableLength1_MaxValue = 64;
    mMaxMsgFieldOverheadForDataWidth = 0;
    memset(mStc, 0, sizeof mStc);
    memset(mCidName, 0, sizeof mCidName);
    mHas20BitMultickMsg = false;
    mTf = nullptr;
    mTdrStartAddr = 0;
    memset(mRemainder64, 0, sizeof mRemainder64);
    // mRemainder is a byte view of mRemainder64, so the carried-over bytes sit in storage aligned
    // to 64 bits.
    mRemainder = reinterpret_cast<uint8_t*>(mRemainder64);
    mRemainderNumBytes = 0;
    mRemainderSkipStartNibble = 0;
    mRemainderTdrAbsoluteAddr = 0;
    mRemainderTicks = 0;
    mNumDecodingErrors = 0;
    mSyntaxError = false;
    mSkip1stComprMsg = false;
    mMsgIndex = 0;
    memset(mUcv, 0, sizeof mUcv);
    memset(mUcvValid, 0, sizeof mUcvValid);
    memset(mFast, 0, sizeof mFast);
    memset(mStcOfCode, 0, sizeof mStcOfCode);
    memset(mMsgOfWindow, 0, sizeof mMsgOfWindow);
    mPtuCidMask = 0;
    mDropSidebandOffBus = false;
    mMask64ToWidth = false;
    mSidebandValidOfMaster = nullptr;
    mMasterWithoutSidebandIsSyntax = false;
    mInitialised = false;
    mCarryPending = false;
    memset(mStcName, 0, sizeof mStcName);
    mClassVersionEd = 0;
    mClassVersionMm = 0;
    // The instance limit and class versions start at zero. init compares against them, so with
    // these values it accepts only instance 0 and a masked version of 0.
    mClassMaxInstance = 0;
}

CMcdsDecoder::~CMcdsDecoder() {}

bool CMcdsDecoder::init(uint8_t mcds_instance, uint32_t device_type, uint32_t rv_mcds_mux,
                        uint32_t rv_mcds_muxtcrc, bool is_minimcds, bool skip_1st_compr_msg,
                        FILE* tf) {
    // The instance is checked before any member changes, so a rejected call leaves the decoder
    // exactly as it was.
    if (mcds_instance > mClassMaxInstance) return false;
    uint16_t version = 0;
    // The version lookup and the class fit test run only when the device type or mini flag
    // changes, or before the first success. Calling init again for the same device skips them.
    if (device_type != mDeviceType || is_minimcds != mIsMiniMcds || !mInitialised) {
        if (!mcds_dec_device_version(device_type, is_minimcds, &version)) return false;
        uint16_t masked = version & MCDS_DEC_VERSION_MACONF_MASK;
        // A mini MCDS fits only if the class has a nonzero mini version equal to the masked device
        // version. A zero mClassVersionMm therefore rejects every mini device.
        bool fits = is_minimcds ? (mClassVersionMm != 0 && masked == mClassVersionMm)
                                : masked == mClassVersionEd;
        if (!fits) return false;
    }
    // The skip flag, trace file, instance and message index are set on every successful call, even
    // when the tables are kept.
    mSkip1stComprMsg = skip_1st_compr_msg;
    mTf = tf;
    mMcdsInstance = mcds_instance;
    mMsgIndex = 0;
    if (device_type != mDeviceType || is_minimcds != mIsMiniMcds || !mInitialised) {
        mDeviceType = device_type;
        mIsMiniMcds = is_minimcds;
        mMcdsVersion = version;
        // The flag comes from the device version, except for MCDS_DEC_DEVICE_TC49AA_A, which
        // always gets false.
        mHas20BitMultickMsg = version > 0x4FF && device_type != MCDS_DEC_DEVICE_TC49AA_A;
        // mUpdateCidNames takes each unit name from the mStc entries, and the fast table is built
        // after it. Any table filling done in mInit must therefore happen before these two calls.
        // mInitialised is set only after all three have run.
        mInit();
        mUpdateCidNames();
        mBuildFastTable();
        mInitialised = true;
    }
    // The slots are configured from the mux register values on every init, because these values
    // can differ between runs on the same device.
    mConfigWithRvMcdsMux(rv_mcds_mux, rv_mcds_muxtcrc);
    mSyntaxError = false;
    mNumDecodingErrors = 0;
    mTdrStartAddr = 0;
    // Clearing the remainder last drops any bytes and UCV validity left over from an earlier run.
    // The next buffer therefore starts without carried state. The sticky syntax flag and error
    // count are reset just before this.
    clear_remainder();
    return true;
}

void CMcdsDecoder::mConfigWithRvMcdsMux(uint32_t rv_mcds_mux, uint32_t rv_mcds_muxtcrc) {
    // The opoints are refreshed after mConfigSlots, so they reflect the slots that were just
    // configured.
    mConfigSlots(rv_mcds_mux, rv_mcds_muxtcrc);
    mRefreshOpoints();
}

void CMcdsDecoder::clear_remainder() {
    mRemainderNumBytes = 0;
    mRemainderSkipStartNibble = 0;
    mRemainderTdrAbsoluteAddr = 0;
    mRemainderTicks = 0;
    // Byte-fills every UCV validity flag with UCV_INVALID.
    memset(mUcvValid, UCV_INVALID, sizeof mUcvValid);
}

void CMcdsDecoder::mSetFrame(uint32_t paragraphSize, const uint8_t* symlengthTable,
                             uint8_t fieldOverhead) {
    // mAnalyzeMsgHeader indexes mSymlengthTable without a null test, so this must have run before
    // any header is analysed.
    mParagraphSize = paragraphSize;
    mSymlengthTable = symlengthTable;
    mSymlengthTableLength1 = kSymlengthTableLength1;
    mSymlengthTableLength1_MaxValue = 64;
    mMaxMsgFieldOverheadForDataWidth = fieldOverhead;
}

/* ------------------------------------------------------------------------ */
/* Header analysis                                                          */
/* ------------------------------------------------------------------------ */

uint8_t CMcdsDecoder::mGetMsgNibbleLen(uint32_t tdr_data) const {
    // The low nibble selects the header form. A 1 is a fixed error message, 0xF carries an 8-bit
    // length in bits 4..11, and any other value is looked up in the symbol-length table.
    unsigned h = tdr_data & 0xF;
    if (h == 1) return 4;
    if (h == 0xF) {
        unsigned n = (tdr_data >> 4) & 0xFF;
        // A length byte of 255 is end of trace, which consists of only its three header nibbles.
        if (n == 255) return 3;
        // The result is three header nibbles plus n/4 body nibbles. Example: n = 40 gives 13.
        // Lengths of 0 and from 245 to 254 give 0.
        if (n >= 1 && n <= 244) return (uint8_t)(n / 4 + 3);
        return 0;
    }
    // Before mSetFrame there is no table, and the length is reported as 0, meaning unknown.
    if (mSymlengthTable == nullptr) return 0;
    unsigned l = mSymlengthTable[h];
    // l body bits plus one header nibble give l/4 + 1. Example: l = 32 gives 9. A zero table entry
    // gives 0.
    return l == 0 ? 0 : (uint8_t)(l / 4 + 1);
}

void CMcdsDecoder::mAnalyzeMsgHeader(uint32_t shift_reg, uint8_t* msg_len, uint16_t* stc,
                                     uint8_t* num_nibble_msg_size, bool* found_ntn_skip_msg,
                                     bool* found_end_of_trace_msg) {
    unsigned h = shift_reg & 0xF;
    unsigned body;
    unsigned body_at;
    bool syntax = false;
    bool eot = false;
    // For error messages, the stc is MCDS_STC_ERROR_MSG plus the byte in bits 4..11.
    // mMsgStrPrintTdrMsg later reads the low 5 bits of that byte as a unit id.
    if (h == 1) {
        *msg_len = 12;
        *num_nibble_msg_size = 1;
        *stc = (uint16_t)(MCDS_STC_ERROR_MSG + ((shift_reg >> 4) & 0xFF));
        return;
    }
    if (h == 0xF) {
        unsigned n = (shift_reg >> 4) & 0xFF;
        *num_nibble_msg_size = 3;
        body_at = 12;
        if (n == 255) {
            body = 0;
            eot = true;
        } else if (n >= 1 && n <= 244 && (n & 3) == 0) {
            body = n;
        } else {
            body = 0;
            syntax = true;
        }
    } else {
        // A short header takes its body length in bits from the table. A zero entry marks a header
        // that is not used.
        body = mSymlengthTable[h];
        *num_nibble_msg_size = 1;
        body_at = 4;
        if (body == 0) syntax = true;
    }
    *msg_len = (uint8_t)body;
    if (syntax) {
        *stc = MCDS_MERR_MSG_SYNTAX;
        mSyntaxError = true;
        return;
    }
    if (eot) {
        *stc = MCDS_CID_ENDOFTRACE;
        *found_end_of_trace_msg = true;
        return;
    }
    // The body starts after the header, at bit 4 for a one-nibble header and at bit 12 for an
    // extended one.
    uint32_t b = shift_reg >> body_at;
    unsigned cid = b & 0x1F;
    if (cid == MCDS_CID_SKIP) {
        *stc = 0;
        // A skip message gets stc 0. Bit 5 of the body marks the ntn variant.
        if (b & 0x20) *found_ntn_skip_msg = true;
        return;
    }
    // The low 8 bits of the body are the 5-bit unit id plus three type bits, laid out as stc = cid
    // + 32*tt in mStcWriteUnit. Example: b = 0x2A3 gives cid 3 and ttcid 0xA3.
    unsigned ttcid = b & 0xFF;
    const stc_st& e = mStc[ttcid];
    if (e.extractRule == MDER_INVALID) {
        *stc = MCDS_MERR_MSG_SYNTAX;
        mSyntaxError = true;
        return;
    }
    *stc = (uint16_t)(e.subtypeBits == 2 ? (b & 0x3FF) : ttcid);
}

/* ------------------------------------------------------------------------ */
/* Table builders                                                           */
/* ------------------------------------------------------------------------ */

void CMcdsDecoder::mStcClear() {
    memset(mStc, 0, sizeof mStc);
    memset(mStcName, 0, sizeof mStcName);
}

void CMcdsDecoder::mStcWriteUnit(unsigned cid, const char* unitName, const msg_row_st* rows,
                                 size_t numRows, uint8_t oblk, mcds_dec_opoint_t* slot,
                                 uint8_t fixedOpoint) {
    for (size_t i = 0; i < numRows; i++) {
        const msg_row_st& r = rows[i];
        // Example: cid 3, tt 4 and st 0 give stc 131. Every row shown uses an even tt, so stc + 32
        // is a free slot, and it holds the compressed twin of the entry.
        const unsigned stc = cid + 32u * r.tt + 256u * r.st;
        stc_st& a = mStc[stc];
        stc_st& c = mStc[stc + 32];
        // Only the primary entry is cleared here. The twin is overwritten as a whole below.
        memset(&a, 0, sizeof a);
        a.subtypeBits = r.subtypeBits;
        a.extractRule = r.extractRule;
        // A subtype-only row reserves a tt value so that its 10-bit subtypes decode. Its name
        // stays null, and its twin is identical.
        if (r.extractRule == MDER_SUBTYPES_ONLY) {
            c = a;
            continue;
        }
        unsigned ucv = stc;
        // The reference points at the row whose msg equals ref, and the last match wins. If no row
        // matches, ucv stays at the entry's own stc. Either way, the entry's own ucv widths stay
        // zero.
        if (r.ref != nullptr) {
            for (size_t j = 0; j < numRows; j++) {
                if (rows[j].msg != nullptr && strcmp(rows[j].msg, r.ref) == 0) {
                    ucv = cid + 32u * rows[j].tt + 256u * rows[j].st;
                }
            }
        } else {
            // A row without ref is its own decompression reference, so it carries the ucv widths.
            a.ucv64Bits = r.ucv64;
            a.ucv32Bits = r.ucv32;
            a.ucvSbBits = r.ucvSb;
        }
        a.d64Bits = r.d64;
        a.d32Bits = r.d32;
        a.dsbBits = r.dsb;
        a.decomprRule = r.decomprRule;
        a.interprRule = r.interprRule;
        a.stcUcv = (uint16_t)ucv;
        a.smt.oblk = oblk;
        a.smt.msg_type = r.msgType;
        // A slot pointer takes precedence: the fixed opoint is used only when slot is null.
        a.smt.opoint = slot ? 0 : fixedOpoint;
        a.smtOpoint = slot;
        snprintf(mStcName[stc], MCDS_CID_NAME_LEN, "%s.%s", unitName, r.msg);
        a.name = mStcName[stc];
        // The twin keeps the decoding rules and reference of the primary entry. Its ucv widths,
        // smt and slot are cleared, and "c" is appended to its name. Example: unit "X" with msg
        // "DTW" gives "X.DTW" and "X.DTWc". mStcCheckArray requires the zero oblk on the twin.
        c = a;
        c.ucv64Bits = c.ucv32Bits = c.ucvSbBits = 0;
        memset(&c.smt, 0, sizeof c.smt);
        c.smtOpoint = nullptr;
        snprintf(mStcName[stc + 32], MCDS_CID_NAME_LEN, "%s.%sc", unitName, r.msg);
        c.name = mStcName[stc + 32];
    }
}

void CMcdsDecoder::mStcClone(unsigned cidRef, unsigned cidNew) {
    // Walks all 32 tt/st combinations that share the unit id in the low five bits. Invalid
    // reference entries are skipped, so the matching new slots keep whatever they held. The copies
    // still point at the reference unit's names and origin until mStcRenameUnit changes them.
    for (unsigned i = 0; i < 32; i++) {
        const stc_st& src = mStc[cidRef + 32 * i];
        stc_st& dst = mStc[cidNew + 32 * i];
        if (src.extractRule == MDER_INVALID) continue;
        dst = src;
        // Keeps the type bits of the reference and swaps in the new unit id. Example: 0x43 cloned
        // to cid 5 becomes 0x45.
        dst.stcUcv = (uint16_t)((src.stcUcv & ~31u) | cidNew);
    }
}

void CMcdsDecoder::mStcRenameUnit(unsigned cid, const char* unitName, uint8_t oblk,
                                  mcds_dec_opoint_t* slot, uint8_t fixedOpoint) {
    for (unsigned i = 0; i < 32; i++) {
        const unsigned stc = cid + 32 * i;
        stc_st& e = mStc[stc];
        // Subtype-only entries have no name and are left untouched.
        if (e.extractRule == MDER_INVALID || e.name == nullptr) continue;
        const char* dot = strchr(e.name, '.');
        char suffix[MCDS_CID_NAME_LEN];
        // The suffix is copied out first, because e.name may point into mStcName[stc], which the
        // next snprintf overwrites. Example: "A.IPC" renamed to "B" gives "B.IPC". A name with no
        // dot gives "B.".
        snprintf(suffix, sizeof suffix, "%s", dot ? dot : ".");
        snprintf(mStcName[stc], MCDS_CID_NAME_LEN, "%s%s", unitName, suffix);
        e.name = mStcName[stc];
        // Only uncompressed entries get the origin block and opoint. Compressed twins keep a
        // zeroed smt.
        if ((stc & MCDS_TTB75_COMPR) == 0) {
            e.smt.oblk = oblk;
            e.smtOpoint = slot;
            e.smt.opoint = slot ? 0 : fixedOpoint;
        }
    }
}

void CMcdsDecoder::mUpdateCidNames() {
    // Each unit's name is the part of its tt-0, st-0 entry name before the dot. It is empty when
    // that entry has no name or the name has no dot, and it is cut to MCDS_CID_NAME_LEN - 1
    // characters.
    for (unsigned c = 0; c < NUM_TRACE_UNITS; c++) {
        mCidName[c][0] = 0;
        const char* n = mStc[c].name;
        if (n == nullptr) continue;
        const char* dot = strchr(n, '.');
        size_t len = dot ? (size_t)(dot - n) : 0;
        if (len > MCDS_CID_NAME_LEN - 1) len = MCDS_CID_NAME_LEN - 1;
        memcpy(mCidName[c], n, len);
        mCidName[c][len] = 0;
    }
}

unsigned CMcdsDecoder::mStcCountEntries() const {
    unsigned n = 0;
    // The count includes compressed twins and subtype-only placeholders, since neither is
    // MDER_INVALID.
    for (unsigned i = 0; i < STC_MAX; i++) n += mStc[i].extractRule != MDER_INVALID;
    return n;
}

/* ------------------------------------------------------------------------ */
/* Table checks                                                             */
/* ------------------------------------------------------------------------ */

static bool widths_fit_rule(const stc_st& e) {
    // Each extract rule permits only certain field widths. Example: MDER_1D_D32 accepts a d32 of
    // 32 or at most 18, which lets the 3-bit WPS and 8-bit WPM rows pass. Every rule with a 64-bit
    // data field requires the DW interpretation flag.
    const unsigned d64 = e.d64Bits, d32 = e.d32Bits, dsb = e.dsbBits;
    const bool dw = (e.interprRule & MDIR_DW) != 0;
    switch (e.extractRule) {
    case MDER_1D_D32: return d64 == 0 && (d32 == 32 || d32 <= 18) && dsb == 0;
    case MDER_1D_DSB_D32_A1G: return d64 == 0 && d32 == 32 && dsb == 10;
    case MDER_1D_D32_DSB: return d64 == 0 && d32 == 32 && (dsb == 12 || dsb == 19);
    case MDER_1D_D64:
        return (d64 == 32 || d64 == 64) && d32 == 0 && dsb == 0 && dw && e.decomprRule == MDDR_DEFAULT;
    case MDER_1D_D64_A1G:
        return (d64 == 32 || d64 == 64) && d32 == 0 && dsb == 0 && dw &&
               e.decomprRule == MDDR_A1GDW_BIUM;
    case MDER_2D_NU_D32: return d64 == 0 && d32 == 8 && dsb == 0;
    case MDER_2D_DSB_D32: return d64 == 0 && d32 <= 32 && (dsb == 5 || dsb == 10 || dsb == 12);
    case MDER_2D_D32_D64: return d64 == 32 && d32 == 32 && dsb == 0;
    case MDER_2D_D64_D32_A1G:
        return (d64 == 32 || d64 == 64) && d32 == 32 && dsb == 0 &&
               e.decomprRule == MDDR_A1GDW_BIUM && dw;
    case MDER_2D_D64_D32_DSB:
    case MDER_2D_D64_DSB_D32_A1G:
        return (d64 == 32 || d64 == 64) && d32 == 32 && (dsb == 10 || dsb == 12 || dsb == 19) && dw;
    default: return false;
    }
}

bool CMcdsDecoder::mStcCheckArray() const {
    // An unused entry must be all zero bytes. That holds for entries left by mStcClear, and for
    // unused twin slots, which mStcWriteUnit never writes.
    static const stc_st zero = {};
    for (unsigned i = 0; i < STC_MAX; i++) {
        const stc_st& e = mStc[i];
        if (e.extractRule == MDER_INVALID) {
            if (memcmp(&e, &zero, sizeof e) != 0) return false;
            continue;
        }
        // An entry with bits 5..7 clear must carry an origin block. These are tt-0 uncompressed
        // entries.
        if ((i & 0xE0) == 0 && e.smt.oblk == 0) return false;
        if (e.extractRule == MDER_SUBTYPES_ONLY) {
            // A placeholder must have exactly two subtype bits and no data widths.
            if (e.subtypeBits != 2 || e.d64Bits || e.d32Bits || e.dsbBits) return false;
            continue;
        }
        /* Name: the unit's name, a dot, the type. */
        const char* cn = mCidName[i & 31];
        size_t cl = strlen(cn);
        if (e.name == nullptr || cl == 0 || cl >= MCDS_CID_NAME_LEN) return false;
        if (strncmp(e.name, cn, cl) != 0 || e.name[cl] != '.') return false;
        if (!widths_fit_rule(e)) return false;
        /* References. */
        const unsigned u = e.stcUcv;
        // The reference must belong to the same unit, be nonzero and below 256, so that its st
        // bits are zero, and it must not be a compressed entry. Example: DTW at cid + 128 refers
        // to DTWD at cid.
        if ((u & 31) != (i & 31) || u == 0 || u >= 256 || (u & MCDS_TTB75_COMPR)) return false;
        const stc_st& r = mStc[u];
        switch (e.decomprRule) {
        case MDDR_DEFAULT:
            // Under the default rule, each data width must equal the reference's ucv width. The
            // sideband may be narrower than the reference's.
            if (e.d64Bits && e.d64Bits != r.ucv64Bits) return false;
            if (e.d32Bits && e.d32Bits != r.ucv32Bits) return false;
            if (e.dsbBits && e.dsbBits > r.ucvSbBits) return false;
            break;
        case MDDR_A1GDW_BIUM:
            if (e.d64Bits == 0 || e.d64Bits != r.ucv64Bits || !(e.interprRule & MDIR_DW)) return false;
            break;
        case MDDR_A1GDW_KEEP:
            // A keep rule needs no 64-bit data, a sideband of 1 to 14 bits within the reference's
            // width, and no DW flag.
            if (e.d64Bits != 0 || e.d32Bits != r.ucv32Bits || e.dsbBits < 1 || e.dsbBits > 14 ||
                e.dsbBits > r.ucvSbBits || (e.interprRule & MDIR_DW))
                return false;
            break;
        case MDDR_D64_D32_COMMON:
            // Both data fields must equal the reference's 32-bit ucv width, and the reference must
            // have no 64-bit or sideband ucv. IPC and IPR against IPA meet this.
            if (r.ucv64Bits || r.ucvSbBits || e.d64Bits != r.ucv32Bits || e.d32Bits != r.ucv32Bits ||
                e.dsbBits)
                return false;
            break;
        default: return false;
        }
        /* Compressed twins. */
        if (i & MCDS_TTB75_COMPR) {
            const stc_st& t = mStc[i & ~MCDS_TTB75_COMPR];
            if (t.d64Bits != e.d64Bits || t.d32Bits != e.d32Bits || t.dsbBits != e.dsbBits ||
                t.subtypeBits != e.subtypeBits || t.extractRule != e.extractRule ||
                t.interprRule != e.interprRule || t.stcUcv != e.stcUcv || e.smt.oblk != 0 ||
                t.smt.oblk == 0)
                return false;
        }
    }
    return true;
}

bool CMcdsDecoder::mStcCheckCidEquivalence(unsigned cid1, unsigned cid2, const char* cid1Name,
                                           const char* cid2Name) const {
    // Both ids must be below 32 and both names non-null. Otherwise the answer is false.
    if (cid1 >= 32 || cid2 >= 32 || cid1Name == nullptr || cid2Name == nullptr) return false;
    const size_t l1 = strlen(cid1Name), l2 = strlen(cid2Name);
    for (unsigned i = 0; i < 32; i++) {
        const stc_st& a = mStc[cid1 + 32 * i];
        const stc_st& b = mStc[cid2 + 32 * i];
        const bool va = a.extractRule != MDER_INVALID, vb = b.extractRule != MDER_INVALID;
        if (va != vb) return false;
        if (!va) continue;
        // The entries are compared byte for byte after zeroing the fields that legitimately differ
        // between units. These are the name, the ucv reference, the origin block, the opoint and
        // the slot pointer.
        stc_st x = a, y = b;
        x.name = y.name = nullptr;
        x.stcUcv = y.stcUcv = 0;
        x.smt.oblk = y.smt.oblk = 0;
        x.smt.opoint = y.smt.opoint = 0;
        x.smtOpoint = y.smtOpoint = nullptr;
        if (memcmp(&x, &y, sizeof x) != 0) return false;
        if ((a.name == nullptr) != (b.name == nullptr)) return false;
        if (a.name == nullptr) {
            // Nameless entries must be subtype placeholders with the same nonzero subtype bits.
            if (a.subtypeBits == 0 || a.subtypeBits != b.subtypeBits) return false;
            continue;
        }
        if (strncmp(a.name, cid1Name, l1) != 0 || a.name[l1] != '.') return false;
        if (strncmp(b.name, cid2Name, l2) != 0 || b.name[l2] != '.') return false;
        // After the unit prefixes, the names must have identical suffixes. Example: "A.IPC" and
        // "B.IPC" match.
        if (strcmp(a.name + l1, b.name + l2) != 0) return false;
        if ((a.stcUcv & 31) != cid1 || (b.stcUcv & 31) != cid2) return false;
        // Each reference must point into its own unit, with the same type bits in both units.
        if ((a.stcUcv & ~31u) != (b.stcUcv & ~31u)) return false;
    }
    return true;
}

/* ------------------------------------------------------------------------ */
/* Text views                                                               */
/* ------------------------------------------------------------------------ */

void CMcdsDecoder::get_msg_string(const mcds_msg_st* msg, mcds_msg_str_st* ms) {
    if (ms == nullptr) return;
    // The view is zero-filled first, so any field not written stays an empty string.
    memset(ms, 0, sizeof *ms);
    if (msg == nullptr) return;
    if (msg->ticks != 0) CMcdsTextWriter(ms->ticks).dec(msg->ticks);
    if (msg->stc == 0) {
        mcds_copy_text(ms->opoint, "MCDS");
        mcds_copy_text(ms->origin, "MCDS");
        // Among stc-0 messages, those typed MCDS_SMTT_TRIF_FIFO_OVERRUN are labelled "IFTG". All
        // others are labelled "<skip>".
        mcds_copy_text(ms->oper, msg->smt.msg_type == MCDS_SMTT_TRIF_FIFO_OVERRUN ? "IFTG" : "<skip>");
        return;
    }
    if (msg->stc == MCDS_CID_ENDOFTRACE) {
        mcds_copy_text(ms->opoint, "MCDS");
        mcds_copy_text(ms->origin, "MCDS");
        mcds_copy_text(ms->oper, "<endoftrace>");
        return;
    }
    // Codes from 0x2000 up are error codes, and only the oper column is filled for them. An error
    // code matching none of the tests leaves every column empty.
    if (msg->stc >= 0x2000) {
        if (msg->smt.msg_type == MCDS_SMTT_ERR || msg->smt.msg_type == MCDS_SMTT_CPU_ERR_PTU)
            mcds_copy_text(ms->oper, "ERR msg");
        else if (msg->stc == MCDS_MERR_COMPRESSED) mcds_copy_text(ms->oper, "ERR msg compressed");
        else if (msg->stc >= MCDS_MERR_MSG_SYNTAX && msg->stc <= MCDS_MERR_FIELD_LEN)
            mcds_copy_text(ms->oper, "ERR msg syntax");
        return;
    }
    // Messages outside the table, or with no origin block, get no data or address text.
    if (msg->stc >= STC_MAX || msg->smt.oblk == 0) return;
    const stc_st& e = mStc[msg->stc];
    if (e.d64Bits) {
        // With DW, the width follows the bytes actually carried. Example: 2 bytes give 16 bits and
        // 4 hex digits.
        unsigned bits = (e.interprRule & MDIR_DW) ? msg->num_bytes * 8u : e.d64Bits;
        sprintf_hex_value(ms->data, msg->data64, bits, sizeof ms->data);
    }
    if (e.d32Bits) {
        // With no D32 interpretation bits, d32 goes to the address column. It goes to the data
        // column only for MDIR_D32D when there is no 64-bit data field, which would otherwise fill
        // that column. Any other combination prints nothing for d32.
        unsigned ir = e.interprRule & MDIR_D32O;
        if (ir == 0) sprintf_hex_value(ms->addr, msg->data32, e.d32Bits, sizeof ms->addr);
        else if (ir == MDIR_D32D && e.d64Bits == 0)
            sprintf_hex_value(ms->data, msg->data32, e.d32Bits, sizeof ms->data);
    }
}

int CMcdsDecoder::mMsgStrPrintTdrMsg(const mcds_msg_st* msg, char* tdr_str) {
    // Takes the member's size from its type, without needing an object.
    const size_t size = sizeof(((mcds_tdr_msg_str_st*)nullptr)->tdr_msg);
    if (tdr_str == nullptr) return 0;
    tdr_str[0] = 0;
    if (msg == nullptr) return 0;
    CMcdsTextWriter w(tdr_str, size);
    // From version MCDS_DEC_VERSION_A3G onward, the text starts with the instance. Example: "M1 ".
    if (mMcdsVersion >= MCDS_DEC_VERSION_A3G) w.put('M').dec(msg->smt.mcds_instance).put(' ');
    const unsigned stc = msg->stc;
    // The exact codes are tested before the prefix tests. An error message is shown as its unit
    // name plus ".ERR", with the unit taken from the low 5 bits.
    if (stc == 0) w.put("<skip>");
    else if (stc == MCDS_CID_ENDOFTRACE) w.put("<endoftrace>");
    else if ((stc & MCDS_MERR_PREFIX_MASK) == MCDS_STC_ERROR_MSG) w.put(mCidName[stc & 31]).put(".ERR");
    else if (stc == MCDS_MERR_COMPRESSED) w.put("ErrMsgCompressed");
    else if (stc == MCDS_MERR_MSG_SYNTAX) w.put("MERR_MSG_SYNTAX");
    else if (stc == MCDS_MERR_UNKNOWN_MSG) w.put("MERR_UNKNOWN_MSG");
    else if (stc == MCDS_MERR_FIELD_LEN) w.put("MERR_FIELD_LEN");
    else if ((stc & MCDS_MERR_PREFIX_MASK) == MCDS_MERR_PREFIX) w.put("MERR_").hex(stc, 4);
    else if (stc < STC_MAX && mStc[stc].name != nullptr) w.put(mStc[stc].name);
    // Returns the number of characters the writer placed in tdr_str.
    return (int)(w.end() - tdr_str);
}

void CMcdsDecoder::get_tdr_msg_string(const mcds_msg_st* msg, mcds_tdr_msg_str_st* tms) {
    if (tms == nullptr) return;
    memset(tms, 0, sizeof *tms);
    if (msg == nullptr) return;
    // An overrun reported by the MCDS block itself leaves every field empty.
    if (msg->smt.msg_type == MCDS_SMTT_TRIF_FIFO_OVERRUN && msg->smt.oblk == MCDS_OBLK_MCDS) return;
    mMsgStrPrintTdrMsg(msg, tms->tdr_msg);
    // Bit 15 of the address prints as 'N' or '0' after the dot, and the low 15 bits print as 4 hex
    // digits. Example: 0x8012 gives "0012.N".
    const char half = (msg->tdr.addr & 0x8000u) ? 'N' : '0';
    CMcdsTextWriter(tms->tdr_addr).hex(msg->tdr.addr & 0x7FFFu, 4).put('.').put(half);
    unsigned mnl = mGetMsgNibbleLen(msg->tdr.data);
    // The length is shown in bits. Example: an error message of 4 nibbles shows 16, and an unknown
    // length shows 0.
    CMcdsTextWriter(tms->tdr_len).dec(mnl * 4);
    CMcdsTextWriter raw(tms->tdr_raw);
    // A 3-nibble message shows 3 raw digits. A longer message shows '+' and only the low 16 bits
    // of its data.
    if (mnl == 3) raw.hex(msg->tdr.data & 0xFFFu, 3);
    else if (mnl > 4) raw.put('+').hex((uint32_t)msg->tdr.data, 4);
    else raw.hex((uint32_t)msg->tdr.data, 4);
}

/* Field text of at most the field's size (a view need not be terminated). */
#define F(x) (int)strnlen((x), sizeof(x)), (x)

int CMcdsDecoder::print_msg_to_tab_str(char* str, const mcds_msg_str_st* ms,
                                       const mcds_tdr_msg_str_st* tms) {
    // str must hold MCDS_MSG_TAB_LINE_SIZE bytes. It is emptied before any other test.
    if (str == nullptr) return -1;
    str[0] = 0;
    int n;
    if (ms != nullptr && tms != nullptr) {
        // Both views give 11 tab-separated columns, the message view alone gives 7, and the raw
        // view alone gives 4. Each %.*s stops at the field's size even if the field has no
        // terminator.
        n = snprintf(str, MCDS_MSG_TAB_LINE_SIZE,
                     "%.*s\t%.*s\t%.*s\t%.*s\t%.*s\t%.*s\t%.*s\t%.*s\t%.*s\t%.*s\t%.*s",
                     F(ms->ticks), F(ms->opoint), F(ms->origin), F(ms->data), F(ms->oper),
                     F(ms->addr), F(ms->comment), F(tms->tdr_msg), F(tms->tdr_addr),
                     F(tms->tdr_len), F(tms->tdr_raw));
    } else if (ms != nullptr) {
        n = snprintf(str, MCDS_MSG_TAB_LINE_SIZE, "%.*s\t%.*s\t%.*s\t%.*s\t%.*s\t%.*s\t%.*s",
                     F(ms->ticks), F(ms->opoint), F(ms->origin), F(ms->data), F(ms->oper),
                     F(ms->addr), F(ms->comment));
    } else if (tms != nullptr) {
        n = snprintf(str, MCDS_MSG_TAB_LINE_SIZE, "%.*s\t%.*s\t%.*s\t%.*s", F(tms->tdr_msg),
                     F(tms->tdr_addr), F(tms->tdr_len), F(tms->tdr_raw));
    } else {
        return -1;
    }
    // snprintf reports the length it would have written. Clamping it makes the return value match
    // what str holds. Example: an over-long line returns MCDS_MSG_TAB_LINE_SIZE - 1.
    if (n < 0) n = 0;
    if (n >= MCDS_MSG_TAB_LINE_SIZE) n = MCDS_MSG_TAB_LINE_SIZE - 1;
    return n;
}
#undef F

int CMcdsDecoder::print_msg_to_tab_file(FILE* fd, const mcds_msg_str_st* ms,
                                        const mcds_tdr_msg_str_st* tms) {
    if (fd == nullptr) return -1;
    char line[MCDS_MSG_TAB_LINE_SIZE];
    // The line is built on the stack. A negative result means neither view was given, and then
    // nothing is written.
    int n = print_msg_to_tab_str(line, ms, tms);
    if (n < 0) return -1;
    fprintf(fd, "%s\n", line);
    // The count returned does not include the newline that was appended.
    return n;
}

/* ------------------------------------------------------------------------ */
/* Device services                                                          */
/* ------------------------------------------------------------------------ */

bool mcds_dec_device_version(uint32_t device_type, bool is_minimcds, uint16_t* version) {
    // The version is cut to 16 bits and always stored in *version, which therefore must be
    // non-null. A zero version counts as an unknown device.
    uint16_t v = (uint16_t)mcds_get_version(device_type, is_minimcds);
    *version = v;
    return v != 0;
}

uint32_t mcds_dec_device_generation(uint32_t device_type) {
    return (uint32_t)mkdt_check_aurix_generation(device_type);
}

const uint8_t* mcds_dec_opoint_matrix(uint32_t device_type) {
    const mctrl_opoint_matrix_st* m = mctrl_get_opoint_matrix(device_type);
    // Returns the matrix flattened to its first element, or null when the device has no matrix.
    return m ? reinterpret_cast<const uint8_t*>(&m->o[0][0]) : nullptr;
}

bool mcds_dec_opoint_is_cpu(uint8_t opoint) { return mctrl_opoint_is_cpu((mctrl_opoint_et)opoint); }

/* ------------------------------------------------------------------------ */
/* Message rows of the unit kinds                                           */
/* ------------------------------------------------------------------------ */

size_t CMcdsDecoder::mRowsDcu(msg_row_st* o, uint8_t d32) {
    // DST is its own reference, with a ucv32 equal to d32. The default check d32 == ucv32
    // therefore holds for any d32 passed in. widths_fit_rule still limits d32 to 32 or at most 18.
    o[0] = {"DST", 0, 0, 0, d32, 0, 0, nullptr, 0, d32, 0, MDER_1D_D32, MDDR_DEFAULT, MDIR_D32D,
            MCDS_SMTT_DST};
    return 1;
}

size_t CMcdsDecoder::mRowsOtu(msg_row_st* o, uint8_t d32) {
    // Built like DST, with the same width limits on d32.
    o[0] = {"PID", 0, 0, 0, d32, 0, 0, nullptr, 0, d32, 0, MDER_1D_D32, MDDR_DEFAULT, MDIR_D32D,
            MCDS_SMTT_CPU_PID};
    return 1;
}

size_t CMcdsDecoder::mRowsPtu(msg_row_st* o) {
    // IPA at tt 0 is the 32-bit reference, and IPE refers to the 8-bit IPI. IPC and IPR share tt 6
    // with two subtype bits, at stc cid + 192 and cid + 448. Both decompress against IPA under
    // MDDR_D64_D32_COMMON.
    o[0] = {"IPA", 0, 0, 0, 32, 0, 0, nullptr, 0, 32, 0, MDER_1D_D32, MDDR_DEFAULT, 0, MCDS_SMTT_CPU_IPA};
    o[1] = {"IPI", 2, 0, 0, 8, 0, 0, nullptr, 0, 8, 0, MDER_1D_D32, MDDR_DEFAULT, 0, MCDS_SMTT_CPU_IPI};
    o[2] = {"IPE", 4, 0, 0, 8, 0, 0, "IPI", 0, 0, 0, MDER_2D_NU_D32, MDDR_DEFAULT, 0, MCDS_SMTT_CPU_IPE};
    o[3] = {"IPC", 6, 0, 32, 32, 0, 2, "IPA", 0, 0, 0, MDER_2D_D32_D64, MDDR_D64_D32_COMMON, 0,
            MCDS_SMTT_CPU_IPC};
    o[4] = {"IPR", 6, 1, 32, 32, 0, 2, "IPA", 0, 0, 0, MDER_2D_D32_D64, MDDR_D64_D32_COMMON, 0,
            MCDS_SMTT_CPU_IPR};
    return 5;
}

size_t CMcdsDecoder::mRowsDtu(msg_row_st* o, uint8_t d64, uint8_t dsb, uint8_t ucvSb, bool withDta) {
    size_t n = 0;
    // DTWD is the only row without a reference, so it carries the ucv widths that every other DTU
    // row refers to. The caller's array must hold seven rows, which is the count returned in both
    // cases.
    o[n++] = {"DTWD", 0, 0, d64, 0, 0, 0, nullptr, d64, 32, ucvSb, MDER_1D_D64, MDDR_DEFAULT, MDIR_DW,
              MCDS_SMTT_DTWD};
    if (withDta)
        o[n++] = {"DTA", 2, 0, 0, 32, dsb, 2, "DTWD", 0, 0, 0, MDER_1D_D32_DSB, MDDR_DEFAULT, 0,
                  MCDS_SMTT_DTA};
    else
        o[n++] = {nullptr, 2, 0, 0, 0, 0, 2, nullptr, 0, 0, 0, MDER_SUBTYPES_ONLY, 0, 0, 0};
    o[n++] = {"DTWA", 2, 1, 0, 32, dsb, 2, "DTWD", 0, 0, 0, MDER_1D_D32_DSB, MDDR_DEFAULT, 0,
              MCDS_SMTT_DTWA};
    o[n++] = {"DTRD", 2, 2, d64, 0, 0, 2, "DTWD", 0, 0, 0, MDER_1D_D64, MDDR_DEFAULT,
              MDIR_DW | MDIR_READ, MCDS_SMTT_DTRD};
    o[n++] = {"DTRA", 2, 3, 0, 32, dsb, 2, "DTWD", 0, 0, 0, MDER_1D_D32_DSB, MDDR_DEFAULT, MDIR_READ,
              MCDS_SMTT_DTRA};
    // DTW and DTR need a dsb of 10, 12 or 19 under their rule. The default check also keeps dsb
    // within ucvSb.
    o[n++] = {"DTW", 4, 0, d64, 32, dsb, 0, "DTWD", 0, 0, 0, MDER_2D_D64_D32_DSB, MDDR_DEFAULT, MDIR_DW,
              MCDS_SMTT_DTW};
    o[n++] = {"DTR", 6, 0, d64, 32, dsb, 0, "DTWD", 0, 0, 0, MDER_2D_D64_D32_DSB, MDDR_DEFAULT,
              MDIR_DW | MDIR_READ, MCDS_SMTT_DTR};
    return n;
}

size_t CMcdsDecoder::mRowsWtu(msg_row_st* o) {
    // Both rows are their own references and use the MDIR_D32O interpretation.
    o[0] = {"WPS", 0, 0, 0, 3, 0, 0, nullptr, 0, 3, 0, MDER_1D_D32, MDDR_DEFAULT, MDIR_D32O, MCDS_SMTT_WPS};
    o[1] = {"WPM", 2, 0, 0, 8, 0, 0, nullptr, 0, 8, 0, MDER_1D_D32, MDDR_DEFAULT, MDIR_D32O, MCDS_SMTT_WPM};
    return 2;
}

size_t CMcdsDecoder::mRowsEvc(msg_row_st* o) {
    // EVC uses a two-field rule at tt 4, with a 5-bit sideband that its own ucvSb matches.
    o[0] = {"EVC", 4, 0, 0, 16, 5, 0, nullptr, 0, 16, 5, MDER_2D_DSB_D32, MDDR_DEFAULT, MDIR_D32D,
            MCDS_SMTT_EVC};
    return 1;
}

size_t CMcdsDecoder::mRowsTsu(msg_row_st* o) {
    // TSR and TSA are independent 32-bit self references at tt 0 and tt 2.
    o[0] = {"TSR", 0, 0, 0, 32, 0, 0, nullptr, 0, 32, 0, MDER_1D_D32, MDDR_DEFAULT, MDIR_D32D,
            MCDS_SMTT_MCX_TSR};
    o[1] = {"TSA", 2, 0, 0, 32, 0, 0, nullptr, 0, 32, 0, MDER_1D_D32, MDDR_DEFAULT, MDIR_D32D,
            MCDS_SMTT_MCX_TSA};
    return 2;
}
