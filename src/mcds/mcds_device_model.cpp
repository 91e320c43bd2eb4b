// Device model: initialisation, options, code and symbol sources, code and data content.
#include "mcds_device_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "reg_name.h"

namespace {

bool isSegmentCD(uint32_t addr)
{
    const uint32_t seg = addr >> 28;
    return seg == 0xC || seg == 0xD;
}

// A record whose functions are not all there cannot be used: the library calls each of them.
const quenta_device_callback_st* usableCallback(const quenta_device_callback_st* cb)
{
    if (cb == nullptr || cb->get_device_type == nullptr || cb->check_device_suspended == nullptr ||
        cb->check_porst_occurred == nullptr || cb->read_block == nullptr)
        return nullptr;
    return cb;
}

}  // namespace

CMcdsDeviceModel::CMcdsDeviceModel() = default;

CMcdsDeviceModel::~CMcdsDeviceModel()
{
    elf_file_unload_all();
    mSitaFree();
    mElfFromMcdsFile.cleanup();
}

void CMcdsDeviceModel::init(uint32_t device_type, const quenta_device_callback_st* device_callback)
{
    mDeviceCache.set_device_callback(usableCallback(device_callback));
    const uint32_t connected_type = mDeviceCache.get_device_type();
    if (connected_type != 0) {
        // The connected device names the type. The cache keeps the type of the last set-up
        // without a device (the configured device) for its address mapping.
        mDeviceConnected = true;
        mDeviceType = connected_type;
    } else {
        mDeviceConnected = false;
        mDeviceType = device_type;
        mDeviceCache.set_device_type(device_type);
    }
    mAurixGen = mkdt_check_aurix_generation(mDeviceType);
    if (mMcdsSymbolsInUse() && (mElfFromMcdsFile.num_code_symbols() | mElfFromMcdsFile.num_data_symbols()) != 0)
        ++mSourcesChangeCount;
    mElfFromMcdsFile.init();
    RegName.init(mDeviceType);
    mDeviceCache.clear();
    mCodeInTrace = false;
    if (mMcdsSymbolsInUse()) elf_file_unload_all();
    set_options(mOptRcfd, false);
    mDeviceAddrRangeDes.init(mDeviceType);
}

void CMcdsDeviceModel::set_options(mctrl_rcfd_et rcfd, bool record_symbols_in_trace)
{
    mOptRcfd = rcfd;
    mOptRcfdEffective = rcfd;
    // Reading "when suspended" is decided once, when the option is set.
    if (mDeviceConnected && rcfd == MCTRL_RCFD_WHEN_SUSP && mDeviceCache.device_connected())
        mOptRcfdEffective = mDeviceCache.device_suspended() ? MCTRL_RCFD_ALWAYS : MCTRL_RCFD_NEVER;
    mSitaCsNum = mSitaCsNow = 0;
    mSitaDsNum = mSitaDsNow = 0;
    if (!record_symbols_in_trace) {
        mSitaFree();
        return;
    }
    if (mSitaCs == nullptr) {
        mSitaCs = new (std::nothrow) uint32_t[MAX_NUM_SITA];
        mSitaDs = new (std::nothrow) uint32_t[MAX_NUM_SITA];
        if (mSitaCs == nullptr || mSitaDs == nullptr) {
            mSitaFree();
            return;
        }
    }
    for (int i = 0; i < SITA_NUM_COMP; ++i) mSitaCs[i] = mSitaDs[i] = 0xFFFFFFFFu;
    mSitaCsTmpLast = mSitaDsTmpLast = SITA_NUM_COMP - 1;
    mSitaCsTmp = mSitaCs;
    mSitaDsTmp = mSitaDs;
}

// ---------------------------------------------------------------------------
// Sources
// ---------------------------------------------------------------------------

