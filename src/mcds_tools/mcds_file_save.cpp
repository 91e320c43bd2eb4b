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
// How long a save waits for its turn to put its file in place while another save of the name
// puts its own (a turn lasts a few system calls).
constexpr long TURN_WAIT_NS = 1000000000L;
// The byte of a file that its saves lock for their turns: far beyond what the libraries write,
// and within what every file system's locks reach.
constexpr off_t TURN_BYTE = 0x7FFFFFF0;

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
        if (mFd >= 0) {
            const int e = errno;
            ::close(mFd);
            errno = e;
        }
        mFd = fd;
    }
    void swap(Fd& other) { std::swap(mFd, other.mFd); }

private:
    int mFd;
};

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
// A name not there ends the walk with NONE, nothing opened, unless `make`: then the open makes
// the file under it, as an open makes it. False with errno when the system refuses.
bool walk(int start, const char* start_name, bool read_too, bool make, End* end)
{
    int folder = start;
    const char* name = start_name;
    int links = 0, again = 0;
    for (;;) {
        struct stat st;
        if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return false;
            if (!make) {
                end->found = Found::NONE;
                end->st = {};
                return true;
            }
            st = {};
        } else if (S_ISLNK(st.st_mode)) {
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
            if (::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) {
                Fd fd(::openat(folder, name, accessOf(read_too, S_ISFIFO(to.st_mode)) | O_CREAT, 0666));
                if (fd.get() < 0 || ::fstat(fd.get(), &end->st) != 0) return false;
                end->fd.swap(fd);
                end->found = Found::OTHER;
                return true;
            }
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
        const bool pipe = S_ISFIFO(st.st_mode);
        Fd fd(::openat(folder, name, accessOf(read_too, pipe) | O_CREAT | O_NOFOLLOW, 0666));
        if (fd.get() < 0) {
            if (errno == ELOOP && again++ < WALK_AGAIN) continue;
            return false;
        }
        if (::fstat(fd.get(), &end->st) != 0) return false;
        // A named pipe that came or went since the look was opened with the wrong access, where
        // the mode reads too; a file with no name left is one another save replaced since: the
        // walk goes on from the name, so that the save decides on what is under it and writes no
        // file no name leads to.
        const bool swapped = read_too && S_ISFIFO(end->st.st_mode) != pipe;
        const bool nameless = S_ISREG(end->st.st_mode) && end->st.st_nlink == 0;
        if ((swapped || nameless) && again++ < WALK_AGAIN) continue;
        if (swapped) {
            errno = EAGAIN;
            return false;
        }
        end->fd.swap(fd);
        end->found = S_ISREG(end->st.st_mode) ? Found::FILE : Found::OTHER;
        return true;
    }
}

