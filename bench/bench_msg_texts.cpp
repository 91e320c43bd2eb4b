// Texts of trace-listing rows: quenta_get_msg_str over every shown message of a decoded trace
// of the generated program (second-generation trace memory with the program's ELF file), with
// the options of a one-line listing (BSC) and of a full one (BSCMAT: every listing line at
// once, the high-level columns and the raw view). Reported: rows per second and the ratio of
// CPU time per row to the reference in the same process, quenta_get_msg over the same rows
// (the record every row is rendered from).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "../tests/support/msg_texts_trace.h"
#include "bench_decoding.h"

namespace {

const txtrace::Decoding& decoding()
{
    static txtrace::Decoding d;
    static const bool ok = d.run(200000, std::filesystem::temp_directory_path().string());
    if (!ok) std::abort();
    return d;
}

// CPU seconds of one pass over every row: the record, and with mso its texts.
double pass(int32_t num, uint32_t mso, bool texts, uint64_t* lines)
{
    quenta_msg_st mb;
    quenta_msg_str_st ms;
    // One line per call (line 0: the listing is built, its line count answered), or all lines.
    const uint32_t line = (mso & QUENTA_MSO_COMMENT_MULTILINE) == QUENTA_MSO_COMMENT_MULTILINE ? 64 : 0;
    const double t0 = benchdec::threadSeconds();
    for (int32_t i = 0; i < num; ++i) {
        quenta_get_msg(i, &mb);
        if (texts) *lines += quenta_get_msg_str(&mb, static_cast<quenta_msg_str_option_et>(mso), line, &ms);
    }
    return benchdec::threadSeconds() - t0;
}

void run(benchmark::State& state, uint32_t mso)
{
    decoding();
    const int32_t num = quenta_get_num_msg();
    uint64_t lines = 0;
    double ref = 1e9;
    for (int rep = 0; rep < 3; ++rep) ref = std::min(ref, pass(num, mso, false, &lines));
    double total = 0;
    for (auto _ : state) {
        lines = 0;
        total += pass(num, mso, true, &lines);
    }
    const double per_pass = total / static_cast<double>(state.iterations());
    state.counters["rows/s"] = static_cast<double>(num) / per_pass;
    state.counters["rows"] = num;
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["ref_rows/s"] = static_cast<double>(num) / ref;
    state.counters["ratio_to_get_msg"] = per_pass / ref;
}

void BM_MsgStrBSC(benchmark::State& state) { run(state, QUENTA_MSO_BSC); }
void BM_MsgStrBSCMAT(benchmark::State& state) { run(state, QUENTA_MSO_BSCMAT); }

}  // namespace

BENCHMARK(BM_MsgStrBSC)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MsgStrBSCMAT)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
