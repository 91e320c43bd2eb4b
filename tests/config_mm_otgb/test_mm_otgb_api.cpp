// miniMCDS devices and the on-chip trigger bus through libpelra.so loaded with dlopen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mcds/mcds_regs_a1g2g_mm.h"
#include "orvo_lib_configurator.h"
#include "otgb_ctrl.h"
#include "pelra_api.h"

namespace {

using orvo_test::otgbCtrl;

using Api = orvo_test::PelraApi;

// A single PelraApi shared by every test in the file and constructed on the first call. Each test
// calls init, so library state carries over only until that call.
const Api& api()
{
    static const Api a;
    return a;
}

using orvo_test::entries;
using orvo_test::Entry;

// Returns the first entry equal to want, or npos.
size_t indexOf(const std::vector<Entry>& e, Entry want)
{
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i] == want) return i;
    return std::string::npos;
}

// Counts the entries at addr whatever their value; each comparison adds 0 or 1.
size_t countAddr(const std::vector<Entry>& e, uint32_t addr)
{
    size_t n = 0;
    for (const auto& x : e) n += x.addr == addr;
    return n;
}

// Index of a run of entries inside a sequence, or npos.
size_t findRun(const std::vector<Entry>& e, const std::vector<Entry>& run)
{
    // The bound i + run.size() <= e.size() keeps std::equal inside e; an empty run matches at
    // index 0.
    for (size_t i = 0; i + run.size() <= e.size(); ++i)
        if (std::equal(run.begin(), run.end(), e.begin() + i)) return i;
    return std::string::npos;
}

// On failure the EXPECT records the error and an empty vector is returned, so the test goes on and
// fails at the later comparisons.
std::vector<Entry> config(orvo_crsv_et crsv)
{
    const orvo_mcdsc_st* rec = nullptr;
    EXPECT_EQ(api().get_mcdsconfig(crsv, &rec, nullptr), ORVO_RET_SUCCESS) << api().error();
    return rec ? entries(rec) : std::vector<Entry>{};
}

// The cleanup record comes from the second output of get_mcdsconfig, requested together with the
// HOT variant.
std::vector<Entry> cleanup()
{
    const orvo_mcdsc_st* rec = nullptr;
    const orvo_mcdsc_st* cl = nullptr;
    EXPECT_EQ(api().get_mcdsconfig(ORVO_CRSV_HOT, &rec, &cl), ORVO_RET_SUCCESS) << api().error();
    return cl ? entries(cl) : std::vector<Entry>{};
}

constexpr uint32_t A1G_MM_GENERIC = 0x0A00DD83;  // miniMCDS of the TC29x
constexpr uint32_t TC38X = 0x00206083;
constexpr uint32_t TC37X = 0x00207083;
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC27X = 0x001DA083;
// HOT sequences write this address four times; NO_FRILLS sequences never write it.
constexpr uint32_t CBS_OEC = 0xF0000478;

