// Times, ticks and errors: running relative time from ticks and relative stamps, the error
// counter, suspension watchpoints, status messages (interrupt service, virtual machine,
// repeats), and the two time repairs of the smart display.
#include <gtest/gtest.h>

#include "analysis_rig.h"

using namespace antest;

namespace {

TEST(AnalysisTime, RelativeTimeFromStampsAndTicks)
{
    const int64_t W = int64_t(1) << 32;
    struct Row {
        const char* name;
        std::vector<mcds_msg_st> msgs;
        std::vector<int64_t> times;
        bool all_tagged;
    } rows[] = {
        {"a wrap from the top", {tsr(0xFFFFFFF0), tsr(0x10)}, {0xFFFFFFF0, W + 0x10}, true},
        {"a step back", {tsr(100), tsr(99)}, {100, 99}, true},
        {"a wrap from above 0x10000000", {tsr(0x20000000), tsr(5)}, {0x20000000, W + 5}, true},
        {"no wrap from 0x0F000000", {tsr(0x0F000000), tsr(5)}, {0x0F000000, 5}, true},
        {"steps back of 1 to 3 are jitter, not a wrap", {tsr(0x10000002), tsr(0x0FFFFFFF)}, {0x10000002, 0x0FFFFFFF}, true},
        {"zero stamps keep the time at 0 until the first real one",
         {tsr(0, 2), tick(5), tsr(0, 1), tsr(50, 1), tick(3)}, {0, 5, 0, 50, 53}, true},
        {"ticks: a stamp's own ticks are not added", {tick(3), tsr(100, 7), tick(4)}, {3, 100, 104}, true},
        {"without ticks only stamps have a time", {tsr(100), wps(1), tsr(200)}, {100, -1, 200}, false},
        {"instances count apart", {tick(5, 0), tick(7, 1), tsr(1000, 0, 1), tick(2, 0), tick(2, 1)},
         {5, 7, 1000, 7, 1002}, true},
        // Ticks anywhere give every message a time, also those before the first ticks.
        {"the first ticks come late", {tsr(100), wps(1), tsr(200), tick(5), wps(1)}, {100, 100, 200, 205, 205}, true},
        {"the first ticks come late, two instances", {tsr(100, 0, 0), tsr(7, 0, 1), wps(1), tick(5, 1), tick(2, 0)},
         {100, 7, 100, 12, 102}, true},
    };
    for (const Row& r : rows) {
        Rig rig;
        rig.run(r.msgs, false);
        for (uint32_t m = 0; m < r.times.size(); ++m) EXPECT_EQ(rig.r(m).time_r, r.times[m]) << r.name << " " << m;
        EXPECT_EQ(rig.hl.mAllMsgWithTimeTag, r.all_tagged) << r.name;
    }
}

TEST(AnalysisTime, TimeCarriesOverContinuedDecoding)
{
    Rig rig;
    rig.run({tsr(100), tick(10)}, false, true);
    EXPECT_EQ(rig.r(1).time_r, 110);
    rig.run({tick(5), tsr(90)}, false, false);
    EXPECT_EQ(rig.r(0).time_r, 115);
    EXPECT_EQ(rig.r(1).time_r, 90) << "a restart after a gap is taken as it stands";
}

TEST(AnalysisTime, ErrorMessagesAndGaps)
{
    auto err = [](uint8_t oblk) { return msg(oblk, MCDS_SMTT_ERR, 0, 0); };
    struct Row {
        const char* name;
        mctrl_recbuf_et mode;
        std::vector<mcds_msg_st> msgs;
        uint32_t etfo, etfop, ecthg, wctds;
    } rows[] = {
        {"FIFO errors of any unit and of a program-trace unit", MCTRL_RECBUF_STOP_FULL,
         {err(MCDS_OBLK_CPU), err(MCDS_OBLK_SPB), errPtu()}, 2, 1, 0, 0},
        {"an end of trace is a gap only after an overrun", MCTRL_RECBUF_STOP_FULL, {eot(), overrun(), eot()}, 0, 0, 2, 0},
        {"in a FIFO_IFSD recording: suspension watchpoints", MCTRL_RECBUF_FIFO_IFSD,
         {wpm(0x21), wps(5), wps(5, MCDS_OBLK_CPU, CPU0), wpm(0x1F)}, 0, 0, 0, 2},
        {"elsewhere the same watchpoints are none", MCTRL_RECBUF_CIRCULAR, {wpm(0x21), wps(5)}, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        RigOpts o;
        o.recbuf = r.mode;
        Rig rig(TC39X, o);
        rig.run(r.msgs, false);
        const quenta_error_counter_st& e = rig.err();
        EXPECT_EQ(e.etfo, r.etfo) << r.name;
        EXPECT_EQ(e.etfop, r.etfop) << r.name;
        EXPECT_EQ(e.ecthg, r.ecthg) << r.name;
        EXPECT_EQ(e.wctds, r.wctds) << r.name;
        EXPECT_EQ(e.sum_of_all, r.etfo + r.etfop + r.ecthg + r.wctds) << r.name;
        if (r.wctds != 0) {
            EXPECT_EQ(rig.r(0).mode, HMM_IFSD_WP) << r.name;
            EXPECT_EQ(rig.r(2).mode & HMM_IFSD_WP, 0) << "not an MCX watchpoint";
        }
    }
    Rig rig;
    *rig.hl.mErrorCounter = {};
    rig.hl.mErrorCounter->wced = 2;
    rig.hl.mErrorCounter->etfo = 1;
    EXPECT_EQ(rig.hl.get_error_counter()->sum_of_all, 3u);
}

TEST(AnalysisTime, StatusMessages)
{
    // Third generation: interrupt service in bits 0..3, virtual machine in bits 5..7.
    Rig a3g(TC49X);
    a3g.run({dst(0xA0), ipa(CODE), dst(0xA1), ipa(CODE), dst(0x20A1)}, true);
    EXPECT_EQ(a3g.hl.mCpu[0].vm, 5);
    EXPECT_EQ(a3g.r(1).vm, 5);
    EXPECT_EQ(a3g.r(0).vm, 5) << "the status after the message";
    EXPECT_NE(a3g.r(2).mode & HMM_ISR, 0);
    EXPECT_EQ(a3g.r(0).mode & HMM_ISR, 0);
    EXPECT_TRUE(a3g.hidden(4)) << "a repeat but for bits 13..15";
    EXPECT_EQ(a3g.r(4).idx_last_dst_msg, 2);
    EXPECT_EQ(a3g.r(0).idx_last_dst_msg, -1);

    // Second generation: interrupt service in bit 3; bits 8..10 do not make a change.
    Rig a2g(TC39X);
    a2g.run({dst(0x0), dst(0x8), dst(0x708), dst(0x8, MCTRL_OPOINT_SPB, MCDS_OBLK_SPB), overrun(), dst(0x8)}, true);
    EXPECT_FALSE(a2g.hidden(1)) << "bit 3 changed";
    EXPECT_NE(a2g.r(1).mode & HMM_ISR, 0);
    EXPECT_TRUE(a2g.hidden(2));
    EXPECT_EQ(a2g.r(3).idx_last_dst_msg, -1) << "points keep their own chains";
    EXPECT_EQ(a2g.r(5).idx_last_dst_msg, -1) << "an overrun ends the chains";
    EXPECT_FALSE(a2g.hidden(5));
    EXPECT_EQ(a2g.r(0).vm, 255);
    a2g.run({dst(0x0), dst(0x700)}, false);
    EXPECT_FALSE(a2g.hidden(1)) << "only smart display hides";
    a2g.run({dst(0x0), eot(), dst(0x0)}, true);
    EXPECT_EQ(a2g.r(2).idx_last_dst_msg, -1) << "first and second generation: an end of trace ends the chains";
    a3g.run({dst(0x0), eot(), dst(0x0)}, true);
    EXPECT_EQ(a3g.r(2).idx_last_dst_msg, 0);
}

TEST(AnalysisTime, MessagesBeforeTheFirstStampAreHidden)
{
    RigOpts o;
    o.time = MCTRL_TIME_R_AND_TICKS;
    Rig rig(TC39X, o);
    rig.run({tick(1), tick(1), tsr(100), tick(1), overrun(), tick(2), tsr(300), tick(1)}, true);
    EXPECT_EQ(rig.shown(), (std::vector<uint32_t>{2, 3, 4, 6, 7}));
    rig.run({tick(1), tick(1), tsr(100), tick(1)}, false);
    EXPECT_EQ(rig.num_hl, 4u) << "raw display shows them";
}

// A circular recording with the trigger at its start: the first stamp continues the time
// counted from ticks instead of jumping to the counter's value.
TEST(AnalysisTime, PostTriggerTimeJump)
{
    RigOpts o;
    o.time = MCTRL_TIME_R_AND_TICKS;
    o.recbuf = MCTRL_RECBUF_CIRCULAR;
    o.tritra = MCTRL_TRITRA_START;
    Rig rig(TC39X, o);
    rig.run({tick(5), tick(5), tsr(1000, 3), tick(2)}, true);
    EXPECT_EQ(rig.r(2).time_r, 13);
    EXPECT_EQ(rig.r(3).time_r, 15);
    // The message before the stamp may be message 0.
    rig.run({tick(5), tsr(1000, 3), tick(2)}, true);
    EXPECT_EQ(rig.r(1).time_r, 8);
    EXPECT_EQ(rig.r(2).time_r, 10);
}

// A recording with gaps continued over several decodings: after an end of trace the
// messages of this piece before its first stamp are hidden (the first message of an instance
// is that of this piece).
TEST(AnalysisTime, ContinuedPieceAfterAGap)
{
    RigOpts o;
    o.time = MCTRL_TIME_R_AND_TICKS;
    o.recbuf = MCTRL_RECBUF_FIFO_IFTG;
    Rig rig(TC39X, o);
    rig.run({tsr(5, 0, 1), tsr(6, 0, 1), tsr(7, 0, 1), tick(1), tsr(100), overrun(), eot()}, true, true);
    rig.run({tick(1), tick(1), tick(1), tick(1), tsr(500), tick(1)}, true, false);
    EXPECT_EQ(rig.shown(), (std::vector<uint32_t>{4, 5}));
}

}  // namespace
