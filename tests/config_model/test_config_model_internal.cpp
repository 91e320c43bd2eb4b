// Internal behaviour of the configuration model (linked from the object libraries).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "mcds_config_regs.h"
#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_a2g.h"

namespace {

// Device identification codes passed to init() and check_device_type_matching(); they are used as
// opaque values here and their bit layout is never relied on.
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC35X = 0x0020A083;
constexpr uint32_t TC29X = 0x001E9083;
// Module base addresses: the tests reach each register as base + offset, and the same offset alone
// is also tried where bare offsets matter.
constexpr uint32_t A2G = 0xFA010000;
constexpr uint32_t A1G = 0xF90E8000;

// Opens the protected helpers of the back-ends to the tests.
struct A2gProbe : CMcdsConfigRegsA2g {
    using CMcdsConfigRegsA2g::mCpu2PobMapping;
    using CMcdsConfigRegsA2g::mGetWatchpInfo;
    using CMcdsConfigRegsA2g::mPob2CpuMapping;
    using CMcdsConfigRegsA2g::mSetEvtEiq;
    using CMcdsConfigRegsA2g::mWatchpInfoMcds;
};
// Opens only the watchpoint helpers, because the first-generation tests never inspect the CPU/POB
// maps or event-input fields.
struct A1gProbe : CMcdsConfigRegsA1g {
    using CMcdsConfigRegsA1g::mGetWatchpInfo;
    using CMcdsConfigRegsA1g::mWatchpInfoMcds;
};

// Heap-allocates and initialises a back-end so one loop body can drive either generation through
// the base pointer; the caller owns the result and deletes it.
template <class T>
T* fresh(uint32_t device)
{
    T* m = new T();
    m->init(device);
    return m;
}

// A constructed but uninitialised model starts read-only with the changed flag set, so writes are
// refused until init() runs.
TEST(ModelFlags, ReadOnlyAndChangedDiscipline)
{
    CMcdsConfigRegsA2g m;
    EXPECT_TRUE(m.get_read_only());
    EXPECT_TRUE(m.get_flag_has_changed());
    EXPECT_FALSE(m.set_reg(A2G + 0x14, 5));
    m.init(TC39X_B);
    EXPECT_FALSE(m.get_read_only());
    EXPECT_TRUE(m.get_flag_has_changed());  // init_regs set it again
    m.reset_flag_has_changed();
    EXPECT_FALSE(m.get_flag_has_changed());
    // set_reg marks the model changed before it refuses a module offset.
    EXPECT_FALSE(m.set_reg(0x14, 5));
    EXPECT_TRUE(m.get_flag_has_changed());
    // The bare offset still reads, and the 0 proves the refused write left the register alone.
    uint32_t v = 0;
    EXPECT_TRUE(m.get_reg(0x14, &v));
    EXPECT_EQ(v, 0u);
    // Read-only: setters change nothing and leave the flag alone.
    m.reset_flag_has_changed();
    // Every setter below must be a no-op: no register moves, no allocation succeeds and the
    // changed flag stays cleared.
    m.set_read_only(true);
    EXPECT_FALSE(m.set_reg(A2G + 0x14, 5));
    mctrl_recbuf_ctrl_st rc{};
    m.set_recbuf(&rc);
    m.set_mcx_time(MCTRL_TIME_TICKS);
    m.set_pob_opoint(0, MCTRL_OPOINT_CPU1);
    EXPECT_FALSE(m.allocate_ob(MCTRL_OPOINT_CPU1));
    EXPECT_FALSE(m.get_flag_has_changed());
    // FIFOTOP still holds its initialised pattern, which is the same pattern the tile-mask table
    // treats as a window never configured.
    EXPECT_TRUE(m.get_reg(A2G + 0x20C, &v));
    EXPECT_EQ(v, 0xEFEFEFEFu);
}

// The first-generation SRI getter turns an untouched selection 0 of BOB 1 into an
// explicit "no selection" (0x8E in byte 1), also on a read-only model.
TEST(ModelFlags, FirstGenerationSriGetterWritesEvenWhenReadOnly)
{
    CMcdsConfigRegsA1g m;
    m.init(TC29X);
    // Byte 1 is written as zero, so its bit 7 is clear and BOB 1's selection is the untouched
    // reset state.
    ASSERT_TRUE(m.set_reg(A1G + 0x14, 0));
    m.set_read_only(true);
    m.reset_flag_has_changed();
    mctrl_opoint_et op = MCTRL_OPOINT_COMPLEX;
    // The getter rewrites byte 1 to 0x8E, although the model is read-only and the changed flag was
    // just reset.
    m.get_bob_sri_opoint(1, &op);
    EXPECT_EQ(op, MCTRL_OPOINT_DISABLED);
    uint32_t mux = 0;
    ASSERT_TRUE(m.get_reg(A1G + 0x14, &mux));
    EXPECT_EQ(mux, 0x8E00u);
    // Selection 0 that a setter wrote (bit 7 of the byte set, as a loaded record has it)
    // reads SRI.CPU0 from the image alone, and the image stays.
    m.set_read_only(false);
    // 0x8000 places 0x80 in byte 1: selection 0 with bit 7 set, so the getter must decode it
    // rather than rewrite it.
    ASSERT_TRUE(m.set_reg(A1G + 0x14, 0x8000));
    m.get_bob_sri_opoint(1, &op);
    EXPECT_EQ(op, MCTRL_OPOINT_SRICPU0);
    ASSERT_TRUE(m.get_reg(A1G + 0x14, &mux));
    EXPECT_EQ(mux, 0x8000u);
    // The reset byte is a block never touched, whatever BOB 1 observed before.
    ASSERT_TRUE(m.set_reg(A1G + 0x14, 0));
    m.get_bob_sri_opoint(1, &op);
    EXPECT_EQ(op, MCTRL_OPOINT_DISABLED);
    ASSERT_TRUE(m.get_reg(A1G + 0x14, &mux));
    EXPECT_EQ(mux, 0x8E00u);
}

// Runs the same image and addressing checks once for each generation, switching base address and
// device code per pass.
TEST(ModelImage, InitialisedImageAndAddressing)
{
    for (bool first : {false, true}) {
        SCOPED_TRACE(first);
        CMcdsConfigRegs* m = first ? static_cast<CMcdsConfigRegs*>(fresh<CMcdsConfigRegsA1g>(TC29X))
                                   : static_cast<CMcdsConfigRegs*>(fresh<CMcdsConfigRegsA2g>(TC39X_B));
        const uint32_t base = first ? A1G : A2G;
        // MCXEVT1 is the one register whose value after init differs from the reset table, and the
        // expected value differs per generation.
        const uint32_t evt1_on = first ? 0xFDFDFDFD : 0xFFDDDDFD;
        // Walks every register selector through its module address, so a missing or misplaced
        // entry in the map fails here.
        for (uint16_t sel = 0; sel < RS_MCDS_REG_NUM; ++sel) {
            uint32_t v = 0;
            ASSERT_TRUE(m->get_reg(mcds_reg_mod_get_addr(sel), &v));
            ASSERT_EQ(v, sel == RS_MCDS_MCXEVT1 ? evt1_on : mcds_reg_mod_reset_value[sel]) << sel;
        }
        uint32_t v = 0;
        EXPECT_TRUE(m->set_reg(base + 0x14, 0x1234));
        EXPECT_TRUE(m->get_reg(0x14, &v));
        EXPECT_EQ(v, 0x1234u);
        // Offset 0x00C lies between mapped registers, so both write and read are refused rather
        // than aliased to a neighbour.
        EXPECT_FALSE(m->set_reg(base + 0x00C, 1));  // a gap of the map
        EXPECT_FALSE(m->get_reg(base + 0x00C, &v));
        EXPECT_FALSE(m->set_reg(0x70000000, 1));     // outside every register
        EXPECT_EQ(m->get_reg_reset_value(base + 0x210), 0x2000u);
        EXPECT_EQ(m->get_reg_reset_value(0x210), 0x2000u);
        // The offset is the low 15 (first generation) or 16 bits of the address.
        const uint32_t wrapped = first ? 0x8210 : 0x10210;
        EXPECT_EQ(m->get_reg_reset_value(base + wrapped), 0x2000u);
        // The wrapped value without a base is checked only for the first generation.
        if (first) {
            EXPECT_EQ(m->get_reg_reset_value(wrapped), 0x2000u);
        }
        EXPECT_STREQ(m->get_reg_name(base + 0x210), "MCDS_FIFOCTL");
        // Names are resolved only from full addresses; a bare offset yields nullptr even though it
        // reads and resets.
        EXPECT_EQ(m->get_reg_name(0x210), nullptr);
        delete m;
    }
}

// The numbers fit a two-bit field per event input at bit 2k: IGNORED gives 3 << 30 for input 15,
// DIRECT gives 2 for input 0.
TEST(ModelImage, EventInputField)
{
    A2gProbe m;
    m.init(TC39X_B);
    m.mSetEvtEiq(RS_MCDS_MCXEVT0, 15, EIQ_IGNORED);
    uint32_t v = 0;
    m.get_reg(0x800, &v);
    EXPECT_EQ(v, 0xC0000000u);
    // Writing input 0 keeps input 15's bits, so the setter changes only its own field.
    m.mSetEvtEiq(RS_MCDS_MCXEVT0, 0, EIQ_DIRECT);
    m.get_reg(0x800, &v);
    EXPECT_EQ(v, 0xC0000002u);
}

// Each row writes FIFOBOT (0x204) and FIFOTOP (0x20C) and pins the tile-count and tile-config
// masks derived from that window.
TEST(ModelImage, EmemTileMasks)
{
    struct Row {
        bool first;
        uint32_t bot, top, tilect, tileconfig;
    };
    const Row rows[] = {
        {true, 0x10000, 0x2FFFF, 0x6, 0x3C},
        {false, 0, 0x3FFFF, 0x1, 0x3},
        {false, 0x3E000, 0x41FFF, 0x30000, 0},       // XTM
        {false, 0x100000, 0x1FFFFF, 0xF0, 0xFF00},
        {false, 0x300000, 0x400000, 0, 0},          // outside the trace memory
        {false, 0, 0xEFEFEFEF, 0, 0},               // never configured
        {true, 0xE000, 0x11FFF, 0x30000, 0},        // first-generation XTM on a TC29x
    };
    for (const Row& r : rows) {
        CMcdsConfigRegs* m = r.first ? static_cast<CMcdsConfigRegs*>(fresh<CMcdsConfigRegsA1g>(TC29X))
                                     : static_cast<CMcdsConfigRegs*>(fresh<CMcdsConfigRegsA2g>(TC39X_B));
        const uint32_t base = r.first ? A1G : A2G;
        m->set_reg(base + 0x204, r.bot);
        m->set_reg(base + 0x20C, r.top);
        // Sentinels prove the call writes both outputs, including the all-zero answers for windows
        // outside the memory or never set.
        uint32_t tilect = 0xDEAD, tileconfig = 0xBEEF;
        m->get_emem_rv_bitmasks(&tilect, &tileconfig);
        EXPECT_EQ(tilect, r.tilect) << std::hex << r.bot;
        EXPECT_EQ(tileconfig, r.tileconfig) << std::hex << r.bot;
        delete m;
    }
}

// TC35X yields a model without SRI or SPB BOBs yet still of the second-generation device type.
TEST(ModelDevices, BlockCountsAndDeviceMatching)
{
    CMcdsConfigRegsA2g light;
    light.init(TC35X);
    EXPECT_EQ(light.get_num_bob_sri(), 0u);
    EXPECT_EQ(light.get_num_bob_spb(), 0u);
    EXPECT_EQ(light.get_mcds_device_type(), MCDS_DEVICE_TYPE_A2G_ED);

    CMcdsConfigRegsA2g tc37xe;
    tc37xe.init(0x00208083);
    CMcdsConfigRegsA1g tc29x;
    tc29x.init(TC29X);
    EXPECT_EQ(tc29x.get_mcds_device_type(), MCDS_DEVICE_TYPE_A1G_ED);
    struct Row {
        CMcdsConfigRegs* m;
        uint32_t dev;
        bool mini;
        bool want;
    };
    // Each row pins whether a model accepts a code, with or without the mini flag; 0x10208083 on
    // tc37xe passes without it and fails with it.
    const Row rows[] = {
        {&tc37xe, 0x10205083, false, false}, {&tc37xe, 0x20205083, false, true}, {&tc37xe, 0x10208083, false, true},
        {&tc37xe, 0x10208083, true, false},  {&tc37xe, 0x00206083, true, false}, {&tc37xe, 0x001E9083, false, false},
        {&tc29x, 0x10205083, false, true},   {&tc29x, 0x001DA083, false, true},  {&tc29x, 0x101DA083, false, false},
        {&tc29x, 0x201E9083, false, true},   {&tc29x, 0x201E9083, true, false},  {&tc29x, 0x00205083, false, false},
    };
    for (const Row& r : rows) EXPECT_EQ(r.m->check_device_type_matching(r.dev, r.mini), r.want) << std::hex << r.dev;
}

// Stored values here are 0 and finite values above 10e6; exactly 10e6, 5e6, negatives, NaN and
// both infinities are refused.
TEST(ModelServices, McdsFrequency)
{
    CMcdsConfigRegsA2g m;
    struct Row {
        float f;
        bool stored;
    };
    const Row rows[] = {{20e6f, true},        {10000000.0f, false}, {10000001.0f, true}, {0.0f, true},
                        {5e6f, false},        {-1.0f, false},       {std::nanf(""), false},
                        {-std::numeric_limits<float>::infinity(), false},
                        // No file line carries it, and no call takes it.
                        {std::numeric_limits<float>::infinity(), false},
                        {std::numeric_limits<float>::max(), true}};
    for (const Row& r : rows) {
        // Rows run in order on one model, so a refused value must leave whatever the previous
        // accepted row stored.
        const float before = m.get_mcds_frequency();
        EXPECT_EQ(m.set_mcds_frequency(r.f), r.stored) << r.f;
        if (r.stored)
            EXPECT_EQ(m.get_mcds_frequency(), r.f);
        else
            EXPECT_EQ(m.get_mcds_frequency(), before);
    }
}

TEST(ModelServices, ObservationBlockIndexAndWatchpointBounds)
{
    A1gProbe m;
    m.init(TC29X);
    // An unused observation point has no block, reported as -1.
    EXPECT_EQ(m.get_ob_index(MCTRL_OPOINT_DISABLED, nullptr), -1);
    ASSERT_TRUE(m.allocate_ob(MCTRL_OPOINT_SRICPU0));
    ASSERT_TRUE(m.allocate_ob(MCTRL_OPOINT_CPU0));
    bool is_pob = true;
    // SRICPU0 was allocated first yet gets index 1, and is_pob is cleared because it lands on a
    // BOB rather than a POB.
    EXPECT_EQ(m.get_ob_index(MCTRL_OPOINT_SRICPU0, &is_pob), 1);
    EXPECT_FALSE(is_pob);
    EXPECT_EQ(m.get_ob_index(MCTRL_OPOINT_CPU0, &is_pob), 0);
    EXPECT_TRUE(is_pob);

    struct Row {
        mctrl_opoint_et op;
        uint32_t index;
        bool found;
    };
    // Bounds: MCDS watchpoints run 0..15 and CPU0 0..7; out-of-range indices, DISABLED, CPU2 on a
    // TC29x and COMPLEX all yield nullptr.
    const Row rows[] = {
        {MCTRL_OPOINT_MCDS, 15, true},      {MCTRL_OPOINT_MCDS, 16, false},   {MCTRL_OPOINT_CPU0, 7, true},
        {MCTRL_OPOINT_CPU0, 8, false},      {MCTRL_OPOINT_CPU0, 0xFFFFFFFF, false}, {MCTRL_OPOINT_SPB, 0, true},
        {MCTRL_OPOINT_SRI, 3, true},        {MCTRL_OPOINT_DISABLED, 0, false}, {MCTRL_OPOINT_CPU2, 0, false},
        {MCTRL_OPOINT_COMPLEX, 0xFFFFFFF0, false},
    };
    for (const Row& r : rows) {
        const mcr_watchp_info_st* w = m.get_watchp_info(r.op, r.index);
        EXPECT_EQ(w != nullptr, r.found) << int(r.op) << " " << r.index;
        if (w) {
            EXPECT_EQ(w->index, r.index);
        }
    }
    // The MVIRT_RESET selector resolves to the last MCDS record, entry 15.
    EXPECT_EQ(m.mGetWatchpInfo(MCTRL_OPOINT_MCDS, MCR_WATCHP_MVIRT_RESET), &m.mWatchpInfoMcds[15]);
    // Both SRI BOBs share one row of records.
    EXPECT_EQ(m.get_watchp_info(MCTRL_OPOINT_SRICPU0, 2), m.get_watchp_info(MCTRL_OPOINT_SRI, 2));
}

TEST(ModelServices, GettersOnAModelThatWasNeverInitialised)
{
    // Every member is set by the constructors, so getters answer defined values.
    for (bool first : {false, true}) {
        CMcdsConfigRegs* m = first ? static_cast<CMcdsConfigRegs*>(new CMcdsConfigRegsA1g())
                                   : static_cast<CMcdsConfigRegs*>(new CMcdsConfigRegsA2g());
        mctrl_recbuf_ctrl_st rc{};
        m->get_recbuf(&rc);
        EXPECT_EQ(rc.mctrl_recbuf, MCTRL_RECBUF_COMPLEX);
        EXPECT_EQ(m->get_ob_index(MCTRL_OPOINT_CPU0, nullptr), -1);
        EXPECT_EQ(m->get_mcx_time(), MCTRL_TIME_DISABLED);
        EXPECT_EQ(m->get_active_opoints(nullptr), 0u);
        // Even uninitialised, the MCDS watchpoint table exists and its records default to
        // DISABLED.
        EXPECT_EQ(m->get_watchp_info(MCTRL_OPOINT_MCDS, 5)->opoint, MCTRL_OPOINT_DISABLED);
        const orvo_mcdsc_st* rec = nullptr;
        // Building a record must succeed before init(), and update_derived_data() must run without
        // an initialised image.
        EXPECT_TRUE(m->get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &rec, nullptr));
        m->update_derived_data();
        delete m;
    }
}

