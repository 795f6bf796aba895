#include "common/core/checkedwrite.h"
#include "common/core/fileaccess.h"
#include "common/core/fileopseam.h"
#include "support/files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <functional>
#include <memory>
#include <optional>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

// FileCalls against the system itself: each function must make its system call, return what the
// system answered and record only what the system took. The C library functions that FileCalls
// calls are interposed below, so that a test can count them and make them fail where the system
// gives no natural way to.
namespace {

// The descriptors an armed fault reaches, so that a fault meant for the sync of a folder leaves the
// sync of a file alone and the other way round.
enum class FaultReach { AnyCall, Files, Folders };

// A C library function as the test sees it: how often it was called, and the fault armed for it.
class SystemCall
{
public:
    explicit SystemCall(const char* name) : m_name(name) {}

    const char* name() const { return m_name; }
    int calls() const { return m_calls; }

    // The next `failing` calls that `reach` covers fail with `error`, after `passing` of them
    // went through.
    void arm(int error, FaultReach reach = FaultReach::AnyCall, int failing = 1, int passing = 0)
    {
        m_error = error;
        m_reach = reach;
        m_passing = passing;
        m_failing = failing;
        m_afterTheCall = false;
    }
    // The next call is made and then fails with `error`, as one that a signal interrupts once the
    // system has taken it.
    void armAfterTheCall(int error)
    {
        arm(error);
        m_afterTheCall = true;
    }
    void disarm() { m_failing = 0; }
    bool failsAfterTheCall() const { return m_afterTheCall; }

    // Counts a call on `fd` (-1 for a call on a path) and gives the errno it is to fail with, or
    // nothing when it goes to the system.
    std::optional<int> fault(int fd = -1)
    {
        ++m_calls;
        if (m_failing == 0 || !reaches(fd)) {
            return std::nullopt;
        }
        if (m_passing > 0) {
            --m_passing;
            return std::nullopt;
        }
        --m_failing;
        return m_error.load();
    }

private:
    bool reaches(int fd) const
    {
        if (m_reach == FaultReach::AnyCall) {
            return true;
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            return false;
        }
        return m_reach == FaultReach::Folders ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode);
    }

    const char* m_name;
    std::atomic<int> m_calls{0};
    std::atomic<int> m_error{0};
    std::atomic<FaultReach> m_reach{FaultReach::AnyCall};
    std::atomic<int> m_passing{0};
    std::atomic<int> m_failing{0};
    std::atomic<bool> m_afterTheCall{false};
};

namespace Interposed {
SystemCall open("open");
SystemCall pwrite("pwrite");
SystemCall fdatasync("fdatasync");
SystemCall fsync("fsync");
SystemCall ftruncate("ftruncate");
SystemCall unlink("unlink");
SystemCall rename("rename");
SystemCall renameat2("renameat2");
SystemCall fchown("fchown");
SystemCall fchmod("fchmod");
const std::array all{&open, &pwrite, &fdatasync, &fsync, &ftruncate, &unlink, &rename, &renameat2, &fchown, &fchmod};

// While not negative, the most bytes one pwrite takes, as a disk that fills up answers.
std::atomic<ssize_t> pwriteTakesAtMost{-1};

void disarmAll()
{
    for (SystemCall* call : all) {
        call->disarm();
    }
    pwriteTakesAtMost = -1;
}
} // namespace Interposed

template <typename Function>
Function nextDefinition(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int failWith(int error)
{
    errno = error;
    return -1;
}

// What the C library answers to `made`, unless a fault is armed for `call`; one armed to come after
// the call makes it all the same before it fails.
template <typename Made>
int madeOrFaulted(SystemCall& call, Made made)
{
    const std::optional<int> error = call.fault();
    if (!error) {
        return made();
    }
    if (call.failsAfterTheCall()) {
        made();
    }
    return failWith(*error);
}

} // namespace

// morvane_core is linked into this executable, so its calls bind to these definitions; each passes
// the call on to the C library unless a test armed a fault for it.
extern "C" {

int open(const char* path, int flags, ...)
{
    static const auto next = nextDefinition<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    const std::optional<int> error = Interposed::open.fault();
    if (error && Interposed::open.failsAfterTheCall()) {
        // Made, but its descriptor never reaches the caller.
        ::close(next(path, flags, mode));
    }
    return error ? failWith(*error) : next(path, flags, mode);
}

// A pwrite armed to fail with error 0 takes nothing and says so, as a full disk may.
ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset)
{
    static const auto next = nextDefinition<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (const std::optional<int> error = Interposed::pwrite.fault(fd)) {
        return *error == 0 ? 0 : failWith(*error);
    }
    const ssize_t most = Interposed::pwriteTakesAtMost;
    return next(fd, bytes, most < 0 ? size : std::min(size, size_t(most)), offset);
}

int fdatasync(int fd)
{
    static const auto next = nextDefinition<int (*)(int)>("fdatasync");
    const std::optional<int> error = Interposed::fdatasync.fault(fd);
    return error ? failWith(*error) : next(fd);
}

int fsync(int fd)
{
    static const auto next = nextDefinition<int (*)(int)>("fsync");
    const std::optional<int> error = Interposed::fsync.fault(fd);
    return error ? failWith(*error) : next(fd);
}

int ftruncate(int fd, off_t length) noexcept
{
    static const auto next = nextDefinition<int (*)(int, off_t)>("ftruncate");
    const std::optional<int> error = Interposed::ftruncate.fault(fd);
    return error ? failWith(*error) : next(fd, length);
}

