// Trace record files as the loader meets them from outside, through libquenta.so as a host
// loads it: a saved recording damaged line by line, each damage refused with the line it names
// while the host's decoding and configuration stay; the file through a named pipe whose writer
// comes after the load began and through anonymous pipes, which give what the regular file
// gives, and so does the recording's ELF file; read errors anywhere in the file (injected by
// this program's own read()); a signal that ends the wait for a pipe's writer, in every loader
// of both libraries.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "decoder_api_util.h"
#include "endless_input.h"
#include "fake_device.h"
#include "file_bytes.h"
#include "program_recording.h"
#include "read_injection.h"
#include "round_trip_api.h"
#include "time_zone.h"

using orvo_test::readFile;
using orvo_test::writeFile;
using rtapi::QuentaLib;

namespace {

// The host's session: the program's ELF file and a device that holds the program (both read,
// so that the code section holds device lines and program-image lines), the recording decoded,
// and the decoding saved with symbols and code as text and as binary trace.
struct Session {
    const QuentaLib& q = rtapi::main_lib();
    rtapi::ProgramRecording rec;
    dctest::FakeDevice dev;
    orvo_return_et decoded = ORVO_RET_UNKNOWN_ERROR;
    std::string text_path, binary_path;
    std::string text, binary;

    // `walk`: program-trace messages of the recording.
    explicit Session(const std::string& name, uint64_t walk = 2500) : rec(name + ".elf", walk)
    {
        rtapi::holdProgram(dev, rec.program);
        text_path = rtapi::tmpPath(name + "_text.mcds");
        binary_path = rtapi::tmpPath(name + "_binary.mcds");
        decode();
        EXPECT_EQ(q.mcds_file_save(text_path.c_str(), 1, 1), ORVO_RET_SUCCESS) << q.error();
        EXPECT_EQ(q.mcds_file_save(binary_path.c_str(), 1, 0), ORVO_RET_SUCCESS) << q.error();
        text = readFile(text_path);
        binary = readFile(binary_path);
    }
    ~Session()
    {
        q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
        q.elf_file_unload_all();
        std::remove(text_path.c_str());
        std::remove(binary_path.c_str());
    }
    // The host's configuration (under the clock given, in Hz), sources and decoding.
    void decode(float mcds_frequency_hz = 0.0f)
    {
        q.elf_file_unload_all();
        const orvo_mcdsc_st cfg = dapi::record(rtapi::TC39X_B);
        ASSERT_EQ(q.set_mcdsconfig(&cfg, mcds_frequency_hz), ORVO_RET_SUCCESS) << q.error();
        q.set_device_callback(MCTRL_RCFD_ALWAYS, &dev.cb);
        ASSERT_NE(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_ERROR_ELF_FILE) << q.error();
        decoded = q.decode(rec.trace.data(), rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
        ASSERT_TRUE(decoded == ORVO_RET_SUCCESS || decoded == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
    }
};

// Lines of a file's text: where they start, their number, their words.
size_t lineNumber(const std::string& file, size_t at)
{
    return 1 + static_cast<size_t>(std::count(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}
// Offset of the first line at or behind `from` that starts with prefix (and holds `with`).
size_t lineStarting(const std::string& file, const std::string& prefix, size_t from = 0, const std::string& with = "",
                    const std::string& without = "")
{
    for (size_t at = from; at < file.size(); at = file.find('\n', at) + 1) {
        const std::string line = file.substr(at, file.find('\n', at) - at);
        if (line.rfind(prefix, 0) == 0 && line.find(with) != std::string::npos &&
            (without.empty() || line.find(without) == std::string::npos))
            return at;
        if (file.find('\n', at) == std::string::npos) break;
    }
    ADD_FAILURE() << "no line starts with " << prefix;
    return 0;
}
// Offset of the line n lines behind the one that starts at `at`.
size_t linesBehind(const std::string& file, size_t at, int n)
{
    for (; n > 0; --n) at = file.find('\n', at) + 1;
    return at;
}
std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> w;
    for (size_t at = 0; (at = line.find_first_not_of(' ', at)) != std::string::npos;) {
        const size_t end = std::min(line.find(' ', at), line.size());
        w.push_back(line.substr(at, end - at));
        at = end;
    }
    return w;
}
std::string joined(const std::vector<std::string>& words)
{
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}
// The file with the line at `at` changed by edit (its words in, the new line out).
std::string withLine(const std::string& file, size_t at, const std::function<std::string(std::vector<std::string>)>& edit)
{
    const size_t end = file.find('\n', at);
    return file.substr(0, at) + edit(wordsOf(file.substr(at, end - at))) + file.substr(end);
}
// The file with the byte at `at` replaced by c.
std::string withByte(std::string file, size_t at, char c)
{
    file[at] = c;
    return file;
}
// " in line N of .mcds file" for the line at `at`.
std::string inLine(const std::string& file, size_t at)
{
    return " in line " + std::to_string(lineNumber(file, at)) + " of .mcds file";
}

// Refused loads leave the host's decoding and configuration: the state it reads, the file a
// save writes, and a decoding of its trace again under the configuration in use.
void expectHostsStateKept(Session& s, const std::vector<std::string>& state, const std::string& saved)
{
    EXPECT_EQ(rtapi::differences(state, rtapi::decodingState(s.q)), "");
    const std::string again = rtapi::tmpPath("kept.mcds");
    ASSERT_EQ(s.q.mcds_file_save(again.c_str(), 1, 0), ORVO_RET_SUCCESS) << s.q.error();
    EXPECT_TRUE(readFile(again) == saved);
    std::remove(again.c_str());
    EXPECT_EQ(s.q.decode(s.rec.trace.data(), s.rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), s.decoded);
    EXPECT_EQ(rtapi::differences(state, rtapi::decodingState(s.q)), "");
}

}  // namespace

// A file damaged in one line is refused with the line's number and what is wrong with it: the
// numbers of symbol and code lines are read whole, a text trace line holds 32 bytes, no line
// holds a NUL byte or ends in a carriage return alone. The host keeps its decoding and
// configuration.
TEST(RecordFileInput, DamagedFilesAreRefusedNamingTheLine)
{
    Session s("in_damaged");
    const std::string& t = s.text;
    const std::vector<std::string> state = rtapi::decodingState(s.q);
    const std::string saved = s.binary;

    const char* const SYMBOLS = "ERROR in section SYMBOLS_IN_TRACE)";
    const char* const CODE = "ERROR in section CODE_IN_TRACE)";
    const size_t code_symbol = lineStarting(t, "CS@");
    const size_t data_symbol = lineStarting(t, "DS@");
    const size_t image_code = lineStarting(t, "C@", 0, "  ELF ");
    const size_t device_code = lineStarting(t, "C@", 0, "", "ELF");
    const size_t trace = lineStarting(t, "START_OF_TDR") + 13;
    const size_t trace_line_5 = linesBehind(t, trace, 4);
    const size_t register_line = lineStarting(t, "START_OF_MCDS_CONFIG") + 21;
    const size_t tool = lineStarting(t, "McdsToolUsed=");
    const size_t device_used = lineStarting(t, "McdsDeviceUsed=");
    const char* const MARKER = "Section marker damaged";
    const char* const IN_HEAD = "Symbol or code line outside its section";
    const size_t symbols_marker = lineStarting(t, "START_OF_SYMBOLS_IN_TRACE");
    const size_t code_marker = lineStarting(t, "START_OF_CODE_IN_TRACE");
    const size_t trace_marker = lineStarting(t, "START_OF_TDR");
    const std::string& b = s.binary;
    const size_t binary_line = lineStarting(b, "TRACE_DATA_BINARY");
    const size_t binary_marker = lineStarting(b, "START_OF_TDR");
    // The file without its symbol lines: an empty symbols section, which unloads the ELF files.
    std::string no_symbols = t.substr(0, code_symbol);
    for (size_t at = code_symbol; at < code_marker; at = linesBehind(t, at, 1))
        if (t.compare(at, 3, "CS@") != 0 && t.compare(at, 3, "DS@") != 0)
            no_symbols += t.substr(at, linesBehind(t, at, 1) - at);
    no_symbols += t.substr(code_marker);
    ASSERT_LT(code_symbol, image_code);
    ASSERT_LT(image_code, trace);
    ASSERT_LT(device_code, trace);

    struct Row {
        const char* what;
        std::string file;
        std::string text;
    };
    std::string cr_only = t;
    std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');
    const Row rows[] = {
        {"a symbol size glued to a letter",
         withLine(t, code_symbol, [](std::vector<std::string> w) { return w[0] + " 2G " + w[2]; }),
         SYMBOLS + inLine(t, code_symbol)},
        {"an image mask glued to a letter",
         withLine(t, image_code, [](std::vector<std::string> w) {
             w[10] += "G";
             return joined(w);
         }),
         CODE + inLine(t, image_code)},
        {"a code word of 9 digits",
         withLine(t, device_code, [](std::vector<std::string> w) {
             w[4] = "0" + w[4];
             return joined(w);
         }),
         CODE + inLine(t, device_code)},
        {"a code word of 7 digits",
         withLine(t, image_code, [](std::vector<std::string> w) {
             w[8] = w[8].substr(1);
             return joined(w);
         }),
         CODE + inLine(t, image_code)},
        {"a code line short of a word",
         withLine(t, device_code, [](std::vector<std::string> w) {
             w.pop_back();
             return joined(w);
         }),
         CODE + inLine(t, device_code)},
        // The tag's letters are hexadecimal digits: "ELF" must not pass for the last word.
        {"an image code line short of a word, the tag behind it",
         withLine(t, image_code, [](std::vector<std::string> w) {
             w.erase(w.begin() + 8);
             return joined(w);
         }),
         CODE + inLine(t, image_code)},
        {"a trace byte glued to a letter",
         withLine(t, trace_line_5, [](std::vector<std::string> w) {
             w[3] = "EG";
             return joined(w);
         }),
         "Trace byte not a hexadecimal number" + inLine(t, trace_line_5)},
        {"a trace byte glued to a letter in the first trace line",
         withLine(t, trace, [](std::vector<std::string> w) {
             w[20] = "EG";
             return joined(w);
         }),
         "Trace byte not a hexadecimal number" + inLine(t, trace)},
        // No layout takes the line, and it read as raw bytes before: still the text form.
        {"a trace byte glued to a letter at the start of the first trace line",
         withLine(t, trace, [](std::vector<std::string> w) {
             w[0] = "EG";
             return joined(w);
         }),
         "Trace byte not a hexadecimal number" + inLine(t, trace)},
        {"a NUL byte in the fifth byte of the first trace line",
         withLine(t, trace, [](std::vector<std::string> w) {
             w[4] = std::string("0\0", 2);
             return joined(w);
         }),
         "NUL byte" + inLine(t, trace)},
        {"33 digits of a trace line glued",
         withLine(t, trace_line_5, [](std::vector<std::string> w) {
             w[30] += w[31];
             w.erase(w.begin() + 31);
             return joined(w);
         }),
         "Trace byte wider than 8 bits" + inLine(t, trace_line_5)},
        {"a NUL byte in a trace line",
         withLine(t, trace_line_5, [](std::vector<std::string> w) {
             w[7] = std::string("0\0", 2);
             return joined(w);
         }),
         "NUL byte" + inLine(t, trace_line_5)},
        {"a NUL byte in the head",
         withLine(t, tool, [](std::vector<std::string> w) { return joined(w) + std::string(1, '\0'); }),
         "NUL byte" + inLine(t, tool)},
        {"carriage returns for line ends", cr_only, "Carriage return without line feed in line 1 of .mcds file"},
        // Ranges that pass 0xFFFFFFFF would cover the addresses below their start.
        {"a code symbol whose range passes 0xFFFFFFFF",
         withLine(t, code_symbol, [](std::vector<std::string>) { return std::string("CS@FFFFFFF0   FF wrap"); }),
         SYMBOLS + inLine(t, code_symbol)},
        {"a data symbol whose range passes 0xFFFFFFFF",
         withLine(t, data_symbol, [](std::vector<std::string> w) { return "DS@70000000 FFFFFFFF " + w[2]; }),
         SYMBOLS + inLine(t, data_symbol)},
        // A line damaged in its first characters is no line of another tool: passed over, it
        // would take a symbol, a block of code or 32 trace bytes out of the file.
        {"a symbol line's first character damaged", withByte(t, code_symbol, 'X'), SYMBOLS + inLine(t, code_symbol)},
        {"a code line's first character damaged", withByte(t, device_code, 'G'), CODE + inLine(t, device_code)},
        {"a code line's @ damaged", withByte(t, image_code + 1, '#'), CODE + inLine(t, image_code)},
        {"a trace line's first character damaged", withByte(t, trace_line_5, 'G'),
         "Trace byte not a hexadecimal number" + inLine(t, trace_line_5)},
        {"a letter in front of a trace line",
         withLine(t, trace_line_5, [](std::vector<std::string> w) { return "x" + joined(w); }),
         "Trace byte not a hexadecimal number" + inLine(t, trace_line_5)},
        {"a digit of a trace line turned into a blank", withByte(t, trace_line_5 + 1, ' '),
         "Trace byte of one hexadecimal digit" + inLine(t, trace_line_5)},
        {"the first trace line's first character damaged", withByte(t, trace, 'G'),
         "Trace byte not a hexadecimal number" + inLine(t, trace)},
        {"a letter in front of the first trace line",
         withLine(t, trace, [](std::vector<std::string> w) { return "x" + joined(w); }),
         "Trace byte not a hexadecimal number" + inLine(t, trace)},
        // Damage in the first columns of the first trace line: the text trace is no raw trace.
        {"the first trace line's first digit turned into a line feed", withByte(t, trace, '\n'),
         "Trace byte of one hexadecimal digit" + inLine(t, linesBehind(t, trace, 1))},
        {"the first trace line's first digit turned into a NUL", withByte(t, trace, '\0'), "NUL byte" + inLine(t, trace)},
        {"a line feed behind the first trace line's first byte", withByte(t, trace + 2, '\n'),
         "Trace line of fewer than 32 bytes" + inLine(t, trace)},
        {"a register address of the head not a multiple of 4",
         withLine(t, register_line, [](std::vector<std::string> w) {
             w[0].back() = '2';
             return joined(w);
         }),
         "Register address not a multiple of 4" + inLine(t, register_line)},
        {"a device type glued to a letter",
         withLine(t, device_used, [](std::vector<std::string>) { return std::string("McdsDeviceUsed=0x20205083G"); }),
         "McdsDeviceUsed not a hexadecimal number" + inLine(t, device_used)},
        // A marker damaged, lost or glued to the line behind it: the head, or the section before,
        // would pass over the lines of its section (symbols, code, the first trace bytes), or a
        // binary trace would go unmarked to the dump reader.
        {"the symbols section's marker damaged", withByte(t, symbols_marker + 24, 'X'),
         MARKER + inLine(t, symbols_marker)},
        {"the code section's marker damaged", withByte(t, code_marker + 1, 'x'), MARKER + inLine(t, code_marker)},
        {"the trace's marker damaged", withByte(t, trace_marker + 10, 'X'), MARKER + inLine(t, trace_marker)},
        {"the symbols section's marker cut in two by a line feed", withByte(t, symbols_marker + 8, '\n'),
         MARKER + inLine(t, symbols_marker)},
        {"the marker of an empty symbols section damaged",
         withByte(no_symbols, no_symbols.find("START_OF_SYMBOLS_IN_TRACE") + 3, '_'),
         MARKER + inLine(t, symbols_marker)},
        {"the first symbol line glued to its section's marker", withByte(t, code_symbol - 1, ' '),
         MARKER + inLine(t, symbols_marker)},
        {"the first trace line glued to the trace's marker", withByte(t, trace - 1, ' '),
         MARKER + inLine(t, trace_marker)},
        {"the symbols section's marker lost", t.substr(0, symbols_marker) + t.substr(symbols_marker + 26),
         IN_HEAD + inLine(t, code_symbol - 26)},
        {"a code line among the register lines",
         t.substr(0, register_line) + t.substr(device_code, linesBehind(t, device_code, 1) - device_code) +
             t.substr(register_line),
         IN_HEAD + inLine(t, register_line)},
        {"the line that marks a binary trace damaged", withByte(b, binary_line + 16, 'X'),
         MARKER + inLine(b, binary_line)},
        {"the empty line behind the line that marks a binary trace lost",
         b.substr(0, binary_line + 18) + b.substr(binary_line + 19), MARKER + inLine(b, binary_line + 18)},
        // A file cut inside a trace line's bytes; behind the first digit of any byte, that byte
        // holds one digit.
        {"a file cut behind a trace line's third byte", t.substr(0, trace_line_5 + 9),
         "Trace line of fewer than 32 bytes" + inLine(t, trace_line_5)},
        {"a file cut behind the first digit of a trace line's first byte", t.substr(0, trace_line_5 + 1),
         "Trace byte of one hexadecimal digit" + inLine(t, trace_line_5)},
        {"a file cut behind the first digit of a trace line's eleventh byte", t.substr(0, trace_line_5 + 31),
         "Trace byte of one hexadecimal digit" + inLine(t, trace_line_5)},
        // A marker in another case: passed over, the section behind it would be read as the one
        // in front of it (the bytes of a binary trace as its text lines).
        {"the text trace's marker in lower case",
         t.substr(0, trace_marker) + "start_of_tdr" + t.substr(trace_marker + 12), MARKER + inLine(t, trace_marker)},
        {"the binary trace's marker in lower case",
         b.substr(0, binary_marker) + "start_of_tdr" + b.substr(binary_marker + 12), MARKER + inLine(b, binary_marker)},
    };
    const std::string path = rtapi::tmpPath("in_damaged.mcds");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.file, t);
        writeFile(path, r.file);
        EXPECT_EQ(s.q.mcds_file_load(path.c_str()), ORVO_RET_ERROR_TRACE_FILE);
        EXPECT_EQ(s.q.error(), r.text);
        expectHostsStateKept(s, state, saved);
    }
    std::remove(path.c_str());
}

// What editors and other tools add to a saved file loads as the saved file: line ends
// converted to Windows line ends twice, a last line that ends in a carriage return, lines of
// other tools in the head and among its register lines (a time stamp, a lone number, a commit
// hash), a frequency with its sign, and frequencies the model takes no clock of (a whole number
// beyond a double among them).
TEST(RecordFileInput, EditedFilesLoadAsTheSavedFile)
{
    Session s("in_edited");
    const std::string& t = s.text;
    ASSERT_EQ(s.q.mcds_file_load(s.text_path.c_str()), s.decoded) << s.q.error();
    const std::vector<std::string> saved = rtapi::decodingState(s.q);
    std::string twice;
    for (const char c : t) twice += c == '\n' ? std::string("\r\r\n") : std::string(1, c);
    std::string cr_last = t;
    ASSERT_EQ(cr_last.back(), '\n');
    cr_last.back() = '\r';
    const size_t tool = lineStarting(t, "McdsToolUsed=");
    const size_t register_line = lineStarting(t, "START_OF_MCDS_CONFIG") + 21;
    const std::string other_tools =
        "1702684800 build started\n123456789\n3b18e512dba79e4c8300dd08aeb37f8e728b8dad Merge branch 'x'\n";
    auto withFrequency = [&](const char* mhz) {
        return t.substr(0, tool) + "McdsFrequencyMHz=" + mhz + "\n" + t.substr(tool);
    };
    const std::string path = rtapi::tmpPath("in_edited.mcds");
    auto loaded = [&](const std::string& file) {
        writeFile(path, file);
        EXPECT_EQ(s.q.mcds_file_load(path.c_str()), s.decoded) << s.q.error();
        return rtapi::decodingState(s.q);
    };
    const std::vector<std::string> at_300 = loaded(withFrequency("300.0"));
    EXPECT_NE(rtapi::differences(saved, at_300), "") << "the clock shows in the rows";
    const struct {
        const char* what;
        std::string file;
        const std::vector<std::string>& state;
    } rows[] = {
        {"line ends converted twice", twice, saved},
        {"a carriage return for the last line feed", cr_last, saved},
        {"lines of other tools in the head", t.substr(0, tool) + other_tools + t.substr(tool), saved},
        {"lines of other tools among the register lines",
         t.substr(0, register_line) + other_tools + t.substr(register_line), saved},
        {"a frequency with its sign", withFrequency("+300.0"), at_300},
        // Clocks the model does not take load as no clock; the two beyond a double were
        // refused as "McdsFrequencyMHz not a number".
        {"a frequency of 10 MHz", withFrequency("10.0"), saved},
        {"a negative frequency", withFrequency("-300.0"), saved},
        {"a frequency beyond a float", withFrequency("1e40"), saved},
        {"a frequency beyond a double", withFrequency("1e309"), saved},
        {"a frequency below a double", withFrequency("1e-400"), saved},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        s.decode();
        EXPECT_EQ(rtapi::differences(r.state, loaded(r.file)), "");
    }
    std::remove(path.c_str());
}

// Lines in another form than the writer's are taken as the lines they are: blanks and a tab in
// front of symbol and code lines (the head takes its lines so too), their prefixes in lower
// case, the code section in front of the symbols section, an empty line or a note in front of
// the first trace line, an image code line in the older form among lines of the newer one.
// Each file loads to the decoding of the file as written.
TEST(RecordFileInput, LinesOfAnotherFormLoadAlike)
{
    Session s("in_forms");
    const std::string& t = s.text;
    const std::string path = rtapi::tmpPath("in_forms.mcds");
    ASSERT_EQ(s.q.mcds_file_load(s.text_path.c_str()), s.decoded) << s.q.error();
    const std::vector<std::string> loaded = rtapi::decodingState(s.q);

    const size_t symbols = t.find("\nSTART_OF_SYMBOLS_IN_TRACE\n"), code = t.find("\nSTART_OF_CODE_IN_TRACE\n"),
                 trace = t.find("\nSTART_OF_TDR\n");
    ASSERT_LT(symbols, code);
    ASSERT_LT(code, trace);
    // Every line that starts with one of the prefixes, changed by edit.
    auto sectionLines = [&](const std::function<std::string(const std::string&)>& edit) {
        std::string out;
        for (size_t at = 0; at < t.size();) {
            const size_t end = std::min(t.find('\n', at), t.size());
            const std::string line = t.substr(at, end - at);
            const bool section = at > symbols && at < trace &&
                                 (line.rfind("CS@", 0) == 0 || line.rfind("DS@", 0) == 0 || line.rfind("C@", 0) == 0);
            out += (section ? edit(line) : line) + (end < t.size() ? "\n" : "");
            at = end + 1;
        }
        return out;
    };
    const size_t first_trace = trace + std::strlen("\nSTART_OF_TDR\n");
    // The n-th image code line that names the image's address apart, in the older form without
    // it: the image holds that block at the line's address, the other view of the memory, and
    // an instruction that straddles it and its neighbour reads on in the neighbour's view.
    auto olderForm = [&](int n) {
        std::string out = t;
        for (size_t at = t.find("\nC@", code); at < trace; at = t.find("\nC@", at + 1)) {
            const std::vector<std::string> w = wordsOf(t.substr(at + 1, t.find('\n', at + 1) - at - 1));
            if (w.size() != 12 || w[0].substr(2) == w[11] || --n > 0) continue;
            const size_t end = t.find('\n', at + 1);
            return out.erase(end - 9, 9);
        }
        ADD_FAILURE() << "too few image code lines with the image's address";
        return out;
    };
    const struct {
        const char* what;
        std::string file;
    } rows[] = {
        {"blanks and a tab in front of symbol and code lines", sectionLines([](const std::string& l) { return " \t " + l; })},
        {"prefixes in lower case",
         sectionLines([](const std::string& l) {
             std::string m = l;
             for (size_t i = 0; i < m.size() && m[i] != '@'; ++i) m[i] = static_cast<char>(std::tolower(m[i]));
             return m;
         })},
        {"the code section in front of the symbols section",
         t.substr(0, symbols) + t.substr(code, trace - code) + t.substr(symbols, code - symbols) + t.substr(trace)},
        {"an empty line in front of the first trace line", t.substr(0, first_trace) + "\n" + t.substr(first_trace)},
        {"a note in front of the first trace line",
         t.substr(0, first_trace) + "recorded on bench 3\n" + t.substr(first_trace)},
        {"the first image code line in the older form", olderForm(1)},
        {"the second image code line in the older form", olderForm(2)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.file, t);
        writeFile(path, r.file);
        s.decode();
        EXPECT_EQ(s.q.mcds_file_load(path.c_str()), s.decoded) << s.q.error();
        EXPECT_EQ(rtapi::differences(loaded, rtapi::decodingState(s.q)), "");
    }
    std::remove(path.c_str());
}

// A loaded file saved again holds what it held, and loads again to the same rows: a clock that
// needs more than one decimal or is the largest a call takes (decoded under it, saved, loaded),
// and the recording time under zones with daylight saving, summer and winter.
TEST(RecordFileInput, SavedAgainHoldsTheSameClockAndTime)
{
    Session s("in_again");
    const std::string path = rtapi::tmpPath("in_again.mcds");
    const std::string again = rtapi::tmpPath("in_again_2.mcds");
    // Loads the file, saves it as text with symbols and code, and loads that again: the same
    // file and the same state each time.
    auto roundTrip = [&](const std::string& file, const std::vector<std::string>& want) {
        writeFile(path, file);
        ASSERT_EQ(s.q.mcds_file_load(path.c_str()), s.decoded) << s.q.error();
        EXPECT_EQ(rtapi::differences(want, rtapi::decodingState(s.q)), "");
        ASSERT_EQ(s.q.mcds_file_save(again.c_str(), 1, 1), ORVO_RET_SUCCESS) << s.q.error();
        EXPECT_TRUE(readFile(again) == file);
        ASSERT_EQ(s.q.mcds_file_load(again.c_str()), s.decoded) << s.q.error();
        EXPECT_EQ(rtapi::differences(want, rtapi::decodingState(s.q)), "");
    };
    // The largest clocks quenta_set_mcdsconfig takes as well: 1e31 Hz lost its clock line at the
    // second save, the largest float at the first load.
    const struct {
        float hz;
        const char* line;
    } clocks[] = {
        {133333333.0f, "McdsFrequencyMHz=133.333336\n"},
        {160250000.0f, "McdsFrequencyMHz=160.25\n"},
        {1e31f, "McdsFrequencyMHz=9999999848243207017070592.0\n"},
        {std::numeric_limits<float>::max(), "McdsFrequencyMHz=340282346638528895621446116573184.0\n"},
    };
    for (const auto& c : clocks) {
        SCOPED_TRACE(c.line);
        s.decode(c.hz);
        const std::vector<std::string> decoded = rtapi::decodingState(s.q);
        ASSERT_EQ(s.q.mcds_file_save(path.c_str(), 1, 1), ORVO_RET_SUCCESS) << s.q.error();
        const std::string file = readFile(path);
        EXPECT_EQ(file.find(c.line), file.find("McdsFrequencyMHz="));
        EXPECT_NE(file.find(c.line), std::string::npos);
        roundTrip(file, decoded);
    }
    const size_t tool = lineStarting(s.text, "McdsToolUsed=");
    const size_t behind_tool = linesBehind(s.text, tool, 1);
    s.decode();
    ASSERT_EQ(s.q.mcds_file_load(s.text_path.c_str()), s.decoded) << s.q.error();
    const std::vector<std::string> saved = rtapi::decodingState(s.q);
    for (const orvo_test::DstZone& zone : orvo_test::DST_ZONES) {
        for (const char* date : {"2024-07-01", "2024-01-15"}) {
            SCOPED_TRACE(std::string(zone.name) + " " + date);
            orvo_test::TimeZoneScope in_zone(zone);
            const std::string file = s.text.substr(0, behind_tool) + "RecordingDate=" + date +
                                     "\nRecordingTime=12:00:00\n" + s.text.substr(behind_tool);
            roundTrip(file, saved);
        }
    }
    std::remove(path.c_str());
    std::remove(again.c_str());
}

// A recording time in the hour that repeats when summer time ends reads as one time in both
// libraries, whatever either read before. The host's steps: the configurator loads a ".mcdsc"
// file of a summer date, the decoder loads the ".mcds" file, the configurator loads a file of a
// winter date, and the decoder sets the same ".mcds" file as its configuration again: that is
// the decoding's own configuration, so the display switch works, and a save writes the time
// as it was read. The C library's mktime took the other time of the hour after the winter date,
// an hour off, and the switch was refused ("Configuration set since the decoding").
TEST(RecordFileInput, TheRepeatedHourReadsAsOneTimeInBothLibraries)
{
    Session s("in_repeated_hour");
    const cfgtest::Pelra& p = cfgtest::api();
    orvo_test::TimeZoneScope berlin(orvo_test::DST_ZONES[0]);
    const std::string time_lines = "RecordingDate=2024-10-27\nRecordingTime=02:30:00\n";
    const size_t behind_tool = linesBehind(s.text, lineStarting(s.text, "McdsToolUsed="), 1);
    const std::string path = rtapi::tmpPath("in_repeated_hour.mcds");
    const std::string saved = rtapi::tmpPath("in_repeated_hour_saved.mcds");
    const std::string mcdsc = rtapi::tmpPath("in_repeated_hour.mcdsc");
    writeFile(path, s.text.substr(0, behind_tool) + time_lines + s.text.substr(behind_tool));
    const auto configuratorLoads = [&](const std::string& date) {
        writeFile(mcdsc, "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\nRecordingDate=" + date +
                             "\nRecordingTime=12:00:00\n\nFA010004 12000000\n");
        EXPECT_EQ(p.load_mcdsc_file(mcdsc.c_str()), ORVO_RET_SUCCESS) << p.error();
    };
    const struct {
        const char* first;
        const char* then;
    } orders[] = {{"2024-07-01", "2024-01-15"}, {"2024-01-15", "2024-07-01"}};
    for (const auto& o : orders) {
        SCOPED_TRACE(std::string("configurator: ") + o.first + ", then " + o.then);
        s.decode();
        configuratorLoads(o.first);
        ASSERT_EQ(s.q.mcds_file_load(path.c_str()), s.decoded) << s.q.error();
        configuratorLoads(o.then);
        ASSERT_EQ(s.q.set_mcdsconfig_with_file(path.c_str()), ORVO_RET_SUCCESS) << s.q.error();
        const orvo_return_et raw = s.q.decode(nullptr, 0, MCTRL_TDF_KEEP, QUENTA_DM_RAW);
        EXPECT_TRUE(raw == ORVO_RET_SUCCESS || raw == ORVO_RET_TRACE_DECODING_ERRORS) << s.q.error();
        ASSERT_EQ(s.q.mcds_file_save(saved.c_str(), 1, 1), ORVO_RET_SUCCESS) << s.q.error();
        EXPECT_NE(readFile(saved).find(time_lines), std::string::npos);
    }
    for (const std::string& f : {path, saved, mcdsc}) std::remove(f.c_str());
}

// The file read through pipes gives what the regular file gives, text and binary: a named pipe
// whose writer comes after the load began (the load waits for it, as every reader does), and an
// anonymous pipe reached by its descriptor's name, as a shell hands one over ("cat rec.mcds |",
// "<(xzcat rec.mcds.xz)").
TEST(RecordFileInput, PipesGiveWhatTheFileGives)
{
    Session s("in_pipes", 6000);
    ASSERT_GT(s.text.size(), 65536u) << "more than a pipe holds at once";
    const std::string fifo = rtapi::tmpPath("in_pipes.fifo");
    for (const bool ascii : {true, false}) {
        SCOPED_TRACE(ascii ? "text" : "binary");
        const std::string& path = ascii ? s.text_path : s.binary_path;
        const std::string& bytes = ascii ? s.text : s.binary;
        ASSERT_EQ(s.q.mcds_file_load(path.c_str()), s.decoded) << s.q.error();
        const std::vector<std::string> loaded = rtapi::decodingState(s.q);

        {
            SCOPED_TRACE("named pipe");
            s.decode();  // another decoding (raw display) before the load
            ASSERT_EQ(s.q.decode(s.rec.trace.data(), s.rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), s.decoded);
            orvo_test::NoHang guard(120, "a load through a named pipe");
            orvo_test::LateWriterPipe pipe(fifo, bytes, 300);
            ASSERT_TRUE(pipe.ready());
            EXPECT_EQ(s.q.mcds_file_load(pipe.path().c_str()), s.decoded) << s.q.error();
            EXPECT_EQ(rtapi::differences(loaded, rtapi::decodingState(s.q)), "");
        }
        for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
            SCOPED_TRACE(folder);
            ASSERT_EQ(s.q.decode(s.rec.trace.data(), s.rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), s.decoded);
            orvo_test::NoHang guard(120, "a load through an anonymous pipe");
            orvo_test::PipedText piped(bytes);
            ASSERT_TRUE(piped.ready());
            EXPECT_EQ(s.q.mcds_file_load((folder + std::to_string(piped.fd())).c_str()), s.decoded) << s.q.error();
            EXPECT_EQ(rtapi::differences(loaded, rtapi::decodingState(s.q)), "");
        }
    }
}

