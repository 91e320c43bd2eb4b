// Device model of the decoder: what lies at a target address and where a named thing lies.
// It combines the device (type, generation, memory map, chip register names), device memory
// read through the host's callbacks and code recorded in a ".mcds" file (the device memory
// cache), up to 16 code and symbol sources (ELF files, or the symbols of a ".mcds" file), the
// option that says when code is read from the device, and the snapshot of the last decoding.
//
// The snapshot is what a decoding's records, rows, error counter and trace record file show
// until the next decoding or analysis, whatever the host does meanwhile. It is two things: the
// decoding's sources (the program images, shared with the model and kept while the decoding
// stands, the device type, memory map and register names, the read option, the device memory
// cache it read through) and the record of what it used (symbols and code in trace, with the
// answer of every lookup). Once the decoding has ended, its lookups answer from these alone:
// the device is not asked again (code the decoding did not read from it stays unread), so the
// rows read at once and read after any set-up change are the same. The host's own queries
// (`Live`) answer from the sources and the device as they are now, and leave the snapshot as
// it is.
//
// Device memory wins over the program image where both hold code: `value` is the device's
// bytes when the device delivered, `value_aux` the image's when both delivered; the analysis
// compares the two to find an image that does not match the device.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "mcds_device_addr_range_des.h"
#include "mcds_device_cache.h"
#include "mcds_device_content.h"
#include "mcds_device_in_trace.h"
#include "mcds_elf_file_loader.h"
#include "orvo_lib_decoder.h"
#include "reg_name.h"

class CMcdsDeviceModel {
public:
    static constexpr uint32_t MAX_NUM_ELF_FILES = 16;
    static constexpr uint32_t ENTRY_STR_LEN = 400;
    static constexpr uint32_t ALERT_STR_LEN = 256;
    // Host names are copied bounded.
    static constexpr size_t RANGE_NAME_MAX = 1023;
    static constexpr size_t ENTRY_TOKEN_MAX = 127;
    static constexpr size_t ENTRY_TEXT_MAX = 255;

    // Its device memory cache and ".mcds" symbol source are made at once (std::bad_alloc).
    CMcdsDeviceModel();
    // Without them (the library's own model, made while the library is loaded, where nothing
    // may throw): start() makes them, and nothing else may be asked before.
    explicit CMcdsDeviceModel(std::nothrow_t) noexcept;
    ~CMcdsDeviceModel();
    void start();
    bool started() const { return mNow.cache != nullptr && mMcdsSource != nullptr; }
    CMcdsDeviceModel(const CMcdsDeviceModel&) = delete;
    CMcdsDeviceModel& operator=(const CMcdsDeviceModel&) = delete;

    // Device type (a connected device names its own) and device access (null: none; a record
    // with a null function, or whose device reports no type, counts as none). Empties the
    // cache and the ".mcds" symbols; loaded ELF files and the snapshot of the last decoding stay.
    // The memory it needs is had first: one that runs out of it (std::bad_alloc) changes nothing.
    void init(uint32_t device_type, const quenta_device_callback_st* device_callback);
    // The memory a set-up needs while a decoding keeps what the model holds: a device memory
    // cache of the model's own and an empty ".mcds" symbol source (each null when not needed).
    // A caller that sets up more than the device model has it before anything changes
    // (set_up_memory may throw std::bad_alloc) and sets up with it, which then cannot fail as
    // long as nothing else of the model changed meanwhile.
    struct SetUpMemory {
        std::shared_ptr<CMcdsDeviceCache> cache;
        std::shared_ptr<CMcdsElfFromMcdsFile> mcds_source;
    };
    SetUpMemory set_up_memory() const;
    void init(uint32_t device_type, const quenta_device_callback_st* device_callback, SetUpMemory memory);
    // The same with the read option of the device access. The register names of the device
    // (the connected device's type, else device_type) are loaded first: a load that runs out of
    // memory throws std::bad_alloc and changes nothing. A device whose names are loaded, or that
    // has none, cannot fail.
    void init(uint32_t device_type, const quenta_device_callback_st* device_callback, mctrl_rcfd_et rcfd,
              SetUpMemory memory);
    // The set-up of a configuration: init without a device. What it takes from the model while
    // a decoding stands on it (the symbols and code of a ".mcds" file; the device, with the
    // memory read through it) stays the decoding's for its analyses (restart_analysis_in_trace)
    // until the host sets sources or a device of its own, or the next decoding starts.
    void set_up_configuration(uint32_t device_type, SetUpMemory memory);
    // The read-code option, and whether what decoding uses from the sources is recorded for
    // the trace record file (switching the recording off empties the record).
    void set_options(mctrl_rcfd_et rcfd, bool record_symbols_in_trace);
    uint32_t get_device_type() const { return mNow.device_type; }
    bool device_connected() const { return mNow.device_connected; }
    mctrl_rcfd_et get_option_rcfd_effective() const { return mNow.rcfd; }