TEST(ModelDerived, CpuMappingFromALoadedMux)
{
    A2gProbe m;
    m.init(TC39X_B);
    ASSERT_TRUE(m.set_reg(A2G + 0x14, 0x0103));  // TMUX0 = 3, TMUX1 = 1
    // Derived maps are recomputed only when asked; worked result: TMUX0 = 3 gives POB0 -> CPU2,
    // TMUX1 = 1 gives POB1 -> CPU0.
    m.update_derived_data();
    EXPECT_EQ(m.mPob2CpuMapping[0], 2);
    EXPECT_EQ(m.mPob2CpuMapping[1], 0);
    EXPECT_EQ(m.mCpu2PobMapping[0], 1);
    // 0xFF marks a CPU that no POB observes.
    EXPECT_EQ(m.mCpu2PobMapping[1], 0xFF);
    EXPECT_EQ(m.mCpu2PobMapping[2], 0);
    // POB0 and the field at bit 28 both select CPU0; the CPU map ends on POB 2, so the later block
    // wins while both POB entries read CPU0.
    ASSERT_TRUE(m.set_reg(A2G + 0x14, (1u << 28) | 1));
    m.update_derived_data();
    EXPECT_EQ(m.mCpu2PobMapping[0], 2);
    EXPECT_EQ(m.mPob2CpuMapping[0], 0);
    EXPECT_EQ(m.mPob2CpuMapping[2], 0);
}

