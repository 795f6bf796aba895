#include "sales/importamagazzino.h"

#include "common/core/fileopseam.h"
#include "common/core/recordfile.h"
#include "common/ui/cardengine.h"
#include "salelists.h"
#include "saletesting.h"
#include "support/files.h"
#include "support/lockholder.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

using namespace SaleLists;
using SaleTesting::u8;
using Result = StockDecrease::Change::Result;

Q_DECLARE_METATYPE(Result)

namespace {

const char* const AboveStockText =
    "Attenzione: la quantità da scaricare non può essere superiore alla giacenza in magazzino.\n\r\n\rIndicare una "
    "quantità inferiore oppure utilizzare il pulsante per importare l'articolo senza aggiornare la giacenza.";
const char* const NoLineText =
    "Attenzione: selezionare un articolo dall'elenco prima di premere il pulsante di importazione.";
const char* const BelowZeroText =
    "Attenzione: la quantità da scaricare non può essere negativa.\n\r\n\rIndicare una quantità pari o "
    "superiore a zero.";
const char* const GoneText =
    "Attenzione: l'articolo selezionato non è più presente nell'archivio di magazzino.\n\r\n\rChiudere la "
    "finestra e ripetere la ricerca per aggiornare l'elenco.";
const char* const ChangedText =
    "Attenzione: la scheda dell'articolo selezionato è stata modificata dopo la ricerca.\n\r\n\rChiudere la "
    "finestra e ripetere la ricerca per aggiornare l'elenco.";

// Offsets of the length bytes in the product record, written out here by hand.
constexpr int GiacenzaAt = 2459;
constexpr int ValoreAt = 1655;
constexpr int CostoAt = 1639;

QByteArray product(const RecordBuilder::FieldTexts& fields)
{
    return RecordBuilder::bytes(RecordBuilder::articolo, fields);
}

// The stored text of the field whose length byte is at `at`, read by hand.
QByteArray storedAt(const QByteArray& record, int at)
{
    return record.mid(at + 1, static_cast<unsigned char>(record[at]));
}

// A field whose stored text is shorter than what the bytes after its length byte once held.
void storeOverRemnant(QByteArray& record, int at, const QByteArray& text, const QByteArray& remnant)
{
    record[at] = char(text.size());
    record.replace(at + 1, remnant.size(), remnant);
    record.replace(at + 1, text.size(), text);
}

const RecordBuilder::FieldTexts Sofa{{"Codice", "DIV-3"},         {"Tipologia", "Divani"},
                                     {"Descrizione", "Divano tre posti"}, {"Prezzo", "800,00"},
                                     {"Prezzo_con_Iva", "976,00"}, {"Costo", "2,50"},
                                     {"Giacenza", "10"},          {"Valore", "25,00"},
                                     {"Note", "Esposizione"}};
const RecordBuilder::FieldTexts Chair{{"Codice", "SED-1"}, {"Descrizione", "Sedia"}, {"Costo", "40"},
                                      {"Giacenza", "5"},   {"Valore", "200,00"},     {"Prezzo_con_Iva", "61,00"}};

// The import as the sale card opens it, over a warehouse file of the given records.
struct Import {
    OpenRegister reg;
    QString path = reg.platform.dataPath(QStringLiteral("Magazzino.pro"));
    TfrmImportaMagazzino form{&reg.card};

