// A decoding is fixed when it ends. Whatever the host does afterwards that is neither a
// decoding, nor an analysis (an ELF load, a display switch), nor a file load, it reads the
// decoding as it would have read it at once: every record, listing line and comment line, the
// error counter and the trace marker; and a save with symbols and code writes the same bytes
// and loads to that listing. Every look-up the rows make is answered as the decoding answered
// it: with its read mode, the device's answers and the program images in force then.
// A configuration set after a decoding leaves it until the next decoding or file load, and the
// error counter and trace marker a host keeps stay readable, also across configurations of
// another generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "file_bytes.h"
#include "host_view.h"
#include "image_pair.h"
#include "record_writer.h"
#include "trace_block_writer.h"

using hostview::hostView;
using hostview::TC4DX;
using imgpair::addElf;
using imgpair::configureAt160MHz;
using imgpair::CutDevice;
using imgpair::kbOf;
using imgpair::loadElf;
using imgpair::Programs;
using imgpair::TC39X_B;
using imgpair::tmpPath;
using orvo_test::hexBytes;
using orvo_test::readFile;
using rtapi::FreshQuenta;
using rtapi::QuentaLib;

namespace {

constexpr uint32_t RC1B3 = 0x00333083;
constexpr float MHZ_160 = 160000000.0f;

using Step = std::function<void(const QuentaLib&)>;

Step then(Step first, Step second)
{
    return [first, second](const QuentaLib& q) {
        first(q);
        second(q);
    };
}

std::string tc4dxConfigurationFile() { return hostview::tc4dxConfigurationFile("sequences_tc4dx.mcdsc"); }

// A ".mcdsc" file of the TC39x with CPU0 traced, as the configurator writes it (no MCDS clock;
// the caller removes it).
std::string tc39xConfigurationFile(const std::string& name)
{
    const cfgtest::Pelra& pelra = cfgtest::api();
    const std::string path = tmpPath(name);
    EXPECT_EQ(pelra.init(TC39X_B), ORVO_RET_SUCCESS) << pelra.error();
    EXPECT_EQ(pelra.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS) << pelra.error();
    EXPECT_EQ(pelra.save_mcdsc_file(ORVO_CRSV_NO_FRILLS, path.c_str()), ORVO_RET_SUCCESS) << pelra.error();
    return path;
}

void decode(const QuentaLib& q, const std::vector<uint8_t>& trace, quenta_decoding_mode_et mode = QUENTA_DM_SINGLE)
{
    const orvo_return_et r = q.decode(trace.data(), kbOf(trace), MCTRL_TDF_TDR, mode);
    EXPECT_TRUE(r == ORVO_RET_SUCCESS || r == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
}

// A file's bytes as lines, other bytes than printable ones escaped.
std::vector<std::string> linesOf(const std::string& bytes)
{
    std::vector<std::string> v(1);
    for (const char c : bytes) {
        if (c == '\n') {
            v.emplace_back();
        } else if (c >= 0x20 && c < 0x7F) {
            v.back() += c;
        } else {
            char e[8];
            std::snprintf(e, sizeof e, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            v.back() += e;
        }
    }
    return v;
}

// The lines only one of two files holds (the first few of each), for a readable failure.
std::string fileDifferences(const std::string& a, const std::string& b)
{
    if (a == b) return "";
    std::multiset<std::string> only_a, only_b;
    for (const std::string& l : linesOf(a)) only_a.insert(l);
    for (const std::string& l : linesOf(b)) {
        const auto it = only_a.find(l);
        if (it != only_a.end()) only_a.erase(it);
        else only_b.insert(l);
    }
    std::string s = std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes";
    for (const auto& [what, lines] :
         {std::pair{"only in the first", &only_a}, std::pair{"only in the second", &only_b}}) {
        s += "; " + std::to_string(lines->size()) + " lines " + what;
        size_t n = 0;
        for (auto it = lines->begin(); it != lines->end() && n < 4; ++it, ++n) s += "\n  " + it->substr(0, 120);
    }
    return s;
}

// A save with symbols and code: its result and text, the file's bytes, and what a library of
// its own shows after loading the file.
struct Saved {
    orvo_return_et ret = ORVO_RET_SUCCESS;
    std::string error;
    std::string bytes;
    orvo_return_et load_ret = ORVO_RET_SUCCESS;
    std::vector<std::string> loaded;
};

Saved saveWithSymbolsAndCode(const QuentaLib& q, bool ascii)
{
    const std::string path = tmpPath(ascii ? "sequences.mcds" : "sequences_binary.mcds");
    std::remove(path.c_str());
    Saved s;
    s.ret = q.mcds_file_save(path.c_str(), 1, ascii);
    s.error = q.error();
    s.bytes = readFile(path);
    if (s.ret == ORVO_RET_SUCCESS) {
        FreshQuenta fresh;
        s.load_ret = fresh.lib().mcds_file_load(path.c_str());
        s.loaded = hostView(fresh.lib());
    }
    std::remove(path.c_str());
    return s;
}

// All a host has of a decoding: what it reads, and both saves with symbols and code.
struct Taken {
    std::vector<std::string> view;
    Saved text, binary;
};

Taken take(const QuentaLib& q)
{
    return {hostView(q), saveWithSymbolsAndCode(q, true), saveWithSymbolsAndCode(q, false)};
}

// The decoding as the host has it later, against the one read and saved at once.
void expectAsAtOnce(const Taken& at_once, const Taken& later)
{
    EXPECT_EQ(rtapi::differences(at_once.view, later.view), "") << "records, rows, counter and marker";
    for (const auto& [what, a, b] : {std::tuple{"text file", &at_once.text, &later.text},
                                     std::tuple{"binary file", &at_once.binary, &later.binary}}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(b->ret, a->ret) << b->error;
        if (b->ret != ORVO_RET_SUCCESS) {
            EXPECT_NE(b->error, "<null>") << "a refused save has a text";
            EXPECT_EQ(b->bytes, "") << "a refused save writes no file";
        }
        EXPECT_EQ(fileDifferences(a->bytes, b->bytes), "") << "the file's bytes";
        EXPECT_EQ(b->load_ret, a->load_ret);
        EXPECT_EQ(rtapi::differences(a->loaded, b->loaded), "") << "the file loaded in a library of its own";
    }
}

}  // namespace

// Each row: a set-up, the decoding of the recording with data writes, then one host action.
// A library of its own with the same set-up and decoding, read and saved at once, is what the
// host must read and save after the action.
TEST(SnapshotSequences, DecodingReadAfterAHostActionIsTheOneReadAtOnce)
{
    Programs p;
    CutDevice dev;
    const std::string tc4dx = tc4dxConfigurationFile();
    const orvo_mcdsc_st tc39 = dapi::record(TC39X_B);
    const tcprog::Asm& A = p.program.code;
    const tcprog::Asm& B = p.other;
    // The first 32 bytes of fa's code.
    constexpr uint32_t HOLE = 0xA0000100;

    const auto elf = [](const std::string& path) -> Step { return [path](const QuentaLib& q) { loadElf(q, path); }; };
    const auto elfAdded = [](const std::string& path) -> Step {
        return [path](const QuentaLib& q) { addElf(q, path); };
    };
    enum class Delivers { ALL, NOTHING, ALL_BUT_A_BLOCK };
    // The device set over an image in a read mode.
    const auto device = [&](mctrl_rcfd_et rcfd, const tcprog::Asm& image, Delivers d = Delivers::ALL) -> Step {
        return [&p, &dev, &image, rcfd, d](const QuentaLib& q) {
            p.dev.mem.clear();
            p.device_holds(image);
            CutDevice::whole();
            if (d == Delivers::NOTHING) CutDevice::silent();
            if (d == Delivers::ALL_BUT_A_BLOCK) CutDevice::hole = HOLE;
            q.set_device_callback(rcfd, &dev.cb);
        };
    };
    const Step removed = [](const QuentaLib& q) { q.set_device_callback(MCTRL_RCFD_NEVER, nullptr); };
    const Step unloaded = [](const QuentaLib& q) { q.elf_file_unload_all(); };
    const Step same_record = [&](const QuentaLib& q) {
        EXPECT_EQ(q.set_mcdsconfig(&tc39, MHZ_160), ORVO_RET_SUCCESS) << q.error();
    };
    const Step tc4dx_file = [&](const QuentaLib& q) {
        EXPECT_EQ(q.set_mcdsconfig_with_file(tc4dx.c_str()), ORVO_RET_SUCCESS) << q.error();
    };
    const auto ALWAYS = MCTRL_RCFD_ALWAYS, IF_NOT_IN_ELF = MCTRL_RCFD_IF_NOT_IN_ELF;

    struct Row {
        const char* what;
        Step before;  // the set-up of the decoding (after the record at 160 MHz)
        Step after;   // the host's action after it
    };
    const Row rows[] = {
        // The same device set again changes nothing the decoding used: the comparison itself.
        {"ELF B, ALWAYS over A; then the same device set again", then(elf(p.elf_b), device(ALWAYS, A)),
         device(ALWAYS, A)},
        {"ELF B, IF_NOT_IN_ELF over B; then ALWAYS over A", then(elf(p.elf_b), device(IF_NOT_IN_ELF, B)),
         device(ALWAYS, A)},
        {"ELF B, IF_NOT_IN_ELF over A; then ALWAYS over A", then(elf(p.elf_b), device(IF_NOT_IN_ELF, A)),
         device(ALWAYS, A)},
        {"ELF B, IF_NOT_IN_ELF over B; then ALWAYS over B", then(elf(p.elf_b), device(IF_NOT_IN_ELF, B)),
         device(ALWAYS, B)},
        {"ELF B, IF_NOT_IN_ELF over B; then the ELF files unloaded", then(elf(p.elf_b), device(IF_NOT_IN_ELF, B)),
         unloaded},
        {"IF_NOT_IN_ELF over A; then the device removed", device(IF_NOT_IN_ELF, A), removed},
        {"ELF B, IF_NOT_IN_ELF over A; then the device removed", then(elf(p.elf_b), device(IF_NOT_IN_ELF, A)), removed},
        {"ALWAYS over A; then the device removed", device(ALWAYS, A), removed},
        {"ALWAYS over A; then a silent device set", device(ALWAYS, A), device(ALWAYS, A, Delivers::NOTHING)},
        {"ELF A; then a silent device set", elf(p.elf_a), device(ALWAYS, A, Delivers::NOTHING)},
        {"ELF A; then ALWAYS over B", elf(p.elf_a), device(ALWAYS, B)},
        {"ELF A; then the ELF files unloaded", elf(p.elf_a), unloaded},
        {"ALWAYS over A but one 32-byte block; then the device removed", device(ALWAYS, A, Delivers::ALL_BUT_A_BLOCK),
         removed},
        {"ALWAYS over A but one 32-byte block; then a silent device set", device(ALWAYS, A, Delivers::ALL_BUT_A_BLOCK),
         device(ALWAYS, A, Delivers::NOTHING)},
        // The data objects at the data trace's addresses, named by no row before.
        {"ELF A and the data objects; then the ELF files unloaded", then(elf(p.elf_a), elfAdded(p.elf_data)), unloaded},
        {"the data objects, ALWAYS over A; then the ELF files unloaded", then(elf(p.elf_data), device(ALWAYS, A)),
         unloaded},
        {"ELF A, ALWAYS over B; then the same record set", then(elf(p.elf_a), device(ALWAYS, B)), same_record},
        {"ELF A and the data objects; then a TC4Dx configuration file set", then(elf(p.elf_a), elfAdded(p.elf_data)),
         tc4dx_file},
    };
    const QuentaLib& q = rtapi::main_lib();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Taken at_once;
        {
            FreshQuenta fresh;
            configureAt160MHz(fresh.lib());
            r.before(fresh.lib());
            decode(fresh.lib(), p.data_trace);
            ASSERT_GT(fresh.lib().get_num_msg(), 1000);
            at_once = take(fresh.lib());
        }
        // The file saved at once loads to the listing.
        EXPECT_EQ(at_once.text.ret, ORVO_RET_SUCCESS) << at_once.text.error;
        EXPECT_EQ(rtapi::differences(at_once.view, at_once.text.loaded), "") << "the file saved at once";

        configureAt160MHz(q);
        r.before(q);
        decode(q, p.data_trace);
        r.after(q);
        expectAsAtOnce(at_once, take(q));
    }
    q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    CutDevice::whole();
    std::remove(tc4dx.c_str());
}

// A configuration set after a decoding, of the same device or of another generation, leaves the
// decoding: its messages, rows, records, counter, marker and save. A display switch after it
// analyses the decoding as decoded, or is refused with a text; either way the decoding stays.
TEST(SnapshotSequences, NewConfigurationLeavesTheDecoding)
{
    Programs p;
    const std::string tc4dx = tc4dxConfigurationFile();
    const orvo_mcdsc_st tc39 = dapi::record(TC39X_B);
    const orvo_mcdsc_st rc1 = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{0xFA101010, 2}});
    const auto sources = [&](const QuentaLib& q) {
        configureAt160MHz(q);
        loadElf(q, p.elf_a);
        addElf(q, p.elf_data);
    };
    // The decoding with its sources, read and saved at once, and shown with every message.
    Taken at_once;
    std::vector<std::string> raw;
    {
        FreshQuenta fresh;
        sources(fresh.lib());
        decode(fresh.lib(), p.data_trace);
        ASSERT_GT(fresh.lib().get_num_msg(), 1000);
        at_once = take(fresh.lib());
        const orvo_return_et to_raw = fresh.lib().decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW);
        ASSERT_TRUE(to_raw == ORVO_RET_SUCCESS || to_raw == ORVO_RET_TRACE_DECODING_ERRORS) << fresh.lib().error();
        raw = hostView(fresh.lib());
    }
    struct Row {
        const char* what;
        Step configure;
    };
    const Row rows[] = {
        {"the same record",
         [&](auto& q) { EXPECT_EQ(q.set_mcdsconfig(&tc39, MHZ_160), ORVO_RET_SUCCESS) << q.error(); }},
        {"a TC4Dx configuration file",
         [&](auto& q) { EXPECT_EQ(q.set_mcdsconfig_with_file(tc4dx.c_str()), ORVO_RET_SUCCESS) << q.error(); }},
        {"an RC1 record", [&](auto& q) { EXPECT_EQ(q.set_mcdsconfig(&rc1, 0), ORVO_RET_SUCCESS) << q.error(); }},
    };
    const QuentaLib& q = rtapi::main_lib();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        sources(q);
        decode(q, p.data_trace);
        r.configure(q);
        expectAsAtOnce(at_once, take(q));

        const auto switched = [&](quenta_decoding_mode_et mode) {
            const orvo_return_et ret = q.decode(nullptr, 0, MCTRL_TDF_KEEP, mode);
            return ret == ORVO_RET_SUCCESS || ret == ORVO_RET_TRACE_DECODING_ERRORS;
        };
        if (switched(QUENTA_DM_RAW)) {
            SCOPED_TRACE("the display switched");
            EXPECT_EQ(rtapi::differences(raw, hostView(q)), "") << "every message of the decoding";
            EXPECT_TRUE(switched(QUENTA_DM_SINGLE)) << q.error();
        } else {
            SCOPED_TRACE("the display switch refused");
            EXPECT_NE(q.error(), "<null>");
        }
        expectAsAtOnce(at_once, take(q));
    }
    std::remove(tc4dx.c_str());
}

