/*
 * Drives the login form and the change-password form through simulated clicks and keystrokes, then
 * checks the results. Each check looks at the message boxes the test platform records, at which
 * forms are visible, and at the bytes of the store file. The forms are created once for the whole
 * run. Before each test, init builds a fresh TestPlatform, rewrites the store, and shows an empty
 * login. cleanup hides every form, clears any file-operation hook, and drops the platform. Helpers
 * prepare the store in one of five shapes and type text character by character, so non-Latin-1
 * input reaches the edits too. Fault objects from the test support are scoped to a single OK
 * click, so only the change under test sees the injected failure.
 */
#include "customers/clienti.h"
#include "shell/avvio.h"
#include "shell/cambiapassword.h"
#include "shell/password.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/testplatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The login form and the password change, driven as a user would, over a store file written by
// hand. The default store holds "verdolinapesca" as the installation writes it.
namespace {

const QByteArray DefaultStore("[Accesso]\r\nValore=2AA0ACA9001440BA73DCB57A008B\r\n");
// Warning text shown for a refused login, and also for a refused old password when no store
// exists.
const QString WrongPassword = QStringLiteral("Attenzione: password errata.");
// Plain-box text shown when the login cannot read the stored value.
const QString ReadError = QStringLiteral(
    "Attenzione: si \u00e8 verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");
// Plain-box text shown when a password change fails; the partial-write case appends MayBeStored to
// it.
const QString ChangeError = QStringLiteral(
    "Attenzione: si \u00e8 verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");
// Suffix appended to ChangeError when the new store may already be in place.
const QString MayBeStored = QStringLiteral(
    "\n\r\n\rLa nuova password potrebbe comunque essere stata registrata: al prossimo accesso, se la password "
    "precedente non viene accettata, usare quella nuova.");

// Each kind selects what prepareStore leaves at the store path. Missing leaves nothing, and
// Unreadable puts a folder there. Unwritable writes the default bytes but refuses file creation
// through the seam. NotHex writes a value with non-hexadecimal digits.
enum class Store { Default, Missing, NotHex, Unreadable, Unwritable };

template <typename T>
T* child(QWidget* form, const char* name)
{
    auto* widget = form->findChild<T*>(QLatin1String(name));
    if (!widget) {
        qFatal("missing control %s", name);
    }
    return widget;
}

} // namespace

class TestPasswordForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginWindow();
    void loginAccepts_data();
    void loginAccepts();
    void loginRefusesWrongPassword();
    void loginOkFollowsEntry_data();
    void loginOkFollowsEntry();
    void loginReturnOnBlankEntryDoesNothing_data();
    void loginReturnOnBlankEntryDoesNothing();
    void loginStoreProblems_data();
    void loginStoreProblems();
    void loginRefusesOverlongEntry();
    void loginExitEndsProgram();

    void changeOpensEmpty();
    void changeOkNeedsAllThree_data();
    void changeOkNeedsAllThree();
    void changeReturnMovesAlongRing();
    void changeRefusals_data();
    void changeRefusals();
    void changeSucceeds();
    void changeAcceptsOneCharacter();
    void changeFailures_data();
    void changeFailures();
    void changeOnAFullDiskKeepsTheOldPassword_data();
    void changeOnAFullDiskKeepsTheOldPassword();
    void changeThatMayHaveStoredTheNewPassword();
    void changeCloseReturnsToEmptyLogin();

private:
    void prepareStore(Store kind);
    QByteArray storeBytes() const;
    void type(QWidget* form, const char* edit, const QString& text);
    void openChangeForm();
    QWidget* focused(QWidget* form) const { return form->focusWidget(); }

    // Rebuilt in init and released in cleanup, so each test starts with no recorded boxes.
    std::unique_ptr<TestPlatform> m_platform;
};

void TestPasswordForms::initTestCase()
{
    // The forms are globals created once; the per-test steps only show, hide and clear them.
    createStartupForms();
}

