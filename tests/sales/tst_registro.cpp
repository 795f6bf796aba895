/*
 * Tests of the sale card of the register, driven through a Card fixture that points frmRegistro at
 * a TfrmRegistro, opens the 2016 year and shows it on a TestPlatform that records message boxes,
 * desktop targets and opened dialogs. Each test types into controls by object name with the
 * SaleTesting helpers, presses a command, and checks the boxes, the focus, the position label and
 * the bytes of the year file. The ordered checks of the save and of the e-mail come from the
 * saveSteps and emailSteps tables, which addStepRows turns into one data row per step and
 * playSteps replays up to that step. Tests that install openers or hooks (EntryDialogs,
 * ArchiveDialogs, FileOpSeam) remove them again before comparing.
 */
#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/core/yearfiles.h"
#include "common/ui/callertags.h"
#include "common/ui/launcher.h"
#include "common/ui/archivedialogs.h"
#include "common/ui/entrydialogs.h"
#include "sales/registro.h"
#include "support/cardharness.h"
#include "support/files.h"
#include "support/testplatform.h"
#include "saletesting.h"

#include <QDialog>
#include <QTest>
#include <QUrl>

using namespace SaleTesting;

// Lets QTest::addColumn<Controls> and QFETCH(Controls, ...) carry whole lists of control texts as
// one data column in emailTarget.
Q_DECLARE_METATYPE(SaleTesting::Controls)

namespace {

// Box text of a save that appends a new record; a save of a card that already has a position shows
// changedText instead, as storedBytesOfASale checks.
const char* const savedText = "La scheda corrente è stata salvata in archivio.";
const char* const changedText = "Le modifiche apportate alla scheda corrente sono state salvate in archivio.";
// Follows the "non esiste" sentence in the box of a refused date; the two "\n\r" pairs are part of
// the expected box text.
const char* const dateHint = "\n\r\n\rPer poter salvare la scheda è necessario indicare una data valida.";

// The sale card of the register 2016, as the year menu shows it: a new card of today
// (12/12/2026 10:30 on the test clock).
struct Card {
    // Declared before form and path: members are built in declaration order, so the platform
    // exists before the form is built and before path asks it for the data folder.
    TestPlatform platform;
    TfrmRegistro form;
    // The file the card is expected to use; tests read it back and measure it in multiples of
    // SaleSize, an empty read meaning nothing was written.
    QString path = platform.dataPath(QStringLiteral("2016.ven"));

    Card()
    {
        // Set here and cleared in the destructor, so the global never outlives the form it points
        // at.
        frmRegistro = &form;
        // The year text is a fixed valid year, so the result is dereferenced without a check; the
        // card's yearFilePath then equals path.
        form.openYear(*CalendarYear::fromText(u"2016"));
        // Showing the form resets it to a new card of today, which showMakesANewCardOfToday relies
        // on.
        form.show();
        // The active window lets focus checks and key clicks reach the card's controls.
        QApplication::setActiveWindow(&form);
    }
    ~Card() { frmRegistro = nullptr; }

