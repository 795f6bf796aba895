/*
 * Tests the daily, monthly and yearly sales summary forms, each test function with its own local
 * TestPlatform. showSummary hands a form the file path and a padded year, as the sale card does.
 * The yearly form lists its sales when shown, while the daily and monthly ones list only after a
 * day and month are chosen and Visualizza is pressed. The tests then read the numbered grid rows,
 * the exported sheet bytes, the selection panel, the closing rules, the help viewer and the
 * opening from the sale card. Meanwhile the platform records message boxes, dialogs and queued
 * answers.
 */
#include "summaries/riepvenditereg.h"

#include "common/core/yearfiles.h"
#include "common/ui/commandbutton.h"
#include "common/ui/entrydialogs.h"
#include "sales/registro.h"
#include "shell/startup.h"
#include "support/exportsheet.h"
#include "support/files.h"
#include "support/recordbuilder.h"
#include "support/testplatform.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

// The daily, monthly and yearly sales summaries over a year file written byte by byte.

namespace {

using ExportSheet::asText;
using ExportSheet::row;
using ExportSheet::th;
using RecordBuilder::FieldTexts;

// Chooses which summary form makeSummary builds; registered as a metatype below so it can be a
// QTest data column.
enum class Summary { Daily, Monthly, Yearly };

const QString YearFile = QStringLiteral("2026.ven");

// One sale of a fixture: its date fields as stored, its article code, and its amount.
struct Sale {
    const char* day;
    const char* month;
    const char* year;
    const char* code;
    // Every sale is worth 10,00 unless a fixture gives another amount.
    const char* amount = "10,00";
};

void appendSale(const Sale& sale)
{
    const QString day = QString::fromUtf8(sale.day);
    const QString year = QString::fromUtf8(sale.year);
    // DataRit gets 'xx' where the month would be, so no month can be read from it; its day is
    // trimmed, while GiornoRit keeps the day as given.
    RecordBuilder::append(YearFile, RecordBuilder::vendita,
                          FieldTexts{{"GiornoRit", day},
                                     {"MeseRit", QString::fromUtf8(sale.month)},
                                     {"AnnoRit", year},
                                     {"DataRit", day.trimmed() + QStringLiteral("/xx/") + year},
                                     {"Codice", QString::fromUtf8(sale.code)},
                                     {"Importo", QString::fromUtf8(sale.amount)}});
}

// A year file with sales on either side of every selection: other days, other months, another
// year's record inside this year's file, and months written in any case with blanks around.
const Sale YearOfSales[] = {
    {"05", "Marzo", "2026", "A1"},
    {"05", " MARZO ", "2026", "A2"},
    {"06", "marzo", "2026", "A3"},
    {"05", "Aprile", "2026", "A4"},
    {"05", "Marzo", "2025", "A5"},
    {"31", "Dicembre", "2026", "A6"},
    {"01", "Gennaio", "2026", "A7"},
    {"05", "Marzolino", "2026", "A8"},
};

// Builds the chosen form with no parent; the yearly case leaves the switch and reaches the final
// return.
std::unique_ptr<SalesSummaryForm> makeSummary(Summary summary)
{
    switch (summary) {
    case Summary::Daily:
        return std::make_unique<TfrmRiepGiornalieroReg>(nullptr);
    case Summary::Monthly:
        return std::make_unique<TfrmRiepMensileReg>(nullptr);
    case Summary::Yearly:
        break;
    }
    return std::make_unique<TfrmRiepAnnualeReg>(nullptr);
}

// The summary of 2026 as the sale card hands it over (the year is trimmed when read), shown; the daily and monthly ones with the
// day and month positions chosen and "Visualizza" pressed.
std::unique_ptr<SalesSummaryForm> showSummary(const TestPlatform& platform, Summary summary, int day = 0, int month = 0)
{
    std::unique_ptr<SalesSummaryForm> form = makeSummary(summary);
    form->lblFile->setText(platform.dataPath(YearFile));
    form->lblAnnoRit->setText(QStringLiteral(" 2026 "));
    form->show();
    // The yearly form lists its sales as soon as it is shown, so it needs no choice.
    if (summary == Summary::Yearly) {
        return form;
    }
    // lblAnno is the year shown on the selection panel of the daily and monthly forms.
    form->lblAnno->setText(QStringLiteral("2026"));
    if (summary == Summary::Daily) {
        // Combo positions count from 0: day 4 is '05' and month 2 is the third month, MARZO.
        form->findChild<QComboBox*>(QStringLiteral("cboGiorno"))->setCurrentIndex(day);
    }
    form->findChild<QComboBox*>(QStringLiteral("cboSelezione"))->setCurrentIndex(month);
    form->btnVisualizza->click();
    return form;
}

// The rows as "N. article" (column 0 and column 3).
QStringList numberedCodes(SalesSummaryForm& form)
{
    QStringList rows;
    for (int r = 0; r < form.records().rowCount(); ++r) {
        rows << form.records().cell(r, 0).toString() + u' ' + form.records().cell(r, 3).toString();
    }
    return rows;
}

// The header row every summary writes, typed out from the column titles and widths.
QByteArray headerCells()
{
    // Sixteen cells, without the grid's running-number column, with accented letters as single
    // Windows-1252 bytes. The widths are the sheet's own, for example 200 for Codice articolo
    // against 180 in the grid.
    return th("Data vendita", 150) + th("Ora vendita", 150) + th("Codice articolo", 200) + th("Tipologia", 250)
        + th("Descrizione", 300) + th("Importo in euro", 200) + th("Modalit\xe0 di consegna", 250)
        + th("Modalit\xe0 di pagamento", 250) + th("Cognome e nome cliente", 250) + th("Codice fiscale", 200)
        + th("Zona di appartenenza", 250) + th("Recapito preferenziale", 200) + th("Tel. cellulare", 200)
        + th("Indirizzo e-mail", 250) + th("Note", 300) + th("Operatore o agente", 250) + "</tr>";
}

void clickCommand(QWidget& form, const char* name)
{
    // The named CommandButton must exist on the form, since findChild's result is used directly.
    form.findChild<CommandButton*>(QString::fromLatin1(name))->click();
}

} // namespace

