// A setting read back can be written again: for every getter of libpelra.so that has a
// setter partner, with every index it takes, on every device the configurator takes, writing
// back what the getter answered leaves the NO_FRILLS record byte for byte as it was and
// answers success; or the getter and the setter refuse alike, with a text. The models under
// test: fresh, with each observation point set up alone, with as many points as fit, the
// guide's set-up, the JSON example and every example ".mcdsc" file of the repository. On each of
// them, the records of every start variant and the cleanup record hold no register of an MCDS
// instance the device lacks, and the cleanup record is taken back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pelra_api.h"
#include "record_writer.h"
#include "tc39x_example.h"
#include "written_records.h"

using namespace cfgtest;

namespace {

// Family codes of every known device, the generic codes and the TC49x A-step (whose trace
// unit differs from its family's); the test keeps those that pelra_init takes.
const uint32_t kDeviceCodes[] = {
    0x0A00ED83, 0x0A00DD83, 0x001E9083, 0x001DA083, 0x001E8083, 0x00200083, 0x00201083, 0x00202083,
    0x0000DA9E, 0x0A20ED83, 0x0A20DD83, 0x00205083, 0x20205083, 0x00206083, 0x00207083, 0x00215083,
    0x00208083, 0x00209083, 0x0020A083, 0x0020C083, 0x0020B083, 0x0A30ED83, 0x0021E083, 0x1021E083,
    0x0022B083, 0x0021D083, 0x0021C083, 0x0021B083, 0x0021A083, 0x00219083, 0x00225083, 0x00231083,
    0x0022F083, 0x00230083, 0x00333083,
};

std::vector<uint32_t> knownDevices()
{
    std::vector<uint32_t> out;
    for (uint32_t d : kDeviceCodes)
        if (api().init(d) == ORVO_RET_SUCCESS) out.push_back(d);
    return out;
}

// A record as bytes (its used part), empty when the model gives none.
std::vector<uint8_t> recordBytes(const Pelra& p, orvo_crsv_et crsv)
{
    const orvo_mcdsc_st* r = nullptr;
    if (p.get_mcdsconfig(crsv, &r, nullptr) != ORVO_RET_SUCCESS || r == nullptr) return {};
    const uint8_t* b = reinterpret_cast<const uint8_t*>(r);
    return std::vector<uint8_t>(b, b + p.mcdsc_size(r));
}

// What differs between two records: "address: before -> after" for every register that
// changed, came or went.
std::string difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    auto regs = [](const std::vector<uint8_t>& r) {
        std::vector<Entry> e;
        if (!r.empty()) e = entries(reinterpret_cast<const orvo_mcdsc_st*>(r.data()));
        return e;
    };
    const std::vector<Entry> x = regs(a), y = regs(b);
    std::ostringstream s;
    s << std::hex;
    for (const Entry& e : x) {
        auto it = std::find_if(y.begin(), y.end(), [&](const Entry& f) { return f.addr == e.addr; });
        if (it == y.end()) s << e.addr << ": " << e.value << " -> none; ";
        else if (it->value != e.value) s << e.addr << ": " << e.value << " -> " << it->value << "; ";
    }
    for (const Entry& f : y)
        if (std::none_of(x.begin(), x.end(), [&](const Entry& e) { return e.addr == f.addr; }))
            s << f.addr << ": none -> " << f.value << "; ";
    return s.str();
}

// The answer of one call: its code and its text.
struct Answer {
    orvo_return_et ret;
    std::string text;
};

Answer answer(const Pelra& p, orvo_return_et ret) { return {ret, ret == ORVO_RET_SUCCESS ? "" : p.error()}; }

// One getter/setter pair with its index: reads, then writes back what it read (a zeroed
// record when the reading was refused, which the setter must refuse alike). The answers of
// the reading and of the writing.
struct Pair {
    std::string name;
    std::function<std::pair<Answer, Answer>(const Pelra&)> run;
};

template <class T, class Get, class Set>
Pair pairOf(std::string name, Get get, Set set)
{
    return {std::move(name), [get, set](const Pelra& p) {
                T v;
                std::memset(&v, 0xA5, sizeof(v));  // what the getter leaves unset shows
                const Answer g = answer(p, get(p, &v));
                if (g.ret != ORVO_RET_SUCCESS) std::memset(&v, 0, sizeof(v));  // nothing was read
                return std::make_pair(g, answer(p, set(p, v)));
            }};
}

