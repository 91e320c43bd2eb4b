// Recorded outputs of the decoder and disassembler: every 16-bit halfword and a fixed sample of
// 32-bit words for every instruction-set version with tables. The texts and the whole decode
// state of each word are folded into hashes (eight blocks per word set, so a change points at
// its block); a set of literal lines keeps some texts readable. Faster decoders must reproduce
// all of it byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "decoder_disasm.h"
#include "instr_words.h"

namespace {

// The state is taken by reference, so successive calls continue one sequence, and each word list
// depends only on its fixed seed (16 or 32).
uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// FNV-1a over 64 bits: each byte is XORed in and then multiplied by the prime.
struct Fnv {
    uint64_t h = 0xCBF29CE484222325ull;
    void bytes(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001B3ull;
    }
    // Feeding the bytes low first keeps the hash independent of host byte order.
    void u32(uint32_t v) {
        unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        bytes(b, 4);
    }
    // The terminating NUL is included, so "AB" followed by "C" hashes differently from "A"
    // followed by "BC".
    void text(const char* s) { bytes(s, std::strlen(s) + 1); }
};

// Every halfword with bit 0 clear, the upper bits of the word random (a 16-bit instruction
// must not look at them).
std::vector<int64_u> words16() {
    std::vector<int64_u> out;
    uint64_t s = 16;
    // The low 16 bits are the halfword and the upper 48 are random, giving 32768 words.
    for (uint32_t h = 0; h < 0x10000; h += 2) out.push_back((splitmix64(s) & ~0xFFFFull) | h);
    return out;
}

// Every operation-field value (and coprocessor number) of every 32-bit primary with four random
// fillings of the other bits, then 2^18 random words.
std::vector<int64_u> words32() {
    std::vector<int64_u> out;
    uint64_t s = 32;
    // Only odd primaries are covered, since bit 0 set selects a 32-bit instruction.
    for (uint32_t op1 = 1; op1 < 0x100; op1 += 2) {
        const iw::Op2Pos pos = iw::op2_pos(op1);
        // Every value the secondary field can take is covered; a mask of 0x3F gives 64 values.
        const uint32_t n_op2 = pos.mask != 0 ? pos.mask + 1 : 1;
        // Primaries 0x4B and 0x6B also step bits 16 and 17 through all four values.
        const uint32_t n_cop = (op1 == 0x4B || op1 == 0x6B) ? 4 : 1;
        for (uint32_t op2 = 0; op2 < n_op2; ++op2) {
            for (uint32_t cop = 0; cop < n_cop; ++cop) {
                for (int k = 0; k < 4; ++k) {
                    const uint64_t r = splitmix64(s);
                    // Random bits fill every other field. The opcode byte, secondary field and
                    // coprocessor bits are then written over them, and the upper 32 bits of r are
                    // kept above the word.
                    uint32_t w = (static_cast<uint32_t>(r) & ~0xFFu) | op1;
                    if (pos.mask != 0) w = (w & ~(pos.mask << pos.shift)) | op2 << pos.shift;
                    if (n_cop == 4) w = (w & ~(3u << 16)) | cop << 16;
                    out.push_back((r & 0xFFFFFFFF00000000ull) | w);
                }
            }
        }
    }
    // Bit 0 is forced on so that the random tail decodes as 32-bit.
    for (int i = 0; i < (1 << 18); ++i) out.push_back(splitmix64(s) | 1u);
    return out;
}

// Eight block hashes over the texts and decode states of the words, decoded in order by one
// decoder (the written-register text carries over from one word to the next).
std::vector<uint64_t> block_hashes(DisasmDecoder& dec, const std::vector<int64_u>& words) {
    std::vector<uint64_t> out;
    // Rounding up lets eight blocks cover every word, with the last one possibly shorter. The
    // 32768 halfwords give 4096 per block.
    const size_t per_block = (words.size() + 7) / 8;
    for (size_t b = 0; b < 8; ++b) {
        Fnv f;
        // One decoder decodes the words in order, so rwb_str left by the previous word enters the
        // hash; reordering the words changes the hashes.
        for (size_t i = b * per_block; i < words.size() && i < (b + 1) * per_block; ++i) {
            const tricore_instr_size size = dec.decode(words[i]);
            const decode_table2& st = dec.get_decode_state();
            f.text(dec.get_disassembled_instruction());
            f.u32(size);
            // Both the returned size and the one the decoder keeps are hashed, so they must agree.
            f.u32(dec.get_instr_size());
            for (uint32_t v : {st.op, st.ra, st.rb, st.rc, st.rd, st.rwb, st.displ, st.immedop1, st.immedop2,
                               st.immedop3, st.a_d_reg, uint32_t(st.is_jump), uint32_t(st.is_absolute),
                               uint32_t(st.flow), st.instruction}) {
                f.u32(v);
            }
            // The whole array is hashed, bytes after the terminator included, so leftovers of a
            // longer earlier text count too.
            f.bytes(st.rwb_str, sizeof st.rwb_str);
            // Pointers differ between runs, so only whether am and instr_info match the format
            // handler and table entry is hashed.
            f.u32(st.am == Decoder::s_decode_function_ptr[dec.current_decode_format()]);
            f.u32(st.instr_info == dec.get_instruction_block().get_decode_table(st.op));
            tricore_flow_instr_type_et flow = TFIT_UNKNOWN;
            uint32_t target = 0xDEADBEEF;
            bool absolute = false;
            // The sentinel target 0xDEADBEEF is hashed as well, so a non-flow word must leave it
            // untouched to match.
            f.u32(dec.get_instruction_info(&flow, &target, &absolute));
            f.u32(flow);
            f.u32(target);
            f.u32(absolute);
        }
        out.push_back(f.h);
    }
    return out;
}

// Versions listed together share one row of eight 16-bit and eight 32-bit block hashes.
struct Golden {
    std::vector<tricore_implementation_enum> versions;  // versions with the same tables
    uint64_t h16[8];
    uint64_t h32[8];
};

// Recorded with the decoder and disassembler before their rewrite for speed; recorded again when
// the texts of the 16-bit loads and stores relative to A10 (byte offset), the 16-bit CMOV, CMOVN,
// CADD and CADDN (written register first) and LD.DA (pair P%u) were mended: the decode states
// and every other text stayed byte for byte.
const Golden kGolden[] = {
    {{TC_131, TC_1311},
     {0xFC2F9367E2699B26ull, 0x120517461D19B86Cull, 0x72A0EB6E37479C41ull, 0xC5A7EDB932E0A208ull,
      0x4241A3C5EF8E1D7Cull, 0x91F6C4537E8BCCA8ull, 0x121B4FBEFB71D2F4ull, 0xBA70C36ABAD70F38ull},
     {0xB315221F014E2A51ull, 0x53AF8948022F9022ull, 0xDC2F345D04B86CC3ull, 0x82107822C78B4C73ull,
      0xFB84C31198D1AAC3ull, 0xC65F7E9B8F2AF7E0ull, 0x45843FCA2E858E37ull, 0x12491A3B0D65AA50ull}},
    {{TC_16},
     {0xC815A255A7F05B14ull, 0x76113CEAA7B3AFC0ull, 0xB4ADCD112BB90D3Dull, 0x48E6E67CADA5A0C3ull,
      0x973A6A6FAF4E34F6ull, 0xEE9E389804EF1952ull, 0xBD1DA0C8CEEA9BCEull, 0x4E39CC4D4E457E0Eull},
     {0x0E9C365E6DFED4B0ull, 0x6A3BDBEEDEACCABEull, 0x71D61CC97EDDF74Bull, 0x8285CC5F1E0CFB34ull,
      0xA68623DE98EEB085ull, 0x718E65835D68546Cull, 0x5D052BAAB54241B3ull, 0x0F3C8D7CA30C6895ull}},
    {{TC_16P_DEMO, TC_16P_ASTEP, TC_16P_BSTEP, TC_16P_CSTEP, TC_16E_DEMO, TC_16E_ASTEP, TC_16E_BSTEP},
     {0xC815A255A7F05B14ull, 0x76113CEAA7B3AFC0ull, 0xB4ADCD112BB90D3Dull, 0x48E6E67CADA5A0C3ull,
      0x973A6A6FAF4E34F6ull, 0xEE9E389804EF1952ull, 0xBD1DA0C8CEEA9BCEull, 0x4E39CC4D4E457E0Eull},
     {0xEE4E5492A9C6EBFDull, 0x7C28A9619559CE51ull, 0x7DE0B1B57949BAB7ull, 0xDB06ED35B6185C38ull,
      0x097A80BC49B6E817ull, 0x5472E671AA11F7DFull, 0xB4DA1D964837B895ull, 0xF213A586163B6DECull}},
    {{TC_162P, TC_162P_BSTEP},
     {0xC815A255A7F05B14ull, 0x76113CEAA7B3AFC0ull, 0xB4ADCD112BB90D3Dull, 0x48E6E67CADA5A0C3ull,
      0x973A6A6FAF4E34F6ull, 0xEE9E389804EF1952ull, 0xBD1DA0C8CEEA9BCEull, 0x4E39CC4D4E457E0Eull},
     {0xF437BC18FE6BF014ull, 0x8C64627F4B4B4517ull, 0x8C10DD3192E31088ull, 0x0E7B25C9B00817F8ull,
      0x1326078C7059476Aull, 0xF30A60C6174CD531ull, 0x30291C50F901F319ull, 0x7B377B3AFFE7D50Eull}},
    {{TC_18_ASTEP, TC_18_ASTEP_NO_HV, TC_18_CS_ASTEP, TC_18_CS_ASTEP_NO_HV, TC_18, TC_18_NO_HV, TC_18_CS,
      TC_18_CS_NO_HV},
     {0x8D1416EDEC4D978Cull, 0x76113CEAA7B3AFC0ull, 0xB4ADCD112BB90D3Dull, 0x48E6E67CADA5A0C3ull,
      0x973A6A6FAF4E34F6ull, 0xEE9E389804EF1952ull, 0xBD1DA0C8CEEA9BCEull, 0x4E39CC4D4E457E0Eull},
     {0x5BEAEA75F2274539ull, 0x232875E365271796ull, 0x6F360F1EEACC4731ull, 0x11FA3FEA99D3FE95ull,
      0x1947944E9B2F3464ull, 0xF1CA8CC0F4BE1DB6ull, 0xC6B3A4487407920Cull, 0x093B17FB78AD8BF9ull}},
};

struct VersionCase {
    tricore_implementation_enum version;
    const Golden* golden;
};

// Produces one case per version, each pointing at its row in kGolden; that array is static, so the
// pointers stay valid.
std::vector<VersionCase> version_cases() {
    std::vector<VersionCase> out;
    for (const Golden& g : kGolden) {
        for (tricore_implementation_enum v : g.versions) out.push_back({v, &g});
    }
    return out;
}

class DecoderGolden : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DecoderGolden, TextsAndStatesMatchTheRecording) {
    const VersionCase& c = GetParam();
    // Each version gets a fresh decoder. The 16-bit pass runs first on the same decoder, so the
    // 32-bit hashes also depend on the state it leaves.
    DisasmDecoder dec(c.version);
    const std::vector<uint64_t> h16 = block_hashes(dec, words16());
    const std::vector<uint64_t> h32 = block_hashes(dec, words32());
    for (size_t b = 0; b < 8; ++b) {
        EXPECT_EQ(h16[b], c.golden->h16[b]) << "16-bit block " << b;
        EXPECT_EQ(h32[b], c.golden->h32[b]) << "32-bit block " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, DecoderGolden, ::testing::ValuesIn(version_cases()),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             // Names are built from the numeric enum value with a leading v.
                             return "v" + std::to_string(static_cast<unsigned>(info.param.version));
                         });

