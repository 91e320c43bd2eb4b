// The saves of both libraries as a host meets them on its disk, through libpelra.so and
// libquenta.so loaded as a host loads them: pelra_save_mcdsc_file (".mcdsc") and
// quenta_mcds_file_save (".mcds", text and binary trace). A save that cannot be written (a full
// disk, made here by a limit on the file size with SIGXFSZ ignored, in a child process of its own)
// keeps the file it would replace byte for byte, or leaves no file, and nothing else in the folder;
// so does a save whose fstat, fstatat, openat, fcntl, ftruncate, renameat2 or sync_file_range fails
// at any of its calls, or it succeeds with every name of the file holding its bytes. A save that
// succeeds keeps the replaced file's mode and chattr flags, leaves symbolic links as links (their
// target gets the new bytes, also a target not there yet), writes a file the process holds open (a
// link into /proc) and a named pipe in place (waiting for a reader that comes later), waits for the
// holder of a read lease to give it up, refuses a file it may not write and leaves it, and writes a
// file it may write but not replace in place, as it always did.
//
// What a file had stays: its owner, group, mode, flags, every name (a hard link) and every
// extended attribute (an access list is one), also where no new file can get them (a group's
// file saved by a member of the group, a refused fchmod, fchown or FS_IOC_SETFLAGS, or one
// answered and ignored, injected through the program's own exported functions,
// call_injection.h): the save then writes in
// place, and a file replaced meanwhile by another (the file opened has no name left) is not the
// one written. A file no new file can replace (a file mounted over its name, a full tmpfs, each
// in a mount namespace of a child, another user's file in that user's folder where only the
// owner renames, a folder of appends only) is written in place; each case checks the way by
// the file's inode. With the system's protections of shared folders on (fs.protected_symlinks,
// protected_regular, protected_fifos, turned on for two tests and put back), what they keep an
// open from is refused and left as it was. A name of 4085 bytes, whose hidden file's path would
// be longer than a path may be, saves to a new name and over its file. A thread that changes the
// working folder meanwhile changes nothing about a save of a relative name, and several
// processes saving one name at once leave a reader nothing but whole files, and no hidden file;
// a save waits for another save's turn while it puts its file in place, for no other lock, and a
// second at most in all. Another process that changes the name right before any file call of a
// save (a link repointed, a file replaced by a link or by another file, removed, made under a
// new name, in the user's own and in shared folders) never has the save write, give its owner
// or mode to, or remove a file the save did not open; one that changes the save's hidden name
// (another file renamed over it, the hidden file kept open) gets no file through the save that
// an open would not give it. A file system that trades no names gets a rename that keeps the
// older file whole for readers and on a full disk, and a new name only while free. No descriptor
// a save holds goes to a program started meanwhile (each is closed on exec).
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "call_injection.h"
#include "decoder_api_util.h"
#include "file_bytes.h"
#include "tied_child.h"
#include "time_zone.h"

using orvo_test::folderEntries;
using orvo_test::readFile;
using orvo_test::ScratchFolder;
using orvo_test::writeFile;

namespace {

using Names = std::vector<std::string>;

// One save of a library: the call with a name, the library's text, the answers when the file
// cannot be opened and when it cannot be written, and the load of such a file (true when it
// took the file).
struct Save {
    const char* what;
    const char* extension;  // added by the save to a name without it
    std::function<orvo_return_et(const char*)> call;
    std::function<std::string()> error;
    orvo_return_et open_ret;
    const char* open_text;
    orvo_return_et write_ret;
    const char* write_text;
    std::function<bool(const char*)> load;
};

// A decoder's load of a ".mcds" file: the decoding of its trace may find errors.
bool mcdsLoaded(const char* name)
{
    const orvo_return_et ret = dapi::api().mcds_file_load(name);
    return ret == ORVO_RET_SUCCESS || ret == ORVO_RET_TRACE_DECODING_ERRORS;
}

const std::vector<Save>& saves()
{
    static const std::vector<Save> rows = {
        {".mcdsc", ".mcdsc", [](const char* n) { return cfgtest::api().save_mcdsc_file(ORVO_CRSV_HOT, n); },
         [] { return cfgtest::api().error(); }, ORVO_RET_ERROR_MCDSC_FILE, "Could not open .mcdsc file for writing",
         ORVO_RET_ERROR_MCDSC_FILE, "Could not write .mcdsc file",
         [](const char* n) { return cfgtest::api().load_mcdsc_file(n) == ORVO_RET_SUCCESS; }},
        {".mcds text", ".mcds", [](const char* n) { return dapi::api().mcds_file_save(n, 0, 1); },
         [] { return dapi::api().error(); }, ORVO_RET_ERROR_TRACE_FILE, "Cannot open .mcds file for writing",
         ORVO_RET_FUNCTION_FAILED, "Could not write .mcds file", mcdsLoaded},
        {".mcds binary", ".mcds", [](const char* n) { return dapi::api().mcds_file_save(n, 0, 0); },
         [] { return dapi::api().error(); }, ORVO_RET_ERROR_TRACE_FILE, "Cannot open .mcds file for writing",
         ORVO_RET_FUNCTION_FAILED, "Could not write .mcds file", mcdsLoaded},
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

// The inode of the file a path leads to (0 when there is none): a file written in place keeps
// it, a file that replaced another has a new one.
ino_t inodeOf(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The chattr flags of a file or folder (FS_IOC_GETFLAGS), or -1 with errno.
int flagsOf(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    const int ret = fd < 0 ? -1 : ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
    const int e = errno;
    if (fd >= 0) ::close(fd);
    errno = e;
    return ret == 0 ? flags : -1;
}

// Sets them (FS_IOC_SETFLAGS); false with errno.
bool setFlags(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int ret = fd < 0 ? -1 : ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    const int e = errno;
    if (fd >= 0) ::close(fd);
    errno = e;
    return ret == 0;
}

// A chattr flag on a folder for a scope, taken off again at its end, also when an assertion
// ended the test: a folder of appends only could be neither emptied nor removed.
class FolderFlag {
public:
    FolderFlag(const std::string& path, int flag) : path_(path), flag_(flag)
    {
        const int flags = flagsOf(path);
        if (flags < 0 || !setFlags(path, flags | flag)) error_ = errno;
    }
    ~FolderFlag()
    {
        if (error_ != 0) return;
        const int flags = flagsOf(path_);
        if (flags < 0 || !setFlags(path_, flags & ~flag_))
            ADD_FAILURE() << "cannot take the flag off " << path_ << ": " << std::strerror(errno);
    }
    FolderFlag(const FolderFlag&) = delete;
    FolderFlag& operator=(const FolderFlag&) = delete;

    // Why the flag could not be set (an errno), else 0.
    int error() const { return error_; }

private:
    std::string path_;
    int flag_;
    int error_ = 0;
};

// A save's answer, brought back from a child process.
struct Answer {
    orvo_return_et ret = ORVO_RET_UNKNOWN_ERROR;
    char text[160] = "(the child gave no answer)";
    // Why the child could not make what the test needs (the test skips), and what it found wrong
    // before or after the save; both empty when all went well.
    char unable[160] = "";
    char found[160] = "";
};

template <size_t N>
void put(char (&to)[N], const std::string& what)
{
    std::snprintf(to, N, "%s", what.c_str());
}

// How the child runs the save: with the size of the files it writes limited (SIGXFSZ ignored: a
// write fails as on a full disk; or, with `once`, the first write the limit refuses lifts it, so
// that the writes after it succeed, as on a disk that got room again), and, when the test runs as
// root, as another user (for whom the permissions of files and folders count), who may be a
// member of more groups; a child that has not answered within answer_ms is killed (a save that
// waits where it must not).
struct ChildLimits {
    rlim_t file_bytes = RLIM_INFINITY;
    bool as_other_user = false;
    std::vector<gid_t> groups;
    int answer_ms = 60000;
    bool once = false;
};

// SIGXFSZ's handler for a limit refused once: the limit lifted (a system call, fit for a handler).
void liftFileLimit(int)
{
    const struct rlimit rl = {RLIM_INFINITY, RLIM_INFINITY};
    ::syscall(SYS_prlimit64, 0, RLIMIT_FSIZE, &rl, nullptr);
}
constexpr uid_t OTHER_USER = 65534;  // nobody
// The byte of a file that its saves lock for their turns.
constexpr off_t TURN_BYTE = 0x7FFFFFF0;

// What a child does before its save (as root, before its limits: an answer it marks unable or
// found gets no save) and after it.
using ChildStep = std::function<void(Answer&)>;

// The save in a child process, whose limits, signal dispositions and mounts stay its own: it
// ends when the test process ends (whatever ends it), and is killed and waited for when it does
// not answer in time.
Answer inChild(const Save& s, const std::string& name, const ChildLimits& limits, const ChildStep& before = {},
               const ChildStep& after = {})
{
    Answer a;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return a;
    const pid_t pid = orvo_test::fork_tied();
    if (pid == 0) {
        ::close(fds[0]);
        Answer mine;
        if (before) before(mine);
        if (limits.file_bytes != RLIM_INFINITY) {
            ::signal(SIGXFSZ, limits.once ? liftFileLimit : SIG_IGN);
            const struct rlimit rl = {limits.file_bytes, limits.once ? RLIM_INFINITY : limits.file_bytes};
            if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(1);
        }
        if (limits.as_other_user && ::geteuid() == 0 &&
            (::setgroups(limits.groups.size(), limits.groups.data()) != 0 ||
             ::setresgid(OTHER_USER, OTHER_USER, OTHER_USER) != 0 ||
             ::setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0))
            ::_exit(1);
        if (mine.unable[0] == '\0' && mine.found[0] == '\0') {
            mine.ret = s.call(name.c_str());
            put(mine.text, s.error());
            if (after) after(mine);
        }
        const bool sent = ::write(fds[1], &mine, sizeof mine) == static_cast<ssize_t>(sizeof mine);
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return a;
    }
    struct pollfd p = {fds[0], POLLIN, 0};
    if (::poll(&p, 1, limits.answer_ms) == 1 && ::read(fds[0], &a, sizeof a) != static_cast<ssize_t>(sizeof a))
        a = Answer{};
    ::close(fds[0]);
    ::kill(pid, SIGKILL);  // ended already, unless it hangs
    ::waitpid(pid, nullptr, 0);
    return a;
}

// A child process and the read end of the pipe it tells the test by, ended together at the end of
// the scope: the pipe closed, the child killed (ended already, unless it hangs) and waited for.
struct ChildEnded {
    pid_t pid;
    int fd;
    ~ChildEnded()
    {
        ::close(fd);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

// Every extended attribute of a file (access lists are some), by name.
std::map<std::string, std::string> attributesOf(const std::string& path)
{
    std::map<std::string, std::string> attributes;
    std::string names(65536, '\0'), value(65536, '\0');
    const ssize_t n = ::llistxattr(path.c_str(), names.data(), names.size());
    for (ssize_t i = 0; i < n; i += static_cast<ssize_t>(std::strlen(names.data() + i)) + 1) {
        const ssize_t v = ::lgetxattr(path.c_str(), names.data() + i, value.data(), value.size());
        attributes[names.data() + i] = v >= 0 ? value.substr(0, static_cast<size_t>(v)) : "(unreadable)";
    }
    return attributes;
}

// An access list as the kernel takes it in system.posix_acl_access, little-endian: the version
// (2), then entries of a tag, the rights (r 4, w 2, x 1) and an id, ordered by tag and id. This
// one lets the owner read and write, and another user, the group and its mask read; others get
// the rights given (r 4: as mode 644 with the list).
std::string accessListReadByOtherUser(uint32_t others = 0)
{
    std::string b;
    const auto add = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    constexpr uint32_t ANY = 0xFFFFFFFF;  // the entries of the owner, the group, the mask and others
    const uint32_t entries[][3] = {
        {0x01, 6, ANY},         // the owner
        {0x02, 4, OTHER_USER},  // a user
        {0x04, 4, ANY},         // the group
        {0x10, 4, ANY},         // the mask, which an entry of a user requires
        {0x20, others, ANY},    // others
    };
    add(2, 4);
    for (const auto& e : entries) {
        add(e[0], 2);
        add(e[1], 2);
        add(e[2], 4);
    }
    return b;
}

// The attribute of a program's file capabilities, and such capabilities as the system keeps them
// (revision 2, effective): CAP_NET_RAW permitted.
constexpr char CAPABILITIES[] = "security.capability";
std::string fileCapabilities()
{
    std::string b;
    for (const uint32_t v : {0x02000001u, 1u << 13, 0u, 0u, 0u})
        for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i) & 0xFF);
    return b;
}

// Runs f with the file system rights of the user and group given (setfsuid: this thread's alone),
// and the test's own rights again after it.
void asUser(uid_t uid, gid_t gid, const std::function<void()>& f)
{
    const uid_t u = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    const gid_t g = static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1)));
    ::setfsgid(gid);
    ::setfsuid(uid);
    f();
    ::setfsuid(u);
    ::setfsgid(g);
}

// Writes a file in a child process (no test assertions there); false when it cannot.
bool writeInChild(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool done = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && done;
}

// A reader of a file that holds it open a while: its bytes read in pieces of 512, so that a
// file cut under an open reader shows. False with errno when the file cannot be opened.
bool readInPieces(const std::string& path, std::string* got)
{
    got->clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char b[512];
    for (ssize_t n; (n = ::read(fd, b, sizeof b)) > 0;) got->append(b, static_cast<size_t>(n));
    ::close(fd);
    return true;
}

std::string joined(const Names& names)
{
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
    return s;
}

// What a name holds, as lstat shows it: the bytes of a file (the target of a link), owner,
// group, mode with the kind, and inode; all zero where there is nothing.
struct Entry {
    std::string bytes;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    ino_t ino = 0;
    bool operator==(const Entry&) const = default;
    // The same file, with other bytes.
    bool sameButBytes(const Entry& e) const { return uid == e.uid && gid == e.gid && mode == e.mode; }
};

Entry entryOf(const std::string& path)
{
    Entry e;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return e;
    e = {S_ISREG(st.st_mode)   ? readFile(path)
         : S_ISLNK(st.st_mode) ? linkOf(path)
                               : "",
         st.st_uid, st.st_gid, st.st_mode, st.st_ino};
    return e;
}

std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << "owner " << e.uid << ":" << e.gid << ", mode " << std::oct << e.mode << std::dec << ", inode " << e.ino
              << ", " << e.bytes.size() << " bytes";
}

// A file made by the save as an open makes one: the saver's, with the mode the umask leaves.
bool madeAsAnOpen(const Entry& e, mode_t mask) { return e.uid == ::geteuid() && e.mode == (S_IFREG | (0666 & ~mask)); }

// Whether a folder entry is a save's hidden file beside the name "saved" + ext.
bool hiddenBeside(const std::string& entry, const std::string& ext)
{
    return entry.rfind(".saved" + ext + ".", 0) == 0;
}

// Adds why a case could not be checked to the reasons a test skips with.
void cannotCheck(std::string* unchecked, const std::string& what, const std::string& why)
{
    *unchecked += (unchecked->empty() ? "" : "; ") + what + ": " + why;
}

// A save refused as an open is refused, or as a write fails (what it found under the name when it
// put its file in place), with the text of either.
bool refused(const Save& s, orvo_return_et ret)
{
    return (ret == s.open_ret && s.error() == s.open_text) || (ret == s.write_ret && s.error() == s.write_text);
}

// Makes a file with the bytes, owner and mode given (mode as it stands, whatever the umask).
void makeFile(const std::string& path, const std::string& bytes, uid_t uid, mode_t mode)
{
    writeFile(path, bytes);
    EXPECT_EQ(::chown(path.c_str(), uid, uid), 0) << path;
    EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// Puts a symbolic link of the user's with the target under the name, in one step (as `ln -sfn`
// does: a link beside it renamed over the name).
bool putLink(const std::string& target, const std::string& name, uid_t uid)
{
    const std::string beside = name + ".new_link";
    return ::symlink(target.c_str(), beside.c_str()) == 0 && ::lchown(beside.c_str(), uid, uid) == 0 &&
           ::rename(beside.c_str(), name.c_str()) == 0;
}

const char* const CALL_TEXT[] = {
    "fchmod",    "fchown", "fstat",      "fcntl",     "ftruncate", "FS_IOC_SETFLAGS", "FS_IOC_GETFLAGS", "fstatat",
    "statx",     "openat", "readlinkat", "renameat2", "linkat",    "sync_file_range", "flistxattr",      "fgetxattr",
    "fsetxattr", "fclose", "pread",      "write",     "close",     "fstatfs"};
static_assert(std::size(CALL_TEXT) == callinj::CALL_KINDS, "a text for every kind of call");

// Every kind of call and every n a save reaches: run(kind, n) makes one save with a change armed
// right before the n-th call of the kind, and answers whether the change was made; the first n
// at which it was not (beyond the save's calls) ends the kind.
void atEveryCall(const std::function<bool(callinj::Call, unsigned)>& run)
{
    for (int k = 0; k < callinj::CALL_KINDS; ++k) {
        const auto kind = static_cast<callinj::Call>(k);
        for (unsigned n = 1;; ++n) {
            SCOPED_TRACE(std::string("changed before ") + CALL_TEXT[k] + " call " + std::to_string(n));
            ASSERT_LE(n, 64u) << "the save keeps calling " << CALL_TEXT[k];
            const bool changed = run(kind, n);
            if (::testing::Test::HasFatalFailure()) return;
            if (!changed) break;
        }
    }
}

// The save of a name, with another process's change made right before one of the save's file
// calls: for every kind of call, before its n-th for every n the save reaches, and once more
// with the change made nowhere (n beyond the save's calls). `lay` lays the files out anew before
// each save; `judge` judges what the save answered and left, knowing whether the change was made.
// `armed_too` arms more for each save (answers: a call hooked goes on to its kind's answer).
void changedAtEveryCall(const Save& s, const std::string& name, const std::function<void()>& lay,
                        const std::function<void()>& change, const std::function<void(orvo_return_et, bool)>& judge,
                        const std::function<void(callinj::Armed&)>& armed_too = {})
{
    atEveryCall([&](callinj::Call kind, unsigned n) {
        lay();
        if (::testing::Test::HasFatalFailure()) return false;
        orvo_return_et ret;
        bool changed;
        {
            callinj::Armed armed;
            if (armed_too) armed_too(armed);
            armed.hook(kind, change, n);
            ret = s.call(name.c_str());
            changed = callinj::hooked(kind) > 0;
        }
        judge(ret, changed);
        return changed;
    });
}

// Removes the folder with all it holds, and makes it anew, empty.
void folderAnew(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path << ": " << std::strerror(errno);
}

// Another user's private file in a folder of root's (mode and owner given), and the other user's
// own file and link in that user's own folder, where the system follows the link for root.
struct LinkFlip {
    mode_t folder_mode;
    uid_t owner;
    bool protected_file;  // the system's protections keep an open from the private file
};

// Root saves through the other user's link while that user flips it (in one step) between the
// private file and their own, right before each file call of the save, both ways. The save writes
// one of the two files, with the owner and mode that file had (never the private file where the
// protections keep an open from it: the save is refused there); the other keeps its bytes, owner,
// mode and inode, and nothing else stays in either folder.
void linkFlippedAtEveryCall(const Save& s, const std::string& bytes, const std::string& run, const LinkFlip& f)
{
    const std::string ext = s.extension;
    const std::string priv = run + "/private/file" + ext, own = run + "/user/own" + ext;
    const std::string link = run + "/user/link" + ext;
    const std::string to_private = "../private/file" + ext, to_own = "own" + ext;
    for (const bool to_users_own : {true, false}) {
        SCOPED_TRACE(to_users_own ? "flipped from the private file to the user's own" : "flipped to the private file");
        Entry private_before, own_before;
        const auto lay = [&] {
            folderAnew(run);
            for (const char* dir : {"/private", "/user"}) ASSERT_EQ(::mkdir((run + dir).c_str(), 0755), 0);
            ASSERT_EQ(::chmod((run + "/private").c_str(), f.folder_mode), 0);
            ASSERT_EQ(::chown((run + "/user").c_str(), OTHER_USER, OTHER_USER), 0);
            makeFile(priv, "a private file\n", f.owner, 0600);
            makeFile(own, "the user's own file\n", OTHER_USER, 0666);
            ASSERT_TRUE(putLink(to_users_own ? to_private : to_own, link, OTHER_USER));
            private_before = entryOf(priv);
            own_before = entryOf(own);
        };
        const auto change = [&] { putLink(to_users_own ? to_own : to_private, link, OTHER_USER); };
        changedAtEveryCall(s, run + "/user/link", lay, change, [&](orvo_return_et ret, bool) {
            const Entry p = entryOf(priv), o = entryOf(own);
            const bool private_written = p.bytes == bytes && p.sameButBytes(private_before);
            const bool own_written = o.bytes == bytes && o.sameButBytes(own_before);
            if (ret != ORVO_RET_SUCCESS) {
                EXPECT_TRUE(f.protected_file) << "refused: " << s.error();
                EXPECT_TRUE(refused(s, ret)) << ret << ": " << s.error();
            }
            if (ret == ORVO_RET_SUCCESS && !f.protected_file && private_written) {
                EXPECT_EQ(o, own_before) << "the user's own file";
            } else {
                EXPECT_EQ(p, private_before) << "the private file";
                EXPECT_TRUE(ret == ORVO_RET_SUCCESS ? own_written : o == own_before) << "the user's own file: " << o;
            }
            EXPECT_EQ(folderEntries(run + "/private"), Names{"file" + ext});
            EXPECT_EQ(folderEntries(run + "/user"), (Names{"link" + ext, "own" + ext}));
        });
    }
}

}  // namespace

