#pragma once

// File helpers shared by the tests (header-only, so GUI-free tests can use them too).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <filesystem>

namespace TestFiles {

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

}
