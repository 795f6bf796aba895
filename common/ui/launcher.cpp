/*
 * Keeps the start screen in a guarded pointer, which reads back as null once that widget is
 * destroyed, and swaps forms by showing the target before hiding the source.
 */
#include "common/ui/launcher.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> startScreen;
}

void setLauncher(QWidget* screen)
{
    startScreen = screen;
}

QWidget* launcher()
{
    return startScreen;
}

void ReturnToLauncher(QWidget* form)
{
    swapForms(form, startScreen);
}

void swapForms(QWidget* source, QWidget* target)
{
    if (target) {
        target->show();
    }
    // Swapping a form with itself leaves it shown.
    if (source && source != target) {
        source->hide();
    }
}

void doorNotInstalled(const char* door)
{
    qFatal("The door %s was never installed: start-up installs every door before any form opens one", door);
}
