// Target integer conversion: byte order, alignment, widths.
#include <gtest/gtest.h>

#include <cstring>

#include "dl_lib.h"
#include "lib_endian.h"

// Offsets 0 to 7 put each value off every natural boundary, and the 0xEE filler around it would
// change a result if a reader took bytes beyond its width.
TEST(LibEndian, ReadsLittleEndianAtAnyAlignment) {
    uint8_t buf[24];
    for (size_t off = 0; off < 8; ++off) {
        std::memset(buf, 0xEE, sizeof buf);
        const uint8_t b32[4] = {0x78, 0x56, 0x34, 0x12};
        std::memcpy(buf + off, b32, 4);
        EXPECT_EQ(uint8_to_uint32(buf + off), 0x12345678u) << off;
        EXPECT_EQ(uint8_to_int32(buf + off), 0x12345678) << off;
        // Bytes 2 and 3 of the 32-bit pattern are 0x34 and 0x12, so a 16-bit read there gives
        // 0x1234.
        EXPECT_EQ(uint8_to_uint16(buf + off + 2), 0x1234u) << off;
        const uint8_t b64[8] = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
        // The 64-bit pattern overwrites the 32-bit one at the same offset; at most it ends at byte
        // 14, inside the 24-byte buffer.
        std::memcpy(buf + off, b64, 8);
        EXPECT_EQ(uint8_to_uint64(buf + off), 0x1122334455667788ull) << off;
    }
    // A low byte of 0xFE followed by 0xFF bytes is -2 in two's complement at every signed width,
    // while the unsigned 16-bit read of the first two bytes gives 0xFFFE.
    const uint8_t neg[8] = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(uint8_to_int16(neg), -2);
    EXPECT_EQ(uint8_to_int32(neg), -2);
    EXPECT_EQ(uint8_to_int64(neg), -2);
    EXPECT_EQ(uint8_to_uint16(neg), 0xFFFEu);
    // With only the top bit set, the unsigned read gives 0x80000000 and the signed read gives
    // INT32_MIN, so the sign comes from the last byte.
    const uint8_t top[4] = {0x00, 0x00, 0x00, 0x80};
    EXPECT_EQ(uint8_to_uint32(top), 0x80000000u);
    EXPECT_EQ(uint8_to_int32(top), INT32_MIN);
}

// Filler on both sides of each write checks that every writer stores exactly its width, least
// significant byte first.
TEST(LibEndian, WritesLeastSignificantFirstAndNoMore) {
    uint8_t buf[24];
    auto fresh = [&] { std::memset(buf, 0xEE, sizeof buf); };
    const uint8_t e32[4] = {0x78, 0x56, 0x34, 0x12};

    fresh();
    uint32_to_uint8(0x12345678u, buf + 1);
    EXPECT_EQ(0, std::memcmp(buf + 1, e32, 4));
    EXPECT_EQ(buf[0], 0xEE);
    EXPECT_EQ(buf[5], 0xEE);

    fresh();
    int32_to_uint8(-2, buf + 3);
    const uint8_t m2[4] = {0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(buf + 3, m2, 4));
    EXPECT_EQ(buf[7], 0xEE);

    fresh();
    uint16_to_uint8(0x1234, buf + 1);
    // The two 16-bit writes sit side by side: 34 12 at bytes 1 and 2, FF FF at bytes 3 and 4, and
    // byte 5 stays 0xEE.
    int16_to_uint8(-1, buf + 3);
    const uint8_t e16[5] = {0x34, 0x12, 0xFF, 0xFF, 0xEE};
    EXPECT_EQ(0, std::memcmp(buf + 1, e16, 5));

    fresh();
    uint64_to_uint8(0x1122334455667788ull, buf + 1);
    // Bytes 9 to 16 take the all-ones value, so byte 17 must keep its filler.
    int64_to_uint8(-1, buf + 9);
    const uint8_t e64[8] = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(0, std::memcmp(buf + 1, e64, 8));
    for (int i = 9; i < 17; ++i) EXPECT_EQ(buf[i], 0xFF);
    EXPECT_EQ(buf[0], 0xEE);
    EXPECT_EQ(buf[17], 0xEE);
}

