// First-generation back-end: record buffer and time stamps.
#include <cstring>

#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_internal.h"

using namespace mcr_internal;

namespace {
constexpr uint32_t BASE_ADDR_TCM = 0x9F000000;
constexpr uint32_t BASE_ADDR_XTM_TC29X = 0x9F200000;
constexpr uint32_t BASE_ADDR_XTM = 0x9F100000;
constexpr uint32_t RECBUF_MIN_KB = 8;

// Rounds up to a multiple of 4 KB, for example 9 to 12, while 8 stays 8.
uint64_t roundUpToPage(uint64_t kb) { return (kb + 3) & ~static_cast<uint64_t>(3); }
}  // namespace

void CMcdsConfigRegsA1g::set_recbuf(const mctrl_recbuf_ctrl_st* request)
{
    if (!mBeginSetting()) return;
    // The normalised request is stored before adjustment; its size and memory type are overwritten
    // below with what was actually set up.
    const mctrl_recbuf_ctrl_st req = recbufRequestInSet(request);
    const mctrl_recbuf_ctrl_st* rc = &req;
    mRecBufCtrl = req;

    // A device without XTM (the TC27x, and the generic code) records into the TCM only.
    const bool tcm_only = mIsTc27x() || mXtmSizeKb == 0;
    uint64_t size = rc->size_kb;
    // A size of 0 requests the default: one TCM tile, or the whole XTM.
    if (size == 0) size = tcm_only ? mTcmTileSizeKb : mXtmSizeKb;
    if (size < RECBUF_MIN_KB) size = RECBUF_MIN_KB;
    uint64_t start = roundUpToPage(rc->addr_kb_start);
    size = roundUpToPage(size);

    const mctrl_recbuf_et mode = rc->mctrl_recbuf;
    bool xtm;
    if (tcm_only) {
        xtm = false;
    } else if (mode == MCTRL_RECBUF_FIFO_IFTG || mode == MCTRL_RECBUF_FIFO_IFSD) {
        xtm = true;
    } else if (rc->mem_type == MCTRL_RECBUF_TCM) {
        xtm = false;
    } else if (rc->mem_type == MCTRL_RECBUF_XTM) {
        xtm = true;
    } else {
        // With memory type left open, XTM is chosen when the requested start plus size fits in the
        // XTM.
        xtm = size + static_cast<uint64_t>(rc->addr_kb_start) <= mXtmSizeKb;
    }

    uint32_t bot;
    uint32_t top;
    if (xtm) {
        // XTM always takes the whole XTM, whatever was requested, in a window centred on the TCM
        // tile size. Example: tile 256 KB and XTM 128 KB give half 64, bot 192*1024 and top
        // 320*1024 - 1.
        size = mXtmSizeKb;
        const uint32_t half = mXtmSizeKb / 2u;
        bot = (mTcmTileSizeKb - half) * 1024u;
        top = (mTcmTileSizeKb + half) * 1024u - 1;
        mRecBufCtrl.mem_type = MCTRL_RECBUF_XTM;
    } else {
        const uint64_t tcm = mTcmSizeKb;
        // A TCM window is clamped to the end of the TCM. A start too near the end moves back to
        // the last 8 KB; for example, TCM 64, start 60 gives start 56, size 8. Otherwise the size
        // is cut to fit.
        if (tcm < start + RECBUF_MIN_KB) {
            start = tcm - RECBUF_MIN_KB;
            size = RECBUF_MIN_KB;
        } else if (tcm < start + size) {
            size = tcm - start;
        }
        // Bounds are byte offsets, and top is inclusive.
        bot = static_cast<uint32_t>(start * 1024);
        top = static_cast<uint32_t>((start + size) * 1024 - 1);
        mRecBufCtrl.mem_type = MCTRL_RECBUF_TCM;
    }
    mMcdsReg[RS_MCDS_FIFOBOT] = bot;
    mMcdsReg[RS_MCDS_FIFOTOP] = top;
    mRecBufCtrl.size_kb = static_cast<uint32_t>(size);

    // The trigger trace position is written after the window, since it depends on the new bounds.
    mSetRecBufTriggerTracePosition();

    switch (mode) {
    case MCTRL_RECBUF_STOP_FULL: mMcdsReg[RS_MCDS_MCXACT29] = RV_MCXACT29_RECBUF_STOP_FULL; break;
    case MCTRL_RECBUF_CIRCULAR: mMcdsReg[RS_MCDS_MCXACT29] = RV_MCXACT29_RECBUF_CIRCULAR; break;
    case MCTRL_RECBUF_FIFO_IFTG: mMcdsReg[RS_MCDS_MCXACT29] = RV_MCXACT29_RECBUF_IFTG; break;
    case MCTRL_RECBUF_FIFO_IFSD: mMcdsReg[RS_MCDS_MCXACT29] = RV_MCXACT29_RECBUF_IFSD; break;
    default: mRegSetResetValue(RS_MCDS_MCXACT29); break;  // COMPLEX and values outside the set
    }

    // Only IFSD writes the suspend registers; other modes put them back to reset so get_recbuf's
    // checks tell the modes apart.
    if (mode == MCTRL_RECBUF_FIFO_IFSD) {
        mMcdsReg[RS_MCDS_MCXACT9] = RV_MCXACT9_IFSD;
        mMcdsReg[RS_MCDS_MCXACT31] = RV_MCXACT31_IFSD_SUSPEND;
        mMcdsReg[RS_MCDS_MCXCCL14] = RV_MCXCCL14_IFSD_SUSPEND;
        mMcdsReg[RS_MCDS_MCXEVT23] = RV_MCXEVT23_IFSD_SUSPEND;
        mMcdsReg[RS_MCDS_MCXLMT14] = RV_MCXLMT14_IFSD_SUSPEND;
    } else {
        mRegSetResetValue(RS_MCDS_MCXACT9);
        mRegSetResetValue(RS_MCDS_MCXACT31);
        mRegSetResetValue(RS_MCDS_MCXCCL14);
        mRegSetResetValue(RS_MCDS_MCXEVT23);
        mRegSetResetValue(RS_MCDS_MCXLMT14);
    }
    // Both FIFO modes enable the FIFO warning event.
    if (mode == MCTRL_RECBUF_FIFO_IFTG || mode == MCTRL_RECBUF_FIFO_IFSD)
        mMcdsReg[RS_MCDS_MCXEVT16] = RV_MCXEVT16_FIFOWARN0;
    else
        mRegSetResetValue(RS_MCDS_MCXEVT16);
}

