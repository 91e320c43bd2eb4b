// miniMCDS back-end of the configuration model (MCDS versions 0x320 and 0x420): one
// processor observation block, no bus observation blocks, an 8 KB trace RAM and a
// register map of 124 registers.
#pragma once

#include <cstdint>

#include "mcds_config_otgb_a1g2g.h"
#include "mcds_config_regs.h"
#include "mcds_regs_a1g2g_mm.h"

// Point of CPU n = bvTMUX - 1 for a selection 1..6 on a second-generation miniMCDS:
// its SRI point when the CPU's field in rvMUX_TC_RC is 2, its pipeline point when 0 or
// 1; COMPLEX otherwise.
mctrl_opoint_et mcrm_pob_get_opoint_a2g_cpu(uint32_t bvTMUX, uint32_t rvMUX_TC_RC);

// Keeps a local image of the miniMCDS registers in mMcdsReg and translates the model's settings to
// and from it. Each set_ method encodes a setting into register values, and each get_ method
// decodes the image back, answering COMPLEX wherever the registers hold a combination no setter
// writes. Several settings share MCXACT22 and MCXACT4 byte by byte, so setters mask their own byte
// instead of assigning the whole register.
class CMcdsConfigRegsMm : public CMcdsConfigRegs {
public:
    CMcdsConfigRegsMm();
    ~CMcdsConfigRegsMm() override;

    // Lower bound of a percentage trigger position: a computed pre-trigger size below 1024 bytes
    // is raised to 1024.
    static constexpr uint32_t PARAGRAPH_SIZE = 1024;
    // Gives the highest trace-RAM offset 8 * 1024 - 1 = 8191 that set_recbuf writes to FIFOTOP,
    // and the size the record buffer reports.
    static constexpr uint32_t TRAM_SIZE_KB = 8;
    // Action selector that a miniMCDS does not have.
    static constexpr uint32_t RS_ACT_NONE = 0xFFFFFFFF;

    // ---- named register values ----
    static constexpr uint32_t RV_MCXEVT2_DEFAULT = 0xFFFF7FFF;
    // Readers accept an MCXEVT2 value when every bit of this mask is set, so the bits it leaves
    // clear may differ from RV_MCXEVT2_DEFAULT without making the program trace COMPLEX.
    static constexpr uint32_t RV_MCXEVT2_MASK = 0xFFFF4FFF;
    // get_pob_cft_config treats a function action equal to this value as call-flow trace.
    static constexpr uint32_t RV_MCXACTip_ON = 0xC2000000;
    static constexpr uint32_t RV_MCXACT32_DA_SYNC = 0x0000C9C8;
    static constexpr uint32_t RV_MCXEVT11_MASK = 0xFFFFFFF3;
    static constexpr uint32_t RV_MCXACT11_ON = 0xCB;
    static constexpr uint32_t RV_MCXACT22_TD_IP = 0xCB;
    static constexpr uint32_t RV_MCXACT4_TSR_IP = 0x4B;
    // The three record-mode values of MCXACT22 differ in the top byte (0xE0, 0xCC, 0), and that
    // byte is what get_recbuf compares; set_recbuf assigns the whole register with them.
    static constexpr uint32_t RV_MCXACT22_ON = 0xE0000000;
    static constexpr uint32_t RV_MCXACT22_IFTG = 0xCC000000;
    static constexpr uint32_t RV_MCXACT22_IFSD = 0;
    // set_recbuf writes these seven values together in both FIFO modes, and get_recbuf recognises
    // a FIFO mode only when all seven registers hold exactly them.
    static constexpr uint32_t RV_MCXACT37_PARA_COUNT = 0x54;
    static constexpr uint32_t RV_MCXEVT13_PARA_COUNT = 0xFBFFFFFF;
    static constexpr uint32_t RV_MCXEVT14_PARA_COUNT_CLR = 0xEFFFFFFF;
    static constexpr uint32_t RV_MCXCCL6_PARA_COUNT = 0xE0D;
    static constexpr uint32_t RV_MCXLMT6_PARA_COUNT = 0xEFFF;
    static constexpr uint32_t RV_FIFOWARN1 = 0x80001F80;
    static constexpr uint32_t RV_MCXEVT12_FIFOWARN1 = 0xFFFEFFFF;
    // The values for MCXACT10, MCXCCL7, MCXEVT7 and MCXACT24 are written only in IFSD mode; IFTG
    // mode puts those four registers back to their reset values.
    static constexpr uint32_t RV_MCXACT10_IFSD = 0x27000000;
    static constexpr uint32_t RV_MCXCCL7_IFSD_SUSPEND = 0xC;
    static constexpr uint32_t RV_MCXLMT7_IFSD_SUSPEND = 0;
    static constexpr uint32_t RV_MCXEVT7_IFSD_SUSPEND = 0xBFFFFFFF;
    static constexpr uint32_t RV_MCXACT24_IFSD_SUSPEND = 0xC7;
    // get_mcx_time decodes the time mode from the exact pair of MCXACT0 and MCXACT21 values, so
    // these two and RV_MCXACT21_TICKS must stay in step with it.
    static constexpr uint32_t RV_MCXACT0_TSR_AT_PARA = 0x5F;
    static constexpr uint32_t RV_MCXACT0_TSR_BY_TRIG = 0xE0;
    static constexpr uint32_t RV_MCXACT21_TICKS = 0xA70000;

