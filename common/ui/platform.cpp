/*
 * Implements the desktop backend behind the Platform seam, and the free functions that route every
 * box and input through whichever backend is installed, creating the desktop one on first use. The
 * preview window is Qt's own, with its toolbar relabelled, cleared of orientation and page set-up,
 * and given full-screen and close actions. Sounds go through a separately loaded module, whose two
 * entry points are resolved on the first sound and then kept.
 */
#include "common/ui/platform.h"

#include "common/core/clock.h"
#include "common/core/recordfile.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLibrary>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

namespace Platform {
namespace {

// Identifies one action of Qt's preview toolbar by its untranslated text and gives it the
// program's name and label.
struct PreviewAction {
    const char* qtText;   // the text Qt's preview window gives the action (before translation)
    const char* name;     // objectName
    const char* text;
};

// The toolbar of Qt's preview window as the program shows it: the zoom (with the zoom factor
// box), the page navigator (with the page number box), single page or thumbnails, and print.
const PreviewAction keptPreviewActions[] = {
    {"Fit width", "fitWidthAction", "Adatta alla larghezza"},
    {"Fit page", "fitPageAction", "Pagina intera"},
    {"Zoom out", "zoomOutAction", "Riduci"},
    {"Zoom in", "zoomInAction", "Ingrandisci"},
    {"First page", "firstPageAction", "Prima pagina"},
    {"Previous page", "previousPageAction", "Pagina precedente"},
    {"Next page", "nextPageAction", "Pagina successiva"},
    {"Last page", "lastPageAction", "Ultima pagina"},
    {"Show single page", "singleModeAction", "Pagina singola"},
    {"Show overview of all pages", "overviewModeAction", "Miniature"},
    {"Print", "printAction", "Stampa"},
};

// The page set-up and the orientation belong to the document; facing pages are no thumbnails.
const char* const hiddenPreviewActions[] = {"Portrait", "Landscape", "Show facing pages", "Page setup"};

// Comparing against Qt's translation of the text keeps the match working whichever Qt translation
// is loaded.
QString previewText(const char* qtText)
{
    return QCoreApplication::translate("QPrintPreviewDialog", qtText);
}

// Hides a separator that would stand first, last or next to another one.
void tidySeparators(QToolBar* toolbar)
{
    QAction* lastShown = nullptr;
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator()) {
            // A separator stays only right after a visible non-separator. This drops a leading
            // separator and any that follows another kept one; a trailing one is dropped after the
            // loop.
            action->setVisible(lastShown && !lastShown->isSeparator());
        }
        // Hidden actions never become lastShown, so two separators with only hidden buttons
        // between them still count as adjacent.
        if (action->isVisible()) {
            lastShown = action;
        }
    }
    if (lastShown && lastShown->isSeparator()) {
        lastShown->setVisible(false);
    }
}

void fitPreviewToolbar(QPrintPreviewDialog* preview, QToolBar* toolbar)
{
    for (QAction* action : toolbar->actions()) {
        for (const PreviewAction& kept : keptPreviewActions) {
            // An action that matches no entry keeps Qt's text and name.
            if (action->text() == previewText(kept.qtText)) {
                action->setObjectName(QString::fromLatin1(kept.name));
                action->setText(QString::fromUtf8(kept.text));
            }
        }
        for (const char* hidden : hiddenPreviewActions) {
            if (action->text() == previewText(hidden)) {
                action->setVisible(false);
            }
        }
    }
    // This separator goes in before the tidying, so it follows the same rules as Qt's own.
    toolbar->addSeparator();
    QAction* fullScreen = toolbar->addAction(preview->style()->standardIcon(QStyle::SP_TitleBarMaxButton),
                                             QStringLiteral("Schermo intero"));
    fullScreen->setObjectName(QStringLiteral("fullScreenAction"));
    fullScreen->setCheckable(true);
    // Toggling adds or removes only the full-screen flag, so the maximised state set by
    // buildPrintPreview survives.
    QObject::connect(fullScreen, &QAction::toggled, preview, [preview](bool on) {
        preview->setWindowState(on ? preview->windowState() | Qt::WindowFullScreen
                                   : preview->windowState() & ~Qt::WindowFullScreen);
    });
    QAction* close = toolbar->addAction(preview->style()->standardIcon(QStyle::SP_DialogCloseButton),
                                        QStringLiteral("Chiudi"));
    close->setObjectName(QStringLiteral("closeAction"));
    // Rejecting the dialog ends its exec in showPrintPreview.
    QObject::connect(close, &QAction::triggered, preview, &QDialog::reject);
    tidySeparators(toolbar);
}

