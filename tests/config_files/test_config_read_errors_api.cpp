// Read errors in the configuration files, injected by this program's own read() (which the
// libraries' reads reach): a ".mcdsc" file to either library and a JSON file to the
// configurator. A read error anywhere is refused with the read text, never taken for the end of
// the file (which would load the lines before it), and leaves the configuration as it was.
#include <gtest/gtest.h>

#include <string>

#include "decoder_api_util.h"
#include "files_api.h"
#include "read_injection.h"

using namespace filetest;

namespace {

const std::string EXAMPLE = std::string(ORVO_SOURCE_DIR) + "/examples/tc39x_trace.json";

// Where a read fails: from the first byte on, inside a line, at the last byte.
std::vector<size_t> failurePoints(const std::string& file) { return {0, file.size() / 3, file.size() - 1}; }

TEST(ConfigReadErrors, McdscToBothLibrariesAndJsonAreRefused)
{
    const Pelra& p = api();
    const dapi::Quenta& q = dapi::api();
    ASSERT_EQ(p.load_json_file(EXAMPLE.c_str()), ORVO_RET_SUCCESS) << p.error();
    const std::string mcdsc = tmpPath("example");
    ASSERT_EQ(p.save_mcdsc_file(ORVO_CRSV_HOT, mcdsc.c_str()), ORVO_RET_SUCCESS) << p.error();
    const std::string path = mcdsc + ".mcdsc";
    const std::string text = readFile(path);
    ASSERT_GT(text.size(), 200u);

    // The configurator holds the TC27x set-up, the decoder a TC27x decoding of its trace.
    const orvo_mcdsc_st tc27x = dapi::record(cfgtest::TC27X);
    ASSERT_EQ(p.set_mcdsconfig(&tc27x), ORVO_RET_SUCCESS) << p.error();
    const orvo_mcdsc_st before = p.record(ORVO_CRSV_HOT);
    const dapi::Trace t = dapi::encoded(tdrenc::Gen::A1G, 23, 800);
    ASSERT_EQ(q.set_mcdsconfig(&tc27x, 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
    const int32_t messages = q.get_num_msg();
    ASSERT_EQ(messages, static_cast<int32_t>(t.records));

    for (const size_t at : failurePoints(text)) {
        SCOPED_TRACE("a .mcdsc file failing at byte " + std::to_string(at));
        {
            readinj::Armed armed(path.c_str(), at);
            EXPECT_EQ(p.load_mcdsc_file(path.c_str()), ORVO_RET_ERROR_MCDSC_FILE);
            EXPECT_GT(readinj::failures(), 0u) << "the library's reads reach the program's read()";
        }
        EXPECT_EQ(p.error(), "Could not read .mcdsc file");
        EXPECT_TRUE(sameRecord(p.record(ORVO_CRSV_HOT), before));
        {
            readinj::Armed armed(path.c_str(), at);
            EXPECT_EQ(q.set_mcdsconfig_with_file(path.c_str()), ORVO_RET_ERROR_MCDSC_FILE);
            EXPECT_GT(readinj::failures(), 0u);
        }
        EXPECT_EQ(q.error(), "Could not read .mcdsc file");
        EXPECT_EQ(q.get_num_msg(), messages);
        // The decoder's configuration is still the TC27x one: its trace decodes as before.
        ASSERT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
        EXPECT_EQ(q.get_num_msg(), messages);
    }
    const std::string json = readFile(EXAMPLE);
    for (const size_t at : failurePoints(json)) {
        SCOPED_TRACE("a JSON file failing at byte " + std::to_string(at));
        {
            readinj::Armed armed(EXAMPLE.c_str(), at);
            EXPECT_EQ(p.load_json_file(EXAMPLE.c_str()), ORVO_RET_ERROR_JSON_FILE);
            EXPECT_GT(readinj::failures(), 0u);
        }
        EXPECT_EQ(p.error(), "Could not read .json file");
        EXPECT_TRUE(sameRecord(p.record(ORVO_CRSV_HOT), before));
    }
    // Unarmed, both load.
    EXPECT_EQ(p.load_mcdsc_file(path.c_str()), ORVO_RET_SUCCESS) << p.error();
    EXPECT_EQ(q.set_mcdsconfig_with_file(path.c_str()), ORVO_RET_SUCCESS) << q.error();
    EXPECT_EQ(p.load_json_file(EXAMPLE.c_str()), ORVO_RET_SUCCESS) << p.error();
    std::remove(path.c_str());
}

}  // namespace
