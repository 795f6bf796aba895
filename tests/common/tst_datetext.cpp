/*
 * Tests the text helpers behind the date and time item lists: the twelve month entries and the
 * day, hour and minute items, month lookup from typed text, composing a day, month and year into a
 * slash-separated text with an outcome and a message, and splitting a date or time back into
 * items. init freezes Clock at a fixed moment before each test and cleanup passes it a null
 * QDateTime. itemsOfTodayAndNow checks that items made from a date compose back into the same
 * date.
 */
#include "common/core/clock.h"
#include "common/core/datetext.h"

#include <QtTest>

class TestDateText : public QObject
{
    Q_OBJECT

private slots:
    void init() { Clock::freeze(QDateTime(QDate(2020, 6, 15), QTime(10, 0))); }
    void cleanup() { Clock::freeze(QDateTime()); }

    void monthTableInOrder();
    void listItems();
    void findMonth_data();
    void findMonth();
    void listDateText_data();
    void listDateText();
    void listTimeText();
    void itemsOfTodayAndNow_data();
    void itemsOfTodayAndNow();
};

void TestDateText::monthTableInOrder()
{
    // For each month the entry holds the capitalized item, the lower-case name and the two-digit
    // number, in calendar order.
    const QStringList items{"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
                            "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre"};
    const QStringList names{"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno",
                            "luglio", "agosto", "settembre", "ottobre", "novembre", "dicembre"};
    const QStringList numbers{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
    QCOMPARE(monthItems(), items);
    for (int month = 1; month <= 12; ++month) {
        const MonthEntry& entry = monthEntry(month);
        QCOMPARE(QString::fromLatin1(entry.item), items[month - 1]);
        QCOMPARE(QString::fromLatin1(entry.name), names[month - 1]);
        QCOMPARE(QString::fromLatin1(entry.number), numbers[month - 1]);
    }
}

void TestDateText::listItems()
{
    // Every item has two digits, zero-padded: days 01 to 31, hours 00 to 23, minutes 00 to 59.
    QCOMPARE(dayItems().size(), 31);
    QCOMPARE(dayItems().first(), "01");
    QCOMPARE(dayItems().at(8), "09");
    QCOMPARE(dayItems().last(), "31");
    QCOMPARE(hourItems().size(), 24);
    QCOMPARE(hourItems().first(), "00");
    QCOMPARE(hourItems().last(), "23");
    QCOMPARE(minuteItems().size(), 60);
    QCOMPARE(minuteItems().first(), "00");
    QCOMPARE(minuteItems().at(5), "05");
    QCOMPARE(minuteItems().last(), "59");
}

void TestDateText::findMonth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("month"); // 0: none

    // Lookup ignores case and surrounding blanks but takes only a whole month name; abbreviations,
    // numbers and accented letters find nothing.
    QTest::newRow("list item") << "Marzo" << 3;
    QTest::newRow("lower case") << "marzo" << 3;
    QTest::newRow("upper case") << "MARZO" << 3;
    QTest::newRow("blanks around") << " dicembre " << 12;
    QTest::newRow("abbreviation") << "Mar" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("number") << "03" << 0;
    QTest::newRow("accented letter") << QString::fromUtf8("Marz\u00f2") << 0;
}

void TestDateText::findMonth()
{
    QFETCH(QString, text);
    QFETCH(int, month);

    // Qualified with :: because the test slot has the same name.
    const MonthEntry* entry = ::findMonth(text);
    if (month == 0) {
        QVERIFY(!entry);
    } else {
        QVERIFY(entry);
        // The lookup returns the table entry itself, so pointers are compared.
        QCOMPARE(entry, &monthEntry(month));
    }
}

