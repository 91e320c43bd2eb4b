// Code that changes between two decodings shows in the next decoding's records and texts,
// whatever changed it: another ELF file, ELF files unloaded, the configuration set, the device
// callback set again over changed device memory, a power-on reset the device reports on a
// read, a ".mcds" file loaded; and quenta_clear leaves nothing behind. The library keeps the
// instructions it decoded from one decoding to the next: each case compares the view after
// the change with the one a library of its own gives when set up with the final sources.
// Device memory read once is kept until the device is set again or reports a reset, as the
// device memory cache always did.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "flow_program.h"
#include "fake_device.h"
#include "decoder_api_util.h"
#include "round_trip_api.h"

using rtapi::FreshQuenta;
using rtapi::QuentaLib;

namespace {

constexpr uint32_t TC39X_B = 0x20205083;

std::string tmpPath(const std::string& name)
{
    return std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_" + name;
}

// The generated program and a second image of it whose every third plain instruction is
// another move (the flow is the same, the texts differ), a recording of a walk of it, and a
// device that holds one image or the other behind the uncached view of its segment.
struct Programs {
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    tcprog::Asm other = program.code;
    std::string elf_a, elf_b;
    std::vector<uint8_t> trace;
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
        flowgen::TraceWriter w(program, tdrenc::Gen::A2G, 31, 1000);
        w.keep_expected = false;
        w.walk(3000);
        w.finish(trace);
        trace.resize((trace.size() + 1023) / 1024 * 1024, 0);
        dev.device_type = TC39X_B;
        device_holds(program.code);
    }
    ~Programs()
    {
        std::remove(elf_a.c_str());
        std::remove(elf_b.c_str());
    }
    void device_holds(const tcprog::Asm& image)
    {
        for (size_t i = 0; i < image.code().size(); ++i)
            dev.mem[(image.base() | 0x20000000u) + static_cast<uint32_t>(i)] = image.code()[i];
    }
    uint32_t kb() const { return static_cast<uint32_t>(trace.size() / 1024); }
};

void configure(const QuentaLib& q)
{
    const orvo_mcdsc_st cfg = dapi::record(TC39X_B);
    q.elf_file_unload_all();
    ASSERT_EQ(q.set_mcdsconfig(&cfg, 0), ORVO_RET_SUCCESS) << q.error();
}

void loadElf(const QuentaLib& q, const std::string& path)
{
    // The result tells about the decoding before, which may have counted errors.
    ASSERT_NE(q.elf_file_load(path.c_str(), 0), ORVO_RET_ERROR_ELF_FILE) << q.error();
}

