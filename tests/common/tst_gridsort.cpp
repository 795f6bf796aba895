#include "common/core/gridsort.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The grid's quicksort written out step by step, as independent of the code under test as it can
// be: recursion where the procedure recurses, the platform's case-insensitive comparison on every
// step, whole pairs exchanged.
struct Pair {
    QString key;
    int row;
};

int compareKeys(const Pair& a, const Pair& b)
{
    return QString::compare(a.key, b.key, Qt::CaseInsensitive);
}

void literalQuickSort(std::vector<Pair>& list, int l, int r)
{
    int i;
    do {
        i = l;
        int j = r;
        int p = (l + r) / 2;
        do {
            while (compareKeys(list[i], list[p]) < 0) {
                ++i;
            }
            while (compareKeys(list[j], list[p]) > 0) {
                --j;
            }
            if (i <= j) {
                if (i != j) {
                    std::swap(list[i], list[j]);
                }
                if (p == i) {
                    p = j;
                } else if (p == j) {
                    p = i;
                }
                ++i;
                --j;
            }
        } while (i <= j);
        if (l < j) {
            literalQuickSort(list, l, j);
        }
        l = i;
    } while (i < r);
}

std::vector<int> literalOrder(const QStringList& keys)
{
    std::vector<Pair> list;
    for (int i = 0; i < keys.size(); ++i) {
        list.push_back({keys[i], i});
    }
    if (list.size() >= 2) {
        literalQuickSort(list, 0, int(list.size()) - 1);
    }
    std::vector<int> order;
    for (const Pair& pair : list) {
        order.push_back(pair.row);
    }
    return order;
}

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
        QCOMPARE(toList(orderOf(keys)), toList(literalOrder(keys)));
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
        QCOMPARE(toList(orderOf(keys)), toList(literalOrder(keys)));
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
    QCOMPARE(toList(orderOf(keys)), toList(literalOrder(keys)));
}

QTEST_GUILESS_MAIN(TestGridSort)
#include "tst_gridsort.moc"
