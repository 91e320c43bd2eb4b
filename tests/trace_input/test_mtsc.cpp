// Trace-block layout: conversion of TDR streams into blocks, wrap detection and
// rotation, split into per-source streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "mcds_mtsc.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Value the converter writes into every time field it produces, with all bits set; the split info
// passes it on unchanged as block time and first time.
constexpr uint64_t NO_TIME = ~uint64_t(0);

// The salt makes the streams of two sources differ, so split output can be matched to its source.
// The i >> 5 term brings in the 32-byte line index, so equal offsets in different lines differ.
Bytes stream(size_t n, uint8_t salt = 0)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t((i * 7) ^ (i >> 5) ^ salt);
    return b;
}

const mcds_device_des_t* a3g() { return mcds_get_device_des(MCDS_DEVICE_TYPE_A3G); }

// Copies the qualifier line that follows a block's MTSC_TRACE_BYTES of trace. memcpy is used
// because that offset in a byte buffer need not suit the struct's alignment.
mtsc_qline_st qline(const uint8_t* mtsc, uint32_t block)
{
    mtsc_qline_st q;
    memcpy(&q, mtsc + block * MTSC_BLOCK_BYTES + MTSC_TRACE_BYTES, sizeof q);
    return q;
}

// Block buffer whose blocks carry the given counters (contents: the block index).
Bytes blocks_with_counters(const std::vector<uint16_t>& cnt)
{
    // Everything outside the trace and the counter stays zero. Each block's trace bytes are filled
    // with its own index, truncated to a byte, so the rotation test can tell that whole blocks
    // moved.
    Bytes m(cnt.size() * MTSC_BLOCK_BYTES, 0);
    for (size_t b = 0; b < cnt.size(); ++b) {
        memset(&m[b * MTSC_BLOCK_BYTES], int(b), MTSC_TRACE_BYTES);
        mtsc_qline_st q{};
        q.cnt = cnt[b];
        memcpy(&m[b * MTSC_BLOCK_BYTES + MTSC_TRACE_BYTES], &q, sizeof q);
    }
    return m;
}

TEST(Mtsc, Sizes)
{
    // A block holds 31 lines of 32 bytes (992 trace bytes), and the count rounds up: 992 gives 1,
    // 993 gives 2 and 4096 gives 5. 0xFFFFFFFF is 992 * 4329604 + 127, so it gives 4329605, and
    // the rounding does not overflow at the top of the range.
    const std::pair<uint32_t, uint32_t> blocks[] = {{0, 0}, {1, 1}, {992, 1}, {993, 2}, {1024, 2},
                                                    {4096, 5}, {0xFFFFFFFFu, 4329605}};
    for (auto [bytes, n] : blocks) EXPECT_EQ(mtscutils_calc_num_mtsc(bytes), n) << bytes;
    // The reverse direction: 2 blocks carry 2 * 992 = 1984 trace bytes.
    EXPECT_EQ(mtscutils_calc_tdr_bytes(2), 1984u);
    EXPECT_EQ(mtscutils_calc_tdr_bytes(0x01000000), 0x01000000u * 992u);
    // The paragraph size sets where the converter puts paragraph marks. At 4096 bytes, a mark
    // falls every 128 lines of 32 bytes.
    EXPECT_EQ(mcds_get_paragraph_size(MCDS_VERSION_A1G_MM), 1024u);
    EXPECT_EQ(mcds_get_paragraph_size(MCDS_VERSION_A2G_MM), 1024u);
    for (mcds_version_et v : {MCDS_VERSION_A1G_ED, MCDS_VERSION_A2G_ED, MCDS_VERSION_A3G, MCDS_VERSION_RC1})
        EXPECT_EQ(mcds_get_paragraph_size(v), 4096u);
}

