// What the decoding used from the code and symbol sources and from the device: the snapshot
// of a decoding, which the analysis records, the rows, the error counter and the trace record
// file all rest on. It holds the code symbols and data objects the sources named, the data
// addresses of the data trace, the 32-byte blocks of code the decoding read, each with its
// bytes as they were read (device memory, or a program image's bytes with the mask of those
// inside the image), and the answer of every lookup the decoding made, with names of its own.
// Blocks lie at device-access addresses; an image block also keeps the address the image
// holds it at. The bytes and the names are kept here, so a block the device memory cache
// drops later (a failed read, a power-on reset, the device set again) and a name of a source
// unloaded since still show as the decoding used them. A file written from this record
// decodes again without the program images and the device, to the rows the host reads.
//
// Noting is cheap enough for every lookup: a block noted before is found by the last one
// noted or one search, a symbol is compared with the ones noted last before it goes into its
// set. Nothing is allocated for a block, answer or symbol that was noted before. Where no
// memory can be had, nothing is noted and the record says it is incomplete: a decoding or
// analysis that ends with an incomplete record is dropped (a decoding never shows less than its
// sources give, nor keeps less than a file of it needs); rows read later still show all they
// look up, and a save with symbols and code is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "mcds_device_content.h"

class CMcdsInTrace {
public:
    static constexpr uint32_t BLOCK_BYTES = 32;

    CMcdsInTrace();
    ~CMcdsInTrace();
    CMcdsInTrace(const CMcdsInTrace&) = delete;
    CMcdsInTrace& operator=(const CMcdsInTrace&) = delete;

    // Forgets everything noted: a new snapshot begins.
    void clear();
    // Exchanges the whole record with another one (a snapshot set aside and put back).
    void swap(CMcdsInTrace& other) noexcept;
    // Something could not be noted for want of memory: a file would not hold what the rows show.
    bool incomplete() const { return mIncomplete; }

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
    // BLOCK_BYTES, 32 bytes at atom) was used. The first noting keeps the bytes: the decoding
    // answers every later lookup in the block from them (device_block).
    void note_device_block(uint32_t dev_addr, const uint8_t* atom)
    {
        const uint64_t key = mKey(dev_addr, true);
        if (key != mLastKey) mNoteDeviceBlock(key, atom);
    }
    // The bytes of the device block noted at dev_addr, or null.
    const uint8_t* device_block(uint32_t dev_addr)
    {
        const uint64_t key = mKey(dev_addr, true);
        if (key == mLastKey && mLastDevice != nullptr) return mLastDevice;
        const Noted* n = mFind(key);
        return n != nullptr ? reinterpret_cast<const uint8_t*>(n->block.words) : nullptr;
    }
    // A device atom at dev_addr the device did not deliver when the decoding asked: it is not
    // asked again for it while the record stands (a file holds no code there either).
    void note_device_missed(uint32_t dev_addr)
    {
        const uint64_t key = mKey(dev_addr, true) | MISSED;
        if (mFind(key) != nullptr) return;
        if (mBlocks.insert(key) == nullptr) mIncomplete = true;
        mLastKey = mLastImageKey = EMPTY_KEY;
        mLastDevice = nullptr;
    }
    bool device_missed(uint32_t dev_addr) const { return mFind(mKey(dev_addr, true) | MISSED) != nullptr; }
    // Whether a device block was noted (the device delivered something).
    bool has_device_blocks() const { return mDeviceBlocks != 0; }
    // Program-image code: whether the image block at dev_addr that the image holds at
    // image_addr is noted, and noting it (the sources do not change under one record: the first
    // noting holds). Both views of a memory (cached and non-cached, local and global) may hold
    // image code at one device-access address: each block is kept, so that a file holds every
    // block a lookup read, in the view it read it.
    bool has_image_block(uint32_t dev_addr, uint32_t image_addr)
    {
        const uint64_t key = mImageKey(dev_addr, image_addr);
        if (key == mLastImageKey) return true;
        if (mFind(key) == nullptr) return false;
        mLastImageKey = key;
        return true;
    }
    void note_image_block(const CodeBlock& block);
    // Walk over the noted blocks, ascending by address, the image's blocks (ascending by the
    // address the image holds them at) in front of the device's at one address: true with the
    // block, false at the end; first restarts the walk (std::bad_alloc when no memory can be
    // had for it: the record stays as it is).
    bool next_block(CodeBlock* block, bool first);

    // A code symbol or data object a source named (content with a symbol name of this record,
    // see own_name); rank: the place in the list of sources of the source that named it.
    void note_code_symbol(const mdm_content_st& content, uint32_t rank) { mNote(mCode, content, rank); }
    void note_data_symbol(const mdm_content_st& content, uint32_t rank) { mNote(mData, content, rank); }
    // An address of the data trace; the data object there is looked up when the file is written.
    void note_data_addr(uint32_t addr);
    // The data addresses noted, ascending, each once.
    const std::vector<uint32_t>& data_addrs();

    // The symbols noted.
    struct Symbol {
        uint32_t base_addr;
        uint32_t size;
        const char* symbol;
        uint32_t rank;
        bool operator<(const Symbol& o) const;
    };
    // Ascending by address (then size, name and rank).
    const std::set<Symbol>& code_symbols() const { return mCode.set; }
    const std::set<Symbol>& data_symbols() const { return mData.set; }
    // The symbols in the order a reader that lets the later of two overlapping symbols answer
    // (a ".mcds" file's symbol source) names each address as the sources did: the symbols of
    // the sources asked last first, each source's ascending by address.
    static void order_for_reader(std::vector<Symbol>* symbols);

