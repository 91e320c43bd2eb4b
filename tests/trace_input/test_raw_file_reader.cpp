// Raw trace file reader: layout detection, the per-layout readers and the
// buffer bound, on dump files generated here.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dump_writer.h"
#include "mcds_raw_file_reader.h"

namespace {

using namespace dump_writer;

Bytes cat(const Bytes& a, const Bytes& b)
{
    Bytes r = a;
    r.insert(r.end(), b.begin(), b.end());
    return r;
}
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

struct ReadResult {
    Bytes bytes;
    uint32_t start;
};

// Reads into a heap buffer of exactly cap bytes, so that an overrun shows under ASan.
ReadResult read_dump(const std::string& content, uint32_t cap, const std::string& before = "")
{
    TmpFile t(content, before);
    std::unique_ptr<uint8_t[]> buf(new uint8_t[cap > 0 ? cap : 1]);
    uint32_t n_ok = 0xDEAD, start = 0xDEAD;
    mcds_raw_file_reader(t.f, cap > 0 ? buf.get() : nullptr, cap, &n_ok, &start);
    EXPECT_LE(n_ok, cap);
    return {Bytes(buf.get(), buf.get() + (n_ok <= cap ? n_ok : 0)), start};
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
        // A later line with only 3 items: 32 bytes stored, the missing ones 0.
        std::string s = std_line(d, 0) + "A1 B2 C3\n" + std_line(d, 32);
        Bytes e = head(d, 32);
        Bytes shortl(32, 0);
        shortl[31] = 0xA1, shortl[30] = 0xB2, shortl[29] = 0xC3;
        e = cat(cat(e, shortl), Bytes(d.begin() + 32, d.begin() + 64));
        c.push_back({"std_short_line", s, MRFR_TFT_ASCII_STD, e, NONE});
    }
    {
        // A line longer than a piece is examined in its first 254 characters only.
        std::string longl = std_line(d, 32);
        longl.pop_back();
        longl += std::string(300, ' ') + "77 77 77 77\n";
        std::string s = std_line(d, 0) + longl + std_line(d, 64);
        c.push_back({"std_long_line", s, MRFR_TFT_ASCII_STD, head(d, 96), NONE});
    }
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
        {
            TmpFile t(c.text, "START_OF_TDR\n");
            EXPECT_EQ(mrfr_get_file_type(t.f), c.type);
        }
        ReadResult r = read_dump(c.text, uint32_t(c.text.size() + 64), "START_OF_TDR\n");
        EXPECT_EQ(r.bytes, c.expected);
        EXPECT_EQ(r.start, c.start);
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

// Where the file stands after the detection, for each layout.
TEST(RawFileReader, DetectionLeavesTheFileWhereTheReaderBegins)
{
    const Bytes d = pattern(256);
    const std::string before = "HEADER LINE\nSTART_OF_MTSC\n";
    const long p = long(before.size());
    const std::string ruler8 = std::string(kRuler8) + "\n";
    const std::string ruler4 = std::string(kRuler8).substr(0, 49) + "\n";
    const std::string kvx = gen_kvx0(head(d, 64));
    struct {
        const char* name;
        std::string text;
        mrfr_tft_et type;
        long pos;
    } cases[] = {
        {"std", gen_std(head(d, 64)), MRFR_TFT_ASCII_STD, p},
        {"pls", gen_pls(head(d, 64), 0), MRFR_TFT_ASCII_PLS, p},
        {"lau8 ruler", gen_lau(head(d, 64), 0, 8, "  D:", true), MRFR_TFT_ASCII_LAU_8W,
         p + long(ruler8.size())},
        {"lau4 ruler", gen_lau(head(d, 64), 0, 4, "  D:", true), MRFR_TFT_ASCII_LAU_4W,
         p + long(ruler4.size())},
        {"lau8 no ruler", gen_lau(head(d, 64), 0, 8, "EEC:", false), MRFR_TFT_ASCII_LAU_8W, p},
        {"kvx0", kvx, MRFR_TFT_ASCII_KVX_SIM0, p + long(kvx.find("[12.500"))},
        {"kvx1", "x\n" + gen_kvx1_frame(pattern(4096), 0), MRFR_TFT_ASCII_KVX_SIM1, p},
        {"binary", "abc\ndef", MRFR_TFT_BINARY, p},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TmpFile t(c.text, before);
        EXPECT_EQ(mrfr_get_file_type(t.f), c.type);
        EXPECT_EQ(ftell(t.f), c.pos);
    }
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

TEST(RawFileReader, NullBufferStoresNothing)
{
    TmpFile t(gen_std(pattern(64)));
    uint32_t n_ok = 5, start = 5;
    mcds_raw_file_reader(t.f, nullptr, 64, &n_ok, &start);
    EXPECT_EQ(n_ok, 0u);
}

}  // namespace