    explicit Import(const QByteArray& products)
    {
        TestFiles::write(path, products);
        form.lblMemory->setText(QStringLiteral("registro"));
        form.txtQuant->setText(QStringLiteral("1"));
        form.show();
        QTest::mouseClick(form.btnCerca, Qt::LeftButton);
    }
    QListView* list() const { return form.results()->lstRecords; }
    // Clicks the line of `code`, types the quantity and presses the decrease.
    void decrease(const QString& code, const QString& quantity)
    {
        clickLine(list(), rowOf(code));
        form.txtQuant->setText(quantity);
        QTest::mouseClick(form.btnAggiorna, Qt::LeftButton);
    }
    int rowOf(const QString& code) const
    {
        const QStringList lines = shownLines(list());
        for (int row = 0; row < lines.size(); ++row) {
            if (lines[row].left(30).trimmed() == code) {
                return row;
            }
        }
        qFatal("no line for %s", qPrintable(code));
    }
    QString card(const char* control) const { return SaleTesting::text(&reg.card, control); }
    // The decrease refused with `warning`: nothing written, nothing imported, the window open.
    void refused(const char* warning, const QByteArray& file) const
    {
        QCOMPARE(reg.platform.boxTexts(), QStringList{u8(warning)});
        QCOMPARE(reg.platform.lastBox().kind, Platform::BoxKind::Warning);
        QCOMPARE(TestFiles::read(path), file);
        QVERIFY(form.isVisible());
        QCOMPARE(card("txtCodice"), QString());
        QCOMPARE(card("txtDescrizione"), QString());
    }
};

// The sofa's record with another stock and value, as another copy of the program leaves it.
QByteArray sofaWith(const QByteArray& stock, const QByteArray& value)
{
    QByteArray sofa = product(Sofa);
    storeOverRemnant(sofa, GiacenzaAt, stock, stock);
    storeOverRemnant(sofa, ValoreAt, value, value);
    return sofa;
}

} // namespace

class TestImportaMagazzino : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        FileOpSeam::clear();
        LockWait::setLimit(LockWait::defaultLimit);
    }

    void stockArithmetic_data();
    void stockArithmetic();
    void quantityOnLeaving_data();
    void quantityOnLeaving();
    void importListLine();
    void clickShowsTheProduct();
    void decreaseRewritesOnlyStockAndValueInPlace();
    void decreaseAboveStockWritesNothing();
    void decreaseReadsTheStockOfTheFile();
    void emptyStockImportsNothing();
    void plainImportLeavesTheFile();
    void importsActOnTheSelectedLine();
    void noLineSelectedWarns();
    void doubleClickImportsNothing();
    void quantityEditKeys();
    void decreaseByQuantity_data();
    void decreaseByQuantity();
    void productChangedUnderTheList_data();
    void productChangedUnderTheList();
    void lockHeldByAnotherProgram();
    void decreaseNotWritten_data();
    void decreaseNotWritten();
    void decreaseThatMayStand();
};

void TestImportaMagazzino::stockArithmetic_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<Result>("result");
    QTest::addColumn<QString>("newStock");
    QTest::addColumn<QString>("value");

    QTest::newRow("whole numbers") << "10" << "1" << "2,50" << Result::Decreased << "9" << "22,50";
    QTest::newRow("equal quantity allowed, stock 0") << "5" << "5" << "2,50" << Result::Decreased << "0" << "0,00";
    QTest::newRow("greater quantity refused") << "5" << "6" << "2,50" << Result::AboveStock << "" << "";
    QTest::newRow("greater by a decimal refused") << "1,5" << "1,6" << "1" << Result::AboveStock << "" << "";
    QTest::newRow("decimal quantity") << "10" << "1,5" << "2,50" << Result::Decreased << "8,5" << "21,25";
    QTest::newRow("decimal stock, shortest text") << "7,25" << "0,25" << "3" << Result::Decreased << "7" << "21,00";
    QTest::newRow("empty quantity counts as 0") << " 7,50 " << "" << "2" << Result::Decreased << "7,5" << "15,00";
    QTest::newRow("value rounded half up to cents") << "1" << "0" << "0,125" << Result::Decreased << "1" << "0,13";
    QTest::newRow("blank cost") << "10" << "1" << "" << Result::Decreased << "9" << "0,00";
    QTest::newRow("cost not a number") << "10" << "1" << "n.d." << Result::Decreased << "9" << "0,00";
    QTest::newRow("empty stock") << "" << "1" << "2" << Result::Unreadable << "" << "";
    QTest::newRow("stock not a number") << "dieci" << "1" << "2" << Result::Unreadable << "" << "";
    QTest::newRow("quantity with a point") << "10" << "1.5" << "2" << Result::Unreadable << "" << "";
    QTest::newRow("quantity below zero refused") << "10" << "-5" << "2" << Result::BelowZero << "" << "";
    QTest::newRow("small quantity below zero refused") << "10" << "-0,5" << "2" << Result::BelowZero << "" << "";
    QTest::newRow("below zero refused over a bad stock") << "" << "-1" << "2" << Result::BelowZero << "" << "";
    QTest::newRow("value of 15 characters fits") << "1" << "0" << "999999999999" << Result::Decreased << "1"
                                                 << "999999999999,00";
    QTest::newRow("value too long for its field") << "1000" << "0" << "99999999999" << Result::TooLong << "" << "";
}

