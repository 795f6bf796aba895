/*
 * Tests the list of staff contracts due for renewal, with the day fixed at 10/03/2017. Each test
 * declares a RenewalList first, appends staff records to Dipendenti.pro, and only then calls
 * open(), so the new form reads those records. The tests cover which contracts the form lists, how
 * it sorts and lays out the lines, an empty archive, the pick that loads a staff card, the print
 * and the opener. None of them expects a message box unless it checks its text.
 */
#include "staff/darinnovare.h"

#include "support/testplatform.h"
#include "tests/staff/stafftesting.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Today for every test: 10/03/2017.
const QDateTime Today(QDate(2017, 3, 10), QTime(9, 0));

// The first name is always "Test", so the print test can look for "Rossi Test".
void appendContract(const char* surname, const QString& scadenza, const QString& preavviso)
{
    appendStaff({{"Cognome", surname}, {"Nome", "Test"}, {"Scadenza", scadenza}, {"Preavviso", preavviso}});
}

// The list as the staff card opens it: a fresh form, shown and active.
struct RenewalList {
    // Declared before form, so the platform is built first and destroyed after the form.
    TestPlatform platform{Today};
    std::unique_ptr<TfrmDaRinnovare> form;

    void open()
    {
        form = std::make_unique<TfrmDaRinnovare>(nullptr);
        form->show();
        QApplication::setActiveWindow(form.get());
    }

    QListView* list() const { return form->results()->lstRecords; }
    QStringList shown() const { return shownLines(list()); }
    // The surname is the text before the first space of each line, so "Verdi Anna ..." gives
    // "Verdi".
    QStringList surnames() const
    {
        QStringList names;
        for (const QString& line : shown()) {
            names.append(line.section(u' ', 0, 0));
        }
        return names;
    }
    void doubleClick(int row) const { doubleClickLine(list(), row); }
};

} // namespace

class TestDaRinnovare : public QObject
{
    Q_OBJECT

private slots:
    void renewalRule_data();
    void renewalRule();
    void damagedRecordBetweenTwoDueContracts_data();
    void damagedRecordBetweenTwoDueContracts();
    void listIsSortedByTextWithItsLine();
    void emptyArchive();
    void pickLoadsTheLaterEqualLineIntoTheStaffCard();
    void printHasTheListTitle();
    void openerShowsTheList();
};

void TestDaRinnovare::renewalRule_data()
{
    QTest::addColumn<QString>("scadenza");
    QTest::addColumn<QString>("preavviso");
    QTest::addColumn<bool>("listed");

    // A contract is listed when its expiry minus its notice days falls on or before today. For
    // example, 20/03/2017 minus 10 is 10/03/2017, today, so it is listed; minus 9 is 11/03/2017,
    // so it is not. 10/03/2018 minus 400 days is 03/02/2017, already past. "17" reads as 2017.
    QTest::newRow("due today: notice day is today") << "20/03/2017" << "10" << true;
    QTest::newRow("due tomorrow") << "20/03/2017" << "9" << false;
    QTest::newRow("notice 0, expiry today") << "10/03/2017" << "0" << true;
    QTest::newRow("notice 0, expiry tomorrow") << "11/03/2017" << "0" << false;
    QTest::newRow("expired yesterday, any notice") << "09/03/2017" << "0" << true;
    QTest::newRow("a year ahead, 400 days notice") << "10/03/2018" << "400" << true;
    QTest::newRow("two-digit year, due today") << "20/03/17" << "10" << true;
    QTest::newRow("two-digit year, due tomorrow") << "20/03/17" << "9" << false;
}

void TestDaRinnovare::renewalRule()
{
    QFETCH(QString, scadenza);
    QFETCH(QString, preavviso);
    QFETCH(bool, listed);

    RenewalList l;
    appendContract("Rossi", scadenza, preavviso);
    l.open();
    QCOMPARE(l.surnames(), listed ? QStringList{QStringLiteral("Rossi")} : QStringList());
    QVERIFY(l.platform.boxes.isEmpty());
}

void TestDaRinnovare::damagedRecordBetweenTwoDueContracts_data()
{
    QTest::addColumn<QString>("scadenza");
    QTest::addColumn<QString>("preavviso");

    QTest::newRow("letter in the notice days") << "20/03/2017" << "1x";
    QTest::newRow("empty notice days") << "20/03/2017" << "";
    // 31 April does not exist, so the record fails to convert like the other rows.
    QTest::newRow("impossible expiry") << "31/04/2017" << "10";
    QTest::newRow("empty expiry") << "" << "10";
}

// One record that does not convert is skipped; the contracts after it are still examined.
void TestDaRinnovare::damagedRecordBetweenTwoDueContracts()
{
    QFETCH(QString, scadenza);
    QFETCH(QString, preavviso);

    RenewalList l;
    // Verdi's notice day is 15/03 minus 5, which is today. Bianchi has already expired. Bianchi is
    // shown first although appended last, because the list is sorted.
    appendContract("Verdi", QStringLiteral("15/03/2017"), QStringLiteral("5"));
    appendContract("Guasto", scadenza, preavviso);
    appendContract("Bianchi", QStringLiteral("01/03/2017"), QStringLiteral("0"));
    l.open();
    QCOMPARE(l.surnames(), (QStringList{"Bianchi", "Verdi"}));
    QVERIFY(l.platform.boxes.isEmpty());
}

