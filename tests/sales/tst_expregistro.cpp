/*
 * Tests the export of the sale register to a spreadsheet file. Each test opens a sale card on 2016
 * through OpenRegister, writes the year file by hand, builds the export form over the card and
 * checks its grid model before pressing the export. The exported file is compared byte for byte
 * with a header, rows and tail built from the ExportSheet helpers, so any change in column order,
 * escaping or encoding shows. The platform's answers are queued before each press, so that the
 * questions the export asks get answered in that order.
 */
#include "sales/expregistro.h"

#include "common/ui/commandbutton.h"
#include "common/ui/helptexts.h"
#include "salelists.h"
#include "saletesting.h"
#include "support/exportsheet.h"
#include "support/files.h"

#include <QLabel>
#include <QTest>

using namespace SaleLists;
using ExportSheet::asText;
using ExportSheet::row;
using ExportSheet::th;
using SaleTesting::sale;

namespace {

// The exported register up to the end of its header row, written out by hand (Windows-1252).
const QByteArray RegistroHead = ExportSheet::head("Registro Vendite")
    + th("Data vendita", 150) + th("Ora vendita", 150) + th("Codice articolo", 200) + th("Tipologia", 250)
    + th("Descrizione", 300) + th("Importo in euro", 200) + th("Modalit\xe0 di consegna", 250)
    + th("Modalit\xe0 di pagamento", 250) + th("Cognome e nome cliente", 250) + th("Codice fiscale", 200)
    + th("Zona di appartenenza", 250) + th("Recapito preferenziale", 200) + th("Tel. cellulare", 200)
    + th("Indirizzo e-mail", 250) + th("Note", 300) + th("Operatore o agente", 250) + "</tr>";
// Every expected file is RegistroHead, then one row per sale, then this tail.
const QByteArray RegistroTail(ExportSheet::tail);

// Every field holds its own text, so that a column reading the wrong field shows; markup
// characters and letters beyond ASCII are in it too.
const RecordBuilder::FieldTexts FullSale{
    {"GiornoRit", "07"},           {"MeseRit", "Marzo"},             {"AnnoRit", "2016"},
    {"DataRit", "07/03/2016"},     {"OreRit", "09"},                 {"MinutiRit", "30"},
    {"OraRit", "09:30"},           {"Codice", "A<12>"},              {"Tipologia", "Divano"},
    {"Descrizione", "Tre posti & pouf"}, {"Importo", "1250,50"},     {"Consegna", "A domicilio"},
    {"Pagamento", "Contanti"},     {"Cliente", "ROSSI MARIO"},       {"CodFisc", "RSSMRA80A01H501U"},
    {"Zona", "Nord"},              {"Recapito", "Ufficio"},          {"TelCel", "333 1234567"},
    {"Email", "rossi@example.it"}, {"Note", QStringLiteral("Qualit\u00e0 \u20ac")}, {"Operatore", "Bianchi"},
};
// The export of FullSale: 16 cells, because the running number is not exported. Date, time, amount
// and mobile pass through asText, "<", ">" and "&" become entities, and the à and € of the notes
// become the single bytes 0xE0 and 0x80.
const QList<QByteArray> FullSaleRow{
    asText("07/03/2016"), asText("09:30"), "A&lt;12&gt;", "Divano", "Tre posti &amp; pouf", asText("1250,50"), "A domicilio",
    "Contanti",
    "ROSSI MARIO", "RSSMRA80A01H501U", "Nord", "Ufficio", asText("333 1234567"), "rossi@example.it", "Qualit\xe0 \x80",
    "Bianchi",
};

// The button is found by its object name, so renaming cmdEsporta leaves findChild with a null
// pointer here.
void clickExport(TfrmExpRegistro& form)
{
    form.findChild<CommandButton*>(QStringLiteral("cmdEsporta"))->click();
}

QByteArray exported(const OpenRegister& reg)
{
    // The export always writes this fixed name in the platform's data folder.
    return TestFiles::read(reg.platform.dataPath(QStringLiteral("Registro_Vendite.xls")));
}

} // namespace

class TestExpRegistro : public QObject
{
    Q_OBJECT

private slots:
    void exportedFileByteForByte();
    void noSaleOfTheYearExportsTheHeaderOnly();
    void emptyYearFileExportsTheDesignRows();
    void gridColumns_data();
    void gridColumns();
    void helpText();
};

