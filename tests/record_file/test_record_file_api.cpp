// Trace record files through the decoder interface as a host calls it (libquenta.so loaded
// with dlopen, configurations made by libpelra.so): refusals of saving and loading, the
// reader's error table, the exact text of a small file; the exported file handler class.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "decoder_api_util.h"
#include "endless_input.h"
#include "mcds_tools/mcds_file_handler.h"
#include "file_bytes.h"

using namespace dapi;

namespace {

const char* const NO_TRACE = "ERROR no trace data in file";

std::string tmpPath(const std::string& name) { return std::string(ORVO_TEST_TMP_DIR) + "/" + name; }

using orvo_test::readFile;
using orvo_test::writeFile;

std::string bytesOf(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// A second-generation decoding of the host's own trace (so that a failed load has messages to drop).
void decodeSomething(const std::vector<uint8_t>& trace)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.decode(trace.data(), static_cast<uint32_t>(trace.size() / 1024), MCTRL_TDF_TDR, QUENTA_DM_RAW),
              ORVO_RET_SUCCESS);
    ASSERT_GT(q.get_num_msg(), 0);
}

// Messages a load shows of a second-generation trace: it decodes in QUENTA_DM_SINGLE mode.
int32_t shownOnLoad(const std::vector<uint8_t>& trace)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    EXPECT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS) << q.error();
    q.decode(trace.data(), static_cast<uint32_t>(trace.size() / 1024), MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
    return q.get_num_msg();
}

}  // namespace

