#pragma once

#include "common/core/record.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

// Raised by every failed file operation; each handler catches it as a whole.
class RecordFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The file operations of the record layer. Each goes through FileOpSeam first, so a test can
// make the Nth operation fail. Seek is the query of the file's length (count, append, update,
// scan); Lock is the exclusive lock that update and append hold while they write.
enum class FileOp { Open, Create, Seek, Read, Write, Lock, Close };

namespace FileOpSeam {
// Called before every operation; returning false makes the operation fail as the disk would.
using Hook = std::function<bool(FileOp)>;
void setHook(Hook hook);
void clearHook();
bool allow(FileOp op);
}

// A file of fixed-size records without header. Records are 1-based. The constructor is the
// OpenRecordFile of every reader and writer: it opens the file for reading and writing, creating
// it empty only when it does not exist (an existing file that cannot be opened is never
// recreated). The destructor closes it if close() was not called.
// Every failure, a read past the last record included, throws RecordFileError; an operation on a
// closed file throws too, except close() itself, which then does nothing.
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
    // Overwrites the existing record `number` under an exclusive lock (never past the last record).
    void update(int number, const Record& record);
    // Appends under an exclusive lock, taking the end position while holding it (two copies of the
    // program sharing a folder never write over each other); returns the new record's number.
    int append(const Record& record);
    // Reads every record from `first` on in large blocks, calling visit(number, recordBytes) for each;
    // visit returns false to stop early.
    void scan(const std::function<bool(int, const char*)>& visit, int first = 1);
    void close();

private:
    [[noreturn]] void fail(const char* operation, int error) const;
    void requireOpen(const char* operation) const;
    qint64 length();
    void readAt(char* buffer, qint64 size, qint64 offset);
    void writeAt(const Record& record, qint64 offset);

    int m_fd = -1;
    QString m_path;
    const RecordLayout* m_layout;
};

// The executable-folder path of an archive file (the data folder of the platform layer).
QString archivePath(const QString& fileName);
// Set by the platform layer at start (and by tests); a separator is added when missing, and an
// empty folder returns to the default, the folder of the running executable.
void setDataFolder(const QString& folder);
// The data folder, ending with a separator.
QString dataFolder();
