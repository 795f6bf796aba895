/*
 * Tests the staff card form TfrmIstruttori through a Card fixture that shows the form as the start
 * screen would and registers it in the frmIstruttori global. Tests type into controls or set their
 * text, press command buttons, and then check the message boxes the TestPlatform recorded, the
 * focus, the position label and the bytes of Dipendenti.pro. That file is a run of fixed-size
 * records laid out by RecordBuilder, each field a length byte followed by its text. The cases
 * cover the layout, the order of the save checks, how dates are normalised, appending versus
 * overwriting, a failed write, navigation on an empty archive, new-card defaults, key-release
 * filters, money formatting, the check and command dialogs, caller-tag picks and attachments, and
 * closing.
 */
#include "common/core/layouts.h"
#include "common/ui/callertags.h"
#include "common/ui/commandbutton.h"
#include "common/ui/launcher.h"
#include "shell/startup.h"
#include "staff/darinnovare.h"
#include "staff/istruttori.h"
#include "stafftesting.h"
#include "support/cardharness.h"
#include "support/files.h"
#include "support/recordbuilder.h"
#include "support/testplatform.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// One staff record in the archive is 4043 bytes, so archive sizes are checked as multiples of
// this.
constexpr int recordSize = 4043;
using Fields = RecordBuilder::FieldTexts;

// The expected messages are written as UTF-8 literals with accented letters and must be converted
// before comparing them with the QString texts of the boxes.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// A slot's offset is where the field's length byte sits in a record, so offset+1 is where its text
// starts.
const RecordBuilder::Slot& slotOf(const char* field)
{
    return RecordBuilder::slot(RecordBuilder::dipendente, field);
}

QByteArray staffRecord(const Fields& fields)
{
    return RecordBuilder::bytes(RecordBuilder::dipendente, fields);
}

// Compares two records field by field, naming the first field that differs; a field is its length
// byte and its text, whatever lies beyond the length.
void compareFields(const QByteArray& stored, const QByteArray& expected)
{
    // Sizes are compared first so mid() never reads past the shorter record.
    QCOMPARE(stored.size(), expected.size());
    for (const RecordBuilder::Slot& slot : RecordBuilder::dipendente.fields) {
        // The length byte plus one covers the byte itself and its text: a field holding "Terzo"
        // compares 6 bytes. Anything after that in the slot is ignored here.
        const int length = quint8(expected[slot.offset]) + 1;
        // QVERIFY2 returns from this helper on the first mismatch, with the slot's field name as
        // the message.
        QVERIFY2(stored.mid(slot.offset, length) == expected.mid(slot.offset, length), slot.field);
    }
}

// Each record gets a distinct surname, plus dates and notice days like a saved card. Tests compare
// an archive prefix against numbered(n) to prove those records were left untouched.
QByteArray numbered(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        bytes += staffRecord({{"Cognome", "Cognome " + QString::number(i)}, {"Nome", "Nome"},
                              {"Decorrenza", "01/01/2026"}, {"Scadenza", "31/12/2026"}, {"Preavviso", "30"}});
    }
    return bytes;
}

// The card as the start screen shows it: a fresh form, shown, active, on a new card, with the
// customer archive's checks and attached-files dialog reachable as at start-up.
struct Card {
    // Members are built in declaration order, so the platform exists before the form and before
    // dataPath is called, and it is destroyed after the form.
    TestPlatform platform;
    TfrmIstruttori form;
    QString path = platform.dataPath(QStringLiteral("Dipendenti.pro"));

    Card()
    {
        // The archive dialogs are installed before any test clicks a check or attachment button.
        installArchiveDialogs();
        // Code that reaches the card through the frmIstruttori global (the caller-tag writes)
        // finds this form. The destructor clears it again before the form goes away.
        frmIstruttori = &form;
        form.show();
        // Making the form active lets focus changes inside it produce focus-in and focus-out
        // events.
        QApplication::setActiveWindow(&form);
    }
    ~Card() { frmIstruttori = nullptr; }

    template <typename Control = QWidget>
    Control* find(const char* name) const
    {
        return form.findChild<Control*>(QString::fromLatin1(name));
    }
    QLineEdit* edit(const char* name) const
    {
        // Province controls are editable combos, so their text lives in the combo's own line edit.
        if (auto* combo = find<QComboBox>(name)) {
            return combo->lineEdit();
        }
        return find<QLineEdit>(name);
    }
    // The position label is empty on a new card and holds the 1-based record number once a card is
    // loaded or saved.
    QString position() const { return find<QLabel>("lblPosizione")->text(); }
    void click(const char* name) const { find<QAbstractButton>(name)->click(); }
    void setText(const char* name, const QString& text) const
    {
        // The attachment labels are set directly. For edits setText sends no key events, so text
        // set this way skips the key-release filters that keyClicks triggers.
        if (auto* label = find<QLabel>(name)) {
            label->setText(text);
        } else {
            edit(name)->setText(text);
        }
    }
    QString text(const char* name) const
    {
        if (auto* label = find<QLabel>(name)) {
            return label->text();
        }
        return edit(name)->text();
    }
    // Surname and name: with a new card's dates and notice days, enough for a save.
    void fillMandatory() const
    {
        setText("txtCognome", QStringLiteral("Rossi"));
        setText("txtNome", QStringLiteral("Mario"));
    }
};