// Readable samples of the TC_18 texts: every 512th halfword and every 8192nd sampled 32-bit word.
TEST(DecoderGoldenLines, Tc18Texts) {
    struct Line {
        int64_u word;
        const char* text;
    };
    // The words are kept with the upper halves they were recorded with; the 16-bit ones carry
    // random bits there, which the decoder must ignore.
    const Line lines[] = {
        {0x5DE186DCBA770000u, "NOP"},
        {0xD4F844F893010400u, "NOP"},
        {0x131E78D983840800u, "NOP"},
        {0x7391234625780C00u, "NOP"},
        {0xD627D0DE39AD1000u, "ILLEGAL"},
        {0x77150F75BBA01400u, "ILLEGAL"},
        {0x49CC08CF0E031800u, "ILLEGAL"},
        {0x9F6862D7E0461C00u, "ILLEGAL"},
        {0xD2A3413724CF2000u, "ILLEGAL"},
        {0xAFBE2C4C39BD2400u, "ILLEGAL"},
        {0x2D178B23F1B62800u, "ILLEGAL"},
        {0x2B51D1CD0B002C00u, "ILLEGAL"},
        {0xA937621A42D53000u, "ILLEGAL"},
        {0xFDED99C280D03400u, "ILLEGAL"},
        {0x1ADC8952F46F3800u, "ILLEGAL"},
        {0xF94681B2F67A3C00u, "ILLEGAL"},
        {0x6D051863EAAD4000u, "ILLEGAL"},
        {0xC2D936246C7A4400u, "ILLEGAL"},
        {0xED45F75D6BC64800u, "ILLEGAL"},
        {0xC1E789D5F5124C00u, "ILLEGAL"},
        {0xEC3B5D1A7FAB5000u, "ILLEGAL"},
        {0x53E0349147ED5400u, "ILLEGAL"},
        {0x225D7D6E8BB85800u, "ILLEGAL"},
        {0x1DA687B6FCF45C00u, "ILLEGAL"},
        {0x5F9A7BBCB33D6000u, "ILLEGAL"},
        {0x36C03FDD28946400u, "ILLEGAL"},
        {0xA2F3A28AF2BF6800u, "ILLEGAL"},
        {0xBC4DC63E80B46C00u, "ILLEGAL"},
        {0xB2C65C131B437000u, "FRET"},
        {0x3D75EE6523D97400u, "FRET"},
        {0x199A94E31E717800u, "FRET"},
        {0x897AA29966657C00u, "FRET"},
        {0x523A54DFEAED8000u, "RFE"},
        {0x629360DAC75A8400u, "RFE"},
        {0xA3CFB6F186408800u, "RFE"},
        {0x82565D20753C8C00u, "RFE"},
        {0x540F1577A74E9000u, "RET"},
        {0xE033EF684A629400u, "RET"},
        {0x91DD586BD1F89800u, "RET"},
        {0x886E7E3025B69C00u, "RET"},
        {0xBA2C3FCFBCD2A000u, "DEBUG"},
        {0x153C1A8928EFA400u, "DEBUG"},
        {0xD2FAF8B88DA800u, "DEBUG"},
        {0x2F0E1D07CF30AC00u, "DEBUG"},
        {0x8CBE10C41221B000u, "ILLEGAL"},
        {0x24329873E7F8B400u, "ILLEGAL"},
        {0x86D23EFE0E16B800u, "ILLEGAL"},
        {0xB6547049377FBC00u, "ILLEGAL"},
        {0xD09521EBEB0C000u, "ILLEGAL"},
        {0xFCAC92EB3D1AC400u, "ILLEGAL"},
        {0x462F7B849BF6C800u, "ILLEGAL"},
        {0x822A51762536CC00u, "ILLEGAL"},
        {0x1BC92B546533D000u, "ILLEGAL"},
        {0x7F867EAABA3DD400u, "ILLEGAL"},
        {0x1F7F79DBB75DD800u, "ILLEGAL"},
        {0xC11F7E6EC067DC00u, "ILLEGAL"},
        {0xCF18B0218718E000u, "ILLEGAL"},
        {0x95F5E6A01898E400u, "ILLEGAL"},
        {0x3F0863F40CC2E800u, "ILLEGAL"},
        {0x9AC5DACE647CEC00u, "ILLEGAL"},
        {0x6B5DC7609753F000u, "ILLEGAL"},
        {0x40CA2B10677EF400u, "ILLEGAL"},
        {0x531D1D412AF3F800u, "ILLEGAL"},
        {0xB51E3A02AE54FC00u, "ILLEGAL"},
        {0xEAEB7F27B00E2401u, "MOV.AA A11, A2"},
        {0x8FA41EE400AD434Bu, "ILLEGAL"},
        {0xB5AFB71E12CB5573u, "ILLEGAL"},
        {0xEB21BF020ACB8C73u, "ILLEGAL"},
        {0x6A6D2A8880D8EC93u, "ILLEGAL"},
        {0xCB5DF1F8FC54D5B3u, "ILLEGAL"},
        {0x1F1466783F1BCBD5u, "ILLEGAL"},
        {0x5AA76BE343A69499u, "LD.A A4, [A9], 0x3926"},
        {0xFC6B654DF43C7705u, "LD.BU D7, 0x700003fc"},
        {0x78D5D8CF09A613CFu, "MTDCR 0x9a61, E3"},
        {0x878F17A33E961981u, "ILLEGAL"},
        {0xFA53FE22AFE56B07u, "XOR.T D10, D11, 0x5, D6, 0x1f"},
        {0x502629BE8A6FEFA5u, "ST.A 0xe000262f, A15"},
        {0x9AE8D2ED9707CE5Bu, "ILLEGAL"},
        {0xCADED577C12CDABFu, "JLT.U D10, 0xd, 0xffff8258"},
        {0x256D867C0ED9A3DBu, "ILLEGAL"},
        {0xD73DBC92D1D85A5u, "ST.DA 0x8000109d, P5"},
        {0x5585ACEC10FE1D9Fu, "JNEI D13, 0x1, 0x21fc"},
        {0x370CDED1CA9D9AD7u, "ILLEGAL"},
        {0x186E7FE482264783u, "ILLEGAL"},
        {0xD41976437F1C7151u, "ILLEGAL"},
        {0x24AFED4DBBB2AFEFu, "JNZ.T D15, 0x1a, 0x7764"},
        {0x902A576DDE9E15BDu, "JNZ.A A5, 0xffffbd3c"},
        {0xCDBB7EDB5A55E24Du, "MFCR D5, 0xa55e"},
        {0xC3E278108763B2EDu, "CALLA 0xb0050ec6"},
        {0x7825EC3A5E6D5A93u, "ILLEGAL"},
        {0x84DF28743C42BB4Du, "MFCR D3, 0xc42b"},
        {0x5BB7ABDF58D30DFu, "JNE D0, 0x3, 0xffffeb1a"},
        {0x6226EAF41E17B2F1u, "ILLEGAL"},
        {0xD1974EBB7534CDA9u, "ST.W [P12+c], 0x1f4, D13"},
        {0x7FAA5CAFB322A1CBu, "ILLEGAL"},
        {0x78AEF332A134BCF3u, "ILLEGAL"},
        {0x7150EC900D35E9A1u, "ILLEGAL"},
        {0x888907B1713D330Fu, "ILLEGAL"},
        {0x6CA936C8E3560BD7u, "ILLEGAL"},
        {0x298109CE9E28BA03u, "ILLEGAL"},
        {0xAF008A49C8520CFDu, "LOOPU 0xffff90a4"},
        {0xE9A42D8F9014F74Du, "MFCR D9, 0x14f"},
    };
    // The constructor is given the version and it is selected again, as in the fixtures; the lines
    // are then decoded in order on this one decoder.
    DisasmDecoder dec(TC_18);
    dec.new_instr_architecture(TC_18);
    for (const Line& l : lines) {
        dec.decode(l.word);
        EXPECT_STREQ(dec.get_disassembled_instruction(), l.text) << "word 0x" << std::hex << l.word;
    }
}

}  // namespace
