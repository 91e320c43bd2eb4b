// Second-generation back-end: program trace, delayed trigger and performance counters.
#include <cstdio>
#include <cstring>

#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_trace_common.h"

using namespace mcr_trace;

namespace {
// P names the second-generation program-trace register set used by the shared helpers.
const PtuRegs& P = PTU_A2G;
// An action register holding this value is treated as a plain watchpoint, even when the generic
// decoder reports COMPLEX.
constexpr uint32_t RV_TCACT17_WP_EVT19 = 0xD3;

// Delayed trigger
constexpr uint32_t RV_CNT_ACT_COUNT = 0x80;
constexpr uint32_t RV_CNT_EDG_COUNT = 0;
constexpr uint32_t RV_MCXCCL2_D_ACT_SIGNAL = 0xA01;
constexpr uint32_t RV_MCXEVT8_D_ACT_SIGNAL = 0xFEFFFFFF;
constexpr uint32_t RV_MCXEVT9_D_ACT_SIGNAL = 0xFBFFFFFF;
constexpr uint32_t RV_MCXEVT10_D_ACT_SIGNAL = 0xFEFFFFFF;
constexpr uint32_t RV_MCXACT7_DELAYED = 0xCA;

// Performance counters
constexpr uint32_t RV_PC_INST_CNT_CCL = 46;
// The event register value for the instruction counter, written to both MCXEVT0 and MCXEVT2.
constexpr uint32_t RV_PC_INST_EVT = 0xEFFFFFFF;
constexpr uint32_t RV_EVT_ON = 0xFFFFFFFF;
constexpr uint32_t RV_PC_ACT = 0x40;
constexpr uint32_t RV_PC_LIMIT = 0xFFFE;

// Each row holds one performance event's registers. ccl is its counter control, ccl+1 its limit,
// evt the event register whose equation eq is set direct, num the input number written into ccl
// bits 15..8, and act the action register.
struct PerfRow {
    uint16_t ccl;
    uint16_t evt;
    uint8_t eq;
    uint8_t num;
    uint16_t act;
};
// Row i serves event_list[i]. Rows 5 and 6 share equation 15.
const PerfRow PERF_ROWS[8] = {
    {RS_MCDS_MCXCCL5, RS_MCDS_MCXEVT20, 5, 20, RS_MCDS_MCXACT17},
    {RS_MCDS_MCXCCL6, RS_MCDS_MCXEVT14, 10, 14, RS_MCDS_MCXACT18},
    {RS_MCDS_MCXCCL7, RS_MCDS_MCXEVT22, 7, 22, RS_MCDS_MCXACT19},
    {RS_MCDS_MCXCCL8, RS_MCDS_MCXEVT18, 8, 18, RS_MCDS_MCXACT20},
    {RS_MCDS_MCXCCL9, RS_MCDS_MCXEVT19, 9, 19, RS_MCDS_MCXACT21},
    {RS_MCDS_MCXCCL1, RS_MCDS_MCXEVT3, 15, 3, RS_MCDS_MCXACT13},
    {RS_MCDS_MCXCCL11, RS_MCDS_MCXEVT17, 15, 17, RS_MCDS_MCXACT23},
    {RS_MCDS_MCXCCL12, RS_MCDS_MCXEVT21, 12, 21, RS_MCDS_MCXACT24},
};
}  // namespace

// ---------------------------------------------------------------------------
// Program trace
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA2g::mPobPtuSetIpTrig(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu)
{
    // A COMPLEX action leaves all trigger registers as they are.
    if (ptu->tgact == MCTRL_TGACT_COMPLEX) return;
    // The MCX recording-request slot is written before the trigger registers themselves.
    mPobSetTgactMcx(pob_index, false, ptu->tgact);
    ptuSetIpTrig(mMcdsReg, P, mGetRsAdderPob(pob_index), ptu);
}

