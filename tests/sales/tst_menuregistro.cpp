#include "common/ui/launcher.h"
#include "sales/menuregistro.h"
#include "sales/registro.h"
#include "support/deathtest.h"
#include "support/testplatform.h"
#include "saletesting.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

using namespace SaleTesting;

namespace {

const char* const yearWarning = "Attenzione: indicare l'anno solare utilizzando quattro cifre.";

QWidget* statementFilterStandIn = nullptr;

// The year menu as the start screen's tile shows it, with the sale card and the start screen of
// the run (12/12/2026 on the test clock).
struct Menu {
    TestPlatform platform;
    QWidget startScreen;
    TfrmRegistro saleCard;
    TfrmMenuRegistro menu;

    Menu()
    {
        startScreen.setObjectName(QStringLiteral("frmAvvio"));
        setLauncher(&startScreen);
        frmRegistro = &saleCard;
        swapForms(&startScreen, &menu);
        QApplication::setActiveWindow(&menu);
    }
    ~Menu()
    {
        frmRegistro = nullptr;
        setLauncher(nullptr);
        TfrmMenuRegistro::installStatementFilter(nullptr);
    }

    QString memory() const { return text(&menu, "lblMemory"); }
    QWidgetList shown() const
    {
        QWidgetList visible;
        for (const QWidget* form : {&startScreen, static_cast<const QWidget*>(&saleCard),
                                    static_cast<const QWidget*>(&menu)}) {
            if (form->isVisible()) {
                visible.append(const_cast<QWidget*>(form));
            }
        }
        return visible;
    }
};

} // namespace

class TestMenuRegistro : public QObject
{
    Q_OBJECT

private slots:
    void everyShowingResets();
    void returnMovesTheFocusToOpen();
    void yearFieldTakesDigitsOnly();
    void yearCheck_data();
    void yearCheck();
    void closeTargets_data();
    void closeTargets();
    void statementFilterDoor();
    void saleCardClosesToTheStartScreen();
    void helpText();
};

// Each showing puts the current year in the field, the focus on it and the CloseTarget back to the
// start screen; nothing typed survives.
void TestMenuRegistro::everyShowingResets()
{
    Menu menu;
    QCOMPARE(text(&menu.menu, "txtAnnoFatture"), QStringLiteral("2026"));
    QCOMPARE(menu.memory(), QStringLiteral("avvio"));
    QVERIFY(hasFocus(&menu.menu, "txtAnnoFatture"));
    QCOMPARE(menu.menu.windowTitle(), QStringLiteral(" Morvane - Registro vendite e riepilogo profitti"));

    setText(&menu.menu, "txtAnnoFatture", QStringLiteral("15"));
    setText(&menu.menu, "lblMemory", QStringLiteral("registro"));
    control(&menu.menu, "btnApriRiepStats")->setFocus();
    menu.menu.hide();
    menu.menu.show();
    QCOMPARE(text(&menu.menu, "txtAnnoFatture"), QStringLiteral("2026"));
    QCOMPARE(menu.memory(), QStringLiteral("avvio"));
    QVERIFY(hasFocus(&menu.menu, "txtAnnoFatture"));
}

// Return in the year only moves the focus to "Apri": the sale card is not opened.
void TestMenuRegistro::returnMovesTheFocusToOpen()
{
    Menu menu;
    QVERIFY(QTest::qWaitForWindowActive(&menu.menu));
    QTest::keyClick(control(&menu.menu, "txtAnnoFatture"), Qt::Key_Return);
    QVERIFY(hasFocus(&menu.menu, "btnApriFatture"));
    QCOMPARE(menu.shown(), QWidgetList{&menu.menu});
    QVERIFY(menu.platform.boxes.isEmpty());
    QCOMPARE(menu.saleCard.yearFilePath(), QString());
}

void TestMenuRegistro::yearFieldTakesDigitsOnly()
{
    Menu menu;
    QWidget* year = control(&menu.menu, "txtAnnoFatture");
    setText(&menu.menu, "txtAnnoFatture", QString());
    QTest::keyClicks(year, QStringLiteral("2a0 1.5-77"));
    QCOMPARE(text(&menu.menu, "txtAnnoFatture"), QStringLiteral("2015"));
}

void TestMenuRegistro::yearCheck_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("2015") << "2015" << true;
    QTest::newRow("two digits") << "15" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank in front, pasted") << " 201" << false;
    QTest::newRow("a path, pasted") << "../1" << false;
    QTest::newRow("other digits, pasted") << u8("２０１５") << false;
}

