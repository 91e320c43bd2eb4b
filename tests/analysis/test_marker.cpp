// Trace marker (trigger message, stretch recorded by every MCDS instance) and the message
// records it reads: the fields every record shares, the record type of each message type and
// the watchpoint view.
#include <gtest/gtest.h>

#include "analysis_rig.h"

using namespace antest;

namespace {

// Short names for the output points used as described points, message points and expected record
// points below.
constexpr mctrl_opoint_et MCDS = MCTRL_OPOINT_MCDS;
constexpr mctrl_opoint_et SPB_OP = MCTRL_OPOINT_SPB;
constexpr mctrl_opoint_et CPU0_OP = MCTRL_OPOINT_CPU0;

TEST(AnalysisMarker, TriggerMessage)
{
    // Each row is decoded alone; trigger is an index among shown messages, or -1 when no trigger
    // is expected.
    struct Row {
        const char* name;
        mctrl_delayed_trg_et delay;
        std::vector<mcds_msg_st> msgs;
        int32_t trigger;  // shown-message index
    } rows[] = {
        {"no watchpoint message", MCTRL_DELAYED_TRG_DIS, {tick(1), tick(1)}, -1},
        {"a watchpoint that triggers the trace", MCTRL_DELAYED_TRG_DIS, {tick(1), wps(0), wps(1), wps(1)}, 2},
        {"in a mask", MCTRL_DELAYED_TRG_DIS, {wpm(0x9)}, -1},
        {"in a mask with it", MCTRL_DELAYED_TRG_DIS, {wpm(0xA)}, 0},
        {"a shown-message index", MCTRL_DELAYED_TRG_DIS,
         {msg(MCDS_OBLK_MCDS, MCDS_SMTT_MCDS_SKIP, MCDS, 0), tick(1), wps(1)}, 1},
        {"with a delayed trigger the plain one is not it", MCTRL_DELAYED_TRG_CNT, {wps(1), wps(2)}, 1},
    };
    // In the skip row the skip message is not shown, so wps(1), the third message sent, is
    // expected at shown index 1.
    for (const Row& r : rows) {
        Rig rig;
        // Watchpoint 1 of MCDS triggers the trace and watchpoint 2 is the delayed trigger. The
        // mask rows rest on this: 0x9 sets bits 0 and 3 and misses bit 1, giving -1, while 0xA
        // sets bit 1, giving 0.
        rig.cfg.describe(MCDS, 1, MCR_WATCHP_INFO_TRIGGER_TRACE, MCDS);
        rig.cfg.describe(MCDS, 2, MCR_WATCHP_INFO_TRIGGER_TRACE_DELAYED, MCDS);
        // With the delay disabled the plain trigger (watchpoint 1) counts. With the counted delay
        // only watchpoint 2 does, so {wps(1), wps(2)} gives index 1.
        rig.cfg.delay = r.delay;
        rig.run(r.msgs, true);
        const quenta_trace_marker_st* tm = rig.hl.get_trace_marker();
        EXPECT_EQ(tm->mi_trigger_trace, r.trigger) << r.name;
        // num_msg is the number of shown messages, and TC39X has one MCDS instance, so both ends
        // of the all-instance stretch stay -1, as does every reserved slot.
        EXPECT_EQ(tm->num_msg, static_cast<int32_t>(rig.num_hl)) << r.name;
        EXPECT_EQ(tm->mi_all_mcds_start, -1) << r.name << ": one MCDS instance";
        EXPECT_EQ(tm->mi_all_mcds_end, -1) << r.name;
        for (int32_t v : tm->reserved) EXPECT_EQ(v, -1);
        // Only the triggering record carries trigger_trace. In the triggering row the record after
        // it is the second wps(1), which must stay 0, so a repeated watchpoint does not count
        // again.
        if (r.trigger >= 0) {
            quenta_msg_st rec;
            rig.hl.get_msg(static_cast<uint32_t>(r.trigger), &rec);
            EXPECT_EQ(rec.mt_watch.trigger_trace, 1) << r.name;
            rig.hl.get_msg(static_cast<uint32_t>(r.trigger) + 1, &rec);
            EXPECT_EQ(rec.mt_watch.trigger_trace, 0) << r.name;
        }
    }
}

TEST(AnalysisMarker, TriggerTimeAndContinuedDecoding)
{
    Rig rig;
    rig.cfg.describe(MCDS, 1, MCR_WATCHP_INFO_TRIGGER_TRACE, MCDS);
    // The expected trigger time of 12 is the tick of 7 plus the 5 given to the watchpoint message.
    rig.run({tick(7), msg(MCDS_OBLK_MCX, MCDS_SMTT_WPS, MCDS, 1, 0, 5)}, true, true);
    EXPECT_EQ(rig.hl.get_trace_marker()->mi_trigger_trace, 1);
    EXPECT_EQ(rig.hl.get_trigger_trace_time_r(), 12);
    // A piece without trigger: no index into the earlier piece; the time stays.
    rig.run({tick(1), tick(1)}, true, false);
    EXPECT_EQ(rig.hl.get_trace_marker()->mi_trigger_trace, -1);
    EXPECT_EQ(rig.hl.get_trigger_trace_time_r(), 12);
    // A trigger without time.
    rig.run({wps(1)}, true, true);
    EXPECT_EQ(rig.hl.get_trace_marker()->mi_trigger_trace, 0);
    EXPECT_EQ(rig.hl.get_trigger_trace_time_r(), 0);
    // clear empties the record list and resets the trigger index to -1.
    rig.hl.clear();
    EXPECT_EQ(rig.hl.get_trace_marker()->num_msg, 0);
    EXPECT_EQ(rig.hl.get_trace_marker()->mi_trigger_trace, -1);
}

// Devices with two MCDS instances: the stretch of shown messages in which both recorded.
TEST(AnalysisMarker, StretchOfAllInstances)
{
    // Times rise with the index over both instances, so the time order is the index order.
    const std::vector<mcds_msg_st> both = {tick(1, 0), tick(1, 0), tick(1, 0), tick(1, 0), tick(5, 1),
                                           tick(2, 0), tick(2, 1), tick(1, 1), tick(3, 0), tick(2, 1)};
    struct Row {
        const char* name;
        std::vector<mcds_msg_st> msgs;
        int32_t start, end;
    } rows[] = {
        {"instance 1 starts at 4, instance 0 ends at 8", both, 4, 8},
        {"instance 1 has stamps only", {tick(1, 0), tsr(7, 1, 1), tick(2, 0), tick(2, 0), tsr(9, 3, 1)}, 0, 2},
        {"stamps and ends of trace only", {tsr(7, 1, 0), tsr(9, 2, 1), eot(0)}, -1, 2},
    };
    // TC49X has two MCDS instances. Every message must stay shown, and the stretch is computed
    // only with smart display; the second run without it leaves both ends at -1.
    for (const Row& r : rows) {
        // In the first row, instance 1's first message is index 4 and instance 0's last is index
        // 8, which gives the expected 4 and 8.
        Rig rig(TC49X);
        rig.run(r.msgs, true);
        EXPECT_EQ(rig.shown().size(), r.msgs.size()) << r.name;
        EXPECT_EQ(rig.hl.get_trace_marker()->mi_all_mcds_start, r.start) << r.name;
        EXPECT_EQ(rig.hl.get_trace_marker()->mi_all_mcds_end, r.end) << r.name;
        rig.run(r.msgs, false);
        EXPECT_EQ(rig.hl.get_trace_marker()->mi_all_mcds_start, -1) << r.name << ": not without smart display";
        EXPECT_EQ(rig.hl.get_trace_marker()->mi_all_mcds_end, -1) << r.name;
    }
}

TEST(AnalysisMsgRecord, CommonFields)
{
    Rig rig;
    // With a stamp of 100 and then a tick of 3, the record's time is 103. The stc of 0x1A5 appears
    // in res_dbg as its low byte, 0xA5.
    mcds_msg_st m = tick(3, 0);
    m.stc = 0x1A5;
    rig.run({tsr(100), m}, true);
    quenta_msg_st rec;
    // get_msg returns the index it filled, or -1 past the last shown message.
    EXPECT_EQ(rig.hl.get_msg(1, &rec), 1);
    EXPECT_EQ(rec.index, 1u);
    EXPECT_EQ(rec.time_r, 103);
    EXPECT_EQ(rec.res_dbg, 0xA5);
    EXPECT_EQ(rec.oblock, 0);
    EXPECT_EQ(rec.opoint, MCDS);
    // Past the last shown message: a cleared record.
    std::memset(&rec, 0x5A, sizeof rec);
    EXPECT_EQ(rig.hl.get_msg(2, &rec), -1);
    EXPECT_EQ(rec.index, 0xFFFFFFFFu);
    EXPECT_EQ(rec.time_r, 0);
    EXPECT_EQ(rec.msg_type, MCTRL_MT_UNKNOWN);
    EXPECT_EQ(rec.mt_ptu.subtype, MCTRL_MSTP_UNKNOWN);

    // Times: without stamps, ticks count only without gaps; without ticks only stamps have one.
    struct Row {
        const char* name;
        std::vector<mcds_msg_st> msgs;
        std::vector<int64_t> times;
    } rows[] = {
        {"ticks, no stamps", {tick(2), tick(3)}, {2, 5}},
        {"ticks, no stamps, a gap", {tick(2), overrun(), tick(3)}, {-1, -1, -1}},
        {"stamps, no ticks", {tsr(10), wps(1), tsr(20)}, {10, -1, 20}},
        {"nothing", {wps(1), wps(2)}, {-1, -1}},
    };
    for (const Row& r : rows) {
        // The same rig is reused; each run replaces the messages of the one before.
        rig.run(r.msgs, false);
        for (uint32_t i = 0; i < r.times.size(); ++i) {
            rig.hl.get_msg(i, &rec);
            EXPECT_EQ(rec.time_r, r.times[i]) << r.name << " " << i;
        }
    }
    Rig two(TC49X);
    // A stamp from instance 1 on TC49X gives block 64, where instance 0 gives 0.
    two.run({tsr(5, 0, 1)}, false);
    two.hl.get_msg(0, &rec);
    EXPECT_EQ(rec.oblock, 64);
}

TEST(AnalysisMsgRecord, RecordTypeOfEachMessage)
{
    // A fatal-error block with an stc of 0xE005 stands for a decoder error and maps to
    // MCTRL_MT_ERROR_MSG_OTHER.
    mcds_msg_st decoder_error = msg(MCDS_OBLK_ERROR_FATAL, 0, 0, 0);
    decoder_error.stc = 0xE005;
    const std::pair<mcds_msg_st, mctrl_msg_type_et> rows[] = {
        {decoder_error, MCTRL_MT_ERROR_MSG_OTHER},
        {msg(MCDS_OBLK_MCDS, MCDS_SMTT_MCDS_SKIP, MCDS, 0), MCTRL_MT_IGNORE},
        {eot(), MCTRL_MT_ENDOFTRACE},
        {tsr(1), MCTRL_MT_TIME},
        {msg(MCDS_OBLK_MCX, MCDS_SMTT_MCX_TSA, MCDS, 1), MCTRL_MT_TIME},
        {ipa(CODE), MCTRL_MT_PTU},
        {ipi(2), MCTRL_MT_PTU},
        {msg(MCDS_OBLK_CPU_DTU0, MCDS_SMTT_DTW, CPU0, 0), MCTRL_MT_DATA},
        {msg(MCDS_OBLK_SRI_DTU0, MCDS_SMTT_DTA, MCTRL_OPOINT_LMU0, 0), MCTRL_MT_DATA},
        {msg(MCDS_OBLK_CPU_DTU0, MCDS_SMTT_DTWD, MCTRL_OPOINT_OTGB, 0), MCTRL_MT_OTGB},
        {wps(1), MCTRL_MT_WATCH},
        {wpm(3), MCTRL_MT_WATCH},
        {tick(1), MCTRL_MT_COUNTER},
        {dst(1), MCTRL_MT_STATUS},
        {errPtu(), MCTRL_MT_ERROR_MSG_FIFO_PTU},
        {msg(MCDS_OBLK_SPB, MCDS_SMTT_ERR, SPB_OP, 0), MCTRL_MT_ERROR_MSG_FIFO},
        {msg(MCDS_OBLK_CPU, MCDS_SMTT_CPU_PID, CPU0, 0), MCTRL_MT_UNKNOWN},
    };
    Rig rig;
    std::vector<mcds_msg_st> v;
    for (const auto& r : rows) v.push_back(r.first);
    rig.run(v, false);
    // Each message is shown here, so the record index equals the input position.
    for (uint32_t i = 0; i < v.size(); ++i) {
        quenta_msg_st rec;
        EXPECT_EQ(rig.hl.get_msg(i, &rec), static_cast<int32_t>(i));
        EXPECT_EQ(rec.msg_type, rows[i].second) << i;
    }
    quenta_msg_st rec;
    // Record 4 is the MCX TSA message with value 1: it is marked as TSA and its time is 1.
    rig.hl.get_msg(4, &rec);
    EXPECT_EQ(rec.mt_time.is_tsa, 1);
    EXPECT_EQ(rec.mt_time.time, 1u);
    // An end of trace in a recording with gaps is a gap.
    rig.run({overrun(1), eot()}, false);
    rig.hl.get_msg(1, &rec);
    EXPECT_EQ(rec.msg_type, MCTRL_MT_IFTG);
    rig.hl.get_msg(0, &rec);
    EXPECT_EQ(rec.mt_iftg.tbuf_index, 1);
}

TEST(AnalysisMsgRecord, WatchpointView)
{
    struct Row {
        const char* name;
        uint32_t device;
        mcds_msg_st m;
        uint32_t watchpoints;
        // A single watchpoint n becomes the bit 1 << n, so wps(3) gives 0x8. A mask is passed
        // through as it is. The reset watchpoint appears as 0x8000 on the MCDS point.
        mctrl_opoint_et opoint;
    } rows[] = {
        {"a single watchpoint", TC39X, wps(3), 0x8, MCDS},
        {"a mask", TC39X, wpm(0x60), 0x60, MCDS},
        {"SPB watchpoint 2 of the second generation is the reset", TC39X, wps(2, MCDS_OBLK_SPB, SPB_OP), 0x8000, MCDS},
        {"SPB watchpoint 2 of the third generation is not", TC49X, wps(2, MCDS_OBLK_SPB, SPB_OP), 0x4, SPB_OP},
        {"CPU watchpoint 5 of the third generation is the reset", TC49X, wps(5, MCDS_OBLK_CPU, CPU0), 0x8000, MCDS},
        {"a watchpoint number of 32 or more gives no mask", TC39X, wps(40), 0, MCDS},
        {"a description names the point", TC39X, wps(4, MCDS_OBLK_CPU, CPU0), 0x10, MCTRL_OPOINT_CPU3},
        {"a watchpoint the point does not have: no description", TC39X, wps(9, MCDS_OBLK_CPU, CPU0), 0x200, CPU0_OP},
        {"an empty description keeps the point", TC39X, wps(6, MCDS_OBLK_CPU, CPU0), 0x40, CPU0_OP},
    };
    for (const Row& r : rows) {
        Rig rig(r.device);
        // CPU0 watchpoint 4 is described as point CPU3, so its record moves to CPU3. Watchpoint 9
        // is also described but is not one the point has, so CPU0 stays. Watchpoint 6 names a
        // disabled point, which keeps CPU0.
        rig.cfg.describe(static_cast<mctrl_opoint_et>(CPU0), 4, MCR_WATCHP_INFO_DEFAULT, MCTRL_OPOINT_CPU3);
        rig.cfg.describe(static_cast<mctrl_opoint_et>(CPU0), 9, MCR_WATCHP_INFO_DEFAULT, MCTRL_OPOINT_CPU3);
        rig.cfg.describe(static_cast<mctrl_opoint_et>(CPU0), 6, MCR_WATCHP_INFO_DEFAULT, MCTRL_OPOINT_DISABLED);
        // The back-ends describe the reset watchpoint always, without a point unless it triggers.
        rig.cfg.describe(MCDS, MCR_WATCHP_MVIRT_RESET, MCR_WATCHP_INFO_DEFAULT, MCTRL_OPOINT_DISABLED);
        // Only the watchpoint matters here; ifsd stays 0 because the recording does not halt when
        // full.
        rig.run({r.m}, false);
        quenta_msg_st rec;
        rig.hl.get_msg(0, &rec);
        EXPECT_EQ(rec.mt_watch.watchpoints, r.watchpoints) << r.name;
        EXPECT_EQ(rec.opoint, r.opoint) << r.name;
        EXPECT_EQ(rec.mt_watch.ifsd, 0) << r.name;
    }
    // The suspension watchpoint of a recording that halts when full.
    RigOpts o;
    // With a recording that halts when full, wps(5) is expected to be reported with ifsd set.
    o.recbuf = MCTRL_RECBUF_FIFO_IFSD;
    Rig rig(TC39X, o);
    rig.run({wps(5)}, false);
    quenta_msg_st rec;
    rig.hl.get_msg(0, &rec);
    EXPECT_EQ(rec.mt_watch.ifsd, 1);

    // The result is the lowest set bit within the low 16 bits: 0x30 gives 4. A mask of 0, or one
    // with only bit 16 set, gives 16, meaning no bit was found.
    EXPECT_EQ(get_first_watchpoint_index(0x8000), 15u);
    EXPECT_EQ(get_first_watchpoint_index(0x30), 4u);
    EXPECT_EQ(get_first_watchpoint_index(0), 16u);
    EXPECT_EQ(get_first_watchpoint_index(0x10000), 16u);
}

}  // namespace
