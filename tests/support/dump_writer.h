// Writers of the raw trace dump layouts (record file text form, KVX_SIM0 and KVX_SIM1
// logs, PLS and LAU with four or eight words a line), written from the layouts, for the
// reader tests and the fuzz seeds.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace dump_writer {

using Bytes = std::vector<uint8_t>;

inline Bytes pattern(size_t n, uint32_t seed = 1)
{
    Bytes b(n);
    uint32_t x = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<uint8_t>(x >> 16);
    }
    return b;
}

inline std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
inline std::string fmt(const char* f, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, f);
    vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

inline uint32_t word_le(const Bytes& b, size_t i)
{
    return b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (uint32_t(b[i + 3]) << 24);
}

// The record file's own text form: byte 31 first, then two blanks and a note.
inline std::string std_line(const Bytes& b, size_t off, bool lower = false)
{
    std::string s;
    for (int i = 31; i >= 0; --i) s += fmt(lower ? "%2.2x " : "%2.2X ", b[off + i]);
    return s + fmt("  %zX\n", off);
}
inline std::string gen_std(const Bytes& b)
{
    std::string s;
    for (size_t off = 0; off < b.size(); off += 32) s += std_line(b, off);
    return s;
}

inline std::string kvx0_line(const Bytes& b, size_t off)
{
    std::string s = "[12.500 us] KVX_MCDS_MCDS MON: EMEM dump:";
    for (int i = 31; i >= 0; --i) s += fmt(" %2.2X", b[off + i]);
    return s + "\n";
}
inline std::string gen_kvx0(const Bytes& b)
{
    std::string s = "KVX simulator log\n[0.000 us] reset released\n[1.250 us] MCDS: 00 11 22\n";
    for (size_t off = 0; off < b.size(); off += 32) {
        s += kvx0_line(b, off);
        if (off == 64) s += "[13.000 us] other line AB CD\n";
    }
    return s + "[99.000 us] done\n";
}

// Frames of four 1 KiB blocks; the two lines behind each block look like data.
inline std::string gen_kvx1_frame(const Bytes& b, size_t off, bool eof_line = true)
{
    std::string s = "#SOF frame\n";
    for (int blk = 0; blk < 4; ++blk) {
        for (int i = 0; i < 512; ++i) {
            s += fmt("%2.2X %2.2X\n", b[off], b[off + 1]);
            off += 2;
            if (i == 100) s += "\n";  // a line without items inside a block
        }
        s += "EE EE\nEE EE\n";
    }
    return s + (eof_line ? "#EOF\n" : "");
}

inline std::string pls_line(const Bytes& b, size_t off, uint32_t addr)
{
    return fmt("0x%8.8X %8.8X %8.8X %8.8X %8.8X\n", addr, word_le(b, off), word_le(b, off + 4),
               word_le(b, off + 8), word_le(b, off + 12));
}
inline std::string gen_pls(const Bytes& b, uint32_t addr)
{
    std::string s;
    for (size_t off = 0; off < b.size(); off += 16) s += pls_line(b, off, addr + uint32_t(off));
    return s;
}

inline const char* const kRuler8 =
    "_____address|________0________4________8________C________0________4________8________C";
inline std::string lau_line(const Bytes& b, size_t off, uint32_t addr, int words, const char* prefix,
                     char marker = ' ')
{
    std::string s = fmt("%s%8.8X|%c", prefix, addr, marker);
    for (int w = 0; w < words; ++w) s += fmt("%8.8X ", word_le(b, off + 4 * w));
    return s + "\n";
}
inline std::string gen_lau(const Bytes& b, uint32_t addr, int words, const char* first_prefix,
                    bool ruler)
{
    std::string s = ruler ? std::string(kRuler8).substr(0, words == 8 ? 85 : 49) + "\n" : "";
    const size_t step = 4 * words;
    for (size_t off = 0; off < b.size(); off += step)
        s += lau_line(b, off, addr + uint32_t(off), words, off == 0 ? first_prefix : "  D:",
                      off == step ? '>' : ' ');
    return s;
}

}  // namespace dump_writer
