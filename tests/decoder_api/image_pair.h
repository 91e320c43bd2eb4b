// Fixtures of the tests of code and symbols a decoding uses: a generated program in two images
// A and B (same addresses and flow, other texts), their ELF files and one of data objects, a
// recording of a walk of A (also with data writes behind it), a device that holds one image or
// the other and can be cut short, silenced or left with a hole, and the TC39x record at 160 MHz.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "decoder_api_util.h"
#include "elf_builder.h"
#include "fake_device.h"
#include "flow_program.h"
#include "round_trip_api.h"

namespace imgpair {

using rtapi::QuentaLib;

constexpr uint32_t TC39X_B = 0x20205083;
// Data objects of the data ELF file, and an address of the LMU no symbol covers.
constexpr uint32_t COUNTER = 0x90000010, TABLE = 0x90000100, NO_SYMBOL = 0x90000800;

inline std::string tmpPath(const std::string& name)
{
    return std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_" + name;
}

inline uint32_t kbOf(const std::vector<uint8_t>& trace) { return static_cast<uint32_t>(trace.size() / 1024); }

// The generated program and a second image of it whose every third plain instruction is
// another move (the flow is the same, the texts differ), a recording of a walk of it, and a
// device that holds one image or the other behind the uncached view of its segment. An ELF
// file of two data objects, and the recording followed by data writes of CPU0 into them and
// into memory no symbol covers.
struct Programs {
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    tcprog::Asm other = program.code;
    std::string elf_a, elf_b, elf_data;
    std::vector<uint8_t> trace, data_trace;
    dctest::FakeDevice dev;

    Programs()
    {
        uint32_t k = 0;
        for (const auto& [addr, in] : program.insns) {
            if (in.kind != flowgen::Kind::PLAIN || ++k % 3 != 0) continue;
            other.patch(addr, in.size == 2 ? tcprog::mov16(k % 16, 3) : tcprog::mov32(k % 16, 0x55));
        }
        elf_a = program.code.write_elf("changes_a.elf");
        elf_b = other.write_elf("changes_b.elf");
        elf_test::ElfBuilder b;
        const int ds =
            b.add_segment(0x90000000, 0x90000000, std::vector<uint8_t>(0x200, 0), 0, elf_test::PF_R | elf_test::PF_W);
        b.add_segment_section(".data", ds, elf_test::SHF_ALLOC | elf_test::SHF_WRITE);
        b.add_object("counter", COUNTER, 4);
        b.add_object("table", TABLE, 0x40);
        elf_data = tmpPath("changes_data.elf");
        elf_test::write_file(elf_data, b.build());

        flowgen::TraceWriter w(program, tdrenc::Gen::A2G, 31, 1000);
        w.keep_expected = false;
        w.walk(3000);
        w.finish(trace);
        data_trace = trace;
        tdrenc::Generator g(tdrenc::Gen::A2G, 5);
        tdrenc::Stream s;
        for (uint32_t a : {COUNTER, TABLE + 8, NO_SYMBOL, COUNTER + 2}) g.named_message(s, "DTU0_TCZ", "DTWA", a);
        s.end_of_trace();
        const std::vector<uint8_t> tail = s.bytes();
        data_trace.insert(data_trace.end(), tail.begin(), tail.end());
        for (std::vector<uint8_t>* t : {&trace, &data_trace}) t->resize((t->size() + 1023) / 1024 * 1024, 0);
        dev.device_type = TC39X_B;
        device_holds(program.code);
    }
    ~Programs()
    {
        for (const std::string& f : {elf_a, elf_b, elf_data}) std::remove(f.c_str());
    }
    void device_holds(const tcprog::Asm& image)
    {
        for (size_t i = 0; i < image.code().size(); ++i)
            dev.mem[(image.base() | 0x20000000u) + static_cast<uint32_t>(i)] = image.code()[i];
    }
    uint32_t kb() const { return kbOf(trace); }
};

inline void loadElf(const QuentaLib& q, const std::string& path)
{
    // The result tells about the decoding before, which may have counted errors.
    ASSERT_NE(q.elf_file_load(path.c_str(), 0), ORVO_RET_ERROR_ELF_FILE) << q.error();
}

inline void addElf(const QuentaLib& q, const std::string& path)
{
    ASSERT_NE(q.elf_file_load(path.c_str(), 1), ORVO_RET_ERROR_ELF_FILE) << q.error();
}

// The fake device of the scenarios: its memory cut at an address (reads deliver the bytes
// below it only; 0: it delivers nothing), and one 32-byte block it never delivers (a hole;
// 0: none), else as Programs' device holds it.
struct CutDevice {
    static inline uint32_t end = 0xFFFFFFFFu;
    static inline uint32_t hole = 0;

    static mcd_bool_t read(uint32_t addr, void* buf, uint32_t num, uint32_t* ok)
    {
        dctest::FakeDevice::cbRead(addr, buf, num, ok);
        *ok = addr >= end ? 0 : std::min(*ok, end - addr);
        if (hole != 0 && addr >= hole && addr < hole + 32) *ok = 0;
        else if (hole != 0 && addr < hole) *ok = std::min(*ok, hole - addr);
        return *ok != 0;
    }
    quenta_device_callback_st cb = {"cut", dctest::FakeDevice::cbType, dctest::FakeDevice::cbSuspended,
                                    dctest::FakeDevice::cbPorst, read};

    static void whole()
    {
        end = 0xFFFFFFFFu;
        hole = 0;
    }
    static void cut_to(uint32_t n) { end = 0xA0000000u + n; }
    static void silent() { end = 0; }
};

// The record at 160 MHz with CPU0 traced, no sources, no device.
inline void configureAt160MHz(const QuentaLib& q)
{
    const orvo_mcdsc_st cfg = dapi::record(TC39X_B);
    q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    q.elf_file_unload_all();
    ASSERT_EQ(q.set_mcdsconfig(&cfg, 160000000.0f), ORVO_RET_SUCCESS) << q.error();
}

inline uint32_t errorsOf(const QuentaLib& q)
{
    const quenta_error_counter_st* e = q.get_error_counter();
    return e != nullptr ? e->sum_of_all : 0xFFFFFFFFu;
}

}  // namespace imgpair
