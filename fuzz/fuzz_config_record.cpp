// Configuration records: the input is a record (after two control bytes) that
// rebuilds the model through mcr_init_with_mcdsc. Unless the first control byte is
// 0xFF, the header is made to name a device whose back-end this build holds (drawn
// from the device descriptors, so a new back-end joins by itself) and the counts are
// brought inside the record, so that most inputs reach the model; 0xFF keeps the
// header as it stands. The second control byte gives the device step and the start
// variant whose records go round. A model built from the record is asked every
// getter and the write and cleanup sequences of every start variant. Laws: a refused
// record leaves the model as it was; sequences fit their room and name their
// registers; a record the model wrote is accepted again, and record -> model ->
// record settles after one round.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "mcds/mcds_control.h"
#include "mcds_config_regs.h"
#include "orvo_lib_configurator.h"
#include "reg_name.h"

namespace {

constexpr orvo_crsv_et kVariants[] = {ORVO_CRSV_HOT,       ORVO_CRSV_HAR,     ORVO_CRSV_NO_START,
                                      ORVO_CRSV_NO_FRILLS, ORVO_CRSV_DAPEA2G, ORVO_CRSV_CLEANUP};

// Descriptors of the devices this build has a back-end for.
const std::vector<const mcds_device_des_t*>& modelled_devices()
{
    static const std::vector<const mcds_device_des_t*> list = [] {
        std::vector<const mcds_device_des_t*> l;
        for (uint32_t i = 0; i < mdd_all_num; ++i)
            if (mdd_all[i]->mcds_version != 0 && mcr_backend_available(mdd_all[i]->mcds_version)) l.push_back(mdd_all[i]);
        return l;
    }();
    return list;
}

uint32_t generic_code(const mcds_device_des_t* des)
{
    const bool mini = mcds_version_is_minimcds(des->mcds_version);
    switch (des->aurix_gen) {
    case MKDT_A1G: return mini ? MCDS_DEVICE_TYPE_A1G_MM : MCDS_DEVICE_TYPE_A1G_ED;
    case MKDT_A2G: return mini ? MCDS_DEVICE_TYPE_A2G_MM : MCDS_DEVICE_TYPE_A2G_ED;
    case MKDT_A3G: return MCDS_DEVICE_TYPE_A3G;
    default: return MCDS_DEVICE_TYPE_RC1;
    }
}

void aim_at_device(orvo_mcdsc_st& rec, uint8_t pick, uint8_t step)
{
    const auto& devices = modelled_devices();
    if (devices.empty()) return;
    const mcds_device_des_t* des = devices[pick % devices.size()];
    rec.hdr.mcds_device = generic_code(des);
    // The step sits in the top nibble of the device code.
    rec.hdr.device_type = (des->device_type & 0x0FFFFFFFu) | uint32_t(step & 0x3) << 28;
    rec.hdr.num_reg %= ORVO_MCDSC_MAX_NUM_REG + 1;
    rec.hdr.vsi %= ORVO_MCDSC_NUM_WORDS - rec.hdr.num_reg + 1;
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
    for (uint32_t w = 0; w < MCR_WATCHP_PER_OB_MAX_NUM; ++w) {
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
    for (pelra_tg_type_et t : {PELRA_TGT_RESET, PELRA_TGT_OCDS_SUS, PELRA_TGT_BUS_ERR}) (void)pelra_get_tg(t, &tg);
    for (uint32_t i = 0; i < m.get_num_pob(); ++i) {
        mctrl_opoint_et op;
        m.get_pob_opoint(i, &op);
        bool cft_static = false;
        uint16_t shrt = 0, vshrt = 0;
        (void)m.get_pob_cft_config(i, &cft_static, &shrt, &vshrt);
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
    (void)pelra_get_recbuf(&rc);
    (void)pelra_get_recbuf_with_delay(&rc, &delay);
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
// in the MCX event register of the first and second generation), so the first record
// may still change; from the second one on it must stay as it is.
void round_trip(orvo_crsv_et crsv)
{
    const orvo_mcdsc_st* r = nullptr;
    const orvo_mcdsc_st* c = nullptr;
    if (!Mcr->get_mcdsconfig(crsv, &r, &c)) {
        if (r != nullptr) orvo_fuzz::fail("a refused variant handed out a record");
        return;
    }
    if (orvo_mcdsc_size(r) == 0 || orvo_mcdsc_size(c) == 0) orvo_fuzz::fail("record out of bounds");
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
    const uint8_t step = in.u8();

    static orvo_mcdsc_st rec;
    std::memset(&rec, 0, sizeof rec);
    std::memcpy(&rec, in.rest(), std::min(sizeof rec, in.rest_size()));
    if (pick != 0xFF) aim_at_device(rec, pick, step);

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
    round_trip(kVariants[(step >> 2) % 5]);
    return 0;
}
