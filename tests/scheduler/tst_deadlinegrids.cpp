/*
 * Checks the three deadline grids: imminent, daily and monthly. The test writes entries into year
 * files, opens a grid form and reads the rows of its records model. It checks which entries are
 * taken, the key order of the rows, the running numbers, the key column, the byte-exact .xls
 * export with edited cells, the column table and the captions. Each test first creates an
 * OpenScheduler. That object gives the year, the clock and the platform whose message boxes,
 * dialog answers and opened files the checks read.
 */
#include "scheduler/deadlinegrids.h"

#include "common/ui/commandbutton.h"
#include "common/ui/helptexts.h"
#include "support/exportsheet.h"
#include "support/files.h"
#include "schedulerform.h"

using namespace SchedulerForm;

namespace {

using ExportSheet::asText;
using ExportSheet::row;
using ExportSheet::th;

// Selects which of the three export forms showGrid builds, and is also a data-table column type
// for the tests run once per grid.
enum class Grid { Imminenti, Giornaliere, Mensili };

// Builds the chosen form with no parent and shows it, so its rows are loaded before the caller
// reads records(). The caller owns it through the returned pointer.
std::unique_ptr<ExportForm> showGrid(Grid grid)
{
    std::unique_ptr<ExportForm> form;
    switch (grid) {
    case Grid::Imminenti:
        form = std::make_unique<TfrmExpImminenti>(nullptr);
        break;
    case Grid::Giornaliere:
        form = std::make_unique<TfrmExpGiornaliere>(nullptr);
        break;
    case Grid::Mensili:
        form = std::make_unique<TfrmExpMensili>(nullptr);
        break;
    }
    form->show();
    return form;
}

// The running numbers ("N.") of the rows, top to bottom: each row's position among the taken
// entries in file order.
QStringList numbers(ExportForm& form)
{
    QStringList numbers;
    // Column 0 is "N.". Example: two entries in file order shown in reverse give {"2", "1"}.
    for (int row = 0; row < form.records().rowCount(); ++row) {
        numbers.append(form.records().cell(row, 0).toString());
    }
    return numbers;
}

// Indexed by month number minus one, so "03" picks "Marzo". A month outside 01 to 12 would index
// past the array.
constexpr const char* MonthNames[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                      "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

// An entry of the year file on `data` (dd/mm/yyyy) at `time` (hh:mm), as the card saves it.
Fields entryOn(const QString& data, const QString& time, const QString& avviso = QStringLiteral("0"))
{
    // The fields are cut from fixed positions: "12/12/2026" gives day "12", month index 12
    // ("Dicembre") and year "2026". "09:30" gives hour "09" and minute "30". The customer name
    // carries the time, so every row can be traced back to the entry that made it.
    return {{"Giorno", data.left(2)},
            {"Mese", QString::fromLatin1(MonthNames[data.mid(3, 2).toInt() - 1])},
            {"Anno", data.right(4)},
            {"Data", data},
            {"OreApp", time.left(2)},
            {"MinutiApp", time.right(2)},
            {"Ora", time},
            {"Avviso", avviso},
            {"Pagatore", QStringLiteral("Cliente ") + time},
            {"DaConfermare", QStringLiteral("No")},
            {"Effettuata", QStringLiteral("No")}};
}

// The 20 header cells of the three sheets: the entry's fields and the key.
const QByteArray SheetHeaders = entryHeaderCells() + th("Codice univoco", 150) + "</tr>";

} // namespace

// Lets Grid be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Grid)

class TestDeadlineGrids : public QObject
{
    Q_OBJECT

private slots:
    void equalKeysInTheGridsQuicksortOrder_data();
    void equalKeysInTheGridsQuicksortOrder();
    void damagedRecordBetweenTwoImminentOnes_data();
    void damagedRecordBetweenTwoImminentOnes();
    void imminentOnlyInTheCurrentYear();
    void dailyAndMonthlyFollowTheCalendar_data();
    void dailyAndMonthlyFollowTheCalendar();
    void keyIsMonthDayHourMinute_data();
    void keyIsMonthDayHourMinute();
    void imminentGridSortsAcrossTheMonthEnd();
    void exportByteForByte_data();
    void exportByteForByte();
    void emptyYearKeepsTheDesignRows();
    void columns_data();
    void columns();
    void captionsAndHelp();
};

void TestDeadlineGrids::equalKeysInTheGridsQuicksortOrder_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QStringList>("numbers");

