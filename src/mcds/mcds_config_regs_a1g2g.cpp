// Part of the first- and second-generation back-ends that is the same for both:
// construction of the image, register access, trigger actions and watchpoint records.
#include "mcds_config_regs_a1g2g.h"

#include <cstring>
#include <initializer_list>

#include "mcds_config_regs_internal.h"
#include "mcds_config_regs_trace_common.h"

using namespace mcr_trace;

namespace {
// Implements the part shared by both generations: a shadow image of the MCDS registers indexed by
// selector (mMcdsReg), the trigger bus model mOtgb for addresses outside the MCDS window,
// watchpoint records and the record-buffer settings in mRecBufCtrl. Setters pass through
// mBeginSetting and change only the image. The record-buffer helpers translate between FIFOBOT,
// FIFOTOP and FIFOPRE and the mode and trigger-position enums. The sequence builders walk the
// image and emit address, value and name triples through a SeqWriter; an overflow becomes an error
// instead of a count. Allocation of observation blocks calls the derived getters and setters of
// each generation.
constexpr uint32_t WATCHP_IFSD = 5;
// Upper limit on the byte count get_trace_buf_range reports: 0x200000, which is 2097152 bytes.
constexpr uint32_t EMEM_MAX_SIZE_TRACE = 0x200000;
}  // namespace

CMcdsConfigRegsA1g2g::CMcdsConfigRegsA1g2g(Gen gen, uint32_t num_pob_max, const DcuRegs& pob_dcu, uint32_t ba_mcds,
                                           uint32_t ra_mcds_end, uint32_t ra_emem_sfr_base, uint32_t ra_emem_ram_base)
    : CMcdsConfigRegs(),
      mGen(gen),
      mNumPobMax(num_pob_max),
      mPobDcu(pob_dcu),
      mTcmSizeKb(0),
      mTcmTileSizeKb(0),
      mXtmSizeKb(0),
      mXtmOffsetAddr(0),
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
    // After the zero initialisation, every byte of both mappings is set to 0xFF, so each entry
    // starts with all bits set rather than zero.
    std::memset(mPob2CpuMapping, 0xFF, sizeof(mPob2CpuMapping));
    std::memset(mCpu2PobMapping, 0xFF, sizeof(mCpu2PobMapping));
    // The image holds reset values until init, so that nothing reads undefined words.
    std::memcpy(mMcdsReg, mcds_reg_mod_reset_value, sizeof(mMcdsReg));
    // The record buffer mode and trigger position start as COMPLEX, not as any concrete mode.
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
    // Addresses below 0x10000 are read as module offsets. get_reg(mBaMcds + x) and get_reg(x)
    // therefore read the same selector, while set_reg and get_reg_name refuse such offsets.
    if (addr < 0x10000) {
        offset = addr;
    } else if (addr >= mBaMcds && addr < mRaMcdsEnd) {
        offset = addr - mBaMcds;
    } else {
        // Every address that is neither an offset nor inside the MCDS window goes to the trigger
        // bus model.
        return mOtgb.get_reg(addr, value);
    }
    const uint16_t sel = mcds_reg_mod_get_sel(offset);
    // An offset with no register selector returns false and leaves *value unchanged.
    if (sel >= RS_MCDS_REG_NUM) return false;
    *value = mMcdsReg[sel];
    return true;
}

bool CMcdsConfigRegsA1g2g::set_reg(uint32_t addr, uint32_t value)
{
    if (!mBeginSetting()) return false;
    // Unlike get_reg, writes accept only absolute addresses.
    if (addr < 0x10000) return false;
    if (addr >= mBaMcds && addr < mRaMcdsEnd) {
        const uint16_t sel = mcds_reg_mod_get_sel(addr - mBaMcds);
        if (sel >= RS_MCDS_REG_NUM) return false;
        mMcdsReg[sel] = value;
        return true;
    }
    return mOtgb.set_reg(addr, value);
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
    // An absolute address outside the MCDS window has reset value 0. The mask yields the module
    // offset only when mBaMcds has the masked bits clear.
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
    // The sequence builders use this to skip registers that still hold their reset value.
    return mMcdsReg[sel] == mcds_reg_mod_reset_value[sel];
}

