// Refused changes of a file's mode and owner: the test program defines fchmod() and fchown()
// itself and exports them (ENABLE_EXPORTS), so that the libraries, which call them through
// their procedure linkage table, reach them before the C library's (as read_injection.h does
// with read()). Armed, the chosen call fails with EPERM, as on a file system that keeps no
// modes or owners, or for a process the system does not allow them; every other call goes to
// the system unchanged. The libraries are not called from other threads meanwhile.
#pragma once

namespace ownerinj {

enum class Refused { NONE, FCHMOD, FCHOWN };

void arm(Refused call);
void disarm();
// Calls refused since the injection was armed.
unsigned refusals();

// Arms for the scope.
struct Armed {
    explicit Armed(Refused call) { arm(call); }
    ~Armed() { disarm(); }
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;
};

}  // namespace ownerinj