int unlink(const char* path) noexcept
{
    static const auto next = nextDefinition<int (*)(const char*)>("unlink");
    return madeOrFaulted(Interposed::unlink, [&] { return next(path); });
}

int rename(const char* from, const char* to) noexcept
{
    static const auto next = nextDefinition<int (*)(const char*, const char*)>("rename");
    return madeOrFaulted(Interposed::rename, [&] { return next(from, to); });
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    static const auto next = nextDefinition<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return madeOrFaulted(Interposed::renameat2, [&] { return next(fromFolder, from, toFolder, to, flags); });
}

int fchown(int fd, uid_t owner, gid_t group) noexcept
{
    static const auto next = nextDefinition<int (*)(int, uid_t, gid_t)>("fchown");
    const std::optional<int> error = Interposed::fchown.fault(fd);
    return error ? failWith(*error) : next(fd, owner, group);
}

int fchmod(int fd, mode_t mode) noexcept
{
    static const auto next = nextDefinition<int (*)(int, mode_t)>("fchmod");
    const std::optional<int> error = Interposed::fchmod.fault(fd);
    return error ? failWith(*error) : next(fd, mode);
}

} // extern "C"

namespace {

// A FileChange kept beyond the call that told it.
struct Recorded {
    FileOp op;
    QByteArray path = {};
    qint64 offset = 0;
    QByteArray bytes = {};
    QByteArray target = {};
    int error = 0;

    static Recorded of(const FileChange& change)
    {
        return {change.op, change.path.toByteArray(), change.offset, change.bytes.toByteArray(), change.target.toByteArray(),
                change.error};
    }
    friend bool operator==(const Recorded&, const Recorded&) = default;
};

char* toString(const Recorded& change)
{
    QByteArray text = QByteArray(TestFiles::opName(change.op)) + ' ' + change.path;
    if (change.op == FileOp::Write || change.op == FileOp::Truncate) {
        text += " at " + QByteArray::number(change.offset);
    }
    if (!change.bytes.isEmpty()) {
        text += " \"" + change.bytes + '"';
    }
    if (!change.target.isEmpty()) {
        text += " to " + change.target;
    }
    if (change.error != 0) {
        text += " failed with errno " + QByteArray::number(change.error);
    }
    return qstrdup(text.constData());
}

// A fresh folder, named by its canonical path as the system names the folder of an opened file,
// and the descriptors a test opened in it.
class Scene
{
public:
    Scene() : m_root(QFile::encodeName(QFileInfo(m_dir.path()).canonicalFilePath())) {}
    ~Scene()
    {
        for (int descriptor : std::as_const(m_descriptors)) {
            ::close(descriptor);
        }
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool isValid() const { return m_dir.isValid() && !m_root.isEmpty(); }
    QByteArray root() const { return m_root; }
    // `name` in the folder; the folder itself for an empty name.
    QByteArray path(const QByteArray& name) const { return name.isEmpty() ? m_root : m_root + '/' + name; }
    Recorded resolved(Recorded change) const
    {
        change.path = path(change.path);
        if (!change.target.isEmpty()) {
            change.target = path(change.target);
        }
        return change;
    }

    void put(const QByteArray& name, const QByteArray& bytes) const { TestFiles::write(QFile::decodeName(path(name)), bytes); }
    QByteArray content(const QByteArray& name) const { return TestFiles::read(QFile::decodeName(path(name))); }
    bool exists(const QByteArray& name) const { return ::access(path(name).constData(), F_OK) == 0; }
    QStringList names() const
    {
        return QDir(QFile::decodeName(m_root)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Every name in the folder with what it holds.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> held;
        for (const QString& name : names()) {
            held.insert(name, content(QFile::encodeName(name)));
        }
        return held;
    }
    struct stat status(const QByteArray& name) const
    {
        struct stat status {};
        ::stat(path(name).constData(), &status);
        return status;
    }

    // Opens `name` and keeps the descriptor in `fd` until the scene goes.
    void open(const QByteArray& name, int flags, mode_t mode = 0)
    {
        fd = ::open(path(name).constData(), flags | O_CLOEXEC, mode);
        keep(fd);
    }
    void keep(int descriptor)
    {
        if (descriptor >= 0) {
            m_descriptors.append(descriptor);
        }
    }
    // `fd` becomes the end of a pipe that is written to; a pipe cannot be synced.
    void openPipe()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            keep(ends[0]);
            keep(ends[1]);
            fd = ends[1];
        }
    }

