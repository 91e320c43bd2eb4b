// Configuration-register model of the MCDS trace unit: the abstract model
// CMcdsConfigRegs, the global model Mcr of the library, the factories and the
// configuration records.
#pragma once

#include <cstdint>

#include "mcds_control.h"
#include "orvo_lib.h"
#include "orvo_lib_configurator.h"

namespace mcr_trace {
struct PtuRegs;
}

// Capacity a caller must give a register write sequence.
constexpr uint16_t MCDS_MAX_NUM_REGS = 1450;
// Processor observation blocks a model addresses (indexes 0 to 5).
constexpr uint32_t MCDS_MAX_NUM_POB = 6;
// SRI bus observation blocks (indexes 0 and 1).
constexpr uint32_t MCDS_MAX_NUM_BOB_SRI = 2;
// Watchpoint indexes of the MCDS itself.
constexpr uint32_t MCR_WATCHP_PER_OB_MAX_NUM = 16;
// Watchpoint indexes of one observation block.
constexpr uint32_t MCR_WATCHP_PER_OB_MAX_NUM_HW = 8;
// Text of get_mcdsconfig for a start variant the model does not serve.
constexpr const char* MCR_TXT_CRSV_NOT_SERVED = "Start variant not supported by this device";
// Text of the record check for a register of an MCDS instance the record's device lacks.
constexpr const char* MCR_TXT_REG_OF_LACKING_INSTANCE = "Register of an MCDS instance the device does not have";
// Index the record check gives when it names no register of the record.
constexpr uint32_t MCR_NO_REFUSED_REG = 0xFFFFFFFFu;
// Length of the model's last-error text.
constexpr uint32_t ERROR_STR_LEN = 256;

// 2-bit setting of one event input of an event register; input n occupies bits 2n+1..2n.
enum evt_eiq_et : uint8_t {
    EIQ_DISABLED = 0,
    EIQ_INVERTED = 1,
    EIQ_DIRECT = 2,
    EIQ_IGNORED = 3,
};

// Kind of a watchpoint record.
typedef enum _mcr_watchp_info_et {
    MCR_WATCHP_INFO_DEFAULT = 0,
    MCR_WATCHP_INFO_TRIGGER_TRACE = 1,
    MCR_WATCHP_INFO_TRIGGER_TRACE_DELAYED = 3,
    MCR_WATCHP_INFO_IFSD = 16,
} mcr_watchp_info_et;

// Watchpoint indexes of the MCDS itself with a fixed meaning.
typedef enum _mcr_watchp_mcds_virtual_et {
    MCR_WATCHP_MVIRT_RESET = 15,  // system or application reset
} mcr_watchp_mcds_virtual_et;

// One watchpoint record: explains trigger and watchpoint messages to the decoder.
struct mcr_watchp_info_st {
    mcr_watchp_info_et info;
    mctrl_opoint_et opoint;  // MCTRL_OPOINT_DISABLED: empty record
    uint32_t index;          // watchpoint index within its table row
    const char* oper;        // short name of the trigger
    const char* comment;     // explanation
};

// Software-task mode of the data trace of SRI BOB 0.
struct mcr_dtu_ctrl_stdsw_st {
    pelra_dtu_ctrl_tq_st tq;
    pelra_dtu_ctrl_trig_st trig;
    mctrl_stdsw_task_st task;
};

// Kind of configuration an SRI bus observation block holds.
typedef enum _mcr_bob_sri_config_et {
    MCR_BOB_SRI_CONFIG_NONE = 0,
    MCR_BOB_SRI_CONFIG_DEFAULT = 1,
    MCR_BOB_SRI_CONFIG_STDSW_TASK = 16,
    MCR_BOB_SRI_CONFIG_COMPLEX = 255,
} mcr_bob_sri_config_et;

// Abstract model of the MCDS configuration registers of one device. One concrete
// back-end per kind of trace unit keeps the register image; setters translate
// settings into it, getters decode them anew on every call.
class CMcdsConfigRegs {
public:
    CMcdsConfigRegs();
    virtual ~CMcdsConfigRegs();
    CMcdsConfigRegs(const CMcdsConfigRegs&) = delete;
    CMcdsConfigRegs& operator=(const CMcdsConfigRegs&) = delete;

