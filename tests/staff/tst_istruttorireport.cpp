/*
 * Exercises the staff card's printout from end to end. staffCardContent turns the card's on-screen
 * controls into a titled list of captioned rows, and staffCardDocument lays those rows out as a
 * one-page template measured in millimetres. The card's print and preview commands first run a
 * confirmation dialog, then the test platform writes the page to a numbered PDF. Each test gets a
 * fresh TestPlatform with a fixed clock and a shown card published through the frmIstruttori
 * global, and each answers dialogs through a driver callback that must be set before a command is
 * clicked. The PDF checks call poppler's pdfinfo and pdftotext, and the test skips them when those
 * tools are absent.
 */
#include "shell/startup.h"
#include "staff/istruttori.h"
#include "staff/stampaistruttore.h"
#include "support/testplatform.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The 41 row captions of the printout, written out by hand, top to bottom.
const char* const rowTitles[] = {
    "Cognome e nome:", "Codice fiscale:", "Sesso:", "Data di nascita:", "Comune di nascita:", "Partita IVA:",
    "Via e numero civico:", "CAP:", "Comune di residenza:", "Stato civile:", "Giorni e orari disponibilità:",
    "Recapito preferenziale:", "Tel. casa:", "Tel cellulare:", "Tel. ufficio:", "Fax:", "E-mail:",
    "Qualifica principale:", "Altri titoli:", "IBAN:", "Intestatario C/C:", "Banca:", "Carta di credito n.",
    "Scadenza carta di credito:", "Equipaggiamento assegnato:", "Modalità di pagamento:", "Note:",
    "Tipo documento:", "Numero documento:", "Ente di rilascio:", "Data di rilascio:", "Data di scadenza:",
    "Mansione:", "Categoria:", "Livello:", "Tipo di contratto:", "Data assunzione:", "Prossima scadenza:",
    "Compenso totale: €", "Frazionamento:", "Importo rata: €",
};

// What the user typed on the card, not saved, some of it with blanks around.
const QList<QPair<const char*, QString>> typed = {
    {"txtCognome", QStringLiteral(" VERDI ")},  {"txtNome", QStringLiteral("ANNA")},
    {"txtCodFisc", QStringLiteral("VRDNNA80A41H501X")}, {"txtSesso", QStringLiteral("F")},
    {"txtComuneNasc", QStringLiteral("ROMA")},  {"txtProvNasc", QStringLiteral("RM")},
    {"txtComuneRes", QStringLiteral("TORINO")}, {"txtProvRes", QStringLiteral("TO")},
    {"txtTelCel", QStringLiteral("3331234567")}, {"txtCodice", QStringLiteral("OPERATRICE")},
    {"txtAcquisto", QStringLiteral("TEMPO DETERMINATO")}, {"txtDecorrenza", QStringLiteral("01/03/2026")},
    {"txtScadenza", QStringLiteral("28/02/2027")}, {"txtPreavviso", QStringLiteral("987")},
    {"txtTotale", QStringLiteral("12000,00")}, {"txtRata", QStringLiteral("1000,00")},
    {"txtNote", QStringLiteral("TURNO SERALE")},
};

// Runs the tool synchronously, waits up to 30 seconds and returns whatever standard output it
// produced, decoded as UTF-8. Callers pass this output as the failure message, so an unexpected
// result can be read in the test log.
QString poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Only the fixed /usr/bin paths are checked, so tools installed anywhere else still make the PDF
// test skip.
bool popplerInstalled()
{
    return QFile::exists(QStringLiteral("/usr/bin/pdftotext")) && QFile::exists(QStringLiteral("/usr/bin/pdfinfo"));
}

} // namespace

class TestIstruttoriReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newCardGivesFortyOneRows();
    void typedCardFillsItsRows();
    void templateGeometry();
    void printAndPreviewThroughTheirDialogs_data();
    void printAndPreviewThroughTheirDialogs();
    void dialogTexts_data();
    void dialogTexts();
    void cancelPrintsNothing();
    void failingPrinterShowsAnError_data();
    void failingPrinterShowsAnError();

