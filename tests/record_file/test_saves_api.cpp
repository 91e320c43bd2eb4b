// The saves of both libraries as a host meets them on its disk, through libpelra.so and
// libquenta.so loaded as a host loads them: pelra_save_mcdsc_file (".mcdsc") and
// quenta_mcds_file_save (".mcds", text and binary trace). A save that cannot be written (a full
// disk, made here by a limit on the file size with SIGXFSZ ignored, in a child process of its
// own) keeps the file it would replace byte for byte, or leaves no file, and nothing else in the
// folder. A save that succeeds keeps the replaced file's mode, leaves symbolic links as links
// (their target gets the new bytes, also a target not there yet), writes a file the process
// holds open (a link into /proc) and a named pipe in place, refuses a file it may not write and
// leaves it, and writes a file it may write but not replace in place, as it always did.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "decoder_api_util.h"
#include "file_bytes.h"
#include "tied_child.h"

using orvo_test::readFile;
using orvo_test::ScratchFolder;
using orvo_test::writeFile;

namespace {

using Names = std::vector<std::string>;

// One save of a library: the call with a name, the library's text, and the answers when the
// file cannot be opened and when it cannot be written.
struct Save {
    const char* what;
    const char* extension;  // added by the save to a name without it
    std::function<orvo_return_et(const char*)> call;
    std::function<std::string()> error;
    orvo_return_et open_ret;
    const char* open_text;
    orvo_return_et write_ret;
    const char* write_text;
};

const std::vector<Save>& saves()
{
    static const std::vector<Save> rows = {
        {".mcdsc", ".mcdsc", [](const char* n) { return cfgtest::api().save_mcdsc_file(ORVO_CRSV_HOT, n); },
         [] { return cfgtest::api().error(); }, ORVO_RET_ERROR_MCDSC_FILE, "Could not open .mcdsc file for writing",
         ORVO_RET_ERROR_MCDSC_FILE, "Could not write .mcdsc file"},
        {".mcds text", ".mcds", [](const char* n) { return dapi::api().mcds_file_save(n, 0, 1); },
         [] { return dapi::api().error(); }, ORVO_RET_ERROR_TRACE_FILE, "Cannot open .mcds file for writing",
         ORVO_RET_FUNCTION_FAILED, "Could not write .mcds file"},
        {".mcds binary", ".mcds", [](const char* n) { return dapi::api().mcds_file_save(n, 0, 0); },
         [] { return dapi::api().error(); }, ORVO_RET_ERROR_TRACE_FILE, "Cannot open .mcds file for writing",
         ORVO_RET_FUNCTION_FAILED, "Could not write .mcds file"},
    };
    return rows;
}

// Something to save: a TC39x configuration in the configurator, a decoding of its trace in the
// decoder (which reads the trace again when it saves: the buffer stays).
void configureAndDecode()
{
    const orvo_mcdsc_st rec = dapi::record(cfgtest::TC39X_B);
    static const dapi::Trace t = dapi::encoded(dapi::Gen::A2G, 5, 300);
    const dapi::Quenta& q = dapi::api();
    ASSERT_EQ(q.set_mcdsconfig(&rec, 0), ORVO_RET_SUCCESS) << q.error();
    ASSERT_EQ(q.decode(t.bytes.data(), t.kb(), MCTRL_TDF_TDR, QUENTA_DM_RAW), ORVO_RET_SUCCESS) << q.error();
}

// What the save writes into a file of its own.
std::string written(const Save& s)
{
    ScratchFolder folder("saves_reference");
    const std::string name = folder / (std::string("reference") + s.extension);
    EXPECT_EQ(s.call(name.c_str()), ORVO_RET_SUCCESS) << s.error();
    return readFile(name);
}

// An older file the save replaces: larger than the file size limit, so that a file cut at the
// limit shows.
const std::string OLDER = [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += "an older file, line " + std::to_string(i) + "\n";
    return s;
}();

mode_t modeOf(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

std::string linkOf(const std::string& path)
{
    char b[4096];
    const ssize_t n = ::readlink(path.c_str(), b, sizeof b);
    return n > 0 ? std::string(b, static_cast<size_t>(n)) : std::string();
}

// A save's answer, brought back from a child process.
struct Answer {
    orvo_return_et ret = ORVO_RET_UNKNOWN_ERROR;
    char text[160] = "(the child gave no answer)";
};

// How the child runs the save: with the size of the files it writes limited (SIGXFSZ ignored: a
// write fails as on a full disk), and, when the test runs as root, as another user (for whom
// the permissions of files and folders count).
struct ChildLimits {
    rlim_t file_bytes = RLIM_INFINITY;
    bool as_other_user = false;
};
constexpr uid_t OTHER_USER = 65534;  // nobody

// The save in a child process, whose limits and signal dispositions stay its own: it ends when
// the test process ends (whatever ends it), and is killed and waited for when it does not
// answer in time.
Answer inChild(const Save& s, const std::string& name, const ChildLimits& limits)
{
    Answer a;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return a;
    const pid_t pid = orvo_test::fork_tied();
    if (pid == 0) {
        ::close(fds[0]);
        if (limits.file_bytes != RLIM_INFINITY) {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit rl = {limits.file_bytes, limits.file_bytes};
            if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(1);
        }
        if (limits.as_other_user && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(OTHER_USER, OTHER_USER, OTHER_USER) != 0 ||
             ::setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0))
            ::_exit(1);
        Answer mine;
        mine.ret = s.call(name.c_str());
        std::snprintf(mine.text, sizeof mine.text, "%s", s.error().c_str());
        const bool sent = ::write(fds[1], &mine, sizeof mine) == static_cast<ssize_t>(sizeof mine);
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return a;
    }
    struct pollfd p = {fds[0], POLLIN, 0};
    if (::poll(&p, 1, 60000) == 1 && ::read(fds[0], &a, sizeof a) != static_cast<ssize_t>(sizeof a)) a = Answer{};
    ::close(fds[0]);
    ::kill(pid, SIGKILL);  // ended already, unless it hangs
    ::waitpid(pid, nullptr, 0);
    return a;
}

}  // namespace