    // ---- virtual operations, in slot order ----
    virtual void init(uint32_t device_type) = 0;                                              // 0
    virtual bool adapt_to_device_type(uint32_t device_type) = 0;                             // 1
    virtual void update_derived_data() = 0;                                                  // 2
    virtual void get_recbuf(mctrl_recbuf_ctrl_st* recbuf_ctrl) = 0;                          // 3
    virtual void set_recbuf(const mctrl_recbuf_ctrl_st* rc) = 0;                             // 4
    virtual void get_trace_buf_range(uint32_t* start_addr, uint32_t* num_bytes) = 0;         // 5
    virtual void get_emem_rv_bitmasks(uint32_t* tilect, uint32_t* tileconfig);               // 6
    virtual uint32_t get_num_bob_spb() = 0;                                                  // 7
    virtual void get_bob_spb_dcu(mctrl_dienc_et* dienc_status_trace);                        // 8
    virtual void set_bob_spb_dcu(mctrl_dienc_et dienc_status_trace);                         // 9
    virtual void get_bob_spb_tg_bus_err(mctrl_tgact_et* tgact_bus_err);                      // 10
    virtual void set_bob_spb_tg_bus_err(mctrl_tgact_et tgact_bus_err);                       // 11
    virtual void get_bob_spb_dtu_ctrl(pelra_dtu_ctrl_st* dtu_ctrl);                          // 12
    virtual void set_bob_spb_dtu_ctrl(const pelra_dtu_ctrl_st* dtu_ctrl);                    // 13
    virtual void get_bob_sri_opoint(uint32_t bob_index, mctrl_opoint_et* opoint);            // 14
    virtual void set_bob_sri_opoint(uint32_t bob_index, mctrl_opoint_et opoint);             // 15
    virtual void get_bob_sri_dcu(mctrl_dienc_et* dienc_status_trace);                        // 16
    virtual void set_bob_sri_dcu(mctrl_dienc_et dienc_status_trace);                         // 17
    virtual void get_bob_sri_tg_bus_err(mctrl_tgact_et* tgact_bus_err);                      // 18
    virtual void set_bob_sri_tg_bus_err(mctrl_tgact_et tgact_bus_err);                       // 19
    virtual void get_bob_sri_dtu_ctrl(uint32_t bob_index, pelra_dtu_ctrl_st* dtu_ctrl);      // 20
    virtual void set_bob_sri_dtu_ctrl(uint32_t bob_index, const pelra_dtu_ctrl_st* dtu_ctrl);// 21
    virtual void get_bob_dtu_ctrl_stdsw(uint32_t bob_index, mcr_dtu_ctrl_stdsw_st* dtu_ctrl);       // 22
    virtual void set_bob_dtu_ctrl_stdsw(uint32_t bob_index, const mcr_dtu_ctrl_stdsw_st* dtu_ctrl); // 23
    virtual mcr_bob_sri_config_et get_bob_sri_config(uint32_t bob_index);                    // 24
    virtual mctrl_time_et get_mcx_time() = 0;                                                // 25
    virtual void set_mcx_time(mctrl_time_et ctrl_time) = 0;                                  // 26
    virtual bool allocate_ob(mctrl_opoint_et opoint) = 0;                                    // 27
    virtual void get_pob_opoint(uint32_t pob_index, mctrl_opoint_et* opoint) = 0;            // 28
    virtual void set_pob_opoint(uint32_t pob_index, mctrl_opoint_et opoint) = 0;             // 29
    virtual void get_pob_ptu_ctrl(uint32_t pob_index, pelra_ptu_ctrl_st* ptu_ctrl) = 0;      // 30
    virtual void set_pob_ptu_ctrl(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu_ctrl) = 0;// 31
    virtual mctrl_dienc_et get_pob_dcu(uint32_t pob_index) = 0;                              // 32
    virtual void set_pob_dcu(uint32_t pob_index, mctrl_dienc_et dienc_status_trace) = 0;     // 33
    virtual void get_pob_dtu_ctrl(uint32_t pob_index, pelra_dtu_ctrl_st* dtu_ctrl) = 0;      // 34
    virtual void set_pob_dtu_ctrl(uint32_t pob_index, const pelra_dtu_ctrl_st* dtu_ctrl) = 0;// 35
    virtual void get_pob_dtu_exclude_csa(mctrl_opoint_et opoint, mctrl_addr_range_st* range) = 0;       // 36
    virtual void set_pob_dtu_exclude_csa(mctrl_opoint_et opoint, const mctrl_addr_range_st* range) = 0; // 37
    virtual bool get_pob_cft_config(uint32_t pob_index, bool* cft_static, uint16_t* shrt_fct,
                                    uint16_t* vshrt_fct) = 0;                                // 38
    virtual orvo_return_et set_mcx_delay_trigger(mctrl_trg_delay_ctrl_st ctrl) = 0;          // 39
    virtual void get_mcx_delay_trigger(mctrl_trg_delay_ctrl_st* ctrl) = 0;                   // 40
    virtual orvo_return_et set_performance_counters(mctrl_perf_cnt_st p_ctrl) = 0;           // 41
    virtual void get_performance_counters(mctrl_perf_cnt_st* p_ctrl) = 0;                    // 42
    virtual void get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl) = 0;                           // 43
    virtual void set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl) = 0;                     // 44
    virtual void get_otgb_src(mctrl_otgb_src_et* otgb_src) = 0;                              // 45
    // Fills the three arrays from index 0; *num_reg carries the capacity in and the
    // count out. A variant the model does not serve gives *num_reg = 0 and an error text.
    virtual void get_config_reg_sequence(uint32_t* addr, uint32_t* value, const char** name,
                                         uint16_t* num_reg, orvo_crsv_et crsv) = 0;         // 46
    // Same without names; *num_reg carries the capacity in and the count out.
    virtual void get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg) = 0; // 47
    virtual void get_tg_reset(mctrl_tgact_et* tgact) = 0;                                    // 48
    virtual void set_tg_reset(mctrl_tgact_et tgact) = 0;                                     // 49
    virtual void get_tg_ocds_sus(mctrl_tgact_et* tgact) = 0;                                 // 50
    virtual void set_tg_ocds_sus(mctrl_tgact_et tgact) = 0;                                  // 51
    virtual bool get_reg(uint32_t addr, uint32_t* value) = 0;                                // 52
    virtual bool set_reg(uint32_t addr, uint32_t value) = 0;                                 // 53
    // Sets the registers one by one; true when every one was set.
    virtual bool set_regs(const uint32_t* addr, const uint32_t* value, uint16_t num_reg,
                          uint16_t* num_reg_set);                                            // 54
    virtual const char* get_reg_name(uint32_t addr) = 0;                                     // 55
    virtual uint32_t get_reg_reset_value(uint32_t addr) = 0;                                 // 56
    virtual void init_regs() = 0;                                                            // 57
    virtual uint8_t get_sideband_valid(mctrl_opoint_et opoint) = 0;                          // 58

