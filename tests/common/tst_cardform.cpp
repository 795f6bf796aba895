/*
 * Exercises CardForm through test cards built from static design tables: one field section,
 * commands either in a column with a navigation strip or in a top bar, and an entry-dialog variant
 * with two foot buttons. Each test creates a TestPlatform first, so message boxes, dialogs and the
 * data folder go through it and can be checked afterwards with boxTexts, lastBox and dataPath.
 * Most file tests write three fixed-size records to Prova.dat with threeRecords, click the card's
 * commands, then compare the controls and the file's bytes. FileOpSeam hooks that make the open
 * step fail are cleared right after the one call they target, so the checks that follow can read
 * the file.
 */
#include "common/core/recordfile.h"
#include "common/ui/cardform.h"
#include "common/ui/launcher.h"
#include "support/cardharness.h"
#include "support/files.h"
#include "support/syntheticcard.h"
#include "support/testplatform.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTest>

namespace {

using namespace SyntheticCard;

// Section table for the window card; layoutFromTheTables expects grpUno to hold btnControlla and
// an icoUno label to exist, and chkFlag comes after the '|' in the control list.
const CardSection sections[] = {
    {"grpUno", "txtNome txtCodice btnControlla | chkFlag", "icoUno", "U"},
};

// The entry card's section keeps the same fields but has no btnControlla, since TestEntryCard's
// command table holds only its two foot buttons.
const CardSection entrySections[] = {
    {"grpUno", "txtNome txtCodice | chkFlag"},
};

// The controls of the fields table, on a card or in an entry dialog.
class FieldControls : public CardForm
{
public:
    using CardForm::CardForm;

    // The name given to create is the one the section and command tables use and the one the
    // tests' findChild calls look for, so each must match its table string exactly.
    QLineEdit* txtNome = create<QLineEdit>("txtNome");
    QComboBox* txtCodice = create<QComboBox>("txtCodice");
    QCheckBox* chkFlag = create<QCheckBox>("chkFlag");
    // lblNota is in no section string: layoutFromTheTables expects it hidden, and
    // duplicateAndArchiveProbe expects its text cleared after a duplicate.
    QLabel* lblNota = create<QLabel>("lblNota");

    // Counts afterNewCard calls, which tells a fresh card (first show, or a swap back in) from one
    // filled by loadRecord, which leaves it at 0.
    int newCards = 0;

    // Give the tests the base class's position label and info strip; in the entry dialog the
    // position is not visible and the strip is null.
    QLabel* position() const { return lblPosizione; }
    QLabel* strip() const { return panInfo; }

protected:
    void afterNewCard() override { ++newCards; }
};

class TestCard : public FieldControls
{
public:
    // The same card with its commands in a column and a navigation strip, or all in a bar at the
    // top over two columns of sections (the sale and staff cards).
    enum class Commands { Column, Bar };

    // The Commands choice selects the design in tables() and goes to the base constructor, so it
    // cannot change once the card exists.
    explicit TestCard(Setting setting = Setting::Window, QWidget* parent = nullptr, Commands place = Commands::Column)
        : FieldControls(tables(place), setting, parent)
    {
    }

    // Each command name here appears in both command tables, so either design finds a member for
    // every entry.
    CommandButton* cmdPrimo = create<CommandButton>("cmdPrimo");
    CommandButton* cmdIndietro = create<CommandButton>("cmdIndietro");
    CommandButton* cmdAvanti = create<CommandButton>("cmdAvanti");
    CommandButton* cmdUltimo = create<CommandButton>("cmdUltimo");
    CommandButton* cmdNuovo = create<CommandButton>("cmdNuovo");
    CommandButton* cmdSalva = create<CommandButton>("cmdSalva");
    CommandButton* cmdDuplica = create<CommandButton>("cmdDuplica");
    CommandButton* cmdEsci = create<CommandButton>("cmdEsci");
    CommandButton* btnControlla = create<CommandButton>("btnControlla");