std::string hex(uint32_t v)
{
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

// Every pair with every index it takes on the model as it stands: the points are the
// active ones and the SPB (which a bus block of its own serves on some devices).
std::vector<Pair> pairsOf(const Pelra& p, bool with_registers)
{
    std::vector<Pair> out;
    out.push_back(pairOf<mctrl_recbuf_ctrl_st>(
        "recbuf", [](const Pelra& a, mctrl_recbuf_ctrl_st* v) { return a.get_recbuf(v); },
        [](const Pelra& a, const mctrl_recbuf_ctrl_st& v) { return a.set_recbuf(&v); }));
    struct RecbufDelay {
        mctrl_recbuf_ctrl_st rc;
        mctrl_trg_delay_ctrl_st dc;
    };
    out.push_back(pairOf<RecbufDelay>(
        "recbuf_with_delay", [](const Pelra& a, RecbufDelay* v) { return a.get_recbuf_with_delay(&v->rc, &v->dc); },
        [](const Pelra& a, const RecbufDelay& v) { return a.set_recbuf_with_delay(&v.rc, &v.dc); }));
    out.push_back(pairOf<mctrl_trg_delay_ctrl_st>(
        "trg_delay", [](const Pelra& a, mctrl_trg_delay_ctrl_st* v) { return a.get_trg_delay(v); },
        [](const Pelra& a, const mctrl_trg_delay_ctrl_st& v) { return a.set_trg_delay(&v); }));
    out.push_back(pairOf<mctrl_perf_cnt_st>(
        "performance_counters", [](const Pelra& a, mctrl_perf_cnt_st* v) { return a.get_performance_counters(v); },
        [](const Pelra& a, const mctrl_perf_cnt_st& v) { return a.set_performance_counters(&v); }));
    out.push_back(pairOf<mctrl_time_et>(
        "mcx_time", [](const Pelra& a, mctrl_time_et* v) { return a.get_mcx_time(v); },
        [](const Pelra& a, const mctrl_time_et& v) { return a.set_mcx_time(v); }));
    out.push_back(pairOf<mctrl_otgb_ctrl_st>(
        "otgb_ctrl", [](const Pelra& a, mctrl_otgb_ctrl_st* v) { return a.get_otgb_ctrl(v); },
        [](const Pelra& a, const mctrl_otgb_ctrl_st& v) { return a.set_otgb_ctrl(&v); }));
    for (pelra_tg_type_et tg : {PELRA_TGT_RESET, PELRA_TGT_OCDS_SUS, PELRA_TGT_BUS_ERR})
        out.push_back(pairOf<mctrl_tgact_et>(
            "tg " + std::to_string(tg), [tg](const Pelra& a, mctrl_tgact_et* v) { return a.get_tg(tg, v); },
            [tg](const Pelra& a, const mctrl_tgact_et& v) { return a.set_tg(tg, v); }));

    std::vector<mctrl_opoint_et> points = p.active();
    bool has_spb = false;
    for (mctrl_opoint_et o : points) has_spb |= o == MCTRL_OPOINT_SPB;
    if (!has_spb) points.push_back(MCTRL_OPOINT_SPB);
    for (mctrl_opoint_et o : points) {
        const std::string at = " " + std::to_string(o);
        out.push_back(pairOf<mctrl_dienc_et>(
            "dcu" + at, [o](const Pelra& a, mctrl_dienc_et* v) { return a.get_dcu(o, v); },
            [o](const Pelra& a, const mctrl_dienc_et& v) { return a.set_dcu(o, v); }));
        out.push_back(pairOf<pelra_dtu_ctrl_st>(
            "dtu_ctrl" + at, [o](const Pelra& a, pelra_dtu_ctrl_st* v) { return a.get_dtu_ctrl(o, v); },
            [o](const Pelra& a, const pelra_dtu_ctrl_st& v) { return a.set_dtu_ctrl(o, &v); }));
        out.push_back(pairOf<mctrl_addr_range_st>(
            "dtu_exclude_csa" + at, [o](const Pelra& a, mctrl_addr_range_st* v) { return a.get_dtu_exclude_csa(o, v); },
            [o](const Pelra& a, const mctrl_addr_range_st& v) { return a.set_dtu_exclude_csa(o, &v); }));
        out.push_back(pairOf<pelra_ptu_ctrl_st>(
            "ptu_ctrl" + at, [o](const Pelra& a, pelra_ptu_ctrl_st* v) { return a.get_ptu_ctrl(o, v); },
            [o](const Pelra& a, const pelra_ptu_ctrl_st& v) { return a.set_ptu_ctrl(o, &v); }));
    }

    // The records: each start variant read and handed back.
    for (orvo_crsv_et crsv : {ORVO_CRSV_HOT, ORVO_CRSV_HAR, ORVO_CRSV_NO_START, ORVO_CRSV_NO_FRILLS, ORVO_CRSV_DAPEA2G})
        out.push_back({"mcdsconfig " + std::to_string(crsv), [crsv](const Pelra& a) {
                           const orvo_mcdsc_st* r = nullptr;
                           const Answer g = answer(a, a.get_mcdsconfig(crsv, &r, nullptr));
                           if (g.ret != ORVO_RET_SUCCESS) return std::make_pair(g, g);  // nothing read to write
                           std::vector<uint8_t> copy(sizeof(orvo_mcdsc_st));
                           std::memcpy(copy.data(), r, a.mcdsc_size(r));
                           return std::make_pair(
                               g, answer(a, a.set_mcdsconfig(reinterpret_cast<const orvo_mcdsc_st*>(copy.data()))));
                       }});

    // Every register of the trace-unit record that the model holds a value of, by address.
    // (The sequences also write addresses that keep no state, such as the clearing of the
    // trace memory: the model takes such a write as part of a sequence and has nothing to read.)
    if (with_registers) {
        const orvo_mcdsc_st* r = nullptr;
        std::vector<uint32_t> addrs;
        if (p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr) == ORVO_RET_SUCCESS)
            for (const Entry& e : entries(r)) addrs.push_back(e.addr);
        uint32_t value = 0;
        std::erase_if(addrs, [&](uint32_t addr) { return p.get_reg(addr, &value) != ORVO_RET_SUCCESS; });
        for (uint32_t addr : addrs)
            out.push_back(pairOf<uint32_t>(
                "reg " + hex(addr), [addr](const Pelra& a, uint32_t* v) { return a.get_reg(addr, v); },
                [addr](const Pelra& a, const uint32_t& v) { return a.set_reg(addr, v); }));
    }
    return out;
}

