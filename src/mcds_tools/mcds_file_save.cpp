// Saves: the name resolved by one walk, the choice between replacing a file and writing it in
// place, and the new file put in place of the file the save opened.
#include "mcds_file_save.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <utility>

namespace {

// Links a save follows to its file, as many as the system follows in an open.
constexpr int MAX_SAVE_LINKS = 40;
// Times a walk finds the end of its name changed under it (a link put there, a named pipe put
// there or taken away, a file another save replaced) before it takes what it finds or is
// refused.
constexpr int WALK_AGAIN = 8;
// Times a save finds another file under the name when it puts its file in place, and decides
// again, before it gives up: each time another save (or another process) put a file there
// meanwhile, and with many saves of one name at once a save may find that a few dozen times.
constexpr int PLACE_ROUNDS = 1000;
// Times a save makes its file anew for a file found there that others may open than those its
// file was given to (each such file takes a copy of the save's bytes), before it gives up.
constexpr int FILES_ANEW = 8;
// How long a save waits in all for turns to put its file in place while other saves of the name
// put theirs (a turn lasts a few system calls), and its longest pause between two looks.
constexpr int64_t TURN_WAIT_NS = 1000000000;
constexpr int64_t TURN_PAUSE_NS = 64000000;
// The byte of a file that its saves lock for their turns: far beyond what the libraries write,
// and within what every file system's locks reach.
constexpr off_t TURN_BYTE = 0x7FFFFFF0;

// Closes the descriptor held (if any) and marks it closed, errno as it was.
void closeHeld(int* fd)
{
    if (*fd >= 0) {
        const int e = errno;
        ::close(*fd);
        errno = e;
    }
    *fd = -1;
}

// A descriptor, closed with its owner.
class Fd {
public:
    explicit Fd(int fd = -1) : mFd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return mFd; }
    int release() { return std::exchange(mFd, -1); }
    // Closes the descriptor held, errno as it was.
    void reset(int fd = -1)
    {
        closeHeld(&mFd);
        mFd = fd;
    }
    void swap(Fd& other) { std::swap(mFd, other.mFd); }

private:
    int mFd;
};

using Id = MfioFileId;

Id idOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// Whether the status is the file's.
bool isFile(const struct stat& st, Id id) { return st.st_dev == id.dev && st.st_ino == id.ino; }

// Whether the name in the folder holds the file (not following a link); false with errno when
// it cannot be looked at.
bool holds(int folder, const char* name, Id id)
{
    struct stat st;
    return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && isFile(st, id);
}

// Removes the name from the folder when it holds the file, looked at first: a file that another
// process put there meanwhile is not the save's to remove.
void removeIfHolds(int folder, const char* name, Id id)
{
    const int e = errno;
    if (holds(folder, name, id)) ::unlinkat(folder, name, 0);
    errno = e;
}

// A name in a folder held open: every step of a save names its file so (a host thread that
// changes the working folder meanwhile, or a folder renamed, changes nothing of a save under way).
struct Place {
    Fd folder;
    char name[NAME_MAX + 1] = "";
};

// Opens the folder of the path text (n bytes; a relative one from the folder `at`) and takes its
// last part, with tail behind it, as the name. False with errno when the folder cannot be opened
// or the path or a name is too long, as an open fails for them.
bool placeOf(int at, const char* path, size_t n, const char* tail, Place* place)
{
    size_t folder = n;
    while (folder > 0 && path[folder - 1] != '/') --folder;
    const size_t last = n - folder;
    const size_t tail_len = std::strlen(tail);
    char dir[PATH_MAX];
    if (last + tail_len > NAME_MAX || folder >= sizeof dir) {
        errno = ENAMETOOLONG;
        return false;
    }
    if (folder == 0) {
        dir[0] = '.';
        dir[1] = '\0';
    } else {
        std::memcpy(dir, path, folder);
        dir[folder] = '\0';
    }
    const int fd = ::openat(at, dir, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    place->folder.reset(fd);
    std::memcpy(place->name, path + folder, last);
    std::memcpy(place->name + last, tail, tail_len + 1);
    // A name that ends in '/' names its folder, which an open for writing refuses.
    if (place->name[0] == '\0') std::strcpy(place->name, ".");
    return true;
}

// What a walk ends at.
enum class Found : uint8_t {
    NONE,   // no file yet: a new one takes the name
    FILE,   // a regular file
    OTHER,  // anything else, written as an open writes it
};

// The end of a walk: the place a link led to (its folder unset while no link was followed: the
// place the walk started from), and there what the system opened (NONE: nothing, st zero).
struct End {
    Place hop;
    Fd fd;
    struct stat st {};
    Found found = Found::NONE;

    int folder(int start) const { return hop.folder.get() >= 0 ? hop.folder.get() : start; }
    const char* name(const char* start) const { return hop.folder.get() >= 0 ? hop.name : start; }
    bool moved() const { return hop.folder.get() >= 0; }
};

// The access of a save's open: a named pipe is opened for writing only, whatever the mode: the
// open then waits for the pipe's reader, where an open for reading too would go on without one,
// and the bytes written would be lost at the close.
int accessOf(bool read_too, bool pipe) { return (read_too && !pipe ? O_RDWR : O_WRONLY) | O_CLOEXEC | O_NOCTTY; }

// How a walk goes, flags of it: a name not there is made, as an open makes it (MAKE); a link at
// the name refuses the walk (NO_LINKS: ELOOP, as O_NOFOLLOW refuses it); an open that would wait
// refuses the walk (NO_WAIT: a lease's holder EWOULDBLOCK, a named pipe without a reader ENXIO).
constexpr unsigned MAKE = 1, NO_LINKS = 2, NO_WAIT = 4;

// A file opened without waiting (O_NONBLOCK, status st) written as an open for writing writes it:
// a named pipe or a device then waits while it takes nothing (a regular file never waits). The
// flags F_SETFL sets are all clear in a save's open but that one. False with errno.
bool writesAsAnOpen(int fd, const struct stat& st) { return S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) == 0; }

