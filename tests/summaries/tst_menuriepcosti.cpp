/*
 * Exercises TfrmMenuRiepCosti, the filter that gathers a year, a start and end day and month, a
 * customer fiscal code and an article before opening the TfrmRiepCosti statement. Filter points
 * the global frmMenuRiepCosti at its form for its lifetime. Its dialog driver records whether the
 * statement opened and whether lblAttendere was visible at that moment. Clicking btnVisualizza
 * runs the checks in a fixed order: the first failure shows one box and moves the focus, and only
 * a full pass publishes the dates and opens the statement. Other tests cover focus moves on
 * Return, input filtering while typing, the picker doors installed through ArchiveDialogs, and the
 * return to the launcher.
 */
#include "summaries/menuriepcosti.h"

#include "common/ui/commandbutton.h"
#include "common/ui/launcher.h"
#include "common/ui/archivedialogs.h"
#include "customers/trovaclienti.h"
#include "support/customerrecords.h"
#include "support/deathtest.h"
#include "support/testplatform.h"
#include "warehouse/trovamagazzino.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

using Platform::BoxKind;

// Appended to the text of each box about a date that does not exist; each of the two line breaks
// is written "\n\r", not "\r\n".
const QString InvalidDateAdvice =
    QStringLiteral("\n\r\n\rPer poter visualizzare il riepilogo \u00e8 necessario indicare una data valida.");

// The filter as the year menu shows it: the long-lived form in its global, shown and active.
struct Filter {
    TestPlatform platform;
    TfrmMenuRiepCosti form;
    bool statementOpened = false;
    bool busyWhileOpen = false;

    Filter()
    {
        // The global points at this form only while the Filter lives; the destructor clears it so
        // no later test finds a destroyed form.
        frmMenuRiepCosti = &form;
        form.show();
        QApplication::setActiveWindow(&form);
        // The driver runs when a dialog opens and reads lblAttendere at that moment. busyWhileOpen
        // therefore shows the busy note was up while the statement was open; the tests separately
        // check it is hidden once the click returns.
        platform.dialogDriver = [this](QDialog* dialog) {
            if (qobject_cast<TfrmRiepCosti*>(dialog)) {
                statementOpened = true;
                busyWhileOpen = form.lblAttendere->isVisible();
            }
        };
    }
    ~Filter() { frmMenuRiepCosti = nullptr; }

    void choose(const char* year, const char* startDay, const char* startMonth, const char* endDay,
                const char* endMonth)
    {
        form.txtAnno->setText(QString::fromUtf8(year));
        // The day and month fields are editable combos, and setEditText fills their edits without
        // choosing a list entry.
        form.txtGiornoInizio->setEditText(QString::fromUtf8(startDay));
        form.txtMeseInizio->setEditText(QString::fromUtf8(startMonth));
        form.txtGiornoFine->setEditText(QString::fromUtf8(endDay));
        form.txtMeseFine->setEditText(QString::fromUtf8(endMonth));
    }
    void clickShow() { QTest::mouseClick(form.btnVisualizza, Qt::LeftButton); }
    QString focused() const
    {
        QWidget* focus = form.focusWidget();
        // A combo edit holds the focus through its line edit.
        if (focus && qobject_cast<QComboBox*>(focus->parentWidget())) {
            focus = focus->parentWidget();
        }
        // An empty string means nothing in the form holds the focus.
        return focus ? focus->objectName() : QString();
    }
};

} // namespace

class TestMenuRiepCosti : public QObject
{
    Q_OBJECT

private slots:
    void showStartsOnTheCurrentYear();
    void checkOrder_data();
    void checkOrder();
    void publishedChoice();
    void focusedFieldIsLeftBeforeTheChecks_data();
    void focusedFieldIsLeftBeforeTheChecks();
    void yearLabelsFollowTheYear();
    void fiscalCodeIsUpperCasedWhileTyping();
    void returnMovesAlongTheFieldsToTheButton();
    void customerPickerWritesTheFiscalCode();
    void productPickerOpensWithItsTag();
    void pickerNotInstalledEndsTheProgram();
    void closingReturnsToTheStartScreen();
};

