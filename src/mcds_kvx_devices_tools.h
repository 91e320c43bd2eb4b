/*
 * Device identification: device type codes of the AURIX and RC1 families,
 * generations, and the conversion of CPU-local scratchpad addresses.
 * Exported by both libraries. Usable from C and C++.
 */
#ifndef ORVO_MCDS_KVX_DEVICES_TOOLS_H
#define ORVO_MCDS_KVX_DEVICES_TOOLS_H

#include "orvo_lib.h"

/*
 * Device type code: family in bits 0..27, silicon step in bits 28..31
 * (0 any step, 1 A-step, 2 B-step ...; on the TC27x the step nibble 1 is the
 * separate part TC2D5ED and its A-step is 2).
 */
ORVO_ENUM_BEGIN(_mkdt_device_type_t, uint32_t){
    MKDT_DEVICE_TYPE_TC21X = 0x00202083,
    MKDT_DEVICE_TYPE_TC21X_A = 0x10202083,
    MKDT_DEVICE_TYPE_TC22X = 0x00201083,
    MKDT_DEVICE_TYPE_TC22X_A = 0x10201083,
    MKDT_DEVICE_TYPE_TC23X = 0x00200083,
    MKDT_DEVICE_TYPE_TC23X_A = 0x10200083,
    MKDT_DEVICE_TYPE_TC26X = 0x001E8083,
    MKDT_DEVICE_TYPE_TC26X_A = 0x101E8083,
    MKDT_DEVICE_TYPE_TC26X_B = 0x201E8083,
    MKDT_DEVICE_TYPE_TC27X = 0x001DA083,
    MKDT_DEVICE_TYPE_TC2D5ED = 0x101DA083,
    MKDT_DEVICE_TYPE_TC27X_A = 0x201DA083,
    MKDT_DEVICE_TYPE_TC27X_B = 0x301DA083,
    MKDT_DEVICE_TYPE_TC27X_C = 0x401DA083,
    MKDT_DEVICE_TYPE_TC27X_D = 0x501DA083,
    MKDT_DEVICE_TYPE_TC29X = 0x001E9083,
    MKDT_DEVICE_TYPE_TC29X_A = 0x101E9083,
    MKDT_DEVICE_TYPE_TC29X_B = 0x201E9083,
    MKDT_DEVICE_TYPE_TC33X = 0x0020B083,
    MKDT_DEVICE_TYPE_TC33X_A = 0x1020B083,
    MKDT_DEVICE_TYPE_TC33XE = 0x0020C083,
    MKDT_DEVICE_TYPE_TC33XE_A = 0x1020C083,
    MKDT_DEVICE_TYPE_TC35X = 0x0020A083,
    MKDT_DEVICE_TYPE_TC35X_A = 0x1020A083,
    MKDT_DEVICE_TYPE_TC36X = 0x00209083,
    MKDT_DEVICE_TYPE_TC36X_A = 0x10209083,
    MKDT_DEVICE_TYPE_TC37X = 0x00207083,
    MKDT_DEVICE_TYPE_TC37X_A = 0x10207083,
    MKDT_DEVICE_TYPE_TC37XE = 0x00208083,
    MKDT_DEVICE_TYPE_TC37XE_A = 0x10208083,
    MKDT_DEVICE_TYPE_TC38X = 0x00206083,
    MKDT_DEVICE_TYPE_TC38X_A = 0x10206083,
    MKDT_DEVICE_TYPE_TC39X = 0x00205083,
    MKDT_DEVICE_TYPE_TC39X_A = 0x10205083,
    MKDT_DEVICE_TYPE_TC39X_B = 0x20205083,
    MKDT_DEVICE_TYPE_TC3EX = 0x00215083,
    MKDT_DEVICE_TYPE_TC3EX_A = 0x10215083,
    MKDT_DEVICE_TYPE_DAPEA2G = 0x0000DA9E,
    MKDT_DEVICE_TYPE_TC41X = 0x00218083,
    MKDT_DEVICE_TYPE_TC41X_A = 0x10218083,
    MKDT_DEVICE_TYPE_TC42X = 0x00219083,
    MKDT_DEVICE_TYPE_TC42X_A = 0x10219083,
    MKDT_DEVICE_TYPE_TC44X = 0x0021A083,
    MKDT_DEVICE_TYPE_TC44X_A = 0x1021A083,
    MKDT_DEVICE_TYPE_TC45X = 0x0021B083,
    MKDT_DEVICE_TYPE_TC45X_A = 0x1021B083,
    MKDT_DEVICE_TYPE_TC46X = 0x0021C083,
    MKDT_DEVICE_TYPE_TC46X_A = 0x1021C083,
    MKDT_DEVICE_TYPE_TC48X = 0x0021D083,
    MKDT_DEVICE_TYPE_TC48X_A = 0x1021D083,
    MKDT_DEVICE_TYPE_TC49AA = 0x0021E083,
    MKDT_DEVICE_TYPE_TC49AAA = 0x1021E083,
    MKDT_DEVICE_TYPE_TC49X = 0x0022B083,
    MKDT_DEVICE_TYPE_TC49X_A = 0x1022B083,
    MKDT_DEVICE_TYPE_TC4DX = 0x00225083,
    MKDT_DEVICE_TYPE_TC4DX_A = 0x10225083,
    MKDT_DEVICE_TYPE_TC4EX = 0x00231083,
    MKDT_DEVICE_TYPE_TC4EX_A = 0x10231083,
    MKDT_DEVICE_TYPE_TC4PX = 0x0022F083,
    MKDT_DEVICE_TYPE_TC4PX_A = 0x1022F083,
    MKDT_DEVICE_TYPE_TC4ZX = 0x00230083,
    MKDT_DEVICE_TYPE_TC4ZX_A = 0x10230083,
    MKDT_DEVICE_TYPE_RC1B3 = 0x00333083,
    MKDT_DEVICE_TYPE_RC1B3_A = 0x10333083
};
ORVO_ENUM_TYPEDEF(_mkdt_device_type_t, mkdt_device_type_t, uint32_t);
ORVO_STATIC_ASSERT(sizeof(mkdt_device_type_t) == 4, "mkdt_device_type_t is 32 bits");

