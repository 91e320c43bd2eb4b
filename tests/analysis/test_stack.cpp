// Call-stack and interrupt levels: counted levels, overflow and unmatched returns, gaps in the
// flow, interrupt service, and the call-flow-trace cases (short functions, returns from
// another function, static call-flow trace).
#include <gtest/gtest.h>

#include "analysis_rig.h"

using namespace antest;
using namespace tcprog;

namespace {

constexpr uint32_t C = CODE;

// main 00: mov16, 02 CALL f1 (40), 06 mov16, 08 RET16
// f1   40: CALL f2 (80), 44 RET16, 46 CALL f2
// f2   80: RET16
// rec 100: CALL 100 (calls itself)
// no function: 200 RET16, 210 mov32 with one size bit set
Asm stackCode()
{
    Asm a(C);
    a.func_begin("main");
    a.w16(mov16(1, 1));
    a.w(call32(C + 0x02, C + 0x40));
    a.w16(mov16(2, 2));
    a.w16(RET16);
    a.func_end();
    a.pad_to(C + 0x40);
    a.func_begin("f1");
    a.w(call32(C + 0x40, C + 0x80));
    a.w16(RET16);
    a.w(call32(C + 0x46, C + 0x80));
    a.func_end();
    a.pad_to(C + 0x80);
    a.func_begin("f2");
    a.w16(RET16);
    a.func_end();
    a.pad_to(C + 0x100);
    a.func_begin("rec");
    a.w(call32(C + 0x100, C + 0x100));
    a.func_end();
    a.pad_to(C + 0x200);
    a.w16(RET16);
    a.pad_to(C + 0x210);
    a.w(mov32(1, 0));
    return a;
}

struct StackRig : Rig {
    explicit StackRig(const RigOpts& o = {}) : Rig(TC39X, o) { load(stackCode(), "stack_code.elf"); }
};

std::vector<int> levels(const Rig& rig, uint32_t n)
{
    std::vector<int> v;
    for (uint32_t m = 0; m < n; ++m) v.push_back(rig.r(m).stack_level);
    return v;
}

TEST(AnalysisStack, LevelsWithoutCallFlowTrace)
{
    StackRig rig;
    // CALL f1, CALL f2, RET, IPA back in f1, CALL f2: each message shows the count before
    // its own change.
    rig.run({ipa(C), ipi(6), ipi(4), ipi(2), ipa(C + 0x46), ipi(4)});
    EXPECT_EQ(levels(rig, 6), (std::vector<int>{128, 128, 129, 130, 129, 129}));
    EXPECT_EQ(rig.hl.mCpuStack[0].stack_level_lowest, 128);
    // A return first: it has level 128, the messages after it 127.
    rig.run({ipa(C + 0x80), ipi(2), ipa(C + 0x06)});
    EXPECT_EQ(levels(rig, 3), (std::vector<int>{128, 128, 127}));
    EXPECT_EQ(rig.hl.mCpuStack[0].stack_level_lowest, 127);
}

TEST(AnalysisStack, OverflowAndUnmatchedReturns)
{
    StackRig rig;
    // 384 calls: the one that would reach level 512 overflows the shadow stack.
    std::vector<mcds_msg_st> calls = {ipa(C + 0x100)};
    for (int i = 0; i < 384; ++i) calls.push_back(ipi(4));
    calls.push_back(ipi(4));
    rig.run(calls);
    EXPECT_EQ(rig.r(1).stack_level, 128);
    EXPECT_EQ(rig.r(384).stack_level, 511);
    EXPECT_NE(rig.r(384).mode & HMM_STACK_ERR, 0);
    EXPECT_EQ(rig.r(383).mode & HMM_STACK_ERR, 0);
    EXPECT_EQ(rig.r(385).stack_level, 0);

    // 128 returns that match no call: the shadow stack runs out without a mark; the 128th
    // return has level 1 and what follows none.
    std::vector<mcds_msg_st> rets = {ipa(C + 0x80)};
    for (int i = 0; i < 130; ++i) {
        rets.push_back(ipi(2));
        rets.push_back(ipa(C + 0x80));
    }
    rig.run(rets);
    EXPECT_EQ(rig.r(1).stack_level, 128);
    EXPECT_EQ(rig.r(255).stack_level, 1);
    EXPECT_EQ(rig.r(256).stack_level, 0);
    EXPECT_EQ(rig.r(257).stack_level, 0);
    for (uint32_t m = 0; m < rets.size(); ++m) EXPECT_EQ(rig.r(m).mode & HMM_STACK_ERR, 0) << m;
    EXPECT_EQ(rig.hl.mCpuStack[0].stack_level, 0);
}

TEST(AnalysisStack, NoLevelsAcrossAGapOrAfterAWarning)
{
    StackRig rig;
    // An IPA without code after the first IPA: the flow has a gap.
    rig.run({ipa(C), ipi(6), ipa(0x90000000), ipi(4)});
    EXPECT_EQ(levels(rig, 4), (std::vector<int>{0, 0, 0, 0}));
    // An increment that runs out of code: no warning, but a gap all the same; the levels of the
    // messages before it (a call among them) are not known either.
    StackRig out;
    out.run({ipa(C), ipi(6), ipi(4), ipi(0x10000)});
    EXPECT_EQ(out.err().wced, 0u);
    EXPECT_EQ(out.r(1).fit, QUENTA_FIT_CALL);
    EXPECT_EQ(levels(out, 4), (std::vector<int>{0, 0, 0, 0}));
    // A warning on CPU0 leaves CPU1 (analysed after it) without levels too.
    RigOpts o;
    o.pobs = {CPU0, CPU1};
    StackRig two(o);
    two.run({ipa(C), ipc(0x90000010, C), ipa(C, CPU1), ipi(6, CPU1)});
    EXPECT_EQ(two.err().wced, 1u);
    EXPECT_EQ(two.r(2).stack_level, 0);
    EXPECT_EQ(two.r(3).stack_level, 0);
    // A warning of an earlier piece of the recording counts too.
    two.run({ipa(C, CPU1), ipi(6, CPU1)}, true, false);
    EXPECT_EQ(two.r(1).stack_level, 0);
    two.run({ipa(C, CPU1), ipi(6, CPU1)}, true, true);
    EXPECT_EQ(two.r(1).stack_level, 128);
}

TEST(AnalysisStack, InterruptServiceLevel)
{
    StackRig rig;
    rig.run({ipa(C), ipi(6), ipi(4), dst(0x8), ipa(C + 0x80), ipi(2), dst(0x0), ipa(C + 0x44)});
    // CALL, CALL: the interrupt comes at counter 130.
    EXPECT_EQ(rig.r(3).isr_stack_level, 130);
    EXPECT_EQ(rig.r(4).isr_stack_level, 130);
    EXPECT_EQ(rig.r(5).isr_stack_level, 130);
    EXPECT_EQ(rig.r(6).isr_stack_level, 0);
    EXPECT_EQ(rig.r(7).isr_stack_level, 0);
    EXPECT_EQ(rig.r(2).isr_stack_level, 0);
    EXPECT_EQ(rig.r(6).stack_level, 129) << "the RET in the handler counts";
}

TEST(AnalysisStack, CallFlowTraceShortFunctions)
{
    RigOpts o;
    o.cft = true;
    o.cft_static = true;
    o.shrt = 1;
    StackRig rig(o);
    // CALL f1 from main at 128, CALL f2 from f1 at 129 (a short function: its return is not
    // traced), then f1 returns to main: the entry at 128 matches.
    rig.run({ipc(C + 0x06, C + 0x40), ipc(C + 0x44, C + 0x80), ipr(C + 0x46, C + 0x06)});
    EXPECT_EQ(rig.r(1).mode & HMM_CFT_CALL_SF, HMM_CFT_CALL_SF);
    EXPECT_EQ(rig.r(0).mode & HMM_CFT_CALL_SF, 0);
    EXPECT_EQ(rig.hl.mCpuStack[0].stack_level, 128);
    EXPECT_EQ(rig.r(0).stack_level, 128);
    EXPECT_EQ(rig.r(1).stack_level, 129);
    EXPECT_EQ(rig.r(2).stack_level, 129) << "the short call did not raise the counter";
    EXPECT_EQ(rig.r(2).fit, QUENTA_FIT_RET);
    EXPECT_EQ(rig.cft_jlf_tmf(0), nullptr) << "f1 returned itself";
}

TEST(AnalysisStack, CallFlowTraceReturnFromAnotherFunction)
{
    RigOpts o;
    o.cft = true;
    StackRig rig(o);
    // main calls f1, and the return comes from f2 (f1 jumped there).
    rig.run({ipc(C + 0x06, C + 0x40), ipr(C + 0x82, C + 0x06)});
    ASSERT_NE(rig.cft_jlf_tmf(0), nullptr);
    EXPECT_STREQ(rig.cft_jlf_tmf(0), "f2");
    // The returning code has no function.
    rig.run({ipc(C + 0x06, C + 0x40), ipr(C + 0x202, C + 0x06)});
    ASSERT_NE(rig.cft_jlf_tmf(0), nullptr);
    EXPECT_STREQ(rig.cft_jlf_tmf(0), "Function name unknown");
    // Unloading the code drops the texts that point into it.
    rig.dm.elf_file_unload_all();
    rig.hl.drop_symbol_texts();
    EXPECT_EQ(rig.symbol(0), nullptr);
    EXPECT_EQ(rig.cft_jlf_tmf(0), nullptr);
}

TEST(AnalysisStack, StaticCallFlowTraceCountsAnUnknownIpaAsACall)
{
    RigOpts o;
    o.cft = true;
    o.cft_static = true;
    StackRig rig(o);
    // The first IPA, after a word whose size bits cannot tell, in no function: no
    // instruction, no error.
    rig.run({ipa(C + 0x214), ipa(C + 0x06)});
    EXPECT_EQ(rig.r(0).hl_error, HME_NONE);
    EXPECT_EQ(rig.r(0).fit, QUENTA_FIT_CALL);
    EXPECT_EQ(rig.r(0).stack_level, 128);
    o.cft_static = false;
    StackRig dyn(o);
    dyn.run({ipa(C + 0x214), ipa(C + 0x06)});
    EXPECT_EQ(dyn.r(0).fit, QUENTA_FIT_UNKNOWN);
    EXPECT_EQ(dyn.r(0).stack_level, 0) << "a call-flow IPA that is no call has no level";
}

}  // namespace
