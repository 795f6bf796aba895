/*
 * Lays report bands out into pages of placed items, then paints those pages on any paged device:
 * the printer, the preview window or a PDF writer. Items are placed in millimetres from the
 * printable corner, and paintPage scales them onto the device's sheet in hundredths of a
 * millimetre. print, preview and writePdf each set the device up from the document's page set-up
 * and metadata, then report a failed paint. The PDF gets its author and subject added after
 * painting, and is written only once complete.
 */
#include "common/ui/reportpainter.h"

#include "common/core/checkedwrite.h"
#include "common/core/pdfinfo.h"
#include "common/ui/platform.h"

#include <QBuffer>
#include <QLineF>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace Report {
namespace {

// Pages are painted in hundredths of a millimetre, so that font pixel sizes stay whole numbers
// without rounding away a visible part of a point on any device.
constexpr double grid = 100.0;
// A thin line is one design unit wide; text keeps the design's inner gap from its box.
constexpr double thinLineMm = 1.0 / unitsPerMm;
constexpr double gapXMm = 2.0 / unitsPerMm;
constexpr double gapYMm = 1.0 / unitsPerMm;
constexpr double arrowMm = 2.0;
// Page breaking compares sums of millimetres; this keeps a band that fits exactly on its page.
constexpr double slackMm = 1e-6;

QRectF onGrid(const QRectF& mm)
{
    // Scales every value by 100, so a box at 2, 1 mm, 273 × 5 mm becomes 200, 100, 27300 × 500.
    return QRectF(mm.left() * grid, mm.top() * grid, mm.width() * grid, mm.height() * grid);
}

QFont gridFont(const Font& font)
{
    QFont result(font.family);
    result.setStyleHint(font.hint);
    result.setBold(font.bold);
    // Points become hundredths of a millimetre: 9 points is 9 × 25.4 / 72 = 3.175 mm, so pixel
    // size 318 after rounding. No size goes below 1.
    result.setPixelSize(std::max(1, int(std::lround(font.points * 25.4 / 72.0 * grid))));
    // Any letter spacing turns ligatures off, so that "ufficio" stays six searchable letters in a
    // PDF; 1/64 of a hundredth of a millimetre per letter is the least the text layout keeps.
    result.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 64);
    return result;
}

QPen thinPen()
{
    return QPen(Qt::black, thinLineMm * grid);
}

void paintArrowHead(QPainter& painter, const QPointF& tip, const QPointF& from)
{
    // Each barb is the line from the tip back toward the other end, cut to 2 mm and turned 25
    // degrees one way or the other. The tip and the two barb ends make the filled triangle.
    QLineF back(tip, from);
    back.setLength(arrowMm * grid);
    QLineF left = back;
    left.setAngle(back.angle() + 25);
    QLineF right = back;
    right.setAngle(back.angle() - 25);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF({tip, left.p2(), right.p2()}));
}

