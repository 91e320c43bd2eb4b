// Saves: the name looked up once, the choice between replacing a file and writing it in place,
// and the new file put in place.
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
// Opens of a name whose file another save replaced meanwhile, each time, before a save takes
// the file it found.
constexpr int NAMELESS_REOPENS = 8;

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

// A name in a folder held open: every step of a save names its file so, and the name is looked
// up once, as an open looks it up (a host thread that changes the working folder meanwhile, or
// a folder renamed, changes nothing of a save under way).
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

// What a name leads to.
enum class Found : uint8_t {
    NONE,   // no file yet: a new one takes the name
    FILE,   // a regular file
    OTHER,  // anything else, written through the name as an open writes it
};

// Follows the symbolic links of the origin's name one by one (a relative target from its link's
// folder) to what they lead to: *end then names it (its folder stays unset while no link was
// followed: the origin names it), and *st is its status, as far as it is known (zero where not).
// A link is followed only as the system follows it for this process: the system looks the link
// up first, with its own rules, and a link it does not follow (with fs.protected_symlinks,
// another user's link in a sticky folder that everyone may write, unless the folder is that
// user's; a loop), or a name it cannot look at (a folder without search right), leads to OTHER,
// whose open fails as any open fails for it. A link is looked up by the system at each step, so
// that a link another user puts on the way meanwhile is refused too. The links of /proc lead to
// OTHER as well.
Found follow(const Place& origin, Place* end, struct stat* st)
{
    const Place* at = &origin;
    for (int link = 0; link <= MAX_SAVE_LINKS; ++link) {
        if (::fstatat(at->folder.get(), at->name, st, AT_SYMLINK_NOFOLLOW) != 0) {
            const bool none = errno == ENOENT;
            *st = {};
            return none ? Found::NONE : Found::OTHER;
        }
        if (S_ISREG(st->st_mode)) return Found::FILE;
        if (!S_ISLNK(st->st_mode)) return Found::OTHER;
        // The system's own answer for the link: what it leads to (a named pipe shows here), no
        // file at its end, or a refusal.
        if (::fstatat(at->folder.get(), at->name, st, 0) != 0) {
            const bool none = errno == ENOENT;
            *st = {};
            if (!none) return Found::OTHER;
        }
        // The links of /proc (/proc/self/fd/N, behind /dev/stdout and /dev/fd/N) name a file the
        // process holds open, which a save writes through, whatever name they show.
        struct statfs fs;
        if (::fstatfs(at->folder.get(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) return Found::OTHER;
        char to[PATH_MAX];
        const ssize_t n = ::readlinkat(at->folder.get(), at->name, to, sizeof to);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof to) return Found::OTHER;
        Place next;
        // A target whose folder is not there: the link's open fails as it failed before.
        if (!placeOf(at->folder.get(), to, static_cast<size_t>(n), "", &next)) return Found::OTHER;
        end->folder.swap(next.folder);
        std::memcpy(end->name, next.name, sizeof end->name);
        at = end;
    }
    return Found::OTHER;
}

// Opens the origin's name as the C library's open for writing opens it (access O_WRONLY or
// O_RDWR, with O_CREAT), only without cutting the file: the system follows the links with its
// own rules, refuses what it refuses such an open (a file the process may not write; with
// fs.protected_regular and protected_fifos, another user's file or named pipe in a sticky folder
// that everyone may write) and waits where it waits (a named pipe for its reader, a file under
// a lease for its holder to give the lease up). The descriptor, *st its status; -1 with errno
// when the open or the status fails.
int openAsAnOpen(const Place& origin, int access, struct stat* st)
{
    for (int opens = 0;; ++opens) {
        Fd fd(::openat(origin.folder.get(), origin.name, access | O_CREAT, 0666));
        if (fd.get() < 0 || ::fstat(fd.get(), st) != 0) return -1;
        // A file with no name left is one another save replaced since the open: the name is
        // opened again, so that the save decides on the file under it and writes no file that
        // no name leads to.
        const bool nameless = S_ISREG(st->st_mode) && st->st_nlink == 0;
        if (!nameless || opens == NAMELESS_REOPENS) return fd.release();
    }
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

// Creates the hidden file ".<name>.<suffix>" beside the place's name, readable and writable,
// with the mode given (less the umask); its name into beside (NAME_MAX + 1 bytes). The
// descriptor, or -1 with errno.
int createBeside(const Place& place, mode_t mode, char* beside)
{
    const size_t kept = std::min(std::strlen(place.name), BESIDE_NAME_KEPT);
    beside[0] = '.';
    std::memcpy(beside + 1, place.name, kept);
    for (int t = 0; t < BESIDE_TRIES; ++t) {
        std::snprintf(beside + 1 + kept, 18, ".%016llx", static_cast<unsigned long long>(besideSuffix()));
        const int fd = ::openat(place.folder.get(), beside, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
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
// folder's default gave it).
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
// (status old): REPLACE when every call succeeded and the file shows them.
Way giveAll(int from, const struct stat& old, int to)
{
    struct stat st;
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

// The one decision of a save: how it writes what its name leads to (found), at the place where
// the name's links end. A new name gets a new file beside it, which takes the name when whole.
// What is no regular file (or what the save did not follow the links to) is written through the
// name. A regular file (old_fd, opened as an open opens it, status old) is replaced only when a
// new file can take all it has, and written in place otherwise. REPLACE with the new file's
// descriptor in *fd and its name in beside.
Way chooseWay(Found found, const Place& place, int old_fd, const struct stat& old, char* beside, int* fd)
{
    *fd = -1;
    if (found == Found::OTHER || (found == Found::FILE && !S_ISREG(old.st_mode))) return Way::IN_PLACE;
    struct statx folder;
    if (::statx(place.folder.get(), "", AT_EMPTY_PATH, STATX_MNT_ID | STATX_MODE | STATX_UID, &folder) != 0)
        return Way::IN_PLACE;
    // A folder of appends only takes new files but lets none be renamed or removed: the new
    // file could neither take the name nor be removed.
    if ((folder.stx_attributes_mask & folder.stx_attributes & STATX_ATTR_APPEND) != 0) return Way::IN_PLACE;
    if (found == Found::NONE) {
        // The mode an open gives a new file.
        *fd = createBeside(place, 0666, beside);
        return *fd >= 0 ? Way::REPLACE : Way::IN_PLACE;
    }
    // Every name of a file of more than one sees the save; a file that replaced one of them
    // would leave the others the old content.
    if (old.st_nlink > 1) return Way::IN_PLACE;
    // A file on another mount than its folder is mounted over its name (the mount ids differ,
    // also where the device numbers of an overlay's layers say nothing): no rename moves it.
    struct statx file;
    if (::statx(old_fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &file) != 0 ||
        (file.stx_mask & folder.stx_mask & STATX_MNT_ID) == 0 || file.stx_mnt_id != folder.stx_mnt_id)
        return Way::IN_PLACE;
    // In a folder where only the owner renames (the sticky bit, as in /tmp), another user's file
    // stays where it is.
    const uid_t me = ::geteuid();
    if ((folder.stx_mode & S_ISVTX) != 0 && old.st_uid != me && folder.stx_uid != me) return Way::IN_PLACE;
    // Until it has the old file's owner and mode, the new file is the saving process's alone.
    // A folder that takes no new file (no write right, no free inode, no room for a name)
    // leaves the file in place.
    Fd made(createBeside(place, 0600, beside));
    if (made.get() < 0) return Way::IN_PLACE;
    const Way way = giveAll(old_fd, old, made.get());
    if (way != Way::REPLACE) {
        ::unlinkat(place.folder.get(), beside, 0);
        return way;
    }
    *fd = made.release();
    return Way::REPLACE;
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
    Place end;
    struct stat st;
    const Found found = follow(origin, &end, &st);
    Place& place = end.folder.get() >= 0 ? end : origin;

    // A named pipe is opened for writing only, whatever the mode: the open then waits for the
    // pipe's reader, where an open for reading too would go on without one, and the bytes
    // written would be lost at the close.
    const bool pipe = S_ISFIFO(st.st_mode);
    const int access = (std::strchr(mode, '+') != nullptr && !pipe ? O_RDWR : O_WRONLY) | O_CLOEXEC | O_NOCTTY;
    const char* stream_mode = pipe ? "w" : mode;

    // What the name leads to, opened as an open for writing opens it: the system refuses here
    // what such an open is refused, and that stays as it is.
    Fd old;
    if (found != Found::NONE) {
        old.reset(openAsAnOpen(origin, access, &st));
        if (old.get() < 0) return nullptr;
    }
    int fd = -1;
    const Way way = chooseWay(found, place, old.get(), st, mBeside, &fd);
    if (way == Way::NO_MEMORY) {
        errno = ENOMEM;
        return nullptr;
    }
    if (way == Way::REPLACE) {
        // The file made beside the name (mBeside), which takes the name at the commit.
        mStream = streamOf(fd, stream_mode);
        if (mStream == nullptr) {
            ::unlinkat(place.folder.get(), mBeside, 0);
            mBeside[0] = '\0';
            return nullptr;
        }
        mReplaces = found == Found::FILE;
        mFolder = place.folder.release();
        std::memcpy(mName, place.name, sizeof mName);
        return mStream;
    }
    mBeside[0] = '\0';
    // A new name whose folder takes no file beside it: made under the name, as an open makes
    // it, or refused as an open refuses it.
    if (found == Found::NONE) {
        old.reset(openAsAnOpen(origin, access, &st));
        if (old.get() < 0) return nullptr;
    }
    // The file itself, cut only once its stream is there: a save short of memory leaves it.
    FILE* f = streamOf(old.release(), stream_mode);
    if (f == nullptr) return nullptr;
    if (S_ISREG(st.st_mode) && ::ftruncate(::fileno(f), 0) != 0) {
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
    // The bytes of a file that replaces another go to the disk before it takes the name (the
    // system writes them out now, the save does not wait for them): it must not stand there
    // empty after a power cut, where the older file stood whole. A file system that cannot be
    // told so writes them in its own time.
    if (done && mReplaces && ::sync_file_range(::fileno(f), 0, 0, SYNC_FILE_RANGE_WRITE) != 0 && errno != EINVAL &&
        errno != ESPIPE && errno != ENOSYS)
        done = false;
    done = std::fclose(f) == 0 && done;
    if (done && mBeside[0] != '\0') {
        bool placed = false;
        if (mReplaces) {
            // The file there trades names with the new one and is removed under the hidden name:
            // ext4 writes a file renamed over another out within the rename, which made a save of
            // 20 MiB twice as slow as a write in place. Whatever file is under the name now is
            // replaced (another save's meanwhile); a name gone meanwhile, or a file system that
            // trades no names, takes the file by a rename.
            if (::renameat2(mFolder, mBeside, mFolder, mName, RENAME_EXCHANGE) == 0) {
                // Should the removal fail (an I/O error, a file system gone read-only meanwhile),
                // the old file stays under the hidden name: the save is done all the same.
                ::unlinkat(mFolder, mBeside, 0);
                placed = true;
            } else if (errno != EINVAL && errno != ENOENT && errno != ENOSYS) {
                done = false;
            }
        }
        if (done && !placed) done = ::renameat(mFolder, mBeside, mFolder, mName) == 0;
        if (done) mBeside[0] = '\0';
    }
    // A file beside the name that did not take it is removed.
    discard();
    return done;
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
    mReplaces = false;
}
