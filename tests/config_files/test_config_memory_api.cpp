// The configurator's calls while the process runs short of memory, through libpelra.so as a
// host loads it. Each allocation of a call fails in turn (alloc_sweep.h: operator new, and
// malloc, calloc and realloc where the address sanitizer does not own them): the call answers
// as it does with plenty of memory and leaves what it leaves then, or it answers
// ORVO_RET_UNKNOWN_ERROR "Out of memory" and leaves the library as it was. What the library
// holds is read as a host reads it: the records of every start variant, a saved file, and the
// settings' getters (the trigger-bus setting shows which register names are loaded). After a
// refusal the same call, with its memory, answers as it does at first. Every other call
// allocates nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#define ORVO_TEST_FAIL_MALLOC
#include "alloc_sweep.h"  // allocations of the whole process fail on request
#include "file_bytes.h"
#include "files_api.h"
#include "hash64.h"
#include "json_corpus.h"

using namespace filetest;

namespace {

const std::string EXAMPLE = std::string(ORVO_SOURCE_DIR) + "/examples/tc39x_trace.json";
const char* const TXT_NO_MEMORY = "Out of memory";

std::string hex64(uint64_t v)
{
    char b[20];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

// A getter's answer and the bytes it filled in (the record all zero before, padding too).
template <class T, class Get>
std::string query(Get get)
{
    T value;
    std::memset(&value, 0, sizeof value);
    const orvo_return_et ret = get(&value);
    orvo_test::Hash64 h;
    h.bytes(&value, sizeof value);
    return std::to_string(ret) + ":" + (ret == ORVO_RET_SUCCESS ? hex64(h.h) : "-");
}

// What the library holds, as a host reads it, one line per query.
std::string stateOf(const Pelra& p)
{
    std::string s;
    for (const orvo_crsv_et crsv : {ORVO_CRSV_HOT, ORVO_CRSV_HAR, ORVO_CRSV_NO_START, ORVO_CRSV_NO_FRILLS,
                                    ORVO_CRSV_DAPEA2G, ORVO_CRSV_CLEANUP}) {
        const orvo_mcdsc_st* r = nullptr;
        const orvo_mcdsc_st* cleanup = nullptr;
        const orvo_return_et ret = p.get_mcdsconfig(crsv, &r, crsv == ORVO_CRSV_HOT ? &cleanup : nullptr);
        s += "record " + std::to_string(crsv) + " " + std::to_string(ret);
        for (const orvo_mcdsc_st* x : {r, cleanup}) {
            if (x == nullptr) continue;
            orvo_test::Hash64 h;
            h.bytes(x, p.mcdsc_size(x) != 0 ? sizeof(x->hdr) + sizeof(uint32_t) * (x->hdr.vsi + x->hdr.num_reg) : 0);
            s += " " + std::to_string(x->hdr.device_type) + "/" + std::to_string(x->hdr.num_reg) + "/" + hex64(h.h);
        }
        s += "\n";
    }
    static int saves = 0;
    const std::string path = tmpPath("state" + std::to_string(++saves) + ".mcdsc");
    const orvo_return_et saved = p.save_mcdsc_file(ORVO_CRSV_HOT, path.c_str());
    s += "save " + std::to_string(saved) + "\n" + orvo_test::readFile(path);
    std::remove(path.c_str());
    const mctrl_opoint_et* active = nullptr;
    const uint32_t n = p.get_active_opoints(&active);
    s += "active";
    for (uint32_t i = 0; i < n; ++i) s += " " + std::to_string(active[i]);
    s += "\nrecbuf " + query<mctrl_recbuf_ctrl_st>(p.get_recbuf) +
         " delay " + query<mctrl_trg_delay_ctrl_st>(p.get_trg_delay) + " time " + query<mctrl_time_et>(p.get_mcx_time) +
         " otgb " + query<mctrl_otgb_ctrl_st>(p.get_otgb_ctrl);
    for (const pelra_tg_type_et tg : {PELRA_TGT_RESET, PELRA_TGT_OCDS_SUS, PELRA_TGT_BUS_ERR})
        s += " tg " + query<mctrl_tgact_et>([&](mctrl_tgact_et* v) { return p.get_tg(tg, v); });
    for (uint32_t i = 0; i < n; ++i) {
        const mctrl_opoint_et o = active[i];
        s += "\npoint " + std::to_string(o) +
             " ptu " + query<pelra_ptu_ctrl_st>([&](pelra_ptu_ctrl_st* v) { return p.get_ptu_ctrl(o, v); }) +
             " dtu " + query<pelra_dtu_ctrl_st>([&](pelra_dtu_ctrl_st* v) { return p.get_dtu_ctrl(o, v); }) +
             " dcu " + query<mctrl_dienc_et>([&](mctrl_dienc_et* v) { return p.get_dcu(o, v); });
    }
    return s + "\n";
}

// No model: a refused pelra_init leaves none.
void noModel()
{
    const Pelra& p = api();
    ASSERT_EQ(p.init(0x12345678), ORVO_RET_PARAM_VALUE_NOT_SUPPORTED);
}

// One call swept: the library set up before each point, the call's answer and what it leaves
// against the call's own run with plenty of memory.
struct Call {
    std::string name;
    std::function<void()> set_up;
    std::function<orvo_return_et(const Pelra&)> call;
    orvo_return_et expected;  // the answer with plenty of memory
};

void sweep(const Call& c)
{
    SCOPED_TRACE(c.name);
    const Pelra& p = api();
    c.set_up();
    const std::string before = stateOf(p);
    const orvo_return_et clean = c.call(p);
    const std::string clean_text = p.error();
    ASSERT_EQ(clean, c.expected) << clean_text;
    const std::string after = stateOf(p);

    orvo_test::AllocationSweep s;
    const long met = s.run([&](long k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        c.set_up();
        const orvo_return_et ret = s.at(k, [&] { return c.call(p); });
        const std::string text = p.error();
        const std::string now = stateOf(p);
        if (ret == clean && text == clean_text) {
            EXPECT_EQ(now, after) << "the call answered as with plenty of memory but left something else";
        } else {
            EXPECT_EQ(ret, ORVO_RET_UNKNOWN_ERROR) << text;
            EXPECT_EQ(text, TXT_NO_MEMORY);
            EXPECT_EQ(now, before) << "a refusal changed the library";
            // With its memory the same call answers as it does at first.
            EXPECT_EQ(c.call(p), clean) << p.error();
            EXPECT_EQ(stateOf(p), after);
        }
        return !::testing::Test::HasFailure();
    });
    EXPECT_GT(met, 0) << "the call allocates";
}

// Files the calls read, made by the library itself.
struct Files {
    std::string tc4dx_mcdsc = tmpPath("tc4dx.mcdsc");
    std::string full_json = tmpPath("full.json");
    std::string refused_json = tmpPath("refused.json");
    orvo_mcdsc_st tc4dx_record{};
    Files()
    {
        const Pelra& p = api();
        EXPECT_EQ(p.init(TC4DX), ORVO_RET_SUCCESS);
        EXPECT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU2), ORVO_RET_SUCCESS);
        EXPECT_EQ(p.save_mcdsc_file(ORVO_CRSV_HOT, tc4dx_mcdsc.c_str()), ORVO_RET_SUCCESS) << p.error();
        // The file's head holds a recording time, which the load takes into the model.
        orvo_test::writeFile(tc4dx_mcdsc, "RecordingDate=2024-07-01\nRecordingTime=12:00:00\n" +
                                              orvo_test::readFile(tc4dx_mcdsc));
        tc4dx_record = p.record(ORVO_CRSV_HOT);
        // Both program ranges inside, which the model takes.
        std::string full = orvo_test::JSON_FULL_TC39X;
        const std::string outside = "{\"in_range\": false, \"start\": 2147483648}";
        full.replace(full.find(outside), outside.size(), "{\"in_range\": true, \"start\": 2147483648}");
        orvo_test::writeFile(full_json, full);
        // Refused by the configurator at its second point, after the first was applied.
        std::string refused = orvo_test::JSON_FULL_TC4DX;
        refused.replace(refused.find("\"CPU3\""), 6, "\"CPU2\"");
        orvo_test::writeFile(refused_json, refused);
    }
    ~Files()
    {
        for (const std::string& f : {tc4dx_mcdsc, full_json, refused_json}) std::remove(f.c_str());
    }
};

