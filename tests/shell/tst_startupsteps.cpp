#include "shell/startupsteps.h"
#include "support/files.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `body` in a child process; its wait status, or -1 where the child could not be made. Each
// step changes the whole process, so each runs in a child, which reports through its exit status:
// its output may be closed.
int statusOfChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return -1;
    }
    return status;
}

QByteArray describedStatus(int status)
{
    if (status == -1) {
        return "no child";
    }
    if (WIFSIGNALED(status)) {
        return "ended by signal " + QByteArray(::strsignal(WTERMSIG(status)));
    }
    return "exited with " + QByteArray::number(WEXITSTATUS(status));
}

// Whether `fd` is open on the file that `expected` describes.
bool openOn(int fd, const struct stat& expected)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && status.st_dev == expected.st_dev && status.st_ino == expected.st_ino;
}

// Why a child that checks the standard descriptors failed, as its exit status.
enum DescriptorCheck {
    DescriptorsAsExpected,
    SetUpFailed,
    OpenFailed,
    NewFileTookAStandardOne,
    ClosedOneNotNull,
    OpenOneChanged,
};

// What a child that wrote past its limit on the size of files saw, as its exit status.
enum SizeLimitCheck { WriteFailedWithEfbig, HandlerRefused, LimitRefused, CreateFailed, WriteTaken, WriteFailedOtherwise };

} // namespace

class TestStartupSteps : public QObject
{
    Q_OBJECT

private slots:
    void closedStandardDescriptors_data();
    void closedStandardDescriptors();
    void writePastSizeLimitFails();
    void startedProgramFindsSizeSignalNotIgnored();

private:
    QTemporaryDir m_dir;
};

void TestStartupSteps::closedStandardDescriptors_data()
{
    QTest::addColumn<QList<int>>("closed");
    QTest::newRow("input, output and error closed") << QList<int>{0, 1, 2};
    QTest::newRow("only the output closed") << QList<int>{1};
    QTest::newRow("only the error closed") << QList<int>{2};
    QTest::newRow("input and error closed") << QList<int>{0, 2};
}

// A program started with standard descriptors closed: each closed one gets the null device, so the
// next file opened takes a number above them and no warning written to the standard error can go
// into it; the open ones keep what they were given.
void TestStartupSteps::closedStandardDescriptors()
{
    QFETCH(QList<int>, closed);
    const QString givenName = m_dir.filePath(QStringLiteral("uscita.log"));
    const QString openedName = m_dir.filePath(QStringLiteral("Clienti.dat"));
    TestFiles::write(givenName, "0123456789");
    TestFiles::write(openedName, "0123456789");
    struct stat nullDevice {};
    QCOMPARE(::stat("/dev/null", &nullDevice), 0);
    struct stat given {};
    const QByteArray givenPath = QFile::encodeName(givenName);
    const QByteArray opened = QFile::encodeName(openedName);
    QCOMPARE(::stat(givenPath.constData(), &given), 0);
    const int status = statusOfChild([&] {
        const int file = ::open(givenPath.constData(), O_RDWR);
        for (int fd = 0; fd <= 2; ++fd) {
            if (file < 0 || ::dup2(file, fd) != fd) {
                return SetUpFailed;
            }
        }
        ::close(file);
        for (const int fd : closed) {
            ::close(fd);
        }
        StartupSteps::openNullOnClosedStandardDescriptors();
        const int archive = ::open(opened.constData(), O_RDWR | O_CLOEXEC);
        if (archive < 0) {
            return OpenFailed;
        }
        if (archive <= 2) {
            return NewFileTookAStandardOne;
        }
        for (int fd = 0; fd <= 2; ++fd) {
            const bool wasClosed = closed.contains(fd);
            if (!openOn(fd, wasClosed ? nullDevice : given)) {
                return wasClosed ? ClosedOneNotNull : OpenOneChanged;
            }
        }
        return DescriptorsAsExpected;
    });
    QVERIFY2(WIFEXITED(status), describedStatus(status).constData());
    QCOMPARE(DescriptorCheck(WEXITSTATUS(status)), DescriptorsAsExpected);
}

// After the step, a write past the limit on the size of files fails with EFBIG and the program lives
// on to report it, where by default the signal would end it.
void TestStartupSteps::writePastSizeLimitFails()
{
    constexpr rlim_t limit = 4096;
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("Clienti.xls")));
    const int status = statusOfChild([&] {
        if (!StartupSteps::failWritesPastSizeLimit()) {
            return HandlerRefused;
        }
        struct rlimit limited {};
        ::getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = limit;
        if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
            return LimitRefused;
        }
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            return CreateFailed;
        }
        if (::pwrite(fd, "x", 1, off_t(limit)) >= 0) {
            return WriteTaken;
        }
        return errno == EFBIG ? WriteFailedWithEfbig : WriteFailedOtherwise;
    });
    QVERIFY2(WIFEXITED(status), describedStatus(status).constData());
    QCOMPARE(SizeLimitCheck(WEXITSTATUS(status)), WriteFailedWithEfbig);
}

// A program started after the step (the desktop's opener, the mail client) does not inherit the
// signal ignored: a write past its own limit ends it as it expects. The program reports its own
// ignored signals (SigIgn of /proc/self/status); SIGUSR2, ignored on purpose before it starts, shows
// that the report sees an ignored signal at all.
void TestStartupSteps::startedProgramFindsSizeSignalNotIgnored()
{
    if (!QFile::exists(QStringLiteral("/proc/self/status"))) {
        QSKIP("This system does not list a process's ignored signals.");
    }
    int report[2];
    QCOMPARE(::pipe(report), 0);
    // The report, a page at most, fits in the pipe: it is read once the program has ended.
    const int status = statusOfChild([&] {
        if (!StartupSteps::failWritesPastSizeLimit() || std::signal(SIGUSR2, SIG_IGN) == SIG_ERR
            || ::dup2(report[1], STDOUT_FILENO) != STDOUT_FILENO) {
            return 1;
        }
        ::execl("/bin/cat", "cat", "/proc/self/status", static_cast<char*>(nullptr));
        return 1;
    });
    ::close(report[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t got = 0; (got = ::read(report[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, got);
    }
    ::close(report[0]);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, describedStatus(status).constData());

    bool parsed = false;
    qulonglong ignored = 0;
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith("SigIgn:")) {
            ignored = line.mid(int(qstrlen("SigIgn:"))).trimmed().toULongLong(&parsed, 16);
        }
    }
    QVERIFY2(parsed, text.constData());
    const auto isIgnored = [ignored](int signal) { return (ignored >> (signal - 1) & 1) != 0; };
    QVERIFY(isIgnored(SIGUSR2));
    QVERIFY(!isIgnored(SIGXFSZ));
}

QTEST_GUILESS_MAIN(TestStartupSteps)
#include "tst_startupsteps.moc"