// A full disk in the middle of a save, over an older file, through a symbolic link to one, to a
// new name and through a link to a name not there yet: the older file stays byte for byte (or
// there is none: no file is made where the link points), the link a link, the answer is the
// write failure's, the folder holds nothing else, and the process holds no descriptor it did not
// hold before. So also where one write fails and the writes after it succeed (the disk got room
// again).
TEST(Saves, FullDiskKeepsTheOlderFile)
{
    configureAndDecode();
    constexpr rlim_t LIMIT = 1024;
    enum Target { OLDER_FILE, LINK_TO_OLDER_FILE, NEW_NAME, DANGLING_LINK };
    const char* const target_text[] = {"over an older file", "through a link to an older file", "to a new name",
                                       "through a link to a name not there yet"};
    for (const bool once : {false, true})
        for (const Save& s : saves()) {
            const std::string full = written(s);
            ASSERT_GT(full.size(), LIMIT) << s.what << ": the save must meet the limit";
            for (const Target t : {OLDER_FILE, LINK_TO_OLDER_FILE, NEW_NAME, DANGLING_LINK}) {
                SCOPED_TRACE(std::string(s.what) + ", " + target_text[t] + (once ? ", one write failing" : ""));
                ScratchFolder folder("saves_full_disk");
                const std::string file = std::string("saved") + s.extension;
                const std::string older = t == LINK_TO_OLDER_FILE ? std::string("older") + s.extension : file;
                if (t == OLDER_FILE || t == LINK_TO_OLDER_FILE) writeFile(folder / older, OLDER);
                if (t == LINK_TO_OLDER_FILE || t == DANGLING_LINK) {
                    const std::string to = t == DANGLING_LINK ? std::string("made") + s.extension : older;
                    ASSERT_EQ(::symlink(to.c_str(), (folder / file).c_str()), 0);
                }
                // The child's descriptors, the same before the save and after it failed.
                const auto held = [] { return joined(folderEntries("/proc/self/fd")); };
                std::string held_before;
                const Answer a = inChild(
                    s, folder / "saved", ChildLimits{LIMIT, false, {}, 60000, once},
                    [&](Answer&) { held_before = held(); },
                    [&](Answer& answer) {
                        if (held() != held_before)
                            put(answer.found, "descriptors " + held() + ", before " + held_before);
                    });
                EXPECT_STREQ(a.found, "");
                EXPECT_EQ(a.ret, s.write_ret) << a.text;
                EXPECT_STREQ(a.text, s.write_text);
                if (t == NEW_NAME || t == DANGLING_LINK) {
                    EXPECT_EQ(folder.entries(), t == NEW_NAME ? Names{} : Names{file});
                    if (t == DANGLING_LINK) {
                        EXPECT_EQ(linkOf(folder / file), std::string("made") + s.extension);
                    }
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
// relative links (each read from its own folder), a chain of as many links as an open follows,
// and a link to a file not there yet, which the save makes. A link to a file the process holds open (/proc/self/fd/N, as behind /dev/stdout)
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
        // A chain of as many links as an open follows, each to the next, the last to a file.
        constexpr int CHAIN = 40;
        const std::string chain = folder / "chain";
        ASSERT_EQ(::mkdir(chain.c_str(), 0755), 0);
        writeFile(chain + "/end" + ext, OLDER);
        Names chained{"end" + ext};
        for (int i = 0; i < CHAIN; ++i) {
            const std::string to = i + 1 < CHAIN ? "link" + std::to_string(i + 1) + ext : "end" + ext;
            chained.push_back("link" + std::to_string(i) + ext);
            ASSERT_EQ(::symlink(to.c_str(), (chain + "/" + chained.back()).c_str()), 0);
        }
        std::sort(chained.begin(), chained.end());

        for (const char* name : {"over", "new", "link", "dangling", "open", "chain/link0"}) {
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
        EXPECT_TRUE(readFile(chain + "/end" + ext) == bytes) << "the file at the end of the chain";
        for (int i = 0; i < CHAIN; ++i) EXPECT_TRUE(S_ISLNK(modeOf(chain + "/link" + std::to_string(i) + ext))) << i;
        EXPECT_EQ(folder.entries(), (Names{"chain", "dangling" + ext, "held" + ext, "link" + ext, "made" + ext,
                                           "new" + ext, "open" + ext, "over" + ext, "sub", "target" + ext}));
        EXPECT_EQ(orvo_test::folderEntries(folder / "sub"), Names{"inner" + ext});
        EXPECT_EQ(orvo_test::folderEntries(chain), chained);
    }
}

// A named pipe is written as a pipe: its reader gets what the save writes into a file, and the
// pipe is still there, a pipe. A reader there before the save, and one that comes later: the
// save then waits in its open for the reader, as an open for writing waits (a pipe opened for
// reading and writing waits for no one, and its bytes go with its last writer). So it does for
// a pipe that takes the place of a file under the name right as the save opens it. The save runs
// in a child that is ended when it has not answered in time, and the reader reads until the end
// of the file or a second without bytes after the save answered, so that nothing waits for ever
// however the save ends.
TEST(Saves, IntoANamedPipe)
{
    configureAndDecode();
    enum Reader { THERE_BEFORE, LATER, LATER_PIPE_PUT_THERE };
    const char* const reader_text[] = {"a reader there before", "a reader that comes later",
                                       "a file replaced by a pipe as the save opens it, a reader that comes later"};
    for (const Reader r : {THERE_BEFORE, LATER, LATER_PIPE_PUT_THERE}) {
        const bool later = r != THERE_BEFORE;
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(reader_text[r]) + ", " + s.what);
            const std::string bytes = written(s);
            ScratchFolder folder("saves_pipe");
            const std::string pipe = folder / (std::string("pipe") + s.extension);
            if (r == LATER_PIPE_PUT_THERE) {
                writeFile(pipe, OLDER);
            } else {
                ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
            }
            // A reader there before has the pipe open before the save starts.
            int fd = later ? -1 : ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (!later) {
                ASSERT_GE(fd, 0);
            }
            // The pipe put there in the child, right before the save's second open (its first
            // opens the folder).
            const ChildStep arm = [&pipe](Answer&) {
                const auto put_pipe = [&pipe] {
                    ::unlink(pipe.c_str());
                    ::mkfifo(pipe.c_str(), 0600);
                };
                (new callinj::Armed)->hook(callinj::Call::OPENAT, put_pipe, 2);
            };
            const ChildStep armed = [](Answer& a) {
                if (callinj::hooked(callinj::Call::OPENAT) != 1) put(a.found, "no pipe was put under the name");
            };
            std::atomic<bool> answered{false};
            std::string got;
            std::thread reader([&pipe, &answered, &got, &fd, later] {
                if (later) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd < 0) return;
                }
                char b[65536];
                for (int waited_ms = 0, quiet_ms = 0; waited_ms < 60000;) {
                    struct pollfd p = {fd, POLLIN, 0};
                    const int r = ::poll(&p, 1, 100);
                    if (r == 0) {
                        waited_ms += 100;
                        if (answered && (quiet_ms += 100) >= 1000) break;
                        continue;
                    }
                    const ssize_t n = r < 0 ? -1 : ::read(fd, b, sizeof b);
                    if (n > 0) got.append(b, static_cast<size_t>(n));
                    else if (n == 0 || (errno != EAGAIN && errno != EINTR)) break;
                }
                ::close(fd);
            });
            const bool put_there = r == LATER_PIPE_PUT_THERE;
            const Answer a = inChild(s, pipe, ChildLimits{RLIM_INFINITY, false, {}, 30000},
                                     put_there ? arm : ChildStep{}, put_there ? armed : ChildStep{});
            answered = true;
            reader.join();
            EXPECT_STREQ(a.found, "");
            EXPECT_EQ(a.ret, ORVO_RET_SUCCESS) << a.text;
            EXPECT_TRUE(got == bytes) << got.size() << " bytes read, " << bytes.size() << " written into a file";
            EXPECT_TRUE(S_ISFIFO(modeOf(pipe)));
            EXPECT_EQ(folder.entries(), Names{std::string("pipe") + s.extension});
        }
    }
}

// Permissions as before: a file the saving user may not write is refused and left as it was, and
// so is one it may write but not read (200) where the save opens it for reading too (".mcds"), as
// such an open is refused, while a save that only writes (".mcdsc") replaces it; a
// file it may write in a folder where it may make no file is written in place, and so is another
// user's file in that user's folder where only the owner renames (the sticky bit, as in /tmp),
// also for root, who could rename it: the file stays the owner's own. In such a folder of the
// saving user's own, another user's file is replaced, with its owner and mode; so is the user's own
// file in another user's such folder, and another user's set-user-ID file (a change of owner clears
// the bit: the new file has it all the same). A set-group-ID file of a group the saving user is not
// in, in a set-group-ID folder of that group (a new file gets the group from the folder, but the
// system clears the bit that user gives it) is written in place, as an open writes it (the user's
// write clears the bit there too). Saved as a user for
// whom permissions count (another than root), or as root where the case says so.
TEST(Saves, PermissionsAsBefore)
{
    configureAndDecode();
    // REFUSED_READING_TOO: refused to the saves that open the file for reading too (".mcds", "wb+"),
    // replaced by the one that opens it for writing only (".mcdsc", "w").
    enum Outcome { REFUSED, IN_PLACE, REPLACED, REFUSED_READING_TOO };
    struct Case {
        const char* what;
        mode_t folder_mode, file_mode;
        bool others_folder;  // the folder is the other user's (else the test's)
        bool others_file;    // the file is the other user's when the test runs as root (else the test's)
        bool root_saves;     // else the other user saves (the test's user unless the test runs as root)
        Outcome outcome;
        bool needs_root;   // another user's file, saved by root
        bool users_group;  // the file and the folder are of the group users (100), which the other user is not in
    };
    const Case cases[] = {
        {"a read-only file", 0777, 0444, false, false, false, REFUSED, false, false},
        {"the user's own file it may write but not read", 0777, 0200, false, true, false, REFUSED_READING_TOO, true,
         false},
        {"a folder that takes no file", 0555, 0666, false, true, false, IN_PLACE, false, false},
        {"another user's file in that user's sticky folder, saved by root", 01777, 0666, true, true, true, IN_PLACE,
         true, false},
        {"another user's file in root's sticky folder, saved by root", 01755, 0644, false, true, true, REPLACED, true,
         false},
        {"root's own file in another user's sticky folder, saved by root", 01777, 0644, true, false, true, REPLACED,
         true, false},
        {"another user's set-user-ID file, saved by root", 0755, 04755, false, true, true, REPLACED, true, false},
        {"a set-group-ID file of a group the user is not in, in a folder of that group's (set-group-ID: new files "
         "get the group, but not the bit from the user)",
         02775, 02664, true, true, false, IN_PLACE, true, true},
    };
    std::string unchecked;
    for (const Case& c : cases) {
        if (c.needs_root && ::geteuid() != 0) {
            cannotCheck(&unchecked, c.what, "only root may give a file and a folder to another user");
            continue;
        }
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(c.what) + ", " + s.what);
            const Outcome outcome = c.outcome != REFUSED_READING_TOO      ? c.outcome
                                    : std::string(s.extension) == ".mcds" ? REFUSED
                                                                          : REPLACED;
            const std::string bytes = written(s);
            ScratchFolder folder("saves_permissions");
            const std::string file = std::string("saved") + s.extension;
            writeFile(folder / file, OLDER);
            ASSERT_EQ(::chmod((folder / file).c_str(), c.file_mode), 0);
            const gid_t group = c.users_group ? 100 : OTHER_USER;
            if (c.others_file && ::geteuid() == 0) {
                ASSERT_EQ(::chown((folder / file).c_str(), OTHER_USER, group), 0);
                ASSERT_EQ(::chmod((folder / file).c_str(), c.file_mode), 0);
            }
            if (c.others_folder) {
                ASSERT_EQ(::chown(folder.path().c_str(), OTHER_USER, group), 0);
            }
            ASSERT_EQ(::chmod(folder.path().c_str(), c.folder_mode), 0);
            struct stat before;
            ASSERT_EQ(::stat((folder / file).c_str(), &before), 0);
            const Answer a = inChild(s, folder / "saved", ChildLimits{RLIM_INFINITY, !c.root_saves, {}});
            ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
            if (outcome != REFUSED) {
                EXPECT_EQ(a.ret, ORVO_RET_SUCCESS) << a.text;
                EXPECT_TRUE(readFile(folder / file) == bytes);
                if (outcome == IN_PLACE) {
                    EXPECT_EQ(inodeOf(folder / file), before.st_ino) << "written in place";
                } else {
                    EXPECT_NE(inodeOf(folder / file), before.st_ino) << "replaced";
                }
            } else {
                EXPECT_EQ(a.ret, s.open_ret) << a.text;
                EXPECT_STREQ(a.text, s.open_text);
                EXPECT_TRUE(readFile(folder / file) == OLDER);
            }
            struct stat after;
            ASSERT_EQ(::stat((folder / file).c_str(), &after), 0);
            // A write of a user not in the file's group clears its set-group-ID bit, as an open's
            // write would.
            EXPECT_EQ(after.st_mode, S_IFREG | (c.users_group ? c.file_mode & ~S_ISGID : c.file_mode));
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(folder.entries(), Names{file});
        }
    }
    if (!unchecked.empty()) GTEST_SKIP() << unchecked;
}

// A save over a file keeps the file's owner, group, mode, flags, names and extended attributes,
// also where a new file cannot get them all: the save then writes the file in place. A group's
// file saved by a member of the group, who may not give a new file the owner; a file of two names
// (a hard link), whose other name must see the save too, also where the second name was made right
// before the save and fstat answers from a cache older than it (as a network file system may); and
// a new file whose mode, owner, flags or attributes the system refuses to set, or answers that it
// set and keeps as it was (each shows in what the save reads back), or whose old file's attributes cannot
// be listed. A file with flags (chattr's), or an attribute of the user and an access list, is
// replaced: the new file takes them. A file in a folder whose default access list new files take
// gets no access list it did not have. A program's file capabilities go with its bytes, as a write
// removes them: its owner (a user other than root) saves it, and it is replaced by a file without
// them. And the file a save opened may lose its name before the save writes it (another save put
// its file under the name): the save writes the file under the name, never one no name leads to.
TEST(Saves, OwnerModeNamesAndAttributesKept)
{
    configureAndDecode();
    using callinj::Call;
    constexpr gid_t GROUP = 100;                     // users
    constexpr uid_t TESTS = static_cast<uid_t>(-1);  // the test's user or group, left as it is
    enum Saver { TESTS_USER, MEMBER, OWNER };        // the test, another user of the file's group, its owner
    // The file's own (OWN: a user's attribute and an access list), its folder's default access list,
    // a program's file capabilities.
    enum Attributes { PLAIN, OWN, FOLDER_DEFAULT, PROGRAMS };
    // The call refused or ignored: one that sets the new file's, or one that reads the old file's
    // attributes (flistxattr's count of bytes, then the list; fgetxattr's value).
    // The folder's status (statx), which tells of folders of appends only, sticky ones and mounts.
    // A file system that keeps no flags (ENOTTY, EOPNOTSUPP) or no extended attributes (ENOTSUP)
    // answers every call for them so; the second value read, and the list of the new file's read
    // back, fail alone.
    enum Setter {
        NONE,
        FCHMOD,
        FCHOWN,
        SETFLAGS,
        FSETXATTR,
        FLISTXATTR,
        FLISTXATTR_LIST,
        FGETXATTR,
        FOLDER_STATX,
        NO_FLAGS_TTY,
        NO_FLAGS_OP,
        NO_ATTRIBUTES,
        FGETXATTR_SECOND,
        FLISTXATTR_READ_BACK
    };
    enum Setting { REFUSED, IGNORED };  // its answer: an error, or success without doing anything
    enum Way { REPLACED, IN_PLACE };
    struct Case {
        const char* what;
        mode_t mode;
        uid_t uid;
        gid_t gid;  // of the file and of its folder
        Saver saver;
        Attributes attributes;
        bool flags;  // no dump and no access times
        bool second_name;
        bool cached;  // fstat answers from a cache of the status before the second name
        Setter setter;
        Setting answer;
        bool taken_meanwhile;  // another file takes the name when the save first looks at its file
        Way way;
    };
    const Case cases[] = {
        {"a group's file saved by a member", 0660, 0, GROUP, MEMBER, PLAIN, false, false, false, NONE, REFUSED, false,
         IN_PLACE},
        {"a file with an attribute and an access list", 0640, TESTS, TESTS, TESTS_USER, OWN, false, false, false, NONE,
         REFUSED, false, REPLACED},
        {"a file without an access list in a folder whose default list new files take", 0640, TESTS, TESTS, TESTS_USER,
         FOLDER_DEFAULT, false, false, false, NONE, REFUSED, false, REPLACED},
        {"a file with flags", 0644, TESTS, TESTS, TESTS_USER, PLAIN, true, false, false, NONE, REFUSED, false,
         REPLACED},
        {"a program with file capabilities saved by its owner, a user other than root", 0755, OTHER_USER, OTHER_USER,
         OWNER, PROGRAMS, false, false, false, NONE, REFUSED, false, REPLACED},
        {"a file of two names", 0644, TESTS, TESTS, TESTS_USER, PLAIN, false, true, false, NONE, REFUSED, false,
         IN_PLACE},
        {"a file of two names, fstat answering from a cache of one", 0644, TESTS, TESTS, TESTS_USER, PLAIN, false, true,
         true, NONE, REFUSED, false, IN_PLACE},
        {"a refused fchmod", 0640, TESTS, TESTS, TESTS_USER, PLAIN, false, false, false, FCHMOD, REFUSED, false,
         IN_PLACE},
        {"an fchmod answered and ignored", 0640, TESTS, TESTS, TESTS_USER, PLAIN, false, false, false, FCHMOD, IGNORED,
         false, IN_PLACE},
        {"another user's file and a refused fchown", 0644, OTHER_USER, GROUP, TESTS_USER, PLAIN, false, false, false,
         FCHOWN, REFUSED, false, IN_PLACE},
        {"another user's file and an fchown answered and ignored", 0644, OTHER_USER, GROUP, TESTS_USER, PLAIN, false,
         false, false, FCHOWN, IGNORED, false, IN_PLACE},
        {"a group's file of the saver's and an fchown answered and ignored", 0640, TESTS, GROUP, TESTS_USER, PLAIN,
         false, false, false, FCHOWN, IGNORED, false, IN_PLACE},
        {"flags the system refuses to set", 0644, TESTS, TESTS, TESTS_USER, PLAIN, true, false, false, SETFLAGS,
         REFUSED, false, IN_PLACE},
        {"flags the system answers it set and keeps none of", 0644, TESTS, TESTS, TESTS_USER, PLAIN, true, false, false,
         SETFLAGS, IGNORED, false, IN_PLACE},
        {"attributes the system refuses to set", 0640, TESTS, TESTS, TESTS_USER, OWN, false, false, false, FSETXATTR,
         REFUSED, false, IN_PLACE},
        {"attributes the system answers it set and keeps none of", 0640, TESTS, TESTS, TESTS_USER, OWN, false, false,
         false, FSETXATTR, IGNORED, false, IN_PLACE},
        {"attributes that cannot be listed", 0640, TESTS, TESTS, TESTS_USER, OWN, false, false, false, FLISTXATTR,
         REFUSED, false, IN_PLACE},
        {"attributes whose list cannot be read", 0640, TESTS, TESTS, TESTS_USER, OWN, false, false, false,
         FLISTXATTR_LIST, REFUSED, false, IN_PLACE},
        {"an attribute whose value cannot be read", 0640, TESTS, TESTS, TESTS_USER, OWN, false, false, false, FGETXATTR,
         REFUSED, false, IN_PLACE},
        {"a folder whose status cannot be read", 0640, TESTS, TESTS, TESTS_USER, PLAIN, false, false, false,
         FOLDER_STATX, REFUSED, false, IN_PLACE},
        {"a refused fchmod, the file opened replaced by another meanwhile", 0640, TESTS, TESTS, TESTS_USER, PLAIN,
         false, false, false, FCHMOD, REFUSED, true, IN_PLACE},
        {"a file system that keeps no flags (ENOTTY)", 0644, TESTS, TESTS, TESTS_USER, PLAIN, false, false, false,
         NO_FLAGS_TTY, REFUSED, false, REPLACED},
        {"a file system that keeps no flags (EOPNOTSUPP)", 0644, TESTS, TESTS, TESTS_USER, PLAIN, false, false, false,
         NO_FLAGS_OP, REFUSED, false, REPLACED},
        {"a file system that keeps no extended attributes", 0644, TESTS, TESTS, TESTS_USER, PLAIN, false, false, false,
         NO_ATTRIBUTES, REFUSED, false, REPLACED},
        {"the access list's value that cannot be read, the attribute after it readable", 0640, TESTS, TESTS, TESTS_USER,
         OWN, false, false, false, FGETXATTR_SECOND, REFUSED, false, IN_PLACE},
        {"the new file's attributes that cannot be listed as they are read back", 0644, TESTS, TESTS, TESTS_USER, PLAIN,
         false, false, false, FLISTXATTR_READ_BACK, REFUSED, false, IN_PLACE},
    };
    constexpr int FLAGS = FS_NODUMP_FL | FS_NOATIME_FL;
    const struct {
        Call call;
        int error;  // when refused
        unsigned nth;
    } setters[] = {{Call::FCHMOD, 0, 0},        {Call::FCHMOD, EPERM, 0},        {Call::FCHOWN, EPERM, 0},
                   {Call::SETFLAGS, EPERM, 0},  {Call::FSETXATTR, EPERM, 0},     {Call::FLISTXATTR, EIO, 1},
                   {Call::FLISTXATTR, EIO, 2},  {Call::FGETXATTR, EIO, 1},       {Call::STATX, EIO, 1},
                   {Call::GETFLAGS, ENOTTY, 0}, {Call::GETFLAGS, EOPNOTSUPP, 0}, {Call::FLISTXATTR, ENOTSUP, 0},
                   {Call::FGETXATTR, EIO, 2},   {Call::FLISTXATTR, EIO, 3}};
    std::string unchecked;
    for (const Case& c : cases) {
        if ((c.uid != TESTS || c.gid != TESTS || c.saver != TESTS_USER) && ::geteuid() != 0) {
            cannotCheck(&unchecked, c.what, "only root may give a file to another user or group and save as one");
            continue;
        }
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(c.what) + ", " + s.what);
            const std::string bytes = written(s);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_kept");
            const std::string file = folder / ("saved" + ext);
            // The file another save puts under the name, with all the first one had.
            const std::string other = folder / ("other" + ext);
            for (const std::string& f : c.taken_meanwhile ? Names{file, other} : Names{file}) {
                writeFile(f, f == file ? OLDER : "another save's file\n");
                ASSERT_EQ(::chown(f.c_str(), c.uid, c.gid), 0);
                ASSERT_EQ(::chmod(f.c_str(), c.mode), 0);
            }
            ASSERT_EQ(::chown(folder.path().c_str(), c.saver == OWNER ? OTHER_USER : TESTS, c.gid), 0);
            ASSERT_EQ(::chmod(folder.path().c_str(), 0775), 0);
            Names names{"saved" + ext};
            if (c.attributes != PLAIN) {
                const std::string acl = accessListReadByOtherUser();
                const std::string caps = fileCapabilities();
                const bool set =
                    c.attributes == OWN
                        ? ::setxattr(file.c_str(), "user.origin", "bench 3", 7, 0) == 0 &&
                              ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0
                    : c.attributes == FOLDER_DEFAULT
                        ? ::setxattr(folder.path().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) == 0
                        : ::setxattr(file.c_str(), CAPABILITIES, caps.data(), caps.size(), 0) == 0;
                if (!set) {
                    ASSERT_EQ(errno, EOPNOTSUPP) << std::strerror(errno);
                    cannotCheck(&unchecked, c.what, "the test folder's file system keeps no such attributes");
                    break;
                }
            }
            if (c.flags) {
                const int plain = flagsOf(file);
                if (plain < 0 || !setFlags(file, plain | FLAGS)) {
                    ASSERT_TRUE(errno == ENOTTY || errno == EOPNOTSUPP) << std::strerror(errno);
                    cannotCheck(&unchecked, c.what, "the test folder's file system keeps no flags of files");
                    break;
                }
            }
            if (c.second_name) {
                ASSERT_EQ(::link(file.c_str(), (folder / ("second" + ext)).c_str()), 0);
                names.push_back("second" + ext);
            }
            struct stat before, after;
            ASSERT_EQ(::stat(file.c_str(), &before), 0);
            std::map<std::string, std::string> attributes = attributesOf(file);
            const int flags = flagsOf(file);
            // The file under the name at the end, when the save writes in place.
            const ino_t in_place = c.taken_meanwhile ? inodeOf(other) : before.st_ino;

            Answer a;
            if (c.saver != TESTS_USER) {
                a = inChild(s, folder / "saved",
                            ChildLimits{RLIM_INFINITY, true,
                                        c.saver == MEMBER ? std::vector<gid_t>{GROUP} : std::vector<gid_t>{}});
            } else {
                callinj::Armed armed;
                const Call setter = setters[c.setter].call;
                if (c.setter != NONE && c.answer == REFUSED)
                    armed.fail(setter, setters[c.setter].error, setters[c.setter].nth);
                if (c.setter != NONE && c.answer == IGNORED) armed.pretend(setter);
                if (c.cached) armed.cachedStatus();
                int taken = -1;
                if (c.taken_meanwhile) {
                    armed.hook(Call::FSTAT, [&] { taken = ::rename(other.c_str(), file.c_str()); });
                }
                a.ret = s.call((folder / "saved").c_str());
                put(a.text, s.error());
                if (c.setter != NONE) {
                    EXPECT_GT(callinj::fired(setter), 0u) << "the save made no call of the refused kind";
                }
                if (c.taken_meanwhile) {
                    EXPECT_EQ(taken, 0) << "another file took the name at the save's first fstat";
                }
            }
            EXPECT_EQ(a.ret, ORVO_RET_SUCCESS) << a.text;
            for (const std::string& n : names) EXPECT_TRUE(readFile(folder / n) == bytes) << n;
            ASSERT_EQ(::stat(file.c_str(), &after), 0);
            if (c.way == IN_PLACE) {
                EXPECT_EQ(after.st_ino, in_place) << "written in place";
            } else {
                EXPECT_NE(after.st_ino, before.st_ino) << "replaced";
            }
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_nlink, before.st_nlink);
            attributes.erase(CAPABILITIES);  // new bytes have none
            EXPECT_EQ(attributesOf(file), attributes);
            EXPECT_EQ(flagsOf(file), flags) << "flags kept";
            EXPECT_EQ(folder.entries(), names);
        }
    }
    if (!unchecked.empty()) GTEST_SKIP() << unchecked;
}

// A file that no new file can replace is written in place, as before: a file mounted over its
// name (a bind mount of another file of the same file system: no rename moves a mount point),
// a file on a file system without a free inode (a tmpfs of a few, all taken), and a file whose
// flags cannot be read (an I/O error; on a tmpfs, whose new files have no flags, a new file would
// show the none it was given). Each in a child with a mount namespace of its own, whose mounts end
// with it: the child makes them, saves, and checks the file (its inode too) and its folder.
TEST(Saves, InPlaceWhereNoFileCanReplace)
{
    configureAndDecode();
    enum Mount { BIND, FULL_TMPFS, FLAGS_UNREAD };
    const char* const mount_text[] = {"a file mounted over its name", "a tmpfs without a free inode",
                                      "a file with a flag on a tmpfs (whose new files have none), its flags unread"};
    std::string unchecked;
    for (const Mount m : {BIND, FULL_TMPFS, FLAGS_UNREAD}) {
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(mount_text[m]) + ", " + s.what);
            const std::string bytes = written(s);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_mounts");
            const std::string dir = folder / "mounted";
            const std::string file = dir + "/saved" + ext;
            ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
            if (m == BIND) {
                writeFile(file, OLDER);
                writeFile(dir + "/source" + ext, OLDER);
            }
            Names entries;  // in the child: the folder and the file as the save finds them
            ino_t inode = 0;
            const auto mountFailed = [](Answer& a, const std::string& what) {
                put(errno == EPERM ? a.unable : a.found, "may not " + what + ": " + std::strerror(errno));
            };
            const ChildStep before = [&](Answer& a) {
                if (::unshare(CLONE_NEWNS) != 0) return mountFailed(a, "make a mount namespace");
                if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                    return mountFailed(a, "make the mounts private");
                if (m == BIND) {
                    if (::mount((dir + "/source" + ext).c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)
                        return mountFailed(a, "bind a file");
                } else if (m == FLAGS_UNREAD) {
                    if (::mount("saves", dir.c_str(), "tmpfs", 0, "size=4m") != 0)
                        return mountFailed(a, "mount a tmpfs");
                    if (!writeInChild(file, OLDER)) return put(a.found, "no file on the tmpfs");
                    if (!setFlags(file, FS_NODUMP_FL))
                        return put(a.unable, std::string("no flags on a tmpfs: ") + std::strerror(errno));
                    // The save's first read of the old file's flags fails (an I/O error).
                    (new callinj::Armed)->fail(callinj::Call::GETFLAGS, EIO, 1);
                } else {
                    if (::mount("saves", dir.c_str(), "tmpfs", 0, "nr_inodes=8,size=4m") != 0)
                        return mountFailed(a, "mount a tmpfs");
                    if (!writeInChild(file, OLDER)) return put(a.found, "no file on the tmpfs");
                    for (int i = 0;; ++i) {
                        if (i == 64) return put(a.found, "the tmpfs took 64 files");
                        const int fd = ::open((dir + "/f" + std::to_string(i)).c_str(),
                                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                        if (fd < 0 && errno == ENOSPC) break;
                        if (fd < 0) return put(a.found, std::string("no file on the tmpfs: ") + std::strerror(errno));
                        ::close(fd);
                    }
                }
                entries = folderEntries(dir);
                inode = inodeOf(file);
            };
            const ChildStep after = [&](Answer& a) {
                if (readFile(file) != bytes) return put(a.found, "the file does not hold the save's bytes");
                if (inodeOf(file) != inode) return put(a.found, "the file was replaced, not written in place");
                if (m == FLAGS_UNREAD && (flagsOf(file) & FS_NODUMP_FL) == 0) return put(a.found, "the flag is gone");
                if (folderEntries(dir) != entries) put(a.found, "the folder holds " + joined(folderEntries(dir)));
            };
            const Answer a = inChild(s, dir + "/saved", ChildLimits{}, before, after);
            if (a.unable[0] != '\0') {
                cannotCheck(&unchecked, mount_text[m], a.unable);
                break;
            }
            EXPECT_STREQ(a.found, "");
            EXPECT_EQ(a.ret, ORVO_RET_SUCCESS) << a.text;
        }
    }
    if (!unchecked.empty()) GTEST_SKIP() << unchecked;
}

