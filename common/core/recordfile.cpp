#include "common/core/recordfile.h"

#include "common/core/fileaccess.h"
#include "common/core/recordjournal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Scans read about this many bytes per system call.
constexpr qint64 scanBlockBytes = 1 << 20;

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

// Whether a limit on the size of files (ulimit -f) keeps this program from writing up to `end`.
bool pastSizeLimit(qint64 end)
{
    struct rlimit limit {};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && end > qint64(limit.rlim_cur);
}

// Writes `bytes` at `offset` and brings them to the disk; 0 or errno.
int writeDurably(int fd, const QByteArray& name, qint64 offset, QByteArrayView bytes)
{
    const int error = FileCalls::write(fd, name, offset, bytes);
    return error != 0 ? error : FileCalls::syncData(fd, name);
}

// Cuts the file to `length` and brings the cut to the disk; 0 or errno.
int cutDurably(int fd, const QByteArray& name, qint64 length)
{
    const int error = FileCalls::truncate(fd, name, length);
    return error != 0 ? error : FileCalls::syncData(fd, name);
}

// Writes a whole journal and brings it, name and all, to the disk: from then on a crash or a power
// cut leaves it there to finish what it holds. 0 or errno.
int publishJournal(int journal, const QByteArray& name, const QByteArray& bytes)
{
    const int error = writeDurably(journal, name, 0, bytes);
    return error != 0 ? error : FileCalls::syncFolderOf(name);
}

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

} // namespace

RecordFile::RecordFile(const QString& path, const RecordLayout& layout)
    : m_path(path)
    , m_fileName(QFile::encodeName(path))
    , m_journalName(QFile::encodeName(RecordJournal::pathOf(path)))
    , m_layout(&layout)
{
    openArchive();
    // The one stat a reader pays: only something under the journal's name costs more. It is judged
    // before the lock is taken, so that a file the program may not apply nor remove never makes an
    // open take it. The open never waits for the lock: where a living copy holds it, that copy is
    // saving or settling, and the next open settles what is left.
    try {
        struct stat named {};
        const JournalLook look = lookAtJournal(named);
        if (look == JournalLook::Nothing || look == JournalLook::Kept) {
            return;
        }
        const WriteLock lock(m_fd, std::chrono::nanoseconds::zero());
        if (!lock.heldByAnother()) {
            requireLock(lock.error());
        }
    } catch (...) {
        ::close(std::exchange(m_fd, -1));
        throw;
    }
}

