/*
 * Tests of the Win1252 codec. encode turns text into one byte per character, composing decomposed
 * accents first and writing '?' for anything without a byte. decode maps bytes back, and
 * representable tells whether text fits. Each encode row also checks the way back whenever no '?'
 * was produced.
 */
#include "common/core/win1252.h"

#include <QtTest>

class TestWin1252 : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void everyByteRoundTrips();
    void representable_data();
    void representable();
};

void TestWin1252::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii") << QStringLiteral("Rossi 12/A") << QByteArray("Rossi 12/A");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("euro") << QStringLiteral("\u20ac 5") << QByteArray("\x80 5");
    QTest::newRow("e grave") << QStringLiteral("Modalit\u00e0 pi\u00f9 \u00e8") << QByteArray("Modalit\xe0 pi\xf9 \xe8");
    QTest::newRow("flag yes") << QStringLiteral("S\u00ec") << QByteArray("S\xec");
    QTest::newRow("quotes and dashes") << QStringLiteral("\u201cA\u201d \u2013 \u2019")
                                       << QByteArray("\x93" "A\x94 \x96 \x92");
    QTest::newRow("OE ligature, y diaeresis") << QStringLiteral("\u0152\u0178\u00ff") << QByteArray("\x8c\x9f\xff");
    // Each character without a byte becomes one '?'. A character outside the basic plane, held as
    // a surrogate pair, also yields a single '?'.
    QTest::newRow("chinese") << QStringLiteral("a\u4e2d\u6587b") << QByteArray("a??b");
    QTest::newRow("outside the basic plane") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    QTest::newRow("C1 control without a byte") << QStringLiteral("\u0080") << QByteArray("?");
    // A letter followed by a combining accent is composed to one byte. When no composed letter
    // exists, the accent alone is replaced by '?'.
    QTest::newRow("decomposed accents are composed")
        << QStringLiteral("citta\u0300 e\u0301") << QByteArray("citt\xe0 \xe9");
    QTest::newRow("an accent with no composed letter") << QStringLiteral("q\u0300") << QByteArray("q?");
}

void TestWin1252::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(Win1252::encode(text), bytes);
    // Rows with '?' lost information, so only the others are decoded back. The result is compared
    // with the NFC form of the input because encoding composed the accents.
    if (!bytes.contains('?')) {
        QCOMPARE(Win1252::decode(bytes), text.normalized(QString::NormalizationForm_C));
    }
}

void TestWin1252::everyByteRoundTrips()
{
    QByteArray all;
    // Builds all 256 byte values in order. Decoding must give one character per byte, and encoding
    // that text must return the same bytes.
    for (int byte = 0; byte < 256; ++byte) {
        all.append(char(byte));
    }
    const QString text = Win1252::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(Win1252::encode(text), all);
}

void TestWin1252::representable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("accents and euro") << QStringLiteral("\u00e0\u00e8\u00ec\u20ac") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("greek") << QStringLiteral("\u03b1") << false;
    QTest::newRow("chinese") << QStringLiteral("\u4e2d") << false;
    // Decomposed text counts as representable because it composes to a character that has a byte.
    QTest::newRow("decomposed a grave") << QStringLiteral("a\u0300") << true;
}

void TestWin1252::representable()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);

    QCOMPARE(Win1252::representable(text), expected);
}

QTEST_GUILESS_MAIN(TestWin1252)
#include "tst_win1252.moc"
