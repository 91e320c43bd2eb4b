// The configurator's functions with register access for tests: an access the library refuses
// fails the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "pelra_api.h"

namespace orvo_test {

struct PelraChecked : PelraApi {
    // Register value by bus address or by offset in the trace unit.
    uint32_t reg(uint32_t addr) const
    {
        uint32_t v = 0xDEADBEEF;
        EXPECT_EQ(get_reg(addr, &v), ORVO_RET_SUCCESS) << std::hex << addr;
        return v;
    }
    // Writes a register by its bus address.
    void put(uint32_t addr, uint32_t value) const
    {
        EXPECT_EQ(set_reg(addr, value), ORVO_RET_SUCCESS) << std::hex << addr;
    }
};

}  // namespace orvo_test