void TestMenuRiepCosti::showStartsOnTheCurrentYear()
{
    Filter filter;
    QCOMPARE(filter.form.windowTitle(), QStringLiteral(" Morvane - Riepilogo profitti"));
    filter.choose("2024", "01", "Gennaio", "31", "Dicembre");
    filter.form.txtCliente->setText(QStringLiteral("RSS"));
    filter.form.txtTarga->setText(QStringLiteral("ART"));
    // Hiding and showing again resets the form. The year and both year labels return to the
    // current year, the four combos lose their text and selection (index -1), and the customer and
    // article edits are emptied, with the focus on txtCliente.
    filter.form.hide();
    filter.form.show();
    QCOMPARE(filter.form.txtAnno->text(), QStringLiteral("2026"));
    QCOMPARE(filter.form.lblAnnoInizio->text(), QStringLiteral("2026"));
    QCOMPARE(filter.form.lblAnnoFine->text(), QStringLiteral("2026"));
    for (QComboBox* field : {filter.form.txtGiornoInizio, filter.form.txtMeseInizio, filter.form.txtGiornoFine,
                             filter.form.txtMeseFine}) {
        QCOMPARE(field->currentText(), QString());
        QCOMPARE(field->currentIndex(), -1);
    }
    QCOMPARE(filter.form.txtCliente->text(), QString());
    QCOMPARE(filter.form.txtTarga->text(), QString());
    QCOMPARE(filter.focused(), QStringLiteral("txtCliente"));
    QVERIFY(!filter.form.lblAttendere->isVisible());
}

void TestMenuRiepCosti::checkOrder_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("startDay");
    QTest::addColumn<QString>("startMonth");
    QTest::addColumn<QString>("endDay");
    QTest::addColumn<QString>("endMonth");
    QTest::addColumn<int>("kind"); // -1: no box, the statement opens
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // A bad year and an empty day or month give Warning boxes. Dates that do not exist and a
    // reversed range give Plain boxes that add the advice as a second paragraph.
    const int warning = int(BoxKind::Warning);
    const int plain = int(BoxKind::Plain);
    const QString yearWarning = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
    // The year is checked first, so a bad year is reported even when the dates are empty or valid.
    // A trailing blank makes four characters that are not four digits.
    QTest::newRow("three-digit year, dates empty")
        << "202" << "" << "" << "" << "" << warning << yearWarning << "txtAnno";
    QTest::newRow("year with a blank") << "202 " << "01" << "Gennaio" << "31" << "Dicembre" << warning << yearWarning
                                       << "txtAnno";
    // Presence checks run in the order start day, start month, end day, end month, and the first
    // empty one is reported: here the start day, although the end fields are empty too.
    QTest::newRow("no start day") << "2026" << "" << "Gennaio" << "" << "" << warning
                                  << "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a "
                                     "cascata."
                                  << "txtGiornoInizio";
    QTest::newRow("no start month") << "2026" << "01" << "" << "" << "" << warning
                                    << "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a "
                                       "cascata."
                                    << "txtMeseInizio";
    QTest::newRow("no end day") << "2026" << "01" << "Gennaio" << "" << "Marzo" << warning
                                << "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a "
                                   "cascata."
                                << "txtGiornoFine";
    QTest::newRow("no end month") << "2026" << "01" << "Gennaio" << "31" << "" << warning
                                  << "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a "
                                     "cascata."
                                  << "txtMeseFine";
    // Once all four are present, the start date is checked for existence before the end date; 31
    // Febbraio is reported with the start day combo focused.
    QTest::newRow("31 February as start") << "2026" << "31" << "Febbraio" << "31" << "Dicembre" << plain
                                          << "Attenzione: la data 31/02/2026 di inizio intervallo non esiste."
                                                 + InvalidDateAdvice
                                          << "txtGiornoInizio";
    QTest::newRow("31 April as end, start valid") << "2027" << "01" << "Gennaio" << "31" << "Aprile" << plain
                                                  << "Attenzione: la data 31/04/2027 di fine intervallo non esiste."
                                                         + InvalidDateAdvice
                                                  << "txtGiornoFine";
    // 29 Febbraio passes only because the year is a leap year; start and end are the same day.
    QTest::newRow("29 February of a leap year") << "2028" << "29" << "Febbraio" << "29" << "Febbraio" << -1 << ""
                                                << "";
    // A reversed range names both dates as dd/MM/yyyy and, unlike the other failures, focuses the
    // button rather than a field.
    QTest::newRow("end before start") << "2026" << "02" << "Marzo" << "01" << "Marzo" << plain
                                      << "Attenzione: la data di fine intervallo (01/03/2026) non pu\u00f2 essere "
                                         "anteriore a quella di inizio intervallo (02/03/2026).\n\r\n\rPer poter "
                                         "visualizzare il riepilogo \u00e8 necessario indicare un intervallo di tempo "
                                         "valido."
                                      << "btnVisualizza";
    QTest::newRow("end equal to start") << "2026" << "15" << "Giugno" << "15" << "Giugno" << -1 << "" << "";
    QTest::newRow("the whole year") << "2026" << "01" << "Gennaio" << "31" << "Dicembre" << -1 << "" << "";
    // The month is accepted in any letter case at both ends.
    QTest::newRow("month in capitals stays") << "2026" << "01" << "MARZO" << "31" << "marzo" << -1 << "" << "";
}

