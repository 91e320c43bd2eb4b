// The generated device data: register-name tables of every family and the address-range tables,
// their invariants, a few known registers and ranges, and agreement with the MCDS register maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "mcds_control.h"
#include "mcds_device_addr_range_des.h"
#include "mcds_kvx_devices_tools.h"
#include "mcds_regs_a1g2g_mcds.h"
#include "mcds_regs_a1g2g_mm.h"
#include "mcds_regs_a3g.h"
#include "reg_name.h"

namespace {

// Ties a trace label and the device type passed to init to the table that
// CRegName::table_of_device must return and the count constant its num must match.
struct Family {
    const char* label;
    uint32_t device_type;
    const rn_table_st* table;
    uint32_t num;
};

// Every table test loops over these rows, so a new family table needs a row here to be checked.
const Family kFamilies[] = {
    {"Tc22x", MKDT_DEVICE_TYPE_TC22X, &CRegName::mAddrNameTc22x, CRegName::mNumAddrNameTc22x},
    {"Tc23x", MKDT_DEVICE_TYPE_TC23X, &CRegName::mAddrNameTc23x, CRegName::mNumAddrNameTc23x},
    {"Tc26xb", MKDT_DEVICE_TYPE_TC26X, &CRegName::mAddrNameTc26xb, CRegName::mNumAddrNameTc26xb},
    {"Tc27xd", MKDT_DEVICE_TYPE_TC27X, &CRegName::mAddrNameTc27xd, CRegName::mNumAddrNameTc27xd},
    {"Tc29xb", MKDT_DEVICE_TYPE_TC29X, &CRegName::mAddrNameTc29xb, CRegName::mNumAddrNameTc29xb},
    {"Tc33x", MKDT_DEVICE_TYPE_TC33X, &CRegName::mAddrNameTc33x, CRegName::mNumAddrNameTc33x},
    {"Tc33xext", MKDT_DEVICE_TYPE_TC33XE, &CRegName::mAddrNameTc33xext, CRegName::mNumAddrNameTc33xext},
    {"Tc35x", MKDT_DEVICE_TYPE_TC35X, &CRegName::mAddrNameTc35x, CRegName::mNumAddrNameTc35x},
    {"Tc36x", MKDT_DEVICE_TYPE_TC36X, &CRegName::mAddrNameTc36x, CRegName::mNumAddrNameTc36x},
    {"Tc37x", MKDT_DEVICE_TYPE_TC37X, &CRegName::mAddrNameTc37x, CRegName::mNumAddrNameTc37x},
    {"Tc37xext", MKDT_DEVICE_TYPE_TC37XE, &CRegName::mAddrNameTc37xext, CRegName::mNumAddrNameTc37xext},
    {"Tc38x", MKDT_DEVICE_TYPE_TC38X, &CRegName::mAddrNameTc38x, CRegName::mNumAddrNameTc38x},
    {"Tc39x", MKDT_DEVICE_TYPE_TC39X, &CRegName::mAddrNameTc39x, CRegName::mNumAddrNameTc39x},
    {"Tc3ex", MKDT_DEVICE_TYPE_TC3EX, &CRegName::mAddrNameTc3ex, CRegName::mNumAddrNameTc3ex},
    {"Tc49aa", MKDT_DEVICE_TYPE_TC49AA, &CRegName::mAddrNameTc49aa, CRegName::mNumAddrNameTc49aa},
    {"Tc49x", MKDT_DEVICE_TYPE_TC49X, &CRegName::mAddrNameTc49x, CRegName::mNumAddrNameTc49x},
    {"Tc4dx", MKDT_DEVICE_TYPE_TC4DX, &CRegName::mAddrNameTc4dx, CRegName::mNumAddrNameTc4dx},
};

// names is one character buffer, and name_off[i] is the offset of entry i's NUL-terminated name
// inside it, so equal names can share one offset.
const char* name_at(const rn_table_st& t, uint32_t i) { return t.names + t.name_off[i]; }

// True when the table holds the entry (addr, name).
bool holds(const rn_table_st& t, uint32_t addr, const char* name) {
    // Several names can share an address, so lower_bound finds the first entry at addr and the
    // loop scans that run of equal addresses for the name. This needs t.addr sorted, which the
    // invariant test checks.
    const uint32_t* it = std::lower_bound(t.addr, t.addr + t.num, addr);
    for (; it != t.addr + t.num && *it == addr; ++it)
        if (std::strcmp(name_at(t, static_cast<uint32_t>(it - t.addr)), name) == 0) return true;
    return false;
}

// Only tells whether any entry sits at addr; it relies on the same sort order as holds.
bool has_addr(const rn_table_st& t, uint32_t addr) { return std::binary_search(t.addr, t.addr + t.num, addr); }

// Sorted by address, names of 1 to 63 characters, name offsets in name order, and both lookups
// answer every entry after init of the family's device type.
TEST(DeviceData, RegisterNameTablesInvariantsAndLookups) {
    // One CRegName is reused for every family, so each init must fully replace the previous
    // family's data.
    CRegName rn;
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.label);
        const rn_table_st& t = *f.table;
        // An ASSERT inside the loop ends the whole test, not just this family.
        ASSERT_GT(t.num, 10000u);
        EXPECT_EQ(t.num, f.num);
        EXPECT_TRUE(t.names_in_order);
        EXPECT_EQ(CRegName::table_of_device(f.device_type), f.table);
        unsigned bad = 0;
        std::string first_bad;
        // Every problem is counted but only the first is described, so a broken table gives one
        // failure message instead of thousands.
        auto fail = [&](uint32_t i, const char* what) {
            if (bad++ == 0) first_bad = std::string(what) + " at entry " + std::to_string(i);
        };
        for (uint32_t i = 0; i < t.num; ++i) {
            const size_t len = std::strlen(name_at(t, i));
            if (len == 0 || len > 63) fail(i, "name length");
            if (i > 0 && t.addr[i - 1] > t.addr[i]) fail(i, "address order");
            auto underscores = [&](uint32_t k) { return std::count(name_at(t, k), name_at(t, k) + std::strlen(name_at(t, k)), '_'); };
            // Within a run of equal addresses the name with fewer underscores comes first, e.g.
            // GTM_OTSS before GTM_OCDS_OTSS at 0xF019FD28.
            if (i > 0 && t.addr[i - 1] == t.addr[i] && underscores(i - 1) > underscores(i)) fail(i, "flat name first");
            if (i > 0) {
                // Offsets ascend with the names: equal names share an offset.
                const int c = std::strcmp(name_at(t, i - 1), name_at(t, i));
                // o is the sign of the offset comparison and must equal the sign of strcmp. Equal
                // names must share an offset, and sorting offsets sorts the names.
                const int o = t.name_off[i - 1] < t.name_off[i] ? -1 : (t.name_off[i - 1] > t.name_off[i] ? 1 : 0);
                if ((c < 0 ? -1 : (c > 0 ? 1 : 0)) != o) fail(i, "name offset order");
            }
        }
        EXPECT_EQ(bad, 0u) << first_bad;

