#include "shell/windowstyle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void makeFixedWindow(QWidget* window, const QString& caption, const QSize& size)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setWindowTitle(caption);
    window->setFixedSize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size);
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}