// A name as long as a path may be less what a hidden name beside it adds: 4085 bytes with the
// extension, of folders nested in the test folder. The save looks the name up once and works
// from its folder, so the longer path of a hidden file costs nothing: saved to a new name, then
// over the file, with nothing else left in the folder. So is a last part as long as a name may be,
// whose file a new one replaces.
TEST(Saves, LongestName)
{
    configureAndDecode();
    constexpr size_t NAME_BYTES = 4085;
    for (const Save& s : saves()) {
        SCOPED_TRACE(s.what);
        const std::string bytes = written(s);
        const std::string base = std::string("/saved") + s.extension;
        ScratchFolder folder("saves_long");
        ASSERT_EQ(folder.path()[0], '/');
        ASSERT_LT(folder.path().size() + base.size() + 256, NAME_BYTES);
        // Folders of at most 255 bytes, each with its '/', fill the bytes between.
        const size_t between = NAME_BYTES - folder.path().size() - base.size();
        const size_t count = (between + 255) / 256;
        std::string dir = folder.path();
        for (size_t i = 0; i < count; ++i) {
            dir += "/" + std::string((between - count) / count + (i < (between - count) % count), 'd');
            ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0) << std::strerror(errno);
        }
        const std::string name = dir + base;
        ASSERT_EQ(name.size(), NAME_BYTES);
        for (const char* when : {"to a new name", "over the file"}) {
            EXPECT_EQ(s.call(name.substr(0, name.size() - std::strlen(s.extension)).c_str()), ORVO_RET_SUCCESS)
                << when << ": " << s.error();
            EXPECT_TRUE(readFile(name) == bytes) << when;
            EXPECT_EQ(folderEntries(dir), Names{base.substr(1)}) << when;
        }
        // A last part of as many bytes as a name may have, with the extension: saved to a new name,
        // and over the file, which a new file replaces (its hidden name keeps a part of the name).
        const std::string longest = folder / std::string(NAME_MAX - std::strlen(s.extension), 'n');
        const std::string longest_name = longest + s.extension;
        ino_t made = 0;
        for (const char* when : {"to a new name", "over the file"}) {
            EXPECT_EQ(s.call(longest.c_str()), ORVO_RET_SUCCESS) << when << ": " << s.error();
            EXPECT_TRUE(readFile(longest_name) == bytes) << when;
            if (made != 0) {
                EXPECT_NE(inodeOf(longest_name), made) << "replaced";
            }
            made = inodeOf(longest_name);
            const Names entries = folder.entries();
            EXPECT_EQ(entries.size(), 2u) << when;
            EXPECT_EQ(entries.back(), longest_name.substr(folder.path().size() + 1)) << when;
        }
        // A last part that the extension makes longer than a name may be is refused, as an open
        // refuses it.
        const std::string too_long = folder / std::string(NAME_MAX + 1 - std::strlen(s.extension), 'n');
        EXPECT_TRUE(refused(s, s.call(too_long.c_str()))) << s.error();
        EXPECT_EQ(s.error(), s.open_text);
        // So is a name whose folder part is longer than a path may be (twice); nothing is made.
        std::string deep = folder.path();
        while (deep.size() < 2 * PATH_MAX) deep += "/.";
        EXPECT_TRUE(refused(s, s.call((deep + "/saved").c_str()))) << s.error();
        EXPECT_EQ(s.error(), s.open_text);
        EXPECT_EQ(folder.entries().size(), 2u);
    }
}

// A thread that changes the working folder between two folders as fast as it can, until it is
// stopped (a minute at most); at the end the working folder is the one before. It starts in
// the first folder.
class FolderChanger {
public:
    FolderChanger(const std::string& a, const std::string& b) : home_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC))
    {
        if (::chdir(a.c_str()) != 0) return;
        thread_ = std::thread([this, a, b] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            for (unsigned i = 1; !stop_ && ((i & 1023) != 0 || std::chrono::steady_clock::now() < end); ++i)
                changes_ += ::chdir((i & 1 ? b : a).c_str()) == 0;
        });
    }
    ~FolderChanger()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (home_ >= 0) {
            EXPECT_EQ(::fchdir(home_), 0);
            ::close(home_);
        }
    }
    FolderChanger(const FolderChanger&) = delete;
    FolderChanger& operator=(const FolderChanger&) = delete;

    bool running() const { return home_ >= 0 && thread_.joinable(); }
    unsigned changes() const { return changes_; }

private:
    int home_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<unsigned> changes_{0};
};

// A relative name while another thread changes the working folder: each save takes the folder
// it found the name in for all its steps, so every save succeeds, no hidden file stays, and the
// file in either folder holds exactly the save's bytes.
TEST(Saves, WorkingFolderChangedMeanwhile)
{
    configureAndDecode();
    constexpr int SAVES = 400;
    for (const Save& s : saves()) {
        SCOPED_TRACE(s.what);
        const std::string bytes = written(s);
        const std::string file = std::string("saved") + s.extension;
        ScratchFolder folder("saves_chdir");
        const std::string dirs[] = {folder / "a", folder / "b"};
        for (const std::string& d : dirs) ASSERT_EQ(::mkdir(d.c_str(), 0755), 0);
        int failed = 0;
        std::string first_failure;
        unsigned changes = 0;
        {
            FolderChanger changer(dirs[0], dirs[1]);
            ASSERT_TRUE(changer.running());
            for (int i = 0; i < SAVES; ++i) {
                if (s.call("saved") != ORVO_RET_SUCCESS && failed++ == 0) first_failure = s.error();
            }
            changes = changer.changes();
        }
        EXPECT_EQ(failed, 0) << "of " << SAVES << " saves; the first: " << first_failure;
        EXPECT_GT(changes, 0u);
        for (const std::string& d : dirs) {
            const Names entries = folderEntries(d);
            EXPECT_TRUE(entries.empty() || entries == Names{file}) << d << " holds " << joined(entries);
            if (!entries.empty()) {
                EXPECT_TRUE(readFile(d + "/" + file) == bytes) << d;
            }
        }
    }
}

// Several processes save one name over and over while the test process reads it: each save
// puts a whole file in place, so every read gives exactly what a save writes (all write the
// same bytes), never a cut or empty file, the last save leaves its file whole, no hidden file
// stays, and every save succeeds. So also while a reader (as a user who may only read the file,
// where the test runs as root) holds a read lock of the turn's byte of each file that comes under
// the name, so that no save gets a turn.
TEST(Saves, ConcurrentSavesLeaveReadersWholeFiles)
{
    configureAndDecode();
    constexpr int WRITERS = 6, READERS = 3;
    constexpr auto SAVING = std::chrono::milliseconds(1200);
    struct Tally {
        unsigned saves = 0, failed = 0;
        char first_failure[120] = "";
    };
    for (const bool read_locks : {false, true})
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(s.what) + (read_locks ? ", read locks of the turn's byte held" : ""));
            const std::string bytes = written(s);
            const std::string file = std::string("saved") + s.extension;
            ScratchFolder folder("saves_concurrent");
            const std::string name = folder / "saved";
            ASSERT_EQ(s.call(name.c_str()), ORVO_RET_SUCCESS) << s.error();  // a file from the first read on
            int fds[2];
            ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
            std::vector<pid_t> writers;
            for (int w = 0; w < WRITERS; ++w) {
                const pid_t pid = orvo_test::fork_tied();
                if (pid == 0) {
                    Tally t;
                    for (const auto end = std::chrono::steady_clock::now() + SAVING;
                         std::chrono::steady_clock::now() < end;) {
                        if (s.call(name.c_str()) == ORVO_RET_SUCCESS) ++t.saves;
                        else if (t.failed++ == 0) put(t.first_failure, s.error());
                    }
                    ::_exit(::write(fds[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t) ? 0 : 1);
                }
                if (pid > 0) writers.push_back(pid);
            }
            ::close(fds[1]);
            // Readers, each on a thread of its own, for as long as the writers save.
            struct Reads {
                unsigned count = 0, cut = 0;
                std::string first_cut;
            };
            std::vector<Reads> reads(READERS);
            {
                std::vector<std::thread> readers;
                const auto end = std::chrono::steady_clock::now() + SAVING;
                if (read_locks) {
                    readers.emplace_back([end, path = folder / file] {
                        if (::geteuid() == 0) ::setfsuid(OTHER_USER);  // this thread's alone
                        std::vector<int> held;
                        while (std::chrono::steady_clock::now() < end) {
                            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                            struct flock lock = {};
                            lock.l_type = F_RDLCK;
                            lock.l_whence = SEEK_SET;
                            lock.l_start = TURN_BYTE;
                            lock.l_len = 1;
                            if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0) held.push_back(fd);
                            else if (fd >= 0) ::close(fd);
                            if (held.size() > 64) {
                                ::close(held.front());
                                held.erase(held.begin());
                            }
                        }
                        for (const int fd : held) ::close(fd);
                    });
                }
                for (Reads& r : reads) {
                    readers.emplace_back([&r, &bytes, end, path = folder / file] {
                        for (std::string got; std::chrono::steady_clock::now() < end; ++r.count) {
                            const bool opened = readInPieces(path, &got);
                            if ((!opened || got != bytes) && r.cut++ == 0)
                                r.first_cut = opened ? "gave " + std::to_string(got.size()) + " of " +
                                                           std::to_string(bytes.size()) + " bytes"
                                                     : std::string("found no file: ") + std::strerror(errno);
                        }
                    });
                }
                for (std::thread& t : readers) t.join();
            }
            Reads all_reads;
            for (const Reads& r : reads) {
                all_reads.count += r.count;
                if (all_reads.cut == 0) all_reads.first_cut = r.first_cut;
                all_reads.cut += r.cut;
            }
            Tally all;
            int answered = 0;
            for (struct pollfd p = {fds[0], POLLIN, 0}; answered < WRITERS && ::poll(&p, 1, 60000) == 1; ++answered) {
                Tally t;
                if (::read(fds[0], &t, sizeof t) != static_cast<ssize_t>(sizeof t)) break;
                all.saves += t.saves;
                if (all.failed == 0) put(all.first_failure, t.first_failure);
                all.failed += t.failed;
            }
            ::close(fds[0]);
            for (const pid_t pid : writers) {
                ::kill(pid, SIGKILL);  // ended already, unless it hangs
                ::waitpid(pid, nullptr, 0);
            }
            std::printf("%s: %u reads while %d processes saved %u times\n", s.what, all_reads.count, WRITERS,
                        all.saves);
            EXPECT_EQ(answered, WRITERS);
            EXPECT_EQ(all.failed, 0u) << all.first_failure;
            EXPECT_EQ(all_reads.cut, 0u) << "of " << all_reads.count << " reads; the first cut one "
                                         << all_reads.first_cut;
            EXPECT_GT(all_reads.count, 0u);
            EXPECT_TRUE(readFile(folder / file) == bytes);
            EXPECT_EQ(folder.entries(), Names{file});
        }
}

// A file call of the save that fails (an I/O error of fstat, fstatat, statx, openat, fcntl,
// ftruncate, renameat2, sync_file_range, flistxattr or the stream's fclose, at the n-th call of its
// kind, for every n the save reaches) never gives a success that is none: the save either
// succeeds, with every name of the file holding exactly its bytes, or fails with a text, the older
// file byte for byte as it was (no file for a new name; a file written in place holds what was
// written when the close fails); the folder holds nothing else either way (but the older file
// under the hidden name, whole, where the save could not look at that name to remove it). A
// failure of ftruncate, renameat2, sync_file_range or fclose always fails the save: without it
// the save is not whole, in place, or on the disk. Over a file of two names (written in place), a
// file of one name (replaced) and to a new name. Every kind fails some save's call.
TEST(Saves, FailingFileCallsLeaveNoHalfSave)
{
    configureAndDecode();
    using callinj::Call;
    enum Target { TWO_NAMES, ONE_NAME, NEW_NAME };
    const char* const target_text[] = {"over a file of two names", "over a file", "to a new name"};
    const struct {
        Call call;
        const char* text;
        bool fails_save;  // whenever it fails
    } failing[] = {{Call::FSTAT, "fstat", false},           {Call::FSTATAT, "fstatat", false},
                   {Call::STATX, "statx", false},           {Call::OPENAT, "openat", false},
                   {Call::FCNTL, "fcntl", false},           {Call::FTRUNCATE, "ftruncate", true},
                   {Call::RENAMEAT2, "renameat2", true},    {Call::SYNC_FILE_RANGE, "sync_file_range", true},
                   {Call::FLISTXATTR, "flistxattr", false}, {Call::FCLOSE, "fclose", true}};
    std::vector<std::string> bytes;
    for (const Save& s : saves()) bytes.push_back(written(s));
    // Longer than every save: a file written and not cut shows the older file's tail.
    std::string older = OLDER;
    for (const std::string& b : bytes)
        while (older.size() <= b.size()) older += OLDER;
    for (const auto& f : failing) {
        unsigned failed_saves = 0, most = 0;  // saves with a failing call; calls of the save that made most
        for (const Target t : {TWO_NAMES, ONE_NAME, NEW_NAME}) {
            for (size_t i = 0; i < saves().size(); ++i) {
                const Save& s = saves()[i];
                const std::string ext = s.extension;
                for (unsigned n = 1;; ++n) {
                    SCOPED_TRACE(std::string(s.what) + ", " + target_text[t] + ", " + f.text + " call " +
                                 std::to_string(n) + " failing");
                    ASSERT_LE(n, 64u) << "the save keeps calling " << f.text;
                    ScratchFolder folder("saves_failing_calls");
                    Names names;
                    if (t != NEW_NAME) {
                        names.push_back("saved" + ext);
                        writeFile(folder / names[0], older);
                    }
                    if (t == TWO_NAMES) {
                        names.push_back("second" + ext);
                        ASSERT_EQ(::link((folder / names[0]).c_str(), (folder / names[1]).c_str()), 0);
                    }
                    orvo_return_et ret;
                    unsigned made;
                    {
                        callinj::Armed armed;
                        armed.fail(f.call, EIO, n);
                        ret = s.call((folder / "saved").c_str());
                        made = callinj::calls(f.call);
                    }
                    const bool fired = made >= n;
                    Names entries = folder.entries();
                    // The first look at the name and the open of its folder: a name that cannot be
                    // looked at is refused, as an open refuses it.
                    const bool first = n == 1 && (f.call == Call::FSTATAT || f.call == Call::OPENAT);
                    if (ret == ORVO_RET_SUCCESS) {
                        EXPECT_FALSE(fired && (f.fails_save || first)) << "answered success";
                        if (t == NEW_NAME) names.push_back("saved" + ext);
                        for (const std::string& name : names) EXPECT_TRUE(readFile(folder / name) == bytes[i]) << name;
                        if (fired && !entries.empty() && hiddenBeside(entries.front(), ext)) {
                            EXPECT_TRUE(readFile(folder / entries.front()) == older) << entries.front();
                            entries.erase(entries.begin());
                        }
                    } else {
                        EXPECT_TRUE(fired) << "failed with no failing call: " << s.error();
                        EXPECT_NE(s.error(), "");
                        // A file written in place whose stream's close failed holds what was written.
                        const bool written_in_place = t == TWO_NAMES && f.call == Call::FCLOSE;
                        for (const std::string& name : names) {
                            const std::string b = readFile(folder / name);
                            EXPECT_TRUE(b == older || (written_in_place && b == bytes[i])) << name;
                        }
                    }
                    EXPECT_EQ(entries, names);
                    most = std::max(most, made);
                    if (!fired) break;
                    ++failed_saves;
                }
            }
        }
        std::printf("%s: %u saves with a failing call, up to %u calls in a save\n", f.text, failed_saves, most);
        EXPECT_GT(failed_saves, 0u) << "no save called " << f.text;
    }

    // The look at the name when the save puts its file in place fails (an I/O error): a name that
    // cannot be looked at is no name gone, so the save fails, and the older file stays whole.
    for (size_t i = 0; i < saves().size(); ++i) {
        const Save& s = saves()[i];
        const std::string ext = s.extension;
        SCOPED_TRACE(std::string(s.what) + ", the look at the name failing as the save puts its file in place");
        ScratchFolder folder("saves_failing_look");
        const std::string file = folder / ("saved" + ext);
        writeFile(file, older);
        orvo_return_et ret;
        bool failed = false;
        {
            callinj::Armed armed;
            std::function<void(const char*)> look = [&](const char* path) {
                bool placing = false;
                for (const std::string& n : folder.entries()) placing = placing || hiddenBeside(n, ext);
                if (placing && path != nullptr && path == "saved" + ext) {
                    armed.fail(Call::FSTATAT, EIO, callinj::calls(Call::FSTATAT));
                    failed = true;
                    return;
                }
                armed.hook(Call::FSTATAT, look, callinj::calls(Call::FSTATAT) + 1);
            };
            armed.hook(Call::FSTATAT, look, 1);
            ret = s.call(file.c_str());
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(ret, s.write_ret);
        EXPECT_EQ(s.error(), s.write_text);
        EXPECT_TRUE(readFile(file) == older);
        EXPECT_EQ(folder.entries(), Names{"saved" + ext});
    }
}

// Another process changes the name while a save is under way, right before each file call the
// save makes, and the save writes the file its open opened, and no other: in place, or replaced
// by a new file that took its owner and mode. A file it did not open keeps its bytes, owner, mode
// and inode, and nothing else stays in the folders.
// - Another user repoints a link of that user's own that root's save goes through, in the user's
//   own folder (where the system follows it for root), from root's private file to one of the
//   user's, and back: one of the two files gets the save, with its own owner and mode.
// - A file replaced by a link to another file: the save writes the file the link leads to (as an
//   open would), or, changed after the save put its file in place, nothing more; the link stays.
// - The file moved aside and a link to it put under the name: a link is no file the save opened,
//   even where it leads to it; the save writes the file moved aside, and the link stays.
// - Another file put under the name (another program's save): the save replaces that file with
//   one of its owner and mode, or, changed after the save put its file in place, leaves it.
TEST(Saves, NameChangedMeanwhileWritesTheFileOpened)
{
    configureAndDecode();
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const size_t descriptors = folderEntries("/proc/self/fd").size();
    std::string unchecked;
    for (const Save& s : saves()) {
        const std::string bytes = written(s);
        const std::string ext = s.extension;
        ScratchFolder folder("saves_name_changed");
        const std::string run = folder / "run";

        if (::geteuid() != 0) {
            unchecked = "another user's link: only root may give files to two users";
        } else {
            SCOPED_TRACE(std::string(s.what) + ", another user's link to root's private file");
            linkFlippedAtEveryCall(s, bytes, run, LinkFlip{0755, 0, false});
        }

        {
            SCOPED_TRACE(std::string(s.what) + ", a file replaced by a link");
            const std::string file = run + "/saved" + ext, other = run + "/other" + ext;
            // Longer than the save: the file written in place and not cut shows its tail.
            std::string other_bytes;
            while (other_bytes.size() <= bytes.size()) other_bytes += "the file the link leads to\n";
            Entry file_before, other_before;
            const auto lay = [&] {
                folderAnew(run);
                makeFile(file, OLDER, ::geteuid(), 0640);
                makeFile(other, other_bytes, ::geteuid(), 0604);
                file_before = entryOf(file);
                other_before = entryOf(other);
            };
            const auto change = [&] { putLink("other" + ext, file, ::geteuid()); };
            changedAtEveryCall(s, run + "/saved", lay, change, [&](orvo_return_et ret, bool changed) {
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                const Entry f = entryOf(file), o = entryOf(other);
                if (!changed) {
                    EXPECT_TRUE(f.bytes == bytes && f.sameButBytes(file_before)) << f;
                    EXPECT_EQ(o, other_before);
                } else {
                    EXPECT_EQ(linkOf(file), "other" + ext) << "the link stays";
                    EXPECT_TRUE(o == other_before || (o.bytes == bytes && o.sameButBytes(other_before))) << o;
                }
                EXPECT_EQ(folderEntries(run), (Names{"other" + ext, "saved" + ext}));
            });
        }

        {
            SCOPED_TRACE(std::string(s.what) + ", a file replaced by a link to a name not there yet");
            const std::string file = run + "/saved" + ext, made = run + "/made" + ext;
            const auto lay = [&] {
                folderAnew(run);
                makeFile(file, OLDER, ::geteuid(), 0640);
            };
            const auto change = [&] { putLink("made" + ext, file, ::geteuid()); };
            changedAtEveryCall(s, run + "/saved", lay, change, [&](orvo_return_et ret, bool changed) {
                // The save makes the file where the link leads, as an open would then, or wrote the
                // file before the link came.
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                if (!changed) {
                    EXPECT_TRUE(readFile(file) == bytes);
                    return;
                }
                EXPECT_EQ(linkOf(file), "made" + ext) << "the link stays";
                const Entry m = entryOf(made);
                EXPECT_TRUE(m.ino == 0 || m.bytes == bytes) << m;
            });
        }

        {
            SCOPED_TRACE(std::string(s.what) + ", the file moved aside and a link to it put under the name");
            const std::string file = run + "/saved" + ext, aside = run + "/aside" + ext;
            Entry file_before;
            const auto lay = [&] {
                folderAnew(run);
                makeFile(file, OLDER, ::geteuid(), 0640);
                file_before = entryOf(file);
            };
            const auto change = [&] {
                if (::rename(file.c_str(), aside.c_str()) == 0) putLink("aside" + ext, file, ::geteuid());
            };
            changedAtEveryCall(s, run + "/saved", lay, change, [&](orvo_return_et ret, bool changed) {
                // A link under the name is no file the save opened, even where it leads to that file:
                // the save writes the file it leads to, as an open would then, and the link stays.
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                const Entry f = entryOf(changed ? aside : file);
                EXPECT_TRUE(f.bytes == bytes && f.sameButBytes(file_before)) << f;
                if (changed) {
                    EXPECT_EQ(linkOf(file), "aside" + ext) << "the link stays";
                }
                EXPECT_EQ(folderEntries(run), changed ? (Names{"aside" + ext, "saved" + ext}) : Names{"saved" + ext});
            });
        }

        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(s.what) + ", another file put under the name" +
                         (link ? ", which was a link to a file" : ""));
            // The name, the file it leads to (itself, or the link's target), and the other file.
            const std::string name = run + "/saved" + ext, file = run + (link ? "/target" : "/saved") + ext;
            const std::string other = run + "/other" + ext;
            Entry file_before, other_before;
            const auto lay = [&] {
                folderAnew(run);
                makeFile(file, OLDER, ::geteuid(), 0640);
                makeFile(other, "another program's file\n", ::geteuid(), 0604);
                if (link) {
                    ASSERT_EQ(::symlink(("target" + ext).c_str(), name.c_str()), 0);
                }
                file_before = entryOf(file);
                other_before = entryOf(other);
            };
            const auto change = [&] { ::rename(other.c_str(), name.c_str()); };
            changedAtEveryCall(s, run + "/saved", lay, change, [&](orvo_return_et ret, bool changed) {
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                const Entry n = entryOf(name), f = entryOf(file);
                // The file the save opened got its bytes and kept its owner and mode; the other
                // file, put there after the save put its file in place, stays as it was.
                const bool file_written = f.bytes == bytes && f.sameButBytes(file_before);
                const bool other_written = n.bytes == bytes && n.sameButBytes(other_before);
                if (!changed) {
                    EXPECT_TRUE(file_written) << f;
                } else if (link) {
                    EXPECT_TRUE((file_written && n == other_before) || (other_written && f == file_before))
                        << "the link's file: " << f << "; the name: " << n;
                } else {
                    EXPECT_TRUE(other_written || n == other_before) << n;
                }
                Names entries{"saved" + ext};
                if (link) entries.push_back("target" + ext);
                if (!changed) entries.insert(entries.begin(), "other" + ext);
                EXPECT_EQ(folderEntries(run), entries);
            });
        }

        {
            SCOPED_TRACE(std::string(s.what) + ", the file removed");
            const std::string file = run + "/saved" + ext;
            Entry file_before;
            // Whether the file removed held the save's bytes already (the save had put its file in
            // place).
            bool removed_saved = false;
            const auto lay = [&] {
                folderAnew(run);
                makeFile(file, OLDER, ::geteuid(), 0640);
                file_before = entryOf(file);
                removed_saved = false;
            };
            const auto change = [&] {
                removed_saved = readFile(file) == bytes;
                ::unlink(file.c_str());
            };
            changedAtEveryCall(s, run + "/saved", lay, change, [&](orvo_return_et ret, bool changed) {
                // The file the save opened lost its name: the save's file takes the free name, with
                // the owner and mode of the file it was to replace; or the removal came before the
                // save looked (a new file, with the mode an open gives), or after the save's file
                // was in place: only then is there no file. Nothing else stays.
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                const Entry f = entryOf(file);
                const bool new_file = madeAsAnOpen(f, mask);
                if (changed && f.mode == 0) {
                    EXPECT_TRUE(removed_saved) << "the save answered success and left no file";
                    EXPECT_EQ(folderEntries(run), Names{});
                } else {
                    EXPECT_TRUE(f.bytes == bytes && (f.sameButBytes(file_before) || (changed && new_file))) << f;
                    EXPECT_EQ(folderEntries(run), Names{"saved" + ext});
                }
            });
        }

        // Two changes: another file put under the name right before the save trades names with
        // the file it opened (it gets its name back), and then, right before each later file call
        // of the save, removed or replaced by a third file. The save decides on what it finds,
        // and the name ends holding the save's bytes with the owner and mode of a file the save
        // opened (a free name takes the save's file as it was given them; a file made anew, with
        // the mode an open gives, only where the name went right before an open, which makes it
        // as an open does), or, where the change came after the save put its file in place, the
        // third file as it was, or nothing. A save whose own file went from the name before it
        // gave the other file its name back fails: what it took stays whole under the hidden
        // name, and the name holds the third file, whole, or nothing (the other file where the
        // third came right before the trade back).
        for (const bool third : {false, true}) {
            SCOPED_TRACE(std::string(s.what) + ", another file put under the name as the save trades names, " +
                         (third ? "a third put there" : "removed") + " before the n-th call after");
            const std::string file = run + "/saved" + ext, other = run + "/other" + ext;
            const std::string third_file = run + "/third" + ext;
            atEveryCall([&](callinj::Call kind, unsigned n) {
                folderAnew(run);
                makeFile(file, OLDER, ::geteuid(), 0640);
                makeFile(other, "another program's file\n", ::geteuid(), 0604);
                if (third) makeFile(third_file, "a third program's file\n", ::geteuid(), 0606);
                const Entry file_before = entryOf(file), other_before = entryOf(other);
                const Entry third_before = entryOf(third_file);
                bool put = false, changed = false;
                orvo_return_et ret;
                {
                    callinj::Armed armed;
                    armed.hook(callinj::Call::RENAMEAT2, [&] {
                        put = ::rename(other.c_str(), file.c_str()) == 0;
                        const auto change = [&] {
                            changed =
                                third ? ::rename(third_file.c_str(), file.c_str()) == 0 : ::unlink(file.c_str()) == 0;
                        };
                        armed.hook(kind, change, callinj::calls(kind) + n);
                    });
                    ret = s.call(file.c_str());
                }
                EXPECT_TRUE(put) << "the save traded no names";
                const Entry f = entryOf(file);
                Names entries = folderEntries(run);
                if (third && !changed) {
                    EXPECT_EQ(entryOf(third_file), third_before);
                    entries.erase(std::remove(entries.begin(), entries.end(), "third" + ext), entries.end());
                }
                if (ret != ORVO_RET_SUCCESS) {
                    EXPECT_EQ(ret, s.write_ret);
                    EXPECT_EQ(s.error(), s.write_text);
                    // What the save took stays whole under the hidden name.
                    const std::string hidden = entries.empty() ? "" : entries.front();
                    EXPECT_TRUE(hiddenBeside(hidden, ext)) << joined(entries);
                    const Entry h = entryOf(run + "/" + hidden);
                    EXPECT_TRUE(h == other_before || h == third_before) << "what the save took, whole: " << h;
                    if (!entries.empty()) entries.erase(entries.begin());
                    EXPECT_TRUE(entries.empty() || (entries == Names{"saved" + ext} && !(f == h) &&
                                                    (f == other_before || f == third_before)))
                        << "the name: " << f;
                    // Only a change right before the trade back itself can have the save trade
                    // names with the third file: else the save, finding its own file gone from
                    // the name, leaves both names as they are.
                    if (kind != callinj::Call::RENAMEAT2) {
                        EXPECT_EQ(h, other_before) << "under the hidden name";
                        EXPECT_TRUE(third ? f == third_before : f.mode == 0) << "the name: " << f;
                    }
                } else if (f.mode == 0) {
                    EXPECT_TRUE(changed && !third);
                    EXPECT_EQ(entries, Names{});
                } else {
                    const bool made_by_an_open = kind == callinj::Call::OPENAT && madeAsAnOpen(f, mask);
                    const bool written =
                        f.bytes == bytes && (f.sameButBytes(file_before) || f.sameButBytes(other_before) ||
                                             f.sameButBytes(third_before) || made_by_an_open);
                    EXPECT_TRUE(written || (changed && f == third_before)) << f;
                    EXPECT_EQ(entries, Names{"saved" + ext});
                }
                return changed;
            });
        }

        // Another file, of another mode each time, put under the name right before every fstatat
        // of the save: the save keeps finding a file that others may open than those its own file
        // was given to, and makes its file anew for each, a few times, and then gives up with the
        // write failure's text. The name holds the last file put there; no file of the save's
        // stays.
        {
            SCOPED_TRACE(std::string(s.what) + ", a file of another mode put under the name before every fstatat");
            const std::string file = run + "/saved" + ext, next = run + "/next" + ext;
            folderAnew(run);
            makeFile(file, OLDER, ::geteuid(), 0640);
            unsigned put = 0;
            orvo_return_et ret;
            {
                callinj::Armed armed;
                std::function<void()> putAnother = [&] {
                    writeFile(next, "another file, " + std::to_string(put) + "\n");
                    // Five modes that only the owner may write: two files a save meets one after
                    // the other (3 or 4 fstatat apart) never have the same.
                    const mode_t modes[] = {0600, 0604, 0640, 0644, 0700};
                    if (::chmod(next.c_str(), modes[put % 5]) == 0 && ::rename(next.c_str(), file.c_str()) == 0) ++put;
                    if (put < 500) {
                        armed.hook(callinj::Call::FSTATAT, putAnother, callinj::calls(callinj::Call::FSTATAT) + 1);
                    }
                };
                armed.hook(callinj::Call::FSTATAT, putAnother, 1);
                ret = s.call(file.c_str());
            }
            EXPECT_EQ(ret, s.write_ret);
            EXPECT_EQ(s.error(), s.write_text);
            EXPECT_LT(put, 100u) << "files put under the name before the save gave up";
            EXPECT_EQ(readFile(file).rfind("another file, ", 0), 0u);
            EXPECT_EQ(folderEntries(run), Names{"saved" + ext});
        }

        // A link to a name not there yet put where the file was (the file moved aside) right before
        // each file call of the save until it hands its file to the disk, and the file put back
        // right before the call after it: the save never opens through the link (the open that
        // may make a file follows none), so nothing is made where it leads, and the save writes
        // the file.
        {
            SCOPED_TRACE(std::string(s.what) + ", a link put at the name and taken away at the next call");
            const std::string file = run + "/saved" + ext, aside = run + "/aside" + ext;
            atEveryCall([&](callinj::Call kind, unsigned n) {
                folderAnew(run);
                makeFile(file, OLDER, ::geteuid(), 0640);
                const Entry file_before = entryOf(file);
                bool put = false, back = false;
                orvo_return_et ret;
                {
                    callinj::Armed armed;
                    const std::function<void()> putBack = [&] {
                        if (!put || back) return;
                        back = ::unlink(file.c_str()) == 0 && ::rename(aside.c_str(), file.c_str()) == 0;
                    };
                    armed.hook(
                        kind,
                        [&] {
                            if (callinj::calls(callinj::Call::SYNC_FILE_RANGE) > 0) return;  // at the commit
                            put =
                                ::rename(file.c_str(), aside.c_str()) == 0 && putLink("made" + ext, file, ::geteuid());
                            for (int k = 0; k < callinj::CALL_KINDS; ++k) {
                                const auto next = static_cast<callinj::Call>(k);
                                armed.hook(next, putBack, callinj::calls(next) + 1);
                            }
                        },
                        n);
                    ret = s.call(file.c_str());
                    putBack();
                }
                EXPECT_TRUE(!put || back) << "the file was not put back";
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                const Entry f = entryOf(file);
                EXPECT_TRUE(f.bytes == bytes && f.sameButBytes(file_before)) << f;
                EXPECT_EQ(folderEntries(run), Names{"saved" + ext});
                return put;
            });
        }

        // Another file put under the name right before the save trades names: the save gives it its
        // name back and makes its file anew for it (a file of another mode), or writes it in place
        // (a file of two names), and the copy of its bytes fails (the file cannot be cut, a read of
        // the save's file or a write fails, a close tells of a write that failed, as on NFS, or the
        // file made anew cannot be handed to the disk): the save fails with the write failure's
        // text, the other file keeps its owner, mode and names (and its bytes, where made anew), and
        // no file of the save's stays. A read or a write interrupted by a signal (EINTR) is made
        // again: the save is done, and the other file's names hold its bytes.
        const struct {
            callinj::Call call;
            int error;
            unsigned nth;
        } copy_failing[] = {{callinj::Call::FTRUNCATE, EIO, 0},       {callinj::Call::PREAD, EIO, 0},
                            {callinj::Call::WRITE, EIO, 0},           {callinj::Call::CLOSE, EIO, 0},
                            {callinj::Call::SYNC_FILE_RANGE, EIO, 2}, {callinj::Call::PREAD, EINTR, 1},
                            {callinj::Call::WRITE, EINTR, 1}};
        for (const bool two_names : {false, true}) {
            for (const auto& f : copy_failing) {
                if (two_names && f.call == callinj::Call::SYNC_FILE_RANGE) continue;  // written in place
                SCOPED_TRACE(std::string(s.what) + ", a file of " + (two_names ? "two names" : "another mode") +
                             " put under the name, its copy's " + CALL_TEXT[static_cast<int>(f.call)] +
                             (f.error == EINTR ? " interrupted" : " failing"));
                const std::string file = run + "/saved" + ext, other = run + "/other" + ext;
                folderAnew(run);
                makeFile(file, OLDER, ::geteuid(), 0640);
                makeFile(other, "another program's file\n", ::geteuid(), 0604);
                if (two_names) {
                    ASSERT_EQ(::link(other.c_str(), (run + "/second" + ext).c_str()), 0);
                }
                const Entry other_before = entryOf(other);
                orvo_return_et ret;
                unsigned copies;
                {
                    callinj::Armed armed;
                    armed.hook(callinj::Call::RENAMEAT2, [&] { ::rename(other.c_str(), file.c_str()); });
                    armed.fail(f.call, f.error, f.nth);
                    ret = s.call(file.c_str());
                    copies = callinj::fired(f.call);
                }
                EXPECT_GE(copies, 1u) << "copies into the other file";
                const Entry o = entryOf(file);
                const Names names = two_names ? Names{"saved" + ext, "second" + ext} : Names{"saved" + ext};
                if (f.error == EINTR) {
                    EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                    EXPECT_TRUE(o.bytes == bytes && o.sameButBytes(other_before)) << o;
                    for (const std::string& n : names) EXPECT_TRUE(readFile(run + "/" + n) == bytes) << n;
                } else {
                    EXPECT_EQ(ret, s.write_ret);
                    EXPECT_EQ(s.error(), s.write_text);
                    EXPECT_TRUE(two_names ? o.sameButBytes(other_before) && o.ino == other_before.ino
                                          : o == other_before)
                        << o;
                }
                EXPECT_EQ(folderEntries(run), names);
            }
        }
    }
    EXPECT_EQ(folderEntries("/proc/self/fd").size(), descriptors) << "descriptors the saves left open";
    if (!unchecked.empty()) GTEST_SKIP() << unchecked;
}

