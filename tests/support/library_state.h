// The decoder library's state for tests linked with the object libraries.
#pragma once

#include "orvo_lib_decoder_internal.h"

namespace dctest {

// Back to the library's start: a TC39x with every register at reset.
inline void resetLibrary()
{
    delete Mcr;
    Mcr = nullptr;
    mcr_set_to_a2g();
    Mcr->init(CMcdsHlDecoderPackaged::DEFAULT_DEVICE_TYPE);
    Mcr->init_regs();
    Mdm.init(CMcdsHlDecoderPackaged::DEFAULT_DEVICE_TYPE, nullptr);
    Mhd.rebind_configuration();
}

}  // namespace dctest
