// Instruction decoder: size, operands, displacements, flow types and the written register.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decoder_disasm.h"
#include "instr_words.h"

namespace {

// Each TEST_F builds a fresh fixture, so any state carried from one decode to the next only spans
// the words decoded within one test.
class DecoderTest : public ::testing::Test {
protected:
    // The version is given to the constructor and then selected again through
    // new_instr_architecture, so the decode tables are in place before the first decode.
    // AccessorsAndRebuild calls that method again later to rebuild them.
    DecoderTest() : dec(TC_18) { dec.new_instr_architecture(TC_18); }
    // Returns a reference, not a snapshot, so reading it after a later decode shows the fields of
    // the newer word.
    const decode_table2& st() const { return dec.get_decode_state(); }
    DisasmDecoder dec;
};

// Before any decode, the decoder reports the invalid size, an empty text and the ILLEGAL mnemonic.
// get_instruction_info returns false and writes TFIT_NONE, but leaves target and absolute as the
// caller set them (123 and true). reset_decoded_instruction then sets the text to
// NOT_AN_INSTRUCTION and points the format handler at the DAA_INVALID entry.
TEST_F(DecoderTest, StateBeforeTheFirstDecode) {
    EXPECT_EQ(dec.get_instr_size(), BAD_INSTR_SIZE);
    EXPECT_STREQ(dec.get_disassembled_instruction(), "");
    EXPECT_STREQ(dec.current_mnemonic(), "ILLEGAL");
    tricore_flow_instr_type_et flow = TFIT_UNKNOWN;
    uint32_t target = 123;
    bool absolute = true;
    EXPECT_FALSE(dec.get_instruction_info(&flow, &target, &absolute));
    EXPECT_EQ(flow, TFIT_NONE);
    EXPECT_EQ(target, 123u);
    EXPECT_TRUE(absolute);
    dec.reset_decoded_instruction();
    EXPECT_STREQ(dec.get_disassembled_instruction(), "NOT_AN_INSTRUCTION");
    EXPECT_EQ(dec.get_decode_function_ptr(), Decoder::s_decode_function_ptr[DAA_INVALID]);
}

// The word table: flow type, displacement, absolute flag and size of flow instructions.
TEST_F(DecoderTest, FlowInstructions) {
    // One row per flow instruction: the word, the flow kind, the displacement or absolute target
    // that get_instruction_info reports, whether that target is absolute, and the decoded size.
    struct Case {
        const char* what;
        int64_u word;
        tricore_flow_instr_type_et flow;
        uint32_t displ;
        bool absolute;
        tricore_instr_size size;
    };
    // Relative displacements are sign-extended and doubled: disp24 0xFFFFFF gives -2 (0xFFFFFFFE),
    // 0x123456 gives 0x2468AC, disp15 0x4000 gives 0xFFFF8000, and disp8 0x80 gives 0xFFFFFF00.
    // Absolute targets move the top four bits of disp24 to bits 28..31 above the doubled low 20
    // bits, so 0x123456 gives 0x100468AC and 0xF00001 gives 0xF0000002. The 16-bit LOOP extends
    // disp4 with ones before doubling: 15 gives 0xFFFFFFFE and 0 gives 0xFFFFFFE0. In the 16-bit
    // JEQ/JNE forms, bit 7 of the opcode adds 16 to disp4: 3 gives 6 with 0x1E and 38 with 0x9E.
    // Indirect jumps, calls and returns report 0.
    const Case cases[] = {
        {"J disp24 all ones", 0xFFFFFF1Du, TFIT_BRANCH, 0xFFFFFFFEu, false, INSTR_SIZE_32BIT},
        {"J disp24 0x123456", iw::b24(0x1D, 0x123456), TFIT_BRANCH, 0x2468ACu, false, INSTR_SIZE_32BIT},
        {"JA 0x123456", 0x3456129Du, TFIT_BRANCH, 0x100468ACu, true, INSTR_SIZE_32BIT},
        {"JLA", iw::b24(0xDD, 0xF00001), TFIT_BRANCH, 0xF0000002u, true, INSTR_SIZE_32BIT},
        {"JEQ D1, D2 disp15 0x7FFF", 0x7FFF215Fu, TFIT_BRANCH, 0xFFFFFFFEu, false, INSTR_SIZE_32BIT},
        {"JNE D1, D2 disp15 0x10", iw::brr(0x5F, 1, 1, 2, 0x10), TFIT_BRANCH, 0x20u, false, INSTR_SIZE_32BIT},
        {"JEQ.A", iw::brr(0x7D, 0, 1, 2, 0x4000), TFIT_BRANCH, 0xFFFF8000u, false, INSTR_SIZE_32BIT},
        {"JZ.T D1, 17", iw::brr(0x6F, 0, 1, 1, 5) | 0x80u, TFIT_BRANCH, 10u, false, INSTR_SIZE_32BIT},
        {"JI A2", iw::rr(0x2D, 0x03, 2, 0, 0), TFIT_JI, 0u, false, INSTR_SIZE_32BIT},
        {"CALLI A2", iw::rr(0x2D, 0x00, 2, 0, 0), TFIT_CALLI, 0u, false, INSTR_SIZE_32BIT},
        {"JL", iw::b24(0x5D, 8), TFIT_BRANCH, 16u, false, INSTR_SIZE_32BIT},
        {"JLI", iw::rr(0x2D, 0x02, 3, 0, 0), TFIT_JI, 0u, false, INSTR_SIZE_32BIT},
        {"CALL", iw::b24(0x6D, 0xFFFFFF), TFIT_CALL, 0xFFFFFFFEu, false, INSTR_SIZE_32BIT},
        {"CALLA", iw::b24(0xED, 0x100000), TFIT_CALL, 0x10000000u, true, INSTR_SIZE_32BIT},
        {"FCALL", iw::b24(0x61, 0x10), TFIT_CALL, 0x20u, false, INSTR_SIZE_32BIT},
        {"FCALLA", iw::b24(0xE1, 0x10), TFIT_CALL, 0x20u, true, INSTR_SIZE_32BIT},
        {"FCALLI", iw::rr(0x2D, 0x01, 4, 0, 0), TFIT_CALLI, 0u, false, INSTR_SIZE_32BIT},
        {"RET 32", iw::sys(0x06, 0), TFIT_RET, 0u, false, INSTR_SIZE_32BIT},
        {"RFE 32", iw::sys(0x07, 0), TFIT_RFE, 0u, false, INSTR_SIZE_32BIT},
        {"RFM", iw::sys(0x05, 0), TFIT_RFM, 0u, false, INSTR_SIZE_32BIT},
        {"RFH", iw::sys(0x17, 0), TFIT_RFH, 0u, false, INSTR_SIZE_32BIT},
        {"FRET 32", iw::sys(0x03, 0), TFIT_RET, 0u, false, INSTR_SIZE_32BIT},
        {"JRI", iw::rr(0x2D, 0x13, 5, 0, 0), TFIT_JI, 0u, false, INSTR_SIZE_32BIT},
        {"LOOP 32", iw::brr(0xFD, 0, 0, 3, 0x7FFE), TFIT_BRANCH, 0xFFFFFFFCu, false, INSTR_SIZE_32BIT},
        {"JEQ D1, -1 (BRC)", iw::brr(0xDF, 0, 1, 0xF, 4), TFIT_BRANCH, 8u, false, INSTR_SIZE_32BIT},
        {"RET 16", 0x9000u, TFIT_RET, 0u, false, INSTR_SIZE_16BIT},
        {"RFE 16", 0x8000u, TFIT_RFE, 0u, false, INSTR_SIZE_16BIT},
        {"FRET 16", 0x7000u, TFIT_RET, 0u, false, INSTR_SIZE_16BIT},
        {"JI 16", iw::s16(0xDC, 2, 0), TFIT_JI, 0u, false, INSTR_SIZE_16BIT},
        {"CALLI 16", iw::s16(0xDC, 2, 1), TFIT_CALLI, 0u, false, INSTR_SIZE_16BIT},
        {"J 16 disp8 -2", 0xFE3Cu, TFIT_BRANCH, 0xFFFFFFFCu, false, INSTR_SIZE_16BIT},
        {"CALL 16 disp8 3", 0x035Cu, TFIT_CALL, 6u, false, INSTR_SIZE_16BIT},
        {"JZ D15 16 disp8 0x80", 0x806Eu, TFIT_BRANCH, 0xFFFFFF00u, false, INSTR_SIZE_16BIT},
        {"LOOP 16 disp4 15", iw::s16(0xFC, 15, 3), TFIT_BRANCH, 0xFFFFFFFEu, false, INSTR_SIZE_16BIT},
        {"LOOP 16 disp4 0", iw::s16(0xFC, 0, 3), TFIT_BRANCH, 0xFFFFFFE0u, false, INSTR_SIZE_16BIT},
        {"JEQ D15, const4 (0x1E)", iw::s16(0x1E, 3, 8), TFIT_BRANCH, 6u, false, INSTR_SIZE_16BIT},
        {"JEQ D15, const4 (0x9E)", iw::s16(0x9E, 3, 8), TFIT_BRANCH, 38u, false, INSTR_SIZE_16BIT},
        {"JNE D15, const4 (0x5E)", iw::s16(0x5E, 15, 1), TFIT_BRANCH, 30u, false, INSTR_SIZE_16BIT},
        {"JNE D15, const4 (0xDE)", iw::s16(0xDE, 15, 1), TFIT_BRANCH, 62u, false, INSTR_SIZE_16BIT},
        {"JEQ D15, D[b] (0x3E)", iw::s16(0x3E, 2, 4), TFIT_BRANCH, 4u, false, INSTR_SIZE_16BIT},
        {"JEQ D15, D[b] (0xBE)", iw::s16(0xBE, 2, 4), TFIT_BRANCH, 36u, false, INSTR_SIZE_16BIT},
        {"JNE D15, D[b] (0x7E)", iw::s16(0x7E, 0, 4), TFIT_BRANCH, 0u, false, INSTR_SIZE_16BIT},
        {"JNE D15, D[b] (0xFE)", iw::s16(0xFE, 0, 4), TFIT_BRANCH, 32u, false, INSTR_SIZE_16BIT},
        {"JZ.T D15 (0x2E)", iw::s16(0x2E, 3, 5), TFIT_BRANCH, 6u, false, INSTR_SIZE_16BIT},
        {"JLTZ (0x0E)", iw::s16(0x0E, 7, 2), TFIT_BRANCH, 14u, false, INSTR_SIZE_16BIT},
    };
    // All rows run on the one fixture decoder in order; SCOPED_TRACE adds the row name to any
    // failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dec.decode(c.word), c.size);
        tricore_flow_instr_type_et flow = TFIT_UNKNOWN;
        // Sentinels: displ starts at 0xDEADBEEF and absolute at the opposite of the expected
        // value, so the checks pass only if get_instruction_info writes all three outputs for a
        // flow instruction.
        uint32_t displ = 0xDEADBEEF;
        bool absolute = !c.absolute;
        // True marks a word that changes flow; on failure the rendered text is streamed to show
        // what the word decoded as.
        EXPECT_TRUE(dec.get_instruction_info(&flow, &displ, &absolute)) << dec.get_disassembled_instruction();
        EXPECT_EQ(flow, c.flow);
        EXPECT_EQ(displ, c.displ);
        EXPECT_EQ(absolute, c.absolute);
    }
}