// Another user who may write the folder renames root's private file (mode 600) over the save's
// hidden name, and another file of the user's over the name, right before each file call of
// root's save over that user's file (mode 666), in that user's folder; also where the save writes
// in place (fchmod refused) and removes the file it made beside the name, and where the save is to
// a new name on a file system that trades no names (the save's file takes it as a second name) and
// the user changes the hidden name alone. The save acts on its own file only through the
// descriptor it holds: the private file keeps its bytes, owner, mode, inode and one name (wherever
// the user put it), and no other file holds its bytes. The save succeeds with its bytes under the
// name, or fails with the write failure's text, and leaves no hidden file of its own. Or the user
// makes a second name of the save's hidden file (given the user's owner) and puts a link to it
// under the hidden name: the save looks at its hidden name without following a link, and a link
// put there before that look has it fail, with no link under the name.
TEST(Saves, HiddenNameChangedMeanwhile)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give files to two users";
    configureAndDecode();
    const struct {
        const char* what;
        bool over_a_file;  // else to a new name, which the user leaves free
        bool refused;      // fchmod: the file written in place
        bool trades;
        bool linked;  // the user makes a second name of the hidden file and puts a link to it there
    } ways[] = {
        {"over the user's file", true, false, true, false},
        {"over the user's file, fchmod refused: the file written in place", true, true, true, false},
        {"to a new name, on a file system that trades no names", false, false, false, false},
        {"over the user's file, a link to a second name of the hidden file put under it", true, false, true, true},
    };
    for (const auto& w : ways)
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(w.what) + ", " + s.what);
            const std::string bytes = written(s);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_hidden_changed");
            const std::string run = folder / "run";
            const std::string file = run + "/saved" + ext, secret = run + "/secret" + ext, mine = run + "/mine" + ext;
            const std::string second = run + "/second" + ext, link = run + "/link" + ext;
            const std::string secret_bytes = "root's private file\n", mine_bytes = "the user's other file\n";
            Entry secret_before;
            bool changed_saved = false;     // the name held the save's bytes when the user changed it
            ino_t user_file = 0;            // the user's file under the name, which the save opens
            bool linked_unwritten = false;  // the link put there before the save's file held its bytes
            const auto lay = [&] {
                folderAnew(run);
                ASSERT_EQ(::chown(run.c_str(), OTHER_USER, OTHER_USER), 0);
                if (w.over_a_file) makeFile(file, OLDER, OTHER_USER, 0666);
                makeFile(secret, secret_bytes, 0, 0600);
                makeFile(mine, mine_bytes, OTHER_USER, 0666);
                secret_before = entryOf(secret);
                changed_saved = false;
                user_file = w.over_a_file ? inodeOf(file) : 0;
                linked_unwritten = false;
            };
            const auto change = [&] {
                for (const std::string& n : folderEntries(run)) {
                    if (!hiddenBeside(n, ext)) continue;
                    changed_saved = readFile(file) == bytes;
                    if (w.linked) {
                        // While the hidden name holds the save's file (not the user's, which it
                        // traded names with), that file is the user's once the save gave it the
                        // user's owner: only then does it take a second name of theirs.
                        if (inodeOf(run + "/" + n) == user_file) continue;
                        const bool unwritten = readFile(run + "/" + n) != bytes;
                        asUser(OTHER_USER, OTHER_USER, [&] {
                            if (::link((run + "/" + n).c_str(), second.c_str()) == 0 &&
                                ::symlink(second.c_str(), link.c_str()) == 0 &&
                                ::rename(link.c_str(), (run + "/" + n).c_str()) == 0)
                                linked_unwritten = unwritten;
                        });
                        continue;
                    }
                    ::rename(secret.c_str(), (run + "/" + n).c_str());
                    if (w.over_a_file) ::rename(mine.c_str(), file.c_str());
                }
            };
            changedAtEveryCall(
                s, run + "/saved", lay, change,
                [&](orvo_return_et ret, bool) {
                    unsigned found = 0;
                    for (const std::string& n : folderEntries(run)) {
                        const Entry e = entryOf(run + "/" + n);
                        if (e.ino == secret_before.ino) {
                            ++found;
                            EXPECT_EQ(e, secret_before) << "root's private file, as " << n;
                        } else {
                            EXPECT_FALSE(e.bytes == secret_bytes) << n << " holds root's private file: " << e;
                        }
                        // What the user put under the hidden name may stay there; no file of the save's does.
                        if (hiddenBeside(n, ext)) {
                            EXPECT_FALSE(e.bytes == bytes) << "a hidden file of the save's: " << n;
                        }
                    }
                    EXPECT_EQ(found, 1u) << "names of root's private file";
                    // A link put under the hidden name before the save looks at it for the last time (here,
                    // before its file holds all its bytes) is no file of the save's: the save fails, and
                    // puts no link under the name.
                    const Entry saved = entryOf(file);
                    if (linked_unwritten) {
                        EXPECT_NE(ret, ORVO_RET_SUCCESS);
                        EXPECT_FALSE(S_ISLNK(saved.mode)) << saved;
                    }
                    // A save that writes in place writes the file it opened, which the user's file may have
                    // taken the name of.
                    if (ret == ORVO_RET_SUCCESS) {
                        EXPECT_TRUE(changed_saved || readFile(file) == bytes ||
                                    (w.refused && readFile(file) == mine_bytes))
                            << saved;
                    } else {
                        EXPECT_EQ(ret, s.write_ret);
                        EXPECT_EQ(s.error(), s.write_text);
                    }
                },
                [&w](callinj::Armed& armed) {
                    if (w.refused) armed.fail(callinj::Call::FCHMOD, EPERM);
                    if (!w.trades) armed.fail(callinj::Call::RENAMEAT2, EINVAL);
                });
        }
}

// Another user who may write the folder puts something under the hidden name right before root's
// save makes its file there: a link to root's private file in a folder of root's, or a file of
// the user's. The save makes its file only where nothing is (O_EXCL, which follows no link), under
// another hidden name: the private file keeps its bytes, the user's file and link stay as they
// are, and the save succeeds over the user's file and to a new name, with nothing else left. So
// where the user takes every hidden name the save tries: the save writes the file in place (a new
// name made under its name), and removes none of the user's names, which it did not make.
TEST(Saves, HiddenNameTakenBeforeTheSaveMakesIt)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give files to two users";
    configureAndDecode();
    for (const bool over_a_file : {true, false})
        for (const bool link : {true, false})
            for (const bool every : {false, true})
                for (const Save& s : saves()) {
                    SCOPED_TRACE(std::string(over_a_file ? "over the user's file, " : "to a new name, ") +
                                 (link ? "a link to root's private file" : "a file of the user's") + " put there" +
                                 (every ? " under every hidden name the save tries, " : ", ") + s.what);
                    const std::string bytes = written(s);
                    const std::string ext = s.extension;
                    ScratchFolder folder("saves_hidden_taken");
                    const std::string run = folder / "run", secret = folder / "private/secret";
                    ASSERT_EQ(::mkdir(run.c_str(), 0755), 0);
                    ASSERT_EQ(::chown(run.c_str(), OTHER_USER, OTHER_USER), 0);
                    ASSERT_EQ(::mkdir((folder / "private").c_str(), 0700), 0);
                    makeFile(secret, "root's private file\n", 0, 0600);
                    const Entry secret_before = entryOf(secret);
                    const std::string file = run + "/saved" + ext;
                    if (over_a_file) makeFile(file, OLDER, OTHER_USER, 0666);
                    const ino_t inode = inodeOf(file);
                    Names planted;  // the hidden names taken
                    orvo_return_et ret;
                    {
                        callinj::Armed armed;
                        std::function<void(const char*)> plant = [&](const char* path) {
                            const std::string name = path != nullptr ? path : "";
                            if (!hiddenBeside(name, ext) || every) {
                                armed.hook(callinj::Call::OPENAT, plant, callinj::calls(callinj::Call::OPENAT) + 1);
                                if (!hiddenBeside(name, ext)) return;
                            }
                            planted.push_back(name);
                            if (link) {
                                EXPECT_EQ(::symlink(secret.c_str(), (run + "/" + name).c_str()), 0);
                                EXPECT_EQ(::lchown((run + "/" + name).c_str(), OTHER_USER, OTHER_USER), 0);
                            } else {
                                makeFile(run + "/" + name, "the user's file\n", OTHER_USER, 0666);
                            }
                        };
                        armed.hook(callinj::Call::OPENAT, plant, 1);
                        ret = s.call((run + "/saved").c_str());
                    }
                    ASSERT_FALSE(planted.empty()) << "the save made no hidden file";
                    EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                    EXPECT_TRUE(readFile(file) == bytes);
                    if (over_a_file && every) {
                        // No hidden name left to make a file under: written in place.
                        EXPECT_EQ(inodeOf(file), inode) << "written in place";
                    } else if (over_a_file) {
                        EXPECT_NE(inodeOf(file), inode) << "replaced, by a file made under another hidden name";
                    }
                    EXPECT_EQ(entryOf(secret), secret_before) << "root's private file";
                    for (const std::string& p : planted) {
                        if (link) {
                            EXPECT_EQ(linkOf(run + "/" + p), secret) << p;
                        } else {
                            EXPECT_EQ(readFile(run + "/" + p), "the user's file\n") << p;
                        }
                    }
                    Names entries = planted;
                    entries.push_back("saved" + ext);
                    std::sort(entries.begin(), entries.end());
                    EXPECT_EQ(folderEntries(run), entries);
                }
}

