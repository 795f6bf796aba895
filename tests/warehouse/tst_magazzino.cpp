/*
 * Tests the product card of the warehouse. The Card fixture shows the form over a TestPlatform,
 * points the global frmMagazzino at it, and reads the archive Magazzino.pro, whose fixed-size
 * records are read back field by field through RecordBuilder's slot table. The save path is
 * covered in depth: the mandatory code, rounding, the price-with-VAT and stock-value calculations,
 * and the refusal of invalid or over-long numbers without touching the file. Further tests cover
 * duplication, the stock, extra-value and attachment dialogs the card opens, loading through the
 * picker's caller tag, web search, print and PDF, other units' commands, help, and closing back to
 * the start screen. Dialogs are filled and clicked by platform.dialogDriver callbacks while they
 * are shown.
 */
#include "common/core/layouts.h"
#include "common/ui/callertags.h"
#include "common/ui/commandbutton.h"
#include "common/ui/launcher.h"
#include "shell/startup.h"
#include "support/cardharness.h"
#include "support/files.h"
#include "support/recordbuilder.h"
#include "support/showncard.h"
#include "support/testplatform.h"
#include "warehouse/datipneumatici.h"
#include "warehouse/giacenza.h"
#include "warehouse/magazzino.h"
#include "warehouse/magazzinoreport.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <stdexcept>

namespace {

// This is the byte size of one stored product record. A one-record archive is exactly this long,
// and record n starts at (n - 1) times it.
constexpr int recordSize = 4874;

using Fields = RecordBuilder::FieldTexts;

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Builds the bytes of one product record from field texts with RecordBuilder's articolo layout.
// The result is used both to seed archives and as an expected file.
QByteArray product(const Fields& fields)
{
    return RecordBuilder::bytes(RecordBuilder::articolo, fields);
}

// The text of `field` in record `number` (from 1) of the file's bytes, read through the
// hand-written slot table: the length byte, then as many bytes (ASCII in these tests).
QString stored(const QByteArray& file, int number, const char* field)
{
    // The slot gives the field's offset inside a record. For record 2, the length byte sits at
    // 4874 plus that offset, and the text starts one byte later.
    const RecordBuilder::Slot& at = RecordBuilder::slot(RecordBuilder::articolo, field);
    const qsizetype start = qsizetype(number - 1) * recordSize + at.offset;
    // The quint8 cast keeps a length byte above 127 from being read as negative.
    return QString::fromLatin1(file.mid(start + 1, quint8(file[start])));
}

const char* const insertedText = "La scheda corrente è stata inserita in archivio.";
const char* const changedText = "Le modifiche apportate alla scheda corrente sono state salvate in archivio.";
const char* const codeWarning = "Attenzione: per salvare la scheda è necessario indicare il codice articolo.";
// Saves and the Calcola button show this warning when price, rate or price with VAT cannot be
// read, or when the price with VAT would not fit its field.
const char* const calcolaWarning = "Attenzione: valori non validi.\r\n\r\nInserire correttamente il prezzo e "
                                   "l'aliquota IVA prima di premere il pulsante Calcola.";
const char* const scorporaWarning = "Attenzione: valori non validi.\r\n\r\nInserire correttamente il prezzo IVA "
                                    "inclusa e l'aliquota IVA prima di premere il pulsante Scorpora.";
// Saves show this warning when cost, stock or minimum cannot be read, or when the stock or value
// would not fit.
const char* const stockWarning = "Attenzione: valori non validi.\r\n\r\nInserire correttamente il costo, la "
                                 "giacenza e la quantità di sottoscorta prima di salvare la scheda.";
const char* const accessText = "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di "
                               "possedere i privilegi di scrittura nella cartella di installazione del programma.";

// The seven number fields of the card, in the order the save rows give them.
const char* const numberEdits[] = {"txtPrezzo", "txtPercIva", "txtPrezzo_con_Iva", "txtCosto",
                                   "txtGiacenza", "txtSottoscorta", "txtValore"};

// The product card as the start screen shows it, and the program's product card for the dialogs
// that write into it.
struct Card : ShownCard<TfrmMagazzino> {
    // The archive lives in the platform's data folder. Each new card is appended to it, and a
    // loaded card is rewritten in place.
    QString path = platform.dataPath(QStringLiteral("Magazzino.pro"));

    // The stock, extra-value and attachment dialogs write through frmMagazzino, so it must point
    // at this form. The destructor resets it.
    Card() { frmMagazzino = &form; }
    ~Card() { frmMagazzino = nullptr; }

    QByteArray file() const { return TestFiles::read(path); }
};

// A desktop that cannot hand anything on: its opener fails. Boxes are only recorded.
class RefusingDesktop : public Platform::Backend
{
public:
    // Collects the texts of all boxes shown while this backend is installed. Every question is
    // answered true.
    QStringList boxes;

    bool showMessage(QWidget*, Platform::BoxKind, const QString& text) override
    {
        boxes.append(text);
        return true;
    }
    void execDialog(QDialog*) override {}
    // Throwing here stands for a desktop that cannot open the search address. webSearchFailure
    // expects the card to turn this into a warning box.
    void openOnDesktop(const QString&) override { throw std::runtime_error("no desktop"); }
    QString chooseOpenFile(QWidget*, const QString&, const QString&) override { return QString(); }
    bool choosePrinter(QPrinter*, QWidget*) override { return false; }
    void showPrintPreview(QPrinter*, QWidget*, const std::function<void(QPrinter*)>&) override {}
    std::optional<QString> askText(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void playSound(const QString&) override {}
    void stopSound() override {}
};

// Record 1 of a one-product archive on the card, the typed numbers and then `changes`: Salva is
// refused with `warning` and the focus on `focus`, every number keeps what the card showed, and
// the file and the position stay as they were.
void verifyRefusedSave(const QList<std::pair<QByteArray, QString>>& changes, const QString& warning,
                       const QByteArray& focus)
{
    Card card;
    // One stored product with stock 5, cost 2,00 and value 10,00. cmdPrimo loads it as record 1,
    // so a failed save would otherwise rewrite it in place.
    const QByteArray before = product({{"Codice", "OLD"}, {"Giacenza", "5"}, {"Costo", "2,00"}, {"Valore", "10,00"}});
    TestFiles::write(card.path, before);
    card.click("cmdPrimo");
    // Six consistent numbers go into the first six number edits (10,00 at 22 % gives 12,20), while
    // txtValore keeps its loaded text. The changes then overwrite some edits with bad or over-long
    // text.
    const QStringList typed = {"10,00", "22", "12,20", "2,5", "3,7", "1"};
    for (int i = 0; i < typed.size(); ++i) {
        card.setText(numberEdits[i], typed[i]);
    }
    for (const auto& [control, text] : changes) {
        card.setText(control.constData(), text);
    }
    // This snapshot is taken after the changes. A refused save must leave every edit as it was, so
    // no calculation may rewrite one before the failure is found.
    QStringList shown;
    for (const char* name : numberEdits) {
        shown << card.text(name);
    }

    card.click("cmdSalva");
    QCOMPARE(card.platform.boxTexts(), QStringList{warning});
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Warning);
    QCOMPARE(card.form.focusWidget(), card.edit(focus.constData()));
    // The file is compared whole, so any written byte counts as a failure.
    QCOMPARE(card.file(), before);
    QCOMPARE(card.position(), QStringLiteral("1"));
    for (std::size_t i = 0; i < std::size(numberEdits); ++i) {
        QCOMPARE(card.text(numberEdits[i]), shown[int(i)]);
    }
}

} // namespace