    int fd = -1; // the descriptor a call works on

private:
    QTemporaryDir m_dir;
    QByteArray m_root;
    QList<int> m_descriptors;
};

// One call of FileCalls: what is there before it, the call, the C library functions it makes
// (once each when the system takes it), the change it records (names relative to the scene's
// folder), the state it leaves and whether, made twice, it leaves the same as made once.
struct Case {
    std::function<void(Scene&)> prepare = [](Scene&) {};
    std::function<int(Scene&)> call = {};
    QList<SystemCall*> systemCalls = {};
    std::optional<Recorded> change = {};
    std::function<bool(const Scene&)> done = [](const Scene&) { return true; };
    bool sameWhenMadeTwice = true;
};

const QByteArray Earlier("0123456789");

// Clienti.dat holding Earlier, open for reading and writing.
void openEarlier(Scene& s)
{
    s.put("Clienti.dat", Earlier);
    s.open("Clienti.dat", O_RDWR);
}

// A stat of a file that this program replaces: mode `mode`, the owner `owner` and the group `group`.
struct stat modelFile(mode_t mode, uid_t owner, gid_t group)
{
    struct stat model {};
    model.st_mode = S_IFREG | mode;
    model.st_uid = owner;
    model.st_gid = group;
    return model;
}

// Each FileCalls function once, on a scene where the system takes it.
QList<std::pair<const char*, Case>> takenCalls()
{
    return {
        {"create", Case{
            .call = [](Scene& s) {
                const int error = FileCalls::create(s.path("Clienti.dat"), O_RDWR, 0600, s.fd);
                s.keep(s.fd);
                return error;
            },
            .systemCalls = {&Interposed::open},
            .change = Recorded{.op = FileOp::Create, .path = "Clienti.dat"},
            .done = [](const Scene& s) { return s.fd >= 0 && s.exists("Clienti.dat"); },
            .sameWhenMadeTwice = false,
        }},
        {"adopt access", Case{
            .prepare = [](Scene& s) { s.open("Clienti.dat", O_RDWR | O_CREAT | O_EXCL, 0600); },
            .call = [](Scene& s) {
                return FileAccess::adoptAccess(s.fd, s.path("Clienti.dat"), -1, modelFile(0640, ::geteuid(), ::getegid()), 0);
            },
            .systemCalls = {&Interposed::fchown, &Interposed::fchmod},
            .change = Recorded{.op = FileOp::Permissions, .path = "Clienti.dat"},
            .done = [](const Scene& s) { return (s.status("Clienti.dat").st_mode & 07777) == 0640; },
        }},
        {"write", Case{
            .prepare = openEarlier,
            .call = [](Scene& s) { return FileCalls::write(s.fd, s.path("Clienti.dat"), 4, "abc"); },
            .systemCalls = {&Interposed::pwrite},
            .change = Recorded{.op = FileOp::Write, .path = "Clienti.dat", .offset = 4, .bytes = "abc"},
            .done = [](const Scene& s) { return s.content("Clienti.dat") == "0123abc789"; },
        }},
        {"data sync", Case{
            .prepare = openEarlier,
            .call = [](Scene& s) { return FileCalls::syncData(s.fd, s.path("Clienti.dat")); },
            .systemCalls = {&Interposed::fdatasync},
            .change = Recorded{.op = FileOp::Sync, .path = "Clienti.dat"},
        }},
        {"full sync", Case{
            .prepare = openEarlier,
            .call = [](Scene& s) { return FileCalls::syncAll(s.fd, s.path("Clienti.dat")); },
            .systemCalls = {&Interposed::fsync},
            .change = Recorded{.op = FileOp::Sync, .path = "Clienti.dat"},
        }},
        {"truncate", Case{
            .prepare = openEarlier,
            .call = [](Scene& s) { return FileCalls::truncate(s.fd, s.path("Clienti.dat"), 3); },
            .systemCalls = {&Interposed::ftruncate},
            .change = Recorded{.op = FileOp::Truncate, .path = "Clienti.dat", .offset = 3},
            .done = [](const Scene& s) { return s.content("Clienti.dat") == "012"; },
        }},
        {"remove", Case{
            .prepare = [](Scene& s) { s.put("Clienti.jnl", Earlier); },
            .call = [](Scene& s) { return FileCalls::remove(s.path("Clienti.jnl")); },
            .systemCalls = {&Interposed::unlink},
            .change = Recorded{.op = FileOp::Remove, .path = "Clienti.jnl"},
            .done = [](const Scene& s) { return s.names().isEmpty(); },
            .sameWhenMadeTwice = false,
        }},
        {"rename", Case{
            .prepare = [](Scene& s) { s.put("Clienti.tmp", Earlier); },
            .call = [](Scene& s) { return FileCalls::rename(s.path("Clienti.tmp"), s.path("Clienti.dat")); },
            .systemCalls = {&Interposed::rename},
            .change = Recorded{.op = FileOp::Rename, .path = "Clienti.tmp", .target = "Clienti.dat"},
            .done = [](const Scene& s) {
                return s.names() == QStringList{QStringLiteral("Clienti.dat")} && s.content("Clienti.dat") == Earlier;
            },
            .sameWhenMadeTwice = false,
        }},
        {"exchange", Case{
            .prepare = [](Scene& s) {
                s.put("Clienti.tmp", "nuovo");
                s.put("Clienti.dat", Earlier);
            },
            .call = [](Scene& s) { return FileCalls::exchange(s.path("Clienti.tmp"), s.path("Clienti.dat")); },
            .systemCalls = {&Interposed::renameat2},
            .change = Recorded{.op = FileOp::Exchange, .path = "Clienti.tmp", .target = "Clienti.dat"},
            .done = [](const Scene& s) { return s.content("Clienti.dat") == "nuovo" && s.content("Clienti.tmp") == Earlier; },
            .sameWhenMadeTwice = false,
        }},
        {"folder sync", Case{
            .call = [](Scene& s) { return FileCalls::syncFolderOf(s.path("Clienti.dat")); },
            .systemCalls = {&Interposed::open, &Interposed::fsync},
            .change = Recorded{.op = FileOp::FolderSync, .path = ""},
        }},
    };
}

// Whose owner or group a model file has: this user's own, a group of this user's other than its own
// (for root, which may give any, one it is not a member of), or one of other users.
enum class Whose { Own, Shared, Foreign };

// The groups this user is a member of.
QList<gid_t> groupsOfTheUser()
{
    QList<gid_t> groups(::getgroups(0, nullptr));
    groups.resize(std::max(0, ::getgroups(int(groups.size()), groups.data())));
    groups.append(::getegid());
    return groups;
}

// A group this user is not a member of.
gid_t groupOfOtherUsers()
{
    const QList<gid_t> own = groupsOfTheUser();
    gid_t group = 1;
    while (own.contains(group)) {
        ++group;
    }
    return group;
}

// A group that this user may give a file of its own other than its own group; none where the user
// is a member of no other.
std::optional<gid_t> groupTheUserMayGive()
{
    if (::geteuid() == 0) {
        return groupOfOtherUsers();
    }
    for (const gid_t group : groupsOfTheUser()) {
        if (group != ::getegid()) {
            return group;
        }
    }
    return std::nullopt;
}

QList<int> callsOf(const QList<SystemCall*>& calls)
{
    QList<int> counts;
    for (const SystemCall* call : calls) {
        counts.append(call->calls());
    }
    return counts;
}

// What ftruncate itself answers on a descriptor open for reading only.
int truncateErrorOnReadOnly()
{
    QTemporaryFile probe;
    if (!probe.open()) {
        return 0;
    }
    const int fd = ::open(QFile::encodeName(probe.fileName()).constData(), O_RDONLY | O_CLOEXEC);
    const int error = ::ftruncate(fd, 0) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(SystemCall*)
Q_DECLARE_METATYPE(FaultReach)
Q_DECLARE_METATYPE(Whose)

class TestFileCalls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusedBySystem_data();
    void refusedBySystem();
    void takenAndRecorded_data();
    void takenAndRecorded();
    void triedAgainAfterAnInterruption_data();
    void triedAgainAfterAnInterruption();
    void failsWhenInterrupted_data();
    void failsWhenInterrupted();
    void interruptedOnceTaken_data();
    void interruptedOnceTaken();
    void refusedByTheHook_data();
    void refusedByTheHook();
    void shortWrite_data();
    void shortWrite();
    void failingFolderSync_data();
    void failingFolderSync();
    void folderOfTheFile_data();
    void folderOfTheFile();
    void adoptAccess_data();
    void adoptAccess();
    void checkedWriteOnFaults_data();
    void checkedWriteOnFaults();
    void swapInterruptedOnceMadeWithAStranger();
    void swapBackInterruptedOnceMade();

private:
    std::unique_ptr<Scene> m_scene;
    QList<Recorded> m_records;
};

void TestFileCalls::init()
{
    m_scene = std::make_unique<Scene>();
    QVERIFY(m_scene->isValid());
    m_records.clear();
    FileOpSeam::setRecorder([this](const FileChange& change) { m_records.append(Recorded::of(change)); });
}

void TestFileCalls::cleanup()
{
    FileOpSeam::clear();
    Interposed::disarmAll();
    m_scene.reset();
}

void TestFileCalls::refusedBySystem_data()
{
    QTest::addColumn<Case>("refused");
    QTest::addColumn<int>("error");
    const auto unchanged = [](const Scene& s) { return s.content("Clienti.dat") == Earlier; };
    const auto openForReading = [](Scene& s) {
        s.put("Clienti.dat", Earlier);
        s.open("Clienti.dat", O_RDONLY);
    };
    QTest::newRow("write on a descriptor open for reading") << Case{
        .prepare = openForReading,
        .call = [](Scene& s) { return FileCalls::write(s.fd, s.path("Clienti.dat"), 0, "abc"); },
        .done = unchanged,
    } << EBADF;
    // A failed sync is recorded: the disk may have lost what it was to make durable.
    QTest::newRow("data sync of a pipe") << Case{
        .prepare = [](Scene& s) { s.openPipe(); },
        .call = [](Scene& s) { return FileCalls::syncData(s.fd, s.path("tubo")); },
        .change = Recorded{.op = FileOp::Sync, .path = "tubo", .error = EINVAL},
    } << EINVAL;
    QTest::newRow("full sync of a pipe") << Case{
        .prepare = [](Scene& s) { s.openPipe(); },
        .call = [](Scene& s) { return FileCalls::syncAll(s.fd, s.path("tubo")); },
        .change = Recorded{.op = FileOp::Sync, .path = "tubo", .error = EINVAL},
    } << EINVAL;
    QTest::newRow("truncate on a descriptor open for reading") << Case{
        .prepare = openForReading,
        .call = [](Scene& s) { return FileCalls::truncate(s.fd, s.path("Clienti.dat"), 2); },
        .done = unchanged,
    } << truncateErrorOnReadOnly();
    QTest::newRow("create of an existing file") << Case{
        .prepare = [](Scene& s) { s.put("Clienti.dat", Earlier); },
        .call = [](Scene& s) {
            s.fd = 0;
            const int error = FileCalls::create(s.path("Clienti.dat"), O_RDWR, 0600, s.fd);
            s.keep(s.fd);
            return error;
        },
        .done = [unchanged](const Scene& s) { return s.fd == -1 && unchanged(s); },
    } << EEXIST;
    QTest::newRow("create in a missing folder") << Case{
        .call = [](Scene& s) {
            s.fd = 0;
            const int error = FileCalls::create(s.path("mancante/Clienti.dat"), O_RDWR, 0600, s.fd);
            s.keep(s.fd);
            return error;
        },
        .done = [](const Scene& s) { return s.fd == -1 && s.names().isEmpty(); },
    } << ENOENT;
    QTest::newRow("remove of a missing file") << Case{
        .call = [](Scene& s) { return FileCalls::remove(s.path("Clienti.jnl")); },
    } << ENOENT;
    QTest::newRow("rename of a missing file") << Case{
        .call = [](Scene& s) { return FileCalls::rename(s.path("Clienti.tmp"), s.path("Clienti.dat")); },
        .done = [](const Scene& s) { return s.names().isEmpty(); },
    } << ENOENT;
    QTest::newRow("exchange with a missing name") << Case{
        .prepare = [](Scene& s) { s.put("Clienti.dat", Earlier); },
        .call = [](Scene& s) { return FileCalls::exchange(s.path("Clienti.tmp"), s.path("Clienti.dat")); },
        .done = [unchanged](const Scene& s) { return s.names() == QStringList{QStringLiteral("Clienti.dat")} && unchanged(s); },
    } << ENOENT;
    QTest::newRow("folder sync of a file in a missing folder") << Case{
        .call = [](Scene& s) { return FileCalls::syncFolderOf(s.path("mancante/Clienti.dat")); },
    } << ENOENT;
}

// The function returns the system's own answer; a change the system refused is not recorded.
void TestFileCalls::refusedBySystem()
{
    QFETCH(Case, refused);
    QFETCH(int, error);
    QVERIFY(error != 0);
    refused.prepare(*m_scene);
    QCOMPARE(refused.call(*m_scene), error);
    const QList<Recorded> expected = refused.change ? QList{m_scene->resolved(*refused.change)} : QList<Recorded>();
    QCOMPARE(m_records, expected);
    QVERIFY(refused.done(*m_scene));
}

void TestFileCalls::takenAndRecorded_data()
{
    QTest::addColumn<Case>("taken");
    for (const auto& [name, taken] : takenCalls()) {
        QTest::newRow(name) << taken;
    }
}

void TestFileCalls::takenAndRecorded()
{
    QFETCH(Case, taken);
    taken.prepare(*m_scene);
    const QList<int> before = callsOf(taken.systemCalls);
    QCOMPARE(taken.call(*m_scene), 0);
    for (qsizetype i = 0; i < before.size(); ++i) {
        QVERIFY2(taken.systemCalls[i]->calls() == before[i] + 1, taken.systemCalls[i]->name());
    }
    QCOMPARE(m_records, QList{m_scene->resolved(*taken.change)});
    QVERIFY(taken.done(*m_scene));
}

// The rows of the calls that, made twice, leave the same as made once (or, with `same` false, the
// other calls), each with one of its system calls interrupted.
void addInterruptedRows(bool same)
{
    QTest::addColumn<Case>("taken");
    QTest::addColumn<SystemCall*>("interrupted");
    for (const auto& [name, taken] : takenCalls()) {
        if (taken.sameWhenMadeTwice != same) {
            continue;
        }
        for (SystemCall* call : taken.systemCalls) {
            QTest::addRow("%s, %s interrupted", name, call->name()) << taken << call;
        }
    }
}

void TestFileCalls::triedAgainAfterAnInterruption_data()
{
    addInterruptedRows(true);
}

// A signal that interrupts a system call that may safely be made twice does not fail the step: the
// call is made again, and the change is recorded once.
void TestFileCalls::triedAgainAfterAnInterruption()
{
    QFETCH(Case, taken);
    QFETCH(SystemCall*, interrupted);
    taken.prepare(*m_scene);
    const QList<int> before = callsOf(taken.systemCalls);
    interrupted->arm(EINTR);
    QCOMPARE(taken.call(*m_scene), 0);
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int made = taken.systemCalls[i] == interrupted ? 2 : 1;
        QVERIFY2(taken.systemCalls[i]->calls() == before[i] + made, taken.systemCalls[i]->name());
    }
    QCOMPARE(m_records, QList{m_scene->resolved(*taken.change)});
    QVERIFY(taken.done(*m_scene));
}