// A read error anywhere in the file (the head, the symbols, the code, the trace) refuses it
// with the read text, not with what the bytes read before it would give; the host keeps its
// decoding and configuration.
TEST(RecordFileInput, ReadErrorsRefuseTheFile)
{
    Session s("in_read_error");
    const std::vector<std::string> state = rtapi::decodingState(s.q);
    const std::string saved = s.binary;
    for (const bool ascii : {true, false}) {
        const std::string& f = ascii ? s.text : s.binary;
        const std::string& path = ascii ? s.text_path : s.binary_path;
        const size_t trace = f.find("START_OF_TDR\n") + 13;
        const struct {
            const char* where;
            size_t at;
        } points[] = {
            {"head", 20},
            {"symbols", f.find("\nCS@") + 8},
            {"code", f.find("\nC@") + 30},
            {"trace", trace + (f.size() - trace) / 2},
            {"the trace's last byte", f.size() - 1},
        };
        for (const auto& p : points) {
            SCOPED_TRACE(std::string(ascii ? "text: " : "binary: ") + p.where);
            ASSERT_LT(p.at, f.size());
            {
                readinj::Armed armed(path.c_str(), p.at);
                EXPECT_EQ(s.q.mcds_file_load(path.c_str()), ORVO_RET_ERROR_TRACE_FILE);
                EXPECT_GT(readinj::failures(), 0u) << "the library's reads reach the program's read()";
            }
            EXPECT_EQ(s.q.error(), "Could not read .mcds file");
            expectHostsStateKept(s, state, saved);
        }
    }
}

