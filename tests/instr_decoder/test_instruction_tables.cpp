// Opcode tables per instruction-set version: sizes, reachability of every entry, version
// gating, rebuilds and the exits for versions without tables.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "instr_words.h"
#include "instructionblock.h"

// Forwards to InstructionBlock's set_cycles and set_latency so the tests below can change the
// timing columns of a row by key.
class InstructionBlockTestAccess {
public:
    static void set_cycles(InstructionBlock& b, uint32_t v, int64_u c) { b.set_cycles(v, c); }
    static void set_latency(InstructionBlock& b, uint32_t v, uint32_t l) { b.set_latency(v, l); }
};

namespace {

// The twenty versions whose blocks build tables; they are the versions listed in
// MapSizesPerVersion, and the reachability test walks each of them.
const tricore_implementation_enum kVersionsWithTables[] = {
    TC_131, TC_1311, TC_16, TC_16P_DEMO, TC_16P_ASTEP, TC_16P_BSTEP, TC_16P_CSTEP, TC_162P, TC_162P_BSTEP,
    TC_16E_DEMO, TC_16E_ASTEP, TC_16E_BSTEP, TC_18_ASTEP, TC_18_ASTEP_NO_HV, TC_18_CS_ASTEP,
    TC_18_CS_ASTEP_NO_HV, TC_18, TC_18_NO_HV, TC_18_CS, TC_18_CS_NO_HV};

// Sums the sizes of the inner maps, so the result counts secondary entries over all primaries, not
// the primaries that have a secondary map.
size_t count_secondary(const InstructionBlock& b) {
    size_t n = 0;
    for (const auto& [op1, inner] : b.get_sec_opc_map()) n += inner.size();
    return n;
}

// Coprocessor number that an entry of the primaries 0x4B and 0x6B is encoded with.
uint32_t coprocessor_of(const decode_table& e) {
    // Only these two primaries carry a coprocessor number in bits 16 and 17; entries of any other
    // primary give 0.
    if (e.primary_opcode != 0x4B && e.primary_opcode != 0x6B) return 0;
    // Classes 35 and 36 mean coprocessor 1 and classes 37 and 38 mean coprocessor 2; keys 145 and
    // 146 have class 37 in TC_16, so their words get coprocessor 2.
    if (e.instr_class == 35 || e.instr_class == 36) return 1;
    if (e.instr_class == 37 || e.instr_class == 38) return 2;
    if (std::strcmp(e.Mnem, "COP3RR") == 0 || std::strcmp(e.Mnem, "COP3RRR") == 0) return 3;
    // Entries of 0x4B or 0x6B that match none of the cases are encoded with coprocessor 0.
    return 0;
}

// Instruction word of an entry; `fill` sets every bit that neither the primary, the operation
// field nor the coprocessor number uses.
uint32_t word_of(const decode_table& e, bool fill) {
    const uint32_t op1 = static_cast<uint32_t>(e.primary_opcode);
    const iw::Op2Pos pos = iw::op2_pos(op1);
    // `used` starts with the primary byte and collects each field written below, so its complement
    // is exactly the set of free bits.
    uint32_t used = 0xFFu;
    uint32_t w = op1;
    if (pos.mask != 0) {
        w |= static_cast<uint32_t>(e.secondary_opcode) << pos.shift;
        // The operation field is placed only when the primary has one; for a shift of 20 and a
        // mask of 0xFF, used becomes 0x0FF000FF.
        used |= pos.mask << pos.shift;
    }
    if (op1 == 0x4B || op1 == 0x6B) {
        w |= coprocessor_of(e) << 16;
        used |= 3u << 16;
    }
    // The complement also covers bits 16 to 31 of a 16-bit word, so the lookup is checked to
    // ignore everything beyond the fields; with used 0x0FF000FF, fill adds 0xF00FFF00.
    if (fill) w |= ~used;
    return w;
}

// Every row expects the secondary count to be the decode count plus 4, for example 803 against 799
// and 912 against 908; has_cop3 is false for every version with tables.
TEST(InstructionTables, MapSizesPerVersion) {
    struct Row {
        tricore_implementation_enum v;
        size_t decode, prim, sec;
        bool cop2;
    };
    const Row rows[] = {
        {TC_131, 799, 193, 803, false},        {TC_1311, 799, 193, 803, false},
        {TC_16, 822, 208, 826, false},         {TC_16P_DEMO, 834, 208, 838, false},
        {TC_16P_ASTEP, 834, 208, 838, false},  {TC_16P_BSTEP, 834, 208, 838, false},
        {TC_16P_CSTEP, 834, 208, 838, false},  {TC_16E_DEMO, 834, 208, 838, false},
        {TC_16E_ASTEP, 834, 208, 838, false},  {TC_16E_BSTEP, 834, 208, 838, false},
        {TC_162P, 842, 208, 846, false},       {TC_162P_BSTEP, 842, 208, 846, false},
        {TC_18_ASTEP, 908, 210, 912, true},    {TC_18_ASTEP_NO_HV, 908, 210, 912, true},
        {TC_18_CS_ASTEP, 908, 210, 912, true}, {TC_18_CS_ASTEP_NO_HV, 908, 210, 912, true},
        {TC_18, 908, 210, 912, true},          {TC_18_NO_HV, 908, 210, 912, true},
        {TC_18_CS, 908, 210, 912, true},       {TC_18_CS_NO_HV, 908, 210, 912, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.v);
        InstructionBlock b(r.v);
        EXPECT_EQ(b.get_decode_map().size(), r.decode);
        EXPECT_EQ(b.get_prim_opc_map().size(), r.prim);
        EXPECT_EQ(count_secondary(b), r.sec);
        EXPECT_EQ(b.has_cop2(), r.cop2);
        EXPECT_FALSE(b.has_cop3());
        EXPECT_TRUE(b.instructions_setup());
        EXPECT_EQ(b.implementation(), r.v);
    }
}

// Key 0 is present, since it is not in the list: keys 0 to 914 are 915 keys, and 915 minus the 7
// missing ones gives the 908 entries MapSizesPerVersion expects for TC_18.
TEST(InstructionTables, Tc18LacksExactlyTheEarlierVersionsKeys) {
    InstructionBlock b(TC_18);
    std::vector<uint32_t> missing;
    // 915 is one past key 914, the highest key any version uses.
    for (uint32_t k = 0; k < 915; ++k) {
        if (b.get_decode_map().count(k) == 0) missing.push_back(k);
    }
    // 659 to 662 are the MULMS.H rows of the 1.3.1 versions and 715 is the POPCNT of TC_162P,
    // which TC_18 numbers 716.
    EXPECT_EQ(missing, (std::vector<uint32_t>{145, 146, 659, 660, 661, 662, 715}));
}

// Every decode entry of every version is reached from its own instruction word, whatever
// the bits outside primary, operation field and coprocessor number hold; the entry's size
// follows from bit 0 of its primary.
TEST(InstructionTables, EveryEntryOfEveryVersionIsReachable) {
    for (tricore_implementation_enum v : kVersionsWithTables) {
        SCOPED_TRACE(v);
        InstructionBlock b(v);
        for (const auto& [key, entry] : b.get_decode_map()) {
            // Key 0 is the row with primary -1 that answers lookups without a result, so no word
            // should decode to it.
            if (key == 0) continue;
            SCOPED_TRACE(std::string(entry->Mnem) + " key " + std::to_string(key));
            // The range is checked before the primary is cast to unsigned and used as a byte.
            ASSERT_GE(entry->primary_opcode, 0);
            ASSERT_LE(entry->primary_opcode, 0xFF);
            const iw::Op2Pos pos = iw::op2_pos(static_cast<uint32_t>(entry->primary_opcode));
            // A primary without an operation field must keep secondary 0; otherwise the secondary
            // must fit the field, or word_of would spill into other bits.
            if (pos.mask == 0) {
                EXPECT_EQ(entry->secondary_opcode, 0);
            } else {
                EXPECT_LE(static_cast<uint32_t>(entry->secondary_opcode), pos.mask);
            }
            // Both the bare word and the one with every free bit set must come back to the same
            // key.
            EXPECT_EQ(b.get_virtual_opc(word_of(*entry, false)), key);
            EXPECT_EQ(b.get_virtual_opc(word_of(*entry, true)), key);
            // get_decode_table must hand out the map's own row, so the pointers are compared.
            EXPECT_EQ(b.get_decode_table(key), entry.get());
        }
    }
}

// Whatever word is looked up, a defined result names an entry of the word's own primary
// (or the primary it is an alias of) and its operation field.
TEST(InstructionTables, LookupOfAnyWordNamesItsOwnOpcodes) {
    // A fixed seed makes every run draw the same 200000 words per version.
    std::mt19937 rng(7);
    for (tricore_implementation_enum v : {TC_131, TC_16, TC_16P_BSTEP, TC_162P, TC_18}) {
        SCOPED_TRACE(v);
        InstructionBlock b(v);
        for (int i = 0; i < 200000; ++i) {
            const uint32_t w = static_cast<uint32_t>(rng());
            const uint32_t vop = b.get_virtual_opc(w);
            // 0 means the word has no row; only defined results are checked.
            if (vop == 0) continue;
            const decode_table* e = b.get_decode_table(vop);
            // A defined result must never be the key-0 row.
            ASSERT_NE(e->primary_opcode, -1) << std::hex << w;
            uint32_t op1 = w & 0xFF;
            // Primaries 0x50, 0x90 and 0xD0 decode as 0x10; VersionGating shows all four reaching
            // key 43.
            if (op1 == 0x50 || op1 == 0x90 || op1 == 0xD0) op1 = 0x10;
            // Keys 145 to 148 with secondary 0 answer coprocessor words that have no row of their
            // own, so the word's operation field need not match.
            if (vop >= 145 && vop <= 148 && e->secondary_opcode == 0) {
                continue;  // coprocessor fall-back
            }
            // Entries reached through 0xEF are stored under primary 0x6F; in VersionGating both
            // 0x6F and 0xEF give key 297.
            ASSERT_EQ(static_cast<uint32_t>(e->primary_opcode), op1 == 0xEF ? 0x6Fu : op1) << std::hex << w;
            // The field position comes from the raw primary byte, not from the aliased one.
            const iw::Op2Pos pos = iw::op2_pos(w & 0xFF);
            if (pos.mask != 0) {
                ASSERT_EQ(static_cast<uint32_t>(e->secondary_opcode), (w >> pos.shift) & pos.mask) << std::hex << w;
            }
            if (op1 == 0x4B || op1 == 0x6B) {
                ASSERT_EQ(coprocessor_of(*e), (w >> 16) & 3) << std::hex << w;
            }
        }
    }
}

// The keys of all five versions are merged, and a key seen twice must carry the same mnemonic in
// every version.
TEST(InstructionTables, KeysNumberMnemonicsInAsciiOrder) {
    std::map<uint32_t, std::string> all;
    for (tricore_implementation_enum v : {TC_131, TC_16, TC_16P_BSTEP, TC_162P, TC_18}) {
        InstructionBlock b(v);
        for (const auto& [key, entry] : b.get_decode_map()) {
            if (key == 0) continue;
            auto [it, fresh] = all.emplace(key, entry->Mnem);
            if (!fresh) {
                EXPECT_EQ(it->second, entry->Mnem) << key;
            }
        }
    }
    // 914 keys whose smallest is 1 and largest 914 means the keys run from 1 to 914 without a gap.
    ASSERT_EQ(all.size(), 914u);
    EXPECT_EQ(all.begin()->first, 1u);
    EXPECT_EQ(all.begin()->second, "ABS");
    EXPECT_EQ(all.rbegin()->first, 914u);
    EXPECT_EQ(all.rbegin()->second, "XOR.T");
    // Adjacent mnemonics may be equal, since one mnemonic can have several encodings, but they
    // must never fall in strcmp order.
    for (auto it = all.begin(), next = std::next(it); next != all.end(); ++it, ++next) {
        EXPECT_LE(std::strcmp(it->second.c_str(), next->second.c_str()), 0) << it->first;
    }
}

TEST(InstructionTables, VersionGating) {
    // The coprocessor number sits in bits 16 and 17; for example 0x4B | 0x30 << 20 | cop2 is
    // 0x0302004B, which TC_18 decodes as key 3.
    const uint32_t cop1 = 1u << 16, cop2 = 2u << 16, cop3 = 3u << 16;
    struct Case {
        tricore_implementation_enum v;
        uint32_t word;
        uint32_t vop;
    };
    // Before TC_18, coprocessor-2 words of 0x4B and 0x6B without a row fall back to keys 145 and
    // 146, while TC_18 gives 0; coprocessor-3 words give 147 or 148 in every version; a
    // coprocessor-1 word without a row gives 0.
    const Case cases[] = {
        // op1 0x4B, op2 0x30: ABS.DF on coprocessor 2, ABS.F on coprocessor 1 (1.8 only)
        {TC_18, 0x4Bu | 0x30u << 20 | cop2, 3},
        {TC_18, 0x4Bu | 0x30u << 20 | cop1, 4},
        {TC_162P, 0x4Bu | 0x30u << 20 | cop2, 145},
        {TC_162P, 0x4Bu | 0x30u << 20 | cop1, 0},
        // POPCNT and POPCNT.W
        {TC_162P, 0x4Bu | 0x22u << 20, 715},
        {TC_162P_BSTEP, 0x4Bu | 0x22u << 20, 715},
        {TC_18, 0x4Bu | 0x22u << 20, 716},
        {TC_16, 0x4Bu | 0x22u << 20, 0},
        {TC_16P_BSTEP, 0x4Bu | 0x22u << 20, 0},
        {TC_131, 0x4Bu | 0x22u << 20, 0},
        // key 0x2000 of 0x4B
        {TC_131, 0x4Bu | cop2, 145},
        {TC_16, 0x4Bu | cop2, 145},
        {TC_16P_BSTEP, 0x4Bu | cop2, 145},
        {TC_162P, 0x4Bu | cop2, 145},
        {TC_18, 0x4Bu | cop2, 138},
        {TC_16, 0x6Bu | cop2, 146},
        // coprocessor 2 without a row
        {TC_18, 0x4Bu | 0x3Fu << 20 | cop2, 0},
        {TC_16, 0x4Bu | 0x3Fu << 20 | cop2, 145},
        {TC_18, 0x6Bu | 0xEu << 20 | cop2, 0},
        {TC_131, 0x6Bu | 0xEu << 20 | cop2, 146},
        // coprocessor 3: always the placeholders
        {TC_18, 0x4Bu | cop3, 147},
        {TC_18, 0x6Bu | cop3, 148},
        {TC_18, 0x4Bu | 0x55u << 20 | cop3, 147},
        {TC_16, 0x6Bu | 0x5u << 20 | cop3, 148},
        {TC_131, 0x4Bu | 0x12u << 20 | cop3, 147},
        // coprocessor 1 without a row
        {TC_18, 0x4Bu | 0x3Fu << 20 | cop1, 0},
        // 16-bit CALLI
        {TC_18, 0x10DCu | 2u << 8, 127},
        {TC_18_ASTEP, 0x10DCu | 2u << 8, 127},
        {TC_162P, 0x10DCu | 2u << 8, 0},
        {TC_16, 0x10DCu, 0},
        {TC_131, 0x10DCu, 0},
        // MULMS.H only in 1.3.1
        {TC_131, 0xB3u | 0x3Cu << 18, 659},
        {TC_1311, 0xB3u | 0x3Fu << 18, 662},
        {TC_16, 0xB3u | 0x3Cu << 18, 0},
        {TC_18, 0xB3u | 0x3Du << 18, 0},
        // MFDCR, MTDCR: whatever the other bits
        {TC_18, 0x4Fu, 512},
        {TC_18, 0xFFFFFF4Fu, 512},
        {TC_18, 0x1234CFu, 633},
        {TC_162P, 0x4Fu, 0},
        {TC_16, 0xCFu, 0},
        // aliases
        {TC_18, 0x50u, 43},
        {TC_18, 0x90u | 0xFFFF0000u, 43},
        {TC_131, 0xD0u, 43},
        {TC_18, 0x10u, 43},
        {TC_18, 0x6Fu, 297},
        {TC_18, 0xEFu, 297},
        {TC_18, 0xEFu | 0x80000000u, 289},
        {TC_16, 0xEFu | 0x80000000u, 289},
        {TC_18, 0x0Au, 0},
        // a few plain words
        {TC_18, 0x0000u, 683},   // NOP
        {TC_18, 0xA000u, 155},   // DEBUG
        {TC_18, 0x003Cu, 248},   // 16-bit J
        {TC_18, 0x0000001Du, 247},  // 32-bit J
        {TC_18, 0x0000000Bu, 21},   // ADD D[c], D[a], D[b]
        {TC_18, 0x0D | 0x17u << 22, 727},  // RFH
        {TC_16, 0x0D | 0x17u << 22, 0},
        {TC_18, 0xFEu, 279},     // 16-bit JNE added from 1.6 on
        {TC_131, 0xFEu, 0},
    };
    for (const Case& c : cases) {
        // A fresh block for each case keeps one case's version from affecting the next.
        InstructionBlock b(c.v);
        EXPECT_EQ(b.get_virtual_opc(c.word), c.vop) << "version " << c.v << " word 0x" << std::hex << c.word;
    }
}

TEST(InstructionTables, ColumnsThatDifferBetweenVersions) {
    struct Cls {
        tricore_implementation_enum v;
        uint32_t cls;
    };
    // Keys 99 to 101 have class 18 in the 1.6 versions, 20 in TC_162P and TC_18, and 0 in TC_131.
    for (const Cls& c : {Cls{TC_16, 18}, Cls{TC_16P_BSTEP, 18}, Cls{TC_16E_BSTEP, 18}, Cls{TC_162P, 20},
                         Cls{TC_18, 20}, Cls{TC_131, 0}}) {
        InstructionBlock b(c.v);
        for (uint32_t k : {99u, 100u, 101u}) EXPECT_EQ(b.get_instr_class(k), c.cls) << c.v << " " << k;
    }
    InstructionBlock b131(TC_131);
    // In TC_131 key 892 writes back with wb_reg 5 and uses another decode format; from TC_16 on it
    // writes nothing.
    const decode_table* u131 = b131.get_decode_table(892);
    EXPECT_STREQ(u131->Mnem, "UPDFL");
    EXPECT_EQ(u131->decode_format, DRR_X_ds1_n);
    EXPECT_EQ(u131->wb, 1u);
    EXPECT_EQ(u131->wb_reg, 5u);
    InstructionBlock b16(TC_16);
    const decode_table* u16 = b16.get_decode_table(892);
    EXPECT_STREQ(u16->Mnem, "UPDFL");
    EXPECT_EQ(u16->decode_format, DRR___ds1_n);
    EXPECT_EQ(u16->wb, 0u);
    EXPECT_EQ(u16->wb_reg, 0u);
    // In TC_16 the coprocessor-1 word with operation field 0x0C reaches this row.
    EXPECT_EQ(b16.get_virtual_opc(0x4Bu | 0x0Cu << 20 | 1u << 16), 892u);

    // Rows named elsewhere by their values.
    InstructionBlock b18(TC_18);
    const decode_table* rfh = b18.get_decode_table(727);
    EXPECT_STREQ(rfh->Mnem, "RFH");
    EXPECT_EQ(rfh->instr_class, 39u);
    EXPECT_EQ(rfh->wb, 0u);
    EXPECT_EQ(rfh->wb_reg, 12u);
    // Class 37 is the one coprocessor_of maps to coprocessor 2.
    EXPECT_EQ(b16.get_decode_table(145)->instr_class, 37u);
    EXPECT_EQ(b16.get_decode_table(146)->instr_class, 37u);
    // 279 is the 16-bit JNE of primary 0xFE and 253 the key that the row of 0x9E holds directly.
    for (uint32_t k : {253u, 254u, 277u, 279u}) EXPECT_EQ(b18.get_decode_table(k)->instr_class, 10u) << k;
    EXPECT_EQ(b18.get_decode_table(253)->immediate, 4u);
    EXPECT_EQ(b18.get_decode_table(254)->immediate, 3u);
}

TEST(InstructionTables, PrimaryRowsAndQueries) {
    InstructionBlock b(TC_18);
    struct P {
        uint32_t op1;
        int sec, shift, mask, vop;
    };
    // Rows with an operation field have virtual_opcode -1 and a real shift and mask; rows without
    // one have shift and mask -1 and carry their key directly; 0xEF uses bit 31 alone, which
    // splits 297 from 289.
    for (const P& p : {P{0x0B, 1, 20, 0xFF, -1}, P{0x8B, 1, 21, 0x7F, -1}, P{0x00, 1, 12, 0xF, -1},
                       P{0x12, 0, -1, -1, 15}, P{0x4F, 0, -1, -1, 512}, P{0xCF, 0, -1, -1, 633},
                       P{0x9E, 0, -1, -1, 253}, P{0xEF, 1, 31, 1, -1}}) {
        // at() throws for a primary without a row, which fails the test.
        const auto& row = b.get_prim_opc_map().at(p.op1);
        EXPECT_EQ(row->secondary_opcode, p.sec) << p.op1;
        EXPECT_EQ(row->op2_shift, p.shift) << p.op1;
        EXPECT_EQ(row->op2_mask, p.mask) << p.op1;
        EXPECT_EQ(row->virtual_opcode, p.vop) << p.op1;
    }
    // A primary without a row gives nullptr, while a known primary with an unknown secondary gives
    // the ILLEGAL text.
    EXPECT_EQ(b.get_mnem_from_opcode(0x0A, 0), nullptr);
    EXPECT_STREQ(b.get_mnem_from_opcode(0x0B, 0), "ADD");
    // 0x12 has no operation field, so its secondary argument 0x77 is ignored.
    EXPECT_STREQ(b.get_mnem_from_opcode(0x12, 0x77), "ADD");
    EXPECT_STREQ(b.get_mnem_from_opcode(0x4B, 0x2000), "CMP.DF");
    EXPECT_STREQ(b.get_mnem_from_opcode(0x0B, 0xEE), "ILLEGAL");
    // Key 145 is not in TC_18's map and 100000 is beyond every key, yet both lookups return a row
    // named ILLEGAL.
    EXPECT_STREQ(b.get_decode_table(145)->Mnem, "ILLEGAL");
    EXPECT_STREQ(b.get_decode_table(100000)->Mnem, "ILLEGAL");
    EXPECT_EQ(b.get_decode_table(0)->primary_opcode, -1);
    // A key without a row has class 0.
    EXPECT_EQ(b.get_instr_class(145), 0u);
    EXPECT_EQ(b.get_instr_class(724), 12u);

    InstructionBlockTestAccess::set_cycles(b, 21, 7);
    InstructionBlockTestAccess::set_latency(b, 21, 3);
    // Setting timing on a key without a row must neither add the key to the map nor change the
    // key-0 row.
    InstructionBlockTestAccess::set_cycles(b, 145, 9);
    InstructionBlockTestAccess::set_latency(b, 145, 9);
    EXPECT_EQ(b.get_decode_table(21)->cycles, 7u);
    EXPECT_EQ(b.get_decode_table(21)->latency, 3u);
    EXPECT_EQ(b.get_decode_map().count(145), 0u);
    EXPECT_EQ(b.get_decode_table(0)->cycles, 0u);
}

// Rows are compared by content because each block owns its own rows; cycles and latency are not
// compared, and the secondary maps are compared whole with ==.
void expect_same_tables(const InstructionBlock& a, const InstructionBlock& b) {
    ASSERT_EQ(a.get_decode_map().size(), b.get_decode_map().size());
    for (const auto& [k, e] : a.get_decode_map()) {
        const auto it = b.get_decode_map().find(k);
        ASSERT_NE(it, b.get_decode_map().end()) << k;
        const decode_table& f = *it->second;
        EXPECT_STREQ(e->Mnem, f.Mnem) << k;
        EXPECT_EQ(e->primary_opcode, f.primary_opcode) << k;
        EXPECT_EQ(e->secondary_opcode, f.secondary_opcode) << k;
        EXPECT_EQ(e->decode_format, f.decode_format) << k;
        EXPECT_EQ(e->immediate, f.immediate) << k;
        EXPECT_EQ(e->wb, f.wb) << k;
        EXPECT_EQ(e->wb_reg, f.wb_reg) << k;
        EXPECT_EQ(e->instr_class, f.instr_class) << k;
        EXPECT_EQ(e->data_change, f.data_change) << k;
        EXPECT_EQ(e->LS_size_offset, f.LS_size_offset) << k;
    }
    ASSERT_EQ(a.get_prim_opc_map().size(), b.get_prim_opc_map().size());
    for (const auto& [op1, p] : a.get_prim_opc_map()) {
        const auto& q = b.get_prim_opc_map().at(op1);
        EXPECT_EQ(p->secondary_opcode, q->secondary_opcode);
        EXPECT_EQ(p->op2_shift, q->op2_shift);
        EXPECT_EQ(p->op2_mask, q->op2_mask);
        EXPECT_EQ(p->virtual_opcode, q->virtual_opcode);
    }
    EXPECT_EQ(a.get_sec_opc_map(), b.get_sec_opc_map());
    EXPECT_EQ(a.has_cop2(), b.has_cop2());
}

TEST(InstructionTables, Tc18VariantsHaveTheTablesOfTc18) {
    InstructionBlock ref(TC_18);
    for (tricore_implementation_enum v : {TC_18_ASTEP, TC_18_ASTEP_NO_HV, TC_18_CS_ASTEP, TC_18_CS_ASTEP_NO_HV,
                                          TC_18_NO_HV, TC_18_CS, TC_18_CS_NO_HV}) {
        SCOPED_TRACE(v);
        InstructionBlock b(v);
        expect_same_tables(ref, b);
    }
}

TEST(InstructionTables, RebuildGivesTheTablesOfAFreshBlock) {
    InstructionBlock b(TC_18);
    // Rebuilding on a block that already has tables must give the same result as building once.
    b.setup_instructions(TC_18);
    {
        InstructionBlock fresh(TC_18);
        expect_same_tables(fresh, b);
    }
    // Another version: nothing of the one before survives (the secondary map is emptied).
    b.setup_instructions(TC_16);
    {
        InstructionBlock fresh(TC_16);
        expect_same_tables(fresh, b);
    }
    // 826 is the TC_16 count, so none of TC_18's 912 secondary entries survives the switch.
    EXPECT_EQ(count_secondary(b), 826u);
    // The word that TC_18 decodes as key 3 falls back to 145 under TC_16.
    EXPECT_EQ(b.get_virtual_opc(0x4Bu | 0x30u << 20 | 2u << 16), 145u);
    EXPECT_EQ(b.get_virtual_opc(0x4Bu | 0x22u << 20), 0u);
    EXPECT_FALSE(b.has_cop2());
    EXPECT_EQ(b.implementation(), TC_16);
    b.setup_instructions(TC_131);
    EXPECT_EQ(b.get_virtual_opc(0xB3u | 0x3Cu << 18), 659u);
    EXPECT_EQ(b.get_virtual_opc(0x61u), 0u);  // FCALL is not in 1.3.1
    // Switching back must bring TC_18's rows back and drop the 1.3.1-only MULMS.H again.
    b.setup_instructions(TC_18);
    EXPECT_EQ(b.get_virtual_opc(0xB3u | 0x3Cu << 18), 0u);
    EXPECT_EQ(b.get_virtual_opc(0x4Bu | 0x30u << 20 | 2u << 16), 3u);
}

// Versions without tables end the process with the text on standard output.
void build_with_stdout_on_stderr(uint32_t version) {
    // Buffered output is flushed first, so nothing written earlier leaves through the redirected
    // descriptor and spoils the anchored match.
    std::fflush(stdout);
    // EXPECT_EXIT matches only the child's standard error, so standard output is sent there.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    InstructionBlock b(static_cast<tricore_implementation_enum>(version));
}

using InstructionTablesDeathTest = ::testing::Test;

TEST_F(InstructionTablesDeathTest, VersionsWithoutTablesExit) {
    // The threadsafe style starts the child by running the test binary again instead of forking
    // the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With ^ and $ the child's standard error must be exactly this one line.
    const char* text = "^Error: InstructionBlock::setup_instructions: Unimplemented ZEMT version selected\\.\n$";
    // TC_MAX and 1234 lie outside the listed versions and reach the constructor through the cast.
    for (uint32_t v : {static_cast<uint32_t>(TC_UNDEF), static_cast<uint32_t>(TC_13), static_cast<uint32_t>(TC_1312),
                       static_cast<uint32_t>(TC_MAX), 1234u}) {
        SCOPED_TRACE(v);
        EXPECT_EXIT(build_with_stdout_on_stderr(v), ::testing::ExitedWithCode(1), text);
    }
}

TEST_F(InstructionTablesDeathTest, RebuildForAVersionWithoutTablesExits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A block that already holds TC_18 tables must exit the same way when rebuilt for a version
    // without tables; the pattern here is not anchored.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            InstructionBlock b(TC_18);
            b.setup_instructions(TC_13);
        },
        ::testing::ExitedWithCode(1), "Unimplemented ZEMT version selected\\.");
}

}  // namespace
