// Analysis pass: error messages and ticks, absolute and relative times, status messages,
// data symbols in trace.
#include "mcds_hl_decoder.h"

void CMcdsHlDecoder::mAnalyzeErrorMessagesAndHasTicks() {}

void CMcdsHlDecoder::mAnalyzeTimeATimeR() {}

void CMcdsHlDecoder::mAnalyzeDstMessages() {}

void CMcdsHlDecoder::mAnalyzeDataSymbolsInTrace() {}
