// Trace settings through libpelra.so: round trips per block kind and generation,
// refused records, fixed triggers, program trace, delayed trigger and performance
// counters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings_api.h"

using namespace settest;

namespace {

// Drives the trace settings calls of the Pelra wrapper returned by api() and checks both the
// records they read back and the raw register image they leave. Most tests run once per GENS entry
// through the Settings fixture, whose SetUp calls init with that generation's device; the rest
// call init themselves, sometimes twice to switch generation. reg() takes a register offset, while
// put() takes a full bus address, so hand-written patterns add the generation's base to the
// offset. Two image() snapshots compared for equality prove that a refused or empty call wrote
// nothing. set_dtu_ctrl and set_ptu_ctrl on a point not yet passed to setup_opoint are refused
// with "Call pelra_setup_opoint() first", though set_dtu_ctrl on SPB succeeds here without it.
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC29X = 0x001E9083;
constexpr uint32_t TC35X = 0x0020A083;
// Bus bases per generation: put() needs them in front of a register offset, reg() does not.
constexpr uint32_t A1G_BASE = 0xF90E8000;
constexpr uint32_t A2G_BASE = 0xFA010000;

// One generation under test: a2g selects the second-generation expectations throughout, and
// sri_point must be passed to setup_opoint before any call on it.
struct Gen {
    const char* name;
    uint32_t device;
    bool a2g;
    mctrl_opoint_et sri_point;  // a point an SRI bus observation block takes
    uint32_t base;              // bus address of the trace unit
};
const Gen GENS[] = {
    {"A1g", TC29X, false, MCTRL_OPOINT_SRICPU1, A1G_BASE},
    {"A2g", TC39X_B, true, MCTRL_OPOINT_DMA, A2G_BASE},
};

// Names each instance after Gen::name, so gtest reports names such as
// Gens/Settings.StatusTraceRoundTrip/A1g; the names must stay unique and identifier-safe.
std::string genName(const testing::TestParamInfo<Gen>& i) { return i.param.name; }

// Builds a range in member order ctrl, start, end; start above end is allowed here so tests can
// build refused or swapped ranges.
mctrl_addr_range_st rng(mctrl_range_et c, uint32_t s, uint32_t e) { return {c, s, e}; }

// Bounds are compared only when both sides carry the same enabled control, so a disabled range
// passes whatever bounds the library leaves in it, and a control mismatch is reported once instead
// of three times.
void expectSameRange(const mctrl_addr_range_st& a, const mctrl_addr_range_st& b, const char* what)
{
    EXPECT_EQ(a.ctrl, b.ctrl) << what;
    if (a.ctrl != MCTRL_RANGE_DISABLED && a.ctrl == b.ctrl) {
        EXPECT_EQ(a.start, b.start) << what;
        EXPECT_EQ(a.end, b.end) << what;
    }
}

// Compares every field get_dtu_ctrl fills, including vm and prs, which the records here leave at
// their initialised values. The data range's representation, sign bit, bounds and mask count only
// when the expected range is enabled, since a disabled data comparator has nothing to read back.
void expectSameDtu(const pelra_dtu_ctrl_st& got, const pelra_dtu_ctrl_st& want)
{
    EXPECT_EQ(got.tq.statecdtn, want.tq.statecdtn);
    EXPECT_EQ(got.tq.obdtm, want.tq.obdtm);
    EXPECT_EQ(got.tq.dtubmq, want.tq.dtubmq);
    EXPECT_EQ(got.tq.busma, want.tq.busma);
    EXPECT_EQ(got.tq.busma_sub, want.tq.busma_sub);
    EXPECT_EQ(got.tq.vm, want.tq.vm);
    EXPECT_EQ(got.tq.prs, want.tq.prs);
    EXPECT_EQ(got.tq.rqdop, want.tq.rqdop);
    expectSameRange(got.tq.ar_data[0], want.tq.ar_data[0], "ar_data[0]");
    expectSameRange(got.tq.ar_data[1], want.tq.ar_data[1], "ar_data[1]");
    const pelra_dtu_ctrl_trig_st& g = got.trig;
    const pelra_dtu_ctrl_trig_st& w = want.trig;
    EXPECT_EQ(g.tgact, w.tgact);
    EXPECT_EQ(g.statecdtn, w.statecdtn);
    EXPECT_EQ(g.ip_trig_condition, w.ip_trig_condition);
    EXPECT_EQ(g.acctp, w.acctp);
    expectSameRange(g.ar, w.ar, "trig.ar");
    EXPECT_EQ(g.dr.ctrl, w.dr.ctrl);
    if (w.dr.ctrl != MCTRL_RANGE_DISABLED) {
        EXPECT_EQ(g.dr.drep, w.dr.drep);
        EXPECT_EQ(g.dr.sign_bit, w.dr.sign_bit);
        EXPECT_EQ(g.dr.start, w.dr.start);
        EXPECT_EQ(g.dr.end, w.dr.end);
        EXPECT_EQ(g.dr.mask, w.dr.mask);
    }
}

// p is bound to api() when the fixture is built, before SetUp runs init; a failing init ends the
// test in SetUp, so no test body runs on an unprepared model.
class Settings : public testing::TestWithParam<Gen> {
protected:
    void SetUp() override { ASSERT_EQ(api().init(GetParam().device), ORVO_RET_SUCCESS); }
    const Pelra& p = api();
};

INSTANTIATE_TEST_SUITE_P(Gens, Settings, testing::ValuesIn(GENS), genName);

// ---------------------------------------------------------------------------
// Data trace round trips
// ---------------------------------------------------------------------------

struct Block {
    // what labels the block in failure traces; pob selects the POB record shape in recordFor, and
    // dwidth64 selects a trigger data range whose bounds and mask need more than 32 bits.
    const char* what;
    mctrl_opoint_et point;
    bool pob;
    bool dwidth64;
};

// Builds a record one block kind accepts: first the qualification, then the trigger part unless
// the action is DISABLED. A POB gets two IN data ranges with a request-and-operation mode, SPB one
// range with bus-master exclusion, and the SRI bus block two OUT-OF ranges limited to DMA channel
// 5. The refusal cases spoil this record, so it has to stay accepted on both generations.
pelra_dtu_ctrl_st recordFor(const Block& b, const Gen& g, mctrl_tgact_et tgact)
{
    pelra_dtu_ctrl_st d = dtuInit();
    if (b.pob) {
        d.tq.ar_data[0] = rng(MCTRL_RANGE_IN, 0x70000000, 0x7000FFFF);
        d.tq.ar_data[1] = rng(MCTRL_RANGE_IN, 0x70100000, 0x7010FFFF);
        d.tq.rqdop = MCTRL_RQDOP_PQ_OR_IN;
        d.tq.statecdtn = MCTRL_STATECDTN_OO;
        // ADR only on the second generation; RefusedRecordsChangeNothing shows that the first
        // generation refuses it for a CPU POB and names MCTRL_OBDTM_ADR in the error.
        d.tq.obdtm = g.a2g ? MCTRL_OBDTM_ADR : MCTRL_OBDTM_AD_W;
    } else if (b.point == MCTRL_OPOINT_SPB) {
        // SPB carries a single range, so ar_data[1] keeps its initialised disabled value.
        d.tq.ar_data[0] = rng(MCTRL_RANGE_IN, 0xF0000000, 0xF00FFFFF);
        d.tq.rqdop = MCTRL_RQDOP_IN;  // derived from the range on reading
        d.tq.dtubmq = MCTRL_DTUBMQ_EXCLUDE;
        d.tq.busma = MCTRL_BUSMA_CPU_C0;
        d.tq.busma_sub = MCTRL_BMSUB_CPU_DMI;
        d.tq.obdtm = MCTRL_OBDTM_ADRW;
    } else {
        // Both ranges are OUT-OF; mixing IN and OUT-OF in one record is refused, as the tq.ar_data
        // case below shows.
        d.tq.ar_data[0] = rng(MCTRL_RANGE_OO, 0x100, 0x1FF);
        d.tq.ar_data[1] = rng(MCTRL_RANGE_OO, 0x400, 0x4FF);
        d.tq.statecdtn = MCTRL_STATECDTN_IN;
        d.tq.dtubmq = MCTRL_DTUBMQ_ONLY;
        d.tq.busma = MCTRL_BUSMA_DMA0;
        d.tq.busma_sub = 5;
        d.tq.obdtm = MCTRL_OBDTM_A_R;
    }
    d.trig.tgact = tgact;
    // With the trigger off, the trigger fields stay as dtuInit left them, so the read back must
    // match the initialised values.
    if (tgact == MCTRL_TGACT_DISABLED) return d;
    // The trigger state condition depends on the block shape, and ip_trig_condition is filled in
    // only for a POB.
    d.trig.statecdtn = b.pob ? MCTRL_STATECDTN_NOCO : MCTRL_STATECDTN_OO;
    d.trig.ar = rng(MCTRL_RANGE_IN, 0x1000, 0x1FFF);
    d.trig.acctp = MCTRL_ACCTP_READ;
    if (b.pob) d.trig.ip_trig_condition = MCTRL_RANGE_OO;
    d.trig.dr.ctrl = MCTRL_RANGE_OO;
    // Start 0x100000000 and mask 0x1FFFFFFFF need more than 32 bits, so the block must keep the
    // high half. SPB uses the 32-bit decimal variant, and the trig.dr refusal case shows that SPB
    // refuses a hex mask of 0x100000000.
    if (b.dwidth64) {
        d.trig.dr.drep = MCTRL_DREP_HEX;
        d.trig.dr.start = 0x100000000ull;
        d.trig.dr.end = 0x1000000FFull;
        d.trig.dr.mask = 0x1FFFFFFFFull;
    } else {
        d.trig.dr.drep = MCTRL_DREP_DEC;  // unsigned decimal
        d.trig.dr.start = 10;
        d.trig.dr.end = 1000;
        d.trig.dr.mask = 0xFFFF;
    }
    return d;
}

// Three blocks times five actions gives fifteen round trips per generation; after each block's
// loop, a dtuInit record switches that block off again.
TEST_P(Settings, DataTraceRoundTripPerBlockAndAction)
{
    const Gen& g = GetParam();
    const Block blocks[] = {
        {"POB", MCTRL_OPOINT_CPU0, true, true},
        {"SRI BOB", g.sri_point, false, true},
        {"SPB BOB", MCTRL_OPOINT_SPB, false, false},
    };
    // Both bus points must be set up before set_dtu_ctrl; SPB needs no setup.
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(p.setup_opoint(g.sri_point), ORVO_RET_SUCCESS) << p.error();
    const mctrl_tgact_et actions[] = {MCTRL_TGACT_DISABLED, MCTRL_TGACT_TRACE_REC, MCTRL_TGACT_WATCHPOINT,
                                      MCTRL_TGACT_WP_WITH_TS, MCTRL_TGACT_TIMESTAMP};
    for (const Block& b : blocks) {
        for (mctrl_tgact_et a : actions) {
            SCOPED_TRACE(std::string(b.what) + " action " + std::to_string(a));
            const pelra_dtu_ctrl_st d = recordFor(b, g, a);
            ASSERT_EQ(p.set_dtu_ctrl(b.point, &d), ORVO_RET_SUCCESS) << p.error();
            pelra_dtu_ctrl_st back;
            // The 0x5A fill makes any field get_dtu_ctrl leaves unwritten show up as a mismatch
            // rather than as a lucky zero.
            std::memset(&back, 0x5A, sizeof(back));
            ASSERT_EQ(p.get_dtu_ctrl(b.point, &back), ORVO_RET_SUCCESS);
            expectSameDtu(back, d);
        }
        // Switching the block's data trace off reads back as the initialised record.
        const pelra_dtu_ctrl_st off = dtuInit();
        ASSERT_EQ(p.set_dtu_ctrl(b.point, &off), ORVO_RET_SUCCESS);
        pelra_dtu_ctrl_st back;
        ASSERT_EQ(p.get_dtu_ctrl(b.point, &back), ORVO_RET_SUCCESS);
        expectSameDtu(back, off);
    }
}

// ACCTP_ALL is accepted on both generations, but the first reads it back as WRITE while the second
// keeps ALL.
TEST_P(Settings, FirstGenerationPobReadsAllAsWrite)
{
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    pelra_dtu_ctrl_st d = recordFor({"POB", MCTRL_OPOINT_CPU0, true, true}, GetParam(), MCTRL_TGACT_WATCHPOINT);
    d.trig.acctp = MCTRL_ACCTP_ALL;
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &d), ORVO_RET_SUCCESS);
    pelra_dtu_ctrl_st back;
    ASSERT_EQ(p.get_dtu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.trig.acctp, GetParam().a2g ? MCTRL_ACCTP_ALL : MCTRL_ACCTP_WRITE);
}

