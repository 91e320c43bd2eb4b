// Observation points: texts, predicates, CPU mappings and the matrices.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lib_param.h"
#include "mcds_control.h"

namespace {

// Every TEST_P below fetches the functions it calls from L() through ORVO_SYM, so the same
// expectations hold for whichever library the fixture parameter selects.
class Opoints : public BothLibs {};
ORVO_BOTH_LIBS(Opoints);

// One named observation point: its enum value and the exact display text both conversions must
// agree on.
struct Named {
    uint8_t value;
    const char* text;
};

// Every value listed here counts as named. TextsBothWays treats any value missing from this table
// as unnamed and requires its text not to convert back, so a point newly named in the library must
// be added here too.
const Named kNamed[] = {
    {0, "Disabled"},        {16, "MCDS"},          {20, "OTGB"},          {22, "OTGBM"},        {144, "DMA"},
    {145, "DMA0.M0"},       {146, "DMA0.M1"},      {147, "DMA1.M0"},      {148, "DMA1.M1"},     {154, "RDMA"},
    {160, "SPU0"},          {161, "SPU1"},         {164, "RIF"},          {168, "PPU"},         {169, "PPU.IIM"},
    {176, "SPB"},           {177, "CPB"},          {178, "COMPB"},        {191, "OLDA"},        {192, "CPU0"},
    {193, "CPU1"},          {194, "CPU2"},         {195, "CPU3"},         {196, "CPU4"},        {197, "CPU5"},
    {207, "CPUcs"},         {208, "SRI.CPU0"},     {209, "SRI.CPU1"},     {210, "SRI.CPU2"},    {211, "SRI.CPU3"},
    {212, "SRI.CPU4"},      {213, "SRI.CPU5"},     {223, "SRI.CPUcs"},    {224, "CPU0.IIM"},    {225, "CPU1.IIM"},
    {226, "CPU2.IIM"},      {227, "CPU3.IIM"},     {228, "CPU4.IIM"},     {229, "CPU5.IIM"},    {239, "CPUcs.IIM"},
    {240, "SRI.PMU.PF0"},   {241, "SRI.PMU.PF01"}, {244, "SRI.PMU.PF1"},  {245, "SRI.PMU.PF23"}, {246, "SRI.PMU.DF"},
    {247, "SRI.XBAR"},      {248, "SRI.LMU"},      {249, "SRI"},          {250, "LMU0"},        {255, "Complex"},
};

// Casts a plain int to the enum so loops can sweep all 256 values, including those with no
// enumerator.
mctrl_opoint_et op(int v) { return static_cast<mctrl_opoint_et>(v); }

}  // namespace

TEST_P(Opoints, TextsBothWays) {
    auto str = ORVO_SYM(L(), mctrl_opoint_get_string);
    auto trace = ORVO_SYM(L(), mctrl_opoint_get_string_for_trace);
    auto en = ORVO_SYM(L(), mctrl_opoint_get_enum);
    std::set<int> named;
    for (const Named& n : kNamed) {
        named.insert(n.value);
        EXPECT_STREQ(str(op(n.value)), n.text);
        EXPECT_EQ(en(n.text), n.value) << n.text;
        if (n.value != 0) {
            EXPECT_STREQ(trace(op(n.value)), n.text);
        }
    }
    EXPECT_STREQ(trace(MCTRL_OPOINT_DISABLED), "??");
    EXPECT_EQ(en("RIF"), 164);
    EXPECT_EQ(en("SRI.PMU.PF23"), 245);
    EXPECT_EQ(en("Complex"), 255);
    // Text lookup is case sensitive, and empty or null text falls back to COMPLEX (255), not to
    // Disabled (0). So "cpu0" does not find CPU0.
    EXPECT_EQ(en("cpu0"), MCTRL_OPOINT_COMPLEX);
    EXPECT_EQ(en(""), MCTRL_OPOINT_COMPLEX);
    EXPECT_EQ(en(nullptr), MCTRL_OPOINT_COMPLEX);
    // Unnamed values get a text that names no point.
    for (int v = 0; v < 256; ++v) {
        // An unnamed value may have any non-null text, but feeding that text back must give
        // COMPLEX, so it can never equal a real name. For example, 17 lies between MCDS (16) and
        // OTGB (20).
        if (named.count(v) != 0) continue;
        ASSERT_NE(str(op(v)), nullptr);
        ASSERT_NE(trace(op(v)), nullptr);
        EXPECT_EQ(en(str(op(v))), MCTRL_OPOINT_COMPLEX) << v;
    }
}