void TestDaRinnovare::listIsSortedByTextWithItsLine()
{
    RenewalList l;
    appendStaff({{"Cognome", "zanetti"}, {"Nome", "Ugo"}, {"Scadenza", "01/03/2017"}, {"Preavviso", "0"}});
    appendStaff({{"Cognome", "Verdi"}, {"Nome", "Anna"}, {"Recapito", "Casa"}, {"Scadenza", "20/03/2017"},
                 {"Preavviso", "10"}, {"Totale", "12000,00"}, {"Rata", "1000,00"}, {"Acquisto", "Tempo determinato"}});
    appendStaff({{"Cognome", "Abate"}, {"Nome", "Rita"}, {"Scadenza", "05/03/2017"}, {"Preavviso", "0"}});
    l.open();
    QVERIFY(QTest::qWaitForWindowActive(l.form.get()));

    QCOMPARE(l.form->windowTitle(), QStringLiteral(" Riepilogo contratti in scadenza o scaduti"));
    QCOMPARE(l.surnames(), (QStringList{"Abate", "Verdi", "zanetti"}));
    // Each field is padded with spaces to a fixed width: the name to 30 characters ("Verdi Anna"
    // is 10 plus 20), the phone, total and rate to 12 each. The fields are joined by two spaces,
    // with the euro sign before the amounts.
    QCOMPARE(l.shown().at(1), QStringLiteral("Verdi Anna") + QString(20, u' ') + "  Tel. Casa" + QString(8, u' ') +
                                  "  Scad. 20/03/2017  Tot. \u20ac 12000,00" + QString(4, u' ') +
                                  "  Rata: \u20ac 1000,00" + QString(5, u' ') + "  Tipo: Tempo determinato");
    // The form shows no count of found lines, and the search box takes the focus.
    QVERIFY(!l.form->findChild<QLabel*>(QStringLiteral("lblTrovate")));
    QCOMPARE(QApplication::focusWidget(), l.form->results()->txtTrova);
}

void TestDaRinnovare::emptyArchive()
{
    RenewalList l;
    l.open();
    QVERIFY(QFile::exists(l.platform.dataPath(QStringLiteral("Dipendenti.pro"))));
    QVERIFY(l.shown().isEmpty());
    l.form->results()->txtTrova->setText(QStringLiteral("rossi"));
    QTest::mouseClick(l.form->results()->btnTrova, Qt::LeftButton);
    // Searching an empty list gives a message box instead of doing nothing.
    QCOMPARE(l.platform.boxTexts(),
             QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
}

void TestDaRinnovare::pickLoadsTheLaterEqualLineIntoTheStaffCard()
{
    // Built before the list opens, so the "istruttori" registration is in place when the pick
    // writes to it.
    StaffCardStandIn card;
    RenewalList l;
    // The pick rebuilds every record's line without the date test: the later twin is found though
    // its notice days do not convert and the list leaves it out.
    appendStaff({{"Cognome", "Neri"}, {"Nome", "Carlo"}, {"Scadenza", "20/03/2017"}, {"Preavviso", "10"},
                 {"CodFisc", "NRECRL80A01H501A"}});
    appendStaff({{"Cognome", "Bruni"}, {"Nome", "Ada"}, {"Scadenza", "01/03/2017"}, {"Preavviso", "0"}});
    appendStaff({{"Cognome", "Neri"}, {"Nome", "Carlo"}, {"Scadenza", "20/03/2017"}, {"Preavviso", "x"},
                 {"CodFisc", "NRECRL80A01H501Z"}});
    l.open();
    // The second Neri is not listed because its notice "x" does not convert, so row 1 is the first
    // Neri.
    QCOMPARE(l.surnames(), (QStringList{"Bruni", "Neri"}));

    l.doubleClick(1);
    // A pick hides the list.
    QVERIFY(!l.form->isVisible());
    QCOMPARE(card.codFisc, QStringLiteral("NRECRL80A01H501Z"));
    // The third record appended gives 3: the number counts records from 1 in file order.
    QCOMPARE(card.number, 3);
}

void TestDaRinnovare::printHasTheListTitle()
{
    RenewalList l;
    appendContract("Rossi", QStringLiteral("01/03/2017"), QStringLiteral("0"));
    l.open();
    QTest::mouseClick(l.form->results()->btnStampa, Qt::LeftButton);
    QVERIFY(l.platform.boxes.isEmpty());
    // The platform prints to printed-1.pdf in the data folder. The file's existence is checked
    // before the skip, so it is tested even without poppler-utils.
    const QString pdf = l.platform.dataPath(QStringLiteral("printed-1.pdf"));
    QVERIFY(QFile::exists(pdf));
    const std::optional<QString> printed = printedText(pdf);
    if (!printed) {
        QSKIP("poppler-utils is not installed");
    }
    QVERIFY(printed->contains(QStringLiteral("Riepilogo contratti in scadenza o scaduti")));
    QVERIFY(printed->contains(QStringLiteral("Rossi Test")));
}

void TestDaRinnovare::openerShowsTheList()
{
    TestPlatform platform(Today);
    appendContract("Rossi", QStringLiteral("01/03/2017"), QStringLiteral("0"));
    QStringList lines;
    // The platform calls this for the dialog the opener runs. It shows the dialog so the lines are
    // built, reads them and closes it.
    platform.dialogDriver = [&lines](QDialog* dialog) {
        auto* list = qobject_cast<TfrmDaRinnovare*>(dialog);
        QVERIFY(list);
        dialog->show();
        lines = list->results()->lines().toStringList();
        dialog->close();
    };
    QWidget owner;
    openContractsToRenew(&owner);
    QCOMPARE(platform.dialogClasses, QStringList{QStringLiteral("TfrmDaRinnovare")});
    // Only Rossi's expired contract gives a line.
    QCOMPARE(lines.size(), 1);
}

QTEST_MAIN(TestDaRinnovare)
#include "tst_darinnovare.moc"
