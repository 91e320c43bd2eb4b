// The configurator functions of the tests, resolved from the built libpelra.so as a host
// resolves them: orvo_test::PelraApi holds every exported pelra_ function (named without the
// prefix); the helpers of the configurator tests build on it.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "dl_lib.h"
#include "orvo_lib_configurator.h"

namespace orvo_test {

#define ORVO_PELRA_FN(name) decltype(&::pelra_##name) name = ORVO_SYM(dl, pelra_##name)
struct PelraApi {
    explicit PelraApi(const DlLib& from = pelra()) : dl(from) {}
    const DlLib& dl;  // first: every function below is resolved from it

    ORVO_PELRA_FN(lib_version);
    ORVO_PELRA_FN(get_error);
    ORVO_PELRA_FN(lib_init);
    ORVO_PELRA_FN(init);
    ORVO_PELRA_FN(setup_opoint);
    ORVO_PELRA_FN(release_opoint);
    ORVO_PELRA_FN(get_active_opoints);
    ORVO_PELRA_FN(set_recbuf);
    ORVO_PELRA_FN(get_recbuf);
    ORVO_PELRA_FN(set_recbuf_with_delay);
    ORVO_PELRA_FN(get_recbuf_with_delay);
    ORVO_PELRA_FN(set_trg_delay);
    ORVO_PELRA_FN(get_trg_delay);
    ORVO_PELRA_FN(set_performance_counters);
    ORVO_PELRA_FN(get_performance_counters);
    ORVO_PELRA_FN(set_mcx_time);
    ORVO_PELRA_FN(get_mcx_time);
    ORVO_PELRA_FN(set_tg);
    ORVO_PELRA_FN(get_tg);
    ORVO_PELRA_FN(set_dcu);
    ORVO_PELRA_FN(get_dcu);
    ORVO_PELRA_FN(set_dtu_ctrl);
    ORVO_PELRA_FN(get_dtu_ctrl);
    ORVO_PELRA_FN(set_otgb_ctrl);
    ORVO_PELRA_FN(get_otgb_ctrl);
    ORVO_PELRA_FN(set_dtu_exclude_csa);
    ORVO_PELRA_FN(get_dtu_exclude_csa);
    ORVO_PELRA_FN(set_ptu_ctrl);
    ORVO_PELRA_FN(get_ptu_ctrl);
    ORVO_PELRA_FN(set_reg);
    ORVO_PELRA_FN(get_reg);
    ORVO_PELRA_FN(get_mcdsconfig);
    ORVO_PELRA_FN(set_mcdsconfig);
    ORVO_PELRA_FN(save_mcdsc_file);
    ORVO_PELRA_FN(load_mcdsc_file);
    ORVO_PELRA_FN(load_json_file);
    // The library's own body of the header's inline record initialiser.
    ORVO_PELRA_FN(dtu_ctrl_st_init);
    decltype(&::orvo_mcdsc_size) mcdsc_size = ORVO_SYM(dl, orvo_mcdsc_size);
    decltype(&::orvo_mcdsc_compactize) mcdsc_compactize = ORVO_SYM(dl, orvo_mcdsc_compactize);

    // The text of the last failed call ("<null>" when there is none).
    std::string error() const
    {
        const char* e = get_error();
        return e ? e : "<null>";
    }
};
#undef ORVO_PELRA_FN

// One register write of a record.
struct Entry {
    uint32_t addr;
    uint32_t value;
    bool operator==(const Entry& o) const { return addr == o.addr && value == o.value; }
};

// The register writes of a record in their order (none for a null record).
inline std::vector<Entry> entries(const orvo_mcdsc_st* r)
{
    std::vector<Entry> out;
    if (r == nullptr) return out;
    for (uint32_t i = 0; i < r->hdr.num_reg; ++i) out.push_back({r->d[i], r->d[r->hdr.vsi + i]});
    return out;
}

}  // namespace orvo_test

namespace cfgtest {

struct Pelra : orvo_test::PelraApi {
    // Register value by address (fails the test through the caller's check when refused).
    uint32_t reg(uint32_t addr) const
    {
        uint32_t v = 0xDEADBEEF;
        get_reg(addr, &v);
        return v;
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

using orvo_test::entries;
using orvo_test::Entry;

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
