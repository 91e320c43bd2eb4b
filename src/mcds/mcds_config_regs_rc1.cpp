// RC1 back-end of the configuration model (MCDS version 0x600).
#include "mcds_config_regs_rc1.h"

#include <cstring>
#include <new>

bool CMcdsConfigRegsRc1::mDeviceAccepted(uint32_t family) const
{
    // The generic RC1 code has no descriptor: records naming it are refused before a
    // model is built.
    return family == MKDT_DEVICE_TYPE_RC1B3 || family == MCDS_DEVICE_TYPE_RC1;
}

uint32_t CMcdsConfigRegsRc1::mGetRecBufSizeKb() const
{
    // Instance 1 alone (2 POBs) has the 16 KB TBUF1, instance 0 alone the 32 KB TBUF0;
    // no RC1 device has both.
    return mHasMcds0 ? 32 : 16;
}

void CMcdsConfigRegsRc1::mPqOnlyQuali(pelra_dtu_ctrl_tq_st* tq) const
{
    // An all-zero qualification record: no range, no state, no bus master; its virtual
    // machine and protection set are 0 (compared), not -1 (none).
    std::memset(tq, 0, sizeof(*tq));
}

CMcdsConfigRegs** mcr_set_to_rc1()
{
    delete Mcr;
    Mcr = nullptr;
    Mcr = new (std::nothrow) CMcdsConfigRegsRc1();
    return &Mcr;
}
