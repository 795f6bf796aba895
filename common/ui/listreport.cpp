/*
 * Builds the list printout as three bands that the report layer lays out: a title bar, a data band
 * sized from the line count, and a footer with the print date. ListReport only adds today's date
 * and hands the document to the print dialog.
 */
#include "common/ui/listreport.h"

#include "common/core/textroutines.h"
#include "common/ui/platform.h"

namespace {

// Height of one text line in design units. Three lines give a block of 3 × 12.822 = 38.466 units
// and a band of 48.466 units.
constexpr double lineUnits = 12.822;
constexpr double bandPaddingUnits = 10;
const QColor slateGrey(0x70, 0x80, 0x90);

Report::Font barFont(double points)
{
    return Report::Font{QStringLiteral("Verdana"), points, true};
}

} // namespace

ListBandHeights listBandHeights(qsizetype lineCount)
{
    const double memo = double(lineCount) * lineUnits;
    return {memo, memo + bandPaddingUnits};
}

Report::Document listReportDocument(const QString& title, const QStringList& lines, const QDate& printDate)
{
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;

    Report::Band titleBand;
    titleBand.heightMm = 8;
    titleBand.items = {Report::text(QRectF(2, 1, 273, 5), title, barFont(9), Qt::white, slateGrey, centred)};

    Report::Band data;
    // The band's height minus its lines is the room layoutBands keeps below the last line, before
    // the footer.
    data.heightMm = Report::mmFromUnits(listBandHeights(lines.size()).bandUnits);
    data.lines = lines;
    // The look has no height of its own: layoutBands gives each line a box one pitch tall at that
    // line's position.
    data.lineLook = Report::text(QRectF(3, 0, 273, 0), QString(),
                                 Report::Font{QStringLiteral("Courier New"), 8, false, QFont::TypeWriter});
    data.linePitchMm = Report::mmFromUnits(lineUnits);

    Report::Band footer;
    footer.heightMm = 8;
    footer.items = {Report::text(QRectF(3, 2, 272, 5),
                                 QStringLiteral("Stampa eseguita in data ") + dateText(printDate), barFont(8),
                                 Qt::white, slateGrey, centred)};

    Report::Document document;
    document.setup.orientation = QPageLayout::Landscape;
    document.pages = Report::layoutBands(document.setup, {titleBand, data, footer});
    document.name = QStringLiteral("Riepilogo dati");
    return document;
}

void ListReport(QWidget* parent, const QString& title, const QStringList& lines)
{
    Report::print(parent, listReportDocument(title, lines, Platform::today()));
}
