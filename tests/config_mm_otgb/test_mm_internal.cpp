// miniMCDS back-end, linked from the object libraries.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mcds_config_regs_mm.h"
#include "reg_name.h"

namespace {

constexpr uint32_t TC38X = 0x00206083;   // 0x420
constexpr uint32_t TC29X = 0x001E9083;   // 0x320
constexpr uint32_t TC39X_A = 0x10205083; // 0x320 at the second-generation addresses
// The second-generation window base: TC38X and the TC39X A-step are addressed at BA2, while TC29X
// is addressed at BA1, as the MINIMCDS_FIFOCTL name lookups below show.
constexpr uint32_t BA2 = 0xFB718000;
constexpr uint32_t BA1 = 0xF9100000;

// Builds a model that is ready for use: init selects the device, init_regs fills the register
// image, and POB 0 is set to observe nothing. Each test therefore starts from a disabled
// observation point and calls allocate_ob before it sets any trace record.
std::unique_ptr<CMcdsConfigRegsMm> model(uint32_t device)
{
    auto m = std::make_unique<CMcdsConfigRegsMm>();
    m->init(device);
    m->init_regs();
    m->set_pob_opoint(0, MCTRL_OPOINT_DISABLED);
    return m;
}

TEST(MiniMcds, DeviceAdaptationAndRegisterAccess)
{
    auto m = model(TC38X);
    EXPECT_EQ(m->get_mcds_version(), 0x420u);
    EXPECT_TRUE(m->is_minimcds());
    EXPECT_EQ(m->get_num_bob_spb(), 0u);
    EXPECT_EQ(m->get_num_bob_sri(), 0u);
    // Names and reset values are looked up only by the absolute address inside the window, so the
    // bare offset 0x210 has no name.
    EXPECT_STREQ(m->get_reg_name(BA2 + 0x210), "MINIMCDS_FIFOCTL");
    EXPECT_EQ(m->get_reg_reset_value(BA2 + 0x210), 0x2002u);
    EXPECT_EQ(m->get_reg_name(0x210), nullptr);
    // The write goes through BA2, and the read at the bare offset 0x14 then sees it, so reads
    // accept either form of the address while writes need the windowed one.
    EXPECT_TRUE(m->set_reg(BA2 + 0x14, 0x5));
    uint32_t v = 0;
    EXPECT_TRUE(m->get_reg(0x14, &v));  // offsets below 0x10000 are read
    EXPECT_EQ(v, 0x5u);
    EXPECT_FALSE(m->set_reg(0x14, 1));          // but never written
    EXPECT_FALSE(m->set_reg(0xFFFF0, 1));       // nothing below 0x100000 is written
    EXPECT_FALSE(m->set_reg(BA2 + 0xC, 1));     // no register at that offset
    EXPECT_FALSE(m->get_reg(BA2 + 0x3018, &v)); // behind the window
    uint32_t start = 0, bytes = 0;
    // On this 0x420 device the trace buffer is reported as 8192 bytes at 0xB8000000, the same TRAM
    // base whose fill writes the sequence test checks below.
    m->get_trace_buf_range(&start, &bytes);
    EXPECT_EQ(start, 0xB8000000u);
    EXPECT_EQ(bytes, 8192u);

    auto a1 = model(TC29X);
    EXPECT_EQ(a1->get_mcds_version(), 0x320u);
    EXPECT_STREQ(a1->get_reg_name(BA1 + 0x210), "MINIMCDS_FIFOCTL");
    EXPECT_FALSE(a1->set_reg(0xF0038000, 1));  // no trigger bus on 0x320
    // The read at 0xF0020028 also fails on 0x320; the TC27x row of the API test writes a
    // trigger-bus value to that address.
    EXPECT_FALSE(a1->get_reg(0xF0020028, &v));

    // The A-step reports version 0x320, yet its register names sit at BA2.
    auto astep = model(TC39X_A);
    EXPECT_EQ(astep->get_mcds_version(), 0x320u);
    EXPECT_STREQ(astep->get_reg_name(BA2 + 0x210), "MINIMCDS_FIFOCTL");

    // A fresh model refuses writes until init; a read-only one too.
    CMcdsConfigRegsMm fresh;
    EXPECT_FALSE(fresh.set_reg(BA2 + 0x14, 1));
    // After set_read_only(true) even the write that succeeded above is refused.
    m->set_read_only(true);
    EXPECT_FALSE(m->set_reg(BA2 + 0x14, 1));
}

// Data trace modes: the read-data action exists only on 0x420; the TC39x A-step uses
// the first-generation actions at second-generation addresses.
TEST(MiniMcds, DataTraceActionsByVersion)
{
    // The expected images of MCXACT29 and MCXACT30 for each device. A zero means the action is
    // left unset; MCXACT27 and MCXACT28 are expected to read 0xC9C8 on every row.
    struct Row {
        uint32_t device;
        uint32_t act29, act30;
    };
    // Both 0x320 devices, TC29X and the TC39X A-step, leave MCXACT30 at zero.
    const Row rows[] = {{TC38X, 0xC9C8, 0xC9C8}, {TC29X, 0xC9C8, 0}, {TC39X_A, 0xC9C8, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.device);
        auto m = model(r.device);
        // The POB must be allocated first, because model leaves POB 0 observing nothing.
        ASSERT_TRUE(m->allocate_ob(MCTRL_OPOINT_CPU1));
        pelra_dtu_ctrl_st d;
        pelra_dtu_ctrl_st_init(&d);
        d.tq.obdtm = MCTRL_OBDTM_ADRW;
        d.tq.rqdop = MCTRL_RQDOP_IN;
        d.tq.ar_data[0] = {MCTRL_RANGE_IN, 0x1000, 0x1FFF};
        m->set_pob_dtu_ctrl(0, &d);
        EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT27), 0xC9C8u);
        EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT28), 0xC9C8u);
        EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT29), r.act29);
        EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT30), r.act30);
        pelra_dtu_ctrl_st back;
        // The read-back is decoded from the register image, so each field checked here must
        // survive the encoding.
        m->get_pob_dtu_ctrl(0, &back);
        EXPECT_EQ(back.tq.obdtm, MCTRL_OBDTM_ADRW);
        EXPECT_EQ(back.tq.rqdop, MCTRL_RQDOP_IN);
        EXPECT_EQ(back.tq.ar_data[0].ctrl, MCTRL_RANGE_IN);
        EXPECT_EQ(back.tq.ar_data[0].start, 0x1000u);
        EXPECT_EQ(back.tq.ar_data[0].end, 0x1FFFu);

        // Read data and addresses only: not on 0x320, where the record is refused whole.
        pelra_dtu_ctrl_st adr = d;
        adr.tq.obdtm = MCTRL_OBDTM_ADR;
        m->set_pob_dtu_ctrl(0, &adr);
        m->get_pob_dtu_ctrl(0, &back);
        // On 0x420 the ADR mode reads back as set. On 0x320 (act30 == 0) the record is refused, so
        // the ADRW record from before is still in place.
        EXPECT_EQ(back.tq.obdtm, r.act30 ? MCTRL_OBDTM_ADR : MCTRL_OBDTM_ADRW);

        // The initialised record reads back as initialised.
        pelra_dtu_ctrl_st init;
        pelra_dtu_ctrl_st_init(&init);
        m->set_pob_dtu_ctrl(0, &init);
        m->get_pob_dtu_ctrl(0, &back);
        // memcmp compares every byte of the struct, so decoding must reproduce the initialised
        // record exactly, not only the fields it encodes.
        EXPECT_EQ(0, std::memcmp(&back, &init, sizeof(init)));
    }
}