TEST_P(Settings, StatusTraceRoundTrip)
{
    const Gen& g = GetParam();
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU1), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.setup_opoint(g.sri_point), ORVO_RET_SUCCESS);
    for (mctrl_opoint_et op : {MCTRL_OPOINT_CPU1, g.sri_point, MCTRL_OPOINT_SPB}) {
        for (mctrl_dienc_et v : {MCTRL_DIENC_ENABLED, MCTRL_DIENC_DISABLED}) {
            ASSERT_EQ(p.set_dcu(op, v), ORVO_RET_SUCCESS) << p.error();
            // back starts at COMPLEX, which neither case writes, so a get that leaves it untouched
            // fails; ending on DISABLED leaves each point off.
            mctrl_dienc_et back = MCTRL_DIENC_COMPLEX;
            ASSERT_EQ(p.get_dcu(op, &back), ORVO_RET_SUCCESS);
            EXPECT_EQ(back, v) << op;
        }
    }
}

// Writes records for a CPU POB and the second SRI block on a second-generation device and checks
// their comparator registers directly.
TEST(SettingsA2g, CpuPobAccessKindAndBusMasterBits)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    pelra_dtu_ctrl_st d = dtuInit();
    d.tq.obdtm = MCTRL_OBDTM_A__W;
    d.tq.rqdop = MCTRL_RQDOP_IN;
    d.tq.ar_data[0] = rng(MCTRL_RANGE_IN, 0x1000, 0x1FFF);
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &d), ORVO_RET_SUCCESS);
    // tcOf(true, 0) is the register offset of trace unit 0 on the second generation; every TCX
    // register is read at its offset plus this.
    const uint32_t tc = p.tcOf(true, 0);
    // A__W with IN 0x1000..0x1FFF gives mask 0x5000 and bound 0x1000, the same values
    // CpuPobIgnoresBusMasterQualification expects for this mode.
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACMSK0 + tc), 0x5000u);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACBND0 + tc), 0x1000u);
    EXPECT_EQ((p.reg(ROA_MCDS_TCXEVT6 + tc) >> 20) & 3u, 2u);  // master input EIQ_DIRECT
    pelra_dtu_ctrl_st back;
    ASSERT_EQ(p.get_dtu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
    // A CPU POB stores no bus-master qualification, so it reads back DISABLED.
    EXPECT_EQ(back.tq.dtubmq, MCTRL_DTUBMQ_DISABLED);

    // SRI BOB 1 (DMA) with all CPUs: master 1, range 5, plus the access bit of a write mode.
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_DMA), ORVO_RET_SUCCESS);
    // dtuInit leaves no range, so only the bus master and mode bits reach the SRI block's
    // comparator.
    d = dtuInit();
    d.tq.obdtm = MCTRL_OBDTM_AD_W;
    d.tq.dtubmq = MCTRL_DTUBMQ_ONLY;
    d.tq.busma = MCTRL_BUSMA_CPU_C0;
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_DMA, &d), ORVO_RET_SUCCESS);
    // As the comment above says: bound 0x1002 is the write-mode bit 0x1000 plus master 1 times 2,
    // and range 10 is 5 times 2.
    EXPECT_EQ(p.reg(ROA_MCDS_SRI2ACBND0), 0x1002u);
    EXPECT_EQ(p.reg(ROA_MCDS_SRI2ACRNG0), 10u);
    EXPECT_EQ(p.reg(ROA_MCDS_SRI2ACMSK0), 0x101Eu);
    ASSERT_EQ(p.get_dtu_ctrl(MCTRL_OPOINT_DMA, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.tq.busma, MCTRL_BUSMA_CPU_C0);
    // A DMA channel: mask 0x3FE, bound 8 * 2 | 5 << 5.
    d.tq.busma = MCTRL_BUSMA_DMA0;
    d.tq.busma_sub = 5;
    d.tq.obdtm = MCTRL_OBDTM_A_R;
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_DMA, &d), ORVO_RET_SUCCESS);
    // 8 * 2 | 5 << 5 is 16 | 160 = 0xB0. With A_R the mode bit is 0x2000, not the 0x1000 seen for
    // AD_W, which gives bound 0x20B0 and mask 0x23FE.
    EXPECT_EQ(p.reg(ROA_MCDS_SRI2ACBND0), 0x20B0u);
    EXPECT_EQ(p.reg(ROA_MCDS_SRI2ACMSK0), 0x23FEu);
    ASSERT_EQ(p.get_dtu_ctrl(MCTRL_OPOINT_DMA, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.tq.busma_sub, 5);
}

// A POB that observes a CPU has no bus-master qualification: whatever the record asks,
// the comparator selects the access kind and its input passes directly, so the image
// is the one of the same record without qualification (an inverted input would stop
// the whole data trace of the POB).
TEST(SettingsA2g, CpuPobIgnoresBusMasterQualification)
{
    // Each row is set twice, first without qualification to capture image(), then with EXCLUDE or
    // ONLY and master CPU3; the second write must leave the same whole image and the listed
    // comparator values.
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    const uint32_t tc = p.tcOf(true, 0);
    struct Row {
        mctrl_obdtm_et obdtm;
        mctrl_dtubmq_et dtubmq;
        uint32_t msk, bnd, rng;
    };
    // ADRW covers reads and writes and is the only row with a non-zero range register, 0x2000.
    // ONLY on AD_W yields the same values as A__W.
    const Row rows[] = {
        {MCTRL_OBDTM_A__W, MCTRL_DTUBMQ_EXCLUDE, 0x5000, 0x1000, 0},
        {MCTRL_OBDTM_A_R, MCTRL_DTUBMQ_EXCLUDE, 0x6000, 0x2000, 0},
        {MCTRL_OBDTM_ADRW, MCTRL_DTUBMQ_EXCLUDE, 0x7000, 0x1000, 0x2000},
        {MCTRL_OBDTM_AD_W, MCTRL_DTUBMQ_ONLY, 0x5000, 0x1000, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.obdtm) + " " + std::to_string(r.dtubmq));
        pelra_dtu_ctrl_st d = dtuInit();
        d.tq.obdtm = r.obdtm;
        d.tq.rqdop = MCTRL_RQDOP_PQ_OR_IN;
        d.tq.ar_data[0] = rng(MCTRL_RANGE_IN, 0x1000, 0x1FFF);
        ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &d), ORVO_RET_SUCCESS);
        const std::vector<uint32_t> plain = p.image();
        d.tq.dtubmq = r.dtubmq;
        d.tq.busma = MCTRL_BUSMA_CPU3;
        ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &d), ORVO_RET_SUCCESS);
        EXPECT_EQ((p.reg(ROA_MCDS_TCXEVT6 + tc) >> 20) & 3u, 2u);  // master input EIQ_DIRECT
        EXPECT_EQ(p.reg(ROA_MCDS_TCXACMSK0 + tc), r.msk);
        EXPECT_EQ(p.reg(ROA_MCDS_TCXACBND0 + tc), r.bnd);
        EXPECT_EQ(p.reg(ROA_MCDS_TCXACRNG0 + tc), r.rng);
        // Comparing the full image, not only the three comparator registers, shows the
        // qualification wrote nothing elsewhere either.
        EXPECT_TRUE(p.image() == plain);
        pelra_dtu_ctrl_st back;
        ASSERT_EQ(p.get_dtu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
        // The qualification is not stored, so it reads back DISABLED while the mode survives.
        EXPECT_EQ(back.tq.dtubmq, MCTRL_DTUBMQ_DISABLED);
        EXPECT_EQ(back.tq.obdtm, r.obdtm);
    }
}

