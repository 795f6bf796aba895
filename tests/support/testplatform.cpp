#include "support/testplatform.h"

#include "common/core/clock.h"
#include "common/core/recordfile.h"
#include "shell/guida.h"

#include <QDialog>
#include <QPrinter>

namespace {

class ScriptedBackend : public Platform::Backend
{
public:
    explicit ScriptedBackend(TestPlatform& script) : m_script(script) {}

    bool showMessage(QWidget*, Platform::BoxKind kind, const QString& text) override
    {
        m_script.boxes.append({kind, text});
        if (kind != Platform::BoxKind::Question || m_script.answers.empty()) {
            return true;
        }
        const bool answer = m_script.answers.front();
        m_script.answers.pop_front();
        return answer;
    }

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
        ++m_script.previewsShown;
        redirect(printer);
        paint(printer);
    }

    void playSound(const QString& path) override { m_script.sounds.append(path); }

private:
    void redirect(QPrinter* printer)
    {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_script.dataPath(QStringLiteral("printed-%1.pdf").arg(++m_printed)));
    }

    TestPlatform& m_script;
    int m_printed = 0;
};

} // namespace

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
    Platform::install(nullptr);
    Clock::freeze(QDateTime());
    setDataFolder(QString());
}

QString TestPlatform::dataFolder() const
{
    return m_folder.path() + QLatin1Char('/');
}

QString TestPlatform::dataPath(const QString& fileName) const
{
    return dataFolder() + fileName;
}

QStringList TestPlatform::boxTexts() const
{
    QStringList texts;
    for (const Box& box : boxes) {
        texts.append(box.text);
    }
    return texts;
}