using Changes = QList<std::pair<QByteArray, QString>>;
// Registering the list of control/text pairs lets it be a column type in QTest data tables.
Q_DECLARE_METATYPE(Changes)

class TestMagazzino : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tablesWalkedByTheHarness();
    void windowAndLayout();
    void newCardDefaults();
    void codeOnlyStoresDefaults();
    void codeIsMandatory();
    void saveOrder_data();
    void saveOrder();
    void failedCalculationWritesNothing_data();
    void failedCalculationWritesNothing();
    void numberTooLongForItsFieldWritesNothing_data();
    void numberTooLongForItsFieldWritesNothing();
    void stockDialogTotalTooLongIsRefusedOnSave();
    void saveNewThenChangedAndSameCodeTwice();
    void accessFailureIsAWarning();
    void calculatorButtons_data();
    void calculatorButtons();
    void duplicate();
    void stockDialogFromTheCard_data();
    void stockDialogFromTheCard();
    void extraValuesFromTheCard();
    void attachedFilesWriteIntoTheCard();
    void pickerLoadsTheWholeRecord();
    void webSearch_data();
    void webSearch();
    void webSearchFailure();
    void printAndPdf();
    void commandsOfOtherUnits_data();
    void commandsOfOtherUnits();
    void helpOpensTheViewer();
    void showMakesANewCardAndCloseReturns();
};

void TestMagazzino::initTestCase()
{
    // As at start-up: the attached-files dialog of the customer archive is reached through its door.
    installArchiveDialogs();
}

void TestMagazzino::tablesWalkedByTheHarness()
{
    Card card;
    // Numbers that the save's calculations leave as they are.
    CardHarness::walkTheTables(card.form, [&card] {
        const std::pair<const char*, const char*> numbers[] = {
            {"txtCosto", "2,50"},     {"txtGiacenza", "3"},  {"txtValore", "7,50"},         {"txtPrezzo", "10,00"},
            {"txtPercIva", "22"},     {"txtSottoscorta", "1"}, {"txtPrezzo_con_Iva", "12,20"},
        };
        for (const auto& [name, value] : numbers) {
            card.setText(name, QString::fromLatin1(value));
        }
    });
    // After the walk the archive holds exactly one record, so every save in the walk rewrote
    // record 1.
    QCOMPARE(card.file().size(), recordSize);
}

void TestMagazzino::windowAndLayout()
{
    Card card;
    QCOMPARE(card.form.windowTitle(), QStringLiteral(" Morvane - Magazzino Prodotti e Servizi"));
    // The card opens maximised.
    QVERIFY(card.form.windowState() & Qt::WindowMaximized);
    QCOMPARE(card.form.findChildren<QGroupBox*>().size(), 4);

    const char* const column[] = {"cmdNuovo", "cmdDuplica", "cmdFile",        "cmdSalva",   "cmdTrova", "cmdStampa",
                                  "cmdPDF",   "cmdWeb",     "cmdSottoscorta", "cmdEsporta", "cmdGuida", "cmdEsci"};
    const char* const words[] = {"Nuovo",         "Duplica",     "Allega file",      "Salva",
                                 "Trova",         "Stampa",      "Crea PDF",         "Cerca sul Web",
                                 "Sottoscorta",   "Esporta archivio", "Guida",       "Esci"};
    // The twelve command buttons must stand top to bottom in this order, and the loop checks each
    // one's caption.
    CardHarness::standInOrder(card.form, column, Qt::Vertical);
    for (std::size_t i = 0; i < std::size(column); ++i) {
        QCOMPARE(card.find<CommandButton>(column[i])->text(), QString::fromLatin1(words[i]));
    }
    const char* const strip[] = {"cmdPrimo", "cmdIndietro", "lblPosizione", "cmdAvanti", "cmdUltimo"};
    // The navigation strip runs left to right, with the position label between the backward and
    // forward buttons.
    CardHarness::standInOrder(card.form, strip, Qt::Horizontal);
    const std::pair<const char*, const char*> buttons[] = {
        {"btnAggiungi", "+"},        {"btnSottrai", "-"},        {"btnValore", "Calcola valore"},
        {"btnCalcola", "Calcola"},   {"btnScorpora", "Scorpora"}, {"btnPneumatici", "Altre informazioni"},
    };
    for (const auto& [name, caption] : buttons) {
        auto* button = card.find<QPushButton>(name);
        QVERIFY2(button && button->isVisible(), name);
        QCOMPARE(button->text(), QString::fromLatin1(caption));
    }
    // The fixed labels beside the minimum stock and the VAT rate.
    QCOMPARE(card.find<QLabel>("lblPezzi")->text(), QStringLiteral("pezzi rimasti."));
    QCOMPARE(card.find<QLabel>("lblPercento")->text(), QStringLiteral("%"));
    // The "pezzi rimasti." label must stand to the right of the minimum stock edit.
    QVERIFY(card.find<QLabel>("lblPezzi")->mapTo(&card.form, QPoint()).x()
            > card.edit("txtSottoscorta")->mapTo(&card.form, QPoint()).x());
    // The hidden value holders.
    for (const char* name : {"memConsumo", "memAderenza", "memRumore", "memOnde", "lblFile01", "lblDesc03",
                             "lblCartella", "lblCartellaDesc"}) {
        QVERIFY2(card.find<QLabel>(name)->isHidden(), name);
    }
    QCOMPARE(card.find<QLabel>("panInfo")->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
}

void TestMagazzino::newCardDefaults()
{
    Card card;
    for (const char* name : {"txtCosto", "txtValore", "txtPrezzo", "txtPrezzo_con_Iva"}) {
        QCOMPARE(card.text(name), QStringLiteral("0,00"));
    }
    for (const char* name : {"txtPercIva", "txtGiacenza", "txtSottoscorta"}) {
        QCOMPARE(card.text(name), QStringLiteral("0"));
    }
    // An empty lblPosizione marks a card that is not yet in the archive.
    for (const char* name : {"txtCodice", "txtNote", "memOnde", "lblFile01", "lblCartella", "lblPosizione"}) {
        QCOMPARE(card.text(name), QString());
    }
    QCOMPARE(card.form.focusWidget(), card.edit("txtCodice"));
}

// A new card with only a code: "0,00" amounts, "0" quantities, empty texts, checked against bytes
// built by hand.
void TestMagazzino::codeOnlyStoresDefaults()
{
    Card card;
    // The code is stored trimmed as "ART-1". With every number edit blank, the amounts are stored
    // as "0,00" and the quantities as "0".
    card.setText("txtCodice", QStringLiteral(" ART-1 "));
    for (const char* name : numberEdits) {
        card.setText(name, QString());
    }
    card.click("cmdSalva");
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(insertedText)});
    // A successful insert is an information box, not a warning.
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Information);
    QCOMPARE(card.position(), QStringLiteral("1"));
    QCOMPARE(card.file(), product({{"Codice", "ART-1"},
                                   {"Costo", "0,00"},
                                   {"Valore", "0,00"},
                                   {"Prezzo", "0,00"},
                                   {"PercIva", "0"},
                                   {"Prezzo_con_Iva", "0,00"},
                                   {"Giacenza", "0"},
                                   {"Sottoscorta", "0"}}));
}

