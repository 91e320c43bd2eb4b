// Message-type tables of every generation class, their rules, the program
// trace units, the multiplexer configuration and the sideband widths.
#include "msg_test_util.h"

#include <cstring>

using namespace msgtest;

namespace {

// Gives the observation point an entry resolves to now. That is the value behind smtOpoint when
// the entry has that pointer, or else the fixed opoint stored in its smt. The mux tests compare
// this with the slot getters, so a slot change must show up in the entries bound to it.
uint8_t opoint_of(const CMcdsDecoder& d, uint16_t stc) {
    const stc_st& e = d.stc_entry(stc);
    return e.smtOpoint ? (uint8_t)*e.smtOpoint : e.smt.opoint;
}

} // namespace

// Each generation's table must hold the listed number of entries and pass its own consistency
// check. The decoders from ready_decoder all use 4096-byte paragraphs.
TEST(MsgTables, EntryCountsAndRules) {
    struct Case {
        Gen g;
        unsigned entries;
    } cases[] = {{Gen::A1G, 168}, {Gen::A2G, 230}, {Gen::A3G, 204}, {Gen::TC49A, 204}, {Gen::RC1, 204}};
    for (const Case& c : cases) {
        auto d = ready_decoder(c.g);
        // The generation is streamed as its integer, so a failure names the table it came from.
        EXPECT_EQ(d->mStcCountEntries(), c.entries) << (int)c.g;
        EXPECT_TRUE(d->mStcCheckArray()) << (int)c.g;
        EXPECT_EQ(d->paragraph_size(), 4096u);
    }
    // miniMCDS: same table, 1 KiB paragraphs
    CMcdsDecoderA1g a1;
    // Beside the device code, this init differs from the false-flag inits only in its fifth
    // argument, true. The entry count stays 168 while the paragraph drops from 4096 to 1024 bytes.
    ASSERT_TRUE(a1.init(0, 0x001E9083, 0, 0, true, true, nullptr));
    EXPECT_EQ(a1.paragraph_size(), 1024u);
    EXPECT_EQ(a1.mStcCountEntries(), 168u);
    EXPECT_TRUE(a1.mStcCheckArray());
    CMcdsDecoderA2g a2;
    ASSERT_TRUE(a2.init(0, 0x00206083, 0, 0, true, true, nullptr));
    EXPECT_EQ(a2.paragraph_size(), 1024u);
    EXPECT_EQ(a2.mStcCountEntries(), 230u);
}

TEST(MsgTables, CheckArrayFindsBrokenEntries) {
    // Adds no state. It only makes the mStc array reachable, so that single entries can be broken
    // in place and the check run again.
    struct Broken : CMcdsDecoderA3g {
        using CMcdsDecoder::mStc;
    };
    Broken b;
    ASSERT_TRUE(b.init(0, device_of(Gen::A3G), 0, 0, false, true, nullptr));
    // The untouched table must pass first, so each later false comes from the one entry just
    // changed.
    ASSERT_TRUE(b.mStcCheckArray());
    // Each change is undone before the next one, so the three failures cannot mask each other.
    b.mStc[9 + 32].d64Bits = 32; // compressed twin differs from its absolute entry
    EXPECT_FALSE(b.mStcCheckArray());
    b.mStc[9 + 32].d64Bits = 64;
    b.mStc[0x3FE].dsbBits = 1; // invalid entry not all zero
    EXPECT_FALSE(b.mStcCheckArray());
    b.mStc[0x3FE].dsbBits = 0;
    // This last change is left in place; b is not used again.
    b.mStc[9].stcUcv = 10; // reference of another unit
    EXPECT_FALSE(b.mStcCheckArray());
}

