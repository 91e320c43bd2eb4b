// TriCore program images for the analysis tests: instruction words laid out at addresses, with
// functions as ELF symbols, written as an ELF file with the test ELF builder. Flow instructions
// take their displacement from the address they sit at and their target.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "elf_builder.h"
#include "instr_words.h"

namespace tcprog {

// ---- instruction words ----
constexpr uint16_t NOP16 = 0x0000;
constexpr uint16_t RET16 = 0x9000;
constexpr uint16_t FRET16 = 0x7000;
constexpr uint16_t RFE16 = 0x8000;
constexpr uint16_t DEBUG16 = 0xA000;
constexpr uint32_t RET32 = iw::sys(0x06, 0);
constexpr uint32_t FRET32 = iw::sys(0x03, 0);
constexpr uint32_t RFE32 = iw::sys(0x07, 0);
constexpr uint32_t DEBUG32 = iw::sys(0x04, 0);
// MOV D[c], const16 and MOV D[a], const4: no flow.
constexpr uint32_t mov32(uint32_t d, uint32_t c16) { return iw::rlc(0x3B, 0, c16, d); }
constexpr uint16_t mov16(uint32_t d, uint32_t c4) { return static_cast<uint16_t>(iw::s16(0x82, d, c4)); }
constexpr uint32_t calli32(uint32_t a) { return iw::rr(0x2D, 0x00, a, 0, 0); }
constexpr uint32_t ji32(uint32_t a) { return iw::rr(0x2D, 0x03, a, 0, 0); }
constexpr uint16_t ji16(uint32_t a) { return static_cast<uint16_t>(iw::s16(0xDC, a, 0)); }

inline uint32_t half(uint32_t from, uint32_t to) { return (to - from) >> 1; }
inline uint32_t j32(uint32_t from, uint32_t to) { return iw::b24(0x1D, half(from, to) & 0xFFFFFF); }
inline uint32_t call32(uint32_t from, uint32_t to) { return iw::b24(0x6D, half(from, to) & 0xFFFFFF); }
inline uint32_t calla32(uint32_t to) { return iw::b24(0xED, ((to >> 28) << 20) | ((to >> 1) & 0xFFFFF)); }
inline uint16_t j16(uint32_t from, uint32_t to) { return static_cast<uint16_t>(0x3C | (half(from, to) & 0xFF) << 8); }
inline uint16_t call16(uint32_t from, uint32_t to) { return static_cast<uint16_t>(0x5C | (half(from, to) & 0xFF) << 8); }
// JNE D1, D2, disp15 and LOOP A3, disp15.
inline uint32_t jne32(uint32_t from, uint32_t to) { return iw::brr(0x5F, 1, 1, 2, half(from, to) & 0x7FFF); }
inline uint32_t loop32(uint32_t from, uint32_t to) { return iw::brr(0xFD, 0, 0, 3, half(from, to) & 0x7FFF); }

inline bool isWord32(uint32_t w) { return (w & 1) != 0; }

// ---- images ----
struct Function {
    std::string name;
    uint32_t start = 0, size = 0;
};

class Asm {
public:
    explicit Asm(uint32_t base) : base_(base) {}

    uint32_t base() const { return base_; }
    uint32_t pc() const { return base_ + static_cast<uint32_t>(code_.size()); }
    // Puts a word at the current address; returns that address.
    uint32_t w(uint32_t word)
    {
        const uint32_t at = pc();
        const uint32_t n = isWord32(word) ? 4 : 2;
        for (uint32_t i = 0; i < n; ++i) code_.push_back(static_cast<uint8_t>(word >> (8 * i)));
        sizes_[at] = n;
        return at;
    }
    uint32_t w16(uint16_t word) { return w(word); }
    // Raw bytes (no instruction): data in the code, or a halfword cut in two.
    void bytes(std::initializer_list<uint8_t> b) { code_.insert(code_.end(), b); }
    void pad_to(uint32_t addr)
    {
        while (pc() < addr) code_.push_back(0);
    }
    // Rewrites the word at addr (a forward reference known later); same size.
    void patch(uint32_t addr, uint32_t word)
    {
        const uint32_t off = addr - base_;
        const uint32_t n = isWord32(word) ? 4 : 2;
        for (uint32_t i = 0; i < n; ++i) code_[off + i] = static_cast<uint8_t>(word >> (8 * i));
        sizes_[addr] = n;
    }
    void func_begin(const std::string& name) { open_ = Function{name, pc(), 0}; }
    void func_end()
    {
        open_.size = pc() - open_.start;
        functions_.push_back(open_);
    }
    void function(const std::string& name, uint32_t start, uint32_t size) { functions_.push_back({name, start, size}); }

    const std::vector<uint8_t>& code() const { return code_; }
    const std::vector<Function>& functions() const { return functions_; }
    // Size of the instruction at addr (0 when none was put there).
    uint32_t size_at(uint32_t addr) const
    {
        auto it = sizes_.find(addr);
        return it == sizes_.end() ? 0 : it->second;
    }
    uint32_t word_at(uint32_t addr) const
    {
        uint32_t v = 0;
        for (uint32_t i = 0; i < 4 && addr - base_ + i < code_.size(); ++i)
            v |= static_cast<uint32_t>(code_[addr - base_ + i]) << (8 * i);
        return v;
    }
    const Function* function_at(uint32_t addr) const
    {
        for (const Function& f : functions_)
            if (addr >= f.start && addr - f.start < f.size) return &f;
        return nullptr;
    }

    // Its segment, section and functions added to an ELF image.
    void add_to(elf_test::ElfBuilder& b) const
    {
        const int seg = b.add_segment(base_, base_, code_);
        b.add_segment_section(".text", seg);
        for (const Function& f : functions_) b.add_function(f.name, f.start, f.size);
    }
    void write_elf_to(const std::string& path) const
    {
        elf_test::ElfBuilder b;
        add_to(b);
        elf_test::write_file(path, b.build());
    }
#ifdef ORVO_TEST_TMP_DIR
    // Into the tests' folder of temporary files, under a name of this process (tests run in
    // processes side by side); answers the path.
    std::string write_elf(const std::string& name) const
    {
        const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_" + name;
        write_elf_to(path);
        return path;
    }
#endif

private:
    uint32_t base_;
    std::vector<uint8_t> code_;
    std::map<uint32_t, uint32_t> sizes_;
    std::vector<Function> functions_;
    Function open_;
};

#ifdef ORVO_TEST_TMP_DIR
// One ELF file of several images (a segment each).
inline std::string write_elf(const std::string& name, std::initializer_list<const Asm*> images)
{
    elf_test::ElfBuilder b;
    for (const Asm* a : images) a->add_to(b);
    const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_" + name;
    elf_test::write_file(path, b.build());
    return path;
}
#endif

}  // namespace tcprog