TEST(MiniMcds, DataTrigger)
{
    auto m = model(TC38X);
    ASSERT_TRUE(m->allocate_ob(MCTRL_OPOINT_CPU0));
    pelra_dtu_ctrl_st d;
    pelra_dtu_ctrl_st_init(&d);
    d.trig.tgact = MCTRL_TGACT_TRACE_REC;
    d.trig.ar = {MCTRL_RANGE_IN, 0x2000, 0x1000};  // bounds in either order
    d.trig.acctp = MCTRL_ACCTP_WRITE;
    m->set_pob_dtu_ctrl(0, &d);
    // The swapped bounds are normalised: TCXEABND1 and TCXEARNG1 both read 0x1000, and the
    // read-back restores start 0x1000 and end 0x2000.
    EXPECT_EQ(m->get_image(RS_MINIMCDS_TCXEABND1), 0x1000u);
    EXPECT_EQ(m->get_image(RS_MINIMCDS_TCXEARNG1), 0x1000u);
    EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT12), 0xCA00u);
    // Only bits 8 to 15 of MCXACT22 are checked.
    EXPECT_EQ((m->get_image(RS_MINIMCDS_MCXACT22) >> 8) & 0xFF, 0xCAu);
    pelra_dtu_ctrl_st back;
    m->get_pob_dtu_ctrl(0, &back);
    EXPECT_EQ(back.trig.tgact, MCTRL_TGACT_TRACE_REC);
    EXPECT_EQ(back.trig.ar.start, 0x1000u);
    EXPECT_EQ(back.trig.ar.end, 0x2000u);
    EXPECT_EQ(back.trig.acctp, MCTRL_ACCTP_WRITE);
    // Watchpoint 7 of the observed CPU reports the data trigger together with trigger-trace info,
    // which matches TRACE_REC.
    const mcr_watchp_info_st* wi = m->get_watchp_info(MCTRL_OPOINT_CPU0, 7);
    ASSERT_NE(wi, nullptr);
    EXPECT_STREQ(wi->oper, "Trig CPU Data");
    EXPECT_EQ(wi->info, MCR_WATCHP_INFO_TRIGGER_TRACE);

    // The action registers decide: a watchpoint action alone reads WATCHPOINT.
    ASSERT_TRUE(m->set_reg(BA2 + mm_reg_mod_get_addr(RS_MINIMCDS_MCXEVT10), 0));
    ASSERT_TRUE(m->set_reg(BA2 + mm_reg_mod_get_addr(RS_MINIMCDS_MCXACT22), 0));
    m->get_pob_dtu_ctrl(0, &back);
    EXPECT_EQ(back.trig.tgact, MCTRL_TGACT_WATCHPOINT);
}

