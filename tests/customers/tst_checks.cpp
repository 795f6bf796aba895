/*
 * Checks the customer validation routines: fiscal codes and their check letter, VAT numbers, the
 * issuing-office lookup and its table, card numbers with their type, the integer code from Vc, and
 * IBANs with their mod-97 remainder. Most checks come as a QtTest pair: a _data slot builds named
 * rows of input and expected result, and the slot of the same name fetches one row and compares it
 * with what the routine returns. The odd-position table in the anonymous namespace drives a second
 * fiscal-code test, and a separate slot checks that the table itself stays complete. The slots
 * share no state, so each can run alone.
 */
#include "customers/checks/checks.h"

#include <QSet>
#include <QtTest>

namespace {

// Valid codes that between them put each of the 36 characters in an odd position (1st, 3rd, ...,
// 15th), each where no other odd position holds a character of the same value: a wrong value in
// the odd-position table changes the check letter of that code. The check letters were worked
// out by hand from the published tables (digits count as the letters A to J there), not by the
// code under test.
struct OddPositionCode {
    // The character the row covers, as it must appear in code at position.
    char character;
    // Kept odd and at most 15; oddPositionCodesHoldEveryCharacter fails any row where
    // code[position - 1] differs from character.
    int position; // 1-based
    // A full 16-character code whose 16th character is its check letter.
    const char* code;
};

// Several rows share one code: RSSMRA85T10A562S holds S at 3, 8 at 7, 0 at 11, 5 at 13 and 2 at
// 15, each the only odd-position character with its value. The R row uses BNCLRA90A41F205I at
// position 5 because the shared code has R at both 1 and 5.
constexpr OddPositionCode oddPositionCodes[] = {
    {'A', 1, "ARDGPP70C15L219T"},
    {'B', 1, "BSSMRA85T10A562K"},
    {'C', 1, "CLLNNA77E47H501X"},
    {'D', 1, "DSSMRA85T10A562R"},
    {'E', 1, "ESSMRA85T10A562T"},
    {'F', 1, "FRRLCU66M22D612O"},
    {'G', 1, "GSSMRA85T10A562Z"},
    {'H', 1, "HSSMRA85T10A562B"},
    {'I', 1, "INCLRA90A41F205B"},
    {'J', 1, "JSSMRA85T10A562F"},
    {'K', 1, "KSSMRA85T10A562M"},
    {'L', 1, "LSSMRA85T10A562O"},
    {'M', 1, "MSSMRA85T10A562C"},
    {'N', 1, "NSSMRA85T10A562E"},
    {'O', 1, "OSSMRA85T10A562V"},
    {'P', 1, "PSSMRA85T10A562N"},
    {'Q', 1, "QSSMRA85T10A562Q"},
    {'R', 5, "BNCLRA90A41F205I"},
    {'S', 3, "RSSMRA85T10A562S"},
    {'T', 1, "TNCLRA90A41F205W"},
    {'U', 1, "USSMRA85T10A562A"},
    {'V', 1, "VSSMRA85T10A562U"},
    {'W', 1, "WSSMRA85T10A562G"},
    {'X', 1, "XSSMRA85T10A562J"},
    {'Y', 1, "YSSMRA85T10A562I"},
    {'Z', 1, "ZSSMRA85T10A562H"},
    {'0', 11, "RSSMRA85T10A562S"},
    {'1', 7, "RSSMRA15T10A562Z"},
    {'2', 15, "RSSMRA85T10A562S"},
    {'3', 7, "RSSMRA35T10A562G"},
    {'4', 7, "RSSMRA45T10A562I"},
    {'5', 13, "RSSMRA85T10A562S"},
    {'6', 7, "RSSMRA65T10A562O"},
    {'7', 7, "RSSMRA75T10A562Q"},
    {'8', 7, "RSSMRA85T10A562S"},
    {'9', 7, "RSSMRA95T10A562U"},
};

} // namespace

