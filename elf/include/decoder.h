#ifndef DECODER_H
#define DECODER_H

// TriCore instruction decoder: takes one instruction word apart (size, registers, operands,
// written register, program-flow type and branch target) and hands it to the format
// operation of its operand format, which a derived class implements.

#include <cstdint>
#include <vector>

#include "decoder_gen_enum.h"
#include "decoder_gen_fct.h"
#include "instructionblock.h"

typedef enum _tricore_instr_size : uint32_t {
    INSTR_SIZE_16BIT = 2,
    INSTR_SIZE_32BIT = 4,
    BAD_INSTR_SIZE = 5
} tricore_instr_size;

typedef enum _tricore_flow_instr_type_et : uint32_t {
    TFIT_UNKNOWN = 0,
    TFIT_NONE = 1,
    TFIT_BRANCH = 2,  // jumps and branches with a displacement or absolute target, loops
    TFIT_JI = 3,      // jump through an address register
    TFIT_CALL = 4,
    TFIT_CALLI = 5,   // call through an address register
    TFIT_RET = 6,
    TFIT_RFE = 7,
    TFIT_RFM = 8,
    TFIT_RFH = 9
} tricore_flow_instr_type_et;
typedef tricore_flow_instr_type_et tricore_flow_instr_type;

typedef enum _zemt_wb_kind_enum : uint32_t {
    WB_DATA = 83,
    WB_ADDR = 84
} zemt_wb_kind_enum;

class Decoder;
typedef void (Decoder::*PFV)();

// State of the instruction being decoded.
struct decode_table2 {
    PFV am = nullptr;
    uint32_t instruction = 0;
    int64_u full_instr = 0;
    uint32_t extended_instr = 0;
    uint32_t const_extension = 0;
    uint32_t ra = 0;
    uint32_t rb = 0;
    uint32_t rc = 0;
    uint32_t rd = 0;
    uint32_t rwb = 0;
    uint32_t displ = 0;
    uint32_t immedop1 = 0;
    uint32_t immedop2 = 0;
    uint32_t immedop3 = 0;
    uint32_t op = 0;
    uint32_t a_d_reg = 0;
    bool alloc = false;
    const decode_table* instr_info = nullptr;
    char rwb_str[5] = {};
    bool is_jump = false;
    bool is_absolute = false;
    tricore_flow_instr_type flow = TFIT_UNKNOWN;
};

// Where the operands of one instruction form lie in its word, worked out once per table set-up
// from the form's columns (class, immediate code, extension, access size, written register), so
// that taking a word apart is the same few shifts and masks for every form.
struct operand_layout {
    // The bits of `mask` of the word rotated left by `rotate`: one bit field of the word
    // moved to where it stands in the operand. A mask of 0 contributes nothing.
    struct bits_in_place {
        uint32_t mask = 0;
        uint8_t rotate = 0;
        bool operator==(const bits_in_place&) const = default;
    };
    // An operand made of bit fields: the OR of its parts, sign-extended from bit
    // (31 - sext_shift) (0: none), then OR `set_bits`.
    template <int N>
    struct field {
        bits_in_place parts[N] = {};
        uint8_t sext_shift = 0;
        uint32_t set_bits = 0;
        bool operator==(const field&) const = default;
    };
    field<4> displ;
    field<2> immedop1;
    bits_in_place immedop2;  // plain bits
    bits_in_place immedop3;
    uint32_t ra_mask = 0;  // ra = ((word >> 8) & ra_mask) | ra_set
    uint32_t ra_set = 0;
    uint32_t rcd_mask = 0;  // rc = (word >> 28) & rcd_mask, rd = (word >> 24) & rcd_mask
    uint8_t rwb_source = 0;  // 0 rwb_value, 1 ra, 2 rb, 3 rc
    uint8_t rwb_value = 0;
    bool writes = false;  // the form writes a register: a_d_reg and rwb_str follow from it
    char rwb_prefix = 'D';
    uint32_t a_d_reg = WB_DATA;
    bool is_jump = false;
    bool is_absolute = false;
    tricore_flow_instr_type flow = TFIT_UNKNOWN;
    bool operator==(const operand_layout&) const = default;
};