// First-generation POB action registers: a PQ_ONLY record, then hand-written action values the
// reader has to classify.
TEST(DataTraceRegisters, FirstGenerationPobAndComplexActions)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC29X), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    // tcOf(false, 0) is the first generation's offset for trace unit 0.
    const uint32_t tc = p.tcOf(false, 0);
    pelra_dtu_ctrl_st d = dtuInit();
    d.tq.obdtm = MCTRL_OBDTM_A_RW;
    d.tq.rqdop = MCTRL_RQDOP_PQ_ONLY;
    d.tq.ar_data[0] = rng(MCTRL_RANGE_IN, 0x1000, 0x1FFF);  // not used with PQ_ONLY
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &d), ORVO_RET_SUCCESS);
    // With PQ_ONLY, only ACT3 and ACT4 carry the action; ACT2 and the events EVT10 and EVT12 stay
    // zero.
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT2 + tc), 0u);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT3 + tc), 0xC60000u);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT4 + tc), 0xC60000u);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXEVT10 + tc), 0u);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXEVT12 + tc), 0u);
    pelra_dtu_ctrl_st back;
    ASSERT_EQ(p.get_dtu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.tq.obdtm, MCTRL_OBDTM_A_RW);
    EXPECT_EQ(back.tq.rqdop, MCTRL_RQDOP_PQ_ONLY);
    // The range was accepted but not programmed, so it reads back disabled.
    EXPECT_EQ(back.tq.ar_data[0].ctrl, MCTRL_RANGE_DISABLED);

    // 0xCF and 0xCF000000 read as off.
    p.put(A1G_BASE + ROA_MCDS_TCXACT2 + tc, 0xCF);
    p.put(A1G_BASE + ROA_MCDS_TCXACT3 + tc, 0xCF000000);
    p.put(A1G_BASE + ROA_MCDS_TCXACT4 + tc, 0);
    ASSERT_EQ(p.get_dtu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.tq.obdtm, MCTRL_OBDTM_DISABLED);

    // An action value of the other generation: COMPLEX, and writing it back keeps the
    // action registers.
    p.put(A1G_BASE + ROA_MCDS_TCXACT2 + tc, 0xC6);
    ASSERT_EQ(p.get_dtu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.tq.obdtm, MCTRL_OBDTM_COMPLEX);
    EXPECT_EQ(back.tq.rqdop, MCTRL_RQDOP_COMPLEX);
    // Writing the COMPLEX record back must leave the action registers as loaded, so a
    // read-modify-write of a setting the reader does not know keeps that setting.
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT2 + tc), 0xC6u);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT3 + tc), 0xCF000000u);

    // First-generation SPB access type READ.
    d = dtuInit();
    d.trig.tgact = MCTRL_TGACT_WATCHPOINT;
    d.trig.acctp = MCTRL_ACCTP_READ;
    // Watchpoint with READ on the first-generation SPB gives bound 0x3FF, range 0xFFF and mask
    // 0x800.
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_SPB, &d), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.reg(ROA_MCDS_SPBACBND1), 0x3FFu);
    EXPECT_EQ(p.reg(ROA_MCDS_SPBACRNG1), 0xFFFu);
    EXPECT_EQ(p.reg(ROA_MCDS_SPBACMSK1), 0x800u);
}

TEST(DataTraceRegisters, SecondGenerationTriggerSlots)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    // LMU0 and DMA use the two SRI blocks, whose trigger actions share registers, so each write
    // may touch only its own slots.
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_LMU0), ORVO_RET_SUCCESS);  // SRI block 0
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_DMA), ORVO_RET_SUCCESS);   // SRI block 1
    pelra_dtu_ctrl_st d = dtuInit();
    d.trig.tgact = MCTRL_TGACT_TRACE_REC;
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_LMU0, &d), ORVO_RET_SUCCESS);
    d.trig.tgact = MCTRL_TGACT_WP_WITH_TS;
    d.trig.dr = {MCTRL_RANGE_IN, MCTRL_DREP_HEX, 0, 0, 0, 0x100000000ull};
    // DMA is written after LMU0, so the checks below show the second write left the first one's
    // slots in place.
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_DMA, &d), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.reg(ROA_MCDS_SRIACT15), 0xCEu);
    EXPECT_EQ(p.reg(ROA_MCDS_SRIACT26), 0x0000CE00u);
    EXPECT_EQ(p.reg(ROA_MCDS_SRIACT18), 0x000000CAu);  // block 0's recording slot kept
    // The 0x100000000 data value appears as 0 in SRI2WDMSK1 and 1 in SRI2WDHMSK1: a low and a high
    // word.
    EXPECT_EQ(p.reg(ROA_MCDS_SRI2WDMSK1), 0u);
    EXPECT_EQ(p.reg(ROA_MCDS_SRI2WDHMSK1), 1u);
    // Status trace of the SRI blocks is one setting.
    ASSERT_EQ(p.set_dcu(MCTRL_OPOINT_LMU0, MCTRL_DIENC_ENABLED), ORVO_RET_SUCCESS);
    // Enabling on LMU0 and reading through DMA shows the two SRI points share one status-trace
    // setting; dcu starts DISABLED, so a get that writes nothing fails.
    mctrl_dienc_et dcu = MCTRL_DIENC_DISABLED;
    ASSERT_EQ(p.get_dcu(MCTRL_OPOINT_DMA, &dcu), ORVO_RET_SUCCESS);
    EXPECT_EQ(dcu, MCTRL_DIENC_ENABLED);
    // SPB TIMESTAMP: no watchpoint, time-stamp register whole; without it: COMPLEX.
    d = dtuInit();
    d.trig.tgact = MCTRL_TGACT_TIMESTAMP;
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_SPB, &d), ORVO_RET_SUCCESS);
    // With TIMESTAMP, the watchpoint register SPBACT7 and the data trigger's byte of SPBACT10 stay
    // zero, and SPBACT14 carries 0xC100.
    EXPECT_EQ(p.reg(ROA_MCDS_SPBACT7), 0u);
    EXPECT_EQ(p.reg(ROA_MCDS_SPBACT14), 0x0000C100u);
    EXPECT_EQ(p.reg(ROA_MCDS_SPBACT10) & 0xFF, 0u);
    EXPECT_EQ(p.reg(ROA_MCDS_SPBACMSK1), 0x3000u);
    pelra_dtu_ctrl_st back;
    ASSERT_EQ(p.get_dtu_ctrl(MCTRL_OPOINT_SPB, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.trig.tgact, MCTRL_TGACT_TIMESTAMP);
    // Clearing the time-stamp register leaves an event without any action pattern the reader
    // knows, so it reads COMPLEX.
    p.put(A2G_BASE + ROA_MCDS_SPBACT14, 0);
    ASSERT_EQ(p.get_dtu_ctrl(MCTRL_OPOINT_SPB, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.trig.tgact, MCTRL_TGACT_COMPLEX);
    // A POB that observes no CPU resets its access comparator to 0 when the trigger is off.
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS);
    d = dtuInit();
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_OTGB, &d), ORVO_RET_SUCCESS);
    const uint32_t mux = p.reg(ROA_MCDS_MUX);
    // The trace unit OTGB landed on is taken from the MUX register: 13 in the low four bits
    // selects offset 0, anything else 0x2000.
    const uint32_t tc = (mux & 0xF) == 13 ? 0 : 0x2000;
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACMSK1 + tc), 0u);
}

// ---------------------------------------------------------------------------
// Refused records leave the whole image as it was
// ---------------------------------------------------------------------------

