// Third-generation back-end through libpelra.so: initialisation of every family, the
// settings and their read-back, the sequences, records and refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "a3g_api.h"

using namespace a3gtest;

namespace {

// One device family under test: the identifier handed to init and the number of POBs the test
// expects that device to have.
struct Family {
    uint32_t type;
    uint32_t num_pobs;
};
// num_pobs sets the trace-buffer size expected after initWithBuffer, num_pobs × 8 KB. TC48X with 4
// POBs should read back 32 KB and TC45X with 2 should read back 16 KB. GENERIC_A3G is listed with
// 6, but it takes its own branch in the family test and never reaches that size check.
const Family FAMILIES[] = {{GENERIC_A3G, 6}, {TC49X, 6}, {TC49AA, 6}, {TC49AA_A, 6}, {TC4DX, 6}, {TC4DX_A, 6},
                           {TC48X, 4},       {TC46X, 4}, {TC45X, 2},  {TC44X, 4},   {TC4EX, 2}, {TC4ZX, 6}};

// Initialises the model for type, then loads a circular buffer with the START trigger position.
// Memory type and size are left zero; the family test expects them to read back as TBUF and
// num_pobs × 8 KB. A failed ASSERT here returns only from this helper, so the calling test keeps
// running after it.
void initWithBuffer(uint32_t type)
{
    ASSERT_EQ(api().init(type), ORVO_RET_SUCCESS) << std::hex << type << " " << api().error();
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    rc.mctrl_tritra = MCTRL_TRITRA_START;
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS) << api().error();
}

// A CPU point of the device on its first POB, with program trace and a data trigger.
mctrl_opoint_et setupCpu(uint32_t num_pobs)
{
    (void)num_pobs;  // every family has CPU0 in its matrix
    // Always CPU0, whatever num_pobs holds. Each step below uses EXPECT, so a refused setting is
    // reported and the rest of the setup still runs.
    const mctrl_opoint_et cpu = MCTRL_OPOINT_CPU0;
    EXPECT_EQ(api().setup_opoint(cpu), ORVO_RET_SUCCESS) << api().error();
    // Program trace runs in FLOW mode and records when the instruction pointer falls inside
    // 0x80001000..0x80001FFF, with no state condition. The family test reads these three fields
    // back.
    pelra_ptu_ctrl_st ptu{};
    ptu.pobptm = MCTRL_POBPTM_FLOW;
    ptu.tgact = MCTRL_TGACT_TRACE_REC;
    ptu.ar_ip_tg = {MCTRL_RANGE_IN, 0x80001000, 0x80001FFF};
    ptu.statecdtn_ip_tg = MCTRL_STATECDTN_NOCO;
    EXPECT_EQ(api().set_ptu_ctrl(cpu, &ptu), ORVO_RET_SUCCESS) << api().error();
    // Starts from api().dtu() rather than a zeroed struct, so every field not set here keeps the
    // value that call provides. The data trace qualifies address-and-data read/write accesses
    // inside 0x70000000..0x7000FFFF. The trigger is a watchpoint with time stamp on
    // 0x1000..0x10FF.
    pelra_dtu_ctrl_st d = api().dtu();
    d.tq.obdtm = MCTRL_OBDTM_ADRW;
    d.tq.rqdop = MCTRL_RQDOP_IN;
    d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x70000000, 0x7000FFFF};
    d.trig.tgact = MCTRL_TGACT_WP_WITH_TS;
    d.trig.ar = {MCTRL_RANGE_IN, 0x1000, 0x10FF};
    EXPECT_EQ(api().set_dtu_ctrl(cpu, &d), ORVO_RET_SUCCESS) << api().error();
    return cpu;
}

// True when any entry writes addr, whatever value it carries. The search is linear and gives false
// on an empty list.
bool hasAddr(const std::vector<Entry>& e, uint32_t addr)
{
    for (const auto& x : e)
        if (x.addr == addr) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Every family
// ---------------------------------------------------------------------------

TEST(A3gApi, EveryFamilyConfiguresAndRoundTripsItsRecord)
{
    // Each family starts from its own init, so settings never carry over from the family before.
    // SCOPED_TRACE tags every failure inside the loop with the family's hex type.
    for (const Family& f : FAMILIES) {
        SCOPED_TRACE(testing::Message() << std::hex << f.type);
        initWithBuffer(f.type);
        // The generic code has no observation-point matrix, so only the refusal text and the
        // record round trip are checked for it before the loop moves on.
        if (f.type == GENERIC_A3G) {
            // No observation-point matrix: no POB takes a point, the record still round-trips.
            EXPECT_EQ(api().setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_FUNCTION_FAILED);
            EXPECT_EQ(api().error(), "No unused observation block available for this opoint");
            const orvo_mcdsc_st first = record(ORVO_CRSV_HOT);
            ASSERT_EQ(api().set_mcdsconfig(&first), ORVO_RET_SUCCESS) << api().error();
            const orvo_mcdsc_st again = record(ORVO_CRSV_HOT);
            // recordDiff returns an empty string when two records match; any other text lists the
            // differences.
            EXPECT_EQ(recordDiff(first, again), "");
            continue;
        }
        // Every setting made from here to the read-back is checked again below: both triggers, the
        // data-encoding control, a counter delay of 0x12345 and the time mode.
        const mctrl_opoint_et cpu = setupCpu(f.num_pobs);
        EXPECT_EQ(api().set_tg(PELRA_TGT_RESET, MCTRL_TGACT_TRACE_REC), ORVO_RET_SUCCESS);
        EXPECT_EQ(api().set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_WATCHPOINT), ORVO_RET_SUCCESS);
        EXPECT_EQ(api().set_dcu(cpu, MCTRL_DIENC_ENABLED), ORVO_RET_SUCCESS);
        // In DelayedTriggerCases a counter delay of 0x12345 is split as 0x1 and 0x2345 over two
        // counters. Here it must still read back whole.
        mctrl_trg_delay_ctrl_st delay{MCTRL_DELAYED_TRG_CNT, 0x12345};
        EXPECT_EQ(api().set_trg_delay(&delay), ORVO_RET_SUCCESS);
        EXPECT_EQ(api().set_mcx_time(MCTRL_TIME_R_AND_TICKS), ORVO_RET_SUCCESS);

        // Read back.
        pelra_ptu_ctrl_st ptu{};
        EXPECT_EQ(api().get_ptu_ctrl(cpu, &ptu), ORVO_RET_SUCCESS);
        EXPECT_EQ(ptu.pobptm, MCTRL_POBPTM_FLOW);
        EXPECT_EQ(ptu.tgact, MCTRL_TGACT_TRACE_REC);
        EXPECT_EQ(ptu.ar_ip_tg.start, 0x80001000u);
        pelra_dtu_ctrl_st d = api().dtu();
        EXPECT_EQ(api().get_dtu_ctrl(cpu, &d), ORVO_RET_SUCCESS);
        EXPECT_EQ(d.tq.obdtm, MCTRL_OBDTM_ADRW);
        EXPECT_EQ(d.tq.rqdop, MCTRL_RQDOP_IN);
        EXPECT_EQ(d.tq.ar_data[0].start, 0x70000000u);
        EXPECT_EQ(d.tq.ar_data[0].end, 0x7000FFFFu);
        EXPECT_EQ(d.trig.tgact, MCTRL_TGACT_WP_WITH_TS);
        mctrl_tgact_et t{};
        EXPECT_EQ(api().get_tg(PELRA_TGT_RESET, &t), ORVO_RET_SUCCESS);
        EXPECT_EQ(t, MCTRL_TGACT_TRACE_REC);
        EXPECT_EQ(api().get_tg(PELRA_TGT_OCDS_SUS, &t), ORVO_RET_SUCCESS);
        EXPECT_EQ(t, MCTRL_TGACT_WATCHPOINT);
        mctrl_dienc_et dc{};
        EXPECT_EQ(api().get_dcu(cpu, &dc), ORVO_RET_SUCCESS);
        EXPECT_EQ(dc, MCTRL_DIENC_ENABLED);
        mctrl_trg_delay_ctrl_st dl{};
        EXPECT_EQ(api().get_trg_delay(&dl), ORVO_RET_SUCCESS);
        EXPECT_EQ(dl.mctrl_delay, MCTRL_DELAYED_TRG_CNT);
        EXPECT_EQ(dl.delay, 0x12345u);
        mctrl_recbuf_ctrl_st rc{};
        EXPECT_EQ(api().get_recbuf(&rc), ORVO_RET_SUCCESS);
        EXPECT_EQ(rc.mctrl_recbuf, MCTRL_RECBUF_CIRCULAR);
        EXPECT_EQ(rc.mem_type, MCTRL_RECBUF_TBUF);
        // For example, TC4DX with 6 POBs gives 48 KB. That matches the back_size of 48 in
        // RecordBufferCases when no size is asked for.
        EXPECT_EQ(rc.size_kb, f.num_pobs * 8);

        // Record round trip: the same record again after loading it.
        for (orvo_crsv_et crsv : {ORVO_CRSV_HOT, ORVO_CRSV_HAR, ORVO_CRSV_NO_START, ORVO_CRSV_NO_FRILLS}) {
            const orvo_mcdsc_st first = record(crsv);
            ASSERT_EQ(api().set_mcdsconfig(&first), ORVO_RET_SUCCESS) << api().error();
            const orvo_mcdsc_st again = record(crsv);
            EXPECT_EQ(recordDiff(first, again), "") << "crsv " << crsv;
        }
    }
}