class Decoder {
protected:
    // Fills the decode state of an instruction word.
    virtual void allocate(int64_u instr);

public:
    explicit Decoder(tricore_implementation_enum implementation);
    virtual ~Decoder();
    Decoder() = delete;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Decodes the instruction at the start of the word (first half-word in bits 0 to 15) and
    // returns its size in bytes.
    virtual tricore_instr_size decode(int64_u instr);
    // The same without the format operation: size, operands, written register and flow type as
    // decode leaves them, but no text is rendered (the last rendered text stays). For callers
    // that want the flow type or the size only.
    tricore_instr_size decode_without_text(int64_u instr)
    {
        allocate(instr);
        m_dec_pc->am = s_decode_function_ptr[m_dec_pc->instr_info->decode_format];
        return m_instr_size;
    }

#define DECODER_DECLARE_FORMAT(name, ...) virtual void name() = 0;
    DECODER_GEN_FCT_LIST(DECODER_DECLARE_FORMAT)
#undef DECODER_DECLARE_FORMAT

    // 4 when bit 0 of the word is set, else 2 (computed, not branched on: the sizes of a
    // stream of instructions follow no pattern).
    virtual tricore_instr_size extract_instr_size(uint32_t instr) const {
        return static_cast<tricore_instr_size>(INSTR_SIZE_16BIT + ((instr & 1u) << 1));
    }

    // Rebuilds the opcode tables for a version.
    void new_instr_architecture(tricore_implementation_enum implementation);

    // True when the last decoded instruction changes the program flow; then *flow, *target
    // (displacement from the instruction's own address, or the target when *absolute) and
    // *absolute are written. Otherwise *flow is TFIT_NONE and the other two stay untouched.
    bool get_instruction_info(tricore_flow_instr_type_et* flow, uint32_t* target, bool* absolute) const {
        if (!m_dec_pc->is_jump) {
            *flow = TFIT_NONE;
            return false;
        }
        *flow = m_dec_pc->flow;
        *target = m_dec_pc->displ;
        *absolute = m_dec_pc->is_absolute;
        return true;
    }

    const char* get_disassembled_instruction() const { return m_decoded_instr; }
    void reset_decoded_instruction();
    const char* get_mnemonic_from_opcode(uint32_t prim_opc, uint32_t sec_opc) const;
    PFV get_decode_function_ptr() const;
    tricore_instr_size get_instr_size() const { return m_instr_size; }
    const decode_table2& get_decode_state() const { return *m_dec_pc; }
    const InstructionBlock& get_instruction_block() const { return *m_instr_block; }

    const char* current_mnemonic() const { return m_dec_pc->instr_info->Mnem; }
    tricore_decode_functions current_decode_format() const { return m_dec_pc->instr_info->decode_format; }
    uint32_t current_instr_class() const { return m_dec_pc->instr_info->instr_class; }
    uint32_t current_wb_reg() const { return m_dec_pc->instr_info->wb_reg; }
    uint32_t current_wb() const { return m_dec_pc->instr_info->wb; }
    uint32_t current_LS_size_offset() const { return m_dec_pc->instr_info->LS_size_offset; }

    static const PFV s_decode_function_ptr[MAX_DECODE_FUNCTIONS];

protected:
    InstructionBlock* m_instr_block;
    decode_table2* m_dec_pc;
    decode_table2 m_invalid_inst;
    tricore_instr_size m_instr_size;
    char m_decoded_instr[128];

private:
    // Builds the operand layouts of the current tables (after every set-up).
    void build_operand_layouts();

    // The distinct layouts, and the one of each virtual opcode: [2 * opcode] as a 16-bit word,
    // [2 * opcode + 1] as a 32-bit word.
    std::vector<operand_layout> m_layouts;
    std::vector<uint16_t> m_layout_of;
};

#endif
