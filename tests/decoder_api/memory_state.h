// What the decoder library holds, as a host sees it, for the tests of calls that run short of
// memory: the decoding (every record and row, the counts, the error counter and the marker),
// the register names of the device, what a save writes with and without symbols and code, the
// code and symbol sources and the device with its read option (the host's own queries). A
// refused call leaves all of it as it was; a call that copes leaves what it leaves with plenty
// of memory. The generated program with its ELF file (symbols of its own: main, fa, ...) and a
// short recording of a walk of it are the inputs the sweeps share.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "flow_program.h"
#include "host_view.h"
#include "image_pair.h"

namespace memstate {

using rtapi::QuentaLib;

// Trace of a device, as quenta_decode takes it.
struct Trace {
    std::vector<uint8_t> bytes;
    mctrl_trace_data_format_et tdf = MCTRL_TDF_TDR;
    // KiB of memory layout, or blocks of 1 KiB.
    uint32_t count() const { return static_cast<uint32_t>(bytes.size() / 1024); }
};

// The generated program, its ELF file and a short recording of a walk of it (a decoding of a
// few hundred messages: the sweeps decode after every refusal).
struct Job {
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    std::string elf = imgpair::tmpPath("memory_state.elf");
    Trace tc39;
    Job()
    {
        program.code.write_elf_to(elf);
        flowgen::TraceWriter w(program, tdrenc::Gen::A2G, 31, 1000);
        w.keep_expected = false;
        w.walk(100);
        w.finish(tc39.bytes);
        tc39.bytes.resize((tc39.bytes.size() + 1023) / 1024 * 1024, 0);
    }
    ~Job() { std::remove(elf.c_str()); }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    // An address past the program image, in the same memory.
    uint32_t past_image() const
    {
        return (program.code.base() + static_cast<uint32_t>(program.code.code().size()) + 0x100) & ~3u;
    }
};

inline const Job& job()
{
    static const Job j;
    return j;
}

// A register of the TC39x (SCU_CHIPID) that the TC4Dx and the RC1 do not have at that address.
constexpr const char* TC39X_REGISTER = "SCU_CHIPID";
constexpr uint32_t TC39X_REGISTER_ADDR = 0xF0036140;

// What the library holds: the decoding as the host reads it, the register names of the
// device (a TC39x register looked up by name and by address), a save of the last trace with
// the configuration it was decoded under without and with symbols and code (the result, text
// and the file's bytes), and what the host's own queries answer of the program's code and
// symbols (the sources and the device with its read option).
struct State {
    std::vector<std::string> view;
    std::string names;
    std::string saved;
    std::string saved_with_code;
    std::string sources;
    bool operator==(const State&) const = default;
};

inline std::string savedFile(const QuentaLib& q, bool with_code)
{
    const std::string path = imgpair::tmpPath("memory_state.mcds");
    std::remove(path.c_str());
    const orvo_return_et r = q.mcds_file_save(path.c_str(), with_code ? 1 : 0, 1);
    const std::string s = std::to_string(r) + " " + q.error() + "\n" + orvo_test::readFile(path);
    std::remove(path.c_str());
    return s;
}

// The instruction at addr as quenta_get_instr answers it, with its code symbol.
inline std::string instructionAt(const QuentaLib& q, uint32_t addr)
{
    uint32_t word = 0, size = 0, start = 0, bytes = 0;
    const char* text = nullptr;
    const orvo_return_et r = q.get_instr(MCTRL_OPOINT_CPU0, addr, &word, &size, &text);
    std::string s = std::to_string(r) + " " + q.error();
    s += " " + std::to_string(word) + "/" + std::to_string(size) + " " + (text != nullptr ? text : "(none)");
    const char* symbol = nullptr;
    const mcd_bool_t found = q.get_code_symbol(MCTRL_OPOINT_CPU0, addr, &symbol, &start, &bytes);
    return s + " in " + std::to_string(found) + " " + (symbol != nullptr ? symbol : "(none)") + " " +
           std::to_string(start) + "+" + std::to_string(bytes);
}

inline State stateOf(const QuentaLib& q)
{
    State s;
    s.view = hostview::hostView(q);
    s.saved = savedFile(q, false);
    s.saved_with_code = savedFile(q, true);
    uint32_t start = 0, size = 0;
    const mcd_bool_t by_name = q.get_data_symbol_addr(MCTRL_OPOINT_CPU0, TC39X_REGISTER, &start, &size);
    const char* name = nullptr;
    uint32_t at = 0;
    q.get_data_symbol(MCTRL_OPOINT_CPU0, TC39X_REGISTER_ADDR, &name, &at, &size);
    s.names = std::to_string(by_name) + " " + std::to_string(start) + " " + (name != nullptr ? name : "(none)");
    const mcd_bool_t main_found = q.get_code_symbol_addr(MCTRL_OPOINT_CPU0, "main", &start, &size);
    s.sources = "main " + std::to_string(main_found) + " " + std::to_string(start) + "+" + std::to_string(size) +
                "; " + instructionAt(q, job().program.main_entry) + "; " + instructionAt(q, job().past_image());
    return s;
}

// A decoding of a trace under the configuration in use: its result, text and what it shows.
struct Decoded {
    orvo_return_et ret = ORVO_RET_FUNCTION_FAILED;
    std::string text;
    State state;
    bool operator==(const Decoded&) const = default;
};

inline Decoded decoded(const QuentaLib& q, const Trace& t)
{
    Decoded d;
    d.ret = q.decode(t.bytes.data(), t.count(), t.tdf, QUENTA_DM_SINGLE);
    d.text = q.error();
    d.state = stateOf(q);
    return d;
}

// The display switched to every message: its result, text and what the library shows then.
inline Decoded switched(const QuentaLib& q)
{
    Decoded d;
    d.ret = q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW);
    d.text = q.error();
    d.state = stateOf(q);
    return d;
}

inline std::string differences(const State& a, const State& b)
{
    return rtapi::differences(a.view, b.view) + (a.names == b.names ? "" : " names " + a.names + " / " + b.names) +
           (a.saved == b.saved ? "" : " the save differs") +
           (a.saved_with_code == b.saved_with_code ? "" : " the save with symbols and code differs") +
           (a.sources == b.sources ? "" : " sources " + a.sources + " / " + b.sources);
}

inline std::string differences(const Decoded& a, const Decoded& b)
{
    return (a.ret == b.ret && a.text == b.text ? "" : std::to_string(b.ret) + " " + b.text + "; ") +
           differences(a.state, b.state);
}

}  // namespace memstate
