/*
 * Tests the customer archive export screen. writeTwoCustomers puts records into Clienti.pro,
 * TfrmExpClienti loads them into its ExportGridModel, and the tests edit cells through setData.
 * The export button then asks questions through TestPlatform, writes Clienti.xls and may open it.
 * Expected sheets are built from ExportSheet pieces and compared byte for byte. The failure tests
 * inject faults through TestFiles and FileOpSeam. fillModes and failedReadKeepsWhatWasFilled drive
 * ExportGridFill directly on the small FillColumns table, with and without a RecordTest filter.
 * Every test creates its TestPlatform before any record is written or any form is built.
 */
#include "customers/expclienti.h"

#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/ui/commandbutton.h"
#include "support/customerrecords.h"
#include "support/exportsheet.h"
#include "support/files.h"
#include "support/testplatform.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

using Fields = CustomerFields;

using ExportSheet::asText;
using ExportSheet::row;
using ExportSheet::td;
using ExportSheet::th;

// boxTexts is compared exactly, so the wording and line break characters of these messages must
// stay as written.
const QString AskText = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00f2 richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString DoneText = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString FailedText = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia gi\u00e0 "
    "aperto.");
// Appended to FailedText when the new file may already have replaced the previous one.
const QString MayBeReplacedText = QStringLiteral("\n\r\n\rIl file potrebbe comunque essere stato sostituito con quello nuovo.");

// The exported customer sheet up to the end of its header row, written out by hand.
const QByteArray ClientiHead = ExportSheet::head("Riepilogo Clienti")
    + th("Cognome e nome", 250) + th("Data di nascita", 200) + th("Comune di nascita", 250)
    + th("Recapito preferenziale", 250) + th("Indirizzo di residenza", 300) + th("Comune di residenza", 250)
    + th("Modalit\xe0 di pagamento", 250) + th("Tel. casa", 250) + th("Tel. ufficio", 250)
    + th("Tel. cellulare", 250) + th("Fax", 250) + th("E-mail", 250) + th("Codice fiscale", 250)
    + th("Partita IVA", 250) + th("Carta di credito n.", 300) + th("Scadenza", 150) + th("IBAN", 300)
    + th("Estremi documento", 280) + th("Occupazione", 250) + th("Stato civile", 250)
    + th("Titoli e qualifiche", 280) + th("Prodotti e servizi di interesse", 300)
    + th("Zona di appartenenza", 250) + th("Questioni in sospeso", 300) + th("Note", 300) + "</tr>";
// The closing bytes of every exported sheet, after the last data row.
const QByteArray ClientiTail(ExportSheet::tail);

// Two customers: the first with markup characters and an accented town, the second with every
// other field filled with its own text so that a column reading the wrong field shows.
void writeTwoCustomers()
{
    // In the first customer, "&" and "<b>" must come out escaped as "&amp;" and "&lt;b&gt;", and
    // the accented town must come out as the single byte \xe0.
    appendCustomer({{"Cliente", QStringLiteral("Rossi & Figli")},
                    {"DataNasc", QStringLiteral("01/02/1970")},
                    {"ComuneNasc", QStringLiteral("Milano")},
                    {"ProvNasc", QStringLiteral("MI")},
                    {"Recapito", QStringLiteral("Ufficio")},
                    {"IndirizzoRes", QStringLiteral("Via Roma 1")},
                    {"ComuneRes", QStringLiteral("Citt\u00e0 di Castello")},
                    {"ProvRes", QStringLiteral("PG")},
                    {"Estremi", QStringLiteral("Bonifico")},
                    {"TelCasa", QStringLiteral("0761 123456")},
                    {"Email", QStringLiteral("info@rossi.it")},
                    {"CodFisc", QStringLiteral("RSSMRA70B01F205X")},
                    {"Note", QStringLiteral("<b>")}});
    // The second customer also carries File01, which has no export column, so its value must
    // appear nowhere in the expected row.
    appendCustomer({{"Cliente", QStringLiteral("Bianchi Anna")},
                    {"Sesso", QStringLiteral("F")},
                    {"ComuneRes", QStringLiteral("Torino")},
                    {"CapRes", QStringLiteral("10100")},
                    {"TelUff", QStringLiteral("011 1")},
                    {"TelCel", QStringLiteral("333 2")},
                    {"Fax", QStringLiteral("011 3")},
                    {"PartitaIva", QStringLiteral("01234567890")},
                    {"Carta", QStringLiteral("4111")},
                    {"ScadeCarta", QStringLiteral("12/28")},
                    {"Iban", QStringLiteral("IT60X0542811101000000123456")},
                    {"Documento", QStringLiteral("CI AB123")},
                    {"Occupazione", QStringLiteral("Medico")},
                    {"Civile", QStringLiteral("Coniugata")},
                    {"Titoli", QStringLiteral("Laurea")},
                    {"Prodotti", QStringLiteral("Polizze")},
                    {"Zona", QStringLiteral("Nord")},
                    {"Questioni", QStringLiteral("Richiamare")},
                    {"Note", QStringLiteral("Cliente storica")},
                    {"File01", QStringLiteral("/documenti/contratto.pdf")}});
}

