// Packaged decoder: the object behind the decoder interface (the library holds one, Mhd, over
// the device model Mdm). It owns the high-level decoder of the configured generation, sets
// the recorded configuration up, checks and prepares the trace data the host hands in
// (circular record buffers into linear order), decides per decoding mode whether the decoder
// is set up anew, runs decoding and analysis, keeps the counts and the reference to the trace
// for saving, and raises the corrupt-trace alert.
//
// Every check of what a caller hands in sits here, before anything changes, so the decoder
// interface and the trace record file reader get the same answers: a refusal returns its
// result code with a text and leaves configuration, device model and messages as they were.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "mcds_file_io_basic.h"
#include "mcds_hl_decoder.h"
#include "orvo_lib_decoder.h"
#include "reg_name.h"

class CMcdsHlDecoderPackaged {
public:
    static constexpr uint32_t ALERT_STR_LEN = 512;
    // Device type the library is set up for before any configuration call (TC39x).
    static constexpr uint32_t DEFAULT_DEVICE_TYPE = 0x00205083;

    static const char* const TXT_CORRUPT_TRACE;
    static const char* const TXT_DEVICE_TYPES_DIFFER;
    static const char* const TXT_NO_MEMORY;
    static const char* const TXT_CONFIGURATION_CHANGED;
    static const char* const TXT_NO_TRACE_DATA;
    static const char* const TXT_MCDS_WRITE;
    static const char* const TXT_MCDS_OPEN;
    static const char* const TXT_MCDS_TOO_LARGE;
    static const char* const TXT_CODE_INCOMPLETE;

    // Sets the device model and the default configuration up; where memory runs short the
    // object is made without them (nothing throws), and start() makes them later.
    explicit CMcdsHlDecoderPackaged(CMcdsDeviceModel* device_model);
    ~CMcdsHlDecoderPackaged();
    // Makes what the construction lacked (std::bad_alloc: still lacking); nothing when it is
    // there. Every operation but the counts and records of messages needs it made.
    void start();
    CMcdsHlDecoderPackaged(const CMcdsHlDecoderPackaged&) = delete;
    CMcdsHlDecoderPackaged& operator=(const CMcdsHlDecoderPackaged&) = delete;

    // ---- set-up ----
    // The configuration that was active while recording, its MCDS clock (0 or above 10 MHz)
    // and recording time. Validated and built aside before anything changes (a refusal, also
    // one for want of memory, std::bad_alloc, leaves the library as it was); on success the
    // register names, the configuration model and the device model are set for the record's
    // device. The last decoding stays as it was decoded, under the model it was decoded with,
    // until the next decoding sets the high-level decoder up anew (a continued decoding starts
    // afresh); a display switch of it is refused meanwhile, and an ELF load does not analyse it
    // again. The configuration the decoding was decoded under, set again (the same device,
    // register sequence, MCDS clock and recording time), leaves the decoding bound to it as if
    // it had not been set: switch, ELF analysis and a continued decoding go on.
    orvo_return_et set_mcdsconfig(const orvo_mcdsc_st* mcdsc, float mcds_frequency_hz, int64_t recording_time,
                                  const char** error_text);
    // The same for a configuration read from a file: its frequency in MHz (made a clock by
    // mfio_frequency_hz: one the configuration cannot take counts as not given) and its
    // recording time.
    orvo_return_et set_mcdsconfig_from_file(const orvo_mcdsc_st* mcdsc, double mcds_frequency_mhz,
                                            int64_t recording_time, const char** error_text);
    // Binds the high-level decoder to the library's configuration model Mcr anew and drops
    // the decoded messages (after every change of Mcr).
    void rebind_configuration();
    // Device access: read option and callback record (kept by pointer). An rcfd outside the
    // set changes nothing, nor does a call that runs out of memory (std::bad_alloc).
    void set_device_callback(mctrl_rcfd_et rcfd, const quenta_device_callback_st* device_callback);
    // Configuration and device model name the same device (decoding needs it).
    bool device_types_agree() const;
    // A configuration was set since the last decoding, which stays under the one it was
    // decoded with.
    bool configuration_changed() const;
    // The MCDS clock the shown decoding was decoded with (Hz, 0 when none was given).
    float get_mcds_frequency() const;

