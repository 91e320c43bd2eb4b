// What the decoding used from the code and symbol sources, for the trace record file: the code
// symbols and data objects the sources named, the data addresses of the data trace, and the
// 32-byte blocks whose code a program image delivered (the device memory cache marks the
// device's blocks itself). A file written from this record decodes again without the program
// images.
//
// Noting is cheap enough for every lookup: a block is a bit of a sparse bitmap, a symbol is
// compared with the ones noted last before it goes into its set. Nothing is allocated for a
// block or symbol that was noted before.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "mcds_device_content.h"

class CMcdsInTrace {
public:
    static constexpr uint32_t BLOCK_BYTES = 32;

    CMcdsInTrace();
    ~CMcdsInTrace();
    CMcdsInTrace(const CMcdsInTrace&) = delete;
    CMcdsInTrace& operator=(const CMcdsInTrace&) = delete;

    // Forgets everything noted (the names noted point into sources that may go away).
    void clear();

    // The blocks that hold the n_bytes bytes at addr (at least the byte at addr), addresses as
    // the program image holds them.
    void note_image_code(uint32_t addr, uint32_t n_bytes)
    {
        const uint32_t first = addr / BLOCK_BYTES;
        const uint64_t end = (uint64_t{addr} + (n_bytes != 0 ? n_bytes : 1) - 1) / BLOCK_BYTES;
        for (uint64_t b = first; b <= end && b < NUM_BLOCKS; ++b) mSetBlock(static_cast<uint32_t>(b));
    }
    // Walk over the noted blocks in ascending order: true with the block's address, false at
    // the end; first restarts the walk.
    bool next_image_block(uint32_t* addr, bool first);

    // A code symbol or data object a source named (content with a symbol name).
    void note_code_symbol(const mdm_content_st& content) { mNote(mCode, content); }
    void note_data_symbol(const mdm_content_st& content) { mNote(mData, content); }
    // An address of the data trace; the data object there is looked up when the file is written.
    void note_data_addr(uint32_t addr);
    // The data addresses noted, ascending, each once.
    const std::vector<uint32_t>& data_addrs();

    // The symbols noted, ascending by address (then size and name).
    struct Symbol {
        uint32_t base_addr;
        uint32_t size;
        const char* symbol;
        bool operator<(const Symbol& o) const;
    };
    const std::set<Symbol>& code_symbols() const { return mCode.set; }
    const std::set<Symbol>& data_symbols() const { return mData.set; }

private:
    static constexpr uint32_t NUM_BLOCKS = 1u << 27;                   // of the 4 GiB address space
    static constexpr uint32_t LEAF_BITS = 1u << 15;                    // 1 MiB of address space a leaf
    static constexpr uint32_t NUM_LEAVES = NUM_BLOCKS / LEAF_BITS;     // 4096
    static constexpr uint32_t LEAF_WORDS = LEAF_BITS / 64;
    static constexpr uint32_t RECENT = 64;                             // symbols compared first

    struct SymbolSet {
        std::set<Symbol> set;
        Symbol recent[RECENT] = {};
    };

    void mSetBlock(uint32_t b)
    {
        uint64_t* leaf = mLeaf[b / LEAF_BITS];
        if (leaf == nullptr) leaf = mNewLeaf(b / LEAF_BITS);
        if (leaf != nullptr) leaf[(b % LEAF_BITS) / 64] |= uint64_t{1} << (b % 64);
    }
    uint64_t* mNewLeaf(uint32_t index);
    static void mNote(SymbolSet& s, const mdm_content_st& content);

    uint64_t* mLeaf[NUM_LEAVES] = {};
    uint32_t mWalkBlock = 0;
    SymbolSet mCode;
    SymbolSet mData;
    std::vector<uint32_t> mDataAddrs;
    size_t mDataAddrsSorted = 0;  // entries at the front that are sorted and unique
};
