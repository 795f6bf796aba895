/*
 * Drives the below-minimum product list through its widgets and checks what it lists, finds, hands
 * to other forms and prints. Each test appends product records with appendProduct before open(),
 * because the list is expected to be filled as soon as the form is shown. The BelowMinimumList
 * fixture owns the platform and the form and reads the list back as codes or printed text.
 * platform.boxes collects message boxes, and most tests require it to stay empty. cleanup() clears
 * the FileOpSeam hook so that a failure injected in one test cannot leak into the next.
 */
#include "warehouse/sottoscorta.h"

#include "common/core/recordfile.h"
#include "support/testplatform.h"
#include "warehouse/productlistfixtures.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The one message expected when Find is pressed while the list holds no line.
const QString EmptyList = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");

// The list as the product card opens it: a fresh form, shown and active.
struct BelowMinimumList {
    // Declared before form, so the platform is built first and destroyed last, outliving the form
    // that uses it.
    TestPlatform platform;
    // A pointer, so that the form is created only in open(), after the test has appended its
    // products.
    std::unique_ptr<TfrmSottoscorta> form;

    void open()
    {
        form = std::make_unique<TfrmSottoscorta>(nullptr);
        form->show();
        // Activating the window lets focus checks, such as focus landing on txtTrova, behave as
        // they would for a user.
        QApplication::setActiveWindow(form.get());
    }

    ResultList* results() const { return form->results(); }
    QStringList codes() const
    {
        QStringList codes;
        for (const QString& line : shownLines(results()->lstRecords)) {
            // The first 30 characters are the padded code column of the article line; trimming
            // drops the padding, so "zeta" plus 26 blanks reads back as "zeta".
            codes.append(line.left(30).trimmed());
        }
        return codes;
    }
    // Sets the key and presses Find; repeating the same key steps to the next matching line.
    void find(const QString& text) const
    {
        results()->txtTrova->setText(text);
        QTest::mouseClick(results()->btnTrova, Qt::LeftButton);
    }
    QString printed() const
    {
        // Presses Print and returns the text of the first printed PDF, which is empty when the
        // text cannot be extracted; the printing tests skip in that case.
        QTest::mouseClick(results()->btnStampa, Qt::LeftButton);
        return pdfText(platform.dataPath(QStringLiteral("printed-1.pdf")));
    }
};

} // namespace

class TestSottoscorta : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void comparison_data();
    void comparison();
    void damagedRecordBetweenTwoListedOnes();
    void listShowsTheProductLinesSorted();
    void emptyArchive();
    void pickLoadsTheProductCard();
    void pickMatchesTheLineOnly();
    void pickWithoutACardWritesNothing();
    void readFailureKeepsWhatWasRead();
    void printsTheList();
    void emptyListPrintsItsTitle();
};

void TestSottoscorta::cleanup()
{
    // Runs after every test, removing any hook that made file operations fail.
    FileOpSeam::clear();
}

void TestSottoscorta::comparison_data()
{
    // Stock and minimum are record texts; listed tells whether the product must appear in the
    // list.
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<bool>("listed");

    // A product is listed when its stock is at most its minimum, compared as numbers with a comma
    // as the decimal mark: "10" against "9" is 10 > 9, so it is not listed, even though "10" < "9"
    // as text.
    QTest::newRow("0 against 0, a new product, is listed") << "0" << "0" << true;
    QTest::newRow("5 against 5 is listed") << "5" << "5" << true;
    QTest::newRow("6 against 5 is not listed") << "6" << "5" << false;
    QTest::newRow("-2 against 0 is listed") << "-2" << "0" << true;
    QTest::newRow("10 against 9 not listed, though 10 sorts first as text") << "10" << "9" << false;
    QTest::newRow("9 against 10 listed, though 9 sorts last as text") << "9" << "10" << true;
    QTest::newRow("decimals left by the warehouse import") << "4,5" << "5" << true;
    QTest::newRow("decimals just above the minimum") << "5,01" << "5" << false;
    // A field that is empty, uses a point as the decimal mark or is a word drops the record
    // silently, as the empty boxes list in comparison() shows.
    QTest::newRow("an empty stock is skipped") << "" << "5" << false;
    QTest::newRow("an empty minimum is skipped") << "0" << "" << false;
    QTest::newRow("a stock written with a point is skipped") << "1.5" << "5" << false;
    QTest::newRow("a minimum that is a word is skipped") << "0" << "dieci" << false;
}

void TestSottoscorta::comparison()
{
    QFETCH(QString, stock);
    QFETCH(QString, minimum);
    QFETCH(bool, listed);

    BelowMinimumList l;
    // A single product, so the list is either exactly P-1 or empty.
    appendProduct({{"Codice", "P-1"}, {"Giacenza", stock}, {"Sottoscorta", minimum}});
    l.open();
    QCOMPARE(l.codes(), listed ? QStringList{"P-1"} : QStringList{});
    QVERIFY(l.platform.boxes.isEmpty());
}