void CMcdsConfigRegsA1g2g::mRegSetResetValue(uint16_t sel) { mMcdsReg[sel] = mcds_reg_mod_reset_value[sel]; }

uint32_t CMcdsConfigRegsA1g2g::mGetRsAdderSriBndRng(uint32_t bob_index) const
{
    // BOB 0 uses the SRI1 range registers; any other index is shifted by the SRI1-to-SRI2
    // distance.
    return bob_index == 0 ? 0 : RS_MCDS_SRI2EABND0 - RS_MCDS_SRI1EABND0;
}

// ---------------------------------------------------------------------------
// Trigger actions and watchpoint records
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA1g2g::mPobPtuSetIpTrigAction(uint32_t pob_index, const PtuRegs& p, uint32_t a,
                                                  mctrl_tgact_et wp, mctrl_tgact_et mcx, pelra_ptu_ctrl_st* ptu)
{
    mctrl_opoint_et op = MCTRL_OPOINT_DISABLED;
    // The IP trigger action depends on where the POB is currently connected. If the getter writes
    // nothing, DISABLED stands.
    get_pob_opoint(pob_index, &op);
    mPtuIpTrigAction(mMcdsReg, p, a, wp, mcx, op, mWatchpCommentPobIp[pob_index], ptu);
}

// Record layout: MCDS points use mWatchpInfoMcds; hardware points use row 0 for SPB, row 1 for
// SRI, and row 2 plus the index for a POB (POB 3 gives row 5). Other blocks from get_ob_index
// share row 1. A null return means a disabled point, an index past its limit, no SRI BOB or a row
// of 7 or more. Each successful lookup rewrites rec->index.
mcr_watchp_info_st* CMcdsConfigRegsA1g2g::mGetWatchpInfo(mctrl_opoint_et op, uint32_t watchp_index)
{
    if (op == MCTRL_OPOINT_DISABLED) return nullptr;
    mcr_watchp_info_st* rec = nullptr;
    if (op == MCTRL_OPOINT_MCDS) {
        if (watchp_index >= MCR_WATCHP_PER_OB_MAX_NUM) return nullptr;
        rec = &mWatchpInfoMcds[watchp_index];
    } else {
        if (watchp_index >= MCR_WATCHP_PER_OB_MAX_NUM_HW) return nullptr;
        uint32_t row;
        if (op == MCTRL_OPOINT_SPB) {
            row = 0;
        } else if (op == MCTRL_OPOINT_SRI) {
            if (mNumBobSri == 0) return nullptr;
            row = 1;
        } else {
            bool is_pob = false;
            const int32_t ob = get_ob_index(op, &is_pob);
            if (ob < 0) return nullptr;
            row = is_pob ? 2 + static_cast<uint32_t>(ob) : 1;
        }
        if (row >= 7) return nullptr;
        rec = &mWatchpInfo[row][watchp_index];
    }
    rec->index = watchp_index;
    return rec;
}

bool CMcdsConfigRegsA1g2g::mPobIndexAccepted(uint32_t pob_index)
{
    // The index must be below both the device's POB count and the generation limit; otherwise
    // mSettingRefusal holds the reason.
    if (pob_index < get_num_pob() && pob_index < mNumPobMax) return true;
    mSettingRefusal = "pob_index: no such processor observation block on this device";
    return false;
}

bool CMcdsConfigRegsA1g2g::mBobSriIndexAccepted(uint32_t bob_index)
{
    if (bob_index < mNumBobSri && bob_index < MCDS_MAX_NUM_BOB_SRI) return true;
    mSettingRefusal = "bob_index: no such SRI bus observation block on this device";
    return false;
}

mctrl_tgact_et CMcdsConfigRegsA1g2g::mGetTgactWp(uint16_t rs_act, uint8_t evt_reg_index) const
{
    return tgactWpGet(mMcdsReg, rs_act, evt_reg_index);
}

