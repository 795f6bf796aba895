#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// The file operations of the record layer and of the checked whole-file write. Each goes through
// FileOpSeam first, so a test can make the Nth operation fail. Seek is the query of the file's
// length (count, append, update, scan); Lock is the exclusive lock that update and append hold
// while they write; Sync and Rename are the last two steps of a whole-file replacement. An in-place
// update also goes through Create, Write and Sync for its journal, Write and Sync for the record,
// Truncate and Sync for the journal once the record is safe, and Remove for the emptied journal;
// a failed update through Write and Sync to put the journal and the record back; an append goes
// through Write and Sync, and Truncate and Sync when it cuts a refused record away.
// FolderSync, the sync of a folder after a file was created, renamed or removed in it, is best
// effort (some file systems cannot sync a folder) and is never asked of the hook.
enum class FileOp { Open, Create, Seek, Read, Write, Lock, Close, Sync, Rename, Remove, Truncate, FolderSync };

// A change made to the disk, as a test replaying power cuts needs it: the file (for FolderSync,
// the folder synced), and for Write the bytes and where they went, for Truncate the new length in
// `offset`, for Rename the new name in `target`. Create, Remove, FolderSync and Sync carry only the
// path. The views live only during the call.
struct FileChange {
    FileOp op;
    QByteArrayView path;
    qint64 offset = 0;
    QByteArrayView bytes;
    QByteArrayView target;
};

namespace FileOpSeam {
// Called before every operation; returning false makes the operation fail as the disk would.
using Hook = std::function<bool(FileOp)>;
void setHook(Hook hook);
// Removes the hook and the recorder.
void clearHook();
bool allow(FileOp op);

// Told every change that FileCalls made, once the system has taken it, in the order they were made.
using Recorder = std::function<void(const FileChange&)>;
void setRecorder(Recorder recorder);
}

// The system calls that change a file or a folder, each in one place with its question to the hook
// and its record: a call refused by the hook fails with EIO and reaches no system call; one the
// system took is told to the recorder, a write that stopped short with the part it wrote. Leaving
// a call out leaves its record out too, so a replay of the records sees what the disk was given.
// Every function tries again after EINTR and returns 0 or the errno value.
//
// Not routed through them, and not recorded: the opens, reads, length queries, locks and closes,
// which change nothing (the hook is asked for them as Open, Read, Seek, Lock and Close where a
// test refuses them); the permission bits and group given to a new journal or temporary file; the
// write-back hint of a large whole-file write, which makes nothing durable.
namespace FileCalls {
// Creates `path`, which must not exist yet, opened for `access` (O_RDWR or O_WRONLY), with the
// permissions 0666 less the umask; sets `fd`.
int create(const QByteArray& path, int access, int& fd);
// Writes all of `bytes` at `offset`; a write that took nothing counts as ENOSPC.
int write(int fd, const QByteArray& path, qint64 offset, QByteArrayView bytes);
// Brings the file's bytes and length to the disk (fdatasync; its times may stay behind).
int syncData(int fd, const QByteArray& path);
// Brings the file's bytes and all its metadata to the disk (fsync).
int syncAll(int fd, const QByteArray& path);
int truncate(int fd, const QByteArray& path, qint64 length);
int remove(const QByteArray& path);
int rename(const QByteArray& from, const QByteArray& to);
// Syncs the folder that holds `filePath`, so that a file just created, renamed or removed there
// stays so after a power cut. Best effort and never refused: a folder that cannot be synced leaves
// the file's own sync to hold what it can.
void syncFolderOf(const QByteArray& filePath);
}
