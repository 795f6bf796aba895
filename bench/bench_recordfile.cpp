// Sequential read speed of the record layer: a scan of 100,000 customer records that decodes
// three fields per record, next to a plain read of the same bytes. Then the cost of one card save:
// the record layer's in-place update, which goes through its rollback journal, next to the plain
// locked write of the same record that an update was before the journal, with and without a sync,
// and next to the journaled save as it was before the emptied journal was synced at its end. Those
// two are timed in blocks that take turns, each going first in every other pair, so that a spell
// of load on a shared machine weighs on both alike: the median ratio of the pairs is printed with
// its quartiles and extremes. Then the cost of a new card, a synced append, next to the unsynced
// append it was before.
#include "bench/benchsupport.h"
#include "common/core/recordjournal.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int recordCount = 100000;
constexpr int saves = 200;
// The new and the earlier journaled save: this many pairs of blocks, odd for a plain median.
constexpr int blockPairs = 21;
constexpr int blockSaves = 20;

// Open and lock, as every save does.
int lockedOpen(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd >= 0 && ::fcntl(fd, F_SETLKW, &lock) == 0) {
        return fd;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    throw RecordFileError("locked open failed");
}

// Open, lock, write one record in place, optionally sync, close: an update without a journal.
void plainSave(const QByteArray& name, const QByteArray& bytes, qint64 offset, bool synced)
{
    const int fd = lockedOpen(name);
    const bool done = ::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), off_t(offset)) == bytes.size()
                      && (!synced || ::fsync(fd) == 0);
    ::close(fd);
    if (!done) {
        throw RecordFileError("plain save failed");
    }
}

// The in-place save as the record layer made it before: the record read under the lock, a journal
// of the same size created, written and synced, its folder synced, the record written and synced,
// and the journal removed without a sync.
void earlierJournaledSave(const QByteArray& name, const QByteArray& bytes, qint64 offset)
{
    const int fd = lockedOpen(name);
    const QByteArray journalName = name + ".journal";
    const QByteArray folder = name.left(name.lastIndexOf('/'));
    QByteArray before(bytes.size(), Qt::Uninitialized);
    struct stat file {};
    const bool read = ::pread(fd, before.data(), std::size_t(before.size()), off_t(offset)) == before.size() && ::fstat(fd, &file) == 0;
    const QByteArray journal = RecordJournal::encode({int(offset / bytes.size()) + 1, qint64(file.st_size), before, bytes});
    const int journalFd = read ? ::open(journalName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666) : -1;
    bool done = journalFd >= 0 && ::pwrite(journalFd, journal.constData(), std::size_t(journal.size()), 0) == journal.size()
                && ::fdatasync(journalFd) == 0;
    if (journalFd >= 0) {
        ::close(journalFd);
    }
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    done = done && folderFd >= 0 && ::fsync(folderFd) == 0;
    if (folderFd >= 0) {
        ::close(folderFd);
    }
    done = done && ::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), off_t(offset)) == bytes.size() && ::fdatasync(fd) == 0
           && ::unlink(journalName.constData()) == 0;
    ::close(fd);
    if (!done) {
        throw RecordFileError("earlier journaled save failed");
    }
}

// An append as the record layer made it before: at the end, under the lock, without a sync.
void earlierAppend(const QByteArray& name, const QByteArray& bytes)
{
    const int fd = lockedOpen(name);
    const off_t end = ::lseek(fd, 0, SEEK_END);
    const bool done = end >= 0 && ::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), end - end % bytes.size()) == bytes.size();
    ::close(fd);
    if (!done) {
        throw RecordFileError("earlier append failed");
    }
}

