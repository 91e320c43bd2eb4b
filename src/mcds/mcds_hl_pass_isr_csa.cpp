// Analysis passes: instruction messages before interrupt entries, context-save-area accesses.
#include "mcds_hl_decoder.h"

void CMcdsHlDecoder::mAnalyzeIPxBeforeIsrStart(uint8_t /*i_cpu*/) {}

void CMcdsHlDecoder::mAnalyzeCsa() {}