TEST(ConfigMemory, InitOverAConfiguration)
{
    for (const uint32_t device : {TC39X_B, TC4DX, TC29X})
        sweep({"pelra_init " + std::to_string(device), configureTc29x,
               [device](const Pelra& p) { return p.init(device); }, ORVO_RET_SUCCESS});
    sweep({"pelra_init without a model", noModel, [](const Pelra& p) { return p.init(TC39X_B); }, ORVO_RET_SUCCESS});
}

TEST(ConfigMemory, RecordsAndFiles)
{
    const Files f;
    sweep({"pelra_set_mcdsconfig", configureTc29x, [&](const Pelra& p) { return p.set_mcdsconfig(&f.tc4dx_record); },
           ORVO_RET_SUCCESS});
    sweep({"pelra_load_mcdsc_file", configureTc29x,
           [&](const Pelra& p) { return p.load_mcdsc_file(f.tc4dx_mcdsc.c_str()); }, ORVO_RET_SUCCESS});
    sweep({"pelra_load_mcdsc_file without a model", noModel,
           [&](const Pelra& p) { return p.load_mcdsc_file(f.tc4dx_mcdsc.c_str()); }, ORVO_RET_SUCCESS});
}

// A save writes the file whole or, refused, leaves the file there was, and no other file.
TEST(ConfigMemory, Save)
{
    const orvo_test::ScratchFolder folder("config_memory_save");
    const std::string path = folder / "saved";
    const std::string file = path + ".mcdsc";
    auto setUp = [&] {
        configureTc29x();
        orvo_test::writeFile(file, "the file before\n");
    };
    auto save = [&](const Pelra& p) {
        const orvo_return_et ret = p.save_mcdsc_file(ORVO_CRSV_HOT, path.c_str());
        return ret;
    };
    setUp();
    ASSERT_EQ(save(api()), ORVO_RET_SUCCESS);
    const std::string written = orvo_test::readFile(file);
    orvo_test::AllocationSweep s;
    const long met = s.run([&](long k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        setUp();
        const orvo_return_et ret = s.at(k, [&] { return save(api()); });
        if (ret == ORVO_RET_SUCCESS) {
            EXPECT_EQ(orvo_test::readFile(file), written);
        } else {
            EXPECT_EQ(ret, ORVO_RET_UNKNOWN_ERROR) << api().error();
            EXPECT_EQ(api().error(), TXT_NO_MEMORY);
            EXPECT_EQ(orvo_test::readFile(file), "the file before\n");
        }
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"saved.mcdsc"});
        return !::testing::Test::HasFailure();
    });
    EXPECT_GT(met, 0);
}