    // Worked through the grid's quicksort by hand: a stable sort would give 2 3 4 5 1.
    QTest::newRow("one later entry first") << QStringList{"12:10", "09:00", "09:00", "09:00", "09:00"}
                                           << QStringList{"4", "5", "3", "2", "1"};
    QTest::newRow("five at the same minute") << QStringList{"09:00", "09:00", "09:00", "09:00", "09:00"}
                                             << QStringList{"4", "5", "3", "1", "2"};
    QTest::newRow("three times, repeated") << QStringList{"11:00", "09:00", "11:00", "10:00", "11:00", "09:00"}
                                           << QStringList{"2", "6", "4", "5", "1", "3"};
}

void TestDeadlineGrids::equalKeysInTheGridsQuicksortOrder()
{
    QFETCH(QStringList, times);
    QFETCH(QStringList, numbers);

    // All entries share one day and differ only in time, so rows with equal times can come out in
    // any order that is not file order.
    OpenScheduler scheduler;
    for (const QString& time : times) {
        appendEntry(QStringLiteral("2026"), entryOn(QStringLiteral("12/12/2026"), time));
    }
    std::unique_ptr<ExportForm> form = showGrid(Grid::Giornaliere);
    // The qualified name calls the helper above rather than the local QStringList of the same
    // name.
    QCOMPARE(::numbers(*form), numbers);
    // Each row keeps its own cells: the customer of row i is the one saved at that row's time.
    for (int row = 0; row < form->records().rowCount(); ++row) {
        // The row's number is its entry's place in the file, so times[number - 1] is the time that
        // entry was saved with.
        const QString time = times.at(numbers.at(row).toInt() - 1);
        QCOMPARE(form->records().cell(row, 3).toString(), QStringLiteral("Cliente ") + time);
        // The key is month, day, hour and minute. For 12/12 at 09:00 the key is "12120900".
        QCOMPARE(form->records().cell(row, 20).toString(), QStringLiteral("1212") + QString(time).remove(u':'));
    }
}

void TestDeadlineGrids::damagedRecordBetweenTwoImminentOnes_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("avviso");

    QTest::newRow("no such date") << "31/04/2026" << "10";
    QTest::newRow("empty date") << "" << "10";
    QTest::newRow("letter in the notice days") << "14/12/2026" << "3a";
    QTest::newRow("empty notice days") << "14/12/2026" << "";
}

// The damaged entry is left out, every later one still shows, and the grid is still sorted.
void TestDeadlineGrids::damagedRecordBetweenTwoImminentOnes()
{
    QFETCH(QString, data);
    QFETCH(QString, avviso);

    OpenScheduler scheduler;
    // File order is: a valid entry with ten days' notice, the damaged one, one on 11/12, and one
    // on 13/12 with one day's notice.
    appendEntry(QStringLiteral("2026"), entryOn(QStringLiteral("20/12/2026"), QStringLiteral("09:00"), QStringLiteral("10")));
    Fields damaged = entryOn(QStringLiteral("14/12/2026"), QStringLiteral("08:00"));
    // The damaged date and notice are added after the entry's own "Data" and "Avviso" pairs, on
    // top of an entry that is otherwise whole.
    damaged.insert(damaged.end(), {{"Data", data}, {"Avviso", avviso}});
    appendEntry(QStringLiteral("2026"), damaged);
    appendEntry(QStringLiteral("2026"), entryOn(QStringLiteral("11/12/2026"), QStringLiteral("08:00"), QStringLiteral("5")));
    appendEntry(QStringLiteral("2026"), entryOn(QStringLiteral("13/12/2026"), QStringLiteral("18:30"), QStringLiteral("1")));
    std::unique_ptr<ExportForm> form = showGrid(Grid::Imminenti);
    // Only the entries on 20/12 and 13/12 are taken, numbered 1 and 2 among the taken ones. The
    // 13/12 entry sorts first, and the entry on 11/12 is not shown.
    QCOMPARE(::numbers(*form), (QStringList{"2", "1"}));
    QCOMPARE(form->records().cell(0, 1), u"13/12/2026");
    QCOMPARE(form->records().cell(1, 1), u"20/12/2026");
    // A damaged record is skipped silently, with no message box.
    QVERIFY(scheduler.platform.boxes.isEmpty());
}

