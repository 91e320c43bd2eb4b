// Small ELF32 (little-endian) writer for the loader tests: program headers with
// their file bytes, sections, one symbol table with its string table and the
// section-name table. The layout of the written file is kept so that tests can
// break a valid file at a known place (patch16/patch32, truncation). Also the headers of
// ELF files of other machines (ELF64, big-endian) for the loader's refusals.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace elf_test {

constexpr uint16_t EM_TRICORE = 44;
constexpr uint32_t PT_LOAD = 1;
constexpr uint32_t PF_X = 1, PF_W = 2, PF_R = 4;
constexpr uint32_t SHT_PROGBITS = 1, SHT_SYMTAB = 2, SHT_STRTAB = 3, SHT_NOBITS = 8;
constexpr uint32_t SHF_WRITE = 1, SHF_ALLOC = 2, SHF_EXECINSTR = 4;
constexpr uint8_t STB_LOCAL = 0, STB_GLOBAL = 1, STB_WEAK = 2;
constexpr uint8_t STT_NOTYPE = 0, STT_OBJECT = 1, STT_FUNC = 2, STT_SECTION = 3;
constexpr uint16_t SHN_ABS = 0xFFF1;

// TriCore instruction words used as code bytes.
constexpr uint16_t TC_NOP = 0x0000;
constexpr uint16_t TC_RET = 0x9000;
constexpr uint16_t TC_DEBUG = 0xA000;

inline void put16(std::vector<uint8_t>& b, size_t off, uint32_t v) {
    b[off] = uint8_t(v);
    b[off + 1] = uint8_t(v >> 8);
}
inline void put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = uint8_t(v >> (8 * i));
}
inline uint32_t get32(const std::vector<uint8_t>& b, size_t off) {
    return uint32_t(b[off]) | uint32_t(b[off + 1]) << 8 | uint32_t(b[off + 2]) << 16 | uint32_t(b[off + 3]) << 24;
}

// The identification bytes: magic, class (1: 32-bit, 2: 64-bit), data encoding (1:
// little-endian, 2: big-endian), current version.
inline void put_ident(std::vector<uint8_t>& b, uint8_t elf_class, uint8_t encoding) {
    const uint8_t id[7] = {0x7F, 'E', 'L', 'F', elf_class, encoding, 1};
    for (size_t i = 0; i < sizeof id; ++i) b[i] = id[i];
}

// 16-bit TriCore instruction words laid out little-endian.
inline std::vector<uint8_t> code16(std::initializer_list<uint16_t> words) {
    std::vector<uint8_t> out;
    for (uint16_t w : words) {
        out.push_back(uint8_t(w));
        out.push_back(uint8_t(w >> 8));
    }
    return out;
}

struct Segment {
    uint32_t type = PT_LOAD;
    uint32_t flags = PF_R | PF_X;
    uint32_t vaddr = 0;
    uint32_t paddr = 0;
    uint32_t memsz = 0;  // memory size; at least the file bytes unless set smaller on purpose
    uint32_t align = 4;
    std::vector<uint8_t> data;  // file bytes (filesz)
};

struct Section {
    std::string name;
    uint32_t type = SHT_PROGBITS;
    uint32_t flags = 0;
    uint32_t addr = 0;
    uint32_t link = 0;
    uint32_t info = 0;
    uint32_t addralign = 1;
    uint32_t entsize = 0;
    std::vector<uint8_t> data;
    int segment = -1;  // >= 0: the section's bytes are that segment's file bytes
    uint32_t nobits_size = 0;
};

struct Symbol {
    std::string name;
    uint32_t value = 0;
    uint32_t size = 0;
    uint8_t bind = STB_GLOBAL;
    uint8_t type = STT_FUNC;
    uint16_t shndx = SHN_ABS;
};

