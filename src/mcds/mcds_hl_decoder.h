// High-level decoder: one object holds everything a decoding produces and everything the
// analysis passes share. It owns the low-level messages (mcds_msg_st), an analysis record per
// message (mhd_hl_msg_st), the selection of messages shown to the host, one message decoder
// per MCDS instance, the trigger-bus commentator, its own instruction decoder, per-CPU state
// and call stacks, per-instance times and counts, the error counter, the trace marker and the
// buffers of the multi-line instruction listing.
//
// Two index spaces: a low-level index names a message of mMsg and its analysis record; a
// shown-message index names an entry of the selection mHlMsgSel. Every index the host sees is
// a shown-message index.
//
// Files of this class:
//   mcds_hl_decoder.cpp          structure and per-generation set-up (CMcdsHlDecoderAxg, ...Rcx)
//   mcds_hl_decoder_decode.cpp   decoding of trace-memory images and trace blocks
//   mcds_hl_decoder_analyze.cpp  the order of the analysis passes and the shown-message selection
//   mcds_hl_pass_*.cpp           one file per analysis pass (listed in cmake/sources/71_*)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "decoder_disasm.h"
#include "mcds_config_regs.h"
#include "mcds_decoder.h"
#include "mcds_device_model.h"
#include "mcds_hl_decoder_instr_cache.h"
#include "mcds_hl_msg_str.h"
#include "mcds_mtsc.h"
#include "mcds_otgb_decoder.h"
#include "orvo_lib_decoder.h"

// Bits of mhd_hl_msg_st::mode.
enum hl_msg_mode_et : uint8_t {
    HMM_NONE = 0,
    HMM_NO_HL_MSG = 1,     // not shown in smart display
    HMM_ISR = 2,           // a CPU status message reports interrupt service
    HMM_IFSD_WP = 4,       // watchpoint message of a FIFO recording that halts when full
    HMM_CFT = 16,          // instruction message of a CPU in call-flow trace
    HMM_CFT_CALL_SF = 32,  // short-function call
    HMM_STACK_ERR = 64,    // the call stack failed at this message
    HMM_DTD_LINKED = 128   // a DTA message linked with its data message
};

// Values of mhd_hl_msg_st::hl_error.
enum hl_error_et : uint8_t {
    HME_NONE = 0,
    HME_WCED = 1,   // warning: no explanation for an instruction message's address
    HME_EDEM = 16,  // device code and ELF code differ
    HME_EIAA = 32,  // instruction address alignment
    HME_EITM = 64   // instruction type mismatch
};

// Kind of the instruction before a message address.
enum ib_type_et : uint8_t { IB_UNKNOWN = 0, IB_CALL_IPA = 1, IB_CALL_IPC = 2, IB_RET_IPR = 3 };

// Analysis record of one low-level message (same index as in mMsg): 32 bytes, since a decoding
// holds one per message. What follows from other records is not stored: the symbol's name and
// offset come from the decoder's symbol table (CMcdsHlDecoder::hl_symbol, hl_symbol_offset),
// the start of an increment from the instruction message before (hl_ip_inc_start), the
// call-flow-trace function text from a table of the few calls that have one (hl_cft_jlf_tmf).
struct mhd_hl_msg_st {
    int64_t time_r;           // relative time, -1 when none
    uint32_t ip_made;         // address of the instruction the message stands for, 0 when none
    union {
        uint32_t ip_next;     // instruction messages: address after the last instruction
        uint32_t csa_addr;    // data messages: context-save-area information
    };
    union {
        int32_t idx_last_ip_msg;   // previous instruction message of the same CPU
        int32_t idx_last_dst_msg;  // previous status message of the same observation point
        int32_t idx_dtd_msg;       // data message linked to a DTA message
    };
    uint32_t symbol;             // entry of the symbol table of the function around ip_made, 0 for none
    int16_t stack_level;         // call-stack level
    int16_t isr_stack_level;     // interrupt nesting level
    uint8_t mode;                // hl_msg_mode_et bits
    uint8_t hl_error;            // hl_error_et
    uint8_t vm;                  // virtual machine, 255 for none
    uint8_t fit : 4;             // flow type of the instruction that ends the message's range
    uint8_t gui_instr_type : 4;  // flow type shown for the message
};
static_assert(sizeof(mhd_hl_msg_st) == 32, "an analysis record is 32 bytes");

// Entry of the symbol table of the analysis records: a name (owned by a code or symbol
// source) and the start its offsets count from.
struct mhd_symbol_st {
    const char* name;
    uint32_t base_addr;
};

// State of one CPU (indexed by mctrl_get_cpu_index: 0 to 5 CPU0 to CPU5, 6 CPUcs).
struct mhd_cpu_st {
    uint32_t first_ipa;    // low-level index of the CPU's first IPA, 0xFFFFFFFF until found
    uint8_t smt_opoint;    // pipeline observation point when traced, 0 when not
    uint8_t vm;            // current virtual machine, 255 after set-up
    bool cft_enabled;      // the observation block runs call-flow trace
    bool cft_static;
    uint16_t cft_shrt_fct;
    uint16_t cft_vshrt_fct;
};

