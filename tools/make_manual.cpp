// Renders the user manual Guida.pdf from the program's own help texts, so the manual and the
// help viewer never disagree: make_manual <output pdf>. Runs with QT_QPA_PLATFORM=offscreen.
#include "shell/overviewhelp.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

QString manualHtml()
{
    // Builds one HTML page: the title, then for each help text an h2 heading and its paragraphs,
    // all escaped so that markup characters in the texts print literally.
    QString html = QStringLiteral(
        "<html><body style=\"font-family: 'DejaVu Sans', sans-serif; font-size: 11pt;\">"
        "<h1 style=\"color: #1F5F8B;\">Morvane</h1>"
        "<p style=\"font-size: 14pt;\">Guida all'utilizzo del software</p>");
    for (const HelpText& help : HelpTexts::manual()) {
        html += QStringLiteral("<h2 style=\"color: crimson; margin-top: 18pt;\">%1</h2>").arg(help.title.toHtmlEscaped());
        for (const QString& paragraph : help.paragraphs) {
            html += QStringLiteral("<p align=\"justify\">%1</p>").arg(paragraph.toHtmlEscaped());
        }
    }
    return html + QStringLiteral("</body></html>");
}

} // namespace

int main(int argc, char* argv[])
{
    // Created before anything else because QTextDocument and QPdfWriter need a GUI application to
    // lay out and draw text.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_manual <output pdf>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("Morvane - Guida all'utilizzo del software"));
        writer.setCreator(QStringLiteral("Morvane"));
        QTextDocument document;
        document.setHtml(manualHtml());
        document.print(&writer);
    }
    // QTextDocument::print returns nothing, so an empty or missing output file is the only sign of
    // failure.
    if (QFile(path).size() == 0) {
        std::fprintf(stderr, "make_manual: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
