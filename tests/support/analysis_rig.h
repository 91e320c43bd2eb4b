// Test rig of the analysis passes: a configuration model whose answers the test sets, a device
// model with a code image, a high-level decoder bound to both, and messages made by hand from
// type, point, data and ticks, run through analyze().
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fake_config_regs.h"
#include "mcds_hl_decoder.h"
#include "reg_name.h"
#include "tc_program.h"

namespace antest {

constexpr uint32_t TC27X = 0x001DA083;   // first generation
constexpr uint32_t TC39X = 0x00205083;   // second generation
constexpr uint32_t TC49X = 0x0022B083;   // third generation, two MCDS instances
constexpr uint32_t TC4DX = 0x00225083;
constexpr uint32_t TC49AA_A = 0x1021E083;
constexpr uint32_t RC1B3 = 0x00333083;
constexpr uint8_t CPU0 = MCTRL_OPOINT_CPU0;
constexpr uint8_t CPU1 = MCTRL_OPOINT_CPU1;
constexpr uint32_t CODE = 0x80000000;

// The configuration: observation blocks on CPU pipelines, call-flow trace, watchpoint
// descriptions, delayed trigger and excluded virtual machines as the test sets them.
class Cfg : public dctest::FakeConfigRegs {
public:
    using dctest::FakeConfigRegs::FakeConfigRegs;
    // One entry per observation block, read only by get_pob_cft_config below and set per block by
    // Rig's constructor.
    bool cft_static[MCDS_MAX_NUM_POB] = {};
    uint16_t cft_shrt[MCDS_MAX_NUM_POB] = {};
    uint8_t vmeft[MCDS_MAX_NUM_POB] = {};
    mctrl_delayed_trg_et delay = MCTRL_DELAYED_TRG_DIS;
    std::map<std::pair<int, uint32_t>, mcr_watchp_info_st> watch;

