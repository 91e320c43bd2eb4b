// Runs a piece of work in a child process and measures the growth of the child's resident
// memory at its peak while the work runs (Linux: /proc/self/status and clear_refs). The
// caller's own memory does not count, and its heap cannot lend the work memory.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <type_traits>

#include "tied_child.h"

namespace orvo_test {

// Kibibytes of a line of /proc/self/status ("VmRSS", "VmHWM"); -1 when unreadable.
inline long status_kib(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(f, line)) {
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::stol(line.substr(n + 1));
    }
    return -1;
}

template <class Result>
struct ChildRun {
    bool ran = false;         // the child reported back
    Result result{};          // what the work returned
    double peak_growth_mib = -1;  // -1: the system cannot tell
};

// work() returns a Result (copied back through a pipe, so trivially copyable).
template <class Result, class Work>
ChildRun<Result> run_in_child(Work work) {
    static_assert(std::is_trivially_copyable_v<Result>);
    ChildRun<Result> out;
    int fds[2];
    if (pipe(fds) != 0) return out;
    // A tied child: it ends with the test process, and its sanitizer reports go to the test's
    // output.
    const pid_t pid = fork_tied();
    if (pid == 0) {
        close(fds[0]);
        ChildRun<Result> run;
        const long before = status_kib("VmRSS");
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5" << std::flush;  // the peak restarts from the current size
        const bool can_measure = reset.good() && before >= 0;
        run.result = work();
        const long peak = status_kib("VmHWM");
        if (can_measure && peak >= 0) run.peak_growth_mib = double(peak - before) / 1024.0;
        run.ran = true;
        const bool sent = write(fds[1], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    if (pid < 0 || read(fds[0], &out, sizeof out) != static_cast<ssize_t>(sizeof out)) out = ChildRun<Result>{};
    close(fds[0]);
    if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return out;
}

}  // namespace orvo_test
