/*
 * Tests the three summary lists that the scheduler card opens. It checks which entries each list
 * shows from their flag texts, each list's object name and caption, the order and focus, the
 * message for a search on an empty list, and loading a picked entry back onto the card. Each test
 * opens an OpenScheduler and appends entries to a year file with appendEntry. It then opens a list
 * through showList and reads its lines through causes, always appending entries before opening the
 * list.
 */
#include "scheduler/schedulelists.h"

#include "schedulerform.h"

#include <QCheckBox>
#include <QLabel>

using namespace SchedulerForm;

namespace {

// The three lists, as the card opens them: a fresh form, shown and active.
enum class List { DaConfermare, Confermati, NonConfermati };

// The NonConfermati case breaks out to the final return, so that every path returns a form.
std::unique_ptr<ListForm> makeList(List list)
{
    switch (list) {
    case List::DaConfermare:
        return std::make_unique<TfrmDaConfermare>(nullptr);
    case List::Confermati:
        return std::make_unique<TfrmConfermati>(nullptr);
    case List::NonConfermati:
        break;
    }
    return std::make_unique<TfrmNonConfermati>(nullptr);
}

// Making the form the active window lets a test check which widget holds focus after the form
// opens, as sortedByTextFromTheOpenYear does.
std::unique_ptr<ListForm> showList(List list)
{
    std::unique_ptr<ListForm> form = makeList(list);
    form->show();
    QApplication::setActiveWindow(form.get());
    return form;
}

// The first 35 characters of each line are the padded cause column, so trimming them gives back
// the cause text.
QStringList causes(const ListForm& form)
{
    QStringList causes;
    for (const QString& line : form.results()->lines()) {
        causes.append(line.left(35).trimmed());
    }
    return causes;
}

} // namespace

// Registered so that List values can fill a data column in designs_data.
Q_DECLARE_METATYPE(List)

class TestScheduleLists : public QObject
{
    Q_OBJECT

private slots:
    void flags_data();
    void flags();
    void designs_data();
    void designs();
    void sortedByTextFromTheOpenYear();
    void emptyYearGivesEmptyLists();
    void pickLoadsTheCard();
};

void TestScheduleLists::flags_data()
{
    QTest::addColumn<QString>("daConfermare");
    QTest::addColumn<QString>("effettuata");
    QTest::addColumn<bool>("toConfirm");
    QTest::addColumn<bool>("toPay");
    QTest::addColumn<bool>("paid");

    // Flags match as exact text: only "Sì" with a capital S and an accented ì counts as yes, and
    // an Effettuata of "No" puts an entry on the to-pay list.
    QTest::newRow("to confirm and to pay") << "S\u00ec" << "No" << true << true << false;
    QTest::newRow("confirmed and paid") << "No" << "S\u00ec" << false << false << true;
    QTest::newRow("empty flags: in no list") << "" << "" << false << false << false;
    QTest::newRow("small letters are no flag") << "s\u00ec" << "no" << false << false << false;
    QTest::newRow("unaccented Si is no flag") << "Si" << "Si" << false << false << false;
}

// Checks one entry against all three lists. A DaConfermare of "Sì" lists it as to confirm, an
// Effettuata of "No" as to pay, and an Effettuata of "Sì" as paid.
void TestScheduleLists::flags()
{
    QFETCH(QString, daConfermare);
    QFETCH(QString, effettuata);
    QFETCH(bool, toConfirm);
    QFETCH(bool, toPay);
    QFETCH(bool, paid);

    OpenScheduler scheduler;
    appendEntry(QStringLiteral("2026"), {{"Dettagli", "Voce"}, {"DaConfermare", daConfermare}, {"Effettuata", effettuata}});
    const QStringList listed{QStringLiteral("Voce")};
    // Each list is a temporary form that is destroyed at the end of its own statement, so no two
    // lists are open at once.
    QCOMPARE(causes(*showList(List::DaConfermare)), toConfirm ? listed : QStringList());
    QCOMPARE(causes(*showList(List::Confermati)), toPay ? listed : QStringList());
    QCOMPARE(causes(*showList(List::NonConfermati)), paid ? listed : QStringList());
}

void TestScheduleLists::designs_data()
{
    QTest::addColumn<List>("list");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("caption");

    QTest::newRow("appointments to confirm")
        << List::DaConfermare << "frmDaConfermare" << " Riepilogo appuntamenti da confermare";
    // The names run against the captions: the Confermati form lists payments to make, and
    // NonConfermati lists payments made.
    QTest::newRow("payments to make") << List::Confermati << "frmConfermati" << " Riepilogo pagamenti da effettuare";
    QTest::newRow("payments made") << List::NonConfermati << "frmNonConfermati" << " Riepilogo pagamenti effettuati";
}

