/*
 * Tests that EditConventions::apply and installHints give a form's edits the behaviour each test
 * expects: key filters for digits and money, case and trim rules while typing and on leaving,
 * list-bound combo edits, typing limits, focus highlight frames, a Return ring and a hint strip
 * that follows the mouse. Each test builds a fresh TestPlatform and Form. The Form constructor
 * creates one edit per entry of the rules table, gives it a caption as its buddy, and then applies
 * the conventions to the finished form. Helpers find the QLineEdit behind a combo, move the focus,
 * and replay scripted focus steps so that several tests share one step language. Highlight frames
 * are found by the name "eff" plus the edit's name without its three-letter prefix.
 */
#include "common/ui/commandbutton.h"
#include "common/ui/editconventions.h"
#include "support/testplatform.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Normaliser for txtAmount: an empty text becomes "0,00" and any other text is returned unchanged.
// The "normaliser" row of caseOnLeaving expects an empty txtAmount to read "0,00" once it has been
// left.
QString zeroWhenEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("0,00") : text;
}

// Items of every list combo except txtDay. The list tests rely on "Marzo" being an item in exactly
// this case.
const char* const months[] = {"Gennaio", "Febbraio", "Marzo"};

// One rule per edit. The positional fields are the edit's name, its typing limit, its key filter,
// the case rule while typing, the case rule on leaving, how list text must match an item, and a
// normaliser, as the typing and caseOnLeaving tests use them. Fields left out take their defaults,
// so txtShort has only a limit of 5.
const EditRule rules[] = {
    {"txtDigits", 30, KeyFilter::Digits},
    {"txtMoney", 15, KeyFilter::Money},
    {"txtCode", 16, KeyFilter::None, CaseRule::UpperTrimmed},
    {"txtSex", 1, KeyFilter::None, CaseRule::Upper},
    {"txtMail", 50, KeyFilter::None, CaseRule::Trimmed, CaseRule::Trimmed},
    {"txtProv", 2, KeyFilter::None, CaseRule::UpperTrimmed, CaseRule::UpperTrimmed},
    {"txtLocked", 10, KeyFilter::ListLocked, CaseRule::None, CaseRule::None, ListItems::Exact},
    {"txtClearable", 10, KeyFilter::ListClearable, CaseRule::None, CaseRule::None, ListItems::Exact},
    {"txtMonth", 10, KeyFilter::ListLocked, CaseRule::None, CaseRule::None, ListItems::IgnoringCase},
    {"txtDay", 2, KeyFilter::ListLocked, CaseRule::None, CaseRule::None, ListItems::Exact},
    {"txtShort", 5},
    {"txtAmount", 15, KeyFilter::Money, CaseRule::None, CaseRule::None, ListItems::Any, zeroWhenEmpty},
};

// Return ring order: Return or Enter in one of these edits moves the focus to the next one, and
// txtMail wraps round to txtDigits, as returnMovesAlongTheRing checks.
const char* const ring[] = {"txtDigits", "txtMoney", "txtCode", "txtMail"};

// Hint texts keyed by widget name. hintStrip expects panInfo to show a text while the mouse is
// over the widget of that name.
const HintEntry hints[] = {
    {"cmdSalva", "Salva in archivio la scheda corrente."},
    {"btnVendita", "Registra una nuova vendita."},
};

