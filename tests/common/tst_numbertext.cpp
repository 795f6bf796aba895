/*
 * Tests the decimal-comma number text rules in numbertext.h: reading text to a double, writing a
 * double back with 15 significant digits, rounding, and the money, quantity, whole-number and
 * sale-amount normalisers built on them. Most checks are QtTest tables, where each _data slot
 * fills rows that its twin slot reads with QFETCH. The randomized slots use fixed seeds, so each
 * run tries the same values. They compare the comma functions with std::from_chars and
 * std::to_chars run on point text, or with the normaliser's steps rebuilt from StrToFloat, Rounder
 * and FloatToStr.
 */
#include "common/core/numbertext.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <limits>

// QtTest runs the private slots in declaration order, and a slot named X_data is run first to
// supply the rows that slot X fetches.
class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void strToFloat_data();
    void strToFloat();
    void strToFloatMatchesTheLibrary();
    void strToFloatRefuses_data();
    void strToFloatRefuses();
    void floatToStr_data();
    void floatToStr();
    void floatToStrMatchesFifteenDigits();
    void floatToStrReadsBackAsFifteenDigits();
    void rounder_data();
    void rounder();
    void moneyTextNormaliser_data();
    void moneyTextNormaliser();
    void moneyTextShapeBelowTenToTheFifteenth();
    void moneyTextFollowsItsSteps();
    void computedMoneyText_data();
    void computedMoneyText();
    void fitsFieldWhole_data();
    void fitsFieldWhole();
    void quantityTextNormaliser_data();
    void quantityTextNormaliser();
    void wholeNumber_data();
    void wholeNumber();
    void saleAmount_data();
    void saleAmount();
};

// Rows accept a decimal comma with digits missing on either side, signs, leading zeros, blanks
// around and an E exponent. The ",E5" row shows that a lone comma counts as a zero mantissa, while
// "E5" alone is refused.
void TestNumberText::strToFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("whole") << "12" << 12.0;
    QTest::newRow("blanks around") << " 12 " << 12.0;
    QTest::newRow("decimal comma") << "12,5" << 12.5;
    QTest::newRow("no whole digits") << ",5" << 0.5;
    QTest::newRow("no decimals after the comma") << "5," << 5.0;
    QTest::newRow("lone comma") << "," << 0.0;
    QTest::newRow("minus") << "-3,25" << -3.25;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("minus, no whole digits") << "-,5" << -0.5;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("exponent") << "1E3" << 1000.0;
    QTest::newRow("small e, negative exponent") << "1,5e-2" << 0.015;
    QTest::newRow("exponent with plus") << "2E+2" << 200.0;
    QTest::newRow("comma then exponent") << ",E5" << 0.0;
    // Seventeen significant digits must round to exactly DBL_MAX, not overflow.
    QTest::newRow("largest double") << "1,7976931348623157E308" << DBL_MAX;
    // A 101-character whole part must still read as the double nearest 10^100, so reading is not
    // cut at any digit count.
    QTest::newRow("long whole part") << "1" + QString(100, u'0') << 1e100;
    // A hundred threes after the comma must land on the same double as 1.0 / 3.0.
    QTest::newRow("long fraction") << "0," + QString(100, u'3') << 1.0 / 3.0;
    QTest::newRow("fifteen nines") << "999999999999999" << 999999999999999.0;
}

void TestNumberText::strToFloat()
{
    QFETCH(QString, text);
    QFETCH(double, expected);

    const std::optional<double> value = StrToFloat(text);
    QVERIFY(value.has_value());
    // Exact equality: the reading must be correctly rounded, not merely close.
    QCOMPARE(*value, expected);
}

