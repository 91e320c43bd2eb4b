// First-generation back-end of the configuration model (MCDS version 0x310).
#pragma once

#include <cstdint>

#include "mcds_config_regs_a1g2g.h"

class CMcdsConfigRegsA1g : public CMcdsConfigRegsA1g2g {
public:
    CMcdsConfigRegsA1g();
    ~CMcdsConfigRegsA1g() override;

    // ---- named register values ----
    static constexpr uint32_t RV_MCXEVT1_ON = 0xFDFDFDFD;

    // ---- device, image, registers (mcds_config_regs_a1g.cpp) ----
    void init(uint32_t device_type) override;
    bool adapt_to_device_type(uint32_t device_type) override;
    uint32_t get_num_bob_spb() override;
    uint32_t get_reg_reset_value(uint32_t addr) override;
    void init_regs() override;

    // ---- derived data, watchpoint records, sideband (mcds_config_regs_a1g_derived.cpp) ----
    void update_derived_data() override;
    uint8_t get_sideband_valid(mctrl_opoint_et opoint) override;

    // ---- record buffer and time stamps (mcds_config_regs_a1g_recbuf.cpp) ----
    void get_recbuf(mctrl_recbuf_ctrl_st* recbuf_ctrl) override;
    void set_recbuf(const mctrl_recbuf_ctrl_st* rc) override;

    // ---- observation blocks (mcds_config_regs_a1g_ob.cpp) ----
    void get_pob_opoint(uint32_t pob_index, mctrl_opoint_et* opoint) override;
    void set_pob_opoint(uint32_t pob_index, mctrl_opoint_et opoint) override;
    void get_bob_sri_opoint(uint32_t bob_index, mctrl_opoint_et* opoint) override;
    void set_bob_sri_opoint(uint32_t bob_index, mctrl_opoint_et opoint) override;
    bool get_pob_cft_config(uint32_t pob_index, bool* cft_static, uint16_t* shrt_fct, uint16_t* vshrt_fct) override;

    // ---- write and cleanup sequences (mcds_config_regs_a1g_seq.cpp) ----
    void get_config_reg_sequence(uint32_t* addr, uint32_t* value, const char** name, uint16_t* num_reg,
                                 orvo_crsv_et crsv) override;

    // ---- trace settings of this generation: program trace, data trace of the POBs,
    //      delayed trigger, performance counters, trigger bus, OCDS suspend trigger
    //      (mcds_config_regs_a1g_trace.cpp, _ptu.cpp, _otgb.cpp) ----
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
    // Writes selection 14 into the SRI BOB's byte of MCDS_MUX (with the written bit 7).
    void mBobSriSetOpointDisabled_Aurix(uint32_t bob_index);
    // Reads the point of every SRI BOB (which makes an untouched selection of BOB 1
    // explicit and refreshes mBobSriOpoint).
    void mRefreshBobSriOpoints();

    // ---- sequences ----
    bool mGetEmemConfigRegSequence(uint32_t* addr, uint32_t* value, const char** name, uint16_t* index,
                                   uint16_t capacity);
    bool mCheckRegExisting(uint16_t sel) const override;
    bool mRecBufWindowConfigured() const override;
    bool mIsTc27x() const;
    bool mIsTc29x() const;

    // ---- members ----
    mctrl_opoint_et mBobSriOpoint[2];

    // ---- trace settings ----
protected:
    mctrl_tgact_et mPobGetTgactMcx(uint32_t pob_index, bool dtu_not_ptu) const;
    void mPobSetTgactMcx(uint32_t pob_index, bool dtu_not_ptu, mctrl_tgact_et tgact);
    void mBobSriDtuGetTrig(uint32_t bob_index, pelra_dtu_ctrl_trig_st* ct) override;
    void mPobDtuGetTrig(uint32_t pob_index, pelra_dtu_ctrl_trig_st* ct);
    void mPobDtuSetTrig(uint32_t pob_index, const pelra_dtu_ctrl_trig_st* ct);
    void mPobDtuSetAddrQuali(uint32_t pob_index, const pelra_dtu_ctrl_tq_st* tq);
    void mPobDtuSetObdtm(uint32_t pob_index, mctrl_obdtm_et obdtm, mctrl_rqdop_et rqdop);
    void mPobDtuGetObdtm(uint32_t pob_index, mctrl_range_et ar_data0_ctrl, mctrl_obdtm_et* obdtm,
                         mctrl_rqdop_et* rqdop) const;
    void mPobPtuGetIpTrig(uint32_t pob_index, pelra_ptu_ctrl_st* ptu);
    void mPobPtuSetIpTrig(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu);
    // ---- end trace settings ----
};
