/*
 * Message decoder: the decode loop over a chunk, the carry of cut elements,
 * field extraction and decompression.
 *
 * The loop keeps a nibble position and reads the stream through 64-bit
 * little-endian windows: an idle run is skipped a window at a time, a message
 * is typed with one lookup (built from the message-type table at init), and
 * each field is read with one load and a mask. Each kind of message has its
 * handler, a function of its own; the code of each pair of extraction and
 * decompression rule is compiled on its own, the compressed and the absolute
 * form sharing it with the form as a mask, so that a message takes one call
 * on its type and no branch on its data or its form. The loop finds the next
 * message before it calls the handler of the one before. An element that
 * begins near the end of the data is decoded from a zero-padded copy of the
 * last bytes, so no byte beyond the data is read.
 */
#include <string.h>

#include <cstddef>

#include <algorithm>

#include "mcds_decoder.h"

/* ------------------------------------------------------------------------ */
/* Windows and fields                                                       */
/* ------------------------------------------------------------------------ */

namespace {

/* The low n bits as a mask (n below 256, all bits from 64 on; a width of
 * a byte needs no mask for its index). */
struct low_masks_st {
    uint64_t of[256] = {};
    constexpr low_masks_st() {
        for (unsigned n = 0; n < 256; n++) of[n] = n >= 64 ? ~(uint64_t)0 : ((uint64_t)1 << n) - 1;
    }
};
constexpr low_masks_st kLowMask;

/* The bits of q from bit `bit` on, least significant first, unmasked: 57
 * of them (kWide: 64). Reads 8 bytes (kWide: 9) from the byte of that bit
 * on. */
template <bool kWide = false>
inline uint64_t bits_at(const uint8_t* q, unsigned bit) {
    const unsigned sh = bit & 7;
    const uint8_t* b = q + (bit >> 3);
    uint64_t v = mcds_load_le64(b) >> sh;
    if constexpr (kWide) v |= (uint64_t)b[8] << 1 << (63 - sh);
    return v;
}

/* n bits (0..56; kWide: 0..64) of q from bit `bit` on, least significant
 * first; bits at or beyond `end` read as zero. Reads 8 bytes (kWide: 9) from
 * the byte of bit min(bit, end) on. No branch: where a field begins and how
 * long it is depends on the data (the two unsigned mins below become
 * conditional moves; masks in their place took more instructions). */
template <bool kWide = false>
inline uint64_t field(const uint8_t* q, unsigned bit, unsigned n, unsigned end) {
    /* A field that begins beyond the end reads at the end, no bits. */
    const unsigned at = std::min(bit, end);
    n = std::min(n, end - at);
    return bits_at<kWide>(q, at) & kLowMask.of[n & 255];
}

/* field for a field that begins at or before the end: n bits from bit
 * `bit` on, of which `room` lie before the end. */
template <bool kWide = false>
inline uint64_t field_in(const uint8_t* q, unsigned bit, unsigned n, unsigned room) {
    n = std::min(n, room);
    return bits_at<kWide>(q, bit) & kLowMask.of[n & 255];
}

/* Length of a first data field from its 4-bit code (lengths by code in
 * `lengths`, valid up to maxBits): returns the coded length F, 255 for an
 * invalid code; *copied is the number of bits taken, at most `limit` (none
 * for an invalid code). A coded length more than `slack` bits above the
 * limit is a syntax error. */
inline unsigned first_length(const uint8_t* lengths, unsigned maxBits, unsigned code, int limit, int slack,
                             unsigned* copied, bool* syntax) {
    const unsigned raw = lengths[code & 0xF];
    const bool valid = raw <= maxBits;
    const unsigned f = valid ? raw : 255;
    const int lim = std::max(limit, 0);
    *copied = valid ? std::min(f, (unsigned)lim) : 0;
    *syntax = *syntax | (valid && (int)f > lim + slack);
    return f;
}

/* First-generation data width of a field of x bits (x below 256). */
struct a1g_widths_st {
    uint8_t bytes[256] = {};
    constexpr a1g_widths_st() {
        for (unsigned x = 0; x < 256; x++) bytes[x] = x <= 10 ? 1 : x <= 22 ? 2 : x <= 34 ? 4 : 8;
    }
};
constexpr a1g_widths_st kA1gWidth;

/* Bus observation points, on which the first and second generation keep the
 * sideband of a data message. */
struct bus_opoints_st {
    uint64_t bits[4] = {};
    constexpr bus_opoints_st() {
        for (unsigned op = 0; op < 256; op++) {
            const bool bus = (op >= 144 && op <= 148) || op == 176 || op == 177 || op == 178 || op == 191 ||
                             (op >= 208 && op <= 223) || (op >= 240 && op <= 250);
            if (bus) bits[op >> 6] |= (uint64_t)1 << (op & 63);
        }
    }
    constexpr bool has(uint8_t op) const { return (bits[op >> 6] >> (op & 63)) & 1; }
};
constexpr bus_opoints_st kBusOpoints;

/* The bits of 64-bit data that a width of n bytes keeps (n below 256). */
struct width_masks_st {
    uint64_t of[256] = {};
    constexpr width_masks_st() {
        for (unsigned n = 0; n < 256; n++)
            of[n] = n == 1 ? 0xFF : n == 2 ? 0xFFFF : n == 4 ? 0xFFFFFFFFu : ~(uint64_t)0;
    }
};
constexpr width_masks_st kWidthMask;

/* The window read at an element's first byte, and the bytes a field read
 * touches from the byte that holds a message's last bit on. */
const uint32_t kWindowBytes = 8;
const uint32_t kFieldSpillBytes = 9;
/* The loop goes on in a padded copy for the last bytes of the data: fewer
 * than the longest element and the field reads beyond it. The copy has room
 * for every read of an element that begins in it. */
const uint32_t kTailBytes = MCDS_DEC_MAX_ELEMENT_BYTES + kFieldSpillBytes;
const uint32_t kTailBufferBytes = kTailBytes + kWindowBytes + kFieldSpillBytes;

/* The end of trace in CMcdsDecoder::mMsgOfWindow: a long form whose body
 * bits read 1, which no other entry has. */
const unsigned MSG_OF_WINDOW_END_OF_TRACE = 12 | 1 << 8;
/* The error message's flag in CMcdsDecoder::mMsgOfWindow. */
const uint32_t MSG_OF_WINDOW_ERROR = 1u << 16;
/* An idle nibble or a multi-tick element there: the mask of its ticks in
 * bits 0..14, their shift in bits 16..19, its nibbles in bits 20..22 (none
 * for an idle run, whose length the loop counts). */
const uint32_t MSG_OF_WINDOW_SKIP = 1u << 23;

/* Bits a first field with its codes spans at most (4-bit length code, 2-bit
 * width code, 64 data bits), and the bytes of a copy of them from the byte of
 * the length code on, with room for the reads. */
const unsigned kFirstFieldSpanBits = 4 + 2 + 64;
const unsigned kFirstFieldSpanBytes = (7 + kFirstFieldSpanBits + 7) / 8 + kFieldSpillBytes;

} // namespace

/* Fields of a message type that use and take its reference: its widths
 * decide for the default rules; REF_BY_ENTRY takes them from the entry. */
const unsigned REF_SB = 1, REF_D32 = 2, REF_D64 = 4, REF_BY_ENTRY = 8;

/* The pairs of extraction and decompression rule of the generation tables,
 * with the fields of their reference, each compiled on its own. A type of
 * another pair, or with other fields, takes the general code. */
#define MCDS_DEC_RULE_PAIRS(X)                                                   \
    X(0, MDER_1D_D32, MDDR_DEFAULT, REF_D32)                                     \
    X(1, MDER_1D_DSB_D32_A1G, MDDR_A1GDW_KEEP, REF_SB | REF_D32)                 \
    X(2, MDER_1D_D32_DSB, MDDR_DEFAULT, REF_SB | REF_D32)                        \
    X(3, MDER_1D_D64, MDDR_DEFAULT, REF_D64)                                     \
    X(4, MDER_1D_D64_A1G, MDDR_A1GDW_BIUM, REF_D64)                              \
    X(5, MDER_2D_NU_D32, MDDR_DEFAULT, REF_D32)                                  \
    X(6, MDER_2D_DSB_D32, MDDR_DEFAULT, REF_SB | REF_D32)                        \
    X(7, MDER_2D_D32_D64, MDDR_D64_D32_COMMON, 0)                                \
    X(8, MDER_2D_D64_D32_A1G, MDDR_A1GDW_BIUM, REF_D32 | REF_D64)                \
    X(9, MDER_2D_D64_D32_DSB, MDDR_DEFAULT, REF_SB | REF_D32 | REF_D64)          \
    X(10, MDER_2D_D64_DSB_D32_A1G, MDDR_A1GDW_BIUM, REF_SB | REF_D32 | REF_D64)

/* What the loop does with a message by the entry of its stc (or, without
 * subtypes, of its ttcid): no message type, a ttcid without message types,
 * a skip or NTN skip message (CID 0), the general code, or 2 x pair +
 * compressed from HANDLER_PAIRS on. The loop itself takes HANDLER_ERROR for
 * an error message and HANDLER_END_OF_TRACE for the end of trace. */
enum : uint8_t {
    HANDLER_NONE = 0,
    HANDLER_SYNTAX,
    HANDLER_SKIP,
    HANDLER_NTN_SKIP,
    HANDLER_GENERAL,
    HANDLER_ERROR,
    HANDLER_END_OF_TRACE,
    HANDLER_PAIRS,
#define MCDS_DEC_COUNT_PAIR(i, R, D, F) +2
    HANDLER_RUN_END = HANDLER_PAIRS MCDS_DEC_RULE_PAIRS(MCDS_DEC_COUNT_PAIR),
#undef MCDS_DEC_COUNT_PAIR
    HANDLER_COUNT
};

/* ------------------------------------------------------------------------ */
/* The steps of one data message                                            */
/* ------------------------------------------------------------------------ */

namespace {

/* A record as the loop builds it: the fields of mcds_msg_st as values that
 * stay in registers (the message type and the raw view as one word each),
 * written out with four whole-word stores. */
struct msg_regs {
    uint16_t stc;
    uint8_t num_bytes;
    uint8_t sideband_valid;
    uint32_t sideband;
    uint32_t smtw; /* mcds_std_msg_type_st: instance, oblk, msg_type, opoint from the low byte on */
    uint32_t tdrw; /* mcds_tdr_st: data, addr from the low half on */
    uint32_t ticks;
    uint32_t data32;
    uint64_t data64;

