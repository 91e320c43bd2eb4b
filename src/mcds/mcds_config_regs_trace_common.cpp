// Trace-setting encodings shared by the first- and second-generation back-ends.
#include "mcds_config_regs_trace_common.h"

#include <cstring>
#include <initializer_list>

namespace mcr_trace {

// The encoders reach comparator i as bound + 2*i with its range at the next selector, and 64-bit
// high words at sel + 1. These asserts fail the build if the register list stops matching that
// layout.
static_assert(RS_MCDS_SPBEARNG0 == RS_MCDS_SPBEABND0 + 1 && RS_MCDS_SPBEABND1 == RS_MCDS_SPBEABND0 + 2,
              "address comparators are bound/range pairs");
static_assert(RS_MCDS_TCXIPRNG0 == RS_MCDS_TCXIPBND0 + 1 && RS_MCDS_TCXIPBND1 == RS_MCDS_TCXIPBND0 + 2 &&
                  RS_MCDS_TCXIPBND3 == RS_MCDS_TCXIPBND0 + 6 && RS_MCDS_TCXIPRNG3 == RS_MCDS_TCXIPBND0 + 7,
              "IP comparators are bound/range pairs");
static_assert(RS_TM_M0_TCXIPRNG0 == RS_TM_M0_TCXIPBND0 + 1 && RS_TM_M0_TCXIPBND3 == RS_TM_M0_TCXIPBND0 + 6 &&
                  RS_TM_M0_TCXIPRNG3 == RS_TM_M0_TCXIPBND0 + 7 && RS_TM_M0_TCXWDHBND0 == RS_TM_M0_TCXWDBND0 + 1 &&
                  RS_TM_M0_TCXWDHRNG0 == RS_TM_M0_TCXWDRNG0 + 1 && RS_TM_M0_TCXWDHMSK0 == RS_TM_M0_TCXWDMSK0 + 1,
              "third-generation comparators keep the layout of the shared encoders");
static_assert(RS_MCDS_SRI1EARNG0 == RS_MCDS_SRI1EABND0 + 1 && RS_MCDS_SRI1EABND2 == RS_MCDS_SRI1EABND0 + 4 &&
                  RS_MCDS_TCXEABND2 == RS_MCDS_TCXEABND0 + 4 && RS_MCDS_TCXEARNG2 == RS_MCDS_TCXEABND0 + 5,
              "address comparators are bound/range pairs");
static_assert(RS_MCDS_SRI1WDHBND1 == RS_MCDS_SRI1WDBND1 + 1 && RS_MCDS_SRI1WDHMSK1 == RS_MCDS_SRI1WDMSK1 + 1 &&
                  RS_MCDS_SRI1WDHRNG1 == RS_MCDS_SRI1WDRNG1 + 1 && RS_MCDS_TCXWDHBND0 == RS_MCDS_TCXWDBND0 + 1,
              "64-bit comparators keep their high words at the next selector");

namespace {
// Marks a register a block lacks. dcuWrite, dcuRead, obdtmWrite and obdtmRead skip such selectors.
constexpr uint16_t NO_REG = 0xFFFF;
// dtuGetTrig reads an address range whose end passes this value as COMPLEX.
constexpr uint32_t ADDR_MAX = 0xFFFFFFFFu;

// Only IN and OO count as on; DISABLED and any other value mean off.
bool rangeOn(const mctrl_addr_range_st& r) { return r.ctrl == MCTRL_RANGE_IN || r.ctrl == MCTRL_RANGE_OO; }

// Maps NOCO, IN and OO. Any other value takes complex_value, which each caller picks: EIQ_IGNORED
// for qualifiers, EIQ_DISABLED for trigger conditions.
evt_eiq_et stateEiq(mctrl_statecdtn_et s, evt_eiq_et complex_value)
{
    switch (s) {
    case MCTRL_STATECDTN_NOCO: return EIQ_IGNORED;
    case MCTRL_STATECDTN_IN: return EIQ_DIRECT;
    case MCTRL_STATECDTN_OO: return EIQ_INVERTED;
    default: return complex_value;
    }
}

// number is the value written into the bound register; a1g marks masters that the first generation
// also has.
struct MasterEntry {
    mctrl_busma_et busma;
    uint8_t number;
    bool a1g;
};
// Each number occurs once here, so the read-back lookup finds at most one entry. Numbers 9 to 11
// have no entry.
const MasterEntry MASTERS[] = {
    {MCTRL_BUSMA_CBS, 0, true},    {MCTRL_BUSMA_CPU0, 1, true},  {MCTRL_BUSMA_CPU1, 2, true},
    {MCTRL_BUSMA_CPU2, 3, true},   {MCTRL_BUSMA_CPU3, 4, false}, {MCTRL_BUSMA_CPU4, 5, false},
    {MCTRL_BUSMA_CPU5, 6, false},  {MCTRL_BUSMA_AMU, 7, true},   {MCTRL_BUSMA_DMA0, 8, true},
    {MCTRL_BUSMA_HSSL0, 12, true}, {MCTRL_BUSMA_GETH0, 13, true}, {MCTRL_BUSMA_HSM, 14, false},
    {MCTRL_BUSMA_ERR, 15, true},
};

// Includes CPU_C0, so that choice also takes a CPU port as sub-channel.
bool busmaIsCpu(mctrl_busma_et b)
{
    return (b >= MCTRL_BUSMA_CPU0 && b <= MCTRL_BUSMA_CPU5) || b == MCTRL_BUSMA_CPU_C0;
}
}  // namespace

// ---------------------------------------------------------------------------
// Value sets
// ---------------------------------------------------------------------------

bool tgactIsMember(mctrl_tgact_et v)
{
    // Accepts COND_4DT, which reaches records only through checkPtu.
    switch (v) {
    case MCTRL_TGACT_DISABLED: case MCTRL_TGACT_TRACE_REC: case MCTRL_TGACT_WATCHPOINT:
    case MCTRL_TGACT_WP_WITH_TS: case MCTRL_TGACT_TIMESTAMP: case MCTRL_TGACT_COND_4DT:
    case MCTRL_TGACT_COMPLEX:
        return true;
    default:
        return false;
    }
}

bool statecdtnIsMember(mctrl_statecdtn_et v)
{
    return v == MCTRL_STATECDTN_NOCO || v == MCTRL_STATECDTN_IN || v == MCTRL_STATECDTN_OO ||
           v == MCTRL_STATECDTN_COMPLEX;
}

// COMPLEX is not a valid range control.
bool rangeCtrlIsMember(mctrl_range_et v)
{
    return v == MCTRL_RANGE_DISABLED || v == MCTRL_RANGE_IN || v == MCTRL_RANGE_OO;
}

bool obdtmIsMember(mctrl_obdtm_et v)
{
    switch (v) {
    case MCTRL_OBDTM_DISABLED: case MCTRL_OBDTM_A__W: case MCTRL_OBDTM_A_R: case MCTRL_OBDTM_A_RW:
    case MCTRL_OBDTM_AD_W: case MCTRL_OBDTM_ADR: case MCTRL_OBDTM_ADRW: case MCTRL_OBDTM_COMPLEX:
        return true;
    default:
        return false;
    }
}

bool rqdopIsMember(mctrl_rqdop_et v)
{
    switch (v) {
    case MCTRL_RQDOP_DISABLED: case MCTRL_RQDOP_IN: case MCTRL_RQDOP_OO: case MCTRL_RQDOP_PQ_ONLY:
    case MCTRL_RQDOP_PQ_OR_IN: case MCTRL_RQDOP_PQ_OR_OO: case MCTRL_RQDOP_COMPLEX:
        return true;
    default:
        return false;
    }
}

// Modes with both reads and writes match neither function, so masterQualiSet leaves the
// access-kind bits cleared for them.
bool obdtmIsWrite(mctrl_obdtm_et v) { return v == MCTRL_OBDTM_A__W || v == MCTRL_OBDTM_AD_W; }
bool obdtmIsRead(mctrl_obdtm_et v) { return v == MCTRL_OBDTM_A_R || v == MCTRL_OBDTM_ADR; }

// ---------------------------------------------------------------------------
// Trigger actions
// ---------------------------------------------------------------------------

mctrl_tgact_et tgactWpGet(const uint32_t* r, uint16_t rs_act, uint8_t evt_reg_index)
{
    // Index 7 gives 0xC7. Indices 7 and 39 share that code because only the low five bits are
    // used.
    const uint32_t code = 0xC0u + (evt_reg_index & 0x1Fu);
    if (r[rs_act] == 0) return MCTRL_TGACT_DISABLED;
    if (r[rs_act] == code) return MCTRL_TGACT_WATCHPOINT;
    return MCTRL_TGACT_COMPLEX;
}

void tgactWpSet(uint32_t* r, uint16_t rs_act, uint8_t evt_reg_index, mctrl_tgact_et tgact)
{
    switch (tgact) {
    case MCTRL_TGACT_DISABLED:
    case MCTRL_TGACT_TIMESTAMP:
        // TIMESTAMP writes no watchpoint code, so it reads back as DISABLED.
        r[rs_act] = 0;
        break;
    case MCTRL_TGACT_TRACE_REC:
    case MCTRL_TGACT_WATCHPOINT:
    case MCTRL_TGACT_WP_WITH_TS:
        // TRACE_REC, WATCHPOINT and WP_WITH_TS all write this same code, so each reads back as
        // WATCHPOINT.
        r[rs_act] = 0xC0u + (evt_reg_index & 0x1Fu);
        break;
    default:  // callers check the action before
        break;
    }
}

// Each fixed trigger names an event register and value, an action register and value, and a slot
// whose code only TRACE_REC sets. TG_RESET and TG_SPB_BUS_ERR share the slot register
// RS_MCDS_SPBACT10.
const FixedTrig TG_RESET = {RS_MCDS_SPBEVT15, 0xFFAFFFFF, RS_MCDS_SPBACT8, 0x0000CF00, RS_MCDS_SPBACT10, 1, 0xCF};
const FixedTrig TG_OCDS_SUS = {RS_MCDS_MCXEVT15, 0xFFFFFFFE, RS_MCDS_MCXACT8, 0x004F0000, RS_MCDS_MCXACT29, 2, 0x4F};
const FixedTrig TG_SPB_BUS_ERR = {RS_MCDS_SPBEVT13, 0xFFFEFFFF, RS_MCDS_SPBACT9, 0x00CD0000, RS_MCDS_SPBACT10, 2, 0xCD};
const FixedTrig TG_SRI_BUS_ERR = {RS_MCDS_SRIEVT9, 0xFFBFFFFF, RS_MCDS_SRIACT17, 0xC9000000, RS_MCDS_SRIACT18, 3, 0xC9};

// Exactly the actions fixedTrigWrite handles; callers test this before writing.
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
        // The slot is cleared together with both registers so the trigger reads back as DISABLED.
        slotClear(r, t.slot_reg, t.slot);
        break;
    case MCTRL_TGACT_WATCHPOINT:
    case MCTRL_TGACT_TRACE_REC:
        r[t.evt] = t.evt_on;
        r[t.act] = t.act_on;
        slotClear(r, t.slot_reg, t.slot);
        // TRACE_REC is the WATCHPOINT setting plus the slot code.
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
    // All three must be zero for DISABLED, so a slot code left alone reads as COMPLEX.
    if (e == 0 && w == 0 && s == 0) return MCTRL_TGACT_DISABLED;
    if (e == t.evt_on && w == t.act_on) {
        if (s == 0) return MCTRL_TGACT_WATCHPOINT;
        if (s == t.slot_code) return MCTRL_TGACT_TRACE_REC;
    }
    return MCTRL_TGACT_COMPLEX;
}

