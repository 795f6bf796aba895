#include "common/core/recordfile.h"
#include "common/core/recordscan.h"
#include "common/ui/exportform.h"
#include "common/ui/exportgrid.h"
#include "support/syntheticrecords.h"
#include "support/testplatform.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <vector>

// The fill, sort and selection behaviour that every export and summary grid shares, on a record
// kind of no archive. The archives' own tests check only their columns, tests and files.

namespace {

using enum Editing;

// Twice the record's number; a number that is not a whole number is a damaged field.
QString doubledNumber(const char* record, const RecordLayout& layout)
{
    bool ok = false;
    const int value = FieldCodec::read(record, layout, layout.require("Numero")).toInt(&ok);
    if (!ok) {
        throw FieldConversionError("not a whole number");
    }
    return QString::number(2 * value);
}

constexpr ExportColumn Columns[] = {
    {"colNome", "Nome", 100, ReadOnly, {"Nome"}, "Nome", 100},
    {"colCitta", "Citt\u00e0", 100, Editable, {"Citta"}, "Citt\u00e0", 100},
    {"colNota", "Nota", 100, ReadOnly, {"Nota"}, "Nota", 100},
    {"colDoppio", "Doppio", 100, ReadOnly, {&doubledNumber}, "Doppio", 100},
};
constexpr int NotaColumn = 3;

// A computed value the code page cannot hold stays apart from the row's bytes, for every seventh
// record.
QString markedNumber(const char* record, const RecordLayout& layout)
{
    const QString doubled = doubledNumber(record, layout);
    return doubled.toInt() % 7 == 0 ? doubled + QStringLiteral(" \u2260") : doubled;
}

constexpr ExportColumn MarkedColumns[] = {
    {"colNome", "Nome", 100, ReadOnly, {"Nome"}, "Nome", 100},
    {"colCitta", "Citt\u00e0", 100, Editable, {"Citta"}, "Citt\u00e0", 100},
    {"colDoppio", "Doppio", 100, ReadOnly, {&markedNumber}, "Doppio", 100},
};

// Enough records for a fill to be cut into several parts (eight of about 8,750: a part holds at
// least 4,096), a damaged number now and then unless the file is whole, and one record in three in
// Roma. An odd count leaves the allocator no slack after the grid's table of row starts (8 bytes a
// row), so that a row placed past its end corrupts the heap even where AddressSanitizer is not
// watching.
constexpr int LargeCount = 70001;

enum class Damage { Some, None };

bool damagedNumber(int i, Damage damage)
{
    return damage == Damage::Some && i % 9973 == 0;
}

QList<QByteArray> largeFile(Damage damage = Damage::Some)
{
    QList<QByteArray> records;
    for (int i = 1; i <= LargeCount; ++i) {
        const QByteArray number = damagedNumber(i, damage) ? QByteArray("x") : QByteArray::number(i);
        records.append(Synthetic::record("Nome " + QByteArray::number(i), i % 3 == 0 ? "Roma" : "Bari", {}, number));
    }
    return records;
}

// The rows of largeFile() in MarkedColumns: every record with a whole number, or only those in
// Roma, numbered in file order.
QStringList largeFileRows(Damage damage, bool onlyRoma)
{
    QStringList rows;
    for (int i = 1; i <= LargeCount; ++i) {
        if (damagedNumber(i, damage) || (onlyRoma && i % 3 != 0)) {
            continue;
        }
        const QString doubled = QString::number(2 * i) + ((2 * i) % 7 == 0 ? QStringLiteral(" \u2260") : QString());
        rows.append(QStringLiteral("%1|Nome %2|%3|%4")
                        .arg(rows.size() + 1)
                        .arg(i)
                        .arg(i % 3 == 0 ? QStringLiteral("Roma") : QStringLiteral("Bari"), doubled));
    }
    return rows;
}

QString provaPath()
{
    return archivePath(QStringLiteral("Prova.pro"));
}

// The rows as "N.|Nome|Citta|Nota|Doppio".
QStringList gridRows(const ExportGridModel& grid)
{
    QStringList rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column) {
            cells.append(grid.cell(row, column).toString());
        }
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

bool inRoma(const char* record)
{
    const RecordLayout& layout = Synthetic::layout();
    return FieldCodec::read(record, layout, layout.require("Citta")) == QLatin1String("Roma");
}

// The selection panel of a summary: a day and a month chosen by position.
constexpr const char* Days[] = {"01", "02", "03"};
constexpr const char* Months[] = {"GENNAIO", "FEBBRAIO"};
constexpr SelectionList Lists[] = {{"cboGiorno", Days}, {"cboSelezione", Months}};
constexpr SelectionPanel Selection{"Selezionare un giorno e un mese dell'anno e premere Visualizza.", Lists};

std::vector<int> chosenPositions;

// Records whose Citta holds the day text and whose Nota the month name of the chosen positions.
RecordTest dayAndMonth(std::span<const int> chosen)
{
    chosenPositions.assign(chosen.begin(), chosen.end());
    static const QString monthNames[] = {QStringLiteral("gennaio"), QStringLiteral("febbraio")};
    const QString day = QStringLiteral("%1").arg(chosen[0] + 1, 2, 10, QLatin1Char('0'));
    const QString month = monthNames[chosen[1]];
    return [day, month](const char* record) {
        const RecordLayout& layout = Synthetic::layout();
        return FieldCodec::read(record, layout, layout.require("Citta")) == day
            && FieldCodec::read(record, layout, layout.require("Nota")).toLower() == month;
    };
}

const ExportScreen SummaryScreen{
    .objectName = "frmProvaGiorno",
    .caption = " Prova",
    .columns = Columns,
    .layout = &Synthetic::layout,
    .recordPath = &provaPath,
    .filter = &dayAndMonth,
    .fileName = "Prova.xls",
    .sheetName = "Prova",
    .help = nullptr,
    .selection = &Selection,
    .sortColumn = NotaColumn,
    .exitPicturesOnly = true,
};

const ExportScreen SortedScreen{
    .objectName = "frmProvaOrdinata",
    .caption = " Prova",
    .columns = Columns,
    .layout = &Synthetic::layout,
    .recordPath = &provaPath,
    .filter = nullptr,
    .fileName = "Prova.xls",
    .sheetName = "Prova",
    .help = nullptr,
    .sortColumn = NotaColumn,
};

} // namespace

