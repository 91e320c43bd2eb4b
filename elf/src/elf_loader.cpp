// ELF32 loader of the target program (TriCore, little-endian; files of another class,
// byte order or machine are refused).
//
// The file is read piece by piece, and every header, table and name is checked
// against the file's size before it is used. A file that fails a check is
// refused with a text and the loader is left empty. Memory is never exhausted
// on a file's say-so: the summed segment images and table copies are capped, a
// load holds at most about three times the file's size, and a failed
// allocation refuses the file instead of ending the process.
#include "elf_loader.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_map>

#include "lib_endian.h"

namespace {

void set_error(char* error, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

void set_error(char* error, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(error, ElfLoader::ERROR_TEXT_SIZE, fmt, ap);
    va_end(ap);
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

bool starts_with_double_underscore(const char* s) { return s[0] == '_' && s[1] == '_'; }

// Symbols read from the file at a time.
constexpr uint32_t SYMBOLS_PER_CHUNK = 4096;
// Memory of one cut name's entry in the map of cut names (node and bucket).
constexpr uint64_t CUT_NAME_ENTRY_BYTES = 48;

// Stable sort of n elements by a 32-bit key: digits of 12, 12 and 8 bits from the
// lowest, a digit that is the same for every element skipped (addresses of one
// program mostly differ in their low 24 bits: two passes). `scratch` has room for
// the bytes of n elements; elements move through it by byte copies.
template <class T, class KeyOf>
void radix_sort(T* a, uint64_t* scratch, size_t n, KeyOf key_of) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (n < 2) return;
    constexpr int DIGITS = 3;
    constexpr unsigned SHIFT[DIGITS] = {0, 12, 24};
    constexpr uint32_t MASK[DIGITS] = {0xFFF, 0xFFF, 0xFF};
    std::vector<uint32_t> count(DIGITS * 4096, 0);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t k = key_of(a[i]);
        for (int d = 0; d < DIGITS; ++d) ++count[size_t(d) * 4096 + ((k >> SHIFT[d]) & MASK[d])];
    }
    unsigned char* src = reinterpret_cast<unsigned char*>(a);
    unsigned char* dst = reinterpret_cast<unsigned char*>(scratch);
    const uint32_t first_key = key_of(a[0]);
    for (int d = 0; d < DIGITS; ++d) {
        uint32_t* c = count.data() + size_t(d) * 4096;
        if (c[(first_key >> SHIFT[d]) & MASK[d]] == n) continue;
        uint32_t sum = 0;
        for (uint32_t b = 0; b <= MASK[d]; ++b) {
            const uint32_t here = c[b];
            c[b] = sum;
            sum += here;
        }
        for (size_t i = 0; i < n; ++i) {
            T v;
            std::memcpy(&v, src + i * sizeof(T), sizeof(T));
            std::memcpy(dst + size_t(c[(key_of(v) >> SHIFT[d]) & MASK[d]]++) * sizeof(T), &v, sizeof(T));
        }
        std::swap(src, dst);
    }
    if (src != reinterpret_cast<unsigned char*>(a)) std::memcpy(a, src, n * sizeof(T));
}

// Orders n names by strcmp, equal names by their position 0 to n-1 (a stable sort
// by name): on return the low 32 bits of keys[k] are the position of rank k.
// name_at(position) gives the name's text, ref_at(position) its name reference
// (one reference is one text). tmp has room for n keys.
//
// Most significant bytes first: the keys of a range carry four bytes of each name
// from a depth on above the position; a range is sorted on them, and each run of
// equal bytes that neither ended its names nor holds a single reference goes on
// four bytes deeper. Names sharing one text cost one pass however many they are.
template <class NameAt, class RefAt>
void sort_names(uint64_t* keys, uint64_t* tmp, uint32_t n, NameAt name_at, RefAt ref_at) {
    for (uint32_t i = 0; i < n; ++i) keys[i] = i;
    struct range {
        uint32_t lo, hi, depth;
    };
    std::vector<range> todo;
    if (n > 1) todo.push_back({0, n, 0});
    while (!todo.empty()) {
        const range r = todo.back();
        todo.pop_back();
        for (uint32_t k = r.lo; k < r.hi; ++k) {
            const uint32_t pos = static_cast<uint32_t>(keys[k]);
            const unsigned char* s = reinterpret_cast<const unsigned char*>(name_at(pos)) + r.depth;
            uint32_t bytes = 0;
            for (int b = 0; b < 4 && s[b] != 0; ++b) bytes |= uint32_t(s[b]) << (24 - 8 * b);
            keys[k] = uint64_t(bytes) << 32 | pos;
        }
        if (r.hi - r.lo <= 64) {
            std::sort(keys + r.lo, keys + r.hi);
        } else {
            radix_sort(keys + r.lo, tmp + r.lo, r.hi - r.lo, [](uint64_t k) { return static_cast<uint32_t>(k >> 32); });
        }
        for (uint32_t k = r.lo; k < r.hi;) {
            const uint32_t bytes = static_cast<uint32_t>(keys[k] >> 32);
            uint32_t e = k + 1;
            while (e < r.hi && static_cast<uint32_t>(keys[e] >> 32) == bytes) ++e;
            const bool names_go_on = (bytes & 0xFFu) != 0;  // no end among the four bytes
            if (e - k > 1 && names_go_on) {
                const uint32_t ref = ref_at(static_cast<uint32_t>(keys[k]));
                uint32_t j = k + 1;
                while (j < e && ref_at(static_cast<uint32_t>(keys[j])) == ref) ++j;
                if (j < e) todo.push_back({k, e, r.depth + 4});
            }
            k = e;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading the file
// ---------------------------------------------------------------------------

bool ElfLoader::source::read(uint64_t offset, void* out, size_t n) const {
    if (offset > m_size || n > m_size - offset) return false;
    if (m_bytes != nullptr) {
        if (n != 0) std::memcpy(out, m_bytes + offset, n);
        return true;
    }
    uint8_t* p = static_cast<uint8_t*>(out);
    if (m_blocks != nullptr) {
        while (n > 0) {
            const size_t at = static_cast<size_t>(offset % STREAM_BLOCK_BYTES);
            const size_t take = std::min(n, STREAM_BLOCK_BYTES - at);
            std::memcpy(p, m_blocks[offset / STREAM_BLOCK_BYTES].data() + at, take);
            p += take;
            offset += take;
            n -= take;
        }
        return true;
    }
    while (n > 0) {
        const ssize_t got = pread(m_fd, p, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        offset += static_cast<uint64_t>(got);
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool ElfLoader::is_elf_identification(const uint8_t* p) {
    return p[0] == 0x7F && p[1] == 'E' && p[2] == 'L' && p[3] == 'F';
}

bool ElfLoader::take_load_bytes(uint64_t bytes) {
    if (bytes > m_load_bytes_left) return false;
    m_load_bytes_left -= bytes;
    return true;
}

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

void ElfLoader::begin_load() {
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
}

bool ElfLoader::end_load(bool ok) {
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

bool ElfLoader::load_elf_file(char* error) {
    char scratch[ERROR_TEXT_SIZE];
    if (error == nullptr) error = scratch;
    error[0] = '\0';
    begin_load();

    bool ok = false;
    const char* path = m_filename.c_str();
    struct stat st;
    if (stat(path, &st) != 0) {
        set_error(error, "Cannot find %s", path);
    } else {
        // A plain open: a named pipe waits for its writer, as with every other reader, until the
        // writer comes or a signal that the host's handler lets interrupt calls ends the wait.
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == EINTR) {
            set_error(error, "%s", TXT_WAIT_ENDED);
        } else if (fd < 0) {
            set_error(error, "Cannot open %s for reading", path);
        } else {
            if (fstat(fd, &st) != 0) {
                set_error(error, "Failed to read %s", path);
            } else if (!S_ISREG(st.st_mode)) {
                ok = load_stream(error, fd);
            } else if (st.st_size <= 0) {
                set_error(error, "Cannot load zero length file");
            } else {
                ok = load_from(error, source(fd, static_cast<uint64_t>(st.st_size)));
            }
            close(fd);
        }
    }
    return end_load(ok);
}

bool ElfLoader::load_stream(char* error, int fd) {
    // The blocks, the file's bytes in order: only a whole block is ever added.
    std::vector<large_array<uint8_t>> blocks;
    try {
        blocks.reserve(MAX_STREAM_BYTES / STREAM_BLOCK_BYTES);
    } catch (const std::bad_alloc&) {
        set_error(error, "Failed to allocate memory");
        return false;
    }
    uint64_t size = 0;
    bool identified = false;
    for (;;) {
        const size_t at = static_cast<size_t>(size % STREAM_BLOCK_BYTES);
        uint8_t probe = 0;
        uint8_t* into = &probe;
        size_t want = 1;  // one byte behind the bound tells a file of the bound from a larger one
        if (size < MAX_STREAM_BYTES) {
            if (at == 0) {
                blocks.emplace_back();
                if (!blocks.back().allocate(STREAM_BLOCK_BYTES)) {
                    set_error(error, "Failed to allocate memory");
                    return false;
                }
            }
            into = blocks.back().data() + at;
            want = STREAM_BLOCK_BYTES - at;
        }
        const ssize_t got = ::read(fd, into, want);
        if (got == 0) break;
        if (got < 0) {
            // A signal ends a wait for the writer's bytes as it ends the wait in the open.
            if (errno == EINTR) set_error(error, "%s", TXT_WAIT_ENDED);
            else set_error(error, "Failed to read %s", m_filename.c_str());
            return false;
        }
        if (size == MAX_STREAM_BYTES) {
            static_assert(MAX_STREAM_BYTES == 1073741824, "the text names the bound");
            set_error(error, "ELF file from a pipe larger than 1073741824 bytes");
            return false;
        }
        size += static_cast<uint64_t>(got);
        // The first four bytes tell whether the stream can be an ELF file at all: one that
        // cannot (a device of zeros) is refused as the file is, without reading on.
        if (!identified && size >= 4) {
            if (!is_elf_identification(blocks[0].data())) break;
            identified = true;
        }
    }
    if (size == 0) {
        set_error(error, "Cannot load zero length file");
        return false;
    }
    return load_from(error, source(blocks.data(), size));
}

bool ElfLoader::load_elf_memory(const uint8_t* bytes, size_t size, char* error) {
    char scratch[ERROR_TEXT_SIZE];
    if (error == nullptr) error = scratch;
    error[0] = '\0';
    begin_load();
    bool ok = false;
    if (bytes == nullptr || size == 0) {
        set_error(error, "Cannot load zero length file");
    } else {
        ok = load_from(error, source(bytes, size));
    }
    return end_load(ok);
}

bool ElfLoader::load_from(char* error, const source& src) {
    const uint64_t relative = src.size() * LOAD_BYTES_PER_FILE_BYTE + LOAD_BYTES_FLOOR;
    m_load_bytes_left = std::min(MAX_LOAD_BYTES, relative);
    try {
        return load(error, src);
    } catch (const std::bad_alloc&) {
        set_error(error, "Failed to allocate memory");
        return false;
    }
}

bool ElfLoader::load(char* error, const source& src) {
    if (!load_elf_header(error, src)) return false;
    if (!load_segments(error, src)) return false;
    if (!load_sections(error, src)) return false;
    if (m_debug_file != nullptr) {
        for (uint32_t s = 0; s < m_elf_header.phnum; ++s) print_Elf32_Phdr(s);
        for (uint32_t s = 0; s < m_elf_header.shnum; ++s) print_Elf32_Shdr(s);
    }
    return create_tables(error, src);
}

bool ElfLoader::load_elf_header(char* error, const source& src) {
    header& h = m_elf_header;
    uint8_t p[EHDR_SIZE];
    const size_t size = static_cast<size_t>(std::min<uint64_t>(src.size(), EHDR_SIZE));
    if (!src.read(0, p, size)) {
        set_error(error, "Failed to read %s", m_filename.c_str());
        return false;
    }
    if (size < 4 || !is_elf_identification(p)) {
        set_error(error, "Not identified as elf object code");
        return false;
    }
    if (size < EHDR_SIZE) {
        set_error(error, "File too short for an ELF header");
        return false;
    }
    std::memcpy(h.id, p, sizeof h.id);
    // Only 32-bit little-endian TriCore code is decoded: a file of another machine would
    // read as TriCore code and give wrong messages.
    if (h.id[EI_CLASS] != ELFCLASS32) {
        set_error(error, "Not a 32-bit ELF file (class %u)", unsigned(h.id[EI_CLASS]));
        return false;
    }
    if (h.id[EI_DATA] != ELFDATA2LSB) {
        set_error(error, "Incorrect endianness detected in ELF file");
        return false;
    }
    h.type = uint8_to_uint16(p + 16);
    h.machine = uint8_to_uint16(p + 18);
    h.version = uint8_to_uint32(p + 20);
    if (h.version > 0xFFFF) {
        set_error(error, "Incorrect endianness detected in ELF file");
        return false;
    }
    if (h.machine != EM_TRICORE) {
        set_error(error, "Not a TriCore ELF file (machine %u)", unsigned(h.machine));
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

    std::vector<uint8_t> table;
    if (h.phnum != 0) {
        if (uint64_t(h.phoff) + uint64_t(h.phnum) * PHDR_SIZE > src.size()) {
            set_error(error, "Program header table lies outside the file");
            return false;
        }
        table.resize(size_t(h.phnum) * PHDR_SIZE);
        if (!src.read(h.phoff, table.data(), table.size())) {
            set_error(error, "Failed to read %s", m_filename.c_str());
            return false;
        }
        h.Elf32_Phdrs.resize(h.phnum);
        for (uint32_t i = 0; i < h.phnum; ++i) load_Elf32_Phdr(table.data() + size_t(i) * PHDR_SIZE, h.Elf32_Phdrs[i]);
    }
    if (h.shnum != 0) {
        if (uint64_t(h.shoff) + uint64_t(h.shnum) * SHDR_SIZE > src.size()) {
            set_error(error, "Section header table lies outside the file");
            return false;
        }
        table.resize(size_t(h.shnum) * SHDR_SIZE);
        if (!src.read(h.shoff, table.data(), table.size())) {
            set_error(error, "Failed to read %s", m_filename.c_str());
            return false;
        }
        h.Elf32_Shdrs.resize(h.shnum);
        for (uint32_t i = 0; i < h.shnum; ++i) load_Elf32_Shdr(table.data() + size_t(i) * SHDR_SIZE, h.Elf32_Shdrs[i]);
    }
    if (!take_load_bytes(uint64_t(h.phnum) * sizeof(Elf32_Phdr) + uint64_t(h.shnum) * sizeof(Elf32_Shdr))) {
        set_error(error, "Failed to allocate memory");
        return false;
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

bool ElfLoader::load_segments(char* error, const source& src) {
    const uint32_t phnum = m_elf_header.phnum;
    if (phnum == 0) return true;
    uint64_t total = 0;
    for (const Elf32_Phdr& ph : m_elf_header.Elf32_Phdrs) total += ph.memsz;
    if (total > MAX_SEGMENT_BYTES) {
        set_error(error, "Failed to allocate memory");
        return false;
    }
    // Every image is memsz bytes: the file bytes, then zeros.
    uint64_t held = 0;
    for (uint32_t s = 0; s < phnum; ++s) {
        const Elf32_Phdr& ph = m_elf_header.Elf32_Phdrs[s];
        if (ph.memsz == 0) continue;
        const uint32_t copy = std::min(ph.filesz, ph.memsz);
        if (copy != 0 && uint64_t(ph.offset) + copy > src.size()) {
            set_error(error, "Segment %u lies outside the file", s);
            return false;
        }
        held += ph.memsz < large_block::MAPPED_BYTES ? ph.memsz : copy;
    }
    if (!take_load_bytes(held)) {
        set_error(error, "Failed to allocate memory");
        return false;
    }
    m_segment.resize(phnum);
    for (uint32_t s = 0; s < phnum; ++s) {
        const Elf32_Phdr& ph = m_elf_header.Elf32_Phdrs[s];
        if (ph.memsz == 0) continue;
        if (!m_segment[s].allocate(ph.memsz)) {
            set_error(error, "Failed to allocate memory");
            return false;
        }
        const uint32_t copy = std::min(ph.filesz, ph.memsz);
        if (copy != 0 && !src.read(ph.offset, m_segment[s].data(), copy)) {
            set_error(error, "Failed to read %s", m_filename.c_str());
            return false;
        }
    }
    return true;
}

bool ElfLoader::load_sections(char* error, const source& src) {
    const uint32_t shnum = m_elf_header.shnum;
    if (shnum == 0) return true;
    // Every string table and the first symbol table count against the cap, as
    // if each were copied (many section headers may name the same bytes).
    uint64_t total = 0;
    bool symbol_table_seen = false;
    for (uint32_t s = 0; s < shnum; ++s) {
        const Elf32_Shdr& sh = m_elf_header.Elf32_Shdrs[s];
        const bool symbol_table = is_symbol_table(sh) && !symbol_table_seen && s != 0;
        if (symbol_table) symbol_table_seen = true;
        if (is_string_table(sh) || symbol_table) total += sh.size;
    }
    if (total > MAX_SECTION_BYTES) {
        set_error(error, "Failed to allocate memory");
        return false;
    }
    for (uint32_t s = 0; s < shnum; ++s) {
        const Elf32_Shdr& sh = m_elf_header.Elf32_Shdrs[s];
        const bool string_table = is_string_table(sh);
        // One symbol table is kept: the first one of the file.
        const bool symbol_table = is_symbol_table(sh) && m_symbol_table == 0 && s != 0;
        if (!string_table && !symbol_table) continue;
        if (uint64_t(sh.offset) + sh.size > src.size()) {
            set_error(error, "Section %u lies outside the file", s);
            return false;
        }
        if (string_table && m_first_string_table == 0) m_first_string_table = s;
        if (symbol_table) m_symbol_table = s;
    }
    // The first string table names the sections; it is kept. The others are read
    // when the symbol table links to them.
    if (m_first_string_table != 0) return read_string_table(error, src, m_first_string_table, m_first_strings);
    return true;
}

bool ElfLoader::read_string_table(char* error, const source& src, uint32_t s, large_array<char>& out) {
    const Elf32_Shdr& sh = m_elf_header.Elf32_Shdrs[s];
    if (!take_load_bytes(sh.size) || !out.allocate(sh.size)) {
        set_error(error, "Failed to allocate memory");
        return false;
    }
    if (sh.size != 0 && !src.read(sh.offset, out.data(), sh.size)) {
        set_error(error, "Failed to read %s", m_filename.c_str());
        return false;
    }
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

bool ElfLoader::create_tables(char* error, const source& src) {
    if (m_symbol_table != 0) {
        const Elf32_Shdr& symsh = m_elf_header.Elf32_Shdrs[m_symbol_table];
        const uint32_t link = symsh.link;
        if (link >= m_elf_header.Elf32_Shdrs.size() || !is_string_table(m_elf_header.Elf32_Shdrs[link])) {
            set_error(error, "Symbol table does not link to a string table");
            return false;
        }
        if (link != 0 && link == m_first_string_table) {
            m_strings = std::move(m_first_strings);
            m_first_strings_are_symbol_strings = true;
        } else if (!read_string_table(error, src, link, m_strings)) {
            return false;
        }
        const char* strings = m_strings.data();
        const uint32_t strings_size = static_cast<uint32_t>(m_strings.size());
        // The entry count follows from the section size; entsize is not trusted.
        const uint32_t count = symsh.size / SYM_SIZE;
        // A name is terminated inside the string table when a zero byte follows
        // its offset; one search for the last zero byte answers that for every
        // symbol (a search per symbol costs symbols times table size).
        const void* last_zero = strings_size == 0 ? nullptr : memrchr(strings, '\0', strings_size);
        const uint64_t terminated_below =
            last_zero == nullptr ? 0 : uint64_t(static_cast<const char*>(last_zero) - strings) + 1;

        // One pass over the symbols in file order: check them, and take them into
        // arrays as large as the whole symbol table (only the pages written cost
        // memory); names that are cut get their own text, once per string table offset.
        large_array<table_entry_st> functions;
        large_array<table_entry_st> data;
        if (!functions.allocate(count) || !data.allocate(count)) {
            set_error(error, "Failed to allocate memory");
            return false;
        }
        size_t n_functions = 0;
        size_t n_data = 0;
        std::unordered_map<uint32_t, uint32_t> cut_names;
        std::vector<uint8_t> chunk(size_t(std::min(count, SYMBOLS_PER_CHUNK)) * SYM_SIZE);
        for (uint32_t first = 0; first < count; first += SYMBOLS_PER_CHUNK) {
            const uint32_t n = std::min(count - first, SYMBOLS_PER_CHUNK);
            if (!src.read(uint64_t(symsh.offset) + uint64_t(first) * SYM_SIZE, chunk.data(), size_t(n) * SYM_SIZE)) {
                set_error(error, "Failed to read %s", m_filename.c_str());
                return false;
            }
            for (uint32_t k = 0; k < n; ++k) {
                Elf32_Sym sym;
                get_Elf32_sym(chunk.data() + size_t(k) * SYM_SIZE, sym);
                if (!(is_global(sym.st_info) || is_local(sym.st_info))) continue;
                if (!(is_function(sym.st_info) || is_data(sym.st_info))) continue;
                if (sym.st_name >= terminated_below) {
                    set_error(error, "Symbol %u has a name outside the string table", first + k);
                    return false;
                }
                const char* name = strings + sym.st_name;
                if (name[0] == '.' && name[1] == 'L') continue;
                table_entry_st entry;
                entry.name = sym.st_name;
                entry.address = sym.st_value;
                entry.size = sym.st_size;
                const size_t len = get_symbol_length(name, strings_size - sym.st_name);
                if (name[len] != '\0') {
                    auto [it, added] = cut_names.try_emplace(sym.st_name, 0);
                    if (added) {
                        if (!take_load_bytes(len + 1 + CUT_NAME_ENTRY_BYTES)) {
                            set_error(error, "Failed to allocate memory");
                            return false;
                        }
                        it->second = static_cast<uint32_t>(strings_size + m_cut_names.size());
                        m_cut_names.insert(m_cut_names.end(), name, name + len);
                        m_cut_names.push_back('\0');
                    }
                    entry.name = it->second;
                }
                if (is_function(sym.st_info)) {
                    functions[n_functions++] = entry;
                } else {
                    data[n_data++] = entry;
                }
            }
        }
        functions.shrink(n_functions);
        data.shrink(n_data);
        if (!sort_tables(error, std::move(functions), std::move(data))) return false;
    }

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
    if ((!m_function_table_disjoint && !m_function_overlaps.build(m_function_table)) ||
        (!m_data_table_disjoint && !m_data_overlaps.build(m_data_table))) {
        set_error(error, "Failed to allocate memory");
        return false;
    }

    if (m_debug_file != nullptr) {
        print_function_table();
        print_data_table();
        fflush(m_debug_file);
    }
    return true;
}

// The symbols come in file order. Address order is a stable sort by address (equal
// addresses in file order), name order a stable sort by name. The function name
// table lists the functions' indices in file order; the data name table lists
// the indices of the address table, so that its first match of a name is the
// first one in address order. All sorting goes through one scratch buffer.
bool ElfLoader::sort_tables(char* error, large_array<table_entry_st>&& functions, large_array<table_entry_st>&& data) {
    const size_t n_functions = functions.size();
    const size_t n_data = data.size();
    const size_t most = std::max(n_functions, n_data);
    const uint64_t bytes = uint64_t(n_functions) * (2 * sizeof(table_entry_st) + sizeof(uint32_t)) +
                           uint64_t(n_data) * (sizeof(table_entry_st) + sizeof(uint32_t)) +
                           uint64_t(most) * 2 * sizeof(uint64_t) + overlap_index::bytes_for(n_functions) +
                           overlap_index::bytes_for(n_data);
    large_array<uint64_t> scratch;  // keys and their sorting room, or room for sorting entries
    if (!take_load_bytes(bytes) || !scratch.allocate(2 * most) || !m_function_table.allocate(n_functions) ||
        !m_function_name_table.allocate(n_functions) || !m_data_name_table.allocate(n_data)) {
        set_error(error, "Failed to allocate memory");
        return false;
    }
    m_functions = std::move(functions);
    m_data_table = std::move(data);
    auto by_address = [](const table_entry_st& e) { return e.address; };
    uint64_t* keys = scratch.data();
    uint64_t* keys_room = scratch.data() + most;

    if (n_functions != 0) {
        std::memcpy(m_function_table.data(), m_functions.data(), n_functions * sizeof(table_entry_st));
    }
    radix_sort(m_function_table.data(), scratch.data(), n_functions, by_address);
    const table_entry_st* fn = m_functions.data();
    sort_names(keys, keys_room, static_cast<uint32_t>(n_functions), [&](uint32_t pos) { return name_of(fn[pos]); },
               [&](uint32_t pos) { return fn[pos].name; });
    for (size_t k = 0; k < n_functions; ++k) m_function_name_table[k] = static_cast<uint32_t>(keys[k]);

    radix_sort(m_data_table.data(), scratch.data(), n_data, by_address);
    const table_entry_st* dt = m_data_table.data();
    sort_names(keys, keys_room, static_cast<uint32_t>(n_data), [&](uint32_t pos) { return name_of(dt[pos]); },
               [&](uint32_t pos) { return dt[pos].name; });
    for (size_t k = 0; k < n_data; ++k) m_data_name_table[k] = static_cast<uint32_t>(keys[k]);
    return true;
}

void ElfLoader::remove_overlapping_functions() {
    const size_t n = m_function_table.size();
    if (n < 2) return;
    // Survivors are compacted in place: `kept` entries stand before index i.
    table_entry_st* t = m_function_table.data();
    size_t kept = 1;
    for (size_t i = 1; i < n; ++i) {
        const table_entry_st e = t[i];
        table_entry_st& ref = t[kept - 1];
        if (e.address == ref.address) {
            bool ref_goes;
            if (e.size != ref.size) {
                ref_goes = ref.size < e.size;
            } else if (starts_with_double_underscore(name_of(ref))) {
                ref_goes = true;
            } else if (starts_with_double_underscore(name_of(e))) {
                ref_goes = false;
            } else {
                const size_t ref_len = std::strlen(name_of(ref));
                const size_t e_len = std::strlen(name_of(e));
                ref_goes = ref_len < e_len;
            }
            if (ref_goes) ref = e;
        } else if (e.address >= static_cast<uint32_t>(ref.address + ref.size)) {
            t[kept++] = e;
        } else if (e.size != 0) {
            ref.size = e.address - ref.address;
            t[kept++] = e;
        }
        // else: e lies inside ref and has no size of its own; it goes.
    }
    m_function_table.shrink(kept);
}

bool ElfLoader::check_table_entry(uint32_t address, const table_entry_st& entry) {
    if (entry.size == 0) return address == entry.address;
    return entry.address <= address && address < static_cast<uint32_t>(entry.address + entry.size);
}

bool ElfLoader::entries_disjoint(const large_array<table_entry_st>& table) {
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

// ---------------------------------------------------------------------------
// Overlapping entries
// ---------------------------------------------------------------------------

namespace {

// End (exclusive) of the addresses an entry holds, for an address at or above its
// start; 0 when it holds none (a range that runs past 2^32 wraps and holds nothing).
uint64_t holds_below(const ElfLoader::table_entry_st& e) {
    if (e.size == 0) return uint64_t(e.address) + 1;
    const uint64_t end = uint64_t(e.address) + e.size;
    return end < 0x100000000ull ? end : 0;
}

}  // namespace

uint64_t ElfLoader::overlap_index::bytes_for(size_t entries) {
    const uint64_t blocks = (uint64_t(entries) + BLOCK - 1) / BLOCK;
    return std::bit_ceil(std::max<uint64_t>(blocks, 1)) * 2 * sizeof(uint64_t);
}

bool ElfLoader::overlap_index::build(const large_array<table_entry_st>& table) {
    const uint64_t blocks = (uint64_t(table.size()) + BLOCK - 1) / BLOCK;
    m_leaves = std::bit_ceil(std::max<uint64_t>(blocks, 1));
    if (!m_tree.allocate(2 * m_leaves)) return false;
    for (size_t i = 0; i < table.size(); ++i) {
        uint64_t& leaf = m_tree[m_leaves + i / BLOCK];
        leaf = std::max(leaf, holds_below(table[i]));
    }
    for (uint64_t node = m_leaves - 1; node >= 1; --node) {
        m_tree[node] = std::max(m_tree[2 * node], m_tree[2 * node + 1]);
    }
    return true;
}

void ElfLoader::overlap_index::reset() {
    m_tree.reset();
    m_leaves = 0;
}

// First block in [lo, hi] under the node (covering blocks node_lo..node_hi) with
// an entry that reaches beyond the address; -1 when none.
int64_t ElfLoader::overlap_index::first_block(uint64_t node, uint64_t node_lo, uint64_t node_hi, uint64_t lo,
                                              uint64_t hi, uint32_t a) const {
    if (node_hi < lo || node_lo > hi || m_tree[node] <= a) return -1;
    if (node_lo == node_hi) return static_cast<int64_t>(node_lo);
    const uint64_t mid = node_lo + (node_hi - node_lo) / 2;
    const int64_t left = first_block(2 * node, node_lo, mid, lo, hi, a);
    return left >= 0 ? left : first_block(2 * node + 1, mid + 1, node_hi, lo, hi, a);
}

int64_t ElfLoader::overlap_index::last_block(uint64_t node, uint64_t node_lo, uint64_t node_hi, uint64_t lo,
                                             uint64_t hi, uint32_t a) const {
    if (node_hi < lo || node_lo > hi || m_tree[node] <= a) return -1;
    if (node_lo == node_hi) return static_cast<int64_t>(node_lo);
    const uint64_t mid = node_lo + (node_hi - node_lo) / 2;
    const int64_t right = last_block(2 * node + 1, mid + 1, node_hi, lo, hi, a);
    return right >= 0 ? right : last_block(2 * node, node_lo, mid, lo, hi, a);
}

int64_t ElfLoader::overlap_index::first_holder(const large_array<table_entry_st>& table, uint64_t lo, uint64_t hi,
                                               uint32_t a) const {
    if (lo > hi) return -1;
    const uint64_t lo_block = lo / BLOCK, hi_block = hi / BLOCK;
    // The part of the first block, the first full block that has a holder, the part of the last block.
    for (uint64_t i = lo; i <= std::min(hi, lo_block * BLOCK + BLOCK - 1); ++i) {
        if (check_table_entry(a, table[i])) return static_cast<int64_t>(i);
    }
    if (hi_block == lo_block) return -1;
    if (hi_block > lo_block + 1) {
        const int64_t b = first_block(1, 0, m_leaves - 1, lo_block + 1, hi_block - 1, a);
        if (b >= 0) {
            for (uint64_t i = uint64_t(b) * BLOCK; i < uint64_t(b) * BLOCK + BLOCK; ++i) {
                if (check_table_entry(a, table[i])) return static_cast<int64_t>(i);
            }
        }
    }
    for (uint64_t i = hi_block * BLOCK; i <= hi; ++i) {
        if (check_table_entry(a, table[i])) return static_cast<int64_t>(i);
    }
    return -1;
}

int64_t ElfLoader::overlap_index::last_holder(const large_array<table_entry_st>& table, uint64_t lo, uint64_t hi,
                                              uint32_t a) const {
    if (lo > hi) return -1;
    const uint64_t lo_block = lo / BLOCK, hi_block = hi / BLOCK;
    for (uint64_t i = hi + 1; i-- > std::max(lo, hi_block * BLOCK);) {
        if (check_table_entry(a, table[i])) return static_cast<int64_t>(i);
    }
    if (hi_block == lo_block) return -1;
    if (hi_block > lo_block + 1) {
        const int64_t b = last_block(1, 0, m_leaves - 1, lo_block + 1, hi_block - 1, a);
        if (b >= 0) {
            for (uint64_t i = uint64_t(b) * BLOCK + BLOCK; i-- > uint64_t(b) * BLOCK;) {
                if (check_table_entry(a, table[i])) return static_cast<int64_t>(i);
            }
        }
    }
    for (uint64_t i = lo_block * BLOCK + BLOCK; i-- > lo;) {
        if (check_table_entry(a, table[i])) return static_cast<int64_t>(i);
    }
    return -1;
}

int64_t ElfLoader::search_table(uint32_t address, bool code_not_data) {
    const large_array<table_entry_st>& table = code_not_data ? m_function_table : m_data_table;
    uint32_t& cache = code_not_data ? mCacheSearchTableLastHitFunction : mCacheSearchTableLastHitData;
    const uint64_t size = table.size();
    if (size == 0) return -1;
    cache = static_cast<uint32_t>(cache % size);
    if (check_table_entry(address, table[cache])) return cache;
    const bool upward = table[cache].address < address;
    const bool disjoint = code_not_data ? m_function_table_disjoint : m_data_table_disjoint;
    if (disjoint) {
        // At most one entry holds the address, so any probe that finds one is the
        // answer: first the neighbours of the last hit (the next instruction or
        // object), then the last entry starting at or below the address.
        for (uint64_t i = 1; i <= 2 && i < size; ++i) {
            const uint64_t idx = upward ? (cache + i) % size : (size + cache - i) % size;
            if (check_table_entry(address, table[idx])) {
                cache = static_cast<uint32_t>(idx);
                return static_cast<int64_t>(idx);
            }
        }
    }
    // The entries that can hold the address start at or below it: indices up to `last`.
    const table_entry_st* after = std::upper_bound(table.begin(), table.end(), address,
                                                   [](uint32_t a, const table_entry_st& e) { return a < e.address; });
    if (after == table.begin()) return -1;
    const uint64_t last = uint64_t(after - table.begin()) - 1;
    int64_t idx;
    if (disjoint) {
        idx = check_table_entry(address, table[last]) ? static_cast<int64_t>(last) : -1;
    } else {
        // The walk from the last hit goes upward (wrapping round) when that entry starts
        // below the address, else downward: its answer is the first holder after the
        // last hit, else the first of all; or the last holder before it, else the last of all.
        const overlap_index& index = code_not_data ? m_function_overlaps : m_data_overlaps;
        if (upward) {
            idx = index.first_holder(table, uint64_t(cache) + 1, last, address);
            if (idx < 0) idx = index.first_holder(table, 0, last, address);
        } else {
            idx = cache == 0 ? -1 : index.last_holder(table, 0, std::min<uint64_t>(cache - 1, last), address);
            if (idx < 0) idx = index.last_holder(table, 0, last, address);
        }
    }
    if (idx >= 0) cache = static_cast<uint32_t>(idx);
    return idx;
}

bool ElfLoader::search_table_name(const char* name, bool code_not_data, uint32_t* address, uint32_t* size) const {
    // Functions only: data objects are found through their own name order (get_data_address).
    (void)code_not_data;
    const large_array<uint32_t>& table = m_function_name_table;
    if (table.empty()) return false;
    size_t low = 0;
    size_t high = table.size() - 1;
    for (;;) {
        const size_t middle = (low + high) / 2;
        const table_entry_st& e = m_functions[table[middle]];
        const int c = std::strcmp(name, name_of(e));
        if (c == 0) {
            *address = e.address;
            if (size != nullptr) *size = e.size;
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
    return get_symbol_name(address, true, name, base_address, size);
}

bool ElfLoader::get_data_name(uint32_t address, char** name, uint32_t* base_address, uint32_t* size) {
    return get_symbol_name(address, false, name, base_address, size);
}

bool ElfLoader::get_symbol_name(uint32_t address, bool code_not_data, char** name, uint32_t* base_address,
                                uint32_t* size) {
    if (!m_tables_present) return false;
    const int64_t i = search_table(address, code_not_data);
    if (i < 0) {
        if (name != nullptr) *name = nullptr;
        if (base_address != nullptr) *base_address = 0;
        if (size != nullptr) *size = 0;
        return false;
    }
    const table_entry_st& e = (code_not_data ? m_function_table : m_data_table)[static_cast<size_t>(i)];
    // The names live in the loader's own (writable) storage.
    if (name != nullptr) *name = const_cast<char*>(name_of(e));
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
    // The first index in name order whose name is not below the wanted one; among
    // equal names the indices rise, so a match is the first one in address order.
    const uint32_t* first = std::lower_bound(m_data_name_table.begin(), m_data_name_table.end(), name,
                                             [&](uint32_t idx, const char* wanted) {
                                                 return std::strcmp(name_of(m_data_table[idx]), wanted) < 0;
                                             });
    if (first == m_data_name_table.end()) return false;
    const table_entry_st& e = m_data_table[*first];
    if (std::strcmp(name_of(e), name) != 0) return false;
    *address = e.address;
    if (size != nullptr) *size = e.size;
    return true;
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
            return m_segment[static_cast<size_t>(prev)].data() + (addr - mCacheGdpfaSegmentAddrStart);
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
            return m_segment[static_cast<size_t>(idx)].data() + (addr - start);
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
    return s < m_segment.size() ? m_segment[s].data() : nullptr;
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
    m_function_table.reset();
    m_data_table.reset();
    m_functions.reset();
    m_function_name_table.reset();
    m_data_name_table.reset();
    m_function_overlaps.reset();
    m_data_overlaps.reset();
    decltype(m_cut_names)().swap(m_cut_names);
    m_function_table_disjoint = false;
    m_data_table_disjoint = false;
    m_tables_present = false;
}

void ElfLoader::destroy_sections() {
    m_first_strings.reset();
    m_strings.reset();
    m_first_strings_are_symbol_strings = false;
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
    if (m_first_string_table == 0) return "(null)";
    const large_array<char>& table = m_first_strings_are_symbol_strings ? m_strings : m_first_strings;
    if (offset >= table.size()) return "(null)";
    const char* s = table.data() + offset;
    const size_t len = strnlen(s, std::min<size_t>(table.size() - offset, sizeof buffer - 1));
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
            fprintf(f, "%4u: - 0x%08x - %6u - NULL      %s\n", idx, e.address, e.size, name_of(e));
        } else if (e.size == 0) {
            fprintf(f, "%4u: - 0x%08x - 0      -            - %s\n", idx, e.address, name_of(e));
        } else {
            uint32_t w = 0;
            for (uint32_t b = 0; b < want; ++b) w |= uint32_t(code[b]) << (8 * b);
            if (w != 0) {
                fprintf(f, "%4u: - 0x%08x - %6u - 0x%08x - %s\n", idx, e.address, e.size, w, name_of(e));
            } else {
                fprintf(f, "%4u: - 0x%08x - %6u - 0          - %s\n", idx, e.address, e.size, name_of(e));
            }
        }
    }
}

void ElfLoader::print_data_table() {
    FILE* f = m_debug_file;
    fprintf(f, "********** data **************\n");
    for (size_t i = 0; i < m_data_table.size(); ++i) {
        const table_entry_st& e = m_data_table[i];
        fprintf(f, "%4u: - 0x%08x - 0x%08x - %s\n", static_cast<unsigned>(i), e.address, e.size, name_of(e));
    }
}
