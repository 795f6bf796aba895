#include "common/core/checkedwrite.h"
#include "common/core/fileopseam.h"
#include "support/asuser.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The whole-file replacement: on success the target holds the new bytes; on every kind of failure
// it holds its old bytes (or stays missing), nothing is left beside it and the result is Failed,
// unless the failure came after the new file took the target's name and the earlier file could not
// be put back for sure: then the result says that the new file may stand.
namespace {

const QByteArray Earlier("[Accesso]\r\nValore=2AA0ACA9001440BA73DCB57A008B\r\n");
const QByteArray Later("[Accesso]\r\nValore=41\r\n");

// The `nth` question (from 1) for an operation during one checked write, refused.
struct Refusal {
    FileOp op;
    int nth;
};
using Refusals = QList<Refusal>;

// What is put under the temporary name while the program is not looking.
enum class Stranger { Pipe, File, LinkToTheFileWritten };

// While it lives, opens the pipe at `path` for writing whenever a reader has it open, so that an
// open for reading, which waits for a writer, returns instead of blocking the test for ever; it
// remembers that it had to.
class PipeWatch
{
public:
    explicit PipeWatch(const QByteArray& path)
        : m_thread([this, path] {
            while (!m_done) {
                // Whatever has taken the pipe's name since is left alone.
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
                struct stat opened {};
                if (fd >= 0 && ::fstat(fd, &opened) == 0 && S_ISFIFO(opened.st_mode)) {
                    m_opened = true;
                }
                if (fd >= 0) {
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        })
    {
    }
    ~PipeWatch()
    {
        m_done = true;
        m_thread.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    bool openedByAReader() const { return m_opened; }

private:
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

// Bytes that differ from block to block, larger than one read-back block.
QByteArray bigContent()
{
    QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = char((i * 131 + i / 4096) & 0xFF);
    }
    return bytes;
}

using TestFiles::Account;

// The replaced file is the owner's, of its group; an ACL may name the readers' group.
constexpr gid_t targetGroup = 4343;
constexpr gid_t readers = 4444;
const Account owner{4242, 4242, {}, "the owner"};
const Account groupMember{4251, 4251, {targetGroup}, "a member of the file's group"};
const Account reader{4252, 4252, {readers}, "a member of the readers' group"};
const Account stranger{4253, 4253, {}, "a stranger"};

} // namespace

Q_DECLARE_METATYPE(Refusals)
Q_DECLARE_METATYPE(Stranger)

class TestCheckedWrite : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { FileOpSeam::clear(); }

    void replacesOrCreates_data();
    void replacesOrCreates();
    void keepsPermissions();
    void modeUnderAUmask_data();
    void modeUnderAUmask();
    void neverWiderThanTheTarget();
    void replacesALinkNotWhatItNames();
    void everyFailingStep_data();
    void everyFailingStep();
    void onceTheNewFileTookTheName_data();
    void onceTheNewFileTookTheName();
    void strangerUnderTheTemporaryName_data();
    void strangerUnderTheTemporaryName();
    void damageFoundOnReadBack_data();
    void damageFoundOnReadBack();
    void fullDisk_data();
    void fullDisk();
    void ignoredWriteErrorStillFails();
    void producerExceptionPassesOn();
    void folderThatIsMissing();
    void targetThisUserMayNotRead_data();
    void targetThisUserMayNotRead();

private:
    QString target() const { return m_dir->filePath(QStringLiteral("unins000.dll")); }
    // The names in the folder, so that a temporary file left behind shows.
    QStringList folder() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCheckedWrite::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCheckedWrite::replacesOrCreates_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("new file") << false << QByteArray("[Accesso]\r\nValore=41\r\n");
    QTest::newRow("replaced by a shorter one") << true << QByteArray("x");
    QTest::newRow("replaced by nothing") << true << QByteArray();
    QTest::newRow("replaced by several megabytes") << true << bigContent();
}

void TestCheckedWrite::replacesOrCreates()
{
    QFETCH(bool, existing);
    QFETCH(QByteArray, content);
    if (existing) {
        TestFiles::write(target(), Earlier);
    }
    QCOMPARE(writeFileChecked(target(), content), CheckedWriteResult::Written);
    QCOMPARE(TestFiles::read(target()), content);
    QCOMPARE(QFileInfo(target()).size(), content.size());
    QCOMPARE(folder(), QStringList{QStringLiteral("unins000.dll")});
}

void TestCheckedWrite::keepsPermissions()
{
    TestFiles::write(target(), Earlier);
    const QByteArray name = QFile::encodeName(target());
    QCOMPARE(::chmod(name.constData(), 0640), 0);
    QCOMPARE(writeFileChecked(target(), "nuovo"), CheckedWriteResult::Written);
    struct stat info {};
    QCOMPARE(::stat(name.constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
}

void TestCheckedWrite::modeUnderAUmask_data()
{
    QTest::addColumn<int>("existing"); // the mode of the target; -1 for no target yet
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");
    QTest::newRow("new file, umask 022") << -1 << 022 << 0644;
    QTest::newRow("new file, umask 002") << -1 << 002 << 0664;
    QTest::newRow("file of mode 0666 replaced, umask 022") << 0666 << 022 << 0666;
    QTest::newRow("file of mode 0604 replaced, umask 077") << 0604 << 077 << 0604;
}

// A new file is made as any program makes one, 0666 less the umask; a replaced file keeps its
// mode, whatever the umask of the user who replaces it.
void TestCheckedWrite::modeUnderAUmask()
{
    QFETCH(int, existing);
    QFETCH(int, umask);
    QFETCH(int, mode);
    const QByteArray name = QFile::encodeName(target());
    if (existing >= 0) {
        TestFiles::write(target(), Earlier);
        QCOMPARE(::chmod(name.constData(), mode_t(existing)), 0);
    }
    const mode_t previous = ::umask(mode_t(umask));
    const CheckedWriteResult written = writeFileChecked(target(), "nuovo");
    ::umask(previous);
    QCOMPARE(written, CheckedWriteResult::Written);
    struct stat info {};
    QCOMPARE(::stat(name.constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), mode);
}

// Under the usual umask 022, the new file of a target readable by its owner alone is created so,
// not readable by all until its permissions are given: its content is never more open than the
// target's.
void TestCheckedWrite::neverWiderThanTheTarget()
{
    TestFiles::write(target(), Earlier);
    QCOMPARE(::chmod(QFile::encodeName(target()).constData(), 0600), 0);
    const mode_t umask = ::umask(022);
    QList<int> modes; // of the temporary file when its permissions are asked for
    FileOpSeam::setHook([&](FileOp op) {
        for (const QString& name : folder()) {
            struct stat info {};
            if (op == FileOp::Permissions && name != u"unins000.dll"
                && ::stat(QFile::encodeName(m_dir->filePath(name)).constData(), &info) == 0) {
                modes.append(int(info.st_mode & 07777));
            }
        }
        return true;
    });
    const CheckedWriteResult written = writeFileChecked(target(), "nuovo");
    FileOpSeam::clear();
    ::umask(umask);
    QCOMPARE(written, CheckedWriteResult::Written);
    QCOMPARE(modes, QList<int>{0600});
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(target()).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
}

// A link that anyone in the folder may leave under the target's name, to a file of the user's: the
// new file takes the link's place, and the file it names keeps its bytes.
void TestCheckedWrite::replacesALinkNotWhatItNames()
{
    const QString real = m_dir->filePath(QStringLiteral("lettera.txt"));
    TestFiles::write(real, Earlier);
    QVERIFY(QFile::link(real, target()));
    QCOMPARE(writeFileChecked(target(), "nuovo"), CheckedWriteResult::Written);
    QVERIFY(!QFileInfo(target()).isSymLink());
    QCOMPARE(TestFiles::read(target()), QByteArray("nuovo"));
    QCOMPARE(TestFiles::read(real), Earlier);
}

void TestCheckedWrite::everyFailingStep_data()
{
    QTest::addColumn<FileOp>("failing");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<CheckedWriteResult>("result");
    struct Step {
        const char* name;
        FileOp op;
        bool existing; // a step of the replacement of an existing file
        bool fresh;    // a step of the writing of a new one
        CheckedWriteResult result;
    };
    const CheckedWriteResult failed = CheckedWriteResult::Failed;
    const Step steps[] = {
        {"create of the temporary file", FileOp::Create, true, true, failed},
        {"permissions of the replaced file", FileOp::Permissions, true, false, failed},
        {"write", FileOp::Write, true, true, failed},
        {"sync to disk", FileOp::Sync, true, true, failed},
        {"read back", FileOp::Read, true, true, failed},
        {"swap with the target", FileOp::Exchange, true, false, failed},
        {"rename to the target", FileOp::Rename, false, true, failed},
        // The earlier file is put back (or the new one removed), but that could not be synced either:
        // a power cut may still show the new file.
        {"sync of the folder", FileOp::FolderSync, true, true, CheckedWriteResult::NewFileMayStand},
    };
    for (const Step& step : steps) {
        if (step.existing) {
            QTest::addRow("%s, existing file", step.name) << step.op << true << step.result;
        }
        if (step.fresh) {
            QTest::addRow("%s, no file yet", step.name) << step.op << false << step.result;
        }
    }
}

void TestCheckedWrite::everyFailingStep()
{
    QFETCH(FileOp, failing);
    QFETCH(bool, existing);
    QFETCH(CheckedWriteResult, result);
    if (existing) {
        TestFiles::write(target(), Earlier);
    }
    FileOpSeam::setHook([failing](FileOp op) { return op != failing; });
    QCOMPARE(writeFileChecked(target(), bigContent()), result);
    FileOpSeam::clear();
    QCOMPARE(QFileInfo::exists(target()), existing);
    QCOMPARE(TestFiles::read(target()), existing ? Earlier : QByteArray());
    QCOMPARE(folder(), existing ? QStringList{QStringLiteral("unins000.dll")} : QStringList());
}

void TestCheckedWrite::onceTheNewFileTookTheName_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("namesSwap"); // false: every swap of two names is answered EINVAL
    QTest::addColumn<Refusals>("refused");
    QTest::addColumn<CheckedWriteResult>("result");
    QTest::addColumn<QByteArray>("content");  // of the target; null when there is none
    QTest::addColumn<bool>("earlierBeside");  // the earlier file is still there under another name

    const auto written = CheckedWriteResult::Written;
    const auto failed = CheckedWriteResult::Failed;
    const auto mayStand = CheckedWriteResult::NewFileMayStand;
    QTest::newRow("swapped, removal of the earlier file refused")
        << true << true << Refusals{{FileOp::Remove, 1}} << written << Later << true;
    QTest::newRow("swapped, sync of the removal refused")
        << true << true << Refusals{{FileOp::FolderSync, 2}} << written << Later << false;
    QTest::newRow("swapped, folder sync refused, swap back synced")
        << true << true << Refusals{{FileOp::FolderSync, 1}} << failed << Earlier << false;
    QTest::newRow("swapped, folder sync and swap back refused, rename back synced")
        << true << true << Refusals{{FileOp::FolderSync, 1}, {FileOp::Exchange, 2}} << failed << Earlier << false;
    QTest::newRow("swapped, folder sync and swap back refused, sync of the rename back refused")
        << true << true << Refusals{{FileOp::FolderSync, 1}, {FileOp::Exchange, 2}, {FileOp::FolderSync, 2}} << mayStand
        << Earlier << false;
    QTest::newRow("swapped, folder sync, swap back and rename back refused")
        << true << true << Refusals{{FileOp::FolderSync, 1}, {FileOp::Exchange, 2}, {FileOp::Rename, 1}} << mayStand
        << Later << true;
    QTest::newRow("renamed over the target and synced") << true << false << Refusals{} << written << Later << false;
    QTest::newRow("renamed over the target, folder sync refused")
        << true << false << Refusals{{FileOp::FolderSync, 1}} << mayStand << Later << false;
    QTest::newRow("new file, folder sync refused, removal synced")
        << false << true << Refusals{{FileOp::FolderSync, 1}} << failed << QByteArray() << false;
    QTest::newRow("new file, folder sync and removal refused")
        << false << true << Refusals{{FileOp::FolderSync, 1}, {FileOp::Remove, 1}} << mayStand << Later << false;
}

// The steps after the new file took the target's name: the result says Failed only where the
// target keeps its earlier file (or stays missing) durably, and NewFileMayStand wherever the new
// file is still in place or a power cut may show it; the earlier file is never lost on a failure.
void TestCheckedWrite::onceTheNewFileTookTheName()
{
    QFETCH(bool, existing);
    QFETCH(bool, namesSwap);
    QFETCH(Refusals, refused);
    QFETCH(CheckedWriteResult, result);
    QFETCH(QByteArray, content);
    QFETCH(bool, earlierBeside);
    if (existing) {
        TestFiles::write(target(), Earlier);
    }
    std::map<FileOp, int> asked;
    FileOpSeam::setHook([&](FileOp op) {
        const int nth = ++asked[op];
        if (op == FileOp::Exchange && !namesSwap) {
            FileOpSeam::refuseWith(EINVAL);
            return false;
        }
        return std::none_of(refused.begin(), refused.end(),
                            [&](const Refusal& refusal) { return refusal.op == op && refusal.nth == nth; });
    });
    QCOMPARE(writeFileChecked(target(), Later), result);
    FileOpSeam::clear();
    QCOMPARE(QFileInfo::exists(target()), !content.isNull());
    QCOMPARE(TestFiles::read(target()), content);
    QStringList beside = folder();
    beside.removeOne(QStringLiteral("unins000.dll"));
    QCOMPARE(beside.size(), earlierBeside ? 1 : 0);
    if (earlierBeside) {
        QCOMPARE(TestFiles::read(m_dir->filePath(beside.first())), Earlier);
    }
}

void TestCheckedWrite::strangerUnderTheTemporaryName_data()
{
    QTest::addColumn<Stranger>("stranger");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<FileOp>("moment"); // the question before which it is put there
    QTest::newRow("a pipe, file replaced") << Stranger::Pipe << true << FileOp::Read;
    QTest::newRow("another file with the same bytes, file replaced") << Stranger::File << true << FileOp::Read;
    QTest::newRow("another file with the same bytes, no file yet") << Stranger::File << false << FileOp::Read;
    QTest::newRow("a link to the file written, moved away") << Stranger::LinkToTheFileWritten << true << FileOp::Read;
    // After the last look at the temporary name: the swap moves the stranger into the target.
    QTest::newRow("a pipe, just before the swap") << Stranger::Pipe << true << FileOp::Exchange;
    QTest::newRow("another file with the same bytes, just before the swap") << Stranger::File << true << FileOp::Exchange;
    QTest::newRow("a link to the file written, just before the swap") << Stranger::LinkToTheFileWritten << true << FileOp::Exchange;
}

// Someone puts something else under the temporary name while the new file is read back, or just
// before the swap: nothing opens it (a pipe would block the program until it is killed), nothing
// leaves it in the target, the replacement fails and the target keeps its earlier file; what was
// put there stays under the temporary name, as it is not the program's.
void TestCheckedWrite::strangerUnderTheTemporaryName()
{
    QFETCH(Stranger, stranger);
    QFETCH(bool, existing);
    QFETCH(FileOp, moment);
    if (existing) {
        TestFiles::write(target(), Earlier);
    }
    const QString moved = m_dir->filePath(QStringLiteral("spostato"));
    QString temporary;
    std::optional<PipeWatch> watch;
    FileOpSeam::setHook([&](FileOp op) {
        if (op != moment || !temporary.isEmpty()) {
            return true;
        }
        QStringList names = folder();
        names.removeOne(QStringLiteral("unins000.dll"));
        temporary = m_dir->filePath(names.value(0));
        const QByteArray path = QFile::encodeName(temporary);
        if (stranger == Stranger::LinkToTheFileWritten) {
            QFile::rename(temporary, moved);
            QFile::link(moved, temporary);
            return true;
        }
        QFile::remove(temporary);
        if (stranger == Stranger::Pipe) {
            ::mkfifo(path.constData(), 0600);
            watch.emplace(path);
        } else {
            TestFiles::write(temporary, Later);
        }
        return true;
    });
    QList<FileOp> changes;
    FileOpSeam::setRecorder([&changes](const FileChange& change) { changes.append(change.op); });
    const CheckedWriteResult written = writeFileChecked(target(), Later);
    FileOpSeam::clear();
    const bool pipeOpened = watch && watch->openedByAReader();
    watch.reset();
    QVERIFY(!temporary.isEmpty());
    QVERIFY2(!pipeOpened, "the pipe under the temporary name was opened");
    QCOMPARE(written, CheckedWriteResult::Failed);
    // Looked at without following or opening it: a pipe swapped in would block the test.
    struct stat placed {};
    QCOMPARE(::lstat(QFile::encodeName(target()).constData(), &placed) == 0, existing);
    if (existing) {
        QCOMPARE(placed.st_mode & S_IFMT, mode_t(S_IFREG));
        QCOMPARE(TestFiles::read(target()), Earlier);
    }
    struct stat left {};
    QCOMPARE(::lstat(QFile::encodeName(temporary).constData(), &left), 0);
    const mode_t kind = stranger == Stranger::Pipe ? S_IFIFO : stranger == Stranger::File ? S_IFREG : S_IFLNK;
    QCOMPARE(left.st_mode & S_IFMT, kind);
    // A stranger swapped into the target and back: the folder is synced after the swap back, or a
    // power cut could leave the stranger in the target.
    if (changes.contains(FileOp::Exchange)) {
        QCOMPARE(changes.count(FileOp::Exchange), 2);
        QVERIFY(changes.lastIndexOf(FileOp::FolderSync) > changes.lastIndexOf(FileOp::Exchange));
    }
}

void TestCheckedWrite::damageFoundOnReadBack_data()
{
    QTest::addColumn<qint64>("changed");   // the byte changed on disk; -1 none
    QTest::addColumn<qint64>("length");    // the length the file is given; -1 as written
    const qint64 size = bigContent().size();
    QTest::newRow("a byte of the first megabyte") << qint64(5) << qint64(-1);
    QTest::newRow("a byte in the middle") << qint64(size / 2) << qint64(-1);
    QTest::newRow("the last byte") << size - 1 << qint64(-1);
    QTest::newRow("cut short") << qint64(-1) << size - 1;
    QTest::newRow("grown by one byte") << qint64(-1) << size + 1;
}

void TestCheckedWrite::damageFoundOnReadBack()
{
    QFETCH(qint64, changed);
    QFETCH(qint64, length);
    TestFiles::write(target(), Earlier);
    // The disk gives back other bytes than it was given: the temporary file is damaged just
    // before it is read back.
    FileOpSeam::setHook([this, changed, length](FileOp op) {
        if (op != FileOp::Read) {
            return true;
        }
        for (const QString& name : folder()) {
            QFile file(m_dir->filePath(name));
            if (name == QLatin1String("unins000.dll") || !file.open(QIODevice::ReadWrite)) {
                continue;
            }
            if (changed >= 0) {
                file.seek(changed);
                const char byte = file.peek(1).at(0);
                file.write(QByteArray(1, char(byte ^ 0x01)));
            }
            if (length >= 0) {
                file.resize(length);
            }
        }
        return true;
    });
    QCOMPARE(writeFileChecked(target(), bigContent()), CheckedWriteResult::Failed);
    FileOpSeam::clear();
    QCOMPARE(TestFiles::read(target()), Earlier);
    QCOMPARE(folder(), QStringList{QStringLiteral("unins000.dll")});
}

void TestCheckedWrite::fullDisk_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no room at all, one write") << 0 << QByteArray("[Accesso]\r\nValore=41\r\n");
    QTest::newRow("room for part of one write") << 10 << QByteArray("[Accesso]\r\nValore=41\r\n");
    QTest::newRow("room for the first megabyte of a large file") << (1 << 20) << bigContent();
}

// The disk fills while the new content is written: the write stops short, as with "no space left
// on device", and the earlier file stays byte for byte.
void TestCheckedWrite::fullDisk()
{
    QFETCH(int, room);
    QFETCH(QByteArray, content);
    TestFiles::write(target(), Earlier);
    CheckedWriteResult written = CheckedWriteResult::Written;
    {
        const TestFiles::FileSizeLimit limit{rlim_t(room)};
        written = writeFileChecked(target(), content);
    }
    QCOMPARE(written, CheckedWriteResult::Failed);
    QCOMPARE(TestFiles::read(target()), Earlier);
    QCOMPARE(folder(), QStringList{QStringLiteral("unins000.dll")});
}

// A producer that does not look at what each write returns still gets failure as the result.
void TestCheckedWrite::ignoredWriteErrorStillFails()
{
    TestFiles::write(target(), Earlier);
    int writes = 0;
    FileOpSeam::setHook([&writes](FileOp op) { return op != FileOp::Write || ++writes != 2; });
    const CheckedWriteResult written = writeFileChecked(target(), [](QIODevice& out) {
        out.write("primo ");
        out.write("secondo ");
        out.write("terzo");
    });
    FileOpSeam::clear();
    QCOMPARE(written, CheckedWriteResult::Failed);
    QCOMPARE(TestFiles::read(target()), Earlier);
    QCOMPARE(folder(), QStringList{QStringLiteral("unins000.dll")});
}

void TestCheckedWrite::producerExceptionPassesOn()
{
    TestFiles::write(target(), Earlier);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, static_cast<void>(writeFileChecked(target(), [](QIODevice& out) {
        out.write("parte del documento");
        throw std::runtime_error("refused");
    })));
    QCOMPARE(TestFiles::read(target()), Earlier);
    QCOMPARE(folder(), QStringList{QStringLiteral("unins000.dll")});
}

void TestCheckedWrite::folderThatIsMissing()
{
    QCOMPARE(writeFileChecked(m_dir->filePath(QStringLiteral("mancante/Clienti.xls")), "x"), CheckedWriteResult::Failed);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("mancante"))));
}