// Random number texts of every shape, read with a comma here and with a point by the C++ library.
void TestNumberText::strToFloatMatchesTheLibrary()
{
    // The fixed seed makes the 50000 texts the same in every run, so a failure prints a text that
    // can be reproduced.
    QRandomGenerator random(1962);
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += char('0' + random.bounded(10));
        }
        return text;
    };
    for (int i = 0; i < 50000; ++i) {
        // bounded(n) gives 0 to n-1, so the whole part has 0 to 29 digits one time in four and 0
        // to 9 otherwise; the long parts test rounding past 17 digits.
        std::string whole = digits(random.bounded(random.bounded(4) == 0 ? 30 : 10));
        std::string fraction = digits(random.bounded(random.bounded(4) == 0 ? 30 : 6));
        // With both parts empty the text would hold no digit, so a zero is put in.
        if (whole.empty() && fraction.empty()) {
            whole = "0";
        }
        std::string exponent;
        if (random.bounded(3) == 0) {
            // One text in three gets an exponent from 0 to 329, negative half the time, so some
            // pass the double range at either end.
            exponent = std::string("e") + (random.bounded(2) ? "-" : "") + std::to_string(random.bounded(330));
        }
        // The library text puts a "0" before an empty whole part, which leaves the value
        // unchanged, and omits the point when there is no fraction.
        const std::string point = (whole.empty() ? "0" : whole) + (fraction.empty() ? "" : "." + fraction) + exponent;
        double expected = 0;
        const auto result = std::from_chars(point.data(), point.data() + point.size(), expected);
        // The comma text keeps an empty whole part, so shapes such as ",5" reach StrToFloat as
        // typed.
        const QString comma = QString::fromStdString(whole + (fraction.empty() ? "" : "," + fraction) + exponent);
        const std::optional<double> value = StrToFloat(comma);
        // Where from_chars reports an error, such as a value out of range, StrToFloat must refuse
        // the same text.
        if (result.ec != std::errc()) {
            QVERIFY2(!value, qPrintable(comma));
            continue;
        }
        QVERIFY2(value, qPrintable(comma));
        QVERIFY2(*value == expected, qPrintable(comma));
        // A leading minus must give exactly the negated value.
        QVERIFY2(*StrToFloat(u'-' + comma) == -expected, qPrintable(comma));
    }
}

// Rows that must give no value: a point, two commas, blanks or a tab inside or after the digits,
// an exponent missing its mantissa or digits, a sign alone or doubled, digits of another script,
// 1E309 past the double range, and a letter after 100 digits.
void TestNumberText::strToFloatRefuses_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("point") << "12.5";
    QTest::newRow("two commas") << "1,2,3";
    QTest::newRow("letter after") << "12a";
    QTest::newRow("letters") << "abc";
    QTest::newRow("blank inside") << "1 2";
    QTest::newRow("tab after") << "12\t";
    QTest::newRow("exponent without mantissa") << "E5";
    QTest::newRow("exponent without digits") << "5E";
    QTest::newRow("exponent sign without digits") << "5E+";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("two signs") << "--1";
    QTest::newRow("thousands point") << "1.000,5";
    QTest::newRow("other script's digits") << QString::fromUtf8("\u0661\u0662");
    QTest::newRow("above the double range") << "1E309";
    QTest::newRow("long text, then a letter") << QString(100, u'1') + "x";
}

void TestNumberText::strToFloatRefuses()
{
    QFETCH(QString, text);

    QVERIFY(!StrToFloat(text).has_value());
}

// FloatToStr writes 15 significant digits with a comma and drops trailing zeros. It keeps fixed
// notation from 0,00001 up to below 10^15 and uses E notation outside, with no plus sign and no
// leading zeros in the exponent; minus zero writes "0", and infinities and NaN have their own
// words.
void TestNumberText::floatToStr_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("twelve") << 12.0 << "12";
    QTest::newRow("twelve and a half") << 12.5 << "12,5";
    QTest::newRow("one ten-thousandth") << 0.0001 << "0,0001";
    QTest::newRow("one third") << 1.0 / 3.0 << "0,333333333333333";
    QTest::newRow("two thirds, rounded at 15 digits") << 2.0 / 3.0 << "0,666666666666667";
    QTest::newRow("negative") << -2.0 << "-2";
    QTest::newRow("negative fraction") << -0.25 << "-0,25";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("hundred") << 100.0 << "100";
    // 0.1 + 0.2 is held a little above 0.3, and at 15 digits the excess rounds away, leaving
    // "0,3".
    QTest::newRow("0,1 + 0,2") << 0.1 + 0.2 << "0,3";
    // 2.675 is held just below 2.675, yet 15 digits round it back to "2,675"; Rounder in the rows
    // below sees the held value instead.
    QTest::newRow("2,675 as held") << 2.675 << "2,675";
    QTest::newRow("one hundred-thousandth") << 0.00001 << "0,00001";
    QTest::newRow("below 0,00001") << 0.000001 << "1E-6";
    QTest::newRow("small with decimals") << 1.5e-7 << "1,5E-7";
    QTest::newRow("negative small") << -1e-20 << "-1E-20";
    QTest::newRow("10^14") << 1e14 << "100000000000000";
    QTest::newRow("fifteen nines") << 999999999999999.0 << "999999999999999";
    QTest::newRow("10^15") << 1e15 << "1E15";
    // Rounding to 15 digits carries into a sixteenth digit, 1000000000000000, which is 10^15 and
    // so is written "1E15".
    QTest::newRow("rounds up to 10^15") << 999999999999999.9 << "1E15";
    QTest::newRow("eighteen digits") << 123456789012345678.0 << "1,23456789012346E17";
    QTest::newRow("largest double") << DBL_MAX << "1,79769313486232E308";
    QTest::newRow("smallest denormal") << std::numeric_limits<double>::denorm_min() << "4,94065645841247E-324";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "INF";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "-INF";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NAN";
}

