// Observation-block allocation, record buffer and time stamps through libpelra.so.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "pelra_api.h"

using namespace cfgtest;

namespace {

// Drives the library through its Pelra wrapper to check three areas. The first is how observation
// points are placed on observation blocks, as shown in the MCDS_MUX registers. The second is how a
// record-buffer request turns into FIFOBOT, FIFOTOP and FIFOPRE and how it is read back. The third
// is how time-stamp modes are written and read. Each case calls init for one device, may preset
// registers with set_reg to model a configuration already loaded, calls the setter under test,
// then checks registers through reg and through the library's own getters. MUX2 and MUX_TC_RC2 lie
// in the second-generation MCDS block; MUX1 lies in the first-generation one.
constexpr uint32_t MUX2 = A2G_MCDS + 0x014;
constexpr uint32_t MUX_TC_RC2 = A2G_MCDS + 0x020;
constexpr uint32_t MUX1 = A1G_MCDS + 0x014;

// ---------------------------------------------------------------------------
// Allocation, second generation
// ---------------------------------------------------------------------------

struct AllocStep {
    // Point to set up and the return code setup_opoint must give for it, in the order the steps
    // run.
    mctrl_opoint_et point;
    // ORVO_RET_FUNCTION_FAILED here also makes the second-generation test require the "No unused
    // observation block" error text.
    orvo_return_et ret;
};

// One allocation scenario: the device, registers preset before any setup, and the setups in order.
// The last two fields are checked only after all steps. The first-generation test compares mux
// against MUX1 and ignores mux_tc_rc.
struct AllocCase {
    const char* what;
    uint32_t device;
    std::vector<std::pair<uint32_t, uint32_t>> preset;  // registers written before (address, value)
    std::vector<AllocStep> steps;
    uint32_t mux;        // expected MCDS_MUX afterwards
    uint32_t mux_tc_rc;  // expected MCDS_MUX_TC_RC afterwards
};

// Each case gets a fresh init, so points and presets from earlier cases do not carry over.
// Expected MUX values are built from shifted fields. For example, the "POB 0 point moves up" case
// expects 1<<28 | 9<<16 | 0x0200 | 10 after four successful setups.
TEST(AllocationSecondGeneration, Scenarios)
{
    // Short names keep the table rows readable; a refused point is reported as FUNCTION_FAILED,
    // not as a separate code.
    const orvo_return_et OK = ORVO_RET_SUCCESS;
    const orvo_return_et NO_BLOCK = ORVO_RET_FUNCTION_FAILED;
    const AllocCase cases[] = {
        {"CPU0 uses POB 2", TC39X_B, {}, {{MCTRL_OPOINT_CPU0, OK}}, 1u << 28, 0},
        {"CPU3 uses POB 1", TC39X_B, {}, {{MCTRL_OPOINT_CPU3, OK}}, 0x400, 0},
        {"one point per CPU", TC39X_B, {}, {{MCTRL_OPOINT_CPU3, OK}, {MCTRL_OPOINT_SRICPU3, NO_BLOCK}}, 0x400, 0},
        {"SRI.CPU2 sets the CPU's field", TC39X_B, {}, {{MCTRL_OPOINT_SRICPU2, OK}}, 0x300, 0x20},
        {"OTGB takes a free SRI BOB 0 first", TC39X_B, {}, {{MCTRL_OPOINT_OTGB, OK}}, 13u << 16, 0},
        {"DMA goes to SRI BOB 1", TC39X_B, {}, {{MCTRL_OPOINT_DMA, OK}}, 11u << 24, 0},
        {"CPU1, CPU2 fill POB 1 then POB 0", TC39X_B, {}, {{MCTRL_OPOINT_CPU1, OK}, {MCTRL_OPOINT_CPU2, OK}}, 0x0203,
         0},
        {"POB 0 point moves up to make room", TC39X_B, {},
         {{MCTRL_OPOINT_CPU1, OK}, {MCTRL_OPOINT_LMU0, OK}, {MCTRL_OPOINT_OLDA, OK}, {MCTRL_OPOINT_CPU0, OK}},
         (1u << 28) | (9u << 16) | 0x0200 | 10, 0},
        {"loaded SRI.CPU0 on POB 0 moves to POB 2 as SRI.CPU0", TC39X_B, {{MUX2, 0x1}, {MUX_TC_RC2, 0x2}},
         {{MCTRL_OPOINT_LMU0, OK}, {MCTRL_OPOINT_OLDA, OK}}, (1u << 28) | (9u << 16) | 10, 0x2},
        {"no room left", TC39X_B, {},
         {{MCTRL_OPOINT_CPU0, OK}, {MCTRL_OPOINT_CPU1, OK}, {MCTRL_OPOINT_CPU2, OK}, {MCTRL_OPOINT_CPU3, NO_BLOCK}},
         (1u << 28) | 0x0200 | 3, 0},
        {"MCDSlight: OTGB refused while POB 0 holds LMU0", TC35X, {},
         {{MCTRL_OPOINT_LMU0, OK}, {MCTRL_OPOINT_OTGB, NO_BLOCK}}, 9, 0},
        {"MCDSlight: CPU2 moves to POB 1 for OTGB", TC35X, {{MUX2, 0x3}}, {{MCTRL_OPOINT_OTGB, OK}}, 0x0300 | 13, 0},
        {"MCDSlight: SPB has no block", TC35X, {}, {{MCTRL_OPOINT_SPB, NO_BLOCK}}, 0, 0},
    };
    // The same library instance serves every case; only init separates them.
    const Pelra& p = api();
    for (const AllocCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(p.init(c.device), ORVO_RET_SUCCESS);
        // Presets are written before any setup, so the allocator sees them as points already in
        // use. For example, MUX2 = 0x1 with MUX_TC_RC2 = 0x2 models a loaded SRI.CPU0 that later
        // has to move.
        for (const auto& r : c.preset) ASSERT_EQ(p.set_reg(r.first, r.second), ORVO_RET_SUCCESS);
        for (const AllocStep& s : c.steps) {
            // The point is streamed as a number and the library's error text is appended, so a
            // failing step names both.
            EXPECT_EQ(p.setup_opoint(s.point), s.ret) << int(s.point) << ": " << p.error();
            if (s.ret == NO_BLOCK) {
                EXPECT_EQ(p.error(), "No unused observation block available for this opoint");
            }
        }
        // The register is also printed in hex, because its fields are packed at nibble and byte
        // boundaries.
        EXPECT_EQ(p.reg(MUX2), c.mux) << std::hex << p.reg(MUX2);
        EXPECT_EQ(p.reg(MUX_TC_RC2), c.mux_tc_rc);
    }
}

// Checks that active() reports points in the library's own order rather than setup order, and that
// releasing points clears only their fields.
TEST(AllocationSecondGeneration, ReleaseAndActivePoints)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    for (mctrl_opoint_et op : {MCTRL_OPOINT_CPU0, MCTRL_OPOINT_OTGB, MCTRL_OPOINT_CPU4, MCTRL_OPOINT_DMA})
        ASSERT_EQ(p.setup_opoint(op), ORVO_RET_SUCCESS);
    // CPU4 comes before CPU0 and DMA comes before OTGB, although setup ran CPU0, OTGB, CPU4, DMA.
    const std::vector<mctrl_opoint_et> want = {MCTRL_OPOINT_CPU4, MCTRL_OPOINT_CPU0, MCTRL_OPOINT_DMA,
                                               MCTRL_OPOINT_OTGB};
    EXPECT_EQ(p.active(), want);
    ASSERT_EQ(p.release_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.release_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    const std::vector<mctrl_opoint_et> left = {MCTRL_OPOINT_CPU4, MCTRL_OPOINT_DMA};
    EXPECT_EQ(p.active(), left);
    // 11<<24 is the DMA field seen in the "DMA goes to SRI BOB 1" case; it survives the release of
    // OTGB and CPU0 next to the remaining 0x500.
    EXPECT_EQ(p.reg(MUX2), (11u << 24) | 0x500);
    // A released point can be set up again.
    EXPECT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
}

// ---------------------------------------------------------------------------
// Allocation, first generation
// ---------------------------------------------------------------------------

TEST(AllocationFirstGeneration, Scenarios)
{
    // First generation reports a refused point with the same code, but this loop does not check
    // the error text.
    const orvo_return_et OK = ORVO_RET_SUCCESS;
    const orvo_return_et NO_BLOCK = ORVO_RET_FUNCTION_FAILED;
    const AllocCase cases[] = {
        // Reading SRI BOB 1 at its untouched selection 0 writes selection 14 (byte 0x8E);
        // BOB 0 tried first cannot select SRI.CPU0 (selection 14); BOB 1 takes it with selection 0.
        {"SRI.CPU0 fills SRI BOB 1", TC29X, {}, {{MCTRL_OPOINT_SRICPU0, OK}}, 0x808E, 0},
        {"CPU1 then CPU0: CPU1 moves to POB 1", TC29X, {}, {{MCTRL_OPOINT_CPU1, OK}, {MCTRL_OPOINT_CPU0, OK}},
         (2u << 20) | (1u << 16), 0},
        // The refused DMA tried SRI BOB 0 on the way: its byte goes back untouched.
        {"CPU0 on POB 0, DMA refused, nothing moves", TC29X, {}, {{MCTRL_OPOINT_CPU0, OK}, {MCTRL_OPOINT_DMA, NO_BLOCK}},
         (1u << 16) | 0x8E00, 0},
        {"OTGB only on POB 1", TC29X, {}, {{MCTRL_OPOINT_CPU2, OK}, {MCTRL_OPOINT_OTGB, OK}},
         (4u << 20) | (3u << 16) | 0x8E8E, 0},
        {"SPB needs no block", TC29X, {}, {{MCTRL_OPOINT_SPB, OK}}, 0, 0},
        {"XBAR on SRI BOB 0", TC29X, {}, {{MCTRL_OPOINT_XBAR, OK}}, 0x8E8F, 0},
        {"TC29x flash point of the other family refused untouched", TC29X, {}, {{MCTRL_OPOINT_PMU_PF0, NO_BLOCK}},
         0x8E00, 0},
        {"TC29x flash pair", TC29X, {}, {{MCTRL_OPOINT_PMU_PF01, OK}}, 0x8E87, 0},
        {"TC27x flash", TC27X, {}, {{MCTRL_OPOINT_PMU_PF0, OK}}, 0x8E87, 0},
    };
    const Pelra& p = api();
    for (const AllocCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(p.init(c.device), ORVO_RET_SUCCESS);
        // Only MUX1 is compared afterwards; this generation's cases have no MUX_TC_RC counterpart
        // checked.
        for (const AllocStep& s : c.steps) EXPECT_EQ(p.setup_opoint(s.point), s.ret) << int(s.point);
        EXPECT_EQ(p.reg(MUX1), c.mux) << std::hex << p.reg(MUX1);
    }
}

// A point no block takes is refused and leaves the configuration as it was, also when the
// allocation tried blocks or moved a point on the way.
TEST(AllocationRefused, LeavesTheRecordAsItWas)
{
    // A configuration is built from presets and accepted setups, then one point that must be
    // refused is tried on it.
    struct Case {
        const char* what;
        uint32_t device;
        std::vector<std::pair<uint32_t, uint32_t>> preset;  // registers written before (address, value)
        std::vector<mctrl_opoint_et> before;                 // points set up before
        mctrl_opoint_et refused;
    };
    const Case cases[] = {
        {"TC27x OLDA tries both SRI BOBs", TC27X, {}, {}, MCTRL_OPOINT_OLDA},
        {"TC27x LMU0", TC27X, {}, {}, MCTRL_OPOINT_LMU0},
        {"TC29x OLDA beside CPU0", TC29X, {}, {MCTRL_OPOINT_CPU0}, MCTRL_OPOINT_OLDA},
        {"TC29x SRI.CPU1 with busy SRI BOBs moves CPU1 first", TC29X, {},
         {MCTRL_OPOINT_XBAR, MCTRL_OPOINT_SRICPU2, MCTRL_OPOINT_CPU1}, MCTRL_OPOINT_SRICPU1},
        {"TC39x SPU1 with busy SRI BOBs moves CPU3 from POB 0 first", TC39X_B, {{MUX2, 4}},
         {MCTRL_OPOINT_OLDA, MCTRL_OPOINT_DMA}, MCTRL_OPOINT_SPU1},
        // Trying DMA on the one block clears its program trace (MCXACT25 here).
        {"TC38x miniMCDS DMA", 0x00206083, {{0xFB7188E4, 2}}, {}, MCTRL_OPOINT_DMA},
    };
    // The record lambda snapshots the HOT configuration as a list of entries, so any register the
    // refused call wrote shows up as a difference.
    const Pelra& p = api();
    auto record = [&p] {
        const orvo_mcdsc_st* r = nullptr;
        EXPECT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &r, nullptr), ORVO_RET_SUCCESS);
        // A null record, already reported by the EXPECT above, yields an empty list instead of a
        // crash, so the comparison still runs.
        return r ? entries(r) : std::vector<Entry>{};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(p.init(c.device), ORVO_RET_SUCCESS);
        for (const auto& r : c.preset) ASSERT_EQ(p.set_reg(r.first, r.second), ORVO_RET_SUCCESS);
        for (mctrl_opoint_et op : c.before) ASSERT_EQ(p.setup_opoint(op), ORVO_RET_SUCCESS) << int(op);
        // Both snapshots are taken after the accepted setups, so only the refused call can account
        // for a change.
        const std::vector<Entry> rec = record();
        const std::vector<mctrl_opoint_et> active = p.active();
        EXPECT_EQ(p.setup_opoint(c.refused), ORVO_RET_FUNCTION_FAILED);
        EXPECT_EQ(p.error(), "No unused observation block available for this opoint");
        // Both the register record and the active point list must equal the snapshots, even where
        // the allocator tried blocks or moved a point first.
        EXPECT_EQ(record(), rec);
        EXPECT_EQ(p.active(), active);
    }
}

