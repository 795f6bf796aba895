/*
 * Drives the real program start once, then checks the start screen against it: the startup form
 * table, which windows are visible, the locale the start screen installs, each tile opening its
 * long-lived form, the overview help viewer, the two corner dialogs and the two ways out.
 * initTestCase calls startProgram a single time, so every test works on the same global forms.
 * init gives each test a fresh TestPlatform, which records dialogs, message boxes and opened
 * files. cleanup hides every top-level window before dropping the platform, and showStartScreen
 * moves from the login to the start screen the way the program does.
 */
#include "common/core/textroutines.h"
#include "common/ui/launcher.h"
#include "customers/clienti.h"
#include "scheduler/scadenzario.h"
#include "shell/avvio.h"
#include "shell/cambiapassword.h"
#include "shell/password.h"
#include "shell/startup.h"
#include "staff/istruttori.h"
#include "warehouse/magazzino.h"
#include "support/testplatform.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <map>

// Program start and the start screen: the forms created at start, the tiles, the overview help
// and the three ways the program ends.
namespace {

// Looks up a named label on the start screen. A missing name stops the whole run through qFatal
// instead of failing one test, so renaming a control in the form breaks every test that uses it.
QLabel* picture(const char* name)
{
    auto* label = frmAvvio->findChild<QLabel*>(QLatin1String(name));
    if (!label) {
        qFatal("missing picture %s", name);
    }
    return label;
}

// Runs the event loop until the program is told to end; 99 means it never was.
int runUntilQuit(const std::function<void()>& action)
{
    // The action is queued on a zero timer so it runs only once exec has entered the loop; run
    // earlier, a quit call would find no loop to end.
    QTimer::singleShot(0, action);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // After five seconds the watchdog ends the loop with 99, so a program that never quits fails
    // the comparison instead of hanging. The timer is local, so it cannot fire in a later test.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    return QCoreApplication::exec();
}

} // namespace

class TestAvvio : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void onlyLoginVisibleAtStart();
    void startScreenWindow();
    void tilePictureAndCaptionAgree_data();
    void tilePictureAndCaptionAgree();
    void overviewHelpOpensFreshEachTime();
    void cornerPicturesOpenDialogs_data();
    void cornerPicturesOpenDialogs();
    void exitPictureEndsProgram();
    void closingStartScreenEndsProgram();

private:
    void showStartScreen();
    // Created in init and reset in cleanup, so recorded boxes, dialogs and opened files never
    // carry over from one test to the next.
    std::unique_ptr<TestPlatform> m_platform;
};

void TestAvvio::initTestCase()
{
    // A machine with other regional settings: point for decimals, month first in dates.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Creates the startup forms once for the whole file; they are globals that every test below
    // shares.
    startProgram();
}

void TestAvvio::init()
{
    m_platform = std::make_unique<TestPlatform>();
}

void TestAvvio::cleanup()
{
    // Windows are hidden, not closed, because closing the start screen ends the program (see
    // closingStartScreenEndsProgram).
    for (QWidget* form : QApplication::topLevelWidgets()) {
        form->hide();
    }
    m_platform.reset();
}

void TestAvvio::showStartScreen()
{
    // Leaves the login hidden and the start screen shown, as closingStartScreenEndsProgram checks.
    swapForms(frmPassword, frmAvvio);
}

void TestAvvio::onlyLoginVisibleAtStart()
{
    QStringList names;
    for (const StartupForm& form : startupForms()) {
        names.append(QLatin1String(form.name));
    }
    // Only the first five entries have fixed places. frmIstruttori is only required to come
    // somewhere after frmClienti.
    QCOMPARE(names.mid(0, 5),
             (QStringList{"frmPassword", "frmAvvio", "frmCambiaPassword", "frmMagazzino", "frmClienti"}));
    QVERIFY(frmPassword && frmAvvio && frmCambiaPassword && frmMagazzino && frmClienti && frmIstruttori);
    // The staff card comes after the customer card (and the scheduler), as in the full sequence.
    QVERIFY(names.indexOf(QStringLiteral("frmIstruttori")) > names.indexOf(QStringLiteral("frmClienti")));

    QList<QWidget*> visible;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            visible.append(widget);
        }
    }
    // QtTest runs the slots in declaration order, so this check comes before any other test has
    // shown a form.
    QCOMPARE(visible, QList<QWidget*>{frmPassword});
    // With quitOnLastWindowClosed off, hiding or closing windows never ends the program by itself,
    // so each ending path must call for it explicitly.
    QVERIFY(!QApplication::quitOnLastWindowClosed());
}

void TestAvvio::startScreenWindow()
{
    QCOMPARE(frmAvvio->windowTitle(), QStringLiteral(" Morvane"));
    QVERIFY(frmAvvio->windowState() & Qt::WindowMaximized);
    // launcher() must return the start screen itself.
    QCOMPARE(launcher(), frmAvvio);
    // Made by the start screen's creation, before any form is shown, over the machine's settings.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    QCOMPARE(QLocale().toString(1234.5), QStringLiteral("1234,5"));
    QCOMPARE(QLocale().toDouble(QStringLiteral("1,5")), 1.5);
    // Read day first: "01/02/2024" is 1 February, even though initTestCase set a month-first
    // default locale.
    QCOMPARE(parseDate(u"01/02/2024", QDate(2026, 12, 12)), QDate(2024, 2, 1));
    QCOMPARE(dateText(QDate(2024, 2, 1)), QStringLiteral("01/02/2024"));
}

