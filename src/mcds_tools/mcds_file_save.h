// The file a save writes: every save of both libraries (".mcdsc" files, ".mcds" trace record
// files) opens, writes and puts its file in place through CMfioSaveFile. Built into both
// libraries; nothing here is exported.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>

// A file's identity: its device and inode.
struct MfioFileId {
    dev_t dev = 0;
    ino_t ino = 0;
};

// Bytes of a file's extended attributes (each name, value size and value, the names in byte
// order), to tell whether two files have the same or a file's changed; memory runs short as false.
class MfioAttributeBytes {
public:
    void clear() { mSize = 0; }
    bool add(const char* name, const char* value, size_t size);
    bool operator==(const MfioAttributeBytes& o) const;

private:
    bool add(const char* b, size_t n);
    std::unique_ptr<char[]> mBytes;
    size_t mSize = 0, mRoom = 0;
};

// What a save's file was given of the file it replaces, as that file had it then: its status
// (owner, group, mode), flags (chattr's) and extended attributes.
struct MfioGiven {
    struct stat st {};
    int flags = 0;
    MfioAttributeBytes attributes;
};

// A save of filename + extension (the extension is not added when the name, from its last '.'
// on, equals it exactly). A host keeps its older recordings and configurations next to the new
// ones, so a save that fails (a full disk) must not cost the file it would replace, and a save
// that succeeds must keep all a write in place kept. A save writes the file that its open opened
// and no other, whatever another process does to the name meanwhile: either in place, or by
// putting a new file that took all the old one had in its place under its own name.
//
// The name is resolved by one walk, in one place: its folder is opened and held, and the
// symbolic links of its last part are followed from the folders they lie in (a relative target
// from its link's folder; the links stay links), each only where the system follows it for this
// process (the system looks at the link first, with its own rules and settings). Where the walk
// ends, the system opens the name as the C library's open for writing opens it (O_CREAT, not
// cutting it), only without following a link: the file opened is the file under that name in
// that folder, and the system refuses what it refuses such an open (a file the process may not
// write; its protections of files and named pipes in shared folders) and waits where it waits
// (a named pipe for its reader, a file under a lease for its holder), once: a save waits for
// others no longer than one open for writing of the name, and a second in all for turns (below);
// every later open of the save waits for nothing and fails where it would wait. A link found there
// meanwhile sends the walk on. Every later step names the file relative to the folder held.
//
// One function decides whether a regular file so opened may be replaced: only when a new file
// can take all the old one has, and the save can act on it through its descriptor alone:
// - it does not lie on a FUSE file system (whose server may carry out a call made through a
//   descriptor on whatever the file's path holds then, and keep flags, attributes and a folder's
//   appends-only to itself), nor on one whose type cannot be read,
// - its folder lets files be renamed and removed (no folder of appends only),
// - it lies on the mount of its folder (nothing is mounted over its name),
// - it has one name (no hard link would keep the old content; counted afresh, where a network
//   file system would answer from a cache),
// - it is not another user's in a folder where only the owner renames (the sticky bit, /tmp)
//   and the saving user does not own the folder,
// - and a new file in its folder takes its owner, group, mode, flags (chattr's) and every
//   extended attribute the process sees (access lists among them; not file capabilities, which
//   a write removes, also the write of an open).
// Then the new file is written beside it, as the hidden file ".<name>.<16 hex digits>" (made only
// where nothing is), and takes the name only once every byte is written, flushed and closed. Until
// then the file is the save's own: the save holds it by a descriptor from its making on and acts on
// it only through that (a second name for it is made through that descriptor too), and on a name
// only where a look shows that the name holds the file it expects (device and inode). The file is
// handed to the disk (its writing started, not waited for) and trades names with the old file,
// which is then removed, once it shows to be the file the save opened, as it was when the save's
// file was given all it had. On a file system that trades no names, the new file takes the name
// with a rename, right after a look has shown the file opened under it, unchanged: the old file is
// never cut. (A process that may write the folder can put another file under a name between a look
// and the step after it, as it could remove that file; and a change of the file opened between the
// last look at it and a rename is one no look can see.) A name not there yet (also behind a
// dangling link) gets a new file beside it with the mode an open gives, which takes the name only
// while it is still free. Whatever else the save finds under the name when it puts its file in
// place (another save's file, a file another process put there) is neither removed nor given the
// save's bytes, owner or mode: the save decides again on it, as an open would find it, and a save
// that cannot is refused; so it does on the file it opened where that got another owner, group,
// mode, flags or attributes, or a second name, meanwhile, and on a name found free, which takes the
// save's file only where the file it was given all from still has it. Its bytes then go only where
// no one gets more than an open would give them: into any file while nobody but the saving user
// could have written its file (ever since its bytes were written, a file made anew for them
// included; on a network file system, which decides for itself who may write, others could),
// else only into the file opened (held open until the decision) or a file under the name in
// its folder that the same users may open (no link is followed then), and into none that runs with
// another's rights (not set-user-ID or set-group-ID); and a file found that others may open than
// its file was given to gets a file made anew for it, so that no one keeps a way into a file that
// becomes another's. But a file that another save put there just before the trade, one of one name
// that has all the save's file has, is removed at once, as deciding again on it would have it
// replaced by the save's file as it is: saves of one name that run side by side leave no file
// beside it. Saves of one name take turns there (a write lock of one byte of the file opened and of
// the save's own, which only a process that may write the file can take; no other lock is waited
// for, and no turn longer than a second in all), so that the last save stands whole under the name;
// saves that get no turn (a reader's lock of the byte) put their files in place as well. A save
// that fails on the way removes the new file: the old file stays byte for byte.
//
// Every other file is written in place, truncated and written as an open for writing does:
// a file the rules above keep from being replaced, a regular file whose folder takes no new
// file for whatever reason (no write right, no free inode, no room for a name), a new name in
// such a folder, in a folder of appends only or on a FUSE file system (made under its name, as an
// open makes it), and a target that is no regular file (a named pipe, a device, a link of /proc
// such as /dev/stdout).
// Such a save works as it always did, and a full disk cuts such a file as it always did.
class CMfioSaveFile {
public:
    CMfioSaveFile() = default;
    CMfioSaveFile(const CMfioSaveFile&) = delete;
    CMfioSaveFile& operator=(const CMfioSaveFile&) = delete;
    // A save that was not committed is discarded.
    ~CMfioSaveFile() { discard(); }