// The same MUX1 byte 0x87, which the flash cases above leave in the low byte, reads as a different
// point depending on the family: PF01 on TC29x and PF0 on TC27x.
TEST(AllocationFirstGeneration, FlashSelectionReadsByFamily)
{
    const Pelra& p = api();
    for (auto dev_point : {std::pair<uint32_t, mctrl_opoint_et>{TC29X, MCTRL_OPOINT_PMU_PF01},
                           {TC27X, MCTRL_OPOINT_PMU_PF0}}) {
        ASSERT_EQ(p.init(dev_point.first), ORVO_RET_SUCCESS);
        ASSERT_EQ(p.set_reg(MUX1, 0x87), ORVO_RET_SUCCESS);
        EXPECT_EQ(p.active(), std::vector<mctrl_opoint_et>{dev_point.second});
    }
}

// ---------------------------------------------------------------------------
// Record buffer and time stamps
// ---------------------------------------------------------------------------

struct RecbufCase {
    // Expected FIFOBOT, FIFOTOP and FIFOPRE are byte offsets in the trace memory; the start and
    // size in the request are in KB.
    const char* what;
    uint32_t device;
    mctrl_recbuf_ctrl_st request;
    uint32_t fifobot, fifotop, fifopre;
    mctrl_recbuf_ctrl_st answer;  // what pelra_get_recbuf reads back
};