void TestImportaMagazzino::stockArithmetic()
{
    QFETCH(QString, stock);
    QFETCH(QString, quantity);
    QFETCH(QString, cost);
    QFETCH(Result, result);
    QFETCH(QString, newStock);
    QFETCH(QString, value);
    const StockDecrease::Change change = StockDecrease::apply(stock, quantity, cost);
    QCOMPARE(change.result, result);
    QCOMPARE(change.stock, newStock);
    QCOMPARE(change.value, value);
}

void TestImportaMagazzino::quantityOnLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("trailing zero dropped") << "2,50" << "2,5";
    QTest::newRow("whole number") << "3,0" << "3";
    QTest::newRow("four decimals, half up") << "1,23455" << "1,2346";
    QTest::newRow("not a number") << ",,1" << "0";
    QTest::newRow("empty stays empty") << "" << "";
}

void TestImportaMagazzino::quantityOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QCOMPARE(StockDecrease::quantityText(typed), left);
}

void TestImportaMagazzino::importListLine()
{
    const QByteArray record = product(Sofa);
    const QString line = ImportListLine().build(record.constData());
    // The net price, not the price with VAT.
    QCOMPARE(line, QStringLiteral("DIV-3") + blanks(25) + QStringLiteral("  Divano tre posti") + blanks(29) +
                       QStringLiteral("  Prezzo: 800,00") + blanks(9) + QStringLiteral("  Giacenza: 10"));
    QCOMPARE(line.indexOf(QStringLiteral("  Giacenza: ")) + 12, 114);
}

void TestImportaMagazzino::clickShowsTheProduct()
{
    Import s(product(Chair) + product(Sofa));
    QCOMPARE(s.form.lblGiacenza->text(), QString());
    clickLine(s.list(), s.rowOf(QStringLiteral("DIV-3")));
    QCOMPARE(s.form.lblCodice->text(), QStringLiteral("DIV-3"));
    QCOMPARE(s.form.lblDescrizione->text(), QStringLiteral("Divano tre posti"));
    QCOMPARE(s.form.lblGiacenza->text(), QStringLiteral("10"));
    QCOMPARE(s.form.lblCosto->text(), QStringLiteral("2,50"));
    QCOMPARE(s.form.lblValore->text(), QStringLiteral("25,00"));
    QCOMPARE(s.form.lblPosizione->text(), QStringLiteral("2"));
    QVERIFY(s.form.isVisible());
}

