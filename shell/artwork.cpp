/*
 * Draws every picture of the program with QPainter onto pixmaps at run time. Canvas pairs a pixmap
 * with a painter already begun on it and ends the painter when the picture is taken. tile() passes
 * that painter to one draw function per kind, each working in fixed coordinates inside TileSize.
 * icon(), mark() and banner() instead scale their measures from the size they are given, and
 * banner() embeds mark().
 */
#include "shell/artwork.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace Artwork {
namespace {

// Shared palette: Blue fills captions and the Info icon, DeepBlue and Sky bound the mark and
// banner gradients, and Paper and Accent recur across tiles and icons.
const QColor Blue(0x1F, 0x5F, 0x8B);
const QColor DeepBlue(0x12, 0x3E, 0x5E);
const QColor Sky(0x48, 0x8A, 0xA9);
const QColor Paper(0xF7, 0xF4, 0xEC);
const QColor Accent(0xE0, 0x8A, 0x1E);

// pixmap is declared before painter, so it exists before the constructor body starts painting on
// it, and it outlives the painter when the Canvas is destroyed.
struct Canvas {
    QPixmap pixmap;
    QPainter painter;

    explicit Canvas(const QSize& size, const QColor& fill = Qt::transparent) : pixmap(size)
    {
        // The fill comes before begin(). The default transparent fill leaves see-through whatever
        // the drawing does not cover, such as rounded corners.
        pixmap.fill(fill);
        painter.begin(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
    }
    QPixmap finish()
    {
        painter.end();
        return pixmap;
    }
};

QFont boldFont(int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Rounded by 10 px and drawn without an outline. It leaves the gradient as the brush, so each draw
// function sets its own brush and pen afterwards.
void tileBackground(QPainter& p, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(0, 0, 0, TileSize.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(QRectF(QPointF(0, 0), TileSize), 10, 10);
}

// Draws head and shoulders around `at`. The head has radius 17*scale and is centred 38*scale above
// it. The body closes under a curve that ends 34*scale to either side and 40*scale below; at scale
// 1.15 the head radius is 19.55.
void person(QPainter& p, QPointF at, qreal scale, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(at + QPointF(0, -38 * scale), 17 * scale, 17 * scale);
    QPainterPath body;
    body.moveTo(at + QPointF(-34 * scale, 40 * scale));
    body.cubicTo(at + QPointF(-34 * scale, -12 * scale), at + QPointF(34 * scale, -12 * scale),
                 at + QPointF(34 * scale, 40 * scale));
    body.closeSubpath();
    p.drawPath(body);
}

void drawClienti(QPainter& p)
{
    tileBackground(p, QColor(0x6F, 0xB3, 0xD6), QColor(0x2C, 0x6E, 0x96));
    // An address card with two people in front of it.
    p.setPen(QPen(DeepBlue, 2));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(150, 34, 130, 90), 8, 8);
    p.setPen(QPen(QColor(0x9A, 0xB4, 0xC8), 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(168, 56 + i * 18), QPointF(262 - (i % 2) * 24, 56 + i * 18));
    }
    person(p, QPointF(92, 116), 1.15, QColor(0xFF, 0xFF, 0xFF, 235));
    person(p, QPointF(150, 132), 0.85, QColor(0xFF, 0xD8, 0x9B));
}

void drawAgenti(QPainter& p)
{
    tileBackground(p, QColor(0x8C, 0xC6, 0x8F), QColor(0x3A, 0x80, 0x4B));
    person(p, QPointF(155, 124), 1.3, Paper);
    // A headset over the head.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(DeepBlue, 7, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are in sixteenths of a degree, so this band runs from 20° over the top to 160°.
    p.drawArc(QRectF(122, 44, 66, 60), 20 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(DeepBlue);
    p.drawRoundedRect(QRectF(116, 62, 14, 26), 5, 5);
    p.drawRoundedRect(QRectF(180, 62, 14, 26), 5, 5);
    p.setPen(QPen(DeepBlue, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(126, 70, 56, 44), 200 * 16, 110 * 16);
    p.setBrush(Accent);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(168, 113), 6, 6);
}

void drawMagazzino(QPainter& p)
{
    tileBackground(p, QColor(0xE9, 0xC2, 0x7A), QColor(0xA8, 0x6F, 0x2A));
    // A stack of boxes on a shelf.
    const QColor box(0xC9, 0x8B, 0x45);
    // Three boxes stand on the shelf with their bottoms at y 152 (96+56 and 106+46), and a fourth
    // sits across the first two.
    const QRectF boxes[] = {{70, 96, 70, 56}, {144, 96, 70, 56}, {218, 106, 46, 46}, {106, 40, 70, 56}};
    for (const QRectF& r : boxes) {
        p.setPen(QPen(QColor(0x6B, 0x40, 0x14), 2));
        p.setBrush(box.lighter(120));
        p.drawRect(r);
        p.setPen(QPen(Paper, 4));
        // A strip down the middle covering 45% of the height; for the first box it runs at x 105
        // from y 96 to 121.2.
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + r.height() * 0.45));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5A, 0x3A, 0x1A));
    p.drawRect(QRectF(50, 152, 230, 10));
}

void drawScadenzario(QPainter& p)
{
    tileBackground(p, QColor(0xE8, 0x8F, 0x8F), QColor(0xA5, 0x3A, 0x3A));
    // A calendar page with one day circled.
    const QRectF page(90, 30, 132, 128);
    p.setPen(QPen(QColor(0x70, 0x20, 0x20), 2));
    p.setBrush(Paper);
    p.drawRoundedRect(page, 8, 8);
    p.setBrush(QColor(0xC0, 0x39, 0x2B));
    p.drawRoundedRect(QRectF(page.left(), page.top(), page.width(), 28), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9A, 0x9A, 0x9A));
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            p.drawRect(QRectF(page.left() + 12 + col * 23, page.top() + 40 + row * 21, 14, 12));
        }
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Accent, 4));
    // Circles the cell at row 2, column 2 of the grid: its centre is x 90+12+46+7 = 155, y
    // 30+40+42+6 = 118.
    p.drawEllipse(QPointF(page.left() + 12 + 2 * 23 + 7, page.top() + 40 + 2 * 21 + 6), 14, 13);
}

