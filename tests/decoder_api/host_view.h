// What a host reads of a decoding (every record and row, the number of shown messages, the
// error counter and the trace marker), and a TC4Dx configuration file as the configurator
// writes it: shared by the tests of what a decoding keeps across later calls.
#pragma once

#include <string>
#include <vector>

#include "decoder_api_util.h"
#include "hex_bytes.h"
#include "image_pair.h"
#include "round_trip_api.h"

namespace hostview {

constexpr uint32_t TC4DX = 0x00225083;

// Records and rows of every shown message, their number, the error counter and the marker.
inline std::vector<std::string> hostView(const rtapi::QuentaLib& q)
{
    std::vector<std::string> v = rtapi::decodingView(q);
    const quenta_error_counter_st* errors = q.get_error_counter();
    const quenta_trace_marker_st* marker = q.get_trace_marker();
    v.push_back("messages " + std::to_string(q.get_num_msg()));
    v.push_back("counter " + (errors != nullptr ? orvo_test::hexBytes(errors, sizeof *errors) : "none"));
    v.push_back("marker " + (marker != nullptr ? orvo_test::hexBytes(marker, sizeof *marker) : "none"));
    return v;
}

// A ".mcdsc" file of a TC4Dx with CPU0 traced, as the configurator writes it (the caller
// removes it).
inline std::string tc4dxConfigurationFile(const std::string& name)
{
    const cfgtest::Pelra& p = cfgtest::api();
    const std::string path = imgpair::tmpPath(name);
    EXPECT_EQ(p.init(TC4DX), ORVO_RET_SUCCESS) << p.error();
    EXPECT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS) << p.error();
    EXPECT_EQ(p.save_mcdsc_file(ORVO_CRSV_NO_FRILLS, path.c_str()), ORVO_RET_SUCCESS) << p.error();
    return path;
}

}  // namespace hostview
