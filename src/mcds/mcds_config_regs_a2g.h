// Second-generation back-end of the configuration model (MCDS version 0x410, full
// MCDS and MCDSlight).
#pragma once

#include <cstdint>

#include "mcds_config_regs_a1g2g.h"

// Point of CPU n = bvTMUX - 1 for a selection 1..6: its SRI point when the CPU's field
// in rvMUX_TC_RC is 2, its pipeline point when 0 or 1; COMPLEX otherwise.
mctrl_opoint_et mcra2g_tmux_get_opoint_cpu(uint32_t bvTMUX, uint32_t rvMUX_TC_RC);

class CMcdsConfigRegsA2g : public CMcdsConfigRegsA1g2g {
public:
    CMcdsConfigRegsA2g();
    ~CMcdsConfigRegsA2g() override;

    // ---- named register values ----
    static constexpr uint32_t RV_MCXEVT1_ON = 0xFFDDDDFD;
    static constexpr uint32_t RV_MCXACT29_RECBUF_CIRCULAR_D = 0xCA;
    static constexpr uint32_t RV_FIFOWARN0 = 0x80041F00;

    // ---- device, image, registers (mcds_config_regs_a2g.cpp) ----
    void init(uint32_t device_type) override;
    bool adapt_to_device_type(uint32_t device_type) override;
    uint32_t get_num_bob_spb() override;
    uint32_t get_reg_reset_value(uint32_t addr) override;
    void init_regs() override;

    // ---- derived data, watchpoint records, sideband (mcds_config_regs_a2g_derived.cpp) ----
    void update_derived_data() override;
    uint8_t get_sideband_valid(mctrl_opoint_et opoint) override;

    // ---- record buffer and time stamps (mcds_config_regs_a2g_recbuf.cpp) ----
    void get_recbuf(mctrl_recbuf_ctrl_st* recbuf_ctrl) override;
    void set_recbuf(const mctrl_recbuf_ctrl_st* rc) override;

    // ---- observation blocks (mcds_config_regs_a2g_ob.cpp) ----
    void get_pob_opoint(uint32_t pob_index, mctrl_opoint_et* opoint) override;
    void set_pob_opoint(uint32_t pob_index, mctrl_opoint_et opoint) override;
    void get_bob_sri_opoint(uint32_t bob_index, mctrl_opoint_et* opoint) override;
    void set_bob_sri_opoint(uint32_t bob_index, mctrl_opoint_et opoint) override;
    bool get_pob_cft_config(uint32_t pob_index, bool* cft_static, uint16_t* shrt_fct, uint16_t* vshrt_fct) override;

    // ---- write and cleanup sequences (mcds_config_regs_a2g_seq.cpp) ----
    void get_config_reg_sequence(uint32_t* addr, uint32_t* value, const char** name, uint16_t* num_reg,
                                 orvo_crsv_et crsv) override;

    // ---- trace settings of this generation: program trace, data trace of the POBs,
    //      delayed trigger, performance counters, trigger bus, OCDS suspend trigger
    //      (mcds_config_regs_a2g_trace.cpp, _ptu.cpp, _otgb.cpp) ----
    void get_pob_ptu_ctrl(uint32_t pob_index, pelra_ptu_ctrl_st* ptu_ctrl) override;
    void set_pob_ptu_ctrl(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu_ctrl) override;
    void get_pob_dtu_ctrl(uint32_t pob_index, pelra_dtu_ctrl_st* dtu_ctrl) override;
    void set_pob_dtu_ctrl(uint32_t pob_index, const pelra_dtu_ctrl_st* dtu_ctrl) override;
    orvo_return_et set_mcx_delay_trigger(mctrl_trg_delay_ctrl_st ctrl) override;
    void get_mcx_delay_trigger(mctrl_trg_delay_ctrl_st* ctrl) override;
    orvo_return_et set_performance_counters(mctrl_perf_cnt_st p_ctrl) override;
    void get_performance_counters(mctrl_perf_cnt_st* p_ctrl) override;
    void get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl) override;
    void get_tg_ocds_sus(mctrl_tgact_et* tgact) override;
    void set_tg_ocds_sus(mctrl_tgact_et tgact) override;

protected:
    // ---- device and image ----
    void mAdaptToDeviceType();
    uint32_t mGetRsAdderPob(uint32_t pob_index) const override;

    // ---- observation blocks ----
    bool mAllocateOb(mctrl_opoint_et opoint) override;

    // ---- record buffer ----
    bool mRecBufIfsdSetUp() const override;

    // ---- sequences ----
    // Appends the EMEM part at *index; false when the arrays have no room left.
    bool mGetEmemConfigRegSequence(uint32_t* addr, uint32_t* value, const char** name, uint16_t* index,
                                   uint16_t capacity, orvo_crsv_et crsv);
    bool mCheckIfSequenceAgnosticStaticConfigReg(uint16_t sel) const override;
    bool mCheckRegExisting(uint16_t sel) const override;
    // Whether FIFOBOT..FIFOTOP of the image is a window inside the trace memory.
    bool mRecBufWindowConfigured() const override;

    // ---- derived data ----
    bool mCheckAcmskMskBitsSet(mctrl_opoint_et opoint);

    // ---- members ----
    bool mIsMcdsLight;
    bool mPobOpointIsCpu[6];
    char mWatchpCommentDelayedTrig[128];
    uint32_t mBaStm0;
    mctrl_trg_delay_ctrl_st mDelayCtrl;

    // ---- trace settings ----
public:
    // Lookups in the performance-counter tables: qualifier and event number of a
    // counter's event register (255 and 0 for another register), action register of a
    // counter control register (RS_MCDS_MCXACT0 for another register).
    static uint8_t get_perf_evt_eq(mcds_reg_mod_sel_et evt);
    static uint8_t get_perf_evt_num(mcds_reg_mod_sel_et evt);
    static mcds_reg_mod_sel_et get_perf_act(mcds_reg_mod_sel_et ccl);

protected:
    mctrl_tgact_et mPobGetTgactMcx(uint32_t pob_index, bool dtu_not_ptu) const;
    void mPobSetTgactMcx(uint32_t pob_index, bool dtu_not_ptu, mctrl_tgact_et tgact);
    void mBobSriDtuGetTrig(uint32_t bob_index, pelra_dtu_ctrl_trig_st* ct) override;
    void mPobDtuGetTrig(uint32_t pob_index, pelra_dtu_ctrl_trig_st* ct);
    void mPobDtuSetTrig(uint32_t pob_index, const pelra_dtu_ctrl_trig_st* ct);
    void mPobDtuSetAddrQuali(uint32_t pob_index, const pelra_dtu_ctrl_tq_st* tq);
    void mPobDtuSetMasterQuali(uint32_t pob_index, const pelra_dtu_ctrl_tq_st* tq);
    void mPobDtuSetObdtm(uint32_t pob_index, mctrl_obdtm_et obdtm, mctrl_rqdop_et rqdop);
    void mPobDtuGetObdtm(uint32_t pob_index, mctrl_range_et ar_data0_ctrl, mctrl_obdtm_et* obdtm,
                         mctrl_rqdop_et* rqdop) const;
    void mPobPtuGetIpTrig(uint32_t pob_index, pelra_ptu_ctrl_st* ptu);
    void mPobPtuSetIpTrig(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu);
    // ---- end trace settings ----
};
