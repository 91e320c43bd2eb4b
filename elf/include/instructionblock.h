#ifndef INSTRUCTIONBLOCK_H
#define INSTRUCTIONBLOCK_H

// Opcode tables of one TriCore instruction-set version.
//
// Every instruction form gets a virtual opcode (0 to 914, 0 = ILLEGAL) and one decode_table
// entry. A raw instruction word reaches its virtual opcode through the primary-opcode map
// (low byte of the word) and, for primaries with an operation field, the secondary-opcode map
// (primary, then operation field; the coprocessor primaries 0x4B and 0x6B add the coprocessor
// number shifted left by 12).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "decoder_gen_enum.h"

typedef uint64_t int64_u;

// Instruction-set version. Low byte counts the enumerators, high byte names the family.
typedef enum _tricore_implementation_enum : uint32_t {
    TC_UNDEF = 0,
    TC_13 = 257,
    TC_131 = 258,
    TC_1311 = 259,
    TC_1312 = 260,
    TC_16 = 517,
    TC_16P_DEMO = 1542,
    TC_16P_ASTEP = 1543,
    TC_16P_BSTEP = 1544,
    TC_16P_CSTEP = 1545,
    TC_162P = 1546,
    TC_162P_BSTEP = 1547,
    TC_16E_DEMO = 2572,
    TC_16E_ASTEP = 2573,
    TC_16E_BSTEP = 2574,
    TC_18_ASTEP = 5647,
    TC_18_ASTEP_NO_HV = 5648,
    TC_18_CS_ASTEP = 5649,
    TC_18_CS_ASTEP_NO_HV = 5650,
    TC_18 = 5651,
    TC_18_NO_HV = 5652,
    TC_18_CS = 5653,
    TC_18_CS_NO_HV = 5654,
    TC_MAX = 5655
} tricore_implementation_enum;
typedef tricore_implementation_enum TC_IMPLEMENTATION_TYPE;

// One instruction form.
struct decode_table {
    const char* Mnem;
    int32_t primary_opcode;
    int32_t secondary_opcode;
    tricore_decode_functions decode_format;
    uint32_t immediate;
    uint32_t wb;
    uint32_t wb_reg;
    uint32_t instr_class;
    uint32_t data_change;
    int64_u cycles;
    uint32_t latency;
    uint32_t LS_size_offset;

    // The illegal entry.
    decode_table()
        : Mnem("ILLEGAL"), primary_opcode(-1), secondary_opcode(-1), decode_format(DAA_INVALID),
          immediate(0), wb(0), wb_reg(0), instr_class(0), data_change(0), cycles(0), latency(0),
          LS_size_offset(0) {}
    decode_table(const char* mnem, int primary, int secondary, tricore_decode_functions format,
                 uint32_t imm, uint32_t wb_in, uint32_t wb_reg_in, uint32_t instr_class_in,
                 uint32_t data_change_in, uint32_t LS_size_offset_in)
        : Mnem(mnem), primary_opcode(primary), secondary_opcode(secondary), decode_format(format),
          immediate(imm), wb(wb_in), wb_reg(wb_reg_in), instr_class(instr_class_in),
          data_change(data_change_in), cycles(0), latency(0), LS_size_offset(LS_size_offset_in) {}
};

// One primary opcode.
struct prim_opc_table {
    int32_t secondary_opcode;  // 1: the operation field decides, 0: the primary alone
    int32_t op2_shift;
    int32_t op2_mask;
    int32_t virtual_opcode;    // when the primary decides alone, else -1

    prim_opc_table(int sec_opc, int shift, int mask, int virt_opc)
        : secondary_opcode(sec_opc), op2_shift(shift), op2_mask(mask), virtual_opcode(virt_opc) {}
};
typedef prim_opc_table primary_opcode_table;

struct instr_table_set;

class InstructionBlock {
public:
    typedef std::map<uint32_t, std::unique_ptr<decode_table>> decode_map;
    typedef std::map<uint32_t, std::unique_ptr<prim_opc_table>> primary_opcode_map;
    typedef std::map<uint32_t, std::map<uint32_t, uint32_t>> secondary_opcode_map;

    static constexpr int NoSecondaryOpcode = 0;
    static constexpr int SecondaryOpcode = 1;
    static constexpr int COP_TO_SEC_OPC_SHIFT = 12;
    static constexpr uint32_t MAX_VIRTUAL_OPCODES = 915;

    explicit InstructionBlock(tricore_implementation_enum implementation);
    ~InstructionBlock();
    InstructionBlock() = delete;
    InstructionBlock(const InstructionBlock&) = delete;
    InstructionBlock& operator=(const InstructionBlock&) = delete;

