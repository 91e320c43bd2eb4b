// What the trigger-bus parts of every generation share.
#include "mcds_config_otgb_core.h"

#include <cstdio>
#include <cstring>

#include "reg_name.h"

namespace {
// Upper bound for comparing a register name from the register-name table with an entry of
// mSocRegName in mGetSel.
constexpr size_t REG_NAME_CMP_LEN = 64;
// Module prefixes are cut to this many characters, since the buffers that hold them have one more
// byte for the terminator.
constexpr size_t MOD_NAME_CMP_LEN = 16;
// OMISP and OMISN hold one 16-bit field per half of the bus: half 0 at bits 15..0 and half 1 at
// bits 31..16.
constexpr uint32_t HALF_MASK = 0xFFFF;

// A half counts as taken as soon as its source is anything but disabled, including a complex
// source.
bool halfIsFree(const mctrl_otgb16_ctrl_st& h) { return h.src == MCTRL_OTGB_SRC_DISABLED; }
}  // namespace

CMcdsConfigOtgbCore::CMcdsConfigOtgbCore(const char* const* reg_names, uint16_t num_regs, uint16_t sel_omisp,
                                         uint16_t sel_omisn)
    : mDeviceType(0),
      mDeviceDes(nullptr),
      mOtgbSrc{MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_SRC_DISABLED},
      mSocReg{},
      mSocRegValid{},
      mSocRegName(reg_names),
      mNumRegs(num_regs),
      mSelOmisp(sel_omisp),
      mSelOmisn(sel_omisn)
{
}

// Empties the register image for a new device type but keeps the cached half sources; mGeneration
// gives 0 while mDeviceDes is null.
void CMcdsConfigOtgbCore::init(uint32_t device_type)
{
    mDeviceType = device_type;
    mDeviceDes = mcds_get_device_des(device_type);
    for (uint16_t sel = 0; sel < mNumRegs; ++sel) {
        mSocReg[sel] = 0;
        mSocRegValid[sel] = false;
    }
}

uint32_t CMcdsConfigOtgbCore::mGeneration() const
{
    return mDeviceDes ? static_cast<uint32_t>(mDeviceDes->aurix_gen) : 0;
}

// Copies the register name up to its first underscore, so "CAN0_OCS" gives "CAN0"; at most len - 1
// characters are copied, so len must be at least 1.
void CMcdsConfigOtgbCore::mGetModName(const char* reg_name, char* mod_name, size_t len) const
{
    size_t i = 0;
    for (; reg_name[i] != '\0' && reg_name[i] != '_' && i + 1 < len; ++i) mod_name[i] = reg_name[i];
    mod_name[i] = '\0';
}

// Registers with a fixed address are matched by address only; the others are matched by the name
// that the loaded register-name table gives for addr. SEL_ERROR means neither pass found the
// address.
uint16_t CMcdsConfigOtgbCore::mGetSel(uint32_t addr) const
{
    for (uint16_t sel = 0; sel < mNumRegs; ++sel)
        if (mFixedAddr(sel) != 0 && mFixedAddr(sel) == addr) return sel;
    const char* name = RegName.get_regname_from_addr(addr);
    if (name == nullptr) return SEL_ERROR;
    for (uint16_t sel = 0; sel < mNumRegs; ++sel)
        if (mFixedAddr(sel) == 0 && std::strncmp(name, mSocRegName[sel], REG_NAME_CMP_LEN) == 0) return sel;
    return SEL_ERROR;
}

// 0 stands for no address; both sequence builders skip such registers.
uint32_t CMcdsConfigOtgbCore::mGetAddr(uint16_t sel) const
{
    if (sel >= mNumRegs) return 0;
    if (const uint32_t fixed = mFixedAddr(sel)) return fixed;
    return RegName.get_addr_from_regname(mSocRegName[sel]);
}

// Unlike init, this also clears the cached sources, so an encoder starts from an empty image into
// which OMISP and OMISN can be ORed.
void CMcdsConfigOtgbCore::mClearForSet()
{
    mOtgbSrc[0] = MCTRL_OTGB_SRC_DISABLED;
    mOtgbSrc[1] = MCTRL_OTGB_SRC_DISABLED;
    for (uint16_t sel = 0; sel < mNumRegs; ++sel) {
        mSocReg[sel] = 0;
        mSocRegValid[sel] = false;
    }
}

void CMcdsConfigOtgbCore::mSetValid(uint16_t sel, uint32_t value)
{
    mSocReg[sel] = value;
    mSocRegValid[sel] = true;
}

bool CMcdsConfigOtgbCore::set_reg(uint32_t addr, uint32_t value)
{
    const uint16_t sel = mGetSel(addr);
    if (sel >= mNumRegs) return false;
    mSetValid(sel, value);
    return true;
}

bool CMcdsConfigOtgbCore::get_reg(uint32_t addr, uint32_t* value) const
{
    const uint16_t sel = mGetSel(addr);
    if (sel >= mNumRegs || !mSocRegValid[sel]) return false;
    *value = mSocReg[sel];
    return true;
}

const char* CMcdsConfigOtgbCore::get_reg_name(uint32_t addr) const
{
    const uint16_t sel = mGetSel(addr);
    return sel < mNumRegs ? mSocRegName[sel] : nullptr;
}

void CMcdsConfigOtgbCore::get_otgb_src(mctrl_otgb_src_et* otgb_src) const
{
    otgb_src[0] = mOtgbSrc[0];
    otgb_src[1] = mOtgbSrc[1];
}

