/*
 * Drives the customer card form TfrmClienti through the Card fixture: controls and captions,
 * layout, the bytes of saved records, navigation, saving and its warnings, key filtering, the
 * focus ring, hints, and the dialogs the card opens or fills. Each test builds a fresh Card whose
 * platform object records message boxes, opened URLs, previews and shown dialog classes, and whose
 * path names Clienti.pro in the data folder. Tests write fixture records there with TestFiles,
 * click commands, then read the file back and compare bytes at offsets taken from RecordBuilder.
 * The storedFields table ties each control to its caption and, through slotOf, to its record slot.
 * Global hooks (FileOpSeam, the launcher, installed entry dialogs) are set and cleared within the
 * test that uses them.
 */
#include "common/core/layouts.h"
#include "common/core/recordfile.h"
#include "common/ui/cardengine.h"
#include "common/ui/commandbutton.h"
#include "common/ui/entrydialogs.h"
#include "common/ui/launcher.h"
#include "customers/clienti.h"
#include "support/cardharness.h"
#include "support/customerrecords.h"
#include "support/deathtest.h"
#include "support/files.h"
#include "support/showncard.h"
#include "support/testplatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every saved card takes this many bytes, so an archive of n cards is n * recordSize bytes long.
constexpr int recordSize = CustomerRecords::Size;

// The card's controls of the stored fields, in record order, with their captions. Each control is
// named after its field behind a three-letter kind (txt, chk, lbl); the field's offset and capacity
// come from the hand-written slot table of the record builder.
struct StoredControl {
    // The control's object name; its first three characters are the kind, the rest is the field
    // name in the record layout.
    const char* control;
    // A null caption marks a hidden label; everyControlRoundTrips then expects a hidden QLabel
    // instead of an edit.
    const char* caption; // UTF-8; nullptr for the hidden labels
};

// Walked by everyControlRoundTrips and showMakesANewCard, so a control added to the card's record
// must be added here too.
const StoredControl storedFields[] = {
    {"txtCliente", "Cognome e nome:"},
    {"txtDataNasc", "Data di nascita:"},
    {"txtComuneNasc", "Comune di nascita:"},
    {"txtProvNasc", "Prov."},
    {"txtSesso", "Sesso:"},
    {"txtRecapito", "Recapito preferenziale:"},
    {"txtIndirizzoRes", "Residente in Via / Piazza e numero civico:"},
    {"txtProvRes", "Prov."},
    {"txtComuneRes", "Comune di residenza:"},
    {"txtCapRes", "CAP:"},
    {"txtEstremi", "Modalità di pagamento:"},
    {"txtTelCasa", "Tel. casa:"},
    {"txtTelUff", "Tel. ufficio:"},
    {"txtTelCel", "Tel. cellulare:"},
    {"txtFax", "Fax:"},
    {"txtEmail", "E-mail:"},
    {"txtCodFisc", "Codice fiscale:"},
    {"txtCarta", "Carta di credito n."},
    {"txtScadeCarta", "Scadenza:"},
    {"txtPartitaIva", "Partita IVA:"},
    {"txtIban", "IBAN:"},
    {"txtDocumento", "Estremi documento:"},
    {"txtOccupazione", "Occupazione:"},
    {"txtCivile", "Stato civile:"},
    {"txtTitoli", "Titoli e qualifiche:"},
    {"txtProdotti", "Prodotti o servizi di interesse:"},
    {"txtZona", "Zona di appartenenza:"},
    {"txtQuestioni", "Questioni in sospeso:"},
    {"txtNote", "Note:"},
    {"chkRicontatta", "Da ricontattare"},
    {"lblFile01", nullptr},
    {"lblFile02", nullptr},
    {"lblFile03", nullptr},
    {"lblDesc01", nullptr},
    {"lblDesc02", nullptr},
    {"lblDesc03", nullptr},
};

// Looks up the customer layout's slot by field name, e.g. "Zona", giving the offset of its length
// byte and the number of characters it holds.
const RecordBuilder::Slot& slotOf(const char* field)
{
    return RecordBuilder::slot(RecordBuilder::cliente, field);
}

// The slot of a control's field: the control's name without its three-letter kind.
const RecordBuilder::Slot& slotOf(const StoredControl& field)
{
    // Pointer arithmetic drops the three-letter kind: "txtZona" becomes "Zona", "lblFile01"
    // becomes "File01".
    return slotOf(field.control + 3);
}

// Compared word for word with the message box text, the "\n\r\n\r" included.
const char* const accessText = "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di "
                               "possedere i privilegi di scrittura nella cartella di installazione del programma.";
// Shown when a navigation command finds no records.
const char* const emptyText = "L'archivio non contiene nessuna scheda.";
const char* const insertedText = "La scheda corrente è stata inserita in archivio.";
const char* const changedText = "Le modifiche apportate alla scheda corrente sono state salvate in archivio.";
// The two warnings come in this order: the name is checked before the fiscal code.
const char* const nameWarning = "Attenzione: per salvare la scheda è necessario indicare il nome del cliente.";
const char* const codeWarning = "Attenzione: per salvare la scheda è necessario indicare il codice fiscale del cliente.";

// Builds count records with Cliente set to "Cliente 1", "Cliente 2", ... and CodFisc to "CF1",
// ...; the navigation test reads the name back to see which record was loaded.
QByteArray numbered(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        bytes += CustomerRecords::bytes({{"Cliente", "Cliente " + QString::number(i)}, {"CodFisc", "CF" + QString::number(i)}});
    }
    return bytes;
}

// The expected texts hold accented letters written as UTF-8, so they go through fromUtf8 rather
// than the Latin-1 conversion.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// The customer card as the start screen shows it.
struct Card : ShownCard<TfrmClienti> {
    // Each Card computes the archive path from its own platform's data folder, so files written by
    // one test do not reach another.
    QString path = platform.dataPath(QStringLiteral("Clienti.pro"));

    // Sends a real key event, so the focus-ring handling in the form runs as it would for a user.
    void pressReturnIn(QWidget* widget) const { QTest::keyClick(widget, Qt::Key_Return); }
};

} // namespace

// Every slot builds its own Card, so no slot depends on another's screen or archive.
class TestClienti : public QObject
{
    Q_OBJECT

private slots:
    void everyControlRoundTrips_data();
    void everyControlRoundTrips();
    void windowAndLayout();
    void codesShowWholeAndSectionsKeepTheirHeight();
    void storedBytesOfOneCard();
    void navigation_data();
    void navigation();
    void saveNewThenChanged();
    void mandatoryFieldsInOrder();
    void duplicateFiscalCodesBothStored();
    void failedSaveKeepsThePosition();
    void readOnlyFolderLosesNothing();
    void keysOfTheCard();
    void codeTextLongerThanTheField();
    void focusRing();
    void hints();
    void everyCommandHasItsHint_data();
    void everyCommandHasItsHint();
    void showMakesANewCard();
    void closeReturnsToTheStartScreen();
    void folderAndEmail();
    void commandsOpenTheirDialogs_data();
    void commandsOpenTheirDialogs();
    void handsOverToOtherArchives_data();
    void handsOverToOtherArchives();
    void fiscalCodeOfDigitsOpensTheVatCheck();
    void printPreviewAndPdfOfTheCard();
    void helpOpensTheViewer();
    void typedInterface();
    void tablesWalkedByTheHarness();
};

