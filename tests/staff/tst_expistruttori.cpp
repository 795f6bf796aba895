/*
 * Tests the staff export dialog by driving it through the test platform and comparing what it
 * writes with a sheet built by hand. Each test creates its TestPlatform first, because the form
 * takes its data paths, message boxes and dialogs from it. The main test seeds the archive with
 * appendStaff, checks the grid model's numbering, trimming and editability, then clicks export and
 * compares the resulting .xls (an HTML table in Windows-1252) byte for byte. Other tests pin the
 * grid's column names, headers, widths and editable flags, check that an empty archive exports
 * blank design rows, and check that the help button is reachable from openStaffExport.
 */
#include "staff/expistruttori.h"

#include "common/ui/commandbutton.h"
#include "common/ui/helptexts.h"
#include "support/files.h"
#include "support/exportsheet.h"
#include "support/testplatform.h"
#include "tests/staff/stafftesting.h"

#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>

namespace {

using ExportSheet::asText;
using ExportSheet::row;
using ExportSheet::td;
using ExportSheet::th;

// The exported staff sheet up to the end of its header row, written out by hand (Windows-1252).
const QByteArray SheetHead = ExportSheet::head("Personale Interno")
    + th("Cognome e nome", 250) + th("Codice fiscale", 200) + th("Data di nascita", 200)
    + th("Comune / Stato estero di nascita", 250) + th("Partita IVA", 200) + th("Indirizzo di residenza", 250)
    + th("Comune di residenza", 250) + th("Recapito preferenziale", 250) + th("Tel. casa", 200)
    + th("Tel. cellulare", 200) + th("E-mail", 250) + th("Categoria", 250) + th("Qualifica principale", 250)
    + th("Giorni e orari disponibilit\xe0", 300) + th("IBAN", 300) + th("Intestatario C/C", 250)
    + th("Modalit\xe0 di pagamento", 250) + th("Equipaggiamento assegnato", 300) + th("Tipo documento", 250)
    + th("Numero documento", 250) + th("Ente rilascio", 250) + th("Data rilascio", 200) + th("Data scadenza", 200)
    + th("Mansione", 250) + th("Note", 300) + "</tr>";
// Every expected file is SheetHead, then one row per record, then this tail, so a change to either
// end shows up in each comparison.
const QByteArray SheetTail = ExportSheet::tail;

// The two question boxes must come in this order and match whole, so the \r\n pairs and the
// accented letters have to stay exactly as the form builds them.
const QString AskText = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00f2 richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString DoneText = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");

// Two people: the first without a given name, with markup characters and an accented town; the
// second with every exported field holding its own text, and the fields the export leaves out
// filled too, so that a column reading the wrong field shows.
void writeTwoPeople()
{
    // With no Nome the exported name is the surname alone, the ampersand and angle brackets must
    // come out as entities, and the blanks around the note must be trimmed.
    appendStaff({{"Cognome", "Rossi & Figli"},
                 {"CodFisc", "RSSMRA70B01F205X"},
                 {"ComuneNasc", "Citt\u00e0 di Castello"},
                 {"Familiari", "Luned\u00ec <mattina>"},
                 {"Note", "  nota  "}});
    // Several fields here, such as Sesso, ProvNasc, Cap, TelUff, Fax, Carta and the contract
    // fields, have no column in the sheet. Giving them distinct values means a column that reads
    // one of them by mistake produces text that is not in the expected row.
    appendStaff({{"Cognome", "Bianchi"},     {"Nome", "Anna"},           {"CodFisc", "BNCNNA80A41L219K"},
                 {"Sesso", "F"},             {"DataNasc", "01/01/1980"}, {"ComuneNasc", "Torino"},
                 {"ProvNasc", "TO"},         {"Iva", "01234567890"},     {"Indirizzo", "Via Po 1"},
                 {"Cap", "10100"},           {"ComuneRes", "Moncalieri"}, {"ProvRes", "TO"},
                 {"Stato", "Nubile"},        {"Familiari", "Sabato"},    {"Recapito", "Cellulare"},
                 {"TelCasa", "011 1"},       {"TelCel", "333 2"},        {"TelUff", "011 3"},
                 {"Fax", "011 4"},           {"Email", "anna@esempio.it"}, {"Qualifiche", "Ragioniera"},
                 {"Professione", "Laurea"},  {"Iban", "IT60X0542811101000000123456"}, {"Intestatario", "Anna B."},
                 {"Banca", "Banca Uno"},     {"Carta", "4111"},          {"ScadeCarta", "12/28"},
                 {"Prodotti", "Tablet"},     {"Pagamento", "Bonifico"},  {"Note", "Nota B"},
                 {"TipoDoc", "CI"},          {"NumDoc", "AB123"},        {"EnteRil", "Comune"},
                 {"DataRil", "01/02/2020"},  {"DataSca", "01/02/2030"},  {"Codice", "Agente"},
                 {"Categoria", "Esterni"},   {"Zona", "Terzo"},          {"Acquisto", "Tempo pieno"},
                 {"Decorrenza", "01/01/2020"}, {"Scadenza", "31/12/2026"}, {"Preavviso", "30"},
                 {"Totale", "1000,00"},      {"Frazionamento", "Mensile"}, {"Rata", "100,00"},
                 {"File01", "/documenti/contratto.pdf"}, {"Desc01", "Contratto"}});
}

// This relies on the form owning a CommandButton named cmdEsporta; the export runs synchronously
// inside click(), so the file can be read right after.
void clickExport(TfrmExpIstruttori& form)
{
    form.findChild<CommandButton*>(QStringLiteral("cmdEsporta"))->click();
}

} // namespace

