/*
 * Checks the start screen's overview help and the manual built from the help texts. The overview
 * must have its title and 67 non-blank, single-line paragraphs, the archive parts must appear at
 * fixed 1-based positions, and paragraph 64 must follow them. The manual must list its chapters in
 * a fixed order. The first checks repeat those in tst_helptexts.cpp against the overviewhelp.h
 * header.
 */
#include "shell/overviewhelp.h"

#include <QTest>

// The start screen's overview, built from the archives' own help texts, and the user manual.
class TestOverviewHelp : public QObject
{
    Q_OBJECT

private slots:
    void overview();
    void overviewRepeatsArchives_data();
    void overviewRepeatsArchives();
    void overviewNamesDefaultPassword();
    void manualChapters();
};

using HelpFunction = HelpText (*)();
// Registers the function pointer type so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(HelpFunction)

void TestOverviewHelp::overview()
{
    const HelpText text = HelpTexts::avvio();
    QCOMPARE(text.title, QStringLiteral("Uno sguardo ad Morvane."));
    QCOMPARE(text.paragraphs.size(), 67);
    for (const QString& paragraph : text.paragraphs) {
        // A blank paragraph or a line break would change the paragraph count the viewer shows.
        QVERIFY(!paragraph.trimmed().isEmpty());
        QVERIFY(!paragraph.contains(QLatin1Char('\n')) && !paragraph.contains(QLatin1Char('\r')));
    }
}

void TestOverviewHelp::overviewRepeatsArchives_data()
{
    QTest::addColumn<HelpFunction>("help");
    QTest::addColumn<int>("first"); // 1-based paragraph of the overview
    QTest::newRow("customer card, 3 to 16") << &HelpTexts::clienti << 3;
    QTest::newRow("staff card, 17 to 24") << &HelpTexts::istruttori << 17;
    QTest::newRow("product card, 25 to 36") << &HelpTexts::magazzino << 25;
    QTest::newRow("scheduler, 37 to 47") << &HelpTexts::scadenzario << 37;
    QTest::newRow("sales-register menu, 48 to 59") << &HelpTexts::menuRegistro << 48;
    QTest::newRow("statistics, 60 to 63") << &HelpTexts::statistiche << 60;
}

void TestOverviewHelp::overviewRepeatsArchives()
{
    QFETCH(HelpFunction, help);
    QFETCH(int, first);
    const QStringList part = help().paragraphs;
    // mid takes a 0-based index, hence first - 1. For the staff card, index 16 starts overview
    // paragraph 17.
    QCOMPARE(HelpTexts::avvio().paragraphs.mid(first - 1, part.size()), part);
}

void TestOverviewHelp::overviewNamesDefaultPassword()
{
    // Index 63 is paragraph 64, the first one after the statistics part (60 to 63).
    QVERIFY(HelpTexts::avvio().paragraphs.at(63).contains(QLatin1String("\"verdolinapesca\"")));
}

void TestOverviewHelp::manualChapters()
{
    QStringList titles;
    // Chapters are compared by title; only the first chapter's paragraphs are checked below.
    for (const HelpText& chapter : HelpTexts::manual()) {
        titles << chapter.title;
    }
    // The overview first; then every screen's help that the overview does not repeat, each once.
    const QList<HelpText> screens = {HelpTexts::registro(),      HelpTexts::riepVendite(),  HelpTexts::riepCosti(),
                                     HelpTexts::expClienti(),    HelpTexts::expMagazzino(), HelpTexts::expRegistro(),
                                     HelpTexts::expIstruttori(), HelpTexts::expScadenzario(),
                                     HelpTexts::expImminenti(),  HelpTexts::expScadenze()};
    // The overview comes first, then the ten screens in the order listed above.
    QStringList expected{HelpTexts::avvio().title};
    for (const HelpText& screen : screens) {
        expected << screen.title;
    }
    QCOMPARE(titles, expected);
    // The first chapter carries the overview's full paragraphs, not just its title.
    QCOMPARE(HelpTexts::manual().first().paragraphs, HelpTexts::avvio().paragraphs);
}

QTEST_MAIN(TestOverviewHelp)
#include "tst_overviewhelp.moc"
