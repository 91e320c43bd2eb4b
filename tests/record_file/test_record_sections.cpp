// Sections of a trace record file behind its head: the symbols and code readers on small
// literal sections, and the writers of symbols, code and trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "code_image.h"
#include "mcds_device_model.h"
#include "mcds_file_io_lines.h"
#include "mcds_file_io_trace.h"
#include "mem_stream.h"

namespace {

constexpr uint32_t TC39X_B = 0x20205083;

// A stream over a text (empty texts included).
struct TextStream {
    FILE* f;
    explicit TextStream(const std::string& text) : f(std::tmpfile())
    {
        std::fwrite(text.data(), 1, text.size(), f);
        std::rewind(f);
    }
    ~TextStream() { std::fclose(f); }
};

// The section as the loader reads it: its lines through the line reader, the first one line 5
// of the file.
struct SectionLines {
    TextStream s;
    CMfioLineReader lines;
    explicit SectionLines(const std::string& text) : s(text), lines(s.f, MFIO_MAX_SECTION_LINE, 5) {}
};

using orvo_test::written;

class Sections : public testing::Test {
protected:
    void SetUp() override { dm.init(TC39X_B, nullptr); }
    CMcdsDeviceModel dm;
};

}  // namespace

TEST_F(Sections, SymbolsReader)
{
    struct Row {
        const char* what;
        std::string text;
        const char* result;           // null: the section ended at a marker
        uint32_t line;                // of a refused line
        mfio_section_et next;
        const char* code_symbol;      // found afterwards (null: none looked for)
        const char* data_symbol;
    };
    const char* const BROKEN = "ERROR in section SYMBOLS_IN_TRACE)";
    const char* const NO_TRACE = "ERROR no trace data in file";
    const Row rows[] = {
        {"code and data symbols", "CS@80000000   40 main\n\nDS@70000010    4 counter\nSTART_OF_CODE_IN_TRACE\n",
         nullptr, 0, MFIO_START_OF_CODE_IN_TRACE, "main", "counter"},
        {"markers anywhere in a line, tested in order", "x START_OF_MTSC START_OF_TDR\n", nullptr, 0, MFIO_START_OF_TDR,
         nullptr, nullptr},
        {"name up to its first blank, text behind it passed over", "CS@80000000 40 a b\nSTART_OF_MTSC\n", nullptr, 0,
         MFIO_START_OF_MTSC, "a", nullptr},
        {"lines of other tools, also with the prefix further in",
         "note: CS@80000000 40 main\nDS@70000010 4 c CS@\nSTART_OF_TDR\n", nullptr, 0, MFIO_START_OF_TDR, nullptr, "c"},
        // The head takes blanks in front of its lines; a section's lines are taken so too.
        {"symbol lines behind blanks, prefixes in lower case",
         " \tcs@80000000 40 main\n  ds@70000010 4 counter\nSTART_OF_TDR\n", nullptr, 0, MFIO_START_OF_TDR, "main",
         "counter"},
        {"a range that ends at the end of the address space", "CS@FFFFFFC0 40 top\nSTART_OF_TDR\n", nullptr, 0,
         MFIO_START_OF_TDR, nullptr, nullptr},
        {"a code range past the end of the address space", "CS@80000000 40 main\nCS@FFFFFFF0   FF wrap\n", BROKEN,
         6, MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"a data range past the end of the address space", "DS@70000000 FFFFFFFF big\n", BROKEN, 5,
         MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        // Passed over, these would take a symbol out of the file without a word.
        {"a damaged prefix", "CS@80000000 40 main\nXS@80000040 40 f\n", BROKEN, 6, MFIO_START_OF_UNDEFINED,
         nullptr, nullptr},
        {"a prefix whose @ is damaged", "CS#80000040 40 f\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"a letter in front of the prefix", "xCS@80000040 40 f\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, nullptr,
         nullptr},
        {"a code line without its section's marker", "C@A0000120 0 1 2 3 4 5 6 7\n", BROKEN, 5,
         MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"the marker of the section behind damaged", "CS@80000000 40 main\nSTART_OF_CODE_IN_TRACX\n",
         MFIO_TXT_MARKER_DAMAGED, 6, MFIO_START_OF_UNDEFINED, "main", nullptr},
        {"size missing", "CS@80000000 40\nSTART_OF_TDR\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"name missing", "CS@80000000 40 main\nDS@70000010 4   \n", BROKEN, 6, MFIO_START_OF_UNDEFINED, nullptr,
         nullptr},
        {"line ends behind the prefix", "CS@\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"size of 9 digits", "CS@80000000 123456789 big\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"address of 9 digits", "CS@800000000 40 big\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"size glued to a letter", "CS@80000000 2G main\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"address glued to a letter", "DS@7000001G 4 counter\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"address unreadable", "CS@zz 40 main\nSTART_OF_TDR\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"a name longer than the reader takes", "CS@80000000 40 " + std::string(256, 'n') + "\nSTART_OF_TDR\n", BROKEN, 5,
         MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"a NUL byte", "CS@80000000 40 main\nCS@80000040 40 m" + std::string(1, '\0') + "\n", "NUL byte", 6,
         MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"a carriage return without line feed", "CS@80000000 40 main\rCS@80000040 40 f\n",
         "Carriage return without line feed", 5, MFIO_START_OF_UNDEFINED, nullptr, nullptr},
        {"section runs to the end of the file", "CS@80000000 40 main\n", NO_TRACE, 0, MFIO_START_OF_UNDEFINED, "main",
         nullptr},
        {"empty section at the end of the file", "", NO_TRACE, 0, MFIO_START_OF_UNDEFINED, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        dm.elf_file_unload_all();
        SectionLines s(r.text);
        mfio_section_et next = MFIO_START_OF_SYMBOLS_IN_TRACE;
        uint32_t line = 99;
        const char* result = mfio_read_symbols_in_trace(s.lines, &dm, &next, &line);
        EXPECT_STREQ(result, r.result);
        if (r.result != nullptr) {
            EXPECT_EQ(line, r.line);
        }
        EXPECT_EQ(next, r.next);
        uint32_t start = 0, end = 0;
        if (r.code_symbol != nullptr) {
            EXPECT_TRUE(dm.get_symbol_info(true, r.code_symbol, &start, &end, 255));
            EXPECT_EQ(start, 0x80000000u);
            EXPECT_EQ(end, 0x8000003Fu);
        }
        if (r.data_symbol != nullptr) {
            EXPECT_TRUE(dm.get_symbol_info(false, r.data_symbol, &start, &end, 255));
            EXPECT_EQ(start, 0x70000010u);
        }
    }
    // Read behind a code section, the section ends at the trace's marker alone.
    {
        dm.elf_file_unload_all();
        SectionLines s("START_OF_CODE_IN_TRACE\nSTART_OF_MTSC\n");
        mfio_section_et next = MFIO_START_OF_SYMBOLS_IN_TRACE;
        EXPECT_EQ(mfio_read_symbols_in_trace(s.lines, &dm, &next, nullptr, false), nullptr);
        EXPECT_EQ(next, MFIO_START_OF_MTSC);
    }
    // A name as long as the reader takes is stored whole.
    dm.elf_file_unload_all();
    const std::string name(MFIO_SYMBOL_NAME_MAX, 'n');
    SectionLines s("CS@80000000 40 " + name + "\nSTART_OF_TDR\n");
    mfio_section_et next = MFIO_START_OF_SYMBOLS_IN_TRACE;
    EXPECT_EQ(mfio_read_symbols_in_trace(s.lines, &dm, &next), nullptr);
    EXPECT_TRUE(dm.get_symbol_info(true, name.c_str(), nullptr, nullptr, 255));
}

TEST_F(Sections, CodeReader)
{
    const char* const BROKEN = "ERROR in section CODE_IN_TRACE)";
    const std::string words = " 77777777 66666666 55555555 44444444 33333333 22222222 11111111 03020100";
    const std::string line = "C@A0000120" + words + "\n";
    const std::string seven = " 77777777 66666666 55555555 44444444 33333333 22222222 11111111";
    struct Row {
        const char* what;
        std::string text;
        const char* result;
        uint32_t line;
        mfio_section_et next;
        bool stored;
    };
    const Row rows[] = {
        {"ruler, code line, empty line, marker", std::string(MFIO_CODE_RULER) + line + "\nSTART_OF_MTSC\n", nullptr, 0,
         MFIO_START_OF_MTSC, true},
        {"lines of other tools", "note: C@ lines follow\nchecksum 1234ABCD\nSTART_OF_TDR\n", nullptr, 0,
         MFIO_START_OF_TDR, false},
        {"a code line behind blanks, prefix in lower case", " \tc@A0000120" + words + "\nSTART_OF_TDR\n", nullptr, 0,
         MFIO_START_OF_TDR, true},
        {"a broken code line behind a blank", " C@zz\nSTART_OF_TDR\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, false},
        // Passed over, these would take a block of code out of the file without a word.
        {"a symbol line in the code section", line + "CS@80000000 4 f\nSTART_OF_TDR\n", BROKEN, 6,
         MFIO_START_OF_UNDEFINED, true},
        {"a damaged prefix", "G@A0000120" + words + "\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, false},
        {"a prefix whose @ is damaged", "C#A0000120" + words + "\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, false},
        {"a prefix lost", "A0000120" + words + "\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, false},
        {"the symbols marker ends the section when symbols may follow",
         line + "START_OF_SYMBOLS_IN_TRACE\nCS@80000000 4 f\n", nullptr, 0, MFIO_START_OF_SYMBOLS_IN_TRACE, true},
        {"address and seven words", "C@A0000120" + seven + "\nSTART_OF_TDR\n", BROKEN, 5, MFIO_START_OF_UNDEFINED,
         false},
        {"seven words and the image tag", "C@A0000120" + seven + "  ELF FFFFFFFF\n", BROKEN, 5,
         MFIO_START_OF_UNDEFINED, false},
        {"seven words, the image tag and an address", "C@A0000120" + seven + "  ELF FFFFFFFF 80000120\n", BROKEN, 5,
         MFIO_START_OF_UNDEFINED, false},
        {"words of one digit", "C@A0000120 1 2 3 4 5 6 7 8\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, false},
        {"a word of 9 digits", line + "C@A0000140" + seven + " 003020100\n", BROKEN, 6, MFIO_START_OF_UNDEFINED, true},
        {"a word of 7 digits", "C@A0000140" + seven + " 3020100\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, false},
        {"a word glued to a letter", "C@A0000140" + seven + " 0302010G\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, false},
        {"an address of 7 digits", "C@000120" + words + "\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, false},
        {"address only", "C@A0000120\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, false},
        {"nothing behind the prefix", "C@\n", BROKEN, 5, MFIO_START_OF_UNDEFINED, false},
        {"address off the 32-byte grid", "C@A0000110" + words + "\nSTART_OF_TDR\n", BROKEN, 5,
         MFIO_START_OF_UNDEFINED, false},
        {"a line too long", line + "C@A0000140" + words + std::string(70000, ' ') + "\n", "Line too long", 6,
         MFIO_START_OF_UNDEFINED, true},
        {"a trace line glued to the trace's marker", line + "START_OF_TDR 00 01 02 03\n", MFIO_TXT_MARKER_DAMAGED, 6,
         MFIO_START_OF_UNDEFINED, true},
        {"the section's own marker again does not end the section", "START_OF_CODE_IN_TRACE\n" + line,
         "ERROR no trace data in file", 0, MFIO_START_OF_UNDEFINED, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        dm.init(TC39X_B, nullptr);
        SectionLines s(r.text);
        mfio_section_et next = MFIO_START_OF_CODE_IN_TRACE;
        uint32_t at = 99;
        const char* result = mfio_read_code_in_trace(s.lines, &dm, &next, &at);
        EXPECT_STREQ(result, r.result);
        if (r.result != nullptr) {
            EXPECT_EQ(at, r.line);
        }
        EXPECT_EQ(next, r.next);
        uint32_t addr = 0, w[8] = {};
        ASSERT_EQ(dm.get_next_code_in_trace(&addr, w, true) != 0, r.stored);
        if (!r.stored) continue;
        EXPECT_EQ(addr, 0xA0000120u);
        // Read from right to left, the line gives the bytes from the lowest address up.
        uint64_t v = 0, va = 0;
        EXPECT_EQ(dm.get_code_value(0, 0x80000120, 4, &v, &va), MDM_CONT_VALID_VALUE);
        EXPECT_EQ(v, 0x03020100u);
        EXPECT_EQ(w[7], 0x77777777u);
    }
}

// Code lines with the image tag and a mask are program-image code: they make the ".mcds"
// source the only source, which answers as the image did; any other text behind the nine
// numbers refuses the line.
TEST_F(Sections, ProgramImageCodeLines)
{
    const char* const BROKEN = "ERROR in section CODE_IN_TRACE)";
    const std::string words = " 77777777 66666666 55555555 44444444 33333333 22222222 11111111 03020100";
    struct Row {
        const char* what;
        std::string line;
        const char* result;
        uint32_t image_mask;  // stored as image code with this mask (0: not)
    };
    const Row rows[] = {
        {"image code, whole block", "C@80000120" + words + "  ELF FFFFFFFF", nullptr, 0xFFFFFFFF},
        {"image code, first bytes", "C@80000120" + words + " ELF 0000000F", nullptr, 0xF},
        {"image code held by the image at another address", "C@A0000120" + words + "  ELF FFFFFFFF 80000120", nullptr,
         0xFFFFFFFF},
        {"other text behind the words", "C@80000120" + words + "  DEV 0000000F", BROKEN, 0},
        {"tag glued to the words' end", "C@80000120" + words + "ELF 0000000F", BROKEN, 0},
        {"tag without mask", "C@80000120" + words + "  ELF", BROKEN, 0},
        {"mask of more than 8 digits", "C@80000120" + words + "  ELF 1FFFFFFFF", BROKEN, 0},
        {"mask of 7 digits", "C@80000120" + words + "  ELF FFFFFFF", BROKEN, 0},
        {"mask glued to a letter", "C@80000120" + words + "  ELF FFFFFFFG 80000120", BROKEN, 0},
        {"image address off the 32-byte grid", "C@A0000120" + words + "  ELF FFFFFFFF 80000124", BROKEN, 0},
        {"text behind the image address", "C@A0000120" + words + "  ELF FFFFFFFF 80000120 x", BROKEN, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        dm.init(TC39X_B, nullptr);
        dm.elf_file_unload_all();
        SectionLines s(r.line + "\nSTART_OF_TDR\n");
        mfio_section_et next = MFIO_START_OF_CODE_IN_TRACE;
        EXPECT_STREQ(mfio_read_code_in_trace(s.lines, &dm, &next), r.result);
        uint32_t addr = 0, w[8] = {};
        EXPECT_EQ(dm.get_next_code_in_trace(&addr, w, true), 0u);
        ASSERT_EQ(dm.get_num_elf_files(), r.image_mask != 0 ? 1u : 0u);
        if (r.image_mask == 0) continue;
        EXPECT_STREQ(dm.elf_file_name(0), "Symbols and code from .mcds file");
        uint64_t v = 0, va = 0;
        EXPECT_EQ(dm.get_code_value(0, 0x80000120, 4, &v, &va), MDM_CONT_VALID_VALUE);
        EXPECT_EQ(v, 0x03020100u);
        // Behind the image's last byte no code starts.
        EXPECT_EQ(dm.get_code_value(0, 0x80000124, 2, &v, &va),
                  r.image_mask == 0xFFFFFFFF ? MDM_CONT_VALID_VALUE : MDM_CONT_ERROR);
    }
}

// The line that marks a binary trace section is looked for among the lines in front of the
// marker line the line reader read last, exactly as the writer puts them; the stream stands
// right behind the marker line, where the binary bytes begin.
TEST(TraceSection, MarkedBinary)
{
    struct Row {
        const char* what;
        std::string text;
        mfio_section_et section;
        bool binary;
        uint32_t damaged;  // the line of those that mark a binary trace that is damaged (0: none)
    };
    const Row rows[] = {
        {"blocks as written", "x\n\nTRACE_DATA_BINARY\n\nSTART_OF_MTSC\n", MFIO_START_OF_MTSC, true, 0},
        {"memory layout as written", "\nTRACE_DATA_BINARY\n\nSTART_OF_TDR\n", MFIO_START_OF_TDR, true, 0},
        {"line ends of a Windows editor", "\r\nTRACE_DATA_BINARY\r\n\r\nSTART_OF_TDR\r\n", MFIO_START_OF_TDR, true, 0},
        {"at the start of the stream", "TRACE_DATA_BINARY\n\nSTART_OF_TDR\n", MFIO_START_OF_TDR, true, 0},
        {"another marker", "\nTRACE_DATA_BINARY\n\nSTART_OF_TDR\n", MFIO_START_OF_MTSC, false, 4},
        {"no line", "x\n\nSTART_OF_TDR\n", MFIO_START_OF_TDR, false, 0},
        // Read unmarked, binary trace would go to the dump reader: the damage is named.
        {"no empty line between", "\nTRACE_DATA_BINARY\nSTART_OF_TDR\n", MFIO_START_OF_TDR, false, 3},
        {"another line between", "\nTRACE_DATA_BINARY\nx\nSTART_OF_TDR\n", MFIO_START_OF_TDR, false, 3},
        {"the line's end only", "_DATA_BINARY\n\nSTART_OF_TDR\n", MFIO_START_OF_TDR, false, 0},
        {"other text on the marker's line", "\nTRACE_DATA_BINARY\n\nx START_OF_TDR\n", MFIO_START_OF_TDR, false, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TextStream s(r.text + "trace");
        CMfioLineReader lines(s.f, MFIO_MAX_SECTION_LINE);
        for (auto n = std::count(r.text.begin(), r.text.end(), '\n'); n > 0; --n) ASSERT_TRUE(lines.next());
        EXPECT_EQ(mfio_trace_marked_binary(lines, r.section), r.binary);
        uint32_t line = 0;
        EXPECT_EQ(mfio_trace_mark_damaged(lines, r.section, &line), r.damaged != 0);
        if (r.damaged != 0) {
            EXPECT_EQ(line, r.damaged);
        }
        EXPECT_EQ(std::ftell(s.f), static_cast<long>(r.text.size()));
    }
}

// The marker lines stand alone in their lines, and a line one damaged byte away from one is no
// other tool's line: in the head of a file (whose other lines are those of the configuration
// file, other tools' lines among them) and in the sections such a line would take a section,
// or its first lines, out of the file without a word. So would a symbol or code line in the
// head, whose section's marker is damaged or lost.
TEST(TraceSection, MarkerLinesAndTheHead)
{
    const char* const MARKER = MFIO_TXT_MARKER_DAMAGED;
    const char* const IN_HEAD = MFIO_TXT_SECTION_LINE_IN_HEAD;
    const struct {
        const char* line;
        const char* head;  // what the head's judge answers
    } rows[] = {
        // Markers as the readers find them: anywhere in a line, blanks behind the last one.
        {"START_OF_TDR", nullptr},
        {"START_OF_MCDS_CONFIG", nullptr},
        {"x START_OF_MTSC START_OF_TDR", nullptr},
        {"START_OF_TDR  ", nullptr},
        {"TRACE_DATA_BINARY", nullptr},
        // The next line glued on, lost to its section.
        {"START_OF_SYMBOLS_IN_TRACE CS@80000000 40 main", MARKER},
        {"START_OF_TDR00 01 02 03", MARKER},
        {"START_OF_MCDS_CONFIGFA010004 12000000 MCDS_OCS", MARKER},
        // The line that marks a binary trace is exactly that line.
        {" TRACE_DATA_BINARY", MARKER},
        {"TRACE_DATA_BINARY x", MARKER},
        // One character changed, lost or added; blanks around the line left out.
        {"START_OF_SYMBOLS_IN_TRACX", MARKER},
        {"  START_OF_CODE_IN_TRACX  ", MARKER},
        {"START_OF_TD", MARKER},
        {"TART_OF_MTSC", MARKER},
        {"START_OF_TTDR", MARKER},
        {"START_OF TDR", MARKER},
        {"TRACE_DATA_BINARX", MARKER},
        // In another case: no tool writes a marker so.
        {"start_of_tdr", MARKER},
        {" Start_Of_Code_In_Trace", MARKER},
        {"trace_data_binary", MARKER},
        // A marker whose character became a line feed: its pieces, the longer of at least half
        // its length.
        {"START_OF", MARKER},
        {"SYMBOLS_IN_TRACE", MARKER},
        {"OF_TDR", MARKER},
        // Other tools' lines.
        {"START", nullptr},
        {"_TDR", nullptr},
        {"", nullptr},
        {"1702684800 build started", nullptr},
        {"Default x", nullptr},
        {"McdsToolUsed=\"x\"", nullptr},
        {"note: C@ lines follow", nullptr},
        {"START_OF_SYMBOLS_AND_CODE_IN_TRACE", nullptr},
        // Lines of the symbols and code sections, as their readers take them.
        {"CS@80000100   40 main", IN_HEAD},
        {" \tds@70000010 4 counter", IN_HEAD},
        {"C@A0000100 00000000", IN_HEAD},
        {"c@", IN_HEAD},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(mfio_mcds_head_line(r.line), r.head);
        EXPECT_EQ(mfio_marker_damaged(r.line), r.head == MARKER);
    }
}

// What the lookups used, as the writers walk it: code and data symbols, by address and by
// name, and the blocks of image code. It is the snapshot of a decoding: kept, names and all,
// when the sources or the device change, emptied only when a decoding starts again; the
// host's own queries note nothing, and nothing is noted with the recording off.
TEST_F(Sections, RecordedInTraceUntilTheNextDecoding)
{
    const std::string elf = dctest::writeCodeImage("rs_in_trace.elf");
    const char* alert = nullptr;
    auto walk = [&] {
        std::string w;
        mdm_content_st c;
        for (bool first = true; dm.get_next_code_symbol_in_trace(&c, first); first = false) w += std::string(c.symbol) + " ";
        for (bool first = true; dm.get_next_data_symbol_in_trace(&c, first); first = false) w += std::string(c.symbol) + " ";
        CMcdsInTrace::CodeBlock block;
        char b[40];
        for (bool first = true; dm.get_next_code_used(&block, first); first = false) {
            std::snprintf(b, sizeof b, "%8.8X%s/%8.8X@%8.8X ", block.addr, block.device ? "dev" : "", block.mask,
                          block.image_addr);
            w += b;
        }
        return w;
    };
    auto lookups = [&](uint32_t f1_at) {
        mdm_content_st c;
        uint64_t v = 0, va = 0;
        dm.get_content_code(0, f1_at, 4, &c, &v, &va);
        dm.get_content_data(0, 0x90000012, &c, 0);
        EXPECT_TRUE(dm.get_symbol_info(false, "dspr_table", nullptr, nullptr, 255));
        // The end of the image: the bytes the image delivered there.
        dm.get_content_code(0, 0x8000007E, 4, &c, &v, &va);
    };
    const std::string used = "f1 dspr_table lmu_counter A0000000/FFFFFFFF@80000000 A0000060/FFFFFFFF@80000060 ";
    dm.set_options(MCTRL_RCFD_ALWAYS, true);
    ASSERT_EQ(dm.elf_file_load(elf.c_str(), false, &alert), 0);
    lookups(0xA0000010);  // the uncached view of f1
    EXPECT_EQ(walk(), used);

    ASSERT_EQ(dm.elf_file_load(elf.c_str(), true, &alert), 0);
    EXPECT_EQ(walk(), used);
    dm.elf_file_unload_all();
    EXPECT_EQ(walk(), used) << "the names outlive the file";
    ASSERT_EQ(dm.elf_file_load(elf.c_str(), false, &alert), 0);
    dm.init(TC39X_B, nullptr);
    EXPECT_EQ(walk(), used);
    {
        const CMcdsDeviceModel::Live live(dm);
        lookups(0xA0000020);
    }
    EXPECT_EQ(walk(), used) << "the host's own queries";
    dm.restart_in_trace();
    EXPECT_EQ(walk(), "");
    dm.set_options(MCTRL_RCFD_ALWAYS, false);
    lookups(0xA0000010);
    EXPECT_EQ(walk(), "");
}

TEST_F(Sections, SymbolsAndCodeWriters)
{
    ASSERT_EQ(std::strlen(MFIO_CODE_RULER), 83u);
    EXPECT_EQ(written([&](FILE* f) { mfio_write_symbols_in_trace(f, &dm); }), "\nSTART_OF_SYMBOLS_IN_TRACE\n");
    EXPECT_EQ(written([&](FILE* f) { mfio_write_code_in_trace(f, &dm); }),
              std::string("\nSTART_OF_CODE_IN_TRACE\n") + MFIO_CODE_RULER);

    // Symbols the decoding touched, when the device model records them.
    const std::string elf = dctest::writeCodeImage("rs_code.elf");
    const char* alert = nullptr;
    ASSERT_EQ(dm.elf_file_load(elf.c_str(), false, &alert), 0);
    dm.set_options(MCTRL_RCFD_ALWAYS, true);
    mdm_content_st c;
    uint64_t v = 0, va = 0;
    // Device code of a file at the uncached addresses of both functions: without a device the
    // lookups read it there and from the image.
    const uint32_t words[8] = {0x03020100, 0x07060504, 0, 0, 0, 0, 0, 0xFFFFFFFF};
    dm.set_code_in_trace(0xA0000040, words);
    dm.set_code_in_trace(0xA0000000, words);
    dm.set_code_in_trace(0xA0000100, words);  // no lookup reads it: not written
    dm.get_content_code(0, 0x80000050, 2, &c, &v, &va);
    dm.get_content_code(0, 0x80000010, 2, &c, &v, &va);
    dm.data_addr_in_trace(0x90000012);
    EXPECT_EQ(written([&](FILE* f) { mfio_write_symbols_in_trace(f, &dm); }),
              "\nSTART_OF_SYMBOLS_IN_TRACE\nCS@80000000   40 f1\nCS@80000040   20 f2\n\nDS@90000010    4 lmu_counter\n");

    // The blocks of device code and of the image the lookups above read, ascending by
    // device-access address; the image's block first where both lie at one address, with the
    // address the image holds it at.
    EXPECT_EQ(written([&](FILE* f) { mfio_write_code_in_trace(f, &dm); }),
              std::string("\nSTART_OF_CODE_IN_TRACE\n") + MFIO_CODE_RULER +
                  "C@A0000000 8D8A8784 817E7B78 75726F6C 69666360 5D5A5754 514E4B48 45423F3C 39363330  ELF FFFFFFFF 80000000\n"
                  "C@A0000000 FFFFFFFF 00000000 00000000 00000000 00000000 00000000 07060504 03020100\n"
                  "C@A0000040 4D4A4744 413E3B38 35322F2C 29262320 1D1A1714 110E0B08 0502FFFC F9F6F3F0  ELF FFFFFFFF 80000040\n"
                  "C@A0000040 FFFFFFFF 00000000 00000000 00000000 00000000 00000000 07060504 03020100\n");
}

TEST(TraceWriter, TextAndBinaryForms)
{
    std::vector<uint8_t> t(2048);
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>(i);
    auto lineOf = [](const std::string& text, size_t n) {
        size_t at = 0;
        for (size_t i = 0; i < n; ++i) at = text.find('\n', at) + 1;
        return text.substr(at, text.find('\n', at) - at);
    };
    std::string line0;
    for (int i = 31; i >= 0; --i) {
        char b[4];
        std::snprintf(b, sizeof b, "%2.2X ", i);
        line0 += b;
    }
    // Blocks: the first line of each names the block, its last line the qualifier line.
    const std::string mtsc = written([&](FILE* f) { mfio_write_trace_data(f, t.data(), 2048, MCTRL_TDF_MTSC, true, true); });
    EXPECT_EQ(lineOf(mtsc, 0), "");
    EXPECT_EQ(lineOf(mtsc, 1), "START_OF_MTSC");
    EXPECT_EQ(lineOf(mtsc, 2), line0 + "  MTSC  0");
    EXPECT_EQ(lineOf(mtsc, 3).substr(96), "  0020");
    EXPECT_EQ(lineOf(mtsc, 33).substr(96), "  qline 0");
    EXPECT_EQ(lineOf(mtsc, 34).substr(96), "  MTSC  1");
    EXPECT_EQ(lineOf(mtsc, 65).substr(96), "  qline 1");
    EXPECT_EQ(std::count(mtsc.begin(), mtsc.end(), '\n'), 2 + 64);

    // Memory layout: the byte offset on every line; a short last line is completed with zeros.
    const std::string tdr = written([&](FILE* f) { mfio_write_trace_data(f, t.data(), 1064, MCTRL_TDF_TDR, true, true); });
    EXPECT_EQ(lineOf(tdr, 1), "START_OF_TDR");
    EXPECT_EQ(lineOf(tdr, 2), line0 + "  0000");
    EXPECT_EQ(lineOf(tdr, 34).substr(96), "  0400");
    EXPECT_EQ(lineOf(tdr, 35).substr(0, 24 * 3), [] {
        std::string z;
        for (int i = 0; i < 24; ++i) z += "00 ";
        return z;
    }());
    EXPECT_EQ(lineOf(tdr, 35).substr(24 * 3), "27 26 25 24 23 22 21 20   0420");
    EXPECT_EQ(std::count(tdr.begin(), tdr.end(), '\n'), 2 + 34);

    const std::string bin = written([&](FILE* f) { mfio_write_trace_data(f, t.data(), 100, MCTRL_TDF_TDR, true, false); });
    // Binary bytes follow the line that says so.
    EXPECT_EQ(bin, "\nTRACE_DATA_BINARY\n\nSTART_OF_TDR\n" + std::string(t.begin(), t.begin() + 100));
    EXPECT_EQ(written([&](FILE* f) { mfio_write_trace_data(f, t.data(), 64, MCTRL_TDF_MTSC, false, false); }),
              std::string(t.begin(), t.begin() + 64));
}
