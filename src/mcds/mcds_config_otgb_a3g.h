// Trigger-bus (OTGB) part of the third-generation and RC1 models: the 43 SoC registers
// through which sixteen kinds of module put their trigger sets on the two halves of the
// on-chip trigger bus (half enables in the CBS), their encoding from and decoding into
// the trigger-bus control record. Addresses come from the register names of the device.
// CMcdsConfigOtgbA3gRc1 holds all of it; CMcdsConfigOtgbA3g, the member mOtgb of both
// back-ends, adds whether the bus is in use, and CMcdsConfigOtgbRc1
// (mcds_config_otgb_rc1.h) is the RC1 variant without that question. The PMS trigger
// sets are encoded and decoded on third-generation devices only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mcds_config_otgb_core.h"
#include "mcds_control.h"
#include "orvo_lib.h"

class CMcdsConfigOtgbA3gRc1 : public CMcdsConfigOtgbCore {
public:
    // Register selectors, in the order of mSocRegName (enumerators need not repeat the
    // register names: RS_SOC_SDMA0_OTSS is DMA0_OTSS).
    enum mcds_reg_soc_sel_et : uint16_t {
        RS_SOC_CBS_OMISP = 0,
        RS_SOC_CBS_OMISN,
        RS_SOC_INT_OCS,
        RS_SOC_INT_OIXMS,
        RS_SOC_INT_OIXS0,
        RS_SOC_INT_OIXS1,
        RS_SOC_INT_OIT,
        RS_SOC_SDMA0_OTSS,
        RS_SOC_SDMA1_OTSS,
        RS_SOC_SMU_OCS,
        RS_SOC_TMADC_OCSTM,
        RS_SOC_PMS_OTSS,
        RS_SOC_PMS_OTSC0,
        RS_SOC_PMS_OTSC1,
        RS_SOC_ERAY0_OTSS,
        RS_SOC_ERAY1_OTSS,
        RS_SOC_CAN0_OCS,
        RS_SOC_CAN1_OCS,
        RS_SOC_CAN2_OCS,
        RS_SOC_CAN3_OCS,
        RS_SOC_CAN4_OCS,
        RS_SOC_HSSL0_OCS,
        RS_SOC_HSSL1_OCS,
        RS_SOC_HSCT0_OCS,
        RS_SOC_HSCT1_OCS,
        RS_SOC_GTM_OTBU0T,
        RS_SOC_GTM_OTBU1T,
        RS_SOC_GTM_OTBU2T,
        RS_SOC_GTM_OTBU3T,
        RS_SOC_GTM_OTSS,
        RS_SOC_GTM_OTSC0,
        RS_SOC_GTM_OTSC1,
        RS_SOC_EGTM_OTBU0T,
        RS_SOC_EGTM_OTBU1T,
        RS_SOC_EGTM_OTBU2T,
        RS_SOC_EGTM_OTBU3T,
        RS_SOC_EGTM_OTSS,
        RS_SOC_EGTM_OTSC0,
        RS_SOC_SBCU_OCS,
        RS_SOC_CBCU_OCS,
        RS_SOC_CSS_OCS,
        RS_SOC_PCIE0_OTSS,
        RS_SOC_PPUC0_OSTBC,
        RS_SOC_REG_NUM,
        RS_SOC_ERROR = 0xFFFF,
    };
    static_assert(RS_SOC_REG_NUM == MAX_SOC_REGS, "the core holds the whole table");

    void get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl);
    void set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl);

    // Checks a control before it is set on a device of this type: sources, trigger sets and
    // instances must have an encoding, and every register the control needs an address in the
    // loaded register-name table. Null when the control can be set; otherwise the reason (a
    // text of a static buffer).
    static const char* check_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl, uint32_t device_type);

protected:
    CMcdsConfigOtgbA3gRc1();

    void mDecode(mctrl_otgb_ctrl_st* oc) const;

private:
    void mGetOtgbCtrl_INT(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_SDMA(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_SMU(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_TMADC(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_PMS(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_ERAY(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_CAN(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_HSSL(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_HSCT(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_GTM(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_EGTM(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_SBCU(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_CBCU(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_CSS(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_PCIE(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_PPUC(mctrl_otgb_ctrl_st* oc) const;
    // Modules with a trigger-set field per half in one register (bits 8h + width - 1 .. 8h).
    void mGetPerHalf(mctrl_otgb_ctrl_st* oc, uint16_t sel, uint32_t width_mask, mctrl_otgb_src_et src,
                     uint16_t instance, mctrl_otgb_ts16_et (*ts)(uint32_t)) const;
    void mGetIos(mctrl_otgb16_ctrl_st* half, uint16_t sel_otbu0, uint16_t sel_otsc0) const;
    void mSetOtgbCtrl_SDMA(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_INT(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_SMU(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_PMS(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_ADC(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_ERAY(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_CAN(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_HSSL(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_HSCT(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_GTM(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_EGTM(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_SingleHalf(const mctrl_otgb_ctrl_st* oc, mctrl_otgb_src_et src, uint16_t sel);
    void mSetOtgbCtrl_PCI(const mctrl_otgb_ctrl_st* oc);
    void mSetIos(const mctrl_otgb16_ctrl_st& half, uint16_t sel_otbu0, uint16_t sel_otsc0);
    uint32_t mGetWriteProtectionMask(const char* reg_name) const override;

    static const char* const mSocRegName[RS_SOC_REG_NUM];
};

// The trigger-bus part of the third-generation and RC1 back-ends (their member mOtgb).
class CMcdsConfigOtgbA3g : public CMcdsConfigOtgbA3gRc1 {
public:
    CMcdsConfigOtgbA3g() = default;

    // Whether the trigger bus is in use: a source on a half, or a half enabled, in the image
    // (a loaded record counts as well as a setting).
    bool is_used() const;
};