// Clicks the export button by object name. A form without cmdEsporta would make this a null
// dereference.
void clickExport(TfrmExpClienti& form)
{
    form.findChild<CommandButton*>(QStringLiteral("cmdEsporta"))->click();
}

// A small grid table for the fill modes: a plain field, two joined fields and a computed value.
QString initials(const char* record, const RecordLayout& layout)
{
    // The computed column: the first two characters of Cliente, so "Alfa" gives "Al".
    return FieldCodec::read(record, layout, layout.require("Cliente")).left(2);
}

// Besides these three columns, the grid shows a running number first, which is why fillModes
// expects four cells per row. The second column joins town and province with a blank, so "Bari"
// with no province gives "Bari ".
constexpr ExportColumn FillColumns[] = {
    {"colCliente", "Cliente", 100, Editing::ReadOnly, {"Cliente"}, "Cliente", 100},
    {"colComuneRes", "Comune", 100, Editing::Editable, {"ComuneRes", "ProvRes"}, "Comune", 100},
    {"colIniziali", "Iniziali", 100, Editing::ReadOnly, {&initials}, "Iniziali", 100},
};

// Flattens each grid row into its cells joined by '|', so a row of four empty cells reads "|||".
QStringList gridRows(const ExportGridModel& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c) {
            cells.append(grid.cell(r, c).toString());
        }
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

} // namespace

class TestExpClienti : public QObject
{
    Q_OBJECT

private slots:
    void exportedFileByteForByte();
    void questions_data();
    void questions();
    void fileThatCannotBeWrittenGivesFailureMessage();
    void failedExportKeepsThePreviousFile_data();
    void failedExportKeepsThePreviousFile();
    void failedExportThatMayHaveReplacedThePreviousFile();
    void emptyArchiveExportsTheDesignRows();
    void gridColumns_data();
    void gridColumns();
    void fillModes_data();
    void fillModes();
    void failedReadKeepsWhatWasFilled_data();
    void failedReadKeepsWhatWasFilled();
    void helpButtonShowsTheExportHelp();
};

void TestExpClienti::exportedFileByteForByte()
{
    TestPlatform platform;
    writeTwoCustomers();
    // The archive is read before the form opens, so that the last check can show the export left
    // it byte for byte unchanged.
    const QByteArray archive = TestFiles::read(platform.dataPath(QStringLiteral("Clienti.pro")));

    TfrmExpClienti form(nullptr);
    form.show();
    ExportGridModel& grid = form.records();
    // One grid row per archived record. Column 0 is the running number and columns 1 to 25 follow
    // the sheet headers, so column 14 is the VAT number and column 15 is the card.
    QCOMPARE(grid.rowCount(), 2);
    // Row 2: the note column is editable; the user's edit holds characters Windows-1252 lacks.
    QVERIFY(grid.setData(grid.index(1, 25), QStringLiteral("Nota \u03a9 \u20ac \U0001F600")));
    // An edit in the middle of the row leaves the cells after it as they were.
    QVERIFY(grid.setData(grid.index(1, 14), QStringLiteral("IT01234567890")));
    // Only the edited cell changed: the card number next to it still shows the record's value.
    QCOMPARE(grid.cell(1, 15), u"4111");
    // Column 1 is read-only, so setData refuses the edit.
    QVERIFY(!grid.setData(grid.index(1, 1), QStringLiteral("Verdi")));
    // Town joined with an empty province leaves a trailing blank. The expected row below shows the
    // export writes plain "Torino".
    QCOMPARE(grid.cell(1, 6), u"Torino ");

    // Two yes answers: the first starts the export and the second opens the written file.
    platform.answers = {true, true};
    clickExport(form);

    // Dates, phones and the card cells are wrapped by asText. In the edited note, € becomes byte
    // \x80, while Ω and the emoji become decimal references: U+03A9 is &#937; and U+1F600 is
    // &#128512;.
    const QByteArray expected = ClientiHead
        + row({"Rossi &amp; Figli", asText("01/02/1970"), "Milano MI", "Ufficio", "Via Roma 1", "Citt\xe0 di Castello PG",
               "Bonifico", asText("0761 123456"), "", "", "", "info@rossi.it", "RSSMRA70B01F205X", "", "", "", "", "", "", "",
               "", "", "", "", "&lt;b&gt;"})
        + row({"Bianchi Anna", "", "", "", "", "Torino", "", "", asText("011 1"), asText("333 2"), asText("011 3"), "", "",
               "IT01234567890",
               asText("4111"), asText("12/28"), "IT60X0542811101000000123456", "CI AB123", "Medico", "Coniugata", "Laurea",
               "Polizze", "Nord", "Richiamare", "Nota &#937; \x80 &#128512;"})
        + ClientiTail;
    QCOMPARE(TestFiles::read(platform.dataPath(QStringLiteral("Clienti.xls"))), expected);
    QCOMPARE(platform.boxTexts(), (QStringList{AskText, DoneText}));
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Question);
    QCOMPARE(platform.opened, QStringList{platform.dataPath(QStringLiteral("Clienti.xls"))});
    QCOMPARE(TestFiles::read(platform.dataPath(QStringLiteral("Clienti.pro"))), archive);
}

