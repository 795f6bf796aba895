// The customer search at 25,000, 50,000 and 100,000 customers: all criteria blank (every customer
// listed, sorted and shown) and two criteria filled, then the pick of one line (a whole scan that
// rebuilds every line), each next to a plain read of the same customer file. The ratios should stay
// about the same as the archive grows; a quadratic step would make them climb with the size.
#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "customers/clienti.h"
#include "customers/trovaclienti.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// A customer file of `count` records, written in one go; names are not in file order, so the sort
// has work to do.
bool writeCustomers(const QString& path, int count)
{
    const RecordLayout& layout = Layouts::cliente();
    Record record(layout);
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * layout.size());
    for (int i = 1; i <= count; ++i) {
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
        bytes.append(record.bytes());
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

double elapsedMs(const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

double rawRead(const QString& path)
{
    return elapsedMs([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        QByteArray block(1 << 20, Qt::Uninitialized);
        while (file.read(block.data(), block.size()) > 0) {
        }
    });
}

// Runs one search with the given criteria; returns its time, the number of lines in `found`.
double search(const std::vector<std::pair<const char*, QString>>& criteria, qsizetype& found)
{
    TfrmTrovaClienti form(nullptr);
    form.lblMemory->setText(QStringLiteral("clienti"));
    form.show();
    for (const auto& [edit, text] : criteria) {
        form.criterion(edit)->setText(text);
    }
    const double ms = elapsedMs([&] { form.btnCerca->click(); });
    found = form.results()->lines().size();
    return ms;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    setDataFolder(dir.path());
    TfrmClienti card;
    frmClienti = &card;
    const QString customers = archivePath(QString::fromLatin1(ArchiveFiles::clienti));

    std::printf("%10s %12s %10s %8s %12s %8s %8s %10s %8s\n", "customers", "raw read ms", "blank ms", "ratio",
                "two crit ms", "ratio", "found", "pick ms", "ratio");
    for (const int count : {25000, 50000, 100000}) {
        if (!writeCustomers(customers, count)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(customers));
            return 1;
        }
        rawRead(customers); // the same warm cache for every step
        const double raw = rawRead(customers);

        qsizetype listed = 0;
        const double blank = search({}, listed);
        if (listed != count) {
            std::fprintf(stderr, "the blank search listed %lld customers instead of %d\n", qlonglong(listed), count);
            return 1;
        }
        qsizetype found = 0;
        const double two = search({{"txtCliente", QStringLiteral("NUMERO 1")}, {"txtZona", QStringLiteral("zona 3")}},
                                  found);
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
