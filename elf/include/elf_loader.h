/*
 * ElfLoader: one 32-bit little-endian ELF file of the target program.
 *
 * Keeps the file header, the program and section header tables, an image of
 * every program segment and the string tables it needs, and builds four symbol
 * tables from the symbol table: functions and data objects, each sorted once by
 * address and once by name. Answers which function or data object covers an
 * address, where a symbol of a given name lies and which code bytes stand at an
 * address. Every byte of the file is checked before use: a broken file is
 * refused with a text and leaves the loader empty.
 *
 * The file is read piece by piece (headers, segment bytes, string table, the
 * symbols in chunks), never as a whole. Table entries name their symbol by an
 * offset into the kept string table. A load needs at most about three times the
 * file's size in memory and never more than MAX_LOAD_BYTES.
 */
#ifndef ELF_LOADER_H
#define ELF_LOADER_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "large_array.h"

class ElfLoader {
public:
    // Size of the caller's error buffer of load_elf_file; longer texts are cut.
    static constexpr size_t ERROR_TEXT_SIZE = 2048;
    // Upper limit of the summed segment images of one file.
    static constexpr uint64_t MAX_SEGMENT_BYTES = 256u * 1024u * 1024u;
    // Upper limit of the summed string and symbol table copies of one file
    // (many section headers may name the same bytes of the file).
    static constexpr uint64_t MAX_SECTION_BYTES = 256u * 1024u * 1024u;
    // Symbol names are cut to this many characters.
    static constexpr size_t MAX_SYMBOL_NAME = 256;
    // What one load may hold at its peak (segment file bytes, kept string tables,
    // symbol tables and their sorting): at most this much, and at most
    // LOAD_BYTES_PER_FILE_BYTE times the file's size plus LOAD_BYTES_FLOOR.
    // Zero-filled segment parts of at least large_block::MAPPED_BYTES are not
    // counted: their pages stay untouched until read (MAX_SEGMENT_BYTES caps them).
    static constexpr uint64_t MAX_LOAD_BYTES = uint64_t(1) << 30;
    static constexpr uint64_t LOAD_BYTES_PER_FILE_BYTE = 3;
    static constexpr uint64_t LOAD_BYTES_FLOOR = uint64_t(16) << 20;
    // A file that cannot be read where its parts lie (a pipe, a device) is read from its start
    // to its end and held while it loads, besides what the load holds: at most this many bytes,
    // a longer one is refused. Held in blocks of STREAM_BLOCK_BYTES: a huge page each, so that
    // a block is mapped in one page fault where the system has huge pages (in pages of 4 KiB a
    // gigabyte takes seconds of page faults).
    static constexpr uint64_t MAX_STREAM_BYTES = MAX_LOAD_BYTES;
    static constexpr size_t STREAM_BLOCK_BYTES = size_t(2) << 20;
    // The text of a load that a signal ended while it waited for a pipe's writer.
    static constexpr const char* TXT_WAIT_ENDED = "Wait for the file ended by a signal";

    // Standard ELF constants the loader uses.
    enum section_flags_et : uint32_t { SHF_NONE = 0, SHF_WRITE = 1, SHF_ALLOC = 2, SHF_EXECINSTR = 4 };
    enum symbol_binding_et : uint8_t { STB_LOCAL = 0, STB_GLOBAL = 1, STB_WEAK = 2 };
    enum symbol_type_et : uint8_t { STT_NOTYPE = 0, STT_OBJECT = 1, STT_FUNC = 2 };
    enum file_type_et : uint16_t {
        ET_NONE = 0, ET_REL = 1, ET_EXEC = 2, ET_DYN = 3, ET_CORE = 4, ET_LOPROC = 0xFF00, ET_HIPROC = 0xFFFF
    };
    enum machine_et : uint16_t {
        EM_NONE = 0, EM_M32 = 1, EM_SPARC = 2, EM_386 = 3, EM_68K = 4, EM_88K = 5, EM_860 = 7,
        EM_MIPS = 8, EM_MIPS_RS4_BE = 10, EM_TRICORE = 44
    };
    enum version_et : uint32_t { EV_NONE = 0, EV_CURRENT = 1 };
    enum ident_index_et : uint32_t {
        EI_MAG0 = 0, EI_MAG1 = 1, EI_MAG2 = 2, EI_MAG3 = 3, EI_CLASS = 4, EI_DATA = 5, EI_VERSION = 6,
        EI_PAD = 7, EI_NIDENT = 16
    };
    enum class_et : uint8_t { ELFCLASSNONE = 0, ELFCLASS32 = 1, ELFCLASS64 = 2 };
    enum data_et : uint8_t { ELFDATANONE = 0, ELFDATA2LSB = 1, ELFDATA2MSB = 2 };
    enum ph_type_et : uint32_t {
        PT_NULL = 0, PT_LOAD = 1, PT_DYNAMIC = 2, PT_INTERP = 3, PT_NOTE = 4, PT_SHLIB = 5, PT_PHDR = 6,
        PT_LOPROC = 0x70000000, PT_HIPROC = 0x7FFFFFFF
    };
    enum ph_flags_et : uint32_t { PF_X = 1, PF_W = 2, PF_R = 4 };
    enum sh_type_et : uint32_t {
        SHT_NULL = 0, SHT_PROGBITS = 1, SHT_SYMTAB = 2, SHT_STRTAB = 3, SHT_RELA = 4, SHT_HASH = 5,
        SHT_DYNAMIC = 6, SHT_NOTE = 7, SHT_NOBITS = 8, SHT_REL = 9, SHT_SHLIB = 10, SHT_DYNSYM = 11,
        SHT_LOPROC = 0x70000000, SHT_HIPROC = 0x7FFFFFFF, SHT_LOUSER = 0x80000000, SHT_HIUSER = 0xFFFFFFFF
    };