// Qualifier line of a trace block: the nibble of line line_index (0 to 30). False for a line
// without trace (instance 0xFF); otherwise the trace source, whether a paragraph starts there
// and whether the trace FIFO overflowed before it.
bool mhd_qline_get_tlq(const mtsc_qline_st* qline, uint32_t line_index, uint8_t* mcds_instance,
                       bool* paragraph_start, bool* fifo_overrun);
// The next group of lines one message-decoder call gets, searched from *line_index (below 31):
// lines of one instance, the first of which may start a paragraph. False (line index 31) when
// no line with trace is left.
bool mhd_qline_get_next_tracelines(const mtsc_qline_st* qline, uint32_t* line_index, uint32_t* num_lines,
                                   uint8_t* mcds_instance, bool* paragraph_start, bool* fifo_overrun);

// Number (0 to 15) of the lowest set bit of a 16-bit watchpoint mask; 16 when none is set.
uint32_t get_first_watchpoint_index(uint32_t watchpoints);

// Memory of one of the decoder's arrays: an address range reserved for the most bytes a
// decoding can write (less under a limit of the process's address space), made usable and
// populated in large steps as the array fills. The array stays where it is while it grows
// within its range (nothing is copied), and a step takes its pages in one go: touched page by
// page, the fresh pages of a process's first decoding cost several times the decoding itself
// in page faults.
class CMhdArrayMemory {
public:
    CMhdArrayMemory() = default;
    CMhdArrayMemory(const CMhdArrayMemory&) = delete;
    CMhdArrayMemory& operator=(const CMhdArrayMemory&) = delete;
    ~CMhdArrayMemory();

    // Room for up to `bound` bytes. A bound within the reservation keeps the range, its pages
    // and what they hold; a larger one takes a new range and drops the array's content. Where
    // the address space for `bound` cannot be had, a smaller range of at least `least` bytes
    // (the array moves when it outgrows it), or the range held when it is that large.
    bool reserve(size_t bound, size_t least = SIZE_MAX);
    // The first `bytes` usable and populated, and at least `step` bytes beyond what was
    // populated (within the reservation), keeping the content. Past the reservation the
    // array moves to a larger range once (its content copied).
    bool grow(size_t bytes, size_t step);
    void* data() const { return mBase; }
    // Bytes usable and populated from data().
    size_t size() const { return mPopulated; }
    size_t reserved() const { return mReserved; }

private:
    void mRelease();

    uint8_t* mBase = nullptr;
    size_t mReserved = 0;   // bytes of address space
    size_t mUsable = 0;     // readable and writable from mBase
    size_t mPopulated = 0;  // populated from mBase (at most mUsable)
};

class CMcdsHlDecoder {
public:
    static constexpr uint32_t ADDR_INVALID = 0;
    static constexpr uint32_t MAX_NUM_MCDS = 2;
    static constexpr uint32_t NUM_MCDS = 2;
    static constexpr int STACK_LEVEL_ERROR = 0;
    static constexpr int STACK_LEVEL_OFFSET = 128;
    static constexpr int MAX_STACK_LEVEL = 512;
    static constexpr uint32_t MSM_NUM_LINES = 2048;
    static constexpr uint32_t MSM_ADDR_SIZE = 20480;
    static constexpr uint32_t MSM_SYMBOL_SIZE = 163840;
    static constexpr uint32_t MSM_SYMBOLOFFSET_SIZE = 10240;
    static constexpr uint32_t MSM_COMMENT_SIZE = 61440;
    // Entries of the per-CPU tables; CPU indexes the device knows are 0 to 6.
    static constexpr uint32_t NUM_CPU_ENTRIES = 16;
    static constexpr uint8_t MAX_CPU_INDEX = 6;
    // Message arrays never hold fewer entries.
    static constexpr uint32_t MSG_BUF_MIN = 8192;
    // Bytes the message array populates at a time when it grows: few calls for a long
    // recording, little memory beyond its last message.
    static constexpr size_t MSG_BUF_STEP = size_t(1) << 20;
    // Instructions the straight-line test of a program-trace record walks at most.
    static constexpr uint32_t MAX_SEQUENTIAL_INSTR = 200;

    // Call stack of one CPU.
    struct mhd_cpu_stack_st {
        int32_t stack_start;
        int32_t stack_level;
        int32_t isr_stack_level;
        int32_t stack_level_lowest;
        uint32_t ret_addr[MAX_STACK_LEVEL];
        uint32_t ip_called[MAX_STACK_LEVEL];
        uint32_t i_msg_call[MAX_STACK_LEVEL];
    };

    CMcdsHlDecoder();
    virtual ~CMcdsHlDecoder();
    CMcdsHlDecoder(const CMcdsHlDecoder&) = delete;
    CMcdsHlDecoder& operator=(const CMcdsHlDecoder&) = delete;

