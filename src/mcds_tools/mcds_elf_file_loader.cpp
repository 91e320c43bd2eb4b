#include "mcds_elf_file_loader.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "elf_loader.h"
#include "mcds_device_addr_range_des.h"

static_assert(std::endian::native == std::endian::little, "code bytes are copied into values in memory order");

namespace {

// Bounded copy that always terminates (size at least 1).
void copyText(char* dst, size_t size, const char* src)
{
    if (dst == nullptr || size == 0) return;
    std::snprintf(dst, size, "%s", src != nullptr ? src : "");
}

}  // namespace

// ---------------------------------------------------------------------------
// One ELF file
// ---------------------------------------------------------------------------

CMcdsElfFileLoaderTc::CMcdsElfFileLoaderTc() : mElfLoader(std::make_unique<ElfLoader>()) {}

CMcdsElfFileLoaderTc::~CMcdsElfFileLoaderTc() = default;

void CMcdsElfFileLoaderTc::cleanup()
{
    // A fresh loader holds no segment image, table or header of the file.
    mElfLoader = std::make_unique<ElfLoader>();
    mTlFuncNum = 0;
}

int CMcdsElfFileLoaderTc::load_file(const char* file_name, char* alert_str, int alert_str_size)
{
    const size_t alert_size = alert_str_size > 0 ? static_cast<size_t>(alert_str_size) : 0;
    mFileName[0] = '\0';
    if (file_name == nullptr) {
        copyText(alert_str, alert_size, "No ELF file name given");
        return -1;
    }
    mElfLoader->enable_debug(false);
    // Code is looked up at the addresses the program runs at.
    mElfLoader->use_physical_address(false);
    mElfLoader->set_filename(file_name);
    char error[ElfLoader::ERROR_TEXT_SIZE] = {};
    if (!mElfLoader->load_elf_file(error)) {
        copyText(alert_str, alert_size, error);
        return -1;
    }
    copyText(mFileName, sizeof mFileName, file_name);
    copyText(alert_str, alert_size, "");
    return 0;
}

bool CMcdsElfFileLoaderTc::mReadCode(uint32_t addr, uint8_t n_bytes, uint64_t* value)
{
    *value = 0;
    uint32_t left = 0;
    const uint8_t* p = mElfLoader->get_data_ptr_from_address(addr, &left);
    if (p == nullptr || left == 0) return false;
    const uint32_t want = std::min<uint32_t>(n_bytes, sizeof(uint64_t));
    if (left < std::min<uint32_t>(want, 2)) return false;
    std::memcpy(value, p, std::min(want, left));
    return true;
}

void CMcdsElfFileLoaderTc::get_content_code(uint32_t addr, uint8_t n_bytes, mdm_content_st* content, uint64_t* value)
{
    *content = {};
    char* name = nullptr;
    uint32_t base = 0, size = 0;
    if (mElfLoader->get_function_name(addr, &name, &base, &size)) *content = {base, size, MDM_CONT_EX_KN, name};
    if (value != nullptr && mReadCode(addr, n_bytes, value)) content->type |= MDM_CONT_EXISTS | MDM_CONT_VALID_VALUE;
}

void CMcdsElfFileLoaderTc::get_content_data(uint32_t addr, mdm_content_st* content)
{
    *content = {};
    char* name = nullptr;
    uint32_t base = 0, size = 0;
    if (mElfLoader->get_data_name(addr, &name, &base, &size)) *content = {base, size, MDM_CONT_EX_KN, name};
}

bool CMcdsElfFileLoaderTc::get_addr_by_name(bool is_code, const char* name, uint32_t* addr, uint32_t* size)
{
    uint32_t a = 0, s = 0;
    const bool found = name != nullptr && (is_code ? mElfLoader->get_function_address(name, &a, &s)
                                                   : mElfLoader->get_data_address(name, &a, &s));
    *addr = found ? a : 0;
    *size = found ? s : 0;
    return found;
}

