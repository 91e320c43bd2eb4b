// Circular TDR trace into oldest-first order.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mcds_mtsc.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Idle trace with a multi-tick element that tells the paragraphs apart.
Bytes paragraphs(uint32_t n, uint32_t para)
{
    // Builds n zeroed paragraphs of para bytes. Bytes 100 and 101 of paragraph i hold 0x0E and i +
    // 1, so each paragraph stays recognisable after a rotation.
    Bytes b(size_t(n) * para, 0);
    for (uint32_t i = 0; i < n; ++i) {
        b[i * para + 100] = 0x0E;
        b[i * para + 101] = uint8_t(i + 1);
    }
    return b;
}
void end_of_trace(Bytes& b, uint32_t para, uint32_t p)
{
    // Places the end-of-trace bytes at offset 200 of paragraph p.
    b[p * para + 200] = 0xFF;
    b[p * para + 201] = 0x0F;
}
void bad_header(Bytes& b, uint32_t para, uint32_t p)
{
    b[p * para + 300] = 0xDF;  // long form with length 13: no valid length
    b[p * para + 301] = 0x00;
}
// Copy with paragraph first_para at the front and the others following in circular order.
Bytes rotated(const Bytes& b, uint32_t first_para, uint32_t para)
{
    Bytes r = b;
    std::rotate(r.begin(), r.begin() + long(first_para) * para, r.end());
    return r;
}

TEST(MtscCircular, OrdersOrShortensTheTrace)
{
    const uint32_t P = 4096;
    const mcds_device_des_t* dd = mcds_get_device_des(MKDT_DEVICE_TYPE_TC49X);
    struct {
        const char* name;
        int eot, eot2, err;  // paragraphs, -1 for none
        uint32_t extra;      // bytes behind the whole paragraphs
        int first;           // paragraph that comes first, -1 for unchanged
        uint32_t bytes;
        mtsc_ret_et ret;
    } cases[] = {
        {"end of trace in the last paragraph", 3, -1, -1, 0, -1, 4 * P, MTSC_RET_OK},
        {"wrapped", 1, -1, -1, 0, 2, 4 * P, MTSC_RET_OK},
        {"older part breaks", 1, -1, 3, 0, -1, 2 * P, MTSC_RET_OK},
        {"older part ends", 1, 2, -1, 0, -1, 2 * P, MTSC_RET_OK},
        {"no end of trace, bad header", -1, -1, 2, 0, -1, 3 * P, MTSC_RET_OK},
        {"clean throughout", -1, -1, -1, 0, -1, 4 * P, MTSC_RET_OK},
        {"cut paragraph dropped", 1, -1, -1, 100, 2, 4 * P, MTSC_RET_ADJUSTED},
        {"less than a paragraph", -1, -1, -1, 0, -1, 0, MTSC_RET_ADJUSTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case expecting 0 bytes has no paragraphs, only 2000 bytes of 0x77, which is less than
        // the 4096-byte paragraph.
        const uint32_t n = c.bytes == 0 ? 0 : 4;
        Bytes b = paragraphs(n, P);
        if (c.eot >= 0) end_of_trace(b, P, uint32_t(c.eot));
        if (c.eot2 >= 0) end_of_trace(b, P, uint32_t(c.eot2));
        if (c.err >= 0) bad_header(b, P, uint32_t(c.err));
        // The expectation is taken before padding is appended and is compared only over its own
        // length.
        const Bytes want = c.first < 0 ? b : rotated(b, uint32_t(c.first), P);
        b.resize(b.size() + c.extra + (n == 0 ? 2000 : 0), 0x77);
        uint32_t bytes = uint32_t(b.size());
        EXPECT_EQ(mtscutils_convert_tdr_circular_to_tdr_fifo(dd, b.data(), &bytes), c.ret);
        // bytes is the length kept. With the end of trace in paragraph 1 and a bad header in
        // paragraph 3, 2 * 4096 is kept unrotated. With the end in paragraph 1 alone, all 4
        // paragraphs are kept and paragraph 2 comes first.
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(Bytes(b.begin(), b.begin() + long(want.size())), want);
    }
}

TEST(MtscCircular, MiniMcdsParagraphsAndRefusals)
{
    const mcds_device_des_t* mm = mcds_get_device_des_minimcds(MKDT_DEVICE_TYPE_TC38X);
    // This descriptor's version gives 1024-byte paragraphs, so an end of trace in paragraph 0 of
    // three puts paragraph 1 first.
    ASSERT_EQ(mcds_get_paragraph_size(mm->mcds_version), 1024u);
    Bytes b = paragraphs(3, 1024);
    end_of_trace(b, 1024, 0);
    const Bytes want = rotated(b, 1, 1024);
    uint32_t bytes = 3 * 1024;
    EXPECT_EQ(mtscutils_convert_tdr_circular_to_tdr_fifo(mm, b.data(), &bytes), MTSC_RET_OK);
    EXPECT_EQ(bytes, 3 * 1024u);
    EXPECT_EQ(b, want);

    // Each refusal below must leave both bytes and the buffer as they were.
    const Bytes before = b;
    EXPECT_EQ(mtscutils_convert_tdr_circular_to_tdr_fifo(mcds_get_device_des(MKDT_DEVICE_TYPE_RC1B3), b.data(),
                                                         &bytes),
              MTSC_RET_REFUSED);
    EXPECT_EQ(mtscutils_convert_tdr_circular_to_tdr_fifo(mcds_get_device_des(MCDS_DEVICE_TYPE_A3G), b.data(),
                                                         &bytes),
              MTSC_RET_REFUSED);  // generic code: no stream syntax known for it
    EXPECT_EQ(mtscutils_convert_tdr_circular_to_tdr_fifo(nullptr, b.data(), &bytes), MTSC_RET_REFUSED);
    EXPECT_EQ(bytes, 3 * 1024u);
    EXPECT_EQ(b, before);
}

}  // namespace