    // What binding to a configuration makes: the device it names, the message decoders and the
    // trigger-bus commentator of its generation, and an instruction decoder when the decoder's
    // own is set up for another instruction set.
    struct Binding {
        uint32_t device_type = 0;
        const mcds_device_des_t* device_des = nullptr;
        std::unique_ptr<CMcdsDecoder> mcds_decoder[MAX_NUM_MCDS];
        std::unique_ptr<CMcdsOtgbDecoder> otgb_decoder;
        std::unique_ptr<DisasmDecoder> dis_dec;
    };
    // Binds the decoder to a configuration and the device model: new message decoders and
    // trigger-bus commentator, CPU table. Decoded messages stay. Both device types agree.
    // Everything the binding needs is made before the decoder changes: a binding that runs out
    // of memory (std::bad_alloc) leaves the decoder bound as it was.
    void init(CMcdsConfigRegs* config_regs, CMcdsDeviceModel* device_model);
    // The two halves of init, for a caller that makes a binding beside other set-up steps and
    // takes it with them: make_binding reads the configuration only (it may throw
    // std::bad_alloc); take_binding binds with what was made and cannot fail.
    virtual void make_binding(CMcdsConfigRegs* config_regs, Binding* binding) const = 0;
    void take_binding(CMcdsConfigRegs* config_regs, CMcdsDeviceModel* device_model, Binding* binding) noexcept;
    // No messages shown, trace marker reset; binding, decoders and error counter stay.
    void clear();
    // After a decoding or an analysis that ran out of memory: nothing of it stays to be read
    // (no messages, trace marker reset, error counter zero); binding and decoders stay.
    void drop_decoding();

    const mcds_device_des_t* get_device_des() const { return mDeviceDes; }
    uint32_t get_device_type() const { return mDeviceType; }
    quenta_trace_marker_st* get_trace_marker() { return mTraceMarker; }
    // The error counter and the trace marker are written into records of the caller's from
    // here on (they must outlive the decoder), which keep the values they hold: the counter of
    // the last decoding stays until the next decoding, whichever decoder makes it. By default
    // they are the decoder's own.
    void bind_results(quenta_error_counter_st* error_counter, quenta_trace_marker_st* trace_marker);

    // Decoding (each refills the low-level messages from index 0). False when the message
    // array could not be had (out of memory); the messages before stay.
    bool decode_tdr(const uint8_t* tdr_data, unsigned num_bytes, uint32_t* num_msg, bool* syntax_error);
    bool decode_mtsc(const uint8_t* mtsc_data, unsigned num_mtsc, uint32_t* num_msg, bool* syntax_error, bool init);
    // Analysis of the low-level messages; init starts counters, times, stacks and marker
    // afresh. False when the analysis records could not be had (the messages are dropped).
    bool analyze(bool smart_msg_display, uint32_t* num_hl_msg, bool init);
    const quenta_error_counter_st* get_error_counter();

    // Record of shown message mi for the host: mi, or -1 (record cleared, index -1) when
    // there is no such message.
    int32_t get_msg(uint32_t mi, quenta_msg_st* msg);
    // The shown message after (before) the reference record's index that matches its point
    // (0: any) and type (UNKNOWN: any): its index with its record, or -1 with a cleared
    // record. msg may be msg_ref.
    int32_t get_next_msg(const quenta_msg_st* msg_ref, quenta_msg_st* msg) { return mGetMsgNextPrevious(msg_ref, msg, true); }
    int32_t get_previous_msg(const quenta_msg_st* msg_ref, quenta_msg_st* msg) {
        return mGetMsgNextPrevious(msg_ref, msg, false);
    }
    // Low-level index of shown message mi, -1 when none.
    int get_ll_msg_index(uint32_t mi) const
    {
        if (!mSmartMsgDisplay) return mi < mNumMsg ? static_cast<int>(mi) : -1;
        if (mi >= mNumHlMsg || mHlMsgSel == nullptr) return -1;
        // A negative entry is a shown message without low-level message.
        const int m = static_cast<int32_t>(mHlMsgSel[mi]);
        return m < static_cast<int64_t>(mNumMsg) ? m : -1;
    }
    int64_t get_time_r_of_msg(unsigned mi) const;
    // Raw view of low-level message m (a zero record for an index out of range).
    void get_tdr_msg_string(uint32_t m, mcds_tdr_msg_str_st* tms);
    int print_tdr_msg_to_tab_str(char* str, const mcds_tdr_msg_str_st* tms);
    int get_msg_str_multiline_max_num_lines() const { return MSM_NUM_LINES; }

    // ---- texts of shown messages (mcds_hl_msg_str.cpp, mcds_hl_msg_listing.cpp) ----
    // The single-line text of shown message mi (an empty record when there is no such message).
    void get_msg_string(uint32_t mi, mcds_hl_msg_str_st* ms) { mGetMsgStr(mi, ms, nullptr, nullptr); }
    // The same with the instruction listing of a program-trace message: *msm_num_lines holds on
    // entry the most listing lines wanted before the "..." line (0: the default), on return the
    // message's line count (at least 1); *msm (may be null) the listing's columns, or null when
    // the message got none.
    void get_msg_str_multiline(uint32_t mi, mcds_hl_msg_str_st* ms, unsigned* msm_num_lines,
                               const mcds_hl_msg_str_multiline_st** msm)
    {
        mGetMsgStr(mi, ms, msm_num_lines, msm);
    }
    // Line ml of the listing of shown message mi; *msm_num_lines the listing's line count (0 when
    // the message has none: ms is then its single-line record). A message the listing does not
    // belong to has its listing built first; a line at or past the count gives the record with
    // empty address, symbol, offset and comment.
    void get_msg_str_multiline_line(uint32_t mi, unsigned ml, mcds_hl_msg_str_st* ms, unsigned* msm_num_lines);
    // The listing the host reads (the columns it points into and the message they belong to)
    // set aside while texts are built for another reader, and put back when the scope ends.
    // The texts built in between go to buffers of their own.
    class ListingSetAside {
    public:
        explicit ListingSetAside(CMcdsHlDecoder& decoder);
        ~ListingSetAside();
        ListingSetAside(const ListingSetAside&) = delete;
        ListingSetAside& operator=(const ListingSetAside&) = delete;