mdm_content_type_et CMcdsElfFileLoaderTc::get_code_value(uint32_t addr, uint8_t n_bytes, uint64_t* value)
{
    uint64_t v = 0;
    if (!mReadCode(addr, n_bytes, &v)) return MDM_CONT_ERROR;
    *value = v;
    return MDM_CONT_VALID_VALUE;
}

void CMcdsElfFileLoaderTc::get_tl_func_array(uint32_t* tl_func_num, const mdm_content_st** tl_func)
{
    // The top-level function analysis is not run: the table stays empty.
    mTlFuncNum = 0;
    if (tl_func_num != nullptr) *tl_func_num = mTlFuncNum;
    if (tl_func != nullptr) *tl_func = nullptr;
}

// ---------------------------------------------------------------------------
// Symbols of a ".mcds" file
// ---------------------------------------------------------------------------

void CMcdsElfFromMcdsFile::init()
{
    mNumCs = 0;
    mNumDs = 0;
    mEoSsb = 0;
    mCode.clear();
    mCodeSorted = true;
    mCsIndex.built = false;
    mDsIndex.built = false;
}

void CMcdsElfFromMcdsFile::swap(CMcdsElfFromMcdsFile& other) noexcept
{
    std::swap(mCs, other.mCs);
    std::swap(mDs, other.mDs);
    std::swap(mNumCs, other.mNumCs);
    std::swap(mNumDs, other.mNumDs);
    std::swap(mSymbolStrBuf, other.mSymbolStrBuf);
    std::swap(mEoSsb, other.mEoSsb);
    mCode.swap(other.mCode);
    std::swap(mCodeSorted, other.mCodeSorted);
    mCsIndex.built = other.mCsIndex.built = false;
    mDsIndex.built = other.mDsIndex.built = false;
}

void CMcdsElfFromMcdsFile::cleanup()
{
    std::free(mCs);
    std::free(mDs);
    std::free(mSymbolStrBuf);
    mCs = nullptr;
    mDs = nullptr;
    mSymbolStrBuf = nullptr;
    init();
    std::vector<code_block_st>().swap(mCode);
}

void CMcdsElfFromMcdsFile::mAllocate()
{
    if (mSymbolStrBuf != nullptr) return;
    mCs = static_cast<symbol_st*>(std::malloc(sizeof(symbol_st) * MAX_NUM_SYMBOLS));
    mDs = static_cast<symbol_st*>(std::malloc(sizeof(symbol_st) * MAX_NUM_SYMBOLS));
    mSymbolStrBuf = static_cast<char*>(std::malloc(SIZEOF_SYMBOL_STR_BUF));
    if (mCs == nullptr || mDs == nullptr || mSymbolStrBuf == nullptr) {
        // Nothing is stored yet: the source stays empty (its code stays as it was).
        std::free(mCs);
        std::free(mDs);
        std::free(mSymbolStrBuf);
        mCs = mDs = nullptr;
        mSymbolStrBuf = nullptr;
        throw std::bad_alloc();
    }
}

void CMcdsElfFromMcdsFile::mAppend(symbol_st* list, uint32_t* num, uint32_t base_addr, uint32_t size,
                                   const char* symbol)
{
    if (symbol == nullptr || *num >= MAX_NUM_SYMBOLS) return;
    const size_t len = strnlen(symbol, MAX_SYMBOL_STR_LEN);
    if (len >= MAX_SYMBOL_STR_LEN || len + 1 > SIZEOF_SYMBOL_STR_BUF - mEoSsb) return;
    char* copy = mSymbolStrBuf + mEoSsb;
    std::memcpy(copy, symbol, len);
    copy[len] = '\0';
    mEoSsb += static_cast<uint32_t>(len + 1);
    list[(*num)++] = {base_addr, size, copy};
}

void CMcdsElfFromMcdsFile::set_code_symbol_in_trace(uint32_t base_addr, uint32_t size, const char* symbol)
{
    mAllocate();
    mAppend(mCs, &mNumCs, base_addr, size, symbol);
    mCsIndex.built = false;
}