    // Holds the 1-based number of the record on the card, and is empty while the card is not in
    // the file.
    QString position() const { return text(&form, "lblPosizione"); }
};

// A sale that passes every check of the save.
const Controls completeSale = {
    {"txtGiornoRit", "07"},  {"txtMeseRit", "Luglio"},          {"txtOreRit", "09"},
    {"txtMinutiRit", "30"},  {"txtCodice", "A12"},              {"txtTipologia", "Divano"},
    {"txtCliente", "CLIENTE PROVA"}, {"txtCodFisc", "PRVCLN80A01H501U"},
};

// The save's checks in their order, from a card with nothing in it (pressAfterSteps).
const CheckStep saveSteps[] = {
    {{{"txtGiornoRit", ""}, {"txtMeseRit", ""}, {"txtOreRit", ""}, {"txtMinutiRit", ""}, {"txtImporto", ""},
      {"txtCodice", ""}, {"txtTipologia", ""}, {"txtCliente", ""}, {"txtCodFisc", ""}},
     "Attenzione: per salvare la scheda è necessario indicare il giorno della data di vendita.",
     Platform::BoxKind::Warning, "txtGiornoRit"},
    {{{"txtGiornoRit", "7"}},
     "Attenzione: per salvare la scheda è necessario indicare il giorno della data di vendita usando due cifre.",
     Platform::BoxKind::Warning, "txtGiornoRit"},
    {{{"txtGiornoRit", " 31 "}},
     "Attenzione: per salvare la scheda è necessario indicare il mese della data di vendita.",
     Platform::BoxKind::Warning, "txtMeseRit"},
    {{{"txtMeseRit", "Marz"}}, "Attenzione: per salvare la scheda è necessario indicare l'ora della vendita.",
     Platform::BoxKind::Warning, "txtOreRit"},
    {{{"txtOreRit", "9"}},
     "Attenzione: per salvare la scheda è necessario indicare i minuti dell'ora della vendita.",
     Platform::BoxKind::Warning, "txtMinutiRit"},
    {{{"txtMinutiRit", "5"}},
     "Attenzione: per salvare la scheda è necessario indicare l'ora della vendita usando due cifre.",
     Platform::BoxKind::Warning, "txtOreRit"},
    {{{"txtOreRit", "09"}},
     "Attenzione: per salvare la scheda è necessario indicare i minuti dell'ora della vendita usando due cifre.",
     Platform::BoxKind::Warning, "txtMinutiRit"},
    {{{"txtMinutiRit", "05"}},
     codeWarning,
     Platform::BoxKind::Warning, "txtCodice"},
    {{{"txtCodice", "A12"}},
     typeWarning,
     Platform::BoxKind::Warning, "txtTipologia"},
    {{{"txtTipologia", "Divano"}},
     customerWarning,
     Platform::BoxKind::Warning, "txtCliente"},
    {{{"txtCliente", "CLIENTE PROVA"}},
     fiscalCodeWarning,
     Platform::BoxKind::Warning, "txtCodFisc"},
    {{{"txtCodFisc", "PRVCLN80A01H501U"}},
     monthWarning,
     Platform::BoxKind::Warning, "txtMeseRit"},
    {{{"txtMeseRit", "Aprile"}}, noSuchDate,
     Platform::BoxKind::Plain, "txtGiornoRit"},
    // 15 typed digits as the exit rule writes them: 18 characters for a field of 15.
    {{{"txtGiornoRit", "30"}, {"txtImporto", "123456789012345,00"}}, CardTexts::amountRefused,
     Platform::BoxKind::Warning, "txtImporto"},
    {{{"txtImporto", "123456789012,34"}}, "La scheda corrente è stata salvata in archivio.",
     Platform::BoxKind::Information, nullptr},
};

// The purchase confirmation's checks in their order, the same way. The type stays empty all along:
// the e-mail does not ask for it.
const CheckStep emailSteps[] = {
    {{{"txtGiornoRit", ""}, {"txtMeseRit", ""}, {"txtOreRit", ""}, {"txtMinutiRit", ""}, {"txtImporto", ""},
      {"txtCodice", ""}, {"txtTipologia", ""}, {"txtDescrizione", ""}, {"txtCliente", ""}, {"txtEmail", ""}},
     "Attenzione: per inviare l'e-mail è necessario indicare il giorno della data di vendita.",
     Platform::BoxKind::Warning, "txtGiornoRit"},
    {{{"txtGiornoRit", "31"}}, "Attenzione: per inviare l'e-mail è necessario indicare il mese della data di vendita.",
     Platform::BoxKind::Warning, "txtMeseRit"},
    {{{"txtMeseRit", "Febbraio"}}, "Attenzione: per inviare l'e-mail è necessario indicare l'ora della vendita.",
     Platform::BoxKind::Warning, "txtOreRit"},
    {{{"txtOreRit", "9"}},
     "Attenzione: per inviare l'e-mail è necessario indicare i minuti primi dell'ora della vendita.",
     Platform::BoxKind::Warning, "txtMinutiRit"},
    {{{"txtMinutiRit", "5"}},
     "Attenzione: per inviare l'e-mail è necessario indicare il codice dell'articolo venduto.",
     Platform::BoxKind::Warning, "txtCodice"},
    {{{"txtCodice", "A12"}},
     "Attenzione: per inviare l'e-mail è necessario indicare la descrizione dell'articolo venduto.",
     Platform::BoxKind::Warning, "txtDescrizione"},
    {{{"txtDescrizione", "Divano"}},
     "Attenzione: per inviare l'e-mail è necessario indicare il prezzo dell'articolo venduto.",
     Platform::BoxKind::Warning, "txtImporto"},
    {{{"txtImporto", "0,00"}},
     "Attenzione: per inviare l'e-mail è necessario indicare cognome e nome del cliente.",
     Platform::BoxKind::Warning, "txtCliente"},
    {{{"txtCliente", "CLIENTE PROVA"}},
     "Attenzione: per inviare l'e-mail è necessario indicare l'indirizzo e-mail del cliente.",
     Platform::BoxKind::Warning, "txtEmail"},
    {{{"txtEmail", "cliente@posta.it"}}, nullptr, Platform::BoxKind::Plain, nullptr},
};

// The card with a complete sale, then the changes of the steps up to `last`, and one press.
void playSteps(Card& card, std::span<const CheckStep> steps, int last, const char* command)
{
    // Makes sure the card's controls exist before setTexts looks them up by name.
    card.form.ensureBuilt();
    // Step 0 of each table then empties the fields its checks read, so completeSale only matters
    // for fields the steps leave out, such as txtCodFisc in the e-mail table.
    setTexts(&card.form, completeSale);
    // Applies steps 0 to last in order and presses the command once, so the row for step n shows
    // the check that the changes of steps 0 to n-1 left failing.
    pressAfterSteps(&card.form, card.platform, steps, last, command);
}

struct StandInCalls {
    QStringList calls;
};
StandInCalls standIn;

// A stand-in for a sales summary of the statistics: its hidden labels, and the year label of the
// selection panel when it has one.
bool summaryShowsYear = false;

// Factory installed through EntryDialogs::install in place of a real summary; the card is expected
// to fill the labels it finds and then show the dialog.
QDialog* makeSummaryStandIn(QWidget* owner)
{
    // Parented to owner, so summariesGetTheOpenYear can check that the card owns the summary it
    // opened.
    auto* dialog = new QDialog(owner);
    QStringList names = {QStringLiteral("lblFile"), QStringLiteral("lblAnnoRit")};
    if (summaryShowsYear) {
        names << QStringLiteral("lblAnno");
    }
    // The labels are left empty; any text they hold when shown comes from the card.
    for (const QString& name : names) {
        (new QLabel(dialog))->setObjectName(name);
    }
    // The caller receives the dialog; its lifetime follows the owner given.
    return dialog;
}

} // namespace

