// Trace record files through the decoder interface as hosts use it: a decoding saved and loaded
// into a library state of its own (a second copy of libquenta.so) gives the same host records
// and row texts, with the program images or the device gone; a binary trace section is read as
// binary whatever its bytes hold; RC1 trace in either layout; the file holds the configuration
// the trace was decoded under; a refused load leaves the host's configuration, code and symbol
// sources as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "decoder_api_util.h"
#include "fake_device.h"
#include "file_bytes.h"
#include "flow_program.h"
#include "program_recording.h"
#include "record_writer.h"
#include "round_trip_api.h"
#include "trace_block_writer.h"

using rtapi::FreshQuenta;
using rtapi::QuentaLib;

namespace {

using rtapi::COUNTER;
using rtapi::holdProgram;
using rtapi::NO_SYMBOL;
using rtapi::ProgramRecording;
using rtapi::TABLE;
using rtapi::TC39X_B;
using rtapi::tmpPath;
constexpr uint32_t RC1B3 = 0x00333083;

using orvo_test::readFile;
using orvo_test::writeFile;

// The host library set up for a TC39x with CPU0 traced, no sources and no device.
void configure(const QuentaLib& q, const orvo_mcdsc_st& rec)
{
    q.elf_file_unload_all();
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS) << q.error();
}

// Loads a file into a library state of its own: its result, text and view.
struct Loaded {
    orvo_return_et ret;
    std::string error;
    std::vector<std::string> view;
};
Loaded loadFresh(const std::string& path)
{
    FreshQuenta fresh;
    const QuentaLib& f = fresh.lib();
    Loaded l;
    l.ret = f.mcds_file_load(path.c_str());
    l.error = f.error();
    l.view = rtapi::decodingView(f);
    return l;
}

}  // namespace

// A file saved with symbols and code decodes without the program images and without the
// device: it holds the symbols and the code every source delivered, where the device and the
// image disagree the code of both.
TEST(RecordFileRoundTrip, SymbolsAndCodeReplaceProgramImagesAndDevice)
{
    const QuentaLib& q = rtapi::main_lib();
    const ProgramRecording rec("rt_program.elf");
    const orvo_mcdsc_st cfg = dapi::record(TC39X_B);
    // Device memory holds the program (read through the uncached view), but one instruction
    // of main differs from the image.
    dctest::FakeDevice dev;
    holdProgram(dev, rec.program);
    const uint32_t changed = rec.program.main_entry;
    dev.mem[(changed | 0x20000000u) + 1] ^= 0x10;

    struct Sources {
        const char* what;
        bool elf;
        bool device;
        mctrl_rcfd_et rcfd;
    };
    const Sources setups[] = {
        {"program image", true, false, MCTRL_RCFD_ALWAYS},
        {"device", false, true, MCTRL_RCFD_ALWAYS},
        {"device and program image, the device read too", true, true, MCTRL_RCFD_ALWAYS},
        {"device and program image, the device where the image has nothing", true, true,
         MCTRL_RCFD_IF_NOT_IN_ELF},
    };
    for (const Sources& s : setups) {
        for (const bool ascii : {false, true}) {
            SCOPED_TRACE(std::string(s.what) + (ascii ? ", text" : ", binary"));
            configure(q, cfg);
            if (s.device) q.set_device_callback(s.rcfd, &dev.cb);
            // The result tells about the decoding before, which may have counted errors.
            if (s.elf) {
                ASSERT_NE(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_ERROR_ELF_FILE) << q.error();
            }
            const orvo_return_et decoded =
                q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
            ASSERT_TRUE(decoded == ORVO_RET_SUCCESS || decoded == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
            ASSERT_GT(q.get_num_msg(), 2000);
            // Saved before any record or text was asked for: the decoding alone tells what
            // the file must hold.
            const std::string path = tmpPath("rt_sources.mcds");
            ASSERT_EQ(q.mcds_file_save(path.c_str(), 1, ascii), ORVO_RET_SUCCESS) << q.error();
            const std::vector<std::string> before = rtapi::decodingView(q);

            const Loaded after = loadFresh(path);
            EXPECT_EQ(after.ret, decoded) << after.error;
            EXPECT_EQ(rtapi::differences(before, after.view), "");

            const std::string file = readFile(path);
            if (s.elf) {
                EXPECT_NE(file.find(" main\n"), std::string::npos);
                EXPECT_NE(file.find(" counter\n"), std::string::npos);
                EXPECT_NE(file.find(" table\n"), std::string::npos);
            }
            q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
        }
    }
}

// A few program-trace messages of CPU0, ended as a recording ends, in one KiB.
std::vector<uint8_t> ptuTrace(std::initializer_list<std::pair<const char*, uint32_t>> messages)
{
    tdrenc::Generator g(tdrenc::Gen::A2G, 3);
    tdrenc::Stream s;
    for (const auto& [name, field] : messages) EXPECT_TRUE(g.named_message(s, "PTU_TCZ", name, field));
    s.end_of_trace();
    std::vector<uint8_t> trace = s.bytes();
    trace.resize(1024, 0);
    return trace;
}

// Trace over the program decoded in raw display with its ELF file, saved with symbols and
// code before any record or row is read, and loaded into a library state of its own: the view
// before and after (in raw display), and the results.
struct RawRoundTrip {
    orvo_return_et decoded, loaded;
    std::vector<std::string> before, after;
};
RawRoundTrip rawRoundTrip(const ProgramRecording& rec, const std::vector<uint8_t>& trace, bool ascii)
{
    const QuentaLib& q = rtapi::main_lib();
    configure(q, dapi::record(TC39X_B));
    EXPECT_NE(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_ERROR_ELF_FILE) << q.error();
    RawRoundTrip r;
    r.decoded = q.decode(trace.data(), 1, MCTRL_TDF_TDR, QUENTA_DM_RAW);
    const std::string path = tmpPath("rt_raw.mcds");
    EXPECT_EQ(q.mcds_file_save(path.c_str(), 1, ascii), ORVO_RET_SUCCESS) << q.error();
    r.before = rtapi::decodingView(q);
    FreshQuenta fresh;
    const QuentaLib& f = fresh.lib();
    f.mcds_file_load(path.c_str());
    r.loaded = f.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW);
    r.after = rtapi::decodingView(f);
    return r;
}

