// Rendering a message's texts allocates nothing: every row of a decoded trace, with the
// options of a trace listing, one line at a time and all lines at once.
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "msg_texts_trace.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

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
    const long before = g_allocations.load();
    const size_t heap_before = mallinfo2().uordblks;
    size_t lines = 0;
    for (int32_t i = 0; i < num; ++i) {
        ASSERT_EQ(quenta_get_msg(i, &mb), i);
        lines += quenta_get_msg_str(&mb, QUENTA_MSO_BSC, 0, &ms);
        lines += quenta_get_msg_str(&mb, QUENTA_MSO_BSCMAT, 64, &ms);
        const uint32_t n = quenta_get_msg_str(&mb, QUENTA_MSO_BSCAT, 0, &ms);
        for (uint32_t l = 1; l < n; ++l) quenta_get_msg_str(&mb, QUENTA_MSO_BSCAT, l, &ms);
    }
    EXPECT_EQ(g_allocations.load(), before);
    EXPECT_EQ(mallinfo2().uordblks, heap_before);
    EXPECT_GT(lines, static_cast<size_t>(2 * num)) << "listings of several lines were rendered";
    // The counter does count.
    std::vector<int> v(10);
    EXPECT_GT(g_allocations.load(), before);
}

}  // namespace
