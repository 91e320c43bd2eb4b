// Configurator library: trace settings and their queries - delayed trigger,
// performance counters, fixed triggers, status trace, data trace, CSA exclusion and
// program trace of the observation points.
#include "orvo_lib_configurator.h"

#include "mcds_config_regs.h"
#include "orvo_lib_configurator_internal.h"
#include "orvo_lib_configurator_read_back.h"

using namespace pelra_frame;

namespace {
const char* const TXT_TGACT_ALLOWED = "Only MCTRL_TGACT_DISABLED, _TRACE_REC and _WATCHPOINT are allowed";
const char* const TXT_TG_TYPE = "tg_type value not supported";
const char* const TXT_CPU_RULE = "MCTRL_RQDOP_DISABLED not allowed for MCTRL_OPOINT_CPUx opoints";
const char* const TXT_CPU_ONLY = "Only for MCTRL_OPOINT_CPUx opoints";
const char* const TXT_DELAY_MODE = "mctrl_delay value not supported";
const char* const TXT_DIENC = "dienc value not supported";

// Answer of a setter of the model: its refusal, or success.
orvo_return_et settingResult()
{
    if (const char* why = Mcr->get_setting_refusal()) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, why);
    return succeed();
}

bool isCpuPoint(mctrl_opoint_et opoint)
{
    const unsigned v = static_cast<unsigned>(opoint);
    return v >= 192 && v <= 207;
}

bool hasSpbBlock() { return Mcr->get_num_bob_spb() != 0; }

bool delayModeAccepted(mctrl_delayed_trg_et mode)
{
    return mode == MCTRL_DELAYED_TRG_DIS || mode == MCTRL_DELAYED_TRG_CLK || mode == MCTRL_DELAYED_TRG_CNT;
}

bool diencAccepted(mctrl_dienc_et d)
{
    return d == MCTRL_DIENC_DISABLED || d == MCTRL_DIENC_ENABLED || d == MCTRL_DIENC_COMPLEX;
}

// Runs the operation of the observation block that serves opoint: spb() for the SPB point of a
// device with an SPB bus block, pob(index) for a processor observation block, sri(index) for
// an SRI bus observation block. False, with the usage error set, for a point no block
// observes yet.
template <class Spb, class Pob, class Sri>
bool onObservationBlock(mctrl_opoint_et opoint, Spb spb, Pob pob, Sri sri)
{
    if (opoint == MCTRL_OPOINT_SPB && hasSpbBlock()) {
        spb();
        return true;
    }
    uint32_t oi = 0;
    bool is_pob = false;
    if (!pelraFunctionUsageCheckOpoint(opoint, &oi, &is_pob)) return false;
    if (is_pob) pob(oi);
    else sri(oi);
    return true;
}

// The processor observation block of a CPU point, the only block with program trace. False,
// with the usage error set, for any other point.
bool cpuPointPob(mctrl_opoint_et opoint, uint32_t* pob_index)
{
    bool is_pob = false;
    if (!pelraFunctionUsageCheckOpoint(opoint, pob_index, &is_pob)) return false;
    if (!isCpuPoint(opoint) || !is_pob) {
        fail(ORVO_RET_FUNCTION_USED_WRONGLY, TXT_CPU_ONLY);
        return false;
    }
    return true;
}

// The readings of the getters, which the setters compare a request with. False, with the
// error text set, when the getter refuses.
bool readTg(pelra_tg_type_et tg_type, mctrl_tgact_et* tgact)
{
    *tgact = MCTRL_TGACT_DISABLED;
    switch (tg_type) {
    case PELRA_TGT_RESET:
        Mcr->get_tg_reset(tgact);
        break;
    case PELRA_TGT_OCDS_SUS:
        Mcr->get_tg_ocds_sus(tgact);
        break;
    case PELRA_TGT_BUS_ERR:
        if (Mcr->get_num_bob_sri() != 0) {
            mctrl_tgact_et sri = MCTRL_TGACT_DISABLED;
            Mcr->get_bob_sri_tg_bus_err(&sri);
            Mcr->get_bob_spb_tg_bus_err(tgact);
            // Two different actions are no setting of this function.
            if (sri != *tgact) *tgact = MCTRL_TGACT_COMPLEX;
        } else if (hasSpbBlock() && isFirstOrSecondGeneration()) {
            Mcr->get_bob_spb_tg_bus_err(tgact);
        }
        break;
    default:
        fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_TG_TYPE);
        return false;
    }
    return true;
}

