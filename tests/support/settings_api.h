// The configurator functions the trace-setting tests use, resolved from libpelra.so.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dl_lib.h"
#include "mcds/mcds_regs_a1g2g_mcds.h"
#include "orvo_lib_configurator.h"

namespace settest {

#define SETTEST_FN(name) decltype(&pelra_##name) name = ORVO_SYM(orvo_test::pelra(), pelra_##name)

struct Pelra {
    SETTEST_FN(get_error);
    SETTEST_FN(init);
    SETTEST_FN(setup_opoint);
    SETTEST_FN(set_recbuf);
    SETTEST_FN(get_recbuf);
    SETTEST_FN(set_recbuf_with_delay);
    SETTEST_FN(get_recbuf_with_delay);
    SETTEST_FN(set_trg_delay);
    SETTEST_FN(get_trg_delay);
    SETTEST_FN(set_performance_counters);
    SETTEST_FN(get_performance_counters);
    SETTEST_FN(set_tg);
    SETTEST_FN(get_tg);
    SETTEST_FN(set_dcu);
    SETTEST_FN(get_dcu);
    SETTEST_FN(set_dtu_ctrl);
    SETTEST_FN(get_dtu_ctrl);
    SETTEST_FN(set_dtu_exclude_csa);
    SETTEST_FN(get_dtu_exclude_csa);
    SETTEST_FN(set_ptu_ctrl);
    SETTEST_FN(get_ptu_ctrl);
    SETTEST_FN(set_reg);
    SETTEST_FN(get_reg);
    SETTEST_FN(dtu_ctrl_st_init);

    // Register of the trace unit by its offset.
    uint32_t reg(uint32_t offset) const
    {
        uint32_t v = 0xDEADBEEF;
        EXPECT_EQ(get_reg(offset, &v), ORVO_RET_SUCCESS) << std::hex << offset;
        return v;
    }
    // Writes a register by its bus address.
    void put(uint32_t addr, uint32_t value) const { EXPECT_EQ(set_reg(addr, value), ORVO_RET_SUCCESS) << std::hex << addr; }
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
    std::string error() const
    {
        const char* e = get_error();
        return e ? e : "<null>";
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

#undef SETTEST_FN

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