// One row per storedFields entry, named after its control; the row carries only the index into the
// table.
void TestClienti::everyControlRoundTrips_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(storedFields)); ++i) {
        QTest::newRow(storedFields[i].control) << i;
    }
}

// Each control of the table exists with its kind, caption and typing limit, and its text goes to
// its own bytes of the record and comes back.
void TestClienti::everyControlRoundTrips()
{
    // The slot and the control both come from the same table row, so a mismatch between control
    // name and record field shows here.
    QFETCH(int, index);
    const StoredControl& field = storedFields[index];
    const RecordBuilder::Slot& slot = slotOf(field);
    Card card;
    QWidget* control = card.find(field.control);
    QVERIFY(control);
    const QString name = QString::fromLatin1(field.control);

    // The check box has no typed text: it is checked, saved, cleared by cmdNuovo and reloaded by
    // cmdPrimo.
    if (name.startsWith(QLatin1String("chk"))) {
        auto* check = qobject_cast<QCheckBox*>(control);
        QVERIFY(check);
        QCOMPARE(check->text(), u8(field.caption));
        // A name and a fiscal code are filled first because saving refuses a card without them
        // (see mandatoryFieldsInOrder).
        card.setText("txtCliente", QStringLiteral("Rossi"));
        card.setText("txtCodFisc", QStringLiteral("RSS"));
        check->setChecked(true);
        card.click("cmdSalva");
        // The flag's slot holds a length byte of 2 and then its text, the same bytes
        // storedBytesOfOneCard expects for a checked box.
        QCOMPARE(TestFiles::read(card.path).mid(slot.offset, 3), QByteArray("\x02S\xEC"));
        card.click("cmdNuovo");
        QVERIFY(!check->isChecked());
        // cmdPrimo reloads record 1, the only one saved, which must bring the tick back.
        card.click("cmdPrimo");
        QVERIFY(check->isChecked());
        return;
    }

    // Text controls are line edits or the editable province combos; each must have a label whose
    // buddy is the control.
    if (field.caption) {
        QVERIFY(name.startsWith(QLatin1String("txt")));
        QVERIFY(qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control));
        const auto captions = card.form.findChildren<QLabel*>();
        const auto caption = std::find_if(captions.begin(), captions.end(),
                                          [control](QLabel* label) { return label->buddy() == control; });
        QVERIFY(caption != captions.end());
        QCOMPARE((*caption)->text(), u8(field.caption));
        // The typing limit is the field's capacity.
        QTest::keyClicks(control, QString(slot.capacity + 1, QLatin1Char('7')));
        QCOMPARE(card.text(field.control), QString(slot.capacity, QLatin1Char('7')));
        // Clears the typed digits so the round trip below starts from an empty card.
        card.click("cmdNuovo");
    } else {
        QVERIFY(qobject_cast<QLabel*>(control));
        // The hidden labels are filled only by code, so only hiding and the round trip are
        // checked.
        QVERIFY(control->isHidden());
    }

    // A text unique to the control, e.g. "txtZona-txtZona-...", cut to the slot's capacity so a
    // long field is filled to its limit.
    const QString value = QString(name + QLatin1Char('-')).repeated(20).left(slot.capacity);
    // The mandatory fields are filled only when they are not the control under test, so its own
    // value is not overwritten.
    if (name != QLatin1String("txtCliente")) {
        card.setText("txtCliente", QStringLiteral("Rossi"));
    }
    if (name != QLatin1String("txtCodFisc")) {
        card.setText("txtCodFisc", QStringLiteral("RSS"));
    }
    card.setText(field.control, value);
    card.click("cmdSalva");
    // The card had no position yet, so the save must be reported as an insertion.
    QCOMPARE(card.platform.lastBox().text, u8(insertedText));
    const QByteArray stored = TestFiles::read(card.path);
    QCOMPARE(stored.size(), recordSize);
    // The first byte of the slot holds the text's length; the characters follow from offset + 1.
    QCOMPARE(int(quint8(stored[slot.offset])), value.size());
    QCOMPARE(stored.mid(slot.offset + 1, value.size()), value.toLatin1());

    card.click("cmdNuovo");
    // cmdNuovo must empty the control; the value coming back afterwards can then only come from
    // the file.
    QCOMPARE(card.text(field.control), QString());
    card.click("cmdPrimo");
    QCOMPARE(card.text(field.control), value);
}

// Checks the title, the maximised state, the five sections, the province lists and the order of
// the command buttons.
void TestClienti::windowAndLayout()
{
    Card card;
    QCOMPARE(card.form.windowTitle(), QStringLiteral(" Morvane - Anagrafica Clienti"));
    QVERIFY(card.form.windowState() & Qt::WindowMaximized);
    QCOMPARE(card.form.findChildren<QGroupBox*>().size(), 5);

    // The province lists: 112 codes from AG to VV, nothing selected on a new card.
    for (const char* name : {"txtProvNasc", "txtProvRes"}) {
        auto* combo = card.find<QComboBox>(name);
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->count(), 112);
        QCOMPARE(combo->itemText(0), QStringLiteral("AG"));
        QCOMPARE(combo->itemText(56), QStringLiteral("MI"));
        QCOMPARE(combo->itemText(111), QStringLiteral("VV"));
        // -1 means no province is selected on a new card.
        QCOMPARE(combo->currentIndex(), -1);
    }

    // The command column from top to bottom, and the navigation strip from left to right.
    const char* const column[] = {"cmdNuovo", "cmdSalva", "cmdCartella", "cmdFile", "cmdTrova", "cmdAnteprima",
                                  "cmdStampa", "cmdPDF", "cmdRicontatta", "cmdEsporta", "cmdGuida", "cmdEsci"};
    const char* const words[] = {"Nuovo", "Salva", "Apri cartella", "Allega file", "Trova", "Anteprima",
                                 "Stampa", "Crea PDF", "Da ricontattare", "Esporta archivio", "Guida", "Esci"};
    // Starts at -1 so the first button passes; each later button must sit strictly lower than the
    // one before.
    int y = -1;
    for (std::size_t i = 0; i < std::size(column); ++i) {
        auto* button = card.find<CommandButton>(column[i]);
        QVERIFY2(button, column[i]);
        QCOMPARE(button->text(), QString::fromLatin1(words[i]));
        // Maps to form coordinates so buttons in different containers are compared on one scale.
        const int top = button->mapTo(&card.form, QPoint()).y();
        QVERIFY2(top > y, column[i]);
        y = top;
    }
    int x = -1;
    for (const char* name : {"cmdPrimo", "cmdIndietro", "lblPosizione", "cmdAvanti", "cmdUltimo"}) {
        const int left = card.find(name)->mapTo(&card.form, QPoint()).x();
        QVERIFY2(left > x, name);
        x = left;
    }
    y = -1;
    const char* const pushButtons[] = {"btnVendita", "btnRiepVendite", "btnAppuntamento"};
    const char* const captions[] = {"Nuova vendita", "Riepilogo vendite", "Nuovo appuntamento"};
    for (std::size_t i = 0; i < std::size(pushButtons); ++i) {
        auto* button = card.find<QPushButton>(pushButtons[i]);
        QVERIFY2(button, pushButtons[i]);
        QCOMPARE(button->text(), QString::fromLatin1(captions[i]));
        const int top = button->mapTo(&card.form, QPoint()).y();
        QVERIFY(top > y);
        y = top;
    }
    for (const char* name : {"btnCodFisc", "btnPartitaIva", "btnCarta", "btnIban", "btnEmail"}) {
        QVERIFY2(card.find<CommandButton>(name), name);
    }
    // The status strip's text on a new card.
    QCOMPARE(card.find<QLabel>("panInfo")->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
}