// Only the bytes of the stock and the value change: what stood after their old texts stays, and so
// does every other byte of the record and of the file.
void TestImportaMagazzino::decreaseRewritesOnlyStockAndValueInPlace()
{
    QByteArray sofa = product(Sofa);
    storeOverRemnant(sofa, GiacenzaAt, "10", "1000000");
    storeOverRemnant(sofa, ValoreAt, "25,00", "25000,00");
    sofa[4870] = 'x';
    const QByteArray before = product(Chair) + sofa + product(Chair);
    Import s(before);
    s.decrease(QStringLiteral("DIV-3"), QStringLiteral("1,5"));

    QByteArray expected = before;
    const int sofaAt = RecordBuilder::articolo.size;
    expected[sofaAt + GiacenzaAt] = char(3);
    expected.replace(sofaAt + GiacenzaAt + 1, 3, "8,5");   // "8,50000": the remnant's tail stays
    expected[sofaAt + ValoreAt] = char(5);
    expected.replace(sofaAt + ValoreAt + 1, 5, "21,25");   // "21,2500,00"
    QCOMPARE(TestFiles::read(s.path), expected);

    QVERIFY(!s.form.isVisible());
    QVERIFY(s.reg.platform.boxes.isEmpty());
    QCOMPARE(s.card("txtCodice"), QStringLiteral("DIV-3"));
    QCOMPARE(s.card("txtTipologia"), QStringLiteral("Divani"));
    QCOMPARE(s.card("txtDescrizione"), QStringLiteral("Divano tre posti"));
    QCOMPARE(s.card("txtImporto"), QStringLiteral("976,00"));
}

void TestImportaMagazzino::decreaseAboveStockWritesNothing()
{
    const QByteArray before = product(Chair) + product(Sofa);
    Import s(before);
    s.decrease(QStringLiteral("SED-1"), QStringLiteral("6"));
    QCOMPARE(s.reg.platform.boxTexts(), QStringList{u8(AboveStockText)});
    QCOMPARE(s.reg.platform.lastBox().kind, Platform::BoxKind::Warning);
    QCOMPARE(TestFiles::read(s.path), before);
    QVERIFY(s.form.isVisible());
    QCOMPARE(s.card("txtCodice"), QString());

    // A quantity equal to the stock is taken and leaves 0.
    s.reg.platform.boxes.clear();
    s.form.txtQuant->setText(QStringLiteral("5"));
    QTest::mouseClick(s.form.btnAggiorna, Qt::LeftButton);
    QVERIFY(s.reg.platform.boxes.isEmpty());
    QCOMPARE(storedAt(TestFiles::read(s.path), GiacenzaAt), QByteArray("0"));
    QCOMPARE(s.card("txtCodice"), QStringLiteral("SED-1"));
}

// The cost is read with the stock from the file at the moment of writing, not from the detail
// area filled by the click.
void TestImportaMagazzino::decreaseReadsTheStockOfTheFile()
{
    Import s(product(Sofa));
    clickLine(s.list(), 0);
    QByteArray changed = product(Sofa);
    storeOverRemnant(changed, CostoAt, "4", "4");     // Costo: another copy of the program changed it
    TestFiles::write(s.path, changed);
    s.form.txtQuant->setText(QStringLiteral("2"));
    QTest::mouseClick(s.form.btnAggiorna, Qt::LeftButton);
    const QByteArray stored = TestFiles::read(s.path);
    QCOMPARE(storedAt(stored, GiacenzaAt), QByteArray("8"));
    QCOMPARE(storedAt(stored, ValoreAt), QByteArray("32,00"));
}

void TestImportaMagazzino::emptyStockImportsNothing()
{
    RecordBuilder::FieldTexts noStock = Chair;
    noStock.push_back({"Giacenza", ""});
    const QByteArray before = product(noStock);
    Import s(before);
    s.decrease(QStringLiteral("SED-1"), QStringLiteral("1"));
    QVERIFY(!s.form.isVisible());
    QVERIFY(s.reg.platform.boxes.isEmpty());
    QCOMPARE(TestFiles::read(s.path), before);
    QCOMPARE(s.card("txtCodice"), QString());
}