// Qt's metatype registration, which QTest::addColumn<Summary> and QFETCH both need.
Q_DECLARE_METATYPE(Summary)

class TestRiepVenditeReg : public QObject
{
    Q_OBJECT

private slots:
    void recordsTaken_data();
    void recordsTaken();
    void blankAmountBetweenTwoSales();
    void damagedDateIsSkipped_data();
    void damagedDateIsSkipped();
    void exportsByteForByte_data();
    void exportsByteForByte();
    void emptyYearFile_data();
    void emptyYearFile();
    void selectionPanel_data();
    void selectionPanel();
    void gridColumns_data();
    void gridColumns();
    void escapeDoesNotClose_data();
    void escapeDoesNotClose();
    void helpOfTheSummaries();
    void openedFromTheSaleCard();
};

void TestRiepVenditeReg::recordsTaken_data()
{
    QTest::addColumn<Summary>("summary");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("rows");

    // Day 4 and month 2 give 05 March. A1 and A2 match, the second through ' MARZO ' in capitals
    // with blanks. A3 (06), A4 (April), A5 (2025) and A8 ('Marzolino') do not.
    QTest::newRow("day 05 of March, any case and blanks in the month")
        << Summary::Daily << 4 << 2 << QStringList{"1 A1", "2 A2"};
    QTest::newRow("day 06 of March") << Summary::Daily << 5 << 2 << QStringList{"1 A3"};
    // Positions 30 and 11 are the last items, 31 and DICEMBRE, which only A6 carries.
    QTest::newRow("last day and month positions") << Summary::Daily << 30 << 11 << QStringList{"1 A6"};
    QTest::newRow("first positions") << Summary::Daily << 0 << 0
                                                                       << QStringList{"1 A7"};
    // Position 1 is 02 March: with sales in the file but none that day the grid ends with no rows
    // at all.
    QTest::newRow("a day with no sale leaves no row") << Summary::Daily << 1 << 2 << QStringList();
    QTest::newRow("March: numbers count the listed rows") << Summary::Monthly << 0 << 2
                                                          << QStringList{"1 A1", "2 A2", "3 A3"};
    QTest::newRow("April") << Summary::Monthly << 0 << 3 << QStringList{"1 A4"};
    // A5 is dated 2025 though stored in 2026.ven and is left out, so A6 is numbered 5 although it
    // is the sixth record; A8 stays, since its month does not matter here.
    QTest::newRow("the year, not the other year's record in its file")
        << Summary::Yearly << 0 << 0 << QStringList{"1 A1", "2 A2", "3 A3", "4 A4", "5 A6", "6 A7", "7 A8"};
}