// The configuration a decoding was decoded under, set again after it (as a host that sets its
// configuration before every step does): an ELF load and a display switch analyse the decoding
// again as they do without it. A configuration that differs (the same device at another MCDS
// clock, another generation) leaves the decoding as it was decoded: an ELF load loads the file
// without analysing the decoding again, and the switch is refused with its text.
TEST(SnapshotSequences, TheDecodingsConfigurationSetAgainLeavesItBound)
{
    Programs p;
    const std::string tc4dx = tc4dxConfigurationFile();
    const std::string tc39_file = tc39xConfigurationFile("sequences_tc39x.mcdsc");
    const orvo_mcdsc_st tc39 = dapi::record(TC39X_B);
    const auto record_at = [&](float hz) -> Step {
        return [&tc39, hz](const QuentaLib& q) {
            EXPECT_EQ(q.set_mcdsconfig(&tc39, hz), ORVO_RET_SUCCESS) << q.error();
        };
    };
    const auto file = [](const std::string& path) -> Step {
        return [path](const QuentaLib& q) {
            EXPECT_EQ(q.set_mcdsconfig_with_file(path.c_str()), ORVO_RET_SUCCESS) << q.error();
        };
    };
    const auto switched = [](const QuentaLib& q) { return q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW); };
    struct Row {
        const char* what;
        Step configure;  // before the decoding
        Step again;      // after it
        bool same;
    };
    const Row rows[] = {
        {"the record at 160 MHz, set again", record_at(MHZ_160), record_at(MHZ_160), true},
        {"the TC39x file, set again", file(tc39_file), file(tc39_file), true},
        {"the record at 160 MHz, then at 200 MHz", record_at(MHZ_160), record_at(200000000.0f), false},
        {"the record at 160 MHz, then a TC4Dx file", record_at(MHZ_160), file(tc4dx), false},
    };
    const QuentaLib& q = rtapi::main_lib();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Without the configuration set again: the decoding, an ELF load, the switch.
        std::vector<std::string> decoded, loaded, raw;
        orvo_return_et load_ret = ORVO_RET_FUNCTION_FAILED, raw_ret = ORVO_RET_FUNCTION_FAILED;
        {
            FreshQuenta fresh;
            const QuentaLib& f = fresh.lib();
            r.configure(f);
            decode(f, p.data_trace);
            decoded = hostView(f);
            load_ret = f.elf_file_load(p.elf_a.c_str(), 0);
            loaded = hostView(f);
            raw_ret = switched(f);
            raw = hostView(f);
        }
        ASSERT_NE(rtapi::differences(decoded, loaded), "") << "the ELF file names the decoding's functions";
        ASSERT_TRUE(raw_ret == ORVO_RET_SUCCESS || raw_ret == ORVO_RET_TRACE_DECODING_ERRORS);

        q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
        q.elf_file_unload_all();
        r.configure(q);
        decode(q, p.data_trace);
        r.again(q);
        const orvo_return_et load_again = q.elf_file_load(p.elf_a.c_str(), 0);
        if (r.same) {
            EXPECT_EQ(load_again, load_ret) << q.error();
            EXPECT_EQ(rtapi::differences(loaded, hostView(q)), "") << "analysed again with the ELF file";
            r.again(q);
            EXPECT_EQ(switched(q), raw_ret) << q.error();
            EXPECT_EQ(rtapi::differences(raw, hostView(q)), "") << "every message shown";
        } else {
            EXPECT_NE(load_again, ORVO_RET_ERROR_ELF_FILE) << q.error();
            EXPECT_EQ(rtapi::differences(decoded, hostView(q)), "") << "the decoding as it was decoded";
            EXPECT_EQ(switched(q), ORVO_RET_FUNCTION_USED_WRONGLY);
            EXPECT_EQ(q.error(), "Configuration set since the decoding: decode again to show the trace another way");
            EXPECT_EQ(rtapi::differences(decoded, hostView(q)), "") << "the decoding after the refused switch";
        }
    }
    std::remove(tc39_file.c_str());
    std::remove(tc4dx.c_str());
}