    // Raised by btnControllaClick, which both tables reach through their cardHandler entry;
    // ownCommandsReachTheirHandlers expects 2 after two clicks.
    int checks = 0;

private:
    void btnControllaClick() { ++checks; }

    // Returns a reference to function-local statics, so both designs and their arrays outlive
    // every TestCard and are shared by all of them.
    static const CardFormDesign& tables(Commands place)
    {
        using G = CommandButton::Glyph;
        using Place = CardCommand::Place;
        // Column design: four Navigation entries whose order is the left-to-right order
        // layoutFromTheTables checks, four Column commands it expects stacked top to bottom in
        // this order, and two Row entries; chkFlag has no action, only its hint.
        static const CardCommand commands[] = {
            {"cmdPrimo", nullptr, G::First, Place::Navigation, "Prima.", CardAction::First},
            {"cmdIndietro", nullptr, G::Previous, Place::Navigation, "Precedente.", CardAction::Previous},
            {"cmdAvanti", nullptr, G::Next, Place::Navigation, "Successiva.", CardAction::Next},
            {"cmdUltimo", nullptr, G::Last, Place::Navigation, "Ultima.", CardAction::Last},
            {"cmdNuovo", "Nuovo", G::None, Place::Column, "Nuova scheda.", CardAction::New},
            {"cmdSalva", "Salva", G::None, Place::Column, "Salva la scheda.", CardAction::Save},
            {"cmdDuplica", "Duplica", G::None, Place::Column, "Duplica la scheda.", CardAction::Duplicate},
            {"cmdEsci", "Esci", G::None, Place::Column, "Esci.", CardAction::Exit},
            {"btnControlla", nullptr, G::Check, Place::Row, "Controlla il nome.", CardAction::None,
             cardHandler(&TestCard::btnControllaClick)},
            {"chkFlag", nullptr, G::None, Place::Row, "Segna la scheda."},
        };
        // Bar design: the same commands in Place::Bar, listed in the left-to-right order
        // commandBarAndColumnsOfSections checks, with the position label expected between
        // cmdIndietro and cmdAvanti; chkFlag has no entry here.
        static const CardCommand bar[] = {
            {"cmdNuovo", "Nuovo", G::None, Place::Bar, "Nuova scheda.", CardAction::New},
            {"cmdSalva", "Salva", G::None, Place::Bar, "Salva la scheda.", CardAction::Save},
            {"cmdPrimo", nullptr, G::First, Place::Bar, "Prima.", CardAction::First},
            {"cmdIndietro", nullptr, G::Previous, Place::Bar, "Precedente.", CardAction::Previous},
            {"cmdAvanti", nullptr, G::Next, Place::Bar, "Successiva.", CardAction::Next},
            {"cmdUltimo", nullptr, G::Last, Place::Bar, "Ultima.", CardAction::Last},
            {"cmdDuplica", "Duplica", G::None, Place::Bar, "Duplica la scheda.", CardAction::Duplicate},
            {"cmdEsci", "Esci", G::None, Place::Bar, "Esci.", CardAction::Exit},
            {"btnControlla", nullptr, G::Check, Place::Row, "Controlla il nome.", CardAction::None,
             cardHandler(&TestCard::btnControllaClick)},
        };
        // Two sections for the bar design: only grpUno carries the title the test reads back, and
        // neither names an icon, so no icoUno label is expected.
        static const CardSection twoColumns[] = {
            {"grpUno", "txtNome txtCodice btnControlla", nullptr, nullptr, " Dati: "},
            {"grpDue", "chkFlag", nullptr, nullptr, nullptr, 1},
        };
        // Both designs share fixedFileCard and the status text that layoutFromTheTables reads from
        // the strip; only the window titles differ.
        static const CardFormDesign design = {fixedFileCard, sections, commands, " Prova - Scheda", "Pronto..."};
        static const CardFormDesign barDesign = {fixedFileCard, twoColumns, bar, " Prova - Barra", "Pronto..."};
        return place == Commands::Bar ? barDesign : design;
    }
};

// The card of an entry dialog: only the fields and the two buttons.
class TestEntryCard : public FieldControls
{
public:
    // The card is built as a child of the dialog in the EntryDialog setting, so it exists by the
    // time FreshDialog's filler writes into its fields.
    explicit TestEntryCard(QDialog* dialog) : FieldControls(tables(), Setting::EntryDialog, dialog) {}

