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


#endif /* ORVO_LIB_H */
