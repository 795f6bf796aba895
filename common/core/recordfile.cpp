#include "common/core/recordfile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace LockWait {

namespace {
struct Settings {
    Observer observer;
    std::chrono::milliseconds limit = defaultLimit;
};

Settings& settings()
{
    static Settings current;
    return current;
}
} // namespace

void setObserver(Observer observer)
{
    settings().observer = std::move(observer);
}

void setLimit(std::chrono::milliseconds limit)
{
    settings().limit = limit;
}

std::chrono::milliseconds limit()
{
    return settings().limit;
}

void notify(bool waiting)
{
    if (settings().observer) {
        settings().observer(waiting);
    }
}

} // namespace LockWait

namespace {

// Scans read about this many bytes per system call.
constexpr qint64 scanBlockBytes = 1 << 20;

// Between two tries for a lock that another program holds.
constexpr std::chrono::milliseconds lockRetry{25};

// Takes (F_WRLCK) or releases (F_UNLCK) the lock on the whole file without waiting; 0 or errno.
int setLock(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    int rc = -1;
    do {
        rc = ::fcntl(fd, F_SETLK, &lock);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

// Holds an exclusive lock on the whole file while a record is written. Another copy of the program
// that holds it is waited for, trying again without blocking, for LockWait::limit() at most; the
// window cannot hang on a lock that is never released. error() is 0 when the lock is held.
// Released on every path; an unlock that fails is released by the close of the file at the latest.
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
        m_error = setLock(fd, F_WRLCK);
        if (m_error != EACCES && m_error != EAGAIN) {
            return;
        }
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + LockWait::limit();
        LockWait::notify(true);
        while ((m_error == EACCES || m_error == EAGAIN) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::min<Clock::duration>(lockRetry, deadline - Clock::now()));
            m_error = setLock(fd, F_WRLCK);
        }
        LockWait::notify(false);
    }
    ~WriteLock()
    {
        if (m_error == 0) {
            setLock(m_fd, F_UNLCK);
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
        // Another copy of the program created it since our first try: open that one.
        if (fd < 0 && error == EEXIST && FileOpSeam::allow(FileOp::Open)) {
            fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
            error = errno;
        }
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
    writeBytes(bytes.constData(), bytes.size(), offset);
}

void RecordFile::writeBytes(const char* bytes, qint64 size, qint64 offset)
{
    if (!FileOpSeam::allow(FileOp::Write)) {
        fail("write", EIO);
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(m_fd, bytes + done, std::size_t(size - done), off_t(offset + done));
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

void RecordFile::requireLockedRecord(int lockError, int number)
{
    if (lockError != 0) {
        fail("lock", lockError);
    }
    if (number < 1 || number > count()) {
        fail("update of a record that does not exist", 0);
    }
}

void RecordFile::update(int number, const Record& record)
{
    requireOpen("update");
    const WriteLock lock(m_fd);
    requireLockedRecord(lock.error(), number);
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
    const qint64 earlier = length();
    const int number = int(earlier / m_layout->size()) + 1;
    try {
        writeAt(record, qint64(number - 1) * m_layout->size());
    } catch (const RecordFileError&) {
        // A full disk may have taken part of the record: cut it away while the lock is held, so no
        // reader ever sees it. A failing cut leaves at most that part, which is no whole record.
        while (::ftruncate(m_fd, off_t(earlier)) != 0 && errno == EINTR) {
        }
        throw;
    }
    return number;
}

bool RecordFile::updateFields(int number, std::span<const int> fields, const std::function<bool(Record&)>& change)
{
    requireOpen("update");
    const WriteLock lock(m_fd);
    requireLockedRecord(lock.error(), number);
    const Record stored = read(number);
    Record changed = stored;
    if (!change(changed)) {
        return false;
    }
    const qint64 recordOffset = qint64(number - 1) * m_layout->size();
    std::size_t written = 0;
    try {
        for (; written < fields.size(); ++written) {
            const int field = fields[written];
            writeBytes(changed.bytes().constData() + m_layout->offset(field), m_layout->capacity(field) + 1,
                       recordOffset + m_layout->offset(field));
        }
    } catch (const RecordFileError&) {
        // Puts back the fields already written, so the record is never half changed.
        for (std::size_t i = 0; i < written; ++i) {
            const int field = fields[i];
            const qint64 at = m_layout->offset(field);
            [[maybe_unused]] const ssize_t put = ::pwrite(m_fd, stored.bytes().constData() + at,
                                                          std::size_t(m_layout->capacity(field) + 1),
                                                          off_t(recordOffset + at));
        }
        throw;
    }
    return true;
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
