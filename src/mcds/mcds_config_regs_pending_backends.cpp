// Back-ends that this build does not hold yet (RC1): its factory refuses and leaves
// Mcr as it is. Replace the factory and the version in mcr_backend_available when the
// back-end is added.
#include "mcds_config_regs.h"

bool mcr_backend_available(uint32_t mcds_version)
{
    return mcds_version == 0x310 || mcds_version == 0x410 || mcds_version == 0x320 || mcds_version == 0x420 ||
           mcds_version == 0x500;
}

CMcdsConfigRegs** mcr_set_to_rc1() { return nullptr; }
