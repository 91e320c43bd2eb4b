// The TDR stream as the decoder reads it: literal byte vectors, idle and
// multi-tick elements, the carry of cut elements, stop conditions, syntax
// errors and a full output array.
#include "msg_test_util.h"

using namespace msgtest;

namespace {

struct Call {
    uint32_t consumed = 0;
    uint32_t nrec = 0;
    uint8_t rem = 0;
    bool ntn = false, eot = false, syn = false;
    uint32_t errors = 0;
    bool ok = false;
    std::vector<mcds_msg_st> recs;
};

Call call(CMcdsDecoder& d, const std::vector<uint8_t>& data, uint32_t cap = 64, bool allowed = false,
          uint32_t start = 0xFFFFFFFFu) {
    Call c;
    c.consumed = (uint32_t)data.size();
    c.recs.resize(cap ? cap : 1);
    c.nrec = cap;
    c.ok = d.decode(data.data(), &c.consumed, c.recs.data(), &c.nrec, &c.rem, &c.ntn, &c.eot, &c.errors,
                    &c.syn, allowed, start);
    c.recs.resize(c.nrec);
    return c;
}

} // namespace

TEST(MsgStream, FirstGenerationShortForm8251) {
    auto d = ready_decoder(Gen::A1G);
    Call c = call(*d, padded({0x82, 0x51, 0x82, 0x51}), 64, false, 0x100);
    ASSERT_EQ(c.nrec, 2u);
    const mcds_msg_st& m = c.recs[0];
    EXPECT_EQ(m.stc, 0x018);                  // trace unit 24, TT0
    EXPECT_EQ(m.data32, 5u);                  // the 4 data bits
    EXPECT_EQ(m.smt.oblk, MCDS_OBLK_SRI);     // DCU_SRI
    EXPECT_EQ(m.smt.msg_type, MCDS_SMTT_DST);
    EXPECT_EQ(m.smt.opoint, MCTRL_OPOINT_SRI);
    EXPECT_EQ(m.tdr.addr, 0x100);
    EXPECT_EQ(m.tdr.data, 0x5182);
    EXPECT_EQ(c.recs[1].tdr.addr, 0x102);     // the next element begins at the third byte
    EXPECT_EQ(c.consumed, 16u);
}

TEST(MsgStream, ErrorMessage31AA) {
    auto d = ready_decoder(Gen::A3G, 0, 0);
    Call c = call(*d, padded({0x31, 0xAA}));
    ASSERT_EQ(c.nrec, 1u);
    EXPECT_EQ(c.recs[0].stc, 0x5003);
    EXPECT_EQ(c.recs[0].sideband, 0x55u);
    EXPECT_EQ(c.recs[0].sideband_valid, 0); // DTU1_TCZ.DTWD has no sideband width
    EXPECT_EQ(c.recs[0].smt.oblk, MCDS_OBLK_CPU_DTU1);
    EXPECT_EQ(c.recs[0].smt.msg_type, MCDS_SMTT_ERR);
    EXPECT_FALSE(c.syn);
}

TEST(MsgStream, ErrorMessageOfProgramTraceUnitAndOfUnitWithoutEntries) {
    auto d = ready_decoder(Gen::A3G, 0, 0);
    // CID 30 (PTU_TCW): bits 4..8 = 30 -> byte0 = 0xE1, byte1 bit0 = 1
    Call c = call(*d, padded({0xE1, 0x01}));
    ASSERT_EQ(c.nrec, 1u);
    EXPECT_EQ(c.recs[0].stc, 0x5000 + 30);
    EXPECT_EQ(c.recs[0].smt.msg_type, MCDS_SMTT_CPU_ERR_PTU);
    EXPECT_EQ(c.recs[0].smt.oblk, MCDS_OBLK_CPU);
    EXPECT_EQ(c.recs[0].smt.opoint, MCTRL_OPOINT_CPU3); // pipeline of POB 3 on a TC49x

    // CID 6 has no entries: the record is written, the decoder reports a syntax error.
    auto d2 = ready_decoder(Gen::A3G);
    Call e = call(*d2, padded({0x61, 0x00, 0xFF, 0x0F}), 64, true);
    EXPECT_TRUE(e.syn);
    ASSERT_EQ(e.nrec, 1u);
    EXPECT_EQ(e.recs[0].stc, 0x5006);
    EXPECT_EQ(e.consumed, 2u);
}