// Each private slot is run by QTest as one test; a slot ending in _data fills the rows that the
// slot of the same name reads with QFETCH.
class TestRegistro : public QObject
{
    Q_OBJECT

private slots:
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void typedAmountTooLongForItsFieldIsRefused();
    void monthThroughTheCard_data();
    void monthThroughTheCard();
    void leavingAListFieldKeepsOnlyAnItem_data();
    void leavingAListFieldKeepsOnlyAnItem();
    void storedBytesOfASale_data();
    void storedBytesOfASale();
    void navigationLoadsTheRecordsYear();
    void failedSaveKeepsCardAndPosition();
    void duplicate();
    void showMakesANewCardOfToday();
    void todayAndNowButtons();
    void emailChecksInOrder_data();
    void emailChecksInOrder();
    void emailTarget_data();
    void emailTarget();
    void summariesGetTheOpenYear_data();
    void summariesGetTheOpenYear();
    void commandsOpenTheirDialogs_data();
    void commandsOpenTheirDialogs();
    void customerPickerAndFiscalCodeCheck();
    void pickedCustomerKeepsThePosition();
    void saleSearchPickLoadsTheRecord();
    void closeReturnsToTheStartScreen();
    void helpText();
    void tablesWalkedByTheHarness();
    void tabFollowsTheRing();
};

void TestRegistro::saveChecksInOrder_data()
{
    // One row per entry of saveSteps, each carrying its index in an int column named step.
    addStepRows(saveSteps);
}

// Each check in turn: its warning, its box, the focus on its field, and nothing written before the
// last check passes.
void TestRegistro::saveChecksInOrder()
{
    // Index of the step whose check this row expects to fail, or of the last step, which saves.
    QFETCH(int, step);
    Card card;
    playSteps(card, saveSteps, step, "cmdSalva");
    // Only the last step has no focus field, and its box is the Information one; every earlier
    // step names the field its warning puts the focus on.
    const bool saved = saveSteps[step].focus == nullptr;
    // A refused save leaves the file empty, a passing one writes exactly one record.
    QCOMPARE(TestFiles::read(card.path).size(), saved ? SaleSize : 0);
    // The first append puts the card at position 1; a refused save keeps the position empty.
    QCOMPARE(card.position(), saved ? QStringLiteral("1") : QString());
}

// Fifteen digits fit the amount edit, but leaving it adds ",00": stored cut, the amount would
// be another number, so the save refuses it and writes nothing.
void TestRegistro::typedAmountTooLongForItsFieldIsRefused()
{
    Card card;
    setTexts(&card.form, completeSale);
    // Cast to reach the line-edit API for selecting and typing; the amount control is expected to
    // be a QLineEdit.
    auto* importo = qobject_cast<QLineEdit*>(control(&card.form, "txtImporto"));
    importo->setFocus();
    importo->selectAll();
    // Fifteen digits fill the edit: 123456789012345 is accepted as typed.
    QTest::keyClicks(importo, QStringLiteral("123456789012345"));
    // Moving the focus away runs the amount's exit rule, which adds ",00" and makes 18 characters.
    control(&card.form, "txtConsegna")->setFocus();
    QCOMPARE(importo->text(), QStringLiteral("123456789012345,00"));

    // The save compares the amount with what its field can hold and refuses, rather than storing a
    // cut number.
    click(&card.form, "cmdSalva");
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(CardTexts::amountRefused)});
    // The focus goes back to the amount so it can be corrected; the file stays empty and the card
    // gets no position.
    QVERIFY(hasFocus(&card.form, "txtImporto"));
    QCOMPARE(TestFiles::read(card.path).size(), 0);
    QCOMPARE(card.position(), QString());
}

void TestRegistro::monthThroughTheCard_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    // An empty box means the save is expected to pass and show savedText.
    QTest::addColumn<QString>("box");       // empty: saved
    QTest::addColumn<QString>("dataRit");

    // 2016 has no 31 April: the box names the date as dd/mm/yyyy and the save writes nothing.
    QTest::newRow("31 April") << "31" << "Aprile" << "Attenzione: la data 31/04/2016 non esiste." + u8(dateHint)
                              << "31/04/2016";
    // Upper and lower case rows check that the month matches its name regardless of letter case.
    QTest::newRow("MARZO") << "15" << "MARZO" << "" << "15/03/2016";
    QTest::newRow("marzo") << "15" << "marzo" << "" << "15/03/2016";
    // 2016 is a leap year, so 29 February passes the date check.
    QTest::newRow("29 February of a leap year") << "29" << "Febbraio" << "" << "29/02/2016";
}

// ListDateText through the save: the month matches its name whatever the case of its letters and
// is stored as it stands; a day that the month does not have writes nothing.
void TestRegistro::monthThroughTheCard()
{
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, box);
    QFETCH(QString, dataRit);
    Card card;
    setTexts(&card.form, completeSale);
    // Applied after completeSale, so only day and month differ from a sale that passes every
    // check.
    setTexts(&card.form, {{"txtGiornoRit", day}, {"txtMeseRit", month}});
    click(&card.form, "cmdSalva");
    // The date label is composed even when the date is refused, so 31/04/2016 shows on the card.
    QCOMPARE(text(&card.form, "lblDataRit"), dataRit);
    const QByteArray stored = TestFiles::read(card.path);
    if (!box.isEmpty()) {
        QCOMPARE(card.platform.boxTexts(), QStringList{box});
        // A date that does not exist is reported in a Plain box, unlike the other checks, which
        // use Warning.
        QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Plain);
        QVERIFY(hasFocus(&card.form, "txtGiornoRit"));
        QVERIFY(stored.isEmpty());
        return;
    }
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(savedText)});
    QCOMPARE(stored.size(), SaleSize);
    // Offsets of the month and date slots in the layout of a sale record.
    const auto& mese = RecordBuilder::slot(RecordBuilder::vendita, "MeseRit");
    const auto& data = RecordBuilder::slot(RecordBuilder::vendita, "DataRit");
    // Text slots are stored as one length byte and then the characters: "MARZO" becomes byte 5 and
    // "MARZO", as typed and not rewritten to "Marzo".
    QCOMPARE(stored.mid(mese.offset, 1 + month.size()), char(month.size()) + month.toLatin1());
    // The date is always ten characters, dd/mm/yyyy, so its length byte is 0x0a.
    QCOMPARE(stored.mid(data.offset, 11), "\x0a" + dataRit.toLatin1());
}

