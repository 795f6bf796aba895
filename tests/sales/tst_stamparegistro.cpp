/*
 * Checks how a sale card of the 2016 register turns into a printed document. It covers the rows
 * taken from the card, the page layout in millimetres, the PDF text of a print and of a preview, a
 * printer that cannot be written, and cancelling. `Card` opens and fills the form on a
 * `TestPlatform`, and `press` clicks a card command, then a button inside the dialog that opens.
 * Printed pages land as `printed-1.pdf` in the platform's data folder and are read back through
 * pdftotext. The footer must read 12/12/2026 10:30:00, so the print takes its time from the test
 * platform, not from the wall clock.
 */
#include "common/core/yearfiles.h"
#include "sales/registro.h"
#include "sales/stamparegistro.h"
#include "support/testplatform.h"
#include "saletesting.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace SaleTesting;

namespace {

// Fixed path: the two tests that read a PDF skip when it is absent, the others do not need it.
const QString pdfToText = QStringLiteral("/usr/bin/pdftotext");

// Output "-" sends the text to standard output and `-layout` keeps each title beside its value;
// after 30 s it returns whatever has been written so far.
QString textOfPdf(const QString& path)
{
    QProcess poppler;
    poppler.start(pdfToText, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    poppler.waitForFinished(30000);
    return QString::fromUtf8(poppler.readAllStandardOutput());
}

// The sale card of the register 2016 showing a sale, saved or not.
struct Card {
    // Declared before `form`, so the platform is built first and destroyed last, outliving the
    // form that uses it.
    TestPlatform platform;
    TfrmRegistro form;

    Card()
    {
        // Code that reaches the card through the global pointer finds this form; the destructor
        // clears it while the form is still alive.
        frmRegistro = &form;
        // The optional from `fromText` is dereferenced unchecked, so the year text must parse.
        form.openYear(*CalendarYear::fromText(u"2016"));
        form.show();
        // The code's surrounding blanks check trimming; the zone is a field that is not among the
        // twelve rows, so the print test can prove it stays off the page.
        setTexts(&form, {{"txtGiornoRit", "07"}, {"txtMeseRit", "Luglio"}, {"txtOreRit", "09"},
                         {"txtMinutiRit", "05"}, {"txtCodice", " A12 "}, {"txtImporto", "150,00"},
                         {"txtTipologia", "Divano"}, {"txtDescrizione", "Divano a tre posti"},
                         {"txtConsegna", "A domicilio"}, {"txtPagamento", "Bonifico"},
                         {"txtCliente", "CLIENTE PROVA"}, {"txtCodFisc", "PRVCLN80A01H501U"},
                         {"txtRecapito", "Sera"}, {"txtTelCel", "333 1234567"}, {"txtEmail", "prova@posta.it"},
                         {"txtNote", "Consegna al piano"}, {"txtOperatore", "Bianchi Luca"},
                         {"txtZona", "ZONA-NON-STAMPATA"}});
    }
    ~Card() { frmRegistro = nullptr; }

    // Presses a button of the sale card that opens one of the two dialogs, and in it `button`.
    QStringList press(const char* command, const char* button)
    {
        QStringList shown;
        // The driver runs while the dialog is open, inside the click below, so `shown` and
        // `button` are still alive. It records the dialog's class, its title, and whether the
        // dialog is still visible after the click.
        platform.dialogDriver = [&](QDialog* dialog) {
            shown << dialog->metaObject()->className() << dialog->windowTitle();
            click(dialog, button);
            shown << (dialog->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
        };
        click(&form, command);
        return shown;
    }
};

// Both copies' rows, as the sale card above fills them.
const QStringList rowValues = {
    "Data vendita:",           "07 Luglio 2016 - Ora: 09:05",
    "Articolo acquistato:",    u8("Codice: A12 - Importo: € 150,00 - Tipologia: Divano"),
    "Descrizione:",            "Divano a tre posti",
    u8("Modalità di consegna:"), "A domicilio",
    u8("Modalità di pagamento:"), "Bonifico",
    "Cognome e nome cliente:", "CLIENTE PROVA",
    "Codice fiscale:",         "PRVCLN80A01H501U",
    "Recapito preferenziale:", "Sera",
    "Tel. cellulare:",         "333 1234567",
    "Indirizzo e-mail:",       "prova@posta.it",
    "Note:",                   "Consegna al piano",
    "Operatore / Agente:",     "Bianchi Luca",
};

} // namespace

class TestStampaRegistro : public QObject
{
    Q_OBJECT

private slots:
    void rowsFromTheCard();
    void documentLayout();
    void printedDocumentHoldsBothCopies();
    void previewPaintsTheDocument();
    void printerFailureShowsAnError_data();
    void printerFailureShowsAnError();
    void cancelClosesWithoutPrinting();
};

// The twelve rows of a copy from the card's controls, trimmed and joined as the document shows them.
void TestStampaRegistro::rowsFromTheCard()
{
    Card card;
    // The rows are built from a lookup by control name, here the form's own control texts.
    const QList<CardRow> rows = saleDocumentRows([&](const QString& name) { return card.form.controlText(name); });
    QStringList flat;
    for (const CardRow& row : rows) {
        flat << row.title << row.value;
    }
    QCOMPARE(flat, rowValues);
}

// One portrait A4 page: twelve framed rows per copy 5 mm apart, the firm's copy 108 mm below the
// customer's, the cut line at 95 mm with an arrow head at each end, the footer band at 270 mm.
void TestStampaRegistro::documentLayout()
{
    QList<CardRow> rows;
    // Distinct "valore N" texts let the loop below find each value cell.
    for (int i = 1; i <= 12; ++i) {
        rows.append({QStringLiteral("riga %1").arg(i), QStringLiteral("valore %1").arg(i)});
    }
    // Seconds are set so the footer's hh:mm:ss can be checked.
    const Report::Document document = saleDocument(rows, QDateTime(QDate(2016, 7, 7), QTime(9, 5, 3)));
    QCOMPARE(document.pages.size(), 1);
    QCOMPARE(document.setup.orientation, QPageLayout::Portrait);
    QCOMPARE(document.name, QStringLiteral("Scheda articolo"));
    QCOMPARE(document.author, QStringLiteral("Brennivo"));
    const Report::Page& page = document.pages.front();
    QList<double> valueTops;
    int arrows = 0;
    QString footer;
    for (const Report::Item& item : page) {
        // Tops are collected in page order, so the first twelve are the customer's copy and the
        // next twelve the firm's.
        if (item.kind == Report::Item::Kind::Text && item.text.startsWith(u"valore")) {
            valueTops.append(item.mm.top());
            QCOMPARE(item.mm.left(), 44.0);
        }
        if (item.kind == Report::Item::Kind::Line && item.arrows) {
            ++arrows;
            QCOMPARE(item.mm, QRectF(0, 95, 190, 0));
        }
        if (item.kind == Report::Item::Kind::Text && item.text.startsWith(u"Stampa eseguita")) {
            footer = item.text;
            QCOMPARE(item.mm.top(), 271.0);
        }
    }
    QCOMPARE(arrows, 1);
    QCOMPARE(footer, QStringLiteral("Stampa eseguita in data 07/07/2016 alle ore 09:05:03"));
    QCOMPARE(valueTops.size(), 24);
    for (int i = 0; i < 12; ++i) {
        // The first value top is 7.5 mm and each row adds 5, so row 12 sits at 62.5. The firm's
        // copy adds 108: 7.5 + 108 = 115.5, ending at 170.5.
        QCOMPARE(valueTops[i], 7.5 + 5 * i);
        QCOMPARE(valueTops[12 + i], 115.5 + 5 * i);
    }
}

// "Stampa" prints the card as it stands through the report painter: the text of the printed page
// holds every row of both copies, their names and signatures, and the footer; the dialog closes.
void TestStampaRegistro::printedDocumentHoldsBothCopies()
{
    if (!QFile::exists(pdfToText)) {
        QSKIP("pdftotext is not installed");
    }
    Card card;
    const QStringList shown = card.press("cmdStampa", "btnStampa");
    // The dialog's title begins with a blank, and "closed" means `btnStampa` closed it.
    QCOMPARE(shown, (QStringList{"TfrmStampaRegistro", " Stampa scheda", "closed"}));
    // No message box means the print raised no error.
    QVERIFY(card.platform.boxes.isEmpty());
    const QString text = textOfPdf(card.platform.dataPath(QStringLiteral("printed-1.pdf")));
    for (const QString& piece : rowValues) {
        // Each title and value must appear exactly twice, once per copy; the message shows the
        // whole text when it fails.
        QVERIFY2(text.count(piece) == 2, qPrintable(piece + QStringLiteral(" in:\n") + text));
    }
    for (const char* once : {"COPIA PER IL CLIENTE", "COPIA PER LA DITTA", "FIRMA DELL'OPERATORE / AGENTE:",
                             "FIRMA DEL CLIENTE:", "Stampa eseguita in data 12/12/2026 alle ore 10:30:00"}) {
        QVERIFY2(text.count(QString::fromUtf8(once)) == 1, once);
    }
    // The heading stands once on each copy.
    QCOMPARE(text.count(QStringLiteral("SCHEDA ARTICOLO")), 2);
    QVERIFY(!text.contains(QStringLiteral("ZONA-NON-STAMPATA")));
}

void TestStampaRegistro::previewPaintsTheDocument()
{
    if (!QFile::exists(pdfToText)) {
        QSKIP("pdftotext is not installed");
    }
    Card card;
    // Here `btnStampa` is the preview dialog's own button, and `previewsShown` counts how many
    // times a preview was painted.
    const QStringList shown = card.press("cmdAnteprima", "btnStampa");
    QCOMPARE(shown, (QStringList{"TfrmAnteprimaRegistro", " Anteprima di stampa", "closed"}));
    QCOMPARE(card.platform.previewsShown, 1);
    const QString text = textOfPdf(card.platform.dataPath(QStringLiteral("printed-1.pdf")));
    QCOMPARE(text.count(QStringLiteral("CLIENTE PROVA")), 2);
}

// The same failure is run once for each of the two card commands.
void TestStampaRegistro::printerFailureShowsAnError_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("print") << QByteArray("cmdStampa");
    QTest::newRow("preview") << QByteArray("cmdAnteprima");
}

// A printer that cannot be written: one error box, no success, the dialog closes and the program
// goes on.
void TestStampaRegistro::printerFailureShowsAnError()
{
    QFETCH(QByteArray, command);
    Card card;
    // A directory at the PDF's path makes the print file impossible to write.
    QVERIFY(QDir(card.platform.dataFolder()).mkdir(QStringLiteral("printed-1.pdf")));
    const QStringList shown = card.press(command.constData(), "btnStampa");
    QCOMPARE(shown.last(), QStringLiteral("closed"));
    QCOMPARE(card.platform.boxes.size(), 1);
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Error);
    // The error box text must begin with this sentence, and the card stays open afterwards.
    QVERIFY(card.platform.lastBox().text.startsWith(QStringLiteral("Attenzione: non \u00e8 stato possibile stampare")));
    QVERIFY(card.form.isVisible());
}

void TestStampaRegistro::cancelClosesWithoutPrinting()
{
    Card card;
    // Cancel must close the dialog without any box and without writing the PDF.
    const QStringList shown = card.press("cmdStampa", "btnAnnulla");
    QCOMPARE(shown.last(), QStringLiteral("closed"));
    QVERIFY(card.platform.boxes.isEmpty());
    QVERIFY(!QFile::exists(card.platform.dataPath(QStringLiteral("printed-1.pdf"))));
}

QTEST_MAIN(TestStampaRegistro)
#include "tst_stamparegistro.moc"