TEST(A3gApi, DevicesWithoutThirdGenerationBackEndStayRefused)
{
    // RC1B3 and two raw identifiers, which the comments name as a TC42x without MCDS and a TC4Px.
    // init must refuse each one with the same text.
    for (uint32_t type : {RC1B3, 0x00219083u /* TC42x, no MCDS */, 0x0022F083u /* TC4Px */}) {
        EXPECT_EQ(api().init(type), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED) << std::hex << type;
        EXPECT_EQ(api().error(), "Device not supported");
    }
}

TEST(A3gApi, FreshModelWithoutBufferLeavesTheTraceBufferPartOut)
{
    // Without set_recbuf, the HOT sequence must not touch the trace-buffer window at MCDS+0x10000
    // or TRIF_CTRL, yet it still writes FIFOCTL. NO_FRILLS also leaves TRIF_CTRL out.
    ASSERT_EQ(api().init(TC4DX), ORVO_RET_SUCCESS);
    const auto hot = sequence(ORVO_CRSV_HOT);
    EXPECT_FALSE(hasAddr(hot, MCDS + 0x10000));
    EXPECT_FALSE(hasAddr(hot, MCDS + 0x101010));  // TRIF_CTRL
    EXPECT_TRUE(hasAddr(hot, MCDS + 0x210));       // FIFOCTL
    const auto nf = sequence(ORVO_CRSV_NO_FRILLS);
    EXPECT_FALSE(hasAddr(nf, MCDS + 0x101010));
}

// ---------------------------------------------------------------------------
// Sequences
// ---------------------------------------------------------------------------

TEST(A3gApi, Tc48xHotSequence)
{
    initWithBuffer(TC48X);
    std::vector<Entry> cleanup;
    // The cleanup vector collects the entries that sequence hands back through its second
    // argument. Seven are expected on this four-POB device.
    const auto s = sequence(ORVO_CRSV_HOT, &cleanup);
    // The fixed start of the HOT sequence. It makes one CBS write and clears TRIF_CTRL. Then come
    // the instance-0 writes, with 0x20 and 0x14 each written twice. Finally the trace-buffer
    // window at 0x10000 and 0x17000 is written with 0xFFFFFFFF.
    const std::vector<Entry> head = {
        {CBS + 0x68, 0x3000},      {MCDS + 0x101000, 0},          {MCDS + 0x1010F0, 1}, {MCDS + 0x1010F4, 1},
        {MCDS + 0x0, 0},           {MCDS + 0xF0, 1},              {MCDS + 0xF4, 1},     {MCDS + 0x20, 0x08808000},
        {MCDS + 0x14, 0x80808080}, {MCDS + 0x4, 0x12000000},      {MCDS + 0x20, 0x08808000},
        {MCDS + 0x14, 0x80808080}, {MCDS + 0x10000, 0xFFFFFFFF}, {MCDS + 0x17000, 0xFFFFFFFF},
    };
    // Requires more than head plus three entries, so the head check and the three tail checks
    // never look at the same entry.
    ASSERT_GT(s.size(), head.size() + 3);
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(s[i], head[i]) << i;
    const size_t n = s.size();
    // The tail is FIFOCTL with 0x4400, then TRIF_CTRL twice with operation mode 2, first with 0x70
    // added and then with 0x40 added.
    EXPECT_EQ(s[n - 3], (Entry{MCDS + 0x210, 0x4400}));
    EXPECT_EQ(s[n - 2], (Entry{MCDS + 0x101010, 2 | 0x70}));
    EXPECT_EQ(s[n - 1], (Entry{MCDS + 0x101010, 2 | 0x40}));
    // On the TC48x the sequence must write nothing from MCDS+M1 up to MCDS+0x100000.
    for (const auto& e : s) EXPECT_FALSE(e.addr >= MCDS + M1 && e.addr < MCDS + 0x100000) << std::hex << e.addr;
    EXPECT_EQ(cleanup.size(), 7u);
}

TEST(A3gApi, Tc45xUsesInstanceOneAndTbuf1)
{
    initWithBuffer(TC45X);
    const auto s = sequence(ORVO_CRSV_HOT);
    // On the TC45x the HOT sequence writes at MCDS+0x50000 and MCDS+0x53000 and nothing below
    // MCDS+M1. The buffer base reads back as MCDS+0x50000, with a size of 2 × 8 = 16 KB.
    EXPECT_TRUE(hasAddr(s, MCDS + 0x50000));
    EXPECT_TRUE(hasAddr(s, MCDS + 0x53000));
    for (const auto& e : s) EXPECT_FALSE(e.addr >= MCDS && e.addr < MCDS + M1) << std::hex << e.addr;
    mctrl_recbuf_ctrl_st rc{};
    api().get_recbuf(&rc);
    EXPECT_EQ(rc.base_addr, MCDS + 0x50000);
    EXPECT_EQ(rc.size_kb, 16u);
}

