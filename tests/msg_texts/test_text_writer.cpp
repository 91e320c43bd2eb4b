// The bounded text writer of the decoder's texts against the formatted print it stands in for:
// every piece kind with the values at its edges, into every field size from 1 character (the
// NUL alone) to one larger than the text, gives the same bytes up to the NUL.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "mcds_text_writer.h"

namespace {

struct Case {
    std::string what;
    std::function<void(CMcdsTextWriter&)> write;
    std::function<void(char*, size_t)> print;  // the formatted print of the same text
};

std::vector<Case> cases()
{
    std::vector<Case> c;
    const char* const texts[] = {"", "IP", "CSA[7:0] of save at "};
    for (const char* t : texts) {
        c.push_back({std::string("put ") + t, [t](CMcdsTextWriter& w) { w.put(t); },
                     [t](char* b, size_t n) { std::snprintf(b, n, "%s", t); }});
        c.push_back({std::string("put at most 8 of ") + t, [t](CMcdsTextWriter& w) { w.put(t, 8); },
                     [t](char* b, size_t n) { std::snprintf(b, n, "%.8s", t); }});
    }
    for (const uint64_t v : {uint64_t{0}, uint64_t{7}, uint64_t{10}, uint64_t{999}, uint64_t{4294967295u},
                             uint64_t{18446744073709551615ull}}) {
        const std::string x = std::to_string(v);
        c.push_back({"dec " + x, [v](CMcdsTextWriter& w) { w.dec(v); },
                     [v](char* b, size_t n) { std::snprintf(b, n, "%" PRIu64, v); }});
        c.push_back({"dec width 3 zeros " + x, [v](CMcdsTextWriter& w) { w.dec(v, 3, '0'); },
                     [v](char* b, size_t n) { std::snprintf(b, n, "%03" PRIu64, v); }});
        c.push_back({"dec width 10 " + x, [v](CMcdsTextWriter& w) { w.dec(v, 10); },
                     [v](char* b, size_t n) { std::snprintf(b, n, "%10" PRIu64, v); }});
        for (const unsigned digits : {0u, 1u, 2u, 4u, 8u, 16u}) {
            c.push_back({"hex " + std::to_string(digits) + " digits " + x,
                         [v, digits](CMcdsTextWriter& w) { w.hex(v, digits); },
                         [v, digits](char* b, size_t n) {
                             std::snprintf(b, n, "%.*" PRIX64, static_cast<int>(digits), v);
                         }});
        }
    }
    for (const int64_t v : {int64_t{0}, int64_t{-1}, int64_t{-128}, int64_t{512}, INT64_MIN, INT64_MAX}) {
        c.push_back({"sdec " + std::to_string(v), [v](CMcdsTextWriter& w) { w.sdec(v); },
                     [v](char* b, size_t n) { std::snprintf(b, n, "%" PRId64, v); }});
    }
    // Pieces in a row, as the texts chain them.
    c.push_back({"chain", [](CMcdsTextWriter& w) { w.put("CALLI of ").hex(0x8000012Au, 8).put('!').dec(42); },
                 [](char* b, size_t n) { std::snprintf(b, n, "CALLI of %8.8X!%u", 0x8000012Au, 42u); }});
    return c;
}

TEST(TextWriter, EveryPieceLikeTheBoundedPrintInEveryFieldSize)
{
    for (const Case& c : cases()) {
        char full[64];
        c.print(full, sizeof full);
        for (size_t size = 1; size <= std::strlen(full) + 1; ++size) {
            char want[64], got[64];
            std::memset(want, 'x', sizeof want);
            std::memset(got, 'x', sizeof got);
            c.print(want, size);
            CMcdsTextWriter w(got, size);
            c.write(w);
            EXPECT_STREQ(got, want) << c.what << ", field of " << size;
            EXPECT_EQ(w.end(), got + std::strlen(got)) << c.what << ", field of " << size;
            // Nothing behind the field is touched.
            EXPECT_EQ(got[size], 'x') << c.what << ", field of " << size;
        }
    }
}

TEST(TextWriter, GoesOnBehindTheTextOfTheField)
{
    char field[12] = "RET";
    CMcdsTextWriter::behind(field, sizeof field).put(" to ").hex(0x1234, 8);
    EXPECT_STREQ(field, "RET to 0000");
    // A field without NUL: nothing more fits, its last character becomes the NUL.
    char full[4] = {'a', 'b', 'c', 'd'};
    CMcdsTextWriter::behind(full, sizeof full).put("e");
    EXPECT_STREQ(full, "abc");
    char copy[5];
    mcds_copy_text(copy, "trace state");
    EXPECT_STREQ(copy, "trac");
}

}  // namespace
