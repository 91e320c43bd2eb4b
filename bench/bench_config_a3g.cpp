// Configurator on a fully set TC4Dx, through libpelra.so as a host calls it: the HOT
// sequence with its cleanup (pelra_get_mcdsconfig) and the reload of its record
// (pelra_set_mcdsconfig). Each benchmark also times a reference in the same process, the
// same calls on a set-up TC39x (second generation), and reports the ratio to it
// ("ratio_to_tc39x"), since the machines are shared and noisy.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orvo_lib_configurator.h"

namespace {

struct Api {
    void* lib = nullptr;
    decltype(&pelra_init) init = nullptr;
    decltype(&pelra_setup_opoint) setup_opoint = nullptr;
    decltype(&pelra_set_recbuf) set_recbuf = nullptr;
    decltype(&pelra_set_ptu_ctrl) set_ptu_ctrl = nullptr;
    decltype(&pelra_set_dtu_ctrl) set_dtu_ctrl = nullptr;
    decltype(&pelra_set_tg) set_tg = nullptr;
    decltype(&pelra_set_trg_delay) set_trg_delay = nullptr;
    decltype(&pelra_set_mcx_time) set_mcx_time = nullptr;
    decltype(&pelra_dtu_ctrl_st_init) dtu_init = nullptr;
    decltype(&pelra_get_mcdsconfig) get_mcdsconfig = nullptr;
    decltype(&pelra_set_mcdsconfig) set_mcdsconfig = nullptr;

    Api()
    {
        lib = dlopen(ORVO_PELRA_PATH, RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) {
            std::fprintf(stderr, "cannot load %s\n", ORVO_PELRA_PATH);
            std::exit(1);
        }
        auto sym = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            if (fn == nullptr) std::exit(1);
        };
        sym(init, "pelra_init");
        sym(setup_opoint, "pelra_setup_opoint");
        sym(set_recbuf, "pelra_set_recbuf");
        sym(set_ptu_ctrl, "pelra_set_ptu_ctrl");
        sym(set_dtu_ctrl, "pelra_set_dtu_ctrl");
        sym(set_tg, "pelra_set_tg");
        sym(set_trg_delay, "pelra_set_trg_delay");
        sym(set_mcx_time, "pelra_set_mcx_time");
        sym(dtu_init, "pelra_dtu_ctrl_st_init");
        sym(get_mcdsconfig, "pelra_get_mcdsconfig");
        sym(set_mcdsconfig, "pelra_set_mcdsconfig");
    }
};

const Api& api()
{
    static const Api a;
    return a;
}

// Every CPU with program trace and a data trigger, the reset and OCDS triggers, a
// circular buffer with a delayed trigger and time stamps.
void setUp(uint32_t device, unsigned cpus)
{
    const Api& a = api();
    a.init(device);
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    rc.mctrl_tritra = MCTRL_TRITRA_60;
    a.set_recbuf(&rc);
    for (unsigned c = 0; c < cpus; ++c) {
        const auto cpu = static_cast<mctrl_opoint_et>(MCTRL_OPOINT_CPU0 + c);
        a.setup_opoint(cpu);
        pelra_ptu_ctrl_st ptu{};
        ptu.pobptm = MCTRL_POBPTM_FLOW;
        ptu.tgact = MCTRL_TGACT_WATCHPOINT;
        ptu.ar_ip_tg = {MCTRL_RANGE_IN, 0x80000000, 0x8000FFFF};
        a.set_ptu_ctrl(cpu, &ptu);
        pelra_dtu_ctrl_st d;
        a.dtu_init(&d);
        d.tq.obdtm = MCTRL_OBDTM_ADRW;
        d.tq.rqdop = MCTRL_RQDOP_IN;
        d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x70000000, 0x7000FFFF};
        d.trig.tgact = MCTRL_TGACT_TRACE_REC;
        d.trig.ar = {MCTRL_RANGE_IN, 0x70001000, 0x70001003};
        a.set_dtu_ctrl(cpu, &d);
    }
    a.set_tg(PELRA_TGT_RESET, MCTRL_TGACT_TRACE_REC);
    a.set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_WATCHPOINT);
    mctrl_trg_delay_ctrl_st delay{MCTRL_DELAYED_TRG_CLK, 1000};
    a.set_trg_delay(&delay);
    a.set_mcx_time(MCTRL_TIME_R_AND_TICKS);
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

void BM_GetMcdsconfigHotWithCleanup(benchmark::State& state)
{
    setUp(TC39X_B, 6);
    const double ref = secondsOf(REFERENCE_RUNS, getConfig) / REFERENCE_RUNS;
    setUp(TC4DX, 6);
    double own = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        getConfig();
        own += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ratio_to_tc39x"] = (own / static_cast<double>(state.iterations())) / ref;
}
BENCHMARK(BM_GetMcdsconfigHotWithCleanup)->Unit(benchmark::kMicrosecond);

void BM_SetMcdsconfigRecord(benchmark::State& state)
{
    setUp(TC39X_B, 6);
    keepRecord();
    const double ref = secondsOf(REFERENCE_RUNS, setConfig) / REFERENCE_RUNS;
    setUp(TC4DX, 6);
    keepRecord();
    double own = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        setConfig();
        own += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ratio_to_tc39x"] = (own / static_cast<double>(state.iterations())) / ref;
}
BENCHMARK(BM_SetMcdsconfigRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
