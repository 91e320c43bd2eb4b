// A configuration model for the decoder tests: answers what the decoder asks (device, MUX
// registers, record buffer, observation blocks, trigger bus) from fields the test sets. It
// stands in for back-ends of devices whose configuration cannot be built here, and lets a
// test choose register values directly.
#pragma once

#include <cstring>
#include <map>

#include "mcds_config_regs.h"

namespace dctest {

// Register values come from the public fields, which a test sets directly; most other getters
// return fixed zero or disabled values, and most setters that have no field discard their input.
class FakeConfigRegs : public CMcdsConfigRegs {
public:
    // Fills the base's device fields here instead of in init, which does nothing; the descriptor
    // comes from the mini table when minimcds is set, and mReadOnly is cleared.
    explicit FakeConfigRegs(uint32_t device_type, bool minimcds = false)
    {
        mDeviceType = device_type;
        mIsMiniMcds = minimcds;
        mDeviceDes = minimcds ? mcds_get_device_des_minimcds(device_type) : mcds_get_device_des(device_type);
        mReadOnly = false;
    }

    // A sparse register file: get_reg reads an address that was never set as 0, and set_reg
    // inserts or overwrites.
    std::map<uint32_t, uint32_t> regs;
    mctrl_recbuf_ctrl_st recbuf = {};
    // Indexed by observation block; set_pob_opoint ignores an index at or past MCDS_MAX_NUM_POB.
    mctrl_opoint_et pob[MCDS_MAX_NUM_POB] = {};
    // Read only by get_pob_cft_config, which returns false past the array.
    bool cft[MCDS_MAX_NUM_POB] = {};
    mctrl_otgb_ctrl_st otgb = {};
    mctrl_time_et time = MCTRL_TIME_DISABLED;
    // Counts update_derived_data calls, so a test can check how often the decoder asked for them.
    int derived_updates = 0;

    void init(uint32_t) override {}
    bool adapt_to_device_type(uint32_t) override { return true; }
    void update_derived_data() override { ++derived_updates; }
    void get_recbuf(mctrl_recbuf_ctrl_st* r) override { *r = recbuf; }
    void set_recbuf(const mctrl_recbuf_ctrl_st* r) override { recbuf = *r; }
    // The trace buffer range is always empty: start 0, count 0.
    void get_trace_buf_range(uint32_t* s, uint32_t* n) override { *s = 0, *n = 0; }
    uint32_t get_num_bob_spb() override { return 0; }
    mctrl_time_et get_mcx_time() override { return time; }
    void set_mcx_time(mctrl_time_et t) override { time = t; }
    bool allocate_ob(mctrl_opoint_et) override { return false; }
    // A block is read only when i is below both the array size and get_num_pob(); otherwise it
    // reads as disabled, even if a test stored a value there.
    void get_pob_opoint(uint32_t i, mctrl_opoint_et* op) override
    {
        *op = i < MCDS_MAX_NUM_POB && i < get_num_pob() ? pob[i] : MCTRL_OPOINT_DISABLED;
    }
    void set_pob_opoint(uint32_t i, mctrl_opoint_et op) override
    {
        if (i < MCDS_MAX_NUM_POB) pob[i] = op;
    }
    void get_pob_ptu_ctrl(uint32_t, pelra_ptu_ctrl_st* p) override { std::memset(p, 0, sizeof *p); }
    void set_pob_ptu_ctrl(uint32_t, const pelra_ptu_ctrl_st*) override {}
    mctrl_dienc_et get_pob_dcu(uint32_t) override { return MCTRL_DIENC_DISABLED; }
    void set_pob_dcu(uint32_t, mctrl_dienc_et) override {}
    void get_pob_dtu_ctrl(uint32_t, pelra_dtu_ctrl_st* d) override { pelra_dtu_ctrl_st_init(d); }
    void set_pob_dtu_ctrl(uint32_t, const pelra_dtu_ctrl_st*) override {}
    void get_pob_dtu_exclude_csa(mctrl_opoint_et, mctrl_addr_range_st* r) override { std::memset(r, 0, sizeof *r); }
    void set_pob_dtu_exclude_csa(mctrl_opoint_et, const mctrl_addr_range_st*) override {}
    // All three outputs are always zero; only the result depends on the test's cft flag.
    bool get_pob_cft_config(uint32_t i, bool* st, uint16_t* s, uint16_t* vs) override
    {
        *st = false;
        *s = 0;
        *vs = 0;
        return i < MCDS_MAX_NUM_POB && cft[i];
    }
    orvo_return_et set_mcx_delay_trigger(mctrl_trg_delay_ctrl_st) override { return ORVO_RET_SUCCESS; }
    void get_mcx_delay_trigger(mctrl_trg_delay_ctrl_st* c) override { std::memset(c, 0, sizeof *c); }
    orvo_return_et set_performance_counters(mctrl_perf_cnt_st) override { return ORVO_RET_SUCCESS; }
    void get_performance_counters(mctrl_perf_cnt_st* p) override { std::memset(p, 0, sizeof *p); }
    void get_otgb_ctrl(mctrl_otgb_ctrl_st* o) override { *o = otgb; }
    void set_otgb_ctrl(const mctrl_otgb_ctrl_st* o) override { otgb = *o; }
    // Writes two entries, one from each otgb16 half, so the caller's array must hold at least two.
    void get_otgb_src(mctrl_otgb_src_et* s) override
    {
        s[0] = otgb.otgb16[0].src;
        s[1] = otgb.otgb16[1].src;
    }
    // Only the count is written, as 0; the buffers are left untouched.
    void get_config_reg_sequence(uint32_t*, uint32_t*, const char**, uint16_t* n, orvo_crsv_et) override { *n = 0; }
    void get_cleanup_sequence(uint32_t*, uint32_t*, uint32_t* n) override { *n = 0; }
    void get_tg_reset(mctrl_tgact_et* t) override { *t = MCTRL_TGACT_DISABLED; }
    void set_tg_reset(mctrl_tgact_et) override {}
    void get_tg_ocds_sus(mctrl_tgact_et* t) override { *t = MCTRL_TGACT_DISABLED; }
    void set_tg_ocds_sus(mctrl_tgact_et) override {}
    // Always succeeds, even for an address that was never set.
    bool get_reg(uint32_t addr, uint32_t* value) override
    {
        auto it = regs.find(addr);
        *value = it != regs.end() ? it->second : 0;
        return true;
    }
    bool set_reg(uint32_t addr, uint32_t value) override
    {
        regs[addr] = value;
        return true;
    }
    const char* get_reg_name(uint32_t) override { return nullptr; }
    uint32_t get_reg_reset_value(uint32_t) override { return 0; }
    void init_regs() override {}
    // A fixed answer: 0 for CPU-pipeline observation points, 12 for every other point.
    uint8_t get_sideband_valid(mctrl_opoint_et opoint) override { return mctrl_opoint_is_cpu_pipeline(opoint) ? 0 : 12; }

protected:
    mcr_watchp_info_st* mGetWatchpInfo(mctrl_opoint_et, uint32_t) override { return nullptr; }
};

}  // namespace dctest
