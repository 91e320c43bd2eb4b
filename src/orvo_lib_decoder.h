/*
 * Decoder library (libquenta): what it exports. Usable from C and C++.
 *
 * The decoder library exports the shared vocabulary and device functions
 * (mcds_control.h, mcds_kvx_devices_tools.h) and the register-map functions,
 * like the configurator library.
 */
#ifndef ORVO_LIB_DECODER_H
#define ORVO_LIB_DECODER_H

#include "orvo_lib.h"
#include "mcds_control.h"
#include "mcds_kvx_devices_tools.h"
/* Register maps of the trace units: selectors, offsets, names and reset values. */
#include "mcds/mcds_regs_a1g2g_mcds.h"
#include "mcds/mcds_regs_a1g2g_mm.h"
#include "mcds/mcds_regs_a3g.h"

#endif /* ORVO_LIB_DECODER_H */
