// RC1 back-end through libpelra.so: an RC1B3 model built from a record
// (pelra_set_mcdsconfig; pelra_init refuses the device), its sequences, the settings of
// its two POBs with their read-back, the delayed trigger, the move of a bus point, the
// refusals and the record round trip.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "a3g_api.h"
#include "record_writer.h"

using namespace a3gtest;
using orvo_test::RegWrite;

namespace {

// Addresses from MCDS up to M1B belong to instance 0; inInstance0 and instance0() use M1 as that
// bound.
constexpr uint32_t M1B = MCDS + M1;        // instance 1, the only one of the RC1B3
constexpr uint32_t POB4 = MCDS + 0x42000;  // instance 1 TCX block
constexpr uint32_t POB5 = MCDS + 0x46000;  // instance 1 TCW block
// The value a record gives T_CTRL is what these tests call the operation mode. The sequences write
// it back changed: mode 2 as 0x72 then 0x42, mode 3 as 0x73 then 0x43.
constexpr uint32_t T_CTRL = MCDS + 0x101010;
// A second device code of the family: init refuses it as it refuses RC1B3, while a record with it
// loads.
constexpr uint32_t RC1B3_B = 0x10333083;

// Registers of a POB block and of instance 1 (offsets of the third-generation map).
constexpr uint32_t EVT(uint32_t n) { return 0x800 + 4 * n; }
// Block registers are fixed offsets within a POB block. ACT(17) is 0x880 + 0x44 = 0x8C4, and
// EABND(5) is 0x450 with EARNG(5) 4 bytes above it: bound and range of one comparator share a 0x10
// stride.
constexpr uint32_t ACT(uint32_t n) { return 0x880 + 4 * n; }
constexpr uint32_t EABND(uint32_t n) { return 0x400 + 0x10 * n; }
constexpr uint32_t EARNG(uint32_t n) { return 0x404 + 0x10 * n; }
// The same bound/range pairing for the IP ranges, starting at 0x1000: IPBND(3) is 0x1030 and
// IPRNG(3) is 0x1034.
constexpr uint32_t IPBND(uint32_t n) { return 0x1000 + 0x10 * n; }
constexpr uint32_t IPRNG(uint32_t n) { return 0x1004 + 0x10 * n; }
constexpr uint32_t ACBND0 = 0x500, ACRNG0 = 0x504, ACMSK0 = 0x508;
constexpr uint32_t WDHBND0 = 0x484, WDHRNG0 = 0x48C, WDSGN0 = 0x49C;
// Absolute addresses inside instance 1. FIFOBOT is the register a sequence requires to be 0 (see
// ImagesThatGiveNoSequenceAreRefused).
constexpr uint32_t MUX = M1B + 0x14, MUXTCRC = M1B + 0x20, FIFOBOT = M1B + 0x204, FIFOPRE = M1B + 0x208,
                   FIFOTOP = M1B + 0x20C;
// The same layout applied to instance 1 itself: MCXCCL(2) is M1B + 0xA20 and MCXLMT(3) is M1B +
// 0xA34, the counter configuration and limit registers of the delayed trigger. MCXEVT and MCXACT
// reuse the POB offsets 0x800 and 0x880.
constexpr uint32_t MCXCCL(uint32_t n) { return M1B + 0xA00 + 0x10 * n; }
constexpr uint32_t MCXLMT(uint32_t n) { return M1B + 0xA04 + 0x10 * n; }
constexpr uint32_t MCXEVT(uint32_t n) { return M1B + 0x800 + 4 * n; }
constexpr uint32_t MCXACT(uint32_t n) { return M1B + 0x880 + 4 * n; }
// CPUCS_TRCCFG lies 6 × 0x40000 above 0xF881FD50, so it is the seventh register of the stride that
// image() and the bus-point test walk.
constexpr uint32_t CPUCS_TRCCFG = 0xF899FD50, CPUCS_TRCFILT = 0xF899FD54;

// Loads an RC1B3 record over a third-generation model (whose register names the library
// held before).
void load(std::initializer_list<RegWrite> regs)
{
    // init runs first, so each load starts from a new third-generation model whatever the previous
    // test left. An ASSERT in a void helper ends only this helper: the test is marked failed, but
    // the caller goes on with whatever model is in place.
    ASSERT_EQ(api().init(TC4DX), ORVO_RET_SUCCESS);
    const orvo_mcdsc_st rec = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, regs);
    ASSERT_EQ(api().set_mcdsconfig(&rec), ORVO_RET_SUCCESS) << api().error();
}

// The record of the tables: the trace interface in operation mode 2, nothing else.
void loadMode2() { load({{T_CTRL, 2}}); }

// Every register the library reads back by offset (the whole trace-module window) and
// the per-CPU trace registers.
std::vector<uint32_t> image()
{
    // Reads offsets 0 to 0x101FFC in steps of 4 (0x8080 reads) through get_reg and keeps only the
    // reads that succeed. Comparing two images therefore catches a register that appears or
    // vanishes as well as a changed value.
    std::vector<uint32_t> out;
    for (uint32_t off = 0; off < 0x102000; off += 4) {
        uint32_t v = 0;
        if (api().get_reg(off, &v) == ORVO_RET_SUCCESS) out.push_back(v);
    }
    // Then reads by absolute address the registers at 0xF881FD50 and 0xF881FD54 for seven CPUs
    // 0x40000 apart: 14 values, the last pair being CPUCS_TRCCFG and CPUCS_TRCFILT.
    for (uint32_t c = 0; c < 7; ++c)
        for (uint32_t a : {0xF881FD50 + c * 0x40000, 0xF881FD54 + c * 0x40000}) out.push_back(api().reg(a));
    return out;
}

// The registers of the absent instance 0.
std::vector<uint32_t> instance0()
{
    // The same walk, stopped at M1, so it reads only instance 0's offsets.
    std::vector<uint32_t> out;
    for (uint32_t off = 0; off < M1; off += 4) {
        uint32_t v = 0;
        if (api().get_reg(off, &v) == ORVO_RET_SUCCESS) out.push_back(v);
    }
    return out;
}

// Half-open: MCDS + M1 is the first address of instance 1 and is not counted.
bool inInstance0(uint32_t addr) { return addr >= MCDS && addr < MCDS + M1; }

// Starts from the library's default structure, so fields the getter leaves alone hold defaults.
// The EXPECT still returns d after a failed get, and the caller's comparisons then show what it
// holds.
pelra_dtu_ctrl_st dtuOf(mctrl_opoint_et op)
{
    pelra_dtu_ctrl_st d = api().dtu();
    EXPECT_EQ(api().get_dtu_ctrl(op, &d), ORVO_RET_SUCCESS);
    return d;
}

// Value-initialised, so fields the getter leaves alone read 0.
pelra_ptu_ctrl_st ptuOf(mctrl_opoint_et op)
{
    pelra_ptu_ctrl_st p{};
    EXPECT_EQ(api().get_ptu_ctrl(op, &p), ORVO_RET_SUCCESS);
    return p;
}

}  // namespace

// ---------------------------------------------------------------------------
// The device and its model
// ---------------------------------------------------------------------------

