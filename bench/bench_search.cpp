// The long sorted lists of every archive at 25,000 and 100,000 records (and 400,000 with --large):
// each search with every criterion blank (the whole archive listed, sorted and shown) and each list
// form over the same file (customers to call back, products below minimum, contracts to renew, the
// three appointment and payment lists), next to a plain read of the record file. A step runs as the
// user's click runs it: the search form's "Cerca", or the list form made and shown, and then the
// events that lay out and paint the list. Each line gives the best of three runs, its ratio to the
// read and the peak memory of the step. The ratios should stay about the same as the archive grows;
// a quadratic step would make them climb with the size. Then one pick of the middle customer.
#include "bench/benchsupport.h"
#include "common/core/yearfiles.h"
#include "common/ui/platform.h"
#include "customers/clienti.h"
#include "customers/ricontatta.h"
#include "customers/trovaclienti.h"
#include "sales/registro.h"
#include "sales/trovaregistro.h"
#include "scheduler/scadenzario.h"
#include "scheduler/schedulelists.h"
#include "scheduler/trovascadenzario.h"
#include "staff/darinnovare.h"
#include "staff/trovaistruttori.h"
#include "warehouse/sottoscorta.h"
#include "warehouse/trovamagazzino.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

using Bench::elapsedMs;

// Names in mixed letter case, some accented, so that the case-free order has work to do.
const char* const Surnames[] = {"Rossi", "de Luca", "BIANCHI", "D'Angelo", "ferrari", "\u00c0lvarez", "Esposito",
                                "rizzo"};
const char* const GivenNames[] = {"Mario", "anna", "Luca", "\u00c8lia", "GIULIA"};

// The i-th record's number, out of file order, so that the sort has work to do.
QString scattered(int i, int count)
{
    return QString::number(qint64(i) * 7919 % count);
}

QString personName(int i, int count)
{
    return QString::fromUtf8(Surnames[i % 8]) + u' ' + QString::fromUtf8(GivenNames[i % 5]) + u' ' + scattered(i, count);
}