std::vector<std::string> decodeView(const QuentaLib& q, const Programs& p)
{
    const orvo_return_et r = q.decode(p.trace.data(), p.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
    EXPECT_TRUE(r == ORVO_RET_SUCCESS || r == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
    EXPECT_GT(q.get_num_msg(), 1000);
    return rtapi::decodingView(q);
}

}  // namespace

TEST(CodeChanges, NextDecodingShowsTheCodeAsItIsNow)
{
    Programs p;
    // The program image A's decoding saved with symbols and code, by a library of its own.
    const std::string file_a = tmpPath("changes_a.mcds");
    {
        FreshQuenta fresh;
        configure(fresh.lib());
        loadElf(fresh.lib(), p.elf_a);
        decodeView(fresh.lib(), p);
        ASSERT_EQ(fresh.lib().mcds_file_save(file_a.c_str(), 1, 0), ORVO_RET_SUCCESS);
    }
    using Step = std::function<void(const QuentaLib&)>;
    const auto device = [&](const QuentaLib& q) { q.set_device_callback(MCTRL_RCFD_ALWAYS, &p.dev.cb); };
    struct Case {
        const char* what;
        Step first;   // the sources of the first decoding
        Step change;  // the change between the decodings
        Step final;   // the sources after the change, for a library of its own
        bool shows;   // the views before and after the change differ
    };
    const Case cases[] = {
        {"an ELF file replaced", [&](auto& q) { loadElf(q, p.elf_a); }, [&](auto& q) { loadElf(q, p.elf_b); },
         [&](auto& q) { loadElf(q, p.elf_b); }, true},
        {"ELF files unloaded", [&](auto& q) { loadElf(q, p.elf_a); }, [&](auto& q) { q.elf_file_unload_all(); },
         [](auto&) {}, true},
        {"the device callback set again over changed memory", device,
         [&](auto& q) {
             p.device_holds(p.other);
             device(q);
         },
         device, true},
        {"the configuration set (the device is let go) with an ELF file loaded", device,
         [&](auto& q) {
             const orvo_mcdsc_st cfg = dapi::record(TC39X_B);
             ASSERT_EQ(q.set_mcdsconfig(&cfg, 0), ORVO_RET_SUCCESS) << q.error();
             loadElf(q, p.elf_b);
         },
         [&](auto& q) { loadElf(q, p.elf_b); }, true},
        {"the device's memory changed and a power-on reset reported on a read of new code", device,
         [&](auto& q) {
             p.device_holds(p.other);
             p.dev.porst_next = true;
             // An address no decoding read: the device is asked and reports the reset.
             uint32_t instr = 0, size = 0;
             EXPECT_EQ(q.get_instr(MCTRL_OPOINT_CPU0, 0xA0100000, &instr, &size, nullptr), ORVO_RET_SUCCESS);
         },
         device, true},
        {"a .mcds file loaded", [&](auto& q) { loadElf(q, p.elf_b); },
         [&](auto& q) { ASSERT_EQ(q.mcds_file_load(file_a.c_str()), ORVO_RET_SUCCESS) << q.error(); },
         [&](auto& q) { ASSERT_EQ(q.mcds_file_load(file_a.c_str()), ORVO_RET_SUCCESS) << q.error(); }, true},
        {"quenta_clear", [&](auto& q) { loadElf(q, p.elf_a); }, [](auto& q) { q.clear(); },
         [&](auto& q) { loadElf(q, p.elf_a); }, false},
    };
    const QuentaLib& q = rtapi::main_lib();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.device_holds(p.program.code);
        configure(q);
        c.first(q);
        const std::vector<std::string> before = decodeView(q, p);
        c.change(q);
        const std::vector<std::string> after = decodeView(q, p);
        FreshQuenta fresh;
        configure(fresh.lib());
        c.final(fresh.lib());
        EXPECT_EQ(rtapi::differences(after, decodeView(fresh.lib(), p)), "");
        EXPECT_EQ(before != after, c.shows);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    }
    std::remove(file_a.c_str());
}

// Device memory the library read is kept: a change of it shows only when the device is set
// again, whatever the read option; with the ELF file's code read first, the device is asked
// only where the image has nothing.
TEST(CodeChanges, DeviceMemoryIsReadAgainOnlyWhenTheDeviceIsSetAgain)
{
    Programs p;
    const QuentaLib& q = rtapi::main_lib();
    for (const mctrl_rcfd_et rcfd : {MCTRL_RCFD_ALWAYS, MCTRL_RCFD_IF_NOT_IN_ELF}) {
        SCOPED_TRACE(rcfd == MCTRL_RCFD_ALWAYS ? "always" : "where the image has nothing");
        p.device_holds(p.program.code);
        configure(q);
        loadElf(q, p.elf_a);
        q.set_device_callback(rcfd, &p.dev.cb);
        const std::vector<std::string> first = decodeView(q, p);
        p.device_holds(p.other);
        EXPECT_EQ(rtapi::differences(first, decodeView(q, p)), "") << "kept";
        q.set_device_callback(rcfd, &p.dev.cb);
        const std::vector<std::string> again = decodeView(q, p);
        // The device's other moves differ from the image: mismatches where the device is read.
        EXPECT_EQ(first != again, rcfd == MCTRL_RCFD_ALWAYS);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    }
}
