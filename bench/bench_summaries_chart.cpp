// The per-customer sales summary and the monthly income chart over a year file of 25,000, 50,000
// and 100,000 sales, next to a plain read of the same file. The ratios should stay about the same
// as the file grows; a quadratic step would make them climb with the size.
#include "bench/benchsupport.h"
#include "common/core/yearfiles.h"
#include "summaries/statsentrate.h"
#include "summaries/valoretotale.h"

#include <QApplication>

#include <cstdio>

namespace {

const QString Year = QStringLiteral("2026");
// One sale in ten is the summary's customer, so its list sorts 10,000 lines at the largest size.
const QString Customer = QStringLiteral("RSSMRA80A01H501U");

void fillSale(Record& record, int i)
{
    const QString n = QString::number(i);
    const QString day = QStringLiteral("%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    const QString month = QStringLiteral("%1").arg(1 + i % 12, 2, 10, QLatin1Char('0'));
    record.setText("DataRit", day + u'/' + month + u'/' + Year);
    record.setText("OraRit", QStringLiteral("%1:%2").arg(8 + i % 10).arg(i % 60, 2, 10, QLatin1Char('0')));
    record.setText("Codice", QStringLiteral("ART") + QString::number(i % 500));
    record.setText("Tipologia", QStringLiteral("Prodotto"));
    record.setText("Descrizione", QStringLiteral("Articolo venduto numero ") + n);
    // Every thousandth amount is blank and counts 0.
    record.setText("Importo", i % 1000 == 0 ? QString() : QString::number(i % 997) + QStringLiteral(",25"));
    record.setText("Cliente", QStringLiteral("Cliente ") + QString::number(i % 10));
    record.setText("CodFisc", i % 10 == 0 ? Customer : QStringLiteral("CLNNNN80A01H50%1X").arg(i % 10));
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::FormsRun run(argc, argv);
    if (!run.ready()) {
        return 1;
    }
    const QString path = SalesYearFile(*CalendarYear::fromText(Year));

    std::printf("%8s %12s %12s %8s %10s %8s\n", "sales", "raw read ms", "summary ms", "ratio", "chart ms", "ratio");
    for (const int count : {25000, 50000, 100000}) {
        const double raw = Bench::writeWarmFile(path, Layouts::vendita(), count, fillSale);
        if (raw < 0) {
            return 1;
        }

        qsizetype listed = 0;
        const double summary = Bench::bestMs([&] {
            TfrmValoreTotale dialog(nullptr);
            dialog.show();
            dialog.findChild<QLineEdit*>(QStringLiteral("txtCodFisc"))->setText(Customer);
            dialog.findChild<QLineEdit*>(QStringLiteral("txtAnno"))->setText(Year);
            dialog.findChild<QPushButton*>(QStringLiteral("btnApri"))->click();
            listed = dialog.results()->lines().size();
        });
        if (listed != count / 10) {
            std::fprintf(stderr, "the summary listed %lld sales instead of %d\n", qlonglong(listed), count / 10);
            return 1;
        }

        double january = 0;
        const double chart = Bench::bestMs([&] {
            RecordFile file(path, Layouts::vendita());
            january = chartPoints(monthlySums(file, Year)).at(0).value;
            file.close();
        });
        if (january <= 0) {
            std::fprintf(stderr, "the chart found no income in January\n");
            return 1;
        }

        std::printf("%8d %12.1f %12.1f %8.1f %10.1f %8.1f\n", count, raw, summary, summary / raw, chart, chart / raw);
    }
    return 0;
}
