#pragma once

// What the benchmarks share: a temporary data folder, timing, a plain read of a file to compare
// with, and the writer of a large record file.

#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace Bench {

// The archives of a benchmark live in a temporary folder, removed at the end.
class DataFolder
{
public:
    // False (after saying so) when no temporary folder can be made.
    bool ready()
    {
        if (!m_dir.isValid()) {
            std::fprintf(stderr, "no temporary folder\n");
            return false;
        }
        setDataFolder(m_dir.path());
        return true;
    }

private:
    QTemporaryDir m_dir;
};

inline double elapsedMs(const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Reads the whole file in 1 MiB blocks and returns the number of bytes read (-1 when it cannot
// be opened): the plain read that the record layer is measured against.
inline qint64 readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    QByteArray block(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (qint64 got = 0; (got = file.read(block.data(), block.size())) > 0;) {
        total += got;
    }
    return total;
}

// Each measured step runs this many times; the best run counts.
inline constexpr int rounds = 3;

template <typename Run>
double bestMs(Run run)
{
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round) {
        best = std::min(best, elapsedMs(run));
    }
    return best;
}

inline double rawReadMs(const QString& path)
{
    return elapsedMs([&] { readWhole(path); });
}

// A file of `count` records of `layout` written in one go; fill(record, i) sets the texts of record
// i (1-based) into a buffer reused from record to record, as the cards do.
inline bool writeRecords(const QString& path, const RecordLayout& layout, int count,
                         const std::function<void(Record&, int)>& fill)
{
    Record record(layout);
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * layout.size());
    for (int i = 1; i <= count; ++i) {
        fill(record, i);
        bytes.append(record.bytes());
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

inline bool writeCustomers(const QString& path, int count, const std::function<void(Record&, int)>& fill)
{
    return writeRecords(path, Layouts::cliente(), count, fill);
}

} // namespace Bench
