// Seeds of the code image: ELF files written by the loader tests' ELF writer, and
// TriCore code of every form the opcode tables hold.
#include <random>

#include "elf_builder.h"
#include "instr_forms.h"
#include "seed_writer.h"

namespace seeds {

namespace {

using namespace elf_test;

// Functions and data objects of every kind the symbol tables tell apart: nested,
// overlapping, duplicate, without size, cut names, local labels.
ElfBuilder program()
{
    ElfBuilder b;
    std::vector<uint8_t> code;
    for (int i = 0; i < 64; ++i) {
        const std::vector<uint8_t> w = code16({TC_NOP, TC_DEBUG, TC_NOP, TC_RET});
        code.insert(code.end(), w.begin(), w.end());
    }
    const int text = b.add_segment(0x80000000, 0xA0000000, code);
    b.add_segment_section(".text", text);
    b.add_segment(0x70000000, 0x70000000, std::vector<uint8_t>(64, 0x11), 256, PF_R | PF_W);
    b.add_function("main", 0x80000000, 0x40);
    b.add_function("inner", 0x80000010, 0x08);                 // inside main
    b.add_function("__helper", 0x80000040, 0x10);
    b.add_function("helper", 0x80000040, 0x10);                // same place, other name
    b.add_function("grow", 0x80000040, 0x20);                  // same place, larger
    b.add_function("nosize", 0x80000080, 0);                   // reaches to its neighbour
    b.add_function("tail..cold", 0x800000C0, 0x10, STB_LOCAL);
    b.add_function(".Llabel", 0x800000D0, 0x04, STB_LOCAL);
    b.add_function("weak_one", 0x800000E0, 0x10, STB_WEAK);
    b.add_object("table", 0x70000000, 0x40);
    b.add_object("table_head", 0x70000000, 0x08);              // nested at the start
    b.add_object("overlap", 0x70000030, 0x20);                 // overlaps the end of table
    b.add_object("dup", 0x70000060, 0x04);
    b.add_object("dup", 0x70000064, 0x04);                     // the same name twice
    b.add_object("empty", 0x70000080, 0);
    b.add_symbol("section", 0x80000000, 0, STB_LOCAL, STT_SECTION);
    return b;
}

// Words of every form the tables of a version decode, with register fields from a fixed
// random sequence.
Bytes code_of(tricore_implementation_enum version, uint32_t salt)
{
    InstructionBlock tables(version);
    const std::vector<uint32_t> forms = iw::table_forms(tables);
    std::mt19937 rng(salt);
    Bytes out;
    for (uint32_t form : forms) {
        uint32_t w = form | (static_cast<uint32_t>(rng()) & 0x0000FF00u);
        if (tables.get_virtual_opc(w) != tables.get_virtual_opc(form)) w = form;
        for (int i = 0; i < ((w & 1u) != 0 ? 4 : 2); ++i) out.push_back(uint8_t(w >> (8 * i)));
    }
    return out;
}

}  // namespace

void elf_loader_seeds(const std::filesystem::path& root)
{
    SeedWriter s(root, "fuzz_elf_loader");
    ElfBuilder p = program();
    const Bytes full = p.build();
    s.add("program.elf", {}, full);
    s.add("cut.elf", {}, Bytes(full.begin(), full.begin() + long(full.size() * 3 / 5)));
    s.add("header.elf", {}, Bytes(full.begin(), full.begin() + 52));

    ElfBuilder no_symbols;
    no_symbols.with_symtab = false;
    no_symbols.add_segment(0x80000000, 0x80000000, code16({TC_NOP, TC_RET}));
    s.add("no_symbols.elf", {}, no_symbols.build());

    ElfBuilder bss;
    const int data = bss.add_segment(0xD0000000, 0x70000000, std::vector<uint8_t>(16, 0x22), 0x1000, PF_R | PF_W);
    bss.add_segment_section(".data", data, SHF_ALLOC | SHF_WRITE);
    Section nobits;
    nobits.name = ".bss";
    nobits.type = SHT_NOBITS;
    nobits.flags = SHF_ALLOC | SHF_WRITE;
    nobits.addr = 0xD0000010;
    nobits.nobits_size = 0xFF0;
    bss.add_section(nobits);
    bss.add_object("counter", 0xD0000010, 4);
    bss.add_object("buffer", 0xD0000014, 0x100);
    s.add("bss.elf", {}, bss.build());

    // Many overlapping data objects: the lookups walk.
    ElfBuilder many;
    many.add_segment(0x80000000, 0x80000000, code16({TC_NOP, TC_RET}));
    for (uint32_t i = 0; i < 200; ++i) {
        many.add_object("obj" + std::to_string(i), 0x70000000 + 8 * (i % 50), 16 + 8 * (i % 7));
        many.add_function("fn" + std::to_string(i), 0x80000000 + 16 * i, i % 3 == 0 ? 0 : 24);
    }
    s.add("many.elf", {}, many.build());
}

void instr_decoder_seeds(const std::filesystem::path& root)
{
    SeedWriter s(root, "fuzz_instr_decoder");
    // Indexes into the target's list of versions: TC_131, TC_16, TC_16P_BSTEP, TC_162P, TC_16E_BSTEP, TC_18.
    const std::pair<uint8_t, tricore_implementation_enum> versions[] = {
        {0, TC_131}, {2, TC_16}, {5, TC_16P_BSTEP}, {7, TC_162P}, {11, TC_16E_BSTEP}, {16, TC_18}};
    for (const auto& [index, version] : versions)
        s.add("forms_" + std::to_string(index), {index}, code_of(version, index));
    s.add("odd_end", {16}, Bytes{0x6D, 0x00, 0x01});  // a 32-bit form cut after its first half
}

}  // namespace seeds