TEST(MsgStream, MultiTick6E00ByGeneration) {
    // 6E 00 then FF 0F (end of trace at byte 2): the multi-tick gives 6 ticks in
    // the 8-bit form and 3 in the 7-bit form; the zero high nibble of byte 1 one more.
    struct Case {
        Gen g;
        uint32_t ticks;
    } cases[] = {{Gen::A1G, 7}, {Gen::A2G, 7}, {Gen::TC49A, 7}, {Gen::A3G, 4}, {Gen::RC1, 4}};
    for (const Case& k : cases) {
        auto d = ready_decoder(k.g);
        Call c = call(*d, padded({0x6E, 0x00, 0xFF, 0x0F}));
        ASSERT_EQ(c.nrec, 1u);
        EXPECT_EQ(c.recs[0].stc, 0xE0);
        EXPECT_EQ(c.recs[0].ticks, k.ticks) << (int)k.g;
        EXPECT_EQ(c.recs[0].tdr.addr, 2);
        EXPECT_TRUE(c.eot);
        EXPECT_EQ(c.consumed, 3u); // only the low nibble of byte 3 was used
    }
}

TEST(MsgStream, MultiTick7E0000LongForm) {
    // Third generation: one 5-nibble element of 3 ticks, then an idle high nibble.
    auto d3 = ready_decoder(Gen::A3G);
    Call c3 = call(*d3, padded({0x7E, 0x00, 0x00, 0xFF, 0x0F}));
    ASSERT_EQ(c3.nrec, 1u);
    EXPECT_EQ(c3.recs[0].ticks, 4u);
    EXPECT_EQ(c3.recs[0].tdr.addr, 3);
    // First generation: 7 ticks, then three idle nibbles.
    auto d1 = ready_decoder(Gen::A1G);
    Call c1 = call(*d1, padded({0x7E, 0x00, 0x00, 0xFF, 0x0F}));
    ASSERT_EQ(c1.nrec, 1u);
    EXPECT_EQ(c1.recs[0].ticks, 10u);
    // TC49aa A-step: the 8-bit form as in the first generation.
    auto dt = ready_decoder(Gen::TC49A);
    Call ct = call(*dt, padded({0x7E, 0x00, 0x00, 0xFF, 0x0F}));
    ASSERT_EQ(ct.nrec, 1u);
    EXPECT_EQ(ct.recs[0].ticks, 10u);
}

TEST(MsgStream, EndOfTraceFFF) {
    auto d = ready_decoder(Gen::A2G);
    Call c = call(*d, padded({0xFF, 0x0F, 0x82, 0x51}));
    ASSERT_EQ(c.nrec, 1u);
    EXPECT_EQ(c.recs[0].stc, 0xE0);
    EXPECT_EQ(c.recs[0].smt.oblk, MCDS_OBLK_MCDS);
    EXPECT_EQ(c.recs[0].smt.opoint, MCTRL_OPOINT_MCDS);
    EXPECT_EQ(c.recs[0].smt.msg_type, MCDS_SMTT_MCDS_ENDOFTRACE);
    EXPECT_EQ(c.recs[0].tdr.data, 0x0FFF);
    EXPECT_EQ(c.consumed, 1u);
    EXPECT_TRUE(c.eot);
}

TEST(MsgStream, SkipAndNtnSkip) {
    auto d = ready_decoder(Gen::A2G);
    // header 2, body 12 bits: CID 0 TT0 -> skip; then CID 0 with TT bit 5 -> NTN skip.
    Call c = call(*d, padded({0x02, 0x00, 0x02, 0x02, 0x82, 0x51}));
    ASSERT_EQ(c.nrec, 2u);
    EXPECT_EQ(c.recs[0].stc, 0);
    EXPECT_EQ(c.recs[0].smt.msg_type, MCDS_SMTT_MCDS_SKIP);
    EXPECT_EQ(c.recs[0].smt.oblk, MCDS_OBLK_MCDS);
    EXPECT_EQ(c.recs[1].stc, 0);
    EXPECT_TRUE(c.ntn);
    EXPECT_EQ(c.consumed, 4u);
}

