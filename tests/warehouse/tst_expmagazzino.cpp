/*
 * Tests the export of the warehouse archive to a spreadsheet file. Products are first appended to
 * Magazzino.pro. The export form loads them into an editable grid, and its export command writes
 * Magazzino.xls, which is compared byte by byte with a sheet assembled from the ExportSheet
 * helpers. The expected header, a product that fills every field, and that product's expected row
 * are built once at namespace level. The tests cover the row numbering, which grid cells accept
 * edits, the two questions the export asks, the empty-archive case, the grid's column definitions
 * and the help viewer.
 */
#include "warehouse/expmagazzino.h"

#include "common/ui/commandbutton.h"
#include "common/ui/helptexts.h"
#include "support/exportsheet.h"
#include "support/files.h"
#include "support/testplatform.h"
#include "warehouse/productlistfixtures.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

using ExportSheet::asText;
using ExportSheet::row;
using ExportSheet::th;

// The exported warehouse sheet up to the end of its header row, written out by hand (Windows-1252).
const QByteArray MagazzinoHead = ExportSheet::head("Magazzino")
    + th("Codice articolo", 250) + th("Tipologia", 250) + th("Marca", 250) + th("Modello", 250)
    + th("Descrizione", 400) + th("Accessori", 400) + th("Fornitore", 250) + th("Recapito preferenziale", 250)
    + th("Data acquisto", 200) + th("Estremi documento acquisto", 350) + th("Modalit\xe0 ordine merce", 350)
    + th("Giacenza", 200) + th("Costo", 200) + th("Valore", 200) + th("Prezzo senza IVA", 200)
    + th("Perc. IVA", 150) + th("Prezzo con IVA", 200) + th("Collocazione in magazzino", 350)
    + th("Altezza", 200) + th("Larghezza", 200) + th("Lunghezza", 200) + th("Scadenza", 200) + th("Note", 400)
    + "</tr>";
// The closing markup is appended after the last data row of every expected file.
const QByteArray MagazzinoTail(ExportSheet::tail);

// Every field of the first product holds its own text, so that a column reading the wrong field
// shows; markup characters and letters beyond ASCII are in it too. The attachments and the folder
// are never exported.
const ProductFields FullProduct{
    {"Codice", "AB-100"},
    {"Tipologia", "Elettroutensili"},
    {"Marca", "Bosch & Figli"},
    {"Modello", "PSB <500>"},
    {"Accessori", "Valigetta"},
    {"Descrizione", "Trapano a percussione"},
    {"Fornitore", "Ferramenta Rossi"},
    {"Recapiti", "0761 123456"},
    {"Data", "01/02/2026"},
    {"Costo", "12,50"},
    {"Valore", "87,50"},
    {"Documento", "Fattura 12"},
    {"Ordine", "Telefono"},
    {"Prezzo", "20,00"},
    {"PercIva", "22"},
    {"Prezzo_con_Iva", "24,40"},
    {"Collocazione", "Corsia 4"},
    {"Giacenza", "7"},
    {"Sottoscorta", "2"},
    {"Consumo", "30 cm"},
    {"Aderenza", "10 cm"},
    {"Rumore", "25 cm"},
    {"Onde", "12/2030"},
    {"Note", QStringLiteral("Qualit\u00e0 \u20ac 1 > 0")},
    {"File01", "/documenti/scheda.pdf"},
    {"Desc01", "Scheda tecnica"},
    {"Cartella", "/prodotti/ab100"},
    {"CartellaDesc", "Foto"},
};

// These are the 23 cells of the first product in header order. Descrizione comes before Accessori
// even though the fields list them the other way round. Sottoscorta ("2"), the attachments and the
// folder have no column. Ampersand and angle brackets appear as entities. Phone, date, quantities
// and amounts are wrapped by asText. The note's non-ASCII characters are expected as single
// Windows-1252 bytes.
const QList<QByteArray> FullProductRow{
    "AB-100", "Elettroutensili", "Bosch &amp; Figli", "PSB &lt;500&gt;", "Trapano a percussione", "Valigetta",
    "Ferramenta Rossi", asText("0761 123456"), asText("01/02/2026"), "Fattura 12", "Telefono", asText("7"), asText("12,50"),
    asText("87,50"), asText("20,00"),
    asText("22"), asText("24,40"), "Corsia 4", "30 cm", "10 cm", "25 cm", asText("12/2030"), "Qualit\xe0 \x80 1 &gt; 0",
};