void CMcdsConfigRegsA1g2g::mSetTgactWp(uint16_t rs_act, uint8_t evt_reg_index, mctrl_tgact_et tgact)
{
    tgactWpSet(mMcdsReg, rs_act, evt_reg_index, tgact);
}

// ---------------------------------------------------------------------------
// Record buffer and time stamps
// ---------------------------------------------------------------------------

bool CMcdsConfigRegsA1g2g::mRecBufIsXtmWindow(uint32_t bot, uint32_t top) const
{
    // The XTM window must start exactly half the XTM size below the end of the first tile and end
    // before half past it. For example, with a 64 KB tile and 16 KB of XTM, FIFOBOT must be 57344
    // and FIFOTOP below 73728.
    const uint32_t half = mXtmSizeKb / 2u;
    return mXtmSizeKb != 0 && bot == (mTcmTileSizeKb - half) * 1024u && top < (mTcmTileSizeKb + half) * 1024u;
}

void CMcdsConfigRegsA1g2g::get_trace_buf_range(uint32_t* start_addr, uint32_t* num_bytes)
{
    const uint32_t bot = mMcdsReg[RS_MCDS_FIFOBOT];
    const uint32_t top = mMcdsReg[RS_MCDS_FIFOTOP];
    // An unset or empty window reports start 0 and 0 bytes.
    if (top == mcr_internal::FIFOTOP_NOT_CONFIGURED || bot >= top) {
        *start_addr = 0;
        *num_bytes = 0;
        return;
    }
    // FIFOTOP is inclusive, hence the +1, computed in 64 bits. FIFOBOT 0 and FIFOTOP 100 give 101
    // bytes, which round down to 96 below.
    uint64_t n = static_cast<uint64_t>(top) - bot + 1;
    if (n > EMEM_MAX_SIZE_TRACE) n = EMEM_MAX_SIZE_TRACE;
    *num_bytes = static_cast<uint32_t>(n) & ~31u;
    // An XTM window is reported at the RAM base plus mXtmOffsetAddr; any other window is reported
    // at the RAM base plus FIFOBOT.
    const bool xtm = mRecBufIsXtmWindow(bot, top);
    *start_addr = mRaEmemRamBase + bot + (xtm ? mXtmOffsetAddr : 0);
}


void CMcdsConfigRegsA1g2g::get_emem_rv_bitmasks(uint32_t* tilect, uint32_t* tileconfig)
{
    const uint32_t bot = mMcdsReg[RS_MCDS_FIFOBOT];
    const uint32_t top = mMcdsReg[RS_MCDS_FIFOTOP];
    // An XTM window gets a fixed TILECT and no tile configuration.
    if (mRecBufIsXtmWindow(bot, top)) {
        *tileconfig = 0;
        *tilect = 0x30000;
        return;
    }
    *tilect = 0;
    *tileconfig = 0;
    // mRecBufWindowConfigured is virtual; the first generation also requires FIFOTOP to lie inside
    // the TCM.
    if (!mRecBufWindowConfigured()) return;  // no window inside the trace memory: no tiles
    const uint32_t tile = static_cast<uint32_t>(mTcmTileSizeKb) * 1024u;
    const uint32_t first = bot / tile;
    // Each tile touched by the window sets one bit in tilect and two bits in tileconfig, up to 16
    // tiles. With 64 KB tiles, FIFOBOT 0 and FIFOTOP 131071 give tilect 0x3 and tileconfig 0xF.
    const uint32_t last = top / tile;
    for (uint32_t t = first; t <= last && t < 16; ++t) {
        *tilect |= 1u << t;
        *tileconfig |= 3u << (2 * t);
    }
}

