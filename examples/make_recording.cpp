// Makes the files of a recording for the example host decode_file.c, as a user has them after
// a trace session: the ".mcdsc" configuration file the configurator wrote for the device, the
// raw trace read from the device's record buffer, and the ELF file of the program the CPU ran.
// The program is the generated TriCore program of the analysis tests (calls, returns, loops,
// an interrupt), the trace that of a walk through it by CPU0 with relative time stamps and
// ticks. The TC39x records into the record buffer of the guide's configure_tc39x() (a circular
// buffer of 256 KiB), so that its recording is one the guide's whole job takes:
//
//   make_recording [--blocks] OUTDIR
//
// creates OUTDIR when needed and writes OUTDIR/recording.mcdsc, OUTDIR/recording.trace,
// OUTDIR/recording.elf and OUTDIR/recording.walk (the address of every instruction the walk
// executed, one per line, in hexadecimal: what the trace stands for). Without --blocks the
// device is a TC39x and the trace its trace-memory image, cut where the recording ends (not a
// whole KiB); with --blocks a TC4Dx and the trace its 1 KiB trace blocks.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/support/flow_program.h"
#include "../tests/support/trace_block_writer.h"
#include "orvo_lib_configurator.h"

namespace {

constexpr uint32_t TC39X_B_STEP = 0x20205083u;
constexpr uint32_t TC4DX = 0x00225083u;

// The configuration of the recording (CPU0 traced, relative time stamps and ticks), saved as
// the ".mcdsc" file of the write sequence for a running device: what the host wrote into the
// device before the recording. The TC39x records as the guide's configure_tc39x() does, into a
// circular buffer of 256 KiB from the start of the trace memory with the trigger at 90 %; the
// TC4Dx into a buffer that stops when full.
bool saveConfiguration(uint32_t device, const std::string& name)
{
    mctrl_recbuf_ctrl_st rb{};
    bool ok = pelra_init(device) == ORVO_RET_SUCCESS && pelra_setup_opoint(MCTRL_OPOINT_CPU0) == ORVO_RET_SUCCESS &&
              pelra_get_recbuf(&rb) == ORVO_RET_SUCCESS;
    if (device == TC39X_B_STEP) {
        rb.addr_kb_start = 0;
        rb.size_kb = 256;
        rb.mem_type = MCTRL_RECBUF_TCM;
        rb.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
        rb.mctrl_tritra = MCTRL_TRITRA_90;
    } else {
        rb.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    }
    ok = ok && pelra_set_recbuf(&rb) == ORVO_RET_SUCCESS &&
         pelra_set_mcx_time(MCTRL_TIME_R_AND_TICKS) == ORVO_RET_SUCCESS &&
         pelra_save_mcdsc_file(ORVO_CRSV_HOT, name.c_str()) == ORVO_RET_SUCCESS;
    if (!ok) std::fprintf(stderr, "make_recording: %s\n", pelra_get_error() ? pelra_get_error() : "");
    return ok;
}

bool writeFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    bool blocks = false;
    bool usage = false;
    const char* dir = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--blocks") == 0) blocks = true;
        else if (dir == nullptr && argv[i][0] != '-') dir = argv[i];
        else usage = true;
    }
    if (usage || dir == nullptr) {
        std::fprintf(stderr, "usage: make_recording [--blocks] OUTDIR\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string base = std::string(dir) + "/recording";

    if (!saveConfiguration(blocks ? TC4DX : TC39X_B_STEP, base + ".mcdsc")) return 1;

    // The program, and the trace of a walk through it as CPU0's program-trace unit writes it.
    const flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    flowgen::TraceWriter writer(program, blocks ? tdrenc::Gen::A3G : tdrenc::Gen::A2G, 77, 1000);
    writer.walk(blocks ? 400 : 120);
    std::vector<uint8_t> stream;
    writer.finish(stream);
    std::vector<uint8_t> trace = stream;
    if (blocks) {
        blockw::Writer w;
        w.streams(stream, nullptr, 3);
        trace = w.out;
    }
    program.code.write_elf_to(base + ".elf");

    std::string walk;
    char line[16];
    for (const flowgen::Exec& e : writer.expected) {
        std::snprintf(line, sizeof line, "%08X\n", e.addr);
        walk += line;
    }
    if (!writeFile(base + ".trace", trace) || !writeFile(base + ".walk", std::vector<uint8_t>(walk.begin(), walk.end()))) {
        std::fprintf(stderr, "make_recording: cannot write into %s\n", dir);
        return 1;
    }
    std::printf("%s.mcdsc, %s.trace (%zu bytes), %s.elf, %s.walk (%zu instructions)\n", base.c_str(), base.c_str(),
                trace.size(), base.c_str(), base.c_str(), writer.expected.size());
    return 0;
}
