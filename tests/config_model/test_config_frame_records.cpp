// Configurator frame, register write sequences and configuration records through
// libpelra.so loaded with dlopen.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>

#include "pelra_api.h"

using namespace cfgtest;

namespace {

// Exact text that every call made without a model must leave in the error slot.
constexpr const char* INIT_FIRST = "Call pelra_init() first";

// The frame's usage checks and texts, as one sequence of calls on the library state: a
// refused pelra_init leaves no model, also when there was one before.
TEST(ConfiguratorFrame, UsageChecksAndTexts)
{
    // p works on library state shared across every test in this file. Rows run in order, and each
    // row depends on what the previous one left.
    const Pelra& p = api();
    const orvo_mcdsc_st* rec = nullptr;
    mctrl_recbuf_ctrl_st rc{};
    mctrl_time_et t = MCTRL_TIME_DISABLED;
    uint32_t v = 0;
    orvo_mcdsc_st some{};
    struct Row {
        const char* what;
        std::function<orvo_return_et()> call;
        orvo_return_et ret;
        const char* text;  // nullptr: the text is null
    };
    // The rows tell one story. lib_init 4 is refused and 3 accepted. A model is built, then the
    // A-step refusal drops it, so every call until the next successful init answers INIT_FIRST.
    // The supported devices then each replace the model. A later lib_init 4 refusal keeps the
    // model, as "setters still work" shows.
    const Row rows[] = {
        {"lib_init(4)", [&] { return p.lib_init(4); }, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         "Requested lib version not supported by lib implementation"},
        {"lib_init(3)", [&] { return p.lib_init(3); }, ORVO_RET_SUCCESS, nullptr},
        {"init before the refusal", [&] { return p.init(TC39X_B); }, ORVO_RET_SUCCESS, nullptr},
        {"init TC39x A-step", [&] { return p.init(0x10205083); }, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         "TC39x A-step not supported anymore by this library version"},
        {"setup after refused init", [&] { return p.setup_opoint(MCTRL_OPOINT_CPU0); },
         ORVO_RET_FUNCTION_USED_WRONGLY, INIT_FIRST},
        {"release", [&] { return p.release_opoint(MCTRL_OPOINT_CPU0); }, ORVO_RET_FUNCTION_USED_WRONGLY, INIT_FIRST},
        {"set_recbuf", [&] { return p.set_recbuf(&rc); }, ORVO_RET_FUNCTION_USED_WRONGLY, INIT_FIRST},
        {"get_recbuf", [&] { return p.get_recbuf(&rc); }, ORVO_RET_FUNCTION_USED_WRONGLY, INIT_FIRST},
        {"set_mcx_time", [&] { return p.set_mcx_time(MCTRL_TIME_TICKS); }, ORVO_RET_FUNCTION_USED_WRONGLY, INIT_FIRST},
        {"get_mcx_time", [&] { return p.get_mcx_time(&t); }, ORVO_RET_FUNCTION_USED_WRONGLY, INIT_FIRST},
        {"set_reg", [&] { return p.set_reg(A2G_MCDS + 0x14, 1); }, ORVO_RET_FUNCTION_USED_WRONGLY, INIT_FIRST},
        {"get_reg", [&] { return p.get_reg(A2G_MCDS + 0x14, &v); }, ORVO_RET_FUNCTION_USED_WRONGLY, INIT_FIRST},
        {"get_mcdsconfig clears the record pointer, not the cleanup's",
         [&] {
             // rec and cleanup are seeded with their own addresses: non-null values that cannot be
             // records. This makes visible that the refusal nulls rec and leaves cleanup
             // untouched. No model also means no active points.
             rec = reinterpret_cast<const orvo_mcdsc_st*>(&rec);
             const orvo_mcdsc_st* cleanup = reinterpret_cast<const orvo_mcdsc_st*>(&cleanup);
             const orvo_mcdsc_st* const cleanup_before = cleanup;
             const orvo_return_et ret = p.get_mcdsconfig(ORVO_CRSV_HOT, &rec, &cleanup);
             EXPECT_EQ(rec, nullptr);
             EXPECT_EQ(cleanup, cleanup_before);
             EXPECT_EQ(p.get_active_opoints(nullptr), 0u);
             return ret;
         },
         ORVO_RET_FUNCTION_USED_WRONGLY, INIT_FIRST},
        {"set_mcdsconfig", [&] { return p.set_mcdsconfig(&some); }, ORVO_RET_FUNCTION_USED_WRONGLY, INIT_FIRST},
        {"init RC1B3", [&] { return p.init(0x00333083); }, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Device not supported"},
        {"init part without trace unit", [&] { return p.init(0x00209083); }, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         "Device not supported"},
        {"init unknown code", [&] { return p.init(0x12345678); }, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         "Device not supported"},
        {"init TC2D5ED", [&] { return p.init(0x101DA083); }, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Device not supported"},
        {"still no model", [&] { return p.get_mcx_time(&t); }, ORVO_RET_FUNCTION_USED_WRONGLY, INIT_FIRST},
        {"init TC39x B-step", [&] { return p.init(TC39X_B); }, ORVO_RET_SUCCESS, nullptr},
        {"init TC29x", [&] { return p.init(TC29X); }, ORVO_RET_SUCCESS, nullptr},
        {"init TC35x", [&] { return p.init(TC35X); }, ORVO_RET_SUCCESS, nullptr},
        {"init generic second generation", [&] { return p.init(0x0A20ED83); }, ORVO_RET_SUCCESS, nullptr},
        {"init DAPEA2G", [&] { return p.init(0x0000DA9E); }, ORVO_RET_SUCCESS, nullptr},
        {"init TC39x B-step again", [&] { return p.init(TC39X_B); }, ORVO_RET_SUCCESS, nullptr},
        {"lib_init(4) with a model", [&] { return p.lib_init(4); }, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         "Requested lib version not supported by lib implementation"},
        {"setters still work", [&] { return p.set_mcx_time(MCTRL_TIME_TICKS); }, ORVO_RET_SUCCESS, nullptr},
        {"release a point never set up", [&] { return p.release_opoint(MCTRL_OPOINT_CPU3); }, ORVO_RET_SUCCESS,
         nullptr},
        {"setup CPU0", [&] { return p.setup_opoint(MCTRL_OPOINT_CPU0); }, ORVO_RET_SUCCESS, nullptr},
        {"setup CPU0 twice", [&] { return p.setup_opoint(MCTRL_OPOINT_CPU0); }, ORVO_RET_FUNCTION_USED_WRONGLY,
         "Setup function was already called for this opoint"},
        {"setup DISABLED", [&] { return p.setup_opoint(MCTRL_OPOINT_DISABLED); }, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED,
         "opoint value not supported"},
        {"get_reg of no register", [&] { return p.get_reg(A2G_MCDS + 0x00C, &v); }, ORVO_RET_FUNCTION_FAILED,
         "Register does not exist"},
        {"get_reg afterwards", [&] { return p.get_reg(A2G_MCDS + 0x14, &v); }, ORVO_RET_SUCCESS, nullptr},
        {"set_reg of a module offset", [&] { return p.set_reg(0x14, 1); }, ORVO_RET_FUNCTION_FAILED,
         "Register does not exist"},
        {"set_reg outside every register", [&] { return p.set_reg(0x80000000, 1); }, ORVO_RET_FUNCTION_FAILED,
         "Register does not exist"},
        {"get_reg with null output", [&] { return p.get_reg(A2G_MCDS + 0x14, nullptr); },
         ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Null pointer argument not allowed"},
        {"get_mcdsconfig CLEANUP", [&] { return p.get_mcdsconfig(ORVO_CRSV_CLEANUP, &rec, nullptr); },
         ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "crsv value not supported"},
        {"get_mcdsconfig outside the set", [&] { return p.get_mcdsconfig(static_cast<orvo_crsv_et>(3), &rec, nullptr); },
         ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "crsv value not supported"},
        {"get_mcdsconfig HOT", [&] { return p.get_mcdsconfig(ORVO_CRSV_HOT, &rec, nullptr); }, ORVO_RET_SUCCESS,
         nullptr},
    };
    // Each row checks the return code and the text left afterwards. A null expected text is
    // compared as "<null>", the form p.error() gives when there is no text.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.call(), r.ret);
        EXPECT_EQ(p.error(), r.text ? r.text : "<null>");
    }
    // The version query leaves the text alone.
    p.get_reg(A2G_MCDS + 0x00C, &v);
    const orvo_version_st* ver = p.lib_version();
    EXPECT_EQ(ver->v.major, 3);
    EXPECT_EQ(ver->v.minor, 5);
    EXPECT_EQ(ver->v.patch, 3);
    EXPECT_EQ(p.error(), "Register does not exist");
}

// A refused pelra_init releases the model first: a host that misses the refusal gets
// "Call pelra_init() first" from every call instead of configuring and saving the device
// before unnoticed. The record the host holds stays readable and unchanged, and the next
// pelra_init starts from a fresh model.
TEST(ConfiguratorFrame, RefusedInitReleasesTheModel)
{
    const Pelra& p = api();
    struct Row {
        uint32_t device;
        const char* text;
    };
    // Device 0 and the codes refused in the frame test. Each must drop a fully built model.
    const Row rows[] = {
        {0x10205083, "TC39x A-step not supported anymore by this library version"},
        {0, "Device not supported"},
        {0x00333083, "Device not supported"},  // RC1B3: from records only
        {0x00209083, "Device not supported"},  // no trace unit
        {0x12345678, "Device not supported"},
        {0x101DA083, "Device not supported"},  // TC2D5ED
    };
    mctrl_recbuf_ctrl_st rc{};
    mctrl_time_et t = MCTRL_TIME_DISABLED;
    uint32_t v = 0;
    const orvo_mcdsc_st* rec = nullptr;
    // Base path for the save attempt, in the gtest temporary directory.
    const std::string saved = ::testing::TempDir() + "refused_init_save";
    // Every kind of guarded call: settings, queries, registers, records and files.
    const std::pair<const char*, std::function<orvo_return_et()>> guarded[] = {
        {"setup_opoint", [&] { return p.setup_opoint(MCTRL_OPOINT_CPU0); }},
        {"release_opoint", [&] { return p.release_opoint(MCTRL_OPOINT_CPU1); }},
        {"set_recbuf", [&] { return p.set_recbuf(&rc); }},
        {"get_recbuf", [&] { return p.get_recbuf(&rc); }},
        {"set_mcx_time", [&] { return p.set_mcx_time(MCTRL_TIME_TICKS); }},
        {"get_mcx_time", [&] { return p.get_mcx_time(&t); }},
        {"set_reg", [&] { return p.set_reg(A1G_MCDS + 0x14, 1); }},
        {"get_reg", [&] { return p.get_reg(A1G_MCDS + 0x14, &v); }},
        {"get_mcdsconfig", [&] { return p.get_mcdsconfig(ORVO_CRSV_HOT, &rec, nullptr); }},
        {"save_mcdsc_file", [&] { return p.save_mcdsc_file(ORVO_CRSV_HOT, saved.c_str()); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << r.device);
        // Every round rebuilds a TC29X model with CPU1, a circular buffer and time TICKS, so the
        // refusal has real state to discard.
        ASSERT_EQ(configureCpu1Circular(TC29X), ORVO_RET_SUCCESS) << p.error();
        ASSERT_EQ(p.set_mcx_time(MCTRL_TIME_TICKS), ORVO_RET_SUCCESS);
        const orvo_mcdsc_st* held = nullptr;
        ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &held, nullptr), ORVO_RET_SUCCESS);
        // Copied by value so the held record can be compared byte for byte after the refusal.
        const orvo_mcdsc_st before = *held;

        EXPECT_EQ(p.init(r.device), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
        EXPECT_EQ(p.error(), r.text);

        // The refused init must not touch the memory the host still points at.
        EXPECT_EQ(std::memcmp(held, &before, sizeof(before)), 0);
        EXPECT_TRUE(p.active().empty());
        // Any old file is removed first. The nonzero remove after the loop then proves
        // save_mcdsc_file wrote nothing.
        std::remove((saved + ".mcdsc").c_str());
        for (const auto& [what, call] : guarded) {
            SCOPED_TRACE(what);
            EXPECT_EQ(call(), ORVO_RET_FUNCTION_USED_WRONGLY);
            EXPECT_EQ(p.error(), INIT_FIRST);
        }
        EXPECT_NE(std::remove((saved + ".mcdsc").c_str()), 0);  // no file was written

        // The next pelra_init starts afresh: nothing of the configuration before is left.
        ASSERT_EQ(p.init(TC29X), ORVO_RET_SUCCESS);
        EXPECT_TRUE(p.active().empty());
        ASSERT_EQ(p.get_mcx_time(&t), ORVO_RET_SUCCESS);
        EXPECT_EQ(t, MCTRL_TIME_DISABLED);
    }
}

TEST(ConfiguratorFrame, AfterInitNoPobObservesAPoint)
{
    const Pelra& p = api();
    // Each device in turn: a successful init alone leaves no point active.
    for (uint32_t dev : {TC39X_B, TC35X, TC29X, TC27X}) {
        SCOPED_TRACE(dev);
        ASSERT_EQ(p.init(dev), ORVO_RET_SUCCESS);
        EXPECT_TRUE(p.active().empty());
    }
}

// ---------------------------------------------------------------------------
// Register write sequences
// ---------------------------------------------------------------------------

std::vector<Entry> sequence(orvo_crsv_et crsv)
{
    // Records a failure and returns an empty list when no record comes back, so the callers'
    // comparisons fail instead of reading through null.
    const orvo_mcdsc_st* rec = nullptr;
    EXPECT_EQ(api().get_mcdsconfig(crsv, &rec, nullptr), ORVO_RET_SUCCESS) << api().error();
    return rec ? entries(rec) : std::vector<Entry>{};
}

// Switching the three POBs off at initialisation writes their program trace and data
// trace as off: bus-master comparator and access comparator 0 (TCxACMSK0, TCxACMSK1),
// qualification events (TCxEVT6 with the master input off, TCxEVT8 at its base value)
// and the IP trigger range (TCxIPRNG3).
void appendPobsSwitchedOff(std::vector<Entry>* v, bool cleanup)
{
    // Three POB offsets. Each gets five writes in this order: two comparator masks, EVT6, EVT8,
    // IPRNG3. At initialisation these are 0, 0, 0xFFCFFFFF, 0xF7FFFFFF, 0. In the cleanup they are
    // 0x7FFF, 0x7FFF, 0, 0, 0xFFFFFFFE.
    for (uint32_t pob : {0x2000u, 0x4000u, 0x8000u}) {
        v->push_back({A2G_MCDS + 0x508 + pob, cleanup ? 0x7FFFu : 0u});
        v->push_back({A2G_MCDS + 0x518 + pob, cleanup ? 0x7FFFu : 0u});
        if (!cleanup) v->push_back({A2G_MCDS + 0x818 + pob, 0xFFCFFFFF});
        if (!cleanup) v->push_back({A2G_MCDS + 0x820 + pob, 0xF7FFFFFF});
        if (cleanup) v->push_back({A2G_MCDS + 0x818 + pob, 0});
        if (cleanup) v->push_back({A2G_MCDS + 0x820 + pob, 0});
        v->push_back({A2G_MCDS + 0x1034 + pob, cleanup ? 0xFFFFFFFEu : 0u});
    }
}

TEST(WriteSequence, NoFrillsOfAFreshSecondGenerationModel)
{
    ASSERT_EQ(api().init(TC39X_B), ORVO_RET_SUCCESS);
    // The expected order is the write order, not address order: MUX_TC_RC at 0x020 comes before
    // MUX at 0x014.
    std::vector<Entry> want = {
        {A2G_MCDS + 0x004, 0x12000000},  // MCDS_OCS
        {A2G_MCDS + 0x020, 0x08008000},  // MCDS_MUX_TC_RC
        {A2G_MCDS + 0x014, 0xC0808080},  // MCDS_MUX
        {A2G_MCDS + 0x20C, 0xEFEFEFEF},  // MCDS_FIFOTOP (selector 11)
        {A2G_MCDS + 0x804, 0xFFDDDDFD},  // MCDS_MCXEVT1 (selector 21)
    };
    appendPobsSwitchedOff(&want, false);
    EXPECT_EQ(sequence(ORVO_CRSV_NO_FRILLS), want);
}

TEST(WriteSequence, FreshModelLeavesTheEmemPartOutAndItsCleanupStopsTheUnit)
{
    ASSERT_EQ(api().init(TC39X_B), ORVO_RET_SUCCESS);
    const std::vector<Entry> hot = sequence(ORVO_CRSV_HOT);
    // A fresh model has no buffer configured, so HOT contains no EMEM_SBRCTR and no write anywhere
    // in 0xB9000000 to 0xB9800000.
    EXPECT_EQ(count_addr(hot, 0xFA006034), 0u);  // no EMEM_SBRCTR
    for (const Entry& e : hot) EXPECT_FALSE(e.addr >= 0xB9000000 && e.addr < 0xB9800000) << std::hex << e.addr;
    const orvo_mcdsc_st* rec = nullptr;
    const orvo_mcdsc_st* cleanup = nullptr;
    ASSERT_EQ(api().get_mcdsconfig(ORVO_CRSV_HOT, &rec, &cleanup), ORVO_RET_SUCCESS);
    // The fresh cleanup writes OCS 0x10000000 and MCXEVT1 0, then the POB cleanup values, under a
    // header marked CLEANUP.
    std::vector<Entry> want = {{A2G_MCDS + 0x004, 0x10000000}, {A2G_MCDS + 0x804, 0}};
    appendPobsSwitchedOff(&want, true);
    EXPECT_EQ(entries(cleanup), want);
    EXPECT_EQ(cleanup->hdr.crsv, static_cast<uint32_t>(ORVO_CRSV_CLEANUP));
}

// Second-generation TC39x with CPU0 and a circular record buffer in the TCM.
void configureTc39x(mctrl_recbuf_et mode)
{
    // An ASSERT that fails here returns only from this helper, and the calling test goes on.
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
    mctrl_recbuf_ctrl_st rc{};
    // 256 KB at kb offset 0 in the TCM, circular or suspend as the caller chooses.
    rc.size_kb = 256;
    rc.mem_type = MCTRL_RECBUF_TCM;
    rc.mctrl_recbuf = mode;
    rc.mctrl_tritra = MCTRL_TRITRA_90;
    ASSERT_EQ(p.set_recbuf(&rc), ORVO_RET_SUCCESS);
}

constexpr uint32_t CBS_OEC = 0xF0000478;
constexpr uint32_t CBS_OCNTRL = 0xF000047C;
constexpr uint32_t CBS_TLC = 0xF0000490;
constexpr uint32_t EMEM_CLC = 0xFA006000;
constexpr uint32_t EMEM_SBRCTR = 0xFA006034;
// The FIFOCTL address is taken on the second-generation trace unit.
constexpr uint32_t FIFOCTL = A2G_MCDS + 0x210;

TEST(WriteSequence, StartVariantsOnAConfiguredBuffer)
{
    // One sequence variant: its first and last entries, and how many times each register or fill
    // word occurs.
    struct Row {
        orvo_crsv_et crsv;
        Entry first;
        Entry last;
        size_t oec;       // CBS_OEC writes
        size_t fifoctl;   // MCDS_FIFOCTL writes
        size_t tlc;       // CBS_TLC writes
        size_t emem_clc;  // EMEM_CLC writes
        size_t fills;     // trace-memory fill words
    };
    // HOT and HAR share four OEC and four FIFOCTL writes. HAR adds two CBS_TLC writes and ends
    // with TLC 0. NO_START drops one FIFOCTL. NO_FRILLS has no CBS, EMEM or fill writes. DAPEA2G
    // begins at EMEM_SBRCTR and writes no OEC.
    const Row rows[] = {
        {ORVO_CRSV_HOT, {CBS_OEC, 0xA1}, {FIFOCTL, 0x4400}, 4, 4, 0, 1, 9},
        {ORVO_CRSV_HAR, {CBS_OEC, 0xA1}, {CBS_TLC, 0}, 4, 4, 2, 1, 9},
        // Without a start the last trace-unit register is the last one of POB 2
        // (TCZIPRNG3, written 0 when the block was switched off).
        {ORVO_CRSV_NO_START, {CBS_OEC, 0xA1}, {A2G_MCDS + 0x9034, 0}, 4, 3, 0, 1, 9},
        {ORVO_CRSV_NO_FRILLS, {A2G_MCDS + 0x004, 0x12000000}, {A2G_MCDS + 0x9034, 0}, 0, 0, 0, 0, 0},
        {ORVO_CRSV_DAPEA2G, {EMEM_SBRCTR, 2}, {FIFOCTL, 0x4400}, 0, 4, 0, 0, 9},
    };
    configureTc39x(MCTRL_RECBUF_CIRCULAR);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.crsv);
        const std::vector<Entry> s = sequence(r.crsv);
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.front(), r.first);
        EXPECT_EQ(s.back(), r.last);
        EXPECT_EQ(count_addr(s, CBS_OEC), r.oec);
        EXPECT_EQ(count_addr(s, FIFOCTL), r.fifoctl);
        EXPECT_EQ(count_addr(s, CBS_TLC), r.tlc);
        EXPECT_EQ(count_addr(s, EMEM_CLC), r.emem_clc);
        size_t fills = 0;
        // Fill words are all-ones writes inside the 256 KB (0x40000) buffer starting at
        // 0xB9000000. Nine means five at the bottom and four near the top.
        for (const Entry& e : s) fills += e.addr >= 0xB9000000 && e.addr < 0xB9040000 && e.value == 0xFFFFFFFF;
        EXPECT_EQ(fills, r.fills);
        if (r.crsv == ORVO_CRSV_HAR) {
            // In HAR the seventh entry sets CBS_TLC to 0x30, ahead of the TLC 0 that ends the
            // list.
            EXPECT_EQ(s[6], (Entry{CBS_TLC, 0x30}));
            EXPECT_TRUE(contains(s, {0xF881FD00, 4}));
        }
        if (r.crsv == ORVO_CRSV_DAPEA2G) {
            EXPECT_EQ(count_addr(s, CBS_OCNTRL), 0u);
        }
    }
    // The OCDS enable pattern and the tiles of a 256 KB TCM buffer at 0.
    const std::vector<Entry> hot = sequence(ORVO_CRSV_HOT);
    // HOT begins with OEC 0xA1, and entries 1 and 3 are OEC 0x5E.
    EXPECT_EQ(hot[1], (Entry{CBS_OEC, 0x5E}));
    EXPECT_EQ(hot[3], (Entry{CBS_OEC, 0x5E}));
    EXPECT_TRUE(contains(hot, {0xFA006028, 0x1}));       // EMEM_TILECT
    EXPECT_TRUE(contains(hot, {0xFA006020, 0x55555557})); // EMEM_TILECONFIG | pattern
    // With the buffer at 0xB9000000, FIFOTOP is 0xB903FFFF, and 0xB903FFFF - 127 = 0xB903FF80 is
    // the first top fill word.
    EXPECT_TRUE(contains(hot, {0xB903FF80, 0xFFFFFFFF})); // FIFOTOP - 127
}