class TestExportGrid : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void fill_data();
    void fill();
    void emptyFileKeepsTheDesignRows_data();
    void emptyFileKeepsTheDesignRows();
    void fileFailureEndsTheFill();
    void largeFileFillsInFileOrder_data();
    void largeFileFillsInFileOrder();
    void wholeLargeFileFillsAFreshGrid_data();
    void wholeLargeFileFillsAFreshGrid();
    void largeFileFailureLeavesEmptyRows();
    void gridSortMovesWholeRowsEditsIncluded();
    void selectionPanelFillsOnVisualizza();
    void selectionPanelStaysOnAnEmptyFile();
    void selectionPanelStaysAfterAFailure();
    void sortColumnOrdersAFillOnShow();
    void exitPicturesAreTheOnlyWayOut_data();
    void exitPicturesAreTheOnlyWayOut();
};

void TestExportGrid::cleanup()
{
    FileOpSeam::clear();
    chosenPositions.clear();
}

void TestExportGrid::fill_data()
{
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<QStringList>("rows");

    const QList<QByteArray> sound = {
        Synthetic::record("Alfa", "Roma", "uno", "1"),
        Synthetic::record("Beta", "Bari", "due", "2"),
        Synthetic::record("Gamma", "Roma", "tre", "3"),
    };
    // The damaged number lies in a computed cell (ALL) or in the record test (FILTER).
    const QList<QByteArray> damaged = {
        Synthetic::record("Alfa", "Roma", "uno", "1"),
        Synthetic::record("Beta", "Roma", "due", "x"),
        Synthetic::record("Gamma", "Roma", "tre", "3"),
        Synthetic::record("Delta", "Bari", "quattro", "4"),
    };
    QTest::newRow("ALL takes every record in file order")
        << sound << false << QStringList{"1|Alfa|Roma|uno|2", "2|Beta|Bari|due|4", "3|Gamma|Roma|tre|6"};
    QTest::newRow("FILTER numbers the records it takes")
        << sound << true << QStringList{"1|Alfa|Roma|uno|2", "2|Gamma|Roma|tre|6"};
    QTest::newRow("ALL: a damaged record gets no row, and no empty row is left at the end")
        << damaged << false << QStringList{"1|Alfa|Roma|uno|2", "2|Gamma|Roma|tre|6", "3|Delta|Bari|quattro|8"};
    QTest::newRow("FILTER: the fill goes on after a damaged record")
        << damaged << true << QStringList{"1|Alfa|Roma|uno|2", "2|Gamma|Roma|tre|6"};
}