void TestRiepVenditeReg::recordsTaken()
{
    QFETCH(Summary, summary);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(QStringList, rows);

    TestPlatform platform;
    for (const Sale& sale : YearOfSales) {
        appendSale(sale);
    }
    const std::unique_ptr<SalesSummaryForm> form = showSummary(platform, summary, day, month);
    QCOMPARE(numberedCodes(*form), rows);
    // Listing must show no message box.
    QVERIFY(platform.boxes.isEmpty());
}

// Amounts are shown as stored, never summed: a blank and an unreadable amount stop nothing.
void TestRiepVenditeReg::blankAmountBetweenTwoSales()
{
    TestPlatform platform;
    appendSale({"05", "Marzo", "2026", "A1", "12,00"});
    appendSale({"05", "Marzo", "2026", "A2", ""});
    appendSale({"05", "Marzo", "2026", "A3", "dieci"});
    appendSale({"05", "Marzo", "2026", "A4", "0,25"});
    const std::unique_ptr<SalesSummaryForm> form = showSummary(platform, Summary::Monthly, 0, 2);
    QStringList amounts;
    for (int r = 0; r < form->records().rowCount(); ++r) {
        // Column 6 of the grid holds the amount text exactly as stored.
        amounts << form->records().cell(r, 6).toString();
    }
    QCOMPARE(amounts, (QStringList{"12,00", "", "dieci", "0,25"}));
    // After Visualizza the selection panel is hidden even though two amounts cannot be read.
    QVERIFY(form->panAnno->isHidden());
}

void TestRiepVenditeReg::damagedDateIsSkipped_data()
{
    QTest::addColumn<Summary>("summary");
    QTest::newRow("daily") << Summary::Daily;
    QTest::newRow("monthly") << Summary::Monthly;
    QTest::newRow("yearly") << Summary::Yearly;
}

// A sale whose date fields hold bytes no sale card writes (length bytes past the capacity, bytes
// Windows-1252 leaves undefined) lies between two sales of 01 January: it is not listed, and the
// sale after it is.
void TestRiepVenditeReg::damagedDateIsSkipped()
{
    QFETCH(Summary, summary);
    TestPlatform platform;
    appendSale({"01", "Gennaio", "2026", "A1"});
    // Only the code is set in this in-memory record. Each date field then gets 0xFF in its first
    // byte, followed by 0x81 and 0x00 alternating over the capacity bytes after it.
    QByteArray damaged = RecordBuilder::bytes(RecordBuilder::vendita, {{"Codice", QStringLiteral("GUASTO")}});
    for (const char* field : {"GiornoRit", "MeseRit", "AnnoRit", "DataRit"}) {
        const RecordBuilder::Slot& slot = RecordBuilder::slot(RecordBuilder::vendita, field);
        damaged[slot.offset] = char(0xFF);
        for (int i = 1; i <= slot.capacity; ++i) {
            damaged[slot.offset + i] = char(i % 2 ? 0x81 : 0x00);
        }
    }
    // The damaged bytes go straight onto the end of the file, between the two valid sales.
    QFile file(platform.dataPath(YearFile));
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write(damaged), damaged.size());
    file.close();
    appendSale({"01", "Gennaio", "2026", "A2"});

    // The default positions pick 01 January for the daily and monthly forms, which both valid
    // sales carry.
    const std::unique_ptr<SalesSummaryForm> form = showSummary(platform, summary);
    QCOMPARE(numberedCodes(*form), (QStringList{"1 A1", "2 A2"}));
    QVERIFY(platform.boxes.isEmpty());
}

