#pragma once

// File helpers shared by the tests (header-only, so GUI-free tests can use them too).

#include "common/core/checkedwrite.h"
#include "common/core/fileopseam.h"
#include "common/core/recordfile.h"
#include "shell/startupsteps.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>

#include <filesystem>
#include <optional>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/resource.h>

#ifdef __linux__
#include <sys/fsuid.h>
#endif

namespace TestFiles {

// Record bytes built without the code under test: a pattern that differs per record and per byte.
inline QByteArray handRecord(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = char((i * 7 + seed * 31 + 1) & 0xFF);
    }
    return bytes;
}

inline QByteArray handRecords(int size, int count)
{
    QByteArray bytes;
    for (int seed = 1; seed <= count; ++seed) {
        bytes += handRecord(size, seed);
    }
    return bytes;
}

// The name of a file operation, for the names of test rows and failure messages.
inline const char* opName(FileOp op)
{
    switch (op) {
    case FileOp::Open: return "open";
    case FileOp::Create: return "create";
    case FileOp::Seek: return "seek";
    case FileOp::Read: return "read";
    case FileOp::Write: return "write";
    case FileOp::Lock: return "lock";
    case FileOp::Close: return "close";
    case FileOp::Sync: return "sync";
    case FileOp::Rename: return "rename";
    case FileOp::Remove: return "remove";
    case FileOp::Truncate: return "truncate";
    case FileOp::FolderSync: return "folder sync";
    case FileOp::Exchange: return "exchange";
    case FileOp::Permissions: return "permissions";
    }
    return "?";
}

// Until the hook is cleared, every operation asked of it is added to `ops`, and none is refused.
inline void listOperations(QList<FileOp>& ops)
{
    FileOpSeam::setHook([&ops](FileOp op) {
        ops.append(op);
        return true;
    });
}

inline void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The whole file, or nothing when it cannot be read.
inline QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The archive as the program reads it next: every record, opened through the record layer, which
// first settles whatever a failed or stopped save left behind (a journal, a refused append).
inline QByteArray openedRecords(const QString& path, const RecordLayout& layout)
{
    QByteArray records;
    RecordFile file(path, layout);
    for (int number = 1; number <= file.count(); ++number) {
        records += file.read(number).bytes();
    }
    file.close();
    return records;
}

// The access ACL of the file at `path` as the system holds it, its entries in the system's order
// with ids as numbers ("u::rw-,g::r--,o::---" for a file without one), or nothing where it cannot
// be read.
inline QByteArray accessAcl(const QString& path)
{
    QByteArray text;
    if (const acl_t acl = ::acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS)) {
        if (char* const written = ::acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS)) {
            text = written;
            ::acl_free(written);
        }
        ::acl_free(acl);
    }
    return text;
}

// Gives the file at `path` the access ACL `acl` ("u::rw-,u:4206:rw-,g::r--,m::rw-,o::---"); 0 or
// errno (ENOTSUP or EOPNOTSUPP: a file system without ACLs).
inline int setAccessAcl(const QString& path, const QByteArray& acl)
{
    const acl_t entries = ::acl_from_text(acl.constData());
    if (entries == nullptr) {
        return EINVAL;
    }
    const int error = ::acl_set_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS, entries) == 0 ? 0 : errno;
    ::acl_free(entries);
    return error;
}

// Open descriptors of this process: a file layer that leaks one changes the count.
inline int openDescriptors()
{
#ifdef __linux__
    const char* descriptors = "/proc/self/fd";
#else
    const char* descriptors = "/dev/fd";
#endif
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(descriptors)) {
        ++count;
    }
    return count;
}

// While it lives, this process may write files up to `bytes` long only, as on a disk that is
// nearly full: a write across that length stops short at it and the next one fails (EFBIG, where a
// full disk says ENOSPC). The signal that would end the process is left to the program's own
// start, so that the tests take the path the program takes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (!StartupSteps::failWritesPastSizeLimit()) {
            qFatal("FileSizeLimit: the system refused the handler of SIGXFSZ");
        }
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        struct rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_previous); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_previous {};
};

// While it lives, a file write fails: on a disk with `room` bytes left, or, when room is negative,
// through the operation `refused` failing at the file-operation seam.
class WriteFault
{
public:
    WriteFault(int room, FileOp refused)
    {
        if (room >= 0) {
            m_limit.emplace(rlim_t(room));
        } else {
            FileOpSeam::setHook([refused](FileOp op) { return op != refused; });
        }
    }
    ~WriteFault() { FileOpSeam::clear(); }
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;

private:
    std::optional<FileSizeLimit> m_limit;
};

// While it lives, a checked write that replaces a file fails with its new file in place: the folder
// sync after its swap is refused, and so are the swap back and the rename back, so that the earlier
// file stays under the temporary name.
class NewFileLeftInPlace
{
public:
    NewFileLeftInPlace()
    {
        FileOpSeam::setHook([swaps = 0](FileOp op) mutable {
            return op == FileOp::Exchange ? ++swaps == 1 : op != FileOp::FolderSync && op != FileOp::Rename;
        });
    }
    ~NewFileLeftInPlace() { FileOpSeam::clear(); }
    NewFileLeftInPlace(const NewFileLeftInPlace&) = delete;
    NewFileLeftInPlace& operator=(const NewFileLeftInPlace&) = delete;
};

// The rows of a test run under each kind of WriteFault: no space left, space for the first
// `partRoom` bytes only, and the step that `refusedRow` names refused at the seam.
inline void addWriteFaultRows(int partRoom, const char* refusedRow)
{
    QTest::addColumn<int>("room");
    QTest::newRow("no space left") << 0;
    QTest::newRow("space for part of the file") << partRoom;
    QTest::newRow(refusedRow) << -1;
}

// Runs the calling thread's file accesses as an unprivileged user: dropping the file-system user
// id also drops root's right to write where the permissions forbid it. Only Linux has it; elsewhere
// only a run by an ordinary user is meaningful.
#ifdef __linux__
class UnprivilegedFiles
{
public:
    UnprivilegedFiles()
        : m_previous(uid_t(::setfsuid(65534)))
    {
    }
    ~UnprivilegedFiles() { ::setfsuid(m_previous); }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;

    static bool active() { return ::setfsuid(uid_t(-1)) == 65534; }
    // Whether the files are now opened as another user than this process's own: false when the
    // process already runs as that user.
    bool otherUser() const { return active() && m_previous != 65534; }

private:
    uid_t m_previous;
};
#else
class UnprivilegedFiles
{
public:
    static bool active() { return false; }
    bool otherUser() const { return false; }
};
#endif

}

// The name of a checked write's result, for QCOMPARE.
inline char* toString(CheckedWriteResult result)
{
    switch (result) {
    case CheckedWriteResult::Written: return qstrdup("Written");
    case CheckedWriteResult::Failed: return qstrdup("Failed");
    case CheckedWriteResult::NewFileMayStand: return qstrdup("NewFileMayStand");
    }
    return qstrdup("?");
}
