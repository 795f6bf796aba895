#include "common/core/layouts.h"
#include "common/core/lockwait.h"
#include "common/core/recordfile.h"
#include "support/files.h"
#include "support/lockholder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int customerSize = 3372;

using TestFiles::handRecord;
using TestFiles::handRecords;

using TestFiles::LockHolder;

// The timers of this process (timer_create), or -1 where the system does not list them.
int processTimers()
{
    QFile timers(QStringLiteral("/proc/self/timers"));
    if (!timers.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QList<QByteArray> lines = timers.readAll().split('\n');
    return int(std::count_if(lines.begin(), lines.end(), [](const QByteArray& line) { return line.startsWith("ID:"); }));
}

// The signals that the calling thread blocks.
QList<int> blockedSignals()
{
    sigset_t mask;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    QList<int> blocked;
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        if (sigismember(&mask, signal) == 1) {
            blocked.append(signal);
        }
    }
    return blocked;
}

// How often the test's own handler of the alarm's signal ran.
std::atomic<int> foreignHandlerCalls{0};

void foreignHandler(int)
{
    ++foreignHandlerCalls;
}

// While it lives, the alarm's signal has the disposition a test chose, as the program or a library
// may have set it before the first wait: the test's own handler, or the signal ignored.
class ForeignDisposition
{
public:
    explicit ForeignDisposition(void (*handler)(int))
    {
        struct sigaction chosen {};
        chosen.sa_handler = handler;
        sigemptyset(&chosen.sa_mask);
        m_set = ::sigaction(LockWait::alarmSignal(), &chosen, &m_previous) == 0;
    }
    ~ForeignDisposition()
    {
        if (m_set) {
            ::sigaction(LockWait::alarmSignal(), &m_previous, nullptr);
        }
    }
    ForeignDisposition(const ForeignDisposition&) = delete;
    ForeignDisposition& operator=(const ForeignDisposition&) = delete;

    bool set() const { return m_set; }

private:
    struct sigaction m_previous {};
    bool m_set = false;
};

// The alarm's signal's handler now.
void (*currentHandler())(int)
{
    struct sigaction current {};
    ::sigaction(LockWait::alarmSignal(), nullptr, &current);
    return current.sa_handler;
}

// While it lives, this process may have no signal queued for it, so that the system refuses it a
// timer (timer_create fails with EAGAIN), as where the user's limit is spent. The soft limit alone is
// lowered, so that it can be raised again.
class NoQueuedSignals
{
public:
    NoQueuedSignals()
    {
        struct rlimit none {};
        m_set = ::getrlimit(RLIMIT_SIGPENDING, &m_previous) == 0;
        none.rlim_max = m_previous.rlim_max;
        m_set = m_set && ::setrlimit(RLIMIT_SIGPENDING, &none) == 0;
    }
    ~NoQueuedSignals()
    {
        if (m_set) {
            ::setrlimit(RLIMIT_SIGPENDING, &m_previous);
        }
    }
    NoQueuedSignals(const NoQueuedSignals&) = delete;
    NoQueuedSignals& operator=(const NoQueuedSignals&) = delete;

    // Whether the system now refuses a timer that signals.
    bool timersRefused() const
    {
        struct sigevent event {};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = LockWait::alarmSignal();
        timer_t timer {};
        if (::timer_create(CLOCK_MONOTONIC, &event, &timer) == 0) {
            ::timer_delete(timer);
            return false;
        }
        return m_set && errno == EAGAIN;
    }

private:
    struct rlimit m_previous {};
    bool m_set = false;
};

// The "MAJ:MIN:INODE" by which /proc/locks names the file at `path`.
QByteArray lockedFileField(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return {};
    }
    return QString::asprintf("%02x:%02x:%llu", ::major(status.st_dev), ::minor(status.st_dev),
                             static_cast<unsigned long long>(status.st_ino))
        .toLatin1();
}

// Whether /proc/locks lists a lock of the kind `kind` (POSIX, OFDLCK) on the file named `field`:
// a granted one, or with `blocked` a request waiting for one (its line's id followed by "->").
bool listedLock(const QByteArray& field, const QByteArray& kind, bool blocked)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() > 2 && (words.at(1) == "->") == blocked && words.at(blocked ? 2 : 1) == kind
            && words.contains(field)) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestLockWait : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        LockWait::setLimit(LockWait::defaultLimit);
        LockWait::setObserver(nullptr);
    }

    void waitWithoutAlarm_data();
    void waitWithoutAlarm();
    void lockWaitIsBounded();
    void lockWaitEndsWhenReleased();
    void lockWaitIsBoundedOnEachThread_data();
    void lockWaitIsBoundedOnEachThread();
    void lockWaitIsInTheSystemQueue_data();
    void lockWaitIsInTheSystemQueue();

private:
    QTemporaryDir m_dir;
    QString freshPath(const QString& name);
};

