// Decompression: reference values, the XOR restore per rule, masking by data
// width, the first compressed message after a reset, typing and the sideband
// rule of the first and second generation.
#include "msg_test_util.h"

using namespace msgtest;

namespace {

template <class Base>
struct Access : Base {
    using CMcdsDecoder::mNumDecodingErrors;
    using CMcdsDecoder::mUcv;
    using CMcdsDecoder::mUncompressMsg;
};

mcds_msg_st rec(uint32_t d32, uint64_t d64 = 0, uint8_t nb = 0, uint32_t sb = 0, uint8_t sbv = 0) {
    mcds_msg_st m = {};
    m.data32 = d32;
    m.data64 = d64;
    m.num_bytes = nb;
    m.sideband = sb;
    m.sideband_valid = sbv;
    return m;
}

} // namespace

TEST(MsgDecompress, DefaultRuleRestoresAndUpdatesTheReference) {
    Access<CMcdsDecoderA2g> d;
    ASSERT_TRUE(d.init(0, device_of(Gen::A2G), 0, 0, false, true, nullptr));
    const uint16_t evc = 15 + 128; // WTU_MCX.EVC: d32 16, own reference
    mcds_msg_st a = rec(0x1234);
    d.mUncompressMsg(evc, &a);
    EXPECT_EQ(a.stc, evc);
    EXPECT_EQ(a.smt.msg_type, MCDS_SMTT_EVC);
    EXPECT_EQ(a.smt.oblk, MCDS_OBLK_MCX);
    mcds_msg_st c1 = rec(0x0001);
    d.mUncompressMsg(evc + 32, &c1);
    EXPECT_EQ(c1.stc, evc + 32); // keeps the compressed code
    EXPECT_EQ(c1.data32, 0x1235u);
    EXPECT_EQ(c1.smt.msg_type, MCDS_SMTT_EVC); // typed from the absolute entry
    EXPECT_EQ(c1.smt.opoint, MCTRL_OPOINT_MCDS);
    mcds_msg_st c2 = rec(0x0001);
    d.mUncompressMsg(evc + 32, &c2);
    EXPECT_EQ(c2.data32, 0x1234u);
}

TEST(MsgDecompress, SixtyFourBitDataMaskedFromTheSecondGeneration) {
    // DTWD (1D_D64) and its compressed twin share the reference of DTWD.
    Access<CMcdsDecoderA2g> d2;
    ASSERT_TRUE(d2.init(0, device_of(Gen::A2G), 0, 0, false, true, nullptr));
    mcds_msg_st a = rec(0, 0xFFFF0000, 4);
    d2.mUncompressMsg(9, &a);
    mcds_msg_st c = rec(0, 0x1234, 2);
    d2.mUncompressMsg(9 + 32, &c);
    EXPECT_EQ(c.data64, 0x1234u);
    EXPECT_EQ(d2.mUcv[9].data64, 0x1234u);

    // First generation: the same restore is not masked; width from the reference.
    Access<CMcdsDecoderA1g> d1;
    ASSERT_TRUE(d1.init(0, device_of(Gen::A1G), 0, 0, false, true, nullptr));
    mcds_msg_st a1 = rec(0, 0xFFFF0000, 4);
    d1.mUncompressMsg(9, &a1);
    mcds_msg_st c1 = rec(0, 0x1234, 0);
    d1.mUncompressMsg(9 + 32, &c1);
    EXPECT_EQ(c1.data64, 0xFFFF1234u);
    EXPECT_EQ(c1.num_bytes, 4);
}

