// Analysis pass: the trace marker (trigger message, stretch recorded by every MCDS instance).
//
// Runs after the shown-message selection is final: every index of the marker is a
// shown-message index of this analysis.
#include "mcds_hl_decoder.h"

namespace {

// Watchpoints of a mask that can have a description.
constexpr uint32_t WATCHPOINT_BITS = 16;

bool isStampOrEnd(const mcds_msg_st& msg)
{
    return (msg.smt.oblk == MCDS_OBLK_MCX && msg.smt.msg_type == MCDS_SMTT_MCX_TSR) ||
           (msg.smt.oblk == MCDS_OBLK_MCDS && msg.smt.msg_type == MCDS_SMTT_MCDS_ENDOFTRACE);
}

}  // namespace

bool CMcdsHlDecoder::mTriggerWatchpointConfigured()
{
    if (mMcr == nullptr) return false;
    for (uint32_t op = 0; op < 256; ++op) {
        for (uint32_t b = 0; b < WATCHPOINT_BITS; ++b) {
            const mcr_watchp_info_st* w = mMcr->get_watchp_info(static_cast<mctrl_opoint_et>(op), b);
            if (w != nullptr && (w->info & MCR_WATCHP_INFO_TRIGGER_TRACE) != 0) return true;
        }
    }
    return false;
}

void CMcdsHlDecoder::mAnalyzeTraceMarker(bool /*init*/)
{
    mTraceMarker->num_msg = static_cast<int32_t>(mNumHlMsg);
    // The messages are those of this decoding: an index of an earlier one means nothing here.
    mTraceMarker->mi_trigger_trace = -1;
    bool delayed = false;
    if (mMcr != nullptr) {
        mctrl_trg_delay_ctrl_st delay = {};
        mMcr->get_mcx_delay_trigger(&delay);
        delayed = delay.mctrl_delay != MCTRL_DELAYED_TRG_DIS;
    }

    // Devices with two MCDS instances: the stretch in which every instance recorded. Time
    // stamps and the end of trace do not show an instance recording.
    const bool stretch = mSmartMsgDisplay && mDeviceDes != nullptr && mDeviceDes->num_pobs > 4;
    // Without a watchpoint that triggers the trace and without the stretch nothing is looked for.
    const bool trigger = mTriggerWatchpointConfigured();
    int64_t last[NUM_MCDS] = {-1, -1}, first_real[NUM_MCDS] = {-1, -1};
    for (uint32_t ms = 0; (stretch || trigger) && ms < mNumHlMsg; ++ms) {
        const int m = get_ll_msg_index(ms);
        if (m < 0) continue;
        const mcds_msg_st& msg = mMsg[m];
        const uint8_t i = msg.smt.mcds_instance & 1;
        last[i] = ms;
        if (first_real[i] < 0 && !isStampOrEnd(msg)) first_real[i] = ms;

        if (mTraceMarker->mi_trigger_trace >= 0 || !trigger) continue;
        if (msg.smt.msg_type != MCDS_SMTT_WPS && msg.smt.msg_type != MCDS_SMTT_WPM) continue;
        quenta_msg_st rec;
        get_msg(ms, &rec);
        for (uint32_t b = 0; b < WATCHPOINT_BITS; ++b) {
            if ((rec.mt_watch.watchpoints & (1u << b)) == 0) continue;
            const mcr_watchp_info_st* w = mMcr->get_watchp_info(rec.opoint, b);
            if (w == nullptr || (w->info & MCR_WATCHP_INFO_TRIGGER_TRACE) == 0) continue;
            // With a delayed trigger the recording is arranged around the delayed one.
            if (delayed && w->info != MCR_WATCHP_INFO_TRIGGER_TRACE_DELAYED) continue;
            mTraceMarker->mi_trigger_trace = static_cast<int32_t>(ms);
            mTriggerTraceTimeR = mHlMsgAll[m].time_r >= 0 ? mHlMsgAll[m].time_r : 0;
            break;
        }
    }

    if (!stretch) return;
    int64_t start = -1;
    int64_t end = static_cast<int64_t>(mNumHlMsg) - 1;
    for (uint32_t i = 0; i < NUM_MCDS; ++i) {
        if (first_real[i] < 0) continue;
        if (first_real[i] > start) start = first_real[i];
        if (last[i] > 0 && last[i] < end) end = last[i];
    }
    mTraceMarker->mi_all_mcds_start = static_cast<int32_t>(start);
    mTraceMarker->mi_all_mcds_end = static_cast<int32_t>(end);
}