TEST(ModelDerived, SuspendWatchpointAndSidebandWidths)
{
    CMcdsConfigRegsA2g m;
    m.init(TC39X_B);
    mctrl_recbuf_ctrl_st rc{};
    // FIFO_IFSD changes what MCDS watchpoint 5 means; the text and info flag follow only after
    // update_derived_data().
    rc.mctrl_recbuf = MCTRL_RECBUF_FIFO_IFSD;
    m.set_recbuf(&rc);
    m.update_derived_data();
    const mcr_watchp_info_st* w = m.get_watchp_info(MCTRL_OPOINT_MCDS, 5);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->oper, "IFSD");
    EXPECT_STREQ(w->comment, "Device suspended due to fill level of on-chip trace buffer");
    EXPECT_EQ(w->info, MCR_WATCHP_INFO_IFSD);

    // SPB sideband width is 12 on the second generation; CPU3 and SPU0 report none.
    EXPECT_EQ(m.get_sideband_valid(MCTRL_OPOINT_SPB), 12);
    EXPECT_EQ(m.get_sideband_valid(MCTRL_OPOINT_CPU3), 0);
    EXPECT_EQ(m.get_sideband_valid(MCTRL_OPOINT_SPU0), 0);
    // Writing 0x4FFF to all four SPB mask registers drops the second-generation width to 0.
    for (uint32_t k = 0; k < 4; ++k) m.set_reg(A2G + 0x6508 + 0x10 * k, 0x4FFF);  // SPBACMSKk
    EXPECT_EQ(m.get_sideband_valid(MCTRL_OPOINT_SPB), 0);

    CMcdsConfigRegsA1g a1;
    a1.init(TC29X);
    EXPECT_EQ(a1.get_sideband_valid(MCTRL_OPOINT_SPB), 10);
    for (uint32_t k = 0; k < 4; ++k) a1.set_reg(A1G + 0x6508 + 0x10 * k, 0x4FFF);
    // The first generation reports 10 and ignores the same mask writes.
    EXPECT_EQ(a1.get_sideband_valid(MCTRL_OPOINT_SPB), 10);
}

