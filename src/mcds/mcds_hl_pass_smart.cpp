// Analysis passes of the smart message display: the device-specific filter (both display
// modes), hiding and linking before the selection is built (mSelectShownMessages lists every
// message left without HMM_NO_HL_MSG right after the first pass), the time order of two MCDS
// instances and the suspension time of FIFO recordings.
//
// Smart display hides what carries no information for a reader of program flow and data
// traffic: repeated status, address halves a full message repeats, artefacts of the trace unit
// around device suspension and virtual-machine switches, messages before the first usable time.
#include <algorithm>

#include "mcds_hl_decoder.h"

namespace {

// The state-condition-off message: MCX watchpoint 7 among the first messages of a recording.
constexpr uint32_t WPS_STATE_OFF = 7;
constexpr uint32_t STATE_OFF_WINDOW = 4;
// MCX watchpoint 3 of the TC4Dx part is internal to the trace unit.
constexpr uint32_t WP_TC4D_INTERNAL = 3;
// Bit 3 of a bus status is a retry indication.
constexpr uint32_t BUS_DST_RETRY = 0x8;
constexpr uint32_t SPB_RETRY_WINDOW = 20;
constexpr uint32_t DTA_LINK_WINDOW = 16;
constexpr uint32_t VM_SEARCH_WINDOW = 10;
constexpr uint32_t INITIAL_TSR_WINDOW = 20;
// The suspension filter looks at the messages m + 1 to m + 31.
constexpr uint32_t IFSD_WINDOW = 31;
// Halt bit of a CPU status.
constexpr uint32_t DST_HALT_A1G2G = 0x4;
constexpr uint32_t DST_HALT_A3G = 0x1000;
constexpr uint8_t VM_NONE = 255;

inline bool isMcx(const mcds_msg_st& msg, uint8_t type)
{
    return msg.smt.oblk == MCDS_OBLK_MCX && msg.smt.msg_type == type;
}

}  // namespace

// ---------------------------------------------------------------------------
// Device-specific filter: virtual-machine switches of the TC49aa and TC4Dx parts
// ---------------------------------------------------------------------------

void CMcdsHlDecoder::mAnalyzeDeviceSpecificMessageFilter()
{
    if (mkdt_is_tc49a(mDeviceType) || mkdt_is_tc4d(mDeviceType)) mAnalyzeHlMsgOnly_Tc49aTc4d_VmState();
}

void CMcdsHlDecoder::mAnalyzeHlMsgOnly_Tc49aTc4d_VmState()
{
    if (mMcr == nullptr) return;
    // Per CPU the virtual machines its program trace excludes.
    uint8_t vm_excluded[NUM_CPU_ENTRIES] = {};
    const mctrl_opoint_et* opoints = nullptr;
    const uint32_t num = mMcr->get_active_opoints(&opoints);
    for (uint32_t k = 0; opoints != nullptr && k < num; ++k) {
        if (!mctrl_opoint_is_cpu_pipeline(opoints[k])) continue;
        const uint8_t i = mctrl_get_cpu_index(mAurixGen, opoints[k]);
        bool is_pob = false;
        const int32_t ob = mMcr->get_ob_index(opoints[k], &is_pob);
        if (i > MAX_CPU_INDEX || ob < 0 || !is_pob) continue;
        pelra_ptu_ctrl_st ptu = {};
        mMcr->get_pob_ptu_ctrl(static_cast<uint32_t>(ob), &ptu);
        vm_excluded[i] = ptu.vmeft;
    }
    auto excluded = [&](uint8_t i, uint8_t vm) { return vm >= 8 || (vm_excluded[i] & (1u << vm)) != 0; };

    uint8_t last_vm[NUM_CPU_ENTRIES];
    int64_t last_dst[NUM_CPU_ENTRIES];
    for (uint32_t i = 0; i < NUM_CPU_ENTRIES; ++i) last_vm[i] = VM_NONE, last_dst[i] = -1;
    for (uint32_t m = 1; m < mNumMsg; ++m) {
        const mcds_msg_st& msg = mMsg[m];
        if (msg.smt.oblk != MCDS_OBLK_CPU || msg.smt.msg_type != MCDS_SMTT_CPU_DST) continue;
        if (!mctrl_opoint_is_cpu_pipeline(static_cast<mctrl_opoint_et>(msg.smt.opoint))) continue;
        const uint8_t i = mGetCpuIndex(&msg.smt);
        if (i > MAX_CPU_INDEX) continue;
        const uint8_t vm = mHlMsgAll[m].vm;
        if (vm != last_vm[i]) {
            if (!excluded(i, vm)) {
                last_vm[i] = vm;
                if (last_dst[i] >= 0 && last_dst[i] < static_cast<int64_t>(m) - 1) {
                    // The instruction messages the trace unit sent at the switch, with the status
                    // message's time, still belong to the machine left.
                    const int64_t time = mHlMsgAll[m].time_r;
                    bool ipi_seen = false;
                    for (int64_t k = static_cast<int64_t>(m) - 1;
                         k > last_dst[i] && static_cast<int64_t>(m) - k <= VM_SEARCH_WINDOW && mHlMsgAll[k].time_r == time;
                         --k) {
                        if (!mIsCpuMsg(static_cast<uint32_t>(k), msg.smt.opoint)) continue;
                        const uint8_t t = mMsg[k].smt.msg_type;
                        if (t == MCDS_SMTT_CPU_IPA) {
                            mHlMsgAll[k].vm = VM_NONE;
                            break;
                        }
                        if (t == MCDS_SMTT_CPU_IPI) {
                            if (ipi_seen) break;
                            ipi_seen = true;
                            mHlMsgAll[k].vm = VM_NONE;
                        }
                    }
                }
            } else {
                // Switches between excluded machines say nothing about traced code.
                if (last_vm[i] == VM_NONE || excluded(i, last_vm[i])) mSetNoHlMsg(m);
                last_vm[i] = vm;
            }
        }
        last_dst[i] = m;
    }
}

