// Child processes that end with the test process, however it ends: its return, a guard's
// _exit, a crash, or ctest's SIGKILL at its timeout. A child that outlived its test would keep
// writing into a pipe nobody reads, and one that still held the test's standard output would
// keep ctest waiting for the end of that output, and so the whole run.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace orvo_test {

// What a tied child keeps of the test process's descriptors.
enum class ChildFiles {
    // All of them: a child whose messages belong to the test's output (a sanitizer's report).
    Shared,
    // None but `keep`: /dev/null on its standard input, output and error, every other
    // descriptor closed. A writer that lingers for a moment after a killed test then holds
    // nothing that ctest waits on.
    Dropped,
};

// fork(), with a child that the kernel kills (SIGKILL) when the test process ends. The kernel
// sends that signal when the thread that forked ends, so only the process's main thread forks
// (GoogleTest runs every test on it, and it lasts as long as the process); on any other
// thread nothing is forked (-1, EPERM). The parent's pid is taken before the fork: a parent
// that died before the child asked for the signal is seen in getppid(), and the child ends.
// With ChildFiles::Dropped, *keep (when given) is the one descriptor the child keeps; in the
// child it is renumbered to 3, and *keep says so.
inline pid_t fork_tied(ChildFiles files = ChildFiles::Shared, int* keep = nullptr)
{
    if (::gettid() != ::getpid()) {
        errno = EPERM;
        return -1;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(1);
    if (files == ChildFiles::Dropped) {
        int first_closed = 3;
        if (keep != nullptr && *keep >= 0) {
            if (*keep != 3 && ::dup2(*keep, 3) != 3) ::_exit(1);
            *keep = 3;
            first_closed = 4;
        }
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0) ::_exit(1);
        for (int fd = 0; fd <= 2; ++fd)
            if (::dup2(null, fd) != fd) ::_exit(1);
        if (::close_range(static_cast<unsigned>(first_closed), UINT_MAX, 0) != 0) ::_exit(1);
    }
    return 0;
}

// Runs `command` with /bin/sh as a tied child (what system() and popen() do, for a child that
// ends with the test) and answers its exit status as waitpid() gives it, -1 when it could not
// run. A command that starts a program starts it with `exec`, so that the program itself is
// the tied child: the kernel's signal reaches no grandchild. With `output`, the command's
// standard output is read into it; its standard error stays the test's.
inline int run_tied(const std::string& command, std::string* output = nullptr)
{
    int fds[2] = {-1, -1};
    if (output != nullptr && ::pipe2(fds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork_tied();
    if (pid == 0) {
        if (output != nullptr && ::dup2(fds[1], 1) != 1) ::_exit(127);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (output != nullptr) {
        ::close(fds[1]);
        char buf[4096];
        for (ssize_t n; pid > 0 && ((n = ::read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR));)
            if (n > 0) output->append(buf, static_cast<size_t>(n));
        ::close(fds[0]);
    }
    int status = -1;
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return pid > 0 ? status : -1;
}

}  // namespace orvo_test
