/*
 * Types shared by the configurator (libpelra) and the decoder (libquenta):
 * result codes, library version record, configuration records.
 * Usable from C and C++.
 */
#ifndef ORVO_LIB_H
#define ORVO_LIB_H

#include <stdint.h>

#ifdef __cplusplus
#define ORVO_EXTERN_C extern "C"
#define ORVO_EXTERN_C_BEGIN extern "C" {
#define ORVO_EXTERN_C_END }
#else
#define ORVO_EXTERN_C
#define ORVO_EXTERN_C_BEGIN
#define ORVO_EXTERN_C_END
#endif

/* Marks a function that a library exports (plain C name, default visibility). */
#define ORVO_API ORVO_EXTERN_C __attribute__((visibility("default")))

/* Compile-time layout checks of records that cross the library interface. */
#ifdef __cplusplus
#define ORVO_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define ORVO_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* ------------------------------------------------------------------------ */
/* Result codes and version record                                          */
/* ------------------------------------------------------------------------ */


/* ------------------------------------------------------------------------ */
/* Configuration records and start variants                                 */
/* ------------------------------------------------------------------------ */

#include <stddef.h> /* offsetof for the layout checks below */

/* Start variant of a register write sequence. */
typedef enum _orvo_crsv_et {
    ORVO_CRSV_HOT = 1,        /* full sequence for a running device, starts recording */
    ORVO_CRSV_HAR = 2,        /* full sequence for a device halted after reset */
    ORVO_CRSV_NO_START = 4,   /* full sequence without the final start of recording */
    ORVO_CRSV_NO_FRILLS = 6,  /* trace-unit registers only (form kept in trace record files) */
    ORVO_CRSV_DAPEA2G = 9,    /* second generation: without the CBS block */
    ORVO_CRSV_CLEANUP = 12    /* names a cleanup record */
} orvo_crsv_et;

/* Room of a configuration record: 1500 registers (addresses and values). */
#define ORVO_MCDSC_MAX_NUM_REG 1500u
#define ORVO_MCDSC_NUM_WORDS (2u * ORVO_MCDSC_MAX_NUM_REG)

/* Header of a configuration record (32 bytes, host byte order). */
typedef struct _orvo_mcdsc_hdr_st {
    uint8_t mcdsc_hdr_type;   /* record type, 0 */
    uint8_t reserved8[3];
    uint32_t mcds_device;     /* generic MCDS device code of the model that built it */
    uint32_t device_type;     /* device type code */
    uint32_t crsv;            /* start variant (orvo_crsv_et) */
    uint32_t reserved32[2];
    uint32_t num_reg;         /* number of registers */
    uint32_t vsi;             /* index in d of the first value */
} orvo_mcdsc_hdr_st;

/* Configuration record: d[0..num_reg-1] addresses, d[vsi..vsi+num_reg-1] their values. */
typedef struct _orvo_mcdsc_st {
    orvo_mcdsc_hdr_st hdr;
    uint32_t d[ORVO_MCDSC_NUM_WORDS];
} orvo_mcdsc_st;

ORVO_STATIC_ASSERT(sizeof(orvo_mcdsc_hdr_st) == 32, "orvo_mcdsc_hdr_st is 32 bytes");
ORVO_STATIC_ASSERT(sizeof(orvo_mcdsc_st) == 12032, "orvo_mcdsc_st is 12032 bytes");
ORVO_STATIC_ASSERT(offsetof(orvo_mcdsc_hdr_st, mcds_device) == 4, "mcds_device at 4");
ORVO_STATIC_ASSERT(offsetof(orvo_mcdsc_hdr_st, device_type) == 8, "device_type at 8");
ORVO_STATIC_ASSERT(offsetof(orvo_mcdsc_hdr_st, crsv) == 12, "crsv at 12");
ORVO_STATIC_ASSERT(offsetof(orvo_mcdsc_hdr_st, reserved32) == 16, "reserved32 at 16");
ORVO_STATIC_ASSERT(offsetof(orvo_mcdsc_hdr_st, num_reg) == 24, "num_reg at 24");
ORVO_STATIC_ASSERT(offsetof(orvo_mcdsc_hdr_st, vsi) == 28, "vsi at 28");
ORVO_STATIC_ASSERT(offsetof(orvo_mcdsc_st, d) == 32, "d at 32");

/* Size in bytes of the used part of a record, (vsi + num_reg + 8) * 4;
 * 0 for a record whose num_reg or vsi do not fit its 3000 words. */
ORVO_API uint32_t orvo_mcdsc_size(const orvo_mcdsc_st* mcdsc);

/* Moves the values directly behind the addresses (vsi = num_reg) and answers the
 * new size; answers 0 and leaves the record alone when it does not fit. */
ORVO_API uint32_t orvo_mcdsc_compactize(orvo_mcdsc_st* mcdsc);


#endif /* ORVO_LIB_H */