// The one walk of a save's name: from the name in the folder `start`, it follows the symbolic
// links of the last part one by one (a relative target from its link's folder) and opens what
// the last one leads to as the C library's open for writing opens it (O_CREAT), only without
// cutting it and without following a link: the descriptor and the place where the walk ended
// are one file. The system so refuses what it refuses such an open (a file the process may not
// write; with fs.protected_regular and protected_fifos, another user's file or named pipe in a
// sticky folder that everyone may write) and waits where it waits (a named pipe for its reader,
// a file under a lease for its holder to give it up). A link is followed only as the system
// follows it for this process: the system looks the link up first, with its own rules (with
// fs.protected_symlinks, another user's link in a sticky folder that everyone may write, unless
// the folder is that user's; a loop), and a link it does not follow refuses the walk. In such a
// folder only the link's owner and the folder's owner may put another link under its name, and
// the system follows theirs as it followed the first. A link put at the end meanwhile sends the
// walk on (O_NOFOLLOW refuses it); the links of /proc (/proc/self/fd/N, behind /dev/stdout)
// name a file the process holds open, which the system opens through them (OTHER).
//
// A name not there ends the walk with NONE, nothing opened, unless `how` has MAKE: then the open
// makes the file under it, as an open makes it. A save waits as one open for writing waits, once:
// after an open that may have waited (all but one of a named pipe: one for writing only waits for
// a reader and ends the walk, one for reading too waits for nothing), the walk's later opens wait
// for nothing (NO_WAIT), so that a file put under the name again and again keeps it no longer.
// False with errno when the system refuses.
bool walk(int start, const char* start_name, bool read_too, unsigned how, End* end)
{
    int folder = start;
    const char* name = start_name;
    int links = 0, again = 0;
    for (;;) {
        const int wait = (how & NO_WAIT) != 0 ? O_NONBLOCK : 0;
        bool proc = false;  // a link of /proc, opened through
        struct stat st;
        if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return false;
            if ((how & MAKE) == 0) {
                end->found = Found::NONE;
                end->st = {};
                return true;
            }
            st = {};
        } else if (S_ISLNK(st.st_mode)) {
            if ((how & NO_LINKS) != 0) {
                errno = ELOOP;
                return false;
            }
            if (++links > MAX_SAVE_LINKS) {
                errno = ELOOP;
                return false;
            }
            // The system's own answer for the link: what it leads to, no file at its end, or a
            // refusal.
            struct stat to;
            if (::fstatat(folder, name, &to, 0) != 0) {
                if (errno != ENOENT) return false;
                to = {};
            }
            struct statfs fs;
            proc = ::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
            if (proc) st = to;
        }
        if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            const ssize_t n = ::readlinkat(folder, name, target, sizeof target);
            if (n < 0 && errno == EINVAL && again++ < WALK_AGAIN) continue;  // no link any more
            if (n <= 0 || static_cast<size_t>(n) >= sizeof target) {
                if (n >= 0) errno = ENAMETOOLONG;
                return false;
            }
            Place next;
            if (!placeOf(folder, target, static_cast<size_t>(n), "", &next)) return false;
            end->hop.folder.swap(next.folder);
            std::memcpy(end->hop.name, next.name, sizeof end->hop.name);
            folder = end->hop.folder.get();
            name = end->hop.name;
            continue;
        }
        // The end of the walk, opened; a link of /proc (/proc/self/fd/N, behind /dev/stdout) through
        // itself, as the system leads it to a file the process holds open.
        const bool pipe = S_ISFIFO(st.st_mode);
        Fd fd(::openat(folder, name, accessOf(read_too, pipe) | O_CREAT | wait | (proc ? 0 : O_NOFOLLOW), 0666));
        if (fd.get() < 0) {
            // A file that went from the name since the look is no file to make (a file system
            // that opens by path answers so, maybe after it waited for a lease): the walk looks
            // again, and waits no more.
            if (errno == ENOENT) how |= NO_WAIT;
            if (!proc && (errno == ELOOP || errno == ENOENT) && again++ < WALK_AGAIN) continue;
            return false;
        }
        if (::fstat(fd.get(), &end->st) != 0) return false;
        if (!S_ISFIFO(end->st.st_mode)) how |= NO_WAIT;
        // A named pipe that came or went since the look was opened with the wrong access, where
        // the mode reads too; a file with no name left is one another save replaced since: the
        // walk goes on from the name, so that the save decides on what is under it and writes no
        // file no name leads to.
        const bool swapped = !proc && read_too && S_ISFIFO(end->st.st_mode) != pipe;
        const bool nameless = !proc && S_ISREG(end->st.st_mode) && end->st.st_nlink == 0;
        if ((swapped || nameless) && again++ < WALK_AGAIN) continue;
        if (swapped) {
            errno = EAGAIN;
            return false;
        }
        if (wait != 0 && !writesAsAnOpen(fd.get(), end->st)) return false;
        end->fd.swap(fd);
        end->found = !proc && S_ISREG(end->st.st_mode) ? Found::FILE : Found::OTHER;
        return true;
    }
}

// What the walk found at a free name, made there as an open makes it (or what came there
// meanwhile, opened as an open opens it; `how` as the walk's): its descriptor and status into
// *end. False with errno.
bool madeThere(int folder, const char* name, bool read_too, unsigned how, End* end)
{
    End made;
    if (!walk(folder, name, read_too, how | MAKE, &made)) return false;
    end->fd.swap(made.fd);
    end->st = made.st;
    return true;
}

