// Message records for the host: one flat record per shown message, built on request from the
// low-level message and its analysis record. get_msg fills the fields every record shares and
// picks the record type; each type with a member has a view of its own.
#include <cstring>

#include "mcds_hl_decoder.h"

namespace {

constexpr uint32_t WATCHPOINT_BITS = 16;
// Watchpoints that report a reset: SPB watchpoint 2 on the first and second generation, a
// CPU's watchpoint 5 on the third generation and RC1. They are shown as the MCDS's virtual
// reset watchpoint.
constexpr uint32_t WP_RESET_SPB_A1G2G = 2;
constexpr uint32_t WP_RESET_CPU_A3G = 5;

}  // namespace

uint32_t get_first_watchpoint_index(uint32_t watchpoints)
{
    for (uint32_t b = 0; b < WATCHPOINT_BITS; ++b)
        if ((watchpoints & (1u << b)) != 0) return b;
    return WATCHPOINT_BITS;
}

int32_t CMcdsHlDecoder::get_msg(uint32_t mi, quenta_msg_st* msg)
{
    if (msg == nullptr) return -1;
    std::memset(msg, 0, sizeof *msg);
    msg->index = 0xFFFFFFFFu;
    const int m = get_ll_msg_index(mi);
    if (m < 0 || mHlMsgAll == nullptr || static_cast<uint32_t>(m) >= mNumHlMsgAllocated) return -1;
    const mcds_msg_st& ll = mMsg[m];
    const mhd_hl_msg_st& hl = mHlMsgAll[m];
    const uint8_t type = ll.smt.msg_type;

    msg->index = mi;
    msg->time_r = -1;
    // A time counted from ticks means something only where ticks were recorded and, without
    // relative stamps, only without gaps.
    const bool tsr = ll.smt.oblk == MCDS_OBLK_MCX && type == MCDS_SMTT_MCX_TSR;
    if ((mHasTimeR && (tsr || mHasTicks)) || (!mHasTimeR && mHasTicks && !mIsIftg)) msg->time_r = hl.time_r;
    msg->opoint = static_cast<mctrl_opoint_et>(ll.smt.opoint);
    msg->oblock = static_cast<uint8_t>((ll.smt.mcds_instance & 1) * 64);
    msg->res_dbg = static_cast<uint8_t>(ll.stc);

    switch (type) {
    case MCDS_SMTT_UNKNOWN:
        msg->msg_type = (ll.stc & 0xF000) == 0xE000 ? MCTRL_MT_ERROR_MSG_OTHER : MCTRL_MT_UNKNOWN;
        break;
    case MCDS_SMTT_MCDS_SKIP: msg->msg_type = MCTRL_MT_IGNORE; break;
    case MCDS_SMTT_MCDS_ENDOFTRACE:
        // The end of one stretch of a recording with gaps.
        msg->msg_type = mIsIftg ? MCTRL_MT_IFTG : MCTRL_MT_ENDOFTRACE;
        break;
    case MCDS_SMTT_TRIF_FIFO_OVERRUN:
        msg->msg_type = MCTRL_MT_IFTG;
        msg->mt_iftg.tbuf_index = ll.smt.mcds_instance;
        break;
    case MCDS_SMTT_MCX_TSA:
    case MCDS_SMTT_MCX_TSR:
        msg->msg_type = MCTRL_MT_TIME;
        msg->mt_time.time = ll.data32;
        msg->mt_time.is_tsa = type == MCDS_SMTT_MCX_TSA;
        break;
    case MCDS_SMTT_CPU_IPA:
    case MCDS_SMTT_CPU_IPC:
    case MCDS_SMTT_CPU_IPE:
    case MCDS_SMTT_CPU_IPI:
    case MCDS_SMTT_CPU_IPR:
        msg->msg_type = MCTRL_MT_PTU;
        mGetMsgPtu(static_cast<uint32_t>(m), msg);
        break;
    case MCDS_SMTT_DTWA:
    case MCDS_SMTT_DTWD:
    case MCDS_SMTT_DTW:
    case MCDS_SMTT_DTRA:
    case MCDS_SMTT_DTRD:
    case MCDS_SMTT_DTR:
        msg->msg_type = ll.smt.opoint == MCTRL_OPOINT_OTGB ? MCTRL_MT_OTGB : MCTRL_MT_DATA;
        mGetMsgData(static_cast<uint32_t>(m), msg);
        break;
    case MCDS_SMTT_DTA:
        msg->msg_type = MCTRL_MT_DATA;
        mGetMsgData(static_cast<uint32_t>(m), msg);
        break;
    case MCDS_SMTT_WPS:
    case MCDS_SMTT_WPM:
        msg->msg_type = MCTRL_MT_WATCH;
        mGetMsgWatch(static_cast<uint32_t>(m), mi, msg);
        break;
    case MCDS_SMTT_EVC:
        msg->msg_type = MCTRL_MT_COUNTER;
        msg->mt_counter.index = ll.sideband;
        msg->mt_counter.value = ll.data32;
        break;
    case MCDS_SMTT_DST:
        msg->msg_type = MCTRL_MT_STATUS;
        mGetMsgStatus(static_cast<uint32_t>(m), msg);
        break;
    case MCDS_SMTT_CPU_ERR_PTU: msg->msg_type = MCTRL_MT_ERROR_MSG_FIFO_PTU; break;
    case MCDS_SMTT_ERR: msg->msg_type = MCTRL_MT_ERROR_MSG_FIFO; break;
    default: msg->msg_type = MCTRL_MT_UNKNOWN; break;
    }
    return static_cast<int32_t>(mi);
}

