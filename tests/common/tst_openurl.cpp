/*
 * Exercises the URL-opening layer through a TestPlatform whose opened and boxes lists the tests
 * read after each call. TMisc::Open is fed targets with and without enclosing quotes. mailtoTarget
 * must build mailto: requests with subject and body percent-encoded as UTF-8. Platform::desktopUrl
 * turns a local path or an address into the QUrl for the opener. The decoding test joins the first
 * two: a built request, quoted and opened, must parse back strictly to the same address, subject
 * and body.
 */
#include "common/ui/openurl.h"
#include "support/testplatform.h"

#include <QTest>
#include <QUrl>
#include <QUrlQuery>

// What reaches the desktop opener: one argument, the caller's quotes removed, nothing else
// changed; and mailto: targets whose subject and body survive the trip.
class TestOpenUrl : public QObject
{
    Q_OBJECT

private slots:
    void openPassesTargetAsItIs_data();
    void openPassesTargetAsItIs();
    void mailtoTarget_data();
    void mailtoTarget();
    void mailtoTargetDecodesBack();
    void desktopUrlKeepsPathsWhole_data();
    void desktopUrlKeepsPathsWhole();
    void desktopUrlOpensAddresses_data();
    void desktopUrlOpensAddresses();
};

// Only one enclosing pair of double quotes is removed; shell characters, inner quotes, backslashes
// and non-ASCII letters reach the opener untouched.
void TestOpenUrl::openPassesTargetAsItIs_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("opened");
    QTest::newRow("quoted path with blanks") << "\"/dati/Morvane/Cliente_7/contratto firmato.pdf\""
                                             << "/dati/Morvane/Cliente_7/contratto firmato.pdf";
    QTest::newRow("dollar sign and backquote") << "\"/dati/$HOME/`rm -rf x`.pdf\"" << "/dati/$HOME/`rm -rf x`.pdf";
    QTest::newRow("quote and backslash inside") << "\"/dati/a\"b\\c.pdf\"" << "/dati/a\"b\\c.pdf";
    QTest::newRow("accented letters") << "\"/dati/perch\u00e9.pdf\"" << "/dati/perch\u00e9.pdf";
    QTest::newRow("empty e-mail address") << "\"mailto:\"" << "mailto:";
    // With two quotes at each end, only the outermost one on each side goes, so x stays inside one
    // pair.
    QTest::newRow("only the outer pair goes") << "\"\"x\"\"" << "\"x\"";
    QTest::newRow("unquoted target unchanged") << "/dati/Guida.pdf" << "/dati/Guida.pdf";
    // A lone quote is both the first and the last character, yet it is passed on whole rather than
    // emptied.
    QTest::newRow("lone quote unchanged") << "\"" << "\"";
}

void TestOpenUrl::openPassesTargetAsItIs()
{
    QFETCH(QString, target);
    QFETCH(QString, opened);
    // Made per row, so the opened list can hold only this row's target.
    TestPlatform platform;
    TMisc::Open(target);
    QCOMPARE(platform.opened, QStringList{opened});
    QVERIFY(platform.boxes.isEmpty());
}

// Expected targets are exact. Blanks become %20 rather than +, reserved characters and the comma
// are escaped, CR LF becomes %0D%0A, and accented letters become their UTF-8 escapes. Only
// letters, digits, hyphen, underscore, dot and tilde stay as typed, and an empty subject or body
// adds no parameter.
void TestOpenUrl::mailtoTarget_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("target");
    QTest::newRow("address only") << "rossi@esempio.it" << "" << "" << "mailto:rossi@esempio.it";
    QTest::newRow("no address") << "" << "" << "" << "mailto:";
    QTest::newRow("subject and body")
        << "rossi@esempio.it" << "Conferma & grazie" << "Caro cliente,\r\nsconto 10% sul #2 perch\u00e9 s\u00ec"
        << "mailto:rossi@esempio.it?subject=Conferma%20%26%20grazie"
           "&body=Caro%20cliente%2C%0D%0Asconto%2010%25%20sul%20%232%20perch%C3%A9%20s%C3%AC";
    QTest::newRow("plus, equals and question mark")
        << "a@b.it" << "a+b=c?" << "" << "mailto:a@b.it?subject=a%2Bb%3Dc%3F";
    QTest::newRow("body only") << "a@b.it" << "" << "x y" << "mailto:a@b.it?body=x%20y";
    QTest::newRow("unreserved characters kept") << "a@b.it" << "A-z_0.9~" << "" << "mailto:a@b.it?subject=A-z_0.9~";
}

