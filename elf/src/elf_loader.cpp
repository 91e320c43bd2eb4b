// ELF32 loader of the target program (TriCore, little-endian).
//
// The whole file is read into a buffer and every header, table and name is
// checked against that buffer before it is used. A file that fails a check is
// refused with a text and the loader is left empty. Memory is never exhausted
// on a file's say-so: the summed segment images are capped, and a failed
// allocation refuses the file instead of ending the process.
#include "elf_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <new>

#include "lib_endian.h"

namespace {

void set_error(char* error, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

void set_error(char* error, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(error, ElfLoader::ERROR_TEXT_SIZE, fmt, ap);
    va_end(ap);
}

// -1, 0, 1 by address only.
int table_entry_cmp(const ElfLoader::table_entry_st& a, const ElfLoader::table_entry_st& b) {
    if (a.address < b.address) return -1;
    if (a.address > b.address) return 1;
    return 0;
}

// strcmp order of the names.
int table_entry_name_cmp(const ElfLoader::table_entry_st& a, const ElfLoader::table_entry_st& b) {
    return std::strcmp(a.name.c_str(), b.name.c_str());
}

// Length a symbol name is taken with: at most MAX_SYMBOL_NAME characters, and
// ending before a ".." whose first dot is not the name's first character
// (compiler-made clones such as "f..cold" belong to "f").
size_t get_symbol_length(const char* name, size_t available) {
    size_t len = strnlen(name, std::min(available, ElfLoader::MAX_SYMBOL_NAME));
    for (size_t i = 1; i + 1 < len; ++i) {
        if (name[i] == '.' && name[i + 1] == '.') return i;
    }
    return len;
}

bool starts_with_double_underscore(const std::string& s) { return s.size() >= 2 && s[0] == '_' && s[1] == '_'; }

}  // namespace

ElfLoader::ElfLoader() = default;

ElfLoader::~ElfLoader() {
    destroy_all();
    if (m_debug_file != nullptr) {
        fclose(m_debug_file);
        m_debug_file = nullptr;
    }
}

void ElfLoader::set_filename(const char* filename) {
    if (filename != nullptr) m_filename = filename;
}

std::string ElfLoader::dump_file_name() const {
    const std::string& path = m_filename;
    size_t base = 0;
    size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) base = slash + 1;
    size_t end = path.size();
    size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && dot >= base) end = dot;
    return path.substr(base, end - base) + ".txt";
}

bool ElfLoader::load_elf_file(char* error) {
    char scratch[ERROR_TEXT_SIZE];
    if (error == nullptr) error = scratch;
    error[0] = '\0';

    // A loader loads one file; anything left from before is dropped.
    destroy_all();
    mCacheSearchTableLastHitFunction = 0;
    mCacheSearchTableLastHitData = 0;
    mCacheGdpfaSegment = 0;
    mCacheGdpfaSegmentAddrStart = 0;
    mCacheGdpfaSegmentAddrEnd = 0;

    if (m_debug_enabled) {
        if (m_debug_file != nullptr) fclose(m_debug_file);
        m_debug_file = fopen(dump_file_name().c_str(), "w");
    }

    bool ok = false;
    const char* path = m_filename.c_str();
    struct stat st;
    if (stat(path, &st) != 0) {
        set_error(error, "Cannot find %s", path);
    } else {
        // Not blocking: opening a named pipe must not wait for a writer.
        const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        FILE* f = fd >= 0 ? fdopen(fd, "rb") : nullptr;
        if (f == nullptr) {
            if (fd >= 0) close(fd);
            set_error(error, "Cannot open %s for reading", path);
        } else {
            if (st.st_size <= 0) {
                set_error(error, "Cannot load zero length file");
            } else {
                const size_t size = static_cast<size_t>(st.st_size);
                std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
                if (!buffer) {
                    set_error(error, "Failed to allocate memory");
                } else if (fread(buffer.get(), 1, size, f) != size) {
                    set_error(error, "Failed to read %s", path);
                } else {
                    fclose(f);
                    f = nullptr;
                    try {
                        ok = load(error, buffer.get(), size);
                    } catch (const std::bad_alloc&) {
                        set_error(error, "Failed to allocate memory");
                        ok = false;
                    }
                }
            }
            if (f != nullptr) fclose(f);
        }
    }

    if (ok) {
        m_loaded = true;
        m_tables_present = true;
    } else {
        destroy_all();
    }
    if (m_debug_file != nullptr) {
        fclose(m_debug_file);
        m_debug_file = nullptr;
    }
    return ok;
}

