// Configurator on a fully set TC4Dx, and on an RC1B3 built from a record, through
// libpelra.so as a host calls it: the HOT sequence with its cleanup (pelra_get_mcdsconfig)
// and the reload of its record (pelra_set_mcdsconfig). Each benchmark also times a
// reference in the same process, the same calls on a set-up TC39x (second generation),
// and reports the ratio to it ("ratio_to_tc39x"), since the machines are shared and noisy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../tests/support/pelra_api.h"
#include "../tests/support/record_writer.h"
#include "orvo_lib_configurator.h"

namespace {

using Api = orvo_test::PelraApi;

const Api& api()
{
    static const Api a;
    return a;
}

void circularBuffer()
{
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    rc.mctrl_tritra = MCTRL_TRITRA_60;
    api().set_recbuf(&rc);
}

// Program trace with an IP watchpoint (CPU points), data trace of a range with a trigger.
void trace(mctrl_opoint_et op, bool cpu)
{
    const Api& a = api();
    a.setup_opoint(op);
    if (cpu) {
        pelra_ptu_ctrl_st ptu{};
        ptu.pobptm = MCTRL_POBPTM_FLOW;
        ptu.tgact = MCTRL_TGACT_WATCHPOINT;
        ptu.ar_ip_tg = {MCTRL_RANGE_IN, 0x80000000, 0x8000FFFF};
        a.set_ptu_ctrl(op, &ptu);
    }
    pelra_dtu_ctrl_st d;
    a.dtu_ctrl_st_init(&d);
    d.tq.obdtm = MCTRL_OBDTM_ADRW;
    d.tq.rqdop = MCTRL_RQDOP_IN;
    d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x70000000, 0x7000FFFF};
    d.trig.tgact = MCTRL_TGACT_TRACE_REC;
    d.trig.ar = {MCTRL_RANGE_IN, 0x70001000, 0x70001003};
    a.set_dtu_ctrl(op, &d);
}

// The reset and OCDS triggers, a delayed trigger and time stamps.
void triggersAndTime()
{
    const Api& a = api();
    a.set_tg(PELRA_TGT_RESET, MCTRL_TGACT_TRACE_REC);
    a.set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_WATCHPOINT);
    mctrl_trg_delay_ctrl_st delay{MCTRL_DELAYED_TRG_CLK, 1000};
    a.set_trg_delay(&delay);
    a.set_mcx_time(MCTRL_TIME_R_AND_TICKS);
}

// Every CPU with program trace and a data trigger, the triggers, a circular buffer with a
// delayed trigger and time stamps.
void setUp(uint32_t device, unsigned cpus)
{
    api().init(device);
    circularBuffer();
    for (unsigned c = 0; c < cpus; ++c) trace(static_cast<mctrl_opoint_et>(MCTRL_OPOINT_CPU0 + c), true);
    triggersAndTime();
}

// The RC1B3 comes only from a record (its trace interface in operation mode 2, loaded over
// a TC4Dx model); then both POBs as a host sets them up: DMA1M0 with status and data
// trace on POB 4, CPUcs with program and data trace on POB 5.
void setUpRc1()
{
    const Api& a = api();
    a.init(0x00225083);
    const orvo_mcdsc_st rec = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, 0x00333083, {{0xFA101010, 2}});
    a.set_mcdsconfig(&rec);
    circularBuffer();
    trace(MCTRL_OPOINT_DMA1M0, false);
    trace(MCTRL_OPOINT_CPUCS, true);
    a.set_dcu(MCTRL_OPOINT_DMA1M0, MCTRL_DIENC_ENABLED);
    triggersAndTime();
}

constexpr uint32_t TC4DX = 0x00225083;
constexpr uint32_t TC39X_B = 0x20205083;

double secondsOf(int n, void (*fn)())
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void getConfig()
{
    const orvo_mcdsc_st* m = nullptr;
    const orvo_mcdsc_st* c = nullptr;
    api().get_mcdsconfig(ORVO_CRSV_HOT, &m, &c);
    benchmark::DoNotOptimize(m);
}

orvo_mcdsc_st g_record;
void setConfig() { api().set_mcdsconfig(&g_record); }

void keepRecord()
{
    const orvo_mcdsc_st* m = nullptr;
    api().get_mcdsconfig(ORVO_CRSV_HOT, &m, nullptr);
    std::memcpy(&g_record, m, sizeof(g_record));
}

constexpr int REFERENCE_RUNS = 200;

// Times fn on the model that own() sets up and reports the ratio to the same calls on a
// set-up TC39x, timed first in the same process. keep: fn reloads the model's own HOT
// record.
void timeAgainstTc39x(benchmark::State& state, void (*own)(), void (*fn)(), bool keep)
{
    setUp(TC39X_B, 6);
    if (keep) keepRecord();
    const double ref = secondsOf(REFERENCE_RUNS, fn) / REFERENCE_RUNS;
    own();
    if (keep) keepRecord();
    double t = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        t += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ratio_to_tc39x"] = (t / static_cast<double>(state.iterations())) / ref;
}

void setUpTc4dx() { setUp(TC4DX, 6); }

void BM_GetMcdsconfigHotWithCleanup(benchmark::State& state) { timeAgainstTc39x(state, setUpTc4dx, getConfig, false); }
BENCHMARK(BM_GetMcdsconfigHotWithCleanup)->Unit(benchmark::kMicrosecond);

void BM_SetMcdsconfigRecord(benchmark::State& state) { timeAgainstTc39x(state, setUpTc4dx, setConfig, true); }
BENCHMARK(BM_SetMcdsconfigRecord)->Unit(benchmark::kMicrosecond);

void BM_Rc1GetMcdsconfigHotWithCleanup(benchmark::State& state) { timeAgainstTc39x(state, setUpRc1, getConfig, false); }
BENCHMARK(BM_Rc1GetMcdsconfigHotWithCleanup)->Unit(benchmark::kMicrosecond);

void BM_Rc1SetMcdsconfigRecord(benchmark::State& state) { timeAgainstTc39x(state, setUpRc1, setConfig, true); }
BENCHMARK(BM_Rc1SetMcdsconfigRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
