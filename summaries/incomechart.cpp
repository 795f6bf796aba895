/*
 * Draws the monthly income chart with QPainter on any device, so the window and the printer share
 * one routine. paintIncomeChart draws a title band at the top and a foot band at the bottom. It
 * then has paintLegend draw the legend, or only measure it when there are no points, and gives the
 * rest of the area to paintBars or paintPie. Every pen width, gap and offset scales with one unit
 * taken from the area's diagonal. chartPoints turns twelve sums into points in the order of
 * Months, which is also the order of bars, slices and legend entries.
 */
#include "summaries/incomechart.h"

#include "common/core/numbertext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Index is the month minus one; chartPoints pairs sums[i] with Months[i].
constexpr ChartMonth Months[12] = {
    {"01", "Gennaio", "memGennaio", 0xFFFF0000},     {"02", "Febbraio", "memFebbraio", 0xFF0000FF},
    {"03", "Marzo", "memMarzo", 0xFFFFE4C4},         {"04", "Aprile", "memAprile", 0xFFFF00FF},
    {"05", "Maggio", "memMaggio", 0xFFC0DCC0},       {"06", "Giugno", "memGiugno", 0xFFFFFF00},
    {"07", "Luglio", "memLuglio", 0xFF00FF00},       {"08", "Agosto", "memAgosto", 0xFFC0C0C0},
    {"09", "Settembre", "memSettembre", 0xFFF0FBFF}, {"10", "Ottobre", "memOttobre", 0xFF87CEEB},
    {"11", "Novembre", "memNovembre", 0xFF800000},   {"12", "Dicembre", "memDicembre", 0xFF008000},
};

// Faces turned away from the viewer are darker, so the same colour reads as a solid.
constexpr int TopShade = 115;
// QColor::darker takes a percentage: 145 divides the brightness by 1.45 and 115 by 1.15, so a
// bar's side is darker than its top.
constexpr int SideShade = 145;
const QColor Frame(0x40, 0x40, 0x40);
const QColor Wall(0xF4, 0xF4, 0xF4);
const QColor MarkBack(0xFF, 0xFF, 0xE1);

QFont chartFont(double pointSize, bool bold)
{
    // setPointSizeF keeps fractional sizes such as the header's title and foot sizes.
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// Draws `text` centred on `centre`, in the painter's font; returns its box.
QRectF drawCentred(QPainter& painter, const QPointF& centre, const QString& text)
{
    // Metrics of the painter's device rather than the screen, so boxes are measured at the
    // printer's resolution when printing.
    const QFontMetricsF metrics(painter.font(), painter.device());
    QRectF box(0, 0, metrics.horizontalAdvance(text) + 2, metrics.height());
    box.moveCenter(centre);
    painter.drawText(box, Qt::AlignCenter, text);
    return box;
}

// A value mark: the number in a small framed box centred on `centre`.
void drawMark(QPainter& painter, const QPointF& centre, double value, double unit)
{
    // Leaves the painter's pen black and its brush MarkBack; callers that draw afterwards set
    // their own.
    const QString text = FloatToStr(value);
    const QFontMetricsF metrics(painter.font(), painter.device());
    QRectF box(0, 0, metrics.horizontalAdvance(text) + 4 * unit, metrics.height() + unit);
    box.moveCenter(centre);
    painter.setPen(QPen(Frame, unit * 0.5));
    painter.setBrush(MarkBack);
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, text);
}

// A round step of about a fifth of the range: 1, 2 or 5 times a power of ten.
double axisStep(double range)
{
    // Example: range 130 gives rough 26 and power 10; 1×10 and 2×10 fall short, 5×10 = 50 is
    // returned. Range 37 gives rough 7.4 and power 1; no factor reaches 7.4, so 10 is returned.
    // Needs range > 0, which paintBars ensures.
    const double rough = range / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10 * power;
}