mctrl_tgact_et resetTrigRead(const uint32_t* r)
{
    const uint32_t e = r[TG_RESET.evt];
    const uint32_t w = r[TG_RESET.act];
    // The shared slot is not consulted while both registers are zero.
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

// ---------------------------------------------------------------------------
// Data trace qualification
// ---------------------------------------------------------------------------

void addrQualiSetRanges(uint32_t* r, const AddrQualiRegs& q, const pelra_dtu_ctrl_tq_st* tq)
{
    // The two user ranges become up to three out-of ranges. Only OO slots are written, comparator
    // i at bnd0 + 2*i and rng0 + 2*i; the other slots' registers and event bits keep their values.
    mctrl_addr_range_st oo[3];
    mcr_addr_range_convert_to_out_of(tq->ar_data, oo);
    for (uint8_t i = 0; i < 3; ++i) {
        if (oo[i].ctrl != MCTRL_RANGE_OO) continue;
        r[q.bnd0 + 2 * i] = oo[i].start;
        // The range register holds end - start: start 0x1000 and end 0x1FFF give 0xFFF.
        r[q.rng0 + 2 * i] = oo[i].end - oo[i].start;
        eiqSet(r, q.evt, static_cast<uint8_t>(q.eiq0 + i), EIQ_INVERTED);
    }
    // A COMPLEX state leaves its event field as it is. Other values map through stateEiq, where
    // NOCO means ignored.
    if (tq->statecdtn != MCTRL_STATECDTN_COMPLEX) eiqSet(r, q.evt, q.eiq_state, stateEiq(tq->statecdtn, EIQ_IGNORED));
}

void addrQualiGet(const uint32_t* r, const AddrQualiRegs& q, pelra_dtu_ctrl_tq_st* tq)
{
    // A zero event register means no qualification, and tq keeps the ranges and state the caller
    // put there.
    if (r[q.evt] == 0) return;
    mctrl_addr_range_st oo[3];
    std::memset(oo, 0, sizeof(oo));
    for (uint8_t i = 0; i < 3; ++i) {
        oo[i].start = r[q.bnd0 + 2 * i];
        // End is rebuilt as start + range in 32 bits, so a range reaching past 0xFFFFFFFF wraps
        // around.
        oo[i].end = oo[i].start + r[q.rng0 + 2 * i];
        // Only an inverted field marks a slot OO. Direct, ignored and disabled fields all read as
        // an unused slot.
        oo[i].ctrl = eiqGet(r, q.evt, static_cast<uint8_t>(q.eiq0 + i)) == EIQ_INVERTED ? MCTRL_RANGE_OO
                                                                                         : MCTRL_RANGE_DISABLED;
    }
    switch (eiqGet(r, q.evt, q.eiq_state)) {
    case EIQ_INVERTED: tq->statecdtn = MCTRL_STATECDTN_OO; break;
    case EIQ_DIRECT: tq->statecdtn = MCTRL_STATECDTN_IN; break;
    case EIQ_IGNORED: tq->statecdtn = MCTRL_STATECDTN_NOCO; break;
    default: tq->statecdtn = MCTRL_STATECDTN_COMPLEX; break;
    }
    mcr_addr_range_convert_from_out_of(oo, tq->ar_data);
}

// CPU_C0 is allowed on every generation. The second generation takes every table entry; other
// generations take only entries marked a1g, so CPU3 is refused on the first.
bool busmaAvailable(Gen gen, mctrl_busma_et busma)
{
    if (busma == MCTRL_BUSMA_CPU_C0) return true;
    for (const auto& m : MASTERS)
        if (m.busma == busma) return gen == Gen::A2g || m.a1g;
    return false;
}

void masterQualiSet(uint32_t* r, Gen gen, const MasterRegs& m, const pelra_dtu_ctrl_tq_st* tq)
{
    // With qualification off, the comparator is set direct with mask, bound and range all 0.
    // masterQualiGet reads that back as DISABLED.
    if (tq->dtubmq == MCTRL_DTUBMQ_DISABLED) {
        eiqSet(r, m.evt, m.eiq, EIQ_DIRECT);
        r[m.msk] = 0;
        r[m.bnd] = 0;
        r[m.rng] = 0;
        return;
    }
    // ONLY compares directly, while EXCLUDE inverts the comparator.
    eiqSet(r, m.evt, m.eiq, tq->dtubmq == MCTRL_DTUBMQ_ONLY ? EIQ_DIRECT : EIQ_INVERTED);
    if (tq->busma == MCTRL_BUSMA_COMPLEX) {
        // On the first generation, a COMPLEX master leaves mask, bound and range untouched. On the
        // second, only the access-kind bits below change.
        if (gen == Gen::A1g) return;
    } else if (tq->busma == MCTRL_BUSMA_DISABLED) {
        r[m.msk] = 0;
        r[m.bnd] = 0;
    } else {
        uint32_t number = 0;
        uint32_t range = 0;
        // CPU_C0 is master 1 with range 2 on the first generation and 5 otherwise. Doubled, the
        // range register holds 4 or 10, the values masterQualiGet recognises.
        if (tq->busma == MCTRL_BUSMA_CPU_C0) {
            number = 1;
            range = gen == Gen::A1g ? 2 : 5;
        } else {
            // A master missing from MASTERS keeps number 0.
            for (const auto& e : MASTERS)
                if (e.busma == tq->busma) number = e.number;
        }
        int32_t sub = -1;
        // CPU ports become sub-channel 0, 8 or 16. Any other port value leaves the sub-channel
        // uncompared.
        if (busmaIsCpu(tq->busma)) {
            switch (tq->busma_sub) {
            case MCTRL_BMSUB_CPU_DMI: sub = 0; break;
            case MCTRL_BMSUB_CPU_DMISAFE: sub = 8; break;
            case MCTRL_BMSUB_CPU_PMI: sub = 16; break;
            default: break;
            }
        } else if (tq->busma == MCTRL_BUSMA_DMA0 && tq->busma_sub >= 0 && tq->busma_sub < 32) {
            sub = tq->busma_sub;
        }
        r[m.rng] = range * 2;
        // The master number sits at bits 1..4 under mask 0x1E. With a sub-channel, the mask widens
        // to 0x3FE and the sub-channel goes to bits 5..9. Example: DMA0 (8) channel 3 gives bound
        // 0x10 | 0x60 = 0x70.
        if (sub < 0) {
            r[m.msk] = 0x1E;
            r[m.bnd] = number * 2;
        } else {
            r[m.msk] = 0x3FE;
            r[m.bnd] = number * 2 | static_cast<uint32_t>(sub) << 5;
        }
    }
    // Second generation only: bits 12..13 carry the access kind, 0x1000 for write-only modes and
    // 0x2000 for read-only modes. Every other mode leaves those bits cleared in mask, bound and
    // range.
    if (gen == Gen::A2g && tq->obdtm != MCTRL_OBDTM_COMPLEX) {
        const uint32_t kind = 0x3000;
        r[m.msk] &= ~kind;
        r[m.bnd] &= ~kind;
        r[m.rng] &= ~kind;
        if (obdtmIsWrite(tq->obdtm)) {
            r[m.msk] |= 0x1000;
            r[m.bnd] |= 0x1000;
        } else if (obdtmIsRead(tq->obdtm)) {
            r[m.msk] |= 0x2000;
            r[m.bnd] |= 0x2000;
        }
    }
}

void masterQualiGet(const uint32_t* r, Gen gen, const MasterRegs& m, pelra_dtu_ctrl_tq_st* tq)
{
    tq->dtubmq = MCTRL_DTUBMQ_DISABLED;
    tq->busma = MCTRL_BUSMA_DISABLED;
    tq->busma_sub = -1;
    switch (eiqGet(r, m.evt, m.eiq)) {
    case EIQ_INVERTED: tq->dtubmq = MCTRL_DTUBMQ_EXCLUDE; break;
    case EIQ_DIRECT: tq->dtubmq = MCTRL_DTUBMQ_ONLY; break;
    default: return;  // EIQ_DISABLED, and EIQ_IGNORED that lets every master pass
    }
    // The second generation decodes only bits 0..11, so the access-kind bits 12..13 do not disturb
    // master decoding.
    const uint32_t low = gen == Gen::A2g ? 0xFFFu : 0xFFFFFFFFu;
    const uint32_t msk = r[m.msk] & low;
    const uint32_t bnd = r[m.bnd] & low;
    const uint32_t rng = r[m.rng] & low;
    // A zero mask reads as qualification off, whatever the event field says.
    if (msk == 0) {
        tq->dtubmq = MCTRL_DTUBMQ_DISABLED;
        return;
    }
    // Only the two mask shapes masterQualiSet writes are decoded, and the bound must lie inside
    // the mask. Anything else is COMPLEX.
    if ((msk != 0x1E && msk != 0x3FE) || (bnd & ~msk) != 0) {
        tq->busma = MCTRL_BUSMA_COMPLEX;
        return;
    }
    // Bits 1..4; for example, bound 0x70 gives master 8.
    const uint32_t number = (bnd >> 1) & 0xF;
    mctrl_busma_et busma = MCTRL_BUSMA_COMPLEX;
    // A nonzero range is decoded only as CPU_C0: master 1 with range 4 on the first generation, or
    // 10 otherwise. Any other master with a range stays COMPLEX.
    if (number == 1 && rng != 0) {
        busma = rng == (gen == Gen::A1g ? 4u : 10u) ? MCTRL_BUSMA_CPU_C0 : MCTRL_BUSMA_COMPLEX;
    } else if (rng == 0) {
        for (const auto& e : MASTERS)
            if (e.number == number && (gen == Gen::A2g || e.a1g)) busma = e.busma;
    }
    // A sub-channel is decoded only under the wide mask. CPU ports come from 0, 8 or 16, and a
    // DMA0 channel from bits 5..9 (0x70 gives 3). Any other master or port value turns COMPLEX.
    if (busma != MCTRL_BUSMA_COMPLEX && msk == 0x3FE) {
        const uint32_t sub = (bnd >> 5) & 0x1F;
        if (busmaIsCpu(busma)) {
            if (sub == 0) tq->busma_sub = MCTRL_BMSUB_CPU_DMI;
            else if (sub == 8) tq->busma_sub = MCTRL_BMSUB_CPU_DMISAFE;
            else if (sub == 16) tq->busma_sub = MCTRL_BMSUB_CPU_PMI;
            else busma = MCTRL_BUSMA_COMPLEX;
        } else if (busma == MCTRL_BUSMA_DMA0) {
            tq->busma_sub = static_cast<int16_t>(sub);
        } else {
            busma = MCTRL_BUSMA_COMPLEX;
        }
    }
    // A COMPLEX master never reports a sub-channel.
    if (busma == MCTRL_BUSMA_COMPLEX) tq->busma_sub = -1;
    tq->busma = busma;
}

// ---------------------------------------------------------------------------
// Bus masters of the third generation and RC1
// ---------------------------------------------------------------------------

namespace {
// How a master's sub-channel field is used: not compared, the CPU ports, a channel
// number of the host record, or the instance of a two-instance master.
enum class Sub : uint8_t { None, Cpu, Channel, Instance };
// number is the master field value. Several masters share one number and are told apart by
// instance.
struct MasterA3g {
    mctrl_busma_et busma;
    uint8_t number;
    Sub sub;
    uint8_t instance;  // Sub::Instance: the sub-channel value
};
// The HSSL, GETH, DRET, LETH, RIF and PCIE pairs share a number and differ by instance 0 or 1.
// Numbers 7, 11, 16, 18, 19, 21, 22 and 31 have no entry.
const MasterA3g MASTERS_A3G[] = {
    {MCTRL_BUSMA_CPU0, 0, Sub::Cpu, 0},       {MCTRL_BUSMA_CPU1, 1, Sub::Cpu, 0},
    {MCTRL_BUSMA_CPU2, 2, Sub::Cpu, 0},       {MCTRL_BUSMA_CPU3, 3, Sub::Cpu, 0},
    {MCTRL_BUSMA_CPU4, 4, Sub::Cpu, 0},       {MCTRL_BUSMA_CPU5, 5, Sub::Cpu, 0},
    {MCTRL_BUSMA_CPUCS, 6, Sub::Cpu, 0},      {MCTRL_BUSMA_DMA0, 8, Sub::Channel, 0},
    {MCTRL_BUSMA_DMA1, 9, Sub::Channel, 0},   {MCTRL_BUSMA_RDMA, 10, Sub::None, 0},
    {MCTRL_BUSMA_HSSL0, 12, Sub::Instance, 0}, {MCTRL_BUSMA_HSSL1, 12, Sub::Instance, 1},
    {MCTRL_BUSMA_GETH0, 13, Sub::Instance, 0}, {MCTRL_BUSMA_GETH1, 13, Sub::Instance, 1},
    {MCTRL_BUSMA_DRET0, 14, Sub::Instance, 0}, {MCTRL_BUSMA_DRET1, 14, Sub::Instance, 1},
    {MCTRL_BUSMA_CBS, 15, Sub::None, 0},      {MCTRL_BUSMA_LETH0, 17, Sub::Instance, 0},
    {MCTRL_BUSMA_LETH1, 17, Sub::Instance, 1}, {MCTRL_BUSMA_PPU0, 20, Sub::None, 0},
    {MCTRL_BUSMA_RIF0, 23, Sub::Instance, 0}, {MCTRL_BUSMA_RIF1, 23, Sub::Instance, 1},
    {MCTRL_BUSMA_RMEM, 24, Sub::None, 0},     {MCTRL_BUSMA_SDMMC0, 25, Sub::None, 0},
    {MCTRL_BUSMA_XSPI0, 26, Sub::None, 0},    {MCTRL_BUSMA_GTM0, 27, Sub::None, 0},
    {MCTRL_BUSMA_CANXL0, 28, Sub::None, 0},   {MCTRL_BUSMA_PCIE0, 29, Sub::Instance, 0},
    {MCTRL_BUSMA_PCIE1, 29, Sub::Instance, 1}, {MCTRL_BUSMA_TRIF, 30, Sub::None, 0},
};
// Masters whose sub-channel field reads back into busma_sub although they have none to set.
bool subReadBack(mctrl_busma_et b)
{
    // All three are Sub::None, so masterQualiSetA3g writes no sub-channel for them.
    return b == MCTRL_BUSMA_RDMA || b == MCTRL_BUSMA_CBS || b == MCTRL_BUSMA_PPU0;
}
// A linear search that returns null for a master not in the table. checkTq refuses such masters
// before a setter runs.
const MasterA3g* masterA3g(mctrl_busma_et b)
{
    for (const auto& m : MASTERS_A3G)
        if (m.busma == b) return &m;
    return nullptr;
}
// Field masks: master number at bits 1..5, master plus sub-channel at bits 1..12, access kind at
// bits 13..14, virtual machine at bits 16..18, protection set at bits 20..22.
constexpr uint32_t AC_MASTER = 0x3E;
constexpr uint32_t AC_MASTER_SUB = 0x1FFE;
constexpr uint32_t AC_KIND = 0x6000;
constexpr uint32_t AC_VM = 0x70000;
constexpr uint32_t AC_PRS = 0x700000;
// Written doubled, so CPU_C0 puts 12 in the range register.
constexpr uint32_t CPU_C0_RANGE = 6;
}  // namespace

void masterQualiSetA3g(uint32_t* r, const MasterRegs& m, const pelra_dtu_ctrl_tq_st* tq)
{
    // Only bit 31 of the mask survives, and bound and range restart from 0, so no field of an
    // earlier setting remains. The event field is written only if the virtual machine, the
    // protection set or the master qualification is on.
    r[m.msk] &= 0x80000000u;
    r[m.bnd] = 0;
    r[m.rng] = 0;
    // A virtual machine alone is enough to set the comparator direct.
    if (tq->vm >= 0 && tq->vm <= 7) {
        r[m.msk] |= AC_VM;
        r[m.bnd] |= static_cast<uint32_t>(tq->vm) << 16;
        eiqSet(r, m.evt, m.eiq, EIQ_DIRECT);
    }
    if (tq->prs >= 0 && tq->prs <= 7) {
        r[m.msk] |= AC_PRS;
        r[m.bnd] |= static_cast<uint32_t>(tq->prs) << 20;
        eiqSet(r, m.evt, m.eiq, EIQ_DIRECT);
    }
    if (tq->dtubmq != MCTRL_DTUBMQ_DISABLED) {
        // The exclusion inverts the whole comparator, virtual machine and access qualifier included.
        eiqSet(r, m.evt, m.eiq, tq->dtubmq == MCTRL_DTUBMQ_ONLY ? EIQ_DIRECT : EIQ_INVERTED);
        // The master fields are cleared, while the virtual machine and protection set fields stay.
        if (tq->busma == MCTRL_BUSMA_DISABLED) {
            r[m.msk] &= ~0x1FFEu;
            r[m.bnd] &= ~0x1FFEu;
            r[m.rng] &= ~0x1FFEu;
        } else if (tq->busma != MCTRL_BUSMA_COMPLEX) {
            uint32_t number = 0;
            uint32_t range = 0;
            int32_t sub = -1;
            // CPU_C0 uses CPU0's entry (number 0) with range 6.
            const MasterA3g* e = tq->busma == MCTRL_BUSMA_CPU_C0 ? masterA3g(MCTRL_BUSMA_CPU0) : masterA3g(tq->busma);
            if (tq->busma == MCTRL_BUSMA_CPU_C0) range = CPU_C0_RANGE;
            if (e != nullptr) {  // the record check refuses masters without a number
                number = e->number;
                switch (e->sub) {
                case Sub::Cpu:
                    // CPU ports map to sub-channels 0, 1 and 4. Other port values leave the
                    // sub-channel uncompared.
                    if (tq->busma_sub == MCTRL_BMSUB_CPU_DMI) sub = 0;
                    else if (tq->busma_sub == MCTRL_BMSUB_CPU_DMISAFE) sub = 1;
                    else if (tq->busma_sub == MCTRL_BMSUB_CPU_PMI) sub = 4;
                    break;
                case Sub::Channel:
                    // DMA channels 0..127 are compared; -1 compares the master number only.
                    if (tq->busma_sub >= 0 && tq->busma_sub < 128) sub = tq->busma_sub;
                    break;
                // Instance masters always compare the sub-channel. HSSL1 gives bound 1 << 6 | 12 *
                // 2 = 0x58 under mask 0x1FFE.
                case Sub::Instance: sub = e->instance; break;
                case Sub::None: break;
                }
            }
            r[m.rng] |= range * 2;
            if (sub < 0) {
                r[m.msk] |= AC_MASTER;
                r[m.bnd] |= number * 2;
            } else {
                r[m.msk] |= AC_MASTER_SUB;
                r[m.bnd] |= static_cast<uint32_t>(sub) << 6 | number * 2;
            }
        }
    }
    // The access kind is written even with qualification off: 0x2000 for write-only modes, 0x4000
    // for read-only modes, and cleared for all other modes.
    r[m.msk] &= ~AC_KIND;
    r[m.bnd] &= ~AC_KIND;
    r[m.rng] &= ~AC_KIND;
    if (obdtmIsWrite(tq->obdtm)) {
        r[m.msk] |= 0x2000;
        r[m.bnd] |= 0x2000;
    } else if (obdtmIsRead(tq->obdtm)) {
        r[m.msk] |= 0x4000;
        r[m.bnd] |= 0x4000;
    }
}

void masterQualiGetA3g(const uint32_t* r, const MasterRegs& m, pelra_dtu_ctrl_tq_st* tq)
{
    tq->dtubmq = MCTRL_DTUBMQ_DISABLED;
    tq->busma = MCTRL_BUSMA_DISABLED;
    tq->busma_sub = -1;
    // -1 means the virtual machine or protection set is not compared.
    tq->vm = -1;
    tq->prs = -1;
    const evt_eiq_et q = eiqGet(r, m.evt, m.eiq);
    // Any other event field keeps the defaults, so a comparator that is not on reads as no
    // qualification.
    if (q == EIQ_DIRECT) tq->dtubmq = MCTRL_DTUBMQ_ONLY;
    else if (q == EIQ_INVERTED) tq->dtubmq = MCTRL_DTUBMQ_EXCLUDE;
    else return;
    const uint32_t msk = r[m.msk];
    const uint32_t bnd = r[m.bnd];
    const uint32_t rng = r[m.rng];
    // Each field is decoded only when its whole three-bit mask is set.
    if ((msk & AC_VM) == AC_VM) tq->vm = static_cast<int8_t>((bnd >> 16) & 7);
    if ((msk & AC_PRS) == AC_PRS) tq->prs = static_cast<int8_t>((bnd >> 20) & 7);
    // No master bits means qualification by virtual machine or protection set only. That reads as
    // dtubmq DISABLED while vm and prs are kept.
    if ((msk & AC_MASTER) == 0) {
        tq->dtubmq = MCTRL_DTUBMQ_DISABLED;
        return;
    }
    // From here, every early return leaves busma COMPLEX with no sub-channel.
    tq->busma = MCTRL_BUSMA_COMPLEX;
    // A partially masked master number cannot be named.
    if ((msk & AC_MASTER) != AC_MASTER) return;
    const uint32_t sub = (bnd >> 6) & 0x7F;
    const uint32_t number = (bnd >> 1) & 0x1F;
    const bool sub_compared = (msk & AC_MASTER_SUB) == AC_MASTER_SUB;
    // Sub-channel mask bits without the whole sub-channel field, or a nonzero sub-channel that is
    // not compared, are not shapes masterQualiSetA3g writes.
    if ((msk & 0x1FC0) != 0 && !sub_compared) return;
    if (sub != 0 && !sub_compared) return;
    // The only nonzero range accepted is CPU_C0's: number 0 with range 6.
    const uint32_t range = (rng >> 1) & 0xFFF;
    if (range != 0) {
        if (number != 0 || range != CPU_C0_RANGE) return;
    }
    // Takes the first entry with the number; instance entries also need a compared sub-channel
    // equal to their instance. Number 12 with sub-channel 1 gives HSSL1. Number 12 with no
    // compared sub-channel matches nothing and stays COMPLEX.
    const MasterA3g* found = nullptr;
    for (const auto& e : MASTERS_A3G) {
        if (e.number != number) continue;
        if (e.sub == Sub::Instance && (!sub_compared || e.instance != sub)) continue;
        found = &e;
        break;
    }
    if (found == nullptr) return;
    mctrl_busma_et busma = range != 0 ? MCTRL_BUSMA_CPU_C0 : found->busma;
    int16_t busma_sub = -1;
    switch (found->sub) {
    case Sub::Cpu:
        if (sub_compared) {
            // Sub-channels 0, 1 and 4 map back to the ports; any other compared value stays
            // COMPLEX.
            if (sub == 0) busma_sub = MCTRL_BMSUB_CPU_DMI;
            else if (sub == 1) busma_sub = MCTRL_BMSUB_CPU_DMISAFE;
            else if (sub == 4) busma_sub = MCTRL_BMSUB_CPU_PMI;
            else return;
        }
        break;
    case Sub::Channel:
        // Channel masters report the compared channel (0..127), or -1 when no channel is compared.
        if (sub_compared) busma_sub = static_cast<int16_t>(sub);
        break;
    case Sub::Instance: break;
    case Sub::None:
        if (sub_compared) {
            // On other Sub::None masters a compared sub-channel must be 0, while RDMA, CBS and
            // PPU0 report it instead.
            if (!subReadBack(found->busma) && sub != 0) return;
            if (subReadBack(found->busma)) busma_sub = static_cast<int16_t>(sub);
        }
        break;
    }
    tq->busma = busma;
    tq->busma_sub = busma_sub;
}

// Writes on_value or 0 into wdat, wadr, rdat and radr. A block without an rdat register skips it,
// and COMPLEX changes nothing.
void obdtmWrite(uint32_t* r, const ObdtmRegs& a, mctrl_obdtm_et obdtm, uint32_t on_value)
{
    bool wdat = false, wadr = false, rdat = false, radr = false;
    switch (obdtm) {
    case MCTRL_OBDTM_DISABLED: break;
    case MCTRL_OBDTM_A__W: wadr = true; break;
    case MCTRL_OBDTM_A_R: radr = true; break;
    case MCTRL_OBDTM_A_RW: wadr = radr = true; break;
    case MCTRL_OBDTM_AD_W: wdat = wadr = true; break;
    case MCTRL_OBDTM_ADR: rdat = radr = true; break;
    case MCTRL_OBDTM_ADRW: wdat = wadr = rdat = radr = true; break;
    default: return;  // COMPLEX: unchanged
    }
    r[a.wdat] = wdat ? on_value : 0;
    r[a.wadr] = wadr ? on_value : 0;
    if (a.rdat != NO_REG) r[a.rdat] = rdat ? on_value : 0;
    r[a.radr] = radr ? on_value : 0;
}

// The four flags form a pattern with wdat 8, wadr 4, rdat 2 and radr 1.
mctrl_obdtm_et obdtmFromPattern(bool wdat, bool wadr, bool rdat, bool radr, bool has_rdat)
{
    const unsigned p = (wdat ? 8u : 0u) | (wadr ? 4u : 0u) | (rdat ? 2u : 0u) | (radr ? 1u : 0u);
    switch (p) {
    case 0x0: return MCTRL_OBDTM_DISABLED;
    case 0x4: return MCTRL_OBDTM_A__W;
    case 0x1: return MCTRL_OBDTM_A_R;
    case 0x5: return MCTRL_OBDTM_A_RW;
    case 0xC: return MCTRL_OBDTM_AD_W;
    // ADR needs an rdat register. On a block without one, obdtmWrite sets only radr, which reads
    // back as A_R.
    case 0x3: return has_rdat ? MCTRL_OBDTM_ADR : MCTRL_OBDTM_COMPLEX;
    case 0xF: return MCTRL_OBDTM_ADRW;
    // ADRW written without an rdat register leaves pattern 0xD. So 0xD means ADRW there and
    // COMPLEX where rdat exists.
    case 0xD: return has_rdat ? MCTRL_OBDTM_COMPLEX : MCTRL_OBDTM_ADRW;
    default: return MCTRL_OBDTM_COMPLEX;
    }
}

// Reads four action registers from act2 on, in the order wdat, wadr, rdat, radr. The caller passes
// the already decoded ar_data[0] control because rqdop is derived from it.
void pobObdtmRead(const uint32_t* r, uint16_t act2, bool legacy_off, mctrl_range_et ar_data0_ctrl, mctrl_obdtm_et* obdtm,
                  mctrl_rqdop_et* rqdop)
{
    bool on[4] = {};
    bool q = false;
    for (uint16_t i = 0; i < 4; ++i) {
        const uint32_t v = r[act2 + i];
        // With legacy_off, 0xCF and 0xCF000000 also count as off.
        if (v == 0 || (legacy_off && (v == 0xCF || v == 0xCF000000))) continue;
        // 0xC6 means on without PQ, and 0xC80000 or 0xC800C6 mean on with PQ. Any other value
        // makes both results COMPLEX.
        if (v == 0xC6) {
            on[i] = true;
        } else if (v == 0xC80000 || v == 0xC800C6) {
            on[i] = true;
            q = true;
        } else {
            *obdtm = MCTRL_OBDTM_COMPLEX;
            *rqdop = MCTRL_RQDOP_COMPLEX;
            return;
        }
    }
    *obdtm = obdtmFromPattern(on[0], on[1], on[2], on[3], true);
    // Example: wadr at 0xC80000 with ar_data[0] disabled gives A__W and PQ_ONLY; with IN it gives
    // PQ_OR_IN. Without PQ values and with no range, rqdop is DISABLED.
    if (*obdtm == MCTRL_OBDTM_COMPLEX) *rqdop = MCTRL_RQDOP_COMPLEX;
    else if (*obdtm == MCTRL_OBDTM_DISABLED) *rqdop = MCTRL_RQDOP_DISABLED;
    else if (ar_data0_ctrl == MCTRL_RANGE_IN) *rqdop = q ? MCTRL_RQDOP_PQ_OR_IN : MCTRL_RQDOP_IN;
    else if (ar_data0_ctrl == MCTRL_RANGE_OO) *rqdop = q ? MCTRL_RQDOP_PQ_OR_OO : MCTRL_RQDOP_OO;
    else *rqdop = q ? MCTRL_RQDOP_PQ_ONLY : MCTRL_RQDOP_DISABLED;
}

// Each present register must be exactly on_value or 0; absent registers count as off.
mctrl_obdtm_et obdtmRead(const uint32_t* r, const ObdtmRegs& a, uint32_t on_value)
{
    const uint16_t regs[4] = {a.wdat, a.wadr, a.rdat, a.radr};
    bool on[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (regs[i] == NO_REG) continue;
        if (r[regs[i]] == on_value) on[i] = true;
        else if (r[regs[i]] != 0) return MCTRL_OBDTM_COMPLEX;
    }
    return obdtmFromPattern(on[0], on[1], on[2], on[3], a.rdat != NO_REG);
}

// ---------------------------------------------------------------------------
// Data triggers
// ---------------------------------------------------------------------------

void dtuGetTrig(const uint32_t* r, const TrigRegs& t, pelra_dtu_ctrl_trig_st* ct)
{
    // The address range defaults to off, so every early return reports no address range.
    ct->ar.ctrl = MCTRL_RANGE_DISABLED;
    const uint32_t e = r[t.evt];
    // Every evt_mask bit must be set. A zero register leaves ct->tgact as the caller set it; any
    // other value is COMPLEX.
    if ((e & t.evt_mask) != t.evt_mask) {
        if (e != 0) ct->tgact = MCTRL_TGACT_COMPLEX;
        return;
    }
    switch (eiqGet(r, t.evt, t.eiq_stdsw)) {
    case EIQ_DIRECT: ct->statecdtn = MCTRL_STATECDTN_IN; break;
    case EIQ_INVERTED: ct->statecdtn = MCTRL_STATECDTN_OO; break;
    case EIQ_IGNORED: ct->statecdtn = MCTRL_STATECDTN_NOCO; break;
    // A disabled state field reads as COMPLEX.
    default: ct->tgact = MCTRL_TGACT_COMPLEX; return;
    }
    const evt_eiq_et a = eiqGet(r, t.evt, t.eiq_a);
    // An ignored address field is COMPLEX, while a disabled one means no address range.
    if (a == EIQ_IGNORED) {
        ct->tgact = MCTRL_TGACT_COMPLEX;
        return;
    }
    ct->tgact = MCTRL_TGACT_WATCHPOINT;
    if (a != EIQ_DISABLED) {
        ct->ar.ctrl = a == EIQ_DIRECT ? MCTRL_RANGE_IN : MCTRL_RANGE_OO;
        // The sum is taken in 64 bits so a wrap shows. Bound 0xFFFFFF00 with range 0x200 gives
        // 0x100000100, which is above ADDR_MAX and so COMPLEX.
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
    // An ignored data field means no data range. tgact stays WATCHPOINT and dr keeps what the
    // caller put there.
    case EIQ_IGNORED: return;
    default: ct->tgact = MCTRL_TGACT_COMPLEX; return;
    }
    auto word = [&](uint16_t sel) -> uint64_t {
        // With dwidth64 the high word sits at the next selector.
        return t.dwidth64 ? (uint64_t{r[sel + 1]} << 32) | r[sel] : uint64_t{r[sel]};
    };
    ct->dr.mask = word(t.dmsk);
    ct->dr.start = word(t.dbnd);
    const uint64_t rng = word(t.drng);
    ct->dr.end = ct->dr.start + rng;
    // A 64-bit wrap of start + range is COMPLEX.
    if (ct->dr.end < ct->dr.start) ct->tgact = MCTRL_TGACT_COMPLEX;
    // The low six bits select the representation. 0 is hexadecimal; 7, 15 and 31 are decimal with
    // that sign bit; 63 is decimal without one, as dtuSetTrig writes it. Anything else is COMPLEX.
    const uint32_t s = r[t.dsgn] & 0x3F;
    ct->dr.drep = s != 0 ? MCTRL_DREP_DEC : MCTRL_DREP_HEX;
    if (s == 0 || s == 7 || s == 15 || s == 31) ct->dr.sign_bit = static_cast<uint8_t>(s);
    else if (s == 63) ct->dr.sign_bit = 0;
    else ct->tgact = MCTRL_TGACT_COMPLEX;
}

void dtuSetTrig(uint32_t* r, const TrigRegs& t, const pelra_dtu_ctrl_trig_st* ct)
{
    // A disabled trigger clears only the event register; the comparator registers keep their
    // values.
    if (ct->tgact == MCTRL_TGACT_DISABLED) {
        r[t.evt] = 0;
        return;
    }
    // Every other action, TIMESTAMP included, starts from the full event mask, so dtuGetTrig reads
    // it back as WATCHPOINT at most.
    r[t.evt] = t.evt_mask;
    // A COMPLEX state leaves the field as the mask set it.
    if (ct->statecdtn != MCTRL_STATECDTN_COMPLEX) eiqSet(r, t.evt, t.eiq_stdsw, stateEiq(ct->statecdtn, EIQ_DISABLED));
    // Without an active address range, the address registers keep their values and the field keeps
    // the mask's bits.
    if (rangeOn(ct->ar)) {
        eiqSet(r, t.evt, t.eiq_a, ct->ar.ctrl == MCTRL_RANGE_IN ? EIQ_DIRECT : EIQ_INVERTED);
        r[t.abnd] = ct->ar.start;
        r[t.arng] = ct->ar.end - ct->ar.start;
    }
    // Only ctrl is examined; the temporary's start and end do not matter.
    if (!rangeOn({ct->dr.ctrl, 0, 0})) {
        eiqSet(r, t.evt, t.eiq_d, EIQ_IGNORED);
        return;
    }
    eiqSet(r, t.evt, t.eiq_d, ct->dr.ctrl == MCTRL_RANGE_IN ? EIQ_DIRECT : EIQ_INVERTED);
    // With a sign bit, the range is the difference of the signed values; without one, it is end -
    // start.
    const uint64_t range = ct->dr.sign_bit != 0 ? static_cast<uint64_t>(mcr_convert_to_int64(ct->dr.end, ct->dr.sign_bit) -
                                                                        mcr_convert_to_int64(ct->dr.start, ct->dr.sign_bit))
                                                : ct->dr.end - ct->dr.start;
    // A 32-bit comparator keeps only the low words.
    r[t.dmsk] = static_cast<uint32_t>(ct->dr.mask);
    r[t.dbnd] = static_cast<uint32_t>(ct->dr.start);
    r[t.drng] = static_cast<uint32_t>(range);
    // A decimal comparator without a sign bit is written as 63, which dtuGetTrig reads back as
    // sign bit 0.
    if (ct->dr.drep == MCTRL_DREP_HEX) r[t.dsgn] = 0;
    else r[t.dsgn] = ct->dr.sign_bit != 0 ? ct->dr.sign_bit : 63;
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
    // On the first generation, the trigger bound and range are the constants 0x3FF and 0xFFF, and
    // the kinds are masks 0xC00, 0x800 and 0x400.
    const uint32_t on_bnd = gen == Gen::A1g ? 0x3FF : 1u << shift;
    const uint32_t on_rng = gen == Gen::A1g ? 0xFFF : 2u << shift;
    // A disabled trigger is consistent only with these registers at their reset values, the mask
    // included on the first generation.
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
        ct->acctp = msk == 0xC00 ? MCTRL_ACCTP_ALL : msk == 0x800 ? MCTRL_ACCTP_READ
                                                 : msk == 0x400 ? MCTRL_ACCTP_WRITE : MCTRL_ACCTP_COMPLEX;
    } else {
        // Example with shift 12: mask 0x3000 gives ALL, 0x2000 READ, 0x1000 WRITE, and 0 COMPLEX.
        const uint32_t k = (msk >> shift) & 3u;
        ct->acctp = k == 3 ? MCTRL_ACCTP_ALL : k == 2 ? MCTRL_ACCTP_READ : k == 1 ? MCTRL_ACCTP_WRITE : MCTRL_ACCTP_COMPLEX;
    }
}

