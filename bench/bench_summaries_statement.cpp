// The receipts statement over a whole year of 25,000 and 100,000 sales (400,000 with --large, and
// 1,000,000 as well with --million): the window made and shown with no filter (every sale listed,
// summed, sorted and shown, then laid out and painted) and with a customer filter, next to a plain
// read of the same year file, with the peak memory of the process. The ratios should stay about
// the same as the year grows; a quadratic step would make them climb with the size.
#include "bench/benchsupport.h"
#include "common/core/yearfiles.h"
#include "summaries/menuriepcosti.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>
#include <memory>

namespace {

// Dates spread over the year and not in file order, so that the sort has work to do.
void fillSale(Record& record, int i)
{
    const QDate date = QDate(2026, 1, 1).addDays(int(qint64(i) * 7919 % 365));
    record.setText("DataRit", date.toString(QStringLiteral("dd/MM/yyyy")));
    const QLatin1Char zero('0');
    record.setText("OraRit", QStringLiteral("%1:%2").arg(i % 24, 2, 10, zero).arg(i % 60, 2, 10, zero));
    record.setText("Codice", QStringLiteral("ART-") + QString::number(i % 500));
    record.setText("Descrizione", QStringLiteral("Polizza vita e assicurazione casa"));
    record.setText("Importo", QString::number(i % 1000) + QStringLiteral(",50"));
    record.setText("Cliente", QStringLiteral("Cliente numero ") + QString::number(i % 3000));
    record.setText("CodFisc", QStringLiteral("RSSMRA70B01F%1X").arg(i % 1000, 3, 10, QLatin1Char('0')));
    record.setText("Recapito", QStringLiteral("Ufficio 02 ") + QString::number(i));
}

// The time of one statement window over the whole year with the customer filter `customer`, made
// and shown, then laid out and painted (closing it is not part of the step); the number of lines
// it lists goes to `listed`.
double showStatement(const QString& customer, qsizetype& listed)
{
    frmMenuRiepCosti->txtCliente->setText(customer);
    std::unique_ptr<TfrmRiepCosti> statement;
    const double ms = Bench::elapsedMs([&] {
        statement = std::make_unique<TfrmRiepCosti>(nullptr);
        statement->show();
        QApplication::processEvents();
    });
    listed = statement->results()->lines().size();
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::FormsRun run(argc, argv);
    if (!run.ready()) {
        return 1;
    }
    TfrmMenuRiepCosti filter;
    frmMenuRiepCosti = &filter;
    const QString yearFile = SalesYearFile(*CalendarYear::fromText(u"2026"));
    filter.lblFile->setText(yearFile);
    filter.lblDataInizio->setText(QStringLiteral("01/01/2026"));
    filter.lblDataFine->setText(QStringLiteral("31/12/2026"));

    std::printf("%8s %12s %10s %8s %8s %12s %8s %8s\n", "sales", "raw read ms", "all ms", "ratio", "peak MB",
                "filter ms", "ratio", "found");
    for (const int count : Bench::sizes(argc, argv)) {
        if (Bench::writeWarmFile(yearFile, Layouts::vendita(), count, fillSale) < 0) {
            return 1;
        }
        const double raw = Bench::bestMs([&] { Bench::readWhole(yearFile); });
        qsizetype listed = 0;
        const double all = Bench::bestTimed([&] { return showStatement(QString(), listed); });
        const double peak = Bench::peakMemoryMb();
        if (listed != count) {
            std::fprintf(stderr, "the statement listed %lld sales instead of %d\n", qlonglong(listed), count);
            return 1;
        }
        qsizetype found = 0;
        const double filtered = Bench::bestTimed([&] { return showStatement(QStringLiteral("f12"), found); });
        std::printf("%8d %12.1f %10.1f %8.2f %8.0f %12.1f %8.2f %8lld\n", count, raw, all, all / raw, peak, filtered,
                    filtered / raw, qlonglong(found));
    }
    frmMenuRiepCosti = nullptr;
    return 0;
}
