// The three MCDS register maps, checked through the exported functions and tables of both
// libraries: full sweeps of selectors and offsets, reset-value counts and named registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dl_lib.h"
#include "mcds/mcds_regs_a1g2g_mcds.h"
#include "mcds/mcds_regs_a1g2g_mm.h"
#include "mcds/mcds_regs_a3g.h"

namespace {

using GetSel = uint16_t (*)(uint32_t);
using GetAddr = uint32_t (*)(uint16_t);

// One register map as a host sees it in one library.
struct MapView {
    // Maps a byte offset to a selector; an offset that names no register gives 0xFFFF.
    GetSel get_sel;
    // Maps a selector to its byte offset; a selector outside the map gives 0xFFFFFFFF.
    GetAddr get_addr;
    // Name array indexed by selector, with num entries.
    const char* const* name;
    // Reset-value array indexed by selector, parallel to name.
    const uint32_t* reset;
    // The remaining fields are the expectations copied from MapDesc.
    unsigned num;
    uint32_t last_offset;
    unsigned nonzero_resets;
    const char* name_prefix;
};

// The expected shape of one map: register count, offset of the last register, how many reset
// values are nonzero, and the allowed name prefixes.
struct MapDesc {
    const char* map;      // "mcds_reg_mod", "mm_reg_mod", "mcdsxp_reg_mod"
    unsigned num;
    uint32_t last_offset;
    unsigned nonzero_resets;
    const char* name_prefix;  // every name starts with one of these (separated by '|')
};

// The index into this array is the map number that kNamed and the gap list use: 0 is the full
// unit, 1 miniMCDS, 2 the third generation.
const MapDesc kMaps[] = {
    {"mcds_reg_mod", 863, 0x9054, 132, "MCDS_"},
    {"mm_reg_mod", 124, 0x3014, 13, "MINIMCDS_"},
    {"mcdsxp_reg_mod", 1425, 0x1010F8, 196, "MCDS4P_|MCDS2P_|TRIF_"},
};

// Symbol names are built from the map prefix plus a fixed suffix, for example "mcds_reg_mod" +
// "_get_sel".
MapView view(orvo_test::DlLib& lib, const MapDesc& d) {
    const std::string m = d.map;
    return MapView{lib.sym<GetSel>((m + "_get_sel").c_str()),
                   lib.sym<GetAddr>((m + "_get_addr").c_str()),
                   lib.sym<const char* const*>((m + "_name").c_str()),
                   lib.sym<const uint32_t*>((m + "_reset_value").c_str()),
                   d.num,
                   d.last_offset,
                   d.nonzero_resets,
                   d.name_prefix};
}

// Splits prefixes at '|' and tests each segment in turn with strncmp over that segment's length.
// For "MCDS4P_|MCDS2P_|TRIF_" and "TRIF_ID", the segments are tried as pos 0..7, 8..15, then 16 to
// the end, and the third matches. The loop runs while pos <= size, so the segment after the last
// bar is still tried, and an empty segment matches every name.
bool has_prefix(const char* name, const std::string& prefixes) {
    size_t pos = 0;
    while (pos <= prefixes.size()) {
        size_t bar = prefixes.find('|', pos);
        if (bar == std::string::npos) bar = prefixes.size();
        const std::string p = prefixes.substr(pos, bar - pos);
        if (std::strncmp(name, p.c_str(), p.size()) == 0) return true;
        pos = bar + 1;
    }
    return false;
}

// Any name other than "pelra" selects quenta.
orvo_test::DlLib& lib_by_name(const std::string& name) {
    return name == "pelra" ? orvo_test::pelra() : orvo_test::quenta();
}

// The parameter is the library name; each sweep runs once per library.
class RegisterMaps : public ::testing::TestWithParam<std::string> {};

// selector -> offset -> selector for every register, every other offset (up to 0x100 above
// the last register) gives the error selector, names are unique and carry their prefix.
TEST_P(RegisterMaps, SweepSelectorsAndOffsets) {
    for (const MapDesc& d : kMaps) {
        SCOPED_TRACE(d.map);
        const MapView v = view(lib_by_name(GetParam()), d);
        // Indexed by byte offset, with last_offset + 0x101 entries, so offsets up to and including
        // last_offset + 0x100 can be swept.
        std::vector<bool> is_reg(v.last_offset + 0x101, false);
        uint32_t prev = 0;
        unsigned nonzero = 0;
        std::vector<std::string> names;
        for (unsigned s = 0; s < v.num; ++s) {
            const uint32_t off = v.get_addr(static_cast<uint16_t>(s));
            // Offsets must be word-aligned and strictly increasing with the selector, so no two
            // selectors share an offset, and selector order follows address order.
            ASSERT_EQ(off % 4, 0u) << s;
            if (s > 0) {
                ASSERT_GT(off, prev) << s;
            }
            prev = off;
            ASSERT_LE(off, v.last_offset) << s;
            is_reg[off] = true;
            // The round trip offset back to selector must return the same selector.
            ASSERT_EQ(v.get_sel(off), s) << std::hex << off;
            ASSERT_NE(v.name[s], nullptr);
            EXPECT_TRUE(has_prefix(v.name[s], v.name_prefix)) << v.name[s];
            EXPECT_LT(std::strlen(v.name[s]), 64u);
            names.emplace_back(v.name[s]);
            if (v.reset[s] != 0) ++nonzero;
        }
        // Because offsets increase, the last selector's offset is the highest, and it must equal
        // the expected last offset (0x9054 for the full unit).
        EXPECT_EQ(prev, v.last_offset);
        EXPECT_EQ(nonzero, v.nonzero_resets);
        std::sort(names.begin(), names.end());
        // After sorting, duplicates would sit side by side, so adjacent_find returning end proves
        // every name is unique.
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
        // Every byte offset that does not start a register, unaligned ones included, must give the
        // error selector 0xFFFF.
        for (uint32_t off = 0; off < is_reg.size(); ++off) {
            if (!is_reg[off]) {
                ASSERT_EQ(v.get_sel(off), 0xFFFF) << std::hex << off;
            }
        }
        // Far away offsets and selectors outside the map.
        for (uint32_t off : {0x10000000u, 0x7FFFFFFCu, 0xFFFFFFFCu, 0xFFFFFFFFu})
            EXPECT_EQ(v.get_sel(off), 0xFFFF);
        // num is the first selector past the map; 0xFFFF is the error selector itself, and it must
        // not map to an offset either.
        for (unsigned s : {v.num, v.num + 1, 0xFFFEu, 0xFFFFu})
            EXPECT_EQ(v.get_addr(static_cast<uint16_t>(s)), 0xFFFFFFFFu);
    }
}

// The parameter string is used as the test name suffix, giving
// BothLibraries/RegisterMaps.SweepSelectorsAndOffsets/pelra and /quenta.
INSTANTIATE_TEST_SUITE_P(BothLibraries, RegisterMaps,
                         ::testing::Values(std::string("pelra"), std::string("quenta")),
                         [](const auto& info) { return info.param; });

// Named registers: (map index, selector, offset, name, reset value).
struct Named {
    int map;
    unsigned sel;
    uint32_t off;
    const char* name;
    uint32_t reset;
};

// Besides the first and last register of each map, the rows include selectors where the offset
// jumps to a new block, for example selector 356 at 0x3054 followed by 357 at 0x4000 in map 0.
const Named kNamed[] = {
    // Full trace unit, first and second generation.
    {0, 0, 0x000, "MCDS_CLC", 0x00000003},
    {0, 2, 0x008, "MCDS_ID", 0x0000ED06},
    {0, 11, 0x20C, "MCDS_FIFOTOP", 0xEFEFEFEF},
    {0, 12, 0x210, "MCDS_FIFOCTL", 0x00002000},
    {0, 125, 0xA00, "MCDS_MCXCCL0", 0},
    {0, 126, 0xA04, "MCDS_MCXLMT0", 0},
    {0, 128, 0xA10, "MCDS_MCXCCL1", 0},
    {0, 221, 0xC00, "MCDS_MCXPERFCFG", 0},
    {0, 262, 0x249C, "MCDS_TCXWDSGN0", 0},
    {0, 263, 0x24A0, "MCDS_TCXWDBND1", 0},
    {0, 286, 0x2508, "MCDS_TCXACMSK0", 0x00007FFF},
    {0, 346, 0x3004, "MCDS_TCXIPRNG0", 0xFFFFFFFE},
    {0, 356, 0x3054, "MCDS_TCXIPRNG5", 0xFFFFFFFE},
    {0, 357, 0x4000, "MCDS_TCYDCSTS", 0},
    {0, 492, 0x6000, "MCDS_SPBDCSTS", 0},
    {0, 519, 0x6508, "MCDS_SPBACMSK0", 0x00000FFF},
    {0, 560, 0x7000, "MCDS_SRIDCSTS", 0},
    {0, 575, 0x7300, "MCDS_SRI2BALLUTD", 0},
    {0, 588, 0x7348, "MCDS_SRI2BALMAP3", 0},
    {0, 637, 0x7600, "MCDS_SRI2EABND0", 0},
    {0, 727, 0x78E8, "MCDS_SRIACT26", 0},
    {0, 728, 0x8000, "MCDS_TCZDCSTS", 0},
    {0, 862, 0x9054, "MCDS_TCZIPRNG5", 0xFFFFFFFE},
    // miniMCDS.
    {1, 9, 0x20C, "MINIMCDS_FIFOTOP", 0x00001FFF},
    {1, 10, 0x210, "MINIMCDS_FIFOCTL", 0x00002002},
    {1, 98, 0xA78, "MINIMCDS_MCXCNT7", 0},
    {1, 99, 0x2000, "MINIMCDS_TCXDCSTS", 0},
    {1, 100, 0x2008, "MINIMCDS_TCXCIP", 0},
    {1, 117, 0x2518, "MINIMCDS_TCXACBND1", 0},
    {1, 119, 0x2520, "MINIMCDS_TCXACMSK1", 0x00007FFF},
    {1, 123, 0x3014, "MINIMCDS_TCXIPRNG1", 0xFFFFFFFE},
    // Third generation and RC1.
    {2, 0, 0x0, "MCDS4P_CLC", 3},
    {2, 2, 0x8, "MCDS4P_ID", 0x0105C001},
    {2, 355, 0x3004, "MCDS4P_TCXIPRNG0", 0},
    {2, 365, 0x3054, "MCDS4P_TCXIPRNG5", 0},
    {2, 366, 0x4000, "MCDS4P_TCYDCSTS", 0x20},
    {2, 497, 0x5054, "MCDS4P_TCYIPRNG5", 0},
    {2, 498, 0x6000, "MCDS4P_TCWDCSTS", 0x20},
    {2, 630, 0x8000, "MCDS4P_TCZDCSTS", 0x20},
    {2, 828, 0xA8B8, "MCDS4P_SPBACT14", 0},
    {2, 829, 0x40000, "MCDS2P_CLC", 3},
    {2, 831, 0x40008, "MCDS2P_ID", 0x0104C001},
    {2, 1194, 0x43054, "MCDS2P_TCXIPRNG5", 0},
    {2, 1195, 0x46000, "MCDS2P_TCWDCSTS", 0x20},
    {2, 1393, 0x4A8B8, "MCDS2P_SPBACT14", 0},
    {2, 1394, 0x100000, "TRIF_TFIFREAD", 0},
    {2, 1396, 0x101008, "TRIF_ID", 0x0103C001},
    {2, 1413, 0x10106C, "TRIF_Q24TO31L", 0x03333333},
    {2, 1424, 0x1010F8, "TRIF_RSTSTAT", 0},
};

// lib is a pointer to a function that returns the library, so each row is checked in both
// libraries.
TEST(RegisterMaps, NamedRegistersAndResetValues) {
    for (auto* lib : {&orvo_test::pelra, &orvo_test::quenta}) {
        for (const Named& n : kNamed) {
            SCOPED_TRACE(n.name);
            const MapView v = view(lib(), kMaps[n.map]);
            EXPECT_EQ(v.get_addr(static_cast<uint16_t>(n.sel)), n.off);
            EXPECT_EQ(v.get_sel(n.off), n.sel);
            EXPECT_STREQ(v.name[n.sel], n.name);
            EXPECT_EQ(v.reset[n.sel], n.reset);
        }
    }
}

// The list holds unaligned offsets (0x002), offsets just past the last register (0x9058, 0x1010FC)
// and holes between blocks (0x44000, 0x10000).
TEST(RegisterMaps, OffsetsThatNameNoRegister) {
    struct Gap {
        int map;
        uint32_t off;
    };
    const Gap gaps[] = {{0, 0x00C},   {0, 0x002},    {0, 0x2498},   {0, 0x9058},   {1, 0x2510},
                        {1, 0x2004},  {1, 0x3018},   {2, 0x2004},   {2, 0x44000},  {2, 0x48000},
                        {2, 0x10000}, {2, 0x101004}, {2, 0x1010FC}, {2, 0x42004}};
    for (const Gap& g : gaps) {
        const MapView v = view(orvo_test::pelra(), kMaps[g.map]);
        EXPECT_EQ(v.get_sel(g.off), 0xFFFF) << kMaps[g.map].map << " 0x" << std::hex << g.off;
    }
}

// The enumerators agree with the tables (checked at compile time for a few, at run time for the
// ones a back-end addresses by selector arithmetic).
static_assert(RS_MCDS_TCZIPRNG5 == 862 && RS_MCDS_REG_NUM == 863 && RS_MCDS_ERROR == 0xFFFF);
static_assert(ROA_MCDS_TCZIPRNG5 == 0x9054 && ROA_MCDS_MCXPERFCFG == 0xC00);
// These spacings are selector differences between repeated blocks; with TCYDCSTS at 357 and
// TCZDCSTS at 728 from kNamed, TCXDCSTS is 222.
static_assert(RS_MCDS_TCYDCSTS - RS_MCDS_TCXDCSTS == 135 && RS_MCDS_TCZDCSTS - RS_MCDS_TCXDCSTS == 506);
static_assert(RS_MCDS_SRI2EABND0 - RS_MCDS_SRI1EABND0 == 48 && RS_MCDS_SRI2ACMSK3 - RS_MCDS_SRI1ACMSK3 == 48);
static_assert(RS_MCDS_SRI2BALLUTD - RS_MCDS_SRI1BALLUTD == 14);
static_assert(RS_MINIMCDS_TCXIPRNG1 == 123 && RS_MINIMCDS_REG_NUM == 124 && ROA_MINIMCDS_TCXIPRNG1 == 0x3014);
static_assert(RS_TM_M0_SPBACT14 == 828 && RS_TM_M1_CLC == 829 && RS_TM_T_TFIFREAD == 1394 &&
              RS_TM_T_RSTSTAT == 1424 && RS_TM_REG_NUM == 1425 && RS_TM_ERROR == 0xFFFF);
// The M0-to-M1 spacings 829, 697 and 565 are the same shifts that ThirdGenerationInstanceTwins
// walks.
static_assert(RS_TM_M1_MCXCNT31 - RS_TM_M0_MCXCNT31 == 829 && RS_TM_M1_TCXIPRNG5 - RS_TM_M0_TCXIPRNG5 == 829);
static_assert(RS_TM_M1_TCWDCSTS - RS_TM_M0_TCWDCSTS == 697 && RS_TM_M1_SPBEABND0 - RS_TM_M0_SPBEABND0 == 565);
static_assert(ROA_TM_M1_SPBACT14 == 0x4A8B8 && ROA_TM_T_RSTSTAT == 0x1010F8);

// Every high comparator word is the next selector after its low word and 4 bytes above it.
TEST(RegisterMaps, HighComparatorWordsFollowTheirLowWords) {
    // For each name containing a high-word marker, the 'H' at p + 2 is removed to get the low-word
    // name; for example, MCDS_TCXWDHBND0 becomes MCDS_TCXWDBND0. That name must sit at the
    // previous selector, 4 bytes lower.
    auto check = [](const MapView& v) {
        for (unsigned s = 0; s < v.num; ++s) {
            const std::string n = v.name[s];
            for (const char* hi : {"WDHBND", "WDHRNG", "WDHMSK"}) {
                const size_t p = n.find(hi);
                if (p == std::string::npos) continue;
                std::string lo = n;
                lo.erase(p + 2, 1);  // WDHBND -> WDBND
                // A high word at selector 0 would have no low word before it.
                ASSERT_GT(s, 0u);
                EXPECT_EQ(std::string(v.name[s - 1]), lo);
                EXPECT_EQ(v.get_addr(static_cast<uint16_t>(s)), v.get_addr(static_cast<uint16_t>(s - 1)) + 4);
            }
        }
    };
    // Only maps 0 and 2 of pelra are checked.
    check(view(orvo_test::pelra(), kMaps[0]));
    check(view(orvo_test::pelra(), kMaps[2]));
}

// M1 twins: same register name, M0 offset + 0x40000, same reset value except ID.
TEST(RegisterMaps, ThirdGenerationInstanceTwins) {
    // substr(7) drops the 7-character "MCDS4P_" or "MCDS2P_" so that only the rest of the name is
    // compared.
    const MapView v = view(orvo_test::quenta(), kMaps[2]);
    auto twin = [&](unsigned m0, unsigned m1) {
        EXPECT_EQ(std::string(v.name[m1]).substr(7), std::string(v.name[m0]).substr(7)) << m1;
        EXPECT_EQ(v.get_addr(static_cast<uint16_t>(m1)), v.get_addr(static_cast<uint16_t>(m0)) + 0x40000u);
        // The ID registers are left out because their reset values differ (0x0105C001 against
        // 0x0104C001 in kNamed).
        if (m0 != RS_TM_M0_ID) {
            EXPECT_EQ(v.reset[m1], v.reset[m0]) << v.name[m1];
        }
    };
    // The three ranges map M0 selectors 0..365 to 829..1194, 498..629 to 1195..1326, and 762..828
    // to 1327..1393. The M0 selectors 366..497 and 630..761 have no twin.
    for (unsigned s = 0; s <= 365; ++s) twin(s, s + 829);
    for (unsigned s = 498; s <= 629; ++s) twin(s, s + 697);
    for (unsigned s = 762; s <= 828; ++s) twin(s, s + 565);
}

// Each filter tells whether a selector exists in the smaller variant. The sweep covers all 65536
// selector values, and anything outside the listed ranges, selectors past 862 included, is
// expected to report true.
TEST(RegisterMaps, SmallerVariantFilters) {
    auto a1g = ORVO_SYM(orvo_test::pelra(), mcds_reg_existing_a1g);
    auto light = ORVO_SYM(orvo_test::quenta(), mcds_reg_existing_mcdslight);
    // The ranges are inclusive at both ends.
    auto in = [](unsigned s, std::initializer_list<std::pair<unsigned, unsigned>> r) {
        for (auto [a, b] : r)
            if (s >= a && s <= b) return true;
        return false;
    };
    for (unsigned s = 0; s <= 0xFFFF; ++s) {
        const auto sel = static_cast<uint16_t>(s);
        EXPECT_EQ(a1g(sel), !in(s, {{15, 16}, {221, 221}, {284, 296}, {336, 336}, {419, 431}, {471, 471},
                                    {728, 862}}))
            << s;
        EXPECT_EQ(light(sel), !in(s, {{221, 221}, {223, 223}, {337, 344}, {358, 358}, {472, 479}, {492, 862}}))
            << s;
    }
    // Spot checks at the first excluded boundary of each filter.
    EXPECT_TRUE(a1g(14));
    EXPECT_FALSE(a1g(15));
    EXPECT_TRUE(light(491));
    EXPECT_FALSE(light(492));
}

}  // namespace

// Defined in a C translation unit that includes the map headers.
extern "C" unsigned regmap_c_last_selectors(void);

// 862, 123 and 1424 are the last selectors of the three maps, so the expected sum is 2409.
TEST(RegisterMaps, HeadersCompileAsC) { EXPECT_EQ(regmap_c_last_selectors(), 862u + 123u + 1424u); }
