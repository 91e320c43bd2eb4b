// Shared core of the third-generation and RC1 back-ends: watchpoint records, derived
// data after a record was loaded, sideband widths, performance counters (none).
#include <cstring>

#include "mcds_config_regs_a3grc1.h"

// Returns the watchpoint record for a point and index, or nullptr when the point is disabled or
// the index is out of range. The MCDS point has its own array with the larger bound
// MCR_WATCHP_PER_OB_MAX_NUM. An SPB handled by a BOB uses row 0 of mWatchpInfo, and a POB with
// index oi uses row oi + 1. Any other point, or a POB index at or above MCDS_MAX_NUM_POB, gives
// nullptr.
mcr_watchp_info_st* CMcdsConfigRegsA3gRc1::mGetWatchpInfo(mctrl_opoint_et op, uint32_t watchp_index)
{
    if (op == MCTRL_OPOINT_DISABLED) return nullptr;
    mcr_watchp_info_st* rec = nullptr;
    if (op == MCTRL_OPOINT_MCDS) {
        if (watchp_index >= MCR_WATCHP_PER_OB_MAX_NUM) return nullptr;
        rec = &mWatchpInfoMcds[watchp_index];
    } else {
        if (watchp_index >= MCR_WATCHP_PER_OB_MAX_NUM_HW) return nullptr;
        if (op == MCTRL_OPOINT_SPB && get_num_bob_spb() != 0) {
            rec = &mWatchpInfo[0][watchp_index];
        } else {
            bool is_pob = false;
            const int32_t oi = get_ob_index(op, &is_pob);
            if (oi < 0 || !is_pob || oi >= static_cast<int32_t>(MCDS_MAX_NUM_POB)) return nullptr;
            rec = &mWatchpInfo[oi + 1][watchp_index];
        }
    }
    // Every lookup writes the index into the record, so a record zeroed by update_derived_data or
    // by get_recbuf still knows its slot.
    rec->index = watchp_index;
    return rec;
}

void CMcdsConfigRegsA3gRc1::update_derived_data()
{
    // Only the POB and BOB records are zeroed. They are then rebuilt by getters whose results are
    // thrown away and which are called only for what they write on the way: get_pob_opoint
    // refreshes mPobOpointIsCpu, get_recbuf rewrites mRecBufCtrl and MCDS record 5, and
    // get_mcx_delay_trigger stores mDelayCtrl.
    std::memset(mWatchpInfo, 0, sizeof(mWatchpInfo));
    for (uint32_t i = 0; i < MCDS_MAX_NUM_POB; ++i) {
        if (!mCheckPobIndex(i)) continue;
        pelra_dtu_ctrl_st dtu;
        pelra_dtu_ctrl_st_init(&dtu);
        mPobDtuGetTrig(i, &dtu.trig);
        pelra_ptu_ctrl_st ptu;
        std::memset(&ptu, 0, sizeof(ptu));
        mPobPtuGetIpTrig(i, &ptu);
    }
    // An SPB handled by a BOB has its data trigger read apart from the POB loop.
    if (get_num_bob_spb() != 0) {
        pelra_dtu_ctrl_st dtu;
        pelra_dtu_ctrl_st_init(&dtu);
        mBobSpbDtuGetTrig(&dtu.trig);
    }
    mctrl_recbuf_ctrl_st rc;
    get_recbuf(&rc);
    mctrl_tgact_et t = MCTRL_TGACT_DISABLED;
    get_tg_reset(&t);
    get_tg_ocds_sus(&t);
    mctrl_trg_delay_ctrl_st d;
    get_mcx_delay_trigger(&d);
}