void TestRegistro::leavingAListFieldKeepsOnlyAnItem_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    // Only the item's exact spelling survives leaving the field; "marzo" and "MARZO" are emptied
    // here, while the save itself accepts them.
    QTest::newRow("month in its own case") << QByteArray("txtMeseRit") << "Marzo" << "Marzo";
    QTest::newRow("month in lower case") << QByteArray("txtMeseRit") << "marzo" << "";
    QTest::newRow("month in capitals") << QByteArray("txtMeseRit") << "MARZO" << "";
    // The day items have two digits, so "7" is not an item and is emptied.
    QTest::newRow("day of one digit") << QByteArray("txtGiornoRit") << "7" << "";
    // The trimmed text "07" is an item, and the field keeps the untrimmed " 07" as it stands.
    QTest::newRow("day with a blank") << QByteArray("txtGiornoRit") << " 07" << " 07";
    // "24" is emptied, so it is not among the hour items.
    QTest::newRow("hour 24") << QByteArray("txtOreRit") << "24" << "";
    QTest::newRow("minutes 59") << QByteArray("txtMinutiRit") << "59" << "59";
}

// ValidateListField on leaving: the trimmed text must be one of the items, letter case included;
// an item stays as it stands, anything else is emptied.
void TestRegistro::leavingAListFieldKeepsOnlyAnItem()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    Card card;
    // Without an active window the focus changes below may not take effect, and the exit rule of
    // the field would not run.
    QVERIFY(QTest::qWaitForWindowActive(&card.form));
    QWidget* list = control(&card.form, field.constData());
    // The field must hold the focus first, so that focusing txtCodice afterwards is a real leave
    // that triggers the check.
    list->setFocus();
    setText(&card.form, field.constData(), typed);
    control(&card.form, "txtCodice")->setFocus();
    QCOMPARE(text(&card.form, field.constData()), left);
}

void TestRegistro::storedBytesOfASale_data()
{
    QTest::addColumn<QString>("amount");
    // A passing case with the typed amount stored verbatim.
    QTest::newRow("amount as typed") << "150,00";
    // Only leaving the amount field puts "0,00" there; the save stores what it finds.
    QTest::newRow("amount emptied") << "";
}

// The record of a new sale, byte for byte against a record built by hand; saving again rewrites
// it in place.
void TestRegistro::storedBytesOfASale()
{
    // The amount as the save finds it, stored without the exit rule's ",00" when empty.
    QFETCH(QString, amount);
    Card card;
    setTexts(&card.form, completeSale);
    // The description has blanks around it; the expected record holds it trimmed, so the save
    // trims text fields while the screen keeps them.
    setTexts(&card.form, {{"txtDescrizione", " Divano a tre posti "}, {"txtImporto", amount},
                          {"txtConsegna", "A domicilio"}, {"txtPagamento", "Bonifico"}, {"txtZona", "Nord"},
                          {"txtRecapito", "Sera"}, {"txtTelCel", "333 1234567"}, {"txtEmail", "prova@posta.it"},
                          {"txtNote", "Note"}, {"txtOperatore", "Bianchi Luca"}});
    // A new card, so this save appends at position 1.
    click(&card.form, "cmdSalva");
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(savedText)});
    QCOMPARE(card.position(), QStringLiteral("1"));
    // Year, date and time are composed by the save: 07, Luglio and the register's 2016 give
    // 07/07/2016, and 09 with 30 gives 09:30.
    const QByteArray expected = sale({{"GiornoRit", "07"}, {"MeseRit", "Luglio"}, {"AnnoRit", "2016"},
                                      {"DataRit", "07/07/2016"}, {"OreRit", "09"}, {"MinutiRit", "30"},
                                      {"OraRit", "09:30"}, {"Codice", "A12"}, {"Tipologia", "Divano"},
                                      {"Descrizione", "Divano a tre posti"}, {"Importo", amount},
                                      {"Consegna", "A domicilio"}, {"Pagamento", "Bonifico"},
                                      {"Cliente", "CLIENTE PROVA"}, {"CodFisc", "PRVCLN80A01H501U"},
                                      {"Zona", "Nord"}, {"Recapito", "Sera"}, {"TelCel", "333 1234567"},
                                      {"Email", "prova@posta.it"}, {"Note", "Note"}, {"Operatore", "Bianchi Luca"}});
    // The file holds this one record and nothing more.
    QCOMPARE(TestFiles::read(card.path), expected);
    // What is on screen stays as typed.
    QCOMPARE(text(&card.form, "txtDescrizione"), QStringLiteral(" Divano a tre posti "));

    // With position 1 on the card the second save rewrites record 1: changedText, and the file is
    // still the same single record.
    click(&card.form, "cmdSalva");
    QCOMPARE(card.platform.lastBox().text, u8(changedText));
    QCOMPARE(TestFiles::read(card.path), expected);
}