TEST_P(Settings, RefusedRecordsChangeNothing)
{
    // Each refusal must return PARAM_VALUE_NOT_SUPPORTED, put the offending field's name in the
    // error text and leave image() exactly as before.
    const Gen& g = GetParam();
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.setup_opoint(g.sri_point), ORVO_RET_SUCCESS);
    const Block pob = {"POB", MCTRL_OPOINT_CPU0, true, true};
    const Block sri = {"SRI", g.sri_point, false, true};
    const Block spb = {"SPB", MCTRL_OPOINT_SPB, false, false};
    // Valid qualification parts with a refused trigger part, and the other way round:
    // a refusal must not leave the part that was fine written.
    struct Case {
        // field is both the trace label and the text the error must contain; spoil turns a valid
        // recordFor record into a refused one.
        const char* field;
        Block block;
        void (*spoil)(pelra_dtu_ctrl_st*);
    };
    // busma_sub 32 and sign_bit 64 are out of range, while 5 and the default are accepted
    // elsewhere. COND_4DT is refused for a data trigger, though ProgramTraceRoundTrip accepts it
    // for the IP trigger. ar_data[1] as OUT-OF beside an IN ar_data[0] mixes kinds, trig.ar has
    // start 0x2000 above end 0x1000, and 9 and 7 lie outside their enumerations.
    const Case cases[] = {
        {"tq.busma_sub", sri, [](pelra_dtu_ctrl_st* d) { d->tq.busma = MCTRL_BUSMA_DMA0; d->tq.busma_sub = 32; }},
        {"trig.dr.sign_bit", sri, [](pelra_dtu_ctrl_st* d) { d->trig.dr.drep = MCTRL_DREP_DEC; d->trig.dr.sign_bit = 64; d->trig.dr.mask = 0xFF; d->trig.dr.start = 0; d->trig.dr.end = 1; }},
        {"trig.tgact", pob, [](pelra_dtu_ctrl_st* d) { d->trig.tgact = MCTRL_TGACT_COND_4DT; }},
        {"tq.ar_data", pob, [](pelra_dtu_ctrl_st* d) { d->tq.ar_data[1].ctrl = MCTRL_RANGE_OO; }},
        {"trig.ar.end", pob, [](pelra_dtu_ctrl_st* d) { d->trig.ar = rng(MCTRL_RANGE_IN, 0x2000, 0x1000); }},
        {"trig.dr", spb, [](pelra_dtu_ctrl_st* d) { d->trig.dr.drep = MCTRL_DREP_HEX; d->trig.dr.mask = 0x100000000ull; }},
        {"trig.acctp", spb, [](pelra_dtu_ctrl_st* d) { d->trig.acctp = static_cast<mctrl_acctp_et>(9); }},
        {"tq.obdtm", spb, [](pelra_dtu_ctrl_st* d) { d->tq.obdtm = static_cast<mctrl_obdtm_et>(7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The watchpoint action means the trigger part is checked too, so a refusal in one part
        // must not leave the valid other part written.
        pelra_dtu_ctrl_st d = recordFor(c.block, g, MCTRL_TGACT_WATCHPOINT);
        c.spoil(&d);
        const std::vector<uint32_t> before = p.image();
        EXPECT_EQ(p.set_dtu_ctrl(c.block.point, &d), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
        EXPECT_NE(p.error().find(c.field), std::string::npos) << p.error();
        EXPECT_EQ(p.image(), before);
    }

    // Generic lambda: call is any callable returning a status, so the same three checks apply to
    // every set function.
    auto refused = [&](const char* field, auto call) {
        SCOPED_TRACE(field);
        const std::vector<uint32_t> before = p.image();
        EXPECT_EQ(call(), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
        EXPECT_NE(p.error().find(field), std::string::npos) << p.error();
        EXPECT_EQ(p.image(), before);
    };
    pelra_ptu_ctrl_st ptu{};
    ptu.pobptm = MCTRL_POBPTM_FLOW;
    ptu.tgact = MCTRL_TGACT_WATCHPOINT;
    // Start 0x8000 above end 0x7000 is refused for ar_ip_tg, whereas IpQualificationComparators
    // shows a reversed ar_ip range accepted and swapped.
    ptu.ar_ip_tg = rng(MCTRL_RANGE_IN, 0x8000, 0x7000);
    refused("ar_ip_tg", [&] { return p.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu); });
    // The range is made valid again so that the next refusal can only come from pobptm.
    ptu.ar_ip_tg = rng(MCTRL_RANGE_IN, 0x7000, 0x8000);
    ptu.pobptm = static_cast<mctrl_pobptm_et>(7);
    refused("pobptm", [&] { return p.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu); });
    refused("dienc", [&] { return p.set_dcu(MCTRL_OPOINT_CPU0, static_cast<mctrl_dienc_et>(3)); });
    const mctrl_trg_delay_ctrl_st delay = {static_cast<mctrl_delayed_trg_et>(5), 10};
    const mctrl_recbuf_ctrl_st rc = {0, 16, 0, MCTRL_RECBUF_STOP_FULL, MCTRL_TRITRA_END, MCTRL_RECBUF_UNDEFINED};
    refused("mctrl_delay", [&] { return p.set_trg_delay(&delay); });
    // The combined call must refuse on the delay before writing its record-buffer part, since the
    // image stays unchanged.
    refused("mctrl_delay", [&] { return p.set_recbuf_with_delay(&rc, &delay); });
    // Records of arbitrary bytes: every enumeration far outside its set.
    pelra_dtu_ctrl_st dtu_junk;
    // All 0xFF bytes put every enumeration far out of range, so only the generic "value not
    // supported" text is required.
    std::memset(&dtu_junk, 0xFF, sizeof(dtu_junk));
    refused("value not supported", [&] { return p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &dtu_junk); });
    refused("value not supported", [&] { return p.set_dtu_ctrl(MCTRL_OPOINT_SPB, &dtu_junk); });
    pelra_ptu_ctrl_st ptu_junk;
    std::memset(&ptu_junk, 0xFF, sizeof(ptu_junk));
    refused("value not supported", [&] { return p.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu_junk); });
    // Only the first generation refuses ADR on a CPU POB; recordFor uses ADR on the second.
    if (!g.a2g) {
        pelra_dtu_ctrl_st d = recordFor(pob, g, MCTRL_TGACT_DISABLED);
        d.tq.obdtm = MCTRL_OBDTM_ADR;
        refused("MCTRL_OBDTM_ADR", [&] { return p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &d); });
    }
}