// Exports through the form's command button, as a user click would. The answers queued on the
// platform decide the questions that follow.
void clickExport(TfrmExpMagazzino& form)
{
    form.findChild<CommandButton*>(QStringLiteral("cmdEsporta"))->click();
}

} // namespace

class TestExpMagazzino : public QObject
{
    Q_OBJECT

private slots:
    void exportedFileByteForByte();
    void emptyArchiveExportsTheDesignRows();
    void gridColumns_data();
    void gridColumns();
    void helpButtonShowsTheExportHelp();
};

void TestExpMagazzino::exportedFileByteForByte()
{
    TestPlatform platform;
    appendProduct(FullProduct);
    // The second product has blanks around its code, which are exported trimmed as "X-2", and a
    // negative stock. The third product has only a code, so every other cell in its row is empty.
    appendProduct({{"Codice", "  X-2  "}, {"Consumo", "5 cm"}, {"Giacenza", "-1"}});
    appendProduct({{"Codice", "Z-3"}});
    const QByteArray archive = TestFiles::read(platform.dataPath(QStringLiteral("Magazzino.pro")));

    TfrmExpMagazzino form(nullptr);
    form.show();
    ExportGridModel& grid = form.records();
    // The grid holds one row per stored product, in file order, and its column 0 numbers the rows
    // from 1.
    QCOMPARE(grid.rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(grid.cell(r, 0), QString::number(r + 1));
    }
    // "Altezza" of the second product is edited in the grid; a read-only column refuses an edit.
    QVERIFY(grid.setData(grid.index(1, 19), QStringLiteral("6 cm")));
    // Grid column 12 is the stock, which gridColumns_data lists as read-only, so setData returns
    // false.
    QVERIFY(!grid.setData(grid.index(1, 12), QStringLiteral("100")));

    // Two answers are queued for the two boxes the export shows. The second answer decides whether
    // the file is opened: false here, so opened stays empty, and true in the empty-archive test.
    platform.answers = {true, false};
    clickExport(form);

    // The file has no running-number column, so grid column 19 becomes file column 18 (Altezza)
    // and the stock sits in file column 11. The edited "6 cm" must reach the file, while the
    // refused "100" must not.
    QList<QByteArray> secondRow(23);
    secondRow[0] = "X-2";
    secondRow[11] = asText("-1");
    secondRow[18] = "6 cm";
    QList<QByteArray> thirdRow(23);
    thirdRow[0] = "Z-3";
    // The expected file is the header, then the three products in archive order, then the tail.
    const QByteArray expected = MagazzinoHead + row(FullProductRow) + row(secondRow) + row(thirdRow) + MagazzinoTail;
    QCOMPARE(TestFiles::read(platform.dataPath(QStringLiteral("Magazzino.xls"))), expected);
    QCOMPARE(platform.boxes.size(), 2);
    QVERIFY(platform.opened.isEmpty());
    // Nothing goes back into the warehouse file.
    QCOMPARE(TestFiles::read(platform.dataPath(QStringLiteral("Magazzino.pro"))), archive);
}

void TestExpMagazzino::emptyArchiveExportsTheDesignRows()
{
    TestPlatform platform;
    TfrmExpMagazzino form(nullptr);
    form.show();
    // Opening the form creates the archive file when none exists yet.
    QVERIFY(QFile::exists(platform.dataPath(QStringLiteral("Magazzino.pro"))));
    // An empty archive still shows ten blank grid rows, and the export writes ten empty 23-cell
    // rows for them.
    QCOMPARE(form.records().rowCount(), 10);

    platform.answers = {true, true};
    clickExport(form);
    QCOMPARE(TestFiles::read(platform.dataPath(QStringLiteral("Magazzino.xls"))),
             MagazzinoHead + row(QList<QByteArray>(23)).repeated(10) + MagazzinoTail);
    // With both answers true, the written file is handed to the desktop opener, and its full path
    // is recorded.
    QCOMPARE(platform.opened, QStringList{platform.dataPath(QStringLiteral("Magazzino.xls"))});
}