    // Code and symbol sources. elf_file_load: 0 success, non-zero failure with the reason in
    // *alert_str (owned by the model). Without add_file the file replaces every source; a
    // refused file changes nothing.
    int elf_file_load(const char* file_name, bool add_file, const char** alert_str);
    void elf_file_unload_all();
    const char* elf_file_name(uint32_t index);
    uint32_t get_num_elf_files() const { return mNow.num_elf; }
    // Grows whenever symbol names a source handed out become invalid (a source unloaded or
    // the ".mcds" symbols emptied): texts that point into them must be dropped.
    uint32_t sources_change_count() const { return mSourcesChangeCount; }

    // Code at an even address: the code symbol around it and, with value and value_aux
    // (both null or both given), n_bytes (0, 2 or 4) code bytes. The symbol comes from the
    // first source that names addr, the sources' bytes from the first that holds code there.
    void get_content_code(uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, mdm_content_st* content,
                          uint64_t* value, uint64_t* value_aux);
    // The same for a copy of answers kept while code_generation() stays: *device_missed tells
    // that the device was asked and did not deliver the n_bytes bytes (fewer bytes at addr may
    // still have come from it). The device is not asked again for what it did not deliver until
    // the record restarts (a new decoding or analysis), a reset or init.
    void get_content_code(uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, mdm_content_st* content,
                          uint64_t* value, uint64_t* value_aux, bool* device_missed);
    // Grows whenever an answer of get_content_code may change (sources, device, options, the
    // device memory cache, code of a ".mcds" file) and whenever the record of symbols and code
    // in trace is emptied, also when a decoding takes another device memory cache than the one
    // before. Answers copied under one value are answered again the same, and what they
    // recorded in trace is still recorded, while it stays.
    uint32_t code_generation() const { return mCodeChange + mDec.cache->generation(); }
    // Code bytes only (n_bytes at most 8): MDM_CONT_VALID_VALUE or MDM_CONT_ERROR.
    mdm_content_type_et get_code_value(uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, uint64_t* value,
                                       uint64_t* value_aux);
    // Data symbol, else memory range, else chip register at addr.
    void get_content_data(uint8_t i_cpu, uint32_t addr, mdm_content_st* content, uint32_t addr_end);
    // Start and last address of a named memory range (a name with a '.'; ranges come first),
    // code or data symbol (compiler-made names may hold a '.') or register; segment 0..15
    // restricts range names to that segment, 255 any. Names are looked up in the sources and
    // the device as they are now.
    bool get_symbol_info(bool is_code, const char* symbol, uint32_t* base_addr, uint32_t* end_addr, uint8_t segment);
    bool get_opoint(uint32_t addr, bool* opoint_spb, mctrl_opoint_et* opoint_sri);

    // Address entries: an address range as a text a user can read and type, and back.
    bool get_addr_range_from_entry_str(bool is_code, const char* entry_str, uint32_t* addr0, uint32_t* addr1);
    const char* get_entry_str_for_addr_range(bool is_code, uint32_t start, uint32_t end);

    // Device code recorded in a ".mcds" file (device memory cache), and the walk over the atoms
    // the cache marks as used.
    void set_code_in_trace(uint32_t addr, const uint32_t* value_32bytes) { mNow.cache->set_code_in_trace(addr, value_32bytes); }
    uint32_t get_next_code_in_trace(uint32_t* addr, uint32_t* value_32bytes, bool set_first_atom) {
        return mNow.cache->get_next_code_in_trace(addr, value_32bytes, set_first_atom);
    }
    // Symbols and program-image code of a ".mcds" file: with no source loaded, the ".mcds"
    // symbol source becomes the only source and takes them (mask: the bytes of the 32-byte
    // block at addr that lay inside a program image).
    void set_code_symbol_in_trace(uint32_t base_addr, uint32_t size, const char* symbol);
    void set_data_symbol_in_trace(uint32_t base_addr, uint32_t size, const char* symbol);
    void set_image_code_in_trace(uint32_t addr, const uint32_t* value_32bytes, uint32_t mask);
    // Takes over what another model read from a ".mcds" file: its device code, and, when no
    // source is loaded here, its symbols and program-image code as the only source. Right
    // after init (the device memory cache is empty then): it allocates nothing.
    void take_file_in_trace(CMcdsDeviceModel& file);