bool ElfLoader::load(char* error, const uint8_t* from_ptr, size_t size) {
    if (!load_elf_header(error, from_ptr, size)) return false;

    const uint32_t phnum = m_elf_header.phnum;
    const uint32_t shnum = m_elf_header.shnum;
    if (phnum != 0) {
        uint64_t total = 0;
        for (const Elf32_Phdr& ph : m_elf_header.Elf32_Phdrs) total += ph.memsz;
        if (total > MAX_SEGMENT_BYTES) {
            set_error(error, "Failed to allocate memory");
            return false;
        }
        m_segment.resize(phnum);
        for (uint32_t s = 0; s < phnum; ++s) {
            if (!load_segment(error, s, from_ptr, size)) return false;
        }
    }
    if (shnum != 0) {
        uint64_t total = 0;
        bool symbol_table_seen = false;
        for (uint32_t s = 0; s < shnum; ++s) {
            const Elf32_Shdr& sh = m_elf_header.Elf32_Shdrs[s];
            // The sections load_section copies: every string table and the first symbol table.
            const bool symbol_table = is_symbol_table(sh) && !symbol_table_seen && s != 0;
            if (symbol_table) symbol_table_seen = true;
            if (is_string_table(sh) || symbol_table) total += sh.size;
        }
        if (total > MAX_SECTION_BYTES) {
            set_error(error, "Failed to allocate memory");
            return false;
        }
        m_section.resize(shnum);
        for (uint32_t s = 0; s < shnum; ++s) {
            if (!load_section(error, s, from_ptr, size)) return false;
        }
    }
    if (m_debug_file != nullptr) {
        for (uint32_t s = 0; s < phnum; ++s) print_Elf32_Phdr(s);
        for (uint32_t s = 0; s < shnum; ++s) print_Elf32_Shdr(s);
    }
    return create_tables(error);
}

bool ElfLoader::load_elf_header(char* error, const uint8_t* p, size_t size) {
    header& h = m_elf_header;
    if (size < 4 || p[1] != 'E' || p[2] != 'L' || p[3] != 'F') {
        set_error(error, "Not identified as elf object code");
        return false;
    }
    if (size < EHDR_SIZE) {
        set_error(error, "File too short for an ELF header");
        return false;
    }
    std::memcpy(h.id, p, sizeof h.id);
    h.type = uint8_to_uint16(p + 16);
    h.machine = uint8_to_uint16(p + 18);
    h.version = uint8_to_uint32(p + 20);
    if (h.version > 0xFFFF) {
        set_error(error, "Incorrect endianness detected in ELF file");
        return false;
    }
    h.entry = uint8_to_uint32(p + 24);
    h.phoff = uint8_to_uint32(p + 28);
    h.shoff = uint8_to_uint32(p + 32);
    h.flags = uint8_to_uint32(p + 36);
    h.ehsize = uint8_to_uint16(p + 40);
    h.phentsize = uint8_to_uint16(p + 42);
    h.phnum = uint8_to_uint16(p + 44);
    h.shentsize = uint8_to_uint16(p + 46);
    h.shnum = uint8_to_uint16(p + 48);
    h.shstrndx = uint8_to_uint16(p + 50);
    if (m_debug_file != nullptr) print_header();

    if (h.phnum != 0) {
        if (uint64_t(h.phoff) + uint64_t(h.phnum) * PHDR_SIZE > size) {
            set_error(error, "Program header table lies outside the file");
            return false;
        }
        h.Elf32_Phdrs.resize(h.phnum);
        for (uint32_t i = 0; i < h.phnum; ++i) load_Elf32_Phdr(p + h.phoff + size_t(i) * PHDR_SIZE, h.Elf32_Phdrs[i]);
    }
    if (h.shnum != 0) {
        if (uint64_t(h.shoff) + uint64_t(h.shnum) * SHDR_SIZE > size) {
            set_error(error, "Section header table lies outside the file");
            return false;
        }
        h.Elf32_Shdrs.resize(h.shnum);
        for (uint32_t i = 0; i < h.shnum; ++i) load_Elf32_Shdr(p + h.shoff + size_t(i) * SHDR_SIZE, h.Elf32_Shdrs[i]);
    }
    return true;
}

void ElfLoader::load_Elf32_Phdr(const uint8_t* p, Elf32_Phdr& ph) const {
    ph.type = uint8_to_uint32(p + 0);
    ph.offset = uint8_to_uint32(p + 4);
    ph.vaddr = uint8_to_uint32(p + 8);
    ph.paddr = uint8_to_uint32(p + 12);
    ph.filesz = uint8_to_uint32(p + 16);
    ph.memsz = uint8_to_uint32(p + 20);
    ph.flags = uint8_to_uint32(p + 24);
    ph.align = uint8_to_uint32(p + 28);
}

