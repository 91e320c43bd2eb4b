// Analysis pass: call-stack and interrupt levels of one CPU.
//
// The first walk feeds a shadow call stack with the calls and returns the flow pass found: it
// notices when the stack runs out of levels and, in call-flow trace, recognises calls into
// short functions (whose returns the trace unit leaves out) and returns from another function
// than the one called. The second walk counts the levels into the messages: up by one at a
// call, down by one at a return; each message shows the count before its own change.
#include "mcds_hl_decoder.h"

namespace {

const char* const TXT_FUNCTION_NAME_UNKNOWN = "Function name unknown";

bool isCall(uint8_t fit) { return fit == QUENTA_FIT_CALL || fit == QUENTA_FIT_CALLI; }

}  // namespace

bool CMcdsHlDecoder::mCountStackLevel(uint32_t m, LevelCount* c)
{
    mhd_hl_msg_st& hl = mHlMsgAll[m];
    const uint8_t type = mMsg[m].smt.msg_type;
    if (type == MCDS_SMTT_CPU_DST) {
        const bool in_isr = (hl.mode & HMM_ISR) != 0;
        if (!c->isr && in_isr) c->isr_level = c->level;
        else if (c->isr && !in_isr) c->isr_level = 0;
        c->isr = in_isr;
    }
    if (c->isr) hl.isr_stack_level = static_cast<int16_t>(c->isr_level);
    if ((hl.mode & HMM_CFT) != 0) {
        if ((type == MCDS_SMTT_CPU_IPA || type == MCDS_SMTT_CPU_IPC) && isCall(hl.fit)) {
            hl.stack_level = static_cast<int16_t>(c->level);
            if ((hl.mode & HMM_CFT_CALL_SF) == 0) ++c->level;
        } else if (type == MCDS_SMTT_CPU_IPR) {
            hl.stack_level = static_cast<int16_t>(c->level);
            --c->level;
        }
    } else {
        hl.stack_level = static_cast<int16_t>(c->level);
        if (isCall(hl.fit)) ++c->level;
        else if (hl.fit == QUENTA_FIT_RET) --c->level;
    }
    if (c->level <= 0 || c->level >= MAX_STACK_LEVEL) return false;
    if (c->level < c->lowest) c->lowest = c->level;
    return (hl.mode & HMM_STACK_ERR) == 0;
}

void CMcdsHlDecoder::mAnalyzeCpuStackLevel(uint8_t i_cpu)
{
    const mhd_cpu_st& cpu = mCpu[i_cpu];
    const uint8_t opoint = cpu.smt_opoint;
    if (mCpuOpointTakenBelow(i_cpu)) return;
    mhd_cpu_stack_st& st = mCpuStack[i_cpu];

    // An instruction message without explanation (on any CPU, or in an earlier piece of the
    // recording) leaves the levels unknown.
    bool counting = mErrorCounter->wced == 0;
    st.stack_start = STACK_LEVEL_OFFSET;
    st.stack_level = STACK_LEVEL_OFFSET;
    if (!counting && !cpu.cft_enabled) return;
    // Without call-flow trace a message's level follows from the messages before it alone:
    // the first walk counts the levels as it goes. Call-flow trace marks calls behind the walk
    // (short functions), so there the levels are counted by a second walk.
    const bool one_walk = !cpu.cft_enabled;
    LevelCount count;
    uint32_t counted_end = 0;
    for (uint32_t m = 0; m < mNumMsg; ++m) {
        if (!mIsCpuMsg(m, opoint)) continue;
        if (cpu.cft_enabled) mAnalyzeCpuIPxMsg_SetCallRetCft(i_cpu, m);
        if (!counting) continue;
        const mhd_hl_msg_st& hl = mHlMsgAll[m];
        const uint8_t type = mMsg[m].smt.msg_type;
        if (hl.fit == QUENTA_FIT_UNKNOWN) {
            // A gap in the flow that the levels cannot bridge.
            if ((type == MCDS_SMTT_CPU_IPA || type == MCDS_SMTT_CPU_IPI) && m >= cpu.first_ipa && (hl.mode & HMM_CFT) == 0)
                counting = false;
        } else if (isCall(hl.fit)) {
            mCpuStackHandlingForCall(i_cpu, m);
        } else if (hl.fit == QUENTA_FIT_RET) {
            if ((hl.mode & HMM_CFT) != 0) mCpuStackHandlingForRetCft(i_cpu, m);
            else mCpuStackHandlingForRet(i_cpu, m);
        }
        if (one_walk && counting && count.on) {
            count.on = mCountStackLevel(m, &count);
            counted_end = m + 1;
        }
    }
    if (!counting) {
        // The levels counted before the gap are unknown after all.
        for (uint32_t m = 0; m < counted_end; ++m) {
            if (!mIsCpuMsg(m, opoint)) continue;
            mHlMsgAll[m].stack_level = 0;
            mHlMsgAll[m].isr_stack_level = 0;
        }
        return;
    }
    for (uint32_t m = 0; !one_walk && m < mNumMsg; ++m)
        if (mIsCpuMsg(m, opoint) && !mCountStackLevel(m, &count)) break;
    st.stack_level_lowest = count.lowest;
    st.isr_stack_level = count.isr_level;
}