// A suffix that no other save of this or another process is likely to take at the same time
// (the exclusive create tells for sure).
uint64_t besideSuffix()
{
    static std::atomic<uint64_t> count{0};
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t x = (static_cast<uint64_t>(getpid()) << 32) ^ static_cast<uint64_t>(ts.tv_nsec) ^
                 (static_cast<uint64_t>(ts.tv_sec) << 20) ^ (count.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Bytes of the target's name that the hidden name beside it keeps: with the dot and the suffix
// it stays a name a folder takes.
constexpr size_t BESIDE_NAME_KEPT = 200;
constexpr int BESIDE_TRIES = 100;
static_assert(1 + BESIDE_NAME_KEPT + 17 <= NAME_MAX, "the hidden name fits a folder");

// Creates the hidden file ".<name>.<suffix>" beside the name in the folder, readable and
// writable, with the mode given (less the umask); its name into beside (NAME_MAX + 1 bytes). The
// descriptor, or -1 with errno.
int createBeside(int folder, const char* name, mode_t mode, char* beside)
{
    const size_t kept = std::min(std::strlen(name), BESIDE_NAME_KEPT);
    beside[0] = '.';
    std::memcpy(beside + 1, name, kept);
    for (int t = 0; t < BESIDE_TRIES; ++t) {
        std::snprintf(beside + 1 + kept, 18, ".%016llx", static_cast<unsigned long long>(besideSuffix()));
        const int fd = ::openat(folder, beside, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// How a save writes its file.
enum class Way : uint8_t {
    REPLACE,   // a new file beside the name, which takes the name
    IN_PLACE,  // what the name leads to, as an open for writing writes it (a regular file cut)
    NO_MEMORY,
};

// The names of a file's extended attributes, each ended by a NUL, into *list (*size bytes);
// none on a file system without them.
Way attributeNames(int fd, std::unique_ptr<char[]>* list, size_t* size)
{
    *size = 0;
    const ssize_t n = ::flistxattr(fd, nullptr, 0);
    if (n < 0) return errno == ENOTSUP ? Way::REPLACE : Way::IN_PLACE;
    if (n == 0) return Way::REPLACE;
    list->reset(new (std::nothrow) char[static_cast<size_t>(n)]);
    if (!*list) return Way::NO_MEMORY;
    // A list that grew meanwhile (ERANGE) is not read whole.
    const ssize_t m = ::flistxattr(fd, list->get(), static_cast<size_t>(n));
    if (m < 0) return Way::IN_PLACE;
    *size = static_cast<size_t>(m);
    return Way::REPLACE;
}

// The names of a list (size bytes, each name ended by a NUL) one by one.
const char* nextListed(const char* list, size_t size, const char* p)
{
    return p + strnlen(p, static_cast<size_t>(list + size - p)) + 1;
}

bool listed(const char* list, size_t size, const char* name)
{
    for (const char* p = list; p != nullptr && p < list + size; p = nextListed(list, size, p))
        if (std::strcmp(p, name) == 0) return true;
    return false;
}

// The name of the list that comes next in byte order after `after` (the first for null), or null
// after the last: two files with the same attributes show the same bytes of them, however each
// lists them.
const char* nextInOrder(const char* list, size_t size, const char* after)
{
    const char* next = nullptr;
    for (const char* p = list; p != nullptr && p < list + size; p = nextListed(list, size, p))
        if ((after == nullptr || std::strcmp(p, after) > 0) && (next == nullptr || std::strcmp(p, next) < 0)) next = p;
    return next;
}

// The attribute of a program's file capabilities, which a write into the file removes (also a
// write in place by an open): a file with new bytes has none, and no file is given them.
constexpr char CAPABILITIES[] = "security.capability";

// Which extended attributes of a file count: all, or those that decide who may open it (an access
// list or another attribute of the file system, `system.`; a security label, `security.`).
enum class Counted : uint8_t { ALL, ACCESS };

// Whether an attribute of the name decides who may open a file.
bool grantsAccess(const char* name)
{
    return std::strncmp(name, "system.", 7) == 0 || std::strncmp(name, "security.", 9) == 0;
}

// Calls f(name, value, size) for each extended attribute that counts of the file of the names
// listed (size bytes, attributeNames'), in the order of their names, file capabilities aside,
// until it answers other than REPLACE; one that does not count is not read (a writer of the file
// may change it meanwhile). REPLACE, or IN_PLACE when one cannot be read, NO_MEMORY, or what f
// answered.
template <class F>
Way forEachAttribute(int fd, const char* names, size_t size, Counted counted, F f)
{
    std::unique_ptr<char[]> value;
    size_t room = 0;
    Way way = Way::REPLACE;
    for (const char* name = nextInOrder(names, size, nullptr); way == Way::REPLACE && name != nullptr;
         name = nextInOrder(names, size, name)) {
        if (std::strcmp(name, CAPABILITIES) == 0 || (counted == Counted::ACCESS && !grantsAccess(name))) continue;
        const ssize_t n = ::fgetxattr(fd, name, nullptr, 0);
        if (n < 0) return Way::IN_PLACE;
        if (static_cast<size_t>(n) + 1 > room) {
            room = static_cast<size_t>(n) + 1;
            value.reset(new (std::nothrow) char[room]);
            if (!value) return Way::NO_MEMORY;
        }
        const ssize_t m = ::fgetxattr(fd, name, value.get(), room);
        way = m < 0 ? Way::IN_PLACE : f(name, value.get(), static_cast<size_t>(m));
    }
    return way;
}

// The extended attributes of `from` that the process sees, file capabilities aside, one by one
// with their values: each goes into *seen and is given to `to` (unless -1), which loses every
// other (an access list that its folder's default gave it, or one of a file it took attributes
// from before); what `to` made of each call shows in its attributes read back. REPLACE, or
// IN_PLACE when one of `from` cannot be read, NO_MEMORY.
Way eachAttribute(int from, int to, MfioAttributeBytes* seen)
{
    std::unique_ptr<char[]> had, has;
    size_t had_size = 0, has_size = 0;
    const Way way = attributeNames(from, &had, &had_size);
    if (way != Way::REPLACE) return way;
    if (to >= 0 && attributeNames(to, &has, &has_size) == Way::NO_MEMORY) return Way::NO_MEMORY;
    for (const char* name = has.get(); name != nullptr && name < has.get() + has_size;
         name = nextListed(has.get(), has_size, name))
        if (!listed(had.get(), had_size, name) && ::fremovexattr(to, name) != 0) {}
    seen->clear();
    return forEachAttribute(from, had.get(), had_size, Counted::ALL,
                            [to, seen](const char* name, const char* value, size_t size) {
                                if (to >= 0 && ::fsetxattr(to, name, value, size, 0) != 0) {}
                                return seen->add(name, value, size) ? Way::REPLACE : Way::NO_MEMORY;
                            });
}

// The extended attributes of the file that the process sees that count, file capabilities aside,
// with their values, into *bytes. REPLACE, or IN_PLACE when one cannot be read, NO_MEMORY.
Way attributesOf(int fd, MfioAttributeBytes* bytes, Counted counted = Counted::ALL)
{
    std::unique_ptr<char[]> names;
    size_t size = 0;
    const Way way = attributeNames(fd, &names, &size);
    if (way != Way::REPLACE) return way;
    bytes->clear();
    return forEachAttribute(fd, names.get(), size, counted, [bytes](const char* name, const char* value, size_t n) {
        return bytes->add(name, value, n) ? Way::REPLACE : Way::NO_MEMORY;
    });
}

// The flags of a file (chattr's: no dump, no access time, synchronous writes, ...) into *flags, 0
// on a file system that keeps none; false with errno when they cannot be read.
bool flagsOf(int fd, int* flags)
{
    *flags = 0;
    return ::ioctl(fd, FS_IOC_GETFLAGS, flags) == 0 || errno == ENOTTY || errno == EOPNOTSUPP;
}

// Gives the file `to` the flags of `from` (into *given), read back to check: REPLACE when it
// shows them all (the answer of the call that sets them shows there).
Way copyFlags(int from, int to, int* given)
{
    int has = 0;
    if (!flagsOf(from, given)) return Way::IN_PLACE;
    if (::ioctl(to, FS_IOC_SETFLAGS, given) != 0) {}
    return flagsOf(to, &has) && has == *given ? Way::REPLACE : Way::IN_PLACE;
}

// Gives the new file `to` (its status in *now) the owner, group, extended attributes, flags and
// mode of the old one (status old; what it was given into *given): REPLACE when the file shows
// them all (its status then in *now). What the system made of each call shows in the status and
// attributes read back at the end: a refusal, and a file system that answers a call it ignored.
Way giveAll(int from, const struct stat& old, int to, struct stat* now, MfioGiven* given)
{
    struct stat& st = *now;
    // Owner and group one by one: a member of the file's group may give a file the group, not
    // the owner. The owner before the rest: a change of owner clears the set-user and set-group
    // bits and a file's capabilities. Each answer shows in the status read back.
    if (st.st_uid != old.st_uid && ::fchown(to, old.st_uid, static_cast<gid_t>(-1)) != 0) {}
    if (st.st_gid != old.st_gid && ::fchown(to, static_cast<uid_t>(-1), old.st_gid) != 0) {}
    Way way = eachAttribute(from, to, &given->attributes);
    if (way == Way::REPLACE) way = copyFlags(from, to, &given->flags);
    if (way != Way::REPLACE) return way;
    // The mode last: it sets the access list's mask and classes as the old mode had them.
    if (::fchmod(to, old.st_mode & 07777) != 0) {}
    if (::fstat(to, &st) != 0 || st.st_uid != old.st_uid || st.st_gid != old.st_gid ||
        (st.st_mode & 07777) != (old.st_mode & 07777))
        return Way::IN_PLACE;
    MfioAttributeBytes has;
    way = attributesOf(to, &has);
    if (way != Way::REPLACE) return way;
    given->st = old;
    return has == given->attributes ? Way::REPLACE : Way::IN_PLACE;
}

// The file's status as its file system has it now, with its mount id and its count of names:
// AT_STATX_FORCE_SYNC has a network file system ask for it, where fstat may answer from a cache
// that misses a name made since. False when either cannot be read.
bool freshStatus(int fd, struct statx* st)
{
    constexpr unsigned WANTED = STATX_MNT_ID | STATX_NLINK;
    return ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, WANTED, st) == 0 && (st->stx_mask & WANTED) == WANTED;
}

// Whether a call made through a descriptor reaches the file it was opened for, and the file
// system shows all that a file and its folder have. Not so on a FUSE file system: its server may
// carry out a call on whatever the file's path holds then (setting an owner or mode included,
// on a file another process renamed there), and keep flags, attributes and a folder's appends-only
// to itself. Nor where the type cannot be read.
bool callsReachTheFile(int fd)
{
    struct statfs fs;
    return ::fstatfs(fd, &fs) == 0 && static_cast<unsigned long>(fs.f_type) != FUSE_SUPER_MAGIC;
}

// The one decision of a save, for what its walk found in the folder: whether a new file beside
// the name may stand in for it. None where the save could not act on a file of the folder through
// its descriptor alone. A new name (fd -1) may take one unless its folder lets nothing be
// renamed; a regular file (fd, status st, opened as an open opens it) only when a new file can
// take all it has. REPLACE or IN_PLACE; the new file itself is made and given it all by the
// caller.
Way chooseWay(int folder, int fd, const struct stat& st)
{
    if (!callsReachTheFile(folder)) return Way::IN_PLACE;
    struct statx dir;
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID | STATX_MODE | STATX_UID, &dir) != 0) return Way::IN_PLACE;
    // A folder of appends only takes new files but lets none be renamed or removed: the new
    // file could neither take the name nor be removed.
    if ((dir.stx_attributes_mask & dir.stx_attributes & STATX_ATTR_APPEND) != 0) return Way::IN_PLACE;
    if (fd < 0) return Way::REPLACE;
    // Every name of a file of more than one sees the save; a file that replaced one of them
    // would leave the others the old content. A file on another mount than its folder is mounted
    // over its name (the mount ids differ, also where the device numbers of an overlay's layers
    // say nothing): no rename moves it.
    struct statx file;
    if (!freshStatus(fd, &file) || file.stx_nlink > 1 || file.stx_mnt_id != dir.stx_mnt_id) return Way::IN_PLACE;
    // In a folder where only the owner renames (the sticky bit, as in /tmp), another user's file
    // stays where it is.
    if ((dir.stx_mode & S_ISVTX) != 0) {
        const uid_t me = ::geteuid();
        if (st.st_uid != me && dir.stx_uid != me) return Way::IN_PLACE;
    }
    return Way::REPLACE;
}

// Makes the new file beside the name for what chooseWay let be replaced: for a regular file (fd,
// status st) the save's own until it took all the file has. REPLACE with its descriptor in *made,
// its name in beside, its status in *made_st and the attributes it took in *given; IN_PLACE when the folder takes no new file or
// the new file does not take it all (nothing made then).
Way makeBeside(int folder, const char* name, int fd, const struct stat& st, char* beside, Fd* made,
               struct stat* made_st, MfioGiven* given)
{
    made->reset(createBeside(folder, name, fd < 0 ? 0666 : 0600, beside));
    // A folder that takes no new file (no write right, no free inode, no room for a name) leaves
    // the file in place.
    if (made->get() < 0) return Way::IN_PLACE;
    if (::fstat(made->get(), made_st) != 0) {
        // Made a moment ago and not known by its inode: it goes by its name.
        made->reset();
        ::unlinkat(folder, beside, 0);
        return Way::IN_PLACE;
    }
    const Id id = idOf(*made_st);
    const Way way = fd < 0 ? Way::REPLACE : giveAll(fd, st, made->get(), made_st, given);
    if (way != Way::REPLACE) {
        made->reset();
        removeIfHolds(folder, beside, id);
    }
    return way;
}

// The stream over fd in the mode; null with ENOMEM, fd closed, when memory ran short.
FILE* streamOf(int fd, const char* mode)
{
    FILE* f = ::fdopen(fd, mode);
    if (f == nullptr) {
        ::close(fd);
        errno = ENOMEM;
    }
    return f;
}

// Hands the bytes of a file that is to replace another to the disk before it takes the name
// (the system writes them out now, the save does not wait for them): it must not stand there
// empty after a power cut, where the older file stood whole. A file system that cannot be told
// so writes them in its own time.
bool handedToDisk(int fd)
{
    return ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0 || errno == EINVAL || errno == ESPIPE ||
           errno == ENOSYS;
}

// Writes the bytes of the file `from` into the file `to` (status st) in place, as an open for
// writing writes it: a regular file is cut first.
bool copyInto(int to, const struct stat& st, int from)
{
    if (S_ISREG(st.st_mode) && ::ftruncate(to, 0) != 0) return false;
    char b[16384];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(from, b, sizeof b, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        for (ssize_t put = 0; put < n;) {
            const ssize_t w = ::write(to, b + put, static_cast<size_t>(n - put));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            put += w;
        }
        at += n;
    }
}

// Whether the bytes written through fd reached its file as far as its file system tells before
// a close: one that tells of a failed write only at a close (NFS) tells it at the close of a copy
// of the descriptor.
bool closedCopy(int fd)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return copy >= 0 && ::close(copy) == 0;
}

// Whether nobody but the saving user could have written the file (status st): its own, and
// writable neither by its group nor by others (an access list's entries are capped by the group's
// rights).
bool writtenOnlyByTheSaver(const struct stat& st) { return st.st_uid == ::geteuid() && (st.st_mode & 022) == 0; }

// Whether the file system of the file decides for itself who may write it, beyond its owner and
// mode bits: the network file systems (servers, their own access lists and users), and one whose
// type cannot be read. (A FUSE file system, whose server decides too, gets no file beside a name.)
bool accessDecidedElsewhere(int fd)
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0) return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case CEPH_SUPER_MAGIC:
    case V9FS_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC: return true;
    default: return false;
    }
}