// A run of instructions that starts in front of a function and ends behind it: its listing
// shows the symbol of every instruction, also of those the decoding only read the code of.
TEST(RecordFileRoundTrip, SymbolsOfEveryInstructionOfARun)
{
    const ProgramRecording rec("rt_run.elf");
    const flowgen::Program& p = rec.program;
    const uint32_t fa = p.code.base() + 0x100, fb = p.code.base() + 0x200;
    // The padding around fa is halfwords of 0, 16-bit instructions: the run starts two of
    // them in front of fa and ends four behind its last instruction.
    uint32_t last = 0;
    for (const auto& [addr, insn] : p.insns)
        if (addr >= fa && addr < fb) last = addr;
    const uint32_t start = fa - 4, end = last + p.code.size_at(last) + 8;
    ASSERT_LT(end - start, 256u);
    const RawRoundTrip r = rawRoundTrip(rec, ptuTrace({{"IPA", start}, {"IPI", end - start}}), true);
    std::string listing;
    for (const std::string& row : r.before) listing += row + "\n";
    ASSERT_NE(listing.find("\nfa\n"), std::string::npos) << listing;
    EXPECT_EQ(r.loaded, r.decoded);
    EXPECT_EQ(rtapi::differences(r.before, r.after), "");
}

// A record may read code the analysis did not: whether the instructions between the end of
// a run and an interrupt's first one follow each other. The file holds it also when the host
// saves before it reads any record.
TEST(RecordFileRoundTrip, CodeOnlyTheRecordsRead)
{
    const ProgramRecording rec("rt_records.elf");
    const flowgen::Program& p = rec.program;
    // A run of two halfwords of the padding in front of the handler, then the handler.
    const uint32_t isr = p.isr_entry, start = isr - 0x40;
    ASSERT_EQ(p.code.size_at(start), 0u);  // padding
    const RawRoundTrip r = rawRoundTrip(rec, ptuTrace({{"IPA", start}, {"IPI", 4}, {"IPA", isr}}), false);
    // The handler's record: a run from behind the first run up to the handler.
    quenta_msg_st mb{};
    ASSERT_EQ(rtapi::main_lib().get_msg(2, &mb), 2);
    ASSERT_EQ(mb.msg_type, MCTRL_MT_PTU);
    EXPECT_EQ(mb.mt_ptu.mstp_sequence.first, start + 4);
    EXPECT_EQ(mb.mt_ptu.mstp_sequence.last, isr);
    EXPECT_EQ(r.loaded, r.decoded);
    EXPECT_EQ(rtapi::differences(r.before, r.after), "");
}

// Symbols and code of a file loaded before are saved again: the file of the file's decoding
// decodes the same, and gives the same sections.
TEST(RecordFileRoundTrip, ALoadedFileSavesItsSymbolsAndCodeAgain)
{
    const QuentaLib& q = rtapi::main_lib();
    const ProgramRecording rec("rt_again.elf");
    configure(q, dapi::record(TC39X_B));
    ASSERT_NE(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_ERROR_ELF_FILE) << q.error();
    ASSERT_EQ(q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS)
        << q.error();
    const std::string first = tmpPath("rt_again_1.mcds"), second = tmpPath("rt_again_2.mcds");
    ASSERT_EQ(q.mcds_file_save(first.c_str(), 1, 1), ORVO_RET_SUCCESS) << q.error();
    const std::vector<std::string> before = rtapi::decodingView(q);
    {
        FreshQuenta fresh;
        const QuentaLib& f = fresh.lib();
        ASSERT_EQ(f.mcds_file_load(first.c_str()), ORVO_RET_SUCCESS) << f.error();
        ASSERT_EQ(f.mcds_file_save(second.c_str(), 1, 1), ORVO_RET_SUCCESS) << f.error();
    }
    EXPECT_EQ(readFile(first), readFile(second));
    EXPECT_EQ(rtapi::differences(before, loadFresh(second).view), "");
}

// Image code lines of both forms in one file (a block the image holds at the line's address,
// the non-cached view, among blocks it holds in the cached view): each line is taken in the
// form it has, and the file's decoding records each block in the view it was read in, also
// where a lookup reads across from one view into the other. Saving the file's decoding gives
// a file that loads to the same rows and saves to itself again.
TEST(RecordFileRoundTrip, ImageCodeOfBothViewsSavesToItselfAgain)
{
    const QuentaLib& q = rtapi::main_lib();
    const ProgramRecording rec("rt_views.elf");
    configure(q, dapi::record(TC39X_B));
    ASSERT_EQ(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS)
        << q.error();
    const std::string intact = tmpPath("rt_views.mcds"), mixed = tmpPath("rt_views_mixed.mcds"),
                      once = tmpPath("rt_views_1.mcds"), twice = tmpPath("rt_views_2.mcds");
    ASSERT_EQ(q.mcds_file_save(intact.c_str(), 1, 1), ORVO_RET_SUCCESS) << q.error();
    // The first code line without the image's address: the image holds that block at
    // 0xA0000000, the next ones at 0x80000020 and up.
    std::string text = readFile(intact);
    const size_t at = text.find("\nC@A0000000 ") + 1;
    ASSERT_NE(at, 0u);
    const size_t end = text.find('\n', at);
    ASSERT_EQ(text.substr(end - 23, 23), "  ELF FFFFFFFF 80000000") << text.substr(at, end - at);
    text.erase(end - 9, 9);
    ASSERT_NE(text.find("  ELF FFFFFFFF 80000020\n"), std::string::npos);
    writeFile(mixed, text);

    std::vector<std::string> views[3];
    const std::string* files[3] = {&mixed, &once, &twice};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("load " + std::to_string(round));
        FreshQuenta fresh;
        const QuentaLib& f = fresh.lib();
        ASSERT_EQ(f.mcds_file_load(files[round]->c_str()), ORVO_RET_SUCCESS) << f.error();
        views[round] = rtapi::decodingView(f);
        if (round < 2) {
            ASSERT_EQ(f.mcds_file_save(files[round + 1]->c_str(), 1, 1), ORVO_RET_SUCCESS) << f.error();
        }
    }
    EXPECT_EQ(rtapi::differences(views[0], views[1]), "");
    EXPECT_EQ(rtapi::differences(views[1], views[2]), "");
    const std::string saved = readFile(once);
    EXPECT_EQ(saved, readFile(twice));
    // The block of the non-cached view is written as the file had it, the others as well.
    EXPECT_NE(saved.find(text.substr(at, end - 9 - at) + "\n"), std::string::npos);
    EXPECT_NE(saved.find("  ELF FFFFFFFF 80000020\n"), std::string::npos);
    for (const std::string* path : {&intact, &mixed, &once, &twice}) std::remove(path->c_str());
}