// The lowest, the lower quartile, the median, the upper quartile and the highest of `values`.
struct Spread {
    double lowest;
    double lower;
    double median;
    double upper;
    double highest;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&](int quarter) { return values[(values.size() - 1) * std::size_t(quarter) / 4]; };
    return {at(0), at(1), at(2), at(3), at(4)};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Bench::DataFolder folder;
    if (!folder.ready()) {
        return 1;
    }
    const QString path = archivePath(QString::fromLatin1(ArchiveFiles::clienti));
    const RecordLayout& layout = Layouts::cliente();
    const int cliente = layout.require("Cliente");
    const int codFisc = layout.require("CodFisc");
    const int zona = layout.require("Zona");

    try {
        // Written in one go: appended one by one, each record would wait for its own sync.
        QByteArray records;
        records.reserve(qsizetype(recordCount) * layout.size());
        Record record(layout);
        for (int i = 1; i <= recordCount; ++i) {
            record.setText(cliente, QStringLiteral("Cliente numero %1").arg(i));
            record.setText(codFisc, QStringLiteral("RSSMRA80A01H%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
            record.setText(zona, QStringLiteral("Zona %1").arg(i % 17));
            records += record.bytes();
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(records) != records.size() || !file.flush()) {
            throw RecordFileError("fixture write failed");
        }
        file.close();
        std::printf("written:  %d records of %d bytes\n", recordCount, layout.size());

        qint64 decoded = 0;
        const double scanMs = Bench::bestMs([&] {
            RecordFile reader(path, layout);
            reader.scan([&](int, const char* bytes) {
                decoded += FieldCodec::read(bytes, layout, cliente).size() + FieldCodec::read(bytes, layout, codFisc).size()
                           + FieldCodec::read(bytes, layout, zona).size();
                return true;
            });
            reader.close();
        });

        qint64 rawBytes = 0;
        const double rawMs = Bench::bestMs([&] {
            const qint64 read = Bench::readWhole(path);
            if (read < 0) {
                throw RecordFileError("raw open failed");
            }
            rawBytes += read;
        });

        std::printf("scan:     %.1f ms (3 fields decoded per record, %lld characters)\n", scanMs, decoded / Bench::rounds);
        std::printf("raw read: %.1f ms (%lld bytes)\n", rawMs, rawBytes / Bench::rounds);
        std::printf("ratio:    %.2f\n", scanMs / rawMs);

        const int number = recordCount / 2;
        Record changed = RecordFile(path, layout).read(number);
        const QByteArray name = QFile::encodeName(path);
        const qint64 offset = qint64(number - 1) * layout.size();
        // The file just written is still waiting in the cache: its first sync would count it all.
        plainSave(name, changed.bytes(), offset, true);
        int saved = 0;
        // A block of saves made by `save`: its time per save.
        const auto blockMs = [&](const auto& save) {
            return Bench::elapsedMs([&] {
                       for (int i = 0; i < blockSaves; ++i) {
                           changed.setText(zona, QStringLiteral("Zona salvata %1").arg(++saved));
                           save();
                       }
                   })
                   / blockSaves;
        };
        const auto journalSave = [&] {
            RecordFile saving(path, layout);
            saving.update(number, changed);
            saving.close();
        };
        const auto earlierSave = [&] { earlierJournaledSave(name, changed.bytes(), offset); };
        std::vector<double> journalBlockMs;
        std::vector<double> earlierBlockMs;
        std::vector<double> ratios;
        for (int pair = 0; pair < blockPairs; ++pair) {
            double journal = 0;
            double earlier = 0;
            if (pair % 2 == 0) {
                journal = blockMs(journalSave);
                earlier = blockMs(earlierSave);
            } else {
                earlier = blockMs(earlierSave);
                journal = blockMs(journalSave);
            }
            journalBlockMs.push_back(journal);
            earlierBlockMs.push_back(earlier);
            ratios.push_back(journal / earlier);
        }
        const double journalMs = spread(journalBlockMs).median;
        const double earlierMs = spread(earlierBlockMs).median;
        double plainMs[2] = {};
        for (const bool synced : {false, true}) {
            plainMs[synced] = Bench::bestMs([&] {
                for (int i = 0; i < saves; ++i) {
                    changed.setText(zona, QStringLiteral("Zona salvata %1").arg(i));
                    plainSave(name, changed.bytes(), offset, synced);
                }
            }) / saves;
        }
        std::printf("save:     %.3f ms through the journal, %.3f ms as the earlier journaled save (medians of %d blocks of %d)\n",
                    journalMs, earlierMs, blockPairs, blockSaves);
        std::printf("          %.3f ms as a plain write, %.3f ms as a plain synced write\n", plainMs[0], plainMs[1]);
        const Spread ratio = spread(ratios);
        std::printf("ratio:    %.2f to the earlier journaled save (median of the pairs; quartiles %.2f to %.2f, "
                    "extremes %.2f to %.2f)\n",
                    ratio.median, ratio.lower, ratio.upper, ratio.lowest, ratio.highest);
        std::printf("          %.1f to the plain write, %.1f to the plain synced write\n", journalMs / plainMs[0],
                    journalMs / plainMs[1]);

        const double appendMs = Bench::bestMs([&] {
            for (int i = 0; i < saves; ++i) {
                changed.setText(zona, QStringLiteral("Zona nuova %1").arg(i));
                RecordFile appending(path, layout);
                appending.append(changed);
                appending.close();
            }
        }) / saves;
        const double earlierAppendMs = Bench::bestMs([&] {
            for (int i = 0; i < saves; ++i) {
                changed.setText(zona, QStringLiteral("Zona nuova %1").arg(i));
                earlierAppend(name, changed.bytes());
            }
        }) / saves;
        std::printf("append:   %.3f ms synced, %.3f ms as before without a sync; ratio %.1f\n", appendMs, earlierAppendMs,
                    appendMs / earlierAppendMs);
    } catch (const RecordFileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