TEST(MsgDecompress, FirstCompressedMessageAfterClear) {
    Access<CMcdsDecoderA3g> d;
    ASSERT_TRUE(d.init(0, device_of(Gen::A3G), 0, 0, false, true, nullptr));
    const uint16_t ipa = 12, ipa_c = 12 + 32;
    mcds_msg_st c1 = rec(5);
    d.mUncompressMsg(ipa_c, &c1);
    EXPECT_EQ(c1.stc, MCDS_MERR_COMPRESSED);
    EXPECT_EQ(c1.smt.oblk, MCDS_OBLK_ERROR_IGNORE);
    EXPECT_EQ(c1.smt.msg_type, 0);
    EXPECT_EQ(d.mNumDecodingErrors, 0u); // first one skipped
    mcds_msg_st c2 = rec(5);
    d.mUncompressMsg(ipa_c, &c2);
    EXPECT_EQ(c2.stc, MCDS_MERR_COMPRESSED);
    EXPECT_EQ(d.mNumDecodingErrors, 1u);
    mcds_msg_st a = rec(0x80000000);
    d.mUncompressMsg(ipa, &a);
    mcds_msg_st c3 = rec(0x10);
    d.mUncompressMsg(ipa_c, &c3);
    EXPECT_EQ(c3.stc, ipa_c);
    EXPECT_EQ(c3.data32, 0x80000010u);
    d.clear_remainder();
    mcds_msg_st c4 = rec(0x10);
    d.mUncompressMsg(ipa_c, &c4);
    EXPECT_EQ(c4.stc, MCDS_MERR_COMPRESSED);
    EXPECT_EQ(d.mNumDecodingErrors, 1u);

    // Without skipping, the first one counts as well.
    Access<CMcdsDecoderA3g> n;
    ASSERT_TRUE(n.init(0, device_of(Gen::A3G), 0, 0, false, false, nullptr));
    mcds_msg_st x = rec(5);
    n.mUncompressMsg(ipa_c, &x);
    EXPECT_EQ(n.mNumDecodingErrors, 1u);
}

TEST(MsgDecompress, CommonReferenceOfCallsAndReturns) {
    Access<CMcdsDecoderA2g> d;
    ASSERT_TRUE(d.init(0, device_of(Gen::A2G), 0x1, 0, false, true, nullptr));
    mcds_msg_st ipa = rec(0x80001000);
    d.mUncompressMsg(12, &ipa);
    const uint16_t ipc_c = 12 + 192 + 32; // TT7/ST0
    mcds_msg_st c = rec(0x00000010, 0x00000200);
    d.mUncompressMsg(ipc_c, &c);
    EXPECT_EQ(c.data32, 0x80001010u);
    EXPECT_EQ(c.data64, 0x80001200u);
    EXPECT_EQ(c.smt.msg_type, MCDS_SMTT_CPU_IPC);
    EXPECT_EQ(c.smt.opoint, MCTRL_OPOINT_CPU0);
    EXPECT_EQ(d.mUcv[12].data32, 0x80001200u); // new reference: the call target
    mcds_msg_st ipr = rec(0x1, 0x2);
    d.mUncompressMsg(12 + 256 + 192 + 32, &ipr); // IPRc
    EXPECT_EQ(ipr.data32, 0x80001201u);
    EXPECT_EQ(ipr.data64, 0x80001202u);
}

TEST(MsgDecompress, KeepRuleOfFirstGenerationBusUnits) {
    Access<CMcdsDecoderA1g> d;
    ASSERT_TRUE(d.init(0, device_of(Gen::A1G), 0x0100, 0, false, true, nullptr)); // SRI2 = SRICPU1
    const uint16_t dtwa = 29 + 64 + 256, dtwa_c = dtwa + 32; // DTU0_SRI2.DTWA
    mcds_msg_st a = rec(0x70000000, 0, 0, 0x155, 10);
    d.mUncompressMsg(dtwa, &a);
    EXPECT_EQ(a.sideband_valid, 10); // a bus observation point keeps its sideband
    mcds_msg_st c = rec(0x4, 0, 0, 0x3, 0);
    d.mUncompressMsg(dtwa_c, &c);
    EXPECT_EQ(c.data32, 0x70000004u);
    EXPECT_EQ(c.sideband, 0x156u);
    EXPECT_EQ(c.sideband_valid, 10);
    EXPECT_EQ(c.num_bytes, 0);
}