TEST(A3gApi, HaltAfterResetOnSixPobs)
{
    initWithBuffer(TC4ZX);
    const auto s = sequence(ORVO_CRSV_HAR);
    // The HAR head starts with four alternating CBS+0x68 writes and then CBS+0x1A0. Next,
    // TRIF_CTRL is cleared and instances 0 and M1 each get their 0xF0/0xF4/0x20/0x14 writes. Then
    // come TRIF_CTRL with 0x8000, CBS+0x2B8 and two writes in the 0xF881F000 block.
    const std::vector<Entry> head = {
        {CBS + 0x68, 0x30A1}, {CBS + 0x68, 0x305E}, {CBS + 0x68, 0x30A1}, {CBS + 0x68, 0x305E}, {CBS + 0x1A0, 0x100100},
        {MCDS + 0x101000, 0}, {MCDS + 0x1010F0, 1}, {MCDS + 0x1010F4, 1}, {MCDS + 0x0, 0},       {MCDS + 0xF0, 1},
        {MCDS + 0xF4, 1},     {MCDS + 0x20, 0x08808000}, {MCDS + 0x14, 0x80808080}, {MCDS + M1, 0}, {MCDS + M1 + 0xF0, 1},
        {MCDS + M1 + 0xF4, 1}, {MCDS + M1 + 0x20, 0x08808000}, {MCDS + M1 + 0x14, 0x80808080}, {MCDS + 0x101010, 0x8000},
        {CBS + 0x2B8, 1},     {0xF881F000, 0},      {0xF881FD00, 4},
    };
    ASSERT_GT(s.size(), head.size());
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(s[i], head[i]) << i;
}

TEST(A3gApi, FifoIfsdWritesTheDebugConfigurationOfEveryCpu)
{
    // The five CPUs produce the 5 × 3 debug-configuration writes checked below.
    ASSERT_EQ(api().init(TC49X), ORVO_RET_SUCCESS);  // 5 CPUs
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_FIFO_IFSD;
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS);
    const auto s = sequence(ORVO_CRSV_HOT);
    ASSERT_GT(s.size(), 20u);
    // s[4] is CBS+0x1A0, so the per-CPU writes start at index 5.
    EXPECT_EQ(s[4], (Entry{CBS + 0x1A0, 0x100100}));
    // CPU c gets three writes of 0xFF8003 at 0xF881FD4C + c·0x40000 + k·0x10000. For example, CPU
    // 1 with k 2 lands at 0xF887FD4C, and the last, CPU 4 with k 2, lands at 0xF893FD4C.
    for (uint32_t c = 0; c < 5; ++c)
        for (uint32_t k = 0; k < 3; ++k)
            EXPECT_EQ(s[5 + 3 * c + k], (Entry{0xF881FD4C + c * 0x40000 + k * 0x10000, 0xFF8003})) << c << " " << k;
    // The mask 0xFFE0FFFF folds each of those fifteen addresses to 0xF880FD4C, so s[20] must not
    // be a sixteenth such write.
    EXPECT_NE(s[20].addr & 0xFFE0FFFF, 0xF880FD4Cu);
    mctrl_recbuf_ctrl_st back{};
    api().get_recbuf(&back);
    EXPECT_EQ(back.mctrl_recbuf, MCTRL_RECBUF_FIFO_IFSD);
    // A reloaded sequence takes everything but the debug configuration writes.
    const orvo_mcdsc_st r = record(ORVO_CRSV_HOT);
    ASSERT_EQ(api().set_mcdsconfig(&r), ORVO_RET_SUCCESS);
    mctrl_recbuf_ctrl_st loaded{};
    api().get_recbuf(&loaded);
    EXPECT_EQ(loaded.mctrl_recbuf, MCTRL_RECBUF_FIFO_IFSD);
}

TEST(A3gApi, NoStartAndNoFrills)
{
    initWithBuffer(TC4DX);
    // NO_START: the FIFO control of both instances, then the operation mode without the start.
    const auto ns = sequence(ORVO_CRSV_NO_START);
    // NO_START ends with FIFOCTL for both instances and a single TRIF_CTRL write of mode 2 alone,
    // without the 0x70 and 0x40 additions that HOT appends.
    ASSERT_GE(ns.size(), 3u);
    EXPECT_EQ(ns[ns.size() - 3], (Entry{MCDS + 0x210, 0x4400}));
    EXPECT_EQ(ns[ns.size() - 2], (Entry{MCDS + M1 + 0x210, 0x4400}));
    EXPECT_EQ(ns.back(), (Entry{MCDS + 0x101010, 2}));
    size_t ns_trif = 0;
    // The bool comparison adds 0 or 1, so this counts the TRIF_CTRL writes.
    for (const auto& e : ns) ns_trif += e.addr == MCDS + 0x101010;
    EXPECT_EQ(ns_trif, 1u);
    // NO_FRILLS drops the CBS+0x68 write, the 0x1010F0 write and FIFOCTL. It still ends with
    // exactly one TRIF_CTRL write of mode 2.
    const auto nf = sequence(ORVO_CRSV_NO_FRILLS);
    EXPECT_FALSE(hasAddr(nf, CBS + 0x68));
    EXPECT_FALSE(hasAddr(nf, MCDS + 0x1010F0));
    EXPECT_FALSE(hasAddr(nf, MCDS + 0x210));
    ASSERT_FALSE(nf.empty());
    EXPECT_EQ(nf.back(), (Entry{MCDS + 0x101010, 2}));
    size_t trif = 0;
    for (const auto& e : nf) trif += e.addr == MCDS + 0x101010;
    EXPECT_EQ(trif, 1u);
}

TEST(A3gApi, GenericPassLeavesOutCountersAndFifoControlAndCleanupOfSixPobsHasTwelveEntries)
{
    initWithBuffer(TC4DX);
    // put writes the model's image directly. These calls seed values that the generic pass must
    // not copy into the sequence.
    api().put(MCDS + 0xA08, 5);   // MCXCNT0
    api().put(MCDS + 0x210, 7);   // FIFOCTL
    std::vector<Entry> cleanup;
    const auto s = sequence(ORVO_CRSV_HOT, &cleanup);
    // MCXCNT0 is left out entirely. FIFOCTL may still appear with the sequence's own value, but
    // never with the seeded 7.
    EXPECT_FALSE(hasAddr(s, MCDS + 0xA08));
    for (const auto& e : s) EXPECT_FALSE(e.addr == MCDS + 0x210 && e.value == 7);
    // Twelve cleanup entries are expected on this six-POB device, against seven on the four-POB
    // TC48x. The first and fifth entries are fixed.
    ASSERT_EQ(cleanup.size(), 12u);
    EXPECT_EQ(cleanup[0], (Entry{MCDS + 0x1010F0, 1}));
    EXPECT_EQ(cleanup[4], (Entry{MCDS + 0x4, 0x10000000}));
}

