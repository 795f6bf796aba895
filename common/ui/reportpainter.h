#pragma once

#include "common/core/checkedwrite.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QWidget;

// The one report painter of the program. A report is a list of prepared pages; each page is a
// list of objects placed in millimetres from the top left corner of the printable area (inside
// the margins), as the templates are designed. The same pages are painted onto a printer, the
// print preview, a PDF file or an image, always scaled from millimetres to the target, with font
// sizes in points of the sheet whatever the device resolution.
namespace Report {

// Report designs store lengths in 1/96 inch.
constexpr double unitsPerMm = 96.0 / 25.4;
constexpr double mmFromUnits(double units) { return units / unitsPerMm; }

struct Font {
    QString family;
    double points = 10;
    bool bold = false;
    // Guides the choice of a substitute when the family is not installed.
    QFont::StyleHint hint = QFont::SansSerif;
};

struct Item {
    enum class Kind { Text, Shape, Line, Picture, Drawing };
    Kind kind = Kind::Text;
    // Left, top, width, height. A line runs from the top left corner to the bottom right one.
    QRectF mm;
    QString text;
    Font font;
    QColor ink = Qt::black;
    QColor fill;                    // invalid: not filled
    bool frame = false;             // thin black outline
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool arrows = false;            // a line with an arrow head at each end
    // A line of a banded text block is cut at its sides only: its descenders may reach into the
    // space of the line below, as in one block of text.
    bool blockLine = false;
    QImage picture;
    // A drawing paints itself into the device rectangle it is given (charts).
    std::function<void(QPainter&, const QRectF&)> draw;
};

// One line of text, no word wrap, clipped by its box inside the design's small inner gap.
Item text(const QRectF& mm, const QString& text, const Font& font, const QColor& ink = Qt::black,
          const QColor& fill = QColor(), Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);
// A rectangle with a thin black outline, filled when `fill` is valid.
Item shape(const QRectF& mm, const QColor& fill = QColor());
Item line(const QPointF& fromMm, const QPointF& toMm, bool arrows = false);
Item picture(const QRectF& mm, const QImage& image);
Item drawing(const QRectF& mm, std::function<void(QPainter&, const QRectF&)> draw);

struct PageSetup {
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginMm = 10;

    QSizeF sheetMm() const;         // the sheet as it lies, orientation applied
    QSizeF printableMm() const;
    QPageLayout layout() const;     // the sheet without margins: the painter's origin is its corner
};

using Page = QList<Item>;

// A horizontal band of a banded report, stacked below the previous one. Its objects stand at
// millimetres from the band's top left corner. A band with `lines` holds a text block whose lines
// stand one below the other at `linePitchMm`, each drawn as `lineLook` (its left, width, top of
// the first line, font and ink); such a band may split between two lines and continue on the next
// page, and whatever of its height is left below the last line follows that line.
struct Band {
    double heightMm = 0;
    QList<Item> items;
    QStringList lines;
    Item lineLook;
    double linePitchMm = 0;
};

// Page breaking: a band that does not fit below the previous one starts a new page (a band taller
// than a whole page starts one and is cut at its foot); a band with lines moves on to the next
// page line by line. Always at least one page.
QList<Page> layoutBands(const PageSetup& setup, const QList<Band>& bands);

struct Document {
    PageSetup setup;
    QList<Page> pages;
    QString name;                   // the report's name: job name and PDF title
    QString subject;                // PDF only
    QString author;                 // PDF author and creator, print job creator
};

// Paints a prepared page into `sheet`, the device rectangle that stands for the whole sheet; the
// scale is the same across and down, so a sheet of another shape is not distorted.
void paintPage(QPainter& painter, const QRectF& sheet, const PageSetup& setup, const Page& page);

// Paints every page onto a printer or PDF writer that was given the document's page layout.
// False when the device cannot be painted or a new page cannot be started.
bool paintDocument(QPagedPaintDevice& device, const Document& document);

// Print and preview go through the platform's print dialog and preview window. A cancelled print
// dialog prints nothing and says nothing; a printer or preview that cannot be painted shows an
// error box.
void print(QWidget* parent, const Document& document);
void preview(QWidget* parent, const Document& document);
// Writes the PDF as a whole, with the title, author and subject in its document information,
// through a checked write: an existing file is replaced only once the new one is on disk and read
// back equal, Failed means the previous file is as it was, and NewFileMayStand that the new one may
// have taken its place all the same (no box: the caller says what failed).
CheckedWriteResult writePdf(const Document& document, const QString& path);

}