// Checks how a request is placed and clamped and how get_recbuf rebuilds it from the registers. In
// the default case, start 248 KB gives FIFOBOT 0x3E000, and 16 KB gives FIFOTOP 0x41FFF. In the
// clamped case, a start near the end of the 2 MB TCM is pulled back to 2040 KB (0x1FE000) with 8
// KB left, up to 0x1FFFFF.
TEST(RecordBuffer, Scenarios)
{
    using M = mctrl_recbuf_mem_type_et;
    // One-letter aliases for the memory types keep each row on two lines.
    const M U = MCTRL_RECBUF_UNDEFINED, T = MCTRL_RECBUF_TCM, X = MCTRL_RECBUF_XTM;
    const mctrl_recbuf_et STOP = MCTRL_RECBUF_STOP_FULL, CIRC = MCTRL_RECBUF_CIRCULAR;
    // Builds the expected read-back, including base_addr, which the request leaves to the library.
    auto ans = [](uint32_t start, uint32_t size, uint32_t base, mctrl_recbuf_et mode, mctrl_tritra_et pos, M mem) {
        mctrl_recbuf_ctrl_st rc = recbuf(start, size, mem, mode, pos);
        rc.base_addr = base;
        return rc;
    };
    const RecbufCase cases[] = {
        {"default request lands in the XTM", TC39X_B, recbuf(0, 0, U, STOP), 0x3E000, 0x41FFF, 0,
         ans(248, 16, 0xB9400000, STOP, MCTRL_TRITRA_END, X)},
        {"small request fits the XTM", TC39X_B, recbuf(2, 5, U, CIRC, MCTRL_TRITRA_START), 0x3E000, 0x41FFF, 0,
         ans(248, 16, 0xB9400000, CIRC, MCTRL_TRITRA_START, X)},
        {"request beyond the XTM goes to the TCM", TC39X_B, recbuf(12, 8, U, STOP), 0x3000, 0x4FFF, 0,
         ans(12, 8, 0xB9000000, STOP, MCTRL_TRITRA_END, T)},
        {"circular 10 %", TC39X_B, recbuf(0, 16, T, CIRC, MCTRL_TRITRA_10), 0, 0x3FFF, 0x1000,
         ans(0, 16, 0xB9000000, CIRC, MCTRL_TRITRA_30, T)},
        {"circular 30 %", TC39X_B, recbuf(0, 16, T, CIRC, MCTRL_TRITRA_30), 0, 0x3FFF, 0x1340,
         ans(0, 16, 0xB9000000, CIRC, MCTRL_TRITRA_30, T)},
        {"circular 60 %", TC39X_B, recbuf(0, 16, T, CIRC, MCTRL_TRITRA_60), 0, 0x3FFF, 0x2660,
         ans(0, 16, 0xB9000000, CIRC, MCTRL_TRITRA_60, T)},
        {"circular 90 %", TC39X_B, recbuf(0, 16, T, CIRC, MCTRL_TRITRA_90), 0, 0x3FFF, 0x39A0,
         ans(0, 16, 0xB9000000, CIRC, MCTRL_TRITRA_90, T)},
        {"circular end", TC39X_B, recbuf(0, 16, T, CIRC, MCTRL_TRITRA_END), 0, 0x3FFF, 0x3FE0,
         ans(0, 16, 0xB9000000, CIRC, MCTRL_TRITRA_END, T)},
        {"huge start and size are clamped", TC39X_B, recbuf(0xFFFFFFFF, 0xFFFFFFFF, T, STOP), 0x1FE000, 0x1FFFFF, 0,
         ans(2040, 8, 0xB9000000, STOP, MCTRL_TRITRA_END, T)},
        {"huge size is cut to the TCM", TC39X_B, recbuf(0, 0xFFFFFFFE, T, STOP), 0, 0x1FFFFF, 0,
         ans(0, 2048, 0xB9000000, STOP, MCTRL_TRITRA_END, T)},
        {"TC33xE has 1 MB of TCM", 0x0020C083, recbuf(1020, 64, T, STOP), 0xFE000, 0xFFFFF, 0,
         ans(1016, 8, 0xB9000000, STOP, MCTRL_TRITRA_END, T)},
        {"FIFO mode forces the XTM", TC39X_B, recbuf(100, 200, T, MCTRL_RECBUF_FIFO_IFTG), 0x3E000, 0x41FFF, 0x3FE0,
         ans(248, 16, 0xB9400000, MCTRL_RECBUF_FIFO_IFTG, MCTRL_TRITRA_END, X)},
        {"first generation XTM", TC29X, recbuf(0, 16, X, STOP), 0xE000, 0x11FFF, 0,
         ans(0, 16, 0x9F200000, STOP, MCTRL_TRITRA_END, X)},
        {"TC27x has no XTM", TC27X, recbuf(0, 16, X, STOP), 0, 0x3FFF, 0,
         ans(0, 16, 0x9F000000, STOP, MCTRL_TRITRA_END, T)},
        {"first generation start near the end", TC29X, recbuf(1020, 64, T, STOP), 0xFE000, 0xFFFFF, 0,
         ans(1016, 8, 0x9F000000, STOP, MCTRL_TRITRA_END, T)},
        {"first generation circular 60 %", TC29X, recbuf(0, 16, T, CIRC, MCTRL_TRITRA_60), 0, 0x3FFF, 0x2660,
         ans(0, 16, 0x9F000000, CIRC, MCTRL_TRITRA_60, T)},
        // In 8 KB one paragraph lies above the 60 % threshold: it reads as the 30 % that
        // writes it, so that writing the answer back keeps it; the FIFOPRE of 60 % lies
        // above the 90 % threshold and reads so (the FIFOPRE of 90 % reads 90 % too).
        {"first generation circular 8 KB, 10 %", TC27X, recbuf(0, 8, T, CIRC, MCTRL_TRITRA_10), 0, 0x1FFF, 0x1000,
         ans(0, 8, 0x9F000000, CIRC, MCTRL_TRITRA_30, T)},
        {"first generation circular 8 KB, 60 %", TC27X, recbuf(0, 8, T, CIRC, MCTRL_TRITRA_60), 0, 0x1FFF, 0x1340,
         ans(0, 8, 0x9F000000, CIRC, MCTRL_TRITRA_90, T)},
        {"second generation circular 8 KB, 30 %", TC39X_B, recbuf(12, 8, T, CIRC, MCTRL_TRITRA_30), 0x3000, 0x4FFF,
         0x1000, ans(12, 8, 0xB9000000, CIRC, MCTRL_TRITRA_30, T)},
    };
    // In the 16 KB circular rows, the expected FIFOPRE values 0x1340, 0x2660 and 0x39A0 are 30, 60
    // and 90 % of the 0x4000-byte window, each taken to the nearest 0x20. The end position is
    // 0x3FE0, one 0x20 step below the window size.
    const Pelra& p = api();
    for (const RecbufCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(p.init(c.device), ORVO_RET_SUCCESS);
        ASSERT_EQ(p.set_recbuf(&c.request), ORVO_RET_SUCCESS);
        // Only TC29x and TC27x are first generation here; every other device id, including TC33xE,
        // uses the second-generation block.
        const uint32_t base = c.device == TC29X || c.device == TC27X ? A1G_MCDS : A2G_MCDS;
        EXPECT_EQ(p.reg(base + 0x204), c.fifobot);
        EXPECT_EQ(p.reg(base + 0x20C), c.fifotop);
        EXPECT_EQ(p.reg(base + 0x208), c.fifopre);
        // Zero-initialized so fields the getter leaves alone compare against known values.
        mctrl_recbuf_ctrl_st got{};
        ASSERT_EQ(p.get_recbuf(&got), ORVO_RET_SUCCESS);
        EXPECT_EQ(got.addr_kb_start, c.answer.addr_kb_start);
        EXPECT_EQ(got.size_kb, c.answer.size_kb);
        EXPECT_EQ(got.base_addr, c.answer.base_addr);
        EXPECT_EQ(got.mctrl_recbuf, c.answer.mctrl_recbuf);
        EXPECT_EQ(got.mctrl_tritra, c.answer.mctrl_tritra);
        EXPECT_EQ(got.mem_type, c.answer.mem_type);
    }
}