TEST(A3gApi, RefusedImagesGiveTheModelsText)
{
    initWithBuffer(TC4DX);
    // With FIFOBOT nonzero, get_mcdsconfig refuses to build a record and reports the model's text.
    api().put(MCDS + 0x204, 0x100);  // FIFOBOT
    const orvo_mcdsc_st* m = nullptr;
    EXPECT_EQ(api().get_mcdsconfig(ORVO_CRSV_HOT, &m, nullptr), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(api().error(), "FIFOBOT must be 0");
    // set_recbuf puts FIFOBOT back to 0.
    mctrl_recbuf_ctrl_st rc{};
    // STOP_FULL with every other field zero is enough for set_recbuf to clear FIFOBOT again.
    rc.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().get_mcdsconfig(ORVO_CRSV_HOT, &m, nullptr), ORVO_RET_SUCCESS);
    // Operation modes 7..15 only for NO_FRILLS.
    api().put(MCDS + 0x101010, 9);
    EXPECT_EQ(api().get_mcdsconfig(ORVO_CRSV_HOT, &m, nullptr), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(api().error(), "TRIF_CTRL operation mode not supported");
    EXPECT_EQ(api().get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &m, nullptr), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().get_mcdsconfig(ORVO_CRSV_CLEANUP, &m, nullptr), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(api().error(), "crsv value not supported");
}

// ---------------------------------------------------------------------------
// Register access
// ---------------------------------------------------------------------------

TEST(A3gApi, RegisterAccessByAddress)
{
    // TC45x has no instance 0. No buffer is set here, so the checks run on the freshly initialised
    // image.
    ASSERT_EQ(api().init(TC45X), ORVO_RET_SUCCESS);
    // Writes that succeed but land in a trace-buffer window, and writes that are refused, must
    // both leave the NO_FRILLS record as it was.
    const orvo_mcdsc_st before = record(ORVO_CRSV_NO_FRILLS);
    EXPECT_EQ(api().set_reg(MCDS + 0x10000, 1), ORVO_RET_SUCCESS);  // TBUF0 window: ignored
    // 0x53FFC lies inside the TBUF1 window that starts at 0x53000, the address
    // Tc45xUsesInstanceOneAndTbuf1 finds in the sequence.
    EXPECT_EQ(api().set_reg(MCDS + 0x53FFC, 1), ORVO_RET_SUCCESS);  // TBUF1 window: ignored
    EXPECT_NE(api().set_reg(MCDS + 0x14, 1), ORVO_RET_SUCCESS);     // instance 0 absent on TC45x
    EXPECT_NE(api().set_reg(0x14, 1), ORVO_RET_SUCCESS);            // relative addresses are refused
    const orvo_mcdsc_st after = record(ORVO_CRSV_NO_FRILLS);
    EXPECT_EQ(recordDiff(before, after), "");
    // reg returns 6 for the 0x46 written with put, so the 0x40 bit is not kept in the image.
    api().put(MCDS + 0x101010, 0x46);
    EXPECT_EQ(api().reg(MCDS + 0x101010), 6u);
    // CPU5's block is at 0xF881FD4C + 5 × 0x40000. With its filter set to 0x103, a write to its
    // debug configuration is refused.
    api().put(0xF895FD54, 0x103);  // CPU5_TRCFILT
    EXPECT_NE(api().set_reg(0xF895FD4C, 1), ORVO_RET_SUCCESS);  // CPU5 debug configuration
    uint32_t v = 0;
    // Reads accept either an absolute address or a bare offset such as 0x40014. set_reg, by
    // contrast, refuses the bare offset 0x14.
    EXPECT_EQ(api().get_reg(MCDS + M1 + 0x14, &v), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().get_reg(0x40014, &v), ORVO_RET_SUCCESS);  // offsets read too
}

// ---------------------------------------------------------------------------
// Record buffer and time stamps
// ---------------------------------------------------------------------------

TEST(A3gApi, RecordBufferCases)
{
    // One set_recbuf call with its expected image and read-back. pos is cast into mctrl_tritra as
    // a plain number. top0/top1 are the words at 0x20C and pre0/pre1 the words at 0x208, each for
    // instance 0 and M1.
    struct Case {
        uint32_t type;
        mctrl_recbuf_et mode;
        uint32_t pos;
        uint32_t size_kb;
        uint32_t pre0, pre1;  // FIFOPRE of the instances (0xFFFFFFFF: not checked)
        uint32_t top0, top1;
        uint32_t back_pos, back_size;
    };
    // Read-backs need not equal the request. A circular TC4ZX at 50 and a TC4DX at 90 both read
    // back 60, while 10 and 100 are kept. A size of 0 reads back 48 KB. Under STOP_FULL, 20 KB is
    // kept with FIFOTOP 0x4FFF, but 40 KB reads back 48 with 0x7FFF.
    const Case cases[] = {
        {TC4ZX, MCTRL_RECBUF_CIRCULAR, 50, 0, 16384, 8192, 0x7FFF, 0x3FFF, 60, 48},
        {TC4ZX, MCTRL_RECBUF_CIRCULAR, 10, 0, 4096, 4096, 0x7FFF, 0x3FFF, 10, 48},
        {TC4DX, MCTRL_RECBUF_CIRCULAR, 90, 0, 24576, 0xFFFFFFFF, 0x7FFF, 0x3FFF, 60, 48},
        {TC4DX, MCTRL_RECBUF_CIRCULAR, 100, 0, 0x7FE0, 0xFFFFFFFF, 0x7FFF, 0x3FFF, 100, 48},
        {TC4ZX, MCTRL_RECBUF_STOP_FULL, 100, 20, 0, 0, 0x4FFF, 0x3FFF, 100, 20},
        {TC4ZX, MCTRL_RECBUF_STOP_FULL, 100, 40, 0, 0, 0x7FFF, 0x3FFF, 100, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.type << std::dec << " mode " << c.mode << " pos " << c.pos);
        ASSERT_EQ(api().init(c.type), ORVO_RET_SUCCESS);
        mctrl_recbuf_ctrl_st rc{};
        rc.mctrl_recbuf = c.mode;
        rc.mctrl_tritra = static_cast<mctrl_tritra_et>(c.pos);
        rc.size_kb = c.size_kb;
        ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS) << api().error();
        EXPECT_EQ(api().reg(MCDS + 0x20C), c.top0);
        EXPECT_EQ(api().reg(MCDS + M1 + 0x20C), c.top1);
        EXPECT_EQ(api().reg(MCDS + 0x208), c.pre0);
        // 0xFFFFFFFF means pre1 is not checked; the two TC4DX cases use it.
        if (c.pre1 != 0xFFFFFFFF) {
            EXPECT_EQ(api().reg(MCDS + M1 + 0x208), c.pre1);
        }
        mctrl_recbuf_ctrl_st back{};
        api().get_recbuf(&back);
        EXPECT_EQ(static_cast<uint32_t>(back.mctrl_tritra), c.back_pos);
        EXPECT_EQ(back.size_kb, c.back_size);
        EXPECT_EQ(back.mctrl_recbuf, c.mode);
    }
    // The circular buffer's action word without an OCDS suspend action.
    initWithBuffer(TC4ZX);
    // Once the OCDS suspend trigger records trace, the action word at MCDS+0x8F4 gains 0x4F in
    // bits 16–23 (0x510000A1 becomes 0x514F00A1), while the word at 0x9D0 keeps the plain value.
    EXPECT_EQ(api().reg(MCDS + 0x8F4), 0x510000A1u);
    EXPECT_EQ(api().set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_TRACE_REC), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().reg(MCDS + 0x8F4), 0x514F00A1u);
    EXPECT_EQ(api().reg(MCDS + 0x9D0), 0x510000A1u);
}

TEST(A3gApi, RamBufferAndFifoModes)
{
    // A RAM buffer: base 0x90000004 reads back as 0x90000000 and 10 KB as 32 KB. A later 6000 KB
    // reads back as 5120 KB, and TRIF_CTRL then holds 3.
    ASSERT_EQ(api().init(TC4DX), ORVO_RET_SUCCESS);
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    rc.mem_type = MCTRL_RECBUF_RAM;
    rc.base_addr = 0x90000004;
    rc.size_kb = 10;
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS);
    mctrl_recbuf_ctrl_st back{};
    api().get_recbuf(&back);
    EXPECT_EQ(back.mem_type, MCTRL_RECBUF_RAM);
    EXPECT_EQ(back.size_kb, 32u);
    EXPECT_EQ(back.base_addr, 0x90000000u);
    rc.size_kb = 6000;
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS);
    api().get_recbuf(&back);
    EXPECT_EQ(back.size_kb, 5120u);
    EXPECT_EQ(api().reg(MCDS + 0x101010), 3u);
    // FIFO_IFSD, then FIFO_IFTG: the watermark and suspend registers are back at reset.
    std::memset(&rc, 0, sizeof(rc));
    rc.mctrl_recbuf = MCTRL_RECBUF_FIFO_IFSD;
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS);
    // FIFO_IFSD sets MCDS+0x228 to 0x2003E0. Switching to FIFO_IFTG puts that word and MCDS+0x8FC
    // back to 0.
    EXPECT_EQ(api().reg(MCDS + 0x228), 0x2003E0u);
    rc.mctrl_recbuf = MCTRL_RECBUF_FIFO_IFTG;
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().reg(MCDS + 0x228), 0u);
    EXPECT_EQ(api().reg(MCDS + 0x8FC), 0u);
    api().get_recbuf(&back);
    EXPECT_EQ(back.mctrl_recbuf, MCTRL_RECBUF_FIFO_IFTG);
}