    static uint32_t smt_word(const mcds_std_msg_type_st& t) {
        return t.mcds_instance | (uint32_t)t.oblk << 8 | (uint32_t)t.msg_type << 16 | (uint32_t)t.opoint << 24;
    }
    /* The record in two steps: the message type, the raw view and the
     * ticks, which a handler knows before the fields, and then the fields. */
    void store_type_view(mcds_msg_st* o) const {
        if constexpr (std::endian::native == std::endian::little) {
            const uint64_t w1 = smtw | (uint64_t)tdrw << 32;
            uint8_t* p = reinterpret_cast<uint8_t*>(o);
            memcpy(p + 8, &w1, 8);
            memcpy(p + 16, &ticks, 4);
        } else {
            o->smt = {(uint8_t)smtw, (uint8_t)(smtw >> 8), (uint8_t)(smtw >> 16), (uint8_t)(smtw >> 24)};
            o->tdr = {(uint16_t)tdrw, (uint16_t)(tdrw >> 16)};
            o->ticks = ticks;
        }
    }
    void store_fields(mcds_msg_st* o) const {
        if constexpr (std::endian::native == std::endian::little) {
            const uint64_t w0 = stc | (uint64_t)num_bytes << 16 | (uint64_t)sideband_valid << 24 |
                                (uint64_t)sideband << 32;
            uint8_t* p = reinterpret_cast<uint8_t*>(o);
            memcpy(p, &w0, 8);
            memcpy(p + 20, &data32, 4);
            memcpy(p + 24, &data64, 8);
        } else {
            o->stc = stc;
            o->num_bytes = num_bytes;
            o->sideband_valid = sideband_valid;
            o->sideband = sideband;
            o->data32 = data32;
            o->data64 = data64;
        }
    }
    /* The whole record. */
    void store(mcds_msg_st* o) const {
        store_type_view(o);
        store_fields(o);
    }
    static msg_regs load(const mcds_msg_st& m) {
        return {m.stc,      m.num_bytes, m.sideband_valid, m.sideband, smt_word(m.smt),
                (uint32_t)(m.tdr.data | (uint32_t)m.tdr.addr << 16), m.ticks, m.data32, m.data64};
    }
};
static_assert(sizeof(msg_regs) == sizeof(mcds_msg_st), "msg_regs has the fields of mcds_msg_st");

/* The message type of a record in registers. */
inline void set_smt(msg_regs* m, uint8_t oblk, uint8_t type, uint8_t opoint) {
    m->smtw = (m->smtw & 0xFF) | (uint32_t)oblk << 8 | (uint32_t)type << 16 | (uint32_t)opoint << 24;
}
inline void set_oblk(mcds_msg_st* m, uint8_t oblk) { m->smt.oblk = oblk; }
inline void set_oblk(msg_regs* m, uint8_t oblk) { m->smtw = (m->smtw & ~(uint32_t)0xFF00) | (uint32_t)oblk << 8; }
inline uint8_t opoint_of(const mcds_msg_st* m) { return m->smt.opoint; }

} // namespace

uint8_t CMcdsDecoder::mA1gCalcNumBytesDataField(uint8_t num_bits) { return kA1gWidth.bytes[num_bits]; }

/* Shared by the loop and by the members that expose each step. */
struct CMcdsDecoder::msg_steps {
    /* What the steps use of the decoder, read once per run (a store into a
     * record would oblige the compiler to read a member again). */
    struct ctx_st {
        CMcdsDecoder* d; /* reference values and the error count */
        const uint8_t* firstLengths;
        unsigned firstMaxBits;
        bool dropSidebandOffBus, mask64ToWidth, masterWithoutSidebandIsSyntax, syntaxErrorsAllowed;
        const uint8_t* sidebandValidOfMaster;
        const msg_type_fast_st* fast; /* the entries by stc */
        const uint16_t* sidebandOfMaster;
        uint8_t instance;
        uint32_t ptuCidMask;
        explicit ctx_st(CMcdsDecoder& dec)
            : d(&dec), firstLengths(dec.mSymlengthTableLength1), firstMaxBits(dec.mSymlengthTableLength1_MaxValue),
              dropSidebandOffBus(dec.mDropSidebandOffBus),
              mask64ToWidth(dec.mMask64ToWidth), masterWithoutSidebandIsSyntax(dec.mMasterWithoutSidebandIsSyntax),
              syntaxErrorsAllowed(dec.mSyntaxErrorsAllowed), sidebandValidOfMaster(dec.mSidebandValidOfMaster),
              fast(dec.mFast), sidebandOfMaster(dec.mSidebandOfMaster), instance(dec.mMcdsInstance), ptuCidMask(dec.mPtuCidMask) {}
    };

    /* The lengths of a message of rule R and type e with n data bits from
     * bit k of q: the coded length of its first field (f) and the bits of
     * it that are copied (c), for the rules that have one, and whether the
     * fields do not fit the message (true: a field-length error). Sets
     * *syntax for an over-long first field. */
    /* The rules with one data field, whose lengths check reads no data. */
    template <unsigned R>
    static constexpr bool kOneField = R == MDER_1D_D32 || R == MDER_1D_DSB_D32_A1G || R == MDER_1D_D32_DSB ||
                                      R == MDER_1D_D64 || R == MDER_1D_D64_A1G;
    /* Whether the n data bits of a message of a one-field rule R do not
     * fit its field: more than the type's widths allow (the limit taken at
     * init), or for MDER_1D_D64 fewer than its width code. */
    template <unsigned R>
    static inline bool too_long(const msg_type_fast_st& e, unsigned n) {
        if constexpr (R == MDER_1D_D64) return (int)n < 2 || (int)n > (int)e.fitBits;
        else return (int)n > (int)e.fitBits;
    }
    struct lengths_st {
        int f;
        unsigned c;
        bool error;
        /* MDER_2D_D64_D32_DSB: the data width of its width code, 0 for an
         * invalid length code. */
        uint8_t width;
    };
    template <unsigned R>
    [[gnu::always_inline]] static inline lengths_st lengths(const ctx_st& x, const msg_type_fast_st& e,
                                                            const uint8_t* q, unsigned k, unsigned n,
                                                            bool* syntax) {
        const int N = (int)n;
        const int d64 = e.d64Bits, dsb = e.dsbBits;
        lengths_st l = {0, 0, false, 0};
        /* A first field by its 4-bit length code, the low bits of `codes`
         * (read at k): its coded length, and the bits copied in c, at most
         * lim. A message of these rules shorter than the length code is an
         * error whatever its codes say (below), so the code is read whole
         * and lim, taken for a message that has the code, is not clamped at
         * zero. */
        auto first = [&](unsigned codes, unsigned lim, unsigned slack) {
            const unsigned raw = x.firstLengths[codes & 0xF];
            const bool valid = raw <= x.firstMaxBits;
            l.f = valid ? (int)raw : 255;
            l.c = valid ? std::min(raw, lim) : 0;
            *syntax = *syntax | (valid && raw > lim + slack);
            return valid;
        };
        /* The one-field rules: the limit of the type's widths, taken at init. */
        const int fit = e.fitBits;
        if constexpr (kOneField<R>) {
            l.error = too_long<R>(e, n);
        } else if constexpr (R == MDER_2D_NU_D32) {
            l.error = N > fit;
        } else if constexpr (R == MDER_2D_DSB_D32) {
            first((unsigned)bits_at(q, k), std::min(n - 4, 16u), 7);
            l.error = N < l.f || dsb < l.f;
        } else if constexpr (R == MDER_2D_D32_D64) {
            first((unsigned)bits_at(q, k), std::min(n - 4, 32u), 7);
            l.error = d64 < l.f;
        } else if constexpr (R == MDER_2D_D64_D32_A1G) {
            first((unsigned)bits_at(q, k), std::min(n - 4, 64u), 7);
            l.error = N < l.f || d64 < l.f;
        } else if constexpr (R == MDER_2D_D64_D32_DSB) {
            /* A 2-bit width code follows the length code; data64 begins
             * after both, or at the end of a message too short for them
             * (n - lead bits left: none for a message too short for the
             * width code, whose bits beyond the end read as zero). */
            const unsigned lead = std::min(6u, n);
            const unsigned codes = (unsigned)(bits_at(q, k) & kLowMask.of[lead]);
            const bool valid = first(codes, std::min(n - lead, 64u), 10);
            l.width = valid ? (uint8_t)(1u << (codes >> 4)) : 0;
            l.error = (d64 < l.f) | (N < l.f + 4);
        } else if constexpr (R == MDER_2D_D64_DSB_D32_A1G) {
            first((unsigned)bits_at(q, k), std::min(n - 4, 64u), 7);
            l.error = (d64 < l.f) | (N < l.f + 4);
        } else {
            l.error = true;
        }
        /* Too short for the length code of the first field. (N < f + 4
         * says it where the rule has it.) */
        if constexpr (R >= MDER_2D_NU_D32 && R <= MDER_2D_D64_DSB_D32_A1G && R != MDER_2D_D64_D32_DSB &&
                      R != MDER_2D_D64_DSB_D32_A1G)
            l.error = l.error | (N < 4);
        return l;
    }

    /* All ones for the compressed form of the message of type code `code`,
     * else zero: its form bit moved to the sign and spread. */
    static inline uint32_t form_mask(uint32_t code) {
        static_assert(MCDS_TTB75_COMPR == 1u << 5, "the form is bit 5 of the type code");
        return (uint32_t)((int32_t)(code << 26) >> 31);
    }

    /* a where the mask cm is set, else b. */
    static inline uint8_t keep_if(uint32_t cm, uint8_t a, uint8_t b) { return (uint8_t)((a & cm) | (b & ~cm)); }

    /* The fields of a message of rule R (compressed C, or by the form mask
     * cm) and type e, n data bits from bit k of q, with the lengths l of its
     * first field. Every read stops at the message's end. A message has the
     * bits of the codes that precede its first field (2 for MDER_1D_D64, 4
     * for the rules with two data fields): a field that begins there begins
     * before the end. */
    template <unsigned R, bool C, typename M>
    [[gnu::always_inline]] static inline void fields(const msg_type_fast_st& e, const uint8_t* q, unsigned k,
                                                     unsigned n, lengths_st l, M* m,
                                                     uint32_t cm = C ? ~(uint32_t)0 : 0) {
        const int N = (int)n;
        const unsigned end = k + n;
        const int d32 = e.d32Bits, dsb = e.dsbBits;
        /* Widths read into data64, data32 and the sideband: no more than they hold. */
        const unsigned r64 = e.d64Read, r32 = e.d32Read, rsb = e.dsbRead;
        const int f = l.f;
        const unsigned c = l.c;
        if constexpr (R == MDER_1D_D32) {
            m->data32 = (uint32_t)field_in(q, k, r32, n);
        } else if constexpr (R == MDER_1D_DSB_D32_A1G) {
            m->sideband = (uint32_t)field_in(q, k, rsb, n);
            m->sideband_valid = (uint8_t)dsb;
            m->data32 = (uint32_t)field(q, k + dsb, r32, end);
        } else if constexpr (R == MDER_1D_D32_DSB) {
            /* The sideband begins after data32, or at the end of a message
             * too short for it. */
            const unsigned at = std::min((unsigned)d32, n);
            m->data32 = (uint32_t)field_in(q, k, r32, n);
            m->sideband = (uint32_t)field_in(q, k + at, rsb, n - at);
            m->sideband_valid = (uint8_t)(dsb & (0u - (uint32_t)(N > d32)));
        } else if constexpr (R == MDER_1D_D64) {
            m->num_bytes = (uint8_t)(1u << field_in(q, k, 2, n));
            m->data64 = field_in<true>(q, k + 2, r64, n - 2);
        } else if constexpr (R == MDER_1D_D64_A1G) {
            m->data64 = field_in<true>(q, k, r64, n);
            if constexpr (!C) m->num_bytes = keep_if(cm, m->num_bytes, kA1gWidth.bytes[n & 0xFF]);
        } else if constexpr (R == MDER_2D_NU_D32) {
            m->data32 = (uint32_t)field_in(q, k + 4, r32, n - 4);
        } else if constexpr (R == MDER_2D_DSB_D32) {
            /* (c is at most 16, and at most n - 4.) */
            m->sideband = (uint32_t)((bits_at(q, k) >> 4) & kLowMask.of[c]);
            m->sideband_valid = (uint8_t)dsb;
            m->data32 = (uint32_t)field(q, k + 4 + f, r32, end);
        } else if constexpr (R == MDER_2D_D32_D64) {
            /* (c is at most 32, and at most n - 4.) */
            m->data32 = (uint32_t)((bits_at(q, k) >> 4) & kLowMask.of[c]);
            m->data64 = field<true>(q, k + 4 + f, r64, end);
        } else if constexpr (R == MDER_2D_D64_D32_A1G) {
            m->data64 = field_in<true>(q, k + 4, c, n - 4);
            if constexpr (!C) m->num_bytes = keep_if(cm, m->num_bytes, kA1gWidth.bytes[f]);
            m->data32 = (uint32_t)field(q, k + 4 + f, r32, end);
        } else if constexpr (R == MDER_2D_D64_D32_DSB) {
            /* data64 begins after the width code, or at the end of a message
             * too short for it (then c is 0). The next fields begin after the
             * bits actually copied, at or before the end: data32 and the
             * sideband (at most 32 bits) come from one read of 64 bits. */
            const unsigned at64 = k + std::min(6u, n);
            m->data64 = field_in<true>(q, at64, c, c);
            m->num_bytes = l.width;
            const unsigned start = at64 + c;
            const unsigned rest = end - start;
            const uint64_t v = bits_at<true>(q, start) & kLowMask.of[std::min(rest, 32 + rsb)];
            m->data32 = (uint32_t)v;
            m->sideband = (uint32_t)(v >> 32);
            m->sideband_valid = (uint8_t)(dsb & (0u - (uint32_t)(rest > 32)));
        } else if constexpr (R == MDER_2D_D64_DSB_D32_A1G) {
            m->data64 = field_in<true>(q, k + 4, c, n - 4);
            m->sideband_valid = (uint8_t)dsb;
            /* data32 follows the sideband; when the sideband is cut, there is none. */
            m->sideband = (uint32_t)field(q, k + 4 + f, rsb, end);
            if constexpr (!C) m->num_bytes = keep_if(cm, m->num_bytes, kA1gWidth.bytes[f]);
            m->data32 = (uint32_t)field(q, k + 4 + f + dsb, r32, end);
        }
    }