// A small form with one edit per rule, captions with buddies, two commands, a background
// panel, the position label and the hint strip.
class Form : public QWidget
{
public:
    Form()
    {
        auto* grid = new QGridLayout(this);
        grid->setSpacing(12);
        // A plain background frame with no hint entry. hintStrip expects hovering over it to empty
        // the strip.
        panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("bkgPanel"));
        panel->setMinimumSize(200, 60);
        // The panel spans both columns of row 0, so the edits start at row 1.
        grid->addWidget(panel, 0, 0, 1, 2);
        int row = 1;
        for (const EditRule& rule : rules) {
            QWidget* edit = nullptr;
            // txtProv becomes a combo although its listItems is Any. It gets items but no list
            // check, and it shows that the case rules and the typing limit reach a combo's line
            // edit too.
            if (rule.listItems != ListItems::Any || QByteArray(rule.edit) == "txtProv") {
                auto* combo = new QComboBox(this);
                combo->setEditable(true);
                // txtDay gets the items "01" to "31", so "7" and "32" are not items but "07" is.
                if (QByteArray(rule.edit) == "txtDay") {
                    for (int day = 1; day <= 31; ++day) {
                        // The arg call pads to two digits with '0': day 7 gives "07", and day 12
                        // stays "12".
                        combo->addItem(QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
                    }
                } else {
                    for (const char* month : months) {
                        combo->addItem(QString::fromLatin1(month));
                    }
                }
                edit = combo;
            } else {
                edit = new QLineEdit(this);
            }
            // The rule's name is the object name that findChild, the tests and the hint table use
            // to locate the widget.
            edit->setObjectName(QString::fromLatin1(rule.edit));
            // The caption drops the three-letter prefix, so "txtDigits" gets the text "Digits:"
            // and the name "titDigits", which hintStrip hovers over.
            auto* caption = new QLabel(QString::fromLatin1(rule.edit).mid(3) + QLatin1Char(':'), this);
            caption->setObjectName(QStringLiteral("tit") + QString::fromLatin1(rule.edit).mid(3));
            caption->setBuddy(edit);
            grid->addWidget(caption, row, 0);
            grid->addWidget(edit, row, 1);
            ++row;
        }
        // Salva is a CommandButton. oneHighlightOnly expects a click on it to leave the focus on
        // the edit, unlike the plain QPushButton next to it, which takes the focus.
        cmdSalva = new CommandButton(this);
        cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
        cmdSalva->setText(QStringLiteral("Salva"));
        grid->addWidget(cmdSalva, row, 0);
        auto* vendita = new QPushButton(QStringLiteral("Nuova vendita"), this);
        vendita->setObjectName(QStringLiteral("btnVendita"));
        // The row++ puts the position label and the hint strip on the next row.
        grid->addWidget(vendita, row++, 1);
        // The position label has no hint entry. hintStrip expects hovering over it to empty the
        // strip.
        lblPosizione = new QLabel(QStringLiteral("3"), this);
        lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
        grid->addWidget(lblPosizione, row, 0);
        // hintStrip expects this text until the mouse reaches a hinted widget.
        panInfo = new QLabel(QStringLiteral("Pronto per archiviare una nuova scheda..."), this);
        panInfo->setObjectName(QStringLiteral("panInfo"));
        grid->addWidget(panInfo, row, 1);
        // Both calls come last, once every widget that the rules, ring and hints tables name
        // exists.
        EditConventions::apply(this, rules, ring);
        EditConventions::installHints(this, panInfo, hints);
    }

    // Returns the QLineEdit that holds the text: a combo's own line edit for list fields, the
    // widget itself for plain edits, or null if nothing of that name is either.
    QLineEdit* line(const char* name) const
    {
        auto* widget = findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            return combo->lineEdit();
        }
        return qobject_cast<QLineEdit*>(widget);
    }
    // Returns the named widget itself. For list fields this is the combo, so keys sent to it pass
    // through the combo before they reach its line edit.
    QWidget* edit(const char* name) const { return findChild<QWidget*>(QString::fromLatin1(name)); }

    QFrame* panel;
    CommandButton* cmdSalva;
    QLabel* lblPosizione;
    QLabel* panInfo;
};