// After a branch (disp24 all ones), decoding NOP must make get_instruction_info return false and
// write TFIT_NONE, while leaving displ (77) and absolute untouched. Nothing of the earlier branch
// may reach the out parameters.
TEST_F(DecoderTest, NonFlowAfterFlowLeavesTheCallersValues) {
    dec.decode(0xFFFFFF1Du);
    tricore_flow_instr_type_et flow = TFIT_UNKNOWN;
    uint32_t displ = 0;
    bool absolute = true;
    ASSERT_TRUE(dec.get_instruction_info(&flow, &displ, &absolute));
    dec.decode(0x0000u);  // NOP
    flow = TFIT_UNKNOWN;
    displ = 77;
    absolute = true;
    EXPECT_FALSE(dec.get_instruction_info(&flow, &displ, &absolute));
    EXPECT_EQ(flow, TFIT_NONE);
    EXPECT_EQ(displ, 77u);
    EXPECT_TRUE(absolute);
}

// For each word, the decode state must hold the expected raw register fields, displacement and
// three immediates. It must also keep the full word, and in instruction its low 32 bits.
TEST_F(DecoderTest, OperandsAndConstants) {
    struct Case {
        const char* what;
        int64_u word;
        uint32_t ra, rb, rc, rd;
        uint32_t displ, i1, i2, i3;
    };
    // Immediates follow each format's extension. MOVH puts const16 0x8000 in the upper half
    // (0x80000000), MOV sign-extends it to 0xFFFF8000, and MOV.U keeps 0x8000. A signed const9
    // 0x100 becomes 0xFFFFFF00, AND keeps 0x1FF, and HVCALL and MTDCR never extend. Offsets extend
    // too: off10 0x3FC is -4, and an all-ones off18 shifted by 14 gives 0xFFFFC000. 16-bit loads
    // scale off4 by the access size (3 gives 12, 6 or 3) and const8 by 4 (0xFF gives 0x3FC).
    // Register fields keep their raw bits even under a constant, so ADDI with 0xFFFF reads rb and
    // rd as 0xF.
    const Case cases[] = {
        {"MOVH const16 0x8000", iw::rlc(0x7B, 0, 0x8000, 3), 0, 0, 3, 8, 0, 0x80000000u, 0, 0},
        {"MOV const16 0x8000 (signed)", iw::rlc(0x3B, 0, 0x8000, 3), 0, 0, 3, 8, 0, 0xFFFF8000u, 0, 0},
        {"MOV.U const16 0x8000", iw::rlc(0xBB, 0, 0x8000, 3), 0, 0, 3, 8, 0, 0x8000u, 0, 0},
        {"ADDI signed const16", iw::rlc(0x1B, 2, 0xFFFF, 4), 2, 0xF, 4, 0xF, 0, 0xFFFFFFFFu, 0, 0},
        {"ADD const9 signed", iw::rc(0x8B, 0x00, 1, 0x100, 2), 1, 0, 2, 0, 0, 0xFFFFFF00u, 0, 0},
        {"AND const9 unsigned", iw::rc(0x8F, 0x08, 1, 0x1FF, 2), 1, 0xF, 2, 1, 0, 0x1FFu, 0, 0},
        {"INSERT const4/pos/width", iw::rc(0xB7, 0, 1, 0, 2) | 7u << 12 | 4u << 16 | 8u << 23, 1, 7, 2, 4, 0, 7, 8, 4},
        {"EXTR pos/width", 0x37u | 1u << 8 | 2u << 21 | 4u << 16 | 9u << 23 | 3u << 28, 1, 0, 3, 4, 0, 9, 4, 0},
        {"AND.T bit positions", 0x87u | 2u << 8 | 4u << 12 | 3u << 16 | 5u << 23 | 1u << 28, 2, 4, 1, 2, 0, 3, 5, 0},
        {"MUL.H n", iw::rr1(0xB3, 0x19, 2, 3, 4, 1), 2, 3, 4, 0, 0, 1, 0, 0},
        {"HVCALL const9 never extended", iw::rc(0xAD, 0x02, 0, 0x1FF, 0), 0, 0xF, 0, 0, 0, 0x1FFu, 0, 0},
        {"MTDCR const16 never extended", iw::rlc(0xCF, 2, 0x8234, 0), 2, 4, 0, 8, 0, 0x8234u, 0, 0},
        {"LD.W BO off10 -4", iw::bo(0x09, 0x24, 2, 4, 0x3FC), 2, 4, 0xF, 9, 0xFFFFFFFCu, 0, 0, 0},
        {"LD.W BOL off16", 0x19u | 2u << 8 | 4u << 12 | 0x3Fu << 16 | 0x3Fu << 22 | 0xFu << 28, 2, 4, 0xF, 0xF,
         0xFFFFFFFFu, 0, 0, 0},
        {"LD.W ABS", iw::abs18(0x85, 0, 3, 0xD0003C55u), 3, 0xD, 1, 3, 0xD0003C55u, 0, 0, 0},
        {"ST.T ABSB", 0xD5u | 5u << 8 | 1u << 11 | iw::abs18(0, 0, 0, 0x90000004u), 13, 9, 0, 0, 0x90000004u, 5, 1, 0},
        {"LHA off18 << 14", 0xC5u | 1u << 26 | 0xFu << 12 | 0x3Fu << 16 | 0xFu << 22 | 0xFu << 28, 0, 0xF, 0xF, 7,
         0xFFFFC000u, 0, 0, 0},
        {"CACHEI.I BO off10", iw::bo(0x89, 0x2A, 0, 4, 0x201), 0, 4, 8, 0xA, 0xFFFFFE01u, 0, 0, 0},
        {"16-bit MOV const4 signed", iw::s16(0x82, 3, 0x8), 3, 8, 0, 0, 0, 0xFFFFFFF8u, 0, 0},
        {"16-bit ADD const4 signed", iw::s16(0xC2, 3, 0x7), 3, 7, 0, 0, 0, 7u, 0, 0},
        {"16-bit LD.W [A15] off4 x4", iw::s16(0x48, 2, 3), 2, 3, 0, 0, 12u, 0, 0, 0},
        {"16-bit LD.BU [A15] off4 x1", iw::s16(0x08, 2, 3), 2, 3, 0, 0, 3u, 0, 0, 0},
        {"16-bit LD.H [A15] off4 x2", iw::s16(0x88, 2, 3), 2, 3, 0, 0, 6u, 0, 0, 0},
        {"16-bit LD.W D15, [A[b]] off4 x4", iw::s16(0x4C, 5, 2), 15, 2, 0, 0, 20u, 0, 0, 0},
        {"16-bit LD.BU D15, [A[b]] off4 x1", iw::s16(0x0C, 5, 2), 15, 2, 0, 0, 5u, 0, 0, 0},
        {"16-bit LD.W D15, [A10] const8 x4", 0xFF58u, 0xF, 0xF, 0, 0, 0x3FCu, 0xFFu, 0, 0},
        {"16-bit MOV D15, const8", 0x80DAu, 0, 8, 0, 0, 0x200u, 0x80u, 0, 0},
        {"16-bit ADDSC.A n", 0x3410u | 0xC0u, 4, 3, 0, 0, 0, 3u, 0, 0},
        {"16-bit with an upper half", 0xFFFF0000u | iw::s16(0x82, 1, 2), 1, 2, 0, 0, 0, 2u, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dec.decode(c.word);
        // An ILLEGAL decode would make the field checks below meaningless, so each row must name a
        // defined instruction.
        EXPECT_STRNE(dec.current_mnemonic(), "ILLEGAL");
        EXPECT_EQ(st().ra, c.ra);
        EXPECT_EQ(st().rb, c.rb);
        EXPECT_EQ(st().rc, c.rc);
        EXPECT_EQ(st().rd, c.rd);
        EXPECT_EQ(st().displ, c.displ);
        EXPECT_EQ(st().immedop1, c.i1);
        EXPECT_EQ(st().immedop2, c.i2);
        EXPECT_EQ(st().immedop3, c.i3);
        // full_instr keeps the whole 64-bit word as passed, upper halfword included, as the last
        // row shows with 0xFFFF above a 16-bit MOV.
        EXPECT_EQ(st().full_instr, c.word);
        EXPECT_EQ(st().instruction, static_cast<uint32_t>(c.word));
    }
}

// Each row gives the register a word writes: its number in rwb, WB_DATA or WB_ADDR in a_d_reg, and
// its printed name in rwb_str. Implicit writes count too: JL and CALL write A11, FCALL writes A10,
// post-increment and circular stores write their base A[b], and the 16-bit LD.W from [A[b]] writes
// D15.
TEST_F(DecoderTest, WrittenRegister) {
    struct Case {
        const char* what;
        int64_u word;
        uint32_t rwb;
        zemt_wb_kind_enum kind;
        const char* text;
    };
    const Case cases[] = {
        {"ADD D[c]", iw::rr(0x0B, 0x00, 1, 2, 9), 9, WB_DATA, "D9"},
        {"MUL.H E[c]", iw::rr1(0xB3, 0x19, 2, 3, 4, 1), 4, WB_DATA, "E4"},
        {"LD.DD Q[a]", iw::bo(0x09, 0x09, 6, 2, 0), 6, WB_DATA, "Q6"},
        {"LD.A A[a]", iw::bo(0x09, 0x26, 12, 2, 0), 12, WB_ADDR, "A12"},
        {"ST.W post-increment writes A[b]", iw::bo(0x89, 0x04, 1, 13, 4), 13, WB_ADDR, "A13"},
        {"ST.A circular writes the pair A[b]", iw::bo(0xA9, 0x16, 1, 6, 4), 6, WB_ADDR, "A6"},
        {"JL writes A11", iw::b24(0x5D, 8), 11, WB_ADDR, "A11"},
        {"CALL writes A11", iw::b24(0x6D, 8), 11, WB_ADDR, "A11"},
        {"FCALL writes A10", iw::b24(0x61, 8), 10, WB_ADDR, "A10"},
        {"16-bit SUB.A A10", 0x1020u, 10, WB_ADDR, "A10"},
        {"16-bit EQ writes D15", iw::s16(0xBA, 2, 1), 15, WB_DATA, "D15"},
        {"16-bit LD.A A15 from [A10]", iw::s16(0xD8, 0, 2), 15, WB_ADDR, "A15"},
        {"16-bit LD.W D15 from [A[b]] forces ra 15", iw::s16(0x4C, 5, 2), 15, WB_DATA, "D15"},
        {"16-bit LOOP writes A[b]", iw::s16(0xFC, 1, 7), 7, WB_ADDR, "A7"},
        {"16-bit MOV E[a], const4", iw::s16(0xD2, 4, 1), 4, WB_DATA, "E4"},
        {"DISABLE D[a]", iw::sys(0x0F, 5), 5, WB_DATA, "D5"},
        {"JNEI writes D[a]", iw::brr(0x9F, 0, 3, 1, 2), 3, WB_DATA, "D3"},
        {"CADD (wb 2) as a data register", iw::rr(0x2B, 0, 1, 2, 3) | 4u << 24, 3, WB_DATA, "D3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dec.decode(c.word);
        EXPECT_STRNE(dec.current_mnemonic(), "ILLEGAL");
        EXPECT_EQ(st().rwb, c.rwb);
        EXPECT_EQ(st().a_d_reg, static_cast<uint32_t>(c.kind));
        EXPECT_STREQ(st().rwb_str, c.text);
    }
}

// A word that writes nothing still sets rwb and a_d_reg (RET gives 11 and WB_DATA, NOP gives 0).
// It leaves rwb_str as the last writer left it, so that text depends on the order of decodes.
TEST_F(DecoderTest, NoWriteKeepsTheRegisterTextOfTheInstructionBefore) {
    dec.decode(iw::rr(0x0B, 0x00, 1, 2, 9));  // ADD D9
    ASSERT_STREQ(st().rwb_str, "D9");
    dec.decode(iw::sys(0x06, 0));  // RET: wb 0, wb_reg 12
    EXPECT_EQ(st().rwb, 11u);
    EXPECT_EQ(st().a_d_reg, static_cast<uint32_t>(WB_DATA));
    EXPECT_STREQ(st().rwb_str, "D9");
    dec.decode(0x0000u);  // NOP
    EXPECT_EQ(st().rwb, 0u);
    EXPECT_STREQ(st().rwb_str, "D9");
}

// A decode without text (the flow pass and the record walks) leaves every part of the decode
// state a decode leaves, also what carries over to the next word (the written-register text),
// and keeps the text last rendered.
TEST_F(DecoderTest, DecodeWithoutTextLeavesTheStateOfADecode) {
    // This second decoder always renders text and supplies the reference state for each word.
    DisasmDecoder plain(TC_18);
    plain.new_instr_architecture(TC_18);
    std::vector<int64_u> words;
    // The word list is every even halfword under the fixed upper half 0xABCD, then 200000
    // pseudo-random words with bit 0 forced on, so those take the 32-bit path.
    for (uint32_t h = 0; h < 0x10000; h += 2) words.push_back(0xABCD0000u | h);
    uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 200000; ++i) {
        // An xorshift step with shifts 13, 7 and 17, chained with the comma operator. The fixed
        // seed repeats the same sequence on every run.
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        words.push_back(x | 1u);
    }
    // bad caps the failure reports at five so that one systematic difference does not flood the
    // log; the loop stops after the fifth.
    int bad = 0;
    for (size_t i = 0; i < words.size() && bad < 5; ++i) {
        const tricore_instr_size want = plain.decode(words[i]);
        // Every fourth word with its text, the others without.
        const bool text = i % 4 == 0;
        // decode_without_text must leave the previous text in place, so for those words the
        // expected text is this saved one, not the reference text.
        const std::string before = dec.get_disassembled_instruction();
        const tricore_instr_size got = text ? dec.decode(words[i]) : dec.decode_without_text(words[i]);
        const decode_table2& a = plain.get_decode_state();
        const decode_table2& b = st();
        tricore_flow_instr_type_et fa = TFIT_UNKNOWN, fb = TFIT_UNKNOWN;
        uint32_t ta = 0, tb = 0;
        bool aa = false, ab = false;
        const std::string want_text = text ? plain.get_disassembled_instruction() : before;
        // The comparison covers every field. It includes the carried-over rwb_str, the format
        // handler pointer am, and get_instruction_info's return value and all three outputs.
        const bool same = got == want && a.op == b.op && a.ra == b.ra && a.rb == b.rb && a.rc == b.rc &&
                          a.rd == b.rd && a.rwb == b.rwb && a.displ == b.displ && a.immedop1 == b.immedop1 &&
                          a.immedop2 == b.immedop2 && a.immedop3 == b.immedop3 && a.a_d_reg == b.a_d_reg &&
                          a.am == b.am && std::strcmp(a.rwb_str, b.rwb_str) == 0 &&
                          plain.get_instruction_info(&fa, &ta, &aa) == dec.get_instruction_info(&fb, &tb, &ab) &&
                          fa == fb && ta == tb && aa == ab &&
                          want_text == dec.get_disassembled_instruction();
        // Short-circuit evaluation means bad is only incremented for a mismatch.
        if (!same && ++bad <= 5) ADD_FAILURE() << "word " << std::hex << words[i] << (text ? " with text" : "");
    }
}

// A word without a table entry still gets its size from bit 0 and register fields from the raw
// bits, while op is 0 and the format is DAA_INVALID. For 0x320A, ra is 2 (bits 8..11) and rb is 3
// (bits 12..15).
TEST_F(DecoderTest, UndefinedWordsDecodeAsIllegal) {
    // 16-bit primary without rows: size from bit 0, register fields still taken apart.
    EXPECT_EQ(dec.decode(0x320Au), INSTR_SIZE_16BIT);
    EXPECT_STREQ(dec.current_mnemonic(), "ILLEGAL");
    EXPECT_EQ(dec.current_decode_format(), DAA_INVALID);
    EXPECT_EQ(st().op, 0u);
    EXPECT_EQ(st().ra, 2u);
    EXPECT_EQ(st().rb, 3u);
    EXPECT_EQ(dec.decode(0xF0123521u), INSTR_SIZE_32BIT);
    EXPECT_STREQ(dec.current_mnemonic(), "ILLEGAL");
    EXPECT_EQ(st().rc, 0xFu);
    EXPECT_EQ(st().rd, 0x0u);
    tricore_flow_instr_type_et flow = TFIT_UNKNOWN;
    uint32_t displ = 5;
    bool absolute = false;
    // An illegal word is not a flow instruction, so get_instruction_info returns false and writes
    // TFIT_NONE.
    EXPECT_FALSE(dec.get_instruction_info(&flow, &displ, &absolute));
    EXPECT_EQ(flow, TFIT_NONE);
    EXPECT_EQ(dec.get_decode_function_ptr(), Decoder::s_decode_function_ptr[DAA_INVALID]);
}

// For LD.W with post-increment, the table entry gives class 2, wb 1, wb_reg 1, load/store size 4
// and key 378, and am equals the handler of its format. get_mnemonic_from_opcode looks up by
// primary and secondary opcode and returns nullptr when nothing matches.
TEST_F(DecoderTest, AccessorsAndRebuild) {
    dec.decode(iw::bo(0x09, 0x04, 2, 4, 16));
    EXPECT_STREQ(dec.current_mnemonic(), "LD.W");
    EXPECT_EQ(dec.current_decode_format(), DBO_X_post_c);
    EXPECT_EQ(dec.current_instr_class(), 2u);
    EXPECT_EQ(dec.current_wb(), 1u);
    EXPECT_EQ(dec.current_wb_reg(), 1u);
    EXPECT_EQ(dec.current_LS_size_offset(), 4u);
    EXPECT_EQ(st().op, 378u);
    EXPECT_EQ(dec.get_decode_function_ptr(), Decoder::s_decode_function_ptr[DBO_X_post_c]);
    EXPECT_EQ(st().am, Decoder::s_decode_function_ptr[DBO_X_post_c]);
    EXPECT_STREQ(dec.get_mnemonic_from_opcode(0x09, 0x04), "LD.W");
    EXPECT_EQ(dec.get_mnemonic_from_opcode(0x0A, 0), nullptr);

    // After a rebuild the state refers to the new tables, never to freed entries.
    dec.new_instr_architecture(TC_18);
    EXPECT_STREQ(dec.current_mnemonic(), "LD.W");
    dec.new_instr_architecture(TC_16);
    dec.decode(iw::s16(0xDC, 2, 1));  // the 16-bit CALLI does not exist before 1.8
    EXPECT_STREQ(dec.current_mnemonic(), "ILLEGAL");
    dec.decode(0x4Bu | 0x30u << 20 | 2u << 16);
    EXPECT_STREQ(dec.current_mnemonic(), "COP2RR");
}

}  // namespace