// A full disk in the middle of a save, over an older file, through a symbolic link to one, and
// to a new name: the older file stays byte for byte (or there is none), the link a link, the
// answer is the write failure's, and the folder holds nothing else.
TEST(Saves, FullDiskKeepsTheOlderFile)
{
    configureAndDecode();
    constexpr rlim_t LIMIT = 1024;
    enum Target { OLDER_FILE, LINK_TO_OLDER_FILE, NEW_NAME };
    const char* const target_text[] = {"over an older file", "through a link to an older file", "to a new name"};
    for (const Save& s : saves()) {
        const std::string full = written(s);
        ASSERT_GT(full.size(), LIMIT) << s.what << ": the save must meet the limit";
        for (const Target t : {OLDER_FILE, LINK_TO_OLDER_FILE, NEW_NAME}) {
            SCOPED_TRACE(std::string(s.what) + ", " + target_text[t]);
            ScratchFolder folder("saves_full_disk");
            const std::string file = std::string("saved") + s.extension;
            const std::string older = t == LINK_TO_OLDER_FILE ? std::string("older") + s.extension : file;
            if (t != NEW_NAME) writeFile(folder / older, OLDER);
            if (t == LINK_TO_OLDER_FILE) {
                ASSERT_EQ(::symlink(older.c_str(), (folder / file).c_str()), 0);
            }
            const Answer a = inChild(s, folder / "saved", ChildLimits{LIMIT, false});
            EXPECT_EQ(a.ret, s.write_ret) << a.text;
            EXPECT_STREQ(a.text, s.write_text);
            if (t == NEW_NAME) {
                EXPECT_EQ(folder.entries(), Names{});
                continue;
            }
            EXPECT_TRUE(readFile(folder / older) == OLDER) << "the older file as it was";
            EXPECT_EQ(folder.entries(), t == OLDER_FILE ? Names{file} : (Names{older, file}));
            EXPECT_EQ(linkOf(folder / file), t == OLDER_FILE ? "" : older);
        }
    }
}

