// A device behind the host callbacks for the cache and device-model tests: memory with a
// byte pattern (or set bytes), a log of the reads, and switches for short reads, power-on
// resets and suspension. The callbacks are plain functions: one device is current at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "orvo_lib_decoder.h"

namespace dctest {

struct FakeDevice {
    struct Read {
        uint32_t addr;
        uint32_t num;
    };
    uint32_t device_type = 0x20205083;
    bool suspended = false;
    bool porst_next = false;         // the next power-on-reset question answers yes
    int64_t deliver = -1;            // bytes reported delivered (-1: as asked)
    // Reads that start in [missing_from, missing_to) deliver only missing_count bytes (0:
    // nothing; memory the device cannot reach).
    uint32_t missing_from = 0, missing_to = 0, missing_count = 0;
    bool leave_count_unwritten = false;
    std::map<uint32_t, uint8_t> mem; // bytes set by the test; others follow the pattern
    std::vector<Read> reads;

    static uint8_t pattern(uint32_t addr) { return static_cast<uint8_t>(addr * 7 + (addr >> 8)); }
    uint8_t byte(uint32_t addr) const
    {
        auto it = mem.find(addr);
        return it != mem.end() ? it->second : pattern(addr);
    }

    static FakeDevice*& current()
    {
        static FakeDevice* d = nullptr;
        return d;
    }
    static uint32_t cbType() { return current()->device_type; }
    static mcd_bool_t cbSuspended() { return current()->suspended; }
    static mcd_bool_t cbPorst()
    {
        const bool r = current()->porst_next;
        current()->porst_next = false;
        return r;
    }
    static mcd_bool_t cbRead(uint32_t addr, void* buf, uint32_t num, uint32_t* ok)
    {
        FakeDevice& d = *current();
        d.reads.push_back({addr, num});
        for (uint32_t i = 0; i < num; ++i) static_cast<uint8_t*>(buf)[i] = d.byte(addr + i);
        if (d.leave_count_unwritten) return 1;
        *ok = d.deliver < 0 ? num : static_cast<uint32_t>(d.deliver);
        if (addr >= d.missing_from && addr < d.missing_to) *ok = std::min(*ok, d.missing_count);
        return *ok != 0;
    }

    quenta_device_callback_st cb = {"fake", cbType, cbSuspended, cbPorst, cbRead};

    FakeDevice() { current() = this; }
    ~FakeDevice() { current() = nullptr; }
    FakeDevice(const FakeDevice&) = delete;
    FakeDevice& operator=(const FakeDevice&) = delete;

    // The little-endian value of n bytes at addr, as the device holds them.
    uint64_t value(uint32_t addr, uint32_t n) const
    {
        uint64_t v = 0;
        for (uint32_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(byte(addr + i)) << (8 * i);
        return v;
    }
};

}  // namespace dctest