// ---------------------------------------------------------------------------
// First pass: hiding and linking
// ---------------------------------------------------------------------------

void CMcdsHlDecoder::mAnalyzeHlMsgOnly_InitialTrsMsg()
{
    const uint32_t end = mNumMsg < INITIAL_TSR_WINDOW ? mNumMsg : INITIAL_TSR_WINDOW;
    uint32_t seen = 0;
    for (uint32_t m = 0; m < end && seen < 2; ++m) {
        if (!isMcx(mMsg[m], MCDS_SMTT_MCX_TSR)) continue;
        // Each instance starts with a stamp of 0 before its counter runs.
        if (mMsg[m].data32 == 0) mSetNoHlMsg(m);
        ++seen;
    }
}

void CMcdsHlDecoder::mAnalyzeHlMsgOnly_IFSD_FilterStatusMsgs(uint32_t m)
{
    if ((mHlMsgAll[m].mode & HMM_IFSD_WP) == 0 || mRecbufCtrl.mctrl_recbuf != MCTRL_RECBUF_FIFO_IFSD) return;
    uint32_t halt = 0;
    if (mAurixGen == MKDT_A1G || mAurixGen == MKDT_A2G) halt = DST_HALT_A1G2G;
    else if (mAurixGen == MKDT_A3G) halt = DST_HALT_A3G;
    // No halt bit is known for the other devices.
    if (halt == 0 || mDeviceDes == nullptr) return;

    // The suspension halts every CPU and lets it run again; each reports both in its status.
    uint32_t end = mNumMsg - 1 - m > IFSD_WINDOW ? m + IFSD_WINDOW : mNumMsg - 1;
    for (uint32_t n = 0; n < mDeviceDes->num_cpus; ++n) {
        const uint8_t opoint = static_cast<uint8_t>(MCTRL_OPOINT_CPU0 + n);
        int64_t first = -1;
        for (uint32_t k = m + 1; k <= end; ++k) {
            if ((mHlMsgAll[k].mode & HMM_IFSD_WP) != 0) {
                // The next suspension filters its own messages.
                end = k - 1;
                break;
            }
            if (!mIsCpuMsg(k, opoint) || !mIsMsgType(k, MCDS_SMTT_CPU_DST)) continue;
            const uint32_t v = mMsg[k].data32;
            if (first < 0) {
                if ((v & halt) == 0) break;
                first = k;
                const int32_t p = mHlMsgAll[k].idx_last_dst_msg;
                if (p >= 0 && (mMsg[p].data32 ^ v) == halt) mSetNoHlMsg(k);
            } else {
                if ((mMsg[first].data32 ^ v) == halt) mSetNoHlMsg(k);
                break;
            }
        }
    }
}