void busAcctpSet(uint32_t* r, Gen gen, const AcctpRegs& a, const pelra_dtu_ctrl_trig_st* ct)
{
    if (ct->tgact == MCTRL_TGACT_DISABLED) {
        r[a.bnd] = resetValue(gen, a.bnd);
        r[a.rng] = resetValue(gen, a.rng);
        r[a.msk] = resetValue(gen, a.msk);
        return;
    }
    const unsigned shift = gen == Gen::A3g ? 13 : 12;
    // Bound and range are rewritten even for COMPLEX, where the mask is left alone.
    r[a.bnd] = gen == Gen::A1g ? 0x3FF : 1u << shift;
    r[a.rng] = gen == Gen::A1g ? 0xFFF : 2u << shift;
    switch (ct->acctp) {
    case MCTRL_ACCTP_ALL: r[a.msk] = gen == Gen::A1g ? 0xC00 : 3u << shift; break;
    case MCTRL_ACCTP_READ: r[a.msk] = gen == Gen::A1g ? 0x800 : 2u << shift; break;
    case MCTRL_ACCTP_WRITE: r[a.msk] = gen == Gen::A1g ? 0x400 : 1u << shift; break;
    default: break;  // COMPLEX: unchanged
    }
}

// Processor observation blocks use another layout. READ and WRITE set mask and bound equal with
// range 0, while ALL and COMPLEX write mask 3, bound 1 and range 2, each shifted. With shift 13,
// READ gives 0x4000.
void pobTrigAcctpSet(uint32_t* r, Gen gen, const AcctpRegs& a, uint16_t evt, uint8_t eiq_ip,
                     const pelra_dtu_ctrl_trig_st* ct)
{
    const unsigned shift = gen == Gen::A3g ? 13 : 12;
    switch (ct->acctp) {
    case MCTRL_ACCTP_READ: r[a.msk] = 2u << shift; r[a.bnd] = 2u << shift; r[a.rng] = 0; break;
    case MCTRL_ACCTP_WRITE: r[a.msk] = 1u << shift; r[a.bnd] = 1u << shift; r[a.rng] = 0; break;
    default: r[a.msk] = 3u << shift; r[a.bnd] = 1u << shift; r[a.rng] = 2u << shift; break;
    }
    // DISABLED, and any other condition, makes the instruction-pointer field ignored.
    eiqSet(r, evt, eiq_ip,
           ct->ip_trig_condition == MCTRL_RANGE_IN   ? EIQ_DIRECT
           : ct->ip_trig_condition == MCTRL_RANGE_OO ? EIQ_INVERTED
                                                     : EIQ_IGNORED);
}

