// The file of a save (mcds_file_save.h) on its own: a stream longer than its buffer, one of whose
// writes fails (a disk full for a moment: a limit on the file size that the first refusal lifts),
// and whose later writes and last flush succeed. Only the stream's error flag tells; the commit
// fails and the older file stays byte for byte, with nothing beside it. In a child process, whose
// limit and signal handler stay its own. And a mode that is no open for writing opens nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "file_bytes.h"
#include "mcds_file_save.h"
#include "tied_child.h"

namespace {

// SIGXFSZ's handler: the limit lifted (a system call, fit for a handler).
void liftFileLimit(int)
{
    const struct rlimit rl = {RLIM_INFINITY, RLIM_INFINITY};
    ::syscall(SYS_prlimit64, 0, RLIMIT_FSIZE, &rl, nullptr);
}

}  // namespace

TEST(SaveFile, AWriteThatFailedOnceFailsTheCommit)
{
    orvo_test::ScratchFolder folder("save_file_failed_once");
    const std::string name = folder / "saved.mcdsc";
    const std::string older = "an older file\n";
    orvo_test::writeFile(name, older);
    const pid_t pid = orvo_test::fork_tied();
    if (pid == 0) {
        ::signal(SIGXFSZ, liftFileLimit);
        const struct rlimit rl = {1024, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(2);
        CMfioSaveFile file;
        FILE* f = file.open(name.c_str(), "w", ".mcdsc");
        if (f == nullptr) ::_exit(3);
        // Four times the stream's buffer (a block, 4 KiB), a line at a time.
        for (int i = 0; i < 512; ++i) std::fprintf(f, "line %04d of a longer file\n", i);
        ::_exit(file.commit() ? 1 : 0);
    }
    ASSERT_GT(pid, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the commit succeeded; 2, 3: the child could not save";
    EXPECT_EQ(orvo_test::readFile(name), older);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"saved.mcdsc"});
}

// A mode that is no open for writing ("r", "a", "r+", "a+") opens nothing: null with EINVAL, and no
// commit after it. No file is made for a new name, and a file there stays as it was.
TEST(SaveFile, AModeThatIsNoOpenForWritingOpensNothing)
{
    for (const char* mode : {"r", "a", "r+", "a+"}) {
        for (const bool there : {false, true}) {
            SCOPED_TRACE(std::string("mode \"") + mode + (there ? "\", over a file" : "\", a new name"));
            orvo_test::ScratchFolder folder("save_file_mode");
            const std::string name = folder / "saved.mcdsc";
            const std::string older = "an older file\n";
            if (there) orvo_test::writeFile(name, older);
            CMfioSaveFile file;
            errno = 0;
            EXPECT_EQ(file.open(name.c_str(), mode, ".mcdsc"), nullptr);
            EXPECT_EQ(errno, EINVAL);
            EXPECT_FALSE(file.commit());
            if (there) {
                EXPECT_EQ(orvo_test::readFile(name), older);
                EXPECT_EQ(folder.entries(), std::vector<std::string>{"saved.mcdsc"});
            } else {
                EXPECT_EQ(folder.entries(), std::vector<std::string>{});
            }
        }
    }
}
