// Internal behaviour of the RC1 back-end (linked from the object libraries): the model
// behind the factory, its image and register access, the field operations the API
// cannot reach alone, the watchpoint records, and the trigger-bus table run against the
// RC1 trigger-bus class and the RC1 model's own trigger-bus part.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mcds_config_otgb_rc1.h"
#include "mcds_config_regs_a3g.h"
#include "mcds_config_regs_rc1.h"
#include "record_writer.h"
#include "reg_name.h"

namespace {

constexpr uint32_t RC1B3 = 0x00333083;
constexpr uint32_t TC4DX = 0x00225083;
constexpr uint32_t MCDS = 0xFA000000;

struct Probe : CMcdsConfigRegsRc1 {
    using CMcdsConfigRegsRc1::mCheckPobIndex;
    using CMcdsConfigRegsRc1::mCheckRegExisting;
    using CMcdsConfigRegsRc1::mGetRecBufSizeKb;
    using CMcdsConfigRegsRc1::mGetRegAllMcdsInstances;
    using CMcdsConfigRegsRc1::mPobGetTgactMcx;
    using CMcdsConfigRegsRc1::mPobSetTgactMcx;
    using CMcdsConfigRegsRc1::mRaMcdsEnd;
    using CMcdsConfigRegsRc1::mReg;
};

std::unique_ptr<Probe> fresh()
{
    auto m = std::make_unique<Probe>();
    m->init(RC1B3);
    m->init_regs();  // again, now that the instances are known (as every creator does)
    return m;
}

TEST(Rc1Internal, FactoryAndFreshImage)
{
    delete Mcr;
    Mcr = nullptr;
    CMcdsConfigRegs** mcr = mcr_set_to_rc1();
    ASSERT_EQ(mcr, &Mcr);
    ASSERT_NE(Mcr, nullptr);
    ASSERT_NE(dynamic_cast<CMcdsConfigRegsRc1*>(Mcr), nullptr);
    EXPECT_TRUE(Mcr->get_read_only());  // read-only until init
    EXPECT_FALSE(Mcr->set_reg(MCDS + 0x40804, 1));
    Mcr->init_regs();  // does nothing on a read-only model
    mcr_set_to_a3g();  // the next factory replaces it
    EXPECT_EQ(dynamic_cast<CMcdsConfigRegsRc1*>(Mcr), nullptr);
    delete Mcr;
    Mcr = nullptr;

    EXPECT_TRUE(mcr_backend_available(0x600));
    auto m = fresh();
    EXPECT_FALSE(m->has_mcds0());
    EXPECT_TRUE(m->has_mcds1());
    EXPECT_EQ(m->mRaMcdsEnd, 0xFA102000u);
    EXPECT_EQ(m->get_mcds_device_type(), MCDS_DEVICE_TYPE_RC1);
    EXPECT_EQ(m->get_num_bob_spb(), 0u);
    EXPECT_EQ(m->mGetRecBufSizeKb(), 16u);
    for (uint16_t sel = 0; sel < RS_TM_REG_NUM; ++sel) {
        const uint32_t want = sel == RS_TM_M1_MCXEVT1 ? 0xFFDFFFFDu : mcdsxp_reg_mod_reset_value[sel];
        ASSERT_EQ(m->reg_value(sel), want) << mcdsxp_reg_mod_name[sel];
    }
    // Another step of the family adapts; a third-generation part does not.
    EXPECT_TRUE(m->adapt_to_device_type(0x10333083));
    EXPECT_EQ(m->get_device_type(), 0x10333083u);
    EXPECT_FALSE(m->adapt_to_device_type(TC4DX));
    EXPECT_EQ(m->get_device_type(), 0x10333083u);
}

TEST(Rc1Internal, RegisterAccess)
{
    auto m = fresh();
    EXPECT_TRUE(m->set_reg(0xFA101010, 0x12345));
    EXPECT_EQ(m->reg_value(RS_TM_T_CTRL), 5u);  // the operation mode only
    uint32_t v = 0;
    for (uint32_t ignored : {0xFA010000u, 0xFA017FFCu, 0xFA050000u, 0xFA053FFCu, 0xFA180068u, 0xFA1801A0u,
                             0xFA1802B8u, 0xF881F000u, 0xF881FD00u}) {
        EXPECT_TRUE(m->set_reg(ignored, 0x55)) << std::hex << ignored;
        EXPECT_FALSE(m->get_reg(ignored, &v)) << std::hex << ignored;
    }
    EXPECT_FALSE(m->set_reg(0xFA018000, 1));  // between the trace buffers: nothing
    EXPECT_FALSE(m->set_reg(0x40804, 1));     // offsets are not written
    EXPECT_FALSE(m->set_reg(0xF895FD4C, 1));  // CPU5 debug configuration: declined
    // The absent instance 0 keeps what it is given.
    EXPECT_TRUE(m->set_reg(MCDS + 0x804, 0x1234));
    EXPECT_EQ(m->reg_value(RS_TM_M0_MCXEVT1), 0x1234u);
    EXPECT_FALSE(m->mCheckRegExisting(RS_TM_M0_MCXEVT1));
    // Offsets and addresses read the same register.
    uint32_t a = 0, b = 1;
    EXPECT_TRUE(m->get_reg(0x40804, &a));
    EXPECT_TRUE(m->get_reg(MCDS + 0x40804, &b));
    EXPECT_EQ(a, 0xFFDFFFFDu);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(m->get_reg(MCDS + 0x102000, &v));  // outside: the trigger-bus part, which has nothing there
    EXPECT_STREQ(m->get_reg_name(MCDS + 0x40804), "MCDS2P_MCXEVT1");
    EXPECT_EQ(m->get_reg_name(MCDS + 0x102000), nullptr);
    EXPECT_EQ(m->get_reg_reset_value(MCDS + 0x4020C), mcdsxp_reg_mod_reset_value[RS_TM_M1_FIFOTOP]);
    EXPECT_EQ(m->get_reg_reset_value(0x20C), mcdsxp_reg_mod_reset_value[RS_TM_M0_FIFOTOP]);  // offsets below 0x10000
    EXPECT_EQ(m->get_reg_reset_value(0xFFFFFFF0), 0u);
    uint32_t start = 1, bytes = 1;
    m->get_trace_buf_range(&start, &bytes);
    EXPECT_EQ(bytes, 0u);
    // set_regs counts the writes it took.
    const uint32_t addrs[3] = {MCDS + 0x40208, 0x12, MCDS + 0x4020C};
    const uint32_t vals[3] = {0x20, 1, 0x3FFF};
    uint16_t taken = 0;
    EXPECT_FALSE(m->set_regs(addrs, vals, 3, &taken));
    EXPECT_EQ(taken, 2);
}

TEST(Rc1Internal, IndexesAndInstanceHelpers)
{
    auto m = fresh();
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(m->mCheckPobIndex(i), i == 4 || i == 5) << i;
    m->mReg[RS_TM_M0_MCXACT28] = 7;  // the absent instance takes no part
    m->mReg[RS_TM_M1_MCXACT28] = 5;
    uint32_t v = 0;
    EXPECT_TRUE(m->mGetRegAllMcdsInstances(RS_TM_M0_MCXACT28, &v));
    EXPECT_EQ(v, 5u);
    mctrl_opoint_et op = MCTRL_OPOINT_CPU0;
    m->get_pob_opoint(0, &op);
    EXPECT_EQ(op, MCTRL_OPOINT_DISABLED);
    m->set_pob_dcu(0, MCTRL_DIENC_ENABLED);  // no POB 0: nothing
    EXPECT_EQ(m->reg_value(RS_TM_M0_TCXEVT10), 0u);
    EXPECT_EQ(m->get_pob_dcu(99), MCTRL_DIENC_DISABLED);
}

TEST(Rc1Internal, HaltAfterResetSequenceNames)
{
    auto m = fresh();
    ASSERT_TRUE(m->set_reg(0xFA101010, 2));
    std::vector<uint32_t> a(1500), v(1500);
    std::vector<const char*> n(1500);
    uint16_t num = 1500;
    m->get_config_reg_sequence(a.data(), v.data(), n.data(), &num, ORVO_CRSV_HAR);
    const std::vector<std::string> want = {
        "CBS_OEC",         "CBS_OEC",          "CBS_OEC",         "CBS_OEC",        "CBS_TRMC",
        "TRIF_CLC",        "TRIF_RSTCTRLA",    "TRIF_RSTCTRLB",   "MCDS2P_CLC",     "MCDS2P_RSTCTRLA",
        "MCDS2P_RSTCTRLB", "MCDS2P_MUXTCRC",   "MCDS2P_MUX",      "TRIF_CTRL",      "CBS_TL1ST",
        "CPU0_TR0EVT",     "CPU0_DBGSR",       "MCDS2P_OCS",      "MCDS2P_MUXTCRC", "MCDS2P_MUX",
        "TBUF1 start",     "TBUF1 last paragraph", "MCDS2P_MCXEVT1", "MCDS2P_FIFOCTL", "TRIF_CTRL",
        "TRIF_CTRL"};
    ASSERT_EQ(num, want.size());
    for (uint16_t i = 0; i < num; ++i) EXPECT_EQ(n[i], want[i]) << i;
}

TEST(Rc1Internal, DelayedTriggerHonoursReadOnly)
{
    CMcdsConfigRegsRc1 ro;  // read-only until init
    mctrl_trg_delay_ctrl_st d{MCTRL_DELAYED_TRG_CNT, 5};
    EXPECT_EQ(ro.set_mcx_delay_trigger(d), ORVO_RET_SUCCESS);
    EXPECT_EQ(ro.reg_value(RS_TM_M1_MCXLMT4), 0u);
    EXPECT_EQ(ro.reg_value(RS_TM_M1_MCXCCL4), 0u);
    auto m = fresh();
    m->reset_flag_has_changed();
    EXPECT_EQ(m->set_mcx_delay_trigger(d), ORVO_RET_SUCCESS);
    EXPECT_TRUE(m->get_flag_has_changed());
    EXPECT_EQ(m->reg_value(RS_TM_M1_MCXLMT4), 5u);
    EXPECT_EQ(m->reg_value(RS_TM_M0_MCXLMT4), 0u);
}

TEST(Rc1Internal, McxTriggerFieldOfThePob)
{
    auto m = fresh();
    struct Case {
        uint32_t act19;
        mctrl_tgact_et dtu, ptu;
    };
    const Case cases[] = {
        {0, MCTRL_TGACT_DISABLED, MCTRL_TGACT_DISABLED},
        {0xC400, MCTRL_TGACT_TRACE_REC, MCTRL_TGACT_DISABLED},
        {0xC5, MCTRL_TGACT_DISABLED, MCTRL_TGACT_TRACE_REC},
        {0xC500, MCTRL_TGACT_COMPLEX, MCTRL_TGACT_DISABLED},
        {0xC4, MCTRL_TGACT_DISABLED, MCTRL_TGACT_COMPLEX},
        {0xCD0000, MCTRL_TGACT_DISABLED, MCTRL_TGACT_DISABLED},  // the reset trigger's bits of a TCX block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.act19);
        m->mReg[RS_TM_M1_TCXACT19] = c.act19;
        EXPECT_EQ(m->mPobGetTgactMcx(4, true), c.dtu);
        EXPECT_EQ(m->mPobGetTgactMcx(4, false), c.ptu);
    }
    // A trace enable at reset on the only instance reads as mixed: COMPLEX.
    m->mReg[RS_TM_M1_TCXACT19] = 0;
    m->mReg[RS_TM_M1_MCXEVT1] = 0;
    EXPECT_EQ(m->mPobGetTgactMcx(4, true), MCTRL_TGACT_COMPLEX);
    // The setter writes its byte whatever the trace enable says.
    m->mPobSetTgactMcx(5, true, MCTRL_TGACT_TRACE_REC);
    EXPECT_EQ(m->reg_value(RS_TM_M1_TCWACT19), 0xC400u);
    m->mPobSetTgactMcx(5, false, MCTRL_TGACT_TRACE_REC);
    m->mPobSetTgactMcx(5, true, MCTRL_TGACT_WATCHPOINT);
    EXPECT_EQ(m->reg_value(RS_TM_M1_TCWACT19), 0xC5u);
}

TEST(Rc1Internal, WatchpointRecordsOfALoadedRecord)
{
    // POB 4 observes DMA1M0 (row 4), POB 5 CPUCS (row 7): data trigger on POB 4, IP
    // trigger on POB 5, reset trigger, delayed trigger, FIFO_IFSD buffer.
    orvo_test::RecordWriter w(MCDS_DEVICE_TYPE_RC1, RC1B3);
    w.add({{MCDS + 0x40014, 0x0F00000C},
           {MCDS + 0x42810, 0xFFBEFFFF},  // TCX EVT4: address trigger
           {MCDS + 0x42450, 0x1000},      // EABND5
           {MCDS + 0x42454, 0xFF},        // EARNG5
           {MCDS + 0x428C8, 0xC4},        // ACT18: watchpoint 4
           {MCDS + 0x428CC, 0xCDC400},    // ACT19: trace recording (and the reset trigger's)
           {MCDS + 0x46814, 0xFFFFFEFF},  // TCW EVT5: IP trigger in range
           {MCDS + 0x47030, 0x80001000},  // IPBND3
           {MCDS + 0x47034, 0xFFF},       // IPRNG3
           {MCDS + 0x468C4, 0xC5},        // ACT17
           {MCDS + 0x42834, 0xFBFFFFFF},  // TCX EVT13 and ACT16: reset trigger
           {MCDS + 0x428C0, 0xCD},
           {MCDS + 0x40A40, 0xA01},  // MCXCCL4, MCXLMT4: delayed by 7 events
           {MCDS + 0x40A44, 7}});
    const orvo_mcdsc_st rec = w.record();
    delete Mcr;
    Mcr = nullptr;
    ASSERT_EQ(mcr_init_with_mcdsc(&rec, nullptr), ORVO_RET_SUCCESS);
    ASSERT_NE(dynamic_cast<CMcdsConfigRegsRc1*>(Mcr), nullptr);
    const mcr_watchp_info_st* d = Mcr->get_watchp_info(MCTRL_OPOINT_DMA1M0, 7);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->opoint, MCTRL_OPOINT_DMA1M0);
    EXPECT_STREQ(d->oper, "Trig CPU Data");
    EXPECT_EQ(d->info, MCR_WATCHP_INFO_TRIGGER_TRACE);
    const mcr_watchp_info_st* ip = Mcr->get_watchp_info(MCTRL_OPOINT_CPUCS, 6);
    ASSERT_NE(ip, nullptr);
    EXPECT_STREQ(ip->oper, "Trig CPU IP");
    EXPECT_NE(std::string(ip->comment).find("0x80001000"), std::string::npos) << ip->comment;
    EXPECT_EQ(ip->info, MCR_WATCHP_INFO_DEFAULT);  // a watchpoint without trace recording
    const mcr_watchp_info_st* delayed = Mcr->get_watchp_info(MCTRL_OPOINT_MCDS, 3);
    ASSERT_NE(delayed, nullptr);
    EXPECT_STREQ(delayed->comment, "Delayed (7 iterations) Trigger Trace Recording");
    const mcr_watchp_info_st* reset = Mcr->get_watchp_info(MCTRL_OPOINT_MCDS, 15);
    ASSERT_NE(reset, nullptr);
    EXPECT_STREQ(reset->oper, "Trig RESET");
    EXPECT_EQ(reset->info, MCR_WATCHP_INFO_TRIGGER_TRACE);
    // With trace recording the reset record shows on watchpoint 5 of POB 4, the first
    // block of instance 1.
    const mcr_watchp_info_st* pob_reset = Mcr->get_watchp_info(MCTRL_OPOINT_DMA1M0, 5);
    ASSERT_NE(pob_reset, nullptr);
    EXPECT_STREQ(pob_reset->oper, "Trig RESET");
    // A point no POB observes has no record; the trigger bus observed by POB 4 reads "Trig OTGB".
    EXPECT_EQ(Mcr->get_watchp_info(MCTRL_OPOINT_CPU0, 7), nullptr);
    Mcr->set_reg(MCDS + 0x40014, 0x0F000009);  // POB 4: OTGB (row 1)
    Mcr->update_derived_data();
    const mcr_watchp_info_st* o = Mcr->get_watchp_info(MCTRL_OPOINT_OTGB, 7);
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->oper, "Trig OTGB");
    delete Mcr;
    Mcr = nullptr;
}

