// Second-generation back-end: construction, device adaptation and register image.
#include "mcds_config_regs_a2g.h"

#include <cstring>

#include "mcds_config_regs_internal.h"

using namespace mcr_internal;

namespace {
constexpr uint32_t BA_MCDS = 0xFA010000;
constexpr uint32_t RA_MCDS_END = 0xFA030000;
constexpr uint32_t RA_EMEM_SFR_BASE = 0xFA006000;
constexpr uint32_t RA_EMEM_RAM_BASE = 0xB9000000;
constexpr uint32_t BA_STM0 = 0xF0001000;
constexpr uint32_t EMEM_MAX_SIZE_TRACE = 0x200000;
}  // namespace

CMcdsConfigRegsA2g::CMcdsConfigRegsA2g()
    : CMcdsConfigRegs(),
      mTcmSizeKb(0),
      mIsMcdsLight(false),
      mOtgb(),
      mPob2CpuMapping{},
      mCpu2PobMapping{},
      mPobOpointIsCpu{},
      mWatchpInfo{},
      mWatchpInfoMcds{},
      mWatchpCommentMcx{},
      mWatchpCommentDelayedTrig{},
      mWatchpCommentBobSpbDtu{},
      mWatchpCommentBobSriDtu{},
      mWatchpCommentPobDtu{},
      mWatchpCommentPobIp{},
      mBaMcds(BA_MCDS),
      mRaMcdsEnd(RA_MCDS_END),
      mRaEmemSfrBase(RA_EMEM_SFR_BASE),
      mRaEmemRamBase(RA_EMEM_RAM_BASE),
      mBaStm0(BA_STM0),
      mMcdsReg{},
      mRecBufCtrl{},
      mDelayCtrl{}
{
    std::memset(mPob2CpuMapping, 0xFF, sizeof(mPob2CpuMapping));
    std::memset(mCpu2PobMapping, 0xFF, sizeof(mCpu2PobMapping));
    // The image holds reset values until init, so that nothing reads undefined words.
    std::memcpy(mMcdsReg, mcds_reg_mod_reset_value, sizeof(mMcdsReg));
    mRecBufCtrl.mctrl_recbuf = MCTRL_RECBUF_COMPLEX;
    mRecBufCtrl.mctrl_tritra = MCTRL_TRITRA_COMPLEX;
}

CMcdsConfigRegsA2g::~CMcdsConfigRegsA2g() = default;

void CMcdsConfigRegsA2g::init(uint32_t device_type)
{
    mDeviceType = device_type;
    mReadOnly = false;
    mHasChanged = false;
    mLastError[0] = '\0';
    init_regs();
    mAdaptToDeviceType();
}

void CMcdsConfigRegsA2g::init_regs()
{
    if (mReadOnly) return;
    mHasChanged = true;
    std::memcpy(mMcdsReg, mcds_reg_mod_reset_value, sizeof(mMcdsReg));
    mMcdsReg[RS_MCDS_MCXEVT1] = RV_MCXEVT1_ON;
    mOtgb.init(mDeviceType);
}

void CMcdsConfigRegsA2g::mAdaptToDeviceType()
{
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

bool CMcdsConfigRegsA2g::adapt_to_device_type(uint32_t device_type)
{
    if (!check_device_type_matching(device_type, false)) return false;
    mDeviceType = device_type;
    mAdaptToDeviceType();
    return true;
}

uint32_t CMcdsConfigRegsA2g::get_num_bob_spb() { return mIsMcdsLight ? 0 : 1; }

bool CMcdsConfigRegsA2g::get_reg(uint32_t addr, uint32_t* value)
{
    uint32_t offset;
    if (addr < 0x10000) {
        offset = addr;
    } else if (addr >= mBaMcds && addr < mRaMcdsEnd) {
        offset = addr - mBaMcds;
    } else {
        return mOtgb.get_reg(addr, value);
    }
    const uint16_t sel = mcds_reg_mod_get_sel(offset);
    if (sel >= RS_MCDS_REG_NUM) return false;
    *value = mMcdsReg[sel];
    return true;
}

bool CMcdsConfigRegsA2g::set_reg(uint32_t addr, uint32_t value)
{
    if (mReadOnly) return false;
    mHasChanged = true;
    if (addr < 0x10000) return false;
    if (addr >= mBaMcds && addr < mRaMcdsEnd) {
        const uint16_t sel = mcds_reg_mod_get_sel(addr - mBaMcds);
        if (sel >= RS_MCDS_REG_NUM) return false;
        mMcdsReg[sel] = value;
        return true;
    }
    return mOtgb.set_reg(addr, value);
}

bool CMcdsConfigRegsA2g::set_regs(const uint32_t* addr, const uint32_t* value, uint16_t num_reg,
                                  uint16_t* num_reg_set)
{
    uint16_t ok = 0;
    for (uint16_t i = 0; i < num_reg; ++i) {
        if (set_reg(addr[i], value[i])) ++ok;
    }
    if (num_reg_set) *num_reg_set = ok;
    return ok == num_reg;
}

const char* CMcdsConfigRegsA2g::get_reg_name(uint32_t addr)
{
    if (addr < 0x10000) return nullptr;
    if (addr >= mBaMcds && addr < mRaMcdsEnd) {
        const uint16_t sel = mcds_reg_mod_get_sel(addr - mBaMcds);
        return sel < RS_MCDS_REG_NUM ? mcds_reg_mod_name[sel] : nullptr;
    }
    return mOtgb.get_reg_name(addr);
}

uint32_t CMcdsConfigRegsA2g::get_reg_reset_value(uint32_t addr)
{
    uint32_t offset;
    if (addr < 0x10000) {
        offset = addr;
    } else if (addr >= mBaMcds && addr < mRaMcdsEnd) {
        offset = addr - mBaMcds;
    } else {
        return 0;
    }
    const uint16_t sel = mcds_reg_mod_get_sel(offset);
    return sel < RS_MCDS_REG_NUM ? mcds_reg_mod_reset_value[sel] : 0;
}

evt_eiq_et CMcdsConfigRegsA2g::mGetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num) const
{
    return static_cast<evt_eiq_et>((mMcdsReg[sel_evt_reg] >> (2u * eiq_num)) & 3u);
}

