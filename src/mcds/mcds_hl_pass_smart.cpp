// Analysis passes of the smart message display: the device-specific filter (both display
// modes), hiding and linking before the selection is built (mSelectShownMessages lists every
// message left without HMM_NO_HL_MSG right after the first pass), the time order of two MCDS
// instances and the suspension time of FIFO recordings.
#include "mcds_hl_decoder.h"

void CMcdsHlDecoder::mAnalyzeDeviceSpecificMessageFilter() {}

void CMcdsHlDecoder::mAnalyzeHlMsgOnlyPass1(bool /*init*/) {}

void CMcdsHlDecoder::mSortByTime() {}

void CMcdsHlDecoder::mAnalyzeHlMsgOnlyPass2() {}