// ---------------------------------------------------------------------------
// Trigger bus: the RC1 class, the RC1 model's part, and the third generation beside them
// ---------------------------------------------------------------------------

// One way to set, decode and look at a trigger-bus image.
struct OtgbTarget {
    std::string name;
    bool pms;  // whether PMS trigger sets are encoded (third generation only)
    std::function<void()> reset;
    std::function<void(const mctrl_otgb_ctrl_st&)> set;
    std::function<mctrl_otgb_ctrl_st()> get;
    std::function<const CMcdsConfigOtgbA3gRc1&()> part;
    std::function<bool(uint32_t, uint32_t)> set_reg;
};

mctrl_otgb_ctrl_st half(uint32_t h, mctrl_otgb_src_et src, mctrl_otgb_ts16_et ts, uint16_t instance = 0)
{
    mctrl_otgb_ctrl_st oc{};
    oc.otgb16[h].src = src;
    oc.otgb16[h].ts16 = ts;
    oc.otgb16[h].instance = instance;
    return oc;
}

// The value a register has in the write sequence (write-protection bits ORed in), or
// 0xDEADBEEF when it is not written.
uint32_t written(const CMcdsConfigOtgbA3gRc1& p, uint16_t sel)
{
    std::vector<uint32_t> a(100), v(100);
    std::vector<const char*> n(100);
    uint16_t num = 0;
    p.get_config_reg_sequence(a.data(), v.data(), n.data(), &num, ORVO_CRSV_HOT);
    for (uint16_t i = 0; i < num; ++i)
        if (a[i] == p.mGetAddr(sel)) return v[i];
    return 0xDEADBEEF;
}

