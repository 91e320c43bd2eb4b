// Shared core of the third-generation (TC4xx, MCDS 0x500) and RC1 (0x600) back-ends:
// both keep the same register image of up to two MCDS instances and the trace
// interface, with the same observation blocks, sequences, record buffer, triggers and
// trace-setting encodings. The subclasses add the device list and the few rules in
// which the two differ (the virtual hooks below). Not part of the model's interface.
#pragma once

#include <cstdint>

#include "mcds_config_otgb_a3g.h"
#include "mcds_config_regs.h"
#include "mcds_config_regs_soc_a3g.h"
#include "mcds_config_regs_trace_common.h"
#include "mcds_regs_a3g.h"

namespace mcr_internal {
struct SeqWriter;
}

class CMcdsConfigRegsA3gRc1 : public CMcdsConfigRegs {
public:
    ~CMcdsConfigRegsA3gRc1() override;

    // ---- named register values ----
    static constexpr uint32_t PARAGRAPH_SIZE = 4096;
    static constexpr uint16_t NUM_SEL_M0 = 829;  // instance-1 twin: selector + 829, offset + 0x40000
    static constexpr uint16_t SEL_TRIF0 = 1394;
    static constexpr uint16_t POB_BLOCK_START = 234;  // TCX selector of M0
    static constexpr uint16_t POB_BLOCK_COPIED = 131;  // DCSTS .. IPBND5 (IPRNG5 is set by nothing)
    static constexpr uint32_t WINDOW_SIZE = 0x102000;
    // Debug configuration (HRA) of CPU0; those of CPU n lie n x 0x40000 above it, their HRB
    // and HRHV 0x10000 and 0x20000 above those.
    static constexpr uint32_t ADDR_CPU0_HRA_DBGCFG = 0xF881FD4C;
    // Record buffer and time stamps
    static constexpr uint32_t RV_M0_MCXEVT1_ON = 0xFFDFDDFD;
    static constexpr uint32_t RV_M0_MCXEVT1_ON_TC49A = 0xFFDDDDFD;
    static constexpr uint32_t RV_M1_MCXEVT1_ON = 0xFFDFFFFD;
    static constexpr uint32_t RV_MCXACT29_RECBUF_STOP_FULL = 0xE0;
    static constexpr uint32_t RV_MCXACT29_RECBUF_CIRCULAR = 0xA1;
    static constexpr uint32_t RV_MCXACT29_RECBUF_CIRCULAR_D = 0xCA;
    static constexpr uint32_t RV_MCXACT29_RECBUF_FIFO = 0x00;
    static constexpr uint32_t RV_MCXACT29_CROSSTRIG3 = 0x51000000;
    static constexpr uint32_t RV_MCXEVT17_CROSSTRIG3 = 0xFFFBFFFF;
    static constexpr uint32_t RV_MCXEVT13_TBUF_WM = 0xFFFFFFFB;
    static constexpr uint32_t RV_MCXEVT14_TBUF_WM = 0xFFFFFFF7;
    static constexpr uint32_t RV_TBUFWMLV_MCDS4P = 0x2003E0;
    static constexpr uint32_t RV_TBUFWMLV_MCDS2P = 0x2001E0;
    static constexpr uint32_t RV_MCXACT9_IFSD = 0x3E000000;
    static constexpr uint32_t RV_MCXCCL14_IFSD_SUSPEND = 0xE0D;
    static constexpr uint32_t RV_MCXLMT14_IFSD_SUSPEND = 0;
    static constexpr uint32_t RV_MCXEVT23_IFSD_SUSPEND = 0xEFFFFFFF;
    static constexpr uint32_t RV_MCXACT31_FIFO_IFSD = 0xD7;
    static constexpr uint32_t RV_MCXACT0_TSR_AT_PARA = 0x5F;
    static constexpr uint32_t RV_MCXACT0_TSR_BY_TRIG = 0xE0;
    static constexpr uint32_t RV_MCXACT28_TICKS = 0xB70000;
    // Fixed triggers
    static constexpr uint32_t RV_TCEVT13_DCU_SHUTDN = 0xFBFFFFFF;
    static constexpr uint32_t RV_TCACT16_TG_DCU = 0xCD;
    static constexpr uint32_t RV_TCACT19_TG_DCU = 0xCD0000;
    static constexpr uint32_t RV_MCXEVT15_SUS = 0xFFFFFFFE;
    static constexpr uint32_t RV_MCXACT8_SUS = 0x4F0000;
    static constexpr uint32_t RV_MCXACT29_SUS = 0x4F0000;
    // Status, data and program trace of the POBs
    static constexpr uint32_t RV_TCEVT10_DCU_ON = 0xFDFFFFFF;
    static constexpr uint32_t RV_TCACT0_ON = 0xCA000000;
    static constexpr uint32_t RV_EVT_ON = 0xFFFFFFFF;
    static constexpr uint32_t RV_TCEVT6_MASK = 0xCFCC0FFF;
    static constexpr uint32_t RV_TCEVT4_MASK = 0xCFB0FCFF;
    static constexpr uint32_t RV_TCACTdtq_ON = 0xC6;
    static constexpr uint32_t RV_TCACTdtq_byPTU = 0xC80000;
    static constexpr uint32_t RV_TCACTdtq_byPTU_OR_ON = 0xC800C6;
    static constexpr uint32_t RV_TCACT19_TG_DTU = 0xC4;
    static constexpr uint32_t RV_TCACT19_TG_PTU = 0xC5;
    static constexpr uint32_t RV_TCACT23_TST_DTU = 0xC4;
    static constexpr uint32_t RV_TCACTip_ON = 0xC8000000;
    static constexpr uint32_t RV_SPBEVT0_MASK = 0xCFFCFFD5;
    static constexpr uint32_t RV_SPBEVT1_MASK = 0xCFFBF33F;
    static constexpr uint32_t RV_SPBACT_RW_ON = 0xC0;
    static constexpr uint32_t RV_SPBACT10_TG_DTU = 0xC1;
    static constexpr uint32_t RV_SPBACT14_TST_DTU = 0xC100;

