// Seeds of quenta_decode: TDR streams of the test encoder for the first and second
// generation, and trace blocks of the test block writer (one or two MCDS instances) for the
// second and third generation and RC1, each under the control bytes of its configuration.
#include "seed_streams.h"

namespace seeds {

namespace {

// Control bytes: configuration, record buffer | blocks << 2, mode | pieces << 4, multiplexers.
Bytes control(uint8_t kind, uint8_t recbuf, bool blocks, uint8_t mode, uint8_t pieces, uint8_t mux)
{
    return {kind, static_cast<uint8_t>(recbuf | (blocks ? 4 : 0)), static_cast<uint8_t>(mode | (pieces - 1) << 4), mux};
}

}  // namespace

void quenta_decode_seeds(const std::filesystem::path& root)
{
    using tdrenc::Gen;
    SeedWriter s(root, "fuzz_quenta_decode");
    enum : uint8_t { STOP = 0, CIRCULAR = 1, IFTG = 2, IFSD = 3, SINGLE = 0, RAW = 1, CONT = 2 };
    s.add("a1g_raw", control(0, STOP, false, RAW, 1, 0), streamOf(Gen::A1G, 1, 600, true));
    s.add("a1g_circular", control(0, CIRCULAR, false, SINGLE, 1, 0), streamOf(Gen::A1G, 2, 600, true));
    s.add("a2g_single", control(1, STOP, false, SINGLE, 1, 0), streamOf(Gen::A2G, 3, 1500, true));
    s.add("a2g_cont", control(1, IFTG, false, CONT, 4, 0), streamOf(Gen::A2G, 4, 1500, false));
    s.add("a2g_blocks", control(1, STOP, true, RAW, 1, 0), blocksOf(streamOf(Gen::A2G, 5, 900, true), nullptr));
    s.add("minimcds", control(2, STOP, false, RAW, 1, 0), streamOf(Gen::A2G, 6, 600, true));
    const Bytes a3g0 = streamOf(Gen::A3G, 7, 900, true), a3g1 = streamOf(Gen::A3G, 8, 700, true);
    s.add("a3g_blocks", control(3, STOP, true, RAW, 1, 1), blocksOf(a3g0, &a3g1));
    s.add("a3g_cont", control(3, IFSD, true, CONT, 3, 2), blocksOf(streamOf(Gen::A3G, 9, 900, false), &a3g1));
    const Bytes tc49a0 = streamOf(Gen::TC49A, 10, 900, true), tc49a1 = streamOf(Gen::TC49A, 11, 700, true);
    s.add("tc49aa_a_blocks", control(4, CIRCULAR, true, SINGLE, 1, 3), blocksOf(tc49a0, &tc49a1));
    s.add("rc1_blocks", control(5, STOP, true, RAW, 1, 0), blocksOf(streamOf(Gen::RC1, 12, 900, true), nullptr));
}

}  // namespace seeds
