// The customer export at 25,000, 50,000 and 100,000 customers: the grid fill from Clienti.pro and
// the writing of Clienti.xls, next to a plain read of the same customer file. The ratio should stay
// about the same as the archive grows; a quadratic step would make it climb with the size.
#include "bench/benchsupport.h"
#include "customers/expclienti.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

// Most fields filled.
void fillCustomer(Record& record, int i)
{
    const QString n = QString::number(i);
    record.setText("Cliente", QStringLiteral("Cliente numero ") + n);
    record.setText("DataNasc", QStringLiteral("01/02/1970"));
    record.setText("ComuneNasc", QStringLiteral("Citt\u00e0 di Castello"));
    record.setText("ProvNasc", QStringLiteral("PG"));
    record.setText("Recapito", QStringLiteral("Ufficio"));
    record.setText("IndirizzoRes", QStringLiteral("Via Roma ") + n);
    record.setText("ComuneRes", QStringLiteral("Milano"));
    record.setText("ProvRes", QStringLiteral("MI"));
    record.setText("Estremi", QStringLiteral("Bonifico bancario a 30 giorni"));
    record.setText("TelCasa", QStringLiteral("02 ") + n);
    record.setText("TelCel", QStringLiteral("333 ") + n);
    record.setText("Email", QStringLiteral("cliente") + n + QStringLiteral("@esempio.it"));
    record.setText("CodFisc", QStringLiteral("RSSMRA70B01F205X"));
    record.setText("Occupazione", QStringLiteral("Impiegato"));
    record.setText("Zona", QStringLiteral("Zona ") + QString::number(i % 17));
    record.setText("Questioni", QStringLiteral("Richiamare per il rinnovo & l'offerta <estate>"));
    record.setText("Note", QStringLiteral("Nessuna nota particolare"));
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::FormsRun run(argc, argv);
    if (!run.ready()) {
        return 1;
    }
    const QString customers = archivePath(QString::fromLatin1(ArchiveFiles::clienti));
    const QString sheet = archivePath(QStringLiteral("Clienti.xls"));

    std::printf("%10s %12s %10s %10s %12s %8s %10s\n", "customers", "raw read ms", "fill ms", "write ms", "export ms",
                "ratio", "xls MB");
    for (const int count : {25000, 50000, 100000}) {
        const double raw = Bench::writeWarmFile(customers, Layouts::cliente(), count, fillCustomer);
        if (raw < 0) {
            return 1;
        }

        QElapsedTimer timer;
        timer.start();
        TfrmExpClienti form(nullptr);
        form.show(); // fills the grid, as when the user opens the export
        const double fill = double(timer.nsecsElapsed()) / 1e6;
        if (form.records().rowCount() != count) {
            std::fprintf(stderr, "grid holds %d rows instead of %d\n", form.records().rowCount(), count);
            return 1;
        }

        timer.restart();
        QFile file(sheet);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(sheet));
            return 1;
        }
        writeGridSpreadsheet(file, form.records(), u"Riepilogo Clienti");
        file.close();
        const double write = double(timer.nsecsElapsed()) / 1e6;

        std::printf("%10d %12.1f %10.1f %10.1f %12.1f %8.1f %10.1f\n", count, raw, fill, write, fill + write,
                    (fill + write) / raw, double(QFile(sheet).size()) / 1e6);
    }
    return 0;
}
