// High-level decoder: qualifier lines, per-generation set-up, decoding of trace-memory images
// and trace blocks, analysis without messages, index mapping, decoded instructions over a
// device that does not deliver.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "code_image.h"
#include "fake_config_regs.h"
#include "fake_device.h"
#include "mcds_decoder_a1g.h"
#include "mcds_decoder_a2g.h"
#include "mcds_decoder_a3g.h"
#include "mcds_decoder_a3g_tc49a.h"
#include "mcds_decoder_rc1.h"
#include "mcds_hl_decoder.h"
#include "mcds_hl_decoder_instr_cache.h"
#include "reg_name.h"
#include "tdr_encoder.h"
#include "trace_block_writer.h"

using dctest::FakeConfigRegs;
using tdrenc::Gen;

namespace {

constexpr uint32_t TC27X = 0x001DA083;
constexpr uint32_t TC29X = 0x001E9083;
constexpr uint32_t TC39X = 0x00205083;
constexpr uint32_t TC38X = 0x00206083;
constexpr uint32_t TC49X = 0x0022B083;
constexpr uint32_t TC49AA = 0x0021E083;
constexpr uint32_t TC49AA_A = 0x1021E083;
constexpr uint32_t TC4DX = 0x00225083;
constexpr uint32_t RC1B3 = 0x00333083;

struct TestHl : CMcdsHlDecoderAxg {
    using CMcdsHlDecoder::mErrorCounter;
    using CMcdsHlDecoder::mGetCpuIndex;
    using CMcdsHlDecoder::mIsBromAddr;
};

// A configuration, a device model and a high-level decoder bound to them.
template <class Hl = TestHl>
struct Bound {
    FakeConfigRegs cfg;
    CMcdsDeviceModel dm;
    Hl hl;
    // The members are built in declaration order, so cfg and dm exist when this body runs; the
    // recording mode goes into cfg before hl.init so the decoder reads it at set-up, and tests
    // that change cfg afterwards call hl.init again.
    explicit Bound(uint32_t type, bool mini = false, mctrl_recbuf_et mode = MCTRL_RECBUF_STOP_FULL) : cfg(type, mini)
    {
        cfg.recbuf.mctrl_recbuf = mode;
        dm.init(type, nullptr);
        hl.init(&cfg, &dm);
    }
    // Every Bound resets the global RegName to the TC39X setting on destruction, so a test on
    // another device type does not leave its register names to the tests after it.
    ~Bound() { RegName.init(TC39X); }

    // Decodes a whole trace-memory image, expects success, hands the syntax flag back only when
    // asked and returns the low-level messages the decoder now holds.
    std::vector<mcds_msg_st> tdr(const std::vector<uint8_t>& data, bool* syntax = nullptr)
    {
        uint32_t n = 0;
        bool syn = false;
        EXPECT_TRUE(hl.decode_tdr(data.data(), static_cast<unsigned>(data.size()), &n, &syn));
        if (syntax != nullptr) *syntax = syn;
        return msgs(n);
    }
    // Decodes every block the writer produced; init is passed straight through, and the
    // LinesBeforeTheFirstParagraphStart test shows that with it set, lines before the first
    // paragraph start are not decoded.
    std::vector<mcds_msg_st> mtsc(const blockw::Writer& w, bool init, bool* syntax = nullptr)
    {
        uint32_t n = 0;
        bool syn = false;
        EXPECT_TRUE(hl.decode_mtsc(w.out.data(), w.num_blocks(), &n, &syn, init));
        if (syntax != nullptr) *syntax = syn;
        return msgs(n);
    }
    // Checks that the count a decode call reported matches the decoder's own count, then copies
    // each message by value, so a later decoding cannot change the returned vector.
    std::vector<mcds_msg_st> msgs(uint32_t n)
    {
        EXPECT_EQ(n, hl.get_num_ll_msg());
        std::vector<mcds_msg_st> v;
        for (uint32_t m = 0; m < n; ++m) v.push_back(*hl.get_ll_msg(m));
        return v;
    }
};

// Encoded bytes together with the encoder's expected records, one record per message it wrote.
struct Enc {
    std::vector<uint8_t> bytes;
    std::vector<tdrenc::Expect> recs;
};

// Tries up to 200 seeds (seed, seed + 1000, seed + 2000, ...) and keeps the first stream that fits
// max_bytes; with seed 40 and a fit on the third try the generator runs with 2040. With the
// default limit the first stream is taken. If none fits, a non-fatal failure is recorded and an
// empty Enc is returned, so the callers' size assertions fail next.
Enc encode(Gen g, uint32_t seed, int elements, bool eot, size_t max_bytes = SIZE_MAX)
{
    for (uint32_t k = 0; k < 200; ++k) {
        tdrenc::Generator gen(g, seed + 1000 * k);
        tdrenc::Stream s;
        gen.random_stream(s, elements, eot);
        Enc e{s.bytes(), s.recs};
        if (e.bytes.size() <= max_bytes) return e;
    }
    ADD_FAILURE() << "no stream of " << elements << " elements fits " << max_bytes << " bytes";
    return {};
}

// A stopping skip message (skip with the NTN bit).
void ntnSkip(tdrenc::Stream& s, const tdrenc::GenModel& m)
{
    // One record holding a short message of kind 2: five zero bits, the value 1 in three bits,
    // then zeros up to the length the generator's model gives for that symbol, so the message has
    // the size the decoder expects.
    s.begin_record(0);
    std::vector<int> body;
    tdrenc::push_bits(body, 0, 5);
    tdrenc::push_bits(body, 1, 3);
    body.resize(static_cast<size_t>(m.sym[2]), 0);
    s.message_short(2, body);
    s.end_record();
}

// Each matching message adds the bool as 0 or 1.
size_t countInstance(const std::vector<mcds_msg_st>& v, uint8_t inst)
{
    size_t n = 0;
    for (const mcds_msg_st& m : v) n += m.smt.mcds_instance == inst;
    return n;
}

// Requires every payload field to be zero besides the overrun type, instance, block and
// observation point, which tells the entry the decoder puts at a gap apart from decoded trace.
bool isOverrun(const mcds_msg_st& m, uint8_t inst)
{
    return m.smt.mcds_instance == inst && m.smt.oblk == MCDS_OBLK_MCDS && m.smt.msg_type == MCDS_SMTT_TRIF_FIFO_OVERRUN &&
           m.smt.opoint == MCTRL_OPOINT_MCDS && m.stc == 0 && m.data32 == 0 && m.data64 == 0 && m.ticks == 0;
}

}  // namespace

