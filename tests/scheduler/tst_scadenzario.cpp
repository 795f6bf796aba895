/*
 * Drives the scheduler form `TfrmScadenzario` under a `TestPlatform` whose clock is frozen, and
 * checks what the form shows, writes and asks for. The `Scheduler` fixture owns the platform, a
 * stand-alone start screen and the form: `show()` must run before `open()`, and its destructor
 * drops the form before unregistering the launcher. Entries are put into `<year>.sca` files with
 * `RecordBuilder` or `appendEntry`. Results are read back from the platform's recordings (sounds,
 * message boxes, dialog class names, previews), from widget texts, and from raw bytes at fixed
 * offsets. The tests cover the deadline arithmetic and the start-panel scan, then the year box,
 * the save checks and record layout, duplication, navigation, pickers, dialog buttons and
 * printing.
 */
#include "scheduler/scadenzario.h"

#include "common/core/layouts.h"
#include "common/core/recordscan.h"
#include "common/ui/archivedialogs.h"
#include "common/ui/callertags.h"
#include "common/ui/helptexts.h"
#include "common/ui/launcher.h"
#include "scheduler/scadenzarioreport.h"
#include "support/cardharness.h"
#include "support/testplatform.h"
#include "schedulertesting.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace SchedulerTesting;

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Text of the warning about not reaching the archive and needing write privileges on the
// installation folder.
const QString Access = u8("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere "
                          "i privilegi di scrittura nella cartella di installazione del programma.");

// The scheduler form as the start screen shows it, on a frozen 12 December 2026.
struct Scheduler {
    // The default moment fixes "today" for every scan and the current year shown in `txtAnno`, and
    // it is the time printed in the report footer (`12/12/2026 alle ore 10:30:45`).
    explicit Scheduler(const QDateTime& now = QDateTime(QDate(2026, 12, 12), QTime(10, 30, 45))) : platform(now) {}

    // Shown from the start screen: the start panel with its scan.
    void show()
    {
        // Registers the start screen as the launcher, so closing the form can bring it back; the
        // closing test checks that it becomes visible again.
        setLauncher(&startScreen);
        // Each call builds a fresh form, so a test calls `show()` once and then re-shows through
        // `form->show()` to keep the same form.
        form = std::make_unique<TfrmScadenzario>();
        form->show();
        // Makes the form the active window so keyboard focus lands in it; the `focusWidget()` and
        // `qWaitForWindowActive` checks depend on that.
        QApplication::setActiveWindow(form.get());
    }
    // Apri on the year.
    void open(const QString& year)
    {
        // Works only after `show()`, since `form` is empty before it; typing the year and clicking
        // Apri is the user's path from the start panel to the card.
        setText(*form, "txtAnno", year);
        click(*form, "btnApri");
    }
    // A year's archive is the file `<year>.sca` under the platform's data path, e.g. `2026` →
    // `dataPath("2026.sca")`.
    QString path(const QString& year) const { return platform.dataPath(year + QStringLiteral(".sca")); }
    QWidget* focused() const { return form->focusWidget(); }

    TestPlatform platform;
    QWidget startScreen;
    std::unique_ptr<TfrmScadenzario> form;

    // Destroys the form while `startScreen` and `platform` still exist, then clears the launcher,
    // so nothing keeps a pointer to the start screen that member destruction removes next.
    ~Scheduler()
    {
        form.reset();
        setLauncher(nullptr);
    }
};

// What the openers of other archives' pickers and checks were asked to open, and with what.
QStringList pickerCalls;

} // namespace

// Qt Test runs each private slot as a test; a slot ending in `_data` supplies the rows for the
// test of the same name, which reads them with `QFETCH`.
class TestScadenzario : public QObject
{
    Q_OBJECT

private slots:
    void imminentOnItsBoundaries_data();
    void imminentOnItsBoundaries();
    void recordThatDoesNotConvertIsSkipped_data();
    void recordThatDoesNotConvertIsSkipped();
    void damagedRecordHidesNoDeadline_data();
    void damagedRecordHidesNoDeadline();
    void alertOnShowing_data();
    void alertOnShowing();
    void onlyTheCurrentYearIsScanned();
    void unreadableFileKeepsTheBanners();
    void closingStopsTheSoundAndShowsTheStartPanel_data();
    void closingStopsTheSoundAndShowsTheStartPanel();
    void yearBox_data();
    void yearBox();
    void returnInTheYearMovesToApri();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void saveNewThenChangedWithItsBytes();
    void duplicateAppendsACopy();
    void navigationOfTheYearFile();
    void pickersOfOtherArchives_data();
    void pickersOfOtherArchives();
    void picksWriteIntoTheCard();
    void helpFromPanelAndCard();
    void gridAndListButtonsOpenTheirForms();
    void typedAccessors();
    void tablesWalkedByTheHarness();
    void printedRows();
    void printAndPreviewText_data();
    void printAndPreviewText();
};

// A deadline is imminent on the days from `due - notice` through `due`, both included. For
// example, due 15 March with 3 days' notice gives 12–15 March.
void TestScadenzario::imminentOnItsBoundaries_data()
{
    QTest::addColumn<QDate>("due");
    QTest::addColumn<int>("notice");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("imminent");
    // With 3 days' notice, 12 March is the first day of the window and 11 March the last day
    // before it.
    const QDate due(2026, 3, 15);
    QTest::newRow("due today") << due << 3 << due << true;
    QTest::newRow("d - n") << due << 3 << QDate(2026, 3, 12) << true;
    QTest::newRow("d - n - 1") << due << 3 << QDate(2026, 3, 11) << false;
    QTest::newRow("the day after") << due << 3 << QDate(2026, 3, 16) << false;
    QTest::newRow("no notice, due today") << due << 0 << due << true;
    QTest::newRow("no notice, the day before") << due << 0 << QDate(2026, 3, 14) << false;
    // A huge notice still never makes a passed deadline imminent: the window ends on the due day.
    QTest::newRow("passed, however long the notice") << due << 999 << QDate(2026, 3, 16) << false;
    // The window crosses the year end: 2 January 2027 minus 5 days is 28 December 2026, so 30
    // December is inside it and 27 December is outside.
    QTest::newRow("across the new year, inside") << QDate(2027, 1, 2) << 5 << QDate(2026, 12, 30) << true;
    QTest::newRow("across the new year, d - n - 1") << QDate(2027, 1, 2) << 5 << QDate(2026, 12, 27) << false;
    // 29 February 2028 minus 1 day is 28 February, so leap days count as real dates.
    QTest::newRow("leap day") << QDate(2028, 2, 29) << 1 << QDate(2028, 2, 28) << true;
}

