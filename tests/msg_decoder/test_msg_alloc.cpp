// Decoding allocates nothing: every heap allocation while decode runs is counted.
#include "msg_test_util.h"

#include "alloc_counter.h"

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
        // Chunk borders every 37 bytes while more than 16 bytes lie beyond, then the data end; 100
        // bytes gives cuts 37, 74, 100.
        for (uint32_t p = 37; p + 16 < data.size(); p += 37) cuts.push_back(p);
        cuts.push_back((uint32_t)data.size());
        // The count is read after every vector is built, so only allocations made inside decode
        // calls can change it.
        const long before = orvo_test::allocations();
        uint32_t pos = 0;
        for (uint32_t c : cuts) {
            // Each in-out value is reset before every call, since decode gets it by pointer.
            uint32_t n = c - pos, cap = (uint32_t)out.size(), errs = 0;
            uint8_t rem = 0;
            bool a = false, b = false, syn = false;
            d->decode(data.data() + pos, &n, out.data(), &cap, &rem, &a, &b, &errs, &syn, true, pos);
            pos = c;
        }
        EXPECT_EQ(orvo_test::allocations(), before) << (int)g;
    }
}