    // The stream to write into with the mode ("w", "wb+": an open for writing; a named pipe is
    // written only, without the '+'). Null when the file cannot be opened or a name is null, with
    // errno telling why (ENOMEM when memory ran short): a file that cannot be written is refused
    // here, as an open refuses it, and stays as it is.
    FILE* open(const char* filename, const char* mode, const char* extension);
    // Flushes and closes the stream and puts a file written beside the target in place. False
    // when a write, the flush, the close or the putting in place failed: the save's file beside
    // the target is removed where its hidden name still holds it, and the target is as it was
    // (but where another process changed both names while the save traded them: what either
    // name holds then stays, never removed).
    bool commit();
    // Closes the stream; the save's file beside the target is removed where its hidden name still
    // holds it.
    void discard();

private:
    enum class Again : unsigned char { PUT, DONE, FAILED };

    bool putInPlace();
    Again decideAgain(bool replace);
    void takeTurn();
    bool unchanged(int old) const;
    bool holdsItsLike(const char* name, bool one_name, MfioFileId* id) const;
    bool linkHeld() const;
    void closeOld();
    void dropNew();

    FILE* mStream = nullptr;
    // The target's folder, held open while a file written beside it waits (else -1), and the
    // names of the target and of that file in it.
    int mFolder = -1;
    char mName[NAME_MAX + 1] = "";
    char mBeside[NAME_MAX + 1] = "";
    // The file written beside the name, held from its making until it took the name (else -1):
    // the save acts on it only through this descriptor, and on its hidden name only where that
    // name still holds it.
    int mNew = -1;
    MfioFileId mNewId;
    // The file under the name that it replaces, opened by the save (-1 for a new name), and what
    // the save's file was given of it.
    int mOld = -1;
    MfioFileId mOldId;
    MfioGiven mGiven;
    bool mReadToo = false;  // the mode's '+': a regular file is opened for reading and writing
    // Whether anyone but the saving user could have written the save's bytes, at any time since
    // they were written (its file's system decides who may write; its file was another's, or its
    // group or others could write it, as each decision reads it and then keeps it): a file made
    // anew for them with a copy of them is no cleaner.
    bool mOthersMayWrite = false;
    // When the save stops waiting for turns (CLOCK_MONOTONIC, ns; 0 before its first wait), and
    // the files it made anew for a file found under the name.
    int64_t mTurnsUntil = 0;
    int mFilesAnew = 0;
};
