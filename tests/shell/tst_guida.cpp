/*
 * Checks TfrmGuida, the help viewer, in two ways. The first goes through showHelp, which fills a
 * new viewer, passes it to the platform's dialog hook and frees it afterwards. The second builds
 * the widget directly to check its fixed design, centring on the screen, the manual link and icon,
 * the link colour while the mouse is down, and the close button. Each test that could open a file
 * builds its own TestPlatform, which records the path instead.
 */
#include "shell/guida.h"

#include "common/ui/helptexts.h"
#include "support/testplatform.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// The help viewer as a fresh dialog: what it shows, the manual link and closing.
class TestGuida : public QObject
{
    Q_OBJECT

private slots:
    void showHelpFillsFreshViewer();
    void window();
    void centredOnScreen();
    void manualLinkOpensManual_data();
    void manualLinkOpensManual();
    void linkColourFollowsMouseButton();
    void closeButtonCloses();
};

namespace {

// A missing control stops the whole run through qFatal, not just the current test.
template <typename T>
T* child(QWidget* form, const char* name)
{
    auto* widget = form->findChild<T*>(QLatin1String(name));
    if (!widget) {
        qFatal("missing control %s", name);
    }
    return widget;
}

QColor linkColour(QWidget* viewer)
{
    // The colour is always read from lnkWeb, even when imgPDF is the control being pressed.
    return child<QLabel>(viewer, "lnkWeb")->palette().color(QPalette::WindowText);
}

} // namespace

void TestGuida::showHelpFillsFreshViewer()
{
    TestPlatform platform;
    QWidget owner;
    QString title;
    QString text;
    QObject* parent = nullptr;
    // The contents are copied out while the dialog still exists, because no viewer is left once
    // showHelp returns.
    platform.dialogDriver = [&](QDialog* dialog) {
        title = child<QLabel>(dialog, "lblTitolo")->text();
        text = child<QPlainTextEdit>(dialog, "txtGuida")->toPlainText();
        parent = dialog->parent();
        QVERIFY(child<QPlainTextEdit>(dialog, "txtGuida")->isReadOnly());
    };
    showHelp(&owner,
             HelpText{QStringLiteral("Titolo."), {QStringLiteral("Uno."), QStringLiteral("Due."), QStringLiteral("Tre.")}});
    QCOMPARE(platform.dialogClasses, QStringList{QStringLiteral("TfrmGuida")});
    QCOMPARE(title, QStringLiteral("Titolo."));
    // Paragraphs are joined with one blank line, so three paragraphs give two "\n\n" separators
    // and none at the end.
    QCOMPARE(text, QStringLiteral("Uno.\n\nDue.\n\nTre."));
    QCOMPARE(parent, &owner);
    // No viewer is left as a child of the owner, so the viewer is gone once showHelp returns.
    QVERIFY(owner.findChildren<TfrmGuida*>().isEmpty());
}

void TestGuida::window()
{
    TfrmGuida viewer(nullptr);
    QCOMPARE(viewer.windowTitle(), QStringLiteral(" Guida all'utilizzo del software"));
    QCOMPARE(viewer.size(), QSize(670, 572));
    // Equal minimum and maximum sizes mean the viewer cannot be resized.
    QCOMPARE(viewer.minimumSize(), viewer.maximumSize());
    // There is no close button in the title bar, so btnChiudi is the only way out.
    QVERIFY(!(viewer.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(child<QLabel>(&viewer, "lblTitolo")->text(), QStringLiteral("Argomento della guida."));
    QCOMPARE(child<QLabel>(&viewer, "lnkWeb")->text(), QStringLiteral("Visualizza guida in formato PDF"));
    QCOMPARE(child<QPushButton>(&viewer, "btnChiudi")->text(), QStringLiteral("Chiudi"));
    QCOMPARE(child<QPlainTextEdit>(&viewer, "txtGuida")->size(), QSize(625, 350));
}

void TestGuida::centredOnScreen()
{
    // Not on the form that opens it, which here sits in a corner of the screen.
    QWidget owner;
    // Placed at the top-left corner so the owner's centre differs from the screen's centre.
    owner.setGeometry(0, 0, 200, 150);
    owner.show();
    TfrmGuida viewer(&owner);
    viewer.show();
    // Within a window frame's width.
    const QPoint offset = viewer.geometry().center() - viewer.screen()->availableGeometry().center();
    // A tolerance of 4 pixels on each axis.
    QVERIFY2(qAbs(offset.x()) <= 4 && qAbs(offset.y()) <= 4,
             qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
}

void TestGuida::manualLinkOpensManual_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("link text") << "lnkWeb";
    // Both the link text and the PDF icon must open the same manual.
    QTest::newRow("PDF icon") << "imgPDF";
}

void TestGuida::manualLinkOpensManual()
{
    QFETCH(QString, control);
    TestPlatform platform;
    TfrmGuida viewer(nullptr);
    viewer.show();
    QTest::mouseClick(child<QLabel>(&viewer, control.toLatin1().constData()), Qt::LeftButton);
    // No Guida.pdf exists in the test folder: the viewer neither checks nor complains.
    QCOMPARE(platform.opened, QStringList{platform.dataPath(QStringLiteral("Guida.pdf"))});
    QVERIFY(platform.boxes.isEmpty());
    // The viewer stays open after the manual is opened.
    QVERIFY(viewer.isVisible());
}

void TestGuida::linkColourFollowsMouseButton()
{
    TestPlatform platform;
    TfrmGuida viewer(nullptr);
    viewer.show();
    // Dark blue at rest, orange while the icon is pressed, and dark blue again after release.
    QCOMPARE(linkColour(&viewer), QColor(0x00, 0x00, 0x8B));
    QTest::mousePress(child<QLabel>(&viewer, "imgPDF"), Qt::LeftButton);
    QCOMPARE(linkColour(&viewer), QColor(0xFF, 0xA5, 0x00));
    QTest::mouseRelease(child<QLabel>(&viewer, "imgPDF"), Qt::LeftButton);
    QCOMPARE(linkColour(&viewer), QColor(0x00, 0x00, 0x8B));
}

void TestGuida::closeButtonCloses()
{
    TestPlatform platform;
    TfrmGuida viewer(nullptr);
    viewer.show();
    QTest::mouseClick(child<QPushButton>(&viewer, "btnChiudi"), Qt::LeftButton);
    QVERIFY(!viewer.isVisible());
    // Closing opens nothing.
    QVERIFY(platform.opened.isEmpty());
}

QTEST_MAIN(TestGuida)
#include "tst_guida.moc"
