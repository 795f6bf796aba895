#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

#include <optional>

// A check that a call ends the program with a fatal error. The test executable runs itself again
// with only the current test function and row; in that child run inChild() is true and the test
// makes the call, which must end it. The parent reads what the child printed.
namespace DeathTest {

inline constexpr char ChildVariable[] = "MORVANE_DEATH_TEST";

inline bool inChild()
{
    return qEnvironmentVariableIsSet(ChildVariable);
}

// Runs the current test function (and data row) in a child; what it printed when it ended by a
// fatal error, nothing when it ended otherwise.
inline std::optional<QString> fatalOutput()
{
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* row = QTest::currentDataTag()) {
        function += u':' + QString::fromUtf8(row);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    // The child's abort is expected: no debugger run for a stack trace, no core file.
    environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QTEST_DISABLE_CORE_DUMP"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {function});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::CrashExit) {
        return std::nullopt;
    }
    return QString::fromLocal8Bit(child.readAll());
}

}
