/*
 * Fixed-width integer types of the TriCore target. The target is little-endian;
 * values of these types hold the target representation.
 */
#ifndef ZEMT_TRICORE_TYPES_H
#define ZEMT_TRICORE_TYPES_H

#include <stdint.h>

typedef int16_t tc_int16;
typedef int32_t tc_int32;
typedef int64_t tc_int64;
typedef uint16_t tc_uint16;
typedef uint32_t tc_uint32;
typedef uint64_t tc_uint64;

typedef tc_int32 tc_time32_t;
typedef tc_uint32 tc_size32_t;

#endif /* ZEMT_TRICORE_TYPES_H */