TEST(ModelObservation, PobSelectionsAndCallFlowConfig)
{
    CMcdsConfigRegsA2g full;
    full.init(TC39X_B);
    CMcdsConfigRegsA2g light;
    light.init(TC35X);
    mctrl_opoint_et op = MCTRL_OPOINT_COMPLEX;
    // The same mux value 0x100 means no selection on the full device but CPU0 on the light one.
    full.set_reg(A2G + 0x14, 0x100);
    full.get_pob_opoint(1, &op);
    EXPECT_EQ(op, MCTRL_OPOINT_DISABLED);
    light.set_reg(A2G + 0x14, 0x100);
    light.get_pob_opoint(1, &op);
    EXPECT_EQ(op, MCTRL_OPOINT_CPU0);
    // A nonzero field in CPU0's register at 0x20 turns the light POB 1 selection into COMPLEX.
    light.set_reg(A2G + 0x20, 0x3);  // field 3 of CPU0
    light.get_pob_opoint(1, &op);
    EXPECT_EQ(op, MCTRL_OPOINT_COMPLEX);
    full.get_pob_opoint(5, &op);
    EXPECT_EQ(op, MCTRL_OPOINT_DISABLED);

    bool cft_static = false;
    uint16_t shrt = 0, vshrt = 0;
    // Call-flow config is reported only once its action, event and CFT registers are set; before
    // that POB 0 answers false.
    EXPECT_FALSE(full.get_pob_cft_config(0, &cft_static, &shrt, &vshrt));
    full.set_reg(A2G + 0x2000 + 0x880 + 4 * 7, 0xC8000000);  // TCXACT7
    full.set_reg(A2G + 0x2000 + 0x800 + 4 * 8, 0xFFFFFFFF);  // TCXEVT8
    full.set_reg(A2G + 0x200C, 0x00120034);                   // TCXCFT
    EXPECT_TRUE(full.get_pob_cft_config(0, &cft_static, &shrt, &vshrt));
    EXPECT_TRUE(cft_static);
    // TCXCFT's upper halfword comes back as the short limit and its lower halfword as the very
    // short limit.
    EXPECT_EQ(shrt, 0x12);
    EXPECT_EQ(vshrt, 0x34);
    // POB 6 has no call-flow config and stays false after the writes.
    EXPECT_FALSE(full.get_pob_cft_config(6, &cft_static, &shrt, &vshrt));
}