namespace {

// What decoding leaves of a word: size, flow type, target and text.
struct Decoded {
    tricore_instr_size size;
    bool changes_flow;
    tricore_flow_instr_type_et flow;
    uint32_t target;
    bool absolute;
    std::string text;
    // The defaulted comparison covers every field, text included, so one ASSERT_EQ checks size,
    // flow result and rendering together.
    bool operator==(const Decoded&) const = default;
};
// Collects everything a caller can read after one decode. changes_flow is get_instruction_info's
// return value, and flow, target and absolute keep their zero initialisation from r{} wherever the
// call leaves them.
Decoded decodeWord(DisasmDecoder& d, uint64_t word) {
    Decoded r{};
    r.size = d.decode(word);
    r.changes_flow = d.get_instruction_info(&r.flow, &r.target, &r.absolute);
    r.text = d.get_disassembled_instruction();
    return r;
}

}  // namespace

// A 16-bit instruction decodes the same whatever halfword follows it: a word read with four
// bytes and the same code read with two stand for one instruction.
TEST_F(DecoderTest, SixteenBitInstructionIgnoresTheNextHalfword) {
    // Each even halfword is decoded alone, then with four different upper halves, one of them
    // derived from the halfword itself, and all results must be equal. ASSERT stops at the first
    // mismatch, since the loop makes 32768 times five decodes.
    for (uint32_t half = 0; half < 0x10000; half += 2) {
        const Decoded alone = decodeWord(dec, half);
        for (const uint32_t next : {0x0001u, 0xFFFFu, 0x1234u, half ^ 0x5555u}) {
            const Decoded with_next = decodeWord(dec, half | (next << 16));
            ASSERT_EQ(alone, with_next) << std::hex << half << " followed by " << next;
        }
    }
}