private:
    void type();
    // Runs the card's command and, in its dialog, clicks `button`.
    void runDialog(const char* command, const char* button);

    // Created first in init and reset last in cleanup, so the card is always built and destroyed
    // while the platform, with its clock and dialog driver, exists.
    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<TfrmIstruttori> m_card;
};

void TestIstruttoriReport::init()
{
    // The fixed clock, 12/12/2026 10:30:45, is what the empty card's date rows 37 and 38 and the
    // printed footer are expected to show.
    m_platform = std::make_unique<TestPlatform>(QDateTime(QDate(2026, 12, 12), QTime(10, 30, 45)));
    installArchiveDialogs();
    m_card = std::make_unique<TfrmIstruttori>();
    m_card->show();
    // Publishes this card through the global, and cleanup clears it before the card is destroyed
    // so it never points at a freed card.
    frmIstruttori = m_card.get();
}

void TestIstruttoriReport::cleanup()
{
    frmIstruttori = nullptr;
    m_card.reset();
    m_platform.reset();
}

// Every name in typed must be a QComboBox or a QLineEdit on the card. Combo boxes get edit text,
// and anything else is cast to QLineEdit, so the cast must not come back null.
void TestIstruttoriReport::type()
{
    for (const auto& [control, text] : typed) {
        QWidget* widget = m_card->findChild<QWidget*>(QString::fromLatin1(control));
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            combo->setEditText(text);
        } else {
            qobject_cast<QLineEdit*>(widget)->setText(text);
        }
    }
}

// The driver captures the button name by value because it runs later, inside the command's click.
// A QVERIFY2 failure there returns only from the lambda, but it still fails the test.
void TestIstruttoriReport::runDialog(const char* command, const char* button)
{
    m_platform->dialogDriver = [button](QDialog* dialog) {
        auto* target = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY2(target, button);
        target->click();
    };
    // The command opens its dialog while click() runs, which is why the driver has to be installed
    // before this call.
    m_card->findChild<QAbstractButton*>(QString::fromLatin1(command))->click();
}

// A new, empty card: empty values, a single blank where two controls are joined, today's dates
// and the zero amounts; the notice days appear nowhere.
void TestIstruttoriReport::newCardGivesFortyOneRows()
{
    const CardReportContent content = staffCardContent(*m_card);
    QCOMPARE(content.title, QStringLiteral("SCHEDA INFORMATIVA DIPENDENTE"));
    QCOMPARE(content.rows.size(), qsizetype(std::size(rowTitles)));
    for (qsizetype i = 0; i < content.rows.size(); ++i) {
        const int row = int(i) + 1;
        QCOMPARE(content.rows.at(i).title, QString::fromUtf8(rowTitles[i]));
        // Row numbers are 1-based: i = 4 gives row 5, "Comune di nascita:", whose two empty joined
        // controls produce " ". i = 36 gives row 37, which shows the clock's date.
        const QString expected = row == 1 || row == 5 || row == 9 ? QStringLiteral(" ")
            : row == 37 || row == 38                               ? QStringLiteral("12/12/2026")
            : row == 39 || row == 41                               ? QStringLiteral("0,00")
                                                                   : QString();
        // QVERIFY2 is used instead of QCOMPARE so that a failure reports which row number
        // differed.
        QVERIFY2(content.rows.at(i).value == expected, qPrintable(QString::number(row)));
    }
}