void TestScadenzario::imminentOnItsBoundaries()
{
    QFETCH(QDate, due);
    QFETCH(int, notice);
    QFETCH(QDate, today);
    QFETCH(bool, imminent);
    // First the plain date function, then the same case through a record's bytes, so both paths
    // must agree.
    QCOMPARE(ImminentDeadline(due, notice, today), imminent);
    // The same through the bytes of a record, as the scan reads it.
    const QByteArray record = RecordBuilder::bytes(
        RecordBuilder::scadenza, {{"Data", due.toString(QStringLiteral("dd/MM/yyyy"))}, {"Avviso", QString::number(notice)}});
    // `imminentRecord` reads `Data` as `dd/MM/yyyy` text and `Avviso` as a number from raw record
    // bytes, using `today` as the reference day.
    QCOMPARE(imminentRecord(record.constData(), today), imminent);
}

// Rows whose date or notice cannot be converted: an empty or non-numeric notice, an impossible
// date, an empty date, or letters in place of digits.
void TestScadenzario::recordThatDoesNotConvertIsSkipped_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("avviso");
    QTest::newRow("empty notice") << "14/12/2026" << "";
    QTest::newRow("notice not a number") << "14/12/2026" << "3a";
    // 31/02 has the right shape but names no real day, so it fails just like text that is not a
    // date.
    QTest::newRow("no such date") << "31/02/2026" << "3";
    QTest::newRow("empty date") << "" << "3";
    QTest::newRow("date of letters") << "ab/cd/efgh" << "3";
}

void TestScadenzario::recordThatDoesNotConvertIsSkipped()
{
    QFETCH(QString, data);
    QFETCH(QString, avviso);
    const QByteArray record = RecordBuilder::bytes(RecordBuilder::scadenza, {{"Data", data}, {"Avviso", avviso}});
    // A bad field throws `FieldConversionError` instead of giving false. The next test shows that
    // the scan skips such a record and keeps reading.
    QVERIFY_THROWS_EXCEPTION(FieldConversionError, imminentRecord(record.constData(), QDate(2026, 12, 12)));
}

// Each row writes several entries into the 2026 file in order, some damaged, and states whether
// the scan on 12 December still finds an imminent one.
void TestScadenzario::damagedRecordHidesNoDeadline_data()
{
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<bool>("imminent");
    // 12 December 2026: the 14th with 3 days' notice is imminent, the 20th with 1 is not.
    QTest::newRow("imminent, damaged, imminent") << QStringList{"14/12/2026", "14/12/2026", "13/12/2026"}
                                                 << QStringList{"3", "", "1"} << true;
    // A non-imminent entry, then 31/02, then an entry due today with zero notice: the result is
    // true only if the scan reads past the damaged record.
    QTest::newRow("not imminent, damaged, imminent") << QStringList{"20/12/2026", "31/02/2026", "12/12/2026"}
                                                     << QStringList{"1", "3", "0"} << true;
    // A damaged record as the last one must not erase the imminent one found before it.
    QTest::newRow("imminent, damaged") << QStringList{"14/12/2026", "14/12/2026"} << QStringList{"3", "x"} << true;
    // Only non-imminent and damaged entries, so no banner and no sound.
    QTest::newRow("not imminent, damaged, not imminent") << QStringList{"20/12/2026", "", "20/12/2026"}
                                                         << QStringList{"1", "3", "1"} << false;
}

void TestScadenzario::damagedRecordHidesNoDeadline()
{
    QFETCH(QStringList, dates);
    QFETCH(QStringList, notices);
    QFETCH(bool, imminent);
    Scheduler scheduler;
    for (qsizetype i = 0; i < dates.size(); ++i) {
        appendEntry(QStringLiteral("2026"), dates.at(i), notices.at(i));
    }
    // Matching against an `optional` that holds a value shows that the scan gave a definite answer
    // despite the damaged records.
    QCOMPARE(anyImminent(scheduler.path(QStringLiteral("2026")), QDate(2026, 12, 12)), std::optional<bool>(imminent));

    // The form's start panel must show the same answer as `anyImminent`: a banner, OK enabled, one
    // sound, and no message box for the damaged records.
    scheduler.show();
    QCOMPARE(find(*scheduler.form, "imgPresenti")->isVisible(), imminent);
    QCOMPARE(find(*scheduler.form, "imgAssenti")->isVisible(), !imminent);
    QCOMPARE(find(*scheduler.form, "btnOK")->isEnabled(), imminent);
    QCOMPARE(scheduler.platform.sounds.size(), imminent ? 1 : 0);
    QVERIFY(scheduler.platform.boxes.isEmpty());
}

void TestScadenzario::alertOnShowing_data()
{
    QTest::addColumn<bool>("withEntry");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("imminent");
    // Without any entry the scan still runs; the existence check below shows the showing creates
    // the empty 2026 file.
    QTest::newRow("no file") << false << "" << false;
    // 15 December with 3 days' notice opens on 12 December, the frozen today, so it is imminent.
    QTest::newRow("imminent entry") << true << "15/12/2026" << true;
    // 16 December with 3 days' notice opens only on 13 December.
    QTest::newRow("entry not yet imminent") << true << "16/12/2026" << false;
    // The entry is due today, and being marked both to confirm and paid does not exclude it from
    // the alert.
    QTest::newRow("paid and unconfirmed count as well") << true << "12/12/2026" << true;
}

