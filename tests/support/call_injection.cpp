// fchmod(), fchown(), fstat(), fcntl(), ioctl(), ftruncate(), fstatat(), statx(), openat(),
// readlinkat(), renameat2(), linkat(), sync_file_range(), flistxattr(), fgetxattr(), fsetxattr(), fclose(),
// pread(), write(), close() and fstatfs() of
// the test program (call_injection.h). Their own translation unit: their definitions must match the
// C library's declarations (the headers included here check that), and the C library's headers may
// define inline wrappers, which must not meet these definitions.
#undef _FORTIFY_SOURCE
#include "call_injection.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <utility>

namespace {

using callinj::Call;

enum class Action { NONE, FAIL, PRETEND };

// What is armed for a kind of call: an answer (at the n-th call, or at every call), and apart from
// it a hook (before its own n-th call).
struct Rule {
    std::atomic<Action> action{Action::NONE};
    unsigned nth = 0;
    int error = 0;
    std::atomic<bool> hooking{false};
    unsigned hook_nth = 0;
    std::function<void(const char*)> hook;
    std::atomic<unsigned> calls{0};
    std::atomic<unsigned> fired{0};
    std::atomic<unsigned> hooked{0};
};

// Whether fstat and statx show a status cached before a second name was made.
std::atomic<bool> cached{false};
// The file system's type fstatfs answers, or 0 for the one there is.
std::atomic<long> file_system_type{0};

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
    cached = false;
    file_system_type = 0;
    for (size_t k = 0; k < KINDS; ++k) {
        Rule& r = rule(static_cast<Call>(k));
        r.action = Action::NONE;
        r.hooking = false;
        r.hook = nullptr;
        r.calls = 0;
        r.fired = 0;
        r.hooked = 0;
    }
}

void arm(Call call, Action action, unsigned nth, int error = 0)
{
    Rule& r = rule(call);
    r.nth = nth;
    r.error = error;
    r.action = action;
}

void armHook(Call call, unsigned nth, std::function<void(const char*)> hook)
{
    Rule& r = rule(call);
    r.hook_nth = nth;
    r.hook = std::move(hook);
    r.hooking = true;
}

// Counts the call (of the path given, if any); true when the injection answers it, with the answer
// in *ret (and errno set for a failure). A hook runs here first, once, and the call then goes on
// to the answer armed, or to the system.
bool injected(Call call, int* ret, const char* path = nullptr)
{
    Rule& r = rule(call);
    const unsigned n = ++r.calls;
    if (r.hooking && n == r.hook_nth) {
        // Disarmed before it runs: a hook may make such calls itself, or arm another.
        r.hooking = false;
        const std::function<void(const char*)> hook = std::move(r.hook);
        r.hook = nullptr;
        ++r.hooked;
        if (hook) hook(path);
    }
    const Action action = r.action;
    if (action == Action::NONE || (r.nth != 0 && n != r.nth)) return false;
    ++r.fired;
    if (action == Action::FAIL) {
        errno = r.error;
        *ret = -1;
        return true;
    }
    *ret = 0;
    return true;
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
    armHook(call, nth, [hook = std::move(hook)](const char*) { hook(); });
    return *this;
}

Armed& Armed::hook(Call call, std::function<void(const char* path)> hook, unsigned nth)
{
    armHook(call, nth, std::move(hook));
    return *this;
}

Armed& Armed::cachedStatus()
{
    cached = true;
    return *this;
}

Armed& Armed::fileSystemType(long type)
{
    file_system_type = type;
    return *this;
}

Armed& Armed::pretend(Call call, unsigned nth)
{
    arm(call, Action::PRETEND, nth);
    return *this;
}

unsigned calls(Call call) { return rule(call).calls; }
unsigned fired(Call call) { return rule(call).fired; }
unsigned hooked(Call call) { return rule(call).hooked; }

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
    ret = static_cast<int>(syscall(SYS_fstat, fd, st));
    if (ret == 0 && cached && S_ISREG(st->st_mode) && st->st_nlink > 1) st->st_nlink = 1;
    return ret;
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
    if (request == FS_IOC_GETFLAGS && injected(Call::GETFLAGS, &ret)) return ret;
    return static_cast<int>(syscall(SYS_ioctl, fd, request, arg));
}