// Start-up sequences of both miniMCDS versions.
TEST(MiniMcdsApi, Sequences)
{
    // base is the register window and tram the trace RAM. v4xx marks the 0x420 devices, whose
    // sequences also write MUX_TC_RC and TCXWDBND0/1.
    struct Row {
        const char* what;
        uint32_t device;
        uint32_t base;
        uint32_t tram;
        bool v4xx;
    };
    const Row rows[] = {{"TC29x miniMCDS (0x320)", A1G_MM_GENERIC, 0xF9100000, 0xB0100000, false},
                        {"TC38x (0x420)", TC38X, 0xFB718000, 0xB8000000, true},
                        {"TC37x (0x420)", TC37X, 0xFB718000, 0xB8000000, true}};
    const Api& p = api();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(p.init(r.device), ORVO_RET_SUCCESS) << p.error();
        const auto hot = config(ORVO_CRSV_HOT);
        // The trace unit starts with its clock, then the trace RAM is filled.
        const size_t clc = indexOf(hot, {r.base + ROA_MINIMCDS_CLC, 0});
        // The last fill address is tram + 0x1FFF - 31; for TC38x that is 0xB8001FE0, as in the
        // internal test.
        const std::vector<Entry> fill = {{r.tram, 0xFFFFFFFF},      {r.tram + 4, 0xFFFFFFFF},
                                         {r.tram + 8, 0xFFFFFFFF},  {r.tram + 12, 0xFFFFFFFF},
                                         {r.tram + 16, 0xFFFFFFFF}, {r.tram + 0x1FFF - 31, 0xFFFFFFFF}};
        const size_t tram = findRun(hot, fill);
        ASSERT_NE(clc, std::string::npos);
        ASSERT_NE(tram, std::string::npos);
        // The clock write comes immediately before the six fills, and CT 0x8000 follows
        // immediately after them.
        EXPECT_EQ(clc + 1, tram);
        EXPECT_EQ(hot[tram + 6], (Entry{r.base + ROA_MINIMCDS_CT, 0x8000}));
        // The counter limits are cleared in counter order.
        std::vector<Entry> limits;
        // The eight limits, at a stride of 0x10, must appear as one contiguous run in counter
        // order.
        for (uint32_t i = 0; i < 8; ++i) limits.push_back({r.base + ROA_MINIMCDS_MCXLMT0 + i * 0x10, 0});
        EXPECT_NE(findRun(hot, limits), std::string::npos);
        EXPECT_NE(indexOf(hot, {r.base + ROA_MINIMCDS_OCS, 0x12000000}), std::string::npos);
        EXPECT_EQ(countAddr(hot, r.base + ROA_MINIMCDS_MUX_TC_RC), r.v4xx ? 1u : 0u);
        EXPECT_EQ(indexOf(hot, {r.base + ROA_MINIMCDS_TCXWDBND0, 0}) != std::string::npos, r.v4xx);
        EXPECT_EQ(indexOf(hot, {r.base + ROA_MINIMCDS_TCXWDBND1, 0}) != std::string::npos, r.v4xx);
        // The MUX value differs by generation: 0x80 on 0x420 and 0x08080000 on 0x320.
        EXPECT_NE(indexOf(hot, {r.base + ROA_MINIMCDS_MUX, r.v4xx ? 0x80u : 0x08080000u}), std::string::npos);
        EXPECT_EQ(countAddr(hot, CBS_OEC), 4u);
        // HOT sequences end with FIFOCTL 0x4400.
        EXPECT_EQ(hot.back(), (Entry{r.base + ROA_MINIMCDS_FIFOCTL, 0x4400}));

        // NO_FRILLS drops the CBS_OEC writes, the TRAM fills and FIFOCTL, but keeps OCS, FIFOTOP
        // 0x1FFF and exactly one MUX write.
        const auto bare = config(ORVO_CRSV_NO_FRILLS);
        EXPECT_EQ(countAddr(bare, CBS_OEC), 0u);
        EXPECT_EQ(countAddr(bare, r.tram), 0u);
        EXPECT_EQ(countAddr(bare, r.base + ROA_MINIMCDS_FIFOCTL), 0u);
        EXPECT_NE(indexOf(bare, {r.base + ROA_MINIMCDS_OCS, 0x12000000}), std::string::npos);
        EXPECT_NE(indexOf(bare, {r.base + ROA_MINIMCDS_FIFOTOP, 0x1FFF}), std::string::npos);
        EXPECT_EQ(countAddr(bare, r.base + ROA_MINIMCDS_MUX_TC_RC), r.v4xx ? 1u : 0u);
        EXPECT_EQ(countAddr(bare, r.base + ROA_MINIMCDS_MUX), 1u);

        // A changed counter configuration brings its limit register into the cleanup.
        // (Counter 7 belongs to the record buffer, which the write sequence encodes anew.)
        ASSERT_EQ(p.set_reg(r.base + ROA_MINIMCDS_MCXCCL5, 0x123), ORVO_RET_SUCCESS) << p.error();
        const auto cl = cleanup();
        // The cleanup writes MCXCCL5 back to 0, followed directly by MCXLMT5, and the whole
        // cleanup starts with OCS 0x10000000.
        const size_t ccl = indexOf(cl, {r.base + ROA_MINIMCDS_MCXCCL5, 0});
        ASSERT_NE(ccl, std::string::npos);
        ASSERT_LT(ccl + 1, cl.size());
        EXPECT_EQ(cl[ccl + 1].addr, r.base + ROA_MINIMCDS_MCXLMT5);
        EXPECT_EQ(cl.front(), (Entry{r.base + ROA_MINIMCDS_OCS, 0x10000000}));

        // Outside its window only trigger-bus registers exist (none on the first generation).
        EXPECT_EQ(p.set_reg(0xF0038000, 1), ORVO_RET_FUNCTION_FAILED);
        EXPECT_EQ(p.error(), "Register does not exist");
    }
}