// This error text is shown when the archive cannot be written; its line breaks are \n\r pairs, not
// \r\n.
const char* const accessText = "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di "
                               "possedere i privilegi di scrittura nella cartella di installazione del programma.";
const char* const emptyText = "L'archivio non contiene nessuna scheda.";
// The inserted and changed texts tell an appended card apart from an overwritten one.
const char* const insertedText = "La scheda corrente è stata inserita in archivio.";
const char* const changedText = "Le modifiche apportate alla scheda corrente sono state salvate in archivio.";

} // namespace

class TestIstruttori : public QObject
{
    Q_OBJECT

private slots:
    void tablesWalkedByTheHarness();
    void windowAndCommandBar();
    void storedBytesOfOneCard();
    void saveChecks_data();
    void saveChecks();
    void datesStoredAsUnderstood_data();
    void datesStoredAsUnderstood();
    void saveNewThenChanged();
    void failedSaveKeepsThePosition();
    void emptyArchiveLeavesTheCard_data();
    void emptyArchiveLeavesTheCard();
    void newCardDefaults();
    void showMakesANewCard();
    void keyUpRules();
    void moneyFieldsOnExit_data();
    void moneyFieldsOnExit();
    void checkButtons_data();
    void checkButtons();
    void commandsOpenTheirDialogs_data();
    void commandsOpenTheirDialogs();
    void emailButton();
    void pickLoadsTheWholeRecord();
    void renewalPickLandsOnTheCard();
    void attachedFilesWriteIntoTheCard();
    void closeReturnsToTheStartScreen();
};

// The card's own tables against the card: every control, every field through a saved record, the
// ring and the hints.
void TestIstruttori::tablesWalkedByTheHarness()
{
    Card card;
    // The callback fills valid dates and notice days before each save the harness makes, so the
    // save checks pass.
    CardHarness::walkTheTables(card.form, [&card] {
        card.setText("txtDecorrenza", QStringLiteral("01/03/2026"));
        card.setText("txtScadenza", QStringLiteral("28/02/2027"));
        card.setText("txtPreavviso", QStringLiteral("30"));
    });
    // The walk leaves exactly one saved record in the archive.
    QCOMPARE(TestFiles::read(card.path).size(), recordSize);
    // These counts pin the design, so adding or removing a field or a ring entry fails here until
    // the test is updated.
    QCOMPARE(card.form.design().card.fields.size(), std::size_t(51));
    QCOMPARE(card.form.design().card.ring.size(), std::size_t(45));
}