void TestMagazzino::codeIsMandatory()
{
    Card card;
    // A code made only of blanks counts as missing.
    card.setText("txtCodice", QStringLiteral("   "));
    card.setText("txtGiacenza", QStringLiteral("3,7"));
    card.edit("txtNote")->setFocus();
    card.click("cmdSalva");
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(codeWarning)});
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Warning);
    QCOMPARE(card.form.focusWidget(), card.edit("txtCodice"));
    // The check happens before anything is written, so no archive file is created.
    QVERIFY(!QFile::exists(card.path));
    // The check comes before any calculation.
    QCOMPARE(card.text("txtGiacenza"), QStringLiteral("3,7"));
}

void TestMagazzino::saveOrder_data()
{
    // Typed: price, rate, price with VAT, cost, stock, minimum. Stored: price with VAT, value,
    // stock, minimum.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");
    // Each row gives six typed numbers and four expected results. For example, 10,00 at 22 % gives
    // 10,00 × 1,22 = 12,20.
    QTest::newRow("price 10 at 22 %") << QStringList{"10,00", "22", "0,00", "0,00", "0", "0"}
                                      << QStringList{"12,20", "0,00", "0", "0"};
    // 0,99 × 1,22 = 1,2078, which is stored as 1,21.
    QTest::newRow("price 0,99 at 22 %") << QStringList{"0,99", "22", "0,00", "0,00", "0", "0"}
                                        << QStringList{"1,21", "0,00", "0", "0"};
    // 0,15 × 1,10 = 0,165. The half rounds upward to 0,17.
    QTest::newRow("0,15 at 10 % through the 15-digit text")
        << QStringList{"0,15", "10", "0,00", "0,00", "0", "0"} << QStringList{"0,17", "0,00", "0", "0"};
    // A typed price with VAT does not survive the save: the price 0,00 at 22 % gives 0,00.
    QTest::newRow("typed price with VAT replaced") << QStringList{"0,00", "22", "12,20", "0,00", "0", "0"}
                                                   << QStringList{"0,00", "0,00", "0", "0"};
    // The value is cost times stock: 2,5 × 3 = 7,50, written with two decimals.
    QTest::newRow("cost 2,5 with stock 3") << QStringList{"0,00", "0", "0,00", "2,5", "3", "0"}
                                           << QStringList{"0,00", "7,50", "3", "0"};
    // A negative stock gives a negative value: 2,50 × -2 = -5,00.
    QTest::newRow("stock below zero") << QStringList{"0,00", "0", "0,00", "2,50", "-2", "0"}
                                      << QStringList{"0,00", "-5,00", "-2", "0"};
    // The quantities are rounded before the value is computed. 3,7 becomes 4 and 2,5 becomes 3, so
    // the value is 2 × 4 = 8,00.
    QTest::newRow("stock and minimum rounded first") << QStringList{"0,00", "0", "0,00", "2", "3,7", "2,5"}
                                                     << QStringList{"0,00", "8,00", "4", "3"};
    // Halves round toward the higher number: -2,5 becomes -2, and the value is 1 × -2 = -2,00.
    QTest::newRow("stock -2,5 rounds up to -2") << QStringList{"0,00", "0", "0,00", "1", "-2,5", "0"}
                                                << QStringList{"0,00", "-2,00", "-2", "0"};
    QTest::newRow("blanks take their defaults") << QStringList{"", " ", "", "", "", ""}
                                                << QStringList{"0,00", "0,00", "0", "0"};
    // 999999999999,99 × 1 is 15 characters, the most a field holds, so it is still stored.
    QTest::newRow("value of exactly 15 characters") << QStringList{"0,00", "0", "0,00", "999999999999,99", "1", "0"}
                                                    << QStringList{"0,00", "999999999999,99", "1", "0"};
}

