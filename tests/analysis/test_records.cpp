// Message records for the host: the data, trigger-bus, DTA, status and program-trace views,
// the sideband step, and the walk to the next or previous message of a point.
#include <gtest/gtest.h>

#include "analysis_rig.h"
#include "call_program.h"
#include "fake_device.h"

using namespace antest;
using namespace tcprog;

namespace {

// Short aliases for the LMU0 and trigger-bus observation points and the code base address used
// throughout the tables below.
constexpr uint8_t LMU0 = MCTRL_OPOINT_LMU0;
constexpr uint8_t OTGB = MCTRL_OPOINT_OTGB;
constexpr uint32_t C = CODE;

// Builds one raw message for the host. The sideband defaults to zero with a width of 0, and the
// output block defaults to SRI DTU0. Tables can then spell out the type, point, address word, data
// word and byte count in one call.
mcds_msg_st dt(uint8_t type, uint8_t opoint, uint32_t d32, uint64_t d64, uint8_t num_bytes, uint32_t sideband = 0,
               uint8_t sideband_valid = 0, uint8_t oblk = MCDS_OBLK_SRI_DTU0)
{
    // msg() fills the common fields. The three fields after it are the only ones the data tests
    // vary on top of it.
    mcds_msg_st m = msg(oblk, type, opoint, d32, d64);
    m.num_bytes = num_bytes;
    m.sideband = sideband;
    m.sideband_valid = sideband_valid;
    return m;
}

// Reads the high-level record at index mi. The check expects get_msg to return that same index
// when the record exists.
quenta_msg_st record(Rig& rig, uint32_t mi)
{
    quenta_msg_st r;
    // Filling with 0x5A first means any field get_msg leaves unwritten shows the pattern instead
    // of zero. Expected zeros are therefore really written.
    std::memset(&r, 0x5A, sizeof r);
    EXPECT_EQ(rig.hl.get_msg(mi, &r), static_cast<int32_t>(mi));
    return r;
}

TEST(AnalysisMsgRecord, DataView)
{
    // Every byte differs, so truncation to num_bytes is visible. For example, 2 bytes keep 0x2211
    // and 3 bytes keep 0x332211. Address-only rows expect data 0.
    const uint64_t v = 0x8877665544332211ull;
    struct Row {
        const char* name;
        mcds_msg_st m;
        uint64_t data;
        uint8_t num_bytes;
        uint32_t addr;
        uint8_t addr_valid, r_not_w;
    } rows[] = {
        {"write of 2 bytes with address", dt(MCDS_SMTT_DTW, LMU0, 0x90000010, v, 2), 0x2211, 2, 0x90000010, 1, 0},
        {"write of 1 byte without address", dt(MCDS_SMTT_DTWD, LMU0, 0x90000010, v, 1), 0x11, 1, 0, 0, 0},
        {"write address alone", dt(MCDS_SMTT_DTWA, LMU0, 0x90000020, v, 0), 0, 0, 0x90000020, 1, 0},
        {"read of 4 bytes with address", dt(MCDS_SMTT_DTR, LMU0, 0x90000030, v, 4), 0x44332211, 4, 0x90000030, 1, 1},
        {"read of 8 bytes without address", dt(MCDS_SMTT_DTRD, LMU0, 0x90000030, v, 8), v, 8, 0, 0, 1},
        {"read address alone", dt(MCDS_SMTT_DTRA, LMU0, 0x90000040, v, 0), 0, 0, 0x90000040, 1, 1},
        {"a byte count no decoder gives", dt(MCDS_SMTT_DTW, LMU0, 0x90000050, v, 3), 0x332211, 3, 0x90000050, 1, 0},
    };
    // A fresh Rig per row keeps state from earlier rows, such as per-point history, from touching
    // this row.
    for (const Row& r : rows) {
        Rig rig;
        // The false argument runs without smart display, so each raw message becomes exactly one
        // record. Record 0 is the message under test.
        rig.run({r.m}, false);
        const quenta_msg_st rec = record(rig, 0);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(rec.msg_type, MCTRL_MT_DATA);
        EXPECT_EQ(rec.mt_data.data, r.data);
        EXPECT_EQ(rec.mt_data.num_bytes, r.num_bytes);
        EXPECT_EQ(rec.mt_data.addr, r.addr);
        EXPECT_EQ(rec.mt_data.addr_valid, r.addr_valid);
        EXPECT_EQ(rec.mt_data.r_not_w, r.r_not_w);
    }
}

TEST(AnalysisMsgRecord, TriggerBusOverlaysTheDataMember)
{
    Rig rig;
    // Only slots 0 and 1 get a source. Slot 2 keeps its default, which the record reports as
    // disabled.
    rig.cfg.otgb.otgb16[0].src = MCTRL_OTGB_SRC_INT;
    rig.cfg.otgb.otgb16[1].src = MCTRL_OTGB_SRC_GTM;
    // A sideband on the message must not reach the sources it would overlay.
    rig.run({dt(MCDS_SMTT_DTW, OTGB, 8, 0x1122334455667788ull, 8, 0xFFFF, 12),
             dt(MCDS_SMTT_DTWD, OTGB, 0, 0xABCD, 2)},
            false);
    quenta_msg_st rec = record(rig, 0);
    EXPECT_EQ(rec.msg_type, MCTRL_MT_OTGB);
    // The 8-byte word 0x1122334455667788 splits as low 16 bits 0x7788 into slot 0, next 16 bits
    // 0x5566 into slot 1, and the high 32 bits into otgb2. otgb2 is marked valid because all 8
    // bytes were sent.
    EXPECT_EQ(rec.mt_otgb.otgb[0], 0x7788);
    EXPECT_EQ(rec.mt_otgb.otgb[1], 0x5566);
    EXPECT_EQ(rec.mt_otgb.otgb2, 0x11223344u);
    EXPECT_EQ(rec.mt_otgb.otgb2_valid, 1);
    EXPECT_EQ(rec.mt_otgb.otgb_src[0], MCTRL_OTGB_SRC_INT);
    EXPECT_EQ(rec.mt_otgb.otgb_src[1], MCTRL_OTGB_SRC_GTM);
    EXPECT_EQ(rec.mt_otgb.otgb_src[2], MCTRL_OTGB_SRC_DISABLED);
    // These mt_data reads go through the same storage as mt_otgb. num_bytes stays 8, while the
    // 0xFFFF sideband of width 12 given to dt() reads back as zero and invalid.
    EXPECT_EQ(rec.mt_data.num_bytes, 8);
    EXPECT_EQ(rec.mt_data.sideband, 0u);
    EXPECT_EQ(rec.mt_data.sideband_valid, 0);
    EXPECT_EQ(rec.mt_data.r_not_w, 0);
    EXPECT_EQ(rec.mt_data.addr_valid, 0);
    rec = record(rig, 1);
    // With 2 bytes only slot 0 is filled (0xABCD), and otgb2 stays invalid.
    EXPECT_EQ(rec.mt_otgb.otgb[0], 0xABCD);
    EXPECT_EQ(rec.mt_otgb.otgb2_valid, 0);
    EXPECT_EQ(rec.mt_data.num_bytes, 2);
}

// An address message linked with its data message shows both in smart display; without it
// both appear, the address with the direction unknown.
TEST(AnalysisMsgRecord, DtaView)
{
    // A DTA carrying only the address, followed by a DTRD carrying only 8 data bytes at the same
    // point.
    const std::vector<mcds_msg_st> v = {dt(MCDS_SMTT_DTA, LMU0, 0x90000100, 0, 0),
                                        dt(MCDS_SMTT_DTRD, LMU0, 0, 0x0102030405060708ull, 8)};
    Rig rig;
    // With smart display the pair collapses into one record. The address comes from the DTA, and
    // the data, byte count and read direction come from the DTRD.
    rig.run(v, true);
    ASSERT_EQ(rig.num_hl, 1u);
    quenta_msg_st rec = record(rig, 0);
    EXPECT_EQ(rec.msg_type, MCTRL_MT_DATA);
    EXPECT_EQ(rec.mt_data.addr, 0x90000100u);
    EXPECT_EQ(rec.mt_data.addr_valid, 1);
    EXPECT_EQ(rec.mt_data.data, 0x0102030405060708ull);
    EXPECT_EQ(rec.mt_data.num_bytes, 8);
    EXPECT_EQ(rec.mt_data.r_not_w, 1);

    // Without smart display the DTA stands alone. Its direction reads 255, it has no bytes or
    // data, and the DTRD that follows is a separate read record.
    rig.run(v, false);
    ASSERT_EQ(rig.num_hl, 2u);
    rec = record(rig, 0);
    EXPECT_EQ(rec.mt_data.addr, 0x90000100u);
    EXPECT_EQ(rec.mt_data.addr_valid, 1);
    EXPECT_EQ(rec.mt_data.r_not_w, 255);
    EXPECT_EQ(rec.mt_data.num_bytes, 0);
    EXPECT_EQ(rec.mt_data.data, 0u);
    EXPECT_EQ(record(rig, 1).mt_data.r_not_w, 1);
}

TEST(AnalysisMsgRecord, SidebandStep)
{
    struct Row {
        const char* name;
        uint32_t device;
        mcds_msg_st m;
        uint32_t sideband;
        uint8_t valid;
    } rows[] = {
        {"a sideband and its width", TC39X, dt(MCDS_SMTT_DTW, LMU0, 0, 0, 4, 0x23, 12), 0x23, 12},
        {"zero at a point with a sideband width", TC39X, dt(MCDS_SMTT_DTW, LMU0, 0, 0, 4, 0, 12), 0, 12},
        {"zero at a point without one", TC39X, dt(MCDS_SMTT_DTW, MCTRL_OPOINT_XBAR, 0, 0, 4, 0, 12), 0, 0},
        {"zero at point 0", TC39X, dt(MCDS_SMTT_DTW, 0, 0, 0, 4, 0, 12), 0, 0},
        {"TC49aa A-step, a low master", TC49AA_A, dt(MCDS_SMTT_DTW, LMU0, 0, 0, 4, 0x4, 19), 0xC4, 19},
        {"TC49aa A-step, bits 1..12 hold 16", TC49AA_A, dt(MCDS_SMTT_DTW, LMU0, 0, 0, 4, 0x20, 19), 0x20, 19},
        {"another TC49aa step", TC49AA_A & 0x0FFFFFFF, dt(MCDS_SMTT_DTW, LMU0, 0, 0, 4, 0x4, 19), 0x4, 19},
        {"a DTA takes the step", TC39X, dt(MCDS_SMTT_DTA, LMU0, 0, 0, 0, 0x41, 12), 0x41, 12},
    };
    for (const Row& r : rows) {
        RigOpts o;
        // Both CPU0 and LMU0 are observed, so the LMU0 rows run at an observed point that has a
        // sideband width.
        o.pobs = {CPU0, LMU0};
        // The device id chooses the sideband rule. On the TC49aa A-step id a sideband of 0x4 is
        // expected back as 0xC4, while 0x20, and the same 0x4 under an id with its top four bits
        // cleared, come back unchanged.
        Rig rig(r.device, o);
        rig.run({r.m}, false);
        const quenta_msg_st rec = record(rig, 0);
        // The row name is streamed so a failing row can be told apart inside the loop.
        EXPECT_EQ(rec.mt_data.sideband, r.sideband) << r.name;
        EXPECT_EQ(rec.mt_data.sideband_valid, r.valid) << r.name;
    }
}

TEST(AnalysisMsgRecord, StatusView)
{
    Rig rig;
    // The SPB status sits between two CPU statuses. This checks that the chain of previous values
    // is kept per point.
    rig.run({dst(0x11), dst(0x22, MCTRL_OPOINT_SPB, MCDS_OBLK_SPB), dst(0x33)}, false);
    quenta_msg_st rec = record(rig, 0);
    EXPECT_EQ(rec.msg_type, MCTRL_MT_STATUS);
    EXPECT_EQ(rec.mt_status.value, 0x11u);
    // The first status of a point has no previous value, so value_last shows all ones and is
    // marked invalid.
    EXPECT_EQ(rec.mt_status.value_last, 0xFFFFFFFFu);
    EXPECT_EQ(rec.mt_status.value_last_valid, 0);
    // rig.r(0) is the raw record behind message 0, and the status view copies its virtual-machine
    // number.
    EXPECT_EQ(rec.mt_status.vm, rig.r(0).vm);
    rec = record(rig, 1);
    EXPECT_EQ(rec.mt_status.value_last_valid, 0) << "the first of its point";
    rec = record(rig, 2);
    EXPECT_EQ(rec.mt_status.value, 0x33u);
    // Message 2 takes its previous value 0x11 from message 0, skipping the SPB message at index 1.
    EXPECT_EQ(rec.mt_status.value_last, 0x11u);
    EXPECT_EQ(rec.mt_status.value_last_valid, 1);
}

// main: 00 mov32, 04 mov32, 08 mov16, 0A mov16, 0C mov32, 10 JNE -> 00, 14 CALL f1, 18 mov16,
//       1A RET16; f1: 40 mov16, 42 mov32, 46 RET16
Asm recordCode()
{
    // f1's body is a single RET16, which gives the layout listed in the comment above.
    return mainCallingF1(C, [](Asm& a) { a.w16(RET16); });
}

// The expected program-trace record at high-level index mi: its subtype, the first and last
// address of the instruction run, and the start and end of trace flags.
struct Seq {
    uint32_t mi;
    mctrl_msg_subtype_ptu_et subtype;
    uint32_t first, last;
    uint8_t start, end;
};

TEST(AnalysisMsgRecord, ProgramTraceView)
{
    struct Case {
        const char* name;
        std::vector<mcds_msg_st> msgs;
        // In the first case the first IPA shows only its own instruction with start of trace set.
        // The second covers C+4 through C+0x0C, the instructions after the first IPA up to its
        // own.
        std::vector<Seq> want;  // shown messages (smart display)
    } cases[] = {
        {"an IPA after an IPA in straight-line code: the instructions after the first",
         {ipa(C), ipa(C + 0x0C)},
         {{0, MCTRL_MSTP_SEQUENCE, C, C, 1, 0}, {1, MCTRL_MSTP_SEQUENCE, C + 4, C + 0x0C, 0, 0}}},
        {"a branch inside the run is straight-line code",
         {ipa(C + 0x0C), ipa(C + 0x14)},
         {{1, MCTRL_MSTP_SEQUENCE, C + 0x10, C + 0x14, 0, 0}}},
        {"a call in between: the IPA alone", {ipa(C), ipa(C + 0x18)}, {{1, MCTRL_MSTP_SEQUENCE, C + 0x18, C + 0x18, 0, 0}}},
        {"an IPA below the previous one: the IPA alone", {ipa(C + 0x0C), ipa(C)}, {{1, MCTRL_MSTP_SEQUENCE, C, C, 0, 0}}},
        {"an increment after an IPA skips the IPA's instruction",
         {ipa(C), ipi(0x14)},
         {{1, MCTRL_MSTP_SEQUENCE, C + 4, C + 0x10, 0, 0}}},
        {"an increment after an increment",
         {ipa(C), ipi(0x14), ipi(0x08)},
         {{2, MCTRL_MSTP_SEQUENCE, C, C + 0x04, 0, 0}}},
        {"end of trace, and the start after it",
         {ipa(C), ipe(0x0C), ipa(C + 0x40)},
         {{1, MCTRL_MSTP_SEQUENCE, C + 4, C + 0x0A, 0, 1}, {2, MCTRL_MSTP_SEQUENCE, C + 0x40, C + 0x40, 1, 0}}},
        {"an IPC without call-flow trace", {ipa(C), ipc(C + 0x18, C + 0x40)}, {{1, MCTRL_MSTP_UNKNOWN, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        Rig rig;
        // Loading the ELF lets the analysis walk instructions between IPAs. Without it no run
        // could be formed.
        rig.load(recordCode(), "record_code.elf");
        // With smart display high-level indexes can differ from raw ones. The virtual-machine
        // check therefore maps s.mi through get_ll_msg_index before reading the raw record.
        rig.run(c.msgs, true);
        for (const Seq& s : c.want) {
            SCOPED_TRACE(testing::Message() << c.name << ", message " << s.mi);
            const quenta_msg_st rec = record(rig, s.mi);
            EXPECT_EQ(rec.msg_type, MCTRL_MT_PTU);
            EXPECT_EQ(rec.mt_ptu.subtype, s.subtype);
            EXPECT_EQ(rec.mt_ptu.mstp_sequence.first, s.first);
            EXPECT_EQ(rec.mt_ptu.mstp_sequence.last, s.last);
            EXPECT_EQ(rec.mt_ptu.start_of_trace, s.start);
            EXPECT_EQ(rec.mt_ptu.end_of_trace, s.end);
            EXPECT_EQ(rec.mt_ptu.vm, rig.r(static_cast<uint32_t>(rig.hl.get_ll_msg_index(s.mi))).vm);
        }
    }
}

// The run between two IPAs is straight-line code only where device and ELF agree.
TEST(AnalysisMsgRecord, RunStopsWhereDeviceAndElfDiffer)
{
    const Asm a = recordCode();
    // Setting bit 29 of the code address gives the address the fake device is read at, per the
    // note on this line.
    constexpr uint32_t D = C | 0x20000000u;  // the device is read uncached
    for (const bool differ : {false, true}) {
        dctest::FakeDevice dev;
        dev.device_type = TC39X;
        // The device memory holds a byte-for-byte copy of the assembled code at D, so in the first
        // pass device and ELF agree.
        for (uint32_t i = 0; i < a.code().size(); ++i) dev.mem[D + i] = a.code()[i];
        // XOR with 0x10 flips one bit in byte 7, so only the second mov32 differs between device
        // and ELF.
        if (differ) dev.mem[D + 0x07] ^= 0x10;  // upper half of the mov32 at 04
        Rig rig;
        rig.load(a, "record_device.elf");
        // The fake device's callbacks are handed to the device manager before bind(), so the
        // analysis reads code from dev.mem.
        rig.dm.init(TC39X, &dev.cb);
        rig.bind();
        rig.run({ipa(C), ipa(C + 0x0C)}, false);
        const quenta_msg_st rec = record(rig, 1);
        // If the two sources agree, the run starts at C+4 after the first IPA. If they differ, it
        // shrinks to the second IPA alone at C+0x0C.
        EXPECT_EQ(rec.mt_ptu.mstp_sequence.first, differ ? C + 0x0C : C + 4) << differ;
        EXPECT_EQ(rec.mt_ptu.mstp_sequence.last, C + 0x0C);
    }
}

// The straight-line test walks at most 200 instructions.
TEST(AnalysisMsgRecord, RunOfAtMost200Instructions)
{
    // 250 two-byte NOPs give a straight-line run longer than the limit under test.
    Asm a(C);
    a.func_begin("nops");
    for (int i = 0; i < 250; ++i) a.w16(NOP16);
    a.func_end();
    for (const uint32_t n : {200u, 201u}) {
        Rig rig;
        rig.load(a, "record_nops.elf");
        // The second IPA lies n NOPs after the first, at C+2n. For n=200 the run C+2..C+400 is
        // accepted, while for n=201 the record falls back to the IPA's own address.
        rig.run({ipa(C), ipa(C + 2 * n)}, false);
        const quenta_msg_st rec = record(rig, 1);
        EXPECT_EQ(rec.mt_ptu.mstp_sequence.first, n == 200 ? C + 2 : C + 2 * n) << n;
    }
}

// An end of trace right after another one ends the trace; it starts none.
TEST(AnalysisMsgRecord, EndOfTraceAfterAnEndStartsNothing)
{
    Rig rig;
    rig.load(recordCode(), "record_code.elf");
    // Two ends of trace in a row after an IPA. The third record must end the trace and must not
    // open a new one.
    rig.run({ipa(C), ipe(0x0C), ipe(0x04)}, false);
    const quenta_msg_st rec = record(rig, 2);
    EXPECT_EQ(rec.mt_ptu.end_of_trace, 1);
    EXPECT_EQ(rec.mt_ptu.start_of_trace, 0);
}

TEST(AnalysisMsgRecord, CallFlowTraceView)
{
    RigOpts o;
    // Call-flow trace changes the record subtypes from sequences to samples, calls and returns.
    o.cft = true;
    Rig rig(TC39X, o);
    rig.load(recordCode(), "record_code.elf");
    // A sample, a call from main to f1 (after the call at 0x14) and the return behind it.
    rig.run({ipa(C), ipc(C + 0x18, C + 0x40), ipr(C + 0x48, C + 0x18), ipe(0)}, false);
    quenta_msg_st rec = record(rig, 0);
    EXPECT_EQ(rec.mt_ptu.subtype, MCTRL_MSTP_CFT_SAMPLE);
    // The expected sample is the address the raw record built, or the IPA address C when that
    // field is zero.
    EXPECT_EQ(rec.mt_ptu.mstp_cft_sample.sample, rig.r(0).ip_made != 0 ? rig.r(0).ip_made : C);
    EXPECT_EQ(rec.mt_ptu.start_of_trace, 1);
    rec = record(rig, 1);
    EXPECT_EQ(rec.mt_ptu.subtype, MCTRL_MSTP_CFT_CALL);
    EXPECT_EQ(rec.mt_ptu.mstp_cft_call.target, C + 0x40);
    EXPECT_EQ(rec.mt_ptu.mstp_cft_call.source, rig.r(1).ip_made != 0 ? rig.r(1).ip_made : C + 0x18);
    rec = record(rig, 2);
    EXPECT_EQ(rec.mt_ptu.subtype, MCTRL_MSTP_CFT_RET);
    EXPECT_EQ(rec.mt_ptu.mstp_cft_ret.target, C + 0x18);
    rec = record(rig, 3);
    EXPECT_EQ(rec.mt_ptu.subtype, MCTRL_MSTP_CFT_SAMPLE);
    // The final end of trace is shown as a sample of 0 that ends the trace without starting one.
    EXPECT_EQ(rec.mt_ptu.mstp_cft_sample.sample, 0u);
    EXPECT_EQ(rec.mt_ptu.end_of_trace, 1);
    EXPECT_EQ(rec.mt_ptu.start_of_trace, 0);
}

TEST(AnalysisMsgRecord, NextAndPrevious)
{
    Rig rig;
    // CPU0's watchpoint 4 is described as belonging to CPU3. Its record therefore names CPU3 while
    // its raw point stays CPU0, which the rows below rely on.
    rig.cfg.describe(static_cast<mctrl_opoint_et>(CPU0), 4, MCR_WATCHP_INFO_DEFAULT, MCTRL_OPOINT_CPU3);
    // 0 counter, 1 status CPU0, 2 IPA CPU0, 3 status SPB, 4 watchpoint of CPU0 described as
    // CPU3's, 5 status CPU0
    rig.run({tick(1), dst(1), ipa(C), dst(2, MCTRL_OPOINT_SPB, MCDS_OBLK_SPB), wps(4, MCDS_OBLK_CPU, CPU0), dst(3)},
            false);
    struct Row {
        const char* name;
        uint32_t index;
        uint8_t opoint;
        mctrl_msg_type_et type;
        bool next;
        int32_t found;
    } rows[] = {
        {"next of the point", 0, CPU0, MCTRL_MT_UNKNOWN, true, 1},
        {"next of the point and type", 1, CPU0, MCTRL_MT_STATUS, true, 5},
        {"previous of the point and type", 5, CPU0, MCTRL_MT_STATUS, false, 1},
        {"previous of any point", 5, 0, MCTRL_MT_UNKNOWN, false, 4},
        {"next of a type at any point", 1, 0, MCTRL_MT_STATUS, true, 3},
        {"the watchpoint by its low-level point", 2, CPU0, MCTRL_MT_UNKNOWN, true, 4},
        {"not by its point and type: the record names CPU3", 2, CPU0, MCTRL_MT_WATCH, true, -1},
        {"not by the described point: its low-level point differs", 0, MCTRL_OPOINT_CPU3, MCTRL_MT_WATCH, true, -1},
        {"next from the last", 5, 0, MCTRL_MT_UNKNOWN, true, -1},
        {"previous from the first", 0, 0, MCTRL_MT_UNKNOWN, false, -1},
        {"a reference of no message", 0xFFFFFFFFu, 0, MCTRL_MT_UNKNOWN, false, -1},
        {"a reference past the messages", 6, 0, MCTRL_MT_UNKNOWN, false, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Only index, point and type are set on the reference. The rows use point 0 and
        // MCTRL_MT_UNKNOWN as "any", and indexes outside 0..5 find nothing.
        quenta_msg_st ref{};
        ref.index = r.index;
        ref.opoint = static_cast<mctrl_opoint_et>(r.opoint);
        ref.msg_type = r.type;
        quenta_msg_st out;
        // The output starts as 0x5A bytes, so the failure branch proves the search resets index,
        // type and time rather than leaving them untouched.
        std::memset(&out, 0x5A, sizeof out);
        const int32_t got = r.next ? rig.hl.get_next_msg(&ref, &out) : rig.hl.get_previous_msg(&ref, &out);
        EXPECT_EQ(got, r.found);
        if (r.found < 0) {
            EXPECT_EQ(out.index, 0xFFFFFFFFu);
            EXPECT_EQ(out.msg_type, MCTRL_MT_UNKNOWN);
            EXPECT_EQ(out.time_r, 0);
            continue;
        }
        quenta_msg_st direct;
        rig.hl.get_msg(static_cast<uint32_t>(r.found), &direct);
        // A hit must be byte-identical to a direct get_msg of the found index, not just agree on
        // the index.
        EXPECT_EQ(std::memcmp(&out, &direct, sizeof out), 0);
        // The output may be the reference itself.
        quenta_msg_st self = ref;
        // Passing the same record as reference and output must give the same result and the same
        // bytes. The search therefore must read the reference before writing the output.
        EXPECT_EQ(r.next ? rig.hl.get_next_msg(&self, &self) : rig.hl.get_previous_msg(&self, &self), r.found);
        EXPECT_EQ(std::memcmp(&self, &direct, sizeof self), 0);
    }
}

}  // namespace