    private:
        struct Listing;
        // Exchanges the decoder's listing with the one kept here.
        void mSwap();
        CMcdsHlDecoder& mDecoder;
        Listing* mKept;
    };
    // One TAB-separated line (no line end) of a text record into str (at least
    // MSG_TAB_STR_SIZE characters); past_index 0 for the last or only line of a message, negative
    // (line minus line count plus 1) for the lines before. Characters written; 0 for a positive
    // past_index (nothing but the NUL is written).
    static int print_msg_to_tab_str(char* str, int msg_index, const mcds_hl_msg_str_st* ms, int past_index);
    static constexpr size_t MSG_TAB_STR_SIZE = 900;
    // The default and highest line maximum of a listing.
    static constexpr uint32_t MSM_NUM_LINES_MAX_DEFAULT = 1843;
    // Drops every text the analysis records point to in code and symbol sources (the sources
    // changed and no analysis ran again).
    void drop_symbol_texts();
    // Reads the code the records and rows of the shown messages read beyond what the analysis
    // read (the straight-line runs of IPA records, an IPA's own instruction, the lines of a
    // call-flow-trace call, the symbols of their program-trace records; IPI and IPE rows show
    // what the analysis walked): so a decoding that reads the device reads it all while the
    // device is the decoding's.
    void read_rows_code();
    // Puts messages in place of a decoding (analysis tests, record files). False when out of memory.
    bool set_msgs(const mcds_msg_st* msgs, uint32_t num);

    // Read access for the layers above and the tests.
    uint32_t get_num_ll_msg() const { return mNumMsg; }
    uint32_t get_num_hl_msg() const { return mNumHlMsg; }
    const mcds_msg_st* get_ll_msg(uint32_t m) const { return m < mNumMsg ? &mMsg[m] : nullptr; }
    const mhd_hl_msg_st* get_hl_msg(uint32_t m) const {
        return m < mNumMsg && m < mNumHlMsgAllocated ? &mHlMsgAll[m] : nullptr;
    }
    // What an analysis record does not store (m a message with a record):
    // the symbol around its instruction and the instruction's offset in it (null and 0: none),
    const char* hl_symbol(uint32_t m) const { return mSymbols[mHlMsgAll[m].symbol].name; }
    uint32_t hl_symbol_offset(uint32_t m) const
    {
        const mhd_hl_msg_st& hl = mHlMsgAll[m];
        return hl.symbol != 0 ? hl.ip_made - mSymbols[hl.symbol].base_addr : 0;
    }
    // the start of the increment of an IPI or IPE (where the instruction message before it ended),
    uint32_t hl_ip_inc_start(uint32_t m) const
    {
        const uint8_t t = mMsg[m].smt.msg_type;
        const int32_t p = mHlMsgAll[m].idx_last_ip_msg;
        return (t == MCDS_SMTT_CPU_IPE || t == MCDS_SMTT_CPU_IPI) && p >= 0 ? mHlMsgAll[p].ip_next : 0;
    }
    // the function a call-flow-trace call left through another one's return (null: none).
    const char* hl_cft_jlf_tmf(uint32_t m) const;
    CMcdsDecoder* get_mcds_decoder(uint32_t instance) const { return instance < MAX_NUM_MCDS ? mMcdsDecoder[instance] : nullptr; }
    CMcdsOtgbDecoder* get_otgb_decoder() const { return mOtgbDecoder; }
    const mhd_cpu_st& get_cpu(uint32_t i_cpu) const { return mCpu[i_cpu < NUM_CPU_ENTRIES ? i_cpu : 0]; }
    uint8_t get_sideband_valid_per_opoint(mctrl_opoint_et opoint) const { return mSidebandValidPerOpoint[opoint]; }
    mctrl_time_et get_mcx_time() const { return mMcxTime; }
    bool get_smart_msg_display() const { return mSmartMsgDisplay; }
    CMcdsConfigRegs* get_config_regs() const { return mMcr; }
    // Relative time of the last trigger message found in the recording (0 when none has a time).
    int64_t get_trigger_trace_time_r() const { return mTriggerTraceTimeR; }

protected:
    // The part of a binding every generation shares: the device, and the instruction decoder
    // when the decoder's own is not set up for TriCore 1.8.
    void mMakeBindingDevice(CMcdsConfigRegs* config_regs, Binding* binding) const;
    // CPU table and sideband widths, from the bound configuration (after the message decoders).
    void mInitAfterDecoders();
    void mDeleteMcdsDecoders();
    // Frees the listing buffers, the instruction decoder, the message decoders and the
    // trigger-bus commentator.
    void mRelease();
    // A message decoder of an instance, initialised with the MUX/MUXTCRC registers at the
    // given offsets of the configuration; null when the decoder refuses the device.
    static std::unique_ptr<CMcdsDecoder> mNewMcdsDecoder(std::unique_ptr<CMcdsDecoder> decoder,
                                                         CMcdsConfigRegs* config_regs, uint32_t device_type,
                                                         uint8_t instance, uint32_t off_mux, uint32_t off_muxtcrc,
                                                         bool is_minimcds);
    void mSetOtgbDecoder(CMcdsOtgbDecoder* otgb_decoder);