// Trace settings of a miniMCDS through the configurator, kept by a configuration record.
TEST(MiniMcdsApi, SettingsSurviveARecord)
{
    const Api& p = api();
    for (uint32_t device : {A1G_MM_GENERIC, TC38X}) {
        SCOPED_TRACE(device);
        ASSERT_EQ(p.init(device), ORVO_RET_SUCCESS);
        // setup_opoint must come before the PTU and DTU settings for CPU1.
        ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU1), ORVO_RET_SUCCESS) << p.error();
        // Only the mode and the trigger position are given; the read-back still reports TRAM as
        // the memory type.
        const mctrl_recbuf_ctrl_st rc{0, 0, 0, MCTRL_RECBUF_CIRCULAR, MCTRL_TRITRA_60, MCTRL_RECBUF_UNDEFINED};
        ASSERT_EQ(p.set_recbuf(&rc), ORVO_RET_SUCCESS);
        pelra_ptu_ctrl_st ptu{};
        ptu.pobptm = MCTRL_POBPTM_INSTR;
        ptu.tgact = MCTRL_TGACT_TRACE_REC;
        ptu.ar_ip_tg = {MCTRL_RANGE_IN, 0x80000100, 0x800001FF};
        ASSERT_EQ(p.set_ptu_ctrl(MCTRL_OPOINT_CPU1, &ptu), ORVO_RET_SUCCESS) << p.error();
        pelra_dtu_ctrl_st dtu;
        pelra_dtu_ctrl_st_init(&dtu);
        dtu.tq.obdtm = MCTRL_OBDTM_A_RW;
        dtu.tq.rqdop = MCTRL_RQDOP_OO;
        dtu.tq.ar_data[0] = {MCTRL_RANGE_OO, 0x70000000, 0x7000FFFF};
        dtu.trig.tgact = MCTRL_TGACT_WATCHPOINT;
        dtu.trig.ar = {MCTRL_RANGE_IN, 0x70000010, 0x70000013};
        dtu.trig.acctp = MCTRL_ACCTP_READ;
        ASSERT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_CPU1, &dtu), ORVO_RET_SUCCESS) << p.error();
        ASSERT_EQ(p.set_dcu(MCTRL_OPOINT_CPU1, MCTRL_DIENC_ENABLED), ORVO_RET_SUCCESS);
        ASSERT_EQ(p.set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_WATCHPOINT), ORVO_RET_SUCCESS);

        const orvo_mcdsc_st* rec = nullptr;
        ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &rec, nullptr), ORVO_RET_SUCCESS) << p.error();
        // The record is copied before init, so set_mcdsconfig gets values that do not depend on
        // what rec points at after re-initialisation.
        orvo_mcdsc_st copy;
        std::memcpy(&copy, rec, sizeof(copy));
        // The library is re-initialised to the TC39x B-step before the record is applied, so the
        // read-backs show that the record alone restores these settings for both source devices.
        ASSERT_EQ(p.init(0x20205083), ORVO_RET_SUCCESS);
        ASSERT_EQ(p.set_mcdsconfig(&copy), ORVO_RET_SUCCESS) << p.error();

        pelra_ptu_ctrl_st ptu_back;
        ASSERT_EQ(p.get_ptu_ctrl(MCTRL_OPOINT_CPU1, &ptu_back), ORVO_RET_SUCCESS) << p.error();
        EXPECT_EQ(ptu_back.pobptm, MCTRL_POBPTM_INSTR);
        EXPECT_EQ(ptu_back.tgact, MCTRL_TGACT_TRACE_REC);
        EXPECT_EQ(ptu_back.ar_ip_tg.end, 0x800001FFu);
        pelra_dtu_ctrl_st dtu_back;
        ASSERT_EQ(p.get_dtu_ctrl(MCTRL_OPOINT_CPU1, &dtu_back), ORVO_RET_SUCCESS);
        EXPECT_EQ(dtu_back.tq.obdtm, MCTRL_OBDTM_A_RW);
        EXPECT_EQ(dtu_back.tq.rqdop, MCTRL_RQDOP_OO);
        EXPECT_EQ(dtu_back.tq.ar_data[0].start, 0x70000000u);
        EXPECT_EQ(dtu_back.trig.tgact, MCTRL_TGACT_WATCHPOINT);
        EXPECT_EQ(dtu_back.trig.acctp, MCTRL_ACCTP_READ);
        mctrl_dienc_et dcu = MCTRL_DIENC_COMPLEX;
        ASSERT_EQ(p.get_dcu(MCTRL_OPOINT_CPU1, &dcu), ORVO_RET_SUCCESS);
        EXPECT_EQ(dcu, MCTRL_DIENC_ENABLED);
        mctrl_tgact_et tg = MCTRL_TGACT_COMPLEX;
        ASSERT_EQ(p.get_tg(PELRA_TGT_OCDS_SUS, &tg), ORVO_RET_SUCCESS);
        EXPECT_EQ(tg, MCTRL_TGACT_WATCHPOINT);
        mctrl_recbuf_ctrl_st rc_back;
        ASSERT_EQ(p.get_recbuf(&rc_back), ORVO_RET_SUCCESS);
        EXPECT_EQ(rc_back.mctrl_recbuf, MCTRL_RECBUF_CIRCULAR);
        EXPECT_EQ(rc_back.mctrl_tritra, MCTRL_TRITRA_60);
        EXPECT_EQ(rc_back.mem_type, MCTRL_RECBUF_TRAM);
    }
}