    QPushButton* btnAnnulla = create<QPushButton>("btnAnnulla");
    QPushButton* btnChiudi = create<QPushButton>("btnChiudi");

    // A check that comes before the table's, as the year of the new-sale dialog.
    bool refuseFirst = false;
    // Counts afterShow calls; the dialog driver expects exactly one by the time it runs its
    // checks.
    int shows = 0;

protected:
    // Returning false after the warning box stops the save before any of the table's checks, so
    // the test sees only the 'anno' box and the dialog stays open.
    bool beforeChecks() override
    {
        if (refuseFirst) {
            Platform::warning(this, QStringLiteral("anno"));
            return false;
        }
        return true;
    }
    void afterShow() override { ++shows; }

private:
    // Only foot buttons: btnAnnulla maps to Exit and btnChiudi to Save, neither with a hint, and
    // no navigation entries are listed.
    static const CardFormDesign& tables()
    {
        static const CardCommand commands[] = {
            {"btnAnnulla", "Annulla", CommandButton::Glyph::None, CardCommand::Place::Foot, nullptr,
             CardAction::Exit},
            {"btnChiudi", "Applica e chiudi", CommandButton::Glyph::None, CardCommand::Place::Foot, nullptr,
             CardAction::Save},
        };
        static const CardFormDesign design = {fixedFileCard, entrySections, commands, " Registrazione prova"};
        return design;
    }
};

// The entry dialog as a caller opens it with FreshDialog: a dialog holding an entry card.
class TfrmInserisciProva : public QDialog
{
public:
    // The card is created in the initializer list with the dialog as its Qt parent, so the dialog
    // deletes it; card is a const pointer and always refers to that one child.
    explicit TfrmInserisciProva(QWidget* owner) : QDialog(owner), card(new TestEntryCard(this)) {}
    TestEntryCard* const card;
};

// Three records in file order, the second with its last two fields left out; the save and
// duplicate tests compare the file against this, recordSize bytes per record.
QByteArray threeRecords()
{
    return record("Uno", "AA", "S\xEC", "prima") + record("Due", "BB") + record("Tre", "BB", "No", "terza");
}

// Making the window active as well as visible is what lets the tests compare
// QApplication::focusWidget against its controls.
void showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
}

int topOf(const QWidget* widget)
{
    // Position in the top-level window's coordinates, so widgets under different parents (bar,
    // sections, strip) can be compared directly.
    return widget->mapTo(widget->window(), QPoint()).y();
}

int leftOf(const QWidget* widget)
{
    return widget->mapTo(widget->window(), QPoint()).x();
}

} // namespace

// Each slot starts its own TestPlatform, so boxes, answers and the data folder begin empty in
// every test.
class TestCardForm : public QObject
{
    Q_OBJECT

private slots:
    void builtOnFirstShowOrAccess();
    void layoutFromTheTables();
    void commandBarAndColumnsOfSections();
    void windowSetting();
    void saveReportsItsResult_data();
    void saveReportsItsResult();
    void duplicateAndArchiveProbe();
    void ownCommandsReachTheirHandlers();
    void panelSetting();
    void entryDialogClosesOnlyAfterASave();
    void entryDialogCancel();
    void harnessWalksTheTables();
};