// Shows the form and waits until it is the active window, so that setFocus calls in the tests
// deliver real focus-in and focus-out events.
void showActive(QWidget& form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    // On failure QVERIFY returns only from this helper, and the calling test goes on.
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Focus moves to `target` as a user's click or Return would.
void focusOn(QWidget* target)
{
    target->setFocus(Qt::OtherFocusReason);
    // The check accepts the target itself, a widget whose focus proxy is the target, or a widget
    // inside the target, because an editable combo's focus lands on its line edit. Comparing the
    // whole condition to true makes a failure report the check.
    QCOMPARE(QApplication::focusWidget() == target || QApplication::focusWidget()->focusProxy() == target
                 || target->isAncestorOf(QApplication::focusWidget()),
             true);
}

// The window that the widgets see as active, which the offscreen platform may report later than
// its own window.
bool becomesActive(QWidget& window)
{
    // qWaitFor processes events and re-checks the condition until it holds or the default timeout
    // passes. It returns false on timeout, which the callers' QVERIFY turns into a failure.
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
}

// Runs focus moves, each a step: "focus X" (code), "click X" (mouse), "warn" (a click on Salva
// shows a warning box), "warn X" (the warning, then code puts the focus on X, as a save does for a
// missing mandatory field), "popup X" and "close popup" (X's drop-down list), "away" and "back"
// (another window takes the activation, then the form has it again). Boxes take the activation
// from the form as on a desktop, and the form gets it back from the event loop afterwards.
void runFocusMoves(Form& form, QWidget& otherWindow, const QStringList& steps)
{
    // warn gates the Salva handler, so a "click cmdSalva" step clicks a command that does nothing.
    // moveAfterWarning is the focus target for a "warn X" step, and it stays null for a bare
    // "warn".
    bool warn = false;
    QWidget* moveAfterWarning = nullptr;
    QObject::connect(form.cmdSalva, &QAbstractButton::clicked, &form, [&form, &warn, &moveAfterWarning] {
        if (!warn) {
            return;
        }
        // The warning box comes before the code's focus move, as a save that reports a missing
        // field would do it.
        Platform::warning(&form, QStringLiteral("Attenzione: inserire il nome."));
        if (moveAfterWarning) {
            moveAfterWarning->setFocus(Qt::OtherFocusReason);
        }
    });
    for (const QString& step : steps) {
        // section splits at the first blank: "warn txtMail" gives the verb "warn" and the name
        // "txtMail", and a bare "warn" gives an empty name and a null target. "close popup" gives
        // the name "popup", which names no widget.
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString name = step.section(QLatin1Char(' '), 1);
        // focus, click and popup dereference the target, so their steps must name an existing
        // widget.
        QWidget* target = name.isEmpty() ? nullptr : form.findChild<QWidget*>(name);
        if (verb == QLatin1String("focus")) {
            target->setFocus(Qt::OtherFocusReason);
        } else if (verb == QLatin1String("click")) {
            // The click lands at (5, 5) inside the target, clear of a combo's arrow.
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        } else if (verb == QLatin1String("warn")) {
            warn = true;
            moveAfterWarning = target;
            // mouseClick returns after the clicked handler has run, so warn can be reset straight
            // away.
            QTest::mouseClick(form.cmdSalva, Qt::LeftButton);
            warn = false;
            // Waits for the form to get the activation back from the event loop after the box.
            QVERIFY(becomesActive(form));
        } else if (verb == QLatin1String("popup")) {
            // The cast is unchecked, so "popup" steps must name a combo.
            static_cast<QComboBox*>(target)->showPopup();
        } else if (verb == QLatin1String("close")) {
            // Closes whatever popup is open, which in these steps is the combo's drop-down list.
            QApplication::activePopupWidget()->close();
        } else if (verb == QLatin1String("away")) {
            otherWindow.show();
            otherWindow.activateWindow();
            QVERIFY(becomesActive(otherWindow));
        } else if (verb == QLatin1String("back")) {
            form.activateWindow();
            QVERIFY(becomesActive(form));
        } else {
            // An unknown verb fails the test and reports the step.
            QFAIL(qPrintable(step));
        }
    }
}

// Lists the visible highlight frames in rules order, so expected lists must keep that order. It
// dereferences each frame it looks up, so it needs a highlight for every rule's edit.
QStringList shownHighlights(const Form& form)
{
    QStringList shown;
    for (const EditRule& rule : rules) {
        const QString name = QStringLiteral("eff") + QString::fromLatin1(rule.edit).mid(3);
        if (form.findChild<QFrame*>(name)->isVisible()) {
            shown.append(name);
        }
    }
    return shown;
}

} // namespace

class TestEditConventions : public QObject
{
    Q_OBJECT

private slots:
    void keyFilter_data();
    void keyFilter();
    void listFieldKeys_data();
    void listFieldKeys();
    void typing_data();
    void typing();
    void caseOnLeaving_data();
    void caseOnLeaving();
    void unchangedTextIsNotReplaced();
    void codeTextIsNotCut();
    void pasteKeepsWhatFits();
    void everyWayObeysTheDigitFilter_data();
    void everyWayObeysTheDigitFilter();
    void codeTextIsNotFiltered();
    void highlightFollowsFocus();
    void highlightLivesWithItsEdit();
    void oneHighlightOnly_data();
    void oneHighlightOnly();
    void exitRulesWaitForARealLeave_data();
    void exitRulesWaitForARealLeave();
    void returnMovesAlongTheRing();
    void hintStrip();
};

// Each row names an edit, its text before the keys, the key events and the text the test expects
// afterwards.
void TestEditConventions::keyFilter_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expected");

    QTestEventList mixed;
    mixed.addKeyClicks(QStringLiteral("a1b2"));
    QTest::newRow("letters swallowed, digits kept") << QByteArray("txtDigits") << QString() << mixed << "12";

    QTestEventList signs;
    // The keys are digit, blank, minus, plus, point, comma and digit. The digit filter keeps "12",
    // and the money filter also keeps the comma, giving "1,2".
    signs.addKeyClicks(QStringLiteral("1 -+.,2"));
    QTest::newRow("blank, signs and comma swallowed") << QByteArray("txtDigits") << QString() << signs << "12";
    QTest::newRow("money edit keeps the comma") << QByteArray("txtMoney") << QString() << signs << "1,2";

    QTestEventList backspace;
    backspace.addKeyClick(Qt::Key_Left);
    backspace.addKeyClick(Qt::Key_Backspace);
    // setText leaves the cursor at the end of "123". Left moves it before "3", and Backspace
    // removes "2", giving "13".
    QTest::newRow("left and backspace work") << QByteArray("txtDigits") << "123" << backspace << "13";

    QTestEventList del;
    del.addKeyClick(Qt::Key_Left);
    del.addKeyClick(Qt::Key_Left);
    del.addKeyClick(Qt::Key_Delete);
    del.addKeyClick(Qt::Key_Right);
    del.addKeyClicks(QStringLiteral("9"));
    // Trace: the cursor starts at 3, and two Lefts bring it to 1. Delete removes "2" and gives
    // "13" with the cursor at 1, Right moves it to 2, and "9" is appended, giving "139".
    QTest::newRow("delete and right work") << QByteArray("txtDigits") << "123" << del << "139";

    QTestEventList home;
    home.addKeyClick(Qt::Key_Home);
    home.addKeyClick(Qt::Key_Up);
    home.addKeyClicks(QStringLiteral("4"));
    // Home and Up are swallowed, so the cursor stays at the end and "4" is appended, giving
    // "1234".
    QTest::newRow("home and up swallowed") << QByteArray("txtDigits") << "123" << home << "1234";

    QTestEventList paste;
    paste.addKeyClick(Qt::Key_V, Qt::ControlModifier);
    // The clipboard holds "77", so if the paste key got through the text would change.
    QTest::newRow("paste key swallowed") << QByteArray("txtDigits") << "1" << paste << "1";
}