// What the walk found at a free name, made there as an open makes it (or what came there
// meanwhile, opened as an open opens it): its descriptor and status into *end. False with errno.
bool madeThere(int folder, const char* name, bool read_too, End* end)
{
    End made;
    if (!walk(folder, name, read_too, true, &made)) return false;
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

bool listed(const char* list, size_t size, const char* name)
{
    for (const char* p = list; p != nullptr && p < list + size; p += std::strlen(p) + 1)
        if (std::strcmp(p, name) == 0) return true;
    return false;
}

// Gives the file `to` every extended attribute of `from` that the process sees, with its value
// (access lists, labels, a user's own attributes), and no other (an access list that its
// folder's default gave it, or one of a file it took attributes from before).
Way copyAttributes(int from, int to)
{
    std::unique_ptr<char[]> had, has;
    size_t had_size = 0, has_size = 0;
    Way way = attributeNames(from, &had, &had_size);
    if (way == Way::REPLACE) way = attributeNames(to, &has, &has_size);
    if (way != Way::REPLACE) return way;
    for (const char* name = has.get(); name != nullptr && name < has.get() + has_size; name += std::strlen(name) + 1)
        if (!listed(had.get(), had_size, name) && ::fremovexattr(to, name) != 0) return Way::IN_PLACE;
    std::unique_ptr<char[]> value;
    size_t room = 0;
    for (const char* name = had.get(); name != nullptr && name < had.get() + had_size; name += std::strlen(name) + 1) {
        const ssize_t n = ::fgetxattr(from, name, nullptr, 0);
        if (n < 0) return Way::IN_PLACE;
        if (static_cast<size_t>(n) > room) {
            value.reset(new (std::nothrow) char[static_cast<size_t>(n)]);
            if (!value) return Way::NO_MEMORY;
            room = static_cast<size_t>(n);
        }
        const ssize_t m = ::fgetxattr(from, name, value.get(), room);
        if (m < 0 || ::fsetxattr(to, name, value.get(), static_cast<size_t>(m), 0) != 0) return Way::IN_PLACE;
    }
    return Way::REPLACE;
}

// Gives the file `to` the flags of `from` (chattr's: no dump, no access time, synchronous
// writes, ...), read back to check: REPLACE when it shows them all, or when the file system
// keeps no flags.
Way copyFlags(int from, int to)
{
    int had = 0, has = 0;
    if (::ioctl(from, FS_IOC_GETFLAGS, &had) != 0)
        return errno == ENOTTY || errno == EOPNOTSUPP ? Way::REPLACE : Way::IN_PLACE;
    if (::ioctl(to, FS_IOC_GETFLAGS, &has) != 0) return Way::IN_PLACE;
    if (has == had) return Way::REPLACE;
    if (::ioctl(to, FS_IOC_SETFLAGS, &had) != 0 || ::ioctl(to, FS_IOC_GETFLAGS, &has) != 0) return Way::IN_PLACE;
    return has == had ? Way::REPLACE : Way::IN_PLACE;
}

// Gives the new file `to` the owner, group, extended attributes, flags and mode of the old one
// (status old): REPLACE when every call succeeded and the file shows them (its status then in
// *now).
Way giveAll(int from, const struct stat& old, int to, struct stat* now)
{
    struct stat& st = *now;
    if (::fstat(to, &st) != 0) return Way::IN_PLACE;
    // Owner and group one by one: a member of the file's group may give a file the group, not
    // the owner. The owner before the rest: a change of owner clears the set-user and set-group
    // bits and a file's capabilities.
    if (st.st_uid != old.st_uid && ::fchown(to, old.st_uid, static_cast<gid_t>(-1)) != 0) return Way::IN_PLACE;
    if (st.st_gid != old.st_gid && ::fchown(to, static_cast<uid_t>(-1), old.st_gid) != 0) return Way::IN_PLACE;
    Way way = copyAttributes(from, to);
    if (way == Way::REPLACE) way = copyFlags(from, to);
    if (way != Way::REPLACE) return way;
    // The mode last: it sets the access list's mask and classes as the old mode had them.
    if (::fchmod(to, old.st_mode & 07777) != 0 || ::fstat(to, &st) != 0) return Way::IN_PLACE;
    return st.st_uid == old.st_uid && st.st_gid == old.st_gid && (st.st_mode & 07777) == (old.st_mode & 07777)
               ? Way::REPLACE
               : Way::IN_PLACE;
}

// The one decision of a save, for what its walk found in the folder: whether a new file beside
// the name may stand in for it. A new name (fd -1) may take one unless its folder lets nothing be
// renamed; a regular file (fd, status st, opened as an open opens it) only when a new file can
// take all it has. REPLACE or IN_PLACE; the new file itself is made and given it all by the
// caller.
Way chooseWay(int folder, int fd, const struct stat& st)
{
    struct statx dir;
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID | STATX_MODE | STATX_UID, &dir) != 0) return Way::IN_PLACE;
    // A folder of appends only takes new files but lets none be renamed or removed: the new
    // file could neither take the name nor be removed.
    if ((dir.stx_attributes_mask & dir.stx_attributes & STATX_ATTR_APPEND) != 0) return Way::IN_PLACE;
    if (fd < 0) return Way::REPLACE;
    // Every name of a file of more than one sees the save; a file that replaced one of them
    // would leave the others the old content.
    if (st.st_nlink > 1) return Way::IN_PLACE;
    // A file on another mount than its folder is mounted over its name (the mount ids differ,
    // also where the device numbers of an overlay's layers say nothing): no rename moves it.
    struct statx file;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &file) != 0 ||
        (file.stx_mask & dir.stx_mask & STATX_MNT_ID) == 0 || file.stx_mnt_id != dir.stx_mnt_id)
        return Way::IN_PLACE;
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
// its name in beside and its status in *made_st; IN_PLACE when the folder takes no new file or
// the new file does not take it all (nothing made then).
Way makeBeside(int folder, const char* name, int fd, const struct stat& st, char* beside, Fd* made,
               struct stat* made_st)
{
    made->reset(createBeside(folder, name, fd < 0 ? 0666 : 0600, beside));
    // A folder that takes no new file (no write right, no free inode, no room for a name) leaves
    // the file in place.
    if (made->get() < 0) return Way::IN_PLACE;
    Way way = Way::REPLACE;
    if (fd >= 0) way = giveAll(fd, st, made->get(), made_st);
    else if (::fstat(made->get(), made_st) != 0) way = Way::IN_PLACE;
    if (way != Way::REPLACE) {
        made->reset();
        ::unlinkat(folder, beside, 0);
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

bool sameFile(const struct stat& st, dev_t dev, ino_t ino) { return st.st_dev == dev && st.st_ino == ino; }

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

// Waits for the turn to put a new file in place of the file fd (opened for writing): saves of
// one name take turns, each from the look at the name to the check of what it traded names with,
// so that one never takes the name from under another and the last stands whole. A turn is a
// lock of one byte of the file (of the open file itself, so that two threads take turns too),
// which goes with its close. Only another save's turn is waited for, and only so long: a file
// system without such locks, a lock of the host's own or another program's over the byte (a
// lock of the whole file), or a turn not given within the wait leaves the save to go on without
// one, and it then still removes only the file it opened.
void takeTurn(int fd)
{
    struct flock turn = {};
    turn.l_type = F_WRLCK;
    turn.l_whence = SEEK_SET;
    turn.l_start = TURN_BYTE;
    turn.l_len = 1;
    long waited = 0;
    for (long pause = 20000;; pause = std::min(pause * 2, 1000000L)) {
        struct flock l = turn;
        if (::fcntl(fd, F_OFD_SETLK, &l) == 0) return;
        if ((errno != EAGAIN && errno != EACCES) || waited >= TURN_WAIT_NS) return;
        // The lock in the way: another save's turn is a lock of an open file (no process) of
        // that byte alone.
        l = turn;
        if (::fcntl(fd, F_OFD_GETLK, &l) != 0) return;
        if (l.l_type != F_UNLCK) {  // else given up meanwhile
            if (l.l_pid != -1 || l.l_start != TURN_BYTE || l.l_len != 1) return;
            const struct timespec ts = {0, pause};
            ::nanosleep(&ts, nullptr);
        }
        waited += pause;
    }
}

}  // namespace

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
    if (!walk(origin.folder.get(), origin.name, mReadToo, false, &end)) return nullptr;
    const int folder = end.folder(origin.folder.get());
    const char* name = end.name(origin.name);