TEST(Rc1Api, OnlyRecordsBuildTheModel)
{
    // Neither device code builds a model through init; each gives the not-supported code with the
    // same text.
    for (uint32_t type : {RC1B3, RC1B3_B}) {
        EXPECT_EQ(api().init(type), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
        EXPECT_EQ(api().error(), "Device not supported");
    }
    loadMode2();
    // T_CTRL reads the record's 2. MCXEVT(1), which the record does not name, reads its reset
    // value, while MCDS + 0x804, the same offset inside instance 0, stays 0.
    EXPECT_EQ(api().reg(T_CTRL), 2u);
    EXPECT_EQ(api().reg(MCXEVT(1)), 0xFFDFFFFDu);  // the trace enable of instance 1 after the reset image
    EXPECT_EQ(api().reg(MCDS + 0x804), 0u);         // instance 0 stays at reset
    // Another step of the family, and both record layouts.
    ASSERT_EQ(api().init(TC4DX), ORVO_RET_SUCCESS);
    // The writer builds the record from its own writes. record(false) here and the plain record()
    // in a later test give the two layouts the comment above names.
    orvo_test::RecordWriter w(MCDS_DEVICE_TYPE_RC1, RC1B3_B);
    w.add(T_CTRL, 3);
    const orvo_mcdsc_st wide = w.record(false);
    ASSERT_EQ(api().set_mcdsconfig(&wide), ORVO_RET_SUCCESS) << api().error();
    EXPECT_EQ(api().reg(T_CTRL), 3u);
    // The model's own record carries the loaded device code, so reloading it rebuilds an RC1B3_B
    // model, not an RC1B3 one.
    const orvo_mcdsc_st hot = record(ORVO_CRSV_HOT);
    EXPECT_EQ(hot.hdr.mcds_device, static_cast<uint32_t>(MCDS_DEVICE_TYPE_RC1));
    EXPECT_EQ(hot.hdr.device_type, RC1B3_B);
    // The generic RC1 code has no descriptor: refused, the model stays.
    const orvo_mcdsc_st generic = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, MCDS_DEVICE_TYPE_RC1, {{T_CTRL, 2}});
    // Refused after a successful load, with T_CTRL still reading 3, so a refused record leaves the
    // previous model in place.
    EXPECT_EQ(api().set_mcdsconfig(&generic), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(api().error(), "Device not supported");
    EXPECT_EQ(api().reg(T_CTRL), 3u);
}

// ---------------------------------------------------------------------------
// Sequences
// ---------------------------------------------------------------------------

TEST(Rc1Api, HaltAfterResetSequenceOfAFreshModel)
{
    loadMode2();
    // Compared with HOT, this sequence opens with four CBS + 0x68 writes and a CBS + 0x1A0 write
    // instead of one CBS + 0x68 write. It also inserts T_CTRL 0x8000, CBS + 0x2B8 and writes at
    // 0xF881F000 and 0xF881FD00 between the reset block and the start writes: 26 entries against
    // HOT's 18.
    const std::vector<Entry> want = {
        {CBS + 0x68, 0x30A1},       {CBS + 0x68, 0x305E},       {CBS + 0x68, 0x30A1},       {CBS + 0x68, 0x305E},
        {CBS + 0x1A0, 0x00100100},  {MCDS + 0x101000, 0},       {MCDS + 0x1010F0, 1},       {MCDS + 0x1010F4, 1},
        {M1B + 0x0, 0},             {M1B + 0xF0, 1},            {M1B + 0xF4, 1},            {MUXTCRC, 0x08808000},
        {MUX, 0x80808080},          {T_CTRL, 0x8000},           {CBS + 0x2B8, 1},           {0xF881F000, 0},
        {0xF881FD00, 4},            {M1B + 0x4, 0x12000000},    {MUXTCRC, 0x08808000},      {MUX, 0x80808080},
        {MCDS + 0x50000, 0xFFFFFFFF}, {MCDS + 0x53000, 0xFFFFFFFF}, {MCXEVT(1), 0xFFDFFFFD}, {M1B + 0x210, 0x4400},
        {T_CTRL, 0x72},             {T_CTRL, 0x42},
    };
    const auto s = sequence(ORVO_CRSV_HAR);
    // ASSERT, so a length mismatch stops before want is indexed past its end.
    ASSERT_EQ(s.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(s[i], want[i]) << i << ": " << std::hex << s[i].addr << "=" << s[i].value;
}

TEST(Rc1Api, SequencesOfEveryStartVariant)
{
    // The eight writes that HOT and NO_START (and HAR above) make between the CBS writes and the
    // start writes; NO_FRILLS leaves them out.
    const std::vector<Entry> reset_block = {{MCDS + 0x101000, 0}, {MCDS + 0x1010F0, 1}, {MCDS + 0x1010F4, 1},
                                            {M1B + 0x0, 0},       {M1B + 0xF0, 1},      {M1B + 0xF4, 1},
                                            {MUXTCRC, 0x08808000}, {MUX, 0x80808080}};
    // M1B + 0x4 gets 0x12000000 here, where the cleanup below writes 0x10000000.
    const std::vector<Entry> start = {{M1B + 0x4, 0x12000000}, {MUXTCRC, 0x08808000}, {MUX, 0x80808080}};
    // Present only when the record sets a buffer mode: an empty record (mode 0) gives neither fill
    // nor the closing T_CTRL writes.
    const std::vector<Entry> fills = {{MCDS + 0x50000, 0xFFFFFFFF}, {MCDS + 0x53000, 0xFFFFFFFF}};
    // Concatenates the parts in the given order into one expected sequence.
    auto cat = [](std::initializer_list<std::vector<Entry>> parts) {
        std::vector<Entry> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // oec is the single CBS write that opens HOT and NO_START. evt1 is instance 1's trace enable
    // with its reset value, written in every variant.
    const Entry oec = {CBS + 0x68, 0x3000}, evt1 = {MCXEVT(1), 0xFFDFFFFD}, fifoctl = {M1B + 0x210, 0x4400};
    struct Case {
        const char* what;
        std::initializer_list<RegWrite> record;
        orvo_crsv_et crsv;
        std::vector<Entry> want;
    };
    // NO_START ends with T_CTRL as the record gave it instead of the 0x72/0x42 pair. NO_FRILLS
    // drops oec, the reset block and fifoctl. A RAM buffer adds its two registers after evt1 and
    // turns the pair into 0x73/0x43 for mode 3.
    const Case cases[] = {
        {"HOT", {{T_CTRL, 2}}, ORVO_CRSV_HOT,
         cat({{oec}, reset_block, start, fills, {evt1, fifoctl, {T_CTRL, 0x72}, {T_CTRL, 0x42}}})},
        {"NO_START", {{T_CTRL, 2}}, ORVO_CRSV_NO_START,
         cat({{oec}, reset_block, start, fills, {evt1, fifoctl, {T_CTRL, 2}}})},
        {"NO_FRILLS", {{T_CTRL, 2}}, ORVO_CRSV_NO_FRILLS, cat({start, fills, {evt1, {T_CTRL, 2}}})},
        // Record buffer never set (mode 0): no buffer fills and no start.
        {"HOT without buffer", {}, ORVO_CRSV_HOT, cat({{oec}, reset_block, start, {evt1, fifoctl}})},
        {"NO_FRILLS without buffer", {}, ORVO_CRSV_NO_FRILLS, cat({start, {evt1}})},
        // A RAM buffer: its three trace-interface registers join the static ones.
        {"HOT with a RAM buffer",
         {{T_CTRL, 3}, {MCDS + 0x101040, 32u << 16}, {MCDS + 0x101044, 0x90000000}},
         ORVO_CRSV_HOT,
         cat({{oec}, reset_block, start, fills,
              {evt1, {MCDS + 0x101040, 32u << 16}, {MCDS + 0x101044, 0x90000000}, fifoctl, {T_CTRL, 0x73},
               {T_CTRL, 0x43}}})},
    };
    // Each case reloads through load, so it starts from a new model and never from the previous
    // case's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.record);
        const auto s = sequence(c.crsv);
        ASSERT_EQ(s.size(), c.want.size());
        for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i], c.want[i]) << i << ": " << std::hex << s[i].addr;
    }
    // Cleanup of a fresh model.
    loadMode2();
    // sequence returns the write sequence and fills the cleanup through its second argument.
    std::vector<Entry> cleanup;
    sequence(ORVO_CRSV_HOT, &cleanup);
    // Seven entries: the reset-block writes except MCDS + 0x101000 and M1B + 0x0, plus M1B + 0x4
    // at 0x10000000 placed before MUXTCRC.
    const std::vector<Entry> want_cleanup = {{MCDS + 0x1010F0, 1}, {MCDS + 0x1010F4, 1}, {M1B + 0xF0, 1},
                                             {M1B + 0xF4, 1},      {M1B + 0x4, 0x10000000}, {MUXTCRC, 0x08808000},
                                             {MUX, 0x80808080}};
    EXPECT_EQ(cleanup, want_cleanup);
}

TEST(Rc1Api, CbsBlockForSuspendAndIfsd)
{
    // OCDS suspend with trace recording: the CBS block without halt.
    loadMode2();
    // An OCDS suspend trigger with trace recording.
    ASSERT_EQ(api().set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_TRACE_REC), ORVO_RET_SUCCESS);
    auto s = sequence(ORVO_CRSV_HOT);
    // ASSERT_GT keeps the indexes below in range. s[0] and s[3] are the first and fourth of four
    // CBS + 0x68 writes, as in HAR. CBS + 0x1A0 takes 0x00100000 where HAR wrote 0x00100100, and
    // the reset block starts directly at s[5].
    ASSERT_GT(s.size(), 6u);
    EXPECT_EQ(s[0], (Entry{CBS + 0x68, 0x30A1}));
    EXPECT_EQ(s[3], (Entry{CBS + 0x68, 0x305E}));
    EXPECT_EQ(s[4], (Entry{CBS + 0x1A0, 0x00100000}));
    EXPECT_EQ(s[5], (Entry{MCDS + 0x101000, 0}));
    // FIFO_IFSD: the debug configuration of the four CPUs, then the reset block.
    loadMode2();
    // A fresh model again, so the FIFO_IFSD case does not carry the suspend trigger.
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_FIFO_IFSD;
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS);
    std::vector<Entry> cleanup;
    s = sequence(ORVO_CRSV_HOT, &cleanup);
    ASSERT_GT(s.size(), 18u);
    EXPECT_EQ(s[4], (Entry{CBS + 0x1A0, 0x00100100}));
    // Four CPUs × three writes fill s[5] to s[16]. CPU c, write k sits at 0xF881FD4C + c × 0x40000
    // + k × 0x10000; for example c 1, k 2 is s[10] at 0xF887FD4C. s[17] then starts the reset
    // block.
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t k = 0; k < 3; ++k)
            EXPECT_EQ(s[5 + 3 * c + k], (Entry{0xF881FD4C + c * 0x40000 + k * 0x10000, 0xFF8003})) << c << " " << k;
    EXPECT_EQ(s[17], (Entry{MCDS + 0x101000, 0}));
    EXPECT_EQ(s.back(), (Entry{T_CTRL, 0x46}));
    // The FIFO_IFSD buffer adds no cleanup entries: seven, as for a fresh model.
    EXPECT_EQ(cleanup.size(), 7u);
    // The reloaded sequence is the same FIFO_IFSD buffer (the debug configuration writes
    // are declined, the CBS writes ignored).
    const orvo_mcdsc_st r = record(ORVO_CRSV_HOT);
    ASSERT_EQ(api().set_mcdsconfig(&r), ORVO_RET_SUCCESS) << api().error();
    mctrl_recbuf_ctrl_st back{};
    ASSERT_EQ(api().get_recbuf(&back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.mctrl_recbuf, MCTRL_RECBUF_FIFO_IFSD);
    // Reads back as 16 KB at MCDS + 0x50000, the first of the two fill addresses the sequences
    // write.
    EXPECT_EQ(back.size_kb, 16u);
    EXPECT_EQ(back.base_addr, MCDS + 0x50000);
    EXPECT_EQ(recordDiff(r, record(ORVO_CRSV_HOT)), "");
}

