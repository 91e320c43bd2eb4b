// Basic columns of a listing row from hand-made message records: times (absolute from the MCDS
// clock, relative to the trigger, ticks since the previous message), observation point,
// origin from the sideband of each generation and from the trigger-bus sources, operation,
// address, data and trace state.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "analysis_rig.h"
#include "library_state.h"
#include "mcds_mgms_basic.h"
#include "orvo_lib_decoder_internal.h"

namespace {

using antest::TC27X;
using antest::TC39X;
using antest::TC49X;
// Device code for the RC1 rows, used like the antest constants.
constexpr uint32_t RC1B3 = 0x00333083;
// Short aliases keep the table rows on one line.
constexpr uint8_t SPB = MCTRL_OPOINT_SPB;
constexpr uint8_t SRICPU1 = MCTRL_OPOINT_SRICPU1;
constexpr uint8_t CPU0 = MCTRL_OPOINT_CPU0;
constexpr uint8_t MCDS = MCTRL_OPOINT_MCDS;

// The library set up for a device through a configuration model of the test, at a frequency;
// the messages give the decoding's times and trace marker.
class BasicFields : public testing::Test {
protected:
    // Resets the library after each test, since setUp replaces the global Mcr, Mdm and Mhd state
    // that would otherwise carry over.
    void TearDown() override { dctest::resetLibrary(); }
    // Called once per row, so the previous configuration is deleted before a new one is made and
    // stored in Mcr. Watchpoint 1 is described as the trace trigger at MCDS, then the frequency is
    // set and Mdm initialised for the device. Mhd is rebound last, after both are replaced.
    antest::Cfg* setUp(uint32_t device, float hz)
    {
        delete Mcr;
        antest::Cfg* c = new antest::Cfg(device);
        c->time = MCTRL_TIME_TICKS;
        c->describe(static_cast<mctrl_opoint_et>(MCDS), 1, MCR_WATCHP_INFO_TRIGGER_TRACE,
                    static_cast<mctrl_opoint_et>(MCDS));
        Mcr = c;
        // A frequency of 0 is used by the rows without a frequency and must still be accepted.
        EXPECT_TRUE(c->set_mcds_frequency(hz));
        Mdm.init(device, nullptr);
        Mhd.rebind_configuration();
        return c;
    }
    // Loads raw records into the high-level decoder and analyses them. With init false it
    // continues the previous decoding, which RelativeTimeFromTheTrigger needs for its second
    // piece.
    static void run(const std::vector<mcds_msg_st>& v, bool init = true)
    {
        uint32_t n = 0;
        ASSERT_TRUE(Mhd.get_hl_decoder()->set_msgs(v.data(), static_cast<uint32_t>(v.size())));
        ASSERT_TRUE(Mhd.get_hl_decoder()->analyze(true, &n, init));
    }
};

// time_r -1 renders no time. index places the record among the analysed messages for the ticks
// column.
quenta_msg_st rec(mctrl_msg_type_et type, uint8_t opoint, int64_t time_r = -1, uint32_t index = 0)
{
    quenta_msg_st m{};
    m.msg_type = type;
    m.opoint = static_cast<mctrl_opoint_et>(opoint);
    m.time_r = time_r;
    m.index = index;
    return m;
}

// Data and address are fixed, so each row shows which low bytes num_bytes keeps: 4 gives
// "55667788", 1 gives "88" and 8 gives all sixteen digits.
quenta_msg_st data(uint8_t opoint, uint8_t r_not_w, uint8_t num_bytes, uint32_t sideband = 0, uint8_t valid = 0)
{
    quenta_msg_st m = rec(MCTRL_MT_DATA, opoint);
    m.mt_data.r_not_w = r_not_w;
    m.mt_data.num_bytes = num_bytes;
    m.mt_data.data = 0x1122334455667788ull;
    m.mt_data.addr = 0x70001234;
    m.mt_data.addr_valid = 1;
    m.mt_data.sideband = sideband;
    m.mt_data.sideband_valid = valid;
    return m;
}

// A data sideband: mode bit 0, master and subchannel of the first and second generation.
uint32_t sb12(uint32_t master, uint32_t sub, bool sv = false) { return (sv ? 1u : 0u) | master << 1 | sub << 5; }
// ... and of the third generation with virtual machine and protection set.
uint32_t sb3(uint32_t master, uint32_t sub, uint32_t vm = 0, uint32_t prs = 0)
{
    // Master at bit 1, subchannel at bit 6, VM at bit 13 and protection set at bit 16, with bit 0
    // clear. sb3(2, 4, 3, 1) = 0x4 | 0x100 | 0x6000 | 0x10000 = 0x16104, shown as "CPU2.P V3 P1".
    return master << 1 | sub << 6 | vm << 13 | prs << 16;
}

// The default vm 255 prints no V suffix, as the second-generation rows show.
quenta_msg_st ptu(mctrl_msg_subtype_ptu_et subtype, uint32_t first, uint32_t last, uint8_t start = 0,
                  uint8_t end = 0, uint8_t vm = 255)
{
    quenta_msg_st m = rec(MCTRL_MT_PTU, CPU0);
    m.mt_ptu.subtype = subtype;
    m.mt_ptu.mstp_sequence.first = first;
    m.mt_ptu.mstp_sequence.last = last;
    m.mt_ptu.start_of_trace = start;
    m.mt_ptu.end_of_trace = end;
    m.mt_ptu.vm = vm;
    return m;
}

quenta_msg_st watch(uint32_t mask, uint8_t opoint = MCDS, uint8_t oblock = 0)
{
    quenta_msg_st m = rec(MCTRL_MT_WATCH, opoint);
    m.mt_watch.watchpoints = mask;
    m.oblock = oblock;
    return m;
}

// The origin lists sources last to first, so s0 INT and s1 DMA render "DMA INT". A disabled third
// source is left out of the text.
quenta_msg_st otgb(mctrl_otgb_src_et s0, mctrl_otgb_src_et s1, mctrl_otgb_src_et s2 = MCTRL_OTGB_SRC_DISABLED)
{
    quenta_msg_st m = rec(MCTRL_MT_OTGB, MCTRL_OPOINT_OTGB);
    m.mt_data.data = 0xA5;
    m.mt_data.num_bytes = 1;
    m.mt_otgb.otgb_src[0] = s0;
    m.mt_otgb.otgb_src[1] = s1;
    m.mt_otgb.otgb_src[2] = s2;
    return m;
}

// Takes the record by value, lets f change it and returns the copy, so a const table row can
// adjust one field inline.
template <class F>
quenta_msg_st with(quenta_msg_st m, F f)
{
    f(m);
    return m;
}

struct Cols {
    std::string opoint, origin, operation, addr, data, trace_state;
};

struct Row {
    const char* name;
    uint32_t device;
    quenta_msg_st m;
    Cols want;
    // Null passes no watchpoint description to the renderer.
    const mcr_watchp_info_st* info = nullptr;
};

// The string record is value-initialised before the formatter fills it.
quenta_msg_str_st render(const quenta_msg_st& m, const mcr_watchp_info_st* info = nullptr)
{
    quenta_msg_str_st ms{};
    mgms_get_msg_str_basic(&m, info, &ms);
    return ms;
}

TEST_F(BasicFields, ColumnsOfEachRecordType)
{
    static const mcr_watchp_info_st described{MCR_WATCHP_INFO_DEFAULT, MCTRL_OPOINT_MCDS, 3, "Trigger on a very long name",
                                              nullptr};
    static const mcr_watchp_info_st no_oper{MCR_WATCHP_INFO_DEFAULT, MCTRL_OPOINT_MCDS, 3, nullptr, nullptr};
    quenta_msg_st counter = rec(MCTRL_MT_COUNTER, MCDS);
    // The value is 2^32 + 5, and the data column shows "0005", so bits above 32 do not appear.
    counter.mt_counter.value = (uint64_t{1} << 32) + 5;
    counter.mt_counter.index = 7;
    quenta_msg_st big_counter = counter;
    big_counter.mt_counter.index = 4000000000u;
    quenta_msg_st status = rec(MCTRL_MT_STATUS, CPU0);
    status.mt_status.value = 0x1234;
    status.mt_status.vm = 255;
    quenta_msg_st status_vm = status;
    status_vm.mt_status.vm = 3;
    quenta_msg_st iftg = rec(MCTRL_MT_IFTG, MCDS);
    iftg.mt_iftg.tbuf_index = 1;
    quenta_msg_st tsa = rec(MCTRL_MT_TIME, MCDS);
    tsa.mt_time.is_tsa = 1;
    tsa.mt_time.time = 77;
    quenta_msg_st otgb64 = otgb(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_SRC_DMA);
    otgb64.mt_otgb.otgb2_valid = 1;

    // Each row names its device because origins and MCDS texts differ per generation. The TC49X
    // rows with oblock 64 read MCDS1, where TC39X shows plain MCDS.
    const Row rows[] = {
        // Data origins, first generation.
        {"DMA read port 2, channel 5", TC27X, data(SPB, 1, 4, sb12(10, 5), 10), {"SPB", "DMA.RP2.C5", "R32 U", "70001234", "55667788", ""}},
        {"CPU2 data scratchpad", TC27X, data(SPB, 0, 1, sb12(3, 8, true), 10), {"SPB", "CPU2.DS", "W8 SV", "70001234", "88", ""}},
        {"a master no table names", TC27X, data(SPB, 0, 2, sb12(14, 0), 10), {"SPB", "??", "W16 U", "70001234", "7788", ""}},
        // Second generation.
        {"DMA channel 100", TC39X, data(SPB, 1, 8, sb12(9, 100), 12), {"SPB", "DMA.C100", "R64 U", "70001234", "1122334455667788", ""}},
        {"AMU1", TC39X, data(SPB, 0, 4, sb12(7, 1, true), 12), {"SPB", "AMU1", "W32 SV", "70001234", "55667788", ""}},
        {"write of 4 bytes at an SRI point", TC39X, data(SRICPU1, 0, 4, sb12(1, 0, true), 12), {"SRI.CPU1", "CPU0.D", "W32 SV", "70001234", "55667788", ""}},
        {"the same at a CPU pipeline point", TC39X, data(CPU0, 0, 4, sb12(1, 0, true), 12), {"CPU0", "CPU0.D", "W32", "70001234", "55667788", ""}},
        {"a read without byte count in user mode", TC39X, data(SRICPU1, 1, 0, sb12(1, 0), 12), {"SRI.CPU1", "CPU0.D", "R U", "70001234", "", ""}},
        {"no sideband at a CPU point: the point", TC39X, data(CPU0, 1, 2), {"CPU0", "CPU0", "R16", "70001234", "7788", ""}},
        {"no sideband at a DMA point: the point", TC39X, data(MCTRL_OPOINT_DMA, 255, 0), {"DMA", "DMA", "", "70001234", "", ""}},
        {"point 0 without sideband", TC39X, data(0, 0, 4), {"", "", "W32", "70001234", "55667788", ""}},
        {"a direction outside the set", TC39X, data(SPB, 7, 4), {"SPB", "", "", "70001234", "55667788", ""}},
        // Third generation and RC1.
        {"CPU2.P of VM 3", TC49X, data(SPB, 1, 4, sb3(2, 4, 3), 19), {"SPB", "CPU2.P V3", "R32 U", "70001234", "55667788", ""}},
        {"CPU2.P of VM 3, protection set 1", TC49X, data(SPB, 1, 4, sb3(2, 4, 3, 1), 19), {"SPB", "CPU2.P V3 P1", "R32 U", "70001234", "55667788", ""}},
        {"DMA1 channel 17 at the SPB", TC49X, data(SPB, 1, 4, sb3(9, 17), 19), {"SPB", "DMA1.C17 V0", "R32 U", "70001234", "55667788", ""}},
        {"DMA1 at OLDA", TC49X, data(MCTRL_OPOINT_OLDA, 0, 8, sb3(9, 0), 19), {"OLDA", "DMA1 V0", "W64 U", "70001234", "1122334455667788", ""}},
        {"SPU.IIM", TC49X, data(SPB, 1, 4, sb3(23, 3), 13), {"SPB", "SPU.IIM", "R32 U", "70001234", "55667788", ""}},
        {"RDMA channel 2", TC49X, data(SPB, 1, 4, sb3(10, 2), 15), {"SPB", "RDMA.C2", "R32 U", "70001234", "55667788", ""}},
        {"CPUcs.IIM of RC1", RC1B3, data(SPB, 1, 4, sb3(6, 2, 1), 19), {"SPB", "CPUcs.IIM V1", "R32 U", "70001234", "55667788", ""}},
        // Trigger bus: sources named on the second and first bus; the value only.
        {"trigger bus, INT and DMA", TC39X, otgb(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_SRC_DMA), {"OTGB", "DMA INT", "O10", "", "A5", ""}},
        {"trigger bus, disabled and complex", TC39X, otgb(MCTRL_OTGB_SRC_COMPLEX, MCTRL_OTGB_SRC_DISABLED), {"OTGB", "noO1 O0", "O10", "", "A5", ""}},
        {"trigger bus, a third source in front", TC39X, otgb(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_SRC_GTM), {"OTGB", "GTM DMA INT", "O10", "", "A5", ""}},
        {"trigger bus, 64 bits", TC39X, otgb64, {"OTGB", "DMA INT", "O210", "", "A5", ""}},
        // Watchpoints.
        {"two watchpoints", TC39X, watch(0x0006), {"MCDS", "MCDS", "Watch multi 06", "", "", ""}},
        {"two at the MCDS of a device with 6 blocks, instance 1", TC49X, watch(0x0003, MCDS, 64), {"MCDS", "MCDS", "Watch MCDS1 multi 03", "", "", ""}},
        {"no watchpoint at all", TC39X, watch(0), {"MCDS", "MCDS", "Watch multi 00", "", "", ""}},
        {"one bit without description", TC39X, watch(0x4, SRICPU1), {"SRI.CPU1", "SRI.CPU1", "Watch SRI.CPU1 2", "", "", ""}},
        {"a description's text, cut", TC39X, watch(0x8), {"MCDS", "MCDS", "Trigger on a very long ", "", "", ""}, &described},
        {"a description without text", TC39X, watch(0x8), {"MCDS", "MCDS", "Watch 3", "", "", ""}, &no_oper},
        {"a description without text, MCDS of 6 blocks", TC49X, watch(0x8), {"MCDS", "MCDS", "Watch MCDS0 3", "", "", ""}, &no_oper},
        {"the trigger", TC39X, with(watch(0x2), [](quenta_msg_st& m) { m.mt_watch.trigger_trace = 1; }), {"MCDS", "MCDS", "Watch MCDS 1", "", "", "TRIGGER TRACE"}},
        {"the suspension of a full buffer", TC39X, with(watch(0x20), [](quenta_msg_st& m) { m.mt_watch.ifsd = 1; }), {"MCDS", "MCDS", "Watch MCDS 5", "", "", "IFSD"}},
        // Program trace.
        {"a sequence", TC39X, ptu(MCTRL_MSTP_SEQUENCE, 0x80000100, 0x80000120), {"CPU0", "CPU0", "IP", "80000120", "", ""}},
        {"a sequence that starts the trace, VM 2", TC49X, ptu(MCTRL_MSTP_SEQUENCE, 0x80000100, 0x80000100, 1, 0, 2), {"CPU0", "CPU0 V2", "IP", "80000100", "", "IP START"}},
        {"an unknown run", TC39X, ptu(MCTRL_MSTP_UNKNOWN, 0, 0), {"CPU0", "CPU0", "IPx", "", "", ""}},
        {"an unknown run at the end", TC39X, ptu(MCTRL_MSTP_UNKNOWN, 0, 0, 0, 1), {"CPU0", "CPU0", "IP", "", "", "IP END"}},
        {"a call of call-flow trace", TC39X, ptu(MCTRL_MSTP_CFT_CALL, 0x80000104, 0x80002000), {"CPU0", "CPU0", "IP CALL", "80000104", "", "CFT"}},
        {"a return", TC39X, ptu(MCTRL_MSTP_CFT_RET, 0x80002010, 0x80000108, 1), {"CPU0", "CPU0", "IP RET", "80002010", "", "CFT IP START"}},
        {"the end of call-flow trace", TC39X, ptu(MCTRL_MSTP_CFT_SAMPLE, 0, 0, 0, 1), {"CPU0", "CPU0", "IP", "", "", "CFT IP END"}},
        {"a subtype outside the set", TC39X, ptu(static_cast<mctrl_msg_subtype_ptu_et>(3), 0x80000100, 0), {"CPU0", "CPU0", "", "80000100", "", ""}},
        // The others.
        {"status, second generation", TC39X, status, {"CPU0", "CPU0", "STATE", "", "1234", ""}},
        {"status with VM, third generation", TC49X, status_vm, {"CPU0", "CPU0 V3", "STATE", "", "00001234", ""}},
        {"counter above 32 bits", TC39X, counter, {"MCDS", "MCDS Counter", "Counter 7", "", "0005", ""}},
        {"counter number of ten digits", TC39X, big_counter, {"MCDS", "MCDS Counter", "Counter 4000000000", "", "0005", ""}},
        {"end of trace, 3 blocks", TC39X, rec(MCTRL_MT_ENDOFTRACE, MCDS), {"MCDS", "MCDS", "EndOfTrace", "", "", ""}},
        {"end of trace, 6 blocks, instance 1", TC49X, with(rec(MCTRL_MT_ENDOFTRACE, MCDS), [](quenta_msg_st& m) { m.oblock = 64; }), {"MCDS", "MCDS", "EOT MCDS1", "", "", ""}},
        {"gap", TC39X, iftg, {"MCDS", "MCDS", "IFTG TB1", "", "", "IFTG"}},
        {"absolute stamp without time", TC39X, tsa, {"MCDS", "MCDS Time", "Time absolute", "", "", ""}},
        {"relative stamp", TC39X, rec(MCTRL_MT_TIME, MCDS), {"MCDS", "MCDS Time", "Time stamp", "", "", ""}},
        {"FIFO error", TC39X, rec(MCTRL_MT_ERROR_MSG_FIFO, SPB), {"SPB", "SPB", "ERR msg", "", "", ""}},
        {"program-trace FIFO error", TC39X, rec(MCTRL_MT_ERROR_MSG_FIFO_PTU, CPU0), {"CPU0", "CPU0", "IP ERR msg", "", "", ""}},
        {"decoder error", TC39X, rec(MCTRL_MT_ERROR_MSG_OTHER, 0), {"", "", "ERR other", "", "", ""}},
        {"skip", TC39X, rec(MCTRL_MT_IGNORE, MCDS), {"MCDS", "MCDS", "", "", "", ""}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Frequency 0 and no run: the time columns below are checked empty for every row.
        setUp(r.device, 0);
        const quenta_msg_str_st ms = render(r.m, r.info);
        EXPECT_STREQ(ms.opoint, r.want.opoint.c_str());
        EXPECT_STREQ(ms.origin, r.want.origin.c_str());
        EXPECT_STREQ(ms.operation, r.want.operation.c_str());
        EXPECT_STREQ(ms.addr, r.want.addr.c_str());
        EXPECT_STREQ(ms.data, r.want.data.c_str());
        EXPECT_STREQ(ms.trace_state, r.want.trace_state.c_str());
        // rec sets time_r to -1 and index to 0, which leaves all three time columns empty.
        EXPECT_STREQ(ms.time_a, "");
        EXPECT_STREQ(ms.time_r, "");
        EXPECT_STREQ(ms.ticks, "");
    }
}

TEST_F(BasicFields, Times)
{
    using antest::tick;
    struct Row {
        const char* name;
        float hz;
        int64_t time_r;
        uint32_t index;
        const char *time_a, *rel, *ticks;
    } rows[] = {
        {"300 MHz", 300e6f, 123456789, 0, "0.411.522.630", "123456789", ""},
        {"160 MHz", 160e6f, 4000000000, 0, "25.000.000.000", "4000000000", ""},
        {"frequency not given", 0, 150, 0, "", "150", ""},
        {"after message 0 at 100", 0, 150, 1, "", "150", "50"},
        {"after message 1 at 150, the same time", 0, 150, 2, "", "150", ""},
        {"an index past the messages", 0, 150, 0xFFFFFFFFu, "", "150", ""},
        {"no time", 300e6f, -1, 1, "", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setUp(TC39X, r.hz);
        // Messages at 100 and 150.
        run({tick(100), tick(50)});
        // Ticks are time_r minus the time of the message before index. Index 1 gives 150 − 100 =
        // 50, and index 2 gives 150 − 150 = 0, shown empty, as are index 0 and an index past the
        // messages.
        quenta_msg_st m = rec(MCTRL_MT_COUNTER, MCDS, r.time_r, r.index);
        const quenta_msg_str_st ms = render(m);
        EXPECT_STREQ(ms.time_a, r.time_a);
        EXPECT_STREQ(ms.time_r, r.rel);
        EXPECT_STREQ(ms.ticks, r.ticks);
    }
    // An absolute stamp shows where the absolute time would stand.
    quenta_msg_st tsa = rec(MCTRL_MT_TIME, MCDS, 300, 0);
    tsa.mt_time.is_tsa = 1;
    tsa.mt_time.time = 4567;
    setUp(TC39X, 300e6f);
    // With a frequency, an absolute stamp puts "TSA" and its raw time in the absolute column;
    // without one, the column stays empty.
    EXPECT_STREQ(render(tsa).time_a, "TSA       4567");
    setUp(TC39X, 0);
    EXPECT_STREQ(render(tsa).time_a, "");
}

// Relative times count from the trigger's time: at index 0 too, and from an earlier piece of a
// continued decoding; from 0 without trigger or when the trigger has no time.
TEST_F(BasicFields, RelativeTimeFromTheTrigger)
{
    using antest::msg;
    using antest::tick;
    const mcds_msg_st trigger = msg(MCDS_OBLK_MCX, MCDS_SMTT_WPS, MCDS, 1, 0, 5);
    quenta_msg_st m = rec(MCTRL_MT_COUNTER, MCDS, 20, 0);
    setUp(TC39X, 0);
    run({tick(7), trigger});
    EXPECT_EQ(Mhd.get_trace_marker()->mi_trigger_trace, 1);
    // The results place the trigger of this run at 12, so 20 − 12 = 8.
    EXPECT_STREQ(render(m).time_r, "8");
    run({tick(1), tick(1)}, false);
    EXPECT_EQ(Mhd.get_trace_marker()->mi_trigger_trace, -1);
    // The continued piece has no trigger of its own (marker -1), yet the earlier trigger's time
    // still applies.
    EXPECT_STREQ(render(m).time_r, "8") << "a trigger of an earlier piece";
    run({trigger, tick(1)});
    EXPECT_EQ(Mhd.get_trace_marker()->mi_trigger_trace, 0);
    // A trigger that comes first sits at 5, so 20 − 5 = 15.
    EXPECT_STREQ(render(m).time_r, "15") << "a trigger at index 0";
    run({tick(1), tick(1)});
    EXPECT_STREQ(render(m).time_r, "20") << "no trigger";
    m.time_r = 3;
    run({tick(7), trigger});
    // 3 − 12 = −9, so records before the trigger get negative times.
    EXPECT_STREQ(render(m).time_r, "-9") << "before the trigger";
}

TEST_F(BasicFields, TriggerBusOriginIsBuiltWhenItsSourcesChange)
{
    // The trigger-bus origin lives in one buffer shared by all calls and is rebuilt when the
    // sources change.
    setUp(TC39X, 0);
    // The first row builds its text, also when every source is disabled.
    const quenta_msg_st off = otgb(MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_SRC_DISABLED);
    const quenta_msg_str_st a = render(off);
    EXPECT_STREQ(a.origin, "noO1 noO0");
    // The text is copied because the next render overwrites the shared buffer.
    const std::string first = a.origin;
    const quenta_msg_str_st b = render(otgb(MCTRL_OTGB_SRC_GTM, MCTRL_OTGB_SRC_CAN));
    EXPECT_STREQ(b.origin, "CAN GTM");
    // This compares pointers: both records point at the same buffer, which now holds "CAN GTM".
    EXPECT_EQ(a.origin, b.origin) << "one buffer";
    // Going back to the disabled sources rebuilds the first text.
    EXPECT_STREQ(render(off).origin, first.c_str());
}

// Records from elsewhere: any bytes render bounded texts (the sanitizer build watches the writes).
TEST_F(BasicFields, AnyRecordRendersBoundedTexts)
{
    // Seed 17 fixes the byte sequence. Every second record gets a known type, every third a random
    // time and every fifth a description longer than any column, on each device including
    // 0x12345678.
    std::mt19937 rng(17);
    const mctrl_msg_type_et types[] = {MCTRL_MT_UNKNOWN, MCTRL_MT_ENDOFTRACE, MCTRL_MT_IFTG, MCTRL_MT_IGNORE,
                                       MCTRL_MT_DATA, MCTRL_MT_WATCH, MCTRL_MT_COUNTER, MCTRL_MT_TIME,
                                       MCTRL_MT_STATUS, MCTRL_MT_OTGB, MCTRL_MT_PTU};
    const char* long_text = "a description text far longer than any column of a row";
    const mcr_watchp_info_st info{MCR_WATCHP_INFO_DEFAULT, MCTRL_OPOINT_MCDS, 0, long_text, long_text};
    for (uint32_t device : {TC27X, TC39X, TC49X, RC1B3, 0x12345678u}) {
        setUp(device, device == TC39X ? 300e6f : 0);
        run({antest::tick(100), antest::tick(50)});
        for (int i = 0; i < 3000; ++i) {
            quenta_msg_st m;
            uint8_t* b = reinterpret_cast<uint8_t*>(&m);
            for (size_t k = 0; k < sizeof m; ++k) b[k] = static_cast<uint8_t>(rng());
            if (i % 2 == 0) m.msg_type = types[rng() % (sizeof types / sizeof types[0])];
            if (i % 3 == 0) m.time_r = static_cast<int64_t>(rng());
            quenta_msg_str_st ms{};
            mgms_get_msg_str_basic(&m, i % 5 == 0 ? &info : nullptr, &ms);
            // Every column must be non-null and under 32 characters whatever bytes the record
            // holds.
            for (const char* c : {ms.time_a, ms.time_r, ms.ticks, ms.opoint, ms.origin, ms.operation, ms.addr,
                                  ms.data, ms.trace_state}) {
                ASSERT_NE(c, nullptr);
                EXPECT_LT(std::strlen(c), 32u);
            }
        }
    }
}

TEST(BasicFieldHelpers, WatchpointsAndHexValues)
{
    struct {
        uint32_t mask, wp;
        bool multi;
    } wps[] = {{0x1, 0, false}, {0x8000, 15, false}, {0x6, 1, true}, {0, MGMS_NO_WATCHPOINT, true},
               {0x10000, MGMS_NO_WATCHPOINT, true}, {0x10004, 2, true}};
    // The result is the lowest set bit among bits 0 to 15, and multi is set unless the mask has
    // exactly one bit. 0x6 gives 1, 0x10004 gives 2, and 0 or 0x10000 give MGMS_NO_WATCHPOINT.
    for (const auto& w : wps) {
        // multi starts at the opposite of the expected value, so each case proves the function
        // writes it. A null pointer is accepted too.
        bool multi = !w.multi;
        EXPECT_EQ(mgms_analyze_watchpoint(w.mask, &multi), w.wp) << w.mask;
        EXPECT_EQ(multi, w.multi) << w.mask;
        EXPECT_EQ(mgms_analyze_watchpoint(w.mask, nullptr), w.wp);
    }
    struct {
        uint64_t v;
        uint8_t n;
        const char* text;
    } hex[] = {{0x1FF, 1, "FF"}, {0x12345, 2, "2345"}, {0xABCDEF012, 4, "BCDEF012"},
               {0xFEDCBA9876543210ull, 8, "FEDCBA9876543210"}, {0x123456, 3, "123456"}, {0x5, 9, "0000000000000005"}};
    // n counts bytes, giving 2n digits of the low bytes: 0x12345 with 2 gives "2345". Nine bytes
    // still give only 16 digits.
    for (const auto& h : hex) {
        char s[MGMS_HEX_STR_LEN];
        mgms_sprint_hex_value(h.v, h.n, s);
        EXPECT_STREQ(s, h.text);
    }
}

}  // namespace