namespace {
// FIFOPRE of a circular window of s + 1 bytes for a trigger position from 1 to 99 %: never
// below one paragraph, on a 32-byte line, inside the window.
uint32_t circularFifoPre(uint32_t s, uint32_t pos)
{
    // Rounded percentage of s, with 2048 added before the division. For s 65535 and pos 10, this
    // gives 657398 / 100 = 6573, stored below as 6560 on a 32-byte line.
    uint64_t p = (static_cast<uint64_t>(s) * pos + 2048) / 100;
    if (p < CMcdsConfigRegsA1g2g::PARAGRAPH_SIZE) p = CMcdsConfigRegsA1g2g::PARAGRAPH_SIZE;
    const uint32_t pre = static_cast<uint32_t>(p) & ~31u;
    // A result past the window falls back to the last 32-byte line of the window.
    return pre > s ? s & ~31u : pre;
}

// Trigger position a FIFOPRE p of a circular window of s + 1 bytes lies closest to.
mctrl_tritra_et circularTritraNear(uint32_t s, uint32_t p)
{
    // Thresholds are checked from the top down. For s 65535, END starts at 65472, 90 above 47615,
    // 60 above 28569 and 30 above 12697. So p 6560 reads back as 10, and 58976 (the FIFOPRE of 90)
    // reads back as 90.
    if (p >= ((s - 56) & ~31u)) return MCTRL_TRITRA_END;
    if (p > (75 * s - 153600) / 100) return MCTRL_TRITRA_90;
    if (p > (45 * s - 92160) / 100) return MCTRL_TRITRA_60;
    if (p > (20 * s - 40960) / 100) return MCTRL_TRITRA_30;
    return p != 0 ? MCTRL_TRITRA_10 : MCTRL_TRITRA_START;
}
}  // namespace

void CMcdsConfigRegsA1g2g::mSetRecBufTriggerTracePosition()
{
    const uint32_t bot = mMcdsReg[RS_MCDS_FIFOBOT];
    const uint32_t top = mMcdsReg[RS_MCDS_FIFOTOP];
    // The window holds s + 1 bytes, and last_line is the highest 32-byte line start inside it.
    const uint32_t s = top - bot;
    const uint32_t last_line = s & ~31u;
    // The reference writes the result straight into the image.
    uint32_t& pre = mMcdsReg[RS_MCDS_FIFOPRE];
    switch (mRecBufCtrl.mctrl_recbuf) {
    case MCTRL_RECBUF_STOP_FULL:
        pre = 0;
        break;
    case MCTRL_RECBUF_FIFO_IFTG:
    case MCTRL_RECBUF_FIFO_IFSD:
        pre = last_line;
        break;
    case MCTRL_RECBUF_CIRCULAR: {
        // Positions other than START and END are taken as percentages when below 100.
        const uint32_t pos = static_cast<uint32_t>(mRecBufCtrl.mctrl_tritra);
        if (pos == MCTRL_TRITRA_END) {
            pre = last_line;
        } else if (pos == MCTRL_TRITRA_START) {
            pre = 0;
        } else if (pos < 100) {
            pre = circularFifoPre(s, pos);
        } else if (pre > s) {
            pre = last_line;  // a position the set cannot express keeps FIFOPRE inside the window
        }
        break;
    }
    default:
        if (pre > s) pre = last_line;  // COMPLEX: FIFOPRE stays, but never beyond the window
        break;
    }
}

void CMcdsConfigRegsA1g2g::mGetRecBufTriggerTracePosition()
{
    // Every mode except CIRCULAR reads as END, whatever FIFOPRE holds.
    if (mRecBufCtrl.mctrl_recbuf != MCTRL_RECBUF_CIRCULAR) {
        mRecBufCtrl.mctrl_tritra = MCTRL_TRITRA_END;
        return;
    }
    const uint32_t s = mMcdsReg[RS_MCDS_FIFOTOP] - mMcdsReg[RS_MCDS_FIFOBOT];
    const uint32_t p = mMcdsReg[RS_MCDS_FIFOPRE];
    mctrl_tritra_et pos = circularTritraNear(s, p);
    // In the smallest windows one paragraph lies above the threshold of the position it
    // stands for, and the FIFOPRE of that position reads as yet another one: such a
    // position is no answer, the FIFOPRE reads as the position that writes it. Writing the
    // answer back (as every first-generation sequence does) then keeps the register.
    const bool settles = pos == MCTRL_TRITRA_START || pos == MCTRL_TRITRA_END ||
                         circularTritraNear(s, circularFifoPre(s, pos)) == pos;
    if (!settles) {
        // Tries 90, 60, 30 and 10 in turn and takes the first whose written FIFOPRE equals the
        // register exactly. If none matches, the nearest position stays.
        for (mctrl_tritra_et writer : {MCTRL_TRITRA_90, MCTRL_TRITRA_60, MCTRL_TRITRA_30, MCTRL_TRITRA_10}) {
            if (circularFifoPre(s, writer) == p) {
                pos = writer;
                break;
            }
        }
    }
    mRecBufCtrl.mctrl_tritra = pos;
}

