#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

// The build tree a test executable belongs to, and the installation of that tree into a folder
// of the test's own, as `cmake --install` puts it in place for a user.
namespace InstallTree {

inline QString buildFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).canonicalPath();
}

// The cmake that configured the build tree; empty when the test does not run from one.
inline QString cmakeCommand()
{
    QFile cache(buildFolder() + QStringLiteral("/CMakeCache.txt"));
    if (!cache.open(QIODevice::ReadOnly)) {
        return QString();
    }
    static const QRegularExpression entry(QStringLiteral("^CMAKE_COMMAND:INTERNAL=(.+)$"),
                                          QRegularExpression::MultilineOption);
    return entry.match(QString::fromUtf8(cache.readAll())).captured(1).trimmed();
}

// Installs the build tree into `prefix`; the error output of cmake when that fails, else empty.
inline QString installInto(const QString& prefix)
{
    QProcess install;
    install.start(cmakeCommand(), {QStringLiteral("--install"), buildFolder(), QStringLiteral("--prefix"), prefix});
    if (!install.waitForFinished(60000) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0) {
        const QString error = QString::fromLocal8Bit(install.readAllStandardError());
        return error.isEmpty() ? QStringLiteral("cmake --install failed") : error;
    }
    return QString();
}

}