    // Answers true only when the index is in range and the block's cft flag from the base
    // configuration is set; for an out-of-range index every output is zero or false, and the third
    // output is always 0.
    bool get_pob_cft_config(uint32_t i, bool* st, uint16_t* s, uint16_t* vs) override
    {
        const bool ok = i < MCDS_MAX_NUM_POB;
        *st = ok && cft_static[i];
        *s = ok ? cft_shrt[i] : 0;
        *vs = 0;
        return ok && cft[i];
    }
    void get_pob_ptu_ctrl(uint32_t i, pelra_ptu_ctrl_st* p) override
    {
        // The whole structure is zeroed first, so vmeft is the only field carrying a test's value;
        // a block out of range answers all zero.
        std::memset(p, 0, sizeof *p);
        if (i < MCDS_MAX_NUM_POB) p->vmeft = vmeft[i];
    }
    // Only the delay mode comes from the test; the delay count is always 0.
    void get_mcx_delay_trigger(mctrl_trg_delay_ctrl_st* c) override
    {
        c->mctrl_delay = delay;
        c->delay = 0;
    }
    // Keyed by observation point and watchpoint number, so a second description of the same pair
    // replaces the first; the two pointer fields stay null.
    void describe(mctrl_opoint_et op, uint32_t wp, mcr_watchp_info_et info, mctrl_opoint_et point)
    {
        watch[{op, wp}] = mcr_watchp_info_st{info, point, wp, nullptr, nullptr};
    }

protected:
    mcr_watchp_info_st* mGetWatchpInfo(mctrl_opoint_et op, uint32_t wp) override
    {
        // The answer points into the map's node, which stays put while other keys are added; a
        // later describe of the same key overwrites it in place.
        auto it = watch.find({op, wp});
        return it == watch.end() ? nullptr : &it->second;
    }
};

// The decoder with its passes and state open to the tests.
struct Hl : CMcdsHlDecoderAxg {
    using CMcdsHlDecoder::mAllMsgWithTimeTag;
    using CMcdsHlDecoder::mContainsDebugInstruction;
    using CMcdsHlDecoder::mDecoderInitMcr;
    using CMcdsHlDecoder::mIsIftg;
    using CMcdsHlDecoder::mCpu;
    using CMcdsHlDecoder::mCpuStack;
    using CMcdsHlDecoder::mErrorCounter;
    using CMcdsHlDecoder::mIsBromAddr;
    using CMcdsHlDecoder::mNumHlMsg;
    using CMcdsHlDecoder::mTimeR;
    using CMcdsHlDecoder::mTraceMarker;
};

// ---- messages ----
inline mcds_msg_st msg(uint8_t oblk, uint8_t type, uint8_t opoint, uint32_t d32, uint64_t d64 = 0, uint32_t ticks = 0,
                       uint8_t instance = 0)
{
    // Value-initialised, so every field a builder does not pass is zero.
    mcds_msg_st m{};
    m.smt.mcds_instance = instance;
    m.smt.oblk = oblk;
    m.smt.msg_type = type;
    m.smt.opoint = opoint;
    m.data32 = d32;
    m.data64 = d64;
    m.ticks = ticks;
    return m;
}
inline mcds_msg_st ipa(uint32_t addr, uint8_t op = CPU0, uint32_t ticks = 0)
{
    return msg(MCDS_OBLK_CPU, MCDS_SMTT_CPU_IPA, op, addr, 0, ticks);
}
inline mcds_msg_st ipi(uint32_t incr, uint8_t op = CPU0, uint32_t ticks = 0)
{
    return msg(MCDS_OBLK_CPU, MCDS_SMTT_CPU_IPI, op, incr, 0, ticks);
}
inline mcds_msg_st ipe(uint32_t incr, uint8_t op = CPU0) { return msg(MCDS_OBLK_CPU, MCDS_SMTT_CPU_IPE, op, incr); }
// The address after the call goes in data32 and the call's target in data64; ipr below fills them
// the same way.
inline mcds_msg_st ipc(uint32_t after, uint32_t target, uint8_t op = CPU0)
{
    return msg(MCDS_OBLK_CPU, MCDS_SMTT_CPU_IPC, op, after, target);
}
inline mcds_msg_st ipr(uint32_t after, uint32_t target, uint8_t op = CPU0)
{
    return msg(MCDS_OBLK_CPU, MCDS_SMTT_CPU_IPR, op, after, target);
}
inline mcds_msg_st dst(uint32_t v, uint8_t op = CPU0, uint8_t oblk = MCDS_OBLK_CPU, uint32_t ticks = 0)
{
    return msg(oblk, MCDS_SMTT_DST, op, v, 0, ticks);
}
inline mcds_msg_st errPtu(uint8_t op = CPU0) { return msg(MCDS_OBLK_CPU, MCDS_SMTT_CPU_ERR_PTU, op, 0); }
// The instance picks which MCDS of a device with two (TC49X) the message belongs to; eot, tsr and
// tick take it the same way.
inline mcds_msg_st overrun(uint8_t instance = 0)
{
    return msg(MCDS_OBLK_MCDS, MCDS_SMTT_TRIF_FIFO_OVERRUN, MCTRL_OPOINT_MCDS, 0, 0, 0, instance);
}
inline mcds_msg_st eot(uint8_t instance = 0)
{
    return msg(MCDS_OBLK_MCDS, MCDS_SMTT_MCDS_ENDOFTRACE, MCTRL_OPOINT_MCDS, 0, 0, 0, instance);
}
inline mcds_msg_st tsr(uint32_t v, uint32_t ticks = 0, uint8_t instance = 0)
{
    return msg(MCDS_OBLK_MCX, MCDS_SMTT_MCX_TSR, MCTRL_OPOINT_MCDS, v, 0, ticks, instance);
}
inline mcds_msg_st wps(uint32_t n, uint8_t oblk = MCDS_OBLK_MCX, uint8_t op = MCTRL_OPOINT_MCDS, uint8_t instance = 0)
{
    return msg(oblk, MCDS_SMTT_WPS, op, n, 0, 0, instance);
}
inline mcds_msg_st wpm(uint32_t mask, uint8_t oblk = MCDS_OBLK_MCX, uint8_t op = MCTRL_OPOINT_MCDS)
{
    return msg(oblk, MCDS_SMTT_WPM, op, mask);
}
// Any other message with ticks (they carry time only).
inline mcds_msg_st tick(uint32_t ticks, uint8_t instance = 0)
{
    return msg(MCDS_OBLK_MCX, MCDS_SMTT_MCX_EVC, MCTRL_OPOINT_MCDS, 0, 0, ticks, instance);
}

// The defaults give one observation block on CPU0 without call-flow trace, ticks as time base, and
// a full (not mini) configuration.
struct RigOpts {
    bool cft = false;
    bool cft_static = false;
    uint16_t shrt = 0;
    mctrl_recbuf_et recbuf = MCTRL_RECBUF_STOP_FULL;
    mctrl_tritra_et tritra = MCTRL_TRITRA_END;
    mctrl_time_et time = MCTRL_TIME_TICKS;
    std::vector<uint8_t> pobs = {CPU0};
    bool mini = false;  // a miniMCDS configuration
};

// A configuration, a device model with code, and the decoder bound to them.
struct Rig {
    Cfg cfg;
    CMcdsDeviceModel dm;
    Hl hl;
    uint32_t num_hl = 0;

