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


#endif /* ORVO_LIB_H */
