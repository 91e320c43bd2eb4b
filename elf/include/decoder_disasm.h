#ifndef DECODER_DISASM_H
#define DECODER_DISASM_H

// Instruction decoder whose format operations render one line of TriCore assembler text
// per decoded instruction (read with get_disassembled_instruction()).

#include <vector>

#include "decoder.h"

struct disasm_format;

class DisasmDecoder : public Decoder {
public:
    explicit DisasmDecoder(TC_IMPLEMENTATION_TYPE implementation);
    ~DisasmDecoder() override = default;
    DisasmDecoder() = delete;
    DisasmDecoder(const DisasmDecoder&) = delete;
    DisasmDecoder& operator=(const DisasmDecoder&) = delete;

    // Decodes and renders the text of the word's format directly, as its format operation
    // does (the operations are final, so no derived class can render otherwise).
    tricore_instr_size decode(int64_u instr) override;

#define DISASM_DECLARE_FORMAT(name, ...) void name() final;
    DECODER_GEN_FCT_LIST(DISASM_DECLARE_FORMAT)
#undef DISASM_DECLARE_FORMAT

private:
    // Writes the text of a print format with the current decode state: one bounded write into
    // the text buffer, cut at its end as a bounded formatted print would cut it.
    void render(const disasm_format& format);

    // The mnemonic of a virtual opcode copied into 16 bytes (so it is copied whole, without
    // measuring it), filled in when first rendered; it stands for the text at `mnemonic`.
    struct mnemonic_text {
        const char* mnemonic = nullptr;
        char text[16] = {};
        uint8_t length = 0;
    };
    std::vector<mnemonic_text> m_mnemonics;
};

#endif
