// Back-ends that this build does not hold yet (third generation, RC1):
// their factories refuse and leave Mcr as it is. Replace the factory and the version
// in mcr_backend_available when a back-end is added.
#include "mcds_config_regs.h"

bool mcr_backend_available(uint32_t mcds_version)
{
    return mcds_version == 0x310 || mcds_version == 0x410 || mcds_version == 0x320 || mcds_version == 0x420;
}

CMcdsConfigRegs** mcr_set_to_a3g() { return nullptr; }
CMcdsConfigRegs** mcr_set_to_rc1() { return nullptr; }
