// What the trigger-bus (OTGB) parts of every generation share: an image of SoC
// registers found by name in RegName, each with a valid flag (only valid registers are
// written), the enabling of a trigger-bus half in two mask registers, the merge of the
// modules' decoded halves, and the trigger-bus part of the write and cleanup sequences.
// The generations add their register tables and their module encoders.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mcds_control.h"
#include "orvo_lib.h"

class CMcdsConfigOtgbCore {
public:
    // Room the largest register table needs (third generation: 43 registers).
    static constexpr uint16_t MAX_SOC_REGS = 43;
    static constexpr uint16_t SEL_ERROR = 0xFFFF;

    virtual ~CMcdsConfigOtgbCore() = default;

    // Device type and descriptor; every register back to reset, none valid. The
    // cached sources stay.
    void init(uint32_t device_type);
    void get_otgb_src(mctrl_otgb_src_et* otgb_src) const;
    // Appends at *num_reg; the caller keeps room for max_sequence_entries(). A valid
    // register whose name the loaded register-name table lacks is left out.
    void get_config_reg_sequence(uint32_t* addr, uint32_t* value, const char** name, uint16_t* num_reg,
                                 orvo_crsv_et crsv) const;
    // Appends at *num_reg; the caller keeps room for max_cleanup_entries().
    void get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg) const;
    bool set_reg(uint32_t addr, uint32_t value);
    bool get_reg(uint32_t addr, uint32_t* value) const;
    const char* get_reg_name(uint32_t addr) const;

    // Most entries one sequence call appends: every register with its module's clock write.
    uint32_t max_sequence_entries() const { return 2u * mNumRegs; }
    uint32_t max_cleanup_entries() const { return mNumRegs; }

    // Image access for tests and checks.
    bool is_valid(uint16_t sel) const { return sel < mNumRegs && mSocRegValid[sel]; }
    uint32_t get_image(uint16_t sel) const { return sel < mNumRegs ? mSocReg[sel] : 0; }
    const char* get_soc_reg_name(uint16_t sel) const { return sel < mNumRegs ? mSocRegName[sel] : nullptr; }
    uint16_t get_num_soc_regs() const { return mNumRegs; }
    // Address of a register (0: the loaded register-name table does not know it).
    uint32_t mGetAddr(uint16_t sel) const;

protected:
    CMcdsConfigOtgbCore(const char* const* reg_names, uint16_t num_regs, uint16_t sel_omisp, uint16_t sel_omisn);

    // Registers at a fixed address whatever the register names say (none by default).
    virtual uint32_t mFixedAddr(uint16_t /*sel*/) const { return 0; }
    // Write-protection bits ORed into every value written to the device.
    virtual uint32_t mGetWriteProtectionMask(const char* reg_name) const = 0;
    // Module of a register for the halt-after-reset clock writes: the name before the first "_".
    virtual void mGetModName(const char* reg_name, char* mod_name, size_t len) const;

    uint16_t mGetSel(uint32_t addr) const;
    // All registers to reset, none valid, both cached sources DISABLED.
    void mClearForSet();
    void mSetValid(uint16_t sel, uint32_t value);
    // Opens half o01s in the two mask registers.
    void mSetOtgbOmispOmisn(uint32_t o01s, uint32_t omisp, uint32_t omisn);
    // Modules with one register: a trigger-set field at bit 0 and the half select at
    // half_bit. Writing opens the half when the field selects a set.
    void mSetModuleReg(uint16_t sel, uint32_t h, unsigned half_bit, uint32_t tgs);
    // The half the written register selects, marked as src's, and the field in *tgs;
    // null when the register is not written or its field (tgs_mask) is 0.
    mctrl_otgb16_ctrl_st* mGetModuleHalf(mctrl_otgb_ctrl_st* oc, uint16_t sel, uint32_t tgs_mask, unsigned half_bit,
                                         mctrl_otgb_src_et src, uint32_t* tgs) const;
    // Merges a module's halves into the result: a half claimed twice reads COMPLEX.
    static void mOtgbCtrlFusion(const mctrl_otgb_ctrl_st* ocn, mctrl_otgb_ctrl_st* oc);
    // Caches the decoded sources.
    void mCacheSources(const mctrl_otgb_ctrl_st* oc);
    uint32_t mGeneration() const;

    uint32_t mDeviceType;
    const mcds_device_des_t* mDeviceDes;
    mctrl_otgb_src_et mOtgbSrc[2];
    uint32_t mSocReg[MAX_SOC_REGS];
    bool mSocRegValid[MAX_SOC_REGS];

private:
    const char* const* mSocRegName;
    const uint16_t mNumRegs;
    const uint16_t mSelOmisp;
    const uint16_t mSelOmisn;
};
