// Test encoder for TDR message streams.
//
// Written from the stream layout (header nibbles, idle and multi-tick forms,
// error and end-of-trace messages, short and long forms, the data layout of
// every extraction rule) and the message tables of each generation, without
// the decoder's code. It builds a nibble stream element by element and keeps,
// for every element that becomes a record, what the decoder must report.
// Compressed messages are made against the encoder's own model of the
// reference values.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tdrenc {

// Selects the short-form length table, overhead, multi-tick form, 64-bit masking and unit list
// that make_model builds.
enum class Gen { A1G, A2G, A3G, TC49A, RC1 };

// Layout of a message's data bits after its type code; data_message builds and extracts each
// layout case by case, and R_MARKER entries fall to its default branch and emit nothing.
enum Rule {
    R_MARKER,
    R_1D_D32,
    R_1D_DSB_D32_A1G,
    R_1D_D32_DSB,
    R_1D_D64,
    R_1D_D64_A1G,
    R_2D_NU_D32,
    R_2D_DSB_D32,
    R_2D_D32_D64,
    R_2D_D64_D32_A1G,
    R_2D_D64_D32_DSB,
    R_2D_D64_DSB_D32_A1G
};
// How a compressed message combines with its reference: D_DEFAULT xors each field whose width is
// nonzero, D_BIUM does the same and also takes num_bytes from the reference, D_KEEP always xors
// sideband and data32, and D_COMMON xors both data32 and data64 with the stored d32.
enum Decompr { D_DEFAULT, D_COMMON, D_BIUM, D_KEEP };

// tt and st place the message in the code space (cid + 32 * tt + 256 * st); d64, d32 and dsb are
// field widths in bits, and a width of 0 means the decompression step leaves that field alone.
struct MsgDef {
    const char* name;
    int tt, st;
    Rule rule;
    int d64, d32, dsb;
    bool sub;        // the trace type has subtypes
    const char* ref; // nullptr: own reference
    Decompr dr;
};

// cid is the low five bits of every message code of the unit; name is what only_units and
// named_message match against.
struct Unit {
    int cid;
    std::string name;
    std::vector<MsgDef> msgs;
};

// sym[i] is the length in bits of the short form whose header nibble is i; entries 0, 1, 14 and 15
// stay 0 because idle, error, multi-tick and long form use those nibbles. overhead enters the
// field-length limits of max_data_bits.
struct GenModel {
    Gen gen;
    uint32_t device_type;
    int sym[16];
    int overhead;
    bool mt_7_15;   // 7/15-bit multi-tick forms
    bool mask64;    // compressed 64-bit data masked to its width
    std::vector<Unit> units;
    // Linear search; answers the first unit with that cid, or nullptr when the generation has
    // none.
    const Unit* unit_of(int cid) const {
        for (auto& u : units)
            if (u.cid == cid) return &u;
        return nullptr;
    }
};

// ---- message sets by kind of unit, as the generation tables list them ----

