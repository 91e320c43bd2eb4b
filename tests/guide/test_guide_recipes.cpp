// Recipes of the user guide (docs/guide.md) that combine calls, run as a host runs them
// (dlopen) on a recording of the generated program: a trace tool's text dump put behind the
// recording's ".mcdsc" file loads as a ".mcds" file and decodes to the same messages as the
// bytes it shows; a ".mcdsc" file turned into a record by the configurator gives the decoder
// the MCDS clock, and the listing then shows absolute times, which the file alone does not.
// The memory names the guide shows are memories of the TC39x its recipes configure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dump_writer.h"
#include "guide_recording.h"
#include "pelra_api.h"
#include "quenta_api.h"

namespace {

using guidetest::TC39X_B;

// The files of a recording, with the ELF file of its program.
struct Recording : guidetest::RecordingFiles {
    static std::string dir() { return std::string(ORVO_TEST_TMP_DIR) + "/guide_" + std::to_string(getpid()); }
    std::string elf = dir() + "_recording.elf";

    Recording() : RecordingFiles(dir() + "_recording.mcdsc") { program.code.write_elf_to(elf); }
    ~Recording() { std::remove(elf.c_str()); }
};

std::string readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every shown message record of the last decoding.
std::vector<quenta_msg_st> records()
{
    const dapi::Quenta& q = dapi::api();
    std::vector<quenta_msg_st> v(static_cast<size_t>(q.get_num_msg()));
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(q.get_msg(static_cast<int>(i), &v[i]), static_cast<int32_t>(i));
    return v;
}

}  // namespace

TEST(GuideRecipes, TextDumpBehindTheConfigurationDecodesAsTheBytes)
{
    const dapi::Quenta& q = dapi::api();
    const Recording rec;
    ASSERT_EQ(q.set_mcdsconfig_with_file(rec.mcdsc.c_str()), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.decode(rec.trace.data(), static_cast<uint32_t>(rec.trace.size() / 1024), MCTRL_TDF_TDR,
                       QUENTA_DM_SINGLE),
              ORVO_RET_SUCCESS)
        << q.error();
    const std::vector<quenta_msg_st> want = records();
    ASSERT_GT(want.size(), 100u);

    // Dumps of the PLS tool and the text form of ".mcds" files.
    struct Dump {
        const char* what;
        std::string text;
    };
    const Dump dumps[] = {
        {"PLS", dump_writer::gen_pls(rec.trace, 0xB9000000)},
        {".mcds text lines", dump_writer::gen_std(rec.trace)},
    };
    const std::string wrapped = Recording::dir() + "_wrapped.mcds";
    for (const Dump& d : dumps) {
        SCOPED_TRACE(d.what);
        {
            std::ofstream out(wrapped, std::ios::binary);
            out << readFile(rec.mcdsc) << "START_OF_TDR\n" << d.text;
        }
        ASSERT_EQ(q.mcds_file_load(wrapped.c_str()), ORVO_RET_SUCCESS) << q.error();
        const std::vector<quenta_msg_st> got = records();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof got[i]), 0) << "message " << i;
    }
    std::remove(wrapped.c_str());
}

TEST(GuideRecipes, ClockThroughTheConfiguratorGivesAbsoluteTimes)
{
    const dapi::Quenta& q = dapi::api();
    const cfgtest::Pelra& p = cfgtest::api();
    const auto get_msg_str = q.get_msg_str;
    const auto load_mcdsc = p.load_mcdsc_file;
    const Recording rec;

    // The absolute time column of the last message: empty without a clock.
    auto lastTimeA = [&]() {
        quenta_msg_st m;
        quenta_msg_str_st s;
        EXPECT_GE(q.get_msg(q.get_num_msg() - 1, &m), 0);
        get_msg_str(&m, QUENTA_MSO_BASIC, 0, &s);
        return std::string(s.time_a);
    };
    auto decode = [&]() {
        ASSERT_EQ(q.decode(rec.trace.data(), static_cast<uint32_t>(rec.trace.size() / 1024), MCTRL_TDF_TDR,
                           QUENTA_DM_SINGLE),
                  ORVO_RET_SUCCESS)
            << q.error();
    };
    ASSERT_EQ(q.set_mcdsconfig_with_file(rec.mcdsc.c_str()), ORVO_RET_SUCCESS) << q.error();
    decode();
    EXPECT_EQ(lastTimeA(), "");

    const orvo_mcdsc_st* record = nullptr;
    ASSERT_EQ(load_mcdsc(rec.mcdsc.c_str()), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &record, nullptr), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(q.set_mcdsconfig(record, 300e6f), ORVO_RET_SUCCESS) << q.error();
    decode();
    EXPECT_NE(lastTimeA(), "");
}