TEST(MsgStream, IdleTicksAcrossCalls) {
    auto d = ready_decoder(Gen::A1G);
    Call a = call(*d, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(a.nrec, 0u);
    EXPECT_EQ(a.consumed, 16u);
    EXPECT_EQ(a.rem, 0);
    // message ends in a low nibble, a zero high nibble follows: one tick
    Call b = call(*d, padded({0x20, 0x18, 0x05, 0x82, 0x51}));
    ASSERT_EQ(b.nrec, 2u);
    EXPECT_EQ(b.recs[0].ticks, 33u); // 32 from the zero chunk, 1 low nibble
    EXPECT_EQ(b.recs[0].tdr.addr, 0x8000);
    EXPECT_EQ(b.recs[0].stc, 0x018);
    EXPECT_EQ(b.recs[1].ticks, 1u); // zero high nibble of byte 2
    EXPECT_EQ(b.recs[1].tdr.addr, 3);
}

TEST(MsgStream, ElementCutAfterItsFirstByteIsCarried) {
    for (int high = 0; high < 2; high++) {
        auto d = ready_decoder(Gen::A1G);
        std::vector<uint8_t> a(16, 0);
        std::vector<uint8_t> b(16, 0);
        if (!high) {
            a[15] = 0x82; // 0x82 0x51 cut after 0x82
            b[0] = 0x51;
        } else {
            a[15] = 0x20; // header 2 in the high nibble
            b[0] = 0x18;
            b[1] = 0x05;
        }
        Call c1 = call(*d, a, 64, false, 0x1000);
        EXPECT_EQ(c1.nrec, 0u);
        EXPECT_EQ(c1.consumed, 16u);
        EXPECT_EQ(c1.rem, high ? 1 : 2);
        Call c2 = call(*d, b, 64, false, 0x1010);
        ASSERT_GE(c2.nrec, 1u);
        EXPECT_EQ(c2.recs[0].stc, 0x018);
        EXPECT_EQ(c2.recs[0].data32, 5u);
        EXPECT_EQ(c2.recs[0].ticks, high ? 31u : 30u);
        EXPECT_EQ(c2.recs[0].tdr.addr, 0x100F | (high ? 0x8000 : 0));
        EXPECT_EQ(c2.rem, 0);
    }
}

TEST(MsgStream, CarriedElementAtAddressZero) {
    // The carried element lies at trace-memory address 0 (a real address).
    auto d = ready_decoder(Gen::A1G);
    std::vector<uint8_t> a(16, 0), b(16, 0);
    a[15] = 0x82;
    b[0] = 0x51;
    call(*d, a, 64, false, 0x7FF1); // byte 15 is at 0x8000 -> address 0
    Call c = call(*d, b, 64, false, 0x0001);
    ASSERT_GE(c.nrec, 1u);
    EXPECT_EQ(c.recs[0].tdr.addr, 0);
}

TEST(MsgStream, MultiTickCutByChunkEnd) {
    struct Case {
        Gen g;
        std::vector<uint8_t> tail; // last bytes of chunk 1
        std::vector<uint8_t> head; // first bytes of chunk 2
        uint32_t ticks;            // ticks of the end-of-trace record
    } cases[] = {
        // 8-bit form, low nibble: E | 0x6 0x0 -> 6 ticks; zero high nibble +1
        {Gen::A1G, {0x6E}, {0x00, 0xFF, 0x0F}, 6 + 1},
        // 8-bit form, high nibble start: 0xE0 | 0x12 -> count 0x21 -> 33 ticks
        {Gen::A2G, {0xE0}, {0x21, 0xFF, 0x0F}, 1 + 33},
        // 15-bit form cut after one byte: 0x7E | 0x00 0x00 -> 3 ticks, then idle high nibble
        {Gen::A3G, {0x7E}, {0x00, 0x00, 0xFF, 0x0F}, 3 + 1},
        // 15-bit form cut after two bytes
        {Gen::A3G, {0x00, 0x7E, 0x00}, {0x00, 0xFF, 0x0F}, 2 + 3 + 1},
    };
    for (const Case& k : cases) {
        auto d = ready_decoder(k.g);
        std::vector<uint8_t> a(16 - k.tail.size(), 0);
        a.insert(a.end(), k.tail.begin(), k.tail.end());
        Call c1 = call(*d, a);
        EXPECT_EQ(c1.nrec, 0u);
        EXPECT_GT(c1.rem, 0);
        Call c2 = call(*d, padded(k.head));
        ASSERT_EQ(c2.nrec, 1u);
        const uint32_t idle_before = 2 * (uint32_t)(16 - k.tail.size());
        EXPECT_EQ(c2.recs[0].ticks, k.ticks + idle_before) << (int)k.g;
        EXPECT_EQ(c2.recs[0].stc, 0xE0);
    }
}

TEST(MsgStream, LongElementCarriedOverTwoBorders) {
    // A 244-bit long-form message (33 bytes from a high nibble) cut into
    // 16-byte chunks is carried whole and decoded once.
    tdrenc::Generator gen(Gen::A3G, 5);
    tdrenc::Stream s;
    s.idle(1);
    std::vector<int> body;
    tdrenc::push_bits(body, 9, 8); // DTU0_TCX.DTWD
    tdrenc::push_bits(body, 3, 2); // 8 bytes
    tdrenc::push_bits(body, 0x1122334455667788ull, 64);
    body.resize(244, 0); // padded far beyond the field (overhead 20 is exceeded)
    s.begin_record(9);
    s.message_long(body);
    s.end_record();
    s.end_of_trace();
    std::vector<uint8_t> data = s.bytes();
    data.resize(64, 0);
    auto d = ready_decoder(Gen::A3G);
    Result r = decode_cuts(*d, data, {16, 32, 48}, 0, true);
    ASSERT_EQ(r.recs.size(), 1u);
    EXPECT_EQ(r.recs[0].stc, MCDS_MERR_FIELD_LEN); // 234 data bits do not fit a DTWD
    EXPECT_EQ(r.recs[0].tdr.addr, 0x8000);
    EXPECT_TRUE(r.syntax);

    // The same element with a length inside the limits decodes normally.
    tdrenc::Stream s2;
    s2.idle(1);
    body.resize(84, 0);
    s2.message_long(body);
    s2.end_of_trace();
    std::vector<uint8_t> data2 = s2.bytes();
    data2.resize(48, 0);
    auto d2 = ready_decoder(Gen::A3G);
    Result r2 = decode_cuts(*d2, data2, {1 + 16 - 16 + 16 - 8, 24}, 0);
    ASSERT_EQ(r2.recs.size(), 2u);
    EXPECT_EQ(r2.recs[0].data64, 0x1122334455667788ull);
    EXPECT_EQ(r2.recs[0].num_bytes, 8);
}

TEST(MsgStream, LongFormLengthNotMultipleOfFourIsSyntaxError) {
    for (uint8_t n : {0x0D, 0x00, 0xF5, 0xFE}) {
        auto d = ready_decoder(Gen::A2G);
        std::vector<uint8_t> data = padded({0x82, 0x51, 0x00, (uint8_t)(0x0F | (n << 4)), (uint8_t)(n >> 4)});
        Call c = call(*d, data);
        EXPECT_TRUE(c.syn) << (int)n;
        EXPECT_EQ(c.nrec, 1u);
        EXPECT_EQ(c.consumed, 3u); // at the bad header
        // not allowed: the decoder stays in the syntax-error state
        Call again = call(*d, data);
        EXPECT_FALSE(again.ok);
        EXPECT_TRUE(again.syn);
        EXPECT_EQ(again.nrec, 0u);
        EXPECT_EQ(again.consumed, 0u);
        // init leaves it
        ASSERT_TRUE(d->init(0, device_of(Gen::A2G), 0, 0, false, true, nullptr));
        EXPECT_TRUE(call(*d, padded({0x82, 0x51})).ok);
    }
}

TEST(MsgStream, TtcidJudgedAsSoonAsItsBitsLieInTheChunk) {
    // A message cut by the chunk end whose ttcid (8 bits, without the
    // subtype bits after it) lies inside the chunk: a ttcid without entry is
    // a syntax error at once, a valid one is carried.
    struct Case {
        const char* what;
        std::vector<uint8_t> tail; // last bytes of the 16-byte chunk
        bool syn;
        uint32_t consumed;
        uint8_t rem;
    } cases[] = {
        {"short form from a high nibble, CID 6", {0x20, 0x06}, true, 14, 0},
        {"short form from a high nibble, PTU_TCX.IPA", {0x20, 0x0C}, false, 16, 3},
        {"long form from a high nibble, CID 6", {0xF0, 0x10, 0x06}, true, 13, 0},
        {"long form from a high nibble, PTU_TCX.IPA", {0xF0, 0x10, 0x0C}, false, 16, 5},
    };
    for (const Case& k : cases) {
        auto d = ready_decoder(Gen::A3G);
        std::vector<uint8_t> a(16 - k.tail.size(), 0);
        a.insert(a.end(), k.tail.begin(), k.tail.end());
        Call c = call(*d, a);
        EXPECT_EQ(c.syn, k.syn) << k.what;
        EXPECT_EQ(c.nrec, 0u) << k.what;
        EXPECT_EQ(c.consumed, k.consumed) << k.what;
        EXPECT_EQ(c.rem, k.rem) << k.what;
    }
}

TEST(MsgStream, SyntaxErrorsAllowedEndWithTheCall) {
    auto d = ready_decoder(Gen::A2G);
    // header nibble 15 with length 0: syntax error
    Call e = call(*d, padded({0x0F, 0x00}), 64, true);
    EXPECT_TRUE(e.syn);
    Call next = call(*d, padded({0x82, 0x51}), 64, true);
    EXPECT_TRUE(next.ok);
    EXPECT_FALSE(next.syn);
    EXPECT_EQ(next.nrec, 1u);
}

TEST(MsgStream, UnknownSubtypeAndMarker) {
    // A1G DTU0_TCX (CID 9) at TT2: subtype 0 is the marker, subtype 2 has no entry.
    for (unsigned st : {0u, 2u}) {
        auto d = ready_decoder(Gen::A1G);
        std::vector<int> body;
        tdrenc::push_bits(body, 9 + 64, 8);
        tdrenc::push_bits(body, st, 2);
        tdrenc::push_bits(body, 0x1234, 16);
        body.resize(32, 0);
        tdrenc::Stream s;
        s.message_short(6, body);
        Call c = call(*d, padded(s.bytes()), 64, true);
        ASSERT_EQ(c.nrec, 1u);
        EXPECT_EQ(c.recs[0].stc, MCDS_MERR_UNKNOWN_MSG);
        EXPECT_EQ(c.recs[0].smt.oblk, MCDS_OBLK_ERROR_FATAL);
        EXPECT_TRUE(c.syn);
    }
    // A ttcid without entry is a syntax error without record.
    auto d = ready_decoder(Gen::A1G);
    Call c = call(*d, padded({0x32, 0x00}), 64, true); // CID 3 has no entries
    EXPECT_EQ(c.nrec, 0u);
    EXPECT_TRUE(c.syn);
}

TEST(MsgStream, FieldLengthErrors) {
    // EVC (2D_DSB_D32) of WTU_MCX (A2G CID 15) with an invalid length code 13.
    auto d = ready_decoder(Gen::A2G);
    std::vector<int> body;
    tdrenc::push_bits(body, 15 + 128, 8);
    tdrenc::push_bits(body, 13, 4);
    body.resize(20, 0);
    tdrenc::Stream s;
    s.message_short(4, body);
    Call c = call(*d, padded(s.bytes()), 64, true);
    ASSERT_EQ(c.nrec, 1u);
    EXPECT_EQ(c.recs[0].stc, MCDS_MERR_FIELD_LEN);
    EXPECT_EQ(c.recs[0].smt.oblk, MCDS_OBLK_ERROR_FATAL);
    EXPECT_TRUE(c.syn);

    // 1D_D32 with more data bits than width plus overhead (A1G: DST 11 + 6).
    auto d1 = ready_decoder(Gen::A1G);
    std::vector<int> b1;
    tdrenc::push_bits(b1, 8, 8); // DCU_TCX.DST
    b1.resize(32, 0);            // 24 data bits > 17
    tdrenc::Stream s1;
    s1.message_short(6, b1);
    Call c1 = call(*d1, padded(s1.bytes()), 64, true);
    ASSERT_EQ(c1.nrec, 1u);
    EXPECT_EQ(c1.recs[0].stc, MCDS_MERR_FIELD_LEN);
}

TEST(MsgStream, OutputArrayExactlyFull) {
    auto d = ready_decoder(Gen::A1G);
    std::vector<uint8_t> data = padded({0x82, 0x51, 0x82, 0x51});
    data.resize(16, 0);
    data[14] = 0x82;
    data[15] = 0x51;
    Call c = call(*d, data, 3);
    EXPECT_EQ(c.nrec, 0u);
    EXPECT_EQ(c.errors, 0xEEEEEEEEu);
    // one slot more: all three records
    auto d2 = ready_decoder(Gen::A1G);
    Call c2 = call(*d2, data, 4);
    EXPECT_EQ(c2.nrec, 3u);
    EXPECT_EQ(c2.errors, 0u);
}

TEST(MsgStream, RefusedCalls) {
    auto fresh = make_decoder(Gen::A2G);
    Call c = call(*fresh, padded({0x82}));
    EXPECT_FALSE(c.ok); // no init
    auto d = ready_decoder(Gen::A2G);
    EXPECT_FALSE(call(*d, std::vector<uint8_t>(4097, 0)).ok); // longer than the paragraph
    EXPECT_FALSE(call(*d, padded({}), 0).ok);                  // no output slot
    uint32_t n = 16, cap = 4, errs = 0;
    uint8_t rem = 0;
    bool a = false, b = false, s = false;
    mcds_msg_st out[4];
    EXPECT_FALSE(d->decode(nullptr, &n, out, &cap, &rem, &a, &b, &errs, &s, false, 0));
    EXPECT_EQ(n, 0u);
    // wrong device for the class, instance out of range
    EXPECT_FALSE(make_decoder(Gen::A2G)->init(0, device_of(Gen::A3G), 0, 0, false, true, nullptr));
    EXPECT_FALSE(make_decoder(Gen::A1G)->init(1, device_of(Gen::A1G), 0, 0, false, true, nullptr));
    EXPECT_FALSE(make_decoder(Gen::A3G)->init(2, device_of(Gen::A3G), 0, 0, false, true, nullptr));
    EXPECT_FALSE(make_decoder(Gen::A3G)->init(0, 0x0BADBAD0, 0, 0, false, true, nullptr));
    EXPECT_FALSE(make_decoder(Gen::RC1)->init(0, device_of(Gen::A3G), 0, 0, false, true, nullptr));
    EXPECT_TRUE(make_decoder(Gen::A3G)->init(1, device_of(Gen::A3G), 0, 0, false, true, nullptr));
}

TEST(MsgStream, TextFileOutput) {
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    auto d = make_decoder(Gen::A1G);
    ASSERT_TRUE(d->init(0, device_of(Gen::A1G), 0, 0, false, true, f));
    call(*d, padded({0x82, 0x51, 0xFF, 0x0F}));
    rewind(f);
    char line[400] = {0};
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "\t\t\t005\t\t\t\tDCU_SRI.DST\t0000.0\t16\t5182\n");
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "\tMCDS\tMCDS\t\t<endoftrace>\t\t\t<endoftrace>\t0002.0\t12\tFFF\n");
    fclose(f);
}