    // Message arrays. The message array is reserved for the most messages a decoding can
    // give (bound_num_msg) and grows within that room.
    bool mAllocateMsgBuf(uint64_t bound_num_msg);
    // Room for extra more messages behind mNumMsg, keeping the ones there.
    bool mReserveMsg(uint32_t extra);
    bool mAllocateHlMsgBuf();
    void mResetTraceMarker();

    // CPU index of a message's observation point for the per-CPU tables: the pipeline
    // point's index (0xFF for a point without one), 0 for any other point.
    // The CPU index of a pipeline point (mctrl_get_cpu_index: 0xFF for a point without CPU) and
    // 0 for other points, from a table of the generation.
    uint8_t mGetCpuIndex(const mcds_std_msg_type_st* smt) const { return mCpuOfOpoint[smt->opoint]; }
    void mSetCpuOfOpoint();
    static bool mIsBromAddr(uint32_t addr) { return (addr & 0xDFFE0000u) == 0x8FFE0000u; }
    void mSetNoHlMsg(uint32_t m);
    void mSetNoHlMsgAndClearHlError(uint32_t m);

    // Decoding.
    void mDecoderInitMcr();
    void mAppendTrifFifoOverrun(uint8_t mcds_instance);
    // The shown-message selection: every message without HMM_NO_HL_MSG, in low-level order.
    void mSelectShownMessages();

    // ---- analysis passes, one file each; called by analyze in this order ----
    // The first walk (mcds_hl_pass_time.cpp): per message errors and ticks (the record written
    // whole), absolute and relative times, status messages, data addresses in trace.
    void mAnalyzeMessagesFirst();
    struct DstState {
        DstState();
        int32_t last_dst[256];  // the last status message of each observation point
    };
    // Steps of one message (inlined into the walk).
    [[gnu::always_inline]] inline void mAnalyzeErrorMessageAndTicks(uint32_t m, bool ifsd);
    [[gnu::always_inline]] inline void mAnalyzeTimeATimeR(uint32_t m);
    [[gnu::always_inline]] inline void mAnalyzeDstMessage(uint32_t m, DstState* state);
    [[gnu::always_inline]] inline void mAnalyzeDataSymbolInTrace(const mcds_msg_st& msg);
    // The first message with ticks is end: the records before take their times from the ticks.
    void mTimesFromTicksBefore(uint32_t end, const int64_t* time_r_start);
    void mAnalyzeCpuMessages(uint8_t i_cpu);      // program flow of one CPU
    void mAnalyzeIPxBeforeIsrStart(uint8_t i_cpu);// instruction messages before interrupt entries
    void mAnalyzeCpuStackLevel(uint8_t i_cpu);    // call-stack levels of one CPU
    void mAnalyzeDeviceSpecificMessageFilter();   // device-specific filter (both display modes)
    void mAnalyzeHlMsgOnlyPass1(bool init);       // smart display: hiding and linking
    void mAnalyzeCsa();                           // context-save-area accesses
    void mSortByTime();                           // time order of two MCDS instances
    void mAnalyzeHlMsgOnlyPass2();                // suspension time of FIFO recordings
    void mAnalyzeTraceMarker(bool init);
    // A watchpoint of the configuration triggers the trace (the marker looks for its message).
    bool mTriggerWatchpointConfigured();          // trace marker
    // ---- end of analysis passes ----

    // Values of mIdxLastIpMsg besides a message index: no instruction message of the CPU yet
    // (or since a FIFO overrun), and a program-trace FIFO error since the last one. Message 0
    // is a message like any other.
    static constexpr int32_t IDX_NONE = -1;
    static constexpr int32_t IDX_PTU_ERR = -2;
    static constexpr uint32_t FIRST_IPA_UNSET = 0xFFFFFFFFu;

    // Message m is one of the pipeline block of observation point opoint.
    bool mIsCpuMsg(uint32_t m, uint8_t opoint) const {
        return mMsg[m].smt.oblk == MCDS_OBLK_CPU && mMsg[m].smt.opoint == opoint;
    }
    // A CPU with a lower index has the same observation point (its passes cover the messages).
    bool mCpuOpointTakenBelow(uint8_t i_cpu) const;
    bool mIsMsgType(uint32_t m, uint8_t msg_type) const { return mMsg[m].smt.msg_type == msg_type; }

    // Times (mcds_hl_pass_time.cpp).
    void mAnalyzeHlMsgOnly_TimeRAndTicks(int32_t i_start, uint8_t mcds_instance);
    void mAnalyzeHlMsgOnly_TimeRAndTicks_PostTriggerMode(uint8_t mcds_instance);

