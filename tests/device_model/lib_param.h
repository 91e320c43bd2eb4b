// Runs a test against each of the two libraries (both export the vocabulary).
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dl_lib.h"

struct LibParam {
    const char* name;
    orvo_test::DlLib& (*lib)();
};

inline void PrintTo(const LibParam& p, std::ostream* os) { *os << p.name; }

inline std::string lib_param_name(const testing::TestParamInfo<LibParam>& info) { return info.param.name; }

#define ORVO_BOTH_LIBS(Fixture)                                                                         \
    INSTANTIATE_TEST_SUITE_P(Libs, Fixture,                                                             \
                             testing::Values(LibParam{"pelra", &orvo_test::pelra},                       \
                                             LibParam{"quenta", &orvo_test::quenta}),                    \
                             lib_param_name)

// Fixture base: L() is the library under test.
class BothLibs : public testing::TestWithParam<LibParam> {
protected:
    orvo_test::DlLib& L() const { return GetParam().lib(); }
};
