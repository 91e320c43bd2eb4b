/*
 * large_array: a zero-filled array of plain values for the ELF loader's images and
 * tables. Large arrays take their memory straight from the system, so that untouched
 * zero pages cost nothing and the pages come in huge pages where the system offers them
 * (a large load otherwise spends most of its time in page faults); small ones come
 * from the heap. A failed allocation is reported, never thrown.
 */
#ifndef LARGE_ARRAY_H
#define LARGE_ARRAY_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Raw zero-filled blocks behind large_array.
namespace large_block {
// Arrays of at least this many bytes are mapped from the system.
constexpr size_t MAPPED_BYTES = size_t(1) << 20;
// Zero-filled block of `bytes` (not 0), null when there is no memory.
void* allocate(size_t bytes);
void release(void* p, size_t bytes);
}  // namespace large_block

template <class T>
class large_array {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    large_array() = default;
    ~large_array() { reset(); }
    large_array(const large_array&) = delete;
    large_array& operator=(const large_array&) = delete;
    large_array(large_array&& o) noexcept { take(o); }
    large_array& operator=(large_array&& o) noexcept {
        if (this != &o) {
            reset();
            take(o);
        }
        return *this;
    }

    // Replaces the contents with n zero elements; false (and empty) when there is no memory.
    bool allocate(size_t n) {
        reset();
        if (n == 0) return true;
        if (n > SIZE_MAX / sizeof(T)) return false;
        m_data = static_cast<T*>(large_block::allocate(n * sizeof(T)));
        if (m_data == nullptr) return false;
        m_capacity = m_size = n;
        return true;
    }
    void reset() {
        if (m_data != nullptr) large_block::release(m_data, m_capacity * sizeof(T));
        m_data = nullptr;
        m_capacity = m_size = 0;
    }
    // Keeps the first n elements; the memory stays until reset.
    void shrink(size_t n) {
        if (n < m_size) m_size = n;
    }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }

private:
    void take(large_array& o) {
        m_data = o.m_data;
        m_capacity = o.m_capacity;
        m_size = o.m_size;
        o.m_data = nullptr;
        o.m_capacity = o.m_size = 0;
    }

    T* m_data = nullptr;
    size_t m_capacity = 0;
    size_t m_size = 0;
};

#endif /* LARGE_ARRAY_H */