// Binary trace whose bytes look like one of the text dumps the reader recognises: the file
// says that its trace is binary, and it loads as it was decoded. Files without that line
// (older files, other tools' files) are read as before.
TEST(RecordFileRoundTrip, BinaryTraceIsReadAsBinary)
{
    const QuentaLib& q = rtapi::main_lib();
    const dapi::Trace t = dapi::encoded(tdrenc::Gen::A2G, 31, 3000);
    // The text put into the trace's padding behind its end, or before its start.
    auto at = [&](size_t offset, const std::string& text) {
        std::vector<uint8_t> b = t.bytes;
        if (offset == 0) b.insert(b.begin(), text.begin(), text.end());
        else std::copy(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
        b.resize((b.size() + 1023) / 1024 * 1024, 0);
        return b;
    };
    struct Row {
        const char* what;
        std::vector<uint8_t> trace;
    };
    const Row rows[] = {
        {"a frame start of a simulator dump behind the trace", at(t.stream_bytes + 8, "\n0#SOF\n")},
        // Idle for the trace unit, but a text line of 32 and more hexadecimal numbers for the
        // dump reader.
        {"300 bytes '0' at the start", at(0, std::string(300, '0'))},
        {"a simulator's memory dump tag", at(t.stream_bytes + 8, "\nKVX_MCDS_MCDS MON: EMEM dump: 00\n")},
    };
    const orvo_mcdsc_st cfg = dapi::record(TC39X_B);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        configure(q, cfg);
        const uint32_t kb = static_cast<uint32_t>(r.trace.size() / 1024);
        const orvo_return_et decoded = q.decode(r.trace.data(), kb, MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
        const std::vector<std::string> before = rtapi::decodingView(q);
        ASSERT_GT(before.size(), 1000u);
        for (const bool ascii : {false, true}) {
            SCOPED_TRACE(ascii ? "text" : "binary");
            const std::string path = tmpPath("rt_binary.mcds");
            ASSERT_EQ(q.mcds_file_save(path.c_str(), 0, ascii), ORVO_RET_SUCCESS) << q.error();
            const Loaded after = loadFresh(path);
            EXPECT_EQ(after.ret, decoded) << after.error;
            EXPECT_EQ(rtapi::differences(before, after.view), "");
        }
    }

    // A file of another writer: binary trace right behind its marker, read as before.
    configure(q, cfg);
    ASSERT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS);
    const std::vector<std::string> before = rtapi::decodingView(q);
    const std::string path = tmpPath("rt_other_writer.mcds");
    ASSERT_EQ(q.mcds_file_save(path.c_str(), 0, 1), ORVO_RET_SUCCESS) << q.error();
    const std::string text = readFile(path);
    const size_t marker = text.find("\nSTART_OF_TDR\n");
    ASSERT_NE(marker, std::string::npos);
    writeFile(path, text.substr(0, marker) + "\nSTART_OF_TDR\n" + std::string(t.bytes.begin(), t.bytes.end()));
    const Loaded other = loadFresh(path);
    EXPECT_EQ(other.ret, ORVO_RET_SUCCESS) << other.error;
    EXPECT_EQ(rtapi::differences(before, other.view), "");
}

// RC1 has one MCDS instance, as the first two generations: its trace in the memory layout
// decodes to the encoder's records, and a file of it loads to the same records and rows in a
// fresh process, binary and text, with and without the symbols and code section.
TEST(RecordFileRoundTrip, Rc1TraceOfTheMemoryLayoutLoadsAgain)
{
    const QuentaLib& q = rtapi::main_lib();
    const orvo_mcdsc_st rc1 = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{0xFA101010, 2}});
    configure(q, rc1);
    const dapi::Trace t = dapi::encoded(tdrenc::Gen::RC1, 9, 150);
    ASSERT_EQ(t.kb(), 1u);
    ASSERT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
    EXPECT_EQ(q.get_num_msg(), static_cast<int32_t>(t.records));
    ASSERT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << q.error();
    const std::vector<std::string> before = rtapi::decodingView(q);
    ASSERT_GT(before.size(), 100u);
    const std::string path = tmpPath("rt_rc1_tdr.mcds");
    for (const bool ascii : {false, true}) {
        for (const bool symbols_and_code : {false, true}) {
            SCOPED_TRACE(std::string(ascii ? "text" : "binary") + (symbols_and_code ? ", symbols and code" : ""));
            ASSERT_EQ(q.mcds_file_save(path.c_str(), symbols_and_code, ascii), ORVO_RET_SUCCESS) << q.error();
            EXPECT_NE(readFile(path).find("\nSTART_OF_TDR\n"), std::string::npos);
            const Loaded l = loadFresh(path);
            EXPECT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
            EXPECT_EQ(rtapi::differences(before, l.view), "");
        }
    }
    std::remove(path.c_str());
}

