/*
 * Tests the stock update dialog that the product card opens. Its mode label selects either adding
 * or subtracting a quantity. "Calcola totale" shows the result, "Applica e chiudi" recomputes it
 * and writes it into the card's stock, and "Annulla" leaves the card alone. The Dialog fixture
 * prepares the dialog as the card would and sets the card's own stock to "7", so any write-back is
 * visible. Further tests cover the Tab order, the digit-only keys, Return moving the focus, the
 * 15-character restart and the normalising of an edit when the focus leaves it.
 */
#include "support/testplatform.h"
#include "warehouse/giacenza.h"
#include "warehouse/magazzino.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Literals in this file hold UTF-8 text, so accented captions are converted with fromUtf8 before
// being compared with the dialog's texts.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// These are the two mode labels the dialog acts on. total_data shows that a different case or
// wording performs no operation.
const QString Add = u8("Quantità da aggiungere:");
const QString Subtract = u8("Quantità da sottrarre:");

// The dialog as the product card opens it: mode, current stock and total from the card, quantity
// "0"; shown over the program's product card, whose stock it writes.
struct Dialog {
    TestPlatform platform;
    TfrmMagazzino card;
    std::unique_ptr<TfrmGiacenza> dialog;

    Dialog(const QString& mode, const QString& stock)
    {
        frmMagazzino = &card;
        card.show();
        // The card's stock "7" differs from every stock the dialog is given, so a test can tell
        // whether the dialog wrote back.
        card.setStock(QStringLiteral("7"));
        dialog = std::make_unique<TfrmGiacenza>(&card);
        dialog->lblAggiunta->setText(mode);
        // The current stock and the total both start at the given stock, and the quantity starts
        // at "0". stockDialogFromTheCard sees the same starting values when the card opens the
        // dialog.
        dialog->txtGiacenza->setText(stock);
        dialog->txtTotale->setText(stock);
        dialog->txtAggiunta->setText(QStringLiteral("0"));
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
    }
    ~Dialog() { frmMagazzino = nullptr; }

    QPushButton* button(const char* name) const { return dialog->findChild<QPushButton*>(QLatin1String(name)); }
    // Reads the card's own stock edit, which is the one "Applica e chiudi" writes.
    QString cardStock() const { return card.controlText(QStringLiteral("txtGiacenza")); }
};

} // namespace

class TestGiacenza : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void total_data();
    void total();
    void failedTotalStartsAgain();
    void applyWritesTheTotal_data();
    void applyWritesTheTotal();
    void failedApplyWritesNothing();
    void cancelLeavesTheCard();
    void keys();
    void longTextStartsAgain();
    void leavingNormalises();
};

void TestGiacenza::window()
{
    Dialog open(Add, QStringLiteral("3"));
    TfrmGiacenza& dialog = *open.dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" Aggiornamento giacenza"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(dialog.txtTotale->isReadOnly());
    // The read-only total must use this text colour in its palette.
    QCOMPARE(dialog.txtTotale->palette().color(QPalette::Text), QColor(0xDC, 0x14, 0x3C));
    QCOMPARE(open.button("btnTotale")->text(), QStringLiteral("Calcola totale"));
    QCOMPARE(open.button("btnAggiorna")->text(), QStringLiteral("Applica e chiudi"));
    QCOMPARE(open.button("btnChiudi")->text(), QStringLiteral("Annulla"));
    QCOMPARE(dialog.lblAggiunta->buddy(), dialog.txtAggiunta);
    bool captioned = false;
    // Some label captioned "Giacenza attuale:" must name the current-stock edit as its buddy.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        captioned = captioned || (label->text() == QStringLiteral("Giacenza attuale:") && label->buddy() == dialog.txtGiacenza);
    }
    QVERIFY(captioned);
    // Tab order: the next widget of the focus chain that Tab can reach.
    const auto nextByTab = [](QWidget* widget) {
        do {
            widget = widget->nextInFocusChain();
        } while (!(widget->focusPolicy() & Qt::TabFocus));
        return widget;
    };
    // The expected Tab order places the read-only total between the two buttons.
    const QList<QWidget*> order = {dialog.txtGiacenza, dialog.txtAggiunta, open.button("btnTotale"), dialog.txtTotale,
                                   open.button("btnAggiorna"), open.button("btnChiudi")};
    for (int i = 0; i + 1 < order.size(); ++i) {
        QCOMPARE(nextByTab(order[i]), order[i + 1]);
    }
}