TEST(MiniMcds, ProgramTraceAndIpTrigger)
{
    auto m = model(TC38X);
    ASSERT_TRUE(m->allocate_ob(MCTRL_OPOINT_CPU2));
    // Each action is written in turn to the same POB, so every iteration overwrites the previous
    // record, and the read-back must return the action just set.
    for (mctrl_tgact_et t : {MCTRL_TGACT_DISABLED, MCTRL_TGACT_TRACE_REC, MCTRL_TGACT_WATCHPOINT,
                             MCTRL_TGACT_WP_WITH_TS, MCTRL_TGACT_TIMESTAMP, MCTRL_TGACT_COND_4DT}) {
        SCOPED_TRACE(static_cast<int>(t));
        pelra_ptu_ctrl_st p{};
        p.pobptm = MCTRL_POBPTM_FLOW;
        p.tgact = t;
        p.ar_ip_tg = {MCTRL_RANGE_OO, 0x80000000, 0x80000FFF};
        p.ar_ip[0] = {MCTRL_RANGE_IN, 0x80001000, 0x80001FFF};
        m->set_pob_ptu_ctrl(0, &p);
        pelra_ptu_ctrl_st back;
        m->get_pob_ptu_ctrl(0, &back);
        EXPECT_EQ(back.pobptm, MCTRL_POBPTM_FLOW);
        EXPECT_EQ(back.tgact, t);
        EXPECT_EQ(back.ar_ip[0].ctrl, MCTRL_RANGE_IN);
        EXPECT_EQ(back.ar_ip[0].end, 0x80001FFFu);
        // With the action DISABLED the trigger range is not checked, so its ctrl is compared only
        // for the other actions.
        if (t != MCTRL_TGACT_DISABLED) {
            EXPECT_EQ(back.ar_ip_tg.ctrl, MCTRL_RANGE_OO);
        }
        if (t == MCTRL_TGACT_WP_WITH_TS) {
            EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT11), 0xCBu);
            EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT4) & 0xFF, 0x4Bu);
        }
        if (t == MCTRL_TGACT_TIMESTAMP) {
            // OR-ing with 0xC hides bits 2 and 3, so every other bit of MCXEVT11 must be set;
            // MCXACT11 is cleared for a timestamp-only action.
            EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXEVT11) | 0xC, 0xFFFFFFFFu);
            EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT11), 0u);
        }
    }
    // These checks run after the loop, while the COND_4DT record with flow mode is still in place.
    EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT31), 0xC2000000u);  // flow action of 0x420
    EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT33), 0xC9C8u);
    // A value-initialised record switches program trace off, and TCXIPRNG0 then reads 0xFFFFFFFE.
    pelra_ptu_ctrl_st off{};
    m->set_pob_ptu_ctrl(0, &off);
    EXPECT_EQ(m->get_image(RS_MINIMCDS_TCXIPRNG0), 0xFFFFFFFEu);

    // A record the miniMCDS cannot express is refused whole.
    pelra_ptu_ctrl_st two{};
    two.pobptm = MCTRL_POBPTM_INSTR;
    two.ar_ip[1] = {MCTRL_RANGE_IN, 0, 0x10};
    // The flag is reset first, so get_flag_has_changed shows whether the refused record (a second
    // IP range, ar_ip[1]) touched any register.
    m->reset_flag_has_changed();
    m->set_pob_ptu_ctrl(0, &two);
    EXPECT_FALSE(m->get_flag_has_changed());
    EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT31), 0u);

    // A POB that observes no CPU gets everything written as disabled.
    m->set_pob_opoint(0, MCTRL_OPOINT_DISABLED);
    // POB 0 is freed just before, and allocate_ob then places LMU0 on it.
    ASSERT_TRUE(m->allocate_ob(MCTRL_OPOINT_LMU0));
    pelra_ptu_ctrl_st instr{};
    instr.pobptm = MCTRL_POBPTM_INSTR;
    m->set_pob_ptu_ctrl(0, &instr);
    EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT31), 0u);
}