inline std::vector<MsgDef> kind_dcu(int d32) { return {{"DST", 0, 0, R_1D_D32, 0, d32, 0, false, nullptr, D_DEFAULT}}; }
inline std::vector<MsgDef> kind_otu(int d32) { return {{"PID", 0, 0, R_1D_D32, 0, d32, 0, false, nullptr, D_DEFAULT}}; }
// IPE takes IPI as its reference, and IPC and IPR share IPA's reference through D_COMMON, so these
// messages update each other's reference values.
inline std::vector<MsgDef> kind_ptu() {
    return {{"IPA", 0, 0, R_1D_D32, 0, 32, 0, false, nullptr, D_DEFAULT},
            {"IPI", 2, 0, R_1D_D32, 0, 8, 0, false, nullptr, D_DEFAULT},
            {"IPE", 4, 0, R_2D_NU_D32, 0, 8, 0, false, "IPI", D_DEFAULT},
            {"IPC", 6, 0, R_2D_D32_D64, 32, 32, 0, true, "IPA", D_COMMON},
            {"IPR", 6, 1, R_2D_D32_D64, 32, 32, 0, true, "IPA", D_COMMON}};
}
// The third entry exists only when evc is true; its 5-bit sideband goes through the field code of
// R_2D_DSB_D32.
inline std::vector<MsgDef> kind_wtu(bool evc) {
    std::vector<MsgDef> v = {{"WPS", 0, 0, R_1D_D32, 0, 3, 0, false, nullptr, D_DEFAULT},
                             {"WPM", 2, 0, R_1D_D32, 0, 8, 0, false, nullptr, D_DEFAULT}};
    if (evc) v.push_back({"EVC", 4, 0, R_2D_DSB_D32, 0, 16, 5, false, nullptr, D_DEFAULT});
    return v;
}
inline std::vector<MsgDef> kind_tsu() {
    return {{"TSR", 0, 0, R_1D_D32, 0, 32, 0, false, nullptr, D_DEFAULT},
            {"TSA", 2, 0, R_1D_D32, 0, 32, 0, false, nullptr, D_DEFAULT}};
}
// Second/third generation data trace unit.
inline std::vector<MsgDef> kind_dtu(int d64, int dsb, bool dta) {
    std::vector<MsgDef> v = {{"DTWD", 0, 0, R_1D_D64, d64, 0, 0, false, nullptr, D_DEFAULT}};
    if (dta) v.push_back({"DTA", 2, 0, R_1D_D32_DSB, 0, 32, dsb, true, "DTWD", D_DEFAULT});
    else v.push_back({nullptr, 2, 0, R_MARKER, 0, 0, 0, true, nullptr, D_DEFAULT});
    v.push_back({"DTWA", 2, 1, R_1D_D32_DSB, 0, 32, dsb, true, "DTWD", D_DEFAULT});
    v.push_back({"DTRD", 2, 2, R_1D_D64, d64, 0, 0, true, "DTWD", D_DEFAULT});
    v.push_back({"DTRA", 2, 3, R_1D_D32_DSB, 0, 32, dsb, true, "DTWD", D_DEFAULT});
    v.push_back({"DTW", 4, 0, R_2D_D64_D32_DSB, d64, 32, dsb, false, "DTWD", D_DEFAULT});
    v.push_back({"DTR", 6, 0, R_2D_D64_D32_DSB, d64, 32, dsb, false, "DTWD", D_DEFAULT});
    return v;
}
// First generation: data trace unit of a processor.
inline std::vector<MsgDef> kind_dtu_a1g_cpu() {
    return {{"DTWD", 0, 0, R_1D_D64_A1G, 64, 0, 0, false, nullptr, D_BIUM},
            {nullptr, 2, 0, R_MARKER, 0, 0, 0, true, nullptr, D_DEFAULT},
            {"DTWA", 2, 1, R_1D_D32, 0, 32, 0, true, "DTWD", D_DEFAULT},
            {"DTRA", 2, 3, R_1D_D32, 0, 32, 0, true, "DTWD", D_DEFAULT},
            {"DTW", 4, 0, R_2D_D64_D32_A1G, 64, 32, 0, false, "DTWD", D_BIUM}};
}
// First generation: data trace unit of the SRI (64) or of the SPB (32, no DTA).
inline std::vector<MsgDef> kind_dtu_a1g_bus(int d64, bool dta) {
    // Same reference sharing as kind_dtu, but with the first-generation rules and a fixed 10-bit
    // sideband; the address messages use D_KEEP while data messages use D_BIUM.
    std::vector<MsgDef> v = {{"DTWD", 0, 0, R_1D_D64_A1G, d64, 0, 0, false, nullptr, D_BIUM}};
    if (dta) v.push_back({"DTA", 2, 0, R_1D_DSB_D32_A1G, 0, 32, 10, true, "DTWD", D_KEEP});
    else v.push_back({nullptr, 2, 0, R_MARKER, 0, 0, 0, true, nullptr, D_DEFAULT});
    v.push_back({"DTWA", 2, 1, R_1D_DSB_D32_A1G, 0, 32, 10, true, "DTWD", D_KEEP});
    v.push_back({"DTRD", 2, 2, R_1D_D64_A1G, d64, 0, 0, true, "DTWD", D_BIUM});
    v.push_back({"DTRA", 2, 3, R_1D_DSB_D32_A1G, 0, 32, 10, true, "DTWD", D_KEEP});
    v.push_back({"DTW", 4, 0, R_2D_D64_DSB_D32_A1G, d64, 32, 10, false, "DTWD", D_BIUM});
    v.push_back({"DTR", 6, 0, R_2D_D64_DSB_D32_A1G, d64, 32, 10, false, "DTWD", D_BIUM});
    return v;
}