void CMcdsConfigRegsA2g::mPobPtuGetIpTrig(uint32_t pob_index, pelra_ptu_ctrl_st* ptu)
{
    const uint32_t a = mGetRsAdderPob(pob_index);
    // If the range part cannot be decoded, the action fields are left alone.
    if (!ptuGetIpTrigRange(mMcdsReg, P, a, ptu)) return;
    const uint16_t w = static_cast<uint16_t>(P.w + a);
    mctrl_tgact_et wp = mGetTgactWp(w, P.w_evt);
    if (wp == MCTRL_TGACT_COMPLEX && mMcdsReg[w] == RV_TCACT17_WP_EVT19) wp = MCTRL_TGACT_WATCHPOINT;
    const mctrl_tgact_et mcx = mPobGetTgactMcx(pob_index, false);
    mPobPtuSetIpTrigAction(pob_index, P, a, wp, mcx, ptu);
}

// Refusals are reported through mSettingRefusal. When the POB has no CPU pipeline point, a zeroed
// control is written instead, which switches its program trace off.
void CMcdsConfigRegsA2g::set_pob_ptu_ctrl(uint32_t pob_index, const pelra_ptu_ctrl_st* ptu_ctrl)
{
    if (!mBeginCheckedSetting()) return;
    if (pob_index >= get_num_pob() || pob_index >= 3) {
        mSettingRefusal = "pob_index: no such processor observation block on this device";
        return;
    }
    if ((mSettingRefusal = checkPtu(ptu_ctrl)) != nullptr) return;
    mAcceptSetting();
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(pob_index, &op);  // refreshes mPobOpointIsCpu
    pelra_ptu_ctrl_st none;
    std::memset(&none, 0, sizeof(none));
    const pelra_ptu_ctrl_st* ptu = mPobOpointIsCpu[pob_index] ? ptu_ctrl : &none;
    const uint32_t a = mGetRsAdderPob(pob_index);
    // The PTM mode is written with a flag telling whether the record buffer is the IFSD FIFO.
    ptuSetPtm(mMcdsReg, P, a, ptu->pobptm, mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD);
    ptuSetIpQuali(mMcdsReg, P, a, ptu);
    mPobPtuSetIpTrig(pob_index, ptu);
}

// The output is zeroed first, so an index the device lacks reads back as all zero.
void CMcdsConfigRegsA2g::get_pob_ptu_ctrl(uint32_t pob_index, pelra_ptu_ctrl_st* ptu_ctrl)
{
    std::memset(ptu_ctrl, 0, sizeof(*ptu_ctrl));
    if (pob_index >= get_num_pob() || pob_index >= 3) return;
    const uint32_t a = mGetRsAdderPob(pob_index);
    ptu_ctrl->pobptm = ptuGetPtm(mMcdsReg, P, a);
    ptuGetIpQuali(mMcdsReg, P, a, ptu_ctrl);
    mPobPtuGetIpTrig(pob_index, ptu_ctrl);
}

// ---------------------------------------------------------------------------
// Delayed trigger
// ---------------------------------------------------------------------------