    // Sizes of the records in the file.
    static constexpr uint32_t EHDR_SIZE = 52;
    static constexpr uint32_t PHDR_SIZE = 32;
    static constexpr uint32_t SHDR_SIZE = 40;
    static constexpr uint32_t SYM_SIZE = 16;

    struct Elf32_Phdr {
        uint32_t type = 0, offset = 0, vaddr = 0, paddr = 0, filesz = 0, memsz = 0, flags = 0, align = 0;
    };
    struct Elf32_Shdr {
        uint32_t name = 0, type = 0, flags = 0, addr = 0, offset = 0, size = 0, link = 0, info = 0,
                 addralign = 0, entsize = 0;
    };
    struct Elf32_Sym {
        uint32_t st_name = 0, st_value = 0, st_size = 0;
        uint8_t st_info = 0, st_other = 0;
        uint16_t st_shndx = 0;
    };
    struct header {
        uint8_t id[16] = {};
        uint16_t type = 0, machine = 0;
        uint32_t version = 0, entry = 0, phoff = 0, shoff = 0, flags = 0;
        uint16_t ehsize = 0, phentsize = 0, phnum = 0, shentsize = 0, shnum = 0, shstrndx = 0;
        std::vector<Elf32_Phdr> Elf32_Phdrs;
        std::vector<Elf32_Shdr> Elf32_Shdrs;
    };
    // One symbol of the tables; `name` refers to its text in the loader's name
    // storage (name_of): an offset into the kept string table, or, for a name
    // that is cut, into the texts of the cut names after it.
    struct table_entry {
        uint32_t name = 0;
        uint32_t address = 0;
        uint32_t size = 0;
    };
    typedef table_entry table_entry_st;

    ElfLoader();
    virtual ~ElfLoader();
    ElfLoader(const ElfLoader&) = delete;
    ElfLoader& operator=(const ElfLoader&) = delete;

    // Options: the debug dump of the next load, and physical (default) or
    // virtual program-header addresses for every later address query.
    void enable_debug(bool on) { m_debug_enabled = on; }
    void use_physical_address(bool physical) {
        if (physical != m_use_elf_paddr) {
            // The cached segment bounds were taken with the other address choice.
            mCacheGdpfaSegment = -1;
            mCacheGdpfaSegmentAddrStart = 0;
            mCacheGdpfaSegmentAddrEnd = 0;
        }
        m_use_elf_paddr = physical;
    }

    // Path of the file to load; null keeps the stored one.
    void set_filename(const char* filename);

    // Reads and loads the file. On failure writes a text into error (a buffer
    // of ERROR_TEXT_SIZE characters), leaves the loader empty and returns false.
    // A regular file is read where its parts lie; any other (a pipe, a device)
    // once from start to end (MAX_STREAM_BYTES). A named pipe is waited for until
    // its writer comes; a signal whose handler lets it interrupt calls (no
    // SA_RESTART) ends a wait for the writer or its bytes with TXT_WAIT_ENDED.
    bool load_elf_file(char* error);
    // The same over the bytes of a file in memory (the caller keeps them; the
    // loader copies what it keeps). The file name only names the debug dump.
    bool load_elf_memory(const uint8_t* bytes, size_t size, char* error);

    // Function (data object) whose range holds the address.
    bool get_function_name(uint32_t address, char** name, uint32_t* base_address, uint32_t* size);
    bool get_data_name(uint32_t address, char** name, uint32_t* base_address, uint32_t* size);
    // Function by exact name (binary search; address is set to 0 first).
    bool get_function_address(const char* name, uint32_t* address, uint32_t* size);
    // Data object by exact name (first match in address order; nothing written when not found).
    bool get_data_address(const char* name, uint32_t* address, uint32_t* size);