// A file pairs the trace with the configuration it was decoded under: what the host sets after
// the decoding (a record or a ".mcdsc" file of another device, another frequency, a load that
// is refused) is not written with it, and the file loads to the decoding's rows in a fresh
// process. A decoding under the new configuration is saved with that one.
TEST(RecordFileRoundTrip, FileHoldsTheConfigurationTheTraceWasDecodedUnder)
{
    const QuentaLib& q = rtapi::main_lib();
    const orvo_mcdsc_st tc39 = dapi::record(TC39X_B);
    const orvo_mcdsc_st rc1 = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{0xFA101010, 2}});
    const std::string rc1_head = "McdsDeviceUsed=0x00333083\n\nSTART_OF_MCDS_CONFIG\nFA101010 00000002 X\n";
    const std::string mcdsc = tmpPath("rt_other_device.mcdsc");
    writeFile(mcdsc, rc1_head);
    const std::string broken = tmpPath("rt_broken.mcds");
    // Refused after its configuration was built beside the one in use.
    writeFile(broken, rc1_head + "\nSTART_OF_TDR\n" + std::string(31, '\0'));
    const dapi::Trace t = dapi::encoded(tdrenc::Gen::A2G, 21, 3000);
    const float mhz_300 = 300000000.0f;

    // A configuration that was set sets the device model up anew; what the decoding used stays
    // with it, and a save with symbols and code writes that.
    struct Row {
        const char* what;
        std::function<void()> change;
    };
    const Row rows[] = {
        {"a record of another device", [&] { EXPECT_EQ(q.set_mcdsconfig(&rc1, 0), ORVO_RET_SUCCESS) << q.error(); }},
        {"a .mcdsc file of another device",
         [&] { EXPECT_EQ(q.set_mcdsconfig_with_file(mcdsc.c_str()), ORVO_RET_SUCCESS) << q.error(); }},
        {"the same record without a frequency", [&] { EXPECT_EQ(q.set_mcdsconfig(&tc39, 0), ORVO_RET_SUCCESS); }},
        {"a record, then the first device's record without a frequency",
         [&] {
             EXPECT_EQ(q.set_mcdsconfig(&rc1, 0), ORVO_RET_SUCCESS);
             EXPECT_EQ(q.set_mcdsconfig(&tc39, 0), ORVO_RET_SUCCESS);
         }},
        {"a refused load of a file of another device",
         [&] { EXPECT_EQ(q.mcds_file_load(broken.c_str()), ORVO_RET_ERROR_TRACE_FILE); }},
    };
    const std::string path = tmpPath("rt_decoded_under.mcds");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        q.elf_file_unload_all();
        ASSERT_EQ(q.set_mcdsconfig(&tc39, mhz_300), ORVO_RET_SUCCESS) << q.error();
        ASSERT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << q.error();
        const std::vector<std::string> before = rtapi::decodingView(q);
        r.change();
        ASSERT_EQ(q.mcds_file_save(path.c_str(), 1, 1), ORVO_RET_SUCCESS) << q.error();
        const std::string file = readFile(path);
        EXPECT_NE(file.find("McdsDeviceUsed=0x20205083"), std::string::npos);
        EXPECT_NE(file.find("McdsFrequencyMHz=300.0"), std::string::npos);
        const Loaded l = loadFresh(path);
        EXPECT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
        EXPECT_EQ(rtapi::differences(before, l.view), "");
    }

    // The trace of a decoding under the configuration set since goes with that one.
    ASSERT_EQ(q.set_mcdsconfig(&rc1, 0), ORVO_RET_SUCCESS);
    const dapi::Trace r = dapi::encoded(tdrenc::Gen::RC1, 9, 2000);
    blockw::Writer w;
    w.streams(r.bytes);
    ASSERT_EQ(q.decode(w.out.data(), w.num_blocks(), MCTRL_TDF_MTSC, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << q.error();
    const std::vector<std::string> rc1_rows = rtapi::decodingView(q);
    ASSERT_EQ(q.mcds_file_save(path.c_str(), 0, 0), ORVO_RET_SUCCESS) << q.error();
    EXPECT_NE(readFile(path).find("McdsDeviceUsed=0x00333083"), std::string::npos);
    const Loaded l = loadFresh(path);
    EXPECT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
    EXPECT_EQ(rtapi::differences(rc1_rows, l.view), "");
    for (const std::string& f : {path, mcdsc, broken}) std::remove(f.c_str());
}

// What the decoding used from the program image and the device is recorded while it is
// analysed, and stays until the next decoding or analysis. A set-up after it (configuration,
// device access, program images unloaded) does not analyse again: a file with symbols and code
// holds what the decoding used and loads to its rows. Loading a program image analyses the
// decoding again, and the save holds what that analysis used.
TEST(RecordFileRoundTrip, SaveWithCodeAfterASetUpHoldsWhatTheDecodingUsed)
{
    const QuentaLib& q = rtapi::main_lib();
    const ProgramRecording rec("rt_forgotten.elf");
    const orvo_mcdsc_st rc1 = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{0xFA101010, 2}});
    dctest::FakeDevice dev;
    dev.device_type = TC39X_B;
    struct Row {
        const char* what;
        std::function<void()> change;
    };
    const Row rows[] = {
        {"another device's record", [&] { EXPECT_EQ(q.set_mcdsconfig(&rc1, 0), ORVO_RET_SUCCESS) << q.error(); }},
        {"the device access", [&] { q.set_device_callback(MCTRL_RCFD_IF_NOT_IN_ELF, &dev.cb); }},
        {"the program images unloaded", [&] { q.elf_file_unload_all(); }},
    };
    const std::string path = tmpPath("rt_forgotten.mcds");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::remove(path.c_str());
        configure(q, dapi::record(TC39X_B));
        ASSERT_EQ(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
        ASSERT_EQ(q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << q.error();
        const std::vector<std::string> before = rtapi::decodingView(q);
        r.change();
        ASSERT_EQ(q.mcds_file_save(path.c_str(), 1, 0), ORVO_RET_SUCCESS) << q.error();
        const Loaded l = loadFresh(path);
        EXPECT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
        EXPECT_EQ(rtapi::differences(before, l.view), "");
    }
    // A program image loaded after the decoding: analysed again, saved and loaded to its rows.
    configure(q, dapi::record(TC39X_B));
    ASSERT_EQ(q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    const std::vector<std::string> analysed = rtapi::decodingView(q);
    ASSERT_EQ(q.mcds_file_save(path.c_str(), 1, 0), ORVO_RET_SUCCESS) << q.error();
    const Loaded l = loadFresh(path);
    EXPECT_EQ(l.ret, ORVO_RET_SUCCESS) << l.error;
    EXPECT_EQ(rtapi::differences(analysed, l.view), "");
    q.elf_file_unload_all();
    std::remove(path.c_str());
}

using rtapi::decodingState;

// A load that fails leaves everything the host had: the configuration, the program images and
// the device, and the decoding with its rows, error counter, trace marker and the trace a save
// writes. A broken line is named by its number.
TEST(RecordFileRoundTrip, RefusedLoadKeepsTheHostsState)
{
    const QuentaLib& q = rtapi::main_lib();
    const ProgramRecording rec("rt_refused.elf");
    dctest::FakeDevice dev;
    dev.device_type = TC39X_B;
    const uint32_t device_only = 0xA0100000;  // code no image holds
    configure(q, dapi::record(TC39X_B));
    q.set_device_callback(MCTRL_RCFD_IF_NOT_IN_ELF, &dev.cb);
    ASSERT_EQ(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS) << q.error();
    // The host read some rows; the save reads the others.
    const std::vector<std::string> host = decodingState(q);
    ASSERT_GT(q.get_num_msg(), 100);
    const std::string saved = tmpPath("rt_refused_saved.mcds");
    ASSERT_EQ(q.mcds_file_save(saved.c_str(), 1, 0), ORVO_RET_SUCCESS) << q.error();
    const std::string own = readFile(saved);
    ASSERT_EQ(decodingState(q), host);

    // Files of another device (a TC27x) that break after their head, and the host's own file
    // broken: its trace section cut to one byte, the file cut inside its code section, a
    // symbol line with one character changed.
    const std::string head = "McdsDeviceUsed=0x001DA083\n\nSTART_OF_MCDS_CONFIG\nF900000C 00000001 X\n";
    const std::string symbols = "\nSTART_OF_SYMBOLS_IN_TRACE\nCS@80000000   40 from_file\n";
    const std::string words = " 00000001 00000002 00000003 00000004 00000005 00000006 00000007 00000008";
    const std::string code = "\nSTART_OF_CODE_IN_TRACE\nC@80000000" + words + "\n";
    blockw::Writer blocks;
    blocks.streams(dapi::encoded(tdrenc::Gen::A1G, 4, 1500).bytes);
    // Line 1 of the first block: trace of source 1.
    blocks.out[blockw::LINES * blockw::LINE] = static_cast<uint8_t>((blocks.out[blockw::LINES * blockw::LINE] & 0x0F) | (blockw::q(1, 1) << 4));
    const std::vector<uint8_t>& a1g_blocks = blocks.out;
    const size_t marker = own.find("START_OF_TDR\n") + 13;
    const size_t code_at = own.find("START_OF_CODE_IN_TRACE");
    const size_t symbol_at = own.find("CS@");
    ASSERT_NE(symbol_at, std::string::npos);
    ASSERT_LT(code_at, marker);
    std::string flipped = own;
    flipped[own.find(' ', symbol_at) + 1] = 'x';  // the size of the first code symbol
    const auto lineOf = [&](size_t at) { return std::to_string(1 + std::count(own.begin(), own.begin() + at, '\n')); };
    struct Row {
        const char* what;
        std::string file;
        std::string text;
    };
    const Row rows[] = {
        {"a broken symbol line", head + symbols + "CS@80000040 10\n",
         "ERROR in section SYMBOLS_IN_TRACE) in line 8 of .mcds file"},
        {"a broken code line", head + symbols + code + "C@80000020 1 2\n",
         "ERROR in section CODE_IN_TRACE) in line 11 of .mcds file"},
        {"no trace", head + symbols + code + "C@80000020" + words + "\n", "ERROR no trace data in file"},
        {"too little trace", head + symbols + "\nSTART_OF_TDR\n" + std::string(31, '\0'),
         "ERROR no trace data in file"},
        {"a register value wider than 32 bits", head + "F9000010 100000000 X\n",
         "Register value wider than 32 bits in line 5 of .mcds file"},
        {"a device type wider than 32 bits", "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x120205083\n" + own.substr(own.find('\n', own.find("McdsDeviceUsed"))),
         "McdsDeviceUsed wider than 32 bits in line 2 of .mcds file"},
        {"trace blocks of a second trace source under the first generation",
         head + symbols + "\nTRACE_DATA_BINARY\n\nSTART_OF_MTSC\n" + std::string(a1g_blocks.begin(), a1g_blocks.end()),
         "Trace blocks name a trace source the device does not have"},
        {"the host's file with a trace section of one byte", own.substr(0, marker + 1), "ERROR no trace data in file"},
        {"the host's file cut inside its code section", own.substr(0, own.find("\nC@", code_at) + 20),
         "ERROR in section CODE_IN_TRACE) in line " + lineOf(own.find("\nC@", code_at) + 1) + " of .mcds file"},
        {"the host's file with a flipped character in a symbol line", flipped,
         "ERROR in section SYMBOLS_IN_TRACE) in line " + lineOf(symbol_at) + " of .mcds file"},
    };
    const std::string path = tmpPath("rt_refused.mcds");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        writeFile(path, r.file);
        EXPECT_EQ(q.mcds_file_load(path.c_str()), ORVO_RET_ERROR_TRACE_FILE);
        EXPECT_EQ(q.error(), r.text);
        // The decoding is the host's, and so is what a save writes ...
        EXPECT_EQ(rtapi::differences(host, decodingState(q)), "");
        ASSERT_EQ(q.mcds_file_save(saved.c_str(), 1, 0), ORVO_RET_SUCCESS) << q.error();
        EXPECT_TRUE(readFile(saved) == own);
        // ... the program image and the device are still there ...
        const char* name = nullptr;
        uint32_t start = 0, size = 0;
        EXPECT_TRUE(q.get_code_symbol(MCTRL_OPOINT_CPU0, rec.program.main_entry, &name, &start, &size));
        EXPECT_STREQ(name, "main");
        uint32_t instr = 0, instr_size = 0;
        EXPECT_EQ(q.get_instr(MCTRL_OPOINT_CPU0, device_only, &instr, &instr_size, nullptr), ORVO_RET_SUCCESS);
        EXPECT_EQ(instr & 0xFFFF, dev.value(device_only, 2));
        // ... and the host's trace decodes under its own configuration as before.
        EXPECT_EQ(q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS);
        EXPECT_EQ(rtapi::differences(host, decodingState(q)), "");
    }
    q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    for (const std::string& f : {path, saved}) std::remove(f.c_str());
}