void TestExpMagazzino::gridColumns_data()
{
    // Sets up the data columns that the rows below fill: grid column index, the column's object
    // name, its caption, a width and whether it can be edited.
    ExportSheet::gridColumnTable();

    QTest::newRow("running number") << 0 << "colNum" << "N." << 60 << false;
    QTest::newRow("code") << 1 << "colCodice" << "Codice articolo" << 150 << false;
    QTest::newRow("description") << 5 << "colDescrizione" << "Descrizione" << 350 << false;
    QTest::newRow("accessories editable") << 6 << "colAccessori" << "Accessori" << 350 << true;
    QTest::newRow("supplier") << 7 << "colFornitore" << "Fornitore" << 200 << false;
    // On screen the caption can differ from the sheet header. Here the grid says "Estremi
    // documento di acquisto" while the file says "Estremi documento acquisto".
    QTest::newRow("document, longer on screen") << 10 << "colDocumento" << "Estremi documento di acquisto" << 350 << false;
    QTest::newRow("ordering") << 11 << "colOrdine" << "Modalit\u00e0 ordine merce" << 250 << false;
    QTest::newRow("stock") << 12 << "colGiacenza" << "Giacenza" << 100 << false;
    QTest::newRow("price with VAT") << 17 << "colPrezzo_con_Iva" << "Prezzo con IVA" << 100 << false;
    QTest::newRow("storage place") << 18 << "colCollocazione" << "Collocazione in magazzino" << 300 << false;
    // Among the rows listed here, only the accessories and the four extra values are editable. The
    // notes stay read-only.
    QTest::newRow("first extra value editable") << 19 << "colConsumo" << "Altezza" << 200 << true;
    QTest::newRow("second extra value editable") << 20 << "colAderenza" << "Larghezza" << 200 << true;
    QTest::newRow("third extra value editable") << 21 << "colRumore" << "Lunghezza" << 200 << true;
    QTest::newRow("fourth extra value editable") << 22 << "colOnde" << "Scadenza" << 200 << true;
    QTest::newRow("notes read-only") << 23 << "colNote" << "Note" << 350 << false;
}

void TestExpMagazzino::gridColumns()
{
    TestPlatform platform;
    TfrmExpMagazzino form(nullptr);
    // The grid has 24 columns: the running number plus the 23 exported ones.
    ExportSheet::verifyGridColumn(form, 24);
    QCOMPARE(form.objectName(), QStringLiteral("frmExpMagazzino"));
    QCOMPARE(form.windowTitle(), QStringLiteral(" Esporta archivio prodotti e servizi in Microsoft Excel"));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("panInfo"))->text(),
             QStringLiteral("Esportazione archivio in Microsoft Excel."));
}

void TestExpMagazzino::helpButtonShowsTheExportHelp()
{
    TestPlatform platform;
    QString title;
    // The driver is called when a dialog is shown, and it captures the viewer's title label.
    platform.dialogDriver = [&title](QDialog* dialog) {
        title = dialog->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
    };
    TfrmExpMagazzino form(nullptr);
    form.findChild<CommandButton*>(QStringLiteral("cmdGuida"))->click();
    QCOMPARE(platform.dialogClasses, QStringList{QStringLiteral("TfrmGuida")});
    QCOMPARE(title, QStringLiteral("Esportazione archivio prodotti e servizi in Microsoft Excel."));

    // The help paragraphs are checked straight from HelpTexts, not through the viewer's widgets.
    const QStringList paragraphs = HelpTexts::expMagazzino().paragraphs;
    QCOMPARE(paragraphs.size(), 3);
    QCOMPARE(paragraphs.first(),
             QStringLiteral("Il pulsante Esporta archivio consente di esportare tutte le schede dei prodotti e servizi "
                            "in magazzino in un foglio di lavoro di Microsoft Excel, che potr\u00e0 essere aperto con "
                            "qualsiasi software in grado di gestire i file in formato .XLS (ad esempio, Open Office, "
                            "Libre Office o Microsoft Office)."));
    QCOMPARE(paragraphs.at(1),
             QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di "
                            "Excel. Questa operazione crea in tempo reale un file in formato .XLS contenente le schede in "
                            "archivio, che potr\u00e0 essere aperto immediatamente rispondendo affermativamente al "
                            "messaggio di domanda che appare."));
    QCOMPARE(paragraphs.last(), QStringLiteral("A questo punto \u00e8 sufficiente salvare il file sul proprio disco "
                                               "fisso assegnandogli un nome qualsiasi."));
}

QTEST_MAIN(TestExpMagazzino)
#include "tst_expmagazzino.moc"
