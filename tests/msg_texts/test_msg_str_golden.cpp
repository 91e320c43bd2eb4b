// quenta_get_msg_str over decoded generated traces, through the built library: the program
// trace of a generated program (instruction runs with their listings, interrupt status, time
// stamps), the same program in call-flow trace (calls, returns, samples, the end of trace), and
// random message streams of every trace unit (data, watchpoints, counters, errors, skips).
//
// Per option, the 18 texts and the result of every shown message are folded into one hash per
// trace. The hashes were recorded from the renderers as they stand: any change a host could
// see shows here; the literal rows below say in readable form what a few of them hold. Lines
// fetched one by one (COMMENT alone) equal the lines of the multi-line columns, and the record
// types and program-trace subtypes the traces hold cover every kind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "decoder_api_util.h"
#include "flow_program.h"

namespace {

constexpr uint32_t TC39X_B = 0x20205083;

using Texts = orvo_test::QuentaApi;
const Texts& texts()
{
    static const Texts t;
    return t;
}

using dapi::MSG_STR_OPTIONS;

std::vector<std::string> cols(const quenta_msg_str_st& ms)
{
    return {ms.time_a, ms.time_r,      ms.ticks,   ms.opoint,       ms.origin,   ms.operation,
            ms.addr,   ms.data,        ms.trace_state, ms.symbol,   ms.symbol_offset, ms.comment,
            ms.stream_state, ms.cft,   ms.tdr_msg, ms.tdr_addr,     ms.tdr_len,  ms.tdr_msg_head};
}

struct Hash {
    uint64_t h = 0xCBF29CE484222325ull;
    void bytes(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 0x100000001B3ull;
        }
    }
    void text(const std::string& s) { bytes(s.c_str(), s.size() + 1); }
    void u32(uint32_t v) { bytes(&v, sizeof v); }
};

// Line l of a column of lines joined by line feeds.
std::string lineOf(const std::string& text, uint32_t l)
{
    size_t p = 0;
    for (uint32_t i = 0; i < l; ++i) {
        p = text.find('\n', p);
        if (p == std::string::npos) return "";
        ++p;
    }
    const size_t e = text.find('\n', p);
    return text.substr(p, e == std::string::npos ? std::string::npos : e - p);
}

// The library configured for a TC39x with CPU0 traced (relative stamps and ticks), optionally
// in call-flow trace, and the generated program loaded.
struct Library {
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    std::string elf;

    explicit Library(bool cft, mctrl_recbuf_et recbuf = MCTRL_RECBUF_STOP_FULL, bool otgb = false)
    {
        const cfgtest::Pelra& p = cfgtest::api();
        dapi::setUpRecording(TC39X_B, recbuf, otgb);
        if (cft) {
            // Static call-flow trace of the block that observes CPU0.
            const auto des = ORVO_SYM(orvo_test::pelra(), mcds_get_device_des);
            const uint32_t base = des(TC39X_B)->addr_mcds;
            const uint32_t mux = p.reg(ROA_MCDS_MUX);
            // The trace block (TCX, TCY or TCZ copy) of the processor block that observes CPU0.
            const uint32_t tc = (mux & 0xF) == 1 ? 0 : ((mux >> 8) & 0xF) == 1 ? 0x2000 : 0x6000;
            for (const auto& [off, v] : {std::pair<uint32_t, uint32_t>{ROA_MCDS_TCXACT6, 0},
                                         {ROA_MCDS_TCXACT7, 0xC8000000u},
                                         {ROA_MCDS_TCXACT8, 0},
                                         {ROA_MCDS_TCXEVT8, 0xFFFFFFFFu}})
                EXPECT_EQ(p.set_reg(base + off + tc, v), ORVO_RET_SUCCESS) << p.error();
        }
        const orvo_mcdsc_st* r = nullptr;
        EXPECT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr), ORVO_RET_SUCCESS) << p.error();
        const dapi::Quenta& q = dapi::api();
        EXPECT_EQ(q.lib_init(4), ORVO_RET_SUCCESS);
        if (r != nullptr) {
            EXPECT_EQ(q.set_mcdsconfig(r, 0), ORVO_RET_SUCCESS) << q.error();
        }
        elf = std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_golden_texts.elf";
        program.code.write_elf_to(elf);
        // The error counter of an earlier decoding may still count.
        const orvo_return_et r_elf = q.elf_file_load(elf.c_str(), 0);
        EXPECT_TRUE(r_elf == ORVO_RET_SUCCESS || r_elf == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
    }
    ~Library()
    {
        dapi::api().elf_file_unload_all();
        dapi::api().clear();
        std::remove(elf.c_str());
    }
    void decode(std::vector<uint8_t> tdr, quenta_decoding_mode_et mode) const
    {
        tdr.resize((tdr.size() + 1023) / 1024 * 1024, 0);
        const orvo_return_et r =
            dapi::api().decode(tdr.data(), static_cast<uint32_t>(tdr.size() / 1024), MCTRL_TDF_TDR, mode);
        EXPECT_TRUE(r == ORVO_RET_SUCCESS || r == ORVO_RET_TRACE_DECODING_ERRORS) << dapi::api().error();
    }
};