    // ---- device, image and register access (mcds_config_regs_a3grc1.cpp) ----
    void init(uint32_t device_type) override;
    bool adapt_to_device_type(uint32_t device_type) override;
    void init_regs() override;
    bool get_reg(uint32_t addr, uint32_t* value) override;
    bool set_reg(uint32_t addr, uint32_t value) override;
    // Also gives a record that fills the trace buffers without an operation mode (a NO_START
    // record written before NO_START carried it) the mode of its record buffer.
    bool set_regs(const uint32_t* addr, const uint32_t* value, uint16_t num_reg, uint16_t* num_reg_set) override;
    const char* get_reg_name(uint32_t addr) override;
    uint32_t get_reg_reset_value(uint32_t addr) override;
    // No trace memory window of the first- and second-generation kind: an empty range.
    void get_trace_buf_range(uint32_t* start_addr, uint32_t* num_bytes) override;

    // ---- sequences (mcds_config_regs_a3grc1_seq.cpp) ----
    void get_config_reg_sequence(uint32_t* addr, uint32_t* value, const char** name, uint16_t* num_reg,
                                 orvo_crsv_et crsv) override;
    void get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg) override;

    // ---- record buffer and time stamps (mcds_config_regs_a3grc1_recbuf.cpp) ----
    void get_recbuf(mctrl_recbuf_ctrl_st* recbuf_ctrl) override;
    void set_recbuf(const mctrl_recbuf_ctrl_st* rc) override;
    mctrl_time_et get_mcx_time() override;
    void set_mcx_time(mctrl_time_et ctrl_time) override;

    // ---- observation blocks (mcds_config_regs_a3grc1_ob.cpp) ----
    bool allocate_ob(mctrl_opoint_et opoint) override;
    void get_pob_opoint(uint32_t pob_index, mctrl_opoint_et* opoint) override;
    void set_pob_opoint(uint32_t pob_index, mctrl_opoint_et opoint) override;
    void get_pob_ptu_ctrl(uint32_t pob_index, pelra_ptu_ctrl_st* ptu_ctrl) override;
    void set_pob_ptu_ctrl(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu_ctrl) override;
    bool get_pob_cft_config(uint32_t pob_index, bool* cft_static, uint16_t* shrt_fct, uint16_t* vshrt_fct) override;

    // ---- status and data trace, fixed triggers (mcds_config_regs_a3grc1_trace.cpp) ----
    mctrl_dienc_et get_pob_dcu(uint32_t pob_index) override;
    void set_pob_dcu(uint32_t pob_index, mctrl_dienc_et dienc_status_trace) override;
    void get_pob_dtu_ctrl(uint32_t pob_index, pelra_dtu_ctrl_st* dtu_ctrl) override;
    void set_pob_dtu_ctrl(uint32_t pob_index, const pelra_dtu_ctrl_st* dtu_ctrl) override;
    void get_pob_dtu_exclude_csa(mctrl_opoint_et opoint, mctrl_addr_range_st* range) override;
    void set_pob_dtu_exclude_csa(mctrl_opoint_et opoint, const mctrl_addr_range_st* range) override;
    void get_bob_spb_dtu_ctrl(pelra_dtu_ctrl_st* dtu_ctrl) override;
    void set_bob_spb_dtu_ctrl(const pelra_dtu_ctrl_st* dtu_ctrl) override;
    void get_tg_reset(mctrl_tgact_et* tgact) override;
    void set_tg_reset(mctrl_tgact_et tgact) override;
    void get_tg_ocds_sus(mctrl_tgact_et* tgact) override;
    void set_tg_ocds_sus(mctrl_tgact_et tgact) override;

    // ---- program trace and delayed trigger (mcds_config_regs_a3grc1_ptu.cpp) ----
    orvo_return_et set_mcx_delay_trigger(mctrl_trg_delay_ctrl_st ctrl) override;
    void get_mcx_delay_trigger(mctrl_trg_delay_ctrl_st* ctrl) override;

    // ---- derived data, sideband, performance counters (mcds_config_regs_a3grc1_derived.cpp) ----
    void update_derived_data() override;
    uint8_t get_sideband_valid(mctrl_opoint_et opoint) override;
    orvo_return_et set_performance_counters(mctrl_perf_cnt_st p_ctrl) override;
    void get_performance_counters(mctrl_perf_cnt_st* p_ctrl) override;

    // ---- trigger bus (mcds_config_regs_a3grc1_otgb.cpp) ----
    void get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl) override;
    void set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl) override;
    void get_otgb_src(mctrl_otgb_src_et* otgb_src) override;

    // ---- the MCDS instances of a device, from its descriptor alone ----
    // Which instances a device of this core has: instance 1 alone with 2 POBs, instance 0
    // alone with 4, both with 6; none for another count or an MCDS base other than
    // 0xFA000000.
    static void instances_of(const mcds_device_des_t* des, bool* has_mcds0, bool* has_mcds1);
    // Whether an absolute address is a register of an MCDS instance the device lacks
    // (instance 0: offsets below 0x40000, instance 1: 0x4xxxx). Such a register never reaches
    // the device: no sequence writes it. Trace-buffer memory, the trace interface, offsets
    // that name no register and addresses outside the trace module are of no instance.
    static bool is_reg_of_lacking_instance(const mcds_device_des_t* des, uint32_t addr);

    // ---- for tests and the decoder ----
    bool has_mcds0() const { return mHasMcds0; }
    bool has_mcds1() const { return mHasMcds1; }
    uint32_t reg_value(uint16_t sel) const { return sel < RS_TM_REG_NUM ? mReg[sel] : 0; }
    const CMcdsConfigOtgbA3g& otgb() const { return mOtgb; }
    const CMcdsConfigRegsSocA3g& soc() const { return mConfigRegsSoc; }