// The program's ELF file read through pipes gives what the regular file gives: the decoding's
// code and symbols from it alone (no device), through a named pipe whose writer comes after the
// load began and through anonymous pipes. A pipe that goes on behind the bound of what the
// loader holds of a pipe is refused, and the host keeps the ELF file it had.
TEST(ElfFileInput, PipesGiveWhatTheFileGives)
{
    Session s("elf_pipes");
    const std::string elf = readFile(s.rec.elf);
    // The decoding with the code and symbols of the ELF file at `path` alone (the load and the
    // decoding answer `loaded`), or without any (an empty path).
    orvo_return_et loaded = ORVO_RET_SUCCESS;
    auto decodedWith = [&](const std::string& path) {
        s.q.elf_file_unload_all();
        s.q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
        if (!path.empty()) {
            orvo_test::NoHang guard(60, path.c_str());
            EXPECT_EQ(s.q.elf_file_load(path.c_str(), 0), loaded) << s.q.error();
        }
        const orvo_return_et decoded = s.q.decode(s.rec.trace.data(), s.rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
        if (!path.empty()) {
            EXPECT_EQ(decoded, loaded) << s.q.error();
        }
        return rtapi::decodingState(s.q);
    };
    s.q.elf_file_unload_all();
    s.q.set_device_callback(MCTRL_RCFD_ALWAYS, nullptr);
    loaded = s.q.elf_file_load(s.rec.elf.c_str(), 0);
    ASSERT_TRUE(loaded == ORVO_RET_SUCCESS || loaded == ORVO_RET_TRACE_DECODING_ERRORS) << s.q.error();
    const std::vector<std::string> want = decodedWith(s.rec.elf);
    ASSERT_NE(rtapi::differences(want, decodedWith("")), "") << "the rows show the ELF file";
    {
        SCOPED_TRACE("named pipe");
        orvo_test::LateWriterPipe pipe(rtapi::tmpPath("elf_pipes.fifo"), elf, 300);
        ASSERT_TRUE(pipe.ready());
        EXPECT_EQ(rtapi::differences(want, decodedWith(pipe.path())), "");
    }
    for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
        SCOPED_TRACE(folder);
        orvo_test::PipedText piped(elf);
        ASSERT_TRUE(piped.ready());
        EXPECT_EQ(rtapi::differences(want, decodedWith(folder + std::to_string(piped.fd()))), "");
    }
    {
        SCOPED_TRACE("a pipe that does not end");
        ASSERT_EQ(rtapi::differences(want, decodedWith(s.rec.elf)), "");
        orvo_test::NoHang guard(120, "an ELF file through a pipe that does not end");
        // A whole ELF header, then bytes without end.
        orvo_test::EndlessPipe pipe(rtapi::tmpPath("elf_endless.fifo"), elf.substr(0, 52), std::string(1, '\0'));
        ASSERT_TRUE(pipe.ready());
        EXPECT_EQ(s.q.elf_file_load(pipe.path().c_str(), 0), ORVO_RET_ERROR_ELF_FILE);
        EXPECT_EQ(s.q.error(), "ELF file from a pipe larger than 1073741824 bytes");
        EXPECT_EQ(s.q.decode(s.rec.trace.data(), s.rec.kb(), MCTRL_TDF_TDR, QUENTA_DM_SINGLE), loaded);
        EXPECT_EQ(rtapi::differences(want, rtapi::decodingState(s.q)), "");
    }
}

