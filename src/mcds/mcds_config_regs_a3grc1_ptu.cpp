// Shared core of the third-generation and RC1 back-ends: the IP trigger of the program
// trace and the delayed trigger (three MCX counters in every present instance).
#include <cstdio>
#include <cstring>

#include "mcds_config_regs_a3grc1.h"

using namespace mcr_trace;

namespace {
constexpr uint32_t RV_TCACT17_WP_EVT19 = 0xD3;  // the delayed form of the IP watchpoint

// Delayed trigger
constexpr uint32_t RV_CNT_ACT_COUNT = 0x80;
constexpr uint32_t RV_CNT_EDG_COUNT = 0;
constexpr uint32_t RV_MCXCCL2_D_ACT_SIGNAL = 0xA01;
constexpr uint32_t RV_MCXLMT2_D_ACT_SIGNAL = 0;
constexpr uint32_t RV_MCXEVT8_D_ACT_SIGNAL = 0xFEFFFFFF;
constexpr uint32_t RV_MCXEVT9_D_ACT_SIGNAL = 0xFBFFFFFF;
constexpr uint32_t RV_MCXEVT10_D_ACT_SIGNAL = 0xFEFFFFFF;
constexpr uint32_t RV_MCXACT7_DELAYED = 0xCA;
// ALL is the full write mask passed to mSetRegAllMcdsInstances.
constexpr uint32_t ALL = 0xFFFFFFFFu;
}  // namespace

// ---------------------------------------------------------------------------
// IP trigger
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA3gRc1::mPobPtuSetIpTrig(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu)
{
    // A COMPLEX action writes nothing, so a loaded trigger that the model cannot express stays in
    // both the MCX action and the PTU registers.
    if (ptu->tgact == MCTRL_TGACT_COMPLEX) return;
    mPobSetTgactMcx(pob_index, false, ptu->tgact);
    ptuSetIpTrig(mReg, PTU_A3G, mGetRsAdderPob(pob_index), ptu);
}

void CMcdsConfigRegsA3gRc1::mPobPtuGetIpTrig(uint32_t pob_index, pelra_ptu_ctrl_st* ptu)
{
    const uint32_t a = mGetRsAdderPob(pob_index);
    // When the range cannot be read, ptu keeps the trigger fields that the caller filled.
    if (!ptuGetIpTrigRange(mReg, PTU_A3G, a, ptu)) return;
    const uint16_t w = static_cast<uint16_t>(PTU_A3G.w + a);
    mctrl_tgact_et wp = mGetTgactWp(w, PTU_A3G.w_evt);
    // mGetTgactWp reads the delayed form as COMPLEX; exactly RV_TCACT17_WP_EVT19 is taken as a
    // plain watchpoint.
    if (wp == MCTRL_TGACT_COMPLEX && mReg[w] == RV_TCACT17_WP_EVT19) wp = MCTRL_TGACT_WATCHPOINT;
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &op);
    // get_pob_opoint supplies the point and refreshes mPobOpointIsCpu. mPtuIpTrigAction then
    // combines the PTU watchpoint, the POB's MCX action and the point into ptu and the POB's
    // watchpoint comment.
    mPtuIpTrigAction(mReg, PTU_A3G, a, wp, mPobGetTgactMcx(pob_index, false), op, mWatchpCommentPobIp[pob_index], ptu);
}

// ---------------------------------------------------------------------------
// Delayed trigger
// ---------------------------------------------------------------------------