protected:
    virtual mctrl_tgact_et mGetTgactFromTrigWpMcx(mctrl_tgact_et tgact_trig, mctrl_tgact_et tgact_wp,
                                                  mctrl_tgact_et tgact_mcx);                 // 59
    virtual mcr_watchp_info_st* mGetWatchpInfo(mctrl_opoint_et opoint, uint32_t watchp_index) = 0; // 60

public:
    // ---- non-virtual services ----
    // Whether the model takes a frequency (Hz): 0 (not given) or a finite frequency above
    // 10 MHz (mctrl_takes_mcds_frequency). Negative values, NaN and infinity are not taken.
    static bool takes_mcds_frequency(float frequency);
    // Stores a frequency the model takes; refuses (false, unchanged) anything else.
    bool set_mcds_frequency(float frequency);
    float get_mcds_frequency() const { return mMcdsFrequency; }
    void set_recording_time(int64_t time64) { mRecordingTime64 = time64; }
    int64_t get_recording_time() const { return mRecordingTime64; }
    uint32_t get_num_cpu() const;
    uint32_t get_num_pob() const;
    uint32_t get_num_bob_sri() const { return mNumBobSri; }
    // Index of the observation block that observes opoint, or -1.
    int32_t get_ob_index(mctrl_opoint_et opoint, bool* is_pob_not_bob);
    // Watchpoint record of a point; null for an index out of range or no record.
    const mcr_watchp_info_st* get_watchp_info(mctrl_opoint_et opoint, uint32_t watchp_index);
    const mcds_device_des_t* get_device_des() const { return mDeviceDes; }
    uint32_t get_device_type() const { return mDeviceType; }
    bool check_device_type_matching(uint32_t device_type, bool is_minimcds) const;
    mcds_device_type_t get_mcds_device_type() const;
    bool is_minimcds() const { return mIsMiniMcds; }
    const char* get_last_error() const { return mLastError; }
    bool get_read_only() const { return mReadOnly; }
    void set_read_only(bool read_only) { mReadOnly = read_only; }
    bool get_flag_has_changed() const { return mHasChanged; }
    void reset_flag_has_changed() { mHasChanged = false; }
    // All observed points, largest first; the array lives until the next call.
    uint32_t get_active_opoints(const mctrl_opoint_et** opoint_array);
    // Builds the configuration record of a start variant (and the cleanup record when
    // cleanup is not null). False for a variant the model does not serve: the records
    // and *cleanup stay as they were, *mcdsc is null and get_last_error() says why.
    bool get_mcdsconfig(orvo_crsv_et crsv, const orvo_mcdsc_st** mcdsc, const orvo_mcdsc_st** cleanup);