TEST(MsgStream, WidthCodeBeyondTheDataIsNotRead) {
    // DTU0_TCX.DTW with 4 data bits (length code 0) as the last two bytes of
    // the chunk: the width code would lie after the data and after the chunk.
    auto d = ready_decoder(Gen::A3G);
    std::vector<uint8_t> data(16, 0);
    data[14] = 0x92; // header 2, ttcid 0x89
    data[15] = 0x08;
    Call c = call(*d, data, 64, true);
    ASSERT_EQ(c.nrec, 1u);
    EXPECT_EQ(c.recs[0].stc, 0x89);
    EXPECT_EQ(c.recs[0].num_bytes, 1);
    EXPECT_EQ(c.recs[0].data64, 0u);
    EXPECT_FALSE(c.syn);
}

TEST(MsgStream, ShortElementsDoNotDependOnWhatFollows) {
    // End of trace beginning in the high nibble of byte 14, a non-zero nibble
    // after it in byte 16: the record is the same whether byte 16 is in the
    // chunk or not.
    std::vector<uint8_t> data(32, 0);
    data[14] = 0xF0;
    data[15] = 0xFF;
    data[16] = 0x07;
    auto a = ready_decoder(Gen::A2G);
    Result whole = decode_whole(*a, data);
    auto b = ready_decoder(Gen::A2G);
    Result cut = decode_cuts(*b, data, {16});
    ASSERT_EQ(whole.recs.size(), 1u);
    ASSERT_EQ(cut.recs.size(), 1u);
    EXPECT_EQ(whole.recs[0].tdr.data, 0x0FFF);
    EXPECT_EQ(cut.recs[0].tdr.data, 0x0FFF);
    EXPECT_EQ(whole.recs[0].tdr.addr, 0x800E);

    // A long-form message of 4 body bits judged on its own bits.
    std::vector<uint8_t> l(32, 0);
    l[14] = 0x4F; // F, length 0x04, body nibble 0 -> CID 0: a skip
    l[15] = 0x00;
    l[16] = 0x0F; // would be CID bit 4 and more if read
    auto c = ready_decoder(Gen::A3G);
    Result lw = decode_cuts(*c, l, {}, 0, true);
    auto e = ready_decoder(Gen::A3G);
    Result lc = decode_cuts(*e, l, {16}, 0, true);
    ASSERT_GE(lw.recs.size(), 1u);
    ASSERT_GE(lc.recs.size(), 1u);
    EXPECT_EQ(lw.recs[0].stc, 0);
    EXPECT_EQ(lc.recs[0].stc, 0);
}