// A save over a file keeps the file's mode; a new file gets the mode the process's umask gives.
// Symbolic links stay links, and the file they lead to gets the save's bytes: a chain of
// relative links (each read from its own folder), and a link to a file not there yet, which the
// save makes. A link to a file the process holds open (/proc/self/fd/N, as behind /dev/stdout)
// writes that open file itself, as before: nothing takes its place.
TEST(Saves, ModesAndSymbolicLinks)
{
    configureAndDecode();
    const mode_t mask = ::umask(022);
    ::umask(mask);
    for (const Save& s : saves()) {
        SCOPED_TRACE(s.what);
        const std::string bytes = written(s);
        const std::string ext = s.extension;
        ScratchFolder folder("saves_links");
        const std::string over = folder / ("over" + ext);
        writeFile(over, OLDER);
        ASSERT_EQ(::chmod(over.c_str(), 0640), 0);
        ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
        writeFile(folder / ("target" + ext), OLDER);
        ASSERT_EQ(::symlink(("sub/inner" + ext).c_str(), (folder / ("link" + ext)).c_str()), 0);
        ASSERT_EQ(::symlink(("../target" + ext).c_str(), (folder / ("sub/inner" + ext)).c_str()), 0);
        ASSERT_EQ(::symlink(("made" + ext).c_str(), (folder / ("dangling" + ext)).c_str()), 0);
        const std::string held = folder / ("held" + ext);
        const int held_fd = ::open(held.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(held_fd, 0);
        struct stat held_before;
        ASSERT_EQ(::fstat(held_fd, &held_before), 0);
        const std::string proc_link = "/proc/self/fd/" + std::to_string(held_fd);
        ASSERT_EQ(::symlink(proc_link.c_str(), (folder / ("open" + ext)).c_str()), 0);

        for (const char* name : {"over", "new", "link", "dangling", "open"}) {
            EXPECT_EQ(s.call((folder / name).c_str()), ORVO_RET_SUCCESS) << name << ": " << s.error();
        }
        struct stat held_after;
        EXPECT_EQ(::stat(held.c_str(), &held_after), 0);
        EXPECT_EQ(held_after.st_ino, held_before.st_ino) << "the open file itself written";
        ::close(held_fd);
        EXPECT_TRUE(readFile(held) == bytes);
        EXPECT_EQ(linkOf(folder / ("open" + ext)), proc_link);
        EXPECT_TRUE(readFile(over) == bytes);
        EXPECT_EQ(modeOf(over), S_IFREG | 0640);
        EXPECT_TRUE(readFile(folder / ("new" + ext)) == bytes);
        EXPECT_EQ(modeOf(folder / ("new" + ext)), S_IFREG | (0666 & ~mask));
        EXPECT_EQ(linkOf(folder / ("link" + ext)), "sub/inner" + ext);
        EXPECT_EQ(linkOf(folder / ("sub/inner" + ext)), "../target" + ext);
        EXPECT_TRUE(readFile(folder / ("target" + ext)) == bytes);
        EXPECT_EQ(linkOf(folder / ("dangling" + ext)), "made" + ext);
        EXPECT_TRUE(readFile(folder / ("made" + ext)) == bytes);
        EXPECT_EQ(folder.entries(),
                  (Names{"dangling" + ext, "held" + ext, "link" + ext, "made" + ext, "new" + ext, "open" + ext,
                         "over" + ext, "sub", "target" + ext}));
        EXPECT_EQ(orvo_test::folderEntries(folder / "sub"), Names{"inner" + ext});
    }
}

// A named pipe is written as a pipe: its reader gets what the save writes into a file, and the
// pipe is still there, a pipe.
TEST(Saves, IntoANamedPipe)
{
    configureAndDecode();
    for (const Save& s : saves()) {
        SCOPED_TRACE(s.what);
        const std::string bytes = written(s);
        ScratchFolder folder("saves_pipe");
        const std::string pipe = folder / (std::string("pipe") + s.extension);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        // The reader is there before the save (so the save's open does not wait), and reads until
        // the writer closes; it gives up after a while without bytes, so it ends however the
        // save ends.
        const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::string got;
        std::thread reader([fd, &got] {
            char b[65536];
            for (struct pollfd p = {fd, POLLIN, 0}; ::poll(&p, 1, 20000) == 1;) {
                const ssize_t n = ::read(fd, b, sizeof b);
                if (n <= 0 && !(n < 0 && errno == EAGAIN)) break;
                if (n > 0) got.append(b, static_cast<size_t>(n));
            }
        });
        const orvo_return_et ret = s.call(pipe.c_str());
        reader.join();
        ::close(fd);
        EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
        EXPECT_TRUE(got == bytes) << got.size() << " bytes read, " << bytes.size() << " written into a file";
        EXPECT_TRUE(S_ISFIFO(modeOf(pipe)));
        EXPECT_EQ(folder.entries(), Names{std::string("pipe") + s.extension});
    }
}

// Permissions as before: a file the saving user may not write is refused and left as it was; a
// file it may write in a folder where it may make no file, or another user's file in a folder
// where only the owner renames (the sticky bit, as in /tmp), is written in place. Run as a user
// for whom permissions count (another than root).
TEST(Saves, PermissionsAsBefore)
{
    configureAndDecode();
    struct Case {
        const char* what;
        mode_t folder_mode, file_mode;
        bool the_users_file;  // else the test's (another user's, when the test runs as root)
        bool written;
    };
    const Case cases[] = {
        {"a read-only file", 0777, 0444, false, false},
        {"a folder that takes no file", 0555, 0666, true, true},
        {"another user's file in a sticky folder", 01777, 0666, false, true},
    };
    for (const Case& c : cases) {
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(c.what) + ", " + s.what);
            const std::string bytes = written(s);
            ScratchFolder folder("saves_permissions");
            const std::string file = std::string("saved") + s.extension;
            writeFile(folder / file, OLDER);
            ASSERT_EQ(::chmod((folder / file).c_str(), c.file_mode), 0);
            if (c.the_users_file && ::geteuid() == 0) {
                ASSERT_EQ(::chown((folder / file).c_str(), OTHER_USER, OTHER_USER), 0);
            }
            ASSERT_EQ(::chmod(folder.path().c_str(), c.folder_mode), 0);
            const Answer a = inChild(s, folder / "saved", ChildLimits{RLIM_INFINITY, true});
            ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
            if (c.written) {
                EXPECT_EQ(a.ret, ORVO_RET_SUCCESS) << a.text;
                EXPECT_TRUE(readFile(folder / file) == bytes);
            } else {
                EXPECT_EQ(a.ret, s.open_ret) << a.text;
                EXPECT_STREQ(a.text, s.open_text);
                EXPECT_TRUE(readFile(folder / file) == OLDER);
            }
            EXPECT_EQ(modeOf(folder / file), S_IFREG | c.file_mode);
            EXPECT_EQ(folder.entries(), Names{file});
        }
    }
}
