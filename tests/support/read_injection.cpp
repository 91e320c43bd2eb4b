// The read() of the test program (read_injection.h). Its own translation unit: the C library's
// header may define read() as an inline wrapper, which must not meet this definition.
#undef _FORTIFY_SOURCE
#include "read_injection.h"

#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Set last in arm() after the path and counters, and cleared by disarm(); read() checks it first,
// so while it is false every read goes straight to the system.
std::atomic<bool> armed{false};
char armed_path[PATH_MAX];
uint64_t limit = 0;
uint64_t delivered = 0;
unsigned failed = 0;

// Issues the read system call directly, so an armed read never re-enters the read() defined below.
ssize_t systemRead(int fd, void* buf, size_t size) { return static_cast<ssize_t>(syscall(SYS_read, fd, buf, size)); }

bool isArmedFile(int fd)
{
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // Resolves the descriptor to its path through /proc; a descriptor readlink cannot resolve (n
    // <= 0) counts as not armed.
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    return std::strcmp(target, armed_path) == 0;
}

}  // namespace

namespace readinj {

void arm(const char* path, uint64_t fail_after)
{
    // When realpath fails, the text is stored as given, so only descriptors whose /proc link names
    // exactly that text match.
    if (realpath(path, armed_path) == nullptr) std::snprintf(armed_path, sizeof armed_path, "%s", path);
    limit = fail_after;
    delivered = 0;
    failed = 0;
    armed = true;
}

void disarm() { armed = false; }

unsigned failures() { return failed; }

}  // namespace readinj

extern "C" __attribute__((visibility("default"))) ssize_t read(int fd, void* buf, size_t size)
{
    if (!armed || !isArmedFile(fd)) return systemRead(fd, buf, size);
    if (delivered >= limit) {
        ++failed;
        errno = EIO;
        return -1;
    }
    // Trims the request so the total never passes limit: with limit 100 and 90 delivered, a read
    // of 4096 asks for 10, and the next read fails.
    if (size > limit - delivered) size = static_cast<size_t>(limit - delivered);
    const ssize_t n = systemRead(fd, buf, size);
    if (n > 0) delivered += static_cast<uint64_t>(n);
    return n;
}