// Each failing step shows its own box and puts the focus on its field; the first failing step
// wins; the busy note is hidden again; the statement opens only when every step passes.
void TestMenuRiepCosti::checkOrder()
{
    QFETCH(QString, year);
    QFETCH(QString, startDay);
    QFETCH(QString, startMonth);
    QFETCH(QString, endDay);
    QFETCH(QString, endMonth);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Filter filter;
    filter.choose(qPrintable(year), qPrintable(startDay), startMonth.toUtf8().constData(), qPrintable(endDay),
                  endMonth.toUtf8().constData());
    filter.clickShow();
    // A negative kind is a pass: no box, the statement opened, and the busy note was visible while
    // it was open.
    if (kind < 0) {
        QVERIFY2(filter.platform.boxes.isEmpty(), qPrintable(filter.platform.boxTexts().join(u'|')));
        QVERIFY(filter.statementOpened);
        QVERIFY(filter.busyWhileOpen);
    } else {
        QCOMPARE(filter.platform.boxes.size(), 1);
        QCOMPARE(int(filter.platform.boxes[0].kind), kind);
        QCOMPARE(filter.platform.boxes[0].text, message);
        QCOMPARE(filter.focused(), focus);
        QVERIFY(!filter.statementOpened);
    }
    // In every row, pass or fail, the busy note is hidden again when the click returns.
    QVERIFY(!filter.form.lblAttendere->isVisible());
}

// What the statement reads from the filter once the checks pass.
void TestMenuRiepCosti::publishedChoice()
{
    Filter filter;
    // The end day 04 is lower than the start day 05 but its month is later, so the range is valid:
    // the check compares whole dates, not days.
    filter.choose("2025", "05", "Gennaio", "04", "Febbraio");
    filter.form.txtCliente->setText(QStringLiteral("RSS"));
    filter.form.txtTarga->setText(QStringLiteral("art "));
    filter.clickShow();
    QVERIFY(filter.statementOpened);
    // The labels show the checked dates with two-digit day and month, and statementChoice returns
    // the same dates as QDate values beside the year file.
    QCOMPARE(filter.form.lblDataInizio->text(), QStringLiteral("05/01/2025"));
    QCOMPARE(filter.form.lblDataFine->text(), QStringLiteral("04/02/2025"));
    const StatementChoice choice = filter.form.statementChoice();
    // The year file is the four-digit year with the .ven extension, inside the platform's data
    // folder.
    QCOMPARE(choice.yearFile, filter.platform.dataPath(QStringLiteral("2025.ven")));
    QCOMPARE(choice.start, QDate(2025, 1, 5));
    QCOMPARE(choice.end, QDate(2025, 2, 4));
    QCOMPARE(choice.customer, QStringLiteral("RSS"));
    // The article is passed on exactly as typed, trailing blank included.
    QCOMPARE(choice.article, QStringLiteral("art "));
}

void TestMenuRiepCosti::focusedFieldIsLeftBeforeTheChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // left is the text the combo holds after the click. A row with an empty message expects no box
    // and an opened statement.
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("message");

    QTest::newRow("a month not of the list is emptied")
        << "txtMeseInizio" << "Marz" << ""
        << "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata.";
    QTest::newRow("a day not of the list is emptied")
        << "txtGiornoFine" << "32" << ""
        << "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata.";
    // Days are listed with two digits, so a bare 5 is not an entry and is emptied.
    QTest::newRow("a single-digit day is emptied")
        << "txtGiornoInizio" << "5" << ""
        << "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata.";
    // Capitals survive the exit check, as in the month rows of checkOrder.
    QTest::newRow("a month in capitals stays") << "txtMeseFine" << "DICEMBRE" << "DICEMBRE" << "";
}