void TestIstruttori::windowAndCommandBar()
{
    Card card;
    QCOMPARE(card.form.windowTitle(), QStringLiteral(" Morvane - Operatori e Agenti"));
    QVERIFY(card.form.windowState() & Qt::WindowMaximized);
    QCOMPARE(card.find<QLabel>("panInfo")->text(), QStringLiteral("Pronto per salvare una nuova scheda..."));
    for (const char* name : {"txtProvNasc", "txtProvRes"}) {
        auto* combo = card.find<QComboBox>(name);
        // Both province combos carry the same 112 items; only the first and last are checked,
        // which also pins their sort order.
        QCOMPARE(combo->count(), 112);
        QCOMPARE(combo->itemText(0), QStringLiteral("AG"));
        QCOMPARE(combo->itemText(111), QStringLiteral("VV"));
    }
    // The command bar from left to right, the position between the arrows.
    const char* const bar[] = {"cmdNuovo", "cmdSalva", "cmdTrova", "cmdFile", "cmdAnteprima", "cmdStampa",
                               "cmdPrimo", "cmdIndietro", "lblPosizione", "cmdAvanti", "cmdUltimo", "cmdEsporta",
                               "cmdScaduti", "cmdGuida", "cmdEsci"};
    // x starts below any real position, and each control must sit strictly to the right of the
    // previous one. y is the top of cmdNuovo, and every control must start less than 20 pixels
    // below it, so all stay on one bar.
    int x = -1;
    const int y = card.find("cmdNuovo")->mapTo(&card.form, QPoint()).y();
    for (const char* name : bar) {
        QWidget* control = card.find(name);
        QVERIFY2(control && control->isVisible(), name);
        const QPoint at = control->mapTo(&card.form, QPoint());
        QVERIFY2(at.x() > x, name);
        QVERIFY2(at.y() < y + 20, name);
        x = at.x();
    }
    // The two sections: the person on the left, the document, job and contract on the right.
    QVERIFY(card.find("txtTipoDoc")->mapTo(&card.form, QPoint()).x()
            > card.find("txtNote")->mapTo(&card.form, QPoint()).x());
    for (const char* name : {"txtDecorrenza", "txtScadenza", "txtPreavviso", "txtSesso", "txtDataNasc"}) {
        QVERIFY2(card.edit(name)->alignment() & Qt::AlignHCenter, name);
    }
    // Both money edits are right-aligned, while the dates, notice days, sex and birth date are
    // centred.
    QVERIFY(card.edit("txtTotale")->alignment() & Qt::AlignRight);
    QVERIFY(card.edit("txtRata")->alignment() & Qt::AlignRight);
    for (const char* name : {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"}) {
        // The six attachment labels are hidden but still hold text, which is how later tests set
        // and read them.
        QVERIFY2(card.find<QLabel>(name)->isHidden(), name);
    }
}

// One saved card byte by byte against the hand-written slot table: trimmed texts, the upper-cased
// codes, the instalment cut by its edit at 15 characters, the attachments, zero bytes elsewhere.
void TestIstruttori::storedBytesOfOneCard()
{
    Card card;
    card.setText("txtCognome", QStringLiteral("  Bianchi  "));
    card.setText("txtNome", QStringLiteral("Luca"));
    // keyClicks fires the key-release rule, so the code is upper-cased before saving.
    QTest::keyClicks(card.edit("txtCodFisc"), QStringLiteral("bnclcu80a01h501x"));
    // Keys go to the combo itself, which hands them to its line edit, so "to" is stored as "TO".
    QTest::keyClicks(card.find("txtProvRes"), QStringLiteral("to"));
    card.setText("txtFamiliari", QString::fromUtf8("Lunedì e martedì"));
    card.setText("txtDecorrenza", QStringLiteral("01/03/2026"));
    card.setText("txtScadenza", QStringLiteral("28/02/2027"));
    card.setText("txtPreavviso", QStringLiteral("30"));
    // A new card's instalment already holds "0,00", so it is cleared before typing.
    card.edit("txtRata")->clear();
    // 19 digits are typed, and the edit keeps only 15, so "123456789012345" is stored. The total,
    // untouched, is stored as its default "0,00".
    QTest::keyClicks(card.edit("txtRata"), QStringLiteral("1234567890123456789"));
    card.setText("lblFile02", QStringLiteral("/doc/contratto.pdf"));
    card.setText("lblDesc02", QStringLiteral("Contratto"));
    card.click("cmdSalva");

    QCOMPARE(card.platform.boxTexts(), QStringList{u8(insertedText)});
    const QByteArray expected = staffRecord({{"Cognome", "Bianchi"},
                                             {"Nome", "Luca"},
                                             {"CodFisc", "BNCLCU80A01H501X"},
                                             {"ProvRes", "TO"},
                                             {"Familiari", QString::fromUtf8("Lunedì e martedì")},
                                             {"Decorrenza", "01/03/2026"},
                                             {"Scadenza", "28/02/2027"},
                                             {"Preavviso", "30"},
                                             {"Totale", "0,00"},
                                             {"Rata", "123456789012345"},
                                             {"File02", "/doc/contratto.pdf"},
                                             {"Desc02", "Contratto"}});
    // compareFields names the first differing field; the whole-record comparison after it also
    // catches any stray byte beyond a field's length.
    compareFields(TestFiles::read(card.path), expected);
    QCOMPARE(TestFiles::read(card.path), expected);
    // The first card saved into an empty archive becomes record 1.
    QCOMPARE(card.position(), QStringLiteral("1"));
}

void TestIstruttori::saveChecks_data()
{
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("decorrenza");
    QTest::addColumn<QString>("scadenza");
    QTest::addColumn<QString>("preavviso");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("focus"); // empty: where it was

    // Box kinds travel as int because the data column is declared int.
    const int warning = int(Platform::BoxKind::Warning);
    const int plain = int(Platform::BoxKind::Plain);
    const QString surname = u8("Attenzione: per salvare la scheda è necessario indicare il cognome del Cliente.");
    const QString name = u8("Attenzione: per salvare la scheda è necessario indicare il nome del Cliente.");
    const QString noStart = u8("Attenzione: per salvare la scheda è necessario indicare la data di decorrenza "
                               "dell'acquisto rateale effettuato.");
    const QString noExpiry = u8("Attenzione: per salvare la scheda è necessario indicare la data di scadenza della "
                                "prossima rata.");
    const QString noNotice = u8("Attenzione: per salvare la scheda è necessario indicare i giorni di preavviso.");
    const QString tail = u8("\n\r\n\rPer poter salvare la scheda è necessario indicare una data valida nel formato "
                            "gg/mm/aaaa.");

    // Rows follow the order in which the checks run: surname, name, empty start date, empty
    // expiry, invalid start, invalid expiry, start after expiry, notice days. A blank surname
    // counts as empty.
    QTest::newRow("1 surname blank, everything else missing too")
        << "   " << "" << "" << "" << "" << surname << warning << "txtCognome";
    QTest::newRow("2 name empty though the surname is there")
        << "Rossi" << " " << "" << "" << "" << name << warning << "txtNome";
    QTest::newRow("3 hiring date empty") << "Rossi" << "Mario" << "  " << "" << "" << noStart << warning
                                         << "txtDecorrenza";
    // The start date "xx" is no date, yet the empty-expiry message comes first: every emptiness
    // check runs before any date is validated.
    QTest::newRow("4 expiry empty, hiring date no date") << "Rossi" << "Mario" << "xx" << "" << "" << noExpiry
                                                         << warning << "txtScadenza";
    // February has no 31st. The message shows the date without the surrounding blanks, and a Plain
    // box is used instead of a Warning.
    QTest::newRow("5 hiring date 31/02/2016")
        << "Rossi" << "Mario" << " 31/02/2016 " << "01/01/2017" << "" << u8("Attenzione: la data di decorrenza "
                                                                             "31/02/2016 non esiste.") + tail
        << plain << "txtDecorrenza";
    // The date test reads the text as it stands, blanks included.
    QTest::newRow("5 a blank before the hiring date")
        << "Rossi" << "Mario" << " 1/3/2026" << "01/01/2027" << "" << u8("Attenzione: la data di decorrenza "
                                                                          "1/3/2026 non esiste.") + tail
        << plain << "txtDecorrenza";
    // The expiry's validity is checked before the empty notice days are.
    QTest::newRow("6 expiry no date, before the empty notice days")
        << "Rossi" << "Mario" << "01/01/2017" << "32/01/2017" << ""
        << u8("Attenzione: la data di scadenza 32/01/2017 non esiste.") + tail << plain << "txtScadenza";
    // Here the focus stays where it was (txtNote), since the interval error names two fields.
    QTest::newRow("7 expiry one day before the hiring date")
        << "Rossi" << "Mario" << "02/03/2026" << "01/03/2026" << ""
        << u8("Attenzione: la data di scadenza della prossima rata (01/03/2026) non può essere anteriore a quella "
              "di decorrenza (02/03/2026).\n\r\n\rPer poter salvare la scheda è necessario indicare un intervallo di "
              "tempo valido.")
        << plain << "";
    // As text "01/02/2027" sorts before "31/12/2026" and would pass; as dates the start is after
    // the expiry, so the save is refused. Notice days are set so the last check cannot be the one
    // firing.
    QTest::newRow("7 compared as dates, not as texts")
        << "Rossi" << "Mario" << "01/02/2027" << "31/12/2026" << "5"
        << u8("Attenzione: la data di scadenza della prossima rata (31/12/2026) non può essere anteriore a quella "
              "di decorrenza (01/02/2027).\n\r\n\rPer poter salvare la scheda è necessario indicare un intervallo di "
              "tempo valido.")
        << plain << "";
    // A single blank counts as empty notice days, and a start date equal to the expiry is
    // accepted.
    QTest::newRow("8 notice days empty") << "Rossi" << "Mario" << "01/03/2026" << "01/03/2026" << " " << noNotice
                                         << warning << "txtPreavviso";
}

// The first check that fails shows its message in its box, puts the focus where it says and
// leaves the archive untouched.
void TestIstruttori::saveChecks()
{
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, decorrenza);
    QFETCH(QString, scadenza);
    QFETCH(QString, preavviso);
    QFETCH(QString, message);
    QFETCH(int, box);
    QFETCH(QString, focus);
    Card card;
    card.setText("txtCognome", cognome);
    card.setText("txtNome", nome);
    card.setText("txtDecorrenza", decorrenza);
    card.setText("txtScadenza", scadenza);
    card.setText("txtPreavviso", preavviso);
    // Focus is put on txtNote before saving, so rows whose check moves no focus can be told apart
    // from those that do.
    card.edit("txtNote")->setFocus();
    card.click("cmdSalva");

    QCOMPARE(card.platform.boxTexts(), QStringList{message});
    QCOMPARE(int(card.platform.lastBox().kind), box);
    QCOMPARE(card.form.focusWidget(), focus.isEmpty() ? card.edit("txtNote") : card.edit(qPrintable(focus)));
    // A refused save creates no archive file at all and gives the card no position.
    QVERIFY(!QFile::exists(card.path));
    QCOMPARE(card.position(), QString());
    // A refused save leaves the dates as typed.
    QCOMPARE(card.text("txtDecorrenza"), decorrenza);
}

