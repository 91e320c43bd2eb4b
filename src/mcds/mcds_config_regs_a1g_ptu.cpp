// First-generation back-end: program trace; no delayed trigger, no performance counters.
#include <cstdio>
#include <cstring>

#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_trace_common.h"

using namespace mcr_trace;

namespace {
// P names this generation's program-trace register layout, used by every shared ptu helper below.
const PtuRegs& P = PTU_A1G;
// Second accepted encoding of the IP watchpoint: the whole word.
constexpr uint32_t RV_TCACT16_WP_ALT = 0xA8;
}  // namespace

// ---------------------------------------------------------------------------
// Program trace
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA1g::mPobPtuSetIpTrig(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu)
{
    // A COMPLEX action is left as it is: neither the MCX action nor the IP trigger registers are
    // written.
    if (ptu->tgact == MCTRL_TGACT_COMPLEX) return;
    mPobSetTgactMcx(pob_index, false, ptu->tgact);
    ptuSetIpTrig(mMcdsReg, P, mGetRsAdderPob(pob_index), ptu);
}

void CMcdsConfigRegsA1g::mPobPtuGetIpTrig(uint32_t pob_index, pelra_ptu_ctrl_st* ptu)
{
    const uint32_t a = mGetRsAdderPob(pob_index);
    // When the range cannot be decoded, ptu keeps what the range reader left and no action is
    // derived.
    if (!ptuGetIpTrigRange(mMcdsReg, P, a, ptu)) return;
    const uint16_t w = static_cast<uint16_t>(P.w + a);
    mctrl_tgact_et wp = mGetTgactWp(w, P.w_evt);
    mctrl_tgact_et mcx = mPobGetTgactMcx(pob_index, false);
    const uint32_t r_slot = slotGet(mMcdsReg, static_cast<uint16_t>(RS_MCDS_TCXACT18 + a), 0);
    // This accepts the alternate encoding: the watchpoint word is exactly 0xA8, and slot 0 of
    // TCXACT18 either holds the same word (MCX COMPLEX) or is zero (MCX DISABLED). It then reads
    // as a watchpoint, with trace recording when MCX was COMPLEX.
    if (wp == MCTRL_TGACT_COMPLEX && mMcdsReg[w] == RV_TCACT16_WP_ALT &&
        ((mcx == MCTRL_TGACT_COMPLEX && r_slot == RV_TCACT16_WP_ALT) || (mcx == MCTRL_TGACT_DISABLED && r_slot == 0))) {
        wp = MCTRL_TGACT_WATCHPOINT;
        if (mcx == MCTRL_TGACT_COMPLEX) mcx = MCTRL_TGACT_TRACE_REC;
        // This encoding states the range the other way round.
        if (ptu->ar_ip_tg.ctrl == MCTRL_RANGE_IN) ptu->ar_ip_tg.ctrl = MCTRL_RANGE_OO;
        else if (ptu->ar_ip_tg.ctrl == MCTRL_RANGE_OO) ptu->ar_ip_tg.ctrl = MCTRL_RANGE_IN;
    }
    mPobPtuSetIpTrigAction(pob_index, P, a, wp, mcx, ptu);
}

void CMcdsConfigRegsA1g::set_pob_ptu_ctrl(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu_ctrl)
{
    if (!mBeginCheckedSetting()) return;
    if (pob_index >= get_num_pob() || pob_index >= 2) {
        mSettingRefusal = "pob_index: no such processor observation block on this device";
        return;
    }
    // checkPtu returns nullptr on acceptance; any other value is kept as the refusal text.
    if ((mSettingRefusal = checkPtu(ptu_ctrl)) != nullptr) return;
    mAcceptSetting();
    const pelra_ptu_ctrl_st* ptu = ptu_ctrl;
    const uint32_t a = mGetRsAdderPob(pob_index);
    // The last argument tells whether the record buffer is in IFSD FIFO mode, taken from
    // mRecBufCtrl as last set or read.
    ptuSetPtm(mMcdsReg, P, a, ptu->pobptm, mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD);
    ptuSetIpQuali(mMcdsReg, P, a, ptu);
    mPobPtuSetIpTrig(pob_index, ptu);
}

void CMcdsConfigRegsA1g::get_pob_ptu_ctrl(uint32_t pob_index, pelra_ptu_ctrl_st* ptu_ctrl)
{
    // The control is zeroed first, so an index out of range yields an all-zero control.
    std::memset(ptu_ctrl, 0, sizeof(*ptu_ctrl));
    if (pob_index >= get_num_pob() || pob_index >= 2) return;
    const uint32_t a = mGetRsAdderPob(pob_index);
    ptu_ctrl->pobptm = ptuGetPtm(mMcdsReg, P, a);
    ptuGetIpQuali(mMcdsReg, P, a, ptu_ctrl);
    mPobPtuGetIpTrig(pob_index, ptu_ctrl);
}

// ---------------------------------------------------------------------------
// Delayed trigger and performance counters: not present on this generation
// ---------------------------------------------------------------------------

orvo_return_et CMcdsConfigRegsA1g::set_mcx_delay_trigger(mctrl_trg_delay_ctrl_st)
{
    // The delayed trigger is accepted and ignored: the refusal is cleared, success is returned and
    // nothing is stored, so the getter always reads zeros.
    mSettingRefusal = nullptr;
    return ORVO_RET_SUCCESS;
}

void CMcdsConfigRegsA1g::get_mcx_delay_trigger(mctrl_trg_delay_ctrl_st* ctrl) { std::memset(ctrl, 0, sizeof(*ctrl)); }

orvo_return_et CMcdsConfigRegsA1g::set_performance_counters(mctrl_perf_cnt_st)
{
    // Performance counters are refused with a message and FUNCTION_NOT_SUPPORTED.
    mSettingRefusal = "Performance counters are not available on this device";
    return ORVO_RET_FUNCTION_NOT_SUPPORTED;
}

void CMcdsConfigRegsA1g::get_performance_counters(mctrl_perf_cnt_st* p) { std::memset(p, 0, sizeof(*p)); }