// From the smallest window to a maximised one: a full fiscal code, VAT number and IBAN fit their
// edits, and the spare height stays below the sections instead of stretching the last one.
void TestClienti::codesShowWholeAndSectionsKeepTheirHeight()
{
    Card card;
    // Leaves the maximised state so the resize calls below set the size.
    card.form.setWindowState(Qt::WindowNoState);
    const std::pair<const char*, QString> codes[] = {
        {"txtCodFisc", QStringLiteral("MRTMWW91D08F205J")},
        {"txtPartitaIva", QStringLiteral("01234567890")},
        {"txtIban", QStringLiteral("IT60X0542811101000000123456")},
    };
    for (const QSize size : {card.form.minimumSizeHint(), QSize(1600, 1000)}) {
        card.form.resize(size);
        // Applies the layout at once, so the widths read below belong to the size just set.
        card.form.layout()->activate();
        for (const auto& [name, code] : codes) {
            QLineEdit* edit = card.edit(name);
            // The frame and the edit's own margins take a few pixels on each side.
            QVERIFY2(edit->fontMetrics().horizontalAdvance(code) <= edit->width() - 12, name);
        }
        auto* questions = card.find<QGroupBox>("grpQuestioni");
        // A section no taller than its size hint was not stretched to take the spare height; the
        // window height is the failure message.
        QVERIFY2(questions->height() <= questions->sizeHint().height(), qPrintable(QString::number(size.height())));
    }
}

// One saved card checked byte by byte against offsets written by hand: trimmed and cut texts,
// the flag, an attachment, a character Windows-1252 cannot hold, zero bytes everywhere else.
void TestClienti::storedBytesOfOneCard()
{
    // The name has blanks on both sides, the province is lower case, the fiscal code runs to 40
    // characters and the notes hold a character outside Windows-1252.
    Card card;
    card.setText("txtCliente", QStringLiteral("  Rossi Mario  "));
    // Set by code without leaving the control, so the lower-case text is stored as it is (contrast
    // keysOfTheCard).
    card.setText("txtProvRes", QStringLiteral("mi"));
    card.setText("txtCodFisc", QStringLiteral("RSSMRA80A01H501UXXXXXXXXXXXXXXXXXXXXXXXX"));
    // ł cannot be stored in Windows-1252 and becomes '?', while à and € are kept.
    card.setText("txtNote", QString::fromUtf8("Città \u0142 €"));
    card.find<QCheckBox>("chkRicontatta")->setChecked(true);
    AttachmentSlots attached;
    attached.files[0] = QStringLiteral("/doc/contratto.pdf");
    attached.descriptions[2] = QStringLiteral("Contratto");
    // Attachments reach the record through the hidden labels File01 and Desc03.
    card.form.setAttachments(attached);
    card.click("cmdSalva");

    // Every field not named here is expected as zero bytes, so any stray byte in the record fails
    // the comparison.
    const QByteArray expected = CustomerRecords::bytes({{"Cliente", "Rossi Mario"},
                                                        {"ProvRes", "mi"},
                                                        {"CodFisc", "RSSMRA80A01H501U"},
                                                        {"Note", QStringLiteral("Citt\u00e0 ? \u20ac")},
                                                        {"Ricontatta", QStringLiteral("S\u00ec")},
                                                        {"File01", "/doc/contratto.pdf"},
                                                        {"Desc03", "Contratto"}});
    QCOMPARE(TestFiles::read(card.path), expected);
    // The screen keeps what was typed.
    QCOMPARE(card.text("txtCliente"), QStringLiteral("  Rossi Mario  "));
    // The stored code is cut to 16 characters, but the edit still holds all 40.
    QCOMPARE(card.text("txtCodFisc").size(), 40);
    QCOMPARE(card.text("txtNote"), QString::fromUtf8("Città \u0142 €"));
}

// Each row gives the number of records in the archive, the position loaded first (empty for a new
// card), the step, the position expected after it, and whether the empty-archive notice appears.
void TestClienti::navigation_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("emptyNotice");

    using S = CardEngine::Step;
    QTest::newRow("first, empty archive") << 0 << "" << int(S::First) << "" << true;
    QTest::newRow("previous, empty archive") << 0 << "" << int(S::Previous) << "" << true;
    QTest::newRow("next, empty archive") << 0 << "" << int(S::Next) << "" << true;
    QTest::newRow("last, empty archive") << 0 << "" << int(S::Last) << "" << true;
    // With no records in the file, a loaded position 3 is cleared by Next but kept by First; both
    // show the notice.
    QTest::newRow("next on 3, archive emptied: position cleared") << 0 << "3" << int(S::Next) << "" << true;
    QTest::newRow("first on 3, archive emptied: position kept") << 0 << "3" << int(S::First) << "3" << true;
    // Previous from record 1 does nothing at all, not even the notice, whether or not the archive
    // is empty.
    QTest::newRow("previous on 1, archive emptied: nothing") << 0 << "1" << int(S::Previous) << "1" << false;
    QTest::newRow("previous on 1: nothing") << 3 << "1" << int(S::Previous) << "1" << false;
    QTest::newRow("next on the last: nothing") << 3 << "3" << int(S::Next) << "3" << false;
    QTest::newRow("next on a new card: record 1") << 3 << "" << int(S::Next) << "1" << false;
    QTest::newRow("previous on a new card: record 1") << 3 << "" << int(S::Previous) << "1" << false;
    QTest::newRow("last on one record") << 1 << "" << int(S::Last) << "1" << false;
    QTest::newRow("first from 3") << 3 << "3" << int(S::First) << "1" << false;
    QTest::newRow("last from 1") << 3 << "1" << int(S::Last) << "3" << false;
    QTest::newRow("next from 1") << 3 << "1" << int(S::Next) << "2" << false;
    QTest::newRow("previous from 3") << 3 << "3" << int(S::Previous) << "2" << false;
}