    // ---- device, image, registers, sequences (mcds_config_regs_mm.cpp) ----
    void init(uint32_t device_type) override;
    bool adapt_to_device_type(uint32_t device_type) override;
    void get_trace_buf_range(uint32_t* start_addr, uint32_t* num_bytes) override;
    uint32_t get_num_bob_spb() override { return 0; }
    bool get_reg(uint32_t addr, uint32_t* value) override;
    bool set_reg(uint32_t addr, uint32_t value) override;
    const char* get_reg_name(uint32_t addr) override;
    uint32_t get_reg_reset_value(uint32_t addr) override;
    void init_regs() override;
    void get_config_reg_sequence(uint32_t* addr, uint32_t* value, const char** name, uint16_t* num_reg,
                                 orvo_crsv_et crsv) override;
    void get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg) override;

    // ---- derived data, watchpoint records, sideband ----
    void update_derived_data() override;
    uint8_t get_sideband_valid(mctrl_opoint_et opoint) override;

    // ---- observation block (mcds_config_regs_mm_ob.cpp) ----
    bool allocate_ob(mctrl_opoint_et opoint) override;
    // Also refreshes mMctrlOpcpuCpu from the image, so merely reading the point changes the flag
    // that the program-trace and data-qualification setters depend on.
    void get_pob_opoint(uint32_t pob_index, mctrl_opoint_et* opoint) override;
    void set_pob_opoint(uint32_t pob_index, mctrl_opoint_et opoint) override;
    bool get_pob_cft_config(uint32_t pob_index, bool* cft_static, uint16_t* shrt_fct, uint16_t* vshrt_fct) override;

    // ---- trace settings (mcds_config_regs_mm_trace.cpp) ----
    mctrl_dienc_et get_pob_dcu(uint32_t pob_index) override;
    void set_pob_dcu(uint32_t pob_index, mctrl_dienc_et dienc_status_trace) override;
    void get_pob_dtu_ctrl(uint32_t pob_index, pelra_dtu_ctrl_st* dtu_ctrl) override;
    void set_pob_dtu_ctrl(uint32_t pob_index, const pelra_dtu_ctrl_st* dtu_ctrl) override;
    void get_pob_dtu_exclude_csa(mctrl_opoint_et opoint, mctrl_addr_range_st* range) override;
    void set_pob_dtu_exclude_csa(mctrl_opoint_et opoint, const mctrl_addr_range_st* range) override;
    void get_pob_ptu_ctrl(uint32_t pob_index, pelra_ptu_ctrl_st* ptu_ctrl) override;
    void set_pob_ptu_ctrl(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu_ctrl) override;
    void get_tg_reset(mctrl_tgact_et* tgact) override;
    void set_tg_reset(mctrl_tgact_et tgact) override;
    void get_tg_ocds_sus(mctrl_tgact_et* tgact) override;
    void set_tg_ocds_sus(mctrl_tgact_et tgact) override;

    // ---- record buffer, time stamps, delayed trigger, counters (mcds_config_regs_mm_recbuf.cpp) ----
    void get_recbuf(mctrl_recbuf_ctrl_st* recbuf_ctrl) override;
    void set_recbuf(const mctrl_recbuf_ctrl_st* rc) override;
    // The setter writes one of four exact MCXACT0/MCXACT21 pairs and changes nothing for COMPLEX;
    // the getter answers COMPLEX for any other pair.
    mctrl_time_et get_mcx_time() override;
    void set_mcx_time(mctrl_time_et ctrl_time) override;
    // Accepts any delay-trigger setting and returns success without touching the image; the getter
    // always reports a zeroed record.
    orvo_return_et set_mcx_delay_trigger(mctrl_trg_delay_ctrl_st ctrl) override;
    void get_mcx_delay_trigger(mctrl_trg_delay_ctrl_st* ctrl) override;
    // The setter always refuses with ORVO_RET_FUNCTION_NOT_SUPPORTED and leaves a refusal text;
    // the getter reports a zeroed record.
    orvo_return_et set_performance_counters(mctrl_perf_cnt_st p_ctrl) override;
    void get_performance_counters(mctrl_perf_cnt_st* p_ctrl) override;

    // ---- trigger bus (mcds_config_regs_mm.cpp) ----
    void get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl) override;
    void set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl) override;
    void get_otgb_src(mctrl_otgb_src_et* otgb_src) override;

    // Image value of a selector (tests and the decoder's views).
    uint32_t get_image(uint16_t sel) const { return sel < RS_MINIMCDS_REG_NUM ? mMcdsReg[sel] : 0; }
    uint32_t get_mcds_version() const;

