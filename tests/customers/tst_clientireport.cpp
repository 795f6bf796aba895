/*
 * Tests the customer card printout by typing values into the card's widgets and then checking
 * three outputs: the rows that customerCardContent builds, the PDF that printCustomerCard writes,
 * and the pages that the card's print and preview buttons produce. init creates a TestPlatform
 * with a fixed clock and a shown TfrmClienti, and points the global frmClienti at that card.
 * cleanup clears the pointer before it destroys the card and platform. The PDF checks run
 * poppler's text and info tools as child processes and skip the test when those tools are not
 * installed.
 */
#include "customers/clientireport.h"

#include "common/ui/commandbutton.h"
#include "customers/clienti.h"
#include "support/testplatform.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {

// What the user typed on the card, untrimmed as it may stand on screen.
const QList<QPair<const char*, QString>> typed = {
    {"txtCliente", QStringLiteral(" ROSSI MARIO ")},
    {"txtDataNasc", QStringLiteral("01/02/1970")},
    {"txtComuneNasc", QStringLiteral("ROMA")},
    {"txtProvNasc", QStringLiteral("RM")},
    {"txtSesso", QStringLiteral("M")},
    {"txtRecapito", QStringLiteral("CELLULARE")},
    {"txtIndirizzoRes", QStringLiteral("VIA DEI MILLE 3")},
    {"txtComuneRes", QStringLiteral("MILANO")},
    {"txtProvRes", QStringLiteral("MI")},
    {"txtCapRes", QStringLiteral("20121")},
    {"txtEstremi", QStringLiteral("BONIFICO")},
    {"txtTelCasa", QStringLiteral("0611111")},
    {"txtTelUff", QStringLiteral("0622222")},
    {"txtTelCel", QStringLiteral("3333333")},
    {"txtFax", QStringLiteral("0644444")},
    {"txtEmail", QStringLiteral("mario.rossi@example.it")},
    {"txtCodFisc", QStringLiteral("RSSMRA70B01H501S")},
    {"txtCarta", QStringLiteral("4539578763621486")},
    {"txtScadeCarta", QStringLiteral("12/30")},
    {"txtPartitaIva", QStringLiteral("01234567890")},
    {"txtIban", QStringLiteral("IT60X0542811101000000123456")},
    {"txtDocumento", QStringLiteral("CI AB123456")},
    {"txtOccupazione", QStringLiteral("IMPIEGATO")},
    {"txtCivile", QStringLiteral("CONIUGATO")},
    {"txtTitoli", QStringLiteral("LAUREA")},
    {"txtProdotti", QStringLiteral("DIVANI")},
    {"txtZona", QStringLiteral("NORD")},
    {"txtQuestioni", QStringLiteral("RICHIAMARE")},
    {"txtNote", QStringLiteral("CLIENTE STORICO")},
};

// The printout of that card, written out by hand: titles and values of rows 01 to 24.
const QList<QPair<QString, QString>> expectedRows = {
    {QStringLiteral("Cognome e nome:"), QStringLiteral("ROSSI MARIO")},
    {QStringLiteral("Data di nascita:"), QStringLiteral("01/02/1970")},
    {QStringLiteral("Comune di nascita:"), QStringLiteral("ROMA RM")},
    {QStringLiteral("Sesso:"), QStringLiteral("M")},
    {QStringLiteral("Recapito preferenziale:"), QStringLiteral("CELLULARE")},
    {QStringLiteral("Indirizzo di residenza:"), QStringLiteral("VIA DEI MILLE 3")},
    {QStringLiteral("Comune di residenza:"), QStringLiteral("MILANO MI")},
    {QStringLiteral("Modalit\u00e0 pagamento:"), QStringLiteral("BONIFICO")},
    {QStringLiteral("Tel. casa:"), QStringLiteral("0611111")},
    {QStringLiteral("Tel. ufficio:"), QStringLiteral("0622222")},
    {QStringLiteral("Tel. cellulare:"), QStringLiteral("3333333")},
    {QStringLiteral("Fax:"), QStringLiteral("0644444")},
    {QStringLiteral("E-mail:"), QStringLiteral("mario.rossi@example.it")},
    {QStringLiteral("Codice fiscale:"), QStringLiteral("RSSMRA70B01H501S")},
    {QStringLiteral("Partita IVA:"), QStringLiteral("01234567890")},
    {QStringLiteral("Carta di credito:"), QStringLiteral("N. 4539578763621486  -  Scadenza: 12/30")},
    {QStringLiteral("IBAN:"), QStringLiteral("IT60X0542811101000000123456")},
    {QStringLiteral("Estremi documento:"), QStringLiteral("CI AB123456")},
    {QStringLiteral("Occupazione:"), QStringLiteral("IMPIEGATO")},
    {QStringLiteral("Titoli e qualifiche:"), QStringLiteral("LAUREA")},
    {QStringLiteral("Prodotti e servizi:"), QStringLiteral("DIVANI")},
    {QStringLiteral("Zona di appartenenza:"), QStringLiteral("NORD")},
    {QStringLiteral("Questioni in sospeso:"), QStringLiteral("RICHIAMARE")},
    {QStringLiteral("Note:"), QStringLiteral("CLIENTE STORICO")},
};