void TestIstruttoriReport::typedCardFillsItsRows()
{
    // The surname is typed as " VERDI " with blanks around it, yet row 1 must read "VERDI ANNA",
    // so each part is trimmed before the two are joined.
    type();
    const CardReportContent content = staffCardContent(*m_card);
    const QList<QPair<int, QString>> expected = {
        {1, QStringLiteral("VERDI ANNA")}, {2, QStringLiteral("VRDNNA80A41H501X")}, {3, QStringLiteral("F")},
        {5, QStringLiteral("ROMA RM")},   {9, QStringLiteral("TORINO TO")},        {14, QStringLiteral("3331234567")},
        {27, QStringLiteral("TURNO SERALE")}, {33, QStringLiteral("OPERATRICE")},
        {36, QStringLiteral("TEMPO DETERMINATO")}, {37, QStringLiteral("01/03/2026")},
        {38, QStringLiteral("28/02/2027")}, {39, QStringLiteral("12000,00")}, {41, QStringLiteral("1000,00")},
    };
    for (const auto& [row, value] : expected) {
        QCOMPARE(content.rows.at(row - 1).value, value);
    }
    // "987" is typed into txtPreavviso, and the notice days must not leak into any row value, even
    // as a substring.
    for (const CardRow& row : content.rows) {
        QVERIFY(!row.value.contains(QStringLiteral("987")));
    }
}

// The template's places in millimetres: the title band, row frames 5 mm apart from 7 mm, captions
// and values half a millimetre inside them, the divider down to the foot of row 41, the footer band.
void TestIstruttoriReport::templateGeometry()
{
    // The document gets its own time, 02/01/2026 08:05:09, which differs from the platform clock,
    // so the footer check proves the passed time is what gets printed.
    const Report::Document document = staffCardDocument(staffCardContent(*m_card), QDateTime(QDate(2026, 1, 2),
                                                                                              QTime(8, 5, 9)));
    QCOMPARE(document.name, QStringLiteral("Scheda Dipendente"));
    QCOMPARE(document.author, QStringLiteral("Brennivo"));
    QCOMPARE(document.setup.paper, QPageSize::A4);
    QCOMPARE(document.setup.orientation, QPageLayout::Portrait);
    QCOMPARE(document.setup.marginMm, 10.0);
    QCOMPARE(document.pages.size(), 1);
    const Report::Page& page = document.pages.first();
    // One is added to each edge before qFuzzyCompare because qFuzzyCompare cannot match an exact
    // zero, such as the divider line's width of 0.
    auto find = [&page](Report::Item::Kind kind, const QRectF& mm) {
        return std::any_of(page.begin(), page.end(), [&](const Report::Item& item) {
            return item.kind == kind && qFuzzyCompare(item.mm.left() + 1, mm.left() + 1)
                && qFuzzyCompare(item.mm.top() + 1, mm.top() + 1) && qFuzzyCompare(item.mm.width() + 1, mm.width() + 1)
                && qFuzzyCompare(item.mm.height() + 1, mm.height() + 1);
        });
    };
    using K = Report::Item::Kind;
    QVERIFY(find(K::Shape, QRectF(1.0, 1.0, 188.0, 5.8)));
    QVERIFY(find(K::Text, QRectF(2.0, 2.0, 185.8, 4.2)));
    // Row n's frame starts at top 7 + 5 × (n − 1), so row 1 is at 7 and row 41 at 7 + 200 = 207,
    // which the next three checks use.
    QVERIFY(find(K::Shape, QRectF(1.0, 7.0, 188.0, 4.6)));
    QVERIFY(find(K::Shape, QRectF(1.0, 207.0, 188.0, 4.6)));
    QVERIFY(find(K::Text, QRectF(2.0, 207.5, 37.8, 3.5)));
    QVERIFY(find(K::Text, QRectF(44.0, 207.5, 144.0, 3.5)));
    // The divider at x = 42 runs from 7 down to 7 + 204.6 = 211.6, the foot of row 41 (207 + 4.6).
    QVERIFY(find(K::Line, QRectF(42.0, 7.0, 0.0, 204.6)));
    QVERIFY(find(K::Shape, QRectF(1.0, 217.0, 188.0, 5.8)));
    QVERIFY(find(K::Text, QRectF(2.0, 218.0, 185.8, 4.2)));
    // Two title items (band and text), three per row (frame, caption, value), one divider and two
    // footer items give 128 items in all.
    QCOMPARE(page.size(), 2 + 41 * 3 + 1 + 2);
    const auto footer = std::find_if(page.begin(), page.end(), [](const Report::Item& item) {
        return item.text.startsWith(QStringLiteral("Stampa eseguita"));
    });
    QVERIFY(footer != page.end());
    QCOMPARE(footer->text, QStringLiteral("Stampa eseguita in data 02/01/2026 alle ore 08:05:09"));
    QCOMPARE(footer->font.points, 8.0);
    // The title band and the title text are expected to be the first two items: the band carries
    // the fill colour and the text has a default, invalid QColor.
    QCOMPARE(page.at(1).fill, QColor());
    QCOMPARE(page.at(0).fill, QColor(0xB0, 0xC4, 0xDE));
}