// mStcCheckCidEquivalence gets two unit numbers and the names expected for them. The result
// depends on the generation's table as well as on the names: the pair 9 and 25 holds on the second
// generation and fails on the first.
TEST(MsgTables, UnitEquivalence) {
    auto a3 = ready_decoder(Gen::A3G);
    EXPECT_TRUE(a3->mStcCheckCidEquivalence(9, 25, "DTU0_TCX", "DTU0_TCW"));
    EXPECT_TRUE(a3->mStcCheckCidEquivalence(9, 3, "DTU0_TCX", "DTU1_TCZ"));
    EXPECT_TRUE(a3->mStcCheckCidEquivalence(12, 30, "PTU_TCX", "PTU_TCW"));
    EXPECT_TRUE(a3->mStcCheckCidEquivalence(10, 24, "WTU_TCX", "WTU_SPB"));
    EXPECT_FALSE(a3->mStcCheckCidEquivalence(10, 15, "WTU_TCX", "WTU_MCX")); // EVC
    EXPECT_FALSE(a3->mStcCheckCidEquivalence(9, 23, "DTU0_TCX", "DTU_SPB"));  // 32-bit data, no DTA
    EXPECT_FALSE(a3->mStcCheckCidEquivalence(9, 17, "DTU0_TCX", "DTU0_TCX")); // wrong name
    auto a2 = ready_decoder(Gen::A2G);
    EXPECT_TRUE(a2->mStcCheckCidEquivalence(25, 31, "DTU0_SRI1", "DTU1_SRI2"));
    EXPECT_TRUE(a2->mStcCheckCidEquivalence(9, 25, "DTU0_TCX", "DTU0_SRI1"));
    EXPECT_TRUE(a2->mStcCheckCidEquivalence(13, 6, "OTU_TCX", "OTU_TCZ"));
    auto a1 = ready_decoder(Gen::A1G);
    EXPECT_TRUE(a1->mStcCheckCidEquivalence(9, 19, "DTU0_TCX", "DTU1_TCY"));
    EXPECT_TRUE(a1->mStcCheckCidEquivalence(25, 29, "DTU0_SRI1", "DTU0_SRI2"));
    EXPECT_FALSE(a1->mStcCheckCidEquivalence(9, 25, "DTU0_TCX", "DTU0_SRI1"));
}

TEST(MsgTables, NamedEntries) {
    auto a3 = ready_decoder(Gen::A3G);
    // The low five bits of an index give the unit. 0x149 & 0x1F = 9 matches stcUcv 9 and the
    // DTU0_TCX prefix, and 0x1FE & 0x1F = 30 is the unit cid_name(30) calls PTU_TCW. The trailing
    // c marks the compressed form.
    EXPECT_STREQ(a3->stc_entry(0x1FE).name, "PTU_TCW.IPRc");
    EXPECT_EQ(a3->stc_entry(0x3FE).extractRule, MDER_INVALID);
    EXPECT_EQ(a3->stc_entry(0x057).extractRule, MDER_SUBTYPES_ONLY);
    // A subtypes-only entry has a null name, not an empty one, so callers that print names must
    // test for null.
    EXPECT_EQ(a3->stc_entry(0x057).name, nullptr);
    EXPECT_STREQ(a3->stc_entry(0x149).name, "DTU0_TCX.DTWA");
    EXPECT_EQ(a3->stc_entry(0x149).stcUcv, 9);
    EXPECT_STREQ(a3->cid_name(30), "PTU_TCW");
    // An unused unit number gives an empty string rather than null.
    EXPECT_STREQ(a3->cid_name(6), "");
    EXPECT_EQ(a3->stc_entry(8).d32Bits, 18);
    EXPECT_EQ(a3->stc_entry(8 + 32).smt.oblk, 0); // twins have no block of their own
    auto t = ready_decoder(Gen::TC49A);
    // TC49A narrows entry 8 and the twin of entry 28 to 15 data bits, where A3G uses 18. The
    // status test at the end decodes through this width.
    EXPECT_EQ(t->stc_entry(8).d32Bits, 15);
    EXPECT_EQ(t->stc_entry(28 + 32).d32Bits, 15);
    EXPECT_EQ(t->stc_entry(8).ucv32Bits, 15);
    auto a1 = ready_decoder(Gen::A1G);
    EXPECT_STREQ(a1->stc_entry(2 + 128).name, "WTU_MCX.EVC");
    EXPECT_STREQ(a1->stc_entry(0x018).name, "DCU_SRI.DST");
    EXPECT_EQ(a1->stc_entry(0x018).d32Bits, 11);
    EXPECT_EQ(a1->stc_entry(9 + 64).extractRule, MDER_SUBTYPES_ONLY);
    auto a2 = ready_decoder(Gen::A2G);
    EXPECT_STREQ(a2->stc_entry(0x1F).name, "DTU1_SRI2.DTWD");
    // The entry's own sideband width is 0 while its ucvSbBits is 16. Both are checked so the two
    // fields cannot be mixed up.
    EXPECT_EQ(a2->stc_entry(0x1F).dsbBits, 0);
    EXPECT_EQ(a2->stc_entry(0x1F).ucvSbBits, 16);
}