void TestEditConventions::keyFilter()
{
    QFETCH(QByteArray, edit);
    QFETCH(QString, start);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expected);
    TestPlatform platform;
    Form form;
    // Clipboard text set for every row, so the paste row shows whether the paste key was
    // swallowed.
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    form.line(edit)->setText(start);
    // Keys go to the widget returned by edit(), the combo itself for list fields.
    keys.simulate(form.edit(edit));
    QCOMPARE(form.line(edit)->text(), expected);
}

void TestEditConventions::listFieldKeys_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expected");

    QTestEventList typing;
    // A letter, a digit and a blank, all expected to be swallowed by both list filters.
    typing.addKeyClicks(QStringLiteral("x1 "));
    QTestEventList erase;
    erase.addKeyClick(Qt::Key_Backspace);
    QTestEventList del;
    // With the cursor before "o", a plain Delete would remove one character. The "clearable" row
    // expects the whole text to go.
    del.addKeyClick(Qt::Key_Left);
    del.addKeyClick(Qt::Key_Delete);
    QTest::newRow("locked: typing swallowed") << QByteArray("txtLocked") << typing << "Marzo";
    QTest::newRow("locked: backspace swallowed") << QByteArray("txtLocked") << erase << "Marzo";
    QTest::newRow("locked: delete swallowed") << QByteArray("txtLocked") << del << "Marzo";
    QTest::newRow("clearable: typing swallowed") << QByteArray("txtClearable") << typing << "Marzo";
    // For the clearable filter, one Backspace empties the whole text rather than removing one
    // character.
    QTest::newRow("clearable: backspace empties") << QByteArray("txtClearable") << erase << "";
    QTest::newRow("clearable: delete empties") << QByteArray("txtClearable") << del << "";
}

void TestEditConventions::listFieldKeys()
{
    QFETCH(QByteArray, edit);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expected);
    TestPlatform platform;
    Form form;
    // "Marzo" is an exact item of the months list.
    form.line(edit)->setText(QStringLiteral("Marzo"));
    keys.simulate(form.edit(edit));
    QCOMPARE(form.line(edit)->text(), expected);
}

void TestEditConventions::typing_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("capitals as each key is released") << QByteArray("txtCode") << "" << "abc" << "ABC";
    // Under UpperTrimmed while typing, the typed trailing blank does not stay.
    QTest::newRow("a trailing blank vanishes") << QByteArray("txtCode") << "" << "abc " << "ABC";
    QTest::newRow("upper") << QByteArray("txtSex") << "" << "m" << "M";
    // The upper rule changes only the letters a to z: "à" stays, "z" becomes "Z" and "1" is kept.
    QTest::newRow("only a to z change") << QByteArray("txtCode") << QString::fromUtf8("à") << "z1"
                                        << QString::fromUtf8("àZ1");
    // Trimmed drops the leading and trailing blanks but keeps the capitals.
    QTest::newRow("trimmed keeps case") << QByteArray("txtMail") << "" << " Mario@X.it " << "Mario@X.it";
    QTest::newRow("combo edit") << QByteArray("txtProv") << "" << "mi" << "MI";
    // txtShort's limit of 5 refuses "f" and "g", giving "abcde".
    QTest::newRow("sixth character refused") << QByteArray("txtShort") << "" << "abcdefg" << "abcde";
    // The combo's line edit obeys both rules: the limit is 2 and the text is upper-cased, so "abc"
    // gives "AB".
    QTest::newRow("combo edit limited too") << QByteArray("txtProv") << "" << "abc" << "AB";
    QTest::newRow("full edit takes no more") << QByteArray("txtShort") << "abcde" << "x" << "abcde";
}

// Case rules while typing (each key release) and the typing limit.
void TestEditConventions::typing()
{
    QFETCH(QByteArray, edit);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TestPlatform platform;
    Form form;
    form.line(edit)->setText(start);
    // keyClicks sends a press and a release for each character to the combo or line edit.
    QTest::keyClicks(form.edit(edit), typed);
    QCOMPARE(form.line(edit)->text(), expected);
}

