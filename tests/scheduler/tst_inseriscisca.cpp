/*
 * Checks the new-appointment dialog. Each test registers the dialog as the NewAppointment entry
 * dialog, opens it through EntryDialogs as the customer card does, and drives it from the
 * platform's dialog driver while it is shown. The tests cover the design texts, the order of the
 * save checks with their messages and focus, retrying after failed saves, the year file a save
 * writes to, the exact bytes of the stored record, the hand-over from the customer card and the
 * card harness walks.
 */
#include "scheduler/inseriscisca.h"

#include "common/ui/entrydialogs.h"
#include "customers/clienti.h"
#include "support/cardharness.h"
#include "support/testplatform.h"
#include "schedulertesting.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

using namespace SchedulerTesting;

namespace {

// Builds a QString from UTF-8 text, so the accented messages compare as written.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

const QString Saved = u8("L'appuntamento corrente \u00e8 stato salvato nello scadenzario.");
const QString YearWarning =
    u8("Attenzione: per salvare la scheda \u00e8 necessario indicare l'anno solare utilizzando quattro cifre.");

// Factory handed to EntryDialogs in init(). The new dialog is parented to the owner it is given.
QDialog* makeDialog(QWidget* owner)
{
    return new TfrmInserisciSca(owner);
}

// The customer card's hand-over for the new appointment, as a table of the dialog's controls.
std::vector<EntryDialogs::Fill> customerFills(const QString& payment = QStringLiteral("Bonifico"))
{
    // The values given to the dialog's controls when it opens. The year 2026 decides the file a
    // save goes to.
    return {{"lblAnno", QStringLiteral("2026")},           {"txtPagatore", QStringLiteral("Rossi Mario")},
            {"txtCodFisc", QStringLiteral("RSSMRA80A01H501U")}, {"txtNumTessera", QStringLiteral("Centro")},
            {"txtTelCel", QStringLiteral("333 7654321")},  {"txtRecapito", QStringLiteral("Casa")},
            {"txtOfficina", payment}};
}

} // namespace

class TestInserisciSca : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openedWithItsDesignTexts();
    void checksInOrderYearFirst_data();
    void checksInOrderYearFirst();
    void staysOpenAfterAFailedSaveAndAppendsOnRetry();
    void accessFailureKeepsItOpenUntilRetry();
    void anotherYearGoesToItsFile();
    void annullaWritesNothing();
    void storedEntryBytes();
    void openedFromTheCustomerCard();
    void tablesWalkedByTheHarness();

private:
    // Opens the dialog as the customer card does; `drive` acts on it while it is shown.
    void open(const std::function<void(QDialog&)>& drive, const std::vector<EntryDialogs::Fill>& fills = customerFills());

    // Recreated for each test in init() and dropped in cleanup(), so boxes, files and the dialog
    // driver never carry over between tests.
    std::unique_ptr<TestPlatform> m_platform;
    // Parent widget given to EntryDialogs::open for every dialog.
    QWidget m_owner;
    // -1 while the dialog is still visible after the drive. Otherwise it holds the dialog's
    // result.
    int m_result = -1;
};

void TestInserisciSca::init()
{
    m_platform = std::make_unique<TestPlatform>();
    // Makes EntryDialogs build this dialog for NewAppointment. cleanup() removes the factory
    // again.
    EntryDialogs::install(EntryDialog::NewAppointment, makeDialog);
    m_result = -1;
}

void TestInserisciSca::cleanup()
{
    EntryDialogs::install(EntryDialog::NewAppointment, nullptr);
    m_platform.reset();
}

void TestInserisciSca::open(const std::function<void(QDialog&)>& drive, const std::vector<EntryDialogs::Fill>& fills)
{
    m_platform->dialogDriver = [this, drive](QDialog* dialog) {
        dialog->show();
        drive(*dialog);
        // A dialog still shown after the drive did not close, so its result is not read.
        m_result = dialog->isVisible() ? -1 : dialog->result();
    };
    EntryDialogs::open(&m_owner, EntryDialog::NewAppointment, fills);
}

