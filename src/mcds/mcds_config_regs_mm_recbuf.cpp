// miniMCDS back-end: record buffer in the trace RAM, time stamps, delayed trigger and
// performance counters (the last two do not exist on the miniMCDS).
#include <cstring>

#include "mcds_config_regs_internal.h"
#include "mcds_config_regs_mm.h"

namespace {

// The last byte offset of the trace RAM, 8191; set_recbuf always spans 0..8191.
constexpr uint32_t TRAM_FIFOTOP = CMcdsConfigRegsMm::TRAM_SIZE_KB * 1024 - 1;

// Enum values 1..99 are used directly as percentages by the position arithmetic.
bool tritraIsPercentage(mctrl_tritra_et t)
{
    const unsigned v = static_cast<unsigned>(t);
    return v >= 1 && v <= 99;
}

}  // namespace

// Resets everything except mode and position to fixed values for the single trace RAM. Mode and
// position start as COMPLEX and are filled in by the caller.
void CMcdsConfigRegsMm::mInitmRecBufCtrl()
{
    mRecBufCtrl.addr_kb_start = 0;
    mRecBufCtrl.size_kb = TRAM_SIZE_KB;
    mRecBufCtrl.base_addr = get_mcds_version() == MCDS_VERSION_A1G_MM ? 0x90100000 : 0x98000000;
    mRecBufCtrl.mctrl_recbuf = MCTRL_RECBUF_COMPLEX;
    mRecBufCtrl.mctrl_tritra = MCTRL_TRITRA_COMPLEX;
    mRecBufCtrl.mem_type = MCTRL_RECBUF_TRAM;
}

void CMcdsConfigRegsMm::mSetRecBufTriggerTracePosition()
{
    // s is the buffer span in bytes minus one; with the bounds set_recbuf writes it is 8191.
    const uint32_t s = mMcdsReg[RS_MINIMCDS_FIFOTOP] - mMcdsReg[RS_MINIMCDS_FIFOBOT];
    uint32_t& pre = mMcdsReg[RS_MINIMCDS_FIFOPRE];
    switch (mRecBufCtrl.mctrl_recbuf) {
    case MCTRL_RECBUF_STOP_FULL: pre = 0; break;
    case MCTRL_RECBUF_FIFO_IFTG:
    // The whole span rounded down to 32 goes before the trigger: 8191 & ~31 = 8160.
    case MCTRL_RECBUF_FIFO_IFSD: pre = s & ~31u; break;
    case MCTRL_RECBUF_CIRCULAR: {
        const mctrl_tritra_et t = mRecBufCtrl.mctrl_tritra;
        if (t == MCTRL_TRITRA_END) {
            pre = s & ~31u;
        } else if (t == MCTRL_TRITRA_START) {
            pre = 0;
        } else if (tritraIsPercentage(t)) {
            // The rounded percentage of the span is raised to at least one paragraph and aligned
            // down to 32. Example: 10% gives (81910 + 512) / 100 = 824, which is raised to 1024;
            // 50% gives 410062 / 100 = 4100, which is aligned to 4096.
            uint32_t p = (s * static_cast<uint32_t>(t) + 512) / 100;
            if (p < PARAGRAPH_SIZE) p = PARAGRAPH_SIZE;
            pre = p & ~31u;
        }
        // A position outside the set leaves FIFOPRE as it is.
        break;
    }
    default: break;
    }
}

void CMcdsConfigRegsMm::mGetRecBufTriggerTracePosition()
{
    const uint32_t s = mMcdsReg[RS_MINIMCDS_FIFOTOP] - mMcdsReg[RS_MINIMCDS_FIFOBOT];
    const uint32_t p = mMcdsReg[RS_MINIMCDS_FIFOPRE];
    mctrl_tritra_et& t = mRecBufCtrl.mctrl_tritra;
    // Only circular mode has a trigger position to report; every other mode, COMPLEX included,
    // reads back END.
    if (mRecBufCtrl.mctrl_recbuf != MCTRL_RECBUF_CIRCULAR) {
        t = MCTRL_TRITRA_END;
    } else if (p >= ((s - 56) & ~31u)) {
        t = MCTRL_TRITRA_END;
    } else if (p > (75 * s - 38400) / 100) {
        t = MCTRL_TRITRA_90;
    } else if (p > (45 * s - 23040) / 100) {
        t = MCTRL_TRITRA_60;
    } else if (p > (20 * s - 10240) / 100) {
        t = MCTRL_TRITRA_30;
    } else if (p != 0) {
        t = MCTRL_TRITRA_10;
    } else {
        t = MCTRL_TRITRA_START;
    }
}

