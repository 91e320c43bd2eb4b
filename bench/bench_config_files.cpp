// Configuration files through libpelra.so, loaded as a host loads it: the JSON example
// (parse, schema validation, configurator calls), and saving and loading its HOT
// configuration as a ".mcdsc" file.
//
// Machines are shared and noisy, so every figure comes with a reference run timed in the same
// loop, alternating with it: the same settings made by direct calls (JSON load), the record
// built in memory (save), the record set again (load). "ratio" is the file operation's time
// over the reference's; the benchmark time is the file operation's own.
//
// With ORVO_BENCH_BASELINE_PELRA naming another build of libpelra.so (a copy of an earlier
// version), the loads and the save are also timed against the same calls of that library in the
// same loop: "ratio" is then this library's time over the baseline's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../tests/support/pelra_api.h"
#include "../tests/support/tc39x_example.h"
#include "orvo_lib_configurator.h"

namespace {

using Pelra = orvo_test::PelraApi;

const Pelra& api()
{
    static const Pelra p;
    return p;
}

const std::string EXAMPLE = std::string(ORVO_SOURCE_DIR) + "/examples/tc39x_trace.json";
const std::string SAVED = "/tmp/bench_config_files_" + std::to_string(getpid());

void check(orvo_return_et ret, const char* what)
{
    if (ret == ORVO_RET_SUCCESS) return;
    const char* e = api().get_error();
    std::fprintf(stderr, "%s failed: 0x%X %s\n", what, static_cast<unsigned>(ret), e ? e : "");
    std::abort();
}

// What the example document configures, by direct calls in the loader's order.
void configureByCalls()
{
    const Pelra& p = api();
    check(p.init(0x20205083), "pelra_init");
    check(p.set_mcx_time(MCTRL_TIME_TICKS), "pelra_set_mcx_time");
    for (pelra_tg_type_et t : {PELRA_TGT_RESET, PELRA_TGT_OCDS_SUS, PELRA_TGT_BUS_ERR})
        check(p.set_tg(t, MCTRL_TGACT_TRACE_REC), "pelra_set_tg");
    check(p.setup_opoint(MCTRL_OPOINT_CPU0), "pelra_setup_opoint");
    const pelra_ptu_ctrl_st ptu = orvo_test::tc39xExampleFlow();
    check(p.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu), "pelra_set_ptu_ctrl");
    const pelra_dtu_ctrl_st dtu = orvo_test::tc39xExampleTrigger();
    check(p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &dtu), "pelra_set_dtu_ctrl");
    check(p.set_dcu(MCTRL_OPOINT_CPU0, MCTRL_DIENC_ENABLED), "pelra_set_dcu");
    const mctrl_recbuf_ctrl_st rc = orvo_test::tc39xExampleRecbuf();
    check(p.set_recbuf(&rc), "pelra_set_recbuf");
}

// Times op and reference alternately; op's time is the benchmark's, the reference goes into
// the counters.
template <class Op, class Ref>
void timedAgainst(benchmark::State& state, Op op, Ref ref)
{
    using clock = std::chrono::steady_clock;
    double op_s = 0, ref_s = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        op();
        const auto t1 = clock::now();
        ref();
        const auto t2 = clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        op_s += o;
        ref_s += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ref_us"] = benchmark::Counter(ref_s / n * 1e6);
    state.counters["ratio"] = benchmark::Counter(ref_s > 0 ? op_s / ref_s : 0);
}

