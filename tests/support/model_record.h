// The configuration record a configuration model of the library gives for a device of the
// first, second or third generation with CPU0 traced and a record buffer (the third
// generation's in RAM at 0x90040000), for tests and seeds linked with the object libraries.
#pragma once

#include <cstdint>

#include "mcds_config_regs_a1g.h"
#include "mcds_config_regs_a2g.h"
#include "mcds_config_regs_a3g.h"

namespace orvo_test {

// False when the model refuses a step; *out is then left as it was.
inline bool modelRecord(uint32_t device, mctrl_recbuf_et mode, uint32_t size_kb, orvo_mcdsc_st* out)
{
    CMcdsConfigRegsA1g a1g;
    CMcdsConfigRegsA2g a2g;
    CMcdsConfigRegsA3g a3g;
    const mkdt_aurix_gen_t gen = mkdt_check_aurix_generation(device);
    CMcdsConfigRegs* m = gen == MKDT_A1G ? static_cast<CMcdsConfigRegs*>(&a1g)
                         : gen == MKDT_A3G ? static_cast<CMcdsConfigRegs*>(&a3g)
                                           : static_cast<CMcdsConfigRegs*>(&a2g);
    m->init(device);
    m->init_regs();
    if (!m->allocate_ob(MCTRL_OPOINT_CPU0)) return false;
    const bool ram = gen == MKDT_A3G;
    const mctrl_recbuf_ctrl_st rb = {0, size_kb, ram ? 0x90040000u : 0u, mode, MCTRL_TRITRA_END,
                                     ram ? MCTRL_RECBUF_RAM : MCTRL_RECBUF_XTM};
    m->set_recbuf(&rb);
    const orvo_mcdsc_st* r = nullptr;
    if (!m->get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr) || r == nullptr) return false;
    *out = *r;
    return true;
}

}  // namespace orvo_test