orvo_return_et CMcdsConfigRegsA2g::set_mcx_delay_trigger(mctrl_trg_delay_ctrl_st ctrl)
{
    // Clearing the refusal first means a stale reason from an earlier call is not reported.
    mSettingRefusal = nullptr;
    if (ctrl.mctrl_delay != MCTRL_DELAYED_TRG_DIS && ctrl.mctrl_delay != MCTRL_DELAYED_TRG_CLK &&
        ctrl.mctrl_delay != MCTRL_DELAYED_TRG_CNT) {
        mSettingRefusal = "mctrl_delay value not supported";
        return ORVO_RET_PARAM_VALUE_NOT_SUPPORTED;
    }
    // The cached delay control is cleared here and refilled only by get_mcx_delay_trigger.
    std::memset(&mDelayCtrl, 0, sizeof(mDelayCtrl));
    if (ctrl.mctrl_delay == MCTRL_DELAYED_TRG_DIS) {
        // Disabling resets counters 2..4 and events 8..10 only; MCXACT7 and MCXACT29 keep their
        // values.
        const uint16_t regs[] = {RS_MCDS_MCXCCL2, RS_MCDS_MCXLMT2, RS_MCDS_MCXCCL3, RS_MCDS_MCXLMT3, RS_MCDS_MCXCCL4,
                                 RS_MCDS_MCXLMT4, RS_MCDS_MCXEVT8, RS_MCDS_MCXEVT9, RS_MCDS_MCXEVT10};
        for (uint16_t sel : regs) mRegSetResetValue(sel);
        return ORVO_RET_SUCCESS;
    }
    const bool clk = ctrl.mctrl_delay == MCTRL_DELAYED_TRG_CLK;
    // In clock mode 3 is subtracted, with a minimum of 1. Example: delay 10 gives 7, and delay 2
    // gives 1, which reads back as 4. In count mode the delay is used unchanged.
    const uint32_t n = clk ? (ctrl.delay < 4 ? 1 : ctrl.delay - 3) : ctrl.delay;
    const uint32_t mode = clk ? RV_CNT_ACT_COUNT : RV_CNT_EDG_COUNT;
    uint32_t input;
    // Clock mode drives counter 2 and feeds the next counter on input 8. Count mode resets counter
    // 2 and uses input 1.
    if (clk) {
        mMcdsReg[RS_MCDS_MCXCCL2] = RV_MCXCCL2_D_ACT_SIGNAL;
        mMcdsReg[RS_MCDS_MCXLMT2] = 0;
        mMcdsReg[RS_MCDS_MCXEVT8] = RV_MCXEVT8_D_ACT_SIGNAL;
        input = 8;
    } else {
        mRegSetResetValue(RS_MCDS_MCXCCL2);
        mRegSetResetValue(RS_MCDS_MCXLMT2);
        mRegSetResetValue(RS_MCDS_MCXEVT8);
        input = 1;
    }
    uint32_t remaining = n;
    // Counts of 0x10000 and above are split over counters 3 and 4. Example: 0x12345 gives LMT3
    // 0x2345, counter 4 chained on input 9, and LMT4 1.
    if (n >= 0x10000) {
        mMcdsReg[RS_MCDS_MCXCCL3] = mode | input | 0x900;
        mMcdsReg[RS_MCDS_MCXLMT3] = n & 0xFFFF;
        mMcdsReg[RS_MCDS_MCXEVT9] = RV_MCXEVT9_D_ACT_SIGNAL;
        remaining = n >> 16;
        input = 9;
    } else {
        // A count below 0x10000 leaves counter 3 at reset, which is how the getter knows only
        // counter 4 is in use.
        mRegSetResetValue(RS_MCDS_MCXCCL3);
        mRegSetResetValue(RS_MCDS_MCXLMT3);
        mRegSetResetValue(RS_MCDS_MCXEVT9);
    }
    mMcdsReg[RS_MCDS_MCXCCL4] = mode | input | 0xA00;
    mMcdsReg[RS_MCDS_MCXLMT4] = remaining & 0xFFFF;
    mMcdsReg[RS_MCDS_MCXEVT10] = RV_MCXEVT10_D_ACT_SIGNAL;
    mMcdsReg[RS_MCDS_MCXACT7] = RV_MCXACT7_DELAYED;
    // Only the mode byte: bits 23..16 hold the OCDS-suspend recording slot.
    mMcdsReg[RS_MCDS_MCXACT29] = (mMcdsReg[RS_MCDS_MCXACT29] & ~0xFFu) | RV_MCXACT29_RECBUF_CIRCULAR_D;
    return ORVO_RET_SUCCESS;
}