TEST_P(Settings, PerformanceCounterRefusals)
{
    // master_cpu 16 is one above the highest accepted value, 15.
    mctrl_perf_cnt_st pc{};
    pc.per_config.master_cpu = 16;
    const std::vector<uint32_t> before = p.image();
    if (GetParam().a2g) {
        EXPECT_EQ(p.set_performance_counters(&pc), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
        EXPECT_EQ(p.error(), "per_config.master_cpu above 15");
        pc.per_config.master_cpu = 0;
        pc.per_config.master_pflash = 0x10;
        EXPECT_EQ(p.set_performance_counters(&pc), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
        EXPECT_EQ(p.error(), "per_config.master_pflash above 15");
    } else {
        // On the first generation the availability check comes first, so the out-of-range
        // master_cpu is never reported.
        EXPECT_EQ(p.set_performance_counters(&pc), ORVO_RET_FUNCTION_NOT_SUPPORTED);
        EXPECT_EQ(p.error(), "Performance counters are not available on this device");
    }
    // A flag byte that is neither 0 nor 1 (a record full of 0xFF) is refused, never read as a bool.
    mctrl_perf_cnt_st junk{};
    // One 0xFF byte over the bool gives a value that is neither false nor true. The first
    // generation also returns PARAM_VALUE_NOT_SUPPORTED here, so the flag check runs before the
    // availability check.
    std::memset(&junk.per_config.dlmu_hit, 0xFF, 1);
    EXPECT_EQ(p.set_performance_counters(&junk), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(p.error(), "Performance counter flag is neither 0 nor 1");
    junk = mctrl_perf_cnt_st{};
    // 2 in dflash_master is refused too; its error text is not checked.
    std::memset(&junk.per_config.dflash_master, 2, 1);
    EXPECT_EQ(p.set_performance_counters(&junk), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    // before was taken ahead of every call, so none of the refusals wrote anything.
    EXPECT_EQ(p.image(), before);
    mctrl_perf_cnt_st back;
    std::memset(&back, 0x77, sizeof(back));
    // The get succeeds on both generations and overwrites the 0x77 fill with a zero instruction
    // limit and NONE in the first event slot.
    EXPECT_EQ(p.get_performance_counters(&back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.num_inst, 0u);
    EXPECT_EQ(back.event_list[0], NONE);
}

// ---------------------------------------------------------------------------
// Program trace
// ---------------------------------------------------------------------------

TEST_P(Settings, ProgramTraceRoundTrip)
{
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    const mctrl_tgact_et actions[] = {MCTRL_TGACT_DISABLED, MCTRL_TGACT_TRACE_REC, MCTRL_TGACT_WATCHPOINT,
                                      MCTRL_TGACT_WP_WITH_TS, MCTRL_TGACT_TIMESTAMP, MCTRL_TGACT_COND_4DT};
    const mctrl_pobptm_et modes[] = {MCTRL_POBPTM_INSTR, MCTRL_POBPTM_FLOW, MCTRL_POBPTM_FUNC, MCTRL_POBPTM_DISABLED};
    // i cycles the modes, so the six actions meet INSTR, FLOW, FUNC, DISABLED, INSTR and FLOW in
    // turn, and each mode is combined with at least one trigger action.
    int i = 0;
    for (mctrl_tgact_et a : actions) {
        SCOPED_TRACE(a);
        pelra_ptu_ctrl_st ptu{};
        ptu.pobptm = modes[i++ % 4];
        ptu.vmeft = 0xFF;  // not used by these generations: reads back 0
        ptu.tgact = a;
        ptu.statecdtn_ip = MCTRL_STATECDTN_IN;
        ptu.ar_ip[0] = rng(MCTRL_RANGE_IN, 0x80000000, 0x8000FFFF);
        ptu.ar_ip[1] = rng(MCTRL_RANGE_IN, 0x80100000, 0x801FFFFF);
        if (a != MCTRL_TGACT_DISABLED) {
            // COND_4DT takes NOCO as its trigger state; with DISABLED, the trigger state and range
            // stay zero from ptu{}.
            ptu.statecdtn_ip_tg = a == MCTRL_TGACT_COND_4DT ? MCTRL_STATECDTN_NOCO : MCTRL_STATECDTN_OO;
            ptu.ar_ip_tg = rng(MCTRL_RANGE_OO, 0x80000100, 0x800001FF);
        }
        ASSERT_EQ(p.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu), ORVO_RET_SUCCESS) << p.error();
        pelra_ptu_ctrl_st back;
        // The 0x33 fill makes a field get_ptu_ctrl leaves unwritten fail the comparisons below.
        std::memset(&back, 0x33, sizeof(back));
        ASSERT_EQ(p.get_ptu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
        EXPECT_EQ(back.pobptm, ptu.pobptm);
        EXPECT_EQ(back.vmeft, 0);
        EXPECT_EQ(back.tgact, ptu.tgact);
        EXPECT_EQ(back.statecdtn_ip, ptu.statecdtn_ip);
        EXPECT_EQ(back.statecdtn_ip_tg, ptu.statecdtn_ip_tg);
        expectSameRange(back.ar_ip[0], ptu.ar_ip[0], "ar_ip[0]");
        expectSameRange(back.ar_ip[1], ptu.ar_ip[1], "ar_ip[1]");
        expectSameRange(back.ar_ip_tg, ptu.ar_ip_tg, "ar_ip_tg");
    }
}

TEST_P(Settings, IpQualificationComparators)
{
    // The user's ranges become OUT-OF comparator ranges in the IP range registers.
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    struct Row {
        mctrl_addr_range_st user[2];
        uint32_t bnd[3], len[3];  // comparators 0..2 (all enabled in the IN form)
        mctrl_addr_range_st back[2];
    };
    const mctrl_addr_range_st OFF = {MCTRL_RANGE_DISABLED, 0, 0};
    // Row one: IN 0x1000..0x1FFF becomes comparator 0 at 0 with length 0xFFF, covering 0..0xFFF,
    // and comparator 1 at 0x2000 with length 0xFFFFDFFF, reaching 0xFFFFFFFF. Comparator 2 repeats
    // comparator 1 when there is only one range.
    const Row rows[] = {
        {{rng(MCTRL_RANGE_IN, 0x1000, 0x1FFF), OFF}, {0, 0x2000, 0x2000}, {0xFFF, 0xFFFFDFFF, 0xFFFFDFFF},
         {rng(MCTRL_RANGE_IN, 0x1000, 0x1FFF), OFF}},
        {{rng(MCTRL_RANGE_IN, 0x5000, 0x5FFF), rng(MCTRL_RANGE_IN, 0x1000, 0x1FFF)}, {0, 0x2000, 0x6000},
         {0xFFF, 0x2FFF, 0xFFFF9FFF}, {rng(MCTRL_RANGE_IN, 0x1000, 0x1FFF), rng(MCTRL_RANGE_IN, 0x5000, 0x5FFF)}},
        {{rng(MCTRL_RANGE_IN, 0x1FFF, 0x1000), rng(MCTRL_RANGE_IN, 0x2000, 0x2FFF)}, {0, 0x3000, 0x3000},
         {0xFFF, 0xFFFFCFFF, 0xFFFFCFFF}, {rng(MCTRL_RANGE_IN, 0x1000, 0x2FFF), OFF}},
    };
    // Row two gives the ranges out of order and reads them back sorted, with gaps 0..0xFFF,
    // 0x2000..0x4FFF (0x2000 + 0x2FFF) and 0x6000 upward. Row three swaps the reversed
    // 0x1FFF..0x1000 and merges it with the adjacent 0x2000..0x2FFF, reading back one range
    // 0x1000..0x2FFF.
    const uint32_t tc = p.tcOf(GetParam().a2g, 0);
    const uint32_t bnd[3] = {ROA_MCDS_TCXIPBND0 + tc, ROA_MCDS_TCXIPBND1 + tc, ROA_MCDS_TCXIPBND2 + tc};
    const uint32_t len[3] = {ROA_MCDS_TCXIPRNG0 + tc, ROA_MCDS_TCXIPRNG1 + tc, ROA_MCDS_TCXIPRNG2 + tc};
    for (const Row& r : rows) {
        pelra_ptu_ctrl_st ptu{};
        ptu.pobptm = MCTRL_POBPTM_FLOW;
        ptu.ar_ip[0] = r.user[0];
        ptu.ar_ip[1] = r.user[1];
        ASSERT_EQ(p.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu), ORVO_RET_SUCCESS);
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(p.reg(bnd[i]), r.bnd[i]) << i;
            EXPECT_EQ(p.reg(len[i]), r.len[i]) << i;
        }
        pelra_ptu_ctrl_st back;
        ASSERT_EQ(p.get_ptu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
        expectSameRange(back.ar_ip[0], r.back[0], "back[0]");
        expectSameRange(back.ar_ip[1], r.back[1], "back[1]");
    }
}

// Mode and trigger encodings on the first generation's second CPU unit, then on the second
// generation after a second init.
TEST(ProgramTraceRegisters, ModeEncodingsPerGeneration)
{
    const Pelra& p = api();
    // First generation, POB 1 (TCY), INSTR.
    ASSERT_EQ(p.init(TC29X), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    // CPU1 is set up as well as CPU0, and tcOf(false, 1) selects its unit.
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU1), ORVO_RET_SUCCESS);
    pelra_ptu_ctrl_st ptu{};
    ptu.pobptm = MCTRL_POBPTM_INSTR;
    ASSERT_EQ(p.set_ptu_ctrl(MCTRL_OPOINT_CPU1, &ptu), ORVO_RET_SUCCESS);
    const uint32_t tcy = p.tcOf(false, 1);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXEVT6 + tcy), 0xFF7FFFFFu);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT5 + tcy), 0xC6000000u);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT6 + tcy), 0u);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT7 + tcy), 0xC6000000u);
    // First generation TIMESTAMP IP trigger.
    ptu.tgact = MCTRL_TGACT_TIMESTAMP;
    ASSERT_EQ(p.set_ptu_ctrl(MCTRL_OPOINT_CPU1, &ptu), ORVO_RET_SUCCESS);
    // 3 << 24 is 0x03000000, so the expected value is 0xFFF3FFFF.
    EXPECT_EQ(p.reg(ROA_MCDS_TCXEVT8 + tcy), 0xFCF3FFFFu | 3u << 24);  // state NOCO -> EIQ_IGNORED
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT16 + tcy), 0u);
    // Only the low byte of ACT22 is the time-stamp slot; 0x48 is the first-generation value
    // IpTriggerRegisterPatterns also uses for S.
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT22 + tcy) & 0xFF, 0x48u);

    // Second generation FLOW; an image without the extra instruction action reads FLOW too.
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    // init switches the model to the second generation, so CPU0 has to be set up again.
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    const uint32_t tc = p.tcOf(true, 0);
    ptu = {};
    ptu.pobptm = MCTRL_POBPTM_FLOW;
    ASSERT_EQ(p.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT6 + tc), 0xC8000000u);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT7 + tc), 0u);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXACT8 + tc), 0x0000C600u);
    p.put(A2G_BASE + ROA_MCDS_TCXACT8 + tc, 0);
    pelra_ptu_ctrl_st back;
    ASSERT_EQ(p.get_ptu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.pobptm, MCTRL_POBPTM_FLOW);
    // A watchpoint on event 19 is accepted as a watchpoint.
    ptu.tgact = MCTRL_TGACT_WATCHPOINT;
    ASSERT_EQ(p.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu), ORVO_RET_SUCCESS);
    // 0xD3 is the second-generation watchpoint value also listed among the extra rows of
    // IpTriggerRegisterPatterns.
    p.put(A2G_BASE + ROA_MCDS_TCXACT17 + tc, 0xD3);
    ASSERT_EQ(p.get_ptu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.tgact, MCTRL_TGACT_WATCHPOINT);
    // With FIFO_IFSD cached, every mode write leaves Q at all ones.
    const mctrl_recbuf_ctrl_st rc = {0, 16, 0, MCTRL_RECBUF_FIFO_IFSD, MCTRL_TRITRA_END, MCTRL_RECBUF_UNDEFINED};
    ASSERT_EQ(p.set_recbuf(&rc), ORVO_RET_SUCCESS);
    // set_recbuf with FIFO_IFSD already sets EVT8 to all ones, and the empty program-trace record
    // written next must not lower it.
    EXPECT_EQ(p.reg(ROA_MCDS_TCXEVT8 + tc), 0xFFFFFFFFu);
    ptu = {};
    ASSERT_EQ(p.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.reg(ROA_MCDS_TCXEVT8 + tc), 0xFFFFFFFFu);
    ASSERT_EQ(p.get_ptu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
    // The empty record reads back DISABLED while EVT8 stays all ones.
    EXPECT_EQ(back.pobptm, MCTRL_POBPTM_DISABLED);
}

