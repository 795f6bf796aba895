/*
 * Checks the two small dialogs opened from the start screen. TfrmInfo's link and envelope picture
 * both open a prepared mail request through the platform, and TfrmSplash is the about box. Dialogs
 * are either built directly or opened with FreshDialog, which hands each new dialog to the
 * platform's dialogDriver while it is open. TestPlatform records the dialog classes, message boxes
 * and opened addresses that the assertions read. The tests cover design, where each dialog is
 * centred, the request text, the link colour while the mouse is held, and closing.
 */
#include "common/ui/picture.h"
#include "shell/info.h"
#include "shell/splash.h"
#include "support/testplatform.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// Subject and body percent-encoded as UTF-8, blanks as %20, the comma and colon escaped too.
const QString Request = QStringLiteral(
    "mailto:info@morvane.it?subject=Software%20Morvane&body=Salve%2C%20desidererei%20avere%20le%20"
    "seguenti%20informazioni%20sul%20software%20in%20oggetto%3A");

// The link colour at rest; Orange is the colour while the mouse is held on the link or the
// envelope.
const QColor DarkBlue(0x00, 0x00, 0x8B);
const QColor Orange(0xFF, 0xA5, 0x00);

// Always reads lnkWeb, even when the envelope picture is the control being pressed.
QColor linkColour(const TfrmInfo& info)
{
    return info.lnkWeb->palette().color(QPalette::WindowText);
}

} // namespace

class TestInfoSplash : public QObject
{
    Q_OBJECT

private slots:
    void infoDesign();
    void placement_data();
    void placement();
    void requestFromLinkOrPicture_data();
    void requestFromLinkOrPicture();
    void requestIsTheSameEachTime();
    void linkColourFollowsTheMouse_data();
    void linkColourFollowsTheMouse();
    void infoChiudiCloses();
    void splash();
};

