/*
 * Checks the print preview dialog from Platform::buildPrintPreview and the text box behind
 * Platform::askText. Preview sets up an A4 portrait printer without margins, a dialog built for it
 * with a plain widget as owner, and a paint handler drawing two pages, then shows the dialog. The
 * tests reach the toolbar, the actions by object name and the preview widget through the dialog's
 * children. shownToolbar reduces the toolbar to what a user sees, so its order and contents
 * compare whole. The input test queues answers in a TestPlatform and checks what each box returned
 * and was opened with.
 */
#include "common/ui/platform.h"
#include "support/testplatform.h"

#include <QAction>
#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <QToolBar>

namespace {

// The names of the toolbar entries a user sees, in order; a widget in the toolbar (the zoom
// factor box, the page number box) by its class.
QStringList shownToolbar(const QToolBar& toolbar)
{
    QStringList shown;
    for (QAction* action : toolbar.actions()) {
        // Hidden actions and separators are skipped; separators get their own check later.
        if (!action->isVisible() || action->isSeparator()) {
            continue;
        }
        QWidget* widget = toolbar.widgetForAction(action);
        // The zoom and page number boxes are widget actions without an object name, so they appear
        // as their class, QComboBox and QWidget, in the expected list.
        shown.append(action->objectName().isEmpty() && widget ? QString::fromLatin1(widget->metaObject()->className())
                                                              : action->objectName());
    }
    return shown;
}

struct Preview {
    Preview()
    {
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        dialog = Platform::buildPrintPreview(&printer, &owner);
        QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(), [](QPrinter* target) {
            QPainter painter(target);
            painter.drawText(QPointF(100, 100), QStringLiteral("Scheda"));
            // newPage between the two texts gives the preview the two pages that the page count
            // check expects.
            target->newPage();
            painter.drawText(QPointF(100, 100), QStringLiteral("Seconda pagina"));
        });
        // Shown without its modal loop, as the program shows it.
        dialog->show();
    }

    QToolBar* toolbar() const { return dialog->findChild<QToolBar*>(); }
    QAction* action(const char* name) const { return dialog->findChild<QAction*>(QString::fromLatin1(name)); }
    QPrintPreviewWidget* pages() const { return dialog->findChild<QPrintPreviewWidget*>(); }

    // Members are destroyed in reverse order, so the dialog goes before the printer it previews
    // and the owner it was built with.
    QWidget owner;
    QPrinter printer;
    std::unique_ptr<QPrintPreviewDialog> dialog;
};

} // namespace

class TestPlatformLayer : public QObject
{
    Q_OBJECT

private slots:
    void previewCoversTheScreenAtFullSize();
    void previewShowsOnlyItsButtons();
    void previewFullScreenAndClose();
    void inputBoxAnswers();
};