// One product whose stock is not a number hides no later product that needs reordering.
void TestSottoscorta::damagedRecordBetweenTwoListedOnes()
{
    BelowMinimumList l;
    appendProduct({{"Codice", "PRIMO"}, {"Giacenza", "1"}, {"Sottoscorta", "3"}});
    appendProduct({{"Codice", "ROTTO"}, {"Giacenza", ""}, {"Sottoscorta", "3"}});
    // -4 against 0 is listed, so TERZO proves that the unreadable ROTTO record did not stop the
    // scan.
    appendProduct({{"Codice", "TERZO"}, {"Giacenza", "-4"}, {"Sottoscorta", "0"}});
    l.open();
    QCOMPARE(l.codes(), (QStringList{"PRIMO", "TERZO"}));
    QVERIFY(l.platform.boxes.isEmpty());
}

void TestSottoscorta::listShowsTheProductLinesSorted()
{
    BelowMinimumList l;
    // zeta is 1 against 1 and listed, Alfa is 9 against 1 and left out, beta is 0 against 2 and
    // listed; beta comes first although zeta was appended first.
    appendProduct({{"Codice", "zeta"}, {"Marca", "Acme"}, {"Modello", "Z"}, {"Costo", "2,00"}, {"Giacenza", "1"},
                   {"Sottoscorta", "1"}, {"Note", "riordinare"}});
    appendProduct({{"Codice", "Alfa"}, {"Giacenza", "9"}, {"Sottoscorta", "1"}});
    appendProduct({{"Codice", "beta"}, {"Giacenza", "0"}, {"Sottoscorta", "2"}});
    l.open();
    QVERIFY(QTest::qWaitForWindowActive(l.form.get()));

    QCOMPARE(l.form->objectName(), QStringLiteral("frmSottoscorta"));
    QCOMPARE(l.form->windowTitle(), QStringLiteral(" Materiali in esaurimento"));
    QCOMPARE(l.codes(), (QStringList{"beta", "zeta"}));
    // Worked line: "zeta" padded to 30 (4+26), two blanks, "Acme Z" padded to 40 (6+34), "  Costo:
    // " with "2,00" padded to 12 (4+8), "  Giacenza: " with "1" padded to 12 (1+11), then "  Note:
    // " and the note unpadded.
    QCOMPARE(shownLines(l.results()->lstRecords).at(1),
             QStringLiteral("zeta") + QString(26, u' ') + QStringLiteral("  Acme Z") + QString(34, u' ') +
                 QStringLiteral("  Costo: 2,00") + QString(8, u' ') + QStringLiteral("  Giacenza: 1") +
                 QString(11, u' ') + QStringLiteral("  Note: riordinare"));
    // No count label and no caller tag.
    QVERIFY(!l.form->findChild<QLabel*>(QStringLiteral("lblTrovate")));
    QVERIFY(!l.form->findChild<QLabel*>(QStringLiteral("lblMemory")));
    // Once the window is active, the Find key edit holds the focus.
    QCOMPARE(QApplication::focusWidget(), l.results()->txtTrova);

    // Find-next: a new key starts at the first line and wraps.
    l.find(QStringLiteral("ETA"));
    // Both lines contain "eta" while the key is "ETA", so matching ignores case; the three presses
    // select 0, then 1, then wrap back to 0.
    QCOMPARE(l.results()->selectedIndex(), 0);
    l.find(QStringLiteral("ETA"));
    QCOMPARE(l.results()->selectedIndex(), 1);
    l.find(QStringLiteral("ETA"));
    QCOMPARE(l.results()->selectedIndex(), 0);
    QVERIFY(l.platform.boxes.isEmpty());
}

void TestSottoscorta::emptyArchive()
{
    BelowMinimumList l;
    l.open();
    // Opening with no products still leaves an archive file in the data folder.
    QVERIFY(QFile::exists(l.platform.dataPath(QStringLiteral("Magazzino.pro"))));
    QVERIFY(l.codes().isEmpty());
    QVERIFY(l.platform.boxes.isEmpty());
    l.find(QStringLiteral("x"));
    // Find on the empty list shows the EmptyList text as a plain box.
    QCOMPARE(l.platform.boxTexts(), QStringList{EmptyList});
    QCOMPARE(l.platform.lastBox().kind, Platform::BoxKind::Plain);
}