bool readTrgDelay(mctrl_trg_delay_ctrl_st* delay_ctrl)
{
    Mcr->get_mcx_delay_trigger(delay_ctrl);
    return true;
}

bool readDcu(mctrl_opoint_et opoint, mctrl_dienc_et* dienc)
{
    return onObservationBlock(
        opoint, [&] { Mcr->get_bob_spb_dcu(dienc); }, [&](uint32_t oi) { *dienc = Mcr->get_pob_dcu(oi); },
        [&](uint32_t) { Mcr->get_bob_sri_dcu(dienc); });
}

bool readDtuCtrl(mctrl_opoint_et opoint, pelra_dtu_ctrl_st* dtu_ctrl)
{
    return onObservationBlock(
        opoint, [&] { Mcr->get_bob_spb_dtu_ctrl(dtu_ctrl); },
        [&](uint32_t oi) { Mcr->get_pob_dtu_ctrl(oi, dtu_ctrl); },
        [&](uint32_t oi) { Mcr->get_bob_sri_dtu_ctrl(oi, dtu_ctrl); });
}

bool readDtuExcludeCsa(mctrl_opoint_et opoint, mctrl_addr_range_st* range)
{
    if (!pelraFunctionUsageCheckOpoint(opoint, nullptr, nullptr)) return false;
    if (!isCpuPoint(opoint)) {
        fail(ORVO_RET_FUNCTION_USED_WRONGLY, TXT_CPU_ONLY);
        return false;
    }
    Mcr->get_pob_dtu_exclude_csa(opoint, range);
    return true;
}

bool readPtuCtrl(mctrl_opoint_et opoint, pelra_ptu_ctrl_st* ptu_ctrl)
{
    uint32_t oi = 0;
    if (!cpuPointPob(opoint, &oi)) return false;
    Mcr->get_pob_ptu_ctrl(oi, ptu_ctrl);
    return true;
}
}  // namespace

// ---------------------------------------------------------------------------
// Record buffer with delayed trigger, delayed trigger, performance counters
// ---------------------------------------------------------------------------

ORVO_API orvo_return_et pelra_set_recbuf_with_delay(const mctrl_recbuf_ctrl_st* recbuf_ctrl,
                                                    const mctrl_trg_delay_ctrl_st* delay_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (recbuf_ctrl == nullptr || delay_ctrl == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (readsAlready(*recbuf_ctrl, readRecbuf) && readsAlready(*delay_ctrl, readTrgDelay)) return succeed();
    // Checked before the record buffer is written, so that a refusal changes nothing.
    if (!delayModeAccepted(delay_ctrl->mctrl_delay)) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_DELAY_MODE);
    if (!setRecbuf(recbuf_ctrl)) return ORVO_RET_PARAM_VALUE_NOT_SUPPORTED;
    Mcr->set_mcx_delay_trigger(*delay_ctrl);
    return succeed();
}

