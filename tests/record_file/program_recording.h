// A recording to save and load through the decoder interface: the generated program of the
// analysis tests with two data objects beside it as an ELF file, and the trace of a walk of it
// on CPU0 of a TC39x followed by data writes of CPU0 into the objects and into memory no symbol
// covers; a device whose memory holds the program.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fake_device.h"
#include "flow_program.h"

namespace rtapi {

constexpr uint32_t TC39X_B = 0x20205083;
// Data objects of the program's image, and an address of the LMU no symbol covers.
constexpr uint32_t COUNTER = 0x90000010, TABLE = 0x90000100, NO_SYMBOL = 0x90000800;

// A file of the test process in the test folder.
inline std::string tmpPath(const std::string& name)
{
    return std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_" + name;
}

struct ProgramRecording {
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    std::string elf;
    std::vector<uint8_t> trace;

    // `walk` program-trace messages; the ELF file is written under `name`.
    explicit ProgramRecording(const std::string& name, uint64_t walk = 2500)
    {
        elf_test::ElfBuilder b;
        program.code.add_to(b);
        const int ds = b.add_segment(0x90000000, 0x90000000, std::vector<uint8_t>(0x200, 0), 0,
                                     elf_test::PF_R | elf_test::PF_W);
        b.add_segment_section(".data", ds, elf_test::SHF_ALLOC | elf_test::SHF_WRITE);
        b.add_object("counter", COUNTER, 4);
        b.add_object("table", TABLE, 0x40);
        elf = tmpPath(name);
        elf_test::write_file(elf, b.build());

        flowgen::TraceWriter w(program, tdrenc::Gen::A2G, 77, 1000);
        w.keep_expected = false;
        w.walk(walk);
        w.finish(trace);
        tdrenc::Generator g(tdrenc::Gen::A2G, 5);
        tdrenc::Stream s;
        for (uint32_t a : {COUNTER, TABLE + 8, NO_SYMBOL, COUNTER + 2}) g.named_message(s, "DTU0_TCZ", "DTWA", a);
        s.end_of_trace();
        const std::vector<uint8_t> tail = s.bytes();
        trace.insert(trace.end(), tail.begin(), tail.end());
        trace.resize((trace.size() + 1023) / 1024 * 1024, 0);
    }
    ~ProgramRecording() { std::remove(elf.c_str()); }
    ProgramRecording(const ProgramRecording&) = delete;
    ProgramRecording& operator=(const ProgramRecording&) = delete;
    uint32_t kb() const { return static_cast<uint32_t>(trace.size() / 1024); }
};

// A TC39x device whose memory holds the program's code (read through the uncached view).
inline void holdProgram(dctest::FakeDevice& dev, const flowgen::Program& p)
{
    dev.device_type = TC39X_B;
    const std::vector<uint8_t>& code = p.code.code();
    for (size_t i = 0; i < code.size(); ++i) dev.mem[0xA0000000u + static_cast<uint32_t>(i)] = code[i];
}

}  // namespace rtapi