// Each showing scans the current year's file: the banners and OK follow, the sound plays once,
// and a missing file is created empty.
void TestScadenzario::alertOnShowing()
{
    QFETCH(bool, withEntry);
    QFETCH(QString, data);
    QFETCH(bool, imminent);
    Scheduler scheduler;
    // Uses `RecordBuilder` directly because the two flags must be set, which `appendEntry` does
    // not take.
    if (withEntry) {
        RecordBuilder::append(QStringLiteral("2026.sca"), RecordBuilder::scadenza,
                              {{"Data", data}, {"Avviso", QStringLiteral("3")},
                               {"DaConfermare", u8("S\u00ec")}, {"Effettuata", u8("S\u00ec")}});
    }
    scheduler.show();
    QVERIFY(QFile::exists(scheduler.path(QStringLiteral("2026"))));
    QCOMPARE(scheduler.form->windowTitle(), QStringLiteral(" Morvane - Scadenzario e Appuntamenti"));
    QVERIFY(find(*scheduler.form, "panAvvio")->isVisible());
    QVERIFY(!find(*scheduler.form, "panContainer")->isVisible());
    QCOMPARE(text(*scheduler.form, "txtAnno"), QStringLiteral("2026"));
    QCOMPARE(find(*scheduler.form, "imgPresenti")->isVisible(), imminent);
    QCOMPARE(find(*scheduler.form, "btnOK")->isEnabled(), imminent);
    // The alert sound is `Avviso.mp3` in the data path, and it is recorded only when something is
    // imminent.
    const QStringList expected = imminent ? QStringList{scheduler.platform.dataPath(QStringLiteral("Avviso.mp3"))}
                                          : QStringList{};
    QCOMPARE(scheduler.platform.sounds, expected);

    // Opening the card does not play it again; a new showing scans again and plays it once more.
    scheduler.open(QStringLiteral("2026"));
    QCOMPARE(scheduler.platform.sounds.size(), expected.size());
    scheduler.form->close();
    scheduler.form->show();
    QCOMPARE(scheduler.platform.sounds.size(), 2 * expected.size());
}

// The scan reads only the file of the clock's year, even when next year's file holds an entry
// whose window has already started.
void TestScadenzario::onlyTheCurrentYearIsScanned()
{
    // 30 December: an entry of 2 January next year with 5 days' notice lies in next year's file.
    Scheduler scheduler(QDateTime(QDate(2026, 12, 30), QTime(9, 0)));
    // By the date arithmetic this entry would be imminent on 30 December, but it sits in
    // `2027.sca` and so goes unseen.
    appendEntry(QStringLiteral("2027"), QStringLiteral("02/01/2027"), QStringLiteral("5"));
    scheduler.show();
    QVERIFY(find(*scheduler.form, "imgAssenti")->isVisible());
    QVERIFY(scheduler.platform.sounds.isEmpty());
    // Opening another year changes nothing of the announcement.
    scheduler.open(QStringLiteral("2027"));
    scheduler.form->close();
    scheduler.form->show();
    QVERIFY(find(*scheduler.form, "imgAssenti")->isVisible());
    QVERIFY(scheduler.platform.sounds.isEmpty());
}

void TestScadenzario::unreadableFileKeepsTheBanners()
{
    Scheduler scheduler;
    // Due 13 December with 1 day's notice, so it is imminent on 12 December and the first showing
    // raises the banner.
    appendEntry(QStringLiteral("2026"), QStringLiteral("13/12/2026"), QStringLiteral("1"));
    scheduler.show();
    QVERIFY(find(*scheduler.form, "imgPresenti")->isVisible());
    scheduler.form->close();

    // The year file cannot be opened as a file: the pictures and OK stay, no sound, no message.
    QVERIFY(QFile::remove(scheduler.path(QStringLiteral("2026"))));
    QVERIFY(QDir().mkdir(scheduler.path(QStringLiteral("2026"))));
    // Cleared so that the empty check below counts only the second showing.
    scheduler.platform.sounds.clear();
    scheduler.form->show();
    QVERIFY(find(*scheduler.form, "imgPresenti")->isVisible());
    QVERIFY(!find(*scheduler.form, "imgAssenti")->isVisible());
    // Failing to read the file leaves the panel as the previous scan set it, with no sound and no
    // message box.
    QVERIFY(find(*scheduler.form, "btnOK")->isEnabled());
    QVERIFY(scheduler.platform.sounds.isEmpty());
    QVERIFY(scheduler.platform.boxes.isEmpty());
}

// The three ways to leave the form: the card's Esci, the start panel's Esci, and closing the
// window directly.
void TestScadenzario::closingStopsTheSoundAndShowsTheStartPanel_data()
{
    QTest::addColumn<QString>("exit");
    QTest::newRow("Esci on the card") << "cmdEsci";
    QTest::newRow("Esci on the start panel") << "imgEsci";
    QTest::newRow("the window's close box") << "";
}

void TestScadenzario::closingStopsTheSoundAndShowsTheStartPanel()
{
    QFETCH(QString, exit);
    Scheduler scheduler;
    // Due today with zero notice, so the showing plays the sound once and there is a sound to
    // stop.
    appendEntry(QStringLiteral("2026"), QStringLiteral("12/12/2026"), QStringLiteral("0"));
    // Hidden first so that its visibility afterwards proves the form's closing brought it back.
    scheduler.startScreen.hide();
    scheduler.show();
    QCOMPARE(scheduler.platform.sounds.size(), 1);
    // The start panel's Esci is reachable only before opening a card, so that row stays on the
    // start panel.
    if (exit != QLatin1String("imgEsci")) {
        scheduler.open(QStringLiteral("2026"));
        QVERIFY(find(*scheduler.form, "panContainer")->isVisible());
    }
    if (exit.isEmpty()) {
        scheduler.form->close();
    } else {
        click(*scheduler.form, qPrintable(exit));
    }
    // Each way out stops the sound exactly once.
    QCOMPARE(scheduler.platform.soundStops, 1);
    QVERIFY(!scheduler.form->isVisible());
    QVERIFY(scheduler.startScreen.isVisible());
    // Uses `isVisibleTo` because the hidden form makes every child's `isVisible()` false. It
    // proves the form is reset to the start panel for the next showing.
    QVERIFY(find(*scheduler.form, "panAvvio")->isVisibleTo(scheduler.form.get()));
    QVERIFY(!find(*scheduler.form, "panContainer")->isVisibleTo(scheduler.form.get()));
}

// The year must be four characters and all digits: `" 202"` and `"../1"` have the length but are
// refused, so no path can be built from the box.
void TestScadenzario::yearBox_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("opens");
    QTest::newRow("2023") << "2023" << true;
    QTest::newRow("three digits") << "202" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a blank in four characters") << " 202" << false;
    QTest::newRow("a path in four characters") << "../1" << false;
}

