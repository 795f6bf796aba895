#include "common/core/recordfile.h"

#include "common/core/recordjournal.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Reads all `size` bytes at `offset`: 0, errno, or -1 when the file ends first.
int readAll(int fd, char* buffer, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, buffer + done, std::size_t(size - done), off_t(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got < 0 ? errno : -1;
        }
        done += got;
    }
    return 0;
}

// Appends that the disk refused and whose record could not be cut away at once, or whose cut could
// not be synced, by file name. Kept for the whole program, as the next open of the archive is
// another RecordFile.
struct RefusedAppend {
    qint64 earlier = 0; // the file's length before the append
    qint64 end = 0;     // its length with the refused record
    QByteArray record;
    bool cut = false;   // the file was cut back, and only the sync of the cut failed
};

namespace RefusedAppends {

struct Memory {
    std::mutex mutex;
    std::map<QByteArray, RefusedAppend> byFile;
    // Read without the mutex by every open: false but in the rare run where a cut failed.
    std::atomic<bool> any{false};
};

Memory& memory()
{
    static Memory kept;
    return kept;
}

void remember(const QByteArray& file, RefusedAppend append)
{
    Memory& kept = memory();
    const std::lock_guard guard(kept.mutex);
    kept.byFile[file] = std::move(append);
    kept.any = true;
}

std::optional<RefusedAppend> find(const QByteArray& file)
{
    Memory& kept = memory();
    if (!kept.any) {
        return std::nullopt;
    }
    const std::lock_guard guard(kept.mutex);
    const auto found = kept.byFile.find(file);
    return found == kept.byFile.end() ? std::nullopt : std::optional(found->second);
}

bool has(const QByteArray& file)
{
    return find(file).has_value();
}

void forget(const QByteArray& file)
{
    Memory& kept = memory();
    const std::lock_guard guard(kept.mutex);
    kept.byFile.erase(file);
    kept.any = !kept.byFile.empty();
}

} // namespace RefusedAppends

// A descriptor closed on every path.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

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
    , m_fileName(QFile::encodeName(path))
    , m_journalName(QFile::encodeName(RecordJournal::pathOf(path)))
    , m_layout(&layout)
{
    const QByteArray& name = m_fileName;
    int fd = -1;
    int error = EIO;
    if (FileOpSeam::allow(FileOp::Open)) {
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        error = errno;
    }
    // Only a file that is not there is created: an existing file that cannot be opened for
    // reading and writing (no permission, locked medium) keeps its data and the open fails. Its
    // name reaches the disk with its first record (append).
    if (fd < 0 && error == ENOENT) {
        error = FileCalls::create(name, O_RDWR, 0666, fd);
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
    // The one stat a reader pays: only a journal left by a stopped save, or a refused append that
    // could not be cut away, costs more.
    struct stat journal {};
    if (::lstat(m_journalName.constData(), &journal) == 0 || RefusedAppends::has(m_fileName)) {
        try {
            const WriteLock lock(m_fd);
            requireLock(lock.error());
        } catch (...) {
            ::close(std::exchange(m_fd, -1));
            throw;
        }
    }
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
    const int error = readAll(m_fd, buffer, size, offset);
    if (error > 0) {
        fail("read", error);
    }
    if (error < 0) {
        fail("read past the end", 0);
    }
}

void RecordFile::requireOwnLayout(const Record& record) const
{
    if (record.bytes().size() != m_layout->size()) {
        fail("write of a record of another layout", 0);
    }
}

void RecordFile::failOn(const char* operation, int error) const
{
    if (error != 0) {
        fail(operation, error);
    }
}

void RecordFile::writeBytes(QByteArrayView bytes, qint64 offset)
{
    failOn("write", FileCalls::write(m_fd, m_fileName, offset, bytes));
}

void RecordFile::writeInPlace(QByteArrayView bytes, qint64 offset)
{
    // A write within the file never grows it, yet a limit on the size of files below its end (ulimit
    // -f) would stop it at any byte, leaving a record that no journal can tell from a copy put back by
    // the user: such a write is refused before a byte is written. Any other write stops, if at all,
    // at the end of a page of the file, which a journal tells apart.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && offset + bytes.size() > qint64(limit.rlim_cur)) {
        fail("write", EFBIG);
    }
    writeBytes(bytes, offset);
}

void RecordFile::sync()
{
    failOn("sync", FileCalls::syncData(m_fd, m_fileName));
}