void TestFileCalls::failsWhenInterrupted_data()
{
    addInterruptedRows(false);
}

// A call that a second time would not leave what the first left (a create, a remove, a rename, an
// exchange) fails when a signal interrupts it, with EINTR, into its caller's failure path.
void TestFileCalls::failsWhenInterrupted()
{
    QFETCH(Case, taken);
    QFETCH(SystemCall*, interrupted);
    taken.prepare(*m_scene);
    const QMap<QString, QByteArray> before = m_scene->files();
    const int made = interrupted->calls();
    interrupted->arm(EINTR);
    QCOMPARE(taken.call(*m_scene), EINTR);
    QCOMPARE(interrupted->calls(), made + 1);
    QCOMPARE(m_records, QList<Recorded>());
    QCOMPARE(m_scene->files(), before);
}

void TestFileCalls::interruptedOnceTaken_data()
{
    addInterruptedRows(false);
}

// Such a call interrupted once the system has taken it is not made a second time: an exchange made
// again would swap the names back and report the old file as the new one.
void TestFileCalls::interruptedOnceTaken()
{
    QFETCH(Case, taken);
    QFETCH(SystemCall*, interrupted);
    Scene once;
    QVERIFY(once.isValid());
    taken.prepare(once);
    QCOMPARE(taken.call(once), 0);
    taken.prepare(*m_scene);
    const int made = interrupted->calls();
    interrupted->armAfterTheCall(EINTR);
    QCOMPARE(taken.call(*m_scene), EINTR);
    QCOMPARE(interrupted->calls(), made + 1);
    QCOMPARE(m_scene->files(), once.files());
}