// All 32 unit numbers are tested on each generation, so a unit wrongly marked as program trace
// fails as surely as a missing one. The set grows from two units on A1G to four from A3G on.
TEST(MsgTables, ProgramTraceUnits) {
    struct Case {
        Gen g;
        std::vector<uint16_t> ptu;
    } cases[] = {{Gen::A1G, {12, 20}}, {Gen::A2G, {5, 12, 20}}, {Gen::A3G, {5, 12, 20, 30}},
                 {Gen::TC49A, {5, 12, 20, 30}}, {Gen::RC1, {5, 12, 20, 30}}};
    for (const Case& c : cases) {
        auto d = ready_decoder(c.g);
        for (uint16_t cid = 0; cid < 32; cid++) {
            bool want = std::find(c.ptu.begin(), c.ptu.end(), cid) != c.ptu.end();
            EXPECT_EQ(d->mIsCidOfPtu(cid), want) << (int)c.g << " cid " << cid;
        }
    }
    // Only the two address subtypes count as IP messages; PID and the raw value 54 are rejected.
    EXPECT_TRUE(mcds_smt_is_ip_msg(MCDS_SMTT_CPU_IPA));
    EXPECT_TRUE(mcds_smt_is_ip_msg(MCDS_SMTT_CPU_IPR));
    EXPECT_FALSE(mcds_smt_is_ip_msg(MCDS_SMTT_CPU_PID));
    EXPECT_FALSE(mcds_smt_is_ip_msg(54));
    // Reads count as DTR with or without an address, and writes in both forms do not.
    EXPECT_TRUE(mcds_smtt_dtr_not_dtw(MCDS_SMTT_DTRA));
    EXPECT_TRUE(mcds_smtt_dtr_not_dtw(MCDS_SMTT_DTR));
    EXPECT_FALSE(mcds_smtt_dtr_not_dtw(MCDS_SMTT_DTWD));
    EXPECT_FALSE(mcds_smtt_dtr_not_dtw(MCDS_SMTT_DTW));
}

