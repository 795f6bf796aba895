/*
 * Data-driven Qt tests for the text helpers: substring routines, date checking and parsing, a
 * digits-only test, ASCII-only case mapping and comparison, and date and time formatting. isDate
 * freezes Clock so that rows without a year see a fixed current year. parseDate instead takes its
 * reference date as an argument, so its rows need no frozen clock. The cleanup slot calls
 * Clock::freeze with a null QDateTime after each test.
 */
#include "common/core/clock.h"
#include "common/core/textroutines.h"

#include <QtTest>

class TestTextRoutines : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::freeze(QDateTime()); }

    void substrings_data();
    void substrings();
    void isDate_data();
    void isDate();
    void parseDate_data();
    void parseDate();
    void isStrANumber_data();
    void isStrANumber();
    void asciiCase();
    void asciiCompareNoCase_data();
    void asciiCompareNoCase();
    void dateAndTimeText();
};

void TestTextRoutines::substrings_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("text");
    // Only the MidStr rows read start; the LeftStr and RightStr rows pass 0.
    QTest::addColumn<int>("start"); // MidStr only
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");

    // A count beyond the length yields the whole text, and a count of 0 yields an empty one.
    QTest::newRow("LeftStr abc 5") << "left" << "abc" << 0 << 5 << "abc";
    QTest::newRow("LeftStr abc 0") << "left" << "abc" << 0 << 0 << "";
    QTest::newRow("LeftStr abc 2") << "left" << "abc" << 0 << 2 << "ab";
    QTest::newRow("LeftStr empty") << "left" << "" << 0 << 3 << "";
    QTest::newRow("RightStr abc 5") << "right" << "abc" << 0 << 5 << "abc";
    QTest::newRow("RightStr abc 2") << "right" << "abc" << 0 << 2 << "bc";
    QTest::newRow("RightStr abc 0") << "right" << "abc" << 0 << 0 << "";
    QTest::newRow("RightStr empty") << "right" << "" << 0 << 2 << "";
    // MidStr counts start from 1. In "03/11/2014", position 4 is the first digit of the month and
    // position 7 the first of the year. Start 0 still begins at the first character, and a start
    // past the end gives an empty result.
    QTest::newRow("MidStr abc 4,1") << "mid" << "abc" << 4 << 1 << "";
    QTest::newRow("MidStr abc 0,2") << "mid" << "abc" << 0 << 2 << "ab";
    QTest::newRow("MidStr abc 2,5") << "mid" << "abc" << 2 << 5 << "bc";
    QTest::newRow("MidStr abc 3,1") << "mid" << "abc" << 3 << 1 << "c";
    QTest::newRow("MidStr abc 1,0") << "mid" << "abc" << 1 << 0 << "";
    QTest::newRow("MidStr month of a date") << "mid" << "03/11/2014" << 4 << 2 << "11";
    QTest::newRow("MidStr year of a date") << "mid" << "03/11/2014" << 7 << 4 << "2014";
}

void TestTextRoutines::substrings()
{
    QFETCH(QString, routine);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QString, expected);

    // Dispatching on the routine column lets one table cover all three routines.
    QString result;
    if (routine == u"left") {
        result = LeftStr(text, count);
    } else if (routine == u"right") {
        result = RightStr(text, count);
    } else {
        result = MidStr(text, start, count);
    }
    QCOMPARE(result, expected);
}

void TestTextRoutines::isDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("31/12/2014") << "31/12/2014" << true;
    // A day and month without a year are accepted, while a lone day or a trailing separator is
    // not.
    QTest::newRow("day and month alone") << "5/6" << true;
    QTest::newRow("single digits with year") << "1/2/2015" << true;
    QTest::newRow("32/12/2014") << "32/12/2014" << false;
    QTest::newRow("31/04/2014") << "31/04/2014" << false;
    QTest::newRow("29/02/2013") << "29/02/2013" << false;
    QTest::newRow("29/02/2012") << "29/02/2012" << true;
    // With the clock frozen in 2024, a leap year, a yearless 29/02 is a valid date.
    QTest::newRow("29/02 in a leap current year") << "29/02" << true;
    QTest::newRow("month 13") << "01/13/2014" << false;
    QTest::newRow("day 0") << "00/12/2014" << false;
    // Year 0000 is rejected, but a three-digit year and a two-digit year are accepted.
    QTest::newRow("year 0000") << "01/01/0000" << false;
    QTest::newRow("three-digit year") << "01/01/999" << true;
    QTest::newRow("two-digit year") << "31/12/14" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("trailing text") << "31/12/2014x" << false;
    QTest::newRow("trailing separator") << "31/12/2014/" << false;
    QTest::newRow("trailing separator after month") << "5/6/" << false;
    QTest::newRow("day alone") << "5" << false;
    // Days are limited to two digits and years to four. Only '/' separates the parts, with no
    // blanks, signs or digits outside ASCII.
    QTest::newRow("three-digit day") << "005/06/2014" << false;
    QTest::newRow("five-digit year") << "01/01/20140" << false;
    QTest::newRow("other separator") << "31.12.2014" << false;
    QTest::newRow("blank inside") << "31/ 12/2014" << false;
    QTest::newRow("sign") << "+1/12/2014" << false;
    QTest::newRow("non-ASCII digits") << QStringLiteral("\u0661/12/2014") << false;
}

