// Internal part of the control vocabulary: the constant device descriptors,
// the observation-point matrices and the number printers of the comparator
// texts. The exported interface is in the library header ../mcds_control.h.
#pragma once

#include "../mcds_control.h"

#include <cmath>
#include <cstdint>

// Constant device descriptors.
extern const mcds_device_des_t mdd_Unknown;
extern const mcds_device_des_t mdd_A1G_ED;
extern const mcds_device_des_t mdd_A1G_MM;
extern const mcds_device_des_t mdd_TC29x;
extern const mcds_device_des_t mdd_TC29xED;
extern const mcds_device_des_t mdd_TC27x;
extern const mcds_device_des_t mdd_TC27xED;
extern const mcds_device_des_t mdd_TC26x;
extern const mcds_device_des_t mdd_TC26xED;
extern const mcds_device_des_t mdd_TC23x;
extern const mcds_device_des_t mdd_TC23xED;
extern const mcds_device_des_t mdd_TC22x;
extern const mcds_device_des_t mdd_TC21x;
extern const mcds_device_des_t mdd_A2G_ED;
extern const mcds_device_des_t mdd_A2G_MM;
extern const mcds_device_des_t mdd_TC39x;
extern const mcds_device_des_t mdd_TC39xMM;
extern const mcds_device_des_t mdd_TC3Ex;
extern const mcds_device_des_t mdd_TC38x;
extern const mcds_device_des_t mdd_TC37x;
extern const mcds_device_des_t mdd_TC37xED;
extern const mcds_device_des_t mdd_TC36x;
extern const mcds_device_des_t mdd_TC35x;
extern const mcds_device_des_t mdd_TC33xED;
extern const mcds_device_des_t mdd_TC33x;
extern const mcds_device_des_t mdd_A3G;
extern const mcds_device_des_t mdd_TC49aa;
extern const mcds_device_des_t mdd_TC49x;
extern const mcds_device_des_t mdd_TC48x;
extern const mcds_device_des_t mdd_TC46x;
extern const mcds_device_des_t mdd_TC45x;
extern const mcds_device_des_t mdd_TC44x;
extern const mcds_device_des_t mdd_TC42x;
extern const mcds_device_des_t mdd_TC4Dx;
extern const mcds_device_des_t mdd_TC4Ex;
extern const mcds_device_des_t mdd_TC4Px;
extern const mcds_device_des_t mdd_TC4Zx;
extern const mcds_device_des_t mdd_RC1B3;

// Every descriptor above, in table order (for sweeps and listings).
extern const mcds_device_des_t* const mdd_all[];
extern const uint32_t mdd_all_num;

// Observation-point matrices of the third-generation and RC1 devices.
extern const mctrl_opoint_matrix_st mctrlOpointsTc44x;
extern const mctrl_opoint_matrix_st mctrlOpointsTc45x;
extern const mctrl_opoint_matrix_st mctrlOpointsTc46x;
extern const mctrl_opoint_matrix_st mctrlOpointsTc48x;
extern const mctrl_opoint_matrix_st mctrlOpointsTc49xA;
extern const mctrl_opoint_matrix_st mctrlOpointsTc49x;
extern const mctrl_opoint_matrix_st mctrlOpointsTc4Dx;
extern const mctrl_opoint_matrix_st mctrlOpointsTc4Ex;
extern const mctrl_opoint_matrix_st mctrlOpointsTc4Zx;

// The lowest MCDS clock the model takes (not taken itself).
inline constexpr float MCDS_FREQUENCY_MIN_HZ = 10000000.0f;

// Whether the model takes an MCDS clock (Hz): 0 (not given) or a finite clock above 10 MHz.
// An infinite clock has no time per cycle, and no file line would carry it. The one rule of the
// model's setter and of every file loader.
inline bool mctrl_takes_mcds_frequency(float frequency)
{
    return frequency == 0.0f || (frequency > MCDS_FREQUENCY_MIN_HZ && std::isfinite(frequency));
}

// Reads the number after (post_oper) or before the first occurrence of
// oper_str in cs; false when the operator is missing. *malformed is set when
// the operator is there but no number can be read.
bool mdcss_get_value(const char* cs, const char* oper_str, bool post_oper, uint64_t* value,
                     mctrl_drep_et* drep, bool* malformed);

// Number printers of the comparator texts; both write at most size bytes.
void mctrl_print_dec_signed_value(char* dec_str, size_t size, uint64_t value, uint32_t n_bits);
void mctrl_print_hex_value(char* hex_str, size_t size, uint64_t value, uint32_t n_bits);
