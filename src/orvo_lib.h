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

#ifdef __cplusplus
#include <cstddef>
#else
#include <stddef.h>
#include <stdbool.h>
#endif

/*
 * Enumerations whose storage width is part of the interface (fields of records
 * that cross the library boundary). C++ gets the enumeration with a fixed
 * underlying type; C gets the enumeration constants and a type name of the
 * same width.
 *   ORVO_ENUM_BEGIN(_x_et, uint8_t) { ... };
 *   ORVO_ENUM_TYPEDEF(_x_et, x_et, uint8_t);
 */
#ifdef __cplusplus
#define ORVO_ENUM_BEGIN(tag, base) enum tag : base
#define ORVO_ENUM_TYPEDEF(tag, name, base) typedef enum tag name
#else
#define ORVO_ENUM_BEGIN(tag, base) enum tag
#define ORVO_ENUM_TYPEDEF(tag, name, base) typedef base name
#endif

/* Result code of the exported functions of both libraries. */
#ifdef __cplusplus
#define ORVO_RET_BIT31_ 0x80000000u
#else
/* C enumeration constants are of type int: the same 32 bits, written as int. */
#define ORVO_RET_BIT31_ (-0x7FFFFFFF - 1)
#endif
ORVO_ENUM_BEGIN(_orvo_return_et, uint32_t){
    ORVO_RET_SUCCESS = 0,
    ORVO_RET_DEVICE_PORST = 1,
    ORVO_RET_FUNCTION_FAILED = 16,
    ORVO_RET_DEVICE_DATA = 16,
    ORVO_RET_DEVICE_DATA_PORST = 17,
    ORVO_RET_DEVICE_CONNECTION = 0x100,
    ORVO_RET_TOOL_HW_CONNECTION = 0x300,
    ORVO_RET_TRACE_DECODING_ERRORS = 0x10000,
    ORVO_RET_ERROR_ELF_FILE = 0x100000,
    ORVO_RET_ERROR_MCDSC_FILE = 0x200000,
    ORVO_RET_ERROR_JSON_FILE = 0x200000,
    ORVO_RET_ERROR_TRACE_FILE = 0x400000,
    ORVO_RET_FUNCTION_USED_WRONGLY = 0x1000000,
    ORVO_RET_FUNCTION_NOT_SUPPORTED = 0x10000000,
    ORVO_RET_PARAM_VALUE_NOT_SUPPORTED = 0x20000000,
    ORVO_RET_UNKNOWN_ERROR = ORVO_RET_BIT31_
};
ORVO_ENUM_TYPEDEF(_orvo_return_et, orvo_return_et, uint32_t);
ORVO_STATIC_ASSERT(sizeof(orvo_return_et) == 4, "orvo_return_et is 32 bits");

/* Error text of a successful call. */
#define ORVO_RET_NO_ERROR_STR ((const char*)0)

/* Version of a library: major, minor, patch; also readable as one 32-bit word. */
typedef struct _orvo_version_struct_st {
    uint8_t major;
    uint8_t minor;
    uint16_t patch;
} orvo_version_struct_st;

typedef union _orvo_version_st {
    orvo_version_struct_st v;
    uint32_t version32;
} orvo_version_st;

ORVO_STATIC_ASSERT(sizeof(orvo_version_st) == 4, "orvo_version_st is 4 bytes");
ORVO_STATIC_ASSERT(offsetof(orvo_version_struct_st, major) == 0, "major at byte 0");
ORVO_STATIC_ASSERT(offsetof(orvo_version_struct_st, minor) == 1, "minor at byte 1");
ORVO_STATIC_ASSERT(offsetof(orvo_version_struct_st, patch) == 2, "patch at byte 2");


/* ------------------------------------------------------------------------ */
/* Configuration records and start variants                                 */
/* ------------------------------------------------------------------------ */

#include <stddef.h> /* offsetof for the layout checks below */

/* Start variant of a register write sequence. */
ORVO_ENUM_BEGIN(_orvo_crsv_et, uint32_t){
    ORVO_CRSV_HOT = 1,        /* full sequence for a running device, starts recording */
    ORVO_CRSV_HAR = 2,        /* full sequence for a device halted after reset */
    ORVO_CRSV_NO_START = 4,   /* full sequence without the final start of recording */
    ORVO_CRSV_NO_FRILLS = 6,  /* trace-unit registers only (form kept in trace record files) */
    ORVO_CRSV_DAPEA2G = 9,    /* second generation: without the CBS block */
    ORVO_CRSV_CLEANUP = 12    /* names a cleanup record */
};
ORVO_ENUM_TYPEDEF(_orvo_crsv_et, orvo_crsv_et, uint32_t);
ORVO_STATIC_ASSERT(sizeof(orvo_crsv_et) == 4, "orvo_crsv_et is 32 bits");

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
