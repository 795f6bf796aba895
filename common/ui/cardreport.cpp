/*
 * Produces the one-page printout of a record card. cardReportContent turns each row pattern into
 * text by substituting the trimmed text of the named controls. cardReportDocument places the logo,
 * title bar, up to rowCount rows and the footer on one page in millimetre coordinates. CardReport
 * stamps the current time and then prints, previews, or writes a PDF into the data folder and
 * offers to open it.
 */
#include "common/ui/cardreport.h"

#include "common/core/textroutines.h"
#include "common/ui/openurl.h"
#include "common/ui/platform.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {

// The last row starts at 24 + 10 × 23 = 254 mm and ends at 260, above the footer line at 265; rows
// past 24 are dropped.
constexpr int rowCount = 24;
const QColor darkOrange(0xFF, 0x8C, 0x00);
const QColor teal(0x00, 0x80, 0x80);

Report::Font arial(double points)
{
    return Report::Font{QStringLiteral("Arial"), points};
}

// The firm's mark: a teal tile with a white "M" over an orange base stroke, 17 x 13 mm.
QImage firmLogo()
{
    // 340 × 260 pixels keeps the 17:13 ratio of the 17 × 13 mm frame it is drawn in, so it scales
    // without distortion at 20 pixels per millimetre.
    QImage logo(340, 260, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(teal);
    painter.drawRoundedRect(QRectF(10, 10, 320, 240), 40, 40);
    painter.setBrush(darkOrange);
    painter.drawRect(QRectF(50, 200, 240, 18));
    QPainterPath mark;
    mark.moveTo(70, 180);
    mark.lineTo(70, 50);
    mark.lineTo(170, 140);
    mark.lineTo(270, 50);
    mark.lineTo(270, 180);
    // Square caps and miter joins keep the letter's ends and corners sharp.
    painter.strokePath(mark, QPen(Qt::white, 30, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    return logo;
}

QString pdfFailed(const QString& path)
{
    return QStringLiteral("Attenzione: non \u00e8 stato possibile creare il file PDF\n") + path
        + QStringLiteral("\n\nAccertarsi di possedere i privilegi di scrittura nella cartella di installazione "
                         "del programma e che il file non sia aperto in un altro programma.");
}

// Added to the error when the new PDF may have taken the earlier one's place all the same.
QString mayBeReplacedText()
{
    return QStringLiteral("\n\nIl file potrebbe comunque essere stato sostituito con quello nuovo.");
}

void exportPdf(QWidget* parent, const Report::Document& document, const QString& pdfFileName)
{
    const QString path = Platform::dataPath(pdfFileName);
    const CheckedWriteResult written = Report::writePdf(document, path);
    // Any result other than Written shows the error and returns before the open question.
    // NewFileMayStand adds a note that the old file may have been replaced anyway.
    if (written != CheckedWriteResult::Written) {
        const bool mayBeReplaced = written == CheckedWriteResult::NewFileMayStand;
        Platform::error(parent, pdfFailed(path) + (mayBeReplaced ? mayBeReplacedText() : QString()));
        return;
    }
    if (Platform::question(parent, QStringLiteral("L'esportazione della scheda in PDF \u00e8 terminata con "
                                                  "successo.\r\n\r\nSi vuole aprire il file?"))) {
        TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
    }
}

} // namespace

QString printedAtText(const QDateTime& printedAt)
{
    // The time is always in 24-hour form with seconds.
    return QStringLiteral("Stampa eseguita in data ") + dateText(printedAt.date()) + QStringLiteral(" alle ore ")
        + printedAt.time().toString(QStringLiteral("HH:mm:ss"));
}

CardReportContent cardReportContent(const QString& title, std::span<const CardRowSource> rows,
                                    const std::function<QString(const QString&)>& controlText)
{
    // Matches a brace-enclosed run of word characters (letters, digits, underscore). Anything else
    // stays literal, so "{x-y}" is printed as written. The expression is static, so it is compiled
    // once.
    static const QRegularExpression control(QStringLiteral("\\{(\\w+)\\}"));
    CardReportContent content{title, {}};
    for (const CardRowSource& source : rows) {
        const QString pattern = QString::fromUtf8(source.value);
        QString value;
        // done marks the end of the last match; the literal text between matches is copied up to
        // each match, and the tail after the last one is copied after the loop. With "{a}/{b}", a
        // = " 3 " and b = "7", the value is "3/7".
        qsizetype done = 0;
        for (const QRegularExpressionMatch& match : control.globalMatch(pattern)) {
            value += QStringView(pattern).mid(done, match.capturedStart() - done);
            value += controlText(match.captured(1)).trimmed();
            done = match.capturedEnd();
        }
        value += QStringView(pattern).mid(done);
        content.rows.append({QString::fromUtf8(source.title), value});
    }
    return content;
}

Report::Document cardReportDocument(const CardReportContent& content, const QDateTime& printedAt)
{
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment rowAlign = Qt::AlignLeft | Qt::AlignVCenter;
    Report::Page page = {
        Report::picture(QRectF(3, 3, 17, 13), firmLogo()),
        Report::text(QRectF(23, 3, 165, 9), content.title, arial(16), Qt::white, darkOrange, centred),
        Report::line(QPointF(23, 16), QPointF(188, 16)),
    };
    // Content rows beyond rowCount are left out of the page.
    for (qsizetype i = 0; i < std::min<qsizetype>(content.rows.size(), rowCount); ++i) {
        const double top = 24 + 10 * double(i);
        const CardRow& row = content.rows.at(i);
        // The title cell spans 3 to 55 mm on teal; the value spans 60 to 188 mm on no background.
        page.append(Report::text(QRectF(3, top, 52, 6), row.title, arial(9), Qt::white, teal, rowAlign));
        page.append(Report::text(QRectF(60, top, 128, 6), row.value, arial(10), Qt::black, QColor(), rowAlign));
    }
    page.append(Report::line(QPointF(3, 265), QPointF(188, 265)));
    page.append(Report::text(QRectF(3, 269, 185, 6), printedAtText(printedAt), arial(10), Qt::white, darkOrange,
                             centred));

    Report::Document document;
    document.pages = {page};
    document.name = QStringLiteral("Scheda informativa");
    document.subject = document.name;
    document.author = QStringLiteral("Brennivo");
    return document;
}

void CardReport(QWidget* parent, const CardReportContent& content, ReportOutput output, const QString& pdfFileName)
{
    // The print time is taken once, when the document is built, so preview, print and PDF all show
    // the moment of the command.
    const Report::Document document = cardReportDocument(content, Platform::now());
    switch (output) {
    case ReportOutput::Print:
        Report::print(parent, document);
        break;
    case ReportOutput::Preview:
        Report::preview(parent, document);
        break;
    case ReportOutput::Pdf:
        exportPdf(parent, document, pdfFileName);
        break;
    }
}
