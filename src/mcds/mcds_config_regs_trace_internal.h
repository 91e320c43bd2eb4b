// Pieces the files of the trace-setting encoders share (mcds_config_regs_trace_*.cpp): the
// register layouts they rely on, small field helpers and the bus-master table of the third
// generation. Not part of the model's interface: only those files include it.
#pragma once

#include "mcds_config_regs_trace_common.h"

namespace mcr_trace {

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

constexpr uint16_t NO_REG = 0xFFFF;
constexpr uint32_t ADDR_MAX = 0xFFFFFFFFu;

inline bool rangeOn(const mctrl_addr_range_st& r) { return r.ctrl == MCTRL_RANGE_IN || r.ctrl == MCTRL_RANGE_OO; }

inline evt_eiq_et stateEiq(mctrl_statecdtn_et s, evt_eiq_et complex_value)
{
    switch (s) {
    case MCTRL_STATECDTN_NOCO: return EIQ_IGNORED;
    case MCTRL_STATECDTN_IN: return EIQ_DIRECT;
    case MCTRL_STATECDTN_OO: return EIQ_INVERTED;
    default: return complex_value;
    }
}

// A bus master of the third generation and RC1 with its number there; null for a master
// those generations do not have.
struct MasterA3g;
const MasterA3g* masterA3g(mctrl_busma_et b);

}  // namespace mcr_trace