void TestExportGrid::fill()
{
    QFETCH(QList<QByteArray>, records);
    QFETCH(bool, filtered);
    QFETCH(QStringList, rows);

    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), records));
    const RecordTest romaWithNumber = [](const char* record) {
        doubledNumber(record, Synthetic::layout());
        return inRoma(record);
    };
    ExportGridModel grid(Columns);
    QCOMPARE(ExportGridFill(grid, provaPath(), Synthetic::layout(), filtered ? romaWithNumber : RecordTest()),
             GridFill::Filled);
    QCOMPARE(gridRows(grid), rows);
    QVERIFY(platform.boxes.isEmpty());
}

void TestExportGrid::emptyFileKeepsTheDesignRows_data()
{
    QTest::addColumn<bool>("filtered");
    QTest::newRow("ALL") << false;
    QTest::newRow("FILTER") << true;
}

void TestExportGrid::emptyFileKeepsTheDesignRows()
{
    QFETCH(bool, filtered);

    TestPlatform platform;
    ExportGridModel grid(Columns);
    QCOMPARE(ExportGridFill(grid, provaPath(), Synthetic::layout(), filtered ? RecordTest(&inRoma) : RecordTest()),
             GridFill::EmptyFile);
    QCOMPARE(gridRows(grid), QStringList(10, QStringLiteral("||||")));
    QVERIFY(QFile::exists(provaPath()));
}

void TestExportGrid::fileFailureEndsTheFill()
{
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), {Synthetic::record("Alfa", "Roma", "uno", "1")}));
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    ExportGridModel grid(Columns);
    QCOMPARE(ExportGridFill(grid, provaPath(), Synthetic::layout(), RecordTest(&inRoma)), GridFill::Failed);
    QVERIFY(gridRows(grid).isEmpty());
    QVERIFY(platform.boxes.isEmpty());
}

void TestExportGrid::largeFileFillsInFileOrder_data()
{
    QTest::addColumn<bool>("filtered");
    QTest::newRow("ALL") << false;
    QTest::newRow("FILTER") << true;
}

void TestExportGrid::largeFileFillsInFileOrder()
{
    QFETCH(bool, filtered);

    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), largeFile()));
    ExportGridModel grid(MarkedColumns);
    QCOMPARE(ExportGridFill(grid, provaPath(), Synthetic::layout(), filtered ? RecordTest(&inRoma) : RecordTest()),
             GridFill::Filled);
    QCOMPARE(gridRows(grid), largeFileRows(Damage::Some, filtered));
}

void TestExportGrid::wholeLargeFileFillsAFreshGrid_data()
{
    QTest::addColumn<bool>("filtered");
    QTest::newRow("ALL") << false;
    QTest::newRow("FILTER taking every record") << true;
}

void TestExportGrid::wholeLargeFileFillsAFreshGrid()
{
    QFETCH(bool, filtered);

    // Nothing skipped: each part's rows end where the next part's begin, and the last part's at
    // the end of a row table no earlier fill has made larger, so a part placed one row too low
    // runs past it.
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), largeFile(Damage::None)));
    ExportGridModel grid(MarkedColumns);
    const RecordTest everyRecord = [](const char*) { return true; };
    QCOMPARE(ExportGridFill(grid, provaPath(), Synthetic::layout(), filtered ? everyRecord : RecordTest()),
             GridFill::Filled);
    QCOMPARE(gridRows(grid), largeFileRows(Damage::None, false));
}

void TestExportGrid::largeFileFailureLeavesEmptyRows()
{
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), largeFile()));
    // A grid filled before: the failed fill leaves nothing of it behind.
    ExportGridModel grid(MarkedColumns);
    QCOMPARE(ExportGridFill(grid, provaPath(), Synthetic::layout()), GridFill::Filled);
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    QCOMPARE(ExportGridFill(grid, provaPath(), Synthetic::layout()), GridFill::Failed);
    QCOMPARE(gridRows(grid), QStringList(LargeCount, QStringLiteral("|||")));
}

void TestExportGrid::gridSortMovesWholeRowsEditsIncluded()
{
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), {
        Synthetic::record("Alfa", "Roma", "03071000", "1"),
        Synthetic::record("Beta", "Bari", "03070930", "2"),
        Synthetic::record("Gamma", "Como", "03070930", "3"),
    }));
    ExportGridModel grid(Columns);
    ExportGridFill(grid, provaPath(), Synthetic::layout());
    QVERIFY(grid.setData(grid.index(0, 2), QStringLiteral("Roma centro")));
    StringGridSort(grid, NotaColumn);
    // The two entries of the same minute come out in the order the grid's quicksort leaves them:
    // the later one in the file first, as its "N." shows.
    QCOMPARE(gridRows(grid), (QStringList{"3|Gamma|Como|03070930|6", "2|Beta|Bari|03070930|4",
                                          "1|Alfa|Roma centro|03071000|2"}));
}

