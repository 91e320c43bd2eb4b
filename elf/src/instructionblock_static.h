#ifndef INSTRUCTIONBLOCK_STATIC_H
#define INSTRUCTIONBLOCK_STATIC_H

// Constant rows from which InstructionBlock builds its maps.

#include <cstddef>
#include <cstdint>

#include "decoder_gen_enum.h"

struct instr_decode_row {
    uint16_t virtual_opcode;
    const char* mnem;
    int16_t primary_opcode;
    int16_t secondary_opcode;
    tricore_decode_functions decode_format;
    uint8_t immediate;
    uint8_t wb;
    uint8_t wb_reg;
    uint8_t instr_class;
    uint8_t data_change;
    uint8_t LS_size_offset;
};

struct instr_prim_row {
    uint8_t op1;
    int8_t secondary_opcode;
    int8_t op2_shift;
    int16_t op2_mask;
    int16_t virtual_opcode;
};

struct instr_sec_row {
    uint8_t op1;
    uint16_t key;
    uint16_t virtual_opcode;
};

struct instr_table_set {
    const instr_decode_row* decode;
    size_t n_decode;
    const instr_prim_row* prim;
    size_t n_prim;
    const instr_sec_row* sec;
    size_t n_sec;
};

// Forms every version shares (decode rows without the illegal entry), with the shared
// primary and secondary rows.
extern const instr_table_set k_instr_set_shared;
// Additions of single versions.
extern const instr_table_set k_instr_set_13_deriv;
extern const instr_table_set k_instr_set_tc16_deriv;
extern const instr_table_set k_instr_set_TC_16;
extern const instr_table_set k_instr_set_TC_16P_BSTEP;
extern const instr_table_set k_instr_set_TC_162P;
extern const instr_table_set k_instr_set_TC_18;

#endif
