// The configurator functions the file tests use, the settings they configure and small
// file helpers.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvo_lib_configurator.h"
#include "otgb_ctrl.h"
#include "pelra_api.h"
#include "settings_api.h"

namespace filetest {

// The configurator's functions with the helpers of the frame tests (cfgtest) and of the
// trace-setting tests (settest).
struct Pelra : cfgtest::Pelra {
    const settest::Pelra& settings = settest::api();

    // The configuration record of a start variant, copied (the library rewrites its own).
    orvo_mcdsc_st record(orvo_crsv_et crsv = ORVO_CRSV_HOT) const
    {
        const orvo_mcdsc_st* r = nullptr;
        orvo_mcdsc_st copy;
        std::memset(&copy, 0xEE, sizeof(copy));
        EXPECT_EQ(get_mcdsconfig(crsv, &r, nullptr), ORVO_RET_SUCCESS) << error();
        if (r != nullptr) std::memcpy(&copy, r, sizeof(copy));
        return copy;
    }
};

inline const Pelra& api()
{
    static const Pelra p;
    return p;
}

inline bool sameRecord(const orvo_mcdsc_st& a, const orvo_mcdsc_st& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// A path in the build tree's scratch folder, unique per test (CTest runs tests in parallel).
inline std::string tmpPath(const std::string& name)
{
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string(t->test_suite_name()) + "." + t->name() + "." + name;
    for (char& c : leaf)
        if (c == '/') c = '_';
    return std::string(ORVO_TEST_TMP_DIR) + "/" + leaf;
}

inline bool exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

using cfgtest::TC29X;
using cfgtest::TC39X_B;
using orvo_test::otgbCtrl;
constexpr uint32_t TC38X = 0x00206083;
constexpr uint32_t TC4DX = 0x00225083;
constexpr uint32_t RC1B3 = 0x00333083;

// The configuration a failed load must leave: a first-generation TC29x whose trigger-bus
// registers are found by the TC29x's register names, so that its records also show which
// names are loaded.
inline void configureTc29x()
{
    const Pelra& p = api();
    ASSERT_EQ(cfgtest::configureCpu1Circular(TC29X), ORVO_RET_SUCCESS) << p.error();
    ASSERT_EQ(p.setup_opoint(MCTRL_OPOINT_OTGB), ORVO_RET_SUCCESS);
    const mctrl_otgb_ctrl_st c =
        otgbCtrl(MCTRL_OTGB_SRC_DMA, MCTRL_OTGB_TS16_DMA_PF, MCTRL_OTGB_SRC_SMU, MCTRL_OTGB_TS16_SMU_SMU);
    ASSERT_EQ(p.set_otgb_ctrl(&c), ORVO_RET_SUCCESS) << p.error();
}

}  // namespace filetest