class TestExpIstruttori : public QObject
{
    Q_OBJECT

private slots:
    void exportedFileByteForByte();
    void gridFollowsTheColumnTable();
    void emptyArchiveExportsTheDesignRows();
    void helpAndOpener();
};

void TestExpIstruttori::exportedFileByteForByte()
{
    // The platform is built before the records are written and before the form exists, so both use
    // the same data directory.
    TestPlatform platform;
    writeTwoPeople();
    // The archive is read before the export so the last comparison can show that exporting leaves
    // Dipendenti.pro byte-identical.
    const QByteArray archive = TestFiles::read(platform.dataPath(QStringLiteral("Dipendenti.pro")));

    TfrmExpIstruttori form(nullptr);
    form.show();
    ExportGridModel& grid = form.records();
    // Column 0 numbers the rows from 1 and has no column in the exported sheet, so grid column c
    // becomes sheet column c-1.
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.cell(0, 0), u"1");
    QCOMPARE(grid.cell(1, 0), u"2");
    // On screen the missing given name leaves its blank; the export trims it away.
    QCOMPARE(grid.cell(0, 1), u"Rossi & Figli ");
    // The notes are editable and the user's edit is exported; the name is not.
    QVERIFY(grid.setData(grid.index(1, 25), QStringLiteral("Nota corretta")));
    // Grid column 25 is Note, which accepts the edit, while column 1 (the name) refuses it, so
    // only "Nota corretta" reaches the file.
    QVERIFY(!grid.setData(grid.index(1, 1), QStringLiteral("Verdi")));

    // Two answers for the two boxes: yes to exporting now and yes to opening the file. That is why
    // the file is expected in platform.opened afterwards.
    platform.answers = {true, true};
    clickExport(form);

    // Each row has 25 cells, one per header. asText wraps the dates, the VAT number and the phone
    // numbers, while an empty cell stays a plain empty string even in those columns, as the first
    // person's birth date shows.
    const QByteArray expected = SheetHead
        + row({"Rossi &amp; Figli", "RSSMRA70B01F205X", "", "Citt\xe0 di Castello", "", "", "", "", "", "", "", "", "",
               "Luned\xec &lt;mattina&gt;", "", "", "", "", "", "", "", "", "", "", "nota"})
        + row({"Bianchi Anna", "BNCNNA80A41L219K", asText("01/01/1980"), "Torino", asText("01234567890"), "Via Po 1",
               "Moncalieri",
               "Cellulare", asText("011 1"), asText("333 2"), "anna@esempio.it", "Esterni", "Ragioniera", "Sabato",
               "IT60X0542811101000000123456", "Anna B.", "Bonifico", "Tablet", "CI", "AB123", "Comune", asText("01/02/2020"),
               asText("01/02/2030"), "Agente", "Nota corretta"})
        + SheetTail;
    // The export always goes to Personale_Interno.xls in the platform's data directory, whatever
    // the archive holds.
    QCOMPARE(TestFiles::read(platform.dataPath(QStringLiteral("Personale_Interno.xls"))), expected);
    QCOMPARE(platform.boxTexts(), (QStringList{AskText, DoneText}));
    QCOMPARE(platform.opened, QStringList{platform.dataPath(QStringLiteral("Personale_Interno.xls"))});
    QCOMPARE(TestFiles::read(platform.dataPath(QStringLiteral("Dipendenti.pro"))), archive);
}