void drawRegistro(QPainter& p)
{
    tileBackground(p, QColor(0xB2, 0x9D, 0xD9), QColor(0x5E, 0x46, 0x94));
    // An open ledger with a euro sign.
    p.setPen(QPen(QColor(0x3A, 0x28, 0x60), 2));
    p.setBrush(Paper);
    QPainterPath left;
    left.moveTo(155, 50);
    left.cubicTo(130, 36, 90, 36, 64, 46);
    left.lineTo(64, 150);
    left.cubicTo(90, 140, 130, 140, 155, 154);
    left.closeSubpath();
    p.drawPath(left);
    // Translating by 310 and then mirroring maps x to 310 − x, so the spine at 155 stays in place
    // and the left edge at 64 lands at 246.
    QTransform mirror;
    mirror.translate(310, 0);
    mirror.scale(-1, 1);
    p.drawPath(mirror.map(left));
    p.setPen(QPen(QColor(0xB0, 0xA8, 0xC8), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        p.drawLine(QPointF(78, 66 + i * 15), QPointF(140, 66 + i * 15));
    }
    p.setPen(QColor(0x3A, 0x28, 0x60));
    p.setFont(boldFont(64));
    p.drawText(QRectF(160, 44, 90, 100), Qt::AlignCenter, QStringLiteral("\u20AC"));
}

void drawStatistiche(QPainter& p)
{
    tileBackground(p, QColor(0x7F, 0xCF, 0xC8), QColor(0x2B, 0x85, 0x7E));
    // Bars rising to the right and a pie.
    const int heights[] = {40, 62, 54, 86, 104};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i % 2 ? Paper : QColor(0xFF, 0xE0, 0x8A));
        p.drawRect(QRectF(48 + i * 28, 152 - heights[i], 20, heights[i]));
    }
    p.setBrush(QColor(0x1E, 0x5A, 0x55));
    p.drawRect(QRectF(40, 152, 150, 4));
    const QRectF pie(200, 56, 84, 84);
    p.setBrush(Paper);
    // The three slices cover the whole circle: 90° to 310° in Paper, 310° to 30° in Accent shifted
    // 4 right and 3 up, and 30° to 90° in the third colour.
    p.drawPie(pie, 90 * 16, 220 * 16);
    p.setBrush(Accent);
    p.drawPie(pie.translated(4, -3), 310 * 16, 80 * 16);
    p.setBrush(QColor(0x1E, 0x5A, 0x55));
    p.drawPie(pie, 30 * 16, 60 * 16);
}

