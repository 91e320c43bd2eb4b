// Instruction decoder and disassembler: the first input byte chooses one
// instruction-set version with tables, the rest is code, decoded from its start
// instruction by instruction (16 or 32 bits, as each one says). The decoders of all
// versions are built once per process, so no input pays for table set-up. Laws: the
// size is 2 or 4, the text is terminated inside its buffer, the flow answer is
// consistent.
#include <cstdint>
#include <cstring>
#include <memory>

#include "decoder_disasm.h"
#include "fuzz_input.h"

namespace {

constexpr tricore_implementation_enum kVersions[] = {
    TC_131,         TC_1311,        TC_16,           TC_16P_DEMO,          TC_16P_ASTEP, TC_16P_BSTEP, TC_16P_CSTEP,
    TC_162P,        TC_162P_BSTEP,  TC_16E_DEMO,     TC_16E_ASTEP,         TC_16E_BSTEP, TC_18_ASTEP,  TC_18_ASTEP_NO_HV,
    TC_18_CS_ASTEP, TC_18_CS_ASTEP_NO_HV, TC_18,     TC_18_NO_HV,          TC_18_CS,     TC_18_CS_NO_HV};
constexpr size_t kNumVersions = sizeof kVersions / sizeof kVersions[0];

DisasmDecoder& decoder_of(size_t v)
{
    static std::unique_ptr<DisasmDecoder> decoders[kNumVersions];
    if (!decoders[v]) decoders[v] = std::make_unique<DisasmDecoder>(kVersions[v]);
    return *decoders[v];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvo_fuzz::Input in(data, size);
    DisasmDecoder& dec = decoder_of(in.u8() % kNumVersions);
    const uint8_t* code = in.rest();
    const size_t n = in.rest_size();

    size_t pos = 0;
    while (pos + 2 <= n) {
        int64_u word = 0;
        for (size_t i = 0; i < 8 && pos + i < n; ++i) word |= int64_u(code[pos + i]) << (8 * i);
        dec.reset_decoded_instruction();
        const tricore_instr_size sz = dec.decode(word);
        if (sz != INSTR_SIZE_16BIT && sz != INSTR_SIZE_32BIT) orvo_fuzz::fail("instruction size");
        const char* text = dec.get_disassembled_instruction();
        if (strnlen(text, 128) == 128) orvo_fuzz::fail("text not terminated in its buffer");

        tricore_flow_instr_type_et flow = TFIT_UNKNOWN;
        uint32_t target = 0;
        bool absolute = false;
        const bool changes_flow = dec.get_instruction_info(&flow, &target, &absolute);
        if (changes_flow == (flow == TFIT_NONE)) orvo_fuzz::fail("flow answer and flow type disagree");
        (void)dec.get_mnemonic_from_opcode(uint32_t(word & 0xFF), uint32_t(word >> 8) & 0xFFFF);
        (void)dec.current_mnemonic();
        pos += sz;
    }
    return 0;
}
