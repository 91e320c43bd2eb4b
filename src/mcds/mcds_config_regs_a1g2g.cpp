// Part of the first- and second-generation back-ends that is the same for both:
// construction of the image, register access, trigger actions and watchpoint records.
#include "mcds_config_regs_a1g2g.h"

#include <cstring>

#include "mcds_config_regs_trace_common.h"

using namespace mcr_trace;

CMcdsConfigRegsA1g2g::CMcdsConfigRegsA1g2g(uint32_t ba_mcds, uint32_t ra_mcds_end, uint32_t ra_emem_sfr_base,
                                           uint32_t ra_emem_ram_base)
    : CMcdsConfigRegs(),
      mTcmSizeKb(0),
      mOtgb(),
      mPob2CpuMapping{},
      mCpu2PobMapping{},
      mWatchpInfo{},
      mWatchpInfoMcds{},
      mWatchpCommentMcx{},
      mWatchpCommentBobSpbDtu{},
      mWatchpCommentBobSriDtu{},
      mWatchpCommentPobDtu{},
      mWatchpCommentPobIp{},
      mBaMcds(ba_mcds),
      mRaMcdsEnd(ra_mcds_end),
      mRaEmemSfrBase(ra_emem_sfr_base),
      mRaEmemRamBase(ra_emem_ram_base),
      mMcdsReg{},
      mRecBufCtrl{}
{
    std::memset(mPob2CpuMapping, 0xFF, sizeof(mPob2CpuMapping));
    std::memset(mCpu2PobMapping, 0xFF, sizeof(mCpu2PobMapping));
    // The image holds reset values until init, so that nothing reads undefined words.
    std::memcpy(mMcdsReg, mcds_reg_mod_reset_value, sizeof(mMcdsReg));
    mRecBufCtrl.mctrl_recbuf = MCTRL_RECBUF_COMPLEX;
    mRecBufCtrl.mctrl_tritra = MCTRL_TRITRA_COMPLEX;
}

CMcdsConfigRegsA1g2g::~CMcdsConfigRegsA1g2g() = default;

// ---------------------------------------------------------------------------
// Register access
// ---------------------------------------------------------------------------

bool CMcdsConfigRegsA1g2g::get_reg(uint32_t addr, uint32_t* value)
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

bool CMcdsConfigRegsA1g2g::set_reg(uint32_t addr, uint32_t value)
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

bool CMcdsConfigRegsA1g2g::set_regs(const uint32_t* addr, const uint32_t* value, uint16_t num_reg,
                                    uint16_t* num_reg_set)
{
    uint16_t ok = 0;
    for (uint16_t i = 0; i < num_reg; ++i) {
        if (set_reg(addr[i], value[i])) ++ok;
    }
    if (num_reg_set) *num_reg_set = ok;
    return ok == num_reg;
}

const char* CMcdsConfigRegsA1g2g::get_reg_name(uint32_t addr)
{
    if (addr < 0x10000) return nullptr;
    if (addr >= mBaMcds && addr < mRaMcdsEnd) {
        const uint16_t sel = mcds_reg_mod_get_sel(addr - mBaMcds);
        return sel < RS_MCDS_REG_NUM ? mcds_reg_mod_name[sel] : nullptr;
    }
    return mOtgb.get_reg_name(addr);
}

uint32_t CMcdsConfigRegsA1g2g::mGetRegResetValue(uint32_t addr, uint32_t offset_mask) const
{
    if (addr >= 0x10000 && (addr < mBaMcds || addr >= mRaMcdsEnd)) return 0;
    const uint16_t sel = mcds_reg_mod_get_sel(addr & offset_mask);
    return sel < RS_MCDS_REG_NUM ? mcds_reg_mod_reset_value[sel] : 0;
}

// ---------------------------------------------------------------------------
// Image fields
// ---------------------------------------------------------------------------

evt_eiq_et CMcdsConfigRegsA1g2g::mGetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num) const
{
    return eiqGet(mMcdsReg, sel_evt_reg, eiq_num);
}

void CMcdsConfigRegsA1g2g::mSetEvtEiq(uint16_t sel_evt_reg, uint8_t eiq_num, evt_eiq_et eiq)
{
    eiqSet(mMcdsReg, sel_evt_reg, eiq_num, eiq);
}

bool CMcdsConfigRegsA1g2g::mRegCheckHasResetValue(uint16_t sel) const
{
    return mMcdsReg[sel] == mcds_reg_mod_reset_value[sel];
}

void CMcdsConfigRegsA1g2g::mRegSetResetValue(uint16_t sel) { mMcdsReg[sel] = mcds_reg_mod_reset_value[sel]; }

uint32_t CMcdsConfigRegsA1g2g::mGetRsAdderSriBndRng(uint32_t bob_index) const
{
    return bob_index == 0 ? 0 : RS_MCDS_SRI2EABND0 - RS_MCDS_SRI1EABND0;
}

// ---------------------------------------------------------------------------
// Trigger actions and watchpoint records
// ---------------------------------------------------------------------------

bool CMcdsConfigRegsA1g2g::mBobSriIndexAccepted(uint32_t bob_index)
{
    if (bob_index < mNumBobSri && bob_index < MCDS_MAX_NUM_BOB_SRI) return true;
    mSettingRefusal = "bob_index: no such SRI bus observation block on this device";
    return false;
}

void CMcdsConfigRegsA1g2g::mSetTrigWatchp(mcr_watchp_info_st* w, mctrl_tgact_et tgact, mctrl_opoint_et op,
                                          const char* oper, const char* comment)
{
    if (w == nullptr) return;
    const uint32_t index = w->index;
    std::memset(w, 0, sizeof(*w));
    w->index = index;
    if (!watchpShown(tgact)) return;
    w->opoint = op;
    w->oper = oper;
    w->comment = comment;
    if (tgact == MCTRL_TGACT_TRACE_REC) w->info = MCR_WATCHP_INFO_TRIGGER_TRACE;
}

mctrl_tgact_et CMcdsConfigRegsA1g2g::mGetTgactWp(uint16_t rs_act, uint8_t evt_reg_index) const
{
    return tgactWpGet(mMcdsReg, rs_act, evt_reg_index);
}

void CMcdsConfigRegsA1g2g::mSetTgactWp(uint16_t rs_act, uint8_t evt_reg_index, mctrl_tgact_et tgact)
{
    tgactWpSet(mMcdsReg, rs_act, evt_reg_index, tgact);
}