void TestSottoscorta::pickLoadsTheProductCard()
{
    ProductCardStandIn card;
    StatementFilterStandIn filter;
    BelowMinimumList l;
    const ProductFields wanted{{"Codice", "B-2"}, {"Giacenza", "0"}, {"Sottoscorta", "0"},
                               {"Desc02", "manuale"}, {"Cartella", "/prodotti/b2"}};
    appendProduct({{"Codice", "A-1"}, {"Giacenza", "1"}, {"Sottoscorta", "4"}});
    appendProduct({{"Codice", "C-3"}, {"Giacenza", "8"}, {"Sottoscorta", "4"}});
    appendProduct(wanted);
    l.open();
    QCOMPARE(l.codes(), (QStringList{"A-1", "B-2"}));

    doubleClickLine(l.results()->lstRecords, 1);
    // A pick hides the list and loads the card once, with the whole record and its 1-based record
    // number 3.
    QVERIFY(!l.form->isVisible());
    QCOMPARE(card.loads.size(), std::size_t(1));
    // The record comparison covers fields the line never shows, such as Desc02 and Cartella.
    QCOMPARE(card.loads.front().record, productBytes(wanted));
    QCOMPARE(card.loads.front().number, 3);
    // The statement filter's txtTarga still reads "prima", so a pick from this list leaves the
    // filter alone.
    QCOMPARE(filter.txtTarga->text(), QStringLiteral("prima"));
    // The pick empties the result lines.
    QVERIFY(l.results()->lines().isEmpty());
}

// The pick finds its record by the line alone: the later equal line wins, even when that product
// no longer needs reordering.
void TestSottoscorta::pickMatchesTheLineOnly()
{
    ProductCardStandIn card;
    BelowMinimumList l;
    appendProduct({{"Codice", "DUP"}, {"Giacenza", "2"}, {"Sottoscorta", "3"}, {"Descrizione", "prima"}});
    // 2 against 1 is not listed, but its line equals the first record's line, so the pick resolves
    // to this record, number 2.
    const ProductFields later{{"Codice", "DUP"}, {"Giacenza", "2"}, {"Sottoscorta", "1"}, {"Descrizione", "seconda"}};
    appendProduct(later);
    l.open();
    QCOMPARE(l.codes(), QStringList{"DUP"});

    doubleClickLine(l.results()->lstRecords, 0);
    QCOMPARE(card.loads.size(), std::size_t(1));
    QCOMPARE(card.loads.front().record, productBytes(later));
    QCOMPARE(card.loads.front().number, 2);
}

void TestSottoscorta::pickWithoutACardWritesNothing()
{
    // Only the filter exists here: the pick still hides the list and writes nothing, and no box
    // appears.
    StatementFilterStandIn filter;
    BelowMinimumList l;
    appendProduct({{"Codice", "A-1"}, {"Giacenza", "0"}, {"Sottoscorta", "0"}});
    l.open();
    doubleClickLine(l.results()->lstRecords, 0);
    QVERIFY(!l.form->isVisible());
    QCOMPARE(filter.txtTarga->text(), QStringLiteral("prima"));
    QVERIFY(l.platform.boxes.isEmpty());
}

void TestSottoscorta::readFailureKeepsWhatWasRead()
{
    BelowMinimumList l;
    appendProduct({{"Codice", "A-1"}, {"Giacenza", "0"}, {"Sottoscorta", "0"}});
    // The hook fails every read; the list opens empty and visible with no message box, and nothing
    // read before the failure is dropped.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    l.open();
    QVERIFY(l.codes().isEmpty());
    QVERIFY(l.platform.boxes.isEmpty());
    QVERIFY(l.form->isVisible());
}

void TestSottoscorta::printsTheList()
{
    BelowMinimumList l;
    // Both products are listed, Vite at 3 against 10 and Dado at 0 against 10.
    appendProduct({{"Codice", "Vite M6"}, {"Giacenza", "3"}, {"Sottoscorta", "10"}});
    appendProduct({{"Codice", "Dado M6"}, {"Giacenza", "0"}, {"Sottoscorta", "10"}});
    l.open();
    const QString text = l.printed();
    // Checked before the skip, so the print path is verified to show no box even where PDF text
    // cannot be extracted.
    QVERIFY(l.platform.boxes.isEmpty());
    if (text.isEmpty()) {
        QSKIP("poppler-utils is not installed");
    }
    QVERIFY(text.contains(QStringLiteral("Materiali in esaurimento")));
    const qsizetype dado = text.indexOf(QStringLiteral("Dado M6"));
    const qsizetype vite = text.indexOf(QStringLiteral("Vite M6"));
    // Dado precedes Vite in the PDF, so the printout keeps the sorted order of the list.
    QVERIFY(dado >= 0 && dado < vite);
}

void TestSottoscorta::emptyListPrintsItsTitle()
{
    BelowMinimumList l;
    // 30 against 10 is not listed, so the list is empty, yet printing still writes printed-1.pdf
    // with its title and no product.
    appendProduct({{"Codice", "Vite M6"}, {"Giacenza", "30"}, {"Sottoscorta", "10"}});
    l.open();
    const QString text = l.printed();
    QVERIFY(l.platform.boxes.isEmpty());
    QVERIFY(QFile::exists(l.platform.dataPath(QStringLiteral("printed-1.pdf"))));
    if (text.isEmpty()) {
        QSKIP("poppler-utils is not installed");
    }
    QVERIFY(text.contains(QStringLiteral("Materiali in esaurimento")));
    QVERIFY(!text.contains(QStringLiteral("M6")));
}

QTEST_MAIN(TestSottoscorta)
#include "tst_sottoscorta.moc"