void TestExportGrid::selectionPanelFillsOnVisualizza()
{
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), {
        Synthetic::record("Alfa", "02", "Febbraio", "1"),
        Synthetic::record("Beta", "02", "gennaio", "2"),
        Synthetic::record("Gamma", "02", "FEBBRAIO", "3"),
        Synthetic::record("Delta", "03", "febbraio", "4"),
    }));
    ExportForm form(nullptr, SummaryScreen);
    form.show();
    QVERIFY(form.panAnno->isVisible());
    QVERIFY(!form.panContainer->isVisible());
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("lblApri"))->text(),
             QStringLiteral("Selezionare un giorno e un mese dell'anno e premere Visualizza."));
    auto* day = form.findChild<QComboBox*>(QStringLiteral("cboGiorno"));
    auto* month = form.findChild<QComboBox*>(QStringLiteral("cboSelezione"));
    QCOMPARE(day->currentIndex(), 0);
    QCOMPARE(month->currentText(), QStringLiteral("GENNAIO"));
    QVERIFY(chosenPositions.empty());

    day->setCurrentIndex(1);
    month->setCurrentIndex(1);
    form.btnVisualizza->click();
    QCOMPARE(chosenPositions, (std::vector<int>{1, 1}));
    QVERIFY(!form.panAnno->isVisible());
    QVERIFY(form.panContainer->isVisible());
    // Sorted by the note after the whole pass; "Febbraio" and "FEBBRAIO" are equal keys.
    QCOMPARE(gridRows(form.records()), (QStringList{"2|Gamma|02|FEBBRAIO|6", "1|Alfa|02|Febbraio|2"}));
}

void TestExportGrid::selectionPanelStaysOnAnEmptyFile()
{
    TestPlatform platform;
    ExportForm form(nullptr, SummaryScreen);
    form.show();
    form.btnVisualizza->click();
    QVERIFY(form.panAnno->isVisible());
    QVERIFY(!form.panContainer->isVisible());
    QCOMPARE(form.records().rowCount(), ExportGridModel::DesignRows);
    QVERIFY(QFile::exists(provaPath()));
}

void TestExportGrid::selectionPanelStaysAfterAFailure()
{
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), {Synthetic::record("Alfa", "01", "gennaio", "1")}));
    ExportForm form(nullptr, SummaryScreen);
    form.show();
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    form.btnVisualizza->click();
    QVERIFY(form.panAnno->isVisible());
    QVERIFY(!form.panContainer->isVisible());
    QVERIFY(platform.boxes.isEmpty());
}

void TestExportGrid::sortColumnOrdersAFillOnShow()
{
    TestPlatform platform;
    QVERIFY(Synthetic::writeFile(provaPath(), {
        Synthetic::record("Alfa", "", "x", "1"),
        Synthetic::record("Beta", "", "x", "2"),
        Synthetic::record("Gamma", "", "x", "3"),
        Synthetic::record("Delta", "", "x", "4"),
    }));
    ExportForm form(nullptr, SortedScreen);
    QVERIFY(!form.panAnno);
    form.show();
    QVERIFY(form.panContainer->isVisible());
    QCOMPARE(gridRows(form.records()),
             (QStringList{"3|Gamma||x|6", "4|Delta||x|8", "1|Alfa||x|2", "2|Beta||x|4"}));
}

void TestExportGrid::exitPicturesAreTheOnlyWayOut_data()
{
    QTest::addColumn<bool>("summary");
    QTest::addColumn<bool>("escCloses");
    QTest::newRow("an export closes on Esc") << false << true;
    QTest::newRow("a summary does not") << true << false;
}

void TestExportGrid::exitPicturesAreTheOnlyWayOut()
{
    QFETCH(bool, summary);
    QFETCH(bool, escCloses);

    TestPlatform platform;
    ExportForm form(nullptr, summary ? SummaryScreen : SortedScreen);
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    QCOMPARE(form.isVisible(), !escCloses);
    QCOMPARE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint), !summary);
    if (summary) {
        QCOMPARE(form.minimumSize(), form.maximumSize());
        form.findChild<QAbstractButton*>(QStringLiteral("icoEsci"))->click();
        QVERIFY(!form.isVisible());
    }
}

QTEST_MAIN(TestExportGrid)
#include "tst_exportgrid.moc"