// Another user (here with the rights of nobody and of the group users, checked by the system on the
// user's file system ids) opens the hidden file of root's save right before each file call, where
// it may, for writing (and writes bytes of their own into it, at once or right before the save's
// next fchmod) or else for reading, and keeps it open; then another file is put under the name, or
// a link to a name not there yet, or a link to a file of the same owner, group and mode in a folder
// the user cannot reach, or the user sets an attribute of theirs on the file. In the user's folder,
// over the user's or root's file. The save gives no one more than an open of the name would: no
// file the user keeps open becomes another's (it keeps its owner, group, mode and access list, or
// has no name left); the user's bytes go into no file the user may not write or reach, nor into
// one that runs with its owner's rights (set-user-ID, or file capabilities, which a write
// removes). The save succeeds with its bytes under the name, or fails with the write failure's
// text, and leaves no hidden file of its own.
TEST(Saves, HiddenFileKeptOpenByAnotherUser)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give files to two users and open one as another";
    configureAndDecode();
    constexpr gid_t GROUP = 100;     // users, the other user's group here
    constexpr uid_t THIRD_USER = 1;  // daemon (and its group)
    // AN_ATTRIBUTE: the user's, on the file opened; A_LINK_BEYOND_REACH: to a file like the one opened
    // (owner, group, mode) in a folder of root's that only root may enter.
    enum Put { A_FILE, A_DANGLING_LINK, A_LINK_BEYOND_REACH, AN_ATTRIBUTE };
    struct Case {
        const char* what;
        uid_t uid;  // the file saved over: owner, group, mode
        gid_t gid;
        mode_t mode;
        Put put;  // what is put under the name, and as a file its owner, group, mode, and attributes
        uid_t put_uid;
        gid_t put_gid;
        mode_t put_mode;
        bool put_access_list;
        bool put_capabilities;
        bool write_late;  // the user writes right before the save's next fchmod
    };
    const Case cases[] = {
        {"the user's file (666), root's private file put under the name", OTHER_USER, OTHER_USER, 0666, A_FILE, 0, 0,
         0600, false, false, false},
        {"the user's file (644), root's private file put under the name", OTHER_USER, OTHER_USER, 0644, A_FILE, 0, 0,
         0600, false, false, false},
        {"root's file (666), root's private file put under the name", 0, 0, 0666, A_FILE, 0, 0, 0600, false, false,
         false},
        {"the user's file (666), a link to a name not there yet put under the name", OTHER_USER, OTHER_USER, 0666,
         A_DANGLING_LINK, 0, 0, 0, false, false, false},
        {"root's file (644), root's file of another mode (640) put under the name", 0, 0, 0644, A_FILE, 0, 0, 0640,
         false, false, false},
        {"root's file (644), root's file with an access list put under the name", 0, 0, 0644, A_FILE, 0, 0, 0644, true,
         false, false},
        {"root's file (644), the user's file (644) put under the name", 0, 0, 0644, A_FILE, OTHER_USER, OTHER_USER,
         0644, false, false, false},
        {"root's private file (600), another of root's put under the name", 0, 0, 0600, A_FILE, 0, 0, 0600, false,
         false, false},
        {"root's file (755), root's program with file capabilities (755) put under the name", 0, 0, 0755, A_FILE, 0, 0,
         0755, false, true, false},
        {"a group's set-user-ID file (4775), another like it put under the name, the user's write late", 0, GROUP,
         04775, A_FILE, 0, GROUP, 04775, false, false, true},
        {"a group's set-user-ID file (4775), an attribute of the user's set on it", 0, GROUP, 04775, AN_ATTRIBUTE, 0, 0,
         0, false, false, false},
        {"a group's file (664), a link to a file like it beyond the user's reach put under the name", 0, GROUP, 0664,
         A_LINK_BEYOND_REACH, 0, GROUP, 0664, false, false, false},
        {"a group's file (664), a third user's file of the group (664) put under the name", 0, GROUP, 0664, A_FILE,
         THIRD_USER, GROUP, 0664, false, false, false},
        {"a group's file (664), root's file of another group (664) put under the name", 0, GROUP, 0664, A_FILE, 0,
         THIRD_USER, 0664, false, false, false},
    };
    const std::string capabilities = fileCapabilities();
    constexpr char ACCESS_LIST[] = "system.posix_acl_access";
    const std::string users_bytes = "the user's own bytes\n", put_bytes = "the file put under the name\n";
    const auto attribute = [](int fd, const char* name) {
        char v[4096];
        const ssize_t n = ::fgetxattr(fd, name, v, sizeof v);
        return n < 0 ? std::string() : std::string(v, static_cast<size_t>(n));
    };
    // Runs f with the user's rights.
    const auto asTheUser = [](const std::function<void()>& f) { asUser(OTHER_USER, GROUP, f); };
    std::string unchecked;
    for (const Case& c : cases) {
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(c.what) + ", " + s.what);
            const std::string bytes = written(s);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_hidden_kept");
            const std::string run = folder / "run";
            const std::string file = run + "/saved" + ext, put = run + "/put" + ext;
            const std::string beyond = run + "/private/beyond" + ext;
            Entry beyond_before;
            struct Kept {
                int fd;
                struct stat st;
                std::string access_list;
            };
            std::vector<Kept> kept;
            bool changed_saved = false;  // the name held the save's bytes when the user changed it
            bool unable = false;
            atEveryCall([&](callinj::Call kind, unsigned n) {
                folderAnew(run);
                EXPECT_EQ(::chown(run.c_str(), OTHER_USER, OTHER_USER), 0);
                makeFile(file, OLDER, c.uid, c.mode);
                EXPECT_EQ(::chown(file.c_str(), c.uid, c.gid), 0);
                EXPECT_EQ(::chmod(file.c_str(), c.mode), 0);
                if (c.put == A_LINK_BEYOND_REACH) {
                    EXPECT_EQ(::mkdir((run + "/private").c_str(), 0700), 0);
                    makeFile(beyond, put_bytes, c.put_uid, c.put_mode);
                    EXPECT_EQ(::chown(beyond.c_str(), c.put_uid, c.put_gid), 0);
                    EXPECT_EQ(::chmod(beyond.c_str(), c.put_mode), 0);
                    beyond_before = entryOf(beyond);
                }
                if (c.put == A_FILE) {
                    makeFile(put, put_bytes, c.put_uid, c.put_mode);
                    EXPECT_EQ(::chown(put.c_str(), c.put_uid, c.put_gid), 0);
                    EXPECT_EQ(::chmod(put.c_str(), c.put_mode), 0);
                    const std::string acl = accessListReadByOtherUser(4);
                    if ((c.put_access_list && ::setxattr(put.c_str(), ACCESS_LIST, acl.data(), acl.size(), 0) != 0) ||
                        (c.put_capabilities &&
                         ::setxattr(put.c_str(), CAPABILITIES, capabilities.data(), capabilities.size(), 0) != 0)) {
                        unable = true;
                        return false;
                    }
                }
                changed_saved = false;
                orvo_return_et ret;
                bool changed;
                {
                    callinj::Armed armed;
                    armed.hook(
                        kind,
                        [&] {
                            Names hidden;
                            for (const std::string& name : folderEntries(run))
                                if (hiddenBeside(name, ext)) hidden.push_back(run + "/" + name);
                            if (hidden.empty()) return;
                            std::vector<int> writable;
                            asTheUser([&] {
                                for (const std::string& h : hidden) {
                                    int fd = ::open(h.c_str(), O_RDWR | O_CLOEXEC);
                                    if (fd >= 0) writable.push_back(fd);
                                    else fd = ::open(h.c_str(), O_RDONLY | O_CLOEXEC);
                                    Kept k{fd, {}, attribute(fd, ACCESS_LIST)};
                                    if (fd >= 0 && ::fstat(fd, &k.st) == 0) kept.push_back(k);
                                    else if (fd >= 0) ::close(fd);
                                }
                            });
                            const auto write = [&, writable] {
                                asTheUser([&] {
                                    for (const int fd : writable)
                                        if (::pwrite(fd, users_bytes.data(), users_bytes.size(), 0) < 0) {}
                                });
                            };
                            if (!c.write_late) write();
                            else armed.hook(callinj::Call::FCHMOD, write, callinj::calls(callinj::Call::FCHMOD) + 1);
                            changed_saved = readFile(file) == bytes;
                            if (c.put == A_FILE) ::rename(put.c_str(), file.c_str());
                            if (c.put == A_DANGLING_LINK) putLink("made" + ext, file, OTHER_USER);
                            if (c.put == A_LINK_BEYOND_REACH) putLink("private/beyond" + ext, file, OTHER_USER);
                            if (c.put == AN_ATTRIBUTE) {
                                asTheUser([&] { ::setxattr(file.c_str(), "user.mark", "1", 1, 0); });
                            }
                        },
                        n);
                    ret = s.call((run + "/saved").c_str());
                    changed = callinj::hooked(kind) > 0;
                }
                for (const Kept& k : kept) {
                    struct stat now;
                    EXPECT_EQ(::fstat(k.fd, &now), 0);
                    EXPECT_TRUE(now.st_nlink == 0 ||
                                (now.st_uid == k.st.st_uid && now.st_gid == k.st.st_gid &&
                                 now.st_mode == k.st.st_mode && attribute(k.fd, ACCESS_LIST) == k.access_list))
                        << "a file the user keeps open became owner " << now.st_uid << ":" << now.st_gid << ", mode "
                        << std::oct << now.st_mode << std::dec << " (was " << k.st.st_uid << ":" << k.st.st_gid << ", "
                        << std::oct << k.st.st_mode << std::dec << "), or got another access list";
                    ::close(k.fd);
                }
                kept.clear();
                for (const std::string& name : folderEntries(run)) {
                    const std::string path = run + "/" + name;
                    struct stat st;
                    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
                    const std::string b = readFile(path);
                    const bool users = b.find(users_bytes) != std::string::npos;
                    const bool user_writes = st.st_uid == OTHER_USER || (st.st_mode & 002) != 0 ||
                                             (st.st_gid == GROUP && (st.st_mode & 020) != 0);
                    EXPECT_FALSE(users && !user_writes) << name << " holds the user's bytes, " << entryOf(path);
                    EXPECT_FALSE(users && (st.st_mode & (S_ISUID | S_ISGID)) != 0)
                        << name << " holds the user's bytes and runs with its owner's rights, " << entryOf(path);
                    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                    EXPECT_TRUE(b == put_bytes || attribute(fd, CAPABILITIES).empty())
                        << name << " has file capabilities, " << entryOf(path);
                    if (fd >= 0) ::close(fd);
                    if (hiddenBeside(name, ext)) {
                        EXPECT_FALSE(b == bytes) << "a hidden file of the save's: " << name;
                    }
                }
                if (c.put == A_LINK_BEYOND_REACH) {
                    EXPECT_EQ(entryOf(beyond), beyond_before) << "the file beyond the user's reach";
                }
                if (ret == ORVO_RET_SUCCESS) {
                    EXPECT_TRUE(changed_saved || readFile(file) == bytes) << entryOf(file);
                } else {
                    EXPECT_EQ(ret, s.write_ret);
                    EXPECT_EQ(s.error(), s.write_text);
                    // A refused save makes nothing where the link leads.
                    EXPECT_EQ(entryOf(run + "/made" + ext), Entry{});
                }
                return changed;
            });
            for (const Kept& k : kept) ::close(k.fd);
            if (unable) {
                cannotCheck(&unchecked, c.what, "the test folder's file system keeps no such attribute");
                break;
            }
        }
    }
    if (!unchecked.empty()) GTEST_SKIP() << unchecked;
}

// Bytes that another user could write into root's save go nowhere that user could not write them
// but the file the save opened (which that user could write then, and keep open), however the
// save's file is made anew. A member of the file's group (here nobody, in the group users; the
// folder is the group's too) writes into the hidden file of root's save of the group's file (664)
// right before the save trades names, while root takes the group's write away (640); the save
// makes its file anew for the file as it is now, with a copy of its bytes; then the member puts a
// link to root's private file under the name. So too where any user may write root's file (646,
// in a folder any user may write; taken away: 644). Or the file's owner (nobody, in that user's folder)
// puts a file of their own under the name before the trade, and removes it right before the save
// opens the name again, where the open makes a file of root's. The private file keeps its bytes,
// no other file of root's holds the member's bytes, and the save succeeds or fails with the write
// failure's text. A save that cannot read the status of its own file as it decides again on the
// group's file (an I/O error) knows nothing of who could have written it: it fails with the write
// failure's text, before it makes a file anew or the member's link comes.
TEST(Saves, BytesOthersCouldWriteGoNowhereElse)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give files to two users and write as another";
    configureAndDecode();
    constexpr gid_t GROUP = 100;  // users
    enum Attack {
        LINK_AFTER_A_FILE_MADE_ANEW,
        FILE_PUT_AND_TAKEN_AWAY,
        ANY_USERS_LINK_AFTER_A_FILE_MADE_ANEW,
        OWN_STATUS_UNREAD,
    };
    const char* const attack_text[] = {
        "a link put under the name after a file made anew",
        "another file put under the name and taken away before the open",
        "a link put under the name after a file made anew, by any user",
        "a link put under the name after a file made anew, the status of the save's file unread as it decides again"};
    const std::string theirs = "the group member's bytes\n";
    for (const Attack attack : {LINK_AFTER_A_FILE_MADE_ANEW, FILE_PUT_AND_TAKEN_AWAY,
                                ANY_USERS_LINK_AFTER_A_FILE_MADE_ANEW, OWN_STATUS_UNREAD}) {
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(attack_text[attack]) + ", " + s.what);
            const std::string bytes = written(s);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_others_bytes");
            const std::string run = folder / "run", secret = folder / "private/secret" + ext;
            const std::string file = run + "/saved" + ext, put = run + "/put" + ext;
            ASSERT_EQ(::mkdir(run.c_str(), 0755), 0);
            ASSERT_EQ(::mkdir((folder / "private").c_str(), 0700), 0);
            makeFile(secret, "root's private file\n", 0, 0644);
            const Entry secret_before = entryOf(secret);
            const bool group = attack == LINK_AFTER_A_FILE_MADE_ANEW || attack == OWN_STATUS_UNREAD;
            const bool made_anew = attack != FILE_PUT_AND_TAKEN_AWAY;
            if (attack == ANY_USERS_LINK_AFTER_A_FILE_MADE_ANEW) {
                ASSERT_EQ(::chmod(run.c_str(), 0777), 0);
                makeFile(file, OLDER, 0, 0646);
            } else if (group) {
                ASSERT_EQ(::chown(run.c_str(), 0, GROUP), 0);
                ASSERT_EQ(::chmod(run.c_str(), 02775), 0);
                makeFile(file, OLDER, 0, 0664);
                ASSERT_EQ(::chown(file.c_str(), 0, GROUP), 0);
                ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
            } else {
                ASSERT_EQ(::chown(run.c_str(), OTHER_USER, OTHER_USER), 0);
                makeFile(file, OLDER, OTHER_USER, 0664);
                makeFile(put, "the owner's other file\n", OTHER_USER, 0644);
            }
            const auto writeHidden = [&] {
                for (const std::string& n : folderEntries(run)) {
                    if (!hiddenBeside(n, ext)) continue;
                    asUser(OTHER_USER, GROUP, [&] {
                        const int fd = ::open((run + "/" + n).c_str(), O_WRONLY | O_CLOEXEC);
                        if (fd >= 0 && ::pwrite(fd, theirs.data(), theirs.size(), 0) < 0) {}
                        if (fd >= 0) ::close(fd);
                    });
                }
            };
            orvo_return_et ret;
            bool last = false;  // the attack's last step made
            {
                callinj::Armed armed;
                std::string first_hidden;
                std::function<void(const char*)> afterMadeAnew = [&](const char*) {
                    for (const std::string& n : folderEntries(run)) {
                        if (!hiddenBeside(n, ext) || n == first_hidden) continue;
                        asUser(OTHER_USER, GROUP, [&] {
                            last =
                                ::symlink(secret.c_str(), put.c_str()) == 0 && ::rename(put.c_str(), file.c_str()) == 0;
                        });
                        return;
                    }
                    armed.hook(callinj::Call::FSTATAT, afterMadeAnew, callinj::calls(callinj::Call::FSTATAT) + 1);
                };
                std::function<void(const char*)> beforeTheOpen = [&](const char* path) {
                    if (path != nullptr && path == "saved" + ext) {
                        last = ::unlink(file.c_str()) == 0;
                        return;
                    }
                    armed.hook(callinj::Call::OPENAT, beforeTheOpen, callinj::calls(callinj::Call::OPENAT) + 1);
                };
                armed.hook(callinj::Call::RENAMEAT2, [&] {
                    if (attack == OWN_STATUS_UNREAD) {
                        // The save's second fstat from the trade on: of its own file, as it decides again.
                        armed.fail(callinj::Call::FSTAT, EIO, callinj::calls(callinj::Call::FSTAT) + 2);
                    }
                    writeHidden();
                    if (made_anew) {
                        for (const std::string& n : folderEntries(run))
                            if (hiddenBeside(n, ext)) first_hidden = n;
                        ::chmod(file.c_str(), group ? 0640 : 0644);
                        armed.hook(callinj::Call::FSTATAT, afterMadeAnew, callinj::calls(callinj::Call::FSTATAT) + 1);
                    } else {
                        ::rename(put.c_str(), file.c_str());
                        armed.hook(callinj::Call::OPENAT, beforeTheOpen, callinj::calls(callinj::Call::OPENAT) + 1);
                    }
                });
                ret = s.call(file.c_str());
                if (attack == OWN_STATUS_UNREAD) {
                    EXPECT_GT(callinj::fired(callinj::Call::FSTAT), 0u);
                }
            }
            if (attack == OWN_STATUS_UNREAD) {
                EXPECT_EQ(ret, s.write_ret);
                EXPECT_EQ(s.error(), s.write_text);
            } else {
                EXPECT_TRUE(last) << "the attack did not come to its last step";
            }
            EXPECT_EQ(entryOf(secret), secret_before) << "root's private file";
            for (const std::string& n : folderEntries(run)) {
                const Entry e = entryOf(run + "/" + n);
                const bool opened = made_anew && n == "saved" + ext && S_ISREG(e.mode);  // the file of the save
                EXPECT_FALSE(!opened && e.bytes.find(theirs) != std::string::npos && e.uid == 0 && (e.mode & 022) == 0)
                    << n << " is root's and holds the member's bytes: " << e;
            }
            if (ret != ORVO_RET_SUCCESS) {
                EXPECT_EQ(ret, s.write_ret);
                EXPECT_EQ(s.error(), s.write_text);
            }
        }
    }
}

// The file a save opened stays open while the save decides again on another file under the name:
// a file made right then (here, once the other file went aside, root's own, of another mode than
// the group's file the save opened, in the group's folder) gets no inode number the file opened
// would free, and so is not taken for it. The file opened lost its name to the other file right
// before the save traded names (the other gets its name back); the save's bytes, which the group
// could have written, go into no other file than the one opened: the save fails with the write
// failure's text, and root's file keeps its bytes.
TEST(Saves, NoFileTakesTheNumberOfTheFileOpened)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to a group";
    configureAndDecode();
    constexpr gid_t GROUP = 100;  // users
    for (const Save& s : saves()) {
        SCOPED_TRACE(s.what);
        const std::string ext = s.extension;
        ScratchFolder folder("saves_number_held");
        const std::string run = folder / "run", file = run + "/saved" + ext;
        const std::string other = run + "/other" + ext, aside = run + "/aside" + ext;
        ASSERT_EQ(::mkdir(run.c_str(), 0755), 0);
        ASSERT_EQ(::chown(run.c_str(), 0, GROUP), 0);
        ASSERT_EQ(::chmod(run.c_str(), 02775), 0);
        for (const std::string& f : {file, other}) {
            makeFile(f, f == file ? OLDER : "another program's file\n", 0, f == file ? 0664 : 0644);
            ASSERT_EQ(::chown(f.c_str(), 0, GROUP), 0);
        }
        const ino_t opened = inodeOf(file);
        ino_t made = 0;
        orvo_return_et ret;
        {
            callinj::Armed armed;
            std::function<void(const char*)> beforeTheOpen = [&](const char* path) {
                if (path != nullptr && path == "saved" + ext) {
                    if (::rename(file.c_str(), aside.c_str()) == 0) {
                        makeFile(file, "root's file\n", 0, 0644);
                        made = inodeOf(file);
                    }
                    return;
                }
                armed.hook(callinj::Call::OPENAT, beforeTheOpen, callinj::calls(callinj::Call::OPENAT) + 1);
            };
            armed.hook(callinj::Call::RENAMEAT2, [&] {
                ::rename(other.c_str(), file.c_str());
                // The next renameat2 gives the other file its name back; the walk of the decision
                // opens the name after it.
                armed.hook(
                    callinj::Call::RENAMEAT2,
                    [&] {
                        armed.hook(callinj::Call::OPENAT, beforeTheOpen, callinj::calls(callinj::Call::OPENAT) + 1);
                    },
                    callinj::calls(callinj::Call::RENAMEAT2) + 1);
            });
            ret = s.call(file.c_str());
        }
        ASSERT_NE(made, 0u) << "no file made as the save decided again";
        EXPECT_NE(made, opened) << "the file made took the number of the file opened";
        EXPECT_EQ(ret, s.write_ret) << s.error();
        EXPECT_EQ(s.error(), s.write_text);
        EXPECT_TRUE(readFile(file) == "root's file\n") << entryOf(file);
        EXPECT_EQ(folderEntries(run), (Names{"aside" + ext, "saved" + ext}));
    }
}

// A save hands its file to the disk whole: when the disk's writing of the new file is started
// (sync_file_range), before the file takes the name, it holds every byte of the save. A file
// system that cannot be told so (EINVAL, ENOSYS) writes it in its own time: the save is done all
// the same, its file in place of the older one, and nothing else stays in the folder.
TEST(Saves, FileHandedToTheDiskWhole)
{
    configureAndDecode();
    const struct {
        const char* what;
        int error;  // sync_file_range's answer, 0 when it starts the writing
    } answers[] = {{"the disk's writing started", 0},
                   {"a file system that cannot be told (EINVAL)", EINVAL},
                   {"a file system that cannot be told (ENOSYS)", ENOSYS}};
    for (const auto& answer : answers) {
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(answer.what) + ", " + s.what);
            const std::string bytes = written(s);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_handed_whole");
            const std::string file = folder / ("saved" + ext);
            writeFile(file, OLDER);
            const ino_t older = inodeOf(file);
            std::string handed;
            orvo_return_et ret;
            {
                callinj::Armed armed;
                armed.hook(callinj::Call::SYNC_FILE_RANGE, [&] {
                    for (const std::string& n : folder.entries())
                        if (hiddenBeside(n, ext)) handed = readFile(folder / n);
                });
                if (answer.error != 0) armed.fail(callinj::Call::SYNC_FILE_RANGE, answer.error);
                ret = s.call(file.c_str());
            }
            EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
            EXPECT_TRUE(handed == bytes) << handed.size() << " of " << bytes.size() << " bytes handed to the disk";
            EXPECT_TRUE(readFile(file) == bytes);
            EXPECT_NE(inodeOf(file), older) << "replaced";
            EXPECT_EQ(folder.entries(), Names{"saved" + ext});
        }
    }
}

// No descriptor a save holds goes to a program the host starts meanwhile (one that another
// thread of it starts while the save is under way): each one the save opened is closed on exec,
// as the save's file takes the name (renameat2) and as a file written in place is cut (ftruncate).
TEST(Saves, DescriptorsClosedOnExec)
{
    configureAndDecode();
    using callinj::Call;
    enum Target { ONE_NAME, TWO_NAMES, NEW_NAME };
    const struct {
        const char* what;
        Target target;
        Call when;  // the call the descriptors are looked at right before
    } rows[] = {{"over a file, replaced", ONE_NAME, Call::RENAMEAT2},
                {"over a file of two names, written in place", TWO_NAMES, Call::FTRUNCATE},
                {"to a new name", NEW_NAME, Call::RENAMEAT2}};
    for (const auto& r : rows) {
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(r.what) + ", " + s.what);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_close_on_exec");
            const std::string file = folder / ("saved" + ext);
            if (r.target != NEW_NAME) writeFile(file, OLDER);
            if (r.target == TWO_NAMES) {
                ASSERT_EQ(::link(file.c_str(), (folder / ("second" + ext)).c_str()), 0);
            }
            // The test's own (the listing's descriptor is closed again once it is listed).
            Names held;
            for (const std::string& n : folderEntries("/proc/self/fd"))
                if (::fcntl(std::stoi(n), F_GETFD) >= 0) held.push_back(n);
            Names opened, inherited;
            orvo_return_et ret;
            {
                callinj::Armed armed;
                armed.hook(r.when, [&] {
                    for (const std::string& n : folderEntries("/proc/self/fd")) {
                        if (std::find(held.begin(), held.end(), n) != held.end()) continue;
                        const int flags = ::fcntl(std::stoi(n), F_GETFD);
                        if (flags < 0) continue;  // the listing's, closed since
                        opened.push_back(n);
                        if ((flags & FD_CLOEXEC) == 0)
                            inherited.push_back(n + " (" + linkOf("/proc/self/fd/" + n) + ")");
                    }
                });
                ret = s.call(file.c_str());
                EXPECT_EQ(callinj::hooked(r.when), 1u) << "the descriptors were looked at";
            }
            EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
            EXPECT_FALSE(opened.empty()) << "no descriptor of the save's seen";
            EXPECT_EQ(inherited, Names{}) << "descriptors a program started meanwhile would get";
        }
    }
}

// On a file system that decides for itself who may write a file (each network file system: NFS,
// SMB and CIFS, Ceph, 9P, AFS, told so by fstatfs here; its server may let others write the save's
// file whatever its mode), or one whose
// type cannot be read once the save's file is made (fstatfs fails), the save
// takes its bytes as ones others could have written: a link put under the name before it trades
// names (to root's file in a folder of root's) is not followed, the save is refused, and that file
// keeps its bytes. Where the system decides by the owner and mode, root's save of root's own file
// (644) follows the link, as an open would then, and writes that file.
TEST(Saves, FileSystemThatDecidesWhoWrites)
{
    if (::geteuid() != 0) GTEST_SKIP() << "the link's file is root's, out of the folder";
    configureAndDecode();
    enum System { BY_ITSELF, UNKNOWN, BY_THE_MODE };
    const struct {
        const char* what;
        System system;
        long type;  // fstatfs's answer, where the file system decides by itself
    } systems[] = {
        {"NFS", BY_ITSELF, NFS_SUPER_MAGIC},
        {"SMB", BY_ITSELF, SMB_SUPER_MAGIC},
        {"CIFS", BY_ITSELF, CIFS_SUPER_MAGIC},
        {"SMB2", BY_ITSELF, SMB2_SUPER_MAGIC},
        {"Ceph", BY_ITSELF, CEPH_SUPER_MAGIC},
        {"9P", BY_ITSELF, V9FS_MAGIC},
        {"AFS", BY_ITSELF, AFS_SUPER_MAGIC},
        {"kAFS", BY_ITSELF, AFS_FS_MAGIC},
        {"a file system whose type cannot be read", UNKNOWN, 0},
        {"a file system that decides by the mode", BY_THE_MODE, 0},
    };
    for (const auto& sys : systems) {
        const System system = sys.system;
        const bool elsewhere = system != BY_THE_MODE;
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(sys.what) + ", " + s.what);
            const std::string bytes = written(s);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_decided_elsewhere");
            const std::string run = folder / "run", target = folder / "private/target" + ext;
            const std::string file = run + "/saved" + ext;
            ASSERT_EQ(::mkdir(run.c_str(), 0755), 0);
            ASSERT_EQ(::mkdir((folder / "private").c_str(), 0700), 0);
            makeFile(file, OLDER, 0, 0644);
            makeFile(target, "root's other file\n", 0, 0644);
            const Entry target_before = entryOf(target);
            orvo_return_et ret;
            {
                callinj::Armed armed;
                if (system == BY_ITSELF) armed.fileSystemType(sys.type);
                // The first look at the type, the folder's, decides whether a file is made beside
                // the name at all (below); the second is the save's file's.
                if (system == UNKNOWN) armed.fail(callinj::Call::FSTATFS, EIO, 2);
                armed.hook(callinj::Call::RENAMEAT2, [&] { putLink(target, file, 0); });
                ret = s.call(file.c_str());
            }
            EXPECT_EQ(linkOf(file), target);
            if (elsewhere) {
                EXPECT_EQ(ret, s.write_ret);
                EXPECT_EQ(s.error(), s.write_text);
                EXPECT_EQ(entryOf(target), target_before) << "the link's file";
            } else {
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                const Entry t = entryOf(target);
                EXPECT_TRUE(t.bytes == bytes && t.sameButBytes(target_before)) << t;
            }
            EXPECT_EQ(folderEntries(run), Names{"saved" + ext});
        }
    }
}