void CMcdsConfigRegsA2g::mSetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num, evt_eiq_et eiq)
{
    const uint32_t shift = 2u * eiq_num;
    mMcdsReg[sel_evt_reg] = (mMcdsReg[sel_evt_reg] & ~(3u << shift)) | ((static_cast<uint32_t>(eiq) & 3u) << shift);
}

bool CMcdsConfigRegsA2g::mRegCheckHasResetValue(uint16_t sel) const
{
    return mMcdsReg[sel] == mcds_reg_mod_reset_value[sel];
}

void CMcdsConfigRegsA2g::mRegSetResetValue(uint16_t sel) { mMcdsReg[sel] = mcds_reg_mod_reset_value[sel]; }

uint32_t CMcdsConfigRegsA2g::mGetRsAdderPob(uint32_t pob_index) const
{
    static const uint32_t adder[3] = {0, RS_MCDS_TCYDCSTS - RS_MCDS_TCXDCSTS, RS_MCDS_TCZDCSTS - RS_MCDS_TCXDCSTS};
    return adder[pob_index];
}

uint32_t CMcdsConfigRegsA2g::mGetRsAdderSriAct(uint32_t bob_index) const { return bob_index == 0 ? 0 : 4; }

uint32_t CMcdsConfigRegsA2g::mGetRsAdderSriBndRng(uint32_t bob_index) const
{
    return bob_index == 0 ? 0 : RS_MCDS_SRI2EABND0 - RS_MCDS_SRI1EABND0;
}

bool CMcdsConfigRegsA2g::mRecBufWindowConfigured() const
{
    const uint32_t bot = mMcdsReg[RS_MCDS_FIFOBOT];
    const uint32_t top = mMcdsReg[RS_MCDS_FIFOTOP];
    return top != FIFOTOP_NOT_CONFIGURED && bot < top && top < static_cast<uint32_t>(mTcmSizeKb) * 1024u;
}

void CMcdsConfigRegsA2g::get_trace_buf_range(uint32_t* start_addr, uint32_t* num_bytes)
{
    const uint32_t bot = mMcdsReg[RS_MCDS_FIFOBOT];
    const uint32_t top = mMcdsReg[RS_MCDS_FIFOTOP];
    if (top == FIFOTOP_NOT_CONFIGURED || bot >= top) {
        *start_addr = 0;
        *num_bytes = 0;
        return;
    }
    uint64_t n = static_cast<uint64_t>(top) - bot + 1;
    if (n > EMEM_MAX_SIZE_TRACE) n = EMEM_MAX_SIZE_TRACE;
    *num_bytes = static_cast<uint32_t>(n) & ~31u;
    const bool xtm = bot == 0x3E000 && top <= 0x41FFF;
    *start_addr = mRaEmemRamBase + bot + (xtm ? mXtmOffsetAddr : 0);
}

void CMcdsConfigRegsA2g::get_emem_rv_bitmasks(uint32_t* tilect, uint32_t* tileconfig)
{
    const uint32_t bot = mMcdsReg[RS_MCDS_FIFOBOT];
    const uint32_t top = mMcdsReg[RS_MCDS_FIFOTOP];
    if (bot == 0x3E000 && top <= 0x41FFF) {
        *tileconfig = 0;
        *tilect = 0x30000;
        return;
    }
    *tilect = 0;
    *tileconfig = 0;
    if (!mRecBufWindowConfigured()) return;  // no window inside the trace memory: no tiles
    const uint32_t tile = static_cast<uint32_t>(mTcmTileSizeKb) * 1024u;
    const uint32_t first = bot / tile;
    const uint32_t last = top / tile;
    for (uint32_t t = first; t <= last && t < 16; ++t) {
        *tilect |= 1u << t;
        *tileconfig |= 3u << (2 * t);
    }
}