TEST(MsgDecompress, SidebandDroppedOutsideBusObservationPoints) {
    // Second generation DTU0_TCX.DTWA on a CPU pipeline: sideband dropped.
    Access<CMcdsDecoderA2g> d;
    ASSERT_TRUE(d.init(0, device_of(Gen::A2G), 0x1, 0, false, true, nullptr));
    mcds_msg_st m = rec(0x1000, 0, 0, 0x7FF, 12);
    d.mUncompressMsg(9 + 64 + 256, &m);
    EXPECT_EQ(m.smt.opoint, MCTRL_OPOINT_CPU0);
    EXPECT_EQ(m.sideband_valid, 0);
    EXPECT_EQ(m.sideband, 0u);
    // DTU_SPB keeps it.
    mcds_msg_st s = rec(0x1000, 0, 0, 0x7FF, 12);
    d.mUncompressMsg(23 + 64 + 256, &s);
    EXPECT_EQ(s.smt.opoint, MCTRL_OPOINT_SPB);
    EXPECT_EQ(s.sideband_valid, 12);
    // Seen over the SRI (MUXTCRC 2 for CPU0): kept.
    Access<CMcdsDecoderA2g> sri;
    ASSERT_TRUE(sri.init(0, device_of(Gen::A2G), 0x1, 0x2, false, true, nullptr));
    mcds_msg_st r = rec(0x1000, 0, 0, 0x7FF, 12);
    sri.mUncompressMsg(9 + 64 + 256, &r);
    EXPECT_EQ(r.smt.opoint, MCTRL_OPOINT_SRICPU0);
    EXPECT_EQ(r.sideband_valid, 12);
    // Third generation: always kept (before the master rule).
    Access<CMcdsDecoderA3g> t;
    ASSERT_TRUE(t.init(0, device_of(Gen::A3G), 0x8, 0, false, true, nullptr));
    mcds_msg_st x = rec(0x1000, 0, 0, 0x7FF, 19);
    t.mUncompressMsg(9 + 64 + 256, &x);
    EXPECT_EQ(x.sideband_valid, 19);
}

TEST(MsgDecompress, TypeOfARulePairTheTablesDoNotUseFollowsItsEntry) {
    // The second generation's DTU0_TCX.DTWD given the first generation's rule
    // that takes the data width from the reference: its compressed message
    // gets the width of the absolute one before it, not its own width code.
    struct WidthFromReference : CMcdsDecoderA2g {
        void mInit() override {
            CMcdsDecoderA2g::mInit();
            mStc[9].decomprRule = MDDR_A1GDW_BIUM;
            mStc[9 + 32].decomprRule = MDDR_A1GDW_BIUM;
        }
    };
    std::vector<int> abs, comp;
    tdrenc::push_bits(abs, 9, 8);       // DTWD
    tdrenc::push_bits(abs, 1, 2);       // 2 bytes
    tdrenc::push_bits(abs, 0x1234, 14); // 24 bits in all: header 5
    tdrenc::push_bits(comp, 9 + 32, 8); // DTWDc
    tdrenc::push_bits(comp, 0, 2);      // 1 byte
    tdrenc::push_bits(comp, 1, 2);      // 12 bits in all: header 2
    tdrenc::Stream s;
    s.message_short(5, abs);
    s.message_short(2, comp);
    s.end_of_trace();
    const std::vector<uint8_t> data = padded(s.bytes());

    WidthFromReference w;
    ASSERT_TRUE(w.init(0, device_of(Gen::A2G), 0x1, 0, false, true, nullptr));
    Result rw = decode_whole(w, data);
    ASSERT_EQ(rw.recs.size(), 3u);
    EXPECT_EQ(rw.recs[1].stc, 9 + 32);
    EXPECT_EQ(rw.recs[1].num_bytes, 2);
    EXPECT_EQ(rw.recs[1].data64, 0x1235u);

    auto d = ready_decoder(Gen::A2G, 0x1);
    Result rd = decode_whole(*d, data);
    ASSERT_EQ(rd.recs.size(), 3u);
    EXPECT_EQ(rd.recs[1].num_bytes, 1);
    EXPECT_EQ(rd.recs[1].data64, 0x35u);
}
