/*
 * Keeps one test hook, one recorder and the errno of the current refusal in function-local
 * statics, and makes each disk-changing call through them. Each FileCalls function first asks
 * allow: a refused call returns an error without touching the system, otherwise the system call is
 * made and what it took is passed to the recorder. Writes record only the bytes that reached the
 * file, and syncs are recorded whether they succeed or fail. allow resets the refusal errno before
 * it runs the hook, so refuseWith takes effect only when called from inside the hook.
 */
#include "common/core/fileopseam.h"

#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {
FileOpSeam::Hook& installedHook()
{
    // Empty until setHook is called, and empty again after clear; an empty hook allows everything.
    static FileOpSeam::Hook hook;
    return hook;
}

FileOpSeam::Recorder& installedRecorder()
{
    static FileOpSeam::Recorder recorder;
    return recorder;
}

int& chosenRefusal()
{
    // EIO unless the hook, while answering the current question, chose another value through
    // refuseWith.
    static int error = EIO;
    return error;
}
} // namespace

namespace FileOpSeam {

void setHook(Hook hook)
{
    installedHook() = std::move(hook);
}

void clear()
{
    installedHook() = nullptr;
    installedRecorder() = nullptr;
}

bool allow(FileOp op)
{
    const Hook& hook = installedHook();
    // This reset comes before the hook runs, so a value chosen for an earlier refusal never
    // carries over to this one, while a refuseWith call made inside the hook still overrides it.
    chosenRefusal() = EIO;
    return !hook || hook(op);
}

void refuseWith(int error)
{
    chosenRefusal() = error;
}

int refusalError()
{
    return chosenRefusal();
}

void setRecorder(Recorder recorder)
{
    installedRecorder() = std::move(recorder);
}

void record(const FileChange& change)
{
    // With no recorder installed the change is dropped; callers may pass views that live only
    // during this call.
    if (const Recorder& recorder = installedRecorder()) {
        recorder(change);
    }
}

} // namespace FileOpSeam

namespace FileCalls {

namespace {

void record(FileOp op, QByteArrayView path, qint64 offset = 0, QByteArrayView bytes = {}, QByteArrayView target = {},
            int error = 0)
{
    FileOpSeam::record(FileChange{op, path, offset, bytes, target, error});
}

// 0 or errno, for the result of a call that returns 0 or -1.
int errorOf(int result)
{
    return result == 0 ? 0 : errno;
}

// The path of the file that `fd` was opened on, as the system names it, so that a record says what
// the call really reached; `given` where the system cannot say.
QByteArray openedPath(int fd, const QByteArray& given)
{
#ifdef __linux__
    char path[PATH_MAX];
    // readlink does not terminate the text, so its returned length alone bounds the copy.
    const ssize_t length = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, sizeof path);
    if (length > 0) {
        return QByteArray(path, length);
    }
#endif
    return given;
}

// A Sync made by `call` (fsync or fdatasync); one that fails is recorded too.
int syncedBy(int (*call)(int), int fd, const QByteArray& path)
{
    // A refused sync counts as EIO and is recorded just like a sync the system rejected.
    const int error = FileOpSeam::allow(FileOp::Sync) ? errorOf(retried([call, fd] { return call(fd); })) : EIO;
    record(FileOp::Sync, path, 0, {}, {}, error);
    return error;
}

} // namespace

int create(const QByteArray& path, int access, mode_t mode, int& fd)
{
    fd = -1;
    if (!FileOpSeam::allow(FileOp::Create)) {
        return EIO;
    }
    fd = ::open(path.constData(), access | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        return errno;
    }
    record(FileOp::Create, path);
    return 0;
}