bool CMcdsConfigRegsA1g2g::mRecBufIfsdSetUp() const
{
    // True only when all six registers hold exactly the IFSD values.
    return mMcdsReg[RS_MCDS_MCXEVT16] == RV_MCXEVT16_FIFOWARN0 && mMcdsReg[RS_MCDS_MCXACT9] == RV_MCXACT9_IFSD &&
           mMcdsReg[RS_MCDS_MCXACT31] == RV_MCXACT31_IFSD_SUSPEND &&
           mMcdsReg[RS_MCDS_MCXCCL14] == RV_MCXCCL14_IFSD_SUSPEND &&
           mMcdsReg[RS_MCDS_MCXLMT14] == RV_MCXLMT14_IFSD_SUSPEND &&
           mMcdsReg[RS_MCDS_MCXEVT23] == RV_MCXEVT23_IFSD_SUSPEND;
}

void CMcdsConfigRegsA1g2g::mUpdateIfsdWatchp()
{
    mcr_watchp_info_st& wp = mWatchpInfoMcds[WATCHP_IFSD];
    // The record is cleared on every call, so leaving IFSD mode removes it.
    std::memset(&wp, 0, sizeof(wp));
    if (mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD) {
        wp.opoint = MCTRL_OPOINT_MCDS;
        wp.oper = "IFSD";
        wp.comment = "Device suspended due to fill level of on-chip trace buffer";
        wp.info = MCR_WATCHP_INFO_IFSD;
    }
}

void CMcdsConfigRegsA1g2g::set_mcx_time(mctrl_time_et ctrl_time)
{
    if (!mBeginSetting()) return;
    uint32_t mode = mcr_internal::rawTimeMode(ctrl_time);
    // Under FIFO_IFTG a request for plain ticks is written as R_AND_TICKS, so get_mcx_time then
    // reads back R_AND_TICKS.
    if (mode == MCTRL_TIME_TICKS && mRecBufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFTG) mode = MCTRL_TIME_R_AND_TICKS;
    switch (mode) {
    case MCTRL_TIME_DISABLED:
        mMcdsReg[RS_MCDS_MCXACT0] = 0;
        mMcdsReg[RS_MCDS_MCXACT28] = 0;
        break;
    case MCTRL_TIME_TICKS:
        mMcdsReg[RS_MCDS_MCXACT0] = 0;
        mMcdsReg[RS_MCDS_MCXACT28] = RV_MCXACT28_TICKS;
        break;
    case MCTRL_TIME_R_AND_TICKS:
        mMcdsReg[RS_MCDS_MCXACT0] = RV_MCXACT0_TSR_AT_PARA;
        mMcdsReg[RS_MCDS_MCXACT28] = RV_MCXACT28_TICKS;
        break;
    case MCTRL_TIME_BY_TRIGGERS:
        mMcdsReg[RS_MCDS_MCXACT0] = RV_MCXACT0_TSR_BY_TRIG;
        mMcdsReg[RS_MCDS_MCXACT28] = 0;
        break;
    default:
        break;  // COMPLEX and values outside the set leave the registers as they are
    }
}