    /* Fields of a message of rule R (compressed C) and type e: n data bits
     * from bit k of q. Returns true for a field-length error; sets *syntax
     * for an over-long first field. A message too short for the codes of
     * its first fields keeps its fields unread. */
    template <unsigned R, bool C, typename M>
    [[gnu::always_inline]] static inline bool extract(const ctx_st& x, const msg_type_fast_st& e,
                                                      const uint8_t* q, unsigned k, unsigned n, M* m,
                                                      bool* syntax, bool compressed = C) {
        if constexpr (R == MDER_1D_D64) {
            if ((int)n < 2) return true;
        } else if constexpr (R >= MDER_2D_NU_D32 && R <= MDER_2D_D64_DSB_D32_A1G) {
            if ((int)n < 4) return true;
        }
        const lengths_st l = lengths<R>(x, e, q, k, n, syntax);
        fields<R, C>(e, q, k, n, l, m, 0u - (uint32_t)compressed);
        return l.error;
    }

    /* Decompression (rule D, compressed C) and typing of an extracted
     * message. An absolute message's values become its reference; a
     * compressed one is restored from its reference, which takes the
     * restored values. Then the first and second generation drop a sideband
     * outside the bus observation points. */
    template <unsigned D, bool C, unsigned F = REF_BY_ENTRY, typename M>
    [[gnu::always_inline]] static inline void uncompress(const ctx_st& x, const msg_type_fast_st& e, uint16_t stc,
                                                         M* m) {
        ucv_valid_et& valid = x.d->mUcvValid[e.ucv];
        m->stc = stc;
        if (C && valid != UCV_VALID) {
            without_reference(x, valid, m);
            set_oblk(m, MCDS_OBLK_ERROR_IGNORE);
        } else {
            valid = UCV_VALID;
            restore<D, C, F>(x, e, m, x.d->mUcv[e.ucv]);
            set_type(m, e);
        }
        const uint32_t keep = (m->sideband_valid != 0 && x.dropSidebandOffBus && !kBusOpoints.has(opoint_of(m)))
                                  ? 0
                                  : ~(uint32_t)0;
        m->sideband &= keep;
        m->sideband_valid &= (uint8_t)keep;
    }

    /* The message type of a record of type e. */
    static inline void set_type(mcds_msg_st* m, const msg_type_fast_st& e) {
        m->smt = e.smt;
        m->smt.opoint = *e.opoint;
    }
    static inline void set_type(msg_regs* m, const msg_type_fast_st& e) { m->smtw = e.smtWord; }

    /* A compressed message without a valid reference: counted unless it is
     * the first one after a reset and those are skipped. */
    template <typename M>
    static inline void without_reference(const ctx_st& x, ucv_valid_et& valid, M* m) {
        if (!(valid == UCV_INVALID && x.d->mSkip1stComprMsg)) x.d->mNumDecodingErrors++;
        valid = UCV_INVALID_2ND;
        m->stc = MCDS_MERR_COMPRESSED;
    }

    /* A compressed message (C) XORed with its reference; the reference takes
     * the message's values. F: the fields of the reference (REF_*). */
    template <unsigned D, bool C, unsigned F, typename M>
    [[gnu::always_inline]] static inline void restore(const ctx_st& x, const msg_type_fast_st& e, M* m,
                                                      ucv_st& r) {
        if constexpr (D == MDDR_D64_D32_COMMON) {
            if constexpr (C) {
                m->data64 ^= (uint64_t)r.data32;
                m->data32 ^= r.data32;
            }
            r.data32 = (uint32_t)m->data64;
        } else if constexpr (D == MDDR_DEFAULT || D == MDDR_A1GDW_BIUM || D == MDDR_A1GDW_KEEP) {
            /* Masks of the fields, known here or taken from the entry. */
            const uint32_t sb = (F & REF_BY_ENTRY) ? e.refSb : (F & REF_SB) ? ~(uint32_t)0 : 0;
            const uint32_t d32 = (F & REF_BY_ENTRY) ? e.refD32 : (F & REF_D32) ? ~(uint32_t)0 : 0;
            const uint64_t d64 = (F & REF_BY_ENTRY) ? e.refD64 : (F & REF_D64) ? ~(uint64_t)0 : 0;
            if constexpr (C) {
                m->sideband ^= r.sideband & sb;
                m->sideband_valid = sb ? e.dsbBits : m->sideband_valid;
                if constexpr (D == MDDR_A1GDW_BIUM) m->num_bytes = r.num_bytes;
                m->data32 ^= r.data32 & d32;
                m->data64 ^= r.data64 & d64;
                if (d64 != 0 && x.mask64ToWidth) {
                    const uint8_t nb = m->num_bytes;
                    m->data64 &= nb == 1 ? 0xFF : nb == 2 ? 0xFFFF : nb == 4 ? 0xFFFFFFFFu : ~(uint64_t)0;
                }
            } else if constexpr (D == MDDR_A1GDW_BIUM) {
                r.num_bytes = m->num_bytes;
            }
            r.sideband = (m->sideband & sb) | (r.sideband & ~sb);
            r.data32 = (m->data32 & d32) | (r.data32 & ~d32);
            r.data64 = (m->data64 & d64) | (r.data64 & ~d64);
        }
    }

    /* Whether restore_either takes the reference's data32 and sideband as
     * one word (the default rules with every field): then it updates the
     * reference itself, also without kTake. */
    template <unsigned D, unsigned F>
    static constexpr bool kRefAsWord = D == MDDR_DEFAULT && F == (REF_SB | REF_D32 | REF_D64) &&
                                       std::endian::native == std::endian::little;
    /* restore for the pairs, with the compressed form a value: the absolute
     * and the compressed message of a type take the same code, without a
     * branch on the form (the form of the next message is as random as its
     * type). Without kTake the reference of the default rules is left to
     * the caller. */
    template <unsigned D, unsigned F, bool kTake = true, typename M>
    [[gnu::always_inline]] static inline void restore_either(const ctx_st& x, const msg_type_fast_st& e, M* m,
                                                             ucv_st& r, uint32_t cm) {
        /* cm: all ones for the compressed form. (Widened by its sign, not
         * from a flag: the compiler keeps it a mask.) */
        const uint64_t cm64 = (uint64_t)(int64_t)(int32_t)cm;
        if constexpr (D == MDDR_D64_D32_COMMON) {
            m->data64 ^= (uint64_t)(r.data32 & cm);
            m->data32 ^= r.data32 & cm;
            r.data32 = (uint32_t)m->data64;
        } else if constexpr (kRefAsWord<D, F>) {
            /* Every field takes part: data32 and the sideband, adjacent in
             * the reference, as one word (MDER_2D_D64_D32_DSB reads them
             * with one read). The reference takes them here, kTake or not. */
            static_assert(offsetof(ucv_st, sideband) == offsetof(ucv_st, data32) + 4,
                          "the reference's sideband follows its data32");
            uint8_t* const rw = reinterpret_cast<uint8_t*>(&r) + offsetof(ucv_st, data32);
            uint64_t ref;
            memcpy(&ref, rw, 8);
            const uint64_t w = ((uint64_t)m->sideband << 32 | m->data32) ^ (ref & cm64);
            memcpy(rw, &w, 8);
            m->data32 = (uint32_t)w;
            m->sideband = (uint32_t)(w >> 32);
            m->sideband_valid = (uint8_t)((e.dsbBits & cm) | (m->sideband_valid & ~cm));
            m->data64 ^= r.data64 & cm64;
            if (x.mask64ToWidth) m->data64 &= kWidthMask.of[m->num_bytes] | ~cm64;
            r.data64 = m->data64;
        } else if constexpr (D == MDDR_DEFAULT || D == MDDR_A1GDW_BIUM || D == MDDR_A1GDW_KEEP) {
            static_assert(!(F & REF_BY_ENTRY), "the fields of the reference are known for a pair");
            const uint32_t sb = (F & REF_SB) ? ~(uint32_t)0 : 0;
            const uint32_t d32 = (F & REF_D32) ? ~(uint32_t)0 : 0;
            const uint64_t d64 = (F & REF_D64) ? ~(uint64_t)0 : 0;
            m->sideband ^= r.sideband & sb & cm;
            /* (The rules read a sideband width of 0 or dsbBits: the
             * compressed form's is dsbBits.) */
            if constexpr ((F & REF_SB) != 0) m->sideband_valid |= (uint8_t)(e.dsbBits & cm);
            if constexpr (D == MDDR_A1GDW_BIUM) {
                m->num_bytes = (uint8_t)((r.num_bytes & cm) | (m->num_bytes & ~cm));
                r.num_bytes = m->num_bytes;
            }
            m->data32 ^= r.data32 & d32 & cm;
            m->data64 ^= r.data64 & d64 & cm64;
            if constexpr ((F & REF_D64) != 0) {
                if (x.mask64ToWidth) m->data64 &= kWidthMask.of[m->num_bytes] | ~cm64;
            }
            if constexpr (kTake) {
                r.sideband = (m->sideband & sb) | (r.sideband & ~sb);
                r.data32 = (m->data32 & d32) | (r.data32 & ~d32);
                r.data64 = (m->data64 & d64) | (r.data64 & ~d64);
            }
        }
    }

    /* uncompress for the pairs, with the compressed form a value. */
    template <unsigned D, unsigned F, typename M>
    [[gnu::always_inline]] static inline void uncompress_either(const ctx_st& x, const msg_type_fast_st& e,
                                                                uint16_t stc, M* m, bool compressed) {
        ucv_valid_et& valid = x.d->mUcvValid[e.ucv];
        m->stc = stc;
        /* One test for a compressed message without a valid reference: the
         * form alone is as random as the type, and a branch on it would be
         * mispredicted. (valid - 1 has the form's bit set for both invalid
         * states and clear for UCV_VALID.) */
        static_assert((((uint32_t)UCV_INVALID - UCV_VALID) & MCDS_TTB75_COMPR) != 0 &&
                          (((uint32_t)UCV_INVALID_2ND - UCV_VALID) & MCDS_TTB75_COMPR) != 0,
                      "the form's bit tells an invalid reference");
        uint32_t drop = e.dropSideband;
        if ((((uint32_t)valid - UCV_VALID) & stc & MCDS_TTB75_COMPR) != 0) [[unlikely]] {
            without_reference(x, valid, m);
            set_oblk(m, MCDS_OBLK_ERROR_IGNORE);
            /* (A record without reference has observation point 0, not a bus.) */
            drop = x.dropSidebandOffBus;
        } else {
            valid = UCV_VALID;
            restore_either<D, F>(x, e, m, x.d->mUcv[e.ucv], 0u - (uint32_t)compressed);
            set_type(m, e);
        }
        /* A sideband the record's observation point does not keep. */
        const uint32_t keep = ((uint32_t)(m->sideband_valid != 0) & drop) - 1;
        m->sideband &= keep;
        m->sideband_valid &= (uint8_t)keep;
    }

