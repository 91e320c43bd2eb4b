// Shared core of the third-generation and RC1 back-ends: the trigger bus.
#include "mcds_config_regs_a3grc1.h"

void CMcdsConfigRegsA3gRc1::get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl) { mOtgb.get_otgb_ctrl(otgb_ctrl); }

void CMcdsConfigRegsA3gRc1::get_otgb_src(mctrl_otgb_src_et* otgb_src) { mOtgb.get_otgb_src(otgb_src); }

void CMcdsConfigRegsA3gRc1::set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl)
{
    if (!mBeginSetting()) return;
    if (!mctrl_otgb_ctrl_is_disabled(otgb_ctrl)) {
        mOtgb.set_otgb_ctrl(otgb_ctrl);
        return;
    }
    // Switching the bus off also resets the data trace of the block that observes it.
    bool is_pob = false;
    const int32_t oi = get_ob_index(MCTRL_OPOINT_OTGB, &is_pob);
    if (oi >= 0 && is_pob) {
        pelra_dtu_ctrl_st dtu;
        pelra_dtu_ctrl_st_init(&dtu);
        set_pob_dtu_ctrl(static_cast<uint32_t>(oi), &dtu);
    }
    mOtgb.init(mDeviceType);
}