        // Loading by device type must bring in exactly the table checked above.
        rn.init(f.device_type);
        ASSERT_EQ(rn.num_entries(), t.num);
        bad = 0;
        for (uint32_t i = 0; i < t.num; ++i) {
            const uint32_t a = t.addr[i];
            const char* n = name_at(t, i);
            // A name found at several addresses passes if its answer is any of them, because holds
            // checks the pair and not a single address.
            const uint32_t by_name = rn.get_addr_from_regname(n);
            if (!holds(t, by_name, n)) fail(i, "address by name");
            // (i & 3) adds 0 to 3 to the address, so byte addresses inside a word are asked too. A
            // word that holds an entry must answer one of that word's names, and an address with
            // no entry at its aligned word must answer nullptr.
            const char* by_addr = rn.get_regname_from_addr(a | (i & 3));
            if (has_addr(t, a & ~3u)) {
                if (by_addr == nullptr || !holds(t, a & ~3u, by_addr)) fail(i, "name by address");
            } else if (by_addr != nullptr) {
                fail(i, "name at an address without register");
            }
        }
        EXPECT_EQ(bad, 0u) << first_bad;
    }
}

// Each name must resolve to its word address, and all four byte addresses of that word must answer
// the same name. The list includes types without a table of their own, such as TC21X, DAPEA2G and
// TC49AAA.
TEST(DeviceData, KnownRegisters) {
    struct Case {
        uint32_t type;
        const char* name;
        uint32_t addr;
    };
    const Case cases[] = {
        {MKDT_DEVICE_TYPE_TC39X, "STM0_CLC", 0xF0001000},
        {MKDT_DEVICE_TYPE_TC39X, "CPU0_A15", 0xF881FFBC},
        {MKDT_DEVICE_TYPE_TC39X, "DMA_OTSS", 0xF0011200},
        {MKDT_DEVICE_TYPE_TC39X, "INT_OSSIC", 0xF0037084},
        {MKDT_DEVICE_TYPE_TC39X, "EMEMMPU0_RGNACCENRB7", 0xFB00014C},
        {MKDT_DEVICE_TYPE_TC39X, "CBS_OEC", 0xF0000478},
        {MKDT_DEVICE_TYPE_TC39X_B, "MCDS_CLC", 0xFA010000},
        {MKDT_DEVICE_TYPE_DAPEA2G, "STM0_CLC", 0xF0001000},
        {MKDT_DEVICE_TYPE_TC37X, "MINIMCDS_TCXIPRNG1", 0xFB71B014},
        {MKDT_DEVICE_TYPE_TC27X, "STM0_CLC", 0xF0000000},
        {MKDT_DEVICE_TYPE_TC27X_D, "VADC_OCS", 0xF0020028},
        {MKDT_DEVICE_TYPE_TC21X, "STM0_CLC", 0xF0000000},  // the TC22x table
        {MKDT_DEVICE_TYPE_TC4DX, "CBS_OEC", 0xFA180068},
        {MKDT_DEVICE_TYPE_TC49AAA, "CPU0_A15", 0xF881FFBC},
    };
    CRegName rn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rn.init(c.type);
        EXPECT_EQ(rn.get_addr_from_regname(c.name), c.addr);
        for (uint32_t d = 0; d < 4; ++d) EXPECT_STREQ(rn.get_regname_from_addr(c.addr + d), c.name);
    }
    // Names that the tables do not hold.
    rn.init(MKDT_DEVICE_TYPE_TC39X);
    // 0 means "not found". A name from another family's table and a lowercase spelling both miss.
    EXPECT_EQ(rn.get_addr_from_regname("VADC_OCS"), 0u);
    EXPECT_EQ(rn.get_addr_from_regname("stm0_clc"), 0u);
    EXPECT_EQ(rn.get_regname_from_addr(0x00000000), nullptr);
}

