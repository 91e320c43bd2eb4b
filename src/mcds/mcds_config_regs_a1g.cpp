// First-generation back-end: construction, device adaptation and register image.
#include "mcds_config_regs_a1g.h"

#include <cstring>

#include "mcds_config_regs_internal.h"

using namespace mcr_internal;

namespace {
// Builds the first-generation register model on the shared A1g2g base, handing it the fixed MCDS
// and EMEM addresses, a limit of 2 POBs and the POB 0 status-trace registers. init stores the
// device type, loads the reset image with the MCX trace enable switched on, resets the trigger bus
// model, and then derives the trace memory sizes from the device descriptor. adapt_to_device_type
// moves an already configured model to a matching device. When the new family is the one mIsTc27x
// tests, it first moves an XTM record buffer into TCM.
constexpr uint32_t BA_MCDS = 0xF90E8000;
constexpr uint32_t RA_MCDS_END = 0xF90F8000;
constexpr uint32_t RA_EMEM_SFR_BASE = 0xF90E6000;
constexpr uint32_t RA_EMEM_RAM_BASE = 0x9F000000;
// Clears the top four bits of a device type, so device types that differ only there compare as one
// family.
constexpr uint32_t FAMILY_MASK = 0x0FFFFFFF;
// Status trace of POB 0 (the other POBs at their adders).
const mcr_trace::DcuRegs POB_DCU = {RS_MCDS_TCXEVT7, 0xFF7FFFFF, RS_MCDS_TCXACT0, 0xC7000000};
}  // namespace

// Both SRI BOB points start disabled. Everything else takes the base defaults until init runs.
CMcdsConfigRegsA1g::CMcdsConfigRegsA1g()
    : CMcdsConfigRegsA1g2g(mcr_trace::Gen::A1g, 2, POB_DCU, BA_MCDS, RA_MCDS_END, RA_EMEM_SFR_BASE,
                           RA_EMEM_RAM_BASE),
      mBobSriOpoint{MCTRL_OPOINT_DISABLED, MCTRL_OPOINT_DISABLED}
{}

CMcdsConfigRegsA1g::~CMcdsConfigRegsA1g() = default;

bool CMcdsConfigRegsA1g::mIsTc27x() const { return (mDeviceType & FAMILY_MASK) == 0x1DA083; }
bool CMcdsConfigRegsA1g::mIsTc29x() const { return (mDeviceType & FAMILY_MASK) == 0x1E9083; }

// init_regs hands mDeviceType to the trigger bus model and mAdaptToDeviceType looks up the
// descriptor from it, so both run after mInitState receives the device type.
void CMcdsConfigRegsA1g::init(uint32_t device_type)
{
    mInitState(device_type);
    init_regs();
    mAdaptToDeviceType();
}

void CMcdsConfigRegsA1g::init_regs()
{
    // A refused setting leaves the whole image untouched.
    if (!mBeginSetting()) return;
    std::memcpy(mMcdsReg, mcds_reg_mod_reset_value, sizeof(mMcdsReg));
    mMcdsReg[RS_MCDS_MCXEVT1] = RV_MCXEVT1_ON;
    mOtgb.init(mDeviceType);
}

void CMcdsConfigRegsA1g::mAdaptToDeviceType()
{
    mDeviceDes = mcds_get_device_des(mDeviceType);
    mIsMiniMcds = false;
    mNumBobSri = 2;
    mTcmTileSizeKb = 64;
    // The descriptor's device_type is compared exactly. Any value not listed takes the default
    // branch with mXtmSizeKb 0, which makes mRecBufIsXtmWindow false for every window.
    switch (mDeviceDes->device_type) {
    case 0x001E8083:  // TC26x
    case 0x00200083:  // TC23x
        mXtmSizeKb = 16;
        mXtmOffsetAddr = 0x100000;
        mTcmSizeKb = 512;
        break;
    case 0x001E9083:  // TC29x
        mXtmSizeKb = 16;
        mXtmOffsetAddr = 0x200000;
        mTcmSizeKb = 1024;
        break;
    default:  // TC27x and the generic code (also the TC39x A-step)
        mXtmSizeKb = 0;
        mXtmOffsetAddr = 0;
        mTcmSizeKb = 1024;
        break;
    }
    // These are the same first-generation constants the constructor passes to the base.
    mBaMcds = BA_MCDS;
    mRaMcdsEnd = RA_MCDS_END;
    mRaEmemSfrBase = RA_EMEM_SFR_BASE;
    mRaEmemRamBase = RA_EMEM_RAM_BASE;
}

bool CMcdsConfigRegsA1g::adapt_to_device_type(uint32_t device_type)
{
    // A non-matching device returns false and leaves the model unchanged.
    if (!check_device_type_matching(device_type, false)) return false;
    // The record buffer is read and rewritten while the old sizes still apply, before mDeviceType
    // and the sizes change below.
    if ((device_type & FAMILY_MASK) == 0x1DA083) {
        mctrl_recbuf_ctrl_st rc;
        get_recbuf(&rc);
        if (rc.mem_type == MCTRL_RECBUF_XTM) {
            rc.mem_type = MCTRL_RECBUF_TCM;
            set_recbuf(&rc);
        }
    }
    mDeviceType = device_type;
    mAdaptToDeviceType();
    return true;
}

uint32_t CMcdsConfigRegsA1g::get_num_bob_spb() { return 1; }

uint32_t CMcdsConfigRegsA1g::get_reg_reset_value(uint32_t addr)
{
    // The module offset is the low 15 bits of the address: the window and its
    // registers lie below offset 0x8000 and the base has those bits clear.
    return mGetRegResetValue(addr, 0x7FFFu);
}

// POB 0 uses the TCX registers directly. Every other index gets the TCX-to-TCY distance, so for
// POB 1, RS_MCDS_TCXDCSTS plus the adder is RS_MCDS_TCYDCSTS.
uint32_t CMcdsConfigRegsA1g::mGetRsAdderPob(uint32_t pob_index) const
{
    return pob_index == 0 ? 0 : RS_MCDS_TCYDCSTS - RS_MCDS_TCXDCSTS;
}

// The window must be set, non-empty and lie inside the TCM. For example, with mTcmSizeKb 1024,
// FIFOTOP must stay below 1048576.
bool CMcdsConfigRegsA1g::mRecBufWindowConfigured() const
{
    const uint32_t bot = mMcdsReg[RS_MCDS_FIFOBOT];
    const uint32_t top = mMcdsReg[RS_MCDS_FIFOTOP];
    return top != FIFOTOP_NOT_CONFIGURED && bot < top && top < static_cast<uint32_t>(mTcmSizeKb) * 1024u;
}

