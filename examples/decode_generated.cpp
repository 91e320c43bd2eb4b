// Example host: decodes program trace of a generated TriCore program. It writes the program as
// an ELF file, makes the configuration record of the recording with the configurator library
// (a TC39x, CPU0 traced with relative time stamps and ticks), generates the trace a CPU
// running the program records, and decodes it with the decoder library, both loaded with
// dlopen as a debug tool loads them. It then prints every shown message as a row of a trace
// listing (time, ticks, point, operation, address, symbol, trace state, comment), each
// program-trace message with the lines of its instruction listing (address, function and
// offset, disassembly).
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/support/flow_program.h"
#include "orvo_lib_configurator.h"
#include "orvo_lib_decoder.h"

#ifndef ORVO_PELRA_PATH
#define ORVO_PELRA_PATH "libpelra.so"
#endif
#ifndef ORVO_QUENTA_PATH
#define ORVO_QUENTA_PATH "libquenta.so"
#endif
#ifndef ORVO_EXAMPLE_OUT_DIR
#define ORVO_EXAMPLE_OUT_DIR "."
#endif

namespace {

constexpr uint32_t TC39X_B_STEP = 0x20205083u;
// Most listing lines a row shows.
constexpr uint32_t MAX_LINES = 16;

void* open(const char* path)
{
    void* h = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) std::fprintf(stderr, "dlopen: %s\n", dlerror());
    return h;
}

// A function of a library with the type of its declaration.
template <class F>
F sym(void* lib, const char* name)
{
    F f = reinterpret_cast<F>(dlsym(lib, name));
    if (f == nullptr) std::fprintf(stderr, "missing %s\n", name);
    return f;
}
#define SYM(lib, fn) sym<decltype(&fn)>(lib, #fn)

// The configuration record of the recording, made by the configurator library.
bool makeRecord(void* pelra, orvo_mcdsc_st* out)
{
    auto init = SYM(pelra, pelra_init);
    auto setup_opoint = SYM(pelra, pelra_setup_opoint);
    auto get_recbuf = SYM(pelra, pelra_get_recbuf);
    auto set_recbuf = SYM(pelra, pelra_set_recbuf);
    auto set_mcx_time = SYM(pelra, pelra_set_mcx_time);
    auto get_mcdsconfig = SYM(pelra, pelra_get_mcdsconfig);
    if (!init || !setup_opoint || !get_recbuf || !set_recbuf || !set_mcx_time || !get_mcdsconfig) return false;
    mctrl_recbuf_ctrl_st rb{};
    const orvo_mcdsc_st* rec = nullptr;
    if (init(TC39X_B_STEP) != ORVO_RET_SUCCESS || setup_opoint(MCTRL_OPOINT_CPU0) != ORVO_RET_SUCCESS ||
        get_recbuf(&rb) != ORVO_RET_SUCCESS)
        return false;
    rb.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    if (set_recbuf(&rb) != ORVO_RET_SUCCESS || set_mcx_time(MCTRL_TIME_R_AND_TICKS) != ORVO_RET_SUCCESS ||
        get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &rec, nullptr) != ORVO_RET_SUCCESS || rec == nullptr)
        return false;
    *out = *rec;
    return true;
}

// Line l of a column text whose lines are joined by line feeds (empty past its end).
std::string lineOf(const char* text, uint32_t l)
{
    const char* p = text;
    for (uint32_t i = 0; i < l && p != nullptr; ++i) {
        p = std::strchr(p, '\n');
        if (p != nullptr) ++p;
    }
    if (p == nullptr) return "";
    const char* e = std::strchr(p, '\n');
    return e != nullptr ? std::string(p, e) : std::string(p);
}

}  // namespace

int main()
{
    void* pelra = open(ORVO_PELRA_PATH);
    void* quenta = open(ORVO_QUENTA_PATH);
    if (pelra == nullptr || quenta == nullptr) return 1;
    auto lib_init = SYM(quenta, quenta_lib_init);
    auto get_error = SYM(quenta, quenta_get_error);
    auto set_mcdsconfig = SYM(quenta, quenta_set_mcdsconfig);
    auto elf_file_load = SYM(quenta, quenta_elf_file_load);
    auto decode = SYM(quenta, quenta_decode);
    auto get_num_msg = SYM(quenta, quenta_get_num_msg);
    auto get_msg = SYM(quenta, quenta_get_msg);
    auto get_msg_str = SYM(quenta, quenta_get_msg_str);
    if (!lib_init || !get_error || !set_mcdsconfig || !elf_file_load || !decode || !get_num_msg || !get_msg ||
        !get_msg_str)
        return 1;

    // The program and the trace of a walk through it: calls, returns, loops, an interrupt.
    const flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    flowgen::TraceWriter writer(program, tdrenc::Gen::A2G, 77, 1000);
    writer.walk(120);
    std::vector<uint8_t> trace;
    writer.finish(trace);
    trace.resize((trace.size() + 1023) / 1024 * 1024, 0);
    const std::string elf = std::string(ORVO_EXAMPLE_OUT_DIR) + "/decode_generated.elf";
    program.code.write_elf_to(elf);

    orvo_mcdsc_st record{};
    if (!makeRecord(pelra, &record)) {
        std::fprintf(stderr, "configuration record refused\n");
        return 1;
    }
    if (lib_init(4) != ORVO_RET_SUCCESS || set_mcdsconfig(&record, 0) != ORVO_RET_SUCCESS ||
        elf_file_load(elf.c_str(), 0) != ORVO_RET_SUCCESS ||
        decode(trace.data(), static_cast<uint32_t>(trace.size() / 1024), MCTRL_TDF_TDR, QUENTA_DM_SINGLE) !=
            ORVO_RET_SUCCESS) {
        std::fprintf(stderr, "decoding failed: %s\n", get_error() ? get_error() : "");
        return 1;
    }

    const int32_t num = get_num_msg();
    std::printf("%d messages of %zu trace bytes\n", num, trace.size());
    std::printf("%5s %12s %6s %-6s %-8s %-9s %-16s %-12s %s\n", "index", "time", "ticks", "point", "oper", "addr",
                "symbol", "state", "comment");
    for (int32_t i = 0; i < num; ++i) {
        quenta_msg_st mb;
        if (get_msg(i, &mb) < 0) continue;
        quenta_msg_str_st ms;
        const uint32_t lines = get_msg_str(&mb, QUENTA_MSO_BSCMA, MAX_LINES, &ms);
        for (uint32_t l = 0; l < lines; ++l) {
            std::string sym = lineOf(ms.symbol, l);
            const std::string off = lineOf(ms.symbol_offset, l);
            if (!off.empty()) sym += "+0x" + off;
            // The message's own columns on its last line, the instructions before it above.
            const bool last = l + 1 == lines;
            std::printf("%5s %12s %6s %-6s %-8s %-9s %-16s %-12s %s\n", last ? std::to_string(i).c_str() : "",
                        last ? ms.time_r : "", last ? ms.ticks : "", last ? ms.opoint : "",
                        last ? ms.operation : "", lineOf(ms.addr, l).c_str(), sym.c_str(),
                        last ? ms.trace_state : "", lineOf(ms.comment, l).c_str());
        }
    }
    dlclose(quenta);
    dlclose(pelra);
    return 0;
}