    // ---- decoding (alert_str: a constant text for a refusal or the corrupt-trace alert) ----
    // Whether trace of a layout (count bytes of the memory layout, or count blocks) fits the
    // configuration: the memory layout only on the devices with one MCDS instance (first two
    // generations, RC1) and not larger than a circular record buffer; blocks on every device,
    // on those of the first two generations (the miniMCDS included) only when every line names
    // trace source 0, wrapped blocks only in a circular record buffer in RAM.
    orvo_return_et check_trace(const uint8_t* data, unsigned count, bool mtsc, const char** alert_str) const;
    orvo_return_et update_tdr(const uint8_t* tdr_data, unsigned num_bytes, const char** alert_str,
                              quenta_decoding_mode_et decoding_mode);
    orvo_return_et update_mtsc(const uint8_t* mtsc_data, unsigned num_mtsc, const char** alert_str,
                               quenta_decoding_mode_et decoding_mode);
    // Analyses the decoded messages again from scratch.
    orvo_return_et update(const char** alert_str);
    orvo_return_et set_smart_msg_display(bool smart_msg_display, const char** alert_str);
    void clear();
    // Grows with every decoding or analysis that starts (a refused call starts none).
    uint32_t analyses_started() const { return mAnalysesStarted; }

    // ---- sources ----
    // Loads an ELF file through the device model (0 success); decoded messages are analysed
    // again with the new code (a re-analysis that ran out of memory drops the decoding and
    // leaves TXT_NO_MEMORY in *alert_str with the file loaded).
    int elf_file_load(const char* file_name, bool add_file, const char** alert_str);
    void elf_file_unload_all();

    // ---- trace record files (".mcds") ----
    // Writes configuration, optionally the symbols and code used in the trace, and the trace
    // last decoded (in the layout it was handed in) into an open stream: mcds_file_save_text,
    // then mcds_file_save_write. 0, or -1 with a text.
    int mcds_file_save(FILE* mcds_file, bool include_symbols_and_code, bool ascii_not_binary, const char** alert_str);
    // Why a save as asked for cannot be written (null: it can): no trace, or symbols and code
    // asked for where the snapshot of the decoding could not record all it used.
    const char* mcds_file_save_refused(bool include_symbols_and_code) const;
    // What a save writes in front of the trace (the head, and the symbols and code sections),
    // made before the file is opened: everything a save needs memory for, so that a save that
    // runs short leaves the file as it was. Valid until the library changes.
    struct SaveText {
        const char* head = nullptr;  // the kept head of the trace's configuration, or own_head
        size_t head_bytes = 0;
        std::unique_ptr<char, void (*)(void*)> own_head{nullptr, &std::free};
        std::unique_ptr<char, void (*)(void*)> sections{nullptr, &std::free};
        size_t sections_bytes = 0;
    };
    // 0, or -1 with a text: mcds_file_save_refused's, TXT_CODE_INCOMPLETE (the walks' lookups
    // could not all be recorded), no register sequence, MFIO_TXT_NO_MEMORY (nothing changed).
    int mcds_file_save_text(bool include_symbols_and_code, SaveText* text, const char** alert_str);
    // Writes the text and the trace into an open stream: 0, or -1 with TXT_MCDS_WRITE.
    int mcds_file_save_write(FILE* mcds_file, const SaveText& text, bool ascii_not_binary, const char** alert_str) const;
    // Reads a file from the stream's position, the start of the file, forward only (a pipe gives
    // what the file gives), and decodes its trace (single mode): 0 loaded; -1 no usable
    // device in the header (or its configuration refused), a refused or corrupt trace, too
    // much trace; -2 the symbols section failed; -3 the code section failed; -4 no trace data.
    // Every failure leaves a text in *alert_str (a broken line of the head or of a section
    // named by its number; "Could not read .mcds file" for a read error anywhere;
    // MFIO_TXT_NO_MEMORY when memory ran short before the file took over, TXT_NO_MEMORY when
    // the file's decoding ran short and was dropped). The whole
    // file is read and checked before it replaces the configuration, the sources, the trace
    // reference and the decoding: a refused file leaves them as they were (mcds_file_taken() false). A stream opened with a bound
    // (mfio_fopen_read) that fails at it refuses the file with TXT_MCDS_TOO_LARGE, one that a
    // signal ended (bound->interrupted) with MFIO_TXT_WAIT_ENDED.
    int mcds_file_load(FILE* mcds_file, const char** alert_str, const mfio_read_bound_st* bound = nullptr);
    // Whether the last mcds_file_load took its file over (also when its decoding then ended
    // with the corrupt-trace alert or failed).
    bool mcds_file_taken() const { return mFileTaken; }
    // The same by name: the name must end in ".mcds"; the file is written as every save writes
    // it (CMfioSaveFile: a save that fails keeps the file there was).
    int mcds_file_save(const char* mcds_file_name, bool include_symbols_and_code, bool ascii_not_binary,
                       const char** alert_str);
    int mcds_file_load(const char* mcds_file_name, const char** alert_str);