// The IP trigger's action merges the watchpoint register W, the recording slot R and
// the time-stamp slot S: patterns written by hand behind a programmed event.
TEST_P(Settings, IpTriggerRegisterPatterns)
{
    // T, W, R and S are offsets within the unit; the loop writes them with put at base plus
    // offset, one full pattern per row.
    const bool a2g = GetParam().a2g;
    const uint32_t base = GetParam().base;
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    const uint32_t tc = p.tcOf(a2g, 0);
    const uint32_t T = (a2g ? ROA_MCDS_TCXEVT5 : ROA_MCDS_TCXEVT8) + tc;
    const uint32_t W = (a2g ? ROA_MCDS_TCXACT17 : ROA_MCDS_TCXACT16) + tc;
    const uint32_t R = (a2g ? ROA_MCDS_TCXACT19 : ROA_MCDS_TCXACT18) + tc;
    const uint32_t S = (a2g ? ROA_MCDS_TCXACT23 : ROA_MCDS_TCXACT22) + tc;
    // Event with the range qualifier EIQ_DIRECT (IN) and the state input ignored.
    const uint32_t t_on = a2g ? 0xCFFFF3FFu | 2u << 10 | 3u << 28 : 0xFCF3FFFFu | 2u << 18 | 3u << 24;
    // r equals w, so a recording slot that matches the watchpoint value is the TRACE_REC case; ts
    // is the generation's time-stamp slot value.
    const uint32_t w = a2g ? 0xC5 : 0xC8, r = w, ts = a2g ? 0x45 : 0x48;
    constexpr auto D = MCTRL_RANGE_DISABLED, I = MCTRL_RANGE_IN, O = MCTRL_RANGE_OO;
    struct Row {
        uint32_t t, w, r, s;
        mctrl_tgact_et want;
        mctrl_range_et range;
    };
    // W alone reads WATCHPOINT, W with S WP_WITH_TS, S alone TIMESTAMP, and the event with no
    // action COND_4DT. R alone, W with R, or all three read TRACE_REC. An unknown value in any
    // slot, R with S but no W, or bit 0 cleared in the event gives COMPLEX. An event of 0 gives
    // DISABLED whatever the slots hold.
    std::vector<Row> rows = {
        {t_on, w, 0, 0, MCTRL_TGACT_WATCHPOINT, I},     {t_on, w, r, 0, MCTRL_TGACT_TRACE_REC, I},
        {t_on, w, 0, ts, MCTRL_TGACT_WP_WITH_TS, I},    {t_on, 0, 0, ts, MCTRL_TGACT_TIMESTAMP, I},
        {t_on, 0, 0, 0, MCTRL_TGACT_COND_4DT, I},       {t_on, 0, r, 0, MCTRL_TGACT_TRACE_REC, I},
        {t_on, w, r, ts, MCTRL_TGACT_TRACE_REC, I},     {t_on, w, 0, 0x99, MCTRL_TGACT_COMPLEX, I},
        {t_on, 0, 0, 0x99, MCTRL_TGACT_COMPLEX, I},     {t_on, 0xC9, 0, 0, MCTRL_TGACT_COMPLEX, I},
        {t_on, 0, r, ts, MCTRL_TGACT_COMPLEX, I},       {t_on, w, 0x17, 0, MCTRL_TGACT_COMPLEX, I},
        {t_on & ~1u, w, 0, 0, MCTRL_TGACT_COMPLEX, D},  {0, w, r, ts, MCTRL_TGACT_DISABLED, D},
    };
    // rows is a vector so that generation-specific rows can be appended.
    if (a2g) {
        rows.push_back({t_on, 0xD3, 0, 0, MCTRL_TGACT_WATCHPOINT, I});
    } else {
        // The second encoding states the range the other way round.
        rows.push_back({t_on, 0xA8, 0, 0, MCTRL_TGACT_WATCHPOINT, O});
        // 0xA8 in W reads OUT-OF, and with R also 0xA8 it is TRACE_REC. With R at the ordinary
        // 0xC8 the two disagree, giving COMPLEX with the range read as IN.
        rows.push_back({t_on, 0xA8, 0xA8, 0, MCTRL_TGACT_TRACE_REC, O});
        rows.push_back({t_on, 0xA8, r, 0, MCTRL_TGACT_COMPLEX, I});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.t << " " << row.w << " " << row.r << " " << row.s);
        // Each row writes all four registers, so no value carries over from the previous row.
        p.put(base + T, row.t);
        p.put(base + W, row.w);
        p.put(base + R, row.r);
        p.put(base + S, row.s);
        pelra_ptu_ctrl_st back;
        ASSERT_EQ(p.get_ptu_ctrl(MCTRL_OPOINT_CPU0, &back), ORVO_RET_SUCCESS);
        EXPECT_EQ(back.tgact, row.want);
        EXPECT_EQ(back.ar_ip_tg.ctrl, row.range);
    }
}

// ---------------------------------------------------------------------------
// Fixed triggers
// ---------------------------------------------------------------------------