// Whether the two files (descriptor and status each) have the same owner, group, mode and
// extended attributes that count (file capabilities aside); false also when one cannot be read.
// Where only those that decide who may open a file count, the same users may open both.
bool alike(int a, const struct stat& sa, int b, const struct stat& sb, Counted counted)
{
    MfioAttributeBytes x, y;
    return sa.st_uid == sb.st_uid && sa.st_gid == sb.st_gid && (sa.st_mode & 07777) == (sb.st_mode & 07777) &&
           attributesOf(a, &x, counted) == Way::REPLACE && attributesOf(b, &y, counted) == Way::REPLACE && x == y;
}

int64_t monotonicNs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

bool MfioAttributeBytes::add(const char* name, const char* value, size_t size)
{
    return add(name, std::strlen(name) + 1) && add(reinterpret_cast<const char*>(&size), sizeof size) &&
           add(value, size);
}

bool MfioAttributeBytes::operator==(const MfioAttributeBytes& o) const
{
    return mSize == o.mSize && (mSize == 0 || std::memcmp(mBytes.get(), o.mBytes.get(), mSize) == 0);
}

bool MfioAttributeBytes::add(const char* b, size_t n)
{
    if (mSize + n > mRoom) {
        const size_t room = std::max(mSize + n, 2 * mRoom + 64);
        std::unique_ptr<char[]> more(new (std::nothrow) char[room]);
        if (!more) return false;
        if (mSize != 0) std::memcpy(more.get(), mBytes.get(), mSize);
        mBytes = std::move(more);
        mRoom = room;
    }
    std::memcpy(mBytes.get() + mSize, b, n);
    mSize += n;
    return true;
}