// A device that was only initialized has no buffer settings, and the getter must report COMPLEX
// mode and position, size 0 and an undefined memory.
TEST(RecordBuffer, NeverConfiguredReadsComplex)
{
    const Pelra& p = api();
    for (uint32_t dev : {TC39X_B, TC29X}) {
        ASSERT_EQ(p.init(dev), ORVO_RET_SUCCESS);
        mctrl_recbuf_ctrl_st got;
        // The 0x5A fill makes the test fail unless get_recbuf writes each checked field itself.
        std::memset(&got, 0x5A, sizeof(got));
        ASSERT_EQ(p.get_recbuf(&got), ORVO_RET_SUCCESS);
        EXPECT_EQ(got.mctrl_recbuf, MCTRL_RECBUF_COMPLEX);
        EXPECT_EQ(got.mctrl_tritra, MCTRL_TRITRA_COMPLEX);
        EXPECT_EQ(got.size_kb, 0u);
        EXPECT_EQ(got.mem_type, MCTRL_RECBUF_UNDEFINED);
    }
}

// Checks the extra registers the IFSD FIFO mode writes. Switching to STOP_FULL must zero each of
// them again and set the low byte at 0x8F4 to 0xE0, which LoadedModeBytes reads as STOP_FULL.
TEST(RecordBuffer, SuspendModeRegistersAndTheirReset)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    const mctrl_recbuf_ctrl_st ifsd = recbuf(0, 16, MCTRL_RECBUF_XTM, MCTRL_RECBUF_FIFO_IFSD);
    ASSERT_EQ(p.set_recbuf(&ifsd), ORVO_RET_SUCCESS);
    const std::pair<uint32_t, uint32_t> want[] = {
        {0x8A4, 0x37000000},  // MCXACT9
        {0x8FC, 0xD7},        // MCXACT31
        {0xAE0, 0x1110},      // MCXCCL14
        {0x85C, 0xEFFFFFFF},  // MCXEVT23
        {0x840, 0xFFFFFFFB},  // MCXEVT16
        {0x214, 0x80041F00},  // FIFOWARN0
    };
    for (const auto& w : want) EXPECT_EQ(p.reg(A2G_MCDS + w.first), w.second) << std::hex << w.first;
    // In IFSD mode the low byte at 0x8F4 stays clear; only its reset value is checked further
    // down.
    EXPECT_EQ(p.reg(A2G_MCDS + 0x8F4) & 0xFF, 0u);
    mctrl_recbuf_ctrl_st got{};
    ASSERT_EQ(p.get_recbuf(&got), ORVO_RET_SUCCESS);
    EXPECT_EQ(got.mctrl_recbuf, MCTRL_RECBUF_FIFO_IFSD);

    const mctrl_recbuf_ctrl_st stop = recbuf(0, 16, MCTRL_RECBUF_XTM, MCTRL_RECBUF_STOP_FULL);
    ASSERT_EQ(p.set_recbuf(&stop), ORVO_RET_SUCCESS);
    for (const auto& w : want) EXPECT_EQ(p.reg(A2G_MCDS + w.first), 0u) << std::hex << w.first;
    EXPECT_EQ(p.reg(A2G_MCDS + 0x8F4) & 0xFF, 0xE0u);
}