void CMcdsConfigRegsA1g::get_recbuf(mctrl_recbuf_ctrl_st* recbuf_ctrl)
{
    std::memset(recbuf_ctrl, 0, sizeof(*recbuf_ctrl));
    recbuf_ctrl->mctrl_recbuf = MCTRL_RECBUF_COMPLEX;
    recbuf_ctrl->mctrl_tritra = MCTRL_TRITRA_COMPLEX;
    const uint32_t bot = mMcdsReg[RS_MCDS_FIFOBOT];
    const uint32_t top = mMcdsReg[RS_MCDS_FIFOTOP];
    const uint32_t evt1 = mMcdsReg[RS_MCDS_MCXEVT1];
    // Returns an all-zero control with COMPLEX modes when top holds the "not configured" marker or
    // MCXEVT1 holds a value other than 0 or ON.
    if (top == FIFOTOP_NOT_CONFIGURED || (evt1 != 0 && evt1 != RV_MCXEVT1_ON)) return;
    if (top <= bot) return;  // no window: answered like a buffer that was never configured

    std::memset(&mRecBufCtrl, 0, sizeof(mRecBufCtrl));
    // The window is inclusive, so bot 0 and top 8191 give 8 KB.
    mRecBufCtrl.size_kb = static_cast<uint32_t>((static_cast<uint64_t>(top) - bot + 1) / 1024);
    const uint32_t half = mXtmSizeKb / 2u;
    if (mRecBufIsXtmWindow(bot, top)) {
        mRecBufCtrl.mem_type = MCTRL_RECBUF_XTM;
        mRecBufCtrl.base_addr = mIsTc29x() ? BASE_ADDR_XTM_TC29X : BASE_ADDR_XTM;
        // Inverts set_recbuf's XTM window: with tile 256 and XTM 128, bot 192*1024 gives 192 + 64
        // - 256 = 0.
        mRecBufCtrl.addr_kb_start = bot / 1024 + half - mTcmTileSizeKb;
    } else {
        mRecBufCtrl.mem_type = MCTRL_RECBUF_TCM;
        mRecBufCtrl.base_addr = BASE_ADDR_TCM;
        mRecBufCtrl.addr_kb_start = bot / 1024;
    }

    const uint32_t m = mMcdsReg[RS_MCDS_MCXACT29] & 0xFF;
    const bool evt16_reset = mRegCheckHasResetValue(RS_MCDS_MCXEVT16);
    const bool act31_reset = mRegCheckHasResetValue(RS_MCDS_MCXACT31);
    const bool evt16_fifo = mMcdsReg[RS_MCDS_MCXEVT16] == RV_MCXEVT16_FIFOWARN0;
    // A mode is recognised only when its companion registers match what set_recbuf writes for it;
    // any mismatch reads as COMPLEX.
    if (m == RV_MCXACT29_RECBUF_STOP_FULL && evt16_reset && act31_reset) {
        mRecBufCtrl.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    } else if (m == RV_MCXACT29_RECBUF_CIRCULAR && evt16_reset && act31_reset) {
        mRecBufCtrl.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    } else if (m == RV_MCXACT29_RECBUF_IFTG && evt16_fifo && act31_reset) {
        mRecBufCtrl.mctrl_recbuf = MCTRL_RECBUF_FIFO_IFTG;
    } else if (m == RV_MCXACT29_RECBUF_IFSD && mRecBufIfsdSetUp()) {
        mRecBufCtrl.mctrl_recbuf = MCTRL_RECBUF_FIFO_IFSD;
    } else {
        mRecBufCtrl.mctrl_recbuf = MCTRL_RECBUF_COMPLEX;
    }

    mGetRecBufTriggerTracePosition();
    *recbuf_ctrl = mRecBufCtrl;

    // The IFSD watchpoint state is refreshed after the result is copied out, from the freshly
    // decoded mRecBufCtrl.
    mUpdateIfsdWatchp();
}