    /* A data message of the pair (R, D), either form: the record's fields
     * from its data bits (none when `withData` is false), or its error code. */
    template <unsigned R, unsigned D, unsigned F, typename M>
    [[gnu::always_inline]] static inline void data_either(const ctx_st& x, const msg_type_fast_st& e, uint16_t stc,
                                                          bool withData, const uint8_t* q, unsigned k, unsigned n,
                                                          M* m, bool* syntax) {
        const bool compressed = (stc & MCDS_TTB75_COMPR) != 0;
        if (withData && extract<R, false>(x, e, q, k, n, m, syntax, compressed)) [[unlikely]] {
            m->stc = MCDS_MERR_FIELD_LEN;
            set_oblk(m, MCDS_OBLK_ERROR_FATAL);
            *syntax = true;
            return;
        }
        uncompress_either<D, F>(x, e, stc, m, compressed);
    }

    /* The sideband width of a 19-bit sideband's bus master; true when the
     * message is not accepted. */
    template <typename M>
    [[gnu::always_inline]] static inline bool adapt_sideband(const ctx_st& x, M* m,
                                                             bool allowed) {
        if (x.sidebandValidOfMaster == nullptr) return false;
        /* Masks, not branches: whether the sideband names a master goes with
         * the message's type. */
        const uint8_t given = m->sideband_valid;
        const uint8_t width = x.sidebandValidOfMaster[(m->sideband >> 1) & 0x1F];
        m->sideband_valid = given == 19 ? width : given;
        if (!x.masterWithoutSidebandIsSyntax) return false;
        return ((uint32_t)(given == 19) & (uint32_t)(width == 0) & (uint32_t)!allowed &
                (uint32_t)(m->stc < STC_MAX)) != 0;
    }

    /* adapt_sideband by the table taken at init: one lookup for the width
     * and the syntax error. (A generation without masters skips it: the
     * test goes the same way for every message.) */
    [[gnu::always_inline]] static inline bool adapt_sideband_at_init(const ctx_st& x, msg_regs* m) {
        if (x.sidebandValidOfMaster == nullptr) return false;
        const uint8_t given = m->sideband_valid;
        const unsigned a = x.sidebandOfMaster[(m->sideband >> 1) & 0x1F];
        const uint32_t named = given == 19;
        m->sideband_valid = named ? (uint8_t)a : given;
        return (named & (a >> 8) & (uint32_t)!x.syntaxErrorsAllowed & (uint32_t)(m->stc < STC_MAX)) != 0;
    }

    /* The steps for the rules of e, whatever they are. */
    template <bool C>
    static bool extract_by_rule(const ctx_st& x, const msg_type_fast_st& e, const uint8_t* q, unsigned k,
                                unsigned n, mcds_msg_st* m, bool* syntax) {
        switch (e.extractRule) {
        case MDER_1D_D32: return extract<MDER_1D_D32, C>(x, e, q, k, n, m, syntax);
        case MDER_1D_DSB_D32_A1G: return extract<MDER_1D_DSB_D32_A1G, C>(x, e, q, k, n, m, syntax);
        case MDER_1D_D32_DSB: return extract<MDER_1D_D32_DSB, C>(x, e, q, k, n, m, syntax);
        case MDER_1D_D64: return extract<MDER_1D_D64, C>(x, e, q, k, n, m, syntax);
        case MDER_1D_D64_A1G: return extract<MDER_1D_D64_A1G, C>(x, e, q, k, n, m, syntax);
        case MDER_2D_NU_D32: return extract<MDER_2D_NU_D32, C>(x, e, q, k, n, m, syntax);
        case MDER_2D_DSB_D32: return extract<MDER_2D_DSB_D32, C>(x, e, q, k, n, m, syntax);
        case MDER_2D_D32_D64: return extract<MDER_2D_D32_D64, C>(x, e, q, k, n, m, syntax);
        case MDER_2D_D64_D32_A1G: return extract<MDER_2D_D64_D32_A1G, C>(x, e, q, k, n, m, syntax);
        case MDER_2D_D64_D32_DSB: return extract<MDER_2D_D64_D32_DSB, C>(x, e, q, k, n, m, syntax);
        case MDER_2D_D64_DSB_D32_A1G: return extract<MDER_2D_D64_DSB_D32_A1G, C>(x, e, q, k, n, m, syntax);
        default: return true;
        }
    }

    template <bool C>
    static void restore_by_rule(const ctx_st& x, const msg_type_fast_st& e, mcds_msg_st* m, ucv_st& r) {
        switch (e.decomprRule) {
        case MDDR_DEFAULT: restore<MDDR_DEFAULT, C, REF_BY_ENTRY>(x, e, m, r); break;
        case MDDR_D64_D32_COMMON: restore<MDDR_D64_D32_COMMON, C, REF_BY_ENTRY>(x, e, m, r); break;
        case MDDR_A1GDW_BIUM: restore<MDDR_A1GDW_BIUM, C, REF_BY_ENTRY>(x, e, m, r); break;
        case MDDR_A1GDW_KEEP: restore<MDDR_A1GDW_KEEP, C, REF_BY_ENTRY>(x, e, m, r); break;
        default: break;
        }
    }

    template <bool C>
    static void uncompress_by_rule(const ctx_st& x, const msg_type_fast_st& e, uint16_t stc, mcds_msg_st* m) {
        switch (e.decomprRule) {
        case MDDR_DEFAULT: uncompress<MDDR_DEFAULT, C>(x, e, stc, m); break;
        case MDDR_D64_D32_COMMON: uncompress<MDDR_D64_D32_COMMON, C>(x, e, stc, m); break;
        case MDDR_A1GDW_BIUM: uncompress<MDDR_A1GDW_BIUM, C>(x, e, stc, m); break;
        case MDDR_A1GDW_KEEP: uncompress<MDDR_A1GDW_KEEP, C>(x, e, stc, m); break;
        default: uncompress<0xFF, C>(x, e, stc, m); break;
        }
    }

    static bool known_extract_rule(uint8_t rule) {
        return rule >= MDER_1D_D32 && rule <= MDER_2D_D64_DSB_D32_A1G;
    }

    template <bool C>
    static void data_general(const ctx_st& x, const msg_type_fast_st& e, uint16_t stc, bool withData,
                             const uint8_t* q, unsigned k, unsigned n, mcds_msg_st* m, bool* syntax) {
        if (withData && !known_extract_rule(e.extractRule)) {
            m->stc = MCDS_MERR_UNKNOWN_MSG;
            set_oblk(m, MCDS_OBLK_ERROR_FATAL);
            *syntax = true;
            return;
        }
        if (withData && extract_by_rule<C>(x, e, q, k, n, m, syntax)) {
            m->stc = MCDS_MERR_FIELD_LEN;
            set_oblk(m, MCDS_OBLK_ERROR_FATAL);
            *syntax = true;
            return;
        }
        uncompress_by_rule<C>(x, e, stc, m);
    }

    /* The record into its slot. (Its instance came with the record's first
     * value, record_of, or with the type word of its type.) */
    [[gnu::always_inline]] static inline void finish(msg_regs m, mcds_msg_st* o) { m.store(o); }
    /* A data message's record, after the sideband width of its bus master. */
    [[gnu::always_inline]] static inline void finish_data(const ctx_st& x, msg_regs m, mcds_msg_st* o,
                                                          bool* syntax) {
        *syntax = *syntax | adapt_sideband(x, &m, x.syntaxErrorsAllowed);
        finish(m, o);
    }

    /* The general code over a record in memory (the loop keeps its record
     * in registers, msg_regs). */
    static void general(const ctx_st& x, const msg_type_fast_st& e, uint16_t stc, bool withData,
                        const uint8_t* q, unsigned k, unsigned n, mcds_msg_st* m, bool* syntax) {
        if (stc & MCDS_TTB75_COMPR) data_general<true>(x, e, stc, withData, q, k, n, m, syntax);
        else data_general<false>(x, e, stc, withData, q, k, n, m, syntax);
    }
    /* A record of the MCDS itself: a skip message (stc 0). */
    template <typename M>
    static inline void skip_record(M* m) {
        set_smt(m, MCDS_OBLK_MCDS, MCDS_SMTT_MCDS_SKIP, MCTRL_OPOINT_MCDS);
    }

    /* The handlers: one function per kind of message, called by the loop
     * through kHandlers with the handler number of the message's type. Each
     * is compiled on its own, so that the loop stays small and a handler has
     * the registers to itself. A handler gets the message as the loop found
     * it (found_st, in memory, so that the loop keeps nothing of it across
     * the call) and its record slot. It writes its record and tells the loop
     * what follows (ACT_*): a syntax error, an NTN skip or the end of trace
     * that ends the chunk, no record at all (a ttcid without message types),
     * or the end of the run where the loop found no message. */
    enum : unsigned {
        ACT_RECORD = 0,
        ACT_SYNTAX = 1,
        ACT_STOP = 2,
        ACT_END_OF_TRACE = 4,
        ACT_NO_RECORD = 8,
        ACT_RUN_END = 16
    };
    struct found_st;
    typedef unsigned (*handler_fn)(const ctx_st& x, const found_st& f, mcds_msg_st* o);
    /* A message the loop found, or where the run ends: written once when it
     * is found, read by its handler. The fields a message sets alternate
     * with those it does not, so that they are stored one by one. */
    struct found_st {
        const uint8_t* q; /* the message's bytes from the byte of its header on */
        uint32_t at;      /* the body's first bit (from q) in the low byte, its length in bits above */
        uint32_t from;    /* where the search for it began: after the message before */
        uint32_t code;    /* the lookup word of its type code: stc, subtype bits, handler; or kNoMessage */
                          /* (an error message: the handler alone) */
        run_end_et end;   /* no message: why the run ends (at `next`) */
        uint32_t tdrw;    /* the raw view of its record (mcds_tdr_st) */
        uint32_t ticks;   /* the ticks pending at it */
        uint32_t next;    /* after the message */
    };
    /* The code of no message: the run ends. Its handler (HANDLER_RUN_END)
     * writes nothing and has the loop end the run, so that the loop calls it
     * like any other and does not test each found message for it. */
    static const uint32_t kNoMessage = (uint32_t)HANDLER_RUN_END << 24;
    static const handler_fn kHandlers[HANDLER_COUNT];

    /* A record with the instance, its raw view and ticks, every other field
     * zero. */
    static inline msg_regs record_of(const ctx_st& x, const found_st& f) {
        msg_regs m;
        m.stc = 0;
        m.num_bytes = 0;
        m.sideband_valid = 0;
        m.sideband = 0;
        m.smtw = x.instance; /* the record's type keeps it */
        m.tdrw = f.tdrw;
        m.ticks = f.ticks;
        m.data32 = 0;
        m.data64 = 0;
        return m;
    }
    /* A data message's bits: its data follow the type code and the subtype;
     * a body no longer than 10 bits has none. */
    struct data_bits_st {
        unsigned k, n;
        bool withData;
    };
    static inline data_bits_st data_bits(const found_st& f) {
        const unsigned sub = (f.code >> 16) & 0xFF;
        const unsigned body = f.at >> 8;
        return {(f.at & 0xFF) + TTCID_BITSIZE + sub, body - TTCID_BITSIZE - sub, body > 10};
    }