// The card reads the file of the year the menu opened; a loaded record brings its own year, date
// and time labels and its position; the ends of the file stop the arrows without a message.
void TestRegistro::navigationLoadsTheRecordsYear()
{
    Card card;
    // On an empty file the forward arrow reports that the archive has no cards.
    click(&card.form, "cmdAvanti");
    QCOMPARE(card.platform.boxTexts(), QStringList{u8("L'archivio non contiene nessuna scheda.")});
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Information);
    // The file exists after the navigation even though nothing was saved, unlike after the date
    // and time buttons.
    QVERIFY(QFile::exists(card.path));

    // Two records, the first stored with year 2015 inside the 2016 file and the second with only a
    // few fields and a lower-case month.
    TestFiles::write(card.path, sale({{"GiornoRit", "01"}, {"MeseRit", "Marzo"}, {"AnnoRit", "2015"},
                                      {"DataRit", "01/03/2015"}, {"OreRit", "08"}, {"MinutiRit", "15"},
                                      {"OraRit", "08:15"}, {"Codice", "P1"}})
                                    + sale({{"GiornoRit", "02"}, {"MeseRit", "marzo"}, {"Codice", "P2"}}));
    // Cleared so the checks at the end can show that the ends of the file produce no box.
    card.platform.boxes.clear();
    click(&card.form, "cmdPrimo");
    QCOMPARE(card.position(), QStringLiteral("1"));
    QCOMPARE(text(&card.form, "lblAnnoRit"), QStringLiteral("2015"));
    // The register year follows the loaded record, 2015, while the file path below stays the 2016
    // one.
    QCOMPARE(card.form.registerYear(), QStringLiteral("2015"));
    QCOMPARE(text(&card.form, "lblDataRit"), QStringLiteral("01/03/2015"));
    QCOMPARE(text(&card.form, "lblOraRit"), QStringLiteral("08:15"));
    QCOMPARE(text(&card.form, "txtMeseRit"), QStringLiteral("Marzo"));
    // The year file stays the one the menu opened.
    QCOMPARE(card.form.yearFilePath(), card.path);

    click(&card.form, "cmdAvanti");
    QCOMPARE(card.position(), QStringLiteral("2"));
    QCOMPARE(text(&card.form, "txtMeseRit"), QStringLiteral("marzo"));
    // At the last record the forward arrow leaves the position at 2.
    click(&card.form, "cmdAvanti");
    QCOMPARE(card.position(), QStringLiteral("2"));
    click(&card.form, "cmdIndietro");
    // The first press goes from 2 to 1, the second stops at 1.
    click(&card.form, "cmdIndietro");
    QCOMPARE(card.position(), QStringLiteral("1"));
    QVERIFY(card.platform.boxes.isEmpty());
}

// A file failure during the save: the error box, the card as it was, nothing written; the next
// save, with the cause gone, appends the sale once.
void TestRegistro::failedSaveKeepsCardAndPosition()
{
    Card card;
    setTexts(&card.form, completeSale);
    // Every file operation except Write goes through, so the file opens but the write fails.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Write; });
    click(&card.form, "cmdSalva");
    // Cleared before any comparison, so a failing QCOMPARE cannot leave the hook in place for the
    // save below.
    FileOpSeam::clear();
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(accessText)});
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Error);
    // The card does not take the position of a record that was never written.
    QCOMPARE(card.position(), QString());
    QCOMPARE(TestFiles::read(card.path).size(), 0);

    click(&card.form, "cmdSalva");
    QCOMPARE(card.platform.lastBox().text, u8(savedText));
    // Exactly one record, so the failed attempt left no partial bytes behind.
    QCOMPARE(TestFiles::read(card.path).size(), SaleSize);
}

void TestRegistro::duplicate()
{
    Card card;
    // A card not yet saved cannot be duplicated.
    click(&card.form, "cmdDuplica");
    QCOMPARE(card.platform.boxTexts(),
             QStringList{u8("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è "
                            "stata inserita in archivio.")});
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Warning);

    setTexts(&card.form, completeSale);
    // Saves the card at position 1 so there is a record to copy.
    click(&card.form, "cmdSalva");
    card.platform.boxes.clear();
    click(&card.form, "cmdDuplica");
    QCOMPARE(card.platform.boxTexts(),
             QStringList{u8("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\rAl "
                            "termine premere Salva per inserire la scheda in archivio.")});
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Information);
    // The copy has no position, so its save appends instead of overwriting record 1.
    QCOMPARE(card.position(), QString());
    for (const char* cleared : {"txtGiornoRit", "txtMeseRit", "txtOreRit", "txtMinutiRit"}) {
        QVERIFY2(text(&card.form, cleared).isEmpty(), cleared);
        // An index of -1 means no item is selected, not only an empty text.
        QCOMPARE(qobject_cast<QComboBox*>(control(&card.form, cleared))->currentIndex(), -1);
    }
    QCOMPARE(text(&card.form, "txtCliente"), QStringLiteral("CLIENTE PROVA"));
    // The year label stays the register's year.
    QCOMPARE(text(&card.form, "lblAnnoRit"), QStringLiteral("2016"));
    QVERIFY(hasFocus(&card.form, "txtGiornoRit"));

    // The copy needs a date again, then it is appended.
    card.platform.boxes.clear();
    click(&card.form, "cmdSalva");
    // The copy first fails the first check of the save, because its day is empty.
    QCOMPARE(card.platform.lastBox().text, u8(saveSteps[0].message));
    setTexts(&card.form, {{"txtGiornoRit", "08"}, {"txtMeseRit", "Luglio"}, {"txtOreRit", "10"}, {"txtMinutiRit", "00"}});
    click(&card.form, "cmdSalva");
    // The copy lands at position 2 and the file grows to two records.
    QCOMPARE(card.position(), QStringLiteral("2"));
    QCOMPARE(TestFiles::read(card.path).size(), 2 * SaleSize);
}

