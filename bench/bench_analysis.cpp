// Decoding and analysis of 16 MiB of program trace (second-generation trace memory) of a
// generated program, with its ELF file loaded: quenta_decode with smart display on and off.
// Reported: instructions reconstructed per second and messages per second, MB/s, and the ratio
// of CPU times to the bare message decoder over the same stream in the same process (the
// machine is shared: the ratio is the stable figure).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/support/msg_texts_trace.h"
#include "bench_decoding.h"
#include "mcds_decoder_a2g.h"
#include "orvo_lib_decoder.h"

namespace {

using txtrace::TC39X_B;
constexpr size_t kTraceBytes = 16u << 20;

struct Trace {
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    std::vector<uint8_t> bytes;
    uint64_t instructions = 0;
};

const Trace& trace()
{
    static const Trace t = [] {
        Trace x;
        flowgen::TraceWriter w(x.program, tdrenc::Gen::A2G, 77, 1000);
        w.keep_expected = false;
        while (x.bytes.size() < kTraceBytes) {
            w.walk(20000);
            w.drain(x.bytes);
        }
        x.bytes.resize(kTraceBytes);
        x.instructions = w.num_instructions();
        return x;
    }();
    return t;
}

// The configuration of the recording, and the program's ELF file.
void configure(const std::string& elf)
{
    CMcdsConfigRegsA2g m;
    const orvo_mcdsc_st* r = txtrace::recordingConfig(m);
    if (r == nullptr || quenta_set_mcdsconfig(r, 0) != ORVO_RET_SUCCESS) std::abort();
    if (quenta_elf_file_load(elf.c_str(), 0) != ORVO_RET_SUCCESS) std::abort();
}

void run(benchmark::State& state, quenta_decoding_mode_et mode)
{
    const Trace& t = trace();
    double ref = 1e9;
    uint64_t ref_msgs = 0;
    for (int rep = 0; rep < 3; ++rep) {
        uint64_t n = 0;
        ref = std::min(ref, benchdec::bareSeconds<CMcdsDecoderA2g>(t.bytes, TC39X_B, 0, &n));
        ref_msgs = n;
    }
    const std::string elf =
        (std::filesystem::temp_directory_path() / ("orvo_bench_analysis_" + std::to_string(getpid()) + ".elf")).string();
    t.program.code.write_elf_to(elf);
    configure(elf);
    const uint32_t kb = static_cast<uint32_t>(t.bytes.size() / 1024);
    // The first call makes the arrays.
    quenta_decode(t.bytes.data(), kb, MCTRL_TDF_TDR, mode);
    double total = 0;
    for (auto _ : state) {
        const double t0 = benchdec::threadSeconds();
        const orvo_return_et r = quenta_decode(t.bytes.data(), kb, MCTRL_TDF_TDR, mode);
        total += benchdec::threadSeconds() - t0;
        if (r != ORVO_RET_SUCCESS) state.SkipWithError(quenta_get_error());
    }
    const quenta_error_counter_st* e = quenta_get_error_counter();
    if (e->sum_of_all != 0) state.SkipWithError("the analysis found errors");
    const double per_run = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.bytes.size()));
    state.counters["instr/s"] = static_cast<double>(t.instructions) / per_run;
    state.counters["msgs/s"] = static_cast<double>(ref_msgs) / per_run;
    state.counters["instructions"] = static_cast<double>(t.instructions);
    state.counters["msgs"] = static_cast<double>(ref_msgs);
    state.counters["shown"] = quenta_get_num_msg();
    state.counters["ratio_to_msg_decoder"] = per_run / ref;
    state.counters["ref_MB/s"] = static_cast<double>(t.bytes.size()) / ref / 1e6;
    quenta_elf_file_unload_all();
    quenta_clear();
    std::filesystem::remove(elf);
}

void BM_AnalysisSmartDisplay(benchmark::State& state) { run(state, QUENTA_DM_SINGLE); }
void BM_AnalysisRawDisplay(benchmark::State& state) { run(state, QUENTA_DM_RAW); }

}  // namespace

BENCHMARK(BM_AnalysisSmartDisplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AnalysisRawDisplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