TEST(WriteSequence, SuspendModeWritesTheOcsOfEveryCpu)
{
    configureTc39x(MCTRL_RECBUF_FIFO_IFSD);
    const std::vector<Entry> hot = sequence(ORVO_CRSV_HOT);
    EXPECT_TRUE(contains(hot, {0xF000043C, 0x100100}));  // CBS_TRMC
    EXPECT_TRUE(contains(hot, {0xF0000494, 0xFFFFFFFF})); // CBS_TL1ST
    // Six CPUs, 0 to 5, each with its OCS at a 0x100 stride from 0xF00010E8, all written
    // 0x12000000.
    for (uint32_t n = 0; n < 6; ++n) EXPECT_TRUE(contains(hot, {0xF00010E8 + n * 0x100, 0x12000000})) << n;
}

TEST(WriteSequence, RefusedVariantsChangeNoRecord)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC29X), ORVO_RET_SUCCESS);
    const orvo_mcdsc_st* rec = nullptr;
    ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &rec, nullptr), ORVO_RET_SUCCESS);
    std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(rec), reinterpret_cast<const uint8_t*>(rec) + sizeof(*rec));
    const orvo_mcdsc_st* held = rec;
    // Values outside the variant set: each is refused, leaves the out pointer null, and leaves the
    // held record unchanged.
    for (int crsv : {9, 12, 0, 3, 255}) {
        SCOPED_TRACE(crsv);
        // out is seeded with the held pointer so that clearing it on refusal is visible.
        const orvo_mcdsc_st* out = held;
        EXPECT_EQ(p.get_mcdsconfig(static_cast<orvo_crsv_et>(crsv), &out, nullptr), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(std::memcmp(held, before.data(), before.size()), 0);
    }
}