    // Members are built in declaration order, so cfg exists before dm and hl; the constructor
    // fills the configuration before it initialises the device model and binds the decoder to
    // both.
    explicit Rig(uint32_t device = TC39X, const RigOpts& o = {}) : cfg(device, o.mini)
    {
        // Only the first MCDS_MAX_NUM_POB entries of pobs are used; blocks beyond the list keep
        // the configuration's defaults.
        for (size_t i = 0; i < o.pobs.size() && i < MCDS_MAX_NUM_POB; ++i) {
            cfg.pob[i] = static_cast<mctrl_opoint_et>(o.pobs[i]);
            cfg.cft[i] = o.cft;
            cfg.cft_static[i] = o.cft_static;
            cfg.cft_shrt[i] = o.shrt;
        }
        cfg.recbuf.mctrl_recbuf = o.recbuf;
        cfg.recbuf.mctrl_tritra = o.tritra;
        cfg.time = o.time;
        dm.init(device, nullptr);
        bind();
    }
    // The register name table is global, so it is put back to TC39X and the next test starts the
    // same whatever device this one used.
    ~Rig() { RegName.init(TC39X); }
    void bind() { hl.init(&cfg, &dm); }

    void load(const tcprog::Asm& a, const std::string& name) { load_file(a.write_elf(name)); }
    void load_file(const std::string& path)
    {
        const char* alert = nullptr;
        // A failed ASSERT here returns only from load_file; the calling test goes on unless it
        // checks for a fatal failure.
        ASSERT_EQ(dm.elf_file_load(path.c_str(), false, &alert), 0) << (alert ? alert : "");
    }
    // The messages in place of a decoding (which reads the recording mode first), analysed.
    uint32_t run(const std::vector<mcds_msg_st>& v, bool smart = true, bool init = true)
    {
        hl.mDecoderInitMcr();
        EXPECT_TRUE(hl.set_msgs(v.data(), static_cast<uint32_t>(v.size())));
        // analyze writes the record count into num_hl, which shown() and the return value then
        // use.
        EXPECT_TRUE(hl.analyze(smart, &num_hl, init));
        return num_hl;
    }
    const mhd_hl_msg_st& r(uint32_t m) const { return *hl.get_hl_msg(m); }
    // What a record leaves to the decoder's tables and the records before it.
    const char* symbol(uint32_t m) const { return hl.hl_symbol(m); }
    uint32_t symbol_offset(uint32_t m) const { return hl.hl_symbol_offset(m); }
    uint32_t ip_inc_start(uint32_t m) const { return hl.hl_ip_inc_start(m); }
    const char* cft_jlf_tmf(uint32_t m) const { return hl.hl_cft_jlf_tmf(m); }
    std::vector<uint32_t> shown() const
    {
        std::vector<uint32_t> s;
        // The list of low-level message indices of the records, in record order, so a test
        // compares which input messages were kept and in what order.
        for (uint32_t i = 0; i < num_hl; ++i) s.push_back(static_cast<uint32_t>(hl.get_ll_msg_index(i)));
        return s;
    }
    // A record marked with HMM_NO_HL_MSG stays in the table but counts as not shown.
    bool hidden(uint32_t m) const { return (r(m).mode & HMM_NO_HL_MSG) != 0; }
    const quenta_error_counter_st& err() { return *hl.get_error_counter(); }
};

}  // namespace antest
