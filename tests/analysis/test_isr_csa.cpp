// The instruction messages a CPU's program-trace unit sends before a status message, and the
// recognition of context-save-area saves and restores in a CPU's data trace.
#include <gtest/gtest.h>

#include "analysis_rig.h"

using namespace antest;
using namespace tcprog;

namespace {

constexpr uint32_t C = CODE;

// Straight code: 128 16-bit moves.
struct IsrRig : Rig {
    explicit IsrRig(const RigOpts& o = {}) : Rig(TC39X, o)
    {
        Asm a(C);
        a.func_begin("main");
        for (int i = 0; i < 128; ++i) a.w16(mov16(1, 1));
        a.func_end();
        load(a, "isr_code.elf");
    }
};

TEST(AnalysisIsrEntry, FlushBeforeAStatusMessage)
{
    // After an IPI: the zero IPI is hidden, the IPI before it stays.
    IsrRig rig;
    rig.run({ipa(C), ipi(4), ipi(0), dst(0x8)}, false);
    EXPECT_TRUE(rig.hidden(2));
    EXPECT_EQ(rig.r(2).fit, QUENTA_FIT_NONE);
    EXPECT_FALSE(rig.hidden(1));

    struct Row {
        const char* name;
        std::vector<mcds_msg_st> msgs;
        bool smart;
        bool ipa_kept;
        uint32_t ipa_made;
    } rows[] = {
        {"without smart display the IPA is the flush", {ipa(C), ipi(4), ipa(C + 0x10), ipi(0), dst(0x8)}, false, false, 0},
        {"in smart display code running into the IPA keeps it", {ipa(C), ipi(4), ipa(C + 0x10), ipi(0), dst(0x8)}, true,
         true, C + 0x0E},
        {"an IPA too far from the previous end is the flush", {ipa(C), ipi(4), ipa(C + 0x110), ipi(0), dst(0x8)}, true,
         false, 0},
        {"an IPA behind the previous end is the flush", {ipa(C + 0x20), ipi(4), ipa(C + 0x10), ipi(0), dst(0x8)}, true,
         false, 0},
        {"message 0 as the IPA's predecessor counts", {ipa(C), ipa(C + 0x10), ipi(0), dst(0x8)}, true, true, C + 0x0E},
    };
    for (const Row& r : rows) {
        IsrRig x;
        x.run(r.msgs, r.smart);
        const uint32_t m_ipa = static_cast<uint32_t>(r.msgs.size()) - 3;
        EXPECT_TRUE(x.hidden(m_ipa + 1)) << r.name;
        EXPECT_EQ(!x.hidden(m_ipa), r.ipa_kept) << r.name;
        EXPECT_EQ(x.r(m_ipa).hl_error, r.ipa_kept ? HME_NONE : HME_WCED) << r.name;
        if (r.ipa_kept) {
            EXPECT_EQ(x.r(m_ipa).ip_made, r.ipa_made) << r.name;
        }
    }
}

TEST(AnalysisIsrEntry, WhatIsLeftAlone)
{
    // The zero IPI more than 9 messages back.
    IsrRig rig;
    std::vector<mcds_msg_st> v = {ipa(C), ipi(4), ipi(0)};
    for (int i = 0; i < 9; ++i) v.push_back(tick(1));
    v.push_back(dst(0x8));
    rig.run(v, false);
    EXPECT_FALSE(rig.hidden(2));
    // A status message before the first IPA is not looked at.
    rig.run({ipi(4), ipi(0), dst(0x8), ipa(C)}, false);
    EXPECT_FALSE(rig.hidden(1));
    // An IPI with a count before the status message.
    rig.run({ipa(C), ipi(4), ipi(2), dst(0x8)}, false);
    EXPECT_FALSE(rig.hidden(2));
    // Call-flow trace handles its zero IPIs itself: the IPA before stays.
    RigOpts o;
    o.cft = true;
    IsrRig cft(o);
    cft.run({ipa(C + 0x10), ipa(C + 0x20), ipi(0), dst(0x8)}, false);
    EXPECT_FALSE(cft.hidden(1));
    EXPECT_NE(cft.r(1).hl_error, HME_WCED);
}

// ---- context save areas ----

constexpr uint32_t B = 0xD0000400;  // a 64-byte aligned area

mcds_msg_st data(uint8_t type, uint32_t addr, uint8_t op = CPU0, uint8_t oblk = MCDS_OBLK_CPU_DTU0)
{
    return msg(oblk, type, op, addr, 0x1234);
}
mcds_msg_st w(uint32_t off) { return data(MCDS_SMTT_DTW, B + off); }
mcds_msg_st rd(uint32_t off) { return data(MCDS_SMTT_DTR, B + off); }

std::vector<uint32_t> csa(const Rig& rig, uint32_t n)
{
    std::vector<uint32_t> v;
    for (uint32_t m = 0; m < n; ++m) v.push_back(rig.r(m).csa_addr);
    return v;
}

TEST(AnalysisCsa, SavesAndRestores)
{
    struct Row {
        const char* name;
        std::vector<mcds_msg_st> msgs;
        std::vector<uint32_t> marks;
    } rows[] = {
        {"a save", {w(0x08), w(0x18), w(0x28), w(0x38)}, {B | 0, B | 1, B | 2, B | 3}},
        {"a save in another order", {w(0x18), w(0x08), w(0x38), w(0x28)}, {B | 1, B | 0, B | 3, B | 2}},
        {"a restore", {rd(0x08), rd(0x18), w(0x00), rd(0x38)}, {B | 0x10, B | 0x11, B | 0x12, B | 0x13}},
        {"slot 2 before slot 0", {w(0x18), w(0x28), w(0x08), w(0x38)}, {0, 0, 0, 0}},
        {"a write to another address between", {w(0x08), data(MCDS_SMTT_DTW, 0x70000000), w(0x18), w(0x28), w(0x38)},
         {0, 0, 0, 0, 0}},
        {"messages of other points between",
         {w(0x08), data(MCDS_SMTT_DTW, 0x70000000, CPU1), dst(1), w(0x18), w(0x28), w(0x38)},
         {B | 0, 0, 0, B | 1, B | 2, B | 3}},
        {"the address halves of linked accesses",
         {data(MCDS_SMTT_DTA, B + 0x08), data(MCDS_SMTT_DTWD, 0), data(MCDS_SMTT_DTA, B + 0x18),
          data(MCDS_SMTT_DTWD, 0), w(0x28), w(0x38)},
         {B | 0, 0, B | 1, 0, B | 2, B | 3}},
    };
    for (const Row& r : rows) {
        Rig rig;
        rig.run(r.msgs, true);
        EXPECT_EQ(csa(rig, static_cast<uint32_t>(r.msgs.size())), r.marks) << r.name;
    }
    // Spread over more than 32 messages.
    std::vector<mcds_msg_st> spread = {w(0x08), w(0x18), w(0x28)};
    for (int i = 0; i < 29; ++i) spread.push_back(tick(1));
    spread.push_back(w(0x38));
    Rig rig;
    rig.run(spread, true);
    EXPECT_EQ(rig.r(0).csa_addr, 0u);
    spread.erase(spread.begin() + 3);
    rig.run(spread, true);
    EXPECT_EQ(rig.r(0).csa_addr, B);
    // Without smart display nothing is marked.
    rig.run({w(0x08), w(0x18), w(0x28), w(0x38)}, false);
    EXPECT_EQ(csa(rig, 4), (std::vector<uint32_t>{0, 0, 0, 0}));
}

}  // namespace
