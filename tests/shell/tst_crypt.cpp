/*
 * Checks TCrypt's two static functions. Encripta turns each character into two upper-case hex
 * digits, and Desencripta reads the pairs back. The tests cover fixed expected values, lower-case
 * input, stray trailing digits, malformed pairs that throw CipherFormatError, a round trip over
 * every code from 1 to 255, and an 8-bit character counter in both directions.
 */
#include "shell/crypt.h"

#include <QTest>

// Expected digits come from an independent re-implementation of the cipher with the program's
// three constants, not from TCrypt itself; "A" is worked out by hand: 0x41 xor (0x7C1B >> 8)
// = 0x41 xor 0x7C = 0x3D.
class TestCrypt : public QObject
{
    Q_OBJECT

private slots:
    void encripta_data();
    void encripta();
    void desencripta_data();
    void desencripta();
    void rejectsNonHexPair_data();
    void rejectsNonHexPair();
    void roundTripsEveryByte();
    void countersAreEightBits();
};

void TestCrypt::encripta_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("digits");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one character, two upper-case digits") << "A" << "3D";
    // "AB" begins with "3D", the same pair that "A" gives alone. Only the second pair changes with
    // what came before it.
    QTest::newRow("second byte depends on the first") << "AB" << "3D77";
    QTest::newRow("default password") << "VERDOLINAPESCA" << "2A4CB3D909F349434EAFE4516D37";
}

void TestCrypt::encripta()
{
    QFETCH(QString, plain);
    QFETCH(QString, digits);
    QCOMPARE(TCrypt::Encripta(plain), digits);
    // No salt, no random element.
    QCOMPARE(TCrypt::Encripta(plain), TCrypt::Encripta(plain));
}

void TestCrypt::desencripta_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("14 letters") << "2A4CB3D909F349434EAFE4516D37" << "VERDOLINAPESCA";
    QTest::newRow("lower-case digits") << "2aa0aca9001440ba73dcb57a008b" << "VERDOLINAPESCA";
    // A trailing unpaired digit is dropped: "3D7" reads only the pair "3D".
    QTest::newRow("odd digit ignored") << "3D7" << "A";
    // A single digit forms no pair, so the result is empty and no error is thrown.
    QTest::newRow("lone digit ignored") << "3" << QString();
}

void TestCrypt::desencripta()
{
    QFETCH(QString, digits);
    QFETCH(QString, plain);
    QCOMPARE(TCrypt::Desencripta(digits), plain);
}

void TestCrypt::rejectsNonHexPair_data()
{
    QTest::addColumn<QString>("digits");
    QTest::newRow("letter beyond F") << "G1";
    // The first pair is valid, yet the bad second pair "7Z" makes the whole call throw instead of
    // returning a partial "A".
    QTest::newRow("bad second pair") << "3D7Z";
    QTest::newRow("blank inside a pair") << "3 ";
    // A sign is not a hex digit, even though the pair is two characters long.
    QTest::newRow("sign") << "-1";
}

void TestCrypt::rejectsNonHexPair()
{
    QFETCH(QString, digits);
    QVERIFY_THROWS_EXCEPTION(CipherFormatError, TCrypt::Desencripta(digits));
}

void TestCrypt::roundTripsEveryByte()
{
    QString plain;
    // Code 0 is left out. Each of the 255 characters gives two digits, so the result is 510 digits
    // long.
    for (int code = 1; code <= 255; ++code) {
        plain.append(QChar(char16_t(code)));
    }
    const QString digits = TCrypt::Encripta(plain);
    QCOMPARE(digits.size(), 510);
    QCOMPARE(TCrypt::Desencripta(digits), plain);
}

void TestCrypt::countersAreEightBits()
{
    // 256 characters wrap the counter to zero; 257 leave one character.
    QCOMPARE(TCrypt::Encripta(QString(256, QLatin1Char('A'))), QString());
    QCOMPARE(TCrypt::Encripta(QString(257, QLatin1Char('A'))), QStringLiteral("3D"));
    // 512 zeros are 256 pairs, which wrap the count to zero just as 256 characters do, so nothing
    // is decoded. With "3D" in front there are 257 pairs, and only the first is read.
    QCOMPARE(TCrypt::Desencripta(QString(512, QLatin1Char('0'))), QString());
    QCOMPARE(TCrypt::Desencripta(QStringLiteral("3D") + QString(512, QLatin1Char('0'))), QStringLiteral("A"));
}

QTEST_GUILESS_MAIN(TestCrypt)
#include "tst_crypt.moc"