TEST(RecordFileApi, SavingRefusals)
{
    const Quenta& q = api();
    q.clear();
    EXPECT_EQ(q.mcds_file_save(tmpPath("api_nothing").c_str(), 0, 0), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(q.error(), "No trace data available");

    const Trace t = encoded(Gen::A2G, 5, 300);
    const int32_t shown = shownOnLoad(t.bytes);
    decodeSomething(t.bytes);
    EXPECT_EQ(q.mcds_file_save(nullptr, 0, 0), ORVO_RET_FUNCTION_USED_WRONGLY);
    EXPECT_EQ(q.error(), "Null pointer argument not allowed");
    EXPECT_EQ(q.mcds_file_save(tmpPath("no_such_folder/x").c_str(), 0, 0), ORVO_RET_ERROR_TRACE_FILE);
    EXPECT_EQ(q.error(), "Cannot open .mcds file for writing");

    // A full disk: the writes fail.
    const std::string full = tmpPath("api_full.mcds");
    std::remove(full.c_str());
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    EXPECT_EQ(q.mcds_file_save(full.c_str(), 0, 1), ORVO_RET_FUNCTION_FAILED);
    EXPECT_EQ(q.error(), "Could not write .mcds file");
    std::remove(full.c_str());

    // The extension is added unless the name ends in it; loading takes the name as it stands.
    const std::string plain = tmpPath("api_plain");
    std::remove((plain + ".mcds").c_str());
    q.clear();  // a cleared decoding still saves its trace
    ASSERT_EQ(q.mcds_file_save(plain.c_str(), 0, 0), ORVO_RET_SUCCESS) << q.error();
    EXPECT_EQ(q.get_error(), nullptr);
    EXPECT_FALSE(readFile(plain + ".mcds").empty());
    EXPECT_EQ(q.mcds_file_load(plain.c_str()), ORVO_RET_ERROR_TRACE_FILE);
    EXPECT_EQ(q.error(), "Could not open .mcds file");
    EXPECT_EQ(q.mcds_file_load(nullptr), ORVO_RET_FUNCTION_USED_WRONGLY);
    ASSERT_EQ(q.mcds_file_load((plain + ".mcds").c_str()), ORVO_RET_SUCCESS) << q.error();
    EXPECT_EQ(q.get_num_msg(), shown);
    EXPECT_EQ(q.mcds_file_save((plain + ".x.mcds").c_str(), 1, 1), ORVO_RET_SUCCESS);
    EXPECT_FALSE(readFile(plain + ".x.mcds").empty());

    // A file whose configuration gives no register sequence (the model takes a FIFOBOT other
    // than 0, but writes no sequence with it) loads; its save is refused and writes nothing.
    const Trace rc1 = encoded(Gen::RC1, 3, 150);
    const std::string no_sequence = tmpPath("api_no_sequence.mcds");
    writeFile(no_sequence,
              "McdsDeviceUsed=0x00333083  (RC1B3)\n\nSTART_OF_MCDS_CONFIG\nFA040204 00000001 MCDS2P_FIFOBOT\n"
              "FA101010 00000002 TRIF_CTRL\n\nTRACE_DATA_BINARY\n\nSTART_OF_TDR\n" +
                  bytesOf(rc1.bytes));
    ASSERT_EQ(q.mcds_file_load(no_sequence.c_str()), ORVO_RET_SUCCESS) << q.error();
    EXPECT_GT(q.get_num_msg(), 0);
    writeFile(plain + ".mcds", "kept");
    for (const int ascii : {0, 1}) {
        EXPECT_EQ(q.mcds_file_save((plain + ".mcds").c_str(), 0, ascii), ORVO_RET_FUNCTION_FAILED);
        EXPECT_EQ(q.error(), "The configuration gives no register sequence to save");
    }
    EXPECT_EQ(readFile(plain + ".mcds"), "kept");
    std::remove(no_sequence.c_str());
}

TEST(RecordFileApi, ReaderErrorTable)
{
    const Quenta& q = api();
    const std::string head = "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\n\nSTART_OF_MCDS_CONFIG\n";
    const Trace good = encoded(Gen::A2G, 6, 300);
    Trace corrupt = encoded(Gen::A2G, 3, 200, false);
    // A long form whose length is no multiple of 4 follows the stream at a byte border.
    corrupt.bytes.resize(corrupt.bytes.size() + 1024, 0);
    corrupt.bytes[corrupt.stream_bytes + 1] = 0x5F;
    const std::string tdr = "\nSTART_OF_TDR\n" + bytesOf(good.bytes);
    const std::string code_line = "C@A0000000 00000001 00000002 00000003 00000004 00000005 00000006 00000007 00000008";
    // What the head's configuration shows of the traces, decoded by the host in the load's mode.
    const std::string path = tmpPath("api_table.mcds");
    writeFile(path, head + tdr);
    EXPECT_EQ(q.mcds_file_load(path.c_str()), ORVO_RET_SUCCESS) << q.error();
    const int32_t good_shown = q.get_num_msg();
    q.decode(corrupt.bytes.data(), static_cast<uint32_t>(corrupt.bytes.size() / 1024), MCTRL_TDF_TDR,
             QUENTA_DM_SINGLE);
    const int32_t corrupt_shown = q.get_num_msg();
    EXPECT_GT(corrupt_shown, 0);

    struct Row {
        const char* what;
        std::string file;
        orvo_return_et ret;
        const char* text;     // null: success
        int32_t messages;     // shown messages afterwards (KEPT: those of the decoding before)
    };
    // A refused file leaves the decoding before it.
    constexpr int32_t KEPT = -1;
    const Row rows[] = {
        {"no McdsDeviceUsed line, no McdsDevice line", "McdsToolUsed=\"x\"\n" + tdr, ORVO_RET_ERROR_TRACE_FILE,
         "McdsDeviceUsed parameter in in .mcds file is missing or wrong", KEPT},
        {"a device without trace unit", "McdsDeviceUsed=0x12345678\n" + tdr, ORVO_RET_ERROR_TRACE_FILE,
         "McdsDeviceUsed parameter in in .mcds file is missing or wrong", KEPT},
        {"TC39x A-step", "McdsDeviceUsed=0x10205083\n" + tdr, ORVO_RET_ERROR_TRACE_FILE,
         "TC39x A-step not supported anymore by this library version", KEPT},
        {"symbol line broken off", head + "\nSTART_OF_SYMBOLS_IN_TRACE\nCS@80000000 10\n" + tdr,
         ORVO_RET_ERROR_TRACE_FILE, "ERROR in section SYMBOLS_IN_TRACE) in line 7 of .mcds file", KEPT},
        {"symbols section to the end", head + "\nSTART_OF_SYMBOLS_IN_TRACE\nCS@80000000 10 f\n",
         ORVO_RET_ERROR_TRACE_FILE, NO_TRACE, KEPT},
        {"code line of eight numbers", head + "\nSTART_OF_CODE_IN_TRACE\nC@A0000000 1 2 3 4 5 6 7\n" + tdr,
         ORVO_RET_ERROR_TRACE_FILE, "ERROR in section CODE_IN_TRACE) in line 7 of .mcds file", KEPT},
        {"code line off the 32-byte grid", head + "\nSTART_OF_CODE_IN_TRACE\nC@A0000004" + code_line.substr(10) + "\n" + tdr,
         ORVO_RET_ERROR_TRACE_FILE, "ERROR in section CODE_IN_TRACE) in line 7 of .mcds file", KEPT},
        {"code section to the end", head + "\nSTART_OF_CODE_IN_TRACE\n" + code_line + "\n",
         ORVO_RET_ERROR_TRACE_FILE, NO_TRACE, KEPT},
        {"no trace marker", head, ORVO_RET_ERROR_TRACE_FILE, NO_TRACE, KEPT},
        {"memory layout of fewer than 32 bytes", head + "START_OF_TDR\n" + std::string(31, '\0'),
         ORVO_RET_ERROR_TRACE_FILE, NO_TRACE, KEPT},
        {"blocks without one whole block", head + "START_OF_MTSC\n" + std::string(1023, '\0'),
         ORVO_RET_ERROR_TRACE_FILE, NO_TRACE, KEPT},
        {"corrupt trace: the messages before it stay", head + "START_OF_TDR\n" + bytesOf(corrupt.bytes),
         ORVO_RET_ERROR_TRACE_FILE, CORRUPT_TRACE, corrupt_shown},
        {"symbols and code, then the trace", head + "\nSTART_OF_SYMBOLS_IN_TRACE\nCS@80000000 10 f\n"
                                                    "\nSTART_OF_CODE_IN_TRACE\n" + code_line + "\n" + tdr,
         ORVO_RET_SUCCESS, nullptr, good_shown},
        {"a short last line is dropped", head + tdr + std::string(31, '\x55'), ORVO_RET_SUCCESS, nullptr,
         good_shown},
        {"generic device code of the McdsDevice line", "McdsDevice=TC3XX_ED\n" + tdr, ORVO_RET_SUCCESS, nullptr,
         good_shown},
        // The head's reader is the configuration file's: a value is read whole, a line that
        // does not start with two numbers is another tool's.
        {"a register value of the head running into a letter", head + "FA010004 1200000G MCDS_OCS\n" + tdr,
         ORVO_RET_ERROR_TRACE_FILE, "Register value not a hexadecimal number in line 5 of .mcds file", KEPT},
        {"a letter O in an address of the head", head + "FA0100O4 12000000 MCDS_OCS\n" + tdr, ORVO_RET_SUCCESS,
         nullptr, good_shown},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        decodeSomething(good.bytes);
        const int32_t before = q.get_num_msg();
        writeFile(path, r.file);
        EXPECT_EQ(q.mcds_file_load(path.c_str()), r.ret);
        EXPECT_EQ(q.error(), r.text != nullptr ? r.text : "<null>");
        EXPECT_EQ(q.get_num_msg(), r.messages == KEPT ? before : r.messages);
    }
}

// Files larger than any the library writes, and input that never ends, are refused after
// bounded reading; the decoding before stays, and a save writes the same file as before.
TEST(RecordFileApi, EndlessAndOversizedFiles)
{
    const Quenta& q = api();
    const Trace good = encoded(Gen::A2G, 6, 300);
    const std::string head =
        "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\n\nSTART_OF_MCDS_CONFIG\nFA010004 12000000 MCDS_OCS\n";
    const std::string path = tmpPath(std::to_string(getpid()) + "_api_endless.mcds");
    const std::string saved = tmpPath(std::to_string(getpid()) + "_api_endless_saved.mcds");
    // A regular file of a head and a binary trace section, `size` bytes long (sparse: the
    // trace is NUL bytes that take no disk).
    auto sparse = [&](uint64_t size) {
        return [&, size]() {
            writeFile(path, head + "\nTRACE_DATA_BINARY\n\nSTART_OF_TDR\n");
            EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
            const orvo_return_et ret = q.mcds_file_load(path.c_str());
            std::remove(path.c_str());
            return ret;
        };
    };
    auto endless = [&](const std::string& start, const std::string& pattern) {
        return [&, start, pattern]() {
            orvo_test::EndlessPipe pipe(path, start, pattern);
            EXPECT_TRUE(pipe.ready());
            return q.mcds_file_load(path.c_str());
        };
    };
    const char* const head_too_large = "Header of .mcds file larger than 1048576 bytes";
    const char* const too_large = "MCDS file larger than 1073741824 bytes";
    std::string text_line;
    for (int i = 0; i < 32; ++i) text_line += "00 ";
    text_line += "  0000\n";
    // Another tool's line nearly as long as a section line may be (65536 characters): the
    // gigabyte up to the bound is read byte by byte all the same, but the section reader looks
    // at some 16,000 lines instead of 51 million (most of the time under the sanitizers).
    std::string other_tool_line;
    while (other_tool_line.size() + 21 <= 65536) other_tool_line += "note of another tool ";
    other_tool_line += "\n";
    struct Row {
        const char* what;
        std::function<orvo_return_et()> load;
        const char* text;
    };
    const Row rows[] = {
        // No text file holds a NUL byte: the first byte refuses the stream.
        {"/dev/zero", [&]() { return q.mcds_file_load("/dev/zero"); }, "NUL byte in line 1 of .mcds file"},
        {"endless pipe of one line in the head", endless(head, "x"), head_too_large},
        // The 1500th register line refuses the head's registers.
        {"endless pipe of register lines", endless(head, "FA010004 12000000 MCDS_OCS\n"),
         "More than 1499 register lines in line 1504 of .mcds file"},
        {"endless pipe of NUL bytes in the symbols section",
         endless(head + "\nSTART_OF_SYMBOLS_IN_TRACE\n", std::string(1, '\0')), "NUL byte in line 8 of .mcds file"},
        // A gigabyte is read: the bound of the file as a whole.
        {"endless pipe of other tools' lines in the symbols section",
         endless(head + "\nSTART_OF_SYMBOLS_IN_TRACE\n", other_tool_line), too_large},
        {"endless pipe of binary trace", endless(head + "\nTRACE_DATA_BINARY\n\nSTART_OF_TDR\n", std::string(1, '\0')),
         "Maximum trace size in MCDS file is 20MB"},
        {"endless pipe of raw bytes behind an unmarked trace marker",
         endless(head + "\nSTART_OF_TDR\n", std::string(1, '\0')), "Maximum trace size in MCDS file is 20MB"},
        {"endless pipe of text trace", endless(head + "\nSTART_OF_TDR\n", text_line), "Maximum trace size in MCDS file is 20MB"},
        {"file of 1073741825 bytes", sparse((uint64_t{1} << 30) + 1), too_large},
        {"file of 1073741824 bytes", sparse(uint64_t{1} << 30), "Maximum trace size in MCDS file is 20MB"},
        {"a folder",
         [&]() {
             EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
             const orvo_return_et ret = q.mcds_file_load(path.c_str());
             rmdir(path.c_str());
             return ret;
         },
         "Could not read .mcds file"},
    };
    decodeSomething(good.bytes);
    const int32_t before = q.get_num_msg();
    ASSERT_EQ(q.mcds_file_save(saved.c_str(), 1, 0), ORVO_RET_SUCCESS) << q.error();
    const std::string file_before = readFile(saved);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        {
            orvo_test::NoHang guard(120, r.what);
            EXPECT_EQ(r.load(), ORVO_RET_ERROR_TRACE_FILE);
        }
        EXPECT_EQ(q.error(), r.text);
        EXPECT_EQ(q.get_num_msg(), before);
        ASSERT_EQ(q.mcds_file_save(saved.c_str(), 1, 0), ORVO_RET_SUCCESS) << q.error();
        EXPECT_EQ(readFile(saved), file_before);
    }
    std::remove(saved.c_str());
}