void pobTrigAcctpGet(const uint32_t* r, Gen gen, const AcctpRegs& a, uint16_t evt, uint8_t eiq_ip,
                     pelra_dtu_ctrl_trig_st* ct)
{
    // A disabled field makes the trigger COMPLEX, but acctp is still decoded.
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
    // A mask at its reset value reads as ALL, just like the written ALL shape.
    const bool at_reset = gen == Gen::A3g ? m == (resetValue(gen, a.msk) & low) : r[a.msk] == resetValue(gen, a.msk);
    if (at_reset) ct->acctp = MCTRL_ACCTP_ALL;
    else if (m == 2u << shift && bnd == 2u << shift && rng == 0) ct->acctp = MCTRL_ACCTP_READ;
    else if (m == 1u << shift && bnd == 1u << shift && rng == 0) ct->acctp = MCTRL_ACCTP_WRITE;
    else if (m == 3u << shift && bnd == 1u << shift && rng == 2u << shift) ct->acctp = MCTRL_ACCTP_ALL;
    else ct->acctp = MCTRL_ACCTP_COMPLEX;
}

// ---------------------------------------------------------------------------
// Record checks
// ---------------------------------------------------------------------------

namespace {
const char* checkUserRanges(const mctrl_addr_range_st* ar, const char* ctrl_text, const char* mix_text)
{
    // Both controls must be valid, and two active ranges must point the same way.
    if (!rangeCtrlIsMember(ar[0].ctrl) || !rangeCtrlIsMember(ar[1].ctrl)) return ctrl_text;
    if (rangeOn(ar[0]) && rangeOn(ar[1]) && ar[0].ctrl != ar[1].ctrl) return mix_text;
    return nullptr;
}
}  // namespace