void TestGiacenza::total_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("shownQuantity");
    // Each row gives mode, stock, quantity, expected total and expected quantity text. Add: 3 + 4
    // = 7. Subtract: 3 - 5 = -2, so a negative total is allowed. A blank quantity is counted and
    // shown as 0, giving 3 + 0 = 3. A blank stock " " counts as 0, giving 0 - 2 = -2.
    QTest::newRow("add") << Add << "3" << "4" << "7" << "4";
    QTest::newRow("subtract below zero") << Subtract << "3" << "5" << "-2" << "5";
    QTest::newRow("blank quantity becomes 0") << Add << "3" << "" << "3" << "0";
    QTest::newRow("blank stock becomes 0") << Subtract << " " << "2" << "-2" << "2";
    // Blanks around the mode label are ignored: 1 + 1 = 2.
    QTest::newRow("mode label with blanks around") << QStringLiteral("  ") + Add + QStringLiteral(" ") << "1" << "1"
                                                   << "2" << "1";
    // A lower-case initial is already another label, so the total stays at the stock, 3.
    QTest::newRow("other case: no operation") << u8("quantità da aggiungere:") << "3" << "4" << "3" << "4";
    QTest::newRow("other text: no operation") << u8("Quantità:") << "3" << "4" << "3" << "4";
}

// The exact label decides the operation; any other label leaves the total as it was.
void TestGiacenza::total()
{
    QFETCH(QString, mode);
    QFETCH(QString, stock);
    QFETCH(QString, quantity);
    QFETCH(QString, total);
    QFETCH(QString, shownQuantity);
    Dialog open(mode, stock);
    open.dialog->txtAggiunta->setText(quantity);
    open.button("btnTotale")->click();
    QCOMPARE(open.dialog->txtTotale->text(), total);
    QCOMPARE(open.dialog->txtAggiunta->text(), shownQuantity);
    QVERIFY(open.dialog->isVisible());
    // "Calcola totale" neither writes the card nor shows any box.
    QCOMPARE(open.cardStock(), QStringLiteral("7"));
    QVERIFY(open.platform.boxes.isEmpty());
}

void TestGiacenza::failedTotalStartsAgain()
{
    // "1,2,3" is no number, so the total fails. The stock, quantity and total are all reset to "0"
    // without a message.
    Dialog open(Add, QStringLiteral("1,2,3"));
    open.dialog->txtAggiunta->setText(QStringLiteral("4"));
    open.button("btnTotale")->click();
    for (const QLineEdit* edit : {open.dialog->txtGiacenza, open.dialog->txtAggiunta, open.dialog->txtTotale}) {
        QCOMPARE(edit->text(), QStringLiteral("0"));
    }
    QVERIFY(open.platform.boxes.isEmpty());
}

void TestGiacenza::applyWritesTheTotal_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("written");
    QTest::newRow("3 minus 5") << Subtract << "3" << "5" << "-2";
    QTest::newRow("current stock edited to 10, plus 2") << Add << "10" << "2" << "12";
    // The label must match exactly. With this one no operation is done, and the unchanged stock 3
    // is written.
    QTest::newRow("other label: the stock as it was") << u8("Quantità") << "3" << "2" << "3";
}

// "Applica e chiudi" computes the total itself, writes it into the card and closes.
void TestGiacenza::applyWritesTheTotal()
{
    QFETCH(QString, mode);
    QFETCH(QString, stock);
    QFETCH(QString, quantity);
    QFETCH(QString, written);
    Dialog open(mode, QStringLiteral("3"));
    // The stock edit is changed after opening, and Apply reads its current text: 10 + 2 = 12.
    open.dialog->txtGiacenza->setText(stock);
    open.dialog->txtAggiunta->setText(quantity);
    open.button("btnAggiorna")->click();
    QCOMPARE(open.cardStock(), written);
    QVERIFY(!open.dialog->isVisible());
}

// A total that fails closes the dialog and leaves the card's stock as it was: no "0" is written.
void TestGiacenza::failedApplyWritesNothing()
{
    Dialog open(Add, QStringLiteral("3"));
    // A point is not accepted in the quantity, so the total computed by Apply fails.
    open.dialog->txtAggiunta->setText(QStringLiteral("2.5"));
    open.button("btnAggiorna")->click();
    QVERIFY(!open.dialog->isVisible());
    QCOMPARE(open.cardStock(), QStringLiteral("7"));
    QVERIFY(open.platform.boxes.isEmpty());
}