protected:
    // ---- the setter rule ----
    // A setter does nothing while the model is read-only (a fresh model, or one loaded from a
    // trace record file: it says how the trace was recorded); a setting it takes marks the
    // model changed, the host's cue that the register values have to be fetched again. Every
    // setter opens with one of these helpers and touches neither flag itself.
    //
    // Opens a setter that takes what it is given: false while the model is read-only (the
    // setter returns at once); else the model is marked changed and the setter goes on.
    bool mBeginSetting()
    {
        if (mReadOnly) return false;
        mHasChanged = true;
        return true;
    }
    // Opens a trace setter that checks its record before it changes anything: false while the
    // model is read-only; else the last refusal is cleared and the setter goes on. It calls
    // mAcceptSetting() once the record is accepted, so a refused record leaves the changed
    // flag as it was.
    bool mBeginCheckedSetting()
    {
        if (mReadOnly) return false;
        mSettingRefusal = nullptr;
        return true;
    }
    // Whether a setter may change the model, for setters that check something of their own
    // before they mark the model changed with mAcceptSetting().
    bool mMayChange() const { return !mReadOnly; }
    // Marks the model changed: the setter took its setting.
    void mAcceptSetting() { mHasChanged = true; }

    void mCopyPobConfig(uint32_t pob_index_src, uint32_t pob_index_tgt);
    void mPrintCtrlTrigData(char* comment, const pelra_dtu_ctrl_trig_st* ct, uint8_t comp_width);
    void mPrintCtrlTrigIp(char* comment, mctrl_statecdtn_et statecdtn, const mctrl_addr_range_st* range);
    // Action of a POB's IP trigger (registers p at adder of the image r) from its
    // watchpoint and trace-recording parts and the time-stamp slot; stores it in
    // ptu->tgact and fills the trigger's watchpoint record of point op (comment in buf).
    void mPtuIpTrigAction(const uint32_t* r, const mcr_trace::PtuRegs& p, uint32_t adder, mctrl_tgact_et wp,
                          mctrl_tgact_et mcx, mctrl_opoint_et op, char* buf, pelra_ptu_ctrl_st* ptu);
    // Fills the record of a POB's data trigger (CPU data or trigger bus) of point op.
    void mPobDtuTrigWatchp(mctrl_opoint_et op, char* buf, const pelra_dtu_ctrl_trig_st* ct);
    // Fills the MCDS record of the delayed trigger (comment in buf).
    void mDelayWatchp(const mctrl_trg_delay_ctrl_st& d, char* buf);
    // Fills a trigger's watchpoint record (cleared first; nothing for a null record).
    void mSetTrigWatchp(mcr_watchp_info_st* w, mctrl_tgact_et tgact, mctrl_opoint_et op, const char* oper,
                        const char* comment);
    // Copies a text into mLastError (bounded, always terminated).
    void mSetLastError(const char* text);
    // First step of init: the device type, a writable unchanged model, no error text.
    void mInitState(uint32_t device_type);
    // Encodes the record-buffer registers anew from what they say (before a write
    // sequence is built); the changed flag keeps its value.
    void mReencodeRecbuf();

    uint32_t mDeviceType;
    const mcds_device_des_t* mDeviceDes;
    float mMcdsFrequency;
    int64_t mRecordingTime64;
    bool mIsMiniMcds;
    uint32_t mNumBobSri;
    char mLastError[ERROR_STR_LEN];
    bool mReadOnly;
    bool mHasChanged;
    const char* mWatchpInfoCommentReset;

    static orvo_mcdsc_st mMcdsc;
    static orvo_mcdsc_st mCleanup;

    // ---- trace settings ----
