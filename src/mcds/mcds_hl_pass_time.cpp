// Analysis pass: error messages and ticks, absolute and relative times, status messages,
// data symbols in trace; and the two time repairs the smart display's first pass asks for.
//
// Times count trace-clock ticks per MCDS instance: every message carries the ticks since the
// previous message of its instance, relative time stamps (TSR) carry the low 32 bits of the
// instance's running time.
#include "mcds_hl_decoder.h"

namespace {

// The decoders give instances 0 and 1 only; records put in place by hand are held to that.
inline uint8_t instanceOf(const mcds_msg_st& msg) { return msg.smt.mcds_instance & 1; }

inline bool isMcx(const mcds_msg_st& msg, uint8_t type)
{
    return msg.smt.oblk == MCDS_OBLK_MCX && msg.smt.msg_type == type;
}

// The FIFO-full suspension watchpoint of a recording that halts the device when full: MCX
// watchpoint 5, alone or in a multiple-watchpoint mask.
constexpr uint32_t IFSD_WATCHPOINT = 5;
// Relative stamps are 32 bits wide; the counter wraps only from its upper range to its lower.
constexpr uint32_t TSR_WRAP_FROM_ABOVE = 0x10000000u;
constexpr uint32_t TSR_WRAP_TO_AT_MOST = 0x0FFFFFFFu;
// A stamp a few ticks below the time counted from ticks is the counter's own jitter.
constexpr uint32_t TSR_JITTER_MAX = 3;
// Status values: interrupt service and virtual machine.
constexpr uint32_t DST_ISR_A1G2G = 0x8;
constexpr uint32_t DST_IGNORED_A1G2G = 0x700;
constexpr uint32_t DST_ISR_A3G = 0xF;
constexpr uint32_t DST_IGNORED_A3G = 0xE000;
// Messages searched for the first relative stamp of an instance.
constexpr uint32_t FIRST_TSR_WINDOW = 100;

}  // namespace

void CMcdsHlDecoder::mAnalyzeErrorMessageAndTicks(uint32_t m, bool ifsd)
{
    const mcds_msg_st& msg = mMsg[m];
    mHlMsgAll[m] = mhd_hl_msg_st{};
    switch (msg.smt.msg_type) {
    case MCDS_SMTT_ERR: ++mErrorCounter->etfo; break;
    case MCDS_SMTT_CPU_ERR_PTU: ++mErrorCounter->etfop; break;
    case MCDS_SMTT_TRIF_FIFO_OVERRUN:
        ++mErrorCounter->ecthg;
        mIsIftg = true;
        break;
    case MCDS_SMTT_MCDS_ENDOFTRACE:
        // In a recording with gaps every end of trace is one.
        if (mIsIftg) ++mErrorCounter->ecthg;
        break;
    default: break;
    }
    if (ifsd && msg.smt.oblk == MCDS_OBLK_MCX &&
        ((msg.smt.msg_type == MCDS_SMTT_WPS && msg.data32 == IFSD_WATCHPOINT) ||
         (msg.smt.msg_type == MCDS_SMTT_WPM && (msg.data32 & (1u << IFSD_WATCHPOINT)) != 0))) {
        mHlMsgAll[m].mode |= HMM_IFSD_WP;
        ++mErrorCounter->wctds;
    }
    if (msg.ticks != 0) mHasTicks = true;
}

void CMcdsHlDecoder::mTimesFromTicksBefore(uint32_t end, const int64_t* time_r_start)
{
    // No message before end had ticks: an instance's time changed only at its stamps, whose
    // records hold it.
    int64_t time_r[NUM_MCDS];
    for (uint32_t i = 0; i < NUM_MCDS; ++i) time_r[i] = time_r_start[i];
    for (uint32_t m = 0; m < end; ++m) {
        const uint8_t i = instanceOf(mMsg[m]);
        if (isMcx(mMsg[m], MCDS_SMTT_MCX_TSR)) time_r[i] = mHlMsgAll[m].time_r;
        else mHlMsgAll[m].time_r = time_r[i];
    }
    // Times never run below 0: with ticks every message has one.
    mAllMsgWithTimeTag = true;
}