TEST(Rc1Api, ImagesThatGiveNoSequenceAreRefused)
{
    // Each case: a record, a sequence variant and the expected refusal text; a null text means
    // get_mcdsconfig must succeed.
    struct Case {
        const char* what;
        std::initializer_list<RegWrite> record;
        orvo_crsv_et crsv;
        const char* text;  // null: served
    };
    // A non-zero FIFOBOT refuses HOT and NO_FRILLS alike. Modes 9 and 7 are refused for HOT and
    // NO_START, while mode 15 is served for NO_FRILLS. CLEANUP and DAPEA2G are refused as variants
    // with an ordinary mode 2 record.
    const Case cases[] = {
        {"FIFOBOT", {{T_CTRL, 2}, {FIFOBOT, 0x100}}, ORVO_CRSV_HOT, "FIFOBOT must be 0"},
        {"FIFOBOT, NO_FRILLS", {{T_CTRL, 2}, {FIFOBOT, 0x100}}, ORVO_CRSV_NO_FRILLS, "FIFOBOT must be 0"},
        {"mode 9", {{T_CTRL, 9}}, ORVO_CRSV_HOT, "TRIF_CTRL operation mode not supported"},
        {"mode 7, NO_START", {{T_CTRL, 7}}, ORVO_CRSV_NO_START, "TRIF_CTRL operation mode not supported"},
        {"mode 15, NO_FRILLS", {{T_CTRL, 0xF}}, ORVO_CRSV_NO_FRILLS, nullptr},
        {"CLEANUP", {{T_CTRL, 2}}, ORVO_CRSV_CLEANUP, "crsv value not supported"},
        {"DAPEA2G", {{T_CTRL, 2}}, ORVO_CRSV_DAPEA2G, "crsv value not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.record);
        const orvo_mcdsc_st* m = nullptr;
        // Served cases check only the return code and skip the text check through continue.
        if (c.text == nullptr) {
            EXPECT_EQ(api().get_mcdsconfig(c.crsv, &m, nullptr), ORVO_RET_SUCCESS) << api().error();
            continue;
        }
        // Only the return code and the text are checked; m is not read after a refusal.
        EXPECT_EQ(api().get_mcdsconfig(c.crsv, &m, nullptr), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
        EXPECT_EQ(api().error(), c.text);
    }
    // The record buffer set again clears FIFOBOT, and the sequence is served.
    load({{T_CTRL, 2}, {FIFOBOT, 0x100}});
    // The same FIFOBOT record as above. set_recbuf writes FIFOBOT back to 0, and the HOT sequence
    // refused above is then served.
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().reg(FIFOBOT), 0u);
    const orvo_mcdsc_st* m = nullptr;
    EXPECT_EQ(api().get_mcdsconfig(ORVO_CRSV_HOT, &m, nullptr), ORVO_RET_SUCCESS) << api().error();
}

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

namespace {

// A full set-up on both POBs: circular buffer, DMA1M0 on POB 4 with data trace and
// trigger, CPUCS on POB 5 with program trace, data trace and CSA exclusion, the fixed
// triggers, a delayed trigger and time stamps.
void configureBothPobs()
{
    // The buffer is set first, then both points, before any setting is made on them. An ASSERT
    // failing here ends only this helper: the test is marked failed, and the caller goes on with
    // the model as far as it got.
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    rc.mctrl_tritra = MCTRL_TRITRA_60;
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_DMA1M0), ORVO_RET_SUCCESS) << api().error();
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_CPUCS), ORVO_RET_SUCCESS) << api().error();
    pelra_dtu_ctrl_st d = api().dtu();
    d.tq.obdtm = MCTRL_OBDTM_ADRW;
    d.tq.rqdop = MCTRL_RQDOP_IN;
    d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x70000000, 0x7000FFFF};
    d.tq.dtubmq = MCTRL_DTUBMQ_ONLY;
    d.tq.busma = MCTRL_BUSMA_CPU1;
    d.tq.busma_sub = MCTRL_BMSUB_CPU_PMI;
    d.trig.tgact = MCTRL_TGACT_TRACE_REC;
    d.trig.ar = {MCTRL_RANGE_IN, 0x70001000, 0x70001003};
    // Positional data-range fields: ctrl, representation, sign bit, start, end and mask, as
    // RecordRoundTrip's read-back of sign bit 15 and start 0xFFF0 shows.
    d.trig.dr = {MCTRL_RANGE_IN, MCTRL_DREP_DEC, 15, 0xFFF0, 0x10, 0xFFFF};
    ASSERT_EQ(api().set_dtu_ctrl(MCTRL_OPOINT_DMA1M0, &d), ORVO_RET_SUCCESS) << api().error();
    pelra_ptu_ctrl_st p{};
    p.pobptm = MCTRL_POBPTM_FLOW;
    p.vmeft = 0x0F;
    p.ar_ip[0] = {MCTRL_RANGE_IN, 0x80000000, 0x8000FFFF};
    p.tgact = MCTRL_TGACT_WP_WITH_TS;
    p.ar_ip_tg = {MCTRL_RANGE_OO, 0x80001000, 0x80001FFF};
    ASSERT_EQ(api().set_ptu_ctrl(MCTRL_OPOINT_CPUCS, &p), ORVO_RET_SUCCESS) << api().error();
    // d restarts from the defaults, so POB 5's data trace does not inherit POB 4's qualification
    // and trigger.
    d = api().dtu();
    d.tq.obdtm = MCTRL_OBDTM_A_RW;
    d.tq.rqdop = MCTRL_RQDOP_PQ_ONLY;
    ASSERT_EQ(api().set_dtu_ctrl(MCTRL_OPOINT_CPUCS, &d), ORVO_RET_SUCCESS) << api().error();
    mctrl_addr_range_st csa{MCTRL_RANGE_OO, 0, 0};
    ASSERT_EQ(api().set_dtu_exclude_csa(MCTRL_OPOINT_CPUCS, &csa), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().set_dcu(MCTRL_OPOINT_DMA1M0, MCTRL_DIENC_ENABLED), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().set_tg(PELRA_TGT_RESET, MCTRL_TGACT_TRACE_REC), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_WATCHPOINT), ORVO_RET_SUCCESS);
    // A delay above 0x10000, so both counter stages of the delayed trigger are in use, as in the
    // 0x12345678 row of DelayedTriggerCases.
    mctrl_trg_delay_ctrl_st delay{MCTRL_DELAYED_TRG_CLK, 0x12345678};
    ASSERT_EQ(api().set_trg_delay(&delay), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().set_mcx_time(MCTRL_TIME_R_AND_TICKS), ORVO_RET_SUCCESS);
}

}  // namespace

TEST(Rc1Api, RecordRoundTrip)
{
    loadMode2();
    configureBothPobs();
    // Reference values read once from the configured model before any reload, so each variant is
    // compared with the settings as set, not with the previous reload.
    const pelra_dtu_ctrl_st dma = dtuOf(MCTRL_OPOINT_DMA1M0);
    const pelra_ptu_ctrl_st cs = ptuOf(MCTRL_OPOINT_CPUCS);
    // The variants run one after another on one model, so HAR starts from the model that HOT's
    // record built, and NO_FRILLS from HAR's.
    for (orvo_crsv_et crsv : {ORVO_CRSV_HOT, ORVO_CRSV_HAR, ORVO_CRSV_NO_FRILLS}) {
        SCOPED_TRACE(crsv);
        // The record of the present model replaces the model; the record of the replacement must
        // then equal it.
        const orvo_mcdsc_st first = record(crsv);
        ASSERT_EQ(api().set_mcdsconfig(&first), ORVO_RET_SUCCESS) << api().error();
        const orvo_mcdsc_st again = record(crsv);
        EXPECT_EQ(recordDiff(first, again), "");
        // memcmp compares every byte of the two records, unused ones included, so the record must
        // be byte-for-byte stable across a reload.
        EXPECT_EQ(std::memcmp(&first, &again, sizeof(first)), 0);
        // The settings read back from the reloaded model as they were set.
        const pelra_dtu_ctrl_st d = dtuOf(MCTRL_OPOINT_DMA1M0);
        EXPECT_EQ(d.tq.obdtm, dma.tq.obdtm);
        EXPECT_EQ(d.tq.busma, MCTRL_BUSMA_CPU1);
        EXPECT_EQ(d.tq.busma_sub, MCTRL_BMSUB_CPU_PMI);
        EXPECT_EQ(d.trig.tgact, MCTRL_TGACT_TRACE_REC);
        EXPECT_EQ(d.trig.dr.sign_bit, 15);
        EXPECT_EQ(d.trig.dr.start, 0xFFF0u);
        const pelra_ptu_ctrl_st p = ptuOf(MCTRL_OPOINT_CPUCS);
        EXPECT_EQ(p.pobptm, cs.pobptm);
        EXPECT_EQ(p.vmeft, 0x0F);
        EXPECT_EQ(p.tgact, MCTRL_TGACT_WP_WITH_TS);
        EXPECT_EQ(p.ar_ip_tg.ctrl, MCTRL_RANGE_OO);
        mctrl_trg_delay_ctrl_st dl{};
        EXPECT_EQ(api().get_trg_delay(&dl), ORVO_RET_SUCCESS);
        EXPECT_EQ(dl.mctrl_delay, MCTRL_DELAYED_TRG_CLK);
        EXPECT_EQ(dl.delay, 0x12345678u);
        EXPECT_EQ(dtuOf(MCTRL_OPOINT_CPUCS).tq.rqdop, MCTRL_RQDOP_PQ_ONLY);
    }
}

// pelra_set_reg stores registers of the absent instance 0 and reads them back, and no sequence
// writes them nor refuses for them. A record holding them is refused (its model's records
// would lose them), the model staying as it was.
TEST(Rc1Api, RegistersOfTheAbsentInstanceAreKeptAndNeverWritten)
{
    loadMode2();
    // Offsets 0x14 and 0x204 are MUX and FIFOBOT inside instance 1. Their instance-0 copies here
    // must neither create an active point nor block a sequence.
    for (const RegWrite& w : {RegWrite{MCDS + 0x8F4, 0x1234}, RegWrite{MCDS + 0x2888, 0xC6}, RegWrite{MCDS + 0x14, 0x8},
                              RegWrite{MCDS + 0x204, 0x100}})
        ASSERT_EQ(api().set_reg(w.addr, w.value), ORVO_RET_SUCCESS) << std::hex << w.addr;
    EXPECT_EQ(api().reg(MCDS + 0x8F4), 0x1234u);
    EXPECT_EQ(api().reg(MCDS + 0x2888), 0xC6u);
    EXPECT_EQ(api().reg(MCDS + 0x14), 0x8u);
    EXPECT_EQ(api().reg(MCDS + 0x204), 0x100u);  // FIFOBOT of the absent instance: no reason to refuse
    // POB 0 is not a POB of the device, whatever its MUX field holds.
    EXPECT_EQ(api().get_active_opoints(nullptr), 0u);
    // Each of the four variants and its cleanup is walked; none may hold an address of instance 0.
    for (orvo_crsv_et crsv : {ORVO_CRSV_HOT, ORVO_CRSV_HAR, ORVO_CRSV_NO_START, ORVO_CRSV_NO_FRILLS}) {
        std::vector<Entry> cleanup;
        for (const Entry& e : sequence(crsv, &cleanup)) EXPECT_FALSE(inInstance0(e.addr)) << crsv << std::hex << e.addr;
        for (const Entry& e : cleanup) EXPECT_FALSE(inInstance0(e.addr)) << std::hex << e.addr;
    }
    // Snapshot of the whole image before the refused record.
    const std::vector<uint32_t> before = image();
    // The record pairs mode 3 with the instance-0 copy of MUX.
    const orvo_mcdsc_st rec = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{T_CTRL, 3}, {MCDS + 0x14, 0x8}});
    EXPECT_EQ(api().set_mcdsconfig(&rec), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(api().error(), "Register of an MCDS instance the device does not have");
    EXPECT_EQ(image(), before);
    // T_CTRL still reads 2, so nothing of the refused mode 3 record was taken.
    EXPECT_EQ(api().reg(T_CTRL), 2u);
}

// ---------------------------------------------------------------------------
// Settings of POBs 4 and 5
// ---------------------------------------------------------------------------

