#pragma once

// What the benchmarks share: a temporary data folder, timing, a plain read of a file to compare
// with, the writer of a large record file and the timing of a search form.

#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/ui/criteriasearch.h"
#include "common/ui/exportform.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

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

// The start of every bench over the forms: the offscreen platform, the application and a
// temporary data folder.
class FormsRun
{
public:
    FormsRun(int& argc, char** argv) : m_offscreen(offscreen()), m_app(argc, argv) {}
    // False (after saying so) when no temporary folder can be made.
    bool ready() { return m_folder.ready(); }

private:
    static bool offscreen() { return qputenv("QT_QPA_PLATFORM", "offscreen"); }

    bool m_offscreen;
    QApplication m_app;
    DataFolder m_folder;
};

// The archive sizes every bench runs at: 25,000 and 100,000 records, and 400,000 as well when the
// bench is started with --large (kept out of the default run so that it stays quick), and
// 1,000,000 with --million.
inline std::vector<int> sizes(int argc, char** argv)
{
    std::vector<int> counts{25000, 100000};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--large") == 0) {
            counts.push_back(400000);
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--million") == 0) {
            counts.push_back(1000000);
        }
    }
    return counts;
}

// The largest resident size the process has had so far, in MB.
inline double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Starts the peak resident size again from the present one, so that the next peakMemoryMb() is
// the peak of what runs in between (Linux).
inline void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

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
double bestMs(Run run, int times = rounds)
{
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < times; ++round) {
        best = std::min(best, elapsedMs(run));
    }
    return best;
}

// The best of `rounds` runs of a step that times itself: run() returns its own time in ms, which
// leaves out what it does before and after (opening a form, closing it).
template <typename Run>
double bestTimed(Run run)
{
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round) {
        best = std::min(best, run());
    }
    return best;
}

inline double rawReadMs(const QString& path)
{
    return elapsedMs([&] { readWhole(path); });
}

// A file of `count` records of `layout`; fill(record, i) sets the texts of record i (1-based) into a
// buffer reused from record to record, as the cards do. The records go out in blocks of about
// 4 MB, so that the writer adds next to nothing to the peak memory of the step measured after it.
inline bool writeRecords(const QString& path, const RecordLayout& layout, int count,
                         const std::function<void(Record&, int)>& fill)
{
    QFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    Record record(layout);
    QByteArray block;
    const qsizetype blockSize = qsizetype(4) << 20;
    block.reserve(blockSize + layout.size());
    for (int i = 1; written && i <= count; ++i) {
        fill(record, i);
        block.append(record.bytes());
        if (block.size() >= blockSize || i == count) {
            written = file.write(block) == block.size();
            block.resize(0);
        }
    }
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    return written;
}

// Writes the file as writeRecords does and reads it once, so that every step after finds the same
// warm cache: the time of a raw read of it, or a negative time when it cannot be written.
inline double writeWarmFile(const QString& path, const RecordLayout& layout, int count,
                            const std::function<void(Record&, int)>& fill)
{
    if (!writeRecords(path, layout, count, fill)) {
        return -1;
    }
    readWhole(path);
    return rawReadMs(path);
}

// Criterion edit and the text typed into it, e.g. {"txtCliente", "rossi"}.
using Criteria = std::vector<std::pair<const char*, QString>>;

// One search of a fresh search form opened with `tag` and the given criteria typed: its time, and
// the number of lines listed in `found`.
template <typename SearchForm>
double timedSearch(const QString& tag, const Criteria& criteria, qsizetype& found)
{
    SearchForm form(nullptr);
    form.lblMemory->setText(tag);
    form.show();
    for (const auto& [edit, text] : criteria) {
        form.criterion(edit)->setText(text);
    }
    const double ms = elapsedMs([&] { form.btnCerca->click(); });
    found = form.results()->lines().size();
    return ms;
}

// The search with every criterion blank, which lists all `count` records: its time, or a negative
// time after saying how many it listed instead.
template <typename SearchForm>
double timedBlankSearch(const QString& tag, int count)
{
    qsizetype listed = 0;
    const double ms = timedSearch<SearchForm>(tag, {}, listed);
    if (listed != count) {
        std::fprintf(stderr, "the blank search listed %lld records instead of %d\n", qlonglong(listed), count);
        return -1;
    }
    return ms;
}

// A fresh export window of type ExportWindow shown (which fills its grid, as when the user opens
// it) and its grid written to `sheet` as sheet `sheetName`: the time of both, and the grid's rows in
// `rows`.
template <typename ExportWindow>
double timedExport(const QString& sheet, QStringView sheetName, int& rows)
{
    return elapsedMs([&] {
        ExportWindow form(nullptr);
        form.show();
        rows = form.records().rowCount();
        QFile file(sheet);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            writeGridSpreadsheet(file, form.records(), sheetName);
        }
    });
}

} // namespace Bench
