// Makes the files of a recording for the example host decode_file.c, as a user has them after
// a trace session: the ".mcdsc" configuration file the configurator wrote for the device, the
// raw trace read from the device's record buffer, and the ELF file of the program the CPU ran.
// The program is the generated TriCore program of the analysis tests (calls, returns, loops,
// an interrupt), the trace that of a walk through it by CPU0 with relative time stamps and
// ticks:
//
//   make_recording [--blocks] OUTDIR
//
// creates OUTDIR when needed and writes OUTDIR/recording.mcdsc, OUTDIR/recording.trace,
// OUTDIR/recording.elf and OUTDIR/recording.walk (the address of every instruction the walk
// executed, one per line, in hexadecimal: what the trace stands for). Without --blocks the
// device is a TC39x and the trace its trace-memory image, cut where the recording ends (not a
// whole KiB); with --blocks a TC4Dx and the trace its 1 KiB trace blocks.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/analysis/flow_program.h"
#include "../tests/support/trace_block_writer.h"
#include "orvo_lib_configurator.h"

#ifndef ORVO_PELRA_PATH
#define ORVO_PELRA_PATH "libpelra.so"
#endif

namespace {

constexpr uint32_t TC39X_B_STEP = 0x20205083u;
constexpr uint32_t TC4DX = 0x00225083u;

template <class F>
F sym(void* lib, const char* name)
{
    F f = reinterpret_cast<F>(dlsym(lib, name));
    if (f == nullptr) std::fprintf(stderr, "make_recording: libpelra lacks %s\n", name);
    return f;
}
#define SYM(lib, fn) sym<decltype(&fn)>(lib, #fn)

// The configuration of the recording, saved as the ".mcdsc" file of the write sequence for a
// running device (what the host wrote into the device before the recording).
bool saveConfiguration(void* pelra, uint32_t device, const std::string& name)
{
    auto init = SYM(pelra, pelra_init);
    auto setup_opoint = SYM(pelra, pelra_setup_opoint);
    auto get_recbuf = SYM(pelra, pelra_get_recbuf);
    auto set_recbuf = SYM(pelra, pelra_set_recbuf);
    auto set_mcx_time = SYM(pelra, pelra_set_mcx_time);
    auto save = SYM(pelra, pelra_save_mcdsc_file);
    auto get_error = SYM(pelra, pelra_get_error);
    if (!init || !setup_opoint || !get_recbuf || !set_recbuf || !set_mcx_time || !save || !get_error) return false;
    mctrl_recbuf_ctrl_st rb{};
    if (init(device) != ORVO_RET_SUCCESS || setup_opoint(MCTRL_OPOINT_CPU0) != ORVO_RET_SUCCESS ||
        get_recbuf(&rb) != ORVO_RET_SUCCESS) {
        std::fprintf(stderr, "make_recording: %s\n", get_error() ? get_error() : "");
        return false;
    }
    rb.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    if (set_recbuf(&rb) != ORVO_RET_SUCCESS || set_mcx_time(MCTRL_TIME_R_AND_TICKS) != ORVO_RET_SUCCESS ||
        save(ORVO_CRSV_HOT, name.c_str()) != ORVO_RET_SUCCESS) {
        std::fprintf(stderr, "make_recording: %s\n", get_error() ? get_error() : "");
        return false;
    }
    return true;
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

    void* pelra = dlopen(ORVO_PELRA_PATH, RTLD_NOW | RTLD_LOCAL);
    if (pelra == nullptr) {
        std::fprintf(stderr, "make_recording: %s\n", dlerror());
        return 1;
    }
    const bool configured = saveConfiguration(pelra, blocks ? TC4DX : TC39X_B_STEP, base + ".mcdsc");
    dlclose(pelra);
    if (!configured) return 1;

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
