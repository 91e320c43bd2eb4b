// Device model: initialisation, options, code and symbol sources, code and data content.
#include "mcds_device_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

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

CMcdsDeviceModel::CMcdsDeviceModel() : CMcdsDeviceModel(std::nothrow) { start(); }

CMcdsDeviceModel::CMcdsDeviceModel(std::nothrow_t) noexcept {}

void CMcdsDeviceModel::start()
{
    if (started()) return;
    std::shared_ptr<CMcdsElfFromMcdsFile> source = std::make_shared<CMcdsElfFromMcdsFile>();
    // A cache without its table of blocks would hold no device code nor a file's.
    std::shared_ptr<CMcdsDeviceCache> cache = std::make_shared<CMcdsDeviceCache>();
    if (!cache->has_table()) throw std::bad_alloc();
    mMcdsSource = std::move(source);
    mNow.cache = std::move(cache);
    mDec = mNow;
}

// The sources go with the members (a program image is freed when the last holder lets it go).
CMcdsDeviceModel::~CMcdsDeviceModel() = default;

void CMcdsDeviceModel::mOwnCache(std::shared_ptr<CMcdsDeviceCache> own)
{
    if (!mDecodingHoldsCache()) return;
    // The decoding keeps the cache it read through; it asks no device any more.
    if (own == nullptr) own = std::make_shared<CMcdsDeviceCache>();
    own->set_device_type(mNow.cache->mapping_device_type());
    mDec.cache->set_device_callback(nullptr);
    mNow.cache = std::move(own);
}

bool CMcdsDeviceModel::mDecodingHoldsMcdsSource() const
{
    for (uint32_t i = 0; i < mDec.num_elf; ++i)
        if (mDec.elf[i] == mMcdsSource) return true;
    return false;
}

void CMcdsDeviceModel::mFreshMcdsSource(std::shared_ptr<CMcdsElfFromMcdsFile> fresh)
{
    if (mDecodingHoldsMcdsSource()) {
        // A decoding answers from it: it keeps it, the model takes a new one.
        mMcdsSource = fresh != nullptr ? std::move(fresh) : std::make_shared<CMcdsElfFromMcdsFile>();
        return;
    }
    mMcdsSource->init();
}

CMcdsDeviceModel::SetUpMemory CMcdsDeviceModel::set_up_memory() const
{
    SetUpMemory memory;
    if (mDecodingHoldsCache()) {
        memory.cache = std::make_shared<CMcdsDeviceCache>();
        if (!memory.cache->has_table()) throw std::bad_alloc();
    }
    if (mDecodingHoldsMcdsSource()) memory.mcds_source = std::make_shared<CMcdsElfFromMcdsFile>();
    return memory;
}

void CMcdsDeviceModel::init(uint32_t device_type, const quenta_device_callback_st* device_callback)
{
    init(device_type, device_callback, set_up_memory());
}

void CMcdsDeviceModel::init(uint32_t device_type, const quenta_device_callback_st* device_callback,
                            SetUpMemory memory)
{
    init(device_type, device_callback, mOptRcfd, std::move(memory));
}

