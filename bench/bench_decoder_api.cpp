// quenta_decode over 20 MiB of generated trace: a second-generation trace-memory image and
// the same stream in trace blocks. Reported: MB/s, the ratio to the bare message decoder
// over the same stream in the same process (the machine is shared: the ratio is the stable
// figure), the messages per second and the growth of the peak resident set.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/msg_decoder/tdr_encoder.h"
#include "../tests/support/trace_block_writer.h"
#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_a2g.h"
#include "mcds_decoder_a2g.h"
#include "orvo_lib_decoder.h"

namespace {

constexpr uint32_t TC39X_B = 0x20205083;
constexpr size_t kTraceBytes = 20u << 20;

const std::vector<uint8_t>& stream()
{
    static std::vector<uint8_t> s;
    if (s.empty()) {
        tdrenc::Generator gen(tdrenc::Gen::A2G, 4711);
        while (s.size() < kTraceBytes) {
            tdrenc::Stream part;
            gen.random_stream(part, 20000, false);
            if (part.nib.size() & 1) part.idle(1);
            const std::vector<uint8_t> b = part.bytes();
            s.insert(s.end(), b.begin(), b.end());
        }
        s.resize(kTraceBytes);
    }
    return s;
}

// The stream in 1 KiB blocks, as many as 20 MiB hold.
const std::vector<uint8_t>& blocks()
{
    static blockw::Writer w;
    if (w.out.empty()) {
        const std::vector<uint8_t>& s = stream();
        w.streams(std::vector<uint8_t>(s.begin(), s.begin() + 20480 * blockw::LINES * blockw::LINE));
    }
    return w.out;
}

void configure()
{
    CMcdsConfigRegsA2g m;
    m.init(TC39X_B);
    m.init_regs();
    m.allocate_ob(MCTRL_OPOINT_CPU0);
    const mctrl_recbuf_ctrl_st rb = {0, 16, 0, MCTRL_RECBUF_STOP_FULL, MCTRL_TRITRA_END, MCTRL_RECBUF_XTM};
    m.set_recbuf(&rb);
    const orvo_mcdsc_st* r = nullptr;
    m.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr);
    if (r == nullptr || quenta_set_mcdsconfig(r, 0) != ORVO_RET_SUCCESS) std::abort();
}

// Seconds the bare message decoder takes for n bytes of the stream (best of three).
double referenceSeconds(size_t n, uint64_t* msgs)
{
    const std::vector<uint8_t>& s = stream();
    std::vector<mcds_msg_st> out(4096 / 2 + 2);
    double best = 1e9;
    for (int rep = 0; rep < 3; ++rep) {
        CMcdsDecoderA2g d;
        d.init(0, TC39X_B, 0, 0, false, true, nullptr);
        *msgs = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t pos = 0; pos < n;) {
            uint32_t len = static_cast<uint32_t>(std::min<size_t>(4096, n - pos));
            uint32_t cap = static_cast<uint32_t>(out.size());
            uint8_t rem = 0;
            bool ntn = false, eot = false, syn = false;
            uint32_t errs = 0;
            d.decode(s.data() + pos, &len, out.data(), &cap, &rem, &ntn, &eot, &errs, &syn, false,
                     static_cast<uint32_t>(pos));
            *msgs += cap;
            if (len == 0 || syn) break;
            pos += len;
        }
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (t < best) best = t;
    }
    return best;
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

// Every run starts from fresh arrays: the high-level decoder of another generation replaces
// the one that holds them.
void freshDecoder()
{
    const orvo_mcdsc_st* r = nullptr;
    CMcdsConfigRegsA1g m;
    m.init(0x001DA083);
    m.init_regs();
    m.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr);
    if (r != nullptr) quenta_set_mcdsconfig(r, 0);
}

void run(benchmark::State& state, bool mtsc)
{
    const std::vector<uint8_t>& data = mtsc ? blocks() : stream();
    const uint32_t size = static_cast<uint32_t>(data.size() / 1024);  // KiB or blocks
    const size_t stream_bytes = mtsc ? size_t(size) * blockw::LINES * blockw::LINE : data.size();
    freshDecoder();
    configure();
    uint64_t ref_msgs = 0;
    const double ref = referenceSeconds(stream_bytes, &ref_msgs);

    // The first call after a clear of the process's peak: its arrays are new memory (page
    // faults), the later calls reuse them.
    resetPeakRss();
    const long rss_before = procStatusKb("VmRSS:");
    const auto c0 = std::chrono::steady_clock::now();
    quenta_decode(data.data(), size, mtsc ? MCTRL_TDF_MTSC : MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
    const double first = std::chrono::duration<double>(std::chrono::steady_clock::now() - c0).count();
    const long peak = procStatusKb("VmHWM:");
    double total = 0;
    uint64_t msgs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const orvo_return_et r = quenta_decode(data.data(), size, mtsc ? MCTRL_TDF_MTSC : MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r != ORVO_RET_SUCCESS) state.SkipWithError(quenta_get_error());
        msgs += static_cast<uint64_t>(quenta_get_num_msg());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
    state.counters["msgs/s"] = benchmark::Counter(static_cast<double>(msgs), benchmark::Counter::kIsRate);
    state.counters["ratio_to_msg_decoder"] = total / static_cast<double>(state.iterations()) / ref;
    state.counters["ref_MB/s"] = static_cast<double>(stream_bytes) / ref / 1e6;
    state.counters["msgs"] = static_cast<double>(ref_msgs);
    state.counters["peak_rss_growth_MiB"] = static_cast<double>(peak - rss_before) / 1024.0;
    state.counters["first_call_ms"] = first * 1e3;
    quenta_clear();
}

void BM_DecodeTdr(benchmark::State& state) { run(state, false); }
void BM_DecodeBlocks(benchmark::State& state) { run(state, true); }


}  // namespace

BENCHMARK(BM_DecodeTdr)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DecodeBlocks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_MAIN();
