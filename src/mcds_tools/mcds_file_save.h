// The file a save writes: every save of both libraries (".mcdsc" files, ".mcds" trace record
// files) opens, writes and puts its file in place through CMfioSaveFile. Built into both
// libraries; nothing here is exported.
#pragma once

#include <sys/types.h>

#include <climits>
#include <cstdio>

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
// (a named pipe for its reader, a file under a lease for its holder). A link found there
// meanwhile sends the walk on. Every later step names the file relative to the folder held.
//
// One function decides whether a regular file so opened may be replaced: only when a new file
// can take all the old one has:
// - its folder lets files be renamed and removed (no folder of appends only),
// - it lies on the mount of its folder (nothing is mounted over its name),
// - it has one name (no hard link would keep the old content),
// - it is not another user's in a folder where only the owner renames (the sticky bit, /tmp),
// - and a new file in its folder takes its owner, group, mode, flags (chattr's) and every
//   extended attribute the process sees (access lists among them).
// Then the new file is written beside it, as the hidden file ".<name>.<16 hex digits>", and
// takes the name only once every byte is written, flushed and closed: it is handed to the disk
// (its writing started, not waited for) and trades names with the old file, which is then
// removed, once it shows to be the file the save opened. A name not there yet (also behind a
// dangling link) gets a new file beside it with the mode an open gives, which takes the name
// only while it is still free. Whatever else the save finds under the name when it puts its
// file in place (another save's file, a file another process put there) is neither removed
// nor given the save's bytes, owner or mode: the save decides again on it, as an open would
// find it, and a save that cannot is refused. Saves of one name take turns there (a lock of one
// byte of the file opened), so that the last save stands whole under the name. A save that
// fails on the way removes the new file: the old file stays byte for byte.
//
// Every other file is written in place, truncated and written as an open for writing does:
// a file the rules above keep from being replaced, a regular file whose folder takes no new
// file for whatever reason (no write right, no free inode, no room for a name), a new name in
// such a folder or in a folder of appends only (made under its name, as an open makes it), a
// file on a file system that trades no names, and a target that is no regular file (a named
// pipe, a device, a link of /proc such as /dev/stdout). Such a save works as it always did, and
// a full disk cuts such a file as it always did.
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
    // when a write, the flush, the close or the putting in place failed: a file written beside
    // the target is removed, and the target is as it was (but where a third process moved the
    // new file off the name while the save gave a file it took there by mistake its name back:
    // that file then stays under the hidden name, never removed).
    bool commit();
    // Closes the stream; a file written beside the target is removed.
    void discard();

private:
    // A file's identity: its device and inode.
    struct Id {
        dev_t dev = 0;
        ino_t ino = 0;
    };
    enum class Again : unsigned char { PUT, DONE, FAILED };

    bool putInPlace();
    Again decideAgain(bool replace);
    int openNew();
    void closeOld();

    FILE* mStream = nullptr;
    // The target's folder, held open while a file written beside it waits (else -1), and the
    // names of the target and of that file in it.
    int mFolder = -1;
    char mName[NAME_MAX + 1] = "";
    char mBeside[NAME_MAX + 1] = "";
    // The file written beside the name, and the file under the name that it replaces, opened by
    // the save (-1 for a new name).
    Id mNewId;
    int mOld = -1;
    Id mOldId;
    bool mReadToo = false;  // the mode's '+': a regular file is opened for reading and writing
};
