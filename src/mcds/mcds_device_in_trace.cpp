#include "mcds_device_in_trace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Entries the data addresses may grow by before they are sorted and made unique again.
constexpr size_t DATA_ADDRS_SLACK = 4096;
// A data address equal to one of the last few is not appended (runs of accesses to one object).
constexpr size_t DATA_ADDRS_COMPARED = 5;

}  // namespace

bool CMcdsInTrace::Symbol::operator<(const Symbol& o) const
{
    if (base_addr != o.base_addr) return base_addr < o.base_addr;
    if (size != o.size) return size < o.size;
    return std::strcmp(symbol, o.symbol) < 0;
}

CMcdsInTrace::CMcdsInTrace() = default;

CMcdsInTrace::~CMcdsInTrace() = default;

void CMcdsInTrace::clear()
{
    std::vector<Noted>().swap(mSlots);
    mNumBlocks = 0;
    mLastKey = EMPTY_KEY;
    mLastGeneration = 0;
    mLastImageKey = EMPTY_KEY;
    std::vector<uint64_t>().swap(mWalkKeys);
    mWalkNow = 0;
    mBlocksDisagree = false;
    mCode = SymbolSet();
    mData = SymbolSet();
    mDataAddrs.clear();
    mDataAddrsSorted = 0;
}

CMcdsInTrace::Noted* CMcdsInTrace::mFind(uint64_t key)
{
    if (mSlots.empty()) return nullptr;
    const size_t mask = mSlots.size() - 1;
    for (size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;; i = (i + 1) & mask) {
        if (mSlots[i].key == key) return &mSlots[i];
        if (mSlots[i].key == EMPTY_KEY) return nullptr;
    }
}

CMcdsInTrace::Noted* CMcdsInTrace::mInsert(uint64_t key)
{
    if (2 * (mNumBlocks + 1) > mSlots.size()) {
        // Grown to twice the slots, every block placed again.
        std::vector<Noted> old(mSlots.empty() ? FIRST_SLOTS : 2 * mSlots.size(), Noted{EMPTY_KEY, 0, {}});
        old.swap(mSlots);
        mNumBlocks = 0;
        for (const Noted& n : old)
            if (n.key != EMPTY_KEY) *mInsert(n.key) = n;
    }
    const size_t mask = mSlots.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (mSlots[i].key != EMPTY_KEY) i = (i + 1) & mask;
    ++mNumBlocks;
    mSlots[i].key = key;
    return &mSlots[i];
}

void CMcdsInTrace::mNoteDeviceBlock(uint64_t key, const uint8_t* atom, uint32_t generation)
{
    Noted* n = mFind(key);
    if (n == nullptr) {
        n = mInsert(key);
        n->block = {};
        n->block.addr = static_cast<uint32_t>(key >> 1);
        n->block.device = true;
        n->block.mask = 0xFFFFFFFFu;
        n->block.image_addr = n->block.addr;
        std::memcpy(n->block.words, atom, BLOCK_BYTES);
    } else if (n->generation != generation && std::memcmp(n->block.words, atom, BLOCK_BYTES) != 0) {
        mBlocksDisagree = true;
    }
    n->generation = generation;
    mLastKey = key;
    mLastGeneration = generation;
}

void CMcdsInTrace::note_image_block(const CodeBlock& block)
{
    const uint64_t key = mKey(block.addr, false);
    if (mFind(key) == nullptr) *mInsert(key) = Noted{key, 0, block};
    mLastImageKey = key;
}

bool CMcdsInTrace::next_block(CodeBlock* block, bool first)
{
    if (first) {
        mWalkKeys.clear();
        for (const Noted& n : mSlots)
            if (n.key != EMPTY_KEY) mWalkKeys.push_back(n.key);
        std::sort(mWalkKeys.begin(), mWalkKeys.end());
        mWalkNow = 0;
    }
    if (mWalkNow >= mWalkKeys.size()) return false;
    const Noted* n = mFind(mWalkKeys[mWalkNow++]);
    if (block != nullptr && n != nullptr) *block = n->block;
    return n != nullptr;
}

void CMcdsInTrace::mNote(SymbolSet& s, const mdm_content_st& content)
{
    if (content.symbol == nullptr) return;
    const Symbol sym = {content.base_addr, content.size, content.symbol};
    // The same lookups come again and again (the instructions of one function): the recent
    // symbols are compared by their name's address before the set is asked.
    Symbol& r = s.recent[(content.base_addr >> 1 ^ content.base_addr >> 7) % RECENT];
    if (r.symbol == sym.symbol && r.base_addr == sym.base_addr && r.size == sym.size) return;
    s.set.insert(sym);
    r = sym;
}

void CMcdsInTrace::note_data_addr(uint32_t addr)
{
    const size_t n = mDataAddrs.size();
    for (size_t i = 0; i < DATA_ADDRS_COMPARED && i < n; ++i)
        if (mDataAddrs[n - 1 - i] == addr) return;
    mDataAddrs.push_back(addr);
    if (mDataAddrs.size() >= 2 * mDataAddrsSorted + DATA_ADDRS_SLACK) data_addrs();
}

const std::vector<uint32_t>& CMcdsInTrace::data_addrs()
{
    std::sort(mDataAddrs.begin(), mDataAddrs.end());
    mDataAddrs.erase(std::unique(mDataAddrs.begin(), mDataAddrs.end()), mDataAddrs.end());
    mDataAddrsSorted = mDataAddrs.size();
    return mDataAddrs;
}