namespace {

// A 64-bit FNV-1a hash of the file from its symbols section on (the head names the library's
// version).
uint64_t sectionsHash(const std::string& file)
{
    const size_t at = file.find("START_OF_SYMBOLS_IN_TRACE");
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = at == std::string::npos ? 0 : at; i < file.size(); ++i) {
        h ^= static_cast<uint8_t>(file[i]);
        h *= 0x100000001B3ull;
    }
    return h;
}

std::map<std::string, uint64_t> readHashes(const std::string& path)
{
    std::map<std::string, uint64_t> m;
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream l(line);
        std::string name, hex;
        if (l >> name >> hex) m[name] = std::stoull(hex, nullptr, 16);
    }
    return m;
}

}  // namespace

// The file saved after a decoding holds the same symbols and code whether the decoding is the
// first of its sources or a repeated one, whether the rows were read before or not, and after
// the same sources were set again: what a decoding used is recorded also where it was looked
// up before. The files are compared with the hashes recorded in mcds_golden.txt
// (ORVO_MCDS_GOLDEN_RECORD=<file> writes them instead).
TEST(RecordFileRoundTrip, RepeatedDecodingSavesTheSameSymbolsAndCode)
{
    const QuentaLib& q = rtapi::main_lib();
    const ProgramRecording rec("rt_repeat.elf");
    const orvo_mcdsc_st cfg = dapi::record(TC39X_B);
    // The device holds the program with every fifth plain instruction another move or, every
    // tenth, a DEBUG instruction.
    dctest::FakeDevice dev;
    holdProgram(dev, rec.program);
    uint32_t k = 0;
    for (const auto& [addr, in] : rec.program.insns) {
        if (in.kind != flowgen::Kind::PLAIN || ++k % 5 != 0) continue;
        const uint32_t word = k % 10 == 0 ? (in.size == 2 ? tcprog::DEBUG16 : tcprog::DEBUG32)
                                          : (in.size == 2 ? tcprog::mov16(k % 16, 5) : tcprog::mov32(k % 16, 0x77));
        for (uint32_t b = 0; b < in.size; ++b)
            dev.mem[(addr | 0x20000000u) + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    const std::string first_file = tmpPath("rt_repeat_image.mcds");

    struct Setup {
        const char* name;
        bool elf;
        bool device;
        mctrl_rcfd_et rcfd;
        bool from_file;  // the image setup's file loaded, decoded again
    };
    const Setup setups[] = {
        {"image", true, false, MCTRL_RCFD_ALWAYS, false},
        {"device", false, true, MCTRL_RCFD_ALWAYS, false},
        {"device_image", true, true, MCTRL_RCFD_ALWAYS, false},
        {"device_if_not_in_image", true, true, MCTRL_RCFD_IF_NOT_IN_ELF, false},
        {"loaded_file", false, false, MCTRL_RCFD_ALWAYS, true},
    };
    const char* record = std::getenv("ORVO_MCDS_GOLDEN_RECORD");
    const std::map<std::string, uint64_t> golden = readHashes(ORVO_MCDS_GOLDEN_FILE);
    std::map<std::string, uint64_t> got;
    const std::string path = tmpPath("rt_repeat.mcds");
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.name);
        configure(q, cfg);
        if (s.device) q.set_device_callback(s.rcfd, &dev.cb);
        // The result tells about the decoding before, which may have counted errors.
        if (s.elf) {
            ASSERT_NE(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_ERROR_ELF_FILE) << q.error();
        }
        // A decoding again of what was decoded last: the trace anew, or the file's kept trace
        // analysed again by switching the display.
        auto decode = [&]() {
            if (!s.from_file) return q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
            q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW);
            return q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_SINGLE);
        };
        if (s.from_file) {
            ASSERT_EQ(q.mcds_file_load(first_file.c_str()), ORVO_RET_SUCCESS) << q.error();
        }
        const orvo_return_et decoded = decode();
        ASSERT_TRUE(decoded == ORVO_RET_SUCCESS || decoded == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
        auto save = [&]() {
            EXPECT_EQ(q.mcds_file_save(path.c_str(), 1, 1), ORVO_RET_SUCCESS) << q.error();
            return readFile(path);
        };
        const std::string first = save();
        if (s.elf && !s.device) writeFile(first_file, first);
        EXPECT_EQ(decode(), decoded);
        EXPECT_EQ(save(), first) << "a repeated decoding";
        const std::vector<std::string> view = rtapi::decodingView(q);
        const std::string rows = save();
        EXPECT_EQ(decode(), decoded);
        EXPECT_EQ(rtapi::differences(view, rtapi::decodingView(q)), "");
        EXPECT_EQ(save(), rows) << "a repeated decoding whose rows were read";
        // The same sources set again empty the record: the next decoding records anew.
        if (s.from_file) {
            ASSERT_EQ(q.mcds_file_load(first_file.c_str()), ORVO_RET_SUCCESS) << q.error();
        }
        if (s.device) q.set_device_callback(s.rcfd, &dev.cb);
        if (s.elf) {
            ASSERT_NE(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_ERROR_ELF_FILE) << q.error();
        }
        EXPECT_EQ(decode(), decoded);
        EXPECT_EQ(save(), first) << "a decoding after the sources were set again";
        got[std::string(s.name) + ".first"] = sectionsHash(first);
        got[std::string(s.name) + ".rows"] = sectionsHash(rows);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    }
    std::remove(first_file.c_str());
    if (record != nullptr) {
        std::ofstream f(record);
        f << "# decoding stage hash of the saved file from its symbols section on "
             "(test_record_round_trip_api.cpp; ORVO_MCDS_GOLDEN_RECORD=<file> records)\n";
        for (const auto& [name, h] : got) f << name << ' ' << std::hex << h << std::dec << '\n';
        return;
    }
    for (const auto& [name, h] : got) {
        const auto it = golden.find(name);
        ASSERT_NE(it, golden.end()) << name << " has no recorded hash";
        EXPECT_EQ(h, it->second) << name;
    }
}

