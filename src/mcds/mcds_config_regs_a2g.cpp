// Second-generation back-end: construction, device adaptation and register image.
#include "mcds_config_regs_a2g.h"

#include <cstring>

#include "mcds_config_regs_internal.h"

using namespace mcr_internal;

namespace {
// Fixed bases, set once by the constructor and again by every mAdaptToDeviceType.
constexpr uint32_t BA_MCDS = 0xFA010000;
constexpr uint32_t RA_MCDS_END = 0xFA030000;
constexpr uint32_t RA_EMEM_SFR_BASE = 0xFA006000;
constexpr uint32_t RA_EMEM_RAM_BASE = 0xB9000000;
constexpr uint32_t BA_STM0 = 0xF0001000;
// Status trace of POB 0 (the other POBs at their adders).
const mcr_trace::DcuRegs POB_DCU = {RS_MCDS_TCXEVT9, 0xF7FFFFFF, RS_MCDS_TCXACT0, 0xC9000000};
}  // namespace

CMcdsConfigRegsA2g::CMcdsConfigRegsA2g()
    : CMcdsConfigRegsA1g2g(mcr_trace::Gen::A2g, 3, POB_DCU, BA_MCDS, RA_MCDS_END, RA_EMEM_SFR_BASE,
                           RA_EMEM_RAM_BASE),
      mIsMcdsLight(false),
      mPobOpointIsCpu{},
      mWatchpCommentDelayedTrig{},
      mBaStm0(BA_STM0),
      mDelayCtrl{}
{
    // Tile size, XTM size and XTM offset are set only here; device adaptation does not change
    // them.
    mTcmTileSizeKb = 256;
    mXtmSizeKb = 16;
    mXtmOffsetAddr = 0x400000;
}

CMcdsConfigRegsA2g::~CMcdsConfigRegsA2g() = default;

// init_regs reads mDeviceType for mOtgb.init, so it runs after mInitState and before the device
// adaptation.
void CMcdsConfigRegsA2g::init(uint32_t device_type)
{
    mInitState(device_type);
    init_regs();
    mAdaptToDeviceType();
}

void CMcdsConfigRegsA2g::init_regs()
{
    if (!mBeginSetting()) return;
    // Copies the whole reset image; MCXEVT1 is then the one register set away from reset.
    std::memcpy(mMcdsReg, mcds_reg_mod_reset_value, sizeof(mMcdsReg));
    mMcdsReg[RS_MCDS_MCXEVT1] = RV_MCXEVT1_ON;
    mOtgb.init(mDeviceType);
}

void CMcdsConfigRegsA2g::mAdaptToDeviceType()
{
    // Every field starts from the full-MCDS defaults, so moving to another type never keeps the
    // light settings. Types 0x0020A083 and 0x0020C083 have no SRI blocks, are light, and have 2048
    // and 1024 KB of TCM.
    mDeviceDes = mcds_get_device_des(mDeviceType);
    mIsMiniMcds = false;
    mIsMcdsLight = false;
    mTcmSizeKb = 2048;
    mNumBobSri = 2;
    switch (mDeviceDes->device_type) {
    case 0x0020A083:  // TC35x
        mTcmSizeKb = 2048;
        mNumBobSri = 0;
        mIsMcdsLight = true;
        break;
    case 0x0020C083:  // TC33xE
        mTcmSizeKb = 1024;
        mNumBobSri = 0;
        mIsMcdsLight = true;
        break;
    default:  // TC39x, TC37xE, the generic code (also DAPEA2G)
        break;
    }
    mBaMcds = BA_MCDS;
    mRaMcdsEnd = RA_MCDS_END;
    mRaEmemSfrBase = RA_EMEM_SFR_BASE;
    mRaEmemRamBase = RA_EMEM_RAM_BASE;
    mBaStm0 = BA_STM0;
}

// A type that does not match is refused and the old adaptation is kept; the register image is
// never reset here.
bool CMcdsConfigRegsA2g::adapt_to_device_type(uint32_t device_type)
{
    if (!check_device_type_matching(device_type, false)) return false;
    mDeviceType = device_type;
    mAdaptToDeviceType();
    return true;
}

// A light device has no SPB block.
uint32_t CMcdsConfigRegsA2g::get_num_bob_spb() { return mIsMcdsLight ? 0 : 1; }

// For example, address 0xFA010123 gives module offset 0x0123.
uint32_t CMcdsConfigRegsA2g::get_reg_reset_value(uint32_t addr)
{
    // The module offset is the low 16 bits of the address.
    return mGetRegResetValue(addr, 0xFFFFu);
}

// Indexes a three-entry table, so pob_index must be 0, 1 or 2.
uint32_t CMcdsConfigRegsA2g::mGetRsAdderPob(uint32_t pob_index) const
{
    static const uint32_t adder[3] = {0, RS_MCDS_TCYDCSTS - RS_MCDS_TCXDCSTS, RS_MCDS_TCZDCSTS - RS_MCDS_TCXDCSTS};
    return adder[pob_index];
}

// For example, FIFOBOT 0x1000 with FIFOTOP 0x107F gives a gap of 127 and passes, while 0x107E
// fails. With 2048 KB of TCM, FIFOTOP must stay below 0x200000.
bool CMcdsConfigRegsA2g::mRecBufWindowConfigured() const
{
    const uint32_t bot = mMcdsReg[RS_MCDS_FIFOBOT];
    const uint32_t top = mMcdsReg[RS_MCDS_FIFOTOP];
    // The fill words of the EMEM part reach 127 bytes below FIFOTOP: the window must hold them.
    return top != FIFOTOP_NOT_CONFIGURED && bot < top && top - bot >= 127 &&
           top < static_cast<uint32_t>(mTcmSizeKb) * 1024u;
}

