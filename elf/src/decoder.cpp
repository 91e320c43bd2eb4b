#include "decoder.h"

#include <bit>
#include <cassert>
#include <cstdio>
#include <cstring>

namespace {

// How an operand is put together, as the instruction formats describe it: bit fields of
// the word placed into the operand, sign extension, a scaling shift, bits set. Compiled into
// the operand_layout form (rotated masks) by compile().
struct piece {
    uint32_t mask = 0;  // of the field, after shifting it down
    uint8_t from = 0;   // its lowest bit in the word
    uint8_t to = 0;     // its lowest bit in the operand
};
template <int N>
struct field_pieces {
    piece pieces[N] = {};
    uint8_t sext_shift = 0;  // sign-extend from bit 31 - sext_shift (0: none)
    uint8_t shift = 0;       // then shift left
    uint32_t set_bits = 0;   // then OR
};

// The bits lo..hi of the word, placed from bit `to` on.
constexpr piece bits(unsigned lo, unsigned hi, unsigned to = 0) {
    return {(1u << (hi - lo + 1)) - 1u, static_cast<uint8_t>(lo), static_cast<uint8_t>(to)};
}

// Shift that sign-extends a value of `width` bits (shift left, then arithmetic shift right).
constexpr uint8_t sext_from(unsigned width) { return static_cast<uint8_t>(32 - width); }

// The scaling shift goes into the rotations (a field moved further up), the sign extension
// then starts that much higher; bits that a shift would push out of the word are left out.
template <int N>
operand_layout::field<N> compile(const field_pieces<N>& fp) {
    operand_layout::field<N> f;
    int used = 0;
    for (const piece& p : fp.pieces) {
        if (p.mask == 0) continue;
        const unsigned to = p.to + fp.shift;
        if (to >= 32) continue;
        const uint32_t mask = to + std::bit_width(p.mask) > 32 ? p.mask & ((1u << (32 - to)) - 1u) : p.mask;
        const uint8_t rotate = static_cast<uint8_t>((to - p.from) & 31u);
        int i = 0;
        while (i < used && f.parts[i].rotate != rotate) ++i;
        if (i == used) f.parts[used++].rotate = rotate;
        f.parts[i].mask |= mask << p.from;
    }
    f.sext_shift = fp.sext_shift > fp.shift ? static_cast<uint8_t>(fp.sext_shift - fp.shift) : 0;
    f.set_bits = fp.set_bits;
    return f;
}

operand_layout::bits_in_place compile(const piece& p) { return compile(field_pieces<1>{{p}}).parts[0]; }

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

// Operand fields of the 32-bit formats.
constexpr field_pieces<4> k_disp15 = {{bits(16, 30)}, sext_from(15), 1, 0};
constexpr field_pieces<4> k_off10 = {{bits(16, 21), bits(28, 31, 6)}, sext_from(10), 0, 0};
constexpr field_pieces<4> k_abs = {{bits(16, 21), bits(28, 31, 6), bits(22, 25, 10), bits(12, 15, 28)}, 0, 0, 0};

// Multiplier of a 16-bit offset scaled by the access size, as a shift.
uint8_t scale_shift(uint32_t ls, bool up_to_8) {
    if (ls == 2) return 1;
    if (ls == 4) return 2;
    if (ls == 8 && up_to_8) return 3;
    return 0;
}

// Where the operands of an instruction form lie; `op` is its virtual opcode (the 16-bit JEQ and
// JNE forms 253, 254, 277 and 279 reach 16 half-words further).
operand_layout layout_of(const decode_table& e, uint32_t op, bool wide) {
    struct {
        field_pieces<4> displ;
        field_pieces<2> immedop1;
        piece immedop2, immedop3;
        uint32_t ra_mask = 0, ra_set = 0, rcd_mask = 0;
    } L;
    operand_layout out;
    const uint32_t cls = e.instr_class;
    const uint32_t imm = e.immediate;
    const uint32_t dc = e.data_change;
    L.ra_mask = 0xF;
    if (wide) {
        L.rcd_mask = 0xF;
        switch (cls) {
        case 0: case 1: case 22: case 23: case 35: case 36: case 37: case 38:
            switch (imm) {
            case 1: case 3: case 14:
                L.immedop1.pieces[0] = bits(16, 17);
                break;
            case 2: case 4:
                L.immedop1.pieces[0] = bits(12, 20);
                if (dc == 1) L.immedop1.sext_shift = sext_from(9);
                break;
            case 5:
                L.immedop1.pieces[0] = bits(12, 27);
                if (dc == 1) L.immedop1.sext_shift = sext_from(16);
                else if (dc == 3) L.immedop1.shift = 16;
                break;
            case 6:
                L.immedop1.pieces[0] = bits(16, 20);
                L.immedop2 = bits(23, 27);
                break;
            case 7:
                L.immedop1.pieces[0] = bits(16, 20);
                break;
            case 8:
                L.immedop1.pieces[0] = bits(12, 15);
                L.immedop2 = bits(16, 20);
                break;
            case 9:
                L.immedop1.pieces[0] = bits(23, 27);
                L.immedop2 = bits(16, 20);
                break;
            case 10:
                L.immedop1.pieces[0] = bits(12, 15);
                L.immedop2 = bits(23, 27);
                L.immedop3 = bits(16, 20);
                break;
            case 11:
                L.immedop1.pieces[0] = bits(12, 15);
                break;
            default:
                break;
            }
            break;
        case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 39:
            out.is_jump = true;
            out.flow = flow_of(cls, imm);
            switch (imm) {
            case 1:
                L.displ = k_disp15;
                break;
            case 2:  // disp24, signed, in half-words
                L.displ = {{bits(16, 31), bits(8, 15, 16)}, sext_from(24), 1, 0};
                break;
            case 3:  // disp24 as an address: its top four bits are address bits 28-31
                L.displ = {{bits(16, 31, 1), bits(8, 11, 17), bits(12, 15, 28)}, 0, 0, 0};
                out.is_absolute = true;
                break;
            case 4:
                L.immedop1.pieces[0] = bits(12, 15);
                if (dc == 1) L.immedop1.sext_shift = sext_from(4);
                L.displ = k_disp15;
                break;
            case 5:
                L.immedop1.pieces[0] = bits(12, 15);
                L.immedop1.pieces[1] = bits(7, 7, 4);
                L.displ = k_disp15;
                break;
            default:
                break;
            }
            break;
        case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
            switch (imm) {
            case 1:
                L.displ = k_abs;
                break;
            case 2:  // off16
                L.displ = {{bits(16, 21), bits(28, 31, 6), bits(22, 27, 10)}, sext_from(16), 0, 0};
                break;
            case 3:
                L.displ = k_off10;
                break;
            case 6:
                L.displ = k_abs;
                L.immedop1.pieces[0] = bits(8, 10);
                L.immedop2 = bits(11, 11);
                break;
            case 7:  // the absolute address shifted left by 14
                L.displ = {{bits(16, 21, 14), bits(28, 31, 20), bits(22, 25, 24), bits(12, 15, 28)}, 0, 0, 0};
                break;
            default:
                break;
            }
            break;
        default:
            switch (imm) {
            case 2:
                L.immedop1.pieces[0] = bits(12, 20);
                break;
            case 3:
                L.displ = k_off10;
                break;
            case 5:
                L.immedop1.pieces[0] = bits(12, 27);
                break;
            default:
                break;
            }
            break;
        }
    } else {
        if (is_flow_class(cls)) {
            out.is_jump = true;
            out.flow = flow_of(cls, imm);
        }
        const uint32_t ls = e.LS_size_offset;
        switch (imm) {
        case 1:
            L.immedop1.pieces[0] = bits(12, 15);
            if (dc == 1) L.immedop1.sext_shift = sext_from(4);
            break;
        case 2:
            L.ra_mask = 0;
            L.displ = {{bits(8, 15)}, sext_from(8), 1, 0};
            break;
        case 3:  // implied register 15; the 16-bit LOOP's displacement is one-extended
            L.ra_mask = 0;
            L.ra_set = 15;
            L.displ.pieces[0] = bits(8, 11, 1);
            if (dc == 9) L.displ.set_bits |= 0xFFFFFFE0u;
            if (op == 279 || op == 254) L.displ.set_bits |= 0x20u;
            break;
        case 4:
            L.ra_mask = 0;
            L.ra_set = 15;
            L.immedop1.pieces[0] = bits(12, 15);
            if (dc == 1) L.immedop1.sext_shift = sext_from(4);
            L.displ.pieces[0] = bits(8, 11, 1);
            if (op == 277 || op == 253) L.displ.set_bits = 0x20u;
            break;
        case 5:
            L.displ.pieces[0] = bits(12, 15);
            L.displ.shift = scale_shift(ls, true);
            break;
        case 7:
            L.immedop1.pieces[0] = bits(6, 7);
            break;
        case 8:
            L.immedop1.pieces[0] = bits(8, 15);
            if (dc == 1) L.immedop1.sext_shift = sext_from(8);
            L.displ.pieces[0] = bits(8, 15, 2);
            break;
        case 9:
            L.immedop1.pieces[0] = bits(12, 15);
            L.displ.pieces[0] = bits(8, 11, 1);
            break;
        case 10:
            L.ra_mask = 0;
            L.ra_set = 15;
            L.displ.pieces[0] = bits(8, 11);
            L.displ.shift = scale_shift(ls, false);
            break;
        default:
            break;
        }
    }

    out.displ = compile(L.displ);
    out.immedop1 = compile(L.immedop1);
    out.immedop2 = compile(L.immedop2);
    out.immedop3 = compile(L.immedop3);
    out.ra_mask = L.ra_mask;
    out.ra_set = L.ra_set;
    out.rcd_mask = L.rcd_mask;

    switch (e.wb_reg) {
    case 1: case 2: out.rwb_source = 1; break;
    case 3: case 4: out.rwb_source = 2; break;
    case 5: case 6: out.rwb_source = 3; break;
    case 7: case 8: out.rwb_value = 15; break;
    case 10: case 12: out.rwb_value = 11; break;
    case 14: out.rwb_value = 10; break;
    default: break;
    }
    if (e.wb != 0) {
        const bool data = (e.wb_reg & 1u) != 0;
        out.writes = true;
        out.a_d_reg = data ? WB_DATA : WB_ADDR;
        out.rwb_prefix = !data ? 'A' : e.wb == 4 ? 'Q' : e.wb == 3 ? 'E' : 'D';
    }
    return out;
}

inline uint32_t take(const operand_layout::bits_in_place& p, uint32_t w) { return std::rotl(w & p.mask, p.rotate); }

template <int N>
inline uint32_t take(const operand_layout::field<N>& f, uint32_t w) {
    uint32_t x = 0;
    for (int i = 0; i < N; ++i) x |= take(f.parts[i], w);
    x = static_cast<uint32_t>(static_cast<int32_t>(x << f.sext_shift) >> f.sext_shift);
    return x | f.set_bits;
}

// Digits of the register numbers 0 to 15 as the register texts print them.
constexpr char k_register_digits[16][3] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",
                                           "8",  "9",  "10", "11", "12", "13", "14", "15"};

}  // namespace