void TestPasswordForms::init()
{
    m_platform = std::make_unique<TestPlatform>();
    // Every test starts from the installed store; tests needing another shape call prepareStore
    // again, and it first removes the file written here.
    prepareStore(Store::Default);
    // The login form outlives each test, so leftover text from the previous test is cleared before
    // it is shown.
    frmPassword->clearEntry();
    frmPassword->show();
    // Focus checks through focusWidget and the key events sent to the edits assume the login
    // window is active.
    QApplication::setActiveWindow(frmPassword);
}

void TestPasswordForms::cleanup()
{
    // Hides all four forms, whichever one the test ended on, so the next init sees only the login
    // window.
    for (QWidget* form : {static_cast<QWidget*>(frmPassword), static_cast<QWidget*>(frmAvvio),
                          static_cast<QWidget*>(frmCambiaPassword), static_cast<QWidget*>(frmClienti)}) {
        form->hide();
    }
    // Removes hooks such as the Create refusal installed for Store::Unwritable, which would
    // otherwise leak into later tests.
    FileOpSeam::clear();
    m_platform.reset();
}

void TestPasswordForms::prepareStore(Store kind)
{
    const QString path = m_platform->dataPath(QStringLiteral("unins000.dll"));
    // Any earlier file goes first, so Missing returns with nothing at the path.
    QFile::remove(path);
    QByteArray bytes = DefaultStore;
    switch (kind) {
    case Store::Missing:
        return;
    case Store::Unreadable:
        // A folder under the store's name cannot be opened as a file, which makes the store
        // unreadable.
        QVERIFY(QDir().mkdir(path));
        return;
    case Store::Unwritable:
        // No file can be made beside the store, as in a folder that refuses new files even to a
        // privileged user, while reading the store works.
        FileOpSeam::setHook([](FileOp op) { return op != FileOp::Create; });
        break;
    case Store::NotHex:
        bytes = "[Accesso]\r\nValore=2AA0ZZ\r\n";
        break;
    case Store::Default:
        break;
    }
    QFile file(path);
    // The store file is written with the raw bytes, including the CR LF endings of the installed
    // store.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray TestPasswordForms::storeBytes() const
{
    QFile file(m_platform->dataPath(QStringLiteral("unins000.dll")));
    // Returns an empty array when the file is absent or cannot be opened. A test that captures
    // this before a change can therefore also check that no store was created.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestPasswordForms::type(QWidget* form, const char* edit, const QString& text)
{
    // Focus moves to the edit before typing, so after several calls the focus sits on the last
    // edit typed into. Tests of the focus order set it explicitly afterwards.
    auto* line = child<QLineEdit>(form, edit);
    line->setFocus();
    for (const QChar c : text) {
        // keyClicks handles Latin-1 only; a key carrying the text serves the rest.
        QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void TestPasswordForms::openChangeForm()
{
    QTest::mouseClick(child<QPushButton>(frmPassword, "btnCambiaPassword"), Qt::LeftButton);
    // The change form is made active so that its focusWidget reflects the field the form chose.
    QApplication::setActiveWindow(frmCambiaPassword);
}

void TestPasswordForms::loginWindow()
{
    // The leading blank in the title is part of the expected text.
    QCOMPARE(frmPassword->windowTitle(), QStringLiteral(" Morvane - Verdolinapesca"));
    // Without a close button, the only ways out are the forms' own buttons.
    QVERIFY(!(frmPassword->windowFlags() & Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(frmPassword->minimumSize(), frmPassword->maximumSize());
    QCOMPARE(child<QLabel>(frmPassword, "lblRigo04")->text(),
             QStringLiteral("usare la password \"verdolinapesca\" (senza le virgolette)."));
    QCOMPARE(child<QLineEdit>(frmPassword, "txtPassword")->echoMode(), QLineEdit::Password);
    // OK starts disabled because the entry starts empty.
    QVERIFY(!child<QPushButton>(frmPassword, "cmdOK")->isEnabled());
    QCOMPARE(focused(frmPassword), child<QLineEdit>(frmPassword, "txtPassword"));
    QVERIFY(child<QWidget>(frmPassword, "effPassword")->isVisible());
}

void TestPasswordForms::loginAccepts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("pressReturn");
    // Rows show that the comparison ignores case and surrounding blanks, and that Return works
    // like clicking OK.
    QTest::newRow("capitals, OK") << "VERDOLINAPESCA" << false;
    QTest::newRow("lower case, OK") << "verdolinapesca" << false;
    QTest::newRow("mixed case and blanks, OK") << "  VerdolinaPesca  " << false;
    QTest::newRow("lower case, Return") << "verdolinapesca" << true;
}

void TestPasswordForms::loginAccepts()
{
    QFETCH(QString, entry);
    QFETCH(bool, pressReturn);
    type(frmPassword, "txtPassword", entry);
    if (pressReturn) {
        QTest::keyClick(child<QLineEdit>(frmPassword, "txtPassword"), Qt::Key_Return);
    } else {
        QTest::mouseClick(child<QPushButton>(frmPassword, "cmdOK"), Qt::LeftButton);
    }
    // A successful login shows no box, swaps the login for frmAvvio, and leaves the store bytes
    // untouched.
    QVERIFY(m_platform->boxes.isEmpty());
    QVERIFY(frmAvvio->isVisible());
    QVERIFY(!frmPassword->isVisible());
    QCOMPARE(storeBytes(), DefaultStore);
}

void TestPasswordForms::loginRefusesWrongPassword()
{
    // A prefix of the real password is non-blank, so OK becomes enabled, yet the check refuses it.
    type(frmPassword, "txtPassword", QStringLiteral("verdolina"));
    QVERIFY(child<QPushButton>(frmPassword, "cmdOK")->isEnabled());
    QTest::keyClick(child<QLineEdit>(frmPassword, "txtPassword"), Qt::Key_Return);
    QCOMPARE(m_platform->boxes.size(), 1);
    QCOMPARE(m_platform->lastBox().kind, Platform::BoxKind::Warning);
    QCOMPARE(m_platform->lastBox().text, WrongPassword);
    // After the warning, the entry is emptied and OK is disabled again, because the edit is now
    // blank. Focus returns to the edit for a new attempt.
    QCOMPARE(child<QLineEdit>(frmPassword, "txtPassword")->text(), QString());
    QVERIFY(!child<QPushButton>(frmPassword, "cmdOK")->isEnabled());
    QCOMPARE(focused(frmPassword), child<QLineEdit>(frmPassword, "txtPassword"));
    QVERIFY(frmPassword->isVisible());
    QVERIFY(!frmAvvio->isVisible());
}

void TestPasswordForms::loginOkFollowsEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("enabled");
    // OK follows the entry with blanks trimmed: "   " keeps it disabled, while " a " enables it.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("one letter") << "a" << true;
    QTest::newRow("letter between blanks") << " a " << true;
}

void TestPasswordForms::loginOkFollowsEntry()
{
    QFETCH(QString, entry);
    QFETCH(bool, enabled);
    // Typing "x" and then deleting it takes the edit through a non-empty state first. The check
    // then covers OK being re-evaluated on every change, not just its initial state.
    type(frmPassword, "txtPassword", QStringLiteral("x"));
    auto* edit = child<QLineEdit>(frmPassword, "txtPassword");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Every row is plain ASCII, so keyClicks is enough here.
    QTest::keyClicks(edit, entry);
    QCOMPARE(child<QPushButton>(frmPassword, "cmdOK")->isEnabled(), enabled);
}

void TestPasswordForms::loginReturnOnBlankEntryDoesNothing_data()
{
    QTest::addColumn<QString>("entry");
    // Return on a blank entry shows no box and keeps the blanks in the edit.
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
}

void TestPasswordForms::loginReturnOnBlankEntryDoesNothing()
{
    QFETCH(QString, entry);
    type(frmPassword, "txtPassword", entry);
    QTest::keyClick(child<QLineEdit>(frmPassword, "txtPassword"), Qt::Key_Return);
    QVERIFY(m_platform->boxes.isEmpty());
    QCOMPARE(child<QLineEdit>(frmPassword, "txtPassword")->text(), entry);
    QVERIFY(frmPassword->isVisible());
}

void TestPasswordForms::loginStoreProblems_data()
{
    QTest::addColumn<Store>("store");
    QTest::addColumn<Platform::BoxKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("entryKept");
    // A read failure keeps the typed entry and uses a plain box. A missing store counts as a wrong
    // password: it warns and clears the entry.
    QTest::newRow("value not hexadecimal") << Store::NotHex << Platform::BoxKind::Plain << ReadError << true;
    QTest::newRow("store unreadable") << Store::Unreadable << Platform::BoxKind::Plain << ReadError << true;
    QTest::newRow("no store: every password is wrong")
        << Store::Missing << Platform::BoxKind::Warning << WrongPassword << false;
}

void TestPasswordForms::loginStoreProblems()
{
    QFETCH(Store, store);
    QFETCH(Platform::BoxKind, kind);
    QFETCH(QString, text);
    QFETCH(bool, entryKept);
    prepareStore(store);
    type(frmPassword, "txtPassword", QStringLiteral("verdolinapesca"));
    QTest::mouseClick(child<QPushButton>(frmPassword, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_platform->boxes.size(), 1);
    QCOMPARE(m_platform->lastBox().kind, kind);
    QCOMPARE(m_platform->lastBox().text, text);
    QCOMPARE(child<QLineEdit>(frmPassword, "txtPassword")->text(),
             entryKept ? QStringLiteral("verdolinapesca") : QString());
    QVERIFY(!frmAvvio->isVisible());
    // Passes when the file is absent or the row was not Missing, so in the Missing case it checks
    // that logging in never creates the store.
    QVERIFY(!QFile::exists(m_platform->dataPath(QStringLiteral("unins000.dll"))) || store != Store::Missing);
}

void TestPasswordForms::loginRefusesOverlongEntry()
{
    // Refused before the store is read: the unreadable value would otherwise give another message.
    prepareStore(Store::NotHex);
    // 256 characters is one over the 255-character limit named in the message.
    type(frmPassword, "txtPassword", QString(256, QLatin1Char('v')));
    QTest::mouseClick(child<QPushButton>(frmPassword, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_platform->boxTexts(), QStringList{QStringLiteral(
        "Attenzione: la password immessa supera la lunghezza massima di 255 caratteri.")});
    QCOMPARE(m_platform->lastBox().kind, Platform::BoxKind::Warning);
    // The overlong entry is cleared, as a wrong password is.
    QCOMPARE(child<QLineEdit>(frmPassword, "txtPassword")->text(), QString());
    QVERIFY(!frmAvvio->isVisible());
}

void TestPasswordForms::loginExitEndsProgram()
{
    // The event loop must end through the exit button alone: the watchdog would end it with 99.
    QTimer::singleShot(0, this, [] { QTest::mouseClick(child<QPushButton>(frmPassword, "cmdEsci"), Qt::LeftButton); });
    QTimer::singleShot(5000, this, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    // Neither form is left showing after exit.
    QVERIFY(!frmPassword->isVisible());
    QVERIFY(!frmAvvio->isVisible());
}

void TestPasswordForms::changeOpensEmpty()
{
    // Text is typed into both forms and the change form is closed and reopened. The checks below
    // therefore show that opening clears the change fields.
    type(frmPassword, "txtPassword", QStringLiteral("abc"));
    openChangeForm();
    type(frmCambiaPassword, "txtPasswordOld", QStringLiteral("vecchia"));
    frmCambiaPassword->close();
    openChangeForm();
    QVERIFY(frmCambiaPassword->isVisible());
    // The login form is hidden while the change form is open.
    QVERIFY(!frmPassword->isVisible());
    QCOMPARE(frmCambiaPassword->windowTitle(), QStringLiteral(" Modifica Password"));
    QVERIFY(!(frmCambiaPassword->windowFlags() & Qt::WindowCloseButtonHint));
    for (const char* edit : {"txtPasswordOld", "txtPasswordNew", "txtConferma"}) {
        QCOMPARE(child<QLineEdit>(frmCambiaPassword, edit)->text(), QString());
        QCOMPARE(child<QLineEdit>(frmCambiaPassword, edit)->echoMode(), QLineEdit::Password);
    }
    QVERIFY(!child<QPushButton>(frmCambiaPassword, "cmdOK")->isEnabled());
    QCOMPARE(focused(frmCambiaPassword), child<QLineEdit>(frmCambiaPassword, "txtPasswordOld"));
    // Only the marker beside the focused first field is visible.
    QVERIFY(child<QWidget>(frmCambiaPassword, "effPasswordOld")->isVisible());
    QVERIFY(!child<QWidget>(frmCambiaPassword, "effPasswordNew")->isVisible());
    QVERIFY(!child<QWidget>(frmCambiaPassword, "effConferma")->isVisible());
}

void TestPasswordForms::changeOkNeedsAllThree_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<bool>("enabled");
    // OK needs all three fields non-blank after trimming. A new password of blanks only counts as
    // missing.
    QTest::newRow("all three") << "a" << "b" << "c" << true;
    QTest::newRow("old missing") << "" << "b" << "c" << false;
    QTest::newRow("new only blanks") << "a" << "  " << "c" << false;
    QTest::newRow("confirmation missing") << "a" << "b" << "" << false;
}

void TestPasswordForms::changeOkNeedsAllThree()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(bool, enabled);
    openChangeForm();
    type(frmCambiaPassword, "txtPasswordOld", oldPassword);
    type(frmCambiaPassword, "txtPasswordNew", newPassword);
    type(frmCambiaPassword, "txtConferma", confirmation);
    QCOMPARE(child<QPushButton>(frmCambiaPassword, "cmdOK")->isEnabled(), enabled);
}

void TestPasswordForms::changeReturnMovesAlongRing()
{
    openChangeForm();
    type(frmCambiaPassword, "txtPasswordOld", QStringLiteral("verdolinapesca"));
    type(frmCambiaPassword, "txtPasswordNew", QStringLiteral("nuova"));
    type(frmCambiaPassword, "txtConferma", QStringLiteral("nuova"));
    // Typing left the focus on the confirmation, so the ring is started again from the old
    // password.
    child<QLineEdit>(frmCambiaPassword, "txtPasswordOld")->setFocus();
    // Return moves focus from old to new to confirmation and wraps back to old.
    for (const char* next : {"txtPasswordNew", "txtConferma", "txtPasswordOld"}) {
        QTest::keyClick(focused(frmCambiaPassword), Qt::Key_Return);
        QCOMPARE(focused(frmCambiaPassword)->objectName(), QLatin1String(next));
    }
    // Return never acts as OK, not even with all three filled in.
    QVERIFY(m_platform->boxes.isEmpty());
    QCOMPARE(storeBytes(), DefaultStore);
}

void TestPasswordForms::changeRefusals_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QString>("focus");
    const QStringList newPair{QStringLiteral("txtPasswordNew"), QStringLiteral("txtConferma")};
    // A wrong old password empties only its own field and focuses it. The other three rows empty
    // both new fields and focus the new one.
    QTest::newRow("old password wrong")
        << "verdolina" << "nuova" << "nuova" << "Attenzione: vecchia password errata."
        << QStringList{QStringLiteral("txtPasswordOld")} << "txtPasswordOld";
    // The old password is accepted in capitals, but the new password and its confirmation are
    // compared with case, so "Nuova" and "nuova" do not match.
    QTest::newRow("confirmation differs only in case")
        << "VERDOLINAPESCA" << "Nuova" << "nuova"
        << "Attenzione: la nuova password non \u00e8 stata confermata correttamente. "
           "E' necessario reinserire entrambi i valori."
        << newPair << "txtPasswordNew";
    QTest::newRow("new password over 255 characters")
        << "verdolinapesca" << QString(256, QLatin1Char('n')) << QString(256, QLatin1Char('n'))
        << "Attenzione: la nuova password non pu\u00f2 superare i 255 caratteri. "
           "E' necessario reinserire entrambi i valori."
        << newPair << "txtPasswordNew";
    // The euro sign lies beyond Latin-1, which this row uses to trigger the refusal.
    QTest::newRow("character beyond Latin-1")
        << "verdolinapesca" << "100\u20ac" << "100\u20ac"
        << "Attenzione: la nuova password contiene caratteri non ammessi (sono ammessi soltanto lettere, "
           "cifre e simboli dell'alfabeto latino). E' necessario reinserire entrambi i valori."
        << newPair << "txtPasswordNew";
}

void TestPasswordForms::changeRefusals()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(QStringList, emptied);
    QFETCH(QString, focus);
    openChangeForm();
    type(frmCambiaPassword, "txtPasswordOld", oldPassword);
    type(frmCambiaPassword, "txtPasswordNew", newPassword);
    type(frmCambiaPassword, "txtConferma", confirmation);
    QTest::mouseClick(child<QPushButton>(frmCambiaPassword, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_platform->boxTexts(), QStringList{message});
    // All four refusals use a plain box, and the store keeps its bytes.
    QCOMPARE(m_platform->lastBox().kind, Platform::BoxKind::Plain);
    for (const char* edit : {"txtPasswordOld", "txtPasswordNew", "txtConferma"}) {
        const bool cleared = child<QLineEdit>(frmCambiaPassword, edit)->text().isEmpty();
        // Each edit must be empty exactly when the row lists it.
        QCOMPARE(cleared, emptied.contains(QLatin1String(edit)));
    }
    QCOMPARE(focused(frmCambiaPassword)->objectName(), focus);
    QVERIFY(frmCambiaPassword->isVisible());
    QCOMPARE(storeBytes(), DefaultStore);
}

void TestPasswordForms::changeSucceeds()
{
    openChangeForm();
    // The old password has a leading blank, and the new one has blanks that its confirmation
    // lacks. Both match once blanks are trimmed.
    type(frmCambiaPassword, "txtPasswordOld", QStringLiteral(" verdolinapesca"));
    type(frmCambiaPassword, "txtPasswordNew", QStringLiteral("  Segreta "));
    type(frmCambiaPassword, "txtConferma", QStringLiteral("Segreta"));
    QTest::mouseClick(child<QPushButton>(frmCambiaPassword, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_platform->boxTexts(), QStringList{QStringLiteral("Modifica della password completata con successo.")});
    QCOMPARE(m_platform->lastBox().kind, Platform::BoxKind::Plain);
    QCOMPARE(storeBytes(), QByteArray("[Accesso]\r\nValore=2F6755EE8B6C8D\r\n"));
    // On success the change form closes and the login reappears, empty and focused.
    QVERIFY(!frmCambiaPassword->isVisible());
    QVERIFY(frmPassword->isVisible());
    QCOMPARE(child<QLineEdit>(frmPassword, "txtPassword")->text(), QString());
    QCOMPARE(focused(frmPassword), child<QLineEdit>(frmPassword, "txtPassword"));

    type(frmPassword, "txtPassword", QStringLiteral("verdolinapesca"));
    QTest::mouseClick(child<QPushButton>(frmPassword, "cmdOK"), Qt::LeftButton);
    // The old password stops working at once.
    QCOMPARE(m_platform->lastBox().text, WrongPassword);
    // The new password opens the program whatever its case, as "sEGRETA" shows.
    type(frmPassword, "txtPassword", QStringLiteral("sEGRETA"));
    QTest::mouseClick(child<QPushButton>(frmPassword, "cmdOK"), Qt::LeftButton);
    QVERIFY(frmAvvio->isVisible());
}

void TestPasswordForms::changeAcceptsOneCharacter()
{
    openChangeForm();
    type(frmCambiaPassword, "txtPasswordOld", QStringLiteral("verdolinapesca"));
    type(frmCambiaPassword, "txtPasswordNew", QStringLiteral("x"));
    type(frmCambiaPassword, "txtConferma", QStringLiteral("x"));
    QTest::mouseClick(child<QPushButton>(frmCambiaPassword, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_platform->lastBox().text, QStringLiteral("Modifica della password completata con successo."));
    // A one-character password is accepted and stored.
    QCOMPARE(storeBytes(), QByteArray("[Accesso]\r\nValore=24\r\n"));
}

void TestPasswordForms::changeFailures_data()
{
    QTest::addColumn<Store>("store");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stays");
    // A non-hexadecimal or unwritable store gives the change error. With no store, the old
    // password cannot match. In every row the form stays open.
    QTest::newRow("value not hexadecimal") << Store::NotHex << ChangeError << true;
    QTest::newRow("store cannot be rewritten") << Store::Unwritable << ChangeError << true;
    QTest::newRow("no store: old password wrong")
        << Store::Missing << QStringLiteral("Attenzione: vecchia password errata.") << true;
}

void TestPasswordForms::changeFailures()
{
    QFETCH(Store, store);
    QFETCH(QString, message);
    QFETCH(bool, stays);
    prepareStore(store);
    // Captured after prepareStore, so in the Missing row both sides are empty, which checks that
    // the failed change creates no store.
    const QByteArray before = storeBytes();
    openChangeForm();
    type(frmCambiaPassword, "txtPasswordOld", QStringLiteral("verdolinapesca"));
    type(frmCambiaPassword, "txtPasswordNew", QStringLiteral("nuova"));
    type(frmCambiaPassword, "txtConferma", QStringLiteral("nuova"));
    QTest::mouseClick(child<QPushButton>(frmCambiaPassword, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_platform->boxTexts(), QStringList{message});
    QCOMPARE(frmCambiaPassword->isVisible(), stays);
    QCOMPARE(storeBytes(), before);
}

void TestPasswordForms::changeOnAFullDiskKeepsTheOldPassword_data()
{
    // The rows supply the room column read below.
    TestFiles::addWriteFaultRows(10, "sync to disk fails");
}

// The new store cannot be completely written: the change says it failed, the form stays open, the
// store keeps its bytes and the old password still opens the program.
void TestPasswordForms::changeOnAFullDiskKeepsTheOldPassword()
{
    QFETCH(int, room);
    openChangeForm();
    type(frmCambiaPassword, "txtPasswordOld", QStringLiteral("verdolinapesca"));
    type(frmCambiaPassword, "txtPasswordNew", QStringLiteral("nuova"));
    type(frmCambiaPassword, "txtConferma", QStringLiteral("nuova"));
    {
        // The fault is scoped to the OK click, so typing, reading the store and the later login
        // run without it.
        const TestFiles::WriteFault fault(room, FileOp::Sync);
        QTest::mouseClick(child<QPushButton>(frmCambiaPassword, "cmdOK"), Qt::LeftButton);
    }
    QCOMPARE(m_platform->boxTexts(), QStringList{ChangeError});
    QVERIFY(frmCambiaPassword->isVisible());
    QCOMPARE(storeBytes(), DefaultStore);
    // Besides keeping the store's bytes, the failed change must leave no other file in the data
    // folder.
    QCOMPARE(QDir(m_platform->dataFolder()).entryList(QDir::Files), QStringList{QStringLiteral("unins000.dll")});

    // Esci returns to the login, where the old password still opens the program.
    QTest::mouseClick(child<QPushButton>(frmCambiaPassword, "cmdEsci"), Qt::LeftButton);
    type(frmPassword, "txtPassword", QStringLiteral("verdolinapesca"));
    QTest::mouseClick(child<QPushButton>(frmPassword, "cmdOK"), Qt::LeftButton);
    QVERIFY(frmAvvio->isVisible());
}

// The store's write fails after the new store took its name, and the earlier one cannot be put
// back: the error says that the new password may be the one in force, and it is.
void TestPasswordForms::changeThatMayHaveStoredTheNewPassword()
{
    openChangeForm();
    type(frmCambiaPassword, "txtPasswordOld", QStringLiteral("verdolinapesca"));
    type(frmCambiaPassword, "txtPasswordNew", QStringLiteral("x"));
    type(frmCambiaPassword, "txtConferma", QStringLiteral("x"));
    {
        // Scoped to the OK click, like the write fault above.
        const TestFiles::NewFileLeftInPlace fault;
        QTest::mouseClick(child<QPushButton>(frmCambiaPassword, "cmdOK"), Qt::LeftButton);
    }
    // The message is the change error with the MayBeStored suffix appended, in a plain box.
    QCOMPARE(m_platform->boxTexts(), QStringList{ChangeError + MayBeStored});
    QCOMPARE(m_platform->lastBox().kind, Platform::BoxKind::Plain);
    QVERIFY(frmCambiaPassword->isVisible());
    // The store holds the new password's value even though the change reported an error.
    QCOMPARE(storeBytes(), QByteArray("[Accesso]\r\nValore=24\r\n"));

    QTest::mouseClick(child<QPushButton>(frmCambiaPassword, "cmdEsci"), Qt::LeftButton);
    type(frmPassword, "txtPassword", QStringLiteral("verdolinapesca"));
    QTest::mouseClick(child<QPushButton>(frmPassword, "cmdOK"), Qt::LeftButton);
    // The old password is now refused and the new one opens the program, as the message suggests.
    QCOMPARE(m_platform->lastBox().text, WrongPassword);
    type(frmPassword, "txtPassword", QStringLiteral("x"));
    QTest::mouseClick(child<QPushButton>(frmPassword, "cmdOK"), Qt::LeftButton);
    QVERIFY(frmAvvio->isVisible());
}

void TestPasswordForms::changeCloseReturnsToEmptyLogin()
{
    // A refused attempt comes first, then leftover text, so the checks below cover what both leave
    // on the login form.
    type(frmPassword, "txtPassword", QStringLiteral("sbagliata"));
    QTest::mouseClick(child<QPushButton>(frmPassword, "cmdOK"), Qt::LeftButton);
    type(frmPassword, "txtPassword", QStringLiteral("resto"));
    openChangeForm();
    QTest::mouseClick(child<QPushButton>(frmCambiaPassword, "cmdEsci"), Qt::LeftButton);
    QVERIFY(!frmCambiaPassword->isVisible());
    QVERIFY(frmPassword->isVisible());
    QCOMPARE(child<QLineEdit>(frmPassword, "txtPassword")->text(), QString());
    // Leaving through the change form also empties the lblMemory label.
    QCOMPARE(child<QLabel>(frmPassword, "lblMemory")->text(), QString());
    QCOMPARE(focused(frmPassword), child<QLineEdit>(frmPassword, "txtPassword"));
    QCOMPARE(storeBytes(), DefaultStore);
}

QTEST_MAIN(TestPasswordForms)
#include "tst_password.moc"