void ElfLoader::load_Elf32_Shdr(const uint8_t* p, Elf32_Shdr& sh) const {
    sh.name = uint8_to_uint32(p + 0);
    sh.type = uint8_to_uint32(p + 4);
    sh.flags = uint8_to_uint32(p + 8);
    sh.addr = uint8_to_uint32(p + 12);
    sh.offset = uint8_to_uint32(p + 16);
    sh.size = uint8_to_uint32(p + 20);
    sh.link = uint8_to_uint32(p + 24);
    sh.info = uint8_to_uint32(p + 28);
    sh.addralign = uint8_to_uint32(p + 32);
    sh.entsize = uint8_to_uint32(p + 36);
}

bool ElfLoader::load_segment(char* error, uint32_t s, const uint8_t* from_ptr, size_t size) {
    const Elf32_Phdr& ph = m_elf_header.Elf32_Phdrs[s];
    if (ph.memsz == 0) return true;
    const uint32_t copy = std::min(ph.filesz, ph.memsz);
    if (copy != 0 && uint64_t(ph.offset) + copy > size) {
        set_error(error, "Segment %u lies outside the file", s);
        return false;
    }
    std::unique_ptr<uint8_t[], free_delete> image(static_cast<uint8_t*>(std::calloc(ph.memsz, 1)));
    if (!image) {
        set_error(error, "Failed to allocate memory");
        return false;
    }
    if (copy != 0) std::memcpy(image.get(), from_ptr + ph.offset, copy);
    m_segment[s] = std::move(image);
    return true;
}

bool ElfLoader::load_section(char* error, uint32_t s, const uint8_t* from_ptr, size_t size) {
    const Elf32_Shdr& sh = m_elf_header.Elf32_Shdrs[s];
    const bool string_table = is_string_table(sh);
    // One symbol table is kept: the first one of the file.
    const bool symbol_table = is_symbol_table(sh) && m_symbol_table == 0 && s != 0;
    if (!string_table && !symbol_table) return true;
    if (uint64_t(sh.offset) + sh.size > size) {
        set_error(error, "Section %u lies outside the file", s);
        return false;
    }
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[sh.size == 0 ? 1 : sh.size]);
    if (!copy) {
        set_error(error, "Failed to allocate memory");
        return false;
    }
    if (sh.size != 0) std::memcpy(copy.get(), from_ptr + sh.offset, sh.size);
    m_section[s] = std::move(copy);
    if (string_table && m_first_string_table == 0) m_first_string_table = s;
    if (symbol_table) m_symbol_table = s;
    return true;
}

void ElfLoader::get_Elf32_sym(const uint8_t* p, Elf32_Sym& sym) const {
    sym.st_name = uint8_to_uint32(p + 0);
    sym.st_value = uint8_to_uint32(p + 4);
    sym.st_size = uint8_to_uint32(p + 8);
    sym.st_info = p[12];
    sym.st_other = p[13];
    sym.st_shndx = uint8_to_uint16(p + 14);
}