    static unsigned skip_message(const ctx_st& x, const found_st& f, mcds_msg_st* o) {
        msg_regs m = record_of(x, f);
        skip_record(&m);
        finish(m, o);
        return ACT_RECORD;
    }
    static unsigned ntn_skip_message(const ctx_st& x, const found_st& f, mcds_msg_st* o) {
        skip_message(x, f, o);
        return ACT_STOP;
    }
    static unsigned no_message_type(const ctx_st&, const found_st&, mcds_msg_st*) {
        return ACT_NO_RECORD;
    }
    static unsigned unknown_message(const ctx_st& x, const found_st& f, mcds_msg_st* o) {
        msg_regs m = record_of(x, f);
        m.stc = MCDS_MERR_UNKNOWN_MSG;
        set_oblk(&m, MCDS_OBLK_ERROR_FATAL);
        bool syntax = true;
        finish_data(x, m, o, &syntax);
        return ACT_SYNTAX;
    }
    /* An error message of trace unit CID (`code`: the body's 12 bits, read
     * here: the loop gives the handler alone). */
    static unsigned error_message(const ctx_st& x, const found_st& f, mcds_msg_st* o) {
        const uint32_t code = (uint32_t)bits_at(f.q, f.at & 0xFF) & 0xFFF;
        const unsigned cid = code & 0x1F;
        const msg_type_fast_st& e = x.fast[cid];
        msg_regs m = record_of(x, f);
        m.stc = (uint16_t)(MCDS_STC_ERROR_MSG + cid);
        set_smt(&m, e.smt.oblk,
                ((x.ptuCidMask >> cid) & 1) ? (uint8_t)MCDS_SMTT_CPU_ERR_PTU : (uint8_t)MCDS_SMTT_ERR, *e.opoint);
        m.sideband = (code >> 5) & 0x7F;
        m.sideband_valid = e.dsbBits;
        finish(m, o);
        return e.smt.oblk == 0 ? ACT_SYNTAX : ACT_RECORD;
    }
    static unsigned run_end(const ctx_st&, const found_st&, mcds_msg_st*) {
        return ACT_RUN_END;
    }
    static unsigned end_of_trace(const ctx_st& x, const found_st& f, mcds_msg_st* o) {
        msg_regs m = record_of(x, f);
        m.stc = MCDS_CID_ENDOFTRACE;
        set_smt(&m, MCDS_OBLK_MCDS, MCDS_SMTT_MCDS_ENDOFTRACE, MCTRL_OPOINT_MCDS);
        finish(m, o);
        return ACT_END_OF_TRACE;
    }
    /* The fields of a record that the straight path of the pair (R, D, F)
     * may set (the rest stay zero): SETS_*. */
    static constexpr unsigned SETS_NB = 1, SETS_SB = 2, SETS_D32 = 4, SETS_D64 = 8;
    template <unsigned R, unsigned D, unsigned F>
    static constexpr unsigned kSets =
        (R == MDER_1D_D64 || R == MDER_1D_D64_A1G || R == MDER_2D_D64_D32_A1G || R == MDER_2D_D64_D32_DSB ||
                 R == MDER_2D_D64_DSB_D32_A1G || D == MDDR_A1GDW_BIUM
             ? SETS_NB
             : 0u) |
        (R == MDER_1D_DSB_D32_A1G || R == MDER_1D_D32_DSB || R == MDER_2D_DSB_D32 || R == MDER_2D_D64_D32_DSB ||
                 R == MDER_2D_D64_DSB_D32_A1G || (F & REF_SB) != 0
             ? SETS_SB
             : 0u) |
        (R == MDER_1D_D64 || R == MDER_1D_D64_A1G
             ? ((F & REF_D32) != 0 || D == MDDR_D64_D32_COMMON ? SETS_D32 : 0u)
             : SETS_D32) |
        (R == MDER_1D_D32 || R == MDER_1D_DSB_D32_A1G || R == MDER_1D_D32_DSB || R == MDER_2D_NU_D32 ||
                 R == MDER_2D_DSB_D32
             ? ((F & REF_D64) != 0 || D == MDDR_D64_D32_COMMON ? SETS_D64 : 0u)
             : SETS_D64);
    /* A data message of the pair (R, D). The usual message (data that fit
     * their fields, a reference where it needs one) takes the straight
     * path: no branch on its data, its form or its lengths. A message
     * without data, a field-length error and a compressed message without
     * a valid reference (all three rare, found by the lengths and the
     * reference state alone, before any field is read) go through
     * pair_message_slowly, out of line, which writes the whole record. */
    template <unsigned R, unsigned D, unsigned F>
    static unsigned pair_message(const ctx_st& x, const found_st& f, mcds_msg_st* o) {
        constexpr unsigned kSet = kSets<R, D, F>;
        constexpr bool kLittle = std::endian::native == std::endian::little;
        const uint32_t code = f.code;
        /* (A data message's stc is below STC_MAX: the mask tells the compiler.) */
        const uint16_t stc = (uint16_t)(code & (STC_MAX - 1));
        const msg_type_fast_st& e = x.fast[stc];
        uint8_t* const p = reinterpret_cast<uint8_t*>(o);
        if constexpr (kLittle) {
            /* What is known first, whatever the path: the stc (the fields
             * beside it zero), the type, the raw view and the ticks (one
             * copy: side by side in both), the fields the pair does not
             * set. Fewer values to keep. */
            static_assert(offsetof(found_st, ticks) == offsetof(found_st, tdrw) + 4 &&
                              offsetof(mcds_msg_st, ticks) == offsetof(mcds_msg_st, tdr) + 4,
                          "the raw view and the ticks side by side");
            const uint64_t w0 = stc;
            memcpy(p, &w0, 8);
            memcpy(p + offsetof(mcds_msg_st, smt), &e.smtWord, 4);
            memcpy(p + offsetof(mcds_msg_st, tdr), reinterpret_cast<const uint8_t*>(&f) + offsetof(found_st, tdrw), 8);
            const uint64_t zero = 0;
            if constexpr (!(kSet & SETS_D32)) memcpy(p + offsetof(mcds_msg_st, data32), &zero, 4);
            if constexpr (!(kSet & SETS_D64)) memcpy(p + offsetof(mcds_msg_st, data64), &zero, 8);
        }
        const data_bits_st b = data_bits(f);
        if (!b.withData) [[unlikely]]
            return pair_message_slowly<R, D, F>(x, f, o);
        bool syntax = false;
        lengths_st l = {0, 0, false, 0};
        if constexpr (kOneField<R>) l.error = too_long<R>(e, b.n);
        else l = lengths<R>(x, e, f.q, b.k, b.n, &syntax);
        if (l.error) [[unlikely]]
            return pair_message_slowly<R, D, F>(x, f, o);
        ucv_valid_et& valid = x.d->mUcvValid[e.ucv];
        /* (valid - 1 has the form's bit set for both invalid states and
         * clear for UCV_VALID: one test, no branch on the form.) */
        const uint32_t noReference = ((uint32_t)valid - UCV_VALID) & code & MCDS_TTB75_COMPR;
        if (noReference != 0) [[unlikely]]
            return pair_message_slowly<R, D, F>(x, f, o);
        const uint32_t cm = form_mask(code);
        ucv_st* const r = &x.d->mUcv[e.ucv];
        msg_regs m = {stc, 0, 0, 0, 0, 0, 0, 0, 0};
        if constexpr (!kLittle) {
            m.smtw = e.smtWord;
            m.tdrw = f.tdrw;
            m.ticks = f.ticks;
        }
        fields<R, false>(e, f.q, b.k, b.n, l, &m, cm);
        valid = UCV_VALID;
        restore_either<D, F, false>(x, e, &m, *r, cm);
        /* The reference takes the values before a sideband is dropped. */
        const msg_regs t = m;
        /* A sideband the record's observation point does not keep. (The
         * rules of MDDR_DEFAULT read no sideband bits where they give it
         * no width, and their compressed form has a width: the test of
         * the width can go.) */
        const uint32_t keep = D == MDDR_DEFAULT ? (uint32_t)e.dropSideband - 1
                                                : ((uint32_t)(m.sideband_valid != 0) & e.dropSideband) - 1;
        m.sideband &= keep;
        m.sideband_valid &= (uint8_t)keep;
        syntax = syntax | adapt_sideband_at_init(x, &m);
        /* The reference's data32 before the record and its other fields
         * after it: stored side by side, the compiler pairs the 32-bit
         * fields in vector registers, which takes more instructions. */
        constexpr bool kDefault =
            (D == MDDR_DEFAULT || D == MDDR_A1GDW_BIUM || D == MDDR_A1GDW_KEEP) && !kRefAsWord<D, F>;
        if constexpr (kDefault && (F & REF_D32) != 0) r->data32 = t.data32;
        if constexpr (kLittle) {
            /* The fields the pair sets. */
            if constexpr (kSet & SETS_NB) p[offsetof(mcds_msg_st, num_bytes)] = m.num_bytes;
            if constexpr (kSet & SETS_SB) {
                p[offsetof(mcds_msg_st, sideband_valid)] = m.sideband_valid;
                memcpy(p + offsetof(mcds_msg_st, sideband), &m.sideband, 4);
            }
            if constexpr (kSet & SETS_D32) memcpy(p + offsetof(mcds_msg_st, data32), &m.data32, 4);
            if constexpr (kSet & SETS_D64) memcpy(p + offsetof(mcds_msg_st, data64), &m.data64, 8);
        } else {
            m.store(o);
        }
        if constexpr (kDefault && (F & REF_SB) != 0) r->sideband = t.sideband;
        if constexpr (kDefault && (F & REF_D64) != 0) r->data64 = t.data64;
        return syntax ? ACT_SYNTAX : ACT_RECORD;
    }
    /* Any message of the pair (R, D). */
    template <unsigned R, unsigned D, unsigned F>
    [[gnu::noinline]] static unsigned pair_message_slowly(const ctx_st& x, const found_st& f, mcds_msg_st* o) {
        const uint16_t stc = (uint16_t)f.code;
        const data_bits_st b = data_bits(f);
        msg_regs m = record_of(x, f);
        bool syntax = false;
        data_either<R, D, F>(x, x.fast[stc], stc, b.withData, f.q, b.k, b.n, &m, &syntax);
        finish_data(x, m, o, &syntax);
        return syntax ? ACT_SYNTAX : ACT_RECORD;
    }
    /* A data message of any other rules. */
    static unsigned general_message(const ctx_st& x, const found_st& f, mcds_msg_st* o) {
        const uint16_t stc = (uint16_t)f.code;
        const data_bits_st b = data_bits(f);
        mcds_msg_st t;
        record_of(x, f).store(&t);
        bool syntax = false;
        general(x, x.fast[stc], stc, b.withData, f.q, b.k, b.n, &t, &syntax);
        /* The record keeps the decoder's instance, whatever the type gives. */
        msg_regs g = msg_regs::load(t);
        g.smtw = (g.smtw & ~(uint32_t)0xFF) | x.instance;
        finish_data(x, g, o, &syntax);
        return syntax ? ACT_SYNTAX : ACT_RECORD;
    }
    /* What the loop needs of a run to find the next message. */
    struct scan_st {
        const CMcdsDecoder* d;
        const uint8_t* data;
        uint32_t len, endNib;
        uint32_t inPlaceEnd; /* no element is decoded in place from this nibble on */
        uint32_t addrBase;
    };
    /* No message: the run ends at c with `ticks` pending. */
    static inline void no_message(uint32_t c, uint32_t ticks, run_end_et end, found_st& f) {
        f.code = kNoMessage;
        f.next = c;
        f.ticks = ticks;
        f.end = end;
    }
    /* A message at nibble c (header nibble h, window w) into f: its handler
     * by the type code with its subtype at the low bits of its body b (one
     * lookup), or of an error message or the end of trace; its raw view from
     * the first 16 bits tdrData. */
    [[gnu::always_inline]] static inline void found(const scan_st& sc, uint32_t c, bool error, uint64_t b,
                                                    uint32_t tdrData, unsigned at, uint32_t next, uint32_t ticks,
                                                    bool eot, found_st& f) {
        const uint32_t pos = c >> 1;
        const unsigned s = c & 1;
        uint32_t code = sc.d->mStcOfCode[b & (STC_MAX - 1)];
        code = error ? (uint32_t)HANDLER_ERROR << 24 : code;
        if (eot) code = (uint32_t)HANDLER_END_OF_TRACE << 24;
        f.q = sc.data + pos;
        f.at = at;
        f.code = code;
        f.tdrw = tdrData | (((sc.addrBase + pos) & 0x7FFF) | (s << 15)) << 16;
        f.ticks = ticks;
        f.next = next;
    }
    /* In the bounded form: true (and the end of the run in f) for a message
     * cut by the end of the data. It is carried, unless its ttcid lies in
     * the data and has no message types. */
    static inline bool cut_off(const scan_st& sc, uint32_t c, unsigned at, uint32_t next, bool error, uint64_t b,
                               bool eot, uint32_t ticks, found_st& f) {
        const uint32_t pos = c >> 1;
        const uint32_t left = sc.len - pos;
        if ((next - 2 * pos + 1) / 2 <= left) return false;
        const bool codeInside = (at & 0xFF) + TTCID_BITSIZE <= 8 * left;
        const bool invalid = !error && !eot && sc.d->mFast[b & 0xFF].handler == HANDLER_SYNTAX;
        no_message(c, ticks, codeInside && invalid ? RUN_SYNTAX : RUN_CARRY, f);
        return true;
    }
    /* A message whose entry e gives a body shorter than a type code: no
     * entry (0) is a syntax error; else the end of trace or a long form of 4
     * or 8 body bits, judged on its own bits only. Out of the loop's way. */
    template <bool kBounded>
    [[gnu::noinline]] static void short_message(const scan_st& sc, uint32_t c, uint64_t w, unsigned e,
                                                uint32_t ticks, found_st& f) {
        if (e == 0) {
            no_message(c, ticks, RUN_SYNTAX, f);
            return;
        }
        const bool eot = e == MSG_OF_WINDOW_END_OF_TRACE;
        const unsigned at = (eot ? e & 0xFF : e) + 4 * (c & 1);
        const unsigned body = at >> 8;
        const uint32_t next = c + ((e & 0xFF) + (e >> 8)) / 4;
        const uint64_t b = (w >> (e & 0xC)) & (((uint64_t)1 << body) - 1);
        const uint32_t tdrData = (uint16_t)w & ((1u << ((e & 0xC) + body)) - 1);
        if (kBounded && cut_off(sc, c, at, next, false, b, eot, ticks, f)) return;
        found(sc, c, false, b, tdrData, at, next, ticks, eot, f);
    }
    /* The next message from nibble c on, with `ticks` pending, into f: idle
     * runs and multi-tick elements on the way add their ticks. kNoMessage
     * when the run ends before a message (f.next: where, f.end: why). Reads the
     * data and nothing else, so that the loop can look at the next message
     * before it decodes the one before. */
    template <bool kBounded>
    [[gnu::always_inline]] static inline void next_message(const scan_st& sc, uint32_t c, uint32_t ticks,
                                                           found_st& f) {
        const CMcdsDecoder& d = *sc.d;
        f.from = c;
        run_end_et end;
        for (;;) {
            if constexpr (kBounded) {
                if (c >= sc.endNib) {
                    end = RUN_IDLE_END;
                    break;
                }
            } else if (c >= sc.inPlaceEnd) {
                /* An element from here on may reach beyond the data with the
                 * reads of its fields: the rest goes through the padded copy. */
                end = RUN_NEED_BOUNDED;
                break;
            }
            const uint32_t pos = c >> 1;
            const unsigned s = c & 1;
            const uint64_t w = mcds_load_le64(sc.data + pos) >> (4 * s);
            const uint32_t left = sc.len - pos;

            /* A message whose body holds a type code: the bits of its
             * header (4, or 12 for the long form) and of its body, and the
             * nibbles to the next element, by its first 12 bits in one
             * lookup. Anything else has no nibbles there. */
            const uint32_t e = d.mMsgOfWindow[w & 0xFFF];
            if (e < 1u << 24) [[unlikely]] {
                if (!(e & MSG_OF_WINDOW_SKIP)) [[unlikely]] {
                    if (kBounded && left < 2) {
                        end = RUN_CARRY;
                        break;
                    }
                    short_message<kBounded>(sc, c, w, e, ticks, f);
                    return;
                }
                /* An idle run (one tick per zero nibble) or a multi-tick
                 * element, without a branch on which: the zero nibbles
                 * counted are none for a multi-tick element, its ticks and
                 * nibbles none for an idle run. (The top nibble is zero
                 * after a shift: a run of at most 15.) */
                uint32_t z = (uint32_t)std::countr_zero(w | (uint64_t)1 << 60) / 4;
                const uint32_t mt = (e >> 20) & 7;
                if constexpr (kBounded) {
                    z = std::min(z, sc.endNib - c);
                    if (left < (mt + 1) / 2) {
                        end = RUN_CARRY;
                        break;
                    }
                }
                ticks += z + ((uint32_t)(w >> ((e >> 16) & 0xF)) & (e & 0x7FFF));
                c += z + mt;
                continue;
            }
            if (kBounded && left < 2) {
                end = RUN_CARRY;
                break;
            }
            /* The body's first bit from q in the low byte, its bits above;
             * after it the next element. The body from its first bit. */
            const unsigned at = (uint16_t)e + 4 * s;
            const uint32_t next = c + (e >> 24);
            const uint64_t b = w >> (e & 0xC);
            const bool error = (e & MSG_OF_WINDOW_ERROR) != 0;
            if (kBounded && cut_off(sc, c, at, next, error, b, false, ticks, f)) return;
            found(sc, c, error, b, (uint16_t)w, at, next, ticks, false, f);
            return;
        }
        no_message(c, ticks, end, f);
    }

