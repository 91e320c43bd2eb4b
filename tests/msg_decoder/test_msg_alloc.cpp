// Decoding allocates nothing: every heap allocation while decode runs is counted.
#include "msg_test_util.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<unsigned> g_allocs{0};
} // namespace

void* operator new(std::size_t n) {
    if (g_counting) g_allocs++;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
// The library allocates with the non-throwing form too (objects made while the library
// is loaded): it takes its memory from malloc as well, so that delete releases it.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (g_counting) g_allocs++;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace msgtest;

TEST(MsgAlloc, DecodeAllocatesNothing) {
    for (Gen g : {Gen::A1G, Gen::A2G, Gen::A3G, Gen::TC49A, Gen::RC1}) {
        tdrenc::Generator gen(g, 99);
        tdrenc::Stream s;
        gen.random_stream(s, 600, true);
        std::vector<uint8_t> data = s.bytes();
        auto d = ready_decoder(g);
        std::vector<mcds_msg_st> out(4096);
        std::vector<uint32_t> cuts;
        for (uint32_t p = 37; p + 16 < data.size(); p += 37) cuts.push_back(p);
        cuts.push_back((uint32_t)data.size());
        g_allocs = 0;
        g_counting = true;
        uint32_t pos = 0;
        for (uint32_t c : cuts) {
            uint32_t n = c - pos, cap = (uint32_t)out.size(), errs = 0;
            uint8_t rem = 0;
            bool a = false, b = false, syn = false;
            d->decode(data.data() + pos, &n, out.data(), &cap, &rem, &a, &b, &errs, &syn, true, pos);
            pos = c;
        }
        g_counting = false;
        EXPECT_EQ(g_allocs.load(), 0u) << (int)g;
    }
}
