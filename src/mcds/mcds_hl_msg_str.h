// Text records of the high-level decoder: one shown message as fixed-size texts, and the
// four column texts of a multi-line instruction listing.
#pragma once

#include <cstddef>

#include "mcds_decoder.h"
#include "orvo_lib_decoder.h"

constexpr size_t MCDS_STRLEN_ADDR = 16;
constexpr size_t MCDS_STRLEN_SYMBOL = 256;
constexpr size_t MCDS_STRLEN_SYMBOL_OFFSET = 8;

// Every field is a NUL-terminated text; an empty text is a NUL in the first byte.
struct mcds_hl_msg_str_st {
    mcds_msg_str_st m;                           // the low-level text of the message
    char time_a[16];                             // absolute time
    char time_r[16];                             // relative time
    char symbol[MCDS_STRLEN_SYMBOL];             // function, data object, range or register at the address
    char symbol_offset[MCDS_STRLEN_SYMBOL_OFFSET];  // offset of the address in it ("%X")
    char stack_level[12];                        // call-stack level of a program-trace message
    char trace_comment[64];                      // remark of the call-flow trace
    char cft_jlf_tmf[256];                       // function name attached to a call-flow-trace call
};
static_assert(sizeof(mcds_hl_msg_str_st) == 248 + 16 + 16 + 256 + 8 + 12 + 64 + 256, "mcds_hl_msg_str_st size");

// The column texts of a listing: the lines of each column joined by newline characters.
struct mcds_hl_msg_str_multiline_st {
    const char* ip_addr;
    const char* ip_symbol;
    const char* ip_symbol_offset;
    const char* ip_comment;
};
static_assert(sizeof(mcds_hl_msg_str_multiline_st) == 32, "mcds_hl_msg_str_multiline_st is four pointers");

// The address the symbol of a program-trace record is looked up at: the last instruction of a
// run, else the first word of its subtype (a call's or return's source, a sample).
inline uint32_t mcds_ptu_symbol_addr(const quenta_msg_st& mb)
{
    return mb.mt_ptu.subtype == MCTRL_MSTP_SEQUENCE ? mb.mt_ptu.mstp_sequence.last : mb.mt_ptu.mstp_sequence.first;
}
