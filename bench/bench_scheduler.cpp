// The scheduler at 25,000, 50,000 and 100,000 entries of the current year: the imminent scan of
// every showing of the start panel, the imminent and monthly grids with their sort, the search with
// every criterion blank and the yearly export (grid fill and Scadenzario_e_Appuntamenti.xls), each
// next to a plain read of the same year file. The ratios should stay about the same as the year
// grows; a quadratic step would make them climb. At the largest size the heap the monthly grid
// keeps (every entry is in it) is printed beside the size of the file.
#include "bench/benchrecords.h"
#include "bench/benchsupport.h"
#include "common/core/datetext.h"
#include "common/core/yearfiles.h"
#include "common/ui/platform.h"
#include "scheduler/deadlinegrids.h"
#include "scheduler/expscadenzario.h"
#include "scheduler/scadenzario.h"
#include "scheduler/trovascadenzario.h"

#include <QApplication>
#include <QFile>

#include <malloc.h>

#include <cstdio>
#include <memory>

namespace {

using Bench::elapsedMs;

using BenchRecords::fillEntry;


// The bytes the heap hands out at the moment (glibc): the difference around a grid is what the
// grid keeps, whatever the heap kept from earlier steps.
std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// A grid window shown, which fills and sorts it: its time and its number of rows.
template <typename Grid>
double timedGrid(int& rows)
{
    Grid form(nullptr);
    const double ms = elapsedMs([&] { form.show(); });
    rows = form.records().rowCount();
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::FormsRun run(argc, argv);
    if (!run.ready()) {
        return 1;
    }
    const QDate today = Platform::today();
    const QString year = ScheduleYearFile(CalendarYear::of(today));
    const QString sheet = archivePath(QStringLiteral("Scadenzario_e_Appuntamenti.xls"));

    // The long-lived scheduler form, opened on the current year as the user does.
    auto scheduler = std::make_unique<TfrmScadenzario>();
    frmScadenzario = scheduler.get();
    scheduler->show();
    scheduler->findChild<QPushButton*>(QStringLiteral("btnApri"))->click();

    std::printf("%8s %9s %8s %6s %9s %6s %9s %6s %9s %6s %9s %6s\n", "entries", "raw ms", "scan ms", "ratio",
                "immin ms", "ratio", "month ms", "ratio", "search ms", "ratio", "export ms", "ratio");
    for (const int count : {25000, 50000, 100000}) {
        const double raw = Bench::writeWarmFile(year, Layouts::scadenza(), count,
                                                [&](Record& record, int i) { fillEntry(record, i, count, today); });
        if (raw < 0) {
            return 1;
        }
        const double scan = Bench::bestMs([&] { anyImminent(year, today); });
        int imminentRows = 0;
        const double imminent = timedGrid<TfrmExpImminenti>(imminentRows);
        int monthRows = 0;
        const double month = timedGrid<TfrmExpMensili>(monthRows);
        const double search = Bench::timedBlankSearch<TfrmTrovaScadenzario>(QStringLiteral("Scadenzario"), count);
        int exportRows = 0;
        const double exported = Bench::timedExport<TfrmExpScadenzario>(sheet, u"Scadenzario e Appuntamenti", exportRows);
        if (search < 0 || monthRows != count || exportRows != count) {
            std::fprintf(stderr, "the monthly grid holds %d rows and the export %d instead of %d\n", monthRows,
                         exportRows, count);
            return 1;
        }
        std::printf("%8d %9.1f %8.1f %6.2f %9.1f %6.2f %9.1f %6.2f %9.1f %6.2f %9.1f %6.2f\n", count, raw, scan,
                    scan / raw, imminent, imminent / raw, month, month / raw, search, search / raw, exported,
                    exported / raw);
    }

    const std::size_t before = heapInUse();
    {
        TfrmExpMensili form(nullptr);
        form.show();
        const double grid = double(heapInUse() - before) / (1024.0 * 1024.0);
        std::printf("monthly grid of %d rows: %.1f MB of heap, year file %.1f MB\n", form.records().rowCount(), grid,
                    double(QFile(year).size()) / (1024.0 * 1024.0));
    }
    frmScadenzario = nullptr;
    return 0;
}