    // The record's own copy of a name a source handed out (it outlives the source). Without
    // memory for the copy, the source's name itself (the record is incomplete then).
    // forget_source_names: the sources changed, a name seen before at an address may be
    // another one now.
    const char* own_name(const char* source_name);
    void forget_source_names();

    // The answers of the decoding's lookups, by what was asked: the kind of lookup, the CPU,
    // the address and the byte count. A lookup asked again is answered the same while the
    // record stands, whatever the sources and the device answer now.
    enum AnswerKind : uint8_t { ANSWER_CODE_CONTENT = 0, ANSWER_CODE_VALUE = 1, ANSWER_DATA_CONTENT = 2 };
    struct Answer {
        mdm_content_st content;  // names of this record
        uint64_t value;
        uint64_t value_aux;
        bool device_missed;      // the device was asked and did not deliver
        bool valid;              // a code value lookup delivered
    };
    static uint64_t answer_key(AnswerKind kind, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes)
    {
        return uint64_t{addr} | uint64_t{n_bytes & 0xFFu} << 32 | uint64_t{i_cpu} << 40 | uint64_t{kind} << 48;
    }
    const Answer* find_answer(uint64_t key) const
    {
        const AnswerSlot* a = mAnswers.find(key);
        return a != nullptr ? &a->answer : nullptr;
    }
    // Nothing is kept without memory, nor while the record is incomplete: the lookup is then
    // made again the next time.
    void keep_answer(uint64_t key, const Answer& answer);

private:
    static constexpr uint32_t RECENT = 64;                             // symbols compared first

    struct SymbolSet {
        std::set<Symbol> set;
        Symbol recent[RECENT] = {};
    };

    // A table of open addressing by a 64-bit key (a power of two of slots, at most half of
    // them used; key EMPTY_KEY marks a free slot): found by one search, allocating only when
    // it grows, which fails without throwing (null: no memory).
    static constexpr uint64_t EMPTY_KEY = ~uint64_t{0};
    template <typename Entry>
    class Table {
    public:
        Entry* find(uint64_t key) const
        {
            if (slots.empty()) return nullptr;
            const size_t mask = slots.size() - 1;
            for (size_t i = mHome(key, mask);; i = (i + 1) & mask) {
                if (slots[i].key == key) return const_cast<Entry*>(&slots[i]);
                if (slots[i].key == EMPTY_KEY) return nullptr;
            }
        }
        Entry* insert(uint64_t key) noexcept;
        void clear() noexcept
        {
            std::vector<Entry>().swap(slots);
            used = 0;
        }
        void swap(Table& o) noexcept
        {
            slots.swap(o.slots);
            std::swap(used, o.used);
        }
        std::vector<Entry> slots;
        size_t used = 0;

    private:
        static size_t mHome(uint64_t key, size_t mask)
        {
            return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        }
    };
    struct Noted {
        uint64_t key = EMPTY_KEY;
        CodeBlock block;
    };
    struct AnswerSlot {
        uint64_t key = EMPTY_KEY;
        Answer answer;
    };

    static uint64_t mKey(uint32_t dev_addr, bool device) { return uint64_t{dev_addr} << 1 | (device ? 1 : 0); }
    // An image block's key: the device-access address as mKey has it, and above it the block
    // number of the address the image holds it at (27 bits: blocks are 32-byte aligned).
    static constexpr unsigned IMAGE_SHIFT = 33;
    static uint64_t mImageKey(uint32_t dev_addr, uint32_t image_addr)
    {
        return mKey(dev_addr, false) | uint64_t{image_addr / BLOCK_BYTES} << IMAGE_SHIFT;
    }
    // The part of a key the walk orders by first: address, then image before device.
    static constexpr uint64_t ADDR_PART = (uint64_t{1} << IMAGE_SHIFT) - 1;
    // The key of an atom the device did not deliver (no block: walks pass it over).
    static constexpr uint64_t MISSED = uint64_t{1} << 63;
    static_assert(IMAGE_SHIFT + 32 - 5 < 63, "the image block number lies below MISSED");
    void mNoteDeviceBlock(uint64_t key, const uint8_t* atom);
    Noted* mFind(uint64_t key) const { return mBlocks.find(key); }
    void mNote(SymbolSet& s, const mdm_content_st& content, uint32_t rank);

    // The blocks by device-access address and source, from their first use on.
    Table<Noted> mBlocks;
    Table<AnswerSlot> mAnswers;
    // The keys in ascending order while a walk is under way.
    std::vector<uint64_t> mWalkKeys;
    size_t mWalkNow = 0;
    // The blocks noted last (device and image lookups alternate where both deliver).
    uint64_t mLastKey = EMPTY_KEY;
    const uint8_t* mLastDevice = nullptr;
    uint64_t mLastImageKey = EMPTY_KEY;
    bool mIncomplete = false;
    size_t mDeviceBlocks = 0;
    SymbolSet mCode;
    SymbolSet mData;
    std::vector<uint32_t> mDataAddrs;
    size_t mDataAddrsSorted = 0;  // entries at the front that are sorted and unique
    // The names of this record, and the last copies made of the sources' names.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> mNames;
    static constexpr uint32_t NAME_CACHE = 256;
    struct NameCopy {
        const char* source;
        const char* own;
    };
    NameCopy mNameCache[NAME_CACHE] = {};
};