void TestClienti::navigation()
{
    QFETCH(int, records);
    QFETCH(QString, start);
    QFETCH(int, step);
    QFETCH(QString, expected);
    QFETCH(bool, emptyNotice);
    Card card;
    if (records > 0) {
        TestFiles::write(card.path, numbered(records));
    }
    if (!start.isEmpty()) {
        // Loads an empty record at the start position, so the card shows that position without
        // reading the archive.
        card.form.loadRecord(Record(Layouts::cliente()), start.toInt());
    }
    // A marker text: it is replaced only if a record is loaded.
    card.setText("txtCliente", QStringLiteral("sullo schermo"));
    const char* const buttons[] = {"cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo"};
    card.click(buttons[step]);

    QCOMPARE(card.position(), expected);
    if (emptyNotice) {
        QCOMPARE(card.platform.boxTexts(), QStringList{u8(emptyText)});
        QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Information);
    } else {
        QCOMPARE(card.platform.boxTexts(), QStringList());
    }
    // The card moved when the position changed to a non-empty one; e.g. "next from 1" expects 2,
    // so the name becomes "Cliente 2" from numbered.
    const bool moved = expected != start && !expected.isEmpty();
    QCOMPARE(card.text("txtCliente"), moved ? QStringLiteral("Cliente ") + expected : QStringLiteral("sullo schermo"));
    // The archive file must exist afterwards even when no record was written, with a size of
    // records * recordSize, zero for the empty cases.
    QVERIFY(QFile::exists(card.path));
    QCOMPARE(TestFiles::read(card.path).size(), records * recordSize);
}

// First save appends after 12 fixture records, giving position 13; the second save of the same
// card rewrites record 13 in place.
void TestClienti::saveNewThenChanged()
{
    Card card;
    TestFiles::write(card.path, numbered(12));
    card.setText("txtCliente", QStringLiteral("Verdi Anna"));
    card.setText("txtCodFisc", QStringLiteral("VRDNNA"));
    card.click("cmdSalva");
    // A new card is appended, so its position is the old count plus one.
    QCOMPARE(card.position(), QStringLiteral("13"));
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(insertedText)});
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Information);
    QCOMPARE(TestFiles::read(card.path).size(), 13 * recordSize);

    card.setText("txtZona", QStringLiteral("Nord"));
    card.click("cmdSalva");
    QCOMPARE(card.position(), QStringLiteral("13"));
    QCOMPARE(card.platform.lastBox().text, u8(changedText));
    const QByteArray stored = TestFiles::read(card.path);
    QCOMPARE(stored.size(), 13 * recordSize);
    // Record 13 starts at 12 * recordSize; the Zona slot holds length 4 and then "Nord".
    QCOMPARE(stored.mid(12 * recordSize + slotOf("Zona").offset, 5), QByteArray("\x04Nord"));
    // The 12 records before it must be untouched.
    QCOMPARE(stored.left(12 * recordSize), numbered(12));
}

void TestClienti::mandatoryFieldsInOrder()
{
    Card card;
    // A name of blanks only counts as missing.
    card.setText("txtCliente", QStringLiteral("   "));
    card.edit("txtNote")->setFocus();
    card.click("cmdSalva");
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(nameWarning)});
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Warning);
    // Focus goes to the missing field even though it was elsewhere before the click.
    QCOMPARE(card.form.focusWidget(), card.edit("txtCliente"));

    card.setText("txtCliente", QStringLiteral("Rossi"));
    // A blank and a tab count as a missing fiscal code too.
    card.setText("txtCodFisc", QStringLiteral(" \t"));
    card.click("cmdSalva");
    QCOMPARE(card.platform.lastBox().text, u8(codeWarning));
    QCOMPARE(card.form.focusWidget(), card.edit("txtCodFisc"));
    // A refused save must not create the archive file.
    QVERIFY(!QFile::exists(card.path));
    QCOMPARE(card.position(), QString());
}

// The same fiscal code on two cards is stored twice, with no check for duplicates.
void TestClienti::duplicateFiscalCodesBothStored()
{
    Card card;
    for (const char* name : {"Rossi", "Rossi bis"}) {
        // cmdNuovo before each card makes the second save insert a new record instead of changing
        // the first.
        card.click("cmdNuovo");
        card.setText("txtCliente", QString::fromLatin1(name));
        card.setText("txtCodFisc", QStringLiteral("RSSMRA80A01H501U"));
        card.click("cmdSalva");
    }
    QCOMPARE(card.position(), QStringLiteral("2"));
    QCOMPARE(card.platform.boxTexts(), (QStringList{u8(insertedText), u8(insertedText)}));
    const QByteArray stored = TestFiles::read(card.path);
    const int codFisc = slotOf("CodFisc").offset;
    // 17 bytes: the length byte and the 16 code characters, equal in records 1 and 2.
    QCOMPARE(stored.mid(codFisc, 17), stored.mid(recordSize + codFisc, 17));
}

void TestClienti::failedSaveKeepsThePosition()
{
    Card card;
    TestFiles::write(card.path, numbered(3));
    card.click("cmdUltimo");
    card.setText("txtCliente", QStringLiteral("Cambiato"));
    // The hook answers false for writes and true for every other file operation, so the archive
    // opens but the save fails.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Write; });
    card.click("cmdSalva");
    // Cleared before the checks, so a failing check cannot leave the hook installed for later
    // tests.
    FileOpSeam::clear();
    QCOMPARE(card.platform.lastBox().text, u8(accessText));
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Error);
    // A failed save keeps the card on record 3 with the typed text, and the file keeps its bytes.
    QCOMPARE(card.position(), QStringLiteral("3"));
    QCOMPARE(card.text("txtCliente"), QStringLiteral("Cambiato"));
    QCOMPARE(TestFiles::read(card.path), numbered(3));

    // Once the cause is gone, the next save writes to the same place.
    card.click("cmdSalva");
    QCOMPARE(card.platform.lastBox().text, u8(changedText));
    QCOMPARE(TestFiles::read(card.path).size(), 3 * recordSize);
    // The Cliente slot starts the record, so record 3 begins with length 8 and then the new name.
    QCOMPARE(TestFiles::read(card.path).mid(2 * recordSize, 9), QByteArray("\x08" "Cambiato"));
}