void TestExpClienti::questions_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questionsAsked");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("opened");

    // Each row queues answers, then checks how many questions were asked, whether the sheet exists
    // and whether it was opened.
    QTest::newRow("no to the first writes nothing") << QList<bool>{false} << 1 << false << false;
    QTest::newRow("no to the second keeps the file, opens nothing") << QList<bool>{true, false} << 2 << true << false;
    QTest::newRow("yes to both opens the file") << QList<bool>{true, true} << 2 << true << true;
}

void TestExpClienti::questions()
{
    QFETCH(QList<bool>, answers);
    QFETCH(int, questionsAsked);
    QFETCH(bool, written);
    QFETCH(bool, opened);

    TestPlatform platform;
    writeTwoCustomers();
    TfrmExpClienti form(nullptr);
    form.show();
    // The queued answers are consumed one per question, in order.
    platform.answers.assign(answers.begin(), answers.end());
    clickExport(form);

    QCOMPARE(platform.boxes.size(), questionsAsked);
    for (const TestPlatform::Box& box : platform.boxes) {
        QCOMPARE(box.kind, Platform::BoxKind::Question);
    }
    const QString xls = platform.dataPath(QStringLiteral("Clienti.xls"));
    QCOMPARE(QFile::exists(xls), written);
    if (written) {
        // The written sheet ends with the second customer's note, so both records were exported.
        QVERIFY(TestFiles::read(xls).endsWith(td("Cliente storica") + "</tr>" + ClientiTail));
    }
    QCOMPARE(platform.opened, opened ? QStringList{xls} : QStringList());
}

void TestExpClienti::fileThatCannotBeWrittenGivesFailureMessage()
{
    TestPlatform platform;
    writeTwoCustomers();
    // A folder named Clienti.xls makes the sheet impossible to write. The failure is reported in a
    // plain box, so the second queued answer is never used.
    QVERIFY(QDir(platform.dataFolder()).mkdir(QStringLiteral("Clienti.xls")));
    TfrmExpClienti form(nullptr);
    form.show();
    platform.answers = {true, true};
    clickExport(form);

    QCOMPARE(platform.boxTexts(), (QStringList{AskText, FailedText}));
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Plain);
    QVERIFY(platform.opened.isEmpty());
    // A failed export leaves the grid as it was.
    QCOMPARE(form.records().rowCount(), 2);
}

void TestExpClienti::failedExportKeepsThePreviousFile_data()
{
    // Supplies the room column fetched below, with one row per fault setting.
    TestFiles::addWriteFaultRows(2000, "swap with the previous file fails");
}

