#pragma once

#include <QLabel>

// A picture that acts as a button: a click is a press and a release of the left mouse button
// inside it. Pictures and link texts of the forms (tiles, corner icons, links) are built on it.
class ClickablePicture : public QLabel
{
    Q_OBJECT

public:
    explicit ClickablePicture(QWidget* parent = nullptr);
    ClickablePicture(const QString& name, const QPixmap& picture, QWidget* parent);

    // The picture, and the size of the button with it.
    void setPicture(const QPixmap& picture);

signals:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A link text: underlined Tahoma 14 in dark blue (#00008B), orange (#FFA500) while the left mouse
// button is held on it or on a picture tied to it. A tied picture's click is the link's click.
class LinkText : public ClickablePicture
{
    Q_OBJECT

public:
    static const QColor Colour;
    static const QColor PressedColour;

    LinkText(const QString& name, const QString& text, QWidget* parent);
    void tie(ClickablePicture* picture);

private:
    void setColour(const QColor& colour);
};