    // ---- the snapshot of the decoding: its sources and symbols and code in trace ----
    // While the recording is on, every lookup but the host's own records what it used (the
    // code symbols and data objects the sources named, under names of the record's own, and
    // the 32-byte blocks of code the device or a program image delivered, with their bytes)
    // and its answer; the same lookup is answered again from the record, and device code of a
    // block recorded comes from the record's bytes.
    // restart_in_trace: a decoding (not a continued piece) or an analysis starts: the record is
    // emptied, the sources of now become the decoding's, and the device is asked again where it
    // did not deliver. code_generation() grows with it, so a cache of lookups that is dropped
    // with the generation needs no call on its hits. continue_in_trace: the next piece of a
    // continued decoding starts: the sources of now become the decoding's, the record stays.
    // end_in_trace: the decoding or analysis has ended: from now on its lookups answer from its
    // sources and the record, and ask no device. restart_analysis_in_trace: an analysis of the
    // decoding's messages starts: as restart_in_trace, but what a configuration set up since took
    // from the model comes from the decoding's sources (a device kept so is asked no more: it
    // answers with the memory read through it).
    void restart_in_trace();
    void restart_analysis_in_trace();
    void continue_in_trace();
    void end_in_trace();
    // The host's own queries: while the object lives, lookups answer from the sources and the
    // device as they are now and record nothing. for_analysis: names are looked up as the next
    // analysis of the decoding takes its sources (restart_analysis_in_trace).
    class Live {
    public:
        explicit Live(CMcdsDeviceModel& dm, bool for_analysis = false)
            : mDm(dm), mWas(dm.mLive), mWasForAnalysis(dm.mLiveForAnalysis)
        {
            dm.mLive = true;
            dm.mLiveForAnalysis = for_analysis;
        }
        ~Live()
        {
            mDm.mLive = mWas;
            mDm.mLiveForAnalysis = mWasForAnalysis;
        }
        Live(const Live&) = delete;
        Live& operator=(const Live&) = delete;

    private:
        CMcdsDeviceModel& mDm;
        bool mWas;
        bool mWasForAnalysis;
    };
    // Walks of the code symbols and data objects that decoding touched (data objects also of
    // the data addresses the analysis hands to data_addr_in_trace), ascending.
    bool get_next_code_symbol_in_trace(mdm_content_st* content, bool set_first);
    bool get_next_data_symbol_in_trace(mdm_content_st* content, bool set_first);
    void data_addr_in_trace(uint32_t addr);
    bool get_record_symbols_in_trace() const { return mRecordInTrace; }
    // Walk over the blocks of code recorded, ascending by device-access address (at one
    // address the image's block first): false at the end.
    bool get_next_code_used(CMcdsInTrace::CodeBlock* block, bool set_first);
    // Something the decoding used could not be recorded for want of memory: no file holds it.
    bool code_used_incomplete() const { return mInTrace.incomplete(); }
    // The decoding's lookups may read the device: it was connected with a read option that
    // asks it, and it delivered code to the decoding (one that delivered nothing is taken as
    // one that cannot read the program's memory: read-protected, a running core).
    bool decoding_reads_device() const;

    bool get_code_in_trace_flag() const { return mCodeInTrace; }

private:
    // What lookups answer from: the code and symbol sources in the order they are asked, the
    // device (type, generation, memory map, register names), the read option in force and the
    // device memory cache. The model's own (mNow) follow the host's set-up; a decoding's
    // (mDec) are a copy taken when it started, which shares the program images and the cache.
    struct Sources {
        std::shared_ptr<CMcdsElfFileLoader> elf[MAX_NUM_ELF_FILES];
        uint32_t num_elf = 0;
        uint32_t device_type = 0;
        mkdt_aurix_gen_t gen = MKDT_AG_UNKNOWN;
        bool device_connected = false;
        mctrl_rcfd_et rcfd = MCTRL_RCFD_ALWAYS;
        CMcdsDeviceAddrRangeDes ranges;
        const rn_table_st* reg_names = nullptr;
        std::shared_ptr<CMcdsDeviceCache> cache;
    };
    // Where the decoding stands: none made yet (lookups answer from the model's own sources),
    // under way, or ended.
    enum class DecState : uint8_t { NONE, OPEN, ENDED };

