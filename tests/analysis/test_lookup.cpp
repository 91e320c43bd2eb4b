// Instruction lookups of call-flow trace: the instruction that ends at a message address (the
// size bits, the call and return patterns, the function walk), the zero IPI that turns an IPC
// or IPR into the call or return behind a branch, and the IPE that starts at its IPA.
#include <gtest/gtest.h>

#include "analysis_rig.h"

using namespace antest;
using namespace tcprog;

namespace {

constexpr uint32_t C = CODE;

// Sites of the lookups (offsets from C; A is the message address):
//  100 mov32 with both size bits set at A-4                              A = 104
//  110 mov16, mov16: both clear                                          A = 114
//  120 mov32 with bit 16 clear                                           A = 124
//  130 RET32                                                             A = 134
//  13E mov32 whose upper half has bit 0 set, 142 RET16                   A = 144
//  200 fs6: mov16, 202 mov32, 206 CALL (bits 16..23 0x5C)                A = 20A
//  220 (no function) 222 CALL (bits 16..23 0x5C)                         A = 226
//  240 (no function) mov16, 242 CALL, bits 16..23 not 0x5C              A = 246
//  2FE F: mov32 (upper half bit 0 set), 302 G: mov32                     A = 304
//  400 fb0: J -> 440 (mov16, CALL) 404 | 410 fb1: J -> 460 (RET16) 414
//  420 fb2: J -> 460 (RET16) 424      | 430 fb3: J -> 470 (mov16, mov16, CALL) 434
//  4A0 fb4: J -> 480 (mov16 x3, CALL) 4A4 | 4B0 fb5: mov32 (no branch) 4B4
// A second image: 1002 mov16, mov32 (A = 1004); 1102 mov32 (A = 1104).
struct Sites {
    Asm a{C}, b{C + 0x1002}, c{C + 0x1102};
    Sites()
    {
        a.pad_to(C + 0x100);
        a.w(mov32(1, 0x10));
        a.pad_to(C + 0x110);
        a.w16(mov16(1, 1));
        a.w16(mov16(2, 2));
        a.pad_to(C + 0x120);
        a.w(mov32(1, 0));
        a.pad_to(C + 0x130);
        a.w(RET32);
        a.pad_to(C + 0x13E);
        a.w(mov32(1, 0x10));
        a.w16(RET16);

        a.pad_to(C + 0x200);
        a.func_begin("fs6");
        a.w16(mov16(1, 1));
        a.w(mov32(2, 0));
        a.w(iw::b24(0x6D, 0x5C));
        a.func_end();
        a.pad_to(C + 0x222);
        a.w(iw::b24(0x6D, 0x5C));
        a.pad_to(C + 0x240);
        a.w16(mov16(1, 1));
        a.w(call32(C + 0x242, C + 0x262));

        a.pad_to(C + 0x2FE);
        a.function("F", C + 0x2FE, 4);
        a.w(mov32(1, 0x10));
        a.function("G", C + 0x302, 4);
        a.w(mov32(2, 0x10));

        site(0x400, 0x440);
        site(0x410, 0x460);
        site(0x420, 0x460);
        site(0x430, 0x470);
        a.pad_to(C + 0x440);
        a.w16(mov16(1, 1));
        a.w(call32(C + 0x442, C + 0x500));
        a.pad_to(C + 0x460);
        a.w16(RET16);
        a.pad_to(C + 0x470);
        a.w16(mov16(1, 1));
        a.w16(mov16(2, 2));
        a.w(call32(C + 0x474, C + 0x500));
        a.pad_to(C + 0x480);
        for (int i = 0; i < 3; ++i) a.w16(mov16(1, 1));
        a.w(call32(C + 0x486, C + 0x500));
        site(0x4A0, 0x480);
        a.pad_to(C + 0x4B0);
        a.function("fb5", C + 0x4B0, 4);
        a.w(mov32(1, 0x10));
        a.pad_to(C + 0x500);
        a.w16(RET16);

        b.w16(mov16(1, 1));
        b.w(mov32(1, 0));
        c.w(mov32(1, 0));
    }
    void site(uint32_t at, uint32_t to)
    {
        a.pad_to(C + at);
        a.function("fb" + std::to_string((at - 0x400) >> 4), C + at, 4);
        a.w(j32(C + at, C + to));
    }
};

struct CftRig : Rig {
    explicit CftRig(bool cft = true) : Rig(TC39X, cftOpts(cft))
    {
        Sites s;
        load_file(write_elf("cft_sites.elf", {&s.a, &s.b, &s.c}));
    }
    static RigOpts cftOpts(bool cft)
    {
        RigOpts o;
        o.cft = cft;
        return o;
    }
};

struct Row {
    const char* name;
    std::vector<mcds_msg_st> msgs;
    uint32_t m;          // the message looked at
    uint32_t ip_made;    // 0: none
    uint8_t err;
};

// A first IPA elsewhere, so that later lookups are not the first IPA's.
mcds_msg_st firstIpa() { return ipa(C + 0x202); }

TEST(AnalysisLookup, InstructionEndingAtTheMessageAddress)
{
    const Row rows[] = {
        {"both size bits set: 32-bit at A-4", {firstIpa(), ipc(C + 0x104, C)}, 1, C + 0x100, 0},
        {"both clear: 16-bit at A-2", {firstIpa(), ipc(C + 0x114, C)}, 1, C + 0x112, 0},
        {"bit 0 only, an IPC: 32-bit at A-4", {firstIpa(), ipc(C + 0x124, C)}, 1, C + 0x120, 0},
        {"bit 0 only, an IPR without a return pattern: no function, WCED", {firstIpa(), ipr(C + 0x124, C)}, 1, 0,
         HME_WCED},
        {"an IPR at a 32-bit RET", {firstIpa(), ipr(C + 0x134, C)}, 1, C + 0x130, 0},
        {"an IPR at a 16-bit RET behind a 32-bit half", {firstIpa(), ipr(C + 0x144, C)}, 1, C + 0x142, 0},
        {"CALL pattern and 16-bit CALL pattern: settled by the function walk", {firstIpa(), ipa(C + 0x20A)}, 1,
         C + 0x206, 0},
        {"the same without a function: WCED", {firstIpa(), ipa(C + 0x226)}, 1, 0, HME_WCED},
        {"the same as the CPU's first IPA: no error", {ipa(C + 0x226)}, 0, 0, 0},
        {"a clear 32-bit CALL pattern", {firstIpa(), ipa(C + 0x246)}, 1, C + 0x242, 0},
        {"the same after an IPE: the walk decides, and there is no function",
         {firstIpa(), ipe(4), ipa(C + 0x246)}, 2, 0, HME_WCED},
        {"the function holding A-4 ends at A-2: the halfword there", {firstIpa(), ipc(C + 0x304, C)}, 1, C + 0x302, 0},
        {"no code at A-4, 16-bit at A-2", {firstIpa(), ipc(C + 0x1004, C)}, 1, C + 0x1002, 0},
        {"no code at A-4, a 32-bit start at A-2: EIAA", {firstIpa(), ipc(C + 0x1104, C)}, 1, 0, HME_EIAA},
        {"no code at all: WCED", {firstIpa(), ipc(0x90000100, C)}, 1, 0, HME_WCED},
        {"an address below 4: nothing", {firstIpa(), ipc(2, C)}, 1, 0, 0},
        {"an odd address: no code", {firstIpa(), ipc(C + 0x105, C)}, 1, 0, HME_WCED},
    };
    for (const Row& r : rows) {
        CftRig rig;
        rig.run(r.msgs, false);
        EXPECT_EQ(rig.r(r.m).ip_made, r.ip_made) << r.name;
        EXPECT_EQ(rig.r(r.m).hl_error, r.err) << r.name;
    }
}

TEST(AnalysisLookup, CallFlowTraceFlowTypes)
{
    CftRig rig;
    // IPA after a CALL: the call with its target; IPA after a non-flow instruction: a
    // sample point at its own address; IPC and IPR.
    rig.run({ipa(C + 0x20A), ipa(C + 0x206), ipc(C + 0x104, C + 0x40), ipr(C + 0x134, C + 0x70)});
    EXPECT_EQ(rig.r(0).fit, QUENTA_FIT_CALL);
    EXPECT_EQ(rig.r(0).ip_next, C + 0x2BE);
    EXPECT_STREQ(rig.symbol(0), "fs6");
    EXPECT_EQ(rig.r(1).fit, QUENTA_FIT_NONE);
    EXPECT_EQ(rig.r(1).ip_next, C + 0x206);
    EXPECT_EQ(rig.r(2).fit, QUENTA_FIT_CALL) << "an IPC is a call whatever the instruction";
    EXPECT_EQ(rig.r(2).ip_next, C + 0x40);
    EXPECT_EQ(rig.r(3).fit, QUENTA_FIT_RET);
    EXPECT_EQ(rig.r(3).ip_next, 0u);
    for (uint32_t m = 0; m < 4; ++m) EXPECT_NE(rig.r(m).mode & HMM_CFT, 0) << m;
}

TEST(AnalysisLookup, IpeAfterIpaStartsAtTheIpa)
{
    CftRig rig;
    rig.run({ipa(C + 0x202), ipe(8)});
    EXPECT_TRUE(rig.hidden(0));
    EXPECT_EQ(rig.r(0).hl_error, HME_NONE);
    EXPECT_EQ(rig.symbol(0), nullptr);
    EXPECT_EQ(rig.r(0).ip_next, C + 0x202);
    EXPECT_EQ(rig.ip_inc_start(1), C + 0x202);
    EXPECT_EQ(rig.r(1).ip_made, C + 0x206);
    EXPECT_EQ(rig.r(1).ip_next, C + 0x20A);
    // Without call-flow trace the IPA stays and the IPE counts from the IPA's next address.
    CftRig plain(false);
    plain.run({ipa(C + 0x202), ipe(8)});
    EXPECT_FALSE(plain.hidden(0));
    EXPECT_EQ(plain.r(1).ip_made, C + 0x206);
}

// The zero IPI after an IPC or IPR that the trace unit reported at a branch: the call or
// return behind the branch (searched over three instructions) replaces it.
TEST(AnalysisLookup, ZeroIpiRewritesTheCallOrReturnBehindABranch)
{
    struct Case {
        const char* name;
        mcds_msg_st prev;
        mcds_msg_st ipi;
        uint32_t ip_made;  // of the previous message afterwards
        uint8_t fit;
    } cases[] = {
        {"IPC, CALL second behind the branch", ipc(C + 0x404, C + 0x500), ipi(0), C + 0x442, QUENTA_FIT_CALLI},
        {"IPR, RET first behind the branch", ipr(C + 0x414, C), ipi(0), C + 0x460, QUENTA_FIT_RET},
        {"IPC, a RET behind the branch explains nothing", ipc(C + 0x424, C + 0x500), ipi(0), C + 0x420,
         QUENTA_FIT_CALL},
        {"IPC, CALL third behind the branch", ipc(C + 0x434, C + 0x500), ipi(0), C + 0x474, QUENTA_FIT_CALLI},
        {"IPC, CALL fourth: too far", ipc(C + 0x4A4, C + 0x500), ipi(0), C + 0x4A0, QUENTA_FIT_CALL},
        {"IPC without a branch before it", ipc(C + 0x4B4, C + 0x500), ipi(0), C + 0x4B0, QUENTA_FIT_CALL},
        {"a count other than 0 is taken the same", ipc(C + 0x404, C + 0x500), ipi(4), C + 0x442, QUENTA_FIT_CALLI},
    };
    for (const Case& c : cases) {
        CftRig rig;
        rig.run({firstIpa(), c.prev, c.ipi});
        EXPECT_EQ(rig.r(1).ip_made, c.ip_made) << c.name;
        EXPECT_EQ(rig.r(1).fit, c.fit) << c.name;
        EXPECT_NE(rig.r(1).mode & HMM_CFT, 0) << c.name;
        EXPECT_FALSE(rig.hidden(1)) << c.name;
        EXPECT_TRUE(rig.hidden(2)) << c.name;
        EXPECT_EQ(rig.r(2).hl_error & HME_WCED, 0) << c.name;
        // The function found at the reported address stays, with the offset found there.
        CftRig before;
        before.run({firstIpa(), c.prev});
        const auto text = [](const char* s) { return std::string(s != nullptr ? s : "-"); };
        EXPECT_EQ(text(rig.symbol(1)), text(before.symbol(1))) << c.name;
        EXPECT_EQ(rig.symbol_offset(1), before.symbol_offset(1)) << c.name;
    }
    // After an IPA nothing is rewritten; the IPI is hidden all the same.
    CftRig rig;
    rig.run({firstIpa(), ipi(0)});
    EXPECT_TRUE(rig.hidden(1));
    EXPECT_EQ(rig.r(0).ip_made, C + 0x200);
}

}  // namespace