void TestIstruttoriReport::printAndPreviewThroughTheirDialogs_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("previews");
    // The previews column is the number of previews the platform must report, 0 for a plain print
    // and 1 for a preview.
    QTest::newRow("Stampa") << QByteArray("cmdStampa") << 0;
    QTest::newRow("Anteprima") << QByteArray("cmdAnteprima") << 1;
}

// The test platform's printer and preview write their pages into printed-1.pdf: one A4 portrait
// page with the 41 captions and the card as it stands on screen, saved or not.
void TestIstruttoriReport::printAndPreviewThroughTheirDialogs()
{
    if (!popplerInstalled()) {
        QSKIP("poppler-utils is not installed");
    }
    QFETCH(QByteArray, command);
    QFETCH(int, previews);
    type();
    // Both commands are confirmed through a button named btnStampa; in the preview dialog that
    // button reads "Mostra anteprima", as the dialogTexts data shows.
    runDialog(command.constData(), "btnStampa");

    QCOMPARE(m_platform->previewsShown, previews);
    // A successful run shows no message box at all.
    QVERIFY(m_platform->boxes.isEmpty());
    // printed-1.pdf is the first file this fresh platform writes.
    const QString path = m_platform->dataPath(QStringLiteral("printed-1.pdf"));
    const QString info = poppler(QStringLiteral("/usr/bin/pdfinfo"), {path});
    // pdfinfo pads its labels with blanks, so the exact spacing is part of the match; 595 x 842
    // points is A4.
    QVERIFY2(info.contains(QStringLiteral("Pages:           1\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Page size:       595 x 842 pts (A4)")), qPrintable(info));
    const QString text = poppler(QStringLiteral("/usr/bin/pdftotext"), {path, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("SCHEDA INFORMATIVA DIPENDENTE")), qPrintable(text));
    for (const char* title : rowTitles) {
        QVERIFY2(text.contains(QString::fromUtf8(title)), title);
    }
    for (const QString& value : {QStringLiteral("VERDI ANNA"), QStringLiteral("ROMA RM"), QStringLiteral("TORINO TO"),
                                 QStringLiteral("TEMPO DETERMINATO"), QStringLiteral("28/02/2027"),
                                 QStringLiteral("12000,00")}) {
        QVERIFY2(text.contains(value), qPrintable(value));
    }
    QVERIFY(!text.contains(QStringLiteral("987")));
    // The footer takes the platform clock set in init, not the time used by templateGeometry.
    QVERIFY(text.contains(QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:45")));
    // Exactly one dialog went through the platform for the whole command.
    QCOMPARE(m_platform->dialogClasses.size(), 1);
    // The card is not changed.
    QCOMPARE(m_card->controlText(QStringLiteral("txtCognome")), QStringLiteral("VERDI"));
}

void TestIstruttoriReport::dialogTexts_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("button");
    // Both captions begin with a blank, and the explanations keep their \n breaks. fromUtf8 is
    // used here because the print text contains an accented letter.
    QTest::newRow("print") << QByteArray("cmdStampa") << " Stampa scheda" << "Stampa scheda corrente"
                           << QString::fromUtf8("Questa operazione provvederà a\nstampare la scheda corrente su "
                                                "carta\ncon i dati immessi dall'utente.\nPremere il pulsante Stampa "
                                                "per\ndare avvio alla stampa oppure\npremere Annulla per "
                                                "annullare\nl'operazione.")
                           << "Stampa";
    QTest::newRow("preview") << QByteArray("cmdAnteprima") << " Anteprima di stampa" << "Anteprima di stampa"
                             << QStringLiteral("Questa operazione consente di\nvisualizzare in anteprima i dati "
                                               "che\nappariranno in stampa.\nFare clic su Mostra anteprima\nper "
                                               "visualizzare il documento\nsullo schermo prima di eseguire\nla "
                                               "stampa su carta.")
                             << "Mostra anteprima";
}

void TestIstruttoriReport::dialogTexts()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QString, explanation);
    QFETCH(QString, button);
    QStringList seen;
    // The driver only records what the dialog shows and clicks nothing. If the parent check fails,
    // the lambda returns early with seen empty, so the final comparison fails as well.
    m_platform->dialogDriver = [&](QDialog* dialog) {
        QCOMPARE(dialog->parent(), m_card.get());
        seen << dialog->windowTitle() << dialog->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text()
             << dialog->findChild<QLabel*>(QStringLiteral("lblSpiegazione"))->text()
             << dialog->findChild<QPushButton*>(QStringLiteral("btnAnnulla"))->text()
             << dialog->findChild<QPushButton*>(QStringLiteral("btnStampa"))->text();
    };
    m_card->findChild<QAbstractButton*>(QString::fromLatin1(command))->click();
    QCOMPARE(seen, (QStringList{caption, title, explanation, QStringLiteral("Annulla"), button}));
}