// The disk fills during the export: the failure message is shown, nothing is opened, and the
// previous Clienti.xls is still there byte for byte, with nothing left beside it.
void TestExpClienti::failedExportKeepsThePreviousFile()
{
    QFETCH(int, room);
    TestPlatform platform;
    writeTwoCustomers();
    const QString xls = platform.dataPath(QStringLiteral("Clienti.xls"));
    const QByteArray previous = ClientiHead + row({"Esportazione precedente"}) + ClientiTail;
    TestFiles::write(xls, previous);
    TfrmExpClienti form(nullptr);
    form.show();
    platform.answers = {true, true};
    {
        // The fault lives only for the click, so the reads that check the result below run without
        // it.
        const TestFiles::WriteFault fault(room, FileOp::Exchange);
        clickExport(form);
    }

    QCOMPARE(platform.boxTexts(), (QStringList{AskText, FailedText}));
    QVERIFY(platform.opened.isEmpty());
    QCOMPARE(TestFiles::read(xls), previous);
    // Only the archive and the previous sheet remain: no temporary or backup file is left in the
    // data folder.
    QCOMPARE(QDir(platform.dataFolder()).entryList(QDir::Files),
             (QStringList{QStringLiteral("Clienti.pro"), QStringLiteral("Clienti.xls")}));
}

// The export fails after the new file took the previous one's name, and the previous one cannot be
// put back: the failure message says that the file may have been replaced, as it was.
void TestExpClienti::failedExportThatMayHaveReplacedThePreviousFile()
{
    TestPlatform platform;
    writeTwoCustomers();
    const QString xls = platform.dataPath(QStringLiteral("Clienti.xls"));
    TestFiles::write(xls, ClientiHead + row({"Esportazione precedente"}) + ClientiTail);
    TfrmExpClienti form(nullptr);
    form.show();
    platform.answers = {true, true};
    {
        // The fault lives only for the click, leaving the new sheet in place of the previous one.
        const TestFiles::NewFileLeftInPlace fault;
        clickExport(form);
    }

    QCOMPARE(platform.boxTexts(), (QStringList{AskText, FailedText + MayBeReplacedText}));
    QVERIFY(platform.opened.isEmpty());
    // The new export's content is what now sits under the sheet's name.
    QVERIFY(TestFiles::read(xls).endsWith(td("Cliente storica") + "</tr>" + ClientiTail));
}

void TestExpClienti::emptyArchiveExportsTheDesignRows()
{
    TestPlatform platform;
    TfrmExpClienti form(nullptr);
    form.show();
    // Looking at a missing archive creates it, empty.
    QVERIFY(QFile::exists(platform.dataPath(QStringLiteral("Clienti.pro"))));
    QCOMPARE(QFileInfo(platform.dataPath(QStringLiteral("Clienti.pro"))).size(), 0);
    // An empty archive still shows the design rows, all with empty cells.
    QCOMPARE(form.records().rowCount(), ExportGridModel::DesignRows);
    QCOMPARE(form.records().cell(0, 0), u"");

    clickExport(form);
    // 25 empty cells, one per header. The running number column is not exported. The ten copies
    // match the ten design rows counted in fillModes_data.
    const QByteArray emptyRow = row({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                     "", "", "", "", ""});
    QCOMPARE(TestFiles::read(platform.dataPath(QStringLiteral("Clienti.xls"))),
             ClientiHead + emptyRow.repeated(10) + ClientiTail);
}

void TestExpClienti::gridColumns_data()
{
    // Declares the index, object name, title, width and editable columns that the rows below fill
    // and verifyGridColumn checks.
    ExportSheet::gridColumnTable();

    QTest::newRow("running number") << 0 << "colNum" << "N." << 60 << false;
    QTest::newRow("first data column") << 1 << "colCliente" << "Cognome e nome" << 250 << false;
    QTest::newRow("birth town") << 3 << "colComuneNasc" << "Comune / Stato estero di nascita" << 250 << false;
    QTest::newRow("residence town editable") << 6 << "colComuneRes" << "Comune di residenza" << 250 << true;
    QTest::newRow("payment") << 7 << "colEstremi" << "Modalit\u00e0 di pagamento" << 250 << false;
    QTest::newRow("card expiry") << 16 << "colScadeCarta" << "Scadenza" << 160 << true;
    QTest::newRow("last column") << 25 << "colNote" << "Note" << 350 << true;
}

void TestExpClienti::gridColumns()
{
    TestPlatform platform;
    TfrmExpClienti form(nullptr);
    ExportSheet::verifyGridColumn(form, 26);
    // The title's leading blank is part of the expected text.
    QCOMPARE(form.windowTitle(), QStringLiteral(" Esporta archivio clienti in Microsoft Excel"));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("panInfo"))->text(),
             QStringLiteral("Esportazione archivio in Microsoft Excel."));
}