void TestRiepVenditeReg::exportsByteForByte_data()
{
    QTest::addColumn<Summary>("summary");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("sheetName");
    QTest::addColumn<QList<QByteArray>>("codes"); // the article code of each exported row

    // Positions 4 and 2 give 05 March: A1 and A3 ('MARZO') for the daily sheet, A1 to A3 for
    // March, and all four for the yearly one.
    QTest::newRow("daily") << Summary::Daily << "Vendite_Giornaliere.xls" << QByteArray("Vendite Giornaliere")
                           << QList<QByteArray>{"A1", "A3"};
    QTest::newRow("monthly") << Summary::Monthly << "Vendite_Mensili.xls" << QByteArray("Vendite Mensili")
                             << QList<QByteArray>{"A1", "A2", "A3"};
    QTest::newRow("yearly") << Summary::Yearly << "Vendite_Annuali.xls" << QByteArray("Vendite Annuali")
                            << QList<QByteArray>{"A1", "A2", "A3", "A4"};
}

// Every field in its own column, trimmed, the markup escaped and the accents in Windows-1252; an
// edit of an editable cell is exported, and the year file is not changed.
void TestRiepVenditeReg::exportsByteForByte()
{
    QFETCH(Summary, summary);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, sheetName);
    QFETCH(QList<QByteArray>, codes);

    TestPlatform platform;
    // Every field is filled, several with blanks, markup, an ampersand or an accent, so trimming,
    // escaping and encoding all show in the exported bytes.
    const auto fullSale = [](const char* day, const char* month, const char* code) {
        return FieldTexts{{"GiornoRit", QString::fromLatin1(day)},
                          {"MeseRit", QString::fromLatin1(month)},
                          {"AnnoRit", QStringLiteral("2026")},
                          {"DataRit", QStringLiteral("05/03/2026 ")},
                          {"OreRit", QStringLiteral("09")},
                          {"MinutiRit", QStringLiteral("30")},
                          {"OraRit", QStringLiteral("09:30")},
                          {"Codice", QString::fromLatin1(code)},
                          {"Tipologia", QStringLiteral(" Divano ")},
                          {"Descrizione", QStringLiteral("Divano <b>tre</b> posti & pouf")},
                          {"Importo", QStringLiteral("1200,50")},
                          {"Consegna", QStringLiteral("A domicilio")},
                          {"Pagamento", QStringLiteral("Bonifico")},
                          {"Cliente", QStringLiteral("Citt\u00e0 Anna")},
                          {"CodFisc", QStringLiteral("CTTNNA80A41H501X")},
                          {"Zona", QStringLiteral("Nord")},
                          {"Recapito", QStringLiteral("Sera")},
                          {"TelCel", QStringLiteral("333 1234567")},
                          {"Email", QStringLiteral("anna@posta.it")},
                          {"Note", QStringLiteral("Consegna al piano")},
                          {"Operatore", QStringLiteral("Verdi Luca")}};
    };
    RecordBuilder::append(YearFile, RecordBuilder::vendita, fullSale("05", "Marzo", "A1"));
    RecordBuilder::append(YearFile, RecordBuilder::vendita, fullSale("06", "Marzo", "A2"));
    RecordBuilder::append(YearFile, RecordBuilder::vendita, fullSale("05", "MARZO", "A3"));
    RecordBuilder::append(YearFile, RecordBuilder::vendita, fullSale("05", "Aprile", "A4"));
    // Kept to prove afterwards that exporting leaves the year file unchanged.
    const QByteArray yearBytes = TestFiles::read(platform.dataPath(YearFile));

    const std::unique_ptr<SalesSummaryForm> form = showSummary(platform, summary, 4, 2);
    ExportGridModel& grid = form->records();
    // Column 15, the notes, accepts an edit whose euro sign must reach the sheet; column 9, the
    // customer, refuses one.
    QVERIFY(grid.setData(grid.index(0, 15), QStringLiteral("Citofonare \u20ac")));
    QVERIFY(!grid.setData(grid.index(0, 9), QStringLiteral("Altro cliente")));
    // Two answers are queued for the export's questions and used in order: yes, then no.
    platform.answers = {true, false};
    clickCommand(*form, "cmdEsporta");

    // Date, time, amount and mobile go through asText, blanks around Tipologia and DataRit are
    // dropped, and the markup is escaped. Only the first row carries the edited note, with the
    // euro sign as its single Windows-1252 byte.
    QByteArray expected = ExportSheet::head(sheetName) + headerCells();
    for (const QByteArray& code : codes) {
        const QByteArray note = code == codes.front() ? "Citofonare \x80" : "Consegna al piano";
        expected += row({asText("05/03/2026"), asText("09:30"), code, "Divano", "Divano &lt;b&gt;tre&lt;/b&gt; posti &amp; pouf",
                         asText("1200,50"), "A domicilio", "Bonifico", "Citt\xe0 Anna", "CTTNNA80A41H501X", "Nord", "Sera",
                         asText("333 1234567"), "anna@posta.it", note, "Verdi Luca"});
    }
    expected += ExportSheet::tail;
    QCOMPARE(TestFiles::read(platform.dataPath(fileName)), expected);
    // No file was handed to the platform to open.
    QVERIFY(platform.opened.isEmpty());
    QCOMPARE(TestFiles::read(platform.dataPath(YearFile)), yearBytes);
}

