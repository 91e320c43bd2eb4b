// Rig of the high-level text tests: the analysis rig's configuration and device model with a
// decoder whose text builders and analysis records the tests reach, messages made by hand and
// analysed in raw display (shown index = low-level index).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_rig.h"
#include "fake_device.h"

namespace txtest {

using namespace antest;

struct TextHl : CMcdsHlDecoderAxg {
    using CMcdsHlDecoder::mCpu;
    using CMcdsHlDecoder::mCpuStack;
    using CMcdsHlDecoder::mDecoderInitMcr;
    using CMcdsHlDecoder::mHasTicks;
    using CMcdsHlDecoder::mCftJlfTmf;
    using CMcdsHlDecoder::mHlMsgAll;
    using CMcdsHlDecoder::mMsgStr_IpxMultilineCode;
    using CMcdsHlDecoder::mMsm_Addr;
    using CMcdsHlDecoder::mMsm_Comment;
    using CMcdsHlDecoder::mMsm_Symbol;
    using CMcdsHlDecoder::mMsmMs;
    using CMcdsHlDecoder::mMsmMsgIndex;
    using CMcdsHlDecoder::mMsmNumLines;
    using CMcdsHlDecoder::mMsmNumLinesMax;

    // The listing of instructions first to last of message m (shown in raw display as m), with
    // a line maximum, as the text builder has it built.
    unsigned listing(uint32_t m, uint32_t first, uint32_t last, uint32_t max = MSM_NUM_LINES_MAX_DEFAULT)
    {
        mMsmMsgIndex = static_cast<int>(m);
        mMsmNumLines = 0;
        mMsmNumLinesMax = max;
        mMsgStr_IpxMultilineCode(m, first, last);
        mMsmMs = {};
        return mMsmNumLines;
    }
    // Line l of the listing of message m.
    mcds_hl_msg_str_st line(uint32_t m, unsigned l)
    {
        mcds_hl_msg_str_st s;
        unsigned n = 0;
        get_msg_str_multiline_line(m, l, &s, &n);
        return s;
    }
    mcds_hl_msg_str_st text(uint32_t m)
    {
        mcds_hl_msg_str_st s;
        get_msg_string(m, &s);
        return s;
    }
};

struct TextRig {
    Cfg cfg;
    CMcdsDeviceModel dm;
    TextHl hl;
    uint32_t num_hl = 0;

    explicit TextRig(uint32_t device = TC39X, bool cft = false) : cfg(device)
    {
        cfg.pob[0] = static_cast<mctrl_opoint_et>(CPU0);
        cfg.cft[0] = cft;
        cfg.recbuf.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
        cfg.time = MCTRL_TIME_TICKS;
        dm.init(device, nullptr);
        bind();
    }
    ~TextRig() { RegName.init(TC39X); }
    void bind() { hl.init(&cfg, &dm); }
    void load(const tcprog::Asm& a, const std::string& name)
    {
        const char* alert = nullptr;
        ASSERT_EQ(dm.elf_file_load(a.write_elf(name).c_str(), false, &alert), 0) << (alert ? alert : "");
    }
    void run(const std::vector<mcds_msg_st>& v)
    {
        hl.mDecoderInitMcr();
        ASSERT_TRUE(hl.set_msgs(v.data(), static_cast<uint32_t>(v.size())));
        ASSERT_TRUE(hl.analyze(false, &num_hl, true));
    }
    mhd_hl_msg_st& r(uint32_t m) { return hl.mHlMsgAll[m]; }
};

inline std::string hex8(uint32_t v)
{
    char t[16];
    std::snprintf(t, sizeof t, "%8.8X", v);
    return t;
}

}  // namespace txtest