TEST(ModelSequences, CapacityIsNeverExceeded)
{
    for (bool first : {false, true}) {
        SCOPED_TRACE(first);
        CMcdsConfigRegs* m = first ? static_cast<CMcdsConfigRegs*>(fresh<CMcdsConfigRegsA1g>(TC29X))
                                   : static_cast<CMcdsConfigRegs*>(fresh<CMcdsConfigRegsA2g>(TC39X_B));
        // Many changed registers: every MCX action register.
        const uint32_t base = first ? A1G : A2G;
        // 81 action registers are changed so the sequence certainly outgrows the 40-entry capacity
        // given below.
        for (uint32_t i = 0; i < 81; ++i) m->set_reg(base + 0x880 + 4 * i, 0x11);
        std::vector<uint32_t> addr(64, 0xA5A5A5A5), value(64, 0xA5A5A5A5);
        std::vector<const char*> name(64, nullptr);
        // n is both capacity in and count out; too small a capacity yields 0 and nothing written
        // past it.
        uint16_t n = 40;
        m->get_config_reg_sequence(addr.data(), value.data(), name.data(), &n, ORVO_CRSV_HOT);
        EXPECT_EQ(n, 0u);
        for (size_t i = 40; i < 64; ++i) ASSERT_EQ(addr[i], 0xA5A5A5A5u) << i;
        uint32_t nc = 30;
        // The cleanup sequence keeps the same rule with its own 32-bit count, here given 30
        // entries.
        m->get_cleanup_sequence(addr.data(), value.data(), &nc);
        EXPECT_EQ(nc, 0u);
        for (size_t i = 40; i < 64; ++i) ASSERT_EQ(addr[i], 0xA5A5A5A5u) << i;
        // With room the same model answers its whole sequence.
        std::vector<uint32_t> a2(MCDS_MAX_NUM_REGS), v2(MCDS_MAX_NUM_REGS);
        std::vector<const char*> n2(MCDS_MAX_NUM_REGS);
        n = MCDS_MAX_NUM_REGS;
        m->get_config_reg_sequence(a2.data(), v2.data(), n2.data(), &n, ORVO_CRSV_HOT);
        // Given MCDS_MAX_NUM_REGS entries, the same model returns all 81 action writes plus the
        // rest of its sequence.
        EXPECT_GT(n, 81u);
        delete m;
    }
}