// Groups every routine's rows; QtTest runs each _data slot before the slot of the same name, once
// per row.
class TestChecks : public QObject
{
    Q_OBJECT

private slots:
    void fiscalCode_data();
    void fiscalCode();
    void fiscalCodeOddPositions_data();
    void fiscalCodeOddPositions();
    void oddPositionCodesHoldEveryCharacter();
    void vatNumber_data();
    void vatNumber();
    void issuingOffice_data();
    void issuingOffice();
    void officeTableShape();
    void cardNumber_data();
    void cardNumber();
    void cardTypeCode_data();
    void cardTypeCode();
    void iban_data();
    void iban();
    void ibanRemainderInPieces();
};

// The expected result is true only for exactly 16 upper-case letters and digits whose 16th
// character is the letter CheckCF works out from the first 15.
void TestChecks::fiscalCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");

    QTest::newRow("valid, man born in Rome") << "RSSMRA85T10A562S" << true;
    QTest::newRow("valid, woman born in Milan") << "BNCLRA90A41F205I" << true;
    // Position 10 holds L where a digit usually stands; the check letter changes from S to V
    // because the letter enters the sum at its own weight, not at the digit's.
    QTest::newRow("valid, letters in place of digits") << "RSSMRA85T1LA562V" << true;
    QTest::newRow("valid, many letters in place of digits") << "MRNLCU1LA01H5L1E" << true;
    QTest::newRow("wrong check letter") << "RSSMRA85T10A562T" << false;
    QTest::newRow("one digit changed") << "RSSMRA85T11A562S" << false;
    QTest::newRow("blank inside, 16 long") << "RSSMRA85 10A562S" << false;
    // The same code as the first row in lower case; the row expects false, so CheckCF compares
    // characters as given.
    QTest::newRow("lower case is not upper-cased here") << "rssmra85t10a562s" << false;
    // The check character has to be a letter; a digit there fails even though the length is right.
    QTest::newRow("digit as check character") << "RSSMRA85T10A5621" << false;
    // Still 16 characters, but À is neither an ASCII letter nor a digit.
    QTest::newRow("accented letter") << QString::fromUtf8("RSSMRÀ85T10A562S") << false;
    QTest::newRow("15 characters") << "RSSMRA85T10A562" << false;
    QTest::newRow("17 characters") << "RSSMRA85T10A562SX" << false;
    // An empty string must give false, not a crash on reading position 16.
    QTest::newRow("empty") << "" << false;
}

// One row per run: CheckCF's answer must match the row's flag.
void TestChecks::fiscalCode()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(CheckCF(code), valid);
}

// One row per entry of oddPositionCodes, so adding a row there adds a test row here.
void TestChecks::fiscalCodeOddPositions_data()
{
    QTest::addColumn<QString>("code");

    for (const OddPositionCode& row : oddPositionCodes) {
        // The row name comes from the format, e.g. "A in position 1"; rows that share a code still
        // get distinct names.
        QTest::addRow("%c in position %d", row.character, row.position) << QString::fromLatin1(row.code);
    }
}

void TestChecks::fiscalCodeOddPositions()
{
    QFETCH(QString, code);
    // first(15) gives the code without its check letter; fiscalCodeCheckChar must rebuild exactly
    // the 16th character from it.
    QCOMPARE(fiscalCodeCheckChar(QStringView(code).first(15)), code[15]);
    // The whole code must also pass CheckCF, so the letter CheckCF expects agrees with
    // fiscalCodeCheckChar.
    QVERIFY(CheckCF(code));
    // Any other letter is wrong: the next one in the alphabet, Z followed by A.
    const QChar other(code[15] == u'Z' ? u'A' : QChar(code[15].unicode() + 1));
    QVERIFY(!CheckCF(code.left(15) + other));
}