void BM_LoadJsonExample(benchmark::State& state)
{
    timedAgainst(
        state, [] { check(api().load_json_file(EXAMPLE.c_str()), "pelra_load_json_file"); }, configureByCalls);
}
BENCHMARK(BM_LoadJsonExample)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SaveHotMcdsc(benchmark::State& state)
{
    check(api().load_json_file(EXAMPLE.c_str()), "pelra_load_json_file");
    timedAgainst(
        state, [] { check(api().save_mcdsc_file(ORVO_CRSV_HOT, SAVED.c_str()), "pelra_save_mcdsc_file"); },
        [] {
            const orvo_mcdsc_st* r = nullptr;
            check(api().get_mcdsconfig(ORVO_CRSV_HOT, &r, nullptr), "pelra_get_mcdsconfig");
            benchmark::DoNotOptimize(r);
        });
}
BENCHMARK(BM_SaveHotMcdsc)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LoadHotMcdsc(benchmark::State& state)
{
    const Pelra& p = api();
    check(p.load_json_file(EXAMPLE.c_str()), "pelra_load_json_file");
    check(p.save_mcdsc_file(ORVO_CRSV_HOT, SAVED.c_str()), "pelra_save_mcdsc_file");
    const orvo_mcdsc_st* r = nullptr;
    check(p.get_mcdsconfig(ORVO_CRSV_HOT, &r, nullptr), "pelra_get_mcdsconfig");
    static orvo_mcdsc_st record;
    std::memcpy(&record, r, sizeof(record));
    const std::string file = SAVED + ".mcdsc";
    timedAgainst(
        state, [&] { check(p.load_mcdsc_file(file.c_str()), "pelra_load_mcdsc_file"); },
        [&] { check(p.set_mcdsconfig(&record), "pelra_set_mcdsconfig"); });
    std::remove(file.c_str());
}
BENCHMARK(BM_LoadHotMcdsc)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The earlier build of the library named by ORVO_BENCH_BASELINE_PELRA.
const Pelra& baseline()
{
    static const orvo_test::DlLib lib(std::getenv("ORVO_BENCH_BASELINE_PELRA"));
    static const Pelra p(lib);
    return p;
}

// The same file loaded by this library and by the baseline, alternately.
void loadAgainstBaseline(benchmark::State& state, bool json)
{
    const Pelra& p = api();
    check(p.load_json_file(EXAMPLE.c_str()), "pelra_load_json_file");
    check(p.save_mcdsc_file(ORVO_CRSV_HOT, SAVED.c_str()), "pelra_save_mcdsc_file");
    const std::string file = json ? EXAMPLE : SAVED + ".mcdsc";
    auto load = [json, &file](const Pelra& lib) {
        const orvo_return_et ret = json ? lib.load_json_file(file.c_str()) : lib.load_mcdsc_file(file.c_str());
        if (ret != ORVO_RET_SUCCESS) {
            std::fprintf(stderr, "load failed: 0x%X\n", static_cast<unsigned>(ret));
            std::abort();
        }
    };
    timedAgainst(state, [&] { load(p); }, [&] { load(baseline()); });
    if (!json) std::remove(file.c_str());
}

// The same configuration saved by this library and by the baseline, alternately, each over its
// own file of the round before.
void BM_SaveHotMcdscAgainstBaseline(benchmark::State& state)
{
    check(api().load_json_file(EXAMPLE.c_str()), "pelra_load_json_file");
    check(baseline().load_json_file(EXAMPLE.c_str()), "pelra_load_json_file (baseline)");
    const std::string own = SAVED + "_own", other = SAVED + "_baseline";
    timedAgainst(
        state, [&] { check(api().save_mcdsc_file(ORVO_CRSV_HOT, own.c_str()), "pelra_save_mcdsc_file"); },
        [&] { check(baseline().save_mcdsc_file(ORVO_CRSV_HOT, other.c_str()), "pelra_save_mcdsc_file (baseline)"); });
    std::remove((own + ".mcdsc").c_str());
    std::remove((other + ".mcdsc").c_str());
}

void BM_LoadHotMcdscAgainstBaseline(benchmark::State& state) { loadAgainstBaseline(state, false); }
void BM_LoadJsonExampleAgainstBaseline(benchmark::State& state) { loadAgainstBaseline(state, true); }

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("ORVO_BENCH_BASELINE_PELRA") != nullptr) {
        benchmark::RegisterBenchmark("BM_LoadHotMcdscAgainstBaseline", BM_LoadHotMcdscAgainstBaseline)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_LoadJsonExampleAgainstBaseline", BM_LoadJsonExampleAgainstBaseline)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_SaveHotMcdscAgainstBaseline", BM_SaveHotMcdscAgainstBaseline)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
