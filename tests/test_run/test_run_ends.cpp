// A test process that ends early, however it ends, takes the writers of its pipes along: the
// output that ctest reads from it closes at once, and no writer is left running. A writer that
// outlived its test and still held that output would keep ctest, and so the whole run, waiting.
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "endless_input.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class End { Guard, Kill, Crash };

std::string tmpPath(const std::string& name)
{
    return std::string(ORVO_TEST_TMP_DIR) + "/" + std::to_string(getpid()) + "_" + name;
}

// A process as /proc/<pid>/stat shows it: its state and its start time (a pid that comes back
// for another process has another); state 0 when there is none.
struct Seen {
    char state = 0;
    std::string start;
};

Seen processStat(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string all;
    std::getline(f, all);
    const size_t close = all.rfind(')');  // behind the name, which may hold blanks
    if (close == std::string::npos) return {};
    std::istringstream rest(all.substr(close + 1));
    Seen seen;
    std::string field;
    rest >> seen.state;
    for (int i = 4; i <= 22 && rest >> field; ++i)
        if (i == 22) seen.start = field;
    return seen;
}

// The process seen running has ended (a zombie that its new parent has not reaped yet has
// ended too).
bool ended(pid_t pid, const Seen& running)
{
    const Seen now = processStat(pid);
    return now.state == 0 || now.state == 'Z' || now.state == 'X' || now.start != running.start;
}

// The pipe test's process: its standard output and error go into `out`, it starts a writer of
// each kind, tells their pids on one line, waits for a byte on `go` (the parent has seen the
// writers run) and ends as `end` says; at End::Kill no byte comes, the parent kills it.
[[noreturn]] void pipeTest(int out, int go, End end, const std::vector<std::string>& paths)
{
    if (::dup2(out, 1) != 1 || ::dup2(out, 2) != 2) ::_exit(2);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    orvo_test::EndlessPipe endless(paths[0], "start ", "endless ");
    orvo_test::LateWriterPipe late(paths[1], "late text", 600000);
    orvo_test::PipedText piped(std::string(1 << 20, 'p'));  // more than the pipe holds: its writer waits
    if (!endless.ready() || !late.ready() || !piped.ready()) ::_exit(2);
    const std::string pids = std::to_string(endless.writer()) + " " + std::to_string(late.writer()) + " " +
                             std::to_string(piped.writer()) + "\n";
    if (::write(1, pids.data(), pids.size()) != static_cast<ssize_t>(pids.size())) ::_exit(2);
    char byte = 0;
    if (::read(go, &byte, 1) != 1) ::_exit(2);
    switch (end) {
    case End::Guard: {
        // A read that never ends, as a reader without a bound reads an endless pipe.
        orvo_test::NoHang guard(1, "a read of an endless pipe");
        const int fd = ::open(paths[0].c_str(), O_RDONLY | O_CLOEXEC);
        char buf[4096];
        while (fd >= 0 && ::read(fd, buf, sizeof buf) > 0) {
        }
        break;
    }
    case End::Kill:
        break;
    case End::Crash:
        std::abort();
    }
    ::_exit(3);
}

// Reads `fd` until its end or the deadline; false at the deadline.
bool readToEnd(int fd, std::string* text, Clock::time_point deadline, bool one_line = false)
{
    while (Clock::now() < deadline) {
        if (one_line && text->find('\n') != std::string::npos) return true;
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return !one_line;
        text->append(buf, static_cast<size_t>(n));
    }
    return false;
}

// Waits for the child until the deadline and answers its status (-1 at the deadline).
int waitUntil(pid_t pid, Clock::time_point deadline)
{
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        if (r < 0 && errno != EINTR) return -1;
        if (Clock::now() >= deadline) return -1;
        ::usleep(10000);
    }
}

TEST(TestRunEnds, AnEndedTestProcessTakesItsWritersAlong)
{
    const struct {
        const char* what;
        End end;
    } rows[] = {
        {"the guard fires", End::Guard},
        {"killed, as ctest kills a test at its timeout", End::Kill},
        {"a crash", End::Crash},
    };
    const std::vector<std::string> paths = {tmpPath("run_ends_endless.fifo"), tmpPath("run_ends_late.fifo")};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        int out[2], go[2];
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        // A socket: a byte sent to a test process that ended before it raises no SIGPIPE.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, go), 0);
        std::fflush(nullptr);
        const pid_t test = orvo_test::fork_tied();
        if (test == 0) {
            ::close(go[1]);
            pipeTest(out[1], go[0], r.end, paths);
        }
        ::close(out[1]);
        ::close(go[0]);
        ASSERT_GT(test, 0);
        // Long enough for a loaded machine under the sanitizers; ends at once when nothing is
        // left behind.
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        std::string text;
        const bool told = readToEnd(out[0], &text, deadline, true);
        std::vector<pid_t> writers;
        std::istringstream line(text.substr(0, text.find('\n')));
        for (long pid; line >> pid;) writers.push_back(static_cast<pid_t>(pid));
        std::vector<Seen> seen;
        for (pid_t w : writers) seen.push_back(processStat(w));
        // As ctest kills a test at its timeout; the others go on to their end.
        if (r.end == End::Kill) ::kill(test, SIGKILL);
        else if (::send(go[1], "g", 1, MSG_NOSIGNAL) != 1) ADD_FAILURE() << "the test process took no byte";
        ::close(go[1]);

        EXPECT_TRUE(told) << text;
        EXPECT_TRUE(readToEnd(out[0], &text, deadline)) << "the test process's output stays open: " << text;
        ::close(out[0]);
        const int status = waitUntil(test, deadline);
        if (status == -1) {
            ::kill(test, SIGKILL);
            ::waitpid(test, nullptr, 0);
        }
        switch (r.end) {
        case End::Guard:
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
            EXPECT_NE(text.find("TestRunEnds.AnEndedTestProcessTakesItsWritersAlong: did not return within 1 s: "
                                "a read of an endless pipe\n"),
                      std::string::npos)
                << text;
            break;
        case End::Kill:
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            break;
        case End::Crash:
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
            break;
        }
        ASSERT_EQ(writers.size(), 3u) << text;
        for (size_t i = 0; i < writers.size(); ++i) {
            SCOPED_TRACE("writer " + std::to_string(i));
            EXPECT_TRUE(seen[i].state != 0 && seen[i].state != 'Z') << "it ran while the test ran";
            while (!ended(writers[i], seen[i]) && Clock::now() < deadline) ::usleep(10000);
            EXPECT_TRUE(ended(writers[i], seen[i])) << "the writer outlived its test";
            // A writer left over would go on: this test leaves none.
            if (!ended(writers[i], seen[i])) ::kill(writers[i], SIGKILL);
        }
        for (const std::string& p : paths) ::unlink(p.c_str());
    }
}

}  // namespace