void TestCheckedWrite::targetThisUserMayNotRead_data()
{
    QTest::addColumn<QByteArray>("acl");         // of the file replaced, the owner's, of the group 4343
    QTest::addColumn<QList<gid_t>>("saverGroups"); // the saver's, 65534, besides its own
    QTest::addColumn<bool>("swapped");           // another file takes the name before its access is read
    QTest::newRow("the saver may only write, a named group read")
        << QByteArray("u::rw-,u:65534:-w-,g::---,g:4444:r--,m::rw-,o::---") << QList<gid_t>{} << false;
    QTest::newRow("the saver, of the file's group, may only write")
        << QByteArray("u::rw-,g::-w-,g:4444:r--,m::rw-,o::---") << QList<gid_t>{targetGroup} << false;
    QTest::newRow("another file put under the name before its access is read")
        << QByteArray("u::rw-,g::rw-,o::r--") << QList<gid_t>{} << true;
}

// A file that its saver, another user, may write but not read: the new file is given the access of
// the file that was looked at, its ACL included, so that each user may open it for what the earlier
// file let them, no more (the group bits of a file with an ACL are its mask, which a whole group
// never had) and no less. Where the name names another file by the time its access is read, the
// new file gives the earlier file's group nothing.
void TestCheckedWrite::targetThisUserMayNotRead()
{
    QFETCH(QByteArray, acl);
    QFETCH(QList<gid_t>, saverGroups);
    QFETCH(bool, swapped);
    if (::geteuid() != 0) {
        QSKIP("needs root, to give files other owners and to act as other users");
    }
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777), 0);
    const QByteArray path = QFile::encodeName(target());
    // A second name of the file replaced, which keeps it and its ACL once the replacement removed it.
    const QByteArray earlier = QFile::encodeName(m_dir->filePath(QStringLiteral("precedente")));
    const QByteArray other = QFile::encodeName(m_dir->filePath(QStringLiteral("altro")));
    TestFiles::write(target(), Earlier);
    TestFiles::write(QFile::decodeName(other), Later);
    const int set = TestFiles::setAccessAcl(target(), acl);
    if (set == ENOTSUP || set == EOPNOTSUPP) {
        QSKIP("the file system has no ACLs");
    }
    QCOMPARE(set, 0);
    QCOMPARE(::chown(path.constData(), owner.uid, targetGroup), 0);
    QCOMPARE(::link(path.constData(), earlier.constData()), 0);

    const Account saver{65534, 65534, saverGroups, "the saver"};
    const int written = TestFiles::inChild([&] {
        if (!TestFiles::become(saver)) {
            return 255;
        }
        // The temporary file is created after the target was found, before its access is read.
        FileOpSeam::setHook([&, moved = false](FileOp op) mutable {
            if (swapped && op == FileOp::Create && !moved) {
                moved = ::rename(other.constData(), path.constData()) == 0;
            }
            return true;
        });
        return int(writeFileChecked(target(), "nuovo"));
    });
    QCOMPARE(CheckedWriteResult(written), CheckedWriteResult::Written);
    QCOMPARE(TestFiles::read(target()), QByteArray("nuovo"));

    for (const Account* user : {&groupMember, &reader, &stranger, &owner, &saver}) {
        const int onEarlier = TestFiles::opensAs(*user, earlier);
        const int onNew = TestFiles::opensAs(*user, path);
        QVERIFY(onEarlier >= 0 && onEarlier < 255 && onNew >= 0 && onNew < 255);
        const QByteArray opens = QByteArray(user->name) + " may open the earlier file for " + TestFiles::opensText(onEarlier)
                                 + ", the new file for " + TestFiles::opensText(onNew) + " ("
                                 + TestFiles::accessAcl(target()) + ')';
        QVERIFY2((onNew & ~onEarlier) == 0, opens.constData());
        if (!swapped) {
            QVERIFY2(onNew == onEarlier, opens.constData());
        } else if (user == &groupMember) {
            QVERIFY2(onNew == 0, opens.constData());
        }
    }
}

QTEST_GUILESS_MAIN(TestCheckedWrite)
#include "tst_checkedwrite.moc"
