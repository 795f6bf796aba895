#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QPixmap;
class QPushButton;
class QWidget;

// Where a fixed window opens: in the middle of the screen, or (a box over a form) in the middle
// of the form that opened it.
enum class Centre { Screen, Owner };

// A fixed-size window with a title bar but no window buttons, so it can be left only through
// its own buttons (the password forms, the help viewer and the information and about boxes).
// `size` is the client area.
void makeFixedWindow(QWidget* window, const QString& caption, const QSize& size, Centre centre = Centre::Screen);
// A named picture placed at `geometry` (banners, logos).
QLabel* placePicture(QWidget* parent, const char* name, const QRect& geometry, const QPixmap& picture);
// The "Chiudi" button of the boxes: it closes its window.
QPushButton* closeButton(QWidget* window, const QRect& geometry);