void TestCardForm::builtOnFirstShowOrAccess()
{
    TestPlatform platform;
    TestCard shown;
    QCoreApplication::processEvents(); // the first turn of the event loop polishes every widget
    // Construction alone creates the declared controls, which findChild already finds, but not the
    // built layout: no effNome exists until the card is shown.
    QVERIFY(!shown.isBuilt());
    QVERIFY(shown.findChild<QLineEdit*>(QStringLiteral("txtNome")));
    QVERIFY(!shown.findChild<QWidget*>(QStringLiteral("effNome")));
    // Showing builds the card, maximises it in the Window setting, sets the design's title and
    // starts exactly one new card.
    shown.show();
    QVERIFY(shown.isBuilt());
    QVERIFY(shown.windowState() & Qt::WindowMaximized);
    QCOMPARE(shown.windowTitle(), QStringLiteral(" Prova - Scheda"));
    QVERIFY(shown.findChild<QWidget*>(QStringLiteral("effNome")));
    QCOMPARE(shown.newCards, 1);

    // A dialog writing into a card that was never shown builds it first.
    TestCard hidden;
    // loadRecord on a card that was never shown builds it first; 2 lands in the position label,
    // code BB is the combo's second item at index 1, and a loaded record does not count as a new
    // card.
    hidden.loadRecord(Record(testLayout(), record("Rossi", "BB", "S\xEC")), 2);
    QVERIFY(hidden.isBuilt());
    QCOMPARE(hidden.txtCodice->currentIndex(), 1);
    QCOMPARE(hidden.controlText(QStringLiteral("chkFlag")), QStringLiteral("S\u00ec"));
    QCOMPARE(hidden.position()->text(), QStringLiteral("2"));
    QCOMPARE(hidden.newCards, 0);
}