TEST(WriteSequence, LoadedWindowOutsideTheTraceMemoryWritesNoFillWords)
{
    const Pelra& p = api();
    const std::pair<uint32_t, uint32_t> windows[] = {
        {0x00300000, 0x00400000},  // beyond 2 MB
        {0, 0x10},                 // too small for the fill words: FIFOTOP-127 lies below the memory
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.first);
        ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
        // FIFOBOT and FIFOTOP are written directly, as a loaded image would set them, with no
        // set_recbuf call.
        ASSERT_EQ(p.set_reg(A2G_MCDS + 0x204, w.first), ORVO_RET_SUCCESS);   // FIFOBOT
        ASSERT_EQ(p.set_reg(A2G_MCDS + 0x20C, w.second), ORVO_RET_SUCCESS);  // FIFOTOP
        const std::vector<Entry> hot = sequence(ORVO_CRSV_HOT);
        EXPECT_EQ(count_addr(hot, EMEM_SBRCTR), 0u);
        // 0xB8000000 to 0xBA000000 covers the trace memory with margin. No write may land in it,
        // and EMEM_SBRCTR is absent too.
        for (const Entry& e : hot) EXPECT_FALSE(e.addr >= 0xB8000000 && e.addr < 0xBA000000) << std::hex << e.addr;
    }
}

