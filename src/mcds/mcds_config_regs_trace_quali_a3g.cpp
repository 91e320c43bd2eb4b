// Trace-setting encoders: bus-master qualification of the third generation and RC1
// (master with sub-channel, virtual machine and access qualifier in one comparator).
#include "mcds_config_regs_trace_internal.h"

namespace mcr_trace {

// How a master's sub-channel field is used: not compared, the CPU ports, a channel
// number of the host record, or the instance of a two-instance master.
enum class Sub : uint8_t { None, Cpu, Channel, Instance };
// A third-generation master: its number in bits 1 to 5 of the comparator, and how its sub-channel
// field is compared.
struct MasterA3g {
    mctrl_busma_et busma;
    uint8_t number;
    Sub sub;
    uint8_t instance;  // Sub::Instance: the sub-channel value
};

namespace {
// Two-instance masters share one number and differ only in the instance value. CPU_C0 is absent
// and is encoded as CPU0 with a range.
const MasterA3g MASTERS_A3G[] = {
    {MCTRL_BUSMA_CPU0, 0, Sub::Cpu, 0},        {MCTRL_BUSMA_CPU1, 1, Sub::Cpu, 0},
    {MCTRL_BUSMA_CPU2, 2, Sub::Cpu, 0},        {MCTRL_BUSMA_CPU3, 3, Sub::Cpu, 0},
    {MCTRL_BUSMA_CPU4, 4, Sub::Cpu, 0},        {MCTRL_BUSMA_CPU5, 5, Sub::Cpu, 0},
    {MCTRL_BUSMA_CPUCS, 6, Sub::Cpu, 0},       {MCTRL_BUSMA_DMA0, 8, Sub::Channel, 0},
    {MCTRL_BUSMA_DMA1, 9, Sub::Channel, 0},    {MCTRL_BUSMA_RDMA, 10, Sub::None, 0},
    {MCTRL_BUSMA_HSSL0, 12, Sub::Instance, 0}, {MCTRL_BUSMA_HSSL1, 12, Sub::Instance, 1},
    {MCTRL_BUSMA_GETH0, 13, Sub::Instance, 0}, {MCTRL_BUSMA_GETH1, 13, Sub::Instance, 1},
    {MCTRL_BUSMA_DRET0, 14, Sub::Instance, 0}, {MCTRL_BUSMA_DRET1, 14, Sub::Instance, 1},
    {MCTRL_BUSMA_CBS, 15, Sub::None, 0},       {MCTRL_BUSMA_LETH0, 17, Sub::Instance, 0},
    {MCTRL_BUSMA_LETH1, 17, Sub::Instance, 1}, {MCTRL_BUSMA_PPU0, 20, Sub::None, 0},
    {MCTRL_BUSMA_RIF0, 23, Sub::Instance, 0},  {MCTRL_BUSMA_RIF1, 23, Sub::Instance, 1},
    {MCTRL_BUSMA_RMEM, 24, Sub::None, 0},      {MCTRL_BUSMA_SDMMC0, 25, Sub::None, 0},
    {MCTRL_BUSMA_XSPI0, 26, Sub::None, 0},     {MCTRL_BUSMA_GTM0, 27, Sub::None, 0},
    {MCTRL_BUSMA_CANXL0, 28, Sub::None, 0},    {MCTRL_BUSMA_PCIE0, 29, Sub::Instance, 0},
    {MCTRL_BUSMA_PCIE1, 29, Sub::Instance, 1}, {MCTRL_BUSMA_TRIF, 30, Sub::None, 0},
};
// Masters whose sub-channel field reads back into busma_sub although they have none to set.
bool subReadBack(mctrl_busma_et b) { return b == MCTRL_BUSMA_RDMA || b == MCTRL_BUSMA_CBS || b == MCTRL_BUSMA_PPU0; }
// The comparator fields are the master number in bits 1 to 5, number plus sub-channel in bits 1 to
// 12, access kind in bits 13 and 14, the virtual machine in bits 16 to 18 and the access qualifier
// in bits 20 to 22.
constexpr uint32_t AC_MASTER = 0x3E;
constexpr uint32_t AC_MASTER_SUB = 0x1FFE;
constexpr uint32_t AC_KIND = 0x6000;
constexpr uint32_t AC_VM = 0x70000;
constexpr uint32_t AC_PRS = 0x700000;
constexpr uint32_t CPU_C0_RANGE = 6;
}  // namespace

// Linear search that returns the first match.
const MasterA3g* masterA3g(mctrl_busma_et b)
{
    for (const auto& m : MASTERS_A3G)
        if (m.busma == b) return &m;
    return nullptr;
}

// Only bit 31 of the mask survives the reset. A virtual machine or access qualifier in 0 to 7 is
// compared and switches the input to direct, even when master qualification is DISABLED.
void masterQualiSetA3g(uint32_t* r, const MasterRegs& m, const pelra_dtu_ctrl_tq_st* tq)
{
    r[m.msk] &= 0x80000000u;
    r[m.bnd] = 0;
    r[m.rng] = 0;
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
        // A DISABLED master clears only the master and sub-channel bits, so the virtual machine
        // and access qualifier stay compared.
        if (tq->busma == MCTRL_BUSMA_DISABLED) {
            r[m.msk] &= ~0x1FFEu;
            r[m.bnd] &= ~0x1FFEu;
            r[m.rng] &= ~0x1FFEu;
        } else if (tq->busma != MCTRL_BUSMA_COMPLEX) {
            uint32_t number = 0;
            uint32_t range = 0;
            int32_t sub = -1;
            // CPU_C0 is CPU0's number 0 with range 6, stored as 12.
            const MasterA3g* e = tq->busma == MCTRL_BUSMA_CPU_C0 ? masterA3g(MCTRL_BUSMA_CPU0) : masterA3g(tq->busma);
            if (tq->busma == MCTRL_BUSMA_CPU_C0) range = CPU_C0_RANGE;
            if (e != nullptr) {  // the record check refuses masters without a number
                number = e->number;
                switch (e->sub) {
                case Sub::Cpu:
                    if (tq->busma_sub == MCTRL_BMSUB_CPU_DMI) sub = 0;
                    else if (tq->busma_sub == MCTRL_BMSUB_CPU_DMISAFE) sub = 1;
                    else if (tq->busma_sub == MCTRL_BMSUB_CPU_PMI) sub = 4;
                    break;
                case Sub::Channel:
                    if (tq->busma_sub >= 0 && tq->busma_sub < 128) sub = tq->busma_sub;
                    break;
                // A two-instance master always compares its instance. For example, HSSL1 gives
                // bound 1 << 6 | 12 * 2 = 0x58 under mask 0x1FFE.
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
    // The access kind is rewritten on every call, whatever the master settings were: write sets
    // 0x2000 and read sets 0x4000.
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

// After the input is decoded, the virtual machine and access qualifier are read only where their
// whole field is masked. An unmasked master field leaves dtubmq DISABLED but keeps those two
// values. From here on, each early return leaves busma COMPLEX.
void masterQualiGetA3g(const uint32_t* r, const MasterRegs& m, pelra_dtu_ctrl_tq_st* tq)
{
    tq->dtubmq = MCTRL_DTUBMQ_DISABLED;
    tq->busma = MCTRL_BUSMA_DISABLED;
    tq->busma_sub = -1;
    tq->vm = -1;
    tq->prs = -1;
    const evt_eiq_et q = eiqGet(r, m.evt, m.eiq);
    if (q == EIQ_DIRECT) tq->dtubmq = MCTRL_DTUBMQ_ONLY;
    else if (q == EIQ_INVERTED) tq->dtubmq = MCTRL_DTUBMQ_EXCLUDE;
    else return;
    const uint32_t msk = r[m.msk];
    const uint32_t bnd = r[m.bnd];
    const uint32_t rng = r[m.rng];
    if ((msk & AC_VM) == AC_VM) tq->vm = static_cast<int8_t>((bnd >> 16) & 7);
    if ((msk & AC_PRS) == AC_PRS) tq->prs = static_cast<int8_t>((bnd >> 20) & 7);
    if ((msk & AC_MASTER) == 0) {
        tq->dtubmq = MCTRL_DTUBMQ_DISABLED;
        return;
    }
    tq->busma = MCTRL_BUSMA_COMPLEX;
    if ((msk & AC_MASTER) != AC_MASTER) return;
    const uint32_t sub = (bnd >> 6) & 0x7F;
    const uint32_t number = (bnd >> 1) & 0x1F;
    const bool sub_compared = (msk & AC_MASTER_SUB) == AC_MASTER_SUB;
    // Some sub-channel mask bits without the full field, or a sub-channel value that is not
    // compared, cannot be told apart.
    if ((msk & 0x1FC0) != 0 && !sub_compared) return;
    if (sub != 0 && !sub_compared) return;
    const uint32_t range = (rng >> 1) & 0xFFF;
    // A range is accepted only as CPU_C0: number 0 with range 6.
    if (range != 0) {
        if (number != 0 || range != CPU_C0_RANGE) return;
    }
    const MasterA3g* found = nullptr;
    // A two-instance master matches only when its instance equals the compared sub-channel. For
    // example, number 12 with sub 1 skips HSSL0 and finds HSSL1.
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
    // CPU port values other than 0, 1 and 4 leave busma COMPLEX.
    case Sub::Cpu:
        if (sub_compared) {
            if (sub == 0) busma_sub = MCTRL_BMSUB_CPU_DMI;
            else if (sub == 1) busma_sub = MCTRL_BMSUB_CPU_DMISAFE;
            else if (sub == 4) busma_sub = MCTRL_BMSUB_CPU_PMI;
            else return;
        }
        break;
    case Sub::Channel:
        if (sub_compared) busma_sub = static_cast<int16_t>(sub);
        break;
    case Sub::Instance: break;
    // A master without a sub-channel must compare 0, except the masters listed in subReadBack,
    // which report whatever value is stored.
    case Sub::None:
        if (sub_compared) {
            if (!subReadBack(found->busma) && sub != 0) return;
            if (subReadBack(found->busma)) busma_sub = static_cast<int16_t>(sub);
        }
        break;
    }
    tq->busma = busma;
    tq->busma_sub = busma_sub;
}

}  // namespace mcr_trace