int write(int fd, const QByteArray& path, qint64 offset, QByteArrayView bytes)
{
    if (!FileOpSeam::allow(FileOp::Write)) {
        return EIO;
    }
    qint64 done = 0;
    int error = 0;
    while (done < bytes.size()) {
        // Each piece goes to offset + done, so an interrupted piece is written again at the same
        // place.
        const ssize_t put = ::pwrite(fd, bytes.data() + done, std::size_t(bytes.size() - done), off_t(offset + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // A pwrite that takes nothing while bytes remain counts as ENOSPC: for 10 bytes
            // written as 6 and then 0, the loop ends with done = 6 and ENOSPC.
            error = put < 0 ? errno : ENOSPC;
            break;
        }
        done += put;
    }
    if (done > 0) {
        // Only the prefix that reached the file is recorded, so a replay sees exactly the 6 bytes
        // of that example.
        record(FileOp::Write, path, offset, bytes.first(done));
    }
    return error;
}

int syncData(int fd, const QByteArray& path)
{
#if defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
    return syncedBy(::fdatasync, fd, path);
#else
    return syncedBy(::fsync, fd, path);
#endif
}

int syncAll(int fd, const QByteArray& path)
{
    return syncedBy(::fsync, fd, path);
}

int truncate(int fd, const QByteArray& path, qint64 length)
{
    if (!FileOpSeam::allow(FileOp::Truncate)) {
        return EIO;
    }
    const int error = errorOf(retried([fd, length] { return ::ftruncate(fd, off_t(length)); }));
    if (error == 0) {
        record(FileOp::Truncate, path, length);
    }
    return error;
}

int remove(const QByteArray& path)
{
    if (!FileOpSeam::allow(FileOp::Remove)) {
        return EIO;
    }
    const int error = errorOf(::unlink(path.constData()));
    if (error == 0) {
        record(FileOp::Remove, path);
    }
    return error;
}

int rename(const QByteArray& from, const QByteArray& to)
{
    if (!FileOpSeam::allow(FileOp::Rename)) {
        return EIO;
    }
    const int error = errorOf(::rename(from.constData(), to.constData()));
    if (error == 0) {
        record(FileOp::Rename, from, 0, {}, to);
    }
    return error;
}

int exchange(const QByteArray& first, const QByteArray& second)
{
    if (!FileOpSeam::allow(FileOp::Exchange)) {
        // Only this call returns the errno the hook chose, so a test can make a swap look
        // unsupported with EINVAL.
        return FileOpSeam::refusalError();
    }
#ifdef RENAME_EXCHANGE
    const int error = errorOf(::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE));
#else
    // Without RENAME_EXCHANGE, the call answers as a file system that cannot swap names.
    const int error = EINVAL;
#endif
    if (error == 0) {
        record(FileOp::Exchange, first, 0, {}, second);
    }
    return error;
}

int syncFolderOf(const QByteArray& filePath)
{
    const qsizetype slash = filePath.lastIndexOf('/');
    // "a.log" gives ".", "/a.log" gives "/", and "/x/y/a.log" gives "/x/y".
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : filePath.left(slash);
    if (!FileOpSeam::allow(FileOp::FolderSync)) {
        // A refused folder sync is recorded with EIO, because a replay must know the folder entry
        // may not be durable.
        record(FileOp::FolderSync, folder, 0, {}, {}, EIO);
        return EIO;
    }
    const int fd = retried([&] { return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) {
        return errno;
    }
    int error = errorOf(retried([fd] { return ::fsync(fd); }));
    // A file system that cannot sync a folder at all: the file's own sync holds what it can.
    if (error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP) {
        ::close(fd);
        return 0;
    }
    // The readlink is made only when a recorder will use its result.
    if (installedRecorder()) {
        record(FileOp::FolderSync, openedPath(fd, folder), 0, {}, {}, error);
    }
    ::close(fd);
    return error;
}

int openSeen(const QByteArray& path, const struct stat& seen, int flags, int& fd)
{
    fd = -1;
    // An O_PATH open neither reads nor opens the file's contents, so the hook is not asked.
    if ((flags & O_PATH) == 0 && !FileOpSeam::allow(FileOp::Open)) {
        return EIO;
    }
    const int opened = ::open(path.constData(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0) {
        return errno;
    }
    // A file removed and another made under the name may get the same inode number: its owner, its
    // access and the time of its last change tell it apart.
    struct stat status {};
    // A failed fstat also counts as ESTALE, because the file cannot be shown to be the one that
    // was seen.
    if (::fstat(opened, &status) != 0 || status.st_dev != seen.st_dev || status.st_ino != seen.st_ino
        || status.st_mode != seen.st_mode || status.st_nlink != seen.st_nlink || status.st_uid != seen.st_uid
        || status.st_gid != seen.st_gid || status.st_ctim.tv_sec != seen.st_ctim.tv_sec
        || status.st_ctim.tv_nsec != seen.st_ctim.tv_nsec) {
        ::close(opened);
        return ESTALE;
    }
    fd = opened;
    return 0;
}

} // namespace FileCalls