void paintBars(QPainter& painter, const QRectF& plot, const QList<ChartPoint>& points, double unit)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double labelHeight = metrics.height() * 1.4;
    // Both ends start at zero, so the zero line is always inside the axis and bars grow from it;
    // all-positive values keep low at 0.
    double low = 0;
    double high = 0;
    for (const ChartPoint& point : points) {
        low = std::min(low, point.value);
        high = std::max(high, point.value);
    }
    // Equal values, such as twelve zero months, would give a zero range, which would break the log
    // in axisStep and the division in yOf.
    if (high == low) {
        high = low + 1;
    }
    const double step = axisStep(high - low);
    // Snaps outward to whole steps: values from 0 to 130 with step 50 give an axis from 0 to 150.
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;

    // The axis strip is as wide as the longer end label plus the width of "-00".
    const double axisWidth = metrics.horizontalAdvance(FloatToStr(std::max(std::abs(low), high)) + QStringLiteral("-00"));
    // The front is split into one slot per point plus half a slot, shared as a quarter-slot margin
    // at each end. For example, 12 points divide the width by 12.5.
    const double slot = (plot.width() - axisWidth) / (std::max<qsizetype>(points.size(), 1) + 0.5);
    const double depth = slot * 0.3;
    const QPointF back(depth, -depth);
    // The front leaves room for the depth at the top and right where the wall recedes, one label
    // height above for the marks and one below for the month labels.
    const QRectF front(plot.left() + axisWidth, plot.top() + depth + labelHeight, plot.width() - axisWidth - depth,
                       plot.height() - depth - 2 * labelHeight);
    // Maps low to the front's bottom and high to its top.
    const auto yOf = [&](double value) { return front.bottom() - (value - low) / (high - low) * front.height(); };

    // The back wall and floor, with the grid on the wall.
    painter.setPen(QPen(Frame, unit * 0.5));
    painter.setBrush(Wall);
    // The wall, floor and left side are drawn first so the bars paint over them.
    painter.drawRect(front.translated(back));
    painter.drawPolygon(QPolygonF{front.bottomLeft(), front.bottomLeft() + back, front.bottomRight() + back,
                                  front.bottomRight()});
    painter.drawPolygon(QPolygonF{front.topLeft(), front.topLeft() + back, front.bottomLeft() + back,
                                  front.bottomLeft()});
    // The half-step tolerance keeps the top grid line when the repeated additions drift just past
    // high.
    for (double value = low; value <= high + step / 2; value += step) {
        const double y = yOf(value);
        painter.setPen(QPen(Frame, unit * 0.3, Qt::DotLine));
        painter.drawLine(QPointF(front.left(), y) + back, QPointF(front.right(), y) + back);
        // Each grid line also runs along the left side, from the front edge back to the wall.
        painter.drawLine(QPointF(front.left(), y), QPointF(front.left(), y) + back);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(plot.left(), y - metrics.height() / 2, axisWidth - 2 * unit, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, FloatToStr(value));
    }

    // Bars span from their value to zero, so negative months hang below the zero line;
    // normalized() at the face puts their corners in order.
    const double zero = yOf(0);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const ChartPoint& point = points.at(i);
        // Example: with slot 80, bar 0 starts 20 + 8 = 28 past the front's left and is 48 wide.
        const double left = front.left() + slot * (0.25 + i) + slot * 0.1;
        const double width = slot * 0.6;
        const double barDepth = depth * 0.7;
        const QPointF offset(barDepth, -barDepth);
        const QRectF face = QRectF(QPointF(left, yOf(point.value)), QPointF(left + width, zero)).normalized();
        painter.setPen(QPen(Frame, unit * 0.3));
        // Top, then right side, then the front face, so the face covers the seams of the other
        // two.
        painter.setBrush(point.colour.darker(TopShade));
        painter.drawPolygon(QPolygonF{face.topLeft(), face.topLeft() + offset, face.topRight() + offset, face.topRight()});
        painter.setBrush(point.colour.darker(SideShade));
        painter.drawPolygon(QPolygonF{face.topRight(), face.topRight() + offset, face.bottomRight() + offset,
                                      face.bottomRight()});
        painter.setBrush(point.colour);
        painter.drawRect(face);

        painter.setPen(Qt::black);
        drawCentred(painter, QPointF(left + width / 2, front.bottom() + labelHeight / 2), point.label);
        // A non-negative value has its mark above the top face, raised by the bar's depth. A
        // negative one has its mark below the bar. The half-depth shift centres it over the whole
        // solid.
        const double markY = point.value < 0 ? face.bottom() + metrics.height() : face.top() - barDepth - metrics.height() / 2;
        drawMark(painter, QPointF(left + width / 2 + barDepth / 2, markY), point.value, unit);
    }
}