FILE* CMfioSaveFile::open(const char* filename, const char* mode, const char* extension)
{
    discard();
    if (filename == nullptr || mode == nullptr || mode[0] != 'w') {
        errno = EINVAL;
        return nullptr;
    }
    const char* dot = std::strrchr(filename, '.');
    const bool add = extension != nullptr && (dot == nullptr || std::strcmp(dot, extension) != 0);
    Place origin;
    if (!placeOf(AT_FDCWD, filename, std::strlen(filename), add ? extension : "", &origin)) return nullptr;
    mReadToo = std::strchr(mode, '+') != nullptr;
    End end;
    if (!walk(origin.folder.get(), origin.name, mReadToo, 0, &end)) return nullptr;
    const int folder = end.folder(origin.folder.get());
    const char* name = end.name(origin.name);

    Way way = end.found == Found::OTHER ? Way::IN_PLACE : chooseWay(folder, end.fd.get(), end.st);
    Fd made;
    struct stat made_st = {};
    if (way == Way::REPLACE) way = makeBeside(folder, name, end.fd.get(), end.st, mBeside, &made, &made_st, &mGiven);
    if (way == Way::NO_MEMORY) {
        errno = ENOMEM;
        return nullptr;
    }
    if (way == Way::REPLACE) {
        // The file made beside the name (mBeside), which takes the name at the commit. The stream
        // writes it through a descriptor of its own, closed at the commit (where a file system
        // tells of a write that failed); the save keeps the first until the file is in place, and
        // acts on its file only through it.
        mNew = made.release();
        mNewId = idOf(made_st);
        // (What its owner and mode let others write is read from it where it counts.)
        mOthersMayWrite = accessDecidedElsewhere(mNew);
        mFolder = end.moved() ? end.hop.folder.release() : origin.folder.release();
        std::memcpy(mName, name, sizeof mName);
        const int fd = ::fcntl(mNew, F_DUPFD_CLOEXEC, 0);
        mStream = fd < 0 ? nullptr : streamOf(fd, mode);
        if (mStream == nullptr) {
            discard();
            return nullptr;
        }
        mOld = end.fd.release();
        mOldId = idOf(end.st);
        return mStream;
    }
    mBeside[0] = '\0';
    // A new name whose folder takes no file beside it: made under the name, as an open makes it,
    // or refused as an open refuses it.
    if (end.found == Found::NONE && !madeThere(folder, name, mReadToo, 0, &end)) return nullptr;
    // The file itself, cut only once its stream is there: a save short of memory leaves it.
    FILE* f = streamOf(end.fd.release(), S_ISFIFO(end.st.st_mode) ? "w" : mode);
    if (f == nullptr) return nullptr;
    if (S_ISREG(end.st.st_mode) && ::ftruncate(::fileno(f), 0) != 0) {
        const int e = errno;
        std::fclose(f);
        errno = e;
        return nullptr;
    }
    return mStream = f;
}