void TestPlatformLayer::previewCoversTheScreenAtFullSize()
{
    Preview preview;
    // The frame geometry is only settled once the window has been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(preview.dialog.get()));
    const QRect screen = preview.owner.screen()->availableGeometry();
    // Not the strip of its size hint: the whole screen, which holds an A4 page at 100 %.
    QCOMPARE(preview.dialog->frameGeometry(), screen);
    QVERIFY(preview.dialog->windowState() & Qt::WindowMaximized);
    // Custom zoom at factor 1.0, with both fit actions unchecked, means the page is shown at its
    // real size, not fitted.
    QCOMPARE(preview.pages()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    QCOMPARE(preview.pages()->zoomFactor(), 1.0);
    QVERIFY(!preview.action("fitPageAction")->isChecked());
    QVERIFY(!preview.action("fitWidthAction")->isChecked());
    QCOMPARE(preview.pages()->pageCount(), 2);
    QCOMPARE(preview.pages()->orientation(), QPageLayout::Portrait);
}

void TestPlatformLayer::previewShowsOnlyItsButtons()
{
    Preview preview;
    const QStringList expected = {
        // zoom
        "fitWidthAction", "fitPageAction", "QComboBox", "zoomOutAction", "zoomInAction",
        // page navigator
        "firstPageAction", "previousPageAction", "QWidget", "nextPageAction", "lastPageAction",
        // one page or thumbnails of all pages
        "singleModeAction", "overviewModeAction",
        "printAction", "fullScreenAction", "closeAction"};
    QCOMPARE(shownToolbar(*preview.toolbar()), expected);
    QCOMPARE(preview.action("printAction")->text(), QStringLiteral("Stampa"));
    QCOMPARE(preview.action("overviewModeAction")->text(), QStringLiteral("Miniature"));

    // No page set-up, no orientation and no facing pages, under any name.
    for (QAction* action : preview.toolbar()->actions()) {
        if (action->isVisible()) {
            const QString text = action->text();
            QVERIFY2(!text.contains(QLatin1String("setup"), Qt::CaseInsensitive), qPrintable(text));
            QVERIFY2(text != QLatin1String("Portrait") && text != QLatin1String("Landscape"), qPrintable(text));
            QVERIFY2(!text.contains(QLatin1String("facing"), Qt::CaseInsensitive), qPrintable(text));
        }
    }
    // No two separators side by side, none at the ends.
    bool lastWasSeparator = true;
    for (QAction* action : preview.toolbar()->actions()) {
        if (action->isVisible()) {
            QVERIFY(!(lastWasSeparator && action->isSeparator()));
            lastWasSeparator = action->isSeparator();
        }
    }
    QVERIFY(!lastWasSeparator);
}

void TestPlatformLayer::previewFullScreenAndClose()
{
    Preview preview;
    QVERIFY(QTest::qWaitForWindowExposed(preview.dialog.get()));
    // Each view mode action is triggered and its effect on the preview widget checked, in both
    // directions.
    preview.action("overviewModeAction")->trigger();
    QCOMPARE(preview.pages()->viewMode(), QPrintPreviewWidget::AllPagesView);
    preview.action("singleModeAction")->trigger();
    QCOMPARE(preview.pages()->viewMode(), QPrintPreviewWidget::SinglePageView);

    preview.action("fullScreenAction")->trigger();
    QVERIFY(preview.dialog->windowState() & Qt::WindowFullScreen);
    // A second trigger leaves full screen again: the action is a toggle.
    preview.action("fullScreenAction")->trigger();
    QVERIFY(!(preview.dialog->windowState() & Qt::WindowFullScreen));

    preview.action("closeAction")->trigger();
    QVERIFY(!preview.dialog->isVisible());
    QCOMPARE(preview.dialog->result(), int(QDialog::Rejected));
}

void TestPlatformLayer::inputBoxAnswers()
{
    TestPlatform platform;
    // Answers are used one per box, in order: a text, a cancel given as nullopt, and an empty
    // text, which must come back distinct from a cancel.
    platform.inputAnswers = {QStringLiteral("3"), std::nullopt, QString()};
    const auto ask = [] {
        return Platform::askText(nullptr, QStringLiteral("Numero copie da stampare"), QStringLiteral("Copie:"),
                                 QStringLiteral("1"));
    };
    QCOMPARE(ask(), std::optional<QString>(QStringLiteral("3")));
    QCOMPARE(ask(), std::optional<QString>());
    QCOMPARE(ask(), std::optional<QString>(QString()));
    // With no answer left the box is confirmed as it opened.
    QCOMPARE(ask(), std::optional<QString>(QStringLiteral("1")));
    // All four boxes were recorded, including the one that found no answer left.
    QCOMPARE(platform.inputs.size(), 4);
    QCOMPARE(platform.inputs.first().caption, QStringLiteral("Numero copie da stampare"));
    QCOMPARE(platform.inputs.first().prompt, QStringLiteral("Copie:"));
    QCOMPARE(platform.inputs.first().preset, QStringLiteral("1"));
}

QTEST_MAIN(TestPlatformLayer)
#include "tst_platform.moc"