#define DECODER_FORMAT_PTR(name, ...) &Decoder::name,
const PFV Decoder::s_decode_function_ptr[MAX_DECODE_FUNCTIONS] = {DECODER_GEN_FCT_LIST(DECODER_FORMAT_PTR)};
#undef DECODER_FORMAT_PTR

Decoder::Decoder(tricore_implementation_enum implementation)
    : m_instr_block(nullptr), m_dec_pc(nullptr), m_instr_size(BAD_INSTR_SIZE) {
    m_decoded_instr[0] = '\0';
    m_instr_block = new InstructionBlock(implementation);
    try {
        build_operand_layouts();
    } catch (...) {
        delete m_instr_block;
        m_instr_block = nullptr;
        throw;
    }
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
        build_operand_layouts();
    } catch (...) {
        // The layouts of the tables before stay: plain numbers, nothing that points into them.
        m_dec_pc->instr_info = m_instr_block->get_decode_table(0);
        throw;
    }
    m_dec_pc->instr_info = m_instr_block->get_decode_table(m_dec_pc->op);
}

void Decoder::build_operand_layouts() {
    std::vector<operand_layout> layouts;
    std::vector<uint16_t> layout_of_opcode(2 * InstructionBlock::MAX_VIRTUAL_OPCODES);
    for (uint32_t op = 0; op < InstructionBlock::MAX_VIRTUAL_OPCODES; ++op) {
        for (bool wide : {false, true}) {
            const operand_layout L = layout_of(*m_instr_block->get_decode_table(op), op, wide);
            size_t i = 0;
            while (i < layouts.size() && !(layouts[i] == L)) ++i;
            if (i == layouts.size()) layouts.push_back(L);
            layout_of_opcode[2 * op + (wide ? 1 : 0)] = static_cast<uint16_t>(i);
        }
    }
    m_layouts = std::move(layouts);
    m_layout_of = std::move(layout_of_opcode);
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
    const uint32_t op = m_instr_block->get_virtual_opc(w);
    // The size straight from the word: the next instruction's address waits for nothing else.
    const tricore_instr_size size = extract_instr_size(w);
    m_instr_size = size;
    const uint32_t wide = size == INSTR_SIZE_32BIT ? 1u : 0u;
    const operand_layout& L = m_layouts[m_layout_of[2 * (op < InstructionBlock::MAX_VIRTUAL_OPCODES ? op : 0) + wide]];

    s.full_instr = instr;
    s.instruction = w;
    s.op = op;
    s.instr_info = m_instr_block->get_decode_table(op);
    s.am = nullptr;
    const uint32_t ra = ((w >> 8) & L.ra_mask) | L.ra_set;
    const uint32_t rb = (w >> 12) & 0xFu;
    const uint32_t rc = (w >> 28) & L.rcd_mask;
    s.ra = ra;
    s.rb = rb;
    s.rc = rc;
    s.rd = (w >> 24) & L.rcd_mask;
    s.displ = take(L.displ, w);
    s.immedop1 = take(L.immedop1, w);
    s.immedop2 = take(L.immedop2, w);
    s.immedop3 = take(L.immedop3, w);
    const uint32_t written[4] = {L.rwb_value, ra, rb, rc};
    const uint32_t rwb = written[L.rwb_source];
    s.rwb = rwb;
    s.a_d_reg = L.a_d_reg;
    s.is_jump = L.is_jump;
    s.is_absolute = L.is_absolute;
    s.flow = L.flow;

    // The text of the written register; a form that writes none keeps the text before.
    const char* digits = k_register_digits[rwb & 15u];
    const char text[4] = {L.rwb_prefix, digits[0], digits[1], '\0'};
    uint32_t old_text, new_text;
    std::memcpy(&old_text, s.rwb_str, sizeof old_text);
    std::memcpy(&new_text, text, sizeof new_text);
    const uint32_t kept = L.writes ? new_text : old_text;
    std::memcpy(s.rwb_str, &kept, sizeof kept);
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