void CMcdsDeviceModel::init(uint32_t device_type, const quenta_device_callback_st* device_callback,
                            mctrl_rcfd_et rcfd, SetUpMemory memory)
{
    const quenta_device_callback_st* usable = usableCallback(device_callback);
    const uint32_t connected_type = usable != nullptr ? usable->get_device_type() : 0;
    // The register names of the device are had before anything changes (init(0) keeps those
    // loaded): a load that runs out of memory throws std::bad_alloc, and the model stays.
    const uint32_t named_type = connected_type != 0 ? connected_type : device_type;
    CRegName names;
    const bool own_names = named_type != 0 && RegName.load_aside(named_type, &names);
    mOptRcfd = rcfd;
    ++mCodeChange;
    // The host's own device (and its set-up drops the symbols of a ".mcds" file).
    mAnalysisKeepsSources = mAnalysisKeepsDevice = false;
    mOwnCache(std::move(memory.cache));
    CMcdsDeviceCache& cache = *mNow.cache;
    cache.set_device_callback(usable);
    if (connected_type != 0) {
        // The connected device names the type. The cache keeps the type of the last set-up
        // without a device (the configured device) for its address mapping.
        mNow.device_connected = true;
        mNow.device_type = connected_type;
    } else {
        // A device that reports no type is not connected: nothing is read from it, also
        // when it reports one later (it is set again then).
        cache.set_device_callback(nullptr);
        mNow.device_connected = false;
        mNow.device_type = device_type;
        cache.set_device_type(device_type);
    }
    mNow.gen = mkdt_check_aurix_generation(mNow.device_type);
    const bool mcds_in_use = mMcdsSymbolsInUse();
    if (mcds_in_use && (mMcdsSource->num_code_symbols() | mMcdsSource->num_data_symbols()) != 0)
        ++mSourcesChangeCount;
    mInTrace.forget_source_names();
    if (own_names) RegName.swap(names);
    cache.clear();
    mCodeInTrace = false;
    // The ".mcds" symbol source is emptied; in use, it goes with every other source.
    if (mcds_in_use) mUnloadAll(std::move(memory.mcds_source));
    else mFreshMcdsSource(std::move(memory.mcds_source));
    set_options(mOptRcfd, mRecordInTrace);
    mNow.ranges.init(mNow.device_type);
}

void CMcdsDeviceModel::set_up_configuration(uint32_t device_type, SetUpMemory memory)
{
    // Whether the decoding stands on what the set-up takes: the ".mcds" symbol source in use,
    // the device with its cache; or a set-up before took them and the host set none since.
    const bool sources = mAnalysisKeepsSources || (mMcdsSymbolsInUse() && mDecodingHoldsMcdsSource());
    const bool device = mAnalysisKeepsDevice || mDecodingHoldsCache();
    init(device_type, nullptr, std::move(memory));
    mAnalysisKeepsSources = sources;
    mAnalysisKeepsDevice = device;
}

void CMcdsDeviceModel::set_options(mctrl_rcfd_et rcfd, bool record_symbols_in_trace)
{
    mOptRcfd = rcfd;
    mNow.rcfd = rcfd;
    // Reading "when suspended" is decided once, when the option is set.
    if (mNow.device_connected && rcfd == MCTRL_RCFD_WHEN_SUSP && mNow.cache->device_connected())
        mNow.rcfd = mNow.cache->device_suspended() ? MCTRL_RCFD_ALWAYS : MCTRL_RCFD_NEVER;
    // The snapshot stays: lookups answer otherwise from now on, the decoding's answers do not.
    if (!record_symbols_in_trace && mRecordInTrace) restart_in_trace();
    mRecordInTrace = record_symbols_in_trace;
    ++mCodeChange;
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
    if (!replace && mNow.num_elf >= MAX_NUM_ELF_FILES) {
        std::snprintf(mAlertStr, sizeof mAlertStr, "Too many ELF files loaded (%u)", MAX_NUM_ELF_FILES);
        *alert_str = mAlertStr;
        return -1;
    }
    // The ".mcds" symbol source a decoding keeps is replaced with the other sources: its
    // successor is had first.
    std::shared_ptr<CMcdsElfFromMcdsFile> fresh =
        replace && mDecodingHoldsMcdsSource() ? std::make_shared<CMcdsElfFromMcdsFile>() : nullptr;
    std::shared_ptr<CMcdsElfFileLoaderTc> src(new (std::nothrow) CMcdsElfFileLoaderTc());
    if (src == nullptr) {
        std::snprintf(mAlertStr, sizeof mAlertStr, "Failed to allocate memory");
        *alert_str = mAlertStr;
        return -1;
    }
    mAlertStr[0] = '\0';
    int r = -1;
    // A loader that runs out of memory goes with what it read so far; the sources stay.
    r = src->load_file(file_name, mAlertStr, static_cast<int>(sizeof mAlertStr));
    if (r != 0) {
        if (mAlertStr[0] == '\0') std::snprintf(mAlertStr, sizeof mAlertStr, "ELF file could not be loaded");
    } else {
        if (replace) mUnloadAll(std::move(fresh));
        mNow.elf[mNow.num_elf++] = std::move(src);
        mSourcesChanged();
        mAnalysisKeepsSources = false;
    }
    *alert_str = mAlertStr[0] != '\0' ? mAlertStr : nullptr;
    return r;
}