mctrl_time_et CMcdsConfigRegsA1g2g::get_mcx_time()
{
    const uint32_t act0 = mMcdsReg[RS_MCDS_MCXACT0];
    const uint32_t act28 = mMcdsReg[RS_MCDS_MCXACT28];
    // Besides RV_MCXACT28_TICKS, the value 0xE00000 in MCXACT28 also counts as ticks. Every
    // combination not matched below reads as COMPLEX.
    const bool ticks = act28 == RV_MCXACT28_TICKS || act28 == 0xE00000;
    if (act0 == 0 && act28 == 0) return MCTRL_TIME_DISABLED;
    if (act0 == 0 && ticks) return MCTRL_TIME_TICKS;
    if (act0 == RV_MCXACT0_TSR_AT_PARA && ticks) return MCTRL_TIME_R_AND_TICKS;
    if (act0 == RV_MCXACT0_TSR_BY_TRIG && act28 == 0) return MCTRL_TIME_BY_TRIGGERS;
    return MCTRL_TIME_COMPLEX;
}

// ---------------------------------------------------------------------------
// Write and cleanup sequences
// ---------------------------------------------------------------------------

bool CMcdsConfigRegsA1g2g::mMcdsRegIsMcxCounterCCLx(uint16_t sel) const
{
    // From MCXCCL0 the counter selectors come in groups of three. An offset divisible by 3 is a
    // CCL, the next selector is its limit, and the third is excluded from the sequences.
    return sel >= RS_MCDS_MCXCCL0 && sel <= RS_MCDS_MCXCNT31 && (sel - RS_MCDS_MCXCCL0) % 3 == 0;
}

bool CMcdsConfigRegsA1g2g::mCheckIfSequenceAgnosticStaticConfigReg(uint16_t sel) const
{
    // Selectors below FIFOBOT never enter the write or cleanup walks.
    if (sel < RS_MCDS_FIFOBOT || sel >= RS_MCDS_REG_NUM) return false;
    if (sel >= RS_MCDS_MCXCCL0 && sel <= RS_MCDS_MCXCNT31 && (sel - RS_MCDS_MCXCCL0) % 3 == 2) return false;
    switch (sel) {
    // These selectors are left out of both the write and the cleanup sequence.
    case RS_MCDS_FIFOCTL:
    case RS_MCDS_TSUREFCNT:
    case RS_MCDS_TSUEMUCNT:
    case RS_MCDS_TCXDCSTS:
    case RS_MCDS_TCXCID:
    case RS_MCDS_TCXCIP:
    case RS_MCDS_TCXPALLUTD:
    case RS_MCDS_TCXPALLUTA:
    case RS_MCDS_TCYDCSTS:
    case RS_MCDS_TCYCID:
    case RS_MCDS_TCYCIP:
    case RS_MCDS_TCYPALLUTD:
    case RS_MCDS_TCYPALLUTA:
    case RS_MCDS_SPBDCSTS:
    case RS_MCDS_SRIDCSTS:
    case RS_MCDS_SRI1BALLUTD:
    case RS_MCDS_SRI1BALLUTA:
    case RS_MCDS_SRI2BALLUTD:
    case RS_MCDS_SRI2BALLUTA:
        return false;
    default:
        return true;
    }
}

void CMcdsConfigRegsA1g2g::mSeqAddSessionAndCt(mcr_internal::SeqWriter& w)
{
    using namespace mcr_internal;
    // CLC is written with 0 first, then the session ID pair twice, then CT last.
    w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_CLC), 0, mcds_reg_mod_name[RS_MCDS_CLC]);
    for (int i = 0; i < 2; ++i) {
        w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_SESSIDL), SESSION_ID_LOW, mcds_reg_mod_name[RS_MCDS_SESSIDL]);
        w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_SESSIDH), SESSION_ID_HIGH, mcds_reg_mod_name[RS_MCDS_SESSIDH]);
    }
    w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_CT), 0x8000, mcds_reg_mod_name[RS_MCDS_CT]);
}

