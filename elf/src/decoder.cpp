#include "decoder.h"

#include <cassert>
#include <cstdio>
#include <cstring>

namespace {

inline uint32_t bits(uint32_t w, unsigned lo, unsigned hi) {
    return (w >> lo) & ((1u << (hi - lo + 1)) - 1u);
}

inline uint32_t sext(uint32_t x, unsigned width) {
    const uint32_t m = 1u << (width - 1);
    x &= (m << 1) - 1u;
    return (x ^ m) - m;
}

inline bool is_flow_class(uint32_t cls) { return (cls >= 10 && cls <= 17) || cls == 39; }

tricore_flow_instr_type flow_of(uint32_t cls, uint32_t immediate) {
    switch (cls) {
    case 10:
    case 11:
        return immediate != 0 ? TFIT_BRANCH : TFIT_JI;
    case 12:
    case 15:
        return TFIT_RET;
    case 13:
        return TFIT_RFE;
    case 14:
        return TFIT_RFM;
    case 16:
    case 17:
        return immediate != 0 ? TFIT_CALL : TFIT_CALLI;
    case 39:
        return TFIT_RFH;
    default:
        return TFIT_UNKNOWN;
    }
}

}  // namespace

#define DECODER_FORMAT_PTR(name, ...) &Decoder::name,
const PFV Decoder::s_decode_function_ptr[MAX_DECODE_FUNCTIONS] = {DECODER_GEN_FCT_LIST(DECODER_FORMAT_PTR)};
#undef DECODER_FORMAT_PTR

Decoder::Decoder(tricore_implementation_enum implementation)
    : m_instr_block(nullptr), m_dec_pc(nullptr), m_instr_size(BAD_INSTR_SIZE) {
    m_decoded_instr[0] = '\0';
    m_instr_block = new InstructionBlock(implementation);
    m_dec_pc = &m_invalid_inst;
    m_dec_pc->instr_info = m_instr_block->get_decode_table(0);
}

Decoder::~Decoder() {
    m_dec_pc = nullptr;
    delete m_instr_block;
    m_instr_block = nullptr;
}

void Decoder::new_instr_architecture(tricore_implementation_enum implementation) {
    // The entries of the old tables are freed by the rebuild: the state is pointed at the
    // new tables' entry (or, should the rebuild fail, at the block's illegal entry).
    try {
        m_instr_block->setup_instructions(implementation);
    } catch (...) {
        m_dec_pc->instr_info = m_instr_block->get_decode_table(0);
        throw;
    }
    m_dec_pc->instr_info = m_instr_block->get_decode_table(m_dec_pc->op);
}

tricore_instr_size Decoder::decode(int64_u instr) {
    allocate(instr);
    m_dec_pc->am = s_decode_function_ptr[m_dec_pc->instr_info->decode_format];
    (this->*(m_dec_pc->am))();
    return m_instr_size;
}