void TestInfoSplash::infoDesign()
{
    TestPlatform platform;
    TfrmInfo info(nullptr);
    QCOMPARE(info.windowTitle(), QStringLiteral(" Informazioni su Morvane"));
    QCOMPARE(info.size(), QSize(473, 579));
    // The title bar has no close button; btnChiudi closes the dialog.
    QVERIFY(!(info.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(info.lnkWeb->objectName(), QStringLiteral("lnkWeb"));
    QCOMPARE(info.lnkWeb->text(), QStringLiteral("info@morvane.it"));
    // The address is drawn underlined, like a link.
    QVERIFY(info.lnkWeb->font().underline());
    QCOMPARE(linkColour(info), DarkBlue);
    QCOMPARE(info.imgEmail->objectName(), QStringLiteral("imgEmail"));
    QVERIFY(!info.imgLogo->pixmap().isNull());
    QCOMPARE(info.btnChiudi->text(), QStringLiteral("Chiudi"));
}

void TestInfoSplash::placement_data()
{
    QTest::addColumn<bool>("about");
    // When onOwner is true, the expected centre is the owner's; when false, it is the centre of
    // the screen's available area.
    QTest::addColumn<bool>("onOwner");
    QTest::newRow("information box: centre of the screen") << false << false;
    QTest::newRow("about box: centre of the start screen") << true << true;
}

void TestInfoSplash::placement()
{
    QFETCH(bool, about);
    QFETCH(bool, onOwner);
    TestPlatform platform;
    // Large enough to hold the about box, and off the middle of the screen.
    QWidget owner;
    // The owner sits at the top-left, so its centre differs from the screen's and the two rows can
    // be told apart.
    owner.setGeometry(0, 0, 700, 520);
    owner.show();
    QPoint centre;
    // The dialog is shown so its geometry is real, its centre is recorded, and then it is closed.
    platform.dialogDriver = [&](QDialog* dialog) {
        dialog->show();
        centre = dialog->geometry().center();
        dialog->close();
    };
    if (about) {
        FreshDialog<TfrmSplash>(&owner);
    } else {
        FreshDialog<TfrmInfo>(&owner);
    }
    const QPoint expected = onOwner ? owner.geometry().center() : owner.screen()->availableGeometry().center();
    // Within a window frame's width.
    const QPoint offset = centre - expected;
    // A tolerance of 4 pixels on each axis.
    QVERIFY2(qAbs(offset.x()) <= 4 && qAbs(offset.y()) <= 4,
             qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
}

void TestInfoSplash::requestFromLinkOrPicture_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("link") << "lnkWeb";
    QTest::newRow("envelope picture") << "imgEmail";
}

void TestInfoSplash::requestFromLinkOrPicture()
{
    QFETCH(QString, control);
    TestPlatform platform;
    TfrmInfo info(nullptr);
    info.show();
    // Both controls are found by object name as ClickablePicture.
    QTest::mouseClick(info.findChild<ClickablePicture*>(control), Qt::LeftButton);
    QCOMPARE(platform.opened, QStringList{Request});
    QVERIFY(platform.boxes.isEmpty());
    // The request leaves the dialog open and raises no message box.
    QVERIFY(info.isVisible());
    // What the mail program will read back is the text as written.
    const QString body = Request.mid(Request.indexOf(QLatin1String("&body=")) + 6);
    // Decoding %20, %2C and %3A must give back the sentence exactly.
    QCOMPARE(QUrl::fromPercentEncoding(body.toLatin1()),
             QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:"));
}

void TestInfoSplash::requestIsTheSameEachTime()
{
    TestPlatform platform;
    QWidget startScreen;
    // Each of the two dialogs gets two clicks, so four requests are expected. All four are equal,
    // so nothing builds up from one dialog to the next.
    platform.dialogDriver = [](QDialog* dialog) {
        auto* info = qobject_cast<TfrmInfo*>(dialog);
        QVERIFY(info);
        QTest::mouseClick(info->lnkWeb, Qt::LeftButton);
        QTest::mouseClick(info->imgEmail, Qt::LeftButton);
    };
    FreshDialog<TfrmInfo>(&startScreen);
    FreshDialog<TfrmInfo>(&startScreen);
    QCOMPARE(platform.dialogClasses, QStringList({"TfrmInfo", "TfrmInfo"}));
    QCOMPARE(platform.opened, QStringList({Request, Request, Request, Request}));
}

void TestInfoSplash::linkColourFollowsTheMouse_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("link") << "lnkWeb";
    QTest::newRow("envelope picture") << "imgEmail";
}

void TestInfoSplash::linkColourFollowsTheMouse()
{
    QFETCH(QString, control);
    TestPlatform platform;
    TfrmInfo info(nullptr);
    info.show();
    auto* target = info.findChild<ClickablePicture*>(control);
    // Pressing alone turns the link orange and sends nothing; a request needs the release too.
    QTest::mousePress(target, Qt::LeftButton);
    QCOMPARE(linkColour(info), Orange);
    QVERIFY(platform.opened.isEmpty());
    // Released outside: the colour comes back and nothing is requested.
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(linkColour(info), DarkBlue);
    QVERIFY(platform.opened.isEmpty());
}

void TestInfoSplash::infoChiudiCloses()
{
    TestPlatform platform;
    TfrmInfo info(nullptr);
    info.show();
    QTest::mouseClick(info.btnChiudi, Qt::LeftButton);
    QVERIFY(!info.isVisible());
    QVERIFY(platform.opened.isEmpty());
}

void TestInfoSplash::splash()
{
    TestPlatform platform;
    QWidget startScreen;
    platform.dialogDriver = [&](QDialog* dialog) {
        auto* splash = qobject_cast<TfrmSplash*>(dialog);
        QVERIFY(splash);
        // The about box is parented to the form that opened it, so it can be centred on that form.
        QCOMPARE(splash->parentWidget(), &startScreen);
        QCOMPARE(splash->windowTitle(), QStringLiteral(" Morvane"));
        QCOMPARE(splash->size(), QSize(661, 467));
        QVERIFY(!(splash->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(splash->imgLogo->size(), QSize(625, 380));
        // The logo pixmap has the label's own size, 625 by 380.
        QCOMPARE(splash->imgLogo->pixmap().size(), QSize(625, 380));
        QCOMPARE(splash->btnChiudi->text(), QStringLiteral("Chiudi"));
        splash->show();
        // btnChiudi hides the about box while it is still inside the driver.
        QTest::mouseClick(splash->btnChiudi, Qt::LeftButton);
        QVERIFY(!splash->isVisible());
    };
    FreshDialog<TfrmSplash>(&startScreen);
    QCOMPARE(platform.dialogClasses, QStringList{"TfrmSplash"});
    QVERIFY(platform.boxes.isEmpty());
    QVERIFY(platform.opened.isEmpty());
}

QTEST_MAIN(TestInfoSplash)
#include "tst_infosplash.moc"