bool CMfioSaveFile::commit()
{
    if (mStream == nullptr) return false;
    FILE* f = mStream;
    mStream = nullptr;
    // A full disk shows only when the buffer is flushed: the stream's error flag and the close
    // both count.
    bool done = std::fflush(f) == 0 && std::ferror(f) == 0;
    if (done && mOld >= 0 && !handedToDisk(::fileno(f))) done = false;
    done = std::fclose(f) == 0 && done;
    if (done && mNew >= 0) done = putInPlace();
    // A file beside the name that did not take it is removed.
    discard();
    return done;
}

// Puts the save's file in place: in place of the file the save opened, which it trades names
// with and which is then removed under the hidden name (ext4 writes a file renamed over another
// out within the rename, which made a save of 20 MiB twice as slow as a write in place), or under
// a name that is still free. Each step that acts on a name looks first: the hidden name must hold
// the save's file, and the name the file opened. Whatever else it finds under the name, it decides
// on again.
bool CMfioSaveFile::putInPlace()
{
    for (int round = 0; round < PLACE_ROUNDS; ++round) {
        // The save's file is gone from its hidden name (another process that may write the folder
        // moved it away, or put another file there): what the hidden name holds is not the
        // save's to put anywhere.
        if (!holds(mFolder, mBeside, mNewId)) return false;
        if (mOld < 0) {
            // A new name: taken only while free.
            if (::renameat2(mFolder, mBeside, mFolder, mName, RENAME_NOREPLACE) == 0) {
                mBeside[0] = '\0';
                return true;
            }
            // A file system that cannot rename so gets a second name for the save's file, which
            // it makes only while free too, and its hidden name goes at once (for those
            // microseconds the file has two names, and a save of the name that opens it then
            // writes it in place). A file system that does neither: the file is made under the
            // name, as an open makes it.
            if (errno == EINVAL || errno == ENOSYS) {
                if (linkHeld()) {
                    removeIfHolds(mFolder, mBeside, mNewId);
                    mBeside[0] = '\0';
                    return true;
                }
                if (errno != EEXIST) return decideAgain(false) == Again::DONE;
            }
            if (errno != EEXIST) return false;
        } else {
            takeTurn();
            struct stat st;
            if (::fstatat(mFolder, mName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) return false;
                // The file opened lost its name: the new file takes the free name, where the file
                // opened still has what the new file was given. (Else the save decides again on
                // the free name, as an open would find it now: a right taken away from the file
                // opened meanwhile is not given back to a file under the name.)
                if (unchanged(mOld)) {
                    closeOld();
                    continue;
                }
            } else if (isFile(st, mOldId) && unchanged(mOld)) {
                // The file opened is under the name, as it was when the save's file was given all
                // it had: it trades names with the save's file. (The check comes before the trade
                // as well as after it: a change found after it may find the name taken from the
                // save's file by then, where the save has no turn.)
                if (::renameat2(mFolder, mBeside, mFolder, mName, RENAME_EXCHANGE) != 0) {
                    if (errno == ENOENT) continue;
                    if (errno != EINVAL && errno != ENOSYS) return false;
                    // A file system that trades no names: the new file replaces the file opened,
                    // which the look has just shown under the name, with a rename (a process that
                    // may write the folder could put another file there between the two, as it
                    // could remove it), unless that file changed (checked once more, right before).
                    if (unchanged(mOld)) {
                        if (::renameat(mFolder, mBeside, mFolder, mName) != 0) return false;
                        mBeside[0] = '\0';
                        return true;
                    }
                } else {
                    // What the new file took the name from is removed when it is the file opened,
                    // as the save's file was given all it had. (The name may hold another save's
                    // file already: its turn began with the trade.) So it is when it is another
                    // file that the save's file stands in for as it is, another save's, put there
                    // between the look and the trade (deciding again on it would come to the
                    // same), where the name holds the save's file or one like it (another save's
                    // since): the save's file did take the name. Should the removal fail (an I/O
                    // error, a file system gone read-only meanwhile), the old file stays under the
                    // hidden name: the save is done all the same.
                    const bool took = holds(mFolder, mBeside, mOldId);
                    Id taken = mOldId;
                    if (took ? unchanged(mOld)
                             : holdsItsLike(mName, false, nullptr) && holdsItsLike(mBeside, true, &taken)) {
                        removeIfHolds(mFolder, mBeside, taken);
                        mBeside[0] = '\0';
                        return true;
                    }
                    // Another file took the name between the look and the trade, or the file
                    // opened changed: where the name holds the save's file, the other gets its name
                    // back. Else the name went on to another file meanwhile, and the save fails: the
                    // file it opened, which it took the name from, goes (it would have gone under
                    // that other file); another file it took stays, and both names are left as
                    // they are.
                    if (!holds(mFolder, mName, mNewId)) {
                        if (took) removeIfHolds(mFolder, mBeside, mOldId);
                        return false;
                    }
                    if (::renameat2(mFolder, mBeside, mFolder, mName, RENAME_EXCHANGE) != 0) return false;
                    if (!took) continue;  // the next look finds the other file
                }
            }
        }
        // Another file is under the name than the one the save opened, or that one changed.
        switch (decideAgain(true)) {
        case Again::PUT: continue;
        case Again::DONE: return true;
        case Again::FAILED: return false;
        }
    }
    errno = EAGAIN;
    return false;
}