bool ElfLoader::create_tables(char* error) {
    m_function_table.clear();
    m_data_table.clear();
    m_function_name_table.clear();
    m_data_name_table.clear();

    if (m_symbol_table != 0 && !m_section.empty()) {
        const Elf32_Shdr& symsh = m_elf_header.Elf32_Shdrs[m_symbol_table];
        const uint32_t link = symsh.link;
        if (link >= m_elf_header.Elf32_Shdrs.size() || !is_string_table(m_elf_header.Elf32_Shdrs[link]) ||
            !m_section[link]) {
            set_error(error, "Symbol table does not link to a string table");
            return false;
        }
        const uint8_t* symbols = m_section[m_symbol_table].get();
        const char* strings = reinterpret_cast<const char*>(m_section[link].get());
        const uint32_t strings_size = m_elf_header.Elf32_Shdrs[link].size;
        // The entry count follows from the section size; entsize is not trusted.
        const uint32_t count = symsh.size / SYM_SIZE;
        // A name is terminated inside the string table when a zero byte follows
        // its offset; one search for the last zero byte answers that for every
        // symbol (a search per symbol costs symbols times table size).
        const void* last_zero = strings_size == 0 ? nullptr : memrchr(strings, '\0', strings_size);
        const uint64_t terminated_below =
            last_zero == nullptr ? 0 : uint64_t(static_cast<const char*>(last_zero) - strings) + 1;

        // First pass: check and count.
        size_t n_functions = 0;
        size_t n_data = 0;
        for (uint32_t i = 0; i < count; ++i) {
            Elf32_Sym sym;
            get_Elf32_sym(symbols + size_t(i) * SYM_SIZE, sym);
            if (!(is_global(sym.st_info) || is_local(sym.st_info))) continue;
            if (!(is_function(sym.st_info) || is_data(sym.st_info))) continue;
            if (sym.st_name >= terminated_below) {
                set_error(error, "Symbol %u has a name outside the string table", i);
                return false;
            }
            const char* name = strings + sym.st_name;
            if (name[0] == '.' && name[1] == 'L') continue;
            if (is_function(sym.st_info)) {
                ++n_functions;
            } else {
                ++n_data;
            }
        }
        m_function_table.reserve(n_functions);
        m_function_name_table.reserve(n_functions);
        m_data_table.reserve(n_data);
        m_data_name_table.reserve(n_data);

        // Second pass: fill; every taken symbol becomes an address entry and a name entry.
        for (uint32_t i = 0; i < count; ++i) {
            Elf32_Sym sym;
            get_Elf32_sym(symbols + size_t(i) * SYM_SIZE, sym);
            if (!(is_global(sym.st_info) || is_local(sym.st_info))) continue;
            if (!(is_function(sym.st_info) || is_data(sym.st_info))) continue;
            const char* name = strings + sym.st_name;
            if (name[0] == '.' && name[1] == 'L') continue;
            table_entry_st entry;
            entry.name.assign(name, get_symbol_length(name, strings_size - sym.st_name));
            entry.address = sym.st_value;
            entry.size = sym.st_size;
            if (is_function(sym.st_info)) {
                m_function_table.push_back(entry);
                m_function_name_table.push_back(std::move(entry));
            } else {
                m_data_table.push_back(entry);
                m_data_name_table.push_back(std::move(entry));
            }
        }
    }

    auto by_address = [](const table_entry_st& a, const table_entry_st& b) { return table_entry_cmp(a, b) < 0; };
    auto by_name = [](const table_entry_st& a, const table_entry_st& b) { return table_entry_name_cmp(a, b) < 0; };
    std::stable_sort(m_function_table.begin(), m_function_table.end(), by_address);
    std::stable_sort(m_data_table.begin(), m_data_table.end(), by_address);
    std::stable_sort(m_function_name_table.begin(), m_function_name_table.end(), by_name);
    std::stable_sort(m_data_name_table.begin(), m_data_name_table.end(), by_name);

    remove_overlapping_functions();

    // A function without size reaches up to a close neighbour in the same 256 MiB region.
    for (size_t i = 0; i + 1 < m_function_table.size(); ++i) {
        table_entry_st& a = m_function_table[i];
        const table_entry_st& b = m_function_table[i + 1];
        if (a.size == 0 && (a.address ^ b.address) <= 0x0FFFFFFFu && b.address - a.address <= 0x3FFFu) {
            a.size = b.address - a.address;
        }
    }

    m_function_table_disjoint = entries_disjoint(m_function_table);
    m_data_table_disjoint = entries_disjoint(m_data_table);

    if (m_debug_file != nullptr) {
        print_function_table();
        print_data_table();
        fflush(m_debug_file);
    }
    return true;
}

void ElfLoader::remove_overlapping_functions() {
    if (m_function_table.size() < 2) return;
    std::vector<table_entry_st> kept;
    kept.reserve(m_function_table.size());
    kept.push_back(std::move(m_function_table[0]));
    for (size_t i = 1; i < m_function_table.size(); ++i) {
        table_entry_st& e = m_function_table[i];
        table_entry_st& ref = kept.back();
        if (e.address == ref.address) {
            bool ref_goes;
            if (e.size != ref.size) {
                ref_goes = ref.size < e.size;
            } else if (starts_with_double_underscore(ref.name)) {
                ref_goes = true;
            } else if (starts_with_double_underscore(e.name)) {
                ref_goes = false;
            } else if (ref.name.size() != e.name.size()) {
                ref_goes = ref.name.size() < e.name.size();
            } else {
                ref_goes = false;
            }
            if (ref_goes) ref = std::move(e);
        } else if (e.address >= static_cast<uint32_t>(ref.address + ref.size)) {
            kept.push_back(std::move(e));
        } else if (e.size != 0) {
            ref.size = e.address - ref.address;
            kept.push_back(std::move(e));
        }
        // else: e lies inside ref and has no size of its own; it goes.
    }
    m_function_table = std::move(kept);
}

bool ElfLoader::check_table_entry(uint32_t address, const table_entry_st& entry) {
    if (entry.size == 0) return address == entry.address;
    return entry.address <= address && address < static_cast<uint32_t>(entry.address + entry.size);
}

bool ElfLoader::entries_disjoint(const std::vector<table_entry_st>& table) {
    // Each entry answers for [address, address + size), a size-0 entry for its
    // own address. A range that runs past 2^32 is left to the walk.
    uint64_t reach = 0;
    for (const table_entry_st& e : table) {
        if (e.address < reach) return false;
        const uint64_t end = uint64_t(e.address) + (e.size == 0 ? 1 : e.size);
        if (e.size != 0 && end >= 0x100000000ull) return false;
        reach = end;
    }
    return true;
}

