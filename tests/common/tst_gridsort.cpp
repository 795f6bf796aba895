#include "common/core/gridsort.h"
#include "support/literalgridsort.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

std::vector<int> orderOf(const QStringList& keys)
{
    std::vector<QStringView> views(keys.cbegin(), keys.cend());
    return stringGridSortOrder(views);
}

QList<int> toList(const std::vector<int>& order)
{
    return QList<int>(order.cbegin(), order.cend());
}

} // namespace

class TestGridSort : public QObject
{
    Q_OBJECT

private slots:
    void handWorkedOrders_data();
    void handWorkedOrders();
    void aLibrarySortGivesAnotherOrder();
    void sameOrderAsTheProcedureStepByStep();
    void accentedKeysInTheProcedureOrder();
    void longTablesInTheProcedureOrder_data();
    void longTablesInTheProcedureOrder();
    void keysAroundAPackedWord_data();
    void keysAroundAPackedWord();
};

void TestGridSort::handWorkedOrders_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("order");

    // Traced by hand through the procedure: pivot at the middle position, exchanges of the
    // pairs that stop the two walks, the pivot followed through them.
    QTest::newRow("no rows") << QStringList{} << QList<int>{};
    QTest::newRow("one row") << QStringList{"03070930"} << QList<int>{0};
    QTest::newRow("distinct keys in numeric order")
        << QStringList{"12312359", "01010000", "06150830"} << QList<int>{1, 2, 0};
    QTest::newRow("two entries at the same minute come out reversed")
        << QStringList{"03071000", "03070930", "03070930"} << QList<int>{2, 1, 0};
    QTest::newRow("four equal keys") << QStringList{"x", "x", "x", "x"} << QList<int>{2, 3, 0, 1};
    QTest::newRow("letter case ignored") << QStringList{"b", "A", "a"} << QList<int>{2, 1, 0};
}

void TestGridSort::handWorkedOrders()
{
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, order);
    QCOMPARE(toList(orderOf(keys)), order);
}