// The field that holds the focus when the button is clicked is left first: its exit check has
// emptied a text that is not of its list before the click's checks read it.
void TestMenuRiepCosti::focusedFieldIsLeftBeforeTheChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, left);
    QFETCH(QString, message);
    Filter filter;
    QVERIFY(QTest::qWaitForWindowActive(&filter.form));
    filter.choose("2026", "01", "Gennaio", "31", "Dicembre");
    auto* combo = filter.form.findChild<QComboBox*>(field);
    // The combo must hold the focus when the button is clicked, so its exit check runs first; that
    // needs the window to be active, hence the wait above.
    combo->setFocus(Qt::OtherFocusReason);
    combo->setEditText(text);
    filter.clickShow();
    QCOMPARE(combo->currentText(), left);
    if (message.isEmpty()) {
        QVERIFY2(filter.platform.boxes.isEmpty(), qPrintable(filter.platform.boxTexts().join(u'|')));
        QVERIFY(filter.statementOpened);
    } else {
        QCOMPARE(filter.platform.boxTexts(), QStringList{message});
        // After the emptied field fails its presence check, the focus returns to that same field.
        QCOMPARE(filter.focused(), field);
        QVERIFY(!filter.statementOpened);
    }
}

void TestMenuRiepCosti::yearLabelsFollowTheYear()
{
    Filter filter;
    QVERIFY(QTest::qWaitForWindowActive(&filter.form));
    filter.choose("2026", "01", "Gennaio", "31", "Marzo");
    filter.form.txtAnno->setFocus(Qt::OtherFocusReason);
    filter.form.txtAnno->selectAll();
    // The selected text is replaced as the keys arrive. The letters are refused, leaving the four
    // digits, and both year labels follow each change.
    QTest::keyClicks(filter.form.txtAnno, QStringLiteral("2x0y2z5"));
    QCOMPARE(filter.form.txtAnno->text(), QStringLiteral("2025"));
    QCOMPARE(filter.form.lblAnnoInizio->text(), QStringLiteral("2025"));
    QCOMPARE(filter.form.lblAnnoFine->text(), QStringLiteral("2025"));
    filter.clickShow();
    QVERIFY(filter.statementOpened);
    QCOMPARE(filter.form.lblDataInizio->text(), QStringLiteral("01/01/2025"));
    // The published dates carry the typed year, not the one shown at start.
    QCOMPARE(filter.form.lblDataFine->text(), QStringLiteral("31/03/2025"));
}

void TestMenuRiepCosti::fiscalCodeIsUpperCasedWhileTyping()
{
    Filter filter;
    QVERIFY(QTest::qWaitForWindowActive(&filter.form));
    filter.form.txtCliente->setFocus(Qt::OtherFocusReason);
    // The leading blank is not kept, letters turn upper-case as they are typed, and nothing after
    // the sixteenth kept character remains.
    QTest::keyClicks(filter.form.txtCliente, QStringLiteral(" rssmra70b01f205x extra"));
    QCOMPARE(filter.form.txtCliente->text(), QStringLiteral("RSSMRA70B01F205X"));
}

void TestMenuRiepCosti::returnMovesAlongTheFieldsToTheButton()
{
    Filter filter;
    QVERIFY(QTest::qWaitForWindowActive(&filter.form));
    filter.choose("2026", "01", "Gennaio", "31", "Dicembre");
    filter.form.txtAnno->setFocus(Qt::OtherFocusReason);
    // Return steps from the year through customer, article and the four combos to btnVisualizza.
    // Return on the button keeps the focus there and, as the checks below show, neither opens the
    // statement nor shows a box.
    const QStringList ring = {"txtCliente", "txtTarga", "txtGiornoInizio", "txtMeseInizio",
                              "txtGiornoFine", "txtMeseFine", "btnVisualizza", "btnVisualizza"};
    for (const QString& next : ring) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(filter.focused(), next);
    }
    QVERIFY(!filter.statementOpened);
    QVERIFY(filter.platform.boxes.isEmpty());
}