int64_t ElfLoader::search_table(uint32_t address, bool code_not_data) {
    const std::vector<table_entry_st>& table = code_not_data ? m_function_table : m_data_table;
    uint32_t& cache = code_not_data ? mCacheSearchTableLastHitFunction : mCacheSearchTableLastHitData;
    const uint64_t size = table.size();
    if (size == 0) return -1;
    cache = static_cast<uint32_t>(cache % size);
    if (check_table_entry(address, table[cache])) return cache;
    const bool upward = table[cache].address < address;
    if (code_not_data ? m_function_table_disjoint : m_data_table_disjoint) {
        // At most one entry holds the address, so any probe that finds one is the
        // answer: first the neighbours of the last hit, then a binary search for
        // the last entry starting at or below the address.
        for (uint64_t i = 1; i <= 2 && i < size; ++i) {
            const uint64_t idx = upward ? (cache + i) % size : (size + cache - i) % size;
            if (check_table_entry(address, table[idx])) {
                cache = static_cast<uint32_t>(idx);
                return static_cast<int64_t>(idx);
            }
        }
        auto it = std::upper_bound(table.begin(), table.end(), address,
                                   [](uint32_t a, const table_entry_st& e) { return a < e.address; });
        if (it == table.begin()) return -1;
        size_t idx = size_t(it - table.begin()) - 1;
        if (!check_table_entry(address, table[idx])) return -1;
        cache = static_cast<uint32_t>(idx);
        return static_cast<int64_t>(idx);
    }
    // Overlapping entries: the walk from the last hit decides which one answers.
    for (uint64_t i = 0; i < size; ++i) {
        const uint64_t idx = upward ? (size + cache + i) % size : (size + cache - i) % size;
        if (check_table_entry(address, table[idx])) {
            cache = static_cast<uint32_t>(idx);
            return static_cast<int64_t>(idx);
        }
    }
    return -1;
}

bool ElfLoader::search_table_name(const char* name, bool code_not_data, uint32_t* address, uint32_t* size) const {
    const std::vector<table_entry_st>& table = code_not_data ? m_function_name_table : m_data_name_table;
    if (table.empty()) return false;
    size_t low = 0;
    size_t high = table.size() - 1;
    for (;;) {
        const size_t middle = (low + high) / 2;
        const int c = std::strcmp(name, table[middle].name.c_str());
        if (c == 0) {
            *address = table[middle].address;
            if (size != nullptr) *size = table[middle].size;
            return true;
        }
        if (c > 0) {
            if (low >= high || middle == high) return false;
            low = middle + 1;
        } else {
            if (high == 0 || low == middle) return false;
            high = middle - 1;
        }
    }
}

bool ElfLoader::get_function_name(uint32_t address, char** name, uint32_t* base_address, uint32_t* size) {
    if (!m_tables_present) return false;
    const int64_t i = search_table(address, true);
    if (i < 0) {
        if (name != nullptr) *name = nullptr;
        if (base_address != nullptr) *base_address = 0;
        if (size != nullptr) *size = 0;
        return false;
    }
    table_entry_st& e = m_function_table[static_cast<size_t>(i)];
    if (name != nullptr) *name = e.name.data();
    if (base_address != nullptr) *base_address = e.address;
    if (size != nullptr) *size = e.size;
    return true;
}

bool ElfLoader::get_data_name(uint32_t address, char** name, uint32_t* base_address, uint32_t* size) {
    if (!m_tables_present) return false;
    const int64_t i = search_table(address, false);
    if (i < 0) {
        if (name != nullptr) *name = nullptr;
        if (base_address != nullptr) *base_address = 0;
        if (size != nullptr) *size = 0;
        return false;
    }
    table_entry_st& e = m_data_table[static_cast<size_t>(i)];
    if (name != nullptr) *name = e.name.data();
    if (base_address != nullptr) *base_address = e.address;
    if (size != nullptr) *size = e.size;
    return true;
}

bool ElfLoader::get_function_address(const char* name, uint32_t* address, uint32_t* size) {
    if (!m_tables_present || name == nullptr || address == nullptr) return false;
    *address = 0;
    return search_table_name(name, true, address, size);
}

bool ElfLoader::get_data_address(const char* name, uint32_t* address, uint32_t* size) {
    if (!m_tables_present || name == nullptr || address == nullptr) return false;
    for (const table_entry_st& e : m_data_table) {
        if (std::strcmp(name, e.name.c_str()) == 0) {
            *address = e.address;
            if (size != nullptr) *size = e.size;
            return true;
        }
    }
    return false;
}

