#include "decoder_disasm.h"

#include <bit>
#include <cstring>

// The print formats of decoder_gen_fct.h use three conversions: %s (the mnemonic or the
// written register's text), %u and %x of unsigned 32-bit values. Each format is taken apart
// when this file is compiled; rendering copies its literal pieces and converts its values
// without a general formatted print.

// What a conversion prints.
enum class disasm_arg : uint8_t { mnem, dest, ra, rb, rc, rd, displ, i1, i2, i3, size };

// A conversion and the literal text before it; conv 0 marks the literal that ends the format.
struct disasm_step {
    char text[16] = {};
    uint8_t text_len = 0;
    char conv = 0;
    disasm_arg arg = disasm_arg::mnem;
};

struct disasm_format {
    static constexpr int MAX_STEPS = 8;
    disasm_step steps[MAX_STEPS] = {};
    uint8_t n = 0;
};

namespace {

// A format that does not fit this scheme stops the compilation here.
void unsupported_print_format() {}

template <class... Args>
consteval disasm_format compile_format(const char* fmt, Args... args) {
    const disasm_arg list[] = {args...};
    const size_t n_args = sizeof...(args);
    disasm_format f;
    size_t used = 0;
    disasm_step* step = &f.steps[0];
    for (const char* p = fmt;; ++p) {
        if (*p == '\0') {
            step->conv = 0;
            break;
        }
        if (*p != '%') {
            if (step->text_len == sizeof step->text) unsupported_print_format();
            step->text[step->text_len++] = *p;
            continue;
        }
        ++p;
        if ((*p != 's' && *p != 'u' && *p != 'x') || used == n_args) unsupported_print_format();
        const disasm_arg arg = list[used++];
        const bool text_arg = arg == disasm_arg::mnem || arg == disasm_arg::dest;
        if ((*p == 's') != text_arg) unsupported_print_format();
        step->conv = *p;
        step->arg = arg;
        if (++f.n == disasm_format::MAX_STEPS) unsupported_print_format();
        step = &f.steps[f.n];
    }
    ++f.n;
    if (used != n_args) unsupported_print_format();
    return f;
}

#define DEC_MNEM disasm_arg::mnem
#define DEC_DEST disasm_arg::dest
#define DEC_RA disasm_arg::ra
#define DEC_RB disasm_arg::rb
#define DEC_RC disasm_arg::rc
#define DEC_RD disasm_arg::rd
#define DEC_DISPL disasm_arg::displ
#define DEC_I1 disasm_arg::i1
#define DEC_I2 disasm_arg::i2
#define DEC_I3 disasm_arg::i3
#define DEC_SIZE disasm_arg::size

#define DISASM_COMPILE_FORMAT(name, fmt, ...) compile_format(fmt, __VA_ARGS__),
constexpr disasm_format k_formats[] = {DECODER_GEN_FCT_LIST(DISASM_COMPILE_FORMAT)};
#undef DISASM_COMPILE_FORMAT

// The list is in the order of tricore_decode_functions.
#define DISASM_FORMAT_ID(name, ...) D##name,
constexpr tricore_decode_functions k_format_ids[] = {DECODER_GEN_FCT_LIST(DISASM_FORMAT_ID)};
#undef DISASM_FORMAT_ID
consteval bool formats_in_enum_order() {
    for (size_t i = 0; i < sizeof k_format_ids / sizeof k_format_ids[0]; ++i) {
        if (k_format_ids[i] != i) return false;
    }
    return sizeof k_format_ids / sizeof k_format_ids[0] == MAX_DECODE_FUNCTIONS;
}
static_assert(formats_in_enum_order());

// Appends to a text of at most `capacity` characters, dropping what does not fit. While the
// room left is large (always, for the texts of the print formats), pieces are copied in fixed
// sizes and the position advances by their length: no branch on a length or digit count.
class text_writer {
public:
    static constexpr size_t FAST_ROOM = 32;

    text_writer(char* buffer, size_t capacity) : m_pos(buffer), m_end(buffer + capacity) {}