inline GenModel make_model(Gen g) {
    GenModel m;
    m.gen = g;
    static const int s1[16] = {0, 0, 12, 16, 20, 24, 32, 40, 44, 52, 64, 76, 88, 108, 0, 0};
    static const int s2[16] = {0, 0, 12, 16, 20, 24, 32, 40, 44, 56, 64, 76, 92, 112, 0, 0};
    static const int s3[16] = {0, 0, 12, 16, 20, 24, 32, 40, 48, 60, 68, 80, 96, 112, 0, 0};
    // A2G and TC49A share the second table; A3G and RC1 fall to the third.
    const int* s = g == Gen::A1G ? s1 : (g == Gen::A2G || g == Gen::TC49A) ? s2 : s3;
    std::memcpy(m.sym, s, sizeof m.sym);
    switch (g) {
    case Gen::A1G: m.device_type = 0x001DA083; m.overhead = 6; break;
    case Gen::A2G: m.device_type = 0x00205083; m.overhead = 19; break;
    case Gen::A3G: m.device_type = 0x0022B083; m.overhead = 20; break;
    case Gen::TC49A: m.device_type = 0x1021E083; m.overhead = 20; break;
    case Gen::RC1: m.device_type = 0x00333083; m.overhead = 20; break;
    }
    // Only A3G and RC1 use the 7/15-bit multi-tick forms; every other generation sends 8 bits.
    m.mt_7_15 = g == Gen::A3G || g == Gen::RC1;
    // Every generation but A1G cuts compressed 64-bit results to num_bytes.
    m.mask64 = g != Gen::A1G;
    // Unit's name is built as a std::string inside push_back, so the temporary behind ("DCU_" +
    // x).c_str() is still alive when it is copied.
    auto add = [&](int cid, const char* name, std::vector<MsgDef> msgs) { m.units.push_back({cid, name, msgs}); };
    if (g == Gen::A1G) {
        add(1, "TSU_MCX", kind_tsu());
        add(2, "WTU_MCX", kind_wtu(true));
        add(4, "DCU_SPB", kind_dcu(11));
        add(5, "DTU_SPB", kind_dtu_a1g_bus(32, false));
        add(6, "WTU_SPB", kind_wtu(false));
        const char* blk[2] = {"TCX", "TCY"};
        for (int b = 0; b < 2; b++) {
            // TCX gets cids 8 to 14 and TCY 16 to 22; offset 5 of each block stays unused.
            int base = 8 * (b + 1);
            std::string x = blk[b];
            add(base + 0, ("DCU_" + x).c_str(), kind_dcu(11));
            add(base + 1, ("DTU0_" + x).c_str(), kind_dtu_a1g_cpu());
            add(base + 2, ("WTU_" + x).c_str(), kind_wtu(false));
            add(base + 3, ("DTU1_" + x).c_str(), kind_dtu_a1g_cpu());
            add(base + 4, ("PTU_" + x).c_str(), kind_ptu());
            add(base + 6, ("OTU_" + x).c_str(), kind_otu(2));
        }
        add(24, "DCU_SRI", kind_dcu(11));
        add(25, "DTU0_SRI1", kind_dtu_a1g_bus(64, true));
        add(26, "WTU_SRI", kind_wtu(false));
        add(27, "DTU1_SRI1", kind_dtu_a1g_bus(64, true));
        add(29, "DTU0_SRI2", kind_dtu_a1g_bus(64, true));
        add(31, "DTU1_SRI2", kind_dtu_a1g_bus(64, true));
    } else if (g == Gen::A2G) {
        add(1, "DTU0_TCZ", kind_dtu(64, 12, true));
        add(2, "WTU_TCZ", kind_wtu(false));
        add(3, "DTU1_TCZ", kind_dtu(64, 12, true));
        add(4, "DCU_TCZ", kind_dcu(15));
        add(5, "PTU_TCZ", kind_ptu());
        add(6, "OTU_TCZ", kind_otu(3));
        add(8, "DCU_TCX", kind_dcu(15));
        add(9, "DTU0_TCX", kind_dtu(64, 12, true));
        add(10, "WTU_TCX", kind_wtu(false));
        add(11, "DTU1_TCX", kind_dtu(64, 12, true));
        add(12, "PTU_TCX", kind_ptu());
        add(13, "OTU_TCX", kind_otu(3));
        add(14, "TSU_MCX", kind_tsu());
        add(15, "WTU_MCX", kind_wtu(true));
        add(16, "DCU_TCY", kind_dcu(15));
        add(17, "DTU0_TCY", kind_dtu(64, 12, true));
        add(18, "WTU_TCY", kind_wtu(false));
        add(19, "DTU1_TCY", kind_dtu(64, 12, true));
        add(20, "PTU_TCY", kind_ptu());
        add(21, "OTU_TCY", kind_otu(3));
        add(22, "DCU_SPB", kind_dcu(15));
        add(23, "DTU_SPB", kind_dtu(32, 12, false));
        add(24, "WTU_SPB", kind_wtu(false));
        add(25, "DTU0_SRI1", kind_dtu(64, 12, true));
        add(26, "WTU_SRI", kind_wtu(false));
        add(27, "DTU1_SRI1", kind_dtu(64, 12, true));
        add(28, "DCU_SRI", kind_dcu(15));
        add(29, "DTU0_SRI2", kind_dtu(64, 12, true));
        add(31, "DTU1_SRI2", kind_dtu(64, 12, true));
    } else {
        // Width of the DCU data field: 15 bits on TC49A, 18 on A3G and RC1.
        const int dst = g == Gen::TC49A ? 15 : 18;
        add(1, "DTU0_TCZ", kind_dtu(64, 19, true));
        add(2, "WTU_TCZ", kind_wtu(false));
        add(3, "DTU1_TCZ", kind_dtu(64, 19, true));
        add(4, "DCU_TCZ", kind_dcu(dst));
        add(5, "PTU_TCZ", kind_ptu());
        add(8, "DCU_TCX", kind_dcu(dst));
        add(9, "DTU0_TCX", kind_dtu(64, 19, true));
        add(10, "WTU_TCX", kind_wtu(false));
        add(11, "DTU1_TCX", kind_dtu(64, 19, true));
        add(12, "PTU_TCX", kind_ptu());
        add(14, "TSU_MCX", kind_tsu());
        add(15, "WTU_MCX", kind_wtu(true));
        add(16, "DCU_TCY", kind_dcu(dst));
        add(17, "DTU0_TCY", kind_dtu(64, 19, true));
        add(18, "WTU_TCY", kind_wtu(false));
        add(19, "DTU1_TCY", kind_dtu(64, 19, true));
        add(20, "PTU_TCY", kind_ptu());
        add(23, "DTU_SPB", kind_dtu(32, 19, false));
        add(24, "WTU_SPB", kind_wtu(false));
        add(25, "DTU0_TCW", kind_dtu(64, 19, true));
        add(26, "WTU_TCW", kind_wtu(false));
        add(27, "DTU1_TCW", kind_dtu(64, 19, true));
        add(28, "DCU_TCW", kind_dcu(dst));
        add(30, "PTU_TCW", kind_ptu());
    }
    return m;
}

// ---- nibble stream ----

struct Expect {
    // Code the decoder must report: 0x5000 + cid for an error, 0xE0 for end of trace, 0 for a skip
    // message, 0xE00C for a compressed message without a reference, otherwise the message code.
    uint16_t stc = 0;
    // Ticks from idle nibbles and multi-tick elements since the previous record, moved here by
    // begin_record.
    uint32_t ticks = 0;
    // Taken from the nibble count before the header is emitted: nibble index / 2, high when the
    // index is odd, matching how bytes() packs odd nibbles into the upper half.
    uint32_t byte = 0; // byte of the header nibble
    bool high = false; // header nibble is the high nibble
    // Rounded up, so an element ending in the low half of a byte still counts that byte.
    uint32_t end = 0;  // one past the element's last byte
    bool has_data = false;
    uint32_t data32 = 0;
    uint64_t data64 = 0;
    uint8_t num_bytes = 0;
    uint32_t sideband = 0;
    uint8_t sideband_valid = 0; // as extracted and decompressed, before the per-block rules
};