void CMcdsHlDecoder::mAnalyzeHlMsgOnlyPass1(bool init)
{
    if (mMcxTime == MCTRL_TIME_R_AND_TICKS && (init || (mIsIftg && mLastTraceDataHadEndoftrace))) {
        const bool post_trigger =
            mRecbufCtrl.mctrl_recbuf == MCTRL_RECBUF_CIRCULAR && mRecbufCtrl.mctrl_tritra == MCTRL_TRITRA_START;
        for (uint8_t i = 0; i < NUM_MCDS; ++i) {
            mAnalyzeHlMsgOnly_TimeRAndTicks(mIdxFirstMsg[i], i);
            if (post_trigger) mAnalyzeHlMsgOnly_TimeRAndTicks_PostTriggerMode(i);
        }
    }
    if (mAurixGen == MKDT_A3G || mAurixGen == MKDT_RC1) mAnalyzeHlMsgOnly_InitialTrsMsg();

    const bool a1g2g = mAurixGen == MKDT_A1G || mAurixGen == MKDT_A2G;
    const uint32_t bus_dst_mask = a1g2g || mDeviceType == MKDT_DEVICE_TYPE_TC49AAA ? ~BUS_DST_RETRY : ~0u;
    const bool full_mcds = mMcr != nullptr && !mMcr->is_minimcds();
    const bool ifsd = mRecbufCtrl.mctrl_recbuf == MCTRL_RECBUF_FIFO_IFSD;
    const bool tc4d = mkdt_is_tc4d(mDeviceType);
    bool state_off_hidden = false;
    for (uint32_t m = 0; m < mNumMsg; ++m) {
        mcds_msg_st& msg = mMsg[m];
        mhd_hl_msg_st& hl = mHlMsgAll[m];
        const uint8_t type = msg.smt.msg_type;
        if ((hl.mode & HMM_NO_HL_MSG) == 0) {
            switch (msg.smt.oblk) {
            case MCDS_OBLK_MCDS:
                if (type == MCDS_SMTT_MCDS_SKIP) mSetNoHlMsg(m);
                else if (type == MCDS_SMTT_TRIF_FIFO_OVERRUN && mMcxTime == MCTRL_TIME_R_AND_TICKS)
                    mAnalyzeHlMsgOnly_TimeRAndTicks(static_cast<int32_t>(m + 1), msg.smt.mcds_instance & 1);
                break;
            case MCDS_OBLK_ERROR_IGNORE: mSetNoHlMsg(m); break;
            case MCDS_OBLK_MCX:
                if (m < STATE_OFF_WINDOW) {
                    if (full_mcds && !state_off_hidden && type == MCDS_SMTT_WPS && msg.data32 == WPS_STATE_OFF) {
                        mSetNoHlMsg(m);
                        state_off_hidden = true;
                    }
                } else if (ifsd) {
                    mAnalyzeHlMsgOnly_IFSD_FilterStatusMsgs(m);
                }
                if (tc4d) {
                    if (type == MCDS_SMTT_WPS && msg.data32 == WP_TC4D_INTERNAL) mSetNoHlMsg(m);
                    else if (type == MCDS_SMTT_WPM && (hl.mode & HMM_NO_HL_MSG) == 0) msg.data32 &= ~(1u << WP_TC4D_INTERNAL);
                }
                break;
            case MCDS_OBLK_SPB:
            case MCDS_OBLK_SRI:
                if (type == MCDS_SMTT_DST) {
                    const int32_t p = hl.idx_last_dst_msg;
                    if (p >= 0 && ((mMsg[p].data32 ^ msg.data32) & bus_dst_mask) == 0) mSetNoHlMsg(m);
                } else if (msg.smt.oblk == MCDS_OBLK_SPB && (type == MCDS_SMTT_DTRA || type == MCDS_SMTT_DTWA)) {
                    // An address-only message of an access the bus retried: the full message follows.
                    const uint8_t full = type == MCDS_SMTT_DTRA ? MCDS_SMTT_DTR : MCDS_SMTT_DTW;
                    const uint32_t end = mNumMsg - 1 - m > SPB_RETRY_WINDOW ? m + SPB_RETRY_WINDOW : mNumMsg - 1;
                    for (uint32_t k = m + 1; k <= end; ++k) {
                        const mcds_msg_st& n = mMsg[k];
                        if (n.smt.oblk != MCDS_OBLK_SPB || n.smt.msg_type == MCDS_SMTT_DST || n.sideband != msg.sideband)
                            continue;
                        if (n.data32 != msg.data32) break;
                        if (n.smt.msg_type == type) continue;
                        if (n.smt.msg_type == full) mSetNoHlMsg(m);
                        break;
                    }
                }
                break;
            case MCDS_OBLK_CPU: {
                if (type == MCDS_SMTT_CPU_DST) {
                    const int32_t p = hl.idx_last_dst_msg;
                    if (p >= 0 && mMsg[p].data32 == msg.data32) mSetNoHlMsg(m);
                    break;
                }
                if (type != MCDS_SMTT_CPU_IPA && type != MCDS_SMTT_CPU_IPI && type != MCDS_SMTT_CPU_IPE) break;
                const uint8_t i = mGetCpuIndex(&msg.smt);
                if (i > MAX_CPU_INDEX) break;
                if (m < mCpu[i].first_ipa) {
                    mSetNoHlMsg(m);
                } else if (type == MCDS_SMTT_CPU_IPI && msg.data32 != 0 && hl.idx_last_ip_msg >= 0 &&
                           mIsMsgType(static_cast<uint32_t>(hl.idx_last_ip_msg), MCDS_SMTT_CPU_IPA) &&
                           hl.ip_made != ADDR_INVALID && hl.ip_made == hl_ip_inc_start(m)) {
                    // A single instruction after an IPA: the IPA shows its flow type.
                    mSetNoHlMsg(m);
                    mHlMsgAll[hl.idx_last_ip_msg].gui_instr_type = hl.fit;
                }
                break;
            }
            default: break;
            }
        }
        // Address and data halves of one access.
        const uint8_t main_blk = msg.smt.oblk & MCDS_OBLK_MASK_MAIN;
        if (type == MCDS_SMTT_DTA && (main_blk == MCDS_OBLK_SRI || main_blk == MCDS_OBLK_CPU)) {
            const uint32_t end = mNumMsg - 1 - m > DTA_LINK_WINDOW ? m + DTA_LINK_WINDOW : mNumMsg - 1;
            for (uint32_t k = m + 1; k <= end; ++k) {
                const mcds_msg_st& n = mMsg[k];
                if (n.smt.oblk == msg.smt.oblk && n.smt.opoint == msg.smt.opoint) {
                    if (n.smt.msg_type == MCDS_SMTT_DTWD || n.smt.msg_type == MCDS_SMTT_DTRD) {
                        hl.idx_dtd_msg = static_cast<int32_t>(k);
                        hl.mode |= HMM_DTD_LINKED;
                        mHlMsgAll[k].mode |= HMM_DTD_LINKED;
                    }
                    break;
                }
                if (n.ticks != 0) break;
            }
        } else if ((type == MCDS_SMTT_DTWD || type == MCDS_SMTT_DTRD) && hl.mode == HMM_DTD_LINKED) {
            // Its DTA shows address and data together.
            mSetNoHlMsg(m);
        }
    }
}

