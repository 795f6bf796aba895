// The daily, monthly and yearly sales summaries over a year of 25,000 and 100,000 sales (and
// 400,000 with --large): each window made, handed the year file, shown and filled (the daily one
// for 05 March, the monthly one for March, the yearly one with every sale), next to a plain read of
// the same year file, with the peak resident memory of the yearly one. The ratios should stay about the same
// as the year grows; a quadratic step would make them climb.
#include "bench/benchsupport.h"
#include "common/core/datetext.h"
#include "common/core/yearfiles.h"
#include "summaries/riepvenditereg.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <memory>

namespace {

// Sales on every day of every month, the months written as the sale card writes them.
void fillSale(Record& record, int i)
{
    const QLatin1Char zero('0');
    const int day = i % 28 + 1;
    const MonthEntry& month = monthTable[std::size_t(i / 28 % 12)];
    record.setText("GiornoRit", QStringLiteral("%1").arg(day, 2, 10, zero));
    record.setText("MeseRit", QString::fromLatin1(month.item));
    record.setText("AnnoRit", QStringLiteral("2026"));
    record.setText("DataRit", QStringLiteral("%1/%2/2026").arg(day, 2, 10, zero).arg(QLatin1String(month.number)));
    record.setText("OraRit", QStringLiteral("%1:%2").arg(i % 24, 2, 10, zero).arg(i % 60, 2, 10, zero));
    record.setText("Codice", QStringLiteral("ART-") + QString::number(i % 500));
    record.setText("Tipologia", QStringLiteral("Polizza"));
    record.setText("Descrizione", QStringLiteral("Polizza vita e assicurazione casa"));
    record.setText("Importo", QString::number(i % 1000) + QStringLiteral(",50"));
    record.setText("Pagamento", QStringLiteral("Bonifico bancario a 30 giorni"));
    record.setText("Cliente", QStringLiteral("Cliente numero ") + QString::number(i % 3000));
    record.setText("CodFisc", QStringLiteral("RSSMRA70B01F%1X").arg(i % 1000, 3, 10, zero));
    record.setText("Recapito", QStringLiteral("Ufficio 02 ") + QString::number(i));
    record.setText("Email", QStringLiteral("cliente%1@esempio.it").arg(i % 3000));
}

// One summary window of 2026 handed the year file, shown and, behind a selection panel, filled
// for 05 March; the number of rows it holds goes to `rows`.
template <typename Summary>
void showSummary(const QString& yearFile, int& rows)
{
    Summary form(nullptr);
    form.lblFile->setText(yearFile);
    form.lblAnnoRit->setText(QStringLiteral("2026"));
    form.show();
    if (form.btnVisualizza) {
        if (auto* days = form.template findChild<QComboBox*>(QStringLiteral("cboGiorno"))) {
            days->setCurrentIndex(4);
        }
        form.template findChild<QComboBox*>(QStringLiteral("cboSelezione"))->setCurrentIndex(2);
        form.btnVisualizza->click();
    }
    rows = form.records().rowCount();
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::FormsRun run(argc, argv);
    if (!run.ready()) {
        return 1;
    }
    const QString yearFile = SalesYearFile(*CalendarYear::fromText(u"2026"));

    std::printf("%8s %12s %10s %7s %7s %10s %7s %7s %10s %7s %7s %8s\n", "sales", "raw read ms", "daily ms", "ratio",
                "rows", "month ms", "ratio", "rows", "year ms", "ratio", "rows", "year MB");
    for (const int count : Bench::sizes(argc, argv)) {
        Bench::writeWarmFile(yearFile, Layouts::vendita(), count, fillSale);
        const double raw = Bench::bestMs([&] { Bench::readWhole(yearFile); });
        int daily = 0;
        int monthly = 0;
        int yearly = 0;
        const double dailyMs = Bench::bestMs([&] { showSummary<TfrmRiepGiornalieroReg>(yearFile, daily); });
        const double monthlyMs = Bench::bestMs([&] { showSummary<TfrmRiepMensileReg>(yearFile, monthly); });
        Bench::resetPeakMemory();
        const double yearlyMs = Bench::bestMs([&] { showSummary<TfrmRiepAnnualeReg>(yearFile, yearly); });
        if (yearly != count) {
            std::fprintf(stderr, "the yearly summary holds %d rows instead of %d\n", yearly, count);
            return 1;
        }
        std::printf("%8d %12.1f %10.1f %7.1f %7d %10.1f %7.1f %7d %10.1f %7.1f %7d %8.1f\n", count, raw, dailyMs,
                    dailyMs / raw, daily, monthlyMs, monthlyMs / raw, monthly, yearlyMs, yearlyMs / raw, yearly,
                    Bench::peakMemoryMb());
    }
    return 0;
}
