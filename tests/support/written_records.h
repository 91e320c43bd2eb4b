// Checks of the configuration records the configurator writes of its model, for the sweeps over
// devices and set-ups: no record holds a register of an MCDS instance the device lacks, and the
// cleanup record is taken back as the records of the start variants are.
//
// The instances come from the layout of the third-generation and RC1 trace module, written
// here from that layout and not from the library's code: the MCDS at 0xFA000000, instance 0 at
// offsets 0x00000..0x3FFFF, instance 1 at 0x40000..0x7FFFF, each with its trace-buffer memory
// (TBUF0 at 0x10000..0x17FFF, TBUF1 at 0x50000..0x53FFF, no registers); the device's
// descriptor tells by its number of POBs which instances it has: 2 instance 1 alone, 4
// instance 0 alone, 6 both. Other generations have one instance: nothing to check.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pelra_api.h"

namespace orvo_test {

// The addresses of a record that lie in an instance its device lacks.
inline std::vector<uint32_t> lackingInstanceRegs(const orvo_mcdsc_st* r, const mcds_device_des_t* des)
{
    std::vector<uint32_t> out;
    if (r == nullptr || des == nullptr) return out;
    if (des->mcds_version != MCDS_VERSION_A3G && des->mcds_version != MCDS_VERSION_RC1) return out;
    const bool has0 = des->num_pobs == 4 || des->num_pobs == 6;
    const bool has1 = des->num_pobs == 2 || des->num_pobs == 6;
    constexpr uint32_t MCDS = 0xFA000000;
    for (uint32_t i = 0; i < r->hdr.num_reg; ++i) {
        const uint32_t a = r->d[i];
        if (a < MCDS || a >= MCDS + 0x80000) continue;
        const bool m1 = a >= MCDS + 0x40000;
        const uint32_t in = (a - MCDS) & 0x3FFFF;
        if (in >= 0x10000 && in < (m1 ? 0x14000u : 0x18000u)) continue;  // trace memory
        if (!(m1 ? has1 : has0)) out.push_back(a);
    }
    return out;
}

// What is wrong with the records the configurator writes of its model now: the start
// variants it serves and the cleanup record. Each must hold no register of a lacking instance,
// and the cleanup record must be taken back by pelra_set_mcdsconfig (which leaves the model of
// that record: the caller builds its model again). Empty when nothing is wrong.
inline std::string writtenRecordFaults(const PelraApi& p)
{
    const auto device_des = ORVO_SYM(p.dl, mcds_get_device_des);
    std::string faults;
    auto check = [&](const orvo_mcdsc_st* r, const char* what) {
        for (uint32_t a : lackingInstanceRegs(r, device_des(r->hdr.device_type))) {
            char b[96];
            std::snprintf(b, sizeof b, "%s holds 0x%08X of a lacking instance; ", what, a);
            faults += b;
        }
    };
    std::vector<uint8_t> cleanup;
    for (orvo_crsv_et crsv :
         {ORVO_CRSV_HOT, ORVO_CRSV_HAR, ORVO_CRSV_NO_START, ORVO_CRSV_NO_FRILLS, ORVO_CRSV_DAPEA2G}) {
        const orvo_mcdsc_st* r = nullptr;
        const orvo_mcdsc_st* c = nullptr;
        if (p.get_mcdsconfig(crsv, &r, &c) != ORVO_RET_SUCCESS || r == nullptr) continue;
        check(r, ("the record of variant " + std::to_string(crsv)).c_str());
        if (cleanup.empty() && c != nullptr) {
            check(c, "the cleanup record");
            const uint8_t* b = reinterpret_cast<const uint8_t*>(c);
            cleanup.assign(b, b + sizeof(orvo_mcdsc_st));
        }
    }
    if (cleanup.empty()) return faults + "no record served";
    if (p.set_mcdsconfig(reinterpret_cast<const orvo_mcdsc_st*>(cleanup.data())) != ORVO_RET_SUCCESS)
        faults += std::string("the cleanup record is refused: ") + p.error();
    return faults;
}

}  // namespace orvo_test
