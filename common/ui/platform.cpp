#include "common/ui/platform.h"

#include "common/core/clock.h"
#include "common/core/recordfile.h"

#include <QAudioOutput>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>

namespace Platform {
namespace {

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
        QPrintPreviewDialog preview(printer, parent);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&paint](QPrinter* target) { paint(target); });
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
        preview.exec();
    }

    void playSound(const QString& path) override
    {
        if (!m_player) {
            m_player = std::make_unique<QMediaPlayer>();
            m_output = std::make_unique<QAudioOutput>();
            m_player->setAudioOutput(m_output.get());
        }
        m_player->setSource(QUrl::fromLocalFile(path));
        m_player->play();
    }

private:
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
};

std::unique_ptr<Backend>& installed()
{
    static std::unique_ptr<Backend> current;
    return current;
}

} // namespace

QUrl desktopUrl(const QString& target)
{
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

void install(std::unique_ptr<Backend> backend)
{
    installed() = std::move(backend);
}

Backend& backend()
{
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

QDateTime now()
{
    return Clock::now();
}

QDate today()
{
    return Clock::today();
}

QString dataFolder()
{
    return ::dataFolder();
}

QString dataPath(const QString& fileName)
{
    return archivePath(fileName);
}

} // namespace Platform