// 4096 bytes (128 lines) give 4 full blocks and one with 4 lines, byte for byte.
TEST(Mtsc, ConvertOneParagraphByteExact)
{
    // For each source: tlq is a byte covering two trace lines, mark is byte 0 of block 0 where the
    // paragraph starts, and trcon is the expected tlq31trcon for a full block and for the partial
    // last block.
    struct {
        uint8_t src, tlq, mark, trcon_full, trcon_part;
    } cases[] = {{0, 0x44, 0x48, 0x14, 0x10}, {1, 0x55, 0x59, 0x25, 0x20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.src));
        const Bytes tdr = stream(4096, c.src);
        // The 0xEE fill shows whether the converter zeroes the trace area its lines do not cover.
        Bytes m(5 * MTSC_BLOCK_BYTES, 0xEE);
        uint16_t cnt = 0;
        ASSERT_EQ(mtscutils_convert_tdr_to_mtsc(a3g(), c.src, tdr.data(), 4096, m.data(), uint32_t(m.size()), &cnt),
                  MTSC_RET_OK);
        EXPECT_EQ(cnt, 5);
        for (uint32_t b = 0; b < 5; ++b) {
            SCOPED_TRACE(b);
            const mtsc_qline_st q = qline(m.data(), b);
            // 4096 bytes are 128 lines, which is 4 * 31 + 4. The fifth block therefore holds 4
            // lines, and its last 992 - 128 = 864 trace bytes must be zero.
            const uint32_t lines = b < 4 ? 31 : 4;
            EXPECT_EQ(0, memcmp(&m[b * 1024], &tdr[b * 992], lines * 32));
            EXPECT_EQ(Bytes(m.begin() + b * 1024 + lines * 32, m.begin() + b * 1024 + 992),
                      Bytes(992 - lines * 32, 0));
            for (uint32_t k = 0; k < 15; ++k) {
                uint8_t want = b < 4 || k < 2 ? c.tlq : 0;
                if (b == 0 && k == 0) want = c.mark;
                EXPECT_EQ(q.tlq[k], want) << "tlq byte " << k;
            }
            EXPECT_EQ(q.tlq31trcon, b < 4 ? c.trcon_full : c.trcon_part);
            // Blocks are numbered on from the start counter, which is 0 here.
            EXPECT_EQ(q.cnt, b);
            EXPECT_EQ(q.tla, 0);
            EXPECT_EQ(q.reserved, 0xFFFFFFFFu);
            EXPECT_EQ(q.time, NO_TIME);
        }
    }
}

