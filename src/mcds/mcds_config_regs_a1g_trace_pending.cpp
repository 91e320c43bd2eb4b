// Placeholder bodies of the trace settings of the first-generation back-end
// (status trace, data trace, software tasks, triggers, program trace, delayed trigger,
// performance counters) until they are built: getters answer the settings of a block
// at reset, setters change nothing. Replace this file by the real implementation.
#include <cstring>

#include "mcds_config_regs_a1g.h"

// Each getter here returns a disabled, zeroed or initialised value, and each setter ignores its
// input and leaves the image unchanged.
void CMcdsConfigRegsA1g::get_bob_spb_dcu(mctrl_dienc_et* d) { *d = MCTRL_DIENC_DISABLED; }
void CMcdsConfigRegsA1g::set_bob_spb_dcu(mctrl_dienc_et) {}
void CMcdsConfigRegsA1g::get_bob_spb_tg_bus_err(mctrl_tgact_et* t) { *t = MCTRL_TGACT_DISABLED; }
void CMcdsConfigRegsA1g::set_bob_spb_tg_bus_err(mctrl_tgact_et) {}
void CMcdsConfigRegsA1g::get_bob_spb_dtu_ctrl(pelra_dtu_ctrl_st* d) { pelra_dtu_ctrl_st_init(d); }
void CMcdsConfigRegsA1g::set_bob_spb_dtu_ctrl(const pelra_dtu_ctrl_st*) {}
void CMcdsConfigRegsA1g::get_bob_sri_dcu(mctrl_dienc_et* d) { *d = MCTRL_DIENC_DISABLED; }
void CMcdsConfigRegsA1g::set_bob_sri_dcu(mctrl_dienc_et) {}
void CMcdsConfigRegsA1g::get_bob_sri_tg_bus_err(mctrl_tgact_et* t) { *t = MCTRL_TGACT_DISABLED; }
void CMcdsConfigRegsA1g::set_bob_sri_tg_bus_err(mctrl_tgact_et) {}
void CMcdsConfigRegsA1g::get_bob_sri_dtu_ctrl(uint32_t, pelra_dtu_ctrl_st* d) { pelra_dtu_ctrl_st_init(d); }
void CMcdsConfigRegsA1g::set_bob_sri_dtu_ctrl(uint32_t, const pelra_dtu_ctrl_st*) {}
// Zeroes the whole record, then sets busma_sub, vm and prs to -1 rather than 0.
void CMcdsConfigRegsA1g::get_bob_dtu_ctrl_stdsw(uint32_t, mcr_dtu_ctrl_stdsw_st* d)
{
    std::memset(d, 0, sizeof(*d));
    d->tq.busma_sub = -1;
    d->tq.vm = -1;
    d->tq.prs = -1;
}
void CMcdsConfigRegsA1g::set_bob_dtu_ctrl_stdsw(uint32_t, const mcr_dtu_ctrl_stdsw_st*) {}
// Reports no SRI block configuration for any index.
mcr_bob_sri_config_et CMcdsConfigRegsA1g::get_bob_sri_config(uint32_t) { return MCR_BOB_SRI_CONFIG_NONE; }
// Program trace and status trace of a POB read back as all zero or DISABLED for any index.
void CMcdsConfigRegsA1g::get_pob_ptu_ctrl(uint32_t, pelra_ptu_ctrl_st* p) { std::memset(p, 0, sizeof(*p)); }
void CMcdsConfigRegsA1g::set_pob_ptu_ctrl(uint32_t, const pelra_ptu_ctrl_st*) {}
mctrl_dienc_et CMcdsConfigRegsA1g::get_pob_dcu(uint32_t) { return MCTRL_DIENC_DISABLED; }
void CMcdsConfigRegsA1g::set_pob_dcu(uint32_t, mctrl_dienc_et) {}
void CMcdsConfigRegsA1g::get_pob_dtu_ctrl(uint32_t, pelra_dtu_ctrl_st* d) { pelra_dtu_ctrl_st_init(d); }
void CMcdsConfigRegsA1g::set_pob_dtu_ctrl(uint32_t, const pelra_dtu_ctrl_st*) {}
void CMcdsConfigRegsA1g::get_pob_dtu_exclude_csa(mctrl_opoint_et, mctrl_addr_range_st* r) { std::memset(r, 0, sizeof(*r)); }
void CMcdsConfigRegsA1g::set_pob_dtu_exclude_csa(mctrl_opoint_et, const mctrl_addr_range_st*) {}
// Both status-returning setters report ORVO_RET_FUNCTION_NOT_SUPPORTED, and their getters return
// an all-zero structure.
orvo_return_et CMcdsConfigRegsA1g::set_mcx_delay_trigger(mctrl_trg_delay_ctrl_st) { return ORVO_RET_FUNCTION_NOT_SUPPORTED; }
void CMcdsConfigRegsA1g::get_mcx_delay_trigger(mctrl_trg_delay_ctrl_st* c) { std::memset(c, 0, sizeof(*c)); }
orvo_return_et CMcdsConfigRegsA1g::set_performance_counters(mctrl_perf_cnt_st) { return ORVO_RET_FUNCTION_NOT_SUPPORTED; }
void CMcdsConfigRegsA1g::get_performance_counters(mctrl_perf_cnt_st* p) { std::memset(p, 0, sizeof(*p)); }
// The reset and OCDS suspend triggers always read back DISABLED, and their setters store nothing.
void CMcdsConfigRegsA1g::get_tg_reset(mctrl_tgact_et* t) { *t = MCTRL_TGACT_DISABLED; }
void CMcdsConfigRegsA1g::set_tg_reset(mctrl_tgact_et) {}
void CMcdsConfigRegsA1g::get_tg_ocds_sus(mctrl_tgact_et* t) { *t = MCTRL_TGACT_DISABLED; }
void CMcdsConfigRegsA1g::set_tg_ocds_sus(mctrl_tgact_et) {}
