// Failures and events injected into the file calls of the libraries: the test program defines
// fchmod(), fchown(), fstat(), fcntl(), ioctl(), ftruncate(), fstatat(), statx(), openat(),
// readlinkat(), renameat2(), linkat(), sync_file_range(), flistxattr(), fgetxattr(), fsetxattr(), fclose(),
// pread(), write() and close() (the libraries' own calls: a stream writes and closes through the C
// library's inside), and fstatfs()
// itself and exports them (ENABLE_EXPORTS), so that the libraries, which call them through their
// procedure linkage table, reach them before the C library's (and before a sanitizer's
// interceptor), as read_injection.h does with read(). Every call goes to the system unchanged
// unless its kind is armed; an armed kind, at its n-th call since it was armed (or at every call),
// fails with an errno or answers success without doing anything (a file system that takes a
// request and ignores it; a stream closed all the same), and apart from that may run a hook first,
// at a call of its own (another process's work between two steps of a save). The calls of each
// kind are counted, so a test sees whether the armed call came at all. The libraries are not
// called from other threads while a kind is armed.
#pragma once

#include <functional>

namespace callinj {

enum class Call {
    FCHMOD,
    FCHOWN,
    FSTAT,
    FCNTL,
    FTRUNCATE,
    SETFLAGS,  // ioctl() with FS_IOC_SETFLAGS (a file's chattr flags)
    GETFLAGS,  // ioctl() with FS_IOC_GETFLAGS; other requests are not counted
    FSTATAT,
    STATX,
    OPENAT,
    READLINKAT,
    RENAMEAT2,
    LINKAT,
    SYNC_FILE_RANGE,
    FLISTXATTR,
    FGETXATTR,
    FSETXATTR,
    FCLOSE,  // a failing fclose() closes the stream all the same, as the C library's does
    PREAD,
    WRITE,
    CLOSE,  // a failing close() closes the descriptor all the same, as the system's does
    FSTATFS,
};
constexpr int CALL_KINDS = static_cast<int>(Call::FSTATFS) + 1;

// Arms kinds of calls for its scope; at its start and its end nothing is armed and every count
// is zero. One at a time.
class Armed {
public:
    Armed();
    ~Armed();
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;

    // The n-th call of the kind (every call when nth is 0) fails with the errno (one answer a kind:
    // the last armed).
    Armed& fail(Call call, int error, unsigned nth = 0);
    // The hook runs once, before the n-th call of the kind is made (one hook a kind: the last
    // armed), and the call then goes on to the answer armed for it, if any. The second form is
    // given the path the call names (openat, fstatat, statx, renameat2's and linkat's first,
    // readlinkat), else null.
    Armed& hook(Call call, std::function<void()> hook, unsigned nth = 1);
    Armed& hook(Call call, std::function<void(const char* path)> hook, unsigned nth = 1);
    // The n-th call of the kind (every call when nth is 0) answers 0 and does nothing.
    Armed& pretend(Call call, unsigned nth = 0);
    // A status cached by the file system (as FUSE keeps one for a second): fstat, and statx
    // without AT_STATX_FORCE_SYNC, show a regular file of several names as of one, as it was
    // before a second name was made; statx with AT_STATX_FORCE_SYNC shows it as it is.
    Armed& cachedStatus();
    // fstatfs answers the file system's type as the one given (a FUSE file system, say), the rest
    // as it is.
    Armed& fileSystemType(long type);
};

// Calls of the kind since the scope began, and of them those the injection answered, and those it
// ran a hook before.
unsigned calls(Call call);
unsigned fired(Call call);
unsigned hooked(Call call);

}  // namespace callinj