// The text of the first failing check is returned; nullptr accepts the record.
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
        if (tq->dtubmq != MCTRL_DTUBMQ_DISABLED && tq->busma != MCTRL_BUSMA_DISABLED &&
            tq->busma != MCTRL_BUSMA_COMPLEX && tq->busma != MCTRL_BUSMA_CPU_C0 && masterA3g(tq->busma) == nullptr)
            return "tq.busma has no master number on this device";
        if (tq->dtubmq != MCTRL_DTUBMQ_DISABLED && (tq->busma == MCTRL_BUSMA_DMA0 || tq->busma == MCTRL_BUSMA_DMA1) &&
            (tq->busma_sub < -1 || tq->busma_sub >= 128))
            return "tq.busma_sub: DMA channel must be -1 or 0 to 127";
        // -1 means not compared.
        if (tq->vm < -1 || tq->vm > 7) return "tq.vm must be -1 or 0 to 7";
        if (tq->prs < -1 || tq->prs > 7) return "tq.prs must be -1 or 0 to 7";
        for (const auto& a : {tq->ar_data[0], tq->ar_data[1]})
            if (rangeOn(a) && a.end < a.start) return "tq.ar_data end below start";
        if (tq->obdtm == MCTRL_OBDTM_DISABLED && (rangeOn(tq->ar_data[0]) || rangeOn(tq->ar_data[1])))
            return "tq.ar_data: no range qualification with trace mode MCTRL_OBDTM_DISABLED";
        if (block == Block::Spb && tq->rqdop != MCTRL_RQDOP_DISABLED && tq->rqdop != MCTRL_RQDOP_IN &&
            tq->rqdop != MCTRL_RQDOP_OO && tq->rqdop != MCTRL_RQDOP_COMPLEX)
            return "tq.rqdop above MCTRL_RQDOP_OO for the SPB block";
        return nullptr;
    }
    const bool pob_a1g = block == Block::Pob && gen == Gen::A1g;
    // First-generation processor observation blocks have no MCTRL_OBDTM_ADR and no master
    // qualification.
    if (pob_a1g && tq->obdtm == MCTRL_OBDTM_ADR) return "tq.obdtm MCTRL_OBDTM_ADR not available on this device";
    if (pob_a1g && tq->dtubmq != MCTRL_DTUBMQ_DISABLED)
        return "tq.dtubmq: no bus-master qualification for processor observation blocks of this device";
    if (tq->dtubmq != MCTRL_DTUBMQ_DISABLED) {
        if (tq->busma != MCTRL_BUSMA_DISABLED && tq->busma != MCTRL_BUSMA_COMPLEX && !busmaAvailable(gen, tq->busma))
            return "tq.busma value not supported by this device";
        if (tq->busma == MCTRL_BUSMA_DMA0 && (tq->busma_sub < -1 || tq->busma_sub >= 32))
            return "tq.busma_sub: DMA channel must be -1 or 0 to 31";
    }
    return nullptr;
}

