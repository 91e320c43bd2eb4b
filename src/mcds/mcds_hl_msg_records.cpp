// Message records for the host: one flat record per shown message, built on request from the
// low-level message and its analysis record. get_msg fills the fields every record shares and
// picks the record type; each type with a member has a view of its own. The walk to the next
// or previous message of a point builds the records of its candidates.
#include <cstring>

#include "mcds_hl_decoder.h"

namespace {

constexpr uint32_t WATCHPOINT_BITS = 16;
// Watchpoints that report a reset: SPB watchpoint 2 on the first and second generation, a
// CPU's watchpoint 5 on the third generation and RC1. They are shown as the MCDS's virtual
// reset watchpoint.
constexpr uint32_t WP_RESET_SPB_A1G2G = 2;
constexpr uint32_t WP_RESET_CPU_A3G = 5;
// Trigger-bus messages carry 8 in data32 when the upper 32 bits of their value are valid.
constexpr uint32_t OTGB2_VALID = 8;

bool carriesData(uint8_t type)
{
    return type == MCDS_SMTT_DTWD || type == MCDS_SMTT_DTW || type == MCDS_SMTT_DTRD || type == MCDS_SMTT_DTR;
}
bool carriesAddr(uint8_t type)
{
    return type == MCDS_SMTT_DTWA || type == MCDS_SMTT_DTW || type == MCDS_SMTT_DTRA || type == MCDS_SMTT_DTR;
}
bool isRead(uint8_t type) { return type >= MCDS_SMTT_DTRA && type <= MCDS_SMTT_DTR; }

// The value cut to its byte count: 1, 2 and 4 bytes the low bits, 8 (and any larger count)
// all; other counts, which no decoder produces, the low bytes of that count.
uint64_t cutToBytes(uint64_t value, uint8_t num_bytes)
{
    return num_bytes >= 8 ? value : value & ((uint64_t{1} << (8u * num_bytes)) - 1);
}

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
    w.trigger_trace = static_cast<int64_t>(mi) == mTraceMarker->mi_trigger_trace;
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

void CMcdsHlDecoder::mGetMsgData(uint32_t m, quenta_msg_st* msg)
{
    const mcds_msg_st& ll = mMsg[m];
    const uint8_t type = ll.smt.msg_type;
    if (type == MCDS_SMTT_DTA) {
        mGetMsgDta(m, msg);
        return;
    }
    quenta_mt_data& d = msg->mt_data;
    if (carriesData(type)) {
        d.num_bytes = ll.num_bytes;
        d.data = cutToBytes(ll.data64, ll.num_bytes);
    }
    if (ll.smt.opoint == MCTRL_OPOINT_OTGB) {
        // The value lands in otgb[0], otgb[1] and otgb2; address, direction and sideband
        // would overwrite otgb2_valid and the sources.
        quenta_mt_otgb& o = msg->mt_otgb;
        o.otgb2_valid = ll.data32 == OTGB2_VALID;
        if (mMcr != nullptr) mMcr->get_otgb_src(o.otgb_src);
        o.otgb_src[2] = MCTRL_OTGB_SRC_DISABLED;
        return;
    }
    if (carriesAddr(type)) {
        d.addr = ll.data32;
        d.addr_valid = 1;
    }
    d.r_not_w = isRead(type);
    mSetMtDataSideband(m, msg);
}

void CMcdsHlDecoder::mGetMsgDta(uint32_t m, quenta_msg_st* msg)
{
    const mcds_msg_st& ll = mMsg[m];
    const mhd_hl_msg_st& hl = mHlMsgAll[m];
    quenta_mt_data& d = msg->mt_data;
    d.addr = ll.data32;
    d.addr_valid = 1;
    d.r_not_w = 255;  // the direction comes with the data message
    const int32_t k = hl.idx_dtd_msg;
    if (hl.mode == HMM_DTD_LINKED && mIsLinkedMsg(k) && static_cast<uint32_t>(k) > m) {
        const mcds_msg_st& dtd = mMsg[k];
        const uint8_t t = dtd.smt.msg_type;
        if (dtd.smt.oblk == ll.smt.oblk && dtd.smt.opoint == ll.smt.opoint &&
            (t == MCDS_SMTT_DTWD || t == MCDS_SMTT_DTRD)) {
            d.data = dtd.data64;
            d.num_bytes = dtd.num_bytes;
            d.r_not_w = t == MCDS_SMTT_DTRD;
        }
    }
    mSetMtDataSideband(m, msg);
}

void CMcdsHlDecoder::mSetMtDataSideband(uint32_t m, quenta_msg_st* msg)
{
    const mcds_msg_st& ll = mMsg[m];
    quenta_mt_data& d = msg->mt_data;
    d.sideband = ll.sideband;
    // A zero sideband of a point the configuration gives no sideband is no sideband.
    if (ll.sideband != 0 || (ll.smt.opoint != MCTRL_OPOINT_DISABLED && mSidebandValidPerOpoint[ll.smt.opoint] != 0))
        d.sideband_valid = ll.sideband_valid;
    // The TC49aa A-step leaves bits 6 and 7 of the sideband of the low masters clear.
    if (mDeviceType == MCDS_DEC_DEVICE_TC49AA_A && ((d.sideband & 0x1FFEu) >> 1) <= 12) d.sideband |= 0xC0u;
}

void CMcdsHlDecoder::mGetMsgStatus(uint32_t m, quenta_msg_st* msg)
{
    const mcds_msg_st& ll = mMsg[m];
    const mhd_hl_msg_st& hl = mHlMsgAll[m];
    quenta_mt_status& st = msg->mt_status;
    st.value = ll.data32;
    st.vm = hl.vm;
    const int32_t p = hl.idx_last_dst_msg;
    if (mIsLinkedMsg(p) && mMsg[p].smt.msg_type == MCDS_SMTT_DST) {
        st.value_last = mMsg[p].data32;
        st.value_last_valid = 1;
    } else {
        st.value_last = 0xFFFFFFFFu;
        st.value_last_valid = 0;
    }
}

void CMcdsHlDecoder::mGetMsgPtu(uint32_t m, quenta_msg_st* msg)
{
    const mcds_msg_st& ll = mMsg[m];
    const mhd_hl_msg_st& hl = mHlMsgAll[m];
    const uint8_t type = ll.smt.msg_type;
    quenta_mt_ptu& p = msg->mt_ptu;
    p.vm = hl.vm;
    // A point without CPU index (0xFF) has no CPU entry and no program-flow analysis.
    const uint8_t i_cpu = mGetCpuIndex(&ll.smt);
    const bool cpu_known = i_cpu <= MAX_CPU_INDEX;
    const int32_t prev = hl.idx_last_ip_msg;
    if (mIsLinkedMsg(prev) && mMsg[prev].smt.msg_type == MCDS_SMTT_CPU_IPE) p.start_of_trace = 1;
    if (cpu_known && type == MCDS_SMTT_CPU_IPA && mCpu[i_cpu].first_ipa == m) p.start_of_trace = 1;
    if (type == MCDS_SMTT_CPU_IPE) {
        // The end of a trace never starts one, also right after another end.
        p.end_of_trace = 1;
        p.start_of_trace = 0;
    }
    if ((hl.mode & HMM_CFT) != 0) {
        mGetMsgPtuCft(m, msg);
    } else if (type == MCDS_SMTT_CPU_IPA) {
        mGetMsgPtuIpa(m, i_cpu, msg);
    } else if (type == MCDS_SMTT_CPU_IPE || type == MCDS_SMTT_CPU_IPI) {
        mGetMsgPtuIpie(m, i_cpu, msg);
    }
    // IPC and IPR come only from call-flow trace: without the mark the subtype stays unknown.
}

void CMcdsHlDecoder::mGetMsgPtuCft(uint32_t m, quenta_msg_st* msg)
{
    const mcds_msg_st& ll = mMsg[m];
    const mhd_hl_msg_st& hl = mHlMsgAll[m];
    quenta_mt_ptu& p = msg->mt_ptu;
    const uint32_t source = hl.ip_made != ADDR_INVALID ? hl.ip_made : ll.data32;
    switch (ll.smt.msg_type) {
    case MCDS_SMTT_CPU_IPA:
        if (hl.ip_made != ADDR_INVALID && hl.fit == TFIT_CALL) {
            p.subtype = MCTRL_MSTP_CFT_CALL;
            p.mstp_cft_call.source = hl.ip_made;
            p.mstp_cft_call.target = hl.ip_next;
        } else {
            p.subtype = MCTRL_MSTP_CFT_SAMPLE;
            p.mstp_cft_sample.sample = source;
        }
        break;
    case MCDS_SMTT_CPU_IPC:
        p.subtype = MCTRL_MSTP_CFT_CALL;
        p.mstp_cft_call.source = source;
        p.mstp_cft_call.target = static_cast<uint32_t>(ll.data64);
        break;
    case MCDS_SMTT_CPU_IPR:
        p.subtype = MCTRL_MSTP_CFT_RET;
        p.mstp_cft_ret.source = source;
        p.mstp_cft_ret.target = static_cast<uint32_t>(ll.data64);
        break;
    case MCDS_SMTT_CPU_IPE:
        p.subtype = MCTRL_MSTP_CFT_SAMPLE;
        p.mstp_cft_sample.sample = 0;
        break;
    default:  // IPI: only those of count 0 exist in call-flow trace, and the analysis hides them
        break;
    }
}

void CMcdsHlDecoder::mGetMsgPtuIpa(uint32_t m, uint8_t i_cpu, quenta_msg_st* msg)
{
    const mcds_msg_st& ll = mMsg[m];
    const mhd_hl_msg_st& hl = mHlMsgAll[m];
    const uint32_t addr_end = hl.ip_made != ADDR_INVALID ? hl.ip_made : ll.data32;
    if (addr_end == ADDR_INVALID) return;
    bool has_start = false, skip = false;
    uint32_t start = 0;
    const int32_t p = hl.idx_last_ip_msg;
    if (mIsLinkedMsg(p)) {
        const uint8_t pt = mMsg[p].smt.msg_type;
        if (pt == MCDS_SMTT_CPU_IPA && mMsg[p].data32 < addr_end) {
            start = mMsg[p].data32;  // its instruction was shown with it
            has_start = skip = true;
        } else if (pt == MCDS_SMTT_CPU_IPI && mHlMsgAll[p].ip_next != ADDR_INVALID && mHlMsgAll[p].ip_next <= addr_end) {
            start = mHlMsgAll[p].ip_next;
            has_start = true;
        }
    }
    if (has_start && !mIsSequential(i_cpu, start, addr_end)) has_start = skip = false;
    if (!has_start) start = addr_end;  // a run of one instruction
    mGetMsgPtuSequence(i_cpu, start, addr_end, skip, msg);
}

void CMcdsHlDecoder::mGetMsgPtuIpie(uint32_t m, uint8_t i_cpu, quenta_msg_st* msg)
{
    const mhd_hl_msg_st& hl = mHlMsgAll[m];
    const uint32_t start = hl_ip_inc_start(m);
    const uint32_t end = hl.ip_made;
    if (start == ADDR_INVALID || end == ADDR_INVALID) return;
    const int32_t p = hl.idx_last_ip_msg;
    const bool skip = start < end && mIsLinkedMsg(p) && mMsg[p].smt.msg_type == MCDS_SMTT_CPU_IPA &&
                      mMsg[p].data32 == start;
    mGetMsgPtuSequence(i_cpu, start, end, skip, msg);
}

void CMcdsHlDecoder::mGetMsgPtuSequence(uint8_t i_cpu, uint32_t addr_start, uint32_t addr_end, bool skip_first_instr,
                                        quenta_msg_st* msg)
{
    quenta_mt_ptu& p = msg->mt_ptu;
    p.subtype = MCTRL_MSTP_SEQUENCE;
    p.mstp_sequence.first = addr_start;
    p.mstp_sequence.last = addr_end;
    if (!skip_first_instr || addr_start == addr_end || i_cpu > MAX_CPU_INDEX || mDeviceModel == nullptr) return;
    uint64_t value = 0;
    if (!mCodeWordAt(i_cpu, addr_start, &value)) return;
    // The size bit of the first halfword; a first instruction that reaches past the end leaves
    // the run as it is.
    const uint32_t size = (value & 1) != 0 ? 4 : 2;
    if (uint64_t{addr_start} + size <= addr_end) p.mstp_sequence.first = addr_start + size;
}

bool CMcdsHlDecoder::mIsSequential(uint8_t i_cpu, uint32_t addr_start, uint32_t addr_end)
{
    if (addr_end < addr_start) return false;
    if (addr_end == addr_start) return true;
    if (i_cpu > MAX_CPU_INDEX || mDeviceModel == nullptr) return false;
    if (const CMcdsInstrCache::Line* line = mInstr.find_line(i_cpu, addr_start, addr_end)) return line->straight;
    const CMcdsInstrCache::WalkStart start = mInstr.walk_start();
    const bool straight = mWalkStraight(i_cpu, addr_start, addr_end);
    mInstr.keep_line({0, addr_start, addr_end, i_cpu, straight}, start);
    return straight;
}

bool CMcdsHlDecoder::mWalkStraight(uint8_t i_cpu, uint32_t addr_start, uint32_t addr_end)
{
    uint32_t addr = addr_start;
    for (uint32_t n = 0; n < MAX_SEQUENTIAL_INSTR; ++n) {
        const CMcdsInstrCache::Instr& in = mInstr.get(i_cpu, addr);
        if (!in.has_code() || in.word != in.word_aux) return false;
        const tricore_instr_size size = static_cast<tricore_instr_size>(in.size);
        if (size != INSTR_SIZE_16BIT && size != INSTR_SIZE_32BIT) return false;
        tricore_flow_instr_type_et flow = TFIT_NONE;
        uint32_t target = 0;
        bool absolute = false;
        if (in.instruction_info(&flow, &target, &absolute) && flow != TFIT_BRANCH) return false;
        const uint64_t next = uint64_t{addr} + size;
        if (next == addr_end) return true;
        if (next > addr_end) return false;  // stepped over the end
        addr = static_cast<uint32_t>(next);
    }
    return false;
}

int32_t CMcdsHlDecoder::mGetMsgNextPrevious(const quenta_msg_st* msg_ref, quenta_msg_st* msg, bool next_not_previous)
{
    if (msg == nullptr) return -1;
    if (msg_ref == nullptr) {
        std::memset(msg, 0, sizeof *msg);
        msg->index = 0xFFFFFFFFu;
        return -1;
    }
    const quenta_msg_st ref = *msg_ref;  // msg may be the reference
    std::memset(msg, 0, sizeof *msg);
    msg->index = 0xFFFFFFFFu;
    const uint32_t num = mNumHlMsg;
    if (ref.index >= num) return -1;
    const int64_t step = next_not_previous ? 1 : -1;
    for (int64_t i = int64_t{ref.index} + step; i >= 0 && i < int64_t{num}; i += step) {
        const int m = get_ll_msg_index(static_cast<uint32_t>(i));
        if (m < 0) continue;
        if (ref.opoint != MCTRL_OPOINT_DISABLED && mMsg[m].smt.opoint != ref.opoint) continue;
        if (get_msg(static_cast<uint32_t>(i), msg) < 0) continue;
        if (ref.msg_type != MCTRL_MT_UNKNOWN) {
            // A watchpoint record may carry the point of its description instead of its own.
            if (msg->msg_type != ref.msg_type ||
                (ref.opoint != MCTRL_OPOINT_DISABLED && msg->opoint != ref.opoint))
                continue;
        }
        return static_cast<int32_t>(i);
    }
    std::memset(msg, 0, sizeof *msg);
    msg->index = 0xFFFFFFFFu;
    return -1;
}

void CMcdsHlDecoder::read_rows_code()
{
    if (mDeviceModel == nullptr) return;
    for (uint32_t mi = 0; mi < mNumHlMsg; ++mi) {
        const int mm = get_ll_msg_index(mi);
        if (mm < 0) continue;
        const uint32_t m = static_cast<uint32_t>(mm);
        const mcds_msg_st& msg = mMsg[m];
        if (msg.smt.oblk != MCDS_OBLK_CPU || msg.smt.msg_type < MCDS_SMTT_CPU_IPA || msg.smt.msg_type > MCDS_SMTT_CPU_IPR)
            continue;
        const uint8_t i_cpu = mGetCpuIndex(&msg.smt);
        if (i_cpu > MAX_CPU_INDEX) continue;
        const mhd_hl_msg_st& hl = mHlMsgAll[m];
        // The record, the listing and the symbol of an IPI or IPE show the run the analysis
        // walked, up to the instruction it found at its end.
        if (msg.smt.msg_type != MCDS_SMTT_CPU_IPA && (hl.mode & HMM_CFT) == 0) continue;
        // The program-trace view of the record (an IPA's run walks the code before it) and the
        // symbol the row looks up for it.
        quenta_msg_st q{};
        q.msg_type = MCTRL_MT_PTU;
        mGetMsgPtu(m, &q);
        const uint32_t at = mcds_ptu_symbol_addr(q);
        // Where the four bytes at the address were looked up already, the symbol's lookup
        // takes that answer.
        if (at != 0 && mInstr.find(i_cpu, at) == nullptr) {
            mdm_content_st content;
            mDeviceModel->get_content_code(i_cpu, at, 2, &content, nullptr, nullptr);
        }
        // The instruction lines of its texts.
        if (msg.smt.msg_type == MCDS_SMTT_CPU_IPA) mInstr.get(i_cpu, msg.data32);
        if (hl.ip_made != ADDR_INVALID) mInstr.get(i_cpu, hl.ip_made);
        if ((hl.mode & HMM_CFT) != 0 && hl.ip_next != ADDR_INVALID) mInstr.get(i_cpu, hl.ip_next);
    }
}