void paintPie(QPainter& painter, const QRectF& plot, const QList<ChartPoint>& points, double unit)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    double total = 0;
    for (const ChartPoint& point : points) {
        // Slices are sized by magnitude, so a negative month still gets a slice, while its mark
        // shows the signed value.
        total += std::abs(point.value);
    }
    // The pie is twice as wide as tall. Its width leaves 12 text heights across for the side
    // marks, and 4 text heights down plus the rim.
    const double width = std::min(plot.width() - 12 * metrics.height(), (plot.height() - 4 * metrics.height()) * 1.8);
    const double height = width / 2;
    const double depth = width * 0.07;
    QRectF top(0, 0, width, height);
    // Raised by half the depth so the top face and the rim below it stay centred in the plot.
    top.moveCenter(plot.center() - QPointF(0, depth / 2));

    const auto slices = [&](const QRectF& ellipse, bool side) {
        // With an all-zero total there are no proportions, so a plain wall-coloured disc stands
        // in.
        if (total == 0) {
            painter.setBrush(side ? Wall.darker(SideShade) : Wall);
            painter.drawEllipse(ellipse);
            return;
        }
        // Qt's pie angles are in sixteenths of a degree, counter-clockwise from three o'clock;
        // 90×16 starts the first slice at twelve.
        double start = 90.0 * 16;
        for (const ChartPoint& point : points) {
            const double span = std::abs(point.value) / total * 360.0 * 16;
            painter.setBrush(side ? point.colour.darker(SideShade) : point.colour);
            painter.drawPie(ellipse, int(std::lround(start)), int(std::lround(span)));
            start += span;
        }
    };
    // The rim: the pie repeated downwards in its darker colours, about forty layers thick whatever
    // the resolution, then the top face over it.
    painter.setPen(Qt::NoPen);
    // Example: depth 70 with unit 1 gives layers 1.75 apart, so 40 layers. A shallower pie hits
    // the half-unit floor and gets fewer layers. They run from the deepest up, so each nearer
    // layer covers the one before.
    const double layer = std::max(unit * 0.5, depth / 40);
    for (double drop = depth; drop > 0; drop -= layer) {
        slices(top.translated(0, drop), true);
    }
    painter.setPen(QPen(Frame, unit * 0.3));
    slices(top, false);

    if (total == 0) {
        return;
    }
    // Same sweep as the slices but in degrees, converted to radians for the trigonometry.
    double start = 90.0;
    for (const ChartPoint& point : points) {
        const double span = std::abs(point.value) / total * 360.0;
        // Zero months get no mark.
        if (span > 0) {
            const double middle = (start + span / 2) * std::numbers::pi / 180;
            // Marks sit on an ellipse 3 text heights wider and 1.5 taller than the pie; y is
            // negated because device y grows downwards. Marks on the lower half drop by the depth
            // to clear the rim.
            const QPointF centre = top.center()
                + QPointF(std::cos(middle) * (width / 2 + 3 * metrics.height()),
                          -std::sin(middle) * (height / 2 + 1.5 * metrics.height()) + (std::sin(middle) < 0 ? depth : 0));
            drawMark(painter, centre, point.value, unit);
        }
        start += span;
    }
}