    // The sources a lookup answers from: the decoding's, unless the host asks or the model
    // does not record.
    Sources& mSrc() { return mRecording() && mDecState != DecState::NONE ? mDec : mNow; }
    bool mMcdsSymbolsInUse() const { return mNow.num_elf > 0 && mNow.elf[0] == mMcdsSource; }
    void mGetContentCodeFromElfFile(Sources& s, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes,
                                    mdm_content_st* content, uint64_t* value);
    bool mGetCodeValueFromElfFile(Sources& s, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, uint64_t* value);
    bool mAskDevice(const Sources& s, bool value_from_elf) const;
    // Whether lookups record what they use and answer again from the record.
    bool mRecording() const { return mRecordInTrace && !mLive; }
    // The lookups themselves, from the sources and the device (device code of a block the
    // record holds from the record's bytes).
    void mLookUpContentCode(Sources& s, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, mdm_content_st* content,
                            uint64_t* value, uint64_t* value_aux, bool* device_missed);
    mdm_content_type_et mLookUpCodeValue(Sources& s, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes,
                                         uint64_t* value, uint64_t* value_aux);
    void mLookUpContentData(Sources& s, uint8_t i_cpu, uint32_t addr, mdm_content_st* content);
    // Device code of the n_bytes at addr, recorded with its bytes (from the record where a
    // block is recorded already; after the decoding ended, from the record or a ".mcds"
    // file's code only).
    bool mDeviceValue(Sources& s, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes, uint64_t* value);
    bool mGetEntryStrAddr(bool is_code, const char* entry_str, uint32_t* addr, uint32_t* addr_aux);
    static uint32_t mGlobalAddr(const Sources& s, uint8_t i_cpu, uint32_t addr);
    // The ".mcds" symbol source becomes the only source when none is loaded; whether it is.
    bool mUseMcdsSource();
    // An empty ".mcds" symbol source (while none is in use): emptied in place, or a new one
    // (`fresh` when given) where a decoding still answers from the old one.
    void mFreshMcdsSource(std::shared_ptr<CMcdsElfFromMcdsFile> fresh = nullptr);
    bool mDecodingHoldsMcdsSource() const;
    bool mDecodingHoldsCache() const { return mDecState != DecState::NONE && mDec.cache == mNow.cache; }
    // The device memory cache of the model is its own: a decoding that still reads through
    // it keeps it, and the model takes the new one `own` for the same device mapping.
    void mOwnCache(std::shared_ptr<CMcdsDeviceCache> own);
    // elf_file_unload_all with the ".mcds" symbol source that replaces one a decoding keeps.
    void mUnloadAll(std::shared_ptr<CMcdsElfFromMcdsFile> fresh);
    // Image code a lookup used, recorded with the bytes of the blocks at addr (as the sources
    // hold it).
    void mNoteImageCode(const Sources& s, uint8_t i_cpu, uint32_t addr, uint8_t n_bytes);
    // The sources changed: lookups answer otherwise from now on (the record keeps its copies).
    void mSourcesChanged()
    {
        mInTrace.forget_source_names();
        ++mCodeChange;
    }
    // A symbol found by name: the source's content of that name at its start is recorded.
    void mNoteNamedSymbol(CMcdsElfFileLoader* source, bool is_code, const char* symbol, uint32_t start);
    // The sources of now become the decoding's (for an analysis, with what a configuration set
    // up since took from the model taken from the decoding's own).
    void mTakeSources(bool analysis);
    void mRestartInTrace(bool analysis);

    Sources mNow;
    Sources mDec;
    DecState mDecState = DecState::NONE;
    // What an analysis takes from the decoding's sources rather than the model's own: the code
    // and symbol sources; the device (type, memory map, register names, read option, memory cache).
    bool mAnalysisKeepsSources = false;
    bool mAnalysisKeepsDevice = false;
    // The symbols of a ".mcds" file (mNow.elf[0] while in use).
    std::shared_ptr<CMcdsElfFromMcdsFile> mMcdsSource;
    bool mCodeInTrace = false;
    char mEntryStr[ENTRY_STR_LEN] = {};
    char mAlertStr[ALERT_STR_LEN] = {};
    mctrl_rcfd_et mOptRcfd = MCTRL_RCFD_ALWAYS;
    bool mRecordInTrace = false;
    bool mLive = false;
    bool mLiveForAnalysis = false;
    CMcdsInTrace mInTrace;
    // The walks under way over the symbols recorded.
    std::vector<CMcdsInTrace::Symbol> mWalkCode;
    std::vector<CMcdsInTrace::Symbol> mWalkData;
    size_t mWalkCodeNow = 0;
    size_t mWalkDataNow = 0;
    uint32_t mSourcesChangeCount = 0;
    uint32_t mCodeChange = 0;
};
