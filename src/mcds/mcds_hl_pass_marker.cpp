// Analysis pass: the trace marker (trigger message, stretch recorded by every MCDS instance).
#include "mcds_hl_decoder.h"

void CMcdsHlDecoder::mAnalyzeTraceMarker(bool /*init*/) {}
