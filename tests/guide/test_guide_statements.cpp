// What the user guide (docs/guide.md) says the libraries do where they answer success or pass
// something over without a word, asked of the built libraries as a host asks them (dlopen):
// a wrong or missing ELF file, the length of an instruction listing, the lines a ".mcdsc"
// reader skips and a file cut short, a ".mcds" file cut inside its trace, the names of data
// objects at CPU-local addresses, and the failure rows of the guide's tables for calls that
// refuse (a decoding short of memory among them). Each test reads the guide's own words (its
// quoted texts, its numbers, its table rows) and fails when the guide and the libraries part.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_sweep.h"  // allocations of the whole program fail on request
#include "elf_builder.h"
#include "endless_input.h"
#include "guide_recording.h"
#include "pelra_api.h"
#include "quenta_api.h"

namespace {

using guidetest::TC39X_B;

std::string readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& name, const std::string& text)
{
    std::ofstream out(name, std::ios::binary);
    out << text;
}

// The guide's paragraphs (a list item is a paragraph of its own), each on one line.
std::vector<std::string> guideParagraphs()
{
    std::vector<std::string> out;
    std::istringstream in(readFile(ORVO_GUIDE_PATH));
    std::string line, cur;
    auto flush = [&]() {
        if (!cur.empty()) out.push_back(cur);
        cur.clear();
    };
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line.compare(first, 2, "- ") == 0 || line[0] == '|') flush();
        if (first == std::string::npos) continue;
        cur += (cur.empty() ? "" : " ") + line.substr(first);
    }
    flush();
    return out;
}

// The paragraph that holds the words given (the test fails when there is none).
std::string guideParagraph(const std::string& words)
{
    for (const std::string& p : guideParagraphs())
        if (p.find(words) != std::string::npos) return p;
    ADD_FAILURE() << "the guide has no paragraph with \"" << words << "\"";
    return "";
}

// The texts a paragraph quotes ("...").
std::vector<std::string> quotedTexts(const std::string& paragraph)
{
    std::vector<std::string> out;
    const std::regex q("\"([^\"]+)\"");
    for (auto m = std::sregex_iterator(paragraph.begin(), paragraph.end(), q); m != std::sregex_iterator(); ++m)
        out.push_back((*m)[1]);
    return out;
}

// What a pattern of the guide holds in a group ("" when the guide does not say it).
std::string guideWords(const std::string& paragraph, const std::string& pattern, int group = 1)
{
    std::smatch m;
    if (!std::regex_search(paragraph, m, std::regex(pattern))) {
        ADD_FAILURE() << "the guide does not say /" << pattern << "/: " << paragraph;
        return "";
    }
    return m[group];
}

// A number the guide says (-1 when it does not say it).
long guideNumber(const std::string& paragraph, const std::string& pattern, int group = 1, int base = 10)
{
    const std::string words = guideWords(paragraph, pattern, group);
    return words.empty() ? -1 : std::stol(words, nullptr, base);
}

