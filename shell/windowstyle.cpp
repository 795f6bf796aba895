/*
 * Helpers that give the program's boxes a common shape: a fixed size and title, placed pictures
 * and a closing button.
 */
#include "shell/windowstyle.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

void makeFixedWindow(QWidget* window, const QString& caption, const QSize& size, Centre centre)
{
    // A dialog keeps its Dialog type, and every other widget becomes a plain top-level Window.
    const Qt::WindowFlags kind = window->windowType() == Qt::Dialog ? Qt::Dialog : Qt::Window;
    window->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setWindowTitle(caption);
    window->setFixedSize(size);
    // A dialog that has not been moved is centred on its owner when it is shown.
    if (centre == Centre::Screen) {
        // The centring uses the client size, not the frame; with no screen the window is not
        // moved.
        if (const QScreen* screen = window->screen()) {
            QRect frame(QPoint(0, 0), size);
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
    }
}

QLabel* placePicture(QWidget* parent, const char* name, const QRect& geometry, const QPixmap& picture)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setPixmap(picture);
    return label;
}

QPushButton* closeButton(QWidget* window, const QRect& geometry)
{
    auto* button = new QPushButton(QStringLiteral("Chiudi"), window);
    button->setObjectName(QStringLiteral("btnChiudi"));
    button->setGeometry(geometry);
    QObject::connect(button, &QPushButton::clicked, window, &QWidget::close);
    return button;
}
