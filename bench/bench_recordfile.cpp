// Sequential read speed of the record layer: a scan of 100,000 customer records that decodes
// three fields per record, next to a plain read of the same bytes.
#include "bench/benchsupport.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int recordCount = 100000;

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
    } catch (const RecordFileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
