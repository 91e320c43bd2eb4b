// Basic columns of a trace-listing row, rendered from one host message record: absolute and
// relative time, ticks since the previous message, observation point, origin (bus master,
// trigger-bus sources, or point with virtual machine), operation, address, data and trace
// state. Besides the record they read the device and trace marker of the decoding (Mhd) and
// the MCDS clock of the configuration (Mcr).
//
// The texts live in buffers of this module, rewritten by every call (the trigger-bus origin
// only when its three sources change). Nothing allocates; every write is bounded by its
// buffer. A record that breaks what the decoder's records keep (a byte count, direction,
// subtype or generation outside their sets) leaves the column concerned empty.
#pragma once

#include <cstdint>

#include "mcds_config_regs.h"
#include "orvo_lib_decoder.h"

// Room of the buffers the origin writers and the hex writer are given (terminator included).
constexpr uint32_t MGMS_ORIGIN_STR_LEN = 32;
constexpr uint32_t MGMS_HEX_STR_LEN = 17;
// Watchpoint and counter operation texts are cut to this many characters.
constexpr uint32_t MGMS_OPER_MAX = 23;
// Answer of mgms_analyze_watchpoint for a mask without a set bit.
constexpr uint32_t MGMS_NO_WATCHPOINT = 0xEE;

// Fills the nine basic columns of ms (the others stay as they are); watchp_info is the
// configuration's description of a WATCH record's watchpoint, or null.
void mgms_get_msg_str_basic(const quenta_msg_st* mb, const mcr_watchp_info_st* watchp_info, quenta_msg_str_st* ms);
// Origin of the row; opoint is the point text already chosen for it.
void mgms_get_origin(const quenta_msg_st* mb, const mcd_char_t* opoint, const mcd_char_t** origin);
// Origin of a data access from its sideband, per generation (RC1 takes the third
// generation's); origin holds MGMS_ORIGIN_STR_LEN characters.
void mgms_get_origin_mt_data_a1g(const quenta_msg_st* mb, mcd_char_t* origin);
void mgms_get_origin_mt_data_a2g(const quenta_msg_st* mb, mcd_char_t* origin);
void mgms_get_origin_mt_data_a3g(const quenta_msg_st* mb, mcd_char_t* origin);
void mgms_get_operation(const quenta_msg_st* mb, const mcr_watchp_info_st* watchp_info, const mcd_char_t** operation);
// Number of the lowest set bit of a 16-bit watchpoint mask (MGMS_NO_WATCHPOINT when none);
// *is_multi_watchp (when given) is false only when the mask is exactly that bit.
uint32_t mgms_analyze_watchpoint(uint32_t watchpoints, bool* is_multi_watchp);
// Value in hexadecimal with two digits per byte ("%2.2X", "%4.4X", "%8.8X", "%16.16llX" for
// 1, 2, 4, 8 bytes; other counts the same way, at most 16 digits); hex_str holds
// MGMS_HEX_STR_LEN characters.
void mgms_sprint_hex_value(uint64_t value, uint8_t num_bytes, mcd_char_t* hex_str);