namespace {

// The texts of a row as strings, read through the pointers the host holds.
std::vector<std::string> rowTexts(const quenta_msg_str_st& ms)
{
    std::vector<std::string> v;
    for (const char* t : orvo_test::msgStrTexts(ms)) v.emplace_back(t != nullptr ? t : "(null)");
    return v;
}

}  // namespace

// Saving changes nothing the host holds: the texts of rows it read before a save (every
// column, every line of a listing asked for at once) still read the same through the same
// pointers, whatever the save writes, and the lines of a listing asked for one by one go on
// as they began.
TEST(RecordFileRoundTrip, SavingKeepsTheTextsTheHostHolds)
{
    const QuentaLib& q = rtapi::main_lib();
    const ProgramRecording rec("rt_keep_texts.elf");
    configure(q, dapi::record(TC39X_B));
    ASSERT_EQ(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS)
        << q.error();
    // Rows 1 and 100, and the first row whose listing has several lines.
    std::vector<int32_t> rows = {1, 100};
    const int32_t n = q.get_num_msg();
    for (int32_t mi = 2; mi < n && rows.size() < 3; ++mi) {
        quenta_msg_st mb{};
        quenta_msg_str_st ms;
        if (q.get_msg(mi, &mb) == mi && q.get_msg_str(&mb, QUENTA_MSO_BSCMAT, 64, &ms) > 2) rows.push_back(mi);
    }
    ASSERT_EQ(rows.size(), 3u);
    const int32_t multi = rows[2];

    const std::string path = tmpPath("rt_keep_texts.mcds");
    struct Save {
        mcd_bool_t symbols_and_code;
        mcd_bool_t ascii;
    };
    for (const Save s : {Save{1, 0}, Save{1, 1}, Save{0, 0}}) {
        SCOPED_TRACE(std::string(s.symbols_and_code ? "with" : "without") + " symbols and code, " +
                     (s.ascii ? "text" : "binary"));
        auto save = [&] {
            ASSERT_EQ(q.mcds_file_save(path.c_str(), s.symbols_and_code, s.ascii), ORVO_RET_SUCCESS) << q.error();
        };
        // A row's texts (valid up to the host's next call) read just before the save.
        for (const int32_t mi : rows) {
            quenta_msg_st mb{};
            quenta_msg_str_st ms;
            ASSERT_EQ(q.get_msg(mi, &mb), mi);
            q.get_msg_str(&mb, QUENTA_MSO_BSCMAT, 64, &ms);
            const std::vector<std::string> before = rowTexts(ms);
            save();
            EXPECT_EQ(rowTexts(ms), before) << "row " << mi;
        }
        // The multi-line row's lines one by one: line 0 before the save, the later ones after.
        quenta_msg_st mb{};
        ASSERT_EQ(q.get_msg(multi, &mb), multi);
        quenta_msg_str_st line{};
        const uint32_t num_lines = q.get_msg_str(&mb, QUENTA_MSO_BSCAT, 0, &line);
        ASSERT_GT(num_lines, 2u);
        std::vector<std::vector<std::string>> lines_before;
        for (uint32_t l = 1; l < num_lines; ++l) {
            q.get_msg_str(&mb, QUENTA_MSO_BSCAT, l, &line);
            lines_before.push_back(rowTexts(line));
        }
        q.get_msg_str(&mb, QUENTA_MSO_BSCAT, 0, &line);
        save();
        for (uint32_t l = 1; l < num_lines; ++l) {
            q.get_msg_str(&mb, QUENTA_MSO_BSCAT, l, &line);
            EXPECT_EQ(rowTexts(line), lines_before[l - 1]) << "row " << multi << " line " << l;
        }
    }
    std::remove(path.c_str());
}

