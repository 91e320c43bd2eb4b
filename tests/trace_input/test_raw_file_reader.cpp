// Raw trace file reader: layout detection, the per-layout readers and the
// buffer bound, on dump files generated here; the same dumps through a pipe;
// the lines the reader refuses.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dump_writer.h"
#include "mcds_raw_file_reader.h"

namespace {

using namespace dump_writer;

Bytes head(const Bytes& a, size_t n) { return Bytes(a.begin(), a.begin() + long(n)); }

struct TmpFile {
    FILE* f;
    explicit TmpFile(const std::string& content, const std::string& before = "")
        : f(tmpfile())
    {
        EXPECT_NE(f, nullptr);
        fwrite(before.data(), 1, before.size(), f);
        fwrite(content.data(), 1, content.size(), f);
        fseek(f, long(before.size()), SEEK_SET);
    }
    ~TmpFile() { fclose(f); }
};

// A stream that cannot go back: a pipe whose writer (a thread) writes the content and closes
// its end.
struct PipeStream {
    FILE* f = nullptr;
    std::thread writer;
    explicit PipeStream(const std::string& content)
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        f = fdopen(fds[0], "r");
        const int w = fds[1];
        writer = std::thread([w, content] {
            // A reader that closes early makes the write fail with EPIPE; the signal the
            // kernel sends this thread for it would end the test program.
            sigset_t pipe_signal;
            sigemptyset(&pipe_signal);
            sigaddset(&pipe_signal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
            for (size_t done = 0; done < content.size();) {
                const ssize_t n = write(w, content.data() + done, content.size() - done);
                if (n <= 0) break;
                done += size_t(n);
            }
            close(w);
        });
    }
    ~PipeStream()
    {
        fclose(f);  // a writer that still writes fails and ends
        writer.join();
    }
};

struct ReadResult {
    Bytes bytes;
    uint32_t start;
    mrfr_result_et result;
    mrfr_fault_st fault;
};

// Reads from the stream into a heap buffer of exactly cap bytes, so that an overrun shows
// under ASan (or, with grow, into a buffer the reader grows up to cap bytes); the dump's first
// line is line first_line.
ReadResult read_stream(FILE* f, uint32_t cap, uint32_t first_line, bool grow = false)
{
    mrfr_out_st out = {grow ? nullptr : static_cast<uint8_t*>(malloc(cap > 0 ? cap : 1)), 0, grow ? 0 : cap, cap};
    uint32_t start = 0xDEAD;
    mrfr_fault_st fault = {nullptr, 0};
    const mrfr_result_et r = mcds_raw_file_reader(f, first_line, &out, &start, &fault);
    EXPECT_LE(out.size, cap);
    EXPECT_LE(out.size, out.capacity);
    ReadResult res{Bytes(out.data, out.data + (out.size <= cap ? out.size : 0)), start, r, fault};
    free(out.data);
    return res;
}

ReadResult read_dump(const std::string& content, uint32_t cap, const std::string& before = "")
{
    TmpFile t(content, before);
    return read_stream(t.f, cap, before.empty() ? 1 : 2);
}

constexpr uint32_t NONE = MRFR_START_ADDR_NONE;

struct DumpCase {
    const char* name;
    std::string text;
    mrfr_tft_et type;
    Bytes expected;
    uint32_t start;
};

std::vector<DumpCase> dump_cases()
{
    const Bytes d = pattern(4096, 7);
    const Bytes d2 = pattern(8192, 9);
    std::vector<DumpCase> c;

    c.push_back({"std", gen_std(head(d, 320)), MRFR_TFT_ASCII_STD, head(d, 320), NONE});
    {
        // Lower case, blank lines and a note line between data lines, CRLF ends.
        std::string s = std_line(d, 0) + "\n" + std_line(d, 32, true) + "note for block 1\r\n";
        s += std_line(d, 64).substr(0, 3 * 32) + "\r\n";
        c.push_back({"std_mixed", s, MRFR_TFT_ASCII_STD, head(d, 96), NONE});
    }
    {
        // Text behind the 32 items, however long, is passed over.
        std::string longl = std_line(d, 32);
        longl.pop_back();
        longl += std::string(300, ' ') + "77 77 77 77\n";
        std::string s = std_line(d, 0) + longl + std_line(d, 64);
        c.push_back({"std_long_line", s, MRFR_TFT_ASCII_STD, head(d, 96), NONE});
    }
    // Lines of blanks, or a note, in front of the first data line.
    c.push_back({"std_blank_lines_first", "\n \t\n" + gen_std(head(d, 64)), MRFR_TFT_ASCII_STD, head(d, 64), NONE});
    c.push_back({"std_note_first", "recorded on bench 3\n" + gen_std(head(d, 64)), MRFR_TFT_ASCII_STD, head(d, 64),
                 NONE});
    c.push_back({"kvx0", gen_kvx0(head(d, 256)), MRFR_TFT_ASCII_KVX_SIM0, head(d, 256), NONE});
    {
        std::string s = gen_kvx0(head(d, 64)) + "[1 us] xx EMEM dump:\n[2 us] EMEM dump: zz\n";
        c.push_back({"kvx0_empty_tagged", s, MRFR_TFT_ASCII_KVX_SIM0, head(d, 64), NONE});
    }
    c.push_back({"kvx1_two_frames", "log\n" + gen_kvx1_frame(d2, 0) + "gap\n" + gen_kvx1_frame(d2, 4096),
                 MRFR_TFT_ASCII_KVX_SIM1, d2, NONE});
    {
        // The file ends in the second block: the first block and 200 bytes.
        std::string f = gen_kvx1_frame(d, 0);
        size_t cut = f.find("EE EE\nEE EE\n") + 12;
        for (int i = 0; i < 100; ++i) cut = f.find('\n', cut) + 1;
        c.push_back({"kvx1_truncated", f.substr(0, cut), MRFR_TFT_ASCII_KVX_SIM1, head(d, 1024 + 200),
                     NONE});
    }
    c.push_back({"kvx1_missing_eof", gen_kvx1_frame(d2, 0, false) + gen_kvx1_frame(d2, 4096),
                 MRFR_TFT_ASCII_KVX_SIM1, d2, NONE});
    c.push_back({"pls", gen_pls(head(d, 160), 0x90000000), MRFR_TFT_ASCII_PLS, head(d, 160), 0x90000000});
    {
        std::string s = pls_line(d, 0, 0x1000) + "\n" + pls_line(d, 16, 0x1010) + "text\n" +
                        pls_line(d, 32, 0x1020);
        c.push_back({"pls_empty_line", s, MRFR_TFT_ASCII_PLS, head(d, 48), 0x1000});
    }
    {
        std::string s = pls_line(d, 0, 0x1000) + pls_line(d, 16, 0x1010) + pls_line(d, 32, 0x1030) +
                        pls_line(d, 48, 0x1040);
        c.push_back({"pls_address_gap", s, MRFR_TFT_ASCII_PLS, head(d, 32), 0x1000});
    }
    {
        // Wrap of the address space counts as consecutive.
        std::string s = pls_line(d, 0, 0xFFFFFFF0) + pls_line(d, 16, 0);
        c.push_back({"pls_address_wrap", s, MRFR_TFT_ASCII_PLS, head(d, 32), 0xFFFFFFF0});
    }
    c.push_back({"lau8_ruler", gen_lau(head(d, 256), 0xB0000100, 8, "EEC:", true),
                 MRFR_TFT_ASCII_LAU_8W, head(d, 256), 0xB0000100});
    c.push_back({"lau4_ruler", gen_lau(head(d, 128), 0x200, 4, "  D:", true), MRFR_TFT_ASCII_LAU_4W,
                 head(d, 128), 0x200});
    c.push_back({"lau8_eec", gen_lau(head(d, 128), 0x7000, 8, "EEC:", false), MRFR_TFT_ASCII_LAU_8W,
                 head(d, 128), 0x7000});
    c.push_back({"lau4_d", gen_lau(head(d, 64), 0x40, 4, "  D:", false), MRFR_TFT_ASCII_LAU_4W,
                 head(d, 64), 0x40});
    {
        std::string s = std::string(kRuler8) + "\r\n" + lau_line(d, 0, 0x100, 8, "  D:") +
                        "no colon 12345678\n" + "x: zz\n" + lau_line(d, 32, 0x120, 8, "  D:") +
                        lau_line(d, 64, 0x160, 8, "  D:");
        c.push_back({"lau8_crlf_skip_gap", s, MRFR_TFT_ASCII_LAU_8W, head(d, 64), 0x100});
    }
    {
        // A line longer than a ruler line is no ruler: nothing else matches, raw bytes.
        std::string s = std::string(kRuler8) + "________0\n" + lau_line(d, 0, 0x100, 8, "  D:");
        c.push_back({"lau_ruler_too_long", s, MRFR_TFT_BINARY, Bytes(s.begin(), s.end()), 0});
    }
    {
        std::string s = "just some text\nwith no dump in it\n";
        c.push_back({"text_is_binary", s, MRFR_TFT_BINARY, Bytes(s.begin(), s.end()), 0});
    }
    {
        Bytes raw = pattern(777, 3);
        c.push_back({"binary", std::string(raw.begin(), raw.end()), MRFR_TFT_BINARY, raw, 0});
    }
    c.push_back({"empty", "", MRFR_TFT_BINARY, Bytes(), 0});
    return c;
}

TEST(RawFileReader, ReadsEveryLayout)
{
    for (const DumpCase& c : dump_cases()) {
        SCOPED_TRACE(c.name);
        size_t begin = 0;
        EXPECT_EQ(mrfr_get_file_type(c.text.data(), c.text.size(), &begin), c.type);
        ReadResult r = read_dump(c.text, uint32_t(c.text.size() + 64), "START_OF_TDR\n");
        EXPECT_EQ(r.result, MRFR_RESULT_OK);
        EXPECT_EQ(r.bytes, c.expected);
        EXPECT_EQ(r.start, c.start);
    }
}

// A stream that cannot go back gives what the file gives: the layout is told from the bytes
// taken, never by going back.
TEST(RawFileReader, APipeGivesWhatTheFileGives)
{
    std::vector<DumpCase> cases = dump_cases();
    // More than a pipe holds at once, and a text of more than the search takes before it
    // settles on raw bytes.
    const Bytes big = pattern(3u << 20, 5);
    cases.push_back({"std_3MiB", gen_std(big), MRFR_TFT_ASCII_STD, big, NONE});
    cases.push_back({"binary_3MiB", std::string(big.begin(), big.end()), MRFR_TFT_BINARY, big, 0});
    cases.push_back({"kvx0_late_tag", std::string(200000, '\n') + gen_kvx0(head(big, 1024)), MRFR_TFT_ASCII_KVX_SIM0,
                     head(big, 1024), NONE});
    for (const DumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t cap = uint32_t(c.text.size() + 64);
        ReadResult file = read_dump(c.text, cap);
        PipeStream p(c.text);
        ReadResult pipe = read_stream(p.f, cap, 1, true);
        EXPECT_EQ(pipe.result, MRFR_RESULT_OK);
        EXPECT_EQ(pipe.bytes, c.expected);
        EXPECT_EQ(pipe.start, c.start);
        EXPECT_EQ(file.bytes, pipe.bytes);
    }
}

// The record file's own text form is read whole: a data line (a hexadecimal digit first) holds
// 32 bytes of one or two digits, the last one followed by a blank or the line's end, or the
// dump is refused, naming the line. The lines of any layout are taken whole: a NUL byte, a
// carriage return without line feed and a line longer than the reader takes refuse the dump.
TEST(RawFileReader, RefusedLinesAreNamed)
{
    const Bytes d = pattern(256, 4);
    const std::string l0 = std_line(d, 0), l1 = std_line(d, 32), l2 = std_line(d, 64);
    auto with = [](std::string line, size_t item, const std::string& text) {
        return line.replace(3 * item, 2, text);
    };
    struct Row {
        const char* what;
        std::string text;
        const char* refused;
        uint32_t line;  // the dump's first line is line 10
    };
    const Row rows[] = {
        {"a byte glued to a letter", l0 + with(l1, 5, "EG") + l2, MRFR_TXT_STD_NOT_HEX, 11},
        {"three digits", l0 + l1 + with(l2, 31, "123"), MRFR_TXT_STD_WIDE, 12},
        {"33 digits glued", l0 + with(l1, 0, "1F3"), MRFR_TXT_STD_WIDE, 11},
        {"fewer than 32 bytes", l0 + "A1 B2 C3\n" + l1, MRFR_TXT_STD_SHORT, 11},
        {"31 bytes and the offset glued to the last", l0 + l1.substr(0, 3 * 31 - 1) + "0020\n", MRFR_TXT_STD_WIDE, 11},
        {"a prefix 0x", l0 + with(l1, 3, "0x"), MRFR_TXT_STD_NOT_HEX, 11},
        {"a NUL byte", l0 + with(l1, 7, std::string("A\0", 2)) + l2, "NUL byte", 11},
        {"a carriage return without line feed", l0 + "\r" + l1, "Carriage return without line feed", 11},
        {"a line of 70000 characters", l0 + std::string(70000, ' ') + "\n" + l1, "Line too long", 11},
        // A first line that begins as one of the text form's is one, damaged further on.
        {"the first line's byte glued to a letter", with(l0, 20, "EG") + l1, MRFR_TXT_STD_NOT_HEX, 10},
        {"the first line's NUL byte", with(l0, 9, std::string("\0F", 2)) + l1, "NUL byte", 10},
        {"the first line cut short", l0.substr(0, 3 * 20) + "\n" + l1, MRFR_TXT_STD_SHORT, 10},
        // One damaged byte, or a line feed, turns no line into other bytes or a note: a byte
        // of one digit is one that lost its other digit.
        {"a line's first byte damaged", l0 + with(l1, 0, "G3") + l2, MRFR_TXT_STD_NOT_HEX, 11},
        {"a letter in front of a line", l0 + "x" + l1 + l2, MRFR_TXT_STD_NOT_HEX, 11},
        {"a digit turned into a blank", l0 + with(l1, 4, "A ") + l2, MRFR_TXT_STD_ONE_DIGIT, 11},
        {"a line's first digit turned into a line feed", l0 + "\n" + l1.substr(1) + l2, MRFR_TXT_STD_ONE_DIGIT, 12},
        {"the first line's first byte damaged", with(l0, 0, "G3") + l1, MRFR_TXT_STD_NOT_HEX, 10},
        {"a letter in front of the first line", "x" + l0 + l1, MRFR_TXT_STD_NOT_HEX, 10},
        {"the first line's first digit turned into a line feed", "\n" + l0.substr(1) + l1, MRFR_TXT_STD_ONE_DIGIT, 11},
        {"the first line's first digit turned into a NUL", std::string(1, '\0') + l0.substr(1) + l1, "NUL byte", 10},
        {"a line feed in the first line's first columns", l0.substr(0, 2) + "\n" + l0.substr(3) + l1,
         MRFR_TXT_STD_SHORT, 10},
        {"the only line's first digit turned into a NUL", std::string(1, '\0') + l0.substr(1), "NUL byte", 10},
        // Other layouts keep their scanning; their lines are taken whole.
        {"a NUL byte in a PLS dump", gen_pls(head(d, 32), 0x100) + std::string(1, '\0') + "\n", "NUL byte", 12},
        {"a carriage return in a simulator log", gen_kvx0(head(d, 64)) + "x\ry\n", "Carriage return without line feed",
         16},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (const bool through_pipe : {false, true}) {
            SCOPED_TRACE(through_pipe ? "pipe" : "file");
            ReadResult res;
            if (through_pipe) {
                PipeStream p(r.text);
                res = read_stream(p.f, 4096, 10);
            } else {
                TmpFile t(r.text);
                res = read_stream(t.f, 4096, 10);
            }
            EXPECT_EQ(res.result, MRFR_RESULT_REFUSED);
            EXPECT_STREQ(res.fault.what, r.refused);
            EXPECT_EQ(res.fault.line, r.line);
        }
    }
}

// A stream whose reads give the text up to fail_at bytes and then fail (EIO).
FILE* failingStream(const std::string& text, size_t fail_at)
{
    struct Cookie {
        std::string text;
        size_t at = 0;
        size_t fail_at;
    };
    cookie_io_functions_t io = {};
    io.read = [](void* c, char* buf, size_t size) -> ssize_t {
        Cookie* k = static_cast<Cookie*>(c);
        if (k->at >= k->fail_at) {
            errno = EIO;
            return -1;
        }
        const size_t n = std::min({size, k->fail_at - k->at, k->text.size() - k->at});
        std::memcpy(buf, k->text.data() + k->at, n);
        k->at += n;
        return ssize_t(n);
    };
    io.close = [](void* c) {
        delete static_cast<Cookie*>(c);
        return 0;
    };
    return fopencookie(new Cookie{text, 0, fail_at}, "r", io);
}

// A read error is told from the end of the dump, in every layout and wherever it comes: in the
// first line, in the lines read on from the stream, in the lines a search takes.
TEST(RawFileReader, ReadErrorsAreNoEndOfTheDump)
{
    const Bytes d = pattern(2048, 6);
    const std::string texts[] = {gen_std(d), gen_pls(d, 0), gen_lau(d, 0, 8, "EEC:", true), gen_kvx0(d),
                                 "log\n" + gen_kvx1_frame(pattern(4096), 0), "raw" + std::string(d.begin(), d.end())};
    for (const std::string& text : texts) {
        for (const size_t fail_at : {size_t{0}, size_t{40}, text.size() / 2, text.size() - 1}) {
            SCOPED_TRACE(text.substr(0, 12) + " failing at " + std::to_string(fail_at));
            FILE* f = failingStream(text, fail_at);
            ASSERT_NE(f, nullptr);
            mrfr_out_st out = {nullptr, 0, 0, 8192};
            uint32_t start = 0;
            EXPECT_EQ(mcds_raw_file_reader(f, 1, &out, &start), MRFR_RESULT_READ_FAILED);
            free(out.data);
            fclose(f);
        }
    }
}

TEST(RawFileReader, NeverStoresMoreThanTheBuffer)
{
    for (const DumpCase& c : dump_cases()) {
        for (uint32_t cap : {0u, 1u, 31u, 33u, 1025u}) {
            if (cap >= c.expected.size()) continue;
            SCOPED_TRACE(std::string(c.name) + " cap " + std::to_string(cap));
            ReadResult r = read_dump(c.text, cap);
            EXPECT_EQ(r.bytes, head(c.expected, cap));
            if (cap > 0) {
                EXPECT_EQ(r.start, c.start);
            }
        }
    }
}

// Where the reader of each layout begins.
TEST(RawFileReader, DetectionTellsWhereTheReaderBegins)
{
    const Bytes d = pattern(256);
    const std::string ruler8 = std::string(kRuler8) + "\n";
    const std::string ruler4 = std::string(kRuler8).substr(0, 49) + "\n";
    const std::string kvx = gen_kvx0(head(d, 64));
    struct {
        const char* name;
        std::string text;
        mrfr_tft_et type;
        size_t begin;
    } cases[] = {
        {"std", gen_std(head(d, 64)), MRFR_TFT_ASCII_STD, 0},
        {"pls", gen_pls(head(d, 64), 0), MRFR_TFT_ASCII_PLS, 0},
        {"lau8 ruler", gen_lau(head(d, 64), 0, 8, "  D:", true), MRFR_TFT_ASCII_LAU_8W, ruler8.size()},
        {"lau4 ruler", gen_lau(head(d, 64), 0, 4, "  D:", true), MRFR_TFT_ASCII_LAU_4W, ruler4.size()},
        {"lau8 no ruler", gen_lau(head(d, 64), 0, 8, "EEC:", false), MRFR_TFT_ASCII_LAU_8W, 0},
        {"kvx0", kvx, MRFR_TFT_ASCII_KVX_SIM0, kvx.find("[12.500")},
        {"kvx1", "x\n" + gen_kvx1_frame(pattern(4096), 0), MRFR_TFT_ASCII_KVX_SIM1, 0},
        {"binary", "abc\ndef", MRFR_TFT_BINARY, 0},
        {"a first line that begins as one of the text form's",
         gen_std(head(d, 64)).substr(0, 3 * 8) + "zz\n", MRFR_TFT_ASCII_STD, 0},
        // When nothing else takes it: a line of text that begins with four of its items, or
        // holds sixteen words, is one of the text form's damaged early; raw bytes are neither.
        {"four of its items", gen_std(head(d, 64)).substr(0, 3 * 4) + "zz\n", MRFR_TFT_ASCII_STD, 0},
        {"four of its items, then a NUL byte", gen_std(head(d, 64)).substr(0, 3 * 4) + std::string("\0\x01\n", 3),
         MRFR_TFT_ASCII_STD, 0},
        {"three of its items", gen_std(head(d, 64)).substr(0, 3 * 3) + "zz\n", MRFR_TFT_BINARY, 0},
        {"sixteen words of text", "EG XY 2 3 4 5 6 7 8 9 A B C D E F\n", MRFR_TFT_ASCII_STD, 0},
        {"fifteen words of text", "EG XY 2 3 4 5 6 7 8 9 A B C D E\n", MRFR_TFT_BINARY, 0},
        {"sixteen words behind a byte that is no text", "E\x01 1 2 3 4 5 \x02 7 8 9 A B C D E F\n", MRFR_TFT_BINARY,
         0},
        // Its first items but one: a line of the text form with one item damaged (a letter, a
        // NUL, a byte that is no text, a character in front).
        {"its first item damaged", "G3 01 2E 45 67 89 AB CD EF\n", MRFR_TFT_ASCII_STD, 0},
        {"a character in front of it", "xA3 01 2E 45 67 89 AB CD EF\n", MRFR_TFT_ASCII_STD, 0},
        {"a NUL in its first item", std::string("A\0 01 2E 45 67 89 AB CD EF\n", 28), MRFR_TFT_ASCII_STD, 0},
        {"a byte that is no text in its first item", "E\x01 1 2 3 4 5 6 7 8 9 A B C D E F\n", MRFR_TFT_ASCII_STD,
         0},
        {"two of its first nine items damaged", "G3 01 2E 45 67 89 AB CD XX\n", MRFR_TFT_BINARY, 0},
        // A first line that tells nothing in front of a line of the text form: a line feed in its
        // first columns, a note.
        {"a line of blanks in front", "  \n\n" + gen_std(head(d, 64)), MRFR_TFT_ASCII_STD, 0},
        {"a line cut in its first columns", "A3\n" + gen_std(head(d, 64)).substr(3), MRFR_TFT_ASCII_STD, 0},
        {"a note in front", "recorded on bench 3\n" + gen_std(head(d, 64)), MRFR_TFT_ASCII_STD, 0},
        {"a line of blanks in front of a ruler", "\n" + gen_lau(head(d, 64), 0, 8, "  D:", true),
         MRFR_TFT_ASCII_LAU_8W, 1 + ruler8.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t begin = 99;
        EXPECT_EQ(mrfr_get_file_type(c.text.data(), c.text.size(), &begin), c.type);
        EXPECT_EQ(begin, c.begin);
    }
    // An empty dump, also one that comes without a buffer (found by fuzz_raw_file_reader).
    size_t begin = 99;
    EXPECT_EQ(mrfr_get_file_type(nullptr, 0, &begin), MRFR_TFT_BINARY);
    EXPECT_EQ(begin, 0u);
}

// A KVX_SIM0 tag found behind an over-long ruler-like first line; the first line itself is
// not searched again.
TEST(RawFileReader, LongRulerLineSearchesOnBehindIt)
{
    const Bytes d = pattern(64);
    std::string s = std::string(kRuler8) + std::string(20, '_') + "\n" + gen_kvx0(d);
    ReadResult r = read_dump(s, 4096);
    EXPECT_EQ(r.bytes, d);
    EXPECT_EQ(r.start, NONE);
}

// Dumps cut and spliced at random places, read into buffers of random size: the reader
// stays inside the buffer whatever it gets (an overrun shows under ASan).
TEST(RawFileReader, DamagedDumpsStayInsideTheBuffer)
{
    const std::vector<DumpCase> cases = dump_cases();
    uint32_t x = 2024;
    auto rnd = [&x](uint32_t n) {
        x = x * 1103515245u + 12345u;
        return n == 0 ? 0 : (x >> 8) % n;
    };
    for (int i = 0; i < 300; ++i) {
        const std::string& a = cases[rnd(uint32_t(cases.size()))].text;
        const std::string& b = cases[rnd(uint32_t(cases.size()))].text;
        std::string s = a.substr(0, rnd(uint32_t(a.size()) + 1)) + b.substr(rnd(uint32_t(b.size()) + 1));
        for (int k = rnd(4); k > 0 && !s.empty(); --k) s[rnd(uint32_t(s.size()))] = char(rnd(256));
        const uint32_t cap = rnd(uint32_t(s.size()) + 64);
        SCOPED_TRACE(i);
        ReadResult r = read_dump(s, cap);
        EXPECT_LE(r.bytes.size(), cap);
    }
}

TEST(RawFileReader, NoRoomStoresNothing)
{
    for (const std::string& text : {gen_std(pattern(64)), std::string("raw bytes")}) {
        TmpFile t(text);
        mrfr_out_st out = {nullptr, 5, 0, 0};
        uint32_t start = 5;
        EXPECT_EQ(mcds_raw_file_reader(t.f, 1, &out, &start), MRFR_RESULT_OK);
        EXPECT_EQ(out.size, 0u);
        EXPECT_EQ(out.data, nullptr);
    }
}

}  // namespace
