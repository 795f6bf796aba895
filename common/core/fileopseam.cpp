#include "common/core/fileopseam.h"

#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {
FileOpSeam::Hook& installedHook()
{
    static FileOpSeam::Hook hook;
    return hook;
}

FileOpSeam::Recorder& installedRecorder()
{
    static FileOpSeam::Recorder recorder;
    return recorder;
}
} // namespace

namespace FileOpSeam {

void setHook(Hook hook)
{
    installedHook() = std::move(hook);
}

void clearHook()
{
    installedHook() = nullptr;
    installedRecorder() = nullptr;
}

bool allow(FileOp op)
{
    const Hook& hook = installedHook();
    return !hook || hook(op);
}

void setRecorder(Recorder recorder)
{
    installedRecorder() = std::move(recorder);
}

} // namespace FileOpSeam

namespace FileCalls {

namespace {

void record(FileOp op, QByteArrayView path, qint64 offset = 0, QByteArrayView bytes = {}, QByteArrayView target = {})
{
    if (const FileOpSeam::Recorder& recorder = installedRecorder()) {
        recorder(FileChange{op, path, offset, bytes, target});
    }
}

// Runs `call` again while it is interrupted; 0 or errno.
template <typename Call>
int retried(Call call)
{
    int rc = -1;
    do {
        rc = call();
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

// The path of the file that `fd` was opened on, as the system names it, so that a record says what
// the call really reached; `given` where the system cannot say.
QByteArray openedPath(int fd, const QByteArray& given)
{
#ifdef __linux__
    char path[PATH_MAX];
    const ssize_t length = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, sizeof path);
    if (length > 0) {
        return QByteArray(path, length);
    }
#endif
    return given;
}

// A Sync made by `call` (fsync or fdatasync).
int syncedBy(int (*call)(int), int fd, const QByteArray& path)
{
    if (!FileOpSeam::allow(FileOp::Sync)) {
        return EIO;
    }
    const int error = retried([call, fd] { return call(fd); });
    if (error == 0) {
        record(FileOp::Sync, path);
    }
    return error;
}

} // namespace

int create(const QByteArray& path, int access, int& fd)
{
    fd = -1;
    if (!FileOpSeam::allow(FileOp::Create)) {
        return EIO;
    }
    fd = ::open(path.constData(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
        const ssize_t put = ::pwrite(fd, bytes.data() + done, std::size_t(bytes.size() - done), off_t(offset + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            error = put < 0 ? errno : ENOSPC;
            break;
        }
        done += put;
    }
    if (done > 0) {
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
    const int error = retried([fd, length] { return ::ftruncate(fd, off_t(length)); });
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
    if (::unlink(path.constData()) != 0) {
        return errno;
    }
    record(FileOp::Remove, path);
    return 0;
}

int rename(const QByteArray& from, const QByteArray& to)
{
    if (!FileOpSeam::allow(FileOp::Rename)) {
        return EIO;
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        return errno;
    }
    record(FileOp::Rename, from, 0, {}, to);
    return 0;
}

void syncFolderOf(const QByteArray& filePath)
{
    const qsizetype slash = filePath.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : filePath.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (retried([fd] { return ::fsync(fd); }) == 0 && installedRecorder()) {
        record(FileOp::FolderSync, openedPath(fd, folder));
    }
    ::close(fd);
}

} // namespace FileCalls