void TestScadenzario::yearBox()
{
    QFETCH(QString, year);
    QFETCH(bool, opens);
    Scheduler scheduler;
    scheduler.show();
    scheduler.open(year);
    if (opens) {
        QVERIFY(scheduler.platform.boxes.isEmpty());
        QCOMPARE(scheduler.form->windowTitle(), QStringLiteral(" Morvane - Scadenzario e appuntamenti anno ") + year);
        // After a valid Apri, the open year and its file path come from the typed year, not from
        // the clock.
        QCOMPARE(scheduler.form->openYearFile(), scheduler.path(year));
        QCOMPARE(scheduler.form->openYear(), year);
        QVERIFY(find(*scheduler.form, "panContainer")->isVisible());
        QVERIFY(!find(*scheduler.form, "panAvvio")->isVisible());
        // No file is opened by Apri.
        QVERIFY(!QFile::exists(scheduler.path(year)));
        QCOMPARE(text(*scheduler.form, "lblPosizione"), QString());
        QCOMPARE(scheduler.focused(), find(*scheduler.form, "txtGiorno"));
    } else {
        QCOMPARE(scheduler.platform.boxes.size(), 1);
        QCOMPARE(scheduler.platform.lastBox().kind, Platform::BoxKind::Warning);
        QCOMPARE(scheduler.platform.lastBox().text, u8("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        QVERIFY(find(*scheduler.form, "panAvvio")->isVisible());
        QCOMPARE(scheduler.focused(), find(*scheduler.form, "txtAnno"));
        // A refused year leaves the file label at its initial text `FilePath` and returns the
        // focus to the year box.
        QCOMPARE(text(*scheduler.form, "lblFile"), QStringLiteral("FilePath"));
    }
}

void TestScadenzario::returnInTheYearMovesToApri()
{
    Scheduler scheduler;
    scheduler.show();
    QVERIFY(QTest::qWaitForWindowActive(scheduler.form.get()));
    auto* year = find<QLineEdit>(*scheduler.form, "txtAnno");
    year->clear();
    year->setFocus();
    // Only digits are accepted while typing, so `"2a0b2-5"` becomes `"2025"`.
    QTest::keyClicks(year, QStringLiteral("2a0b2-5"));
    QCOMPARE(year->text(), QStringLiteral("2025"));
    // Return in the year box moves the focus to Apri instead of pressing it.
    QTest::keyClick(year, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), find(*scheduler.form, "btnApri"));
    // Return only moved the focus: the card did not open.
    QVERIFY(find(*scheduler.form, "panAvvio")->isVisible());
}

void TestScadenzario::saveChecksInOrder_data()
{
    // The kind is stored as an `int` so the enum can sit in a data column and be compared after
    // `QFETCH`.
    QTest::addColumn<QString>("control");   // the control emptied or changed
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    const auto warning = int(Platform::BoxKind::Warning);
    const QString must = u8("Attenzione: per salvare la scheda \u00e8 necessario indicare ");
    // The numbers in the row names give the order the checks run. Each row breaks one field of an
    // otherwise valid card and expects that field's message and focus.
    QTest::newRow("1 day empty") << "txtGiorno" << "" << "txtGiorno" << warning << must + "il giorno della scadenza.";
    QTest::newRow("2 day of one digit") << "txtGiorno" << "5" << "txtGiorno" << warning
                                        << must + "il giorno della scadenza usando due cifre.";
    // A month of a single blank counts as empty, so the text is trimmed before the emptiness
    // check.
    QTest::newRow("3 month empty") << "txtMese" << " " << "txtMese" << warning << must + "il mese della scadenza.";
    QTest::newRow("4 hour empty") << "txtOreApp" << "" << "txtOreApp" << warning
                                  << must + "l'ora dell'appuntamento.";
    QTest::newRow("5 minutes empty") << "txtMinutiApp" << "" << "txtMinutiApp" << warning
                                     << must + "i minuti dell'ora dell'appuntamento.";
    QTest::newRow("6 hour of one digit") << "txtOreApp" << "9" << "txtOreApp" << warning
                                         << must + "l'ora dell'appuntamento usando due cifre.";
    QTest::newRow("7 minutes of one digit") << "txtMinutiApp" << "5" << "txtMinutiApp" << warning
                                            << must + "i minuti dell'ora dell'appuntamento usando due cifre.";
    QTest::newRow("8 notice empty") << "txtAvviso" << "" << "txtAvviso" << warning
                                    << must + "i giorni di preavviso.";
    // Blanks alone count as no customer.
    QTest::newRow("9 customer empty") << "txtPagatore" << "  " << "txtPagatore" << warning
                                      << must + "il nome del cliente.";
    QTest::newRow("10 fiscal code empty") << "txtCodFisc" << "" << "txtCodFisc" << warning
                                          << must + "il codice fiscale del cliente.";
    QTest::newRow("11 reason empty") << "txtDettagli" << "" << "txtDettagli" << warning
                                     << must + "la causale della scadenza.";
    // A month name not in the list fails before the date is built, with its own message.
    QTest::newRow("month not in the list") << "txtMese" << "Marzolino" << "txtMese" << warning
                                           << u8("Attenzione: selezionare il mese dal menu a cascata.\n\r\n\rPer "
                                                 "poter salvare la scheda \u00e8 necessario indicare una data valida.");
    // Day 31 is set by the test, so changing the month to April gives 31/04/2026. That message is
    // a plain box, not a warning, and the focus goes to the day rather than the month.
    QTest::newRow("31 April") << "txtMese" << "Aprile" << "txtGiorno" << int(Platform::BoxKind::Plain)
                              << u8("Attenzione: la data 31/04/2026 non esiste.\n\r\n\rPer poter salvare la scheda "
                                    "\u00e8 necessario indicare una data valida.");
    // 15 typed digits as the exit rule writes them: cut to the field's 15, another number.
    QTest::newRow("amount too long for its field") << "txtCosto" << "123456789012345,00" << "txtCosto" << warning
                                                   << u8(CardTexts::amountRefused);
}

// Every other field valid, one field wrong: the first failing check speaks, with its box kind, puts
// the focus on its field, and nothing is written.
void TestScadenzario::saveChecksInOrder()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, focus);
    QFETCH(int, kind);
    QFETCH(QString, message);
    Scheduler scheduler;
    scheduler.show();
    scheduler.open(QStringLiteral("2026"));
    // After a valid entry, the test sets 31 May, a real date that becomes impossible by changing
    // only the month, so the April row needs a single control change.
    fillValidEntry(*scheduler.form);
    setText(*scheduler.form, "txtGiorno", QStringLiteral("31"));
    setText(*scheduler.form, "txtMese", QStringLiteral("Maggio"));
    setText(*scheduler.form, qPrintable(control), value);
    click(*scheduler.form, "cmdSalva");
    QCOMPARE(scheduler.platform.boxes.size(), 1);
    QCOMPARE(int(scheduler.platform.lastBox().kind), kind);
    QCOMPARE(scheduler.platform.lastBox().text, message);
    QCOMPARE(scheduler.focused(), find(*scheduler.form, qPrintable(focus)));
    // The year file was created empty by the showing; empty bytes prove no failing check wrote
    // anything.
    QCOMPARE(TestFiles::read(scheduler.path(QStringLiteral("2026"))), QByteArray());
    QCOMPARE(text(*scheduler.form, "lblPosizione"), QString());
}