protected:
    mctrl_tgact_et mGetTgactFromTrigWpMcx(mctrl_tgact_et tgact_trig, mctrl_tgact_et tgact_wp,
                                          mctrl_tgact_et tgact_mcx) override;
    mcr_watchp_info_st* mGetWatchpInfo(mctrl_opoint_et opoint, uint32_t watchp_index) override;

private:
    // When true, the second-generation multiplexer layout is used and the data-trace qualification
    // also writes the access-class registers TCXACBND0, TCXACRNG0 and TCXACMSK0; otherwise the
    // TC29x layout is used.
    bool mIsVersion4xx() const;
    void mAdaptToDeviceType();
    evt_eiq_et mGetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num) const;
    void mSetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num, evt_eiq_et eiq);
    // get_recbuf uses the check to recognise the non-FIFO modes, and the setters use
    // mRegSetResetValue to return registers they no longer need.
    bool mRegCheckHasResetValue(uint16_t sel) const;
    void mRegSetResetValue(uint16_t sel);
    bool mCheckIfSequenceAgnosticStaticConfigReg(uint16_t sel) const;
    bool mMcdsRegIsMcxCounterCCLx(uint16_t sel) const;
    void mGetConfigRegSequenceTRAM(uint32_t* addr, uint32_t* value, const char** name, uint32_t* num_reg);

    // observation block
    void mPobGetOpoint_TC29x(mctrl_opoint_et* opoint) const;
    void mPobGetOpoint_A2g(mctrl_opoint_et* opoint) const;
    void mPobSetOpoint_TC29x(mctrl_opoint_et opoint);
    void mPobSetOpoint_A2g(mctrl_opoint_et opoint);
    void mClearPobTrace();

    // data trace
    void mPobDtuGetAddrQuali(pelra_dtu_ctrl_tq_st* tq) const;
    void mPobDtuSetAddrQuali(const pelra_dtu_ctrl_tq_st* tq);
    bool mPobDtuGetACTdtqState(uint32_t value, bool* enabled, bool* pq) const;
    void mPobDtuGetObdtm(mctrl_range_et ar_data0_ctrl, mctrl_obdtm_et* obdtm, mctrl_rqdop_et* rqdop) const;
    void mPobDtuSetObdtm(mctrl_obdtm_et obdtm, mctrl_rqdop_et rqdop);
    bool mDtuTrigValid(const pelra_dtu_ctrl_trig_st* ct) const;
    void mPobDtuGetTrig(pelra_dtu_ctrl_trig_st* ct);
    void mPobDtuSetTrig(const pelra_dtu_ctrl_trig_st* ct);
    void mPobDtuGetTrigAcctp(mctrl_acctp_et* acctp) const;
    void mPobDtuSetTrigAcctp(mctrl_acctp_et acctp);
    bool mDtuCtrlValid(const pelra_dtu_ctrl_st* ctrl) const;

    // program trace
    void mPobPtuSetPtm(mctrl_pobptm_et pobptm);
    void mPobPtuGetPtm(mctrl_pobptm_et* pobptm) const;
    void mPobPtuSetIpQuali(const pelra_ptu_ctrl_st* ptu);
    void mPobPtuGetIpQuali(pelra_ptu_ctrl_st* ptu) const;
    void mPobPtuSetIpTrig(const pelra_ptu_ctrl_st* ptu);
    void mPobPtuGetIpTrig(pelra_ptu_ctrl_st* ptu);
    bool mPtuCtrlValid(const pelra_ptu_ctrl_st* ptu) const;

    // record buffer
    void mInitmRecBufCtrl();
    void mSetRecBufTriggerTracePosition();
    void mGetRecBufTriggerTracePosition();

    CMcdsConfigOtgbA1g2g mOtgb;
    uint8_t mPob2CpuMapping[6];
    uint8_t mCpu2PobMapping[16];
    mcr_watchp_info_st mWatchpInfo[8];
    // The watchpoint record's comment points into this buffer, so the text stays valid while the
    // object lives and is rewritten at each read of the data trigger.
    char mWatchpCommentPobDtu[128];
    char mWatchpCommentPobIp[128];
    uint32_t mBaMcds;
    uint32_t mRaMcdsEnd;
    uint32_t mBaTramRam;
    uint32_t mRaTramRamEnd;
    uint32_t mBaStm0;
    // Register image indexed by the RS_MINIMCDS_* selectors and by the mRsAct_* selectors; every
    // getter decodes from it, so a loaded image and one built by the setters are read the same
    // way.
    uint32_t mMcdsReg[RS_MINIMCDS_REG_NUM];
    // Rebuilt by mInitmRecBufCtrl at every get_recbuf and set_recbuf. set_mcx_time, mPobPtuSetPtm
    // and set_tg_ocds_sus read its mode, so they see the mode of the last of those calls, not the
    // current registers.
    mctrl_recbuf_ctrl_st mRecBufCtrl;
    // True while the observation point is a CPU pipeline point; written by get_pob_opoint and both
    // opoint setters. When false, set_pob_ptu_ctrl writes a zeroed program-trace record and the
    // data-trace code clears bit 0x4000 of the access-class masks.
    bool mMctrlOpcpuCpu;
    // Selectors into mMcdsReg of the action registers used by data and program trace.
    // mRsAct_DtuRdat may be RS_ACT_NONE, and each use in the trace code checks for that before
    // indexing.
    uint32_t mRsAct_DtuRdat;
    uint32_t mRsAct_DtuRadr;
    uint32_t mRsAct_PtuFlow;
    uint32_t mRsAct_PtuFunc;
    uint32_t mRsAct_PtuInstr;
};

// Factory of the miniMCDS back-end.
CMcdsConfigRegs** mcr_set_to_mm();
