// Trigger-bus part in its RC1 form.
#include "mcds_config_otgb_rc1.h"

CMcdsConfigOtgbRc1::CMcdsConfigOtgbRc1() = default;
