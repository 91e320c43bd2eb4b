// Helpers of the third-generation and RC1 configurator tests over the functions of libpelra.so.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "orvo_lib_configurator.h"
#include "pelra_checked.h"

namespace a3gtest {

// Adds to the checked API a way to get a DTU control struct already set up by dtu_ctrl_st_init.
struct Pelra : orvo_test::PelraChecked {
    pelra_dtu_ctrl_st dtu() const
    {
        pelra_dtu_ctrl_st d;
        dtu_ctrl_st_init(&d);
        return d;
    }
};

// One shared instance is built on first use, and every helper goes through it.
inline const Pelra& api()
{
    static const Pelra p;
    return p;
}

using orvo_test::entries;
using orvo_test::Entry;

// Passing a cleanup vector requests the cleanup record as well; with none, a null pointer is
// passed, and only the main record's entries are returned.
inline std::vector<Entry> sequence(orvo_crsv_et crsv, std::vector<Entry>* cleanup = nullptr)
{
    const orvo_mcdsc_st* m = nullptr;
    const orvo_mcdsc_st* c = nullptr;
    EXPECT_EQ(api().get_mcdsconfig(crsv, &m, cleanup ? &c : nullptr), ORVO_RET_SUCCESS) << api().error();
    if (cleanup) *cleanup = entries(c);
    return entries(m);
}

// Copy of a record, so that a later pelra_get_mcdsconfig does not change it.
inline orvo_mcdsc_st record(orvo_crsv_et crsv)
{
    const orvo_mcdsc_st* m = nullptr;
    orvo_mcdsc_st out;
    std::memset(&out, 0, sizeof(out));
    EXPECT_EQ(api().get_mcdsconfig(crsv, &m, nullptr), ORVO_RET_SUCCESS) << api().error();
    // Copies the whole record out of the pointer the library returned.
    if (m) std::memcpy(&out, m, sizeof(out));
    return out;
}

// First difference of two records, for the failure text ("" when equal).
inline std::string recordDiff(const orvo_mcdsc_st& a, const orvo_mcdsc_st& b)
{
    // Register counts are compared first, so the entry loop only runs on records of equal register
    // count.
    if (a.hdr.num_reg != b.hdr.num_reg)
        return "num_reg " + std::to_string(a.hdr.num_reg) + " vs " + std::to_string(b.hdr.num_reg);
    const auto ea = entries(&a), eb = entries(&b);
    for (size_t i = 0; i < ea.size(); ++i)
        if (!(ea[i] == eb[i]))
            return "entry " + std::to_string(i) + ": " + std::to_string(ea[i].addr) + "=" + std::to_string(ea[i].value) +
                   " vs " + std::to_string(eb[i].addr) + "=" + std::to_string(eb[i].value);
    // When counts and entries match, a byte compare of the whole record still catches any other
    // differing field, which is reported as "header".
    return std::memcmp(&a, &b, sizeof(a)) == 0 ? "" : "header";
}

constexpr uint32_t MCDS = 0xFA000000;
// 0x40000 is the same spacing that separates the two third-generation instances in the register
// maps.
constexpr uint32_t M1 = 0x40000;
constexpr uint32_t CBS = 0xFA180000;
// Device type codes.
constexpr uint32_t GENERIC_A3G = 0x0A30ED83;
constexpr uint32_t TC49X = 0x0022B083;
constexpr uint32_t TC49AA = 0x0021E083;
constexpr uint32_t TC49AA_A = 0x1021E083;
constexpr uint32_t TC4DX = 0x00225083;
constexpr uint32_t TC4DX_A = 0x10225083;
constexpr uint32_t TC48X = 0x0021D083;
constexpr uint32_t TC46X = 0x0021C083;
constexpr uint32_t TC45X = 0x0021B083;
constexpr uint32_t TC44X = 0x0021A083;
constexpr uint32_t TC4EX = 0x00231083;
constexpr uint32_t TC4ZX = 0x00230083;
constexpr uint32_t RC1B3 = 0x00333083;

}  // namespace a3gtest