// On 28 December an entry of 2 January with ten days' notice lies in next year's file, which the
// imminent grid does not read; the year opened on the card plays no part.
void TestDeadlineGrids::imminentOnlyInTheCurrentYear()
{
    // The card is opened on 2027 while the clock stands at 28/12/2026. The grid follows the
    // clock's year, not the card's.
    OpenScheduler scheduler(QStringLiteral("2027"), QDateTime(QDate(2026, 12, 28), QTime(9, 0)));
    appendEntry(QStringLiteral("2027"), entryOn(QStringLiteral("02/01/2027"), QStringLiteral("09:00"), QStringLiteral("10")));
    appendEntry(QStringLiteral("2026"), entryOn(QStringLiteral("28/12/2026"), QStringLiteral("09:00")));
    std::unique_ptr<ExportForm> form = showGrid(Grid::Imminenti);
    QCOMPARE(form->records().rowCount(), 1);
    QCOMPARE(form->records().cell(0, 1), u"28/12/2026");
}

void TestDeadlineGrids::dailyAndMonthlyFollowTheCalendar_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("customers");

    // The 2026 file also holds an entry on 15/03 at 15:00 whose year fields say 2025. Only the
    // 10:00 entry matches the chosen day.
    QTest::newRow("day") << Grid::Giornaliere << QDate(2026, 3, 15) << QStringList{"Cliente 10:00"};
    // For 15/03/2025 the 2025 file is read, giving 07:00. The 15:00 entry in the 2026 file that
    // claims 2025 does not show.
    QTest::newRow("day of another year reads its file") << Grid::Giornaliere << QDate(2025, 3, 15)
                                                        << QStringList{"Cliente 07:00"};
    // March 2026 holds keys 03151000, 03161300, 03201100 and 03311200. Sorted by key this gives
    // 10:00, 13:00, 11:00, 12:00. The "MARZO" entry is matched, and the 14:00 April entry and the
    // 15:00 entry marked 2025 are left out.
    QTest::newRow("month: names lower-cased, year of the entry tested")
        << Grid::Mensili << QDate(2026, 3, 1)
        << QStringList{"Cliente 10:00", "Cliente 13:00", "Cliente 11:00", "Cliente 12:00"};
    QTest::newRow("month of another year") << Grid::Mensili << QDate(2025, 3, 31) << QStringList{"Cliente 07:00"};
}

