// Seeds of the trace record file reader: files the library saves itself after decoding streams
// of the test encoder (and blocks of the test block writer) under configurations of the
// first, second and third generation and RC1, binary and text, with and without symbols and code; and
// one file of another tool's kind, a third-generation stream in the memory layout.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "flow_program.h"

#include "mcds_file_io_mcr.h"
#include "mcds_file_io_trace.h"
#include "orvo_lib_decoder_internal.h"
#include "mem_stream.h"
#include "model_record.h"
#include "record_writer.h"
#include "seed_writer.h"
#include "tdr_encoder.h"
#include "trace_block_writer.h"

namespace seeds {

namespace {

constexpr uint32_t TC27X = 0x001DA083;
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC49X = 0x0022B083;
constexpr uint32_t RC1B3 = 0x00333083;

// Sets the configuration a model of the device gives with CPU0 traced and the record buffer.
void configure(uint32_t device, mctrl_recbuf_et mode, uint32_t size_kb)
{
    orvo_mcdsc_st r{};
    if (!orvo_test::modelRecord(device, mode, size_kb, &r) || quenta_set_mcdsconfig(&r, 160000000.0f) != ORVO_RET_SUCCESS)
        throw std::runtime_error("seed configuration refused");
}

Bytes streamOf(tdrenc::Gen gen, uint32_t seed, int elements, size_t pad_to)
{
    tdrenc::Generator g(gen, seed);
    g.allow_error_messages = false;  // the analysis counts them as errors: the decode would fail
    tdrenc::Stream s;
    g.random_stream(s, elements, true);
    Bytes b = s.bytes();
    b.resize(std::max(pad_to, (b.size() + 1023) / 1024 * 1024), 0);
    return b;
}

// The library keeps a reference to the trace for the save: the caller keeps it alive.
void decode(const Bytes& trace, mctrl_trace_data_format_et tdf)
{
    if (quenta_decode(trace.data(), static_cast<uint32_t>(trace.size() / 1024), tdf, QUENTA_DM_SINGLE) !=
        ORVO_RET_SUCCESS)
        throw std::runtime_error("seed trace does not decode");
}

using orvo_test::written;

std::string saved(bool ascii, bool symbols_and_code)
{
    return written([&](FILE* f) {
        if (Mhd.mcds_file_save(f, symbols_and_code, ascii, nullptr) != 0) throw std::runtime_error("seed not saved");
    });
}

// Control byte: bit 0 text, bit 1 symbols and code (of the file written back by the target),
// bits 3..2 the time zone (orvo_fuzz::ZONES: 0 UTC, 1 Berlin, 2 New York, 3 Sydney).
Bytes control(bool ascii, bool code, unsigned zone = 0)
{
    return {static_cast<uint8_t>((ascii ? 1 : 0) | (code ? 2 : 0) | (zone & 3) << 2)};
}

// The file with its clock line replaced by the lines given (a clock, a recording time).
std::string withHeadLines(std::string file, const std::string& lines)
{
    const std::string clock = "McdsFrequencyMHz=160.0\n";
    const size_t at = file.find(clock);
    if (at == std::string::npos) throw std::runtime_error("seed without clock line");
    return file.replace(at, clock.size(), lines);
}

}  // namespace

void mcds_file_seeds(const std::filesystem::path& root)
{
    using tdrenc::Gen;
    SeedWriter s(root, "fuzz_mcds_file");

    configure(TC39X_B, MCTRL_RECBUF_STOP_FULL, 16);
    const Bytes a2g = streamOf(Gen::A2G, 1, 150, 0);
    decode(a2g, MCTRL_TDF_TDR);
    s.add("a2g_binary", control(false, false), saved(false, false));
    s.add("a2g_text", control(true, false), saved(true, false));
    // Clocks that need more than one decimal, recording times in summer and winter under zones
    // with daylight saving, the head's line ends converted to Windows line ends twice.
    const std::string a2g_text = saved(true, false);
    s.add("a2g_clock_and_summer_time_berlin", control(true, false, 1),
          withHeadLines(a2g_text, "McdsFrequencyMHz=133.333336\nRecordingDate=2024-07-01\nRecordingTime=12:00:00\n"));
    s.add("a2g_clock_and_winter_time_new_york", control(false, false, 2),
          withHeadLines(a2g_text, "McdsFrequencyMHz=+160.25\nRecordingDate=2024-01-15\nRecordingTime=02:30:00\n"));
    s.add("a2g_repeated_hour_sydney", control(true, false, 3),
          withHeadLines(a2g_text, "McdsFrequencyMHz=300.0\nRecordingDate=2024-04-07\nRecordingTime=02:30:00\n"));
    std::string twice = a2g_text;
    for (size_t at = 0; (at = twice.find('\n', at)) != std::string::npos && at < twice.find("START_OF_TDR"); at += 3)
        twice.insert(at, "\r\r");
    s.add("a2g_line_ends_converted_twice", control(true, false, 1), twice);
    // Code recorded in trace, and symbols the way the section holds them.
    const uint32_t words[8] = {0x0000A0DA, 0x01020304, 0x05060708, 0x090A0B0C, 0, 0, 0x12345678, 0xFFFFFFFF};
    Mdm.set_code_in_trace(0xA0000100, words);
    Mdm.set_code_in_trace(0x70100020, words);
    std::string with_code = saved(true, true);
    const std::string marker = "START_OF_SYMBOLS_IN_TRACE\n";
    with_code.insert(with_code.find(marker) + marker.size(),
                     "CS@80000100   40 main\nCS@80000140    8 isr_3\n\nDS@70000010    4 counter\n");
    s.add("a2g_symbols_and_code", control(true, true), with_code);

    configure(TC39X_B, MCTRL_RECBUF_CIRCULAR, 16);
    Bytes wrapped = streamOf(Gen::A2G, 2, 200, 8192);
    const Bytes older = streamOf(Gen::A2G, 3, 300, 8192);
    wrapped.insert(wrapped.end(), older.begin(), older.end());
    decode(wrapped, MCTRL_TDF_TDR);
    s.add("a2g_circular", control(false, true), saved(false, false));

    // RC1 (one MCDS instance) in the memory layout.
    const orvo_mcdsc_st rc1 = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{0xFA101010, 2}});
    if (quenta_set_mcdsconfig(&rc1, 160000000.0f) != ORVO_RET_SUCCESS)
        throw std::runtime_error("seed configuration refused");
    const Bytes rc1_tdr = streamOf(Gen::RC1, 4, 150, 0);
    decode(rc1_tdr, MCTRL_TDF_TDR);
    s.add("rc1_memory_layout", control(false, false), saved(false, false));
    // A register the model takes but writes no sequence with (a FIFOBOT other than 0): the
    // file loads, and its save is refused.
    std::string fifobot = saved(false, false);
    const std::string config = "START_OF_MCDS_CONFIG\n";
    const size_t config_at = fifobot.find(config);
    if (config_at == std::string::npos) throw std::runtime_error("seed without configuration");
    fifobot.insert(config_at + config.size(), "FA040204 00000001 MCDS2P_FIFOBOT\n");
    s.add("rc1_fifobot_not_0", control(false, false), fifobot);

    configure(TC27X, MCTRL_RECBUF_STOP_FULL, 16);
    const Bytes a1g = streamOf(Gen::A1G, 5, 150, 0);
    decode(a1g, MCTRL_TDF_TDR);
    s.add("a1g_text", control(true, false), saved(true, false));

    configure(TC49X, MCTRL_RECBUF_STOP_FULL, 16);
    const Bytes s1 = streamOf(Gen::A3G, 7, 120, 0);
    blockw::Writer w3;
    w3.streams(streamOf(Gen::A3G, 6, 120, 0), &s1, 3);
    decode(w3.out, MCTRL_TDF_MTSC);
    s.add("a3g_blocks_binary", control(false, false), saved(false, false));
    s.add("a3g_blocks_text", control(true, true), saved(true, true));

    // The generated program's walk decoded with its ELF file, saved with symbols and code, and
    // the first code line without the image's address: the image holds that block in the
    // non-cached view and the others in the cached one, and a lookup reads across.
    {
        configure(TC39X_B, MCTRL_RECBUF_STOP_FULL, 64);
        const flowgen::Program program = flowgen::ProgramBuilder(2024).build();
        const std::string elf = (std::filesystem::temp_directory_path() /
                                 ("fuzz_make_seeds_" + std::to_string(getpid()) + ".elf"))
                                    .string();
        program.code.write_elf_to(elf);
        const bool loaded = quenta_elf_file_load(elf.c_str(), 0) == ORVO_RET_SUCCESS;
        std::remove(elf.c_str());
        if (!loaded) throw std::runtime_error("seed ELF file refused");
        flowgen::TraceWriter walk(program, Gen::A2G, 77, 1000);
        walk.keep_expected = false;
        walk.walk(120);
        Bytes trace;
        walk.finish(trace);
        trace.resize((trace.size() + 1023) / 1024 * 1024, 0);
        decode(trace, MCTRL_TDF_TDR);
        std::string mixed = saved(true, true);
        quenta_elf_file_unload_all();
        const size_t at = mixed.find("\nC@A0000000 ");
        const size_t end = at == std::string::npos ? at : mixed.find('\n', at + 1);
        const std::string image_addr = " 80000000";
        if (end == std::string::npos || mixed.compare(end - image_addr.size(), image_addr.size(), image_addr) != 0)
            throw std::runtime_error("seed code line not found");
        mixed.erase(end - image_addr.size(), image_addr.size());
        s.add("image_code_of_both_views", control(true, true), mixed);
    }

    // A third-generation stream in the memory layout.
    const Bytes stream = streamOf(Gen::A3G, 8, 150, 0);
    s.add("a3g_memory_layout", control(false, false), written([&](FILE* f) {
              mfio_write_header(f, Mcr, "seed", ORVO_CRSV_HOT, true);
              mfio_write_config_regs_no_frills(f, Mcr);
              mfio_write_trace_data(f, stream.data(), static_cast<uint32_t>(stream.size()), MCTRL_TDF_TDR, true, false);
          }));
    quenta_clear();
}

}  // namespace seeds
