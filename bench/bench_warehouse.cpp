// The warehouse lists at 25,000, 50,000 and 100,000 products: the product search with all criteria
// blank (every product listed, sorted and shown) and with two criteria, the list of products at or
// below minimum stock, and the export (grid fill from Magazzino.pro and the writing of
// Magazzino.xls), each next to a plain read of the same warehouse file. The ratios should stay
// about the same as the archive grows; a quadratic step would make them climb with the size.
#include "bench/benchrecords.h"
#include "bench/benchsupport.h"
#include "warehouse/expmagazzino.h"
#include "warehouse/sottoscorta.h"
#include "warehouse/trovamagazzino.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

using Bench::elapsedMs;

using BenchRecords::fillProduct;


// The list is built when the form is shown, as when the product card opens it.
double belowMinimum(qsizetype& found)
{
    std::unique_ptr<TfrmSottoscorta> form;
    const double ms = elapsedMs([&] {
        form = std::make_unique<TfrmSottoscorta>(nullptr);
        form->show();
    });
    found = form->results()->lines().size();
    return ms;
}

// The grid fill when the export is shown, then the sheet written from the grid.
double exportSheet(const QString& sheet, int& rows)
{
    std::unique_ptr<TfrmExpMagazzino> form;
    bool written = false;
    const double ms = elapsedMs([&] {
        form = std::make_unique<TfrmExpMagazzino>(nullptr);
        form->show();
        QFile file(sheet);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            writeGridSpreadsheet(file, form->records(), u"Magazzino");
            written = true;
        }
    });
    rows = written ? form->records().rowCount() : -1;
    return ms;
}

int expectedBelowMinimum(int count)
{
    int listed = 0;
    for (int i = 1; i <= count; ++i) {
        listed += i % 997 != 0 && i % 30 <= 9;
    }
    return listed;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::FormsRun run(argc, argv);
    if (!run.ready()) {
        return 1;
    }
    const QString products = archivePath(QString::fromLatin1(ArchiveFiles::magazzino));
    const QString sheet = archivePath(QStringLiteral("Magazzino.xls"));

    std::printf("%10s %12s %10s %7s %12s %7s %7s %10s %7s %8s %10s %7s\n", "products", "raw read ms", "blank ms",
                "ratio", "two crit ms", "ratio", "found", "below ms", "ratio", "listed", "export ms", "ratio");
    for (const int count : {25000, 50000, 100000}) {
        const double raw = Bench::writeWarmFile(products, Layouts::articolo(), count,
                                                [count](Record& record, int i) { fillProduct(record, i, count); });
        const double blank = Bench::timedBlankSearch<TfrmTrovaMagazzino>(QStringLiteral("magazzino"), count);
        if (raw < 0 || blank < 0) {
            return 1;
        }
        qsizetype found = 0;
        const Bench::Criteria twoCriteria = {{"txtCodice", QStringLiteral("art 1")},
                                             {"txtMarca", QStringLiteral("MARCA 7")}};
        const double two = Bench::timedSearch<TfrmTrovaMagazzino>(QStringLiteral("magazzino"), twoCriteria, found);
        qsizetype below = 0;
        const double belowMs = belowMinimum(below);
        if (below != expectedBelowMinimum(count)) {
            std::fprintf(stderr, "the below-minimum list holds %lld products instead of %d\n", qlonglong(below),
                         expectedBelowMinimum(count));
            return 1;
        }
        int rows = 0;
        const double exported = exportSheet(sheet, rows);
        if (rows != count) {
            std::fprintf(stderr, "the export wrote %d rows instead of %d\n", rows, count);
            return 1;
        }

        std::printf("%10d %12.1f %10.1f %7.1f %12.1f %7.1f %7lld %10.1f %7.1f %8lld %10.1f %7.1f\n", count, raw, blank,
                    blank / raw, two, two / raw, qlonglong(found), belowMs, belowMs / raw, qlonglong(below), exported,
                    exported / raw);
    }
    return 0;
}
