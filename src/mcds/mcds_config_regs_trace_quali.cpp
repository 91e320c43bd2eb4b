// Trace-setting encoders: data trace qualification of the first and second generation
// (address ranges, bus masters) and the trace modes of every generation.
#include "mcds_config_regs_trace_internal.h"

#include <cstring>

namespace mcr_trace {

namespace {
// A master, its number in the comparator's master field, and whether the first generation has it.
struct MasterEntry {
    mctrl_busma_et busma;
    uint8_t number;
    bool a1g;
};
// CPU_C0 is not in the table; the functions below encode it as CPU0's number plus a range.
const MasterEntry MASTERS[] = {
    {MCTRL_BUSMA_CBS, 0, true},    {MCTRL_BUSMA_CPU0, 1, true},   {MCTRL_BUSMA_CPU1, 2, true},
    {MCTRL_BUSMA_CPU2, 3, true},   {MCTRL_BUSMA_CPU3, 4, false},  {MCTRL_BUSMA_CPU4, 5, false},
    {MCTRL_BUSMA_CPU5, 6, false},  {MCTRL_BUSMA_AMU, 7, true},    {MCTRL_BUSMA_DMA0, 8, true},
    {MCTRL_BUSMA_HSSL0, 12, true}, {MCTRL_BUSMA_GETH0, 13, true}, {MCTRL_BUSMA_HSM, 14, false},
    {MCTRL_BUSMA_ERR, 15, true},
};

// Every enumerator from CPU0 to CPU5 counts as a CPU, as does CPU_C0.
bool busmaIsCpu(mctrl_busma_et b)
{
    return (b >= MCTRL_BUSMA_CPU0 && b <= MCTRL_BUSMA_CPU5) || b == MCTRL_BUSMA_CPU_C0;
}
}  // namespace

// ---------------------------------------------------------------------------
// Data trace qualification
// ---------------------------------------------------------------------------

void addrQualiSetRanges(uint32_t* r, const AddrQualiRegs& q, const pelra_dtu_ctrl_tq_st* tq)
{
    // Like the program-trace qualification, but bound and size have their own base selectors, each
    // stepping by two per range.
    mctrl_addr_range_st oo[3];
    mcr_addr_range_convert_to_out_of(tq->ar_data, oo);
    for (uint8_t i = 0; i < 3; ++i) {
        if (oo[i].ctrl != MCTRL_RANGE_OO) continue;
        r[q.bnd0 + 2 * i] = oo[i].start;
        r[q.rng0 + 2 * i] = oo[i].end - oo[i].start;
        eiqSet(r, q.evt, static_cast<uint8_t>(q.eiq0 + i), EIQ_INVERTED);
    }
    if (tq->statecdtn != MCTRL_STATECDTN_COMPLEX) eiqSet(r, q.evt, q.eiq_state, stateEiq(tq->statecdtn, EIQ_IGNORED));
}

void addrQualiGet(const uint32_t* r, const AddrQualiRegs& q, pelra_dtu_ctrl_tq_st* tq)
{
    // A zero event register means never configured, and tq is left as it is.
    if (r[q.evt] == 0) return;
    mctrl_addr_range_st oo[3];
    std::memset(oo, 0, sizeof(oo));
    for (uint8_t i = 0; i < 3; ++i) {
        oo[i].start = r[q.bnd0 + 2 * i];
        oo[i].end = oo[i].start + r[q.rng0 + 2 * i];
        oo[i].ctrl =
            eiqGet(r, q.evt, static_cast<uint8_t>(q.eiq0 + i)) == EIQ_INVERTED ? MCTRL_RANGE_OO : MCTRL_RANGE_DISABLED;
    }
    switch (eiqGet(r, q.evt, q.eiq_state)) {
    case EIQ_INVERTED: tq->statecdtn = MCTRL_STATECDTN_OO; break;
    case EIQ_DIRECT: tq->statecdtn = MCTRL_STATECDTN_IN; break;
    case EIQ_IGNORED: tq->statecdtn = MCTRL_STATECDTN_NOCO; break;
    default: tq->statecdtn = MCTRL_STATECDTN_COMPLEX; break;
    }
    mcr_addr_range_convert_from_out_of(oo, tq->ar_data);
}

// CPU_C0 is always available. On A2g every table master is available; on any other generation only
// those marked a1g are, so CPU3 on A1g gives false. A master missing from the table gives false.
bool busmaAvailable(Gen gen, mctrl_busma_et busma)
{
    if (busma == MCTRL_BUSMA_CPU_C0) return true;
    for (const auto& m : MASTERS)
        if (m.busma == busma) return gen == Gen::A2g || m.a1g;
    return false;
}

void masterQualiSet(uint32_t* r, Gen gen, const MasterRegs& m, const pelra_dtu_ctrl_tq_st* tq)
{
    // A zero mask, bound and range is what masterQualiGet reads back as DISABLED.
    if (tq->dtubmq == MCTRL_DTUBMQ_DISABLED) {
        eiqSet(r, m.evt, m.eiq, EIQ_DIRECT);
        r[m.msk] = 0;
        r[m.bnd] = 0;
        r[m.rng] = 0;
        return;
    }
    eiqSet(r, m.evt, m.eiq, tq->dtubmq == MCTRL_DTUBMQ_ONLY ? EIQ_DIRECT : EIQ_INVERTED);
    if (tq->busma == MCTRL_BUSMA_COMPLEX) {
        // On A1g a COMPLEX master leaves the comparator as it is. On A2g it still gets the
        // access-kind bits below.
        if (gen == Gen::A1g) return;
    } else if (tq->busma == MCTRL_BUSMA_DISABLED) {
        r[m.msk] = 0;
        r[m.bnd] = 0;
    } else {
        uint32_t number = 0;
        uint32_t range = 0;
        // CPU_C0 is CPU0's number with a range of 2 on A1g or 5 otherwise. Because it is doubled
        // like the number, A1g stores 4, which the reader checks for.
        if (tq->busma == MCTRL_BUSMA_CPU_C0) {
            number = 1;
            range = gen == Gen::A1g ? 2 : 5;
        } else {
            for (const auto& e : MASTERS)
                if (e.busma == tq->busma) number = e.number;
        }
        // A negative sub means only the master number is compared, through mask 0x1E. Otherwise
        // mask 0x3FE also compares the sub-channel at bit 5. For example, DMA0 channel 3 gives
        // bound 0x10 | 0x60 = 0x70.
        int32_t sub = -1;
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
        if (sub < 0) {
            r[m.msk] = 0x1E;
            r[m.bnd] = number * 2;
        } else {
            r[m.msk] = 0x3FE;
            r[m.bnd] = number * 2 | static_cast<uint32_t>(sub) << 5;
        }
    }
    // Only A2g has the access-kind field in bits 12 and 13: write sets 0x1000, read sets 0x2000.
    // It runs after the master bits so that it applies to every master choice.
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

// Starts from DISABLED and returns early as soon as a case is undecided. On A2g the kind bits 12
// and 13 are masked off before decoding. Only masks 0x1E and 0x3FE, with no bound bit outside the
// mask, decode to a master. For example, mask 0x3FE with bound 0x70 gives number 8, which is DMA0
// channel 3.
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
    const uint32_t low = gen == Gen::A2g ? 0xFFFu : 0xFFFFFFFFu;
    const uint32_t msk = r[m.msk] & low;
    const uint32_t bnd = r[m.bnd] & low;
    const uint32_t rng = r[m.rng] & low;
    if (msk == 0) {
        tq->dtubmq = MCTRL_DTUBMQ_DISABLED;
        return;
    }
    if ((msk != 0x1E && msk != 0x3FE) || (bnd & ~msk) != 0) {
        tq->busma = MCTRL_BUSMA_COMPLEX;
        return;
    }
    const uint32_t number = (bnd >> 1) & 0xF;
    mctrl_busma_et busma = MCTRL_BUSMA_COMPLEX;
    // A non-zero range is valid only with number 1, as CPU_C0 (doubled range 4 on A1g, 10
    // otherwise). A number with no master in this generation stays COMPLEX.
    if (number == 1 && rng != 0) {
        busma = rng == (gen == Gen::A1g ? 4u : 10u) ? MCTRL_BUSMA_CPU_C0 : MCTRL_BUSMA_COMPLEX;
    } else if (rng == 0) {
        for (const auto& e : MASTERS)
            if (e.number == number && (gen == Gen::A2g || e.a1g)) busma = e.busma;
    }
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
    // A COMPLEX master never reports a sub-channel, even if one was decoded above.
    if (busma == MCTRL_BUSMA_COMPLEX) tq->busma_sub = -1;
    tq->busma = busma;
}

// ---------------------------------------------------------------------------
// Trace modes
// ---------------------------------------------------------------------------

void obdtmWrite(uint32_t* r, const ObdtmRegs& a, mctrl_obdtm_et obdtm, uint32_t on_value)
{
    // Each mode writes on_value into its set of the four action registers and zero into the rest.
    // A unit whose rdat is NO_REG has no read-data register, and it is skipped.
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

// The pattern holds bits 8 for wdat, 4 for wadr, 2 for rdat and 1 for radr, so AD_W is 0xC.
// Without a read-data register, 0xD is full read/write and 0x3 is COMPLEX; with one, it is the
// reverse.
mctrl_obdtm_et obdtmFromPattern(bool wdat, bool wadr, bool rdat, bool radr, bool has_rdat)
{
    const unsigned p = (wdat ? 8u : 0u) | (wadr ? 4u : 0u) | (rdat ? 2u : 0u) | (radr ? 1u : 0u);
    switch (p) {
    case 0x0: return MCTRL_OBDTM_DISABLED;
    case 0x4: return MCTRL_OBDTM_A__W;
    case 0x1: return MCTRL_OBDTM_A_R;
    case 0x5: return MCTRL_OBDTM_A_RW;
    case 0xC: return MCTRL_OBDTM_AD_W;
    case 0x3: return has_rdat ? MCTRL_OBDTM_ADR : MCTRL_OBDTM_COMPLEX;
    case 0xF: return MCTRL_OBDTM_ADRW;
    case 0xD: return has_rdat ? MCTRL_OBDTM_COMPLEX : MCTRL_OBDTM_ADRW;
    default: return MCTRL_OBDTM_COMPLEX;
    }
}

// The four registers from act2 are read in the order wdat, wadr, rdat, radr. A value of 0xC6 is
// plainly on, and 0xC80000 or 0xC800C6 is on with the processor qualifier. With legacy_off, 0xCF
// and 0xCF000000 count as off. Any other value makes both outputs COMPLEX.
void pobObdtmRead(const uint32_t* r, uint16_t act2, bool legacy_off, mctrl_range_et ar_data0_ctrl,
                  mctrl_obdtm_et* obdtm, mctrl_rqdop_et* rqdop)
{
    bool on[4] = {};
    bool q = false;
    for (uint16_t i = 0; i < 4; ++i) {
        const uint32_t v = r[act2 + i];
        if (v == 0 || (legacy_off && (v == 0xCF || v == 0xCF000000))) continue;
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
    // The request-data operation combines the qualifier flag with the first data range. For
    // example, write address on with 0xC800C6 and an inside range gives A__W with PQ_OR_IN.
    if (*obdtm == MCTRL_OBDTM_COMPLEX) *rqdop = MCTRL_RQDOP_COMPLEX;
    else if (*obdtm == MCTRL_OBDTM_DISABLED) *rqdop = MCTRL_RQDOP_DISABLED;
    else if (ar_data0_ctrl == MCTRL_RANGE_IN) *rqdop = q ? MCTRL_RQDOP_PQ_OR_IN : MCTRL_RQDOP_IN;
    else if (ar_data0_ctrl == MCTRL_RANGE_OO) *rqdop = q ? MCTRL_RQDOP_PQ_OR_OO : MCTRL_RQDOP_OO;
    else *rqdop = q ? MCTRL_RQDOP_PQ_ONLY : MCTRL_RQDOP_DISABLED;
}

// A register equal to on_value is on and zero is off; any other value makes the whole mode
// COMPLEX.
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

}  // namespace mcr_trace