// Kinds the renders of a trace met: record types and program-trace subtypes.
struct Kinds {
    std::set<int> types, subtypes;
};

// Renders every shown message with every option: one hash per option; checks the lines of
// COMMENT alone against the multi-line columns on the way.
std::map<uint32_t, uint64_t> render(Kinds* kinds)
{
    std::map<uint32_t, Hash> h;
    const int32_t num = dapi::api().get_num_msg();
    EXPECT_GT(num, 0);
    for (int32_t i = 0; i < num; ++i) {
        quenta_msg_st mb;
        EXPECT_EQ(texts().get_msg(i, &mb), i);
        kinds->types.insert(mb.msg_type);
        if (mb.msg_type == MCTRL_MT_PTU) kinds->subtypes.insert(mb.mt_ptu.subtype);
        quenta_msg_str_st ms;
        for (uint32_t mso : MSG_STR_OPTIONS) {
            const uint32_t line = (mso & QUENTA_MSO_COMMENT_MULTILINE) == QUENTA_MSO_COMMENT_MULTILINE ? 64 : 0;
            const uint32_t n = texts().get_msg_str(&mb, static_cast<quenta_msg_str_option_et>(mso), line, &ms);
            EXPECT_GE(n, 1u);
            EXPECT_EQ(ms.index, static_cast<uint32_t>(i));
            const std::vector<std::string> c = cols(ms);
            h[mso].u32(n);
            for (const std::string& t : c) h[mso].text(t);
        }
        // The listing line by line equals its multi-line columns (the trace state only on the last).
        const uint32_t n = texts().get_msg_str(&mb, QUENTA_MSO_BSCMA, 64, &ms);
        const std::vector<std::string> whole = cols(ms);
        for (uint32_t l = 0; l < n; ++l) {
            quenta_msg_str_st one;
            const uint32_t r = texts().get_msg_str(&mb, QUENTA_MSO_BSCA, l, &one);
            EXPECT_EQ(r, l == 0 ? n : 1u) << i << " line " << l;
            EXPECT_EQ(one.addr, lineOf(whole[6], l)) << i << " line " << l;
            EXPECT_EQ(one.symbol, lineOf(whole[9], l)) << i << " line " << l;
            EXPECT_EQ(one.symbol_offset, lineOf(whole[10], l)) << i << " line " << l;
            EXPECT_EQ(one.comment, lineOf(whole[11], l)) << i << " line " << l;
            if (l + 1 == n) {
                EXPECT_EQ(one.trace_state, whole[8]) << i;
            } else if (!mctrl_mstp_is_cft(mb.mt_ptu.subtype)) {
                EXPECT_STREQ(one.trace_state, "") << i;
            }
        }
    }
    std::map<uint32_t, uint64_t> out;
    for (const auto& [mso, x] : h) out[mso] = x.h;
    return out;
}

void expectHashes(const std::map<uint32_t, uint64_t>& got, const std::map<uint32_t, uint64_t>& want, const char* what)
{
    for (uint32_t mso : MSG_STR_OPTIONS) {
        const auto g = got.find(mso);
        const auto w = want.find(mso);
        ASSERT_NE(g, got.end());
        if (w == want.end()) {
            ADD_FAILURE() << what << " option " << mso << ": no golden hash, got 0x" << std::hex << g->second;
            continue;
        }
        EXPECT_EQ(g->second, w->second) << what << " option " << mso << std::hex << ": got 0x" << g->second;
    }
}