TEST(Rc1Api, EverySettingOnPobs4And5)
{
    loadMode2();
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    // A position cast from a plain number; the first row below expects it to read back as 60.
    rc.mctrl_tritra = static_cast<mctrl_tritra_et>(50);
    ASSERT_EQ(api().set_recbuf(&rc), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_DMA1M0), ORVO_RET_SUCCESS) << api().error();  // POB 4, row 4
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_CPUCS), ORVO_RET_SUCCESS) << api().error();   // POB 5, row 7
    EXPECT_EQ(api().reg(MUX), 0x0F00000Cu);
    EXPECT_EQ(api().reg(M1B + 0x30), 0x04000010u);  // PALTIMER: bus 16, pipeline 4
    EXPECT_EQ(api().reg(CPUCS_TRCCFG), 0xFF8003u);
    // Compared as vectors, so the order the getter returns counts: CPUCS first, though it was set
    // up second.
    const std::vector<mctrl_opoint_et> active = {MCTRL_OPOINT_CPUCS, MCTRL_OPOINT_DMA1M0};
    const mctrl_opoint_et* a = nullptr;
    ASSERT_EQ(api().get_active_opoints(&a), 2u);
    EXPECT_EQ(std::vector<mctrl_opoint_et>(a, a + 2), active);

    const mctrl_opoint_et DMA = MCTRL_OPOINT_DMA1M0, CS = MCTRL_OPOINT_CPUCS;
    // Snapshot of instance 0 before any row runs; it is compared after the last row.
    const std::vector<uint32_t> instance0_before = instance0();
    // Each call starts from api().dtu() and sets only the row's own fields, so a row passes the
    // defaults plus those fields and never the previous row's structure.
    auto dtu = [](mctrl_opoint_et op, std::function<void(pelra_dtu_ctrl_st&)> f) {
        return [op, f] {
            pelra_dtu_ctrl_st d = api().dtu();
            f(d);
            return api().set_dtu_ctrl(op, &d);
        };
    };
    // Always targets CPUCS, starting from a value-initialised structure.
    auto ptu = [](std::function<void(pelra_ptu_ctrl_st&)> f) {
        return [f] {
            pelra_ptu_ctrl_st p{};
            f(p);
            return api().set_ptu_ctrl(MCTRL_OPOINT_CPUCS, &p);
        };
    };
    // mask limits the comparison to some bits. {MUXTCRC, 0x800000, 0x00FF0000} checks only bits 16
    // to 23 and leaves the rest of that register to other rows.
    struct Reg {
        uint32_t addr;
        uint32_t value;
        uint32_t mask = 0xFFFFFFFF;
    };
    // set returns the library's result, regs are read after it, and back runs the getters' checks.
    struct Row {
        const char* what;
        std::function<orvo_return_et()> set;
        std::vector<Reg> regs;
        std::function<void()> back;
    };
    // The rows run in order on one model, so each sees what the rows before it left. The first row
    // sets nothing and checks the buffer set before the loop. The reset-trigger row expects
    // DMA1M0's own trigger still at WATCHPOINT, as the decimal data-range row set it.
    const std::vector<Row> rows = {
        // Record buffer and time stamps.
        {"circular buffer, position 50",
         [] { return ORVO_RET_SUCCESS; },
         {{FIFOTOP, 0x3FFF}, {FIFOPRE, 8192}, {MCXACT(29), 0x510000A1}, {MCXACT(84), 0x510000A1}, {T_CTRL, 2}},
         [] {
             mctrl_recbuf_ctrl_st b{};
             mctrl_trg_delay_ctrl_st dl{};
             ASSERT_EQ(api().get_recbuf_with_delay(&b, &dl), ORVO_RET_SUCCESS);
             EXPECT_EQ(b.mctrl_recbuf, MCTRL_RECBUF_CIRCULAR);
             EXPECT_EQ(static_cast<uint32_t>(b.mctrl_tritra), 60u);
             EXPECT_EQ(b.size_kb, 16u);
             EXPECT_EQ(b.base_addr, MCDS + 0x50000);
             EXPECT_EQ(dl.mctrl_delay, MCTRL_DELAYED_TRG_DIS);
         }},
        {"time stamps: ticks stay ticks with 2 POBs",
         [] { return api().set_mcx_time(MCTRL_TIME_TICKS); },
         {{MCXACT(0), 0}, {MCXACT(28), 0xB70000}},
         [] {
             mctrl_time_et t{};
             api().get_mcx_time(&t);
             EXPECT_EQ(t, MCTRL_TIME_TICKS);
         }},
        // Status trace.
        {"status trace of POB 4", [=] { return api().set_dcu(DMA, MCTRL_DIENC_ENABLED); },
         {{POB4 + EVT(10), 0xFDFFFFFF}, {POB4 + ACT(0), 0xCA000000}},
         [=] {
             mctrl_dienc_et e{};
             api().get_dcu(DMA, &e);
             EXPECT_EQ(e, MCTRL_DIENC_ENABLED);
         }},
        {"status trace of POB 5", [=] { return api().set_dcu(CS, MCTRL_DIENC_ENABLED); },
         {{POB5 + EVT(10), 0xFDFFFFFF}, {POB5 + ACT(0), 0xCA000000}}, [] {}},
        // Data trace of a bus POB and of the CPU POB.
        {"ADRW on POB 4 without qualification",
         dtu(DMA, [](pelra_dtu_ctrl_st& d) { d.tq.obdtm = MCTRL_OBDTM_ADRW; }),
         {{POB4 + ACT(2), 0xC6}, {POB4 + ACT(3), 0xC6}, {POB4 + ACT(4), 0xC6}, {POB4 + ACT(5), 0xC6},
          {POB4 + EVT(6), 0xFFFFFFFF}, {POB4 + ACMSK0, 0}, {MUXTCRC, 0x800000, 0x00FF0000}},
         [=] {
             const pelra_dtu_ctrl_st d = dtuOf(DMA);
             EXPECT_EQ(d.tq.obdtm, MCTRL_OBDTM_ADRW);
             EXPECT_EQ(d.tq.rqdop, MCTRL_RQDOP_DISABLED);
         }},
        {"ADRW on the CPU POB 5",
         dtu(CS,
             [](pelra_dtu_ctrl_st& d) {
                 d.tq.obdtm = MCTRL_OBDTM_ADRW;
                 d.tq.rqdop = MCTRL_RQDOP_OO;
                 d.tq.ar_data[0] = {MCTRL_RANGE_OO, 0x1000, 0x1FFF};
             }),
         {{POB5 + ACMSK0, 0x6000}, {POB5 + ACBND0, 0x2000}, {POB5 + ACRNG0, 0x4000}, {POB5 + EABND(0), 0x1000},
          {POB5 + EARNG(0), 0xFFF}},
         [=] {
             const pelra_dtu_ctrl_st d = dtuOf(CS);
             EXPECT_EQ(d.tq.rqdop, MCTRL_RQDOP_OO);
             EXPECT_EQ(d.tq.ar_data[0].ctrl, MCTRL_RANGE_OO);
             EXPECT_EQ(d.tq.ar_data[0].end, 0x1FFFu);
         }},
        {"ADR on POB 4 selects field 0", dtu(DMA, [](pelra_dtu_ctrl_st& d) { d.tq.obdtm = MCTRL_OBDTM_ADR; }),
         {{MUXTCRC, 0x810000, 0x00FF0000}}, [] {}},
        {"ADR on POB 5 selects field 3",
         dtu(CS,
             [](pelra_dtu_ctrl_st& d) {
                 d.tq.obdtm = MCTRL_OBDTM_ADR;
                 d.tq.rqdop = MCTRL_RQDOP_PQ_ONLY;
             }),
         {{MUXTCRC, 0x890000, 0x00FF0000}}, [] {}},
        {"PQ_ONLY on POB 5",
         dtu(CS,
             [](pelra_dtu_ctrl_st& d) {
                 d.tq.obdtm = MCTRL_OBDTM_ADRW;
                 d.tq.rqdop = MCTRL_RQDOP_PQ_ONLY;
             }),
         {{POB5 + ACT(2), 0xC80000}, {POB5 + ACT(5), 0xC80000}, {POB5 + ACMSK0, 0x770000}, {POB5 + ACBND0, 0},
          {POB5 + EVT(6), 0xFFCFFFFF}},
         [=] {
             const pelra_dtu_ctrl_st d = dtuOf(CS);
             EXPECT_EQ(d.tq.obdtm, MCTRL_OBDTM_ADRW);
             EXPECT_EQ(d.tq.rqdop, MCTRL_RQDOP_PQ_ONLY);
             EXPECT_EQ(d.tq.vm, -1);
         }},
        {"one IN range becomes two excluded ranges",
         dtu(DMA,
             [](pelra_dtu_ctrl_st& d) {
                 d.tq.obdtm = MCTRL_OBDTM_A_RW;
                 d.tq.rqdop = MCTRL_RQDOP_IN;
                 d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x1000, 0x1FFF};
             }),
         {{POB4 + EABND(0), 0}, {POB4 + EARNG(0), 0xFFF}, {POB4 + EABND(1), 0x2000}, {POB4 + EARNG(1), 0xFFFFDFFF},
          {POB4 + EABND(2), 0x2000}, {POB4 + EARNG(2), 0xFFFFDFFF}, {POB4 + EVT(6), 0xFFFD5FFF}},
         [=] {
             const pelra_dtu_ctrl_st d = dtuOf(DMA);
             EXPECT_EQ(d.tq.ar_data[0].ctrl, MCTRL_RANGE_IN);
             EXPECT_EQ(d.tq.ar_data[0].start, 0x1000u);
             EXPECT_EQ(d.tq.ar_data[0].end, 0x1FFFu);
             EXPECT_EQ(d.tq.ar_data[1].ctrl, MCTRL_RANGE_DISABLED);
             EXPECT_EQ(d.tq.rqdop, MCTRL_RQDOP_IN);
         }},
        {"only GETH1",
         dtu(DMA,
             [](pelra_dtu_ctrl_st& d) {
                 d.tq.obdtm = MCTRL_OBDTM_A_RW;
                 d.tq.dtubmq = MCTRL_DTUBMQ_ONLY;
                 d.tq.busma = MCTRL_BUSMA_GETH1;
             }),
         {{POB4 + ACMSK0, 0x1FFE}, {POB4 + ACBND0, 0x5A}, {POB4 + EVT(6), 0xFFEFFFFF}},
         [=] {
             const pelra_dtu_ctrl_st d = dtuOf(DMA);
             EXPECT_EQ(d.tq.dtubmq, MCTRL_DTUBMQ_ONLY);
             EXPECT_EQ(d.tq.busma, MCTRL_BUSMA_GETH1);
         }},
        {"all but GETH1",
         dtu(DMA,
             [](pelra_dtu_ctrl_st& d) {
                 d.tq.obdtm = MCTRL_OBDTM_A_RW;
                 d.tq.dtubmq = MCTRL_DTUBMQ_EXCLUDE;
                 d.tq.busma = MCTRL_BUSMA_GETH1;
             }),
         {{POB4 + EVT(6), 0xFFDFFFFF}}, [=] { EXPECT_EQ(dtuOf(DMA).tq.dtubmq, MCTRL_DTUBMQ_EXCLUDE); }},
        {"CPU1 on its program interface, virtual machine 3",
         dtu(DMA,
             [](pelra_dtu_ctrl_st& d) {
                 d.tq.obdtm = MCTRL_OBDTM_A_RW;
                 d.tq.dtubmq = MCTRL_DTUBMQ_ONLY;
                 d.tq.busma = MCTRL_BUSMA_CPU1;
                 d.tq.busma_sub = MCTRL_BMSUB_CPU_PMI;
                 d.tq.vm = 3;
             }),
         {{POB4 + ACBND0, 0x30102}, {POB4 + ACMSK0, 0x71FFE}},
         [=] {
             const pelra_dtu_ctrl_st d = dtuOf(DMA);
             EXPECT_EQ(d.tq.busma, MCTRL_BUSMA_CPU1);
             EXPECT_EQ(d.tq.busma_sub, MCTRL_BMSUB_CPU_PMI);
             EXPECT_EQ(d.tq.vm, 3);
             EXPECT_EQ(d.tq.prs, -1);
         }},
        // Data triggers.
        {"address trigger with time stamp",
         dtu(DMA,
             [](pelra_dtu_ctrl_st& d) {
                 d.trig.tgact = MCTRL_TGACT_WP_WITH_TS;
                 d.trig.ar = {MCTRL_RANGE_IN, 0x1000, 0x10FF};
             }),
         {{POB4 + EABND(5), 0x1000}, {POB4 + EARNG(5), 0xFF}, {POB4 + EVT(4), 0xFFBEFFFF}, {POB4 + ACT(18), 0xC4},
          {POB4 + ACT(23), 0xC400}, {POB4 + ACT(19), 0, 0xFF00}},
         [=] { EXPECT_EQ(dtuOf(DMA).trig.tgact, MCTRL_TGACT_WP_WITH_TS); }},
        {"address trigger with trace recording",
         dtu(DMA,
             [](pelra_dtu_ctrl_st& d) {
                 d.trig.tgact = MCTRL_TGACT_TRACE_REC;
                 d.trig.ar = {MCTRL_RANGE_IN, 0x1000, 0x10FF};
             }),
         {{POB4 + ACT(18), 0xC4}, {POB4 + ACT(19), 0xC400, 0xFF00}, {POB4 + ACT(23), 0}},
         [=] {
             const pelra_dtu_ctrl_st d = dtuOf(DMA);
             EXPECT_EQ(d.trig.tgact, MCTRL_TGACT_TRACE_REC);
             EXPECT_EQ(d.trig.ar.end, 0x10FFu);
         }},
        {"64-bit data range",
         dtu(DMA,
             [](pelra_dtu_ctrl_st& d) {
                 d.trig.tgact = MCTRL_TGACT_WATCHPOINT;
                 d.trig.dr = {MCTRL_RANGE_IN, MCTRL_DREP_HEX, 0, 0x100000000ull, 0x200000000ull, ~0ull};
             }),
         {{POB4 + WDHBND0, 1}, {POB4 + WDHRNG0, 1}, {POB4 + WDSGN0, 0}, {POB4 + ACT(19), 0, 0xFF00}},
         [=] {
             const pelra_dtu_ctrl_st d = dtuOf(DMA);
             EXPECT_EQ(d.trig.tgact, MCTRL_TGACT_WATCHPOINT);
             EXPECT_EQ(d.trig.dr.start, 0x100000000ull);
             EXPECT_EQ(d.trig.dr.end, 0x200000000ull);
         }},
        {"decimal data range without sign",
         dtu(DMA,
             [](pelra_dtu_ctrl_st& d) {
                 d.trig.tgact = MCTRL_TGACT_WATCHPOINT;
                 d.trig.dr = {MCTRL_RANGE_IN, MCTRL_DREP_DEC, 0, 5, 10, 0xFFFFFFFF};
             }),
         {{POB4 + WDSGN0, 63}},
         [=] {
             const pelra_dtu_ctrl_st d = dtuOf(DMA);
             EXPECT_EQ(d.trig.dr.drep, MCTRL_DREP_DEC);
             EXPECT_EQ(d.trig.dr.sign_bit, 0);
         }},
        // Program trace of CPUcs.
        {"flow trace", ptu([](pelra_ptu_ctrl_st& p) { p.pobptm = MCTRL_POBPTM_FLOW; }),
         {{POB5 + EVT(8), 0xFFFFFFFF}, {POB5 + ACT(6), 0xC8000000}, {POB5 + ACT(7), 0}, {POB5 + ACT(8), 0xC600}},
         [=] { EXPECT_EQ(ptuOf(CS).pobptm, MCTRL_POBPTM_FLOW); }},
        {"instruction trace", ptu([](pelra_ptu_ctrl_st& p) { p.pobptm = MCTRL_POBPTM_INSTR; }),
         {{POB5 + ACT(6), 0xC8000000}, {POB5 + ACT(7), 0}, {POB5 + ACT(8), 0xC8000000}},
         [=] { EXPECT_EQ(ptuOf(CS).pobptm, MCTRL_POBPTM_INSTR); }},
        {"function trace", ptu([](pelra_ptu_ctrl_st& p) { p.pobptm = MCTRL_POBPTM_FUNC; }),
         {{POB5 + ACT(6), 0}, {POB5 + ACT(7), 0xC8000000}, {POB5 + ACT(8), 0}},
         [=] { EXPECT_EQ(ptuOf(CS).pobptm, MCTRL_POBPTM_FUNC); }},
        {"IN qualification range and virtual machines",
         ptu([](pelra_ptu_ctrl_st& p) {
             p.pobptm = MCTRL_POBPTM_FLOW;
             p.vmeft = 0xF0;
             p.ar_ip[0] = {MCTRL_RANGE_IN, 0x80000000, 0x8000FFFF};
         }),
         {{POB5 + IPBND(0), 0}, {POB5 + IPRNG(0), 0x7FFFFFFF}, {POB5 + IPBND(1), 0x80010000},
          {POB5 + IPRNG(1), 0x7FFEFFFF}, {POB5 + IPBND(2), 0x80010000}, {POB5 + IPRNG(2), 0x7FFEFFFF},
          {POB5 + EVT(8), 0xFFFFFD5F}, {CPUCS_TRCCFG, 0x0F8003}},
         [=] {
             const pelra_ptu_ctrl_st p = ptuOf(CS);
             EXPECT_EQ(p.vmeft, 0xF0);
             EXPECT_EQ(p.ar_ip[0].ctrl, MCTRL_RANGE_IN);
             EXPECT_EQ(p.ar_ip[0].start, 0x80000000u);
             EXPECT_EQ(p.ar_ip[0].end, 0x8000FFFFu);
         }},
        {"IP trigger with trace recording",
         ptu([](pelra_ptu_ctrl_st& p) {
             p.tgact = MCTRL_TGACT_TRACE_REC;
             p.ar_ip_tg = {MCTRL_RANGE_IN, 0x80001000, 0x80001FFF};
         }),
         {{POB5 + EVT(5), 0xFFFFFEFF}, {POB5 + IPBND(3), 0x80001000}, {POB5 + IPRNG(3), 0xFFF},
          {POB5 + ACT(17), 0xC5}, {POB5 + ACT(19), 0xC5, 0xFF}},
         [=] { EXPECT_EQ(ptuOf(CS).tgact, MCTRL_TGACT_TRACE_REC); }},
        {"IP condition for the data trace",
         ptu([](pelra_ptu_ctrl_st& p) {
             p.tgact = MCTRL_TGACT_COND_4DT;
             p.statecdtn_ip_tg = MCTRL_STATECDTN_IN;  // not for this action: qualifier 14 stays DISABLED
             p.ar_ip_tg = {MCTRL_RANGE_IN, 0x80001000, 0x80001FFF};
         }),
         {{POB5 + EVT(5), 0xCFFFFEFF}, {POB5 + ACT(17), 0}, {POB5 + ACT(19), 0, 0xFF}},
         [=] { EXPECT_EQ(ptuOf(CS).tgact, MCTRL_TGACT_COND_4DT); }},
        {"IP watchpoint without range", ptu([](pelra_ptu_ctrl_st& p) { p.tgact = MCTRL_TGACT_WATCHPOINT; }),
         {{POB5 + EVT(5), 0xFFFFFCFF}, {POB5 + ACT(17), 0xC5}}, [=] { EXPECT_EQ(ptuOf(CS).tgact, MCTRL_TGACT_WATCHPOINT); }},
        {"IP watchpoint with time stamp", ptu([](pelra_ptu_ctrl_st& p) { p.tgact = MCTRL_TGACT_WP_WITH_TS; }),
         {{POB5 + ACT(23), 0x45, 0xFF}}, [=] { EXPECT_EQ(ptuOf(CS).tgact, MCTRL_TGACT_WP_WITH_TS); }},
        {"IP time stamp", ptu([](pelra_ptu_ctrl_st& p) { p.tgact = MCTRL_TGACT_TIMESTAMP; }),
         {{POB5 + ACT(17), 0}, {POB5 + ACT(23), 0x45, 0xFF}}, [=] { EXPECT_EQ(ptuOf(CS).tgact, MCTRL_TGACT_TIMESTAMP); }},
        {"CSA exclusion",
         [=] {
             mctrl_addr_range_st r{MCTRL_RANGE_OO, 0, 0};
             return api().set_dtu_exclude_csa(CS, &r);
         },
         {{CPUCS_TRCFILT, 0x103}},
         [=] {
             mctrl_addr_range_st r{};
             api().get_dtu_exclude_csa(CS, &r);
             EXPECT_EQ(r.ctrl, MCTRL_RANGE_OO);
         }},
        // Fixed triggers.
        {"reset trigger", [] { return api().set_tg(PELRA_TGT_RESET, MCTRL_TGACT_TRACE_REC); },
         {{POB4 + EVT(13), 0xFBFFFFFF}, {POB4 + ACT(16), 0xCD}, {POB4 + ACT(19), 0xCD0000, 0xFF0000}},
         [] {
             mctrl_tgact_et t{};
             api().get_tg(PELRA_TGT_RESET, &t);
             EXPECT_EQ(t, MCTRL_TGACT_TRACE_REC);
             EXPECT_EQ(dtuOf(MCTRL_OPOINT_DMA1M0).trig.tgact, MCTRL_TGACT_WATCHPOINT);  // its own slot
         }},
        {"OCDS suspend trigger", [] { return api().set_tg(PELRA_TGT_OCDS_SUS, MCTRL_TGACT_TRACE_REC); },
         {{MCXEVT(15), 0xFFFFFFFE}, {MCXACT(8), 0x4F0000}, {MCXACT(29), 0x514F00A1}, {MCXACT(84), 0x510000A1}},
         [] {
             mctrl_tgact_et t{};
             api().get_tg(PELRA_TGT_OCDS_SUS, &t);
             EXPECT_EQ(t, MCTRL_TGACT_TRACE_REC);
         }},
        // Registers by address.
        {"register by address", [] { return api().set_reg(POB5 + IPBND(5), 0x1234); }, {{POB5 + IPBND(5), 0x1234}},
         [] {}},
    };
    // ASSERT on set, so the first refused row ends the test before later rows, which build on it,
    // are checked against a state it never reached.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(r.set(), ORVO_RET_SUCCESS) << api().error();
        for (const Reg& g : r.regs) EXPECT_EQ(api().reg(g.addr) & g.mask, g.value) << std::hex << g.addr;
        r.back();
    }
    // Nothing of it reached the absent instance 0.
    EXPECT_EQ(instance0(), instance0_before);
    // Performance counters: none.
    mctrl_perf_cnt_st pc{};
    // A non-zero field, so the call hands the setter a non-empty setting.
    pc.num_inst = 1000;
    // Setting counters is refused as not supported, while reading them succeeds.
    EXPECT_EQ(api().set_performance_counters(&pc), ORVO_RET_FUNCTION_NOT_SUPPORTED);
    EXPECT_EQ(api().get_performance_counters(&pc), ORVO_RET_SUCCESS);
    // Releasing POB 4 cleans its block but keeps the reset trigger there.
    ASSERT_EQ(api().release_opoint(MCTRL_OPOINT_DMA1M0), ORVO_RET_SUCCESS);
    // After releasing POB 4, MUX loses its low byte 0x0C and keeps CPUCS's 0x0F000000.
    EXPECT_EQ(api().reg(MUX), 0x0F000000u);
    EXPECT_EQ(api().reg(POB4 + EVT(4)), 0u);
    EXPECT_EQ(api().reg(POB4 + ACT(2)), 0u);
    // EVT(13) and ACT(19) still hold what the reset-trigger row wrote, while EVT(4) and ACT(2) of
    // the same block read 0.
    EXPECT_EQ(api().reg(POB4 + EVT(13)), 0xFBFFFFFFu);
    EXPECT_EQ(api().reg(POB4 + ACT(19)), 0xCD0000u);
    mctrl_tgact_et t{};
    api().get_tg(PELRA_TGT_RESET, &t);
    EXPECT_EQ(t, MCTRL_TGACT_TRACE_REC);
}

