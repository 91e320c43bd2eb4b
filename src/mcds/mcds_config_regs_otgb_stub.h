// Placeholder of the trigger-bus part of the first- and second-generation models
// (CMcdsConfigOtgbA1g2g) until the trigger-bus configuration is built: it holds no
// SoC register, so the models answer trigger-bus register accesses with false and
// append nothing to their sequences. Replace this header by the real class.
#pragma once

#include <cstdint>
#include <cstring>

#include "mcds_control.h"
#include "orvo_lib.h"

class CMcdsConfigOtgbA1g2g {
public:
    CMcdsConfigOtgbA1g2g() : mDeviceType(0), mOtgbSrc{MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_SRC_DISABLED} {}

    void init(uint32_t device_type) { mDeviceType = device_type; }
    void get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl)
    {
        std::memset(otgb_ctrl, 0, sizeof(*otgb_ctrl));
        mOtgbSrc[0] = MCTRL_OTGB_SRC_DISABLED;
        mOtgbSrc[1] = MCTRL_OTGB_SRC_DISABLED;
    }
    void set_otgb_ctrl(const mctrl_otgb_ctrl_st* /*otgb_ctrl*/)
    {
        mOtgbSrc[0] = MCTRL_OTGB_SRC_DISABLED;
        mOtgbSrc[1] = MCTRL_OTGB_SRC_DISABLED;
    }
    void get_otgb_src(mctrl_otgb_src_et* otgb_src)
    {
        otgb_src[0] = mOtgbSrc[0];
        otgb_src[1] = mOtgbSrc[1];
    }
    void get_config_reg_sequence(uint32_t* /*addr*/, uint32_t* /*value*/, const char** /*name*/,
                                 uint16_t* /*num_reg*/, orvo_crsv_et /*crsv*/) {}
    void get_cleanup_sequence(uint32_t* /*addr*/, uint32_t* /*value*/, uint32_t* /*num_reg*/) {}
    bool set_reg(uint32_t /*addr*/, uint32_t /*value*/) { return false; }
    bool get_reg(uint32_t /*addr*/, uint32_t* /*value*/) { return false; }
    const char* get_reg_name(uint32_t /*addr*/) { return nullptr; }

private:
    uint32_t mDeviceType;
    mctrl_otgb_src_et mOtgbSrc[2];
};
