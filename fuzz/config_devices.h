// Devices whose configuration back-end this build holds, drawn from the device
// descriptors (so that a new back-end joins the configuration-record target and its
// seeds by itself), and the record header that names one of them.
#pragma once

#include <cstdint>
#include <vector>

#include "mcds_config_regs.h"
#include "mcds_control_internal.h"

namespace orvo_fuzz {

inline const std::vector<const mcds_device_des_t*>& modelled_devices()
{
    static const std::vector<const mcds_device_des_t*> list = [] {
        std::vector<const mcds_device_des_t*> l;
        for (uint32_t i = 0; i < mdd_all_num; ++i)
            if (mdd_all[i]->mcds_version != 0 && mcr_backend_available(mdd_all[i]->mcds_version)) l.push_back(mdd_all[i]);
        return l;
    }();
    return list;
}

// Generic MCDS code of the model that serves a descriptor (a miniMCDS code picks the
// miniMCDS descriptor of the device when the record is loaded).
inline uint32_t generic_code(const mcds_device_des_t* des)
{
    const bool mini = mcds_version_is_minimcds(des->mcds_version);
    switch (des->aurix_gen) {
    case MKDT_A1G: return mini ? MCDS_DEVICE_TYPE_A1G_MM : MCDS_DEVICE_TYPE_A1G_ED;
    case MKDT_A2G: return mini ? MCDS_DEVICE_TYPE_A2G_MM : MCDS_DEVICE_TYPE_A2G_ED;
    case MKDT_A3G: return MCDS_DEVICE_TYPE_A3G;
    default: return MCDS_DEVICE_TYPE_RC1;
    }
}

// Header naming the device of a descriptor; step (0 to 3) goes into the top nibble of
// the device code.
inline void name_device(orvo_mcdsc_hdr_st& hdr, const mcds_device_des_t* des, uint8_t step)
{
    hdr.mcds_device = generic_code(des);
    hdr.device_type = (des->device_type & 0x0FFFFFFFu) | uint32_t(step & 0x3) << 28;
}

}  // namespace orvo_fuzz