TEST(Rc1Api, BusPointMovesFromPob5ToPob4ForCpucs)
{
    loadMode2();
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS);    // POB 4
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_DMA1M0), ORVO_RET_SUCCESS);  // POB 5
    // Releasing OTGB frees POB 4 and leaves DMA1M0 alone on POB 5.
    ASSERT_EQ(api().release_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS);
    EXPECT_EQ(api().reg(MUX), 0x0C000000u);
    // Read trace, a watchpoint on 0x2000 to 0x2003 and, below, status trace, all written into POB
    // 5 before the move.
    pelra_dtu_ctrl_st d = api().dtu();
    d.tq.obdtm = MCTRL_OBDTM_A_R;
    d.trig.tgact = MCTRL_TGACT_WATCHPOINT;
    d.trig.ar = {MCTRL_RANGE_IN, 0x2000, 0x2003};
    ASSERT_EQ(api().set_dtu_ctrl(MCTRL_OPOINT_DMA1M0, &d), ORVO_RET_SUCCESS);
    ASSERT_EQ(api().set_dcu(MCTRL_OPOINT_DMA1M0, MCTRL_DIENC_ENABLED), ORVO_RET_SUCCESS);
    // CPUcs has POB 5 only: DMA1M0 moves to POB 4 with its block.
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_CPUCS), ORVO_RET_SUCCESS) << api().error();
    // The same MUX value EverySettingOnPobs4And5 reaches with the same two points.
    EXPECT_EQ(api().reg(MUX), 0x0F00000Cu);
    EXPECT_EQ(api().reg(POB4 + ACT(5)), 0xC6u);  // read address
    EXPECT_EQ(api().reg(POB4 + EABND(5)), 0x2000u);
    EXPECT_EQ(api().reg(POB4 + EVT(10)), 0xFDFFFFFFu);
    // The same offsets in POB 5 read 0, so the block was moved, not copied.
    for (uint32_t off : {ACT(5), EABND(5), EVT(4), EVT(10), ACT(18)})
        EXPECT_EQ(api().reg(POB5 + off), 0u) << std::hex << off;
    const pelra_dtu_ctrl_st back = dtuOf(MCTRL_OPOINT_DMA1M0);
    EXPECT_EQ(back.tq.obdtm, MCTRL_OBDTM_A_R);
    EXPECT_EQ(back.trig.tgact, MCTRL_TGACT_WATCHPOINT);
    mctrl_dienc_et e{};
    api().get_dcu(MCTRL_OPOINT_DMA1M0, &e);
    EXPECT_EQ(e, MCTRL_DIENC_ENABLED);
    // No CPU was parked on a POB meanwhile: only CPUcs traces.
    for (uint32_t c = 0; c < 6; ++c) EXPECT_EQ(api().reg(0xF881FD50 + c * 0x40000), 0u) << c;
    // The six registers at 0xF881FD50 + c × 0x40000 stayed 0, and only CPUcs's register, the
    // seventh of that stride, holds a configuration.
    EXPECT_EQ(api().reg(CPUCS_TRCCFG), 0xFF8003u);
    // The device's own CPUs have no POB, CPU4 and CPU5 are not on the device.
    for (mctrl_opoint_et cpu : {MCTRL_OPOINT_CPU0, MCTRL_OPOINT_CPU3, MCTRL_OPOINT_CPU4, MCTRL_OPOINT_SRICPU4,
                                MCTRL_OPOINT_IIMCPU5, MCTRL_OPOINT_CPU5}) {
        // The record before each refused setup must equal the record after it, so a refusal
        // changes nothing of the model.
        const orvo_mcdsc_st before = record(ORVO_CRSV_NO_FRILLS);
        EXPECT_EQ(api().setup_opoint(cpu), ORVO_RET_FUNCTION_FAILED) << cpu;
        EXPECT_EQ(api().error(), "No unused observation block available for this opoint");
        EXPECT_EQ(recordDiff(before, record(ORVO_CRSV_NO_FRILLS)), "");
    }
    // DMA1M1 finds no POB: DMA1M0 has nowhere to go, and a CPU point is never moved.
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_DMA1M1), ORVO_RET_FUNCTION_FAILED);
}