// A data folder the user may not write into: every command that opens the archive shows the
// access message, and the archive keeps every byte it had.
void TestClienti::readOnlyFolderLosesNothing()
{
    Card card;
    const QByteArray fixture = numbered(3);
    TestFiles::write(card.path, fixture);
    const QByteArray folder = QFile::encodeName(card.platform.dataFolder());
    QCOMPARE(::chmod(QFile::encodeName(card.path).constData(), 0444), 0);
    QCOMPARE(::chmod(folder.constData(), 0555), 0);
    bool unprivileged = false;
    {
        // Drops the file-system user id while in scope; a process running as root would otherwise
        // ignore the permissions.
        const TestFiles::UnprivilegedFiles guard;
        // The run counts as unprivileged if the process is not root or the guard did drop the id.
        unprivileged = ::geteuid() != 0 || TestFiles::UnprivilegedFiles::active();
        card.setText("txtCliente", QStringLiteral("Nuovo cliente"));
        card.setText("txtCodFisc", QStringLiteral("NVCCLN80A01H501Z"));
        card.click("cmdSalva");
        card.click("cmdUltimo");
    }
    // Restores a writable folder before any skip or failure, so the data folder can still be
    // cleaned up.
    QCOMPARE(::chmod(folder.constData(), 0700), 0);
    if (!unprivileged) {
        QSKIP("cannot drop the file-system user id");
    }
    const QString accessError = QString::fromUtf8(CardTexts::accessError);
    // One access message for the save and one for cmdUltimo.
    QCOMPARE(card.platform.boxTexts(), (QStringList{accessError, accessError}));
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Error);
    // The new card got no position, and the typed name stays on screen.
    QCOMPARE(card.position(), QString());
    QCOMPARE(card.edit("txtCliente")->text(), QStringLiteral("Nuovo cliente"));
    QCOMPARE(TestFiles::read(card.path), fixture);
}

void TestClienti::keysOfTheCard()
{
    Card card;
    // The card-number edit accepts digits only: "a1b2" leaves "12".
    QTest::keyClicks(card.edit("txtCarta"), QStringLiteral("a1b2"));
    QCOMPARE(card.text("txtCarta"), QStringLiteral("12"));
    QTest::keyClick(card.edit("txtCarta"), Qt::Key_Left);
    // Left puts the cursor between 1 and 2, Backspace removes the 1, Right goes back to the end,
    // and typing 3 gives "23".
    QTest::keyClick(card.edit("txtCarta"), Qt::Key_Backspace);
    QTest::keyClick(card.edit("txtCarta"), Qt::Key_Right);
    QTest::keyClicks(card.edit("txtCarta"), QStringLiteral("3"));
    QCOMPARE(card.text("txtCarta"), QStringLiteral("23"));
    // The VAT edit keeps only the digits of "IT0123".
    QTest::keyClicks(card.edit("txtPartitaIva"), QStringLiteral("IT0123"));
    QCOMPARE(card.text("txtPartitaIva"), QStringLiteral("0123"));

    // The fiscal code is upper-cased and the blank is dropped as it is typed.
    QTest::keyClicks(card.edit("txtCodFisc"), QStringLiteral("abc "));
    QCOMPARE(card.text("txtCodFisc"), QStringLiteral("ABC"));
    QTest::keyClicks(card.edit("txtIban"), QStringLiteral("it60 x"));
    QCOMPARE(card.text("txtIban"), QStringLiteral("IT60X")); // a blank typed at the end vanishes at once
    QTest::keyClicks(card.edit("txtSesso"), QStringLiteral("f"));
    QCOMPARE(card.text("txtSesso"), QStringLiteral("F"));
    // The e-mail loses its blanks but keeps its case.
    QTest::keyClicks(card.edit("txtEmail"), QStringLiteral(" Anna@Posta.it "));
    QCOMPARE(card.text("txtEmail"), QStringLiteral("Anna@Posta.it"));
    // The notes keep case and a trailing blank.
    QTest::keyClicks(card.edit("txtNote"), QStringLiteral("minuscole "));
    QCOMPARE(card.text("txtNote"), QStringLiteral("minuscole "));

    // Leaving the residence province with a blank and two lower-case letters.
    card.setText("txtProvRes", QStringLiteral(" mi"));
    card.find("txtProvRes")->setFocus();
    card.edit("txtNote")->setFocus();
    QCOMPARE(card.text("txtProvRes"), QStringLiteral("MI"));
}

// Typing stops at 16 characters, while text set by code may be longer and is cut to 16 only in the
// record.
void TestClienti::codeTextLongerThanTheField()
{
    Card card;
    QTest::keyClicks(card.edit("txtCodFisc"), QStringLiteral("RSSMRA80A01H501UZ"));
    QCOMPARE(card.text("txtCodFisc"), QStringLiteral("RSSMRA80A01H501U"));

    const QString forty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");
    card.click("cmdNuovo");
    card.setText("txtCliente", QStringLiteral("Rossi"));
    card.setText("txtCodFisc", forty);
    QCOMPARE(card.text("txtCodFisc"), forty);
    card.click("cmdSalva");
    QCOMPARE(card.text("txtCodFisc"), forty);
    // The stored slot holds length 16 (0x10) and the first 16 characters of the 40.
    QCOMPARE(TestFiles::read(card.path).mid(slotOf("CodFisc").offset, 17), QByteArray("\x10") + forty.left(16).toLatin1());
}

// Return moves the focus to the next field in the ring list; after txtNote it wraps to txtCliente.
void TestClienti::focusRing()
{
    Card card;
    // Focus changes need an active window, so the test waits for it first.
    QVERIFY(QTest::qWaitForWindowActive(&card.form));
    const char* const ring[] = {
        "txtCliente", "txtDataNasc", "txtComuneNasc", "txtProvNasc", "txtSesso", "txtRecapito",
        "txtIndirizzoRes", "txtProvRes", "txtComuneRes", "txtCapRes", "txtEstremi", "txtTelCasa",
        "txtTelUff", "txtTelCel", "txtFax", "txtEmail", "txtCodFisc", "txtCarta", "txtScadeCarta",
        "txtPartitaIva", "txtIban", "txtDocumento", "txtOccupazione", "txtCivile", "txtTitoli",
        "txtProdotti", "txtZona", "txtQuestioni", "txtNote", "txtCliente",
    };
    // A freshly shown card has the focus in txtCliente.
    QCOMPARE(QApplication::focusWidget(), card.find("txtCliente"));
    for (std::size_t i = 1; i < std::size(ring); ++i) {
        card.pressReturnIn(QApplication::focusWidget());
        QVERIFY2(QApplication::focusWidget() == card.find(ring[i]), ring[i]);
    }
    card.edit("txtEmail")->setFocus();
    card.pressReturnIn(card.edit("txtEmail"));
    // Return in the e-mail field leads to the fiscal code, which shows effCodFisc and leaves
    // effEmail hidden.
    QCOMPARE(QApplication::focusWidget(), card.find("txtCodFisc"));
    QVERIFY(card.find("effCodFisc")->isVisible());
    QVERIFY(!card.find("effEmail")->isVisible());
}