void TestNumberText::floatToStr()
{
    QFETCH(double, value);
    QFETCH(QString, expected);

    QCOMPARE(FloatToStr(value), expected);
    // The test skips values of 1e308 and above, infinities and NaN, since fabs of NaN compares
    // false.
    if (std::fabs(value) < 1e308) {
        // The text reads back; 15 digits of the largest doubles round past the double range.
        QVERIFY(StrToFloat(expected).has_value());
    }
}

// Between 0,0001 and 10^15 the C++ library's 15-digit general form is fixed notation too; with its
// point made a comma it must give the same text.
void TestNumberText::floatToStrMatchesFifteenDigits()
{
    QRandomGenerator random(20261212);
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, -4.0 + random.bounded(19.0));
        const double value = (random.bounded(2) ? -1 : 1) * magnitude * (1.0 + random.bounded(8.99));
        if (std::fabs(value) < 1e-4 || std::fabs(value) >= 1e15) {
            continue;
        }
        char buffer[64];
        // General format with precision 15 writes fixed notation when the decimal exponent X
        // satisfies -4 <= X < 15 and strips trailing zeros. That is the rule FloatToStr keeps in
        // this range, apart from the comma.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
        QString expected = QString::fromLatin1(buffer, end - buffer).replace(u'.', u',');
        if (expected.contains(u'e')) {
            continue; // rounded up to 10^15
        }
        QCOMPARE(FloatToStr(value), expected);
    }
}

// Doubles of every magnitude, denormals included: the text holds the value rounded to 15
// significant digits, whichever notation it takes.
void TestNumberText::floatToStrReadsBackAsFifteenDigits()
{
    QRandomGenerator random(4043);
    for (int i = 0; i < 50000; ++i) {
        double value = 0;
        const quint64 bits = random.generate64();
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value) || std::fabs(value) > 1e308) {
            continue;
        }
        char buffer[64];
        // Scientific form with 14 digits after the point has 15 significant digits, so reading it
        // back gives the value rounded to 15 digits, the reference for FloatToStr's text.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
        double rounded = 0;
        std::from_chars(buffer, end, rounded);
        const QString text = FloatToStr(value);
        const std::optional<double> read = StrToFloat(text);
        QVERIFY2(read && *read == rounded, qPrintable(text));
        // Whatever the magnitude, the written text must never hold a point, only the decimal
        // comma.
        QVERIFY2(!text.contains(u'.'), qPrintable(text));
    }
}

