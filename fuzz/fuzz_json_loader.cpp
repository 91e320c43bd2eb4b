// Feeds arbitrary bytes as a JSON configuration document to the loader, which validates it
// and drives the configurator's exported functions; then builds the records of whatever
// model the load left. Any crash, sanitizer report, exception leaving the loader or broken
// bound is a finding.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "mcds_config_regs.h"
#include "mcds_json_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    JsonConfiguration loader;
    const orvo_return_et ret = loader.load_configuration_stream(in);
    if (ret == ORVO_RET_SUCCESS && !loader.get_error().empty()) abort();
    if (ret != ORVO_RET_SUCCESS && loader.get_device_type() != 0) abort();

    if (Mcr == nullptr) return 0;
    const orvo_mcdsc_st* rec = nullptr;
    const orvo_mcdsc_st* cleanup = nullptr;
    if (Mcr->get_mcdsconfig(ORVO_CRSV_HOT, &rec, &cleanup) && orvo_mcdsc_size(rec) == 0) abort();
    return 0;
}