// Each tlq byte holds two lines, the low nibble for the even line and the high nibble for the odd
// one; a nibble is kind in its upper two bits and source in the lower two, so 0xE is kind 3,
// source 2. The rows show kind 2 sets ps, kind 3 sets ps and fo, kind 1 neither.
TEST(QualifierLine, NibblesOfEveryLine)
{
    mtsc_qline_st q{};
    q.tlq[0] = 0x4E;        // line 0: kind 3, source 2; line 1: kind 1, source 0
    q.tlq[14] = 0x09;       // line 28: kind 2, source 1; line 29: empty
    q.tlq31trcon = 0xF5;    // line 30: kind 1, source 1 (high nibble: not a qualifier)
    struct Row {
        uint32_t line;
        bool trace;
        uint8_t inst;
        bool ps, fo;
    };
    const Row rows[] = {{0, true, 2, true, true},     {1, true, 0, false, false}, {2, false, 0xFF, false, false},
                        {28, true, 1, true, false},   {29, false, 0xFF, false, false}, {30, true, 1, false, false},
                        {31, false, 0xFF, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // The out-parameters start at values no row expects, so each row proves the call writes
        // all three, empty lines included.
        uint8_t inst = 7;
        bool ps = true, fo = true;
        EXPECT_EQ(mhd_qline_get_tlq(&q, r.line, &inst, &ps, &fo), r.trace);
        EXPECT_EQ(inst, r.inst);
        EXPECT_EQ(ps, r.ps);
        EXPECT_EQ(fo, r.fo);
    }
    // A nibble with a source but kind 0 holds no trace.
    q.tlq[1] = 0x03;
    uint8_t inst = 0;
    bool ps = false, fo = false;
    EXPECT_FALSE(mhd_qline_get_tlq(&q, 2, &inst, &ps, &fo));
}

// Group rules as the rows show them: lines of kind 1 with the same instance join the run before
// them; an empty line, a change of instance or a line of kind 2 or 3 starts a new group, and the
// group's ps and fo are those of its first line.
TEST(QualifierLine, GroupsOfLines)
{
    using blockw::q;
    struct Group {
        uint32_t line, n;
        uint8_t inst;
        bool ps, fo;
    };
    struct Row {
        const char* what;
        std::vector<uint8_t> qual;  // lines 0.. (the rest empty)
        std::vector<Group> groups;
    };
    const Row rows[] = {
        {"empty block", {}, {}},
        {"one run", {q(2, 0), q(1, 0), q(1, 0)}, {{0, 3, 0, true, false}}},
        {"gap ends a group", {q(1, 0), 0, q(1, 0)}, {{0, 1, 0, false, false}, {2, 1, 0, false, false}}},
        {"paragraph start ends a group", {q(1, 1), q(2, 1), q(3, 1)},
         {{0, 1, 1, false, false}, {1, 1, 1, true, false}, {2, 1, 1, true, true}}},
        {"instances alternate", {q(2, 0), q(1, 1), q(1, 0), q(1, 0)},
         {{0, 1, 0, true, false}, {1, 1, 1, false, false}, {2, 2, 0, false, false}}},
        {"leading empty lines", {0, 0, 0, q(1, 3)}, {{3, 1, 3, false, false}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Qualifiers past the row's list stay zero, which makes those lines empty.
        uint8_t quals[31] = {};
        for (size_t i = 0; i < r.qual.size(); ++i) quals[i] = r.qual[i];
        blockw::Writer w;
        w.block(quals);
        mtsc_qline_st ql;
        // The qualifier line is the last 32 bytes of a block: 31 trace lines of 32 bytes come
        // first, and 31 * 32 = 992.
        std::memcpy(&ql, w.out.data() + 992, 32);
        std::vector<Group> got;
        uint32_t l = 0;
        // The line index goes in as the search start and comes back as the group's first line; the
        // next search starts right after the group. When nothing is left the call returns false
        // with the index at 31, one past the last trace line.
        for (;;) {
            Group g{};
            uint32_t li = l;
            if (!mhd_qline_get_next_tracelines(&ql, &li, &g.n, &g.inst, &g.ps, &g.fo)) {
                EXPECT_EQ(li, 31u);
                break;
            }
            g.line = li;
            got.push_back(g);
            l = li + g.n;
        }
        ASSERT_EQ(got.size(), r.groups.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].line, r.groups[i].line);
            EXPECT_EQ(got[i].n, r.groups[i].n);
            EXPECT_EQ(got[i].inst, r.groups[i].inst);
            EXPECT_EQ(got[i].ps, r.groups[i].ps);
            EXPECT_EQ(got[i].fo, r.groups[i].fo);
        }
    }
}

TEST(HlDecoderSetup, MessageDecodersAndCommentatorByGeneration)
{
    struct Row {
        const char* what;
        uint32_t type;
        bool mini;
        bool rcx;
        int kind0, kind1;  // 0 none, 1 A1g, 2 A2g, 3 A3g, 4 A3gTc49a, 5 Rc1
        int otgb;          // 1 A1g2g, 3 A3g, 5 Rc1
        uint32_t paragraph;
    };
    // TC49AA and TC49AA_A differ only in the top bit, and only the latter gets the A3gTc49a
    // decoders.
    const Row rows[] = {
        {"first generation", TC27X, false, false, 1, 0, 1, 4096},
        {"first-generation miniMCDS", TC29X, true, false, 1, 0, 1, 1024},
        {"second generation", TC39X, false, false, 2, 0, 1, 4096},
        {"second-generation miniMCDS", TC38X, true, false, 2, 0, 1, 1024},
        {"third generation", TC4DX, false, false, 3, 3, 3, 4096},
        {"TC49aa, not the A-step", TC49AA, false, false, 3, 3, 3, 4096},
        {"TC49aa A-step", TC49AA_A, false, false, 4, 4, 3, 4096},
        {"RC1", RC1B3, false, true, 5, 0, 5, 4096},
    };
    // If one decoder class derives from another, a dynamic_cast to the base also succeeds, so the
    // more specific types are tested first.
    auto kind = [](CMcdsDecoder* d) {
        if (d == nullptr) return 0;
        if (dynamic_cast<CMcdsDecoderA3gTc49a*>(d)) return 4;
        if (dynamic_cast<CMcdsDecoderRc1*>(d)) return 5;
        if (dynamic_cast<CMcdsDecoderA3g*>(d)) return 3;
        if (dynamic_cast<CMcdsDecoderA2g*>(d)) return 2;
        if (dynamic_cast<CMcdsDecoderA1g*>(d)) return 1;
        return -1;
    };
    auto otgbKind = [](CMcdsOtgbDecoder* o) {
        if (dynamic_cast<CMcdsOtgbDecoderA1g2g*>(o)) return 1;
        if (dynamic_cast<CMcdsOtgbDecoderA3g*>(o)) return 3;
        if (dynamic_cast<CMcdsOtgbDecoderRc1*>(o)) return 5;
        return 0;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        FakeConfigRegs cfg(r.type, r.mini);
        CMcdsDeviceModel dm;
        dm.init(r.type, nullptr);
        CMcdsHlDecoderAxg axg;
        CMcdsHlDecoderRcx rcx;
        // RC1 rows use the Rcx decoder and all others the Axg one, both driven through the common
        // base.
        CMcdsHlDecoder& hl = r.rcx ? static_cast<CMcdsHlDecoder&>(rcx) : axg;
        hl.init(&cfg, &dm);
        EXPECT_EQ(kind(hl.get_mcds_decoder(0)), r.kind0);
        EXPECT_EQ(kind(hl.get_mcds_decoder(1)), r.kind1);
        EXPECT_EQ(otgbKind(hl.get_otgb_decoder()), r.otgb);
        ASSERT_NE(hl.get_mcds_decoder(0), nullptr);
        EXPECT_EQ(hl.get_mcds_decoder(0)->paragraph_size(), r.paragraph);
        EXPECT_EQ(hl.get_device_type(), r.type);
    }
    // This test sets up its own decoders without Bound, so it resets RegName itself.
    RegName.init(TC39X);
}

// A standalone A2g message decoder built with the same multiplexer value is the reference: the
// high-level decoder must give the PTU message the same observation point.
TEST(HlDecoderSetup, MultiplexerRegistersReachTheDecoders)
{
    // PTU_TCX messages take their observation point from the MUX register.
    tdrenc::Generator gen(Gen::A2G, 1);
    const tdrenc::Unit* ptu = gen.m.unit_of(12);
    ASSERT_NE(ptu, nullptr);
    tdrenc::Stream s;
    gen.data_message(s, *ptu, ptu->msgs[0], false, false);
    std::vector<uint8_t> data = s.bytes();
    // The single message is padded with zeros to 64 bytes, the length also handed to the reference
    // decoder.
    data.resize(64, 0);
    for (uint32_t mux : {0x0u, 0x3u, 0x5u}) {
        SCOPED_TRACE(mux);
        Bound<> st(TC39X);
        st.cfg.regs[0x14] = mux;
        st.cfg.regs[0x20] = 0;
        // Bound's constructor already ran init, so the changed registers reach the decoders only
        // through this second init.
        st.hl.init(&st.cfg, &st.dm);
        const auto v = st.tdr(data);
        ASSERT_EQ(v.size(), 1u);
        CMcdsDecoderA2g ref;
        ASSERT_TRUE(ref.init(0, TC39X, mux, 0, false, true, nullptr));
        mcds_msg_st out[4];
        // len and cap are in-out: 64 bytes offered and room for four messages in; the reference
        // decoder must report exactly one message.
        uint32_t len = 64, cap = 4, errs = 0;
        uint8_t rem = 0;
        bool ntn = false, eot = false, syn = false;
        ASSERT_TRUE(ref.decode(data.data(), &len, out, &cap, &rem, &ntn, &eot, &errs, &syn, false, 0));
        ASSERT_EQ(cap, 1u);
        EXPECT_EQ(v[0].smt.opoint, out[0].smt.opoint);
        if (mux != 0) {
            EXPECT_NE(v[0].smt.opoint, MCTRL_OPOINT_DISABLED);
        }
    }
}

TEST(HlDecoderSetup, CpuTable)
{
    {
        // With no observation block configured the first six entries map to CPU0 + i with
        // cycle-free trace off, first_ipa all ones and vm 255; entry 6 stays empty.
        SCOPED_TRACE("nothing configured: every CPU");
        Bound<> st(TC39X);
        for (uint8_t i = 0; i < 6; ++i) {
            EXPECT_EQ(st.hl.get_cpu(i).smt_opoint, MCTRL_OPOINT_CPU0 + i);
            EXPECT_FALSE(st.hl.get_cpu(i).cft_enabled);
            EXPECT_EQ(st.hl.get_cpu(i).first_ipa, 0xFFFFFFFFu);
            EXPECT_EQ(st.hl.get_cpu(i).vm, 255);
        }
        EXPECT_EQ(st.hl.get_cpu(6).smt_opoint, 0);
    }
    {
        SCOPED_TRACE("blocks on CPU pipelines");
        Bound<> st(TC39X);
        // Only pob[0] points at a CPU pipeline, so only entry 2 is filled; the others, including
        // the defaults of the first case, read 0.
        st.cfg.pob[0] = MCTRL_OPOINT_CPU2;
        st.cfg.cft[0] = true;
        st.cfg.pob[1] = static_cast<mctrl_opoint_et>(207);  // CPUcs: no CPU of the second generation
        st.cfg.pob[2] = MCTRL_OPOINT_SPB;
        st.hl.init(&st.cfg, &st.dm);
        EXPECT_EQ(st.hl.get_cpu(2).smt_opoint, MCTRL_OPOINT_CPU2);
        EXPECT_TRUE(st.hl.get_cpu(2).cft_enabled);
        for (uint32_t i = 0; i < CMcdsHlDecoder::NUM_CPU_ENTRIES; ++i)
            if (i != 2) {
                EXPECT_EQ(st.hl.get_cpu(i).smt_opoint, 0) << i;
            }
        // The sideband count is kept per observation point: 12 for SPB and none for the CPU2
        // pipeline.
        EXPECT_EQ(st.hl.get_sideband_valid_per_opoint(MCTRL_OPOINT_SPB), 12);
        EXPECT_EQ(st.hl.get_sideband_valid_per_opoint(MCTRL_OPOINT_CPU2), 0);
        // The last field is the observation point; 207 gives no CPU index (0xFF) on this
        // generation, while SPB maps to index 0.
        mcds_std_msg_type_st smt{0, 0, 0, 207};
        EXPECT_EQ(st.hl.mGetCpuIndex(&smt), 0xFF);
        smt.opoint = MCTRL_OPOINT_SPB;
        EXPECT_EQ(st.hl.mGetCpuIndex(&smt), 0);
    }
    {
        SCOPED_TRACE("CPUcs of the third generation");
        Bound<> st(TC4DX);
        st.cfg.pob[5] = static_cast<mctrl_opoint_et>(207);
        st.hl.init(&st.cfg, &st.dm);
        // On the third generation the same 207 fills entry 6, past the six pipeline CPUs.
        EXPECT_EQ(st.hl.get_cpu(6).smt_opoint, 207);
    }
}

TEST(HlDecoderSetup, SetUpAgainKeepsTheMessages)
{
    Bound<> st(TC39X);
    const Enc e = encode(Gen::A2G, 4, 100, true);
    const auto first = st.tdr(e.bytes);
    ASSERT_EQ(first.size(), e.recs.size());
    // Setting up twice more must not drop the decoded messages: both the count and the first
    // message's bytes stay the same.
    st.hl.init(&st.cfg, &st.dm);
    st.hl.init(&st.cfg, &st.dm);
    EXPECT_EQ(st.hl.get_num_ll_msg(), first.size());
    EXPECT_EQ(std::memcmp(st.hl.get_ll_msg(0), &first[0], sizeof first[0]), 0);
}

TEST(HlDecoderTdr, ParagraphsAndTheirAddresses)
{
    struct Row {
        const char* what;
        uint32_t type;
        bool mini;
        size_t min_bytes;
    };
    // More than 4100 bytes crosses into a second 4 KiB paragraph that the stream ends inside; 2100
    // bytes spans three paragraphs of 1 KiB.
    const Row rows[] = {{"two paragraphs, the second cut", TC39X, false, 4100},
                        {"miniMCDS paragraphs of 1 KiB", TC38X, true, 2100}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // About 3.6 bytes a message: some 5 KiB.
        const Enc e = encode(Gen::A2G, 40, 1400, true, 6000);
        ASSERT_GE(e.bytes.size(), r.min_bytes);
        Bound<> st(r.type, r.mini);
        const auto v = st.tdr(e.bytes);
        ASSERT_EQ(v.size(), e.recs.size());
        // Each message's address is its byte offset in the low 15 bits with bit 15 set for the
        // high flag: byte 4100, not high, gives 0x1004.
        for (size_t i = 0; i < v.size(); ++i)
            ASSERT_EQ(v[i].tdr.addr, static_cast<uint16_t>((e.recs[i].byte & 0x7FFF) | (e.recs[i].high ? 0x8000 : 0)))
                << i;
    }
}

// The message array grows paragraph by paragraph by the most a paragraph can hold: two-byte
// messages back to back fill every paragraph to the last byte, far past the array's first size.
TEST(HlDecoderTdr, RoomForEveryMessage)
{
    struct Row {
        const char* what;
        uint32_t type;
        bool mini;
    };
    const Row rows[] = {{"paragraphs of 4 KiB", TC39X, false}, {"miniMCDS paragraphs of 1 KiB", TC38X, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        tdrenc::Stream s;
        // Each error message is two bytes, so 20 * 2048 of them fill 81920 bytes, twenty
        // paragraphs of 4 KiB or eighty of 1 KiB, with no byte to spare.
        for (int i = 0; i < 20 * 2048; ++i) s.error_msg(12, i & 0xFF);
        const std::vector<uint8_t> bytes = s.bytes();
        ASSERT_EQ(bytes.size(), 20u * 4096);
        Bound<> st(r.type, r.mini);
        bool syn = true;
        const auto v = st.tdr(bytes, &syn);
        EXPECT_FALSE(syn);
        // A paragraph without room would lose all its messages.
        ASSERT_EQ(v.size(), 20u * 2048);
        // The last message must be an error message, so the final paragraph was decoded to its
        // end.
        EXPECT_EQ(v.back().stc & 0xFF00, MCDS_STC_ERROR_MSG);
    }
}

TEST(HlDecoderTdr, EndOfTraceAndStoppingSkip)
{
    // Paragraph 0 and 1: a recording that ends in paragraph 1; paragraph 2: more trace.
    const Enc first = encode(Gen::A2G, 50, 1600, true, 8000);
    // More than 4200 bytes puts the first stream's end of trace inside paragraph 1; the third
    // stream starts at 8192, the first byte of paragraph 2.
    ASSERT_GT(first.bytes.size(), 4200u);
    const Enc third = encode(Gen::A2G, 60, 200, true, 4000);
    std::vector<uint8_t> data(3 * 4096, 0);
    std::memcpy(data.data(), first.bytes.data(), first.bytes.size());
    std::memcpy(data.data() + 8192, third.bytes.data(), third.bytes.size());

    // Both stopping and circular recording end at the end-of-trace message, so paragraph 2
    // contributes nothing.
    for (mctrl_recbuf_et mode : {MCTRL_RECBUF_STOP_FULL, MCTRL_RECBUF_CIRCULAR}) {
        Bound<> st(TC39X, false, mode);
        EXPECT_EQ(st.tdr(data).size(), first.recs.size());
    }
    // A FIFO recording with gaps goes on after the end-of-trace message.
    Bound<> iftg(TC39X, false, MCTRL_RECBUF_FIFO_IFTG);
    const auto v = iftg.tdr(data);
    ASSERT_EQ(v.size(), first.recs.size() + third.recs.size());
    // The end-of-trace message is the last record of the first stream, as encoded with eot set.
    EXPECT_EQ(v[first.recs.size() - 1].smt.msg_type, MCDS_SMTT_MCDS_ENDOFTRACE);

    // A stopping skip message leaves the rest of its paragraph; the next one is decoded.
    tdrenc::Generator gen(Gen::A2G, 70);
    tdrenc::Stream s;
    gen.random_stream(s, 20, false);
    ntnSkip(s, gen.m);
    // Records up to and including the stopping skip; the twenty generated after it must be
    // dropped.
    const size_t before = s.recs.size();
    gen.random_stream(s, 20, false);
    std::vector<uint8_t> skipped(8192, 0);
    const std::vector<uint8_t> b = s.bytes();
    // The whole stream fits one paragraph, so the dropped records sit in the same paragraph as the
    // skip and the third stream begins the next one.
    ASSERT_LT(b.size(), 4096u);
    std::memcpy(skipped.data(), b.data(), b.size());
    std::memcpy(skipped.data() + 4096, third.bytes.data(), third.bytes.size());
    Bound<> st(TC39X);
    const auto w = st.tdr(skipped);
    ASSERT_EQ(w.size(), before + third.recs.size());
    EXPECT_EQ(w[before - 1].smt.msg_type, MCDS_SMTT_MCDS_SKIP);
}

TEST(HlDecoderMtsc, InstancesGroupsAndGaps)
{
    using blockw::q;
    const Enc s0 = encode(Gen::A3G, 1, 400, true);
    const Enc s1 = encode(Gen::A3G, 2, 400, true);
    {
        SCOPED_TRACE("a block without trace");
        Bound<> st(TC49X);
        blockw::Writer w;
        uint8_t empty[31] = {};
        w.block(empty);
        bool syn = true;
        // A block whose qualifiers are all empty yields no messages and no syntax error.
        EXPECT_TRUE(st.mtsc(w, true, &syn).empty());
        EXPECT_FALSE(syn);
    }
    {
        SCOPED_TRACE("two instances, alternating lines");
        Bound<> st(TC49X);
        blockw::Writer w;
        w.streams(s0.bytes, &s1.bytes, 1);
        const auto v = st.mtsc(w, true);
        EXPECT_EQ(countInstance(v, 0), s0.recs.size());
        EXPECT_EQ(countInstance(v, 1), s1.recs.size());
    }
    {
        SCOPED_TRACE("an end of trace ends its own instance only");
        Bound<> st(TC49X);
        std::vector<uint8_t> s0_more = s0.bytes;
        // Instance 0 ends its stream with an end of trace, is padded to a whole 32-byte line and
        // then carries 300 more elements; none of them may appear, while instance 1 is decoded in
        // full.
        s0_more.resize((s0_more.size() + 31) / 32 * 32, 0);
        const Enc extra = encode(Gen::A3G, 3, 300, false);
        s0_more.insert(s0_more.end(), extra.bytes.begin(), extra.bytes.end());
        blockw::Writer w;
        w.streams(s0_more, &s1.bytes, 3);
        const auto v = st.mtsc(w, true);
        EXPECT_EQ(countInstance(v, 0), s0.recs.size());
        EXPECT_EQ(countInstance(v, 1), s1.recs.size());
    }
}

TEST(HlDecoderMtsc, LinesBeforeTheFirstParagraphStart)
{
    using blockw::q;
    const Enc x = encode(Gen::A3G, 5, 6, false, 64);
    const Enc y = encode(Gen::A3G, 6, 40, true, 29 * 32);
    uint8_t quals[31] = {};
    uint8_t lines[31 * 32] = {};
    quals[0] = q(1, 0);
    quals[1] = q(1, 0);
    std::memcpy(lines, x.bytes.data(), x.bytes.size());
    for (uint32_t l = 2; l < 31; ++l) quals[l] = q(l == 2 ? 2 : 1, 0);
    std::memcpy(lines + 64, y.bytes.data(), y.bytes.size());
    blockw::Writer w;
    w.block(quals, lines);
    Bound<> st(TC49X);
    EXPECT_EQ(st.mtsc(w, true).size(), y.recs.size());
    // After a fresh set-up and with init clear, the two lines ahead of the paragraph start are
    // decoded as well.
    st.hl.init(&st.cfg, &st.dm);
    EXPECT_EQ(st.mtsc(w, false).size(), x.recs.size() + y.recs.size());
}

TEST(HlDecoderMtsc, FifoOverrun)
{
    using blockw::q;
    const Enc a = encode(Gen::A3G, 7, 4, false, 32);
    const Enc b = encode(Gen::A3G, 8, 4, false, 32);
    const Enc c = encode(Gen::A3G, 9, 4, false, 32);
    uint8_t lines[31 * 32] = {};
    std::memcpy(lines + 0, a.bytes.data(), a.bytes.size());
    std::memcpy(lines + 32, b.bytes.data(), b.bytes.size());
    std::memcpy(lines + 64, c.bytes.data(), c.bytes.size());
    const uint8_t quals[31] = {q(2, 1), q(3, 1), q(2, 1)};
    blockw::Writer w;
    w.block(quals, lines);
    {
        SCOPED_TRACE("an entry of its own at the place of the gap");
        Bound<> st(TC49X);
        const auto v = st.mtsc(w, true);
        ASSERT_EQ(v.size(), a.recs.size() + 1 + b.recs.size() + c.recs.size());
        EXPECT_TRUE(isOverrun(v[a.recs.size()], 1));
    }
    for (uint32_t type : {TC4DX, TC49AA}) {
        SCOPED_TRACE("the group after the gap waits for the next paragraph start");
        Bound<> st(type);
        const auto v = st.mtsc(w, true);
        ASSERT_EQ(v.size(), a.recs.size() + 1 + c.recs.size());
        EXPECT_TRUE(isOverrun(v[a.recs.size()], 1));
    }
    {
        SCOPED_TRACE("TC49aa: a recording may start at line 2 behind two empty lines");
        uint8_t lines2[31 * 32] = {};
        std::memcpy(lines2 + 64, a.bytes.data(), a.bytes.size());
        const uint8_t start[31] = {0, 0, q(3, 0)};
        blockw::Writer w2;
        w2.block(start, lines2);
        Bound<> st(TC49AA);
        EXPECT_EQ(st.mtsc(w2, true).size(), a.recs.size());
        // Not at the start of the recording: the group waits.
        const uint8_t later[31] = {q(2, 1), 0, q(3, 0)};
        blockw::Writer w3;
        w3.block(later, lines2);
        EXPECT_EQ(countInstance(st.mtsc(w3, true), 0), 0u);
    }
}

TEST(HlDecoderMtsc, CorruptQualifiers)
{
    using blockw::q;
    const Enc a = encode(Gen::A3G, 11, 4, false, 32);
    struct Row {
        const char* what;
        uint32_t type;
        uint8_t source;
    };
    const Row rows[] = {{"trace source 2", TC49X, 2}, {"trace source 3", TC49X, 3},
                        {"source 1 of a device with one MCDS", TC39X, 1}, {"source 1 on RC1", RC1B3, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const uint8_t quals[31] = {q(2, 0), q(2, r.source)};
        // Line 0 holds trace of the configured generation only where it is counted.
        uint8_t lines[31 * 32] = {};
        if (r.type == TC49X) std::memcpy(lines, a.bytes.data(), a.bytes.size());
        blockw::Writer w;
        w.block(quals, lines);
        bool syn = false;
        if (r.type == RC1B3) {
            // RC1 needs the Rcx decoder; its message count is not checked, only the syntax flag.
            Bound<CMcdsHlDecoderRcx> st(r.type);
            st.mtsc(w, true, &syn);
        } else {
            Bound<> st(r.type);
            const auto v = st.mtsc(w, true, &syn);
            if (r.type == TC49X) {
                EXPECT_EQ(v.size(), a.recs.size());
            }
        }
        EXPECT_TRUE(syn);
    }
}

TEST(HlDecoderMtsc, RoomForEveryMessageAndGap)
{
    // Lines full of two-byte messages, each line a group after a gap, both instances.
    tdrenc::Stream line;
    // Sixteen two-byte error messages fill one 32-byte line exactly.
    for (int i = 0; i < 16; ++i) line.error_msg(12, i);
    const std::vector<uint8_t> bytes = line.bytes();
    ASSERT_EQ(bytes.size(), 32u);
    const uint32_t blocks = 40;
    uint8_t lines[31 * 32];
    for (uint32_t l = 0; l < 31; ++l) std::memcpy(lines + l * 32, bytes.data(), 32);
    uint8_t quals[31];
    // Kind 3 on every line makes each line a paragraph start with the overrun flag, alternating
    // between instances 0 and 1.
    for (uint32_t l = 0; l < 31; ++l) quals[l] = blockw::q(3, static_cast<uint8_t>(l & 1));
    blockw::Writer w;
    for (uint32_t b = 0; b < blocks; ++b) w.block(quals, lines);
    Bound<> st(TC49X);
    bool syn = true;
    const auto v = st.mtsc(w, true, &syn);
    EXPECT_FALSE(syn);
    // 16 * 31 * 40 = 19840 messages plus 31 * 40 - 2 = 1238 overrun entries, one for each line but
    // two.
    EXPECT_EQ(v.size(), 16u * 31 * blocks + 31 * blocks - 2);
}

TEST(HlDecoderAnalyze, NoMessagesAndIndexes)
{
    Bound<> st(TC39X);
    // With no messages, analyze still sums the error counters: 3 in etfo gives 3 in all.
    st.hl.mErrorCounter->etfo = 3;
    uint32_t n = 99;
    // n starts at 99 to show analyze writes 0; the trace markers stay at -1 and the message count
    // at 0.
    ASSERT_TRUE(st.hl.analyze(true, &n, true));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(st.hl.get_error_counter()->sum_of_all, 3u);
    EXPECT_EQ(st.hl.get_trace_marker()->num_msg, 0);
    EXPECT_EQ(st.hl.get_trace_marker()->mi_trigger_trace, -1);
    EXPECT_EQ(st.hl.get_trace_marker()->reserved[11], -1);

    const Enc e = encode(Gen::A2G, 12, 50, true);
    ASSERT_EQ(st.tdr(e.bytes).size(), e.recs.size());
    ASSERT_TRUE(st.hl.analyze(false, &n, true));
    EXPECT_EQ(n, e.recs.size());
    EXPECT_EQ(st.hl.get_trace_marker()->num_msg, static_cast<int32_t>(n));
    // In this mode each high-level message maps to the low-level message of the same index, and
    // one past the end gives -1.
    for (uint32_t mi = 0; mi < n; ++mi) ASSERT_EQ(st.hl.get_ll_msg_index(mi), static_cast<int>(mi));
    EXPECT_EQ(st.hl.get_ll_msg_index(n), -1);
    // Smart display shows a part, in low-level order (one MCDS instance).
    ASSERT_TRUE(st.hl.analyze(true, &n, false));
    EXPECT_LT(n, e.recs.size());
    EXPECT_GT(n, 0u);
    for (uint32_t mi = 1; mi < n; ++mi) ASSERT_GT(st.hl.get_ll_msg_index(mi), st.hl.get_ll_msg_index(mi - 1));
    EXPECT_GE(st.hl.get_ll_msg_index(n - 1), static_cast<int>(n - 1));
    EXPECT_EQ(st.hl.get_ll_msg_index(n), -1);

    mcds_tdr_msg_str_st tms;
    // The struct is filled with 'x' first, so the all-zero comparison proves an index past the end
    // clears it.
    std::memset(&tms, 'x', sizeof tms);
    st.hl.get_tdr_msg_string(static_cast<uint32_t>(e.recs.size()), &tms);
    const mcds_tdr_msg_str_st zero{};
    EXPECT_EQ(std::memcmp(&tms, &zero, sizeof tms), 0);
    st.hl.get_tdr_msg_string(0, &tms);
    EXPECT_NE(tms.tdr_msg[0], '\0');

    // clear empties the high-level messages and resets the markers to -1.
    st.hl.clear();
    EXPECT_EQ(st.hl.get_num_hl_msg(), 0u);
    EXPECT_EQ(st.hl.get_trace_marker()->mi_all_mcds_end, -1);

    // The range starts at 0x8FFE0000 and runs through 0x8FFFFFFF; the byte just below is outside,
    // and 0xAFFE0010 is inside as well.
    EXPECT_TRUE(TestHl::mIsBromAddr(0x8FFE0000));
    EXPECT_TRUE(TestHl::mIsBromAddr(0x8FFFFFFF));
    EXPECT_TRUE(TestHl::mIsBromAddr(0xAFFE0010));
    EXPECT_FALSE(TestHl::mIsBromAddr(0x8FFDFFFF));
}

// A device that cannot read the program's memory (read-protected flash, a running core) while
// the ELF file holds the code: the instructions looked up there, and the walks over them, are
// kept for the decoding; the device is asked once per 32 bytes, and once more when the next
// decoding restarts the record.
// A decoding that ended keeps the device memory cache it read through, and the model takes a
// new one when the device is set again: the next decoding's instructions are looked up anew,
// however far the cache let go had counted (code of a ".mcds" file counts each block).
TEST(HlInstrCache, NextDecodingOverAnotherCacheLooksUpAgain)
{
    const std::string elf = dctest::writeCodeImage("instr_cache_next.elf");
    dctest::FakeDevice dev;
    CMcdsDeviceModel dm;
    dm.set_options(MCTRL_RCFD_ALWAYS, true);
    dm.init(dev.device_type, nullptr);
    ASSERT_EQ(dm.elf_file_load(elf.c_str(), false, nullptr), 0);
    const uint32_t words[8] = {};
    // 64 blocks of 32 bytes are counted through the code from the trace, pushing the count far
    // past the first cache.
    for (uint32_t b = 0; b < 64; ++b) dm.set_code_in_trace(0xB0000000 + 32 * b, words);
    DisasmDecoder dec(TC_18);
    CMcdsInstrCache instr;
    instr.bind(&dm, &dec);

    const uint32_t at = dctest::CODE_START + 4;
    // The first decoding reads from the image, since no device is attached yet.
    dm.restart_in_trace();
    const uint64_t first = instr.generation();
    EXPECT_EQ(instr.get(0, at).value(), dctest::codeValue(at, 4)) << "from the image";
    dm.end_in_trace();
    // Attaching the device gives the model a new device memory cache; the next restart must raise
    // the generation and drop the kept lookup.
    dm.init(0, &dev.cb);  // the device, whose code differs from the image's
    dm.restart_in_trace();
    EXPECT_GT(instr.generation(), first);
    EXPECT_EQ(instr.find(0, at), nullptr);
    EXPECT_EQ(instr.get(0, at).value(), dev.value(at | 0x20000000, 4)) << "from the device";
    // Image and device hold different code here, so the two values tell where each lookup came
    // from.
    EXPECT_NE(dev.value(at | 0x20000000, 4), dctest::codeValue(at, 4));
    // RegName is reset for the next tests, and the temporary ELF file is removed.
    RegName.init(TC39X);
    std::remove(elf.c_str());
}

TEST(HlInstrCache, LookupsTheDeviceDidNotDeliverAreKept)
{
    const std::string elf = dctest::writeCodeImage("instr_cache_silent.elf");
    dctest::FakeDevice dev;
    dev.missing_from = 0;
    // The device delivers no byte at any address, so every value must come from the ELF image.
    dev.missing_to = 0xFFFFFFFF;
    CMcdsDeviceModel dm;
    dm.set_options(MCTRL_RCFD_ALWAYS, true);
    // The first init takes the device type's configuration, the second attaches the device through
    // its callbacks.
    dm.init(dev.device_type, nullptr);  // the configuration, then the device
    dm.init(0, &dev.cb);
    ASSERT_EQ(dm.elf_file_load(elf.c_str(), false, nullptr), 0);
    DisasmDecoder dec(TC_18);
    CMcdsInstrCache instr;
    instr.bind(&dm, &dec);

    const uint32_t at = dctest::CODE_START + 4;
    // The walk start is taken before the lookups, so the walk kept below covers them.
    const CMcdsInstrCache::WalkStart start = instr.walk_start();
    const CMcdsInstrCache::Instr& in = instr.get(0, at);
    EXPECT_TRUE(in.has_code());
    EXPECT_EQ(in.value(), dctest::codeValue(at, 4));
    EXPECT_NE(instr.find(0, at), nullptr) << "kept";
    // Looking up every halfword of the code must still read the device only once per 32-byte
    // block, each read aligned to 32.
    for (uint32_t a = dctest::CODE_START; a < dctest::CODE_START + dctest::CODE_BYTES; a += 2) instr.get(0, a);
    instr.keep_run({0, dctest::CODE_START, 0x40, dctest::CODE_START + 0x3C, 0, 4, 2}, start);
    EXPECT_NE(instr.find_run(0, dctest::CODE_START, 0x40), nullptr) << "walk kept";
    EXPECT_EQ(dev.reads.size(), dctest::CODE_BYTES / 32);
    for (const dctest::FakeDevice::Read& r : dev.reads) EXPECT_EQ(r.addr % 32, 0u);

    // A restart drops the kept lookups, and the next lookup asks the device exactly once more.
    dm.restart_in_trace();
    EXPECT_EQ(instr.find(0, at), nullptr);
    instr.get(0, at);
    EXPECT_EQ(dev.reads.size(), dctest::CODE_BYTES / 32 + 1);
    // Same clean-up as the test above: RegName back to TC39X and the ELF file removed.
    RegName.init(TC39X);
    std::remove(elf.c_str());
}