TEST(ModelSequences, FirstGenerationReencodingKeepsTheChangedFlag)
{
    CMcdsConfigRegsA1g m;
    m.init(TC29X);
    m.reset_flag_has_changed();
    const orvo_mcdsc_st* rec = nullptr;
    // Building a HOT record on the first generation must not raise the changed flag it re-encodes
    // from.
    ASSERT_TRUE(m.get_mcdsconfig(ORVO_CRSV_HOT, &rec, nullptr));
    EXPECT_FALSE(m.get_flag_has_changed());
    // The first generation keeps its default window: the HOT sequence holds the EMEM part.
    bool sbrctr = false;
    // Scans the record's first num_reg data words for the SBRCTR address A1G + 0x6034.
    for (uint32_t i = 0; i < rec->hdr.num_reg; ++i) sbrctr |= rec->d[i] == 0xF90E6034;
    EXPECT_TRUE(sbrctr);
}

TEST(ModelRecords, CleanupRecordStaysWhenNotAsked)
{
    CMcdsConfigRegsA2g m;
    m.init(TC39X_B);
    const orvo_mcdsc_st* rec = nullptr;
    const orvo_mcdsc_st* cleanup = nullptr;
    // The first call fills the cleanup record; its contents are copied to compare after a rebuild.
    ASSERT_TRUE(m.get_mcdsconfig(ORVO_CRSV_HOT, &rec, &cleanup));
    orvo_mcdsc_st kept;
    std::memcpy(&kept, cleanup, sizeof(kept));
    m.set_reg(A2G + 0x8F4, 0x77);
    // Passing nullptr for cleanup leaves that record untouched, even after a register change.
    ASSERT_TRUE(m.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &rec, nullptr));
    EXPECT_EQ(std::memcmp(&kept, cleanup, sizeof(kept)), 0);
    EXPECT_EQ(rec->hdr.crsv, static_cast<uint32_t>(ORVO_CRSV_NO_FRILLS));
    // On this record vsi equals num_reg, and the header carries the requested crsv and the device
    // type.
    EXPECT_EQ(rec->hdr.vsi, rec->hdr.num_reg);
    EXPECT_EQ(rec->hdr.mcds_device, static_cast<uint32_t>(MCDS_DEVICE_TYPE_A2G_ED));
}