    // ---- results ----
    const mcds_device_des_t* get_device_des() const { return mHlDecoder->get_device_des(); }
    uint32_t get_device_type() const { return mHlDecoder->get_device_type(); }
    uint32_t get_num_msg() const { return mNumHlMsg; }
    uint32_t get_num_ll_msg() const { return mNumMsg; }
    int64_t get_time_r_of_msg(unsigned mi) const { return mHlDecoder->get_time_r_of_msg(mi); }
    // Relative time of the trigger message the trace marker found, also in an earlier piece
    // of a continued decoding (0 when none was seen or it has no time).
    int64_t get_trigger_trace_time_r() const { return mHlDecoder->get_trigger_trace_time_r(); }
    // Message records of shown messages: the index, or -1 with a cleared record (index -1).
    int32_t get_msg(uint32_t mi, quenta_msg_st* msg);
    int32_t get_next_msg(const quenta_msg_st* msg_ref, quenta_msg_st* msg);
    int32_t get_previous_msg(const quenta_msg_st* msg_ref, quenta_msg_st* msg);
    // The error counter and the trace marker of the last decoding: records of this object,
    // which every high-level decoder it makes writes into, so a pointer to them holds as
    // long as the library is loaded.
    const quenta_error_counter_st* get_error_counter() { return &mErrorCounter; }
    quenta_trace_marker_st* get_trace_marker() { return &mTraceMarker; }
    uint32_t get_trace_data_num_bytes_effective() const { return mTraceDataNumBytesEffective; }
    const uint8_t* get_trace_data() const { return mTraceData; }
    // Layout of the trace data: MCTRL_TDF_TDR or MCTRL_TDF_MTSC.
    mctrl_trace_data_format_et get_trace_data_format() const { return mTraceDataFormat; }
    bool get_smart_msg_display() const { return mSmartMsgDisplay; }
    bool get_mcds_syntax_error() const { return mMcdsSyntaxError; }
    // Raw view of shown message mi (a zero record when it has no low-level message or is out of range).
    void get_tdr_msg_str(unsigned mi, mcds_tdr_msg_str_st* tms);
    // Texts of shown message mi and its instruction listing (see CMcdsHlDecoder).
    void get_msg_str(unsigned mi, mcds_hl_msg_str_st* ms) { mHlDecoder->get_msg_string(mi, ms); }
    void get_msg_str_multiline(unsigned mi, mcds_hl_msg_str_st* ms, unsigned* msm_num_lines,
                               const mcds_hl_msg_str_multiline_st** msm)
    {
        mHlDecoder->get_msg_str_multiline(mi, ms, msm_num_lines, msm);
    }
    void get_msg_str_multiline_line(unsigned mi, unsigned msm_line, mcds_hl_msg_str_st* ms, unsigned* msm_num_lines)
    {
        mHlDecoder->get_msg_str_multiline_line(mi, msm_line, ms, msm_num_lines);
    }

    // ---- TAB text export (mcds_hl_decoder_packaged_tab.cpp) ----
    // Bytes of the buffer get_tab_str writes into: a line per listing line of the longest listing.
    size_t get_tab_str_buf_size() const;
    // The lines of shown message mi (indexes count from the trigger message) into str_buf of
    // get_tab_str_buf_size() bytes, each ended by a line feed; with tdr_info the raw view ends
    // the last line. Characters written; 0 (an empty text) for mi past the shown messages.
    size_t get_tab_str(unsigned mi, char* str_buf, bool tdr_info);
    // Writes shown messages msg_start to msg_start + max_num_msg - 1 (0: all, from 0) as a text
    // file: 0, or -1 when the range is not one of shown messages or the file cannot be written.
    int save_tab_file(const char* tab_file_name, unsigned msg_start, unsigned max_num_msg, bool tdr_info);
    CMcdsHlDecoder* get_hl_decoder() { return mHlDecoder; }

private:
    // The high-level decoder a configuration binds: a new one of its generation (bound to it),
    // or the binding of the one in use.
    struct DecoderAside {
        CMcdsConfigRegs* model = nullptr;
        std::unique_ptr<CMcdsHlDecoder> decoder;
        CMcdsHlDecoder::Binding binding;
    };
    // A configuration built beside the one in use, which stays the library's until the new one
    // is taken over: the new model and the register names of its device (and, entered, the
    // other way round: the new ones are the library's, Mcr and RegName, and the ones in use are
    // here); what taking it over needs besides; whether it is the configuration the decoding in
    // the high-level decoder was decoded under. Whatever it holds when it goes is freed; it is
    // left first when entered, so a refusal anywhere puts the configuration in use back.
    class ConfigurationAside {
    public:
        ConfigurationAside() = default;
        ~ConfigurationAside();
        ConfigurationAside(const ConfigurationAside&) = delete;
        ConfigurationAside& operator=(const ConfigurationAside&) = delete;
        // The register names of the device, loaded here unless the library holds them
        // (std::bad_alloc when the load runs short).
        void load_names(uint32_t device_type);
        // Exchanges model and names with the library's: enters, or leaves.
        void swap() noexcept;
        // The new configuration becomes the library's for good: the model and names in use
        // before are here now, freed with the object unless the caller takes them.
        void take() noexcept;
        // Entered for a scope.
        class Entered {
        public:
            explicit Entered(ConfigurationAside& aside) : mAside(aside) { mAside.swap(); }
            ~Entered() { mAside.swap(); }
            Entered(const Entered&) = delete;
            Entered& operator=(const Entered&) = delete;