TEST(MsgTables, FirstGenerationMux) {
    CMcdsDecoderA1g d;
    // With every mux bit zero, both program slots and SRI1 are disabled, yet SRI2 is still routed
    // to SRICPU0. A zero field therefore does not mean "off" for every slot.
    ASSERT_TRUE(d.init(0, 0x001DA083, 0, 0, false, true, nullptr));
    EXPECT_EQ(d.pob_opoint(0), MCTRL_OPOINT_DISABLED);
    EXPECT_EQ(d.pob_opoint(1), MCTRL_OPOINT_DISABLED);
    EXPECT_EQ(d.sri1_opoint(), MCTRL_OPOINT_DISABLED);
    EXPECT_EQ(d.sri2_opoint(), MCTRL_OPOINT_SRICPU0);
    EXPECT_EQ(opoint_of(d, 29), MCTRL_OPOINT_SRICPU0); // DTU0_SRI2
    // The SRI1-bound entry reads 0, the same as the disabled slot reports, which shows
    // MCTRL_OPOINT_DISABLED compares equal to 0.
    EXPECT_EQ(opoint_of(d, 25), 0);                    // DTU0_SRI1
    EXPECT_EQ(opoint_of(d, 4), MCTRL_OPOINT_SPB);       // DCU_SPB fixed

    // 0x30000 routes slot 0 to CPU2, and 0x400000 routes slot 1 to OTGB. Each init writes only the
    // fields its value selects.
    ASSERT_TRUE(d.init(0, 0x001DA083, 0x30000, 0, false, true, nullptr));
    EXPECT_EQ(d.pob_opoint(0), MCTRL_OPOINT_CPU2);
    ASSERT_TRUE(d.init(0, 0x001DA083, 0x400000, 0, false, true, nullptr));
    EXPECT_EQ(d.pob_opoint(1), MCTRL_OPOINT_OTGB);
    EXPECT_EQ(d.pob_opoint(0), MCTRL_OPOINT_CPU2); // slots are not cleared between inits
    // The value 0x7 in the low field gives SRI1 the point PMU_PF0 on this device.
    ASSERT_TRUE(d.init(0, 0x001DA083, 0x7, 0, false, true, nullptr));
    EXPECT_EQ(d.sri1_opoint(), MCTRL_OPOINT_PMU_PF0);
    ASSERT_TRUE(d.init(0, 0x001DA083, 0x0F00, 0, false, true, nullptr));
    EXPECT_EQ(d.sri2_opoint(), MCTRL_OPOINT_DISABLED); // invalid bvTMUX1 disables

    CMcdsDecoderA1g t29;
    // Another device code maps the same value 0x7 to PMU_PF01 and 0x8 to PMU_PF23, so the device
    // code as well as the mux word picks the result.
    ASSERT_TRUE(t29.init(0, 0x201E9083, 0x7, 0, false, true, nullptr));
    EXPECT_EQ(t29.sri1_opoint(), MCTRL_OPOINT_PMU_PF01);
    ASSERT_TRUE(t29.init(0, 0x201E9083, 0x8, 0, false, true, nullptr));
    EXPECT_EQ(t29.sri1_opoint(), MCTRL_OPOINT_PMU_PF23);

    CMcdsDecoderA1g e;
    // A fresh decoder given 0xE0E has both SRI slots disabled.
    ASSERT_TRUE(e.init(0, 0x001DA083, 0xE0E, 0, false, true, nullptr));
    EXPECT_EQ(e.sri1_opoint(), MCTRL_OPOINT_DISABLED);
    EXPECT_EQ(e.sri2_opoint(), MCTRL_OPOINT_DISABLED);

    CMcdsDecoderA1g mm; // miniMCDS reads only the TCX field
    // 0x430F0F contains the 0x400000 that gave slot 1 OTGB on the full decoder, yet here slot 1
    // stays disabled, and so does SRI1.
    ASSERT_TRUE(mm.init(0, 0x001E9083, 0x430F0F, 0, true, true, nullptr));
    EXPECT_EQ(mm.pob_opoint(0), MCTRL_OPOINT_CPU2);
    EXPECT_EQ(mm.pob_opoint(1), MCTRL_OPOINT_DISABLED);
    EXPECT_EQ(mm.sri1_opoint(), MCTRL_OPOINT_DISABLED);
}