// The save rounds the quantities, then computes the price with VAT, then the stock value, and
// stores exactly what the card then shows.
void TestMagazzino::saveOrder()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    Card card;
    card.setText("txtCodice", QStringLiteral("ART"));
    for (int i = 0; i < typed.size(); ++i) {
        card.setText(numberEdits[i], typed[i]);
    }
    card.click("cmdSalva");
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(insertedText)});

    // One record of exactly recordSize bytes must be written.
    const QByteArray file = card.file();
    QCOMPARE(file.size(), recordSize);
    const char* const computed[] = {"Prezzo_con_Iva", "Valore", "Giacenza", "Sottoscorta"};
    const char* const shownIn[] = {"txtPrezzo_con_Iva", "txtValore", "txtGiacenza", "txtSottoscorta"};
    for (int i = 0; i < 4; ++i) {
        // The stored text and the card's edit must agree, so the card shows exactly what was
        // saved.
        QCOMPARE(stored(file, 1, computed[i]), expected[i]);
        QCOMPARE(card.text(shownIn[i]), expected[i]);
    }
    // Blank amounts are stored as their defaults; typed ones as they stand.
    QCOMPARE(stored(file, 1, "Prezzo"), typed[0].trimmed().isEmpty() ? QStringLiteral("0,00") : typed[0]);
    QCOMPARE(stored(file, 1, "PercIva"), typed[1].trimmed().isEmpty() ? QStringLiteral("0") : typed[1]);
    QCOMPARE(stored(file, 1, "Costo"), typed[3].trimmed().isEmpty() ? QStringLiteral("0,00") : typed[3]);
}

void TestMagazzino::failedCalculationWritesNothing_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QByteArray>("focus");
    // Any bad price field warns with the price message and puts the focus on the price with VAT,
    // whichever of the three was wrong.
    QTest::newRow("price with two commas") << QByteArray("txtPrezzo") << "1,2,3" << u8(calcolaWarning)
                                           << QByteArray("txtPrezzo_con_Iva");
    QTest::newRow("rate with a letter") << QByteArray("txtPercIva") << "2x" << u8(calcolaWarning)
                                        << QByteArray("txtPrezzo_con_Iva");
    QTest::newRow("price with VAT with a point") << QByteArray("txtPrezzo_con_Iva") << "12.20" << u8(calcolaWarning)
                                                 << QByteArray("txtPrezzo_con_Iva");
    // A bad cost, stock or minimum warns with the stock message and puts the focus on the field at
    // fault.
    QTest::newRow("cost with a point") << QByteArray("txtCosto") << "2.50" << u8(stockWarning)
                                       << QByteArray("txtCosto");
    QTest::newRow("stock not a number") << QByteArray("txtGiacenza") << "tre" << u8(stockWarning)
                                        << QByteArray("txtGiacenza");
    QTest::newRow("minimum not a number") << QByteArray("txtSottoscorta") << "1;" << u8(stockWarning)
                                          << QByteArray("txtSottoscorta");
}

// A calculation that fails during a save stops the save: its warning, the focus on the field,
// every typed text kept, the stored record unchanged, the position unchanged.
void TestMagazzino::failedCalculationWritesNothing()
{
    QFETCH(QByteArray, control);
    QFETCH(QString, text);
    QFETCH(QString, warning);
    QFETCH(QByteArray, focus);
    // Each row is a single change run through the shared refused-save check.
    verifyRefusedSave({{control, text}}, warning, focus);
}

void TestMagazzino::numberTooLongForItsFieldWritesNothing_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QByteArray>("focus");
    // 999999999999,00 × 10000 would give a value that does not fit the value's 15-byte field. The
    // save is refused and the focus goes to the cost.
    QTest::newRow("cost 999999999999 by stock 10000: a value of 16 characters")
        << Changes{{"txtCosto", "999999999999,00"}, {"txtGiacenza", "10000"}} << u8(stockWarning)
        << QByteArray("txtCosto");
    // These cost texts can be read as numbers, but their value results would not fit the field
    // either.
    QTest::newRow("cost of 40 digits as the exit rule writes it")
        << Changes{{"txtCosto", "1,11111111111111E39"}} << u8(stockWarning) << QByteArray("txtCosto");
    QTest::newRow("cost of 15 digits as the exit rule writes it, no stock")
        << Changes{{"txtCosto", "999999999999999,00"}, {"txtGiacenza", "0"}} << u8(stockWarning)
        << QByteArray("txtCosto");
    // 999999999999,99 × 1,22 = 1219999999999,99, which is 16 characters. The save refuses it
    // instead of storing a cut text.
    QTest::newRow("price with VAT of 16 characters")
        << Changes{{"txtPrezzo", "999999999999,99"}, {"txtPercIva", "22"}} << u8(calcolaWarning)
        << QByteArray("txtPrezzo_con_Iva");
    QTest::newRow("price of 15 digits as the exit rule writes it")
        << Changes{{"txtPrezzo", "999999999999999,00"}, {"txtPercIva", "22"}} << u8(calcolaWarning)
        << QByteArray("txtPrezzo_con_Iva");
    // Refused because it is 19 characters, even though the text can be read as a number.
    QTest::newRow("stock of 19 characters") << Changes{{"txtGiacenza", "1,23456789012346E15"}} << u8(stockWarning)
                                            << QByteArray("txtGiacenza");
    QTest::newRow("minimum of 16 digits") << Changes{{"txtSottoscorta", "1234567890123456"}} << u8(stockWarning)
                                          << QByteArray("txtSottoscorta");
}

// A number that its 15-byte field would cut into another number stops the save as a failed
// calculation does; ordinary texts are still cut.
void TestMagazzino::numberTooLongForItsFieldWritesNothing()
{
    QFETCH(Changes, changes);
    QFETCH(QString, warning);
    QFETCH(QByteArray, focus);
    verifyRefusedSave(changes, warning, focus);
}