void TestOpenUrl::mailtoTarget()
{
    QFETCH(QString, address);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QString, target);
    // The leading :: reaches the free function, which the slot of the same name would otherwise
    // hide.
    QCOMPARE(::mailtoTarget(address, subject, body), target);
}

void TestOpenUrl::mailtoTargetDecodesBack()
{
    // The desktop opener parses the target as a strict URL; subject and body must come back whole.
    const QString subject = QStringLiteral("Acquisto n\u00b0 12 & co.");
    const QString body = QStringLiteral("Totale: 1.250,00 \u20ac\r\nIBAN #IT60 X054; 100% pagato\r\nGrazie!");
    TestPlatform platform;
    // Wrapped in quotes as a caller passes it, so Open must also strip them without touching the
    // escapes inside.
    TMisc::Open(QLatin1Char('"') + ::mailtoTarget(QStringLiteral("rossi@esempio.it"), subject, body) + QLatin1Char('"'));
    QCOMPARE(platform.opened.size(), 1);
    // StrictMode makes an unescaped blank or a stray percent sign an invalid URL instead of
    // repairing it.
    const QUrl url(platform.opened.first(), QUrl::StrictMode);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("rossi@esempio.it"));
    const QUrlQuery query(url);
    // A value cut at its ampersand or hash, or with a wrong byte in an escape, would not decode
    // back equal.
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
}

void TestOpenUrl::desktopUrlKeepsPathsWhole_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("blanks") << "/dati/Morvane/Cliente_7/contratto firmato.pdf";
    QTest::newRow("dollar sign, backquote, quote, backslash") << "/dati/$HOME/`rm -rf x`\"a\\b.pdf";
    // Read as URL syntax, # would start a fragment and ? a query; both must stay in the path.
    QTest::newRow("hash and question mark") << "/dati/fattura #12?.pdf";
    // Here %20 is three literal characters of the file name, not an escaped blank.
    QTest::newRow("percent sign and accented letter") << "/dati/sconto 10%20 perch\u00e9.pdf";
    QTest::newRow("a name that looks like an address") << "/dati/mailto:x.pdf";
}

void TestOpenUrl::desktopUrlKeepsPathsWhole()
{
    // The opener receives a file URL of exactly this path: nothing in it is read as URL syntax.
    QFETCH(QString, path);
    const QUrl url = Platform::desktopUrl(path);
    QVERIFY(url.isValid());
    QVERIFY(url.isLocalFile());
    QCOMPARE(url.toLocalFile(), path);
    // Encoding to bytes and parsing back must give the same path, so every special character was
    // escaped.
    QCOMPARE(QUrl::fromEncoded(url.toEncoded()).toLocalFile(), path);
}

void TestOpenUrl::desktopUrlOpensAddresses_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("web search with blanks") << "https://www.example.com/search?q=Bosch GSR 12"
                                            << QByteArray("https://www.example.com/search?q=Bosch%20GSR%2012");
    QTest::newRow("plain web address, upper-case scheme") << "HTTP://www.example.com/"
                                                          << QByteArray("http://www.example.com/");
    QTest::newRow("empty e-mail address") << "mailto:" << QByteArray("mailto:");
    // The escapes that mailtoTarget already wrote must not be escaped again into %25 sequences.
    QTest::newRow("request as built, escapes kept")
        << ::mailtoTarget(QStringLiteral("rossi@esempio.it"), QStringLiteral("Conferma & grazie"),
                          QStringLiteral("10% perch\u00e9"))
        << QByteArray("mailto:rossi@esempio.it?subject=Conferma%20%26%20grazie&body=10%25%20perch%C3%A9");
}

void TestOpenUrl::desktopUrlOpensAddresses()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, encoded);
    const QUrl url = Platform::desktopUrl(target);
    QVERIFY(url.isValid());
    QVERIFY(!url.isLocalFile());
    QCOMPARE(url.toEncoded(), encoded);
}

QTEST_MAIN(TestOpenUrl)
#include "tst_openurl.moc"