// The defaults the guide warns of, as a host meets them.
TEST(GuideDefaults, DecodingBeforeAnyConfigurationDecodesAsAResetTC39x)
{
    const dapi::Quenta& q = dapi::api();
    const cfgtest::Pelra& p = cfgtest::api();
    const Recording rec;
    const uint32_t size_kb = static_cast<uint32_t>(rec.trace.size() / 1024);

    // A copy under a name of its own has the state of a library just loaded: it decodes
    // without any configuration set.
    const std::string path = std::string(ORVO_TEST_TMP_DIR) + "/libquenta_fresh_" + std::to_string(getpid()) + ".so";
    {
        std::ifstream in(ORVO_QUENTA_PATH, std::ios::binary);
        std::ofstream out(path, std::ios::binary);
        out << in.rdbuf();
    }
    std::vector<quenta_msg_st> unconfigured;
    {
        const orvo_test::QuentaCopy fresh(path.c_str());
        ASSERT_EQ(fresh.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_SUCCESS) << fresh.error();
        const orvo_return_et ret = fresh.decode(rec.trace.data(), size_kb, MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
        EXPECT_TRUE(ret == ORVO_RET_SUCCESS || ret == ORVO_RET_TRACE_DECODING_ERRORS) << fresh.error();
        unconfigured.resize(static_cast<size_t>(fresh.get_num_msg()));
        for (size_t i = 0; i < unconfigured.size(); ++i) fresh.get_msg(static_cast<int32_t>(i), &unconfigured[i]);
        fresh.elf_file_unload_all();
    }
    std::remove(path.c_str());
    ASSERT_FALSE(unconfigured.empty());

    // The same as with the configuration of a TC39x whose registers are all at reset.
    const orvo_mcdsc_st* reset = nullptr;
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &reset, nullptr), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(q.set_mcdsconfig(reset, 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.elf_file_load(rec.elf.c_str(), 0), ORVO_RET_SUCCESS) << q.error();
    const orvo_return_et ret = q.decode(rec.trace.data(), size_kb, MCTRL_TDF_TDR, QUENTA_DM_SINGLE);
    EXPECT_TRUE(ret == ORVO_RET_SUCCESS || ret == ORVO_RET_TRACE_DECODING_ERRORS) << q.error();
    const std::vector<quenta_msg_st> configured = records();
    ASSERT_EQ(configured.size(), unconfigured.size());
    for (size_t i = 0; i < configured.size(); ++i)
        ASSERT_EQ(std::memcmp(&configured[i], &unconfigured[i], sizeof configured[i]), 0) << "message " << i;
}

TEST(GuideDefaults, JsonMembersTheSchemaDoesNotNameAreIgnored)
{
    const cfgtest::Pelra& p = cfgtest::api();
    const std::string name = std::string(ORVO_TEST_TMP_DIR) + "/guide_json_" + std::to_string(getpid()) + ".json";
    // The HOT sequence after a document with CPU0's data trace and record buffer given.
    auto load = [&](const std::string& data_trace, const std::string& general, orvo_return_et want) {
        {
            std::ofstream out(name);
            out << R"({"device_type": "0x20205083", "opoints": [{"opoint": "CPU0", "pt_config": {"trace": {"mode": "FLOW"}},)"
                << R"( "dt_config": {"trace": {)" << data_trace << R"(}}}], "general": {)" << general << "}}";
        }
        const orvo_mcdsc_st* r = nullptr;
        EXPECT_EQ(p.load_json_file(name.c_str()), want) << general << ": " << p.error();
        EXPECT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &r, nullptr), ORVO_RET_SUCCESS);
        return cfgtest::entries(r);
    };
    const std::string mode = R"("mode": "A__W")";
    const auto without = load(mode, R"("rec_buf": "CIRCULAR")", ORVO_RET_SUCCESS);
    const auto with = load(mode, R"("rec_buf": "CIRCULAR", "tritra": 90)", ORVO_RET_SUCCESS);
    EXPECT_NE(with, without);
    // Misspelt or unknown: passed over, the trigger position stays at its default.
    EXPECT_EQ(load(mode, R"("rec_buf": "CIRCULAR", "tritr": 90)", ORVO_RET_SUCCESS), without);
    EXPECT_EQ(load(mode, R"("rec_buf": "CIRCULAR", "tritra": 90, "colour": "blue")", ORVO_RET_SUCCESS), with);
    // Only a data-trace "trace" object refuses a member it does not name; nothing changes.
    EXPECT_EQ(load(mode + R"(, "colour": "blue")", R"("rec_buf": "CIRCULAR")", ORVO_RET_ERROR_JSON_FILE), with);
    std::remove(name.c_str());
}