void TestEditConventions::caseOnLeaving_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("expected");

    // txtProv's leaving rule is UpperTrimmed: " mi" gives "MI".
    QTest::newRow("province: blank and two lower-case letters") << QByteArray("txtProv") << " mi" << "MI";
    QTest::newRow("mail trimmed") << QByteArray("txtMail") << " a@b.it  " << "a@b.it";
    // txtCode has no leaving rule, and text set by code is not passed through its typing rule, so
    // " ab" stays.
    QTest::newRow("code not touched on leaving") << QByteArray("txtCode") << " ab" << " ab";
    QTest::newRow("list: exact item kept") << QByteArray("txtLocked") << "Marzo" << "Marzo";
    // The list check tolerates blanks round an item but leaves them in the text. " 7" is still
    // emptied, because "7" is not an item.
    QTest::newRow("list: item with a blank kept as it is") << QByteArray("txtLocked") << " Marzo" << " Marzo";
    // With Exact matching, "marzo" is not the item "Marzo", so it is emptied.
    QTest::newRow("list: other case emptied") << QByteArray("txtLocked") << "marzo" << "";
    QTest::newRow("list ignoring case: other case kept") << QByteArray("txtMonth") << "marzo" << "marzo";
    // "mar" is only the start of an item, so it does not match.
    QTest::newRow("list ignoring case: unknown text emptied") << QByteArray("txtMonth") << "mar" << "";
    QTest::newRow("list: unknown text emptied") << QByteArray("txtClearable") << "7" << "";
    QTest::newRow("day: 7 emptied") << QByteArray("txtDay") << "7" << "";
    QTest::newRow("day: blank and 7 emptied") << QByteArray("txtDay") << " 7" << "";
    QTest::newRow("day: item kept") << QByteArray("txtDay") << "07" << "07";
    QTest::newRow("day: item between blanks kept as it is") << QByteArray("txtDay") << " 07 " << " 07 ";
    QTest::newRow("day: 32 emptied") << QByteArray("txtDay") << "32" << "";
    QTest::newRow("list ignoring case: capitals between blanks kept as they are")
        << QByteArray("txtMonth") << " MARZO " << " MARZO ";
    // The normaliser turns the empty text into "0,00".
    QTest::newRow("normaliser") << QByteArray("txtAmount") << "" << "0,00";
}

void TestEditConventions::caseOnLeaving()
{
    QFETCH(QByteArray, edit);
    QFETCH(QString, start);
    QFETCH(QString, expected);
    TestPlatform platform;
    Form form;
    // The form must be shown and active before the focus moves, or no focus events reach the
    // edits.
    showActive(form);
    form.line(edit)->setText(start);
    // The edit is entered and then left, for txtShort, which has no rules of its own on leaving.
    focusOn(form.edit(edit));
    focusOn(form.edit("txtShort"));
    QCOMPARE(form.line(edit)->text(), expected);
}

void TestEditConventions::unchangedTextIsNotReplaced()
{
    TestPlatform platform;
    Form form;
    showActive(form);
    // "MI" already satisfies UpperTrimmed. The spy is made after setText, so only changes made
    // while entering or leaving are counted.
    form.line("txtProv")->setText(QStringLiteral("MI"));
    QSignalSpy changes(form.line("txtProv"), &QLineEdit::textChanged);
    focusOn(form.edit("txtProv"));
    // Left moves the cursor without editing, so the edit sees a key but no change.
    QTest::keyClick(form.edit("txtProv"), Qt::Key_Left);
    focusOn(form.edit("txtShort"));
    // No textChanged at all means the leaving rule does not set a text equal to the one already
    // there.
    QCOMPARE(changes.count(), 0);
}

void TestEditConventions::codeTextIsNotCut()
{
    TestPlatform platform;
    Form form;
    QLineEdit* edit = form.line("txtShort");
    // Twelve characters against a limit of 5. setText keeps them all.
    const QString loaded = QStringLiteral("0123456789AB");
    edit->setText(loaded);
    QCOMPARE(edit->text(), loaded);

    // Over the limit it takes nothing more, but the user may still shorten it.
    QTest::keyClicks(edit, QStringLiteral("x"));
    QCOMPARE(edit->text(), loaded);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Backspace removes the last character and leaves 11.
    QCOMPARE(edit->text(), loaded.left(11));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("z"));
    // Typing over a selection replaces it, so a text over the limit can still be rewritten.
    QCOMPARE(edit->text(), QStringLiteral("z"));
}

