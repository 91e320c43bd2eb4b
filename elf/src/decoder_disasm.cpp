#include "decoder_disasm.h"

#include <cstdio>

// Print arguments named in the format list.
#define DEC_MNEM current_mnemonic()
#define DEC_DEST m_dec_pc->rwb_str
#define DEC_RA m_dec_pc->ra
#define DEC_RB m_dec_pc->rb
#define DEC_RC m_dec_pc->rc
#define DEC_RD m_dec_pc->rd
#define DEC_DISPL m_dec_pc->displ
#define DEC_I1 m_dec_pc->immedop1
#define DEC_I2 m_dec_pc->immedop2
#define DEC_I3 m_dec_pc->immedop3
#define DEC_SIZE current_LS_size_offset()

// Every format writes the whole text with one bounded print.
#define DISASM_DEFINE_FORMAT(name, fmt, ...) \
    void DisasmDecoder::name() { std::snprintf(m_decoded_instr, sizeof(m_decoded_instr), fmt, __VA_ARGS__); }
DECODER_GEN_FCT_LIST(DISASM_DEFINE_FORMAT)
#undef DISASM_DEFINE_FORMAT