// In these rows Rounder sends halves toward plus infinity, so 7,5 gives 8 and -2,5 gives -2. It
// rounds the held binary value, so 2,675 (held just below) gives 2,67. Digits of -1 or -5 round
// like 0, and 1e300 comes back unchanged.
void TestNumberText::rounder_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1,2078 to 2") << 1.2078 << 2 << "1,21";
    QTest::newRow("14,6449 to 2") << 14.6449 << 2 << "14,64";
    QTest::newRow("7,5 to 0") << 7.5 << 0 << "8";
    QTest::newRow("-2,5 to 0") << -2.5 << 0 << "-2";
    QTest::newRow("-2,6 to 0") << -2.6 << 0 << "-3";
    QTest::newRow("-2 to 0") << -2.0 << 0 << "-2";
    QTest::newRow("0,00005 to 4") << 0.00005 << 4 << "0,0001";
    QTest::newRow("2,675 to 2, held just below") << 2.675 << 2 << "2,67";
    QTest::newRow("2,5 with digits -1") << 2.5 << -1 << "3";
    QTest::newRow("2,5 with digits -5") << 2.5 << -5 << "3";
    QTest::newRow("234,5 to 0") << 234.5 << 0 << "235";
    QTest::newRow("0,00004 to 4") << 0.00004 << 4 << "0";
    QTest::newRow("12,34567 to 4") << 12.34567 << 4 << "12,3457";
    QTest::newRow("-12,34565 to 4") << -12.34565 << 4 << "-12,3456";
    QTest::newRow("huge value to 4") << 1e300 << 4 << "1E300";
}

void TestNumberText::rounder()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, expected);

    // The result is compared through FloatToStr, so scaling error smaller than 15 significant
    // digits does not fail a row.
    QCOMPARE(FloatToStr(Rounder(value, digits)), expected);
}

// Empty, blank, unreadable or out-of-range text gives "0,00". Other text is rounded to digits
// places and padded to at least two decimals; for example "12,345" keeps its three decimals with 4
// digits, and "-0,00004" rounds to a zero written without a sign.
void TestNumberText::moneyTextNormaliser_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << "" << 4 << "0,00";
    QTest::newRow("blank") << "   " << 4 << "0,00";
    QTest::newRow("12") << "12" << 4 << "12,00";
    QTest::newRow("12,5") << "12,5" << 4 << "12,50";
    QTest::newRow("12,345 stays") << "12,345" << 4 << "12,345";
    QTest::newRow("12,34567") << "12,34567" << 4 << "12,3457";
    QTest::newRow(",5") << ",5" << 4 << "0,50";
    QTest::newRow("5,") << "5," << 4 << "5,00";
    QTest::newRow("lone comma") << "," << 4 << "0,00";
    QTest::newRow("007") << "007" << 4 << "7,00";
    QTest::newRow("0,00004") << "0,00004" << 4 << "0,00";
    QTest::newRow("0,00005") << "0,00005" << 4 << "0,0001";
    QTest::newRow("two commas") << "1,2,3" << 4 << "0,00";
    QTest::newRow("point") << "12.5" << 4 << "0,00";
    QTest::newRow("letters") << "abc" << 4 << "0,00";
    QTest::newRow("blanks around") << " 12 " << 4 << "12,00";
    QTest::newRow("negative") << "-3,5" << 4 << "-3,50";
    QTest::newRow("negative, rounds to zero") << "-0,00004" << 4 << "0,00";
    // The two padding decimals make fifteen nines an 18-character text, which the fitsFieldWhole
    // rows use.
    QTest::newRow("fifteen nines") << "999999999999999" << 4 << "999999999999999,00";
    QTest::newRow("above the double range") << "1E400" << 4 << "0,00";
    QTest::newRow("2,675 with 2 digits") << "2,675" << 2 << "2,67";
    QTest::newRow("1,2078 with 2 digits") << "1,2078" << 2 << "1,21";
    QTest::newRow("12,3456 with 2 digits") << "12,3456" << 2 << "12,35";
}

void TestNumberText::moneyTextNormaliser()
{
    QFETCH(QString, text);
    QFETCH(int, digits);
    QFETCH(QString, expected);

    QCOMPARE(MoneyTextNormaliser(text, digits), expected);
    // moneyFieldText has no digits argument, so it is checked only on the 4-digit rows, where it
    // must match MoneyTextNormaliser.
    if (digits == 4) {
        QCOMPARE(moneyFieldText(text), expected);
    }
}

