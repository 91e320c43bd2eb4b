// Saves: the name looked up once, the choice between replacing a file and writing it in place,
// and the new file put in place.
#include "mcds_file_save.h"

#include <fcntl.h>
#include <linux/magic.h>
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

// A descriptor, closed with its owner.
class Fd {
public:
    explicit Fd(int fd = -1) : mFd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return mFd; }
    int release() { return std::exchange(mFd, -1); }
    void reset(int fd = -1)
    {
        if (mFd >= 0) ::close(mFd);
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

enum class Found : uint8_t {
    THROUGH,  // written through the name as an open writes it
    FILE,     // a regular file
    NONE,     // no file yet: a new one takes the name
};

// Follows the symbolic links of the place's name one by one (a relative target from its link's
// folder) to what they lead to: the place then names it, *st its status (FILE). Written through
// are what is no regular file, a name the system cannot look at (a folder without search right, a
// loop of links), whose open fails as any open fails for it, and a link of /proc.
Found follow(Place* place, struct stat* st)
{
    for (int link = 0; link <= MAX_SAVE_LINKS; ++link) {
        if (::fstatat(place->folder.get(), place->name, st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Found::NONE : Found::THROUGH;
        if (S_ISREG(st->st_mode)) return Found::FILE;
        if (!S_ISLNK(st->st_mode)) return Found::THROUGH;
        // The links of /proc (/proc/self/fd/N, behind /dev/stdout and /dev/fd/N) name a file the
        // process holds open, which a save writes through, whatever name they show.
        struct statfs fs;
        if (::fstatfs(place->folder.get(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) return Found::THROUGH;
        char to[PATH_MAX];
        const ssize_t n = ::readlinkat(place->folder.get(), place->name, to, sizeof to);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof to) return Found::THROUGH;
        Place next;
        // A target whose folder is not there: the link's open fails as it failed before.
        if (!placeOf(place->folder.get(), to, static_cast<size_t>(n), "", &next)) return Found::THROUGH;
        place->folder.swap(next.folder);
        std::memcpy(place->name, next.name, sizeof place->name);
    }
    return Found::THROUGH;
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

// How a save writes over a regular file.
enum class Way : uint8_t {
    REPLACE,   // a new file beside it, which takes its name
    IN_PLACE,  // the file itself, truncated and written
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

// Gives the file `to` every extended attribute of `from` with its value (access lists, labels,
// a user's own attributes) and no other (an access list that its folder's default gave it).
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

// Gives the new file `to` the owner, group, extended attributes and mode of the old one (status
// old): REPLACE when every call succeeded and the file shows them.
Way giveAll(int from, const struct stat& old, int to)
{
    struct stat st;
    if (::fstat(to, &st) != 0) return Way::IN_PLACE;
    // Owner and group one by one: a member of the file's group may give a file the group, not
    // the owner. The owner before the rest: a change of owner clears the set-user and set-group
    // bits and a file's capabilities.
    if (st.st_uid != old.st_uid && ::fchown(to, old.st_uid, static_cast<gid_t>(-1)) != 0) return Way::IN_PLACE;
    if (st.st_gid != old.st_gid && ::fchown(to, static_cast<uid_t>(-1), old.st_gid) != 0) return Way::IN_PLACE;
    const Way way = copyAttributes(from, to);
    if (way != Way::REPLACE) return way;
    // The mode last: it sets the access list's mask and classes as the old mode had them.
    if (::fchmod(to, old.st_mode & 07777) != 0 || ::fstat(to, &st) != 0) return Way::IN_PLACE;
    return st.st_uid == old.st_uid && st.st_gid == old.st_gid && (st.st_mode & 07777) == (old.st_mode & 07777)
               ? Way::REPLACE
               : Way::IN_PLACE;
}

// The one decision of a save over a regular file (descriptor old_fd, status old): replaced only
// when a new file can take all it has, else written in place as an open for writing writes it.
// Not replaced are a file on another mount than its folder (a file mounted over its name: the
// mount ids differ, also where the device numbers of an overlay's layers say nothing), a file of
// more than one name (a hard link would keep the old content), another user's file in a folder
// where only the owner renames (the sticky bit, as in /tmp), a file whose folder takes no new
// file (no write right, no free inode, no room for a name), and a file whose owner, group, mode
// or extended attributes the new file does not take. REPLACE with the new file's descriptor in
// *fd and its name in beside.
Way chooseWay(const Place& place, int old_fd, const struct stat& old, char* beside, int* fd)
{
    *fd = -1;
    // No name at all is a file another save has replaced since it was opened: it is replaced
    // in its turn, never written in place, where a reader of the name could find it cut.
    if (old.st_nlink > 1) return Way::IN_PLACE;
    struct statx file, folder;
    if (::statx(old_fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &file) != 0 ||
        ::statx(place.folder.get(), "", AT_EMPTY_PATH, STATX_MNT_ID | STATX_MODE | STATX_UID, &folder) != 0 ||
        (file.stx_mask & folder.stx_mask & STATX_MNT_ID) == 0 || file.stx_mnt_id != folder.stx_mnt_id)
        return Way::IN_PLACE;
    const uid_t me = ::geteuid();
    if ((folder.stx_mode & S_ISVTX) != 0 && old.st_uid != me && folder.stx_uid != me) return Way::IN_PLACE;
    // Until it has the old file's owner and mode, the new file is the saving process's alone.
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

// Cuts a regular file to nothing, as an open for writing does; false with errno, the stream
// closed.
bool truncated(FILE* f)
{
    struct stat st;
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(::fileno(f), 0) == 0) return true;
    const int e = errno;
    std::fclose(f);
    errno = e;
    return false;
}

}  // namespace

FILE* CMfioSaveFile::open(const char* filename, const char* mode, const char* extension)
{
    discard();
    if (filename == nullptr || mode == nullptr || mode[0] != 'w') {
        errno = EINVAL;
        return nullptr;
    }
    const int access = (std::strchr(mode, '+') != nullptr ? O_RDWR : O_WRONLY) | O_CLOEXEC | O_NOCTTY;
    const char* dot = std::strrchr(filename, '.');
    const bool add = extension != nullptr && (dot == nullptr || std::strcmp(dot, extension) != 0);
    Place place;
    if (!placeOf(AT_FDCWD, filename, std::strlen(filename), add ? extension : "", &place)) return nullptr;
    struct stat st;
    const Found found = follow(&place, &st);
    // A file made beside the name (mBeside), which takes the name at the commit.
    const auto writeBeside = [&](int fd, bool replaces) -> FILE* {
        mStream = streamOf(fd, mode);
        if (mStream == nullptr) {
            ::unlinkat(place.folder.get(), mBeside, 0);
            mBeside[0] = '\0';
            return nullptr;
        }
        mReplaces = replaces;
        mFolder = place.folder.release();
        std::memcpy(mName, place.name, sizeof mName);
        return mStream;
    };
    // The file itself, cut only once its stream is there: a save short of memory leaves it.
    const auto writeInPlace = [&](int fd) -> FILE* {
        FILE* f = streamOf(fd, mode);
        if (f == nullptr || !truncated(f)) return nullptr;
        return mStream = f;
    };

    if (found == Found::FILE) {
        // The file under the name now (another save may have put another there since it was
        // looked at): a file the process may not write is refused here, as an open refuses it,
        // and stays as it was.
        Fd old(::openat(place.folder.get(), place.name, access | O_NOFOLLOW | O_NONBLOCK));
        if (old.get() < 0 || ::fstat(old.get(), &st) != 0) return nullptr;
        if (S_ISREG(st.st_mode)) {
            int fd = -1;
            const Way way = chooseWay(place, old.get(), st, mBeside, &fd);
            if (way == Way::NO_MEMORY) {
                errno = ENOMEM;
                return nullptr;
            }
            if (way == Way::IN_PLACE) {
                mBeside[0] = '\0';
                ::fcntl(old.get(), F_SETFL, ::fcntl(old.get(), F_GETFL) & ~O_NONBLOCK);
                return writeInPlace(old.release());
            }
            return writeBeside(fd, true);
        }
    } else if (found == Found::NONE) {
        // A new name gets the mode an open gives it.
        const int fd = createBeside(place, 0666, mBeside);
        if (fd >= 0) return writeBeside(fd, false);
        // A folder that takes no new file beside the name: made under the name, as an open
        // makes it, or refused as an open refuses it.
        mBeside[0] = '\0';
    }
    // Through the name as an open for writing: a named pipe waits for its reader here.
    const int fd = ::openat(place.folder.get(), place.name, access | O_CREAT, 0666);
    return fd < 0 ? nullptr : writeInPlace(fd);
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