void TestGiacenza::cancelLeavesTheCard()
{
    Dialog open(Add, QStringLiteral("3"));
    open.dialog->txtAggiunta->setText(QStringLiteral("2"));
    open.button("btnTotale")->click();
    // 3 + 2 = 5 is shown. Cancel then discards it, and the card keeps 7.
    QCOMPARE(open.dialog->txtTotale->text(), QStringLiteral("5"));
    open.button("btnChiudi")->click();
    QVERIFY(!open.dialog->isVisible());
    QCOMPARE(open.cardStock(), QStringLiteral("7"));
}

// Digits only; Return moves from the stock to the quantity and on to "Calcola totale", and never
// presses a button.
void TestGiacenza::keys()
{
    Dialog open(Add, QStringLiteral("3"));
    TfrmGiacenza& dialog = *open.dialog;
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.txtGiacenza->clear();
    // Only digits get through typing: "1a,2-.3" leaves "123". setText bypasses this filter, which
    // is how other tests put commas or points into these edits.
    QTest::keyClicks(dialog.txtGiacenza, QStringLiteral("1a,2-.3"));
    QCOMPARE(dialog.txtGiacenza->text(), QStringLiteral("123"));
    QTest::keyClick(dialog.txtGiacenza, Qt::Key_Backspace);
    QCOMPARE(dialog.txtGiacenza->text(), QStringLiteral("12"));

    dialog.txtGiacenza->setFocus();
    // Return on the stock moves to the quantity, and Return on the quantity moves to "Calcola
    // totale" without pressing it. The total therefore stays "3" and the card keeps "7".
    QTest::keyClick(dialog.txtGiacenza, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialog.txtAggiunta);
    QTest::keyClick(dialog.txtAggiunta, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), open.button("btnTotale"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.txtTotale->text(), QStringLiteral("3"));
    QCOMPARE(open.cardStock(), QStringLiteral("7"));
}

// An edit holding more than 15 characters starts again at the next key: a 17th digit stands alone.
void TestGiacenza::longTextStartsAgain()
{
    Dialog open(Add, QStringLiteral("3"));
    for (QLineEdit* edit : {open.dialog->txtGiacenza, open.dialog->txtAggiunta}) {
        // Fifteen ones plus "2" is accepted as 16 characters. The next key finds more than 15
        // characters and replaces the whole text with "3". Backspace on 16 characters still
        // deletes normally, leaving 15.
        edit->setText(QString(15, u'1'));
        QTest::keyClick(edit, Qt::Key_2);
        QCOMPARE(edit->text(), QString(15, u'1') + u'2');
        QTest::keyClick(edit, Qt::Key_3);
        QCOMPARE(edit->text(), QStringLiteral("3"));
        edit->setText(QString(16, u'1'));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString(15, u'1'));
    }
}

void TestGiacenza::leavingNormalises()
{
    Dialog open(Add, QStringLiteral("3"));
    // Normalising happens when the focus moves, so the window must be active for setFocus to take
    // effect.
    QVERIFY(QTest::qWaitForWindowActive(open.dialog.get()));
    TfrmGiacenza& dialog = *open.dialog;
    dialog.txtGiacenza->setFocus();
    // A leading zero is dropped when the focus leaves: "08" becomes "8".
    dialog.txtGiacenza->setText(QStringLiteral("08"));
    dialog.txtAggiunta->setFocus();
    QCOMPARE(dialog.txtGiacenza->text(), QStringLiteral("8"));
    // A decimal quantity is rounded when the focus leaves: "3,7" becomes "4".
    dialog.txtAggiunta->setText(QStringLiteral("3,7"));
    dialog.txtGiacenza->setFocus();
    QCOMPARE(dialog.txtAggiunta->text(), QStringLiteral("4"));
    // An empty stock becomes "0" when the focus leaves.
    dialog.txtGiacenza->setText(QString());
    dialog.txtAggiunta->setFocus();
    QCOMPARE(dialog.txtGiacenza->text(), QStringLiteral("0"));
}

QTEST_MAIN(TestGiacenza)
#include "tst_giacenza.moc"