void CMcdsDeviceModel::elf_file_unload_all()
{
    // A decoding that answers from the ".mcds" symbol source keeps it: the one that takes its
    // place is had first (std::bad_alloc changes nothing).
    mUnloadAll(mDecodingHoldsMcdsSource() ? std::make_shared<CMcdsElfFromMcdsFile>() : nullptr);
    mAnalysisKeepsSources = false;
}

void CMcdsDeviceModel::mUnloadAll(std::shared_ptr<CMcdsElfFromMcdsFile> fresh)
{
    ++mCodeChange;
    if (mNow.num_elf != 0) {
        ++mSourcesChangeCount;
        mSourcesChanged();
    }
    // A program image is released (deleted, which frees what it loaded) when the decoding
    // that answers from it lets it go too.
    for (uint32_t i = 0; i < mNow.num_elf; ++i) mNow.elf[i].reset();
    mNow.num_elf = 0;
    mFreshMcdsSource(std::move(fresh));
}

const char* CMcdsDeviceModel::elf_file_name(uint32_t index)
{
    return index < mNow.num_elf ? mNow.elf[index]->elf_file_name() : nullptr;
}

bool CMcdsDeviceModel::mUseMcdsSource()
{
    if (mNow.num_elf == 0) {
        mFreshMcdsSource();
        mNow.elf[0] = mMcdsSource;
        mNow.num_elf = 1;
        mSourcesChanged();
    }
    return mMcdsSymbolsInUse();
}

void CMcdsDeviceModel::set_code_symbol_in_trace(uint32_t base_addr, uint32_t size, const char* symbol)
{
    if (!mUseMcdsSource()) return;
    mMcdsSource->set_code_symbol_in_trace(base_addr, size, symbol);
    ++mCodeChange;
}

void CMcdsDeviceModel::set_data_symbol_in_trace(uint32_t base_addr, uint32_t size, const char* symbol)
{
    if (mUseMcdsSource()) mMcdsSource->set_data_symbol_in_trace(base_addr, size, symbol);
}

void CMcdsDeviceModel::set_image_code_in_trace(uint32_t addr, const uint32_t* value_32bytes, uint32_t mask)
{
    if (!mUseMcdsSource()) return;
    mMcdsSource->set_code_in_trace(addr, value_32bytes, mask);
    ++mCodeChange;
}

void CMcdsDeviceModel::take_file_in_trace(CMcdsDeviceModel& file)
{
    // The file's device code comes with the cache that holds it, for this model's address
    // mapping; the model's own cache (emptied by the set-up before) goes to the file's model.
    // Nothing is copied: nothing fails once the file is taken over.
    file.mNow.cache->set_device_type(mNow.cache->mapping_device_type());
    file.mNow.cache->set_device_callback(nullptr);
    mNow.cache.swap(file.mNow.cache);
    ++mCodeChange;
    if (!file.mMcdsSymbolsInUse() || mNow.num_elf != 0) return;
    // The file's source becomes this model's (a decoding may keep the one it replaces); the
    // file's model takes this model's, which no decoding answers from, and empties it.
    mMcdsSource.swap(file.mMcdsSource);
    file.elf_file_unload_all();
    if (!mMcdsSource->empty()) {
        mNow.elf[0] = mMcdsSource;
        mNow.num_elf = 1;
    }
    mSourcesChanged();
}

// ---------------------------------------------------------------------------
// Code and data
// ---------------------------------------------------------------------------

uint32_t CMcdsDeviceModel::mGlobalAddr(const Sources& s, uint8_t i_cpu, uint32_t addr)
{
    return isSegmentCD(addr) ? s.ranges.get_global_addr_from_segment_c_d_addr(i_cpu, addr) : addr;
}