/* The step nibble of a device type code and the mask that clears it. */
#define MKDT_DEVICE_TYPE_FAMILY_MASK 0x0FFFFFFFu
#define MKDT_DEVICE_TYPE_STEP_MASK 0xF0000000u

/* Device generation. */
ORVO_ENUM_BEGIN(_mkdt_aurix_gen_t, uint32_t){
    MKDT_AG_UNKNOWN = 0,
    MKDT_A1G = 1, /* TC2xx */
    MKDT_A2G = 2, /* TC3xx */
    MKDT_A3G = 3, /* TC4xx */
    MKDT_RC1 = 4
};
ORVO_ENUM_TYPEDEF(_mkdt_aurix_gen_t, mkdt_aurix_gen_t, uint32_t);
ORVO_STATIC_ASSERT(sizeof(mkdt_aurix_gen_t) == 4, "mkdt_aurix_gen_t is 32 bits");

/* Generation tests on the device type code with the step cleared. Generic
 * trace-unit codes belong to no generation. */
ORVO_API bool mkdt_check_if_a1g(uint32_t device_type);
ORVO_API bool mkdt_check_if_a2g(uint32_t device_type);
ORVO_API bool mkdt_check_if_a3g(uint32_t device_type);
ORVO_API bool mkdt_check_if_rc1(uint32_t device_type);

/* Generation of a device type code (tested RC1, A3G, A2G, A1G); MKDT_AG_UNKNOWN otherwise. */
ORVO_API mkdt_aurix_gen_t mkdt_check_aurix_generation(uint32_t device_type);

/* Global address of a segment C (PSPR) or D (DSPR) address of CPU i_cpu;
 * 0 for other addresses of the segments, for a CPU index at or above the
 * generation's limit, for RC1 and for an unknown generation. */
ORVO_API uint32_t mkdt_get_global_addr_from_segment_c_d(mkdt_aurix_gen_t aurix_gen, uint8_t i_cpu,
                                                       uint32_t scd_addr);

/* The TC49aa part (any silicon step). */
static inline bool mkdt_is_tc49a(uint32_t device_type)
{
    return (device_type & MKDT_DEVICE_TYPE_FAMILY_MASK) == MKDT_DEVICE_TYPE_TC49AA;
}
/* The TC4Dx part (any silicon step). */
static inline bool mkdt_is_tc4d(uint32_t device_type)
{
    return (device_type & MKDT_DEVICE_TYPE_FAMILY_MASK) == MKDT_DEVICE_TYPE_TC4DX;
}

#endif /* ORVO_MCDS_KVX_DEVICES_TOOLS_H */
