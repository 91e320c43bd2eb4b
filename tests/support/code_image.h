// A small TriCore program image for the code and symbol source tests, written with the test
// ELF builder: code at 0x80000000 (functions f1, f2 and an unnamed tail), a data object in
// the LMU (segment 9) and one in CPU0's data scratchpad.
#pragma once

#include <string>
#include <vector>

#include "elf_builder.h"

namespace dctest {

constexpr uint32_t CODE_START = 0x80000000;
constexpr uint32_t CODE_BYTES = 0x80;

inline uint8_t codeByte(uint32_t addr) { return static_cast<uint8_t>(0x30 + (addr & 0x7F) * 3); }

inline uint64_t codeValue(uint32_t addr, uint32_t n)
{
    uint64_t v = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (addr + i < CODE_START + CODE_BYTES) v |= static_cast<uint64_t>(codeByte(addr + i)) << (8 * i);
    return v;
}

// Writes the image to the test folder and answers its path.
inline std::string writeCodeImage(const std::string& name = "dc_code.elf")
{
    elf_test::ElfBuilder b;
    std::vector<uint8_t> code(CODE_BYTES);
    for (uint32_t i = 0; i < CODE_BYTES; ++i) code[i] = codeByte(CODE_START + i);
    // The physical addresses differ: code is looked up at the virtual ones.
    const int cs = b.add_segment(CODE_START, 0xA0000000, code);
    b.add_segment_section(".text", cs);
    const int ds = b.add_segment(0x90000000, 0x90000000, std::vector<uint8_t>(0x40, 0), 0,
                                 elf_test::PF_R | elf_test::PF_W);
    b.add_segment_section(".data", ds, elf_test::SHF_ALLOC | elf_test::SHF_WRITE);
    b.add_function("f1", CODE_START, 0x40);
    b.add_function("f2", CODE_START + 0x40, 0x20);
    b.add_object("lmu_counter", 0x90000010, 4);
    b.add_object("dspr_table", 0x70000100, 0x40);
    const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/" + name;
    elf_test::write_file(path, b.build());
    return path;
}

}  // namespace dctest