// First generation: the EMEM part per part family (XTM offset, the XM tile register,
// none on the TC27x) and the single FIFOCTL write behind the session identity.
TEST(WriteSequence, FirstGenerationEmemPartPerFamily)
{
    constexpr uint32_t CLC = 0xF90E6000, TILECONFIG = 0xF90E6020, TILECT = 0xF90E6028, SBRCTR = 0xF90E6034,
                       TILECONFIGXM = 0xF90E6040, F = 0xFFFFFFFF;
    // Five words from bottom in 4-byte steps, then four from top-127 in 32-byte steps. Example for
    // TC29x XTM at 16 KB: bottom 0x9F20E000, top = bottom + 0x3FFF = 0x9F211FFF, first top word
    // 0x9F211F80.
    auto fills = [](uint32_t bottom, uint32_t top) {
        return std::vector<Entry>{{bottom, F},      {bottom + 4, F},  {bottom + 8, F},  {bottom + 12, F},
                                  {bottom + 16, F}, {top - 127, F},   {top - 95, F},    {top - 63, F},
                                  {top - 31, F}};
    };
    struct Row {
        const char* what;
        uint32_t device;
        uint32_t start_kb, size_kb;
        mctrl_recbuf_mem_type_et mem;
        std::vector<Entry> tiles;  // after EMEM_SBRCTR
        uint32_t bottom, top;      // fill addresses
        uint32_t tilect_last;
    };
    // The tile writes after the three SBRCTR steps differ by family. TC27X is given XTM but is
    // expected to use the TCM tiles and no XM register. tilect_last is the final TILECT value
    // after the fills.
    const Row rows[] = {
        {"TC29x XTM", TC29X, 0, 16, MCTRL_RECBUF_XTM,
         {{TILECONFIGXM, 0xF0001}, {TILECONFIGXM, 0xA0001}, {TILECT, 0x30000}}, 0x9F20E000, 0x9F211FFF, 0},
        {"TC23x XTM", 0x00200083, 0, 16, MCTRL_RECBUF_XTM,
         {{TILECONFIGXM, 0xF0001}, {TILECONFIGXM, 0xA0001}, {TILECT, 0x30000}}, 0x9F10E000, 0x9F111FFF, 0},
        {"TC23x TCM moved back into its 512 KB", 0x00200083, 1020, 64, MCTRL_RECBUF_TCM,
         {{TILECONFIG, 0x5555D555}, {TILECONFIG, 0x55559555}, {TILECT, 0x80}, {TILECONFIGXM, 0xF0001}}, 0x9F07E000,
         0x9F07FFFF, 0x30000},
        {"TC27x takes the TCM and has no XM tile register", TC27X, 0, 16, MCTRL_RECBUF_XTM,
         {{TILECONFIG, 0x55555557}, {TILECONFIG, 0x55555556}, {TILECT, 0x1}}, 0x9F000000, 0x9F003FFF, 0x30000},
    };
    const Pelra& p = api();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(p.init(r.device), ORVO_RET_SUCCESS);
        mctrl_recbuf_ctrl_st rc{};
        rc.addr_kb_start = r.start_kb;
        rc.size_kb = r.size_kb;
        rc.mem_type = r.mem;
        rc.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
        ASSERT_EQ(p.set_recbuf(&rc), ORVO_RET_SUCCESS);
        // Prefix common to every family: EMEM_CLC 0x100 and the SBRCTR steps 2, 6, 0xE.
        std::vector<Entry> want = {{CLC, 0x100}, {SBRCTR, 2}, {SBRCTR, 6}, {SBRCTR, 0xE}};
        want.insert(want.end(), r.tiles.begin(), r.tiles.end());
        const std::vector<Entry> fill = fills(r.bottom, r.top);
        want.insert(want.end(), fill.begin(), fill.end());
        want.push_back({TILECT, r.tilect_last});
        want.push_back({A1G_MCDS + 0x000, 0});  // MCDS_CLC
        const std::vector<Entry> s = sequence(ORVO_CRSV_HOT);
        // Layout checked: six entries ahead, then want, then four session identity entries, then
        // the counter writes at ct. The size check keeps every index in range.
        ASSERT_GT(s.size(), 6 + want.size() + 6);
        EXPECT_EQ(std::vector<Entry>(s.begin() + 6, s.begin() + 6 + static_cast<long>(want.size())), want);
        EXPECT_EQ(count_addr(s, CBS_OCNTRL), 1u);  // only the 0x300 of the CBS block
        const size_t ct = 6 + want.size() + 4;   // behind MCDS_CLC and the session identity
        EXPECT_EQ(s[ct], (Entry{A1G_MCDS + 0x010, 0x8000}));
        EXPECT_EQ(s[ct + 1], (Entry{A1G_MCDS + 0x210, 0x8000}));
        EXPECT_EQ(s[ct + 2], (Entry{A1G_MCDS + 0x004, 0x12000000}));
        // FIFOCTL appears twice: 0x8000 behind the session identity and the start 0x4400 as the
        // last entry.
        EXPECT_EQ(count_addr(s, A1G_MCDS + 0x210), 2u);  // and the start at the end
        EXPECT_EQ(s.back(), (Entry{A1G_MCDS + 0x210, 0x4400}));
    }
}