// Moving the mouse over a control shows its hint in panInfo; a control without a hint, such as
// txtCliente, leaves the last text, while lblPosizione and the empty corner of a section clear it.
void TestClienti::hints()
{
    Card card;
    QVERIFY(QTest::qWaitForWindowActive(&card.form));
    auto* strip = card.find<QLabel>("panInfo");
    const auto moveTo = [&card](const char* name) {
        QWidget* target = card.find(name);
        QTest::mouseMove(&card.form, target->mapTo(&card.form, target->rect().center()));
    };
    moveTo("cmdSalva");
    QCOMPARE(strip->text(), QStringLiteral("Salva in archivio la scheda corrente."));
    moveTo("txtCliente");
    QCOMPARE(strip->text(), QStringLiteral("Salva in archivio la scheda corrente."));
    moveTo("chkRicontatta");
    QCOMPARE(strip->text(), u8("Annota che il cliente è da ricontattare per questioni in sospeso."));
    moveTo("btnIban");
    QCOMPARE(strip->text(), QStringLiteral("Controlla l'IBAN."));
    moveTo("cmdPrimo");
    QCOMPARE(strip->text(), QStringLiteral("Visualizza la prima scheda in archivio."));
    moveTo("lblPosizione");
    QCOMPARE(strip->text(), QString());

    moveTo("btnRiepVendite");
    QCOMPARE(strip->text(),
             QStringLiteral("Visualizza il riepilogo delle vendite concluse con il cliente corrente in un anno solare."));
    auto* section = card.find("grpAnagrafica");
    // Three pixels inside the section's bottom-right corner, away from any control.
    QTest::mouseMove(&card.form, section->mapTo(&card.form, QPoint(section->width() - 3, section->height() - 3)));
    QCOMPARE(strip->text(), QString());
}

void TestClienti::everyCommandHasItsHint_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");

    // Each command with its full hint; a change to a hint's wording must be made here too.
    const std::pair<const char*, const char*> hints[] = {
        {"cmdPrimo", "Visualizza la prima scheda in archivio."},
        {"cmdIndietro", "Visualizza la scheda precedente in archivio."},
        {"cmdAvanti", "Visualizza la scheda successiva in archivio."},
        {"cmdUltimo", "Visualizza l'ultima scheda in archivio."},
        {"cmdNuovo", "Prepara la schermata per la registrazione di una nuova scheda."},
        {"cmdSalva", "Salva in archivio la scheda corrente."},
        {"cmdTrova", "Trova una scheda in archivio."},
        {"cmdRicontatta", "Visualizza il riepilogo dei clienti da ricontattare."},
        {"cmdEsporta", "Esporta le schede in archivio in un file di Microsoft Excel."},
        {"cmdStampa", "Stampa la scheda corrente."},
        {"cmdAnteprima", "Visualizza l'anteprima di stampa della scheda corrente."},
        {"cmdPDF", "Esporta la scheda corrente in formato PDF."},
        {"cmdFile", "Allega file alla scheda corrente."},
        {"cmdCartella", "Apri la cartella abbinata alla scheda corrente."},
        {"cmdGuida", "Visualizza la pagina della guida riferita all'ambiente di lavoro corrente."},
        {"cmdEsci", "Esci dalla schermata di lavoro corrente."},
        {"btnVendita", "Registra una nuova vendita conclusa con il cliente corrente."},
        {"btnAppuntamento", "Fissa un nuovo appuntamento con il cliente corrente."},
        {"btnRiepVendite", "Visualizza il riepilogo delle vendite concluse con il cliente corrente in un anno solare."},
        {"btnCodFisc", "Controlla il codice fiscale."},
        {"btnPartitaIva", "Controlla il numero di partita IVA."},
        {"btnCarta", "Controlla il numero di carta di credito."},
        {"btnIban", "Controlla l'IBAN."},
        {"btnEmail", "Invia una e-mail all'indirizzo indicato."},
        {"chkRicontatta", "Annota che il cliente è da ricontattare per questioni in sospeso."},
    };
    for (const auto& [control, hint] : hints) {
        QTest::newRow(control) << QString::fromLatin1(control) << u8(hint);
    }
}

// Word for word, each command's hint reaches the strip when the mouse moves over it.
void TestClienti::everyCommandHasItsHint()
{
    QFETCH(QString, control);
    QFETCH(QString, hint);

    Card card;
    // Mouse moves reach widgets only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&card.form));
    auto* strip = card.find<QLabel>("panInfo");
    QWidget* target = card.form.findChild<QWidget*>(control);
    QVERIFY(target);
    QTest::mouseMove(&card.form, target->mapTo(&card.form, target->rect().center()));
    QCOMPARE(strip->text(), hint);
}

// Hiding and showing the card turns it into a new card: every stored control empty, the box
// unchecked, no province selected, no position, focus in txtCliente, and no message box.
void TestClienti::showMakesANewCard()
{
    Card card;
    TestFiles::write(card.path, numbered(2));
    card.click("cmdUltimo");
    card.find<QCheckBox>("chkRicontatta")->setChecked(true);
    card.setText("txtProvNasc", QStringLiteral("RM"));
    // The hidden description label is filled too, so the reset of hidden controls is covered.
    card.setText("lblDesc02", QStringLiteral("descrizione"));
    card.edit("txtNote")->setFocus();
    card.form.hide();
    card.form.show();
    for (const StoredControl& field : storedFields) {
        if (QByteArray(field.control) != "chkRicontatta") {
            QVERIFY2(card.text(field.control).isEmpty(), field.control);
        }
    }
    QVERIFY(!card.find<QCheckBox>("chkRicontatta")->isChecked());
    QCOMPARE(card.find<QComboBox>("txtProvNasc")->currentIndex(), -1);
    QCOMPARE(card.position(), QString());
    QCOMPARE(card.form.focusWidget(), card.find("txtCliente"));
    QVERIFY(card.platform.boxes.isEmpty());
}

void TestClienti::closeReturnsToTheStartScreen()
{
    Card card;
    QWidget startScreen;
    // The launcher is shown again when the card closes.
    setLauncher(&startScreen);
    card.click("cmdEsci");
    QVERIFY(startScreen.isVisible());
    QVERIFY(!card.form.isVisible());
    // Unregistered before startScreen goes out of scope, so later tests never reach a destroyed
    // widget.
    setLauncher(nullptr);
}

