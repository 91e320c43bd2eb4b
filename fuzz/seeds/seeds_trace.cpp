// Seeds of the trace input: dumps of every layout written by the reader tests' dump
// writers, TDR streams of every generation written by the message tests' encoder, and
// trace blocks packed by the block conversion itself.
#include <algorithm>

#include "dump_writer.h"
#include "mcds_control_internal.h"
#include "mcds_mtsc.h"
#include "seed_writer.h"
#include "tdr_encoder.h"

namespace seeds {

namespace {

using namespace dump_writer;

Bytes stream_of(tdrenc::Gen gen, uint32_t seed, int elements, bool end_of_trace)
{
    tdrenc::Generator g(gen, seed);
    tdrenc::Stream s;
    g.random_stream(s, elements, end_of_trace);
    return s.bytes();
}

// The first n bytes of a stream (all of it when it is shorter).
Bytes head_of(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + long(std::min(n, b.size()))); }
Bytes part_of(const Bytes& b, size_t from, size_t n) { return head_of(Bytes(b.begin() + long(std::min(from, b.size())), b.end()), n); }

// Index of a descriptor in the descriptor table (the trace-block target draws from it).
uint8_t index_of(const mcds_device_des_t* des)
{
    for (uint32_t i = 0; i < mdd_all_num; ++i)
        if (mdd_all[i] == des) return uint8_t(i);
    throw std::runtime_error("descriptor not in the table");
}

// Blocks of a third-generation stream, packed by the conversion from counter 0.
Bytes blocks_of(const Bytes& tdr, uint8_t source)
{
    Bytes mtsc(size_t(mtscutils_calc_num_mtsc(uint32_t(tdr.size()))) * MTSC_BLOCK_BYTES);
    uint16_t cnt = 0;
    mtscutils_convert_tdr_to_mtsc(&mdd_TC49x, source, tdr.data(), uint32_t(tdr.size()), mtsc.data(),
                                  uint32_t(mtsc.size()), &cnt);
    return mtsc;
}

}  // namespace

void raw_file_reader_seeds(const std::filesystem::path& root)
{
    SeedWriter s(root, "fuzz_raw_file_reader");
    // Control bytes: entry (0 recognises the layout), buffer size index (11: 4096 bytes,
    // 5: 17 bytes), bytes to skip.
    const Bytes whole = {0, 11, 0};
    const Bytes d = pattern(512, 3);
    s.add("std", whole, gen_std(Bytes(d.begin(), d.begin() + 160)));
    s.add("std_cut", {0, 5, 0}, gen_std(Bytes(d.begin(), d.begin() + 96)));
    s.add("kvx0", whole, gen_kvx0(Bytes(d.begin(), d.begin() + 128)));
    s.add("kvx1", whole, gen_kvx1_frame(pattern(4096, 5), 0));
    s.add("pls", whole, gen_pls(Bytes(d.begin(), d.begin() + 128), 0x90000000));
    s.add("lau8_ruler", whole, gen_lau(Bytes(d.begin(), d.begin() + 128), 0x400, 8, "  D:", true));
    s.add("lau4_ruler", whole, gen_lau(Bytes(d.begin(), d.begin() + 128), 0x400, 4, "  D:", true));
    s.add("lau8_eec", whole, gen_lau(Bytes(d.begin(), d.begin() + 128), 0x0, 8, "EEC:", false));
    s.add("lau4_d", whole, gen_lau(Bytes(d.begin(), d.begin() + 64), 0x0, 4, "  D:", false));
    s.add("binary", whole, Bytes(d.begin(), d.begin() + 100));
    s.add("empty", whole, Bytes{});
    s.add("skip_header", {0, 11, 10}, "skip this\n" + gen_pls(Bytes(d.begin(), d.begin() + 48), 0x100));
    // The per-layout readers on their own layout, with a buffer that cuts the dump.
    s.add("entry_std", {1, 5, 0}, gen_std(Bytes(d.begin(), d.begin() + 64)));
    s.add("entry_kvx0", {2, 5, 0}, gen_kvx0(Bytes(d.begin(), d.begin() + 64)));
    s.add("entry_pls", {4, 5, 0}, gen_pls(Bytes(d.begin(), d.begin() + 64), 0x0));
    s.add("entry_lau4", {5, 5, 0}, gen_lau(Bytes(d.begin(), d.begin() + 64), 0x0, 4, "  D:", true));
    s.add("entry_lau8", {6, 5, 0}, gen_lau(Bytes(d.begin(), d.begin() + 64), 0x0, 8, "  D:", true));
}

