// Analysis pass: call-stack and interrupt levels of one CPU.
#include "mcds_hl_decoder.h"

void CMcdsHlDecoder::mAnalyzeCpuStackLevel(uint8_t /*i_cpu*/) {}