void TestFileCalls::refusedByTheHook_data()
{
    takenAndRecorded_data();
}

// A step the hook refuses fails with EIO before any system call; only a sync is recorded, as the
// failed sync it is.
void TestFileCalls::refusedByTheHook()
{
    QFETCH(Case, taken);
    taken.prepare(*m_scene);
    const FileOp refused = taken.change->op;
    FileOpSeam::setHook([refused](FileOp op) { return op != refused; });
    const QList<int> before = callsOf(taken.systemCalls);
    QCOMPARE(taken.call(*m_scene), EIO);
    QCOMPARE(callsOf(taken.systemCalls), before);
    Recorded failedSync = m_scene->resolved(*taken.change);
    failedSync.error = EIO;
    const bool isSync = refused == FileOp::Sync || refused == FileOp::FolderSync;
    QCOMPARE(m_records, isSync ? QList{failedSync} : QList<Recorded>());
}

void TestFileCalls::shortWrite_data()
{
    QTest::addColumn<int>("takesAtMost");   // bytes one pwrite takes; -1 all it is given
    QTest::addColumn<int>("passing");       // pwrite calls made before the failing one; -1 none fails
    QTest::addColumn<int>("error");         // of the failing call; 0 when it takes nothing
    QTest::addColumn<int>("returned");
    QTest::addColumn<int>("written");
    QTest::newRow("part, then no space left") << 4 << 1 << ENOSPC << ENOSPC << 4;
    QTest::newRow("part, then nothing taken") << 4 << 1 << 0 << ENOSPC << 4;
    QTest::newRow("parts, then an input/output error") << 3 << 2 << EIO << EIO << 6;
    QTest::newRow("nothing taken at all") << -1 << 0 << 0 << ENOSPC << 0;
    QTest::newRow("in small parts to the end") << 3 << -1 << 0 << 0 << 10;
}