// Every showing starts on a new card of today and now in the open register's year.
void TestRegistro::showMakesANewCardOfToday()
{
    Card card;
    setTexts(&card.form, completeSale);
    // Saved, so the card has a position that the new showing must clear.
    click(&card.form, "cmdSalva");
    card.form.hide();
    card.form.show();
    // Today and now on the test clock give 12 Dicembre and 10:30, but the year label shows the
    // register's 2016, not the clock's year.
    const Controls expected = {{"txtGiornoRit", "12"}, {"txtMeseRit", "Dicembre"}, {"txtOreRit", "10"},
                               {"txtMinutiRit", "30"}, {"txtImporto", "0,00"}, {"txtCodice", ""},
                               {"txtCliente", ""}, {"lblAnnoRit", "2016"}, {"lblPosizione", ""}};
    for (const auto& [name, value] : expected) {
        QCOMPARE(text(&card.form, name), value);
    }
    QVERIFY(hasFocus(&card.form, "txtGiornoRit"));
}

void TestRegistro::todayAndNowButtons()
{
    Card card;
    // Empties date and time so the buttons can be seen filling them.
    setTexts(&card.form, {{"txtGiornoRit", ""}, {"txtMeseRit", ""}, {"txtOreRit", ""}, {"txtMinutiRit", ""}});
    // The date button fills day and month only; the hour stays empty.
    click(&card.form, "impRitiro");
    QCOMPARE(text(&card.form, "txtGiornoRit"), QStringLiteral("12"));
    QCOMPARE(text(&card.form, "txtMeseRit"), QStringLiteral("Dicembre"));
    QCOMPARE(text(&card.form, "txtOreRit"), QString());
    // The time button fills hour and minutes.
    click(&card.form, "impOraRit");
    QCOMPARE(text(&card.form, "txtOreRit"), QStringLiteral("10"));
    QCOMPARE(text(&card.form, "txtMinutiRit"), QStringLiteral("30"));
    QCOMPARE(text(&card.form, "lblAnnoRit"), QStringLiteral("2016"));
    // Neither button touches the file.
    QVERIFY(!QFile::exists(card.path));
}

void TestRegistro::emailChecksInOrder_data()
{
    // One row per entry of emailSteps, as for the save.
    addStepRows(emailSteps);
}

// Each check of the purchase confirmation in turn; nothing reaches the desktop until all pass.
void TestRegistro::emailChecksInOrder()
{
    QFETCH(int, step);
    Card card;
    playSteps(card, emailSteps, step, "cmdEmail");
    // The last step has no message, and only then one target reaches the desktop.
    QCOMPARE(card.platform.opened.size(), emailSteps[step].message ? 0 : 1);
}

void TestRegistro::emailTarget_data()
{
    QTest::addColumn<Controls>("card");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("body");
    // Pieces of the percent-encoded body that the target must contain literally.
    QTest::addColumn<QStringList>("encoded"); // pieces the target must hold as they stand

    const Controls example = {{"txtGiornoRit", "07"}, {"txtMeseRit", "Luglio"}, {"txtOreRit", "09"},
                              {"txtMinutiRit", "05"}, {"txtCliente", "CLIENTE PROVA"}, {"txtCodice", "A12"},
                              {"txtImporto", "150,00"}, {"txtDescrizione", "Divano"},
                              {"txtEmail", "cliente@posta.it"}};
    QTest::newRow("example card")
        << example << "cliente@posta.it"
        << "Gentile Sig. CLIENTE PROVA, con la presente le confermiamo la corretta registrazione del suo acquisto "
           "effettuato in data 07 Luglio 2016 alle ore 09:05 relativo all'articolo con codice n. A12 al prezzo "
           "convenuto di euro 150,00 con le seguenti caratteristiche: Divano. Ringraziandola per la preferenza "
           "accordataci, le porgiamo cordiali saluti."
        << QStringList{"mailto:cliente@posta.it?subject=Conferma%20acquisto&body=Gentile%20Sig.%20CLIENTE%20PROVA%2C"};

    // The added entries come after the example's entries for the same controls; the expected body
    // holds the added values, so later entries are the ones the card ends with.
    Controls special = example;
    // The blanks around the name do not reach the body, which holds it trimmed.
    special.push_back({"txtCliente", u8(" Niccolò D'Amico & Figli ")});
    special.push_back({"txtDescrizione", "Tavolo #3, 100% noce"});
    special.push_back({"txtCodice", "A&B?"});
    QTest::newRow("ampersand, number sign and an accented name")
        << special << "cliente@posta.it"
        << u8("Gentile Sig. Niccolò D'Amico & Figli, con la presente le confermiamo la corretta registrazione del "
              "suo acquisto effettuato in data 07 Luglio 2016 alle ore 09:05 relativo all'articolo con codice n. "
              "A&B? al prezzo convenuto di euro 150,00 con le seguenti caratteristiche: Tavolo #3, 100% noce. "
              "Ringraziandola per la preferenza accordataci, le porgiamo cordiali saluti.")
        << QStringList{"Niccol%C3%B2%20D%27Amico%20%26%20Figli", "A%26B%3F", "Tavolo%20%233%2C%20100%25%20noce"};
}

// The mailto: target: the address, the subject and the nineteen pieces of the body, encoded so
// that the mail program reads back exactly that body.
void TestRegistro::emailTarget()
{
    QFETCH(Controls, card);
    QFETCH(QString, address);
    QFETCH(QString, body);
    QFETCH(QStringList, encoded);
    Card sale;
    setTexts(&sale.form, card);
    click(&sale.form, "cmdEmail");
    QVERIFY(sale.platform.boxes.isEmpty());
    QCOMPARE(sale.platform.opened.size(), 1);
    const QString target = sale.platform.opened.front();
    // Address, then the subject with its blank encoded, then the body parameter.
    const QString head = QStringLiteral("mailto:") + address + QStringLiteral("?subject=Conferma%20acquisto&body=");
    QVERIFY2(target.startsWith(head), qPrintable(target));
    // Everything after the head is the encoded body.
    const QString encodedBody = target.mid(head.size());
    // A raw & would start another parameter, a # would start a fragment and a blank would end the
    // URL, so any of them would cut the body short.
    QVERIFY2(!encodedBody.contains(u'&') && !encodedBody.contains(u'#') && !encodedBody.contains(u' '),
             qPrintable(encodedBody));
    // Decoding the body gives back the expected text exactly, accented letters included.
    QCOMPARE(QUrl::fromPercentEncoding(encodedBody.toLatin1()), body);
    for (const QString& piece : encoded) {
        QVERIFY2(target.contains(piece), qPrintable(piece));
    }
    // The desktop reads it as the same mailto: address.
    const QUrl url = Platform::desktopUrl(target);
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), address);
}

