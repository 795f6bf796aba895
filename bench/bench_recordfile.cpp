// Sequential read speed of the record layer: a scan of 100,000 customer records that decodes
// three fields per record, next to a plain read of the same bytes. Then the cost of one card save:
// the record layer's in-place update, which goes through its rollback journal, next to the plain
// locked write of the same record that an update was before the journal, with and without a sync.
#include "bench/benchsupport.h"

#include <QCoreApplication>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int recordCount = 100000;
constexpr int saves = 200;

// Open, lock, write one record in place, optionally sync, close: an update without a journal.
void plainSave(const QByteArray& name, const QByteArray& bytes, qint64 offset, bool synced)
{
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool done = fd >= 0 && ::fcntl(fd, F_SETLKW, &lock) == 0
                      && ::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), off_t(offset)) == bytes.size()
                      && (!synced || ::fsync(fd) == 0);
    if (fd >= 0) {
        ::close(fd);
    }
    if (!done) {
        throw RecordFileError("plain save failed");
    }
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
        QElapsedTimer writing;
        writing.start();
        RecordFile file(path, layout);
        Record record(layout);
        for (int i = 1; i <= recordCount; ++i) {
            record.setText(cliente, QStringLiteral("Cliente numero %1").arg(i));
            record.setText(codFisc, QStringLiteral("RSSMRA80A01H%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
            record.setText(zona, QStringLiteral("Zona %1").arg(i % 17));
            file.append(record);
        }
        file.close();
        std::printf("written:  %d records of %d bytes in %.1f ms\n", recordCount, layout.size(),
                    double(writing.nsecsElapsed()) / 1e6);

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
        const double journalMs = Bench::bestMs([&] {
            for (int i = 0; i < saves; ++i) {
                changed.setText(zona, QStringLiteral("Zona salvata %1").arg(i));
                RecordFile saving(path, layout);
                saving.update(number, changed);
                saving.close();
            }
        }) / saves;
        double plainMs[2] = {};
        for (const bool synced : {false, true}) {
            plainMs[synced] = Bench::bestMs([&] {
                for (int i = 0; i < saves; ++i) {
                    changed.setText(zona, QStringLiteral("Zona salvata %1").arg(i));
                    plainSave(name, changed.bytes(), offset, synced);
                }
            }) / saves;
        }
        std::printf("save:     %.3f ms through the journal, %.3f ms as a plain write, %.3f ms as a plain synced write\n",
                    journalMs, plainMs[0], plainMs[1]);
        std::printf("ratio:    %.1f to the plain write, %.1f to the plain synced write\n", journalMs / plainMs[0],
                    journalMs / plainMs[1]);
    } catch (const RecordFileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