TEST(MsgStream, BitHelpers) {
    const uint8_t src[9] = {0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0xED, 0x0F, 0xF5};
    struct Case {
        uint8_t bits;
        int8_t skip;
        uint64_t value;
        unsigned bytes;
    } cases[] = {{12, 4, 0x432, 2}, {4, 0, 0x1, 1}, {8, 2, 0xC8, 1}, {64, 4, 0x50FEDCBA98765432ull, 8},
                 {0, 0, 0, 0}};
    for (const Case& c : cases) {
        uint8_t dst[10];
        memset(dst, 0xEE, sizeof dst);
        mcds_copy_bits(dst, src, c.bits, c.skip);
        uint64_t v = 0;
        for (unsigned i = 0; i < c.bytes; i++) v |= (uint64_t)dst[i] << (8 * i);
        EXPECT_EQ(v, c.value) << (int)c.bits;
        EXPECT_EQ(dst[c.bytes], 0xEE) << "wrote beyond " << c.bytes;
    }
    struct W {
        uint8_t bits, bytes;
    } widths[] = {{0, 1}, {10, 1}, {11, 2}, {22, 2}, {23, 4}, {34, 4}, {35, 8}, {66, 8}};
    for (const W& w : widths) EXPECT_EQ(CMcdsDecoder::mA1gCalcNumBytesDataField(w.bits), w.bytes) << (int)w.bits;
    EXPECT_EQ(CMcdsDecoder::minimum(3, 7), 3);
}