void TestInserisciSca::openedWithItsDesignTexts()
{
    open([](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" Registrazione nuovo appuntamento"));
        QCOMPARE(text(dialog, "lblAnno"), QStringLiteral("2026"));
        QCOMPARE(text(dialog, "txtPagatore"), QStringLiteral("Rossi Mario"));
        QCOMPARE(text(dialog, "txtGiorno"), QString());
        QCOMPARE(text(dialog, "txtOreApp"), QStringLiteral("00"));
        QCOMPARE(text(dialog, "txtMinutiApp"), QStringLiteral("00"));
        QCOMPARE(text(dialog, "txtAvviso"), QStringLiteral("1"));
        QCOMPARE(text(dialog, "txtCosto"), QStringLiteral("0,00"));
        QCOMPARE(text(dialog, "lblIstruzioni"),
                 QStringLiteral("Compila i campi e premi Applica e chiudi per registrare il nuovo appuntamento."));
        // Focus starts on the notice days, not on the first field.
        QCOMPARE(dialog.focusWidget(), find(dialog, "txtAvviso"));
        QVERIFY(!find(dialog, "lblData")->isVisible());
        QVERIFY(!find(dialog, "lblFile")->isVisible());
    });
}

void TestInserisciSca::checksInOrderYearFirst_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("message");
    const QString must = u8("Attenzione: per salvare la scheda \u00e8 necessario indicare ");
    // For a year that is not four digits, the warning comes before every other check, and focus
    // goes to the year label.
    QTest::newRow("year of three digits, before any other check") << "lblAnno" << "202" << "lblAnno" << YearWarning;
    QTest::newRow("year with a letter") << "lblAnno" << "20x6" << "lblAnno" << YearWarning;
    QTest::newRow("day empty") << "txtGiorno" << "" << "txtGiorno" << must + "il giorno della scadenza.";
    QTest::newRow("month empty") << "txtMese" << "" << "txtMese" << must + "il mese della scadenza.";
    QTest::newRow("notice empty") << "txtAvviso" << "" << "txtAvviso" << must + "i giorni di preavviso.";
    QTest::newRow("fiscal code empty") << "txtCodFisc" << "" << "txtCodFisc"
                                       << must + "il codice fiscale del cliente.";
    QTest::newRow("reason empty") << "txtDettagli" << "" << "txtDettagli" << must + "la causale della scadenza.";
    // The month changes from March to February with day 29 already set, so the date 29/02/2026
    // does not exist. Focus goes back to the day.
    QTest::newRow("29 February 2026") << "txtMese" << "Febbraio" << "txtGiorno"
                                      << u8("Attenzione: la data 29/02/2026 non esiste.\n\r\n\rPer poter salvare la "
                                            "scheda \u00e8 necessario indicare una data valida.");
    // 15 typed digits as the exit rule writes them: cut to the field's 15, another number.
    QTest::newRow("amount too long for its field") << "txtCosto" << "123456789012345,00" << "txtCosto"
                                                   << u8(CardTexts::amountRefused);
}

void TestInserisciSca::checksInOrderYearFirst()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, focus);
    QFETCH(QString, message);
    open([&](QDialog& dialog) {
        fillValidEntry(dialog);
        // Day 29 is valid in March, so only the February row fails on the date.
        setText(dialog, "txtGiorno", QStringLiteral("29"));
        if (control == QLatin1String("lblAnno")) {
            // Every other field wrong as well: the year speaks first.
            setText(dialog, "txtGiorno", QString());
            setText(dialog, "txtPagatore", QString());
        }
        // qPrintable gives the name as the const char* the helpers take.
        setText(dialog, qPrintable(control), value);
        click(dialog, "btnChiudi");
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), find(dialog, qPrintable(focus)));
    });
    // Exactly one message: the checks stop at the first failure.
    QCOMPARE(m_platform->boxTexts(), QStringList{message});
    // A refused save leaves no year file behind.
    QVERIFY(QDir(m_platform->dataFolder()).entryList({QStringLiteral("*.sca")}).isEmpty());
}