void TestScheduleLists::designs()
{
    QFETCH(List, list);
    QFETCH(QString, objectName);
    QFETCH(QString, caption);

    OpenScheduler scheduler;
    std::unique_ptr<ListForm> form = showList(list);
    QCOMPARE(form->objectName(), objectName);
    QCOMPARE(form->windowTitle(), caption);
    // Unlike the search form, these lists have no found-count label.
    QVERIFY(!form->findChild<QLabel*>(QStringLiteral("lblTrovate")));
}

void TestScheduleLists::sortedByTextFromTheOpenYear()
{
    // The scheduler opens 2025, so the 2026 entry must stay off the list.
    OpenScheduler scheduler(QStringLiteral("2025"));
    appendEntry(QStringLiteral("2026"), {{"Dettagli", "Anno corrente"}, {"DaConfermare", "S\u00ec"}});
    appendEntry(QStringLiteral("2025"), {{"Dettagli", "bollo"}, {"Data", "01/01/2025"}, {"DaConfermare", "S\u00ec"}});
    appendEntry(QStringLiteral("2025"), {{"Dettagli", "Canone"}, {"Data", "02/01/2025"}, {"DaConfermare", "S\u00ec"}});
    appendEntry(QStringLiteral("2025"), {{"Dettagli", "Affitto"}, {"Data", "31/12/2025"}, {"DaConfermare", "S\u00ec"}});
    std::unique_ptr<ListForm> form = showList(List::DaConfermare);
    // Neither the date nor plain code-point order decides the order: Affitto, dated last, comes
    // first, and a small b sorts ahead of a capital C.
    QCOMPARE(causes(*form), (QStringList{"Affitto", "bollo", "Canone"}));
    // The find box under the list takes the focus when the list opens.
    QCOMPARE(QApplication::focusWidget(), form->results()->txtTrova);
}

void TestScheduleLists::emptyYearGivesEmptyLists()
{
    OpenScheduler scheduler;
    std::unique_ptr<ListForm> form = showList(List::NonConfermati);
    QVERIFY(form->results()->lines().isEmpty());
    form->results()->txtTrova->setText(QStringLiteral("rossi"));
    // Searching an empty list shows a message box instead of filtering, and the platform records
    // that box's text.
    QTest::mouseClick(form->results()->btnTrova, Qt::LeftButton);
    QCOMPARE(scheduler.platform.boxTexts(),
             QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
}

// The payments-to-make list loads its chosen entry as the other lists do: the whole record with its
// position, flags included.
void TestScheduleLists::pickLoadsTheCard()
{
    OpenScheduler scheduler;
    // This entry is paid, so it stays off the to-pay list, yet it still counts toward the position
    // of the next entry.
    appendEntry(QStringLiteral("2026"), {{"Dettagli", "Pagato"}, {"Effettuata", "S\u00ec"}});
    appendEntry(QStringLiteral("2026"),
                {{"Dettagli", "Da pagare"}, {"Giorno", "05"}, {"Mese", "Marzo"}, {"Anno", "2026"}, {"Data", "05/03/2026"},
                 {"OreApp", "08"}, {"MinutiApp", "45"}, {"Ora", "08:45"}, {"Costo", "99,90"}, {"Officina", "Contanti"},
                 {"DaConfermare", "S\u00ec"}, {"Effettuata", "No"}});
    std::unique_ptr<ListForm> form = showList(List::Confermati);
    QCOMPARE(causes(*form), QStringList{"Da pagare"});
    doubleClickLine(form->results()->lstRecords, 0);
    // Picking a line closes the list.
    QVERIFY(!form->isVisible());
    // Positions count entries in file order from 1, paid ones included, so the second appended
    // entry gets position 2.
    QCOMPARE(scheduler.card("lblPosizione"), QStringLiteral("2"));
    QCOMPARE(scheduler.card("txtDettagli"), QStringLiteral("Da pagare"));
    QCOMPARE(scheduler.card("txtOfficina"), QStringLiteral("Contanti"));
    QCOMPARE(scheduler.card("lblOra"), QStringLiteral("08:45"));
    QVERIFY(scheduler.form->findChild<QCheckBox*>(QStringLiteral("chkDaConfermare"))->isChecked());
    QVERIFY(!scheduler.form->findChild<QCheckBox*>(QStringLiteral("chkEffettuata"))->isChecked());
}

QTEST_MAIN(TestScheduleLists)
#include "tst_schedulelists.moc"