    Way way = end.found == Found::OTHER ? Way::IN_PLACE : chooseWay(folder, end.fd.get(), end.st);
    Fd made;
    struct stat made_st = {};
    if (way == Way::REPLACE) way = makeBeside(folder, name, end.fd.get(), end.st, mBeside, &made, &made_st);
    if (way == Way::NO_MEMORY) {
        errno = ENOMEM;
        return nullptr;
    }
    if (way == Way::REPLACE) {
        // The file made beside the name (mBeside), which takes the name at the commit.
        mStream = streamOf(made.release(), mode);
        if (mStream == nullptr) {
            ::unlinkat(folder, mBeside, 0);
            mBeside[0] = '\0';
            return nullptr;
        }
        mNewId = {made_st.st_dev, made_st.st_ino};
        mOld = end.fd.release();
        mOldId = {end.st.st_dev, end.st.st_ino};
        mFolder = end.moved() ? end.hop.folder.release() : origin.folder.release();
        std::memcpy(mName, name, sizeof mName);
        return mStream;
    }
    mBeside[0] = '\0';
    // A new name whose folder takes no file beside it: made under the name, as an open makes it,
    // or refused as an open refuses it.
    if (end.found == Found::NONE && !madeThere(folder, name, mReadToo, &end)) return nullptr;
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
    if (done && mBeside[0] != '\0') done = putInPlace();
    // A file beside the name that did not take it is removed.
    discard();
    return done;
}