// ---------------------------------------------------------------------------
// Delayed trigger, status trace, trigger-action fields
// ---------------------------------------------------------------------------

TEST(Rc1Api, DelayedTriggerCases)
{
    loadMode2();
    // Each case: mode and delay set, the instance-1 counter registers expected after the set, and
    // the delay the getter returns.
    struct Case {
        mctrl_delayed_trg_et mode;
        uint32_t delay;
        uint32_t ccl2, ccl3, lmt3, ccl4, lmt4;
        uint32_t back;
    };
    // The rows pin how a delay is stored. A clock delay of 4 or 5 gives stage-4 limit 1 or 2 and
    // reads back as that limit plus 3, and 0 gives limit 1 and reads back as 4. A count delay of
    // 0x123456 splits into 0x3456 in stage 3's limit and 0x12 in stage 4's. MCXCCL(2) is set only
    // for clock delays.
    const Case cases[] = {
        {MCTRL_DELAYED_TRG_CLK, 0, 0xA01, 0, 0, 0xA88, 1, 4},
        {MCTRL_DELAYED_TRG_CLK, 4, 0xA01, 0, 0, 0xA88, 1, 4},
        {MCTRL_DELAYED_TRG_CLK, 5, 0xA01, 0, 0, 0xA88, 2, 5},
        {MCTRL_DELAYED_TRG_CNT, 1, 0, 0, 0, 0xA01, 1, 1},
        {MCTRL_DELAYED_TRG_CNT, 0x123456, 0, 0x901, 0x3456, 0xA09, 0x12, 0x123456},
        {MCTRL_DELAYED_TRG_CLK, 0x12345678, 0xA01, 0x988, 0x5675, 0xA89, 0x1234, 0x12345678},
        // The second stage is told by its counter configuration, not by its limit: the
        // low half 0 of 0x10000 reads back whole.
        {MCTRL_DELAYED_TRG_CNT, 0x10000, 0, 0x901, 0, 0xA09, 1, 0x10000},
    };
    // The cases run on one model, reloaded from its own record at the end of each. A setting must
    // therefore clear what the previous one wrote: the first count row expects MCXCCL(2) back at 0
    // after the clock rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << std::hex << c.delay);
        mctrl_trg_delay_ctrl_st d{c.mode, c.delay};
        ASSERT_EQ(api().set_trg_delay(&d), ORVO_RET_SUCCESS);
        EXPECT_EQ(api().reg(MCXCCL(2)), c.ccl2);
        EXPECT_EQ(api().reg(MCXCCL(3)), c.ccl3);
        EXPECT_EQ(api().reg(MCXLMT(3)), c.lmt3);
        EXPECT_EQ(api().reg(MCXCCL(4)), c.ccl4);
        EXPECT_EQ(api().reg(MCXLMT(4)), c.lmt4);
        // Written alike for every mode and delay.
        EXPECT_EQ(api().reg(MCXEVT(10)), 0xFEFFFFFFu);
        EXPECT_EQ(api().reg(MCXACT(7)), 0xCAu);
        EXPECT_EQ(api().reg(MCXACT(29)) & 0xFF, 0xCAu);
        EXPECT_EQ(api().reg(MCXACT(84)) & 0xFF, 0xCAu);
        EXPECT_EQ(api().reg(MCDS + 0xA40), 0u);  // instance 0 untouched
        mctrl_trg_delay_ctrl_st back{};
        ASSERT_EQ(api().get_trg_delay(&back), ORVO_RET_SUCCESS);
        EXPECT_EQ(back.mctrl_delay, c.mode);
        EXPECT_EQ(back.delay, c.back);
        // The same from a reloaded record.
        const orvo_mcdsc_st r = record(ORVO_CRSV_NO_FRILLS);
        // The reloaded model replaces the one set above, and the next case runs on it.
        ASSERT_EQ(api().set_mcdsconfig(&r), ORVO_RET_SUCCESS);
        ASSERT_EQ(api().get_trg_delay(&back), ORVO_RET_SUCCESS);
        EXPECT_EQ(back.delay, c.back);
    }
    // Switching off zeroes every stage register, events 8 to 10 and action 7 of instance 1.
    mctrl_trg_delay_ctrl_st off{MCTRL_DELAYED_TRG_DIS, 0};
    ASSERT_EQ(api().set_trg_delay(&off), ORVO_RET_SUCCESS);
    for (uint32_t a : {MCXCCL(2), MCXCCL(3), MCXLMT(3), MCXCCL(4), MCXLMT(4), MCXEVT(8), MCXEVT(9), MCXEVT(10),
                       MCXACT(7)})
        EXPECT_EQ(api().reg(a), 0u) << std::hex << a;
    EXPECT_EQ(api().reg(MCXACT(29)) & 0xFF, 0xCAu);  // the buffer mode stays
    mctrl_trg_delay_ctrl_st back{};
    api().get_trg_delay(&back);
    EXPECT_EQ(back.mctrl_delay, MCTRL_DELAYED_TRG_DIS);
    // Together with the record buffer.
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    rc.mctrl_tritra = MCTRL_TRITRA_END;
    mctrl_trg_delay_ctrl_st d{MCTRL_DELAYED_TRG_CNT, 3};
    // Buffer and delay are set in one call and read back in one call.
    ASSERT_EQ(api().set_recbuf_with_delay(&rc, &d), ORVO_RET_SUCCESS) << api().error();
    mctrl_recbuf_ctrl_st rb{};
    ASSERT_EQ(api().get_recbuf_with_delay(&rb, &back), ORVO_RET_SUCCESS);
    EXPECT_EQ(rb.mctrl_recbuf, MCTRL_RECBUF_CIRCULAR);
    EXPECT_EQ(back.mctrl_delay, MCTRL_DELAYED_TRG_CNT);
    EXPECT_EQ(back.delay, 3u);
}

