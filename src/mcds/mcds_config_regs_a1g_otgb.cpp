// First-generation back-end: trigger-bus settings as read while POB 1 observes the trigger bus.
#include <cstring>

#include "mcds_config_regs_a1g.h"

void CMcdsConfigRegsA1g::get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl)
{
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    get_pob_opoint(1, &op);
    if (op != MCTRL_OPOINT_OTGB) {
        std::memset(otgb_ctrl, 0, sizeof(*otgb_ctrl));
        return;
    }
    mOtgb.get_otgb_ctrl(otgb_ctrl);
}