class Stream {
public:
    std::vector<uint8_t> nib;
    std::vector<Expect> recs;
    uint32_t pending_ticks = 0;

    // bitpos_ counts every bit emitted, and a new zero nibble is opened at each multiple of four;
    // bits(0xE, 4) followed by bits(5, 3) gives nibble 0xE and a nibble 0x5 with one bit still
    // free. Writing nib directly would put it out of step with bitpos_.
    void bits(uint64_t v, int n) { // least significant bit first, packed into nibbles
        for (int i = 0; i < n; i++) {
            int bit = (int)((v >> i) & 1);
            if ((bitpos_ & 3) == 0) nib.push_back(0);
            nib.back() |= (uint8_t)(bit << (bitpos_ & 3));
            bitpos_++;
        }
    }
    void bitvec(const std::vector<int>& b) {
        for (int x : b) bits((uint64_t)x, 1);
    }
    size_t nibble_pos() const { return nib.size(); }

    // Each idle is one zero nibble worth one tick.
    void idle(int n = 1) {
        for (int i = 0; i < n; i++) bits(0, 4);
        pending_ticks += (uint32_t)n;
    }
    // 8-bit form, or the 7/15-bit forms when mt_7_15.
    void multitick(const GenModel& m, uint32_t count, bool long_form) {
        bits(0xE, 4);
        if (!m.mt_7_15) {
            bits(count & 0xFF, 8);
            pending_ticks += count & 0xFF;
        } else if (!long_form) {
            bits(0, 1);
            bits(count & 0x7F, 7);
            pending_ticks += count & 0x7F;
        } else {
            bits(1, 1);
            bits(count & 0x7FFF, 15);
            pending_ticks += count & 0x7FFF;
        }
    }
    // Must run before the element's first bit and be paired with end_record afterwards. The
    // returned reference points into recs and is valid only until the next begin_record.
    Expect& begin_record(uint16_t stc) {
        Expect e;
        e.stc = stc;
        e.ticks = pending_ticks;
        pending_ticks = 0;
        e.byte = (uint32_t)(nib.size() / 2);
        e.high = (nib.size() & 1) != 0;
        recs.push_back(e);
        return recs.back();
    }
    void end_record() { recs.back().end = (uint32_t)((nib.size() + 1) / 2); }

    // Header nibble 1, a 5-bit cid and a 7-bit sideband: 16 bits, four nibbles.
    void error_msg(int cid, uint32_t sb7) {
        Expect& e = begin_record((uint16_t)(0x5000 + cid));
        e.sideband = sb7 & 0x7F;
        bits(1, 4);
        bits((uint64_t)cid, 5);
        bits(sb7, 7);
        end_record();
    }
    // Three nibbles of 0xF.
    void end_of_trace() {
        begin_record(0xE0);
        bits(0xFFF, 12);
        end_record();
    }
    // A message with the given body (from the CID on); short form when the
    // body fits entry h exactly (caller pads), else long form of n bits.
    void message_short(int h, const std::vector<int>& body) {
        bits((uint64_t)h, 4);
        bitvec(body);
    }
    // Header nibble 0xF, then the body length in 8 bits, so the body must stay below 256 bits.
    void message_long(const std::vector<int>& body) {
        bits(0xF, 4);
        bits(body.size(), 8);
        bitvec(body);
    }

    // Nibble i lands in byte i / 2, even nibbles low and odd nibbles high; an odd count leaves the
    // last byte's upper half zero.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out((nib.size() + 1) / 2, 0);
        for (size_t i = 0; i < nib.size(); i++) out[i / 2] |= (uint8_t)(nib[i] << (4 * (i & 1)));
        return out;
    }

private:
    size_t bitpos_ = 0;
};

// Appends the n lowest bits of x, least significant first, one int per bit.
inline void push_bits(std::vector<int>& v, uint64_t x, int n) {
    for (int i = 0; i < n; i++) v.push_back((int)((x >> i) & 1));
}
// Number of significant bits: bitlen(0) is 0 and bitlen(5) is 3. Callers use max(1, bitlen) so a
// zero value still sends one bit.
inline int bitlen(uint64_t x) {
    int n = 0;
    while (x) {
        n++;
        x >>= 1;
    }
    return n;
}
// Bytes the first generation infers from a data field of n bits: 10 bits or fewer give 1, up to 22
// give 2, up to 34 give 4, anything larger 8; a 20-bit field gives 2.
inline int a1g_width(int n) { return n <= 10 ? 1 : n <= 22 ? 2 : n <= 34 ? 4 : 8; }
// n of 64 or more is handled apart because shifting a 64-bit 1 by 64 is undefined; maskn(0) is 0.
inline uint64_t maskn(int n) { return n >= 64 ? ~0ull : ((1ull << n) - 1); }

// Reference values of the encoder, indexed by the reference's message code.
struct RefModel {
    // state 1 means the reference holds values; state 2 means a compressed message already found
    // it empty, which decides whether the next such message is counted in errors.
    struct Ref {
        uint64_t d64 = 0;
        uint32_t d32 = 0, sb = 0;
        uint8_t nb = 0;
        int state = 0; // 0 none, 1 valid, 2 none and a compressed message met it
    };
    // Keyed by ref_code, so messages sharing a reference share one entry; operator[] creates
    // entries with state 0.
    std::map<int, Ref> refs;
    uint32_t errors = 0;
};

