#include "common/core/recordfile.h"
#include "common/ui/exportgrid.h"
#include "support/literalgridsort.h"
#include "support/syntheticrecords.h"
#include "support/testplatform.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

// StringGridSort over a whole grid: the keys it reads from the grid's cells, stored bytes and
// edited texts alike, reach the grid's quicksort row for row. The quicksort itself is tested on its
// own (tst_gridsort).

namespace {

using enum Editing;

constexpr ExportColumn Columns[] = {
    {"colNome", "Nome", 100, ReadOnly, {"Nome"}, "Nome", 100},
    {"colNota", "Nota", 100, Editable, {"Nota"}, "Nota", 100},
};
constexpr int NotaColumn = 2;

// A key as the record stores it and the text it decodes to, both written here by hand.
struct Key {
    QByteArray stored;
    QString text;
};

const Key Keys[] = {
    {"03070930", QStringLiteral("03070930")},
    {"03071000", QStringLiteral("03071000")},
    {"Chiave \xC8", QStringLiteral("Chiave \u00c8")},
    {"chiave \xE8", QStringLiteral("chiave \u00e8")},
    {"\x80 500", QStringLiteral("\u20ac 500")},
    {"abcdefgh", QStringLiteral("abcdefgh")},
    {"ABCDEFGHI", QStringLiteral("ABCDEFGHI")},
    {"", QString()},
};

// A key that sorts after every one of Keys.
const Key Last{"zz fine", QStringLiteral("zz fine")};

} // namespace

class TestExportGridSort : public QObject
{
    Q_OBJECT

private slots:
    void largeGridInTheProcedureOrder();
};

// Over four runs of keys and part of a fifth, the first and last row of every run hold a key that
// sorts last, some as stored bytes and some as an edited text beyond the code page: a run read a
// row short or from a row too far would put those rows elsewhere.
void TestExportGridSort::largeGridInTheProcedureOrder()
{
    constexpr int RunRows = StringGridSortRunRows;
    constexpr int Rows = 4 * RunRows + RunRows / 4;
    TestPlatform platform;
    QRandomGenerator random(20261216);
    QList<QByteArray> records;
    QStringList keys;
    for (int i = 0; i < Rows; ++i) {
        const bool runEdge = i % RunRows == 0 || i % RunRows == RunRows - 1 || i == Rows - 1;
        const Key& key = runEdge ? Last : Keys[random.bounded(int(std::size(Keys)))];
        records.append(Synthetic::record("Nome " + QByteArray::number(i + 1), {}, key.stored));
        keys.append(key.text);
    }
    const QString path = archivePath(QStringLiteral("Prova.pro"));
    QVERIFY(Synthetic::writeFile(path, records));
    ExportGridModel grid(Columns);
    QCOMPARE(ExportGridFill(grid, path, Synthetic::layout()), GridFill::Filled);
    QCOMPARE(grid.rowCount(), Rows);
    for (const int row : {RunRows - 1, 2 * RunRows, Rows - 1}) {
        keys[row] = QStringLiteral("zz \u2260 %1").arg(row);
        QVERIFY(grid.setData(grid.index(row, NotaColumn), keys[row]));
    }

    StringGridSort(grid, NotaColumn);
    QStringList expected;
    for (const int row : LiteralGridSort::order(keys)) {
        expected.append(QString::number(row + 1));
    }
    QStringList numbers;
    for (int row = 0; row < grid.rowCount(); ++row) {
        numbers.append(grid.cellText(row, 0));
    }
    QCOMPARE(numbers, expected);
}

QTEST_MAIN(TestExportGridSort)
#include "tst_exportgridsort.moc"
