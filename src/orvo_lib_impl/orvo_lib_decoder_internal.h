// Globals of the decoder library, in the order they are built when the library is loaded:
// RegName (register names, no construction code), then the device model Mdm, then the
// packaged decoder Mhd over Mdm, which sets the default configuration up (Mcr, Mdm and the
// high-level decoder for a TC39x), then the OLDA commentator MgmsOlda. At unload Mhd goes
// before Mdm.
#pragma once

#include "decoder_disasm.h"
#include "mcds_device_model.h"
#include "mcds_hl_decoder_packaged.h"
#include "mcds_mgms_msg_str.h"
#include "mcds_mgms_olda.h"
#include "orvo_lib_decoder.h"

extern const orvo_version_st QuentaVersion;
// Text of the last failed call; null after a successful one.
extern const char* QuentaErrorStr;
// The text of a call refused for want of memory.
inline constexpr const char* TXT_NO_MEMORY = "Not enough memory";
extern CMcdsDeviceModel Mdm;
// Comments on data written into the OLDA range (addresses set at every decoding and load).
extern CMgmsOlda MgmsOlda;
// Texts of message records for the host (quenta_get_msg_str).
extern CMgmsMsgStr MgmsMsgStr;
// Instruction decoder of the interface's instruction queries; null until first needed.
extern DisasmDecoder* DisDec;

// Creates DisDec (TriCore 1.8 tables) when it does not exist yet.
void init_DisasmDecoder();