// Decides again on what is under the name now, as an open would find it: the walk goes on from the
// name (the system refuses what it refuses an open; the save fails then), and waits for nothing
// (the save's open waited once). The save's bytes go only where no one gets more than the open
// would give them: into any file while nobody but the saving user could have written the save's
// file, and otherwise only into the file opened or a file under the name in its folder that the
// same users may open (no link is followed then: it could lead where those users cannot reach).
// The file found is replaced when `replace` and the rules let a new file take all it has (PUT):
// by the save's file where the same users may open both (it takes the rest), or else by a file
// made anew for it that takes a copy of the save's bytes, so that no one keeps a way into a file
// that becomes another's. Else it is written in place (DONE); so is what a link there leads to and
// what is no regular file. PUT also when the name is free again and `replace`, where the save's
// file has only what an open made it with or what the file opened still has; otherwise a file is
// made under it, as an open makes it (where nobody but the saving user could have written the
// save's bytes).
CMfioSaveFile::Again CMfioSaveFile::decideAgain(bool replace)
{
    // The file opened stays open until the decision is made (its turn goes with it then): no file
    // the walk opens can be it but the file itself.
    const Fd held(std::exchange(mOld, -1));
    const Id opened = mOldId;
    mOldId = {};
    struct stat own;
    if (::fstat(mNew, &own) != 0) return Again::FAILED;
    mOthersMayWrite = mOthersMayWrite || !writtenOnlyByTheSaver(own);
    const bool to_anyone = !mOthersMayWrite;
    const unsigned how = NO_WAIT | (replace ? 0 : MAKE) | (to_anyone ? 0 : NO_LINKS);
    End end;
    if (!walk(mFolder, mName, mReadToo, how, &end)) return Again::FAILED;
    if (!end.moved() && end.found == Found::NONE) {
        // The name is free: the save's file takes it where it has only what an open made it with
        // (a new name's) or what the file it was given them from still has. Else the file is made
        // under the name as an open makes it now (below), where nobody but the saving user could
        // have written the save's bytes; others' bytes go into no file made for the saver.
        if (held.get() < 0 || unchanged(held.get())) return Again::PUT;
        if (!to_anyone) {
            errno = EPERM;
            return Again::FAILED;
        }
    }
    // A name that leads to the save's own file (a link to its hidden name put there) is no file
    // to write it into.
    if (end.found != Found::NONE && isFile(end.st, mNewId)) {
        errno = EEXIST;
        return Again::FAILED;
    }
    // A link there now leads to a name not there yet: the file the open would make is the saver's.
    if (end.found == Found::NONE && !madeThere(end.folder(mFolder), end.name(mName), mReadToo, how, &end))
        return Again::FAILED;
    // Bytes that another user could have written go into the file opened (whose writers could
    // write it then, and keep a descriptor of it) or a file that the same users may open, and
    // never into one that runs with its owner's or group's rights: that user's own write would
    // have cleared those bits, the saving user's (root's) keeps them.
    const bool same = alike(mNew, own, end.fd.get(), end.st, Counted::ACCESS);
    const bool the_file_opened = isFile(end.st, opened);
    if (!to_anyone && ((!the_file_opened && !same) || (end.st.st_mode & (S_ISUID | S_ISGID)) != 0)) {
        errno = EPERM;
        return Again::FAILED;
    }
    if (replace && !end.moved() && end.found == Found::FILE) {
        Way way = chooseWay(mFolder, end.fd.get(), end.st);
        MfioGiven given;
        if (way == Way::REPLACE && same) {
            way = giveAll(end.fd.get(), end.st, mNew, &own, &given);
        } else if (way == Way::REPLACE) {
            if (++mFilesAnew > FILES_ANEW) {
                errno = EAGAIN;
                return Again::FAILED;
            }
            Fd made;
            struct stat made_st;
            char beside[NAME_MAX + 1];
            way = makeBeside(mFolder, mName, end.fd.get(), end.st, beside, &made, &made_st, &given);
            if (way == Way::REPLACE) {
                if (!copyInto(made.get(), made_st, mNew) || !closedCopy(made.get()) || !handedToDisk(made.get())) {
                    made.reset();
                    removeIfHolds(mFolder, beside, idOf(made_st));
                    return Again::FAILED;
                }
                dropNew();
                mNew = made.release();
                mNewId = idOf(made_st);
                std::memcpy(mBeside, beside, sizeof mBeside);
            }
        }
        if (way == Way::NO_MEMORY) {
            errno = ENOMEM;
            return Again::FAILED;
        }
        if (way == Way::REPLACE) {
            mOld = end.fd.release();
            mOldId = idOf(end.st);
            mGiven = std::move(given);
            return Again::PUT;
        }
    }
    return copyInto(end.fd.get(), end.st, mNew) && ::close(end.fd.release()) == 0 ? Again::DONE : Again::FAILED;
}