// Random message generator of one generation.
class Generator {
public:
    // A fixed seed and generation always give the same stream, since mt19937 is deterministic.
    Generator(Gen g, uint32_t seed) : m(make_model(g)), rng(seed) {}
    GenModel m;
    std::mt19937 rng;
    RefModel refs;
    bool allow_long_multitick = true;
    // Error messages of the trace units (an idle nibble in their place when off).
    bool allow_error_messages = true;
    // Units whose messages the random stream holds (empty: all).
    std::vector<std::string> only_units;

    // Modulo of the generator output; rnd(0) answers 0 instead of dividing by zero.
    uint32_t rnd(uint32_t n) { return n ? (uint32_t)(rng() % n) : 0; }
    // 64 random bits masked to a random length from 1 to n, so the result stays below 2^n and
    // short values are frequent: with n = 8 and a length of 3, the value is below 8.
    uint64_t rnd_bits(int n) {
        if (n <= 0) return 0;
        uint64_t v = ((uint64_t)rng() << 32) | rng();
        // skewed lengths: small values are frequent in real trace
        int len = 1 + (int)rnd((uint32_t)n);
        return v & maskn(len);
    }

    // cid 12, tt 6, st 1 gives 12 + 192 + 256 = 460.
    int code_of(const Unit& u, const MsgDef& d) const { return u.cid + 32 * d.tt + 256 * d.st; }
    // Own references use tt with st 0; a named reference uses that message's tt; -1 when no
    // message carries the name.
    int ref_code(const Unit& u, const MsgDef& d) const {
        if (d.ref == nullptr) return u.cid + 32 * d.tt; // own (always ST0)
        for (auto& x : u.msgs)
            if (x.name && std::string(x.name) == d.ref) return u.cid + 32 * x.tt;
        return -1;
    }
    // Field-length limit of a rule (largest number of data bits), or -1 for none.
    int max_data_bits(const MsgDef& d) const {
        const int o = m.overhead;
        switch (d.rule) {
        case R_1D_D32: return o + d.d32;
        case R_1D_DSB_D32_A1G:
        case R_1D_D32_DSB: return d.dsb + d.d32 + o;
        case R_1D_D64:
        case R_1D_D64_A1G: return o + d.d64;
        case R_2D_NU_D32: return d.d32 + 4;
        default: return 236;
        }
    }
    // Allowed bus masters of the sideband (third generation, TC49aa A-step).
    uint32_t pick_sideband(int dsb) {
        uint32_t sb = (uint32_t)rnd_bits(dsb);
        if (m.gen == Gen::A3G || m.gen == Gen::RC1 || m.gen == Gen::TC49A) {
            static const int ok[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 12, 13, 14, 15, 20, 25, 26, 27, 29, 30};
            uint32_t master = (uint32_t)ok[rnd(sizeof ok / sizeof ok[0])];
            sb = (sb & ~0x3Eu) | (master << 1);
            sb &= (uint32_t)maskn(dsb);
        }
        return sb;
    }
    // First-field length code for a field of at least `need` bits, at most `maxf`.
    int field_code(int need, int maxf) {
        static const int f[13] = {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 64};
        std::vector<int> ok;
        for (int c = 0; c < 13; c++)
            if (f[c] >= need && f[c] <= maxf) ok.push_back(c);
        // mostly the smallest, sometimes a larger one
        if (ok.empty()) return -1;
        return rnd(4) == 0 ? ok[rnd((uint32_t)ok.size())] : ok[0];
    }
    // Codes 13 to 15 give 255.
    static int field_len(int code) {
        static const int f[16] = {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 64, 255, 255, 255};
        return f[code];
    }

    // Emits the header and body of a message with `data` bits after the type
    // code; returns the number N of data bits the decoder sees.
    int emit_body(Stream& s, int code, bool sub, const std::vector<int>& data, int maxN, bool force_long) {
        // The header is the low 8 code bits plus 2 subtype bits when sub is set.
        const int head = 8 + (sub ? 2 : 0);
        const int need = head + (int)data.size();
        int h = -1;
        if (!force_long) {
            // Picks the shortest short-form entry that holds need bits without leaving more than
            // maxN data bits. On A2G, head 8 and 20 data bits need 28, so entry 6 (32 bits) is
            // chosen and the return is 24.
            for (int i = 2; i <= 13; i++) {
                int l = m.sym[i];
                if (l >= need && (maxN < 0 || l - head <= maxN) && (h < 0 || l < m.sym[h])) h = i;
            }
        }
        std::vector<int> body;
        push_bits(body, (uint64_t)code & 0xFF, 8);
        if (sub) push_bits(body, (uint64_t)(code >> 8) & 3, 2);
        body.insert(body.end(), data.begin(), data.end());
        if (h >= 0) {
            body.resize((size_t)m.sym[h], 0);
            s.message_short(h, body);
        } else {
            // Long form pads to a multiple of four bits, at least 12: 250 needed bits become 252.
            int n = (need + 3) / 4 * 4;
            if (n < 12) n = 12;
            body.resize((size_t)n, 0);
            s.message_long(body);
        }
        // N counts padding zeros too, since the decoder sees them as data bits; the extraction
        // below tests N, not the sent field widths.
        return (int)body.size() - head;
    }

