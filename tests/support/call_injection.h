// Failures and events injected into the file calls of the libraries: the test program defines
// fchmod(), fchown(), fstat(), fcntl(), ioctl(), ftruncate(), fstatat(), openat(), readlinkat(),
// renameat2(), linkat() and sync_file_range() itself and exports them (ENABLE_EXPORTS), so that the
// libraries, which call them through their procedure linkage table, reach them before the C
// library's (and before a sanitizer's interceptor), as read_injection.h does with read(). Every
// call goes to the system unchanged unless its kind is armed; an armed kind, at its n-th call since
// it was armed (or at every call), fails with an errno, runs a hook first (another process's work
// between two steps of a save), or answers success without doing anything (a file system that takes
// a request and ignores it). The calls of each kind are counted, so a test sees whether the armed
// call came at all. The libraries are not called from other threads while a kind is armed.
#pragma once

#include <functional>

namespace callinj {

enum class Call {
    FCHMOD,
    FCHOWN,
    FSTAT,
    FCNTL,
    FTRUNCATE,
    SETFLAGS,  // ioctl() with FS_IOC_SETFLAGS (a file's chattr flags); other requests are not counted
    FSTATAT,
    OPENAT,
    READLINKAT,
    RENAMEAT2,
    LINKAT,
    SYNC_FILE_RANGE,
};
constexpr int CALL_KINDS = static_cast<int>(Call::SYNC_FILE_RANGE) + 1;

// Arms kinds of calls for its scope; at its start and its end nothing is armed and every count
// is zero. One at a time.
class Armed {
public:
    Armed();
    ~Armed();
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;

    // The n-th call of the kind (every call when nth is 0) fails with the errno.
    Armed& fail(Call call, int error, unsigned nth = 0);
    // The hook runs once, before the n-th call of the kind is made.
    Armed& hook(Call call, std::function<void()> hook, unsigned nth = 1);
    // The n-th call of the kind (every call when nth is 0) answers 0 and does nothing.
    Armed& pretend(Call call, unsigned nth = 0);
};

// Calls of the kind since the scope began, and of them those the injection failed, hooked or
// answered.
unsigned calls(Call call);
unsigned fired(Call call);

}  // namespace callinj