void TestCardForm::layoutFromTheTables()
{
    TestPlatform platform;
    TestCard form;
    showActive(form);
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Each field gets a caption label named tit plus the control's suffix, with the control as its
    // buddy.
    auto* caption = form.findChild<QLabel*>(QStringLiteral("titNome"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Nome:"));
    QCOMPARE(caption->buddy(), form.txtNome);
    QCOMPARE(form.chkFlag->text(), QStringLiteral("Segnato"));
    // Widths from the capacities: five characters or fewer get a fixed width, a short code shows whole.
    const int letter = form.fontMetrics().horizontalAdvance(QLatin1Char('W'));
    QCOMPARE(form.txtCodice->width(), letter * (5 + 4));
    QVERIFY(form.txtNome->width() >= form.fontMetrics().horizontalAdvance(QString(10, u'W')));

    auto* section = form.findChild<QGroupBox*>(QStringLiteral("grpUno"));
    QVERIFY(section);
    QVERIFY(section->isAncestorOf(form.btnControlla));
    QVERIFY(form.findChild<QLabel*>(QStringLiteral("icoUno")));
    QVERIFY(form.lblNota->isHidden());
    QCOMPARE(form.strip()->text(), QStringLiteral("Pronto..."));
    QCOMPARE(form.cmdSalva->text(), QStringLiteral("Salva"));
    QCOMPARE(form.cmdPrimo->glyph(), CommandButton::Glyph::First);

    // Column commands must lie strictly lower in table order; starting y at -1 lets a first top of
    // 0 pass.
    int y = -1;
    for (QWidget* command : {static_cast<QWidget*>(form.cmdNuovo), static_cast<QWidget*>(form.cmdSalva),
                             static_cast<QWidget*>(form.cmdDuplica), static_cast<QWidget*>(form.cmdEsci)}) {
        QVERIFY2(topOf(command) > y, qPrintable(command->objectName()));
        y = topOf(command);
    }
    // The navigation strip runs strictly left to right, with the position label between the
    // previous and next arrows.
    int x = -1;
    for (QWidget* step : {static_cast<QWidget*>(form.cmdPrimo), static_cast<QWidget*>(form.cmdIndietro),
                          static_cast<QWidget*>(form.position()), static_cast<QWidget*>(form.cmdAvanti),
                          static_cast<QWidget*>(form.cmdUltimo)}) {
        QVERIFY2(leftOf(step) > x, qPrintable(step->objectName()));
        x = leftOf(step);
    }
    QVERIFY(form.position()->isVisible());
}

// The commands in a bar at the top, the position between the previous and next arrows within it,
// and sections side by side in two columns under their titles.
void TestCardForm::commandBarAndColumnsOfSections()
{
    TestPlatform platform;
    TestCard form(TestCard::Setting::Window, nullptr, TestCard::Commands::Bar);
    showActive(form);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    int x = -1;
    for (QWidget* command : {static_cast<QWidget*>(form.cmdNuovo), static_cast<QWidget*>(form.cmdSalva),
                             static_cast<QWidget*>(form.cmdPrimo), static_cast<QWidget*>(form.cmdIndietro),
                             static_cast<QWidget*>(form.position()), static_cast<QWidget*>(form.cmdAvanti),
                             static_cast<QWidget*>(form.cmdUltimo), static_cast<QWidget*>(form.cmdDuplica),
                             static_cast<QWidget*>(form.cmdEsci)}) {
        QVERIFY2(leftOf(command) > x, qPrintable(command->objectName()));
        // Each bar item lies above txtNome, which puts the whole bar over the sections.
        QVERIFY2(topOf(command) < topOf(form.txtNome), qPrintable(command->objectName()));
        x = leftOf(command);
    }
    auto* first = form.findChild<QGroupBox*>(QStringLiteral("grpUno"));
    auto* second = form.findChild<QGroupBox*>(QStringLiteral("grpDue"));
    QCOMPARE(first->title(), QStringLiteral(" Dati: "));
    // grpDue starts past grpUno's last pixel column (left plus width minus one) at the same top,
    // so the two sections form side-by-side columns.
    QVERIFY(leftOf(second) > leftOf(first) + first->width() - 1);
    QCOMPARE(topOf(second), topOf(first));
    QVERIFY(second->isAncestorOf(form.chkFlag));
    QVERIFY(!form.findChild<QLabel*>(QStringLiteral("icoUno")));
    // The shared harness checks that each command shows its hint in this bar layout too.
    CardHarness::everyCommandShowsItsHint(form);
}

void TestCardForm::windowSetting()
{
    TestPlatform platform;
    // The data file is written before the card exists; the first navigation click reads from it.
    TestFiles::write(platform.dataPath(QStringLiteral("Prova.dat")), threeRecords());
    QWidget startScreen;
    // Registers the start screen that exit and close bring back; it is reset to nullptr at the end
    // so no later test sees a dangling launcher.
    setLauncher(&startScreen);
    TestCard form;
    QSignalSpy closed(&form, &CardForm::closed);
    showActive(form);
    QCOMPARE(QApplication::focusWidget(), form.txtNome);

    // Last shows record 3 (Tre), back gives position 2, first shows Uno with its flag checked,
    // next shows Due, and New empties both the name and the position.
    form.cmdUltimo->click();
    QCOMPARE(form.txtNome->text(), QStringLiteral("Tre"));
    form.cmdIndietro->click();
    QCOMPARE(form.position()->text(), QStringLiteral("2"));
    form.cmdPrimo->click();
    QVERIFY(form.chkFlag->isChecked());
    form.cmdAvanti->click();
    QCOMPARE(form.txtNome->text(), QStringLiteral("Due"));
    form.cmdNuovo->click();
    QCOMPARE(form.txtNome->text(), QString());
    QCOMPARE(form.position()->text(), QString());

    // Leaving by the exit command and by the close box alike shows the start screen.
    form.cmdUltimo->click();
    // Exit with record 3 on the card hides the form, shows the start screen and emits closed once.
    form.cmdEsci->click();
    QVERIFY(startScreen.isVisible());
    QVERIFY(!form.isVisible());
    QCOMPARE(closed.size(), 1);

    // Shown again from the start screen: a new card, record 3 no longer on it.
    swapForms(&startScreen, &form);
    // Shown again through swapForms, the form starts as a new card, so the fields and the position
    // are blank.
    QCOMPARE(form.txtNome->text(), QString());
    QVERIFY(!form.chkFlag->isChecked());
    QCOMPARE(form.position()->text(), QString());
    QVERIFY(!startScreen.isVisible());
    // The close box takes the same path as the exit command: the start screen returns and closed
    // is emitted a second time.
    form.close();
    QVERIFY(startScreen.isVisible());
    QCOMPARE(closed.size(), 2);
    // No box appeared at any step, so navigating, starting a new card and leaving ask nothing.
    QVERIFY(platform.boxes.isEmpty());
    setLauncher(nullptr);
}

void TestCardForm::saveReportsItsResult_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shown");      // record on the card; 0: a new card
    QTest::addColumn<bool>("failOpen");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("file");

    // A new card's save appends a record holding only the name; with record 2 on the card, the
    // save rewrites it in place with the new name and its code BB and keeps the other two. A name
    // of blanks fails the mandatory check and a failed open shows the access box, and both leave
    // the file as written.
    QTest::newRow("new card appended") << "Verdi" << 0 << false << true << "inserita"
                                       << threeRecords() + record("Verdi");
    QTest::newRow("stored card overwritten") << "Verdi" << 2 << false << true << "modificata"
                                             << record("Uno", "AA", "S\xEC", "prima") + record("Verdi", "BB")
                                                    + record("Tre", "BB", "No", "terza");
    QTest::newRow("mandatory name missing") << "  " << 0 << false << false << "Manca il nome." << threeRecords();
    QTest::newRow("archive not reachable") << "Verdi" << 0 << true << false << "accesso" << threeRecords();
}

void TestCardForm::saveReportsItsResult()
{
    QFETCH(QString, name);
    QFETCH(int, shown);
    QFETCH(bool, failOpen);
    QFETCH(bool, saved);
    QFETCH(QString, box);
    QFETCH(QByteArray, file);
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    TestFiles::write(path, threeRecords());
    TestCard form;
    form.show();
    // Starting from a new card, each Next click moves one record on, so after shown clicks record
    // shown is on the card.
    for (int i = 0; i < shown; ++i) {
        form.cmdAvanti->click();
    }
    form.txtNome->setText(name);
    if (failOpen) {
        // The hook rejects only Open, so the data file cannot be opened while other operations go
        // ahead; it is cleared before the checks read the file.
        FileOpSeam::setHook([](FileOp op) { return op != FileOp::Open; });
    }
    const bool result = form.SaveCard();
    FileOpSeam::clear();
    QCOMPARE(result, saved);
    // Exactly one box in every case, and the window card stays open whether or not the save
    // succeeded.
    QCOMPARE(platform.boxTexts(), QStringList{box});
    QCOMPARE(TestFiles::read(path), file);
    QCOMPARE(form.isVisible(), true);
}

// The duplicate through the form's command: refused for a new card; the archive probe's failure
// shows the access message; otherwise the table's resets, the focus and the notice, and the next
// save appends the copy.
void TestCardForm::duplicateAndArchiveProbe()
{
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    TestFiles::write(path, threeRecords());
    TestCard form;
    showActive(form);

    // With no record shown yet, duplicate is refused and shows a warning.
    form.cmdDuplica->click();
    QCOMPARE(platform.boxTexts(), QStringList{QString::fromUtf8(CardTexts::duplicateRefused)});
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Warning);

    form.cmdUltimo->click();
    platform.boxes.clear();
    // With record 3 shown but the archive open failing, the access box appears and the position
    // has already been cleared.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Open; });
    form.cmdDuplica->click();
    FileOpSeam::clear();
    QCOMPARE(platform.boxTexts(), QStringList{QStringLiteral("accesso")});
    QCOMPARE(form.position()->text(), QString());

    form.cmdUltimo->click();
    // Focus starts on txtNome so the move to txtCodice after the duplicate shows as a real change.
    form.txtNome->setFocus();
    platform.boxes.clear();
    form.cmdDuplica->click();
    QCOMPARE(platform.boxTexts(), QStringList{QString::fromUtf8(CardTexts::duplicateReady)});
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Information);
    // The copy keeps record 3's name and code but loses its position and its note, and an
    // information box announces it.
    QCOMPARE(form.position()->text(), QString());
    QCOMPARE(form.lblNota->text(), QString());
    QCOMPARE(form.txtNome->text(), QStringLiteral("Tre"));
    QCOMPARE(form.txtCodice->currentText(), QStringLiteral("BB"));
    QCOMPARE(QApplication::focusWidget(), form.txtCodice);

    // Saving the copy appends it as record 4 and leaves the first three records byte for byte as
    // they were.
    form.cmdSalva->click();
    QCOMPARE(form.position()->text(), QStringLiteral("4"));
    QCOMPARE(TestFiles::read(path).size(), 4 * recordSize);
    QCOMPARE(TestFiles::read(path).left(3 * recordSize), threeRecords());
}

