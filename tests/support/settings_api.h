// Helpers of the trace-setting tests over the functions of libpelra.so.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mcds/mcds_regs_a1g2g_mcds.h"
#include "orvo_lib_configurator.h"
#include "pelra_checked.h"

namespace settest {

struct Pelra : orvo_test::PelraChecked {
    // Offset of the trace block (TCX, TCY or TCZ copy) of the POB that observes CPU n.
    uint32_t tcOf(bool a2g, unsigned cpu) const
    {
        const uint32_t mux = reg(ROA_MCDS_MUX);
        if (a2g) {
            if ((mux & 0xF) == cpu + 1) return 0;
            if (((mux >> 8) & 0xF) == cpu + 1) return 0x2000;
            if (cpu == 0 && (mux & (1u << 28))) return 0x6000;
        } else {
            if (((mux >> 16) & 7) == cpu + 1) return 0;
            if (((mux >> 20) & 7) == cpu + 1) return 0x2000;
        }
        ADD_FAILURE() << "no POB observes CPU" << cpu;
        return 0;
    }
    // Every register of the trace unit, in offset order.
    std::vector<uint32_t> image() const
    {
        std::vector<uint32_t> v;
        for (uint32_t off = 0; off <= ROA_MCDS_TCZIPRNG5; off += 4) {
            uint32_t x;
            if (get_reg(off, &x) == ORVO_RET_SUCCESS) v.push_back(x);
        }
        return v;
    }
};

inline const Pelra& api()
{
    static const Pelra p;
    return p;
}

inline pelra_dtu_ctrl_st dtuInit()
{
    pelra_dtu_ctrl_st d;
    pelra_dtu_ctrl_st_init(&d);
    return d;
}

}  // namespace settest
