// Message decoder throughput: a 16 MiB generated stream of a message mix
// (program and data trace of every unit, a third compressed, idle and
// multi-tick elements, error and skip messages) per generation, decoded in
// paragraphs of 4 KiB into a reused record array.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/msg_decoder/tdr_encoder.h"
#include "mcds_decoder.h"
#include "mcds_decoder_a1g.h"
#include "mcds_decoder_a2g.h"
#include "mcds_decoder_a3g.h"
#include "mcds_decoder_a3g_tc49a.h"
#include "mcds_decoder_fast.h"
#include "mcds_decoder_rc1.h"

namespace {

using tdrenc::Gen;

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

void BM_Decode(benchmark::State& state) {
    const Gen g = (Gen)state.range(0);
    const std::vector<uint8_t>& data = stream_of(g);
    auto d = make(g);
    std::vector<mcds_msg_st> out(4096 / 2 + 2);
    uint64_t msgs = 0;
    uint64_t syntax = 0;
    for (auto _ : state) {
        d->init(0, tdrenc::make_model(g).device_type, 0x0C0C0C08, g == Gen::A1G ? 0 : 0x55, false, true,
                nullptr);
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
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
    state.counters["msgs/s"] = benchmark::Counter((double)msgs, benchmark::Counter::kIsRate);
    state.counters["syntax_errors"] = (double)syntax / (double)state.iterations();
}

void BM_FindEndOfTrace(benchmark::State& state) {
    const Gen g = (Gen)state.range(0);
    const std::vector<uint8_t>& data = stream_of(g);
    CMcdsDecoderFast f;
    f.init(tdrenc::make_model(g).device_type);
    for (auto _ : state) {
        uint32_t pos = 0;
        benchmark::DoNotOptimize(f.find_msg_endoftrace(data.data(), (uint32_t)data.size(), &pos));
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}

} // namespace

BENCHMARK(BM_Decode)->ArgName("gen")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindEndOfTrace)->ArgName("gen")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