void CMcdsHlDecoder::mAnalyzeTimeATimeR(uint32_t m)
{
    const mcds_msg_st& msg = mMsg[m];
    mhd_hl_msg_st& hl = mHlMsgAll[m];
    const uint8_t i = instanceOf(msg);
    // No related message yet: the flow, status and link passes fill this in.
    hl.idx_last_ip_msg = IDX_NONE;
    if (mIdxFirstMsg[i] < 0) mIdxFirstMsg[i] = static_cast<int32_t>(m);
    ++mNumMsgMi[i];
    hl.time_r = -1;

    if (isMcx(msg, MCDS_SMTT_MCX_TSR)) {
        mHasTimeR = true;
        const uint32_t v = msg.data32;
        if (mIdxFirstTsrMsg[i] < 0) {
            // Zero stamps before the first real one keep the time at 0.
            mTimeR[i] = v;
            if (v != 0) mIdxFirstTsrMsg[i] = static_cast<int32_t>(m);
        } else {
            const uint32_t old = static_cast<uint32_t>(mTimeR[i]);
            int64_t upper = mTimeR[i] & ~static_cast<int64_t>(0xFFFFFFFF);
            if (v < old && old - v > TSR_JITTER_MAX && v <= TSR_WRAP_TO_AT_MOST && old > TSR_WRAP_FROM_ABOVE)
                upper += static_cast<int64_t>(1) << 32;
            // Any other step back (a restart after a gap) is taken as it stands.
            mTimeR[i] = upper | v;
        }
        // The stamp's own ticks are part of the value.
        hl.time_r = mTimeR[i];
    } else {
        mTimeR[i] += msg.ticks;
    }
    if (isMcx(msg, MCDS_SMTT_MCX_TSA)) mHasTimeA = true;
    if (mHasTicks) hl.time_r = mTimeR[i];
    if (hl.time_r < 0) mAllMsgWithTimeTag = false;
}

CMcdsHlDecoder::DstState::DstState()
{
    for (int32_t& d : last_dst) d = -1;
}

void CMcdsHlDecoder::mAnalyzeDstMessage(uint32_t m, DstState* state)
{
    int32_t* const last_dst = state->last_dst;
    const bool a1g2g = mAurixGen == MKDT_A1G || mAurixGen == MKDT_A2G;
    const uint32_t isr_bits = a1g2g ? DST_ISR_A1G2G : DST_ISR_A3G;
    const uint32_t ignored = a1g2g ? DST_IGNORED_A1G2G : DST_IGNORED_A3G;
    const mcds_msg_st& msg = mMsg[m];
    mhd_hl_msg_st& hl = mHlMsgAll[m];
    if (msg.smt.oblk == MCDS_OBLK_MCDS) {
        // A gap or (first and second generation) a new recording: no status is known.
        if (msg.smt.msg_type == MCDS_SMTT_TRIF_FIFO_OVERRUN ||
            (a1g2g && msg.smt.msg_type == MCDS_SMTT_MCDS_ENDOFTRACE)) {
            for (int32_t i = 0; i < 256; ++i) last_dst[i] = -1;
            return;
        }
    }
    const bool dst = msg.smt.msg_type == MCDS_SMTT_DST;
    if (dst) {
        hl.idx_last_dst_msg = last_dst[msg.smt.opoint];
        hl.vm = 255;
        last_dst[msg.smt.opoint] = static_cast<int32_t>(m);
    }
    if (!mIsPipelineOpoint[msg.smt.opoint]) return;
    const uint8_t i_cpu = mCpuOfOpoint[msg.smt.opoint];
    if (dst) {
        const uint32_t v = msg.data32;
        if ((v & isr_bits) != 0) hl.mode |= HMM_ISR;
        if (!a1g2g && i_cpu <= MAX_CPU_INDEX) mCpu[i_cpu].vm = static_cast<uint8_t>((v >> 5) & 7);
        const int32_t prev = hl.idx_last_dst_msg;
        if (mSmartMsgDisplay && prev >= 0 && ((mMsg[prev].data32 ^ v) & ~ignored) == 0) mSetNoHlMsg(m);
    }
    // A pipeline point without CPU on this generation has no virtual machine.
    hl.vm = i_cpu <= MAX_CPU_INDEX ? mCpu[i_cpu].vm : 255;
}