TEST(MiniMcds, RecordBufferAndTimeStamps)
{
    auto m = model(TC38X);
    // The FIFOPRE image expected for each trigger position, rising from 0x400 at 10 percent to
    // 0x1FE0 at END; START gives 0.
    const struct {
        mctrl_tritra_et pos;
        uint32_t pre;
    } circ[] = {{MCTRL_TRITRA_10, 0x400}, {MCTRL_TRITRA_30, 0x980}, {MCTRL_TRITRA_60, 0x1320},
                {MCTRL_TRITRA_90, 0x1CC0}, {MCTRL_TRITRA_END, 0x1FE0}, {MCTRL_TRITRA_START, 0}};
    for (const auto& c : circ) {
        // The first three fields and TCM are not honoured. For every position the read-back
        // reports TRAM, a start of 0, 8 kB (the 8192 bytes above) and a base of 0x98000000.
        mctrl_recbuf_ctrl_st rc{100, 64, 0x12345678, MCTRL_RECBUF_CIRCULAR, c.pos, MCTRL_RECBUF_TCM};
        m->set_recbuf(&rc);
        EXPECT_EQ(m->get_image(RS_MINIMCDS_FIFOPRE), c.pre);
        mctrl_recbuf_ctrl_st back;
        m->get_recbuf(&back);
        EXPECT_EQ(back.mctrl_recbuf, MCTRL_RECBUF_CIRCULAR);
        EXPECT_EQ(back.mctrl_tritra, c.pos);
        EXPECT_EQ(back.mem_type, MCTRL_RECBUF_TRAM);
        EXPECT_EQ(back.addr_kb_start, 0u);
        EXPECT_EQ(back.size_kb, 8u);
        EXPECT_EQ(back.base_addr, 0x98000000u);
    }
    // A loaded FIFOPRE at or beyond the top of the window reads END, like any position near the top.
    for (uint32_t pre : {0x1FFFu, 0x2000u, 0xFFFFFFE0u}) {
        // The image keeps the raw value written. The decoder still maps it to END, so even
        // 0xFFFFFFE0 does not yield a position past the window.
        ASSERT_TRUE(m->set_reg(BA2 + mm_reg_mod_get_addr(RS_MINIMCDS_FIFOPRE), pre));
        ASSERT_EQ(m->get_image(RS_MINIMCDS_FIFOPRE), pre);
        mctrl_recbuf_ctrl_st loaded;
        m->get_recbuf(&loaded);
        EXPECT_EQ(loaded.mctrl_recbuf, MCTRL_RECBUF_CIRCULAR) << pre;
        EXPECT_EQ(loaded.mctrl_tritra, MCTRL_TRITRA_END) << pre;
    }
    // FIFO_IFSD writes MCXACT24 as 0xC7 and all ones to MCXEVT2, and it names watchpoint 5 of the
    // MCDS "IFSD".
    mctrl_recbuf_ctrl_st ifsd{0, 0, 0, MCTRL_RECBUF_FIFO_IFSD, MCTRL_TRITRA_END, MCTRL_RECBUF_UNDEFINED};
    m->set_recbuf(&ifsd);
    EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT24), 0xC7u);
    EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXEVT2), 0xFFFFFFFFu);
    mctrl_recbuf_ctrl_st back;
    m->get_recbuf(&back);
    EXPECT_EQ(back.mctrl_recbuf, MCTRL_RECBUF_FIFO_IFSD);
    const mcr_watchp_info_st* wi = m->get_watchp_info(MCTRL_OPOINT_MCDS, 5);
    ASSERT_NE(wi, nullptr);
    EXPECT_STREQ(wi->oper, "IFSD");
    // OCDS suspend cannot trigger in FIFO_IFSD.
    m->set_tg_ocds_sus(MCTRL_TGACT_TRACE_REC);
    // t starts as COMPLEX, so the check also proves that get_tg_ocds_sus wrote its output.
    mctrl_tgact_et t = MCTRL_TGACT_COMPLEX;
    m->get_tg_ocds_sus(&t);
    EXPECT_EQ(t, MCTRL_TGACT_DISABLED);

    mctrl_recbuf_ctrl_st stop{0, 0, 0, MCTRL_RECBUF_STOP_FULL, MCTRL_TRITRA_END, MCTRL_RECBUF_UNDEFINED};
    // Changing mode to STOP_FULL returns each listed register that the IFSD mode used to its value
    // in mm_reg_mod_reset_value.
    m->set_recbuf(&stop);
    for (uint16_t sel : {RS_MINIMCDS_MCXACT10, RS_MINIMCDS_MCXCCL7, RS_MINIMCDS_MCXEVT7, RS_MINIMCDS_MCXACT24,
                         RS_MINIMCDS_MCXACT37, RS_MINIMCDS_FIFOWARN1})
        EXPECT_EQ(m->get_image(sel), mm_reg_mod_reset_value[sel]) << sel;
    // In STOP_FULL the OCDS suspend trigger is accepted.
    m->set_tg_ocds_sus(MCTRL_TGACT_TRACE_REC);
    m->get_tg_ocds_sus(&t);
    EXPECT_EQ(t, MCTRL_TGACT_TRACE_REC);
    m->get_recbuf(&back);
    EXPECT_EQ(back.mctrl_recbuf, MCTRL_RECBUF_STOP_FULL);

    // A reset trigger with a watchpoint action is not kept; it reads back DISABLED.
    m->set_tg_reset(MCTRL_TGACT_WATCHPOINT);
    m->get_tg_reset(&t);
    EXPECT_EQ(t, MCTRL_TGACT_DISABLED);

    mctrl_recbuf_ctrl_st iftg{0, 0, 0, MCTRL_RECBUF_FIFO_IFTG, MCTRL_TRITRA_END, MCTRL_RECBUF_UNDEFINED};
    m->set_recbuf(&iftg);
    // In FIFO_IFTG a request for TICKS reads back as R_AND_TICKS, and the timestamp actions land
    // in MCXACT0 and MCXACT21.
    m->set_mcx_time(MCTRL_TIME_TICKS);
    EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT0), 0x5Fu);
    EXPECT_EQ(m->get_image(RS_MINIMCDS_MCXACT21), 0xA70000u);
    EXPECT_EQ(m->get_mcx_time(), MCTRL_TIME_R_AND_TICKS);

    mctrl_trg_delay_ctrl_st delay{MCTRL_DELAYED_TRG_CLK, 100};
    // The call reports success, yet the read-back shows the delay disabled with 0, so only the
    // read-back tells whether a setting took effect.
    EXPECT_EQ(m->set_mcx_delay_trigger(delay), ORVO_RET_SUCCESS);
    m->get_mcx_delay_trigger(&delay);
    EXPECT_EQ(delay.mctrl_delay, MCTRL_DELAYED_TRG_DIS);
    EXPECT_EQ(delay.delay, 0u);
}