// A write that stops short returns why and records the part that reached the file, so that a
// replay gives the disk the same bytes.
void TestFileCalls::shortWrite()
{
    QFETCH(int, takesAtMost);
    QFETCH(int, passing);
    QFETCH(int, error);
    QFETCH(int, returned);
    QFETCH(int, written);
    const QByteArray before(20, '.');
    const QByteArray bytes("ABCDEFGHIJ");
    const qint64 offset = 5;
    m_scene->put("Clienti.dat", before);
    m_scene->open("Clienti.dat", O_RDWR);
    Interposed::pwriteTakesAtMost = takesAtMost;
    if (passing >= 0) {
        Interposed::pwrite.arm(error, FaultReach::AnyCall, 1, passing);
    }
    QCOMPARE(FileCalls::write(m_scene->fd, m_scene->path("Clienti.dat"), offset, bytes), returned);
    const QByteArray part = bytes.first(written);
    const Recorded change{.op = FileOp::Write, .path = m_scene->path("Clienti.dat"), .offset = offset, .bytes = part};
    QCOMPARE(m_records, written > 0 ? QList{change} : QList<Recorded>());
    QCOMPARE(m_scene->content("Clienti.dat"), QByteArray(before).replace(offset, written, part));
}

void TestFileCalls::failingFolderSync_data()
{
    QTest::addColumn<SystemCall*>("failing");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("returned");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("the disk fails it") << &Interposed::fsync << EIO << EIO << true;
    QTest::newRow("the folder cannot be opened") << &Interposed::open << EACCES << EACCES << false;
    // A file system that cannot sync a folder at all: the file's own sync holds what it can.
    QTest::newRow("folders cannot be synced (EINVAL)") << &Interposed::fsync << EINVAL << 0 << false;
    QTest::newRow("folders cannot be synced (ENOTSUP)") << &Interposed::fsync << ENOTSUP << 0 << false;
    if (EOPNOTSUPP != ENOTSUP) {
        QTest::newRow("folders cannot be synced (EOPNOTSUPP)") << &Interposed::fsync << EOPNOTSUPP << 0 << false;
    }
}

void TestFileCalls::failingFolderSync()
{
    QFETCH(SystemCall*, failing);
    QFETCH(int, error);
    QFETCH(int, returned);
    QFETCH(bool, recorded);
    failing->arm(error);
    const int fsyncs = Interposed::fsync.calls();
    QCOMPARE(FileCalls::syncFolderOf(m_scene->path("Clienti.dat")), returned);
    QCOMPARE(Interposed::fsync.calls(), fsyncs + (failing == &Interposed::open ? 0 : 1));
    const Recorded failedSync{.op = FileOp::FolderSync, .path = m_scene->root(), .error = error};
    QCOMPARE(m_records, recorded ? QList{failedSync} : QList<Recorded>());
}

void TestFileCalls::folderOfTheFile_data()
{
    QTest::addColumn<bool>("inScene");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("folder");
    QTest::newRow("a file in a folder") << true << QByteArray("Clienti.dat") << QByteArray();
    QTest::newRow("a file in a folder of a folder") << true << QByteArray("archivio/Clienti.dat") << QByteArray("archivio");
    QTest::newRow("a file at the top") << false << QByteArray("/Clienti.dat") << QByteArray("/");
    QTest::newRow("a bare name") << false << QByteArray("Clienti.dat") << QFile::encodeName(QDir::current().canonicalPath());
}