    // One data message of unit u, type d (compressed or absolute).
    void data_message(Stream& s, const Unit& u, const MsgDef& d, bool compressed, bool force_long) {
        // The compressed code is the absolute one plus 32, that is tt + 1.
        int code = code_of(u, d) + (compressed ? 32 : 0);
        // This entry is shared with every message that uses the same reference, and an unknown
        // reference is created with state 0.
        RefModel::Ref& r = refs.refs[ref_code(u, d)];
        const bool use_ref = compressed && r.state == 1;
        Expect e;
        e.stc = (uint16_t)code;
        std::vector<int> data;
        uint64_t t64 = 0, x64 = 0; // true and sent value
        uint32_t t32 = 0, x32 = 0, tsb = 0, xsb = 0;
        bool with_sb = false;
        int w = 0, f = 0;
        switch (d.rule) {
        case R_1D_D32:
            t32 = (uint32_t)rnd_bits(d.d32);
            x32 = use_ref ? (t32 ^ r.d32) & (uint32_t)maskn(d.d32) : t32;
            push_bits(data, x32, std::max(1, bitlen(x32)));
            break;
        case R_1D_D32_DSB:
            t32 = (uint32_t)rnd_bits(32);
            // With a sideband, the 32-bit field is sent in full so the sideband starts after bit
            // 32; without one, the field is cut to its bit length. Extraction tells them apart by
            // N > 32.
            with_sb = rnd(2) == 0;
            tsb = with_sb ? pick_sideband(d.dsb) : 0;
            x32 = use_ref ? t32 ^ r.d32 : t32;
            if (with_sb) {
                xsb = use_ref ? (tsb ^ r.sb) & (uint32_t)maskn(d.dsb) : tsb;
                push_bits(data, x32, 32);
                push_bits(data, xsb, std::max(1, bitlen(xsb)));
            } else {
                push_bits(data, x32, std::max(1, bitlen(x32)));
            }
            break;
        case R_1D_DSB_D32_A1G:
            tsb = (uint32_t)rnd_bits(d.dsb);
            t32 = (uint32_t)rnd_bits(32);
            xsb = use_ref ? (tsb ^ r.sb) & (uint32_t)maskn(d.dsb) : tsb;
            x32 = use_ref ? t32 ^ r.d32 : t32;
            push_bits(data, xsb, d.dsb);
            push_bits(data, x32, std::max(1, bitlen(x32)));
            break;
        case R_1D_D64:
            // w selects 8 << w data bits (8, 16, 32 or 64); a 32-bit unit draws only w 0 to 2.
            w = (int)rnd(d.d64 == 64 ? 4 : 3);
            t64 = rnd_bits(8 << w);
            x64 = use_ref ? (t64 ^ r.d64) & maskn(8 << w) : t64;
            push_bits(data, (uint64_t)w, 2);
            push_bits(data, x64, std::max(1, bitlen(x64)));
            break;
        case R_1D_D64_A1G:
            t64 = rnd_bits(d.d64);
            x64 = use_ref ? t64 ^ r.d64 : t64;
            push_bits(data, x64, std::max(1, bitlen(x64)));
            break;
        case R_2D_NU_D32:
            t32 = (uint32_t)rnd_bits(d.d32);
            x32 = use_ref ? (t32 ^ r.d32) & (uint32_t)maskn(d.d32) : t32;
            push_bits(data, 0, 4);
            push_bits(data, x32, std::max(1, bitlen(x32)));
            break;
        case R_2D_DSB_D32: {
            tsb = (uint32_t)rnd_bits(4);
            t32 = (uint32_t)rnd_bits(d.d32);
            xsb = use_ref ? (tsb ^ r.sb) & 0xF : tsb;
            x32 = use_ref ? (t32 ^ r.d32) & (uint32_t)maskn(d.d32) : t32;
            int c = field_code(bitlen(xsb), 4);
            f = field_len(c);
            push_bits(data, (uint64_t)c, 4);
            push_bits(data, xsb, f);
            push_bits(data, x32, std::max(1, bitlen(x32)));
            break;
        }
        case R_2D_D32_D64: {
            t32 = (uint32_t)rnd_bits(32);
            t64 = rnd_bits(32);
            x32 = use_ref ? t32 ^ r.d32 : t32;
            // Both values are xored with the one stored d32, matching D_COMMON's use of a single
            // 32-bit reference.
            x64 = use_ref ? t64 ^ r.d32 : t64;
            int c = field_code(bitlen(x32), 32);
            f = field_len(c);
            push_bits(data, (uint64_t)c, 4);
            push_bits(data, x32, f);
            push_bits(data, x64, std::max(1, bitlen(x64)));
            break;
        }
        case R_2D_D64_D32_A1G: {
            t64 = rnd_bits(d.d64);
            t32 = (uint32_t)rnd_bits(32);
            x64 = use_ref ? t64 ^ r.d64 : t64;
            x32 = use_ref ? t32 ^ r.d32 : t32;
            int c = field_code(bitlen(x64), d.d64);
            f = field_len(c);
            push_bits(data, (uint64_t)c, 4);
            push_bits(data, x64, f);
            push_bits(data, x32, std::max(1, bitlen(x32)));
            break;
        }
        case R_2D_D64_D32_DSB: {
            w = (int)rnd(d.d64 == 64 ? 4 : 3);
            t64 = rnd_bits(8 << w);
            t32 = (uint32_t)rnd_bits(32);
            with_sb = rnd(2) == 0;
            tsb = with_sb ? pick_sideband(d.dsb) : 0;
            x64 = use_ref ? (t64 ^ r.d64) & maskn(8 << w) : t64;
            x32 = use_ref ? t32 ^ r.d32 : t32;
            xsb = !with_sb ? 0 : use_ref ? (tsb ^ r.sb) & (uint32_t)maskn(d.dsb) : tsb;
            int c = field_code(bitlen(x64), d.d64);
            f = field_len(c);
            push_bits(data, (uint64_t)c, 4);
            push_bits(data, (uint64_t)w, 2);
            push_bits(data, x64, f);
            if (with_sb) {
                push_bits(data, x32, 32);
                push_bits(data, xsb, std::max(1, bitlen(xsb)));
            } else {
                push_bits(data, x32, std::max(1, bitlen(x32)));
            }
            break;
        }
        case R_2D_D64_DSB_D32_A1G: {
            t64 = rnd_bits(d.d64);
            tsb = (uint32_t)rnd_bits(d.dsb);
            t32 = (uint32_t)rnd_bits(32);
            x64 = use_ref ? t64 ^ r.d64 : t64;
            xsb = use_ref ? (tsb ^ r.sb) & (uint32_t)maskn(d.dsb) : tsb;
            x32 = use_ref ? t32 ^ r.d32 : t32;
            int c = field_code(bitlen(x64), d.d64);
            f = field_len(c);
            push_bits(data, (uint64_t)c, 4);
            push_bits(data, x64, f);
            push_bits(data, xsb, d.dsb);
            push_bits(data, x32, std::max(1, bitlen(x32)));
            break;
        }
        default: return;
        }

        // The record starts before emit_body so byte and high point at the header nibble.
        Expect& rec = s.begin_record((uint16_t)code);
        const int n = emit_body(s, code, d.sub, data, max_data_bits(d), force_long);
        s.end_record();

        // A compressed message without a reference is expected as 0xE00C with no data; the first
        // one only sets state 2, and each later one before the next absolute message increments
        // errors.
        if (compressed && r.state != 1) {
            // no reference: an error record, counted after the first one
            rec.stc = 0xE00C;
            if (r.state == 2) refs.errors++;
            r.state = 2;
            return;
        }
        rec.has_data = true;
        // What extraction gives (sent values), then the reference step.
        uint32_t sbv = 0;
        switch (d.rule) {
        case R_1D_D32: rec.data32 = x32; break;
        case R_1D_D32_DSB:
            rec.data32 = x32;
            // The decoder reads a sideband whenever N passes 32, so padding alone can make a valid
            // sideband of 0.
            if (n > 32) {
                rec.sideband = xsb;
                sbv = (uint32_t)d.dsb;
            }
            break;
        case R_1D_DSB_D32_A1G:
            rec.sideband = xsb;
            sbv = (uint32_t)d.dsb;
            rec.data32 = x32;
            break;
        case R_1D_D64:
            rec.num_bytes = (uint8_t)(1 << w);
            rec.data64 = x64;
            break;
        case R_1D_D64_A1G:
            rec.data64 = x64;
            // Only absolute messages derive the width; compressed ones take it from the reference
            // under D_BIUM below.
            if (!compressed) rec.num_bytes = (uint8_t)a1g_width(n);
            break;
        case R_2D_NU_D32: rec.data32 = x32; break;
        case R_2D_DSB_D32:
            rec.sideband = xsb;
            sbv = (uint32_t)d.dsb;
            rec.data32 = x32;
            break;
        case R_2D_D32_D64:
            rec.data32 = x32;
            rec.data64 = x64;
            break;
        case R_2D_D64_D32_A1G:
            rec.data64 = x64;
            rec.data32 = x32;
            if (!compressed) rec.num_bytes = (uint8_t)a1g_width(f);
            break;
        case R_2D_D64_D32_DSB:
            rec.num_bytes = (uint8_t)(1 << w);
            rec.data64 = x64;
            rec.data32 = x32;
            // Data bits left after the 4-bit code, the 2-bit width and the first field; more than
            // 32 means a sideband follows.
            if (n - 6 - f > 32) {
                rec.sideband = xsb;
                sbv = (uint32_t)d.dsb;
            }
            break;
        case R_2D_D64_DSB_D32_A1G:
            rec.data64 = x64;
            rec.sideband = xsb;
            sbv = (uint32_t)d.dsb;
            rec.data32 = x32;
            if (!compressed) rec.num_bytes = (uint8_t)a1g_width(f);
            break;
        default: break;
        }
        // The valid count is the sideband width in bits, or 0 when none was extracted.
        rec.sideband_valid = (uint8_t)sbv;

        // An absolute message stores its extracted values as the new reference: D_BIUM also keeps
        // num_bytes, D_KEEP always keeps sideband and data32, and D_COMMON keeps the low 32 bits
        // of data64.
        if (!compressed) {
            r.state = 1;
            switch (d.dr) {
            case D_DEFAULT:
            case D_BIUM:
                if (d.dr == D_BIUM) r.nb = rec.num_bytes;
                if (d.dsb) r.sb = rec.sideband;
                if (d.d32) r.d32 = rec.data32;
                if (d.d64) r.d64 = rec.data64;
                break;
            case D_KEEP:
                r.sb = rec.sideband;
                r.d32 = rec.data32;
                break;
            case D_COMMON: r.d32 = (uint32_t)rec.data64; break;
            }
            return;
        }
        // Compressed with a reference: the record keeps its compressed code.
        switch (d.dr) {
        case D_DEFAULT:
        case D_BIUM:
            if (d.dsb) {
                rec.sideband ^= r.sb;
                rec.sideband_valid = (uint8_t)d.dsb;
                r.sb = rec.sideband;
            }
            if (d.dr == D_BIUM) rec.num_bytes = r.nb;
            if (d.d32) {
                rec.data32 ^= r.d32;
                r.d32 = rec.data32;
            }
            if (d.d64) {
                rec.data64 ^= r.d64;
                // On every generation but A1G, the 64-bit result is cut to num_bytes; 8 bytes stay
                // whole.
                if (m.mask64) {
                    if (rec.num_bytes == 1) rec.data64 &= 0xFF;
                    else if (rec.num_bytes == 2) rec.data64 &= 0xFFFF;
                    else if (rec.num_bytes == 4) rec.data64 &= 0xFFFFFFFFull;
                }
                r.d64 = rec.data64;
            }
            break;
        case D_KEEP:
            rec.sideband ^= r.sb;
            rec.sideband_valid = (uint8_t)d.dsb;
            r.sb = rec.sideband;
            rec.data32 ^= r.d32;
            r.d32 = rec.data32;
            break;
        case D_COMMON:
            // The compressed data32 and data64 both combine with the single reference, and the low
            // 32 bits of data64 become the next reference.
            rec.data64 ^= r.d32;
            rec.data32 ^= r.d32;
            r.d32 = (uint32_t)rec.data64;
            break;
        }
    }