void TestImportaMagazzino::plainImportLeavesTheFile()
{
    const QByteArray before = product(Chair) + product(Sofa);
    Import s(before);
    clickLine(s.list(), s.rowOf(QStringLiteral("DIV-3")));
    s.form.txtQuant->setText(QStringLiteral("99"));
    QTest::mouseClick(s.form.btnNonAggiornare, Qt::LeftButton);
    QVERIFY(!s.form.isVisible());
    QCOMPARE(TestFiles::read(s.path), before);
    QCOMPARE(s.card("txtCodice"), QStringLiteral("DIV-3"));
    QCOMPARE(s.card("txtImporto"), QStringLiteral("976,00"));
}

// A line chosen with Trova: both imports act on the record behind the selected line, whatever
// the detail area shows; of two identical lines, the later record.
void TestImportaMagazzino::importsActOnTheSelectedLine()
{
    RecordBuilder::FieldTexts twin = Chair;
    twin.push_back({"Tipologia", "Sedie"});
    const QByteArray before = product(Sofa) + product(Chair) + product(twin);
    Import s(before);
    clickLine(s.list(), s.rowOf(QStringLiteral("DIV-3")));
    s.form.results()->txtTrova->setText(QStringLiteral("sed-1"));
    QTest::mouseClick(s.form.results()->btnTrova, Qt::LeftButton);
    QCOMPARE(s.form.lblCodice->text(), QStringLiteral("DIV-3"));
    s.form.txtQuant->setText(QStringLiteral("2"));
    QTest::mouseClick(s.form.btnAggiorna, Qt::LeftButton);

    const QByteArray after = TestFiles::read(s.path);
    const int size = RecordBuilder::articolo.size;
    QCOMPARE(after.left(2 * size), before.left(2 * size));
    QCOMPARE(storedAt(after.mid(2 * size), GiacenzaAt), QByteArray("3"));
    QCOMPARE(s.card("txtTipologia"), QStringLiteral("Sedie"));
}

void TestImportaMagazzino::noLineSelectedWarns()
{
    Import s(product(Chair));
    for (QPushButton* button : {s.form.btnAggiorna, s.form.btnNonAggiornare}) {
        s.reg.platform.boxes.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(s.reg.platform.boxTexts(), QStringList{u8(NoLineText)});
        QCOMPARE(s.reg.platform.lastBox().kind, Platform::BoxKind::Warning);
        QVERIFY(s.form.isVisible());
    }
}

void TestImportaMagazzino::doubleClickImportsNothing()
{
    Import s(product(Chair));
    doubleClickLine(s.list(), 0);
    QVERIFY(s.form.isVisible());
    QCOMPARE(s.card("txtCodice"), QString());
    QCOMPARE(s.form.lblCodice->text(), QStringLiteral("SED-1"));
}

// Digits and the comma only, six characters at most; Return moves to the decrease without pressing
// it, and leaving writes the quantity in its shortest form.
void TestImportaMagazzino::quantityEditKeys()
{
    Import s(product(Chair));
    QApplication::setActiveWindow(&s.form);
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    s.form.txtQuant->clear();
    s.form.txtQuant->setFocus();
    QTest::keyClicks(s.form.txtQuant, QStringLiteral("1a2.,5067"));
    QCOMPARE(s.form.txtQuant->text(), QStringLiteral("12,506"));
    QTest::keyClick(s.form.txtQuant, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), s.form.btnAggiorna);
    QCOMPARE(s.form.txtQuant->text(), QStringLiteral("12,506"));
    QVERIFY(s.reg.platform.boxes.isEmpty());
    QCOMPARE(TestFiles::read(s.path), product(Chair));

    s.form.txtQuant->setText(QStringLiteral("2,50"));
    s.form.txtQuant->setFocus();
    s.form.btnNonAggiornare->setFocus();
    QCOMPARE(s.form.txtQuant->text(), QStringLiteral("2,5"));
}