    /* What only the end of a run and the slow path of a record read, and
     * how the run ended. */
    struct run_state_st {
        CMcdsDecoder* d;
        run_st* r;
        const uint8_t* data;
        mcds_msg_st* out;         /* the first slot */
        const mcds_msg_st* first; /* the slot of the run's first record */
        uint32_t cap;
        bool toFile;
        uint32_t nrec, cLast;     /* records, and the nibble after the last one */
        uint32_t from, ticks;     /* where the run ends, and the ticks pending there */
        run_end_et end;
    };
    /* The run ends at f, which is no message; o is the next record's slot. A
     * record before it was the message whose end f was searched from. */
    [[gnu::noinline]] static void run_ends(run_state_st& st, const found_st& f, const mcds_msg_st* o) {
        st.nrec = (uint32_t)(o - st.out);
        if (o != st.first) st.cLast = f.from;
        st.from = f.next;
        st.ticks = f.ticks;
        st.end = f.end;
    }
    /* The record of message f into slot o: the next slot, or null when the
     * run ends after it. Slots from slowFrom on take the slow path. */
    [[gnu::always_inline]] static inline mcds_msg_st* decoded(const ctx_st& x, run_state_st& st, const found_st& f,
                                                              handler_fn handler, mcds_msg_st* o,
                                                              const mcds_msg_st* slowFrom) {
        const unsigned act = handler(x, f, o);
        if ((act == ACT_RECORD) & (o < slowFrom)) [[likely]] return o + 1;
        return decoded_slowly(st, f, o, act);
    }
    /* The record of a message that ends the run or is written to the text
     * file, or the slot was the last but one; or f is no message and the
     * run ends there. */
    [[gnu::noinline]] static mcds_msg_st* decoded_slowly(run_state_st& st, const found_st& f, mcds_msg_st* o,
                                                         unsigned act) {
        if (act & ACT_RUN_END) {
            run_ends(st, f, o);
            return nullptr;
        }
        if (act & ACT_NO_RECORD) {
            /* The run ends at the message itself. */
            st.nrec = (uint32_t)(o - st.out);
            if (o != st.first) st.cLast = f.from;
            st.from = 2 * (uint32_t)(f.q - st.data) + (f.tdrw >> 31);
            st.ticks = f.ticks;
            st.end = RUN_SYNTAX;
            return nullptr;
        }
        mcds_msg_st* const after = o + 1;
        st.nrec = (uint32_t)(after - st.out);
        st.cLast = f.next;
        st.from = f.next;
        st.ticks = 0;
        if (st.toFile) st.d->mPrintTabLine(o);
        st.end = RUN_STOP;
        if (act & ACT_SYNTAX) {
            st.d->mSyntaxError = true;
            return nullptr;
        }
        if (act & ACT_STOP) st.r->ntn = true;
        if (act & ACT_END_OF_TRACE) st.r->eot = true;
        if (act & (ACT_STOP | ACT_END_OF_TRACE)) return nullptr;
        st.end = RUN_FULL;
        return st.nrec == st.cap ? nullptr : after;
    }
};

const CMcdsDecoder::msg_steps::handler_fn CMcdsDecoder::msg_steps::kHandlers[HANDLER_COUNT] = {
    unknown_message,       /* HANDLER_NONE */
    no_message_type,       /* HANDLER_SYNTAX */
    skip_message,          /* HANDLER_SKIP */
    ntn_skip_message,      /* HANDLER_NTN_SKIP */
    general_message,       /* HANDLER_GENERAL */
    error_message,         /* HANDLER_ERROR */
    end_of_trace,          /* HANDLER_END_OF_TRACE */
#define MCDS_DEC_PAIR_HANDLERS(i, R, D, F) pair_message<R, D, F>, pair_message<R, D, F>,
    MCDS_DEC_RULE_PAIRS(MCDS_DEC_PAIR_HANDLERS)
#undef MCDS_DEC_PAIR_HANDLERS
    run_end,               /* HANDLER_RUN_END */
};

/* ------------------------------------------------------------------------ */
/* The fast table                                                           */
/* ------------------------------------------------------------------------ */