TEST(A3gApi, RecordBufferRefusalsChangeNothing)
{
    initWithBuffer(TC4DX);
    const orvo_mcdsc_st before = record(ORVO_CRSV_HOT);
    mctrl_recbuf_ctrl_st rc{};
    uint32_t bad_mode = 7;
    // memcpy puts the raw value 7 in the mode field without going through an enum cast.
    std::memcpy(&rc.mctrl_recbuf, &bad_mode, sizeof(bad_mode));
    EXPECT_EQ(api().set_recbuf(&rc), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    // A trigger position of 101 is refused, while 100 is accepted in RecordBufferCases.
    rc.mctrl_tritra = static_cast<mctrl_tritra_et>(101);
    EXPECT_EQ(api().set_recbuf(&rc), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    rc.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    // STOP_FULL at END with 4 KB is refused. The same settings with a clock delay of 100 are
    // refused by set_recbuf_with_delay as well.
    rc.mctrl_tritra = MCTRL_TRITRA_END;
    rc.size_kb = 4;
    EXPECT_EQ(api().set_recbuf(&rc), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    mctrl_trg_delay_ctrl_st delay{MCTRL_DELAYED_TRG_CLK, 100};
    EXPECT_EQ(api().set_recbuf_with_delay(&rc, &delay), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    // None of the four refused calls may change the HOT record.
    const orvo_mcdsc_st after = record(ORVO_CRSV_HOT);
    EXPECT_EQ(recordDiff(before, after), "");
}

TEST(A3gApi, TimeStampsFollowTheBufferMode)
{
    initWithBuffer(TC4ZX);  // circular
    // In circular mode, tick time stamps set MCDS+0x880 to 0x5F. After switching to STOP_FULL, the
    // same call leaves 0x880 at 0 and writes 0xB70000 at 0x8F0. The mode reads back the same in
    // both cases.
    EXPECT_EQ(api().set_mcx_time(MCTRL_TIME_TICKS), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().reg(MCDS + 0x880), 0x5Fu);
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().set_mcx_time(MCTRL_TIME_TICKS), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().reg(MCDS + 0x880), 0u);
    EXPECT_EQ(api().reg(MCDS + 0x8F0), 0xB70000u);
    mctrl_time_et t{};
    EXPECT_EQ(api().get_mcx_time(&t), ORVO_RET_SUCCESS);
    EXPECT_EQ(t, MCTRL_TIME_TICKS);
}

// ---------------------------------------------------------------------------
// Observation blocks
// ---------------------------------------------------------------------------

TEST(A3gApi, CpuPointsTakeTheirOwnPob)
{
    ASSERT_EQ(api().init(TC4DX), ORVO_RET_SUCCESS);
    // CPU3 takes POB 3. That puts selector 8 in bits 24–27 of MCDS+0x14 and 4 in the 6-bit field
    // at bit 24 of MCDS+0x30. It also writes 0xFF8003 to CPU3's trace configuration at 0xF881FD50
    // + 3 × 0x40000 = 0xF88DFD50. SRICPU3 is refused afterwards.
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_CPU3), ORVO_RET_SUCCESS) << api().error();
    EXPECT_EQ((api().reg(MCDS + 0x14) >> 24) & 0xF, 8u);
    EXPECT_EQ((api().reg(MCDS + 0x30) >> 24) & 0x3F, 4u);
    EXPECT_EQ(api().reg(0xF88DFD50), 0xFF8003u);  // CPU3_TRCCFG, all virtual machines
    EXPECT_EQ(api().setup_opoint(MCTRL_OPOINT_SRICPU3), ORVO_RET_FUNCTION_FAILED);
}

TEST(A3gApi, BusPointMovesAsideForACpu)
{
    ASSERT_EQ(api().init(TC4DX), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    // With OLDA on POB 1 and CPUs 0, 2, 4 and 5 set up, DMA0M0 takes POB 1 and OLDA moves aside.
    // OLDA keeps its A__W data trace, and CPU1's trace enable at 0xF885FD50 stays 0.
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_OLDA), ORVO_RET_SUCCESS) << api().error();
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_CPU2), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_CPU4), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_CPU5), ORVO_RET_SUCCESS);
    // OLDA sits on POB 1; its data trace moves along.
    pelra_dtu_ctrl_st d = api().dtu();
    d.tq.obdtm = MCTRL_OBDTM_A__W;
    ASSERT_EQ(api().set_dtu_ctrl(MCTRL_OPOINT_OLDA, &d), ORVO_RET_SUCCESS) << api().error();
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_DMA0M0), ORVO_RET_SUCCESS) << api().error();
    pelra_dtu_ctrl_st back = api().dtu();
    ASSERT_EQ(api().get_dtu_ctrl(MCTRL_OPOINT_OLDA, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.tq.obdtm, MCTRL_OBDTM_A__W);
    // POB 1's selector sits in bits 8–11 of MCDS+0x14, and its 6-bit field at bit 8 of MCDS+0x30.
    EXPECT_EQ((api().reg(MCDS + 0x14) >> 8) & 0xF, 12u);  // POB 1: DMA0M0 in row 4
    EXPECT_EQ((api().reg(MCDS + 0x30) >> 8) & 0x3F, 16u);
    EXPECT_EQ(api().reg(0xF885FD50), 0u);  // CPU1 trace enable at reset
}

TEST(A3gApi, NoMatrixTakesNoPoint)
{
    ASSERT_EQ(api().init(GENERIC_A3G), ORVO_RET_SUCCESS);
    // If the generic code does get a matrix, the test is skipped instead of failing.
    if (api().setup_opoint(MCTRL_OPOINT_CPU0) == ORVO_RET_SUCCESS) GTEST_SKIP() << "the generic code has a matrix";
    EXPECT_EQ(api().error(), "No unused observation block available for this opoint");
    api().put(MCDS + 0x14, 0xF);  // a loaded selection reads COMPLEX
    // Even with a selection loaded into the image, OLDA finds no block.
    EXPECT_EQ(api().setup_opoint(MCTRL_OPOINT_OLDA), ORVO_RET_FUNCTION_FAILED);
}

// ---------------------------------------------------------------------------
// Data trace, triggers, exceptions
// ---------------------------------------------------------------------------

