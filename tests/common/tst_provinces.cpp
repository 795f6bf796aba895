#include "common/core/provinces.h"

#include <QSet>
#include <QString>
#include <QTest>

class TestProvinces : public QObject
{
    Q_OBJECT

private slots:
    void listOfTheCards();
};

// The 112 codes of the province lists: two capital letters each, no code twice, in the lists'
// order (alphabetical, AG first and VV last).
void TestProvinces::listOfTheCards()
{
    const auto codes = provinceCodes();
    QCOMPARE(codes.size(), std::size_t(112));
    QCOMPARE(QString::fromLatin1(codes.front()), QStringLiteral("AG"));
    QCOMPARE(QString::fromLatin1(codes[56]), QStringLiteral("MI"));
    QCOMPARE(QString::fromLatin1(codes[76]), QStringLiteral("PT"));
    QCOMPARE(QString::fromLatin1(codes.back()), QStringLiteral("VV"));
    QSet<QString> seen;
    QString previous;
    for (const char* code : codes) {
        const QString text = QString::fromLatin1(code);
        QVERIFY2(text.size() == 2 && text[0].isUpper() && text[1].isUpper(), code);
        QVERIFY2(text > previous, code);
        seen.insert(text);
        previous = text;
    }
    QCOMPARE(seen.size(), 112);
}

QTEST_GUILESS_MAIN(TestProvinces)
#include "tst_provinces.moc"