// The tcrc word changes what the same mux field yields. 0x1 gives CPU0 with tcrc 0 but SRICPU0
// with tcrc 2, and 0x6 with 0x800 gives SRICPU5.
TEST(MsgTables, SecondGenerationMux) {
    struct Case {
        uint32_t mux, tcrc;
        uint8_t tcx, tcy, tcz, sri1, sri2;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {0x1, 0, MCTRL_OPOINT_CPU0, 0, 0, 0, 0},
        {0x1, 2, MCTRL_OPOINT_SRICPU0, 0, 0, 0, 0},
        {0x6, 0x800, MCTRL_OPOINT_SRICPU5, 0, 0, 0, 0},
        {0x10000000, 0, 0, 0, MCTRL_OPOINT_CPU0, 0, 0},
        {0x30000, 0x20, 0, 0, 0, MCTRL_OPOINT_SRICPU2, 0},
        {0xB000000, 0, 0, 0, 0, 0, MCTRL_OPOINT_DMA},
        {0x0B0B, 0, 0, MCTRL_OPOINT_DMA, 0, 0, 0},
        {0x0C0C0C0C, 0, MCTRL_OPOINT_SPU0, MCTRL_OPOINT_SPU1, 0, MCTRL_OPOINT_SPU0, MCTRL_OPOINT_SPU1},
        {0x0D0D0E0E, 0, MCTRL_OPOINT_OTGBM, MCTRL_OPOINT_OTGBM, 0, MCTRL_OPOINT_OTGB, 0},
        {0x09090A0A, 0, MCTRL_OPOINT_OLDA, 0, 0, MCTRL_OPOINT_LMU0, 0},
        {0x04040307, 0, 0, MCTRL_OPOINT_CPU2, 0, 0, MCTRL_OPOINT_CPU3},
    };
    for (const Case& c : cases) {
        // A new decoder per case keeps one case's slots from leaking into the next.
        CMcdsDecoderA2g d;
        ASSERT_TRUE(d.init(0, 0x00205083, c.mux, c.tcrc, false, true, nullptr));
        SCOPED_TRACE(testing::Message() << std::hex << c.mux << " " << c.tcrc);
        EXPECT_EQ(d.pob_opoint(0), c.tcx);
        EXPECT_EQ(d.pob_opoint(1), c.tcy);
        EXPECT_EQ(d.pob_opoint(2), c.tcz);
        EXPECT_EQ(d.sri1_opoint(), c.sri1);
        EXPECT_EQ(d.sri2_opoint(), c.sri2);
        // Entries 12 and 5 follow program slots 0 and 2. Entries 22, 28 and 14 keep fixed points
        // whatever the mux word holds.
        EXPECT_EQ(opoint_of(d, 12), c.tcx); // PTU_TCX
        EXPECT_EQ(opoint_of(d, 5), c.tcz);  // PTU_TCZ
        EXPECT_EQ(opoint_of(d, 22), MCTRL_OPOINT_SPB);
        EXPECT_EQ(opoint_of(d, 28), MCTRL_OPOINT_SRI);
        EXPECT_EQ(opoint_of(d, 14), MCTRL_OPOINT_MCDS);
    }
    // Unlike the first generation, a new init clears the slots the one before set.
    CMcdsDecoderA2g r;
    ASSERT_TRUE(r.init(0, 0x00205083, 0x1C0C0C0C, 0, false, true, nullptr));
    EXPECT_EQ(r.pob_opoint(2), MCTRL_OPOINT_CPU0);
    ASSERT_TRUE(r.init(0, 0x00205083, 0, 0, false, true, nullptr));
    EXPECT_EQ(r.pob_opoint(0), MCTRL_OPOINT_DISABLED);
    EXPECT_EQ(r.pob_opoint(1), MCTRL_OPOINT_DISABLED);
    EXPECT_EQ(r.pob_opoint(2), MCTRL_OPOINT_DISABLED);
    EXPECT_EQ(r.sri1_opoint(), MCTRL_OPOINT_DISABLED);
    EXPECT_EQ(r.sri2_opoint(), MCTRL_OPOINT_DISABLED);
    EXPECT_EQ(opoint_of(r, 12), MCTRL_OPOINT_DISABLED); // PTU_TCX
    // The static map keeps the CPU point CPU5 and turns the SRI point SRICPU0 into disabled.
    EXPECT_EQ(CMcdsDecoderA2g::mOpointPtufromOpointDtu(MCTRL_OPOINT_CPU5), MCTRL_OPOINT_CPU5);
    EXPECT_EQ(CMcdsDecoderA2g::mOpointPtufromOpointDtu(MCTRL_OPOINT_SRICPU0), MCTRL_OPOINT_DISABLED);
}