void CMcdsElfFromMcdsFile::set_data_symbol_in_trace(uint32_t base_addr, uint32_t size, const char* symbol)
{
    mAllocate();
    mAppend(mDs, &mNumDs, base_addr, size, symbol);
    mDsIndex.built = false;
}

int CMcdsElfFromMcdsFile::load_file(const char*, char* alert_str, int alert_str_size)
{
    copyText(alert_str, alert_str_size > 0 ? static_cast<size_t>(alert_str_size) : 0,
             "Symbols of a .mcds file are not loaded from an ELF file");
    return -1;
}

void CMcdsElfFromMcdsFile::mFindCovering(const symbol_st* list, uint32_t num, index_st& index, uint32_t addr,
                                         mdm_content_st* content)
{
    *content = {};
    if (num == 0) return;
    if (!index.built) {
        index.order.clear();
        index.wrapping.clear();
        for (uint32_t i = 0; i < num; ++i) {
            if (uint64_t{list[i].base_addr} + list[i].size > (uint64_t{1} << 32)) index.wrapping.push_back(i);
            else index.order.push_back(i);
        }
        std::stable_sort(index.order.begin(), index.order.end(),
                         [list](uint32_t a, uint32_t b) { return list[a].base_addr < list[b].base_addr; });
        index.reach.resize(index.order.size());
        uint64_t reach = 0;
        for (size_t k = 0; k < index.order.size(); ++k) {
            const symbol_st& s = list[index.order[k]];
            reach = std::max(reach, uint64_t{s.base_addr} + s.size);
            index.reach[k] = reach;
        }
        index.built = true;
    }
    // Of overlapping symbols the one later in the list answers: every entry that covers addr
    // is looked at. They start at or below addr, and none before a place whose reach ends at
    // or below addr.
    int64_t best = -1;
    auto consider = [&](uint32_t i) {
        if (addr - list[i].base_addr < list[i].size && static_cast<int64_t>(i) > best) best = i;
    };
    size_t k = static_cast<size_t>(
        std::upper_bound(index.order.begin(), index.order.end(), addr,
                         [list](uint32_t a, uint32_t i) { return a < list[i].base_addr; }) -
        index.order.begin());
    while (k > 0 && index.reach[k - 1] > addr) consider(index.order[--k]);
    for (uint32_t i : index.wrapping) consider(i);
    if (best >= 0) {
        const symbol_st& s = list[best];
        *content = {s.base_addr, s.size, MDM_CONT_EX_KN, s.symbol};
    }
}

void CMcdsElfFromMcdsFile::set_code_in_trace(uint32_t addr, const uint32_t* words, uint32_t mask)
{
    if (words == nullptr) return;
    code_block_st b;
    b.addr = addr & ~(CODE_BLOCK_BYTES - 1);
    b.mask = mask;
    std::memcpy(b.bytes, words, CODE_BLOCK_BYTES);
    if (!mCode.empty() && b.addr <= mCode.back().addr) mCodeSorted = false;
    mCode.push_back(b);
}

const CMcdsElfFromMcdsFile::code_block_st* CMcdsElfFromMcdsFile::mFindCode(uint32_t addr)
{
    if (!mCodeSorted) {
        // A later block of the same address replaces an earlier one.
        std::stable_sort(mCode.begin(), mCode.end(),
                         [](const code_block_st& a, const code_block_st& b) { return a.addr < b.addr; });
        size_t n = 0;
        for (size_t i = 0; i < mCode.size(); ++i) {
            if (n > 0 && mCode[n - 1].addr == mCode[i].addr) mCode[n - 1] = mCode[i];
            else mCode[n++] = mCode[i];
        }
        mCode.resize(n);
        mCodeSorted = true;
    }
    const uint32_t block = addr & ~(CODE_BLOCK_BYTES - 1);
    auto it = std::lower_bound(mCode.begin(), mCode.end(), block,
                               [](const code_block_st& b, uint32_t a) { return b.addr < a; });
    return it != mCode.end() && it->addr == block ? &*it : nullptr;
}