// The call-flow trace of a walk: the first IPA, calls and returns with their targets, a sample
// IPA, and the end of the trace.
std::vector<uint8_t> cftTrace(const flowgen::Program& p)
{
    tdrenc::Generator enc(tdrenc::Gen::A2G, 5);
    tdrenc::Stream s;
    const uint32_t fa = p.main_entry + 0x100, fc = p.main_entry + 0x300;
    enc.named_message(s, "TSU_MCX", "TSR", 100);
    enc.named_message(s, "PTU_TCZ", "IPA", p.main_entry);
    s.idle(3);
    enc.named_message(s, "PTU_TCZ", "IPC", 8, fa);
    s.idle(2);
    enc.named_message(s, "PTU_TCZ", "IPC", 6, fc);
    s.idle(2);
    enc.named_message(s, "PTU_TCZ", "IPR", 4, fa + 0x10);
    enc.named_message(s, "PTU_TCZ", "IPA", fa + 0x20);
    enc.named_message(s, "PTU_TCZ", "IPR", 4, p.main_entry + 0x20);
    enc.named_message(s, "PTU_TCZ", "IPE", 6);
    enc.named_message(s, "TSU_MCX", "TSR", 200);
    if (s.nib.size() & 1) s.idle(1);
    return s.bytes();
}

TEST(MsgStrGolden, ProgramTrace)
{
    Library setup(false);
    flowgen::TraceWriter w(setup.program, tdrenc::Gen::A2G, 77, 1000);
    w.walk(400);
    std::vector<uint8_t> tdr;
    w.finish(tdr);
    setup.decode(tdr, QUENTA_DM_SINGLE);
    Kinds k;
    const std::map<uint32_t, uint64_t> got = render(&k);
    EXPECT_TRUE(k.subtypes.count(MCTRL_MSTP_SEQUENCE));
    for (int t : {MCTRL_MT_TIME, MCTRL_MT_STATUS, MCTRL_MT_PTU}) EXPECT_TRUE(k.types.count(t)) << t;
    expectHashes(got,
                {{0, 0xbd7cdea2dfe55945ull}, {1, 0x616da059667be374ull}, {3, 0x9a97f9ead8e4800dull},
                 {7, 0xb827b84a31920a4full}, {15, 0x51c82212ee3539d5ull}, {39, 0x7dac445e6cfa602aull},
                 {47, 0x2e8dde9dfd8bd376ull}, {167, 0x5cba87c787abb1c0ull}, {175, 0x88c269e8165f69c6ull}},
                "program trace");

    // Message 2: the run from behind the first IPA to the call into fa.
    quenta_msg_st mb;
    ASSERT_EQ(texts().get_msg(2, &mb), 2);
    quenta_msg_str_st ms;
    ASSERT_EQ(texts().get_msg_str(&mb, QUENTA_MSO_BSC, 0, &ms), 6u);
    EXPECT_EQ(cols(ms), (std::vector<std::string>{"", "1014", "14", "CPU0", "CPU0", "IP", "80000002", "", "", "main",
                                                  "2", "MOV D14, 0x7624", "", "", "", "", "", ""}));
    ASSERT_EQ(texts().get_msg_str(&mb, QUENTA_MSO_BSC, 5, &ms), 1u);
    EXPECT_STREQ(ms.operation, "IP CALL");
    EXPECT_STREQ(ms.comment, "CALL 0xee");
    ASSERT_EQ(texts().get_msg_str(&mb, QUENTA_MSO_BSCMAT, 64, &ms), 6u);
    EXPECT_EQ(cols(ms), (std::vector<std::string>{
                            "", "1014", "14 tdr", "CPU0", "CPU0", "IP CALL",
                            "80000002\n80000006\n8000000A\n8000000E\n80000010\n80000012", "", "",
                            "main\nmain\nmain\nmain\nmain\nmain", "2\n6\nA\nE\n10\n12",
                            "MOV D14, 0x7624\nMOV D15, 0x1f29\nJNE D1, D2, 0x8\nMOV D10, 0x3\nMOV D5, 0x0\nCALL 0xee",
                            "0", "", "PTU_TCZ.IPI", "000A.N", "20", "+6453"}));
    // A maximum of 11 lines or less asked for: 11; two lines and the "..." line do not come back.
    ASSERT_EQ(texts().get_msg_str(&mb, QUENTA_MSO_BSCM, 2, &ms), 6u);
    // All lines at once include the last, so the trace state stays whatever maximum was asked.
    quenta_msg_st end = mb;
    end.mt_ptu.end_of_trace = 1;
    for (uint32_t most : {0u, 2u, 10u, 11u, 64u}) {
        ASSERT_EQ(texts().get_msg_str(&end, QUENTA_MSO_BSCM, most, &ms), 6u) << most;
        EXPECT_STREQ(ms.trace_state, "IP END") << most;
    }
    ASSERT_EQ(texts().get_msg_str(&end, QUENTA_MSO_BSC, 4, &ms), 1u);
    EXPECT_STREQ(ms.trace_state, "");
    ASSERT_EQ(texts().get_msg_str(&end, QUENTA_MSO_BSC, 5, &ms), 1u);
    EXPECT_STREQ(ms.trace_state, "IP END");
    // ADVANCED without COMMENT: no high-level text is fetched, its columns stay empty.
    texts().get_msg_str(&mb, static_cast<quenta_msg_str_option_et>(QUENTA_MSO_BASIC | QUENTA_MSO_ADVANCED), 0, &ms);
    EXPECT_STREQ(ms.stream_state, "");
    texts().get_msg_str(&mb, QUENTA_MSO_BSCA, 0, &ms);
    EXPECT_STREQ(ms.stream_state, "0");
}