// Where names share an address, the address answers the flat register name: the trigger-bus
// configuration recognises its registers by the name an address gives.
TEST(DeviceData, AddressesAnswerTheFlatRegisterName) {
    // The names for the first two AURIX generations; gen3 serves the third, as reported by
    // mkdt_check_aurix_generation.
    const char* const gen12[] = {
        "INT_OMISP", "INT_OMISN", "INT_OSSIC",  "INT_OIXTS",  "INT_OIXMS",  "INT_OIXS0",  "INT_OIXS1",
        "INT_OIT",   "DMA_OTSS",  "SMU_OCS",    "PMS_OTSS",   "PMS_OTSC0",  "PMS_OTSC1",  "CCU60_OCS",
        "CCU61_OCS", "ERAY1_OTSS", "CAN_OCS",   "ERAY0_OTSS", "CANR_OCS",   "HSSL_OCS",   "HSCT_OCS",
        "GTM_OTBU0T", "GTM_OTBU1T", "GTM_OTBU2T", "GTM_OTSS", "GTM_OTSC0",  "GTM_OTSC1",  "VADC_OCS"};
    const char* const gen3[] = {
        "CBS_OMISP",       "CBS_OMISN",       "INT_OCS",          "INT_OIXMS",        "INT_OIXS0",
        "INT_OIXS1",       "INT_OIT",         "DMA0_OTSS",        "DMA1_OTSS",        "SMU_OCS",
        "ADC_OCSTM",       "PMS_OTSS",        "PMS_OTSC0",        "PMS_OTSC1",        "ERAY0_OTSS",
        "ERAY1_OTSS",      "CAN0_OCS",        "CAN1_OCS",         "CAN2_OCS",         "CAN3_OCS",
        "CAN4_OCS",        "HSSL0_OCS",       "HSSL1_OCS",        "HSCT0_OCS",        "HSCT1_OCS",
        "GTM_OCDS_OTBU0T", "GTM_OCDS_OTBU1T", "GTM_OCDS_OTBU2T",  "GTM_OCDS_OTBU3T",  "GTM_OCDS_OTSS",
        "GTM_OCDS_OTSC0",  "GTM_OCDS_OTSC1",  "EGTM_OCDS_OTBU0T", "EGTM_OCDS_OTBU1T", "EGTM_OCDS_OTBU2T",
        "EGTM_OCDS_OTBU3T", "EGTM_OCDS_OTSS", "EGTM_OCDS_OTSC0",  "SBCU_OCS",         "CBCU_OCS",
        "CSS0_DBGCFG",     "PCIE0_DSP_OTSS",  "PPUC_OSTBC"};
    CRegName rn;
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.label);
        rn.init(f.device_type);
        const bool third = mkdt_check_aurix_generation(f.device_type) == MKDT_A3G;
        unsigned found = 0;
        auto check = [&](const char* n) {
            const uint32_t a = rn.get_addr_from_regname(n);
            // Names absent from a family are skipped, and the minimum of 15 found per family keeps
            // the check from passing on an empty match.
            if (a == 0) return;  // not in this family's table
            ++found;
            // Even where a longer name shares the address, the address must give back exactly this
            // listed name.
            EXPECT_STREQ(rn.get_regname_from_addr(a), n);
        };
        if (third) {
            for (const char* n : gen3) check(n);
        } else {
            for (const char* n : gen12) check(n);
        }
        EXPECT_GE(found, 15u);
    }
    rn.init(MKDT_DEVICE_TYPE_TC39X);
    // The longer name still resolves to the same address, although the address answers the flat
    // one.
    EXPECT_STREQ(rn.get_regname_from_addr(0xF019FD28), "GTM_OTSS");  // also GTM_OCDS_OTSS
    EXPECT_EQ(rn.get_addr_from_regname("GTM_OCDS_OTSS"), 0xF019FD28u);
    EXPECT_STREQ(rn.get_regname_from_addr(0xFB00014C), "EMEMMPU0_RGNACCENRB7");
    rn.init(MKDT_DEVICE_TYPE_TC27X);
    EXPECT_STREQ(rn.get_regname_from_addr(0xF001C870), "ERAY0_OTSS");  // also ERAY_OTSS
    EXPECT_EQ(rn.get_addr_from_regname("ERAY_OTSS"), 0xF001C870u);
}