TEST_P(Opoints, PredicatesOverAllValues) {
    auto is_cpu = ORVO_SYM(L(), mctrl_opoint_is_cpu);
    auto is_pipe = ORVO_SYM(L(), mctrl_opoint_is_cpu_pipeline);
    auto sub = ORVO_SYM(L(), mctrl_opoint_has_subchannel);
    auto pob_cpu = ORVO_SYM(L(), mctrl_get_pobopoint_cpu);
    const std::set<int> bus_with_sub = {176, 177, 178, 191, 250, 240, 241, 244, 245, 246, 247, 248};
    for (int v = 0; v < 256; ++v) {
        SCOPED_TRACE(v);
        // The predicates are plain ranges that include the unnamed values inside them. CPU points
        // are 192..239, and pipeline points are 192..207, ending at CPUcs (207).
        EXPECT_EQ(is_cpu(op(v)), v >= 192 && v <= 239);
        EXPECT_EQ(is_pipe(op(v)), v >= 192 && v <= 207);
        // Subchannels exist for the whole CPU and SRI.CPU range 192..223 and for the listed bus
        // points. The plain SRI point 249 and the unnamed 242 have none.
        EXPECT_EQ(sub(op(v)), (v >= 192 && v <= 223) || bus_with_sub.count(v) != 0);
        int expected = v;
        const int low = v & 0x0F;
        // SRI (208..223) and IIM (224..239) views of a CPU map to the pipeline point of the same
        // core by keeping the low nibble. For example, 211 has low 3 and gives 195 (CPU3), and 239
        // has low 15 and gives 207 (CPUcs). Low nibbles 6..14, and every value outside 208..239,
        // map to themselves.
        if (v >= 208 && v <= 239 && (low <= 5 || low == 15)) expected = 192 + low;
        EXPECT_EQ(pob_cpu(op(v)), expected);
    }
    EXPECT_EQ(pob_cpu(MCTRL_OPOINT_IIMCPUCS), MCTRL_OPOINT_CPUCS);
    EXPECT_EQ(pob_cpu(MCTRL_OPOINT_SRICPU3), MCTRL_OPOINT_CPU3);
    EXPECT_EQ(pob_cpu(MCTRL_OPOINT_SPB), MCTRL_OPOINT_SPB);
    EXPECT_FALSE(sub(op(249)));
    EXPECT_TRUE(sub(op(248)));
    EXPECT_FALSE(sub(op(242)));
}