// The lines of a column whose lines are joined with '\n'.
std::vector<std::string> lines(const char* text)
{
    std::vector<std::string> out;
    std::istringstream in(text != nullptr ? text : "");
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

// A recording of the generated program on CPU0 of a TC39x, its ".mcdsc" file and the ELF
// files the tests give the decoder for it.
struct Recording : guidetest::RecordingFiles {
    static std::string dir() { return std::string(ORVO_TEST_TMP_DIR) + "/guide_statements_" + std::to_string(getpid()); }
    std::string base = dir();
    std::vector<std::string> files;

    Recording() : RecordingFiles(dir() + ".mcdsc") {}
    ~Recording()
    {
        for (const std::string& f : files) std::remove(f.c_str());
    }

    // An ELF file of the program's functions over other bytes: the program's code placed
    // `shift` bytes higher (the functions moved with it), or `fill` in place of every byte.
    std::string elf(const std::string& name, uint32_t shift, int fill = -1)
    {
        std::vector<uint8_t> bytes(shift, 0);
        bytes.insert(bytes.end(), program.code.code().begin(), program.code.code().end());
        if (fill >= 0) std::fill(bytes.begin(), bytes.end(), static_cast<uint8_t>(fill));
        elf_test::ElfBuilder b;
        const uint32_t at = program.code.base();
        b.add_segment_section(".text", b.add_segment(at, at, bytes));
        for (const tcprog::Function& f : program.code.functions()) b.add_function(f.name, f.start + shift, f.size);
        return write(name, b.build());
    }
    // The program's code where it did not run.
    std::string elfElsewhere(const std::string& name)
    {
        elf_test::ElfBuilder b;
        b.add_segment_section(".text", b.add_segment(0x80100000, 0x80100000, program.code.code()));
        return write(name, b.build());
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        files.push_back(base + "_" + name);
        elf_test::write_file(files.back(), bytes);
        return files.back();
    }

    // Configures the decoder with the recording's file, loads the ELF file (none for "") and
    // decodes; answers the decoding's result.
    orvo_return_et decodeWith(const std::string& elf_name) const
    {
        const dapi::Quenta& q = dapi::api();
        q.elf_file_unload_all();
        EXPECT_EQ(q.set_mcdsconfig_with_file(mcdsc.c_str()), ORVO_RET_SUCCESS) << q.error();
        if (!elf_name.empty()) {
            // The counter of the decoding before still counts: a load answers its result.
            const orvo_return_et loaded = q.elf_file_load(elf_name.c_str(), 0);
            EXPECT_TRUE(loaded == ORVO_RET_SUCCESS || loaded == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
        }
        return q.decode(trace.data(), static_cast<uint32_t>(trace.size() / 1024), MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
    }
};

// The rows of the last decoding in the guide's listing form (QUENTA_MSO_BSCMA, at most
// `most` instruction lines).
struct Row {
    quenta_msg_st m;
    std::string operation;
    std::vector<std::string> addr, comment;
};

std::vector<Row> rows(uint32_t most = 256)
{
    const dapi::Quenta& q = dapi::api();
    std::vector<Row> out;
    for (int32_t i = 0; i < q.get_num_msg(); ++i) {
        Row r{};
        EXPECT_EQ(q.get_msg(i, &r.m), i);
        quenta_msg_str_st s;
        const uint32_t n = q.get_msg_str(&r.m, QUENTA_MSO_BSCMA, most, &s);
        r.operation = s.operation;
        r.addr = lines(s.addr);
        r.comment = lines(s.comment);
        EXPECT_LE(r.addr.size(), n);
        out.push_back(r);
    }
    return out;
}

bool isCpuProgramTrace(const quenta_msg_st& m)
{
    return m.msg_type == MCTRL_MT_PTU && m.opoint == MCTRL_OPOINT_CPU0;
}

}  // namespace

// "A wrong or missing ELF file need not count": code that is not the program, or no code,
// decodes with success and every counter 0, and the listing shows it with the texts the
// guide quotes; code the trace's addresses fall into the middle of counts as eiaa.
TEST(GuideFlow, WrongOrMissingCodeDecodesWithoutCountsAndTheListingShowsIt)
{
    const dapi::Quenta& q = dapi::api();
    Recording rec;
    struct Case {
        const char* what;
        std::string elf;
        bool counts;  // eiaa counts
    };
    const Case cases[] = {
        {"no ELF file", "", false},
        {"the code where the program did not run", rec.elfElsewhere("elsewhere.elf"), false},
        {"code filled with NOPs", rec.elf("nop.elf", 0, 0x00), false},
        {"the functions moved", rec.elf("moved.elf", 0x140), false},
        {"the code moved by half an instruction", rec.elf("half.elf", 2), true},
        {"another program", flowgen::ProgramBuilder(99).build().code.write_elf("other.elf"), true},
    };
    rec.files.push_back(cases[5].elf);

    std::string shown;  // the operations and comments of every listing
    bool nop_run_end = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const orvo_return_et ret = rec.decodeWith(c.elf);
        const quenta_error_counter_st e = *q.get_error_counter();
        EXPECT_EQ(e.eitm, 0u);
        EXPECT_EQ(e.wced, 0u);
        if (c.counts) {
            EXPECT_EQ(ret, ORVO_RET_TRACE_DECODING_ERRORS);
            EXPECT_GT(e.eiaa, 0u);
        } else {
            EXPECT_EQ(ret, ORVO_RET_SUCCESS) << q.error();
            EXPECT_EQ(e.sum_of_all, 0u);
        }
        const std::vector<Row> all = rows();
        ASSERT_GT(all.size(), 100u);
        size_t ipx = 0, program_trace = 0;
        for (const Row& r : all) {
            shown += r.operation + "\n";
            for (const std::string& l : r.comment) shown += l + "\n";
            if (!isCpuProgramTrace(r.m)) continue;
            ++program_trace;
            if (r.operation == "IPx" && r.comment.empty()) ++ipx;
            if (r.operation == "IP" && r.comment.size() > 1 && r.comment.back() == "NOP") nop_run_end = true;
        }
        // Without code every program-trace row shows no instruction.
        EXPECT_GT(program_trace, 100u);
        if (c.elf.empty() || std::string(c.what).find("did not run") != std::string::npos) {
            EXPECT_EQ(ipx, program_trace);
        } else {
            EXPECT_LT(ipx, program_trace);
        }
    }
    // A run of NOPs ends where the trace says a flow change was.
    EXPECT_TRUE(nop_run_end);

    const std::string paragraph = guideParagraph("**A wrong or missing ELF file need not count.**");
    EXPECT_NE(paragraph.find("`ORVO_RET_SUCCESS` with every counter 0"), std::string::npos) << paragraph;
    const std::vector<std::string> texts = quotedTexts(paragraph);
    EXPECT_FALSE(texts.empty()) << paragraph;
    for (const std::string& t : texts) EXPECT_NE(shown.find(t), std::string::npos) << "no listing shows \"" << t << "\"";
}

// "`line` 11 gives at most 12 lines": `line` is the most instruction lines of a listing; a
// longer run shows its first that many and the "..." line, which is then the last line (the
// message's own): the instructions behind the cut, the one that made the message among them,
// are not shown; smaller values count as the least.
TEST(GuideListing, LineIsTheMostInstructionLinesBeforeTheEllipsis)
{
    const dapi::Quenta& q = dapi::api();
    Recording rec;
    // NOPs in place of the code: 16-bit instructions, long runs.
    ASSERT_EQ(rec.decodeWith(rec.elf("nop.elf", 0, 0x00)), ORVO_RET_SUCCESS) << q.error();
    const std::string paragraph = guideParagraph("`line` is the most instruction lines");
    const long least = guideNumber(paragraph, "values below (\\d+) count as (\\d+)");
    EXPECT_EQ(least, guideNumber(paragraph, "values below (\\d+) count as (\\d+)", 2));
    const long asked = guideNumber(paragraph, "`line` (\\d+) gives at most (\\d+) lines");
    const long most = guideNumber(paragraph, "`line` (\\d+) gives at most (\\d+) lines", 2);
    ASSERT_GT(least, 0);
    // What the last line of a listing cut short is, and that the message's instruction is gone.
    EXPECT_NE(paragraph.find("in a listing cut short the \"...\" line"), std::string::npos) << paragraph;
    EXPECT_NE(paragraph.find("the one that made the message among them, are not shown"), std::string::npos)
        << paragraph;

    // The longest run of the decoding, whole.
    quenta_msg_st longest{};
    size_t run = 0;
    for (const Row& r : rows(256)) {
        if (isCpuProgramTrace(r.m) && r.addr.size() > run && r.addr.back() != "...") {
            run = r.addr.size();
            longest = r.m;
        }
    }
    ASSERT_GT(run, static_cast<size_t>(least) + 8) << "no run long enough";

    auto listing = [&](uint32_t line) {
        quenta_msg_str_st s;
        const uint32_t n = q.get_msg_str(&longest, QUENTA_MSO_BSCMA, line, &s);
        const std::vector<std::string> addr = lines(s.addr), comment = lines(s.comment);
        EXPECT_EQ(addr.size(), n);
        EXPECT_EQ(comment.size(), n);
        return std::make_pair(addr, comment);
    };
    EXPECT_EQ(listing(static_cast<uint32_t>(asked)).first.size(), static_cast<size_t>(most));
    // The whole listing: its last line is the instruction that made the message.
    const std::vector<std::string> whole = listing(static_cast<uint32_t>(run)).first;
    ASSERT_EQ(whole.size(), run);
    const std::string own = whole.back();
    for (const uint32_t line : {0u, 1u, static_cast<uint32_t>(least) - 1, static_cast<uint32_t>(least),
                                static_cast<uint32_t>(least) + 1, static_cast<uint32_t>(run) - 1,
                                static_cast<uint32_t>(run), static_cast<uint32_t>(run) + 5}) {
        SCOPED_TRACE("line " + std::to_string(line));
        const auto [addr, comment] = listing(line);
        const size_t instructions = std::max<size_t>(line, static_cast<size_t>(least));
        if (instructions >= run) {
            EXPECT_EQ(addr.size(), run);
            EXPECT_NE(addr.back(), "...");
            continue;
        }
        ASSERT_EQ(addr.size(), instructions + 1);
        EXPECT_EQ(addr.back(), "...");
        EXPECT_EQ(comment.back(), "...");
        for (size_t i = 0; i < instructions; ++i) {
            EXPECT_EQ(addr[i], whole[i]) << i;
            EXPECT_EQ(comment[i], "NOP") << i;
        }
        EXPECT_EQ(std::find(addr.begin(), addr.end(), own), addr.end()) << own << " is shown";
    }
}

// "What the ".mcdsc" reader passes over": lines of other tools are skipped; a register or
// keyword line it cannot read whole is refused with its line named; a file cut between two lines loads
// with the lines before the cut, in both libraries.
TEST(GuideFiles, McdscReaderSkipsOtherLinesAndMissesACutBetweenLines)
{
    const dapi::Quenta& q = dapi::api();
    const cfgtest::Pelra& p = cfgtest::api();
    const Recording rec;
    const std::string paragraph = guideParagraph("**What the \".mcdsc\" reader passes over.**");
    for (const char* says : {"A register line starts with a hexadecimal number of at most 32 bits",
                             "the lines of other tools", "are skipped without a word",
                             "a time stamp such as `1702684800 build started`, a commit hash",
                             "Windows line ends (also converted twice",
                             "A register line or a keyword line it cannot read whole",
                             "refuse the file with the line named", "A file cut short between two lines is not detected"})
        EXPECT_NE(paragraph.find(says), std::string::npos) << says;

    const std::string text = readFile(rec.mcdsc);
    const std::string name = rec.base + "_edited.mcdsc";
    // The HOT sequence of a file as the configurator loads it, and the decoder's answer.
    auto load = [&](const std::string& file_text, orvo_return_et want) {
        writeFile(name, file_text);
        EXPECT_EQ(q.set_mcdsconfig_with_file(name.c_str()), want) << q.error();
        const orvo_return_et ret = p.load_mcdsc_file(name.c_str());
        const std::string text = ret == ORVO_RET_SUCCESS ? "" : p.error();
        EXPECT_EQ(ret, want) << text;
        const orvo_mcdsc_st* r = nullptr;
        EXPECT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &r, nullptr), ORVO_RET_SUCCESS);
        return std::make_pair(cfgtest::entries(r), text);
    };
    const auto saved = load(text, ORVO_RET_SUCCESS).first;

    // Lines of another tool among the register lines, numbers among them.
    const size_t first_register = text.find("\nF") + 1;
    ASSERT_NE(first_register, 0u);
    EXPECT_EQ(load(text.substr(0, first_register) + "OtherToolSetting=42\n; a remark\n\n1702684800 build started\n" +
                       "123456789\n3b18e512dba79e4c8300dd08aeb37f8e728b8dad Merge\n" + text.substr(first_register),
                   ORVO_RET_SUCCESS)
                  .first,
              saved);
    // Windows line ends converted twice, the last line ending in a carriage return.
    std::string twice;
    for (const char c : text) twice += c == '\n' ? std::string("\r\r\n") : std::string(1, c);
    twice.back() = '\r';
    EXPECT_EQ(load(twice, ORVO_RET_SUCCESS).first, saved);

    // Cut between two lines: loads, with fewer registers than were saved.
    const size_t num_lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    ASSERT_GT(num_lines, 20u);
    for (const size_t keep : {num_lines / 3, num_lines / 2, num_lines - 2}) {
        SCOPED_TRACE("the first " + std::to_string(keep) + " lines");
        size_t end = 0;
        for (size_t i = 0; i < keep; ++i) end = text.find('\n', end) + 1;
        const auto cut = load(text.substr(0, end), ORVO_RET_SUCCESS).first;
        EXPECT_NE(cut, saved);
        EXPECT_LT(cut.size(), saved.size());
    }

    // A register line it cannot read whole: refused with its line named; the model stays.
    const auto kept = load(text, ORVO_RET_SUCCESS).first;
    const size_t line_no = static_cast<size_t>(std::count(text.begin(), text.begin() + first_register, '\n')) + 1;
    const auto refused = load(text.substr(0, first_register) + "FA010004 123456789\n" + text.substr(first_register),
                              ORVO_RET_ERROR_MCDSC_FILE);
    EXPECT_EQ(refused.first, kept);
    EXPECT_NE(refused.second.find(" in line " + std::to_string(line_no) + " of MCDS config file"), std::string::npos)
        << refused.second;
    std::remove(name.c_str());
}