// Device type 0 leaves the loaded table in place, a type without a table clears both lookups, and
// loading the same type twice gives the same count.
TEST(DeviceData, InitRulesWithRealTables) {
    CRegName rn;
    rn.init(MKDT_DEVICE_TYPE_TC39X);
    const uint32_t n39 = rn.num_entries();
    rn.init(0);  // keeps the TC39x names
    EXPECT_EQ(rn.num_entries(), n39);
    EXPECT_EQ(rn.get_addr_from_regname("DMA_OTSS"), 0xF0011200u);
    rn.init(MKDT_DEVICE_TYPE_TC4EX);  // no table
    EXPECT_EQ(rn.get_regname_from_addr(0xF0011200), nullptr);
    EXPECT_EQ(rn.get_addr_from_regname("DMA_OTSS"), 0u);
    rn.init(MKDT_DEVICE_TYPE_TC39X);
    rn.init(MKDT_DEVICE_TYPE_TC39X);  // loads again
    EXPECT_EQ(rn.num_entries(), n39);
    // A register at an address that is not a multiple of 4 with no register at the word below:
    // found by name only.
    EXPECT_EQ(rn.get_addr_from_regname("MTU_MC0_ALMSRCS"), 0xF00610EEu);
    // Neither the odd address nor its aligned word answers a name, so name-to-address is the only
    // way to this register.
    EXPECT_EQ(rn.get_regname_from_addr(0xF00610EE), nullptr);
    EXPECT_EQ(rn.get_regname_from_addr(0xF00610EC), nullptr);
}