void TestCardForm::ownCommandsReachTheirHandlers()
{
    TestPlatform platform;
    TestCard form;
    form.show();
    form.btnControlla->click();
    form.btnControlla->click();
    // The handler runs once per click and shows no box.
    QCOMPARE(form.checks, 2);
    QVERIFY(platform.boxes.isEmpty());
}

// The card as one panel of a two-panel form: shown in place of the start panel, it starts as a new
// card; its exit brings the start panel back and leaves the form and the start screen as they are.
void TestCardForm::panelSetting()
{
    TestPlatform platform;
    TestFiles::write(platform.dataPath(QStringLiteral("Prova.dat")), threeRecords());
    QWidget startScreen;
    setLauncher(&startScreen);
    QWidget twoPanels;
    auto* panels = new QVBoxLayout(&twoPanels);
    auto* startPanel = new QWidget(&twoPanels);
    auto* cardPanel = new TestCard(TestCard::Setting::Panel, &twoPanels);
    panels->addWidget(startPanel);
    panels->addWidget(cardPanel);
    cardPanel->setStartPanel(startPanel);
    // Hidden before the container is shown, so only the start panel appears and the card stays
    // unbuilt with no new card started.
    cardPanel->hide();
    QSignalSpy closed(cardPanel, &CardForm::closed);
    showActive(twoPanels);
    QVERIFY(QTest::qWaitForWindowExposed(&twoPanels));
    QVERIFY(!cardPanel->isBuilt());
    QCOMPARE(cardPanel->newCards, 0);

    // Swapping in builds the card and starts a new card; the Panel setting sets no window title
    // and does not maximise the container.
    swapForms(startPanel, cardPanel);
    QVERIFY(cardPanel->isVisible());
    QVERIFY(!startPanel->isVisible());
    QCOMPARE(cardPanel->newCards, 1);
    QVERIFY(cardPanel->windowTitle().isEmpty());
    QVERIFY(!(twoPanels.windowState() & Qt::WindowMaximized));
    cardPanel->cmdUltimo->click();
    QCOMPARE(cardPanel->txtNome->text(), QStringLiteral("Tre"));

    // Exit in a panel swaps the start panel back and emits closed, but the container stays visible
    // and the launcher's start screen stays hidden.
    cardPanel->cmdEsci->click();
    QVERIFY(startPanel->isVisible());
    QVERIFY(!cardPanel->isVisible());
    QVERIFY(twoPanels.isVisible());
    QVERIFY(!startScreen.isVisible());
    QCOMPARE(closed.size(), 1);

    // Back to the card: a new card again.
    swapForms(startPanel, cardPanel);
    // Each swap back in starts another new card, so newCards reaches 2.
    QCOMPARE(cardPanel->txtNome->text(), QString());
    QCOMPARE(cardPanel->newCards, 2);
    setLauncher(nullptr);
}

