/*
 * Checks the help tables of the screens and their delivery to a viewer. Each `HelpTexts` function
 * returns a `HelpText` whose title and paragraph count are checked. `joinHelp` is checked to put a
 * blank line, written as CRLF twice, between paragraphs. `showHelp` is checked to pass the owner,
 * title and joined text to the function installed by `setHelpViewer`, so each test installs a
 * viewer before calling it. With no viewer installed, `showHelp` throws `std::logic_error` and
 * opens no dialog.
 */
#include "common/ui/helptexts.h"

#include "support/testplatform.h"

#include <QTest>
#include <QWidget>

#include <stdexcept>

// The help tables of the archive screens, the joining of paragraphs and the hand-over to the
// installed help viewer.
class TestHelpTexts : public QObject
{
    Q_OBJECT

private slots:
    void screens_data();
    void screens();
    void exportsShareTheirSteps();
    void joinHelp_data();
    void joinHelp();
    void showHelpHandsTheJoinedTextToTheViewer();
    void showHelpWithoutViewerIsCaught();
};

using HelpFunction = HelpText (*)();
// Registers the plain function-pointer type so that `QTest` data columns can carry it.
Q_DECLARE_METATYPE(HelpFunction)

void TestHelpTexts::screens_data()
{
    QTest::addColumn<HelpFunction>("help");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("paragraphs");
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
    // Each row calls its screen's function fresh, so the title and paragraph count are checked on
    // what the code returns now.
    const HelpText text = help();
    QCOMPARE(text.title, title);
    QCOMPARE(text.paragraphs.size(), paragraphs);
    for (const QString& paragraph : text.paragraphs) {
        // A line break or an empty paragraph would change the paragraph count the viewer shows.
        QVERIFY(!paragraph.trimmed().isEmpty());
        QVERIFY(!paragraph.contains(QLatin1Char('\n')) && !paragraph.contains(QLatin1Char('\r')));
    }
}

void TestHelpTexts::exportsShareTheirSteps()
{
    // `mid(1)` drops the first paragraph; only the first remaining step's exact wording is pinned.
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
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("one paragraph, no line break") << QStringList{"Uno."} << "Uno.";
    // Separators go only between paragraphs. Three paragraphs get two "\r\n\r\n" and nothing at
    // either end, so an empty list gives an empty string.
    QTest::newRow("three paragraphs, two blank lines")
        << QStringList{"Uno.", "Due.", "Tre."} << "Uno.\r\n\r\nDue.\r\n\r\nTre.";
}

void TestHelpTexts::joinHelp()
{
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, text);
    QCOMPARE(::joinHelp(paragraphs), text);
}

namespace {

struct Shown {
    QWidget* owner = nullptr;
    QString title;
    QString text;
};
// The viewer is a plain function pointer and cannot capture, so it records its arguments here;
// each call overwrites the previous one.
Shown shown;

void recordingViewer(QWidget* owner, const QString& title, const QString& text)
{
    shown = {owner, title, text};
}

} // namespace

void TestHelpTexts::showHelpHandsTheJoinedTextToTheViewer()
{
    TestPlatform platform;
    setHelpViewer(&recordingViewer);
    QWidget owner;
    showHelp(&owner, HelpTexts::expClienti());
    QCOMPARE(shown.owner, &owner);
    QCOMPARE(shown.title, QStringLiteral("Esportazione archivio clienti in Microsoft Excel."));
    QCOMPARE(shown.text, ::joinHelp(HelpTexts::expClienti().paragraphs));
    // `expClienti` has 3 paragraphs, so the joined text must hold exactly 2 separators.
    QCOMPARE(shown.text.count(QStringLiteral("\r\n\r\n")), 2);
}

void TestHelpTexts::showHelpWithoutViewerIsCaught()
{
    TestPlatform platform;
    setHelpViewer(nullptr);
    QWidget owner;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, showHelp(&owner, HelpTexts::clienti()));
    // An empty `dialogClasses` shows that no dialog was opened in place of the missing viewer.
    QVERIFY(platform.dialogClasses.isEmpty());
}

QTEST_MAIN(TestHelpTexts)
#include "tst_helptexts.moc"
