// Configurator library: the on-chip trigger bus.
#include "mcds_config_otgb_a1g2g.h"
#include "mcds_config_regs.h"
#include "orvo_lib_configurator.h"
#include "orvo_lib_configurator_internal.h"

namespace {

const char* const TXT_NO_POINTER = "Null pointer argument not allowed";

orvo_return_et otgbFail(orvo_return_et code, const char* text)
{
    PelraErrorStr = text;
    return code;
}

}  // namespace

ORVO_API orvo_return_et pelra_set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (otgb_ctrl == nullptr) return otgbFail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (!pelraFunctionUsageCheckOpoint(MCTRL_OPOINT_OTGB, nullptr, nullptr)) return ORVO_RET_FUNCTION_USED_WRONGLY;
    const mcds_device_des_t* des = Mcr->get_device_des();
    if (des != nullptr && static_cast<uint32_t>(des->aurix_gen) <= 2) {
        // A setting whose trigger sets have no encoding, or whose registers the device's
        // register names do not hold, is refused before anything changes.
        if (const char* reason = CMcdsConfigOtgbA1g2g::check_otgb_ctrl(otgb_ctrl, Mcr->get_device_type()))
            return otgbFail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, reason);
    }
    Mcr->set_otgb_ctrl(otgb_ctrl);
    PelraErrorStr = nullptr;
    return ORVO_RET_SUCCESS;
}

ORVO_API orvo_return_et pelra_get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (otgb_ctrl == nullptr) return otgbFail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (!pelraFunctionUsageCheckOpoint(MCTRL_OPOINT_OTGB, nullptr, nullptr)) return ORVO_RET_FUNCTION_USED_WRONGLY;
    Mcr->get_otgb_ctrl(otgb_ctrl);
    PelraErrorStr = nullptr;
    return ORVO_RET_SUCCESS;
}
