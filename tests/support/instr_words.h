#ifndef INSTR_WORDS_H
#define INSTR_WORDS_H

// Encoders of TriCore instruction words for the tests, field by field as the TriCore
// instruction formats place them.

#include <cstdint>

namespace iw {

// Operation-field position of every primary that has one (shift, mask), as the opcode tables
// of the instruction formats define it; 0 mask means "no operation field".
struct Op2Pos {
    int shift;
    uint32_t mask;
};

inline Op2Pos op2_pos(uint32_t op1) {
    struct Group {
        int shift;
        uint32_t mask;
        uint8_t ops[16];
        int n;
    };
    static const Group groups[] = {
        {12, 0xF, {0x00, 0x32, 0x46, 0xDC}, 4},
        {16, 0xFF, {0x03, 0x23}, 2},
        {16, 0xFFF, {0x73}, 1},
        {18, 0x3F, {0x43, 0x63, 0x83, 0xA3, 0xC3, 0xE3}, 6},
        {18, 0x3FF, {0x93, 0xB3}, 2},
        {20, 0xF, {0x2B, 0x6B}, 2},
        {20, 0xFF, {0x01, 0x0B, 0x0F, 0x2D, 0x4B, 0x75}, 6},
        {21, 0x3, {0x07, 0x27, 0x37, 0x47, 0x67, 0x77, 0x87, 0xA7, 0xB7, 0xC7}, 10},
        {21, 0x7, {0x13, 0x17, 0x33, 0x57, 0x97, 0xAB, 0xD7}, 7},
        {21, 0x7F, {0x53, 0x8B, 0x8F, 0xAD}, 4},
        {22, 0x3F, {0x09, 0x0D, 0x29, 0x2F, 0x49, 0x69, 0x89, 0xA9}, 8},
        {26, 0x3, {0x05, 0x15, 0x25, 0x45, 0x65, 0x85, 0xA5, 0xC5, 0xD5, 0xE5}, 10},
        {31, 0x1, {0x1F, 0x3F, 0x5F, 0x6F, 0x7D, 0x7F, 0x9F, 0xBD, 0xBF, 0xDF, 0xEF, 0xFD, 0xFF}, 13},
    };
    for (const Group& g : groups) {
        for (int i = 0; i < g.n; ++i) {
            if (g.ops[i] == op1) return {g.shift, g.mask};
        }
    }
    return {-1, 0};
}

// 32-bit formats.
constexpr uint32_t bo(uint32_t op1, uint32_t op2, uint32_t a, uint32_t b, uint32_t off10) {
    return op1 | a << 8 | b << 12 | (off10 & 0x3F) << 16 | op2 << 22 | ((off10 >> 6) & 0xF) << 28;
}
constexpr uint32_t brr(uint32_t op1, uint32_t op2, uint32_t a, uint32_t b, uint32_t disp15) {
    return op1 | a << 8 | b << 12 | (disp15 & 0x7FFF) << 16 | op2 << 31;
}
constexpr uint32_t b24(uint32_t op1, uint32_t disp24) {
    return op1 | ((disp24 >> 16) & 0xFF) << 8 | (disp24 & 0xFFFF) << 16;
}
constexpr uint32_t rr(uint32_t op1, uint32_t op2, uint32_t a, uint32_t b, uint32_t c, uint32_t n = 0) {
    return op1 | a << 8 | b << 12 | n << 16 | op2 << 20 | c << 28;
}
constexpr uint32_t rr1(uint32_t op1, uint32_t op2, uint32_t a, uint32_t b, uint32_t c, uint32_t n) {
    return op1 | a << 8 | b << 12 | n << 16 | op2 << 18 | c << 28;
}
constexpr uint32_t rrr1(uint32_t op1, uint32_t op2, uint32_t a, uint32_t b, uint32_t d, uint32_t c, uint32_t n) {
    return op1 | a << 8 | b << 12 | n << 16 | op2 << 18 | d << 24 | c << 28;
}
constexpr uint32_t rc(uint32_t op1, uint32_t op2, uint32_t a, uint32_t const9, uint32_t c) {
    return op1 | a << 8 | (const9 & 0x1FF) << 12 | op2 << 21 | c << 28;
}
constexpr uint32_t rlc(uint32_t op1, uint32_t a, uint32_t const16, uint32_t c) {
    return op1 | a << 8 | (const16 & 0xFFFF) << 12 | c << 28;
}
constexpr uint32_t sys(uint32_t op2, uint32_t a) { return 0x0Du | a << 8 | op2 << 22; }
// Absolute address in the ABS format's field order.
constexpr uint32_t abs18(uint32_t op1, uint32_t op2, uint32_t a, uint32_t addr) {
    return op1 | a << 8 | ((addr >> 28) & 0xF) << 12 | (addr & 0x3F) << 16 | ((addr >> 10) & 0xF) << 22 |
           op2 << 26 | ((addr >> 6) & 0xF) << 28;
}

// 16-bit formats: op1, then the fields at bits 8-11 and 12-15.
constexpr uint32_t s16(uint32_t op1, uint32_t f8, uint32_t f12) { return op1 | (f8 & 0xF) << 8 | (f12 & 0xF) << 12; }

}  // namespace iw

#endif