void TestRegistro::summariesGetTheOpenYear_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("dialog");
    QTest::addColumn<bool>("showsYear");
    // The dialog kind travels as an int column and is turned back into an EntryDialog in the test.
    QTest::newRow("daily") << QByteArray("cmdRiepGiornaliero") << int(EntryDialog::DailySales) << true;
    QTest::newRow("monthly") << QByteArray("cmdRiepMensile") << int(EntryDialog::MonthlySales) << true;
    QTest::newRow("yearly, no selection panel") << QByteArray("cmdRiepAnnuale") << int(EntryDialog::YearlySales)
                                                << false;
}

// The summaries live with the statistics: the card opens the installed one, owned by the card, with
// the open year file and its year.
void TestRegistro::summariesGetTheOpenYear()
{
    QFETCH(QByteArray, command);
    QFETCH(int, dialog);
    QFETCH(bool, showsYear);
    Card card;
    // Set before the press, because the factory reads it when the card creates the summary.
    summaryShowsYear = showsYear;
    EntryDialogs::install(EntryDialog(dialog), &makeSummaryStandIn);
    QStringList seen;
    // Runs on each dialog the card shows; collects every label as name=text in child order.
    card.platform.dialogDriver = [&](QDialog* shown) {
        QCOMPARE(shown->parent(), &card.form);
        for (const QLabel* label : shown->findChildren<QLabel*>()) {
            seen << label->objectName() + u'=' + label->text();
        }
    };
    click(&card.form, command.constData());
    EntryDialogs::install(EntryDialog(dialog), nullptr);

    // The card fills the file path, the record year label and, when the panel has one, the
    // selection year, all from the open 2016 register.
    QStringList expected = {QStringLiteral("lblFile=") + card.path, QStringLiteral("lblAnnoRit=2016")};
    if (showsYear) {
        expected << QStringLiteral("lblAnno=2016");
    }
    QCOMPARE(seen, expected);
}

void TestRegistro::commandsOpenTheirDialogs_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("quantity");
    // The search and the import get the tag "registro"; the export gets none, so its shownTag
    // stays empty.
    QTest::newRow("search") << QByteArray("cmdTrova") << "TfrmTrovaRegistro" << "registro" << "";
    QTest::newRow("export") << QByteArray("cmdEsporta") << "TfrmExpRegistro" << "" << "";
    QTest::newRow("warehouse import") << QByteArray("impArticolo") << "TfrmImportaMagazzino" << "registro" << "1";
}

// The search and the warehouse import are told that the sale card opened them; the import starts
// from a quantity of 1.
void TestRegistro::commandsOpenTheirDialogs()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, dialog);
    QFETCH(QString, tag);
    QFETCH(QString, quantity);
    Card card;
    QString shownTag;
    QString shownQuantity;
    // Dialogs without lblMemory or txtQuant leave the strings empty, which the rows expect for
    // those dialogs.
    card.platform.dialogDriver = [&](QDialog* opened) {
        if (auto* memory = opened->findChild<QLabel*>(QStringLiteral("lblMemory"))) {
            shownTag = memory->text();
        }
        if (auto* edit = opened->findChild<QLineEdit*>(QStringLiteral("txtQuant"))) {
            shownQuantity = edit->text();
        }
    };
    click(&card.form, command.constData());
    // Exactly one dialog is opened, and no box appears.
    QCOMPARE(card.platform.dialogClasses, QStringList{dialog});
    QCOMPARE(shownTag, tag);
    QCOMPARE(shownQuantity, quantity);
    QVERIFY(card.platform.boxes.isEmpty());
}

// The customer picker and the fiscal-code check live with the customers: the card opens them
// through the openers the program installs.
void TestRegistro::customerPickerAndFiscalCodeCheck()
{
    Card card;
    ArchiveDialogs::install({
        .check = [](QWidget* owner, ArchiveDialogs::Check check, const QString& code) {
            QCOMPARE(check, ArchiveDialogs::Check::FiscalCode);
            standIn.calls << owner->objectName() + u'=' + code;
        },
        .picker = [](QWidget* owner, ArchiveDialogs::Picker picker, const QString& tag) {
            QCOMPARE(picker, ArchiveDialogs::Picker::Customers);
            standIn.calls << owner->objectName() + u':' + tag;
        },
    });
    // The blanks around the code do not reach the check, which receives "01234567890".
    setText(&card.form, "txtCodFisc", QStringLiteral(" 01234567890 "));
    click(&card.form, "impCliente");
    click(&card.form, "btnCodFisc");
    ArchiveDialogs::install({});
    // Calls in press order: the picker with the card's tag, then the check with the trimmed code.
    QCOMPARE(standIn.calls, (QStringList{"frmRegistro:registro", "frmRegistro=01234567890"}));
}

