/*
 * Data-driven Qt tests for two free functions of the staff record core. The rows expect
 * staffDisplayName to trim the surname and the given name and join them with one blank.
 * contractDue takes an expiry text, a notice-days text and a reference date, and returns an
 * optional flag. Each *_data slot fills a table, and the slot of the same name fetches and checks
 * one row at a time.
 */
#include "common/core/staffrecord.h"

#include <QtTest>

class TestStaffRecord : public QObject
{
    Q_OBJECT

private slots:
    void displayName_data();
    void displayName();
    void contractDue_data();
    void contractDue();
};

void TestStaffRecord::displayName_data()
{
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "Rossi" << "Mario" << "Rossi Mario";
    QTest::newRow("blanks trimmed") << "  Rossi " << " Mario  " << "Rossi Mario";
    QTest::newRow("two surnames") << "De Luca" << "Anna Maria" << "De Luca Anna Maria";
    // The joining blank stays even when the given name is empty, so two empty parts give a single
    // blank.
    QTest::newRow("no given name keeps the blank") << "Rossi" << "" << "Rossi ";
    QTest::newRow("nothing") << "" << "" << " ";
}

void TestStaffRecord::displayName()
{
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, expected);

    QCOMPARE(staffDisplayName(cognome, nome), expected);
}

void TestStaffRecord::contractDue_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("scadenza");
    QTest::addColumn<QString>("preavviso");
    // One int column encodes the three outcomes: 1 is due, 0 is not yet due, and -1 expects an
    // empty optional because a text did not convert.
    QTest::addColumn<int>("due"); // -1: does not convert

    // A fixed reference date, passed in explicitly, keeps every row independent of the real clock.
    const QDate today(2017, 3, 10);
    // The notice day is expiry minus notice. 20/03 minus 10 days is 10/03, which is today, so the
    // contract is due. With 9 days the notice day is 11/03, tomorrow, so it is not.
    QTest::newRow("notice day is today") << today << "20/03/2017" << "10" << 1;
    QTest::newRow("notice day is tomorrow") << today << "20/03/2017" << "9" << 0;
    QTest::newRow("notice 0, expiry today") << today << "10/03/2017" << "0" << 1;
    QTest::newRow("notice 0, expiry tomorrow") << today << "11/03/2017" << "0" << 0;
    QTest::newRow("expired yesterday") << today << "09/03/2017" << "0" << 1;
    QTest::newRow("expired long ago") << today << "01/01/2010" << "5" << 1;
    QTest::newRow("a year ahead, 400 days") << today << "10/03/2018" << "400" << 1;
    // 10/03/2018 minus 364 days is 11/03/2017, one day after today, so it is not due. With 400
    // days the notice day is already past.
    QTest::newRow("a year ahead, 364 days") << today << "10/03/2018" << "364" << 0;
    QTest::newRow("two-digit year") << today << "20/03/17" << "10" << 1;
    // The rows expect this two-digit year to be read as one in the past, so the contract counts as
    // long expired.
    QTest::newRow("two-digit year a century off") << today << "20/03/70" << "10" << 1;
    QTest::newRow("day and month alone") << today << "12/3" << "2" << 1;
    // 5/4/2017 minus 26 days is 10/03/2017, today, so the single-digit day and month parse as
    // written.
    QTest::newRow("single-digit day and month") << today << "5/4/2017" << "26" << 1;
    QTest::newRow("blanks around") << today << " 20/03/2017 " << " 10 " << 1;
    // 05/01/2017 minus 5 days is 31/12/2016. From 02/01/2017 that date is past, so the contract is
    // due. From 25/12/2016 it is still ahead, so it is not.
    QTest::newRow("across the new year") << QDate(2017, 1, 2) << "05/01/2017" << "5" << 1;
    QTest::newRow("across the new year, early") << QDate(2016, 12, 25) << "05/01/2017" << "5" << 0;
    QTest::newRow("empty notice") << today << "20/03/2017" << "" << -1;
    QTest::newRow("letter in notice") << today << "20/03/2017" << "1x" << -1;
    QTest::newRow("notice with a comma") << today << "20/03/2017" << "1,5" << -1;
    QTest::newRow("empty expiry") << today << "" << "10" << -1;
    QTest::newRow("impossible expiry") << today << "31/04/2017" << "10" << -1;
    QTest::newRow("expiry with a point") << today << "20.03.2017" << "10" << -1;
}

void TestStaffRecord::contractDue()
{
    QFETCH(QDate, today);
    QFETCH(QString, scadenza);
    QFETCH(QString, preavviso);
    QFETCH(int, due);

    // The global-scope qualifier selects the free function rather than this slot of the same name.
    const std::optional<bool> result = ::contractDue(scadenza, preavviso, today);
    // Presence of a value is checked first, and the flag is compared only when one came back.
    QCOMPARE(result.has_value(), due >= 0);
    if (result) {
        QCOMPARE(*result, due == 1);
    }
}

QTEST_GUILESS_MAIN(TestStaffRecord)
#include "tst_staffrecord.moc"
