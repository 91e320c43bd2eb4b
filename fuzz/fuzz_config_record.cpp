// Feeds arbitrary configuration records to the configurator (pelra_set_mcdsconfig) for
// devices of every generation, then asks every getter, the sequences of every start
// variant and a record round trip. Any crash, sanitizer report or unstable round trip
// is a finding.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "mcds_config_regs.h"
#include "mcds_regs_a1g2g_mcds.h"
#include "mcds_regs_a3g.h"
#include "orvo_lib_configurator.h"

namespace {

struct Device {
    uint32_t type;
    bool a3g;
    uint32_t mcds_base;
};
const Device DEVICES[] = {
    {0x001DA083, false, 0xF90E8000},  // TC27x
    {0x001E9083, false, 0xF90E8000},  // TC29x
    {0x20205083, false, 0xFA010000},  // TC39x B-step
    {0x0020A083, false, 0xFA010000},  // TC35x
    {0x0022B083, true, 0xFA000000},   // TC49x
    {0x1021E083, true, 0xFA000000},   // TC49aa A-step
    {0x00225083, true, 0xFA000000},   // TC4Dx
    {0x10225083, true, 0xFA000000},   // TC4Dx A-step
    {0x0021D083, true, 0xFA000000},   // TC48x
    {0x0021B083, true, 0xFA000000},   // TC45x
    {0x0021A083, true, 0xFA000000},   // TC44x
    {0x0A30ED83, true, 0xFA000000},   // generic third generation
};

uint32_t word(const uint8_t*& p, size_t& n)
{
    uint32_t v = 0;
    for (int i = 0; i < 4 && n > 0; ++i, --n) v |= uint32_t{*p++} << (8 * i);
    return v;
}

// An address the record body names: mostly registers of the trace unit, sometimes the
// per-CPU and outside registers, sometimes anything.
uint32_t address(const Device& d, uint32_t w)
{
    switch (w >> 30) {
    case 0:
    case 1:
        if (d.a3g) return d.mcds_base + mcdsxp_reg_mod_get_addr(static_cast<uint16_t>((w & 0xFFFF) % RS_TM_REG_NUM));
        return d.mcds_base + (w & 0xFFFC);
    case 2: {
        static const uint32_t OUTSIDE[] = {0xF881FD50, 0xF881FD54, 0xF899FD50, 0xF895FD54, 0xF881FD4C, 0xFA180068,
                                           0xFA1801A0, 0xF881F000, 0xFA010000, 0xFA053000, 0xFA101010, 0xFA000204};
        return OUTSIDE[w % (sizeof(OUTSIDE) / sizeof(OUTSIDE[0]))];
    }
    default:
        return w;
    }
}

void askEverything()
{
    const mctrl_opoint_et* ops = nullptr;
    const uint32_t n = pelra_get_active_opoints(&ops);
    for (uint32_t i = 0; i < n && i < 16; ++i) {
        const mctrl_opoint_et op = ops[i];
        pelra_dtu_ctrl_st dtu;
        pelra_dtu_ctrl_st_init(&dtu);
        pelra_get_dtu_ctrl(op, &dtu);
        pelra_ptu_ctrl_st ptu;
        pelra_get_ptu_ctrl(op, &ptu);
        mctrl_dienc_et dc;
        pelra_get_dcu(op, &dc);
        mctrl_addr_range_st r;
        pelra_get_dtu_exclude_csa(op, &r);
        if (op == MCTRL_OPOINT_OTGB) {
            mctrl_otgb_ctrl_st oc;
            pelra_get_otgb_ctrl(&oc);
        }
    }
    for (int t = 0; t < 3; ++t) {
        mctrl_tgact_et a;
        pelra_get_tg(static_cast<pelra_tg_type_et>(t), &a);
    }
    mctrl_recbuf_ctrl_st rc;
    mctrl_trg_delay_ctrl_st dl;
    pelra_get_recbuf_with_delay(&rc, &dl);
    mctrl_time_et tm;
    pelra_get_mcx_time(&tm);
    mctrl_perf_cnt_st pc;
    pelra_get_performance_counters(&pc);
    // The model's own queries, also for indexes a device does not have.
    if (Mcr != nullptr) {
        for (uint32_t i = 0; i < 8; ++i) {
            bool st = false;
            uint16_t a = 0, b = 0;
            Mcr->get_pob_cft_config(i, &st, &a, &b);
            mctrl_opoint_et op;
            Mcr->get_pob_opoint(i, &op);
            Mcr->get_sideband_valid(static_cast<mctrl_opoint_et>(i * 32 + 20));
        }
        Mcr->update_derived_data();
        for (uint32_t k = 0; k < 20; ++k) Mcr->get_watchp_info(static_cast<mctrl_opoint_et>(192 + k % 8), k);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const Device& dev = DEVICES[data[0] % (sizeof(DEVICES) / sizeof(DEVICES[0]))];
    const uint8_t flags = data[1];
    data += 2;
    size -= 2;
    static bool inited = false;
    if (!inited) {
        pelra_lib_init(3);
        inited = true;
    }
    if (pelra_init(dev.type) != ORVO_RET_SUCCESS) return 0;
    const orvo_mcdsc_st* tmpl = nullptr;
    if (pelra_get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &tmpl, nullptr) != ORVO_RET_SUCCESS) return 0;

    static orvo_mcdsc_st rec;
    memset(&rec, 0, sizeof(rec));
    rec.hdr.mcds_device = tmpl->hdr.mcds_device;
    rec.hdr.device_type = tmpl->hdr.device_type;
    rec.hdr.crsv = ORVO_CRSV_HOT;
    uint32_t n = 0;
    while (size >= 8 && n < 1499) {
        const uint32_t a = word(data, size);
        const uint32_t v = word(data, size);
        rec.d[n] = address(dev, a);
        rec.d[ORVO_MCDSC_MAX_NUM_REG + n] = v;
        ++n;
    }
    rec.hdr.num_reg = n;
    rec.hdr.vsi = ORVO_MCDSC_MAX_NUM_REG;
    if (flags & 1) orvo_mcdsc_compactize(&rec);
    if (pelra_set_mcdsconfig(&rec) != ORVO_RET_SUCCESS) return 0;

    askEverything();
    for (int crsv = 0; crsv < 16; ++crsv) {
        const orvo_mcdsc_st* m = nullptr;
        const orvo_mcdsc_st* c = nullptr;
        pelra_get_mcdsconfig(static_cast<orvo_crsv_et>(crsv), &m, &c);
    }
    // Round trip: once a record the library wrote has been loaded, writing and loading
    // it again gives the same record. (The first reload may differ where the loaded image
    // held a register at its hardware reset value that the model's reset image does not:
    // the sequence leaves such a register out.)
    for (int pass = 0; pass < 2; ++pass) {
        const orvo_mcdsc_st* first = nullptr;
        if (pelra_get_mcdsconfig(ORVO_CRSV_HOT, &first, nullptr) != ORVO_RET_SUCCESS) break;
        static orvo_mcdsc_st copy;
        memcpy(&copy, first, sizeof(copy));
        if (pelra_set_mcdsconfig(&copy) != ORVO_RET_SUCCESS) abort();
        const orvo_mcdsc_st* again = nullptr;
        if (pelra_get_mcdsconfig(ORVO_CRSV_HOT, &again, nullptr) != ORVO_RET_SUCCESS) abort();
        const bool same = again->hdr.num_reg == copy.hdr.num_reg &&
                          memcmp(again->d, copy.d, 2 * copy.hdr.num_reg * sizeof(uint32_t)) == 0;
        if (same) break;
        if (pass == 1) abort();
    }
    // Setters over whatever the record left.
    if (flags & 2) {
        const mctrl_opoint_et* ops = nullptr;
        const uint32_t k = pelra_get_active_opoints(&ops);
        if (k > 0) {
            const mctrl_opoint_et op = ops[0];
            pelra_dtu_ctrl_st dtu;
            pelra_dtu_ctrl_st_init(&dtu);
            pelra_get_dtu_ctrl(op, &dtu);
            pelra_set_dtu_ctrl(op, &dtu);
            pelra_ptu_ctrl_st ptu;
            pelra_get_ptu_ctrl(op, &ptu);
            pelra_set_ptu_ctrl(op, &ptu);
        }
        mctrl_recbuf_ctrl_st rc;
        pelra_get_recbuf(&rc);
        pelra_set_recbuf(&rc);
        askEverything();
    }
    return 0;
}