void CMcdsDeviceModel::mGetContentCodeFromElfFile(Sources& s, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes,
                                                  mdm_content_st* content, uint64_t* value)
{
    *content = {};
    if (value != nullptr) *value = 0;
    uint32_t alias = 0;
    const uint32_t views = CMcdsDeviceAddrRangeDes::is_aliased_segment_addr(addr, &alias) ? 2 : 1;
    // The symbol and the code are looked for apart, each in list order and at the address
    // before its other view: one file may name a function whose code another file holds.
    bool named = false;
    bool coded = value == nullptr;
    uint32_t at = addr;  // where the source that delivered the code holds it
    uint32_t rank = 0;   // the source that named it
    for (uint32_t i = 0; i < s.num_elf && !(named && coded); ++i) {
        for (uint32_t k = 0; k < views && !(named && coded); ++k) {
            const uint32_t view = k == 0 ? addr : alias;
            mdm_content_st c;
            uint64_t v = 0;
            s.elf[i]->get_content_code(view, n_bytes, &c, coded ? nullptr : &v);
            if (!named && (c.type & MDM_CONT_KNOWN_TYPE) != 0) {
                content->base_addr = c.base_addr;
                content->size = c.size;
                content->symbol = c.symbol;
                content->type |= MDM_CONT_EX_KN;
                named = true;
                rank = i;
            }
            if (!coded && (c.type & MDM_CONT_VALID_VALUE) != 0) {
                *value = v;
                content->type |= MDM_CONT_EXISTS | MDM_CONT_VALID_VALUE;
                at = view;
                coded = true;
            }
        }
    }
    if (!mRecording()) return;
    content->symbol = mInTrace.own_name(content->symbol);
    mInTrace.note_code_symbol(*content, rank);
    if (value != nullptr && (content->type & MDM_CONT_VALID_VALUE) != 0) mNoteImageCode(s, i_cpu, at, n_bytes);
}

bool CMcdsDeviceModel::mGetCodeValueFromElfFile(Sources& s, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes,
                                                uint64_t* value)
{
    *value = 0;
    if (mRecording()) {
        // Through the content lookup, which records the symbol too: the texts show the
        // symbol of every instruction the decoding read.
        mdm_content_st content;
        mGetContentCodeFromElfFile(s, i_cpu, addr, n_bytes, &content, value);
        return (content.type & MDM_CONT_VALID_VALUE) != 0;
    }
    uint32_t alias = 0;
    const bool aliased = CMcdsDeviceAddrRangeDes::is_aliased_segment_addr(addr, &alias);
    for (uint32_t i = 0; i < s.num_elf; ++i) {
        if (s.elf[i]->get_code_value(addr, n_bytes, value) == MDM_CONT_VALID_VALUE) return true;
        if (aliased && s.elf[i]->get_code_value(alias, n_bytes, value) == MDM_CONT_VALID_VALUE) return true;
    }
    *value = 0;
    return false;
}

bool CMcdsDeviceModel::mAskDevice(const Sources& s, bool value_from_elf) const
{
    // Without a device the cache answers only from what it holds: code of a ".mcds" file.
    return !s.device_connected || s.rcfd == MCTRL_RCFD_ALWAYS || (s.rcfd == MCTRL_RCFD_IF_NOT_IN_ELF && !value_from_elf);
}

void CMcdsDeviceModel::get_content_code(uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, mdm_content_st* content,
                                        uint64_t* value, uint64_t* value_aux)
{
    bool device_missed = false;
    get_content_code(i_cpu, addr, n_bytes, content, value, value_aux, &device_missed);
}

void CMcdsDeviceModel::get_content_code(uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, mdm_content_st* content,
                                        uint64_t* value, uint64_t* value_aux, bool* device_missed)
{
    mCodeInTrace = true;
    if (!mRecording()) {
        uint64_t v = 0, va = 0;
        mLookUpContentCode(mNow, i_cpu, addr, n_bytes, content, &v, &va, device_missed);
        if (value != nullptr && value_aux != nullptr) {
            *value = v;
            *value_aux = va;
        }
        return;
    }
    using T = CMcdsInTrace;
    const uint64_t key = T::answer_key(T::ANSWER_CODE_CONTENT, i_cpu, addr, n_bytes);
    const T::Answer* a = mInTrace.find_answer(key);
    // A question of the symbol alone takes the instruction lookup's answer at the address: it
    // recorded at least what this one would.
    if (a == nullptr && value == nullptr && n_bytes == 2)
        a = mInTrace.find_answer(T::answer_key(T::ANSWER_CODE_CONTENT, i_cpu, addr, 4));
    T::Answer got;
    if (a == nullptr) {
        mLookUpContentCode(mSrc(), i_cpu, addr, n_bytes, &got.content, &got.value, &got.value_aux,
                           &got.device_missed);
        got.valid = (got.content.type & MDM_CONT_VALID_VALUE) != 0;
        mInTrace.keep_answer(key, got);
        a = &got;
    }
    *content = a->content;
    *device_missed = a->device_missed;
    if (value != nullptr && value_aux != nullptr) {
        *value = a->value;
        *value_aux = a->value_aux;
    }
}