void TestGridSort::aLibrarySortGivesAnotherOrder()
{
    const QStringList keys{"x", "x", "x", "x"};
    std::vector<int> library(std::size_t(keys.size()));
    std::iota(library.begin(), library.end(), 0);
    std::stable_sort(library.begin(), library.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    QVERIFY(orderOf(keys) != library);
}

void TestGridSort::sameOrderAsTheProcedureStepByStep()
{
    // Many tables of keys drawn from few values, so that equal keys abound, in every size up to
    // a few hundred rows; some keys differ only in letter case.
    const QStringList values{"03070930", "03071000", "01010800", "12312359", "a", "A", "b", ""};
    QRandomGenerator random(20261212);
    for (int table = 0; table < 400; ++table) {
        const int rows = int(random.bounded(table < 100 ? 12 : 300));
        QStringList keys;
        for (int i = 0; i < rows; ++i) {
            keys.append(values[int(random.bounded(values.size()))]);
        }
        QCOMPARE(toList(orderOf(keys)), toList(LiteralGridSort::order(keys)));
    }
}

void TestGridSort::accentedKeysInTheProcedureOrder()
{
    // Keys beyond ASCII, some folding to ASCII letters (the Kelvin sign to k) and some beyond the
    // first 256 units, mixed with ASCII keys of the same letters, with keys that begin others and
    // with keys of up to eight units next to longer ones.
    const QStringList values{"\u00c8", "\u00e8", "e", "E", "\u212a", "k", "K", "ka", "\u00c8a", "citt\u00e0", "CITT\u00c0",
                             "\u03a9", "\u03c9a", "0307093", "03070930", "030709300", "0307093\u0100", ""};
    QRandomGenerator random(20261213);
    for (int table = 0; table < 200; ++table) {
        const int rows = int(random.bounded(200));
        QStringList keys;
        for (int i = 0; i < rows; ++i) {
            keys.append(values[int(random.bounded(values.size()))]);
        }
        QCOMPARE(toList(orderOf(keys)), toList(LiteralGridSort::order(keys)));
    }
}

void TestGridSort::longTablesInTheProcedureOrder_data()
{
    QTest::addColumn<int>("distinct");
    QTest::newRow("few values, equal keys everywhere") << 8;
    QTest::newRow("keys nearly all different") << 1000000;
}

void TestGridSort::longTablesInTheProcedureOrder()
{
    // Long enough for the sort to be shared among threads: the order stays the procedure's.
    QFETCH(int, distinct);
    QRandomGenerator random(20261214);
    QStringList keys;
    for (int i = 0; i < 120000; ++i) {
        const int value = int(random.bounded(distinct));
        keys.append(value % 5 == 0 ? QStringLiteral("Chiave %1").arg(value) : QStringLiteral("chiave %1").arg(value));
    }
    QCOMPARE(toList(orderOf(keys)), toList(LiteralGridSort::order(keys)));
}

void TestGridSort::keysAroundAPackedWord_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("tables");
    QTest::addColumn<int>("rows");

    // A key of up to eight units below 0x100 is compared as one number: these keys tie on that
    // number, or on its units, and differ in their length or after it.
    const QString nul(QChar(u'\0'));
    const QStringList eight{"abcdefgh", "ABCDEFGH", "abcdefg", "abcdefgh ", "abcdefghA", "ABCDEFGHa", "abcdefghZ",
                            "abcdefgi", QStringLiteral("abcdefgh\u00ff"), QStringLiteral("abcdefgh\u0101")};
    QTest::newRow("keys of eight units and longer keys that start with them") << eight << 200 << 100;
    QTest::newRow("keys of sixteen units and longer keys that start with them")
        << QStringList{"0307093012312359", "0307093012312359a", "0307093012312359A", "030709301231235",
                       "0307093012312360", QStringLiteral("0307093012312359\u00e8"),
                       QStringLiteral("0307093012312359\u00c8"), QStringLiteral("030709301231235\u0101")}
        << 200 << 100;
    QTest::newRow("keys tied on their first eight units")
        << QStringList{"Codice01", "CODICE01", "codice01A", "Codice01b", "CODICE01B", "Codice010",
                       QStringLiteral("Codice01\u00c8"), QStringLiteral("codice01\u00e8"),
                       QStringLiteral("codice01\u20ac")}
        << 200 << 100;
    QTest::newRow("units beyond Latin-1 after a shared start")
        << QStringList{"abc", "abcd", QStringLiteral("abc\u00ff"), QStringLiteral("abc\u0178"),
                       QStringLiteral("abc\u0101"), QStringLiteral("ABC\u0100"), QStringLiteral("abc\u0101d"),
                       QStringLiteral("abc\u20ac"), QStringLiteral("ABC\u00ffz")}
        << 200 << 100;
    // The micro sign folds to a Greek letter, beyond Latin-1; U+0100 folds to U+0101.
    QTest::newRow("units at the end of Latin-1 and just beyond")
        << QStringList{QStringLiteral("\u00ff"), QStringLiteral("\u0178"), QStringLiteral("\u0101"),
                       QStringLiteral("\u0100"), QStringLiteral("\u00ffa"), QStringLiteral("\u00b5"),
                       QStringLiteral("\u03bc"), QStringLiteral("\u039c"), "y", "Y"}
        << 200 << 100;
    QTest::newRow("keys that differ by trailing zero units")
        << QStringList{"", nul, "a", "A", "a" + nul, "a" + nul + nul, "A" + nul + "b", "a\u0001", "abcdefg" + nul,
                       "abcdefg" + nul + nul}
        << 200 << 100;
    QTest::newRow("keys of eight units and longer ones, sorted by threads") << eight << 1 << 70000;
}

// Tables of rows/2 to rows keys drawn from a few values, in the procedure's order.
void TestGridSort::keysAroundAPackedWord()
{
    QFETCH(QStringList, values);
    QFETCH(int, tables);
    QFETCH(int, rows);
    QRandomGenerator random(20261215);
    for (int table = 0; table < tables; ++table) {
        const int count = rows / 2 + int(random.bounded(rows / 2 + 1));
        QStringList keys;
        for (int i = 0; i < count; ++i) {
            keys.append(values[int(random.bounded(values.size()))]);
        }
        QCOMPARE(toList(orderOf(keys)), toList(LiteralGridSort::order(keys)));
    }
}

QTEST_GUILESS_MAIN(TestGridSort)
#include "tst_gridsort.moc"
