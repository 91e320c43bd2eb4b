// Configurator library: the on-chip trigger bus.
#include "mcds_config_otgb_a1g2g.h"
#include "mcds_config_otgb_a3g.h"
#include "mcds_config_regs.h"
#include "orvo_lib_configurator.h"
#include "orvo_lib_configurator_internal.h"
#include "orvo_lib_configurator_read_back.h"

using namespace pelra_frame;

// Sets and reads the model's on-chip trigger bus setting; both calls need a model from pelra_init
// and a block observing MCTRL_OPOINT_OTGB. The setter takes a request equal to the current reading
// without writing anything. It checks any other request against its generation's encoding before
// the model changes, so a refusal changes nothing.
ORVO_API orvo_return_et pelra_set_otgb_ctrl(const mctrl_otgb_ctrl_st* otgb_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (otgb_ctrl == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (!pelraFunctionUsageCheckOpoint(MCTRL_OPOINT_OTGB, nullptr, nullptr)) return ORVO_RET_FUNCTION_USED_WRONGLY;
    // This reading always answers true, so the comparison alone decides; writing an equal setting
    // through the model's setter could still change the record.
    if (readsAlready(*otgb_ctrl, [](mctrl_otgb_ctrl_st* now) { return Mcr->get_otgb_ctrl(now), true; }))
        return succeed();
    // Up to the second generation every request is checked; later generations skip the check for a
    // disabled setting.
    if (isFirstOrSecondGeneration()) {
        // A setting whose trigger sets have no encoding, or whose registers the device's
        // register names do not hold, is refused before anything changes.
        if (const char* reason = CMcdsConfigOtgbA1g2g::check_otgb_ctrl(otgb_ctrl, Mcr->get_device_type()))
            return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, reason);
    } else if (!mctrl_otgb_ctrl_is_disabled(otgb_ctrl)) {
        if (const char* reason = CMcdsConfigOtgbA3g::check_otgb_ctrl(otgb_ctrl, Mcr->get_device_type()))
            return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, reason);
    }
    Mcr->set_otgb_ctrl(otgb_ctrl);
    return succeed();
}

ORVO_API orvo_return_et pelra_get_otgb_ctrl(mctrl_otgb_ctrl_st* otgb_ctrl)
{
    if (!pelraFunctionUsageCheckMcr()) return ORVO_RET_FUNCTION_USED_WRONGLY;
    if (otgb_ctrl == nullptr) return fail(ORVO_RET_PARAM_VALUE_NOT_SUPPORTED, TXT_NO_POINTER);
    if (!pelraFunctionUsageCheckOpoint(MCTRL_OPOINT_OTGB, nullptr, nullptr)) return ORVO_RET_FUNCTION_USED_WRONGLY;
    Mcr->get_otgb_ctrl(otgb_ctrl);
    return succeed();
}