// The stock dialog puts any total into the card; the save refuses one its field cannot hold.
void TestMagazzino::stockDialogTotalTooLongIsRefusedOnSave()
{
    Card card;
    card.setText("txtCodice", QStringLiteral("ART"));
    // 999999999999999 + 234567890123456 = 1234567890123455 has 16 digits. The dialog writes it
    // into the card in the exponent form checked below.
    card.setText("txtGiacenza", QStringLiteral("999999999999999"));
    card.platform.dialogDriver = [](QDialog* shown) {
        auto* dialog = qobject_cast<TfrmGiacenza*>(shown);
        dialog->txtAggiunta->setText(QStringLiteral("234567890123456"));
        dialog->findChild<QPushButton*>(QStringLiteral("btnAggiorna"))->click();
    };
    card.click("btnAggiungi");
    QCOMPARE(card.text("txtGiacenza"), QStringLiteral("1,23456789012346E15"));

    card.click("cmdSalva");
    QCOMPARE(card.platform.boxTexts(), QStringList{u8(stockWarning)});
    QVERIFY(!QFile::exists(card.path));
    // The position stays empty: the card is still new and was never stored.
    QCOMPARE(card.position(), QString());
}

void TestMagazzino::saveNewThenChangedAndSameCodeTwice()
{
    Card card;
    card.setText("txtCodice", QStringLiteral("DOPPIO"));
    // The first save inserts record 1. The second save on the same card rewrites it in place, so
    // the file stays one record long and holds the new note.
    card.click("cmdSalva");
    card.setText("txtNote", QStringLiteral("seconda versione"));
    card.click("cmdSalva");
    QCOMPARE(card.platform.boxTexts(), (QStringList{u8(insertedText), u8(changedText)}));
    QCOMPARE(card.file().size(), recordSize);
    QCOMPARE(stored(card.file(), 1, "Note"), QStringLiteral("seconda versione"));

    // The code is no key: a second new card with the same code is a second record.
    card.click("cmdNuovo");
    card.setText("txtCodice", QStringLiteral("DOPPIO"));
    card.click("cmdSalva");
    // The second new card with the same code is appended as record 2.
    QCOMPARE(card.position(), QStringLiteral("2"));
    QCOMPARE(card.file().size(), 2 * recordSize);
    QCOMPARE(stored(card.file(), 2, "Codice"), QStringLiteral("DOPPIO"));
}

void TestMagazzino::accessFailureIsAWarning()
{
    Card card;
    // A folder where the archive should be: it cannot be opened as a file, and the message names it.
    QVERIFY(QDir().mkpath(card.path));
    card.click("cmdUltimo");
    card.setText("txtCodice", QStringLiteral("ART"));
    card.click("cmdSalva");
    const QString named = u8(accessText) + u8("\n\r\n\rIl file \"Magazzino.pro\", nella cartella di installazione del programma, "
                                              "impedisce l'accesso all'archivio: rimuoverlo o rinominarlo prima di riprovare.");
    // The navigation and the save together must show this warning twice, and the card must stay
    // without a position.
    QCOMPARE(card.platform.boxTexts(), (QStringList{named, named}));
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Warning);
    QCOMPARE(card.position(), QString());
}

void TestMagazzino::calculatorButtons_data()
{
    // Before and after: price, rate, price with VAT, cost, stock, value.
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("warning");
    QTest::newRow("Calcola 10 at 22") << QByteArray("btnCalcola") << QStringList{"10,00", "22", "", "", "", ""}
                                      << QStringList{"10,00", "22", "12,20", "", "", ""} << "";
    QTest::newRow("Calcola on blanks") << QByteArray("btnCalcola") << QStringList{"", "", "", "", "", ""}
                                       << QStringList{"0,00", "0", "0,00", "", "", ""} << "";
    // A bad price with VAT makes Calcola warn. It then resets price, rate and price with VAT to
    // "0,00", "0" and "0,00".
    QTest::newRow("Calcola fails and starts again")
        << QByteArray("btnCalcola") << QStringList{"10,00", "22", "1,2,3", "", "", ""}
        << QStringList{"0,00", "0", "0,00", "", "", ""} << u8(calcolaWarning);
    // Scorpora works back from the price with VAT: 12,20 / 1,22 = 10,00, which replaces the typed
    // 5,00.
    QTest::newRow("Scorpora 12,20 at 22") << QByteArray("btnScorpora") << QStringList{"5,00", "22", "12,20", "", "", ""}
                                          << QStringList{"10,00", "22", "12,20", "", "", ""} << "";
    // The rate "07" is read as 7: 10,70 / 1,07 = 10,00, and the rate edit then shows "7".
    QTest::newRow("Scorpora reads the rate 07 as 7")
        << QByteArray("btnScorpora") << QStringList{"", "07", "10,70", "", "", ""}
        << QStringList{"10,00", "7", "10,70", "", "", ""} << "";
    QTest::newRow("Scorpora fails and starts again")
        << QByteArray("btnScorpora") << QStringList{"10,00", "2x", "12,20", "", "", ""}
        << QStringList{"0,00", "0", "0,00", "", "", ""} << u8(scorporaWarning);
    // 2,5 × 3 = 7,50. The cost and stock keep their typed texts.
    QTest::newRow("Calcola valore 2,5 by 3") << QByteArray("btnValore") << QStringList{"", "", "", "2,5", "3", ""}
                                             << QStringList{"", "", "", "2,5", "3", "7,50"} << "";
    // A point in the cost makes the value calculation reset cost, stock and value to "0,00", "0"
    // and "0,00" without any box.
    QTest::newRow("Calcola valore fails silently")
        << QByteArray("btnValore") << QStringList{"", "", "", "2.5", "3", "1,00"}
        << QStringList{"", "", "", "0,00", "0", "0,00"} << "";
}

// Each calculator on its own, with the examples of the card's help; a failed price calculation
// warns and starts its three fields again, a failed value calculation does so silently.
void TestMagazzino::calculatorButtons()
{
    QFETCH(QByteArray, button);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, warning);
    Card card;
    const char* const edits[] = {"txtPrezzo", "txtPercIva", "txtPrezzo_con_Iva", "txtCosto", "txtGiacenza", "txtValore"};
    for (int i = 0; i < 6; ++i) {
        card.setText(edits[i], before[i]);
    }
    card.click(button.constData());
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(card.text(edits[i]), after[i]);
    }
    QCOMPARE(card.platform.boxTexts(), warning.isEmpty() ? QStringList() : QStringList{warning});
    if (!warning.isEmpty()) {
        QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Warning);
        QCOMPARE(card.form.focusWidget(), card.edit("txtPrezzo_con_Iva"));
    }
    // The calculator buttons never write the archive.
    QVERIFY(!QFile::exists(card.path));
}

