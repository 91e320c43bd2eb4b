// The configurator functions of the tests, resolved from the built libpelra.so.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "dl_lib.h"
#include "orvo_lib_configurator.h"

namespace cfgtest {

struct Pelra {
    decltype(&pelra_lib_version) lib_version = ORVO_SYM(orvo_test::pelra(), pelra_lib_version);
    decltype(&pelra_get_error) get_error = ORVO_SYM(orvo_test::pelra(), pelra_get_error);
    decltype(&pelra_lib_init) lib_init = ORVO_SYM(orvo_test::pelra(), pelra_lib_init);
    decltype(&pelra_init) init = ORVO_SYM(orvo_test::pelra(), pelra_init);
    decltype(&pelra_setup_opoint) setup_opoint = ORVO_SYM(orvo_test::pelra(), pelra_setup_opoint);
    decltype(&pelra_release_opoint) release_opoint = ORVO_SYM(orvo_test::pelra(), pelra_release_opoint);
    decltype(&pelra_get_active_opoints) get_active_opoints = ORVO_SYM(orvo_test::pelra(), pelra_get_active_opoints);
    decltype(&pelra_set_recbuf) set_recbuf = ORVO_SYM(orvo_test::pelra(), pelra_set_recbuf);
    decltype(&pelra_get_recbuf) get_recbuf = ORVO_SYM(orvo_test::pelra(), pelra_get_recbuf);
    decltype(&pelra_set_mcx_time) set_mcx_time = ORVO_SYM(orvo_test::pelra(), pelra_set_mcx_time);
    decltype(&pelra_get_mcx_time) get_mcx_time = ORVO_SYM(orvo_test::pelra(), pelra_get_mcx_time);
    decltype(&pelra_set_reg) set_reg = ORVO_SYM(orvo_test::pelra(), pelra_set_reg);
    decltype(&pelra_get_reg) get_reg = ORVO_SYM(orvo_test::pelra(), pelra_get_reg);
    decltype(&pelra_get_mcdsconfig) get_mcdsconfig = ORVO_SYM(orvo_test::pelra(), pelra_get_mcdsconfig);
    decltype(&pelra_set_mcdsconfig) set_mcdsconfig = ORVO_SYM(orvo_test::pelra(), pelra_set_mcdsconfig);
    decltype(&orvo_mcdsc_size) mcdsc_size = ORVO_SYM(orvo_test::pelra(), orvo_mcdsc_size);
    decltype(&orvo_mcdsc_compactize) mcdsc_compactize = ORVO_SYM(orvo_test::pelra(), orvo_mcdsc_compactize);

    // Register value by address (fails the test through the caller's check when refused).
    uint32_t reg(uint32_t addr) const
    {
        uint32_t v = 0xDEADBEEF;
        get_reg(addr, &v);
        return v;
    }
    std::string error() const
    {
        const char* e = get_error();
        return e ? e : "<null>";
    }
    std::vector<mctrl_opoint_et> active() const
    {
        const mctrl_opoint_et* a = nullptr;
        const uint32_t n = get_active_opoints(&a);
        return std::vector<mctrl_opoint_et>(a, a + n);
    }
};

inline const Pelra& api()
{
    static const Pelra p;
    return p;
}

// CPU1 observed and a circular record buffer of 128 KB from 64 KB on in the memory given,
// trigger at 60 %: a configuration of every generation. ORVO_RET_SUCCESS, or the answer of
// the call that refused.
inline orvo_return_et configureCpu1Circular(uint32_t device, mctrl_recbuf_mem_type_et mem = MCTRL_RECBUF_UNDEFINED)
{
    const Pelra& p = api();
    orvo_return_et ret = p.init(device);
    if (ret == ORVO_RET_SUCCESS) ret = p.setup_opoint(MCTRL_OPOINT_CPU1);
    mctrl_recbuf_ctrl_st rc{};
    rc.addr_kb_start = 64;
    rc.size_kb = 128;
    rc.mem_type = mem;
    rc.mctrl_recbuf = MCTRL_RECBUF_CIRCULAR;
    rc.mctrl_tritra = MCTRL_TRITRA_60;
    if (ret == ORVO_RET_SUCCESS) ret = p.set_recbuf(&rc);
    return ret;
}

// A record-buffer request.
inline mctrl_recbuf_ctrl_st recbuf(uint32_t start, uint32_t size, mctrl_recbuf_mem_type_et mem, mctrl_recbuf_et mode,
                                   mctrl_tritra_et pos = MCTRL_TRITRA_END)
{
    mctrl_recbuf_ctrl_st rc{};
    rc.addr_kb_start = start;
    rc.size_kb = size;
    rc.mem_type = mem;
    rc.mctrl_recbuf = mode;
    rc.mctrl_tritra = pos;
    return rc;
}

// One register write of a record.
struct Entry {
    uint32_t addr;
    uint32_t value;
    bool operator==(const Entry& o) const { return addr == o.addr && value == o.value; }
};

inline std::vector<Entry> entries(const orvo_mcdsc_st* r)
{
    std::vector<Entry> out;
    for (uint32_t i = 0; i < r->hdr.num_reg; ++i) out.push_back({r->d[i], r->d[r->hdr.vsi + i]});
    return out;
}

inline size_t count_addr(const std::vector<Entry>& e, uint32_t addr)
{
    size_t n = 0;
    for (const auto& x : e) n += x.addr == addr;
    return n;
}

inline bool contains(const std::vector<Entry>& e, Entry want)
{
    for (const auto& x : e)
        if (x == want) return true;
    return false;
}

// Device type codes and addresses used by the tests.
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC35X = 0x0020A083;
constexpr uint32_t TC29X = 0x001E9083;
constexpr uint32_t TC27X = 0x001DA083;
constexpr uint32_t A2G_MCDS = 0xFA010000;
constexpr uint32_t A1G_MCDS = 0xF90E8000;

}  // namespace cfgtest