void CMcdsDeviceModel::mLookUpContentCode(Sources& s, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes,
                                          mdm_content_st* content, uint64_t* value, uint64_t* value_aux,
                                          bool* device_missed)
{
    *device_missed = false;
    *value = *value_aux = 0;
    if ((addr & 1) != 0) {
        // No instruction starts at an odd address: the symbol, no code.
        mGetContentCodeFromElfFile(s, i_cpu, addr, 0, content, nullptr);
        return;
    }
    uint64_t elf_value = 0;
    mGetContentCodeFromElfFile(s, i_cpu, addr, n_bytes, content, &elf_value);
    const bool from_elf = (content->type & MDM_CONT_VALID_VALUE) != 0;
    uint64_t dev_value = 0;
    bool from_device = false;
    if (n_bytes != 0 && mAskDevice(s, from_elf)) {
        from_device = mDeviceValue(s, i_cpu, addr, n_bytes, &dev_value);
        *device_missed = !from_device;
    }
    if (from_device && !from_elf) content->type |= MDM_CONT_VALID_VALUE;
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
    if (!mRecording()) return mLookUpCodeValue(mNow, i_cpu, addr, n_bytes, value, value_aux);
    using T = CMcdsInTrace;
    const uint64_t key = T::answer_key(T::ANSWER_CODE_VALUE, i_cpu, addr, n_bytes);
    if (const T::Answer* a = mInTrace.find_answer(key)) {
        *value = a->value;
        *value_aux = a->value_aux;
        return a->valid ? MDM_CONT_VALID_VALUE : MDM_CONT_ERROR;
    }
    const mdm_content_type_et r = mLookUpCodeValue(mSrc(), i_cpu, addr, n_bytes, value, value_aux);
    mInTrace.keep_answer(key, {{}, *value, *value_aux, false, r == MDM_CONT_VALID_VALUE});
    return r;
}

mdm_content_type_et CMcdsDeviceModel::mLookUpCodeValue(Sources& s, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes,
                                                       uint64_t* value, uint64_t* value_aux)
{
    *value = *value_aux = 0;
    if ((addr & 1) != 0) return MDM_CONT_ERROR;
    uint64_t elf_value = 0;
    const bool from_elf = mGetCodeValueFromElfFile(s, i_cpu, addr, n_bytes, &elf_value);
    uint64_t dev_value = 0;
    const bool from_device = mAskDevice(s, from_elf) && mDeviceValue(s, i_cpu, addr, n_bytes, &dev_value);
    if (from_device) {
        *value = dev_value;
        *value_aux = from_elf ? elf_value : dev_value;
    } else if (from_elf) {
        *value = *value_aux = elf_value;
    }
    return from_device || from_elf ? MDM_CONT_VALID_VALUE : MDM_CONT_ERROR;
}