// Paragraph marks fall at lines 0, 128, ... of tdr; the mark byte is written whole, and
// in a partial block the lines behind the trace are cleared afterwards.
TEST(Mtsc, ConvertParagraphMarks)
{
    struct {
        const char* name;
        uint32_t bytes;
        uint8_t src;
        uint32_t block;
        uint32_t byte;  // 15 is tlq31trcon
        uint8_t want;
    } cases[] = {
        {"96 KiB: line 2944 at position 30 of block 94", 96 * 1024, 0, 94, 15, 0x48},
        {"same for source 1", 96 * 1024, 1, 94, 15, 0x59},
        {"64 bytes: one block, line 0 marked", 64, 0, 0, 0, 0x48},
        {"64 bytes: line 2 onwards cleared", 64, 0, 0, 1, 0x00},
        {"32 bytes: neighbour of the mark cleared", 32, 0, 0, 0, 0x08},
        {"32 bytes: trcon kept", 32, 0, 0, 15, 0x10},
        {"1026 lines: odd mark at position 1 of the partial block", 1026 * 32, 0, 33, 0, 0x84},
        {"1026 lines: line 2 still trace", 1026 * 32, 0, 33, 1, 0x04},
        {"1026 lines, source 1", 1026 * 32, 1, 33, 0, 0x95},
        {"1025 lines: odd mark, nothing behind it", 1025 * 32, 1, 33, 0, 0x95},
        {"1025 lines: line 2 cleared", 1025 * 32, 1, 33, 1, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes tdr = stream(c.bytes);
        // The buffer holds exactly the blocks needed, so any write past them leaves the vector.
        Bytes m(mtscutils_calc_num_mtsc(c.bytes) * MTSC_BLOCK_BYTES);
        uint16_t cnt = 0;
        ASSERT_EQ(mtscutils_convert_tdr_to_mtsc(a3g(), c.src, tdr.data(), c.bytes, m.data(), uint32_t(m.size()),
                                                &cnt),
                  MTSC_RET_OK);
        const mtsc_qline_st q = qline(m.data(), c.block);
        // Index 15 selects tlq31trcon, and 0 to 14 select the tlq bytes.
        EXPECT_EQ(c.byte < 15 ? q.tlq[c.byte] : q.tlq31trcon, c.want);
    }
}

// A start counter appends behind blocks already in the buffer; marks still count from line 0.
TEST(Mtsc, ConvertFromCounterSeven)
{
    const Bytes tdr = stream(2048);
    // The buffer holds exactly 10 blocks, filled with 0xA5. Start counter 7 places the first new
    // block at 7 * 1024 = 7168. 2048 bytes are 64 lines, that is 31 + 31 + 2, so three blocks are
    // written and the counter ends at 10.
    std::unique_ptr<uint8_t[]> m(new uint8_t[10 * 1024]);
    memset(m.get(), 0xA5, 10 * 1024);
    uint16_t cnt = 7;
    ASSERT_EQ(mtscutils_convert_tdr_to_mtsc(a3g(), 0, tdr.data(), 2048, m.get(), 10 * 1024, &cnt), MTSC_RET_OK);
    EXPECT_EQ(cnt, 10);
    for (uint32_t i = 0; i < 7168; ++i) ASSERT_EQ(m[i], 0xA5) << i;
    EXPECT_EQ(0, memcmp(m.get() + 7168, tdr.data(), 992));
    EXPECT_EQ(qline(m.get(), 7).cnt, 7);
    EXPECT_EQ(qline(m.get(), 7).tlq[0], 0x48);
    EXPECT_EQ(qline(m.get(), 9).cnt, 9);
}

TEST(Mtsc, ConvertBadInput)
{
    const Bytes tdr = stream(4096);
    {
        SCOPED_TRACE("cut last line is padded");
        Bytes m(1024, 0xEE);
        uint16_t cnt = 0;
        EXPECT_EQ(mtscutils_convert_tdr_to_mtsc(a3g(), 0, tdr.data(), 100, m.data(), 1024, &cnt), MTSC_RET_ADJUSTED);
        EXPECT_EQ(cnt, 1);
        EXPECT_EQ(0, memcmp(m.data(), tdr.data(), 100));
        EXPECT_EQ(Bytes(m.begin() + 100, m.begin() + 992), Bytes(892, 0));
        EXPECT_EQ(qline(m.data(), 0).tlq[0], 0x48);
        EXPECT_EQ(qline(m.data(), 0).tlq[1], 0x44);
        EXPECT_EQ(qline(m.data(), 0).tlq[2], 0x00);
    }
    {
        SCOPED_TRACE("buffer too small: the blocks that fit");
        // Room of 3 * 1024 + 100 holds three whole blocks but not a fourth. Block 2 is full and so
        // carries the full-block tlq31trcon.
        std::unique_ptr<uint8_t[]> m(new uint8_t[3 * 1024 + 100]);
        uint16_t cnt = 0;
        EXPECT_EQ(mtscutils_convert_tdr_to_mtsc(a3g(), 0, tdr.data(), 4096, m.get(), 3 * 1024 + 100, &cnt),
                  MTSC_RET_ADJUSTED);
        EXPECT_EQ(cnt, 3);
        EXPECT_EQ(0, memcmp(m.get(), tdr.data(), 992));
        EXPECT_EQ(qline(m.get(), 2).tlq31trcon, 0x14);
    }
    // Each refusal must leave both the counter and the 0xEE buffer untouched. In the last case,
    // counter 8 would put the first block at 8 * 1024 = 8192, which is all of the room.
    struct {
        const char* name;
        const mcds_device_des_t* dd;
        uint8_t src;
        uint32_t room;
        uint16_t cnt;
    } refused[] = {
        {"second generation", mcds_get_device_des(MCDS_DEVICE_TYPE_A2G_ED), 0, 8192, 0},
        {"no descriptor", nullptr, 0, 8192, 0},
        {"trace source 2", a3g(), 2, 8192, 0},
        {"no room for the first block", a3g(), 0, 8192, 8},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        Bytes m(8192, 0xEE);
        uint16_t cnt = c.cnt;
        EXPECT_EQ(mtscutils_convert_tdr_to_mtsc(c.dd, c.src, tdr.data(), 4096, m.data(), c.room, &cnt),
                  MTSC_RET_REFUSED);
        EXPECT_EQ(cnt, c.cnt);
        EXPECT_EQ(m, Bytes(8192, 0xEE));
    }
}

TEST(Mtsc, WrapDetectionAndRotation)
{
    // found is the number of usable blocks. It is all of them when the buffer wrapped; otherwise
    // it is the length of the first run in which each counter is one above the previous, modulo
    // 2^16. A wrap is a second run that ends one below the first counter: in {5,6,7,2,3,4}, 4 + 1
    // = 5. In {3,4,0,1}, 1 + 1 is not 3, so found is 2.
    struct {
        const char* name;
        std::vector<uint16_t> cnt;
        bool wrapped;
        uint32_t found;
        std::vector<uint16_t> rotated;
    } cases[] = {
        {"wrapped", {5, 6, 7, 2, 3, 4}, true, 6, {2, 3, 4, 5, 6, 7}},
        {"never written behind", {5, 6, 7, 0xEEEE, 0xEEEE, 0xEEEE}, false, 3, {}},
        {"run across the counter wrap", {0xFFFE, 0xFFFF, 0, 1}, false, 4, {}},
        {"single block", {9}, false, 1, {}},
        {"wrapped, counters across 0", {0, 1, 0xFFFD, 0xFFFE, 0xFFFF}, true, 5, {0xFFFD, 0xFFFE, 0xFFFF, 0, 1}},
        {"second run breaks", {5, 6, 7, 2, 3, 9}, false, 3, {}},
        {"oldest block does not fit", {3, 4, 0, 1}, false, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes m = blocks_with_counters(c.cnt);
        // The value 0xDEAD shows whether found was left unwritten.
        uint32_t found = 0xDEAD;
        EXPECT_EQ(mtscutils_check_if_circular(m.data(), uint32_t(c.cnt.size()), &found), c.wrapped);
        EXPECT_EQ(found, c.found);
        if (!c.wrapped) continue;
        Bytes f(m.size());
        EXPECT_EQ(mtscutils_rearrange_from_circular_to_fifo(m.data(), f.data(), uint32_t(c.cnt.size())), MTSC_RET_OK);
        // oldest is the original index of the block that must come first. Output block b must be
        // original block (oldest + b) mod n, as its fill byte shows.
        const size_t oldest = size_t(std::find(c.cnt.begin(), c.cnt.end(), c.rotated[0]) - c.cnt.begin());
        for (size_t b = 0; b < c.cnt.size(); ++b) {
            EXPECT_EQ(qline(f.data(), uint32_t(b)).cnt, c.rotated[b]);
            EXPECT_EQ(f[b * 1024], uint8_t((oldest + b) % c.cnt.size()));  // block moved whole
        }
    }
    uint32_t found = 0xDEAD;
    EXPECT_FALSE(mtscutils_check_if_circular(nullptr, 0, &found));
    EXPECT_EQ(found, 0u);

    // Counters without a break are not a wrapped buffer: copied as they stand.
    const Bytes m = blocks_with_counters({1, 2, 3});
    Bytes f(m.size());
    EXPECT_EQ(mtscutils_rearrange_from_circular_to_fifo(m.data(), f.data(), 3), MTSC_RET_ADJUSTED);
    EXPECT_EQ(f, m);
}

// Two sources converted one behind the other split back into their streams.
TEST(Mtsc, ConvertThenSplitReproducesTheStreams)
{
    // The sizes are one line, one full block, one 4096-byte paragraph, and 5000 lines over many
    // blocks and paragraphs.
    for (uint32_t bytes : {32u, 992u, 4096u, 5000u * 32u}) {
        SCOPED_TRACE(bytes);
        const Bytes s0 = stream(bytes, 1), s1 = stream(bytes, 2);
        const uint32_t n = mtscutils_calc_num_mtsc(bytes);
        // cnt carries over from the first conversion, so source 1's blocks follow source 0's n
        // blocks; hence first[1] is n.
        Bytes m(2 * n * 1024);
        uint16_t cnt = 0;
        ASSERT_EQ(mtscutils_convert_tdr_to_mtsc(a3g(), 0, s0.data(), bytes, m.data(), uint32_t(m.size()), &cnt),
                  MTSC_RET_OK);
        ASSERT_EQ(mtscutils_convert_tdr_to_mtsc(a3g(), 1, s1.data(), bytes, m.data(), uint32_t(m.size()), &cnt),
                  MTSC_RET_OK);
        std::unique_ptr<uint8_t[]> o0(new uint8_t[bytes]), o1(new uint8_t[bytes]);
        mtsc_info_st info;
        EXPECT_EQ(mtscutils_split_to_tdr(m.data(), 2 * n, &info, o0.get(), bytes, o1.get(), bytes), MTSC_RET_OK);
        EXPECT_EQ(Bytes(o0.get(), o0.get() + bytes), s0);
        EXPECT_EQ(Bytes(o1.get(), o1.get() + bytes), s1);
        EXPECT_EQ(info.num_mtsc, 2 * n);
        EXPECT_EQ(info.first[0], 0);
        EXPECT_EQ(info.first[1], int32_t(n));
        // -1 marks a source that has no blocks.
        EXPECT_EQ(info.first[2], -1);
        EXPECT_EQ(info.num_line_trace[0], bytes / 32);
        EXPECT_EQ(info.num_line_trace[1], bytes / 32);
        // Each source leaves n * 31 - lines empty lines in its last block. For 5000 lines, n = 162
        // because 161 * 992 = 159712 < 160000, so each source leaves 5022 - 5000 = 22 and the
        // total is 44.
        EXPECT_EQ(info.num_line_empty, 2 * (n * 31 - bytes / 32));
        EXPECT_EQ(info.mtsc_time_first, NO_TIME);
        EXPECT_EQ(info.time_first[1], NO_TIME);
    }
}

TEST(Mtsc, SelfTest)
{
    mtscutils_selftest();
}

// Hand-made qualifier lines: lines before the first paragraph start are skipped, a FIFO
// overrun shows as a line of 0xFF and ends the source, foreign sources are counted.
class MtscSplit : public ::testing::Test {
protected:
    Bytes m = Bytes(2 * 1024, 0);
    // Puts a line's 4-bit qualifier into qualifier byte line / 2, the low nibble for even lines
    // and the high nibble for odd lines, keeping the other nibble. Fills the trace line with block
    // * 31 + line + 1, which is distinct for all 62 lines, so each output line shows where it came
    // from.
    void set(uint32_t block, uint32_t line, uint8_t nib)
    {
        uint8_t* q = &m[block * 1024 + 992];
        uint8_t& byte = q[line / 2];
        byte = (line & 1) ? uint8_t((byte & 0x0F) | (nib << 4)) : uint8_t((byte & 0xF0) | nib);
        memset(&m[block * 1024 + line * 32], int(block * 31 + line + 1), 32);
    }
    // Writes the counter at offset 16 and the time at offset 24 of the qualifier line.
    void header(uint32_t block, uint16_t cnt, uint64_t time)
    {
        memcpy(&m[block * 1024 + 992 + 16], &cnt, 2);
        memcpy(&m[block * 1024 + 992 + 24], &time, 8);
    }
    static uint8_t line_byte(uint32_t block, uint32_t line) { return uint8_t(block * 31 + line + 1); }
};

TEST_F(MtscSplit, SkipOverrunAndForeignSources)
{
    header(0, 10, 100);
    header(1, 11, 200);
    set(0, 0, 0x4);   // source 0 trace before its first paragraph: skipped
    set(0, 1, 0x9);   // source 1 starts
    set(0, 2, 0x8);   // source 0 starts
    set(0, 3, 0x4);
    set(0, 4, 0x5);
    set(1, 0, 0xC);   // source 0 FIFO overrun
    set(1, 1, 0x4);   // ignored after the overrun
    set(1, 2, 0xA);   // source 2: counted, no output
    set(1, 30, 0x5);  // line 30 of source 1
    // Room for 8 lines per source; the 0x11 fill shows which lines were not written.
    Bytes o0(8 * 32, 0x11), o1(8 * 32, 0x11);
    mtsc_info_st info;
    EXPECT_EQ(mtscutils_split_to_tdr(m.data(), 2, &info, o0.data(), uint32_t(o0.size()), o1.data(),
                                     uint32_t(o1.size())),
              MTSC_RET_ADJUSTED);  // because of source 2
    // The block times are taken from block 0 (100) and block 1 (200).
    EXPECT_EQ(info.mtsc_time_first, 100u);
    EXPECT_EQ(info.mtsc_time_last, 200u);
    EXPECT_EQ(info.first[0], 0);
    EXPECT_EQ(info.first[1], 0);
    EXPECT_EQ(info.first[2], 1);
    EXPECT_EQ(info.time_first[2], 200u);
    EXPECT_EQ(info.num_line_skip[0], 1u);
    EXPECT_EQ(info.num_line_trace[0], 2u);
    EXPECT_EQ(info.num_line_trace[1], 3u);
    EXPECT_EQ(info.num_line_trace[2], 1u);
    EXPECT_EQ(info.num_fifo_overrun[0], 1u);
    // 62 lines in two blocks; the 9 given a qualifier by set() are the only non-empty ones.
    EXPECT_EQ(info.num_line_empty, 62u - 9u);
    EXPECT_EQ(o0[0], line_byte(0, 2));
    EXPECT_EQ(o0[32], line_byte(0, 3));
    EXPECT_EQ(Bytes(o0.begin() + 64, o0.begin() + 96), Bytes(32, 0xFF));
    EXPECT_EQ(o0[96], 0x11);
    EXPECT_EQ(o1[0], line_byte(0, 1));
    EXPECT_EQ(o1[32], line_byte(0, 4));
    EXPECT_EQ(o1[64], line_byte(1, 30));
}

TEST_F(MtscSplit, IrregularLayoutIsReportedNotFatal)
{
    struct {
        const char* name;
        uint16_t cnt1;
        uint8_t nib;
        uint32_t room0;
        mtsc_ret_et ret;
    } cases[] = {
        {"regular", 1, 0x4, 64, MTSC_RET_OK},
        {"counter gap", 5, 0x4, 64, MTSC_RET_ADJUSTED},
        {"paragraph start inside a paragraph", 1, 0x8, 64, MTSC_RET_ADJUSTED},
        {"empty kind with a source", 1, 0x1, 64, MTSC_RET_ADJUSTED},
        {"output too small", 1, 0x4, 40, MTSC_RET_ADJUSTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is reset for each case because set() keeps the other nibble of a qualifier
        // byte.
        m.assign(2 * 1024, 0);
        header(0, 0, 0);
        // Block 0 has counter 0, so a counter of 1 in block 1 is consecutive and 5 is a gap.
        header(1, c.cnt1, 0);
        set(0, 0, 0x8);
        set(1, 0, c.nib);
        // Room 64 holds both source-0 lines; room 40 holds only the first.
        std::unique_ptr<uint8_t[]> o0(new uint8_t[c.room0]);
        mtsc_info_st info;
        EXPECT_EQ(mtscutils_split_to_tdr(m.data(), 2, &info, o0.get(), c.room0, nullptr, 0), c.ret);
        // In every case the first line is written: irregularities give MTSC_RET_ADJUSTED but do
        // not stop the split.
        EXPECT_EQ(o0[0], line_byte(0, 0));
    }
}

}  // namespace