    // Code image at an address: pointer into the image of the executable segment
    // that holds it, or null. bytes_left (when given) receives the number of
    // image bytes from the pointer to the end of the segment (0 with null);
    // callers read no further than that.
    const uint8_t* get_data_ptr_from_address(uint32_t addr, uint32_t* bytes_left = nullptr);

    // Program headers of the loaded file; s below get_num_segments().
    uint32_t get_num_segments() const { return m_elf_header.phnum; }
    uint32_t get_segment_size(uint32_t s) const {
        return s < m_elf_header.Elf32_Phdrs.size() ? m_elf_header.Elf32_Phdrs[s].memsz : 0;
    }
    uint32_t get_segment_addr(uint32_t s) const;
    bool get_segment_type_is_exe(uint32_t s) const;
    const uint8_t* get_segment_data_ptr(uint32_t s) const;
    // First segment of any kind that holds the address; 0 when none (ambiguous).
    uint32_t get_segment_from_address(uint32_t addr) const;

    // Releases the four symbol tables; later lookups find nothing.
    void destroy_elf_tables();

    // Texts of the debug dump (each in its own static buffer).
    static const char* get_ident_class(uint32_t value);
    static const char* get_ident_data(uint32_t value);
    static const char* get_e_version(uint32_t value);
    static const char* get_e_type(uint32_t value);
    static const char* get_e_machine(uint32_t value);
    static const char* get_ph_type(uint32_t value);
    static const char* get_ph_flags(uint32_t value);
    static const char* get_sh_type(uint32_t value);
    static const char* get_sh_flags(uint32_t value);

protected:
    // Bytes of the file being loaded: an open file read piece by piece, a
    // file in memory, or a file in memory in blocks of STREAM_BLOCK_BYTES.
    class source {
    public:
        source(int fd, uint64_t size) : m_fd(fd), m_size(size) {}
        source(const uint8_t* bytes, uint64_t size) : m_bytes(bytes), m_size(size) {}
        source(const large_array<uint8_t>* blocks, uint64_t size) : m_blocks(blocks), m_size(size) {}
        uint64_t size() const { return m_size; }
        // n bytes from the offset (checked against size() by the caller);
        // false when the file gives fewer.
        bool read(uint64_t offset, void* out, size_t n) const;

    private:
        int m_fd = -1;
        const uint8_t* m_bytes = nullptr;
        const large_array<uint8_t>* m_blocks = nullptr;
        uint64_t m_size = 0;
    };

    // Memory that a load may still take (see MAX_LOAD_BYTES).
    bool take_load_bytes(uint64_t bytes);

    void begin_load();
    bool end_load(bool ok);
    bool get_symbol_name(uint32_t address, bool code_not_data, char** name, uint32_t* base_address, uint32_t* size);

    bool load_from(char* error, const source& src);
    // Reads an open file that cannot be read by position, then loads it.
    bool load_stream(char* error, int fd);
    // Bytes 0 to 3 (four readable bytes) are 0x7F "ELF".
    static bool is_elf_identification(const uint8_t* p);
    bool load(char* error, const source& src);
    bool load_elf_header(char* error, const source& src);
    void load_Elf32_Phdr(const uint8_t* p, Elf32_Phdr& ph) const;
    void load_Elf32_Shdr(const uint8_t* p, Elf32_Shdr& sh) const;
    bool load_segments(char* error, const source& src);
    bool load_sections(char* error, const source& src);
    bool read_string_table(char* error, const source& src, uint32_t s, large_array<char>& out);
    void get_Elf32_sym(const uint8_t* p, Elf32_Sym& sym) const;
    bool create_tables(char* error, const source& src);
    bool sort_tables(char* error, large_array<table_entry_st>&& functions, large_array<table_entry_st>&& data);
    void remove_overlapping_functions();
    static bool check_table_entry(uint32_t address, const table_entry_st& entry);
    // Index of the entry that holds the address, -1 when none.
    int64_t search_table(uint32_t address, bool code_not_data);
    // True when no address is held by two entries of an address-sorted table.
    static bool entries_disjoint(const large_array<table_entry_st>& table);
    bool search_table_name(const char* name, bool code_not_data, uint32_t* address, uint32_t* size) const;
    // Text of a table entry's name.
    const char* name_of(const table_entry_st& e) const {
        return e.name < m_strings.size() ? m_strings.data() + e.name
                                         : m_cut_names.data() + (e.name - m_strings.size());
    }

