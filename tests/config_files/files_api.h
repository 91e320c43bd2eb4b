// The configurator's file functions and the settings the file tests configure, resolved
// from libpelra.so, and small file helpers.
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

#include "dl_lib.h"
#include "orvo_lib_configurator.h"

namespace filetest {

#define FILETEST_FN(name) decltype(&pelra_##name) name = ORVO_SYM(orvo_test::pelra(), pelra_##name)

struct Pelra {
    FILETEST_FN(get_error);
    FILETEST_FN(lib_version);
    FILETEST_FN(init);
    FILETEST_FN(setup_opoint);
    FILETEST_FN(set_recbuf);
    FILETEST_FN(get_recbuf);
    FILETEST_FN(set_mcx_time);
    FILETEST_FN(get_mcx_time);
    FILETEST_FN(set_tg);
    FILETEST_FN(get_tg);
    FILETEST_FN(set_dcu);
    FILETEST_FN(get_dcu);
    FILETEST_FN(set_ptu_ctrl);
    FILETEST_FN(get_ptu_ctrl);
    FILETEST_FN(set_dtu_ctrl);
    FILETEST_FN(get_dtu_ctrl);
    FILETEST_FN(set_trg_delay);
    FILETEST_FN(get_trg_delay);
    FILETEST_FN(set_otgb_ctrl);
    FILETEST_FN(get_otgb_ctrl);
    FILETEST_FN(get_mcdsconfig);
    FILETEST_FN(set_mcdsconfig);
    FILETEST_FN(save_mcdsc_file);
    FILETEST_FN(load_mcdsc_file);
    FILETEST_FN(load_json_file);

    std::string error() const
    {
        const char* e = get_error();
        return e ? e : "<null>";
    }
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

#undef FILETEST_FN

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

// Device type codes of the tests.
constexpr uint32_t TC39X_B = 0x20205083;
constexpr uint32_t TC39X_A = 0x10205083;
constexpr uint32_t TC29X = 0x001E9083;
constexpr uint32_t TC38X = 0x00206083;
constexpr uint32_t TC35X = 0x0020A083;
constexpr uint32_t TC4DX = 0x00225083;
constexpr uint32_t RC1B3 = 0x00333083;

}  // namespace filetest