// A customer picked for the sale card fills the customer's fields and the payment method; the
// card keeps its position, so the next save overwrites the record shown.
void TestRegistro::pickedCustomerKeepsThePosition()
{
    Card card;
    // One record at position 1 with an older customer.
    TestFiles::write(card.path, sale({{"GiornoRit", "01"}, {"MeseRit", "Marzo"}, {"AnnoRit", "2016"},
                                      {"OreRit", "08"}, {"MinutiRit", "15"}, {"Codice", "P1"}, {"Tipologia", "T"},
                                      {"Cliente", "Vecchio"}, {"CodFisc", "VCC"}}));
    click(&card.form, "cmdPrimo");
    // A customer record in the customers' layout; Estremi is expected in the payment field and
    // Note is not copied.
    Record customer(Layouts::cliente());
    customer.setText("Cliente", u"Rossi Anna");
    customer.setText("CodFisc", u"RSSNNA80A41H501X");
    customer.setText("Zona", u"Nord");
    customer.setText("Email", u"anna@posta.it");
    customer.setText("TelCel", u"333");
    customer.setText("Recapito", u"Sera");
    customer.setText("Estremi", u"Bonifico");
    customer.setText("Note", u"non copiato");
    // The padded tag still reaches the card; the number 9 does not move the card, which stays at
    // position 1.
    QVERIFY(CallerTags::write(CallerDialog::CustomerPicker, u" registro ", customer, 9));
    const Controls expected = {{"txtCliente", "Rossi Anna"}, {"txtCodFisc", "RSSNNA80A41H501X"}, {"txtZona", "Nord"},
                               {"txtEmail", "anna@posta.it"}, {"txtTelCel", "333"}, {"txtRecapito", "Sera"},
                               {"txtPagamento", "Bonifico"}, {"txtNote", ""}, {"lblPosizione", "1"}};
    for (const auto& [name, value] : expected) {
        QCOMPARE(text(&card.form, name), value);
    }
    // Overwrites record 1 instead of appending, so the file stays one record long.
    click(&card.form, "cmdSalva");
    const QByteArray stored = TestFiles::read(card.path);
    QCOMPARE(stored.size(), SaleSize);
    // The customer slot holds length byte 10 and the ten characters of the picked name.
    QCOMPARE(stored.mid(RecordBuilder::slot(RecordBuilder::vendita, "Cliente").offset, 11), "\x0aRossi Anna");
}

// A pick of the sales search loads the whole record with its year and position.
void TestRegistro::saleSearchPickLoadsTheRecord()
{
    Card card;
    // A sale record in the sales layout, built from the test bytes.
    const Record record(Layouts::vendita(), sale({{"GiornoRit", "05"}, {"MeseRit", "Maggio"}, {"AnnoRit", "2016"},
                                                  {"Codice", "Z9"}, {"Cliente", "Verdi"}}));
    // The file is empty, yet the card shows position 4: for a search pick the position comes with
    // the pick.
    QVERIFY(CallerTags::write(CallerDialog::SalesSearch, u"registro", record, 4));
    QCOMPARE(text(&card.form, "lblPosizione"), QStringLiteral("4"));
    QCOMPARE(text(&card.form, "txtCodice"), QStringLiteral("Z9"));
    QCOMPARE(text(&card.form, "txtMeseRit"), QStringLiteral("Maggio"));
}

void TestRegistro::closeReturnsToTheStartScreen()
{
    Card card;
    QWidget startScreen;
    // The launcher is the form cmdEsci returns to.
    setLauncher(&startScreen);
    click(&card.form, "cmdEsci");
    QVERIFY(startScreen.isVisible());
    QVERIFY(!card.form.isVisible());
    // Reset before the local start screen is destroyed.
    setLauncher(nullptr);
}

void TestRegistro::helpText()
{
    Card card;
    QString title;
    int paragraphs = 0;
    // Reads the title and counts paragraphs of the help text, split on blank lines.
    card.platform.dialogDriver = [&](QDialog* viewer) {
        title = viewer->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
        paragraphs = int(viewer->findChild<QWidget*>(QStringLiteral("txtGuida"))->property("plainText")
                             .toString()
                             .split(QStringLiteral("\n\n"))
                             .size());
    };
    click(&card.form, "cmdGuida");
    QCOMPARE(card.platform.dialogClasses, QStringList{"TfrmGuida"});
    QCOMPARE(title, QStringLiteral("Applicazione Registro vendite."));
    // Nine paragraphs separated by blank lines.
    QCOMPARE(paragraphs, 9);
}

// The card's own tables against the card: every control, every field through a saved record, the
// ring and the hints.
void TestRegistro::tablesWalkedByTheHarness()
{
    Card card;
    // The callback fills the list fields with items and the labels with what the save composes, so
    // that a record can pass the save.
    CardHarness::walkTheTables(card.form, [&card] {
        // The list fields hold items, the labels what the save composes from them.
        setTexts(&card.form, {{"txtGiornoRit", "07"}, {"txtMeseRit", "Luglio"}, {"txtOreRit", "09"},
                              {"txtMinutiRit", "30"}, {"lblAnnoRit", "2016"}, {"lblDataRit", "07/07/2016"},
                              {"lblOraRit", "09:30"}});
    });
    // The walk ends with exactly one record in the file.
    QCOMPARE(TestFiles::read(card.path).size(), SaleSize);
}

// Tab goes the way Return does: from the date and time on to the article and the customer.
void TestRegistro::tabFollowsTheRing()
{
    Card card;
    // Key clicks only move the focus in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&card.form));
    control(&card.form, "txtGiornoRit")->setFocus();
    // Tab goes from the day through month, hour and minutes to code and type, one control per
    // press.
    for (const char* next : {"txtMeseRit", "txtOreRit", "txtMinutiRit", "txtCodice", "txtTipologia"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(hasFocus(&card.form, next), next);
    }
}

// Builds the application and runs every private slot; the moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_MAIN(TestRegistro)
#include "tst_registro.moc"