// After a circular setup, the low byte at 0x8F4 is overwritten by hand to check which patterns
// get_recbuf maps to a mode. 0xCA and 0xA1 read as circular, 0xE0 reads as stop-when-full, and
// others read as COMPLEX.
TEST(RecordBuffer, LoadedModeBytes)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    const mctrl_recbuf_ctrl_st circ = recbuf(0, 16, MCTRL_RECBUF_TCM, MCTRL_RECBUF_CIRCULAR, MCTRL_TRITRA_60);
    ASSERT_EQ(p.set_recbuf(&circ), ORVO_RET_SUCCESS);
    struct Row {
        uint32_t act29;
        mctrl_recbuf_et mode;
    };
    for (const Row& r : {Row{0xCA, MCTRL_RECBUF_CIRCULAR}, Row{0xA1, MCTRL_RECBUF_CIRCULAR},
                         Row{0xE0, MCTRL_RECBUF_STOP_FULL}, Row{0x50, MCTRL_RECBUF_COMPLEX}, Row{0x77, MCTRL_RECBUF_COMPLEX}}) {
        ASSERT_EQ(p.set_reg(A2G_MCDS + 0x8F4, r.act29), ORVO_RET_SUCCESS);
        mctrl_recbuf_ctrl_st got{};
        ASSERT_EQ(p.get_recbuf(&got), ORVO_RET_SUCCESS);
        EXPECT_EQ(got.mctrl_recbuf, r.mode) << std::hex << r.act29;
    }
    // A trigger position at or beyond the window end reads as the end.
    ASSERT_EQ(p.set_reg(A2G_MCDS + 0x8F4, 0xA1), ORVO_RET_SUCCESS);
    // FIFOPRE is set far past the window (FIFOTOP minus FIFOBOT), which must still give a defined
    // position.
    ASSERT_EQ(p.set_reg(A2G_MCDS + 0x208, 0xFFFFFFF0), ORVO_RET_SUCCESS);
    mctrl_recbuf_ctrl_st got{};
    ASSERT_EQ(p.get_recbuf(&got), ORVO_RET_SUCCESS);
    EXPECT_EQ(got.mctrl_tritra, MCTRL_TRITRA_END);
}