void iconDisc(QPainter& p, int size, const QColor& colour)
{
    // The outline width scales with the icon (2 px at size 32), and the disc is inset by 1 px so
    // that a 2 px stroke stays on the canvas.
    p.setPen(QPen(Qt::white, size / 16.0));
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
}

void iconLetter(QPainter& p, int size, const QString& letter)
{
    p.setPen(Qt::white);
    p.setFont(boldFont(size * 3 / 5));
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, letter);
}

} // namespace

QPixmap tile(Tile kind)
{
    Canvas canvas(TileSize);
    switch (kind) {
    case Tile::Clienti: drawClienti(canvas.painter); break;
    case Tile::Agenti: drawAgenti(canvas.painter); break;
    case Tile::Magazzino: drawMagazzino(canvas.painter); break;
    case Tile::Scadenzario: drawScadenzario(canvas.painter); break;
    case Tile::Registro: drawRegistro(canvas.painter); break;
    case Tile::Statistiche: drawStatistiche(canvas.painter); break;
    }
    return canvas.finish();
}

QPixmap caption(const QString& text)
{
    Canvas canvas(CaptionSize);
    QPainter& p = canvas.painter;
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(QPointF(0, 0), CaptionSize), 5, 5);
    p.setPen(Qt::white);
    p.setFont(boldFont(17));
    p.drawText(QRectF(QPointF(0, 0), CaptionSize), Qt::AlignCenter, text.toUpper());
    return canvas.finish();
}

