// Inputs that never end or come late, for the file readers: a named pipe that a child process
// fills for as long as the test runs, a named pipe whose writer comes only after the reader
// opened it, a file's text through an anonymous pipe, a signal that ends a wait as a host ends
// one, and a guard that ends the test process with a message when a call does not return in
// time (a reader that reads on forever would otherwise hang the run). The writers are tied
// children (tied_child.h): they end with the test process, however it ends, and hold none of
// its output.
#pragma once

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tied_child.h"

namespace orvo_test {

// A named pipe at a path: a child writes `start` once, then `pattern` again and again until
// the pipe is destroyed. The pipe holds its data from the start: a reader that opens it
// finds a writer and the text at once. With an empty pattern the pipe stalls behind `start`:
// it keeps its writer (this object holds it open), so a reader waits there for bytes that
// never come.
class EndlessPipe {
public:
    EndlessPipe(std::string path, const std::string& start, const std::string& pattern) : path_(std::move(path))
    {
        ::unlink(path_.c_str());
        if (::mkfifo(path_.c_str(), 0600) != 0) return;
        // Read and write: never waits, and keeps the pipe open for the child's writes.
        fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) return;
        std::string chunk;
        while (!pattern.empty() && chunk.size() < 65536) chunk += pattern;
        int keep = fd_;
        child_ = fork_tied(ChildFiles::Dropped, &keep);
        if (child_ != 0) return;
        // The child: writes only, and ends when it is killed or cannot write on.
        if (!writeAll(keep, start)) ::_exit(0);
        while (!chunk.empty() && writeAll(keep, chunk)) {
        }
        ::_exit(0);
    }
    ~EndlessPipe()
    {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
        ::unlink(path_.c_str());
    }
    EndlessPipe(const EndlessPipe&) = delete;
    EndlessPipe& operator=(const EndlessPipe&) = delete;

    const std::string& path() const { return path_; }
    // The pipe was made and its writer runs.
    bool ready() const { return child_ > 0; }
    pid_t writer() const { return child_; }

private:
    static bool writeAll(int fd, const std::string& s)
    {
        for (size_t done = 0; done < s.size();) {
            const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    std::string path_;
    int fd_ = -1;
    pid_t child_ = -1;
};

// A named pipe at a path whose writer, a child process, opens it only `delay_ms` after it was
// made (a reader that opens it first waits for it), writes `text` and closes it.
class LateWriterPipe {
public:
    LateWriterPipe(std::string path, const std::string& text, unsigned delay_ms) : path_(std::move(path))
    {
        ::unlink(path_.c_str());
        if (::mkfifo(path_.c_str(), 0600) != 0) return;
        child_ = fork_tied(ChildFiles::Dropped);
        if (child_ != 0) return;
        ::usleep(delay_ms * 1000u);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        for (size_t done = 0; fd >= 0 && done < text.size();) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ~LateWriterPipe()
    {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        ::unlink(path_.c_str());
    }
    LateWriterPipe(const LateWriterPipe&) = delete;
    LateWriterPipe& operator=(const LateWriterPipe&) = delete;

    const std::string& path() const { return path_; }
    bool ready() const { return child_ > 0; }
    pid_t writer() const { return child_; }

private:
    std::string path_;
    pid_t child_ = -1;
};

// A text through an anonymous pipe, as a shell hands `cat file |` or `<(xzcat file)` on: a
// child writes it and ends; path() names the reading end (/dev/fd/N), which a reader opens as
// a file that cannot seek.
class PipedText {
public:
    explicit PipedText(const std::string& text)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        int keep = fds[1];
        child_ = fork_tied(ChildFiles::Dropped, &keep);
        if (child_ == 0) {
            for (size_t done = 0; done < text.size();) {
                const ssize_t n = ::write(keep, text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        fd_ = fds[0];
        path_ = "/dev/fd/" + std::to_string(fd_);
    }
    ~PipedText()
    {
        if (fd_ >= 0) ::close(fd_);
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }
    PipedText(const PipedText&) = delete;
    PipedText& operator=(const PipedText&) = delete;

    const std::string& path() const { return path_; }
    // The reading end, for another name of it (/proc/self/fd/N).
    int fd() const { return fd_; }
    bool ready() const { return child_ > 0 && fd_ >= 0; }
    pid_t writer() const { return child_; }

private:
    std::string path_;
    int fd_ = -1;
    pid_t child_ = -1;
};

// A signal that ends the waits of the calling thread, as a host ends a wait it gives up on: a
// SIGUSR1 handler installed without SA_RESTART (a system call that waits then fails with
// EINTR instead of being restarted), and a thread of its own that sends the signal to the
// calling thread from `first_ms` on, every 50 ms, until the scope ends (a signal that came
// before the wait began does not end it: the next one does).
class WaitEndingSignal {
public:
    explicit WaitEndingSignal(unsigned first_ms = 200) : target_(::pthread_self())
    {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;
        ::sigaction(SIGUSR1, &sa, &previous_);
        sender_ = std::thread([this, first_ms] {
            std::unique_lock<std::mutex> lock(mutex_);
            auto ended = [this] { return done_; };
            if (changed_.wait_for(lock, std::chrono::milliseconds(first_ms), ended)) return;
            do {
                ::pthread_kill(target_, SIGUSR1);
                ++sent_;
            } while (!changed_.wait_for(lock, std::chrono::milliseconds(50), ended));
        });
    }
    ~WaitEndingSignal()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        sender_.join();
        // A signal sent last reaches its handler before the previous one comes back: the
        // calling thread returned from the system since (the join).
        ::sigaction(SIGUSR1, &previous_, nullptr);
    }
    WaitEndingSignal(const WaitEndingSignal&) = delete;
    WaitEndingSignal& operator=(const WaitEndingSignal&) = delete;

    // Signals sent so far.
    unsigned sent()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sent_;
    }

private:
    static void onSignal(int) {}

    pthread_t target_;
    struct sigaction previous_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    unsigned sent_ = 0;
    std::thread sender_;
};

// Ends the process (exit code 1, with the text on stderr, naming the test) when the scope is
// not left within `seconds`: a call that never returns fails its test instead of stopping the
// run. ctest runs each test in a process of its own, so that the other tests still run; the
// writers of the pipes end with the process.
class NoHang {
public:
    NoHang(unsigned seconds, const char* what)
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::snprintf(text(), TEXT_SIZE, "%s%s%s: did not return within %u s: %s\n",
                      test != nullptr ? test->test_suite_name() : "", test != nullptr ? "." : "",
                      test != nullptr ? test->name() : "a test", seconds, what);
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = onAlarm;
        ::sigaction(SIGALRM, &sa, &previous_);
        ::alarm(seconds);
    }
    ~NoHang()
    {
        ::alarm(0);
        ::sigaction(SIGALRM, &previous_, nullptr);
    }
    NoHang(const NoHang&) = delete;
    NoHang& operator=(const NoHang&) = delete;

private:
    static constexpr size_t TEXT_SIZE = 1024;
    static char* text()
    {
        static char t[TEXT_SIZE];
        return t;
    }
    static void onAlarm(int)
    {
        const char* t = text();
        const ssize_t ignored = ::write(2, t, std::strlen(t));
        (void)ignored;
        ::_exit(1);
    }
    struct sigaction previous_;
};

}  // namespace orvo_test