void CMcdsDecoder::mBuildFastTable() {
    static_assert(sizeof(msg_type_fast_st) <= 48, "a type's entry stays within 48 bytes");
    static const uint8_t kPairs[][3] = {
#define MCDS_DEC_PAIR_ROW(i, R, D, F) {R, D, F},
        MCDS_DEC_RULE_PAIRS(MCDS_DEC_PAIR_ROW)
#undef MCDS_DEC_PAIR_ROW
    };
    for (unsigned i = 0; i < STC_MAX; i++) {
        const stc_st& e = mStc[i];
        /* A compressed record is typed by its uncompressed twin. */
        const stc_st& t = mStc[i & ~(unsigned)MCDS_TTB75_COMPR];
        msg_type_fast_st& f = mFast[i];
        memset(&f, 0, sizeof f);
        f.smt = t.smt;
        f.fixedOpoint = (mcds_dec_opoint_t)t.smt.opoint;
        f.opoint = t.smtOpoint ? t.smtOpoint : &f.fixedOpoint;
        f.ucv = (uint16_t)(e.stcUcv & (STC_MAX - 1));
        f.extractRule = e.extractRule;
        f.decomprRule = e.decomprRule;
        f.d64Bits = e.d64Bits;
        f.d32Bits = e.d32Bits;
        f.dsbBits = e.dsbBits;
        f.d64Read = std::min<uint8_t>(e.d64Bits, 64);
        f.d32Read = std::min<uint8_t>(e.d32Bits, 32);
        f.dsbRead = std::min<uint8_t>(e.dsbBits, 32);
        f.subtypeBits = e.subtypeBits;
        const int o = mMaxMsgFieldOverheadForDataWidth;
        switch (e.extractRule) {
        case MDER_1D_D32: f.fitBits = (uint16_t)(o + e.d32Bits); break;
        case MDER_1D_DSB_D32_A1G:
        case MDER_1D_D32_DSB: f.fitBits = (uint16_t)(o + e.dsbBits + e.d32Bits); break;
        case MDER_1D_D64:
        case MDER_1D_D64_A1G: f.fitBits = (uint16_t)(o + e.d64Bits); break;
        case MDER_2D_NU_D32: f.fitBits = (uint16_t)(e.d32Bits + 4); break;
        default: break;
        }
        const bool keep = e.decomprRule == MDDR_A1GDW_KEEP;
        f.refSb = keep || e.dsbBits ? ~(uint32_t)0 : 0;
        f.refD32 = keep || e.d32Bits ? ~(uint32_t)0 : 0;
        f.refD64 = !keep && e.d64Bits ? ~(uint64_t)0 : 0;
        if ((i & 0x1F) == MCDS_CID_SKIP) {
            /* CID 0 is a skip message whatever its table entry; TT bit 5 marks an NTN skip. */
            f.handler = (i & 0x20) ? HANDLER_NTN_SKIP : HANDLER_SKIP;
            continue;
        }
        if (e.extractRule == MDER_INVALID) {
            f.handler = i < 256 ? HANDLER_SYNTAX : HANDLER_NONE;
            continue;
        }
        if (e.extractRule == MDER_SUBTYPES_ONLY) {
            f.handler = HANDLER_NONE;
            continue;
        }
        /* The fields of the reference by the widths (the default rules). */
        const unsigned fields = (e.dsbBits ? REF_SB : 0) | (e.d32Bits ? REF_D32 : 0) | (e.d64Bits ? REF_D64 : 0);
        const bool byWidths = e.decomprRule == MDDR_DEFAULT || e.decomprRule == MDDR_A1GDW_BIUM;
        f.handler = HANDLER_GENERAL;
        for (unsigned p = 0; p < sizeof kPairs / sizeof kPairs[0]; p++)
            if (kPairs[p][0] == e.extractRule && kPairs[p][1] == e.decomprRule && (!byWidths || kPairs[p][2] == fields))
                f.handler = (uint8_t)(HANDLER_PAIRS + 2 * p + ((i & MCDS_TTB75_COMPR) ? 1 : 0));
    }
    for (unsigned code = 0; code < STC_MAX; code++) {
        const unsigned sub = mFast[code & 0xFF].subtypeBits;
        const unsigned stc = sub == 2 ? code : code & 0xFF;
        mStcOfCode[code] = stc | sub << 16 | (uint32_t)mFast[stc].handler << 24;
    }
    /* A message by its first 12 bits: a short form by its header nibble
     * (1: the error message); the long form (header 0xF) by its 8 length
     * bits, a multiple of 4 from 4 to 244, 255 the end of trace. */
    for (unsigned w = 0; w < 4096; w++) {
        const unsigned h = w & 0xF, n = w >> 4;
        unsigned e = 0;
        if (h == 0xF) {
            if (n == 255) e = MSG_OF_WINDOW_END_OF_TRACE;
            else if (n != 0 && n <= 244 && (n & 3) == 0) e = 12 | n << 8;
        } else if (h == 1) {
            e = 4 | 12 << 8 | MSG_OF_WINDOW_ERROR;
        } else if (h == 0) {
            e = MSG_OF_WINDOW_SKIP;
        } else if (h == 0xE) {
            /* The multi-tick element: 8 bits of ticks, or (the 7/15-bit
             * form) 7 or, with bit 4, 15. */
            const bool longForm = mHas20BitMultickMsg && (w & 0x10);
            const unsigned shift = mHas20BitMultickMsg ? 5 : 4;
            const unsigned mask = longForm ? 0x7FFF : mHas20BitMultickMsg ? 0x7F : 0xFF;
            e = MSG_OF_WINDOW_SKIP | (longForm ? 5u : 3u) << 20 | shift << 16 | mask;
        } else if (mSymlengthTable[h] != 0) {
            e = 4 | (unsigned)mSymlengthTable[h] << 8;
        }
        /* The nibbles to the next element, where the loop takes the
         * message (a body of at least 10 bits). */
        if (!(e & MSG_OF_WINDOW_SKIP) && (e >> 8 & 0xFF) >= 10) e |= ((e & 0xFF) + (e >> 8 & 0xFF)) / 4 << 24;
        mMsgOfWindow[w] = e;
    }
    mPtuCidMask = 0;
    for (unsigned c = 0; c < NUM_TRACE_UNITS; c++)
        if (mIsCidOfPtu((uint16_t)c)) mPtuCidMask |= 1u << c;
    for (unsigned i = 0; i < 32; i++) {
        const unsigned w = mSidebandValidOfMaster ? mSidebandValidOfMaster[i] : 19;
        const bool syntax = mSidebandValidOfMaster && mMasterWithoutSidebandIsSyntax && w == 0;
        mSidebandOfMaster[i] = (uint16_t)(w | (unsigned)syntax << 8);
    }
    mDropSidebandOffBus = mMcdsVersion <= 0x4FF;
    mMask64ToWidth = (mMcdsVersion & 0xF00) > 0x300;
    mRefreshOpoints();
}

void CMcdsDecoder::mRefreshOpoints() {
    for (msg_type_fast_st& f : mFast) {
        if (f.opoint == nullptr) continue; /* no table built yet */
        const uint8_t op = *f.opoint;
        f.smtWord = msg_regs::smt_word({mMcdsInstance, f.smt.oblk, f.smt.msg_type, op});
        f.dropSideband = mDropSidebandOffBus && !kBusOpoints.has(op);
    }
}

/* ------------------------------------------------------------------------ */
/* The loop                                                                 */
/* ------------------------------------------------------------------------ */

template <bool kBounded>
CMcdsDecoder::run_end_et CMcdsDecoder::mRun(const uint8_t* data, uint32_t len, run_st& r) {
    const uint32_t endNib = 2 * len;
    const msg_steps::ctx_st x(*this);
    const bool toFile = mTf != nullptr;
    const uint32_t addrBase = r.addrBase;
    mcds_msg_st* const out = r.out;
    const uint32_t cap = r.cap;
    const uint32_t firstRecord = r.nrec;

    /* Each message is decoded by its handler after the next one is found:
     * the call on the next message's type (which a random mix of types
     * mispredicts) then finds its target ready, and the time to find it
     * overlaps the decoding of the message before. Two messages a turn, a
     * and b, each in memory where its handler reads it, so that nothing of
     * a found message is kept in registers across a call. */
    /* In place, an element begins at least kTailBytes before the end. */
    const uint32_t inPlaceEnd = len >= kTailBytes ? 2 * (len - kTailBytes + 1) : 0;
    const msg_steps::scan_st sc = {this, data, len, endNib, inPlaceEnd, addrBase};
    msg_steps::run_state_st st = {this, &r, data, out, out + r.nrec, cap, toFile, r.nrec, r.cLast, 0, 0, RUN_STOP};
    /* With the text file every record takes the slow path; else the last slot. */
    const mcds_msg_st* const slowFrom = toFile ? out : out + (cap - 1);
    mcds_msg_st* o = out + r.nrec;
    msg_steps::found_st a, b;
    msg_steps::next_message<kBounded>(sc, r.c, r.ticks, a);
    if (a.code == msg_steps::kNoMessage) {
        msg_steps::run_ends(st, a, o);
    } else {
        /* No message (the run ends) goes through the loop as well: its
         * handler ends the run when its turn comes, and the search after it
         * (from where the run ends, within the data) finds nothing or is
         * not used. */
        for (;;) {
            const msg_steps::handler_fn ha = msg_steps::kHandlers[a.code >> 24];
            msg_steps::next_message<kBounded>(sc, a.next, 0, b);
            o = msg_steps::decoded(x, st, a, ha, o, slowFrom);
            if (o == nullptr) break;
            const msg_steps::handler_fn hb = msg_steps::kHandlers[b.code >> 24];
            msg_steps::next_message<kBounded>(sc, b.next, 0, a);
            o = msg_steps::decoded(x, st, b, hb, o, slowFrom);
            if (o == nullptr) break;
        }
    }
    const run_end_et end = st.end;
    r.c = st.from;
    r.cLast = st.cLast;
    r.ticks = st.ticks;
    r.nrec = st.nrec;
    mMsgIndex += st.nrec - firstRecord;
    if (end == RUN_SYNTAX) mSyntaxError = true;
    return end;
}

void CMcdsDecoder::mPrintTabLine(const mcds_msg_st* msg) {
    mcds_msg_str_st ms;
    mcds_tdr_msg_str_st tms;
    get_msg_string(msg, &ms);
    get_tdr_msg_string(msg, &tms);
    print_msg_to_tab_file(mTf, &ms, &tms);
}

CMcdsDecoder::run_end_et CMcdsDecoder::mRunChunk(const uint8_t* data, uint32_t len, run_st& r) {
    run_end_et end = mRun<false>(data, len, r);
    if (end != RUN_NEED_BOUNDED) return end;
    /* The last bytes, followed by zeros (fewer than kTailBytes). */
    const uint32_t from = r.c >> 1;
    const uint32_t n = len - from;
    uint8_t tail[kTailBufferBytes];
    memset(tail, 0, sizeof tail);
    memcpy(tail, data + from, n);
    run_st t = r;
    t.c = r.c - 2 * from;
    t.addrBase = r.addrBase + from;
    end = mRun<true>(tail, n, t);
    if (end == RUN_CARRY) {
        const uint32_t at = t.c >> 1;
        mRemainderNumBytes = (uint8_t)(n - at);
        memcpy(mRemainder, tail + at, n - at);
        mRemainderSkipStartNibble = (uint8_t)(t.c & 1);
        mRemainderTdrAbsoluteAddr = t.addrBase + at;
        mCarryPending = true;
    }
    if (t.nrec != r.nrec) r.cLast = t.cLast + 2 * from;
    r.c = t.c + 2 * from;
    r.ticks = t.ticks;
    r.nrec = t.nrec;
    r.ntn = t.ntn;
    r.eot = t.eot;
    return end;
}

/* ------------------------------------------------------------------------ */
/* Decoding one chunk                                                       */
/* ------------------------------------------------------------------------ */