// The cases show that the written count is min(max, 8): a max of 20 still writes 8 bytes, a max of
// 0 writes none, and nothing from buf+1+written onward changes.
TEST(LibEndian, WritesAtMostMaxBytes) {
    const uint64_t v = 0x1122334455667788ull;
    const uint8_t e64[8] = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    const struct {
        size_t max;
        size_t written;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {8, 8}, {20, 8}};
    for (const auto& c : cases) {
        uint8_t buf[32];
        std::memset(buf, 0xEE, sizeof buf);
        uint64_to_uint8_max(v, buf + 1, c.max);
        EXPECT_EQ(buf[0], 0xEE) << c.max;
        EXPECT_EQ(0, std::memcmp(buf + 1, e64, c.written)) << c.max;
        for (size_t i = 1 + c.written; i < sizeof buf; ++i) EXPECT_EQ(buf[i], 0xEE) << c.max << " at " << i;
    }
}

TEST(LibEndian, ValueConversionsKeepValuesAndWidths) {
    EXPECT_EQ(int16_to_tcint16(-3), -3);
    EXPECT_EQ(int32_to_tcint32(-70000), -70000);
    EXPECT_EQ(int64_to_tcint64(-5000000000ll), -5000000000ll);
    EXPECT_EQ(uint16_to_tcuint16(0xBEEF), 0xBEEF);
    EXPECT_EQ(uint32_to_tcuint32(0xDEADBEEFu), 0xDEADBEEFu);
    EXPECT_EQ(uint64_to_tcuint64(0x0123456789ABCDEFull), 0x0123456789ABCDEFull);
    EXPECT_EQ(tcint16_to_int16(-3), -3);
    EXPECT_EQ(tcint32_to_int32(-70000), -70000);
    EXPECT_EQ(tcint64_to_int64(-5000000000ll), -5000000000ll);
    EXPECT_EQ(tcuint16_to_uint16(0xBEEF), 0xBEEF);
    EXPECT_EQ(tcuint32_to_uint32(0xDEADBEEFu), 0xDEADBEEFu);
    EXPECT_EQ(tcuint64_to_uint64(0x0123456789ABCDEFull), 0x0123456789ABCDEFull);

    // Only the low 32 bits are kept: 0x123456789 becomes 0x23456789, and -1 stays -1.
    EXPECT_EQ(time_to_tctime32(static_cast<time_t>(-1)), -1);
    EXPECT_EQ(time_to_tctime32(static_cast<time_t>(0x123456789ll)), 0x23456789);
    EXPECT_EQ(size_to_tcsize32(static_cast<size_t>(0x123456789ull)), 0x23456789u);
    EXPECT_EQ(tcsize32_to_size(0xFFFFFFFFu), static_cast<size_t>(0xFFFFFFFFull));  // widened without sign

    // The target representation is the little-endian byte sequence.
    const tc_uint32 t = uint32_to_tcuint32(0x12345678u);
    uint8_t bytes[4];
    // Copying the object's bytes shows the stored order directly, whatever the host's own byte
    // order is.
    std::memcpy(bytes, &t, 4);
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[3], 0x12);
}

// These conversions have to stay internal, so none of the sampled names may be visible in the
// loaded decoder library.
TEST(LibEndian, NotExportedByTheDecoderLibrary) {
    auto& lib = orvo_test::quenta();
    for (const char* name : {"uint8_to_uint32", "uint8_to_uint16", "uint32_to_uint8", "uint64_to_uint8_max",
                             "time_to_tctime32", "tcsize32_to_size"}) {
        EXPECT_FALSE(lib.has(name)) << name;
    }
}
