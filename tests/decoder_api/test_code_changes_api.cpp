// Code that changes between two decodings shows in the next decoding's records and texts,
// whatever changed it: another ELF file, ELF files unloaded, the configuration set, the device
// callback set again over changed device memory, a power-on reset the device reports on a
// read, a ".mcds" file loaded; and quenta_clear leaves nothing behind. The library keeps the
// instructions it decoded from one decoding to the next: each case compares the view after
// the change with the one a library of its own gives when set up with the final sources.
// Device memory read once is kept until the device is set again or reports a reset, as the
// device memory cache always did. Between two decodings, what the host reads of one is a
// snapshot: the device cut, silent or changed, the set-up changed and the host's own queries
// change none of it, and a file saved with symbols and code loads to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "image_pair.h"

using imgpair::addElf;
using imgpair::configureAt160MHz;
using imgpair::CutDevice;
using imgpair::errorsOf;
using imgpair::loadElf;
using imgpair::Programs;
using imgpair::TC39X_B;
using imgpair::tmpPath;
using rtapi::FreshQuenta;
using rtapi::QuentaLib;

namespace {

void configure(const QuentaLib& q)
{
    const orvo_mcdsc_st cfg = dapi::record(TC39X_B);
    q.elf_file_unload_all();
    ASSERT_EQ(q.set_mcdsconfig(&cfg, 0), ORVO_RET_SUCCESS) << q.error();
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

namespace {

std::string elfOf(const std::string& name, const std::function<void(elf_test::ElfBuilder&)>& fill)
{
    elf_test::ElfBuilder b;
    fill(b);
    const std::string path = tmpPath(name);
    elf_test::write_file(path, b.build());
    return path;
}

}  // namespace

// Of several ELF files, the code symbol comes from the first that names the address and the
// code from the first that holds code there: a file whose function covers the address without
// its code hides no other file's code, in whichever order they were loaded.
TEST(CodeChanges, CodeComesFromTheFirstFileThatHoldsIt)
{
    const QuentaLib& q = rtapi::main_lib();
    // A names a function over 0x80000000..0x8000003F and holds code elsewhere; B holds a RET there.
    const std::string a = elfOf("several_a.elf", [](elf_test::ElfBuilder& b) {
        b.add_segment_section(".text", b.add_segment(0x80010000, 0x80010000, elf_test::code16({0, 0, 0})));
        b.add_function("named_elsewhere", 0x80000000, 0x40);
    });
    const std::string b = elfOf("several_b.elf", [](elf_test::ElfBuilder& e) {
        e.add_segment_section(".text", e.add_segment(0x80000000, 0x80000000, elf_test::code16({elf_test::TC_RET})));
    });
    for (const bool a_first : {true, false}) {
        SCOPED_TRACE(a_first ? "the file with the function first" : "the file with the code first");
        configure(q);
        loadElf(q, a_first ? a : b);
        addElf(q, a_first ? b : a);
        // Both views of the memory.
        for (const uint32_t at : {0x80000000u, 0xA0000000u}) {
            uint32_t instr = 0, size = 0;
            const mcd_char_t* text = nullptr;
            ASSERT_EQ(q.get_instr(MCTRL_OPOINT_CPU0, at, &instr, &size, &text), ORVO_RET_SUCCESS) << q.error();
            EXPECT_EQ(instr, elf_test::TC_RET);
            EXPECT_EQ(size, 2u);
        }
        const mcd_char_t* symbol = nullptr;
        uint32_t start = 0, size = 0;
        ASSERT_TRUE(q.get_code_symbol(MCTRL_OPOINT_CPU0, 0x80000002, &symbol, &start, &size));
        EXPECT_STREQ(symbol, "named_elsewhere");
        EXPECT_EQ(start, 0x80000000u);
        EXPECT_EQ(size, 0x40u);
    }
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// The decoding's flow (instruction lookups and the walks over increments) takes the code the
// same way: the program's functions in one file without their code, its code in another
// without symbols, decode as the program's own file does, in either order.
TEST(CodeChanges, FlowRunsOverCodeOfAnotherFileThanItsSymbols)
{
    Programs p;
    const std::string names = elfOf("flow_names.elf", [&](elf_test::ElfBuilder& b) {
        b.add_segment_section(".text", b.add_segment(0x80010000, 0x80010000, elf_test::code16({0, 0, 0})));
        for (const tcprog::Function& f : p.program.code.functions()) b.add_function(f.name, f.start, f.size);
    });
    const std::string code = elfOf("flow_code.elf", [&](elf_test::ElfBuilder& b) {
        b.add_segment_section(".text", b.add_segment(p.program.code.base(), p.program.code.base(), p.program.code.code()));
    });
    const QuentaLib& q = rtapi::main_lib();
    configure(q);
    loadElf(q, p.elf_a);
    const std::vector<std::string> whole = decodeView(q, p);
    for (const bool names_first : {true, false}) {
        SCOPED_TRACE(names_first ? "the file with the functions first" : "the file with the code first");
        configure(q);
        loadElf(q, names_first ? names : code);
        addElf(q, names_first ? code : names);
        EXPECT_EQ(rtapi::differences(decodeView(q, p), whole), "");
    }
    std::remove(names.c_str());
    std::remove(code.c_str());
}

namespace {

// The program's memory as the library answers it now: the halfword quenta_get_instr gives at
// every even address of the image.
std::map<uint32_t, uint8_t> memoryAsAnswered(const QuentaLib& q, const tcprog::Asm& image)
{
    std::map<uint32_t, uint8_t> mem;
    for (uint32_t at = image.base(); at < image.pc(); at += 2) {
        uint32_t instr = 0, size = 0;
        EXPECT_EQ(q.get_instr(MCTRL_OPOINT_CPU0, at, &instr, &size, nullptr), ORVO_RET_SUCCESS) << std::hex << at;
        mem[at | 0x20000000u] = static_cast<uint8_t>(instr);
        mem[(at | 0x20000000u) + 1] = static_cast<uint8_t>(instr >> 8);
    }
    return mem;
}

// The row of the first record of a run of code that lies wholly in [from, to); -1 when none.
int32_t rowOfRunIn(const QuentaLib& q, uint32_t from, uint32_t to)
{
    for (int32_t mi = 0; mi < q.get_num_msg(); ++mi) {
        quenta_msg_st mb = {};
        if (q.get_msg(mi, &mb) != mi || mb.msg_type != MCTRL_MT_PTU) continue;
        const quenta_mstp_sequence& s = mb.mt_ptu.mstp_sequence;
        if (mb.mt_ptu.subtype == MCTRL_MSTP_SEQUENCE && s.first >= from && s.last < to) return mi;
    }
    return -1;
}

}  // namespace

// The device's memory changes between two decodings while the device stays set and reports no
// reset. Before, part of it could not be read: a failed read lets go of all device memory read
// before, and the host then looked at a record whose code was read anew, behind code the
// device had not delivered. The second decoding reads that code too, and with it the rest of
// the device's block again. It shows the code the library holds for the device: what
// quenta_get_instr answers, what a saved ".mcds" file holds.
TEST(CodeChanges, DecodingShowsTheDeviceCodeTheLibraryHolds)
{
    Programs p;
    // The same flow with instruction boundaries of its own: every 32-bit move two 16-bit ones.
    tcprog::Asm split = p.program.code;
    for (const auto& [addr, in] : p.program.insns) {
        if (in.kind != flowgen::Kind::PLAIN || in.size != 4) continue;
        split.patch(addr, tcprog::mov16(1, 2));
        split.patch(addr + 2, tcprog::mov16(3, 4));
    }
    struct Case {
        const char* what;
        uint32_t missing_from, missing_to;  // device reads there deliver nothing at first ...
        uint32_t missing_count;              // ... or this many bytes, less than an atom
        const tcprog::Asm* then;             // what the device holds afterwards
    };
    const Case cases[] = {
        {"everything from 0x80000100 on missing, then another program", 0xA0000100, 0xFFFFFFFF, 0, &p.other},
        {"the first 32 bytes missing, then other instruction boundaries", 0xA0000000, 0xA0000020, 0, &split},
        {"fa's code cut short, then another program", 0xA0000100, 0xA0000200, 16, &p.other},
    };
    const QuentaLib& q = rtapi::main_lib();
    const std::string saved = tmpPath("device_code.mcds");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.dev.mem.clear();
        p.device_holds(p.program.code);
        p.dev.missing_from = c.missing_from;
        p.dev.missing_to = c.missing_to;
        p.dev.missing_count = c.missing_count;
        configure(q);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, &p.dev.cb);
        decodeView(q, p);
        // A record of main's code behind its first 32 bytes, after a read that failed.
        const int32_t row = rowOfRunIn(q, 0x80000020, 0x80000100);
        ASSERT_GE(row, 0);
        uint32_t instr = 0, size = 0;
        EXPECT_EQ(q.get_instr(MCTRL_OPOINT_CPU0, c.missing_from & ~0x20000000u, &instr, &size, nullptr),
                  ORVO_RET_FUNCTION_FAILED);
        quenta_msg_st mb = {};
        ASSERT_EQ(q.get_msg(row, &mb), row);
        quenta_msg_str_st ms;
        q.get_msg_str(&mb, QUENTA_MSO_BSCMAT, 2048, &ms);

        p.device_holds(*c.then);
        p.dev.missing_from = p.dev.missing_to = 0;
        const std::vector<std::string> second = decodeView(q, p);
        ASSERT_EQ(q.mcds_file_save(saved.c_str(), 1, 0), ORVO_RET_SUCCESS) << q.error();
        {
            FreshQuenta fresh;
            ASSERT_EQ(fresh.lib().mcds_file_load(saved.c_str()), ORVO_RET_SUCCESS) << fresh.lib().error();
            EXPECT_EQ(rtapi::differences(second, rtapi::decodingView(fresh.lib())), "") << "the saved file";
        }
        // A library of its own over a device that holds what quenta_get_instr answers.
        p.dev.mem = memoryAsAnswered(q, p.program.code);
        FreshQuenta fresh;
        configure(fresh.lib());
        fresh.lib().set_device_callback(MCTRL_RCFD_ALWAYS, &p.dev.cb);
        EXPECT_EQ(rtapi::differences(second, decodeView(fresh.lib(), p)), "") << "quenta_get_instr";
        q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    }
    std::remove(saved.c_str());
}

namespace {

std::vector<std::string> decodedView(const QuentaLib& q, const Programs& p, quenta_decoding_mode_et mode)
{
    const orvo_return_et r = q.decode(p.trace.data(), p.kb(), MCTRL_TDF_TDR, mode);
    EXPECT_TRUE(r == ORVO_RET_SUCCESS || r == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
    EXPECT_GT(q.get_num_msg(), 1000);
    return rtapi::decodingView(q);
}

// The view read from the last message to the first, in the order decodingView gives it.
std::vector<std::string> viewReadBackwards(const QuentaLib& q)
{
    std::vector<std::string> v(2 * static_cast<size_t>(std::max(q.get_num_msg(), 0)));
    for (int32_t mi = q.get_num_msg() - 1; mi >= 0; --mi)
        std::tie(v[2 * static_cast<size_t>(mi)], v[2 * static_cast<size_t>(mi) + 1]) = rtapi::messageView(q, mi);
    return v;
}

// The host's own queries over the program, and of memory behind it that no decoding read:
// the device and the sources of the moment.
void queryProgram(const QuentaLib& q, const Programs& p)
{
    for (uint32_t at = p.program.code.base(); at < p.program.code.pc() + 0x800; at += 2) {
        uint32_t instr = 0, size = 0;
        const mcd_char_t* symbol = nullptr;
        uint32_t start = 0, bytes = 0;
        q.get_instr(MCTRL_OPOINT_CPU0, at, &instr, &size, nullptr);
        q.get_code_symbol(MCTRL_OPOINT_CPU0, at, &symbol, &start, &bytes);
    }
}

// What a decoding promises until the next one: the host reads `shown` and the error count
// it had however often and in whatever order, with its own queries between, and a file saved
// with symbols and code loads in a library of its own to the same view and count (shown in
// RAW display as the host's was: a file loads in SINGLE display).
void expectSnapshot(const QuentaLib& q, const Programs& p, const std::vector<std::string>& shown, uint32_t errors,
                    bool raw = false)
{
    EXPECT_EQ(rtapi::differences(shown, rtapi::decodingView(q)), "") << "read again";
    queryProgram(q, p);
    EXPECT_EQ(rtapi::differences(shown, viewReadBackwards(q)), "") << "read backwards after queries";
    queryProgram(q, p);
    EXPECT_EQ(rtapi::differences(shown, rtapi::decodingView(q)), "") << "read a third time";
    EXPECT_EQ(errorsOf(q), errors);
    const std::string saved = tmpPath("snapshot.mcds");
    ASSERT_EQ(q.mcds_file_save(saved.c_str(), 1, 1), ORVO_RET_SUCCESS) << q.error();
    {
        FreshQuenta fresh;
        const orvo_return_et r = fresh.lib().mcds_file_load(saved.c_str());
        EXPECT_TRUE(r == ORVO_RET_SUCCESS || r == ORVO_RET_TRACE_DECODING_ERRORS) << fresh.lib().error();
        if (raw) fresh.lib().decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW);
        EXPECT_EQ(rtapi::differences(shown, rtapi::decodingView(fresh.lib())), "") << "the saved file";
        EXPECT_EQ(errorsOf(fresh.lib()), errors) << "the saved file";
    }
    std::remove(saved.c_str());
}

}  // namespace

// A decoding is a snapshot: what the device does after it (cut, silent, the whole image again),
// and the host's queries, change nothing the host reads of it, nor the file it saves. The host
// reads what a library of its own shows that decoded under the same device and read the rows
// before the device changed.
TEST(CodeChanges, DecodingIsASnapshotOfTheDeviceCode)
{
    Programs p;
    CutDevice dev;
    const QuentaLib& q = rtapi::main_lib();
    struct Case {
        const char* what;
        const tcprog::Asm* during;  // the device's image while decoding ...
        uint32_t during_cut;        // ... cut to this many bytes (0: silent; ~0: whole)
        const char* elf;            // the ELF file loaded (null: none)
        const tcprog::Asm* after;   // the device's image afterwards ...
        uint32_t after_cut;         // ... cut so
    };
    const Case cases[] = {
        {"image B, then cut to 0x180", &p.other, ~0u, nullptr, &p.other, 0x180},
        {"silent with ELF file B, then image A cut to 0x210", &p.other, 0, p.elf_b.c_str(), &p.program.code, 0x210},
        {"image B cut to 0x2C, then the whole image B", &p.other, 0x2C, nullptr, &p.other, ~0u},
        {"image A with ELF file A, then image B", &p.program.code, ~0u, p.elf_a.c_str(), &p.other, ~0u},
    };
    const auto setDevice = [&](const tcprog::Asm* image, uint32_t cut) {
        p.dev.mem.clear();
        p.device_holds(*image);
        if (cut == ~0u) CutDevice::whole();
        else if (cut == 0) CutDevice::silent();
        else CutDevice::cut_to(cut);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setDevice(c.during, c.during_cut);
        std::vector<std::string> shown;
        uint32_t errors = 0;
        {
            FreshQuenta fresh;
            configureAt160MHz(fresh.lib());
            if (c.elf != nullptr) loadElf(fresh.lib(), c.elf);
            fresh.lib().set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
            shown = decodedView(fresh.lib(), p, QUENTA_DM_SINGLE);
            errors = errorsOf(fresh.lib());
        }
        configureAt160MHz(q);
        if (c.elf != nullptr) loadElf(q, c.elf);
        setDevice(c.during, c.during_cut);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
        const orvo_return_et r = q.decode(p.trace.data(), p.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
        EXPECT_TRUE(r == ORVO_RET_SUCCESS || r == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
        setDevice(c.after, c.after_cut);
        expectSnapshot(q, p, shown, errors);
    }
    q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    CutDevice::whole();
}

// A display switch analyses the decoding again: that analysis is the snapshot, also when the
// device has stopped answering before it.
TEST(CodeChanges, DisplaySwitchMakesTheSnapshot)
{
    Programs p;
    CutDevice dev;
    const QuentaLib& q = rtapi::main_lib();
    for (const bool raw_first : {true, false}) {
        SCOPED_TRACE(raw_first ? "RAW, then SINGLE" : "SINGLE, then RAW");
        configureAt160MHz(q);
        CutDevice::whole();
        q.set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
        decodedView(q, p, raw_first ? QUENTA_DM_RAW : QUENTA_DM_SINGLE);
        // The device stops answering and is set again (the memory read before is let go).
        CutDevice::silent();
        q.set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
        ASSERT_EQ(q.decode(nullptr, 0, MCTRL_TDF_KEEP, raw_first ? QUENTA_DM_SINGLE : QUENTA_DM_RAW), ORVO_RET_SUCCESS)
            << q.error();
        const std::vector<std::string> shown = rtapi::decodingView(q);
        const uint32_t errors = errorsOf(q);
        CutDevice::whole();
        expectSnapshot(q, p, shown, errors, !raw_first);
    }
    q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
}

// After the decoding, the set-up may change without a new analysis: the same device callback
// set again, the device disconnected, the ELF files unloaded. The rows stay, and a save with
// symbols and code writes them.
TEST(CodeChanges, SetUpAfterTheDecodingKeepsTheSnapshot)
{
    Programs p;
    CutDevice dev;
    CutDevice::whole();
    const QuentaLib& q = rtapi::main_lib();
    using Step = std::function<void(const QuentaLib&)>;
    struct Case {
        const char* what;
        Step change;
    };
    const Case cases[] = {
        {"the same device callback set again", [&](auto& q) { q.set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb); }},
        {"the device disconnected", [&](auto& q) { q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr); }},
        {"the ELF files unloaded", [&](auto& q) { q.elf_file_unload_all(); }},
        {"the device's memory changed, set again, the ELF files unloaded",
         [&](auto& q) {
             p.device_holds(p.other);
             q.set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
             q.elf_file_unload_all();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configureAt160MHz(q);
        p.dev.mem.clear();
        p.device_holds(p.program.code);
        loadElf(q, p.elf_b);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
        const std::vector<std::string> shown = decodedView(q, p, QUENTA_DM_SINGLE);
        const uint32_t errors = errorsOf(q);
        c.change(q);
        expectSnapshot(q, p, shown, errors);
    }
    q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
}

// Two ELF files name one address: the first loaded answers, in the rows and in the file, whose
// reader lets the later of two overlapping symbols answer.
TEST(CodeChanges, FileNamesTheSymbolTheRowsNamed)
{
    Programs p;
    const std::string big = elfOf("snapshot_big.elf", [](elf_test::ElfBuilder& b) {
        b.add_segment_section(".text", b.add_segment(0x80010000, 0x80010000, elf_test::code16({0, 0, 0})));
        b.add_function("big", 0x80000000, 0x40);
    });
    const QuentaLib& q = rtapi::main_lib();
    configureAt160MHz(q);
    loadElf(q, big);
    addElf(q, p.elf_b);
    const std::vector<std::string> shown = decodedView(q, p, QUENTA_DM_SINGLE);
    // A run that ends in big's range names it.
    const int32_t row = rowOfRunIn(q, 0x80000000, 0x80000040);
    ASSERT_GE(row, 0);
    quenta_msg_st mb = {};
    ASSERT_EQ(q.get_msg(row, &mb), row);
    quenta_msg_str_st ms;
    q.get_msg_str(&mb, QUENTA_MSO_BS, 0, &ms);
    ASSERT_NE(ms.symbol, nullptr);
    EXPECT_STREQ(ms.symbol, "big");
    expectSnapshot(q, p, shown, errorsOf(q));
    q.elf_file_unload_all();
    std::remove(big.c_str());
}

// A device that cannot read some of the program's memory (read-protected flash, a running
// core) while the ELF file holds the code. One decoding, with every row read, asks the device
// once at most for each 32 bytes, whatever it delivers; the next decoding asks once more where
// it did not deliver. Where it delivers nothing at all, the decoding is the one without a
// device.
TEST(CodeChanges, DeviceThatDoesNotDeliverIsAskedOncePerDecoding)
{
    Programs p;
    const QuentaLib& q = rtapi::main_lib();
    configure(q);
    loadElf(q, p.elf_a);
    const std::vector<std::string> without = decodeView(q, p);
    struct Case {
        const char* what;
        uint32_t missing_from, missing_count;  // reads from there deliver this many bytes
        bool as_without;
    };
    const Case cases[] = {
        {"nothing delivered", 0, 0, true},
        {"nothing from 0x80000100 on", 0xA0000100, 0, false},
        {"16 bytes of each read from 0x80000100 on", 0xA0000100, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.device_holds(p.program.code);
        p.dev.missing_from = c.missing_from;
        p.dev.missing_to = 0xFFFFFFFF;
        p.dev.missing_count = c.missing_count;
        configure(q);
        loadElf(q, p.elf_a);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, &p.dev.cb);
        for (const char* decoding : {"first decoding", "second decoding"}) {
            SCOPED_TRACE(decoding);
            p.dev.reads.clear();
            const std::vector<std::string> view = decodeView(q, p);
            std::map<uint32_t, uint32_t> reads;
            for (const dctest::FakeDevice::Read& r : p.dev.reads) ++reads[r.addr];
            for (const auto& [addr, n] : reads) EXPECT_EQ(n, 1u) << std::hex << addr;
            EXPECT_FALSE(reads.empty());
            if (c.as_without) {
                EXPECT_EQ(rtapi::differences(view, without), "");
            }
        }
        q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    }
    p.dev.missing_from = p.dev.missing_to = p.dev.missing_count = 0;
}

// The device disconnected after a decoding (quenta_set_device_callback with NULL): an ELF file
// loaded then analyses the decoding again with its code, and the next decoding needs no new
// configuration. Both show what a library of its own gives with that file alone.
TEST(CodeChanges, ElfLoadAfterTheDeviceWasDisconnectedAnalysesAgain)
{
    Programs p;
    const QuentaLib& q = rtapi::main_lib();
    p.device_holds(p.other);
    configure(q);
    q.set_device_callback(MCTRL_RCFD_ALWAYS, &p.dev.cb);
    const std::vector<std::string> with_device = decodeView(q, p);
    q.set_device_callback(MCTRL_RCFD_NEVER, nullptr);
    loadElf(q, p.elf_a);
    const std::vector<std::string> analysed = rtapi::decodingView(q);
    FreshQuenta fresh;
    configure(fresh.lib());
    loadElf(fresh.lib(), p.elf_a);
    const std::vector<std::string> expected = decodeView(fresh.lib(), p);
    EXPECT_NE(with_device, expected);
    EXPECT_EQ(rtapi::differences(analysed, expected), "") << "analysed again";
    EXPECT_EQ(rtapi::differences(decodeView(q, p), expected), "") << "decoded again";
}