void TestTextRoutines::isDate()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);

    // The freeze happens inside the test so the current year is fixed for the yearless rows.
    Clock::freeze(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    QCOMPARE(IsDate(text), expected);
}

void TestTextRoutines::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("expected");

    const QDate today(2024, 5, 10);
    QTest::newRow("day and month take the current year") << "5/6" << today << QDate(2024, 6, 5);
    // A yearless 29/02 in a non-leap reference year yields a null QDate.
    QTest::newRow("29/02 in a year that is not leap") << "29/02" << QDate(2023, 5, 10) << QDate();
    // With today in 2024, a two-digit 74 becomes 1974 (50 years back) but 73 becomes 2073. The
    // window reaches 50 years back and 49 ahead; from 2000, 50 maps to 1950 and 49 to 2049.
    QTest::newRow("two digits, 50 years before") << "1/1/74" << today << QDate(1974, 1, 1);
    QTest::newRow("two digits, 51 years before") << "1/1/73" << today << QDate(2073, 1, 1);
    QTest::newRow("two digits 00") << "1/1/00" << today << QDate(2000, 1, 1);
    QTest::newRow("one digit") << "1/1/9" << today << QDate(2009, 1, 1);
    QTest::newRow("window start in 2000") << "1/1/50" << QDate(2000, 1, 1) << QDate(1950, 1, 1);
    QTest::newRow("window end in 2000") << "1/1/49" << QDate(2000, 1, 1) << QDate(2049, 1, 1);
    // Only one- and two-digit years are windowed; a three-digit year is taken literally, here year
    // 74.
    QTest::newRow("three digits as written") << "1/1/074" << today << QDate(74, 1, 1);
    QTest::newRow("four digits") << "03/11/2014" << today << QDate(2014, 11, 3);
}

void TestTextRoutines::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, today);
    QFETCH(QDate, expected);

    QCOMPARE(::parseDate(text, today), expected);
}

void TestTextRoutines::isStrANumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    // An empty text counts as a number.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("digits") << "0123456789" << true;
    QTest::newRow("inner blank") << "12 3" << false;
    QTest::newRow("sign") << "-12" << false;
    QTest::newRow("decimal comma") << "12,5" << false;
    QTest::newRow("letter") << "12a" << false;
    // fromLatin1 with length 5 keeps the NUL and the letters after it in the string. The row
    // expects the test to stop at the NUL and report true.
    QTest::newRow("NUL stops the test") << QString::fromLatin1("12\0ab", 5) << true;
    QTest::newRow("non-ASCII digit") << QStringLiteral("1\u0662") << false;
}

void TestTextRoutines::isStrANumber()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);

    QCOMPARE(IsStrANumber(text), expected);
}

void TestTextRoutines::asciiCase()
{
    // Only ASCII a to z and A to Z change; accented letters pass through unchanged in both
    // directions.
    QCOMPARE(asciiUpper(u"rossi \u00e0 \u00e8 z"), u"ROSSI \u00e0 \u00e8 Z");
    QCOMPARE(asciiLower(u"ROSSI \u00c0 Z"), u"rossi \u00c0 z");
}

void TestTextRoutines::asciiCompareNoCase_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    QTest::newRow("a equals A") << "a" << "A" << 0;
    QTest::newRow("mixed case equal") << "Rossi Mario" << "ROSSI mario" << 0;
    QTest::newRow("alphabetical across case") << "bianchi" << "Conti" << -1;
    // The expected signs fit a comparison made after upper-casing ASCII letters. '_' sorts above
    // 'Z', so "a_" follows both "AZ" and "az".
    QTest::newRow("underscore after letters") << "a_" << "AZ" << 1;
    QTest::newRow("underscore after lower-case letters") << "a_" << "az" << 1;
    QTest::newRow("digits before letters") << "9" << "a" << -1;
    QTest::newRow("prefix first") << "Ross" << "rossi" << -1;
    // Characters beyond ASCII compare by code and are not folded, so an accented lower-case letter
    // sorts above its upper-case form.
    QTest::newRow("accented letter by code") << QStringLiteral("\u00e0") << "z" << 1;
    QTest::newRow("accented letters do not fold") << QStringLiteral("\u00e0") << QStringLiteral("\u00c0") << 1;
    QTest::newRow("empty texts") << "" << "" << 0;
}

void TestTextRoutines::asciiCompareNoCase()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);

    // signOf maps any result to -1, 0 or 1, so only the sign is compared. Swapping the arguments
    // must flip it.
    const auto signOf = [](int value) { return (value > 0) - (value < 0); };
    QCOMPARE(signOf(::asciiCompareNoCase(a, b)), sign);
    QCOMPARE(signOf(::asciiCompareNoCase(b, a)), -sign);
}

void TestTextRoutines::dateAndTimeText()
{
    QCOMPARE(dateText(QDate(2014, 11, 3)), u"03/11/2014");
    // The year is zero-padded to four digits, and a null date gives a null QString.
    QCOMPARE(dateText(QDate(812, 1, 9)), u"09/01/0812");
    QCOMPARE(dateText(QDate()), QString());
    QCOMPARE(timeText(QTime(7, 5)), u"07:05");
    // timeText shows hours and minutes only, so seconds are dropped without rounding.
    QCOMPARE(timeText(QTime(23, 59, 59)), u"23:59");
}

QTEST_GUILESS_MAIN(TestTextRoutines)
#include "tst_textroutines.moc"
