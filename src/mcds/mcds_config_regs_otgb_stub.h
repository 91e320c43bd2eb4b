// The trigger-bus part of the first- and second-generation models.
#pragma once

#include "mcds_config_otgb_a1g2g.h"