    // Program flow (mcds_hl_pass_flow.cpp).
    void mAnalyzeCpuIPxMsg(uint8_t i_cpu, uint32_t m);
    void mAnalyzeCpuIPxMsg_SetFlowInstrTypeAndIpNext(uint8_t i_cpu, uint32_t m, uint64_t instr);
    void mAnalyzeCpuIPxMsg_SetErrorCountAndStatistics(uint8_t i_cpu, uint32_t m);
    // A code word read at an instruction address holds a DEBUG instruction.
    static bool mContainsDebugInstruction(uint64_t instr, bool aligned_only);

    // Instruction lookups of the program-trace messages (mcds_hl_pass_lookup.cpp). Each
    // answers whether an instruction was found; then ip_made of message m is its address and
    // content, instr and instr_aux describe the last code read.
    bool mAnalyzeCpuIPxMsg_GetInstr(uint8_t i_cpu, uint32_t m, uint32_t addr, mdm_content_st* content,
                                    uint64_t* instr, uint64_t* instr_aux);
    bool mAnalyzeCpuIPxMsg_CftGetInstrBefore(uint8_t i_cpu, uint32_t m, uint32_t addr_msg, ib_type_et ib_type,
                                             mdm_content_st* content, uint64_t* instr, uint64_t* instr_aux);
    bool mAnalyzeCpuIPxMsg_GetInstrAtEndOfIncrement(uint8_t i_cpu, uint32_t m, uint32_t addr, uint32_t incr,
                                                    mdm_content_st* content, uint64_t* instr, uint64_t* instr_aux);
    bool mAnalyzeCpuIPxMsg_GetInstrIpi0(uint8_t i_cpu, uint32_t m, uint32_t addr, mdm_content_st* content,
                                        uint64_t* instr, uint64_t* instr_aux);
    bool mAnalyzeCpuIPxMsg_HandleIpeMsg(uint8_t i_cpu, uint32_t m, uint32_t addr, uint32_t incr,
                                        mdm_content_st* content, uint64_t* instr, uint64_t* instr_aux);
    void mAnalyzeCpuIPxMsg_HandleCftIpi0(uint8_t i_cpu, uint32_t m);
    // The four code bytes at addr as the device model's get_code_value answers them; false
    // without code.
    bool mCodeWordAt(uint8_t i_cpu, uint32_t addr, uint64_t* word);
    // The instruction's symbol and code as a lookup answers them; notes it as the one found.
    void mTake(const CMcdsInstrCache::Instr& in, mdm_content_st* content, uint64_t* instr, uint64_t* instr_aux);
    // Flow type and target of instr, the code read at addr (as Decoder::get_instruction_info
    // after decoding it).
    // The instruction the lookup took is tried first.
    bool mInstrInfo(uint8_t i_cpu, uint32_t addr, uint64_t instr, tricore_flow_instr_type_et* tfit, uint32_t* target,
                    bool* absolute)
    {
        if (mFoundInstr != nullptr && mFoundInstr->decodes(i_cpu, addr, instr))
            return mFoundInstr->instruction_info(tfit, target, absolute);
        return mInstrInfoLookedUp(i_cpu, addr, instr, tfit, target, absolute);
    }
    bool mInstrInfoLookedUp(uint8_t i_cpu, uint32_t addr, uint64_t instr, tricore_flow_instr_type_et* tfit,
                            uint32_t* target, bool* absolute);
    // The symbol table entry of a name and start (added when new); 0 for no name.
    uint32_t mSymbolEntry(const char* name, uint32_t base_addr);
    void mResetSymbols();
    // Orders the call-flow-trace texts by message once the stack passes set them.
    void mSortCftJlfTmf();
    // HME_WCED for message m unless it is (or may be) the CPU's first IPA.
    void mSetWcedUnlessFirstIpa(uint8_t i_cpu, uint32_t m);

    // Instruction messages before interrupt entries, context-save areas (mcds_hl_pass_isr_csa.cpp).
    void mAnalyzeIPxBeforeIsrStart(uint8_t i_cpu, uint32_t m);
    bool mIsFirstCsaMsg(uint32_t m, uint8_t* emt, uint32_t* csa_base_addr, uint8_t* cmi, uint8_t* addr_slots_used);
    bool mIsCsaMsg(uint32_t m, uint8_t emt, uint8_t smt_opoint, uint32_t csa_base_addr, uint8_t* cmi,
                   uint8_t* addr_slots_used);

    // Call-stack levels (mcds_hl_pass_stack.cpp).
    // The levels counted into the messages: up by one at a call, down by one at a return.
    struct LevelCount {
        int32_t level = STACK_LEVEL_OFFSET;
        int32_t lowest = STACK_LEVEL_OFFSET;
        int32_t isr_level = 0;
        bool isr = false;
        bool on = true;  // false once the count stopped (levels out of range, a stack error)
    };
    // Counts message m; false when the count stops there (inlined into the walks).
    [[gnu::always_inline]] inline bool mCountStackLevel(uint32_t m, LevelCount* c);
    void mAnalyzeCpuIPxMsg_SetCallRetCft(uint8_t i_cpu, uint32_t m);
    void mCpuStackHandlingForCall(uint8_t i_cpu, uint32_t m);
    void mCpuStackHandlingForRet(uint8_t i_cpu, uint32_t m);
    void mCpuStackHandlingForRetCft(uint8_t i_cpu, uint32_t m);

