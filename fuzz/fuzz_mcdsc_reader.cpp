// Feeds arbitrary bytes as a ".mcdsc" file or ".mcds" head to the header reader, which
// rebuilds the library's model and register names from whatever it accepts, then writes
// that model back in every start variant (served or not) and as a ".mcds" head, in one of the
// time zones of orvo_fuzz::ZONES (by the input's size). Any crash, sanitizer report or broken
// bound is a finding.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "fuzz_input.h"
#include "mcds_config_regs.h"
#include "mcds_file_io_basic.h"
#include "mcds_file_io_mcr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    orvo_fuzz::use_zone(static_cast<unsigned>(size));
    // The first byte chooses between the ".mcdsc" and the ".mcds" reading.
    const bool is_mcds_file = (data[0] & 1) != 0;
    std::vector<uint8_t> text(data + 1, data + size);
    text.push_back(0);  // fmemopen wants a buffer of at least one byte
    FILE* in = fmemopen(text.data(), text.size() > 1 ? text.size() - 1 : 1, "r");
    if (in == nullptr) return 0;

    uint32_t device_type = 0, num_reg = 0;
    mfio_section_et section = MFIO_START_OF_UNDEFINED;
    const char* why = nullptr;
    mfio_read_header(in, &device_type, &num_reg, &section, is_mcds_file, &why);
    fclose(in);
    if (num_reg > MFIO_MAX_NUM_REG_LINES) abort();
    if (section == MFIO_START_OF_MCDS_CONFIG || section > MFIO_START_OF_MTSC) abort();

    if (Mcr == nullptr) return 0;
    FILE* out = fopen("/dev/null", "w");
    if (out == nullptr) return 0;
    for (orvo_crsv_et crsv : {ORVO_CRSV_HOT, ORVO_CRSV_HAR, ORVO_CRSV_NO_START, ORVO_CRSV_NO_FRILLS,
                              ORVO_CRSV_DAPEA2G, ORVO_CRSV_CLEANUP, static_cast<orvo_crsv_et>(3)})
        mfio_write_mcdsc_file(out, Mcr, "fuzz", crsv);
    mfio_write_header(out, Mcr, "fuzz", ORVO_CRSV_HOT, true);
    mfio_write_config_regs_no_frills(out, Mcr);
    const orvo_mcdsc_st* rec = nullptr;
    const orvo_mcdsc_st* cleanup = nullptr;
    if (Mcr->get_mcdsconfig(ORVO_CRSV_HOT, &rec, &cleanup) && orvo_mcdsc_size(rec) == 0) abort();
    fclose(out);
    return 0;
}