// The entry dialog keeps what its opener filled in, shows no position, stays open after a refused
// check or a failed file access (Return and Escape do not close it either), and closes after the
// save that appends its record.
void TestCardForm::entryDialogClosesOnlyAfterASave()
{
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Prova.dat"));
    TestFiles::write(path, threeRecords());
    QWidget owner;
    showActive(owner);
    int result = -1;
    // The platform hands this driver the dialog that FreshDialog opens; the driver shows it, runs
    // every check and reads result() before FreshDialog returns.
    platform.dialogDriver = [&](QDialog* shown) {
        auto* dialog = static_cast<TfrmInserisciProva*>(shown);
        TestEntryCard* card = dialog->card;
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral(" Registrazione prova"));
        // The filler's values survive showing: afterShow ran once and no new card was started.
        QCOMPARE(card->txtNome->text(), QStringLiteral("Bianchi"));
        QCOMPARE(card->shows, 1);
        QCOMPARE(card->newCards, 0);
        QCOMPARE(QApplication::focusWidget(), card->txtNome);
        // The entry setting shows no position and has no info strip, and the foot buttons sit
        // below the last field.
        QVERIFY(!card->position()->isVisible());
        QVERIFY(!card->strip());
        QVERIFY(topOf(card->btnChiudi) > topOf(card->chkFlag));

        // Return in a field and Escape in the combo must not close the dialog.
        QTest::keyClick(card->txtNome, Qt::Key_Return);
        QTest::keyClick(card->txtCodice, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());

        // Each failed attempt below leaves the dialog open: refused by beforeChecks, then a blank
        // name, then a failed open that leaves the file unchanged.
        card->refuseFirst = true;
        card->btnChiudi->click();
        QCOMPARE(platform.boxTexts(), QStringList{QStringLiteral("anno")});
        QVERIFY(dialog->isVisible());
        card->refuseFirst = false;

        card->txtNome->clear();
        card->btnChiudi->click();
        QCOMPARE(platform.lastBox().text, QStringLiteral("Manca il nome."));
        QVERIFY(dialog->isVisible());

        card->txtNome->setText(QStringLiteral("Bianchi"));
        FileOpSeam::setHook([](FileOp op) { return op != FileOp::Open; });
        card->btnChiudi->click();
        FileOpSeam::clear();
        QCOMPARE(platform.lastBox().text, QStringLiteral("accesso"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(TestFiles::read(path), threeRecords());

        // The last click appends the record, shows the insertion box and closes the dialog with
        // Accepted.
        card->btnChiudi->click();
        QCOMPARE(platform.lastBox().text, QStringLiteral("inserita"));
        QVERIFY(!dialog->isVisible());
        result = dialog->result();
    };
    FreshDialog<TfrmInserisciProva>(&owner, [](TfrmInserisciProva& dialog) {
        dialog.card->txtNome->setText(QStringLiteral("Bianchi"));
        dialog.card->txtCodice->setEditText(QStringLiteral("BB"));
    });
    // The class recorded is QDialog because TfrmInserisciProva declares no Q_OBJECT, so its
    // meta-object is QDialog's.
    QCOMPARE(platform.dialogClasses, QStringList{QStringLiteral("QDialog")});
    QCOMPARE(result, int(QDialog::Accepted));
    // The fourth record holds the name and code the filler set.
    QCOMPARE(TestFiles::read(path).mid(3 * recordSize), record("Bianchi", "BB"));
}

void TestCardForm::entryDialogCancel()
{
    TestPlatform platform;
    QWidget owner;
    int result = -1;
    platform.dialogDriver = [&](QDialog* shown) {
        auto* dialog = static_cast<TfrmInserisciProva*>(shown);
        dialog->show();
        // The typed name is dropped: cancel closes with Rejected without saving, so the data file
        // is never created and no box appears.
        dialog->card->txtNome->setText(QStringLiteral("Bianchi"));
        dialog->card->btnAnnulla->click();
        QVERIFY(!dialog->isVisible());
        result = dialog->result();
    };
    FreshDialog<TfrmInserisciProva>(&owner);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!QFile::exists(platform.dataPath(QStringLiteral("Prova.dat"))));
    QVERIFY(platform.boxes.isEmpty());
}

// The shared harness on a card whose tables are known to be right.
void TestCardForm::harnessWalksTheTables()
{
    TestPlatform platform;
    TestCard form;
    showActive(form);
    // After the harness has walked the tables, the data file must hold exactly one record.
    CardHarness::walkTheTables(form);
    QCOMPARE(TestFiles::read(platform.dataPath(QStringLiteral("Prova.dat"))).size(), recordSize);
}

QTEST_MAIN(TestCardForm)
#include "tst_cardform.moc"