ORVO_API orvo_return_et pelra_get_recbuf_with_delay(mctrl_recbuf_ctrl_st* recbuf_ctrl, mctrl_trg_delay_ctrl_st* delay_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (recbuf_ctrl == nullptr || delay_ctrl == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    readRecbuf(recbuf_ctrl);
    readTrgDelay(delay_ctrl);
    return succeed();
}

ORVO_API orvo_return_et pelra_set_trg_delay(const mctrl_trg_delay_ctrl_st* delay_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (delay_ctrl == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (readsAlready(*delay_ctrl, readTrgDelay)) return succeed();
    if (!delayModeAccepted(delay_ctrl->mctrl_delay)) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_DELAY_MODE);
    Mcr->set_mcx_delay_trigger(*delay_ctrl);
    return succeed();
}

ORVO_API orvo_return_et pelra_get_trg_delay(mctrl_trg_delay_ctrl_st* delay_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (delay_ctrl == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    readTrgDelay(delay_ctrl);
    return succeed();
}

ORVO_API orvo_return_et pelra_set_performance_counters(const mctrl_perf_cnt_st* perf_cnt)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (perf_cnt == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    // The flags are single bytes from the host: anything but 0 or 1 is not a flag value,
    // and reading it as a bool would be undefined.
    const auto* flags = reinterpret_cast<const uint8_t*>(&perf_cnt->per_config.dlmu_hit);
    for (size_t i = 0; i <= offsetof(mctrl_pc_ctrl_st, dflash_master) - offsetof(mctrl_pc_ctrl_st, dlmu_hit); ++i)
        if (flags[i] > 1) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, "Performance counter flag is neither 0 nor 1");
    // Also the all-zero reading of a device without counters: it has nothing else to take.
    if (readsAlready(*perf_cnt, [](mctrl_perf_cnt_st* p) { return Mcr->get_performance_counters(p), true; }))
        return succeed();
    PelraErrorStr = nullptr;
    Mcr->clear_setting_refusal();
    const orvo_return_et ret = Mcr->set_performance_counters(*perf_cnt);
    if (ret != ORVO_RET_SUCCESS) PelraErrorStr = Mcr->get_setting_refusal();
    return ret;
}

ORVO_API orvo_return_et pelra_get_performance_counters(mctrl_perf_cnt_st* perf_cnt)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (perf_cnt == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    PelraErrorStr = nullptr;
    Mcr->get_performance_counters(perf_cnt);
    return ORVO_RET_SUCCESS;
}

// ---------------------------------------------------------------------------
// Fixed triggers
// ---------------------------------------------------------------------------

ORVO_API orvo_return_et pelra_set_tg(pelra_tg_type_et tg_type, mctrl_tgact_et tgact)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    // A COMPLEX reading (actions no setting of this function gives) written back included.
    if (readsAlready(tgact, [&](mctrl_tgact_et* now) { return readTg(tg_type, now); })) return succeed();
    if (tgact != MCTRL_TGACT_DISABLED && tgact != MCTRL_TGACT_TRACE_REC && tgact != MCTRL_TGACT_WATCHPOINT)
        return fail(ORVO_RET_FUNCTION_USED_WRONGLY, TXT_TGACT_ALLOWED);
    Mcr->clear_setting_refusal();
    switch (tg_type) {
    case PELRA_TGT_RESET:
        Mcr->set_tg_reset(tgact);
        break;
    case PELRA_TGT_OCDS_SUS:
        Mcr->set_tg_ocds_sus(tgact);
        break;
    case PELRA_TGT_BUS_ERR:
        if (Mcr->get_num_bob_sri() != 0) {
            Mcr->set_bob_sri_tg_bus_err(tgact);
            Mcr->set_bob_spb_tg_bus_err(tgact);
        } else if (hasSpbBlock() && isFirstOrSecondGeneration()) {
            Mcr->set_bob_spb_tg_bus_err(tgact);
        }
        break;
    default:
        return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_TG_TYPE);
    }
    return settingResult();
}

ORVO_API orvo_return_et pelra_get_tg(pelra_tg_type_et tg_type, mctrl_tgact_et* tgact)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (tgact == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (!readTg(tg_type, tgact)) return ORVO_RET_PARAM_VALUE_NOT_SUPPORTED;
    return succeed();
}

// ---------------------------------------------------------------------------
// Status trace and data trace of an observation point
// ---------------------------------------------------------------------------

ORVO_API orvo_return_et pelra_set_dcu(mctrl_opoint_et opoint, mctrl_dienc_et dienc)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (readsAlready(dienc, [&](mctrl_dienc_et* now) { return readDcu(opoint, now); })) return succeed();
    if (!diencAccepted(dienc)) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_DIENC);
    Mcr->clear_setting_refusal();
    if (!onObservationBlock(
            opoint, [&] { Mcr->set_bob_spb_dcu(dienc); }, [&](uint32_t oi) { Mcr->set_pob_dcu(oi, dienc); },
            [&](uint32_t) { Mcr->set_bob_sri_dcu(dienc); }))
        return ORVO_RET_FUNCTION_USED_WRONGLY;
    return settingResult();
}

ORVO_API orvo_return_et pelra_get_dcu(mctrl_opoint_et opoint, mctrl_dienc_et* dienc)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (dienc == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (!readDcu(opoint, dienc)) return ORVO_RET_FUNCTION_USED_WRONGLY;
    return succeed();
}