void CMcdsConfigRegsMm::set_recbuf(const mctrl_recbuf_ctrl_st* rc)
{
    if (!mBeginSetting()) return;
    // The record is rebuilt first, so a mode stored by an earlier call cannot leak into this one.
    mInitmRecBufCtrl();
    // A mode outside the set is kept as COMPLEX: the mode registers stay as they are.
    const mctrl_recbuf_ctrl_st req = mcr_internal::recbufRequestInSet(rc);
    mRecBufCtrl.mctrl_recbuf = req.mctrl_recbuf;
    mRecBufCtrl.mctrl_tritra = req.mctrl_tritra;
    const mctrl_recbuf_et mode = mRecBufCtrl.mctrl_recbuf;
    // The bounds are written before the position because mSetRecBufTriggerTracePosition derives
    // the span from them.
    mMcdsReg[RS_MINIMCDS_FIFOBOT] = 0;
    mMcdsReg[RS_MINIMCDS_FIFOTOP] = TRAM_FIFOTOP;
    mSetRecBufTriggerTracePosition();

    uint32_t& act22 = mMcdsReg[RS_MINIMCDS_MCXACT22];
    // Stop-full and both FIFO modes assign the whole register, which also clears the
    // trigger-action bytes below the top byte; circular mode keeps those bytes and clears only the
    // top one.
    switch (mode) {
    case MCTRL_RECBUF_STOP_FULL: act22 = RV_MCXACT22_ON; break;
    case MCTRL_RECBUF_CIRCULAR: act22 &= 0x00FFFFFFu; break;
    case MCTRL_RECBUF_FIFO_IFTG: act22 = RV_MCXACT22_IFTG; break;
    case MCTRL_RECBUF_FIFO_IFSD: act22 = RV_MCXACT22_IFSD; break;
    default: break;
    }

    static const uint16_t suspend_regs[] = {RS_MINIMCDS_MCXACT10, RS_MINIMCDS_MCXCCL7, RS_MINIMCDS_MCXLMT7,
                                            RS_MINIMCDS_MCXEVT7, RS_MINIMCDS_MCXACT24};
    // The FIFO modes need the paragraph counter and fill-warning registers; IFSD adds the suspend
    // chain, and IFTG resets it.
    if (mode == MCTRL_RECBUF_FIFO_IFTG || mode == MCTRL_RECBUF_FIFO_IFSD) {
        mMcdsReg[RS_MINIMCDS_MCXACT37] = RV_MCXACT37_PARA_COUNT;
        mMcdsReg[RS_MINIMCDS_MCXEVT13] = RV_MCXEVT13_PARA_COUNT;
        mMcdsReg[RS_MINIMCDS_MCXEVT14] = RV_MCXEVT14_PARA_COUNT_CLR;
        mMcdsReg[RS_MINIMCDS_MCXCCL6] = RV_MCXCCL6_PARA_COUNT;
        mMcdsReg[RS_MINIMCDS_MCXLMT6] = RV_MCXLMT6_PARA_COUNT;
        mMcdsReg[RS_MINIMCDS_FIFOWARN1] = RV_FIFOWARN1;
        mMcdsReg[RS_MINIMCDS_MCXEVT12] = RV_MCXEVT12_FIFOWARN1;
        if (mode == MCTRL_RECBUF_FIFO_IFSD) {
            mMcdsReg[RS_MINIMCDS_MCXACT10] = RV_MCXACT10_IFSD;
            mMcdsReg[RS_MINIMCDS_MCXCCL7] = RV_MCXCCL7_IFSD_SUSPEND;
            mMcdsReg[RS_MINIMCDS_MCXEVT7] = RV_MCXEVT7_IFSD_SUSPEND;
            mMcdsReg[RS_MINIMCDS_MCXACT24] = RV_MCXACT24_IFSD_SUSPEND;
        } else {
            mRegSetResetValue(RS_MINIMCDS_MCXACT10);
            mRegSetResetValue(RS_MINIMCDS_MCXCCL7);
            mRegSetResetValue(RS_MINIMCDS_MCXEVT7);
            mRegSetResetValue(RS_MINIMCDS_MCXACT24);
        }
    } else {
        static const uint16_t fifo_regs[] = {RS_MINIMCDS_MCXACT37, RS_MINIMCDS_MCXEVT13, RS_MINIMCDS_MCXEVT14,
                                             RS_MINIMCDS_MCXCCL6,  RS_MINIMCDS_MCXLMT6,  RS_MINIMCDS_FIFOWARN1,
                                             RS_MINIMCDS_MCXEVT12};
        // Outside the FIFO modes every FIFO and suspend register returns to its reset value, which
        // is the state get_recbuf checks through non_fifo.
        for (uint16_t sel : fifo_regs) mRegSetResetValue(sel);
        for (uint16_t sel : suspend_regs) mRegSetResetValue(sel);
    }

    // The program-trace qualification follows the mode.
    pelra_ptu_ctrl_st ptu;
    // Re-applying the current program trace lets mPobPtuSetPtm see the new mode, which decides
    // whether input 7 of MCXEVT2 is ignored.
    get_pob_ptu_ctrl(0, &ptu);
    set_pob_ptu_ctrl(0, &ptu);
}

