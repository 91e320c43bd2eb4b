#ifndef DECODER_DISASM_H
#define DECODER_DISASM_H

// Instruction decoder whose format operations render one line of TriCore assembler text
// per decoded instruction (read with get_disassembled_instruction()).

#include "decoder.h"

class DisasmDecoder : public Decoder {
public:
    explicit DisasmDecoder(TC_IMPLEMENTATION_TYPE implementation) : Decoder(implementation) {}
    ~DisasmDecoder() override = default;
    DisasmDecoder() = delete;
    DisasmDecoder(const DisasmDecoder&) = delete;
    DisasmDecoder& operator=(const DisasmDecoder&) = delete;

#define DISASM_DECLARE_FORMAT(name, ...) void name() override;
    DECODER_GEN_FCT_LIST(DISASM_DECLARE_FORMAT)
#undef DISASM_DECLARE_FORMAT
};

#endif