bool CMcdsElfFromMcdsFile::mReadCode(uint32_t addr, uint8_t n_bytes, uint64_t* value)
{
    // As an ELF file answers: the byte at addr lies inside the image, and so does the next
    // one when two bytes or more are asked for; the bytes behind the image read as zero.
    // Behind the first byte, a block the file holds only in the other view of the memory
    // (cached and non-cached are the same memory) is read there: a file may hold one block at
    // the address of the line (the older form of a code line) and the next one in the other
    // view, and an instruction that straddles the two is read whole.
    const uint32_t want = std::min<uint32_t>(n_bytes, sizeof(uint64_t));
    uint8_t bytes[sizeof(uint64_t)] = {};
    uint32_t inside = 0;
    const code_block_st* b = nullptr;
    uint32_t b_for = 0;  // the block of the asked view that b answers for
    for (uint32_t i = 0; i < std::max<uint32_t>(want, 1); ++i) {
        const uint32_t a = addr + i;
        if (a < addr) break;  // the end of the address space
        if (b == nullptr || b_for != (a & ~(CODE_BLOCK_BYTES - 1))) {
            b_for = a & ~(CODE_BLOCK_BYTES - 1);
            b = mFindCode(a);
            uint32_t other = 0;
            if (b == nullptr && i > 0 && CMcdsDeviceAddrRangeDes::is_aliased_segment_addr(a, &other)) b = mFindCode(other);
        }
        const uint32_t o = a & (CODE_BLOCK_BYTES - 1);
        if (b == nullptr || (b->mask >> o & 1) == 0) break;
        if (i < want) bytes[i] = b->bytes[o];
        ++inside;
    }
    if (inside == 0 || inside < std::min<uint32_t>(want, 2)) return false;
    std::memcpy(value, bytes, sizeof bytes);
    return true;
}

void CMcdsElfFromMcdsFile::get_content_code(uint32_t addr, uint8_t n_bytes, mdm_content_st* content, uint64_t* value)
{
    mFindCovering(mCs, mNumCs, mCsIndex, addr, content);
    if (value == nullptr || mCode.empty()) return;
    uint64_t v = 0;
    if (!mReadCode(addr, n_bytes, &v)) return;
    *value = v;
    content->type |= MDM_CONT_EXISTS | MDM_CONT_VALID_VALUE;
}

void CMcdsElfFromMcdsFile::get_content_data(uint32_t addr, mdm_content_st* content)
{
    mFindCovering(mDs, mNumDs, mDsIndex, addr, content);
}

bool CMcdsElfFromMcdsFile::get_addr_by_name(bool is_code, const char* name, uint32_t* addr, uint32_t* size)
{
    *addr = 0;
    *size = 0;
    if (name == nullptr) return false;
    const symbol_st* list = is_code ? mCs : mDs;
    const uint32_t num = is_code ? mNumCs : mNumDs;
    for (uint32_t i = 0; i < num; ++i) {
        if (std::strncmp(list[i].symbol, name, MAX_SYMBOL_STR_LEN) == 0) {
            *addr = list[i].base_addr;
            *size = list[i].size;
            return true;
        }
    }
    return false;
}

mdm_content_type_et CMcdsElfFromMcdsFile::get_code_value(uint32_t addr, uint8_t n_bytes, uint64_t* value)
{
    // Device code recorded in a ".mcds" file lives in the device memory cache; this is the
    // code of the program images.
    uint64_t v = 0;
    if (mCode.empty() || !mReadCode(addr, n_bytes, &v)) return MDM_CONT_ERROR;
    *value = v;
    return MDM_CONT_VALID_VALUE;
}

void CMcdsElfFromMcdsFile::get_tl_func_array(uint32_t* tl_func_num, const mdm_content_st** tl_func)
{
    if (tl_func_num != nullptr) *tl_func_num = 0;
    if (tl_func != nullptr) *tl_func = nullptr;
}