// The reset state of each register decides the mode. Counter 4 at reset means disabled, counter 2
// at reset means count mode, and anything else means clock mode with 3 added back. The delay comes
// from counter 4 alone, or from counters 4 and 3 combined when counter 3 is set.
void CMcdsConfigRegsA2g::get_mcx_delay_trigger(mctrl_trg_delay_ctrl_st* ctrl)
{
    mctrl_trg_delay_ctrl_st d;
    std::memset(&d, 0, sizeof(d));
    if (!mRegCheckHasResetValue(RS_MCDS_MCXCCL3))
        d.delay = (mMcdsReg[RS_MCDS_MCXLMT4] << 16) | (mMcdsReg[RS_MCDS_MCXLMT3] & 0xFFFF);
    else
        d.delay = mMcdsReg[RS_MCDS_MCXLMT4] & 0xFFFF;
    if (mRegCheckHasResetValue(RS_MCDS_MCXCCL4)) {
        d.mctrl_delay = MCTRL_DELAYED_TRG_DIS;
    } else if (mRegCheckHasResetValue(RS_MCDS_MCXCCL2)) {
        d.mctrl_delay = MCTRL_DELAYED_TRG_CNT;
    } else {
        d.mctrl_delay = MCTRL_DELAYED_TRG_CLK;
        d.delay += 3;
    }
    mDelayCtrl = d;
    *ctrl = d;
    // The delayed-trigger watchpoint comment is refreshed from the decoded values.
    mDelayWatchp(d, mWatchpCommentDelayedTrig);
}

// ---------------------------------------------------------------------------
// Performance counters
// ---------------------------------------------------------------------------

orvo_return_et CMcdsConfigRegsA2g::set_performance_counters(mctrl_perf_cnt_st p)
{
    mSettingRefusal = nullptr;
    const mctrl_pc_ctrl_st& c = p.per_config;
    // The master fields are checked in order, and only the first value above 15 is reported.
    if (c.master_cpu > 15) mSettingRefusal = "per_config.master_cpu above 15";
    else if (c.master_dflash > 15) mSettingRefusal = "per_config.master_dflash above 15";
    else if (c.master_pflash > 15) mSettingRefusal = "per_config.master_pflash above 15";
    if (mSettingRefusal != nullptr) return ORVO_RET_PARAM_VALUE_NOT_SUPPORTED;

    // Every counter row is reset before programming, so rows whose event is 0 stay off.
    mRegSetResetValue(RS_MCDS_MCXPERFCFG);
    mRegSetResetValue(RS_MCDS_MCXCCL0);
    mRegSetResetValue(RS_MCDS_MCXLMT0);
    mRegSetResetValue(RS_MCDS_MCXEVT0);
    mRegSetResetValue(RS_MCDS_MCXCCL5);
    for (const PerfRow& row : PERF_ROWS) {
        mRegSetResetValue(row.ccl);
        mRegSetResetValue(row.evt);
        mRegSetResetValue(static_cast<uint16_t>(row.ccl + 1));
        mRegSetResetValue(row.act);
    }
    mRegSetResetValue(RS_MCDS_MCXPERFCFG);

    // Layout: the CPU master goes in bits 23..20, the pflash master in 11..8 and the dflash master
    // in 3..0. Hit flags go in 30..27, pflash flags in 19..15, and the dflash master flag in 7.
    // get_performance_counters reverses this exactly.
    uint32_t cfg = (uint32_t{c.master_cpu} & 0xF) << 20 | (uint32_t{c.master_dflash} & 0xF) |
                   (uint32_t{c.master_pflash} & 0xF) << 8;
    cfg |= (c.dlmu_hit ? 1u : 0u) << 30 | (c.dspr_hit ? 1u : 0u) << 29 | (c.pspr_hit ? 1u : 0u) << 28 |
           (c.cpumem_master ? 1u : 0u) << 27 | (c.pflash_line ? 1u : 0u) << 19 | (c.pflash_pre ? 1u : 0u) << 18 |
           (c.pflash_wait ? 1u : 0u) << 17 | (c.pflash_acc ? 1u : 0u) << 16 | (c.pflash_master ? 1u : 0u) << 15 |
           (c.dflash_master ? 1u : 0u) << 7;
    mMcdsReg[RS_MCDS_MCXPERFCFG] = cfg;

    // Counter 0 counts instructions up to num_inst.
    mMcdsReg[RS_MCDS_MCXCCL0] = 0x200 | RV_PC_INST_CNT_CCL;
    mMcdsReg[RS_MCDS_MCXLMT0] = p.num_inst;
    mMcdsReg[RS_MCDS_MCXEVT0] = RV_PC_INST_EVT;
    mMcdsReg[RS_MCDS_MCXEVT2] = RV_PC_INST_EVT;

    for (unsigned i = 0; i < 8; ++i) {
        // Only the low 7 bits form the event code, and 0 leaves the row at reset. Example:
        // event_list[1] = 0x23 writes MCXCCL6 = 14<<8 | 0x23 = 0xE23.
        const uint32_t e = static_cast<uint32_t>(p.event_list[i]) & 0x7F;
        if (e == 0) continue;
        const PerfRow& row = PERF_ROWS[i];
        mMcdsReg[row.ccl] = uint32_t{row.num} << 8 | e;
        mMcdsReg[row.evt] = RV_EVT_ON;
        eiqSet(mMcdsReg, row.evt, row.eq, EIQ_DIRECT);
        mMcdsReg[row.ccl + 1] = RV_PC_LIMIT;
        mMcdsReg[row.act] = RV_PC_ACT;
    }
    return ORVO_RET_SUCCESS;
}