// For each device, a fresh init and buffer mode are set per row, then a time mode. The registers
// at 0x880 and 0x8F0 are checked, and the mode is read back. In the last row, the FIFO IFTG buffer
// turns a TICKS request into the R_AND_TICKS pattern (0x5F, 0xB70000), which then reads as
// R_AND_TICKS.
TEST(TimeStamps, ModesAndTheFifoRule)
{
    const Pelra& p = api();
    struct Row {
        mctrl_recbuf_et recbuf_mode;
        mctrl_time_et set;
        uint32_t act0, act28;
        mctrl_time_et read;
    };
    const Row rows[] = {
        {MCTRL_RECBUF_STOP_FULL, MCTRL_TIME_DISABLED, 0, 0, MCTRL_TIME_DISABLED},
        {MCTRL_RECBUF_STOP_FULL, MCTRL_TIME_TICKS, 0, 0xB70000, MCTRL_TIME_TICKS},
        {MCTRL_RECBUF_STOP_FULL, MCTRL_TIME_R_AND_TICKS, 0x5F, 0xB70000, MCTRL_TIME_R_AND_TICKS},
        {MCTRL_RECBUF_STOP_FULL, MCTRL_TIME_BY_TRIGGERS, 0xE0, 0, MCTRL_TIME_BY_TRIGGERS},
        {MCTRL_RECBUF_FIFO_IFTG, MCTRL_TIME_TICKS, 0x5F, 0xB70000, MCTRL_TIME_R_AND_TICKS},
    };
    for (uint32_t dev : {TC39X_B, TC29X}) {
        const uint32_t base = dev == TC29X ? A1G_MCDS : A2G_MCDS;
        for (const Row& r : rows) {
            // The trace prints the requested time mode as a number.
            SCOPED_TRACE(r.set);
            ASSERT_EQ(p.init(dev), ORVO_RET_SUCCESS);
            const mctrl_recbuf_ctrl_st rc = recbuf(0, 16, MCTRL_RECBUF_XTM, r.recbuf_mode);
            ASSERT_EQ(p.set_recbuf(&rc), ORVO_RET_SUCCESS);
            ASSERT_EQ(p.set_mcx_time(r.set), ORVO_RET_SUCCESS);
            EXPECT_EQ(p.reg(base + 0x880), r.act0);
            EXPECT_EQ(p.reg(base + 0x8F0), r.act28);
            // Preset to COMPLEX so the check fails if get_mcx_time leaves it alone.
            mctrl_time_et t = MCTRL_TIME_COMPLEX;
            ASSERT_EQ(p.get_mcx_time(&t), ORVO_RET_SUCCESS);
            EXPECT_EQ(t, r.read);
        }
        // The other ticks form and patterns no mode describes.
        ASSERT_EQ(p.set_reg(base + 0x880, 0), ORVO_RET_SUCCESS);
        ASSERT_EQ(p.set_reg(base + 0x8F0, 0xE00000), ORVO_RET_SUCCESS);
        mctrl_time_et t = MCTRL_TIME_COMPLEX;
        ASSERT_EQ(p.get_mcx_time(&t), ORVO_RET_SUCCESS);
        EXPECT_EQ(t, MCTRL_TIME_TICKS);
        // Setting bit 0 at 0x880 with the ticks pattern left in place gives a combination that
        // reads as COMPLEX.
        ASSERT_EQ(p.set_reg(base + 0x880, 0x1), ORVO_RET_SUCCESS);
        ASSERT_EQ(p.get_mcx_time(&t), ORVO_RET_SUCCESS);
        EXPECT_EQ(t, MCTRL_TIME_COMPLEX);
    }
}

}  // namespace

