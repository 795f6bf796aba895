/*
 * Tests TfrmMenuStats, the menu that takes a four-digit year and opens the TfrmStatsEntrate chart
 * for that year's income file. Menu sets the launcher before building the form and clears it
 * afterwards, so the exit image has a start screen to return to. The TestPlatform records boxes
 * and opened dialogs and lets a dialog driver inspect the chart while it is open.
 */
#include "summaries/menustats.h"

#include "common/ui/launcher.h"
#include "summaries/statsentrate.h"
#include "support/testplatform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

struct Menu {
    TestPlatform platform;
    QWidget startScreen;
    std::unique_ptr<TfrmMenuStats> menu;

    Menu()
    {
        setLauncher(&startScreen);
        // The menu is built in the body, after setLauncher. Members are destroyed in reverse
        // order, so the menu goes before startScreen.
        menu = std::make_unique<TfrmMenuStats>();
        menu->show();
    }
    ~Menu() { setLauncher(nullptr); }

    QLineEdit* year() const { return menu->findChild<QLineEdit*>(QStringLiteral("txtAnnoPreventivi")); }
    void click(const char* name) { QTest::mouseClick(menu->findChild<QWidget*>(QLatin1String(name)), Qt::LeftButton); }
};

} // namespace

class TestMenuStats : public QObject
{
    Q_OBJECT

private slots:
    void showResetsTheYear();
    void yearCheck_data();
    void yearCheck();
    void opensTheChartOfTheYear();
    void returnMovesToTheButton();
    void closeReturnsToStartScreen();
    void helpShowsTheStatisticsText();
};

void TestMenuStats::showResetsTheYear()
{
    Menu m;
    QCOMPARE(m.menu->windowTitle(), QStringLiteral(" Morvane - Grafici statistici entrate mensili"));
    // The menu opens maximized and resets the year on every show, discarding what was typed.
    QVERIFY(m.menu->windowState() & Qt::WindowMaximized);
    QCOMPARE(m.year()->text(), QStringLiteral("2026"));
    m.year()->setText(QStringLiteral("2019"));
    m.menu->hide();
    m.menu->show();
    QCOMPARE(m.year()->text(), QStringLiteral("2026"));
}

void TestMenuStats::yearCheck_data()
{
    QTest::addColumn<QString>("year");
    QTest::newRow("three digits") << "202";
    QTest::newRow("empty") << "";
    QTest::newRow("blank and three digits") << " 202";
    // A path-like text is refused like any other non-digit input, and no file appears in the data
    // folder.
    QTest::newRow("a path") << "../1";
    QTest::newRow("letters") << "20ab";
}

// Only four ASCII digits open a chart; anything else warns and names no file.
void TestMenuStats::yearCheck()
{
    QFETCH(QString, year);
    Menu m;
    m.year()->setText(year);
    m.click("btnApriPreventivi");
    QCOMPARE(m.platform.boxTexts(), QStringList{"Attenzione: indicare l'anno solare utilizzando quattro cifre."});
    QCOMPARE(m.platform.lastBox().kind, Platform::BoxKind::Warning);
    QVERIFY(m.platform.dialogClasses.isEmpty());
    QVERIFY(QDir(m.platform.dataFolder()).entryList(QDir::Files).isEmpty());
}

void TestMenuStats::opensTheChartOfTheYear()
{
    Menu m;
    m.year()->setText(QStringLiteral("2025"));
    QString title;
    QString file;
    QWidget* owner = nullptr;
    // The driver runs while the chart is open: it records the owner and both labels and checks
    // that the chart holds 12 points.
    m.platform.dialogDriver = [&](QDialog* dialog) {
        owner = dialog->parentWidget();
        dialog->show();
        title = dialog->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
        file = dialog->findChild<QLabel*>(QStringLiteral("lblFile"))->text();
        QCOMPARE(static_cast<TfrmStatsEntrate*>(dialog)->ChartStats->points().size(), 12);
    };
    m.click("btnApriPreventivi");
    QCOMPARE(m.platform.dialogClasses, QStringList{"TfrmStatsEntrate"});
    QCOMPARE(owner, m.menu.get());
    QCOMPARE(title, QStringLiteral("Rappresentazione grafica delle entrate mensili dell'anno 2025."));
    QCOMPARE(file, m.platform.dataPath(QStringLiteral("2025.ven")));
    // The menu's own lblFile shows the same path as the chart's.
    QCOMPARE(m.menu->findChild<QLabel*>(QStringLiteral("lblFile"))->text(), file);
    QVERIFY(m.platform.boxes.isEmpty());
}

void TestMenuStats::returnMovesToTheButton()
{
    Menu m;
    m.menu->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m.menu.get()));
    QCOMPARE(QApplication::focusWidget(), m.year());
    // Return moves to the button without opening the chart.
    QTest::keyClick(m.year(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m.menu->findChild<QWidget*>(QStringLiteral("btnApriPreventivi")));
    QVERIFY(m.platform.dialogClasses.isEmpty());
    m.year()->clear();
    // Letters are refused and a fifth digit does not fit, so only four digits remain.
    QTest::keyClicks(m.year(), QStringLiteral("2x0a265"));
    QCOMPARE(m.year()->text(), QStringLiteral("2026"));
}

void TestMenuStats::closeReturnsToStartScreen()
{
    Menu m;
    m.click("imgEsci");
    QVERIFY(!m.menu->isVisible());
    QVERIFY(m.startScreen.isVisible());
}

void TestMenuStats::helpShowsTheStatisticsText()
{
    Menu m;
    QString title;
    m.platform.dialogDriver = [&](QDialog* viewer) {
        title = viewer->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
    };
    // The help opens a TfrmGuida whose title names the statistics page.
    m.click("imgGuida");
    QCOMPARE(m.platform.dialogClasses, QStringList{"TfrmGuida"});
    QCOMPARE(title, QStringLiteral("Grafici statistici entrate mensili."));
}

QTEST_MAIN(TestMenuStats)
#include "tst_menustats.moc"
