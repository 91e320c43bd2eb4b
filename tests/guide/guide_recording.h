// The recording the guide's checks decode: a walk of the generated program on CPU0 of a TC39x
// (relative stamps and ticks, a record buffer that stops when full), its trace-memory image in
// whole KiB, and the ".mcdsc" file the configurator writes for it (the HOT sequence, as
// written into the device). The file goes when the recording does.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "flow_program.h"
#include "pelra_api.h"
#include "quenta_api.h"

namespace guidetest {

constexpr uint32_t TC39X_B = 0x20205083;

struct RecordingFiles {
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    std::string mcdsc;
    std::vector<uint8_t> trace;

    explicit RecordingFiles(std::string mcdsc_path) : mcdsc(std::move(mcdsc_path))
    {
        const cfgtest::Pelra& p = cfgtest::api();
        flowgen::TraceWriter w(program, tdrenc::Gen::A2G, 77, 1000);
        w.walk(300);
        w.finish(trace);
        trace.resize((trace.size() + 1023) / 1024 * 1024, 0);
        mctrl_recbuf_ctrl_st rb{};
        EXPECT_EQ(p.init(TC39X_B), ORVO_RET_SUCCESS);
        EXPECT_EQ(p.setup_opoint(MCTRL_OPOINT_CPU0), ORVO_RET_SUCCESS);
        EXPECT_EQ(p.get_recbuf(&rb), ORVO_RET_SUCCESS);
        rb.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
        EXPECT_EQ(p.set_recbuf(&rb), ORVO_RET_SUCCESS);
        EXPECT_EQ(p.set_mcx_time(MCTRL_TIME_R_AND_TICKS), ORVO_RET_SUCCESS);
        EXPECT_EQ(p.save_mcdsc_file(ORVO_CRSV_HOT, mcdsc.c_str()), ORVO_RET_SUCCESS);
    }
    ~RecordingFiles()
    {
        dapi::api().elf_file_unload_all();
        std::remove(mcdsc.c_str());
    }
    RecordingFiles(const RecordingFiles&) = delete;
    RecordingFiles& operator=(const RecordingFiles&) = delete;
};

}  // namespace guidetest