void CMcdsConfigRegsA1g2g::mSeqAddEmemFill(mcr_internal::SeqWriter& w, uint32_t bottom, uint32_t top, bool xtm)
{
    using namespace mcr_internal;
    static const uint32_t fill_bottom[5] = {0, 4, 8, 12, 16};
    // Five words from the bottom up to 16 bytes in and four words between 127 and 31 bytes below
    // the top are filled with all ones. For top 0x1FFF, the last fill lands at 0x1FE0.
    static const uint32_t fill_top[4] = {127, 95, 63, 31};
    // Every write is a word write: the fill at a byte offset writes the word that holds it (a
    // window written by register may start or end off a word, and a file holds word addresses).
    for (uint32_t i = 0; i < 5; ++i) w.add((bottom + fill_bottom[i]) & ~3u, 0xFFFFFFFF, EMEM_FILL_NAMES[i]);
    for (uint32_t i = 0; i < 4; ++i) w.add((top - fill_top[i]) & ~3u, 0xFFFFFFFF, EMEM_FILL_NAMES[5 + i]);
    // TILECT is written as 0 for an XTM window and 0x30000 otherwise.
    w.add(mRaEmemSfrBase + EMEM_TILECT, xtm ? 0 : 0x30000, "EMEM_TILECT");
}

void CMcdsConfigRegsA1g2g::mSeqAddStaticRegsAndFinish(mcr_internal::SeqWriter& w, uint16_t* num_reg, orvo_crsv_et crsv)
{
    using namespace mcr_internal;
    for (uint16_t sel = RS_MCDS_FIFOBOT; sel < RS_MCDS_REG_NUM; ++sel) {
        if (!mCheckRegExisting(sel) || !mCheckIfSequenceAgnosticStaticConfigReg(sel)) continue;
        // FIFOTOP always; the MCX trace enable also at its reset value (switched off): a new
        // model starts it switched on, and a record is loaded into a new model.
        if (mRegCheckHasResetValue(sel) && sel != RS_MCDS_FIFOTOP && sel != RS_MCDS_MCXEVT1) continue;
        w.add(mBaMcds + mcds_reg_mod_get_addr(sel), mMcdsReg[sel], mcds_reg_mod_name[sel]);
    }
    // Trigger bus registers are added only while an observation block is connected to the trigger
    // bus.
    if (get_ob_index(MCTRL_OPOINT_OTGB, nullptr) >= 0) seqAddOtgb(w, mOtgb, crsv);
    // start
    if (crsv != ORVO_CRSV_NO_FRILLS) {
        // NO_FRILLS adds no start writes. NO_START skips the FIFOCTL write but still reaches the
        // HAR check; only HAR adds the CBS_TLC write.
        if (crsv != ORVO_CRSV_NO_START)
            w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_FIFOCTL), 0x4400, mcds_reg_mod_name[RS_MCDS_FIFOCTL]);
        if (crsv == ORVO_CRSV_HAR) w.add(ADDR_CBS_TLC, 0, "CBS_TLC");
    }
    // On overflow *num_reg is left as the caller passed it and only the error is set.
    if (w.overflow) {
        mSetLastError("Register write sequence does not fit the given capacity");
        return;
    }
    *num_reg = static_cast<uint16_t>(w.count);
}

void CMcdsConfigRegsA1g2g::get_cleanup_sequence(uint32_t* addr, uint32_t* value, uint32_t* num_reg)
{
    using namespace mcr_internal;
    // *num_reg carries the capacity in and the count out. It is zeroed first, so an overflow
    // returns 0 entries.
    const uint32_t capacity = *num_reg;
    *num_reg = 0;
    SeqWriter w{addr, value, nullptr, capacity, 0, false};
    // OCS is written first. The names are null because the cleanup sequence carries no names.
    w.add(mBaMcds + mcds_reg_mod_get_addr(RS_MCDS_OCS), 0x10000000, nullptr);
    for (uint16_t sel = RS_MCDS_FIFOBOT; sel < RS_MCDS_REG_NUM; ++sel) {
        if (!mCheckRegExisting(sel) || !mCheckIfSequenceAgnosticStaticConfigReg(sel)) continue;
        if (mRegCheckHasResetValue(sel)) continue;
        w.add(mBaMcds + mcds_reg_mod_get_addr(sel), mcds_reg_mod_reset_value[sel], nullptr);
        // A changed CCL also resets its limit register, whatever that holds. Jumping sel to the
        // limit makes the loop continue at the third register of the group, which
        // mCheckIfSequenceAgnosticStaticConfigReg rejects.
        if (mMcdsRegIsMcxCounterCCLx(sel)) {
            const uint16_t lmt = static_cast<uint16_t>(sel + 1);
            w.add(mBaMcds + mcds_reg_mod_get_addr(lmt), mcds_reg_mod_reset_value[lmt], nullptr);
            sel = lmt;
        }
    }
    if (get_ob_index(MCTRL_OPOINT_OTGB, nullptr) >= 0) seqAddOtgbCleanup(w, mOtgb);
    if (w.overflow) {
        mSetLastError("Cleanup sequence does not fit the given capacity");
        return;
    }
    *num_reg = w.count;
}