TEST_P(Opoints, CpuInstanceAndIndex) {
    auto same = ORVO_SYM(L(), mctrl_opoint_cpu_same_instance);
    auto idx = ORVO_SYM(L(), mctrl_get_cpu_index);
    EXPECT_TRUE(same(MCTRL_OPOINT_CPUCS, MCTRL_OPOINT_SRICPUCS));
    EXPECT_TRUE(same(MCTRL_OPOINT_CPU2, MCTRL_OPOINT_IIMCPU2));
    EXPECT_TRUE(same(MCTRL_OPOINT_SRICPU1, MCTRL_OPOINT_IIMCPU1));
    EXPECT_FALSE(same(MCTRL_OPOINT_CPU5, MCTRL_OPOINT_CPUCS));
    // Non-CPU points are never the same instance, not even with themselves, and Disabled is no
    // exception.
    EXPECT_FALSE(same(MCTRL_OPOINT_SPB, MCTRL_OPOINT_SPB));
    EXPECT_FALSE(same(MCTRL_OPOINT_DISABLED, MCTRL_OPOINT_DISABLED));
    EXPECT_FALSE(same(MCTRL_OPOINT_CPU0, MCTRL_OPOINT_LMU0));
    // CPU0..CPU5 (192..197) give indices 0..5 on both device generations.
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(idx(MKDT_A2G, op(192 + c)), c);
        EXPECT_EQ(idx(MKDT_A3G, op(192 + c)), c);
    }
    // CPUcs has index 6 only for MKDT_A3G. For MKDT_A2G, or for a non-CPU point, the answer only
    // has to lie above every valid index.
    EXPECT_EQ(idx(MKDT_A3G, MCTRL_OPOINT_CPUCS), 6);
    // Outside its arguments it answers a value that is no CPU index.
    EXPECT_GT(idx(MKDT_A2G, MCTRL_OPOINT_CPUCS), 6);
    EXPECT_GT(idx(MKDT_A3G, MCTRL_OPOINT_SPB), 6);
}

namespace {

// The matrices as the trace-multiplexer tables list them: one line per
// TMUX value 8..15, POB0..POB5, "-" for an empty cell.
struct MatrixCase {
    // The device code passed to mctrl_get_opoint_matrix. The trailing comments in kMatrices name
    // each device.
    uint32_t device_type;
    // Eight strings, one per TMUX value 8..15, each holding six cells separated by spaces, one per
    // POB column.
    const char* rows[8];
};

// Nine device codes, each of which must give its own matrix. Matrices checks the count of distinct
// pointers against this table's length.
const MatrixCase kMatrices[] = {
    {0x0021A083,  // TC44x
     {"CPU0 CPU1 CPU2 - - -", "- OTGB - OTGB - -", "- - - - - -", "- OLDA - OLDA - -", "DMA0.M0 DMA0.M0 - - - -",
      "- - - - - -", "CPB SPB SPB CPB - -", "- - - CPUcs - -"}},
    {0x0021C083,  // TC46x
     {"CPU0 CPU1 CPU2 CPU3 - -", "PPU OTGB PPU OTGB - -", "- - - - - -", "- OLDA - OLDA - -",
      "DMA0.M0 DMA0.M0 DMA0.M1 DMA0.M1 - -", "- - - - - -", "COMPB SPB SPB COMPB - -", "- - - CPUcs - -"}},
    {0x0021D083,  // TC48x
     {"CPU0 CPU1 CPU2 CPU3 - -", "- OTGB - OTGB - -", "- - - - - -", "- OLDA - OLDA - -",
      "DMA0.M0 DMA0.M0 DMA0.M1 DMA0.M1 - -", "- - - - - -", "COMPB SPB SPB COMPB - -", "- - - CPUcs - -"}},
    {0x0021B083,  // TC45x
     {"- - - - CPU0 CPU1", "- - - - OTGB OTGB", "- - - - PPU PPU", "- - - - OLDA OLDA", "- - - - DMA0.M0 DMA0.M0",
      "- - - - RDMA RDMA", "- - - - SPB SPB", "- - - - RIF CPUcs"}},
    {0x00231083,  // TC4Ex
     {"- - - - CPU0 CPU1", "- - - - OTGB OTGB", "- - - - PPU PPU", "- - - - OLDA OLDA", "- - - - DMA0.M0 DMA0.M0",
      "- - - - - -", "- - - - SPB CPB", "- - - - CPU2 CPUcs"}},
    {0x0021E083,  // TC49aa
     {"CPU0 CPU1 CPU2 CPU3 CPU4 CPU5", "PPU OTGB PPU OTGB - -", "- - - - - -", "- OLDA - OLDA - -",
      "DMA0.M0 DMA0.M0 DMA0.M1 DMA0.M1 DMA1.M0 DMA1.M0", "- - - - - -", "- - - - - -", "OTGBM OTGBM - - - CPUcs"}},
    {0x0022B083,  // TC49x
     {"CPU0 CPU1 CPU2 CPU3 CPU4 -", "PPU - PPU - OTGB OTGB", "- - - - - OTGBM", "- OLDA - OLDA DMA1.M1 DMA1.M1",
      "DMA0.M0 DMA0.M0 DMA0.M1 DMA0.M1 DMA1.M0 DMA1.M0", "- - - - - -", "CPB SPB SPB CPB - -", "- - - - - CPUcs"}},
    {0x00225083,  // TC4Dx
     {"CPU0 CPU1 CPU2 CPU3 CPU4 CPU5", "PPU - PPU - OTGB OTGB", "- - - - - -", "- OLDA - OLDA DMA1.M1 DMA1.M1",
      "DMA0.M0 DMA0.M0 DMA0.M1 DMA0.M1 DMA1.M0 DMA1.M0", "- - - - - -", "COMPB SPB SPB COMPB - -",
      "- - - - - CPUcs"}},
    {0x00230083,  // TC4Zx
     {"CPU0 CPU1 CPU2 CPU3 CPU4 CPU5", "- - - - OTGB OTGB", "- - - - - OTGBM", "- OLDA - OLDA DMA1.M1 DMA1.M1",
      "DMA0.M0 DMA0.M0 DMA0.M1 DMA0.M1 DMA1.M0 DMA1.M0", "- - - - - -", "COMPB SPB SPB COMPB - -",
      "- - - - - CPUcs"}},
};

}  // namespace

