#include "common/core/recordfile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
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
} // namespace

void setHook(Hook hook)
{
    installedHook() = std::move(hook);
}

void clearHook()
{
    installedHook() = nullptr;
}

bool allow(FileOp op)
{
    const Hook& hook = installedHook();
    return !hook || hook(op);
}

} // namespace FileOpSeam

namespace {

// Scans read about this many bytes per system call.
constexpr qint64 scanBlockBytes = 1 << 20;

// Holds an exclusive lock on the whole file while a record is written (waiting for another copy of
// the program that holds it). error() is 0 when the lock is held. Released on every path; an
// unlock that fails is released by the close of the file at the latest.
class WriteLock
{
public:
    explicit WriteLock(int fd)
        : m_fd(fd)
    {
        if (!FileOpSeam::allow(FileOp::Lock)) {
            m_error = EIO;
            return;
        }
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        int rc = -1;
        do {
            rc = ::fcntl(fd, F_SETLKW, &lock);
        } while (rc != 0 && errno == EINTR);
        m_error = rc == 0 ? 0 : errno;
    }
    ~WriteLock()
    {
        if (m_error == 0) {
            struct flock lock {};
            lock.l_type = F_UNLCK;
            lock.l_whence = SEEK_SET;
            ::fcntl(m_fd, F_SETLK, &lock);
        }
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    int error() const { return m_error; }

private:
    int m_fd;
    int m_error = 0;
};

} // namespace

RecordFile::RecordFile(const QString& path, const RecordLayout& layout)
    : m_path(path)
    , m_layout(&layout)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    int error = EIO;
    if (FileOpSeam::allow(FileOp::Open)) {
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        error = errno;
    }
    // Only a file that is not there is created: an existing file that cannot be opened for
    // reading and writing (no permission, locked medium) keeps its data and the open fails.
    if (fd < 0 && error == ENOENT) {
        if (!FileOpSeam::allow(FileOp::Create)) {
            fail("create", EIO);
        }
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        error = errno;
    }
    if (fd < 0) {
        fail("open", error);
    }
    m_fd = fd;
}

RecordFile::~RecordFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// error is an errno value, or 0 for a failure the system did not report (a short read, a bad number).
void RecordFile::fail(const char* operation, int error) const
{
    QString message = QStringLiteral("%1: %2 failed").arg(m_path, QLatin1String(operation));
    if (error != 0) {
        message += QStringLiteral(" (errno %1)").arg(error);
    }
    throw RecordFileError(message.toStdString());
}

void RecordFile::requireOpen(const char* operation) const
{
    if (m_fd < 0) {
        fail(operation, EBADF);
    }
}

qint64 RecordFile::length()
{
    if (!FileOpSeam::allow(FileOp::Seek)) {
        fail("seek", EIO);
    }
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    if (end < 0) {
        fail("seek", errno);
    }
    return end;
}

void RecordFile::readAt(char* buffer, qint64 size, qint64 offset)
{
    if (!FileOpSeam::allow(FileOp::Read)) {
        fail("read", EIO);
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_fd, buffer + done, std::size_t(size - done), off_t(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail("read", errno);
        }
        if (got == 0) {
            fail("read past the end", 0);
        }
        done += got;
    }
}

void RecordFile::writeAt(const Record& record, qint64 offset)
{
    const QByteArray& bytes = record.bytes();
    if (bytes.size() != m_layout->size()) {
        fail("write of a record of another layout", 0);
    }
    if (!FileOpSeam::allow(FileOp::Write)) {
        fail("write", EIO);
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(m_fd, bytes.constData() + done, std::size_t(bytes.size() - done), off_t(offset + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            fail("write", put < 0 ? errno : ENOSPC);
        }
        done += put;
    }
}

int RecordFile::count()
{
    requireOpen("count");
    return int(length() / m_layout->size());
}

Record RecordFile::read(int number)
{
    requireOpen("read");
    if (number < 1) {
        fail("read of a record before the first", 0);
    }
    Record record(*m_layout);
    readAt(record.bytes().data(), m_layout->size(), qint64(number - 1) * m_layout->size());
    return record;
}

void RecordFile::update(int number, const Record& record)
{
    requireOpen("update");
    const WriteLock lock(m_fd);
    if (lock.error() != 0) {
        fail("lock", lock.error());
    }
    if (number < 1 || number > count()) {
        fail("update of a record that does not exist", 0);
    }
    writeAt(record, qint64(number - 1) * m_layout->size());
}

int RecordFile::append(const Record& record)
{
    requireOpen("append");
    const WriteLock lock(m_fd);
    if (lock.error() != 0) {
        fail("lock", lock.error());
    }
    // Written at count x size, so a trailing partial record is overwritten.
    const int number = count() + 1;
    writeAt(record, qint64(number - 1) * m_layout->size());
    return number;
}

void RecordFile::scan(const std::function<bool(int, const char*)>& visit, int first)
{
    requireOpen("scan");
    const int size = m_layout->size();
    const int total = count();
    int number = std::max(first, 1);
    if (number > total) {
        return;
    }
    const int perBlock = int(std::max<qint64>(1, scanBlockBytes / size));
    QByteArray block(qsizetype(std::min(perBlock, total - number + 1)) * size, Qt::Uninitialized);
    while (number <= total) {
        const int inBlock = std::min(perBlock, total - number + 1);
        readAt(block.data(), qint64(inBlock) * size, qint64(number - 1) * size);
        for (int i = 0; i < inBlock; ++i, ++number) {
            if (!visit(number, block.constData() + qsizetype(i) * size)) {
                return;
            }
        }
    }
}

void RecordFile::close()
{
    if (m_fd < 0) {
        return;
    }
    const bool allowed = FileOpSeam::allow(FileOp::Close);
    // The descriptor is released whatever close reports, so it is never closed twice.
    const int rc = ::close(std::exchange(m_fd, -1));
    const int error = errno;
    if (!allowed) {
        fail("close", EIO);
    }
    if (rc != 0) {
        fail("close", error);
    }
}

namespace {
QString& configuredDataFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString archivePath(const QString& fileName)
{
    return dataFolder() + fileName;
}

void setDataFolder(const QString& folder)
{
    configuredDataFolder() = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString dataFolder()
{
    const QString& folder = configuredDataFolder();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') : folder;
}