void CMcdsConfigOtgbCore::mSetOtgbOmispOmisn(uint32_t o01s, uint32_t omisp, uint32_t omisn)
{
    const uint32_t shift = o01s == 0 ? 0 : 16;
    // ORing lets several modules enable the same half: with o01s = 1 and omisp = 0xFFFF, bits
    // 31..16 are set and the bits of half 0 are kept.
    mSetValid(mSelOmisp, mSocReg[mSelOmisp] | (omisp & HALF_MASK) << shift);
    mSetValid(mSelOmisn, mSocReg[mSelOmisn] | (omisn & HALF_MASK) << shift);
}

// The half number goes to bit half_bit beside the trigger set: tgs = 0x3, h = 1 and half_bit = 8
// give 0x103. The half is enabled in OMISP and OMISN only when tgs is nonzero.
void CMcdsConfigOtgbCore::mSetModuleReg(uint16_t sel, uint32_t h, unsigned half_bit, uint32_t tgs)
{
    mSetValid(sel, tgs | h << half_bit);
    if (tgs != 0) mSetOtgbOmispOmisn(h, 0xFFFF, 0xFFFF);
}

// Returns null when the register is not in the image or its trigger-set bits are zero. Otherwise
// the bit at half_bit picks the half, and the caller fills the remaining fields through the
// returned pointer and tgs.
mctrl_otgb16_ctrl_st* CMcdsConfigOtgbCore::mGetModuleHalf(mctrl_otgb_ctrl_st* oc, uint16_t sel, uint32_t tgs_mask,
                                                           unsigned half_bit, mctrl_otgb_src_et src, uint32_t* tgs) const
{
    if (!mSocRegValid[sel]) return nullptr;
    const uint32_t v = mSocReg[sel];
    *tgs = v & tgs_mask;
    if (*tgs == 0) return nullptr;
    mctrl_otgb16_ctrl_st& half = oc->otgb16[(v >> half_bit) & 1];
    half.src = src;
    half.instance = 0;
    return &half;
}

// Merges one module's decoded halves into oc. A half already taken by another module becomes
// complex, with all of its other fields zeroed.
void CMcdsConfigOtgbCore::mOtgbCtrlFusion(const mctrl_otgb_ctrl_st* ocn, mctrl_otgb_ctrl_st* oc)
{
    for (uint32_t h = 0; h < 2; ++h) {
        if (halfIsFree(ocn->otgb16[h])) continue;
        if (halfIsFree(oc->otgb16[h])) {
            oc->otgb16[h] = ocn->otgb16[h];
        } else {
            std::memset(&oc->otgb16[h], 0, sizeof(oc->otgb16[h]));
            oc->otgb16[h].src = MCTRL_OTGB_SRC_COMPLEX;
            oc->otgb16[h].ts16 = MCTRL_OTGB_TS16_COMPLEX;
        }
    }
}

void CMcdsConfigOtgbCore::mCacheSources(const mctrl_otgb_ctrl_st* oc)
{
    mOtgbSrc[0] = oc->otgb16[0].src;
    mOtgbSrc[1] = oc->otgb16[1].src;
}

// Appends entries from index *num_reg on, so the caller's arrays need room for one entry per valid
// register plus any CLC entries. A new module is detected only when consecutive table entries
// change prefix.
void CMcdsConfigOtgbCore::get_config_reg_sequence(uint32_t* addr, uint32_t* value, const char** name,
                                                  uint16_t* num_reg, orvo_crsv_et crsv) const
{
    uint32_t r = *num_reg;
    char prev_mod[MOD_NAME_CMP_LEN + 1] = "";
    for (uint16_t sel = 0; sel < mNumRegs; ++sel) {
        if (!mSocRegValid[sel]) continue;
        const uint32_t reg_addr = mGetAddr(sel);
        // A register the loaded register-name table does not know cannot be written.
        if (reg_addr == 0) continue;
        char mod[MOD_NAME_CMP_LEN + 1];
        mGetModName(mSocRegName[sel], mod, sizeof(mod));
        if (std::strncmp(mod, prev_mod, MOD_NAME_CMP_LEN) != 0) {
            std::snprintf(prev_mod, sizeof(prev_mod), "%s", mod);
            // After a reset the modules' clocks are off: a halted device needs them on.
            if (crsv == ORVO_CRSV_HAR) {
                char clc[MOD_NAME_CMP_LEN + 8];
                // The precision keeps the prefix to 16 characters, so "_CLC" and the terminator
                // always fit.
                std::snprintf(clc, sizeof(clc), "%.16s_CLC", mod);
                const uint32_t clc_addr = RegName.get_addr_from_regname(clc);
                if (clc_addr != 0) {
                    addr[r] = clc_addr;
                    value[r] = 0;
                    name[r] = RegName.get_regname_from_addr(clc_addr);
                    ++r;
                }
            }
        }
        addr[r] = reg_addr;
        // The data bits are combined with the mask that mGetWriteProtectionMask gives for this
        // register.
        value[r] = mSocReg[sel] | mGetWriteProtectionMask(mSocRegName[sel]);
        name[r] = mSocRegName[sel];
        ++r;
    }
    *num_reg = static_cast<uint16_t>(r);
}

// Writes each valid, addressable register with only its mask bits, clearing the data bits; no CLC
// entries are added here.
void CMcdsConfigOtgbCore::get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg) const
{
    uint32_t r = *num_reg;
    for (uint16_t sel = 0; sel < mNumRegs; ++sel) {
        if (!mSocRegValid[sel]) continue;
        const uint32_t reg_addr = mGetAddr(sel);
        if (reg_addr == 0) continue;
        addr[r] = reg_addr;
        value[r] = mGetWriteProtectionMask(mSocRegName[sel]);
        ++r;
    }
    *num_reg = r;
}