void CMcdsHlDecoder::mGetMsgWatch(uint32_t m, uint32_t mi, quenta_msg_st* msg)
{
    const mcds_msg_st& ll = mMsg[m];
    quenta_mt_watch& w = msg->mt_watch;
    w.trigger_trace = static_cast<int64_t>(mi) == mTraceMarker.mi_trigger_trace;
    uint32_t mask = 0;
    if (ll.smt.msg_type == MCDS_SMTT_WPM) mask = ll.data32;
    else if (ll.data32 < 32) mask = 1u << ll.data32;
    uint32_t wp = get_first_watchpoint_index(mask);
    mctrl_opoint_et point = static_cast<mctrl_opoint_et>(ll.smt.opoint);
    const bool a1g2g = mAurixGen == MKDT_A1G || mAurixGen == MKDT_A2G;
    const bool a3g_rc1 = mAurixGen == MKDT_A3G || mAurixGen == MKDT_RC1;
    if ((a1g2g && ll.smt.oblk == MCDS_OBLK_SPB && wp == WP_RESET_SPB_A1G2G) ||
        (a3g_rc1 && ll.smt.oblk == MCDS_OBLK_CPU && wp == WP_RESET_CPU_A3G)) {
        point = MCTRL_OPOINT_MCDS;
        wp = MCR_WATCHP_MVIRT_RESET;
        mask = 1u << MCR_WATCHP_MVIRT_RESET;
    }
    w.watchpoints = mask;
    // The description names the point a hit is attributed to; a watchpoint the point does
    // not have has none.
    if (mMcr != nullptr && wp < WATCHPOINT_BITS) {
        if (const mcr_watchp_info_st* info = mMcr->get_watchp_info(point, wp)) msg->opoint = info->opoint;
    }
    if (mHlMsgAll[m].mode == HMM_IFSD_WP) w.ifsd = 1;
    if (msg->opoint == MCTRL_OPOINT_DISABLED) msg->opoint = point;
}

// Views of the data, trigger-bus, status and program-trace records: so far these records
// carry their type and the common fields.
void CMcdsHlDecoder::mGetMsgData(uint32_t /*m*/, quenta_msg_st* /*msg*/) {}

void CMcdsHlDecoder::mGetMsgStatus(uint32_t /*m*/, quenta_msg_st* /*msg*/) {}

void CMcdsHlDecoder::mGetMsgPtu(uint32_t /*m*/, quenta_msg_st* /*msg*/) {}