// The quantity in the edit however it got there (a paste puts in what typing cannot): only a
// quantity from zero up to the stock is taken off.
void TestImportaMagazzino::decreaseByQuantity_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("below zero") << "-5" << u8(BelowZeroText) << QByteArray("10") << QByteArray("25,00");
    QTest::newRow("just below zero") << "-0,01" << u8(BelowZeroText) << QByteArray("10") << QByteArray("25,00");
    QTest::newRow("zero") << "0" << QString() << QByteArray("10") << QByteArray("25,00");
    QTest::newRow("part of the stock") << "4" << QString() << QByteArray("6") << QByteArray("15,00");
    QTest::newRow("equal to the stock") << "10" << QString() << QByteArray("0") << QByteArray("0,00");
    QTest::newRow("above the stock") << "11" << u8(AboveStockText) << QByteArray("10") << QByteArray("25,00");
}

void TestImportaMagazzino::decreaseByQuantity()
{
    QFETCH(QString, quantity);
    QFETCH(QString, warning);
    QFETCH(QByteArray, stock);
    QFETCH(QByteArray, value);
    const QByteArray before = product(Chair) + product(Sofa);
    Import s(before);
    s.decrease(QStringLiteral("DIV-3"), quantity);
    const QByteArray after = TestFiles::read(s.path);
    QCOMPARE(storedAt(after.mid(RecordBuilder::articolo.size), GiacenzaAt), stock);
    QCOMPARE(storedAt(after.mid(RecordBuilder::articolo.size), ValoreAt), value);
    if (!warning.isEmpty()) {
        s.refused(qPrintable(warning), before);
        return;
    }
    QVERIFY(s.reg.platform.boxes.isEmpty());
    QVERIFY(!s.form.isVisible());
    QCOMPARE(s.card("txtCodice"), QStringLiteral("DIV-3"));
}

// Another copy of the program writes Magazzino.pro between the click on the sofa's line (record 2)
// and the decrease of 3: the decrease finds the product at the number the click showed and takes
// the stock from there, or says why it cannot.
void TestImportaMagazzino::productChangedUnderTheList_data()
{
    QTest::addColumn<bool>("foundWithTrova");  // the line selected by Trova after a click on another
    QTest::addColumn<QByteArray>("written");    // the file as the other copy leaves it
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QByteArray>("expected");  // the file after the decrease

    const QByteArray chair = product(Chair);
    QTest::newRow("stock sold by the other copy") << false << chair + sofaWith("7", "17,50") << QString()
                                                  << chair + sofaWith("4", "10,00");
    QTest::newRow("stock now below the quantity") << false << chair + sofaWith("2", "5,00") << u8(AboveStockText)
                                                  << chair + sofaWith("2", "5,00");
    QTest::newRow("stock sold and a product added") << false << chair + sofaWith("5", "12,50") + chair << QString()
                                                    << chair + sofaWith("2", "5,00") + chair;
    RecordBuilder::FieldTexts renamed = Sofa;
    renamed.push_back({"Codice", "DIV-4"});
    QTest::newRow("another product in its place") << false << chair + product(renamed) << u8(ChangedText)
                                                  << chair + product(renamed);
    QTest::newRow("the same product moved") << false << product(Sofa) + chair << u8(ChangedText)
                                            << product(Sofa) + chair;
    QTest::newRow("product gone") << false << chair << u8(GoneText) << chair;
    // A line never clicked has no number of its own: its record is looked for by its text.
    QTest::newRow("found with Trova, nothing changed") << true << chair + product(Sofa) << QString()
                                                       << chair + sofaWith("7", "17,50");
    QTest::newRow("found with Trova, stock sold") << true << chair + sofaWith("7", "17,50") << u8(ChangedText)
                                                  << chair + sofaWith("7", "17,50");
}

