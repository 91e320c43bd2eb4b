// The 18 texts of a row of a trace listing (quenta_msg_str_st) in their order, for the tests
// and fuzz targets that look at every one of them.
#pragma once

#include <array>

#include "orvo_lib_decoder.h"

namespace orvo_test {

inline std::array<const mcd_char_t*, 18> msgStrTexts(const quenta_msg_str_st& ms)
{
    return {ms.time_a,      ms.time_r,        ms.ticks,   ms.opoint,       ms.origin, ms.operation,
            ms.addr,        ms.data,          ms.trace_state, ms.symbol,   ms.symbol_offset, ms.comment,
            ms.stream_state, ms.cft,          ms.tdr_msg, ms.tdr_addr,     ms.tdr_len, ms.tdr_msg_head};
}

}  // namespace orvo_test