const char* checkTrig(Block block, bool dwidth64, const pelra_dtu_ctrl_trig_st* ct)
{
    switch (ct->tgact) {
    // DISABLED and COMPLEX pass without further checks.
    case MCTRL_TGACT_DISABLED: case MCTRL_TGACT_COMPLEX: return nullptr;
    case MCTRL_TGACT_TRACE_REC: case MCTRL_TGACT_WATCHPOINT: case MCTRL_TGACT_WP_WITH_TS: case MCTRL_TGACT_TIMESTAMP:
        break;
    default: return "trig.tgact value not supported";
    }
    if (!statecdtnIsMember(ct->statecdtn)) return "trig.statecdtn value not supported";
    if (!rangeCtrlIsMember(ct->ar.ctrl)) return "trig.ar.ctrl value not supported";
    if (!rangeCtrlIsMember(ct->dr.ctrl)) return "trig.dr.ctrl value not supported";
    if (ct->acctp != MCTRL_ACCTP_ALL && ct->acctp != MCTRL_ACCTP_READ && ct->acctp != MCTRL_ACCTP_WRITE &&
        ct->acctp != MCTRL_ACCTP_COMPLEX)
        return "trig.acctp value not supported";
    if (block == Block::Pob && !rangeCtrlIsMember(ct->ip_trig_condition))
        return "trig.ip_trig_condition value not supported";
    if (rangeOn(ct->ar) && ct->ar.end < ct->ar.start) return "trig.ar.end below trig.ar.start";
    // With the data range off, its representation is not checked.
    if (ct->dr.ctrl == MCTRL_RANGE_DISABLED) return nullptr;
    if (ct->dr.drep == MCTRL_DREP_DEC) {
        if (ct->dr.sign_bit > 31) return "trig.dr.sign_bit above 31";
        if (ct->dr.mask > 0xFFFFFFFFull) return "trig.dr.mask above 0xFFFFFFFF for a decimal comparator";
    } else if (ct->dr.drep == MCTRL_DREP_HEX) {
        if (ct->dr.sign_bit != 0) return "trig.dr.sign_bit must be 0 for a hexadecimal comparator";
    } else {
        return "trig.dr.drep value not supported";
    }
    uint64_t range;
    if (ct->dr.sign_bit != 0) {
        const int64_t s = mcr_convert_to_int64(ct->dr.start, ct->dr.sign_bit);
        const int64_t e = mcr_convert_to_int64(ct->dr.end, ct->dr.sign_bit);
        if (e < s) return "trig.dr.end below trig.dr.start";
        range = static_cast<uint64_t>(e) - static_cast<uint64_t>(s);
    } else {
        if (ct->dr.end < ct->dr.start) return "trig.dr.end below trig.dr.start";
        range = ct->dr.end - ct->dr.start;
    }
    // A 32-bit comparator needs start, range and mask within 32 bits.
    if (!dwidth64 && (ct->dr.start > 0xFFFFFFFFull || range > 0xFFFFFFFFull || ct->dr.mask > 0xFFFFFFFFull))
        return "trig.dr does not fit the 32-bit data comparator";
    return nullptr;
}

const char* checkPtu(const pelra_ptu_ctrl_st* ptu)
{
    switch (ptu->pobptm) {
    case MCTRL_POBPTM_DISABLED: case MCTRL_POBPTM_INSTR: case MCTRL_POBPTM_FLOW: case MCTRL_POBPTM_FUNC:
    case MCTRL_POBPTM_COMPLEX:
        break;
    default: return "pobptm value not supported";
    }
    // COND_4DT passes here.
    if (!tgactIsMember(ptu->tgact)) return "tgact value not supported";
    if (!statecdtnIsMember(ptu->statecdtn_ip)) return "statecdtn_ip value not supported";
    if (!statecdtnIsMember(ptu->statecdtn_ip_tg)) return "statecdtn_ip_tg value not supported";
    if (const char* why = checkUserRanges(ptu->ar_ip, "ar_ip ctrl value not supported",
                                          "ar_ip must not mix MCTRL_RANGE_IN and MCTRL_RANGE_OO"))
        return why;
    if (!rangeCtrlIsMember(ptu->ar_ip_tg.ctrl)) return "ar_ip_tg.ctrl value not supported";
    if (ptu->tgact != MCTRL_TGACT_DISABLED && ptu->tgact != MCTRL_TGACT_COMPLEX && rangeOn(ptu->ar_ip_tg) &&
        ptu->ar_ip_tg.end < ptu->ar_ip_tg.start)
        return "ar_ip_tg.end below ar_ip_tg.start";
    return nullptr;
}