// The legend at the bottom: its title, then a swatch and the label of every point, in as few rows
// as the width allows. Returns the height it took.
double paintLegend(QPainter& painter, const QRectF& area, const QList<ChartPoint>& points, double unit, bool measureOnly)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString legendTitle = QString::fromUtf8(IncomeChart::legendTitle);
    const double swatch = metrics.height() * 0.8;
    double entryWidth = 0;
    for (const ChartPoint& point : points) {
        entryWidth = std::max(entryWidth, metrics.horizontalAdvance(point.label));
    }
    // Every entry is as wide as the widest label plus the swatch and 6 units, so the columns line
    // up.
    entryWidth += swatch + 6 * unit;
    const double titleWidth = metrics.horizontalAdvance(legendTitle) + 6 * unit;
    // Example: area 1000 wide, title 100 and entries 150 give (900 − 100) / 150 → 5 per row, so 12
    // points take 3 rows. At least one entry per row even when it does not fit.
    const int perRow = std::max(1, int((area.width() * 0.9 - titleWidth) / entryWidth));
    const int rows = std::max<int>(1, (int(points.size()) + perRow - 1) / perRow);
    const double rowHeight = metrics.height() * 1.3;
    const double height = rows * rowHeight + 2 * unit;
    // With no points the caller only measures, which still reserves one row.
    if (measureOnly) {
        return height;
    }
    // The box is only as wide as the columns in use: 3 points with room for 5 make a 3-column box.
    const int columns = std::min<int>(perRow, std::max<int>(1, int(points.size())));
    const double boxWidth = titleWidth + columns * entryWidth + 4 * unit;
    // Centred across the area with its bottom on the area's bottom, which the caller puts on top
    // of the foot band.
    const QRectF box(area.center().x() - boxWidth / 2, area.bottom() - height, boxWidth, height);
    painter.setPen(QPen(Frame, unit * 0.3));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(box.left() + 2 * unit, box.top() + unit, titleWidth, rowHeight), Qt::AlignVCenter, legendTitle);
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Entries fill row by row: entry i goes to column i % perRow of row i / perRow.
        const double x = box.left() + 2 * unit + titleWidth + (i % perRow) * entryWidth;
        const double y = box.top() + unit + (i / perRow) * rowHeight;
        painter.setPen(QPen(Frame, unit * 0.3));
        painter.setBrush(points.at(i).colour);
        painter.drawRect(QRectF(x, y + (rowHeight - swatch) / 2, swatch, swatch));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + swatch + 2 * unit, y, entryWidth - swatch, rowHeight), Qt::AlignVCenter,
                         points.at(i).label);
    }
    return height;
}

} // namespace

std::span<const ChartMonth, 12> chartMonths()
{
    return Months;
}

QList<ChartPoint> chartPoints(const std::array<double, 12>& sums)
{
    QList<ChartPoint> points;
    for (std::size_t month = 0; month < sums.size(); ++month) {
        // The sum goes through its label's text and back, as the window keeps it.
        const double rounded = Rounder(StrToFloat(FloatToStr(sums[month])).value_or(0), 0);
        const double shown = StrToFloat(FloatToStr(rounded)).value_or(0);
        points.append({QString::fromUtf8(Months[month].label), shown, QColor::fromRgba(Months[month].colour)});
    }
    return points;
}

void paintIncomeChart(QPainter& painter, const QRectF& area, const QList<ChartPoint>& points, ChartStyle style)
{
    // Paired with restore at the end, so the fonts, pens and antialiasing set here do not reach
    // the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // One unit is a thousandth of the area's diagonal, so pens and gaps keep their look on a
    // window and on a printed page.
    const double unit = std::hypot(area.width(), area.height()) / 1000;
    // Example: a 1000×750 area has a diagonal of 1250, so one unit is 1.25 device units.
    painter.fillRect(area, Qt::white);

    painter.setFont(chartFont(IncomeChart::titlePointSize, true));
    painter.setPen(QColor::fromRgba(IncomeChart::titleColour));
    const double titleHeight = QFontMetricsF(painter.font(), painter.device()).height() * 1.5;
    painter.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight), Qt::AlignCenter,
                     QString::fromUtf8(IncomeChart::title));

    painter.setFont(chartFont(IncomeChart::footPointSize, true));
    painter.setPen(QColor::fromRgba(IncomeChart::footColour));
    const double footHeight = QFontMetricsF(painter.font(), painter.device()).height() * 1.5;
    painter.drawText(QRectF(area.left(), area.bottom() - footHeight, area.width(), footHeight), Qt::AlignCenter,
                     QString::fromUtf8(IncomeChart::foot));

    // Legend, axis labels, month labels and marks all use this 8-point font.
    painter.setFont(chartFont(8, false));
    const QRectF aboveFoot(area.left(), area.top(), area.width(), area.height() - footHeight);
    // The legend gets only the area above the foot band. With no points it is measured and not
    // drawn, so the plot keeps the same size either way.
    const double legendHeight = paintLegend(painter, aboveFoot, points, unit, points.isEmpty());
    // 10 units of margin at each side; the plot's height loses the title, foot and legend bands
    // and 6 units more.
    const QRectF plot(area.left() + 10 * unit, area.top() + titleHeight, area.width() - 20 * unit,
                      area.height() - titleHeight - footHeight - legendHeight - 6 * unit);
    if (!points.isEmpty()) {
        if (style == ChartStyle::Bars) {
            paintBars(painter, plot, points, unit);
        } else {
            paintPie(painter, plot, points, unit);
        }
    }
    painter.restore();
}
