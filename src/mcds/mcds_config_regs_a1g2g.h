// Part of the first- and second-generation back-ends that is the same for both: they
// keep their image in the same register map, so the image, its register access, the
// sequences, the watchpoint records and the trace settings whose encodings agree live
// here once; the generations pass the values that differ. Not part of the model's
// interface.
#pragma once

#include <cstdint>

#include "mcds_config_otgb_a1g2g.h"
#include "mcds_config_regs.h"
#include "mcds_config_regs_trace_common.h"
#include "mcds_regs_a1g2g_mcds.h"

namespace mcr_internal {
struct SeqWriter;
}

class CMcdsConfigRegsA1g2g : public CMcdsConfigRegs {
public:
    ~CMcdsConfigRegsA1g2g() override;

    // ---- named register values ----
    static constexpr uint32_t PARAGRAPH_SIZE = 4096;
    // Record buffer and time stamps
    static constexpr uint32_t RV_MCXACT29_RECBUF_STOP_FULL = 0xE0;
    static constexpr uint32_t RV_MCXACT29_RECBUF_CIRCULAR = 0xA1;
    static constexpr uint32_t RV_MCXACT29_RECBUF_IFTG = 0x50;
    static constexpr uint32_t RV_MCXACT29_RECBUF_IFSD = 0;
    static constexpr uint32_t RV_MCXACT9_IFSD = 0x37000000;
    static constexpr uint32_t RV_MCXACT31_IFSD_SUSPEND = 0xD7;
    static constexpr uint32_t RV_MCXCCL14_IFSD_SUSPEND = 0x1110;
    static constexpr uint32_t RV_MCXLMT14_IFSD_SUSPEND = 0;
    static constexpr uint32_t RV_MCXEVT23_IFSD_SUSPEND = 0xEFFFFFFF;
    static constexpr uint32_t RV_MCXEVT16_FIFOWARN0 = 0xFFFFFFFB;
    static constexpr uint32_t RV_MCXACT0_TSR_AT_PARA = 0x5F;
    static constexpr uint32_t RV_MCXACT0_TSR_BY_TRIG = 0xE0;
    static constexpr uint32_t RV_MCXACT28_TICKS = 0xB70000;

    // ---- register access, trace memory (mcds_config_regs_a1g2g.cpp) ----
    bool get_reg(uint32_t addr, uint32_t* value) override;
    bool set_reg(uint32_t addr, uint32_t value) override;
    const char* get_reg_name(uint32_t addr) override;
    void get_trace_buf_range(uint32_t* start_addr, uint32_t* num_bytes) override;
    void get_emem_rv_bitmasks(uint32_t* tilect, uint32_t* tileconfig) override;

    // ---- observation blocks (mcds_config_regs_a1g2g.cpp) ----
    // The allocation of the generation (mAllocateOb); a request it refuses leaves the image
    // as it was.
    bool allocate_ob(mctrl_opoint_et opoint) final;

    // ---- cleanup sequence (mcds_config_regs_a1g2g.cpp) ----
    void get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg) override;

    // ---- trigger bus (mcds_config_regs_a1g2g.cpp) ----
    void set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl) override;
    void get_otgb_src(mctrl_otgb_src_et* otgb_src) override;

    // ---- trace settings: fixed triggers, status and data trace of the bus observation
    //      blocks, software tasks (mcds_config_regs_a1g2g_trace.cpp) ----
    void set_tg_reset(mctrl_tgact_et tgact) override;
    void get_tg_reset(mctrl_tgact_et* tgact) override;
    void set_bob_spb_tg_bus_err(mctrl_tgact_et tgact_bus_err) override;
    void get_bob_spb_tg_bus_err(mctrl_tgact_et* tgact_bus_err) override;
    void set_bob_sri_tg_bus_err(mctrl_tgact_et tgact_bus_err) override;
    void get_bob_sri_tg_bus_err(mctrl_tgact_et* tgact_bus_err) override;
    void get_bob_spb_dcu(mctrl_dienc_et* dienc_status_trace) override;
    void set_bob_spb_dcu(mctrl_dienc_et dienc_status_trace) override;
    void get_bob_sri_dcu(mctrl_dienc_et* dienc_status_trace) override;
    void set_bob_sri_dcu(mctrl_dienc_et dienc_status_trace) override;
    mctrl_dienc_et get_pob_dcu(uint32_t pob_index) override;
    void set_pob_dcu(uint32_t pob_index, mctrl_dienc_et dienc_status_trace) override;
    void get_bob_spb_dtu_ctrl(pelra_dtu_ctrl_st* dtu_ctrl) override;
    void set_bob_spb_dtu_ctrl(const pelra_dtu_ctrl_st* dtu_ctrl) override;
    void get_bob_sri_dtu_ctrl(uint32_t bob_index, pelra_dtu_ctrl_st* dtu_ctrl) override;
    void set_bob_sri_dtu_ctrl(uint32_t bob_index, const pelra_dtu_ctrl_st* dtu_ctrl) override;
    void get_pob_dtu_exclude_csa(mctrl_opoint_et opoint, mctrl_addr_range_st* range) override;
    void set_pob_dtu_exclude_csa(mctrl_opoint_et opoint, const mctrl_addr_range_st* range) override;
    void set_bob_dtu_ctrl_stdsw(uint32_t bob_index, const mcr_dtu_ctrl_stdsw_st* dtu_ctrl) override;
    void get_bob_dtu_ctrl_stdsw(uint32_t bob_index, mcr_dtu_ctrl_stdsw_st* dtu_ctrl) override;
    mcr_bob_sri_config_et get_bob_sri_config(uint32_t bob_index) override;

    // ---- time stamps (mcds_config_regs_a1g2g.cpp) ----
    mctrl_time_et get_mcx_time() override;
    void set_mcx_time(mctrl_time_et ctrl_time) override;