TEST(ModelRecords, RefusedRecordLeavesMcrAsItWas)
{
    // Mcr is a global model; this test creates it, checks it and deletes it itself.
    mcr_set_to_a2g();
    ASSERT_NE(Mcr, nullptr);
    Mcr->init(TC39X_B);
    Mcr->set_reg(A2G + 0x14, 0x5);
    CMcdsConfigRegs* const before = Mcr;
    orvo_mcdsc_st bad{};
    bad.hdr.device_type = 0x10205083;
    const char* text = nullptr;
    // A record whose code no back-end accepts is refused with a message, and Mcr keeps both its
    // identity and its register image.
    EXPECT_EQ(mcr_init_with_mcdsc(&bad, &text), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_NE(text, nullptr);
    EXPECT_EQ(Mcr, before);
    uint32_t v = 0;
    EXPECT_TRUE(Mcr->get_reg(0x14, &v));
    EXPECT_EQ(v, 5u);

    orvo_mcdsc_st good{};
    good.hdr.mcds_device = MCDS_DEVICE_TYPE_A1G_ED;
    good.hdr.device_type = TC29X;
    // A supported first-generation record replaces Mcr with a writable model flagged as changed.
    EXPECT_EQ(mcr_init_with_mcdsc(&good, nullptr), ORVO_RET_SUCCESS);
    ASSERT_NE(Mcr, nullptr);
    EXPECT_FALSE(Mcr->get_read_only());
    EXPECT_TRUE(Mcr->get_flag_has_changed());
    EXPECT_EQ(Mcr->get_mcds_device_type(), MCDS_DEVICE_TYPE_A1G_ED);
    // A miniMCDS device named with a full-MCDS code gets the full descriptor.
    good.hdr.device_type = 0x201E9083;
    EXPECT_EQ(mcr_init_with_mcdsc(&good, nullptr), ORVO_RET_SUCCESS);
    EXPECT_EQ(Mcr->get_device_des()->mcds_version, MCDS_VERSION_A1G_ED);
    // Deleting and clearing Mcr keeps the global from pointing at freed memory.
    delete Mcr;
    Mcr = nullptr;
}

}  // namespace