int CMcdsDeviceModel::elf_file_load(const char* file_name, bool add_file, const char** alert_str)
{
    const char* dummy = nullptr;
    if (alert_str == nullptr) alert_str = &dummy;
    *alert_str = nullptr;
    // Without add_file the new file replaces every source; ELF files and the symbols of a
    // ".mcds" file are never used together. The new file is loaded completely before anything
    // is dropped: a refused file leaves the sources as they were.
    const bool replace = !add_file || mMcdsSymbolsInUse();
    if (!replace && mNumElfFiles >= MAX_NUM_ELF_FILES) {
        std::snprintf(mAlertStr, sizeof mAlertStr, "Too many ELF files loaded (%u)", MAX_NUM_ELF_FILES);
        *alert_str = mAlertStr;
        return -1;
    }
    CMcdsElfFileLoaderTc* src = new (std::nothrow) CMcdsElfFileLoaderTc();
    if (src == nullptr) {
        std::snprintf(mAlertStr, sizeof mAlertStr, "Failed to allocate memory");
        *alert_str = mAlertStr;
        return -1;
    }
    mAlertStr[0] = '\0';
    const int r = src->load_file(file_name, mAlertStr, static_cast<int>(sizeof mAlertStr));
    if (r != 0) {
        src->cleanup();
        delete src;
        if (mAlertStr[0] == '\0') std::snprintf(mAlertStr, sizeof mAlertStr, "ELF file could not be loaded");
    } else {
        if (replace) elf_file_unload_all();
        mElf[mNumElfFiles++] = src;
    }
    *alert_str = mAlertStr[0] != '\0' ? mAlertStr : nullptr;
    return r;
}

void CMcdsDeviceModel::elf_file_unload_all()
{
    if (mNumElfFiles != 0) ++mSourcesChangeCount;
    mElfFromMcdsFile.init();
    for (uint32_t i = 0; i < mNumElfFiles; ++i) {
        if (mElf[i] != &mElfFromMcdsFile) {
            mElf[i]->cleanup();
            delete mElf[i];
        }
        mElf[i] = nullptr;
    }
    mNumElfFiles = 0;
}

const char* CMcdsDeviceModel::elf_file_name(uint32_t index)
{
    return index < mNumElfFiles ? mElf[index]->elf_file_name() : nullptr;
}

void CMcdsDeviceModel::set_code_symbol_in_trace(uint32_t base_addr, uint32_t size, const char* symbol)
{
    if (mNumElfFiles == 0) {
        mElfFromMcdsFile.init();
        mElf[0] = &mElfFromMcdsFile;
        mNumElfFiles = 1;
    }
    if (mMcdsSymbolsInUse()) mElfFromMcdsFile.set_code_symbol_in_trace(base_addr, size, symbol);
}

void CMcdsDeviceModel::set_data_symbol_in_trace(uint32_t base_addr, uint32_t size, const char* symbol)
{
    if (mNumElfFiles == 0) {
        mElfFromMcdsFile.init();
        mElf[0] = &mElfFromMcdsFile;
        mNumElfFiles = 1;
    }
    if (mMcdsSymbolsInUse()) mElfFromMcdsFile.set_data_symbol_in_trace(base_addr, size, symbol);
}

// ---------------------------------------------------------------------------
// Code and data
// ---------------------------------------------------------------------------

uint32_t CMcdsDeviceModel::mGlobalAddr(uint8_t i_cpu, uint32_t addr)
{
    return isSegmentCD(addr) ? mDeviceAddrRangeDes.get_global_addr_from_segment_c_d_addr(i_cpu, addr) : addr;
}

void CMcdsDeviceModel::mGetContentCodeFromElfFile(uint8_t i_cpu, uint32_t addr, uint8_t n_bytes,
                                                  mdm_content_st* content, uint64_t* value)
{
    *content = {};
    if (value != nullptr) *value = 0;
    uint32_t alias = 0;
    const bool aliased = CMcdsDeviceAddrRangeDes::is_aliased_segment_addr(addr, &alias);
    for (uint32_t i = 0; i < mNumElfFiles; ++i) {
        mElf[i]->get_content_code(addr, n_bytes, content, value);
        if (content->type != 0) break;
        if (aliased) {
            mElf[i]->get_content_code(alias, n_bytes, content, value);
            if (content->type != 0) break;
        }
    }
    if (mSitaCsTmp != nullptr && content->symbol != nullptr)
        mSitaAppend(mSitaCsTmp, &mSitaCsTmpLast, mGlobalAddr(i_cpu, content->base_addr));
}