protected:
    // The generation, its number of POBs, the status-trace registers of POB 0, base
    // address and end of its MCDS window, its EMEM SFR and RAM bases.
    CMcdsConfigRegsA1g2g(mcr_trace::Gen gen, uint32_t num_pob_max, const mcr_trace::DcuRegs& pob_dcu, uint32_t ba_mcds,
                         uint32_t ra_mcds_end, uint32_t ra_emem_sfr_base, uint32_t ra_emem_ram_base);

    // ---- register image helpers shared by the trace-setting code ----
    evt_eiq_et mGetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num) const;
    void mSetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num, evt_eiq_et eiq);
    bool mRegCheckHasResetValue(uint16_t sel) const;
    void mRegSetResetValue(uint16_t sel);
    // Selector distance of POB n's registers from POB 0's.
    virtual uint32_t mGetRsAdderPob(uint32_t pob_index) const = 0;
    uint32_t mGetRsAdderSriAct(uint32_t bob_index) const { return bob_index == 0 ? 0 : 4; }
    uint32_t mGetRsAdderSriBndRng(uint32_t bob_index) const;
    // Image value of a selector (selectors of the map only).
    uint32_t mReg(uint16_t sel) const { return mMcdsReg[sel]; }
    void mSetReg(uint16_t sel, uint32_t value) { mMcdsReg[sel] = value; }
    // Reset value of an address whose module offset is addr & offset_mask (0 outside).
    uint32_t mGetRegResetValue(uint32_t addr, uint32_t offset_mask) const;

    // ---- sequences ----
    // Whether the device has the register of the map.
    virtual bool mCheckRegExisting(uint16_t sel) const = 0;
    // Whether a register belongs to the static configuration written in any order
    // (status, counter and lookup registers do not).
    virtual bool mCheckIfSequenceAgnosticStaticConfigReg(uint16_t sel) const;
    bool mMcdsRegIsMcxCounterCCLx(uint16_t sel) const;
    // MCDS_CLC, the session identity (twice) and MCDS_CT.
    void mSeqAddSessionAndCt(mcr_internal::SeqWriter& w);
    // Fill words at the bottom and the top of the trace memory, then TILECT.
    void mSeqAddEmemFill(mcr_internal::SeqWriter& w, uint32_t bottom, uint32_t top, bool xtm);
    // The static registers that differ from their reset values, the trigger bus, the
    // start; then *num_reg from the writer (0 and an error text on overflow).
    void mSeqAddStaticRegsAndFinish(mcr_internal::SeqWriter& w, uint16_t* num_reg, orvo_crsv_et crsv);

    // ---- record buffer ----
    // Whether FIFOBOT..FIFOTOP of the image is a window inside the trace memory.
    virtual bool mRecBufWindowConfigured() const = 0;
    // Whether the window bot..top is the one of the XTM (around the first tile border).
    bool mRecBufIsXtmWindow(uint32_t bot, uint32_t top) const;
    // FIFOPRE from the trigger position of mRecBufCtrl, and the position back from FIFOPRE.
    void mSetRecBufTriggerTracePosition();
    void mGetRecBufTriggerTracePosition();
    // Fills the IFSD watchpoint record of the MCDS (empty unless the mode is FIFO_IFSD).
    void mUpdateIfsdWatchp();
    // Whether the image holds the suspend set-up of FIFO_IFSD (all but the mode byte of
    // MCXACT29, which a delayed trigger rewrites): the device is suspended when the buffer
    // fills, and the sequences prepare the CPUs for it.
    virtual bool mRecBufIfsdSetUp() const;

    // ---- trigger actions and watchpoint records ----
    // Record of a point: row 0 SPB, 1 SRI, 2 + n POB n; MCDS records apart.
    mcr_watchp_info_st* mGetWatchpInfo(mctrl_opoint_et opoint, uint32_t watchp_index) override;
    mctrl_tgact_et mGetTgactWp(uint16_t rs_act, uint8_t evt_reg_index) const;
    void mSetTgactWp(uint16_t rs_act, uint8_t evt_reg_index, mctrl_tgact_et tgact);
    // Action of a POB's IP trigger (registers p at the POB's adder) from its watchpoint
    // and trace-recording parts and the time-stamp slot; stores it in ptu->tgact and
    // fills the trigger's watchpoint record.
    void mPobPtuSetIpTrigAction(uint32_t pob_index, const mcr_trace::PtuRegs& p, uint32_t adder, mctrl_tgact_et wp,
                                mctrl_tgact_et mcx, pelra_ptu_ctrl_st* ptu);
    // Status-trace registers of a POB.
    mcr_trace::DcuRegs mPobDcuRegs(uint32_t pob_index) const;
    // Fills the record of the OCDS suspend trigger (t not COMPLEX).
    void mSetOcdsSusWatchp(mctrl_tgact_et t);
    // Whether the index names a block of the device (refusal text set when not).
    bool mPobIndexAccepted(uint32_t pob_index);
    bool mBobSriIndexAccepted(uint32_t bob_index);
    // Switches off program trace, data trace and status trace of a POB.
    void mPobSwitchOffSettings(uint32_t pob_index);
    // Finds and sets a block for a point no block observes yet (the generation's order of
    // preference and moves); it may change blocks on the way also when it answers false.
    virtual bool mAllocateOb(mctrl_opoint_et op) = 0;
    // Sets the point on the first free SRI bus observation block that takes it.
    bool mAllocateBobSri(mctrl_opoint_et op);

    // ---- data trace of the bus observation blocks ----
    void mBobSpbDtuGetTrig(pelra_dtu_ctrl_trig_st* ct);
    void mBobSpbDtuSetTrig(const pelra_dtu_ctrl_trig_st* ct);
    void mBobSriDtuSetTrig(uint32_t bob_index, const pelra_dtu_ctrl_trig_st* ct);
    void mBobSriDtuGetStatecdtn(uint32_t bob_index, mctrl_stdsw_task_st* task);
    // Fills the record of a POB's data trigger (CPU data or trigger bus).
    void mPobDtuSetTrigWatchp(uint32_t pob_index, const pelra_dtu_ctrl_trig_st* ct);
    // Action of an SRI block's data trigger (ct->tgact) with its comparators; no record.
    void mBobSriDtuGetTrigAction(uint32_t bob_index, pelra_dtu_ctrl_trig_st* ct);
    // The whole data trigger of an SRI block, its watchpoint record included.
    virtual void mBobSriDtuGetTrig(uint32_t bob_index, pelra_dtu_ctrl_trig_st* ct) = 0;

    // ---- members ----
    const mcr_trace::Gen mGen;
    const uint32_t mNumPobMax;
    const mcr_trace::DcuRegs mPobDcu;
    uint16_t mTcmSizeKb;
    uint16_t mTcmTileSizeKb;
    uint16_t mXtmSizeKb;  // 0: no XTM
    uint32_t mXtmOffsetAddr;
    CMcdsConfigOtgbA1g2g mOtgb;
    uint8_t mPob2CpuMapping[6];
    uint8_t mCpu2PobMapping[16];
    mcr_watchp_info_st mWatchpInfo[7][8];
    mcr_watchp_info_st mWatchpInfoMcds[16];
    char mWatchpCommentMcx[128];
    char mWatchpCommentBobSpbDtu[128];
    char mWatchpCommentBobSriDtu[2][128];
    char mWatchpCommentPobDtu[6][128];
    char mWatchpCommentPobIp[6][128];
    uint32_t mBaMcds;
    uint32_t mRaMcdsEnd;
    uint32_t mRaEmemSfrBase;
    uint32_t mRaEmemRamBase;
    uint32_t mMcdsReg[RS_MCDS_REG_NUM];
    mctrl_recbuf_ctrl_st mRecBufCtrl;
};