namespace {

// A mode outside the set is refused on every generation and changes nothing: the first and
// second generation read it back as COMPLEX and rewrote the mode registers of the HOT and
// NO_FRILLS sequences. The mode is a plain 32-bit number to a C host.
TEST(RecordBuffer, ModeOutsideTheSetRefusedOnEveryGeneration)
{
    // Each mode outside the set is tried through both setters on five devices. Every try starts
    // from a fresh circular CPU1 configuration and is compared byte for byte against it
    // afterwards.
    const Pelra& p = api();
    struct Records {
        // Bytewise copies of the HOT record, its cleanup record and the NO_FRILLS record.
        orvo_mcdsc_st hot, hot_cleanup, no_frills;
    };
    // Copies the records instead of keeping the pointers, so the later comparison sees the state
    // before the refused call.
    const auto records = [&](Records* r) {
        const orvo_mcdsc_st* c = nullptr;
        const orvo_mcdsc_st* u = nullptr;
        ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &c, &u), ORVO_RET_SUCCESS) << p.error();
        std::memcpy(&r->hot, c, sizeof(r->hot));
        std::memcpy(&r->hot_cleanup, u, sizeof(r->hot_cleanup));
        ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &c, nullptr), ORVO_RET_SUCCESS) << p.error();
        std::memcpy(&r->no_frills, c, sizeof(r->no_frills));
    };
    const mctrl_trg_delay_ctrl_st no_delay{};
    // Both entry points must refuse the mode with the same code and text; the delay variant gets
    // an all-zero delay.
    const std::pair<const char*, std::function<orvo_return_et(const mctrl_recbuf_ctrl_st*)>> setters[] = {
        {"set_recbuf", [&](const mctrl_recbuf_ctrl_st* rc) { return p.set_recbuf(rc); }},
        {"set_recbuf_with_delay", [&](const mctrl_recbuf_ctrl_st* rc) { return p.set_recbuf_with_delay(rc, &no_delay); }},
    };
    // TC39x, TC29x, TC27x (TCM only), a miniMCDS (TC38x) and the third generation (TC4Dx).
    for (uint32_t dev : {TC39X_B, TC29X, TC27X, 0x00206083u, 0x00225083u}) {
        for (uint32_t mode : {4u, 77u, 254u, 0x7777u}) {
            for (const auto& [what, set] : setters) {
                SCOPED_TRACE(::testing::Message() << std::hex << dev << " mode " << std::dec << mode << " " << what);
                // Rebuilds the baseline for every mode and setter, so one refused call cannot
                // affect the next.
                ASSERT_EQ(configureCpu1Circular(dev), ORVO_RET_SUCCESS) << p.error();
                Records before, after;
                records(&before);
                mctrl_recbuf_ctrl_st rc_before{};
                ASSERT_EQ(p.get_recbuf(&rc_before), ORVO_RET_SUCCESS);

                mctrl_recbuf_ctrl_st rc = recbuf(0, 32, MCTRL_RECBUF_UNDEFINED, MCTRL_RECBUF_STOP_FULL);
                // The mode is copied in as raw bytes, so values outside the enum reach the library
                // as a C host would pass them.
                std::memcpy(&rc.mctrl_recbuf, &mode, sizeof(mode));
                EXPECT_EQ(set(&rc), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
                EXPECT_EQ(p.error(), "mctrl_recbuf value not supported");

                records(&after);
                // Any write to the three records during the refused call shows up here.
                EXPECT_EQ(std::memcmp(&after, &before, sizeof(before)), 0);
                mctrl_recbuf_ctrl_st rc_after{};
                ASSERT_EQ(p.get_recbuf(&rc_after), ORVO_RET_SUCCESS);
                EXPECT_EQ(std::memcmp(&rc_after, &rc_before, sizeof(rc_before)), 0);
                // Confirms that the baseline really was circular, so the equal read-back is not
                // two COMPLEX results matching.
                EXPECT_EQ(rc_after.mctrl_recbuf, MCTRL_RECBUF_CIRCULAR);
            }
        }
    }
}