void TestDateText::listDateText_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("text");

    const int valid = int(ListDate::Outcome::Valid);
    const int unknownMonth = int(ListDate::Outcome::UnknownMonth);
    const int noSuchDate = int(ListDate::Outcome::NoSuchDate);
    QTest::newRow("31 Aprile") << "31" << "Aprile" << "2016" << noSuchDate << "31/04/2016";
    QTest::newRow("29 Febbraio in a leap year") << "29" << "Febbraio" << "2016" << valid << "29/02/2016";
    QTest::newRow("29 Febbraio in another year") << "29" << "Febbraio" << "2015" << noSuchDate << "29/02/2015";
    QTest::newRow("month in lower case") << "03" << "marzo" << "2016" << valid << "03/03/2016";
    QTest::newRow("month in upper case") << "03" << "MARZO" << "2016" << valid << "03/03/2016";
    // Day and year are trimmed but not padded, while the month number comes from the table: " 7 "
    // gives "7/07/2016".
    QTest::newRow("day and year trimmed") << " 7 " << "Luglio" << " 2016 " << valid << "7/07/2016";
    // An unknown month gives an empty text; an empty day or year still gives a text and the
    // outcome NoSuchDate.
    QTest::newRow("unknown month") << "07" << "Lug" << "2016" << unknownMonth << "";
    QTest::newRow("empty month") << "07" << "" << "2016" << unknownMonth << "";
    QTest::newRow("empty day") << "" << "Marzo" << "2016" << noSuchDate << "/03/2016";
    QTest::newRow("empty year") << "03" << "Marzo" << "" << noSuchDate << "03/03/";
    QTest::newRow("two-digit year as IsDate reads it") << "03" << "Marzo" << "16" << valid << "03/03/16";
    QTest::newRow("year of letters") << "03" << "Marzo" << "abcd" << noSuchDate << "03/03/abcd";
}

void TestDateText::listDateText()
{
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(int, outcome);
    QFETCH(QString, text);

    const ListDate date = ListDateText(day, month, year);
    QCOMPARE(int(date.outcome), outcome);
    QCOMPARE(date.valid(), outcome == int(ListDate::Outcome::Valid));
    QCOMPARE(date.text, text);
    const QString validDate = QString::fromUtf8("Per poter salvare la scheda \u00e8 necessario indicare una data valida.");
    // The message depends only on the outcome; NoSuchDate quotes the composed text and both
    // failures end with the same sentence after "\n\r\n\r".
    switch (date.outcome) {
    case ListDate::Outcome::Valid:
        QVERIFY(date.message().isEmpty());
        break;
    case ListDate::Outcome::UnknownMonth:
        QCOMPARE(date.message(), "Attenzione: selezionare il mese dal menu a cascata.\n\r\n\r" + validDate);
        break;
    case ListDate::Outcome::NoSuchDate:
        QCOMPARE(date.message(), "Attenzione: la data " + text + " non esiste.\n\r\n\r" + validDate);
        break;
    }
}

void TestDateText::listTimeText()
{
    // Hour and minute are trimmed and joined with ':' without padding, so " 9 " and "5" give
    // "9:5".
    QCOMPARE(ListTimeText(u"09", u"05"), "09:05");
    QCOMPARE(ListTimeText(u" 9 ", u"5"), "9:5");
    QCOMPARE(ListTimeText(u"", u""), ":");
}

void TestDateText::itemsOfTodayAndNow_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");

    QTest::newRow("3 March, 09:05") << QDateTime(QDate(2016, 3, 3), QTime(9, 5)) << "03" << "Marzo" << "09" << "05";
    QTest::newRow("31 December, 23:59") << QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59)) << "31" << "Dicembre"
                                        << "23" << "59";
    QTest::newRow("1 January, midnight") << QDateTime(QDate(2017, 1, 1), QTime(0, 0)) << "01" << "Gennaio" << "00"
                                         << "00";
}

// Today's items are list items, and they compose back into today's date.
void TestDateText::itemsOfTodayAndNow()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, hour);
    QFETCH(QString, minute);

    const ListDateItems date = listDateItems(moment.date());
    QCOMPARE(date.day, day);
    QCOMPARE(date.month, month);
    const ListTimeItems time = listTimeItems(moment.time());
    QCOMPARE(time.hour, hour);
    QCOMPARE(time.minute, minute);
    QVERIFY(dayItems().contains(date.day) && monthItems().contains(date.month));
    QVERIFY(hourItems().contains(time.hour) && minuteItems().contains(time.minute));
    const QString year = QString::number(moment.date().year());
    // The items and the year compose into the same text that Qt gives for "dd/MM/yyyy".
    QCOMPARE(ListDateText(date.day, date.month, year).text, moment.date().toString(u"dd/MM/yyyy"));
}

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