QString TestLockWait::freshPath(const QString& name)
{
    const QString path = m_dir.filePath(name);
    QFile::remove(path);
    return path;
}

void TestLockWait::waitWithoutAlarm_data()
{
    QTest::addColumn<QString>("alarm");  // what keeps the alarm from ending a wait in the queue
    QTest::addColumn<int>("holdMs");     // how long another program keeps the lock
    QTest::addColumn<int>("limitMs");

    const QList<std::pair<QString, const char*>> alarms = {
        {QStringLiteral("timer refused"), "the system refuses the timer"},
        {QStringLiteral("handler"), "another's handler on the signal"},
        {QStringLiteral("ignored"), "the signal ignored"},
    };
    for (const auto& [alarm, name] : alarms) {
        QTest::addRow("%s, the lock kept", name) << alarm << 5000 << 300;
        QTest::addRow("%s, the lock released", name) << alarm << 200 << 5000;
    }
}

// Where no alarm can end a wait in the queue, the lock is tried again until the limit: the wait
// still ends at the limit, and at the release before it, and leaves another's disposition of the
// signal as it found it, its handler never run.
void TestLockWait::waitWithoutAlarm()
{
    QFETCH(QString, alarm);
    QFETCH(int, holdMs);
    QFETCH(int, limitMs);
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    TestFiles::write(path, handRecords(customerSize, 1));
    QList<bool> told;
    LockWait::setObserver([&told](bool waiting) { told.append(waiting); });
    foreignHandlerCalls = 0;
    void (*const disposition)(int) = alarm == u"handler" ? foreignHandler : alarm == u"ignored" ? SIG_IGN : nullptr;

    std::optional<ForeignDisposition> foreign;
    if (disposition) {
        foreign.emplace(disposition);
        QVERIFY(foreign->set());
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(fd >= 0);
    LockHolder other(path, holdMs);
    QVERIFY(other.locked());
    int error = -1;
    qint64 waited = -1;
    {
        std::optional<NoQueuedSignals> noSignals;
        if (alarm == u"timer refused") {
            noSignals.emplace();
            if (!noSignals->timersRefused()) {
                ::close(fd);
                QSKIP("This system makes a timer beyond the limit on queued signals.");
            }
        }
        QElapsedTimer timer;
        timer.start();
        const WriteLock lock(fd, std::chrono::milliseconds(limitMs));
        waited = timer.elapsed();
        error = lock.error();
    }
    ::close(fd);
    other.release();

    QCOMPARE(told, (QList<bool>{true, false}));
    if (holdMs < limitMs) {
        QCOMPARE(error, 0);
        QVERIFY2(waited >= holdMs / 2 && waited < limitMs - 1000, qPrintable(QString::number(waited)));
    } else {
        QVERIFY2(error == EAGAIN || error == EACCES, qPrintable(QString::number(error)));
        QVERIFY2(waited >= limitMs - 10 && waited < 2000, qPrintable(QString::number(waited)));
    }
    if (disposition) {
        QVERIFY(currentHandler() == disposition);
    }
    QCOMPARE(foreignHandlerCalls.load(), 0);
}

// Another program keeps the lock: the append waits the set time, showing it waits, then fails as
// an access error and writes nothing.
void TestLockWait::lockWaitIsBounded()
{
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    const QByteArray earlier = handRecords(customerSize, 2);
    TestFiles::write(path, earlier);
    QList<bool> told;
    LockWait::setObserver([&told](bool waiting) { told.append(waiting); });
    LockWait::setLimit(std::chrono::milliseconds(300));

    LockHolder other(path, 5000);
    QVERIFY(other.locked());
    const int timers = processTimers();
    QElapsedTimer timer;
    timer.start();
    bool thrown = false;
    try {
        RecordFile file(path, Layouts::cliente());
        file.append(Record(Layouts::cliente(), handRecord(customerSize, 3)));
    } catch (const RecordFileError&) {
        thrown = true;
    }
    const qint64 waited = timer.elapsed();
    other.release();

    QVERIFY(thrown);
    QVERIFY2(waited >= 290 && waited < 2000, qPrintable(QString::number(waited)));
    QCOMPARE(told, (QList<bool>{true, false}));
    QCOMPARE(processTimers(), timers);
    QCOMPARE(TestFiles::read(path), earlier);
}

void TestLockWait::lockWaitEndsWhenReleased()
{
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    TestFiles::write(path, handRecords(customerSize, 1));
    QList<bool> told;
    LockWait::setObserver([&told](bool waiting) { told.append(waiting); });

    LockHolder other(path, 200);
    QVERIFY(other.locked());
    const int timers = processTimers();
    RecordFile file(path, Layouts::cliente());
    QCOMPARE(file.append(Record(Layouts::cliente(), handRecord(customerSize, 2))), 2);
    file.close();
    QCOMPARE(told, (QList<bool>{true, false}));
    QCOMPARE(processTimers(), timers);
    QCOMPARE(TestFiles::read(path), handRecords(customerSize, 2));
}

void TestLockWait::lockWaitIsBoundedOnEachThread_data()
{
    QTest::addColumn<bool>("blockingSignals");
    QTest::newRow("threads as started") << false;
    // As the worker threads of some libraries run.
    QTest::newRow("threads that block every signal") << true;
}

// Two threads of one program wait at once for a lock that another program keeps: each wait ends at
// the set time, as the one of a program's only thread does, and leaves the thread's signal mask as
// it found it.
void TestLockWait::lockWaitIsBoundedOnEachThread()
{
    QFETCH(bool, blockingSignals);
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    const QByteArray earlier = handRecords(customerSize, 2);
    TestFiles::write(path, earlier);
    LockWait::setLimit(std::chrono::milliseconds(300));

    // Held far longer than the waits, but let go within the test's time-out should a wait not end.
    LockHolder other(path, 15000);
    QVERIFY(other.locked());
    std::atomic<int> refused{0};
    std::atomic<int> masksKept{0};
    const auto save = [&, blockingSignals](int seed) {
        if (blockingSignals) {
            sigset_t all;
            sigfillset(&all);
            ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
        }
        const QList<int> before = blockedSignals();
        try {
            RecordFile file(path, Layouts::cliente());
            file.append(Record(Layouts::cliente(), handRecord(customerSize, seed)));
        } catch (const RecordFileError&) {
            ++refused;
        }
        if (blockedSignals() == before) {
            ++masksKept;
        }
    };
    std::thread first(save, 3);
    std::thread second(save, 4);
    first.join();
    second.join();
    other.release();

    QCOMPARE(refused.load(), 2);
    QCOMPARE(masksKept.load(), 2);
    QCOMPARE(TestFiles::read(path), earlier);
}

void TestLockWait::lockWaitIsInTheSystemQueue_data()
{
    QTest::addColumn<bool>("signalled"); // another signal, with a handler of its own, comes meanwhile
    QTest::newRow("nothing else comes") << false;
    QTest::newRow("another signal comes during the wait") << true;
}

// While another program holds the lock, the wait is a request in the system's queue, which the
// system lists as blocked on the file, not tries made now and then, which would miss a release
// shorter than their interval; it takes the lock once the other lets it go. Another signal that
// interrupts it only sends it back to the queue.
void TestLockWait::lockWaitIsInTheSystemQueue()
{
    QFETCH(bool, signalled);
    if (!QFile::exists(QStringLiteral("/proc/locks"))) {
        QSKIP("This system does not list its locks.");
    }
    const QString path = freshPath(QStringLiteral("Clienti.pro"));
    TestFiles::write(path, handRecords(customerSize, 1));
    const QByteArray field = lockedFileField(path);
    QVERIFY(!field.isEmpty());
    // Held far longer than the test waits, but let go within its time-out should the release fail.
    LockHolder other(path, 60000);
    QVERIFY(other.locked());
    if (!listedLock(field, "POSIX", false)) {
        QSKIP("This system lists the file's locks under another name than its device and inode.");
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(fd >= 0);

    std::atomic<int> error{-1};
    std::thread waiter([fd, &error] { error = WriteLock(fd, std::chrono::seconds(60)).error(); });
    const auto inQueue = [&field] {
        QElapsedTimer polled;
        polled.start();
        while (polled.elapsed() < 5000) {
            if (listedLock(field, "OFDLCK", true)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    const bool queued = inQueue();
    bool interrupted = false;
    bool queuedAgain = false;
    if (signalled && queued) {
        // Without SA_RESTART, so that the waiting fcntl returns EINTR.
        struct sigaction counted {};
        counted.sa_handler = foreignHandler;
        sigemptyset(&counted.sa_mask);
        struct sigaction previous {};
        const int calls = foreignHandlerCalls;
        if (::sigaction(SIGUSR1, &counted, &previous) == 0 && ::pthread_kill(waiter.native_handle(), SIGUSR1) == 0) {
            QElapsedTimer handled;
            handled.start();
            while (foreignHandlerCalls == calls && handled.elapsed() < 5000) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            interrupted = foreignHandlerCalls != calls;
            queuedAgain = inQueue();
        }
        ::sigaction(SIGUSR1, &previous, nullptr);
    }
    other.release();
    waiter.join();
    ::close(fd);

    QVERIFY2(queued, "no blocked request on the file in /proc/locks");
    if (signalled) {
        QVERIFY(interrupted);
        QVERIFY2(queuedAgain, "the wait left the queue when another signal came");
    }
    QCOMPARE(error.load(), 0);
}

QTEST_GUILESS_MAIN(TestLockWait)
#include "tst_lockwait.moc"