// Trigger positions and memories outside their sets, as a C host can pass them, are taken
// without harm beside a mode of the set.
TEST(RecordBuffer, ValuesOutsideTheSets)
{
    // Only the mode must lie in the set here; the position and memory get the raw value 0x7777,
    // and the setter must still succeed.
    const Pelra& p = api();
    for (uint32_t dev : {TC39X_B, TC29X}) {
        SCOPED_TRACE(dev);
        ASSERT_EQ(p.init(dev), ORVO_RET_SUCCESS);
        const uint32_t base = dev == TC29X ? A1G_MCDS : A2G_MCDS;
        mctrl_recbuf_ctrl_st rc{};
        const uint32_t odd = 0x7777;
        rc.size_kb = 32;
        rc.mctrl_recbuf = MCTRL_RECBUF_COMPLEX;
        std::memcpy(&rc.mctrl_tritra, &odd, sizeof(odd));
        std::memcpy(&rc.mem_type, &odd, sizeof(odd));
        ASSERT_EQ(p.set_recbuf(&rc), ORVO_RET_SUCCESS);
        // 0x200000 is the 2 MB TCM end that the clamping case above reaches with FIFOTOP 0x1FFFFF.
        EXPECT_LT(p.reg(base + 0x20C), 0x200000u);  // FIFOTOP inside the trace memory
        // FIFOPRE may not exceed the window size, FIFOTOP minus FIFOBOT.
        EXPECT_LE(p.reg(base + 0x208), p.reg(base + 0x20C) - p.reg(base + 0x204));  // FIFOPRE inside the window
        mctrl_recbuf_ctrl_st got{};
        ASSERT_EQ(p.get_recbuf(&got), ORVO_RET_SUCCESS);
        EXPECT_EQ(got.mctrl_recbuf, MCTRL_RECBUF_COMPLEX);
        // Circular with a position outside 0 to 100.
        rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
        ASSERT_EQ(p.set_recbuf(&rc), ORVO_RET_SUCCESS);
        EXPECT_LE(p.reg(base + 0x208), p.reg(base + 0x20C) - p.reg(base + 0x204));
        // Snapshot of 0x880 before an unknown time mode is applied.
        const uint32_t act0 = p.reg(base + 0x880);
        // As a C host passes it: a plain 32-bit number (the C type; the C++ enum has it as its
        // fixed type, so that every number is one of its values).
        ASSERT_EQ(p.set_mcx_time(static_cast<mctrl_time_et>(odd)), ORVO_RET_SUCCESS);
        // An unknown time mode is accepted but leaves 0x880 as it was.
        EXPECT_EQ(p.reg(base + 0x880), act0);
    }
}

}  // namespace