bool CMcdsDeviceModel::mDeviceValue(Sources& s, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, uint64_t* value)
{
    CMcdsDeviceCache& cache = *s.cache;
    uint32_t d = 0;
    if (!mRecording() || n_bytes == 0 || !cache.dev_acc_addr(i_cpu, addr, &d)) {
        // After the decoding its lookups read no device (nor what a host query read since).
        if (mRecording() && mDecState == DecState::ENDED && s.device_connected) return false;
        return cache.get_code_value(i_cpu, addr, n_bytes, value);
    }
    // Once the decoding has ended, the device memory it did not read stays unread: only a
    // ".mcds" file's code (all the cache holds without a device) still answers.
    const bool ended = mDecState == DecState::ENDED;
    // Atom by atom: a block the decoding used answers with the bytes it had then, and an atom
    // the device did not deliver stays missing, whatever the device holds now: one content per
    // address, which a file can hold. Each atom is recorded as soon as it is read (a failed
    // read of the next one may empty the device memory cache).
    constexpr uint32_t M = CMcdsDeviceCache::ATOMBITMASK;
    uint64_t v = 0;
    for (uint32_t done = 0; done < n_bytes;) {
        const uint32_t at = d + done;
        const uint32_t atom_addr = at & ~M;
        const uint32_t part = std::min<uint32_t>(n_bytes - done, CMcdsDeviceCache::ATOMSIZE - (at & M));
        const uint8_t* block = mInTrace.device_block(atom_addr);
        if (block == nullptr) {
            if (mInTrace.device_missed(atom_addr)) return false;
            if (ended && s.device_connected) return false;
            uint64_t read = 0;
            if (!cache.get_code_value(i_cpu, addr + done, static_cast<uint8_t>(part), &read)) {
                if (!ended) mInTrace.note_device_missed(atom_addr);
                return false;
            }
            if (const uint8_t* atom = cache.atom(atom_addr)) mInTrace.note_device_block(atom_addr, atom);
            block = mInTrace.device_block(atom_addr);
            if (block == nullptr) {
                // Not recorded for want of memory: as read.
                v |= read << (8 * done);
                done += part;
                continue;
            }
        }
        for (uint32_t i = 0; i < part; ++i) v |= uint64_t{block[(at & M) + i]} << (8 * (done + i));
        done += part;
    }
    *value = v;
    return true;
}

void CMcdsDeviceModel::get_content_data(uint8_t i_cpu, uint32_t addr, mdm_content_st* content, uint32_t)
{
    if (!mRecording()) {
        mLookUpContentData(mNow, i_cpu, addr, content);
        return;
    }
    using T = CMcdsInTrace;
    const uint64_t key = T::answer_key(T::ANSWER_DATA_CONTENT, i_cpu, addr, 0);
    if (const T::Answer* a = mInTrace.find_answer(key)) {
        *content = a->content;
        return;
    }
    mLookUpContentData(mSrc(), i_cpu, addr, content);
    // Range and register names are the record's too: the device may be set up for another
    // type before the rows are read.
    content->symbol = mInTrace.own_name(content->symbol);
    mInTrace.keep_answer(key, {*content, 0, 0, false, false});
}

void CMcdsDeviceModel::mLookUpContentData(Sources& s, uint8_t i_cpu, uint32_t addr, mdm_content_st* content)
{
    *content = {};
    const uint32_t g = mGlobalAddr(s, i_cpu, addr);
    const char* range_name = nullptr;
    uint32_t range_base = 0, range_size = 0;
    int32_t range_index = CMcdsDeviceAddrRangeDes::ARI_NO_TABLE;
    const bool has_range = s.ranges.get_addr_range(g, &range_name, &range_base, &range_size, &range_index);

    uint32_t alias = 0;
    const bool aliased = CMcdsDeviceAddrRangeDes::is_aliased_segment_addr(addr, &alias);
    uint32_t rank = 0;
    for (; rank < s.num_elf; ++rank) {
        s.elf[rank]->get_content_data(addr, content);
        if (content->type != 0) break;
        if (aliased) {
            s.elf[rank]->get_content_data(alias, content);
            if (content->type != 0) break;
        }
    }
    if (content->type != 0) {
        // A symbol found through the other view of the memory, or in another memory, names
        // something else than what lies at addr. Its start is placed as addr is: an object
        // linked at a CPU-local address (GCC links .data and .bss there) lies in the
        // scratchpad of the CPU that reaches it.
        const bool other_segment = (content->base_addr ^ addr) > 0x0FFFFFFFu;
        const uint32_t start = mGlobalAddr(s, i_cpu, content->base_addr);
        const bool other_range = s.ranges.get_addr_range_index(start) != range_index;
        if (!other_segment && !other_range) {
            if (mRecording()) {
                content->symbol = mInTrace.own_name(content->symbol);
                mInTrace.note_data_symbol(*content, rank);
            }
            return;
        }
        *content = {};
    }
    if (has_range) *content = {range_base, range_size, MDM_CONT_EXISTS, range_name};
    const uint32_t seg = addr >> 28;
    if (seg == 0xE || seg == 0xF || (s.gen == MKDT_A2G && seg == 0xA && addr > 0xA7FFFFFFu)) {
        // The host's queries name the registers of now, a decoding those of its device.
        const char* reg = &s == &mNow ? RegName.get_regname_from_addr(addr) : CRegName::regname_in_table(s.reg_names, addr);
        if (reg != nullptr) *content = {addr, 0, MDM_CONT_EXISTS, reg};
    }
}

