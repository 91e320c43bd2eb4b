// A decoding for the text tests and the text benchmark: the generated program of the analysis
// tests and the trace of a walk of it (second-generation trace memory, CPU0 with relative
// stamps and ticks, a record buffer that stops when full), set up through the decoder
// interface of the linked library objects.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "flow_program.h"
#include "mcds_config_regs_a2g.h"
#include "orvo_lib_decoder.h"

namespace txtrace {

constexpr uint32_t TC39X_B = 0x20205083;

// The configuration of the walk's recording (CPU0 traced with relative stamps and ticks, a
// record buffer that stops when full), as the record the model `m` holds; null if refused.
inline const orvo_mcdsc_st* recordingConfig(CMcdsConfigRegsA2g& m)
{
    m.init(TC39X_B);
    m.init_regs();
    m.allocate_ob(MCTRL_OPOINT_CPU0);
    mctrl_recbuf_ctrl_st rb{};
    m.get_recbuf(&rb);
    rb.mctrl_recbuf = MCTRL_RECBUF_STOP_FULL;
    m.set_recbuf(&rb);
    m.set_mcx_time(MCTRL_TIME_R_AND_TICKS);
    const orvo_mcdsc_st* r = nullptr;
    m.get_mcdsconfig(ORVO_CRSV_NO_FRILLS, &r, nullptr);
    return r;
}

struct Decoding {
    flowgen::Program program = flowgen::ProgramBuilder(2024).build();
    std::vector<uint8_t> tdr;
    std::string elf;

    // A walk of at least `messages` messages, decoded with the program's ELF file loaded.
    // False when the library refused a step.
    bool run(uint64_t messages, const std::string& dir)
    {
        flowgen::TraceWriter w(program, tdrenc::Gen::A2G, 77, 1000);
        w.keep_expected = false;
        w.walk(messages);
        w.finish(tdr);
        tdr.resize((tdr.size() + 1023) / 1024 * 1024, 0);
        elf = dir + "/" + std::to_string(getpid()) + "_msg_texts.elf";
        program.code.write_elf_to(elf);

        CMcdsConfigRegsA2g m;
        const orvo_mcdsc_st* r = recordingConfig(m);
        return r != nullptr && quenta_lib_init(4) == ORVO_RET_SUCCESS && quenta_set_mcdsconfig(r, 0) == ORVO_RET_SUCCESS &&
               quenta_elf_file_load(elf.c_str(), 0) == ORVO_RET_SUCCESS &&
               quenta_decode(tdr.data(), static_cast<uint32_t>(tdr.size() / 1024), MCTRL_TDF_TDR, QUENTA_DM_SINGLE) ==
                   ORVO_RET_SUCCESS;
    }
    ~Decoding()
    {
        quenta_elf_file_unload_all();
        quenta_clear();
        if (!elf.empty()) std::remove(elf.c_str());
    }
};

}  // namespace txtrace