void paintText(QPainter& painter, const Item& item, const QRectF& box)
{
    if (item.fill.isValid()) {
        painter.fillRect(box, item.fill);
    }
    if (item.frame) {
        painter.setPen(thinPen());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    const QRectF inner = box.adjusted(gapXMm * grid, gapYMm * grid, -gapXMm * grid, -gapYMm * grid);
    // A block line's box is only its pitch; a line's height above and below is room enough for
    // any font's ascenders and descenders.
    const QRectF clip = item.blockLine
        ? QRectF(inner.left(), inner.top() - box.height(), inner.width(), inner.height() + 2 * box.height())
        : inner;
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.setPen(item.ink);
    painter.setFont(gridFont(item.font));
    // TextDontClip leaves all clipping to the clip set above, and TextSingleLine keeps any line
    // breaks in the text on one line.
    painter.drawText(inner, int(item.align) | Qt::TextSingleLine | Qt::TextDontClip, item.text);
    painter.restore();
}

void paintItem(QPainter& painter, const Item& item)
{
    const QRectF box = onGrid(item.mm);
    switch (item.kind) {
    case Item::Kind::Text:
        paintText(painter, item, box);
        break;
    case Item::Kind::Shape:
        painter.setPen(thinPen());
        painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(box);
        break;
    case Item::Kind::Line:
        painter.setPen(thinPen());
        // The box runs from the start point to the end point as given, so its diagonal is the line
        // itself, in whatever direction it goes.
        painter.drawLine(box.topLeft(), box.bottomRight());
        if (item.arrows) {
            paintArrowHead(painter, box.topLeft(), box.bottomRight());
            paintArrowHead(painter, box.bottomRight(), box.topLeft());
        }
        break;
    case Item::Kind::Picture:
        painter.drawImage(box, item.picture);
        break;
    case Item::Kind::Drawing: {
        // The callback draws in device coordinates: its box goes through the current transform,
        // the transform is reset for the call, and restore brings it back.
        const QRectF device = painter.transform().mapRect(box);
        painter.save();
        painter.resetTransform();
        item.draw(painter, device);
        painter.restore();
        break;
    }
    }
}

// The printable corner of the device's sheet, in the painter's coordinates.
QRectF deviceSheet(const QPagedPaintDevice& device)
{
    const QPageLayout layout = device.pageLayout();
    const int resolution = device.logicalDpiX();
    const QRect paintable = layout.paintRectPixels(resolution);
    // With the full-page layouts set here the two corners meet and the offset is zero; a device
    // margin would shift the sheet up and left by it.
    return QRectF(layout.fullRectPixels(resolution)).translated(-paintable.topLeft());
}

void prepare(QPrinter& printer, const Document& document)
{
    printer.setDocName(document.name);
    printer.setCreator(document.author);
    printer.setPageLayout(document.setup.layout());
    // Full-page mode puts the origin at the sheet's corner, so the document's own margin is the
    // only one applied.
    printer.setFullPage(true);
}

Item placed(Item::Kind kind, const QRectF& mm)
{
    Item item;
    item.kind = kind;
    item.mm = mm;
    return item;
}

// The PDF's XMP packet, which carries the same title, author and subject as the information
// dictionary.
QByteArray xmpMetadata(const Document& document)
{
    // The three fields are HTML-escaped so that &, < and quotes cannot break the XML. The author
    // fills both the creator and the creator tool.
    return QStringLiteral(
               "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
               "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
               "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
               " xmlns:xmp='http://ns.adobe.com/xap/1.0/'>"
               "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>"
               "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%2</rdf:li></rdf:Alt></dc:description>"
               "<dc:creator><rdf:Seq><rdf:li>%3</rdf:li></rdf:Seq></dc:creator>"
               "<xmp:CreatorTool>%3</xmp:CreatorTool>"
               "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>")
        .arg(document.name.toHtmlEscaped(), document.subject.toHtmlEscaped(), document.author.toHtmlEscaped())
        .toUtf8();
}

QString printFailed()
{
    return QStringLiteral("Attenzione: non \u00e8 stato possibile stampare il documento.\n\n"
                          "Verificare che la stampante scelta sia collegata e pronta, quindi riprovare.");
}

} // namespace

Item text(const QRectF& mm, const QString& text, const Font& font, const QColor& ink, const QColor& fill,
          Qt::Alignment align)
{
    Item item = placed(Item::Kind::Text, mm);
    item.text = text;
    item.font = font;
    item.ink = ink;
    item.fill = fill;
    item.align = align;
    return item;
}

Item shape(const QRectF& mm, const QColor& fill)
{
    Item item = placed(Item::Kind::Shape, mm);
    item.fill = fill;
    item.frame = true;
    return item;
}

Item line(const QPointF& fromMm, const QPointF& toMm, bool arrows)
{
    Item item = placed(Item::Kind::Line, QRectF(fromMm, toMm));
    item.arrows = arrows;
    return item;
}

Item picture(const QRectF& mm, const QImage& image)
{
    Item item = placed(Item::Kind::Picture, mm);
    item.picture = image;
    return item;
}

Item drawing(const QRectF& mm, std::function<void(QPainter&, const QRectF&)> draw)
{
    Item item = placed(Item::Kind::Drawing, mm);
    item.draw = std::move(draw);
    return item;
}