TEST(ConfigMemory, JsonConfigurations)
{
    const Files f;
    sweep({"pelra_load_json_file, the example", configureTc29x,
           [](const Pelra& p) { return p.load_json_file(EXAMPLE.c_str()); }, ORVO_RET_SUCCESS});
    sweep({"pelra_load_json_file, every member", configureTc29x,
           [&](const Pelra& p) { return p.load_json_file(f.full_json.c_str()); }, ORVO_RET_SUCCESS});
    sweep({"pelra_load_json_file, refused at a point", configureTc29x,
           [&](const Pelra& p) { return p.load_json_file(f.refused_json.c_str()); }, ORVO_RET_FUNCTION_USED_WRONGLY});
    sweep({"pelra_load_json_file without a model", noModel,
           [](const Pelra& p) { return p.load_json_file(EXAMPLE.c_str()); }, ORVO_RET_SUCCESS});
}

// The calls that take no memory: they answer with every allocation failing, and make none.
TEST(ConfigMemory, OtherCallsAllocateNothing)
{
    configureTc29x();
    const Pelra& p = api();
    mctrl_recbuf_ctrl_st rc = cfgtest::recbuf(0, 64, MCTRL_RECBUF_UNDEFINED, MCTRL_RECBUF_STOP_FULL);
    mctrl_trg_delay_ctrl_st delay{};
    mctrl_perf_cnt_st perf{};
    mctrl_time_et time = MCTRL_TIME_TICKS;
    mctrl_tgact_et tgact = MCTRL_TGACT_TRACE_REC;
    mctrl_dienc_et dienc = MCTRL_DIENC_ENABLED;
    pelra_dtu_ctrl_st dtu;
    p.dtu_ctrl_st_init(&dtu);
    pelra_ptu_ctrl_st ptu{};
    mctrl_otgb_ctrl_st otgb{};
    mctrl_addr_range_st range{};
    const mctrl_opoint_et* active = nullptr;
    const orvo_mcdsc_st* record = nullptr;
    const orvo_mcdsc_st* cleanup = nullptr;
    uint32_t value = 0;
    const std::function<long()> calls[] = {
        [&] { return long{p.lib_version() != nullptr}; },
        [&] { return long{p.get_error() != nullptr}; },
        [&] { return long{p.lib_init(p.lib_version()->v.major)}; },
        [&] { return long{p.setup_opoint(MCTRL_OPOINT_CPU0)}; },
        [&] { return long{p.release_opoint(MCTRL_OPOINT_CPU0)}; },
        [&] { return long{p.get_active_opoints(&active)}; },
        [&] { return long{p.get_recbuf(&rc)}; },
        [&] { return long{p.set_recbuf(&rc)}; },
        [&] { return long{p.get_recbuf_with_delay(&rc, &delay)}; },
        [&] { return long{p.set_recbuf_with_delay(&rc, &delay)}; },
        [&] { return long{p.get_trg_delay(&delay)}; },
        [&] { return long{p.set_trg_delay(&delay)}; },
        [&] { return long{p.get_performance_counters(&perf)}; },
        [&] { return long{p.set_performance_counters(&perf)}; },
        [&] { return long{p.set_mcx_time(time)}; },
        [&] { return long{p.get_mcx_time(&time)}; },
        [&] { return long{p.set_tg(PELRA_TGT_RESET, tgact)}; },
        [&] { return long{p.get_tg(PELRA_TGT_RESET, &tgact)}; },
        [&] { return long{p.set_dcu(MCTRL_OPOINT_CPU1, dienc)}; },
        [&] { return long{p.get_dcu(MCTRL_OPOINT_CPU1, &dienc)}; },
        [&] { return long{p.get_dtu_ctrl(MCTRL_OPOINT_CPU1, &dtu)}; },
        [&] { return long{p.set_dtu_ctrl(MCTRL_OPOINT_CPU1, &dtu)}; },
        [&] { return long{p.get_ptu_ctrl(MCTRL_OPOINT_CPU1, &ptu)}; },
        [&] { return long{p.set_ptu_ctrl(MCTRL_OPOINT_CPU1, &ptu)}; },
        [&] { return long{p.get_otgb_ctrl(&otgb)}; },
        [&] { return long{p.set_otgb_ctrl(&otgb)}; },
        [&] { return long{p.get_dtu_exclude_csa(MCTRL_OPOINT_CPU1, &range)}; },
        [&] { return long{p.set_dtu_exclude_csa(MCTRL_OPOINT_CPU1, &range)}; },
        [&] { return long{p.get_reg(cfgtest::A1G_MCDS, &value)}; },
        [&] { return long{p.set_reg(cfgtest::A1G_MCDS, value)}; },
        [&] { return long{p.get_mcdsconfig(ORVO_CRSV_HOT, &record, &cleanup)}; },
        [&] { return long{p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &record, nullptr)}; },
        [&] { return long{p.set_otgb_ctrl(nullptr)}; },
    };
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        const long plenty = calls[i]();
        const long allocations = orvo_test::allocations();
        orvo_test::AllocationSweep::arm(1);
        const long short_of_memory = calls[i]();
        const bool failed = orvo_test::AllocationSweep::disarm();
        EXPECT_FALSE(failed);
        EXPECT_EQ(orvo_test::allocations(), allocations);
        EXPECT_EQ(short_of_memory, plenty);
    }
}

}  // namespace
