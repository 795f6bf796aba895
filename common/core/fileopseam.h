#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

// The file operations of the record layer and of the checked whole-file write. Each asks FileOpSeam
// first, so that a test can refuse any one of them; those that change the disk are made by
// FileCalls (below), and the access given to a new file by FileAccess, each of which tells the
// recorder what reached it. Seek is the query of a file's length,
// Lock the exclusive lock held while a file is written.
enum class FileOp {
    Open, Create, Seek, Read, Write, Lock, Close, Sync, Rename, Remove, Truncate, FolderSync, Exchange, Permissions
};

// A change made to the disk, as a test replaying power cuts needs it: the file (for FolderSync,
// the folder synced), and for Write the bytes and where they went, for Truncate the new length in
// `offset`, for Rename and Exchange the other name in `target`. Create, Remove, Permissions,
// FolderSync and Sync carry only the path. A sync that failed is told too, with its errno in
// `error`: the disk may have lost the writes it was to make durable. The views live only during
// the call.
struct FileChange {
    FileOp op;
    QByteArrayView path;
    qint64 offset = 0;
    QByteArrayView bytes;
    QByteArrayView target;
    int error = 0;
};

namespace FileOpSeam {
// Called before every operation; returning false makes the operation fail as the disk would.
using Hook = std::function<bool(FileOp)>;
void setHook(Hook hook);
// Removes the hook and the recorder.
void clear();
bool allow(FileOp op);
// Called by the hook before it refuses an operation: the refused call fails with `error` instead of
// EIO, as a file system answers what it cannot do (EINVAL for an Exchange where two names cannot be
// swapped). Each question starts again from EIO. FileCalls::exchange takes it; the other calls fail
// with EIO.
void refuseWith(int error);
// The errno of the refusal of the last question.
int refusalError();

// Told every change that FileCalls made, once the system has taken it, in the order they were
// made, and every sync that failed.
using Recorder = std::function<void(const FileChange&)>;
void setRecorder(Recorder recorder);
// Tells the recorder a change that the system took, made outside FileCalls (the access that
// FileAccess gives a new file).
void record(const FileChange& change);
}

// The system calls that change a file or a folder, each in one place with its question to the hook
// and its record: a call refused by the hook fails with EIO (an Exchange with the errno the hook
// chose) and reaches no system call; one the system took is told to the recorder, a write that
// stopped short with the part it wrote, and so is a sync that failed. Leaving a call out leaves
// its record out too, so a replay of the records sees what the disk was given. Each function
// returns 0 or the errno value. A call that a signal interrupts (EINTR) may have taken effect all
// the same, so only one that leaves the same whether it is made once or twice is made again: a
// write at an offset, a sync, a truncation, the open of a folder to sync it (and, in FileAccess, a
// given owner, ACL and permissions). Create, remove, rename and exchange fail with EINTR.
//
// Not routed through them, and not recorded: the opens, reads, length queries, locks and closes,
// which change nothing (the hook is asked for them as Open, Read, Seek, Lock and Close where a
// test refuses them), and the write-back hint of a large whole-file write, which makes nothing
// durable. openSeen, the one open among them, records nothing either.
namespace FileCalls {
// Runs `call` again while it is interrupted; `call` returns -1 with errno on failure. Only for a
// call that leaves the same whether it is made once or twice: an interrupted one may have taken
// effect all the same.
template <typename Call>
auto retried(Call call)
{
    decltype(call()) rc;
    do {
        rc = call();
    } while (rc < 0 && errno == EINTR);
    return rc;
}

// Creates `path`, which must not exist yet, opened for `access` (O_RDWR or O_WRONLY), with the
// permissions `mode` less the umask; sets `fd`.
int create(const QByteArray& path, int access, mode_t mode, int& fd);
// Writes all of `bytes` at `offset`; a write that took nothing counts as ENOSPC.
int write(int fd, const QByteArray& path, qint64 offset, QByteArrayView bytes);
// Brings the file's bytes and length to the disk (fdatasync; its times may stay behind).
int syncData(int fd, const QByteArray& path);
// Brings the file's bytes and all its metadata to the disk (fsync).
int syncAll(int fd, const QByteArray& path);
int truncate(int fd, const QByteArray& path, qint64 length);
int remove(const QByteArray& path);
int rename(const QByteArray& from, const QByteArray& to);
// Swaps the two names in one step, so that a replaced file is still there under the other name;
// EINVAL (or ENOSYS) where the file system cannot.
int exchange(const QByteArray& first, const QByteArray& second);
// Syncs the folder that holds `filePath`, so that a file just created, renamed or removed there
// stays so after a power cut. A folder that cannot be opened or synced fails as any other step;
// only a file system that cannot sync a folder at all (EINVAL, ENOTSUP) is let through, with the
// file's own sync holding what it can.
int syncFolderOf(const QByteArray& filePath);
// Opens `path` with `flags` (O_NOFOLLOW and O_CLOEXEC are added) only where it still names the file
// that `seen`, an lstat of the same name, describes: the same device and inode, with the same type,
// access, owner, group, count of names and time of its last change. 0; ESTALE where it names another
// file now, or the file changed since (the descriptor is closed again); or the errno of the open.
// Sets `fd` on success only. Asks the hook for Open, except for an O_PATH look, which neither reads
// nor opens the file itself.
int openSeen(const QByteArray& path, const struct stat& seen, int flags, int& fd);
}