// A model under test, built anew for every pair.
struct ModelUnderTest {
    std::string name;
    std::function<bool(const Pelra&)> build;  // false when the device cannot take it
    bool with_registers;
};

// The guide's set-up of a TC39x (docs/guide.md, configure_tc39x).
bool guideSetUp(const Pelra& p)
{
    if (p.init(TC39X_B) != ORVO_RET_SUCCESS || p.setup_opoint(MCTRL_OPOINT_CPU0) != ORVO_RET_SUCCESS) return false;
    const pelra_ptu_ctrl_st ptu = orvo_test::tc39xExampleFlow();
    const pelra_dtu_ctrl_st dtu = orvo_test::tc39xExampleTrigger();
    if (p.set_ptu_ctrl(MCTRL_OPOINT_CPU0, &ptu) != ORVO_RET_SUCCESS || p.set_dtu_ctrl(MCTRL_OPOINT_CPU0, &dtu) != ORVO_RET_SUCCESS)
        return false;
    const mctrl_recbuf_ctrl_st rb = orvo_test::tc39xExampleRecbuf();
    return p.set_recbuf(&rb) == ORVO_RET_SUCCESS && p.set_mcx_time(MCTRL_TIME_R_AND_TICKS) == ORVO_RET_SUCCESS;
}

