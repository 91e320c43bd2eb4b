// Code and symbol sources of the device model: what the program image says about an address.
// A source answers for one image which code symbol covers an address (and the code bytes
// there), which data symbol covers it, where a named symbol lies and what the code bytes at an
// address are. Sources do no address translation: the device model tries aliases and maps
// CPU-local addresses before it asks them.
//
// Code bytes travel as a uint64 in memory order (the byte at the address is the lowest byte,
// the rest zero).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mcds_device_content.h"

class ElfLoader;

// A function of the top-level function analysis: [start, end), the name owned by the ELF loader.
struct melf_func_st {
    uint32_t start;
    uint32_t end;
    const char* name;
};

// Interface of a source; the owner holds interface pointers. Destroying a source releases
// what it loaded; cleanup releases it and leaves the source ready for another load.
class CMcdsElfFileLoader {
public:
    virtual ~CMcdsElfFileLoader() = default;
    // Releases everything the source loaded.
    virtual void cleanup() = 0;
    // 0 on success; -1 on failure with the reason in alert_str (alert_str_size characters).
    virtual int load_file(const char* file_name, char* alert_str, int alert_str_size) = 0;
    // Code symbol covering addr (type 5) and, when value is given, n_bytes (0, 2 or 4) code
    // bytes there (type bits 3 added).
    virtual void get_content_code(uint32_t addr, uint8_t n_bytes, mdm_content_st* content, uint64_t* value) = 0;
    // Data symbol covering addr (type 5).
    virtual void get_content_data(uint32_t addr, mdm_content_st* content) = 0;
    // Start and size of a named code or data symbol.
    virtual bool get_addr_by_name(bool is_code, const char* name, uint32_t* addr, uint32_t* size) = 0;
    // n_bytes (at most 8) code bytes at addr: MDM_CONT_VALID_VALUE, or MDM_CONT_ERROR with
    // *value left as it was.
    virtual mdm_content_type_et get_code_value(uint32_t addr, uint8_t n_bytes, uint64_t* value) = 0;
    // Table of the functions no other function calls; always empty in this library.
    virtual void get_tl_func_array(uint32_t* tl_func_num, const mdm_content_st** tl_func) = 0;
    // Text naming the source.
    virtual const char* elf_file_name() = 0;
};

// One TriCore ELF32 program file.
class CMcdsElfFileLoaderTc : public CMcdsElfFileLoader {
public:
    static constexpr int FILE_NAME_LEN = 255;
    // Entries of the table of top-level functions.
    static constexpr uint32_t TL_FUNC_MAX_NUM = 4000;

    CMcdsElfFileLoaderTc();
    ~CMcdsElfFileLoaderTc() override;

    void cleanup() override;
    int load_file(const char* file_name, char* alert_str, int alert_str_size) override;
    void get_content_code(uint32_t addr, uint8_t n_bytes, mdm_content_st* content, uint64_t* value) override;
    void get_content_data(uint32_t addr, mdm_content_st* content) override;
    bool get_addr_by_name(bool is_code, const char* name, uint32_t* addr, uint32_t* size) override;
    mdm_content_type_et get_code_value(uint32_t addr, uint8_t n_bytes, uint64_t* value) override;
    void get_tl_func_array(uint32_t* tl_func_num, const mdm_content_st** tl_func) override;
    const char* elf_file_name() override { return mFileName; }

private:
    // Copies up to n_bytes code bytes at addr into *value (zeroed first). The bytes come
    // only from inside the segment image: bytes past its end read as zero, and the value
    // counts as delivered when the first halfword lies inside (a 16-bit instruction may end
    // the image).
    bool mReadCode(uint32_t addr, uint8_t n_bytes, uint64_t* value);

    // Top-level function analysis (mcds_elf_file_loader_tl_func.cpp; nothing in the library
    // runs it, and get_tl_func_array does not report its table): fills mTlFunc with the
    // functions of the executable segments that no other function calls or branches into.
    // 0, with *alert_str the duplicates warning or null; -1 with the reason in *alert_str for
    // a symbol table it cannot analyse (the table then stays as it was).
    int mAnalyzeElfFile(const char** alert_str);
    friend struct ElfTopLevelProbe;  // tests run the analysis

    std::unique_ptr<ElfLoader> mElfLoader;
    char mFileName[FILE_NAME_LEN] = {};
    uint32_t mTlFuncNum = 0;
    // TL_FUNC_MAX_NUM entries, made by the first analysis.
    std::unique_ptr<mdm_content_st[]> mTlFunc;
};