TEST(RecordFileApi, TraceSectionOfAtMost20MiB)
{
    const Quenta& q = api();
    const std::string head = "McdsDeviceUsed=0x20205083\nSTART_OF_TDR\n";
    const std::string path = tmpPath("api_big.mcds");
    std::string file = head + std::string(20u << 20, '\0');
    writeFile(path, file);
    EXPECT_EQ(q.mcds_file_load(path.c_str()), ORVO_RET_SUCCESS) << q.error();
    file.append(32, '\0');
    writeFile(path, file);
    EXPECT_EQ(q.mcds_file_load(path.c_str()), ORVO_RET_ERROR_TRACE_FILE);
    EXPECT_EQ(q.error(), "Maximum trace size in MCDS file is 20MB");
    // The refused file took nothing: the trace of the file loaded before saves as it was.
    const std::string again = tmpPath("api_after_big.mcds");
    EXPECT_EQ(q.mcds_file_save(again.c_str(), 0, 0), ORVO_RET_SUCCESS) << q.error();
    EXPECT_EQ(readFile(again).size() - readFile(again).find("START_OF_TDR\n"), 13u + (20u << 20));
    std::remove(path.c_str());
    std::remove(again.c_str());
}

TEST(RecordFileApi, ExactTextOfASmallFile)
{
    const Quenta& q = api();
    const orvo_mcdsc_st rec = record(cfgtest::TC39X_B);
    ASSERT_EQ(q.set_mcdsconfig(&rec, 300000000.0f), ORVO_RET_SUCCESS) << q.error();
    const Trace t = encoded(Gen::A2G, 1, 6);
    ASSERT_EQ(t.kb(), 1u);
    ASSERT_EQ(q.decode(t.bytes.data(), 1, MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
    const std::string path = tmpPath("api_small.mcds");
    ASSERT_EQ(q.mcds_file_save(path.c_str(), 1, 1), ORVO_RET_SUCCESS) << q.error();
    // The trace lines: bytes 31 down to 0 of each 32, then the byte offset.
    std::string trace_lines;
    for (uint32_t lb = 0; lb < 1024; lb += 32) {
        char item[8];
        for (int i = 31; i >= 0; --i) {
            std::snprintf(item, sizeof item, "%2.2X ", t.bytes[lb + i]);
            trace_lines += item;
        }
        std::snprintf(item, sizeof item, "  %4.4X", lb);
        trace_lines += std::string(item) + "\n";
    }
    ASSERT_EQ(trace_lines.substr(0, 103),
              "00 FF F1 0F 27 5C 7D E0 06 37 11 59 97 DD 4B 78 03 31 37 AB 49 70 04 86 1D AA BB 76 99 AC B0 44   0000\n");
    const std::string expected =
        "McdsDevice=TC3XX_ED\n"
        "McdsDeviceUsed=0x20205083  (TC39x)\n"
        "McdsToolUsed=\"Orvo library C3.5.3 D4.1.2\"\n"
        "McdsFrequencyMHz=300.0\n"
        "\n"
        "START_OF_MCDS_CONFIG\n"
        "FA010004 12000000 MCDS_OCS\n"
        "FA010020 08008000 MCDS_MUX_TC_RC\n"
        "FA010014 D0808080 MCDS_MUX\n"
        "FA01020C EFEFEFEF MCDS_FIFOTOP\n"
        "FA010804 FFDDDDFD MCDS_MCXEVT1\n"
        "FA012508 00000000 MCDS_TCXACMSK0\n"
        "FA012518 00000000 MCDS_TCXACMSK1\n"
        "FA012818 FFCFFFFF MCDS_TCXEVT6\n"
        "FA012820 F7FFFFFF MCDS_TCXEVT8\n"
        "FA013034 00000000 MCDS_TCXIPRNG3\n"
        "FA014508 00000000 MCDS_TCYACMSK0\n"
        "FA014518 00000000 MCDS_TCYACMSK1\n"
        "FA014818 FFCFFFFF MCDS_TCYEVT6\n"
        "FA014820 F7FFFFFF MCDS_TCYEVT8\n"
        "FA015034 00000000 MCDS_TCYIPRNG3\n"
        "FA018508 00000000 MCDS_TCZACMSK0\n"
        "FA018518 00000000 MCDS_TCZACMSK1\n"
        "FA018818 FFCFFFFF MCDS_TCZEVT6\n"
        "FA018820 F7FFFFFF MCDS_TCZEVT8\n"
        "FA019034 00000000 MCDS_TCZIPRNG3\n"
        "\n"
        "START_OF_SYMBOLS_IN_TRACE\n"
        "\n"
        "START_OF_CODE_IN_TRACE\n"
        "           31    28 27    24 23    20 19    16 15    12 11     8  7     4  3     0\n"
        "\n"
        "START_OF_TDR\n" +
        trace_lines;
    EXPECT_EQ(readFile(path), expected);
}

// The file handler is the one class libquenta exports: a host resolves its members by their
// C++ names and drives an object of its own (member functions take the object first).
TEST(RecordFileApi, FileHandlerClassIsExported)
{
    using Open = int (*)(CMcdsFileHandler*, const char*);
    using SetName = void (*)(CMcdsFileHandler*, const char*);
    using Act = void (*)(CMcdsFileHandler*);
    using Name = const char* (*)(const CMcdsFileHandler*);
    const orvo_test::DlLib& lib = orvo_test::quenta();
    const auto open = lib.sym<Open>("_ZN16CMcdsFileHandler21open_mcds_record_fileEPKc");
    const auto view = lib.sym<SetName>("_ZN16CMcdsFileHandler18set_mcds_view_fileEPKc");
    const auto config = lib.sym<SetName>("_ZN16CMcdsFileHandler19set_mcdsc_file_nameEPKc");
    const auto close = lib.sym<Act>("_ZN16CMcdsFileHandler15close_mcds_fileEv");
    const auto flush = lib.sym<Act>("_ZN16CMcdsFileHandler22flush_mcds_record_fileEv");
    const auto name = lib.sym<Name>("_ZNK16CMcdsFileHandler18get_mcds_file_nameEv");
    EXPECT_FALSE(orvo_test::pelra().has("_ZN16CMcdsFileHandler15close_mcds_fileEv"));

    alignas(CMcdsFileHandler) unsigned char storage[sizeof(CMcdsFileHandler)];
    CMcdsFileHandler* h = new (storage) CMcdsFileHandler;
    EXPECT_EQ(open(h, tmpPath("no_such_folder/r.mcds").c_str()), -1);
    EXPECT_STREQ(h->get_error(), "Could not open .mcds file");
    const std::string rec = tmpPath("exported_handler_" + std::to_string(getpid()) + ".mcds");
    ASSERT_EQ(open(h, rec.c_str()), 0);
    EXPECT_EQ(name(h), rec);
    std::fputs("MCDS", h->get_mcds_record_file());
    flush(h);
    EXPECT_EQ(readFile(rec), "MCDS");
    config(h, "trace.mcdsc");
    EXPECT_STREQ(h->get_mcdsc_file_name(), "trace.mcdsc");
    view(h, "view.mcds");
    EXPECT_EQ(h->get_mcds_record_file(), nullptr);
    EXPECT_STREQ(name(h), "view.mcds");
    close(h);  // what the destructor does
    EXPECT_STREQ(name(h), "");
    std::remove(rec.c_str());
}