// A FUSE file system's server may carry out a call made through a descriptor on whatever the
// file's path holds then: another user's file renamed over the save's hidden name in the folder
// under the mount would get the owner and mode meant for the save's file. It may also keep a file's
// flags and attributes, and its folder's appends-only, to itself. There, and on a file system whose
// type cannot be read, the save makes no file beside the name: another user's file (which a file
// made beside it would get its owner from) is written in place, and a new name is made under its
// name, as an open makes them. No call sets an owner, a mode, an attribute or a flag, and none
// renames or links.
TEST(Saves, FuseFileSystemWrittenInPlace)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    configureAndDecode();
    const struct {
        callinj::Call call;
        const char* name;
    } unmade[] = {{callinj::Call::FCHOWN, "fchown"},       {callinj::Call::FCHMOD, "fchmod"},
                  {callinj::Call::FSETXATTR, "fsetxattr"}, {callinj::Call::SETFLAGS, "FS_IOC_SETFLAGS"},
                  {callinj::Call::RENAMEAT2, "renameat2"}, {callinj::Call::LINKAT, "linkat"}};
    for (const bool fuse : {true, false}) {
        for (const bool there : {true, false}) {
            for (const Save& s : saves()) {
                SCOPED_TRACE(std::string(fuse ? "a FUSE file system" : "a file system whose type cannot be read") +
                             (there ? ", another user's file" : ", a new name") + ", " + s.what);
                const std::string bytes = written(s);
                const std::string ext = s.extension;
                ScratchFolder folder("saves_fuse");
                const std::string file = folder / "saved" + ext;
                if (there) makeFile(file, OLDER, OTHER_USER, 0666);
                const ino_t inode = there ? inodeOf(file) : 0;
                orvo_return_et ret;
                {
                    callinj::Armed armed;
                    if (fuse) armed.fileSystemType(FUSE_SUPER_MAGIC);
                    else armed.fail(callinj::Call::FSTATFS, EIO);
                    ret = s.call(file.c_str());
                    for (const auto& u : unmade) EXPECT_EQ(callinj::calls(u.call), 0u) << u.name;
                }
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                EXPECT_EQ(readFile(file), bytes);
                struct stat st;
                ASSERT_EQ(::stat(file.c_str(), &st), 0);
                if (there) {
                    EXPECT_EQ(st.st_ino, inode) << "written in place";
                    EXPECT_EQ(st.st_uid, OTHER_USER);
                    EXPECT_EQ(st.st_mode & 07777, 0666u);
                }
                EXPECT_EQ(folder.entries(), Names{"saved" + ext});
            }
        }
    }
}

// The file a save opened changes while the save writes it, right before each file call of the save,
// and the name stays: a group's write taken away (mode 664 to 644), its set-group-ID bit taken away
// (2755 to 755), another user's read taken away (the access list removed), another owner (root
// takes a user's file over) or group, a flag set (chattr +d, by the file's owner), an attribute's
// value changed to another of its length, two attributes made one whose value holds the bytes of the
// second's name and value (user.a "1" and user.b "2" to user.a "1user.b\0" "2"), or a second name
// made for it. An open at any moment would keep
// the change, and so does the save: it succeeds, and the name ends with the change and the save's
// bytes, in place where the file got a second name (both names show the same bytes). A link to the
// save's hidden file, or a second name of it, put under the name (the file moved away) gives no
// success without the save's bytes under the name, unless the change came after the save put its
// file in place. Also on a file system that trades no names (renameat2 answers EINVAL), where the
// change is kept when it came before the save's last look (a change between that look and the
// rename is one no look can see), and on one that answers fstat from a cache of a status older than
// the second name (as a network file system may).
TEST(Saves, FileChangedWhileSaved)
{
    configureAndDecode();
    enum Change {
        NARROWED,
        SET_GROUP_ID_TAKEN,
        LIST_TAKEN,
        OWNER,
        GROUP,
        FLAG_SET,
        ATTRIBUTE_VALUE,
        ATTRIBUTES_RUN_TOGETHER,
        SECOND_NAME,
        LINK_TO_HIDDEN,
        HIDDEN_UNDER_THE_NAME
    };
    enum System { TRADES, NO_TRADES, CACHED_STATUS };
    const char* const system_text[] = {"", ", on a file system that trades no names",
                                       ", on a file system that answers fstat from a cache"};
    constexpr gid_t USERS = 100;
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"a group's write taken away", NARROWED},
        {"its set-group-ID bit taken away", SET_GROUP_ID_TAKEN},
        {"another user's read taken away", LIST_TAKEN},
        {"another owner", OWNER},
        {"another group", GROUP},
        {"a flag set", FLAG_SET},
        {"an attribute's value changed, its length kept", ATTRIBUTE_VALUE},
        {"two attributes made one, whose value runs on over the second's name and value", ATTRIBUTES_RUN_TOGETHER},
        {"a second name made", SECOND_NAME},
        {"a link to the save's hidden file put under the name", LINK_TO_HIDDEN},
        {"a second name of the save's hidden file put under the name", HIDDEN_UNDER_THE_NAME},
    };
    constexpr char ACCESS_LIST[] = "system.posix_acl_access";
    // user.a's value that takes in user.b ("1" and "2" before), name and value, as their bytes ran on.
    const std::string run_together("1user.b\0"
                                   "2",
                                   9);
    std::string unchecked;
    for (const auto& c : cases) {
        if ((c.change == OWNER || c.change == GROUP) && ::geteuid() != 0) {
            cannotCheck(&unchecked, c.what, "only root may give files away");
            continue;
        }
        for (const System system : {TRADES, NO_TRADES, CACHED_STATUS})
            for (const Save& s : saves()) {
                SCOPED_TRACE(std::string(c.what) + ", " + s.what + system_text[system]);
                const std::string bytes = written(s);
                const std::string ext = s.extension;
                ScratchFolder folder("saves_file_changed");
                const std::string run = folder / "run";
                const std::string file = run + "/saved" + ext, second = run + "/second" + ext;
                std::string unable;
                bool changed_saved = false;  // the name held the save's bytes when it was changed
                bool changed_late = false;   // after the save's trade of names was refused
                const auto lay = [&] {
                    changed_saved = changed_late = false;
                    folderAnew(run);
                    makeFile(file, OLDER, c.change == OWNER ? OTHER_USER : ::geteuid(),
                             c.change == NARROWED             ? 0664
                             : c.change == SET_GROUP_ID_TAKEN ? 02755
                                                              : 0644);
                    if (c.change == LIST_TAKEN) {
                        const std::string acl = accessListReadByOtherUser(4);
                        if (::setxattr(file.c_str(), ACCESS_LIST, acl.data(), acl.size(), 0) != 0)
                            unable = "the test folder's file system keeps no access lists";
                    }
                    if (c.change == FLAG_SET && flagsOf(file) < 0)
                        unable = "the test folder's file system keeps no flags";
                    if (c.change == ATTRIBUTE_VALUE && ::setxattr(file.c_str(), "user.mark", "1", 1, 0) != 0)
                        unable = "the test folder's file system keeps no user attributes";
                    if (c.change == ATTRIBUTES_RUN_TOGETHER && (::setxattr(file.c_str(), "user.a", "1", 1, 0) != 0 ||
                                                                ::setxattr(file.c_str(), "user.b", "2", 1, 0) != 0))
                        unable = "the test folder's file system keeps no user attributes";
                };
                const auto change = [&] {
                    changed_saved = readFile(file) == bytes;
                    changed_late = callinj::fired(callinj::Call::RENAMEAT2) > 0;
                    Names hidden;
                    for (const std::string& n : folderEntries(run))
                        if (hiddenBeside(n, ext)) hidden.push_back(n);
                    switch (c.change) {
                    case NARROWED: ::chmod(file.c_str(), 0644); break;
                    case SET_GROUP_ID_TAKEN: ::chmod(file.c_str(), 0755); break;
                    case LIST_TAKEN: ::removexattr(file.c_str(), ACCESS_LIST); break;
                    case OWNER: ::chown(file.c_str(), 0, static_cast<gid_t>(-1)); break;
                    case GROUP: ::chown(file.c_str(), static_cast<uid_t>(-1), USERS); break;
                    case FLAG_SET: setFlags(file, flagsOf(file) | FS_NODUMP_FL); break;
                    case ATTRIBUTE_VALUE: ::setxattr(file.c_str(), "user.mark", "2", 1, 0); break;
                    case ATTRIBUTES_RUN_TOGETHER:
                        ::setxattr(file.c_str(), "user.a", run_together.data(), run_together.size(), 0);
                        ::removexattr(file.c_str(), "user.b");
                        break;
                    case SECOND_NAME: ::link(file.c_str(), second.c_str()); break;
                    case LINK_TO_HIDDEN:
                        for (const std::string& h : hidden)
                            if (::rename(file.c_str(), (run + "/moved").c_str()) == 0) putLink(h, file, ::geteuid());
                        break;
                    case HIDDEN_UNDER_THE_NAME:
                        for (const std::string& h : hidden) {
                            if (::link((run + "/" + h).c_str(), second.c_str()) == 0)
                                ::rename(second.c_str(), file.c_str());
                        }
                        break;
                    }
                };
                const bool to_the_link = c.change == LINK_TO_HIDDEN || c.change == HIDDEN_UNDER_THE_NAME;
                const auto armedToo = [system](callinj::Armed& armed) {
                    if (system == NO_TRADES) armed.fail(callinj::Call::RENAMEAT2, EINVAL);
                    if (system == CACHED_STATUS) armed.cachedStatus();
                };
                changedAtEveryCall(
                    s, run + "/saved", lay, change,
                    [&](orvo_return_et ret, bool changed) {
                        if (!unable.empty()) return;
                        if (ret == ORVO_RET_SUCCESS || !to_the_link) {
                            EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                            EXPECT_TRUE(changed_saved || readFile(file) == bytes) << entryOf(file);
                        } else {
                            EXPECT_EQ(ret, s.write_ret);
                            EXPECT_EQ(s.error(), s.write_text);
                        }
                        if (!changed || to_the_link || (system == NO_TRADES && changed_late)) return;
                        struct stat st;
                        ASSERT_EQ(::stat(file.c_str(), &st), 0);
                        switch (c.change) {
                        case NARROWED: EXPECT_EQ(st.st_mode & 07777, 0644u); break;
                        case SET_GROUP_ID_TAKEN: EXPECT_EQ(st.st_mode & 07777, 0755u); break;
                        case LIST_TAKEN: EXPECT_EQ(attributesOf(file).count(ACCESS_LIST), 0u); break;
                        case OWNER: EXPECT_EQ(st.st_uid, 0u); break;
                        case GROUP: EXPECT_EQ(st.st_gid, USERS); break;
                        case FLAG_SET: EXPECT_NE(flagsOf(file) & FS_NODUMP_FL, 0) << "the flag set"; break;
                        case ATTRIBUTE_VALUE: EXPECT_EQ(attributesOf(file)["user.mark"], "2"); break;
                        case ATTRIBUTES_RUN_TOGETHER: {
                            const auto attributes = attributesOf(file);
                            EXPECT_TRUE(attributes.count("user.a") == 1 && attributes.at("user.a") == run_together &&
                                        attributes.count("user.b") == 0);
                            break;
                        }
                        default:
                            EXPECT_TRUE(::access(second.c_str(), F_OK) != 0 || readFile(second) == readFile(file))
                                << "the second name holds other bytes than the name";
                            break;
                        }
                    },
                    armedToo);
                if (!unable.empty()) {
                    cannotCheck(&unchecked, c.what, unable);
                    break;
                }
            }
    }
    if (!unchecked.empty()) GTEST_SKIP() << unchecked;
}

// The file a save opened loses a right while the save writes it (right before the save hands its
// file to the disk), and then its name, right before each later file call of the save. A free
// name takes the save's file only as the file opened still is: the right taken away is not given
// back to a file under the name. Where nobody but the saving user could have written the save's
// bytes (the user's own file, 640 narrowed to 600), the name ends with the save's bytes in a file
// of the narrowed mode or in one made as an open makes it, or with nothing where the name went
// after the save's file took it. Where a group could write them (another user's file of the
// group, 664 narrowed to 644), they go into no file the group may write and none of the saving
// user's: the save succeeds so (the file the other user's still), or fails with the write
// failure's text, making nothing (but what an open made right after the name went makes).
// Nothing else stays.
TEST(Saves, NameFreedAfterTheFileLostARight)
{
    configureAndDecode();
    const mode_t mask = ::umask(022);
    ::umask(mask);
    constexpr gid_t USERS = 100;
    const struct {
        const char* what;
        bool group;  // another user's file of the group, else the saving user's own
        mode_t before, after;
    } cases[] = {
        {"the user's own file", false, 0640, 0600},
        {"another user's file a group may write", true, 0664, 0644},
    };
    for (const auto& c : cases) {
        if (c.group && ::geteuid() != 0) continue;  // only root may give files to another user
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(c.what) + ", " + s.what);
            const std::string bytes = written(s);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_name_freed");
            const std::string run = folder / "run", file = run + "/saved" + ext;
            atEveryCall([&](callinj::Call kind, unsigned n) {
                folderAnew(run);
                makeFile(file, OLDER, c.group ? OTHER_USER : ::geteuid(), c.before);
                if (c.group) {
                    EXPECT_EQ(::chown(file.c_str(), OTHER_USER, USERS), 0);
                }
                bool narrowed = false, removed = false;
                orvo_return_et ret;
                {
                    callinj::Armed armed;
                    armed.hook(callinj::Call::SYNC_FILE_RANGE, [&] {
                        narrowed = ::chmod(file.c_str(), c.after) == 0;
                        armed.hook(
                            kind, [&] { removed = ::unlink(file.c_str()) == 0; }, callinj::calls(kind) + n);
                    });
                    ret = s.call(file.c_str());
                }
                EXPECT_TRUE(narrowed);
                const Entry f = entryOf(file);
                if (ret == ORVO_RET_SUCCESS) {
                    EXPECT_TRUE(f.mode == 0 || f.bytes == bytes) << f;
                    EXPECT_TRUE(c.group ? f.mode == 0 || (f.uid == OTHER_USER && (f.mode & 022) == 0)
                                        : f.mode == 0 || f.mode == (S_IFREG | c.after) || madeAsAnOpen(f, mask))
                        << f;
                } else {
                    EXPECT_TRUE(c.group) << s.error();
                    EXPECT_EQ(ret, s.write_ret);
                    EXPECT_EQ(s.error(), s.write_text);
                    // An open of the name made right after it went (the walk's look found the
                    // file) makes a file as any open then would.
                    EXPECT_TRUE(f.mode == 0 ||
                                (kind == callinj::Call::OPENAT && madeAsAnOpen(f, mask) && f.bytes.empty()))
                        << "made under the name: " << f;
                }
                EXPECT_EQ(folderEntries(run), f.mode == 0 ? Names{} : Names{"saved" + ext});
                return removed;
            });
        }
    }
}

// A file system that trades no names (renameat2 answers EINVAL, as NFS and SMB do, injected
// here; or ENOSYS, a system without renameat2). A save over a file still replaces it: its new file, written whole, takes the name with
// a rename, so that readers of the name meanwhile find the older file or the new one, whole, and
// a full disk keeps the older file (in a child, on a tmpfs of its own mount namespace: with room
// for the older file and the new one, the save succeeds; with less, it fails and the older file
// stays). A save to a new name gives the new file the name only while it is free, as a second
// name (linkat) or, where the file system takes none either, makes the file under its name as an
// open makes it. Each with the save's bytes and nothing else left in the folder.
TEST(Saves, FileSystemThatTradesNoNames)
{
    configureAndDecode();
    using callinj::Call;
    constexpr int READERS = 2;
    constexpr auto SAVING = std::chrono::milliseconds(600);
    // renameat2's answer there: EINVAL for flags it does not know, ENOSYS where the system has no
    // renameat2 at all (a while of saves for the first, a save or a few for the second).
    const struct {
        int error;
        const char* what;
        std::chrono::milliseconds saving;
    } answers[] = {{EINVAL, "", SAVING}, {ENOSYS, ", a system without renameat2", SAVING / 30}};
    for (const auto& answer : answers)
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string("over a file, read meanwhile, ") + s.what + answer.what);
            const std::string bytes = written(s);
            ScratchFolder folder("saves_no_trades");
            const std::string file = folder / (std::string("saved") + s.extension);
            // Longer than the save: a file written in place and not cut shows its tail.
            std::string older = OLDER;
            while (older.size() <= bytes.size()) older += OLDER;
            writeFile(file, older);
            std::atomic<bool> saving{true};
            std::atomic<unsigned> reads{0}, cut{0};
            std::vector<std::thread> readers;
            for (int r = 0; r < READERS; ++r) {
                readers.emplace_back([&] {
                    for (std::string got; saving; ++reads)
                        if (!readInPieces(file, &got) || (got != bytes && got != older)) ++cut;
                });
            }
            unsigned saved = 0, failed = 0;
            {
                callinj::Armed armed;
                armed.fail(Call::RENAMEAT2, answer.error);
                for (const auto end = std::chrono::steady_clock::now() + answer.saving;
                     std::chrono::steady_clock::now() < end;)
                    ++(s.call(file.c_str()) == ORVO_RET_SUCCESS ? saved : failed);
                EXPECT_GT(callinj::fired(Call::RENAMEAT2), 0u);
            }
            saving = false;
            for (std::thread& t : readers) t.join();
            EXPECT_EQ(failed, 0u) << "of " << saved + failed << " saves: " << s.error();
            EXPECT_EQ(cut, 0u) << "of " << reads << " reads";
            EXPECT_GT(reads, 0u);
            EXPECT_TRUE(readFile(file) == bytes);
            EXPECT_EQ(folder.entries(), Names{std::string("saved") + s.extension});
        }

    std::string unchecked;
    for (const bool room : {true, false}) {
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(room ? "a disk with room for the older file and the new one, "
                                          : "a disk without room for the new file, ") +
                         s.what);
            const std::string bytes = written(s);
            const std::string older = "an older file\n";
            ScratchFolder folder("saves_no_trades_full");
            const std::string dir = folder / "mounted";
            const std::string file = dir + "/saved" + s.extension;
            ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
            const size_t pages = 1 + (bytes.size() + 4095) / 4096 - (room ? 0 : 1);
            const ChildStep before = [&](Answer& a) {
                if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    ::mount("saves", dir.c_str(), "tmpfs", 0, ("size=" + std::to_string(pages * 4096)).c_str()) != 0)
                    return put(errno == EPERM ? a.unable : a.found, std::string("no tmpfs: ") + std::strerror(errno));
                if (!writeInChild(file, older)) put(a.found, "no older file on the tmpfs");
            };
            const ChildStep after = [&](Answer& a) {
                if (readFile(file) != (room ? bytes : older))
                    return put(a.found, "the file holds " + std::to_string(readFile(file).size()) + " bytes");
                if (folderEntries(dir) != Names{std::string("saved") + s.extension})
                    put(a.found, "the folder holds " + joined(folderEntries(dir)));
            };
            Answer a;
            {
                callinj::Armed armed;
                armed.fail(Call::RENAMEAT2, EINVAL);
                a = inChild(s, dir + "/saved", ChildLimits{}, before, after);
            }
            if (a.unable[0] != '\0') {
                unchecked = a.unable;
                break;
            }
            EXPECT_STREQ(a.found, "");
            if (room) {
                EXPECT_EQ(a.ret, ORVO_RET_SUCCESS) << a.text;
            } else {
                EXPECT_EQ(a.ret, s.write_ret) << a.text;
                EXPECT_STREQ(a.text, s.write_text);
            }
        }
    }

    for (const auto& answer : answers)
        for (const bool no_second_names : {false, true}) {
            for (const Save& s : saves()) {
                SCOPED_TRACE(std::string(no_second_names ? "to a new name, on a file system without second names, "
                                                         : "to a new name, ") +
                             s.what + answer.what);
                const std::string bytes = written(s);
                ScratchFolder folder("saves_no_trades");
                const std::string file = folder / (std::string("saved") + s.extension);
                orvo_return_et ret;
                ino_t made = 0;  // the save's file, as its hidden name holds it before the rename
                {
                    callinj::Armed armed;
                    armed.fail(Call::RENAMEAT2, answer.error);
                    armed.hook(Call::RENAMEAT2, [&](const char* path) {
                        if (path != nullptr) made = inodeOf(folder / path);
                    });
                    if (no_second_names) armed.fail(Call::LINKAT, EPERM);
                    ret = s.call(file.c_str());
                    EXPECT_GT(callinj::fired(Call::RENAMEAT2), 0u);
                    if (no_second_names) {
                        EXPECT_GT(callinj::fired(Call::LINKAT), 0u);
                    }
                }
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                EXPECT_TRUE(readFile(file) == bytes);
                // A second name is the save's file itself; without one the file is made under the name.
                EXPECT_NE(made, 0u);
                if (no_second_names) EXPECT_NE(inodeOf(file), made);
                else EXPECT_EQ(inodeOf(file), made) << "the save's file took the name";
                EXPECT_EQ(folder.entries(), Names{std::string("saved") + s.extension});
            }
        }

    // The file opened goes from the name and an empty folder takes it right before the rename (as
    // the save looks at the file for the last time): the rename is refused, and the save fails with
    // the folder left as it is and no file of its own left beside it.
    for (const Save& s : saves()) {
        SCOPED_TRACE(std::string("over a file that a folder takes the name of before the rename, ") + s.what);
        ScratchFolder folder("saves_no_trades_folder");
        const std::string file = folder / (std::string("saved") + s.extension);
        writeFile(file, OLDER);
        bool put_there = false;
        orvo_return_et ret;
        {
            callinj::Armed armed;
            armed.fail(Call::RENAMEAT2, EINVAL);
            armed.hook(Call::RENAMEAT2, [&] {
                armed.hook(
                    Call::STATX, [&] { put_there = ::unlink(file.c_str()) == 0 && ::mkdir(file.c_str(), 0755) == 0; },
                    callinj::calls(Call::STATX) + 1);
            });
            ret = s.call(file.c_str());
        }
        EXPECT_TRUE(put_there) << "the folder was not put under the name";
        EXPECT_EQ(ret, s.write_ret);
        EXPECT_EQ(s.error(), s.write_text);
        struct stat st;
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(folderEntries(file), Names{});
        EXPECT_EQ(folder.entries(), Names{std::string("saved") + s.extension});
    }
    if (!unchecked.empty()) GTEST_SKIP() << unchecked;
}

// Saves of one name take turns to put their files in place: a save whose file is to take the name
// while another save is putting its own there (here held up for a while by a hook in its child
// process, right before it trades names) waits until the other is done, and then puts its file in
// place of the other's. No other lock is a save's turn, and the save does not wait for it: a lock
// that another program holds on the whole file (a host that locks its file), a process's write
// lock of the turn's byte alone (a save's turn is an open file's), an open file's write lock from
// that byte to the end of the file, and a read lock of the turn's byte that a user who may only
// read the file takes (as nobody, where the test runs as root). Both succeed, the name holds the save's bytes, and nothing else stays. And a save waits
// for turns a second at most in all, however many rounds it takes: files put under the name one
// after another, each held by what looks like another save's turn, keep it no longer.
TEST(Saves, SavesOfOneNameTakeTurns)
{
    configureAndDecode();
    using std::chrono::milliseconds;
    // Another save holds its turn for less than a save waits for one (a second); the other locks
    // are held for longer, so that a save that waited for them would take that second.
    constexpr auto TURN_HELD = milliseconds(600), LOCK_HELD = milliseconds(1500), NO_WAIT = milliseconds(700);
    enum Other { ANOTHER_SAVE, WHOLE_FILE_LOCK, PROCESS_LOCK_OF_THE_BYTE, LOCK_FROM_THE_BYTE_ON, READERS_LOCK };
    const char* const other_text[] = {"another save's turn", "another program's lock of the file",
                                      "a process's lock of the turn's byte", "a lock from the turn's byte on",
                                      "a read lock of the turn's byte, of a user who may only read the file"};
    for (const Other other :
         {ANOTHER_SAVE, WHOLE_FILE_LOCK, PROCESS_LOCK_OF_THE_BYTE, LOCK_FROM_THE_BYTE_ON, READERS_LOCK}) {
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(other_text[other]) + ", " + s.what);
            const std::string bytes = written(s);
            ScratchFolder folder("saves_turns");
            const std::string file = folder / (std::string("saved") + s.extension);
            writeFile(file, OLDER);
            ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
            int fds[2];
            ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
            const pid_t pid = orvo_test::fork_tied();
            if (pid == 0) {
                ::close(fds[0]);
                const auto tell = [&fds](char c) {
                    if (::write(fds[1], &c, 1) != 1) ::_exit(1);
                };
                if (other != ANOTHER_SAVE) {
                    if (other == READERS_LOCK && ::geteuid() == 0 &&
                        (::setresgid(OTHER_USER, OTHER_USER, OTHER_USER) != 0 ||
                         ::setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0))
                        tell('E');
                    struct flock lock = {};
                    lock.l_type = other == READERS_LOCK ? F_RDLCK : F_WRLCK;
                    lock.l_whence = SEEK_SET;
                    lock.l_start = other == WHOLE_FILE_LOCK ? 0 : TURN_BYTE;
                    lock.l_len = other == READERS_LOCK || other == PROCESS_LOCK_OF_THE_BYTE ? 1 : 0;
                    const bool of_a_file = other == READERS_LOCK || other == LOCK_FROM_THE_BYTE_ON;
                    const int fd = ::open(file.c_str(), (other == READERS_LOCK ? O_RDONLY : O_RDWR) | O_CLOEXEC);
                    if (fd < 0 || ::fcntl(fd, of_a_file ? F_OFD_SETLK : F_SETLK, &lock) != 0) tell('E');
                    tell('H');
                    std::this_thread::sleep_for(LOCK_HELD);
                    tell('S');
                    ::_exit(0);
                }
                callinj::Armed armed;
                armed.hook(callinj::Call::RENAMEAT2, [&tell, TURN_HELD] {
                    tell('H');
                    std::this_thread::sleep_for(TURN_HELD);
                });
                tell(s.call(file.c_str()) == ORVO_RET_SUCCESS ? 'S' : 'F');
                ::_exit(0);
            }
            ::close(fds[1]);
            ASSERT_GT(pid, 0);
            const ChildEnded ended{pid, fds[0]};
            const auto hear = [&fds] {
                char c = '?';
                struct pollfd p = {fds[0], POLLIN, 0};
                if (::poll(&p, 1, 30000) != 1 || ::read(fds[0], &c, 1) != 1) c = '?';
                return c;
            };
            ASSERT_EQ(hear(), 'H') << "the other process did not come to hold the file";
            const auto start = std::chrono::steady_clock::now();
            const orvo_return_et ret = s.call(file.c_str());
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
            if (other == ANOTHER_SAVE) {
                EXPECT_EQ(hear(), 'S') << "the other save";
                EXPECT_GE(took, TURN_HELD - milliseconds(100)) << "the save did not wait for the other's turn";
            } else {
                EXPECT_LT(took, NO_WAIT) << "the save waited for a lock that is no save's turn";
            }
            EXPECT_TRUE(readFile(file) == bytes);
            EXPECT_EQ(folder.entries(), Names{std::string("saved") + s.extension});
        }
    }

    // Files put under the name one after another while the save waits, each with its turn's byte
    // locked by an open file of the test's own (as another save locks it): the save decides on
    // each and waits again, but not beyond a second in all.
    constexpr int FILES = 6;
    constexpr auto ALL_TURNS = milliseconds(1500);
    for (const Save& s : saves()) {
        SCOPED_TRACE(std::string("files put under the name one after another, each in another save's turn, ") + s.what);
        const std::string bytes = written(s);
        ScratchFolder folder("saves_turns_rounds");
        const std::string file = folder / (std::string("saved") + s.extension);
        std::vector<int> held;
        const auto putHeld = [&](int i) {
            const std::string path = folder / ("put" + std::to_string(i));
            writeFile(path, OLDER);
            struct flock turn = {};
            turn.l_type = F_WRLCK;
            turn.l_whence = SEEK_SET;
            turn.l_start = TURN_BYTE;
            turn.l_len = 1;
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0) return false;
            held.push_back(fd);
            return ::fcntl(fd, F_OFD_SETLK, &turn) == 0 && ::rename(path.c_str(), file.c_str()) == 0;
        };
        ASSERT_TRUE(putHeld(0));
        int put = 1;
        orvo_return_et ret;
        const auto start = std::chrono::steady_clock::now();
        {
            callinj::Armed armed;
            std::function<void()> next = [&] {
                if (!putHeld(put++)) ADD_FAILURE() << "no file put under the name";
                if (put < FILES) armed.hook(callinj::Call::FCNTL, next, callinj::calls(callinj::Call::FCNTL) + 1);
            };
            armed.hook(callinj::Call::FCNTL, next, 1);
            ret = s.call(file.c_str());
        }
        const auto took = std::chrono::steady_clock::now() - start;
        for (const int fd : held) ::close(fd);
        EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
        EXPECT_EQ(put, FILES) << "files put under the name";
        EXPECT_LT(took, ALL_TURNS) << "the save waited for turns for longer than a second in all";
        EXPECT_TRUE(readFile(file) == bytes);
        EXPECT_EQ(folder.entries(), Names{std::string("saved") + s.extension});
    }
}