bool CMcdsDeviceModel::mGetCodeValueFromElfFile(uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, uint64_t* value)
{
    *value = 0;
    if (mSitaCsTmp != nullptr) {
        // Through the content lookup, which records the symbol.
        mdm_content_st content;
        mGetContentCodeFromElfFile(i_cpu, addr, n_bytes, &content, value);
        return (content.type & MDM_CONT_VALID_VALUE) != 0;
    }
    uint32_t alias = 0;
    const bool aliased = CMcdsDeviceAddrRangeDes::is_aliased_segment_addr(addr, &alias);
    for (uint32_t i = 0; i < mNumElfFiles; ++i) {
        if (mElf[i]->get_code_value(addr, n_bytes, value) == MDM_CONT_VALID_VALUE) return true;
        if (aliased && mElf[i]->get_code_value(alias, n_bytes, value) == MDM_CONT_VALID_VALUE) return true;
    }
    *value = 0;
    return false;
}

bool CMcdsDeviceModel::mAskDevice(bool value_from_elf) const
{
    // Without a device the cache answers only from what it holds: code of a ".mcds" file.
    return !mDeviceConnected || mOptRcfdEffective == MCTRL_RCFD_ALWAYS ||
           (mOptRcfdEffective == MCTRL_RCFD_IF_NOT_IN_ELF && !value_from_elf);
}

void CMcdsDeviceModel::get_content_code(uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, mdm_content_st* content,
                                        uint64_t* value, uint64_t* value_aux)
{
    mCodeInTrace = true;
    if (value != nullptr) *value = 0;
    if (value_aux != nullptr) *value_aux = 0;
    if ((addr & 1) != 0) {
        // No instruction starts at an odd address: the symbol, no code.
        mGetContentCodeFromElfFile(i_cpu, addr, 0, content, nullptr);
        return;
    }
    uint64_t elf_value = 0;
    mGetContentCodeFromElfFile(i_cpu, addr, n_bytes, content, &elf_value);
    const bool from_elf = (content->type & MDM_CONT_VALID_VALUE) != 0;
    uint64_t dev_value = 0;
    bool from_device = false;
    if (n_bytes != 0 && mAskDevice(from_elf))
        from_device = mDeviceCache.get_code_value(i_cpu, addr, n_bytes, &dev_value);
    if (from_device && !from_elf) content->type |= MDM_CONT_VALID_VALUE;
    if (value == nullptr || value_aux == nullptr) return;
    if (from_device) {
        *value = dev_value;
        *value_aux = from_elf ? elf_value : dev_value;
    } else if (from_elf) {
        *value = *value_aux = elf_value;
    }
}

mdm_content_type_et CMcdsDeviceModel::get_code_value(uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, uint64_t* value,
                                                     uint64_t* value_aux)
{
    mCodeInTrace = true;
    uint64_t v = 0, va = 0;
    if (value == nullptr) value = &v;
    if (value_aux == nullptr) value_aux = &va;
    *value = *value_aux = 0;
    if ((addr & 1) != 0) return MDM_CONT_ERROR;
    uint64_t elf_value = 0;
    const bool from_elf = mGetCodeValueFromElfFile(i_cpu, addr, n_bytes, &elf_value);
    uint64_t dev_value = 0;
    const bool from_device = mAskDevice(from_elf) && mDeviceCache.get_code_value(i_cpu, addr, n_bytes, &dev_value);
    if (from_device) {
        *value = dev_value;
        *value_aux = from_elf ? elf_value : dev_value;
    } else if (from_elf) {
        *value = *value_aux = elf_value;
    }
    return from_device || from_elf ? MDM_CONT_VALID_VALUE : MDM_CONT_ERROR;
}

void CMcdsDeviceModel::get_content_data(uint8_t i_cpu, uint32_t addr, mdm_content_st* content, uint32_t)
{
    *content = {};
    const uint32_t g = mGlobalAddr(i_cpu, addr);
    const char* range_name = nullptr;
    uint32_t range_base = 0, range_size = 0;
    int32_t range_index = CMcdsDeviceAddrRangeDes::ARI_NO_TABLE;
    const bool has_range = mDeviceAddrRangeDes.get_addr_range(g, &range_name, &range_base, &range_size, &range_index);

    uint32_t alias = 0;
    const bool aliased = CMcdsDeviceAddrRangeDes::is_aliased_segment_addr(addr, &alias);
    for (uint32_t i = 0; i < mNumElfFiles; ++i) {
        mElf[i]->get_content_data(addr, content);
        if (content->type != 0) break;
        if (aliased) {
            mElf[i]->get_content_data(alias, content);
            if (content->type != 0) break;
        }
    }
    if (content->type != 0) {
        // A symbol found through the other view of the memory, or in another memory, names
        // something else than what lies at addr.
        const bool other_segment = (content->base_addr ^ addr) > 0x0FFFFFFFu;
        const bool other_range = mDeviceAddrRangeDes.get_addr_range_index(content->base_addr) != range_index;
        if (!other_segment && !other_range) return;
        *content = {};
    }
    if (has_range) *content = {range_base, range_size, MDM_CONT_EXISTS, range_name};
    const uint32_t seg = addr >> 28;
    if (seg == 0xE || seg == 0xF || (mAurixGen == MKDT_A2G && seg == 0xA && addr > 0xA7FFFFFFu)) {
        const char* reg = RegName.get_regname_from_addr(addr);
        if (reg != nullptr) *content = {addr, 0, MDM_CONT_EXISTS, reg};
    }
}