TEST(GuideDefaults, RecordBufferBeyondTheMemoryIsCutToIt)
{
    const cfgtest::Pelra& p = cfgtest::api();
    struct Case {
        const char* device;
        uint32_t type;
        mctrl_recbuf_mem_type_et mem;
    };
    const Case cases[] = {
        {"TC39x trace memory of the chip", TC39X_B, MCTRL_RECBUF_TCM},
        {"TC4Dx trace memory in RAM", 0x00225083, MCTRL_RECBUF_RAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        ASSERT_EQ(p.init(c.type), ORVO_RET_SUCCESS) << p.error();
        ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS) << p.error();
        const mctrl_recbuf_ctrl_st huge = cfgtest::recbuf(0, 0x7FFFFFFF, c.mem, MCTRL_RECBUF_STOP_FULL);
        ASSERT_EQ(p.set_recbuf(&huge), ORVO_RET_SUCCESS) << p.error();
        mctrl_recbuf_ctrl_st got{};
        ASSERT_EQ(p.get_recbuf(&got), ORVO_RET_SUCCESS);
        EXPECT_LT(got.size_kb, 16u * 1024) << "read back as the memory holds it";
        EXPECT_GT(got.size_kb, 0u);
        const orvo_mcdsc_st* r = nullptr;
        ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &r, nullptr), ORVO_RET_SUCCESS);
        const auto cut = cfgtest::entries(r);
        // Asking for what was read back gives the same registers.
        const mctrl_recbuf_ctrl_st fits = cfgtest::recbuf(0, got.size_kb, c.mem, MCTRL_RECBUF_STOP_FULL);
        ASSERT_EQ(p.set_recbuf(&fits), ORVO_RET_SUCCESS) << p.error();
        ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_HOT, &r, nullptr), ORVO_RET_SUCCESS);
        EXPECT_EQ(cfgtest::entries(r), cut);
    }
}

// The memory names the guide shows (".CPU0.DSPR", ...) are memories of the TC39x its recipes
// configure: the decoder finds each by its name, and an address in it answers the name with
// the memory's start and, as its size, its last address minus the start.
TEST(GuideNames, MemoryNamesAreMemoriesOfTheTC39x)
{
    const dapi::Quenta& q = dapi::api();
    const cfgtest::Pelra& p = cfgtest::api();
    const std::string guide = readFile(ORVO_GUIDE_PATH);
    const std::regex memory_name("\"(\\.[A-Z][A-Z0-9_.]*)\"");
    std::set<std::string> names;
    for (auto m = std::sregex_iterator(guide.begin(), guide.end(), memory_name); m != std::sregex_iterator(); ++m)
        names.insert((*m)[1]);
    ASSERT_FALSE(names.empty()) << "no memory name in " << ORVO_GUIDE_PATH;

    const orvo_mcdsc_st* record = nullptr;
    ASSERT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(p.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &record, nullptr), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(q.set_mcdsconfig(record, 0), ORVO_RET_SUCCESS) << q.error();
    q.elf_file_unload_all();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        uint32_t start = 0, last = 0;
        ASSERT_TRUE(q.get_data_symbol_addr(MCTRL_OPOINT_CPU0, name.c_str(), &start, &last)) << "no TC39x memory";
        ASSERT_GT(last, 0u);
        for (const uint32_t addr : {start, start + last}) {
            const mcd_char_t* found = nullptr;
            uint32_t at = 0, size = 0;
            ASSERT_TRUE(q.get_data_symbol(MCTRL_OPOINT_CPU0, addr, &found, &at, &size)) << std::hex << addr;
            EXPECT_STREQ(found, name.c_str());
            EXPECT_EQ(at, start);
            EXPECT_EQ(size, last);
        }
    }
}