void TestImportaMagazzino::productChangedUnderTheList()
{
    QFETCH(bool, foundWithTrova);
    QFETCH(QByteArray, written);
    QFETCH(QString, warning);
    QFETCH(QByteArray, expected);
    Import s(product(Chair) + product(Sofa));
    if (foundWithTrova) {
        clickLine(s.list(), s.rowOf(QStringLiteral("SED-1")));
        s.form.results()->txtTrova->setText(QStringLiteral("div-3"));
        QTest::mouseClick(s.form.results()->btnTrova, Qt::LeftButton);
        QCOMPARE(s.form.lblPosizione->text(), QStringLiteral("1"));
    } else {
        clickLine(s.list(), s.rowOf(QStringLiteral("DIV-3")));
        QCOMPARE(s.form.lblPosizione->text(), QStringLiteral("2"));
    }
    TestFiles::write(s.path, written);
    s.form.txtQuant->setText(QStringLiteral("3"));
    QTest::mouseClick(s.form.btnAggiorna, Qt::LeftButton);
    if (!warning.isEmpty()) {
        s.refused(qPrintable(warning), expected);
        return;
    }
    QCOMPARE(TestFiles::read(s.path), expected);
    QVERIFY(s.reg.platform.boxes.isEmpty());
    QVERIFY(!s.form.isVisible());
    QCOMPARE(s.card("txtCodice"), QStringLiteral("DIV-3"));
    QCOMPARE(s.card("txtImporto"), QStringLiteral("976,00"));
}

// Another copy of the program holds the lock for longer than a writer waits: the access message,
// nothing written, nothing imported; once it lets go, the same decrease goes through.
void TestImportaMagazzino::lockHeldByAnotherProgram()
{
    const QByteArray before = product(Chair) + product(Sofa);
    Import s(before);
    clickLine(s.list(), s.rowOf(QStringLiteral("DIV-3")));
    s.form.txtQuant->setText(QStringLiteral("3"));
    LockWait::setLimit(std::chrono::milliseconds(200));
    {
        TestFiles::LockHolder other(s.path, 5000);
        QVERIFY(other.locked());
        QTest::mouseClick(s.form.btnAggiorna, Qt::LeftButton);
    }
    LockWait::setLimit(LockWait::defaultLimit);
    s.refused(CardTexts::accessError, before);
    if (QTest::currentTestFailed()) {
        return;
    }

    s.reg.platform.boxes.clear();
    QTest::mouseClick(s.form.btnAggiorna, Qt::LeftButton);
    QCOMPARE(TestFiles::read(s.path), product(Chair) + sofaWith("7", "17,50"));
    QCOMPARE(s.card("txtCodice"), QStringLiteral("DIV-3"));
}

enum class Fault { SizeLimit, WriteRefused, ReadRefused, LockRefused, OpenRefused, ReadOnlyFolder, JournalInTheWay };
Q_DECLARE_METATYPE(Fault)

void TestImportaMagazzino::decreaseNotWritten_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("a limit on the size of files") << Fault::SizeLimit;
    QTest::newRow("write refused") << Fault::WriteRefused;
    QTest::newRow("read refused") << Fault::ReadRefused;
    QTest::newRow("lock refused") << Fault::LockRefused;
    QTest::newRow("open refused") << Fault::OpenRefused;
    QTest::newRow("read-only folder") << Fault::ReadOnlyFolder;
    QTest::newRow("a folder under the journal's name") << Fault::JournalInTheWay;
}