std::vector<ModelUnderTest> modelsUnderTest(const std::vector<uint32_t>& devices)
{
    std::vector<ModelUnderTest> out;
    for (uint32_t d : devices) {
        out.push_back({"fresh " + hex(d), [d](const Pelra& p) { return p.init(d) == ORVO_RET_SUCCESS; }, false});
        for (uint32_t o = 1; o < 255; ++o) {
            const mctrl_opoint_et point = static_cast<mctrl_opoint_et>(o);
            const Pelra& p = api();
            if (p.init(d) != ORVO_RET_SUCCESS || p.setup_opoint(point) != ORVO_RET_SUCCESS) continue;
            out.push_back({"fresh " + hex(d) + " with point " + std::to_string(o),
                           [d, point](const Pelra& a) {
                               return a.init(d) == ORVO_RET_SUCCESS && a.setup_opoint(point) == ORVO_RET_SUCCESS;
                           },
                           false});
        }
        out.push_back({"fresh " + hex(d) + " with every point that fits",
                       [d](const Pelra& p) {
                           if (p.init(d) != ORVO_RET_SUCCESS) return false;
                           for (uint32_t o = 1; o < 255; ++o) p.setup_opoint(static_cast<mctrl_opoint_et>(o));
                           return true;
                       },
                       true});
    }
    // The RC1B3, which only a record configures: its trace interface in operation mode 2,
    // alone and with every point that fits.
    for (bool points : {false, true})
        out.push_back({std::string("RC1B3 from a record") + (points ? " with every point that fits" : ""),
                       [points](const Pelra& p) {
                           constexpr uint32_t RC1B3 = 0x00333083, T_CTRL = 0xFA101010;
                           const orvo_mcdsc_st rec =
                               orvo_test::make_record(MCDS_DEVICE_TYPE_RC1, RC1B3, {{T_CTRL, 2}});
                           if (p.init(TC39X_B) != ORVO_RET_SUCCESS || p.set_mcdsconfig(&rec) != ORVO_RET_SUCCESS)
                               return false;
                           for (uint32_t o = 1; points && o < 255; ++o) p.setup_opoint(static_cast<mctrl_opoint_et>(o));
                           return true;
                       },
                       true});
    out.push_back({"the guide's set-up", guideSetUp, true});
    // Patterns that only a record or a register write gives, which the getters answer COMPLEX:
    // the SRI and SPB bus-error actions differ, the reset trigger's action register holds a
    // value of its own.
    for (const auto& row : {std::pair{TC39X_B, A2G_MCDS}, std::pair{TC29X, A1G_MCDS}})
        out.push_back({"registers written by hand " + hex(row.first),
                       [device = row.first, base = row.second](const Pelra& p) {
                           return p.init(device) == ORVO_RET_SUCCESS && p.setup_opoint(MCTRL_OPOINT_SPB) == 0 &&
                                  p.set_tg(PELRA_TGT_BUS_ERR, MCTRL_TGACT_TRACE_REC) == ORVO_RET_SUCCESS &&
                                  p.set_reg(base + ROA_MCDS_SRIACT18, 0) == ORVO_RET_SUCCESS &&
                                  p.set_reg(base + ROA_MCDS_SPBACT8, 0xCF00) == ORVO_RET_SUCCESS;
                       },
                       true});
    const std::string src = ORVO_SOURCE_DIR;
    out.push_back({"the JSON example",
                   [src](const Pelra& p) {
                       return p.load_json_file((src + "/examples/tc39x_trace.json").c_str()) == ORVO_RET_SUCCESS;
                   },
                   true});
    std::vector<std::string> files;
    for (const char* dir : {"/examples", "/tests", "/data", "/fuzz"}) {
        if (!std::filesystem::is_directory(src + dir)) continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(src + dir))
            if (e.path().extension() == ".mcdsc") files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& f : files)
        out.push_back({"loaded " + std::filesystem::path(f).filename().string(),
                       [f](const Pelra& p) { return p.load_mcdsc_file(f.c_str()) == ORVO_RET_SUCCESS; }, true});
    return out;
}

TEST(ReadBack, EverySetterTakesWhatItsGetterRead)
{
    const Pelra& p = api();
    const std::vector<uint32_t> devices = knownDevices();
    ASSERT_FALSE(devices.empty());
    size_t files = 0;
    for (const ModelUnderTest& s : modelsUnderTest(devices)) {
        files += s.name.rfind("loaded ", 0) == 0;
        ASSERT_TRUE(s.build(p)) << s.name << ": " << p.error();
        // The records the model writes hold no register of an MCDS instance the device lacks,
        // and its cleanup record is taken back (as the records of the variants are below).
        EXPECT_EQ(orvo_test::writtenRecordFaults(p), "") << s.name;
        ASSERT_TRUE(s.build(p)) << s.name << ": " << p.error();
        const size_t num_pairs = pairsOf(p, s.with_registers).size();
        for (size_t i = 0; i < num_pairs; ++i) {
            ASSERT_TRUE(s.build(p)) << s.name;
            const Pair pair = pairsOf(p, s.with_registers)[i];
            const std::vector<uint8_t> before = recordBytes(p, ORVO_CRSV_NO_FRILLS);
            const auto [got, set] = pair.run(p);
            const std::vector<uint8_t> after = recordBytes(p, ORVO_CRSV_NO_FRILLS);
            SCOPED_TRACE(s.name + ", " + pair.name);
            if (got.ret == ORVO_RET_SUCCESS) {
                EXPECT_EQ(set.ret, ORVO_RET_SUCCESS) << set.text;
            } else {
                EXPECT_NE(got.text, "<null>");
                EXPECT_EQ(set.ret, got.ret);
                EXPECT_EQ(set.text, got.text);
            }
            EXPECT_TRUE(before == after) << difference(before, after);
        }
    }
    EXPECT_GT(files, 0u) << "no example .mcdsc file found";
}

}  // namespace
