// Read errors injected into the reads of a file: the test program defines read() itself and
// exports it (ENABLE_EXPORTS), so that the libraries, which read every outside file through a
// stream whose reads call read() through their procedure linkage table, reach it before the C
// library's (and before the sanitizer's interceptor). Armed for one path, it delivers that
// file's first `fail_after` bytes and then fails every read with EIO; every other read goes to
// the system unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace readinj {

void arm(const char* path, uint64_t fail_after);
void disarm();
// Reads of the armed file that failed since it was armed.
unsigned failures();

// Arms for the scope.
struct Armed {
    Armed(const char* path, uint64_t fail_after) { arm(path, fail_after); }
    ~Armed() { disarm(); }
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;
};

}  // namespace readinj