void CMcdsHlDecoder::mAnalyzeDataSymbolInTrace(const mcds_msg_st& msg)
{
    if (msg.smt.opoint == MCTRL_OPOINT_OTGB) return;
    switch (msg.smt.msg_type) {
    case MCDS_SMTT_DTA:
    case MCDS_SMTT_DTR:
    case MCDS_SMTT_DTRA:
    case MCDS_SMTT_DTW:
    case MCDS_SMTT_DTWA: mDeviceModel->data_addr_in_trace(msg.data32); break;
    default: break;
    }
}

void CMcdsHlDecoder::mAnalyzeMessagesFirst()
{
    // Each message's steps in the order the passes had: errors and ticks write the record whole,
    // times, then status. One walk touches every record once.
    const bool ifsd = mRecbufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD;
    const bool data_addrs = mDeviceModel != nullptr && mDeviceModel->get_record_symbols_in_trace();
    bool ticks = mHasTicks;
    int64_t time_r_start[NUM_MCDS];
    for (uint32_t i = 0; i < NUM_MCDS; ++i) time_r_start[i] = mTimeR[i];
    DstState dst;
    mAllMsgWithTimeTag = true;
    for (uint32_t m = 0; m < mNumMsg; ++m) {
        const mcds_msg_st& msg = mMsg[m];
        mAnalyzeErrorMessageAndTicks(m, ifsd);
        if (mHasTicks && !ticks) {
            // Every record's time follows the ticks when any message has ticks: the messages
            // before the first one with ticks take theirs now.
            mTimesFromTicksBefore(m, time_r_start);
            ticks = true;
        }
        mAnalyzeTimeATimeR(m);
        mAnalyzeDstMessage(m, &dst);
        if (data_addrs) mAnalyzeDataSymbolInTrace(msg);
    }
}

void CMcdsHlDecoder::mAnalyzeHlMsgOnly_TimeRAndTicks(int32_t i_start, uint8_t mcds_instance)
{
    if (i_start < 0 || static_cast<uint32_t>(i_start) >= mNumMsg) return;
    const uint32_t start = static_cast<uint32_t>(i_start);
    const uint32_t end = mNumMsg - start > FIRST_TSR_WINDOW ? start + FIRST_TSR_WINDOW : mNumMsg;
    for (uint32_t t = start; t < end; ++t) {
        if (instanceOf(mMsg[t]) != mcds_instance || !isMcx(mMsg[t], MCDS_SMTT_MCX_TSR)) continue;
        // Before the instance's first stamp its times count from an unknown origin.
        for (uint32_t k = start; k < t; ++k)
            if (instanceOf(mMsg[k]) == mcds_instance) mSetNoHlMsgAndClearHlError(k);
        return;
    }
}

void CMcdsHlDecoder::mAnalyzeHlMsgOnly_TimeRAndTicks_PostTriggerMode(uint8_t mcds_instance)
{
    const int32_t t = mIdxFirstTsrMsg[mcds_instance];
    if (mNumMsgMi[mcds_instance] <= 2 || t <= 0 || static_cast<uint32_t>(t) >= mNumMsg) return;
    // The time of the instance's message before the stamp; message 0 is searched too.
    int64_t prev = 0;
    for (int32_t k = t - 1; k >= 0; --k) {
        if (instanceOf(mMsg[k]) != mcds_instance) continue;
        if (mHlMsgAll[k].time_r >= 0) prev = mHlMsgAll[k].time_r;
        break;
    }
    const int64_t delta = prev + mMsg[t].ticks - mHlMsgAll[t].time_r;
    for (uint32_t k = static_cast<uint32_t>(t); k < mNumMsg; ++k)
        if (instanceOf(mMsg[k]) == mcds_instance && mHlMsgAll[k].time_r >= 0) mHlMsgAll[k].time_r += delta;
}