// Never one decimal and never without a comma: a sign, digits, a comma and 2 to 4 decimals
// (exactly 2 with two digits), and the text reads back.
void TestNumberText::moneyTextShapeBelowTenToTheFifteenth()
{
    const QRegularExpression four(QStringLiteral("^-?[0-9]+,[0-9]{2,4}$"));
    const QRegularExpression two(QStringLiteral("^-?[0-9]+,[0-9]{2}$"));
    QRandomGenerator random(8);
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes run from 10^-6 to about 10^14.9. Values below 0,00001 are typed in E form,
        // which the normaliser must still read and round to 0,00.
        const double value = (random.bounded(2) ? -1 : 1) * std::pow(10.0, -6.0 + random.bounded(20.9));
        const QString typed = FloatToStr(value);
        const QString money = MoneyTextNormaliser(typed, 4);
        QVERIFY2(four.match(money).hasMatch(), qPrintable(typed + " -> " + money));
        QVERIFY(StrToFloat(money).has_value());
        // The computed form must always have exactly two decimals, whatever the typed form allows.
        const QString computed = ::computedMoneyText(value);
        QVERIFY2(two.match(computed).hasMatch(), qPrintable(typed + " -> " + computed));
    }
}

// The normaliser's result is the text its six steps build from StrToFloat, Rounder and FloatToStr,
// for amounts of every size and for every number of digits.
void TestNumberText::moneyTextFollowsItsSteps()
{
    const auto bySteps = [](const QString& text, int digits) -> QString {
        if (text.trimmed().isEmpty()) {
            return QStringLiteral("0,00");
        }
        const std::optional<double> value = StrToFloat(text);
        if (!value) {
            return QStringLiteral("0,00");
        }
        QString result = FloatToStr(Rounder(*value, digits));
        // A whole result gains ",00" and one with a single decimal gains a "0", so "12,5" becomes
        // "12,50".
        if (!result.contains(u',')) {
            result += QStringLiteral(",00");
        }
        if (result.size() >= 2 && result[result.size() - 2] == u',' && result.back().isDigit()) {
            result += u'0';
        }
        return result;
    };
    QRandomGenerator random(2192);
    for (int i = 0; i < 50000; ++i) {
        // Magnitudes reach 10^18, past the 10^15 limit of fixed notation, and generateDouble
        // scales them by [0, 1), so some texts come out in E form.
        const double magnitude = std::pow(10.0, -7.0 + random.bounded(25.0));
        const double value = (random.bounded(3) == 0 ? -1 : 1) * magnitude * random.generateDouble();
        // Half the texts are first rounded to 0 to 5 places, so whole and one-decimal results come
        // up often.
        const QString text = random.bounded(2) ? FloatToStr(value) : FloatToStr(Rounder(value, random.bounded(6)));
        // The digits argument runs from -1 to 5, taking in the negative case that Rounder treats
        // as 0.
        const int digits = -1 + random.bounded(7);
        QCOMPARE(MoneyTextNormaliser(text, digits), bySteps(text, digits));
    }
}

// Amounts come from double arithmetic as VAT and stock sums would produce them, with binary error
// included. Each must still give the two-decimal text a register expects; 0,15 plus 10 %,
// nominally 0,165, must give "0,17".
void TestNumberText::computedMoneyText_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");

    const auto withVat = [](double price, double rate) { return price + price * rate / 100; };
    QTest::newRow("0,15 at 10 %") << withVat(0.15, 10) << "0,17";
    QTest::newRow("10 at 22 %") << withVat(10, 22) << "12,20";
    QTest::newRow("0,99 at 22 %") << withVat(0.99, 22) << "1,21";
    QTest::newRow("12,20 less 22 %") << (12.2 * 100) / (100 + 22) << "10,00";
    QTest::newRow("cost 2,5, stock 3") << 2.5 * 3 << "7,50";
    QTest::newRow("cost 2,5, stock -2") << 2.5 * -2 << "-5,00";
    QTest::newRow("nothing") << 0.0 << "0,00";
}

void TestNumberText::computedMoneyText()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);

    QCOMPARE(::computedMoneyText(amount), expected);
}