public:
    // Why the last trace setter refused its record (a constant text naming the field),
    // or null when it accepted it. A refused record changes nothing in the image.
    const char* get_setting_refusal() const { return mSettingRefusal; }
    void clear_setting_refusal() { mSettingRefusal = nullptr; }

protected:
    const char* mSettingRefusal = nullptr;
    // ---- end trace settings ----
};

// The library's configuration model; null until the first factory call.
extern CMcdsConfigRegs* Mcr;

// Factories, one per back-end (first and second generation, miniMCDS, third generation,
// RC1): each destroys the model Mcr points to, creates a new back-end, stores it in Mcr and
// returns &Mcr. A factory that cannot create its back-end leaves Mcr null.
CMcdsConfigRegs** mcr_set_to_a1g();
CMcdsConfigRegs** mcr_set_to_a2g();
CMcdsConfigRegs** mcr_set_to_mm();
CMcdsConfigRegs** mcr_set_to_a3g();
CMcdsConfigRegs** mcr_set_to_rc1();

// Whether this build has a back-end for an MCDS version.
bool mcr_backend_available(uint32_t mcds_version);

// Checks a configuration record from outside: num_reg at most 1500 and the addresses
// and values inside the 3000 words. Null when good, else the reason.
const char* mcr_check_mcdsc_bounds(const orvo_mcdsc_st* mcdsc);

// Checks a configuration record from outside as a whole (bounds, a device with a back-end
// of this build, no TC39x A-step or TC2D5ED code, and for the third generation and RC1 no
// register of an MCDS instance the device lacks: the image would hold it, but no sequence
// writes it, so the model's records and files would not give back what the record loaded):
// ORVO_RET_SUCCESS, or ORVO_RET_PARAM_VALUE_NOT_SUPPORTED with the reason in *error_text
// (when given). *refused_reg (when given) is the index in the record (0-based, the order of
// its registers, as d[i]) of the register refused for its instance, or MCR_NO_REFUSED_REG
// when the answer names no register (success included): a file reader turns the index into
// the file's line.
orvo_return_et mcr_check_mcdsc(const orvo_mcdsc_st* mcdsc, const char** error_text = nullptr,
                               uint32_t* refused_reg = nullptr);

// Rebuilds Mcr from a configuration record. The whole record is checked before the
// factory runs; a refused record leaves Mcr exactly as it was and answers
// ORVO_RET_PARAM_VALUE_NOT_SUPPORTED with the reason in *error_text (when given). When the
// factory finds no memory for the model, Mcr is null and the answer is ORVO_RET_UNKNOWN_ERROR
// "Out of memory" (callers build the model with the one in use put aside).
orvo_return_et mcr_init_with_mcdsc(const orvo_mcdsc_st* mcdsc, const char** error_text = nullptr);

// ---- trace settings ----
// Address-range conversion between the user form (two ranges, both IN or both
// OUT-OF) and the comparator form (three OUT-OF ranges; the third one enabled marks
// the IN form).
void mcr_addr_range_sort(mctrl_addr_range_st* addr_range);
void mcr_addr_range_convert_to_out_of(const mctrl_addr_range_st* ar, mctrl_addr_range_st* ar_out_of);
void mcr_addr_range_convert_from_out_of(const mctrl_addr_range_st* ar_out_of, mctrl_addr_range_st* ar);
// Sort comparator over single-byte observation points: descending order.
int mctrl_opoint_et_compare(const void* a, const void* b);
// Sign extension from bit sign_bit (1 to 63); other values give value unchanged.
int64_t mcr_convert_to_int64(uint64_t value, uint8_t sign_bit);
// Length of a watchpoint comment buffer.
constexpr uint32_t MCDS_STRLEN_COMMENT = 128;
// ---- end trace settings ----