void CMcdsConfigRegsMm::get_recbuf(mctrl_recbuf_ctrl_st* recbuf_ctrl)
{
    mInitmRecBufCtrl();
    const uint32_t* r = mMcdsReg;
    // fifo needs all seven FIFO registers at their FIFO values, while non_fifo checks four
    // registers for their reset values.
    const bool fifo = r[RS_MINIMCDS_MCXACT37] == RV_MCXACT37_PARA_COUNT &&
                      r[RS_MINIMCDS_MCXEVT13] == RV_MCXEVT13_PARA_COUNT &&
                      r[RS_MINIMCDS_MCXEVT14] == RV_MCXEVT14_PARA_COUNT_CLR &&
                      r[RS_MINIMCDS_MCXCCL6] == RV_MCXCCL6_PARA_COUNT && r[RS_MINIMCDS_MCXLMT6] == RV_MCXLMT6_PARA_COUNT &&
                      r[RS_MINIMCDS_FIFOWARN1] == RV_FIFOWARN1 && r[RS_MINIMCDS_MCXEVT12] == RV_MCXEVT12_FIFOWARN1;
    const bool non_fifo = mRegCheckHasResetValue(RS_MINIMCDS_MCXACT37) && mRegCheckHasResetValue(RS_MINIMCDS_MCXCCL6) &&
                          mRegCheckHasResetValue(RS_MINIMCDS_MCXCCL7) && mRegCheckHasResetValue(RS_MINIMCDS_MCXLMT7);
    const uint32_t bot = r[RS_MINIMCDS_FIFOBOT];
    const uint32_t top = r[RS_MINIMCDS_FIFOTOP];
    // Example: bottom 0 and top 8191 give (8191 - 0 + 1) / 1024 = 8 KB starting in the first KB;
    // any other span makes the mode COMPLEX.
    const bool whole_tram = top > bot && (top - bot + 1) / 1024 == TRAM_SIZE_KB && bot / 1024 == 0;
    const uint32_t a = r[RS_MINIMCDS_MCXACT22];
    const uint32_t a_top = a >> 24;
    mctrl_recbuf_et mode = MCTRL_RECBUF_COMPLEX;
    if (whole_tram && non_fifo) {
        if (r[RS_MINIMCDS_FIFOPRE] == 0 && a_top == 0xE0) {
            mode = MCTRL_RECBUF_STOP_FULL;
        } else {
            const uint32_t s0 = a & 0xFF, s1 = (a >> 8) & 0xFF, s2 = (a >> 16) & 0xFF;
            // Circular mode allows each lower byte to be empty or to hold the one code its trigger
            // setter writes there: 0xCB for the IP trigger, 0xCA for the data trigger and 0x4F for
            // the OCDS suspend trigger.
            if (a_top == 0 && (s0 == 0 || s0 == 0xCB) && (s1 == 0 || s1 == 0xCA) && (s2 == 0 || s2 == 0x4F))
                mode = MCTRL_RECBUF_CIRCULAR;
        }
    } else if (whole_tram && fifo) {
        if (a_top == 0) mode = MCTRL_RECBUF_FIFO_IFSD;
        else if (a_top == 0xCC) mode = MCTRL_RECBUF_FIFO_IFTG;
    }
    mRecBufCtrl.mctrl_recbuf = mode;
    mGetRecBufTriggerTracePosition();
    *recbuf_ctrl = mRecBufCtrl;

    // Watchpoint record 5 is cleared on every read and describes the suspend only in IFSD mode.
    mcr_watchp_info_st* wi = mGetWatchpInfo(MCTRL_OPOINT_MCDS, 5);
    std::memset(wi, 0, sizeof(*wi));
    wi->index = 5;
    if (mode == MCTRL_RECBUF_FIFO_IFSD) {
        wi->opoint = MCTRL_OPOINT_MCDS;
        wi->oper = "IFSD";
        wi->comment = "Device suspended due to fill level of on-chip trace buffer";
        wi->info = MCR_WATCHP_INFO_IFSD;
    }
}