// Only the sales of the card's year are taken, numbered in file order; edits in editable
// columns are what the export writes.
void TestExpRegistro::exportedFileByteForByte()
{
    OpenRegister reg;
    const QByteArray file = sale(FullSale) + sale({{"AnnoRit", "2015"}, {"Codice", "OLD"}}) +
                            sale({{"AnnoRit", "2016"}, {"Codice", "Z-3"}, {"Note", "prima"}});
    TestFiles::write(reg.yearFile(), file);

    TfrmExpRegistro form(&reg.card);
    form.show();
    ExportGridModel& grid = form.records();
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.cell(0, 0), QStringLiteral("1"));
    QCOMPARE(grid.cell(1, 0), QStringLiteral("2"));
    // Grid column 15 (notes) takes an edit, while column 3 (code) refuses it and returns false.
    QVERIFY(grid.setData(grid.index(1, 15), QStringLiteral("dopo")));
    QVERIFY(!grid.setData(grid.index(1, 3), QStringLiteral("X")));

    reg.platform.answers = {true, false};
    clickExport(form);
    // Grid column n is exported as cell n - 1: the code of column 3 lands in cell 2, and the
    // edited "dopo" of column 15 lands in cell 14 in place of the stored "prima".
    QList<QByteArray> second(16);
    second[2] = "Z-3";
    second[14] = "dopo";
    QCOMPARE(exported(reg), RegistroHead + row(FullSaleRow) + row(second) + RegistroTail);
    // Edits live only in the grid and the export; the year file keeps its bytes.
    QCOMPARE(TestFiles::read(reg.yearFile()), file);
}

void TestExpRegistro::noSaleOfTheYearExportsTheHeaderOnly()
{
    OpenRegister reg;
    TestFiles::write(reg.yearFile(), sale({{"AnnoRit", "2015"}, {"Codice", "OLD"}}));
    TfrmExpRegistro form(&reg.card);
    form.show();
    QCOMPARE(form.records().rowCount(), 0);
    reg.platform.answers = {true, false};
    clickExport(form);
    QCOMPARE(exported(reg), RegistroHead + RegistroTail);
}

void TestExpRegistro::emptyYearFileExportsTheDesignRows()
{
    OpenRegister reg;
    TfrmExpRegistro form(&reg.card);
    form.show();
    // No year file is written here, and the grid shows 10 blank design rows, each exported as 16
    // empty cells.
    QCOMPARE(form.records().rowCount(), 10);
    reg.platform.answers = {true, false};
    clickExport(form);
    QCOMPARE(exported(reg), RegistroHead + row(QList<QByteArray>(16)).repeated(10) + RegistroTail);
}

void TestExpRegistro::gridColumns_data()
{
    // Each row gives the column index, object name, heading, width and whether the column is
    // editable. Grid widths can differ from the exported ones: the code is 180 here and 200 in
    // RegistroHead.
    ExportSheet::gridColumnTable();
    QTest::newRow("running number") << 0 << "colNum" << "N." << 60 << false;
    QTest::newRow("date") << 1 << "colDataRit" << "Data vendita" << 150 << false;
    QTest::newRow("time editable") << 2 << "colOraRit" << "Ora vendita" << 150 << true;
    QTest::newRow("code") << 3 << "colCodice" << "Codice articolo" << 180 << false;
    QTest::newRow("amount") << 6 << "colImporto" << "Importo in euro" << 150 << false;
    QTest::newRow("delivery") << 7 << "colConsegna" << "Modalit\u00e0 di consegna" << 250 << false;
    QTest::newRow("contact") << 12 << "colRecapito" << "Recapito preferenziale" << 220 << false;
    QTest::newRow("mobile editable") << 13 << "colTelCel" << "Tel. cellulare" << 220 << true;
    QTest::newRow("e-mail") << 14 << "colEmail" << "Indirizzo e-mail" << 250 << false;
    QTest::newRow("notes editable") << 15 << "colNote" << "Note" << 300 << true;
    // The grid's heading differs from the exported "Operatore o agente".
    QTest::newRow("operator editable") << 16 << "colOperatore" << "Operatore / Agente" << 250 << true;
}

void TestExpRegistro::gridColumns()
{
    OpenRegister reg;
    TfrmExpRegistro form(&reg.card);
    // 17 grid columns: the running number plus the 16 exported ones.
    ExportSheet::verifyGridColumn(form, 17);
    QCOMPARE(form.objectName(), QStringLiteral("frmExpRegistro"));
    QCOMPARE(form.windowTitle(), QStringLiteral(" Esportazione Registro vendite in Microsoft Excel"));
}

void TestExpRegistro::helpText()
{
    const HelpText help = HelpTexts::expRegistro();
    QCOMPARE(help.paragraphs.size(), 3);
    QCOMPARE(help.paragraphs.first(),
             QStringLiteral("Il pulsante Esporta archivio consente di esportare il Registro annuale delle vendite in un "
                            "foglio di lavoro di Microsoft Excel, che potr\u00e0 essere aperto con qualsiasi software "
                            "in grado di gestire i file in formato .XLS (ad esempio, Open Office, Libre Office o "
                            "Microsoft Office)."));
    // Every paragraph after the first is shared word for word with the customer export's help.
    QCOMPARE(help.paragraphs.mid(1), HelpTexts::expClienti().paragraphs.mid(1));
}

QTEST_MAIN(TestExpRegistro)
#include "tst_expregistro.moc"