const uint8_t* ElfLoader::get_data_ptr_from_address(uint32_t addr, uint32_t* bytes_left) {
    if (bytes_left != nullptr) *bytes_left = 0;
    if (!m_loaded || !m_tables_present || m_elf_header.phnum == 0) return nullptr;
    return find_code(addr, bytes_left);
}

const uint8_t* ElfLoader::find_code(uint32_t addr, uint32_t* bytes_left) {
    const int64_t prev = mCacheGdpfaSegment;
    bool upward = false;
    if (prev >= 0 && addr >= mCacheGdpfaSegmentAddrStart) {
        if (addr < mCacheGdpfaSegmentAddrEnd) {
            if (bytes_left != nullptr) *bytes_left = mCacheGdpfaSegmentAddrEnd - addr;
            return m_segment[static_cast<size_t>(prev)].get() + (addr - mCacheGdpfaSegmentAddrStart);
        }
        upward = true;
    }
    mCacheGdpfaSegment = -1;
    const int64_t n = static_cast<int64_t>(m_elf_header.Elf32_Phdrs.size());
    for (int64_t i = 0; i < n; ++i) {
        const int64_t idx = upward ? (prev + n + i) % n : (prev + n - i) % n;
        const Elf32_Phdr& ph = m_elf_header.Elf32_Phdrs[static_cast<size_t>(idx)];
        if ((ph.flags & PF_X) == 0) continue;
        const uint32_t start = m_use_elf_paddr ? ph.paddr : ph.vaddr;
        const uint32_t end = start + ph.memsz;
        if (addr >= start && addr < end) {
            mCacheGdpfaSegment = static_cast<int32_t>(idx);
            mCacheGdpfaSegmentAddrStart = start;
            mCacheGdpfaSegmentAddrEnd = end;
            if (bytes_left != nullptr) *bytes_left = end - addr;
            return m_segment[static_cast<size_t>(idx)].get() + (addr - start);
        }
    }
    return nullptr;
}

uint32_t ElfLoader::get_segment_addr(uint32_t s) const {
    if (s >= m_elf_header.Elf32_Phdrs.size()) return 0;
    const Elf32_Phdr& ph = m_elf_header.Elf32_Phdrs[s];
    return m_use_elf_paddr ? ph.paddr : ph.vaddr;
}

bool ElfLoader::get_segment_type_is_exe(uint32_t s) const {
    return s < m_elf_header.Elf32_Phdrs.size() && (m_elf_header.Elf32_Phdrs[s].flags & PF_X) != 0;
}

const uint8_t* ElfLoader::get_segment_data_ptr(uint32_t s) const {
    return s < m_segment.size() ? m_segment[s].get() : nullptr;
}

uint32_t ElfLoader::get_segment_from_address(uint32_t addr) const {
    for (uint32_t s = 0; s < m_elf_header.Elf32_Phdrs.size(); ++s) {
        const Elf32_Phdr& ph = m_elf_header.Elf32_Phdrs[s];
        const uint32_t start = m_use_elf_paddr ? ph.paddr : ph.vaddr;
        if (addr >= start && addr < static_cast<uint32_t>(start + ph.memsz)) return s;
    }
    return 0;
}

void ElfLoader::destroy_elf_tables() {
    decltype(m_function_table)().swap(m_function_table);
    decltype(m_data_table)().swap(m_data_table);
    decltype(m_function_name_table)().swap(m_function_name_table);
    decltype(m_data_name_table)().swap(m_data_name_table);
    m_function_table_disjoint = false;
    m_data_table_disjoint = false;
    m_tables_present = false;
}

void ElfLoader::destroy_sections() {
    decltype(m_section)().swap(m_section);
    m_first_string_table = 0;
    m_symbol_table = 0;
}

void ElfLoader::destroy_segments() {
    decltype(m_segment)().swap(m_segment);
    mCacheGdpfaSegment = -1;
    mCacheGdpfaSegmentAddrStart = 0;
    mCacheGdpfaSegmentAddrEnd = 0;
}

void ElfLoader::destroy_headers() { m_elf_header = header{}; }

void ElfLoader::destroy_all() {
    destroy_elf_tables();
    destroy_sections();
    destroy_segments();
    destroy_headers();
    m_loaded = false;
}

const char* ElfLoader::get_sh_name(uint32_t offset) const {
    static char buffer[128];
    if (m_section.empty() || m_first_string_table == 0) return "(null)";
    const uint32_t size = m_elf_header.Elf32_Shdrs[m_first_string_table].size;
    if (offset >= size) return "(null)";
    const char* s = reinterpret_cast<const char*>(m_section[m_first_string_table].get()) + offset;
    const size_t len = strnlen(s, std::min<size_t>(size - offset, sizeof buffer - 1));
    std::memcpy(buffer, s, len);
    buffer[len] = '\0';
    return buffer;
}

