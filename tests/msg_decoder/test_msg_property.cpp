// Random message streams of every generation: encoded by the test encoder,
// decoded whole and cut into chunks at every border; the records, ticks and
// trace addresses must not depend on the cuts, must match the encoder's
// expectation, and the fast finder must walk the same message positions.
#include "msg_test_util.h"

#include <cstring>

using namespace msgtest;

namespace {

testing::AssertionResult same_records(const std::vector<mcds_msg_st>& a, const std::vector<mcds_msg_st>& b) {
    if (a.size() != b.size())
        return testing::AssertionFailure() << "record count " << a.size() << " vs " << b.size();
    for (size_t i = 0; i < a.size(); i++) {
        if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0) {
            return testing::AssertionFailure()
                   << "record " << i << ": stc " << std::hex << a[i].stc << "/" << b[i].stc << " addr "
                   << a[i].tdr.addr << "/" << b[i].tdr.addr << " ticks " << std::dec << a[i].ticks << "/"
                   << b[i].ticks << " d32 " << std::hex << a[i].data32 << "/" << b[i].data32 << " d64 "
                   << a[i].data64 << "/" << b[i].data64;
        }
    }
    return testing::AssertionSuccess();
}

void check_against_encoder(const tdrenc::Stream& s, const Result& r, uint32_t start_addr, Gen g) {
    ASSERT_EQ(r.recs.size(), s.recs.size());
    for (size_t i = 0; i < s.recs.size(); i++) {
        const tdrenc::Expect& e = s.recs[i];
        const mcds_msg_st& m = r.recs[i];
        SCOPED_TRACE(testing::Message() << "record " << i << " stc 0x" << std::hex << e.stc);
        EXPECT_EQ(m.stc, e.stc);
        EXPECT_EQ(m.ticks, e.ticks);
        EXPECT_EQ(m.tdr.addr, (uint16_t)(((start_addr + e.byte) & 0x7FFF) | (e.high ? 0x8000 : 0)));
        EXPECT_EQ(m.smt.mcds_instance, 0);
        if (e.stc == 0xE00C) { EXPECT_EQ(m.smt.oblk, MCDS_OBLK_ERROR_IGNORE); }
        if ((e.stc & 0xF000) == 0x5000) { EXPECT_EQ(m.sideband, e.sideband); }
        if (!e.has_data) continue;
        EXPECT_EQ(m.data32, e.data32);
        EXPECT_EQ(m.data64, e.data64);
        EXPECT_EQ(m.num_bytes, e.num_bytes);
        EXPECT_NE(m.smt.oblk, 0);
        // The per-block rules may drop sideband bits (first and second
        // generation) or narrow their count (third generation); kept bits are
        // the decoded ones.
        if (m.sideband_valid != 0) {
            EXPECT_EQ(m.sideband, e.sideband);
            if (g == Gen::A1G || g == Gen::A2G) EXPECT_EQ(m.sideband_valid, e.sideband_valid);
            else EXPECT_LE(m.sideband_valid, e.sideband_valid);
        }
    }
}

void run_generation(Gen g, int seeds, int elements) {
    for (int seed = 1; seed <= seeds; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        tdrenc::Generator gen(g, (uint32_t)seed * 7919u + (uint32_t)g);
        tdrenc::Stream s;
        gen.random_stream(s, elements, true);
        std::vector<uint8_t> data = s.bytes();
        data.resize(data.size() + 3, 0); // a little idle after the end of trace
        ASSERT_LE(data.size(), 4096u);
        const uint32_t start = 0x7F00; // addresses wrap at 0x8000

        auto d = ready_decoder(g, 0x0C0C0C08, 0x55);
        Result whole = decode_whole(*d, data, start);
        ASSERT_FALSE(whole.syntax);
        ASSERT_TRUE(whole.eot);
        check_against_encoder(s, whole, start, g);
        EXPECT_EQ(whole.errors, gen.refs.errors);

        // Two chunks, cut at every border.
        for (uint32_t b = 16; b + 16 <= data.size(); b++) {
            auto d2 = ready_decoder(g, 0x0C0C0C08, 0x55);
            Result r = decode_cuts(*d2, data, {b}, start);
            ASSERT_TRUE(same_records(whole.recs, r.recs)) << "cut at " << b;
            ASSERT_EQ(r.errors, whole.errors);
        }
        // Many small chunks (16..40 bytes): long messages are carried over
        // more than one chunk border.
        std::mt19937 rng((uint32_t)seed);
        for (int rep = 0; rep < 4; rep++) {
            std::vector<uint32_t> cuts;
            uint32_t p = 0;
            for (;;) {
                p += 16 + rng() % 25;
                if (p + 16 > data.size()) break;
                cuts.push_back(p);
            }
            auto d3 = ready_decoder(g, 0x0C0C0C08, 0x55);
            Result r = decode_cuts(*d3, data, cuts, start);
            ASSERT_TRUE(same_records(whole.recs, r.recs)) << "rep " << rep;
        }

        // The finder walks the same elements.
        if (g == Gen::RC1) continue;
        CMcdsDecoderFast f;
        f.init(device_of(g));
        uint32_t pos = 0;
        ASSERT_TRUE(f.find_msg_endoftrace(data.data(), (uint32_t)data.size(), &pos));
        EXPECT_EQ(pos, s.recs.back().byte);
        uint32_t err = 0;
        f.get_decoding_error_position(&err);
        EXPECT_EQ(err, 0xFFFFFFFFu);
        for (size_t i = 0; i < s.recs.size(); i++) {
            f.mTdr = data.data();
            f.mNumTdrByte = s.recs[i].end;
            uint32_t p2 = 0;
            f.mFindMsg(0, 0xFF, &p2, nullptr, nullptr);
            ASSERT_EQ(f.mMsgPosition, s.recs[i].byte) << "record " << i;
        }
    }
}

} // namespace

TEST(MsgDecoderProperty, FirstGeneration) { run_generation(Gen::A1G, 12, 150); }
TEST(MsgDecoderProperty, SecondGeneration) { run_generation(Gen::A2G, 12, 150); }
TEST(MsgDecoderProperty, ThirdGeneration) { run_generation(Gen::A3G, 12, 150); }
TEST(MsgDecoderProperty, Tc49aaAStep) { run_generation(Gen::TC49A, 12, 150); }
TEST(MsgDecoderProperty, Rc1) { run_generation(Gen::RC1, 6, 150); }