    // Smart display (mcds_hl_pass_smart.cpp).
    void mAnalyzeHlMsgOnly_InitialTrsMsg();
    void mAnalyzeHlMsgOnly_IFSD_FilterStatusMsgs(uint32_t m);
    void mAnalyzeHlMsgOnly_Tc49aTc4d_VmState();
    // Display order of two MCDS instances: time, then instance, then low-level index.
    bool mMsgByTimeLess(uint32_t a, uint32_t b) const;

    // Texts (mcds_hl_msg_str.cpp): the record of shown message mi, and with msm_num_lines its
    // listing (see get_msg_str_multiline).
    void mGetMsgStr(uint32_t mi, mcds_hl_msg_str_st* ms, unsigned* msm_num_lines,
                    const mcds_hl_msg_str_multiline_st** msm);
    void mMsgStr_Ipx(uint32_t m, mcds_hl_msg_str_st* ms, bool msm);
    void mMsgStr_IpxCft(uint32_t m, mcds_hl_msg_str_st* ms, bool msm);
    void mMsgStr_IpxOperAIE(uint32_t m, mcds_hl_msg_str_st* ms);
    void mMsgStr_IpxCommentA(uint32_t m, mcds_hl_msg_str_st* ms);
    void mMsgStr_IpxCommentIE(uint32_t m, mcds_hl_msg_str_st* ms);
    void mMsgStr_IpxStack(uint32_t m, mcds_hl_msg_str_st* ms);
    void mMsgStr_Dtx(uint32_t m, mcds_hl_msg_str_st* ms);
    void mMsgStr_Dtx_CsaAccess(uint32_t m, mcds_hl_msg_str_st* ms, uint32_t* aolb);
    // Symbol and disassembly of the instruction at addr for the single-line comment.
    void mMsgStr_IpxCommentAt(uint32_t m, uint32_t addr, mcds_hl_msg_str_st* ms);
    // Listing (mcds_hl_msg_listing.cpp): the instructions addr_start to addr_end (the last one,
    // inclusive), and the two-line listing of a call-flow-trace call or return (addr2: target).
    void mMsgStr_IpxMultilineCode(uint32_t m, uint32_t addr_start, uint32_t addr_end);
    void mMsgStr_IpxCft_msm(uint32_t m, const mcds_hl_msg_str_st* msg_str, uint32_t addr2);

    // Views of a message record (mcds_hl_msg_records.cpp); m is a low-level index.
    void mGetMsgWatch(uint32_t m, uint32_t mi, quenta_msg_st* msg);
    void mGetMsgData(uint32_t m, quenta_msg_st* msg);
    void mGetMsgDta(uint32_t m, quenta_msg_st* msg);
    void mSetMtDataSideband(uint32_t m, quenta_msg_st* msg);
    void mGetMsgStatus(uint32_t m, quenta_msg_st* msg);
    void mGetMsgPtu(uint32_t m, quenta_msg_st* msg);
    void mGetMsgPtuCft(uint32_t m, quenta_msg_st* msg);
    void mGetMsgPtuIpa(uint32_t m, uint8_t i_cpu, quenta_msg_st* msg);
    void mGetMsgPtuIpie(uint32_t m, uint8_t i_cpu, quenta_msg_st* msg);
    // A run of instructions from addr_start to addr_end (the address of its last instruction);
    // with skip_first_instr the first one was shown with the previous message.
    void mGetMsgPtuSequence(uint8_t i_cpu, uint32_t addr_start, uint32_t addr_end, bool skip_first_instr,
                            quenta_msg_st* msg);
    // The code from addr_start runs in order to addr_end: no flow change but branches, at
    // most MAX_SEQUENTIAL_INSTR instructions, device and ELF code agreeing.
    bool mIsSequential(uint8_t i_cpu, uint32_t addr_start, uint32_t addr_end);
    // The walk of that test (mIsSequential keeps what it found in the decoded-instruction cache).
    bool mWalkStraight(uint8_t i_cpu, uint32_t addr_start, uint32_t addr_end);
    int32_t mGetMsgNextPrevious(const quenta_msg_st* msg_ref, quenta_msg_st* msg, bool next_not_previous);
    // The low-level message the analysis linked (an index it wrote) when it lies in this decoding.
    bool mIsLinkedMsg(int32_t idx) const { return idx >= 0 && static_cast<uint32_t>(idx) < mNumMsg; }