// The folder synced is the one that holds the file, as the system names it.
void TestFileCalls::folderOfTheFile()
{
    QFETCH(bool, inScene);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, folder);
    if (inScene) {
        QVERIFY(QDir(QFile::decodeName(m_scene->root())).mkpath(QStringLiteral("archivio")));
    }
    const int fsyncs = Interposed::fsync.calls();
    QCOMPARE(FileCalls::syncFolderOf(inScene ? m_scene->path(file) : file), 0);
    QCOMPARE(Interposed::fsync.calls(), fsyncs + 1);
    const Recorded synced{.op = FileOp::FolderSync, .path = inScene ? m_scene->path(folder) : folder};
    QCOMPARE(m_records, QList{synced});
}

void TestFileCalls::adoptAccess_data()
{
    QTest::addColumn<Whose>("owner");           // of the model
    QTest::addColumn<Whose>("group");           // of the model
    QTest::addColumn<mode_t>("model");          // its permission bits
    QTest::addColumn<mode_t>("extra");
    QTest::addColumn<SystemCall*>("failing");   // refused with EPERM
    QTest::addColumn<int>("refusals");
    QTest::addColumn<int>("returned");
    QTest::addColumn<bool>("ownerGiven");
    QTest::addColumn<bool>("groupGiven");
    QTest::addColumn<mode_t>("mode");
    // Only root may give a file another owner, or a group it is not a member of.
    const bool root = ::geteuid() == 0;
    SystemCall* const none = nullptr;
    QTest::newRow("another user's file")
        << Whose::Foreign << Whose::Shared << mode_t(0664) << mode_t(0) << none << 0 << 0 << root << true << mode_t(0664);
    QTest::newRow("another user's file, with extra bits")
        << Whose::Foreign << Whose::Shared << mode_t(0664) << mode_t(0001) << none << 0 << 0 << root << true << mode_t(0665);
    QTest::newRow("a model without owner bits")
        << Whose::Foreign << Whose::Shared << mode_t(0044) << mode_t(0) << none << 0 << 0 << root << true << mode_t(0044);
    QTest::newRow("a model with the set-group bit")
        << Whose::Foreign << Whose::Shared << mode_t(02770) << mode_t(0) << none << 0 << 0 << root << true << mode_t(02770);
    // A file that keeps this user as its owner, or its own group, has an ACL that names the model's
    // owner and group, whose mask its group bits show. The user starts from what it had on the model,
    // root from what the owner had; its own group has no more than the model's others.
    QTest::newRow("a group the user is not in")
        << Whose::Foreign << Whose::Foreign << mode_t(0664) << mode_t(0) << none << 0 << 0 << root << root
        << mode_t(root ? 0664 : 0464);
    QTest::newRow("owner not given, group given")
        << Whose::Foreign << Whose::Shared << mode_t(0664) << mode_t(0) << &Interposed::fchown << 1 << 0 << false << true
        << mode_t(0664);
    QTest::newRow("neither owner nor group given")
        << Whose::Foreign << Whose::Foreign << mode_t(0664) << mode_t(0) << &Interposed::fchown << 2 << 0 << false << false
        << mode_t(root ? 0664 : 0464);
    QTest::newRow("permissions not given")
        << Whose::Own << Whose::Own << mode_t(0664) << mode_t(0) << &Interposed::fchmod << 1 << EPERM << true << true
        << mode_t(0600);
}

// A file created 0600 and given the access of a model: its owner where this user may give it, its
// group where this user may give it, and its permissions.
void TestFileCalls::adoptAccess()
{
    QFETCH(Whose, owner);
    QFETCH(Whose, group);
    QFETCH(mode_t, model);
    QFETCH(mode_t, extra);
    QFETCH(SystemCall*, failing);
    QFETCH(int, refusals);
    QFETCH(int, returned);
    QFETCH(bool, ownerGiven);
    QFETCH(bool, groupGiven);
    QFETCH(mode_t, mode);
    const std::optional<gid_t> shared = groupTheUserMayGive();
    if (group == Whose::Shared && !shared) {
        QSKIP("This user is a member of no group but its own: no group of another user's file to be given");
    }
    m_scene->open("Clienti.dat", O_RDWR | O_CREAT | O_EXCL, 0600);
    const struct stat created = m_scene->status("Clienti.dat");
    QCOMPARE(created.st_mode & 07777, mode_t(0600));
    const uid_t modelOwner = owner == Whose::Own ? created.st_uid : created.st_uid + 1;
    const gid_t modelGroup = group == Whose::Own ? created.st_gid : group == Whose::Shared ? *shared : groupOfOtherUsers();
    if (failing) {
        failing->arm(EPERM, FaultReach::AnyCall, refusals);
    }
    const struct stat modelStatus = modelFile(model, modelOwner, modelGroup);
    QCOMPARE(FileAccess::adoptAccess(m_scene->fd, m_scene->path("Clienti.dat"), -1, modelStatus, extra), returned);
    const struct stat status = m_scene->status("Clienti.dat");
    QCOMPARE(status.st_mode & 07777, mode);
    QCOMPARE(status.st_uid, ownerGiven ? modelOwner : created.st_uid);
    QCOMPARE(status.st_gid, groupGiven ? modelGroup : created.st_gid);
    const Recorded given{.op = FileOp::Permissions, .path = m_scene->path("Clienti.dat")};
    QCOMPARE(m_records, returned == 0 ? QList{given} : QList<Recorded>());
}