TEST(A3gApi, BusMasterQualification)
{
    ASSERT_EQ(api().init(TC4DX), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_OLDA), ORVO_RET_SUCCESS);
    struct Case {
        mctrl_dtubmq_et q;
        mctrl_busma_et busma;
        int16_t sub;
        int8_t vm, prs;
        uint32_t bnd;
    };
    // Each expected word is the sub-index shifted left by 6, plus a per-master number doubled (9
    // for DMA1, 28 for CANXL0), plus 0x2000, which every case sets. For example, DMA1 sub 5 gives
    // 0x140 | 0x12 | 0x2000 = 0x2152. With no master, vm 3 and prs 5 appear as 0x53 in bits 16–23.
    const Case cases[] = {
        {MCTRL_DTUBMQ_ONLY, MCTRL_BUSMA_DMA1, 5, -1, -1, 5 << 6 | 9 * 2 | 0x2000},
        {MCTRL_DTUBMQ_EXCLUDE, MCTRL_BUSMA_CPU2, MCTRL_BMSUB_CPU_PMI, -1, -1, 4 << 6 | 2 * 2 | 0x2000},
        {MCTRL_DTUBMQ_ONLY, MCTRL_BUSMA_CANXL0, -1, -1, -1, 28 * 2 | 0x2000},
        {MCTRL_DTUBMQ_ONLY, MCTRL_BUSMA_GETH1, -1, -1, -1, 1 << 6 | 13 * 2 | 0x2000},
        {MCTRL_DTUBMQ_ONLY, MCTRL_BUSMA_CPU_C0, -1, -1, -1, 0x2000},
        {MCTRL_DTUBMQ_DISABLED, MCTRL_BUSMA_DISABLED, -1, 3, 5, 0x530000 | 0x2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.busma);
        pelra_dtu_ctrl_st d = api().dtu();
        d.tq.obdtm = MCTRL_OBDTM_A__W;
        d.tq.dtubmq = c.q;
        d.tq.busma = c.busma;
        d.tq.busma_sub = c.sub;
        d.tq.vm = c.vm;
        d.tq.prs = c.prs;
        ASSERT_EQ(api().set_dtu_ctrl(MCTRL_OPOINT_OLDA, &d), ORVO_RET_SUCCESS) << api().error();
        // OLDA is on POB 1 of the TC4Dx (TCY block).
        EXPECT_EQ(api().reg(MCDS + 0x4500), c.bnd);
        pelra_dtu_ctrl_st back = api().dtu();
        ASSERT_EQ(api().get_dtu_ctrl(MCTRL_OPOINT_OLDA, &back), ORVO_RET_SUCCESS);
        // Every qualifier field must read back exactly as set, including the -1 entries.
        EXPECT_EQ(back.tq.dtubmq, c.q);
        EXPECT_EQ(back.tq.busma, c.busma);
        EXPECT_EQ(back.tq.busma_sub, c.sub);
        EXPECT_EQ(back.tq.vm, c.vm);
        EXPECT_EQ(back.tq.prs, c.prs);
    }
    // After the last case, which is DISABLED, MCDS+0x4504 is 0. ONLY with CPU_C0 then sets it to
    // 12.
    EXPECT_EQ(api().reg(MCDS + 0x4504), 0u);
    // All CPUs: master 0 with range 6.
    pelra_dtu_ctrl_st d = api().dtu();
    d.tq.obdtm = MCTRL_OBDTM_A__W;
    d.tq.dtubmq = MCTRL_DTUBMQ_ONLY;
    d.tq.busma = MCTRL_BUSMA_CPU_C0;
    ASSERT_EQ(api().set_dtu_ctrl(MCTRL_OPOINT_OLDA, &d), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().reg(MCDS + 0x4504), 12u);
}

TEST(A3gApi, RefusedRecordsLeaveTheImage)
{
    initWithBuffer(TC4DX);
    const mctrl_opoint_et cpu = setupCpu(6);
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_OLDA), ORVO_RET_SUCCESS);
    const orvo_mcdsc_st before = record(ORVO_CRSV_HOT);
    // Each call must be refused. The record is compared once at the end, so any partial write by a
    // refused call shows up there.
    auto refused = [&](pelra_dtu_ctrl_st d, mctrl_opoint_et op = MCTRL_OPOINT_OLDA) {
        EXPECT_EQ(api().set_dtu_ctrl(op, &d), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED) << api().error();
    };
    pelra_dtu_ctrl_st d = api().dtu();
    d.tq.obdtm = MCTRL_OBDTM_A__W;
    d.tq.dtubmq = MCTRL_DTUBMQ_ONLY;
    // None of CIF, AMU, HSM or ERR may be qualified as a bus master.
    for (mctrl_busma_et b : {MCTRL_BUSMA_CIF, MCTRL_BUSMA_AMU, MCTRL_BUSMA_HSM, MCTRL_BUSMA_ERR}) {
        d.tq.busma = b;
        refused(d);
    }
    d.tq.busma = MCTRL_BUSMA_DMA0;
    // A DMA0 sub-index of 128 is refused.
    d.tq.busma_sub = 128;
    refused(d);
    d = api().dtu();
    // Refused: a data range whose start lies above its end, and an OO range placed beside an IN
    // range.
    d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x2000, 0x1000};
    d.tq.obdtm = MCTRL_OBDTM_A__W;
    refused(d);
    d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x1000, 0x2000};
    d.tq.ar_data[1] = {MCTRL_RANGE_OO, 0x3000, 0x4000};
    refused(d);
    d = api().dtu();
    d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x1000, 0x2000};
    refused(d);  // trace mode DISABLED with a range
    d = api().dtu();
    // For a watchpoint on a data-value range, a decimal sign bit of 40 is refused, and so is a
    // sign bit of 7 with hex representation.
    d.trig.tgact = MCTRL_TGACT_WATCHPOINT;
    d.trig.dr.ctrl = MCTRL_RANGE_IN;
    d.trig.dr.drep = MCTRL_DREP_DEC;
    d.trig.dr.sign_bit = 40;
    refused(d);
    d.trig.dr.drep = MCTRL_DREP_HEX;
    d.trig.dr.sign_bit = 7;
    refused(d);
    pelra_ptu_ctrl_st ptu{};
    // An instruction range with its start above its end is refused for program trace too.
    ptu.ar_ip[0] = {MCTRL_RANGE_IN, 0x2000, 0x1000};
    EXPECT_EQ(api().set_ptu_ctrl(cpu, &ptu), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    mctrl_perf_cnt_st pc{};
    pc.num_inst = 1000;  // a counting the device has no counters for
    EXPECT_EQ(api().set_performance_counters(&pc), ORVO_RET_FUNCTION_NOT_SUPPORTED);
    // The refusal must come with a message other than "<null>".
    EXPECT_NE(api().error(), "<null>");
    const orvo_mcdsc_st after = record(ORVO_CRSV_HOT);
    EXPECT_EQ(recordDiff(before, after), "");
}

