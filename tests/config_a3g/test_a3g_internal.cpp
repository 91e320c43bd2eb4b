// Internal behaviour of the third-generation back-end and its trigger-bus and per-CPU
// parts (linked from the object libraries).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "mcds_config_otgb_a3g.h"
#include "mcds_config_regs.h"
#include "mcds_config_regs_a3g.h"
#include "mcds_config_regs_soc_a3g.h"
#include "mcds_control_internal.h"
#include "reg_name.h"

namespace {

// Tests the internal behaviour of the third-generation register model, its trigger-bus encoder and
// its per-CPU part, reaching protected members through a subclass that re-exports them. Each model
// test builds a fresh object with init then init_regs for one device and checks register images
// directly. The record-check test instead drives the global Mcr model through mcr_init_with_mcdsc
// and mcr_check_mcdsc for every third-generation and RC1 descriptor in mdd_all. It deletes that
// global at the end so later tests start without a model. The per-CPU and trigger-bus tests use
// their own objects, and the trigger-bus test first initialises the global RegName for the same
// device.
constexpr uint32_t TC4DX = 0x00225083;
constexpr uint32_t TC45X = 0x0021B083;
constexpr uint32_t TC49X = 0x0022B083;

// Adds no state; the using-declarations only make these protected members public so the tests can
// call and inspect them.
struct Probe : CMcdsConfigRegsA3g {
    using CMcdsConfigRegsA3g::mCheckPobIndex;
    using CMcdsConfigRegsA3g::mCheckRegExisting;
    using CMcdsConfigRegsA3g::mGetRegAllMcdsInstances;
    using CMcdsConfigRegsA3g::mPobConfigClean;
    using CMcdsConfigRegsA3g::mPobConfigCopy;
    using CMcdsConfigRegsA3g::mReg;
    using CMcdsConfigRegsA3g::mSetRegAllMcdsInstances;
};

// init(device) must come before init_regs(); the caller owns the returned model.
std::unique_ptr<Probe> fresh(uint32_t device)
{
    auto m = std::make_unique<Probe>();
    m->init(device);
    m->init_regs();
    return m;
}

TEST(A3gInternal, InstancesAndIndexes)
{
    auto m = fresh(TC45X);
    // On this device the MCDS0 registers are absent while the MCDS1 and shared registers exist.
    EXPECT_FALSE(m->mCheckRegExisting(RS_TM_M0_MUX));
    EXPECT_TRUE(m->mCheckRegExisting(RS_TM_M1_MUX));
    EXPECT_TRUE(m->mCheckRegExisting(RS_TM_T_CTRL));
    // Of the POB indexes tried, only 4 and 5 are accepted on this device; an all-ones index is
    // refused rather than wrapping.
    EXPECT_FALSE(m->mCheckPobIndex(0));
    EXPECT_TRUE(m->mCheckPobIndex(4));
    EXPECT_TRUE(m->mCheckPobIndex(5));
    EXPECT_FALSE(m->mCheckPobIndex(6));
    EXPECT_FALSE(m->mCheckPobIndex(0xFFFFFFFF));
    // Indexes out of range answer their empty value.
    mctrl_opoint_et op = MCTRL_OPOINT_CPU0;
    m->get_pob_opoint(99, &op);
    EXPECT_EQ(op, MCTRL_OPOINT_DISABLED);
    EXPECT_EQ(m->get_pob_dcu(99), MCTRL_DIENC_DISABLED);
    EXPECT_EQ(m->get_reg_name(0x12345678), nullptr);
    EXPECT_EQ(m->get_reg_reset_value(0xFFFFFFFF), 0u);
    // Both outputs start at 1, so a zero size shows the out-of-range path really wrote.
    uint32_t start = 1, bytes = 1;
    m->get_trace_buf_range(&start, &bytes);
    EXPECT_EQ(bytes, 0u);
}

// The record check knows the instances of a device from its descriptor alone, as the model
// built from the record has them: for every third-generation and RC1 descriptor, a record
// holding one register is refused exactly when that register belongs to an instance the
// model lacks, naming the register's place in the record. Trace-buffer memory, the trace
// interface, window offsets that name no register and offsets below 0x10000 (which the model
// does not take) belong to no instance.
TEST(A3gInternal, RecordCheckRefusesTheRegistersOfEveryLackingInstance)
{
    // Every record carries T_CTRL, a shared register, so a record whose only other register is
    // refused fails because of that register alone.
    constexpr uint32_t MCDS = 0xFA000000, T_CTRL = MCDS + 0x101010;
    int devices = 0;
    for (uint32_t di = 0; di < mdd_all_num; ++di) {
        const mcds_device_des_t* des = mdd_all[di];
        if (des->mcds_version != MCDS_VERSION_A3G && des->mcds_version != MCDS_VERSION_RC1) continue;
        SCOPED_TRACE(des->name);
        ++devices;
        const uint32_t mcds_device =
            des->mcds_version == MCDS_VERSION_RC1 ? MCDS_DEVICE_TYPE_RC1 : MCDS_DEVICE_TYPE_A3G;
        // Record layout: addresses fill d[0..num_reg-1] and values start at d[vsi]. With vsi equal
        // to num_reg, two registers put the addresses in d[0], d[1] and the values in d[2], d[3].
        auto record = [&](std::initializer_list<std::pair<uint32_t, uint32_t>> regs) {
            orvo_mcdsc_st r{};
            r.hdr.mcds_device = mcds_device;
            r.hdr.device_type = des->device_type;
            r.hdr.num_reg = static_cast<uint32_t>(regs.size());
            r.hdr.vsi = r.hdr.num_reg;
            uint32_t i = 0;
            for (const auto& [a, v] : regs) {
                r.d[i] = a;
                r.d[r.hdr.vsi + i++] = v;
            }
            return r;
        };
        const orvo_mcdsc_st plain = record({{T_CTRL, 2}});
        // This replaces the global model with one built from the record; the dynamic_cast checks
        // that it is the RC1-capable class.
        ASSERT_EQ(mcr_init_with_mcdsc(&plain), ORVO_RET_SUCCESS);
        const auto* model = dynamic_cast<const CMcdsConfigRegsA3gRc1*>(Mcr);
        ASSERT_NE(model, nullptr);
        bool m0 = false, m1 = false;
        CMcdsConfigRegsA3gRc1::instances_of(des, &m0, &m1);
        EXPECT_EQ(m0, model->has_mcds0());
        EXPECT_EQ(m1, model->has_mcds1());
        EXPECT_TRUE(m0 || m1);
        // The number of POBs decides.
        EXPECT_EQ(m0, des->num_pobs >= 4);
        EXPECT_EQ(m1, des->num_pobs != 4);

        int refused = 0;
        for (uint16_t sel = 0; sel < RS_TM_REG_NUM; ++sel) {
            const uint32_t addr = MCDS + mcdsxp_reg_mod_get_addr(sel);
            // Relies on selector order: the selectors below RS_TM_M1_CLC belong to MCDS0, those up
            // to RS_TM_T_TFIFREAD belong to MCDS1, and the rest belong to no instance.
            const bool lacking = sel < RS_TM_M1_CLC ? !m0 : sel < RS_TM_T_TFIFREAD ? !m1 : false;
            const orvo_mcdsc_st r = record({{T_CTRL, 2}, {addr, 1}});
            const char* text = nullptr;
            // The preset 77 shows that both the refusal and the success path write the index.
            uint32_t index = 77;
            const orvo_return_et ret = mcr_check_mcdsc(&r, &text, &index);
            if (lacking) {
                ++refused;
                ASSERT_EQ(ret, ORVO_RET_PARAM_VALUE_NOT_SUPPORTED) << mcdsxp_reg_mod_name[sel];
                EXPECT_STREQ(text, "Register of an MCDS instance the device does not have");
                EXPECT_EQ(index, 1u);
            } else {
                ASSERT_EQ(ret, ORVO_RET_SUCCESS) << mcdsxp_reg_mod_name[sel];
                EXPECT_EQ(text, nullptr);
                EXPECT_EQ(index, MCR_NO_REFUSED_REG);
            }
        }
        // The constants must equal the number of selectors in the MCDS0 and MCDS1 ranges, so
        // adding a register to either range changes them.
        EXPECT_EQ(refused, (m0 ? 0 : 829) + (m1 ? 0 : 565));
        for (uint32_t addr :
             {MCDS + 0x10000, MCDS + 0x17FFC, MCDS + 0x50000, MCDS + 0x53FFC, MCDS + 0x0C, MCDS + 0x3FFFC,
              MCDS + 0x4FFFC, MCDS + 0x101FFC, MCDS + 0x102000, MCDS - 4, 0x14u, 0x40014u, 0xFA180068u, 0xF881FD50u}) {
            // The register under test sits at index 0 here, ahead of T_CTRL, unlike the loop
            // above.
            const orvo_mcdsc_st r = record({{addr, 1}, {T_CTRL, 2}});
            uint32_t index = 77;
            EXPECT_EQ(mcr_check_mcdsc(&r, nullptr, &index), ORVO_RET_SUCCESS) << std::hex << addr;
            EXPECT_EQ(index, MCR_NO_REFUSED_REG);
        }
    }
    // This counts the matching descriptors in mdd_all; adding or removing one changes it.
    EXPECT_EQ(devices, 11);
    // The first refused register is named, and a refused record leaves the model.
    const CMcdsConfigRegs* before = Mcr;
    orvo_mcdsc_st r{};
    r.hdr.mcds_device = MCDS_DEVICE_TYPE_RC1;
    r.hdr.device_type = 0x00333083;
    r.hdr.num_reg = 4;
    // With vsi 4 the values sit in d[4..7] and stay zero from the value-initialisation, because
    // only the addresses are copied in.
    r.hdr.vsi = 4;
    const uint32_t addrs[4] = {T_CTRL, MCDS + 0x40014, MCDS + 0x20, MCDS + 0x14};
    std::memcpy(r.d, addrs, sizeof addrs);
    uint32_t index = 0;
    EXPECT_EQ(mcr_check_mcdsc(&r, nullptr, &index), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    // Index 2 means entry 1 passed and the check stopped at entry 2.
    EXPECT_EQ(index, 2u);
    const char* text = nullptr;
    EXPECT_EQ(mcr_init_with_mcdsc(&r, &text), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
    EXPECT_STREQ(text, "Register of an MCDS instance the device does not have");
    EXPECT_EQ(Mcr, before);
    // The test owns the global model, so it frees it and clears Mcr.
    delete Mcr;
    Mcr = nullptr;
}

TEST(A3gInternal, AllInstanceHelpers)
{
    auto m = fresh(TC4DX);
    // On this device both instances exist, so the value is written to MCDS0 and MCDS1 under the
    // 0xFF mask.
    m->mSetRegAllMcdsInstances(RS_TM_M0_MCXACT29, 0xCA, 0xFF);
    EXPECT_EQ(m->mReg[RS_TM_M0_MCXACT29], 0xCAu);
    EXPECT_EQ(m->mReg[RS_TM_M1_MCXACT29], 0xCAu);
    m->mSetRegAllMcdsInstances(RS_TM_M0_TCXACT0, 1, 0xFF);  // outside the common part: ignored
    EXPECT_EQ(m->mReg[RS_TM_M0_TCXACT0], 0u);
    m->mReg[RS_TM_M1_MCXACT28] = 5;
    uint32_t v = 7;
    // The instances disagree (0 against 5), so the getter reports false and writes 0.
    EXPECT_FALSE(m->mGetRegAllMcdsInstances(RS_TM_M0_MCXACT28, &v));
    EXPECT_EQ(v, 0u);
    auto two = fresh(TC45X);
    // Only the MCDS1 copy is written here, since this device lacks MCDS0.
    two->mSetRegAllMcdsInstances(RS_TM_M0_MCXACT29, 0xCA, 0xFF);
    EXPECT_EQ(two->mReg[RS_TM_M0_MCXACT29], 0u);
    EXPECT_EQ(two->mReg[RS_TM_M1_MCXACT29], 0xCAu);
}

TEST(A3gInternal, CleanAndCopyKeepTheResetTrigger)
{
    auto m = fresh(TC4DX);
    // The reset trigger set here must survive the clean and the copies below.
    m->set_tg_reset(MCTRL_TGACT_TRACE_REC);
    m->mReg[RS_TM_M0_TCXACT19] |= 0xC4C5;
    m->mReg[RS_TM_M0_TCXACT2] = 0xC6;
    // Cleaning clears the foreign bits, including the 0xC4C5 ORed in and TCXACT2, but keeps the
    // reset trigger: 0xCD in TCXACT16 and in bits 16 to 23 of TCXACT19.
    m->mPobConfigClean(0);
    EXPECT_EQ(m->mReg[RS_TM_M0_TCXEVT13], 0xFBFFFFFFu);
    EXPECT_EQ(m->mReg[RS_TM_M0_TCXACT16], 0xCDu);
    EXPECT_EQ(m->mReg[RS_TM_M0_TCXACT19], 0xCD0000u);
    EXPECT_EQ(m->mReg[RS_TM_M0_TCXACT2], 0u);
    // Copying into a TCX block keeps its own reset trigger; copying out plants none.
    m->mReg[RS_TM_M0_TCYEVT13] = 0;
    m->mReg[RS_TM_M0_TCYACT2] = 0xC6;
    // The destination comes first, as TCY's 0xC6 in TCXACT2 shows.
    m->mPobConfigCopy(0, 1);
    EXPECT_EQ(m->mReg[RS_TM_M0_TCXEVT13], 0xFBFFFFFFu);
    EXPECT_EQ(m->mReg[RS_TM_M0_TCXACT2], 0xC6u);
    m->mPobConfigCopy(1, 0);
    EXPECT_EQ(m->mReg[RS_TM_M0_TCYEVT13], 0u);
    EXPECT_EQ(m->mReg[RS_TM_M0_TCYACT19] & 0xFF0000, 0u);
    mctrl_tgact_et t{};
    m->get_tg_reset(&t);
    EXPECT_EQ(t, MCTRL_TGACT_TRACE_REC);
}

TEST(A3gInternal, SequenceNames)
{
    auto m = fresh(TC45X);
    mctrl_recbuf_ctrl_st rc{};
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    m->set_recbuf(&rc);
    // num is passed as the capacity and returns the number of entries written.
    std::vector<uint32_t> a(1500), v(1500);
    std::vector<const char*> n(1500);
    uint16_t num = 1500;
    m->get_config_reg_sequence(a.data(), v.data(), n.data(), &num, ORVO_CRSV_HOT);
    ASSERT_GT(num, 12);
    EXPECT_STREQ(n[0], "CBS_OEC");
    EXPECT_STREQ(n[1], "TRIF_CLC");
    EXPECT_STREQ(n[4], "MCDS2P_CLC");
    bool tbuf = false;
    for (uint16_t i = 0; i < num; ++i)
        if (std::string(n[i]) == "TBUF1 last paragraph") tbuf = a[i] == 0xFA053000;
    EXPECT_TRUE(tbuf);
    EXPECT_STREQ(n[num - 1], "TRIF_CTRL");
    // Too little room refuses the whole sequence.
    uint16_t small = 100;
    // With a capacity below the sequence length the count returns as 0 and nothing is kept.
    m->get_config_reg_sequence(a.data(), v.data(), n.data(), &small, ORVO_CRSV_HOT);
    EXPECT_EQ(small, 0);
}

TEST(A3gInternal, PerCpuPart)
{
    CMcdsConfigRegsSocA3g soc;
    soc.init(TC49X);  // 5 CPUs
    // The SRI opoint of CPU2 enables CPU2's trace with the given mask, read back through the CPU2
    // opoint.
    soc.enable_cpu_trace(MCTRL_OPOINT_SRICPU2, 0x05);
    EXPECT_EQ(soc.get_cpu_trace_vm(MCTRL_OPOINT_CPU2), 0x05);
    soc.enable_cpu_trace(MCTRL_OPOINT_IIMCPUCS, 0xFF);
    soc.enable_cpu_trace(MCTRL_OPOINT_CPU5, 0xFF);  // no CPU5: nothing
    soc.set_pob_dtu_exclude_csa(MCTRL_OPOINT_CPU1, true);
    soc.enable_cpu_trace(MCTRL_OPOINT_CPU1, 0xFF);
    EXPECT_FALSE(soc.set_reg(0xF895FD4C, 1));
    // The accepted value reappears as CPU1_TRCFILT in the sequence below.
    EXPECT_TRUE(soc.set_reg(0xF895FD54, 0x103));
    uint32_t a[16], v[16];
    const char* n[16];
    uint16_t num = 0;
    // Of the CPU1 settings above, the CSA exclusion and the trace enable together yield four
    // entries, in this order.
    soc.get_config_reg_sequence_cpu(a, v, n, &num, ORVO_CRSV_HOT);
    ASSERT_EQ(num, 4);
    EXPECT_STREQ(n[0], "CPU1_TRCCFG");
    EXPECT_STREQ(n[1], "CPU1_TRCFILT");
    EXPECT_EQ(v[1], 0x103u);
    EXPECT_EQ(a[2], 0xF889FD50u);
    EXPECT_EQ(v[2], 0x058003u);
    EXPECT_STREQ(n[3], "CPUCS_TRCCFG");
    uint32_t cnum = 0;
    // The cleanup sequence has one entry per sequence entry above, the first writing 2.
    soc.get_cleanup_sequence(a, v, &cnum);
    EXPECT_EQ(cnum, 4u);
    EXPECT_EQ(v[0], 2u);
}

TEST(A3gInternal, TriggerBusEncodings)
{
    RegName.init(TC4DX);
    CMcdsConfigOtgbA3g o;
    o.init(TC4DX);
    // Builds a two-half control in which only half 1 takes an instance number.
    auto set = [&](mctrl_otgb_src_et s0, mctrl_otgb_ts16_et t0, mctrl_otgb_src_et s1, mctrl_otgb_ts16_et t1,
                   uint16_t inst1 = 0) {
        mctrl_otgb_ctrl_st oc{};
        oc.otgb16[0].src = s0;
        oc.otgb16[0].ts16 = t0;
        oc.otgb16[1].src = s1;
        oc.otgb16[1].ts16 = t1;
        oc.otgb16[1].instance = inst1;
        return oc;
    };
    auto oc = set(MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED, MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_C31, 2);
    o.set_otgb_ctrl(&oc);
    EXPECT_EQ(o.get_image(CMcdsConfigOtgbA3g::RS_SOC_SDMA1_OTSS), 0x4009u);
    EXPECT_EQ(o.get_image(CMcdsConfigOtgbA3g::RS_SOC_CBS_OMISP), 0xFFFF0000u);
    EXPECT_TRUE(o.is_used());
    oc = set(MCTRL_OTGB_SRC_INT, MCTRL_OTGB_TS16_INT_SP, MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED);
    oc.otgb16[0].param.a3g.int_sp.tos = 9;
    o.set_otgb_ctrl(&oc);
    EXPECT_EQ(o.get_image(CMcdsConfigOtgbA3g::RS_SOC_INT_OCS), 3u);
    EXPECT_EQ(o.get_image(CMcdsConfigOtgbA3g::RS_SOC_INT_OIT), 0x89u);
    oc = set(MCTRL_OTGB_SRC_GTM, MCTRL_OTGB_TS16_GTM_IOS, MCTRL_OTGB_SRC_GTM, MCTRL_OTGB_TS16_GTM_MCSI);
    o.set_otgb_ctrl(&oc);
    EXPECT_EQ(o.get_image(CMcdsConfigOtgbA3g::RS_SOC_GTM_OTSS), 0x200u);
    mctrl_otgb_ctrl_st back{};
    o.get_otgb_ctrl(&back);
    EXPECT_EQ(back.otgb16[1].ts16, MCTRL_OTGB_TS16_GTM_MCSI);
    EXPECT_EQ(back.otgb16[0].src, MCTRL_OTGB_SRC_DISABLED);
    oc = set(MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED, MCTRL_OTGB_SRC_CAN, MCTRL_OTGB_TS16_DISABLED, 3);
    o.set_otgb_ctrl(&oc);
    EXPECT_EQ(o.get_image(CMcdsConfigOtgbA3g::RS_SOC_CAN3_OCS), 0x4u);
    EXPECT_EQ(o.get_image(CMcdsConfigOtgbA3g::RS_SOC_CBS_OMISN), 0xFFFF0000u);
    oc = set(MCTRL_OTGB_SRC_DISABLED, MCTRL_OTGB_TS16_DISABLED, MCTRL_OTGB_SRC_ADC, MCTRL_OTGB_TS16_TMADC_SOC_TS2);
    oc.otgb16[1].param.a3g.tmadc_ts.trig2sel = 3;
    o.set_otgb_ctrl(&oc);
    EXPECT_EQ(o.get_image(CMcdsConfigOtgbA3g::RS_SOC_TMADC_OCSTM), 0x66u);
    o.get_otgb_ctrl(&back);
    // The ADC trigger reads back with exactly one parameter, trig2sel.
    EXPECT_EQ(back.otgb16[1].param.num_param, 1);
    EXPECT_EQ(back.otgb16[1].param.a3g.tmadc_ts.trig2sel, 3u);
    // PMS EVRC on both halves keeps both fields; PMS_PMS writes four bits.
    oc = set(MCTRL_OTGB_SRC_PMS, MCTRL_OTGB_TS16_PMS_EVRC, MCTRL_OTGB_SRC_PMS, MCTRL_OTGB_TS16_PMS_EVRC);
    oc.otgb16[0].param.a3g.pms_evrc.bxevrc = 5;
    oc.otgb16[1].param.a3g.pms_evrc.bxevrc = 9;
    o.set_otgb_ctrl(&oc);
    o.get_otgb_ctrl(&back);
    EXPECT_EQ(back.otgb16[0].param.a3g.pms_evrc.bxevrc, 5u);
    EXPECT_EQ(back.otgb16[1].param.a3g.pms_evrc.bxevrc, 9u);
    // A loaded image: two CANs on half 0 give the higher instance; DMA and SMU on one half COMPLEX.
    o.init(TC4DX);
    o.set_reg(o.mGetAddr(CMcdsConfigOtgbA3g::RS_SOC_CAN2_OCS), 1);
    o.set_reg(o.mGetAddr(CMcdsConfigOtgbA3g::RS_SOC_CAN4_OCS), 1);
    o.get_otgb_ctrl(&back);
    EXPECT_EQ(back.otgb16[0].src, MCTRL_OTGB_SRC_CAN);
    EXPECT_EQ(back.otgb16[0].instance, 4u);
    EXPECT_TRUE(o.is_used());
    // A fresh init leaves nothing in use.
    o.init(TC4DX);
    EXPECT_FALSE(o.is_used());
}

}  // namespace