orvo_return_et CMcdsConfigRegsA3gRc1::set_mcx_delay_trigger(mctrl_trg_delay_ctrl_st ctrl)
{
    // The old refusal is cleared first. An unsupported mode is refused before mBeginSetting, while
    // a refused mBeginSetting still returns success with nothing written.
    mSettingRefusal = nullptr;
    if (ctrl.mctrl_delay != MCTRL_DELAYED_TRG_DIS && ctrl.mctrl_delay != MCTRL_DELAYED_TRG_CLK &&
        ctrl.mctrl_delay != MCTRL_DELAYED_TRG_CNT) {
        mSettingRefusal = "mctrl_delay value not supported";
        return ORVO_RET_PARAM_VALUE_NOT_SUPPORTED;
    }
    if (!mBeginSetting()) return ORVO_RET_SUCCESS;
    std::memset(&mDelayCtrl, 0, sizeof(mDelayCtrl));
    if (ctrl.mctrl_delay == MCTRL_DELAYED_TRG_DIS) {
        const uint16_t regs[] = {RS_TM_M0_MCXCCL2, RS_TM_M0_MCXLMT2, RS_TM_M0_MCXCCL3, RS_TM_M0_MCXLMT3,
                                 RS_TM_M0_MCXCCL4, RS_TM_M0_MCXLMT4, RS_TM_M0_MCXEVT8, RS_TM_M0_MCXEVT9,
                                 RS_TM_M0_MCXEVT10, RS_TM_M0_MCXACT7};
        // Off resets counters 2 to 4, their events and ACT7 in every instance, while ACT29 and
        // ACT84 keep their mode bytes.
        for (uint16_t sel : regs) mSetRegAllMcdsInstancesResetValue(sel);
        return ORVO_RET_SUCCESS;
    }
    const bool clk = ctrl.mctrl_delay == MCTRL_DELAYED_TRG_CLK;
    // Example: CLK with delay 10 counts n = 7, and delays below 4 count 1. get_mcx_delay_trigger
    // adds the 3 back, so delay 2 reads back as 4. CNT uses delay as given.
    const uint32_t n = clk ? (ctrl.delay < 4 ? 1 : ctrl.delay - 3) : ctrl.delay;
    const uint32_t mode = clk ? RV_CNT_ACT_COUNT : RV_CNT_EDG_COUNT;
    uint32_t input;
    // Counter 2 is programmed only in CLK mode, and the chain input is 8. In CNT mode counter 2 is
    // reset and the input is 1.
    if (clk) {
        mSetRegAllMcdsInstances(RS_TM_M0_MCXCCL2, RV_MCXCCL2_D_ACT_SIGNAL, ALL);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXLMT2, RV_MCXLMT2_D_ACT_SIGNAL, ALL);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXEVT8, RV_MCXEVT8_D_ACT_SIGNAL, ALL);
        input = 8;
    } else {
        mSetRegAllMcdsInstancesResetValue(RS_TM_M0_MCXCCL2);
        mSetRegAllMcdsInstancesResetValue(RS_TM_M0_MCXLMT2);
        mSetRegAllMcdsInstancesResetValue(RS_TM_M0_MCXEVT8);
        input = 1;
    }
    uint32_t remaining = n & 0xFFFF;
    // Counts of 0x10000 and more are split: LMT3 holds the low 16 bits and LMT4 the upper bits,
    // with input 9. Example: n = 0x12345 gives LMT3 0x2345 and LMT4 0x1, which
    // get_mcx_delay_trigger rebuilds as 0x12345.
    if (n >= 0x10000) {
        mSetRegAllMcdsInstances(RS_TM_M0_MCXCCL3, mode | input | 0x900, ALL);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXLMT3, n & 0xFFFF, ALL);
        mSetRegAllMcdsInstances(RS_TM_M0_MCXEVT9, RV_MCXEVT9_D_ACT_SIGNAL, ALL);
        remaining = n >> 16;
        input = 9;
    } else {
        mSetRegAllMcdsInstancesResetValue(RS_TM_M0_MCXCCL3);
        mSetRegAllMcdsInstancesResetValue(RS_TM_M0_MCXLMT3);
        mSetRegAllMcdsInstancesResetValue(RS_TM_M0_MCXEVT9);
    }
    // Without the split, counter 3 is reset and LMT4 holds n itself.
    mSetRegAllMcdsInstances(RS_TM_M0_MCXCCL4, mode | input | 0xA00, ALL);
    mSetRegAllMcdsInstances(RS_TM_M0_MCXLMT4, remaining & 0xFFFF, ALL);
    mSetRegAllMcdsInstances(RS_TM_M0_MCXEVT10, RV_MCXEVT10_D_ACT_SIGNAL, ALL);
    mSetRegAllMcdsInstances(RS_TM_M0_MCXACT7, RV_MCXACT7_DELAYED, ALL);
    // Only the mode bytes: a circular buffer stopped by the delayed trigger.
    mSetRegAllMcdsInstances(RS_TM_M0_MCXACT29, RV_MCXACT29_RECBUF_CIRCULAR_D, 0xFF);
    mSetRegAllMcdsInstances(RS_TM_M0_MCXACT84, RV_MCXACT29_RECBUF_CIRCULAR_D, 0xFF);
    return ORVO_RET_SUCCESS;
}

void CMcdsConfigRegsA3gRc1::get_mcx_delay_trigger(mctrl_trg_delay_ctrl_st* ctrl)
{
    mctrl_trg_delay_ctrl_st d;
    std::memset(&d, 0, sizeof(d));
    const uint16_t f = mSelFirstInstance(0);
    // Only the first present instance is read; set_mcx_delay_trigger writes the same values into
    // every instance.
    const uint32_t lmt3 = mReg[RS_TM_M0_MCXLMT3 + f], lmt4 = mReg[RS_TM_M0_MCXLMT4 + f];
    // A non-reset CCL3 marks the split form, whose delay is LMT3's low half plus LMT4 shifted up
    // 16 bits.
    if (!mRegCheckHasResetValue(static_cast<uint16_t>(RS_TM_M0_MCXCCL3 + f)))
        d.delay = (lmt3 & 0xFFFF) | (lmt4 << 16);
    else
        d.delay = lmt4 & 0xFFFF;
    // The mode comes from which counters left reset: CCL4 at reset means off, CCL2 at reset means
    // counting edges, and otherwise it is clock mode with the 3 added back.
    if (mRegCheckHasResetValue(static_cast<uint16_t>(RS_TM_M0_MCXCCL4 + f))) {
        d.mctrl_delay = MCTRL_DELAYED_TRG_DIS;
    } else if (mRegCheckHasResetValue(static_cast<uint16_t>(RS_TM_M0_MCXCCL2 + f))) {
        d.mctrl_delay = MCTRL_DELAYED_TRG_CNT;
    } else {
        d.mctrl_delay = MCTRL_DELAYED_TRG_CLK;
        d.delay += 3;
    }
    // The result is also kept in mDelayCtrl and passed to mDelayWatchp with the delayed-trigger
    // comment.
    mDelayCtrl = d;
    *ctrl = d;
    mDelayWatchp(d, mWatchpCommentDelayedTrig);
}