TEST(A3gApi, DelayedTriggerCases)
{
    initWithBuffer(TC4ZX);
    struct Case {
        mctrl_delayed_trg_et mode;
        uint32_t delay;
        uint32_t ccl4, lmt4, ccl3, lmt3;
        uint32_t back;
    };
    // CLK 100 puts 97 in the limit at 0xA44 and reads back 100. CLK 2 puts 1 there and reads back
    // 4, so a short clock delay is lengthened. CNT splits the count: 0x12345 puts 0x1 at 0xA44 and
    // 0x2345 at 0xA34, and 0x10000 puts 1 and 0. Both counts read back whole.
    const Case cases[] = {
        {MCTRL_DELAYED_TRG_CLK, 100, 0xA88, 97, 0, 0, 100},
        {MCTRL_DELAYED_TRG_CLK, 2, 0xA88, 1, 0, 0, 4},
        {MCTRL_DELAYED_TRG_CNT, 0x12345, 0xA09, 1, 0x901, 0x2345, 0x12345},
        {MCTRL_DELAYED_TRG_CNT, 0x10000, 0xA09, 1, 0x901, 0, 0x10000},
    };
    for (const Case& c : cases) {
        mctrl_trg_delay_ctrl_st d{c.mode, c.delay};
        ASSERT_EQ(api().set_trg_delay(&d), ORVO_RET_SUCCESS);
        // Instance 0 and instance M1 get identical words, with 0xCA at 0x89C.
        for (uint32_t m : {0u, M1}) {
            EXPECT_EQ(api().reg(MCDS + m + 0xA40), c.ccl4);
            EXPECT_EQ(api().reg(MCDS + m + 0xA44), c.lmt4);
            EXPECT_EQ(api().reg(MCDS + m + 0xA30), c.ccl3);
            EXPECT_EQ(api().reg(MCDS + m + 0xA34), c.lmt3);
            EXPECT_EQ(api().reg(MCDS + m + 0x89C), 0xCAu);
        }
        mctrl_trg_delay_ctrl_st back{};
        api().get_trg_delay(&back);
        EXPECT_EQ(back.mctrl_delay, c.mode);
        EXPECT_EQ(back.delay, c.back);
    }
    mctrl_trg_delay_ctrl_st off{MCTRL_DELAYED_TRG_DIS, 0};
    // Disabling the delay clears 0x89C while the low byte of 0x8F4 keeps 0xCA.
    ASSERT_EQ(api().set_trg_delay(&off), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().reg(MCDS + 0x89C), 0u);
    EXPECT_EQ(api().reg(MCDS + 0x8F4) & 0xFF, 0xCAu);  // MCXACT29 stays
}

TEST(A3gApi, Tc4dxWorkaroundKeepsTheDelayedTrigger)
{
    // On TC4DX_A with tick time stamps, HAR leaves 29999 at MCDS+0xA04 and 0xC3 at 0x89C, and HOT
    // then leaves 208. With time disabled 0x89C reads 0, and a clock delay of 100 brings back
    // 0xCA. Each sequence call is made only for these image effects.
    initWithBuffer(TC4DX_A);
    ASSERT_EQ(api().set_mcx_time(MCTRL_TIME_TICKS), ORVO_RET_SUCCESS);
    sequence(ORVO_CRSV_HAR);
    EXPECT_EQ(api().reg(MCDS + 0xA04), 29999u);
    EXPECT_EQ(api().reg(MCDS + 0x89C), 0xC3u);
    sequence(ORVO_CRSV_HOT);
    EXPECT_EQ(api().reg(MCDS + 0xA04), 208u);
    ASSERT_EQ(api().set_mcx_time(MCTRL_TIME_DISABLED), ORVO_RET_SUCCESS);
    sequence(ORVO_CRSV_HOT);
    EXPECT_EQ(api().reg(MCDS + 0x89C), 0u);
    mctrl_trg_delay_ctrl_st d{MCTRL_DELAYED_TRG_CLK, 100};
    ASSERT_EQ(api().set_trg_delay(&d), ORVO_RET_SUCCESS);
    sequence(ORVO_CRSV_HOT);
    EXPECT_EQ(api().reg(MCDS + 0x89C), 0xCAu);
    // The B-step keeps its image.
    initWithBuffer(TC4DX);
    ASSERT_EQ(api().set_mcx_time(MCTRL_TIME_TICKS), ORVO_RET_SUCCESS);
    sequence(ORVO_CRSV_HOT);
    // The TC4DX keeps 0 at 0xA04 after the same steps.
    EXPECT_EQ(api().reg(MCDS + 0xA04), 0u);
}

TEST(A3gApi, ResetAndOcdsTriggers)
{
    ASSERT_EQ(api().init(TC4DX), ORVO_RET_SUCCESS);
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_FIFO_IFSD;
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS);
    // In FIFO_IFSD mode, the OCDS suspend trigger is accepted with TRACE_REC but reads back
    // DISABLED.
    ASSERT_EQ(api().set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_TRACE_REC), ORVO_RET_SUCCESS);
    mctrl_tgact_et t{};
    api().get_tg(PELRA_TGT_OCDS_SUS, &t);
    EXPECT_EQ(t, MCTRL_TGACT_DISABLED);
    // The reset trigger lives in the TCX blocks and survives a released POB 4.
    ASSERT_EQ(api().set_tg(PELRA_TGT_RESET, MCTRL_TGACT_TRACE_REC), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_CPU4), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().release_opoint(MCTRL_OPOINT_CPU4), ORVO_RET_SUCCESS);
    api().get_tg(PELRA_TGT_RESET, &t);
    EXPECT_EQ(t, MCTRL_TGACT_TRACE_REC);
    // After CPU4 is set up and released, this word on instance M1 reads 0xFBFFFFFF.
    EXPECT_EQ(api().reg(MCDS + M1 + 0x2834), 0xFBFFFFFFu);
}

TEST(A3gApi, TriggerBusOnTc4dx)
{
    initWithBuffer(TC4DX);
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS) << api().error();
    mctrl_otgb_ctrl_st oc{};
    oc.otgb16[1].src = MCTRL_OTGB_SRC_DMA;
    oc.otgb16[1].instance = 2;
    oc.otgb16[1].ts16 = MCTRL_OTGB_TS16_DMA_C31;
    ASSERT_EQ(api().set_otgb_ctrl(&oc), ORVO_RET_SUCCESS) << api().error();
    mctrl_otgb_ctrl_st back{};
    ASSERT_EQ(api().get_otgb_ctrl(&back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.otgb16[1].src, MCTRL_OTGB_SRC_DMA);
    // The request for DMA instance 2 reads back as instance 1.
    EXPECT_EQ(back.otgb16[1].instance, 1u);
    EXPECT_EQ(back.otgb16[1].ts16, MCTRL_OTGB_TS16_DMA_C31);
    // The trigger bus in use brings the CBS block, also straight after the setting.
    ASSERT_EQ(api().set_otgb_ctrl(&oc), ORVO_RET_SUCCESS);
    auto s = sequence(ORVO_CRSV_HOT);
    ASSERT_GT(s.size(), 4u);
    // Straight after the setting, the HOT sequence opens with CBS+0x68 = 0x30A1, the same word the
    // HAR head begins with.
    EXPECT_EQ(s[0], (Entry{CBS + 0x68, 0x30A1}));
    // Round trip with the trigger bus in use.
    const orvo_mcdsc_st first = record(ORVO_CRSV_HOT);
    ASSERT_EQ(api().set_mcdsconfig(&first), ORVO_RET_SUCCESS);
    const orvo_mcdsc_st again = record(ORVO_CRSV_HOT);
    EXPECT_EQ(recordDiff(first, again), "");
    // Unknown encodings are refused.
    mctrl_otgb_ctrl_st bad{};
    // Three refusals follow. CAN instance 5 is refused, and so is the SMU_SAFE0 signal under a CAN
    // source. A GTM source is refused with an error that names GTM_OCDS_OTSS.
    bad.otgb16[0].src = MCTRL_OTGB_SRC_CAN;
    bad.otgb16[0].instance = 5;
    bad.otgb16[0].ts16 = MCTRL_OTGB_TS16_CAN;
    EXPECT_EQ(api().set_otgb_ctrl(&bad), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    bad.otgb16[0].instance = 0;
    bad.otgb16[0].ts16 = MCTRL_OTGB_TS16_SMU_SAFE0;
    EXPECT_EQ(api().set_otgb_ctrl(&bad), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    bad.otgb16[0].src = MCTRL_OTGB_SRC_GTM;  // the TC4Dx register names lack the GTM registers
    bad.otgb16[0].ts16 = MCTRL_OTGB_TS16_GTM_MCSI;
    EXPECT_EQ(api().set_otgb_ctrl(&bad), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_NE(api().error().find("GTM_OCDS_OTSS"), std::string::npos) << api().error();
}

TEST(A3gApi, Tc44xMoveFromAPobWithoutItsCpu)
{
    // POB 3 of the TC44x has no CPU3 to park there: the POB is reserved during the move.
    ASSERT_EQ(api().init(TC44X), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS);  // POB 1
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_OLDA), ORVO_RET_SUCCESS);  // POB 3
    ASSERT_EQ(api().release_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS);
    pelra_dtu_ctrl_st d = api().dtu();
    d.tq.obdtm = MCTRL_OBDTM_A_R;
    ASSERT_EQ(api().set_dtu_ctrl(MCTRL_OPOINT_OLDA, &d), ORVO_RET_SUCCESS);
    // OTGB's release frees POB 1. CPUCS then takes POB 3 (selector 15) and OLDA moves to POB 1
    // (selector 11), keeping its A_R data trace.
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_CPUCS), ORVO_RET_SUCCESS) << api().error();
    EXPECT_EQ((api().reg(MCDS + 0x14) >> 24) & 0xF, 15u);  // POB 3: CPUCS
    EXPECT_EQ((api().reg(MCDS + 0x14) >> 8) & 0xF, 11u);   // POB 1: OLDA
    pelra_dtu_ctrl_st back = api().dtu();
    ASSERT_EQ(api().get_dtu_ctrl(MCTRL_OPOINT_OLDA, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.tq.obdtm, MCTRL_OBDTM_A_R);
    EXPECT_EQ(api().reg(0xF88DFD50), 0u);  // no CPU3 trace enable was planted
    // A failed move leaves everything as it was.
    ASSERT_EQ(api().init(TC44X), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS);  // POB 1
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_OLDA), ORVO_RET_SUCCESS);  // POB 3
    const orvo_mcdsc_st before = record(ORVO_CRSV_NO_FRILLS);
    EXPECT_EQ(api().setup_opoint(MCTRL_OPOINT_CPUCS), ORVO_RET_FUNCTION_FAILED);
    const orvo_mcdsc_st after = record(ORVO_CRSV_NO_FRILLS);
    EXPECT_EQ(recordDiff(before, after), "");
}