void TestIstruttori::datesStoredAsUnderstood_data()
{
    QTest::addColumn<QString>("decorrenza");
    QTest::addColumn<QString>("scadenza");
    QTest::addColumn<QString>("storedStart");
    QTest::addColumn<QString>("storedExpiry");
    // The clock stands at 12/12/2026.
    QTest::newRow("day and month: this year") << "5/6" << "12/12" << "05/06/2026" << "12/12/2026";
    // Two-digit years are read in the 2000s: "26" becomes 2026 and "27" becomes 2027. Single
    // digits get a leading zero.
    QTest::newRow("two-digit years") << "1/1/26" << "31/1/27" << "01/01/2026" << "31/01/2027";
    QTest::newRow("one-digit day and month, the same day") << "1/3/2026" << "1/3/2026" << "01/03/2026"
                                                           << "01/03/2026";
    QTest::newRow("already dd/mm/yyyy") << "01/03/2026" << "28/02/2027" << "01/03/2026" << "28/02/2027";
}

// Once the checks pass, both dates are stored and shown dd/mm/yyyy as they were understood, so a
// contract typed as "5/6" does not move to another year when the list of renewals reads it later.
void TestIstruttori::datesStoredAsUnderstood()
{
    QFETCH(QString, decorrenza);
    QFETCH(QString, scadenza);
    QFETCH(QString, storedStart);
    QFETCH(QString, storedExpiry);
    Card card;
    card.fillMandatory();
    card.setText("txtDecorrenza", decorrenza);
    card.setText("txtScadenza", scadenza);
    card.click("cmdSalva");
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(insertedText)});
    QCOMPARE(card.text("txtDecorrenza"), storedStart);
    QCOMPARE(card.text("txtScadenza"), storedExpiry);
    const QByteArray stored = TestFiles::read(card.path);
    // Each date slot holds a length byte of 10 followed by the ten characters of dd/mm/yyyy, 11
    // bytes in all.
    QCOMPARE(stored.mid(slotOf("Decorrenza").offset, 11), "\x0a" + storedStart.toLatin1());
    QCOMPARE(stored.mid(slotOf("Scadenza").offset, 11), "\x0a" + storedExpiry.toLatin1());
}

