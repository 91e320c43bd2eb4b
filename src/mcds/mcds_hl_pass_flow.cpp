// Analysis pass: program flow of one CPU, an instruction per program-trace message.
#include "mcds_hl_decoder.h"

void CMcdsHlDecoder::mAnalyzeCpuMessages(uint8_t /*i_cpu*/) {}
