// What the decoding used from the code and symbol sources and from the device, for the trace
// record file: the code symbols and data objects the sources named, the data addresses of the
// data trace, and the 32-byte blocks of code it read, each with its bytes as they were read
// (device memory, or a program image's bytes with the mask of those inside the image). Blocks
// lie at device-access addresses; an image block also keeps the address the image holds it at.
// The bytes are kept here, so a block the device memory cache drops later (a failed read, a
// power-on reset) is still written. A file written from this record decodes again without the
// program images and the device.
//
// Noting is cheap enough for every lookup: a block noted before is found by the last one
// noted or one search, a symbol is compared with the ones noted last before it goes into its
// set. Nothing is allocated for a block or symbol that was noted before.
#pragma once

#include <cstddef>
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

    // A block of code the decoding used: its bytes (word i the little-endian value of bytes 4i
    // to 4i+3), for an image block the mask of the bytes inside the image (bit i: byte i; the
    // others are 0) and the address the image holds the block at.
    struct CodeBlock {
        uint32_t addr;  // device-access address, a multiple of BLOCK_BYTES
        bool device;
        uint32_t mask;
        uint32_t image_addr;
        uint32_t words[BLOCK_BYTES / 4];
    };
    // Device code: the atom of the device memory cache at dev_addr (a multiple of
    // BLOCK_BYTES, 32 bytes at atom) was used; generation is the cache's. The first noting
    // keeps the bytes; a noting under another generation (the cache read the atom again)
    // compares them: other bytes mean the decoding used two contents at one address, which
    // no file can hold (blocks_disagree).
    void note_device_block(uint32_t dev_addr, const uint8_t* atom, uint32_t generation)
    {
        const uint64_t key = mKey(dev_addr, true);
        if (key == mLastKey && generation == mLastGeneration) return;
        mNoteDeviceBlock(key, atom, generation);
    }
    bool blocks_disagree() const { return mBlocksDisagree; }
    // Program-image code: whether the image block at dev_addr is noted, and noting it (the
    // sources do not change under one record: the first noting holds).
    bool has_image_block(uint32_t dev_addr)
    {
        const uint64_t key = mKey(dev_addr, false);
        if (key == mLastImageKey) return true;
        if (mFind(key) == nullptr) return false;
        mLastImageKey = key;
        return true;
    }
    void note_image_block(const CodeBlock& block);
    // Walk over the noted blocks, ascending by address, the image's block in front of the
    // device's at one address: true with the block, false at the end; first restarts the walk.
    bool next_block(CodeBlock* block, bool first);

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
    static constexpr uint32_t RECENT = 64;                             // symbols compared first

    struct SymbolSet {
        std::set<Symbol> set;
        Symbol recent[RECENT] = {};
    };

    static uint64_t mKey(uint32_t dev_addr, bool device) { return uint64_t{dev_addr} << 1 | (device ? 1 : 0); }
    void mNoteDeviceBlock(uint64_t key, const uint8_t* atom, uint32_t generation);
    // The block of a key, or null; a new entry for a key that is not there (null when no
    // memory can be had).
    struct Noted;
    Noted* mFind(uint64_t key);
    Noted* mInsert(uint64_t key);
    static void mNote(SymbolSet& s, const mdm_content_st& content);

    // The blocks by device-access address and source, in a table of open addressing (a
    // power of two of slots, at most half of them used; key EMPTY_KEY marks a free slot) that
    // holds the blocks of a program's run from its first use on: noting allocates only when
    // the table grows. A device block keeps the device memory cache's generation it was last
    // compared under.
    static constexpr uint64_t EMPTY_KEY = ~uint64_t{0};
    static constexpr size_t FIRST_SLOTS = 2048;
    struct Noted {
        uint64_t key;
        uint32_t generation;
        CodeBlock block;
    };
    std::vector<Noted> mSlots;
    size_t mNumBlocks = 0;
    // The keys in ascending order while a walk is under way.
    std::vector<uint64_t> mWalkKeys;
    size_t mWalkNow = 0;
    // The blocks noted last (device and image lookups alternate where both deliver).
    uint64_t mLastKey = ~uint64_t{0};
    uint32_t mLastGeneration = 0;
    uint64_t mLastImageKey = ~uint64_t{0};
    bool mBlocksDisagree = false;
    SymbolSet mCode;
    SymbolSet mData;
    std::vector<uint32_t> mDataAddrs;
    size_t mDataAddrsSorted = 0;  // entries at the front that are sorted and unique
};
