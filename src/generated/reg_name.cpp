/*
 * Maps register addresses to names and names back to addresses for one device family. The object
 * points at a table of addresses, name offsets and a name blob (mAddrName) and owns a heap copy of
 * its entries sorted by name (mNameAddr). Address lookups binary-search the table's own address
 * array, while name lookups binary-search the copy. init picks the table from the device family
 * and rebuilds the copy only when the table changes. load_aside fills a second object that swap
 * can later exchange with this one.
 */
#include "reg_name.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "mcds_kvx_devices_tools.h"

CRegName RegName;

namespace {

// Names are compared over at most this many characters.
constexpr size_t kNameCompareLen = 128;

// Orders entries by name over at most kNameCompareLen characters; load sorts with it and
// get_addr_from_regname searches with it, so both see the same order.
bool name_less(const rn_addr_name_st& a, const rn_addr_name_st& b) {
    return std::strncmp(a.name, b.name, kNameCompareLen) < 0;
}

}  // namespace

// C-style comparator on addresses; it compares instead of subtracting, so addresses above
// 0x7FFFFFFF don't flip the sign of the result.
int rn_addr_name_compare(const void* a, const void* b) {
    const uint32_t x = static_cast<const rn_addr_name_st*>(a)->addr;
    const uint32_t y = static_cast<const rn_addr_name_st*>(b)->addr;
    return x < y ? -1 : (x > y ? 1 : 0);
}

int rn_name_addr_compare(const void* a, const void* b) {
    return std::strncmp(static_cast<const rn_addr_name_st*>(a)->name, static_cast<const rn_addr_name_st*>(b)->name,
                        kNameCompareLen);
}

CRegName::~CRegName() { clear(); }

// Frees only the name-ordered copy; the address table is not owned here and is just dropped.
void CRegName::clear() {
    mAddrName = nullptr;
    delete[] mNameAddr;
    mNameAddr = nullptr;
    mNumAddrName = 0;
}

const rn_table_st* CRegName::table_of_device(uint32_t device_type) {
    // Only the family bits choose the table; TC21X shares TC22X's, DAPEA2G shares TC39X's, and any
    // unlisted family gives nullptr, which leaves the object empty after init.
    switch (device_type & MKDT_DEVICE_TYPE_FAMILY_MASK) {
        case MKDT_DEVICE_TYPE_TC22X:
        case MKDT_DEVICE_TYPE_TC21X: return &mAddrNameTc22x;
        case MKDT_DEVICE_TYPE_TC23X: return &mAddrNameTc23x;
        case MKDT_DEVICE_TYPE_TC26X: return &mAddrNameTc26xb;
        case MKDT_DEVICE_TYPE_TC27X: return &mAddrNameTc27xd;
        case MKDT_DEVICE_TYPE_TC29X: return &mAddrNameTc29xb;
        case MKDT_DEVICE_TYPE_TC33X: return &mAddrNameTc33x;
        case MKDT_DEVICE_TYPE_TC33XE: return &mAddrNameTc33xext;
        case MKDT_DEVICE_TYPE_TC35X: return &mAddrNameTc35x;
        case MKDT_DEVICE_TYPE_TC36X: return &mAddrNameTc36x;
        case MKDT_DEVICE_TYPE_TC37X: return &mAddrNameTc37x;
        case MKDT_DEVICE_TYPE_TC37XE: return &mAddrNameTc37xext;
        case MKDT_DEVICE_TYPE_TC38X: return &mAddrNameTc38x;
        case MKDT_DEVICE_TYPE_TC39X:
        case MKDT_DEVICE_TYPE_DAPEA2G: return &mAddrNameTc39x;
        case MKDT_DEVICE_TYPE_TC3EX: return &mAddrNameTc3ex;
        case MKDT_DEVICE_TYPE_TC49AA: return &mAddrNameTc49aa;
        case MKDT_DEVICE_TYPE_TC49X: return &mAddrNameTc49x;
        case MKDT_DEVICE_TYPE_TC4DX: return &mAddrNameTc4dx;
        default: return nullptr;
    }
}

void CRegName::init(uint32_t device_type) {
    if (device_type == mDeviceType) return;  // init(0): keep the names loaded before
    const rn_table_st* table = table_of_device(device_type);
    // Every configuration and every file load asks for its device's names; the name-ordered
    // copy of a table that is loaded already stays as it is.
    if (table != nullptr && table == mAddrName && mNameAddr != nullptr) return;
    clear();
    load(table);
}

void CRegName::init_with_table(const rn_table_st* table) {
    clear();
    load(table);
}

// Returns false when this object already holds the device's table, otherwise loads it into aside.
// Since load fails quietly on allocation failure, a table that exists but did not reach aside is
// turned into bad_alloc here.
bool CRegName::load_aside(uint32_t device_type, CRegName* aside) const {
    const rn_table_st* table = table_of_device(device_type);
    if (loaded_table() == table) return false;
    aside->init(device_type);
    if (table != nullptr && aside->loaded_table() != table) throw std::bad_alloc();
    return true;
}

// Exchanges all four fields, so ownership of the name-ordered copy moves with it and each
// destructor frees its own copy once.
void CRegName::swap(CRegName& other) noexcept {
    std::swap(mDeviceType, other.mDeviceType);
    std::swap(mNumAddrName, other.mNumAddrName);
    std::swap(mAddrName, other.mAddrName);
    std::swap(mNameAddr, other.mNameAddr);
}

void CRegName::load(const rn_table_st* table) {
    // A missing or empty table leaves the object empty: name lookups then return 0 and address
    // lookups nullptr.
    if (table == nullptr || table->num == 0) return;
    rn_addr_name_st* copy = new (std::nothrow) rn_addr_name_st[table->num];
    if (copy == nullptr) return;  // no memory: the object stays empty
    for (uint32_t i = 0; i < table->num; ++i) copy[i] = {table->addr[i], table->names + table->name_off[i]};
    if (table->names_in_order) {
        // The names lie in the blob in name order: comparing their positions compares the names.
        std::sort(copy, copy + table->num, [](const rn_addr_name_st& a, const rn_addr_name_st& b) {
            return std::less<const char*>()(a.name, b.name);
        });
    } else {
        std::sort(copy, copy + table->num, name_less);
    }
    mAddrName = table;
    mNameAddr = copy;
    mNumAddrName = table->num;
}

const char* CRegName::get_regname_from_addr(uint32_t addr) const { return regname_in_table(mAddrName, addr); }

const char* CRegName::regname_in_table(const rn_table_st* table, uint32_t addr) {
    if (table == nullptr) return nullptr;
    // Lookups are word-aligned, e.g. 0x13 searches for 0x10; lower_bound needs table->addr in
    // ascending order.
    const uint32_t a = addr & ~3u;
    const uint32_t* first = table->addr;
    const uint32_t* last = first + table->num;
    const uint32_t* it = std::lower_bound(first, last, a);
    if (it == last || *it != a) return nullptr;
    return table->names + table->name_off[it - first];
}

uint32_t CRegName::get_addr_from_regname(const char* name) const {
    if (mNameAddr == nullptr || name == nullptr) return 0;
    const rn_addr_name_st key{0, name};
    const rn_addr_name_st* last = mNameAddr + mNumAddrName;
    const rn_addr_name_st* first = mNameAddr;
    const rn_addr_name_st* it = std::lower_bound(first, last, key, name_less);
    // lower_bound yields the first name not below the key, and the equality test uses the same
    // 128-character limit, so names equal in their first 128 characters match.
    if (it == last || rn_name_addr_compare(it, &key) != 0) return 0;
    return it->addr;
}

