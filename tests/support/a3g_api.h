// The configurator functions the third-generation tests use, resolved from libpelra.so.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dl_lib.h"
#include "orvo_lib_configurator.h"

namespace a3gtest {

#define A3G_FN(name) decltype(&pelra_##name) name = ORVO_SYM(orvo_test::pelra(), pelra_##name)
struct Pelra {
    A3G_FN(get_error);
    A3G_FN(init);
    A3G_FN(setup_opoint);
    A3G_FN(release_opoint);
    A3G_FN(set_recbuf);
    A3G_FN(get_recbuf);
    A3G_FN(get_recbuf_with_delay);
    A3G_FN(get_active_opoints);
    A3G_FN(set_recbuf_with_delay);
    A3G_FN(set_trg_delay);
    A3G_FN(get_trg_delay);
    A3G_FN(set_mcx_time);
    A3G_FN(get_mcx_time);
    A3G_FN(set_performance_counters);
    A3G_FN(get_performance_counters);
    A3G_FN(set_tg);
    A3G_FN(get_tg);
    A3G_FN(set_dcu);
    A3G_FN(get_dcu);
    A3G_FN(set_dtu_ctrl);
    A3G_FN(get_dtu_ctrl);
    A3G_FN(set_dtu_exclude_csa);
    A3G_FN(get_dtu_exclude_csa);
    A3G_FN(set_ptu_ctrl);
    A3G_FN(get_ptu_ctrl);
    A3G_FN(set_otgb_ctrl);
    A3G_FN(get_otgb_ctrl);
    A3G_FN(set_reg);
    A3G_FN(get_reg);
    A3G_FN(get_mcdsconfig);
    A3G_FN(set_mcdsconfig);
    A3G_FN(dtu_ctrl_st_init);

    uint32_t reg(uint32_t addr) const
    {
        uint32_t v = 0xDEADBEEF;
        EXPECT_EQ(get_reg(addr, &v), ORVO_RET_SUCCESS) << std::hex << addr;
        return v;
    }
    void put(uint32_t addr, uint32_t value) const { EXPECT_EQ(set_reg(addr, value), ORVO_RET_SUCCESS) << std::hex << addr; }
    std::string error() const
    {
        const char* e = get_error();
        return e ? e : "<null>";
    }
    pelra_dtu_ctrl_st dtu() const
    {
        pelra_dtu_ctrl_st d;
        dtu_ctrl_st_init(&d);
        return d;
    }
};
#undef A3G_FN

inline const Pelra& api()
{
    static const Pelra p;
    return p;
}

struct Entry {
    uint32_t addr;
    uint32_t value;
    bool operator==(const Entry& o) const { return addr == o.addr && value == o.value; }
};

inline std::vector<Entry> entries(const orvo_mcdsc_st* r)
{
    std::vector<Entry> out;
    if (r == nullptr) return out;
    for (uint32_t i = 0; i < r->hdr.num_reg; ++i) out.push_back({r->d[i], r->d[r->hdr.vsi + i]});
    return out;
}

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
    if (m) std::memcpy(&out, m, sizeof(out));
    return out;
}

// First difference of two records, for the failure text ("" when equal).
inline std::string recordDiff(const orvo_mcdsc_st& a, const orvo_mcdsc_st& b)
{
    if (a.hdr.num_reg != b.hdr.num_reg)
        return "num_reg " + std::to_string(a.hdr.num_reg) + " vs " + std::to_string(b.hdr.num_reg);
    const auto ea = entries(&a), eb = entries(&b);
    for (size_t i = 0; i < ea.size(); ++i)
        if (!(ea[i] == eb[i]))
            return "entry " + std::to_string(i) + ": " + std::to_string(ea[i].addr) + "=" + std::to_string(ea[i].value) +
                   " vs " + std::to_string(eb[i].addr) + "=" + std::to_string(eb[i].value);
    return std::memcmp(&a, &b, sizeof(a)) == 0 ? "" : "header";
}

constexpr uint32_t MCDS = 0xFA000000;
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