namespace {

// A device that delivers every byte but those of one range of device-access addresses: a read
// delivers the bytes in front of the range (none when it starts inside).
struct DeviceWithHole {
    dctest::FakeDevice dev;
    static inline uint32_t hole_start = 0, hole_end = 0;  // [start, end)
    // A refused read is followed by a power-on reset and other bytes at this address (0: none).
    static inline uint32_t changes_after_refusal = 0;

    static mcd_bool_t read(uint32_t addr, void* buf, uint32_t num, uint32_t* ok)
    {
        dctest::FakeDevice::cbRead(addr, buf, num, ok);
        if (addr < hole_end && addr + num > hole_start) *ok = addr >= hole_start ? 0 : hole_start - addr;
        if (*ok == 0 && changes_after_refusal != 0) {
            dctest::FakeDevice& d = *dctest::FakeDevice::current();
            d.mem[changes_after_refusal] = static_cast<uint8_t>(d.byte(changes_after_refusal) ^ 0x10);
            d.porst_next = true;
        }
        return *ok != 0;
    }
    quenta_device_callback_st cb = {"hole", dctest::FakeDevice::cbType, dctest::FakeDevice::cbSuspended,
                                     dctest::FakeDevice::cbPorst, read};

    DeviceWithHole(uint32_t start, uint32_t end, uint32_t changes = 0)
    {
        hole_start = start;
        hole_end = end;
        changes_after_refusal = changes;
    }
};

}  // namespace

