// fchmod(), fchown(), fstat(), fcntl(), ioctl(), ftruncate(), fstatat(), openat(), readlinkat(),
// renameat2(), linkat() and sync_file_range() of the test program (call_injection.h). Their own
// translation unit: their definitions must match the C library's declarations (the headers included
// here check that), and the C library's headers may define inline wrappers, which must not meet
// these definitions.
#undef _FORTIFY_SOURCE
#include "call_injection.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <utility>

namespace {

using callinj::Call;

enum class Action { NONE, FAIL, HOOK, PRETEND };

struct Rule {
    std::atomic<Action> action{Action::NONE};
    unsigned nth = 0;
    int error = 0;
    std::function<void()> hook;
    std::atomic<unsigned> calls{0};
    std::atomic<unsigned> fired{0};
};

constexpr size_t KINDS = callinj::CALL_KINDS;

// Made at the first call: the C library or the C++ runtime may reach these functions before the
// program's globals are made.
Rule& rule(Call call)
{
    static Rule rules[KINDS];
    return rules[static_cast<size_t>(call)];
}

void reset()
{
    for (size_t k = 0; k < KINDS; ++k) {
        Rule& r = rule(static_cast<Call>(k));
        r.action = Action::NONE;
        r.hook = nullptr;
        r.calls = 0;
        r.fired = 0;
    }
}

void arm(Call call, Action action, unsigned nth, int error = 0, std::function<void()> hook = nullptr)
{
    Rule& r = rule(call);
    r.nth = nth;
    r.error = error;
    r.hook = std::move(hook);
    r.action = action;
}

// Counts the call; true when the injection answers it, with the answer in *ret (and errno set
// for a failure). A hook runs here, once, and the call then goes on to the system.
bool injected(Call call, int* ret)
{
    Rule& r = rule(call);
    const unsigned n = ++r.calls;
    const Action action = r.action;
    if (action == Action::NONE || (r.nth != 0 && n != r.nth)) return false;
    ++r.fired;
    switch (action) {
    case Action::FAIL:
        errno = r.error;
        *ret = -1;
        return true;
    case Action::PRETEND: *ret = 0; return true;
    case Action::HOOK: {
        // Disarmed before it runs: a hook may make such calls itself.
        r.action = Action::NONE;
        const std::function<void()> hook = std::move(r.hook);
        r.hook = nullptr;
        if (hook) hook();
        return false;
    }
    case Action::NONE: break;
    }
    return false;
}

}  // namespace

namespace callinj {

Armed::Armed() { reset(); }
Armed::~Armed() { reset(); }

Armed& Armed::fail(Call call, int error, unsigned nth)
{
    arm(call, Action::FAIL, nth, error);
    return *this;
}

Armed& Armed::hook(Call call, std::function<void()> hook, unsigned nth)
{
    arm(call, Action::HOOK, nth, 0, std::move(hook));
    return *this;
}

Armed& Armed::pretend(Call call, unsigned nth)
{
    arm(call, Action::PRETEND, nth);
    return *this;
}

unsigned calls(Call call) { return rule(call).calls; }
unsigned fired(Call call) { return rule(call).fired; }

}  // namespace callinj

#define ORVO_EXPORTED extern "C" __attribute__((visibility("default")))

ORVO_EXPORTED int fchmod(int fd, mode_t mode) noexcept
{
    int ret;
    if (injected(Call::FCHMOD, &ret)) return ret;
    return static_cast<int>(syscall(SYS_fchmod, fd, mode));
}

ORVO_EXPORTED int fchown(int fd, uid_t owner, gid_t group) noexcept
{
    int ret;
    if (injected(Call::FCHOWN, &ret)) return ret;
    return static_cast<int>(syscall(SYS_fchown, fd, owner, group));
}

ORVO_EXPORTED int fstat(int fd, struct stat* st) noexcept
{
    int ret;
    if (injected(Call::FSTAT, &ret)) return ret;
    return static_cast<int>(syscall(SYS_fstat, fd, st));
}

ORVO_EXPORTED int ftruncate(int fd, off_t length) noexcept
{
    int ret;
    if (injected(Call::FTRUNCATE, &ret)) return ret;
    return static_cast<int>(syscall(SYS_ftruncate, fd, length));
}

// The third argument, when there is one, is an integer or a pointer; the system takes either
// in a word, as the C library passes it on.
ORVO_EXPORTED int fcntl(int fd, int cmd, ...)
{
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    int ret;
    if (injected(Call::FCNTL, &ret)) return ret;
    return static_cast<int>(syscall(SYS_fcntl, fd, cmd, arg));
}

ORVO_EXPORTED int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    int ret;
    if (request == FS_IOC_SETFLAGS && injected(Call::SETFLAGS, &ret)) return ret;
    return static_cast<int>(syscall(SYS_ioctl, fd, request, arg));
}

ORVO_EXPORTED int fstatat(int dirfd, const char* path, struct stat* st, int flags) noexcept
{
    int ret;
    if (injected(Call::FSTATAT, &ret)) return ret;
    return static_cast<int>(syscall(SYS_newfstatat, dirfd, path, st, flags));
}

// The mode is there only with O_CREAT or O_TMPFILE; the system takes it in a word either way.
ORVO_EXPORTED int openat(int dirfd, const char* path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    int ret;
    if (injected(Call::OPENAT, &ret)) return ret;
    return static_cast<int>(syscall(SYS_openat, dirfd, path, flags, mode));
}

ORVO_EXPORTED ssize_t readlinkat(int dirfd, const char* path, char* buf, size_t size) noexcept
{
    int ret;
    if (injected(Call::READLINKAT, &ret)) return ret;
    return syscall(SYS_readlinkat, dirfd, path, buf, size);
}

ORVO_EXPORTED int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) noexcept
{
    int ret;
    if (injected(Call::RENAMEAT2, &ret)) return ret;
    return static_cast<int>(syscall(SYS_renameat2, from_dir, from, to_dir, to, flags));
}

ORVO_EXPORTED int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) noexcept
{
    int ret;
    if (injected(Call::LINKAT, &ret)) return ret;
    return static_cast<int>(syscall(SYS_linkat, from_dir, from, to_dir, to, flags));
}

ORVO_EXPORTED int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags)
{
    int ret;
    if (injected(Call::SYNC_FILE_RANGE, &ret)) return ret;
    return static_cast<int>(syscall(SYS_sync_file_range, fd, offset, count, flags));
}