bool CMcdsDeviceModel::get_opoint(uint32_t addr, bool* opoint_spb, mctrl_opoint_et* opoint_sri)
{
    bool spb = false;
    mctrl_opoint_et sri = MCTRL_OPOINT_DISABLED;
    const bool r = mNow.ranges.get_opoint(addr, &spb, &sri);
    if (opoint_spb != nullptr) *opoint_spb = spb;
    if (opoint_sri != nullptr) *opoint_sri = sri;
    return r;
}

// ---------------------------------------------------------------------------
// Symbols and code in trace
// ---------------------------------------------------------------------------

void CMcdsDeviceModel::data_addr_in_trace(uint32_t addr)
{
    if (mRecording()) mInTrace.note_data_addr(addr);
}

void CMcdsDeviceModel::mNoteNamedSymbol(CMcdsElfFileLoader* source, bool is_code, const char* symbol, uint32_t start)
{
    if (!mRecording()) return;
    mdm_content_st c;
    if (is_code) source->get_content_code(start, 0, &c, nullptr);
    else source->get_content_data(start, &c);
    if (c.symbol == nullptr || std::strcmp(c.symbol, symbol) != 0) return;
    uint32_t rank = 0;
    while (rank < mNow.num_elf && mNow.elf[rank].get() != source) ++rank;
    c.symbol = mInTrace.own_name(c.symbol);
    if (is_code) mInTrace.note_code_symbol(c, rank);
    else mInTrace.note_data_symbol(c, rank);
}

bool CMcdsDeviceModel::get_next_code_symbol_in_trace(mdm_content_st* content, bool set_first)
{
    if (!mRecordInTrace || content == nullptr) return false;
    if (set_first) {
        mWalkCode.assign(mInTrace.code_symbols().begin(), mInTrace.code_symbols().end());
        CMcdsInTrace::order_for_reader(&mWalkCode);
        mWalkCodeNow = 0;
    }
    if (mWalkCodeNow >= mWalkCode.size()) return false;
    const CMcdsInTrace::Symbol& s = mWalkCode[mWalkCodeNow++];
    *content = {s.base_addr, s.size, MDM_CONT_EX_KN, s.symbol};
    return true;
}

bool CMcdsDeviceModel::get_next_data_symbol_in_trace(mdm_content_st* content, bool set_first)
{
    if (!mRecordInTrace || content == nullptr) return false;
    if (set_first) {
        // The data objects at the addresses of the data trace join those the lookups named
        // (a lookup records what it finds).
        mdm_content_st c;
        const std::vector<uint32_t> addrs = mInTrace.data_addrs();
        for (uint32_t a : addrs) get_content_data(0, a, &c, 0);
        mWalkData.assign(mInTrace.data_symbols().begin(), mInTrace.data_symbols().end());
        CMcdsInTrace::order_for_reader(&mWalkData);
        mWalkDataNow = 0;
    }
    if (mWalkDataNow >= mWalkData.size()) {
        *content = {};
        return false;
    }
    const CMcdsInTrace::Symbol& s = mWalkData[mWalkDataNow++];
    *content = {s.base_addr, s.size, MDM_CONT_EX_KN, s.symbol};
    return true;
}

void CMcdsDeviceModel::mTakeSources(bool analysis)
{
    mNow.reg_names = RegName.loaded_table();
    Sources taken = mNow;
    if (!analysis) {
        mAnalysisKeepsSources = mAnalysisKeepsDevice = false;
    } else {
        // The messages are analysed with what they were decoded with, where a configuration took
        // it from the model: the analysis shows what it shows without that configuration.
        if (mAnalysisKeepsSources) {
            std::copy(std::begin(mDec.elf), std::end(mDec.elf), std::begin(taken.elf));
            taken.num_elf = mDec.num_elf;
        }
        if (mAnalysisKeepsDevice) {
            taken.device_type = mDec.device_type;
            taken.gen = mDec.gen;
            taken.device_connected = mDec.device_connected;
            taken.rcfd = mDec.rcfd;
            taken.ranges = mDec.ranges;
            taken.reg_names = mDec.reg_names;
            taken.cache = mDec.cache;
        }
    }
    if (mDec.cache != taken.cache) {
        mDec.cache->set_device_callback(nullptr);
        // code_generation() counts on from the cache let go: a new cache counts from 0 again.
        mCodeChange += mDec.cache->generation() + 1;
    }
    mDec = std::move(taken);
    mDecState = DecState::OPEN;
}