// The file holds the code the last decoding used, and only that: what the device delivered
// around a read it refused, and none of the device code an earlier analysis read where the
// program image now answers.
TEST(RecordFileRoundTrip, FileHoldsTheCodeTheLastDecodingUsed)
{
    const QuentaLib& q = rtapi::main_lib();
    const ProgramRecording rec("rt_last_used.elf");
    const orvo_mcdsc_st cfg = dapi::record(TC39X_B);
    const std::string path = tmpPath("rt_last_used.mcds");

    {
        SCOPED_TRACE("a device that does not deliver 0x80000200..0x8000021F");
        DeviceWithHole dev(0xA0000200, 0xA0000220);
        holdProgram(dev.dev, rec.program);
        configure(q, cfg);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
        const orvo_return_et decoded = q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
        ASSERT_TRUE(decoded == ORVO_RET_SUCCESS || decoded == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
        ASSERT_EQ(q.mcds_file_save(path.c_str(), 1, 1), ORVO_RET_SUCCESS) << q.error();
        const std::vector<std::string> before = rtapi::decodingView(q);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
        const Loaded after = loadFresh(path);
        EXPECT_EQ(after.ret, decoded) << after.error;
        EXPECT_EQ(rtapi::differences(before, after.view), "");
        // The blocks read before the failed read and behind it are in the file, the range is not.
        const std::string file = readFile(path);
        for (const char* block : {"\nC@A0000000 ", "\nC@A0000300 ", "\nC@A0000400 "})
            EXPECT_NE(file.find(block), std::string::npos) << block;
        EXPECT_EQ(file.find("\nC@A0000200 "), std::string::npos);
    }
    {
        SCOPED_TRACE("device code read first, the program image loaded and analysed with afterwards");
        // The device holds the program with other operands in every fifth plain instruction.
        dctest::FakeDevice dev;
        holdProgram(dev, rec.program);
        uint32_t k = 0;
        for (const auto& [addr, in] : rec.program.insns) {
            if (in.kind != flowgen::Kind::PLAIN || ++k % 5 != 0) continue;
            const uint32_t word = in.size == 2 ? tcprog::mov16(k % 16, 5) : tcprog::mov32(k % 16, 0x77);
            for (uint32_t b = 0; b < in.size; ++b)
                dev.mem[(addr | 0x20000000u) + b] = static_cast<uint8_t>(word >> (8 * b));
        }
        configure(q, cfg);
        q.set_device_callback(MCTRL_RCFD_IF_NOT_IN_ELF, &dev.cb);
        ASSERT_EQ(q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS)
            << q.error();
        // The image answers every instruction now: the device is no longer asked.
        ASSERT_EQ(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
        ASSERT_EQ(q.mcds_file_save(path.c_str(), 1, 1), ORVO_RET_SUCCESS) << q.error();
        const std::vector<std::string> before = rtapi::decodingView(q);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
        const Loaded after = loadFresh(path);
        EXPECT_EQ(after.ret, ORVO_RET_SUCCESS) << after.error;
        EXPECT_EQ(rtapi::differences(before, after.view), "");
    }
    {
        SCOPED_TRACE("the device reports a reset and delivers other code at main after a refused read");
        DeviceWithHole dev(0xA0000200, 0xA0000220, (rec.program.main_entry | 0x20000000u) + 1);
        holdProgram(dev.dev, rec.program);
        configure(q, cfg);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
        const orvo_return_et decoded = q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
        // The decoding answers every lookup of a block from the bytes it read first: one
        // content per address, which the file holds.
        ASSERT_EQ(q.mcds_file_save(path.c_str(), 1, 1), ORVO_RET_SUCCESS) << q.error();
        const std::vector<std::string> before = rtapi::decodingView(q);
        q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
        const Loaded after = loadFresh(path);
        EXPECT_EQ(after.ret, decoded) << after.error;
        EXPECT_EQ(rtapi::differences(before, after.view), "");
        DeviceWithHole::changes_after_refusal = 0;
    }
    std::remove(path.c_str());
}

// Every block of code in a file lies where a device-access lookup finds it: a reader that does
// not know the mark of program-image code (and takes those blocks as device code) decodes the
// file to the same rows. This library's reader gives the blocks back to the image.
TEST(RecordFileRoundTrip, CodeLinesServeAReaderThatIgnoresTheImageMark)
{
    const QuentaLib& q = rtapi::main_lib();
    const ProgramRecording rec("rt_plain_reader.elf");
    configure(q, dapi::record(TC39X_B));
    ASSERT_EQ(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), ORVO_RET_SUCCESS)
        << q.error();
    const std::string path = tmpPath("rt_plain_reader.mcds");
    ASSERT_EQ(q.mcds_file_save(path.c_str(), 1, 1), ORVO_RET_SUCCESS) << q.error();
    const std::vector<std::string> before = rtapi::decodingView(q);
    EXPECT_EQ(rtapi::differences(before, loadFresh(path).view), "");

    // Every code line without what follows its nine items.
    std::istringstream in(readFile(path));
    std::string plain, line;
    size_t image_lines = 0;
    while (std::getline(in, line)) {
        const size_t mark = line.rfind("  ELF ");
        if (line.rfind("C@", 0) == 0 && mark != std::string::npos) {
            EXPECT_EQ(line.substr(2, 1), "A") << line;  // the image's segment 8 read as A
            line.erase(mark);
            ++image_lines;
        }
        plain += line + "\n";
    }
    ASSERT_GT(image_lines, 10u);
    writeFile(path, plain);
    const Loaded plain_read = loadFresh(path);
    EXPECT_EQ(plain_read.ret, ORVO_RET_SUCCESS) << plain_read.error;
    EXPECT_EQ(rtapi::differences(before, plain_read.view), "");
    std::remove(path.c_str());
}
