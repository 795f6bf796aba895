/*
 * Paints the blue command buttons and the section pictures of the cards on a shared gradient tile.
 * A CommandButton with a glyph is a fixed small tile carrying a drawn navigation, check or
 * envelope sign. Without a glyph, it shows its text in bold white and sizes itself to that text.
 * Hover state, tracked through enter and leave events, lightens the tile's top, and pressing
 * lightens its bottom. sectionPicture reuses the tile for the lettered square at a section's left
 * edge.
 */
#include "common/ui/commandbutton.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor blueTop(0x3d, 0x7c, 0xc9);
const QColor blueBottom(0x1f, 0x4e, 0x8c);
const QColor blueHover(0x5a, 0x9a, 0xe6);

// The gradient runs top to bottom. Hover swaps in the lighter top colour, and pressed makes the
// bottom take the top colour, giving a flatter tile. The half-pixel inset puts the 1-pixel border
// on pixel centres inside the box.
void paintTile(QPainter& painter, const QRectF& box, bool lighter, bool pressed)
{
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, lighter ? blueHover : blueTop);
    fill.setColorAt(1, pressed ? blueTop : blueBottom);
    painter.setPen(QPen(blueBottom.darker(130), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

} // namespace

CommandButton::CommandButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // The button never takes keyboard focus, so Tab moves only among the card's edits and a click
    // does not pull focus out of the edit being typed in.
    setFocusPolicy(Qt::NoFocus);
    // Its hint is its width where there is room; a crowded bar shrinks it down to its words.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

void CommandButton::setGlyph(Glyph glyph)
{
    m_glyph = glyph;
    updateGeometry();
    update();
}

QSize CommandButton::sizeHint() const
{
    if (m_glyph != Glyph::None) {
        return {32, 28};
    }
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Preferred width is the bold text plus 24 pixels but at least 120: text 60 pixels wide gives
    // 120, and text 150 wide gives 174.
    return {qMax(120, metrics.horizontalAdvance(text()) + 24), metrics.height() + 16};
}

QSize CommandButton::minimumSizeHint() const
{
    if (m_glyph != Glyph::None) {
        return sizeHint();
    }
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The minimum is the text plus 12 pixels, so under the Preferred policy a crowded bar can
    // shrink a 60-pixel label's button to 72.
    return {metrics.horizontalAdvance(text()) + 12, metrics.height() + 16};
}

void CommandButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // The hover colour shows only on an enabled button.
    paintTile(painter, box, m_hovered && isEnabled(), isDown());
    if (m_glyph != Glyph::None) {
        drawGlyph(painter, box);
        return;
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text());
}

void CommandButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CommandButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CommandButton::drawGlyph(QPainter& painter, const QRectF& box) const
{
    // The sign is a centred square half the tile's shorter side: the 32 × 28 glyph tile gives 14
    // pixels, and the end bar offset is 2.8.
    const qreal side = qMin(box.width(), box.height()) * 0.5;
    const QRectF sign(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    // The triangle's base lies on the side it points away from, and its tip meets the sign's
    // vertical middle on the other side.
    const auto triangle = [&](qreal left, qreal right, bool pointsRight) {
        QPainterPath path;
        path.moveTo(pointsRight ? left : right, sign.top());
        path.lineTo(pointsRight ? right : left, sign.center().y());
        path.lineTo(pointsRight ? left : right, sign.bottom());
        path.closeSubpath();
        painter.drawPath(path);
    };
    const qreal bar = side * 0.2;
    switch (m_glyph) {
    case Glyph::None:
        break;
    case Glyph::First:
        // First draws a bar at the left edge and a left-pointing triangle starting one bar width
        // to its right; Last mirrors this on the right.
        painter.drawLine(QPointF(sign.left(), sign.top()), QPointF(sign.left(), sign.bottom()));
        triangle(sign.left() + bar, sign.right(), false);
        break;
    case Glyph::Previous:
        triangle(sign.left(), sign.right(), false);
        break;
    case Glyph::Next:
        triangle(sign.left(), sign.right(), true);
        break;
    case Glyph::Last:
        triangle(sign.left(), sign.right() - bar, true);
        painter.drawLine(QPointF(sign.right(), sign.top()), QPointF(sign.right(), sign.bottom()));
        break;
    case Glyph::Check: {
        painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(sign.left(), sign.center().y());
        path.lineTo(sign.left() + side * 0.4, sign.bottom());
        path.lineTo(sign.right(), sign.top());
        painter.drawPath(path);
        break;
    }
    case Glyph::Envelope: {
        painter.setBrush(Qt::NoBrush);
        const QRectF letter = sign.adjusted(-side * 0.2, side * 0.1, side * 0.2, -side * 0.1);
        painter.drawRect(letter);
        // The flap is a V from the envelope's top corners down to its centre.
        painter.drawPolyline(QPolygonF({letter.topLeft(), QPointF(letter.center().x(), letter.center().y()),
                                        letter.topRight()}));
        break;
    }
    }
}

QPixmap sectionPicture(const QString& letter, int side)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTile(painter, QRectF(0, 0, side, side), false, false);
    QFont font = painter.font();
    font.setBold(true);
    // The letter's pixel size is half the tile's side, whatever side is requested.
    font.setPixelSize(side / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, letter);
    return picture;
}