QString dayOf(QDate date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

void fillCustomer(Record& record, int i, int count)
{
    record.setText("Cliente", personName(i, count));
    record.setText("Recapito", QStringLiteral("Ufficio"));
    record.setText("ComuneRes", QStringLiteral("Milano"));
    record.setText("CodFisc", QStringLiteral("RSSMRA70B01F205X"));
    record.setText("Occupazione", QStringLiteral("Impiegato"));
    record.setText("Prodotti", QStringLiteral("Polizza vita e assicurazione casa"));
    record.setText("Zona", QStringLiteral("Zona ") + QString::number(i % 17));
    record.setText("Questioni", QStringLiteral("Richiamare per il rinnovo"));
    record.setText("Note", QStringLiteral("Nessuna nota particolare"));
    record.setText("Ricontatta", i % 3 == 0 ? QStringLiteral("S\u00ec") : QStringLiteral("No"));
}

void fillProduct(Record& record, int i, int count)
{
    record.setText("Codice", (i % 2 ? QStringLiteral("art ") : QStringLiteral("ART-")) + scattered(i, count));
    record.setText("Marca", QStringLiteral("Marca ") + QString::number(i % 23));
    record.setText("Modello", QStringLiteral("Modello ") + QString::number(i % 101));
    record.setText("Descrizione", QStringLiteral("Trapano a percussione con valigetta"));
    record.setText("Costo", QStringLiteral("12,50"));
    record.setText("Giacenza", QString::number(i % 30));
    record.setText("Sottoscorta", QStringLiteral("9"));
    record.setText("Note", QStringLiteral("Nessuna nota particolare"));
}

void fillPerson(Record& record, int i, int count)
{
    record.setText("Cognome", QString::fromUtf8(Surnames[i % 8]) + u' ' + scattered(i, count));
    record.setText("Nome", QString::fromUtf8(GivenNames[i % 5]));
    record.setText("CodFisc", QStringLiteral("RSSMRA70B01F205X"));
    record.setText("Codice", QStringLiteral("Agente"));
    record.setText("Recapito", QStringLiteral("Cellulare"));
    record.setText("Note", QStringLiteral("Nessuna nota"));
    record.setText("Acquisto", QStringLiteral("Tempo determinato"));
    record.setText("Scadenza", dayOf(Platform::today().addDays(i % 60 - 20)));
    record.setText("Preavviso", QStringLiteral("10"));
    record.setText("Totale", QStringLiteral("12000,00"));
    record.setText("Rata", QStringLiteral("1000,00"));
}

void fillSale(Record& record, int i, int count, int year)
{
    const int day = int(qint64(i) * 7919 % count % 365);
    record.setText("DataRit", dayOf(QDate(year, 1, 1).addDays(day)));
    record.setText("OraRit", QStringLiteral("%1:30").arg(8 + i % 10, 2, 10, QLatin1Char('0')));
    record.setText("Codice", QStringLiteral("ART-") + QString::number(i % 500));
    record.setText("Importo", QStringLiteral("450,00"));
    record.setText("Cliente", personName(i, count));
    record.setText("CodFisc", QStringLiteral("RSSMRA70B01F205X"));
    record.setText("Recapito", QStringLiteral("Ufficio"));
}

void fillEntry(Record& record, int i, int count, int year)
{
    const QDate due = QDate(year, 1, 1).addDays(int(qint64(i) * 7919 % count % 365));
    record.setText("Data", dayOf(due));
    record.setText("Ora", QStringLiteral("%1:15").arg(8 + i % 10, 2, 10, QLatin1Char('0')));
    record.setText("Pagatore", personName(i, count));
    record.setText("Beneficiario", QStringLiteral("Verdi Luca"));
    record.setText("Dettagli", QStringLiteral("Rinnovo contratto numero ") + scattered(i, count));
    record.setText("Costo", QStringLiteral("150,00"));
    record.setText("DaConfermare", i % 2 ? QStringLiteral("S\u00ec") : QStringLiteral("No"));
    record.setText("Effettuata", i % 3 ? QStringLiteral("S\u00ec") : QStringLiteral("No"));
}

// The peak memory of the next step alone: the kernel's high-water mark of this process is reset.
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The search with every criterion blank: the time of "Cerca" clicked and the list laid out and
// painted, the number of lines in `listed`.
template <typename SearchForm>
double blankSearch(const char* tag, qsizetype& listed)
{
    SearchForm form(nullptr);
    form.lblMemory->setText(QString::fromLatin1(tag));
    form.show();
    const double ms = elapsedMs([&] {
        form.btnCerca->click();
        QApplication::processEvents();
    });
    listed = form.results()->lines().size();
    return ms;
}

// The time of a list form made and shown (which fills it), laid out and painted; closing it is not
// part of the step.
template <typename ListWindow>
double shownList(qsizetype& listed)
{
    std::unique_ptr<ListWindow> form;
    const double ms = elapsedMs([&] {
        form = std::make_unique<ListWindow>(nullptr);
        form->show();
        QApplication::processEvents();
    });
    listed = form->results()->lines().size();
    return ms;
}

struct ListStep {
    const char* name;
    double (*run)(qsizetype& listed);
    bool everyRecord;   // a blank search must list every record
};

struct Archive {
    const char* name;
    QString (*path)();
    const RecordLayout& (*layout)();
    void (*fill)(Record& record, int i, int count);
    std::vector<ListStep> steps;
};

int currentYear()
{
    return Platform::today().year();
}

// The pick of the middle line of a full customer list into the customer card.
double pickMiddleCustomer()
{
    TfrmTrovaClienti form(nullptr);
    form.lblMemory->setText(QStringLiteral("clienti"));
    form.show();
    form.btnCerca->click();
    ResultList* results = form.results();
    results->setSelectedIndex(int(results->lines().size() / 2));
    const QModelIndex middle = results->lstRecords->model()->index(results->selectedIndex(), 0);
    const QPoint at = results->lstRecords->visualRect(middle).center();
    return elapsedMs([&] {
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, results->lstRecords->viewport()->mapToGlobal(at),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(results->lstRecords->viewport(), &doubleClick);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::FormsRun run(argc, argv);
    if (!run.ready()) {
        return 1;
    }
    // The long-lived cards the lists read from or write into, the year registers open on this year.
    TfrmClienti customerCard;
    frmClienti = &customerCard;
    TfrmRegistro saleCard;
    frmRegistro = &saleCard;
    saleCard.openYear(CalendarYear::of(Platform::today()));
    auto scheduler = std::make_unique<TfrmScadenzario>();
    frmScadenzario = scheduler.get();
    scheduler->show();
    scheduler->findChild<QPushButton*>(QStringLiteral("btnApri"))->click();

    const Archive archives[] = {
        {"customers", &ArchiveFiles::clientiPath, &Layouts::cliente, &fillCustomer,
         {{"search", [](qsizetype& listed) { return blankSearch<TfrmTrovaClienti>("clienti", listed); }, true}, {"to call back", &shownList<TfrmRicontatta>, false}}},
        {"warehouse", &ArchiveFiles::magazzinoPath, &Layouts::articolo, &fillProduct,
         {{"search", [](qsizetype& listed) { return blankSearch<TfrmTrovaMagazzino>("magazzino", listed); }, true}, {"below minimum", &shownList<TfrmSottoscorta>, false}}},
        {"staff", &ArchiveFiles::dipendentiPath, &Layouts::dipendente, &fillPerson,
         {{"search", [](qsizetype& listed) { return blankSearch<TfrmTrovaIstruttori>("istruttori", listed); }, true}, {"to renew", &shownList<TfrmDaRinnovare>, false}}},
        {"sales", [] { return frmRegistro->yearFilePath(); }, &Layouts::vendita,
         [](Record& record, int i, int count) { fillSale(record, i, count, currentYear()); },
         {{"search", [](qsizetype& listed) { return blankSearch<TfrmTrovaRegistro>("registro", listed); }, true}}},
        {"schedule", [] { return frmScadenzario->openYearFile(); }, &Layouts::scadenza,
         [](Record& record, int i, int count) { fillEntry(record, i, count, currentYear()); },
         {{"search", [](qsizetype& listed) { return blankSearch<TfrmTrovaScadenzario>("Scadenzario", listed); }, true},
          {"to confirm", &shownList<TfrmDaConfermare>, false},
          {"payments to make", &shownList<TfrmConfermati>, false},
          {"payments made", &shownList<TfrmNonConfermati>, false}}},
    };

    std::printf("%-28s %8s %8s %9s %7s %8s %8s\n", "list", "records", "read ms", "list ms", "ratio", "listed",
                "peak MB");
    for (const int count : Bench::sizes(argc, argv)) {
        for (const Archive& archive : archives) {
            const QString path = archive.path();
            const auto fill = [&archive, count](Record& record, int i) { archive.fill(record, i, count); };
            if (!Bench::writeRecords(path, archive.layout(), count, fill)) {
                return 1;
            }
            Bench::readWhole(path);
            const double raw = Bench::bestMs([&] { Bench::readWhole(path); });
            for (const ListStep& step : archive.steps) {
                qsizetype listed = 0;
                resetPeakMemory();
                const double ms = Bench::bestTimed([&] { return step.run(listed); });
                if (step.everyRecord && listed != count) {
                    std::fprintf(stderr, "the %s %s listed %lld records instead of %d\n", archive.name, step.name,
                                 qlonglong(listed), count);
                    return 1;
                }
                const QString name = QString::fromLatin1(archive.name) + u' ' + QString::fromLatin1(step.name);
                std::printf("%-28s %8d %8.1f %9.1f %7.2f %8lld %8.0f\n", qPrintable(name), count, raw, ms, ms / raw,
                            qlonglong(listed), Bench::peakMemoryMb());
            }
            if (std::strcmp(archive.name, "customers") == 0) {
                const double picked = pickMiddleCustomer();
                if (customerCard.position().isEmpty()) {
                    std::fprintf(stderr, "the pick loaded no customer\n");
                    return 1;
                }
                std::printf("%-28s %8d %8.1f %9.1f %7.2f\n", "customers pick", count, raw, picked, picked / raw);
            }
            QFile::remove(path);
        }
    }
    frmScadenzario = nullptr;
    frmRegistro = nullptr;
    frmClienti = nullptr;
    return 0;
}
