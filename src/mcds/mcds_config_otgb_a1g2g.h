// Trigger-bus (OTGB) part of the first- and second-generation models and of the
// miniMCDS: an image of the SoC registers that put module trigger sets on the two
// 16-bit halves of the on-chip trigger bus, their encoding from and decoding into the
// trigger-bus control record, and their part of the write and cleanup sequences.
// Register addresses are found by name in RegName (EVADC_OCS excepted).
#pragma once

#include <cstddef>
#include <cstdint>

#include "mcds_config_otgb_core.h"
#include "mcds_control.h"
#include "orvo_lib.h"

class CMcdsConfigOtgbA1g2g : public CMcdsConfigOtgbCore {
public:
    // Register selectors, in the order of mSocRegName.
    enum mcds_reg_soc_sel_et : uint16_t {
        RS_SOC_INT_OMISP = 0,
        RS_SOC_INT_OMISN,
        RS_SOC_INT_OSSIC,
        RS_SOC_INT_OIXTS,
        RS_SOC_INT_OIXMS,
        RS_SOC_INT_OIXS0,
        RS_SOC_INT_OIXS1,
        RS_SOC_INT_OIT,
        RS_SOC_DMA_OTSS,
        RS_SOC_SMU_OCS,
        RS_SOC_EVADC_OCS,
        RS_SOC_PMS_OTSS,
        RS_SOC_PMS_OTSC0,
        RS_SOC_PMS_OTSC1,
        RS_SOC_CCU60_OCS,
        RS_SOC_CCU61_OCS,
        RS_SOC_ERAY1_OTSS,
        RS_SOC_CAN_OCS,
        RS_SOC_ERAY0_OTSS,
        RS_SOC_CANR_OCS,
        RS_SOC_HSSL_OCS,
        RS_SOC_HSCT_OCS,
        RS_SOC_GTM_OTBU0T,
        RS_SOC_GTM_OTBU1T,
        RS_SOC_GTM_OTBU2T,
        RS_SOC_GTM_OTSS,
        RS_SOC_GTM_OTSC0,
        RS_SOC_GTM_OTSC1,
        RS_SOC_REG_NUM,
        RS_SOC_ERROR = 0xFFFF,
    };

    // EVADC_OCS sits at this address on every device of these generations.
    static constexpr uint32_t ADDR_EVADC_OCS = 0xF0020028;

    CMcdsConfigOtgbA1g2g();

    void get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl);
    void set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl);

    // Checks a control before it is set on a device of this type: every trigger set of a
    // source this part programs must have an encoding, and every register the control
    // needs must have an address in the loaded register-name table. Null when the
    // control can be set; otherwise the reason (a text of a static buffer).
    static const char* check_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl, uint32_t device_type);

private:
    void mGetOtgbCtrl_DMA(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_INT(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_SMU(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_PMS(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_VADC(mctrl_otgb_ctrl_st* oc) const;
    void mSetOtgbCtrl_DMA(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_INT(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_SMU(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_PMS(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_VADC(const mctrl_otgb_ctrl_st* oc);
    static uint32_t mGetSocRegResetValue(uint16_t sel);
    uint32_t mFixedAddr(uint16_t sel) const override { return sel == RS_SOC_EVADC_OCS ? ADDR_EVADC_OCS : 0; }
    uint32_t mGetWriteProtectionMask(const char* reg_name) const override;
    void mGetModName(const char* reg_name, char* mod_name, size_t len) const override;

    static const char* const mSocRegName[RS_SOC_REG_NUM];
};
