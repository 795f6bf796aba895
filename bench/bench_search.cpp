// The customer search at 25,000, 50,000 and 100,000 customers: all criteria blank (every customer
// listed, sorted and shown) and two criteria filled, then the pick of one line (a whole scan that
// rebuilds every line), each next to a plain read of the same customer file. The ratios should stay
// about the same as the archive grows; a quadratic step would make them climb with the size.
#include "bench/benchsupport.h"
#include "customers/clienti.h"
#include "customers/trovaclienti.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdio>

namespace {

using Bench::elapsedMs;

// Names are not in file order, so the sort has work to do.
void fillCustomer(Record& record, int i, int count)
{
    const QString n = QString::number((i * 7919) % count);
    record.setText("Cliente", QStringLiteral("Cliente numero ") + n);
    record.setText("Recapito", QStringLiteral("Ufficio"));
    record.setText("ComuneRes", QStringLiteral("Milano"));
    record.setText("CodFisc", QStringLiteral("RSSMRA70B01F205X"));
    record.setText("Occupazione", QStringLiteral("Impiegato"));
    record.setText("Prodotti", QStringLiteral("Polizza vita e assicurazione casa"));
    record.setText("Zona", QStringLiteral("Zona ") + QString::number(i % 17));
    record.setText("Questioni", QStringLiteral("Richiamare per il rinnovo"));
    record.setText("Note", QStringLiteral("Nessuna nota particolare"));
}

// The pick of the middle line of a full list into the customer card.
double pick()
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
    TfrmClienti card;
    frmClienti = &card;
    const QString customers = archivePath(QString::fromLatin1(ArchiveFiles::clienti));

    std::printf("%10s %12s %10s %8s %12s %8s %8s %10s %8s\n", "customers", "raw read ms", "blank ms", "ratio",
                "two crit ms", "ratio", "found", "pick ms", "ratio");
    for (const int count : {25000, 50000, 100000}) {
        const double raw = Bench::writeWarmFile(customers, Layouts::cliente(), count,
                                                [count](Record& record, int i) { fillCustomer(record, i, count); });
        const double blank = Bench::timedBlankSearch<TfrmTrovaClienti>(QStringLiteral("clienti"), count);
        if (raw < 0 || blank < 0) {
            return 1;
        }
        qsizetype found = 0;
        const Bench::Criteria twoCriteria = {{"txtCliente", QStringLiteral("NUMERO 1")},
                                             {"txtZona", QStringLiteral("zona 3")}};
        const double two = Bench::timedSearch<TfrmTrovaClienti>(QStringLiteral("clienti"), twoCriteria, found);
        const double picked = pick();
        if (card.position().isEmpty()) {
            std::fprintf(stderr, "the pick loaded no customer\n");
            return 1;
        }

        std::printf("%10d %12.1f %10.1f %8.1f %12.1f %8.1f %8lld %10.1f %8.1f\n", count, raw, blank, blank / raw, two,
                    two / raw, qlonglong(found), picked, picked / raw);
    }
    frmClienti = nullptr;
    return 0;
}