ORVO_EXPORTED int fstatat(int dirfd, const char* path, struct stat* st, int flags) noexcept
{
    int ret;
    if (injected(Call::FSTATAT, &ret, path)) return ret;
    return static_cast<int>(syscall(SYS_newfstatat, dirfd, path, st, flags));
}

ORVO_EXPORTED int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* st) noexcept
{
    int ret;
    if (injected(Call::STATX, &ret, path)) return ret;
    ret = static_cast<int>(syscall(SYS_statx, dirfd, path, flags, mask, st));
    if (ret == 0 && cached && (flags & AT_STATX_FORCE_SYNC) == 0 && S_ISREG(st->stx_mode) && st->stx_nlink > 1)
        st->stx_nlink = 1;
    return ret;
}

// The mode is there only with O_CREAT or O_TMPFILE; the system takes it in a word either way.
ORVO_EXPORTED int openat(int dirfd, const char* path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    int ret;
    if (injected(Call::OPENAT, &ret, path)) return ret;
    return static_cast<int>(syscall(SYS_openat, dirfd, path, flags, mode));
}

ORVO_EXPORTED ssize_t readlinkat(int dirfd, const char* path, char* buf, size_t size) noexcept
{
    int ret;
    if (injected(Call::READLINKAT, &ret, path)) return ret;
    return syscall(SYS_readlinkat, dirfd, path, buf, size);
}

ORVO_EXPORTED int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) noexcept
{
    int ret;
    if (injected(Call::RENAMEAT2, &ret, from)) return ret;
    return static_cast<int>(syscall(SYS_renameat2, from_dir, from, to_dir, to, flags));
}

ORVO_EXPORTED int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) noexcept
{
    int ret;
    if (injected(Call::LINKAT, &ret, from)) return ret;
    return static_cast<int>(syscall(SYS_linkat, from_dir, from, to_dir, to, flags));
}

ORVO_EXPORTED int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags)
{
    int ret;
    if (injected(Call::SYNC_FILE_RANGE, &ret)) return ret;
    return static_cast<int>(syscall(SYS_sync_file_range, fd, offset, count, flags));
}

ORVO_EXPORTED ssize_t flistxattr(int fd, char* list, size_t size) noexcept
{
    int ret;
    if (injected(Call::FLISTXATTR, &ret)) return ret;
    return syscall(SYS_flistxattr, fd, list, size);
}

ORVO_EXPORTED ssize_t fgetxattr(int fd, const char* name, void* value, size_t size) noexcept
{
    int ret;
    if (injected(Call::FGETXATTR, &ret)) return ret;
    return syscall(SYS_fgetxattr, fd, name, value, size);
}

ORVO_EXPORTED int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) noexcept
{
    int ret;
    if (injected(Call::FSETXATTR, &ret)) return ret;
    return static_cast<int>(syscall(SYS_fsetxattr, fd, name, value, size, flags));
}

// The C library's own (or a sanitizer's interceptor), behind this one in the order of lookup.
ORVO_EXPORTED int fclose(FILE* f)
{
    using Fclose = int (*)(FILE*);
    static const Fclose next = reinterpret_cast<Fclose>(::dlsym(RTLD_NEXT, "fclose"));
    int ret;
    const bool failing = injected(Call::FCLOSE, &ret);
    const int closed = next(f);
    if (!failing) return closed;
    errno = rule(Call::FCLOSE).error;
    return EOF;
}

ORVO_EXPORTED ssize_t pread(int fd, void* buf, size_t count, off_t offset)
{
    int ret;
    if (injected(Call::PREAD, &ret)) return ret;
    return syscall(SYS_pread64, fd, buf, count, offset);
}

ORVO_EXPORTED ssize_t write(int fd, const void* buf, size_t count)
{
    int ret;
    if (injected(Call::WRITE, &ret)) return ret;
    return syscall(SYS_write, fd, buf, count);
}

ORVO_EXPORTED int close(int fd)
{
    int ret;
    const bool failing = injected(Call::CLOSE, &ret);
    const int closed = static_cast<int>(syscall(SYS_close, fd));
    if (!failing) return closed;
    errno = rule(Call::CLOSE).error;
    return -1;
}

ORVO_EXPORTED int fstatfs(int fd, struct statfs* buf) noexcept
{
    int ret;
    if (injected(Call::FSTATFS, &ret)) return ret;
    ret = static_cast<int>(syscall(SYS_fstatfs, fd, buf));
    if (ret == 0 && file_system_type != 0) buf->f_type = file_system_type;
    return ret;
}