std::vector<OtgbTarget> targets()
{
    using Sel = CMcdsConfigOtgbA3gRc1;
    std::vector<OtgbTarget> t;
    // The RC1 class on its own.
    auto rc1 = std::make_shared<CMcdsConfigOtgbRc1>();
    t.push_back({"CMcdsConfigOtgbRc1", false, [rc1] { rc1->init(RC1B3); },
                 [rc1](const mctrl_otgb_ctrl_st& oc) { rc1->set_otgb_ctrl(&oc); },
                 [rc1] {
                     mctrl_otgb_ctrl_st oc{};
                     rc1->get_otgb_ctrl(&oc);
                     return oc;
                 },
                 [rc1]() -> const Sel& { return *rc1; }, [rc1](uint32_t a, uint32_t v) { return rc1->set_reg(a, v); }});
    // The RC1 model's member, through the model.
    auto model = std::make_shared<CMcdsConfigRegsRc1>();
    t.push_back({"CMcdsConfigRegsRc1::mOtgb", false,
                 [model] {
                     model->init(RC1B3);
                     model->init_regs();
                 },
                 [model](const mctrl_otgb_ctrl_st& oc) { model->set_otgb_ctrl(&oc); },
                 [model] {
                     mctrl_otgb_ctrl_st oc{};
                     model->get_otgb_ctrl(&oc);
                     return oc;
                 },
                 [model]() -> const Sel& { return model->otgb(); },
                 [model](uint32_t a, uint32_t v) { return model->set_reg(a, v); }});
    // The third-generation class on an RC1-free device, for the PMS difference.
    auto a3g = std::make_shared<CMcdsConfigOtgbA3g>();
    t.push_back({"CMcdsConfigOtgbA3g", true, [a3g] { a3g->init(TC4DX); },
                 [a3g](const mctrl_otgb_ctrl_st& oc) { a3g->set_otgb_ctrl(&oc); },
                 [a3g] {
                     mctrl_otgb_ctrl_st oc{};
                     a3g->get_otgb_ctrl(&oc);
                     return oc;
                 },
                 [a3g]() -> const Sel& { return *a3g; }, [a3g](uint32_t a, uint32_t v) { return a3g->set_reg(a, v); }});
    return t;
}

