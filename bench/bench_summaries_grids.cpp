// The daily, monthly and yearly sales summaries over a year of 25,000 and 100,000 sales (and
// 400,000 with --large, 1,000,000 with --million): each window made, handed the year file, shown and filled (the daily one
// for 05 March, the monthly one for March, the yearly one with every sale), next to a plain read of
// the same year file, with the peak resident memory of the yearly one. The ratios should stay about
// the same as the year grows; a quadratic step would make them climb.
#include "bench/benchsales.h"
#include "bench/benchsupport.h"
#include "common/core/yearfiles.h"
#include "summaries/riepvenditereg.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

// One summary window opened over the year file; the number of rows it holds goes to `rows`.
template <typename Summary>
void showSummary(const QString& yearFile, int& rows)
{
    Summary form(nullptr);
    BenchSales::openSummary(form, yearFile);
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
        Bench::writeWarmFile(yearFile, Layouts::vendita(), count, BenchSales::fillSale);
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