// ---------------------------------------------------------------------------
// Time order and suspension time
// ---------------------------------------------------------------------------

bool CMcdsHlDecoder::mMsgByTimeLess(uint32_t a, uint32_t b) const
{
    const int64_t ta = mHlMsgAll[a].time_r, tb = mHlMsgAll[b].time_r;
    if (ta != tb) return ta < tb;
    const uint8_t ia = mMsg[a].smt.mcds_instance, ib = mMsg[b].smt.mcds_instance;
    if (ia != ib) return ia < ib;
    return a < b;
}

void CMcdsHlDecoder::mSortByTime()
{
    // Only devices with two MCDS instances interleave two time lines.
    if (mDeviceDes == nullptr || mDeviceDes->num_pobs <= 4) return;
    std::sort(mHlMsgSel, mHlMsgSel + mNumHlMsg, [this](uint32_t a, uint32_t b) { return mMsgByTimeLess(a, b); });
}

void CMcdsHlDecoder::mAnalyzeHlMsgOnlyPass2()
{
    if (mRecbufCtrl.mctrl_recbuf != MCTRL_RECBUF_FIFO_IFSD || !mHasTimeR) return;
    // The device stood still while suspended; its stamps count that time, the ticks do not.
    int64_t suspended = 0;
    // The message before of the same instance.
    int32_t last[NUM_MCDS] = {-1, -1};
    for (uint32_t m = 0; m < mNumMsg; ++m) {
        mhd_hl_msg_st& hl = mHlMsgAll[m];
        int32_t& last_of_instance = last[mMsg[m].smt.mcds_instance & 1];
        const int32_t p = last_of_instance;
        last_of_instance = static_cast<int32_t>(m);
        if (hl.time_r < 0 || p < 0 || mHlMsgAll[p].time_r < 0) continue;
        if (isMcx(mMsg[m], MCDS_SMTT_MCX_TSR)) {
            const int64_t counted = mHlMsgAll[p].time_r + mMsg[m].ticks;
            // A stamp below the counted time would move later times forward: no suspension.
            suspended = std::max<int64_t>(hl.time_r - counted, 0);
            hl.time_r = counted;
        } else if (hl.time_r >= suspended) {
            hl.time_r -= suspended;
        }
    }
}