// The table above names each character once, and each stands where its row says.
void TestChecks::oddPositionCodesHoldEveryCharacter()
{
    // Holds each character met, so duplicates collapse and the final comparison sees the set of
    // distinct characters.
    QSet<char> characters;
    for (const OddPositionCode& row : oddPositionCodes) {
        // Positions are 1-based, so the odd ones are 1, 3, ..., 15.
        QVERIFY(row.position % 2 == 1 && row.position <= 15);
        // position - 1 turns the 1-based position into the array index.
        QCOMPARE(row.code[row.position - 1], row.character);
        characters.insert(row.character);
    }
    const QByteArray all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Equal sets prove that every one of the 26 letters and 10 digits has a row.
    QCOMPARE(characters, QSet<char>(all.begin(), all.end()));
    // Together with the set comparison, 36 rows for 36 distinct characters means no character has
    // two rows.
    QCOMPARE(int(std::size(oddPositionCodes)), all.size());
}

// Valid rows are 11 digits whose last digit matches the check digit; the office rows show that
// CheckPIVA accepts codes 110 and 000, which issuingOffice does not find.
void TestChecks::vatNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");

    QTest::newRow("valid, office 015 Milano") << "00743110157" << true;
    QTest::newRow("valid, office 001 Torino") << "12345670017" << true;
    QTest::newRow("valid, office 120") << "12345671205" << true;
    QTest::newRow("valid, office 110 not in the table") << "12345671106" << true;
    QTest::newRow("valid, office 000 not in the table") << "12345670009" << true;
    QTest::newRow("last digit changed") << "00743110158" << false;
    // Swapping two neighbouring digits must change the check result.
    QTest::newRow("two digits swapped") << "00743111057" << false;
    QTest::newRow("letter inside") << "0074311A157" << false;
    QTest::newRow("blank inside") << "0074311 157" << false;
    QTest::newRow("ten digits") << "0074311015" << false;
    // The length must be exactly 11; an extra trailing digit fails even though the first 11 are
    // the valid number.
    QTest::newRow("twelve digits") << "007431101570" << false;
    QTest::newRow("empty") << "" << false;
}

void TestChecks::vatNumber()
{
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QCOMPARE(CheckPIVA(number), valid);
}

// issuingOffice maps a three-character code to an office name and returns an empty string when the
// code is not in the table.
void TestChecks::issuingOffice_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("office");

    QTest::newRow("first row") << "001" << "Torino";
    // The name is compared as UTF-8, so the table's accented characters must survive.
    QTest::newRow("accented name") << "040" << QString::fromUtf8("Forlì");
    QTest::newRow("name with brackets") << "096" << "Monza (Milano 2)";
    QTest::newRow("101") << "101" << "Bologna 2";
    QTest::newRow("102, last of the run") << "102" << "Napoli 2";
    // Codes 120 and 121 give the same names as 101 and 102.
    QTest::newRow("120 like 101") << "120" << "Bologna 2";
    QTest::newRow("121 like 102") << "121" << "Napoli 2";
    QTest::newRow("103 missing") << "103" << "";
    QTest::newRow("110 missing") << "110" << "";
    QTest::newRow("122 missing") << "122" << "";
    QTest::newRow("000 missing") << "000" << "";
    // No zero-padding is applied: "01" does not find "001".
    QTest::newRow("two digits do not match") << "01" << "";
    QTest::newRow("empty") << "" << "";
}

void TestChecks::issuingOffice()
{
    QFETCH(QString, code);
    QFETCH(QString, office);
    // The leading :: reaches the free function; inside this slot the unqualified name would find
    // TestChecks::issuingOffice.
    QCOMPARE(::issuingOffice(code), office);
}

// Walks IssuingOfficeTable in its stored order, so reordering, duplicating or dropping a row fails
// the comparison.
void TestChecks::officeTableShape()
{
    // 001 to 102, then 120 and 121, each once.
    QStringList expected;
    // rightJustified(3, u'0') pads each number to three characters, e.g. 7 becomes "007".
    for (int code = 1; code <= 102; ++code) {
        expected << QString::number(code).rightJustified(3, u'0');
    }
    expected << "120" << "121";
    QStringList codes;
    for (const IssuingOffice& row : IssuingOfficeTable) {
        codes << row.code.toString();
        // The row's code is printed as the failure message, so an empty name points at its row.
        QVERIFY2(!row.office.isEmpty(), qPrintable(row.code.toString()));
    }
    QCOMPARE(codes, expected);
}

