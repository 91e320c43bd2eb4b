// Device descriptors, descriptor lookups, device names and identification,
// through the exported functions of both libraries.
#include <cstring>
#include <set>

#include "lib_param.h"
#include "mcds_control.h"

namespace {

// The fixture adds nothing. ORVO_BOTH_LIBS runs each Devices test once per library.
class Devices : public BothLibs {};
ORVO_BOTH_LIBS(Devices);

// Lookup selects which of the three exported descriptor lookups a row goes through.
enum Lookup { FULL, MINI, A1G_PD };

// One expected descriptor. code is the argument passed to the lookup, and device_type is what the
// descriptor must hold. The two differ in the MINI row for 0x10205083, which must report
// 0x00205083.
struct DesRow {
    Lookup lookup;
    uint32_t code;  // code asked for
    const char* name;
    uint32_t device_type;
    // These fields are compared with num_cpus, num_pobs and trace_buf_kb.
    uint16_t cpus, pobs, kb;
    // gen, ver and tdf are compared with aurix_gen, mcds_version and trace_data_format, each cast
    // to the field's plain integer width.
    uint32_t gen;
    uint16_t ver;
    uint32_t tdf;
    // Expected addr_cbs, addr_mcds, addr_olda and addr_olda_end.
    uint32_t cbs, mcds, olda, olda_end;
};

// O1 to E1 spans 32 KiB and serves the TC2xx-group rows. O2 to E2 spans 512 KiB and serves the
// TC3xx, TC4xx and RC1B3 rows.
constexpr uint32_t O1 = 0x8FE70000, E1 = 0x8FE77FFF, O2 = 0x8FE00000, E2 = 0x8FE7FFFF;
// The TC2xx and TC3xx rows use C12 as their CBS base, and the TC4xx and RC1B3 rows use C3.
constexpr uint32_t C12 = 0xF0000400, C3 = 0xFA180000;

// One row per descriptor (38), each reached through the lookup that answers it.
const DesRow kDescriptors[] = {
    {FULL, 0x0BADBAD0, "Unknown", 0x0BADBAD0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {FULL, 0x0A00ED83, "TC2xx", 0x0A00ED83, 3, 2, 16, 1, 0x310, 0, C12, 0xF90E8000, O1, E1},
    {FULL, 0x0A00DD83, "TC2xx", 0x0A00DD83, 3, 1, 8, 1, 0x320, 0, C12, 0xF9100000, O1, E1},
    {MINI, 0x001E9083, "TC29x", 0x001E9083, 3, 1, 8, 1, 0x320, 0, C12, 0xF9100000, O1, E1},
    {FULL, 0x001E9083, "TC29xED", 0x001E9083, 3, 2, 16, 1, 0x310, 0, C12, 0xF90E8000, O1, E1},
    {A1G_PD, 0x001DA083, "TC27x", 0x001DA083, 3, 0, 0, 1, 0, 238, C12, 0, O1, E1},
    {FULL, 0x001DA083, "TC27xED", 0x001DA083, 3, 2, 0, 1, 0x310, 0, C12, 0xF90E8000, O1, E1},
    {A1G_PD, 0x001E8083, "TC26x", 0x001E8083, 2, 0, 0, 1, 0, 238, C12, 0, O1, E1},
    {FULL, 0x001E8083, "TC26xED", 0x001E8083, 2, 2, 16, 1, 0x310, 0, C12, 0xF90E8000, O1, E1},
    {A1G_PD, 0x00200083, "TC23x", 0x00200083, 1, 0, 0, 1, 0, 238, C12, 0, O1, E1},
    {FULL, 0x00200083, "TC23xED", 0x00200083, 1, 2, 16, 1, 0x310, 0, C12, 0xF90E8000, O1, E1},
    {FULL, 0x00201083, "TC22x", 0x00201083, 1, 0, 0, 1, 0, 238, C12, 0, O1, E1},
    {FULL, 0x00202083, "TC21x", 0x00202083, 1, 0, 0, 1, 0, 238, C12, 0, O1, E1},
    {FULL, 0x0A20ED83, "TC3xx", 0x0A20ED83, 6, 3, 16, 2, 0x410, 0, C12, 0xFA010000, O2, E2},
    {FULL, 0x0A20DD83, "TC3xx", 0x0A20DD83, 6, 1, 8, 2, 0x420, 0, C12, 0xFB718000, O2, E2},
    {FULL, 0x00205083, "TC39x", 0x00205083, 6, 3, 16, 2, 0x410, 0, C12, 0xFA010000, O2, E2},
    {MINI, 0x10205083, "TC39x", 0x00205083, 6, 1, 8, 2, 0x320, 0, C12, 0xFB718000, O2, E2},
    {FULL, 0x00215083, "TC3Ex", 0x00215083, 4, 1, 8, 2, 0x420, 0, C12, 0xFB718000, O2, E2},
    {FULL, 0x00206083, "TC38x", 0x00206083, 4, 1, 8, 2, 0x420, 0, C12, 0xFB718000, O2, E2},
    {FULL, 0x00207083, "TC37x", 0x00207083, 3, 1, 8, 2, 0x420, 0, C12, 0xFB718000, O2, E2},
    {FULL, 0x00208083, "TC37xEXT", 0x00208083, 3, 3, 16, 2, 0x410, 0, C12, 0xFA010000, O2, E2},
    {FULL, 0x00209083, "TC36x", 0x00209083, 3, 0, 0, 2, 0, 238, C12, 0, O2, E2},
    {FULL, 0x0020A083, "TC35x", 0x0020A083, 3, 2, 16, 2, 0x410, 0, C12, 0xFA010000, O2, E2},
    {FULL, 0x0020C083, "TC33xEXT", 0x0020C083, 2, 2, 16, 2, 0x410, 0, C12, 0xFA010000, O2, E2},
    {FULL, 0x0020B083, "TC3xx", 0x0020B083, 3, 0, 0, 2, 0, 238, C12, 0, O2, E2},
    {FULL, 0x0A30ED83, "TC4xx", 0x0A30ED83, 6, 6, 48, 3, 0x500, 16, C3, 0xFA000000, O2, E2},
    {FULL, 0x0021E083, "TC49xA", 0x0021E083, 6, 6, 48, 3, 0x500, 16, C3, 0xFA000000, O2, E2},
    {FULL, 0x0022B083, "TC49x", 0x0022B083, 5, 6, 48, 3, 0x500, 16, C3, 0xFA000000, O2, E2},
    {FULL, 0x0021D083, "TC48x", 0x0021D083, 4, 4, 32, 3, 0x500, 16, C3, 0xFA000000, O2, E2},
    {FULL, 0x0021C083, "TC46x", 0x0021C083, 4, 4, 32, 3, 0x500, 16, C3, 0xFA000000, O2, E2},
    {FULL, 0x0021B083, "TC45x", 0x0021B083, 2, 2, 16, 3, 0x500, 16, C3, 0xFA000000, O2, E2},
    {FULL, 0x0021A083, "TC44x", 0x0021A083, 3, 4, 32, 3, 0x500, 16, C3, 0xFA000000, O2, E2},
    {FULL, 0x00219083, "TC42x", 0x00219083, 2, 0, 0, 3, 0, 238, C3, 0, O2, E2},
    {FULL, 0x00225083, "TC4Dx", 0x00225083, 6, 6, 48, 3, 0x500, 16, C3, 0xFA000000, O2, E2},
    {FULL, 0x00231083, "TC4Ex", 0x00231083, 3, 2, 16, 3, 0x500, 16, C3, 0xFA000000, O2, E2},
    {FULL, 0x0022F083, "TC4Px", 0x0022F083, 2, 0, 0, 3, 0, 238, C3, 0, O2, E2},
    {FULL, 0x00230083, "TC4Zx", 0x00230083, 6, 6, 48, 3, 0x500, 16, C3, 0xFA000000, O2, E2},
    {FULL, 0x00333083, "RC1B3", 0x00333083, 4, 2, 16, 4, 0x600, 16, C3, 0xFA000000, O2, E2},
};

}  // namespace

TEST_P(Devices, DescriptorTable) {
    auto full = ORVO_SYM(L(), mcds_get_device_des);
    auto mini = ORVO_SYM(L(), mcds_get_device_des_minimcds);
    auto pd = ORVO_SYM(L(), mcds_get_device_des_a1g_pd);
    std::set<const mcds_device_des_t*> seen;
    for (const DesRow& r : kDescriptors) {
        SCOPED_TRACE(r.name);
        SCOPED_TRACE(r.code);
        // Chooses the full, miniMCDS or A1G_PD lookup as the row says.
        const mcds_device_des_t* d = r.lookup == FULL ? full(r.code) : r.lookup == MINI ? mini(r.code) : pd(r.code);
        ASSERT_NE(d, nullptr);
        // Pointers are collected so that the check at the end can require 38 distinct objects. For
        // example, the two "TC2xx" rows must be separate descriptors.
        seen.insert(d);
        EXPECT_STREQ(d->name, r.name);
        EXPECT_EQ(d->device_type, r.device_type);
        EXPECT_EQ(d->num_cpus, r.cpus);
        EXPECT_EQ(d->num_pobs, r.pobs);
        EXPECT_EQ(d->trace_buf_kb, r.kb);
        EXPECT_EQ(static_cast<uint32_t>(d->aurix_gen), r.gen);
        EXPECT_EQ(static_cast<uint16_t>(d->mcds_version), r.ver);
        EXPECT_EQ(static_cast<uint32_t>(d->trace_data_format), r.tdf);
        EXPECT_EQ(d->addr_cbs, r.cbs);
        EXPECT_EQ(d->addr_mcds, r.mcds);
        EXPECT_EQ(d->addr_olda, r.olda);
        EXPECT_EQ(d->addr_olda_end, r.olda_end);
    }
    EXPECT_EQ(seen.size(), 38u) << "every descriptor is a distinct object";
}

TEST_P(Devices, LookupsByStepAndUnknownCodes) {
    auto full = ORVO_SYM(L(), mcds_get_device_des);
    auto mini = ORVO_SYM(L(), mcds_get_device_des_minimcds);
    auto pd = ORVO_SYM(L(), mcds_get_device_des_a1g_pd);
    // The descriptor for 0x0BADBAD0 is the sentinel that every failed lookup must return, compared
    // here by pointer.
    const mcds_device_des_t* unknown = full(0x0BADBAD0);
    // The TC39x A-step, compared whole, carries the first-generation full MCDS.
    EXPECT_EQ(full(0x10205083), full(0x0A00ED83));
    EXPECT_EQ(full(0x20205083), full(0x00205083));
    EXPECT_EQ(mini(0x20205083), unknown);
    EXPECT_STREQ(mini(0x10205083)->name, "TC39x");
    // Steps do not matter otherwise (the TC2D5ED code included).
    EXPECT_EQ(full(0x301DA083), full(0x001DA083));
    EXPECT_EQ(full(0x101DA083), full(0x001DA083));
    EXPECT_EQ(full(0x10333083), full(0x00333083));
    EXPECT_EQ(full(0xF021E083), full(0x0021E083));
    // DAPEA2G: the generic second-generation full-MCDS descriptor.
    EXPECT_EQ(full(0x0000DA9E), full(0x0A20ED83));
    // No descriptor: generic RC1, TC41x, anything else.
    for (uint32_t code : {0x0C10DD83u, 0x00218083u, 0x10218083u, 0u, 0xFFFFFFFFu, 0x12345678u}) {
        EXPECT_EQ(full(code), unknown) << std::hex << code;
        EXPECT_EQ(mini(code), unknown) << std::hex << code;
        EXPECT_EQ(pd(code), unknown) << std::hex << code;
    }
    // miniMCDS lookups of devices with one and without.
    EXPECT_EQ(mini(0x00207083), full(0x00207083));
    EXPECT_EQ(mini(0x0A20DD83), full(0x0A20DD83));
    EXPECT_EQ(mini(0x0A00DD83), full(0x0A00DD83));
    EXPECT_EQ(mini(0x00208083), unknown);
    EXPECT_EQ(pd(0x00205083), unknown);
}

TEST_P(Devices, VersionAndMiniMcds) {
    auto ver = ORVO_SYM(L(), mcds_get_version);
    auto is_mm = ORVO_SYM(L(), mcds_version_is_minimcds);
    // The flag picks between a device's two versions. For 0x001E9083 this is 0x310 (full, the
    // TC29xED row) against 0x320 (mini, the TC29x row). The TC37x gives 0x420 either way, and the
    // step bits of 0x1021E083 are ignored.
    EXPECT_EQ(ver(0x001E9083, false), 0x310);
    EXPECT_EQ(ver(0x001E9083, true), 0x320);
    EXPECT_EQ(ver(0x00207083, false), 0x420);
    EXPECT_EQ(ver(0x00207083, true), 0x420);
    EXPECT_EQ(ver(0x1021E083, false), 0x500);
    EXPECT_EQ(ver(0x00333083, false), 0x600);
    EXPECT_EQ(ver(0x20205083, true), MCDS_VERSION_ERROR);
    EXPECT_EQ(ver(0x0C10DD83, false), MCDS_VERSION_ERROR);
    // Sweeps all 65536 16-bit values: only 0x320 and 0x420 count as miniMCDS. ASSERT stops at the
    // first mismatch instead of reporting thousands.
    for (uint32_t v = 0; v <= 0xFFFF; ++v) {
        const bool expected = v == 0x320 || v == 0x420;
        ASSERT_EQ(is_mm(static_cast<mcds_version_et>(v)), expected) << std::hex << v;
    }
}

TEST_P(Devices, DeviceTypeStrings) {
    auto str = ORVO_SYM(L(), mcds_device_type_string);
    struct Case {
        uint32_t code;
        bool ed;
        const char* text;
    };
    // The ed flag gives the ED names of the TC29x, TC27x, TC26x and TC23x. The TC21x has the same
    // name either way. The TC49x code is named "TC49xN" here, although its descriptor name is
    // "TC49x", and step 3 of that code gives the same text.
    const Case cases[] = {
        {0x0C10DD83, false, "RC1XX"},      {0x0A30ED83, false, "TC4XX"},      {0x0A20ED83, false, "TC3XX_ED"},
        {0x0A20DD83, false, "TC3XX_MINIMCDS"}, {0x0A00ED83, false, "TC2XX_ED"}, {0x0A00DD83, false, "TC2XX_MINIMCDS"},
        {0x00333083, false, "RC1B3"},      {0x00231083, false, "TC4Ex"},      {0x00230083, false, "TC4Zx"},
        {0x0022F083, false, "TC4Px"},      {0x0022B083, false, "TC49xN"},     {0x00225083, false, "TC4Dx"},
        {0x0021E083, false, "TC49xA"},     {0x0021D083, false, "TC48x"},      {0x0021C083, false, "TC46x"},
        {0x0021B083, false, "TC45x"},      {0x0021A083, false, "TC44x"},      {0x00219083, false, "TC42x"},
        {0x00215083, false, "TC3Ex"},      {0x0020C083, false, "TC33xED"},    {0x0020B083, false, "TC33x/32x"},
        {0x0020A083, false, "TC35x"},      {0x00209083, false, "TC36x"},      {0x00208083, false, "TC37xED"},
        {0x00207083, false, "TC37x"},      {0x00206083, false, "TC38x"},      {0x00205083, false, "TC39x"},
        {0x00202083, false, "TC21x"},      {0x00201083, false, "TC22x"},      {0x00202083, true, "TC21x"},
        {0x00200083, false, "TC23x"},      {0x00200083, true, "TC23xED"},     {0x001E9083, false, "TC29x"},
        {0x001E9083, true, "TC29xED"},     {0x001DA083, false, "TC27x"},      {0x001DA083, true, "TC27xED"},
        {0x001E8083, false, "TC26x"},      {0x001E8083, true, "TC26xED"},     {0x3022B083, false, "TC49xN"},
    };
    for (const Case& c : cases) EXPECT_STREQ(str(c.code, c.ed), c.text) << std::hex << c.code;
    // Codes without a name still get a printable text (it goes into "%.32s").
    for (uint32_t code : {0x0000DA9Eu, 0x00218083u, 0x0BADBAD0u, 0u, 0xFFFFFFFFu}) {
        const char* t = str(code, false);
        ASSERT_NE(t, nullptr);
        EXPECT_GT(std::strlen(t), 0u);
    }
}

// Each family code is combined with all 16 step values. The generation result and the four yes/no
// checks must agree for every combination, and an unknown generation makes all four false.
TEST_P(Devices, GenerationChecks) {
    auto a1g = ORVO_SYM(L(), mkdt_check_if_a1g);
    auto a2g = ORVO_SYM(L(), mkdt_check_if_a2g);
    auto a3g = ORVO_SYM(L(), mkdt_check_if_a3g);
    auto rc1 = ORVO_SYM(L(), mkdt_check_if_rc1);
    auto gen = ORVO_SYM(L(), mkdt_check_aurix_generation);
    struct Case {
        uint32_t family;
        mkdt_aurix_gen_t gen;
    };
    const Case cases[] = {
        {0x001DA083, MKDT_A1G}, {0x001E8083, MKDT_A1G}, {0x001E9083, MKDT_A1G}, {0x00200083, MKDT_A1G},
        {0x00201083, MKDT_A1G}, {0x00202083, MKDT_A1G}, {0x0000DA9E, MKDT_A2G}, {0x00205083, MKDT_A2G},
        {0x00206083, MKDT_A2G}, {0x00207083, MKDT_A2G}, {0x00208083, MKDT_A2G}, {0x00209083, MKDT_A2G},
        {0x0020A083, MKDT_A2G}, {0x0020B083, MKDT_A2G}, {0x0020C083, MKDT_A2G}, {0x00215083, MKDT_A2G},
        {0x00219083, MKDT_A3G}, {0x0021A083, MKDT_A3G}, {0x0021B083, MKDT_A3G}, {0x0021C083, MKDT_A3G},
        {0x0021D083, MKDT_A3G}, {0x0021E083, MKDT_A3G}, {0x00225083, MKDT_A3G}, {0x0022B083, MKDT_A3G},
        {0x0022F083, MKDT_A3G}, {0x00230083, MKDT_A3G}, {0x00231083, MKDT_A3G}, {0x00333083, MKDT_RC1},
        // Generic codes and the TC41x belong to no generation.
        {0x0A00ED83, MKDT_AG_UNKNOWN}, {0x0A00DD83, MKDT_AG_UNKNOWN}, {0x0A20ED83, MKDT_AG_UNKNOWN},
        {0x0A20DD83, MKDT_AG_UNKNOWN}, {0x0A30ED83, MKDT_AG_UNKNOWN}, {0x0C10DD83, MKDT_AG_UNKNOWN},
        {0x0BADBAD0, MKDT_AG_UNKNOWN}, {0x00218083, MKDT_AG_UNKNOWN}, {0, MKDT_AG_UNKNOWN},
    };
    for (const Case& c : cases) {
        for (uint32_t step = 0; step < 16; ++step) {
            // Puts the step in bits 28 to 31. For example, step 3 with 0x0022B083 gives
            // 0x3022B083.
            const uint32_t code = c.family | (step << 28);
            SCOPED_TRACE(code);
            EXPECT_EQ(gen(code), c.gen);
            EXPECT_EQ(a1g(code), c.gen == MKDT_A1G);
            EXPECT_EQ(a2g(code), c.gen == MKDT_A2G);
            EXPECT_EQ(a3g(code), c.gen == MKDT_A3G);
            EXPECT_EQ(rc1(code), c.gen == MKDT_RC1);
        }
    }
}

TEST_P(Devices, SegmentAddresses) {
    auto g = ORVO_SYM(L(), mkdt_get_global_addr_from_segment_c_d);
    struct Case {
        mkdt_aurix_gen_t gen;
        uint8_t cpu;
        uint32_t addr;
        uint32_t global;
    };
    // The result is 0 when there is no global address. For A2G in segment D, CPU 1 maps 0xD0001000
    // to 0x60001000 and CPU 5 maps it to 0x10001000. Segment C adds 0x00100000, so CPU 5 maps
    // 0xC0000010 to 0x10100010. For A3G, 0xC0400000 and 0xDFFFFFFF map to nothing, and CPU indexes
    // of 3, 6 and 7 are the first refused for A1G, A2G and A3G.
    const Case cases[] = {
        {MKDT_A2G, 1, 0xD0001000, 0x60001000},
        {MKDT_A2G, 5, 0xD0001000, 0x10001000},
        {MKDT_A2G, 5, 0xC0000010, 0x10100010},
        {MKDT_A2G, 4, 0xC0000010, 0x30100010},
        {MKDT_A1G, 0, 0xC0100010, 0x70100010},  // bit 20 dropped, then set by the base
        {MKDT_A1G, 2, 0xD03FFFFC, 0x503FFFFC},
        {MKDT_A3G, 2, 0xC0400000, 0},
        {MKDT_A3G, 6, 0xC0000000, 0x10100000},  // CPUcs
        {MKDT_A3G, 6, 0xD0000000, 0x10000000},
        {MKDT_A3G, 5, 0xD0000004, 0x20000004},
        {MKDT_A3G, 0, 0xDFFFFFFF, 0},
        // CPU index at or above the generation's limit.
        {MKDT_A1G, 3, 0xD0000000, 0},
        {MKDT_A2G, 6, 0xD0000000, 0},
        {MKDT_A3G, 7, 0xD0000000, 0},
        {MKDT_A3G, 255, 0xD0000000, 0},
        // RC1 and unknown generations.
        {MKDT_RC1, 0, 0xD0000000, 0},
        {MKDT_AG_UNKNOWN, 0, 0xD0000000, 0},
        {static_cast<mkdt_aurix_gen_t>(77), 0, 0xD0000000, 0},
        // Outside segments C and D.
        {MKDT_A2G, 0, 0x70000000, 0},
        {MKDT_A2G, 0, 0xE0000000, 0},
    };
    for (const Case& c : cases) {
        // int(c.cpu) makes the uint8_t print as a number instead of a character.
        EXPECT_EQ(g(c.gen, c.cpu, c.addr), c.global)
            << "gen " << c.gen << " cpu " << int(c.cpu) << " addr " << std::hex << c.addr;
    }
}