// Capacity is counted in stored bytes, 15 for money and quantity fields and 2 for the VAT rate in
// these rows; 15 fits and 16 does not.
void TestNumberText::fitsFieldWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<bool>("fits");

    QTest::newRow("exactly 15 characters") << "999999999999,99" << 15 << "999999999999,99" << true;
    QTest::newRow("16 characters") << "9999999999999,99" << 15 << "9999999999999,99" << false;
    QTest::newRow("cost 999999999999 by stock 10000")
        << ::computedMoneyText(999999999999.0 * 10000) << 15 << "9,99999999999E15" << false;
    QTest::newRow("cost of 40 digits as the exit rule writes it")
        << moneyFieldText(QString(40, u'1')) << 15 << "1,11111111111111E39" << false;
    QTest::newRow("15 typed digits as the exit rule writes them")
        << moneyFieldText(QStringLiteral("999999999999999")) << 15 << "999999999999999,00" << false;
    QTest::newRow("stock past 10^15 as the save rounds it")
        << QuantityTextNormaliser(QStringLiteral("1234567890123456")) << 15 << "1,23456789012346E15" << false;
    // The text is 18 characters with its blanks, yet it fits, since blanks around are not counted.
    QTest::newRow("blanks around are trimmed away") << "  999999999999,99 " << 15 << "  999999999999,99 " << true;
    QTest::newRow("empty") << "" << 15 << "" << true;
    QTest::newRow("VAT rate of two digits") << "22" << 2 << "22" << true;
    QTest::newRow("VAT rate of three digits") << "100" << 2 << "100" << false;
    // Windows-1252 bytes, not characters: a letter with a combining accent is one byte.
    QTest::newRow("combining accent") << QStringLiteral("12345678901234e\u0301") << 15
                                      << QStringLiteral("12345678901234e\u0301") << true;
}

// Whether the field codec would store the text whole: the table's texts are what the number
// rules produce, written out by hand.
void TestNumberText::fitsFieldWhole()
{
    QFETCH(QString, text);
    QFETCH(int, capacity);
    QFETCH(QString, expectedText);
    QFETCH(bool, fits);

    // The first check pins the text that the number rules produced to the one written in the
    // table, so a change in those rules fails here before the fit is judged.
    QCOMPARE(text, expectedText);
    QCOMPARE(::fitsFieldWhole(text, capacity), fits);
}

// Quantities round to a whole number with halves up, so "-2,5" gives "-2". Empty, blank and
// unreadable text give "0".
void TestNumberText::quantityTextNormaliser_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("3,7") << "3,7" << "4";
    QTest::newRow("-2 stays") << "-2" << "-2";
    QTest::newRow("08") << "08" << "8";
    QTest::newRow("2,5 half up") << "2,5" << "3";
    QTest::newRow("-2,5 half up") << "-2,5" << "-2";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("blank") << "  " << "0";
    QTest::newRow("blanks around") << " 5 " << "5";
    QTest::newRow("letters") << "x" << "0";
    QTest::newRow("point") << "12.5" << "0";
}

void TestNumberText::quantityTextNormaliser()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(QuantityTextNormaliser(text), expected);
}

// wholeNumber is stricter than StrToFloat: a leading blank, a comma or any value outside int
// refuses, while the full int range, signs and leading zeros are read.
void TestNumberText::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("expected");

    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("10") << "10" << true << 10;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("minus") << "-3" << true << -3;
    QTest::newRow("plus") << "+2" << true << 2;
    QTest::newRow("largest int") << "2147483647" << true << std::numeric_limits<int>::max();
    QTest::newRow("smallest int") << "-2147483648" << true << std::numeric_limits<int>::min();
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("blank before") << " 1" << false << 0;
    QTest::newRow("letter") << "1a" << false << 0;
    QTest::newRow("decimal comma") << "1,5" << false << 0;
    QTest::newRow("above int") << "2147483648" << false << 0;
    QTest::newRow("twenty digits") << "99999999999999999999" << false << 0;
}

void TestNumberText::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, expected);

    const std::optional<int> value = ::wholeNumber(text);
    QCOMPARE(value.has_value(), valid);
    if (valid) {
        QCOMPARE(*value, expected);
    }
}

// The sale amount gives 0 for blank, unreadable or point text instead of refusing it, so such a
// sale adds nothing to a sum.
void TestNumberText::saleAmount_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<double>("expected");

    QTest::newRow("money text") << "12,50" << 12.5;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("blank counts as 0") << "" << 0.0;
    QTest::newRow("unreadable counts as 0") << "dieci" << 0.0;
    QTest::newRow("point counts as 0") << "1.5" << 0.0;
}

void TestNumberText::saleAmount()
{
    QFETCH(QString, importo);
    QFETCH(double, expected);

    QCOMPARE(::saleAmount(importo), expected);
}

// QTEST_GUILESS_MAIN builds main on a QCoreApplication, and the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