// Each row gives the text, whether checkCardNumber accepts it, and the type name it reports, empty
// when it names none.
void TestChecks::cardNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("type");

    QTest::newRow("Visa 16 digits") << "4111111111111111" << true << "Visa";
    QTest::newRow("Visa other") << "4012888888881881" << true << "Visa";
    QTest::newRow("MasterCard") << "5555555555554444" << true << "MasterCard";
    QTest::newRow("Discover") << "6011111111111117" << true << "Discover";
    QTest::newRow("American Express 37") << "378282246310005" << true << "American Express";
    QTest::newRow("American Express 34") << "371449635398431" << true << "American Express";
    QTest::newRow("Diners 30") << "30569309025904" << true << "Diner's Club / Carte Blanche";
    QTest::newRow("Diners 36") << "36148900647913" << true << "Diner's Club / Carte Blanche";
    QTest::newRow("Diners 38") << "38520000023237" << true << "Diner's Club / Carte Blanche";
    QTest::newRow("JCB 35") << "3530111333300000" << true << "JCB";
    QTest::newRow("JCB 33") << "33123456789016" << true << "JCB";
    // Passes the Luhn sum and is accepted, but 32 gives no type, so type is empty.
    QTest::newRow("passes Luhn, 32 names no type") << "3200000000000002" << true << "";
    QTest::newRow("Visa last digit changed") << "4111111111111112" << false << "";
    QTest::newRow("MasterCard digit changed") << "5555555555554445" << false << "";
    // Passes the Luhn sum yet is refused: the leading 9 is not accepted.
    QTest::newRow("passes Luhn, starts with 9") << "9900000000000002" << false << "";
    QTest::newRow("passes Luhn, starts with 2") << "26" << false << "";
    QTest::newRow("passes Luhn, starts with 1") << "12345678901234567894" << false << "";
    QTest::newRow("blanks between groups are dropped") << "4111 1111 1111 1111" << true << "Visa";
    // Only the first 20 characters are read: "4111 1111 1111 1111 " is 20 long, so the fifth group
    // is never seen and the number stays a valid Visa.
    QTest::newRow("only the first 20 characters count")
        << "4111 1111 1111 1111 9999" << true << "Visa";
    // Two leading blanks: the type is still found from 37, the first digits after them.
    QTest::newRow("type read after the blanks in front") << "  378282246310005" << true << "American Express";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("no digits") << "abcd" << false << "";
}

// Both the flag and the type name must match the row, so a valid number with the wrong type fails.
void TestChecks::cardNumber()
{
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QFETCH(QString, type);
    const CardCheck check = checkCardNumber(number);
    QCOMPARE(check.valid, valid);
    QCOMPARE(check.type, type);
}

// Each row pairs a text with the integer Vc must return; the row names give the first digit or why
// the text fails.
void TestChecks::cardTypeCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");

    QTest::newRow("first digit 3") << "378282246310005" << 1;
    QTest::newRow("first digit 4") << "4111111111111111" << 2;
    QTest::newRow("first digit 6") << "6011111111111117" << 4;
    QTest::newRow("first digit 9") << "9900000000000002" << 7;
    QTest::newRow("first digit 0") << "0" << -2;
    QTest::newRow("Luhn fails") << "4111111111111112" << 0;
    QTest::newRow("no digits") << "" << 0;
}

void TestChecks::cardTypeCode()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    // Compares the returned integer with the row's expected code.
    QCOMPARE(Vc(text), code);
}

