#pragma once

#include "common/core/fileopseam.h"
#include "common/core/lockwait.h"
#include "common/core/record.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>

namespace RecordJournal {
struct Entry;
}

// Raised by every failed file operation; each handler catches it as a whole.
class RecordFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A write that failed and whose record may stand in the file all the same, so that the user must
// not be told it is not there: an append whose record could not be cut away again, or whose cut
// could not be synced; an in-place change whose journal could not be written whole again once its
// emptying had begun. The next writer of the file, this program or another copy of this version
// (earlier versions remove such a journal unread), settles it one way or the other: the refused
// record is cut away when the file still holds it as the append left it and its journal could be
// written, and the record changed in place gets its old bytes back when its journal could be
// written whole again, or stands as written. A power cut before then may leave either, whole.
class UncertainWriteError : public RecordFileError
{
public:
    using RecordFileError::RecordFileError;
};

// A failure caused by one file of the folder, whose name the user is told.
class NamedFileError : public RecordFileError
{
public:
    NamedFileError(const std::string& what, QString fileName)
        : RecordFileError(what)
        , m_fileName(std::move(fileName))
    {
    }
    // The name of the file in the folder.
    const QString& fileName() const { return m_fileName; }

private:
    QString m_fileName;
};

// Something under the name of an archive or of its journal that the program did not make and could
// not take away (a link, a pipe, a device, a folder, another user's file): nothing is read or written
// through it.
class FileInTheWayError : public NamedFileError
{
public:
    using NamedFileError::NamedFileError;
};

// A journal that one of the archive's writers left and this user may not open: it may hold the
// earlier bytes of a record that a stopped save left half written, so the archive is not read until
// a user who may open the journal has opened the archive and settled it. The file must not be
// removed: it is the only copy of those bytes.
class JournalOfAnotherUserError : public NamedFileError
{
public:
    using NamedFileError::NamedFileError;
};

// A file with some bytes under the name of an archive's journal that the program may not apply (its
// owner could not be shown to be one whom the system lets write the archive, or it lets others write
// it whom the archive does not): it may be a real writer's journal that holds the only copy of a torn
// card's earlier bytes, so it is never removed, and a save in place fails until the user who left it
// has opened the archive.
class JournalKeptError : public NamedFileError
{
public:
    using NamedFileError::NamedFileError;
};

// A write that a limit on the size of files (ulimit -f) refused: the archive, or the part of it that
// the write reaches, is larger than the limit lets this program write.
class FileTooLargeError : public RecordFileError
{
public:
    using RecordFileError::RecordFileError;
};