    // n at most 16, 16 bytes readable at s.
    void put16(const char* s, size_t n) {
        if (room() >= FAST_ROOM) {
            std::memcpy(m_pos, s, 16);
            m_pos += n;
        } else {
            put(s, n);
        }
    }
    void put(const char* s, size_t n) {
        if (n > room()) n = room();
        std::memcpy(m_pos, s, n);
        m_pos += n;
    }
    void put_dec(uint32_t v) {
        if (v < 100 && room() >= FAST_ROOM) {
            // One or two digits: the pair table holds "00" to "99".
            const size_t two = v >= 10 ? 1 : 0;
            std::memcpy(m_pos, &k_digit_pairs[2 * v + 1 - two], 2);
            m_pos += 1 + two;
            return;
        }
        char digits[10];
        char* p = digits + sizeof digits;
        do {
            *--p = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        put(p, static_cast<size_t>(digits + sizeof digits - p));
    }
    void put_hex(uint32_t v) {
        // All eight digits at once: each nibble into a byte of its own, most significant
        // first in memory, then each byte to its digit character.
        uint64_t x = v;
        x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
        x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
        x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
        if constexpr (std::endian::native == std::endian::little) {
            x = ((x & 0x00FF00FF00FF00FFull) << 8) | ((x >> 8) & 0x00FF00FF00FF00FFull);
            x = ((x & 0x0000FFFF0000FFFFull) << 16) | ((x >> 16) & 0x0000FFFF0000FFFFull);
            x = (x << 32) | (x >> 32);
        }
        const uint64_t letters = ((x + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull;
        x += 0x3030303030303030ull + letters * uint64_t('a' - '0' - 10);
        // The digits, then room for the fixed-size copy of the last n of them.
        char digits[16] = {};
        std::memcpy(digits, &x, 8);
        const size_t n = v == 0 ? 1 : static_cast<size_t>((std::bit_width(v) + 3) / 4);
        if (room() >= FAST_ROOM) {
            std::memcpy(m_pos, digits + 8 - n, 8);
            m_pos += n;
        } else {
            put(digits + 8 - n, n);
        }
    }
    void finish() { *m_pos = '\0'; }

private:
    static constexpr char k_digit_pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";

    size_t room() const { return static_cast<size_t>(m_end - m_pos); }

    char* m_pos;
    char* const m_end;
};

}  // namespace

DisasmDecoder::DisasmDecoder(TC_IMPLEMENTATION_TYPE implementation)
    : Decoder(implementation), m_mnemonics(InstructionBlock::MAX_VIRTUAL_OPCODES) {}

void DisasmDecoder::render(const disasm_format& format) {
    const decode_table2& s = *m_dec_pc;
    const uint32_t values[] = {0,           0,          s.ra,       s.rb,       s.rc,  s.rd,
                               s.displ,     s.immedop1, s.immedop2, s.immedop3, current_LS_size_offset()};
    text_writer out(m_decoded_instr, sizeof m_decoded_instr - 1);
    for (uint8_t i = 0; i < format.n; ++i) {
        const disasm_step& step = format.steps[i];
        out.put16(step.text, step.text_len);
        if (step.conv == 's' && step.arg == disasm_arg::mnem) {
            const char* mnemonic = current_mnemonic();
            mnemonic_text* known = s.op < m_mnemonics.size() ? &m_mnemonics[s.op] : nullptr;
            if (known != nullptr && known->mnemonic == mnemonic) {
                out.put16(known->text, known->length);
            } else {
                const size_t length = std::strlen(mnemonic);
                out.put(mnemonic, length);
                if (known != nullptr && length < sizeof known->text) {
                    known->mnemonic = mnemonic;
                    std::memcpy(known->text, mnemonic, length);
                    known->length = static_cast<uint8_t>(length);
                }
            }
        } else if (step.conv == 's') {
            const size_t length = std::strlen(s.rwb_str);
            if (s.a_d_reg == WB_ADDR && s.instr_info->wb == 3 && length != 0) {
                // A double-word load of address registers fills the pair P[n] (A[n] and
                // A[n+1]): it is named as the pair, as the stores of the pair name it.
                out.put("P", 1);
                out.put(s.rwb_str + 1, length - 1);
            } else {
                out.put(s.rwb_str, length);
            }
        } else if (step.conv == 'u') {
            out.put_dec(values[static_cast<size_t>(step.arg)]);
        } else if (step.conv == 'x') {
            out.put_hex(values[static_cast<size_t>(step.arg)]);
        }
    }
    out.finish();
}

tricore_instr_size DisasmDecoder::decode(int64_u instr) {
    allocate(instr);
    const tricore_decode_functions format = m_dec_pc->instr_info->decode_format;
    m_dec_pc->am = s_decode_function_ptr[format];
    render(k_formats[format]);
    return m_instr_size;
}

// Every format writes the whole text with one bounded write.
#define DISASM_DEFINE_FORMAT(name, ...) \
    void DisasmDecoder::name() { render(k_formats[D##name]); }
DECODER_GEN_FCT_LIST(DISASM_DEFINE_FORMAT)
#undef DISASM_DEFINE_FORMAT