// Accepted forms include lower case, blanks between groups and a leading "IBAN" or "iban";
// anything else in the text, such as a hyphen or an accented letter, fails.
void TestChecks::iban_data()
{
    QTest::addColumn<QString>("iban");
    QTest::addColumn<bool>("valid");

    QTest::newRow("Italy") << "IT60X0542811101000000123456" << true;
    QTest::newRow("Italy, lower case") << "it60x0542811101000000123456" << true;
    QTest::newRow("Italy, in groups of four") << "IT60 X054 2811 1010 0000 0123 456" << true;
    QTest::newRow("Italy, with IBAN in front") << "IBAN IT60 X054 2811 1010 0000 0123 456" << true;
    QTest::newRow("Italy, with iban in front") << "iban IT60X0542811101000000123456" << true;
    // Rearranged and in digits: 207025809032281903341718111023335182990, which leaves 1 by 97.
    QTest::newRow("Italy, IBAN inside the account") << "IT90K7025809032SJ03YHIBAN3Z" << true;
    QTest::newRow("Italy, IBAN inside the account, lower case") << "it90k7025809032sj03yhiban3z" << true;
    QTest::newRow("Italy, IBAN in front and inside the account")
        << "IBAN IT90 K702 5809 032S J03Y HIBA N3Z" << true;
    // Only the last letter differs from the valid row above, so the remainder must move away from
    // 1.
    QTest::newRow("Italy, IBAN inside the account, last letter changed") << "IT90K7025809032SJ03YHIBAN3Y" << false;
    // The four letters I, B, A, N spliced into a valid IBAN count as account characters, so the
    // remainder is no longer 1.
    QTest::newRow("Italy, IBAN added inside a correct IBAN") << "IT60X05428IBAN11101000000123456" << false;
    QTest::newRow("Italy, one digit changed") << "IT60X0542811101000000123457" << false;
    // Changing the check digits alone must also fail.
    QTest::newRow("Italy, check digits changed") << "IT61X0542811101000000123456" << false;
    QTest::newRow("Italy, hyphen inside") << "IT60X0542811101000000-23456" << false;
    QTest::newRow("Germany") << "DE89370400440532013000" << true;
    QTest::newRow("Germany, one digit changed") << "DE89370400440532013001" << false;
    QTest::newRow("United Kingdom") << "GB29NWBK60161331926819" << true;
    QTest::newRow("United Kingdom, spaced") << "GB29 NWBK 6016 1331 9268 19" << true;
    QTest::newRow("France") << "FR1420041010050500013M02606" << true;
    QTest::newRow("France, one digit changed") << "FR1420041010050500013M02605" << false;
    QTest::newRow("Spain") << "ES9121000418450200051332" << true;
    QTest::newRow("Netherlands") << "NL91ABNA0417164300" << true;
    QTest::newRow("accented letter") << QString::fromUtf8("IT60X0542811101000000123È56") << false;
    QTest::newRow("empty") << "" << false;
}

void TestChecks::iban()
{
    QFETCH(QString, iban);
    QFETCH(bool, valid);
    // CheckIBAN's answer must match the row's flag.
    QCOMPARE(CheckIBAN(iban), valid);
}

void TestChecks::ibanRemainderInPieces()
{
    // Raising the last account digit by one adds 10^6 to the rearranged number (six digits of
    // country and check digits follow it), and 10^6 leaves 27 by 97: 1 + 27.
    QCOMPARE(CalculateDigits(u"IT60X0542811101000000123457"), 28);
    // The same rule as the row above: the German code and check digits, DE89, become the six
    // digits 131489 after the last digit, so the remainder is again 1 + 27.
    QCOMPARE(CalculateDigits(u"DE89370400440532013001"), 28);
    // A blank is not removed by the remainder itself: it is not a number.
    QCOMPARE(CalculateDigits(u"GB29 NWBK60161331926819"), 0);
    // An "IBAN" in front is dropped before the rotation.
    QCOMPARE(CalculateDigits(u"IBANIT60X0542811101000000123456"), 1);
    // Only there: inside the text the letters count like any others.
    QCOMPARE(CalculateDigits(u"IT90K7025809032SJ03YHIBAN3Z"), 1);
    // The spliced-in letters give a remainder of 71, not 1, matching the failing data row for this
    // IBAN.
    QCOMPARE(CalculateDigits(u"IT60X05428IBAN11101000000123456"), 71);
    // Four characters: the rotation leaves them as they are, 98 by 97 leaves 1.
    QCOMPARE(CalculateDigits(u"0098"), 1);
}

// Builds a main with a QCoreApplication, as no widget is created here.
QTEST_GUILESS_MAIN(TestChecks)
#include "tst_checks.moc"