TEST_P(Opoints, Matrices) {
    auto get = ORVO_SYM(L(), mctrl_get_opoint_matrix);
    auto en = ORVO_SYM(L(), mctrl_opoint_get_enum);
    std::set<const mctrl_opoint_matrix_st*> distinct;
    for (const MatrixCase& mc : kMatrices) {
        SCOPED_TRACE(mc.device_type);
        // Matrices are kept by address in distinct, so the library must hand out pointers to fixed
        // tables rather than fresh copies.
        const mctrl_opoint_matrix_st* m = get(mc.device_type);
        ASSERT_NE(m, nullptr);
        distinct.insert(m);
        // Bit 28 of the code must be ignored. For example, 0x0021A083 and 0x1021A083 give the same
        // pointer.
        EXPECT_EQ(get(mc.device_type | 0x10000000u), m) << "the step does not matter";
        for (int r = 0; r < 8; ++r) {
            std::istringstream row(mc.rows[r]);
            std::string cell;
            for (int c = 0; c < 6; ++c) {
                ASSERT_TRUE(row >> cell);
                // "-" stands for 0 (Disabled), and any other cell goes through the text lookup. A
                // cell that comes back COMPLEX is a misspelling in the table, not an expected
                // value, so the next line stops the test.
                const int expected = cell == "-" ? 0 : en(cell.c_str());
                ASSERT_NE(expected, MCTRL_OPOINT_COMPLEX) << cell;
                EXPECT_EQ(m->o[r][c], expected) << "TMUX " << (r + 8) << " POB" << c;
                // Only pipeline points among the CPU points.
                if (m->o[r][c] >= 192 && m->o[r][c] <= 239) {
                    EXPECT_LE(m->o[r][c], 207);
                }
            }
        }
    }
    // Nine distinct pointers means no two listed devices share a table.
    EXPECT_EQ(distinct.size(), 9u);
    // RC1B3 shares the TC4Dx matrix; others have none.
    EXPECT_EQ(get(0x10333083), get(0x00225083));
    // These codes, zero among them, must give null rather than some fallback matrix.
    for (uint32_t code : {0x0A30ED83u, 0x00219083u, 0x0022F083u, 0x00218083u, 0x00205083u, 0x0C10DD83u, 0u}) {
        EXPECT_EQ(get(code), nullptr) << std::hex << code;
    }
}
