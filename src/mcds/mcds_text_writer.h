// Bounded text output of the decoder's texts: pieces (texts, decimal and hexadecimal numbers)
// appended into a fixed-size field. What does not fit is cut off at the end of the field, as a
// bounded formatted print cuts it, and the text is terminated after every piece. Used by every
// text of a trace-listing row (message texts, high-level texts, instruction listing, the
// columns of a host row, comments), where a general formatted print cost most of the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class CMcdsTextWriter {
public:
    // Writes from the start of a field of `size` characters, the NUL included (size >= 1).
    CMcdsTextWriter(char* field, size_t size) : mPos(field), mEnd(field + size - 1) { *mPos = '\0'; }
    template <size_t N>
    explicit CMcdsTextWriter(char (&field)[N]) : CMcdsTextWriter(field, N)
    {}
    // Goes on behind the text the field holds (its end searched within the field).
    static CMcdsTextWriter behind(char* field, size_t size)
    {
        const size_t n = strnlen(field, size - 1);
        return CMcdsTextWriter(field + n, size - n);
    }

    // A text ("%s"), or at most max_len characters of it ("%.*s").
    CMcdsTextWriter& put(const char* s) { return put(s, static_cast<size_t>(-1)); }
    CMcdsTextWriter& put(const char* s, size_t max_len)
    {
        const size_t room = static_cast<size_t>(mEnd - mPos);
        const size_t n = strnlen(s, max_len < room ? max_len : room);
        std::memcpy(mPos, s, n);
        mPos += n;
        *mPos = '\0';
        return *this;
    }
    CMcdsTextWriter& put(char c)
    {
        if (mPos != mEnd) *mPos++ = c;
        *mPos = '\0';
        return *this;
    }
    // Unsigned decimal ("%u", "%llu"), at least `width` characters with `fill` in front
    // ("%10llu": ' ', "%03u": '0').
    CMcdsTextWriter& dec(uint64_t v, unsigned width = 0, char fill = ' ')
    {
        char digits[24];
        char* p = digits + sizeof digits;
        do {
            *--p = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        return digitsOut(p, digits + sizeof digits, width, fill);
    }
    // Signed decimal ("%d", "%lld").
    CMcdsTextWriter& sdec(int64_t v)
    {
        if (v >= 0) return dec(static_cast<uint64_t>(v));
        put('-');
        return dec(0 - static_cast<uint64_t>(v));
    }
    // Upper-case hexadecimal of at least min_digits digits, zeros in front ("%X", "%8.8X",
    // "%.*X"): a value with more digits shows them all; 0 with no digit asked for shows none.
    CMcdsTextWriter& hex(uint64_t v, unsigned min_digits = 1)
    {
        char digits[16];
        char* p = digits + sizeof digits;
        for (; v != 0; v >>= 4) *--p = "0123456789ABCDEF"[v & 0xF];
        return digitsOut(p, digits + sizeof digits, min_digits, '0');
    }

    // Characters written; the position of the NUL behind them.
    char* end() const { return mPos; }

private:
    CMcdsTextWriter& digitsOut(const char* first, const char* last, unsigned width, char fill)
    {
        for (size_t n = static_cast<size_t>(last - first); n < width && mPos != mEnd; ++n) *mPos++ = fill;
        const size_t room = static_cast<size_t>(mEnd - mPos);
        size_t n = static_cast<size_t>(last - first);
        if (n > room) n = room;
        std::memcpy(mPos, first, n);
        mPos += n;
        *mPos = '\0';
        return *this;
    }

    char* mPos;
    char* const mEnd;
};

// src cut to the field (size characters with the NUL, size >= 1).
inline void mcds_copy_text(char* field, size_t size, const char* src) { CMcdsTextWriter(field, size).put(src); }
template <size_t N>
inline void mcds_copy_text(char (&field)[N], const char* src)
{
    mcds_copy_text(field, N, src);
}