// A file of fixed-size records without header. Records are 1-based. The constructor is the
// OpenRecordFile of every reader and writer: it opens the file for reading and writing, creating
// it empty only when it does not exist (an existing file that cannot be opened is never
// recreated). Only a regular file under the archive's own name is opened: a symbolic link there
// (one in the folder's path is followed), a pipe, a device or a folder fails the open with a
// FileInTheWayError, and nothing is read or written through it. When another copy of the program
// creates the missing file at the same moment, the open that loses the race opens the file the
// other one created. The destructor closes it if close() was not called.
// Every failure, a read past the last record included, throws RecordFileError (a FileTooLargeError
// where a limit on the size of files refused a write); an operation on a closed file throws too,
// except close() itself, which then does nothing.
//
// Every in-place change of a record goes through a rollback journal beside the file (see
// RecordJournal), written and synced, name and all, before the record, and emptied and synced once
// the record is synced, all under the exclusive lock: a crash or a power cut at any moment leaves
// each record either as it was or as the save made it, and a save that has returned stays made. An
// appended record is synced before append returns. The open costs one stat more to look for a
// journal. What it finds there is judged before the lock is taken: a journal that may be applied
// (FileAccess::mayApplyAsJournal: a file with one name, which nobody may write whom the system does
// not let write the archive), or anything that holds no card (a link, a pipe, a folder, a second name,
// an empty file), makes the open try the lock once, never waiting: where it gets it, it puts the
// record of the stopped save back before anything is read, as safely as a save writes it (the
// journal written again and synced first, the record synced before the journal is emptied, synced
// and removed), or takes away what holds no card; where a living copy holds the lock, that copy is
// saving or settling, and the next open or save settles what is left. A file with some bytes that may
// not be applied is kept: reads and new cards go on, and a save in place fails with a
// JournalKeptError naming it. The journal is given the archive's access (FileAccess::adoptAccess),
// so whoever may write the archive can open it and settle it.
class RecordFile
{
public:
    RecordFile(const QString& path, const RecordLayout& layout);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const RecordLayout& layout() const { return *m_layout; }
    // Whole records in the file; a trailing partial record is not counted.
    int count();
    Record read(int number);
    // Overwrites the existing record `number` under an exclusive lock (never past the last record),
    // through the journal. A failure at any step (a full disk while writing the journal among them)
    // throws and leaves the record with its earlier bytes; only when the disk also refuses to write
    // the journal whole again after its emptying began does the record keep the new bytes, whole,
    // until the next open settles it: that failure is an UncertainWriteError.
    void update(int number, const Record& record);
    // Appends under an exclusive lock, taking the end position while holding it (two copies of the
    // program sharing a folder never write over each other), and syncs; returns the new record's
    // number. A write or sync that fails (a full disk) is undone under the same lock: the file is
    // cut back to its earlier length, and the cut synced, before the error is thrown. A cut or a
    // sync of it that fails too throws an UncertainWriteError and leaves a journal of the refused
    // append, which the next open that gets the lock, or write of the file, by this program or another
    // copy of this version, settles before it reads or writes: the record is cut away if the file
    // still ends with it as the append left it.
    int append(const Record& record);
    // Rewrites chosen fields of the existing record `number` under one exclusive lock, so that two
    // copies of the program changing the same record lose no update (the warehouse import reads the
    // stock, computes the new one and writes it). The record is read again under the lock and
    // handed to `change`, which edits it and returns true to write or false to leave the file as it
    // is (a quantity above the stock); only the bytes of `fields` change, each field's length byte
    // and whole capacity, and the record reaches the file as one write through the journal, as
    // update does, so no crash leaves one rewritten field beside the other's old bytes. An
    // exception from `change` writes nothing and passes on. Returns whether it wrote.
    bool updateFields(int number, std::span<const int> fields, const std::function<bool(Record&)>& change);
    // Reads every record from `first` on in large blocks, calling visit(number, recordBytes) for each;
    // visit returns false to stop early.
    void scan(const std::function<bool(int, const char*)>& visit, int first = 1);
    void close();

private:
    // Opens the archive, or creates it where nothing stands under its name, and sets m_fd; a link, a
    // pipe, a device or a folder there is a FileInTheWayError.
    void openArchive();
    // A failure is a FileTooLargeError where `error` is EFBIG.
    [[noreturn]] void fail(const char* operation, int error) const;
    // Fails with a FileInTheWayError naming `inTheWay`, a path.
    [[noreturn]] void failInTheWay(const char* operation, const QString& inTheWay) const;
    void requireOpen(const char* operation) const;
    // Fails unless the write lock was taken (`lockError` 0); then settles the journal.
    void requireLock(int lockError);
    // requireLock, then fails unless record `number` exists.
    void requireLockedRecord(int lockError, int number);
    void requireOwnLayout(const Record& record) const;
    qint64 length();
    // Fails unless `error`, an errno value, is 0.
    void failOn(const char* operation, int error) const;
    void readAt(char* buffer, qint64 size, qint64 offset);
    void writeBytes(QByteArrayView bytes, qint64 offset);
    // writeBytes within the file, refused before a byte is written where a limit on the size of
    // files would cut it.
    void writeInPlace(QByteArrayView bytes, qint64 offset);
    // writeInPlace without throwing: 0 or errno.
    int writeWithinLimit(QByteArrayView bytes, qint64 offset);
    void sync();
    // Gives the file what `entry` holds from before its save, and syncs it: the record's old bytes,
    // or for a refused append the file's earlier end. 0 or errno; never throws.
    int restore(const RecordJournal::Entry& entry);
    // What stands under the journal's name, as judged before the lock is taken.
    enum class JournalLook {
        Nothing,
        // A journal that may be applied.
        Journal,
        // A file with some bytes that may not be applied: it may hold a card's earlier bytes.
        Kept,
        // What holds no card: a link, a pipe, a folder, a second name, an empty file that may not be
        // applied.
        InTheWay,
    };
    // Looks at what stands under the journal's name, which `named` gets (lstat), and judges it
    // through a descriptor that opens nothing.
    JournalLook lookAtJournal(struct stat& named) const;
    // With the write lock held: when a journal that may be applied is there, restores what it holds
    // if it is whole and the file is as a stopped or refused save can leave it
    // (RecordJournal::appliesTo), after writing it again and syncing it; otherwise syncs the file.
    // Then empties and syncs the journal, and removes it. A journal that cannot be read, written
    // again or synced keeps the file closed; so does a whole one that this user may not open (a
    // JournalOfAnotherUserError). What holds no card is removed where this user may; a file with some
    // bytes that may not be applied is kept.
    void settleJournal();
    // Removes what stands under the journal's name, unless it is (now) a file with one name and some
    // bytes, which may hold a card.
    void removeWhatHoldsNoCard() const;
    [[noreturn]] void failOnKeptJournal(const char* operation) const;
    // The entry of the whole journal open on `journal`, of `journalLength` bytes, when it applies to
    // the file as it is now; `bytes` gets the journal as read.
    std::optional<RecordJournal::Entry> applyingEntry(int journal, qint64 journalLength, QByteArray& bytes);
    // With the write lock held: record `number`, which holds `before`, gets `after` through the journal.
    void overwrite(int number, const QByteArray& before, const QByteArray& after);
    // Creates the journal, empty, with the archive's permissions, and returns its descriptor. When it
    // cannot be given them it goes before the error is thrown. A name taken by a writer's empty
    // journal that this user may not remove is used once it has the archive's access
    // (reuseEmptyJournal); by a file with some bytes that may not be applied, it is a
    // JournalKeptError; by anything else, a FileInTheWayError.
    int createJournal();
    int reuseEmptyJournal();

    int m_fd = -1;
    QString m_path;
    QByteArray m_fileName;
    QByteArray m_journalName;
    const RecordLayout* m_layout;
};

// The executable-folder path of an archive file (the data folder of the platform layer).
QString archivePath(const QString& fileName);
// Set by the platform layer at start (and by tests); a separator is added when missing, and an
// empty folder returns to the default, the folder of the running executable.
void setDataFolder(const QString& folder);
// The data folder, ending with a separator.
QString dataFolder();