void RecordFile::openArchive()
{
    const QByteArray& name = m_fileName;
    // Only a file under the archive's own name is opened: a link there is not followed (a link in
    // the folder's path is), and a pipe or a device is not waited on.
    const auto openExisting = [&name](int& fd) {
        if (!FileOpSeam::allow(FileOp::Open)) {
            return EIO;
        }
        fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        return fd < 0 ? errno : 0;
    };
    int fd = -1;
    int error = openExisting(fd);
    // Only a file that is not there is created: an existing file that cannot be opened for
    // reading and writing (no permission, locked medium) keeps its data and the open fails. Its
    // name reaches the disk with its first record (append).
    if (error == ENOENT) {
        error = FileCalls::create(name, O_RDWR, 0666, fd);
        // Another copy of the program created it since our first try: open that one.
        if (error == EEXIST) {
            error = openExisting(fd);
        }
    }
    bool inTheWay = error == ELOOP || error == EISDIR || error == ENXIO;
    if (fd >= 0) {
        struct stat status {};
        error = ::fstat(fd, &status) == 0 ? 0 : errno;
        inTheWay = error == 0 && !S_ISREG(status.st_mode);
        if (error != 0 || inTheWay) {
            ::close(std::exchange(fd, -1));
        }
    }
    if (inTheWay) {
        failInTheWay("open of what is not a file", m_path);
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
    if (error == EFBIG) {
        throw FileTooLargeError(message.toStdString());
    }
    throw RecordFileError(message.toStdString());
}

void RecordFile::failInTheWay(const char* operation, const QString& inTheWay) const
{
    throw FileInTheWayError(
        QStringLiteral("%1: %2 failed: %3 is in the way").arg(m_path, QLatin1String(operation), inTheWay).toStdString(),
                            QFileInfo(inTheWay).fileName());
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
    failOn("write", writeWithinLimit(bytes, offset));
}

int RecordFile::writeWithinLimit(QByteArrayView bytes, qint64 offset)
{
    // A write within the file never grows it, yet a limit on the size of files below its end (ulimit
    // -f) would stop it at any byte, leaving a record that no journal can tell from a copy put back by
    // the user: such a write is refused before a byte is written. Any other write stops, if at all,
    // at the end of a page of the file, which a journal tells apart.
    return pastSizeLimit(offset + bytes.size()) ? EFBIG : FileCalls::write(m_fd, m_fileName, offset, bytes);
}

void RecordFile::sync()
{
    failOn("sync", FileCalls::syncData(m_fd, m_fileName));
}

int RecordFile::restore(const RecordJournal::Entry& entry)
{
    // A refused record is cut before the partial record it overwrote is put back, so that a refused
    // cut leaves the record whole for the journal to cut later.
    int error = entry.cutTo ? FileCalls::truncate(m_fd, m_fileName, *entry.cutTo) : 0;
    const qint64 offset = qint64(entry.number - 1) * m_layout->size();
    const qint64 kept = std::min<qint64>(entry.before.size(), entry.restoredLength() - offset);
    if (error == 0 && kept > 0) {
        error = writeWithinLimit(QByteArrayView(entry.before).first(kept), offset);
    }
    return error != 0 ? error : FileCalls::syncData(m_fd, m_fileName);
}

RecordFile::JournalLook RecordFile::lookAtJournal(struct stat& named) const
{
    if (::lstat(m_journalName.constData(), &named) != 0) {
        return JournalLook::Nothing;
    }
    // Only a regular file with one name may be a journal; anything else (a link, a pipe, a folder, a
    // second name of another file) is neither followed nor opened nor read.
    if (!S_ISREG(named.st_mode) || named.st_nlink != 1) {
        return JournalLook::InTheWay;
    }
    struct stat archive {};
    if (::fstat(m_fd, &archive) != 0) {
        fail("stat", errno);
    }
    // Judged through a descriptor that opens nothing, on the very file that lstat saw.
    int fd = -1;
    const bool applicable = FileCalls::openSeen(m_journalName, named, O_PATH, fd) == 0
                            && FileAccess::mayApplyAsJournal(fd, named, m_fd, archive);
    if (fd >= 0) {
        ::close(fd);
    }
    if (applicable) {
        return JournalLook::Journal;
    }
    // A file with some bytes that the program cannot trust may still be a real writer's journal that
    // the rules misjudge (a member by its session alone, a user database out of reach), and the only
    // copy of a torn card's earlier bytes: it is kept, never removed.
    return named.st_size > 0 ? JournalLook::Kept : JournalLook::InTheWay;
}

void RecordFile::removeWhatHoldsNoCard() const
{
    // Looked at again just before: a file with some bytes that took the name since is kept.
    struct stat named {};
    if (::lstat(m_journalName.constData(), &named) == 0 && S_ISREG(named.st_mode) && named.st_nlink == 1
        && named.st_size > 0) {
        return;
    }
    FileCalls::remove(m_journalName);
}

void RecordFile::failOnKeptJournal(const char* operation) const
{
    throw JournalKeptError(QStringLiteral("%1: %2 failed: %3 is kept").arg(m_path, QLatin1String(operation),
                                                                            QFile::decodeName(m_journalName)).toStdString(),
                           QFileInfo(QFile::decodeName(m_journalName)).fileName());
}

void RecordFile::settleJournal()
{
    struct stat named {};
    switch (lookAtJournal(named)) {
    case JournalLook::Nothing:
    case JournalLook::Kept:
        return;
    case JournalLook::InTheWay:
        removeWhatHoldsNoCard();
        return;
    case JournalLook::Journal:
        break;
    }
    int fd = -1;
    const int error = FileCalls::openSeen(m_journalName, named, O_RDWR | O_NONBLOCK, fd);
    const Descriptor journal(fd);
    if (error == EACCES || error == EPERM) {
        // An empty file holds nothing to put back: a save stopped before its journal was given the
        // archive's permissions. A whole one may hold the only copy of a record's earlier bytes,
        // which the archive may now hold torn: the archive stays closed, and the file is kept, until
        // a user who may open it opens the archive.
        if (named.st_size == 0) {
            removeWhatHoldsNoCard();
            return;
        }
        throw JournalOfAnotherUserError(
            QStringLiteral("%1: journal open failed (errno %2)").arg(m_path).arg(error).toStdString(),
            QFileInfo(QFile::decodeName(m_journalName)).fileName());
    }
    // Something else took its name between the look and the open (a link, a pipe, another file), or
    // it went: nothing to settle here, and what holds no card goes.
    if (error == ELOOP || error == ENXIO || error == ESTALE || error == ENOENT) {
        removeWhatHoldsNoCard();
        return;
    }
    failOn("journal open", error);
    struct stat status {};
    if (::fstat(journal.fd(), &status) != 0) {
        fail("journal open", errno);
    }
    QByteArray bytes;
    if (const std::optional<RecordJournal::Entry> entry = applyingEntry(journal.fd(), status.st_size, bytes)) {
        // The journal read here may be only in the page cache: a sync of it that failed before may
        // have lost its bytes on the disk, which a sync now would not bring back. It is written again
        // and synced, name and all, before it is trusted; then the old bytes are written and synced
        // whatever the record reads as, since a record that reads as its old bytes may read so only
        // in the page cache too.
        failOn("journal write", publishJournal(journal.fd(), m_journalName, bytes));
        failOn("write", restore(*entry));
    } else {
        // One that does not apply may still be whole on the disk, where only the page cache shows it
        // emptied or cut, and so may the archive that it no longer matches (a refused append cut back
        // whose cut could not be synced): the archive is synced first.
        sync();
    }
    // Emptied and synced before it goes, applied or not: a removal that a power cut loses, or that
    // this user may not make (a folder where only a file's owner may remove it), leaves it empty,
    // never whole, to undo a later save that matches it again (the same card appended anew).
    failOn("journal truncate", cutDurably(journal.fd(), m_journalName, 0));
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
    if (!entry || entry->number < 1) {
        return std::nullopt;
    }
    // The record's place as far as the file reaches: all of it, or, where a settle was stopped after
    // cutting a refused record away, the partial record that it had not yet put back.
    const qint64 fileLength = length();
    const qint64 offset = qint64(entry->number - 1) * size;
    if (fileLength < offset) {
        return std::nullopt;
    }
    QByteArray current(qsizetype(std::min<qint64>(fileLength - offset, size)), Qt::Uninitialized);
    readAt(current.data(), current.size(), offset);
    return RecordJournal::appliesTo(*entry, fileLength, current) ? entry : std::nullopt;
}

int RecordFile::createJournal()
{
    struct stat archive {};
    if (::fstat(m_fd, &archive) != 0) {
        fail("stat", errno);
    }
    // Never over an old journal: whatever is still under its name once the lock was taken and the
    // journal settled is something this user could not take away. The journal is created readable by
    // this user alone, and given the archive's owner, group and permissions where this user may
    // before a byte of the record is in it: whoever may open the archive must be able to read the
    // journal that a crash leaves beside it, or the archive stays closed to them until this user
    // opens it again.
    int journal = -1;
    const int created = FileCalls::create(m_journalName, O_WRONLY, 0600, journal);
    if (created == EEXIST) {
        return reuseEmptyJournal();
    }
    failOn("journal create", created);
    if (const int error = FileAccess::adoptAccess(journal, m_journalName, m_fd, archive, 0600); error != 0) {
        ::close(journal);
        FileCalls::remove(m_journalName);
        fail("journal permissions", error);
    }
    return journal;
}

int RecordFile::reuseEmptyJournal()
{
    // The settle that ran under the same lock emptied any journal of a writer that this user may
    // open; one that stays is a writer's that this user may not remove (a folder where only a file's
    // owner may). It is written through only once it has the archive's access as it is now, or, where
    // this user may not give it (another writer's), while it lets nobody read or write it whom the
    // archive does not. A file with some bytes is kept for the user who left it; anything else is in
    // the way.
    struct stat named {};
    const JournalLook look = lookAtJournal(named);
    if (look == JournalLook::Kept || (look == JournalLook::Journal && named.st_size > 0)) {
        failOnKeptJournal("journal create");
    }
    int journal = -1;
    if (look == JournalLook::Journal && FileCalls::openSeen(m_journalName, named, O_RDWR | O_NONBLOCK, journal) == 0) {
        struct stat archive {};
        struct stat opened {};
        if (::fstat(m_fd, &archive) == 0 && ::fstat(journal, &opened) == 0 && opened.st_size == 0
            && (FileAccess::adoptAccess(journal, m_journalName, m_fd, archive, 0600) == 0
                || FileAccess::withinAccessOf(journal, opened, m_fd, archive))) {
            return journal;
        }
        ::close(journal);
    }
    failInTheWay("journal create", QFile::decodeName(m_journalName));
}

void RecordFile::overwrite(int number, const QByteArray& before, const QByteArray& after)
{
    const qint64 offset = qint64(number - 1) * m_layout->size();
    // A record that a limit on the size of files keeps this program from writing is refused before
    // its journal is made: a journal that could not be settled under the same limit would close the
    // archive to this user.
    failOn("write", pastSizeLimit(offset + after.size()) ? EFBIG : 0);
    const RecordJournal::Entry entry{number, length(), before, after, std::nullopt};
    const QByteArray journalBytes = RecordJournal::encode(entry);
    const Descriptor journal(createJournal());
    // Its name must be on the disk before the record is touched, or a power cut could take the
    // journal away from a torn record.
    if (const int error = publishJournal(journal.fd(), m_journalName, journalBytes); error != 0) {
        FileCalls::remove(m_journalName);
        fail("journal write", error);
    }
    bool emptying = false;
    try {
        writeInPlace(after, offset);
        sync();
        // The save stands once the emptied journal is synced: a power cut after it may bring the
        // journal's name back, but only empty, and an empty journal is never applied. One sync of
        // the journal costs no more than one of its folder and works where a folder cannot be synced.
        emptying = true;
        failOn("journal truncate", cutDurably(journal.fd(), m_journalName, 0));
    } catch (const RecordFileError& error) {
        // Once its emptying began, the journal may be empty on the disk: it must be written whole
        // again and synced before the record is touched. When the disk refuses that, the record
        // keeps the bytes the save wrote and synced, whole, until the next open settles it with what
        // the journal then holds; a power cut before then may leave either, and the caller is told.
        if (emptying && publishJournal(journal.fd(), m_journalName, journalBytes) != 0) {
            throw UncertainWriteError(error.what());
        }
        // When the old bytes cannot be put back, the whole journal stays and the next open puts them
        // back; once they are, it is emptied and synced before it goes, as the open's settle does.
        if (restore(entry) == 0 && cutDurably(journal.fd(), m_journalName, 0) == 0) {
            FileCalls::remove(m_journalName);
        }
        throw;
    }
    // The empty journal goes; one left (a refused removal) is removed by the next open or save.
    FileCalls::remove(m_journalName);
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
    // Written at count x size, so a trailing partial record is overwritten; only a crash leaves one,
    // and only then is it read, to be put back if the append is refused.
    const qint64 earlier = length();
    const int number = int(earlier / m_layout->size()) + 1;
    const qint64 offset = qint64(number - 1) * m_layout->size();
    QByteArray tail(qsizetype(earlier - offset), Qt::Uninitialized);
    if (!tail.isEmpty()) {
        readAt(tail.data(), tail.size(), offset);
    }
    try {
        writeBytes(record.bytes(), offset);
        // Synced before the card says it is stored, so that a power cut cannot take it back; the
        // first record brings the file's name to the disk too.
        sync();
        if (number == 1) {
            failOn("folder sync", FileCalls::syncFolderOf(m_fileName));
        }
    } catch (const RecordFileError& error) {
        // A full disk may have taken part of the record: the file is cut back to what it held while
        // the lock is held, so no reader ever sees the record, and the cut synced, so that a record
        // refused does not come back after a power cut. When the cut or its sync fails too, the
        // record may still be whole at the end of the file, or come back there after a power cut:
        // a journal of the refused append tells whoever next takes the lock, this program or
        // another copy, to cut it away first, and the caller is told the record may stand.
        const RecordJournal::Entry refused = RecordJournal::refusedAppend(number, earlier, tail, record.bytes());
        if (restore(refused) == 0) {
            throw;
        }
        try {
            // Kept where the disk refuses to sync it: until a power cut the next writer reads it all
            // the same, and one cut short is never applied.
            const Descriptor journal(createJournal());
            publishJournal(journal.fd(), m_journalName, RecordJournal::encode(refused));
        } catch (const RecordFileError&) {
            // No journal could be made: the record may stand as a card, which the caller is told.
        }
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