// ---------------------------------------------------------------------------
// Debug dump
// ---------------------------------------------------------------------------

const char* ElfLoader::get_ident_class(uint32_t value) {
    switch (value) {
        case ELFCLASSNONE: return "Invalid class";
        case ELFCLASS32: return "32-bit object";
        case ELFCLASS64: return "64-bit object";
        default: return "Unsupported class !!!";
    }
}

const char* ElfLoader::get_ident_data(uint32_t value) {
    switch (value) {
        case ELFDATANONE: return "Invalid data encoding";
        case ELFDATA2LSB: return "Little endian";
        case ELFDATA2MSB: return "Big endian";
        default: return "Unsupported encoding !!!";
    }
}

const char* ElfLoader::get_e_version(uint32_t value) {
    return value == EV_CURRENT ? "Current version" : "Invalid version";
}

const char* ElfLoader::get_e_type(uint32_t value) {
    static char buffer[64];
    switch (value) {
        case ET_NONE: return "No file type";
        case ET_REL: return "Relocatable file";
        case ET_EXEC: return "Executable file";
        case ET_DYN: return "Shared object file";
        case ET_CORE: return "Core file";
        default: break;
    }
    if (value >= ET_LOPROC && value <= ET_HIPROC) {
        snprintf(buffer, sizeof buffer, "Processor-specific 0x%02x", value - ET_LOPROC);
        return buffer;
    }
    return "Unsupported file type";
}

const char* ElfLoader::get_e_machine(uint32_t value) {
    switch (value) {
        case EM_NONE: return "No machine";
        case EM_M32: return "AT&T WE 32100";
        case EM_SPARC: return "SPARC";
        case EM_386: return "Intel 80386";
        case EM_68K: return "Motorola 68000";
        case EM_88K: return "Motorola 88000";
        case EM_860: return "Intel 80860";
        case EM_MIPS: return "MIPS RS3000";
        case EM_MIPS_RS4_BE: return "MIPS RS4000";
        case EM_TRICORE: return "Tricore";
        default: return "Unrecognised machine";
    }
}

const char* ElfLoader::get_ph_type(uint32_t value) {
    switch (value) {
        case PT_NULL: return "NULL (unused)";
        case PT_LOAD: return "LOAD";
        case PT_DYNAMIC: return "DYNAMIC";
        case PT_INTERP: return "INTERPRETER";
        case PT_NOTE: return "NOTE";
        case PT_SHLIB: return "RESERVED";
        case PT_PHDR: return "PROGRAM HEADER";
        default: break;
    }
    if (value >= PT_LOPROC && value <= PT_HIPROC) return "ProcessorSpecific";
    return "Unsupported !!!";
}

const char* ElfLoader::get_ph_flags(uint32_t value) {
    static const char* const texts[8] = {"   ", "  E", " W ", " WE", "R  ", "R E", "RW ", "RWE"};
    if (value & 8) return "ERR";
    return texts[value & 7];
}

const char* ElfLoader::get_sh_type(uint32_t value) {
    static const char* const texts[12] = {"NULL",        "PROGBITS",         "SYMBOL TABLE",    "STRING TABLE",
                                          "RELOCATION ENTRY A", "HASH TABLE", "DYNAMIC LINKING", "NOTE",
                                          "NOBITS",      "RELOCATION ENTRY", "RESERVED",        "DYN SYMBOL TABLE"};
    if (value < 12) return texts[value];
    if (value < SHT_LOPROC) return "Unsupported Section !!";
    if (value <= SHT_HIPROC) return "PROCESSOR SPECIFIC";
    return "USER SPECIFIC";
}

const char* ElfLoader::get_sh_flags(uint32_t value) {
    static const char* const texts[8] = {"   ", "  W", " A ", " AW", "E  ", "E W", "EA ", "EAW"};
    if (value & 8) return "ERR";
    return texts[value & 7];
}