// ---------------------------------------------------------------------------
// Trigger bus
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA1g2g::set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl)
{
    if (!mBeginSetting()) return;
    // Switching the trigger bus off also resets the DTU of the block connected to it, then
    // rebuilds mOtgb for the current device.
    if (mctrl_otgb_ctrl_is_disabled(otgb_ctrl)) {
        const int32_t ob = get_ob_index(MCTRL_OPOINT_OTGB, nullptr);
        if (ob >= 0) {
            pelra_dtu_ctrl_st dtu;
            pelra_dtu_ctrl_st_init(&dtu);
            set_pob_dtu_ctrl(static_cast<uint32_t>(ob), &dtu);
        }
        mOtgb.init(mDeviceType);
        return;
    }
    mOtgb.set_otgb_ctrl(otgb_ctrl);
}

void CMcdsConfigRegsA1g2g::get_otgb_src(mctrl_otgb_src_et* otgb_src) { mOtgb.get_otgb_src(otgb_src); }

// ---------------------------------------------------------------------------
// Observation blocks
// ---------------------------------------------------------------------------

void CMcdsConfigRegsA1g2g::mPobSwitchOffSettings(uint32_t pob_index)
{
    // The POB's PTU is zeroed, its DTU gets the init defaults and its DCU is disabled, in that
    // order, through the public setters.
    pelra_ptu_ctrl_st ptu;
    std::memset(&ptu, 0, sizeof(ptu));
    set_pob_ptu_ctrl(pob_index, &ptu);
    pelra_dtu_ctrl_st dtu;
    pelra_dtu_ctrl_st_init(&dtu);
    set_pob_dtu_ctrl(pob_index, &dtu);
    set_pob_dcu(pob_index, MCTRL_DIENC_DISABLED);
}

bool CMcdsConfigRegsA1g2g::allocate_ob(mctrl_opoint_et op)
{
    // A model that may not change refuses before anything is tried.
    if (!mMayChange()) return false;
    if (mcr_internal::allocateKeepingImage(mMcdsReg, [&] { return mAllocateOb(op); })) return true;
    // The blocks are read again for the points the getters keep.
    mctrl_opoint_et read = MCTRL_OPOINT_DISABLED;
    for (uint32_t i = 0; i < mNumPobMax; ++i) get_pob_opoint(i, &read);
    for (uint32_t b = 0; b < mNumBobSri && b < MCDS_MAX_NUM_BOB_SRI; ++b) get_bob_sri_opoint(b, &read);
    return false;
}

bool CMcdsConfigRegsA1g2g::mAllocateBobSri(mctrl_opoint_et op)
{
    // Takes the first disabled SRI BOB, connects it and reads it back. If the read-back differs
    // from op, the next disabled BOB is tried, and false comes only when none takes op.
    for (uint32_t b = 0; b < mNumBobSri && b < MCDS_MAX_NUM_BOB_SRI; ++b) {
        mctrl_opoint_et cur = MCTRL_OPOINT_COMPLEX;
        get_bob_sri_opoint(b, &cur);
        if (cur != MCTRL_OPOINT_DISABLED) continue;
        set_bob_sri_opoint(b, op);
        get_bob_sri_opoint(b, &cur);
        if (cur == op) return true;
    }
    return false;
}