// Waits for the turn to put the save's file in place of the file opened: saves of one name take
// turns, each from the look at the name to the check of what it traded names with, so that one
// never takes the name from under another and the last stands whole. A turn is a write lock of
// one byte of the file (of the open file itself, so that two threads take turns too), which goes
// with its close; only a process that may write the file can take one. Only another save's turn
// is waited for, and a second at most over all the save's rounds: a file system without such
// locks, any other lock over the byte (a read lock, which anyone who may read the file can take;
// a lock of the host's own or another program's over the whole file), or a turn not given within
// the wait leaves the save to go on without one, and it then still removes only the file it
// opened.
void CMfioSaveFile::takeTurn()
{
    struct flock turn = {};
    turn.l_type = F_WRLCK;
    turn.l_whence = SEEK_SET;
    turn.l_start = TURN_BYTE;
    turn.l_len = 1;
    // The save's own file is in its turn as well: once it has the name, another save that opens
    // it waits until this one has checked what it took the name from (and given that its name
    // back, where it changed).
    struct flock own = turn;
    if (::fcntl(mNew, F_OFD_SETLK, &own) != 0) {}
    for (int64_t pause = TURN_PAUSE_NS / 64;; pause = std::min(pause * 2, TURN_PAUSE_NS)) {
        struct flock l = turn;
        if (::fcntl(mOld, F_OFD_SETLK, &l) == 0) return;
        if (errno != EAGAIN && errno != EACCES) return;
        l = turn;
        if (::fcntl(mOld, F_OFD_GETLK, &l) != 0) return;
        // Another save's turn is a write lock of an open file (no process) of that byte alone (a
        // lock of one byte that stands against the turn is of that byte).
        if (l.l_type != F_UNLCK && (l.l_type != F_WRLCK || l.l_pid != -1 || l.l_len != 1)) return;
        const int64_t now = monotonicNs();
        if (mTurnsUntil == 0) mTurnsUntil = now + TURN_WAIT_NS;
        if (now >= mTurnsUntil) return;
        if (l.l_type != F_UNLCK) {  // else given up meanwhile
            const int64_t ns = std::min(pause, mTurnsUntil - now);
            const struct timespec ts = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
            ::nanosleep(&ts, nullptr);
        }
    }
}

// Whether the file the save opened (held by `old`) still has the owner, group, mode, flags and
// extended attributes that its file was given, and one name at most (counted afresh: none where
// it lost its name meanwhile). Should one of them have changed while the save wrote (a right
// taken away from a group or a user, another owner, a flag set, a hard link made), the save
// decides again on the file as an open would find it now: a right taken away stays taken away,
// and a file of two names is written in place.
bool CMfioSaveFile::unchanged(int old) const
{
    const struct stat& was = mGiven.st;
    struct stat now;
    struct statx fresh;
    int flags;
    MfioAttributeBytes attributes;
    return ::fstat(old, &now) == 0 && now.st_uid == was.st_uid && now.st_gid == was.st_gid &&
           (now.st_mode & 07777) == (was.st_mode & 07777) && freshStatus(old, &fresh) && fresh.stx_nlink <= 1 &&
           flagsOf(old, &flags) && flags == mGiven.flags && attributesOf(old, &attributes) == Way::REPLACE &&
           attributes == mGiven.attributes;
}

// Whether the name in the save's folder holds a file like the save's file: a regular file with the
// owner, group, mode, flags and extended attributes the save's file has, not set-user-ID or
// set-group-ID where others could have written the save's file, and, where `one_name`, of one
// name (counted afresh). Another save of the name puts such a file there, and the save's file
// stands in for one of one name as it is: deciding again on it would replace it so. The file is
// looked at through a descriptor of its own (O_PATH first: no device is opened), the same file
// opened again for reading; its identity into *id (unless null).
bool CMfioSaveFile::holdsItsLike(const char* name, bool one_name, MfioFileId* id) const
{
    const Fd at(::openat(mFolder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st, own;
    if (at.get() < 0 || ::fstat(at.get(), &st) != 0 || !S_ISREG(st.st_mode) || ::fstat(mNew, &own) != 0) return false;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", at.get());
    const Fd fd(::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct statx fresh;
    int flags, own_flags;
    if (id != nullptr) *id = idOf(st);
    return fd.get() >= 0 && (!one_name || (freshStatus(fd.get(), &fresh) && fresh.stx_nlink == 1)) &&
           flagsOf(fd.get(), &flags) && flagsOf(mNew, &own_flags) && flags == own_flags &&
           alike(mNew, own, fd.get(), st, Counted::ALL) &&
           ((!mOthersMayWrite && writtenOnlyByTheSaver(own)) || (st.st_mode & (S_ISUID | S_ISGID)) == 0);
}

// Gives the save's file the name as a second name, only while free: through the descriptor held
// (its link in /proc), so that the name gets the save's file whatever its hidden name holds
// meanwhile. False with errno.
bool CMfioSaveFile::linkHeld() const
{
    char held[32];
    std::snprintf(held, sizeof held, "/proc/self/fd/%d", mNew);
    return ::linkat(AT_FDCWD, held, mFolder, mName, AT_SYMLINK_FOLLOW) == 0;
}

// Closes the file the save opened; its turn goes with it.
void CMfioSaveFile::closeOld()
{
    closeHeld(&mOld);
    mOldId = {};
}

// Removes the save's file from its hidden name, where it still holds it, and closes it.
void CMfioSaveFile::dropNew()
{
    if (mBeside[0] != '\0' && mFolder >= 0) removeIfHolds(mFolder, mBeside, mNewId);
    mBeside[0] = '\0';
    closeHeld(&mNew);
    mNewId = {};
}

void CMfioSaveFile::discard()
{
    if (mStream != nullptr) std::fclose(mStream);
    mStream = nullptr;
    dropNew();
    if (mFolder >= 0) ::close(mFolder);
    mFolder = -1;
    mName[0] = '\0';
    closeOld();
    mReadToo = false;
    mTurnsUntil = 0;
    mFilesAnew = 0;
    mOthersMayWrite = false;
}