        private:
            ConfigurationAside& mAside;
        };

        std::unique_ptr<CMcdsConfigRegs> model;
        // The file head of the configuration in use, for the trace decoded under it (from malloc).
        char* head = nullptr;
        size_t head_bytes = 0;
        bool head_has_sequence = false;
        CMcdsDeviceModel::SetUpMemory device;
        DecoderAside decoder;
        bool same_as_decoding = false;

    private:
        CRegName mNames;
        bool mOwnNames = false;
        bool mEntered = false;
    };

    // Chooses (by generation) and binds the high-level decoder (std::bad_alloc: it stays as it
    // was).
    void mSetHlDecoder();
    // The decoder a configuration model binds, made aside (may throw std::bad_alloc), and taken
    // (cannot fail).
    void mPrepareDecoder(CMcdsConfigRegs* model, DecoderAside* next) const;
    void mTakeDecoder(DecoderAside* next) noexcept;
    // Checks every decoding shares: data, mode, device types, continued decoding of a FIFO
    // recording; the record buffer settings into *rb.
    orvo_return_et mCheckCall(const uint8_t* data, unsigned count, quenta_decoding_mode_et decoding_mode,
                              mctrl_recbuf_ctrl_st* rb, const char** alert_str) const;
    // Whether this call sets the decoder up, and the display mode it runs with.
    bool mInitMcdsDecoder(quenta_decoding_mode_et decoding_mode);
    // Decoding and analysis of prepared data.
    orvo_return_et mDecodeAndAnalyze(const uint8_t* data, unsigned count, bool mtsc, quenta_decoding_mode_et mode,
                                     const char** alert_str);
    // The decoding or analysis has ended: what its rows look up later is answered as it would
    // have answered it (its sources, no device asked any more). Runs inside the decoding's
    // guard: a failed allocation drops the decoding, and so does a record of what it used that
    // could not note everything (std::bad_alloc).
    void mEndDecoding();
    // A decoding or analysis that ran out of memory is dropped whole: no messages, error
    // counter zero, a continued decoding sets up anew, the record of what decoding used is
    // emptied and no trace is referenced (nothing to save). Refuses with TXT_NO_MEMORY.
    orvo_return_et mDropDecoding(const char** alert_str);
    // Texts of analysis records that point into sources that went away are dropped (none
    // while the device model records: they name the snapshot's copies).
    void mAfterSourcesChange(uint32_t change_count_before);
    // The configuration of the library's start (TC39x, every register at reset), taken whole
    // or not at all (std::bad_alloc).
    void mSetDefaultConfiguration();
    // Checks a record and builds its configuration aside (model and register names); whether
    // it is the decoding's configuration. A refusal returns its result with a text; a build
    // that runs out of memory throws std::bad_alloc. Either way the configuration in use stays.
    orvo_return_et mBuildConfiguration(const orvo_mcdsc_st* mcdsc, float mcds_frequency_hz, int64_t recording_time,
                                       ConfigurationAside* aside, const char** error_text);
    // What taking a built configuration over needs besides (the file head kept for the trace,
    // the device model's set-up memory, and with rebind the decoder bound to the new model),
    // made aside: std::bad_alloc changes nothing.
    void mPrepareTakeOver(ConfigurationAside* aside, bool rebind);
    // Takes a prepared configuration over: the device model set up for its device and, with
    // rebind, the decoder bound to it (the decoded messages dropped); without, the decoding
    // stays under the model it was decoded with. Nothing in it fails.
    void mTakeConfiguration(ConfigurationAside* aside, bool rebind) noexcept;
    // The decoding's configuration set again: the decoding's model is the one in use (the one
    // built, equal to it, goes) and the device model is set up anew. Nothing in it fails.
    void mKeepDecodingConfiguration(ConfigurationAside* aside) noexcept;
    // The model a new configuration replaced: kept while the high-level decoder is bound to
    // it (the decoding under it stays readable), freed otherwise.
    void mRetireConfiguration(CMcdsConfigRegs* previous);
    // Frees the trace of the last loaded file; a reference to it goes with it.
    void mReleaseFileTrace();
    // The head of a trace record file (header and configuration lines) for the configuration
    // in use: false when the configuration gives no register sequence.
    bool mWriteFileHead(FILE* mcds_file) const;
    // The same made in memory (from malloc): *has_sequence false when the configuration gives
    // no register sequence; std::bad_alloc when there is no memory for it.
    char* mMakeFileHead(size_t* bytes, bool* has_sequence) const;
    // Before the configuration in use is replaced: the head of a file for it is kept while the
    // trace reference stays the one decoded under it, so that a save pairs the trace with the
    // configuration it was decoded under (the first replacement after a decoding keeps it).
    // Made into the aside (std::bad_alloc when there is no memory for it).
    void mMakeTraceConfigurationHead(ConfigurationAside* aside) const;
    // A new trace reference goes with the configuration in use: a kept head is dropped.
    void mDropKeptTraceConfiguration();
    // Which MCDS instance of a device with trace blocks has its trace source multiplexer
    // programmed (its MUX register off its reset value): 0 (MCDS4P), 1 (MCDS2P), or -1 with
    // the reason in *alert_str. Nothing in the library asks it.
    int mGetTlqTraceSource(const char** alert_str) const;
    friend struct PackagedDecoderProbe;  // tests ask mGetTlqTraceSource
    // The trace section of a file, read into a buffer of the library's own (from malloc, also
    // after a failure): lines, the line reader that read the file up to the section's marker
    // line (the stream stands right behind it); file_bytes, the size of a regular file (0 for
    // another stream). 0, or a result of mcds_file_load with a text.
    int mReadTraceSection(FILE* mcds_file, const CMfioLineReader& lines, mfio_section_et section, uint64_t file_bytes,
                          uint8_t** buffer, uint32_t* num_bytes, const char** alert_str);
    // The read trace as the configuration in Mcr decodes it (in place): blocks, or the memory
    // layout of the devices with one MCDS instance; *count blocks or bytes. 0, or a result
    // with a text.
    int mPrepareFileTrace(mfio_section_et section, uint8_t* buffer, uint32_t num_bytes, bool* mtsc, uint32_t* count,
                          const char** alert_str);
    // A reader's text with the number of the file's line it names, in mAlertString (the text
    // alone for line 0).
    const char* mLineText(const char* text, uint32_t line);
    // mcds_file_load without the bound; file_bytes: the size of a regular file (0 for another
    // stream).
    int mLoadFile(FILE* mcds_file, const char** alert_str, uint64_t file_bytes);

