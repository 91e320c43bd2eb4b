// High-level decoder: the order of the analysis passes over a decoding's messages, and the
// selection of the messages shown to the host.
#include <cstring>

#include "mcds_hl_decoder.h"

bool CMcdsHlDecoder::analyze(bool smart_msg_display, uint32_t* num_hl_msg, bool init)
{
    mSmartMsgDisplay = smart_msg_display;
    // A listing belongs to a message of the last analysis.
    mMsmMsgIndex = -1;
    if (mNumMsg == 0) {
        // Nothing to show; the error counter keeps what the last analysis counted.
        mNumHlMsg = 0;
        mResetTraceMarker();
        *num_hl_msg = 0;
        return true;
    }
    if (!mAllocateHlMsgBuf()) {
        mNumMsg = 0;
        mNumHlMsg = 0;
        mResetTraceMarker();
        *num_hl_msg = 0;
        return false;
    }
    // The first pass writes every record whole: fresh pages are touched once.
    mResetSymbols();
    for (int32_t& idx : mIdxLastIpMsg) idx = IDX_NONE;
    // Every decoding refills the messages from index 0: indexes found in an earlier piece of
    // a recording name other messages now. The instances' first messages are those of this
    // piece; a CPU whose flow started in an earlier piece has all of this one after its start.
    for (int32_t& idx : mIdxFirstMsg) idx = -1;
    for (mhd_cpu_st& c : mCpu) {
        if (init) c.first_ipa = FIRST_IPA_UNSET;
        else if (c.first_ipa != FIRST_IPA_UNSET) c.first_ipa = 0;
    }
    if (init) {
        *mErrorCounter = {};
        std::memset(mCpuStack, 0, sizeof mCpuStack);
        mHasTicks = false;
        mResetTraceMarker();
        for (uint32_t i = 0; i < NUM_MCDS; ++i) {
            mTimeR[i] = 0;
            mNumMsgMi[i] = 0;
            mIdxFirstTsrMsg[i] = -1;
        }
        mTriggerTraceTimeR = 0;
        mHasTimeR = false;
        mHasTimeA = false;
        mAllMsgWithTimeTag = false;
        mLastTraceDataHadEndoftrace = true;
    }

    mAnalyzeMessagesFirst();
    // Per CPU: program flow, then the instruction messages before interrupt entries, then the
    // call-stack levels, which stand on both.
    for (uint8_t i = 0; i < NUM_CPU_ENTRIES; ++i) {
        if (mCpu[i].smt_opoint == 0) continue;
        mAnalyzeCpuMessages(i);
        mAnalyzeIPxBeforeIsrStart(i);
        mAnalyzeCpuStackLevel(i);
    }
    mSortCftJlfTmf();
    mAnalyzeDeviceSpecificMessageFilter();
    if (mSmartMsgDisplay) {
        mAnalyzeHlMsgOnlyPass1(init);
        mSelectShownMessages();
        mAnalyzeCsa();
        if (mAllMsgWithTimeTag) mSortByTime();
        mAnalyzeHlMsgOnlyPass2();
    } else {
        for (uint32_t m = 0; m < mNumMsg; ++m) mHlMsgSel[m] = m;
        mNumHlMsg = mNumMsg;
    }
    mAnalyzeTraceMarker(init);

    mLastTraceDataHadEndoftrace = mMsg[mNumMsg - 1].smt.msg_type == MCDS_SMTT_MCDS_ENDOFTRACE;
    mTraceMarker->num_msg = static_cast<int32_t>(mNumHlMsg);
    mSumErrors();
    *num_hl_msg = mNumHlMsg;
    return true;
}

void CMcdsHlDecoder::mSelectShownMessages()
{
    uint32_t n = 0;
    for (uint32_t m = 0; m < mNumMsg; ++m)
        if ((mHlMsgAll[m].mode & HMM_NO_HL_MSG) == 0) mHlMsgSel[n++] = m;
    mNumHlMsg = n;
}
