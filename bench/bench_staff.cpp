// The staff archive at 25,000, 50,000 and 100,000 people: the search with all criteria blank
// (every person listed, sorted and shown), the contracts to renew (a date test on every record,
// with a damaged record every thousand) and the export (grid fill and Personale_Interno.xls), each
// next to a plain read of the same staff file. The ratios should stay about the same as the
// archive grows; a quadratic step would make them climb with the size.
#include "bench/benchrecords.h"
#include "bench/benchsupport.h"
#include "common/ui/platform.h"
#include "staff/darinnovare.h"
#include "staff/expistruttori.h"
#include "staff/trovaistruttori.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>

#include <cstdio>

namespace {

using Bench::elapsedMs;

using BenchRecords::fillPerson;


double searchAll(qsizetype& listed)
{
    TfrmTrovaIstruttori form(nullptr);
    form.show();
    const double ms = elapsedMs([&] { form.btnCerca->click(); });
    listed = form.results()->lines().size();
    return ms;
}

double renewals(qsizetype& listed)
{
    TfrmDaRinnovare form(nullptr);
    const double ms = elapsedMs([&] { form.show(); });
    listed = form.results()->lines().size();
    return ms;
}

double exportAll(const QString& sheet, int& rows)
{
    return elapsedMs([&] {
        TfrmExpIstruttori form(nullptr);
        form.show(); // fills the grid, as when the user opens the export
        rows = form.records().rowCount();
        QFile file(sheet);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            writeGridSpreadsheet(file, form.records(), u"Personale Interno");
        }
    });
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::FormsRun run(argc, argv);
    if (!run.ready()) {
        return 1;
    }
    const QString staff = archivePath(QString::fromLatin1(ArchiveFiles::dipendenti));
    const QString sheet = archivePath(QStringLiteral("Personale_Interno.xls"));

    std::printf("%8s %12s %10s %7s %11s %7s %8s %10s %7s\n", "people", "raw read ms", "search ms", "ratio",
                "renewal ms", "ratio", "due", "export ms", "ratio");
    for (const int count : {25000, 50000, 100000}) {
        if (!Bench::writeRecords(staff, Layouts::dipendente(), count,
                                 [count](Record& record, int i) { fillPerson(record, i, count); })) {
            return 1;
        }
        Bench::readWhole(staff); // the same warm cache for every step
        const double raw = Bench::rawReadMs(staff);

        qsizetype listed = 0;
        const double search = searchAll(listed);
        if (listed != count) {
            std::fprintf(stderr, "the blank search listed %lld people instead of %d\n", qlonglong(listed), count);
            return 1;
        }
        qsizetype due = 0;
        const double renewal = renewals(due);
        int rows = 0;
        const double exported = exportAll(sheet, rows);
        if (rows != count || QFile(sheet).size() == 0) {
            std::fprintf(stderr, "the export holds %d rows instead of %d\n", rows, count);
            return 1;
        }

        std::printf("%8d %12.1f %10.1f %7.1f %11.1f %7.1f %8lld %10.1f %7.1f\n", count, raw, search, search / raw,
                    renewal, renewal / raw, qlonglong(due), exported, exported / raw);
    }
    return 0;
}