// Where the parts of the last written file lie.
struct Layout {
    uint32_t phoff = 0;
    uint32_t shoff = 0;
    std::vector<uint32_t> segment_offset;
    std::vector<uint32_t> section_offset;  // by section index
    uint32_t symtab_index = 0;
    uint32_t strtab_index = 0;
    uint32_t shstrtab_index = 0;
    uint32_t symtab_offset = 0;  // first symbol entry (the null symbol)
    uint32_t strtab_offset = 0;
    uint32_t strtab_size = 0;
    std::vector<uint32_t> symbol_name_offset;  // by position in symbols() order (index 0 = first added)
    std::vector<uint32_t> symbol_entry_offset;

    size_t phdr(size_t i) const { return phoff + 32 * i; }
    size_t shdr(size_t i) const { return shoff + 40 * i; }
};

class ElfBuilder {
public:
    uint16_t e_type = 2;  // executable
    uint16_t e_machine = EM_TRICORE;
    uint32_t e_entry = 0x80000000;
    bool with_symtab = true;  // write .symtab/.strtab even without symbols

    int add_segment(uint32_t vaddr, uint32_t paddr, std::vector<uint8_t> data, uint32_t memsz = 0,
                    uint32_t flags = PF_R | PF_X) {
        Segment s;
        s.vaddr = vaddr;
        s.paddr = paddr;
        s.flags = flags;
        s.memsz = memsz != 0 ? memsz : uint32_t(data.size());
        s.data = std::move(data);
        m_segments.push_back(std::move(s));
        return int(m_segments.size()) - 1;
    }
    Segment& segment(int i) { return m_segments[size_t(i)]; }

    // Section over the file bytes of a segment (as a linker writes .text).
    int add_segment_section(const std::string& name, int seg, uint32_t flags = SHF_ALLOC | SHF_EXECINSTR) {
        Section s;
        s.name = name;
        s.flags = flags;
        s.addr = m_segments[size_t(seg)].vaddr;
        s.addralign = 2;
        s.segment = seg;
        m_sections.push_back(std::move(s));
        return int(m_sections.size());  // index in the file (after the null section)
    }
    int add_section(Section s) {
        m_sections.push_back(std::move(s));
        return int(m_sections.size());
    }

    void add_symbol(const std::string& name, uint32_t value, uint32_t size, uint8_t bind, uint8_t type,
                    uint16_t shndx = SHN_ABS) {
        m_symbols.push_back(Symbol{name, value, size, bind, type, shndx});
    }
    void add_function(const std::string& name, uint32_t value, uint32_t size, uint8_t bind = STB_GLOBAL) {
        add_symbol(name, value, size, bind, STT_FUNC);
    }
    void add_object(const std::string& name, uint32_t value, uint32_t size, uint8_t bind = STB_GLOBAL) {
        add_symbol(name, value, size, bind, STT_OBJECT);
    }

    // Index the symbol table, string table and name table sections will get.
    uint32_t symtab_index() const { return uint32_t(m_sections.size()) + 1; }