bool CMcdsDeviceModel::get_opoint(uint32_t addr, bool* opoint_spb, mctrl_opoint_et* opoint_sri)
{
    bool spb = false;
    mctrl_opoint_et sri = MCTRL_OPOINT_DISABLED;
    const bool r = mDeviceAddrRangeDes.get_opoint(addr, &spb, &sri);
    if (opoint_spb != nullptr) *opoint_spb = spb;
    if (opoint_sri != nullptr) *opoint_sri = sri;
    return r;
}

// ---------------------------------------------------------------------------
// Symbols in trace
// ---------------------------------------------------------------------------

void CMcdsDeviceModel::mSitaFree()
{
    delete[] mSitaCs;
    delete[] mSitaDs;
    mSitaCs = mSitaCsTmp = nullptr;
    mSitaDs = mSitaDsTmp = nullptr;
}

void CMcdsDeviceModel::mSitaAppend(uint32_t* list, int* last, uint32_t addr)
{
    for (int i = *last; i > *last - SITA_NUM_COMP && i >= 0; --i)
        if (list[i] == addr) return;
    if (*last + 1 >= MAX_NUM_SITA) return;
    list[++*last] = addr;
}

int CMcdsDeviceModel::mSitaSort(uint32_t* list, int num)
{
    std::sort(list, list + num);
    int n = 0;
    for (int i = 0; i < num; ++i)
        if (n == 0 || list[i] != list[n - 1]) list[n++] = list[i];
    // The start entries (0xFFFFFFFF) sort to the end and are no recorded address.
    if (n > 0 && list[n - 1] == 0xFFFFFFFFu) --n;
    return n;
}

void CMcdsDeviceModel::data_addr_in_trace(uint32_t addr)
{
    if (mSitaDsTmp != nullptr) mSitaAppend(mSitaDsTmp, &mSitaDsTmpLast, addr);
}

bool CMcdsDeviceModel::get_next_code_symbol_in_trace(mdm_content_st* content, bool set_first)
{
    if (mSitaCs == nullptr || content == nullptr) return false;
    if (set_first) {
        if (mSitaCsTmp != nullptr) {
            mSitaCsTmp = nullptr;  // recording ends
            mSitaCsNum = mSitaSort(mSitaCs, mSitaCsTmpLast + 1);
        }
        mSitaCsNow = 0;
    }
    if (mSitaCsNow >= mSitaCsNum) return false;
    uint64_t v = 0, va = 0;
    get_content_code(0, mSitaCs[mSitaCsNow++], 2, content, &v, &va);
    return true;
}

bool CMcdsDeviceModel::get_next_data_symbol_in_trace(mdm_content_st* content, bool set_first)
{
    if (mSitaDs == nullptr || content == nullptr) return false;
    if (set_first) {
        if (mSitaDsTmp != nullptr) {
            mSitaDsTmp = nullptr;
            int n = mSitaSort(mSitaDs, mSitaDsTmpLast + 1);
            for (int i = 0; i < n; ++i) {
                get_content_data(0, mSitaDs[i], content, 0);
                mSitaDs[i] = content->base_addr;
            }
            mSitaDsNum = mSitaSort(mSitaDs, n);
        }
        mSitaDsNow = 0;
    }
    while (mSitaDsNow < mSitaDsNum) {
        get_content_data(0, mSitaDs[mSitaDsNow++], content, 0);
        if ((content->type & MDM_CONT_EX_KN) == MDM_CONT_EX_KN) return true;
    }
    *content = {};
    return false;
}