// Returns 255 when evt is not the event register of any row.
uint8_t CMcdsConfigRegsA2g::get_perf_evt_eq(mcds_reg_mod_sel_et evt)
{
    for (const PerfRow& row : PERF_ROWS)
        if (row.evt == evt) return row.eq;
    return 255;
}

// Returns 0 when evt is not the event register of any row.
uint8_t CMcdsConfigRegsA2g::get_perf_evt_num(mcds_reg_mod_sel_et evt)
{
    for (const PerfRow& row : PERF_ROWS)
        if (row.evt == evt) return row.num;
    return 0;
}

// Returns MCXACT0 when ccl is not the counter control of any row.
mcds_reg_mod_sel_et CMcdsConfigRegsA2g::get_perf_act(mcds_reg_mod_sel_et ccl)
{
    for (const PerfRow& row : PERF_ROWS)
        if (row.ccl == ccl) return static_cast<mcds_reg_mod_sel_et>(row.act);
    return RS_MCDS_MCXACT0;
}

// Rows left at reset report the low 7 bits of their register's reset value as the event.
void CMcdsConfigRegsA2g::get_performance_counters(mctrl_perf_cnt_st* p)
{
    std::memset(p, 0, sizeof(*p));
    const uint32_t cfg = mMcdsReg[RS_MCDS_MCXPERFCFG];
    mctrl_pc_ctrl_st& c = p->per_config;
    c.master_cpu = static_cast<uint8_t>((cfg >> 20) & 0xF);
    c.master_dflash = static_cast<uint8_t>(cfg & 0xF);
    c.master_pflash = static_cast<uint8_t>((cfg >> 8) & 0xF);
    c.dlmu_hit = (cfg >> 30) & 1;
    c.dspr_hit = (cfg >> 29) & 1;
    c.pspr_hit = (cfg >> 28) & 1;
    c.cpumem_master = (cfg >> 27) & 1;
    c.pflash_line = (cfg >> 19) & 1;
    c.pflash_pre = (cfg >> 18) & 1;
    c.pflash_wait = (cfg >> 17) & 1;
    c.pflash_acc = (cfg >> 16) & 1;
    c.pflash_master = (cfg >> 15) & 1;
    c.dflash_master = (cfg >> 7) & 1;
    p->num_inst = mMcdsReg[RS_MCDS_MCXLMT0];
    for (unsigned i = 0; i < 8; ++i)
        p->event_list[i] = static_cast<PerformanceEvent>(mMcdsReg[PERF_ROWS[i].ccl] & 0x7F);
}