QSizeF PageSetup::sheetMm() const
{
    const QSizeF size = QPageSize(paper).size(QPageSize::Millimeter);
    // Landscape swaps the portrait size: 210 × 297 becomes 297 × 210.
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

QSizeF PageSetup::printableMm() const
{
    // The margin comes off every side: 297 mm wide with a 10 mm margin leaves 277 mm.
    return sheetMm() - QSizeF(2 * marginMm, 2 * marginMm);
}

QPageLayout PageSetup::layout() const
{
    QPageLayout result(QPageSize(paper), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    result.setMode(QPageLayout::FullPageMode);
    return result;
}

QList<Page> layoutBands(const PageSetup& setup, const QList<Band>& bands)
{
    const double pageHeight = setup.printableMm().height();
    QList<Page> pages(1);
    double y = 0;
    const auto fits = [pageHeight](double top, double height) {
        // Anything starting at a page's top fits, so a band taller than the page stays where it is
        // instead of following an empty page. The slack keeps a band that ends exactly at the
        // page's foot.
        return top <= 0 || top + height <= pageHeight + slackMm;
    };
    for (const Band& band : bands) {
        // A band without lines moves whole to a new page when it does not fit below y. A band with
        // lines starts where it stands and breaks between its lines.
        if (band.lines.isEmpty() && !fits(y, band.heightMm)) {
            pages.append(Page());
            y = 0;
        }
        // The fixed items of a band with lines stay on the page where the band starts, however far
        // its lines go.
        for (Item item : band.items) {
            item.mm.translate(0, y);
            pages.last().append(item);
        }
        if (band.lines.isEmpty()) {
            // Capping y at the page height makes a band taller than the page push the next band
            // onto a new page.
            y = std::min(y + band.heightMm, pageHeight);
            continue;
        }
        const QRectF look = band.lineLook.mm;
        double lineTop = y + look.top();
        for (const QString& lineText : band.lines) {
            if (!fits(lineTop, band.linePitchMm)) {
                pages.append(Page());
                lineTop = 0;
            }
            Item item = band.lineLook;
            item.text = lineText;
            item.blockLine = true;
            item.mm = QRectF(look.left(), lineTop, look.width(), band.linePitchMm);
            pages.last().append(item);
            lineTop += band.linePitchMm;
        }
        // below is the band's room left after its lines. It is added after the last line, wherever
        // that falls, and counts as zero when the lines overrun the band.
        const double below = band.heightMm - look.top() - band.lines.size() * band.linePitchMm;
        y = std::min(lineTop + std::max(0.0, below), pageHeight);
    }
    return pages;
}

void paintPage(QPainter& painter, const QRectF& sheet, const PageSetup& setup, const Page& page)
{
    const QSizeF size = setup.sheetMm();
    // The smaller ratio keeps the sheet within the device in both directions. At 600 dpi one
    // millimetre is about 23.62 pixels, so each grid step is about 0.236 pixels.
    const double pixelsPerMm = std::min(sheet.width() / size.width(), sheet.height() / size.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(sheet.topLeft());
    painter.scale(pixelsPerMm / grid, pixelsPerMm / grid);
    painter.translate(setup.marginMm * grid, setup.marginMm * grid);
    for (const Item& item : page) {
        paintItem(painter, item);
    }
    painter.restore();
}

bool paintDocument(QPagedPaintDevice& device, const Document& document)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const QRectF sheet = deviceSheet(device);
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        // The device already holds the first page when painting begins, so newPage runs only
        // between pages. A refused page ends the painter and reports failure.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        paintPage(painter, sheet, document.setup, document.pages.at(i));
    }
    // An empty page list paints nothing, but still begins and ends the painter.
    return painter.end();
}

void print(QWidget* parent, const Document& document)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, document);
    if (!Platform::backend().choosePrinter(&printer, parent)) {
        return;
    }
    // A paint that fails and a printer left in its error state both give the same message. A
    // cancelled dialog above gives none.
    if (!paintDocument(printer, document) || printer.printerState() == QPrinter::Error) {
        Platform::error(parent, printFailed());
    }
}

void preview(QWidget* parent, const Document& document)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, document);
    // The window paints again whenever its page set-up changes, and once more when the user prints
    // from it; a failure is told once, after the window has closed.
    bool failed = false;
    // The lambda captures by reference; the modal window finishes all its paints before this call
    // returns, while document and failed are still alive.
    Platform::backend().showPrintPreview(&printer, parent, [&document, &failed](QPrinter* target) {
        if (!paintDocument(*target, document)) {
            failed = true;
        }
    });
    if (failed) {
        Platform::error(parent, printFailed());
    }
}

CheckedWriteResult writePdf(const Document& document, const QString& path)
{
    QBuffer content;
    // The PDF is built in memory first, so nothing reaches the path until the document information
    // is complete, and then only through the checked write.
    content.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&content);
        writer.setTitle(document.name);
        writer.setCreator(document.author);
        writer.setDocumentXmpMetadata(xmpMetadata(document));
        writer.setPageLayout(document.setup.layout());
        if (!paintDocument(writer, document)) {
            return CheckedWriteResult::Failed;
        }
    }
    // The writer fills the information dictionary with the title and the creator only; the author and
    // the subject, which readers show from there, are added after it.
    const QByteArray pdf = withDocumentInfo(content.data(), {{"Author", document.author}, {"Subject", document.subject}});
    // An empty result from adding the information counts as a failure, and nothing is written.
    return pdf.isEmpty() ? CheckedWriteResult::Failed : writeFileChecked(path, pdf);
}

} // namespace Report