// A new card is appended and shows its number; saved again, changed, it overwrites that record.
void TestIstruttori::saveNewThenChanged()
{
    Card card;
    // Three records already exist, so the new card is appended as record 4.
    TestFiles::write(card.path, numbered(3));
    card.fillMandatory();
    card.click("cmdSalva");
    QCOMPARE(card.position(), QStringLiteral("4"));
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Information);
    // The archive grows by exactly one record.
    QCOMPARE(TestFiles::read(card.path).size(), 4 * recordSize);

    // The card now has position 4, so this save overwrites that record instead of appending, and
    // the size stays at four records.
    card.setText("txtZona", QStringLiteral("Terzo"));
    card.click("cmdSalva");
    QCOMPARE(card.platform.boxTexts(), (QStringList{u8(insertedText), u8(changedText)}));
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Information);
    const QByteArray stored = TestFiles::read(card.path);
    QCOMPARE(stored.size(), 4 * recordSize);
    // The earlier records are byte-identical after both saves.
    QCOMPARE(stored.left(3 * recordSize), numbered(3));
    QCOMPARE(stored.mid(3 * recordSize + slotOf("Zona").offset, 6), QByteArray("\x05Terzo"));
}

void TestIstruttori::failedSaveKeepsThePosition()
{
    Card card;
    TestFiles::write(card.path, numbered(2));
    // The card moves to the last of the two records, so position is "2".
    card.click("cmdUltimo");
    card.setText("txtNome", QStringLiteral("Cambiato"));
    // Only write operations fail, so the save gets as far as writing. The hook is cleared straight
    // after, so the checks below read the file normally.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Write; });
    card.click("cmdSalva");
    FileOpSeam::clear();
    QCOMPARE(card.platform.lastBox().text, u8(accessText));
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Error);
    // After the failed write the card keeps its position and the edited text, and the archive
    // still holds the two original records.
    QCOMPARE(card.position(), QStringLiteral("2"));
    QCOMPARE(card.text("txtNome"), QStringLiteral("Cambiato"));
    QCOMPARE(TestFiles::read(card.path), numbered(2));
}

void TestIstruttori::emptyArchiveLeavesTheCard_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("start");
    // An empty start means a new card with no position; the other rows first put the card on
    // record 3.
    QTest::newRow("first") << QByteArray("cmdPrimo") << "";
    QTest::newRow("previous") << QByteArray("cmdIndietro") << "";
    QTest::newRow("next") << QByteArray("cmdAvanti") << "";
    QTest::newRow("last") << QByteArray("cmdUltimo") << "";
    // Unlike the customer card, next keeps the position too.
    QTest::newRow("next on 3, archive emptied") << QByteArray("cmdAvanti") << "3";
    QTest::newRow("last on 3, archive emptied") << QByteArray("cmdUltimo") << "3";
}

// Every button on an empty archive shows the notice and leaves the card as it was; a missing
// archive is created empty.
void TestIstruttori::emptyArchiveLeavesTheCard()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, start);
    Card card;
    if (!start.isEmpty()) {
        // Loading an empty record as number 3 sets the position without any archive file, so the
        // button then finds the archive missing.
        card.form.loadRecord(Record(Layouts::dipendente()), start.toInt());
    }
    // This text must survive the click, showing that the card is not cleared.
    card.setText("txtCognome", QStringLiteral("sullo schermo"));
    card.click(button.constData());
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(emptyText)});
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Information);
    QCOMPARE(card.position(), start);
    QCOMPARE(card.text("txtCognome"), QStringLiteral("sullo schermo"));
    // The missing archive is created with zero length rather than left absent.
    QVERIFY(QFile::exists(card.path));
    QCOMPARE(TestFiles::read(card.path).size(), 0);
}

void TestIstruttori::newCardDefaults()
{
    Card card;
    // One stored record fills fields of each kind (texts, dates, money, province, attachments), so
    // a new card must visibly reset all of them.
    TestFiles::write(card.path,
                     staffRecord({{"Cognome", "Verdi"}, {"Nome", "Anna"}, {"Decorrenza", "01/01/2020"},
                                  {"Scadenza", "01/01/2021"}, {"Preavviso", "15"}, {"Totale", "1000,00"},
                                  {"Frazionamento", "Mensile"}, {"Rata", "100,00"}, {"ProvRes", "MI"},
                                  {"File01", "/a.pdf"}, {"Desc03", "Terzo"}}));
    card.click("cmdPrimo");
    // A province index is chosen so that the reset to -1 can be seen.
    card.find<QComboBox>("txtProvNasc")->setCurrentIndex(3);
    QCOMPARE(card.position(), QStringLiteral("1"));
    card.edit("txtNote")->setFocus();
    card.click("cmdNuovo");

    for (const CardField& field : card.form.design().card.fields) {
        const QByteArray name(field.control);
        // On a new card both dates show the clock's date, notice days "0", the two money fields
        // "0,00", and every other field is empty.
        const QString expected = name == "txtDecorrenza" || name == "txtScadenza" ? QStringLiteral("12/12/2026")
            : name == "txtPreavviso"                                              ? QStringLiteral("0")
            : name == "txtTotale" || name == "txtRata"                            ? QStringLiteral("0,00")
                                                                                  : QString();
        QVERIFY2(card.text(field.control) == expected, field.control);
    }
    QCOMPARE(card.find<QComboBox>("txtProvNasc")->currentIndex(), -1);
    QCOMPARE(card.find<QComboBox>("txtProvRes")->currentIndex(), -1);
    QCOMPARE(card.position(), QString());
    // The new card puts focus on the surname, even though txtNote had it before.
    QCOMPARE(card.form.focusWidget(), card.edit("txtCognome"));
    QVERIFY(card.platform.boxes.isEmpty());
}