void TestExpIstruttori::gridFollowsTheColumnTable()
{
    struct Column {
        const char* name;
        const char* header;
        int width;
        bool editable;
    };
    // There are 26 entries, the number column plus the 25 exported ones. Widths here are grid
    // widths and differ from the sheet widths in SheetHead (for example 150 against 200 for Codice
    // fiscale).
    const Column columns[] = {
        {"colNum", "N.", 60, false},
        {"colDipendente", "Cognome e nome", 250, false},
        {"colCodFisc", "Codice fiscale", 150, false},
        {"colDataNasc", "Data di nascita", 120, false},
        {"colComuneNasc", "Comune / Stato estero di nascita", 250, false},
        {"colIva", "Partita IVA", 150, true},
        {"colIndirizzo", "Indirizzo di residenza", 250, false},
        {"colComuneRes", "Comune di residenza", 250, true},
        {"colRecapito", "Recapito preferenziale", 200, false},
        {"colTelCasa", "Tel. casa", 200, true},
        {"colTelCel", "Tel. cellulare", 200, false},
        {"colEmail", "E-mail", 250, false},
        {"colCategoria", "Categoria", 250, false},
        {"colQualifiche", "Qualifica principale", 250, false},
        {"colFamiliari", "Giorni e orari disponibilit\u00e0", 300, false},
        {"colIban", "IBAN", 250, true},
        {"colIntestatario", "Intestatario C/C", 250, false},
        {"colPagamento", "Modalit\u00e0 di pagamento", 250, false},
        {"colProdotti", "Equipaggiamento assegnato", 300, false},
        {"colTipoDoc", "Tipo documento", 250, true},
        {"colNumDoc", "Numero documento", 200, true},
        {"colEnteRil", "Ente rilascio", 250, true},
        {"colDataRil", "Data rilascio", 200, true},
        {"colDataSca", "Data scadenza", 200, false},
        {"colCodice", "Mansione", 250, true},
        {"colNote", "Note", 300, true},
    };

    TestPlatform platform;
    // The form is never shown here, so columns, headers and widths must already be set up by the
    // constructor.
    TfrmExpIstruttori form(nullptr);
    QCOMPARE(form.windowTitle(), QStringLiteral(" Esporta archivio operatori e agenti in Microsoft Excel"));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("panInfo"))->text(),
             QStringLiteral("Esportazione archivio in Microsoft Excel."));
    auto* grid = form.findChild<QTableView*>(QStringLiteral("grdRecords"));
    QVERIFY(grid);
    QCOMPARE(grid->model()->columnCount(), int(std::size(columns)));
    for (int c = 0; c < int(std::size(columns)); ++c) {
        const Column& expected = columns[c];
        // ColumnNameRole returns the column's internal name, which is separate from the visible
        // header returned by the default role.
        QCOMPARE(grid->model()->headerData(c, Qt::Horizontal, ExportGridModel::ColumnNameRole).toString(),
                 QString::fromLatin1(expected.name));
        QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(expected.header));
        QCOMPARE(grid->columnWidth(c), expected.width);
        // Editability is read from row 0 of each column; the control name is passed as the failure
        // message so a mismatch names the column.
        QVERIFY2(bool(grid->model()->flags(grid->model()->index(0, c)) & Qt::ItemIsEditable) == expected.editable,
                 expected.name);
    }
}

void TestExpIstruttori::emptyArchiveExportsTheDesignRows()
{
    TestPlatform platform;
    TfrmExpIstruttori form(nullptr);
    form.show();
    // Nothing writes the archive in this test, so showing the form alone must leave Dipendenti.pro
    // on disk.
    QVERIFY(QFile::exists(platform.dataPath(QStringLiteral("Dipendenti.pro"))));
    // With no records the grid still has DesignRows rows, and these are what get exported.
    QCOMPARE(form.records().rowCount(), ExportGridModel::DesignRows);

    clickExport(form);
    // An empty archive gives ten rows of 25 empty cells between the usual head and tail, matching
    // the grid's design rows.
    const QByteArray emptyRow = "<tr>" + td("").repeated(25) + "</tr>";
    QCOMPARE(TestFiles::read(platform.dataPath(QStringLiteral("Personale_Interno.xls"))),
             SheetHead + emptyRow.repeated(10) + SheetTail);
}

void TestExpIstruttori::helpAndOpener()
{
    TestPlatform platform;
    QString title;
    // The driver runs for each dialog the platform shows. For the exporter it clicks cmdGuida,
    // which opens the help dialog while the exporter is still up; for that second dialog it reads
    // the title label.
    platform.dialogDriver = [&](QDialog* dialog) {
        if (auto* exporter = qobject_cast<TfrmExpIstruttori*>(dialog)) {
            exporter->findChild<CommandButton*>(QStringLiteral("cmdGuida"))->click();
            return;
        }
        title = dialog->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
    };
    QWidget owner;
    // openStaffExport is the public entry point, so this test also proves it opens a
    // TfrmExpIstruttori owned by the given widget.
    openStaffExport(&owner);
    // The class list shows the order: the exporter first, then the help opened from it.
    QCOMPARE(platform.dialogClasses, (QStringList{QStringLiteral("TfrmExpIstruttori"), QStringLiteral("TfrmGuida")}));
    QCOMPARE(title, QStringLiteral("Esportazione archivio operatori e agenti in Microsoft Excel."));
    const HelpText help = HelpTexts::expIstruttori();
    // The help text has exactly three paragraphs; only the start of the first and a phrase of the
    // second are pinned.
    QCOMPARE(help.paragraphs.size(), 3);
    QVERIFY(help.paragraphs.at(0).startsWith(
        QStringLiteral("Il pulsante Esporta archivio consente di esportare i dati di tutti gli operatori e gli agenti")));
    QVERIFY(help.paragraphs.at(1).contains(QStringLiteral("un file in formato .XLS contenente")));
}

QTEST_MAIN(TestExpIstruttori)
#include "tst_expistruttori.moc"
