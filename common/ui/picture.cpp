/*
 * Makes a label act as a button. It emits pressed and released for the left button, and clicked
 * only when the release falls inside it. LinkText recolours itself from these signals and passes
 * on the clicks of the pictures tied to it.
 */
#include "common/ui/picture.h"

#include <QMouseEvent>

ClickablePicture::ClickablePicture(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

ClickablePicture::ClickablePicture(const QString& name, const QPixmap& picture, QWidget* parent)
    : ClickablePicture(parent)
{
    setObjectName(name);
    setPicture(picture);
}

void ClickablePicture::setPicture(const QPixmap& picture)
{
    setPixmap(picture);
    // The device-independent size keeps a high-DPI pixmap at its logical size rather than its
    // pixel count.
    setFixedSize(picture.deviceIndependentSize().toSize());
}

void ClickablePicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit pressed();
    }
    // Every press is accepted, including those of other buttons, so none reaches the parent
    // widget.
    event->accept();
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    emit released();
    // A release outside the picture still emits released, which restores a link's colour, but
    // gives no click.
    if (rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

const QColor LinkText::Colour(0x00, 0x00, 0x8B);
const QColor LinkText::PressedColour(0xFF, 0xA5, 0x00);

LinkText::LinkText(const QString& name, const QString& text, QWidget* parent) : ClickablePicture(parent)
{
    setObjectName(name);
    setText(text);
    QFont linkFont(QStringLiteral("Tahoma"));
    linkFont.setPointSize(14);
    linkFont.setUnderline(true);
    setFont(linkFont);
    setColour(Colour);
    tie(this);
    // A click leaves the link dark blue, however it came about.
    connect(this, &ClickablePicture::clicked, this, [this] { setColour(Colour); });
}

void LinkText::tie(ClickablePicture* picture)
{
    connect(picture, &ClickablePicture::pressed, this, [this] { setColour(PressedColour); });
    connect(picture, &ClickablePicture::released, this, [this] { setColour(Colour); });
    // The link's own clicked is not connected to itself, since that would re-emit it endlessly.
    if (picture != this) {
        connect(picture, &ClickablePicture::clicked, this, &ClickablePicture::clicked);
    }
}

void LinkText::setColour(const QColor& colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}
