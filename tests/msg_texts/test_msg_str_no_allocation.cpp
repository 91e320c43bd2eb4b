// Rendering a message's texts allocates nothing: every row of a decoded trace, with the
// options of a trace listing, one line at a time and all lines at once.
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "msg_texts_trace.h"
#include "alloc_counter.h"


namespace {

TEST(MsgStrAllocation, NoAllocationPerRow)
{
    txtrace::Decoding d;
    ASSERT_TRUE(d.run(3000, ORVO_TEST_TMP_DIR)) << (quenta_get_error() ? quenta_get_error() : "");
    const int32_t num = quenta_get_num_msg();
    ASSERT_GT(num, 1000);
    // A first pass: what the library makes once (the instruction decoder's texts) is made.
    quenta_msg_st mb;
    quenta_msg_str_st ms;
    for (int32_t i = 0; i < 16; ++i) {
        quenta_get_msg(i, &mb);
        quenta_get_msg_str(&mb, QUENTA_MSO_BSCMAT, 64, &ms);
    }
    const long before = orvo_test::allocations();
    const size_t heap_before = mallinfo2().uordblks;
    size_t lines = 0;
    for (int32_t i = 0; i < num; ++i) {
        ASSERT_EQ(quenta_get_msg(i, &mb), i);
        lines += quenta_get_msg_str(&mb, QUENTA_MSO_BSC, 0, &ms);
        lines += quenta_get_msg_str(&mb, QUENTA_MSO_BSCMAT, 64, &ms);
        const uint32_t n = quenta_get_msg_str(&mb, QUENTA_MSO_BSCAT, 0, &ms);
        for (uint32_t l = 1; l < n; ++l) quenta_get_msg_str(&mb, QUENTA_MSO_BSCAT, l, &ms);
    }
    EXPECT_EQ(orvo_test::allocations(), before);
    EXPECT_EQ(mallinfo2().uordblks, heap_before);
    EXPECT_GT(lines, static_cast<size_t>(2 * num)) << "listings of several lines were rendered";
    // The counter does count.
    std::vector<int> v(10);
    EXPECT_GT(orvo_test::allocations(), before);
}

}  // namespace