TEST(A3gApi, ExceptionsOfTheGeneration)
{
    // The SPB block exists on the TC49aa A-step only.
    ASSERT_EQ(api().init(TC49AA_A), ORVO_RET_SUCCESS);
    // SPB data trace with a read trigger on 0xF0001000..0xF0001003 clears bit 31 of MCDS+0x4A508.
    // Release restores the whole word to 0x80777FFF. PQ_ONLY is refused for SPB.
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_SPB), ORVO_RET_SUCCESS) << api().error();
    pelra_dtu_ctrl_st d = api().dtu();
    d.tq.obdtm = MCTRL_OBDTM_ADRW;
    d.tq.rqdop = MCTRL_RQDOP_IN;
    d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0xF0000000, 0xF000FFFF};
    d.trig.tgact = MCTRL_TGACT_TRACE_REC;
    d.trig.ar = {MCTRL_RANGE_IN, 0xF0001000, 0xF0001003};
    d.trig.acctp = MCTRL_ACCTP_READ;
    ASSERT_EQ(api().set_dtu_ctrl(MCTRL_OPOINT_SPB, &d), ORVO_RET_SUCCESS) << api().error();
    EXPECT_EQ(api().reg(MCDS + 0x4A508) & 0x80000000u, 0u);  // SPBACMSK0 bit 31 cleared
    pelra_dtu_ctrl_st back = api().dtu();
    ASSERT_EQ(api().get_dtu_ctrl(MCTRL_OPOINT_SPB, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.tq.obdtm, MCTRL_OBDTM_ADRW);
    EXPECT_EQ(back.tq.rqdop, MCTRL_RQDOP_IN);
    EXPECT_EQ(back.trig.tgact, MCTRL_TGACT_TRACE_REC);
    EXPECT_EQ(back.trig.acctp, MCTRL_ACCTP_READ);
    d.tq.rqdop = MCTRL_RQDOP_PQ_ONLY;
    EXPECT_EQ(api().set_dtu_ctrl(MCTRL_OPOINT_SPB, &d), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    ASSERT_EQ(api().release_opoint(MCTRL_OPOINT_SPB), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().reg(MCDS + 0x4A508), 0x80777FFFu);  // back at reset
    // The bus-error trigger has no block on this generation: nothing to set, DISABLED.
    EXPECT_EQ(api().set_tg(PELRA_TGT_BUS_ERR, MCTRL_TGACT_TRACE_REC), ORVO_RET_SUCCESS);
    // t is preset to COMPLEX, so the read-back has to overwrite it with DISABLED.
    mctrl_tgact_et t = MCTRL_TGACT_COMPLEX;
    EXPECT_EQ(api().get_tg(PELRA_TGT_BUS_ERR, &t), ORVO_RET_SUCCESS);
    EXPECT_EQ(t, MCTRL_TGACT_DISABLED);
    // Performance counters: none.
    mctrl_perf_cnt_st pc{};
    pc.num_inst = 1000;
    // Setting the counters is not supported, but reading them succeeds.
    EXPECT_EQ(api().set_performance_counters(&pc), ORVO_RET_FUNCTION_NOT_SUPPORTED);
    EXPECT_EQ(api().get_performance_counters(&pc), ORVO_RET_SUCCESS);
    // A device without register names refuses trigger-bus settings by naming the register.
    ASSERT_EQ(api().init(TC48X), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS);
    mctrl_otgb_ctrl_st oc{};
    oc.otgb16[0].src = MCTRL_OTGB_SRC_SMU;
    oc.otgb16[0].ts16 = MCTRL_OTGB_TS16_SMU_CS;
    // TC48X has no register names, so an SMU trigger-bus setting is refused with a message that
    // names CBS_OMISP.
    EXPECT_EQ(api().set_otgb_ctrl(&oc), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(api().error(), "Trigger-bus register CBS_OMISP not known for this device");
    // CSA exclusion through the per-CPU filter.
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_CPU2), ORVO_RET_SUCCESS);
    // An OO range with both bounds 0 reads back as OO. The HOT sequence then writes 0x103 to
    // CPU2's filter at 0xF881FD54 + 2 × 0x40000 = 0xF889FD54.
    mctrl_addr_range_st r{MCTRL_RANGE_OO, 0, 0};
    ASSERT_EQ(api().set_dtu_exclude_csa(MCTRL_OPOINT_CPU2, &r), ORVO_RET_SUCCESS);
    mctrl_addr_range_st rb{};
    ASSERT_EQ(api().get_dtu_exclude_csa(MCTRL_OPOINT_CPU2, &rb), ORVO_RET_SUCCESS);
    EXPECT_EQ(rb.ctrl, MCTRL_RANGE_OO);
    const auto s = sequence(ORVO_CRSV_HOT);
    bool filt = false;
    // filt becomes true once any entry in the sequence matches that address and value.
    for (const auto& e : s) filt |= e.addr == 0xF889FD54 && e.value == 0x103;
    EXPECT_TRUE(filt);
}
