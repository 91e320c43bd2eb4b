// Program flow of one CPU: the instruction of each program-trace message, its flow type and
// next address, errors, the function symbol, the program-trace FIFO error states, the first
// IPA, interrupt service marks, and device code against ELF code.
#include <gtest/gtest.h>

#include "analysis_rig.h"
#include "call_program.h"
#include "decoder_disasm.h"
#include "fake_device.h"

using namespace antest;
using namespace tcprog;

namespace {

constexpr uint32_t C = CODE;

// main: 00 mov32, 04 mov32, 08 mov16, 0A mov16, 0C mov32, 10 JNE -> 00 (displacement -16),
//       14 CALL f1, 18 mov16, 1A CALLI A2, 1E RET16, 20 J -> 0x100 (no code there)
// f1:   40 mov16, 42 mov32, 46 RET16
Asm flowCode()
{
    return mainCallingF1(C, [](Asm& a) {
        a.w(calli32(2));
        a.w16(RET16);
        a.w(j32(a.pc(), C + 0x100));
    });
}

struct FlowRig : Rig {
    explicit FlowRig(const RigOpts& o = {}) : Rig(TC39X, o) { load(flowCode(), "flow_code.elf"); }
};

TEST(AnalysisFlow, TheCodeDecodesAsLaidOut)
{
    const Asm a = flowCode();
    DisasmDecoder d(TC_18);
    d.new_instr_architecture(TC_18);
    struct Row {
        uint32_t off;
        uint32_t size;
        tricore_flow_instr_type_et flow;
    } rows[] = {{0x00, 4, TFIT_NONE}, {0x08, 2, TFIT_NONE}, {0x10, 4, TFIT_BRANCH}, {0x14, 4, TFIT_CALL},
                {0x1A, 4, TFIT_CALLI}, {0x1E, 2, TFIT_RET},  {0x20, 4, TFIT_BRANCH}, {0x42, 4, TFIT_NONE}};
    for (const Row& r : rows) {
        EXPECT_EQ(static_cast<uint32_t>(d.decode(a.word_at(C + r.off))), r.size) << std::hex << r.off;
        tricore_flow_instr_type_et f = TFIT_UNKNOWN;
        uint32_t t = 0;
        bool abs = false;
        d.get_instruction_info(&f, &t, &abs);
        EXPECT_EQ(f, r.flow) << std::hex << r.off;
    }
}

// Expected columns of one analysis record.
struct Col {
    uint32_t m;
    uint32_t ip_made;
    uint8_t fit;
    uint32_t ip_next;
    uint8_t err;
    const char* sym;  // function name, or null
};

struct FlowCase {
    const char* name;
    std::vector<mcds_msg_st> msgs;
    bool smart;
    std::vector<Col> cols;
    std::vector<uint32_t> hidden;
};

void check(Rig& rig, const FlowCase& c)
{
    for (const Col& e : c.cols) {
        const mhd_hl_msg_st& h = rig.r(e.m);
        SCOPED_TRACE(testing::Message() << c.name << " message " << e.m);
        EXPECT_EQ(h.ip_made, e.ip_made);
        EXPECT_EQ(h.fit, e.fit);
        EXPECT_EQ(h.ip_next, e.ip_next);
        EXPECT_EQ(h.hl_error, e.err);
        if (e.sym == nullptr) {
            EXPECT_EQ(rig.symbol(e.m), nullptr);
            EXPECT_EQ(rig.symbol_offset(e.m), 0u);
        } else {
            ASSERT_NE(rig.symbol(e.m), nullptr);
            EXPECT_STREQ(rig.symbol(e.m), e.sym);
            EXPECT_EQ(rig.symbol_offset(e.m), e.ip_made - (std::string(e.sym) == "f1" ? C + 0x40 : C));
        }
    }
    for (uint32_t m = 0; m < c.msgs.size(); ++m) {
        const bool want = std::find(c.hidden.begin(), c.hidden.end(), m) != c.hidden.end();
        EXPECT_EQ(rig.hidden(m), want) << c.name << " message " << m;
    }
}

TEST(AnalysisFlow, InstructionOfEachMessage)
{
    const uint8_t NONE = QUENTA_FIT_NONE, BR = QUENTA_FIT_BRANCH, CALL = QUENTA_FIT_CALL, CALLI = QUENTA_FIT_CALLI,
                  RET = QUENTA_FIT_RET, UNK = QUENTA_FIT_UNKNOWN;
    const FlowCase cases[] = {
        {"IPA, then an IPI ending at a backward branch", {ipa(C), ipi(0x14)}, true,
         {{0, C, NONE, C, 0, "main"}, {1, C + 0x10, BR, C, 0, "main"}}, {}},
        {"IPI ending at a direct call", {ipa(C), ipi(0x18)}, true, {{1, C + 0x14, CALL, C + 0x40, 0, "main"}}, {}},
        {"IPI ending at an indirect call", {ipa(C + 0x18), ipi(6)}, true, {{1, C + 0x1A, CALLI, 0, 0, "main"}}, {}},
        {"IPI ending at a return", {ipa(C + 0x18), ipi(8)}, true, {{1, C + 0x1E, RET, 0, 0, "main"}}, {}},
        {"increments chain through branch and call", {ipa(C), ipi(0x14), ipi(0x18), ipi(8)}, true,
         {{2, C + 0x14, CALL, C + 0x40, 0, "main"}, {3, C + 0x46, RET, 0, 0, "f1"}}, {}},
        {"increment ending inside an instruction (raw)", {ipa(C), ipi(6)}, false, {{1, 0, UNK, 0, HME_EIAA, nullptr}}, {}},
        {"the same first increment in smart display is hidden, its error cleared", {ipa(C), ipi(6)}, true,
         {{1, 0, UNK, 0, 0, nullptr}}, {1}},
        {"a later increment inside an instruction keeps its error", {ipa(C), ipi(0x14), ipi(6)}, true,
         {{2, 0, UNK, 0, HME_EIAA, nullptr}}, {}},
        {"6 bytes over a 16- and a 32-bit instruction", {ipa(C + 0x0A), ipi(6)}, true,
         {{1, C + 0x0C, NONE, C + 0x10, 0, "main"}}, {}},
        {"IPE of 4 over a 16- and a 32-bit instruction", {ipa(C + 0x0A), ipe(4)}, true,
         {{1, C + 0x0A, NONE, C + 0x0E, 0, "main"}}, {}},
        {"IPI of 4 over the same pair", {ipa(C + 0x0A), ipi(4)}, false, {{1, 0, UNK, 0, HME_EIAA, nullptr}}, {}},
        {"zero IPI at two non-flow instructions", {ipa(C + 0x08), ipi(0)}, true,
         {{1, C + 0x08, NONE, C + 0x08, 0, "main"}}, {}},
        {"zero IPI before a branch", {ipa(C + 0x0C), ipi(0)}, true, {{1, C + 0x10, BR, C, 0, "main"}}, {}},
        {"zero IPE where no code is", {ipa(C + 0x20), ipi(4), ipe(0)}, true,
         {{1, C + 0x20, BR, C + 0x100, 0, "main"}, {2, C + 0x100, UNK, 0, 0, nullptr}}, {1}},
        {"increment running into missing code", {ipa(C + 0x20), ipi(4), ipi(8)}, true,
         {{2, 0, UNK, 0, 0, nullptr}}, {1}},
        {"IPA without code, IPA at an odd address", {ipa(C), ipa(0x90000000), ipa(C + 1)}, true,
         {{1, 0, UNK, 0, 0, nullptr}, {2, 0, UNK, 0, 0, nullptr}}, {}},
        {"an IPI of one instruction after its IPA is hidden", {ipa(C + 0x40), ipi(2)}, true,
         {{1, C + 0x40, NONE, C + 0x42, 0, "f1"}}, {1}},
    };
    for (const FlowCase& c : cases) {
        FlowRig rig;
        rig.run(c.msgs, c.smart);
        check(rig, c);
    }
}

TEST(AnalysisFlow, FirstInstructionMessageRules)
{
    FlowRig rig;
    // An IPA at 0 and a following IPI of 3 tell nothing: both are left alone, and the
    // IPA after them is the CPU's first instruction message.
    rig.run({ipa(0), ipi(3), ipa(C), ipi(0x14)});
    EXPECT_EQ(rig.r(0).idx_last_ip_msg, -1);
    EXPECT_EQ(rig.r(1).idx_last_ip_msg, -1);
    EXPECT_EQ(rig.r(2).idx_last_ip_msg, -1);
    EXPECT_EQ(rig.r(3).idx_last_ip_msg, 2);
    EXPECT_EQ(rig.r(3).ip_made, C + 0x10);
    // A first IPI of 4 is analysed from start 0: no instruction, no error; it is the last
    // instruction message for the next one.
    rig.run({ipi(4), ipi(4)});
    EXPECT_EQ(rig.r(0).ip_made, 0u);
    EXPECT_EQ(rig.r(0).hl_error, HME_NONE);
    EXPECT_EQ(rig.r(1).idx_last_ip_msg, 0);
    EXPECT_EQ(rig.err().sum_of_all, 0u);
}

TEST(AnalysisFlow, FirstIpaAndTheBootRom)
{
    struct Row {
        const char* name;
        std::vector<mcds_msg_st> msgs;
        uint32_t first_ipa;
    } rows[] = {
        {"two boot-ROM IPAs: the first of them", {ipa(0x8FFE0000), ipa(0xAFFE0010), ipa(C)}, 0},
        {"one boot-ROM IPA: the IPA after it", {ipa(0x8FFE0000), ipa(C), ipa(C + 0x40)}, 1},
        {"an IPA at 0 does not count", {ipa(0), ipa(C)}, 1},
        {"no IPA", {ipi(4)}, 0xFFFFFFFFu},
    };
    for (const Row& r : rows) {
        FlowRig rig;
        rig.run(r.msgs);
        EXPECT_EQ(rig.hl.mCpu[0].first_ipa, r.first_ipa) << r.name;
    }
    EXPECT_TRUE(Hl::mIsBromAddr(0x8FFFFFFF));
    EXPECT_FALSE(Hl::mIsBromAddr(0x8FFDFFFE));
}

// Program-trace FIFO errors: the IPA that resynchronises and the IPI after it are hidden and
// not analysed; a gap (FIFO overrun) starts the flow anew.
TEST(AnalysisFlow, ProgramTraceFifoErrorStates)
{
    struct Row {
        const char* name;
        std::vector<mcds_msg_st> msgs;
        std::vector<uint32_t> hidden;
        std::vector<std::pair<uint32_t, uint32_t>> ip_made;  // message, address
        std::vector<std::pair<uint32_t, int32_t>> last_ip;   // message, idx_last_ip_msg
    } rows[] = {
        {"IPA and IPI after the error", {ipa(C), ipi(0x14), errPtu(), ipa(C + 0x18), ipi(6), ipi(2)}, {3, 4},
         {{3, 0}, {4, 0}, {5, 0}}, {{3, -1}, {4, -1}, {5, -1}}},
        {"an IPC between them is analysed", {errPtu(), ipa(C), ipc(C + 0x18, C + 0x40), ipi(6)}, {1, 3},
         {{2, C + 0x14}}, {{2, -1}}},
        {"an IPI right after the error has no start, not message 0's end", {ipa(C), errPtu(), ipi(0x14)}, {},
         {{2, 0}}, {{2, -1}}},
        {"after a FIFO overrun the next message is the first again", {ipa(C), overrun(), ipi(3), ipi(0x14)}, {},
         {{2, 0}, {3, 0}}, {{2, -1}, {3, -1}}},
        {"an error while waiting for the IPA starts over", {errPtu(), ipa(C), errPtu(), ipa(C + 0x18), ipa(C + 0x40)},
         {1, 3}, {{4, C + 0x40}}, {{4, -1}}},
        {"an IPA of another CPU does not end the wait", {errPtu(), ipa(C, CPU1), ipa(C + 0x40)}, {1, 2}, {}, {}},
    };
    for (const Row& r : rows) {
        FlowRig rig;
        rig.run(r.msgs);
        for (uint32_t m = 0; m < r.msgs.size(); ++m) {
            const bool want = std::find(r.hidden.begin(), r.hidden.end(), m) != r.hidden.end();
            EXPECT_EQ(rig.hidden(m), want) << r.name << " message " << m;
        }
        for (auto [m, a] : r.ip_made) EXPECT_EQ(rig.r(m).ip_made, a) << r.name << " message " << m;
        for (auto [m, i] : r.last_ip) EXPECT_EQ(rig.r(m).idx_last_ip_msg, i) << r.name << " message " << m;
    }
}

TEST(AnalysisFlow, InterruptServiceMarksTheCpuMessages)
{
    FlowRig rig;
    rig.run({dst(0), ipa(C), dst(0x8), errPtu(), ipa(C + 0x18), ipi(6), ipa(C + 0x40), ipa(C + 0x40, CPU1), dst(0),
             ipa(C)});
    auto isr = [&](uint32_t m) { return (rig.r(m).mode & HMM_ISR) != 0; };
    EXPECT_FALSE(isr(1));
    EXPECT_TRUE(isr(2));
    EXPECT_FALSE(isr(4)) << "hidden after the FIFO error";
    EXPECT_FALSE(isr(5)) << "hidden after the FIFO error";
    EXPECT_TRUE(isr(6));
    EXPECT_FALSE(isr(7)) << "another CPU";
    EXPECT_FALSE(isr(8));
    EXPECT_FALSE(isr(9));
}

TEST(AnalysisFlow, ErrorsAreCountedPerAnalysis)
{
    FlowRig rig;
    // EIAA twice (the first increment's is hidden in smart display, its error cleared), WCED
    // from a lookup of the instruction before an IPC without code.
    rig.run({ipa(C), ipi(6), ipa(C), ipi(0x14), ipi(6)}, false);
    EXPECT_EQ(rig.err().eiaa, 2u);
    EXPECT_EQ(rig.err().sum_of_all, 2u);
    rig.run({ipa(C), ipi(6), ipa(C), ipi(0x14), ipi(6)}, true);
    EXPECT_EQ(rig.err().eiaa, 1u);
    rig.run({ipa(C), ipc(0x90000010, C)}, true);
    EXPECT_EQ(rig.r(1).hl_error, HME_WCED);
    EXPECT_EQ(rig.err().wced, 1u);
    // Without init the counters grow.
    rig.run({ipa(C), ipc(0x90000010, C)}, true, false);
    EXPECT_EQ(rig.err().wced, 2u);
}

TEST(AnalysisFlow, DebugInstructionTest)
{
    struct Row {
        uint32_t w;
        bool aligned_only;
        bool debug;
    } rows[] = {{0xA000, true, true},       {0x1234A000, true, true},  {DEBUG32, true, true},
                {0xA000800Au, false, true}, {0xA000800Au, true, false}, {0xA0000002u, false, false},
                {0x9000, false, false},     {0x0100000Fu, false, false}};
    for (const Row& r : rows) EXPECT_EQ(Hl::mContainsDebugInstruction(r.w, r.aligned_only), r.debug) << std::hex << r.w;
}

// Device code against ELF code: a 16-bit instruction compares its own halfword; DEBUG in the
// device's code is no mismatch; ELF zeros in segments 0 to 7 and C are code copied at run time.
TEST(AnalysisFlow, DeviceCodeAgainstElfCode)
{
    Asm a(C);
    a.func_begin("main");
    a.w16(mov16(1, 1));   // 00
    a.w16(mov16(2, 2));   // 02
    a.w(mov32(3, 0x33));  // 04
    a.w16(mov16(4, 4));   // 08
    a.w16(NOP16);         // 0A
    a.w16(NOP16);         // 0C (ELF zeros in segment 8)
    a.w16(NOP16);         // 0E
    a.func_end();

    // The device is read through the uncached view of segment 8.
    constexpr uint32_t D = C | 0x20000000u;
    dctest::FakeDevice dev;
    dev.device_type = TC39X;
    for (uint32_t i = 0; i < a.code().size(); ++i) dev.mem[D + i] = a.code()[i];
    dev.mem[D + 0x02] = 0x99;                            // the halfword after the 16-bit instruction at 00
    dev.mem[D + 0x07] ^= 0x10;                           // upper half of the 32-bit instruction at 04
    dev.mem[D + 0x08] = 0x00, dev.mem[D + 0x09] = 0xA0;  // DEBUG where the ELF has mov16
    dev.mem[D + 0x0C] = 0x82;                            // code where the ELF holds zeros
    const uint32_t SEG7 = 0x70100000;
    for (uint32_t i = 0; i < 8; ++i) dev.mem[SEG7 + i] = static_cast<uint8_t>(mov32(1, 1) >> (8 * (i & 3)));

    Rig rig;
    rig.load(a, "edem.elf");
    elf_test::ElfBuilder zeros;
    zeros.add_segment_section(".pspr", zeros.add_segment(SEG7, SEG7, std::vector<uint8_t>(16, 0)));
    const std::string zpath = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_edem_zeros.elf";
    elf_test::write_file(zpath, zeros.build());
    const char* alert = nullptr;
    ASSERT_EQ(rig.dm.elf_file_load(zpath.c_str(), true, &alert), 0);
    rig.dm.init(TC39X, &dev.cb);
    rig.bind();

    rig.run({ipa(C), ipa(C + 0x04), ipa(C + 0x08), ipa(C + 0x0C), ipa(SEG7), ipa(C + 0x02)});
    EXPECT_EQ(rig.r(0).hl_error, HME_NONE) << "16-bit, only the next halfword differs";
    EXPECT_EQ(rig.r(1).hl_error, HME_EDEM) << "32-bit, differs in its upper half";
    EXPECT_EQ(rig.r(2).hl_error, HME_NONE) << "DEBUG in the device";
    EXPECT_EQ(rig.r(3).hl_error, HME_EDEM) << "ELF zeros in segment 8";
    EXPECT_EQ(rig.r(4).hl_error, HME_NONE) << "ELF zeros in segment 7";
    EXPECT_EQ(rig.r(5).hl_error, HME_EDEM) << "16-bit, its own halfword differs";
    EXPECT_EQ(rig.err().edem, 3u);
    EXPECT_EQ(rig.symbol(1), nullptr) << "no symbol with an error";
}

}  // namespace