    // State every pass shares.
    mcds_msg_st* mMsg = nullptr;
    mhd_hl_msg_st* mHlMsgAll = nullptr;
    uint32_t* mHlMsgSel = nullptr;
    CMhdArrayMemory mMsgMemory;
    CMhdArrayMemory mHlMsgAllMemory;
    CMhdArrayMemory mHlMsgSelMemory;
    uint32_t mNumMsg = 0;
    uint32_t mNumHlMsg = 0;
    uint32_t mNumMsgAllocated = 0;
    uint32_t mNumHlMsgAllocated = 0;
    uint8_t mSidebandValidPerOpoint[256] = {};
    bool mSmartMsgDisplay = false;
    bool mIsIftg = false;
    uint32_t mDeviceType = 0;
    uint32_t mDeviceTypeVmo = 0;
    const mcds_device_des_t* mDeviceDes = nullptr;
    mkdt_aurix_gen_t mAurixGen = MKDT_AG_UNKNOWN;
    // mGetCpuIndex of each observation point for mAurixGen, and which points are pipelines.
    uint8_t mCpuOfOpoint[256] = {};
    bool mIsPipelineOpoint[256] = {};
    mcds_version_et mMcdsVersion = MCDS_VERSION_ERROR;
    CMcdsDecoder* mMcdsDecoder[MAX_NUM_MCDS] = {};
    CMcdsDeviceModel* mDeviceModel = nullptr;
    CMcdsConfigRegs* mMcr = nullptr;
    CMcdsOtgbDecoder* mOtgbDecoder = nullptr;
    mctrl_recbuf_ctrl_st mRecbufCtrl = {};
    mhd_cpu_st mCpu[NUM_CPU_ENTRIES] = {};
    int32_t mIdxLastIpMsg[NUM_CPU_ENTRIES] = {};
    mhd_cpu_stack_st mCpuStack[NUM_CPU_ENTRIES] = {};
    uint32_t mNumMsgMi[NUM_MCDS] = {};
    int32_t mIdxFirstMsg[NUM_MCDS] = {};
    int32_t mIdxFirstTsrMsg[NUM_MCDS] = {};
    bool mHasTimeA = false;
    bool mHasTimeR = false;
    bool mHasTicks = false;
    bool mAllMsgWithTimeTag = false;
    int64_t mTimeR[NUM_MCDS] = {};
    bool mLastTraceDataHadEndoftrace = false;
    mctrl_time_et mMcxTime = MCTRL_TIME_DISABLED;
    // The error counter (its sum_of_all kept with every analysis) and the trace marker: the
    // decoder's own records, or those bind_results gave.
    quenta_error_counter_st mOwnErrorCounter = {};
    quenta_trace_marker_st mOwnTraceMarker = {};
    quenta_error_counter_st* mErrorCounter = &mOwnErrorCounter;
    quenta_trace_marker_st* mTraceMarker = &mOwnTraceMarker;
    void mSumErrors();
    int64_t mTriggerTraceTimeR = 0;
    DisasmDecoder* mDisDec = nullptr;
    // Decoded instructions by address, shared by the analysis, the records and the listing; the
    // one the last lookup took (it may be refilled since: users check its address and word).
    CMcdsInstrCache mInstr;
    const CMcdsInstrCache::Instr* mFoundInstr = nullptr;
    // Messages the flow pass of a CPU gave an error (the pass counts those that keep it).
    std::vector<uint32_t> mErrorMsgs;
    // The CPU's status messages the flow pass noted for the interrupt-entry pass after it: the
    // first mNumDstMsgs entries of mHlMsgSel, whose selection is built after the CPU passes.
    uint32_t mNumDstMsgs = 0;
    // Symbols of the analysis records: entry 0 is none; an entry per name and start, found
    // again through a small open-addressing index. Emptied by every analysis.
    std::vector<mhd_symbol_st> mSymbols{mhd_symbol_st{nullptr, 0}};
    std::vector<uint32_t> mSymbolIndex;
    uint32_t mSymbolLast = 0;  // the entry found last (runs of messages share their function)
    uint32_t mSymbolEpoch = 1; // grows when the table is emptied or its names dropped
    // Call-flow-trace function texts of the calls that have one, by low-level index (sorted
    // when the stack passes are done).
    std::vector<std::pair<uint32_t, const char*>> mCftJlfTmf;
    // Multi-line instruction listing.
    mcds_hl_msg_str_st mMsmMs = {};
    mcds_hl_msg_str_multiline_st mMsmMl = {};
    uint32_t mMsmNumLines = 0;
    uint32_t mMsmNumLinesMax = 0;
    int mMsmMsgIndex = -1;
    char* mMsm_Addr = nullptr;
    char* mMsm_Symbol = nullptr;
    char* mMsm_SymbolOffset = nullptr;
    char* mMsm_Comment = nullptr;
    char* mMsmLine_Addr[MSM_NUM_LINES] = {};
    char* mMsmLine_Symbol[MSM_NUM_LINES] = {};
    char* mMsmLine_SymbolOffset[MSM_NUM_LINES] = {};
    char* mMsmLine_Comment[MSM_NUM_LINES] = {};
};

// Check of a configuration (mcds_hl_msg_listing.cpp; nothing in the library calls it): the
// status trace of observation block pob_index is on (not MCTRL_DIENC_DISABLED, as get_pob_dcu
// reports it). 0 when it is, or without a configuration model; -1 with the reason in
// *alert_str when it is off (also for a block the device lacks).
int mhdDEBUG_check_PobDcuStatusTraceDisabled(CMcdsConfigRegs* configRegs, uint32_t pob_index, const char** alert_str);

// First, second and third generation (MCDS version major 0x300 to 0x500).
class CMcdsHlDecoderAxg : public CMcdsHlDecoder {
public:
    void make_binding(CMcdsConfigRegs* config_regs, Binding* binding) const override;
};

// RC1 (MCDS version major 0x600): one MCDS instance.
class CMcdsHlDecoderRcx : public CMcdsHlDecoder {
public:
    void make_binding(CMcdsConfigRegs* config_regs, Binding* binding) const override;
};