bool CMcdsConfigRegsA3gRc1::mCheckAcmskMskBitsSet_Tc49xA(mctrl_opoint_et op) const
{
    for (uint32_t i = 0; i < MCDS_MAX_NUM_POB; ++i) {
        if (!mCheckPobIndex(i)) continue;
        mctrl_opoint_et cur = MCTRL_OPOINT_DISABLED;
        // get_pob_opoint is not const because it refreshes mPobOpointIsCpu, hence the const_cast.
        const_cast<CMcdsConfigRegsA3gRc1*>(this)->get_pob_opoint(i, &cur);
        if (cur != op) continue;
        // The configuration keeps bit 31 equal in the four mask registers; a loaded image
        // that does not reads as set when any of them has it.
        for (uint16_t k = 0; k < 4; ++k)
            if (mReg[mPobSel(i, static_cast<uint16_t>(RS_TM_M0_TCXACMSK0 + 3 * k))] & 0x80000000u) return true;
        // Only the first POB carrying op is examined and its answer is final; the SPB mask
        // registers are read only when no POB carries the point.
        return false;
    }
    if (op == MCTRL_OPOINT_SPB) {
        for (uint16_t k = 0; k < 4; ++k)
            if (mReg[RS_TM_M1_SPBACMSK0 + 3 * k] & 0x80000000u) return true;
    }
    return false;
}

bool CMcdsConfigRegsA3gRc1::mCheckAcmskMskBitsSet(mctrl_opoint_et op) const
{
    // One device type takes the four-register check. Every other device reads bit 31 of the first
    // mask register of the first POB holding op, and an SPB without a POB gives false there.
    if (mDeviceType == 0x1021E083u) return mCheckAcmskMskBitsSet_Tc49xA(op);
    for (uint32_t i = 0; i < MCDS_MAX_NUM_POB; ++i) {
        if (!mCheckPobIndex(i)) continue;
        mctrl_opoint_et cur = MCTRL_OPOINT_DISABLED;
        const_cast<CMcdsConfigRegsA3gRc1*>(this)->get_pob_opoint(i, &cur);
        if (cur == op) return (mReg[mPobSel(i, RS_TM_M0_TCXACMSK0)] & 0x80000000u) != 0;
    }
    return false;
}

uint8_t CMcdsConfigRegsA3gRc1::get_sideband_valid(mctrl_opoint_et op)
{
    const unsigned v = static_cast<unsigned>(op);
    uint8_t bits = 0;
    switch (op) {
    case MCTRL_OPOINT_OTGB:
    case MCTRL_OPOINT_OTGBM: return 0;
    case MCTRL_OPOINT_DMA0M0: case MCTRL_OPOINT_DMA0M1: case MCTRL_OPOINT_DMA1M0: case MCTRL_OPOINT_DMA1M1:
    case MCTRL_OPOINT_RDMA: case MCTRL_OPOINT_SPB: case MCTRL_OPOINT_CPB: case MCTRL_OPOINT_COMPB:
    case MCTRL_OPOINT_OLDA:
        bits = 19;
        break;
    case MCTRL_OPOINT_RIF: bits = 13; break;
    default:
        // CPU pipelines and the CPUs' SRI points; every other point has no row: 0.
        if (v >= 192 && v <= 223) bits = 19;
        break;
    }
    if (bits == 0 || op == MCTRL_OPOINT_DISABLED) return 0;
    // Example: RIF with the mask bit clear gives 13, and with it set gives 0; OTGB always gives 0.
    return mCheckAcmskMskBitsSet(op) ? 0 : bits;
}

orvo_return_et CMcdsConfigRegsA3gRc1::set_performance_counters(mctrl_perf_cnt_st /*p_ctrl*/)
{
    mSettingRefusal = "Performance counters not supported by this device";
    // The request is always refused and the refusal text is left for the caller.
    return ORVO_RET_FUNCTION_NOT_SUPPORTED;
}

void CMcdsConfigRegsA3gRc1::get_performance_counters(mctrl_perf_cnt_st* p_ctrl)
{
    // With no counters, the control always reads back as all zero.
    std::memset(p_ctrl, 0, sizeof(*p_ctrl));
}