// Instance 0's program slots hold 192 to 195 in every case, so only its DTU slots follow the mux
// word. With mux 0x8, tcrc picks 192 (tcrc 0 or 2), IIMCPU0 (1) or SRICPU0 (3). Instance 1 has one
// program slot at 196, and its last slot is set only by the top mux byte.
TEST(MsgTables, ThirdGenerationMux) {
    struct Case {
        uint8_t inst;
        uint32_t mux, tcrc;
        uint8_t pob[4], dtu[4];
    } cases[] = {
        {0, 0, 0, {192, 193, 194, 195}, {0, 0, 0, 0}},
        {0, 0x8, 0, {192, 193, 194, 195}, {192, 0, 0, 0}},
        {0, 0x8, 1, {192, 193, 194, 195}, {MCTRL_OPOINT_IIMCPU0, 0, 0, 0}},
        {0, 0x8, 3, {192, 193, 194, 195}, {MCTRL_OPOINT_SRICPU0, 0, 0, 0}},
        {0, 0x8, 2, {192, 193, 194, 195}, {192, 0, 0, 0}},
        {0, 0xC, 3, {192, 193, 194, 195}, {MCTRL_OPOINT_DMA0M0, 0, 0, 0}},
        {0, 0x0B080808, 0x3C, {192, 193, 194, 195}, {192, MCTRL_OPOINT_SRICPU1, MCTRL_OPOINT_SRICPU2, MCTRL_OPOINT_OLDA}},
        {1, 0, 0, {196, 0, 0, 0}, {0, 0, 0, 0}},
        {1, 0x0F0F0F08, 0, {196, 0, 0, MCTRL_OPOINT_CPUCS}, {196, 0, 0, MCTRL_OPOINT_CPUCS}},
        {1, 0x0F000000, 0x40, {196, 0, 0, MCTRL_OPOINT_CPUCS}, {0, 0, 0, MCTRL_OPOINT_IIMCPUCS}},
        {1, 0x0F000000, 0xC0, {196, 0, 0, MCTRL_OPOINT_CPUCS}, {0, 0, 0, MCTRL_OPOINT_SRICPUCS}},
    };
    for (const Case& c : cases) {
        CMcdsDecoderA3g d;
        ASSERT_TRUE(d.init(c.inst, 0x0022B083, c.mux, c.tcrc, false, true, nullptr));
        SCOPED_TRACE(testing::Message() << (int)c.inst << " " << std::hex << c.mux << " " << c.tcrc);
        for (unsigned p = 0; p < 4; p++) {
            EXPECT_EQ(d.pob_opoint(p), c.pob[p]) << p;
            EXPECT_EQ(d.pob_dtu_opoint(p), c.dtu[p]) << p;
        }
        // Entries 12 and 28 follow program slots 0 and 3; entries 9 and 26 follow DTU slots 0 and
        // 3.
        EXPECT_EQ(opoint_of(d, 12), c.pob[0]); // PTU_TCX
        EXPECT_EQ(opoint_of(d, 9), c.dtu[0]);  // DTU0_TCX
        EXPECT_EQ(opoint_of(d, 26), c.dtu[3]); // WTU_TCW
        EXPECT_EQ(opoint_of(d, 28), c.pob[3]); // DCU_TCW
    }
    // A device without matrix (the generic code) leaves every slot disabled.
    CMcdsDecoderA3g g;
    // This mux word gives set DTU slots on instance 0 of the A3G device code above. Here every
    // program slot stays 0.
    ASSERT_TRUE(g.init(0, 0x0A30ED83, 0x08080808, 0, false, true, nullptr));
    for (unsigned p = 0; p < 4; p++) EXPECT_EQ(g.pob_opoint(p), 0);
    // RC1 uses the TC4Dx matrix through its own device type
    CMcdsDecoderRc1 r;
    ASSERT_TRUE(r.init(0, 0x00333083, 0x08, 0, false, true, nullptr));
    EXPECT_EQ(r.pob_opoint(0), MCTRL_OPOINT_CPU0);
    EXPECT_EQ(r.pob_dtu_opoint(0), MCTRL_OPOINT_CPU0);
}