ORVO_API orvo_return_et pelra_set_dtu_ctrl(mctrl_opoint_et opoint, const pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (dtu_ctrl == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (readsAlready(*dtu_ctrl, [&](pelra_dtu_ctrl_st* now) { return readDtuCtrl(opoint, now); })) return succeed();
    if (isCpuPoint(opoint) && dtu_ctrl->tq.obdtm != MCTRL_OBDTM_DISABLED && dtu_ctrl->tq.rqdop == MCTRL_RQDOP_DISABLED)
        return fail(ORVO_RET_FUNCTION_USED_WRONGLY, TXT_CPU_RULE);
    Mcr->clear_setting_refusal();
    if (!onObservationBlock(
            opoint, [&] { Mcr->set_bob_spb_dtu_ctrl(dtu_ctrl); },
            [&](uint32_t oi) { Mcr->set_pob_dtu_ctrl(oi, dtu_ctrl); },
            [&](uint32_t oi) { Mcr->set_bob_sri_dtu_ctrl(oi, dtu_ctrl); }))
        return ORVO_RET_FUNCTION_USED_WRONGLY;
    return settingResult();
}

ORVO_API orvo_return_et pelra_get_dtu_ctrl(mctrl_opoint_et opoint, pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (dtu_ctrl == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (!readDtuCtrl(opoint, dtu_ctrl)) return ORVO_RET_FUNCTION_USED_WRONGLY;
    return succeed();
}

// ---------------------------------------------------------------------------
// CPU points: CSA exclusion and program trace
// ---------------------------------------------------------------------------

ORVO_API orvo_return_et pelra_set_dtu_exclude_csa(mctrl_opoint_et opoint, const mctrl_addr_range_st* range)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (range == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    mctrl_addr_range_st now;
    std::memset(&now, 0, sizeof(now));
    if (!readDtuExcludeCsa(opoint, &now)) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (sameSetting(*range, now)) return succeed();
    Mcr->clear_setting_refusal();
    Mcr->set_pob_dtu_exclude_csa(opoint, range);
    return settingResult();
}

ORVO_API orvo_return_et pelra_get_dtu_exclude_csa(mctrl_opoint_et opoint, mctrl_addr_range_st* range)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (range == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (!readDtuExcludeCsa(opoint, range)) return ORVO_RET_FUNCTION_USED_WRONGLY;
    return succeed();
}

ORVO_API orvo_return_et pelra_set_ptu_ctrl(mctrl_opoint_et opoint, const pelra_ptu_ctrl_st* ptu_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (ptu_ctrl == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    uint32_t oi = 0;
    if (!cpuPointPob(opoint, &oi)) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (readsAlready(*ptu_ctrl, [&](pelra_ptu_ctrl_st* now) { return readPtuCtrl(opoint, now); })) return succeed();
    Mcr->clear_setting_refusal();
    Mcr->set_pob_ptu_ctrl(oi, ptu_ctrl);
    return settingResult();
}

ORVO_API orvo_return_et pelra_get_ptu_ctrl(mctrl_opoint_et opoint, pelra_ptu_ctrl_st* ptu_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (ptu_ctrl == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (!readPtuCtrl(opoint, ptu_ctrl)) return ORVO_RET_FUNCTION_USED_WRONGLY;
    return ORVO_RET_SUCCESS;  // a successful query leaves the error text as it is
}

// ---------------------------------------------------------------------------
// Record initialiser
// ---------------------------------------------------------------------------

// The header offers pelra_dtu_ctrl_st_init as an inline function for hosts; the
// library exports the same operation with a body of its own for hosts that look it up
// by name. The inline is not used in this file, so only this definition carries the
// symbol.
ORVO_API void pelraDtuCtrlStInitExported(pelra_dtu_ctrl_st* dtu_ctrl) __asm__("pelra_dtu_ctrl_st_init");

ORVO_API void pelraDtuCtrlStInitExported(pelra_dtu_ctrl_st* dtu_ctrl)
{
    if (dtu_ctrl == nullptr) return;
    memset(dtu_ctrl, 0, sizeof(*dtu_ctrl));
    dtu_ctrl->tq.busma_sub = -1;
    dtu_ctrl->tq.vm = -1;
    dtu_ctrl->tq.prs = -1;
}