    // One uncompressed message of the unit and type the generation's table names (for
    // example "PTU_TCX", "IPI"), with the given fields; the fields are cut to their widths.
    // Rules with one 32-bit field (a data address without sideband among them), the IPE rule
    // and the IPC/IPR rule; false for others.
    bool named_message(Stream& s, const char* unit, const char* name, uint32_t d32, uint64_t d64 = 0) {
        const Unit* u = nullptr;
        // The last unit and message with a matching name win; nameless R_MARKER entries are passed
        // over.
        for (const Unit& x : m.units)
            if (x.name == unit) u = &x;
        const MsgDef* d = nullptr;
        for (size_t i = 0; u != nullptr && i < u->msgs.size(); i++)
            if (u->msgs[i].name != nullptr && std::string(u->msgs[i].name) == name) d = &u->msgs[i];
        if (d == nullptr) return false;
        const int code = code_of(*u, *d);
        // Width 0 masks to 0, so d64 is dropped for rules with no 64-bit field.
        const uint32_t x32 = d32 & (uint32_t)maskn(d->d32);
        const uint64_t x64 = d64 & maskn(d->d64);
        std::vector<int> data;
        switch (d->rule) {
        case R_1D_D32:
        // R_1D_D32_DSB is sent with no sideband, so the reference keeps its earlier sideband.
        case R_1D_D32_DSB: push_bits(data, x32, std::max(1, bitlen(x32))); break;
        case R_2D_NU_D32:
            push_bits(data, 0, 4);
            push_bits(data, x32, std::max(1, bitlen(x32)));
            break;
        case R_2D_D32_D64: {
            const int c = field_code(bitlen(x32), 32);
            push_bits(data, (uint64_t)c, 4);
            push_bits(data, x32, field_len(c));
            push_bits(data, x64, std::max(1, bitlen(x64)));
            break;
        }
        default: return false;
        }
        Expect& rec = s.begin_record((uint16_t)code);
        emit_body(s, code, d->sub, data, max_data_bits(*d), false);
        s.end_record();
        rec.has_data = true;
        rec.data32 = x32;
        rec.data64 = x64;
        // Later compressed messages of the unit refer to this one.
        RefModel::Ref& r = refs.refs[ref_code(*u, *d)];
        // Only d32 is stored: sideband, d64 and num_bytes of the reference keep their earlier
        // values.
        r.state = 1;
        if (d->dr == D_COMMON) r.d32 = (uint32_t)x64;
        else if (d->d32) r.d32 = x32;
        return true;
    }