// Shown again from the start screen after looking at record 7: a new, empty card with today's dates.
void TestIstruttori::showMakesANewCard()
{
    Card card;
    TestFiles::write(card.path, numbered(7));
    card.click("cmdUltimo");
    QCOMPARE(card.position(), QStringLiteral("7"));
    // Showing the form again resets it to a new card whatever record was shown before.
    card.form.hide();
    card.form.show();
    QCOMPARE(card.position(), QString());
    QCOMPARE(card.text("txtCognome"), QString());
    QCOMPARE(card.text("txtDecorrenza"), QStringLiteral("12/12/2026"));
    QCOMPARE(card.text("txtScadenza"), QStringLiteral("12/12/2026"));
}

void TestIstruttori::keyUpRules()
{
    Card card;
    // Each entry is a control, the keys typed, and the text expected once the last key is
    // released. For example, "IT01a2" in the VAT edit keeps only the digits, "012"; "1.200,5a" in
    // the total keeps digits and the comma, "1200,5"; and " bnclcu " becomes "BNCLCU".
    const QList<std::tuple<const char*, QString, QString>> typed = {
        {"txtCodFisc", QStringLiteral(" bnclcu "), QStringLiteral("BNCLCU")},
        {"txtSesso", QStringLiteral("m "), QStringLiteral("M")},
        {"txtIban", QStringLiteral("it60 x"), QStringLiteral("IT60X")},
        {"txtProvNasc", QStringLiteral("rm "), QStringLiteral("RM")},
        {"txtProvRes", QStringLiteral(" mi"), QStringLiteral("MI")},
        // The e-mail keeps its case; the blank at the end goes as the key is released.
        {"txtEmail", QStringLiteral("Anna.Verdi@Posta.it "), QStringLiteral("Anna.Verdi@Posta.it")},
        // The postal code is neither upper-cased nor filtered.
        {"txtCap", QStringLiteral("ab 1"), QStringLiteral("ab 1")},
        {"txtIva", QStringLiteral("IT01a2"), QStringLiteral("012")},
        {"txtCarta", QStringLiteral("4a1-1"), QStringLiteral("411")},
        {"txtPreavviso", QStringLiteral("x3y0"), QStringLiteral("30")},
        {"txtTotale", QStringLiteral("1.200,5a"), QStringLiteral("1200,5")},
        {"txtNote", QStringLiteral(" nota "), QStringLiteral(" nota ")},
    };
    for (const auto& [name, keys, expected] : typed) {
        QLineEdit* edit = card.edit(name);
        // The edit is cleared first, so the result depends only on the keys typed.
        edit->clear();
        // A combo edit takes the keys itself and hands them to its line.
        card.find(name)->setFocus();
        QTest::keyClicks(card.find(name), keys);
        // The failure message shows the control and its text ended by '|' so a trailing blank
        // stays visible.
        QVERIFY2(edit->text() == expected, qPrintable(QString::fromLatin1(name) + u' ' + edit->text() + u'|'));
    }
    // Leaving an edit changes no case and trims nothing.
    card.setText("txtCodFisc", QStringLiteral(" abc "));
    card.edit("txtCodFisc")->setFocus();
    card.edit("txtNome")->setFocus();
    QCOMPARE(card.text("txtCodFisc"), QStringLiteral(" abc "));
}

void TestIstruttori::moneyFieldsOnExit_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    // Leaving a money edit formats it. The instalment gets two decimals ("12,5" to "12,50", empty
    // to "0,00", ",5" to "0,50"), and the total is rounded to four ("1500,12345" to "1500,1235").
    QTest::newRow("instalment 12,5") << QByteArray("txtRata") << "12,5" << "12,50";
    QTest::newRow("instalment empty") << QByteArray("txtRata") << "" << "0,00";
    QTest::newRow("instalment ,5") << QByteArray("txtRata") << ",5" << "0,50";
    QTest::newRow("total, four decimals") << QByteArray("txtTotale") << "1500,12345" << "1500,1235";
}

void TestIstruttori::moneyFieldsOnExit()
{
    QFETCH(QByteArray, edit);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    Card card;
    // The window must really be active, or moving focus away sends no focus-out and no formatting
    // happens.
    QVERIFY(QTest::qWaitForWindowActive(&card.form));
    QLineEdit* money = card.edit(edit.constData());
    money->setFocus();
    money->clear();
    QTest::keyClicks(money, typed);
    // Moving focus to another edit is what triggers the formatting on exit.
    card.edit("txtFrazionamento")->setFocus();
    QCOMPARE(money->text(), left);
}

