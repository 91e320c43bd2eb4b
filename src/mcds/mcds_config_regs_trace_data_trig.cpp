// Trace-setting encoders: data triggers (address and data comparators, access types).
#include "mcds_config_regs_trace_internal.h"

namespace mcr_trace {

void dtuGetTrig(const uint32_t* r, const TrigRegs& t, pelra_dtu_ctrl_trig_st* ct)
{
    // Cleared first so that every early return below leaves the address range off.
    ct->ar.ctrl = MCTRL_RANGE_DISABLED;
    const uint32_t e = r[t.evt];
    // An event register missing any of the mask bits is either all zero (the trigger is off and
    // tgact stays as it was) or a pattern this encoder never writes, which reads as COMPLEX.
    if ((e & t.evt_mask) != t.evt_mask) {
        if (e != 0) ct->tgact = MCTRL_TGACT_COMPLEX;
        return;
    }
    switch (eiqGet(r, t.evt, t.eiq_stdsw)) {
    case EIQ_DIRECT: ct->statecdtn = MCTRL_STATECDTN_IN; break;
    case EIQ_INVERTED: ct->statecdtn = MCTRL_STATECDTN_OO; break;
    case EIQ_IGNORED: ct->statecdtn = MCTRL_STATECDTN_NOCO; break;
    default: ct->tgact = MCTRL_TGACT_COMPLEX; return;
    }
    // IGNORED on the address qualifier is refused, DISABLED leaves the address range off, and
    // DIRECT or INVERTED give an IN or OUT-OF range.
    const evt_eiq_et a = eiqGet(r, t.evt, t.eiq_a);
    if (a == EIQ_IGNORED) {
        ct->tgact = MCTRL_TGACT_COMPLEX;
        return;
    }
    ct->tgact = MCTRL_TGACT_WATCHPOINT;
    if (a != EIQ_DISABLED) {
        ct->ar.ctrl = a == EIQ_DIRECT ? MCTRL_RANGE_IN : MCTRL_RANGE_OO;
        // Bound plus range is summed in 64 bits so it cannot wrap, e.g. bound 0xFFFF0000 plus
        // range 0x20000 gives 0x100010000. Start and end are stored before the ADDR_MAX test, so a
        // COMPLEX result still carries them.
        const uint64_t end = uint64_t{r[t.abnd]} + r[t.arng];
        ct->ar.start = r[t.abnd];
        ct->ar.end = static_cast<uint32_t>(end);
        if (end > ADDR_MAX) {
            ct->tgact = MCTRL_TGACT_COMPLEX;
            return;
        }
    }
    switch (eiqGet(r, t.evt, t.eiq_d)) {
    case EIQ_DIRECT: ct->dr.ctrl = MCTRL_RANGE_IN; break;
    case EIQ_INVERTED: ct->dr.ctrl = MCTRL_RANGE_OO; break;
    // IGNORED means there is no data comparison, so the trigger stays a watchpoint on state and
    // address alone.
    case EIQ_IGNORED: return;
    default: ct->tgact = MCTRL_TGACT_COMPLEX; return;
    }
    // At 64-bit data width each value spans two consecutive registers, with the low word at sel
    // and the high word at sel + 1.
    auto word = [&](uint16_t sel) -> uint64_t {
        return t.dwidth64 ? (uint64_t{r[sel + 1]} << 32) | r[sel] : uint64_t{r[sel]};
    };
    ct->dr.mask = word(t.dmsk);
    ct->dr.start = word(t.dbnd);
    const uint64_t rng = word(t.drng);
    ct->dr.end = ct->dr.start + rng;
    // Only a 64-bit value can wrap here, because a 32-bit start and range stay below 2^33.
    if (ct->dr.end < ct->dr.start) ct->tgact = MCTRL_TGACT_COMPLEX;
    // In the low six bits of the sign register, 0 is hex, 7, 15 and 31 are sign-bit positions, and
    // 63 is decimal with sign bit 0, matching what dtuSetTrig writes. Any other value is COMPLEX.
    const uint32_t s = r[t.dsgn] & 0x3F;
    ct->dr.drep = s != 0 ? MCTRL_DREP_DEC : MCTRL_DREP_HEX;
    if (s == 0 || s == 7 || s == 15 || s == 31) ct->dr.sign_bit = static_cast<uint8_t>(s);
    else if (s == 63) ct->dr.sign_bit = 0;
    else ct->tgact = MCTRL_TGACT_COMPLEX;
}

// Rewrites the event register from evt_mask alone, so a qualifier not set below keeps the bits the
// mask gave it.
void dtuSetTrig(uint32_t* r, const TrigRegs& t, const pelra_dtu_ctrl_trig_st* ct)
{
    if (ct->tgact == MCTRL_TGACT_DISABLED) {
        r[t.evt] = 0;
        return;
    }
    r[t.evt] = t.evt_mask;
    // A COMPLEX state condition leaves the state qualifier as evt_mask set it.
    if (ct->statecdtn != MCTRL_STATECDTN_COMPLEX) eiqSet(r, t.evt, t.eiq_stdsw, stateEiq(ct->statecdtn, EIQ_DISABLED));
    if (rangeOn(ct->ar)) {
        eiqSet(r, t.evt, t.eiq_a, ct->ar.ctrl == MCTRL_RANGE_IN ? EIQ_DIRECT : EIQ_INVERTED);
        r[t.abnd] = ct->ar.start;
        r[t.arng] = ct->ar.end - ct->ar.start;
    }
    // The data range is tested by its ctrl alone, with zero bounds.
    if (!rangeOn({ct->dr.ctrl, 0, 0})) {
        eiqSet(r, t.evt, t.eiq_d, EIQ_IGNORED);
        return;
    }
    eiqSet(r, t.evt, t.eiq_d, ct->dr.ctrl == MCTRL_RANGE_IN ? EIQ_DIRECT : EIQ_INVERTED);
    // With a sign bit, both bounds go through mcr_convert_to_int64 at that bit before they are
    // subtracted. Without one, the plain unsigned difference is used.
    const uint64_t range = ct->dr.sign_bit != 0
                               ? static_cast<uint64_t>(mcr_convert_to_int64(ct->dr.end, ct->dr.sign_bit) -
                                                       mcr_convert_to_int64(ct->dr.start, ct->dr.sign_bit))
                               : ct->dr.end - ct->dr.start;
    r[t.dmsk] = static_cast<uint32_t>(ct->dr.mask);
    r[t.dbnd] = static_cast<uint32_t>(ct->dr.start);
    r[t.drng] = static_cast<uint32_t>(range);
    if (ct->dr.drep == MCTRL_DREP_HEX) r[t.dsgn] = 0;
    else r[t.dsgn] = ct->dr.sign_bit != 0 ? ct->dr.sign_bit : 63;
    // Only 64-bit comparators have high words, so a 32-bit one keeps just the low halves of mask,
    // bound and range.
    if (t.dwidth64) {
        r[t.dmsk + 1] = static_cast<uint32_t>(ct->dr.mask >> 32);
        r[t.dbnd + 1] = static_cast<uint32_t>(ct->dr.start >> 32);
        r[t.drng + 1] = static_cast<uint32_t>(range >> 32);
    }
}

void busAcctpGet(const uint32_t* r, Gen gen, const AcctpRegs& a, pelra_dtu_ctrl_trig_st* ct)
{
    // The access-kind pulses: bits 11..10 on the first generation, 13..12 on the second,
    // 14..13 on the third generation and RC1.
    const unsigned shift = gen == Gen::A3g ? 13 : 12;
    // These are the bound and range an active trigger must carry: 0x3FF and 0xFFF on the first
    // generation, 0x1000 and 0x2000 on the second, and 0x2000 and 0x4000 on the third.
    const uint32_t on_bnd = gen == Gen::A1g ? 0x3FF : 1u << shift;
    const uint32_t on_rng = gen == Gen::A1g ? 0xFFF : 2u << shift;
    // A disabled trigger must hold its reset values, with the mask checked too on the first
    // generation. Anything else reads as COMPLEX.
    if (ct->tgact == MCTRL_TGACT_DISABLED) {
        bool reset = r[a.bnd] == resetValue(gen, a.bnd) && r[a.rng] == resetValue(gen, a.rng);
        if (gen == Gen::A1g) reset = reset && r[a.msk] == resetValue(gen, a.msk);
        if (!reset) ct->tgact = MCTRL_TGACT_COMPLEX;
        return;
    }
    // The third generation does not compare the bound and range of an active trigger.
    if (gen != Gen::A3g && (r[a.bnd] != on_bnd || r[a.rng] != on_rng)) {
        ct->tgact = MCTRL_TGACT_COMPLEX;
        return;
    }
    const uint32_t msk = r[a.msk];
    if (gen == Gen::A1g) {
        ct->acctp = msk == 0xC00   ? MCTRL_ACCTP_ALL
                    : msk == 0x800 ? MCTRL_ACCTP_READ
                    : msk == 0x400 ? MCTRL_ACCTP_WRITE
                                   : MCTRL_ACCTP_COMPLEX;
    } else {
        // The two access bits at shift decode as 3 for all, 2 for read and 1 for write, while 0 is
        // COMPLEX. For example, mask 0x2000 on the second generation gives k = 2, which is READ.
        const uint32_t k = (msk >> shift) & 3u;
        ct->acctp = k == 3   ? MCTRL_ACCTP_ALL
                    : k == 2 ? MCTRL_ACCTP_READ
                    : k == 1 ? MCTRL_ACCTP_WRITE
                             : MCTRL_ACCTP_COMPLEX;
    }
}

// Mirrors busAcctpGet. A COMPLEX access type still writes the active bound and range but leaves
// the mask unchanged.
void busAcctpSet(uint32_t* r, Gen gen, const AcctpRegs& a, const pelra_dtu_ctrl_trig_st* ct)
{
    if (ct->tgact == MCTRL_TGACT_DISABLED) {
        r[a.bnd] = resetValue(gen, a.bnd);
        r[a.rng] = resetValue(gen, a.rng);
        r[a.msk] = resetValue(gen, a.msk);
        return;
    }
    const unsigned shift = gen == Gen::A3g ? 13 : 12;
    r[a.bnd] = gen == Gen::A1g ? 0x3FF : 1u << shift;
    r[a.rng] = gen == Gen::A1g ? 0xFFF : 2u << shift;
    switch (ct->acctp) {
    case MCTRL_ACCTP_ALL: r[a.msk] = gen == Gen::A1g ? 0xC00 : 3u << shift; break;
    case MCTRL_ACCTP_READ: r[a.msk] = gen == Gen::A1g ? 0x800 : 2u << shift; break;
    case MCTRL_ACCTP_WRITE: r[a.msk] = gen == Gen::A1g ? 0x400 : 1u << shift; break;
    default: break;  // COMPLEX: unchanged
    }
}

void pobTrigAcctpSet(uint32_t* r, Gen gen, const AcctpRegs& a, uint16_t evt, uint8_t eiq_ip,
                     const pelra_dtu_ctrl_trig_st* ct)
{
    // Unlike the bus form, READ and WRITE use the bound alone with range 0, while ALL and any
    // other type use a bound/range pair under the two-bit mask.
    const unsigned shift = gen == Gen::A3g ? 13 : 12;
    // clang-format off
    switch (ct->acctp) {
    case MCTRL_ACCTP_READ: r[a.msk] = 2u << shift; r[a.bnd] = 2u << shift; r[a.rng] = 0; break;
    case MCTRL_ACCTP_WRITE: r[a.msk] = 1u << shift; r[a.bnd] = 1u << shift; r[a.rng] = 0; break;
    default: r[a.msk] = 3u << shift; r[a.bnd] = 1u << shift; r[a.rng] = 2u << shift; break;
    }
    // clang-format on
    eiqSet(r, evt, eiq_ip,
           ct->ip_trig_condition == MCTRL_RANGE_IN   ? EIQ_DIRECT
           : ct->ip_trig_condition == MCTRL_RANGE_OO ? EIQ_INVERTED
                                                     : EIQ_IGNORED);
}

void pobTrigAcctpGet(const uint32_t* r, Gen gen, const AcctpRegs& a, uint16_t evt, uint8_t eiq_ip,
                     pelra_dtu_ctrl_trig_st* ct)
{
    // A qualifier value outside the three written ones marks COMPLEX, yet the access type below is
    // still decoded.
    switch (eiqGet(r, evt, eiq_ip)) {
    case EIQ_DIRECT: ct->ip_trig_condition = MCTRL_RANGE_IN; break;
    case EIQ_INVERTED: ct->ip_trig_condition = MCTRL_RANGE_OO; break;
    case EIQ_IGNORED: ct->ip_trig_condition = MCTRL_RANGE_DISABLED; break;
    default: ct->tgact = MCTRL_TGACT_COMPLEX; break;
    }
    const unsigned shift = gen == Gen::A3g ? 13 : 12;
    // The third generation compares the mask without its MSK bit 31.
    const uint32_t low = gen == Gen::A3g ? 0x7FFFFFFFu : 0x3FFFu;
    const uint32_t m = r[a.msk] & low;
    const uint32_t bnd = r[a.bnd], rng = r[a.rng];
    // A mask still at its reset value reads as ALL whatever bound and range hold. On the third
    // generation only bits 30..0 are compared, so bit 31 may differ.
    const bool at_reset = gen == Gen::A3g ? m == (resetValue(gen, a.msk) & low) : r[a.msk] == resetValue(gen, a.msk);
    if (at_reset) ct->acctp = MCTRL_ACCTP_ALL;
    else if (m == 2u << shift && bnd == 2u << shift && rng == 0) ct->acctp = MCTRL_ACCTP_READ;
    else if (m == 1u << shift && bnd == 1u << shift && rng == 0) ct->acctp = MCTRL_ACCTP_WRITE;
    else if (m == 3u << shift && bnd == 1u << shift && rng == 2u << shift) ct->acctp = MCTRL_ACCTP_ALL;
    else ct->acctp = MCTRL_ACCTP_COMPLEX;
}

}  // namespace mcr_trace
