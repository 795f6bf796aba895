// The sales lists on a year file of 100,000 sales: the sales search with every criterion blank and
// with two criteria, and the export (grid fill and sheet); the warehouse import's list over
// 100,000 products; and the stock-decrease rewrite on 10,000 and on 100,000 products. Each is
// printed next to a plain read of its file. The rewrite reads one record and writes two fields
// under the lock, so its time stays flat while the file grows tenfold.
#include "bench/benchsupport.h"
#include "common/core/yearfiles.h"
#include "sales/expregistro.h"
#include "sales/importamagazzino.h"
#include "sales/registro.h"
#include "sales/trovaregistro.h"

#include <QApplication>
#include <QFile>

#include <array>
#include <cstdio>

namespace {

// The count of sales, the row count the export grid must reach, and the modulus of the customer
// numbers.
constexpr int Sales = 100000;
constexpr int Rewrites = 1000;

const char* const Months[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                              "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

// Dates and customers are not in file order, so the sort has work to do.
void fillSale(Record& record, int i)
{
    // Days stay in 1 to 28, so each is valid in every month; i = 1, 2, 3, 4 give days 8, 15, 22,
    // 1, and the month formula gives months 12, 11, 10 for i = 1, 2, 3.
    const int day = 1 + (i * 7) % 28;
    const int month = 1 + (i * 11) % 12;
    // Scatters customer numbers: i = 1 gives 7919, and i = 13 gives 102,947 mod 100,000 = 2,947.
    const QString n = QString::number((i * 7919) % Sales);
    record.setText("GiornoRit", QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
    record.setText("MeseRit", QString::fromLatin1(Months[month - 1]));
    record.setText("AnnoRit", QStringLiteral("2016"));
    record.setText("DataRit", QStringLiteral("%1/%2/2016").arg(day, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')));
    // Hours cycle from 08 to 17.
    record.setText("OraRit", QStringLiteral("%1:30").arg(8 + i % 10, 2, 10, QLatin1Char('0')));
    // Codes repeat every 500 sales.
    record.setText("Codice", QStringLiteral("ART-") + QString::number(i % 500));
    record.setText("Tipologia", QStringLiteral("Arredamento"));
    record.setText("Descrizione", QStringLiteral("Divano tre posti in tessuto & pelle"));
    record.setText("Importo", QStringLiteral("450,00"));
    record.setText("Pagamento", QStringLiteral("Bonifico bancario"));
    record.setText("Cliente", QStringLiteral("Cliente numero ") + n);
    record.setText("CodFisc", QStringLiteral("RSSMRA70B01F205X"));
    record.setText("Zona", QStringLiteral("Zona ") + QString::number(i % 17));
    record.setText("Recapito", QStringLiteral("Ufficio"));
    record.setText("Note", QStringLiteral("Consegna al mattino"));
    record.setText("Operatore", QStringLiteral("Operatore ") + QString::number(i % 9));
}

void fillProduct(Record& record, int i)
{
    // Scatters product codes: i = 200 gives 1,583,800 mod 1,000,003 = 583,797.
    record.setText("Codice", QStringLiteral("ART-") + QString::number((i * 7919) % 1000003));
    record.setText("Tipologia", QStringLiteral("Arredamento"));
    record.setText("Descrizione", QStringLiteral("Divano tre posti in tessuto"));
    record.setText("Prezzo", QStringLiteral("800,00"));
    record.setText("Prezzo_con_Iva", QStringLiteral("976,00"));
    record.setText("Costo", QStringLiteral("2,50"));
    // The stock starts at 1,000,000,000, so 1,000 one-unit decreases leave it far from zero.
    record.setText("Giacenza", QStringLiteral("1000000000"));
    record.setText("Valore", QStringLiteral("2500000000,00"));
}

// Rewrites of the stock and value of the middle product, one unit each: the time of one, in ms.
double rewriteMs(const QString& path, int count)
{
    const RecordLayout& layout = Layouts::articolo();
    const std::array<int, 2> fields = {layout.require("Giacenza"), layout.require("Valore")};
    RecordFile file(path, layout);
    const double total = Bench::elapsedMs([&] {
        for (int i = 0; i < Rewrites; ++i) {
            // count / 2 is the middle record, for example 5,000 of 10,000; the callback returns
            // true only when the decrease reports Decreased.
            file.updateFields(count / 2, fields, [](Record& record) {
                const StockDecrease::Change change =
                    StockDecrease::apply(record.text("Giacenza"), u"1", record.text("Costo"));
                record.setText("Giacenza", change.stock);
                record.setText("Valore", change.value);
                return change.result == StockDecrease::Change::Result::Decreased;
            });
        }
    });
    file.close();
    return total / Rewrites;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::FormsRun run(argc, argv);
    if (!run.ready()) {
        return 1;
    }
    TfrmRegistro card;
    frmRegistro = &card;
    // The card opens 2016, the same year fillSale writes in AnnoRit, and its yearFilePath is the
    // file written next.
    card.openYear(*CalendarYear::fromText(u"2016"));

    const double raw = Bench::writeWarmFile(card.yearFilePath(), Layouts::vendita(), Sales, fillSale);
    const double blank = Bench::timedBlankSearch<TfrmTrovaRegistro>(QStringLiteral("registro"), Sales);
    // A negative time from either helper means it failed.
    if (raw < 0 || blank < 0) {
        return 1;
    }
    qsizetype found = 0;
    // Two criteria: month "marzo" and customers containing "numero 1"; the number of matches goes
    // to found.
    const double two = Bench::timedSearch<TfrmTrovaRegistro>(
        QStringLiteral("registro"), {{"txtMeseRit", QStringLiteral("marzo")}, {"txtCliente", QStringLiteral("numero 1")}},
        found);

    // The fill time covers building the form and showing it, which fills the grid.
    QElapsedTimer timer;
    timer.start();
    TfrmExpRegistro form(nullptr);
    form.show();
    const double fill = double(timer.nsecsElapsed()) / 1e6;
    // A grid short of any sale would time less work than the raw read it is compared with.
    if (form.records().rowCount() != Sales) {
        std::fprintf(stderr, "the export grid holds %d rows instead of %d\n", form.records().rowCount(), Sales);
        return 1;
    }
    const QString sheet = archivePath(QStringLiteral("Registro_Vendite.xls"));
    QFile file(sheet);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return 1;
    }
    // Only writing the sheet is timed here; the row prints fill + write as the export.
    const double write = Bench::elapsedMs([&] { writeGridSpreadsheet(file, form.records(), u"Registro Vendite"); });
    file.close();

    std::printf("%-34s %12s %10s %8s %8s\n", "sales year file, 100,000 sales", "raw read ms", "ms", "ratio", "found");
    std::printf("%-34s %12.1f %10.1f %8.2f %8d\n", "search, blank criteria", raw, blank, blank / raw, Sales);
    std::printf("%-34s %12.1f %10.1f %8.2f %8lld\n", "search, month and customer", raw, two, two / raw,
                qlonglong(found));
    std::printf("%-34s %12.1f %10.1f %8.2f %8d\n", "export, grid fill and sheet", raw, fill + write,
                (fill + write) / raw, Sales);

    const QString products = archivePath(QString::fromLatin1(ArchiveFiles::magazzino));
    std::printf("\n%-34s %12s %10s %8s\n", "warehouse import", "raw read ms", "ms", "ratio");
    const double rawProducts = Bench::writeWarmFile(products, Layouts::articolo(), Sales, fillProduct);
    const double list = Bench::timedBlankSearch<TfrmImportaMagazzino>(QStringLiteral("registro"), Sales);
    if (rawProducts < 0 || list < 0) {
        return 1;
    }
    std::printf("%-34s %12.1f %10.1f %8.2f\n", "list of 100,000 products", rawProducts, list, list / rawProducts);
    // The file is rewritten at each size: with a flat rewrite time, the ratio to the raw read
    // falls about tenfold from 10,000 to 100,000 products.
    for (const int count : {10000, 100000}) {
        const double rawFile = Bench::writeWarmFile(products, Layouts::articolo(), count, fillProduct);
        if (rawFile < 0) {
            return 1;
        }
        const double one = rewriteMs(products, count);
        // Four decimals, since one rewrite is a small fraction of a read of the whole file.
        std::printf("%-34s %12.1f %10.4f %8.4f\n",
                    qPrintable(QStringLiteral("stock rewrite, %1 products").arg(count)), rawFile, one, one / rawFile);
    }
    // Cleared before card, a local, is destroyed at the end of main, so frmRegistro never points
    // to a destroyed form.
    frmRegistro = nullptr;
    return 0;
}