    // Builds (or rebuilds) the tables for a version. A version without tables ends the process.
    void setup_instructions(tricore_implementation_enum new_implementation);

    // Virtual opcode of an instruction word (the first 32 bits at the instruction address);
    // 0 when the tables do not define the word.
    uint32_t get_virtual_opc(uint32_t instr) const {
        const opcode_slice& s = m_slice[instr & 0xFFu];
        const uint32_t key = ((instr >> s.op2_shift) & s.op2_mask) | (((instr >> 16) & s.cop_mask) << s.cop_shift);
        return m_opcode_flat[s.base + key];
    }

    // Entry of a virtual opcode; the illegal entry when the key has none. Never null.
    const decode_table* get_decode_table(uint32_t virt_opc) const {
        const decode_table* d = virt_opc < MAX_VIRTUAL_OPCODES ? m_decode_fast[virt_opc] : nullptr;
        return d != nullptr ? d : m_illegal;
    }

    // Mnemonic of a primary/secondary pair: null without primary row, "ERROR" without entry.
    const char* get_mnem_from_opcode(uint32_t prim_opc, uint32_t sec_opc) const;
    uint32_t get_instr_class(uint32_t virt_opc) const;

    tricore_implementation_enum implementation() const { return m_implementation; }
    bool has_cop2() const { return m_has_cop2; }
    bool has_cop3() const { return m_has_cop3; }
    bool instructions_setup() const { return m_instructions_setup; }
    const decode_map& get_decode_map() const { return m_decode_map; }
    const primary_opcode_map& get_prim_opc_map() const { return m_prim_opc_map; }
    const secondary_opcode_map& get_sec_opc_map() const { return m_sec_opc_map; }

private:
    friend class InstructionBlockTestAccess;

    void clear_instruction_maps();
    void set_cycles(uint32_t virt_opc, int64_u cycles);
    void set_latency(uint32_t virt_opc, uint32_t latency);

    void setup_instructions_shared();
    void setup_primary_opc_table_shared();
    void setup_secondary_opc_table_shared();
    void setup_instructions_shared_13_deriv();
    void setup_secondary_opc_table_shared_13_deriv();
    void setup_instructions_shared_tc16_deriv();
    void setup_primary_opc_table_shared_tc16_deriv();
    void setup_secondary_opc_table_shared_tc16_deriv();
    void setup_instructions_TC_16();
    void setup_secondary_opc_table_TC_16();
    void setup_instructions_TC_16P_BSTEP();
    void setup_secondary_opc_table_TC_16P_BSTEP();
    void setup_instructions_TC_162P();
    void setup_secondary_opc_table_TC_162P();
    void setup_instructions_TC_18();
    void setup_primary_opc_table_TC_18();
    void setup_secondary_opc_table_TC_18();
    void setup_instructions_TC_18_ASTEP();
    void setup_primary_opc_table_TC_18_ASTEP();
    void setup_secondary_opc_table_TC_18_ASTEP();

    void add_decode_rows(const instr_table_set& set);
    void add_primary_rows(const instr_table_set& set);
    void add_secondary_rows(const instr_table_set& set);
    void build_fast_lookup();

    uint32_t coprocessor_fallback(uint32_t op1, uint32_t cop) const;

    tricore_implementation_enum m_implementation;
    decode_map m_decode_map;
    primary_opcode_map m_prim_opc_map;
    secondary_opcode_map m_sec_opc_map;
    bool m_instructions_setup;
    bool m_has_cop2;
    bool m_has_cop3;

    // Flat copies of the three maps for the decode path (rebuilt after every set-up): no
    // tree walk and no branch per instruction.
    const decode_table* m_illegal = nullptr;  // entry 0; never null once constructed
    std::array<const decode_table*, MAX_VIRTUAL_OPCODES> m_decode_fast{};
    // Per primary opcode, its part of m_opcode_flat: the virtual opcode of every value of its
    // operation field (and coprocessor number), with the coprocessor fall-backs filled in. A
    // primary without operation field has one slot, a primary without rows the shared slot 0.
    struct opcode_slice {
        uint32_t base = 0;
        uint32_t op2_mask = 0;
        uint32_t cop_mask = 0;  // 3 for the coprocessor primaries 0x4B and 0x6B
        uint8_t op2_shift = 0;
        uint8_t cop_shift = 0;  // the coprocessor number stands above the operation field
    };
    std::array<opcode_slice, 256> m_slice{};
    std::vector<uint32_t> m_opcode_flat;
};

#endif