void TestEditConventions::pasteKeepsWhatFits()
{
    TestPlatform platform;
    Form form;
    QLineEdit* edit = form.line("txtShort");
    edit->setText(QStringLiteral("ab"));
    // The cursor goes between "a" and "b".
    edit->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("123456"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // There is room for 5 - 2 = 3 characters, so only "123" of "123456" is inserted, giving
    // "a123b", and the cursor ends after the inserted text at 4.
    QCOMPARE(edit->text(), QStringLiteral("a123b"));
    QCOMPARE(edit->cursorPosition(), 4);
}

void TestEditConventions::everyWayObeysTheDigitFilter_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Typing passes key by key; every other way takes the whole text or nothing. Ctrl+V is a key
    // the filter swallows, as it swallows every key but the digits, the comma and the editing keys.
    const struct {
        // Each row holds the arriving text, what typing it after "3" gives in txtDigits and in
        // txtMoney, and whether each filter accepts the whole text at once.
        const char* text;
        const char* typedDigits;
        const char* typedMoney;
        bool digits;
        bool money;
    } texts[] = {
        {"-5", "35", "35", false, false},
        {"12,5", "3125", "312,5", false, true},
        {"1e5", "315", "315", false, false},
        {"12", "312", "312", true, true},
    };
    // Every way is crossed with every text and both edits, 4 × 4 × 2 = 32 rows.
    for (const QString way : {"typing", "Ctrl+V", "context menu", "drop"}) {
        for (const auto& row : texts) {
            for (const QByteArray edit : {"txtDigits", "txtMoney"}) {
                const bool money = edit == "txtMoney";
                // The edit starts at "3". With Ctrl+V it stays "3", and the context menu and the
                // drop append the text only if the filter accepts all of it. For example, "12,5"
                // from the context menu gives "312,5" in txtMoney and "3" in txtDigits.
                QString expected = QStringLiteral("3");
                if (way == QLatin1String("typing")) {
                    expected = QString::fromLatin1(money ? row.typedMoney : row.typedDigits);
                } else if (way != QLatin1String("Ctrl+V") && (money ? row.money : row.digits)) {
                    expected += QString::fromLatin1(row.text);
                }
                // Row names such as drop, txtDigits, "12".
                QTest::addRow("%s, %s, \"%s\"", qPrintable(way), edit.constData(), row.text)
                    << way << edit << QString::fromLatin1(row.text) << expected;
            }
        }
    }
}

// The context menu's paste, found by its shortcut, whatever the language of its text.
void pasteFromContextMenu(QLineEdit* line)
{
    // The standard menu's action texts end with a tab and the native shortcut text, so matching
    // that suffix finds Paste in any translation.
    const QString shortcut = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    // createStandardContextMenu returns a new menu that the caller owns, and the unique_ptr
    // deletes it when the function returns.
    const std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (action->text().endsWith(shortcut)) {
            // Paste is enabled only while the clipboard holds text, so the callers set the
            // clipboard first.
            QVERIFY(action->isEnabled());
            action->trigger();
            return;
        }
    }
    QFAIL("no paste in the context menu");
}

