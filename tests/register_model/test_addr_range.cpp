// CMcdsDeviceAddrRangeDes: lookups on a small map written after the TC27x memory map, and the
// selection of a table by device family.
#include <gtest/gtest.h>

#include <string>

#include "mcds_control.h"
#include "mcds_device_addr_range_des.h"
#include "mcds_kvx_devices_tools.h"

namespace {

using Des = CMcdsDeviceAddrRangeDes;

// Eight ranges in ascending address order, and the array index is what get_addr_range_index
// returns. There are gaps between them, e.g. 0x7001C000..0x700FFFFF between index 1 and 2. ".PF0"
// appears twice, in segments 0x8 and 0xA, so name lookups need the segment argument. Two rows
// carry MCTRL_OPOINT_DISABLED: .STM0 lies in the SPB window and .DFHSM does not.
const mcds_device_addr_range_st kMiniTc27x[] = {
    {0x50000000, 0x5001DFFF, MCTRL_OPOINT_CPU2, ".CPU2.DSPR"},
    {0x70000000, 0x7001BFFF, MCTRL_OPOINT_CPU0, ".CPU0.DSPR"},
    {0x70100000, 0x70107FFF, MCTRL_OPOINT_CPU0, ".CPU0.PSPR"},
    {0x80000000, 0x801FFFFF, MCTRL_OPOINT_PMU_PF0, ".PF0"},
    {0xA0000000, 0xA01FFFFF, MCTRL_OPOINT_PMU_PF0, ".PF0"},
    {0xF0000000, 0xF00000FF, MCTRL_OPOINT_DISABLED, ".STM0"},
    {0xF90E8000, 0xF90EFFFF, MCTRL_OPOINT_SRI_LMU, ".MCDS"},
    {0xFF100000, 0xFF11FFFF, MCTRL_OPOINT_DISABLED, ".DFHSM"},
};

// The range count comes from sizeof, so rows can be added to kMiniTc27x without touching this
// call.
Des mini() {
    Des d;
    d.init_with_table(MKDT_DEVICE_TYPE_TC27X, kMiniTc27x, sizeof kMiniTc27x / sizeof kMiniTc27x[0]);
    return d;
}

// Both ends of a range are inclusive, e.g. 0x5001DFFF still gives 0. Below 0x50000000, including
// 0, the result is ARI_BELOW_FIRST; above 0xFF11FFFF, up to 0xFFFFFFFF, it is ARI_ABOVE_LAST;
// between ranges it is ARI_IN_GAP.
TEST(AddrRange, IndexOfAddresses) {
    Des d = mini();
    struct Case {
        uint32_t addr;
        int32_t index;
    };
    const Case cases[] = {
        {0x50000000, 0}, {0x5001DFFF, 0}, {0x70000010, 1},  {0x7001BFFF, 1},  {0x7001C000, Des::ARI_IN_GAP},
        {0x700FFFFF, Des::ARI_IN_GAP},    {0x70100000, 2},  {0x80001234, 3},  {0xA01FFFFF, 4},
        {0xF90E8000, 6},                  {0xFF11FFFF, 7},  {0xFF120000, Des::ARI_ABOVE_LAST},
        {0xFFFFFFFF, Des::ARI_ABOVE_LAST}, {0x40000000, Des::ARI_BELOW_FIRST}, {0, Des::ARI_BELOW_FIRST},
        {0x4FFFFFFF, Des::ARI_BELOW_FIRST},
    };
    for (const Case& c : cases) EXPECT_EQ(d.get_addr_range_index(c.addr), c.index) << std::hex << c.addr;
    // The same again with the last hit cached in between.
    for (const Case& c : cases) {
        // A hit in range 1 comes before every case, so a lookup that starts from the remembered
        // hit must still reach lower ranges, higher ranges and every out-of-table code.
        d.get_addr_range_index(0x70000000);
        EXPECT_EQ(d.get_addr_range_index(c.addr), c.index) << std::hex << c.addr;
    }
}

TEST(AddrRange, RangeOfAnAddress) {
    Des d = mini();
    const char* name = nullptr;
    uint32_t base = 1, size = 1;
    int32_t ari = 99;
    // The outputs hold placeholder values first, so each expected value proves the call wrote it.
    ASSERT_TRUE(d.get_addr_range(0x70000010, &name, &base, &size, &ari));
    EXPECT_STREQ(name, ".CPU0.DSPR");
    EXPECT_EQ(base, 0x70000000u);
    // size is end minus start, 0x7001BFFF - 0x70000000 = 0x1BFFF, one less than the byte count
    // 0x1C000.
    EXPECT_EQ(size, 0x1BFFFu);
    EXPECT_EQ(ari, 1);
    // The index pointer may be null when the caller needs only the name and bounds.
    EXPECT_TRUE(d.get_addr_range(0xF90E8004, &name, &base, &size, nullptr));
    EXPECT_STREQ(name, ".MCDS");
    // On a miss the call returns false and overwrites the values from the previous hit: name
    // becomes nullptr, base and size become 0, and ari gets the miss code.
    EXPECT_FALSE(d.get_addr_range(0x7001C000, &name, &base, &size, &ari));
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(base, 0u);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(ari, Des::ARI_IN_GAP);
}

// A range with a point yields true, spb false and the range's point. An address in
// 0xF0000000..0xF7FFFFFF yields true, spb true and DISABLED. That holds even past .STM0's end at
// 0xF00000FF, where no range exists.
TEST(AddrRange, ObservationPoints) {
    Des d = mini();
    bool spb = true;
    mctrl_opoint_et sri = MCTRL_OPOINT_COMPLEX;
    EXPECT_TRUE(d.get_opoint(0x70000010, &spb, &sri));
    EXPECT_FALSE(spb);
    EXPECT_EQ(sri, MCTRL_OPOINT_CPU0);
    EXPECT_TRUE(d.get_opoint(0xA0000000, &spb, &sri));
    EXPECT_EQ(sri, MCTRL_OPOINT_PMU_PF0);
    // SPB addresses, with or without a range there.
    for (uint32_t a : {0xF0000000u, 0xF0000010u, 0xF7FFFFFFu}) {
        // Reset to a value the call never reports here, so the DISABLED check shows the call wrote
        // sri.
        sri = MCTRL_OPOINT_COMPLEX;
        EXPECT_TRUE(d.get_opoint(a, &spb, &sri));
        EXPECT_TRUE(spb);
        EXPECT_EQ(sri, MCTRL_OPOINT_DISABLED);
    }
    // A range without a point, a gap, and just above the SPB.
    for (uint32_t a : {0xFF100000u, 0x7001C000u, 0xF8000000u}) {
        sri = MCTRL_OPOINT_COMPLEX;
        EXPECT_FALSE(d.get_opoint(a, &spb, &sri)) << std::hex << a;
        EXPECT_FALSE(spb);
        EXPECT_EQ(sri, MCTRL_OPOINT_DISABLED);
    }
}

// The segment argument is the top nibble of the wanted range's start. 0x8 and 0xA pick the two
// .PF0 copies, and a segment with no copy fails. 0xFF and 0x10 accept any segment and give the
// first copy in table order. Names match exactly and case-sensitively, so ".PF", ".pf0" and ""
// fail.
TEST(AddrRange, RangeByName) {
    Des d = mini();
    struct Case {
        const char* name;
        uint8_t segment;
        bool found;
        uint32_t start, end;
    };
    const Case cases[] = {
        {".PF0", 0x8, true, 0x80000000, 0x801FFFFF},  {".PF0", 0xA, true, 0xA0000000, 0xA01FFFFF},
        {".PF0", 0xF, false, 0, 0},                   {".PF0", 0x9, false, 0, 0},
        {".PF0", 0x0, false, 0, 0},                   {".PF0", 0xFF, true, 0x80000000, 0x801FFFFF},
        {".PF0", 0x10, true, 0x80000000, 0x801FFFFF}, {".DFHSM", 0xFF, true, 0xFF100000, 0xFF11FFFF},
        {".PF", 0xFF, false, 0, 0},                   {".pf0", 0xFF, false, 0, 0},
        {"", 0xFF, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Preset to 1 so the expected 0 on failure proves the call cleared both outputs.
        uint32_t s = 1, e = 1;
        EXPECT_EQ(d.get_addr_range_by_name(c.name, &s, &e, c.segment), c.found) << c.name << " " << int(c.segment);
        EXPECT_EQ(s, c.start);
        EXPECT_EQ(e, c.end);
    }
    uint32_t s = 1, e = 1;
    // A null name and a 300-character name both fail without reaching a match.
    EXPECT_FALSE(d.get_addr_range_by_name(nullptr, &s, &e, 0xFF));
    EXPECT_FALSE(d.get_addr_range_by_name(std::string(300, '.').c_str(), &s, &e, 0xFF));
}

// The static helper works without a table. In these cases an address in segment 0x8/0x9 pairs with
// 0xA/0xB and back, differing by 0x20000000 (0x80001234 and 0xA0001234). Other segments return
// false and give the address itself.
TEST(AddrRange, AliasedSegments) {
    struct Case {
        uint32_t addr, other;
        bool aliased;
    };
    const Case cases[] = {{0x80001234, 0xA0001234, true}, {0x9FFFFFFF, 0xBFFFFFFF, true},
                          {0xA0000000, 0x80000000, true}, {0xB0000010, 0x90000010, true},
                          {0xC0000000, 0xC0000000, false}, {0x7FFFFFFF, 0x7FFFFFFF, false},
                          {0xF0000000, 0xF0000000, false}};
    for (const Case& c : cases) {
        uint32_t o = 0;
        EXPECT_EQ(Des::is_aliased_segment_addr(c.addr, &o), c.aliased);
        EXPECT_EQ(o, c.other);
    }
}

// Both a default object and a type without a table give ARI_NO_TABLE for every address. get_opoint
// still recognises the SPB window from the address alone.
TEST(AddrRange, NoTable) {
    Des fresh;  // a new object has no table
    EXPECT_EQ(fresh.get_addr_range_index(0x70000000), Des::ARI_NO_TABLE);
    Des d;
    d.init(MKDT_DEVICE_TYPE_TC4EX);
    EXPECT_EQ(d.num_ranges(), 0u);
    for (uint32_t a : {0u, 0x70000000u, 0xFFFFFFFFu}) EXPECT_EQ(d.get_addr_range_index(a), Des::ARI_NO_TABLE);
    const char* name = "x";
    uint32_t base = 1, size = 1;
    int32_t ari = 0;
    EXPECT_FALSE(d.get_addr_range(0x70000000, &name, &base, &size, &ari));
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(ari, Des::ARI_NO_TABLE);
    bool spb = false;
    mctrl_opoint_et sri = MCTRL_OPOINT_COMPLEX;
    EXPECT_TRUE(d.get_opoint(0xF0000000, &spb, &sri));
    EXPECT_TRUE(spb);
    EXPECT_FALSE(d.get_opoint(0x70000000, &spb, &sri));
    uint32_t s = 1, e = 1;
    EXPECT_FALSE(d.get_addr_range_by_name(".PF0", &s, &e, 0xFF));
    // Scratchpad conversion follows the generation of the device type.
    EXPECT_EQ(d.get_global_addr_from_segment_c_d_addr(2, 0xD0000010), 0x50000010u);
    d.init(MKDT_DEVICE_TYPE_TC39X);
    EXPECT_EQ(d.get_global_addr_from_segment_c_d_addr(5, 0xD0001000), 0x10001000u);
    d.init(MKDT_DEVICE_TYPE_RC1B3);
    EXPECT_EQ(d.get_global_addr_from_segment_c_d_addr(0, 0xD0001000), 0u);
}

// Pointers are compared, so types that share a table must return the same object, e.g. TC39X_B,
// TC39X and A2G all give mdar_tc3xx. A nullptr row means init leaves the object without ranges, as
// in NoTable.
TEST(AddrRange, TableSelectionByFamily) {
    struct Case {
        uint32_t type;
        const mdar_table_st* table;
    };
    const Case cases[] = {
        {MKDT_DEVICE_TYPE_TC39X_A, &mdar_tc39x_astep},
        {MKDT_DEVICE_TYPE_TC39X_B, &mdar_tc3xx},
        {MKDT_DEVICE_TYPE_TC39X, &mdar_tc3xx},
        {MKDT_DEVICE_TYPE_TC27X_D, &mdar_tc27x},
        {MKDT_DEVICE_TYPE_TC2D5ED, &mdar_tc27x},
        {MKDT_DEVICE_TYPE_TC26X, &mdar_tc26x},
        {MKDT_DEVICE_TYPE_TC29X_B, &mdar_tc29x},
        {MKDT_DEVICE_TYPE_TC23X, &mdar_tc23x},
        {MCDS_DEVICE_TYPE_A1G_ED, &mdar_tc23x},
        {MCDS_DEVICE_TYPE_A1G_MM, &mdar_tc23x},
        {MKDT_DEVICE_TYPE_TC38X, &mdar_tc3xx},
        {MKDT_DEVICE_TYPE_TC37X, &mdar_tc3xx},
        {MKDT_DEVICE_TYPE_TC37XE, &mdar_tc3xx},
        {MKDT_DEVICE_TYPE_TC35X, &mdar_tc3xx},
        {MKDT_DEVICE_TYPE_TC33XE, &mdar_tc3xx},
        {MKDT_DEVICE_TYPE_TC3EX, &mdar_tc3xx},
        {MCDS_DEVICE_TYPE_A2G_ED, &mdar_tc3xx},
        {MCDS_DEVICE_TYPE_A2G_MM, &mdar_tc3xx},
        {MKDT_DEVICE_TYPE_TC44X, &mdar_tc44x},
        {MKDT_DEVICE_TYPE_TC45X, &mdar_tc45x},
        {MKDT_DEVICE_TYPE_TC46X, &mdar_tc46x},
        {MKDT_DEVICE_TYPE_TC48X, &mdar_tc48x},
        {MKDT_DEVICE_TYPE_TC49AA, &mdar_tc49aa},
        {MKDT_DEVICE_TYPE_TC4DX, &mdar_tc4dx},
        {MCDS_DEVICE_TYPE_A3G, &mdar_tc4dx},
        {MKDT_DEVICE_TYPE_TC49X, &mdar_tc49x},
        {MKDT_DEVICE_TYPE_TC4ZX, &mdar_tc4zx},
        {MKDT_DEVICE_TYPE_TC22X, nullptr},
        {MKDT_DEVICE_TYPE_TC21X, nullptr},
        {MKDT_DEVICE_TYPE_TC36X, nullptr},
        {MKDT_DEVICE_TYPE_TC33X, nullptr},
        {MKDT_DEVICE_TYPE_TC42X, nullptr},
        {MKDT_DEVICE_TYPE_TC4PX, nullptr},
        {MKDT_DEVICE_TYPE_TC4EX, nullptr},
        {MKDT_DEVICE_TYPE_RC1B3, nullptr},
        {MKDT_DEVICE_TYPE_DAPEA2G, nullptr},
        {MCDS_DEVICE_TYPE_RC1, nullptr},
        {MCDS_DEVICE_TYPE_UNKNOWN, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Des::table_of_device(c.type), c.table) << std::hex << c.type;
}

}  // namespace