// A pick in the customer picker opened with "riepilogo" writes the trimmed fiscal code.
void TestMenuRiepCosti::customerPickerWritesTheFiscalCode()
{
    Filter filter;
    // The stored fiscal code starts with a blank, which must be gone from what the filter
    // receives.
    appendCustomer({{"Cliente", "Rossi Mario"}, {"CodFisc", " RSSMRA70B01F20X"}});
    // The door builds a fresh customer search owned by the caller and carrying the caller's tag.
    // The QCOMPARE inside it checks that the filter asks for the customer picker.
    ArchiveDialogs::install({.picker = [](QWidget* owner, ArchiveDialogs::Picker picker, const QString& tag) {
        QCOMPARE(picker, ArchiveDialogs::Picker::Customers);
        FreshDialog<TfrmTrovaClienti>(owner, [&](TfrmTrovaClienti& dialog) { dialog.lblMemory->setText(tag); });
    }});
    QString tag;
    QWidget* owner = nullptr;
    filter.platform.dialogDriver = [&](QDialog* dialog) {
        auto* picker = qobject_cast<TfrmTrovaClienti*>(dialog);
        QVERIFY(picker);
        tag = picker->lblMemory->text();
        owner = picker->parentWidget();
        picker->show();
        picker->btnCerca->click();
        QListView* list = picker->results()->lstRecords;
        // A click on the centre of the first line selects it, and a double-click on the same point
        // picks it.
        const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    QTest::mouseClick(filter.form.impCliente, Qt::LeftButton);
    // Installing an empty set closes the door again, so no later test in this process finds this
    // picker.
    ArchiveDialogs::install({});
    QCOMPARE(filter.platform.dialogClasses, QStringList{"TfrmTrovaClienti"});
    QCOMPARE(tag, QStringLiteral("riepilogo"));
    // The owner was read from the dialog's parent while it was open, and it must be the filter
    // form.
    QCOMPARE(owner, &filter.form);
    QCOMPARE(filter.form.txtCliente->text(), QStringLiteral("RSSMRA70B01F20X"));
}

void TestMenuRiepCosti::productPickerOpensWithItsTag()
{
    Filter filter;
    ArchiveDialogs::install({.picker = [](QWidget* owner, ArchiveDialogs::Picker picker, const QString& tag) {
        QCOMPARE(picker, ArchiveDialogs::Picker::Products);
        FreshDialog<TfrmTrovaMagazzino>(owner, [&](TfrmTrovaMagazzino& dialog) { dialog.lblMemory->setText(tag); });
    }});
    QString tag;
    filter.platform.dialogDriver = [&](QDialog* dialog) {
        // The product dialog is read through its CriteriaSearch base, which holds lblMemory.
        tag = qobject_cast<CriteriaSearch*>(dialog)->lblMemory->text();
    };
    QTest::mouseClick(filter.form.impArticolo, Qt::LeftButton);
    ArchiveDialogs::install({});
    QCOMPARE(filter.platform.dialogClasses, QStringList{"TfrmTrovaMagazzino"});
    QCOMPARE(tag, QStringLiteral("riepilogo"));
}

// Start-up installs the pickers: a picker door left closed is a programming error and ends the
// program loudly.
void TestMenuRiepCosti::pickerNotInstalledEndsTheProgram()
{
    // In the child process the click must end the program; reaching QFAIL means it went on.
    if (DeathTest::inChild()) {
        Filter filter;
        QTest::mouseClick(filter.form.impArticolo, Qt::LeftButton);
        QFAIL("the closed door let the program go on");
    }
    // The parent gets the child's fatal output, or nothing when the child did not die, and looks
    // for the name of the door in it.
    const std::optional<QString> output = DeathTest::fatalOutput();
    QVERIFY2(output, "the program went on");
    QVERIFY2(output->contains(QLatin1String("The door ArchiveDialogs::openPicker was never installed")), qPrintable(*output));
}

void TestMenuRiepCosti::closingReturnsToTheStartScreen()
{
    Filter filter;
    QWidget startScreen;
    // The launcher is the screen btnEsci returns to. It is cleared at the end so it does not keep
    // pointing at this local widget.
    setLauncher(&startScreen);
    QTest::mouseClick(filter.form.btnEsci, Qt::LeftButton);
    QVERIFY(startScreen.isVisible());
    QVERIFY(!filter.form.isVisible());

    QWidget yearMenu;
    yearMenu.show();
    // swapForms shows the filter in place of yearMenu, and this show resets the year as in
    // showStartsOnTheCurrentYear.
    swapForms(&yearMenu, &filter.form);
    QVERIFY(filter.form.isVisible());
    QVERIFY(!yearMenu.isVisible());
    QCOMPARE(filter.form.txtAnno->text(), QStringLiteral("2026"));
    // close also hides the form.
    filter.form.close();
    QVERIFY(!filter.form.isVisible());
    setLauncher(nullptr);
}

QTEST_MAIN(TestMenuRiepCosti)
#include "tst_menuriepcosti.moc"
