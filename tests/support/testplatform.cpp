/*
 * Implements TestPlatform by installing a ScriptedBackend that keeps a reference to it. Each
 * platform call the program makes lands in the backend, which appends it to the TestPlatform's
 * public lists or counters. Where the call needs an answer, the backend takes the next one from
 * the matching queue and falls back to a fixed default when that queue is empty. The constructor
 * freezes the clock, points the data folder at the temporary folder and installs the backend and
 * the help viewer. The destructor removes the backend before resetting the clock and the folder.
 */
#include "support/testplatform.h"

#include "common/core/clock.h"
#include "common/core/recordfile.h"
#include "shell/guida.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QTest>

namespace {

// Its only state of its own is the count of printed files; everything it records or answers lives
// in the TestPlatform it refers to.
class ScriptedBackend : public Platform::Backend
{
public:
    explicit ScriptedBackend(TestPlatform& script) : m_script(script) {}

    bool showMessage(QWidget* parent, Platform::BoxKind kind, const QString& text) override
    {
        m_script.boxes.append({kind, text});
        if (m_script.boxesTakeActivation) {
            takeActivation(parent, text);
        }
        // Only a question takes from the answers queue, so a queued answer waits through any other
        // boxes. With answers {false}, an information box returns true and the next question
        // returns false. A question with the queue empty returns true.
        if (kind != Platform::BoxKind::Question || m_script.answers.empty()) {
            return true;
        }
        const bool answer = m_script.answers.front();
        m_script.answers.pop_front();
        return answer;
    }

    // No modal loop runs: without a driver the dialog comes back at once, untouched. The class
    // name is recorded first, so dialogs the driver opens are listed after the one that opened
    // them.
    void execDialog(QDialog* dialog) override
    {
        m_script.dialogClasses.append(QString::fromLatin1(dialog->metaObject()->className()));
        if (m_script.dialogDriver) {
            m_script.dialogDriver(dialog);
        }
    }

    void openOnDesktop(const QString& target) override { m_script.opened.append(target); }

    QString chooseOpenFile(QWidget*, const QString&, const QString&) override
    {
        // An empty queue gives the same empty result as a cancelled dialog.
        if (m_script.chosenFiles.empty()) {
            return QString();
        }
        const QString file = m_script.chosenFiles.front();
        m_script.chosenFiles.pop_front();
        return file;
    }

    // Printing in a test never reaches a real printer: the accepted printer writes a PDF file
    // into the temporary data folder instead.
    bool choosePrinter(QPrinter* printer, QWidget*) override
    {
        if (m_script.printerAccepted) {
            redirect(printer);
        }
        return m_script.printerAccepted;
    }

    void showPrintPreview(QPrinter* printer, QWidget*, const std::function<void(QPrinter*)>& paint) override
    {
        // A preview needs no printer choice: it always paints straight into a fresh PDF file.
        ++m_script.previewsShown;
        redirect(printer);
        paint(printer);
    }

    std::optional<QString> askText(QWidget*, const QString& caption, const QString& prompt,
                                   const QString& preset) override
    {
        m_script.inputs.append({caption, prompt, preset});
        // With no queued answer the preset comes back, as if the box were accepted unchanged; a
        // queued std::nullopt reads as a cancel.
        if (m_script.inputAnswers.empty()) {
            return preset;
        }
        const std::optional<QString> answer = m_script.inputAnswers.front();
        m_script.inputAnswers.pop_front();
        return answer;
    }

    void playSound(const QString& path) override { m_script.sounds.append(path); }

    void stopSound() override { ++m_script.soundStops; }

private:
    // A real box is shown and the helper waits until it is the active window, then hides it and
    // asks the parent's window to activate again. A failed wait fails the test and returns early,
    // so that reactivation is skipped.
    static void takeActivation(QWidget* parent, const QString& text)
    {
        QMessageBox box(parent);
        box.setText(text);
        box.show();
        QVERIFY(QTest::qWaitFor([&box] { return QApplication::activeWindow() == &box; }));
        box.hide();
        if (parent) {
            parent->window()->activateWindow();
        }
    }

    void redirect(QPrinter* printer)
    {
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The pre-increment numbers files from 1 for each backend, printed-1.pdf, printed-2.pdf
        // and so on, so later prints in one test never overwrite earlier ones.
        printer->setOutputFileName(m_script.dataPath(QStringLiteral("printed-%1.pdf").arg(++m_printed)));
    }

    TestPlatform& m_script;
    int m_printed = 0;
};

} // namespace

// The clock is frozen and the folder set before the backend goes in, so no platform call can see
// the running clock or the old folder.
TestPlatform::TestPlatform(const QDateTime& frozenNow)
{
    Clock::freeze(frozenNow);
    setDataFolder(dataFolder());
    Platform::install(std::make_unique<ScriptedBackend>(*this));
    // The program installs its help viewer at start-up; a test of one form gets the same one.
    installHelpViewer();
}

TestPlatform::~TestPlatform()
{
    // The backend is removed first, so nothing the reset triggers is recorded into a platform that
    // is being torn down.
    Platform::install(nullptr);
    Clock::freeze(QDateTime());
    setDataFolder(QString());
}

QString TestPlatform::dataFolder() const
{
    // The trailing '/' lets dataPath join a bare file name directly, giving for example the folder
    // followed by Prova.dat.
    return m_folder.path() + QLatin1Char('/');
}

QString TestPlatform::dataPath(const QString& fileName) const
{
    return dataFolder() + fileName;
}

QStringList TestPlatform::boxTexts() const
{
    // Keeps only the texts, in the order shown; the kinds are dropped.
    QStringList texts;
    for (const Box& box : boxes) {
        texts.append(box.text);
    }
    return texts;
}