void CMcdsConfigRegsMm::set_mcx_time(mctrl_time_et ctrl_time)
{
    if (!mBeginSetting()) return;
    // In IFTG FIFO mode, as last recorded by get_recbuf or set_recbuf, plain ticks are written as
    // MCTRL_TIME_R_AND_TICKS.
    if (ctrl_time == MCTRL_TIME_TICKS && mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFTG)
        ctrl_time = MCTRL_TIME_R_AND_TICKS;
    uint32_t act0, act21;
    switch (ctrl_time) {
    case MCTRL_TIME_DISABLED: act0 = 0; act21 = 0; break;
    case MCTRL_TIME_TICKS: act0 = 0; act21 = RV_MCXACT21_TICKS; break;
    case MCTRL_TIME_R_AND_TICKS: act0 = RV_MCXACT0_TSR_AT_PARA; act21 = RV_MCXACT21_TICKS; break;
    case MCTRL_TIME_BY_TRIGGERS: act0 = RV_MCXACT0_TSR_BY_TRIG; act21 = 0; break;
    default: return;  // COMPLEX and values outside the set change nothing
    }
    mMcdsReg[RS_MINIMCDS_MCXACT0] = act0;
    mMcdsReg[RS_MINIMCDS_MCXACT21] = act21;
}

mctrl_time_et CMcdsConfigRegsMm::get_mcx_time()
{
    const uint32_t act0 = mMcdsReg[RS_MINIMCDS_MCXACT0];
    const uint32_t act21 = mMcdsReg[RS_MINIMCDS_MCXACT21];
    // Only the four exact pairs the setter writes are recognised; anything else is COMPLEX.
    if (act0 == 0 && act21 == 0) return MCTRL_TIME_DISABLED;
    if (act0 == 0 && act21 == RV_MCXACT21_TICKS) return MCTRL_TIME_TICKS;
    if (act0 == RV_MCXACT0_TSR_AT_PARA && act21 == RV_MCXACT21_TICKS) return MCTRL_TIME_R_AND_TICKS;
    if (act0 == RV_MCXACT0_TSR_BY_TRIG && act21 == 0) return MCTRL_TIME_BY_TRIGGERS;
    return MCTRL_TIME_COMPLEX;
}

orvo_return_et CMcdsConfigRegsMm::set_mcx_delay_trigger(mctrl_trg_delay_ctrl_st) { return ORVO_RET_SUCCESS; }

void CMcdsConfigRegsMm::get_mcx_delay_trigger(mctrl_trg_delay_ctrl_st* ctrl) { std::memset(ctrl, 0, sizeof(*ctrl)); }

orvo_return_et CMcdsConfigRegsMm::set_performance_counters(mctrl_perf_cnt_st)
{
    // The refusal text stays in mSettingRefusal for the caller to read.
    mSettingRefusal = "Performance counters are not available on this device";
    return ORVO_RET_FUNCTION_NOT_SUPPORTED;
}

void CMcdsConfigRegsMm::get_performance_counters(mctrl_perf_cnt_st* p_ctrl) { std::memset(p_ctrl, 0, sizeof(*p_ctrl)); }