void TestIstruttori::checkButtons_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fiscal code empty") << QByteArray("btnCodFisc") << QByteArray("txtCodFisc") << "" << "TfrmCodFisc"
                                       << "txtCodFisc" << "";
    QTest::newRow("fiscal code, trimmed") << QByteArray("btnCodFisc") << QByteArray("txtCodFisc")
                                          << " RSSMRA80A01H501U " << "TfrmCodFisc" << "txtCodFisc"
                                          << "RSSMRA80A01H501U";
    // Eleven digits in the fiscal code edit open the VAT number check instead, filled into its
    // txtPartitaIva.
    QTest::newRow("fiscal code of eleven digits") << QByteArray("btnCodFisc") << QByteArray("txtCodFisc")
                                                  << "12345678901" << "TfrmPartitaIva" << "txtPartitaIva"
                                                  << "12345678901";
    QTest::newRow("VAT number") << QByteArray("btnIva") << QByteArray("txtIva") << " 01234567890"
                                << "TfrmPartitaIva" << "txtPartitaIva" << "01234567890";
    QTest::newRow("card number") << QByteArray("btnCarta") << QByteArray("txtCarta") << "4111111111111111"
                                 << "TfrmCarta" << "txtNumero" << "4111111111111111";
    QTest::newRow("IBAN") << QByteArray("btnIban") << QByteArray("txtIban") << "IT60X0542811101000000123456 "
                          << "TfrmIban" << "txtIban" << "IT60X0542811101000000123456";
}

// Each check button opens its check, owned by the card, with the trimmed text of its edit.
void TestIstruttori::checkButtons()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, edit);
    QFETCH(QString, text);
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    Card card;
    card.setText(edit.constData(), text);
    QString seen;
    QObject* owner = nullptr;
    // The driver records the dialog's parent and the text of the control the card should have
    // filled.
    card.platform.dialogDriver = [&](QDialog* shown) {
        owner = shown->parent();
        QObject* filled = shown->findChild<QObject*>(control);
        QVERIFY2(filled, qPrintable(control));
        seen = filled->property("text").toString();
    };
    card.click(button.constData());
    // Exactly one dialog is opened per button.
    QCOMPARE(card.platform.dialogClasses, QStringList{dialog});
    QCOMPARE(seen, expected);
    QCOMPARE(owner, &card.form);
}

void TestIstruttori::commandsOpenTheirDialogs_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control"); // a control of the dialog the card fills; empty: none
    QTest::addColumn<QString>("expected");
    // The search dialog is told who called it through lblMemory, which holds "istruttori".
    QTest::newRow("search") << QByteArray("cmdTrova") << "TfrmTrovaIstruttori" << "lblMemory" << "istruttori";
    QTest::newRow("attached files") << QByteArray("cmdFile") << "TfrmAllegaCartella" << "txtFile01"
                                    << "/doc/contratto.pdf";
    QTest::newRow("contracts to renew") << QByteArray("cmdScaduti") << "TfrmDaRinnovare" << "" << "";
    QTest::newRow("export") << QByteArray("cmdEsporta") << "TfrmExpIstruttori" << "" << "";
    QTest::newRow("print") << QByteArray("cmdStampa") << "TfrmStampaIstruttore" << "" << "";
    QTest::newRow("preview") << QByteArray("cmdAnteprima") << "TfrmAnteprimaIstruttore" << "" << "";
    QTest::newRow("help") << QByteArray("cmdGuida") << "TfrmGuida" << "lblTitolo" << "Applicazione Operatori e Agenti.";
}

void TestIstruttori::commandsOpenTheirDialogs()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    Card card;
    // The label has blanks around the path, so the attached-files row shows that the dialog
    // receives it trimmed.
    card.setText("lblFile01", QStringLiteral(" /doc/contratto.pdf "));
    QString seen;
    card.platform.dialogDriver = [&](QDialog* shown) {
        // Only dialogs owned by the card are read. dialogClasses still lists every dialog shown,
        // so only its first entry is compared.
        if (shown->parent() != &card.form) {
            return;
        }
        if (!control.isEmpty()) {
            QObject* filled = shown->findChild<QObject*>(control);
            QVERIFY2(filled, qPrintable(control));
            seen = filled->property("text").toString();
        }
    };
    card.click(command.constData());
    QCOMPARE(card.platform.dialogClasses.value(0), dialog);
    QCOMPARE(seen, expected);
    // None of these commands shows a message box on a new card.
    QVERIFY(card.platform.boxes.isEmpty());
}

void TestIstruttori::emailButton()
{
    Card card;
    // The address is typed rather than set, so the key-release rule runs and its case is kept.
    QTest::keyClicks(card.edit("txtEmail"), QStringLiteral("Anna@Posta.it"));
    card.click("btnEmail");
    // An empty address still opens a bare "mailto:".
    card.setText("txtEmail", QString());
    card.click("btnEmail");
    QCOMPARE(card.platform.opened, (QStringList{QStringLiteral("mailto:Anna@Posta.it"), QStringLiteral("mailto:")}));
}