QPixmap icon(Icon kind, int size)
{
    Canvas canvas(QSize(size, size));
    QPainter& p = canvas.painter;
    switch (kind) {
    case Icon::Info:
        iconDisc(p, size, Blue);
        iconLetter(p, size, QStringLiteral("i"));
        break;
    case Icon::Guida:
        iconDisc(p, size, QColor(0x2E, 0x8B, 0x57));
        iconLetter(p, size, QStringLiteral("?"));
        break;
    case Icon::Copyright:
        iconDisc(p, size, QColor(0x6A, 0x5A, 0xCD));
        iconLetter(p, size, QStringLiteral("\u00A9"));
        break;
    case Icon::Esci: {
        iconDisc(p, size, QColor(0xC0, 0x39, 0x2B));
        // The power symbol: an open ring and a bar.
        const qreal r = size * 0.26;
        const QPointF c(size / 2.0, size / 2.0 + size * 0.03);
        p.setPen(QPen(Qt::white, size / 10.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Starting at 120° and turning 300° leaves a 60° gap centred on the top. The bar, running
        // from 1.35 r to 0.2 r above the centre, passes through that gap.
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 120 * 16, 300 * 16);
        p.drawLine(QPointF(c.x(), c.y() - r * 1.35), QPointF(c.x(), c.y() - r * 0.2));
        break;
    }
    case Icon::Pdf: {
        // A page with a folded corner and a red band.
        const qreal w = size * 0.74;
        // The page is 74% of the icon wide and centred; its top right corner is cut from 70% of
        // its width down to 28% of the height.
        const qreal x = (size - w) / 2;
        QPainterPath page;
        page.moveTo(x, 1);
        page.lineTo(x + w * 0.7, 1);
        page.lineTo(x + w, size * 0.28);
        page.lineTo(x + w, size - 1);
        page.lineTo(x, size - 1);
        page.closeSubpath();
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC0, 0x1B, 0x1B));
        const QRectF band(1, size * 0.48, size - 2, size * 0.3);
        p.drawRect(band);
        p.setPen(Qt::white);
        p.setFont(boldFont(qMax(6, int(size * 0.24))));
        p.drawText(band, Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    }
    case Icon::Lock: {
        p.setPen(QPen(DeepBlue, size / 12.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The shackle is the top half of an ellipse, with legs reaching down to 45% of the height;
        // the body starts at 44%.
        p.drawArc(QRectF(size * 0.28, size * 0.08, size * 0.44, size * 0.5), 0, 180 * 16);
        p.drawLine(QPointF(size * 0.28, size * 0.33), QPointF(size * 0.28, size * 0.45));
        p.drawLine(QPointF(size * 0.72, size * 0.33), QPointF(size * 0.72, size * 0.45));
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawRoundedRect(QRectF(size * 0.16, size * 0.44, size * 0.68, size * 0.5), size * 0.08, size * 0.08);
        p.setBrush(DeepBlue);
        p.drawEllipse(QPointF(size * 0.5, size * 0.64), size * 0.07, size * 0.07);
        p.drawRect(QRectF(size * 0.47, size * 0.66, size * 0.06, size * 0.16));
        break;
    }
    }
    return canvas.finish();
}

QPixmap textPicture(const QString& text, int pixelSize, const QColor& colour)
{
    const QFont font = boldFont(pixelSize);
    // Adding four pixels each way makes room for the shadow, which is drawn 2 px down and to the
    // right.
    const QSize size = QFontMetrics(font).size(Qt::TextSingleLine, text) + QSize(4, 4);
    Canvas canvas(size);
    QPainter& p = canvas.painter;
    p.setFont(font);
    // A soft shadow keeps white text readable on the light end of the gradient.
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(QRect(QPoint(2, 2), size), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    return canvas.finish();
}

QPixmap mark(int size)
{
    Canvas canvas(QSize(size, size));
    QPainter& p = canvas.painter;
    QLinearGradient gradient(0, 0, 0, size);
    gradient.setColorAt(0, Sky);
    gradient.setColorAt(1, DeepBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.2, size * 0.2);
    QPainterPath m;
    // An open path of four strokes: up from the bottom left, down to the middle, up again and
    // down. Round joins soften its three corners.
    m.moveTo(size * 0.2, size * 0.78);
    m.lineTo(size * 0.2, size * 0.24);
    m.lineTo(size * 0.5, size * 0.56);
    m.lineTo(size * 0.8, size * 0.24);
    m.lineTo(size * 0.8, size * 0.78);
    p.setPen(QPen(Qt::white, size * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(m);
    return canvas.finish();
}

QPixmap banner(const QSize& size, const QString& text)
{
    Canvas canvas(size);
    QPainter& p = canvas.painter;
    QLinearGradient gradient(0, 0, size.width(), 0);
    gradient.setColorAt(0, DeepBlue);
    gradient.setColorAt(1, Sky);
    p.fillRect(QRect(QPoint(0, 0), size), gradient);
    // The mark takes three quarters of the height, and the margin centres it vertically: at height
    // 80 the mark is 60 and the margin 10.
    const int markSize = size.height() * 3 / 4;
    const int margin = (size.height() - markSize) / 2;
    p.drawPixmap(margin, margin, mark(markSize));
    p.setPen(Qt::white);
    p.setFont(boldFont(size.height() * 2 / 5));
    // The text starts after the mark and two margins and keeps one margin at the right. At 600 by
    // 80 it spans x 80 to 590, in 32 px type.
    p.drawText(QRect(markSize + 2 * margin, 0, size.width() - markSize - 3 * margin, size.height()),
               Qt::AlignVCenter | Qt::AlignLeft, text);
    return canvas.finish();
}

void paintVerticalGradient(QWidget* widget, const QColor& top, const QColor& bottom)
{
    // A QPainter on a widget may only be opened inside its paintEvent, so this must be called from
    // there; the gradient spans the widget's height at that moment.
    QPainter p(widget);
    QLinearGradient gradient(0, 0, 0, widget->height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(widget->rect(), gradient);
}

}
