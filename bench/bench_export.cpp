// Every spreadsheet export as the user's click runs it: the window shown (which fills its grid,
// after "Visualizza" for the sales summaries) and "Esporta archivio" writing the sheet through the
// checked write, both questions answered Yes. Each is printed next to its limit, a raw read of
// the record file plus a synced write of as many bytes as the sheet, with the ratio of the two and
// the peak resident memory of the export (the peak is reset before it). Sizes: 25,000 and 100,000
// records, and 400,000 with --large.
#include "bench/benchrecords.h"
#include "bench/benchsales.h"
#include "bench/benchsupport.h"
#include "common/core/datetext.h"
#include "common/core/yearfiles.h"
#include "common/ui/commandbutton.h"
#include "common/ui/platform.h"
#include "customers/expclienti.h"
#include "sales/expregistro.h"
#include "sales/registro.h"
#include "scheduler/deadlinegrids.h"
#include "scheduler/expscadenzario.h"
#include "scheduler/scadenzario.h"
#include "staff/expistruttori.h"
#include "summaries/riepvenditereg.h"
#include "warehouse/expmagazzino.h"

#include <QFile>
#include <QPushButton>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

// Answers every question Yes and opens nothing: the export runs to its end without a box.
class AnsweringBackend : public Platform::Backend
{
public:
    bool showMessage(QWidget*, Platform::BoxKind, const QString&) override { return true; }
    void execDialog(QDialog*) override {}
    void openOnDesktop(const QString&) override {}
    QString chooseOpenFile(QWidget*, const QString&, const QString&) override { return {}; }
    bool choosePrinter(QPrinter*, QWidget*) override { return false; }
    void showPrintPreview(QPrinter*, QWidget*, const std::function<void(QPrinter*)>&) override {}
    std::optional<QString> askText(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    void playSound(const QString&) override {}
    void stopSound() override {}
};

using BenchRecords::fillCustomer;
using BenchRecords::fillEntry;
using BenchRecords::fillPerson;
using BenchRecords::fillProduct;

// The disk of a virtual machine now and then stalls a large write for a second: each side is the
// best of more rounds than the other benches take.
constexpr int WriteRounds = 5;

// Writes `bytes` bytes to a fresh file and syncs it: the time of the plain synced write.
double syncedWriteMs(const QString& path, qint64 bytes)
{
    const QByteArray block(1 << 20, 'x');
    return Bench::bestMs([&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (qint64 left = bytes; left > 0; left -= block.size()) {
            if (::write(fd, block.constData(), std::size_t(std::min<qint64>(left, block.size()))) < 0) {
                break;
            }
        }
        ::fsync(fd);
        ::close(fd);
    }, WriteRounds);
}

// One export window opened as the user does (shown, which fills its grid, unless `open` does it
// its own way), then its "Esporta archivio" clicked; the grid's rows go to `rows`.
template <typename Window>
void runExport(int& rows, const std::function<void(Window&)>& open = [](Window& form) { form.show(); })
{
    Window form(nullptr);
    open(form);
    rows = form.records().rowCount();
    form.template findChild<CommandButton*>(QStringLiteral("cmdEsporta"))->click();
}

struct Case {
    const char* name;
    const char* sheet;                  // the file the export writes, in the data folder
    std::function<void(int& rows)> run;
};

struct Archive {
    QString path;
    const RecordLayout& layout;
    std::function<void(Record&, int, int)> fill; // record, 1-based index, count
    std::vector<Case> cases;
};

template <typename Summary>
std::function<void(Summary&)> summaryOf(const QString& yearFile)
{
    return [yearFile](Summary& form) { BenchSales::openSummary(form, yearFile); };
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::FormsRun run(argc, argv);
    if (!run.ready()) {
        return 1;
    }
    Platform::install(std::make_unique<AnsweringBackend>());
    const QDate today = Platform::today();

    TfrmRegistro card;
    frmRegistro = &card;
    card.openYear(*CalendarYear::fromText(u"2026"));
    const QString salesYear = card.yearFilePath();

    auto scheduler = std::make_unique<TfrmScadenzario>();
    frmScadenzario = scheduler.get();
    scheduler->show();
    scheduler->findChild<QPushButton*>(QStringLiteral("btnApri"))->click();
    const QString scheduleYear = ScheduleYearFile(CalendarYear::of(today));

    const auto simple = [](auto fill) { return [fill](Record& record, int i, int) { fill(record, i); }; };
    std::vector<Archive> archives;
    archives.push_back({archivePath(QString::fromLatin1(ArchiveFiles::clienti)), Layouts::cliente(), simple(fillCustomer),
                        {{"customers", "Clienti.xls", [](int& rows) { runExport<TfrmExpClienti>(rows); }}}});
    archives.push_back({archivePath(QString::fromLatin1(ArchiveFiles::magazzino)), Layouts::articolo(),
                        fillProduct,
                        {{"warehouse", "Magazzino.xls", [](int& rows) { runExport<TfrmExpMagazzino>(rows); }}}});
    archives.push_back({archivePath(QString::fromLatin1(ArchiveFiles::dipendenti)), Layouts::dipendente(),
                        fillPerson,
                        {{"staff", "Personale_Interno.xls", [](int& rows) { runExport<TfrmExpIstruttori>(rows); }}}});
    archives.push_back(
        {salesYear, Layouts::vendita(), simple(BenchSales::fillSale),
         {{"sales", "Registro_Vendite.xls", [](int& rows) { runExport<TfrmExpRegistro>(rows); }},
          {"daily sales summary", "Vendite_Giornaliere.xls",
           [salesYear](int& rows) { runExport<TfrmRiepGiornalieroReg>(rows, summaryOf<TfrmRiepGiornalieroReg>(salesYear)); }},
          {"monthly sales summary", "Vendite_Mensili.xls",
           [salesYear](int& rows) { runExport<TfrmRiepMensileReg>(rows, summaryOf<TfrmRiepMensileReg>(salesYear)); }},
          {"yearly sales summary", "Vendite_Annuali.xls",
           [salesYear](int& rows) { runExport<TfrmRiepAnnualeReg>(rows, summaryOf<TfrmRiepAnnualeReg>(salesYear)); }}}});
    archives.push_back(
        {scheduleYear, Layouts::scadenza(), [today](Record& record, int i, int count) { fillEntry(record, i, count, today); },
         {{"yearly schedule", "Scadenzario_e_Appuntamenti.xls", [](int& rows) { runExport<TfrmExpScadenzario>(rows); }},
          {"imminent deadlines", "Scadenze_Imminenti.xls", [](int& rows) { runExport<TfrmExpImminenti>(rows); }},
          {"daily deadlines", "Scadenze_Giornaliere.xls", [](int& rows) { runExport<TfrmExpGiornaliere>(rows); }},
          {"monthly deadlines", "Scadenze_Mensili.xls", [](int& rows) { runExport<TfrmExpMensili>(rows); }}}});

    std::printf("%-22s %8s %8s %9s %9s %9s %9s %7s %8s %8s\n", "export", "records", "rows", "read ms", "sync ms",
                "limit ms", "export ms", "ratio", "peak MB", "xls MB");
    const QString scratch = archivePath(QStringLiteral("synced.bin"));
    for (const int count : Bench::sizes(argc, argv)) {
        for (const Archive& archive : archives) {
            if (!Bench::writeRecords(archive.path, archive.layout, count,
                                     [&](Record& record, int i) { archive.fill(record, i, count); })) {
                return 1;
            }
            Bench::readWhole(archive.path);
            const double raw = Bench::bestMs([&] { Bench::readWhole(archive.path); });
            for (const Case& one : archive.cases) {
                int rows = 0;
                Bench::resetPeakMemory();
                const double ms = Bench::bestMs([&] { one.run(rows); }, WriteRounds);
                const double peak = Bench::peakMemoryMb();
                const qint64 bytes = QFile(archivePath(QString::fromLatin1(one.sheet))).size();
                const double sync = syncedWriteMs(scratch, bytes);
                std::printf("%-22s %8d %8d %9.1f %9.1f %9.1f %9.1f %7.2f %8.1f %8.1f\n", one.name, count, rows, raw,
                            sync, raw + sync, ms, ms / (raw + sync), peak, double(bytes) / 1e6);
                std::fflush(stdout);
            }
            QFile::remove(archive.path);
        }
    }
    QFile::remove(scratch);
    frmScadenzario = nullptr;
    frmRegistro = nullptr;
    return 0;
}