// A decoder initialised again with other multiplexer values or another
// instance types its data records by the new init: the observation point of
// the slot as it is now, and the new instance.
TEST(MsgTables, InitAgainTypesRecordsByTheNewInit) {
    // Each case decodes one stream twice on the same decoder, with a different mux, tcrc or
    // instance in the second init.
    struct Case {
        Gen g;
        uint8_t inst1;
        uint32_t mux1, tcrc1;
        uint8_t inst2;
        uint32_t mux2, tcrc2;
    } cases[] = {
        {Gen::A1G, 0, 0, 0, 0, 0x00310704, 0},
        {Gen::A2G, 0, 0x1C090D03, 0x0A6, 0, 0x0C0C0C08, 0x55},
        {Gen::A3G, 0, 0x0C0C0C08, 0x55, 1, 0x0B0A0908, 0xE4},
        {Gen::RC1, 1, 0x08090A0B, 0x1B, 0, 0x0C0C0C08, 0x55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.g);
        // The fixed seed 4242 makes the stream and the counts below repeat from run to run.
        tdrenc::Generator gen(c.g, 4242);
        tdrenc::Stream s;
        gen.random_stream(s, 600, true);
        const std::vector<uint8_t> data = s.bytes();
        // The stream must fit in one 4096-byte paragraph, the size EntryCountsAndRules shows for
        // these decoders.
        ASSERT_LE(data.size(), 4096u);
        auto d = ready_decoder(c.g, c.mux1, c.tcrc1, c.inst1);
        const Result first = decode_whole(*d, data);
        ASSERT_TRUE(d->init(c.inst2, device_of(c.g), c.mux2, c.tcrc2, false, true, nullptr));
        const Result again = decode_whole(*d, data);
        // The test requires both decodes to yield the same number of records, so index i names the
        // same message in both.
        ASSERT_EQ(again.recs.size(), first.recs.size());
        unsigned moved = 0, checked = 0;
        for (size_t i = 0; i < again.recs.size(); i++) {
            const mcds_msg_st& m = again.recs[i];
            // Only records with an in-range index, no error block and a rule at or above
            // MDER_1D_D32 are compared.
            if (m.stc >= STC_MAX || (m.smt.oblk & MCDS_OBLK_MASK_MAIN) == MCDS_OBLK_ERROR ||
                d->stc_entry(m.stc).extractRule < MDER_1D_D32)
                continue;
            // The MCDS_TTB75_COMPR bit is cleared first, so a compressed record is checked against
            // the entry of its cleared index.
            EXPECT_EQ(m.smt.opoint, opoint_of(*d, m.stc & ~MCDS_TTB75_COMPR)) << i;
            EXPECT_EQ(m.smt.mcds_instance, c.inst2) << i;
            checked++;
            moved += m.smt.opoint != first.recs[i].smt.opoint;
        }
        // The floors keep the test from passing vacuously. Over 100 records must be compared, and
        // at least one point must differ from the first decode, so a second init that changed
        // nothing would fail.
        EXPECT_GT(checked, 100u);
        EXPECT_GT(moved, 0u);
    }
}

// mAdaptSidebandValidToMaster reads the master out of the sideband and replaces sideband_valid
// with that master's width on the decoder's device. The two devices differ at masters 10, 23 and
// 24.
TEST(MsgTables, SidebandWidthByMaster) {
    auto a3 = ready_decoder(Gen::A3G);
    auto tc = ready_decoder(Gen::TC49A);
    struct Case {
        unsigned master;
        uint8_t a3g, tc49a;
    } cases[] = {{0, 19, 19},  {3, 19, 19},  {6, 19, 19},  {7, 0, 0},    {8, 19, 19},  {9, 19, 19},
                 {10, 15, 0},  {11, 0, 0},   {12, 13, 13}, {15, 13, 13}, {16, 0, 0},   {20, 13, 13},
                 {21, 0, 0},   {23, 13, 0},  {24, 13, 0},  {25, 13, 13}, {28, 0, 0},   {30, 13, 13},
                 {31, 0, 0}};
    for (const Case& c : cases) {
        mcds_msg_st m = {};
        // The master sits from bit 1 upward, with bits 0 and 18 also set. Master 12 gives 0x40019,
        // for which both devices answer 13 bits.
        m.sideband = (c.master << 1) | 0x40001;
        m.sideband_valid = 19;
        mcds_msg_st n = m;
        a3->mAdaptSidebandValidToMaster(&m);
        tc->mAdaptSidebandValidToMaster(&n);
        EXPECT_EQ(m.sideband_valid, c.a3g) << c.master;
        EXPECT_EQ(n.sideband_valid, c.tc49a) << c.master;
        // Only the width changes; the sideband value comes back untouched.
        EXPECT_EQ(m.sideband, (c.master << 1) | 0x40001);
    }
    // A zero record stays at width 0.
    mcds_msg_st none = {};
    a3->mAdaptSidebandValidToMaster(&none);
    EXPECT_EQ(none.sideband_valid, 0);
    mcds_msg_st evc = {};
    evc.sideband_valid = 5;
    evc.sideband = 14 << 1; // an EVC sideband names no master
    a3->mAdaptSidebandValidToMaster(&evc);
    EXPECT_EQ(evc.sideband_valid, 5);
}