void TestClienti::folderAndEmail()
{
    Card card;
    // A card not yet stored cannot have a folder, so the command only warns.
    card.click("cmdCartella");
    QCOMPARE(card.platform.boxTexts(),
             QStringList{u8("Attenzione: l'abbinamento di una cartella ad un cliente può avvenire soltanto dopo che "
                            "la scheda è stata inserita in archivio.")});
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Warning);

    card.setText("txtEmail", QStringLiteral("  anna@posta.it "));
    card.click("btnEmail");
    card.setText("txtEmail", QString());
    card.click("btnEmail");
    // The address is trimmed into a mailto URL; an empty field still opens "mailto:".
    QCOMPARE(card.platform.opened, (QStringList{QStringLiteral("mailto:anna@posta.it"), QStringLiteral("mailto:")}));
}

void TestClienti::commandsOpenTheirDialogs_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("dialog");       // class of the fresh dialog; empty: a door never installed here
    QTest::addColumn<QString>("control");      // a control of the dialog the card fills
    QTest::addColumn<QString>("expected");     // its text when the dialog shows

    QTest::newRow("search") << QByteArray("cmdTrova") << "TfrmTrovaClienti" << "lblMemory" << "clienti";
    QTest::newRow("call-back list") << QByteArray("cmdRicontatta") << "TfrmRicontatta" << "" << "";
    QTest::newRow("export") << QByteArray("cmdEsporta") << "TfrmExpClienti" << "" << "";
    QTest::newRow("attached files") << QByteArray("cmdFile") << "TfrmAllegaCartella" << "txtFile01" << "/doc/contratto.pdf";
    QTest::newRow("folder of a stored card") << QByteArray("cmdCartella") << "TfrmCartella" << "" << "";
    QTest::newRow("fiscal code with letters") << QByteArray("btnCodFisc") << "TfrmCodFisc" << "txtCodFisc" << "RSSMRA80A01H501U";
    QTest::newRow("VAT number") << QByteArray("btnPartitaIva") << "TfrmPartitaIva" << "txtPartitaIva" << "01234567890";
    QTest::newRow("card number") << QByteArray("btnCarta") << "TfrmCarta" << "txtNumero" << "4111111111111111";
    QTest::newRow("IBAN") << QByteArray("btnIban") << "TfrmIban" << "txtIban" << "IT60X0542811101000000123456";
    QTest::newRow("new sale") << QByteArray("btnVendita") << "" << "" << "";
    QTest::newRow("new appointment") << QByteArray("btnAppuntamento") << "" << "" << "";
    QTest::newRow("sales summary") << QByteArray("btnRiepVendite") << "" << "" << "";
}

// Each command opens its own fresh dialog with the card's values; a command whose door to another
// archive was never installed (none is, in this test) ends the program loudly.
void TestClienti::commandsOpenTheirDialogs()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    if (dialog.isEmpty() && !DeathTest::inChild()) {
        const std::optional<QString> output = DeathTest::fatalOutput();
        QVERIFY2(output, "the program went on");
        QVERIFY2(output->contains(QLatin1String("was never installed")), qPrintable(*output));
        return;
    }
    Card card;
    // An empty record loaded at position 7 makes the card count as stored, so cmdCartella opens
    // its dialog instead of warning.
    card.form.loadRecord(Record(Layouts::cliente()), 7);
    // Blanks around the code are removed before it reaches TfrmCodFisc, as the expected column
    // shows.
    card.setText("txtCodFisc", QStringLiteral(" RSSMRA80A01H501U "));
    card.setText("txtPartitaIva", QStringLiteral("01234567890"));
    card.setText("txtCarta", QStringLiteral("4111111111111111"));
    card.setText("txtIban", QStringLiteral("IT60X0542811101000000123456"));
    card.setText("lblFile01", QStringLiteral("/doc/contratto.pdf"));
    QString seen;
    // Runs when the card shows a dialog and reads the text property of the control the row names.
    card.platform.dialogDriver = [&](QDialog* shown) {
        if (!control.isEmpty()) {
            QObject* filled = shown->findChild<QObject*>(control);
            QVERIFY2(filled, qPrintable(control));
            seen = filled->property("text").toString();
        }
    };

    card.click(command.constData());

    // In the child, reaching this line means the click returned although the door was never
    // installed.
    QVERIFY2(!dialog.isEmpty(), "the missing door let the program go on");
    // Exactly one dialog was shown, and of the row's class.
    QCOMPARE(card.platform.dialogClasses, QStringList{dialog});
    QCOMPARE(seen, expected);
}

// A fiscal code of 11 digits opens the VAT check instead of the fiscal-code check, with the digits
// passed on.
void TestClienti::fiscalCodeOfDigitsOpensTheVatCheck()
{
    Card card;
    card.setText("txtCodFisc", QStringLiteral("12345678901"));
    QString seen;
    card.platform.dialogDriver = [&](QDialog* shown) {
        seen = shown->findChild<QObject*>(QStringLiteral("txtPartitaIva"))->property("text").toString();
    };
    card.click("btnCodFisc");
    QCOMPARE(card.platform.dialogClasses, QStringList{QStringLiteral("TfrmPartitaIva")});
    QCOMPARE(seen, QStringLiteral("12345678901"));
}

void TestClienti::printPreviewAndPdfOfTheCard()
{
    Card card;
    card.setText("txtCliente", QStringLiteral("Rossi Mario"));
    card.click("cmdAnteprima");
    QCOMPARE(card.platform.previewsShown, 1);
    card.click("cmdStampa");
    // The platform answers no to the question asked after the PDF is made, so nothing is opened.
    card.platform.answers = {false};
    card.click("cmdPDF");
    // cmdPDF writes Cliente.pdf into the data folder whatever the answer.
    QVERIFY(QFile::exists(card.platform.dataPath(QStringLiteral("Cliente.pdf"))));
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Question);
    QVERIFY(card.platform.opened.isEmpty());
    QVERIFY(QFile::exists(card.platform.dataPath(QStringLiteral("printed-2.pdf"))));
}

void TestClienti::helpOpensTheViewer()
{
    Card card;
    card.click("cmdGuida");
    QCOMPARE(card.platform.dialogClasses, QStringList{QStringLiteral("TfrmGuida")});
}