// A text dragged from elsewhere and dropped at the end of the edit.
void dropText(QLineEdit* line, const QString& text)
{
    QMimeData mime;
    mime.setText(text);
    // The drop lands 4 pixels inside the right edge, half way down, which places it after the
    // existing text.
    const QPoint end(line->width() - 4, line->height() / 2);
    // Enter, move and drop are sent in the order that a real drag delivers them, each
    // synchronously, to stack-held events.
    QDragEnterEvent enter(end, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(line, &enter);
    QDragMoveEvent move(end, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(line, &move);
    QDropEvent drop(end, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(line, &drop);
}

// The edit holds "3" with the cursor at its end, and the text arrives by one way. The offscreen
// platform has no selection for the middle button to paste from: the end-to-end numeric_edit_paste
// does that under X11.
void TestEditConventions::everyWayObeysTheDigitFilter()
{
    QFETCH(QString, way);
    QFETCH(QByteArray, edit);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TestPlatform platform;
    Form form;
    showActive(form);
    QLineEdit* line = form.line(edit);
    line->setText(QStringLiteral("3"));
    focusOn(line);
    // end(false) moves the cursor to the end without selecting, so the arriving text goes after
    // "3".
    line->end(false);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (way == QLatin1String("typing")) {
        QTest::keyClicks(line, text);
    } else if (way == QLatin1String("Ctrl+V")) {
        clipboard->setText(text);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("context menu")) {
        clipboard->setText(text);
        pasteFromContextMenu(line);
    } else {
        dropText(line, text);
    }
    QCOMPARE(line->text(), expected);
}

// What code puts into a numeric edit stays as it is.
void TestEditConventions::codeTextIsNotFiltered()
{
    TestPlatform platform;
    Form form;
    QLineEdit* line = form.line("txtMoney");
    // setText goes past the money filter, so signs, points and "e" stay.
    line->setText(QStringLiteral("-1.234,5e2"));
    QCOMPARE(line->text(), QStringLiteral("-1.234,5e2"));
    line->end(false);
    // A typed digit is still accepted and appended.
    QTest::keyClicks(line, QStringLiteral("7"));
    QCOMPARE(line->text(), QStringLiteral("-1.234,5e27"));
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    pasteFromContextMenu(line);
    // A pasted "x" is refused as a whole, and the text is left as it was.
    QCOMPARE(line->text(), QStringLiteral("-1.234,5e27"));
}

void TestEditConventions::highlightFollowsFocus()
{
    TestPlatform platform;
    Form form;
    showActive(form);
    // One plain edit and one combo, so both kinds of edit are checked.
    const QStringList edits = {QStringLiteral("txtDigits"), QStringLiteral("txtProv")};
    // The focus starts on an edit outside the list, so both highlights begin hidden.
    focusOn(form.edit("txtShort"));
    for (const QString& name : edits) {
        QWidget* edit = form.findChild<QWidget*>(name);
        auto* highlight = form.findChild<QFrame*>(QStringLiteral("eff") + name.mid(3));
        QVERIFY2(highlight, qPrintable(name));
        // The highlight is a sibling of its edit, in the same parent.
        QCOMPARE(highlight->parentWidget(), edit->parentWidget());
        QVERIFY(!highlight->isVisible());
        focusOn(edit);
        QVERIFY(highlight->isVisible());
        // The frame is 4 pixels larger on every side: an edit at (x, y, w, h) gives (x-4, y-4,
        // w+8, h+8).
        QCOMPARE(highlight->geometry(), edit->geometry().adjusted(-4, -4, 4, 4));
        const QObjectList siblings = edit->parentWidget()->children();
        // Being earlier in the children list, the frame is painted beneath the edit.
        QVERIFY(siblings.indexOf(highlight) < siblings.indexOf(edit));
        focusOn(form.edit("txtShort"));
        QVERIFY(!highlight->isVisible());
    }
}

void TestEditConventions::highlightLivesWithItsEdit()
{
    TestPlatform platform;
    Form form;
    showActive(form);
    focusOn(form.line("txtDigits"));
    // Deleting the edit while it has the focus also removes its highlight.
    delete form.edit("txtDigits");
    QVERIFY(!form.findChild<QFrame*>(QStringLiteral("effDigits")));

    // An edit whose highlight has gone keeps its other rules.
    delete form.findChild<QFrame*>(QStringLiteral("effMoney"));
    QLineEdit* money = form.line("txtMoney");
    focusOn(money);
    QTest::keyClicks(money, QStringLiteral("1a,5"));
    QCOMPARE(money->text(), QStringLiteral("1,5"));
    focusOn(form.line("txtCode"));
    QVERIFY(form.findChild<QFrame*>(QStringLiteral("effCode"))->isVisible());
}

void TestEditConventions::oneHighlightOnly_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("highlighted");

    const QStringList digits = {"effDigits"};
    // The warning box, then the code's focus move to txtMail: only txtMail's highlight remains.
    QTest::newRow("warning, focus on a mandatory edit") << QStringList{"focus txtDigits", "warn txtMail"}
                                                        << QStringList{"effMail"};
    QTest::newRow("second warning") << QStringList{"focus txtDigits", "warn txtMail", "warn txtCode"}
                                    << QStringList{"effCode"};
    // A bare warn leaves the focus target null, so once the box has gone the focus is back on
    // txtDigits.
    QTest::newRow("warning, focus left where it was") << QStringList{"focus txtDigits", "warn"} << digits;
    QTest::newRow("warning, focus moved to a list field")
        << QStringList{"focus txtDigits", "warn txtLocked"} << QStringList{"effLocked"};
    // A click on Salva with warn unset does nothing and leaves the focus on txtDigits.
    QTest::newRow("command click keeps the edit's focus") << QStringList{"focus txtDigits", "click cmdSalva"}
                                                          << digits;
    // The QPushButton takes the focus, so no edit is highlighted.
    QTest::newRow("push button takes the focus") << QStringList{"focus txtDigits", "click btnVendita"}
                                                 << QStringList();
    QTest::newRow("click into another edit") << QStringList{"focus txtDigits", "click txtMoney"}
                                             << QStringList{"effMoney"};
    QTest::newRow("focus set by code") << QStringList{"focus txtDigits", "focus txtMail"} << QStringList{"effMail"};
    // An open drop-down list keeps the combo's highlight.
    QTest::newRow("drop-down list open") << QStringList{"focus txtLocked", "popup txtLocked"}
                                         << QStringList{"effLocked"};
    QTest::newRow("drop-down list closed") << QStringList{"focus txtLocked", "popup txtLocked", "close popup"}
                                           << QStringList{"effLocked"};
    // While another window is active, no highlight shows.
    QTest::newRow("another window active") << QStringList{"focus txtDigits", "away"} << QStringList();
    QTest::newRow("back from another window") << QStringList{"focus txtDigits", "away", "back"} << digits;
}

void TestEditConventions::oneHighlightOnly()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, highlighted);
    TestPlatform platform;
    // Lets the warning box take the activation from the form, which the warn steps exercise.
    platform.boxesTakeActivation = true;
    Form form;
    // A plain top-level widget for the "away" step. Only that step shows it.
    QWidget otherWindow;
    showActive(form);
    runFocusMoves(form, otherWindow, steps);
    QCOMPARE(shownHighlights(form), highlighted);
}