TEST(MsgTables, Tc49aaStepDecodesNarrowStatusAndSecondGenerationLengths) {
    // DCU_TCX.DST with 16 data bits of 0xFFFF: 15 bits on the A-step, 16 (of 18) elsewhere.
    std::vector<int> body;
    // Type 8 in 8 bits selects DCU_TCX.DST, followed by 16 data bits of all ones.
    tdrenc::push_bits(body, 8, 8);
    tdrenc::push_bits(body, 0xFFFF, 16);
    tdrenc::Stream s;
    s.message_short(5, body); // 24 bits in every table
    s.end_of_trace();
    auto t = ready_decoder(Gen::TC49A);
    Result rt = decode_whole(*t, padded(s.bytes()));
    ASSERT_EQ(rt.recs.size(), 2u);
    // TC49A keeps 15 of the 16 bits, 0xFFFF & 0x7FFF = 0x7FFF, while A3G keeps all 16. Each decode
    // yields the status record and the end of trace.
    EXPECT_EQ(rt.recs[0].data32, 0x7FFFu);
    auto a = ready_decoder(Gen::A3G);
    Result ra = decode_whole(*a, padded(s.bytes()));
    ASSERT_EQ(ra.recs.size(), 2u);
    EXPECT_EQ(ra.recs[0].data32, 0xFFFFu);
    // header nibble 8: 44 bits on the A-step, 48 on other third-generation devices
    EXPECT_EQ(t->mGetMsgNibbleLen(0x8), 12);
    EXPECT_EQ(a->mGetMsgNibbleLen(0x8), 13);
    EXPECT_EQ(t->mGetMsgNibbleLen(0xC), 24);
    EXPECT_EQ(a->mGetMsgNibbleLen(0xC), 25);
    // a master without sideband bits is a syntax error when none are allowed
    tdrenc::Generator g(Gen::TC49A, 1);
    tdrenc::Stream s2;
    std::vector<int> b2;
    // The payload holds entry 73 (unit 9 plus 64), a 2-bit field, a 32-bit value and a 19-bit
    // sideband naming master 7, which has width 0 on TC49A.
    tdrenc::push_bits(b2, 9 + 64, 8); // DTU0_TCX.DTWA
    tdrenc::push_bits(b2, 1, 2);
    tdrenc::push_bits(b2, 0x1000, 32);
    tdrenc::push_bits(b2, 7 << 1, 19); // master 7
    // The 8+2+32+19 = 61 bits are padded with zeros to 64 before framing. The comma expression
    // resizes b2 itself, so s3 below reuses the padded vector.
    s2.message_long(b2.size() % 4 ? (b2.resize((b2.size() + 3) / 4 * 4, 0), b2) : b2);
    auto t2 = ready_decoder(Gen::TC49A);
    Result r2 = decode_whole(*t2, padded(s2.bytes()));
    // No end of trace is written, so the single record is the DTWA, its sideband refused to width
    // 0.
    EXPECT_TRUE(r2.syntax);
    ASSERT_EQ(r2.recs.size(), 1u);
    EXPECT_EQ(r2.recs[0].sideband_valid, 0);
    // The same as a compressed message without reference: an error record, no syntax error.
    tdrenc::Stream s3;
    // This stream also ends with an end-of-trace record, hence two records below.
    b2[5] = 1; // TT3
    s3.message_long(b2);
    s3.end_of_trace();
    auto t3 = ready_decoder(Gen::TC49A);
    Result r3 = decode_whole(*t3, padded(s3.bytes()));
    EXPECT_FALSE(r3.syntax);
    ASSERT_EQ(r3.recs.size(), 2u);
    // The error record comes first, before the end of trace.
    EXPECT_EQ(r3.recs[0].stc, MCDS_MERR_COMPRESSED);
}