// Refused for a new card; otherwise the copy keeps every edit and the extra values, loses the
// attachments, the folder and the position, and the next save appends it.
void TestMagazzino::duplicate()
{
    Card card;
    // A new card has no stored record to copy, so duplication is refused.
    card.click("cmdDuplica");
    QCOMPARE(card.platform.boxTexts(),
             QStringList{u8("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è "
                            "stata inserita in archivio.")});
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Warning);
    // The box is cleared so the next check sees only the duplication message.
    card.platform.boxes.clear();

    TestFiles::write(card.path, product({{"Codice", "ORIG"},
                                         {"Marca", "Bosch"},
                                         {"Giacenza", "4"},
                                         {"Consumo", "12 cm"},
                                         {"Onde", "2027"},
                                         {"File01", "/foto.jpg"},
                                         {"Desc02", "manuale"},
                                         {"Cartella", "/cartella"},
                                         {"CartellaDesc", "documenti"}}));
    card.click("cmdPrimo");
    // The focus is moved away first, so the test can show that duplicating moves it back to the
    // code.
    card.edit("txtNote")->setFocus();
    card.click("cmdDuplica");
    QCOMPARE(card.platform.boxTexts(),
             QStringList{u8("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\rAl termine "
                            "premere Salva per inserire la scheda in archivio.")});
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Information);
    // An empty position makes the copy a new card, so the next save appends it instead of
    // rewriting record 1.
    QCOMPARE(card.position(), QString());
    QCOMPARE(card.form.focusWidget(), card.edit("txtCodice"));
    QCOMPARE(card.text("txtCodice"), QStringLiteral("ORIG"));
    QCOMPARE(card.text("memConsumo"), QStringLiteral("12 cm"));
    for (const char* name : {"lblFile01", "lblDesc02", "lblCartella", "lblCartellaDesc"}) {
        QCOMPARE(card.text(name), QString());
    }

    card.click("cmdSalva");
    QCOMPARE(card.position(), QStringLiteral("2"));
    const QByteArray file = card.file();
    QCOMPARE(file.size(), 2 * recordSize);
    QCOMPARE(stored(file, 2, "Codice"), QStringLiteral("ORIG"));
    QCOMPARE(stored(file, 2, "Marca"), QStringLiteral("Bosch"));
    QCOMPARE(stored(file, 2, "Onde"), QStringLiteral("2027"));
    QCOMPARE(stored(file, 2, "File01"), QString());
    QCOMPARE(stored(file, 2, "Cartella"), QString());
    // The original record 1 keeps its attachment, which only the copy lost.
    QCOMPARE(stored(file, 1, "File01"), QStringLiteral("/foto.jpg"));
}

void TestMagazzino::stockDialogFromTheCard_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("shownStock");
    // The card's stock " 3 " reaches the dialog trimmed, and a blank stock reaches it as "0".
    QTest::newRow("plus") << QByteArray("btnAggiungi") << " 3 " << u8("Quantità da aggiungere:") << "3";
    QTest::newRow("minus") << QByteArray("btnSottrai") << "3" << u8("Quantità da sottrarre:") << "3";
    QTest::newRow("plus on a blank stock") << QByteArray("btnAggiungi") << "  " << u8("Quantità da aggiungere:") << "0";
}

// "+" and "-" open a fresh stock dialog in their mode with the card's stock; "Applica e chiudi"
// writes the total into the card, and the next save stores it with its value.
void TestMagazzino::stockDialogFromTheCard()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, stock);
    QFETCH(QString, mode);
    QFETCH(QString, shownStock);
    Card card;
    card.setText("txtGiacenza", stock);
    card.setText("txtCosto", QStringLiteral("2,00"));
    QStringList seen;
    card.platform.dialogDriver = [&](QDialog* shown) {
        auto* dialog = qobject_cast<TfrmGiacenza*>(shown);
        QVERIFY(dialog);
        seen << dialog->lblAggiunta->text() << dialog->txtGiacenza->text() << dialog->txtTotale->text()
             << dialog->txtAggiunta->text();
        dialog->txtAggiunta->setText(QStringLiteral("5"));
        dialog->findChild<QPushButton*>(QStringLiteral("btnAggiorna"))->click();
    };
    card.click(button.constData());
    QCOMPARE(card.platform.dialogClasses, QStringList{QStringLiteral("TfrmGiacenza")});
    QCOMPARE(seen, (QStringList{mode, shownStock, shownStock, QStringLiteral("0")}));
    // The driver types 5, so the expected total is the shown stock plus or minus 5. For example,
    // minus gives 3 - 5 = -2, and with cost 2,00 the saved value is -4,00.
    const int total = shownStock.toInt() + (button == "btnAggiungi" ? 5 : -5);
    QCOMPARE(card.text("txtGiacenza"), QString::number(total));
    // The dialog writes only into the card, and the file appears only at the next save.
    QVERIFY(!QFile::exists(card.path));

    card.setText("txtCodice", QStringLiteral("ART"));
    card.click("cmdSalva");
    QCOMPARE(stored(card.file(), 1, "Giacenza"), QString::number(total));
    QCOMPARE(stored(card.file(), 1, "Valore"), QString::number(total * 2) + QStringLiteral(",00"));
}

void TestMagazzino::extraValuesFromTheCard()
{
    Card card;
    // The third extra value is empty, which the first round sees as an empty edit.
    card.form.setExtraValues(QStringLiteral("10 cm"), QStringLiteral("20 cm"), QString(), QStringLiteral("2027"));
    QStringList seen;
    bool apply = false;
    card.platform.dialogDriver = [&](QDialog* shown) {
        auto* dialog = qobject_cast<TfrmDatiPneumatici*>(shown);
        QVERIFY(dialog);
        seen << dialog->txtConsumo->text() << dialog->txtAderenza->text() << dialog->txtRumore->text()
             << dialog->txtOnde->text();
        dialog->txtRumore->setText(QStringLiteral("  30 cm "));
        // The first round cancels, so memRumore stays empty. The second round applies, storing the
        // trimmed "30 cm" while the other values are kept.
        dialog->findChild<QPushButton*>(apply ? QStringLiteral("btnApplica") : QStringLiteral("btnAnnulla"))->click();
    };
    card.click("btnPneumatici");
    QCOMPARE(seen, (QStringList{"10 cm", "20 cm", "", "2027"}));
    QCOMPARE(card.text("memRumore"), QString());

    apply = true;
    card.click("btnPneumatici");
    QCOMPARE(card.text("memRumore"), QStringLiteral("30 cm"));
    QCOMPARE(card.text("memConsumo"), QStringLiteral("10 cm"));
    QCOMPARE(card.platform.dialogClasses, (QStringList{"TfrmDatiPneumatici", "TfrmDatiPneumatici"}));
}