// The decoding's own configuration set again after a decoding of each kind: decoded from raw
// trace with ELF files, decoded with a device, and loaded from text and binary ".mcds" files
// with symbols and code (of both). The call comes before every later step: the display switch
// and back, an ELF load (which analyses the decoding again with that file) and the switch after
// it work from the decoding's own sources (its ELF files, the symbols and code of its file, the
// device memory it read; the call dropped the device) and show what they show without the call.
// Both saves afterwards write what they write without the calls. The recording also writes the
// ARTI task word, which the data objects place off its usual address: its comment needs that
// name.
TEST(SnapshotSequences, TheDecodingsConfigurationSetAgainKeepsItsSources)
{
    Programs p;
    CutDevice dev;
    constexpr uint32_t ARTI_OS_TRACE = 0xAFE00300;
    const std::string data_objects = tmpPath("sources_data.elf");
    {
        elf_test::ElfBuilder b;
        const int ds = b.add_segment(imgpair::COUNTER & ~0xFFu, imgpair::COUNTER & ~0xFFu,
                                     std::vector<uint8_t>(0x20, 0), 0, elf_test::PF_R | elf_test::PF_W);
        b.add_segment_section(".data", ds, elf_test::SHF_ALLOC | elf_test::SHF_WRITE);
        b.add_object("counter", imgpair::COUNTER, 4);
        b.add_object("arti_os_trace", ARTI_OS_TRACE, 4);
        elf_test::write_file(data_objects, b.build());
    }
    std::vector<uint8_t> trace;
    {
        flowgen::TraceWriter w(p.program, tdrenc::Gen::A2G, 31, 1000);
        w.keep_expected = false;
        w.walk(3000);
        w.finish(trace);
        tdrenc::Generator g(tdrenc::Gen::A2G, 5);
        tdrenc::Stream s;
        for (const uint32_t a : {imgpair::COUNTER, ARTI_OS_TRACE, imgpair::NO_SYMBOL})
            ASSERT_TRUE(g.named_message(s, "DTU0_TCZ", "DTWA", a));
        s.end_of_trace();
        const std::vector<uint8_t> tail = s.bytes();
        trace.insert(trace.end(), tail.begin(), tail.end());
        trace.resize((trace.size() + 1023) / 1024 * 1024, 0);
    }
    const std::string tc39_file = tc39xConfigurationFile("sources_tc39x.mcdsc");
    const orvo_mcdsc_st tc39 = dapi::record(TC39X_B);
    // The configuration of the decoding, set before it (no sources, no device) and again.
    struct Configuration {
        const char* what;
        Step set;
    };
    const Configuration configurations[] = {
        {"the record at 160 MHz",
         [&](const QuentaLib& q) { EXPECT_EQ(q.set_mcdsconfig(&tc39, MHZ_160), ORVO_RET_SUCCESS) << q.error(); }},
        {"the TC39x file",
         [&](const QuentaLib& q) {
             EXPECT_EQ(q.set_mcdsconfig_with_file(tc39_file.c_str()), ORVO_RET_SUCCESS) << q.error();
         }},
    };
    const Step with_elf_files = [&](const QuentaLib& q) {
        loadElf(q, p.elf_a);
        addElf(q, data_objects);
        decode(q, trace);
    };
    const Step with_a_device = [&](const QuentaLib& q) {
        addElf(q, data_objects);
        p.dev.mem.clear();
        p.device_holds(p.program.code);
        CutDevice::whole();
        q.set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
        decode(q, trace);
    };
    const auto loaded = [](const std::string& path) -> Step {
        return [path](const QuentaLib& q) {
            const orvo_return_et r = q.mcds_file_load(path.c_str());
            EXPECT_TRUE(r == ORVO_RET_SUCCESS || r == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
        };
    };
    const auto switched = [](quenta_decoding_mode_et mode) {
        return [mode](const QuentaLib& q) { return q.decode(nullptr, 0, MCTRL_TDF_KEEP, mode); };
    };
    // The steps after the decoding, each read with its result.
    struct Action {
        const char* what;
        std::function<orvo_return_et(const QuentaLib&)> run;
    };
    const Action actions[] = {
        {"the display switched to every message", switched(QUENTA_DM_RAW)},
        {"the display switched back", switched(QUENTA_DM_SINGLE)},
        {"ELF B loaded", [&](const QuentaLib& q) { return q.elf_file_load(p.elf_b.c_str(), 0); }},
        {"the display switched after the ELF load", switched(QUENTA_DM_RAW)},
        {"the display switched back after it", switched(QUENTA_DM_SINGLE)},
    };
    // The decoding made, then each action with the configuration set again before it or not.
    const auto sequence = [&](const QuentaLib& q, const Configuration& c, const Step& decoding, bool again) {
        q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
        q.elf_file_unload_all();
        c.set(q);
        decoding(q);
        std::vector<std::vector<std::string>> seen;
        for (const Action& a : actions) {
            if (again) c.set(q);
            const orvo_return_et r = a.run(q);
            seen.push_back(hostView(q));
            seen.back().push_back("result " + std::to_string(r));
        }
        if (again) c.set(q);
        // Both saves with symbols and code, byte for byte.
        for (const bool ascii : {true, false}) {
            const std::string path = tmpPath("sources_saved.mcds");
            EXPECT_EQ(q.mcds_file_save(path.c_str(), 1, ascii), ORVO_RET_SUCCESS) << q.error();
            seen.push_back(linesOf(readFile(path)));
            std::remove(path.c_str());
        }
        return seen;
    };

    const QuentaLib& q = rtapi::main_lib();
    for (const Configuration& c : configurations) {
        SCOPED_TRACE(c.what);
        // The files of both decodings, saved at once in a library of their own.
        std::vector<std::string> files;
        for (const auto& [name, decoding] :
             {std::pair{"sources_elf", with_elf_files}, {"sources_device", with_a_device}}) {
            FreshQuenta fresh;
            c.set(fresh.lib());
            decoding(fresh.lib());
            for (const bool ascii : {true, false}) {
                files.push_back(tmpPath(std::string(name) + (ascii ? "_text.mcds" : "_binary.mcds")));
                ASSERT_EQ(fresh.lib().mcds_file_save(files.back().c_str(), 1, ascii), ORVO_RET_SUCCESS)
                    << fresh.lib().error();
            }
        }
        struct Kind {
            const char* what;
            Step decoding;
        };
        const Kind kinds[] = {
            {"raw trace with ELF files", with_elf_files},
            {"raw trace with a device", with_a_device},
            {"a text file of the decoding with ELF files", loaded(files[0])},
            {"a binary file of the decoding with ELF files", loaded(files[1])},
            {"a text file of the decoding with a device", loaded(files[2])},
            {"a binary file of the decoding with a device", loaded(files[3])},
        };
        for (const Kind& k : kinds) {
            SCOPED_TRACE(k.what);
            std::vector<std::vector<std::string>> without;
            {
                FreshQuenta fresh;
                without = sequence(fresh.lib(), c, k.decoding, false);
            }
            ASSERT_EQ(without.size(), std::size(actions) + 2);
            ASSERT_NE(rtapi::differences(without[1], without[2]), "") << "ELF B names other code than the decoding's";
            const auto arti = [](const std::vector<std::string>& view) {
                return std::count_if(view.begin(), view.end(), [](const std::string& l) {
                    return l.find("|arti_os_trace|0|ARTI C0 T0 TASK_ACTIVATE|") != std::string::npos;
                });
            };
            ASSERT_EQ(arti(without[1]), 1) << "the ARTI word named and told";
            const std::vector<std::vector<std::string>> with = sequence(q, c, k.decoding, true);
            ASSERT_EQ(with.size(), without.size());
            for (size_t i = 0; i < with.size(); ++i)
                EXPECT_EQ(rtapi::differences(without[i], with[i]), "")
                    << (i < std::size(actions)    ? actions[i].what
                        : i == std::size(actions) ? "the text file"
                                                  : "the binary file");
        }
        for (const std::string& f : files) std::remove(f.c_str());
    }
    q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    CutDevice::whole();
    std::remove(tc39_file.c_str());
    std::remove(data_objects.c_str());
}

// quenta_clear: nothing is shown afterwards, and a save still writes the last trace with the
// configuration it was decoded under.
TEST(SnapshotSequences, ClearShowsNothingAndSavesTheLastTrace)
{
    Programs p;
    const std::string path = tmpPath("sequences_cleared.mcds");
    std::string at_once[2];
    {
        FreshQuenta fresh;
        configureAt160MHz(fresh.lib());
        loadElf(fresh.lib(), p.elf_a);
        decode(fresh.lib(), p.data_trace);
        for (const bool ascii : {false, true}) {
            ASSERT_EQ(fresh.lib().mcds_file_save(path.c_str(), 0, ascii), ORVO_RET_SUCCESS) << fresh.lib().error();
            at_once[ascii] = readFile(path);
        }
    }
    const QuentaLib& q = rtapi::main_lib();
    configureAt160MHz(q);
    loadElf(q, p.elf_a);
    decode(q, p.data_trace);
    q.clear();
    EXPECT_EQ(q.get_num_msg(), 0);
    EXPECT_EQ(rtapi::decodingView(q), std::vector<std::string>{});
    quenta_msg_st mb = {};
    EXPECT_EQ(q.get_msg(0, &mb), -1);
    for (const bool ascii : {false, true}) {
        SCOPED_TRACE(ascii ? "text" : "binary");
        ASSERT_EQ(q.mcds_file_save(path.c_str(), 0, ascii), ORVO_RET_SUCCESS) << q.error();
        EXPECT_EQ(fileDifferences(at_once[ascii], readFile(path)), "");
    }
    std::remove(path.c_str());
}

// The error counter and the trace marker a host keeps from one decoding: read through the kept
// pointers (a plain read, which the sanitizer build checks), they show that decoding after a
// configuration of another generation, and the next decoding's values after it. The counter
// keeps the last decoding's values until the next decoding, also over quenta_clear (which
// resets the marker) and a configuration of another generation after it: an ELF load then
// answers from them.
TEST(SnapshotSequences, KeptCounterAndMarkerStayReadable)
{
    Programs p;
    CutDevice dev;
    const std::string tc4dx = tc4dxConfigurationFile();
    const orvo_mcdsc_st tc39 = dapi::record(TC39X_B);
    const orvo_mcdsc_st rc1 = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{0xFA101010, 2}});
    const dapi::Trace a3g = dapi::encoded(tdrenc::Gen::A3G, 7, 600);
    blockw::Writer blocks;
    blocks.streams(a3g.bytes);
    const dapi::Trace rc1_trace = dapi::encoded(tdrenc::Gen::RC1, 9, 150);

    const QuentaLib& q = rtapi::main_lib();
    configureAt160MHz(q);
    loadElf(q, p.elf_a);
    decode(q, p.data_trace);
    ASSERT_GT(q.get_num_msg(), 1000);
    const quenta_error_counter_st* const errors = q.get_error_counter();
    const quenta_trace_marker_st* const marker = q.get_trace_marker();
    ASSERT_NE(errors, nullptr);
    ASSERT_NE(marker, nullptr);

    enum class Does { SETS_UP, DECODES, CLEARS };
    struct Row {
        const char* what;
        Step action;
        Does does;
    };
    const Row rows[] = {
        {"a TC4Dx configuration file",
         [&](auto& q) { EXPECT_EQ(q.set_mcdsconfig_with_file(tc4dx.c_str()), ORVO_RET_SUCCESS) << q.error(); },
         Does::SETS_UP},
        {"a TC4Dx decoding",
         [&](auto& q) {
             const orvo_return_et r =
                 q.decode(blocks.out.data(), blocks.num_blocks(), MCTRL_TDF_MTSC, QUENTA_DM_SINGLE);
             EXPECT_TRUE(r == ORVO_RET_SUCCESS || r == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
         },
         Does::DECODES},
        {"an RC1 record", [&](auto& q) { EXPECT_EQ(q.set_mcdsconfig(&rc1, 0), ORVO_RET_SUCCESS) << q.error(); },
         Does::SETS_UP},
        {"an RC1 decoding", [&](auto& q) { decode(q, rc1_trace.bytes); }, Does::DECODES},
        {"the TC39x record",
         [&](auto& q) { EXPECT_EQ(q.set_mcdsconfig(&tc39, MHZ_160), ORVO_RET_SUCCESS) << q.error(); },
         Does::SETS_UP},
        {"a TC39x decoding", [&](auto& q) { decode(q, p.trace); }, Does::DECODES},
        // The device holds the other image: its code differs from the ELF file's, which the
        // analysis counts as errors.
        {"a TC39x decoding with errors",
         [&](auto& q) {
             p.dev.mem.clear();
             p.device_holds(p.other);
             CutDevice::whole();
             q.set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
             decode(q, p.trace);
             ASSERT_GT(q.get_error_counter()->sum_of_all, q.get_error_counter()->wced) << "no errors to keep";
         },
         Does::DECODES},
        {"quenta_clear", [](auto& q) { q.clear(); }, Does::CLEARS},
        // Nothing is shown: the configuration binds a decoder of its generation at once.
        {"a TC4Dx configuration file after the clear",
         [&](auto& q) {
             EXPECT_EQ(q.set_mcdsconfig_with_file(tc4dx.c_str()), ORVO_RET_SUCCESS) << q.error();
             EXPECT_EQ(q.elf_file_load(p.elf_a.c_str(), 0), ORVO_RET_TRACE_DECODING_ERRORS);
             EXPECT_EQ(q.error(), "Trace file decodes with errors");
         },
         Does::SETS_UP},
        {"the TC39x record after it",
         [&](auto& q) {
             EXPECT_EQ(q.set_mcdsconfig(&tc39, MHZ_160), ORVO_RET_SUCCESS) << q.error();
             EXPECT_EQ(q.elf_file_load(p.elf_a.c_str(), 0), ORVO_RET_TRACE_DECODING_ERRORS);
         },
         Does::SETS_UP},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string errors_before = hexBytes(errors, sizeof *errors);
        const std::string marker_before = hexBytes(marker, sizeof *marker);
        r.action(q);
        if (r.does == Does::DECODES) {
            EXPECT_GT(q.get_num_msg(), 0);
        }
        // Through the kept pointers first, then as the library answers now.
        const quenta_error_counter_st kept_errors = *errors;
        const quenta_trace_marker_st kept_marker = *marker;
        EXPECT_EQ(hexBytes(&kept_errors, sizeof kept_errors), hexBytes(q.get_error_counter(), sizeof kept_errors));
        EXPECT_EQ(hexBytes(&kept_marker, sizeof kept_marker), hexBytes(q.get_trace_marker(), sizeof kept_marker));
        EXPECT_EQ(kept_marker.num_msg, q.get_num_msg());
        if (r.does != Does::DECODES) {
            EXPECT_EQ(hexBytes(&kept_errors, sizeof kept_errors), errors_before) << "the decoding's counter";
        }
        if (r.does == Does::SETS_UP) {
            EXPECT_EQ(hexBytes(&kept_marker, sizeof kept_marker), marker_before) << "the decoding's marker";
        }
        if (r.does == Does::CLEARS) {
            EXPECT_EQ(kept_marker.num_msg, 0);
            EXPECT_EQ(kept_marker.mi_trigger_trace, -1);
        }
    }
    q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    CutDevice::whole();
    std::remove(tc4dx.c_str());
}