void TestDeadlineGrids::dailyAndMonthlyFollowTheCalendar()
{
    QFETCH(Grid, grid);
    QFETCH(QDate, day);
    QFETCH(QStringList, customers);

    OpenScheduler scheduler;
    const QString year = QStringLiteral("2026");
    appendEntry(year, entryOn(QStringLiteral("15/03/2026"), QStringLiteral("10:00")));
    Fields capitals = entryOn(QStringLiteral("20/03/2026"), QStringLiteral("11:00"));
    // A second "Mese" pair in capitals goes after the lower-case one from entryOn.
    capitals.insert(capitals.end(), {{"Mese", "MARZO"}});
    appendEntry(year, capitals);
    appendEntry(year, entryOn(QStringLiteral("31/03/2026"), QStringLiteral("12:00")));
    appendEntry(year, entryOn(QStringLiteral("16/03/2026"), QStringLiteral("13:00")));
    appendEntry(year, entryOn(QStringLiteral("15/04/2026"), QStringLiteral("14:00")));
    Fields otherYear = entryOn(QStringLiteral("15/03/2026"), QStringLiteral("15:00"));
    // The entry lies in the 2026 file but its year and date fields say 2025.
    otherYear.insert(otherYear.end(), {{"Anno", "2025"}, {"Data", "15/03/2025"}});
    appendEntry(year, otherYear);
    appendEntry(QStringLiteral("2025"), entryOn(QStringLiteral("15/03/2025"), QStringLiteral("07:00")));
    // The day chosen on the calendar decides which day or month the daily and monthly grids show.
    scheduler.chooseDay(day);

    std::unique_ptr<ExportForm> form = showGrid(grid);
    QStringList shown;
    for (int row = 0; row < form->records().rowCount(); ++row) {
        shown.append(form->records().cell(row, 3).toString());
    }
    QCOMPARE(shown, customers);
}

void TestDeadlineGrids::keyIsMonthDayHourMinute_data()
{
    QTest::addColumn<Grid>("grid");

    QTest::newRow("imminent") << Grid::Imminenti;
    QTest::newRow("daily") << Grid::Giornaliere;
    QTest::newRow("monthly") << Grid::Mensili;
}

// Day and month differ, so a key built from the wrong part of the date shows.
void TestDeadlineGrids::keyIsMonthDayHourMinute()
{
    QFETCH(Grid, grid);

    // On 5 March, an entry on 7 March with five days' notice is imminent. It also falls on the
    // chosen day and in its month, so every grid has exactly this one row.
    OpenScheduler scheduler(QStringLiteral("2026"), QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    appendEntry(QStringLiteral("2026"), entryOn(QStringLiteral("07/03/2026"), QStringLiteral("09:30"), QStringLiteral("5")));
    scheduler.chooseDay(QDate(2026, 3, 7));
    std::unique_ptr<ExportForm> form = showGrid(grid);
    QCOMPARE(form->records().rowCount(), 1);
    // Month 03, day 07, hour 09, minute 30. A key built day first would read "07030930".
    QCOMPARE(form->records().cell(0, 20), u"03070930");
}

// On 25 March an entry due 28/03 comes before one due 02/04, whatever their order in the file.
void TestDeadlineGrids::imminentGridSortsAcrossTheMonthEnd()
{
    OpenScheduler scheduler(QStringLiteral("2026"), QDateTime(QDate(2026, 3, 25), QTime(9, 0)));
    appendEntry(QStringLiteral("2026"), entryOn(QStringLiteral("02/04/2026"), QStringLiteral("09:00"), QStringLiteral("10")));
    appendEntry(QStringLiteral("2026"), entryOn(QStringLiteral("28/03/2026"), QStringLiteral("09:00"), QStringLiteral("10")));
    std::unique_ptr<ExportForm> form = showGrid(Grid::Imminenti);
    // The key of 28/03 (0328...) is lower than that of 02/04 (0402...), so the second entry in the
    // file comes first.
    QCOMPARE(::numbers(*form), (QStringList{"2", "1"}));
    QCOMPARE(form->records().cell(0, 1), u"28/03/2026");
    QCOMPARE(form->records().cell(1, 1), u"02/04/2026");
}

void TestDeadlineGrids::exportByteForByte_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("sheetName");

    QTest::newRow("imminent") << Grid::Imminenti << "Scadenze_Imminenti.xls" << QByteArray("Scadenze imminenti");
    QTest::newRow("daily") << Grid::Giornaliere << "Scadenze_Giornaliere.xls" << QByteArray("Scadenze del giorno");
    QTest::newRow("monthly") << Grid::Mensili << "Scadenze_Mensili.xls" << QByteArray("Scadenze del mese");
}

