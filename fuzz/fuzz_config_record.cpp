// Configuration records: the input is a record (after two control bytes) that
// rebuilds the model through mcr_init_with_mcdsc. Unless the first control byte is
// 0xFF, the header is made to name a device whose back-end this build holds (drawn
// from the device descriptors, so a new back-end joins by itself), the counts are
// brought inside the record and most addresses are aimed at the device's trace-unit
// registers of the device's MCDS instances and the outside registers the back-ends model, so
// that most inputs reach the model; 0xFF keeps the record as it stands. The second control byte gives the
// device step (bits 1..0), the start variant whose records go round ((byte / 4) mod 5)
// and, in bit 7, a pass of setters over what the record left. A model built from the
// record is asked every getter (through the model, also for blocks the device does not
// have, and through the exported functions) and the write and cleanup sequences of
// every start variant. Laws: a refused record leaves the model as it was; sequences
// fit their room and name their registers; a record the model wrote is accepted again,
// and record -> model -> record settles after one round.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "config_devices.h"
#include "fuzz_input.h"
#include "mcds_config_regs.h"
#include "mcds_config_regs_a3grc1.h"
#include "mcds_regs_a3g.h"
#include "orvo_lib_configurator.h"
#include "reg_name.h"

namespace {

constexpr orvo_crsv_et kVariants[] = {ORVO_CRSV_HOT,       ORVO_CRSV_HAR,     ORVO_CRSV_NO_START,
                                      ORVO_CRSV_NO_FRILLS, ORVO_CRSV_DAPEA2G, ORVO_CRSV_CLEANUP};

// A register of the trace module of a third-generation or RC1 device: of the MCDS instances
// the device has, or of the trace interface. (A record holding a register of an instance the
// device lacks is refused whole: aimed at every instance, few records would reach the model.)
uint16_t aim_selector(const mcds_device_des_t* des, uint32_t w)
{
    bool m0 = false, m1 = false;
    CMcdsConfigRegsA3gRc1::instances_of(des, &m0, &m1);
    constexpr uint32_t M1_NUM = RS_TM_T_TFIFREAD - RS_TM_M1_CLC;
    const uint32_t first = m0 ? 0 : RS_TM_M1_CLC;
    const uint32_t num = RS_TM_REG_NUM - first - (m1 ? 0 : M1_NUM);
    uint32_t sel = first + (w & 0xFFFF) % num;
    if (!m1 && sel >= RS_TM_M1_CLC) sel += M1_NUM;
    return static_cast<uint16_t>(sel);
}

// An address a record names: mostly registers of the trace unit, sometimes the per-CPU
// and outside registers the back-ends model, sometimes anything.
uint32_t aim_address(const mcds_device_des_t* des, uint32_t w)
{
    const bool blocks = des->aurix_gen == MKDT_A3G || des->aurix_gen == MKDT_RC1;
    switch (w >> 30) {
    case 0:
    case 1:
        if (blocks) return des->addr_mcds + mcdsxp_reg_mod_get_addr(aim_selector(des, w));
        return des->addr_mcds + (w & 0xFFFC);
    case 2: {
        static const uint32_t kOutside[] = {0xF881FD50, 0xF881FD54, 0xF899FD50, 0xF895FD54, 0xF881FD4C, 0xFA180068,
                                            0xFA1801A0, 0xF881F000, 0xFA010000, 0xFA053000, 0xFA101010, 0xFA000204};
        const uint32_t a = kOutside[w % (sizeof kOutside / sizeof kOutside[0])];
        if (a != 0xFA000204 || !blocks) return a;
        // FIFOBOT of the first instance the device has.
        bool m0 = false, m1 = false;
        CMcdsConfigRegsA3gRc1::instances_of(des, &m0, &m1);
        return m0 ? a : a + 0x40000;
    }
    default:
        return w;
    }
}

void aim_at_device(orvo_mcdsc_st& rec, uint8_t pick, uint8_t step)
{
    const auto& devices = orvo_fuzz::modelled_devices();
    if (devices.empty()) return;
    const mcds_device_des_t* des = devices[pick % devices.size()];
    orvo_fuzz::name_device(rec.hdr, des, step);
    rec.hdr.num_reg %= ORVO_MCDSC_MAX_NUM_REG + 1;
    rec.hdr.vsi %= ORVO_MCDSC_NUM_WORDS - rec.hdr.num_reg + 1;
    for (uint32_t i = 0; i < rec.hdr.num_reg; ++i) rec.d[i] = aim_address(des, rec.d[i]);
}

void check_text(const char* s, const char* what)
{
    if (s != nullptr && strnlen(s, 4096) == 4096) orvo_fuzz::fail(what);
}

void api_getters_of(mctrl_opoint_et op)
{
    mctrl_dienc_et dienc;
    pelra_dtu_ctrl_st dtu;
    pelra_dtu_ctrl_st_init(&dtu);
    mctrl_addr_range_st range;
    pelra_ptu_ctrl_st ptu;
    (void)pelra_get_dcu(op, &dienc);
    (void)pelra_get_dtu_ctrl(op, &dtu);
    (void)pelra_get_dtu_exclude_csa(op, &range);
    (void)pelra_get_ptu_ctrl(op, &ptu);
    check_text(pelra_get_error(), "error text");
    (void)Mcr->get_sideband_valid(op);
    for (uint32_t w = 0; w < MCR_WATCHP_PER_OB_MAX_NUM + 4; ++w) {
        if (const mcr_watchp_info_st* wi = Mcr->get_watchp_info(op, w)) {
            check_text(wi->oper, "watchpoint name");
            check_text(wi->comment, "watchpoint comment");
        }
    }
}

void every_getter(const orvo_mcdsc_st& rec, uint8_t op_a, uint8_t op_b)
{
    CMcdsConfigRegs& m = *Mcr;
    mctrl_recbuf_ctrl_st rc;
    m.get_recbuf(&rc);
    uint32_t a = 0, b = 0;
    m.get_trace_buf_range(&a, &b);
    m.get_emem_rv_bitmasks(&a, &b);
    (void)m.get_mcx_time();
    mctrl_trg_delay_ctrl_st delay;
    m.get_mcx_delay_trigger(&delay);
    mctrl_perf_cnt_st perf;
    m.get_performance_counters(&perf);
    mctrl_otgb_ctrl_st otgb;
    m.get_otgb_ctrl(&otgb);
    mctrl_otgb_src_et otgb_src[2];
    m.get_otgb_src(otgb_src);
    mctrl_tgact_et tg;
    m.get_tg_reset(&tg);
    m.get_tg_ocds_sus(&tg);
    // Observation blocks, also those the device does not have.
    for (uint32_t i = 0; i < std::max<uint32_t>(m.get_num_pob(), 8); ++i) {
        mctrl_opoint_et op;
        m.get_pob_opoint(i, &op);
        bool cft_static = false;
        uint16_t shrt = 0, vshrt = 0;
        (void)m.get_pob_cft_config(i, &cft_static, &shrt, &vshrt);
        (void)m.get_sideband_valid(static_cast<mctrl_opoint_et>(i * 32 + 20));
    }
    for (uint32_t i = 0; i < m.get_num_bob_sri(); ++i) {
        mctrl_opoint_et op;
        m.get_bob_sri_opoint(i, &op);
        (void)m.get_bob_sri_config(i);
    }
    if (m.get_num_bob_sri() != 0) {
        mcr_dtu_ctrl_stdsw_st stdsw;
        m.get_bob_dtu_ctrl_stdsw(0, &stdsw);
    }

    for (pelra_tg_type_et t : {PELRA_TGT_RESET, PELRA_TGT_OCDS_SUS, PELRA_TGT_BUS_ERR}) (void)pelra_get_tg(t, &tg);
    (void)pelra_get_recbuf(&rc);
    (void)pelra_get_recbuf_with_delay(&rc, &delay);
    mctrl_time_et time;
    (void)pelra_get_mcx_time(&time);
    (void)pelra_get_performance_counters(&perf);
    (void)pelra_get_otgb_ctrl(&otgb);

    const mctrl_opoint_et* active = nullptr;
    const uint32_t n = m.get_active_opoints(&active);
    const std::vector<mctrl_opoint_et> points(active, active + n);
    for (mctrl_opoint_et op : points) api_getters_of(op);
    for (mctrl_opoint_et op : {MCTRL_OPOINT_MCDS, MCTRL_OPOINT_SPB, mctrl_opoint_et(op_a), mctrl_opoint_et(op_b)})
        api_getters_of(op);

    for (uint32_t i = 0; i < rec.hdr.num_reg && i < 64; ++i) {
        const uint32_t addr = rec.d[i];
        uint32_t v = 0;
        (void)m.get_reg(addr, &v);
        (void)pelra_get_reg(addr, &v);
        check_text(m.get_reg_name(addr), "register name");
        (void)m.get_reg_reset_value(addr);
    }
}

void sequences(orvo_crsv_et extra)
{
    std::vector<uint32_t> addr(MCDS_MAX_NUM_REGS), value(MCDS_MAX_NUM_REGS);
    std::vector<const char*> name(MCDS_MAX_NUM_REGS);
    for (orvo_crsv_et crsv : {kVariants[0], kVariants[1], kVariants[2], kVariants[3], kVariants[4], kVariants[5], extra}) {
        uint16_t num = MCDS_MAX_NUM_REGS;
        Mcr->get_config_reg_sequence(addr.data(), value.data(), name.data(), &num, crsv);
        if (num > MCDS_MAX_NUM_REGS) orvo_fuzz::fail("sequence longer than its room");
        for (uint16_t i = 0; i < num; ++i) check_text(name[i], "register name in a sequence");
    }
    uint32_t num = MCDS_MAX_NUM_REGS;
    Mcr->get_cleanup_sequence(addr.data(), value.data(), &num);
    if (num > MCDS_MAX_NUM_REGS) orvo_fuzz::fail("cleanup sequence longer than its room");
    // Every value of the variant through the exported function: the variants a model
    // does not serve are refused without a record.
    for (uint32_t crsv = 0; crsv < 16; ++crsv) {
        const orvo_mcdsc_st* r = nullptr;
        const orvo_mcdsc_st* c = nullptr;
        if (pelra_get_mcdsconfig(static_cast<orvo_crsv_et>(crsv), &r, &c) == ORVO_RET_SUCCESS) {
            if (orvo_mcdsc_size(r) == 0 || orvo_mcdsc_size(c) == 0) orvo_fuzz::fail("record out of bounds");
        } else if (r != nullptr) {
            orvo_fuzz::fail("a refused variant handed out a record");
        }
    }
}

// Setters over whatever the record left, each with what its getter answered.
void setters()
{
    const mctrl_opoint_et* ops = nullptr;
    if (pelra_get_active_opoints(&ops) > 0) {
        const mctrl_opoint_et op = ops[0];
        pelra_dtu_ctrl_st dtu;
        pelra_dtu_ctrl_st_init(&dtu);
        (void)pelra_get_dtu_ctrl(op, &dtu);
        (void)pelra_set_dtu_ctrl(op, &dtu);
        pelra_ptu_ctrl_st ptu;
        (void)pelra_get_ptu_ctrl(op, &ptu);
        (void)pelra_set_ptu_ctrl(op, &ptu);
    }
    mctrl_recbuf_ctrl_st rc;
    (void)pelra_get_recbuf(&rc);
    (void)pelra_set_recbuf(&rc);
}

// Loads a record the model wrote and has the new model write the same variant again.
void reload(orvo_crsv_et crsv, orvo_mcdsc_st* rec, orvo_mcdsc_st* cleanup)
{
    const char* why = nullptr;
    if (mcr_init_with_mcdsc(rec, &why) != ORVO_RET_SUCCESS) orvo_fuzz::fail("a record the model wrote is refused");
    const orvo_mcdsc_st* r = nullptr;
    const orvo_mcdsc_st* c = nullptr;
    if (!Mcr->get_mcdsconfig(crsv, &r, &c)) orvo_fuzz::fail("the reloaded model refuses the variant");
    *rec = *r;
    *cleanup = *c;
}

// record -> model -> record. A record leaves out the registers at their reset values,
// and a loaded model starts from its initial image (which differs from the reset values
// in the MCX event registers), so the first record may still change; from the second
// one on it must stay as it is.
void round_trip(orvo_crsv_et crsv)
{
    const orvo_mcdsc_st* r = nullptr;
    const orvo_mcdsc_st* c = nullptr;
    if (!Mcr->get_mcdsconfig(crsv, &r, &c)) {
        if (r != nullptr) orvo_fuzz::fail("a refused variant handed out a record");
        return;
    }
    static orvo_mcdsc_st rec, cleanup, rec2, cleanup2;
    rec = *r;
    cleanup = *c;
    reload(crsv, &rec, &cleanup);
    rec2 = rec;
    cleanup2 = cleanup;
    reload(crsv, &rec2, &cleanup2);
    if (std::memcmp(&rec, &rec2, sizeof rec) != 0) orvo_fuzz::fail("record -> model -> record changed the record");
    if (std::memcmp(&cleanup, &cleanup2, sizeof cleanup) != 0)
        orvo_fuzz::fail("record -> model -> record changed the cleanup record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvo_fuzz::Input in(data, size);
    const uint8_t pick = in.u8();
    const uint8_t flags = in.u8();

    static orvo_mcdsc_st rec;
    std::memset(&rec, 0, sizeof rec);
    std::memcpy(&rec, in.rest(), std::min(sizeof rec, in.rest_size()));
    if (pick != 0xFF) aim_at_device(rec, pick, flags);

    const CMcdsConfigRegs* before = Mcr;
    const char* why = nullptr;
    if (mcr_init_with_mcdsc(&rec, &why) != ORVO_RET_SUCCESS) {
        if (why == nullptr) orvo_fuzz::fail("refused without a reason");
        if (Mcr != before) orvo_fuzz::fail("a refused record replaced the model");
        return 0;
    }
    if (Mcr == nullptr) orvo_fuzz::fail("accepted record without a model");
    // The chip register names of the device, as pelra_init loads them (once per device:
    // loading sorts the whole table).
    static uint32_t names_loaded = 0;
    if (rec.hdr.device_type != names_loaded) {
        RegName.init(rec.hdr.device_type);
        names_loaded = rec.hdr.device_type;
    }

    every_getter(rec, uint8_t(rec.hdr.reserved32[0]), uint8_t(rec.hdr.reserved32[1]));
    sequences(orvo_crsv_et(rec.hdr.crsv));
    round_trip(kVariants[(flags >> 2) % 5]);
    if (flags & 0x80) {
        setters();
        every_getter(rec, uint8_t(rec.hdr.reserved32[0]), uint8_t(rec.hdr.reserved32[1]));
    }
    return 0;
}