bool CMcdsDecoder::decode(const uint8_t* trace_data_raw, uint32_t* num_tdr_byte, mcds_msg_st* mcds_msg,
                          uint32_t* num_mcds_msg, uint8_t* num_remainder_nibbles, bool* found_ntn_skip_msg,
                          bool* found_end_of_trace_msg, uint32_t* num_decoding_errors, bool* syntax_error,
                          bool syntax_errors_allowed, uint32_t tdr_start_address) {
    if (num_tdr_byte == nullptr || num_mcds_msg == nullptr || num_remainder_nibbles == nullptr ||
        found_ntn_skip_msg == nullptr || found_end_of_trace_msg == nullptr || num_decoding_errors == nullptr ||
        syntax_error == nullptr) {
        return false;
    }
    const uint32_t len = *num_tdr_byte;
    const uint32_t cap = *num_mcds_msg;
    *num_tdr_byte = 0;
    *num_mcds_msg = 0;
    *found_ntn_skip_msg = false;
    *found_end_of_trace_msg = false;
    *syntax_error = false;
    *num_remainder_nibbles = mRemainderNumBytes ? (uint8_t)(2 * mRemainderNumBytes - mRemainderSkipStartNibble) : 0;
    *num_decoding_errors = mNumDecodingErrors;
    if (!mInitialised) return false;
    if (mSyntaxError) {
        *syntax_error = true;
        return false;
    }
    if (trace_data_raw == nullptr || mcds_msg == nullptr || len == 0 || len > mParagraphSize || cap == 0) {
        return false;
    }

    mSyntaxErrorsAllowed = syntax_errors_allowed;
    if (tdr_start_address != 0xFFFFFFFFu) mTdrStartAddr = tdr_start_address;
    uint32_t pos = 0;
    uint8_t s = 0;
    uint32_t nrec = 0;
    bool ntn = false, eot = false;
    bool stop = false;

    if (mRemainderNumBytes != 0) {
        const uint32_t n = mRemainderNumBytes;
        const unsigned cs = mRemainderSkipStartNibble;
        uint32_t k = std::min<uint32_t>(len, MCDS_DEC_CARRY_BYTES - n);
        memcpy(mRemainder + n, trace_data_raw, k);
        memset(mRemainder + n + k, 0, MCDS_DEC_CARRY_BYTES - n - k);
        uint32_t avail = n + k;
        uint32_t w = (uint32_t)(mcds_load_le64(mRemainder) >> (4 * cs));
        if ((w & 0xF) == 0xE) {
            /* A multi-tick element: completed from the chunk without a record. */
            unsigned nib;
            uint32_t count;
            if (mHas20BitMultickMsg && (w & 0x10)) {
                nib = 5;
                count = (w >> 5) & 0x7FFF;
            } else {
                nib = 3;
                count = mHas20BitMultickMsg ? ((w >> 5) & 0x7F) : ((w >> 4) & 0xFF);
            }
            uint32_t need = (cs + nib + 1) / 2;
            if (avail < need) {
                /* Still cut: the whole chunk joins the carried bytes. */
                mRemainderNumBytes = (uint8_t)avail;
                pos = len;
                stop = true;
            } else {
                mRemainderTicks += count;
                mRemainderNumBytes = 0;
                mRemainderTdrAbsoluteAddr = 0;
                pos = (cs + nib) / 2 - n;
                s = (uint8_t)((cs + nib) & 1);
            }
        } else {
            uint8_t ss = (uint8_t)cs;
            uint32_t fu = 0;
            uint32_t carried_addr = mRemainderTdrAbsoluteAddr;
            mRemainderNumBytes = 0;
            bool got = mDecodeMsg(mRemainder, 0, avail, &mcds_msg[0], &ss, &fu, &ntn, &eot, carried_addr, true);
            if (got) nrec = 1;
            if (mCarryPending) {
                /* Cut again (only when the whole chunk was taken). */
                pos = len;
                stop = true;
            } else {
                mRemainderTdrAbsoluteAddr = 0;
                pos = fu > n ? fu - n : 0;
                s = fu >= n ? ss : 0;
                if (ntn || eot || mSyntaxError) stop = true;
                else if (nrec == cap) {
                    nrec = 0;
                    mNumDecodingErrors = 0xEEEEEEEEu;
                    stop = true;
                }
            }
        }
    }

    if (!stop && pos < len) {
        run_st r = {};
        r.c = 2 * pos + s;
        r.cLast = r.c;
        r.addrBase = mTdrStartAddr;
        r.out = mcds_msg;
        r.nrec = nrec;
        r.cap = cap;
        r.ticks = mRemainderTicks;
        mCarryPending = false;
        const run_end_et end = mRunChunk(trace_data_raw, len, r);
        mRemainderTicks = r.ticks;
        nrec = r.nrec;
        ntn = r.ntn;
        eot = r.eot;
        pos = r.c >> 1;
        switch (end) {
        case RUN_FULL:
            nrec = 0;
            mNumDecodingErrors = 0xEEEEEEEEu;
            break;
        case RUN_SYNTAX:
        case RUN_CARRY:
        case RUN_IDLE_END:
            if (end != RUN_SYNTAX) pos = len;
            /* The slot after the last record was begun: it is left cleared,
             * or marked with the syntax error found there. */
            if (r.cLast < 2 * len) {
                memset(&mcds_msg[nrec], 0, sizeof mcds_msg[nrec]);
                if (end == RUN_SYNTAX) {
                    mcds_msg[nrec].stc = MCDS_MERR_MSG_SYNTAX;
                    mcds_msg[nrec].smt.oblk = MCDS_OBLK_ERROR_FATAL;
                }
            }
            break;
        default:
            break;
        }
    }

    *num_tdr_byte = pos;
    *num_mcds_msg = nrec;
    *num_remainder_nibbles = mRemainderNumBytes ? (uint8_t)(2 * mRemainderNumBytes - mRemainderSkipStartNibble) : 0;
    *found_ntn_skip_msg = ntn;
    *found_end_of_trace_msg = eot;
    *num_decoding_errors = mNumDecodingErrors;
    *syntax_error = mSyntaxError;
    if (mSyntaxError && syntax_errors_allowed) mSyntaxError = false;
    return true;
}

bool CMcdsDecoder::mDecodeMsg(const uint8_t* trace_data_raw, uint32_t tdr_offset, uint32_t num_tdr_byte,
                              mcds_msg_st* msg, uint8_t* skip_start_nibble, uint32_t* num_tdr_byte_fully_used,
                              bool* found_ntn_skip_msg, bool* found_end_of_trace_msg, uint32_t tdr_absolute_addr,
                              bool has_absolute_addr) {
    memset(msg, 0, sizeof *msg);
    mCarryPending = false;
    run_st r = {};
    r.c = 2 * tdr_offset + (*skip_start_nibble ? 1 : 0);
    r.cLast = r.c;
    r.addrBase = has_absolute_addr ? tdr_absolute_addr - tdr_offset : mTdrStartAddr;
    r.out = msg;
    r.cap = 1;
    r.ticks = mRemainderTicks;
    const run_end_et end = tdr_offset < num_tdr_byte ? mRunChunk(trace_data_raw, num_tdr_byte, r) : RUN_IDLE_END;
    mRemainderTicks = r.ticks;
    if (r.ntn) *found_ntn_skip_msg = true;
    if (r.eot) *found_end_of_trace_msg = true;
    *skip_start_nibble = 0;
    *num_tdr_byte_fully_used = num_tdr_byte - tdr_offset;
    if (end == RUN_SYNTAX) {
        msg->stc = MCDS_MERR_MSG_SYNTAX;
        msg->smt.oblk = MCDS_OBLK_ERROR_FATAL;
    }
    if (end == RUN_SYNTAX || r.nrec != 0) {
        *skip_start_nibble = (uint8_t)(r.c & 1);
        *num_tdr_byte_fully_used = (r.c >> 1) - tdr_offset;
    }
    return r.nrec != 0;
}

/* ------------------------------------------------------------------------ */
/* The steps one by one                                                     */
/* ------------------------------------------------------------------------ */

void CMcdsDecoder::mExtractData(uint16_t stc, const uint8_t* tdr_data, uint8_t num_bits, uint8_t skip_bits,
                                mcds_msg_st* m) {
    const msg_type_fast_st& e = mFast[stc & (STC_MAX - 1)];
    const bool compressed = (stc & MCDS_TTB75_COMPR) != 0;
    m->data32 = 0;
    m->data64 = 0;
    m->sideband = 0;
    /* The data bits, followed by room for the reads beyond them. */
    uint8_t buf[(255 + 255 + 7) / 8 + kFieldSpillBytes] = {};
    memcpy(buf, tdr_data, (skip_bits + num_bits + 7u) / 8);
    if (!msg_steps::known_extract_rule(e.extractRule)) {
        m->stc = MCDS_MERR_UNKNOWN_MSG;
        mSyntaxError = true;
        return;
    }
    bool syntax = false;
    const msg_steps::ctx_st x(*this);
    const bool err = compressed ? msg_steps::extract_by_rule<true>(x, e, buf, skip_bits, num_bits, m, &syntax)
                                : msg_steps::extract_by_rule<false>(x, e, buf, skip_bits, num_bits, m, &syntax);
    if (err) {
        m->stc = MCDS_MERR_FIELD_LEN;
        syntax = true;
    }
    if (syntax) mSyntaxError = true;
}

unsigned CMcdsDecoder::mExtractDataField1(const uint8_t* data, unsigned k, unsigned end, int limit, uint64_t* field,
                                          unsigned* copied) {
    uint8_t width = 0;
    return mExtractFirstField(data, k, end, limit, field, copied, false, &width);
}

unsigned CMcdsDecoder::mExtractDataField1Edw(const uint8_t* data, unsigned k, unsigned end, int limit,
                                             uint64_t* field, unsigned* copied, uint8_t* width) {
    return mExtractFirstField(data, k, end, limit, field, copied, true, width);
}

unsigned CMcdsDecoder::mExtractFirstField(const uint8_t* data, unsigned k, unsigned end, int limit,
                                          uint64_t* value, unsigned* copied, bool withWidth, uint8_t* width) {
    /* The bits the field may use, from the byte of bit k on, in a padded copy. */
    end = std::min(end, k + kFirstFieldSpanBits);
    uint8_t buf[kFirstFieldSpanBytes] = {};
    if (end > k) memcpy(buf, data + k / 8, (end + 7) / 8 - k / 8);
    const unsigned at = k % 8;
    const unsigned bufEnd = end > k ? end - (k - at) : at;
    bool syntax = false;
    const unsigned f = first_length(mSymlengthTableLength1, mSymlengthTableLength1_MaxValue,
                                    (unsigned)field(buf, at, 4, bufEnd), limit, withWidth ? 10 : 7, copied,
                                    &syntax);
    if (f != 255) *value = field(buf, at + (withWidth ? 6 : 4), *copied, bufEnd);
    /* The width code may lie up to 2 bits beyond the data; those read as zero. */
    if (withWidth) *width = f == 255 ? 0 : (uint8_t)(1u << field(buf, at + 4, 2, bufEnd));
    if (syntax) mSyntaxError = true;
    return f;
}

void CMcdsDecoder::mUncompressMsg(uint16_t stc_raw, mcds_msg_st* mcds_msg) {
    const msg_type_fast_st& e = mFast[stc_raw & (STC_MAX - 1)];
    const msg_steps::ctx_st x(*this);
    if (stc_raw & MCDS_TTB75_COMPR) msg_steps::uncompress_by_rule<true>(x, e, stc_raw, mcds_msg);
    else msg_steps::uncompress_by_rule<false>(x, e, stc_raw, mcds_msg);
}

void CMcdsDecoder::mUncompressMsgAbsolute(uint16_t stc, mcds_msg_st* mcds_msg) {
    const msg_type_fast_st& e = mFast[stc & (STC_MAX - 1)];
    mcds_msg->stc = stc;
    mUcvValid[e.ucv] = UCV_VALID;
    msg_steps::restore_by_rule<false>(msg_steps::ctx_st(*this), e, mcds_msg, mUcv[e.ucv]);
}

void CMcdsDecoder::mUncompressMsgCompressed(uint16_t* stc, mcds_msg_st* mcds_msg) {
    const msg_type_fast_st& e = mFast[*stc & (STC_MAX - 1)];
    mcds_msg->stc = *stc;
    if (mUcvValid[e.ucv] != UCV_VALID) {
        msg_steps::without_reference(msg_steps::ctx_st(*this), mUcvValid[e.ucv], mcds_msg);
        return;
    }
    *stc = (uint16_t)(*stc & ~MCDS_TTB75_COMPR);
    msg_steps::restore_by_rule<true>(msg_steps::ctx_st(*this), e, mcds_msg, mUcv[e.ucv]);
}

void CMcdsDecoder::mAdaptSidebandValidToMaster(mcds_msg_st* msg) {
    if (msg_steps::adapt_sideband(msg_steps::ctx_st(*this), msg, mSyntaxErrorsAllowed)) mSyntaxError = true;
}