void Decoder::allocate(int64_u instr) {
    assert(m_dec_pc != NULL && "m_dec_pc != NULL");
    decode_table2& s = *m_dec_pc;
    const uint32_t w = static_cast<uint32_t>(instr);

    s.full_instr = instr;
    s.instruction = w;
    s.ra = s.rb = s.rc = s.rd = s.rwb = 0;
    s.displ = s.immedop1 = s.immedop2 = s.immedop3 = 0;
    s.op = 0;
    s.a_d_reg = WB_DATA;
    s.am = nullptr;
    s.instr_info = nullptr;
    s.is_jump = false;
    s.is_absolute = false;
    s.flow = TFIT_UNKNOWN;

    s.op = m_instr_block->get_virtual_opc(w);
    const decode_table* e = m_instr_block->get_decode_table(s.op);
    s.instr_info = e;
    const uint32_t cls = e->instr_class;
    const uint32_t imm = e->immediate;
    const uint32_t dc = e->data_change;

    if (extract_instr_size(w) == INSTR_SIZE_32BIT) {
        m_instr_size = INSTR_SIZE_32BIT;
        s.ra = bits(w, 8, 11);
        s.rb = bits(w, 12, 15);
        s.rc = bits(w, 28, 31);
        s.rd = bits(w, 24, 27);
        const uint32_t off10 = bits(w, 16, 21) | (bits(w, 28, 31) << 6);
        const uint32_t off16 = off10 | (bits(w, 22, 27) << 10);
        const uint32_t disp24 = bits(w, 16, 31) | (bits(w, 8, 15) << 16);
        const uint32_t disp15 = bits(w, 16, 30);

        switch (cls) {
        case 0: case 1: case 22: case 23: case 35: case 36: case 37: case 38:
            switch (imm) {
            case 1: case 3: case 14:
                s.immedop1 = bits(w, 16, 17);
                break;
            case 2: case 4:
                s.immedop1 = bits(w, 12, 20);
                if (dc == 1) s.immedop1 = sext(s.immedop1, 9);
                break;
            case 5:
                s.immedop1 = bits(w, 12, 27);
                if (dc == 1) s.immedop1 = sext(s.immedop1, 16);
                else if (dc == 3) s.immedop1 <<= 16;
                break;
            case 6:
                s.immedop1 = bits(w, 16, 20);
                s.immedop2 = bits(w, 23, 27);
                break;
            case 7:
                s.immedop1 = bits(w, 16, 20);
                break;
            case 8:
                s.immedop1 = bits(w, 12, 15);
                s.immedop2 = bits(w, 16, 20);
                break;
            case 9:
                s.immedop1 = bits(w, 23, 27);
                s.immedop2 = bits(w, 16, 20);
                break;
            case 10:
                s.immedop1 = bits(w, 12, 15);
                s.immedop2 = bits(w, 23, 27);
                s.immedop3 = bits(w, 16, 20);
                break;
            case 11:
                s.immedop1 = bits(w, 12, 15);
                break;
            default:
                break;
            }
            break;
        case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 39:
            s.is_jump = true;
            s.flow = flow_of(cls, imm);
            switch (imm) {
            case 1:
                s.displ = sext(disp15, 15) * 2u;
                break;
            case 2:
                s.displ = sext(disp24, 24) * 2u;
                break;
            case 3:
                s.displ = ((disp24 * 2u) & 0x1FFFFEu) | ((disp24 & 0xF00000u) << 8);
                s.is_absolute = true;
                break;
            case 4:
                s.immedop1 = bits(w, 12, 15);
                if (dc == 1) s.immedop1 = sext(s.immedop1, 4);
                s.displ = sext(disp15, 15) * 2u;
                break;
            case 5:
                s.immedop1 = bits(w, 12, 15) | (bits(w, 7, 7) << 4);
                s.displ = sext(disp15, 15) * 2u;
                break;
            default:
                break;
            }
            break;
        case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: {
            const uint32_t abs_addr = (bits(w, 12, 15) << 28) | (bits(w, 22, 25) << 10) |
                                      (bits(w, 28, 31) << 6) | bits(w, 16, 21);
            switch (imm) {
            case 1:
                s.displ = abs_addr;
                break;
            case 2:
                s.displ = sext(off16, 16);
                break;
            case 3:
                s.displ = sext(off10, 10);
                break;
            case 6:
                s.displ = abs_addr;
                s.immedop1 = bits(w, 8, 10);
                s.immedop2 = bits(w, 11, 11);
                break;
            case 7:
                s.displ = ((bits(w, 12, 15) << 14) | (bits(w, 22, 25) << 10) | (bits(w, 28, 31) << 6) |
                           bits(w, 16, 21))
                          << 14;
                break;
            default:
                break;
            }
            break;
        }
        default:
            switch (imm) {
            case 2:
                s.immedop1 = bits(w, 12, 20);
                break;
            case 3:
                s.displ = sext(off10, 10);
                break;
            case 5:
                s.immedop1 = bits(w, 12, 27);
                break;
            default:
                break;
            }
            break;
        }
    } else {
        m_instr_size = INSTR_SIZE_16BIT;
        s.ra = bits(w, 8, 11);
        s.rb = bits(w, 12, 15);
        s.rd = 0;
        if (is_flow_class(cls)) {
            s.is_jump = true;
            s.flow = flow_of(cls, imm);
        }
        const uint32_t ls = e->LS_size_offset;
        switch (imm) {
        case 1:
            s.immedop1 = bits(w, 12, 15);
            if (dc == 1) s.immedop1 = sext(s.immedop1, 4);
            break;
        case 2:
            s.ra = 0;
            s.displ = sext(bits(w, 8, 15), 8) * 2u;
            break;
        case 3:
            s.ra = 15;
            s.rb = bits(w, 12, 15);
            s.displ = bits(w, 8, 11);
            if (dc == 9) s.displ |= 0xFFFFFFF0u;
            if (s.op == 279 || s.op == 254) s.displ |= 0x10u;
            s.displ *= 2u;
            break;
        case 4:
            s.ra = 15;
            s.immedop1 = bits(w, 12, 15);
            if (dc == 1) s.immedop1 = sext(s.immedop1, 4);
            s.displ = bits(w, 8, 11);
            if (s.op == 277 || s.op == 253) s.displ |= 0x10u;
            s.displ *= 2u;
            break;
        case 5:
            s.displ = bits(w, 12, 15);
            if (ls == 2 || ls == 4 || ls == 8) s.displ *= ls;
            break;
        case 7:
            s.immedop1 = bits(w, 6, 7);
            break;
        case 8:
            s.immedop1 = bits(w, 8, 15);
            s.displ = s.immedop1 * 4u;
            if (dc == 1) s.immedop1 = sext(s.immedop1, 8);
            break;
        case 9:
            s.immedop1 = bits(w, 12, 15);
            s.displ = bits(w, 8, 11) * 2u;
            break;
        case 10:
            s.ra = 15;
            s.displ = bits(w, 8, 11);
            if (ls == 2 || ls == 4) s.displ *= ls;
            break;
        default:
            break;
        }
    }

    switch (e->wb_reg) {
    case 1: case 2: s.rwb = s.ra; break;
    case 3: case 4: s.rwb = s.rb; break;
    case 5: case 6: s.rwb = s.rc; break;
    case 7: case 8: s.rwb = 15; break;
    case 10: case 12: s.rwb = 11; break;
    case 14: s.rwb = 10; break;
    default: break;
    }

    if (e->wb != 0) {
        const bool data = (e->wb_reg & 1u) != 0;
        s.a_d_reg = data ? WB_DATA : WB_ADDR;
        // "A%u", "Q%u", "E%u" or "D%u" of a register number 0 to 15.
        s.rwb_str[0] = !data ? 'A' : e->wb == 4 ? 'Q' : e->wb == 3 ? 'E' : 'D';
        const uint32_t r = s.rwb & 15u;
        if (r >= 10) {
            s.rwb_str[1] = '1';
            s.rwb_str[2] = static_cast<char>('0' + (r - 10));
            s.rwb_str[3] = '\0';
        } else {
            s.rwb_str[1] = static_cast<char>('0' + r);
            s.rwb_str[2] = '\0';
        }
    }
}

bool Decoder::get_instruction_info(tricore_flow_instr_type_et* flow, uint32_t* target, bool* absolute) const {
    if (!m_dec_pc->is_jump) {
        *flow = TFIT_NONE;
        return false;
    }
    *flow = m_dec_pc->flow;
    *target = m_dec_pc->displ;
    *absolute = m_dec_pc->is_absolute;
    return true;
}

void Decoder::reset_decoded_instruction() {
    std::snprintf(m_decoded_instr, sizeof(m_decoded_instr), "%s", "NOT_AN_INSTRUCTION");
}

const char* Decoder::get_mnemonic_from_opcode(uint32_t prim_opc, uint32_t sec_opc) const {
    return m_instr_block->get_mnem_from_opcode(prim_opc, sec_opc);
}

PFV Decoder::get_decode_function_ptr() const {
    return s_decode_function_ptr[m_dec_pc->instr_info->decode_format];
}