// The code and data symbols of a ".mcds" file, and the code the program images delivered to
// the decoding that wrote it. Its symbol storage (32 MiB of names and two tables of 16 MiB) is
// allocated when the first symbol is stored and kept until cleanup.
//
// Code is kept in blocks of 32 bytes with a mask of the bytes that lay inside a program image,
// and answered as an ELF file answers: the value counts as delivered when the byte at the
// address (and, for two bytes or more, the next byte) lies inside; bytes past the image read
// as zero.
class CMcdsElfFromMcdsFile : public CMcdsElfFileLoader {
public:
    static constexpr uint32_t MAX_NUM_SYMBOLS = 1048576;
    static constexpr uint32_t SIZEOF_SYMBOL_STR_BUF = 33554432;
    static constexpr uint32_t MAX_SYMBOL_STR_LEN = 256;

    CMcdsElfFromMcdsFile() = default;
    ~CMcdsElfFromMcdsFile() override { cleanup(); }
    CMcdsElfFromMcdsFile(const CMcdsElfFromMcdsFile&) = delete;
    CMcdsElfFromMcdsFile& operator=(const CMcdsElfFromMcdsFile&) = delete;

    static constexpr uint32_t CODE_BLOCK_BYTES = 32;

    // Empties both lists and the code (the storage stays).
    void init();
    void cleanup() override;
    // Appends a symbol; not stored when its list is full, its name has 256 or more characters
    // or the name does not fit the name buffer. The storage is made with the first symbol:
    // std::bad_alloc when it cannot be had (nothing stored; a file that needs it is refused).
    void set_code_symbol_in_trace(uint32_t base_addr, uint32_t size, const char* symbol);
    void set_data_symbol_in_trace(uint32_t base_addr, uint32_t size, const char* symbol);
    // Stores the 32-byte block at addr (a multiple of 32): words 0..7 in host order, and the
    // mask of its bytes that lay inside a program image (bit i: byte i). A block stored again
    // replaces the one before.
    void set_code_in_trace(uint32_t addr, const uint32_t* words, uint32_t mask);
    // Whether it holds any symbol or code.
    bool empty() const { return mNumCs == 0 && mNumDs == 0 && mCode.empty(); }
    // Exchanges everything it holds (storage included) with another one.
    void swap(CMcdsElfFromMcdsFile& other) noexcept;

    // Not offered by this source: the device model never loads files into it.
    int load_file(const char* file_name, char* alert_str, int alert_str_size) override;
    void get_content_code(uint32_t addr, uint8_t n_bytes, mdm_content_st* content, uint64_t* value) override;
    void get_content_data(uint32_t addr, mdm_content_st* content) override;
    bool get_addr_by_name(bool is_code, const char* name, uint32_t* addr, uint32_t* size) override;
    mdm_content_type_et get_code_value(uint32_t addr, uint8_t n_bytes, uint64_t* value) override;
    void get_tl_func_array(uint32_t* tl_func_num, const mdm_content_st** tl_func) override;
    const char* elf_file_name() override { return "Symbols and code from .mcds file"; }

    uint32_t num_code_symbols() const { return mNumCs; }
    uint32_t num_data_symbols() const { return mNumDs; }
    bool storage_allocated() const { return mSymbolStrBuf != nullptr; }

private:
    struct symbol_st {
        uint32_t base_addr;
        uint32_t size;
        const char* symbol;
    };
    struct code_block_st {
        uint32_t addr;
        uint32_t mask;
        uint8_t bytes[CODE_BLOCK_BYTES];
    };
    // Look-ups by address: the entries ordered by start address, the largest end of the
    // entries up to each place, and the entries that run past the end of the address space.
    // Built at the first look-up after the list changed.
    struct index_st {
        std::vector<uint32_t> order;
        std::vector<uint64_t> reach;
        std::vector<uint32_t> wrapping;
        bool built = false;
    };
    // The symbol storage, made once (std::bad_alloc: none).
    void mAllocate();
    void mAppend(symbol_st* list, uint32_t* num, uint32_t base_addr, uint32_t size, const char* symbol);
    static void mFindCovering(const symbol_st* list, uint32_t num, index_st& index, uint32_t addr,
                              mdm_content_st* content);
    // The block that holds addr, null when none.
    const code_block_st* mFindCode(uint32_t addr);
    bool mReadCode(uint32_t addr, uint8_t n_bytes, uint64_t* value);

    symbol_st* mCs = nullptr;
    symbol_st* mDs = nullptr;
    uint32_t mNumCs = 0;
    uint32_t mNumDs = 0;
    char* mSymbolStrBuf = nullptr;
    uint32_t mEoSsb = 0;
    // Ascending by address once sorted; blocks stored out of order are sorted at the next look-up.
    std::vector<code_block_st> mCode;
    bool mCodeSorted = true;
    index_st mCsIndex;
    index_st mDsIndex;
};
