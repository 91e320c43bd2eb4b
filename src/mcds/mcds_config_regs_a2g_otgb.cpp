// Second-generation back-end: front of the trigger-bus part.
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

void CMcdsConfigRegsA2g::set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl)
{
    if (mReadOnly) return;
    mHasChanged = true;
    if (mctrl_otgb_ctrl_is_disabled(otgb_ctrl)) {
        const int32_t ob = get_ob_index(MCTRL_OPOINT_OTGB, nullptr);
        if (ob >= 0) {
            pelra_dtu_ctrl_st dtu;
            pelra_dtu_ctrl_st_init(&dtu);
            set_pob_dtu_ctrl(static_cast<uint32_t>(ob), &dtu);
        }
        mOtgb.init(mDeviceType);
        return;
    }
    mOtgb.set_otgb_ctrl(otgb_ctrl);
}

void CMcdsConfigRegsA2g::get_otgb_src(mctrl_otgb_src_et* otgb_src) { mOtgb.get_otgb_src(otgb_src); }