    std::vector<uint8_t> build() {
        Layout L;
        std::vector<uint8_t> out(52, 0);
        const bool symtab = with_symtab || !m_symbols.empty();
        const uint32_t n_user = uint32_t(m_sections.size());
        const uint32_t shnum = 1 + n_user + (symtab ? 2 : 0) + 1;

        auto align = [&](size_t a) {
            while (out.size() % a) out.push_back(0);
        };
        // Program headers.
        L.phoff = m_segments.empty() ? 0 : uint32_t(out.size());
        out.insert(out.end(), 32 * m_segments.size(), 0);
        // Segment file bytes.
        for (const Segment& s : m_segments) {
            align(4);
            L.segment_offset.push_back(uint32_t(out.size()));
            out.insert(out.end(), s.data.begin(), s.data.end());
        }
        // Section-name table.
        std::vector<uint8_t> shstr(1, 0);
        auto add_name = [&](std::vector<uint8_t>& tab, const std::string& n) {
            uint32_t off = uint32_t(tab.size());
            tab.insert(tab.end(), n.begin(), n.end());
            tab.push_back(0);
            return off;
        };
        std::vector<uint32_t> sh_name(shnum, 0);
        L.section_offset.assign(shnum, 0);
        for (uint32_t i = 0; i < n_user; ++i) sh_name[1 + i] = add_name(shstr, m_sections[i].name);
        if (symtab) {
            L.symtab_index = 1 + n_user;
            L.strtab_index = 2 + n_user;
            sh_name[L.symtab_index] = add_name(shstr, ".symtab");
            sh_name[L.strtab_index] = add_name(shstr, ".strtab");
        }
        L.shstrtab_index = shnum - 1;
        sh_name[L.shstrtab_index] = add_name(shstr, ".shstrtab");

        // User section bytes.
        for (uint32_t i = 0; i < n_user; ++i) {
            const Section& s = m_sections[i];
            if (s.segment >= 0) {
                L.section_offset[1 + i] = L.segment_offset[size_t(s.segment)];
            } else {
                align(4);
                L.section_offset[1 + i] = uint32_t(out.size());
                out.insert(out.end(), s.data.begin(), s.data.end());
            }
        }
        // Symbols: null symbol, locals, then the others (standard order).
        std::vector<size_t> order;
        for (size_t i = 0; i < m_symbols.size(); ++i)
            if (m_symbols[i].bind == STB_LOCAL) order.push_back(i);
        const uint32_t first_global = uint32_t(order.size()) + 1;
        for (size_t i = 0; i < m_symbols.size(); ++i)
            if (m_symbols[i].bind != STB_LOCAL) order.push_back(i);
        std::vector<uint8_t> str(1, 0);
        std::vector<uint8_t> sym(16, 0);
        L.symbol_name_offset.assign(m_symbols.size(), 0);
        L.symbol_entry_offset.assign(m_symbols.size(), 0);
        std::vector<uint32_t> entry_pos(m_symbols.size(), 0);
        for (size_t k = 0; k < order.size(); ++k) {
            const Symbol& s = m_symbols[order[k]];
            const uint32_t name = add_name(str, s.name);
            L.symbol_name_offset[order[k]] = name;
            entry_pos[order[k]] = uint32_t(sym.size());
            const size_t at = sym.size();
            sym.resize(at + 16, 0);
            put32(sym, at, name);
            put32(sym, at + 4, s.value);
            put32(sym, at + 8, s.size);
            sym[at + 12] = uint8_t(s.bind << 4 | s.type);
            sym[at + 13] = 0;
            put16(sym, at + 14, s.shndx);
        }
        if (symtab) {
            align(4);
            L.symtab_offset = uint32_t(out.size());
            L.section_offset[L.symtab_index] = L.symtab_offset;
            out.insert(out.end(), sym.begin(), sym.end());
            for (size_t i = 0; i < m_symbols.size(); ++i) L.symbol_entry_offset[i] = L.symtab_offset + entry_pos[i];
            L.strtab_offset = uint32_t(out.size());
            L.strtab_size = uint32_t(str.size());
            L.section_offset[L.strtab_index] = L.strtab_offset;
            out.insert(out.end(), str.begin(), str.end());
        }
        L.section_offset[L.shstrtab_index] = uint32_t(out.size());
        out.insert(out.end(), shstr.begin(), shstr.end());
        // Section headers last.
        align(4);
        L.shoff = uint32_t(out.size());
        out.resize(out.size() + 40 * shnum, 0);

        // ELF header.
        put_ident(out, 1, 1);
        put16(out, 16, e_type);
        put16(out, 18, e_machine);
        put32(out, 20, 1);
        put32(out, 24, e_entry);
        put32(out, 28, L.phoff);
        put32(out, 32, L.shoff);
        put32(out, 36, 0);
        put16(out, 40, 52);
        put16(out, 42, m_segments.empty() ? 0 : 32);
        put16(out, 44, uint32_t(m_segments.size()));
        put16(out, 46, 40);
        put16(out, 48, shnum);
        put16(out, 50, L.shstrtab_index);

        for (size_t i = 0; i < m_segments.size(); ++i) {
            const Segment& s = m_segments[i];
            const size_t at = L.phdr(i);
            put32(out, at + 0, s.type);
            put32(out, at + 4, L.segment_offset[i]);
            put32(out, at + 8, s.vaddr);
            put32(out, at + 12, s.paddr);
            put32(out, at + 16, uint32_t(s.data.size()));
            put32(out, at + 20, s.memsz);
            put32(out, at + 24, s.flags);
            put32(out, at + 28, s.align);
        }
        auto write_shdr = [&](uint32_t i, uint32_t type, uint32_t flags, uint32_t addr, uint32_t size, uint32_t link,
                              uint32_t info, uint32_t addralign, uint32_t entsize) {
            const size_t at = L.shdr(i);
            put32(out, at + 0, sh_name[i]);
            put32(out, at + 4, type);
            put32(out, at + 8, flags);
            put32(out, at + 12, addr);
            put32(out, at + 16, L.section_offset[i]);
            put32(out, at + 20, size);
            put32(out, at + 24, link);
            put32(out, at + 28, info);
            put32(out, at + 32, addralign);
            put32(out, at + 36, entsize);
        };
        for (uint32_t i = 0; i < n_user; ++i) {
            const Section& s = m_sections[i];
            uint32_t size = s.segment >= 0 ? uint32_t(m_segments[size_t(s.segment)].data.size()) : uint32_t(s.data.size());
            if (s.type == SHT_NOBITS) size = s.nobits_size;
            write_shdr(1 + i, s.type, s.flags, s.addr, size, s.link, s.info, s.addralign, s.entsize);
        }
        if (symtab) {
            write_shdr(L.symtab_index, SHT_SYMTAB, 0, 0, uint32_t(sym.size()), L.strtab_index, first_global, 4, 16);
            write_shdr(L.strtab_index, SHT_STRTAB, 0, 0, uint32_t(str.size()), 0, 0, 1, 0);
        }
        write_shdr(L.shstrtab_index, SHT_STRTAB, 0, 0, uint32_t(shstr.size()), 0, 0, 1, 0);
        layout = L;
        return out;
    }

