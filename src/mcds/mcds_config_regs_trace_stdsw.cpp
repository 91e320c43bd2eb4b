// Trace-setting encoders: software-task qualification of the SRI data trace.
#include "mcds_config_regs_trace_internal.h"

#include <cstring>

namespace mcr_trace {

namespace {
// A selector with the value written to it.
struct RegValue {
    uint16_t sel;
    uint32_t value;
};
// Written on every stdswWriteTask call, whether or not the task is valid. The first three values
// are the signature that stdswReadTask checks.
const RegValue STDSW_FIXED_COMMON[] = {
    {RS_MCDS_SRIEVT0, 0xFFEFEFEF},  {RS_MCDS_SRIEVT1, 0xFFEFDFEF},  {RS_MCDS_SRIEVT2, 0xFFEFEFEF},
    {RS_MCDS_SRIACT20, 0xC2C10000}, {RS_MCDS_MCXEVT7, 0xBFFFFFFF},  {RS_MCDS_MCXEVT12, 0xFFEFFFFF},
    {RS_MCDS_MCXEVT13, 0xFF9FFFFF}, {RS_MCDS_MCXCCL15, 0xD0C},      {RS_MCDS_MCXLMT15, 0},
    {RS_MCDS_MCXACT10, 0x47000000}, {RS_MCDS_MCXACT11, 0x27000000}, {RS_MCDS_MCXACT32, 0xC7000000},
    {RS_MCDS_MCXACT41, 0xC7000000}, {RS_MCDS_MCXACT50, 0xC7000000}, {RS_MCDS_MCXACT59, 0xC7000000},
};
const RegValue STDSW_FIXED_A1G[] = {{RS_MCDS_SRIACT19, 0xC0000000}};
const RegValue STDSW_FIXED_A2G[] = {{RS_MCDS_SRIACT21, 0xC0000000}, {RS_MCDS_MCXACT72, 0xC7000000}};
// The task part (SRI1ACRNG2 is not written and holds 0).
const uint16_t STDSW_TASK_REGS[] = {
    RS_MCDS_SRI1EABND1,  RS_MCDS_SRI1EARNG1,  RS_MCDS_SRI1EABND2, RS_MCDS_SRI1EARNG2, RS_MCDS_SRI1ACBND2,
    RS_MCDS_SRI1ACMSK2,  RS_MCDS_SRI1WDBND2,  RS_MCDS_SRI1WDMSK2, RS_MCDS_SRI1WDRNG2, RS_MCDS_SRI1WDHBND2,
    RS_MCDS_SRI1WDHRNG2, RS_MCDS_SRI1WDHMSK2, RS_MCDS_SRI1WDSGN2,
};
}  // namespace

// The fixed values are written first. Then the task registers get either their reset values, for
// an invalid task, or the task pattern that stdswReadTask recognises.
void stdswWriteTask(uint32_t* r, Gen gen, uint32_t num_cpus, const mctrl_stdsw_task_st* task)
{
    for (const auto& rv : STDSW_FIXED_COMMON) r[rv.sel] = rv.value;
    if (gen == Gen::A1g)
        for (const auto& rv : STDSW_FIXED_A1G) r[rv.sel] = rv.value;
    else
        for (const auto& rv : STDSW_FIXED_A2G) r[rv.sel] = rv.value;
    if (!task->valid) {
        for (uint16_t sel : STDSW_TASK_REGS) r[sel] = resetValue(sel);
        return;
    }
    // A CPU the device lacks is taken as its last CPU.
    uint32_t cpu = task->cpu;
    // When num_cpus is zero, no clamping is done. For example, num_cpus 4 with cpu 6 uses CPU 3.
    if (num_cpus > 0 && cpu >= num_cpus) cpu = num_cpus - 1;
    r[RS_MCDS_SRI1EABND1] = STDSW_TASK_ADDR;
    r[RS_MCDS_SRI1EARNG1] = 0;
    r[RS_MCDS_SRI1EABND2] = 0x8FE71010;
    r[RS_MCDS_SRI1EARNG2] = 0x70;
    // The CPU is stored plus one in bits 1 to 4. For example, cpu 2 gives 0x406, which reads back
    // as m = 3 and cpu 2.
    r[RS_MCDS_SRI1ACBND2] = 0x400u | ((cpu + 1) & 0xFu) << 1;
    r[RS_MCDS_SRI1ACMSK2] = 0x41E;
    // The task id uses the low 24 bits. A valid virtual machine goes into the top byte, and the
    // mask then also compares that byte.
    r[RS_MCDS_SRI1WDBND2] = task->vm_valid ? task->id | uint32_t{task->vm} << 24 : task->id;
    r[RS_MCDS_SRI1WDMSK2] = task->vm_valid ? 0xFFFFFFFFu : 0x00FFFFFFu;
    r[RS_MCDS_SRI1WDRNG2] = 0;
    r[RS_MCDS_SRI1WDHBND2] = 0;
    r[RS_MCDS_SRI1WDHRNG2] = 0;
    r[RS_MCDS_SRI1WDHMSK2] = 0;
    r[RS_MCDS_SRI1WDSGN2] = 0;
}

// Returns false only when the signature of SRIEVT0 to SRIEVT2 is missing. Otherwise the task is
// zeroed and true is returned, with valid set only when every task register matches the written
// pattern.
bool stdswReadTask(const uint32_t* r, Gen gen, mctrl_stdsw_task_st* task)
{
    if (r[RS_MCDS_SRIEVT0] != 0xFFEFEFEF || r[RS_MCDS_SRIEVT1] != 0xFFEFDFEF || r[RS_MCDS_SRIEVT2] != 0xFFEFEFEF)
        return false;
    std::memset(task, 0, sizeof(*task));
    if (r[RS_MCDS_SRI1EABND1] != STDSW_TASK_ADDR) return true;
    const uint32_t acbnd = r[RS_MCDS_SRI1ACBND2];
    const uint32_t m = (acbnd >> 1) & 0xF;
    // A range of 40 in SRI1EARNG1 is accepted as well as the 0 the writer stores, and only CPU
    // values 1 to 6 count.
    const bool pattern = (r[RS_MCDS_SRI1EARNG1] == 0 || r[RS_MCDS_SRI1EARNG1] == 40) &&
                         r[RS_MCDS_SRI1ACMSK2] == 0x41E && (acbnd & 0x400u) != 0 && (acbnd & ~0x41Eu) == 0 &&
                         r[RS_MCDS_SRI1ACRNG2] == 0 && m >= 1 && m <= 6 && r[RS_MCDS_SRI1WDSGN2] == 0 &&
                         r[RS_MCDS_SRI1WDRNG2] == 0 && r[RS_MCDS_SRI1WDHRNG2] == 0 && r[RS_MCDS_SRI1WDHMSK2] == 0 &&
                         r[RS_MCDS_SRI1WDHBND2] == 0 &&
                         (r[RS_MCDS_SRI1WDMSK2] == 0xFFFFFFFFu || r[RS_MCDS_SRI1WDMSK2] == 0x00FFFFFFu);
    (void)gen;
    if (!pattern) return true;  // not a task this model writes: read as no valid task
    task->valid = 1;
    task->cpu = static_cast<uint8_t>(m - 1);
    task->id = r[RS_MCDS_SRI1WDBND2] & 0xFFFFFFu;
    if (r[RS_MCDS_SRI1WDMSK2] == 0xFFFFFFFFu) {
        task->vm_valid = 1;
        task->vm = static_cast<uint8_t>(r[RS_MCDS_SRI1WDBND2] >> 24);
    }
    return true;
}

// Only the first data range is used. Its inside or out-of flag goes to input 0 and the state
// condition to input 12. When that range is off, its comparator registers are left as they are.
void stdswSetAddrQuali(uint32_t* r, const pelra_dtu_ctrl_tq_st* tq)
{
    r[RS_MCDS_SRIEVT11] = 0xFFFFFFFF;
    const mctrl_addr_range_st& a = tq->ar_data[0];
    if (rangeOn(a)) {
        r[RS_MCDS_SRI1EABND0] = a.start;
        r[RS_MCDS_SRI1EARNG0] = a.end - a.start;
        eiqSet(r, RS_MCDS_SRIEVT11, 0, a.ctrl == MCTRL_RANGE_IN ? EIQ_DIRECT : EIQ_INVERTED);
    }
    if (tq->statecdtn != MCTRL_STATECDTN_COMPLEX) eiqSet(r, RS_MCDS_SRIEVT11, 12, stateEiq(tq->statecdtn, EIQ_IGNORED));
}

void stdswGetAddrQuali(const uint32_t* r, pelra_dtu_ctrl_tq_st* tq)
{
    // A zero event register counts as never set, and tq is left untouched.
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

// Default means none of the software-task signature is present and the chosen buffer's event
// register has every bit of RV_SRIEVT_TQ_MASK set. Buffer 0 uses SRIEVT11 and any other index uses
// SRIEVT15.
mcr_bob_sri_config_et sriConfigKind(const uint32_t* r, uint32_t bob_index)
{
    constexpr uint32_t RV_SRIEVT_TQ_MASK = 0xFCFFFBD5;
    const uint16_t evt = bob_index == 0 ? RS_MCDS_SRIEVT11 : RS_MCDS_SRIEVT15;
    if (r[RS_MCDS_SRIEVT0] == 0 && r[RS_MCDS_SRIEVT1] == 0 && r[RS_MCDS_SRIEVT2] == 0 &&
        (r[evt] & RV_SRIEVT_TQ_MASK) == RV_SRIEVT_TQ_MASK)
        return MCR_BOB_SRI_CONFIG_DEFAULT;
    return MCR_BOB_SRI_CONFIG_COMPLEX;
}

}  // namespace mcr_trace