// Another save of the name comes right after a save has traded names, while that save checks what
// it took the name from, which changed meanwhile (another user set an attribute of theirs on it,
// as a user who may write the file may): the other save waits for the first's turn on the file that
// now has the name, so that the first still gives the changed file its name back and decides on it
// again. Both succeed, the name holds the save's bytes and the attribute, and nothing else stays.
// Where the change came before the first save puts its file in place, its check before the trade
// finds it. Where a user who may only read the files holds a read lock of the turn's byte of the
// first save's own file, the other save does not wait: a change found before the trade is still
// kept, and one made right before it may fail the first save, which then leaves no file of its own
// and none it took the name from.
TEST(Saves, AnotherSaveWaitsUntilTheTradeIsChecked)
{
    configureAndDecode();
    using std::chrono::milliseconds;
    constexpr auto HELD = milliseconds(300);  // the first save, held right after its trade
    const struct {
        const char* what;
        bool before_the_commit;  // the change; else right before the trade
        bool read_lock;          // of the first save's own file
    } cases[] = {
        {"changed right before the trade", false, false},
        {"changed before the commit", true, false},
        {"changed right before the trade, a reader's lock", false, true},
        {"changed before the commit, a reader's lock", true, true},
    };
    for (const auto& c : cases) {
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(c.what) + ", " + s.what);
            const std::string bytes = written(s);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_checked_trade");
            const std::string file = folder / ("saved" + ext);
            writeFile(file, OLDER);
            int fds[2];
            ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
            pid_t other = -1;
            orvo_return_et ret;
            bool marked = false;
            char answer = '?';
            int reader = -1;
            {
                callinj::Armed armed;
                const auto mark = [&] { marked = ::setxattr(file.c_str(), "user.mark", "1", 1, 0) == 0; };
                armed.hook(callinj::Call::SYNC_FILE_RANGE, [&] {
                    if (c.before_the_commit) mark();
                    for (const std::string& n : folderEntries(folder.path())) {
                        if (!c.read_lock || !hiddenBeside(n, ext)) continue;
                        struct flock lock = {};
                        lock.l_type = F_RDLCK;
                        lock.l_whence = SEEK_SET;
                        lock.l_start = TURN_BYTE;
                        lock.l_len = 1;
                        reader = ::open((folder / n).c_str(), O_RDONLY | O_CLOEXEC);
                        EXPECT_EQ(::fcntl(reader, F_OFD_SETLK, &lock), 0) << std::strerror(errno);
                    }
                });
                armed.hook(callinj::Call::RENAMEAT2, [&] {
                    if (!c.before_the_commit) mark();
                    armed.hook(
                        callinj::Call::FSTATAT,
                        [&] {
                            // Without the first save's descriptors (and their locks).
                            int keep = fds[1];
                            other = orvo_test::fork_tied(orvo_test::ChildFiles::Dropped, &keep);
                            if (other == 0) {
                                const callinj::Armed none;
                                const char a = s.call(file.c_str()) == ORVO_RET_SUCCESS ? 'S' : 'F';
                                ::_exit(::write(keep, &a, 1) == 1 ? 0 : 1);
                            }
                            // The other save done within this while, it did not wait.
                            struct pollfd p = {fds[0], POLLIN, 0};
                            if (::poll(&p, 1, static_cast<int>(HELD.count())) == 1 && ::read(fds[0], &answer, 1) != 1)
                                answer = '?';
                        },
                        callinj::calls(callinj::Call::FSTATAT) + 1);
                });
                ret = s.call(file.c_str());
            }
            if (reader >= 0) ::close(reader);
            ::close(fds[1]);
            ASSERT_GT(other, 0);
            const ChildEnded ended{other, fds[0]};
            if (!marked) GTEST_SKIP() << "the test folder's file system keeps no user attributes";
            if (!c.read_lock) {
                EXPECT_EQ(answer, '?') << "the other save did not wait for the first's check";
            }
            if (answer == '?') {
                struct pollfd p = {fds[0], POLLIN, 0};
                if (::poll(&p, 1, 10000) != 1 || ::read(fds[0], &answer, 1) != 1) answer = '?';
            }
            if (c.read_lock && !c.before_the_commit) {
                EXPECT_TRUE(ret == ORVO_RET_SUCCESS || (ret == s.write_ret && s.error() == s.write_text))
                    << ret << ": " << s.error();
            } else {
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                EXPECT_EQ(attributesOf(file)["user.mark"], "1");
            }
            EXPECT_EQ(answer, 'S') << "the other save";
            EXPECT_TRUE(readFile(file) == bytes);
            EXPECT_EQ(folder.entries(), Names{"saved" + ext});
        }
    }
}

// A file system that opens by path (FUSE) answers ENOENT where the file went from the name between
// the save's look and its open: the save looks again, and replaces the file under the name.
TEST(Saves, NameGoneBetweenTheLookAndTheOpen)
{
    configureAndDecode();
    for (const Save& s : saves()) {
        SCOPED_TRACE(s.what);
        const std::string bytes = written(s);
        ScratchFolder folder("saves_gone_at_the_open");
        const std::string file = folder / (std::string("saved") + s.extension);
        writeFile(file, OLDER);
        const ino_t inode = inodeOf(file);
        orvo_return_et ret;
        unsigned fired;
        {
            callinj::Armed armed;
            armed.fail(callinj::Call::OPENAT, ENOENT, 2);  // the first opens the folder
            ret = s.call(file.c_str());
            fired = callinj::fired(callinj::Call::OPENAT);
        }
        EXPECT_EQ(fired, 1u);
        EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
        EXPECT_TRUE(readFile(file) == bytes);
        EXPECT_NE(inodeOf(file), inode) << "replaced";
        EXPECT_EQ(folder.entries(), Names{std::string("saved") + s.extension});
    }
}

// Another file put under the name as the save trades names, like the file opened but for one
// thing: an attribute of a user (as any writer of such a file may set), where others could write
// the save's file (a group's file, 664): the same users may open it, so the save's file takes its
// place, with the attribute; or, where nobody else could write the save's file (644), another
// owner or another group: the save decides on it again, and the name ends with the other file's
// owner and group, holding the save's bytes. The save succeeds, also where the user attribute's
// value grows longer while the save reads attributes (only those that decide who may open a file
// count where the save's bytes may go). A file like the save's but of a second name (in the
// folder) is written in place, both names holding the bytes; one like it but for a flag
// (nodump) keeps the flag; a set-user-ID one (4775, the group's, as the file opened), a
// set-group-ID one (2775), or one with a security label (which decides who may open it), gets no
// bytes the group could have written: the save fails with the write failure's text and the file
// keeps its bytes. Where nobody but root could write the save's file (755), one like it but
// set-user-ID (4755) is no file the save's file stands in for: it gets a file made anew with the
// save's bytes, and the name ends set-user-ID. One like it but without the access list of the file
// opened (a group's 664, the list's mask rw), where the save's own attributes cannot be read as it
// decides again on it (EIO), is none the same users may open either: the save fails with the
// write failure's text and the file keeps its bytes.
TEST(Saves, FileOfAlmostTheSameAccessPutUnderTheName)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give files to other users and groups";
    configureAndDecode();
    constexpr gid_t GROUP = 100;  // users
    enum Other {
        USER_ATTRIBUTE,
        OWNER,
        OWNERS_GROUP,
        SECOND_NAME,
        FLAG,
        SET_USER_ID,
        SET_GROUP_ID,
        SECURITY_LABEL,
        ROOTS_SET_USER_ID,
        ACCESS_LIST_UNREAD
    };
    const struct {
        const char* what;
        Other other;
        uid_t uid;  // of the other file; the file opened is root's, of the group
        gid_t gid;
        mode_t mode;  // of both (the other file's set-user-ID too for ROOTS_SET_USER_ID)
    } cases[] = {
        {"the same owner, group and mode, with a user attribute", USER_ATTRIBUTE, 0, GROUP, 0664},
        {"another owner", OWNER, OTHER_USER, GROUP, 0644},
        {"another group", OWNERS_GROUP, 0, OTHER_USER, 0644},
        {"a file like it of a second name", SECOND_NAME, 0, GROUP, 0664},
        {"a file like it with a flag", FLAG, 0, GROUP, 0664},
        {"a set-user-ID file like it", SET_USER_ID, 0, GROUP, 04775},
        {"a set-group-ID file like it", SET_GROUP_ID, 0, GROUP, 02775},
        {"a file like it with a security label", SECURITY_LABEL, 0, GROUP, 0664},
        {"a set-user-ID file like it, where only root could write the save's file", ROOTS_SET_USER_ID, 0, GROUP, 0755},
        {"a file like it but for the access list of the file opened, where the save's own attributes cannot be read",
         ACCESS_LIST_UNREAD, 0, GROUP, 0664},
    };
    // The user attribute's value grows longer right before the n-th read of an attribute's value
    // by the save (n 0: never): whatever the save compares of the two files, it still succeeds.
    const std::string longer(200, 'm');
    for (const auto& c : cases) {
        for (const Save& s : saves()) {
            for (unsigned n = 0;; ++n) {
                SCOPED_TRACE(std::string(c.what) + ", " + s.what +
                             (n > 0 ? ", the value grown before fgetxattr call " + std::to_string(n) : ""));
                ASSERT_LE(n, 64u);
                const std::string bytes = written(s);
                const std::string ext = s.extension;
                ScratchFolder folder("saves_almost_the_same");
                const std::string file = folder / ("saved" + ext), other = folder / ("other" + ext);
                const mode_t other_mode = c.other == ROOTS_SET_USER_ID ? c.mode | S_ISUID : c.mode;
                for (const std::string& f : {file, other}) {
                    writeFile(f, f == file ? OLDER : "another save's file\n");
                    ASSERT_EQ(::chown(f.c_str(), f == file ? 0 : c.uid, f == file ? GROUP : c.gid), 0);
                    ASSERT_EQ(::chmod(f.c_str(), f == file ? c.mode : other_mode), 0);
                }
                if (c.other == ACCESS_LIST_UNREAD) {
                    // The list's mask made rw by the mode: the group may write the file opened.
                    const std::string acl = accessListReadByOtherUser(4);
                    if (::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
                        GTEST_SKIP() << "the test folder's file system keeps no access lists";
                    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
                }
                if (c.other == USER_ATTRIBUTE && ::setxattr(other.c_str(), "user.mark", "1", 1, 0) != 0)
                    GTEST_SKIP() << "the test folder's file system keeps no user attributes";
                if (c.other == SECURITY_LABEL && ::setxattr(other.c_str(), "security.mark", "1", 1, 0) != 0)
                    GTEST_SKIP() << "the test folder's file system keeps no security labels";
                if (c.other == FLAG && (flagsOf(other) < 0 || !setFlags(other, flagsOf(other) | FS_NODUMP_FL)))
                    GTEST_SKIP() << "the test folder's file system keeps no flags of files";
                const std::string second = folder / ("second" + ext);
                if (c.other == SECOND_NAME) {
                    ASSERT_EQ(::link(other.c_str(), second.c_str()), 0);
                }
                const ino_t other_inode = inodeOf(other);
                orvo_return_et ret;
                bool grown = false;
                unsigned unread = 0;
                {
                    callinj::Armed armed;
                    armed.hook(callinj::Call::RENAMEAT2, [&] {
                        ::rename(other.c_str(), file.c_str());
                        // The save's own attributes cannot be read (EIO) where it decides again on the other
                        // file, after the trade that gives the other file its name back.
                        if (c.other == ACCESS_LIST_UNREAD)
                            armed.hook(
                                callinj::Call::RENAMEAT2,
                                [&] {
                                    armed.fail(callinj::Call::FLISTXATTR, EIO,
                                               callinj::calls(callinj::Call::FLISTXATTR) + 1);
                                },
                                callinj::calls(callinj::Call::RENAMEAT2) + 1);
                    });
                    if (n > 0) {
                        armed.hook(
                            callinj::Call::FGETXATTR,
                            [&] {
                                for (const std::string& e : folder.entries())
                                    if (inodeOf(folder / e) == other_inode)
                                        grown = ::setxattr((folder / e).c_str(), "user.mark", longer.data(),
                                                           longer.size(), 0) == 0;
                            },
                            n);
                    }
                    ret = s.call(file.c_str());
                    unread = callinj::fired(callinj::Call::FLISTXATTR);
                }
                if (c.other == ACCESS_LIST_UNREAD) {
                    ASSERT_EQ(unread, 1u) << "the save's attributes were read";
                }
                if (c.other == SET_USER_ID || c.other == SET_GROUP_ID || c.other == SECURITY_LABEL ||
                    c.other == ACCESS_LIST_UNREAD) {
                    EXPECT_EQ(ret, s.write_ret);
                    EXPECT_EQ(s.error(), s.write_text);
                    EXPECT_EQ(readFile(file), "another save's file\n");
                } else {
                    EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                    EXPECT_TRUE(readFile(file) == bytes);
                }
                struct stat st;
                ASSERT_EQ(::stat(file.c_str(), &st), 0);
                EXPECT_EQ(st.st_uid, c.uid);
                EXPECT_EQ(st.st_gid, c.gid);
                EXPECT_EQ(st.st_mode, S_IFREG | other_mode);
                if (c.other == USER_ATTRIBUTE) {
                    const std::string mark = attributesOf(file)["user.mark"];
                    EXPECT_TRUE(mark == "1" || (grown && mark == longer)) << mark;
                }
                if (c.other == FLAG) {
                    EXPECT_NE(flagsOf(file) & FS_NODUMP_FL, 0) << "the flag kept";
                }
                if (c.other == SECOND_NAME) {
                    EXPECT_EQ(inodeOf(file), other_inode) << "written in place";
                    EXPECT_TRUE(readFile(second) == bytes) << "the second name";
                    EXPECT_EQ(folder.entries(), (Names{"saved" + ext, "second" + ext}));
                } else {
                    EXPECT_EQ(folder.entries(), Names{"saved" + ext});
                }
                if (c.other != USER_ATTRIBUTE || (n > 0 && !grown)) break;
            }
        }
    }
}

// Walks that end where no file may be written, each refused as an open is refused, with the
// open's text, and nothing made or written anywhere: a link to a folder (its target ends in '/');
// links put one after another at the end of a chain while the save follows it (each one the save
// reads leads to a new one, a hundred in all), beyond as many as an open follows; and, for the
// saves that open a file for reading too, a name that turns from a file into a named pipe and back
// right before each of the save's opens, so that each open finds the other kind (a pipe opened for
// reading too would take the bytes without a reader, and lose them).
TEST(Saves, WalksThatEndWhereNoFileIsWritten)
{
    configureAndDecode();
    enum Walk { LINK_TO_A_FOLDER, GROWING_CHAIN, PIPE_AND_FILE };
    const char* const walk_text[] = {"a link to a folder", "links put one after another at the end of a chain",
                                     "a file and a named pipe in turn"};
    for (const Walk w : {LINK_TO_A_FOLDER, GROWING_CHAIN, PIPE_AND_FILE}) {
        for (const Save& s : saves()) {
            if (w == PIPE_AND_FILE && s.extension == std::string(".mcdsc"))
                continue;  // writes only: waits for a reader
            SCOPED_TRACE(std::string(walk_text[w]) + ", " + s.what);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_walks");
            const std::string name = folder / ("saved" + ext), sub = folder / "sub";
            ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
            writeFile(sub + "/end" + ext, OLDER);
            orvo_return_et ret;
            int made = 0;
            {
                callinj::Armed armed;
                std::function<void(const char*)> grow, turn;
                if (w == LINK_TO_A_FOLDER) {
                    ASSERT_EQ(::symlink("sub/", name.c_str()), 0);
                } else if (w == GROWING_CHAIN) {
                    // link0 leads to the file; before the save reads link n, link n+1 takes the file's
                    // place at its end.
                    ASSERT_EQ(::symlink(("end" + ext).c_str(), (sub + "/link0").c_str()), 0);
                    ASSERT_EQ(::symlink("sub/link0", name.c_str()), 0);
                    grow = [&](const char* path) {
                        const std::string read = path != nullptr ? path : "";
                        if (read.rfind("link", 0) == 0 && made < 100) {
                            const std::string next = "link" + std::to_string(++made);
                            ::symlink(("end" + ext).c_str(), (sub + "/" + next).c_str());
                            putLink(next, sub + "/" + read, ::geteuid());
                        }
                        armed.hook(callinj::Call::READLINKAT, grow, callinj::calls(callinj::Call::READLINKAT) + 1);
                    };
                    armed.hook(callinj::Call::READLINKAT, grow, 1);
                } else {
                    writeFile(name, OLDER);
                    turn = [&](const char* path) {
                        if (path != nullptr && path == "saved" + ext) {
                            const bool file = S_ISREG(modeOf(name));
                            ::unlink(name.c_str());
                            if (file) ::mkfifo(name.c_str(), 0644);
                            else writeFile(name, OLDER);
                            ++made;
                        }
                        armed.hook(callinj::Call::OPENAT, turn, callinj::calls(callinj::Call::OPENAT) + 1);
                    };
                    armed.hook(callinj::Call::OPENAT, turn, 1);
                }
                ret = s.call(name.c_str());
            }
            EXPECT_EQ(ret, s.open_ret) << s.error();
            EXPECT_EQ(s.error(), s.open_text);
            EXPECT_TRUE(readFile(sub + "/end" + ext) == OLDER) << "the file at the end of the links";
            if (w == LINK_TO_A_FOLDER) {
                EXPECT_EQ(folderEntries(sub), Names{"end" + ext});
            } else if (w == GROWING_CHAIN) {
                // The name's link and link0 to link38 followed, as many as an open follows: link39
                // is not read.
                EXPECT_EQ(made, 39) << "links followed";
            } else {
                EXPECT_GT(made, 1);
                EXPECT_EQ(folder.entries(), (Names{"saved" + ext, "sub"}));
            }
        }
    }
}

// A named pipe put under the name as the save trades names, with a reader that reads slowly and a
// pipe buffer smaller than the save: the save decides again on it without waiting for a reader
// (there is one) and writes it as an open for writing writes a pipe, waiting while it is full.
// The reader gets the save's bytes, the pipe stays under the name, and nothing else stays. So
// too on a tmpfs (/dev/shm), where a regular file has no flags, as a pipe has none.
TEST(Saves, NamedPipePutUnderTheNameAsTheSaveTradesNames)
{
    configureAndDecode();
    struct statfs shm;
    const bool tmpfs = ::statfs("/dev/shm", &shm) == 0 && shm.f_type == TMPFS_MAGIC && ::access("/dev/shm", W_OK) == 0;
    for (const bool on_tmpfs : {false, true}) {
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(s.what) + (on_tmpfs ? ", on a tmpfs" : ""));
            if (on_tmpfs && !tmpfs) GTEST_SKIP() << "no tmpfs at /dev/shm";
            const std::string bytes = written(s);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_pipe_traded", on_tmpfs ? "/dev/shm" : ORVO_TEST_TMP_DIR);
            const std::string name = folder / ("saved" + ext), pipe = folder / ("pipe" + ext);
            writeFile(name, OLDER);
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
            const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0);
            ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
            std::atomic<bool> answered{false};
            std::string got;
            std::thread reading([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                char b[1024];
                for (int quiet_ms = 0; quiet_ms < 1000;) {
                    struct pollfd p = {reader, POLLIN, 0};
                    const int r = ::poll(&p, 1, 100);
                    const ssize_t n = r == 1 ? ::read(reader, b, sizeof b) : 0;
                    if (n > 0) got.append(b, static_cast<size_t>(n));
                    else if (answered) quiet_ms += 100;
                }
            });
            orvo_return_et ret;
            {
                callinj::Armed armed;
                armed.hook(callinj::Call::RENAMEAT2, [&] { ::rename(pipe.c_str(), name.c_str()); });
                ret = s.call(name.c_str());
            }
            answered = true;
            reading.join();
            ::close(reader);
            EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
            EXPECT_TRUE(got == bytes) << got.size() << " bytes read, " << bytes.size() << " written into a file";
            EXPECT_TRUE(S_ISFIFO(modeOf(name)));
            EXPECT_EQ(folder.entries(), Names{"saved" + ext});
        }
    }
}

// A folder of appends only (chattr +a): names are added to it, never renamed or removed, so no
// file can take another's name there and no file made beside one could go again. A save there
// writes in place: over a file it keeps the inode, to a new name it makes the file under its
// name, as an open makes it (with the mode the umask leaves of 666: all of it under umask 0), and
// the folder holds nothing else, save after save.
TEST(Saves, AppendOnlyFolderWrittenInPlace)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may make a folder of appends only";
    configureAndDecode();
    const struct {
        const char* what;
        bool over_a_file;
        mode_t mask;  // the umask of the saves
    } rows[] = {{"over a file", true, 022}, {"to a new name", false, 022}, {"to a new name under umask 0", false, 0}};
    for (const auto& r : rows) {
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(r.what) + ", " + s.what);
            const std::string bytes = written(s);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_append_only");
            const std::string file = folder / ("saved" + ext);
            if (r.over_a_file) writeFile(file, OLDER);
            const FolderFlag append_only(folder.path(), FS_APPEND_FL);
            if (append_only.error() == ENOTTY || append_only.error() == EOPNOTSUPP)
                GTEST_SKIP() << "the test folder's file system keeps no flags of folders";
            ASSERT_EQ(append_only.error(), 0) << std::strerror(append_only.error());
            const mode_t mode = r.over_a_file ? modeOf(file) : S_IFREG | (0666 & ~r.mask);
            ino_t inode = inodeOf(file);
            for (const char* round : {"the first save", "the second save"}) {
                const mode_t mask = ::umask(r.mask);
                const orvo_return_et ret = s.call((folder / "saved").c_str());
                ::umask(mask);
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << round << ": " << s.error();
                EXPECT_TRUE(readFile(file) == bytes) << round;
                EXPECT_EQ(modeOf(file), mode) << round;
                EXPECT_EQ(folder.entries(), Names{"saved" + ext}) << round;
                if (inode != 0) {
                    EXPECT_EQ(inodeOf(file), inode) << round << ": written in place";
                }
                inode = inodeOf(file);
            }
        }
    }
}