TEST_P(Settings, FixedTriggersRoundTripAndShareSlotsIndependently)
{
    // Each type runs through three actions, ending on DISABLED, so all fixed triggers are off
    // before the slot checks below.
    for (pelra_tg_type_et t : {PELRA_TGT_RESET, PELRA_TGT_OCDS_SUS, PELRA_TGT_BUS_ERR}) {
        for (mctrl_tgact_et a : {MCTRL_TGACT_WATCHPOINT, MCTRL_TGACT_TRACE_REC, MCTRL_TGACT_DISABLED}) {
            ASSERT_EQ(p.set_tg(t, a), ORVO_RET_SUCCESS) << p.error();
            mctrl_tgact_et back = MCTRL_TGACT_COMPLEX;
            ASSERT_EQ(p.get_tg(t, &back), ORVO_RET_SUCCESS);
            EXPECT_EQ(back, a) << t;
        }
    }
    // Reset (slot 1), SPB bus error (slot 2) and SPB data trigger (slot 0) share SPBACT10.
    pelra_dtu_ctrl_st d = dtuInit();
    d.trig.tgact = MCTRL_TGACT_TRACE_REC;
    d.trig.ar = rng(MCTRL_RANGE_IN, 0x1000, 0x1FFF);
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_SPB, &d), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.set_tg(PELRA_TGT_RESET, MCTRL_TGACT_TRACE_REC), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.set_tg(PELRA_TGT_BUS_ERR, MCTRL_TGACT_TRACE_REC), ORVO_RET_SUCCESS);
    // One byte per slot: 0xC1 in byte 0 from the data trigger, 0xCF in byte 1 from reset, 0xCD in
    // byte 2 from the bus error.
    EXPECT_EQ(p.reg(ROA_MCDS_SPBACT10), 0x00CDCFC1u);
    // Switching reset off clears only byte 1, giving 0x00CD00C1; switching the data trigger off
    // then clears byte 0, giving 0x00CD0000.
    ASSERT_EQ(p.set_tg(PELRA_TGT_RESET, MCTRL_TGACT_DISABLED), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.reg(ROA_MCDS_SPBACT10), 0x00CD00C1u);
    d.trig.tgact = MCTRL_TGACT_DISABLED;
    ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_SPB, &d), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.reg(ROA_MCDS_SPBACT10), 0x00CD0000u);
    mctrl_tgact_et back = MCTRL_TGACT_DISABLED;
    ASSERT_EQ(p.get_tg(PELRA_TGT_BUS_ERR, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back, MCTRL_TGACT_TRACE_REC);
    // The SRI and SPB bus-error actions made different by hand: no single action.
    p.put(GetParam().base + ROA_MCDS_SRIACT18, 0);
    ASSERT_EQ(p.get_tg(PELRA_TGT_BUS_ERR, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back, MCTRL_TGACT_COMPLEX);
    // Reset patterns of a loaded image.
    const uint32_t base = GetParam().base;
    // With SPBACT8 and SPBEVT15 cleared, the 0xCF reset slot in byte 1 alone reads DISABLED;
    // adding 0xCF00 to SPBACT8 reads COMPLEX.
    p.put(base + ROA_MCDS_SPBACT8, 0);
    p.put(base + ROA_MCDS_SPBEVT15, 0);
    p.put(base + ROA_MCDS_SPBACT10, 0xCF00);
    ASSERT_EQ(p.get_tg(PELRA_TGT_RESET, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back, MCTRL_TGACT_DISABLED);
    p.put(base + ROA_MCDS_SPBACT8, 0xCF00);
    ASSERT_EQ(p.get_tg(PELRA_TGT_RESET, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back, MCTRL_TGACT_COMPLEX);
}

// The action of a trigger merges its event, its watchpoint action, its recording slot
// and its time-stamp register: patterns written by hand into the SPB data trigger.
TEST_P(Settings, TriggerActionMergeRule)
{
    const uint32_t base = GetParam().base;
    const bool a2g = GetParam().a2g;
    // Programmed event: every qualifier the trigger does not use ignored, no address
    // condition, data and state inputs ignored.
    const uint32_t E_ON = 0xCFFBF33Fu | 3u << 28 | 3u << 10;
    // Short names keep the row table readable.
    constexpr auto D = MCTRL_TGACT_DISABLED, W = MCTRL_TGACT_WATCHPOINT, T = MCTRL_TGACT_TRACE_REC,
                   S = MCTRL_TGACT_TIMESTAMP, WS = MCTRL_TGACT_WP_WITH_TS, X = MCTRL_TGACT_COMPLEX;
    struct Row {
        bool event;
        uint32_t wp, slot, ts;
        mctrl_tgact_et want;
    };
    // Unlike the IP trigger, an event with no action reads COMPLEX rather than COND_4DT, and a
    // watchpoint or slot without the event also reads COMPLEX; only no event together with no
    // action reads DISABLED.
    const Row rows[] = {
        {false, 0, 0, 0, D},        {false, 0xC1, 0, 0, X},      {false, 0, 0xC1, 0, X},
        {true, 0, 0, 0xC100, S},    {true, 0, 0, 0, X},          {true, 0, 0xC1, 0, X},
        {true, 0xC1, 0xC1, 0, T},   {true, 0xC1, 0, 0, W},       {true, 0xC1, 0, 0xC100, WS},
        {true, 0xC1, 0, 0x1234, X}, {true, 0xC2, 0, 0, X},       {true, 0xC1, 0x17, 0, X},
    };
    // Access comparator of a trigger that is on (first / second generation values).
    const uint32_t acbnd = a2g ? 0x1000 : 0x3FF, acrng = a2g ? 0x2000 : 0xFFF, acmsk = a2g ? 0x3000 : 0xC00;
    // The comparator values present after init are restored for rows with the event off, so those
    // rows see the access comparator as the model started.
    const uint32_t acbnd0 = p.reg(ROA_MCDS_SPBACBND1), acrng0 = p.reg(ROA_MCDS_SPBACRNG1),
                   acmsk0 = p.reg(ROA_MCDS_SPBACMSK1);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.event << " " << std::hex << r.wp << " " << r.slot << " " << r.ts);
        // Each row writes the event, comparator, watchpoint, slot and time-stamp registers, so no
        // row depends on the one before.
        p.put(base + ROA_MCDS_SPBEVT1, r.event ? E_ON : 0);
        p.put(base + ROA_MCDS_SPBACBND1, r.event ? acbnd : acbnd0);
        p.put(base + ROA_MCDS_SPBACRNG1, r.event ? acrng : acrng0);
        p.put(base + ROA_MCDS_SPBACMSK1, r.event ? acmsk : acmsk0);
        p.put(base + ROA_MCDS_SPBACT7, r.wp);
        p.put(base + ROA_MCDS_SPBACT10, r.slot);
        p.put(base + ROA_MCDS_SPBACT14, r.ts);
        pelra_dtu_ctrl_st back;
        ASSERT_EQ(p.get_dtu_ctrl(MCTRL_OPOINT_SPB, &back), ORVO_RET_SUCCESS);
        EXPECT_EQ(back.trig.tgact, r.want);
    }
}

TEST_P(Settings, OcdsSuspendFollowsTheCachedBufferMode)
{
    const mctrl_recbuf_ctrl_st rc = {0, 16, 0, MCTRL_RECBUF_FIFO_IFSD, MCTRL_TRITRA_END, MCTRL_RECBUF_UNDEFINED};
    ASSERT_EQ(p.set_recbuf(&rc), ORVO_RET_SUCCESS);
    // With FIFO_IFSD stored by set_recbuf, the OCDS suspend action is accepted but not kept, and
    // it reads back DISABLED.
    ASSERT_EQ(p.set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_TRACE_REC), ORVO_RET_SUCCESS);
    mctrl_tgact_et back = MCTRL_TGACT_COMPLEX;
    ASSERT_EQ(p.get_tg(PELRA_TGT_OCDS_SUS, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back, MCTRL_TGACT_DISABLED);
}

TEST(FixedTriggerRules, GuardsAndOrder)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    // WP_WITH_TS is refused as a fixed-trigger action with FUNCTION_USED_WRONGLY, which differs
    // from the PARAM_VALUE_NOT_SUPPORTED given for a type outside the set.
    EXPECT_EQ(p.set_tg(PELRA_TGT_RESET, MCTRL_TGACT_WP_WITH_TS), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(p.error(), "Only MCTRL_TGACT_DISABLED, _TRACE_REC and _WATCHPOINT are allowed");
    EXPECT_EQ(p.set_tg(static_cast<pelra_tg_type_et>(3), MCTRL_TGACT_DISABLED), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(p.error(), "tg_type value not supported");
    // The action is tested before the type.
    EXPECT_EQ(p.set_tg(static_cast<pelra_tg_type_et>(3), MCTRL_TGACT_TIMESTAMP), ORVO_RET_FUNCTION_USED_WRONGLY);
    mctrl_tgact_et back = MCTRL_TGACT_COMPLEX;
    // The failing get still writes DISABLED into back, replacing the COMPLEX preset.
    EXPECT_EQ(p.get_tg(static_cast<pelra_tg_type_et>(3), &back), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(back, MCTRL_TGACT_DISABLED);
    // MCDSlight: no bus blocks, the bus-error trigger stays off.
    ASSERT_EQ(p.init(TC35X), ORVO_RET_SUCCESS);
    const std::vector<uint32_t> before = p.image();
    // The call succeeds but image() is unchanged, and the trigger reads back DISABLED.
    EXPECT_EQ(p.set_tg(PELRA_TGT_BUS_ERR, MCTRL_TGACT_TRACE_REC), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.image(), before);
    EXPECT_EQ(p.get_tg(PELRA_TGT_BUS_ERR, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back, MCTRL_TGACT_DISABLED);
}

// ---------------------------------------------------------------------------
// Delayed trigger and performance counters (second generation)
// ---------------------------------------------------------------------------

TEST(DelayedTrigger, CountsAndCascade)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    const uint32_t R = 0xFFFFFFFF;  // at reset value
    struct Row {
        mctrl_delayed_trg_et mode;
        uint32_t delay;
        uint32_t ccl2, ccl3, lmt3, ccl4, lmt4;
        uint32_t read_back;
    };
    // In clock mode the limit is the delay less 3, but at least 1: 100 gives LMT4 97, while 0 and
    // 3 both give 1 and read back as 4. A count above 0xFFFF cascades: 0x12345 puts 0x2345 in LMT3
    // and 1 in LMT4, read back as 0x10000 + 0x2345. Clock 0x10003 becomes 0x10000, so LMT3 is 0
    // and LMT4 is 1.
    const Row rows[] = {
        {MCTRL_DELAYED_TRG_CLK, 100, 0xA01, R, R, 0xA88, 97, 100},
        {MCTRL_DELAYED_TRG_CLK, 0, 0xA01, R, R, 0xA88, 1, 4},
        {MCTRL_DELAYED_TRG_CLK, 3, 0xA01, R, R, 0xA88, 1, 4},
        {MCTRL_DELAYED_TRG_CNT, 0x12345, R, 0x901, 0x2345, 0xA09, 1, 0x12345},
        {MCTRL_DELAYED_TRG_CNT, 0x20000, R, 0x901, 0, 0xA09, 2, 0x20000},
        {MCTRL_DELAYED_TRG_CLK, 0x10003, 0xA01, 0x988, 0, 0xA89, 1, 0x10003},
    };
    // R stands for the value of a fresh model.
    const uint32_t offs[] = {ROA_MCDS_MCXCCL2, ROA_MCDS_MCXCCL3, ROA_MCDS_MCXLMT3, ROA_MCDS_MCXCCL4, ROA_MCDS_MCXLMT4};
    // fresh holds the five registers as they are straight after init.
    uint32_t fresh[5];
    for (int i = 0; i < 5; ++i) fresh[i] = p.reg(offs[i]);
    // at replaces R with the fresh value, so rows need not know the reset contents.
    auto at = [&](int i, uint32_t want) { EXPECT_EQ(p.reg(offs[i]), want == R ? fresh[i] : want) << i; };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.delay);
        const mctrl_trg_delay_ctrl_st d = {r.mode, r.delay};
        ASSERT_EQ(p.set_trg_delay(&d), ORVO_RET_SUCCESS);
        at(0, r.ccl2);
        at(1, r.ccl3);
        at(2, r.lmt3);
        at(3, r.ccl4);
        at(4, r.lmt4);
        // EVT8 is checked only in clock mode; EVT10, ACT7 and the low byte of ACT29 hold the same
        // values in both modes.
        if (r.mode == MCTRL_DELAYED_TRG_CLK) {
            EXPECT_EQ(p.reg(ROA_MCDS_MCXEVT8), 0xFEFFFFFFu);
        }
        EXPECT_EQ(p.reg(ROA_MCDS_MCXEVT10), 0xFEFFFFFFu);
        EXPECT_EQ(p.reg(ROA_MCDS_MCXACT7), 0xCAu);
        EXPECT_EQ(p.reg(ROA_MCDS_MCXACT29) & 0xFF, 0xCAu);
        mctrl_trg_delay_ctrl_st back{};
        ASSERT_EQ(p.get_trg_delay(&back), ORVO_RET_SUCCESS);
        EXPECT_EQ(back.mctrl_delay, r.mode);
        EXPECT_EQ(back.delay, r.read_back);
    }
    const mctrl_trg_delay_ctrl_st off = {MCTRL_DELAYED_TRG_DIS, 55};
    ASSERT_EQ(p.set_trg_delay(&off), ORVO_RET_SUCCESS);
    mctrl_trg_delay_ctrl_st back{};
    ASSERT_EQ(p.get_trg_delay(&back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.mctrl_delay, MCTRL_DELAYED_TRG_DIS);
    // The 55 given with DIS is not read back; the delay reads 0.
    EXPECT_EQ(back.delay, 0u);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXACT7), 0xCAu);  // kept until the next record buffer setting
    // Counter 4 off: the mode is DIS, and the count still comes from the limit register.
    p.put(A2G_BASE + ROA_MCDS_MCXLMT4, 5);
    ASSERT_EQ(p.get_trg_delay(&back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.mctrl_delay, MCTRL_DELAYED_TRG_DIS);
    EXPECT_EQ(back.delay, 5u);
}

TEST(DelayedTrigger, RecordBufferAndOcdsSuspendSurviveIt)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    // rc asks for STOP_FULL, yet once a delay is set the buffer reads back CIRCULAR.
    const mctrl_recbuf_ctrl_st rc = {0, 0, 0, MCTRL_RECBUF_STOP_FULL, MCTRL_TRITRA_END, MCTRL_RECBUF_UNDEFINED};
    ASSERT_EQ(p.set_recbuf(&rc), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_TRACE_REC), ORVO_RET_SUCCESS);
    const mctrl_trg_delay_ctrl_st d = {MCTRL_DELAYED_TRG_CLK, 1000};
    ASSERT_EQ(p.set_trg_delay(&d), ORVO_RET_SUCCESS);
    // ACT29 carries 0xCA in its low byte and 0x4F in its third byte, and OCDS suspend still reads
    // TRACE_REC.
    EXPECT_EQ(p.reg(ROA_MCDS_MCXACT29), 0x004F00CAu);
    mctrl_tgact_et t = MCTRL_TGACT_DISABLED;
    ASSERT_EQ(p.get_tg(PELRA_TGT_OCDS_SUS, &t), ORVO_RET_SUCCESS);
    EXPECT_EQ(t, MCTRL_TGACT_TRACE_REC);
    mctrl_recbuf_ctrl_st back{};
    mctrl_trg_delay_ctrl_st dback{};
    ASSERT_EQ(p.get_recbuf_with_delay(&back, &dback), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.mctrl_recbuf, MCTRL_RECBUF_CIRCULAR);
    EXPECT_EQ(dback.mctrl_delay, MCTRL_DELAYED_TRG_CLK);
    EXPECT_EQ(dback.delay, 1000u);
    // Record buffer and delay in one call.
    const mctrl_trg_delay_ctrl_st cnt = {MCTRL_DELAYED_TRG_CNT, 7};
    // One call sets both; the count 7 reads back exactly, without the clock-mode offset.
    ASSERT_EQ(p.set_recbuf_with_delay(&rc, &cnt), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.get_recbuf_with_delay(&back, &dback), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.mctrl_recbuf, MCTRL_RECBUF_CIRCULAR);
    EXPECT_EQ(dback.mctrl_delay, MCTRL_DELAYED_TRG_CNT);
    EXPECT_EQ(dback.delay, 7u);
}

