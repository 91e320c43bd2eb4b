// Target integer conversion: every value is assembled from or spread into single
// bytes, so neither side needs any alignment and the host's byte order never shows.
#include "lib_endian.h"

#include <cstring>
#include <type_traits>

namespace {

// Builds the value from the first sizeof(T) bytes with p[0] as the lowest byte, so the bytes 0x34
// 0x12 read as uint16_t give 0x1234, whatever the host's byte order.
template <typename T>
T read_le(const void* data) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    T out;
    // Same width, unsigned to the stated type: keeps the bits.
    using U = std::make_unsigned_t<T>;
    // The assembled bits pass through the unsigned type of the same width, so the bytes 0xFF 0xFF
    // read as int16_t give -1.
    U u = static_cast<U>(v);
    std::memcpy(&out, &u, sizeof(T));
    return out;
}

// Writes the lowest count bytes of data, lowest first; the caller's buffer must hold count bytes.
template <typename T>
void write_le(T data, uint8_t* out, size_t count) {
    using U = std::make_unsigned_t<T>;
    U u;
    std::memcpy(&u, &data, sizeof(T));
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(static_cast<uint64_t>(u) >> (8 * i));
}

// The target representation is the little-endian byte sequence of the value.
template <typename T>
T to_target(T data) {
    // The little-endian bytes are reinterpreted as a host value: on a little-endian host the
    // result equals data, on a big-endian host its bytes are reversed.
    uint8_t bytes[sizeof(T)];
    write_le(data, bytes, sizeof(T));
    T out;
    std::memcpy(&out, bytes, sizeof(T));
    return out;
}

template <typename T>
T from_target(T data) {
    // The inverse of to_target: the stored value's host bytes are read back as little-endian, so
    // from_target(to_target(x)) == x on any host.
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &data, sizeof(T));
    return read_le<T>(bytes);
}

}  // namespace

extern "C" {

// Each reader needs only sizeof of its type readable bytes at data, at any alignment.
int16_t uint8_to_int16(const void* data) { return read_le<int16_t>(data); }
int32_t uint8_to_int32(const void* data) { return read_le<int32_t>(data); }
int64_t uint8_to_int64(const void* data) { return read_le<int64_t>(data); }
uint16_t uint8_to_uint16(const void* data) { return read_le<uint16_t>(data); }
uint32_t uint8_to_uint32(const void* data) { return read_le<uint32_t>(data); }
uint64_t uint8_to_uint64(const void* data) { return read_le<uint64_t>(data); }

void int16_to_uint8(int16_t data, uint8_t* out) { write_le(data, out, 2); }
void int32_to_uint8(int32_t data, uint8_t* out) { write_le(data, out, 4); }
void int64_to_uint8(int64_t data, uint8_t* out) { write_le(data, out, 8); }
void uint16_to_uint8(uint16_t data, uint8_t* out) { write_le(data, out, 2); }
void uint32_to_uint8(uint32_t data, uint8_t* out) { write_le(data, out, 4); }
void uint64_to_uint8(uint64_t data, uint8_t* out) { write_le(data, out, 8); }
// max is capped at 8, so at most eight bytes are written: max 3 stores only the low three bytes,
// and max 0 writes nothing.
void uint64_to_uint8_max(uint64_t data, uint8_t* out, size_t max) {
    write_le(data, out, max < 8 ? max : 8);
}

tc_int16 int16_to_tcint16(int16_t data) { return to_target(data); }
tc_int32 int32_to_tcint32(int32_t data) { return to_target(data); }
tc_int64 int64_to_tcint64(int64_t data) { return to_target(data); }
tc_uint16 uint16_to_tcuint16(uint16_t data) { return to_target(data); }
tc_uint32 uint32_to_tcuint32(uint32_t data) { return to_target(data); }
tc_uint64 uint64_to_tcuint64(uint64_t data) { return to_target(data); }
tc_time32_t time_to_tctime32(time_t data) {
    // Keeps the low 32 bits; -1 ("no time") has all of them set and stays -1.
    return to_target(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(data))));
}
// Keeps only the low 32 bits, so a size of 2^32 + 5 becomes 5.
tc_size32_t size_to_tcsize32(size_t data) { return to_target(static_cast<uint32_t>(data)); }

int16_t tcint16_to_int16(tc_int16 data) { return from_target(data); }
int32_t tcint32_to_int32(tc_int32 data) { return from_target(data); }
int64_t tcint64_to_int64(tc_int64 data) { return from_target(data); }
uint16_t tcuint16_to_uint16(tc_uint16 data) { return from_target(data); }
uint32_t tcuint32_to_uint32(tc_uint32 data) { return from_target(data); }
uint64_t tcuint64_to_uint64(tc_uint64 data) { return from_target(data); }
// Widens the 32-bit target size back to size_t without changing its value.
size_t tcsize32_to_size(tc_size32_t data) { return static_cast<size_t>(from_target(data)); }

}  // extern "C"