    Layout layout;

private:
    std::vector<Segment> m_segments;
    std::vector<Section> m_sections;
    std::vector<Symbol> m_symbols;
};

// ELF files of other machines, as a host may hand them in by mistake.
//
// The 64-byte header of an ELF64 little-endian executable (class 2) for `machine` (62:
// x86-64), with no program or section headers: read as ELF32 it has a plausible version word.
inline std::vector<uint8_t> elf64_header(uint16_t machine = 62) {
    std::vector<uint8_t> b(64, 0);
    put_ident(b, 2, 1);
    put16(b, 16, 3);  // shared object (a position-independent executable)
    put16(b, 18, machine);
    put32(b, 20, 1);
    put32(b, 24, 0x1040);        // entry, low half of 64 bits
    put32(b, 32, 64);            // program headers would follow the header
    put16(b, 52, 64);            // header size
    put16(b, 54, 56);            // program header size
    put16(b, 58, 64);            // section header size
    return b;
}

// An ELF32 file turned big-endian in its header: the encoding byte says so and every header
// field is stored most significant byte first (the tables behind it are left as they are).
inline std::vector<uint8_t> big_endian_header(std::vector<uint8_t> b) {
    b[5] = 2;
    const size_t halves[] = {16, 18, 40, 42, 44, 46, 48, 50};
    const size_t words[] = {20, 24, 28, 32, 36};
    for (size_t at : halves) std::swap(b[at], b[at + 1]);
    for (size_t at : words) {
        std::swap(b[at], b[at + 3]);
        std::swap(b[at + 1], b[at + 2]);
    }
    return b;
}

inline bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, size_t length = SIZE_MAX) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const size_t n = length < bytes.size() ? length : bytes.size();
    const bool ok = n == 0 || std::fwrite(bytes.data(), 1, n, f) == n;
    return std::fclose(f) == 0 && ok;
}

}  // namespace elf_test