// The bytes of a saved entry, read with the hand-written slot table; then a second save
// overwrites it in place.
void TestScadenzario::saveNewThenChangedWithItsBytes()
{
    Scheduler scheduler;
    scheduler.show();
    scheduler.open(QStringLiteral("2026"));
    fillValidEntry(*scheduler.form);
    // An empty amount is saved as `0,00`, as the card and the bytes below show.
    setText(*scheduler.form, "txtCosto", QString());
    find<QCheckBox>(*scheduler.form, "chkEffettuata")->setChecked(true);
    click(*scheduler.form, "cmdSalva");
    // A first save reports the card as saved into the archive, as one information box, and the
    // position label shows record 1.
    QCOMPARE(scheduler.platform.boxTexts(), QStringList{u8("La scheda corrente \u00e8 stata salvata in archivio.")});
    QCOMPARE(scheduler.platform.lastBox().kind, Platform::BoxKind::Information);
    QCOMPARE(text(*scheduler.form, "lblPosizione"), QStringLiteral("1"));
    // The card keeps what was saved, with the composed date and time.
    QCOMPARE(text(*scheduler.form, "lblData"), QStringLiteral("15/03/2026"));
    QCOMPARE(text(*scheduler.form, "txtCosto"), QStringLiteral("0,00"));

    const QString path = scheduler.path(QStringLiteral("2026"));
    // One record is 1368 bytes.
    QCOMPARE(TestFiles::read(path).size(), 1368);
    // Each check reads a slot by byte offset and length and compares it with the slot form of the
    // expected text from `stored()`. A failing offset points to a change in the record layout.
    QCOMPARE(bytesAt(path, 0, 3), stored("15"));
    QCOMPARE(bytesAt(path, 3, 6), stored("Marzo"));
    QCOMPARE(bytesAt(path, 14, 5), stored("2026"));
    QCOMPARE(bytesAt(path, 19, 11), stored("15/03/2026"));
    QCOMPARE(bytesAt(path, 36, 6), stored("10:30"));
    QCOMPARE(bytesAt(path, 42, 2), stored("3"));
    QCOMPARE(bytesAt(path, 97, 17), stored("RSSMRA80A01H501U"));
    QCOMPARE(bytesAt(path, 1044, 5), stored("0,00"));
    // The last two slots are the flags, one byte per character: the unchecked confirm box is
    // stored as `No` and the checked paid box as `Sì`, written with `\xEC`.
    QCOMPARE(bytesAt(path, 1362, 3), stored("No"));
    QCOMPARE(bytesAt(path, 1365, 3), stored("S\xEC"));

    // A second save of the loaded record rewrites it in place: the length stays one record and
    // only the note slot at 1111 changes.
    setText(*scheduler.form, "txtNote", QStringLiteral("Spostato"));
    click(*scheduler.form, "cmdSalva");
    QCOMPARE(scheduler.platform.lastBox().text,
             u8("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    QCOMPARE(TestFiles::read(path).size(), 1368);
    QCOMPARE(bytesAt(path, 1111, 9), stored("Spostato"));
}

void TestScadenzario::duplicateAppendsACopy()
{
    Scheduler scheduler;
    scheduler.show();
    scheduler.open(QStringLiteral("2026"));
    // With no record loaded, Duplica only warns.
    click(*scheduler.form, "cmdDuplica");
    QCOMPARE(scheduler.platform.lastBox().text,
             u8("Attenzione: la duplicazione di una scheda pu\u00f2 avvenire soltanto dopo che questa \u00e8 stata "
                "inserita in archivio."));
    QCOMPARE(scheduler.platform.lastBox().kind, Platform::BoxKind::Warning);

    fillValidEntry(*scheduler.form);
    click(*scheduler.form, "cmdSalva");
    // Duplicating a saved card clears the day, month and position and resets the hour to `00`, but
    // keeps the other fields, such as the customer.
    click(*scheduler.form, "cmdDuplica");
    QCOMPARE(scheduler.platform.lastBox().text,
             u8("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\rAl termine premere "
                "Salva per inserire la scheda in archivio."));
    QCOMPARE(text(*scheduler.form, "lblPosizione"), QString());
    QCOMPARE(text(*scheduler.form, "txtGiorno"), QString());
    QCOMPARE(text(*scheduler.form, "txtMese"), QString());
    QCOMPARE(text(*scheduler.form, "txtOreApp"), QStringLiteral("00"));
    QCOMPARE(text(*scheduler.form, "txtPagatore"), QStringLiteral("Rossi Mario"));
    QCOMPARE(scheduler.focused(), find(*scheduler.form, "txtGiorno"));

    // The copy is still subject to the save checks, so saving without a day fails on the first
    // one.
    click(*scheduler.form, "cmdSalva");
    QCOMPARE(scheduler.platform.lastBox().text,
             u8("Attenzione: per salvare la scheda \u00e8 necessario indicare il giorno della scadenza."));
    setText(*scheduler.form, "txtGiorno", QStringLiteral("22"));
    setText(*scheduler.form, "txtMese", QStringLiteral("Marzo"));
    click(*scheduler.form, "cmdSalva");
    QCOMPARE(text(*scheduler.form, "lblPosizione"), QStringLiteral("2"));
    const QString path = scheduler.path(QStringLiteral("2026"));
    // The copy is appended as record 2, and the original's date at offset 19 is untouched.
    QCOMPARE(TestFiles::read(path).size(), 2 * 1368);
    QCOMPARE(bytesAt(path, 19, 11), stored("15/03/2026"));
    QCOMPARE(bytesAt(path, 1368 + 19, 11), stored("22/03/2026"));
    // The copy's hour slot holds the `00` the duplication reset it to.
    QCOMPARE(bytesAt(path, 1368 + 30, 3), stored("00"));
}

void TestScadenzario::navigationOfTheYearFile()
{
    Scheduler scheduler;
    // The entries go into 2025's file while the clock's year is 2026, so the showing scans only
    // the empty 2026 file.
    RecordBuilder::append(QStringLiteral("2025.sca"), RecordBuilder::scadenza,
                          {{"Giorno", "01"}, {"Mese", "Gennaio"}, {"Anno", "2025"}, {"Data", "01/01/2025"},
                           {"Dettagli", "Prima"}, {"DaConfermare", u8("S\u00ec")}, {"Effettuata", "No"}});
    RecordBuilder::append(QStringLiteral("2025.sca"), RecordBuilder::scadenza,
                          {{"Giorno", "02"}, {"Mese", "Febbraio"}, {"Anno", "2025"}, {"Data", "02/02/2025"},
                           {"Dettagli", "Seconda"}, {"DaConfermare", "forse"}, {"Effettuata", u8("S\u00ec")}});
    scheduler.show();
    // 2026's file exists but is empty, so Avanti reports an empty archive.
    scheduler.open(QStringLiteral("2026"));
    click(*scheduler.form, "cmdAvanti");
    QCOMPARE(scheduler.platform.lastBox().text, u8("L'archivio non contiene nessuna scheda."));
    QCOMPARE(scheduler.platform.lastBox().kind, Platform::BoxKind::Information);

    // A new showing brings back the start panel, whose Apri opens a different year.
    scheduler.form->close();
    scheduler.form->show();
    scheduler.open(QStringLiteral("2025"));
    // With no record loaded, Avanti loads the first record.
    click(*scheduler.form, "cmdAvanti");
    QCOMPARE(text(*scheduler.form, "lblPosizione"), QStringLiteral("1"));
    QCOMPARE(text(*scheduler.form, "txtDettagli"), QStringLiteral("Prima"));
    QVERIFY(find<QCheckBox>(*scheduler.form, "chkDaConfermare")->isChecked());
    click(*scheduler.form, "cmdUltimo");
    QCOMPARE(text(*scheduler.form, "txtMese"), QStringLiteral("Febbraio"));
    QCOMPARE(scheduler.form->openYear(), QStringLiteral("2025"));
    // A flag that is neither "Sì" nor "No" leaves its box as it was.
    QVERIFY(find<QCheckBox>(*scheduler.form, "chkDaConfermare")->isChecked());
    QVERIFY(find<QCheckBox>(*scheduler.form, "chkEffettuata")->isChecked());
}

void TestScadenzario::pickersOfOtherArchives_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("request");
    // Each button calls one hook with the form's tag. The operator uses `scadenzario_op` and the
    // agent `scadenzario`, which is how the pick later lands in different fields.
    QTest::newRow("customer") << "impPag" << "customers picker: scadenzario";
    QTest::newRow("telephone operator") << "impOperatore" << "staff picker: scadenzario_op";
    QTest::newRow("agent") << "impAgente" << "staff picker: scadenzario";
    QTest::newRow("fiscal code, trimmed") << "btnCodFisc" << "fiscal-code check: RSSMRA80A01H501U";
}

void TestScadenzario::pickersOfOtherArchives()
{
    QFETCH(QString, button);
    QFETCH(QString, request);
    Scheduler scheduler;
    scheduler.show();
    scheduler.open(QStringLiteral("2026"));
    // The code is padded with blanks so the check row can show that the fiscal-code check receives
    // it trimmed.
    setText(*scheduler.form, "txtCodFisc", QStringLiteral("  RSSMRA80A01H501U "));

    pickerCalls.clear();
    // Replaces the real pickers and checks with hooks that only record the request.
    ArchiveDialogs::install({
        .check = [](QWidget*, ArchiveDialogs::Check check, const QString& text) {
            QCOMPARE(check, ArchiveDialogs::Check::FiscalCode);
            pickerCalls << QStringLiteral("fiscal-code check: ") + text;
        },
        .picker = [](QWidget*, ArchiveDialogs::Picker picker, const QString& tag) {
            // Any picker other than customers or staff is recorded as products, so an unexpected
            // products call would show in the list.
            const QString kind = picker == ArchiveDialogs::Picker::Customers ? QStringLiteral("customers")
                                 : picker == ArchiveDialogs::Picker::Staff   ? QStringLiteral("staff")
                                                                             : QStringLiteral("products");
            pickerCalls << kind + QStringLiteral(" picker: ") + tag;
        },
    });
    click(*scheduler.form, qPrintable(button));
    // Removes the hooks before comparing, because a failing `QCOMPARE` returns at once and would
    // otherwise leave them installed for later tests.
    ArchiveDialogs::install({});
    QCOMPARE(pickerCalls, QStringList{request});
}

// A customer and two staff members picked into the card through the tag registry, as the real
// pickers write them; the position stays.
void TestScadenzario::picksWriteIntoTheCard()
{
    Scheduler scheduler;
    scheduler.show();
    scheduler.open(QStringLiteral("2026"));
    fillValidEntry(*scheduler.form);
    // Saved first so the card has position 1; the picks must leave that position unchanged.
    click(*scheduler.form, "cmdSalva");

    Record customer(Layouts::cliente());
    customer.setText("Cliente", QStringLiteral("Bianchi Anna"));
    customer.setText("CodFisc", QStringLiteral("BNCNNA70A41F205X"));
    customer.setText("Zona", QStringLiteral("Nord"));
    // 200 characters exceed the customer field, so the card receives the text cut to the
    // `Questioni` capacity of the customer layout.
    const QString questions = QStringLiteral("q").repeated(200);
    customer.setText("Questioni", questions);
    customer.setText("TelCel", QStringLiteral("333 1234567"));
    customer.setText("Recapito", QStringLiteral("Ufficio"));
    // The customer's note is not copied: `txtNote` stays empty.
    customer.setText("Note", QStringLiteral("not taken"));
    // `write` returns true when a receiver took the record for that dialog and tag; the customer's
    // fields go into the card's fields as checked below.
    QVERIFY(CallerTags::write(CallerDialog::CustomerPicker, u"scadenzario", customer, 7));
    QCOMPARE(text(*scheduler.form, "txtPagatore"), QStringLiteral("Bianchi Anna"));
    QCOMPARE(text(*scheduler.form, "txtCodFisc"), QStringLiteral("BNCNNA70A41F205X"));
    QCOMPARE(text(*scheduler.form, "txtNumTessera"), QStringLiteral("Nord"));
    QCOMPARE(text(*scheduler.form, "txtCarica"), questions.left(Layouts::cliente().capacity(
                                                    Layouts::cliente().require("Questioni"))));
    QCOMPARE(text(*scheduler.form, "txtTelCel"), QStringLiteral("333 1234567"));
    QCOMPARE(text(*scheduler.form, "txtRecapito"), QStringLiteral("Ufficio"));
    QCOMPARE(text(*scheduler.form, "txtNote"), QString());
    QCOMPARE(text(*scheduler.form, "lblPosizione"), QStringLiteral("1"));

    Record staff(Layouts::dipendente());
    // The surname is trimmed and joined with the first name by one blank, giving `Verdi Luca`.
    staff.setText("Cognome", QStringLiteral(" Verdi "));
    staff.setText("Nome", QStringLiteral("Luca"));
    QVERIFY(CallerTags::write(CallerDialog::StaffPicker, u"scadenzario", staff, 3));
    QCOMPARE(text(*scheduler.form, "txtBeneficiario"), QStringLiteral("Verdi Luca"));
    staff.setText("Cognome", QStringLiteral("Neri"));
    // The same staff dialog with the `_op` tag fills the other field.
    QVERIFY(CallerTags::write(CallerDialog::StaffPicker, u"scadenzario_op", staff, 4));
    QCOMPARE(text(*scheduler.form, "txtAnticipi"), QStringLiteral("Neri Luca"));

    // A long pending-questions text is stored cut at the schedule field's 50 bytes.
    click(*scheduler.form, "cmdSalva");
    // The schedule's slot holds only 50 bytes, fewer than the customer's field, so the save cuts
    // the text again.
    QCOMPARE(bytesAt(scheduler.path(QStringLiteral("2026")), 165, 51), stored(QByteArray(50, 'q')));
}

void TestScadenzario::helpFromPanelAndCard()
{
    Scheduler scheduler;
    scheduler.show();
    click(*scheduler.form, "imgGuida");
    scheduler.open(QStringLiteral("2026"));
    click(*scheduler.form, "cmdGuida");
    // `dialogClasses` records the class of each dialog opened, in order: the panel's and the
    // card's help buttons open the same help form.
    QCOMPARE(scheduler.platform.dialogClasses, (QStringList{QStringLiteral("TfrmGuida"), QStringLiteral("TfrmGuida")}));
    QCOMPARE(HelpTexts::scadenzario().title, QStringLiteral("Applicazione Scadenzario e Appuntamenti."));
    QCOMPARE(HelpTexts::scadenzario().paragraphs.size(), 11);
}

// The start panel's three grid buttons and the card's search, export and list buttons each open
// their own fresh dialog.
void TestScadenzario::gridAndListButtonsOpenTheirForms()
{
    Scheduler scheduler;
    // An imminent entry enables OK, which the clicks below need to open the imminent list.
    appendEntry(QStringLiteral("2026"), QStringLiteral("12/12/2026"), QStringLiteral("1"));
    scheduler.show();
    for (const char* button : {"btnOK", "btnGiorno", "btnMese"}) {
        click(*scheduler.form, button);
    }
    scheduler.open(QStringLiteral("2026"));
    for (const char* button : {"cmdTrova", "cmdEsporta", "cmdDaConfermare", "cmdDaEffettuare", "cmdEffettuate"}) {
        click(*scheduler.form, button);
    }
    // One fresh dialog per click, listed in click order, and no message box.
    QCOMPARE(scheduler.platform.dialogClasses,
             (QStringList{"TfrmExpImminenti", "TfrmExpGiornaliere", "TfrmExpMensili", "TfrmTrovaScadenzario",
                          "TfrmExpScadenzario", "TfrmDaConfermare", "TfrmConfermati", "TfrmNonConfermati"}));
    QVERIFY(scheduler.platform.boxes.isEmpty());
}

void TestScadenzario::typedAccessors()
{
    Scheduler scheduler;
    scheduler.show();
    // The calendar starts on the frozen today.
    QCOMPARE(scheduler.form->calendarDate(), QDate(2026, 12, 12));
    find<QCalendarWidget>(*scheduler.form, "calAppuntamenti")->setSelectedDate(QDate(2026, 5, 4));
    scheduler.form->close();
    scheduler.form->show();
    // The calendar keeps the date chosen across showings.
    QCOMPARE(scheduler.form->calendarDate(), QDate(2026, 5, 4));

    // The accessors follow the year opened, not the clock's year.
    scheduler.open(QStringLiteral("2024"));
    QCOMPARE(scheduler.form->openYearFile(), scheduler.path(QStringLiteral("2024")));
    QCOMPARE(scheduler.form->openYear(), QStringLiteral("2024"));
    Record entry(Layouts::scadenza());
    entry.setText("Anno", QStringLiteral("2024"));
    entry.setText("Mese", QStringLiteral("Luglio"));
    entry.setText("Dettagli", QStringLiteral("Scelta"));
    // `loadRecord` shows the record's fields and takes the given number as its position.
    scheduler.form->loadRecord(entry, 12);
    QCOMPARE(text(*scheduler.form, "lblPosizione"), QStringLiteral("12"));
    QCOMPARE(text(*scheduler.form, "txtDettagli"), QStringLiteral("Scelta"));
    // The schedule search's tag, with its capital S, loads the whole entry too.
    entry.setText("Dettagli", QStringLiteral("Dalla ricerca"));
    // The schedule search's record is accepted only under the capitalised tag. The lower-case
    // write returns false and loads nothing, so the text and position stay those of the first
    // write.
    QVERIFY(CallerTags::write(CallerDialog::ScheduleSearch, u"Scadenzario", entry, 5));
    QVERIFY(!CallerTags::write(CallerDialog::ScheduleSearch, u"scadenzario", entry, 6));
    QCOMPARE(text(*scheduler.form, "txtDettagli"), QStringLiteral("Dalla ricerca"));
    QCOMPARE(text(*scheduler.form, "lblPosizione"), QStringLiteral("5"));
}

void TestScadenzario::tablesWalkedByTheHarness()
{
    Scheduler scheduler;
    scheduler.show();
    scheduler.open(QStringLiteral("2026"));
    QVERIFY(QTest::qWaitForWindowActive(scheduler.form.get()));
    // The harness works on the card inside the form.
    CardForm& card = *scheduler.form->card();
    // The callback puts the card back in a valid state: a valid entry plus the year, date and time
    // labels that a save composes.
    CardHarness::walkTheTables(card, [&card] {
        fillValidEntry(card);
        setText(card, "lblAnno", QStringLiteral("2026"));
        setText(card, "lblData", QStringLiteral("15/03/2026"));
        setText(card, "lblOra", QStringLiteral("10:30"));
    });
}

void TestScadenzario::printedRows()
{
    Scheduler scheduler;
    scheduler.show();
    scheduler.open(QStringLiteral("2026"));
    fillValidEntry(*scheduler.form);
    // Builds the printable rows from the card alone, with no printer involved.
    CardReportContent content = scheduleCardContent(*scheduler.form->card());
    QCOMPARE(content.title, QStringLiteral("SCHEDA SCADENZA O APPUNTAMENTO"));
    QCOMPARE(content.rows.size(), 24);
    QCOMPARE(content.rows.at(0).title, QStringLiteral("Data scadenza:"));
    // The first row shows the date spelled out from day, month name and year.
    QCOMPARE(content.rows.at(0).value, QStringLiteral("15 Marzo 2026"));
    QCOMPARE(content.rows.at(1).value, QStringLiteral("10:30"));
    QCOMPARE(content.rows.at(15).value, QStringLiteral("0,00"));
    QCOMPARE(content.rows.at(18).title, QStringLiteral("Appuntamento da confermare:"));
    QCOMPARE(content.rows.at(18).value, QStringLiteral("No"));
    QCOMPARE(content.rows.at(19).value, QStringLiteral("No"));
    // The last four of the 24 rows are blank, with a single space for both title and value.
    for (int row = 20; row < 24; ++row) {
        QCOMPARE(content.rows.at(row).title, QStringLiteral(" "));
        QCOMPARE(content.rows.at(row).value, QStringLiteral(" "));
    }
    // The rows are rebuilt after changing the box, so the confirm row follows the checkbox state
    // at build time.
    find<QCheckBox>(*scheduler.form, "chkDaConfermare")->setChecked(true);
    content = scheduleCardContent(*scheduler.form->card());
    QCOMPARE(content.rows.at(18).value, u8("S\u00ec"));
}

void TestScadenzario::printAndPreviewText_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("previews");
    // Stampa prints without a preview, while `cmdImporta` opens one preview; both write the same
    // page.
    QTest::newRow("Stampa") << "cmdStampa" << 0;
    QTest::newRow("Anteprima") << "cmdImporta" << 1;
}

