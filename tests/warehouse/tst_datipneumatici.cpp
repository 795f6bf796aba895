/*
 * Tests the dialog that edits the four extra text values of the product card. Each test builds a
 * Dialog fixture, which shows the real card, seeds its four hidden value holders and opens the
 * dialog over it. The tests check the dialog's captions, its two-column layout, its 30-character
 * edits, how Return moves the focus, and whether "Applica e chiudi" or "Annulla" copies the edits
 * back into the card. The fixture points the global frmMagazzino at its card so the dialog writes
 * there, and clears it again on destruction.
 */
#include "support/testplatform.h"
#include "warehouse/datipneumatici.h"
#include "warehouse/magazzino.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The dialog as the product card opens it, over the program's product card.
struct Dialog {
    // Members are built in declaration order and destroyed in reverse. The platform therefore
    // exists before the card and dialog are made, and it outlives both.
    TestPlatform platform;
    TfrmMagazzino card;
    // The dialog is held in a unique_ptr so it can be created in the constructor body, after
    // frmMagazzino points at the card. Being declared last, it is also destroyed before the card
    // it writes into.
    std::unique_ptr<TfrmDatiPneumatici> dialog;

    Dialog()
    {
        // The program-wide card pointer must be set before the dialog exists. The destructor
        // resets it to null so that the next test does not see a card that is gone.
        frmMagazzino = &card;
        card.show();
        // Seeding "a" to "d" lets every test tell untouched values from written ones, since no
        // edit in these tests types those texts.
        card.setExtraValues(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"));
        dialog = std::make_unique<TfrmDatiPneumatici>(&card);
        dialog->show();
        // Making the dialog the active window lets focusWidget and qWaitForWindowActive report on
        // it rather than on the card.
        QApplication::setActiveWindow(dialog.get());
    }
    ~Dialog() { frmMagazzino = nullptr; }

    // Finds a button by object name. A wrong name gives null, and the caller's text() or click()
    // then fails.
    QPushButton* button(const char* name) const { return dialog->findChild<QPushButton*>(QLatin1String(name)); }
    // The holders are read in the order of the dialog's edits (txtConsumo, txtAderenza, txtRumore,
    // txtOnde), so the list compares position by position with what was typed.
    QStringList cardValues() const
    {
        QStringList values;
        for (const char* name : {"memConsumo", "memAderenza", "memRumore", "memOnde"}) {
            values << card.controlText(QLatin1String(name));
        }
        return values;
    }
};

// The caption of an edit is the label whose buddy it is. The function returns null when no label
// points at the edit, and QVERIFY2 then reports the expected caption text.
QLabel* captionOf(const QWidget* dialog, const QWidget* edit)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->buddy() == edit) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

class TestDatiPneumatici : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void editsInTwoColumns();
    void returnLeadsToApply();
    void applyWritesTheFourValues();
    void cancelWritesNothing();
};

