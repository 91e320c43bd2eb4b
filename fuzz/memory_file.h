// The in-memory file a target writes its input to, for loaders that read a file by name as
// a host's file is: one per process (memfd_create), rewritten for every input.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"

namespace orvo_fuzz {

// Writes the bytes as the file's whole content and stores its name ("/proc/self/fd/<n>") in
// *path; false when the file could not be written.
inline bool write_memory_file(const void* data, size_t size, std::string* path)
{
    static int fd = -1;
    static std::string name;
    if (fd < 0) {
        fd = memfd_create("orvo_fuzz_input", MFD_CLOEXEC);
        if (fd < 0) fail("memfd_create");
        name = "/proc/self/fd/" + std::to_string(fd);
    }
    *path = name;
    if (ftruncate(fd, 0) != 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, bytes + done, size - done, static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace orvo_fuzz
