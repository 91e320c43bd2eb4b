// fchmod() and fchown() of the test program (owner_injection.h). Their own translation unit:
// their definitions must match the C library's declarations, which no other header changes.
#include "owner_injection.h"

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<ownerinj::Refused> refused{ownerinj::Refused::NONE};
std::atomic<unsigned> count{0};

bool refuse(ownerinj::Refused call)
{
    if (refused != call) return false;
    ++count;
    errno = EPERM;
    return true;
}

}  // namespace

namespace ownerinj {

void arm(Refused call)
{
    count = 0;
    refused = call;
}

void disarm() { refused = Refused::NONE; }

unsigned refusals() { return count; }

}  // namespace ownerinj

extern "C" __attribute__((visibility("default"))) int fchmod(int fd, mode_t mode) noexcept
{
    if (refuse(ownerinj::Refused::FCHMOD)) return -1;
    return static_cast<int>(syscall(SYS_fchmod, fd, mode));
}

extern "C" __attribute__((visibility("default"))) int fchown(int fd, uid_t owner, gid_t group) noexcept
{
    if (refuse(ownerinj::Refused::FCHOWN)) return -1;
    return static_cast<int>(syscall(SYS_fchown, fd, owner, group));
}