TEST(Rc1Internal, TriggerBusTable)
{
    using S = CMcdsConfigOtgbA3gRc1;
    // The RC1B3 has no register names: the TC4Dx names give the registers addresses, so
    // that sequences and loaded registers can be looked at.
    RegName.init(TC4DX);
    for (const OtgbTarget& tg : targets()) {
        SCOPED_TRACE(tg.name);
        tg.reset();
        const S& p = tg.part();
        EXPECT_EQ(p.get_num_soc_regs(), 43);
        EXPECT_STREQ(p.get_soc_reg_name(S::RS_SOC_PPUC0_OSTBC), "PPUC_OSTBC");

        // DMA channel set on half 1 with instance 2 (instance 1's register).
        tg.set(half(1, MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_C31, 2));
        EXPECT_EQ(p.get_image(S::RS_SOC_SDMA1_OTSS), 0x4009u);
        EXPECT_EQ(written(p, S::RS_SOC_SDMA1_OTSS), 0xC009u);
        EXPECT_EQ(p.get_image(S::RS_SOC_CBS_OMISP), 0xFFFF0000u);
        EXPECT_EQ(p.get_image(S::RS_SOC_CBS_OMISN), 0xFFFF0000u);
        mctrl_otgb_ctrl_st back = tg.get();
        EXPECT_EQ(back.otgb16[1].src, MCTRL_OTGB_SRC_DMA);
        EXPECT_EQ(back.otgb16[1].instance, 1u);
        EXPECT_EQ(back.otgb16[1].ts16, MCTRL_OTGB_TS16_DMA_C31);
        mctrl_otgb_src_et src[2] = {};
        p.get_otgb_src(src);
        EXPECT_EQ(src[1], MCTRL_OTGB_SRC_DMA);

        // Interrupt service provider set on half 0.
        mctrl_otgb_ctrl_st oc = half(0, MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SP);
        oc.otgb16[0].param.a3g.int_sp.tos = 9;
        tg.set(oc);
        EXPECT_EQ(p.get_image(S::RS_SOC_INT_OCS), 3u);
        EXPECT_EQ(written(p, S::RS_SOC_INT_OCS), 0xBu);
        EXPECT_EQ(p.get_image(S::RS_SOC_INT_OIT), 0x89u);

        // GTM on both halves: half 1's value stands.
        oc = half(0, MCTRL_OTGB_SRC_GTM, MCTRL_OTGB_TS16_GTM_IOS);
        oc.otgb16[1].src = MCTRL_OTGB_SRC_GTM;
        oc.otgb16[1].ts16 = MCTRL_OTGB_TS16_GTM_MCSI;
        tg.set(oc);
        EXPECT_EQ(p.get_image(S::RS_SOC_GTM_OTSS), 0x200u);
        EXPECT_EQ(p.get_image(S::RS_SOC_CBS_OMISP), 0xFFFFFFFFu);
        back = tg.get();
        EXPECT_EQ(back.otgb16[1].ts16, MCTRL_OTGB_TS16_GTM_MCSI);
        EXPECT_EQ(back.otgb16[0].src, MCTRL_OTGB_SRC_DISABLED);

        // CAN without a trigger set still opens its half; PCIE instance 1 writes nothing.
        tg.set(half(1, MCTRL_OTGB_SRC_CAN, MCTRL_OTGB_TS16_DISABLED, 3));
        EXPECT_EQ(p.get_image(S::RS_SOC_CAN3_OCS), 0x4u);
        EXPECT_EQ(written(p, S::RS_SOC_CAN3_OCS), 0xCu);
        EXPECT_EQ(p.get_image(S::RS_SOC_CBS_OMISN), 0xFFFF0000u);
        tg.set(half(0, MCTRL_OTGB_SRC_PCIE, MCTRL_OTGB_TS16_PCIE_PCIE1, 1));
        EXPECT_FALSE(p.is_valid(S::RS_SOC_PCIE0_OTSS));
        EXPECT_EQ(p.get_image(S::RS_SOC_CBS_OMISP), 0x0000FFFFu);

        // ADC trigger set 2 with its parameter.
        oc = half(1, MCTRL_OTGB_SRC_ADC, MCTRL_OTGB_TS16_TMADC_SOC_TS2);
        oc.otgb16[1].param.a3g.tmadc_ts.trig2sel = 3;
        tg.set(oc);
        EXPECT_EQ(p.get_image(S::RS_SOC_TMADC_OCSTM), 0x66u);
        EXPECT_EQ(written(p, S::RS_SOC_TMADC_OCSTM), 0xE6u);
        back = tg.get();
        EXPECT_EQ(back.otgb16[1].param.num_param, 1);
        EXPECT_EQ(back.otgb16[1].param.a3g.tmadc_ts.trig2sel, 3u);

        // PMS: encoded and decoded on the third generation only.
        oc = half(0, MCTRL_OTGB_SRC_PMS, MCTRL_OTGB_TS16_PMS_PMS);
        oc.otgb16[0].param.a3g.pms_pms.bxpms = 0x1F;
        tg.set(oc);
        EXPECT_EQ(p.is_valid(S::RS_SOC_PMS_OTSS), tg.pms);
        EXPECT_EQ(p.is_valid(S::RS_SOC_PMS_OTSC0), tg.pms);
        EXPECT_EQ(p.get_image(S::RS_SOC_CBS_OMISP), tg.pms ? 0xFFFFu : 0u);
        back = tg.get();
        EXPECT_EQ(back.otgb16[0].src, tg.pms ? MCTRL_OTGB_SRC_PMS : MCTRL_OTGB_SRC_DISABLED);
        if (tg.pms) {
            EXPECT_EQ(back.otgb16[0].param.a3g.pms_pms.bxpms, 0xFu);
        }

        // Loaded images: two CANs on one half give the higher instance, DMA and SMU on
        // one half COMPLEX, a loaded PMS set reads back on the third generation only.
        tg.reset();
        EXPECT_TRUE(tg.set_reg(p.mGetAddr(S::RS_SOC_CAN2_OCS), 1));
        EXPECT_TRUE(tg.set_reg(p.mGetAddr(S::RS_SOC_CAN4_OCS), 1));
        back = tg.get();
        EXPECT_EQ(back.otgb16[0].src, MCTRL_OTGB_SRC_CAN);
        EXPECT_EQ(back.otgb16[0].instance, 4u);
        tg.reset();
        tg.set_reg(p.mGetAddr(S::RS_SOC_SDMA0_OTSS), 1);
        tg.set_reg(p.mGetAddr(S::RS_SOC_SMU_OCS), 1);
        tg.set_reg(p.mGetAddr(S::RS_SOC_PMS_OTSS), 0x200);  // PMS_EVRC on half 1
        tg.set_reg(p.mGetAddr(S::RS_SOC_PMS_OTSC0), 0x1F);
        back = tg.get();
        EXPECT_EQ(back.otgb16[0].src, MCTRL_OTGB_SRC_COMPLEX);
        EXPECT_EQ(back.otgb16[0].ts16, MCTRL_OTGB_TS16_COMPLEX);
        EXPECT_EQ(back.otgb16[1].src, tg.pms ? MCTRL_OTGB_SRC_PMS : MCTRL_OTGB_SRC_DISABLED);

        // The sets of the first and second generation have no encoding here.
        for (mctrl_otgb_ts16_et ts : {MCTRL_OTGB_TS16_INT_SSI, MCTRL_OTGB_TS16_SMU_SMU}) {
            const mctrl_otgb_src_et s = ts == MCTRL_OTGB_TS16_INT_SSI ? MCTRL_OTGB_SRC_INT : MCTRL_OTGB_SRC_SMU;
            EXPECT_NE(S::check_otgb_ctrl(&(oc = half(0, s, ts)), RC1B3), nullptr);
        }
    }
    // The RC1 model's trigger-bus part needs no CBS block: a sequence with the bus in use
    // opens with the single CBS_OEC write, while the third generation writes the block.
    for (uint32_t type : {RC1B3, TC4DX}) {
        SCOPED_TRACE(testing::Message() << std::hex << type);
        std::unique_ptr<CMcdsConfigRegsA3gRc1> m;
        if (type == RC1B3) m = std::make_unique<CMcdsConfigRegsRc1>();
        else m = std::make_unique<CMcdsConfigRegsA3g>();
        m->init(type);
        m->init_regs();
        ASSERT_TRUE(m->allocate_ob(MCTRL_OPOINT_OTGB));
        mctrl_otgb_ctrl_st oc = half(0, MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_CS);
        m->set_otgb_ctrl(&oc);
        std::vector<uint32_t> a(1500), v(1500);
        std::vector<const char*> n(1500);
        uint16_t num = 1500;
        m->get_config_reg_sequence(a.data(), v.data(), n.data(), &num, ORVO_CRSV_HOT);
        ASSERT_GT(num, 5);
        EXPECT_EQ(v[0], type == RC1B3 ? 0x3000u : 0x30A1u);
        bool smu = false;
        for (uint16_t i = 0; i < num; ++i) smu |= std::string(n[i]) == "SMU_OCS";
        EXPECT_TRUE(smu);
    }
    RegName.init(RC1B3);
}

}  // namespace