TEST(DelayedTrigger, FirstGenerationHasNone)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC29X), ORVO_RET_SUCCESS);
    const std::vector<uint32_t> before = p.image();
    const mctrl_trg_delay_ctrl_st d = {MCTRL_DELAYED_TRG_CLK, 100};
    // The first generation has no delayed trigger: set succeeds without writing, and get replaces
    // the preset CNT and 9 with DIS and 0.
    EXPECT_EQ(p.set_trg_delay(&d), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.image(), before);
    mctrl_trg_delay_ctrl_st back = {MCTRL_DELAYED_TRG_CNT, 9};
    EXPECT_EQ(p.get_trg_delay(&back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.mctrl_delay, MCTRL_DELAYED_TRG_DIS);
    EXPECT_EQ(back.delay, 0u);
}

TEST(PerformanceCounters, EventsAndConfiguration)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    // Entry i of event_list uses counter 5 + i. event_list[0] is tcx_ninstPAL_TCXNumber, which the
    // table gives event 24, shown as 0x18 in the low byte of MCXCCL5; event_list[7] lands on
    // MCXCCL12.
    mctrl_perf_cnt_st pc{};
    pc.num_inst = 1000;
    pc.event_list[0] = tcx_ninstPAL_TCXNumber;
    pc.event_list[7] = spb_cpuBAL_FPINumber;
    pc.per_config.master_cpu = 3;
    pc.per_config.master_pflash = 1;
    pc.per_config.master_dflash = 2;
    pc.per_config.dlmu_hit = true;
    ASSERT_EQ(p.set_performance_counters(&pc), ORVO_RET_SUCCESS);
    // get_error returns a null pointer after a successful call, while error() is compared as text
    // elsewhere.
    EXPECT_EQ(p.get_error(), nullptr);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXPERFCFG), 0x40300102u);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXCCL0), 0x22Eu);
    // num_inst goes unchanged into the limit of counter 0.
    EXPECT_EQ(p.reg(ROA_MCDS_MCXLMT0), 1000u);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXEVT0), 0xEFFFFFFFu);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXEVT2), 0xEFFFFFFFu);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXCCL5), 0x1418u);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXEVT20), 0xFFFFFBFFu);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXLMT5), 0xFFFEu);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXACT17), 0x40u);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXCCL12), 0x1546u);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXEVT21), 0xFEFFFFFFu);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXLMT12), 0xFFFEu);
    EXPECT_EQ(p.reg(ROA_MCDS_MCXACT24), 0x40u);
    mctrl_perf_cnt_st back;
    std::memset(&back, 0x5A, sizeof(back));
    ASSERT_EQ(p.get_performance_counters(&back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.num_inst, 1000u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(back.event_list[i], pc.event_list[i]) << i;
    // The whole per_config record round trips byte for byte.
    EXPECT_EQ(std::memcmp(&back.per_config, &pc.per_config, sizeof(pc.per_config)), 0);
    // Setting again with other counters leaves no trace of the first ones.
    pc = {};
    pc.event_list[3] = cpu2mem_accessBAL_SRINumber;
    ASSERT_EQ(p.set_performance_counters(&pc), ORVO_RET_SUCCESS);
    // The second setting clears ACT17, the action of the first setting's counter 5.
    EXPECT_EQ(p.reg(ROA_MCDS_MCXACT17), 0u);
    // event_list[3] uses counter 8; cpu2mem_accessBAL_SRINumber is table entry 42, event 24 + 42 =
    // 66, which is the low byte here.
    EXPECT_EQ(p.reg(ROA_MCDS_MCXCCL8), (18u << 8) | 66u);
}

TEST(PerformanceEvents, TableCoversEveryEventInOrder)
{
    ASSERT_EQ(PELRA_NUM_PERFORMANCE_EVENTS, 49);
    // Event equals 24 + index, so the 49 entries span events 24 to 72 with no gap.
    for (int i = 0; i < PELRA_NUM_PERFORMANCE_EVENTS; ++i) EXPECT_EQ(performanceEventTable[i].event, 24 + i);
    EXPECT_STREQ(performanceEventTable[0].name, "tcx_ninstPAL_TCXNumber");
    EXPECT_STREQ(performanceEventTable[11].name, "tcy_ninstPAL_TCYNumber");
    EXPECT_STREQ(performanceEventTable[32].name, "tcz_dsphitPAL_TCZNumber");
    EXPECT_STREQ(performanceEventTable[11].description, performanceEventTable[0].description);
    EXPECT_STREQ(performanceEventTable[39].description, "Read transactions from PFLASH5 during the previous emulation clock cycle");
    EXPECT_STREQ(performanceEventTable[42].name, "cpu2mem_accessBAL_SRINumber");
    EXPECT_STREQ(performanceEventTable[48].name, "spb_hspiBAL_FPINumber");
}

// ---------------------------------------------------------------------------
// Interface rules
// ---------------------------------------------------------------------------

TEST(InterfaceRules, GuardOrderAndCpuOnlyFunctions)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    pelra_dtu_ctrl_st d = dtuInit();
    d.tq.obdtm = MCTRL_OBDTM_ADRW;
    // Guard order: the rqdop check for a CPU point runs before the setup check, so the first call
    // names MCTRL_RQDOP_DISABLED and only the second asks for setup_opoint.
    EXPECT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &d), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(p.error(), "MCTRL_RQDOP_DISABLED not allowed for MCTRL_OPOINT_CPUx opoints");
    d.tq.rqdop = MCTRL_RQDOP_IN;
    EXPECT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &d), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(p.error(), "Call pelra_setup_opoint() first");

    pelra_ptu_ctrl_st ptu{};
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_DMA), ORVO_RET_SUCCESS);
    // DMA is set up, yet program trace and CSA exclusion accept CPU points only.
    EXPECT_EQ(p.get_ptu_ctrl(MCTRL_OPOINT_DMA, &ptu), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(p.error(), "Only for MCTRL_OPOINT_CPUx opoints");
    // SPB was never set up, and for set_ptu_ctrl that check is reported before the CPU-only check.
    EXPECT_EQ(p.set_ptu_ctrl(MCTRL_OPOINT_SPB, &ptu), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(p.error(), "Call pelra_setup_opoint() first");
    mctrl_addr_range_st csa = {MCTRL_RANGE_IN, 1, 2};
    EXPECT_EQ(p.get_dtu_exclude_csa(MCTRL_OPOINT_DMA, &csa), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(p.error(), "Only for MCTRL_OPOINT_CPUx opoints");

    // A successful program-trace query leaves the text of the call before.
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.set_tg(PELRA_TGT_RESET, MCTRL_TGACT_COMPLEX), ORVO_RET_FUNCTION_USED_WRONGLY);
    // A successful call does not clear the error text, so error() still holds the refusal from
    // set_tg.
    EXPECT_EQ(p.get_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.error(), "Only MCTRL_TGACT_DISABLED, _TRACE_REC and _WATCHPOINT are allowed");

    // CSA exclusion: cleared range, nothing written, on these generations.
    const std::vector<uint32_t> before = p.image();
    // set succeeds and writes nothing; get then replaces the IN 1..2 range passed in with a
    // disabled range starting at 0.
    EXPECT_EQ(p.set_dtu_exclude_csa(MCTRL_OPOINT_CPU0, &csa), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.image(), before);
    EXPECT_EQ(p.get_dtu_exclude_csa(MCTRL_OPOINT_CPU0, &csa), ORVO_RET_SUCCESS);
    EXPECT_EQ(csa.ctrl, MCTRL_RANGE_DISABLED);
    EXPECT_EQ(csa.start, 0u);
}

TEST(InterfaceRules, ExportedRecordInitialiser)
{
    // Both records are filled with 0x5A first, so memcmp over the whole struct also compares bytes
    // neither initialiser writes; the wrapper's dtu_ctrl_st_init and the exported
    // pelra_dtu_ctrl_st_init must produce the same bytes.
    pelra_dtu_ctrl_st a, b;
    std::memset(&a, 0x5A, sizeof(a));
    std::memset(&b, 0x5A, sizeof(b));
    api().dtu_ctrl_st_init(&a);
    pelra_dtu_ctrl_st_init(&b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
    EXPECT_EQ(a.tq.busma_sub, -1);
    EXPECT_EQ(a.tq.vm, -1);
    EXPECT_EQ(a.tq.prs, -1);
    api().dtu_ctrl_st_init(nullptr);  // harmless
}

}  // namespace
