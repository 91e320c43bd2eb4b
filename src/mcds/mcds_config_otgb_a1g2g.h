// Trigger-bus (OTGB) part of the first- and second-generation models and of the
// miniMCDS: an image of the SoC registers that put module trigger sets on the two
// 16-bit halves of the on-chip trigger bus, their encoding from and decoding into the
// trigger-bus control record, and their part of the write and cleanup sequences.
// Register addresses are found by name in RegName (EVADC_OCS excepted).
#pragma once

#include <cstddef>
#include <cstdint>

#include "mcds_control.h"
#include "orvo_lib.h"

class CMcdsConfigOtgbA1g2g {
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
    // Most entries appended to a write sequence (28 registers, 14 clock writes) and to a cleanup.
    static constexpr uint32_t MAX_SEQUENCE_ENTRIES = 42;
    static constexpr uint32_t MAX_CLEANUP_ENTRIES = RS_SOC_REG_NUM;

    CMcdsConfigOtgbA1g2g();

    void init(uint32_t device_type);
    void get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl);
    void set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl);
    void get_otgb_src(mctrl_otgb_src_et* otgb_src) const;
    // Appends at *num_reg; the caller keeps room for MAX_SEQUENCE_ENTRIES. A valid
    // register whose name the loaded register-name table lacks is left out.
    void get_config_reg_sequence(uint32_t* addr, uint32_t* value, const char** name, uint16_t* num_reg,
                                 orvo_crsv_et crsv) const;
    // Appends at *num_reg; the caller keeps room for MAX_CLEANUP_ENTRIES.
    void get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg) const;
    bool set_reg(uint32_t addr, uint32_t value);
    bool get_reg(uint32_t addr, uint32_t* value) const;
    const char* get_reg_name(uint32_t addr) const;

    // Checks a control before it is set on a device of this type: every trigger set of a
    // source this part programs must have an encoding, and every register the control
    // needs must have an address in the loaded register-name table. Null when the
    // control can be set; otherwise the reason (a text of a static buffer).
    static const char* check_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl, uint32_t device_type);

    // Image access for tests and the check above.
    bool is_valid(uint16_t sel) const { return sel < RS_SOC_REG_NUM && mSocRegValid[sel]; }
    uint32_t get_image(uint16_t sel) const { return sel < RS_SOC_REG_NUM ? mSocReg[sel] : 0; }
    static const char* get_soc_reg_name(uint16_t sel) { return sel < RS_SOC_REG_NUM ? mSocRegName[sel] : nullptr; }
    // Address of a register: EVADC_OCS fixed, the others by name from RegName (0: none).
    static uint32_t mGetAddr(uint16_t sel);

private:
    void mGetOtgbCtrl_DMA(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_INT(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_SMU(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_PMS(mctrl_otgb_ctrl_st* oc) const;
    void mGetOtgbCtrl_VADC(mctrl_otgb_ctrl_st* oc) const;
    static void mOtgbCtrlFusion(const mctrl_otgb_ctrl_st* ocn, mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_DMA(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_INT(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_SMU(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_PMS(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbCtrl_VADC(const mctrl_otgb_ctrl_st* oc);
    void mSetOtgbOmispOmisn(uint32_t o01s, uint32_t omisp, uint32_t omisn);
    // Modules with one register (DMA, SMU, ADC): a trigger-set field at bit 0 and the
    // half select at half_bit. Writing opens the half when the field selects a set.
    void mSetModuleReg(uint16_t sel, uint32_t h, unsigned half_bit, uint32_t tgs);
    // The half the written register selects, marked as src's, and the field in *tgs;
    // null when the register is not written or its field (tgs_mask) is 0.
    mctrl_otgb16_ctrl_st* mGetModuleHalf(mctrl_otgb_ctrl_st* oc, uint16_t sel, uint32_t tgs_mask, unsigned half_bit,
                                         mctrl_otgb_src_et src, uint32_t* tgs) const;
    static uint16_t mGetSel(uint32_t addr);
    static void mGetModName(const char* reg_name, char* mod_name, size_t len, uint32_t aurix_gen);
    static uint32_t mGetWriteProtectionMask(const char* reg_name);
    static uint32_t mGetSocRegResetValue(uint16_t sel);
    uint32_t mGeneration() const;
    void mSetValid(uint16_t sel, uint32_t value);

    uint32_t mDeviceType;
    const mcds_device_des_t* mDeviceDes;
    mctrl_otgb_src_et mOtgbSrc[2];
    uint32_t mSocReg[RS_SOC_REG_NUM];
    bool mSocRegValid[RS_SOC_REG_NUM];
    static const char* const mSocRegName[RS_SOC_REG_NUM];
};
