// Trigger-bus (OTGB) part in its RC1 form: the same 43 SoC registers, selectors,
// encodings and sequences as the third-generation part (CMcdsConfigOtgbA3gRc1), without
// the question whether the bus is in use. The RC1 back-end holds a CMcdsConfigOtgbA3g
// like the third generation; nothing creates this class.
#pragma once

#include "mcds_config_otgb_a3g.h"

class CMcdsConfigOtgbRc1 : public CMcdsConfigOtgbA3gRc1 {
public:
    CMcdsConfigOtgbRc1();
};