protected:
    CMcdsConfigRegsA3gRc1();

    // ---- what the subclasses settle ----
    // Whether the device type (step cleared) is one of the back-end's devices.
    virtual bool mDeviceAccepted(uint32_t family) const = 0;
    // Whether set_reg refuses registers of an absent instance (the third generation does).
    virtual bool mAbsentInstanceRefused() const = 0;
    // Whether the image may be turned into a sequence (registers of an absent instance at reset).
    virtual bool mCheckRegConsistency() const = 0;
    // Changes to the image before a sequence is built (silicon workarounds).
    virtual void mApplyWorkarounds(orvo_crsv_et /*crsv*/) {}
    // Default size of the on-chip trace buffer in KB.
    virtual uint32_t mGetRecBufSizeKb() const = 0;
    // Whether a trigger bus in use needs the CBS block of the sequence.
    virtual bool mOtgbNeedsCbs() const = 0;
    // The qualification written for a PQ_ONLY data trace.
    virtual void mPqOnlyQuali(pelra_dtu_ctrl_tq_st* tq) const = 0;

    // ---- image helpers ----
    void mAdaptToDeviceType();
    bool mCheckRegExisting(uint16_t sel) const;
    bool mRegCheckHasResetValue(uint16_t sel) const;
    void mRegSetResetValue(uint16_t sel);
    evt_eiq_et mGetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num) const;
    void mSetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num, evt_eiq_et eiq);
    // An instance-0 selector of the common part (0..233) in every present instance;
    // selectors outside that part are ignored.
    void mSetRegAllMcdsInstances(uint16_t sel, uint32_t value, uint32_t mask);
    void mSetRegAllMcdsInstancesResetValue(uint16_t sel);
    // The value of the present instance (M0 where it exists); false when two present
    // instances disagree (or for a selector outside the common part).
    bool mGetRegAllMcdsInstances(uint16_t sel, uint32_t* value) const;
    // Selector of the first present instance's twin of an instance-0 selector.
    uint16_t mSelFirstInstance(uint16_t sel) const { return mHasMcds0 ? sel : static_cast<uint16_t>(sel + NUM_SEL_M0); }
    // Whether every register of an instance holds its reset value.
    bool mInstanceAtReset(bool m1) const;

    // ---- POB helpers ----
    bool mCheckPobIndex(uint32_t pob_index) const;
    uint32_t mGetRsAdderPob(uint32_t pob_index) const;
    // Selector of a POB's register given by its TCX selector of instance 0.
    uint16_t mPobSel(uint32_t pob_index, uint16_t tcx_sel) const
    {
        return static_cast<uint16_t>(tcx_sel + mGetRsAdderPob(pob_index));
    }
    bool mPobCheckOpointSupported(uint32_t pob_index, mctrl_opoint_et opoint) const;
    bool mPobShiftOpoint(uint32_t pob_index);
    void mPobConfigCopy(uint32_t pi_target, uint32_t pi_source);
    void mPobConfigClean(uint32_t pob_index);
    // Multiplexer field of a POB in its instance's MUX, MUXTCRC and PALTIMER.
    uint32_t mPobField(uint32_t pob_index) const { return pob_index == 5 ? 3 : (pob_index == 4 ? 0 : pob_index); }
    uint16_t mPobInstanceSel(uint32_t pob_index, uint16_t m0_sel) const
    {
        return pob_index >= 4 ? static_cast<uint16_t>(m0_sel + NUM_SEL_M0) : m0_sel;
    }
    // Whether a refusal text was set for a POB index the device does not have.
    bool mPobIndexAccepted(uint32_t pob_index);

    // ---- record buffer ----
    uint32_t mGetRvMcxevt1On(uint8_t mcds_index) const;
    void mSetRegAllMcdsInstancesMcxevt1On();
    void mCheckRegAllMcdsInstancesMcxevt1On(bool* disabled, bool* complex) const;
    void mSetRecBufTriggerTracePosition();
    void mGetRecBufTriggerTracePosition();
    // MCXACT84 = the agreed MCXACT29 without its OCDS-suspend byte.
    void mMirrorMcxact84();
    // Whether every present instance holds the value in the register.
    bool mAllInstancesHold(uint16_t sel, uint32_t value) const;
    // Whether the image holds the suspend set-up of FIFO_IFSD (the trace buffers in FIFO
    // operation and the suspend registers; not the mode byte of MCXACT29, which a delayed
    // trigger rewrites): the device is suspended when the buffer fills, and the sequence
    // prepares the CBS and the CPUs for it.
    bool mRecBufIfsdSetUp() const;
    // The suspend registers of FIFO_IFSD in every present instance.
    bool mRecBufSuspendRegsSet() const;
    // Operation mode of the trace interface for the record buffer the image describes, as
    // set_recbuf writes it: RAM, the trace buffers as a FIFO, or plain trace buffers. With
    // cpus_suspend the sequence prepared the CPUs for a suspending FIFO.
    uint32_t mRecBufOperationMode(bool cpus_suspend) const;

    // ---- trace settings ----
    mctrl_tgact_et mGetTgactWp(uint16_t rs_act, uint8_t evt_reg_index) const;
    void mSetTgactWp(uint16_t rs_act, uint8_t evt_reg_index, mctrl_tgact_et tgact);
    mctrl_tgact_et mPobGetTgactMcx(uint32_t pob_index, bool dtu_not_ptu) const;
    void mPobSetTgactMcx(uint32_t pob_index, bool dtu_not_ptu, mctrl_tgact_et tgact);
    void mPobDtuSetAddrQuali(uint32_t pob_index, const pelra_dtu_ctrl_tq_st* tq);
    void mPobDtuGetAddrQuali(uint32_t pob_index, pelra_dtu_ctrl_tq_st* tq) const;
    void mPobDtuSetMasterQuali(uint32_t pob_index, const pelra_dtu_ctrl_tq_st* tq);
    void mPobDtuSetObdtm(uint32_t pob_index, mctrl_obdtm_et obdtm, mctrl_rqdop_et rqdop);
    void mPobDtuGetObdtm(uint32_t pob_index, mctrl_range_et ar_data0_ctrl, mctrl_obdtm_et* obdtm,
                         mctrl_rqdop_et* rqdop) const;
    void mPobDtuSetTrig(uint32_t pob_index, const pelra_dtu_ctrl_trig_st* ct);
    void mPobDtuGetTrig(uint32_t pob_index, pelra_dtu_ctrl_trig_st* ct);
    void mBobSpbDtuSetTrig(const pelra_dtu_ctrl_trig_st* ct);
    void mBobSpbDtuGetTrig(pelra_dtu_ctrl_trig_st* ct);
    void mPobPtuSetIpTrig(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu);
    void mPobPtuGetIpTrig(uint32_t pob_index, pelra_ptu_ctrl_st* ptu);
    mcr_watchp_info_st* mGetWatchpInfo(mctrl_opoint_et opoint, uint32_t watchp_index) override;
    bool mCheckAcmskMskBitsSet(mctrl_opoint_et opoint) const;
    bool mCheckAcmskMskBitsSet_Tc49xA(mctrl_opoint_et opoint) const;
    // Registers the generic pass of the sequence writes when they differ from reset.
    bool mCheckIfSequenceAgnosticStaticConfigReg(uint16_t sel) const;
    // Why a loaded image cannot be turned into a sequence (null: it can).
    const char* mSequenceRefusal() const;

    // ---- members ----
    CMcdsConfigOtgbA3g mOtgb;
    uint8_t mPob2CpuMapping[6];
    uint8_t mCpu2PobMapping[16];
    bool mPobOpointIsCpu[6];
    uint8_t mPobReserved = 0;  // POBs whose point is being moved (bit per index)
    mcr_watchp_info_st mWatchpInfo[7][8];
    mcr_watchp_info_st mWatchpInfoMcds[16];
    char mWatchpCommentMcx[MCDS_STRLEN_COMMENT];
    char mWatchpCommentDelayedTrig[MCDS_STRLEN_COMMENT];
    char mWatchpCommentPobDtu[6][MCDS_STRLEN_COMMENT];
    char mWatchpCommentPobIp[6][MCDS_STRLEN_COMMENT];
    char mWatchpCommentBobSpbDtu[MCDS_STRLEN_COMMENT];
    uint32_t mBaMcds;
    uint32_t mRaMcdsEnd;
    bool mHasMcds0;
    bool mHasMcds1;
    CMcdsConfigRegsSocA3g mConfigRegsSoc;
    uint32_t mReg[RS_TM_REG_NUM];
    mctrl_recbuf_ctrl_st mRecBufCtrl;
    mctrl_trg_delay_ctrl_st mDelayCtrl;
};