// ---------------------------------------------------------------------------
// Configuration records
// ---------------------------------------------------------------------------

std::vector<uint8_t> bytes(const orvo_mcdsc_st* r)
{
    // Copies the whole record, unused tail included, so comparisons cover every byte.
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(r), reinterpret_cast<const uint8_t*>(r) + sizeof(*r));
}

TEST(ConfigRecord, RoundTripIsByteIdentical)
{
    const Pelra& p = api();
    for (uint32_t dev : {TC39X_B, TC29X, TC35X}) {
        SCOPED_TRACE(dev);
        ASSERT_EQ(configureCpu1Circular(dev, MCTRL_RECBUF_TCM), ORVO_RET_SUCCESS) << p.error();
        ASSERT_EQ(p.set_mcx_time(MCTRL_TIME_R_AND_TICKS), ORVO_RET_SUCCESS);
        const uint32_t base = dev == TC29X ? A1G_MCDS : A2G_MCDS;
        // MCXCCL3 sits at base + 0xA00 + 3 * 0x10 = base + 0xA30. Touching it makes the cleanup
        // reset it.
        ASSERT_EQ(p.set_reg(base + 0xA00 + 3 * 0x10, 0x1234), ORVO_RET_SUCCESS);  // MCXCCL3

        // The first-generation model makes an untouched selection of SRI BOB 1 explicit
        // the first time it reads it (also while a sequence is built); after that first
        // read its records are stable.
        EXPECT_EQ(p.active(), std::vector<mctrl_opoint_et>{MCTRL_OPOINT_CPU1});
        for (orvo_crsv_et crsv : {ORVO_CRSV_HOT, ORVO_CRSV_NO_FRILLS}) {
            const orvo_mcdsc_st* rec = nullptr;
            const orvo_mcdsc_st* cleanup = nullptr;
            ASSERT_EQ(p.get_mcdsconfig(crsv, &rec, &cleanup), ORVO_RET_SUCCESS);
            const std::vector<uint8_t> first = bytes(rec);
            const std::vector<uint8_t> first_cleanup = bytes(cleanup);
            orvo_mcdsc_st copy;
            // A local copy is handed back rather than the library's own record, and the next read
            // must match the first byte for byte.
            std::memcpy(&copy, rec, sizeof(copy));
            ASSERT_EQ(p.set_mcdsconfig(&copy), ORVO_RET_SUCCESS) << p.error();
            ASSERT_EQ(p.get_mcdsconfig(crsv, &rec, &cleanup), ORVO_RET_SUCCESS);
            EXPECT_EQ(bytes(rec), first);
            EXPECT_EQ(bytes(cleanup), first_cleanup);
            // A changed counter configuration puts its limit register into the cleanup as well.
            EXPECT_TRUE(contains(entries(cleanup), {base + 0xA30, 0}));
            // The limit register next to it, base + 0xA34, is cleared too.
            EXPECT_TRUE(contains(entries(cleanup), {base + 0xA34, 0}));
        }
        EXPECT_EQ(p.active(), std::vector<mctrl_opoint_et>{MCTRL_OPOINT_CPU1});
    }
}

