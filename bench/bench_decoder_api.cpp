// quenta_decode over 20 MiB of generated trace: a second-generation trace-memory image, and
// third-generation trace blocks (two MCDS instances, lines in turn). Reported: MB/s, the
// ratio of CPU times to the bare message decoders over the same streams in the same process
// (the machine is shared: the ratio is the stable figure), messages per second, the first call of a
// process (new arrays) and the growth of the peak resident set.
//
// The streams decode without errors (the decoding call answers success, warnings aside): a
// decoding that answers anything else is a failed run, and the program then exits with 1.
// ORVO_BENCH_TRACE_KB sets a smaller amount of trace (1 to 20480 KiB) for a short run.
#include <benchmark/benchmark.h>


#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/support/tdr_encoder.h"
#include "../tests/support/trace_block_writer.h"
#include "bench_decoding.h"
#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_a3g.h"
#include "mcds_decoder_a2g.h"
#include "mcds_decoder_a3g.h"
#include "orvo_lib_decoder.h"

namespace {

constexpr uint32_t TC27X = 0x001DA083;
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC49X = 0x0022B083;
constexpr uint32_t kMaxTraceKb = 20480;
bool failed = false;

// KiB of trace in the second-generation image, and blocks of the third-generation trace.
uint32_t traceKb()
{
    static const uint32_t kb = [] {
        const char* e = std::getenv("ORVO_BENCH_TRACE_KB");
        const long v = e != nullptr ? std::strtol(e, nullptr, 10) : 0;
        return v >= 1 && v <= kMaxTraceKb ? static_cast<uint32_t>(v) : kMaxTraceKb;
    }();
    return kb;
}

// Random messages of the test encoder, without the trace units' error messages: the analysis
// counts those as errors, and the decoding call would answer "Trace file decodes with errors".
std::vector<uint8_t> generate(tdrenc::Gen g, uint32_t seed, size_t bytes)
{
    std::vector<uint8_t> s;
    tdrenc::Generator gen(g, seed);
    gen.allow_error_messages = false;
    while (s.size() < bytes) {
        tdrenc::Stream part;
        gen.random_stream(part, 20000, false);
        if (part.nib.size() & 1) part.idle(1);
        const std::vector<uint8_t> b = part.bytes();
        s.insert(s.end(), b.begin(), b.end());
    }
    s.resize(bytes);
    return s;
}

const std::vector<uint8_t>& streamA2g()
{
    static const std::vector<uint8_t> s = generate(tdrenc::Gen::A2G, 4711, size_t(traceKb()) << 10);
    return s;
}

// The two instances' streams of the third-generation blocks, and the blocks (20 MiB).
struct A3gTrace {
    std::vector<uint8_t> s0, s1;
    blockw::Writer w;
};
const A3gTrace& traceA3g()
{
    static A3gTrace t = [] {
        A3gTrace x;
        const size_t half = size_t(traceKb()) * blockw::LINES * blockw::LINE / 2;
        x.s0 = generate(tdrenc::Gen::A3G, 17, half);
        x.s1 = generate(tdrenc::Gen::A3G, 18, half);
        x.w.streams(x.s0, &x.s1, 4);
        return x;
    }();
    return t;
}

template <class Model>
void configure(uint32_t device)
{
    Model m;
    m.init(device);
    m.init_regs();
    m.allocate_ob(MCTRL_OPOINT_CPU0);
    const orvo_mcdsc_st* r = nullptr;
    m.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr);
    if (r == nullptr || quenta_set_mcdsconfig(r, 0) != ORVO_RET_SUCCESS) std::abort();
}

long procStatusKb(const char* key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(f, line))
        if (line.compare(0, n, key) == 0) return std::stol(line.substr(n + 1));
    return -1;
}

void resetPeakRss()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Every run starts from fresh arrays: a high-level decoder of another generation replaces
// the one that holds them.
void freshDecoder() { configure<CMcdsConfigRegsA1g>(TC27X); }

void run(benchmark::State& state, bool third_generation)
{
    const std::vector<uint8_t>& data = third_generation ? traceA3g().w.out : streamA2g();
    const uint32_t size = static_cast<uint32_t>(data.size() / 1024);  // KiB or blocks
    const mctrl_trace_data_format_et tdf = third_generation ? MCTRL_TDF_MTSC : MCTRL_TDF_TDR;
    uint64_t ref_msgs = 0;
    double ref = 1e9;
    for (int rep = 0; rep < 3; ++rep) {
        uint64_t n = 0;
        double t = 0;
        if (third_generation) {
            t = benchdec::bareSeconds<CMcdsDecoderA3g>(traceA3g().s0, TC49X, 0, &n) +
                benchdec::bareSeconds<CMcdsDecoderA3g>(traceA3g().s1, TC49X, 1, &n);
        } else {
            t = benchdec::bareSeconds<CMcdsDecoderA2g>(streamA2g(), TC39X_B, 0, &n);
        }
        if (t < ref) ref = t;
        ref_msgs = n;
    }
    freshDecoder();
    if (third_generation) configure<CMcdsConfigRegsA3g>(TC49X);
    else configure<CMcdsConfigRegsA2g>(TC39X_B);

    // The first call: its arrays are new memory (page faults); later calls reuse them.
    resetPeakRss();
    const long rss_before = procStatusKb("VmRSS:");
    const auto c0 = std::chrono::steady_clock::now();
    quenta_decode(data.data(), size, tdf, QUENTA_DM_SINGLE);
    const double first = std::chrono::duration<double>(std::chrono::steady_clock::now() - c0).count();
    const long peak = procStatusKb("VmHWM:");
    double total = 0;
    uint64_t msgs = 0;
    for (auto _ : state) {
        const double t0 = benchdec::threadSeconds();
        const orvo_return_et r = quenta_decode(data.data(), size, tdf, QUENTA_DM_SINGLE);
        total += benchdec::threadSeconds() - t0;
        if (r != ORVO_RET_SUCCESS) {
            failed = true;
            const char* why = quenta_get_error();
            state.SkipWithError(why != nullptr ? why : "quenta_decode failed");
            break;
        }
        msgs += static_cast<uint64_t>(quenta_get_num_msg());  // clears the error text
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
    state.counters["msgs/s"] = benchmark::Counter(static_cast<double>(msgs), benchmark::Counter::kIsRate);
    state.counters["msgs"] = static_cast<double>(msgs) / static_cast<double>(state.iterations());
    state.counters["ref_msgs"] = static_cast<double>(ref_msgs);
    state.counters["ratio_to_msg_decoder"] = total / static_cast<double>(state.iterations()) / ref;
    state.counters["ref_MB/s"] = static_cast<double>(data.size()) / ref / 1e6;
    state.counters["first_call_ms"] = first * 1e3;
    state.counters["peak_rss_growth_MiB"] = static_cast<double>(peak - rss_before) / 1024.0;
    quenta_clear();
}

void BM_DecodeTdrSecondGeneration(benchmark::State& state) { run(state, false); }
void BM_DecodeBlocksThirdGeneration(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_DecodeTdrSecondGeneration)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DecodeBlocksThirdGeneration)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