// "A file cut short inside its trace ... loads": a binary trace cut anywhere in it, and a text
// trace cut between two lines, load with success and fewer messages, the first ones of the
// whole file; a text trace cut among a line's bytes is refused (also right behind a byte's first
// digit), behind them it loads; a cut before the trace is refused, and the decoding before stays.
TEST(GuideFiles, McdsCutInsideTheTraceLoadsWithFewerMessages)
{
    const dapi::Quenta& q = dapi::api();
    Recording rec;
    const std::string good = rec.base + "_good.elf";
    rec.program.code.write_elf_to(good);
    rec.files.push_back(good);
    const std::string paragraph = guideParagraph("A file cut short inside its trace");
    for (const char* says : {"A file cut short inside its trace", "the messages of the trace before the cut",
                             "a binary trace answers `ORVO_RET_SUCCESS`",
                             "a text trace too when the cut falls between two lines",
                             "A cut among a line's bytes is refused", "Trace byte of one hexadecimal digit",
                             "A cut before the trace (in the head, the symbols or the code) is refused"})
        EXPECT_NE(paragraph.find(says), std::string::npos) << says;

    for (const bool ascii : {false, true}) {
        SCOPED_TRACE(ascii ? "text trace" : "binary trace");
        ASSERT_EQ(rec.decodeWith(good), ORVO_RET_SUCCESS) << q.error();
        const std::string saved = rec.base + (ascii ? "_text.mcds" : "_binary.mcds");
        ASSERT_EQ(q.mcds_file_save(saved.c_str(), 1, ascii), ORVO_RET_SUCCESS) << q.error();
        rec.files.push_back(saved);
        const std::string file = readFile(saved);
        ASSERT_EQ(q.mcds_file_load(saved.c_str()), ORVO_RET_SUCCESS) << q.error();
        const std::vector<Row> whole = rows(0);
        const size_t trace = file.find("START_OF_TDR"), symbols = file.find("START_OF_SYMBOLS_IN_TRACE"),
                     code = file.find("START_OF_CODE_IN_TRACE");
        ASSERT_NE(trace, std::string::npos);
        ASSERT_LT(symbols, code);
        ASSERT_LT(code, trace);

        const std::string cut_name = rec.base + "_cut.mcds";
        rec.files.push_back(cut_name);
        auto loadCut = [&](size_t at) {
            EXPECT_EQ(q.mcds_file_load(saved.c_str()), ORVO_RET_SUCCESS) << q.error();
            writeFile(cut_name, file.substr(0, at));
            return q.mcds_file_load(cut_name.c_str());
        };
        // The trace's first half (the second ends in the zero bytes that fill the last KiB).
        const size_t trace_bytes = file.size() - trace;
        for (const size_t part : {5u, 4u, 3u, 2u}) {
            size_t at = trace + trace_bytes / part;
            if (ascii) at = file.find('\n', at) + 1;  // between two lines
            SCOPED_TRACE("cut at byte " + std::to_string(at) + " of " + std::to_string(file.size()));
            ASSERT_EQ(loadCut(at), ORVO_RET_SUCCESS) << q.error();
            const std::vector<Row> cut = rows(0);
            EXPECT_GT(cut.size(), 0u);
            EXPECT_LT(cut.size(), whole.size());
            // The messages before the cut are the whole file's (the last one may end at it).
            for (size_t i = 0; i + 1 < cut.size(); ++i)
                ASSERT_EQ(std::memcmp(&cut[i].m, &whole[i].m, sizeof cut[i].m), 0) << "message " << i;
        }
        if (ascii) {
            // Inside a line: refused when the line lost bytes or a byte lost a digit (the
            // decoding before stays), else loaded, as a trace that may be corrupt at its end.
            size_t refused = 0, one_digit = 0;
            for (size_t at = trace + trace_bytes / 3, n = 0; n < 110; ++n, ++at) {
                SCOPED_TRACE("cut at byte " + std::to_string(at));
                const orvo_return_et ret = loadCut(at);
                const std::string in_line =
                    " in line " +
                    std::to_string(1 + static_cast<size_t>(std::count(file.begin(), file.begin() + at, '\n'))) +
                    " of .mcds file";
                const bool short_line = q.error() == "Trace line of fewer than 32 bytes" + in_line;
                if (short_line || q.error() == "Trace byte of one hexadecimal digit" + in_line) {
                    EXPECT_EQ(ret, ORVO_RET_ERROR_TRACE_FILE);
                    EXPECT_EQ(static_cast<size_t>(q.get_num_msg()), whole.size());
                    ++(short_line ? refused : one_digit);
                    continue;
                }
                EXPECT_TRUE(ret == ORVO_RET_SUCCESS || ret == ORVO_RET_TRACE_DECODING_ERRORS ||
                            ret == ORVO_RET_ERROR_TRACE_FILE)
                    << q.error();
                EXPECT_LT(static_cast<size_t>(q.get_num_msg()), whole.size());
            }
            EXPECT_GT(refused, 0u);
            EXPECT_GT(one_digit, 0u);
        }
        for (const size_t at : {file.find('\n', file.size() / 100) + 1, symbols + (code - symbols) / 2,
                                code + (trace - code) / 2, trace + 4}) {
            SCOPED_TRACE("cut before the trace, at byte " + std::to_string(at));
            EXPECT_EQ(loadCut(at), ORVO_RET_ERROR_TRACE_FILE);
            EXPECT_EQ(static_cast<size_t>(q.get_num_msg()), whole.size());
        }
    }
}

