#ifndef INSTR_FORMS_H
#define INSTR_FORMS_H

// One instruction word per form the opcode tables of a version decode: primary opcode,
// operation field and coprocessor number set, every other field 0. For the benchmarks'
// generated code and the fuzz seeds.

#include <cstdint>
#include <vector>

#include "instructionblock.h"

namespace iw {

inline std::vector<uint32_t> table_forms(const InstructionBlock& tables) {
    std::vector<uint32_t> forms;
    for (const auto& [op1, row] : tables.get_prim_opc_map()) {
        if (row->secondary_opcode != InstructionBlock::SecondaryOpcode) {
            forms.push_back(op1);
            continue;
        }
        const auto it = tables.get_sec_opc_map().find(op1);
        if (it == tables.get_sec_opc_map().end()) continue;
        for (const auto& [key, vop] : it->second) {
            uint32_t w = op1 | (key & 0xFFFu) << row->op2_shift;
            if (op1 == 0x4B || op1 == 0x6B) w |= (key >> 12) << 16;
            if (tables.get_virtual_opc(w) == vop) forms.push_back(w);
        }
    }
    return forms;
}

}  // namespace iw

#endif