void TestRiepVenditeReg::emptyYearFile_data()
{
    // The same three rows, one per summary kind.
    damagedDateIsSkipped_data();
}

// A missing year file is created empty. The yearly grid keeps its ten design rows and exports them
// empty; the daily and monthly selection panel stays in front.
void TestRiepVenditeReg::emptyYearFile()
{
    QFETCH(Summary, summary);
    TestPlatform platform;
    // No sale was appended, so the year file does not exist until the form reads it.
    const std::unique_ptr<SalesSummaryForm> form = showSummary(platform, summary);
    QVERIFY(QFile::exists(platform.dataPath(YearFile)));
    QCOMPARE(QFileInfo(platform.dataPath(YearFile)).size(), 0);
    // Even with no records the grid keeps ExportGridModel::DesignRows rows.
    QCOMPARE(form->records().rowCount(), ExportGridModel::DesignRows);
    if (summary != Summary::Yearly) {
        QVERIFY(!form->panAnno->isHidden());
        QVERIFY(form->panContainer->isHidden());
        return;
    }
    // The ten design rows export as rows of 16 empty cells between the header and the tail.
    clickCommand(*form, "cmdEsporta");
    const QByteArray emptyRow = row(QList<QByteArray>(16));
    QCOMPARE(TestFiles::read(platform.dataPath(QStringLiteral("Vendite_Annuali.xls"))),
             ExportSheet::head("Vendite Annuali") + headerCells() + emptyRow.repeated(10) + ExportSheet::tail);
}

void TestRiepVenditeReg::selectionPanel_data()
{
    QTest::addColumn<Summary>("summary");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("dayList");

    QTest::newRow("daily") << Summary::Daily << " Riepilogo giornaliero vendite"
                           << "Selezionare un giorno e un mese dell'anno e premere Visualizza." << true;
    QTest::newRow("monthly") << Summary::Monthly << " Riepilogo mensile vendite"
                             << "Selezionare un mese dell'anno e premere Visualizza." << false;
}

