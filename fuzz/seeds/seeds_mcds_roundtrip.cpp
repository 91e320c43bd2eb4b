// Seeds of the trace record file round trip: walks of the generated program (second
// generation) with its ELF file and a device, random streams of the test encoder of every
// generation (blocks for the third generation and RC1), and trace whose bytes look like a text
// dump, each under the control bytes of the choices the target makes.
#include <string>

#include "flow_program.h"
#include "seed_streams.h"

namespace seeds {

namespace {

Bytes walkOf(uint32_t seed, uint64_t messages)
{
    const flowgen::Program p = flowgen::ProgramBuilder(2024).build();
    flowgen::TraceWriter w(p, tdrenc::Gen::A2G, seed, 1000);
    w.keep_expected = false;
    w.walk(messages);
    Bytes b;
    w.finish(b);
    return b;
}

enum : uint8_t { STOP = 0, CIRCULAR = 1, BLOCKS = 4 };
enum : uint8_t {
    ELF = 1, TEXT = 2, SYMBOLS = 4, RAW = 8, READ_FIRST = 16, DEVICE_ALWAYS = 32, DEVICE_NOT_IN_ELF = 64, OTHER_DEVICE = 128
};

}  // namespace

void mcds_roundtrip_seeds(const std::filesystem::path& root)
{
    using tdrenc::Gen;
    SeedWriter s(root, "fuzz_mcds_roundtrip");
    const Bytes walk = walkOf(77, 1200);
    s.add("walk_elf_symbols", {1, STOP, ELF | SYMBOLS | OTHER_DEVICE}, walk);
    s.add("walk_elf_symbols_text_raw", {1, STOP, ELF | SYMBOLS | TEXT | RAW | READ_FIRST}, walk);
    s.add("walk_elf_kept", {1, STOP, ELF}, walk);
    s.add("walk_device", {1, STOP, SYMBOLS | DEVICE_ALWAYS}, walk);
    s.add("walk_device_and_elf", {1, STOP, ELF | SYMBOLS | DEVICE_ALWAYS | TEXT}, walk);
    s.add("walk_device_where_no_elf", {1, STOP, ELF | SYMBOLS | DEVICE_NOT_IN_ELF}, walk);
    s.add("walk_blocks", {1, BLOCKS, ELF | SYMBOLS}, blocksOf(walkOf(78, 800), nullptr));

    s.add("a1g", {0, STOP, SYMBOLS}, streamOf(Gen::A1G, 1, 600, true, false));
    s.add("a1g_circular", {0, CIRCULAR, TEXT | OTHER_DEVICE}, streamOf(Gen::A1G, 2, 600, true, false));
    s.add("a2g", {1, STOP, RAW}, streamOf(Gen::A2G, 3, 900, true, false));
    s.add("minimcds", {2, STOP, SYMBOLS | TEXT}, streamOf(Gen::A2G, 4, 600, true, false));
    const Bytes a3g1 = streamOf(Gen::A3G, 6, 500, true, false);
    s.add("a3g_blocks", {3, STOP, SYMBOLS | OTHER_DEVICE}, blocksOf(streamOf(Gen::A3G, 5, 700, true, false), &a3g1));
    s.add("tc49aa_a_blocks", {4, CIRCULAR, TEXT | RAW}, blocksOf(streamOf(Gen::TC49A, 7, 700, true, false), nullptr));
    s.add("rc1_blocks", {5, STOP, SYMBOLS | ELF | OTHER_DEVICE}, blocksOf(streamOf(Gen::RC1, 8, 700, true, false), nullptr));

    // Binary trace a dump reader would take for text: idle bytes that are hexadecimal digits
    // at the start, a simulator's frame mark behind the end.
    const Bytes a2g = streamOf(Gen::A2G, 9, 900, true, false);
    s.add("binary_digits_first", {1, STOP, 0}, concat(Bytes(300, '0'), a2g));
    const std::string sof = "\n0#SOF\n";
    s.add("binary_frame_mark_behind", {1, STOP, 0}, concat(a2g, Bytes(sof.begin(), sof.end())));
}

}  // namespace seeds