void TestInserisciSca::staysOpenAfterAFailedSaveAndAppendsOnRetry()
{
    open([](QDialog& dialog) {
        // With the design values the day is still empty, so the first press fails and the dialog
        // stays open.
        click(dialog, "btnChiudi");
        QVERIFY(dialog.isVisible());
        setText(dialog, "txtGiorno", QStringLiteral("15"));
        setText(dialog, "txtMese", QStringLiteral("Marzo"));
        setText(dialog, "txtDettagli", QStringLiteral("Visita"));
        click(dialog, "btnChiudi");
    });
    QCOMPARE(m_platform->boxTexts(),
             (QStringList{u8("Attenzione: per salvare la scheda \u00e8 necessario indicare il giorno della scadenza."),
                          Saved}));
    // The success message is an information box, unlike the error boxes of refused saves.
    QCOMPARE(m_platform->lastBox().kind, Platform::BoxKind::Information);
    QCOMPARE(m_result, int(QDialog::Accepted));
    const QString path = m_platform->dataPath(QStringLiteral("2026.sca"));
    QCOMPARE(TestFiles::read(path).size(), 1368);
    // The notice days "1" and the time 00:00 pass unchanged.
    QCOMPARE(bytesAt(path, 36, 6), stored("00:00"));
    QCOMPARE(bytesAt(path, 42, 2), stored("1"));
    // The date is put together from day, month and year: 15, Marzo and 2026 give "15/03/2026".
    QCOMPARE(bytesAt(path, 19, 11), stored("15/03/2026"));
}

void TestInserisciSca::accessFailureKeepsItOpenUntilRetry()
{
    const QString path = m_platform->dataPath(QStringLiteral("2026.sca"));
    // A folder where the year file should be, so the save cannot open the file.
    QVERIFY(QDir().mkdir(path));
    open([&](QDialog& dialog) {
        fillValidEntry(dialog);
        click(dialog, "btnChiudi");
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_platform->lastBox().kind, Platform::BoxKind::Error);
        QVERIFY(m_platform->lastBox().text.startsWith(u8("Attenzione: il sistema non permette di accedere")));
        // With the folder gone, the same press now saves and closes the dialog.
        QVERIFY(QDir().rmdir(path));
        click(dialog, "btnChiudi");
    });
    QCOMPARE(m_result, int(QDialog::Accepted));
    QCOMPARE(m_platform->lastBox().text, Saved);
    QCOMPARE(TestFiles::read(path).size(), 1368);
}

void TestInserisciSca::anotherYearGoesToItsFile()
{
    open([](QDialog& dialog) {
        fillValidEntry(dialog);
        setText(dialog, "lblAnno", QStringLiteral("2025"));
        click(dialog, "btnChiudi");
        click(dialog, "btnChiudi");
    });
    // The dialog closed after the first save: the second click never happened.
    QVERIFY(!QFile::exists(m_platform->dataPath(QStringLiteral("2026.sca"))));
    const QString path = m_platform->dataPath(QStringLiteral("2025.sca"));
    QCOMPARE(TestFiles::read(path).size(), 1368);
    // The year field holds the edited year, and the date is built from it.
    QCOMPARE(bytesAt(path, 14, 5), stored("2025"));
    QCOMPARE(bytesAt(path, 19, 11), stored("15/03/2025"));
}

void TestInserisciSca::annullaWritesNothing()
{
    open([](QDialog& dialog) {
        fillValidEntry(dialog);
        click(dialog, "btnAnnulla");
    });
    // Cancelling closes with Rejected, shows no box and creates no year file.
    QCOMPARE(m_result, int(QDialog::Rejected));
    QVERIFY(m_platform->boxes.isEmpty());
    QVERIFY(QDir(m_platform->dataFolder()).entryList({QStringLiteral("*.sca")}).isEmpty());
}

