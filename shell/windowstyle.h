#pragma once

#include <QSize>
#include <QString>

class QWidget;

// A fixed-size window centred on the screen with a title bar but no window buttons, so it can
// be left only through its own buttons (the password forms).
void makeFixedWindow(QWidget* window, const QString& caption, const QSize& size);
