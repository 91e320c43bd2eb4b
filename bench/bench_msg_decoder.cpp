// Message decoder throughput: a 16 MiB generated stream of a message mix
// (program and data trace of every unit, a third compressed, idle and
// multi-tick elements, error and skip messages) per generation, decoded in
// paragraphs of 4 KiB into a reused record array, and walked by the fast
// finder.
//
// Each benchmark also times, in every iteration, a reference over the same
// buffer: a walk over the element boundaries alone, each step depending on
// the one before (the ceiling of a sequential decoder). `time_vs_ref` is the
// benchmark's time over the reference's time; it stays comparable when the
// machine is busy, the absolute figures do not.
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "../tests/support/tdr_encoder.h"
#include "mcds_decoder.h"
#include "mcds_decoder_a1g.h"
#include "mcds_decoder_a2g.h"
#include "mcds_decoder_a3g.h"
#include "mcds_decoder_a3g_tc49a.h"
#include "mcds_decoder_fast.h"
#include "mcds_decoder_rc1.h"

namespace {

using tdrenc::Gen;
using Clock = std::chrono::steady_clock;

const size_t kStreamBytes = 16u << 20;

const std::vector<uint8_t>& stream_of(Gen g) {
    static std::vector<uint8_t> streams[5];
    std::vector<uint8_t>& s = streams[(int)g];
    if (s.empty()) {
        tdrenc::Generator gen(g, 4711);
        while (s.size() < kStreamBytes) {
            tdrenc::Stream part;
            gen.random_stream(part, 20000, false);
            if (part.nib.size() & 1) part.idle(1);
            std::vector<uint8_t> b = part.bytes();
            s.insert(s.end(), b.begin(), b.end());
        }
        s.resize(kStreamBytes);
    }
    return s;
}

std::unique_ptr<CMcdsDecoder> make(Gen g) {
    switch (g) {
    case Gen::A1G: return std::make_unique<CMcdsDecoderA1g>();
    case Gen::A2G: return std::make_unique<CMcdsDecoderA2g>();
    case Gen::A3G: return std::make_unique<CMcdsDecoderA3g>();
    case Gen::TC49A: return std::make_unique<CMcdsDecoderA3gTc49a>();
    case Gen::RC1: return std::make_unique<CMcdsDecoderRc1>();
    }
    return nullptr;
}

// The reference: element boundaries only. Returns the number of elements.
uint64_t boundary_walk(const std::vector<uint8_t>& data, const tdrenc::GenModel& m) {
    uint8_t step_of[16];
    for (unsigned h = 0; h < 16; h++) step_of[h] = (uint8_t)(m.sym[h] / 4 + 1);
    const uint8_t* p = data.data();
    const uint64_t end = 2 * (uint64_t)(data.size() - 8);
    uint64_t c = 0, elements = 0;
    while (c < end) {
        uint64_t w = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&w, p + (c >> 1), 8);
        } else {
            for (int i = 7; i >= 0; i--) w = (w << 8) | p[(c >> 1) + (unsigned)i];
        }
        w >>= 4 * (c & 1);
        const unsigned h = w & 0xF;
        unsigned step;
        if (h == 0) step = w ? (unsigned)std::countr_zero(w) / 4 : 15;
        else if (h == 0xE) step = (m.mt_7_15 && (w & 0x10)) ? 5 : 3;
        else if (h == 1) step = 4;
        else if (h == 0xF) step = ((w >> 4) & 0xFF) == 255 ? 3 : (unsigned)((w >> 4) & 0xFF) / 4 + 3;
        else step = step_of[h];
        c += step;
        elements++;
    }
    return elements;
}

double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Timing of the benchmark's own work and of the reference, iteration by iteration.
struct RefTimer {
    double work = 0, ref = 0;
    uint64_t sink = 0;
    void reference(const std::vector<uint8_t>& data, const tdrenc::GenModel& m) {
        const Clock::time_point t0 = Clock::now();
        sink += boundary_walk(data, m);
        ref += seconds_since(t0);
    }
    void report(benchmark::State& state, size_t bytes) {
        benchmark::DoNotOptimize(sink);
        const double mb = (double)bytes * (double)state.iterations() / 1e6;
        state.counters["ref_MB/s"] = mb / ref;
        state.counters["time_vs_ref"] = work / ref;
    }
};

void BM_Decode(benchmark::State& state) {
    const Gen g = (Gen)state.range(0);
    const std::vector<uint8_t>& data = stream_of(g);
    const tdrenc::GenModel model = tdrenc::make_model(g);
    auto d = make(g);
    std::vector<mcds_msg_st> out(4096 / 2 + 2);
    uint64_t msgs = 0;
    uint64_t syntax = 0;
    RefTimer t;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        d->init(0, model.device_type, 0x0C0C0C08, g == Gen::A1G ? 0 : 0x55, false, true, nullptr);
        uint32_t pos = 0;
        while (pos < data.size()) {
            uint32_t n = (uint32_t)std::min<size_t>(4096, data.size() - pos);
            uint32_t cap = (uint32_t)out.size();
            uint8_t rem = 0;
            bool ntn = false, eot = false, syn = false;
            uint32_t errs = 0;
            d->decode(data.data() + pos, &n, out.data(), &cap, &rem, &ntn, &eot, &errs, &syn, true, pos);
            msgs += cap;
            syntax += syn;
            if (n == 0) break;
            pos += n;
        }
        benchmark::DoNotOptimize(out.data());
        t.work += seconds_since(t0);
        state.PauseTiming();
        t.reference(data, model);
        state.ResumeTiming();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
    state.counters["msgs/s"] = benchmark::Counter((double)msgs, benchmark::Counter::kIsRate);
    state.counters["syntax_errors"] = (double)syntax / (double)state.iterations();
    t.report(state, data.size());
}

void BM_FindEndOfTrace(benchmark::State& state) {
    const Gen g = (Gen)state.range(0);
    const std::vector<uint8_t>& data = stream_of(g);
    const tdrenc::GenModel model = tdrenc::make_model(g);
    CMcdsDecoderFast f;
    f.init(model.device_type);
    RefTimer t;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        uint32_t pos = 0;
        benchmark::DoNotOptimize(f.find_msg_endoftrace(data.data(), (uint32_t)data.size(), &pos));
        t.work += seconds_since(t0);
        state.PauseTiming();
        t.reference(data, model);
        state.ResumeTiming();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
    t.report(state, data.size());
}

} // namespace

BENCHMARK(BM_Decode)->ArgName("gen")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindEndOfTrace)->ArgName("gen")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