void CMcdsDeviceModel::restart_in_trace() { mRestartInTrace(false); }

void CMcdsDeviceModel::restart_analysis_in_trace() { mRestartInTrace(true); }

void CMcdsDeviceModel::mRestartInTrace(bool analysis)
{
    mTakeSources(analysis);
    // A new decoding asks the device once more where it did not deliver.
    mDec.cache->forget_misses();
    mInTrace.clear();
    ++mCodeChange;
    mWalkCode.clear();
    mWalkData.clear();
    mWalkCodeNow = mWalkDataNow = 0;
}

void CMcdsDeviceModel::continue_in_trace()
{
    mTakeSources(false);
    ++mCodeChange;
}

void CMcdsDeviceModel::end_in_trace()
{
    if (mDecState == DecState::OPEN) mDecState = DecState::ENDED;
}

bool CMcdsDeviceModel::decoding_reads_device() const
{
    return mDecState != DecState::NONE && mDec.device_connected && mDec.rcfd != MCTRL_RCFD_NEVER &&
           mInTrace.has_device_blocks();
}

void CMcdsDeviceModel::mNoteImageCode(const Sources& s, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes)
{
    constexpr uint32_t B = CMcdsInTrace::BLOCK_BYTES;
    const uint32_t last = addr + (n_bytes != 0 ? n_bytes - 1u : 0u);
    // Notes the block the image holds at b (unless noted) and answers its mask: the block lies
    // where the device reads the same memory, as device code does; the address the image holds
    // it at goes with it. Byte by byte from the first source that holds it, as the lookups
    // asked them.
    auto note = [&](uint32_t b) -> uint32_t {
        uint32_t d = b;
        if (!s.cache->dev_acc_addr(i_cpu, b, &d)) d = b;
        if (mInTrace.has_image_block(d, b)) return ~0u;
        CMcdsInTrace::CodeBlock block = {d, false, 0, b, {}};
        uint8_t bytes[B] = {};
        for (uint32_t i = 0; i < B; ++i) {
            for (uint32_t k = 0; k < s.num_elf; ++k) {
                uint64_t v = 0;
                if (s.elf[k]->get_code_value(b + i, 1, &v) != MDM_CONT_VALID_VALUE) continue;
                bytes[i] = static_cast<uint8_t>(v);
                block.mask |= 1u << i;
                break;
            }
        }
        std::memcpy(block.words, bytes, B);
        mInTrace.note_image_block(block);
        return block.mask;
    };
    for (uint32_t b = addr & ~(B - 1);; b += B) {
        // A block behind the first that no source holds in this view: the code of a ".mcds"
        // file reads on in the other view of the memory, where the file may hold it (ELF files
        // do not: their blocks stay as the lookup read them).
        uint32_t other = 0;
        if (note(b) == 0 && b != (addr & ~(B - 1)) && CMcdsDeviceAddrRangeDes::is_aliased_segment_addr(b, &other) &&
            std::find(s.elf, s.elf + s.num_elf, mMcdsSource) != s.elf + s.num_elf)
            note(other);
        if (b >= (last & ~(B - 1)) || b + B < b) break;
    }
}

bool CMcdsDeviceModel::get_next_code_used(CMcdsInTrace::CodeBlock* block, bool set_first)
{
    // Blocks no image byte lies in (a lookup that reached past an image's end) are passed over.
    CMcdsInTrace::CodeBlock b;
    for (bool first = set_first; mInTrace.next_block(&b, first); first = false) {
        if (!b.device && b.mask == 0) continue;
        if (block != nullptr) *block = b;
        return true;
    }
    return false;
}