void TestAvvio::tilePictureAndCaptionAgree_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("caption");
    // The class of the long-lived form the tile shows.
    QTest::addColumn<QString>("archive");
    // Each row pairs a picture label and a caption label with the class name looked up among the
    // top-level widgets. The staff row uses imgAgenti and btnAgenti but expects TfrmIstruttori.
    QTest::newRow("customers") << "imgClienti" << "btnClienti" << "TfrmClienti";
    QTest::newRow("staff") << "imgAgenti" << "btnAgenti" << "TfrmIstruttori";
    QTest::newRow("warehouse") << "imgMagazzino" << "btnMagazzino" << "TfrmMagazzino";
    QTest::newRow("scheduler") << "imgScadenzario" << "btnScadenzario" << "TfrmScadenzario";
    QTest::newRow("sales register") << "imgRegistro" << "btnRegistro" << "TfrmMenuRegistro";
    QTest::newRow("statistics") << "imgStatistiche" << "btnStatistiche" << "TfrmMenuStats";
}

void TestAvvio::tilePictureAndCaptionAgree()
{
    QFETCH(QString, picture);
    QFETCH(QString, caption);
    QFETCH(QString, archive);
    // The pictures are drawn when the start screen is first shown.
    showStartScreen();
    QWidget* form = nullptr;
    // No break: if two top-level widgets had the class, the last one found would be used.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (QLatin1String(window->metaObject()->className()) == archive) {
            form = window;
        }
    }
    QVERIFY(form);
    // Tile pictures are 311 by 185 and captions 308 by 38 once drawn.
    QCOMPARE(::picture(picture.toLatin1().constData())->pixmap().size(), QSize(311, 185));
    QCOMPARE(::picture(caption.toLatin1().constData())->pixmap().size(), QSize(308, 38));
    // Both the picture and the caption must open the form. The start screen is shown again before
    // each click because the previous click hid it.
    for (const QString& name : {picture, caption}) {
        showStartScreen();
        // Cleared so that only message boxes raised by this click are counted.
        m_platform->boxes.clear();
        QTest::mouseClick(::picture(name.toLatin1().constData()), Qt::LeftButton);
        QVERIFY(form->isVisible());
        // A tile replaces the start screen instead of opening over it.
        QVERIFY(!frmAvvio->isVisible());
        QVERIFY(m_platform->boxes.isEmpty());
        form->hide();
    }
}

void TestAvvio::overviewHelpOpensFreshEachTime()
{
    showStartScreen();
    QList<QPointer<QDialog>> viewers;
    QStringList texts;
    // Runs for each dialog the platform intercepts, while it is still open. It checks the parent
    // and title there and keeps the text to compare after both clicks.
    m_platform->dialogDriver = [&](QDialog* dialog) {
        viewers.append(dialog);
        QCOMPARE(dialog->parent(), frmAvvio);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text(), QStringLiteral("Uno sguardo ad Morvane."));
        texts.append(dialog->findChild<QPlainTextEdit*>(QStringLiteral("txtGuida"))->toPlainText());
    };
    QTest::mouseClick(picture("imgGuida"), Qt::LeftButton);
    QTest::mouseClick(picture("imgGuida"), Qt::LeftButton);
    // Two clicks give two separate viewers of the same class, not one viewer reused.
    QCOMPARE(m_platform->dialogClasses, (QStringList{"TfrmGuida", "TfrmGuida"}));
    QCOMPARE(viewers.size(), 2);
    // Each viewer is freed when it closes.
    QVERIFY(viewers.at(0).isNull() && viewers.at(1).isNull());
    // The paragraphs come back separated by a blank line, so splitting on "\n\n" gives the 67
    // paragraphs that HelpTexts::avvio holds.
    QCOMPARE(texts.at(0).split(QStringLiteral("\n\n")).size(), 67);
    // The second viewer shows the same text as the first, not text added to it.
    QCOMPARE(texts.at(1), texts.at(0));
}

void TestAvvio::cornerPicturesOpenDialogs_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("dialog");
    // The corner pictures open small dialogs over the start screen.
    QTest::newRow("information request") << "imgInfo" << "TfrmInfo";
    QTest::newRow("about box") << "imgCopyright" << "TfrmSplash";
}

void TestAvvio::cornerPicturesOpenDialogs()
{
    QFETCH(QString, picture);
    QFETCH(QString, dialog);
    showStartScreen();
    QTest::mouseClick(::picture(picture.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(m_platform->dialogClasses, QStringList{dialog});
    // Unlike a tile, a corner dialog leaves the start screen visible.
    QVERIFY(frmAvvio->isVisible());
}

void TestAvvio::exitPictureEndsProgram()
{
    showStartScreen();
    // Expects exit code 0 from the click itself, not the watchdog's 99, and no confirmation box on
    // the way out.
    QCOMPARE(runUntilQuit([] { QTest::mouseClick(picture("imgEsci"), Qt::LeftButton); }), 0);
    QVERIFY(m_platform->boxes.isEmpty());
}

void TestAvvio::closingStartScreenEndsProgram()
{
    // The login form is hidden at this point: closing the start screen still ends the program.
    showStartScreen();
    QVERIFY(!frmPassword->isVisible());
    // A close request on the start screen is enough to end the loop with 0.
    QCOMPARE(runUntilQuit([] { frmAvvio->close(); }), 0);
    QVERIFY(!frmAvvio->isVisible());
    QVERIFY(m_platform->boxes.isEmpty());
}

QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