    // Answers of the walk from the last hit over an address table whose entries
    // overlap, without walking: per block of entries the largest end of their
    // ranges, and a tree of maxima over the blocks. The walk visits the entries
    // in a fixed order from the last hit; the first one of that order holding the
    // address is the first (or last) holder in an index range, which the tree
    // finds in logarithmic time.
    class overlap_index {
    public:
        static constexpr uint32_t BLOCK = 16;
        bool build(const large_array<table_entry_st>& table);
        void reset();
        // First (last) index in [lo, hi] whose entry holds the address; -1 when
        // none. Every entry up to hi starts at or below the address.
        int64_t first_holder(const large_array<table_entry_st>& table, uint64_t lo, uint64_t hi, uint32_t a) const;
        int64_t last_holder(const large_array<table_entry_st>& table, uint64_t lo, uint64_t hi, uint32_t a) const;
        static uint64_t bytes_for(size_t entries);

    private:
        int64_t first_block(uint64_t node, uint64_t node_lo, uint64_t node_hi, uint64_t lo, uint64_t hi,
                            uint32_t a) const;
        int64_t last_block(uint64_t node, uint64_t node_lo, uint64_t node_hi, uint64_t lo, uint64_t hi,
                           uint32_t a) const;
        large_array<uint64_t> m_tree;  // node 1 is the root; leaf b at m_leaves + b
        uint64_t m_leaves = 0;
    };
    const uint8_t* find_code(uint32_t addr, uint32_t* bytes_left);
    void destroy_sections();
    void destroy_segments();
    void destroy_headers();
    void destroy_all();
    std::string dump_file_name() const;

    const char* get_sh_name(uint32_t offset) const;

    static bool is_string_table(const Elf32_Shdr& sh) { return sh.type == SHT_STRTAB; }
    static bool is_symbol_table(const Elf32_Shdr& sh) { return sh.type == SHT_SYMTAB; }
    static bool is_no_bits(const Elf32_Shdr& sh) { return sh.type == SHT_NOBITS; }
    static bool is_allocated(const Elf32_Shdr& sh) { return (sh.flags & SHF_ALLOC) != 0; }
    static bool dont_write(const Elf32_Shdr& sh) { return sh.flags == SHF_NONE; }
    static bool is_global(uint8_t info) { return (info >> 4) == STB_GLOBAL; }
    static bool is_local(uint8_t info) { return (info >> 4) == STB_LOCAL; }
    static bool is_function(uint8_t info) { return (info & 0xF) == STT_FUNC; }
    static bool is_data(uint8_t info) { return (info & 0xF) == STT_OBJECT; }

    void print_header();
    void print_Elf32_Phdr(uint32_t s);
    void print_Elf32_Shdr(uint32_t s);
    void print_function_table();
    void print_data_table();

    uint32_t mCacheSearchTableLastHitFunction = 0;
    uint32_t mCacheSearchTableLastHitData = 0;
    bool m_debug_enabled = false;
    FILE* m_debug_file = nullptr;
    bool m_use_elf_paddr = true;
    std::string m_filename;
    header m_elf_header;
    // Segment images: zero-filled parts of large images cost no memory until touched.
    std::vector<large_array<uint8_t>> m_segment;
    // The string tables kept: the first one (section names, get_sh_name) and the one
    // the symbol table links to (symbol names), each once.
    large_array<char> m_first_strings;
    large_array<char> m_strings;
    // Texts of the names that are cut, after the string table in the name references.
    std::vector<char> m_cut_names;
    bool m_first_strings_are_symbol_strings = false;
    uint32_t m_first_string_table = 0;
    uint32_t m_symbol_table = 0;
    large_array<table_entry_st> m_function_table;
    large_array<table_entry_st> m_data_table;
    // Every function symbol in file order, and their indices in name order.
    large_array<table_entry_st> m_functions;
    large_array<uint32_t> m_function_name_table;
    // Indices into m_data_table in name order, equal names in address order.
    large_array<uint32_t> m_data_name_table;
    overlap_index m_function_overlaps;
    overlap_index m_data_overlaps;
    uint64_t m_load_bytes_left = 0;
    int32_t mCacheGdpfaSegment = -1;
    uint32_t mCacheGdpfaSegmentAddrStart = 0;
    uint32_t mCacheGdpfaSegmentAddrEnd = 0;
    // No address lies in two entries of the table: a binary search then finds
    // the same entry as the walk from the last hit, in a few probes.
    bool m_function_table_disjoint = false;
    bool m_data_table_disjoint = false;
    // A file is loaded (set by a successful load only).
    bool m_loaded = false;
    // The symbol tables exist (a file is loaded and they were not released).
    bool m_tables_present = false;
};

#endif /* ELF_LOADER_H */