    quenta_error_counter_st mErrorCounter = {};
    quenta_trace_marker_st mTraceMarker = {};
    bool mSmartMsgDisplay = true;
    bool mMcdsSyntaxError = false;
    CMcdsHlDecoder* mHlDecoder = nullptr;
    // The configuration model the high-level decoder stays bound to after another one was set
    // (owned; null while it is bound to Mcr).
    CMcdsConfigRegs* mDecodingMcr = nullptr;
    bool mDecoderWasInitialized = false;
    CMcdsDeviceModel* mDeviceModel = nullptr;
    uint32_t mNumMsg = 0;
    uint32_t mNumHlMsg = 0;
    const uint8_t* mTraceData = nullptr;
    uint8_t* mTraceDataFromFile = nullptr;
    uint32_t mTraceDataNumBytesEffective = 0;
    mctrl_trace_data_format_et mTraceDataFormat = MCTRL_TDF_TDR;
    // The file head of the configuration the referenced trace was decoded under, kept (owned,
    // from malloc) when the configuration was replaced after the decoding; whether that
    // configuration gave a register sequence.
    char* mTraceConfigHead = nullptr;
    size_t mTraceConfigHeadBytes = 0;
    bool mTraceConfigHasSequence = false;
    bool mFileTaken = false;
    uint32_t mAnalysesStarted = 0;
    char mAlertString[ALERT_STR_LEN] = {};
};

// The decoder library's one packaged decoder, over its device model (both defined with the
// library's other process-wide objects, in the order they are built). The row texts read the
// decoding's device, times and trigger through it.
extern CMcdsHlDecoderPackaged Mhd;