// The lists, back to their first items on every showing; the year shown is the one handed over.
void TestRiepVenditeReg::selectionPanel()
{
    QFETCH(Summary, summary);
    QFETCH(QString, caption);
    QFETCH(QString, prompt);
    QFETCH(bool, dayList);

    TestPlatform platform;
    const std::unique_ptr<SalesSummaryForm> form = makeSummary(summary);
    form->lblAnno->setText(QStringLiteral("2026"));
    auto* months = form->findChild<QComboBox*>(QStringLiteral("cboSelezione"));
    auto* days = form->findChild<QComboBox*>(QStringLiteral("cboGiorno"));
    // Only the daily form has a day list.
    QCOMPARE(bool(days), dayList);
    // A month is chosen before showing; showing must put the list back to its first item.
    months->setCurrentIndex(5);
    form->show();

    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("lblApri"))->text(), prompt);
    QVERIFY(form->lblAnno->isVisible());
    QVERIFY(!form->panContainer->isVisible());
    QCOMPARE(months->currentIndex(), 0);
    QCOMPARE(months->count(), 12);
    QCOMPARE(months->itemText(0), QStringLiteral("GENNAIO"));
    QCOMPARE(months->itemText(11), QStringLiteral("DICEMBRE"));
    if (days) {
        QCOMPARE(days->count(), 31);
        QCOMPARE(days->currentText(), QStringLiteral("01"));
        QCOMPARE(days->itemText(30), QStringLiteral("31"));
    }
    QVERIFY(form->findChild<QPushButton*>(QStringLiteral("btnVisualizza")));
    QVERIFY(form->findChild<CommandButton*>(QStringLiteral("icoGuida")));
    QVERIFY(form->findChild<CommandButton*>(QStringLiteral("icoEsci")));
    // Of the labels the sale card fills, only the year is visible on the panel; the file path and
    // the handed-over year stay hidden.
    QVERIFY(!form->lblFile->isVisible());
    QVERIFY(!form->lblAnnoRit->isVisible());
}

void TestRiepVenditeReg::gridColumns_data()
{
    // Adds the data columns, so that each row below describes one grid column. A row gives the
    // column's index, object name, header text, width and whether an edit is accepted.
    ExportSheet::gridColumnTable();
    QTest::newRow("running number") << 0 << "colNum" << "N." << 60 << false;
    QTest::newRow("date") << 1 << "colDataRit" << "Data vendita" << 150 << false;
    QTest::newRow("time editable") << 2 << "colOraRit" << "Ora vendita" << 150 << true;
    QTest::newRow("article") << 3 << "colCodice" << "Codice articolo" << 180 << false;
    QTest::newRow("amount") << 6 << "colImporto" << "Importo in euro" << 150 << false;
    QTest::newRow("delivery") << 7 << "colConsegna" << "Modalit\u00e0 di consegna" << 250 << false;
    QTest::newRow("contact") << 12 << "colRecapito" << "Recapito preferenziale" << 220 << false;
    QTest::newRow("mobile editable") << 13 << "colTelCel" << "Tel. cellulare" << 220 << true;
    QTest::newRow("note editable") << 15 << "colNote" << "Note" << 300 << true;
    QTest::newRow("operator editable") << 16 << "colOperatore" << "Operatore / Agente" << 250 << true;
}

void TestRiepVenditeReg::gridColumns()
{
    TestPlatform platform;
    TfrmRiepAnnualeReg form(nullptr);
    ExportSheet::verifyGridColumn(form, 17);
    QCOMPARE(form.windowTitle(), QStringLiteral(" Riepilogo annuale vendite"));
    // The yearly form has no selection panel at all.
    QVERIFY(!form.findChild<QWidget*>(QStringLiteral("panAnno")));
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("panInfo"))->text(),
             QStringLiteral("Esportazione archivio in Microsoft Excel."));
}

void TestRiepVenditeReg::escapeDoesNotClose_data()
{
    QTest::addColumn<Summary>("summary");
    QTest::addColumn<QByteArray>("exit");
    // The exit control differs: icoEsci on the daily and monthly selection panels, cmdEsci on the
    // yearly grid page.
    QTest::newRow("daily, selection panel") << Summary::Daily << QByteArray("icoEsci");
    QTest::newRow("monthly, selection panel") << Summary::Monthly << QByteArray("icoEsci");
    QTest::newRow("yearly, grid page") << Summary::Yearly << QByteArray("cmdEsci");
}