void RecordFile::settleJournal()
{
    struct stat status {};
    if (::lstat(m_journalName.constData(), &status) != 0) {
        return;
    }
    // Only a regular file is a journal: a link, a pipe or a device under the journal's name is
    // neither followed nor waited on, and goes.
    if (S_ISREG(status.st_mode)) {
        if (!FileOpSeam::allow(FileOp::Open)) {
            fail("journal open", EIO);
        }
        const Descriptor journal(::open(m_journalName.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (journal.fd() < 0 || ::fstat(journal.fd(), &status) != 0) {
            fail("journal open", errno);
        }
        QByteArray bytes;
        const std::optional<RecordJournal::Entry> entry = applyingEntry(journal.fd(), status.st_size, bytes);
        if (entry) {
            // The journal read here may be only in the page cache: a sync of it that failed before
            // may have lost its bytes on the disk, which a sync now would not bring back. It is
            // written again and synced, name and all, before it is trusted; then the old record is
            // written and synced whatever it reads as, since a record that reads as its old bytes
            // may read so only in the page cache too.
            failOn("journal write", FileCalls::write(journal.fd(), m_journalName, 0, bytes));
            failOn("journal sync", FileCalls::syncData(journal.fd(), m_journalName));
            failOn("journal folder sync", FileCalls::syncFolderOf(m_journalName));
            writeInPlace(entry->before, qint64(entry->number - 1) * m_layout->size());
            sync();
        } else {
            // One that does not apply may still be whole on the disk, where only the page cache
            // shows it emptied or cut: it is emptied and synced before it goes, or a power cut could
            // bring it back whole and undo a save the program has shown since.
            if (status.st_size > 0) {
                failOn("journal truncate", FileCalls::truncate(journal.fd(), m_journalName, 0));
            }
            failOn("journal sync", FileCalls::syncData(journal.fd(), m_journalName));
        }
    }
    // A journal that cannot be removed (a read-only folder) is left: its record holds its old bytes
    // by then, or it is empty.
    FileCalls::remove(m_journalName);
}

std::optional<RecordJournal::Entry> RecordFile::applyingEntry(int journal, qint64 journalLength, QByteArray& bytes)
{
    const int size = m_layout->size();
    if (journalLength != RecordJournal::sizeFor(size)) {
        return std::nullopt;
    }
    bytes.resize(qsizetype(journalLength));
    if (!FileOpSeam::allow(FileOp::Read)) {
        fail("journal read", EIO);
    }
    const int error = readAll(journal, bytes.data(), bytes.size(), 0);
    if (error > 0) {
        fail("journal read", error);
    }
    std::optional<RecordJournal::Entry> entry = error == 0 ? RecordJournal::decode(bytes, size) : std::nullopt;
    const qint64 fileLength = length();
    if (!entry || entry->number < 1 || qint64(entry->number) * size > fileLength
        || !RecordJournal::appliesTo(*entry, fileLength, read(entry->number).bytes())) {
        return std::nullopt;
    }
    return entry;
}

void RecordFile::settleRefusedAppend()
{
    const std::optional<RefusedAppend> refused = RefusedAppends::find(m_fileName);
    if (!refused) {
        return;
    }
    // A cut that was made waits only for its sync: whatever the file holds past it since is another
    // copy's, which was told it is stored. A cut not made is made now if the file still ends with
    // the refused record; anything else there means the file has changed since (another copy of
    // the program appended or saved that record), and it is no longer ours to cut.
    if (!refused->cut) {
        const qint64 now = length();
        bool ours = now == refused->end;
        if (ours) {
            QByteArray last(refused->record.size(), Qt::Uninitialized);
            readAt(last.data(), last.size(), now - last.size());
            ours = last == refused->record;
        }
        if (ours) {
            failOn("truncate", FileCalls::truncate(m_fd, m_fileName, refused->earlier));
        }
    }
    sync();
    RefusedAppends::forget(m_fileName);
}

int RecordFile::writeJournal(const QByteArray& bytes)
{
    struct stat archive {};
    if (::fstat(m_fd, &archive) != 0) {
        fail("stat", errno);
    }
    // Never over an old journal: one that could not be removed (a read-only folder) is kept. It is
    // created readable by this user alone, and widened to the archive's own permissions before a
    // byte of the record is in it: whoever may open the archive must be able to read the journal
    // that a crash leaves beside it, or the archive stays closed to them until this user opens it
    // again.
    int journal = -1;
    failOn("journal create", FileCalls::create(m_journalName, O_WRONLY, 0600, journal));
    int error = FileCalls::adoptAccess(journal, m_journalName, archive, 0600);
    if (error == 0) {
        error = FileCalls::write(journal, m_journalName, 0, bytes);
    }
    if (error == 0) {
        error = FileCalls::syncData(journal, m_journalName);
    }
    // Its name must be on the disk before the record is touched, or a power cut could take the
    // journal away from a torn record.
    if (error == 0) {
        error = FileCalls::syncFolderOf(m_journalName);
    }
    if (error != 0) {
        ::close(journal);
        FileCalls::remove(m_journalName);
        fail("journal write", error);
    }
    return journal;
}

void RecordFile::emptyJournal(int journal)
{
    failOn("journal truncate", FileCalls::truncate(journal, m_journalName, 0));
    failOn("journal sync", FileCalls::syncData(journal, m_journalName));
}

void RecordFile::overwrite(int number, const QByteArray& before, const QByteArray& after)
{
    const qint64 offset = qint64(number - 1) * m_layout->size();
    const QByteArray entry = RecordJournal::encode({number, length(), before, after});
    const Descriptor journal(writeJournal(entry));
    bool emptying = false;
    try {
        writeInPlace(after, offset);
        sync();
        // The save stands once the emptied journal is synced: a power cut after it may bring the
        // journal's name back, but only empty, and an empty journal is never applied. One sync of
        // the journal costs no more than one of its folder and works where a folder cannot be synced.
        emptying = true;
        emptyJournal(journal.fd());
    } catch (const RecordFileError& error) {
        // Once its emptying began, the journal may be empty on the disk: it must be written whole
        // again and synced before the record is touched. When the disk refuses that, the record
        // keeps the bytes the save wrote and synced, whole, until the next open settles it with what
        // the journal then holds; a power cut before then may leave either, and the caller is told.
        if (emptying && !rewriteJournal(journal.fd(), entry)) {
            throw UncertainWriteError(error.what());
        }
        putBack(before, offset);
        throw;
    }
    // The empty journal goes; one left (a refused removal) is removed by the next open or save.
    FileCalls::remove(m_journalName);
}

bool RecordFile::rewriteJournal(int journal, const QByteArray& entry)
{
    return FileCalls::write(journal, m_journalName, 0, entry) == 0 && FileCalls::syncData(journal, m_journalName) == 0;
}

void RecordFile::putBack(const QByteArray& before, qint64 offset)
{
    // When the old bytes cannot be put back, the whole journal stays and the next open puts them back.
    if (FileCalls::write(m_fd, m_fileName, offset, before) == 0 && FileCalls::syncData(m_fd, m_fileName) == 0) {
        FileCalls::remove(m_journalName);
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

void RecordFile::requireLock(int lockError)
{
    if (lockError != 0) {
        fail("lock", lockError);
    }
    settleJournal();
    settleRefusedAppend();
}

void RecordFile::requireLockedRecord(int lockError, int number)
{
    requireLock(lockError);
    if (number < 1 || number > count()) {
        fail("update of a record that does not exist", 0);
    }
}

void RecordFile::update(int number, const Record& record)
{
    requireOpen("update");
    requireOwnLayout(record);
    const WriteLock lock(m_fd);
    requireLockedRecord(lock.error(), number);
    overwrite(number, read(number).bytes(), record.bytes());
}

int RecordFile::append(const Record& record)
{
    requireOpen("append");
    requireOwnLayout(record);
    const WriteLock lock(m_fd);
    // Settled first: a journal is bound to the file's length, which the append changes.
    requireLock(lock.error());
    // Written at count x size, so a trailing partial record is overwritten.
    const qint64 earlier = length();
    const int number = int(earlier / m_layout->size()) + 1;
    try {
        writeBytes(record.bytes(), qint64(number - 1) * m_layout->size());
        // Synced before the card says it is stored, so that a power cut cannot take it back; the
        // first record brings the file's name to the disk too.
        sync();
        if (number == 1) {
            failOn("folder sync", FileCalls::syncFolderOf(m_fileName));
        }
    } catch (const RecordFileError& error) {
        // A full disk may have taken part of the record: cut it away while the lock is held, so no
        // reader ever sees it, and sync the cut, so that a record refused does not come back after
        // a power cut. When the cut or its sync fails too, the record may still be whole at the end
        // of the file, or come back there after a power cut: the caller is told, and the cut or its
        // sync is made again at the next open or write of the file in this program, before anything
        // is read or written.
        const bool cut = FileCalls::truncate(m_fd, m_fileName, earlier) == 0;
        if (cut && FileCalls::syncData(m_fd, m_fileName) == 0) {
            throw;
        }
        RefusedAppends::remember(m_fileName, {earlier, qint64(number) * m_layout->size(), record.bytes(), cut});
        throw UncertainWriteError(error.what());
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
    QByteArray after = stored.bytes();
    for (const int field : fields) {
        const int at = m_layout->offset(field);
        const int span = m_layout->capacity(field) + 1;
        after.replace(at, span, changed.bytes().constData() + at, span);
    }
    overwrite(number, stored.bytes(), after);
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
