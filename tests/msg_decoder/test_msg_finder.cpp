// Fast message finder: end of trace, decoding-error position, skip at the
// end of a block, and the choice of message lengths by device.
#include "msg_test_util.h"

using namespace msgtest;

TEST(MsgFinder, EndOfTrace) {
    struct Case {
        const char* what;
        uint32_t device;
        std::vector<uint8_t> data;
        bool found;
        uint32_t pos, err;
    } cases[] = {
        {"all zero", 0x00205083, std::vector<uint8_t>(64, 0), false, 0xFFFFFFFF, 0xFFFFFFFF},
        {"FFF in the high nibble of byte 10", 0x00205083,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF, 0, 0}, true, 10, 0xFFFFFFFF},
        {"length byte 0x0D at byte 5", 0x00205083, {0, 0, 0, 0, 0, 0xDF, 0x00, 0xFF, 0x0F, 0}, false, 0xFFFFFFFF, 5},
        {"length byte 0 at byte 2", 0x00205083, {0, 0, 0x0F, 0x00, 0, 0}, false, 0xFFFFFFFF, 2},
        // third generation: 7E 00 00 is one 5-nibble element, FFF follows at byte 3 (high nibble of byte 2 idle)
        {"long multi-tick", 0x0022B083, {0x7E, 0x00, 0x00, 0xFF, 0x0F, 0}, true, 3, 0xFFFFFFFF},
        // TC49aa A-step: 7E 00 is a 3-nibble element; the next nibbles are idle, FFF at byte 3
        {"8-bit multi-tick on the A-step", 0x1021E083, {0x7E, 0x00, 0x00, 0xFF, 0x0F, 0}, true, 3, 0xFFFFFFFF},
        // a third-generation long multi-tick whose count nibbles look like a header
        {"multi-tick hides FFF", 0x0022B083, {0xFE, 0xFF, 0x0F, 0x00, 0xFF, 0x0F}, true, 4, 0xFFFFFFFF},
        // on the A-step the element is 3 nibbles; then F with length 0x0F at byte 1
        {"same bytes on the A-step", 0x1021E083, {0xFE, 0xFF, 0x0F, 0x00, 0xFF, 0x0F}, false, 0xFFFFFFFF, 1},
        // TC39x A-step: first-generation lengths (nibble 9: 52 bits = 14 nibbles incl. header)
        {"TC39x A-step lengths", 0x10205083, {0x09, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF, 0}, true, 7, 0xFFFFFFFF},
        {"TC39x lengths", 0x00205083, {0x09, 0, 0, 0, 0, 0, 0, 0x00, 0xF0, 0xFF}, true, 8, 0xFFFFFFFF},
        {"cut at the end", 0x00205083, {0x82, 0x51, 0x0F}, false, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        CMcdsDecoderFast f;
        f.init(c.device);
        uint32_t pos = 0, err = 0;
        EXPECT_EQ(f.find_msg_endoftrace(c.data.data(), (uint32_t)c.data.size(), &pos), c.found) << c.what;
        EXPECT_EQ(pos, c.pos) << c.what;
        f.get_decoding_error_position(&err);
        EXPECT_EQ(err, c.err) << c.what;
    }
}

TEST(MsgFinder, DeviceWithoutTableFindsNothing) {
    std::vector<uint8_t> data = {0xFF, 0x0F, 0, 0};
    for (uint32_t dev : {0x00333083u, 0x0BADBAD0u, 0x0A30ED83u, 0u}) {
        CMcdsDecoderFast f;
        f.init(dev);
        uint32_t pos = 0, err = 0;
        EXPECT_FALSE(f.find_msg_endoftrace(data.data(), (uint32_t)data.size(), &pos));
        EXPECT_EQ(pos, 0xFFFFFFFFu);
        f.get_decoding_error_position(&err);
        EXPECT_EQ(err, 0xFFFFFFFFu);
        std::vector<uint8_t> kib(1024, 0);
        EXPECT_FALSE(f.find_msg_skip(kib.data(), 1024, &pos));
    }
    CMcdsDecoderFast f;
    f.init(0x00205083);
    uint32_t pos = 0;
    EXPECT_FALSE(f.find_msg_endoftrace(nullptr, 100, &pos));
}

TEST(MsgFinder, SkipAtTheEndOfTheBlock) {
    CMcdsDecoderFast f;
    f.init(0x00205083);
    uint32_t pos = 0, err = 0;
    std::vector<uint8_t> idle(1024, 0);
    EXPECT_FALSE(f.find_msg_skip(idle.data(), 1024, &pos));
    EXPECT_EQ(pos, 0xFFFFFFFFu);

    // a long-form skip message (length 8, CID 0) filling the last three bytes
    std::vector<uint8_t> skip(1024, 0);
    skip[1021] = 0x8F; // nibbles F 8 0 0 0: 5 nibbles, ceil(5/2) = 3 bytes
    skip[1022] = 0x00;
    skip[1023] = 0x00;
    EXPECT_TRUE(f.find_msg_skip(skip.data(), 1024, &pos));
    EXPECT_EQ(pos, 0xFFFFFFFFu);

    // a data message at the end is not a skip: its position becomes the error position
    std::vector<uint8_t> data(1024, 0);
    data[1021] = 0x8F; // the same with CID 9
    data[1022] = 0x90;
    data[1023] = 0x00;
    EXPECT_FALSE(f.find_msg_skip(data.data(), 1024, &pos));
    f.get_decoding_error_position(&err);
    EXPECT_EQ(err, 1021u);

    // not a whole number of KiB: refused
    EXPECT_FALSE(f.find_msg_skip(skip.data(), 1000, &pos));
}

TEST(MsgFinder, LengthsMatchTheDecoder) {
    // Every header nibble of every generation: the finder's length equals the decoder's.
    struct Case {
        Gen g;
        uint32_t device;
    } cases[] = {{Gen::A1G, 0x001DA083}, {Gen::A2G, 0x00205083}, {Gen::A3G, 0x0022B083}, {Gen::TC49A, 0x1021E083}};
    for (const Case& c : cases) {
        auto d = ready_decoder(c.g);
        CMcdsDecoderFast f;
        f.init(c.device);
        for (uint32_t w = 0; w < 0x1000; w++) {
            if ((w & 0xF) == 0 || (w & 0xF) == 0xE) continue;
            uint8_t nn = 0;
            f.mAnalyzeMsgHeader(w, &nn);
            uint8_t want = d->mGetMsgNibbleLen(w);
            if ((w & 0xF) == 0xF && ((w >> 4) & 0xFF) != 255 && ((w >> 4) & 3) != 0) want = 0;
            ASSERT_EQ(nn, want) << (int)c.g << " " << std::hex << w;
        }
    }
}