// "An ELF file does not say whose scratchpad a data object linked at a CPU-local address lies
// in": such an object is named at that address for every point, not at the scratchpads'
// global addresses; an object linked at its global address is named there only.
TEST(GuideNames, CpuLocalDataObjectsAreNamedForEveryPoint)
{
    const dapi::Quenta& q = dapi::api();
    const cfgtest::Pelra& p = cfgtest::api();
    const std::string paragraph = guideParagraph("**CPU-local addresses.**");
    const uint32_t local = static_cast<uint32_t>(
        guideNumber(paragraph, "an object at 0x([0-9A-F]{8}) for CPU0 and CPU1 alike", 1, 16));
    ASSERT_EQ(local >> 28, 0xDu) << "a CPU-local data address";
    const uint32_t global = 0x70000000 + (local & 0x0FFFFFFF) + 0x100;  // another word, in CPU0's scratchpad

    const orvo_mcdsc_st* record = nullptr;
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &record, nullptr), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(q.set_mcdsconfig(record, 0), ORVO_RET_SUCCESS) << q.error();
    elf_test::ElfBuilder b;
    b.add_object("local_object", local, 4);
    b.add_object("global_object", global, 4);
    const std::string elf = std::string(ORVO_TEST_TMP_DIR) + "/guide_cpu_local_" + std::to_string(getpid()) + ".elf";
    elf_test::write_file(elf, b.build());
    ASSERT_EQ(q.elf_file_load(elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();

    auto name = [&](mctrl_opoint_et point, uint32_t addr) {
        const mcd_char_t* n = nullptr;
        uint32_t at = 0, size = 0;
        EXPECT_TRUE(q.get_data_symbol(point, addr, &n, &at, &size));
        return std::string(n != nullptr ? n : "");
    };
    struct Cpu {
        mctrl_opoint_et point;
        uint32_t scratchpad;  // its global address
        const char* memory;
    };
    const Cpu cpus[] = {{MCTRL_OPOINT_CPU0, 0x70000000, ".CPU0.DSPR"},
                        {MCTRL_OPOINT_CPU1, 0x60000000, ".CPU1.DSPR"},
                        {MCTRL_OPOINT_CPU2, 0x50000000, ".CPU2.DSPR"}};
    const uint32_t offset = local & 0x0FFFFFFF, global_offset = global & 0x0FFFFFFF;
    for (const Cpu& c : cpus) {
        SCOPED_TRACE(c.memory);
        EXPECT_EQ(name(c.point, local), "local_object");
        EXPECT_EQ(name(c.point, c.scratchpad | offset), c.memory);
        EXPECT_EQ(name(c.point, global), "global_object");
        EXPECT_EQ(name(c.point, 0xD0000000 | global_offset), c.memory);
    }
    // Points other than the CPU pipelines count as CPU0.
    EXPECT_EQ(name(MCTRL_OPOINT_SPB, local), "local_object");
    EXPECT_EQ(name(MCTRL_OPOINT_SPB, 0xD0000000 | global_offset), ".CPU0.DSPR");
    q.elf_file_unload_all();
    std::remove(elf.c_str());
}

namespace {

// A row of the guide's failure tables: the table's library ("pelra" or "quenta"), the calls it
// names, its result and its texts.
struct FailureRow {
    int line = 0;
    std::string library, calls, result;
    std::vector<std::string> texts;
};

std::vector<FailureRow> guideFailureRows()
{
    std::vector<FailureRow> out;
    std::istringstream in(readFile(ORVO_GUIDE_PATH));
    std::string line;
    int n = 0;
    bool failures = false;
    std::string library;
    while (std::getline(in, line)) {
        ++n;
        if (line.rfind("### Configurator failures", 0) == 0) library = "pelra";
        if (line.rfind("### Decoder failures", 0) == 0) library = "quenta";
        if (line.rfind("| call | result | text |", 0) == 0) {
            failures = true;
            continue;
        }
        if (line.empty() || line[0] != '|') {
            failures = false;
            continue;
        }
        if (!failures || line.rfind("| ---", 0) == 0) continue;
        std::vector<std::string> cells;
        std::stringstream s(line.substr(1));
        std::string cell;
        while (std::getline(s, cell, '|')) cells.push_back(cell);
        if (cells.size() < 4) continue;
        std::vector<std::string> texts = quotedTexts(cells[2]);
        // "..., each with ` in line N of ...` behind it" (or "with" for one text): the texts as
        // the library gives them.
        std::smatch each;
        if (std::regex_search(cells[2], each, std::regex("(?:each )?with `([^`]+)` behind it"))) {
            const std::string suffix = std::regex_replace(each[1].str(), std::regex("\\bN\\b"), "%u");
            for (std::string& t : texts) t += suffix;
        }
        out.push_back(FailureRow{n, library, cells[0], cells[1], texts});
    }
    return out;
}

// A quoted text of the guide as a pattern: "%s" and "%u" stand for what the library puts there.
bool textMatches(const std::string& guide_text, const std::string& text)
{
    std::string pattern;
    for (size_t i = 0; i < guide_text.size(); ++i) {
        if (guide_text.compare(i, 2, "%s") == 0 || guide_text.compare(i, 2, "%u") == 0) {
            pattern += ".*";
            ++i;
        } else if (std::strchr(".^$|()[]{}*+?\\", guide_text[i]) != nullptr) {
            pattern += std::string("\\") + guide_text[i];
        } else {
            pattern += guide_text[i];
        }
    }
    return std::regex_match(text, std::regex(pattern));
}

const char* resultName(orvo_return_et r)
{
    switch (r) {
    case ORVO_RET_SUCCESS: return "ORVO_RET_SUCCESS";
    case ORVO_RET_FUNCTION_FAILED: return "ORVO_RET_FUNCTION_FAILED";
    case ORVO_RET_TRACE_DECODING_ERRORS: return "ORVO_RET_TRACE_DECODING_ERRORS";
    case ORVO_RET_ERROR_ELF_FILE: return "ORVO_RET_ERROR_ELF_FILE";
    case ORVO_RET_ERROR_MCDSC_FILE: return "ORVO_RET_ERROR_MCDSC_FILE";  // also ..._JSON_FILE
    case ORVO_RET_ERROR_TRACE_FILE: return "ORVO_RET_ERROR_TRACE_FILE";
    case ORVO_RET_FUNCTION_USED_WRONGLY: return "ORVO_RET_FUNCTION_USED_WRONGLY";
    case ORVO_RET_PARAM_VALUE_NOT_SUPPORTED: return "ORVO_RET_PARAM_VALUE_NOT_SUPPORTED";
    case ORVO_RET_UNKNOWN_ERROR: return "ORVO_RET_UNKNOWN_ERROR";
    default: return "another result";
    }
}

}  // namespace

// Calls refused in ways a new user meets them: each answer (result and text) has its row in
// the guide's failure tables, under the call's name, with that result. A decoding that runs
// short of memory answers the texts of its row.
TEST(GuideFailures, RefusalsHaveTheirRowsInTheTables)
{
    const dapi::Quenta& q = dapi::api();
    const cfgtest::Pelra& p = cfgtest::api();
    const Recording rec;
    const std::string base = std::string(ORVO_TEST_TMP_DIR) + "/guide_failures_" + std::to_string(getpid());
    const std::string folder = base + "_folder";
    std::filesystem::create_directories(folder);
    const std::string empty = base + "_empty.elf";
    writeFile(empty, "");
    // A named pipe without writer: a load waits for it until a signal ends the wait.
    const std::string pipe = base + "_pipe.elf";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    auto waitEnded = [](const std::function<orvo_return_et()>& load) {
        return [load] {
            orvo_test::NoHang guard(60, "a load that waits for a pipe's writer");
            orvo_test::WaitEndingSignal signal(100);
            return load();
        };
    };
    elf_test::ElfBuilder b;
    flowgen::ProgramBuilder(2024).build().code.add_to(b);
    const std::vector<uint8_t> elf = b.build();
    const std::string nul = base + "_nul.mcdsc";
    writeFile(nul, std::string("McdsDeviceUsed=0x20205083\nFA010004 1200") + '\0' + "0000\n");
    const std::string nul_json = base + "_nul.json";
    writeFile(nul_json, std::string("{}\n") + '\0');
    const std::string cut_elf = base + "_cut.elf";
    elf_test::write_file(cut_elf, elf, elf.size() / 2);

    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS) << p.error();
    const orvo_mcdsc_st* hot = nullptr;
    ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &hot, nullptr), ORVO_RET_SUCCESS) << p.error();
    static orvo_mcdsc_st too_many, values_outside;
    too_many = *hot;
    too_many.hdr.num_reg = ORVO_MCDSC_MAX_NUM_REG + 1;
    values_outside = *hot;
    values_outside.hdr.vsi = ORVO_MCDSC_NUM_WORDS - hot->hdr.num_reg + 1;
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS) << p.error();  // a point's settings get that far
    // An RC1B3 record and files holding the multiplexer of instance 0, which the device lacks.
    static orvo_mcdsc_st lacking{};
    lacking.hdr.mcds_device = MCDS_DEVICE_TYPE_RC1;
    lacking.hdr.device_type = 0x00333083;
    lacking.hdr.num_reg = lacking.hdr.vsi = 2;
    const uint32_t lacking_words[4] = {0xFA101010, 0xFA000014, 2, 0xC};
    std::memcpy(lacking.d, lacking_words, sizeof lacking_words);
    const std::string lacking_head =
        "McdsDeviceUsed=0x00333083\n\nSTART_OF_MCDS_CONFIG\nFA101010 00000002 TRIF_CTRL\nFA000014 0000000C MCDS4P_MUX\n";
    const std::string lacking_mcdsc = base + "_lacking.mcdsc";
    writeFile(lacking_mcdsc, lacking_head);
    const std::string lacking_mcds = base + "_lacking.mcds";
    writeFile(lacking_mcds, lacking_head + "\nSTART_OF_TDR\n" + std::string(32 * 3, '0') + "   0000\n");
    // A TC39x recording's file whose symbols marker is damaged, and one that lost it.
    const std::string tc39x_head = "McdsDeviceUsed=0x20205083\n\nSTART_OF_MCDS_CONFIG\n";
    const std::string symbols = "CS@80000000   40 main\n\nSTART_OF_TDR\n" + std::string(32 * 3, '0') + "   0000\n";
    const std::string damaged_marker_mcds = base + "_damaged_marker.mcds";
    writeFile(damaged_marker_mcds, tc39x_head + "\nSTART_OF_SYMBOLS_IN_TRACX\n" + symbols);
    const std::string lost_marker_mcds = base + "_lost_marker.mcds";
    writeFile(lost_marker_mcds, tc39x_head + symbols);

    struct Case {
        const char* call;
        std::function<orvo_return_et()> run;
        bool pelra;
    };
    const Case cases[] = {
        {"pelra_set_mcdsconfig", [&] { return p.set_mcdsconfig(nullptr); }, true},
        {"pelra_set_mcdsconfig", [&] { return p.set_mcdsconfig(&too_many); }, true},
        {"pelra_set_mcdsconfig", [&] { return p.set_mcdsconfig(&values_outside); }, true},
        {"pelra_set_mcdsconfig", [&] { return p.set_mcdsconfig(&lacking); }, true},
        {"pelra_load_mcdsc_file", [&] { return p.load_mcdsc_file(folder.c_str()); }, true},
        {"pelra_load_mcdsc_file", [&] { return p.load_mcdsc_file(nul.c_str()); }, true},
        {"pelra_load_mcdsc_file", [&] { return p.load_mcdsc_file(lacking_mcdsc.c_str()); }, true},
        {"pelra_load_json_file", [&] { return p.load_json_file(nul_json.c_str()); }, true},
        {"quenta_set_mcdsconfig", [&] { return q.set_mcdsconfig(&lacking, 0); }, false},
        {"quenta_set_mcdsconfig_with_file", [&] { return q.set_mcdsconfig_with_file(folder.c_str()); }, false},
        {"quenta_set_mcdsconfig_with_file", [&] { return q.set_mcdsconfig_with_file(nul.c_str()); }, false},
        {"quenta_set_mcdsconfig_with_file", [&] { return q.set_mcdsconfig_with_file(lacking_mcdsc.c_str()); }, false},
        {"quenta_mcds_file_load", [&] { return q.mcds_file_load(lacking_mcds.c_str()); }, false},
        {"quenta_mcds_file_load", [&] { return q.mcds_file_load(damaged_marker_mcds.c_str()); }, false},
        {"quenta_mcds_file_load", [&] { return q.mcds_file_load(lost_marker_mcds.c_str()); }, false},
        {"quenta_elf_file_load", [&] { return q.elf_file_load(folder.c_str(), 0); }, false},
        {"quenta_elf_file_load", [&] { return q.elf_file_load(empty.c_str(), 0); }, false},
        {"pelra_load_mcdsc_file", waitEnded([&] { return p.load_mcdsc_file(pipe.c_str()); }), true},
        {"pelra_load_json_file", waitEnded([&] { return p.load_json_file(pipe.c_str()); }), true},
        {"quenta_set_mcdsconfig_with_file", waitEnded([&] { return q.set_mcdsconfig_with_file(pipe.c_str()); }), false},
        {"quenta_mcds_file_load", waitEnded([&] { return q.mcds_file_load(pipe.c_str()); }), false},
        {"quenta_elf_file_load", waitEnded([&] { return q.elf_file_load(pipe.c_str(), 0); }), false},
        {"quenta_elf_file_load", [&] { return q.elf_file_load(cut_elf.c_str(), 0); }, false},
        {"quenta_mcds_file_load", [&] { return q.mcds_file_load(folder.c_str()); }, false},
        // Null pointers: the row of the call where it has one, else the library's "any" row.
        {"pelra_set_recbuf", [&] { return p.set_recbuf(nullptr); }, true},
        {"pelra_get_recbuf", [&] { return p.get_recbuf(nullptr); }, true},
        {"pelra_set_recbuf_with_delay", [&] { return p.set_recbuf_with_delay(nullptr, nullptr); }, true},
        {"pelra_get_trg_delay", [&] { return p.get_trg_delay(nullptr); }, true},
        {"pelra_set_performance_counters", [&] { return p.set_performance_counters(nullptr); }, true},
        {"pelra_get_mcx_time", [&] { return p.get_mcx_time(nullptr); }, true},
        {"pelra_get_tg", [&] { return p.get_tg(PELRA_TGT_RESET, nullptr); }, true},
        {"pelra_get_dcu", [&] { return p.get_dcu(MCTRL_OPOINT_CPU0, nullptr); }, true},
        {"pelra_set_dtu_ctrl", [&] { return p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, nullptr); }, true},
        {"pelra_get_dtu_exclude_csa", [&] { return p.get_dtu_exclude_csa(MCTRL_OPOINT_CPU0, nullptr); }, true},
        {"pelra_set_ptu_ctrl", [&] { return p.set_ptu_ctrl(MCTRL_OPOINT_CPU0, nullptr); }, true},
        {"pelra_set_otgb_ctrl", [&] { return p.set_otgb_ctrl(nullptr); }, true},
        {"pelra_get_reg", [&] { return p.get_reg(0xF0000000, nullptr); }, true},
        {"pelra_get_mcdsconfig", [&] { return p.get_mcdsconfig(ORVO_CRSV_HOT, nullptr, nullptr); }, true},
        {"pelra_save_mcdsc_file", [&] { return p.save_mcdsc_file(ORVO_CRSV_HOT, nullptr); }, true},
        {"pelra_load_mcdsc_file", [&] { return p.load_mcdsc_file(nullptr); }, true},
        {"pelra_load_json_file", [&] { return p.load_json_file(nullptr); }, true},
        {"quenta_set_mcdsconfig", [&] { return q.set_mcdsconfig(nullptr, 0); }, false},
        {"quenta_set_mcdsconfig_with_file", [&] { return q.set_mcdsconfig_with_file(nullptr); }, false},
        {"quenta_elf_file_load", [&] { return q.elf_file_load(nullptr, 0); }, false},
        {"quenta_decode", [&] { return q.decode(nullptr, 1, MCTRL_TDF_TDR, QUENTA_DM_SINGLE); }, false},
        {"quenta_decode", [&] { return q.decode(nullptr, 0, MCTRL_TDF_MTSC, QUENTA_DM_RAW); }, false},
        {"quenta_mcds_file_save", [&] { return q.mcds_file_save(nullptr, 1, 0); }, false},
        {"quenta_mcds_file_load", [&] { return q.mcds_file_load(nullptr); }, false},
        {"quenta_get_instr", [&] { return q.get_instr(MCTRL_OPOINT_CPU0, 0x80000000, nullptr, nullptr, nullptr); }, false},
    };
    const std::vector<FailureRow> table = guideFailureRows();
    ASSERT_GT(table.size(), 20u);
    // The row that names the call with the answer's text gives the answer's result; where no
    // row names the call with it, the row for "any" call of the call's library does.
    const auto checkRow = [&](const std::string& call, orvo_return_et ret, const std::string& text) {
        SCOPED_TRACE(call + ": " + text);
        EXPECT_NE(ret, ORVO_RET_SUCCESS);
        const auto find = [&](const std::function<bool(const FailureRow&)>& names) {
            const FailureRow* row = nullptr;
            for (const FailureRow& r : table) {
                if (!names(r)) continue;
                for (const std::string& t : r.texts)
                    if (textMatches(t, text)) row = &r;
            }
            return row;
        };
        const FailureRow* row = find([&](const FailureRow& r) { return r.calls.find("`" + call + "`") != std::string::npos; });
        if (row == nullptr)
            row = find([&](const FailureRow& r) {
                return call.rfind(r.library + "_", 0) == 0 && r.calls.find_first_not_of(' ') == r.calls.find("any");
            });
        if (row == nullptr) {
            ADD_FAILURE() << "no row of the guide's failure tables names " << call << " or any call with this text";
            return;
        }
        // The JSON loader's file code is the value of the ".mcdsc" loaders' under a name of its own.
        const bool json = call == "pelra_load_json_file" && ret == ORVO_RET_ERROR_JSON_FILE;
        const std::string name = json ? "ORVO_RET_ERROR_JSON_FILE" : resultName(ret);
        EXPECT_NE(row->result.find("`" + name + "`"), std::string::npos)
            << "guide line " << row->line << " gives " << row->result;
    };
    for (const Case& c : cases) {
        const orvo_return_et ret = c.run();
        checkRow(c.call, ret, c.pelra ? p.error() : q.error());
    }

    // Calls of the decoder while the process runs short of memory: the allocations of each call
    // fail in turn until the call makes no more (sampled under the sanitizer). Each
    // refusal has its row, and each text of the rows that give the call a refusal for want of
    // memory is answered (for quenta_decode: every text of its ORVO_RET_FUNCTION_FAILED rows).
    const std::string program_elf = rec.program.code.write_elf("guide_failures_program.elf");
    const auto decodeRecording = [&] {
        return q.decode(rec.trace.data(), static_cast<uint32_t>(rec.trace.size() / 1024), MCTRL_TDF_TDR,
                        QUENTA_DM_SINGLE);
    };
    struct MemoryCase {
        const char* call;
        std::function<void()> set_up;
        std::function<orvo_return_et()> run;
    };
    const MemoryCase memory_cases[] = {
        {"quenta_decode", [&] { ASSERT_EQ(q.set_mcdsconfig_with_file(rec.mcdsc.c_str()), ORVO_RET_SUCCESS); },
         decodeRecording},
        // After a decoding, which the new code analyses again.
        {"quenta_elf_file_load",
         [&] {
             ASSERT_EQ(q.set_mcdsconfig_with_file(rec.mcdsc.c_str()), ORVO_RET_SUCCESS);
             ASSERT_EQ(decodeRecording(), ORVO_RET_SUCCESS);
         },
         [&] { return q.elf_file_load(program_elf.c_str(), 0); }},
        {"quenta_set_mcdsconfig_with_file", [] {}, [&] { return q.set_mcdsconfig_with_file(rec.mcdsc.c_str()); }},
    };
    const orvo_test::AllocationSweep sweep;
    for (const MemoryCase& m : memory_cases) {
        SCOPED_TRACE(m.call);
        std::set<std::string> answered;
        sweep.run([&](long k) {
            SCOPED_TRACE("allocation " + std::to_string(k));
            m.set_up();
            const orvo_return_et ret = sweep.at(k, m.run);
            if (!sweep.lastFailed()) {
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << q.error();
                return true;
            }
            if (ret == ORVO_RET_SUCCESS) return true;
            const std::string text = q.error();
            answered.insert(text);
            checkRow(m.call, ret, text);
            return !HasFailure();
        });
        const bool decode = std::string(m.call) == "quenta_decode";
        size_t memory_rows = 0;
        for (const FailureRow& r : table) {
            if (r.calls.find(std::string("`") + m.call + "`") == std::string::npos) continue;
            if (decode && r.result.find("`ORVO_RET_FUNCTION_FAILED`") == std::string::npos) continue;
            for (const std::string& t : r.texts) {
                if (!decode && t.find("memory") == std::string::npos) continue;
                ++memory_rows;
                EXPECT_EQ(answered.count(t), 1u)
                    << "guide line " << r.line << ": " << m.call << " short of memory never answers \"" << t << "\"";
            }
        }
        if (m.call != std::string("quenta_set_mcdsconfig_with_file")) {
            EXPECT_GT(memory_rows, 0u) << "the guide gives no row of " << m.call << " short of memory";
        }
    }
    std::remove(program_elf.c_str());

    // The configurator's calls that take memory, short of it: the allocations of each fail in
    // turn until it makes no more. Each refusal has its row.
    const std::string json = base + "_memory.json";
    writeFile(json, R"({"device_type": "0x20205083", "opoints": [{"opoint": "CPU0", "pt_config": )"
                    R"({"trace": {"mode": "FLOW"}}}], "general": {"rec_buf": "CIRCULAR"}})");
    const std::string saved = base + "_memory.mcdsc";
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(p.save_mcdsc_file(ORVO_CRSV_HOT, saved.c_str()), ORVO_RET_SUCCESS) << p.error();
    const orvo_mcdsc_st* record = nullptr;
    ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &record, nullptr), ORVO_RET_SUCCESS) << p.error();
    static orvo_mcdsc_st tc39x;
    tc39x = *record;
    const Case pelra_memory_cases[] = {
        {"pelra_init", [&] { return p.init(0x00225083); }, true},
        {"pelra_set_mcdsconfig", [&] { return p.set_mcdsconfig(&tc39x); }, true},
        {"pelra_load_mcdsc_file", [&] { return p.load_mcdsc_file(saved.c_str()); }, true},
        {"pelra_save_mcdsc_file", [&] { return p.save_mcdsc_file(ORVO_CRSV_HOT, saved.c_str()); }, true},
        {"pelra_load_json_file", [&] { return p.load_json_file(json.c_str()); }, true},
    };
    for (const Case& c : pelra_memory_cases) {
        size_t refusals = 0;
        sweep.run([&](long k) {
            SCOPED_TRACE(std::string(c.call) + ", allocation " + std::to_string(k));
            EXPECT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS) << p.error();
            if (HasFailure()) return false;
            const orvo_return_et ret = sweep.at(k, c.run);
            if (!sweep.lastFailed()) {
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << p.error();
                return true;
            }
            if (ret == ORVO_RET_SUCCESS) return true;
            ++refusals;
            checkRow(c.call, ret, p.error());
            return !HasFailure();
        });
        EXPECT_GT(refusals, 0u) << c.call << " short of memory is never refused";
    }
    std::remove(json.c_str());
    std::remove(saved.c_str());
    std::filesystem::remove_all(folder);
    std::remove(lacking_mcdsc.c_str());
    std::remove(lacking_mcds.c_str());
    std::remove(damaged_marker_mcds.c_str());
    std::remove(lost_marker_mcds.c_str());
    std::remove(empty.c_str());
    std::remove(nul.c_str());
    std::remove(nul_json.c_str());
    std::remove(pipe.c_str());
    std::remove(cut_elf.c_str());
}