void CMcdsHlDecoder::mAnalyzeCpuIPxMsg_SetCallRetCft(uint8_t i_cpu, uint32_t m)
{
    mhd_hl_msg_st& hl = mHlMsgAll[m];
    switch (mMsg[m].smt.msg_type) {
    case MCDS_SMTT_CPU_IPA:
        if (mMsg[m].data32 == 0) break;
        hl.mode |= HMM_CFT;
        // Static call-flow trace reports an IPA at every call it cannot name otherwise.
        if (mCpu[i_cpu].cft_static && hl.fit == QUENTA_FIT_UNKNOWN) hl.fit = QUENTA_FIT_CALL;
        break;
    case MCDS_SMTT_CPU_IPC:
    case MCDS_SMTT_CPU_IPE:
    case MCDS_SMTT_CPU_IPI:
    case MCDS_SMTT_CPU_IPR: hl.mode |= HMM_CFT; break;
    default: break;
    }
}

void CMcdsHlDecoder::mCpuStackHandlingForCall(uint8_t i_cpu, uint32_t m)
{
    mhd_cpu_stack_st& st = mCpuStack[i_cpu];
    if (st.stack_level == STACK_LEVEL_ERROR) return;
    const int32_t l = st.stack_level;
    st.stack_level = l + 1;
    if (st.stack_level >= MAX_STACK_LEVEL) {
        mHlMsgAll[m].mode |= HMM_STACK_ERR;
        st.stack_level = STACK_LEVEL_ERROR;
        return;
    }
    st.ret_addr[l] = mMsg[m].data32;
    st.ip_called[l] = mHlMsgAll[m].ip_next;
    st.i_msg_call[l] = m;
}

void CMcdsHlDecoder::mCpuStackHandlingForRet(uint8_t i_cpu, uint32_t /*m*/)
{
    // Without call-flow trace a return is an IPI whose values name no call: it closes the
    // innermost open call, or, with none open, a call made before the trace began.
    mhd_cpu_stack_st& st = mCpuStack[i_cpu];
    if (st.stack_level == STACK_LEVEL_ERROR) return;
    if (st.stack_level > st.stack_start && st.i_msg_call[st.stack_level - 1] < mNumMsg) {
        --st.stack_level;
        return;
    }
    --st.stack_start;
    st.stack_level = st.stack_start;  // 0: the shadow stack has failed
}

void CMcdsHlDecoder::mCpuStackHandlingForRetCft(uint8_t i_cpu, uint32_t m)
{
    mhd_cpu_stack_st& st = mCpuStack[i_cpu];
    if (st.stack_level == STACK_LEVEL_ERROR) return;
    const mhd_cpu_st& cpu = mCpu[i_cpu];
    // Entries of earlier analyses (message indexes beyond this one's) count as empty.
    auto open = [&](int32_t l) { return st.i_msg_call[l] < mNumMsg; };

    const uint32_t target = static_cast<uint32_t>(mMsg[m].data64);
    int32_t l_ret = -1;
    for (int32_t l = st.stack_level; l >= st.stack_start; --l) {
        if (open(l) && st.ret_addr[l] == target) {
            l_ret = l;
            break;
        }
    }
    if (l_ret < 0) {
        // A return from a function entered before the trace began.
        --st.stack_start;
        l_ret = st.stack_start;
    } else if (cpu.cft_shrt_fct != 0) {
        // The calls between went into short functions whose returns were not traced.
        for (int32_t l = st.stack_level - 1; l > l_ret; --l) {
            const uint32_t c = st.i_msg_call[l];
            if (c < mNumMsg && (mHlMsgAll[c].mode & HMM_CFT) != 0) mHlMsgAll[c].mode |= HMM_CFT_CALL_SF;
        }
    }
    if (cpu.cft_shrt_fct != 0 && open(l_ret)) {
        // Consecutive calls made from the same function are closed by this one return.
        const char* caller = hl_symbol(st.i_msg_call[l_ret]);
        if (caller != nullptr) {
            int32_t l = l_ret - 1;
            for (; l > st.stack_start; --l) {
                const uint32_t c = st.i_msg_call[l];
                if (c >= mNumMsg || (mHlMsgAll[c].mode & HMM_CFT) == 0 || hl_symbol(c) != caller) break;
                mHlMsgAll[c].mode |= HMM_CFT_CALL_SF;
            }
            l_ret = l + 1;
        }
    }
    if (st.ip_called[l_ret] != 0 && open(l_ret)) {
        const mdm_content_st called = mInstr.get(i_cpu, st.ip_called[l_ret]).content;
        const char* returning = hl_symbol(m);
        if (called.symbol != returning) {
            const uint32_t call = st.i_msg_call[l_ret];
            if (call >= m) {
                mHlMsgAll[m].mode |= HMM_STACK_ERR;
                st.stack_level = STACK_LEVEL_ERROR;
                return;
            }
            // The called function left through another one's return (a tail call).
            const uint8_t t = mMsg[call].smt.msg_type;
            if ((t == MCDS_SMTT_CPU_IPA || t == MCDS_SMTT_CPU_IPC) && (mHlMsgAll[call].mode & HMM_CFT_CALL_SF) == 0)
                mCftJlfTmf.emplace_back(call, returning != nullptr ? returning : TXT_FUNCTION_NAME_UNKNOWN);
        }
    }
    st.ret_addr[l_ret] = st.ret_addr[st.stack_level];
    st.ip_called[l_ret] = st.ip_called[st.stack_level];
    st.i_msg_call[l_ret] = st.i_msg_call[st.stack_level];
    st.stack_level = l_ret;
}
