// Texts of the high-level decoder: the single-line record of a message (operation word, stack
// level, call-flow-trace remarks, context-save-area comments, analysis errors), the instruction
// listing (line maximum, missing code, CALL remark, device and ELF words, names of any length),
// lines out of range, the TAB line, and the status-trace check of the listing module.
#include <gtest/gtest.h>

#include <string>

#include "mcds_config_regs_a2g.h"
#include "texts_rig.h"

namespace {

using namespace txtest;
using namespace tcprog;

std::string dis(uint32_t word)
{
    static DisasmDecoder d(TC_18);
    d.decode(word);
    return d.get_disassembled_instruction();
}

// main: five plain instructions, a CALL, two more; fb behind it.
struct Code {
    Asm a{CODE};
    uint32_t call_at = 0, end = 0;
    Code()
    {
        a.func_begin("main");
        a.w(mov32(1, 0x11));
        a.w16(mov16(2, 3));
        a.w(mov32(3, 0x33));
        a.w16(mov16(4, 5));
        a.w(mov32(5, 0x55));
        call_at = a.w(call32(a.pc(), CODE + 0x100));
        a.w16(mov16(6, 7));
        end = a.w(mov32(7, 0x77));
        a.func_end();
        a.pad_to(CODE + 0x100);
        a.func_begin("fb");
        a.w16(RET16);
        a.func_end();
    }
};

TEST(HlListing, LinesOfARunWithMaximumAndCallRemark)
{
    Code c;
    TextRig rig;
    rig.load(c.a, "listing.elf");
    rig.run({ipa(CODE)});

    // The whole run: one line per instruction, the CALL remark before the last line only.
    ASSERT_EQ(rig.hl.listing(0, CODE, c.end), 8u);
    uint32_t addr = CODE;
    for (unsigned l = 0; l < 8; ++l) {
        const mcds_hl_msg_str_st s = rig.hl.line(0, l);
        EXPECT_EQ(s.m.addr, hex8(addr)) << l;
        EXPECT_STREQ(s.symbol, "main") << l;
        char off[8];
        std::snprintf(off, sizeof off, "%X", addr - CODE);
        EXPECT_STREQ(s.symbol_offset, off) << l;
        std::string want = dis(c.a.word_at(addr));
        if (addr == c.call_at) want += " (ERROR - ELF file? First CALL after reset?)";
        EXPECT_EQ(s.m.comment, want) << l;
        addr += c.a.size_at(addr);
    }
    // A run that ends at the CALL: no remark on the last line.
    ASSERT_EQ(rig.hl.listing(0, CODE + 0x0C, c.call_at), 2u);
    EXPECT_EQ(rig.hl.line(0, 1).m.comment, dis(c.a.word_at(c.call_at)));

    // Maximum 2 of five instructions: two lines and the "..." line in every column.
    ASSERT_EQ(rig.hl.listing(0, CODE, CODE + 0x0C, 2), 3u);
    EXPECT_EQ(rig.hl.line(0, 1).m.addr, hex8(CODE + 4));
    const mcds_hl_msg_str_st end = rig.hl.line(0, 2);
    EXPECT_STREQ(end.m.addr, "...");
    EXPECT_STREQ(end.symbol, "...");
    EXPECT_STREQ(end.symbol_offset, "...");
    EXPECT_STREQ(end.m.comment, "...");
    EXPECT_EQ(std::string(rig.hl.mMsm_Addr), hex8(CODE) + "\n" + hex8(CODE + 4) + "\n...");

    // One instruction: one line.
    ASSERT_EQ(rig.hl.listing(0, CODE + 4, CODE + 4), 1u);
    EXPECT_EQ(rig.hl.line(0, 0).m.comment, dis(c.a.word_at(CODE + 4)));
}

TEST(HlListing, MissingCodeAndLinesOutOfRange)
{
    Code c;
    TextRig rig;
    rig.load(c.a, "listing_gap.elf");
    rig.run({ipa(CODE)});

    // No code at the start of a run: "..." stands for what cannot be shown, then the last address.
    const uint32_t none = 0x90000000;
    ASSERT_EQ(rig.hl.listing(0, none, none + 0x20), 2u);
    mcds_hl_msg_str_st s = rig.hl.line(0, 0);
    EXPECT_STREQ(s.m.addr, "...");
    EXPECT_STREQ(s.symbol, "");
    EXPECT_STREQ(s.m.comment, "");
    s = rig.hl.line(0, 1);
    EXPECT_EQ(s.m.addr, hex8(none + 0x20));
    EXPECT_STREQ(s.m.comment, "");

    // A gap in the middle: the "..." line and the last instruction.
    ASSERT_EQ(rig.hl.listing(0, CODE - 0x10, CODE + 4), 2u);
    EXPECT_STREQ(rig.hl.line(0, 0).m.addr, "...");
    EXPECT_EQ(rig.hl.line(0, 1).m.addr, hex8(CODE + 4));
    EXPECT_STREQ(rig.hl.line(0, 1).symbol, "main");
    EXPECT_EQ(rig.hl.line(0, 1).m.comment, dis(c.a.word_at(CODE + 4)));

    // A line the listing does not have gives empty listing columns.
    s = rig.hl.line(0, 2);
    EXPECT_STREQ(s.m.addr, "");
    EXPECT_STREQ(s.m.comment, "");
    s = rig.hl.line(0, 5000);
    EXPECT_STREQ(s.symbol, "");
}

TEST(HlListing, DeviceWordsAgainstTheElfFile)
{
    Asm a{CODE};
    a.func_begin("f");
    a.w(mov32(1, 1));    // 00: the device holds another MOV
    a.w16(mov16(2, 2));  // 04: the device holds DEBUG
    a.w(mov32(3, 3));    // 06
    a.func_end();
    constexpr uint32_t D = CODE | 0x20000000u;
    dctest::FakeDevice dev;
    dev.device_type = TC39X;
    for (uint32_t i = 0; i < a.code().size(); ++i) dev.mem[D + i] = a.code()[i];
    dev.mem[D + 0x02] ^= 0x01;                           // a bit of the upper half of the MOV at 00
    dev.mem[D + 0x04] = 0x00, dev.mem[D + 0x05] = 0xA0;  // DEBUG

    TextRig rig;
    rig.load(a, "listing_dev.elf");
    rig.dm.init(TC39X, &dev.cb);
    rig.bind();
    rig.run({ipa(CODE)});

    ASSERT_EQ(rig.hl.listing(0, CODE, CODE + 6), 3u);
    const uint32_t dev_word = a.word_at(CODE) ^ 0x10000u;
    EXPECT_EQ(rig.hl.line(0, 0).m.comment, dis(dev_word)) << "the device's instruction";
    EXPECT_EQ(rig.hl.line(0, 1).m.comment, "DEBUG (" + dis(mov16(2, 2)) + ")");
    EXPECT_EQ(rig.hl.line(0, 2).m.comment, dis(mov32(3, 3)) + "   Found ERROR Device ELF file Mismatch (EDEM)");

    // Only the DEBUG word differs: no summary.
    ASSERT_EQ(rig.hl.listing(0, CODE + 4, CODE + 6), 2u);
    EXPECT_EQ(rig.hl.line(0, 1).m.comment, dis(mov32(3, 3)));
}

TEST(HlListing, NamesOfAnyLengthEndWithTheDotsLine)
{
    // 1500 16-bit instructions in one function whose name is 5000 characters long.
    const std::string name(5000, 'n');
    Asm a{CODE};
    a.func_begin(name);
    for (int i = 0; i < 1500; ++i) a.w16(mov16(1, 1));
    a.func_end();
    TextRig rig;
    rig.load(a, "listing_long.elf");
    rig.run({ipa(CODE)});

    const unsigned n = rig.hl.listing(0, CODE, CODE + 2 * 1499);
    ASSERT_GT(n, 100u);
    ASSERT_LT(n, 1500u) << "the symbol column is full before the line maximum";
    const size_t sym_len = std::strlen(rig.hl.mMsm_Symbol);
    EXPECT_LT(sym_len, CMcdsHlDecoder::MSM_SYMBOL_SIZE);
    for (unsigned l = 0; l + 1 < n; ++l) {
        const mcds_hl_msg_str_st s = rig.hl.line(0, l);
        EXPECT_EQ(std::string(s.symbol), name.substr(0, 255)) << l;
        EXPECT_EQ(s.m.addr, hex8(CODE + 2 * l)) << l;
    }
    EXPECT_STREQ(rig.hl.line(0, n - 1).m.addr, "...");
    EXPECT_STREQ(rig.hl.line(0, n - 1).symbol, "...");
}

// The check of a configuration that the listing module offers: the status trace of a block is on.
TEST(HlListing, StatusTraceOfABlockIsOn)
{
    CMcdsConfigRegsA2g m;
    m.init(0x20205083);  // TC39x
    m.init_regs();
    ASSERT_TRUE(m.allocate_ob(MCTRL_OPOINT_CPU0));
    ASSERT_TRUE(m.allocate_ob(MCTRL_OPOINT_CPU1));
    m.set_pob_dcu(0, MCTRL_DIENC_ENABLED);
    m.set_pob_dcu(1, MCTRL_DIENC_DISABLED);
    struct Row {
        CMcdsConfigRegs* model;
        uint32_t pob;
        int result;
    };
    const Row rows[] = {{&m, 0, 0}, {&m, 1, -1}, {&m, 99, -1}, {nullptr, 1, 0}};
    for (const Row& r : rows) {
        const char* why = "x";
        EXPECT_EQ(mhdDEBUG_check_PobDcuStatusTraceDisabled(r.model, r.pob, &why), r.result) << r.pob;
        if (r.result == 0) {
            EXPECT_EQ(why, nullptr);
        } else {
            EXPECT_STREQ(why, "Status trace of the observation block is disabled");
        }
    }
}

TEST(HlTexts, OperationStackLevelAndErrors)
{
    Code c;
    TextRig rig;
    rig.load(c.a, "texts.elf");
    rig.run({ipa(CODE), ipa(c.call_at), ipe(4)});
    rig.hl.mCpuStack[0].stack_level_lowest = 1;
    struct Case {
        uint8_t fit;
        uint16_t mode;
        int16_t level, isr;
        uint8_t err;
        const char* oper;
        const char* stack;
        const char* comment;
    };
    const Case cases[] = {
        {QUENTA_FIT_NONE, HMM_NONE, 3, 0, HME_NONE, "IP", "2", nullptr},
        {QUENTA_FIT_CALL, HMM_NONE, 0, 0, HME_NONE, "IP CALL", "", nullptr},
        {QUENTA_FIT_CALLI, HMM_ISR, 5, 2, HME_NONE, "IP CALL", "I 3", nullptr},
        {QUENTA_FIT_RET, HMM_ISR, 0, 0, HME_NONE, "IP RET", "ISR", nullptr},
        {QUENTA_FIT_RFE, HMM_STACK_ERR, 9, 0, HME_NONE, "IP RFE", "ERR", nullptr},
        {QUENTA_FIT_RFM, HMM_NONE, 0, 0, HME_NONE, "IP RFM", "", nullptr},
        {QUENTA_FIT_RFH, HMM_NONE, 0, 0, HME_NONE, "IP RFH", "", nullptr},
        {QUENTA_FIT_UNKNOWN, HMM_NONE, 0, 0, HME_NONE, "IPx", "", nullptr},
        {QUENTA_FIT_NONE, HMM_NONE, 0, 0, HME_EDEM, "IPx", "", "ERROR Device ELF file Mismatch (EDEM)"},
        {QUENTA_FIT_NONE, HMM_NONE, 0, 0, HME_EIAA, "IPx", "", "ERROR Instruction Address Alignment (EIAA)"},
        {QUENTA_FIT_NONE, HMM_NONE, 0, 0, HME_EITM, "IPx", "", "ERROR Instruction Type Mismatch (EITM)"},
    };
    for (const Case& k : cases) {
        mhd_hl_msg_st& r = rig.r(0);
        r.fit = k.fit;
        r.gui_instr_type = QUENTA_FIT_UNKNOWN;
        r.mode = k.mode;
        r.stack_level = k.level;
        r.isr_stack_level = k.isr;
        r.hl_error = k.err;
        const mcds_hl_msg_str_st s = rig.hl.text(0);
        EXPECT_STREQ(s.m.oper, k.oper) << k.oper;
        EXPECT_STREQ(s.stack_level, k.stack) << k.oper;
        if (k.comment != nullptr) {
            EXPECT_STREQ(s.m.comment, k.comment);
        }
        EXPECT_STREQ(s.trace_comment, "");
    }
    // The flow type shown is the IPA's own when known; an IPE always shows "IP".
    rig.r(0) = rig.r(1);
    rig.r(0).gui_instr_type = QUENTA_FIT_RET;
    rig.r(0).fit = QUENTA_FIT_CALL;
    rig.r(0).hl_error = HME_NONE;
    EXPECT_STREQ(rig.hl.text(0).m.oper, "IP RET");
    rig.r(2).fit = QUENTA_FIT_CALL;
    rig.r(2).hl_error = HME_NONE;
    EXPECT_STREQ(rig.hl.text(2).m.oper, "IP");
    // A shown index without message: the empty record with one line.
    mcds_hl_msg_str_st s;
    std::memset(&s, 'x', sizeof s);
    unsigned n = 0;
    static const mcds_hl_msg_str_multiline_st other{};
    const mcds_hl_msg_str_multiline_st* ml = &other;
    rig.hl.get_msg_str_multiline(1000, &s, &n, &ml);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(ml, nullptr);
    EXPECT_STREQ(s.m.oper, "");
    EXPECT_STREQ(s.time_a, "");
}

TEST(HlTexts, CallFlowTrace)
{
    TextRig rig(TC39X, true);
    rig.run({ipa(CODE), ipc(4, 0x80001234), ipr(6, 0x80005678), ipi(0), ipe(2), ipa(CODE + 0x40)});
    for (uint32_t m = 0; m < 6; ++m) {
        rig.r(m).mode = HMM_CFT;
        rig.r(m).ip_made = 0;
        rig.r(m).hl_error = HME_NONE;
    }
    rig.r(5).idx_last_ip_msg = 4;  // behind an IPE: the trace starts again
    rig.hl.mCftJlfTmf = {{1, "Function name unknown"}};
    mcds_hl_msg_str_st s = rig.hl.text(0);
    EXPECT_STREQ(s.trace_comment, "CFT IP START") << "the CPU's first IPA";
    EXPECT_STREQ(s.m.oper, "IPx");
    s = rig.hl.text(1);
    EXPECT_STREQ(s.m.comment, "CALLI of 80001234");
    EXPECT_STREQ(s.m.data, "");
    EXPECT_STREQ(s.trace_comment, "CFT");
    EXPECT_STREQ(s.cft_jlf_tmf, "Function name unknown");
    // A comment gets the analysis error behind a blank.
    rig.r(1).hl_error = HME_EDEM;
    EXPECT_STREQ(rig.hl.text(1).m.comment, "CALLI of 80001234 ERROR Device ELF file Mismatch (EDEM)");
    rig.r(1).hl_error = HME_NONE;
    s = rig.hl.text(2);
    EXPECT_STREQ(s.m.comment, "RET to 80005678");
    EXPECT_STREQ(rig.hl.text(3).m.addr, "0");
    EXPECT_STREQ(rig.hl.text(4).m.oper, "IPx");
    EXPECT_STREQ(rig.hl.text(5).trace_comment, "CFT IP START");
    rig.r(1).mode = HMM_CFT | HMM_CFT_CALL_SF;
    EXPECT_STREQ(rig.hl.text(1).trace_comment, "CFT short function call");
    // With a reconstructed address: the operation, and the two-line call listing.
    rig.r(1).mode = HMM_CFT;
    rig.r(1).ip_made = 0x80000010;
    s = rig.hl.text(1);
    EXPECT_STREQ(s.m.oper, "IP CALL");
    EXPECT_STREQ(s.m.comment, "");
    unsigned n = 0;
    const mcds_hl_msg_str_multiline_st* ml = nullptr;
    rig.hl.get_msg_str_multiline(1, &s, &n, &ml);
    ASSERT_EQ(n, 2u);
    ASSERT_NE(ml, nullptr);
    EXPECT_EQ(std::string(ml->ip_addr), std::string(s.m.addr) + "\n80001234");
    s = rig.hl.line(1, 0);
    EXPECT_STREQ(s.m.oper, "IP CALL");
    EXPECT_STREQ(s.trace_comment, "");
    s = rig.hl.line(1, 1);
    EXPECT_STREQ(s.m.oper, "IP");
    EXPECT_STREQ(s.stack_level, "");
    EXPECT_STREQ(s.trace_comment, "CFT");
    EXPECT_STREQ(s.m.comment, " ") << "no code at the target";
    rig.r(2).ip_made = 0x80000020;
    EXPECT_STREQ(rig.hl.text(2).m.oper, "IP RET");
}

TEST(HlTexts, ContextSaveAreasAndDataSymbols)
{
    constexpr uint32_t CSA = 0x90004000;
    constexpr uint32_t REGS = 0xF0000000;
    elf_test::ElfBuilder b;
    b.add_segment_section(".data", b.add_segment(CSA, CSA, std::vector<uint8_t>(0x400, 0)),
                          elf_test::SHF_ALLOC | elf_test::SHF_WRITE);
    b.add_object("csa_pool", CSA, 0x400);
    b.add_object("label0", REGS, 0);
    const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_csa.elf";
    elf_test::write_file(path, b.build());
    TextRig rig;
    const char* alert = nullptr;
    ASSERT_EQ(rig.dm.elf_file_load(path.c_str(), false, &alert), 0);
    const uint8_t DCU = MCTRL_OPOINT_CPU0;
    const auto dtw = [&](uint32_t addr) { return msg(MCDS_OBLK_CPU, MCDS_SMTT_DTW, DCU, addr, 0); };
    // The last message: a pipeline point that names no CPU of the device.
    const uint8_t NO_CPU = MCTRL_OPOINT_CPU0 + 7;
    rig.run({dtw(CSA + 0x80 + 0x24), dtw(CSA + 0x10), dtw(CSA), dtw(REGS), dtw(0x00000100),
             msg(MCDS_OBLK_CPU, MCDS_SMTT_DTW, NO_CPU, CSA + 0x80, 0)});
    struct Case {
        uint32_t kind;
        const char* comment;
        const char* offset;
    };
    const Case cases[] = {
        {0, "CSA[23:16] of save at 90004080", "90"},
        {1, "CSA[7:0] of save at 90004080 (lower 32 bits are PCXI)", "80"},
        {2, "CSA[55:48] of save at 90004080", "B0"},
        {3, "CSA[39:32] of save at 90004080", "A0"},
        {16, "CSA[23:16] of restore from 90004080", "90"},
        {17, "CSA[7:0] of restore from 90004080", "80"},
        {18, "CSA[7:0] update of now free CSA (lower 32 bits are PCXI)", "80"},
        {19, "CSA[39:32] of restore from 90004080", "A0"},
    };
    for (const Case& k : cases) {
        rig.r(0).csa_addr = (CSA + 0x80) | k.kind;
        const mcds_hl_msg_str_st s = rig.hl.text(0);
        EXPECT_STREQ(s.m.comment, k.comment);
        EXPECT_STREQ(s.symbol, "csa_pool");
        EXPECT_STREQ(s.symbol_offset, k.offset) << k.kind;
    }
    // Without the CSA mark: the offset of the access; a sized symbol at offset 0 shows "0",
    // a label of size 0 at its address none.
    EXPECT_STREQ(rig.hl.text(1).symbol_offset, "10");
    EXPECT_STREQ(rig.hl.text(1).m.comment, "");
    EXPECT_STREQ(rig.hl.text(2).symbol_offset, "0");
    EXPECT_STREQ(rig.hl.text(3).symbol, "label0");
    EXPECT_STREQ(rig.hl.text(3).symbol_offset, "");
    EXPECT_STREQ(rig.hl.text(4).symbol, "");
    // A point without CPU looks no symbol up, and keeps its context-save comment.
    rig.r(5).csa_addr = (CSA + 0x80) | 0;
    EXPECT_STREQ(rig.hl.text(5).m.comment, "CSA[23:16] of save at 90004080");
    EXPECT_STREQ(rig.hl.text(5).symbol, "");
}

TEST(HlTexts, TabLine)
{
    mcds_hl_msg_str_st s{};
    std::snprintf(s.time_a, sizeof s.time_a, "ta");
    std::snprintf(s.time_r, sizeof s.time_r, "tr");
    std::snprintf(s.m.ticks, sizeof s.m.ticks, "5");
    std::snprintf(s.m.opoint, sizeof s.m.opoint, "CPU0");
    std::snprintf(s.m.origin, sizeof s.m.origin, "o");
    std::snprintf(s.m.data, sizeof s.m.data, "d");
    std::snprintf(s.m.oper, sizeof s.m.oper, "IP");
    std::snprintf(s.m.addr, sizeof s.m.addr, "80000000");
    std::snprintf(s.symbol, sizeof s.symbol, "main");
    std::snprintf(s.symbol_offset, sizeof s.symbol_offset, "4");
    std::snprintf(s.m.comment, sizeof s.m.comment, "NOP");
    std::snprintf(s.stack_level, sizeof s.stack_level, "1");
    std::snprintf(s.trace_comment, sizeof s.trace_comment, "CFT");
    std::snprintf(s.cft_jlf_tmf, sizeof s.cft_jlf_tmf, "f");
    char line[CMcdsHlDecoder::MSG_TAB_STR_SIZE];
    const int n0 = CMcdsHlDecoder::print_msg_to_tab_str(line, 7, &s, 0);
    EXPECT_EQ(static_cast<size_t>(n0), std::strlen(line));
    EXPECT_STREQ(line, "7\tta\ttr\t\t5\tCPU0\to\td\tIP\t80000000\tmain\t4\tNOP\t1\tCFT\tf");
    CMcdsHlDecoder::print_msg_to_tab_str(line, 7, &s, -2);
    EXPECT_STREQ(line, "7\tta\ttr\t-2\t\tCPU0\to\td\tIP\t80000000\tmain\t4\tNOP\t1\t\t");
    EXPECT_EQ(CMcdsHlDecoder::print_msg_to_tab_str(line, 7, &s, 1), 0);
    EXPECT_STREQ(line, "");
    // Every field full: the line still fits.
    std::memset(&s, 'x', sizeof s);
    const int n = CMcdsHlDecoder::print_msg_to_tab_str(line, -2147483647 - 1, &s, 0);
    EXPECT_EQ(static_cast<size_t>(n), std::strlen(line));
    EXPECT_LT(static_cast<size_t>(n), sizeof line);
    EXPECT_EQ(std::string(line).find("\txxxxxxxxxxxxxxx\t"), 11u) << "a 15-character time field";
}

}  // namespace
