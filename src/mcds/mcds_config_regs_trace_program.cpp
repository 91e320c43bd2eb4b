// Trace-setting encoders: program trace of a POB (trace mode, IP qualification, IP
// trigger, compact function trace).
#include "mcds_config_regs_trace_internal.h"

#include <cstring>

namespace mcr_trace {

// clang-format off
const PtuRegs PTU_A1G = {RS_MCDS_TCXEVT6, 0xFF7FFFFF, 11, 6, 12, 0xFC7D5FFF,
                         RS_MCDS_TCXACT5, RS_MCDS_TCXACT6, RS_MCDS_TCXACT7, 0xC6000000, 0x0000CCCA,
                         RS_MCDS_TCXEVT8, 0xFCF3FFFF, 9, 12, RS_MCDS_TCXACT16, 8, RS_MCDS_TCXACT22, 0x48};
const PtuRegs PTU_A3G = {RS_TM_M0_TCXEVT8, 0xFFFFFFFF, 13, 2, 14, 0xCFFFFD5F,
                         RS_TM_M0_TCXACT6, RS_TM_M0_TCXACT7, RS_TM_M0_TCXACT8, 0xC8000000, 0x0000C600,
                         RS_TM_M0_TCXEVT5, 0xCFFFFCFF, 4, 14, RS_TM_M0_TCXACT17, 5, RS_TM_M0_TCXACT23, 0x45,
                         RS_TM_M0_TCXIPBND0};
const PtuRegs PTU_A2G = {RS_MCDS_TCXEVT8, 0xF7FFFFFF, 13, 2, 14, 0xC7FFFD5F,
                         RS_MCDS_TCXACT6, RS_MCDS_TCXACT7, RS_MCDS_TCXACT8, 0xC8000000, 0x0000C600,
                         RS_MCDS_TCXEVT5, 0xCFFFF3FF, 5, 14, RS_MCDS_TCXACT17, 5, RS_MCDS_TCXACT23, 0x45};
// clang-format on

void ptuSetPtm(uint32_t* r, const PtuRegs& p, uint32_t adder, mctrl_pobptm_et pobptm, bool ifsd)
{
    // The adder is added to every selector taken from the table, so one PtuRegs table addresses
    // each copy of the registers that sits at a fixed offset from the first.
    const uint16_t q = static_cast<uint16_t>(p.q + adder);
    // The whole qualification register is overwritten with q_base here, so ptuSetIpQuali, which
    // sets inputs of the same register, has to run after this function or its bits are lost.
    r[q] = p.q_base;
    if (ifsd) eiqSet(r, q, p.q_ifsd, EIQ_IGNORED);
    uint32_t fl, fu, in;
    // clang-format off
    switch (pobptm) {
    // Each mode picks which of the flow, function and instruction action registers carry p.v; flow
    // mode puts p.f rather than p.v into the instruction register.
    case MCTRL_POBPTM_DISABLED: fl = 0; fu = 0; in = 0; break;
    case MCTRL_POBPTM_INSTR: fl = p.v; fu = 0; in = p.v; break;
    case MCTRL_POBPTM_FLOW: fl = p.v; fu = 0; in = p.f; break;
    case MCTRL_POBPTM_FUNC: fl = 0; fu = p.v; in = 0; break;
    default: return;  // COMPLEX: action registers unchanged
    }
    // clang-format on
    r[p.fl + adder] = fl;
    r[p.fu + adder] = fu;
    r[p.in + adder] = in;
}

// Inverse of ptuSetPtm, read only from the three action registers. For example fl = p.v, fu = 0,
// in = p.v gives INSTR. A zero instruction register next to fl = p.v also reads as FLOW. Any mix
// the setter cannot produce reads as COMPLEX.
mctrl_pobptm_et ptuGetPtm(const uint32_t* r, const PtuRegs& p, uint32_t adder)
{
    const uint32_t q = r[p.q + adder];
    const uint32_t fl = r[p.fl + adder], fu = r[p.fu + adder], in = r[p.in + adder];
    // With all actions off, the mode is DISABLED only if q is zero or has every q_mask bit set.
    // Any other q means the qualification was hand-edited, so the mode reads as COMPLEX.
    if (fl == 0 && fu == 0 && in == 0)
        return (q == 0 || (q & p.q_mask) == p.q_mask) ? MCTRL_POBPTM_DISABLED : MCTRL_POBPTM_COMPLEX;
    if (fl != 0) {
        if (fu != 0 || fl != p.v) return MCTRL_POBPTM_COMPLEX;
        if (in == 0 || in == p.f) return MCTRL_POBPTM_FLOW;
        if (in == p.v) return MCTRL_POBPTM_INSTR;
        return MCTRL_POBPTM_COMPLEX;
    }
    return (fu == p.v && in == 0) ? MCTRL_POBPTM_FUNC : MCTRL_POBPTM_COMPLEX;
}

// Only the ranges that mcr_addr_range_convert_to_out_of returns as out-of ranges are written, each
// into a bound/size pair and an inverted input q_range0 + i. Comparators of skipped ranges keep
// their old values. A COMPLEX state condition leaves the state input untouched.
void ptuSetIpQuali(uint32_t* r, const PtuRegs& p, uint32_t adder, const pelra_ptu_ctrl_st* ptu)
{
    const uint16_t q = static_cast<uint16_t>(p.q + adder);
    mctrl_addr_range_st oo[3];
    mcr_addr_range_convert_to_out_of(ptu->ar_ip, oo);
    for (uint8_t i = 0; i < 3; ++i) {
        if (oo[i].ctrl != MCTRL_RANGE_OO) continue;
        r[p.ip_bnd0 + adder + 2 * i] = oo[i].start;
        // The second register of a pair holds the size, not the end. For example, start 0x1000 and
        // end 0x1FFF store 0xFFF.
        r[p.ip_bnd0 + 1 + adder + 2 * i] = oo[i].end - oo[i].start;
        eiqSet(r, q, static_cast<uint8_t>(p.q_range0 + i), EIQ_INVERTED);
    }
    if (ptu->statecdtn_ip != MCTRL_STATECDTN_COMPLEX) eiqSet(r, q, p.q_state, stateEiq(ptu->statecdtn_ip, EIQ_IGNORED));
}

void ptuGetIpQuali(const uint32_t* r, const PtuRegs& p, uint32_t adder, pelra_ptu_ctrl_st* ptu)
{
    const uint16_t q = static_cast<uint16_t>(p.q + adder);
    mctrl_addr_range_st oo[3];
    std::memset(oo, 0, sizeof(oo));
    // A zero qualification register counts as never set. The ranges then stay zero-filled and
    // statecdtn_ip is not written.
    if (r[q] != 0) {
        for (uint8_t i = 0; i < 3; ++i) {
            oo[i].start = r[p.ip_bnd0 + adder + 2 * i];
            oo[i].end = oo[i].start + r[p.ip_bnd0 + 1 + adder + 2 * i];
            oo[i].ctrl = eiqGet(r, q, static_cast<uint8_t>(p.q_range0 + i)) == EIQ_INVERTED ? MCTRL_RANGE_OO
                                                                                            : MCTRL_RANGE_DISABLED;
        }
        switch (eiqGet(r, q, p.q_state)) {
        case EIQ_INVERTED: ptu->statecdtn_ip = MCTRL_STATECDTN_OO; break;
        case EIQ_DIRECT: ptu->statecdtn_ip = MCTRL_STATECDTN_IN; break;
        case EIQ_IGNORED: ptu->statecdtn_ip = MCTRL_STATECDTN_NOCO; break;
        default: ptu->statecdtn_ip = MCTRL_STATECDTN_COMPLEX; break;
        }
    }
    mcr_addr_range_convert_from_out_of(oo, ptu->ar_ip);
}

// Compact function trace is recognised only when the flow and instruction actions are both zero.
// It counts as static when func equals func_static with an all-ones evt_static, or when any byte
// of func has both 0x60 bits. On false, no output is written.
bool cftConfigGet(const uint32_t* r, const CftRegs& c, uint32_t adder, bool* cft_static, uint16_t* shrt_fct,
                  uint16_t* vshrt_fct)
{
    const uint32_t flow = r[c.flow + adder];
    const uint32_t func = r[c.func + adder];
    const uint32_t instr = r[c.instr + adder];
    if (flow != 0 || instr != 0) return false;
    bool is_static;
    if (func == c.func_static) {
        is_static = r[c.evt_static + adder] == 0xFFFFFFFFu;
    } else if (func & 0x60606060u) {
        is_static = false;
        for (uint32_t k = 0; k < 4; ++k)
            if (((func >> (8 * k)) & 0x60u) == 0x60u) is_static = true;
    } else {
        return false;
    }
    // The short factor sits in bits 16 to 25 and the very-short factor in bits 0 to 9. For
    // example, 0x00200010 gives 32 and 16.
    const uint32_t cft = r[c.cft + adder];
    *cft_static = is_static;
    *shrt_fct = static_cast<uint16_t>((cft >> 16) & 0x3FF);
    *vshrt_fct = static_cast<uint16_t>(cft & 0x3FF);
    return true;
}

// The trigger uses the fourth comparator pair, after the three pairs of the IP qualification. A
// zero trigger register returns false and leaves ptu untouched. The function never sets tgact
// except to COMPLEX.
bool ptuGetIpTrigRange(const uint32_t* r, const PtuRegs& p, uint32_t adder, pelra_ptu_ctrl_st* ptu)
{
    const uint16_t t = static_cast<uint16_t>(p.t + adder);
    const uint32_t tv = r[t];
    if (tv == 0) return false;
    // If any bit of t_base is missing, the trigger was not written by ptuSetIpTrig, so only tgact
    // is marked COMPLEX.
    if ((tv & p.t_base) != p.t_base) {
        ptu->tgact = MCTRL_TGACT_COMPLEX;
        return false;
    }
    switch (eiqGet(r, t, p.t_range)) {
    case EIQ_INVERTED: ptu->ar_ip_tg.ctrl = MCTRL_RANGE_OO; break;
    case EIQ_DIRECT: ptu->ar_ip_tg.ctrl = MCTRL_RANGE_IN; break;
    default: ptu->ar_ip_tg.ctrl = MCTRL_RANGE_DISABLED; break;
    }
    ptu->ar_ip_tg.start = r[p.ip_bnd0 + 6 + adder];
    ptu->ar_ip_tg.end = ptu->ar_ip_tg.start + r[p.ip_bnd0 + 7 + adder];
    switch (eiqGet(r, t, p.t_state)) {
    case EIQ_INVERTED: ptu->statecdtn_ip_tg = MCTRL_STATECDTN_OO; break;
    case EIQ_DIRECT: ptu->statecdtn_ip_tg = MCTRL_STATECDTN_IN; break;
    default: ptu->statecdtn_ip_tg = MCTRL_STATECDTN_NOCO; break;
    }
    return true;
}

void ptuSetIpTrig(uint32_t* r, const PtuRegs& p, uint32_t adder, const pelra_ptu_ctrl_st* ptu)
{
    const uint16_t t = static_cast<uint16_t>(p.t + adder);
    const uint16_t bnd = static_cast<uint16_t>(p.ip_bnd0 + 6 + adder);
    const uint16_t rng = static_cast<uint16_t>(p.ip_bnd0 + 7 + adder);
    const mctrl_tgact_et tgact = ptu->tgact;
    // The trigger, its comparator pair and the watchpoint register are cleared first, so a
    // DISABLED trigger leaves all of them zero.
    r[t] = 0;
    r[bnd] = 0;
    r[rng] = 0;
    r[p.w + adder] = 0;
    if (tgact != MCTRL_TGACT_DISABLED) {
        r[t] = p.t_base;
        if (ptu->ar_ip_tg.ctrl == MCTRL_RANGE_IN) eiqSet(r, t, p.t_range, EIQ_DIRECT);
        else if (ptu->ar_ip_tg.ctrl == MCTRL_RANGE_OO) eiqSet(r, t, p.t_range, EIQ_INVERTED);
        // A COND_4DT trigger leaves the state input as t_base set it.
        if (tgact != MCTRL_TGACT_COND_4DT && ptu->statecdtn_ip_tg != MCTRL_STATECDTN_COMPLEX)
            eiqSet(r, t, p.t_state, stateEiq(ptu->statecdtn_ip_tg, EIQ_DISABLED));
        if (rangeOn(ptu->ar_ip_tg)) {
            r[bnd] = ptu->ar_ip_tg.start;
            r[rng] = ptu->ar_ip_tg.end - ptu->ar_ip_tg.start;
        }
    }
    // All three of these actions program the same watchpoint action.
    if (tgact == MCTRL_TGACT_TRACE_REC || tgact == MCTRL_TGACT_WATCHPOINT || tgact == MCTRL_TGACT_WP_WITH_TS)
        tgactWpSet(r, static_cast<uint16_t>(p.w + adder), p.w_evt, MCTRL_TGACT_WATCHPOINT);
    // Timestamp slot 0 is cleared on every call and then gets s_code only for the two timestamp
    // actions.
    slotClear(r, static_cast<uint16_t>(p.s + adder), 0);
    if (tgact == MCTRL_TGACT_WP_WITH_TS || tgact == MCTRL_TGACT_TIMESTAMP)
        slotOr(r, static_cast<uint16_t>(p.s + adder), 0, p.s_code);
}

}  // namespace mcr_trace