// The attached-files dialog opens with the card's slots and tag "magazzino", and its "Applica e
// chiudi" writes into this card.
void TestMagazzino::attachedFilesWriteIntoTheCard()
{
    Card card;
    card.setText("lblFile01", QStringLiteral("/scheda.pdf"));
    card.setText("lblDesc01", QStringLiteral("scheda tecnica"));
    QString tag;
    QString file;
    card.platform.dialogDriver = [&](QDialog* shown) {
        tag = shown->findChild<QLabel*>(QStringLiteral("lblMemory"))->text();
        file = shown->findChild<QLineEdit*>(QStringLiteral("txtFile01"))->text();
        // The description is written into the card trimmed ("garanzia"), and the existing first
        // slot is kept.
        shown->findChild<QLineEdit*>(QStringLiteral("txtDesc03"))->setText(QStringLiteral(" garanzia "));
        shown->findChild<QPushButton*>(QStringLiteral("btnApplica"))->click();
    };
    card.click("cmdFile");
    QCOMPARE(card.platform.dialogClasses, QStringList{QStringLiteral("TfrmAllegaCartella")});
    QCOMPARE(tag, QStringLiteral("magazzino"));
    QCOMPARE(file, QStringLiteral("/scheda.pdf"));
    QCOMPARE(card.text("lblDesc03"), QStringLiteral("garanzia"));
    QCOMPARE(card.text("lblFile01"), QStringLiteral("/scheda.pdf"));

    card.setText("txtCodice", QStringLiteral("ART"));
    card.click("cmdSalva");
    QCOMPARE(stored(card.file(), 1, "Desc03"), QStringLiteral("garanzia"));
}

// The product picker's tag "magazzino" loads the whole record with its position, the hidden
// labels included.
void TestMagazzino::pickerLoadsTheWholeRecord()
{
    Card card;
    const QByteArray bytes = product({{"Codice", " P-9 "},
                                      {"Giacenza", "12"},
                                      {"Rumore", "40 cm"},
                                      {"File03", "/f.txt"},
                                      {"CartellaDesc", "cartella"}});
    // CallerTags::write hands a picked record and its position to whoever registered the tag. It
    // returns false when nobody takes it, as the second call shows.
    QVERIFY(CallerTags::write(CallerDialog::ProductPicker, u"magazzino", Record(Layouts::articolo(), bytes), 7));
    QCOMPARE(card.position(), QStringLiteral("7"));
    // The code is loaded trimmed.
    QCOMPARE(card.text("txtCodice"), QStringLiteral("P-9"));
    QCOMPARE(card.text("txtGiacenza"), QStringLiteral("12"));
    QCOMPARE(card.text("memRumore"), QStringLiteral("40 cm"));
    QCOMPARE(card.text("lblFile03"), QStringLiteral("/f.txt"));
    QCOMPARE(card.text("lblCartellaDesc"), QStringLiteral("cartella"));
    // A field missing from the record loads as empty text, not as a new card's "0,00".
    QCOMPARE(card.text("txtCosto"), QString());
    // Another case is another tag.
    QVERIFY(!CallerTags::write(CallerDialog::ProductPicker, u"Magazzino", Record(Layouts::articolo(), bytes), 2));
    QCOMPARE(card.position(), QStringLiteral("7"));
}

void TestMagazzino::webSearch_data()
{
    QTest::addColumn<QString>("marca");
    QTest::addColumn<QString>("modello");
    QTest::addColumn<QString>("target");  // empty: refused
    QTest::addColumn<QString>("query");   // the query as the engine reads it
    // The brand is trimmed, a blank separates brand from model, and the query is percent-encoded.
    QTest::newRow("brand and model") << " Bosch " << "GSR 12" << "https://www.google.com/search?q=Bosch%20GSR%2012"
                                     << "Bosch GSR 12";
    // A missing model still leaves the blank after the brand.
    QTest::newRow("brand only: one trailing blank") << "Bosch" << "" << "https://www.google.com/search?q=Bosch%20"
                                                    << "Bosch ";
    // Characters that have a meaning in an address (&, #, +, %) and the accented letter are all
    // percent-encoded, so they decode back as typed.
    QTest::newRow("characters of an address")
        << u8("B&B #1") << u8("+5% Però") << "https://www.google.com/search?q=B%26B%20%231%20%2B5%25%20Per%C3%B2"
        << u8("B&B #1 +5% Però");
    // A brand of blanks counts as missing, so there is no target and no query.
    QTest::newRow("no brand") << "  " << "GSR 12" << "" << "";
}

// Brand and model, trimmed and percent-encoded, reach the engine as typed; without a brand the
// search is refused and the focus goes to the brand.
void TestMagazzino::webSearch()
{
    QFETCH(QString, marca);
    QFETCH(QString, modello);
    QFETCH(QString, target);
    QFETCH(QString, query);
    Card card;
    card.setText("txtMarca", marca);
    card.setText("txtModello", modello);
    card.click("cmdWeb");
    if (target.isEmpty()) {
        QCOMPARE(card.platform.boxTexts(),
                 QStringList{u8("Attenzione: per poter effettuare una ricerca sul Web è necessario compilare il "
                                "campo relativo alla marca dell'articolo.")});
        QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Warning);
        QCOMPARE(card.form.focusWidget(), card.edit("txtMarca"));
        QVERIFY(card.platform.opened.isEmpty());
        return;
    }
    QVERIFY(card.platform.boxes.isEmpty());
    QCOMPARE(card.platform.opened, QStringList{target});
    // desktopUrl turns the recorded string back into a URL so the query can be decoded and
    // compared.
    const QUrl url = Platform::desktopUrl(target);
    QCOMPARE(url.path(), QStringLiteral("/search"));
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), query);
}