// "Apri" of the register: a year of four ASCII digits opens the sale card of that year; anything
// else is refused with the warning and changes nothing on the card.
void TestMenuRegistro::yearCheck()
{
    QFETCH(QString, year);
    QFETCH(bool, accepted);
    Menu menu;
    setText(&menu.menu, "txtAnnoFatture", year);
    click(&menu.menu, "btnApriFatture");
    if (!accepted) {
        QCOMPARE(menu.platform.boxTexts(), QStringList{u8(yearWarning)});
        QCOMPARE(menu.platform.lastBox().kind, Platform::BoxKind::Warning);
        QVERIFY(hasFocus(&menu.menu, "txtAnnoFatture"));
        QCOMPARE(menu.shown(), QWidgetList{&menu.menu});
        QCOMPARE(menu.saleCard.yearFilePath(), QString());
        return;
    }
    QVERIFY(menu.platform.boxes.isEmpty());
    QCOMPARE(menu.shown(), QWidgetList{&menu.saleCard});
    QCOMPARE(menu.memory(), QStringLiteral("registro"));
    QCOMPARE(menu.saleCard.windowTitle(), QStringLiteral(" Morvane - Registro vendite anno 2015"));
    QCOMPARE(menu.saleCard.yearFilePath(), menu.platform.dataPath(QStringLiteral("2015.ven")));
    QCOMPARE(menu.saleCard.registerYear(), QStringLiteral("2015"));
    // The card starts on a new card of today in the year opened; no file is made yet.
    QCOMPARE(text(&menu.saleCard, "txtGiornoRit"), QStringLiteral("12"));
    QVERIFY(QDir(menu.platform.dataFolder()).isEmpty());
}

void TestMenuRegistro::closeTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("shown"); // objectName of the form shown after the close
    QTest::newRow("avvio") << "avvio" << "frmAvvio";
    QTest::newRow("registro") << "registro" << "frmRegistro";
    QTest::newRow("stat_profitti") << "stat_profitti" << "frmMenuRiepCosti";
    // Compared exactly: any other text only closes the menu.
    QTest::newRow("Registro") << "Registro" << "";
}

// Closing the menu, however it is closed, shows the form its CloseTarget names and hides the menu.
void TestMenuRegistro::closeTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, shown);
    Menu menu;
    QWidget filter;
    filter.setObjectName(QStringLiteral("frmMenuRiepCosti"));
    statementFilterStandIn = &filter;
    TfrmMenuRegistro::installStatementFilter([] { return statementFilterStandIn; });
    setText(&menu.menu, "lblMemory", target);
    menu.menu.close();
    QVERIFY(!menu.menu.isVisible());
    QStringList visible;
    for (QWidget* form : {&menu.startScreen, static_cast<QWidget*>(&menu.saleCard), &filter}) {
        if (form->isVisible()) {
            visible << form->objectName();
        }
    }
    QCOMPARE(visible, shown.isEmpty() ? QStringList() : QStringList{shown});
}

// The statement filter comes with the summaries, which start-up installs: its "Apri" with none
// installed ends the program loudly; installed, it opens whatever the year field holds.
void TestMenuRegistro::statementFilterDoor()
{
    if (DeathTest::inChild()) {
        Menu menu;
        click(&menu.menu, "btnApriRiepStats");
        QFAIL("the missing filter let the program go on");
    }
    const std::optional<QString> output = DeathTest::fatalOutput();
    QVERIFY2(output, "the program went on");
    QVERIFY2(output->contains(QLatin1String("The door TfrmMenuRegistro::installStatementFilter was never installed")),
             qPrintable(*output));

    Menu menu;
    QWidget filter;
    statementFilterStandIn = &filter;
    TfrmMenuRegistro::installStatementFilter([] { return statementFilterStandIn; });
    setText(&menu.menu, "txtAnnoFatture", QString());
    click(&menu.menu, "btnApriRiepStats");
    QVERIFY(filter.isVisible());
    QVERIFY(!menu.menu.isVisible());
}

// The sale card opened from the menu closes back to the start screen, not to the menu; the exit
// picture of the menu leads to the start screen too.
void TestMenuRegistro::saleCardClosesToTheStartScreen()
{
    Menu menu;
    click(&menu.menu, "btnApriFatture");
    QCOMPARE(menu.shown(), QWidgetList{&menu.saleCard});
    click(&menu.saleCard, "cmdEsci");
    QCOMPARE(menu.shown(), QWidgetList{&menu.startScreen});

    swapForms(&menu.startScreen, &menu.menu);
    click(&menu.menu, "imgEsci");
    QCOMPARE(menu.shown(), QWidgetList{&menu.startScreen});
}

void TestMenuRegistro::helpText()
{
    Menu menu;
    QString title;
    menu.platform.dialogDriver = [&](QDialog* viewer) {
        title = viewer->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
    };
    click(&menu.menu, "imgGuida");
    QCOMPARE(menu.platform.dialogClasses, QStringList{"TfrmGuida"});
    QCOMPARE(title, QStringLiteral("Applicazioni Registro vendite e Riepilogo profitti."));
}

QTEST_MAIN(TestMenuRegistro)
#include "tst_menuregistro.moc"