// Start variants the miniMCDS does not serve give no sequence.
TEST(MiniMcdsApi, UnservedStartVariantsAreRefused)
{
    const Api& p = api();
    for (uint32_t device : {A1G_MM_GENERIC, TC38X}) {
        SCOPED_TRACE(device);
        ASSERT_EQ(p.init(device), ORVO_RET_SUCCESS);
        // CLEANUP, DAPEA2G and the out-of-range values 0, 77 and 0xFFFFFFFF are passed through a
        // uint32_t cast, and all of them are refused.
        for (uint32_t crsv : {uint32_t(ORVO_CRSV_CLEANUP), uint32_t(ORVO_CRSV_DAPEA2G), 0u, 77u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(crsv);
            const orvo_mcdsc_st* rec = nullptr;
            EXPECT_EQ(p.get_mcdsconfig(static_cast<orvo_crsv_et>(crsv), &rec, nullptr),
                      ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
        }
    }
}

// A record the miniMCDS cannot express is refused with a text and leaves the registers as they were.
TEST(MiniMcdsApi, InexpressibleRecordsAreRefused)
{
    const Api& p = api();
    for (uint32_t device : {A1G_MM_GENERIC, TC38X}) {
        SCOPED_TRACE(device);
        ASSERT_EQ(p.init(device), ORVO_RET_SUCCESS);
        ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU1), ORVO_RET_SUCCESS) << p.error();
        const orvo_mcdsc_st* rec = nullptr;
        ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &rec, nullptr), ORVO_RET_SUCCESS);
        // This snapshot is compared at the end, so every refused call must leave the NO_FRILLS
        // sequence unchanged.
        const std::vector<Entry> before = entries(rec);

        // Each captureless lambda, converted to a function pointer, spoils an otherwise valid base
        // record in one way.
        const std::vector<void (*)(pelra_dtu_ctrl_st&)> bad_dtu = {
            // no state condition on the miniMCDS
            [](pelra_dtu_ctrl_st& d) { d.tq.statecdtn = MCTRL_STATECDTN_IN; },
            // one data range only
            [](pelra_dtu_ctrl_st& d) { d.tq.ar_data[1] = {MCTRL_RANGE_IN, 0x70010000, 0x7001FFFF}; },
        };
        for (size_t i = 0; i < bad_dtu.size(); ++i) {
            SCOPED_TRACE(i);
            pelra_dtu_ctrl_st dtu;
            pelra_dtu_ctrl_st_init(&dtu);
            dtu.tq.obdtm = MCTRL_OBDTM_A_RW;
            dtu.tq.rqdop = MCTRL_RQDOP_IN;
            dtu.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x70000000, 0x7000FFFF};
            bad_dtu[i](dtu);
            EXPECT_EQ(p.set_dtu_ctrl(MCTRL_OPOINT_CPU1, &dtu), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
            // The error text names the kind of record refused.
            EXPECT_NE(p.error().find("dtu_ctrl"), std::string::npos) << p.error();
        }

        const std::vector<void (*)(pelra_ptu_ctrl_st&)> bad_ptu = {
            // the trigger range ends below its start
            [](pelra_ptu_ctrl_st& t) { t.ar_ip_tg = {MCTRL_RANGE_IN, 0x800001FF, 0x80000100}; },
            // a trigger state condition outside its set
            [](pelra_ptu_ctrl_st& t) { t.statecdtn_ip_tg = static_cast<mctrl_statecdtn_et>(77); },
        };
        for (size_t i = 0; i < bad_ptu.size(); ++i) {
            SCOPED_TRACE(i);
            pelra_ptu_ctrl_st ptu{};
            ptu.pobptm = MCTRL_POBPTM_INSTR;
            ptu.tgact = MCTRL_TGACT_TRACE_REC;
            bad_ptu[i](ptu);
            EXPECT_EQ(p.set_ptu_ctrl(MCTRL_OPOINT_CPU1, &ptu), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
            EXPECT_NE(p.error().find("ptu_ctrl"), std::string::npos) << p.error();
        }

        mctrl_perf_cnt_st pc{};  // no performance counters on the miniMCDS
        pc.num_inst = 1000;
        EXPECT_EQ(p.set_performance_counters(&pc), ORVO_RET_FUNCTION_NOT_SUPPORTED);
        EXPECT_EQ(p.error(), "Performance counters are not available on this device");

        ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &rec, nullptr), ORVO_RET_SUCCESS);
        // After every refusal the sequence still equals the snapshot.
        EXPECT_EQ(entries(rec), before);
    }
}