// Esc is ignored and the title bar offers no close button: the exit picture closes the window.
void TestRiepVenditeReg::escapeDoesNotClose()
{
    QFETCH(Summary, summary);
    QFETCH(QByteArray, exit);
    TestPlatform platform;
    const std::unique_ptr<SalesSummaryForm> form = makeSummary(summary);
    form->lblFile->setText(platform.dataPath(YearFile));
    form->show();
    // The window must be exposed before the key press can reach it.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Pressed where the user would press it: in the control that has the focus, if any.
    QTest::keyClick(form->focusWidget() ? form->focusWidget() : form.get(), Qt::Key_Escape);
    QVERIFY(form->isVisible());
    // No close button in the title bar, and a fixed size with minimum equal to maximum.
    QVERIFY(!(form->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    clickCommand(*form, exit.constData());
    QVERIFY(!form->isVisible());
}

void TestRiepVenditeReg::helpOfTheSummaries()
{
    TestPlatform platform;
    QStringList titles;
    QString text;
    // Each help viewer handed to the driver adds its title, and text keeps the last viewer's plain
    // text.
    platform.dialogDriver = [&](QDialog* viewer) {
        titles << viewer->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
        text = viewer->findChild<QWidget*>(QStringLiteral("txtGuida"))->property("plainText").toString();
    };
    TfrmRiepGiornalieroReg daily(nullptr);
    // Three help controls in all, two on the daily form and one on the yearly form, each open the
    // same help.
    clickCommand(daily, "icoGuida");
    clickCommand(daily, "cmdGuida");
    TfrmRiepAnnualeReg yearly(nullptr);
    clickCommand(yearly, "cmdGuida");
    QCOMPARE(titles, QStringList(3, QStringLiteral("Riepilogo vendite.")));
    QVERIFY2(text.contains(QStringLiteral("(G=Giornaliero, M=Mensile, A=Annuale), verr\u00e0 visualizzata la griglia con "
                                          "l'elenco delle vendite registrate nell'arco di tempo selzionato.")),
             qPrintable(text));
}

// The program installs the summaries for the sale card's buttons: each opens over the sale card
// with the year the card has open, and lists that year's sales (5 March for the daily one).
void TestRiepVenditeReg::openedFromTheSaleCard()
{
    TestPlatform platform;
    for (const Sale& sale : YearOfSales) {
        appendSale(sale);
    }
    // Creates the program's global forms, frmRegistro among them, which then opens 2026.
    createStartupForms();
    frmRegistro->openYear(*CalendarYear::fromText(u"2026"));
    frmRegistro->show();
    QStringList seen;
    // Each summary must be a dialog parented to the sale card. Forms with a Visualizza button are
    // driven to 05 March, and the yearly form, which has none, is read as it was shown.
    platform.dialogDriver = [&](QDialog* dialog) {
        QCOMPARE(dialog->parent(), frmRegistro);
        auto* summary = qobject_cast<SalesSummaryForm*>(dialog);
        QVERIFY(summary);
        summary->show();
        if (summary->btnVisualizza) {
            seen << QStringLiteral("year ") + summary->lblAnno->text();
            if (auto* days = summary->findChild<QComboBox*>(QStringLiteral("cboGiorno"))) {
                days->setCurrentIndex(4);
            }
            summary->findChild<QComboBox*>(QStringLiteral("cboSelezione"))->setCurrentIndex(2);
            summary->btnVisualizza->click();
        }
        seen << numberedCodes(*summary).join(u',');
        summary->close();
    };
    for (const char* command : {"cmdRiepGiornaliero", "cmdRiepMensile", "cmdRiepAnnuale"}) {
        frmRegistro->findChild<CommandButton*>(QString::fromLatin1(command))->click();
    }

    QCOMPARE(platform.dialogClasses,
             (QStringList{"TfrmRiepGiornalieroReg", "TfrmRiepMensileReg", "TfrmRiepAnnualeReg"}));
    // Daily gives A1 and A2 of 05 March, monthly A1 to A3, and yearly every 2026 sale but A5.
    QCOMPARE(seen, (QStringList{"year 2026", "1 A1,2 A2", "year 2026", "1 A1,2 A2,3 A3",
                                "1 A1,2 A2,3 A3,4 A4,5 A6,6 A7,7 A8"}));
    QVERIFY(platform.boxes.isEmpty());
}

QTEST_MAIN(TestRiepVenditeReg)
#include "tst_riepvenditereg.moc"