// The staff picker's "istruttori" pick loads the whole record with its number; the next save
// overwrites that record.
void TestIstruttori::pickLoadsTheWholeRecord()
{
    Card card;
    TestFiles::write(card.path, numbered(3));
    const QByteArray picked = staffRecord({{"Cognome", " Neri "}, {"Nome", "Paolo"}, {"ProvNasc", "PA"},
                                           {"Decorrenza", "01/01/2026"}, {"Scadenza", "31/12/2026"},
                                           {"Preavviso", "20"}, {"Desc01", "Patente"}});
    // The blanks around the tag do not stop the card from taking the pick, and the number given
    // with the record becomes the card's position.
    QVERIFY(CallerTags::write(CallerDialog::StaffPicker, u" istruttori ", Record(Layouts::dipendente(), picked), 2));
    QCOMPARE(card.position(), QStringLiteral("2"));
    // The surname stored as " Neri " is shown trimmed.
    QCOMPARE(card.text("txtCognome"), QStringLiteral("Neri"));
    QCOMPARE(card.text("txtProvNasc"), QStringLiteral("PA"));
    QCOMPARE(card.text("lblDesc01"), QStringLiteral("Patente"));

    card.click("cmdSalva");
    // The card has a position, so the save reports a change, not an insertion, and the archive
    // keeps three records.
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(changedText)});
    const QByteArray stored = TestFiles::read(card.path);
    QCOMPARE(stored.size(), 3 * recordSize);
    // The picked card overwrites record 2, which starts one record size into the file, and its
    // surname is stored trimmed.
    compareFields(stored.mid(recordSize, recordSize),
                  staffRecord({{"Cognome", "Neri"}, {"Nome", "Paolo"}, {"ProvNasc", "PA"}, {"Decorrenza", "01/01/2026"},
                               {"Scadenza", "31/12/2026"}, {"Preavviso", "20"}, {"Desc01", "Patente"}}));
}

// The card's own list of contracts to renew: a contract typed "5/6" and saved is stored as
// 05/06/2026 and is due on 12/12/2026; a double click on its line brings it back onto a new card.
void TestIstruttori::renewalPickLandsOnTheCard()
{
    Card card;
    // The existing record expires far in the future, so it is not due and the renewal list shows
    // only the card saved below.
    TestFiles::write(card.path, staffRecord({{"Cognome", "Bianchi"}, {"Nome", "Carlo"}, {"Decorrenza", "01/01/2026"},
                                             {"Scadenza", "31/12/2099"}, {"Preavviso", "0"}}));
    card.fillMandatory();
    card.setText("txtDecorrenza", QStringLiteral("1/1/2020"));
    // "5/6" is read as day 5, month 6 of the clock's year, which makes the contract due. The card
    // is saved as record 2.
    card.setText("txtScadenza", QStringLiteral("5/6"));
    card.click("cmdSalva");
    // A new card is opened first, so the position and expiry seen afterwards can only come from
    // the pick.
    card.click("cmdNuovo");
    QStringList lines;
    card.platform.dialogDriver = [&lines](QDialog* dialog) {
        auto* list = qobject_cast<TfrmDaRinnovare*>(dialog);
        QVERIFY(list);
        dialog->show();
        lines = shownLines(list->results()->lstRecords);
        if (!lines.isEmpty()) {
            // The first line is double-clicked only if there is one; an empty list fails on the
            // line count below.
            doubleClickLine(list->results()->lstRecords, 0);
        }
    };
    card.click("cmdScaduti");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("Rossi Mario")), qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(QStringLiteral("05/06/2026")), qPrintable(lines.first()));
    // The double click loads record 2 onto the card, with the expiry in its stored dd/mm/yyyy
    // form.
    QCOMPARE(card.position(), QStringLiteral("2"));
    QCOMPARE(card.text("txtScadenza"), QStringLiteral("05/06/2026"));
}

// "Applica e chiudi" of the attached-files dialog with the tag "istruttori" writes the six labels,
// and the next save stores them.
void TestIstruttori::attachedFilesWriteIntoTheCard()
{
    Card card;
    card.fillMandatory();
    AttachmentSlots attached;
    // The middle slot is left empty so the list keeps three positions.
    attached.files = {QStringLiteral("/a.pdf"), QString(), QStringLiteral("/c.odt")};
    attached.descriptions = {QStringLiteral("Primo"), QString(), QStringLiteral("Terzo")};
    // The attachments are addressed to the card by the "istruttori" tag and go straight into its
    // labels.
    QVERIFY(CallerTags::writeAttachments(u"istruttori", attached));
    QCOMPARE(card.text("lblFile03"), QStringLiteral("/c.odt"));
    QCOMPARE(card.text("lblDesc01"), QStringLiteral("Primo"));
    card.click("cmdSalva");
    const QByteArray stored = TestFiles::read(card.path);
    // The path is stored as a length byte of 6 followed by "/a.pdf".
    QCOMPARE(stored.mid(slotOf("File01").offset, 7), QByteArray("\x06/a.pdf"));
    QCOMPARE(stored.mid(slotOf("Desc03").offset, 6), QByteArray("\x05Terzo"));
}

void TestIstruttori::closeReturnsToTheStartScreen()
{
    Card card;
    QWidget startScreen;
    // The launcher is reset at the end so no later test reaches this widget after it is destroyed.
    setLauncher(&startScreen);
    card.click("cmdEsci");
    // Closing the card shows the start screen again and hides the card.
    QVERIFY(startScreen.isVisible());
    QVERIFY(!card.form.isVisible());
    setLauncher(nullptr);
}

QTEST_MAIN(TestIstruttori)
#include "tst_istruttori.moc"