// The page the test printer writes, read back as text.
void TestScadenzario::printAndPreviewText()
{
    // The test needs the external `pdftotext` to read the page back, and is skipped without it.
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) {
        QSKIP("pdftotext is not installed");
    }
    QFETCH(QString, button);
    QFETCH(int, previews);
    Scheduler scheduler;
    scheduler.show();
    scheduler.open(QStringLiteral("2026"));
    fillValidEntry(*scheduler.form);
    // This text must appear under the payment-method title in the printed page.
    setText(*scheduler.form, "txtOfficina", u8("Bonifico entro luned\u00ec"));
    find<QCheckBox>(*scheduler.form, "chkEffettuata")->setChecked(true);
    click(*scheduler.form, qPrintable(button));
    QCOMPARE(scheduler.platform.previewsShown, previews);
    QVERIFY(scheduler.platform.boxes.isEmpty());

    QProcess process;
    // The test printer's first page is `printed-1.pdf` in the data path; passing `-` makes
    // `pdftotext` write to standard output.
    process.start(QStringLiteral("/usr/bin/pdftotext"),
                  {scheduler.platform.dataPath(QStringLiteral("printed-1.pdf")), QStringLiteral("-")});
    // Waits up to 30 seconds for the conversion.
    QVERIFY(process.waitForFinished(30000));
    const QString printed = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString& expected :
         {QStringLiteral("SCHEDA SCADENZA O APPUNTAMENTO"), QStringLiteral("Data scadenza:"),
          QStringLiteral("15 Marzo 2026"), QStringLiteral("Ora appuntamento:"), QStringLiteral("10:30"),
          QStringLiteral("Giorni preavviso:"), QStringLiteral("Rossi Mario"), QStringLiteral("RSSMRA80A01H501U"),
          QStringLiteral("Causale scadenza:"), QStringLiteral("Rinnovo contratto"), u8("Modalit\u00e0 di pagamento:"),
          u8("Bonifico entro luned\u00ec"), QStringLiteral("Appuntamento da confermare:"),
          QStringLiteral("Pagamento effettuato:"), u8("S\u00ec"), QStringLiteral("Estremi ricevuta:"),
          QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:45")}) {
        // On failure the message shows the missing text and the whole extracted page. The footer's
        // date and time come from the frozen clock.
        QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + printed));
    }
}

// Creates the application and runs every test slot. The `.moc` include is needed because the
// `Q_OBJECT` class is declared in this `.cpp` file.
QTEST_MAIN(TestScadenzario)
#include "tst_scadenzario.moc"