TEST(ConfigRecord, BadRecordsAreRefusedAndKeepThePreviousModel)
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU2), ORVO_RET_SUCCESS);
    // One register is changed so this model differs from a fresh one, and a reset would show in
    // the bytes.
    ASSERT_EQ(p.set_reg(A2G_MCDS + 0x8F4, 0xA1), ORVO_RET_SUCCESS);
    const orvo_mcdsc_st* rec = nullptr;
    ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &rec, nullptr), ORVO_RET_SUCCESS);
    const std::vector<uint8_t> before = bytes(rec);
    orvo_mcdsc_st good;
    std::memcpy(&good, rec, sizeof(good));

    struct Row {
        const char* what;
        std::function<void(orvo_mcdsc_st&)> spoil;
    };
    // Bound checks: num_reg at most 1500, and vsi 2000 + 1001 = 3001 lies outside. 0xFFFFFFFF + 2
    // wraps to 1 in 32 bits and must still be refused. The device codes are those refused at init,
    // plus a generic code without a descriptor.
    const Row rows[] = {
        {"num_reg above 1500", [](orvo_mcdsc_st& r) { r.hdr.num_reg = 1501; r.hdr.vsi = 1501; }},
        {"values beyond the record", [](orvo_mcdsc_st& r) { r.hdr.vsi = 2000; r.hdr.num_reg = 1001; }},
        {"value index wrapping around", [](orvo_mcdsc_st& r) { r.hdr.vsi = 0xFFFFFFFF; r.hdr.num_reg = 2; }},
        {"TC39x A-step", [](orvo_mcdsc_st& r) { r.hdr.device_type = 0x10205083; }},
        {"TC2D5ED", [](orvo_mcdsc_st& r) { r.hdr.device_type = 0x101DA083; }},
        {"unknown device", [](orvo_mcdsc_st& r) { r.hdr.device_type = 0x12345678; }},
        {"device without trace unit", [](orvo_mcdsc_st& r) { r.hdr.device_type = 0x00209083; }},
        {"generic RC1 code (no descriptor)", [](orvo_mcdsc_st& r) { r.hdr.device_type = 0x0C10DD83; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        orvo_mcdsc_st bad = good;
        r.spoil(bad);
        EXPECT_EQ(p.set_mcdsconfig(&bad), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
        EXPECT_NE(p.get_error(), nullptr);
        ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &rec, nullptr), ORVO_RET_SUCCESS);
        EXPECT_EQ(bytes(rec), before);
        EXPECT_EQ(p.active(), std::vector<mctrl_opoint_et>{MCTRL_OPOINT_CPU2});
    }
    EXPECT_EQ(p.set_mcdsconfig(nullptr), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    // A record whose pairs include addresses no register has loads all other pairs.
    orvo_mcdsc_st mixed{};
    mixed.hdr.mcds_device = 0x0A20ED83;
    mixed.hdr.device_type = TC39X_B;
    mixed.hdr.num_reg = 3;
    mixed.hdr.vsi = 3;
    const uint32_t pairs[6] = {0x80000000, A2G_MCDS + 0x00C, A2G_MCDS + 0x8F4, 1, 2, 0x50};
    std::memcpy(mixed.d, pairs, sizeof(pairs));
    ASSERT_EQ(p.set_mcdsconfig(&mixed), ORVO_RET_SUCCESS);
    EXPECT_EQ(p.reg(A2G_MCDS + 0x8F4), 0x50u);
}

TEST(ConfigRecord, SizeAndCompaction)
{
    const Pelra& p = api();
    orvo_mcdsc_st r{};
    r.hdr.vsi = 1500;
    r.hdr.num_reg = 3;
    for (uint32_t i = 0; i < 3; ++i) {
        r.d[i] = 0x100 + i;
        r.d[1500 + i] = 0x200 + i;
    }
    // The size is (vsi + num_reg + 8) * 4 bytes: (1500 + 3 + 8) * 4 = 6044.
    EXPECT_EQ(p.mcdsc_size(&r), 6044u);
    // Compaction moves the values to d[3..5] and sets vsi to num_reg, giving (3 + 3 + 8) * 4 = 56.
    EXPECT_EQ(p.mcdsc_compactize(&r), 56u);
    EXPECT_EQ(r.hdr.vsi, 3u);
    EXPECT_EQ(r.d[3], 0x200u);
    EXPECT_EQ(r.d[5], 0x202u);
    // Already compact: nothing moves.
    EXPECT_EQ(p.mcdsc_compactize(&r), 56u);
    EXPECT_EQ(r.d[4], 0x201u);

    // Overlapping ranges keep the values in order.
    orvo_mcdsc_st o{};
    o.hdr.vsi = 1500;
    o.hdr.num_reg = 1000;
    for (uint32_t i = 0; i < 1000; ++i) o.d[1500 + i] = i;
    // The values move from d[1500..2499] to d[1000..1999], ranges that overlap in 1500..1999.
    // Copying must go from low to high for the order to survive. Size: (2 * 1000 + 8) * 4 = 8032.
    EXPECT_EQ(p.mcdsc_compactize(&o), (2 * 1000 + 8) * 4u);
    for (uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(o.d[1000 + i], i);

    // Records outside their bounds answer 0 and stay untouched.
    for (auto spoil : {std::pair<uint32_t, uint32_t>{1501, 0}, {1000, 2001}, {2, 0xFFFFFFFF}}) {
        orvo_mcdsc_st b{};
        b.hdr.num_reg = spoil.first;
        b.hdr.vsi = spoil.second;
        b.d[spoil.second < 3000 ? spoil.second : 0] = 7;
        const std::vector<uint8_t> was = bytes(&b);
        EXPECT_EQ(p.mcdsc_size(&b), 0u);
        EXPECT_EQ(p.mcdsc_compactize(&b), 0u);
        EXPECT_EQ(bytes(&b), was);
    }
    EXPECT_EQ(p.mcdsc_size(nullptr), 0u);
}

}  // namespace