TEST(Rc1Api, StatusTraceAndMcxTriggerFieldsOfALoadedImage)
{
    // CPUcs on POB 5; the status-trace and trigger registers come from the record.
    struct Case {
        // Each case: the record registers and what each getter is expected to read from them.
        const char* what;
        std::initializer_list<RegWrite> regs;
        mctrl_dienc_et dcu;
        mctrl_tgact_et dtu, ptu;
    };
    // The getters report COMPLEX where the registers hold something they do not match to a
    // setting: a half-set status trace, a trigger byte in the other unit's place, or an action
    // value of their own choosing. They report the setting itself where they do match, as with the
    // watchpoint on event 19.
    const Case cases[] = {
        {"status trace on", {{POB5 + EVT(10), 0xFDFFFFFF}, {POB5 + ACT(0), 0xCA000000}}, MCTRL_DIENC_ENABLED,
         MCTRL_TGACT_DISABLED, MCTRL_TGACT_DISABLED},
        {"status trace half on", {{POB5 + EVT(10), 0xFDFFFFFF}}, MCTRL_DIENC_COMPLEX, MCTRL_TGACT_DISABLED,
         MCTRL_TGACT_DISABLED},
        {"program trace's byte in the data trace's place", {{POB5 + ACT(19), 0xC500}}, MCTRL_DIENC_DISABLED,
         MCTRL_TGACT_COMPLEX, MCTRL_TGACT_DISABLED},
        {"data trace's byte in the program trace's place",
         {{POB5 + ACT(19), 0xC4}, {POB5 + EVT(5), 0xFFFFFCFF}, {POB5 + ACT(17), 0xC5}}, MCTRL_DIENC_DISABLED,
         MCTRL_TGACT_DISABLED, MCTRL_TGACT_COMPLEX},
        {"foreign data trigger", {{POB5 + EVT(4), 0x5}, {POB5 + ACT(18), 0x77}}, MCTRL_DIENC_DISABLED,
         MCTRL_TGACT_COMPLEX, MCTRL_TGACT_DISABLED},
        {"IP watchpoint on event 19", {{POB5 + EVT(5), 0xFFFFFCFF}, {POB5 + ACT(17), 0xD3}}, MCTRL_DIENC_DISABLED,
         MCTRL_TGACT_DISABLED, MCTRL_TGACT_WATCHPOINT},
        {"foreign watchpoint action", {{POB5 + EVT(5), 0xFFFFFCFF}, {POB5 + ACT(17), 0xC7}}, MCTRL_DIENC_DISABLED,
         MCTRL_TGACT_DISABLED, MCTRL_TGACT_COMPLEX},
        {"trace enable of the instance off", {{MCXEVT(1), 0}, {POB5 + ACT(19), 0xC400}}, MCTRL_DIENC_DISABLED,
         MCTRL_TGACT_COMPLEX, MCTRL_TGACT_DISABLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case has mode 2 and MUX 0x0F000000, the value with CPUCS alone on POB 5, as after
        // DMA1M0's release in EverySettingOnPobs4And5. The case registers follow, so the last case
        // can write MCXEVT(1) 0 over its reset value.
        std::vector<RegWrite> regs = {{T_CTRL, 2}, {MUX, 0x0F000000}};
        regs.insert(regs.end(), c.regs.begin(), c.regs.end());
        // A new third-generation model per case, so no case inherits the RC1 model the previous
        // case loaded.
        ASSERT_EQ(api().init(TC4DX), ORVO_RET_SUCCESS);
        // add takes the whole vector and returns the writer, so record() can be chained onto it.
        const orvo_mcdsc_st rec = orvo_test::RecordWriter(MCDS_DEVICE_TYPE_RC1, RC1B3).add(regs).record();
        ASSERT_EQ(api().set_mcdsconfig(&rec), ORVO_RET_SUCCESS);
        mctrl_dienc_et e{};
        ASSERT_EQ(api().get_dcu(MCTRL_OPOINT_CPUCS, &e), ORVO_RET_SUCCESS);
        EXPECT_EQ(e, c.dcu);
        EXPECT_EQ(dtuOf(MCTRL_OPOINT_CPUCS).trig.tgact, c.dtu);
        EXPECT_EQ(ptuOf(MCTRL_OPOINT_CPUCS).tgact, c.ptu);
        // Setters overwrite whatever the record left.
        ASSERT_EQ(api().set_dcu(MCTRL_OPOINT_CPUCS, MCTRL_DIENC_DISABLED), ORVO_RET_SUCCESS);
        pelra_dtu_ctrl_st d = api().dtu();
        d.tq.obdtm = MCTRL_OBDTM_A_RW;
        d.tq.rqdop = MCTRL_RQDOP_PQ_ONLY;
        d.trig.tgact = MCTRL_TGACT_WATCHPOINT;
        ASSERT_EQ(api().set_dtu_ctrl(MCTRL_OPOINT_CPUCS, &d), ORVO_RET_SUCCESS) << api().error();
        pelra_ptu_ctrl_st p{};
        p.pobptm = MCTRL_POBPTM_FLOW;
        p.tgact = MCTRL_TGACT_TRACE_REC;
        ASSERT_EQ(api().set_ptu_ctrl(MCTRL_OPOINT_CPUCS, &p), ORVO_RET_SUCCESS) << api().error();
        // ACT(17) and ACT(19) now hold 0xC5 whatever the record had left there, such as 0xC7 or
        // the data trace's 0xC4.
        EXPECT_EQ(api().reg(POB5 + ACT(17)), 0xC5u);
        EXPECT_EQ(api().reg(POB5 + ACT(19)), 0xC5u);
        api().get_dcu(MCTRL_OPOINT_CPUCS, &e);
        EXPECT_EQ(e, MCTRL_DIENC_DISABLED);
        // A trace enable the record switched off makes every MCX trigger read COMPLEX.
        const bool enable_off = api().reg(MCXEVT(1)) == 0;
        // Only the last case's record sets MCXEVT(1) to 0. There the freshly set watchpoint and
        // trace recording read COMPLEX; in the other cases they read as set.
        EXPECT_EQ(dtuOf(MCTRL_OPOINT_CPUCS).trig.tgact, enable_off ? MCTRL_TGACT_COMPLEX : MCTRL_TGACT_WATCHPOINT);
        EXPECT_EQ(ptuOf(MCTRL_OPOINT_CPUCS).tgact, enable_off ? MCTRL_TGACT_COMPLEX : MCTRL_TGACT_TRACE_REC);
    }
}

// ---------------------------------------------------------------------------
// Refusals
// ---------------------------------------------------------------------------

TEST(Rc1Api, RefusedCallsLeaveTheImage)
{
    loadMode2();
    configureBothPobs();
    // The image and the HOT record are both taken after configureBothPobs, so each refused call is
    // checked against a fully configured model.
    const std::vector<uint32_t> before = image();
    const orvo_mcdsc_st before_rec = record(ORVO_CRSV_HOT);
    const mctrl_opoint_et DMA = MCTRL_OPOINT_DMA1M0, CS = MCTRL_OPOINT_CPUCS;
    // Each DTU row starts from the defaults with A_RW, plus PQ_ONLY for the CPU point, so a row
    // changes only the fields named in it.
    auto dtu = [](mctrl_opoint_et op, std::function<void(pelra_dtu_ctrl_st&)> f) {
        return [op, f] {
            pelra_dtu_ctrl_st d = api().dtu();
            d.tq.obdtm = MCTRL_OBDTM_A_RW;
            if (op == MCTRL_OPOINT_CPUCS) d.tq.rqdop = MCTRL_RQDOP_PQ_ONLY;
            f(d);
            return api().set_dtu_ctrl(op, &d);
        };
    };
    auto ptu = [](std::function<void(pelra_ptu_ctrl_st&)> f) {
        return [f] {
            pelra_ptu_ctrl_st p{};
            f(p);
            return api().set_ptu_ctrl(MCTRL_OPOINT_CPUCS, &p);
        };
    };
    // A watchpoint on DMA1M0 with the given data range.
    auto trigDr = [&](mctrl_data_range_st dr) {
        return dtu(DMA, [dr](pelra_dtu_ctrl_st& d) {
            d.trig.tgact = MCTRL_TGACT_WATCHPOINT;
            d.trig.dr = dr;
        });
    };
    // Copies four bytes into the field, so values outside the enum can be stored; the field must
    // be at least four bytes wide.
    auto raw = [](auto& field, uint32_t v) { std::memcpy(&field, &v, sizeof(v)); };
    struct Row {
        const char* what;
        std::function<orvo_return_et()> call;
        orvo_return_et ret;
        const char* text;
    };
    const orvo_return_et BAD = ORVO_RET_PARAM_VALUE_NOT_SUPPORTED;
    // Each row must give exactly the listed return code and text. The fixed trigger with time
    // stamp is the one parameter refusal that gives FUNCTION_USED_WRONGLY rather than BAD.
    const std::vector<Row> rows = {
        {"master CIF", dtu(DMA, [](auto& d) { d.tq.dtubmq = MCTRL_DTUBMQ_ONLY, d.tq.busma = MCTRL_BUSMA_CIF; }), BAD,
         "tq.busma has no master number on this device"},
        {"master AMU", dtu(DMA, [](auto& d) { d.tq.dtubmq = MCTRL_DTUBMQ_ONLY, d.tq.busma = MCTRL_BUSMA_AMU; }), BAD,
         "tq.busma has no master number on this device"},
        {"master HSM", dtu(DMA, [](auto& d) { d.tq.dtubmq = MCTRL_DTUBMQ_EXCLUDE, d.tq.busma = MCTRL_BUSMA_HSM; }), BAD,
         "tq.busma has no master number on this device"},
        {"master ERR", dtu(CS, [](auto& d) { d.tq.dtubmq = MCTRL_DTUBMQ_ONLY, d.tq.busma = MCTRL_BUSMA_ERR; }), BAD,
         "tq.busma has no master number on this device"},
        {"DMA sub-channel 128",
         dtu(DMA, [](auto& d) { d.tq.dtubmq = MCTRL_DTUBMQ_ONLY, d.tq.busma = MCTRL_BUSMA_DMA1, d.tq.busma_sub = 128; }),
         BAD, "tq.busma_sub: DMA channel must be -1 or 0 to 127"},
        {"virtual machine 8", dtu(DMA, [](auto& d) { d.tq.vm = 8; }), BAD, "tq.vm must be -1 or 0 to 7"},
        {"range end below start", dtu(DMA, [](auto& d) { d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x2000, 0x1000}; }), BAD,
         "tq.ar_data end below start"},
        {"IN and OUT-OF ranges",
         dtu(DMA,
             [](auto& d) {
                 d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x1000, 0x1FFF};
                 d.tq.ar_data[1] = {MCTRL_RANGE_OO, 0x3000, 0x3FFF};
             }),
         BAD, "tq.ar_data must not mix MCTRL_RANGE_IN and MCTRL_RANGE_OO"},
        {"range without trace mode",
         dtu(DMA,
             [](auto& d) {
                 d.tq.obdtm = MCTRL_OBDTM_DISABLED;
                 d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x1000, 0x1FFF};
             }),
         BAD, "tq.ar_data: no range qualification with trace mode MCTRL_OBDTM_DISABLED"},
        {"decimal mask wider than 32 bits", trigDr({MCTRL_RANGE_IN, MCTRL_DREP_DEC, 0, 1, 2, 0x1FFFFFFFFull}), BAD,
         "trig.dr.mask above 0xFFFFFFFF for a decimal comparator"},
        {"decimal sign bit 32", trigDr({MCTRL_RANGE_IN, MCTRL_DREP_DEC, 32, 1, 2, 0xFFFFFFFF}), BAD,
         "trig.dr.sign_bit above 31"},
        {"hexadecimal with sign bit", trigDr({MCTRL_RANGE_IN, MCTRL_DREP_HEX, 7, 1, 2, 0xFF}), BAD,
         "trig.dr.sign_bit must be 0 for a hexadecimal comparator"},
        {"data range end below start", trigDr({MCTRL_RANGE_OO, MCTRL_DREP_HEX, 0, 9, 2, 0xFF}), BAD,
         "trig.dr.end below trig.dr.start"},
        {"trigger address end below start",
         dtu(DMA,
             [](auto& d) {
                 d.trig.tgact = MCTRL_TGACT_TRACE_REC;
                 d.trig.ar = {MCTRL_RANGE_OO, 0x2000, 0x1FFF};
             }),
         BAD, "trig.ar.end below trig.ar.start"},
        {"trace mode 77", dtu(DMA, [&](auto& d) { raw(d.tq.obdtm, 77); }), BAD, "tq.obdtm value not supported"},
        {"rqdop 99", dtu(DMA, [&](auto& d) { raw(d.tq.rqdop, 99); }), BAD, "tq.rqdop value not supported"},
        {"state condition 5", dtu(DMA, [&](auto& d) { raw(d.tq.statecdtn, 5); }), BAD,
         "tq.statecdtn value not supported"},
        {"trigger action 99", dtu(DMA, [&](auto& d) { raw(d.trig.tgact, 99); }), BAD, "trig.tgact value not supported"},
        {"trigger access type 9",
         dtu(DMA,
             [&](auto& d) {
                 d.trig.tgact = MCTRL_TGACT_WATCHPOINT;
                 raw(d.trig.acctp, 9);
             }),
         BAD, "trig.acctp value not supported"},
        {"trigger IP condition 7",
         dtu(DMA,
             [&](auto& d) {
                 d.trig.tgact = MCTRL_TGACT_WATCHPOINT;
                 raw(d.trig.ip_trig_condition, 7);
             }),
         BAD, "trig.ip_trig_condition value not supported"},
        {"pobptm 9", ptu([&](auto& p) { raw(p.pobptm, 9); }), BAD, "pobptm value not supported"},
        {"IP trigger action 99", ptu([&](auto& p) { raw(p.tgact, 99); }), BAD, "tgact value not supported"},
        {"IP state condition 6", ptu([&](auto& p) { raw(p.statecdtn_ip, 6); }), BAD, "statecdtn_ip value not supported"},
        {"IP range end below start", ptu([](auto& p) { p.ar_ip[1] = {MCTRL_RANGE_OO, 0x2000, 0x1000}; }), BAD,
         "ar_ip end below start"},
        {"IN and OUT-OF IP ranges",
         ptu([](auto& p) {
             p.ar_ip[0] = {MCTRL_RANGE_IN, 0x1000, 0x1FFF};
             p.ar_ip[1] = {MCTRL_RANGE_OO, 0x3000, 0x3FFF};
         }),
         BAD, "ar_ip must not mix MCTRL_RANGE_IN and MCTRL_RANGE_OO"},
        {"IP trigger range end below start",
         ptu([](auto& p) {
             p.tgact = MCTRL_TGACT_WATCHPOINT;
             p.ar_ip_tg = {MCTRL_RANGE_IN, 0x2000, 0x1000};
         }),
         BAD, "ar_ip_tg.end below ar_ip_tg.start"},
        {"delay kind 7",
         [&] {
             // Otherwise value-initialised, so only the raw kind 7 is out of place.
             mctrl_trg_delay_ctrl_st d{};
             raw(d.mctrl_delay, 7);
             d.delay = 5;
             return api().set_trg_delay(&d);
         },
         BAD, "mctrl_delay value not supported"},
        {"status trace 9",
         [&] {
             mctrl_dienc_et e{};
             raw(e, 9);
             return api().set_dcu(DMA, e);
         },
         BAD, "dienc value not supported"},
        {"fixed trigger with time stamp", [] { return api().set_tg(PELRA_TGT_RESET, MCTRL_TGACT_WP_WITH_TS); },
         ORVO_RET_FUNCTION_USED_WRONGLY, "Only MCTRL_TGACT_DISABLED, _TRACE_REC and _WATCHPOINT are allowed"},
        {"buffer mode 7",
         [&] {
             mctrl_recbuf_ctrl_st rc{};
             raw(rc.mctrl_recbuf, 7);
             return api().set_recbuf(&rc);
         },
         BAD, "mctrl_recbuf value not supported"},
        {"trigger position 101",
         [] {
             mctrl_recbuf_ctrl_st rc{};
             rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
             // 101 is one above the 100 the text names.
             rc.mctrl_tritra = static_cast<mctrl_tritra_et>(101);
             return api().set_recbuf(&rc);
         },
         BAD, "mctrl_tritra above 100"},
        {"4 KB stop-full buffer",
         [] {
             mctrl_recbuf_ctrl_st rc{};
             rc.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
             // 4 KB, one below the 5 KB the text requires.
             rc.size_kb = 4;
             return api().set_recbuf(&rc);
         },
         BAD, "size_kb: a trace buffer that stops when full needs at least 5 KB"},
        {"CPU4 point", [] { return api().setup_opoint(MCTRL_OPOINT_CPU4); }, ORVO_RET_FUNCTION_FAILED,
         "No unused observation block available for this opoint"},
        {"performance counters",
         [] {
             mctrl_perf_cnt_st pc{};
             pc.event_list[0] = tcx_ninstPAL_TCXNumber;
             return api().set_performance_counters(&pc);
         },
         ORVO_RET_FUNCTION_NOT_SUPPORTED, "Performance counters not supported by this device"},
        {"relative address", [] { return api().set_reg(0x40804, 1); }, ORVO_RET_FUNCTION_FAILED,
         "Register does not exist"},
        {"address between the trace buffers", [] { return api().set_reg(MCDS + 0x18000, 1); },
         ORVO_RET_FUNCTION_FAILED, "Register does not exist"},
        {"debug configuration of CPU2", [] { return api().set_reg(0xF889FD4C, 1); }, ORVO_RET_FUNCTION_FAILED,
         "Register does not exist"},
    };
    // The image is compared after every row, the three set_reg refusals included. The last of
    // these names 0xF889FD4C, the CPU 2 address (0xF881FD4C + 2 × 0x40000) that the FIFO_IFSD
    // sequence writes.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.call(), r.ret);
        if (r.text) {
            EXPECT_EQ(api().error(), r.text);
        }
        EXPECT_EQ(image(), before);
    }
    // After all rows the HOT record equals the one taken before them.
    EXPECT_EQ(recordDiff(before_rec, record(ORVO_CRSV_HOT)), "");
}

