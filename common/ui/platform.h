#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QPrintPreviewDialog;
class QPrinter;
class QUrl;
class QWidget;

// The one seam between the forms and the desktop: every modal box and input box, fresh dialog,
// file and print dialog, preview, desktop open and sound goes through the installed Backend, so
// that tests can answer a box, drive a dialog and see what would have been opened without
// anything blocking.
namespace Platform {

// Warning, Error and Information show OK and Cancel (the answer is not used); Plain shows OK;
// Question shows Yes and No.
enum class BoxKind { Warning, Error, Information, Plain, Question };

class Backend
{
public:
    virtual ~Backend() = default;
    // Returns false only for a Question answered No.
    virtual bool showMessage(QWidget* parent, BoxKind kind, const QString& text) = 0;
    // Runs a fresh dialog modally until it closes.
    virtual void execDialog(QDialog* dialog) = 0;
    // Hands a path or address to the desktop; the target is one argument, never a shell line.
    virtual void openOnDesktop(const QString& target) = 0;
    // An existing file to open; empty when cancelled or failed.
    virtual QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder) = 0;
    // The print dialog; false when cancelled.
    virtual bool choosePrinter(QPrinter* printer, QWidget* parent) = 0;
    // A modal print-preview window that draws its pages through `paint`.
    virtual void showPrintPreview(QPrinter* printer, QWidget* parent,
                                  const std::function<void(QPrinter*)>& paint) = 0;
    // An input box: caption, prompt and the text it starts with; the text given, or nothing when
    // cancelled.
    virtual std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& prompt,
                                           const QString& preset) = 0;
    // Plays a sound file once from its start; a missing or unplayable file is silent.
    virtual void playSound(const QString& path) = 0;
    // Stops the sound playing, if any.
    virtual void stopSound() = 0;
};

// What the desktop opener receives for a target: a mailto:, http: or https: address as the URL it
// reads as (blanks and other characters a URL cannot hold are percent-encoded, escapes already
// there are kept), anything else as the local file or folder of exactly that path.
QUrl desktopUrl(const QString& target);

// The desktop implementation used by the program.
std::unique_ptr<Backend> makeDesktopBackend();
// The one preview window of every card and document, built but not yet shown: it covers the
// screen of `parent` and shows the pages at 100 %, with print, zoom, full screen, thumbnails, the
// page navigator and close; no page set-up and no orientation, as each document fixes its own.
std::unique_ptr<QPrintPreviewDialog> buildPrintPreview(QPrinter* printer, QWidget* parent);
// Installs a backend (the program at start, a test for its run); the previous one is released.
void install(std::unique_ptr<Backend> backend);
Backend& backend();

void warning(QWidget* parent, const QString& text);
void error(QWidget* parent, const QString& text);
void information(QWidget* parent, const QString& text);
void plain(QWidget* parent, const QString& text);
// True unless the answer is No.
bool question(QWidget* parent, const QString& text);
std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& prompt,
                               const QString& preset);

QDateTime now();
QDate today();
// The executable's folder, with its trailing separator: where every data file lives.
QString dataFolder();
QString dataPath(const QString& fileName);

}

// Creates a fresh dialog owned by `owner`, lets `setup` fill its controls, shows it modally
// and frees it. Nothing is read back from the dialog afterwards.
template <typename Dialog, typename Setup>
void FreshDialog(QWidget* owner, Setup&& setup)
{
    auto* dialog = new Dialog(owner);
    setup(*dialog);
    Platform::backend().execDialog(dialog);
    delete dialog;
}

template <typename Dialog>
void FreshDialog(QWidget* owner)
{
    FreshDialog<Dialog>(owner, [](Dialog&) {});
}