// Uses the form's typed calls directly: loadRecord, position, controlText, attachments and
// setAttachments.
void TestClienti::typedInterface()
{
    Card card;
    const QByteArray bytes = CustomerRecords::bytes(
        {{"Cliente", " Bianchi Luca "}, {"Zona", "Sud"}, {"Ricontatta", "No"}, {"File02", "/a/b.txt"}, {"Desc02", "Lettera"}});
    card.find<QCheckBox>("chkRicontatta")->setChecked(true);
    // The record stores "No", so loading it clears the box ticked just before, and the name is
    // shown trimmed.
    card.form.loadRecord(Record(Layouts::cliente(), bytes), 7);
    QCOMPARE(card.form.position(), QStringLiteral("7"));
    QCOMPARE(card.text("txtCliente"), QStringLiteral("Bianchi Luca"));
    QVERIFY(!card.find<QCheckBox>("chkRicontatta")->isChecked());
    QCOMPARE(card.form.controlText(QStringLiteral("txtZona")), QStringLiteral("Sud"));

    card.setText("txtNote", QStringLiteral("  spazi  "));
    // controlText returns the text trimmed, while the edit keeps its blanks.
    QCOMPARE(card.form.controlText(QStringLiteral("txtNote")), QStringLiteral("spazi"));
    card.setText("txtProvRes", QStringLiteral(" TO "));
    QCOMPARE(card.form.controlText(QStringLiteral("txtProvRes")), QStringLiteral("TO"));
    QCOMPARE(card.form.controlText(QStringLiteral("lblFile02")), QStringLiteral("/a/b.txt"));

    // Attachment slots are indexed from 0, so File02 and Desc02 come back at index 1.
    const AttachmentSlots loaded = card.form.attachments();
    QCOMPARE(loaded.files[1], QStringLiteral("/a/b.txt"));
    QCOMPARE(loaded.descriptions[1], QStringLiteral("Lettera"));
    QCOMPARE(loaded.files[0], QString());

    AttachmentSlots changed = loaded;
    changed.files[2] = QStringLiteral("/c.pdf");
    changed.descriptions[2] = QStringLiteral("Terzo");
    card.form.setAttachments(changed);
    QCOMPARE(card.text("lblFile03"), QStringLiteral("/c.pdf"));
    QCOMPARE(card.text("lblDesc03"), QStringLiteral("Terzo"));
    // Changing attachments leaves the position as it was.
    QCOMPARE(card.form.position(), QStringLiteral("7"));

    // A dialog owned by the card may hold controls of the same names: the card still fills its own.
    auto* dialog = new QWidget(&card.form);
    auto* dialogEdit = new QLineEdit(dialog);
    dialogEdit->setObjectName(QStringLiteral("txtCliente"));
    dialog->lower();
    // The dialog's edit is the one findChild returns first, which is why the card must not look up
    // its controls that way.
    QCOMPARE(card.form.findChild<QLineEdit*>(QStringLiteral("txtCliente")), dialogEdit);
    card.form.loadRecord(Record(Layouts::cliente(), CustomerRecords::bytes({{"Cliente", "Neri"}})), 2);
    QCOMPARE(dialogEdit->text(), QString());
    QCOMPARE(card.form.controlText(QStringLiteral("txtCliente")), QStringLiteral("Neri"));
    // The dialog is deleted before the card, which owns it.
    delete dialog;
}

// The card's own tables against the card: every control, every field through a saved record, the
// ring and the hints.
void TestClienti::tablesWalkedByTheHarness()
{
    Card card;
    CardHarness::walkTheTables(card.form);
    QCOMPARE(TestFiles::read(card.path).size(), recordSize);
}


namespace {

// The controls of a stand-in for another archive's dialog, set by each row before its click.
QStringList standInControls;

// Builds a dialog owned by the card, with a QLabel for each name starting with "lbl" and a
// QLineEdit for the others; both have a text property for the driver to read.
QDialog* makeStandIn(QWidget* owner)
{
    auto* dialog = new QDialog(owner);
    for (const QString& name : standInControls) {
        QWidget* control = name.startsWith(u"lbl") ? static_cast<QWidget*>(new QLabel(dialog))
                                                    : new QLineEdit(dialog);
        control->setObjectName(name);
    }
    return dialog;
}

}

// Each row lists "control=text" pairs, showing which card value lands in which control: the
// payment terms in txtEstremi go to txtPagamento for a sale but to txtOfficina for an appointment,
// and the zone goes to txtNumTessera.
void TestClienti::handsOverToOtherArchives_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QStringList>("handover"); // control=text of the dialog when it shows

    QTest::newRow("new sale") << QByteArray("btnVendita") << int(EntryDialog::NewSale)
                              << QStringList{"lblAnno=2026", "txtCliente=Rossi Anna", "txtCodFisc=RSSNNA80A41H501X",
                                             "txtZona=Nord", "txtTelCel=333 1234567", "txtEmail=anna@posta.it",
                                             "txtRecapito=Sera", "txtPagamento=Bonifico"};
    QTest::newRow("new appointment") << QByteArray("btnAppuntamento") << int(EntryDialog::NewAppointment)
                                     << QStringList{"lblAnno=2026", "txtPagatore=Rossi Anna",
                                                    "txtCodFisc=RSSNNA80A41H501X", "txtNumTessera=Nord",
                                                    "txtTelCel=333 1234567", "txtRecapito=Sera",
                                                    "txtOfficina=Bonifico"};
    QTest::newRow("sales summary") << QByteArray("btnRiepVendite") << int(EntryDialog::CustomerSalesSummary)
                                   << QStringList{"txtAnno=2026", "txtCodFisc=RSSNNA80A41H501X"};
}

// With the other archive's dialog installed, the card fills it from its own controls, trimmed, and
// the current year, whether or not the card is saved.
void TestClienti::handsOverToOtherArchives()
{
    QFETCH(QByteArray, command);
    QFETCH(int, dialog);
    QFETCH(QStringList, handover);
    // standInControls is rebuilt for every row so it holds only the names of this row's dialog.
    Card card;
    standInControls.clear();
    for (const QString& item : handover) {
        // section(u'=', 0, 0) keeps what stands before the '=', e.g. "txtCliente".
        standInControls << item.section(u'=', 0, 0);
    }
    // Installs the factory for this row's dialog only; the other doors stay uninstalled.
    EntryDialogs::install(EntryDialog(dialog), makeStandIn);
    // The blanks around the name are removed in the dialog, as the expected "Rossi Anna" shows.
    card.setText("txtCliente", QStringLiteral(" Rossi Anna "));
    card.setText("txtCodFisc", QStringLiteral("RSSNNA80A41H501X"));
    card.setText("txtZona", QStringLiteral("Nord"));
    card.setText("txtTelCel", QStringLiteral("333 1234567"));
    card.setText("txtEmail", QStringLiteral("anna@posta.it"));
    card.setText("txtRecapito", QStringLiteral("Sera"));
    card.setText("txtEstremi", QStringLiteral("Bonifico"));
    QStringList seen;
    card.platform.dialogDriver = [&](QDialog* shown) {
        for (const QString& name : standInControls) {
            seen << name + u'=' + shown->findChild<QObject*>(name)->property("text").toString();
        }
    };

    card.click(command.constData());
    // Uninstalled again so commandsOpenTheirDialogs still finds these doors missing.
    EntryDialogs::install(EntryDialog(dialog), nullptr);

    QCOMPARE(seen, handover);
    // The hand-over works on an unsaved card without any warning box.
    QVERIFY(card.platform.boxes.isEmpty());
}

// Builds a main with a QApplication, which the widgets need.
QTEST_MAIN(TestClienti)
#include "tst_clienti.moc"