// A file under a read lease of another process (as a file server or an indexer holds one): an
// open for writing tells the holder to give the lease up and waits until it has. The save waits
// as well: the holder, a child, gives the lease up when told (at once, or after a while), and the
// save succeeds. But where the save's open answered ENOENT (as a file system that opens by path
// answers, maybe after it waited for the lease: the file went from the name meanwhile), the save
// looks again and waits no more: it is refused with the open's text before the holder lets go. So
// it waits for no lease of a file (of another mode) put under the name as it trades names (its
// open waited once): it is refused with the write failure's text, and the leased file stays under
// the name as it was.
TEST(Saves, WaitsForTheHolderOfAReadLease)
{
    configureAndDecode();
    using std::chrono::milliseconds;
    constexpr auto HELD = milliseconds(1000);  // after the break, where the holder waits
    // What the holder tells: 'L' the lease taken, 'R' given up when told, 'T' never told, 'E'
    // with the errno of a call that failed.
    struct News {
        char what = '?';
        int error = 0;
    };
    enum Leased { THE_FILE, GONE_AT_THE_OPEN, PUT_AS_THE_SAVE_TRADES };
    const char* const leased_text[] = {"", ", the open answering ENOENT", ", put under the name as the save trades"};
    for (const Leased leased : {THE_FILE, GONE_AT_THE_OPEN, PUT_AS_THE_SAVE_TRADES}) {
        const bool gone_at_the_open = leased == GONE_AT_THE_OPEN, put = leased == PUT_AS_THE_SAVE_TRADES;
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(s.what) + leased_text[leased]);
            const std::string bytes = written(s);
            ScratchFolder folder("saves_lease");
            const std::string file = folder / (std::string("saved") + s.extension);
            const std::string other = folder / (std::string("other") + s.extension);
            writeFile(file, OLDER);
            if (put) {
                writeFile(other, "the leased file\n");  // of another mode: not like the save's file
                ASSERT_EQ(::chmod(other.c_str(), 0640), 0);
            }
            int fds[2];
            ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
            int keep = fds[1];
            const pid_t pid = orvo_test::fork_tied(orvo_test::ChildFiles::Dropped, &keep);
            if (pid == 0) {
                const auto tell = [keep](char what, int error) {
                    const News news{what, error};
                    return ::write(keep, &news, sizeof news) == static_cast<ssize_t>(sizeof news);
                };
                // The break of the lease comes as SIGIO, taken here when it is waited for.
                sigset_t io;
                sigemptyset(&io);
                sigaddset(&io, SIGIO);
                ::sigprocmask(SIG_BLOCK, &io, nullptr);
                const int fd = ::open((put ? other : file).c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0 || ::fcntl(fd, F_SETLEASE, F_RDLCK) != 0) ::_exit(tell('E', errno) ? 0 : 1);
                if (!tell('L', 0)) ::_exit(1);
                const struct timespec wait = {30, 0};
                if (::sigtimedwait(&io, nullptr, &wait) != SIGIO) ::_exit(tell('T', 0) ? 0 : 1);
                if (leased != THE_FILE) std::this_thread::sleep_for(HELD);
                const bool released = ::fcntl(fd, F_SETLEASE, F_UNLCK) == 0;
                ::_exit(tell(released ? 'R' : 'E', errno) ? 0 : 1);
            }
            ::close(fds[1]);
            ASSERT_GT(pid, 0);
            const auto hear = [&fds](int ms) {
                News news;
                struct pollfd p = {fds[0], POLLIN, 0};
                if (::poll(&p, 1, ms) == 1 && ::read(fds[0], &news, sizeof news) != static_cast<ssize_t>(sizeof news))
                    news = News{};
                return news;
            };
            const ChildEnded ended{pid, fds[0]};
            const News taken = hear(10000);
            if (taken.what == 'E' && (taken.error == EACCES || taken.error == EINVAL))
                GTEST_SKIP() << "no lease can be taken here: " << std::strerror(taken.error);
            ASSERT_EQ(taken.what, 'L') << std::strerror(taken.error);

            orvo_return_et ret;
            const auto start = std::chrono::steady_clock::now();
            {
                callinj::Armed armed;
                if (gone_at_the_open) armed.fail(callinj::Call::OPENAT, ENOENT, 2);  // the first opens the folder
                if (put) armed.hook(callinj::Call::RENAMEAT2, [&] { ::rename(other.c_str(), file.c_str()); });
                ret = s.call(file.c_str());
            }
            const auto took = std::chrono::steady_clock::now() - start;
            if (gone_at_the_open || put) {
                EXPECT_EQ(ret, put ? s.write_ret : s.open_ret);
                EXPECT_EQ(s.error(), put ? s.write_text : s.open_text);
                EXPECT_LT(took, HELD / 2) << "the save waited for the lease after its open";
                EXPECT_TRUE(readFile(file) == (put ? "the leased file\n" : OLDER));
            } else {
                EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                EXPECT_TRUE(readFile(file) == bytes);
            }
            const News released = hear(10000);
            EXPECT_EQ(released.what, 'R') << "the holder was not told to give the lease up: " << released.error;
            EXPECT_EQ(folder.entries(), Names{std::string("saved") + s.extension});
        }
    }
}

// Leased files put under the name one after another: another user (nobody), in that user's folder,
// holds a read lease of the file under the name, and when root's save breaks it (its open waits),
// puts another leased file of theirs under the name, and gives the lease up a while later, for each
// file; the other file takes the name before the lease is given up, or right after. Root's open of
// the name waits once; the save waits for no lease beyond that, nor for turns beyond a second: it
// ends (saved, or refused with the open's or the write failure's text) well before it has met every
// file, leaves no hidden file, and the name holds a whole file.
TEST(Saves, LeasedFilesPutUnderTheNameOneAfterAnother)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may save another user's file while that user holds leases";
    configureAndDecode();
    using std::chrono::milliseconds;
    constexpr int FILES = 6;
    constexpr auto HELD = milliseconds(500);  // after the lease's break, before it is given up
    // One open's wait, the second of turns, and some slack for a busy machine; meeting every file
    // takes FILES times HELD.
    constexpr auto AT_MOST = HELD + milliseconds(1300);
    static_assert(FILES * HELD > AT_MOST + milliseconds(500));
    for (const bool before_given_up : {true, false}) {
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(s.what) + (before_given_up ? ", each file put there before the lease is given up"
                                                                : ", each file put there right after"));
            const std::string bytes = written(s);
            ScratchFolder folder("saves_leases");
            const std::string run = folder / "run";
            ASSERT_EQ(::mkdir(run.c_str(), 0755), 0);
            ASSERT_EQ(::chown(run.c_str(), OTHER_USER, OTHER_USER), 0);
            const std::string file = run + "/saved" + s.extension;
            int fds[2];
            ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
            int keep = fds[1];
            const pid_t pid = orvo_test::fork_tied(orvo_test::ChildFiles::Dropped, &keep);
            if (pid == 0) {
                const auto tell = [keep](char c) { return ::write(keep, &c, 1) == 1; };
                sigset_t io;
                sigemptyset(&io);
                sigaddset(&io, SIGIO);
                ::sigprocmask(SIG_BLOCK, &io, nullptr);
                if (::setresgid(OTHER_USER, OTHER_USER, OTHER_USER) != 0 ||
                    ::setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0)
                    ::_exit(tell('E') ? 0 : 1);
                // A file of the user's under a read lease, under a name of its own; -1 when it cannot be.
                const auto leased = [&run](int i) {
                    const std::string path = run + "/leased" + std::to_string(i);
                    const int w = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                    if (w < 0 || ::write(w, "a leased file\n", 14) != 14 || ::close(w) != 0) return -1;
                    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                    if (fd >= 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) return fd;
                    if (fd >= 0) ::close(fd);
                    return -1;
                };
                const auto putThere = [&run, &file](int i) {
                    return ::rename((run + "/leased" + std::to_string(i)).c_str(), file.c_str()) == 0;
                };
                int held = leased(0);
                if (held < 0 || !putThere(0)) ::_exit(tell('L') ? 0 : 1);
                if (!tell('H')) ::_exit(1);
                for (int i = 1;; ++i) {
                    const struct timespec wait = {10, 0};
                    if (::sigtimedwait(&io, nullptr, &wait) != SIGIO) ::_exit(0);  // nobody opens it
                    std::this_thread::sleep_for(HELD);
                    const int next = i < FILES ? leased(i) : -1;
                    if (next >= 0 && before_given_up) putThere(i);
                    ::fcntl(held, F_SETLEASE, F_UNLCK);
                    ::close(held);
                    if (next < 0) ::_exit(0);
                    if (!before_given_up) putThere(i);
                    held = next;
                }
            }
            ::close(fds[1]);
            ASSERT_GT(pid, 0);
            const ChildEnded ended{pid, fds[0]};
            char news = '?';
            struct pollfd p = {fds[0], POLLIN, 0};
            if (::poll(&p, 1, 10000) != 1 || ::read(fds[0], &news, 1) != 1) news = '?';
            if (news == 'L') GTEST_SKIP() << "no lease can be taken here";
            ASSERT_EQ(news, 'H') << "the other user did not come to hold a leased file under the name";

            const auto start = std::chrono::steady_clock::now();
            const orvo_return_et ret = s.call(file.c_str());
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_LT(took, AT_MOST) << "the save waited for more than one open and a second of turns";
            EXPECT_TRUE(ret == ORVO_RET_SUCCESS || refused(s, ret)) << ret << ": " << s.error();
            for (const std::string& n : folderEntries(run)) {
                EXPECT_FALSE(hiddenBeside(n, s.extension)) << n;
            }
            const std::string b = readFile(file);
            EXPECT_TRUE(b == bytes || b == "a leased file\n") << b.size() << " bytes under the name";
        }
    }
}

namespace {

// Writes the text into a setting of /proc/sys; false with errno. Fit for a child made by fork
// (nothing but system calls).
bool writeSetting(const char* path, const char* value)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const size_t n = std::strlen(value);
    const bool done = ::write(fd, value, n) == static_cast<ssize_t>(n);
    const int e = errno;
    ::close(fd);
    errno = e;
    return done;
}

// The system's protections of shared folders (a folder with the sticky bit that every user may
// write, as /tmp): fs.protected_symlinks, protected_regular and protected_fifos, turned on or off
// for the scope and put back at its end. They are the system's, for every process, so they are
// put back also when the test process is killed: a guard process waits for the end of a pipe
// that only the test process holds, and then puts them back. The guard is in a session of its
// own and no child of the test's (ctest ends a test that runs out of time with its children),
// and holds nothing but that pipe, the pipe that tells the test it has ended, and the lock that
// keeps two runs of the test (of two builds) from taking each other's values for the ones to put
// back.
class SharedFolderProtections {
public:
    SharedFolderProtections()
    {
        if (::geteuid() != 0) {
            unable_ = "only root may change the system's settings";
            return;
        }
        // Another test that holds them is waited for, however long it takes (ctest's timeout ends a
        // wait that never ends): no test skips because another one runs.
        lock_ = ::open("/tmp/orvo_test_shared_folder_protections.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        while (lock_ >= 0 && ::flock(lock_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                unable_ = std::string("no lock for the settings: ") + std::strerror(errno);
                return;
            }
        }
        if (lock_ < 0) {
            unable_ = std::string("no lock for the settings: ") + std::strerror(errno);
            return;
        }
        const char* const names[COUNT] = {"protected_symlinks", "protected_regular", "protected_fifos"};
        for (int i = 0; i < COUNT; ++i) {
            std::snprintf(paths_[i], sizeof paths_[i], "/proc/sys/fs/%s", names[i]);
            const std::string value = readFile(paths_[i]);
            if (value.empty() || value.size() >= sizeof saved_[i]) {
                unable_ = std::string("cannot read ") + paths_[i];
                return;
            }
            std::snprintf(saved_[i], sizeof saved_[i], "%s", value.c_str());
            if (!writeSetting(paths_[i], saved_[i])) {
                unable_ = std::string("cannot write ") + paths_[i] + ": " + std::strerror(errno);
                return;
            }
        }
        if (!startGuard()) unable_ = std::string("cannot start the guard: ") + std::strerror(errno);
    }
    ~SharedFolderProtections()
    {
        if (to_guard_ >= 0) {
            restore();
            ::close(to_guard_);
            // The guard puts them back once more and ends, which closes its end of this pipe.
            struct pollfd p = {guard_ended_, POLLIN, 0};
            if (::poll(&p, 1, 10000) != 1) ADD_FAILURE() << "the guard of the settings did not end";
            ::close(guard_ended_);
        }
        if (lock_ >= 0) ::close(lock_);
    }
    SharedFolderProtections(const SharedFolderProtections&) = delete;
    SharedFolderProtections& operator=(const SharedFolderProtections&) = delete;

    // Why the settings cannot be changed; empty when they can.
    const std::string& unable() const { return unable_; }

    // All on, or all off; false with errno.
    bool set(bool on)
    {
        for (const char* path : paths_)
            if (!writeSetting(path, on ? "1" : "0")) return false;
        return true;
    }

private:
    static constexpr int COUNT = 3;

    void restore()
    {
        for (int i = 0; i < COUNT; ++i) writeSetting(paths_[i], saved_[i]);
    }

    bool startGuard()
    {
        int to[2], ended[2];
        if (::pipe2(to, O_CLOEXEC) != 0) return false;
        if (::pipe2(ended, O_CLOEXEC) != 0) {
            ::close(to[0]);
            ::close(to[1]);
            return false;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setsid() < 0 || ::fork() != 0) ::_exit(0);
            // The guard: the read end of the first pipe on 3, the write end of the second on 4,
            // the lock on 5, /dev/null on 0 to 2, nothing else.
            const int keep[] = {::fcntl(to[0], F_DUPFD_CLOEXEC, 10), ::fcntl(ended[1], F_DUPFD_CLOEXEC, 10),
                                ::fcntl(lock_, F_DUPFD_CLOEXEC, 10)};
            const int null = ::open("/dev/null", O_RDWR);
            for (int fd = 0; fd <= 2 && null >= 0; ++fd) ::dup2(null, fd);
            for (int i = 0; i < 3; ++i) ::dup2(keep[i], 3 + i);
            ::close_range(6, ~0U, 0);
            for (const int sig : {SIGHUP, SIGINT, SIGTERM, SIGPIPE}) ::signal(sig, SIG_IGN);
            char c;
            for (ssize_t n; (n = ::read(3, &c, 1)) != 0 && (n > 0 || errno == EINTR);) {}
            restore();
            ::_exit(0);
        }
        ::close(to[0]);
        ::close(ended[1]);
        if (pid < 0) {
            ::close(to[1]);
            ::close(ended[0]);
            return false;
        }
        ::waitpid(pid, nullptr, 0);
        to_guard_ = to[1];
        guard_ended_ = ended[0];
        return true;
    }

    char paths_[COUNT][48] = {};
    char saved_[COUNT][16] = {};
    int lock_ = -1;
    int to_guard_ = -1;
    int guard_ended_ = -1;
    std::string unable_;
};

}  // namespace

// The system's protections of shared folders (folders with the sticky bit that every user may
// write, as /tmp) keep a process from following another user's link there (fs.protected_symlinks:
// only a link of the follower's own or of the folder's owner is followed) and from opening
// another user's file or named pipe there for writing as an open that may create does
// (protected_regular, protected_fifos), unless the folder's owner owns it, also for root. A save
// is refused there as such an open is refused, with the open's text, and makes and changes
// nothing; what they allow still saves, and with the settings off, another user's link is
// followed. The cases that need the settings are in the tests that hold them (this one and
// NameChangedMeanwhileInASharedFolder, one at a time): ctest runs the tests of this program at the
// same time, each in a process of its own, and no other may depend on them.
TEST(Saves, SharedFolderProtectionsRefuseAsAnOpen)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may change the system's settings and own files of two users";
    configureAndDecode();
    enum Entry { LINK, DANGLING_LINK, FILE, PIPE };
    struct Case {
        const char* what;
        bool others_folder;  // the shared folder is the other user's (else root's)
        Entry entry;         // under the name in the shared folder
        bool others_entry;   // the other user's (else root's)
        bool protections;    // on, else off
        bool refused;        // else saved
    };
    const Case cases[] = {
        {"another user's link to a file of root's", false, LINK, true, true, true},
        {"another user's dangling link", false, DANGLING_LINK, true, true, true},
        {"another user's file", false, FILE, true, true, true},
        {"another user's named pipe, no reader", false, PIPE, true, true, true},
        {"the saver's own link", false, LINK, false, true, false},
        {"a link of the folder's owner", true, LINK, true, true, false},
        {"a file of the folder's owner", true, FILE, true, true, false},
        {"another user's link, the settings off", false, LINK, true, false, false},
        {"another user's dangling link, the settings off", false, DANGLING_LINK, true, false, false},
    };
    SharedFolderProtections protections;
    if (!protections.unable().empty()) GTEST_SKIP() << protections.unable();
    for (const Case& c : cases) {
        ASSERT_TRUE(protections.set(c.protections)) << std::strerror(errno);
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(c.what) + ", " + s.what);
            const std::string bytes = written(s);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_shared");
            const std::string shared = folder / "shared", aside = folder / "aside";
            const std::string name = shared + "/saved" + ext;
            ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
            ASSERT_EQ(::mkdir(aside.c_str(), 0755), 0);
            writeFile(aside + "/target" + ext, OLDER);
            const std::string link = c.entry == LINK ? "../aside/target" + ext : "../aside/made" + ext;
            if (c.entry == LINK || c.entry == DANGLING_LINK) {
                ASSERT_EQ(::symlink(link.c_str(), name.c_str()), 0);
            } else if (c.entry == FILE) {
                writeFile(name, OLDER);
            } else {
                ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0);
            }
            const uid_t owner = c.others_entry ? OTHER_USER : 0;
            ASSERT_EQ(::lchown(name.c_str(), owner, owner), 0);
            if (c.others_folder) {
                ASSERT_EQ(::chown(shared.c_str(), OTHER_USER, OTHER_USER), 0);
            }
            ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
            const mode_t kind = modeOf(name) & S_IFMT;
            const Names in_shared = folderEntries(shared), in_aside = folderEntries(aside);
            // Where the save's bytes go.
            std::string file = name;
            if (c.entry == LINK) file = aside + "/target" + ext;
            if (c.entry == DANGLING_LINK) file = aside + "/made" + ext;
            const ino_t inode = inodeOf(file);

            // A save that waits (for a reader of the pipe) is ended: the refusal comes at once.
            const Answer a = inChild(s, shared + "/saved", ChildLimits{RLIM_INFINITY, false, {}, 10000});
            if (c.refused) {
                EXPECT_EQ(a.ret, s.open_ret) << a.text;
                EXPECT_STREQ(a.text, s.open_text);
                if (c.entry != PIPE) {
                    EXPECT_TRUE(readFile(file) == (c.entry == DANGLING_LINK ? "" : OLDER));
                }
                EXPECT_EQ(inodeOf(file), inode);
                EXPECT_EQ(folderEntries(aside), in_aside);
            } else {
                EXPECT_EQ(a.ret, ORVO_RET_SUCCESS) << a.text;
                EXPECT_TRUE(readFile(file) == bytes);
                if (c.entry == FILE) {
                    EXPECT_EQ(inodeOf(file), inode) << "the folder owner's file written in place";
                }
                EXPECT_EQ(folderEntries(aside),
                          c.entry == DANGLING_LINK ? (Names{"made" + ext, "target" + ext}) : in_aside);
            }
            EXPECT_EQ(modeOf(name) & S_IFMT, kind);
            EXPECT_EQ(linkOf(name), c.entry == LINK || c.entry == DANGLING_LINK ? link : "");
            EXPECT_EQ(folderEntries(shared), in_shared);
        }
    }
}

// The system's protections of shared folders hold while another user changes a name a save goes
// through, right before each file call of the save (root's save, the protections on):
// - that user flips a link of theirs, in their own folder, between a third user's private file
//   in a shared folder (which the protections keep an open from) and a file of their own: the
//   save is refused, or writes the user's own file with its owner and mode; the third user's
//   file keeps its bytes, owner, mode and inode;
// - that user makes a file of theirs under the name in a shared folder that a link of root's
//   leads to, not there when the save began: with the protections on, a save that meets it is
//   refused and leaves it as it is; with them off, it writes that file and it keeps its owner and
//   mode (replaced or in place). Where the save put its file there first, the user makes none,
//   and the save's file is root's, with the mode an open gives.
TEST(Saves, NameChangedMeanwhileInASharedFolder)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may change the system's settings and own files of two users";
    configureAndDecode();
    constexpr uid_t THIRD_USER = 1;  // daemon
    const mode_t mask = ::umask(022);
    ::umask(mask);
    SharedFolderProtections protections;
    if (!protections.unable().empty()) GTEST_SKIP() << protections.unable();
    for (const Save& s : saves()) {
        const std::string bytes = written(s);
        const std::string ext = s.extension;
        ScratchFolder folder("saves_shared_changed");
        const std::string run = folder / "run";

        ASSERT_TRUE(protections.set(true)) << std::strerror(errno);
        {
            SCOPED_TRACE(std::string(s.what) + ", another user's link to a third user's file in a shared folder");
            linkFlippedAtEveryCall(s, bytes, run, LinkFlip{01777, THIRD_USER, true});
        }

        for (const bool on : {true, false}) {
            SCOPED_TRACE(std::string(s.what) + ", another user's file made under a new name, the protections " +
                         (on ? "on" : "off"));
            ASSERT_TRUE(protections.set(on)) << std::strerror(errno);
            const std::string made = run + "/shared/new" + ext;
            Entry made_then;
            const auto lay = [&] {
                folderAnew(run);
                for (const char* dir : {"/shared", "/mine"}) ASSERT_EQ(::mkdir((run + dir).c_str(), 0755), 0);
                ASSERT_EQ(::chmod((run + "/shared").c_str(), 01777), 0);
                ASSERT_EQ(::symlink(("../shared/new" + ext).c_str(), (run + "/mine/link" + ext).c_str()), 0);
                made_then = Entry{};
            };
            const auto change = [&] {
                const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd < 0) return;  // the save's file is there
                const std::string b = "the other user's file\n";
                const bool ok = ::write(fd, b.data(), b.size()) == static_cast<ssize_t>(b.size()) &&
                                ::fchown(fd, OTHER_USER, OTHER_USER) == 0;
                ::close(fd);
                if (ok) made_then = entryOf(made);
            };
            changedAtEveryCall(s, run + "/mine/link", lay, change, [&](orvo_return_et ret, bool) {
                const Entry m = entryOf(made);
                if (made_then.ino == 0) {
                    EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                    EXPECT_TRUE(m.bytes == bytes && madeAsAnOpen(m, mask)) << m;
                } else if (on) {
                    EXPECT_TRUE(refused(s, ret)) << ret << ": " << s.error();
                    EXPECT_EQ(m, made_then) << "the other user's file";
                } else {
                    EXPECT_EQ(ret, ORVO_RET_SUCCESS) << s.error();
                    EXPECT_TRUE(m.bytes == bytes && m.sameButBytes(made_then)) << "the other user's file: " << m;
                }
                EXPECT_EQ(folderEntries(run + "/shared"), Names{"new" + ext});
                EXPECT_EQ(folderEntries(run + "/mine"), Names{"link" + ext});
            });
        }
    }
}

// A recording time goes through a load, a save and a load as the first load held it: a time the
// reader takes is written back, and a date it takes none from (a local year beyond 9999, which
// the writer cannot write) is no time from the first load on. What a load holds shows in a save
// under UTC, where the last hour of 9999 in Berlin still lies in 9999: a date of 10000 in
// Berlin read as a time was saved under UTC, and lost when saved under Berlin.
TEST(Saves, RecordingTimeThroughALoadAndASave)
{
    configureAndDecode();
    const orvo_test::TimeZoneScope berlin(orvo_test::DST_ZONES[0]);
    const struct {
        const char* date;
        const char* time;
        bool kept;
    } times[] = {
        {"9999-12-31", "23:00:00", true},
        {"10000-1-1", "00:00:00", false},
        {"9999-12-31", "24:00:00", false},
    };
    for (const Save& s : saves()) {
        const std::string bytes = written(s);  // a file without a time
        const size_t tool = bytes.find("McdsToolUsed=");
        ASSERT_NE(tool, std::string::npos) << s.what;
        const size_t behind_tool = bytes.find('\n', tool) + 1;
        ASSERT_EQ(bytes.find("RecordingDate="), std::string::npos) << s.what;
        for (const auto& t : times) {
            SCOPED_TRACE(std::string(s.what) + ", " + t.date + " " + t.time);
            const std::string ext = s.extension;
            ScratchFolder folder("saves_recording_time");
            const std::string lines = std::string("RecordingDate=") + t.date + "\nRecordingTime=" + t.time + "\n";
            writeFile(folder / ("read" + ext), bytes.substr(0, behind_tool) + lines + bytes.substr(behind_tool));
            // What the load holds, saved under UTC.
            const auto held = [&s, &folder, &ext](const char* name) {
                const orvo_test::TimeZoneScope utc("UTC");
                EXPECT_EQ(s.call((folder / name).c_str()), ORVO_RET_SUCCESS) << s.error();
                return readFile(folder / (name + ext));
            };
            ASSERT_TRUE(s.load((folder / ("read" + ext)).c_str())) << s.error();
            const std::string first = held("first_held");
            ASSERT_EQ(s.call((folder / "saved").c_str()), ORVO_RET_SUCCESS) << s.error();
            ASSERT_TRUE(s.load((folder / ("saved" + ext)).c_str())) << s.error();
            const std::string again = held("again_held");
            EXPECT_EQ(first.find("RecordingDate=") != std::string::npos, t.kept) << first.substr(0, behind_tool + 60);
            EXPECT_TRUE(first == again) << "the second load holds another time than the first";
            if (t.kept) {
                EXPECT_NE(readFile(folder / ("saved" + ext)).find(lines), std::string::npos) << "written back";
            }
        }
    }
}
