/* The library headers in both include forms a host may use, <orvo/...> and the bare name,
 * mixed in one file as hosts mix them: each header is read once whichever form comes first.
 * Built into the packaging hosts (installed package, sub-project), where it must compile
 * with the include folders the targets or the package flags give and nothing else. */
#include <orvo/orvo_lib_configurator.h>
#include <orvo/orvo_version.h>
#include <orvo/orvo_lib.h>
#include <orvo/mcds_kvx_devices_tools.h>
#include <orvo_lib_decoder.h>
#include <orvo_lib_configurator.h>
#include <orvo/orvo_lib_decoder.h>
#include <orvo_version.h>

/* One name of each library header, so that the file is more than includes. */
const int orvo_include_forms_versions[2] = {ORVO_PELRA_VERSION_MAJOR, ORVO_QUENTA_VERSION_MAJOR};
orvo_return_et (*const orvo_include_forms_decode)(const uint8_t*, uint32_t, mctrl_trace_data_format_et,
                                                  quenta_decoding_mode_et) = quenta_decode;
orvo_return_et (*const orvo_include_forms_init)(uint32_t) = pelra_init;