void TestEditConventions::exitRulesWaitForARealLeave_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");

    // An open or closed list, a warning box, and another window and back are not a real leave, so
    // "marzo" stays.
    QTest::newRow("drop-down list open") << QStringList{"popup txtLocked"} << "marzo";
    QTest::newRow("drop-down list closed") << QStringList{"popup txtLocked", "close popup"} << "marzo";
    QTest::newRow("warning box") << QStringList{"warn"} << "marzo";
    QTest::newRow("another window and back") << QStringList{"away", "back"} << "marzo";
    // The code's focus move to txtMail after the box is a real leave, so "marzo" is emptied.
    QTest::newRow("code focus after a warning") << QStringList{"warn txtMail"} << "";
    QTest::newRow("list closed, then left") << QStringList{"popup txtLocked", "close popup", "focus txtMail"} << "";
}

// The list field's exit check empties "marzo" (a case the list does not hold) when it is left, and
// only then.
void TestEditConventions::exitRulesWaitForARealLeave()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    TestPlatform platform;
    platform.boxesTakeActivation = true;
    Form form;
    QWidget otherWindow;
    showActive(form);
    // The text is set before the field is entered, so the exit check has "marzo" to judge.
    form.line("txtLocked")->setText(QStringLiteral("marzo"));
    focusOn(form.edit("txtLocked"));
    runFocusMoves(form, otherWindow, steps);
    QCOMPARE(form.line("txtLocked")->text(), expected);
}

void TestEditConventions::returnMovesAlongTheRing()
{
    TestPlatform platform;
    Form form;
    showActive(form);
    auto* last = form.line("txtMail");
    // The spy checks that the ring's move does not stop the key from reaching the edit.
    QSignalSpy returned(last, &QLineEdit::returnPressed);
    focusOn(last);
    // txtMail is last in the ring, so Return wraps to txtDigits.
    QTest::keyClick(last, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.edit("txtDigits"));
    QCOMPARE(returned.count(), 1); // the key still reaches the edit

    // Enter on the keypad moves along the ring as Return does.
    QTest::keyClick(form.edit("txtDigits"), Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), form.edit("txtMoney"));
    QTest::keyClick(form.edit("txtMoney"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.edit("txtCode"));

    // An edit outside the ring keeps the focus.
    focusOn(form.edit("txtShort"));
    QTest::keyClick(form.edit("txtShort"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.edit("txtShort"));
}

void TestEditConventions::hintStrip()
{
    TestPlatform platform;
    Form form;
    showActive(form);
    const QString design = QStringLiteral("Pronto per archiviare una nuova scheda...");
    QCOMPARE(form.panInfo->text(), design);

    // Maps a point in the widget into form coordinates and moves the mouse there, so the form sees
    // the move.
    const auto moveTo = [&form](QWidget* over, QPoint at) { QTest::mouseMove(&form, over->mapTo(&form, at)); };
    // An edit with no hint entry leaves the design text in place.
    moveTo(form.edit("txtDigits"), QPoint(5, 5));
    QCOMPARE(form.panInfo->text(), design);

    moveTo(form.cmdSalva, form.cmdSalva->rect().center());
    QCOMPARE(form.panInfo->text(), QStringLiteral("Salva in archivio la scheda corrente."));
    moveTo(form.edit("txtDigits"), QPoint(5, 5));
    // After the strip shows Salva's hint, moving onto an unhinted edit or caption keeps that hint.
    QCOMPARE(form.panInfo->text(), QStringLiteral("Salva in archivio la scheda corrente."));
    moveTo(form.findChild<QLabel*>(QStringLiteral("titDigits")), QPoint(2, 2));
    QCOMPARE(form.panInfo->text(), QStringLiteral("Salva in archivio la scheda corrente."));

    auto* vendita = form.findChild<QWidget*>(QStringLiteral("btnVendita"));
    moveTo(vendita, vendita->rect().center());
    QCOMPARE(form.panInfo->text(), QStringLiteral("Registra una nuova vendita."));
    // The background panel empties the strip.
    moveTo(form.panel, form.panel->rect().center());
    QCOMPARE(form.panInfo->text(), QString());

    moveTo(form.cmdSalva, form.cmdSalva->rect().center());
    // Moving onto the position label from a hinted command also empties it.
    moveTo(form.lblPosizione, QPoint(1, 1));
    QCOMPARE(form.panInfo->text(), QString());

    moveTo(form.cmdSalva, form.cmdSalva->rect().center());
    QTest::mouseMove(&form, QPoint(1, 1)); // the form's own margin
    QCOMPARE(form.panInfo->text(), QString());
}

// QTEST_MAIN creates the application object and runs every private slot. The moc include below is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestEditConventions)
#include "tst_editconventions.moc"
