// Second-generation back-end: trigger-bus settings as read while a POB observes the trigger bus.
#include <cstring>

#include "mcds_config_regs_a2g.h"

void CMcdsConfigRegsA2g::get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl)
{
    if (get_ob_index(MCTRL_OPOINT_OTGB, nullptr) < 0) {
        std::memset(otgb_ctrl, 0, sizeof(*otgb_ctrl));
        return;
    }
    mOtgb.get_otgb_ctrl(otgb_ctrl);
}