void TestDatiPneumatici::window()
{
    Dialog open;
    QCOMPARE(open.dialog->windowTitle(), QStringLiteral(" Altre informazioni"));
    // The title bar must not carry a close button, so the dialog is left through its two buttons.
    QVERIFY(!(open.dialog->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(open.dialog->findChild<QLabel*>(QStringLiteral("lblIstruzioni"))->text(),
             QStringLiteral("Inserire i dati, fare clic su Applica e chiudi e poi sul pulsante Salva per salvare le "
                            "modifiche."));
    QCOMPARE(open.button("btnApplica")->text(), QStringLiteral("Applica e chiudi"));
    QCOMPARE(open.button("btnAnnulla")->text(), QStringLiteral("Annulla"));
    QVERIFY(QTest::qWaitForWindowActive(open.dialog.get()));
    // The first edit must hold the focus as soon as the dialog is active.
    QCOMPARE(QApplication::focusWidget(), open.dialog->txtConsumo);
}

// Altezza and Larghezza on top, Lunghezza and Scadenza below, left to right; any text of up to 30
// characters.
void TestDatiPneumatici::editsInTwoColumns()
{
    Dialog open;
    TfrmDatiPneumatici& dialog = *open.dialog;
    const std::pair<QLineEdit*, const char*> edits[] = {
        {dialog.txtConsumo, "Altezza:"},
        {dialog.txtAderenza, "Larghezza:"},
        {dialog.txtRumore, "Lunghezza:"},
        {dialog.txtOnde, "Scadenza:"},
    };
    for (const auto& [edit, label] : edits) {
        QLabel* caption = captionOf(&dialog, edit);
        QVERIFY2(caption, label);
        QCOMPARE(caption->text(), QString::fromLatin1(label));
        edit->clear();
        // "x,.- " followed by thirty nines is 35 characters. Only the first 30 may remain, so
        // punctuation and blanks are accepted but the length is capped.
        QTest::keyClicks(edit, QStringLiteral("x,.- ") + QString(30, u'9'));
        QCOMPARE(edit->text(), (QStringLiteral("x,.- ") + QString(30, u'9')).left(30));
    }
    // Maps each edit's top-left corner into dialog coordinates, so the rows and columns are
    // compared however the layouts are nested.
    const auto at = [&dialog](const QWidget* edit) { return edit->mapTo(&dialog, QPoint()); };
    QCOMPARE(at(dialog.txtConsumo).y(), at(dialog.txtAderenza).y());
    QVERIFY(at(dialog.txtConsumo).x() < at(dialog.txtAderenza).x());
    QCOMPARE(at(dialog.txtRumore).x(), at(dialog.txtConsumo).x());
    QVERIFY(at(dialog.txtRumore).y() > at(dialog.txtConsumo).y());
    QCOMPARE(at(dialog.txtOnde).x(), at(dialog.txtAderenza).x());
    QCOMPARE(at(dialog.txtOnde).y(), at(dialog.txtRumore).y());
}

void TestDatiPneumatici::returnLeadsToApply()
{
    Dialog open;
    TfrmDatiPneumatici& dialog = *open.dialog;
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.txtConsumo->setFocus();
    // The effConsumo widget must be visible while the first edit has focus. At the end, effOnde
    // must be hidden once focus has left the last edit.
    QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("effConsumo"))->isVisible());
    for (QWidget* next : {static_cast<QWidget*>(dialog.txtAderenza), static_cast<QWidget*>(dialog.txtRumore),
                          static_cast<QWidget*>(dialog.txtOnde), static_cast<QWidget*>(open.button("btnApplica"))}) {
        // Return is sent to whichever widget has focus, and it must move one step along: the three
        // following edits, then the Apply button. Return on the last edit neither applies nor
        // closes, so the card still holds "a" to "d".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("effOnde"))->isVisible());
    QVERIFY(dialog.isVisible());
    QCOMPARE(open.cardValues(), (QStringList{"a", "b", "c", "d"}));
}

void TestDatiPneumatici::applyWritesTheFourValues()
{
    Dialog open;
    // Blanks around a text are trimmed (" 10 cm " becomes "10 cm"), an empty edit writes an empty
    // value, and any other text passes unchanged.
    open.dialog->txtConsumo->setText(QStringLiteral(" 10 cm "));
    open.dialog->txtAderenza->setText(QString());
    open.dialog->txtRumore->setText(QStringLiteral("qualsiasi testo"));
    open.dialog->txtOnde->setText(QStringLiteral("31/12/2027"));
    open.button("btnApplica")->click();
    QVERIFY(!open.dialog->isVisible());
    QCOMPARE(open.cardValues(), (QStringList{"10 cm", "", "qualsiasi testo", "31/12/2027"}));
}

void TestDatiPneumatici::cancelWritesNothing()
{
    Dialog open;
    open.dialog->txtConsumo->setText(QStringLiteral("nuovo"));
    open.button("btnAnnulla")->click();
    QVERIFY(!open.dialog->isVisible());
    // The first edit was changed, yet Cancel hides the dialog and leaves all four card values as
    // seeded.
    QCOMPARE(open.cardValues(), (QStringList{"a", "b", "c", "d"}));
}

QTEST_MAIN(TestDatiPneumatici)
#include "tst_datipneumatici.moc"
