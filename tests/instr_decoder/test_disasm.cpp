// Disassembler texts: one word per telling format, and a sweep over every entry.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "decoder_disasm.h"
#include "instr_words.h"

namespace {

// Each TEST_F gets its own TC_18 decoder. text returns a copy of the rendering, so a later decode
// cannot change a string already returned.
class DisasmTest : public ::testing::Test {
protected:
    DisasmTest() : dec(TC_18) { dec.new_instr_architecture(TC_18); }
    // Renders one word and hands back its text as a std::string.
    std::string text(int64_u word) {
        dec.decode(word);
        return dec.get_disassembled_instruction();
    }
    DisasmDecoder dec;
};

// One word per output format, named in the trailing comments, with its exact text. Immediates
// print as lowercase hex with 0x, and sign-extended values print as 32-bit hex (-16 is
// 0xfffffff0). Addressing modes print as [A+]n, [+A], [P+c] and [P+r]. Loads at A10 show the byte
// offset (const8 0x0B times 4 is 0x2c), SLRO offsets are already in bytes, and an SC constant that
// is no offset stays unscaled (0xb). Doubleword address loads print the pair as P.
TEST_F(DisasmTest, TellingFormats) {
    struct Case {
        int64_u word;
        const char* text;
    };
    const Case cases[] = {
        {0x0Au, "ILLEGAL"},
        {0xF0123521u, "ILLEGAL"},
        {iw::bo(0x09, 0x04, 2, 4, 16), "LD.W D2, [A4+]4, 0x10"},              // BO_X_post_c
        {iw::bo(0x09, 0x09, 6, 2, 0x3F0), "LD.DD Q6, [A2+]16, 0xfffffff0"},   // BO_X_post_c, 128 bits
        {iw::s16(0x44, 2, 4), "LD.W D2, [A4+]4"},                             // SLR_X_impl_post
        {0xFE3Cu, "J 0xfffffffc"},                                            // SB___c, backward
        {iw::abs18(0x85, 0, 3, 0xD0000010u), "LD.W D3, 0xd0000010"},          // ABS_X_c
        {iw::abs18(0xC5, 0, 3, 0xD0000010u), "LEA A3, 0xd0000010"},
        {iw::abs18(0xA5, 3, 2, 0x80000040u), "ST.DA 0x80000040, P2"},         // ABS___c_Ps1
        {0xD5u | 5u << 8 | 1u << 11 | iw::abs18(0, 0, 0, 0x90000004u), "ST.T 0x90000004, 0x5, 0x1"},  // ABSB
        {iw::b24(0x61, 0x10), "FCALL 0x20"},                                  // B___c_asp_alink
        {iw::b24(0xE1, 0x100000), "FCALLA 0x10000000"},
        {0x87u | 2u << 8 | 4u << 12 | 3u << 16 | 5u << 23 | 1u << 28, "AND.T D1, D2, 0x3, D4, 0x5"},
        {0xC7u | 2u << 8 | 4u << 12 | 3u << 16 | 5u << 23 | 1u << 28, "OR.AND.T D1, D2, 0x3, D4, 0x5"},
        {iw::bo(0x89, 0x29, 2, 3, 0x3FC), "ST.DD [A3], 0xfffffffc, Q2"},      // BO___base_offset_c_Qs1
        {iw::bo(0xA9, 0x15, 2, 4, 8), "ST.D [P4+c], 0x8, E2"},                // BO___circ_c_Es1
        {iw::bo(0x69, 0x11, 2, 4, 8), "LDMST [P4+c], 0x8, E2"},
        {iw::bo(0x29, 0x04, 1, 2, 0), "LD.W D1, [P2+r]"},                     // BO_X_brev
        {iw::bo(0x89, 0x16, 2, 4, 4), "ST.A [+A4], 0x4, A2"},                 // BO___pre_c_as1
        {iw::brr(0xDF, 0, 1, 0xF, 4), "JEQ D1, 0xffffffff, 0x8"},             // BRC___ds1_c_c
        {iw::brr(0xDF, 1, 1, 0x7, 0x7FFE), "JNE D1, 0x7, 0xfffffffc"},
        {iw::brr(0xFD, 0, 0, 3, 0x7FFE), "LOOP A3, 0xfffffffc"},              // BRR___as2_c
        {iw::rc(0x8B, 0x20, 2, 0x1FF, 5), "AND.EQ D5, D2, 0xffffffff"},       // RC___dd_ds1_c
        {iw::rc(0xB7, 0, 1, 0, 2) | 7u << 12 | 4u << 16 | 8u << 23, "INSERT D2, D1, 0x7, 0x8, 0x4"},  // RCPW
        {0x97u | 1u << 8 | 3u << 12 | 4u << 24 | 6u << 28, "INSERT D6, D1, 0x3, E4"},                 // RCRR
        {iw::rlc(0xCF, 2, 0x1234, 0), "MTDCR 0x1234, E2"},                    // RLC___c_Es1
        {iw::rr(0x01, 0x62, 1, 2, 3), "ADDSC.AT A3, A2, D1"},                 // RR_X_as2_ds1
        {iw::rr(0x4B, 0x20, 2, 3, 4) | 1u << 16, "DIV E4, D2, D3"},           // RR_X_ds1_ds2_n
        {iw::rr(0x2D, 0x01, 4, 0, 0), "FCALLI A4"},                           // RR___as1_asp_alink
        {iw::rr1(0xB3, 0x19, 2, 3, 4, 1), "MUL.H E4, D2, D3LU, 0x1"},         // RR1_X_ds1_ds2_lu_c
        {iw::rr1(0x93, 0x05, 2, 3, 4, 1), "MUL.Q D4, D2L, D3L, 0x1"},         // RR1_X_ds1_l_ds2_l_c
        {iw::rrr1(0x43, 0x1C, 2, 3, 6, 8, 1), "MADD.Q E8, E6, D2U, D3U, 0x1"},  // RRR1_X_Es3_ds1_u_ds2_u_c
        {iw::rr(0x17, 0, 1, 2, 6) | 4u << 24, "INSERT D6, D1, D2, E4"},       // RRRR_X_ds1_ds2_Es3
        {iw::s16(0x2E, 3, 5), "JZ.T D15, 0x5, 0x6"},                          // SBRN___d15_bit_c
        {iw::s16(0xAE, 3, 5), "JNZ.T D15, 0x5, 0x6"},
        {0x20D8u, "LD.A A15, [A10], 0x80"},                                   // SC_Xa15_base_offset10_c
        {0x1020u, "SUB.A A10, 0x10"},                                         // SC___asp_c
        {iw::s16(0x48, 2, 3), "LD.W D2, [A15], 0xc"},                         // SLRO_X_base_offset15_c
        {iw::s16(0xBA, 2, 0xF), "EQ D15, D2, 0xffffffff"},                    // SRC_Xd15_ds1_c
        {iw::s16(0xFA, 2, 0x7), "LT D15, D2, 0x7"},
        {iw::s16(0x9A, 2, 0x7), "ADD D15, D2, 0x7"},                          // SRC_Xd15_ds1_c
        {iw::s16(0x8A, 2, 0x7), "CADD D2, D15, 0x7"},                         // SRC___d15_ds1_c
        {iw::s16(0x90, 3, 4) | 0x80u, "ADDSC.A A3, A4, D15, 0x2"},            // SRRS_X_as2_d15_c
        {iw::s16(0x10, 3, 4), "ADDSC.A A3, A4, D15, 0x0"},
        {iw::s16(0x64, 1, 4), "ST.W [A4+]4, D1"},                             // SSR___impl_post_ds1
        {iw::s16(0xE8, 2, 1), "ST.A [A15], 0x4, A2"},                         // SSRO___base_offset15_c_as1
        {iw::sys(0x0F, 5), "DISABLE D5"},                                     // SYS_X
        {iw::sys(0x03, 0), "FRET"},                                           // SYS___asp_alink
        {0x7000u, "FRET"},                                                    // SR___asp_alink
        {iw::sys(0x17, 0), "RFH"},
        {0x0000u, "NOP"},
        {0xA000u, "DEBUG"},
        {iw::b24(0x6D, 8), "CALL 0x10"},
        {iw::rr(0x2D, 0x00, 2, 0, 0), "CALLI A2"},
        {iw::s16(0xDC, 2, 1), "CALLI A2"},
        {iw::rr(0x0B, 0x00, 1, 2, 9), "ADD D9, D1, D2"},
        {iw::rr(0x0B, 0x81, 1, 2, 4), "MOV E4, D1, D2"},                      // RR_X_ds1_ds2 with a pair
        {iw::rlc(0x7B, 0, 0xABCD, 3), "MOVH D3, 0xabcd0000"},
        {0x4Bu | 0x30u << 20 | 2u << 16 | 4u << 8 | 6u << 28, "ABS.DF E6, E4"},
        // Forms with implied registers or scaled offsets print what the instruction does, and
        // their neighbours keep their texts.
        // Word loads and stores at A10 + 4 x const8.
        {0x0B58u, "LD.W D15, [A10], 0x2c"},
        {0xFF58u, "LD.W D15, [A10], 0x3fc"},
        {0x0B78u, "ST.W [A10], 0x2c, D15"},
        {0x00D8u, "LD.A A15, [A10], 0x0"},
        {0x0BF8u, "ST.A [A10], 0x2c, A15"},
        {0x0B48u, "LD.W D11, [A15], 0x0"},  // SLRO: already the byte offset
        {0x0B20u, "SUB.A A10, 0xb"},        // SC constant that is no offset
        // Conditional moves and adds write D[a] from D15 and a register or constant.
        {0x422Au, "CMOV D2, D15, D4"},
        {0x426Au, "CMOVN D2, D15, D4"},
        {iw::s16(0xAA, 2, 0x7), "CMOV D2, D15, 0x7"},
        {iw::s16(0xEA, 2, 0xF), "CMOVN D2, D15, 0xffffffff"},
        {iw::s16(0x8A, 2, 0x7), "CADD D2, D15, 0x7"},
        {iw::s16(0xCA, 9, 0x8), "CADDN D9, D15, 0xfffffff8"},
        {iw::s16(0x9A, 2, 0x7), "ADD D15, D2, 0x7"},  // writes D15 indeed
        {0x421Au, "ADD D15, D2, D4"},
        // Double-word loads of address registers fill a pair, named as the stores name it.
        {iw::bo(0x09, 0x27, 12, 3, 0), "LD.DA P12, [A3], 0x0"},
        {iw::bo(0x09, 0x07, 4, 2, 8), "LD.DA P4, [A2+]8, 0x8"},
        {iw::bo(0x09, 0x17, 4, 2, 8), "LD.DA P4, [+A2], 0x8"},
        {iw::bo(0x29, 0x17, 4, 2, 8), "LD.DA P4, [P2+c], 0x8"},
        {iw::bo(0x29, 0x07, 4, 2, 0), "LD.DA P4, [P2+r]"},
        {iw::abs18(0x85, 3, 14, 0x80000040u), "LD.DA P14, 0x80000040"},
        {iw::bo(0x89, 0x27, 12, 3, 0), "ST.DA [A3], 0x0, P12"},
        {iw::bo(0x09, 0x25, 4, 2, 0), "LD.D E4, [A2], 0x0"},
        {iw::bo(0x09, 0x26, 4, 2, 0), "LD.A A4, [A2], 0x0"},
    };
    for (const Case& c : cases) {
        // The word is streamed in hex on failure, since the rows carry no names.
        EXPECT_EQ(text(c.word), c.text) << "word 0x" << std::hex << c.word;
    }
}

// Rendering must replace the previous text entirely: a long text followed by NOP and ILLEGAL must
// leave no trailing characters behind.
TEST_F(DisasmTest, ASecondDecodeReplacesTheWholeText) {
    ASSERT_EQ(text(0x87u | 2u << 8 | 4u << 12 | 3u << 16 | 5u << 23 | 1u << 28), "AND.T D1, D2, 0x3, D4, 0x5");
    EXPECT_EQ(text(0x0000u), "NOP");
    EXPECT_EQ(text(0x0Au), "ILLEGAL");
}

// For five versions, each table entry except key 0 is rebuilt into a word from its opcodes, once
// with the other bits clear and once with them set, and must decode back to the same key. The text
// must start with the mnemonic, stay under 64 characters, and use single spaces with none at the
// end. For formats whose name has X as its second part, the text must begin with the written
// register.
TEST_F(DisasmTest, TextsOfEveryVersionAndEntryStayShortAndStartWithTheMnemonic) {
    for (tricore_implementation_enum v : {TC_131, TC_16, TC_16P_BSTEP, TC_162P, TC_18}) {
        SCOPED_TRACE(v);
        DisasmDecoder d(v);
        for (const auto& [key, entry] : d.get_instruction_block().get_decode_map()) {
            if (key == 0) continue;
            // The primary opcode fills the low byte. op2_pos gives the position of the secondary
            // opcode, and a mask of 0 means the format has none.
            uint32_t w = static_cast<uint32_t>(entry->primary_opcode);
            const iw::Op2Pos pos = iw::op2_pos(w);
            if (pos.mask != 0) w |= static_cast<uint32_t>(entry->secondary_opcode) << pos.shift;
            // Words with primary 0x4B and 0x6B need a coprocessor number in bits 16 and 17 to
            // decode back to their entry. Classes 35 and 36 get 1, classes 37 and 38 get 2, COP3
            // mnemonics get 3, and all others get 0.
            if ((w & 0xFF) == 0x4B || (w & 0xFF) == 0x6B) {
                // coprocessor 1 for the floating-point classes, 2 for double precision, 3 for COP3*
                const uint32_t cls = entry->instr_class;
                const bool cop3 = std::strncmp(entry->Mnem, "COP3", 4) == 0;
                w |= (cls == 35 || cls == 36 ? 1u : cls == 37 || cls == 38 ? 2u : cop3 ? 3u : 0u) << 16;
            }
            for (uint32_t fill : {0u, 0xFFFFFFFFu}) {
                uint32_t word = w;
                if (fill != 0) {
                    // every register and constant field at its maximum
                    uint32_t used = 0xFFu | (pos.mask << (pos.shift < 0 ? 0 : pos.shift));
                    if ((w & 0xFF) == 0x4B || (w & 0xFF) == 0x6B) used |= 3u << 16;
                    word |= ~used;
                }
                d.decode(word);
                // A word that decoded to another key would make the checks below meaningless, so
                // this check stops the test.
                ASSERT_EQ(d.get_decode_state().op, key);
                const std::string t = d.get_disassembled_instruction();
                const std::string mnem = entry->Mnem;
                EXPECT_EQ(t.compare(0, mnem.size(), mnem), 0) << t;
                EXPECT_LT(t.size(), 64u) << t;
                EXPECT_NE(t.back(), ' ') << t;
                if (t.size() > mnem.size()) {
                    EXPECT_EQ(t[mnem.size()], ' ') << t;
                }
                EXPECT_EQ(t.find("  "), std::string::npos) << t;
                // Formats that print the written register first print the decoder's text for it.
                const char* name = nullptr;
                // The X-macro expands DECODER_GEN_FCT_LIST into one case per format, mapping D<fn>
                // to the string of fn. A format missing from the list leaves name null and fails
                // the ASSERT.
                switch (entry->decode_format) {
#define NAME_OF(fn, ...) \
    case D##fn:          \
        name = #fn;      \
        break;
                    DECODER_GEN_FCT_LIST(NAME_OF)
#undef NAME_OF
                default:
                    break;
                }
                ASSERT_NE(name, nullptr);
                const char* us = std::strchr(name, '_');
                // The first underscore followed by X and then another underscore or the end (as in
                // BO_X_post_c or SYS_X) marks a format that prints the written register first.
                // Such entries must have a nonzero wb.
                if (us != nullptr && us[1] == 'X' && (us[2] == '_' || us[2] == '\0')) {
                    EXPECT_NE(entry->wb, 0u) << name;
                    // A pair of address registers is named as the pair.
                    std::string dest = d.get_decode_state().rwb_str;
                    // For wb 3 with an address register, the text names the pair (P12 in LD.DA
                    // P12), so the first letter of rwb_str is replaced with P before comparing.
                    if (entry->wb == 3 && d.get_decode_state().a_d_reg == WB_ADDR) dest[0] = 'P';
                    // The comparison starts one character past the mnemonic, after its separating
                    // space.
                    EXPECT_EQ(t.compare(mnem.size() + 1, dest.size(), dest), 0) << t;
                }
            }
        }
    }
}

// Formats that no entry selects render by the same rule; every format operation writes a
// complete text of the current instruction.
TEST_F(DisasmTest, EveryFormatOperationRendersTheCurrentState) {
    // Format handlers can be called directly. Each renders the current state, here LD.W D1,
    // [P2+r], in its own layout and replaces the text: the index form prints [P2+i], and
    // AA_INVALID prints the mnemonic alone.
    dec.decode(iw::bo(0x29, 0x04, 1, 2, 0));  // LD.W D1, [P2+r]
    dec.BO_X_index();
    EXPECT_STREQ(dec.get_disassembled_instruction(), "LD.W D1, [P2+i]");
    dec.BO___index_Es1();
    EXPECT_STREQ(dec.get_disassembled_instruction(), "LD.W [P2+i], E1");
    dec.BO___brev_Qs1();
    EXPECT_STREQ(dec.get_disassembled_instruction(), "LD.W [P2+r], Q1");
    dec.RR___ds1_ds2_n();
    EXPECT_STREQ(dec.get_disassembled_instruction(), "LD.W D1, D2");
    dec.AA_INVALID();
    EXPECT_STREQ(dec.get_disassembled_instruction(), "LD.W");
    // Every entry of the handler table is invoked as a pointer to member on the same state. Each
    // must produce text that starts with the current mnemonic and stays under 64 characters.
    for (unsigned f = 0; f < MAX_DECODE_FUNCTIONS; ++f) {
        const PFV fn = Decoder::s_decode_function_ptr[f];
        (dec.*fn)();
        const std::string t = dec.get_disassembled_instruction();
        EXPECT_EQ(t.compare(0, 4, "LD.W"), 0) << f;
        EXPECT_LT(t.size(), 64u) << f;
    }
}

// Random words never overrun the text and always give some text.
TEST_F(DisasmTest, RandomWords) {
    // The fixed seed 11 makes the 200000 words identical on every run.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 200000; ++i) {
        const int64_u w = rng();
        const tricore_instr_size size = dec.decode(w);
        // Size depends on bit 0 alone, even for illegal words: 32-bit when it is set, 16-bit
        // otherwise.
        EXPECT_EQ(size, (w & 1) ? INSTR_SIZE_32BIT : INSTR_SIZE_16BIT);
        const size_t n = std::strlen(dec.get_disassembled_instruction());
        // Even an illegal word renders some text, and no text reaches 64 characters.
        ASSERT_GT(n, 0u);
        ASSERT_LT(n, 64u);
    }
}

}  // namespace