// Runs an external tool and returns its standard output decoded as UTF-8, waiting up to 30
// seconds. The exit code is ignored. A tool that fails to start or runs past the wait yields
// whatever output was read, possibly nothing, so the callers' contains checks fail instead of
// hanging.
QString poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Puts text into the named control the way a user would: line edits get setText, editable combo
// boxes get setEditText. Any other widget type, or a name that findChild does not find, fails the
// test. QFAIL returns only from this helper, so the caller's loop keeps typing the remaining
// fields into a test that is already marked failed.
void type(TfrmClienti& card, const char* control, const QString& text)
{
    QWidget* widget = card.findChild<QWidget*>(QString::fromLatin1(control));
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setEditText(text);
    } else {
        QFAIL(control);
    }
}

} // namespace

// Qt Test calls init before and cleanup after each private slot, so every test function starts
// with a fresh platform and an untouched card.
class TestClientiReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void filledCardGivesTheTwentyFourRows();
    void newCardPrintsOnlyTheLiterals();
    void pdfHoldsTheCard();
    void printAndPreviewFromTheCard_data();
    void printAndPreviewFromTheCard();

private:
    std::unique_ptr<TestPlatform> m_platform;
    // The card under test. It is also published through the global frmClienti while a test runs.
    std::unique_ptr<TfrmClienti> m_card;
};

void TestClientiReport::init()
{
    // The fixed time given here is what the printout's closing line must show in pdfHoldsTheCard
    // and printAndPreviewFromTheCard.
    m_platform = std::make_unique<TestPlatform>(QDateTime(QDate(2026, 12, 12), QTime(10, 30, 45)));
    m_card = std::make_unique<TfrmClienti>();
    m_card->show();
    frmClienti = m_card.get();
}

void TestClientiReport::cleanup()
{
    // The global is cleared before the card is destroyed, so it never points at a deleted form.
    frmClienti = nullptr;
    m_card.reset();
    m_platform.reset();
}