TEST(MsgStrGolden, CallFlowTrace)
{
    Library setup(true);
    setup.decode(cftTrace(setup.program), QUENTA_DM_RAW);
    Kinds k;
    const std::map<uint32_t, uint64_t> got = render(&k);
    for (int st : {MCTRL_MSTP_CFT_CALL, MCTRL_MSTP_CFT_RET, MCTRL_MSTP_CFT_SAMPLE})
        EXPECT_TRUE(k.subtypes.count(st)) << st;
    expectHashes(got,
                {{0, 0x9fbd182cd71148e4ull}, {1, 0x38f439f3971cf399ull}, {3, 0xc42b4fb2bbbfed11ull},
                 {7, 0x24dbc1e814382eeeull}, {15, 0xdf9965772ad6f2baull}, {39, 0x24dbc1e814382eeeull},
                 {47, 0xdf9965772ad6f2baull}, {167, 0x23a5bbc9310f88ffull}, {175, 0xd4b45316585bc1f3ull}},
                "call-flow trace");
}

TEST(MsgStrGolden, RandomStreamsOfEveryUnit)
{
    // CPU0 and the trigger bus traced; a recording with gaps, and one that stops when full.
    Kinds k;
    std::map<uint32_t, uint64_t> got;
    for (mctrl_recbuf_et recbuf : {MCTRL_RECBUF_FIFO_IFTG, MCTRL_RECBUF_STOP_FULL}) {
        Library setup(false, recbuf, true);
        for (uint32_t seed : {1u, 2u, 3u}) {
            tdrenc::Generator gen(tdrenc::Gen::A2G, seed);
            tdrenc::Stream s;
            gen.random_stream(s, 400, true);
            setup.decode(s.bytes(), QUENTA_DM_RAW);
            for (const auto& [mso, h] : render(&k)) got[mso] = got[mso] * 31 + h;
        }
    }
    for (int t : {MCTRL_MT_ENDOFTRACE, MCTRL_MT_IFTG, MCTRL_MT_IGNORE, MCTRL_MT_ERROR_MSG_FIFO,
                  MCTRL_MT_ERROR_MSG_FIFO_PTU, MCTRL_MT_ERROR_MSG_OTHER, MCTRL_MT_DATA, MCTRL_MT_WATCH,
                  MCTRL_MT_COUNTER, MCTRL_MT_TIME, MCTRL_MT_STATUS, MCTRL_MT_OTGB, MCTRL_MT_PTU})
        EXPECT_TRUE(k.types.count(t)) << "record type " << t;
    EXPECT_TRUE(k.subtypes.count(MCTRL_MSTP_UNKNOWN));
    expectHashes(got,
                {{0, 0x2afa95dd17b73e0ull}, {1, 0xd117bf8903d952d5ull}, {3, 0x92ab27737e12904bull},
                 {7, 0x29233496e3e21f24ull}, {15, 0x29233496e3e21f24ull}, {39, 0x3e948849e55b2304ull},
                 {47, 0x3e948849e55b2304ull}, {167, 0x611ca460296b178eull}, {175, 0x611ca460296b178eull}},
                "random streams");
}

}  // namespace