const char* checkStdsw(const mcr_dtu_ctrl_stdsw_st* ctrl)
{
    // Task mode allows no PQ qualification and no second range.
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

// ---------------------------------------------------------------------------
// Program trace
// ---------------------------------------------------------------------------

const PtuRegs PTU_A1G = {RS_MCDS_TCXEVT6, 0xFF7FFFFF, 11, 6, 12, 0xFC7D5FFF,
                         RS_MCDS_TCXACT5, RS_MCDS_TCXACT6, RS_MCDS_TCXACT7, 0xC6000000, 0x0000CCCA,
                         RS_MCDS_TCXEVT8, 0xFCF3FFFF, 9, 12, RS_MCDS_TCXACT16, 8, RS_MCDS_TCXACT22, 0x48};
// Only this table gives a twentieth value, RS_TM_M0_TCXIPBND0. PTU_A1G and PTU_A2G leave that
// member to aggregate initialization.
const PtuRegs PTU_A3G = {RS_TM_M0_TCXEVT8, 0xFFFFFFFF, 13, 2, 14, 0xCFFFFD5F,
                         RS_TM_M0_TCXACT6, RS_TM_M0_TCXACT7, RS_TM_M0_TCXACT8, 0xC8000000, 0x0000C600,
                         RS_TM_M0_TCXEVT5, 0xCFFFFCFF, 4, 14, RS_TM_M0_TCXACT17, 5, RS_TM_M0_TCXACT23, 0x45,
                         RS_TM_M0_TCXIPBND0};
const PtuRegs PTU_A2G = {RS_MCDS_TCXEVT8, 0xF7FFFFFF, 13, 2, 14, 0xC7FFFD5F,
                         RS_MCDS_TCXACT6, RS_MCDS_TCXACT7, RS_MCDS_TCXACT8, 0xC8000000, 0x0000C600,
                         RS_MCDS_TCXEVT5, 0xCFFFF3FF, 5, 14, RS_MCDS_TCXACT17, 5, RS_MCDS_TCXACT23, 0x45};

// adder moves every selector to another block's copy. The qualifier register is reset to q_base on
// each call.
void ptuSetPtm(uint32_t* r, const PtuRegs& p, uint32_t adder, mctrl_pobptm_et pobptm, bool ifsd)
{
    const uint16_t q = static_cast<uint16_t>(p.q + adder);
    r[q] = p.q_base;
    // With IFSD, the q_ifsd field is set to ignored.
    if (ifsd) eiqSet(r, q, p.q_ifsd, EIQ_IGNORED);
    uint32_t fl, fu, in;
    switch (pobptm) {
    // INSTR writes v to fl and in. FLOW writes v to fl and f to in. FUNC writes v to fu only.
    case MCTRL_POBPTM_DISABLED: fl = 0; fu = 0; in = 0; break;
    case MCTRL_POBPTM_INSTR: fl = p.v; fu = 0; in = p.v; break;
    case MCTRL_POBPTM_FLOW: fl = p.v; fu = 0; in = p.f; break;
    case MCTRL_POBPTM_FUNC: fl = 0; fu = p.v; in = 0; break;
    // For COMPLEX, the qualifier has already been rewritten, but the action registers stay
    // unchanged.
    default: return;  // COMPLEX: action registers unchanged
    }
    r[p.fl + adder] = fl;
    r[p.fu + adder] = fu;
    r[p.in + adder] = in;
}

mctrl_pobptm_et ptuGetPtm(const uint32_t* r, const PtuRegs& p, uint32_t adder)
{
    const uint32_t q = r[p.q + adder];
    const uint32_t fl = r[p.fl + adder], fu = r[p.fu + adder], in = r[p.in + adder];
    // All actions at zero reads as DISABLED only if the qualifier is 0 or holds every q_mask bit.
    if (fl == 0 && fu == 0 && in == 0)
        return (q == 0 || (q & p.q_mask) == p.q_mask) ? MCTRL_POBPTM_DISABLED : MCTRL_POBPTM_COMPLEX;
    if (fl != 0) {
        if (fu != 0 || fl != p.v) return MCTRL_POBPTM_COMPLEX;
        // FLOW accepts in as either 0 or f.
        if (in == 0 || in == p.f) return MCTRL_POBPTM_FLOW;
        if (in == p.v) return MCTRL_POBPTM_INSTR;
        return MCTRL_POBPTM_COMPLEX;
    }
    // FUNC needs fu equal to v and in at 0.
    return (fu == p.v && in == 0) ? MCTRL_POBPTM_FUNC : MCTRL_POBPTM_COMPLEX;
}

// Same scheme as addrQualiSetRanges: comparator i sits at ip_bnd0 + 2*i with its range at the next
// selector, and non-OO slots stay untouched.
void ptuSetIpQuali(uint32_t* r, const PtuRegs& p, uint32_t adder, const pelra_ptu_ctrl_st* ptu)
{
    const uint16_t q = static_cast<uint16_t>(p.q + adder);
    mctrl_addr_range_st oo[3];
    mcr_addr_range_convert_to_out_of(ptu->ar_ip, oo);
    for (uint8_t i = 0; i < 3; ++i) {
        if (oo[i].ctrl != MCTRL_RANGE_OO) continue;
        r[p.ip_bnd0 + adder + 2 * i] = oo[i].start;
        r[p.ip_bnd0 + 1 + adder + 2 * i] = oo[i].end - oo[i].start;
        eiqSet(r, q, static_cast<uint8_t>(p.q_range0 + i), EIQ_INVERTED);
    }
    if (ptu->statecdtn_ip != MCTRL_STATECDTN_COMPLEX)
        eiqSet(r, q, p.q_state, stateEiq(ptu->statecdtn_ip, EIQ_IGNORED));
}

void ptuGetIpQuali(const uint32_t* r, const PtuRegs& p, uint32_t adder, pelra_ptu_ctrl_st* ptu)
{
    const uint16_t q = static_cast<uint16_t>(p.q + adder);
    mctrl_addr_range_st oo[3];
    std::memset(oo, 0, sizeof(oo));
    // A zero qualifier means no ranges: statecdtn_ip stays as it was and ar_ip is rebuilt from
    // empty slots.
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

// Returns false with the outputs unwritten unless flow and instr are zero and func has a
// recognised shape.
bool cftConfigGet(const uint32_t* r, const CftRegs& c, uint32_t adder, bool* cft_static, uint16_t* shrt_fct,
                  uint16_t* vshrt_fct)
{
    const uint32_t flow = r[c.flow + adder];
    const uint32_t func = r[c.func + adder];
    const uint32_t instr = r[c.instr + adder];
    if (flow != 0 || instr != 0) return false;
    bool is_static;
    // With func equal to func_static, the setting counts as static only when the evt_static
    // register is all ones.
    if (func == c.func_static) {
        is_static = r[c.evt_static + adder] == 0xFFFFFFFFu;
    } else if (func & 0x60606060u) {
        is_static = false;
        for (uint32_t k = 0; k < 4; ++k)
            if (((func >> (8 * k)) & 0x60u) == 0x60u) is_static = true;
    } else {
        return false;
    }
    // shrt_fct comes from bits 16..25 and vshrt_fct from bits 0..9.
    const uint32_t cft = r[c.cft + adder];
    *cft_static = is_static;
    *shrt_fct = static_cast<uint16_t>((cft >> 16) & 0x3FF);
    *vshrt_fct = static_cast<uint16_t>(cft & 0x3FF);
    return true;
}

// The trigger uses the comparator pair at ip_bnd0 + 6 and + 7, beyond the three pairs
// ptuSetIpQuali writes.
bool ptuGetIpTrigRange(const uint32_t* r, const PtuRegs& p, uint32_t adder, pelra_ptu_ctrl_st* ptu)
{
    const uint16_t t = static_cast<uint16_t>(p.t + adder);
    const uint32_t tv = r[t];
    // A zero register returns false and leaves ptu unchanged.
    if (tv == 0) return false;
    // Missing t_base bits make the trigger COMPLEX.
    if ((tv & p.t_base) != p.t_base) {
        ptu->tgact = MCTRL_TGACT_COMPLEX;
        return false;
    }
    switch (eiqGet(r, t, p.t_range)) {
    case EIQ_INVERTED: ptu->ar_ip_tg.ctrl = MCTRL_RANGE_OO; break;
    case EIQ_DIRECT: ptu->ar_ip_tg.ctrl = MCTRL_RANGE_IN; break;
    // A disabled or ignored range field means no trigger range.
    default: ptu->ar_ip_tg.ctrl = MCTRL_RANGE_DISABLED; break;
    }
    // End is rebuilt as start + range in 32 bits.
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
    // All four registers are cleared first, so a disabled trigger leaves nothing behind. For
    // COMPLEX, they are rebuilt from the record as well.
    r[t] = 0;
    r[bnd] = 0;
    r[rng] = 0;
    r[p.w + adder] = 0;
    if (tgact != MCTRL_TGACT_DISABLED) {
        r[t] = p.t_base;
        if (ptu->ar_ip_tg.ctrl == MCTRL_RANGE_IN) eiqSet(r, t, p.t_range, EIQ_DIRECT);
        else if (ptu->ar_ip_tg.ctrl == MCTRL_RANGE_OO) eiqSet(r, t, p.t_range, EIQ_INVERTED);
        // COND_4DT leaves the state field as t_base set it.
        if (tgact != MCTRL_TGACT_COND_4DT && ptu->statecdtn_ip_tg != MCTRL_STATECDTN_COMPLEX)
            eiqSet(r, t, p.t_state, stateEiq(ptu->statecdtn_ip_tg, EIQ_DISABLED));
        if (rangeOn(ptu->ar_ip_tg)) {
            r[bnd] = ptu->ar_ip_tg.start;
            r[rng] = ptu->ar_ip_tg.end - ptu->ar_ip_tg.start;
        }
    }
    // TRACE_REC, WATCHPOINT and WP_WITH_TS write the code 0xC0 + (w_evt & 0x1F). Every other
    // action leaves w at the 0 written above.
    if (tgact == MCTRL_TGACT_TRACE_REC || tgact == MCTRL_TGACT_WATCHPOINT || tgact == MCTRL_TGACT_WP_WITH_TS)
        tgactWpSet(r, static_cast<uint16_t>(p.w + adder), p.w_evt, MCTRL_TGACT_WATCHPOINT);
    // Slot 0 is cleared on each call, and WP_WITH_TS and TIMESTAMP then add s_code.
    slotClear(r, static_cast<uint16_t>(p.s + adder), 0);
    if (tgact == MCTRL_TGACT_WP_WITH_TS || tgact == MCTRL_TGACT_TIMESTAMP)
        slotOr(r, static_cast<uint16_t>(p.s + adder), 0, p.s_code);
}

// ---------------------------------------------------------------------------
// Software-task qualification
// ---------------------------------------------------------------------------

namespace {
struct RegValue {
    uint16_t sel;
    uint32_t value;
};
// Written on each call of stdswWriteTask. stdswReadTask takes the first three values as the mark
// of task mode, and sriConfigKind needs those three at 0 to report the default.
const RegValue STDSW_FIXED_COMMON[] = {
    {RS_MCDS_SRIEVT0, 0xFFEFEFEF},  {RS_MCDS_SRIEVT1, 0xFFEFDFEF},  {RS_MCDS_SRIEVT2, 0xFFEFEFEF},
    {RS_MCDS_SRIACT20, 0xC2C10000}, {RS_MCDS_MCXEVT7, 0xBFFFFFFF},  {RS_MCDS_MCXEVT12, 0xFFEFFFFF},
    {RS_MCDS_MCXEVT13, 0xFF9FFFFF}, {RS_MCDS_MCXCCL15, 0xD0C},      {RS_MCDS_MCXLMT15, 0},
    {RS_MCDS_MCXACT10, 0x47000000}, {RS_MCDS_MCXACT11, 0x27000000}, {RS_MCDS_MCXACT32, 0xC7000000},
    {RS_MCDS_MCXACT41, 0xC7000000}, {RS_MCDS_MCXACT50, 0xC7000000}, {RS_MCDS_MCXACT59, 0xC7000000},
};
const RegValue STDSW_FIXED_A1G[] = {{RS_MCDS_SRIACT19, 0xC0000000}};
// Used for every generation other than the first.
const RegValue STDSW_FIXED_A2G[] = {{RS_MCDS_SRIACT21, 0xC0000000}, {RS_MCDS_MCXACT72, 0xC7000000}};
// The task part (SRI1ACRNG2 is not written and holds 0).
const uint16_t STDSW_TASK_REGS[] = {
    RS_MCDS_SRI1EABND1,  RS_MCDS_SRI1EARNG1,  RS_MCDS_SRI1EABND2, RS_MCDS_SRI1EARNG2, RS_MCDS_SRI1ACBND2,
    RS_MCDS_SRI1ACMSK2,  RS_MCDS_SRI1WDBND2,  RS_MCDS_SRI1WDMSK2, RS_MCDS_SRI1WDRNG2, RS_MCDS_SRI1WDHBND2,
    RS_MCDS_SRI1WDHRNG2, RS_MCDS_SRI1WDHMSK2, RS_MCDS_SRI1WDSGN2,
};
}  // namespace

void stdswWriteTask(uint32_t* r, Gen gen, uint32_t num_cpus, const mctrl_stdsw_task_st* task)
{
    for (const auto& rv : STDSW_FIXED_COMMON) r[rv.sel] = rv.value;
    if (gen == Gen::A1g)
        for (const auto& rv : STDSW_FIXED_A1G) r[rv.sel] = rv.value;
    else
        for (const auto& rv : STDSW_FIXED_A2G) r[rv.sel] = rv.value;
    if (!task->valid) {
        // Without a valid task, the task registers return to reset while the fixed part is still
        // written.
        for (uint16_t sel : STDSW_TASK_REGS) r[sel] = resetValue(sel);
        return;
    }
    // A CPU the device lacks is taken as its last CPU.
    uint32_t cpu = task->cpu;
    // Example: with num_cpus 4, cpu 7 becomes 3. With num_cpus 0 there is no clamp.
    if (num_cpus > 0 && cpu >= num_cpus) cpu = num_cpus - 1;
    r[RS_MCDS_SRI1EABND1] = STDSW_TASK_ADDR;
    r[RS_MCDS_SRI1EARNG1] = 0;
    r[RS_MCDS_SRI1EABND2] = 0x8FE71010;
    r[RS_MCDS_SRI1EARNG2] = 0x70;
    // cpu + 1 goes to bits 1..4, next to bit 10; cpu 2 gives 0x406. Mask 0x41E covers exactly
    // those bits.
    r[RS_MCDS_SRI1ACBND2] = 0x400u | ((cpu + 1) & 0xFu) << 1;
    r[RS_MCDS_SRI1ACMSK2] = 0x41E;
    // With a VM, the VM fills the top byte: id 0x123 with vm 2 gives 0x02000123 under the full
    // mask. Without one, the mask is 0x00FFFFFF.
    r[RS_MCDS_SRI1WDBND2] = task->vm_valid ? task->id | uint32_t{task->vm} << 24 : task->id;
    r[RS_MCDS_SRI1WDMSK2] = task->vm_valid ? 0xFFFFFFFFu : 0x00FFFFFFu;
    r[RS_MCDS_SRI1WDRNG2] = 0;
    r[RS_MCDS_SRI1WDHBND2] = 0;
    r[RS_MCDS_SRI1WDHRNG2] = 0;
    r[RS_MCDS_SRI1WDHMSK2] = 0;
    r[RS_MCDS_SRI1WDSGN2] = 0;
}

bool stdswReadTask(const uint32_t* r, Gen gen, mctrl_stdsw_task_st* task)
{
    // Returns false, with task untouched, when the fixed event values are absent.
    if (r[RS_MCDS_SRIEVT0] != 0xFFEFEFEF || r[RS_MCDS_SRIEVT1] != 0xFFEFDFEF || r[RS_MCDS_SRIEVT2] != 0xFFEFEFEF)
        return false;
    // Zeroed first, so every true return that finds no pattern reports an invalid task.
    std::memset(task, 0, sizeof(*task));
    if (r[RS_MCDS_SRI1EABND1] != STDSW_TASK_ADDR) return true;
    const uint32_t acbnd = r[RS_MCDS_SRI1ACBND2];
    const uint32_t m = (acbnd >> 1) & 0xF;
    // Accepts SRI1EARNG1 as 0 or 40, a CPU field of 1..6, and either data mask shape.
    const bool pattern = (r[RS_MCDS_SRI1EARNG1] == 0 || r[RS_MCDS_SRI1EARNG1] == 40) &&
                         r[RS_MCDS_SRI1ACMSK2] == 0x41E && (acbnd & 0x400u) != 0 && (acbnd & ~0x41Eu) == 0 &&
                         r[RS_MCDS_SRI1ACRNG2] == 0 && m >= 1 && m <= 6 && r[RS_MCDS_SRI1WDSGN2] == 0 &&
                         r[RS_MCDS_SRI1WDRNG2] == 0 && r[RS_MCDS_SRI1WDHRNG2] == 0 && r[RS_MCDS_SRI1WDHMSK2] == 0 &&
                         r[RS_MCDS_SRI1WDHBND2] == 0 &&
                         (r[RS_MCDS_SRI1WDMSK2] == 0xFFFFFFFFu || r[RS_MCDS_SRI1WDMSK2] == 0x00FFFFFFu);
    (void)gen;
    if (!pattern) return true;  // not a task this model writes: read as no valid task
    task->valid = 1;
    // The stored value is cpu + 1: 0x406 gives m 3 and cpu 2.
    task->cpu = static_cast<uint8_t>(m - 1);
    // Only the low 24 bits are read back. The top byte becomes the VM when the mask is full.
    task->id = r[RS_MCDS_SRI1WDBND2] & 0xFFFFFFu;
    if (r[RS_MCDS_SRI1WDMSK2] == 0xFFFFFFFFu) {
        task->vm_valid = 1;
        task->vm = static_cast<uint8_t>(r[RS_MCDS_SRI1WDBND2] >> 24);
    }
    return true;
}

void stdswSetAddrQuali(uint32_t* r, const pelra_dtu_ctrl_tq_st* tq)
{
    // The event register starts from all ones, so fields not set here stay at that value.
    r[RS_MCDS_SRIEVT11] = 0xFFFFFFFF;
    const mctrl_addr_range_st& a = tq->ar_data[0];
    // Only ar_data[0] is used: the range goes in field 0 and the state in field 12.
    if (rangeOn(a)) {
        r[RS_MCDS_SRI1EABND0] = a.start;
        r[RS_MCDS_SRI1EARNG0] = a.end - a.start;
        eiqSet(r, RS_MCDS_SRIEVT11, 0, a.ctrl == MCTRL_RANGE_IN ? EIQ_DIRECT : EIQ_INVERTED);
    }
    if (tq->statecdtn != MCTRL_STATECDTN_COMPLEX)
        eiqSet(r, RS_MCDS_SRIEVT11, 12, stateEiq(tq->statecdtn, EIQ_IGNORED));
}

void stdswGetAddrQuali(const uint32_t* r, pelra_dtu_ctrl_tq_st* tq)
{
    // A zero event register leaves tq unchanged.
    if (r[RS_MCDS_SRIEVT11] == 0) return;
    mctrl_addr_range_st& a = tq->ar_data[0];
    a.start = r[RS_MCDS_SRI1EABND0];
    a.end = a.start + r[RS_MCDS_SRI1EARNG0];
    switch (eiqGet(r, RS_MCDS_SRIEVT11, 0)) {
    case EIQ_INVERTED: a.ctrl = MCTRL_RANGE_OO; break;
    case EIQ_DIRECT: a.ctrl = MCTRL_RANGE_IN; break;
    default: a.ctrl = MCTRL_RANGE_DISABLED; break;
    }
    switch (eiqGet(r, RS_MCDS_SRIEVT11, 12)) {
    case EIQ_INVERTED: tq->statecdtn = MCTRL_STATECDTN_OO; break;
    case EIQ_DIRECT: tq->statecdtn = MCTRL_STATECDTN_IN; break;
    case EIQ_IGNORED: tq->statecdtn = MCTRL_STATECDTN_NOCO; break;
    default: tq->statecdtn = MCTRL_STATECDTN_COMPLEX; break;
    }
}

mcr_bob_sri_config_et sriConfigKind(const uint32_t* r, uint32_t bob_index)
{
    constexpr uint32_t RV_SRIEVT_TQ_MASK = 0xFCFFFBD5;
    // bob_index 0 uses SRIEVT11, and any other index uses SRIEVT15.
    const uint16_t evt = bob_index == 0 ? RS_MCDS_SRIEVT11 : RS_MCDS_SRIEVT15;
    // DEFAULT requires the three task-mode event registers at zero and every mask bit set in the
    // block's event register.
    if (r[RS_MCDS_SRIEVT0] == 0 && r[RS_MCDS_SRIEVT1] == 0 && r[RS_MCDS_SRIEVT2] == 0 &&
        (r[evt] & RV_SRIEVT_TQ_MASK) == RV_SRIEVT_TQ_MASK)
        return MCR_BOB_SRI_CONFIG_DEFAULT;
    return MCR_BOB_SRI_CONFIG_COMPLEX;
}

}  // namespace mcr_trace