void trace_blocks_seeds(const std::filesystem::path& root)
{
    SeedWriter s(root, "fuzz_trace_blocks");
    // Control bytes: descriptor index, trace source, room in blocks, extra room / 4,
    // counter given (0) or not (1), counter (2 bytes), stream rooms / 64.
    const uint8_t a3g = index_of(&mdd_TC49x);
    const Bytes a3g_stream = stream_of(tdrenc::Gen::A3G, 11, 2000, true);
    s.add("a3g_src0", {a3g, 0, 16, 0, 1, 0, 0, 80, 80}, a3g_stream);
    s.add("a3g_src1_cut", {a3g, 1, 3, 7, 1, 0, 0, 20, 20}, head_of(a3g_stream, 1001));
    s.add("a3g_counter", {a3g, 0, 40, 0, 0, 30, 0, 80, 80}, head_of(a3g_stream, 4000));

    // A wrapped block buffer: the newest blocks first, the oldest behind them.
    Bytes blocks = blocks_of(head_of(a3g_stream, 6000), 0);
    const Bytes other = blocks_of(part_of(a3g_stream, 1000, 2000), 1);
    std::rotate(blocks.begin(), blocks.begin() + 3 * MTSC_BLOCK_BYTES, blocks.end());
    s.add("a3g_wrapped", {a3g, 0, 8, 0, 1, 0, 0, 100, 100}, blocks);
    s.add("a3g_two_sources", {a3g, 1, 8, 0, 1, 0, 0, 100, 100}, concat(blocks, other));

    // Circular trace of the second and first generation: the end-of-trace paragraph
    // in the middle, older trace behind it.
    Bytes a2g = stream_of(tdrenc::Gen::A2G, 12, 3000, true);
    a2g.resize(3 * 4096, 0);  // three paragraphs
    std::rotate(a2g.begin(), a2g.begin() + 4096, a2g.end());
    s.add("a2g_circular", {index_of(&mdd_TC39x), 0, 0, 0, 1, 0, 0, 0, 0}, a2g);
    Bytes a1g = stream_of(tdrenc::Gen::A1G, 13, 800, true);
    a1g.resize(3 * 1024 + 100, 0);
    s.add("a1g_mini", {index_of(&mdd_TC29x), 0, 0, 0, 1, 0, 0, 0, 0}, a1g);
}

void msg_decoder_seeds(const std::filesystem::path& root)
{
    SeedWriter s(root, "fuzz_msg_decoder");
    // Control bytes: decoder (0 first generation, 1 its miniMCDS, 2 second, 3 its
    // miniMCDS, 4 third, 5 TC49x A-step, 6 RC1), multiplexer byte, errors allowed, chunks.
    const std::pair<uint8_t, tdrenc::Gen> decoders[] = {
        {0, tdrenc::Gen::A1G}, {1, tdrenc::Gen::A1G},   {2, tdrenc::Gen::A2G}, {3, tdrenc::Gen::A2G},
        {4, tdrenc::Gen::A3G}, {5, tdrenc::Gen::TC49A}, {6, tdrenc::Gen::RC1}};
    for (const auto& [sel, gen] : decoders) {
        const Bytes stream = stream_of(gen, 100 + sel, 400, true);
        s.add("decoder" + std::to_string(sel), {sel, 0, 0, 1}, stream);
        s.add("decoder" + std::to_string(sel) + "_chunks", {uint8_t(sel + 133), 0x11, 1, 6},  // 133 = 7 * 19: same decoder, bit 7 set
              stream_of(gen, 200 + sel, 200, false));
    }
}

}  // namespace seeds
