// Trace-setting encoders: trigger actions (watchpoint action registers, the fixed
// triggers) and the status trace of an observation block.
#include "mcds_config_regs_trace_internal.h"

namespace mcr_trace {

// ---------------------------------------------------------------------------
// Trigger actions
// ---------------------------------------------------------------------------

mctrl_tgact_et tgactWpGet(const uint32_t* r, uint16_t rs_act, uint8_t evt_reg_index)
{
    // The code is 0xC0 plus the low five bits of the index. Index 3 gives 0xC3, and so does index
    // 35.
    const uint32_t code = 0xC0u + (evt_reg_index & 0x1Fu);
    // Any other nonzero value reads as COMPLEX, including the code for a different index.
    if (r[rs_act] == 0) return MCTRL_TGACT_DISABLED;
    if (r[rs_act] == code) return MCTRL_TGACT_WATCHPOINT;
    return MCTRL_TGACT_COMPLEX;
}

void tgactWpSet(uint32_t* r, uint16_t rs_act, uint8_t evt_reg_index, mctrl_tgact_et tgact)
{
    switch (tgact) {
    case MCTRL_TGACT_DISABLED:
    // A timestamp-only action clears the register, so it reads back as DISABLED.
    case MCTRL_TGACT_TIMESTAMP: r[rs_act] = 0; break;
    case MCTRL_TGACT_TRACE_REC:
    case MCTRL_TGACT_WATCHPOINT:
    // TRACE_REC and WP_WITH_TS write the same code as WATCHPOINT, so tgactWpGet reads all three
    // back as WATCHPOINT.
    case MCTRL_TGACT_WP_WITH_TS: r[rs_act] = 0xC0u + (evt_reg_index & 0x1Fu); break;
    default:  // callers check the action before
        break;
    }
}

// TG_RESET and TG_SPB_BUS_ERR both name RS_MCDS_SPBACT10 as their slot register. That is why
// fixedTrigWrite changes the slot through slotClear and slotOr instead of storing the whole
// register.
const FixedTrig TG_RESET = {RS_MCDS_SPBEVT15, 0xFFAFFFFF, RS_MCDS_SPBACT8, 0x0000CF00, RS_MCDS_SPBACT10, 1, 0xCF};
const FixedTrig TG_OCDS_SUS = {RS_MCDS_MCXEVT15, 0xFFFFFFFE, RS_MCDS_MCXACT8, 0x004F0000, RS_MCDS_MCXACT29, 2, 0x4F};
const FixedTrig TG_SPB_BUS_ERR = {RS_MCDS_SPBEVT13, 0xFFFEFFFF, RS_MCDS_SPBACT9, 0x00CD0000, RS_MCDS_SPBACT10, 2, 0xCD};
const FixedTrig TG_SRI_BUS_ERR = {RS_MCDS_SRIEVT9, 0xFFBFFFFF, RS_MCDS_SRIACT17, 0xC9000000, RS_MCDS_SRIACT18, 3, 0xC9};

// WP_WITH_TS, TIMESTAMP and COND_4DT are refused for the fixed triggers, because fixedTrigWrite
// has no case for them.
bool fixedTrigActionAccepted(mctrl_tgact_et tgact)
{
    return tgact == MCTRL_TGACT_DISABLED || tgact == MCTRL_TGACT_TRACE_REC || tgact == MCTRL_TGACT_WATCHPOINT ||
           tgact == MCTRL_TGACT_COMPLEX;
}

void fixedTrigWrite(uint32_t* r, const FixedTrig& t, mctrl_tgact_et tgact)
{
    switch (tgact) {
    case MCTRL_TGACT_DISABLED:
        r[t.evt] = 0;
        r[t.act] = 0;
        slotClear(r, t.slot_reg, t.slot);
        break;
    case MCTRL_TGACT_WATCHPOINT:
    case MCTRL_TGACT_TRACE_REC:
        r[t.evt] = t.evt_on;
        r[t.act] = t.act_on;
        slotClear(r, t.slot_reg, t.slot);
        // The slot is cleared first so that switching from TRACE_REC to WATCHPOINT leaves no code
        // behind.
        if (tgact == MCTRL_TGACT_TRACE_REC) slotOr(r, t.slot_reg, t.slot, t.slot_code);
        break;
    default:  // COMPLEX: no change
        break;
    }
}

mctrl_tgact_et fixedTrigRead(const uint32_t* r, const FixedTrig& t)
{
    const uint32_t e = r[t.evt];
    const uint32_t w = r[t.act];
    const uint32_t s = slotGet(r, t.slot_reg, t.slot);
    // DISABLED needs all three at zero. A leftover slot code with both registers zero reads as
    // COMPLEX.
    if (e == 0 && w == 0 && s == 0) return MCTRL_TGACT_DISABLED;
    if (e == t.evt_on && w == t.act_on) {
        if (s == 0) return MCTRL_TGACT_WATCHPOINT;
        if (s == t.slot_code) return MCTRL_TGACT_TRACE_REC;
    }
    return MCTRL_TGACT_COMPLEX;
}

// Unlike fixedTrigRead, the slot is read only once the trigger is on. Both registers at zero
// therefore read as DISABLED whatever the shared slot register holds.
mctrl_tgact_et resetTrigRead(const uint32_t* r)
{
    const uint32_t e = r[TG_RESET.evt];
    const uint32_t w = r[TG_RESET.act];
    if (e == 0 && w == 0) return MCTRL_TGACT_DISABLED;
    if (e == TG_RESET.evt_on && w == TG_RESET.act_on) {
        const uint32_t s = slotGet(r, TG_RESET.slot_reg, TG_RESET.slot);
        if (s == 0) return MCTRL_TGACT_WATCHPOINT;
        if (s == TG_RESET.slot_code) return MCTRL_TGACT_TRACE_REC;
    }
    return MCTRL_TGACT_COMPLEX;
}

// ---------------------------------------------------------------------------
// Status trace
// ---------------------------------------------------------------------------

void dcuWrite(uint32_t* r, const DcuRegs& d, mctrl_dienc_et dienc)
{
    if (dienc == MCTRL_DIENC_ENABLED) {
        // A block without an event register (NO_REG) is switched through its action register
        // alone.
        if (d.evt != NO_REG) r[d.evt] = d.evt_on;
        r[d.act] = d.act_on;
    } else if (dienc == MCTRL_DIENC_DISABLED) {
        if (d.evt != NO_REG) r[d.evt] = 0;
        r[d.act] = 0;
    }
}

mctrl_dienc_et dcuRead(const uint32_t* r, const DcuRegs& d)
{
    const bool has_evt = d.evt != NO_REG;
    // Each present register must match exactly; any mixture reads as COMPLEX.
    if (r[d.act] == d.act_on && (!has_evt || r[d.evt] == d.evt_on)) return MCTRL_DIENC_ENABLED;
    if (r[d.act] == 0 && (!has_evt || r[d.evt] == 0)) return MCTRL_DIENC_DISABLED;
    return MCTRL_DIENC_COMPLEX;
}

}  // namespace mcr_trace
