// Smart display: which messages are hidden and which linked, the device-specific filter of
// virtual-machine switches, suspension time of FIFO recordings, the time order of two MCDS
// instances, and the display without smart display.
#include <gtest/gtest.h>

#include "analysis_rig.h"

using namespace antest;
using namespace tcprog;

namespace {

constexpr uint32_t C = CODE;
constexpr uint8_t SPB = MCTRL_OPOINT_SPB;

mcds_msg_st spb(uint8_t type, uint32_t addr, uint32_t sideband)
{
    mcds_msg_st m = msg(MCDS_OBLK_SPB, type, SPB, addr, 0x55);
    m.sideband = sideband;
    return m;
}
mcds_msg_st cpuData(uint8_t type, uint32_t d32, uint32_t ticks = 0)
{
    return msg(MCDS_OBLK_CPU_DTU0, type, CPU0, d32, 0x1122334455667788ull, ticks);
}

struct HideCase {
    const char* name;
    uint32_t device;
    std::vector<mcds_msg_st> msgs;
    std::vector<uint32_t> shown;
    bool mini = false;
};

TEST(AnalysisSmart, WhatIsHidden)
{
    mcds_msg_st ignorable = msg(MCDS_OBLK_ERROR_IGNORE, 0, 0, 0);
    ignorable.stc = 0xE00C;
    const HideCase cases[] = {
        {"skip messages and the ignorable compressed-message error", TC39X,
         {msg(MCDS_OBLK_MCDS, MCDS_SMTT_MCDS_SKIP, MCTRL_OPOINT_MCDS, 0), ignorable, tick(1)}, {2}},
        {"watchpoint 7 among the first four messages", TC39X, {tick(1), wps(7), wps(7), tick(1), tick(1), wps(7)},
         {0, 2, 3, 4, 5}},
        {"not on a miniMCDS", 0x00206083, {wps(7)}, {0}, true},
        {"SPB status repeating but for bit 3 (second generation)", TC39X,
         {dst(0x10, SPB, MCDS_OBLK_SPB), dst(0x18, SPB, MCDS_OBLK_SPB), dst(0x19, SPB, MCDS_OBLK_SPB)}, {0, 2}},
        {"the same on the third generation", TC49X, {dst(0x10, SPB, MCDS_OBLK_SPB), dst(0x18, SPB, MCDS_OBLK_SPB)}, {0, 1}},
        {"CPU status repeating exactly", TC39X, {dst(0x10), dst(0x10), dst(0x11)}, {0, 2}},
        {"an SPB address half before the full message of the retried access", TC39X,
         {spb(MCDS_SMTT_DTWA, 0xF0001000, 3), dst(1, SPB, MCDS_OBLK_SPB), spb(MCDS_SMTT_DTWA, 0xF0001000, 3),
          spb(MCDS_SMTT_DTW, 0xF0001000, 5), spb(MCDS_SMTT_DTW, 0xF0001000, 3)},
         {1, 3, 4}},
        {"another address of the same master between: no retry", TC39X,
         {spb(MCDS_SMTT_DTRA, 0xF0001000, 3), spb(MCDS_SMTT_DTW, 0xF0002000, 3), spb(MCDS_SMTT_DTR, 0xF0001000, 3)},
         {0, 1, 2}},
        {"the data half linked to its DTA", TC39X,
         {cpuData(MCDS_SMTT_DTA, 0x70000010), tick(0), cpuData(MCDS_SMTT_DTWD, 0)}, {0, 1}},
        {"a message with ticks between ends the link search", TC39X,
         {cpuData(MCDS_SMTT_DTA, 0x70000010), tick(2), cpuData(MCDS_SMTT_DTWD, 0)}, {0, 1, 2}},
        {"third generation: zero stamps of both instances at the start", TC49X,
         {tsr(0, 0, 0), tsr(0, 0, 1), tsr(0, 0, 0), tick(1)}, {2, 3}},
        {"TC4Dx: watchpoint 3 of the MCX", TC4DX, {wps(3), wps(4)}, {1}},
        {"instruction messages before the first IPA", TC39X, {ipi(4), ipe(2), ipa(C), ipi(4, CPU1)}, {2}},
    };
    for (const HideCase& c : cases) {
        RigOpts o;
        o.mini = c.mini;
        Rig rig(c.device, o);
        rig.run(c.msgs, true);
        EXPECT_EQ(rig.shown(), c.shown) << c.name;
        rig.run(c.msgs, false);
        EXPECT_EQ(rig.num_hl, c.msgs.size()) << c.name << ": raw display shows every message";
        for (uint32_t i = 0; i < rig.num_hl; ++i) EXPECT_EQ(rig.hl.get_ll_msg_index(i), static_cast<int>(i));
    }
}

TEST(AnalysisSmart, LinkedDataAndTc4dxMasks)
{
    Rig rig;
    rig.run({cpuData(MCDS_SMTT_DTA, 0x70000010), cpuData(MCDS_SMTT_DTRD, 0)}, true);
    EXPECT_EQ(rig.r(0).mode, HMM_DTD_LINKED);
    EXPECT_EQ(rig.r(0).idx_dtd_msg, 1);
    EXPECT_EQ(rig.r(1).mode, HMM_DTD_LINKED | HMM_NO_HL_MSG);
    rig.run({cpuData(MCDS_SMTT_DTA, 0x70000010), cpuData(MCDS_SMTT_DTRD, 0)}, false);
    EXPECT_EQ(rig.r(0).mode, HMM_NONE) << "raw display links nothing";

    Rig tc4d(TC4DX);
    tc4d.run({wpm(0x0C)}, true);
    EXPECT_EQ(tc4d.hl.get_ll_msg(0)->data32, 0x04u);
}

TEST(AnalysisSmart, SingleInstructionAfterAnIpa)
{
    Rig rig;
    Asm a(C);
    a.func_begin("main");
    a.w16(RET16);
    a.func_end();
    rig.load(a, "single.elf");
    rig.run({ipa(C), ipi(2)}, true);
    EXPECT_EQ(rig.shown(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(rig.r(0).gui_instr_type, QUENTA_FIT_RET);
}

// A recording continued over several decodings: the CPU's flow started in an earlier piece,
// so nothing of this piece lies before its first IPA.
TEST(AnalysisSmart, ContinuedPieceKeepsItsInstructionMessages)
{
    Rig rig;
    rig.run({tick(1), tick(1), tick(1), ipa(C), ipi(4)}, true, true);
    rig.run({ipi(4), ipi(4), ipi(4), ipi(4)}, true, false);
    EXPECT_EQ(rig.shown(), (std::vector<uint32_t>{0, 1, 2, 3}));
    rig.run({ipi(4), ipa(C)}, true, true);
    EXPECT_EQ(rig.shown(), (std::vector<uint32_t>{1})) << "a new recording starts at its first IPA";
}

// A FIFO recording that halts the device when full: the halt and resume status messages the
// suspension causes, and the suspended time in the stamps.
TEST(AnalysisSmart, FifoFullSuspension)
{
    RigOpts o;
    o.recbuf = MCTRL_RECBUF_FIFO_IFSD;
    Rig a2g(TC39X, o);
    a2g.run({dst(0x0), tick(1), tick(1), tick(1), wpm(0x20), dst(0x4), dst(0x0), dst(0x8)}, true);
    EXPECT_EQ(a2g.shown(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 7}));
    // A resume that differs in more than the halt bit stays.
    a2g.run({dst(0x0), tick(1), tick(1), tick(1), wpm(0x20), dst(0x4), dst(0x10)}, true);
    EXPECT_EQ(a2g.shown(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 6}));
    // Status messages behind the next suspension watchpoint are left to it.
    a2g.run({dst(0x0), tick(1), tick(1), tick(1), wpm(0x20), wps(5), dst(0x4), dst(0x0)}, true);
    EXPECT_EQ(a2g.shown(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));

    Rig a3g(TC49X, o);
    a3g.run({dst(0x0), tick(1), tick(1), tick(1), wps(5), dst(0x1000), dst(0x0)}, true);
    EXPECT_EQ(a3g.shown(), (std::vector<uint32_t>{0, 1, 2, 3, 4}));

    // 1000 suspended ticks in the next stamp: later times are 1000 lower.
    a2g.run({tsr(100), tick(10), tsr(1110), tick(5)}, true);
    EXPECT_EQ(a2g.r(2).time_r, 110);
    EXPECT_EQ(a2g.r(3).time_r, 115);
    // A stamp below the counted time moves nothing forward.
    a2g.run({tsr(100), tick(10), tsr(105), tick(5)}, true);
    EXPECT_EQ(a2g.r(3).time_r, 110);
    // Two instances: a stamp counts on from the message before of its own instance.
    a3g.run({tsr(100, 0, 0), tick(10, 0), tick(7, 1), tsr(1110, 0, 0), tick(5, 0)}, true);
    EXPECT_EQ(a3g.r(2).time_r, 7);
    EXPECT_EQ(a3g.r(3).time_r, 110);
    EXPECT_EQ(a3g.r(4).time_r, 115);
}

TEST(AnalysisSmart, VirtualMachineSwitchesOfTc4dx)
{
    RigOpts o;
    o.recbuf = MCTRL_RECBUF_STOP_FULL;
    Rig rig(TC4DX, o);
    rig.cfg.vmeft[0] = 0x06;  // VM 1 and 2 not traced
    rig.bind();
    const std::vector<mcds_msg_st> v = {tick(1),       dst(0x00),        dst(0x20),         dst(0x40),
                                        ipa(C, CPU0, 1), ipi(4, CPU0, 0), dst(0x00, CPU0)};
    for (bool smart : {true, false}) {
        rig.run(v, smart);
        EXPECT_FALSE(rig.hidden(2)) << "into an excluded machine from an included one";
        EXPECT_TRUE(rig.hidden(3)) << "between excluded machines";
        EXPECT_EQ(rig.r(4).vm, 255) << "the IPA at the switch back";
        EXPECT_EQ(rig.r(5).vm, 255);
    }
    // Not on other devices.
    Rig other(TC49X, o);
    other.run(v, true);
    EXPECT_FALSE(other.hidden(3));
    EXPECT_EQ(other.r(4).vm, 2);
}

TEST(AnalysisSmart, TwoInstancesInTimeOrder)
{
    Rig rig(TC49X);
    rig.run({tick(5, 1), tick(5, 0), tick(1, 1), tick(3, 0)}, true);
    EXPECT_EQ(rig.shown(), (std::vector<uint32_t>{1, 0, 2, 3}));
    // Times more than 2^32 ticks apart.
    rig.run({tsr(0xFFFFFFF0, 0, 0), tsr(0x10, 0, 0), tsr(0x20, 0, 1), tick(1, 1)}, true);
    EXPECT_EQ(rig.shown(), (std::vector<uint32_t>{2, 3, 0, 1}));
    // Not sorted when a message has no time.
    rig.run({tsr(0x30, 0, 0), wps(1, MCDS_OBLK_MCX, MCTRL_OPOINT_MCDS, 1), tsr(0x20, 0, 1)}, true);
    EXPECT_EQ(rig.shown(), (std::vector<uint32_t>{0, 1, 2}));
    // One instance only: never re-sorted.
    Rig one;
    one.run({tsr(0x30), tsr(0x20)}, true);
    EXPECT_EQ(one.shown(), (std::vector<uint32_t>{0, 1}));
}

}  // namespace