TEST(MiniMcds, ObservationBlock)
{
    auto a1 = model(TC29X);
    // 0x320 has no trigger bus, so OTGB cannot be allocated. POB 0 stays DISABLED, and the COMPLEX
    // sentinel shows that get_pob_opoint wrote it.
    EXPECT_FALSE(a1->allocate_ob(MCTRL_OPOINT_OTGB));
    mctrl_opoint_et op = MCTRL_OPOINT_COMPLEX;
    a1->get_pob_opoint(0, &op);
    EXPECT_EQ(op, MCTRL_OPOINT_DISABLED);
    EXPECT_TRUE(a1->allocate_ob(MCTRL_OPOINT_CPU2));
    // On 0x320 the CPU selection lands in bits 16 to 18 of MUX; on 0x420 it lands in the low
    // nibble and in the low half of MUX_TC_RC.
    EXPECT_EQ((a1->get_image(RS_MINIMCDS_MUX) >> 16) & 7, 3u);
    EXPECT_FALSE(a1->allocate_ob(MCTRL_OPOINT_CPU1));  // one POB only

    auto m = model(TC38X);
    EXPECT_TRUE(m->allocate_ob(MCTRL_OPOINT_SRICPU1));
    EXPECT_EQ(m->get_image(RS_MINIMCDS_MUX) & 0xF, 2u);
    EXPECT_EQ(m->get_image(RS_MINIMCDS_MUX_TC_RC) & 0xFFFF, 0x8u);
    // The access masks hide the sideband at reset; data trace of a non-CPU point opens them.
    EXPECT_EQ(m->get_sideband_valid(MCTRL_OPOINT_SRICPU1), 0);
    pelra_dtu_ctrl_st d;
    pelra_dtu_ctrl_st_init(&d);
    d.tq.obdtm = MCTRL_OBDTM_A_RW;
    m->set_pob_dtu_ctrl(0, &d);
    // A_RW data trace of SRICPU1 opens the masks to 12 for SRICPU2 as well, while CPU1 stays at 0.
    EXPECT_EQ(m->get_sideband_valid(MCTRL_OPOINT_SRICPU1), 12);
    EXPECT_EQ(m->get_sideband_valid(MCTRL_OPOINT_SRICPU2), 12);  // observed by no block
    EXPECT_EQ(m->get_sideband_valid(MCTRL_OPOINT_CPU1), 0);
    // Retargeting POB 0 to OTGB clears the low half of MUX_TC_RC, and get_ob_index then finds OTGB
    // at index 0.
    m->set_pob_opoint(0, MCTRL_OPOINT_OTGB);
    EXPECT_EQ(m->get_image(RS_MINIMCDS_MUX_TC_RC) & 0xFFFF, 0u);
    EXPECT_EQ(m->get_ob_index(MCTRL_OPOINT_OTGB, nullptr), 0);
    EXPECT_EQ(mcrm_pob_get_opoint_a2g_cpu(4, 0x3u << 6), MCTRL_OPOINT_COMPLEX);
    EXPECT_EQ(mcrm_pob_get_opoint_a2g_cpu(7, 0), MCTRL_OPOINT_COMPLEX);
}