// A decrease that cannot be written says so and keeps the window open: the user knows that the
// stock did not move and nothing went into the sale card.
void TestImportaMagazzino::decreaseNotWritten()
{
    QFETCH(Fault, fault);
    const QByteArray before = product(Chair) + product(Sofa);
    Import s(before);
    clickLine(s.list(), s.rowOf(QStringLiteral("DIV-3")));
    s.form.txtQuant->setText(QStringLiteral("3"));
    const QByteArray folder = QFile::encodeName(s.reg.platform.dataFolder());
    bool unprivileged = true;
    {
        std::optional<TestFiles::FileSizeLimit> full;
        std::optional<TestFiles::UnprivilegedFiles> user;
        const auto refuse = [](FileOp refused) {
            FileOpSeam::setHook([refused](FileOp op) { return op != refused; });
        };
        switch (fault) {
        case Fault::SizeLimit: full.emplace(0); break;
        case Fault::WriteRefused: refuse(FileOp::Write); break;
        case Fault::ReadRefused: refuse(FileOp::Read); break;
        case Fault::LockRefused: refuse(FileOp::Lock); break;
        case Fault::OpenRefused: refuse(FileOp::Open); break;
        case Fault::ReadOnlyFolder:
            QCOMPARE(::chmod(QFile::encodeName(s.path).constData(), 0444), 0);
            QCOMPARE(::chmod(folder.constData(), 0555), 0);
            user.emplace();
            unprivileged = ::geteuid() != 0 || TestFiles::UnprivilegedFiles::active();
            break;
        case Fault::JournalInTheWay: QVERIFY(QDir().mkdir(s.path + QStringLiteral(".journal"))); break;
        }
        QTest::mouseClick(s.form.btnAggiorna, Qt::LeftButton);
        FileOpSeam::clear();
    }
    QCOMPARE(::chmod(folder.constData(), 0700), 0);
    if (!unprivileged) {
        QSKIP("cannot drop the file-system user id");
    }
    // What stands in the way is named, so that the user knows what to take away; a limit on the size
    // of files is told as such, not as missing privileges.
    QByteArray warning = QByteArray(CardTexts::accessError);
    if (fault == Fault::JournalInTheWay) {
        warning += QString::fromUtf8(CardTexts::inTheWay).arg(u"Magazzino.pro.journal").toUtf8();
    } else if (fault == Fault::SizeLimit) {
        warning = QByteArray(CardTexts::accessRefused) + CardTexts::fileTooLarge;
    }
    s.refused(warning.constData(), before);
}

// The decrease is written and synced, but its journal can be neither emptied nor written whole
// again: the stock may stand decreased after a power cut, so the warning says so, and nothing goes
// into the sale card. The next open of the warehouse puts the stock back from the journal, and the
// same decrease then goes through once.
void TestImportaMagazzino::decreaseThatMayStand()
{
    const QByteArray before = product(Chair) + product(Sofa);
    Import s(before);
    clickLine(s.list(), s.rowOf(QStringLiteral("DIV-3")));
    s.form.txtQuant->setText(QStringLiteral("3"));
    int writes = 0;
    // The journal is the first write and the record the second; the journal's rewrite the third.
    FileOpSeam::setHook([&writes](FileOp op) { return op != FileOp::Truncate && (op != FileOp::Write || ++writes < 3); });
    QTest::mouseClick(s.form.btnAggiorna, Qt::LeftButton);
    FileOpSeam::clear();
    QCOMPARE(s.reg.platform.boxTexts(),
             QStringList{u8(CardTexts::accessError) + QStringLiteral("\n\r\n\rLa giacenza dell'articolo potrebbe comunque essere "
                                                                   "stata scaricata: verificarla prima di importare "
                                                                   "di nuovo l'articolo.")});
    QCOMPARE(s.reg.platform.lastBox().kind, Platform::BoxKind::Warning);
    QVERIFY(s.form.isVisible());
    QCOMPARE(s.card("txtCodice"), QString());
    QCOMPARE(TestFiles::read(s.path), product(Chair) + sofaWith("7", "17,50"));

    s.reg.platform.boxes.clear();
    QTest::mouseClick(s.form.btnAggiorna, Qt::LeftButton);
    QCOMPARE(TestFiles::read(s.path), product(Chair) + sofaWith("7", "17,50"));
    QVERIFY(!QFileInfo::exists(s.path + QStringLiteral(".journal")));
    QCOMPARE(s.card("txtCodice"), QStringLiteral("DIV-3"));
}

QTEST_MAIN(TestImportaMagazzino)
#include "tst_importamagazzino.moc"