// A signal whose handler the host installed without SA_RESTART ends a load's wait for a pipe's
// writer, as it ends the host's own waits: in the open (no writer yet) and in a read (the
// writer wrote part of the file and writes no more). Every loader of both libraries refuses
// the file with its file code, and neither library's state changes.
TEST(LoaderWaits, ASignalEndsTheWaitForAWriter)
{
    Session s("waits");
    const cfgtest::Pelra& p = cfgtest::api();
    auto pelraState = [&] {
        const orvo_mcdsc_st* r = nullptr;
        EXPECT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &r, nullptr), ORVO_RET_SUCCESS) << p.error();
        return r != nullptr ? orvo_test::hexBytes(r, p.mcdsc_size(r)) : std::string();
    };
    const std::string pelra_before = pelraState();
    const std::vector<std::string> state = rtapi::decodingState(s.q);
    const std::string saved = s.binary;
    const std::string elf = readFile(s.rec.elf);
    const std::string mcdsc = "McdsDevice=TC3XX_ED\nMcdsDeviceUsed=0x20205083  (TC39x)\n\nFA010004 12345678\n";
    struct Row {
        const char* loader;
        std::function<orvo_return_et(const char*)> load;
        orvo_return_et code;
        std::string start;  // what the writer writes before it stops
        bool pelra;
    };
    const Row rows[] = {
        {"pelra_load_mcdsc_file", [&](const char* n) { return p.load_mcdsc_file(n); }, ORVO_RET_ERROR_MCDSC_FILE, mcdsc,
         true},
        {"pelra_load_json_file", [&](const char* n) { return p.load_json_file(n); }, ORVO_RET_ERROR_JSON_FILE,
         "{\"device_type\": 538988675,\n", true},
        {"quenta_set_mcdsconfig_with_file", [&](const char* n) { return s.q.set_mcdsconfig_with_file(n); },
         ORVO_RET_ERROR_MCDSC_FILE, mcdsc, false},
        {"quenta_mcds_file_load", [&](const char* n) { return s.q.mcds_file_load(n); }, ORVO_RET_ERROR_TRACE_FILE,
         s.text.substr(0, s.text.size() / 2), false},
        {"quenta_elf_file_load", [&](const char* n) { return s.q.elf_file_load(n, 0); }, ORVO_RET_ERROR_ELF_FILE,
         elf.substr(0, elf.size() / 2), false},
    };
    const std::string path = rtapi::tmpPath("waits.fifo");
    for (const Row& r : rows) {
        for (const bool writer : {false, true}) {
            SCOPED_TRACE(std::string(r.loader) + (writer ? ": a read waits for bytes" : ": the open waits for a writer"));
            orvo_test::NoHang guard(60, r.loader);
            // The writer of the open's wait comes long after the test.
            std::unique_ptr<orvo_test::LateWriterPipe> late;
            std::unique_ptr<orvo_test::EndlessPipe> stalled;
            if (writer) stalled = std::make_unique<orvo_test::EndlessPipe>(path, r.start, "");
            else late = std::make_unique<orvo_test::LateWriterPipe>(path, r.start, 600000);
            ASSERT_TRUE(writer ? stalled->ready() : late->ready());
            orvo_return_et ret = ORVO_RET_SUCCESS;
            {
                orvo_test::WaitEndingSignal signal(100);
                ret = r.load(path.c_str());
                EXPECT_GT(signal.sent(), 0u) << "the call returned before a signal came";
            }
            EXPECT_EQ(ret, r.code);
            EXPECT_EQ(r.pelra ? p.error() : s.q.error(), "Wait for the file ended by a signal");
            EXPECT_EQ(pelraState(), pelra_before);
            expectHostsStateKept(s, state, saved);
        }
    }
}