    // A random mix of elements; ends with the end-of-trace message when asked.
    void random_stream(Stream& s, int num_elements, bool end_of_trace) {
        for (int i = 0; i < num_elements; i++) {
            // Odds of each element: 10 % idle, 6 % multi-tick, 4 % error, 3 % skip message and 77
            // % data message.
            uint32_t k = rnd(100);
            if (k < 10) {
                s.idle(1 + (int)rnd(4));
            } else if (k < 16) {
                bool lf = m.mt_7_15 && allow_long_multitick && rnd(2) == 0;
                // Counts stay below each form's limit: up to 30000 in 15 bits, up to 120 in 7 or 8
                // bits.
                s.multitick(m, 1 + rnd(lf ? 30000 : 120), lf);
            } else if (k < 20) {
                const Unit& u = m.units[rnd((uint32_t)m.units.size())];
                const uint32_t sb = rnd(128);
                if (allow_error_messages) s.error_msg(u.cid, sb);
                else s.idle(1);
            } else if (k < 23) {
                // skip message (CID 0, no NTN bit)
                s.begin_record(0);
                std::vector<int> body;
                push_bits(body, 0, 5);
                // The three type bits take 0, 2, 4 or 6, so the lowest is always clear.
                push_bits(body, (uint64_t)(rnd(4) * 2) & 6, 3); // TT bit 5 clear
                // The body is padded to entry 2, 3 or 4 and the header nibble is the entry whose
                // length matches; these lengths differ in every table.
                body.resize((size_t)m.sym[2 + rnd(3)], 0);
                s.message_short(body.size() == (size_t)m.sym[2] ? 2 : body.size() == (size_t)m.sym[3] ? 3 : 4, body);
                s.end_record();
            } else {
                const Unit& u = m.units[rnd((uint32_t)m.units.size())];
                const MsgDef& d = u.msgs[rnd((uint32_t)u.msgs.size())];
                // Skipped draws still use up the iteration, so the stream can hold fewer than
                // num_elements elements.
                if (d.rule == R_MARKER) continue;
                bool wanted = only_units.empty();
                for (const std::string& n : only_units) wanted = wanted || n == u.name;
                if (!wanted) continue;
                // One data message in three is compressed and one in six is forced into the long
                // form.
                bool compressed = rnd(3) == 0;
                data_message(s, u, d, compressed, rnd(6) == 0);
            }
        }
        if (end_of_trace) s.end_of_trace();
    }
};

} // namespace tdrenc