class DesktopBackend : public Backend
{
public:
    bool showMessage(QWidget* parent, BoxKind kind, const QString& text) override
    {
        QMessageBox box(parent);
        box.setText(text);
        box.setWindowTitle(QStringLiteral(" Morvane"));
        switch (kind) {
        case BoxKind::Warning:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case BoxKind::Error:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case BoxKind::Information:
            box.setIcon(QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case BoxKind::Plain:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case BoxKind::Question:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        }
        // Only No counts as a refusal; OK, Cancel and Yes all return true.
        return box.exec() != QMessageBox::No;
    }

    void execDialog(QDialog* dialog) override { dialog->exec(); }

    void openOnDesktop(const QString& target) override
    {
        // QDesktopServices starts the desktop opener with an argument list, never through a shell.
        QDesktopServices::openUrl(desktopUrl(target));
    }

    QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder);
    }

    bool choosePrinter(QPrinter* printer, QWidget* parent) override
    {
        QPrintDialog dialog(printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    void showPrintPreview(QPrinter* printer, QWidget* parent,
                          const std::function<void(QPrinter*)>& paint) override
    {
        // The preview is owned here and destroyed when this call returns. It therefore never
        // paints after paint goes out of scope, and capturing paint by reference is enough.
        const std::unique_ptr<QPrintPreviewDialog> preview = buildPrintPreview(printer, parent);
        QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(),
                         [&paint](QPrinter* target) { paint(target); });
        preview->exec();
    }

    std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& prompt,
                                   const QString& preset) override
    {
        QInputDialog box(parent);
        box.setInputMode(QInputDialog::TextInput);
        box.setWindowTitle(caption);
        box.setLabelText(prompt);
        box.setTextValue(preset);
        if (box.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return box.textValue();
    }

    void playSound(const QString& path) override
    {
        // Stopping first means a new sound cuts off the one playing, so at most one plays at a
        // time.
        stopSound();
        // A missing file plays nothing and says nothing; one the player cannot decode is as silent.
        if (!QFileInfo(path).isFile() || !loadSoundModule()) {
            return;
        }
        m_play(path);
    }

    void stopSound() override
    {
        if (m_stop) {
            m_stop();
        }
    }

private:
    // The player is a module beside the executable (platformsound.cpp), loaded by the first sound:
    // the multimedia libraries would take a tenth of the start-up, and most runs play nothing.
    bool loadSoundModule()
    {
        // Both entry points are resolved together and then cached. A failed load leaves both null,
        // so the next sound tries again and warns again.
        if (!m_play) {
            // QLibrary adds the platform's library suffix to the bare name. Destroying this object
            // does not unload the library, so the resolved pointers stay usable.
            QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/morvane_sound"));
            const auto play = reinterpret_cast<void (*)(const QString&)>(module.resolve("morvanePlaySound"));
            const auto stop = reinterpret_cast<void (*)()>(module.resolve("morvaneStopSound"));
            if (!play || !stop) {
                qWarning("The sound player is not installed: %s", qPrintable(module.errorString()));
                return false;
            }
            m_play = play;
            m_stop = stop;
        }
        return true;
    }

    void (*m_play)(const QString& path) = nullptr;
    void (*m_stop)() = nullptr;
};

// A function-local static holds the installed backend: empty until the first install or backend()
// call, and released at program exit.
std::unique_ptr<Backend>& installed()
{
    static std::unique_ptr<Backend> current;
    return current;
}

} // namespace

QUrl desktopUrl(const QString& target)
{
    // Only these three prefixes, in any letter case, make an address. Everything else, relative
    // paths included, becomes a local-file URL.
    const bool isAddress = target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
        || target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    // Tolerant: a web search for "Bosch GSR 12" must open, and a strict parse refuses the blanks.
    return isAddress ? QUrl(target, QUrl::TolerantMode) : QUrl::fromLocalFile(target);
}

std::unique_ptr<Backend> makeDesktopBackend()
{
    return std::make_unique<DesktopBackend>();
}

std::unique_ptr<QPrintPreviewDialog> buildPrintPreview(QPrinter* printer, QWidget* parent)
{
    auto preview = std::make_unique<QPrintPreviewDialog>(printer, parent);
    preview->setWindowTitle(QStringLiteral(" Morvane - Anteprima di stampa"));
    auto* toolbar = preview->findChild<QToolBar*>();
    fitPreviewToolbar(preview.get(), toolbar);
    // The window's own zoom box sets 100 % and turns the fitting off, so that the zoom actions
    // and the box agree with the page shown.
    auto* zoom = toolbar->findChild<QComboBox*>();
    // Going through -1 makes the next index a real change even if 100% was already current, so the
    // box signals it and the window applies the zoom.
    zoom->setCurrentIndex(-1);
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("100%")));
    // Without a window manager a maximised state alone leaves the window at its size hint, a strip.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The geometry is set before the maximised flag, so the window covers the screen's available
    // area even where the flag alone would leave it small.
    preview->setGeometry(screen->availableGeometry());
    preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
    return preview;
}

void install(std::unique_ptr<Backend> backend)
{
    // The previous backend is destroyed at this assignment, so a reference taken earlier from
    // backend() must not be used afterwards.
    installed() = std::move(backend);
}

Backend& backend()
{
    // The first call without an installed backend installs the desktop one, so a test has to
    // install its own before any box or dialog is reached.
    if (!installed()) {
        installed() = makeDesktopBackend();
    }
    return *installed();
}

void warning(QWidget* parent, const QString& text)
{
    backend().showMessage(parent, BoxKind::Warning, text);
}

void error(QWidget* parent, const QString& text)
{
    backend().showMessage(parent, BoxKind::Error, text);
}

void information(QWidget* parent, const QString& text)
{
    backend().showMessage(parent, BoxKind::Information, text);
}

void plain(QWidget* parent, const QString& text)
{
    backend().showMessage(parent, BoxKind::Plain, text);
}

bool question(QWidget* parent, const QString& text)
{
    return backend().showMessage(parent, BoxKind::Question, text);
}

std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& prompt,
                               const QString& preset)
{
    return backend().askText(parent, caption, prompt, preset);
}

QDateTime now()
{
    // Time and the data folder come from the core layer, so forms asking Platform see the same
    // values as the core code.
    return Clock::now();
}

QDate today()
{
    return Clock::today();
}

QString dataFolder()
{
    // The qualified name calls the global dataFolder; unqualified, this function would call
    // itself.
    return ::dataFolder();
}

QString dataPath(const QString& fileName)
{
    return archivePath(fileName);
}

} // namespace Platform