// A model rebuilt from another's write sequence refreshes its watchpoint records.
TEST(MiniMcds, DerivedDataAfterLoading)
{
    auto m = model(TC38X);
    ASSERT_TRUE(m->allocate_ob(MCTRL_OPOINT_CPU3));
    pelra_ptu_ctrl_st p{};
    p.pobptm = MCTRL_POBPTM_FUNC;
    p.tgact = MCTRL_TGACT_WATCHPOINT;
    p.ar_ip_tg = {MCTRL_RANGE_IN, 0x80000000, 0x8000000F};
    m->set_pob_ptu_ctrl(0, &p);
    pelra_dtu_ctrl_st d;
    pelra_dtu_ctrl_st_init(&d);
    d.trig.tgact = MCTRL_TGACT_WP_WITH_TS;
    m->set_pob_dtu_ctrl(0, &d);
    m->set_tg_ocds_sus(MCTRL_TGACT_TRACE_REC);

    // num carries the capacity in and the count written out.
    uint32_t a[MCDS_MAX_NUM_REGS], v[MCDS_MAX_NUM_REGS];
    const char* n[MCDS_MAX_NUM_REGS];
    uint16_t num = MCDS_MAX_NUM_REGS;
    m->get_config_reg_sequence(a, v, n, &num, ORVO_CRSV_NO_FRILLS);
    ASSERT_GT(num, 0);

    // r gets init but no init_regs; its register state comes only from replaying the sequence. set
    // reports how many writes were accepted, and all must be.
    auto r = std::make_unique<CMcdsConfigRegsMm>();
    r->init(TC38X);
    uint16_t set = 0;
    EXPECT_TRUE(r->set_regs(a, v, num, &set));
    EXPECT_EQ(set, num);
    // Called after set_regs, so that the watchpoint records checked below are built from the
    // replayed image.
    r->update_derived_data();
    const mcr_watchp_info_st* ip = r->get_watchp_info(MCTRL_OPOINT_MCDS, 6);
    ASSERT_NE(ip, nullptr);
    EXPECT_STREQ(ip->oper, "Trig CPU IP");
    // The observed CPU is recovered from the replayed registers, not from an allocate_ob call on
    // r.
    EXPECT_EQ(ip->opoint, MCTRL_OPOINT_CPU3);
    const mcr_watchp_info_st* data = r->get_watchp_info(MCTRL_OPOINT_CPU3, 7);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->oper, "Trig CPU Data");
    const mcr_watchp_info_st* sus = r->get_watchp_info(MCTRL_OPOINT_MCDS, 4);
    ASSERT_NE(sus, nullptr);
    EXPECT_STREQ(sus->oper, "Trig OCDS Suspend");
    EXPECT_EQ(sus->info, MCR_WATCHP_INFO_TRIGGER_TRACE);
    // set_tg_reset was never used on the source, so there is no reset watchpoint, and a DISABLED
    // point has none at all.
    EXPECT_EQ(r->get_watchp_info(MCTRL_OPOINT_MCDS, MCR_WATCHP_MVIRT_RESET), nullptr);
    EXPECT_EQ(r->get_watchp_info(MCTRL_OPOINT_DISABLED, 0), nullptr);
    pelra_ptu_ctrl_st back;
    r->get_pob_ptu_ctrl(0, &back);
    EXPECT_EQ(back.pobptm, MCTRL_POBPTM_FUNC);
    bool st = true;
    uint16_t sh = 1, vsh = 1;
    // st starts true, so the test proves get_pob_cft_config cleared it; sh and vsh are not
    // checked.
    EXPECT_TRUE(r->get_pob_cft_config(0, &st, &sh, &vsh));
    EXPECT_FALSE(st);
}

