/*
 * Integers between the host and the TriCore target (little-endian).
 *
 * Readers (uint8_to_*) assemble a value from bytes at any alignment; writers
 * (*_to_uint8*) store a value least significant byte first at any alignment;
 * the value conversions turn host values into the target representation and
 * back. The functions have plain C names and stay inside the library.
 */
#ifndef LIB_ENDIAN_H
#define LIB_ENDIAN_H

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include "zemt_tricore_types.h"

#ifdef __cplusplus
extern "C" {
#endif

int16_t uint8_to_int16(const void* data);
int32_t uint8_to_int32(const void* data);
int64_t uint8_to_int64(const void* data);
uint16_t uint8_to_uint16(const void* data);
uint32_t uint8_to_uint32(const void* data);
uint64_t uint8_to_uint64(const void* data);

void int16_to_uint8(int16_t data, uint8_t* out);
void int32_to_uint8(int32_t data, uint8_t* out);
void int64_to_uint8(int64_t data, uint8_t* out);
void uint16_to_uint8(uint16_t data, uint8_t* out);
void uint32_to_uint8(uint32_t data, uint8_t* out);
void uint64_to_uint8(uint64_t data, uint8_t* out);
/* Writes the lowest min(max, 8) bytes of data, least significant first. */
void uint64_to_uint8_max(uint64_t data, uint8_t* out, size_t max);

tc_int16 int16_to_tcint16(int16_t data);
tc_int32 int32_to_tcint32(int32_t data);
tc_int64 int64_to_tcint64(int64_t data);
tc_uint16 uint16_to_tcuint16(uint16_t data);
tc_uint32 uint32_to_tcuint32(uint32_t data);
tc_uint64 uint64_to_tcuint64(uint64_t data);
/* Low 32 bits of the time; -1 (no time) stays -1. */
tc_time32_t time_to_tctime32(time_t data);
/* Low 32 bits of the size. */
tc_size32_t size_to_tcsize32(size_t data);

int16_t tcint16_to_int16(tc_int16 data);
int32_t tcint32_to_int32(tc_int32 data);
int64_t tcint64_to_int64(tc_int64 data);
uint16_t tcuint16_to_uint16(tc_uint16 data);
uint32_t tcuint32_to_uint32(tc_uint32 data);
uint64_t tcuint64_to_uint64(tc_uint64 data);
size_t tcsize32_to_size(tc_size32_t data);

#ifdef __cplusplus
}
#endif

#endif /* LIB_ENDIAN_H */