// ---------------------------------------------------------------------------
// Trigger bus
// ---------------------------------------------------------------------------

TEST(Rc1Api, TriggerBusSettingsNameTheRegisterTheDeviceLacks)
{
    // The TC4Dx model before had register names; the RC1B3 has none.
    loadMode2();
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS) << api().error();  // POB 4, row 1
    // MUX's low nibble 9 places OTGB on POB 4; the record below writes MUX 0x9 for the same
    // placement.
    EXPECT_EQ(api().reg(MUX) & 0xF, 9u);
    const std::vector<uint32_t> before = image();
    // The SMU source is refused with a text naming the register this device has no name for. The
    // CAN source below is refused as well, its text not checked.
    mctrl_otgb_ctrl_st oc{};
    oc.otgb16[0].src = MCTRL_OTGB_SRC_SMU;
    oc.otgb16[0].ts16 = MCTRL_OTGB_TS16_SMU_CS;
    EXPECT_EQ(api().set_otgb_ctrl(&oc), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(api().error(), "Trigger-bus register CBS_OMISP not known for this device");
    oc.otgb16[0].src = MCTRL_OTGB_SRC_CAN;
    oc.otgb16[0].instance = 5;
    oc.otgb16[0].ts16 = MCTRL_OTGB_TS16_CAN;
    EXPECT_EQ(api().set_otgb_ctrl(&oc), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    // Neither refusal changed the image.
    EXPECT_EQ(image(), before);
    // The bus reads off: writing off is that reading written back and changes nothing, not
    // even the data trace of its POB (which switching a bus off resets).
    pelra_dtu_ctrl_st d = api().dtu();
    // Data trace on OTGB's POB, so the off setting below would have something to reset if it were
    // applied as a change.
    d.tq.obdtm = MCTRL_OBDTM_AD_W;
    ASSERT_EQ(api().set_dtu_ctrl(MCTRL_OPOINT_OTGB, &d), ORVO_RET_SUCCESS);
    const mctrl_otgb_ctrl_st off{};
    ASSERT_EQ(api().set_otgb_ctrl(&off), ORVO_RET_SUCCESS) << api().error();
    // Still AD_W: writing off changed nothing.
    EXPECT_EQ(dtuOf(MCTRL_OPOINT_OTGB).tq.obdtm, MCTRL_OBDTM_AD_W);
    mctrl_otgb_ctrl_st back{};
    // Pre-set to COMPLEX, so the DISABLED checked below must come from the getter.
    back.otgb16[0].src = MCTRL_OTGB_SRC_COMPLEX;
    ASSERT_EQ(api().get_otgb_ctrl(&back), ORVO_RET_SUCCESS);
    EXPECT_EQ(back.otgb16[0].src, MCTRL_OTGB_SRC_DISABLED);
    EXPECT_EQ(back.otgb16[1].src, MCTRL_OTGB_SRC_DISABLED);
    // A record with a trigger-bus register of another device's names takes nothing of it,
    // and no sequence writes one.
    load({{T_CTRL, 2}, {MUX, 0x9}, {0xF0060000, 0xFFFF}});
    // 0xF0060000 lies below 0xF8800000, and every entry of the HAR sequence is at or above that
    // bound, so the record's trigger-bus register is never written.
    for (const Entry& e : sequence(ORVO_CRSV_HAR)) EXPECT_TRUE(e.addr >= 0xF8800000) << std::hex << e.addr;
    // Back on a device with names, a setting is served again.
    ASSERT_EQ(api().init(TC4DX), ORVO_RET_SUCCESS);
    // A new third-generation model, which has the names, accepts a DMA source on entry 1.
    ASSERT_EQ(api().setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS);
    oc = mctrl_otgb_ctrl_st{};
    oc.otgb16[1].src = MCTRL_OTGB_SRC_DMA;
    oc.otgb16[1].ts16 = MCTRL_OTGB_TS16_DMA_C31;
    EXPECT_EQ(api().set_otgb_ctrl(&oc), ORVO_RET_SUCCESS) << api().error();
    // A refused record leaves the model its register names.
    const orvo_mcdsc_st generic = orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, MCDS_DEVICE_TYPE_RC1, {{T_CTRL, 2}});
    // Refused as in OnlyRecordsBuildTheModel; the following set_otgb_ctrl still succeeds, so the
    // model kept its names.
    EXPECT_EQ(api().set_mcdsconfig(&generic), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_EQ(api().set_otgb_ctrl(&oc), ORVO_RET_SUCCESS) << api().error();
}