namespace {

TEST(ModelSequences, EntryNames)
{
    CMcdsConfigRegsA2g m;
    m.init(TC39X_B);
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_FIFO_IFSD;
    m.set_recbuf(&rc);
    // Full capacity, so the whole HAR sequence is returned and every entry must carry a name.
    std::vector<uint32_t> addr(MCDS_MAX_NUM_REGS), value(MCDS_MAX_NUM_REGS);
    std::vector<const char*> name(MCDS_MAX_NUM_REGS, nullptr);
    uint16_t n = MCDS_MAX_NUM_REGS;
    m.get_config_reg_sequence(addr.data(), value.data(), name.data(), &n, ORVO_CRSV_HAR);
    ASSERT_GT(n, 0u);
    std::vector<std::string> names;
    for (uint16_t i = 0; i < n; ++i) {
        ASSERT_NE(name[i], nullptr) << i;
        names.emplace_back(name[i]);
    }
    // Pins the exact order of the leading writes before the EMEM part, including the repeated
    // CBS_OEC and CBS_OCNTRL entries.
    const std::vector<std::string> head = {"CBS_OEC",  "CBS_OEC",  "CBS_OEC",  "CBS_OEC",  "CBS_OCNTRL",
                                           "CBS_TRMC", "CPU0_OCS", "CPU1_OCS", "CPU2_OCS", "CPU3_OCS",
                                           "CPU4_OCS", "CPU5_OCS", "CBS_TLC",  "CBS_TL1ST", "CPU0_TR0EVT",
                                           "CPU0_DBGSR", "CBS_OCNTRL", "EMEM_CLC", "CBS_OCNTRL", "EMEM_SBRCTR"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + head.size()), head);
    // XTM window: tile count, then the nine fill words, then the final tile count.
    const std::vector<std::string> emem = {"EMEM_SBRCTR",       "EMEM_SBRCTR",      "EMEM_TILECT",
                                           "EMEM @FIFOBOT",     "EMEM @FIFOBOT+4",  "EMEM @FIFOBOT+8",
                                           "EMEM @FIFOBOT+12",  "EMEM @FIFOBOT+16", "EMEM @FIFOTOP-127",
                                           "EMEM @FIFOTOP-95",  "EMEM @FIFOTOP-63", "EMEM @FIFOTOP-31",
                                           "EMEM_TILECT",       "MCDS_CLC",         "MCDS_SESSIDL",
                                           "MCDS_SESSIDH",      "MCDS_SESSIDL",     "MCDS_SESSIDH",
                                           "MCDS_CT",           "MCDS_FIFOCTL"};
    EXPECT_EQ(std::vector<std::string>(names.begin() + head.size(), names.begin() + head.size() + emem.size()), emem);
    // The first fill word's address is the EMEM base plus 0x3E000, the bottom of the XTM window.
    EXPECT_EQ(addr[head.size() + 3], 0xB9400000u + 0x3E000u);  // bottom of the XTM window
    // The sequence always ends with a CBS_TLC write.
    EXPECT_EQ(names.back(), "CBS_TLC");
}

}  // namespace
