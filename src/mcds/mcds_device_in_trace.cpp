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

CMcdsInTrace::~CMcdsInTrace() { clear(); }

void CMcdsInTrace::clear()
{
    for (uint64_t*& leaf : mLeaf) {
        std::free(leaf);
        leaf = nullptr;
    }
    mWalkBlock = 0;
    mCode = SymbolSet();
    mData = SymbolSet();
    mDataAddrs.clear();
    mDataAddrsSorted = 0;
}

uint64_t* CMcdsInTrace::mNewLeaf(uint32_t index)
{
    mLeaf[index] = static_cast<uint64_t*>(std::calloc(LEAF_WORDS, sizeof(uint64_t)));
    return mLeaf[index];
}

bool CMcdsInTrace::next_image_block(uint32_t* addr, bool first)
{
    if (first) mWalkBlock = 0;
    while (mWalkBlock < NUM_BLOCKS) {
        const uint64_t* leaf = mLeaf[mWalkBlock / LEAF_BITS];
        if (leaf == nullptr) {
            mWalkBlock = (mWalkBlock / LEAF_BITS + 1) * LEAF_BITS;
            continue;
        }
        const uint64_t word = leaf[(mWalkBlock % LEAF_BITS) / 64] >> (mWalkBlock % 64);
        if (word == 0) {
            mWalkBlock = (mWalkBlock / 64 + 1) * 64;
            continue;
        }
        const uint32_t b = mWalkBlock + static_cast<uint32_t>(__builtin_ctzll(word));
        mWalkBlock = b + 1;
        if (addr != nullptr) *addr = b * BLOCK_BYTES;
        return true;
    }
    return false;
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
