#include "common/core/fileopseam.h"

#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace FileOpSeam {

namespace {
Hook& installedHook()
{
    static Hook hook;
    return hook;
}

Recorder& installedRecorder()
{
    static Recorder recorder;
    return recorder;
}
} // namespace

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

void record(FileOp op, QByteArrayView path, qint64 offset, QByteArrayView bytes)
{
    const Recorder& recorder = installedRecorder();
    if (recorder) {
        recorder(FileChange{op, path, offset, bytes});
    }
}

} // namespace FileOpSeam

void syncFolderOf(const QByteArray& filePath)
{
    const qsizetype slash = filePath.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : filePath.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (::fsync(fd) == 0) {
        FileOpSeam::record(FileOp::FolderSync, folder);
    }
    ::close(fd);
}