// "Annulla" closes without printing; a cancelled print dialog prints nothing and says nothing.
void TestIstruttoriReport::cancelPrintsNothing()
{
    // Three cancel paths are run in turn on the same card: Annulla in each confirmation dialog,
    // then a confirmed print whose printer dialog is refused.
    runDialog("cmdStampa", "btnAnnulla");
    runDialog("cmdAnteprima", "btnAnnulla");
    // With printerAccepted false, the platform's printer dialog reports a cancel after btnStampa
    // has been clicked.
    m_platform->printerAccepted = false;
    runDialog("cmdStampa", "btnStampa");
    QCOMPARE(m_platform->previewsShown, 0);
    QVERIFY(m_platform->boxes.isEmpty());
    // An empty data folder shows that none of the three paths wrote a PDF.
    QCOMPARE(QDir(m_platform->dataFolder()).entryList(QDir::Files), QStringList());
}

void TestIstruttoriReport::failingPrinterShowsAnError_data()
{
    // Reuses the same two rows, so both print and preview are tried against a failing printer.
    printAndPreviewThroughTheirDialogs_data();
}

// A folder named like the printer's file makes the printer fail: one error box, no success, and
// the program goes on (the card can print again afterwards).
void TestIstruttoriReport::failingPrinterShowsAnError()
{
    QFETCH(QByteArray, command);
    QFETCH(int, previews);
    // A directory already at the output file's path means the first PDF cannot be written.
    QVERIFY(QDir(m_platform->dataFolder()).mkdir(QStringLiteral("printed-1.pdf")));
    runDialog(command.constData(), "btnStampa");
    // The preview count is the same as on success, so the preview still counts as shown when the
    // write fails.
    QCOMPARE(m_platform->previewsShown, previews);
    QCOMPARE(m_platform->boxes.size(), 1);
    QCOMPARE(m_platform->lastBox().kind, Platform::BoxKind::Error);
    QVERIFY(m_platform->lastBox().text.startsWith(QStringLiteral("Attenzione: non \u00e8 stato possibile stampare")));

    // The second attempt leaves the box count at 1, so no new error appears, and it writes
    // printed-2.pdf, because the numbering moved past the failed printed-1.
    runDialog(command.constData(), "btnStampa");
    QCOMPARE(m_platform->boxes.size(), 1);
    QVERIFY(QFile::exists(m_platform->dataPath(QStringLiteral("printed-2.pdf"))));
}

QTEST_MAIN(TestIstruttoriReport)
#include "tst_istruttorireport.moc"