// Types every field, then compares the content row by row. Two rows join two fields: birth town
// "ROMA" and province "RM" become "ROMA RM". The outer blanks typed around the name are trimmed.
// The postcode and civil state are typed but have no row.
void TestClientiReport::filledCardGivesTheTwentyFourRows()
{
    for (const auto& [control, text] : typed) {
        type(*m_card, control, text);
    }
    const CardReportContent content = customerCardContent(*m_card);
    QCOMPARE(content.title, QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"));
    // The size is compared first so that at(i) below stays in range for every expected row.
    QCOMPARE(content.rows.size(), expectedRows.size());
    for (qsizetype i = 0; i < expectedRows.size(); ++i) {
        QCOMPARE(content.rows.at(i).title, expectedRows.at(i).first);
        QCOMPARE(content.rows.at(i).value, expectedRows.at(i).second);
    }
}

// With nothing typed, the rows built from joined fields keep only their literal text. Town plus
// province gives a single blank. The card row becomes "N. " + "" + "  -  Scadenza: " + "", leaving
// three blanks after "N.". The rows built from one field come out empty rather than blank.
void TestClientiReport::newCardPrintsOnlyTheLiterals()
{
    const CardReportContent content = customerCardContent(*m_card);
    QCOMPARE(content.rows.size(), 24);
    QCOMPARE(content.rows.at(2).value, QStringLiteral(" "));
    QCOMPARE(content.rows.at(6).value, QStringLiteral(" "));
    QCOMPARE(content.rows.at(15).value, QStringLiteral("N.   -  Scadenza: "));
    // A sample of single-field rows; on failure the message shows the unexpected value.
    for (qsizetype i : {0, 1, 3, 4, 5, 7, 8, 13, 23}) {
        QVERIFY2(content.rows.at(i).value.isEmpty(), qPrintable(content.rows.at(i).value));
    }
}

void TestClientiReport::pdfHoldsTheCard()
{
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) {
        QSKIP("pdftotext is not installed");
    }
    for (const auto& [control, text] : typed) {
        type(*m_card, control, text);
    }
    // One answer is queued. The single question the PDF print asks is answered yes, and the test
    // platform then records the file as opened.
    m_platform->answers = {true};
    printCustomerCard(*m_card, ReportOutput::Pdf);

    const QString path = m_platform->dataPath(QStringLiteral("Cliente.pdf"));
    QCOMPARE(m_platform->boxes.size(), 1);
    QCOMPARE(m_platform->lastBox().kind, Platform::BoxKind::Question);
    QCOMPARE(m_platform->opened, QStringList{path});

    // The "-" argument makes pdftotext write to standard output, which poppler returns as a
    // string.
    const QString text = poppler(QStringLiteral("/usr/bin/pdftotext"), {path, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("SCHEDA ANAGRAFICA CLIENTE")), qPrintable(text));
    for (const auto& [title, value] : expectedRows) {
        QVERIFY2(text.contains(title), qPrintable(title));
        // The text tool gives a run of blanks back as one.
        QVERIFY2(text.contains(value.simplified()), qPrintable(value));
    }
    // The date and time come from the platform clock set in init.
    QVERIFY(text.contains(QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:45")));
    // Postcode and civil state were typed but are not printed. Their absence from the PDF shows
    // that the print writes only the 24 rows.
    QVERIFY(!text.contains(QStringLiteral("20121")));
    QVERIFY(!text.contains(QStringLiteral("CONIUGATO")));
}

void TestClientiReport::printAndPreviewFromTheCard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("previews");
    // The data rows differ only in the button clicked and in how many previews the platform must
    // count.
    QTest::newRow("Stampa") << "cmdStampa" << 0;
    QTest::newRow("Anteprima") << "cmdAnteprima" << 1;
}

// The test platform's printer and preview write their pages into printed-1.pdf: one portrait A4
// page with the card as it stands on screen.
void TestClientiReport::printAndPreviewFromTheCard()
{
    // Both poppler tools are needed: pdfinfo checks the page count and size, and pdftotext checks
    // the text.
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext")) || !QFile::exists(QStringLiteral("/usr/bin/pdfinfo"))) {
        QSKIP("poppler-utils is not installed");
    }
    QFETCH(QString, button);
    QFETCH(int, previews);
    for (const auto& [control, text] : typed) {
        type(*m_card, control, text);
    }
    // The button is found by the object name from the data row. The QVERIFY stops the test before
    // a null pointer could be clicked.
    auto* command = m_card->findChild<CommandButton*>(button);
    QVERIFY(command);
    command->click();

    QCOMPARE(m_platform->previewsShown, previews);
    // Neither print nor preview asks any question, unlike printCustomerCard with PDF output.
    QVERIFY(m_platform->boxes.isEmpty());
    const QString path = m_platform->dataPath(QStringLiteral("printed-1.pdf"));
    const QString info = poppler(QStringLiteral("/usr/bin/pdfinfo"), {path});
    // pdfinfo pads its labels with blanks, so the spacing in these expected lines must match its
    // output exactly.
    QVERIFY2(info.contains(QStringLiteral("Pages:           1\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Page size:       595 x 842 pts (A4)")), qPrintable(info));
    const QString text = poppler(QStringLiteral("/usr/bin/pdftotext"), {path, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("SCHEDA ANAGRAFICA CLIENTE")), qPrintable(text));
    // The card row's two double blanks appear here as single blanks, because the text tool
    // collapses runs of blanks.
    QVERIFY(text.contains(QStringLiteral("N. 4539578763621486 - Scadenza: 12/30")));
    QVERIFY(text.contains(QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:45")));
}

QTEST_MAIN(TestClientiReport)
#include "tst_clientireport.moc"