// Puts the new file in place: in place of the file the save opened, which it trades names with
// and which is then removed under the hidden name (ext4 writes a file renamed over another out
// within the rename, which made a save of 20 MiB twice as slow as a write in place), or under a
// name that is still free. Whatever else it finds under the name, it decides on again.
bool CMfioSaveFile::putInPlace()
{
    for (int round = 0; round < PLACE_ROUNDS; ++round) {
        if (mOld < 0) {
            // A new name: taken only while free. A file system that cannot rename so gets a
            // second name for the new file, which it makes only while free too.
            int r = ::renameat2(mFolder, mBeside, mFolder, mName, RENAME_NOREPLACE);
            if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
                r = ::linkat(mFolder, mBeside, mFolder, mName, 0);
                if (r == 0) ::unlinkat(mFolder, mBeside, 0);
                // A file system that does neither: the file is made under the name, as an open
                // makes it.
                else if (errno != EEXIST) return decideAgain(false) == Again::DONE;
            }
            if (r == 0) {
                mBeside[0] = '\0';
                return true;
            }
            if (errno != EEXIST) return false;
        } else {
            takeTurn(mOld);
            struct stat st;
            if (::fstatat(mFolder, mName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) return false;
                // The file opened lost its name: the new file takes the free name.
                closeOld();
                continue;
            }
            if (sameFile(st, mOldId.dev, mOldId.ino)) {
                if (::renameat2(mFolder, mBeside, mFolder, mName, RENAME_EXCHANGE) != 0) {
                    if (errno == ENOENT) continue;
                    // A file system that trades no names: the file opened is written in place.
                    if (errno == EINVAL || errno == ENOSYS) {
                        const Fd made(openNew());
                        return made.get() >= 0 && copyInto(mOld, st, made.get());
                    }
                    return false;
                }
                // What the new file took the name from is removed only when it is the file opened.
                // Should the removal fail (an I/O error, a file system gone read-only meanwhile),
                // the old file stays under the hidden name: the save is done all the same.
                if (::fstatat(mFolder, mBeside, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                    sameFile(st, mOldId.dev, mOldId.ino)) {
                    // The name holds the new file: the turn is over, and the file opened goes.
                    closeOld();
                    ::unlinkat(mFolder, mBeside, 0);
                    mBeside[0] = '\0';
                    return true;
                }
                // Another file took the name between the look and the trade: it gets its name back.
                // Where the new file cannot be had back so, what the hidden name holds is another's:
                // it stays, and the save fails.
                if (::renameat2(mFolder, mBeside, mFolder, mName, RENAME_EXCHANGE) != 0 ||
                    ::fstatat(mFolder, mBeside, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                    !sameFile(st, mNewId.dev, mNewId.ino)) {
                    mBeside[0] = '\0';
                    return false;
                }
            }
        }
        // Another file is under the name than the one the save opened.
        switch (decideAgain(true)) {
        case Again::PUT: continue;
        case Again::DONE: return true;
        case Again::FAILED: return false;
        }
    }
    errno = EAGAIN;
    return false;
}

// Decides again on what is under the name now, as an open would find it: the walk goes on from
// the name (the system refuses what it refuses an open; the save fails then). The file found
// there is replaced when `replace` and the rules let a new file take all it has (the new file is
// given it all, PUT), or written in place (DONE); what a link there leads to and what is no
// regular file are written in place. PUT also when the name is free again and `replace`;
// otherwise a file is made under it, as an open makes it.
CMfioSaveFile::Again CMfioSaveFile::decideAgain(bool replace)
{
    closeOld();
    End end;
    if (!walk(mFolder, mName, mReadToo, !replace, &end)) return Again::FAILED;
    if (!end.moved() && end.found == Found::NONE) return Again::PUT;
    const Fd made(openNew());
    if (made.get() < 0) return Again::FAILED;
    if (replace && !end.moved() && end.found == Found::FILE) {
        Way way = chooseWay(mFolder, end.fd.get(), end.st);
        struct stat made_st;
        if (way == Way::REPLACE) way = giveAll(end.fd.get(), end.st, made.get(), &made_st);
        if (way == Way::NO_MEMORY) {
            errno = ENOMEM;
            return Again::FAILED;
        }
        if (way == Way::REPLACE) {
            if (!handedToDisk(made.get())) return Again::FAILED;
            mOld = end.fd.release();
            mOldId = {end.st.st_dev, end.st.st_ino};
            return Again::PUT;
        }
    }
    if (end.found == Found::NONE && !madeThere(end.folder(mFolder), end.name(mName), mReadToo, &end))
        return Again::FAILED;
    return copyInto(end.fd.get(), end.st, made.get()) ? Again::DONE : Again::FAILED;
}

// Opens the file written beside the name again, for reading (its stream is closed). The
// descriptor, or -1 with errno.
int CMfioSaveFile::openNew() { return ::openat(mFolder, mBeside, O_RDONLY | O_NOFOLLOW | O_CLOEXEC); }

// Closes the file the save opened; its turn goes with it.
void CMfioSaveFile::closeOld()
{
    if (mOld >= 0) {
        const int e = errno;
        ::close(mOld);
        errno = e;
    }
    mOld = -1;
    mOldId = {};
}

void CMfioSaveFile::discard()
{
    if (mStream != nullptr) std::fclose(mStream);
    mStream = nullptr;
    if (mBeside[0] != '\0' && mFolder >= 0) ::unlinkat(mFolder, mBeside, 0);
    mBeside[0] = '\0';
    if (mFolder >= 0) ::close(mFolder);
    mFolder = -1;
    mName[0] = '\0';
    mNewId = {};
    closeOld();
    mReadToo = false;
}
