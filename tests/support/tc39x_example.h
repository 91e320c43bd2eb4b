// The trace of examples/tc39x_trace.json as configurator records: program flow of CPU0, a
// trigger on CPU0's writes to one variable whose value leaves 0..99 (it starts recording),
// and a circular buffer of 256 KB in the trace memory that stops 90 % after the trigger.
#pragma once

#include <cstring>

#include "orvo_lib_configurator.h"

namespace orvo_test {

inline pelra_ptu_ctrl_st tc39xExampleFlow()
{
    pelra_ptu_ctrl_st ptu;
    std::memset(&ptu, 0, sizeof(ptu));
    ptu.pobptm = MCTRL_POBPTM_FLOW;
    return ptu;
}

inline pelra_dtu_ctrl_st tc39xExampleTrigger()
{
    pelra_dtu_ctrl_st dtu;
    pelra_dtu_ctrl_st_init(&dtu);
    dtu.trig.tgact = MCTRL_TGACT_TRACE_REC;
    dtu.trig.acctp = MCTRL_ACCTP_WRITE;
    dtu.trig.ar = {MCTRL_RANGE_IN, 0x70001000, 0x70001003};
    dtu.trig.dr.ctrl = MCTRL_RANGE_OO;
    dtu.trig.dr.drep = MCTRL_DREP_DEC;
    dtu.trig.dr.end = 99;
    dtu.trig.dr.mask = 0xFFFFFFFF;
    return dtu;
}

inline mctrl_recbuf_ctrl_st tc39xExampleRecbuf()
{
    mctrl_recbuf_ctrl_st rc;
    std::memset(&rc, 0, sizeof(rc));
    rc.size_kb = 256;
    rc.mem_type = MCTRL_RECBUF_TCM;
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    rc.mctrl_tritra = MCTRL_TRITRA_90;
    return rc;
}

}  // namespace orvo_test