// Parallel vectors holding one register sequence. find returns the first index where both address
// and value match, or npos.
struct Seq {
    std::vector<uint32_t> addr, value;
    std::vector<std::string> name;
    size_t find(uint32_t a, uint32_t v) const
    {
        for (size_t i = 0; i < addr.size(); ++i)
            if (addr[i] == a && value[i] == v) return i;
        return std::string::npos;
    }
};

// Copies num entries of the chosen variant into a Seq and turns null names into "<null>", so that
// names can be compared as strings.
Seq sequence(CMcdsConfigRegsMm& m, orvo_crsv_et crsv)
{
    uint32_t a[MCDS_MAX_NUM_REGS], v[MCDS_MAX_NUM_REGS];
    const char* n[MCDS_MAX_NUM_REGS];
    uint16_t num = MCDS_MAX_NUM_REGS;
    m.get_config_reg_sequence(a, v, n, &num, crsv);
    Seq s;
    for (uint16_t i = 0; i < num; ++i) {
        s.addr.push_back(a[i]);
        s.value.push_back(v[i]);
        s.name.push_back(n[i] ? n[i] : "<null>");
    }
    return s;
}

TEST(MiniMcds, SequenceNamesAndCapacity)
{
    auto m = model(TC38X);
    const Seq s = sequence(*m, ORVO_CRSV_HOT);
    // The clock write (BA2, 0) must come before the first all-ones fill of the trace RAM at
    // 0xB8000000.
    const size_t clc = s.find(BA2, 0);
    const size_t bot = s.find(0xB8000000, 0xFFFFFFFF);
    ASSERT_NE(clc, std::string::npos);
    ASSERT_NE(bot, std::string::npos);
    EXPECT_LT(clc, bot);
    const char* const fills[] = {"TRAM @FIFOBOT", "TRAM @FIFOBOT+4", "TRAM @FIFOBOT+8", "TRAM @FIFOBOT+12",
                                 "TRAM @FIFOBOT+16", "TRAM @FIFOTOP-31"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(s.name[bot + i], fills[i]);
    // The last fill address is 0xB8000000 + 0x1FFF - 31 = 0xB8001FE0.
    EXPECT_EQ(s.addr[bot + 5], 0xB8001FE0u);
    EXPECT_EQ(s.name[s.find(BA2 + 0x4, 0x12000000)], "MINIMCDS_OCS");

    uint32_t a[8], v[8];
    const char* n[8];
    uint16_t num = 8;
    // A capacity of 8 is too small: instead of a truncated list, num becomes 0 and a non-empty
    // error text is left.
    m->get_config_reg_sequence(a, v, n, &num, ORVO_CRSV_HOT);
    EXPECT_EQ(num, 0);
    EXPECT_STRNE(m->get_last_error(), "");
    // A changed MCXCCL7 brings MCXLMT7 at its reset value right behind it.
    ASSERT_TRUE(m->set_reg(BA2 + mm_reg_mod_get_addr(RS_MINIMCDS_MCXCCL7), 0x77));
    uint32_t ca[64], cv[64];
    uint32_t cn = 64;
    // cn carries the capacity of 64 in and the count out. at starts at cn, so a missing MCXCCL7
    // fails the ASSERT_LT that follows.
    m->get_cleanup_sequence(ca, cv, &cn);
    uint32_t at = cn;
    for (uint32_t i = 0; i < cn; ++i)
        if (ca[i] == BA2 + mm_reg_mod_get_addr(RS_MINIMCDS_MCXCCL7)) at = i;
    ASSERT_LT(at + 1, cn);
    EXPECT_EQ(cv[at], mm_reg_mod_reset_value[RS_MINIMCDS_MCXCCL7]);
    EXPECT_EQ(ca[at + 1], BA2 + mm_reg_mod_get_addr(RS_MINIMCDS_MCXLMT7));
    EXPECT_EQ(cv[at + 1], mm_reg_mod_reset_value[RS_MINIMCDS_MCXLMT7]);

    num = MCDS_MAX_NUM_REGS;
    uint32_t a2[MCDS_MAX_NUM_REGS], v2[MCDS_MAX_NUM_REGS];
    const char* n2[MCDS_MAX_NUM_REGS];
    // The DAPEA2G start variant yields no entries for the miniMCDS; the API test also refuses it.
    m->get_config_reg_sequence(a2, v2, n2, &num, ORVO_CRSV_DAPEA2G);
    EXPECT_EQ(num, 0);
}

}  // namespace