// Two entries of today, the later one first in the file: the sheet follows the sorted grid,
// leaves out "N." and takes the user's edits in the editable columns.
void TestDeadlineGrids::exportByteForByte()
{
    QFETCH(Grid, grid);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, sheetName);

    OpenScheduler scheduler;
    // A full entry at 15:00 with characters the sheet must escape (&, <, >), a non-ASCII letter,
    // and a note with spaces around it.
    appendEntry(QStringLiteral("2026"),
                {{"Giorno", "12"}, {"Mese", "Dicembre"}, {"Anno", "2026"}, {"Data", "12/12/2026"}, {"OreApp", "15"},
                 {"MinutiApp", "00"}, {"Ora", "15:00"}, {"Avviso", "0"}, {"Pagatore", "Rossi & Figli"},
                 {"CodFisc", "RSSMRA70A01F205X"}, {"NumTessera", "Citt\u00e0 <alta>"}, {"Carica", "Carica 1"},
                 {"TelCel", "333 1"}, {"Recapito", "Casa"}, {"Anticipi", "Neri Ada"}, {"Complessivo", "Sede"},
                 {"Rateazione", "1 ora"}, {"Beneficiario", "Verdi Luca"}, {"Dettagli", "Rinnovo"},
                 {"Officina", "Bonifico"}, {"Costo", "150,00"}, {"Contatto", "Ric. 7"}, {"DaConfermare", "S\u00ec"},
                 {"Effettuata", "No"}, {"Note", "  nota  "}});
    appendEntry(QStringLiteral("2026"), entryOn(QStringLiteral("12/12/2026"), QStringLiteral("09:30")));
    std::unique_ptr<ExportForm> form = showGrid(grid);
    ExportGridModel& records = form->records();
    QCOMPARE(::numbers(*form), (QStringList{"2", "1"}));
    // The amount and the key are editable and their edits are exported; the cause is not.
    QVERIFY(records.setData(records.index(1, 15), QStringLiteral("  160,00 ")));
    QVERIFY(records.setData(records.index(0, 20), QStringLiteral("x")));
    // Column 13, the cause, refuses the edit, so "Rinnovo" is exported.
    QVERIFY(!records.setData(records.index(1, 13), QStringLiteral("Altro")));

    // Both questions the export asks are answered yes. The file then appears in platform.opened.
    scheduler.platform.answers = {true, true};
    form->findChild<CommandButton*>(QStringLiteral("cmdEsporta"))->click();

    // There are 20 cells per row, since the grid's "N." column is left out. In the sheet, & and <>
    // become entities, the accented letter stays one byte, the note is trimmed, and the date,
    // time, phone, amount and key are written as text.
    const QByteArray expected = ExportSheet::head(sheetName) + SheetHeaders
        + row({asText("12/12/2026"), asText("09:30"), "Cliente 09:30", "", "", "", "", "", "", "", "", "", "", "", "", "",
               "No", "No",
               "", "x"})
        + row({asText("12/12/2026"), asText("15:00"), "Rossi &amp; Figli", "RSSMRA70A01F205X", "Citt\xe0 &lt;alta&gt;",
               "Carica 1",
               asText("333 1"), "Casa", "Neri Ada", "Sede", "1 ora", "Verdi Luca", "Rinnovo", "Bonifico", asText("160,00"),
               "Ric. 7",
               "S\xec", "No", "nota", asText("12121500")})
        + ExportSheet::tail;
    QCOMPARE(TestFiles::read(scheduler.platform.dataPath(fileName)), expected);
    QCOMPARE(scheduler.platform.opened, QStringList{scheduler.platform.dataPath(fileName)});
}

