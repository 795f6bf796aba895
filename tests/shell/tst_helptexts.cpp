/*
 * Checks the HelpTexts tables: each screen's title and paragraph count, that paragraphs are
 * single-line and not blank, that the start screen's overview copies each archive's paragraphs at
 * fixed positions, one export's first step, and how joinHelp joins paragraphs. The help functions
 * travel through the data rows as plain function pointers.
 */
#include "shell/helptexts.h"

#include <QTest>

// The help tables: each screen's title and paragraph count, the overview built from the archives'
// texts, and the joining of paragraphs.
class TestHelpTexts : public QObject
{
    Q_OBJECT

private slots:
    void screens_data();
    void screens();
    void overviewRepeatsArchives_data();
    void overviewRepeatsArchives();
    void overviewNamesDefaultPassword();
    void exportsShareTheirSteps();
    void joinHelp_data();
    void joinHelp();
};

using HelpFunction = HelpText (*)();
// Registers the function pointer type so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(HelpFunction)

void TestHelpTexts::screens_data()
{
    QTest::addColumn<HelpFunction>("help");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("paragraphs");
    // The start screen's overview has the most paragraphs by far; its parts are checked in
    // overviewRepeatsArchives.
    QTest::newRow("start screen") << &HelpTexts::avvio << "Uno sguardo ad Morvane." << 67;
    QTest::newRow("customer card") << &HelpTexts::clienti << "Applicazione Anagrafica Clienti." << 14;
    QTest::newRow("customer export") << &HelpTexts::expClienti << "Esportazione archivio clienti in Microsoft Excel." << 3;
    QTest::newRow("product card") << &HelpTexts::magazzino << "Applicazione Magazzino Prodotti e Servizi." << 12;
    QTest::newRow("sales-register menu") << &HelpTexts::menuRegistro
                                         << "Applicazioni Registro vendite e Riepilogo profitti." << 12;
    QTest::newRow("staff card") << &HelpTexts::istruttori << "Applicazione Operatori e Agenti." << 8;
    QTest::newRow("scheduler") << &HelpTexts::scadenzario << "Applicazione Scadenzario e Appuntamenti." << 11;
    QTest::newRow("statistics") << &HelpTexts::statistiche << "Grafici statistici entrate mensili." << 4;
}

void TestHelpTexts::screens()
{
    QFETCH(HelpFunction, help);
    QFETCH(QString, title);
    QFETCH(int, paragraphs);
    // Each call builds a new HelpText, which is then checked by value.
    const HelpText text = help();
    QCOMPARE(text.title, title);
    QCOMPARE(text.paragraphs.size(), paragraphs);
    for (const QString& paragraph : text.paragraphs) {
        // A line break or an empty paragraph would change the paragraph count the viewer shows.
        QVERIFY(!paragraph.trimmed().isEmpty());
        QVERIFY(!paragraph.contains(QLatin1Char('\n')) && !paragraph.contains(QLatin1Char('\r')));
    }
}

void TestHelpTexts::overviewRepeatsArchives_data()
{
    QTest::addColumn<HelpFunction>("help");
    QTest::addColumn<int>("first"); // 1-based paragraph of the overview
    // The ranges in the row names are 1-based and inclusive. The customer card's 14 paragraphs
    // start at 3, so they end at 16.
    QTest::newRow("customer card, 3 to 16") << &HelpTexts::clienti << 3;
    QTest::newRow("staff card, 17 to 24") << &HelpTexts::istruttori << 17;
    QTest::newRow("product card, 25 to 36") << &HelpTexts::magazzino << 25;
    QTest::newRow("scheduler, 37 to 47") << &HelpTexts::scadenzario << 37;
    QTest::newRow("sales-register menu, 48 to 59") << &HelpTexts::menuRegistro << 48;
    QTest::newRow("statistics, 60 to 63") << &HelpTexts::statistiche << 60;
}

void TestHelpTexts::overviewRepeatsArchives()
{
    QFETCH(HelpFunction, help);
    QFETCH(int, first);
    const QStringList part = help().paragraphs;
    // mid takes a 0-based index, hence first - 1. For the customer card, index 2 with 14 items
    // covers overview paragraphs 3 to 16.
    QCOMPARE(HelpTexts::avvio().paragraphs.mid(first - 1, part.size()), part);
}

void TestHelpTexts::overviewNamesDefaultPassword()
{
    // Index 63 is paragraph 64, the first one after the statistics part (60 to 63).
    QVERIFY(HelpTexts::avvio().paragraphs.at(63).contains(QLatin1String("\"verdolinapesca\"")));
}

void TestHelpTexts::exportsShareTheirSteps()
{
    // mid(1) skips the first paragraph, so the steps start with the second.
    const QStringList steps = HelpTexts::expClienti().paragraphs.mid(1);
    QCOMPARE(steps.first(),
             QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di "
                            "Excel. Questa operazione crea in tempo reale un file in formato .XLS contenente le schede in "
                            "archivio, che potr\u00e0 essere aperto immediatamente rispondendo affermativamente al "
                            "messaggio di domanda che appare."));
}

void TestHelpTexts::joinHelp_data()
{
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QString>("text");
    // An empty list gives an empty string.
    QTest::newRow("none") << QStringList() << "";
    // A single paragraph gets no separator.
    QTest::newRow("one paragraph, no line break") << QStringList{"Uno."} << "Uno.";
    // Paragraphs are separated by a blank CR LF line, with nothing added after the last one.
    QTest::newRow("three paragraphs, two blank lines")
        << QStringList{"Uno.", "Due.", "Tre."} << "Uno.\r\n\r\nDue.\r\n\r\nTre.";
}

void TestHelpTexts::joinHelp()
{
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, text);
    // The :: selects the free function, since this slot has the same name.
    QCOMPARE(::joinHelp(paragraphs), text);
}

QTEST_MAIN(TestHelpTexts)
#include "tst_helptexts.moc"
