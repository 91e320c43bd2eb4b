#include "mcds_device_in_trace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Entries the data addresses may grow by before they are sorted and made unique again.
constexpr size_t DATA_ADDRS_SLACK = 4096;
// A data address equal to one of the last few is not appended (runs of accesses to one object).
constexpr size_t DATA_ADDRS_COMPARED = 5;
// Slots of a table when its first entry comes.
constexpr size_t FIRST_SLOTS = 2048;

}  // namespace

bool CMcdsInTrace::Symbol::operator<(const Symbol& o) const
{
    if (base_addr != o.base_addr) return base_addr < o.base_addr;
    if (size != o.size) return size < o.size;
    if (const int c = std::strcmp(symbol, o.symbol); c != 0) return c < 0;
    return rank < o.rank;
}

template <typename Entry>
Entry* CMcdsInTrace::Table<Entry>::insert(uint64_t key) noexcept
{
    if (2 * (used + 1) > slots.size()) {
        // Grown to twice the slots, every entry placed again; the table stays as it was when
        // there is no memory for it.
        std::vector<Entry> grown;
        try {
            grown.resize(slots.empty() ? FIRST_SLOTS : 2 * slots.size());
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        const size_t mask = grown.size() - 1;
        for (const Entry& e : slots) {
            if (e.key == EMPTY_KEY) continue;
            size_t i = mHome(e.key, mask);
            while (grown[i].key != EMPTY_KEY) i = (i + 1) & mask;
            grown[i] = e;
        }
        slots.swap(grown);
    }
    const size_t mask = slots.size() - 1;
    size_t i = mHome(key, mask);
    while (slots[i].key != EMPTY_KEY) i = (i + 1) & mask;
    ++used;
    slots[i].key = key;
    return &slots[i];
}

CMcdsInTrace::CMcdsInTrace() = default;

CMcdsInTrace::~CMcdsInTrace() = default;

void CMcdsInTrace::clear()
{
    mBlocks.clear();
    mAnswers.clear();
    mLastKey = EMPTY_KEY;
    mLastDevice = nullptr;
    mLastImageKey = EMPTY_KEY;
    std::vector<uint64_t>().swap(mWalkKeys);
    mWalkNow = 0;
    mIncomplete = false;
    mDeviceBlocks = 0;
    mCode = SymbolSet();
    mData = SymbolSet();
    mDataAddrs.clear();
    mDataAddrsSorted = 0;
    mNames.clear();
    forget_source_names();
}

void CMcdsInTrace::swap(CMcdsInTrace& o) noexcept
{
    mBlocks.swap(o.mBlocks);
    mAnswers.swap(o.mAnswers);
    mWalkKeys.swap(o.mWalkKeys);
    std::swap(mWalkNow, o.mWalkNow);
    std::swap(mLastKey, o.mLastKey);
    std::swap(mLastDevice, o.mLastDevice);
    std::swap(mLastImageKey, o.mLastImageKey);
    std::swap(mIncomplete, o.mIncomplete);
    std::swap(mDeviceBlocks, o.mDeviceBlocks);
    std::swap(mCode, o.mCode);
    std::swap(mData, o.mData);
    mDataAddrs.swap(o.mDataAddrs);
    std::swap(mDataAddrsSorted, o.mDataAddrsSorted);
    mNames.swap(o.mNames);
    std::swap(mNameCache, o.mNameCache);
}

void CMcdsInTrace::mNoteDeviceBlock(uint64_t key, const uint8_t* atom)
{
    Noted* n = mFind(key);
    if (n == nullptr) {
        n = mBlocks.insert(key);
        if (n == nullptr) {
            mIncomplete = true;
            return;
        }
        // The table may have moved: the image block noted last is searched again.
        mLastImageKey = EMPTY_KEY;
        ++mDeviceBlocks;
        n->block = {};
        n->block.addr = static_cast<uint32_t>(key >> 1);
        n->block.device = true;
        n->block.mask = 0xFFFFFFFFu;
        n->block.image_addr = n->block.addr;
        std::memcpy(n->block.words, atom, BLOCK_BYTES);
    }
    mLastKey = key;
    mLastDevice = reinterpret_cast<const uint8_t*>(n->block.words);
}

void CMcdsInTrace::note_image_block(const CodeBlock& block)
{
    const uint64_t key = mImageKey(block.addr, block.image_addr);
    if (mFind(key) == nullptr) {
        Noted* n = mBlocks.insert(key);
        if (n == nullptr) {
            mIncomplete = true;
            return;
        }
        n->block = block;
        // The table may have moved: the device block noted last is searched again.
        mLastKey = EMPTY_KEY;
        mLastDevice = nullptr;
    }
    mLastImageKey = key;
}

bool CMcdsInTrace::next_block(CodeBlock* block, bool first)
{
    if (first) {
        mWalkKeys.clear();
        mWalkNow = 0;
        // Without memory for the walk the record stays as it is (std::bad_alloc): a walk that
        // ended early would pass for the end of the blocks.
        mWalkKeys.reserve(mBlocks.used);
        for (const Noted& n : mBlocks.slots)
            if (n.key != EMPTY_KEY && (n.key & MISSED) == 0) mWalkKeys.push_back(n.key);
        std::sort(mWalkKeys.begin(), mWalkKeys.end(), [](uint64_t a, uint64_t b) {
            return (a & ADDR_PART) != (b & ADDR_PART) ? (a & ADDR_PART) < (b & ADDR_PART) : a < b;
        });
    }
    if (mWalkNow >= mWalkKeys.size()) return false;
    const Noted* n = mFind(mWalkKeys[mWalkNow++]);
    if (block != nullptr && n != nullptr) *block = n->block;
    return n != nullptr;
}

void CMcdsInTrace::mNote(SymbolSet& s, const mdm_content_st& content, uint32_t rank)
{
    // An incomplete record is written nowhere: it takes no symbol more (one may name what a
    // source named, own_name).
    if (content.symbol == nullptr || mIncomplete) return;
    const Symbol sym = {content.base_addr, content.size, content.symbol, rank};
    // The same lookups come again and again (the instructions of one function): the recent
    // symbols are compared by their name's address before the set is asked.
    Symbol& r = s.recent[(content.base_addr >> 1 ^ content.base_addr >> 7) % RECENT];
    if (r.symbol == sym.symbol && r.base_addr == sym.base_addr && r.size == sym.size && r.rank == sym.rank) return;
    try {
        s.set.insert(sym);
    } catch (const std::bad_alloc&) {
        mIncomplete = true;
        return;
    }
    r = sym;
}

void CMcdsInTrace::order_for_reader(std::vector<Symbol>* symbols)
{
    // Sources asked first come last: where their symbols overlap another source's, theirs
    // answered the lookup.
    std::stable_sort(symbols->begin(), symbols->end(),
                     [](const Symbol& a, const Symbol& b) { return a.rank > b.rank; });
}

void CMcdsInTrace::note_data_addr(uint32_t addr)
{
    const size_t n = mDataAddrs.size();
    for (size_t i = 0; i < DATA_ADDRS_COMPARED && i < n; ++i)
        if (mDataAddrs[n - 1 - i] == addr) return;
    try {
        mDataAddrs.push_back(addr);
    } catch (const std::bad_alloc&) {
        mIncomplete = true;
        return;
    }
    if (mDataAddrs.size() >= 2 * mDataAddrsSorted + DATA_ADDRS_SLACK) data_addrs();
}

const std::vector<uint32_t>& CMcdsInTrace::data_addrs()
{
    std::sort(mDataAddrs.begin(), mDataAddrs.end());
    mDataAddrs.erase(std::unique(mDataAddrs.begin(), mDataAddrs.end()), mDataAddrs.end());
    mDataAddrsSorted = mDataAddrs.size();
    return mDataAddrs;
}

const char* CMcdsInTrace::own_name(const char* source_name)
{
    if (source_name == nullptr) return nullptr;
    NameCopy& c = mNameCache[(reinterpret_cast<uintptr_t>(source_name) >> 3) % NAME_CACHE];
    if (c.source == source_name) return c.own;
    const std::string_view name(source_name);
    auto it = mNames.find(name);
    if (it == mNames.end()) {
        try {
            it = mNames.emplace(name).first;
        } catch (const std::bad_alloc&) {
            // The answer names what the source named: the source stays while the decoding it
            // answers stands, and an answer with its name is not kept (keep_answer).
            mIncomplete = true;
            return source_name;
        }
    }
    c = {source_name, it->c_str()};
    return c.own;
}

void CMcdsInTrace::forget_source_names()
{
    std::fill(std::begin(mNameCache), std::end(mNameCache), NameCopy{nullptr, nullptr});
}

void CMcdsInTrace::keep_answer(uint64_t key, const Answer& answer)
{
    // An incomplete record may hand out names of a source (own_name): such an answer is made
    // again the next time, from the sources of the moment.
    if (mIncomplete) return;
    if (AnswerSlot* a = mAnswers.insert(key)) a->answer = answer;
}