void TestMagazzino::webSearchFailure()
{
    Card card;
    card.setText("txtMarca", QStringLiteral("Bosch"));
    auto desktop = std::make_unique<RefusingDesktop>();
    // Install takes ownership of the backend, which replaces the fixture's one. The reference is
    // kept so its boxes can be read afterwards.
    RefusingDesktop& refusing = *desktop;
    Platform::install(std::move(desktop));
    card.click("cmdWeb");
    QCOMPARE(refusing.boxes,
             QStringList{u8("Attenzione: il sistema non permette di collegarsi al motore di ricerca di Google.\n\r\n\r"
                            "Accertarsi che la propria connessione a Internet funzioni correttamente.")});
}

// The printout's 24 rows from the card on screen, saved or not; print and Articolo.pdf go through
// the one report painter.
void TestMagazzino::printAndPdf()
{
    Card card;
    card.setText("txtCodice", QStringLiteral(" ART-7 "));
    card.setText("txtSottoscorta", QStringLiteral("4"));
    card.setText("txtOrdine", QStringLiteral("telefono"));
    card.form.setExtraValues(QStringLiteral("1 m"), QStringLiteral("2 m"), QStringLiteral("3 m"),
                             QStringLiteral("05/2027"));
    // The report content is taken from the form on screen, without saving first.
    const CardReportContent content = productCardContent(card.form);
    QCOMPARE(content.title, QStringLiteral("SCHEDA ARTICOLO"));
    QCOMPARE(content.rows.size(), 24);
    // The minimum "4" is printed with "pezzi rimasti" after it. The blank rate prints as the new
    // card's "0", and the code prints trimmed.
    const std::pair<int, std::pair<const char*, const char*>> rows[] = {
        {0, {"Codice articolo:", "ART-7"}},     {8, {"Data acquisto:", ""}},
        {10, {"Modalità ordine merce:", "telefono"}}, {14, {"Preavviso sottoscorta:", "4 pezzi rimasti"}},
        {16, {"Aliquota IVA:", "0"}},           {19, {"Altezza:", "1 m"}},
        {20, {"Larghezza:", "2 m"}},            {21, {"Lunghezza:", "3 m"}},
        {22, {"Scadenza:", "05/2027"}},         {23, {"Note:", ""}},
    };
    for (const auto& [index, row] : rows) {
        QCOMPARE(content.rows[index].title, u8(row.first));
        QCOMPARE(content.rows[index].value, u8(row.second));
    }

    card.click("cmdStampa");
    // Printing through the test platform leaves a numbered PDF in the data folder.
    QVERIFY(QFile::exists(card.platform.dataPath(QStringLiteral("printed-1.pdf"))));
    card.click("cmdPDF");
    QVERIFY(QFile::exists(card.platform.dataPath(QStringLiteral("Articolo.pdf"))));
    // After Articolo.pdf is created, a question asks whether to open it. The file is then opened,
    // and neither command shows a print preview.
    QCOMPARE(card.platform.lastBox().kind, Platform::BoxKind::Question);
    QCOMPARE(card.platform.opened, QStringList{card.platform.dataPath(QStringLiteral("Articolo.pdf"))});
    QCOMPARE(card.platform.previewsShown, 0);
}

void TestMagazzino::commandsOfOtherUnits_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("tag"); // the caller tag the dialog is given; empty: it has none
    // The search opens with the caller tag "magazzino", the one pickerLoadsTheWholeRecord uses to
    // load into this card. The other two dialogs get no tag.
    QTest::newRow("search") << QByteArray("cmdTrova") << "TfrmTrovaMagazzino" << "magazzino";
    QTest::newRow("below-minimum list") << QByteArray("cmdSottoscorta") << "TfrmSottoscorta" << "";
    QTest::newRow("export") << QByteArray("cmdEsporta") << "TfrmExpMagazzino" << "";
}

// The search (as the picker of this card), the below-minimum list and the export open fresh.
void TestMagazzino::commandsOfOtherUnits()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, dialog);
    QFETCH(QString, tag);
    Card card;
    QString seenTag;
    card.platform.dialogDriver = [&](QDialog* shown) {
        // Only dialogs that carry an lblMemory label have a caller tag, so seenTag stays empty for
        // the others.
        if (auto* memory = shown->findChild<QLabel*>(QStringLiteral("lblMemory"))) {
            seenTag = memory->text();
        }
    };
    card.click(command.constData());
    QCOMPARE(card.platform.dialogClasses, QStringList{dialog});
    QCOMPARE(seenTag, tag);
    // None of the three commands shows a box.
    QVERIFY(card.platform.boxes.isEmpty());
}

void TestMagazzino::helpOpensTheViewer()
{
    Card card;
    QString title;
    card.platform.dialogDriver = [&](QDialog* shown) {
        title = shown->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
    };
    card.click("cmdGuida");
    QCOMPARE(card.platform.dialogClasses, QStringList{QStringLiteral("TfrmGuida")});
    QCOMPARE(title, QStringLiteral("Applicazione Magazzino Prodotti e Servizi."));
}

void TestMagazzino::showMakesANewCardAndCloseReturns()
{
    Card card;
    TestFiles::write(card.path, product({{"Codice", "A"}, {"Consumo", "x"}, {"Cartella", "/c"}}));
    card.click("cmdUltimo");
    QCOMPARE(card.position(), QStringLiteral("1"));
    QWidget startScreen;
    // The start screen is registered as the launcher that cmdEsci shows again. It is reset
    // afterwards so no later test sees a destroyed widget.
    setLauncher(&startScreen);
    card.click("cmdEsci");
    QVERIFY(startScreen.isVisible());
    QVERIFY(!card.form.isVisible());
    setLauncher(nullptr);

    // Showing the form again starts a fresh new card. The position, texts and hidden values are
    // cleared, the stock is back to "0", and no box is shown.
    card.form.show();
    QCOMPARE(card.position(), QString());
    for (const char* name : {"txtCodice", "memConsumo", "lblCartella"}) {
        QCOMPARE(card.text(name), QString());
    }
    QCOMPARE(card.text("txtGiacenza"), QStringLiteral("0"));
    QVERIFY(card.platform.boxes.isEmpty());
}

QTEST_MAIN(TestMagazzino)
#include "tst_magazzino.moc"