void ElfLoader::print_header() {
    FILE* f = m_debug_file;
    const header& h = m_elf_header;
    fprintf(f, "ElfHeader\n");
    fprintf(f, "ident      = ");
    for (uint8_t b : h.id) fprintf(f, "%02x ", b);
    fprintf(f, "(%c%c%c)\n", h.id[1], h.id[2], h.id[3]);
    fprintf(f, "    EI_CLASS   = %u (%s)\n", unsigned(h.id[EI_CLASS]), get_ident_class(h.id[EI_CLASS]));
    fprintf(f, "    EI_DATA    = %u (%s)\n", unsigned(h.id[EI_DATA]), get_ident_data(h.id[EI_DATA]));
    fprintf(f, "    EI_VERSION = %u (%s)\n", unsigned(h.id[EI_VERSION]), get_e_version(h.id[EI_VERSION]));
    fprintf(f, "type      = 0x%04X (%s)\n", unsigned(h.type), get_e_type(h.type));
    fprintf(f, "machine   = 0x%04X (%s)\n", unsigned(h.machine), get_e_machine(h.machine));
    fprintf(f, "version   = 0x%08X (%s)\n", h.version, get_e_version(h.version));
    fprintf(f, "entry     = 0x%08X\n", h.entry);
    fprintf(f, "phoff     = 0x%08X\n", h.phoff);
    fprintf(f, "shoff     = 0x%08X\n", h.shoff);
    fprintf(f, "flags     = 0x%08X\n", h.flags);
    fprintf(f, "ehsize    = 0x%04X\n", unsigned(h.ehsize));
    fprintf(f, "phentsize = 0x%04X\n", unsigned(h.phentsize));
    fprintf(f, "phnum     = 0x%04X\n", unsigned(h.phnum));
    fprintf(f, "shentsize = 0x%04X\n", unsigned(h.shentsize));
    fprintf(f, "shnum     = 0x%04X\n", unsigned(h.shnum));
    fprintf(f, "shstrndx  = 0x%04X\n", unsigned(h.shstrndx));
    fflush(f);
}

void ElfLoader::print_Elf32_Phdr(uint32_t s) {
    FILE* f = m_debug_file;
    if (s == 0) {
        fprintf(f, "************ Program header **********\n");
        fprintf(f, "  Type              Offset     VirtAddr   PhysAddr   FileSize   MemSize    Flag Align\n");
    }
    const Elf32_Phdr& ph = m_elf_header.Elf32_Phdrs[s];
    fprintf(f, "  %-18s", get_ph_type(ph.type));
    fprintf(f, "0x%08x 0x%08x 0x%08x 0x%08x 0x%08x ", ph.offset, ph.vaddr, ph.paddr, ph.filesz, ph.memsz);
    fprintf(f, "%-4s ", get_ph_flags(ph.flags));
    fprintf(f, "0x%x\n", ph.align);
}

void ElfLoader::print_Elf32_Shdr(uint32_t s) {
    FILE* f = m_debug_file;
    if (s == 0) {
        fprintf(f, "********** section header **********\n");
        fprintf(f, "  [ Nr] ");
        fprintf(f, "%-20s", "Type");
        fprintf(f, "Addr       Off        Size       Flg  Link   Info   Align      Entsize\n");
    }
    const Elf32_Shdr& sh = m_elf_header.Elf32_Shdrs[s];
    fprintf(f, "  [%3u] ", s);
    fprintf(f, "%-20s", get_sh_type(sh.type));
    fprintf(f, "0x%08x 0x%08x 0x%08x ", sh.addr, sh.offset, sh.size);
    fprintf(f, "%-4s ", get_sh_flags(sh.flags));
    fprintf(f, "0x%04x 0x%04x ", sh.link, sh.info);
    fprintf(f, "0x%08x ", sh.addralign);
    fprintf(f, "0x%08x\n", sh.entsize);
}

void ElfLoader::print_function_table() {
    FILE* f = m_debug_file;
    fprintf(f, "********** functions **********\n");
    for (size_t i = 0; i < m_function_table.size(); ++i) {
        const table_entry_st& e = m_function_table[i];
        const unsigned idx = static_cast<unsigned>(i);
        uint32_t left = 0;
        const uint8_t* code = find_code(e.address, &left);
        const uint32_t want = std::min<uint32_t>(e.size, 4);
        if (code == nullptr || left < want) {
            fprintf(f, "%4u: - 0x%08x - %6u - NULL      %s\n", idx, e.address, e.size, e.name.c_str());
        } else if (e.size == 0) {
            fprintf(f, "%4u: - 0x%08x - 0      -            - %s\n", idx, e.address, e.name.c_str());
        } else {
            uint32_t w = 0;
            for (uint32_t b = 0; b < want; ++b) w |= uint32_t(code[b]) << (8 * b);
            if (w != 0) {
                fprintf(f, "%4u: - 0x%08x - %6u - 0x%08x - %s\n", idx, e.address, e.size, w, e.name.c_str());
            } else {
                fprintf(f, "%4u: - 0x%08x - %6u - 0          - %s\n", idx, e.address, e.size, e.name.c_str());
            }
        }
    }
}

void ElfLoader::print_data_table() {
    FILE* f = m_debug_file;
    fprintf(f, "********** data **************\n");
    for (size_t i = 0; i < m_data_table.size(); ++i) {
        const table_entry_st& e = m_data_table[i];
        fprintf(f, "%4u: - 0x%08x - 0x%08x - %s\n", static_cast<unsigned>(i), e.address, e.size, e.name.c_str());
    }
}
