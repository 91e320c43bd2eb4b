// Trace-setting encoders: the value sets of the setting records and the checks that
// refuse a record as a whole before a setter writes anything.
#include "mcds_config_regs_trace_internal.h"

#include <initializer_list>

namespace mcr_trace {

// ---------------------------------------------------------------------------
// Value sets
// ---------------------------------------------------------------------------

bool tgactIsMember(mctrl_tgact_et v)
{
    // Includes COND_4DT. checkPtu accepts it through this set, while checkTrig refuses it.
    switch (v) {
    case MCTRL_TGACT_DISABLED:
    case MCTRL_TGACT_TRACE_REC:
    case MCTRL_TGACT_WATCHPOINT:
    case MCTRL_TGACT_WP_WITH_TS:
    case MCTRL_TGACT_TIMESTAMP:
    case MCTRL_TGACT_COND_4DT:
    case MCTRL_TGACT_COMPLEX: return true;
    default: return false;
    }
}

bool statecdtnIsMember(mctrl_statecdtn_et v)
{
    // COMPLEX is a member, so a record may carry a state condition the encoders cannot express.
    return v == MCTRL_STATECDTN_NOCO || v == MCTRL_STATECDTN_IN || v == MCTRL_STATECDTN_OO ||
           v == MCTRL_STATECDTN_COMPLEX;
}

bool rangeCtrlIsMember(mctrl_range_et v)
{
    // Unlike the state set, COMPLEX is not a valid range control.
    return v == MCTRL_RANGE_DISABLED || v == MCTRL_RANGE_IN || v == MCTRL_RANGE_OO;
}

bool obdtmIsMember(mctrl_obdtm_et v)
{
    switch (v) {
    case MCTRL_OBDTM_DISABLED:
    case MCTRL_OBDTM_A__W:
    case MCTRL_OBDTM_A_R:
    case MCTRL_OBDTM_A_RW:
    case MCTRL_OBDTM_AD_W:
    case MCTRL_OBDTM_ADR:
    case MCTRL_OBDTM_ADRW:
    case MCTRL_OBDTM_COMPLEX: return true;
    default: return false;
    }
}

bool rqdopIsMember(mctrl_rqdop_et v)
{
    switch (v) {
    case MCTRL_RQDOP_DISABLED:
    case MCTRL_RQDOP_IN:
    case MCTRL_RQDOP_OO:
    case MCTRL_RQDOP_PQ_ONLY:
    case MCTRL_RQDOP_PQ_OR_IN:
    case MCTRL_RQDOP_PQ_OR_OO:
    case MCTRL_RQDOP_COMPLEX: return true;
    default: return false;
    }
}

// A_RW and ADRW are neither write-only nor read-only, so the access-kind bits stay cleared for
// them.
bool obdtmIsWrite(mctrl_obdtm_et v) { return v == MCTRL_OBDTM_A__W || v == MCTRL_OBDTM_AD_W; }
bool obdtmIsRead(mctrl_obdtm_et v) { return v == MCTRL_OBDTM_A_R || v == MCTRL_OBDTM_ADR; }

// ---------------------------------------------------------------------------
// Record checks
// ---------------------------------------------------------------------------

namespace {
// Both controls must be valid, and two active ranges must share a direction. IN with OO fails; IN
// with DISABLED passes.
const char* checkUserRanges(const mctrl_addr_range_st* ar, const char* ctrl_text, const char* mix_text)
{
    if (!rangeCtrlIsMember(ar[0].ctrl) || !rangeCtrlIsMember(ar[1].ctrl)) return ctrl_text;
    if (rangeOn(ar[0]) && rangeOn(ar[1]) && ar[0].ctrl != ar[1].ctrl) return mix_text;
    return nullptr;
}
}  // namespace

// Checks run in order and the text of the first failure is returned. nullptr means the record is
// accepted.
const char* checkTq(Gen gen, Block block, const pelra_dtu_ctrl_tq_st* tq)
{
    if (!statecdtnIsMember(tq->statecdtn)) return "tq.statecdtn value not supported";
    if (!obdtmIsMember(tq->obdtm)) return "tq.obdtm value not supported";
    if (!rqdopIsMember(tq->rqdop)) return "tq.rqdop value not supported";
    if (tq->dtubmq != MCTRL_DTUBMQ_DISABLED && tq->dtubmq != MCTRL_DTUBMQ_ONLY && tq->dtubmq != MCTRL_DTUBMQ_EXCLUDE)
        return "tq.dtubmq value not supported";
    if (const char* why = checkUserRanges(tq->ar_data, "tq.ar_data ctrl value not supported",
                                          "tq.ar_data must not mix MCTRL_RANGE_IN and MCTRL_RANGE_OO"))
        return why;
    if (gen == Gen::A3g) {
        // Applies only with bus-master qualification on. The master must be in the
        // third-generation table; DISABLED, COMPLEX and CPU_C0 are also allowed.
        if (tq->dtubmq != MCTRL_DTUBMQ_DISABLED && tq->busma != MCTRL_BUSMA_DISABLED &&
            tq->busma != MCTRL_BUSMA_COMPLEX && tq->busma != MCTRL_BUSMA_CPU_C0 && masterA3g(tq->busma) == nullptr)
            return "tq.busma has no master number on this device";
        // -1 leaves the channel uncompared, and 0..127 fits the seven-bit sub-channel field.
        if (tq->dtubmq != MCTRL_DTUBMQ_DISABLED && (tq->busma == MCTRL_BUSMA_DMA0 || tq->busma == MCTRL_BUSMA_DMA1) &&
            (tq->busma_sub < -1 || tq->busma_sub >= 128))
            return "tq.busma_sub: DMA channel must be -1 or 0 to 127";
        // -1 means not compared, and 0..7 fits the three-bit field.
        if (tq->vm < -1 || tq->vm > 7) return "tq.vm must be -1 or 0 to 7";
        if (tq->prs < -1 || tq->prs > 7) return "tq.prs must be -1 or 0 to 7";
        // In this function, this start/end order check exists only for the third generation.
        for (const auto& a : {tq->ar_data[0], tq->ar_data[1]})
            if (rangeOn(a) && a.end < a.start) return "tq.ar_data end below start";
        // This generation refuses range qualification when no trace mode is set.
        if (tq->obdtm == MCTRL_OBDTM_DISABLED && (rangeOn(tq->ar_data[0]) || rangeOn(tq->ar_data[1])))
            return "tq.ar_data: no range qualification with trace mode MCTRL_OBDTM_DISABLED";
        // The PQ values are refused for the SPB block.
        if (block == Block::Spb && tq->rqdop != MCTRL_RQDOP_DISABLED && tq->rqdop != MCTRL_RQDOP_IN &&
            tq->rqdop != MCTRL_RQDOP_OO && tq->rqdop != MCTRL_RQDOP_COMPLEX)
            return "tq.rqdop above MCTRL_RQDOP_OO for the SPB block";
        // The third generation returns here, skipping the older generations' master rules below.
        return nullptr;
    }
    // First-generation processor observation blocks take neither MCTRL_OBDTM_ADR nor any
    // bus-master qualification.
    const bool pob_a1g = block == Block::Pob && gen == Gen::A1g;
    if (pob_a1g && tq->obdtm == MCTRL_OBDTM_ADR) return "tq.obdtm MCTRL_OBDTM_ADR not available on this device";
    if (pob_a1g && tq->dtubmq != MCTRL_DTUBMQ_DISABLED)
        return "tq.dtubmq: no bus-master qualification for processor observation blocks of this device";
    if (tq->dtubmq != MCTRL_DTUBMQ_DISABLED) {
        // A master the generation lacks is refused; for example, CPU3 on the first generation.
        if (tq->busma != MCTRL_BUSMA_DISABLED && tq->busma != MCTRL_BUSMA_COMPLEX && !busmaAvailable(gen, tq->busma))
            return "tq.busma value not supported by this device";
        // Older generations take DMA0 channels 0..31 only, the five-bit field their encoder
        // writes.
        if (tq->busma == MCTRL_BUSMA_DMA0 && (tq->busma_sub < -1 || tq->busma_sub >= 32))
            return "tq.busma_sub: DMA channel must be -1 or 0 to 31";
    }
    return nullptr;
}

const char* checkTrig(Block block, bool dwidth64, const pelra_dtu_ctrl_trig_st* ct)
{
    // DISABLED and COMPLEX records pass without any further check.
    switch (ct->tgact) {
    case MCTRL_TGACT_DISABLED:
    case MCTRL_TGACT_COMPLEX: return nullptr;
    case MCTRL_TGACT_TRACE_REC:
    case MCTRL_TGACT_WATCHPOINT:
    case MCTRL_TGACT_WP_WITH_TS:
    case MCTRL_TGACT_TIMESTAMP: break;
    default: return "trig.tgact value not supported";
    }
    if (!statecdtnIsMember(ct->statecdtn)) return "trig.statecdtn value not supported";
    if (!rangeCtrlIsMember(ct->ar.ctrl)) return "trig.ar.ctrl value not supported";
    if (!rangeCtrlIsMember(ct->dr.ctrl)) return "trig.dr.ctrl value not supported";
    if (ct->acctp != MCTRL_ACCTP_ALL && ct->acctp != MCTRL_ACCTP_READ && ct->acctp != MCTRL_ACCTP_WRITE &&
        ct->acctp != MCTRL_ACCTP_COMPLEX)
        return "trig.acctp value not supported";
    // The instruction-pointer condition is checked only for processor observation blocks.
    if (block == Block::Pob && !rangeCtrlIsMember(ct->ip_trig_condition))
        return "trig.ip_trig_condition value not supported";
    if (rangeOn(ct->ar) && ct->ar.end < ct->ar.start) return "trig.ar.end below trig.ar.start";
    // With the data range off, drep, sign_bit and mask are not checked.
    if (ct->dr.ctrl == MCTRL_RANGE_DISABLED) return nullptr;
    if (ct->dr.drep == MCTRL_DREP_DEC) {
        // A decimal comparator's mask must fit 32 bits and its sign bit must be 0..31.
        if (ct->dr.sign_bit > 31) return "trig.dr.sign_bit above 31";
        if (ct->dr.mask > 0xFFFFFFFFull) return "trig.dr.mask above 0xFFFFFFFF for a decimal comparator";
    } else if (ct->dr.drep == MCTRL_DREP_HEX) {
        if (ct->dr.sign_bit != 0) return "trig.dr.sign_bit must be 0 for a hexadecimal comparator";
    } else {
        return "trig.dr.drep value not supported";
    }
    uint64_t range;
    // With a sign bit, start and end are compared as the signed values mcr_convert_to_int64
    // returns, and the range is their difference.
    if (ct->dr.sign_bit != 0) {
        const int64_t s = mcr_convert_to_int64(ct->dr.start, ct->dr.sign_bit);
        const int64_t e = mcr_convert_to_int64(ct->dr.end, ct->dr.sign_bit);
        if (e < s) return "trig.dr.end below trig.dr.start";
        range = static_cast<uint64_t>(e) - static_cast<uint64_t>(s);
    } else {
        if (ct->dr.end < ct->dr.start) return "trig.dr.end below trig.dr.start";
        range = ct->dr.end - ct->dr.start;
    }
    // A 32-bit comparator needs start, range and mask each within 32 bits. With dwidth64 the full
    // 64-bit values pass.
    if (!dwidth64 && (ct->dr.start > 0xFFFFFFFFull || range > 0xFFFFFFFFull || ct->dr.mask > 0xFFFFFFFFull))
        return "trig.dr does not fit the 32-bit data comparator";
    return nullptr;
}

const char* checkPtu(const pelra_ptu_ctrl_st* ptu)
{
    switch (ptu->pobptm) {
    case MCTRL_POBPTM_DISABLED:
    case MCTRL_POBPTM_INSTR:
    case MCTRL_POBPTM_FLOW:
    case MCTRL_POBPTM_FUNC:
    case MCTRL_POBPTM_COMPLEX: break;
    default: return "pobptm value not supported";
    }
    // Any member value passes here, COND_4DT included, which checkTrig would refuse.
    if (!tgactIsMember(ptu->tgact)) return "tgact value not supported";
    if (!statecdtnIsMember(ptu->statecdtn_ip)) return "statecdtn_ip value not supported";
    if (!statecdtnIsMember(ptu->statecdtn_ip_tg)) return "statecdtn_ip_tg value not supported";
    if (const char* why = checkUserRanges(ptu->ar_ip, "ar_ip ctrl value not supported",
                                          "ar_ip must not mix MCTRL_RANGE_IN and MCTRL_RANGE_OO"))
        return why;
    if (!rangeCtrlIsMember(ptu->ar_ip_tg.ctrl)) return "ar_ip_tg.ctrl value not supported";
    // The order of the trigger range matters only when the trigger is active.
    if (ptu->tgact != MCTRL_TGACT_DISABLED && ptu->tgact != MCTRL_TGACT_COMPLEX && rangeOn(ptu->ar_ip_tg) &&
        ptu->ar_ip_tg.end < ptu->ar_ip_tg.start)
        return "ar_ip_tg.end below ar_ip_tg.start";
    return nullptr;
}

const char* checkStdsw(const mcr_dtu_ctrl_stdsw_st* ctrl)
{
    // Task mode allows no PQ qualification and only the first data range.
    if (ctrl->tq.rqdop != MCTRL_RQDOP_DISABLED) return "tq.rqdop must be MCTRL_RQDOP_DISABLED in task mode";
    if (ctrl->tq.ar_data[1].ctrl != MCTRL_RANGE_DISABLED) return "tq.ar_data[1] must be disabled in task mode";
    if (!rangeCtrlIsMember(ctrl->tq.ar_data[0].ctrl)) return "tq.ar_data ctrl value not supported";
    if (rangeOn(ctrl->tq.ar_data[0]) && ctrl->tq.ar_data[0].end < ctrl->tq.ar_data[0].start)
        return "tq.ar_data[0].end below tq.ar_data[0].start";
    if (!statecdtnIsMember(ctrl->tq.statecdtn)) return "tq.statecdtn value not supported";
    if (!obdtmIsMember(ctrl->tq.obdtm)) return "tq.obdtm value not supported";
    // With a VM the upper byte of the data comparator holds the VM: a wider identifier would
    // change it. Without one the comparator masks that byte and the identifier is written whole.
    if (ctrl->task.valid && ctrl->task.vm_valid && ctrl->task.id > 0xFFFFFFu) return "task.id wider than 24 bits";
    return nullptr;
}

}  // namespace mcr_trace