void TestExpClienti::fillModes_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<QStringList>("rows");

    const QString empty = QStringLiteral("|||");
    // Worked cases: ALL on three records numbers them 1 to 3 in file order. FILTER on the same
    // three skips "Alfa" and numbers the rest from 1. FILTER on the single record "Alfa" takes
    // nothing and leaves no row at all, unlike an empty file, which keeps the design rows.
    QTest::newRow("ALL, empty file keeps the design rows") << 0 << false << QStringList(10, empty);
    QTest::newRow("FILTER, empty file keeps the design rows") << 0 << true << QStringList(10, empty);
    QTest::newRow("ALL takes every record in file order")
        << 3 << false
        << QStringList{"1|Alfa|Roma RM|Al", "2|Beta|Bari |Be", "3|Gamma|Como CO|Ga"};
    QTest::newRow("FILTER numbers the records it takes") << 3 << true
                                                         << QStringList{"1|Beta|Bari |Be", "2|Gamma|Como CO|Ga"};
    QTest::newRow("FILTER taking none leaves no row") << 1 << true << QStringList();
}

void TestExpClienti::fillModes()
{
    QFETCH(int, records);
    QFETCH(bool, filtered);
    QFETCH(QStringList, rows);

    TestPlatform platform;
    const Fields customers[] = {
        {{"Cliente", QStringLiteral("Alfa")}, {"ComuneRes", QStringLiteral("Roma")}, {"ProvRes", QStringLiteral("RM")}},
        {{"Cliente", QStringLiteral("Beta")}, {"ComuneRes", QStringLiteral("Bari")}},
        {{"Cliente", QStringLiteral("Gamma")}, {"ComuneRes", QStringLiteral("Como")}, {"ProvRes", QStringLiteral("CO")}},
    };
    // Only the first `records` customers are appended, so 0 leaves the archive empty.
    for (int i = 0; i < records; ++i) {
        appendCustomer(customers[i]);
    }
    // The test of this screen: customers whose name does not begin with an A.
    const RecordTest notA = [](const char* record) {
        const RecordLayout& layout = Layouts::cliente();
        return !FieldCodec::read(record, layout, layout.require("Cliente")).startsWith(QLatin1Char('A'));
    };
    ExportGridModel grid(FillColumns);
    // A default RecordTest selects ALL mode, and notA selects FILTER mode.
    ExportGridFill(grid, archivePath(QStringLiteral("Clienti.pro")), Layouts::cliente(), filtered ? notA : RecordTest());
    QCOMPARE(gridRows(grid), rows);
}

void TestExpClienti::failedReadKeepsWhatWasFilled_data()
{
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<QStringList>("rows");

    // ALL keeps one row per record, two here, with every cell empty because no read succeeded.
    // FILTER keeps no row.
    QTest::newRow("ALL keeps the row count, unread rows empty") << false << QStringList(2, QStringLiteral("|||"));
    QTest::newRow("FILTER keeps no row") << true << QStringList();
}

void TestExpClienti::failedReadKeepsWhatWasFilled()
{
    QFETCH(bool, filtered);
    QFETCH(QStringList, rows);

    TestPlatform platform;
    appendCustomer({{"Cliente", QStringLiteral("Alfa")}});
    appendCustomer({{"Cliente", QStringLiteral("Beta")}});
    // Every read fails and every other file operation succeeds.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    ExportGridModel grid(FillColumns);
    ExportGridFill(grid, archivePath(QStringLiteral("Clienti.pro")), Layouts::cliente(),
                   filtered ? RecordTest([](const char*) { return true; }) : RecordTest());
    // The hook is cleared before the checks, so a failed QCOMPARE cannot leave it in place.
    FileOpSeam::clear();
    QCOMPARE(gridRows(grid), rows);
    // A failed read shows no message box.
    QVERIFY(platform.boxes.isEmpty());
}

void TestExpClienti::helpButtonShowsTheExportHelp()
{
    TestPlatform platform;
    QString title;
    // The driver runs on the dialog the button opens and reads its title label.
    platform.dialogDriver = [&title](QDialog* dialog) {
        title = dialog->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
    };
    TfrmExpClienti form(nullptr);
    form.findChild<CommandButton*>(QStringLiteral("cmdGuida"))->click();
    // Exactly one dialog was shown, of the help screen's class.
    QCOMPARE(platform.dialogClasses, QStringList{QStringLiteral("TfrmGuida")});
    QCOMPARE(title, QStringLiteral("Esportazione archivio clienti in Microsoft Excel."));
}

QTEST_MAIN(TestExpClienti)
#include "tst_expclienti.moc"