// The trigger bus of a second-generation miniMCDS.
TEST(MiniMcdsApi, TriggerBus)
{
    const Api& p = api();
    ASSERT_EQ(p.init(A1G_MM_GENERIC), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_FUNCTION_FAILED);  // not on 0x320

    ASSERT_EQ(p.init(TC38X), ORVO_RET_SUCCESS);
    const mctrl_otgb_ctrl_st c =
        otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF, MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SMU);
    // set_otgb_ctrl needs setup_opoint(MCTRL_OPOINT_OTGB) first; without it the call is refused
    // with this exact text.
    EXPECT_EQ(p.set_otgb_ctrl(&c), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(p.error(), "Call pelra_setup_opoint() first");
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(p.set_otgb_ctrl(&c), ORVO_RET_SUCCESS) << p.error();
    mctrl_otgb_ctrl_st back;
    ASSERT_EQ(p.get_otgb_ctrl(&back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.otgb16[0].src, MCTRL_OTGB_SRC_DMA);
    EXPECT_EQ(back.otgb16[0].ts16, MCTRL_OTGB_TS16_DMA_PF);
    EXPECT_EQ(back.otgb16[1].src, MCTRL_OTGB_SRC_SMU);
    EXPECT_EQ(back.otgb16[1].ts16, MCTRL_OTGB_TS16_SMU_SMU);
    // The four trigger-bus writes must appear contiguously in the HOT sequence.
    const std::vector<Entry> soc = {
        {0xF00370A4, 0xFFFFFFFF}, {0xF00370A8, 0xFFFFFFFF}, {0xF0011200, 0x1}, {0xF0036FE8, 0xD}};
    const auto hot = config(ORVO_CRSV_HOT);
    EXPECT_NE(findRun(hot, soc), std::string::npos);
    uint32_t v = 0;
    // HOT writes 0xD to 0xF0036FE8, while the image reads 0x5 and the cleanup writes 0x8.
    ASSERT_EQ(p.get_reg(0xF0036FE8, &v), ORVO_RET_SUCCESS);
    EXPECT_EQ(v, 0x5u);  // the write protection is no part of the image
    EXPECT_NE(indexOf(cleanup(), {0xF0036FE8, 0x8}), std::string::npos);

    // A trigger set its source has no code for is refused and changes nothing.
    const mctrl_otgb_ctrl_st bad =
        otgbCtrl(MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_DMA_ERR, MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED);
    EXPECT_EQ(p.set_otgb_ctrl(&bad), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_NE(p.error(), "<null>");
    // A refused set_otgb_ctrl leaves the HOT sequence identical.
    EXPECT_EQ(config(ORVO_CRSV_HOT), hot);

    // Switching the bus off takes its registers out of the sequences.
    const mctrl_otgb_ctrl_st off =
        otgbCtrl(MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED, MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED);
    ASSERT_EQ(p.set_otgb_ctrl(&off), ORVO_RET_SUCCESS);
    EXPECT_EQ(countAddr(config(ORVO_CRSV_HOT), 0xF00370A4), 0u);
    // Once the bus is off, its registers no longer exist, so get_reg fails.
    EXPECT_EQ(p.get_reg(0xF0036FE8, &v), ORVO_RET_FUNCTION_FAILED);
}

// Halt-after-reset sequences write the clock control of each module before its
// trigger-bus registers; other start variants do not.
TEST(TriggerBusApi, ClockWritesWithHaltAfterReset)
{
    struct Row {
        const char* what;
        uint32_t device;
        mctrl_otgb_ctrl_st c;
        // har is the run expected contiguously in the HAR sequence; writes of 0 to an address
        // whose low byte is 0 are the clock writes.
        std::vector<Entry> har;
    };
    const Row rows[] = {
        {"TC39x, DMA and SMU", TC39X_B,
         otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_C31, MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SMU),
         {{0xF00370A4, 0xFFFFFFFF},
          {0xF00370A8, 0xFFFFFFFF},
          {0xF0010000, 0},
          {0xF0011200, 0x9},
          {0xF0036800, 0},
          {0xF0036FE8, 0xD}}},
        {"TC39x, PMS ADCMON", TC39X_B,
         otgbCtrl(MCTRL_OTGB_SRC_PMS, MCTRL_OTGB_TS16_PMS_ADCMON, MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED),
         {{0xF00370A4, 0xFFFF}, {0xF00370A8, 0xFFFF}, {0xF02481E0, 0x1}, {0xF02481E4, 0}, {0xF02481E8, 0}}},
        {"TC27x, DMA and ADC", TC27X,
         otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_ERR, MCTRL_OTGB_SRC_ADC, MCTRL_OTGB_TS16_VADC_SSIGF),
         {{0xF00370A4, 0xFFFFFFFF},
          {0xF00370A8, 0xFFFFFFFF},
          {0xF0010000, 0},
          {0xF0011200, 0x2},
          {0xF0020000, 0},
          {0xF0020028, 0xE}}},
    };
    const Api& p = api();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(p.init(r.device), ORVO_RET_SUCCESS) << p.error();
        ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS) << p.error();
        ASSERT_EQ(p.set_otgb_ctrl(&r.c), ORVO_RET_SUCCESS) << p.error();
        const auto har = config(ORVO_CRSV_HAR);
        EXPECT_NE(findRun(har, r.har), std::string::npos);
        std::vector<Entry> hot_run;
        for (const Entry& e : r.har)
            if (e.value != 0 || (e.addr & 0xFF) != 0) hot_run.push_back(e);  // without the clock writes
        const auto hot = config(ORVO_CRSV_HOT);
        EXPECT_NE(findRun(hot, hot_run), std::string::npos);
        // HOT sequences never write the clock control at 0xF0010000.
        EXPECT_EQ(countAddr(hot, 0xF0010000), 0u);
    }
}

// A device without register names cannot place the trigger-bus registers.
TEST(TriggerBusApi, RegisterWithoutAddressIsRefused)
{
    const Api& p = api();
    ASSERT_EQ(p.init(0x0A20ED83), ORVO_RET_SUCCESS);  // generic second generation: no names
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS) << p.error();
    const auto before = config(ORVO_CRSV_HOT);
    const mctrl_otgb_ctrl_st c =
        otgbCtrl(MCTRL_OTGB_SRC_ADC, MCTRL_OTGB_TS16_VADC_SSIGC, MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED);
    // Refused, with INT_OMISP named in the error. The HOT sequence is unchanged, and source 0
    // reads back DISABLED.
    EXPECT_EQ(p.set_otgb_ctrl(&c), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_NE(p.error().find("INT_OMISP"), std::string::npos) << p.error();
    EXPECT_EQ(config(ORVO_CRSV_HOT), before);
    mctrl_otgb_ctrl_st back;
    ASSERT_EQ(p.get_otgb_ctrl(&back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.otgb16[0].src, MCTRL_OTGB_SRC_DISABLED);
}

}  // namespace