// The largest table: the name-ordered copy is built well within the time a host allows.
// Another device is loaded between the runs so that each run builds the table anew; the
// fastest run is judged, so that other work on a shared machine does not decide the result.
TEST(DeviceData, InitTimeOfTheLargestTable) {
    // best_ms starts high so the first run always sets it.
    CRegName rn;
    double best_ms = 1e9;
    for (int i = 0; i < 5; ++i) {
        rn.init(MKDT_DEVICE_TYPE_TC39X);
        const auto t0 = std::chrono::steady_clock::now();
        rn.init(MKDT_DEVICE_TYPE_TC49X);
        const auto t1 = std::chrono::steady_clock::now();
        best_ms = std::min(best_ms, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    EXPECT_EQ(rn.num_entries(), CRegName::mNumAddrNameTc49x);
    // RecordProperty adds the figure to the test's XML report, and printf shows it on the console.
    RecordProperty("init_ms", std::to_string(best_ms));
    std::printf("CRegName::init of %u entries: %.2f ms (fastest of 5)\n", rn.num_entries(), best_ms);
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    // The limit applies only to optimised builds without AddressSanitizer; other builds are too
    // slow for it.
    EXPECT_LT(best_ms, 50.0);
#endif
}

// The chip tables and the MCDS register maps name the trace-unit registers alike.
TEST(DeviceData, TraceUnitRegistersAgreeWithTheRegisterMaps) {
    // The register maps give offsets from each trace unit's base: 0xFB718000 for miniMCDS on
    // TC37x, 0xFA010000 for the full MCDS on TC39x, 0xFA000000 on TC4Dx. Every miniMCDS name must
    // be present, since a missing one returns 0 and fails.
    CRegName rn;
    rn.init(MKDT_DEVICE_TYPE_TC37X);  // miniMCDS at 0xFB718000
    for (uint16_t s = 0; s < RS_MINIMCDS_REG_NUM; ++s)
        EXPECT_EQ(rn.get_addr_from_regname(mm_reg_mod_name[s]), 0xFB718000u + mm_reg_mod_get_addr(s)) << s;
    rn.init(MKDT_DEVICE_TYPE_TC39X);  // full MCDS at 0xFA010000
    unsigned found = 0;
    for (uint16_t s = 0; s < RS_MCDS_REG_NUM; ++s) {
        const uint32_t a = rn.get_addr_from_regname(mcds_reg_mod_name[s]);
        if (a == 0) continue;  // the chip table lacks a few
        ++found;
        EXPECT_EQ(a, 0xFA010000u + mcds_reg_mod_get_addr(s)) << mcds_reg_mod_name[s];
    }
    // At least 851 of the 863 MCDS names must be found, and below at least 1201 of the 1425
    // trace-module names.
    EXPECT_GT(found, 850u);
    rn.init(MKDT_DEVICE_TYPE_TC4DX);  // trace module at 0xFA000000
    found = 0;
    for (uint16_t s = 0; s < RS_TM_REG_NUM; ++s) {
        const uint32_t a = rn.get_addr_from_regname(mcdsxp_reg_mod_name[s]);
        if (a == 0) continue;
        ++found;
        EXPECT_EQ(a, 0xFA000000u + mcdsxp_reg_mod_get_addr(s)) << mcdsxp_reg_mod_name[s];
    }
    EXPECT_GT(found, 1200u);
}

// ---------------------------------------------------------------------------------------------
// Address ranges

struct RangeTable {
    // has_data says whether the table should carry ranges. A table without data must have num 0
    // and a null ranges pointer.
    const char* label;
    const mdar_table_st* table;
    bool has_data;
};

const RangeTable kRangeTables[] = {
    {"tc39x_astep", &mdar_tc39x_astep, false}, {"tc27x", &mdar_tc27x, true},   {"tc26x", &mdar_tc26x, true},
    {"tc29x", &mdar_tc29x, true},              {"tc23x", &mdar_tc23x, true},   {"tc3xx", &mdar_tc3xx, true},
    {"tc44x", &mdar_tc44x, false},             {"tc45x", &mdar_tc45x, false},  {"tc46x", &mdar_tc46x, false},
    {"tc48x", &mdar_tc48x, false},             {"tc49aa", &mdar_tc49aa, false}, {"tc4dx", &mdar_tc4dx, true},
    {"tc49x", &mdar_tc49x, false},             {"tc4zx", &mdar_tc4zx, false},
};

// Ranges must rise strictly without overlap; adjacent ranges pass, since only the previous end
// must be below the next start. Names begin with '.' and stay under 64 characters. Device type 0
// only loads the raw table, and asking both ends of each range for its own index checks inclusive
// bounds. Empty tables skip the loop.
TEST(DeviceData, AddressRangeTablesInvariants) {
    for (const RangeTable& rt : kRangeTables) {
        SCOPED_TRACE(rt.label);
        const mdar_table_st& t = *rt.table;
        EXPECT_EQ(t.num != 0, rt.has_data);
        EXPECT_EQ(t.ranges != nullptr, rt.has_data);
        CMcdsDeviceAddrRangeDes d;
        d.init_with_table(0, t.ranges, t.num);
        for (uint32_t i = 0; i < t.num; ++i) {
            const mcds_device_addr_range_st& r = t.ranges[i];
            EXPECT_LE(r.addr_start, r.addr_end) << i;
            if (i > 0) {
                EXPECT_LT(t.ranges[i - 1].addr_end, r.addr_start) << i;
            }
            EXPECT_EQ(r.name[0], '.') << i;
            EXPECT_LT(std::strlen(r.name), 64u) << i;
            EXPECT_EQ(d.get_addr_range_index(r.addr_start), static_cast<int32_t>(i));
            EXPECT_EQ(d.get_addr_range_index(r.addr_end), static_cast<int32_t>(i));
        }
    }
}

// TC27X_D selects mdar_tc27x, and its lookups give the same bounds, names and points as the small
// table in the address-range tests.
TEST(DeviceData, AddressRangesOfTheTc27x) {
    using Des = CMcdsDeviceAddrRangeDes;
    Des d;
    d.init(MKDT_DEVICE_TYPE_TC27X_D);
    EXPECT_EQ(d.num_ranges(), mdar_tc27x.num);
    const char* name = nullptr;
    uint32_t base = 0, size = 0;
    int32_t ari = 0;
    ASSERT_TRUE(d.get_addr_range(0x70000010, &name, &base, &size, &ari));
    EXPECT_STREQ(name, ".CPU0.DSPR");
    EXPECT_EQ(base, 0x70000000u);
    EXPECT_EQ(size, 0x1BFFFu);
    bool spb = true;
    mctrl_opoint_et sri = MCTRL_OPOINT_DISABLED;
    EXPECT_TRUE(d.get_opoint(0x70000010, &spb, &sri));
    EXPECT_FALSE(spb);
    EXPECT_EQ(sri, MCTRL_OPOINT_CPU0);
    // sri is not reset between these calls; each expectation follows a call that returned true and
    // so wrote it.
    EXPECT_TRUE(d.get_opoint(0x50000000, &spb, &sri));
    EXPECT_EQ(sri, MCTRL_OPOINT_CPU2);
    EXPECT_TRUE(d.get_opoint(0xA0000100, &spb, &sri));
    EXPECT_EQ(sri, MCTRL_OPOINT_PMU_PF0);
    EXPECT_TRUE(d.get_opoint(0xF90E8000, &spb, &sri));  // .MCDS
    EXPECT_EQ(sri, MCTRL_OPOINT_SRI_LMU);
    EXPECT_TRUE(d.get_opoint(0xF0000000, &spb, &sri));  // .STM0, on the SPB
    EXPECT_TRUE(spb);
    EXPECT_EQ(sri, MCTRL_OPOINT_DISABLED);

    EXPECT_EQ(d.get_addr_range_index(0x7001C000), Des::ARI_IN_GAP);
    EXPECT_EQ(d.get_addr_range_index(0x40000000), Des::ARI_BELOW_FIRST);
    EXPECT_EQ(d.get_addr_range_index(0xFFFFFFFF), Des::ARI_ABOVE_LAST);
    EXPECT_TRUE(d.get_addr_range(0xFF11FFFF, &name, &base, &size, &ari));
    EXPECT_STREQ(name, ".DFHSM");

    uint32_t s = 0, e = 0;
    // Segments 0x8 and 0xA pick the two .PF0 ranges, 0xF fails and clears s, and 0xFF returns the
    // first one, in segment 8.
    EXPECT_TRUE(d.get_addr_range_by_name(".PF0", &s, &e, 0x8));
    EXPECT_EQ(s, 0x80000000u);
    EXPECT_EQ(e, 0x801FFFFFu);
    EXPECT_TRUE(d.get_addr_range_by_name(".PF0", &s, &e, 0xA));
    EXPECT_EQ(s, 0xA0000000u);
    EXPECT_EQ(e, 0xA01FFFFFu);
    EXPECT_FALSE(d.get_addr_range_by_name(".PF0", &s, &e, 0xF));
    EXPECT_EQ(s, 0u);
    EXPECT_TRUE(d.get_addr_range_by_name(".PF0", &s, &e, 0xFF));
    EXPECT_EQ(s, 0x80000000u);
}

TEST(DeviceData, AddressRangesOfOtherFamilies) {
    CMcdsDeviceAddrRangeDes d;
    d.init(MKDT_DEVICE_TYPE_TC39X_B);
    EXPECT_EQ(d.num_ranges(), mdar_tc3xx.num);
    const char* name = nullptr;
    uint32_t base = 0, size = 0;
    // DSPR sizes differ by family: here 0x17FFF, against 0x1BFFF for CPU0 on the TC27x.
    ASSERT_TRUE(d.get_addr_range(0x10000000, &name, &base, &size, nullptr));
    EXPECT_STREQ(name, ".CPU5.DSPR");
    EXPECT_EQ(size, 0x17FFFu);
    ASSERT_TRUE(d.get_addr_range(0xFFC1FFFF, &name, &base, &size, nullptr));
    EXPECT_STREQ(name, ".DF1_SPB");
    ASSERT_TRUE(d.get_addr_range(0xFB718000, &name, &base, &size, nullptr));
    EXPECT_STREQ(name, ".MINIMCDS");
    bool spb = false;
    mctrl_opoint_et sri = MCTRL_OPOINT_DISABLED;
    // Both ends of the OLDA window carry the OLDA point, while the DSPR range at 0x10000000 has
    // none.
    EXPECT_TRUE(d.get_opoint(0x8FE00000, &spb, &sri));
    EXPECT_EQ(sri, MCTRL_OPOINT_OLDA);
    EXPECT_TRUE(d.get_opoint(0xAFE7FFFF, &spb, &sri));
    EXPECT_EQ(sri, MCTRL_OPOINT_OLDA);
    EXPECT_FALSE(d.get_opoint(0x10000000, &spb, &sri));  // only the OLDA ranges carry a point

    // The TC39x A-step selects a table of its own, which has no data.
    d.init(MKDT_DEVICE_TYPE_TC39X_A);
    EXPECT_EQ(d.get_addr_range_index(0x10000000), CMcdsDeviceAddrRangeDes::ARI_NO_TABLE);
    d.init(MKDT_DEVICE_TYPE_TC4EX);
    EXPECT_EQ(d.get_addr_range_index(0x70000000), CMcdsDeviceAddrRangeDes::ARI_NO_TABLE);
    // Without a table, an SPB address is still reported as SPB.
    EXPECT_TRUE(d.get_opoint(0xF0000000, &spb, &sri));
    EXPECT_TRUE(spb);
    // A3G selects the TC4Dx table, so its ranges are present and the DSPR at 0x10000000 resolves
    // with that base.
    d.init(MCDS_DEVICE_TYPE_A3G);
    EXPECT_EQ(d.num_ranges(), mdar_tc4dx.num);
    ASSERT_TRUE(d.get_addr_range(0x10000000, &name, &base, &size, nullptr));
    EXPECT_EQ(base, 0x10000000u);
}

}  // namespace
