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
// make the Nth operation fail.
enum class FileOp { Open, Create, Seek, Read, Write, Lock, Close };

namespace FileOpSeam {
// Called before every operation; returning false makes the operation fail as the disk would.
using Hook = std::function<bool(FileOp)>;
void setHook(Hook hook);
void clearHook();
bool allow(FileOp op);
}

// A file of fixed-size records without header. Records are 1-based. The constructor opens the
// file for reading and writing, creating it empty only when it does not exist (an existing file
// that cannot be opened is never recreated). The destructor closes it if close() was not called.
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
    // Overwrites record `number` under an exclusive lock.
    void update(int number, const Record& record);
    // Appends under an exclusive lock, taking the end position while holding it (two copies of the
    // program sharing a folder never write over each other); returns the new record's number.
    int append(const Record& record);
    // Reads every record from `first` on in large blocks, calling visit(number, recordBytes) for each;
    // visit returns false to stop early.
    void scan(const std::function<bool(int, const char*)>& visit, int first = 1);
    void close();

private:
    int m_fd = -1;
    QString m_path;
    const RecordLayout* m_layout;
};

// The executable-folder path of an archive file (the data folder of the platform layer).
QString archivePath(const QString& fileName);
// Set by the platform layer at start (and by tests); ends with a separator.
void setDataFolder(const QString& folder);
QString dataFolder();