void TestFileCalls::checkedWriteOnFaults_data()
{
    QTest::addColumn<SystemCall*>("failing");     // fails with `error`; none where null
    QTest::addColumn<int>("error");
    QTest::addColumn<FaultReach>("reach");
    QTest::addColumn<SystemCall*>("interrupted"); // made, then reported interrupted (EINTR); none where null
    QTest::addColumn<bool>("replaced");
    SystemCall* const none = nullptr;
    // A file system that cannot swap two names: the new file is renamed over the target.
    QTest::newRow("names cannot be swapped (EINVAL)") << &Interposed::renameat2 << EINVAL << FaultReach::AnyCall << none << true;
    QTest::newRow("names cannot be swapped (ENOSYS)") << &Interposed::renameat2 << ENOSYS << FaultReach::AnyCall << none << true;
    QTest::newRow("the swap fails") << &Interposed::renameat2 << EIO << FaultReach::AnyCall << none << false;
    QTest::newRow("the sync of the new file fails") << &Interposed::fsync << EIO << FaultReach::Files << none << false;
    // The swap or the rename was made, then reported interrupted: the new file stands, and the
    // earlier one, under the temporary name after a swap, goes.
    QTest::newRow("the swap interrupted once made") << none << 0 << FaultReach::AnyCall << &Interposed::renameat2 << true;
    QTest::newRow("names cannot be swapped (EINVAL), the rename interrupted once made")
        << &Interposed::renameat2 << EINVAL << FaultReach::AnyCall << &Interposed::rename << true;
}

void TestFileCalls::checkedWriteOnFaults()
{
    QFETCH(SystemCall*, failing);
    QFETCH(int, error);
    QFETCH(FaultReach, reach);
    QFETCH(SystemCall*, interrupted);
    QFETCH(bool, replaced);
    const QByteArray replacement("[Accesso]\r\nValore=41\r\n");
    m_scene->put("Clienti.dat", Earlier);
    if (failing) {
        failing->arm(error, reach);
    }
    if (interrupted) {
        interrupted->armAfterTheCall(EINTR);
    }
    const CheckedWriteResult written = writeFileChecked(QFile::decodeName(m_scene->path("Clienti.dat")), replacement);
    QCOMPARE(written == CheckedWriteResult::Written, replaced);
    QCOMPARE(m_scene->content("Clienti.dat"), replaced ? replacement : Earlier);
    QCOMPARE(m_scene->names(), QStringList{QStringLiteral("Clienti.dat")});
}

// Another file is put under the temporary name just before the swap, and the swap, made, reports an
// interruption: the earlier file is under the temporary name and the stranger in the target. The
// checked write tells it by the earlier file's inode, swaps the two back and fails; the earlier file
// is never removed as if it were the temporary one.
void TestFileCalls::swapInterruptedOnceMadeWithAStranger()
{
    const QByteArray stranger("[Estraneo]\r\n");
    m_scene->put("Clienti.dat", Earlier);
    QByteArray temporary;
    FileOpSeam::setHook([&](FileOp op) {
        if (op == FileOp::Exchange && temporary.isEmpty()) {
            QStringList names = m_scene->names();
            names.removeOne(QStringLiteral("Clienti.dat"));
            temporary = QFile::encodeName(names.value(0));
            ::unlink(m_scene->path(temporary).constData());
            m_scene->put(temporary, stranger);
            Interposed::renameat2.armAfterTheCall(EINTR);
        }
        return true;
    });
    const CheckedWriteResult written = writeFileChecked(QFile::decodeName(m_scene->path("Clienti.dat")), "nuovo");
    FileOpSeam::clear();
    QCOMPARE(written, CheckedWriteResult::Failed);
    QVERIFY(!temporary.isEmpty());
    QCOMPARE(m_scene->content("Clienti.dat"), Earlier);
    QCOMPARE(m_scene->content(temporary), stranger);
}

// The folder cannot be synced after the swap, so the checked write swaps the earlier file back, and
// that swap back, made, reports an interruption: the write tells it by the new file's name and fails
// with the earlier file in the target and the new one gone. Taken for a refused swap back, it would
// rename the new file over the earlier one, destroying it, while telling the caller the replacement
// failed: for the password store, "change failed" with the new password in force.
void TestFileCalls::swapBackInterruptedOnceMade()
{
    m_scene->put("Clienti.dat", Earlier);
    int swaps = 0;
    int folderSyncs = 0;
    FileOpSeam::setHook([&](FileOp op) {
        if (op == FileOp::Exchange && ++swaps == 2) {
            Interposed::renameat2.armAfterTheCall(EINTR);
        }
        return op != FileOp::FolderSync || ++folderSyncs > 1;
    });
    const CheckedWriteResult written = writeFileChecked(QFile::decodeName(m_scene->path("Clienti.dat")), "nuovo");
    FileOpSeam::clear();
    QCOMPARE(swaps, 2);
    QCOMPARE(written, CheckedWriteResult::Failed);
    QCOMPARE(m_scene->content("Clienti.dat"), Earlier);
    QCOMPARE(m_scene->names(), QStringList{QStringLiteral("Clienti.dat")});
}

QTEST_GUILESS_MAIN(TestFileCalls)
#include "tst_filecalls.moc"
