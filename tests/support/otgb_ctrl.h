// Trigger-bus control records for the tests: the source and trigger set of each half.
#pragma once

#include <cstring>

#include "mcds_control.h"

namespace orvo_test {

inline mctrl_otgb_ctrl_st otgbCtrl(mctrl_otgb_src_et s0, mctrl_otgb_ts16_et t0,
                                   mctrl_otgb_src_et s1 = MCTRL_OTGB_SRC_DISABLED,
                                   mctrl_otgb_ts16_et t1 = MCTRL_OTGB_TS16_DISABLED)
{
    mctrl_otgb_ctrl_st c;
    std::memset(&c, 0, sizeof(c));
    c.otgb16[0].src = s0;
    c.otgb16[0].ts16 = t0;
    c.otgb16[1].src = s1;
    c.otgb16[1].ts16 = t1;
    return c;
}

}  // namespace orvo_test