// The fields the dialog has no control for are empty, both flags "No", and a 200-character payment
// method is cut at the 150 bytes of its field.
void TestInserisciSca::storedEntryBytes()
{
    open(
        [](QDialog& dialog) {
            fillValidEntry(dialog);
            setText(dialog, "txtCosto", QStringLiteral("12,5"));
            click(dialog, "btnChiudi");
        },
        customerFills(QStringLiteral("p").repeated(200)));
    const QString path = m_platform->dataPath(QStringLiteral("2026.sca"));
    QCOMPARE(TestFiles::read(path).size(), 1368);
    QCOMPARE(bytesAt(path, 46, 12), stored("Rossi Mario"));
    QCOMPARE(bytesAt(path, 114, 7), stored("Centro"));
    // A zero length byte means the field was saved empty.
    QCOMPARE(bytesAt(path, 165, 1), QByteArray(1, '\0'));
    QCOMPARE(bytesAt(path, 470, 1), QByteArray(1, '\0'));
    QCOMPARE(bytesAt(path, 1060, 1), QByteArray(1, '\0'));
    // 151 bytes: one length byte of 150, then 150 'p'. The other 50 characters are dropped.
    QCOMPARE(bytesAt(path, 893, 151), stored(QByteArray(150, 'p')));
    // The amount is saved as typed, "12,5", and not widened to two decimals.
    QCOMPARE(bytesAt(path, 1044, 5), stored("12,5"));
    // The two flags are the last 6 bytes: 1365 + 3 = 1368, the file size.
    QCOMPARE(bytesAt(path, 1362, 3), stored("No"));
    QCOMPARE(bytesAt(path, 1365, 3), stored("No"));
}

void TestInserisciSca::openedFromTheCustomerCard()
{
    TfrmClienti card;
    card.show();
    setText(card, "txtCliente", QStringLiteral(" Bianchi Anna "));
    setText(card, "txtCodFisc", QStringLiteral("BNCNNA70A41F205X"));
    setText(card, "txtEstremi", QStringLiteral("Contanti"));
    QString year;
    QString customer;
    QString payment;
    // Reads what the card handed over, then rejects the dialog so nothing is saved.
    m_platform->dialogDriver = [&](QDialog* dialog) {
        year = text(*dialog, "lblAnno");
        customer = text(*dialog, "txtPagatore");
        payment = text(*dialog, "txtOfficina");
        dialog->reject();
    };
    // The card's appointment button goes through EntryDialogs, which opens the dialog registered
    // in init().
    click(card, "btnAppuntamento");
    QCOMPARE(m_platform->dialogClasses, QStringList{QStringLiteral("TfrmInserisciSca")});
    QCOMPARE(year, QStringLiteral("2026"));
    // The spaces around the customer's name are dropped. The card's txtEstremi becomes the
    // dialog's payment method.
    QCOMPARE(customer, QStringLiteral("Bianchi Anna"));
    QCOMPARE(payment, QStringLiteral("Contanti"));
}

// The dialog has no hint strip: its controls, a saved record read back, and the focus ring.
void TestInserisciSca::tablesWalkedByTheHarness()
{
    open([](QDialog& dialog) {
        // The focus ring check below needs the dialog to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The cast holds because the driver only ever gets the dialog built by makeDialog.
        CardForm& card = *static_cast<TfrmInserisciSca&>(dialog).card();
        CardHarness::controlsMatchTheTable(card);
        // Fills every control, including the labels the user does not type into, before each round
        // trip of a saved record.
        CardHarness::everyFieldRoundTrips(card, [&dialog] {
            fillValidEntry(dialog);
            setText(dialog, "lblAnno", QStringLiteral("2026"));
            setText(dialog, "lblData", QStringLiteral("15/03/2026"));
            setText(dialog, "lblOra", QStringLiteral("10:30"));
            setText(dialog, "lblFile", QStringLiteral("unused"));
        });
        CardHarness::focusFollowsTheRing(card);
        dialog.reject();
    });
}

QTEST_MAIN(TestInserisciSca)
#include "tst_inseriscisca.moc"