// An empty year file leaves the ten designed rows, and the export writes them as empty cells.
void TestDeadlineGrids::emptyYearKeepsTheDesignRows()
{
    OpenScheduler scheduler;
    std::unique_ptr<ExportForm> form = showGrid(Grid::Mensili);
    // With no entries, the model keeps its DesignRows empty rows instead of having none.
    QCOMPARE(form->records().rowCount(), ExportGridModel::DesignRows);
    // The second answer is no, and only the written file is checked.
    scheduler.platform.answers = {true, false};
    form->findChild<CommandButton*>(QStringLiteral("cmdEsporta"))->click();
    QByteArray rows;
    for (int i = 0; i < ExportGridModel::DesignRows; ++i) {
        // Each designed row is written as 20 empty cells, the same count as a filled row.
        rows += row(QList<QByteArray>(20, QByteArray()));
    }
    QCOMPARE(TestFiles::read(scheduler.platform.dataPath(QStringLiteral("Scadenze_Mensili.xls"))),
             ExportSheet::head("Scadenze del mese") + SheetHeaders + rows + ExportSheet::tail);
}

void TestDeadlineGrids::columns_data()
{
    // Adds the shared columns of the column table. The Grid column below picks the form each row
    // is checked on.
    ExportSheet::gridColumnTable();
    QTest::addColumn<Grid>("grid");

    QTest::newRow("number") << 0 << "colNum" << "N." << 60 << false << Grid::Imminenti;
    QTest::newRow("date") << 1 << "colData" << "Data scadenza" << 150 << false << Grid::Imminenti;
    QTest::newRow("fiscal code") << 4 << "colCodFisc" << "Codice fiscale" << 180 << false << Grid::Giornaliere;
    // The same column has width 200 on the daily grid and 180 on the monthly one, so widths are
    // checked per grid.
    QTest::newRow("mobile, daily") << 7 << "colTelCel" << "Tel. cellulare" << 200 << false << Grid::Giornaliere;
    QTest::newRow("mobile, monthly") << 7 << "colTelCel" << "Tel. cellulare" << 180 << false << Grid::Mensili;
    QTest::newRow("cause") << 13 << "colDettagli" << "Causale scadenza" << 300 << false << Grid::Mensili;
    QTest::newRow("payment method") << 14 << "colOfficina" << "Modalit\u00e0 di pagamento" << 300 << true
                                    << Grid::Imminenti;
    QTest::newRow("payment made") << 18 << "colEffettuata" << "Pagamento effettuato" << 200 << true << Grid::Mensili;
    QTest::newRow("notes") << 19 << "colNote" << "Note" << 300 << false << Grid::Giornaliere;
    QTest::newRow("key") << 20 << "colCodice" << "Codice univoco" << 150 << true << Grid::Imminenti;
}

void TestDeadlineGrids::columns()
{
    QFETCH(Grid, grid);
    OpenScheduler scheduler;
    std::unique_ptr<ExportForm> form = showGrid(grid);
    // Checks the data row's column on a grid that should have 21 columns: "N." plus the 20
    // exported ones.
    ExportSheet::verifyGridColumn(*form, 21);
}

void TestDeadlineGrids::captionsAndHelp()
{
    OpenScheduler scheduler;
    // Each title starts with a space.
    QCOMPARE(showGrid(Grid::Imminenti)->windowTitle(), QStringLiteral(" Scadenze imminenti"));
    QCOMPARE(showGrid(Grid::Giornaliere)->windowTitle(), QStringLiteral(" Scadenze del giorno"));
    QCOMPARE(showGrid(Grid::Mensili)->windowTitle(), QStringLiteral(" Scadenze del mese"));
    QCOMPARE(HelpTexts::expImminenti().title, QStringLiteral("Visualizzazione scadenze o appuntamenti."));
    // The two help texts differ only in their titles ("o" against "e") and share the same five
    // paragraphs.
    QCOMPARE(HelpTexts::expScadenze().title, QStringLiteral("Visualizzazione scadenze e appuntamenti."));
    QCOMPARE(HelpTexts::expScadenze().paragraphs, HelpTexts::expImminenti().paragraphs);
    QCOMPARE(HelpTexts::expScadenze().paragraphs.size(), 5);
    QVERIFY(HelpTexts::expScadenze().paragraphs.at(1).contains(u"Questo significa che"));
}

QTEST_MAIN(TestDeadlineGrids)
#include "tst_deadlinegrids.moc"
