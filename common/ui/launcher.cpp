#include "common/ui/launcher.h"

#include "common/ui/platform.h"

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
    if (source && source != target) {
        source->hide();
    }
}

void showNotAvailable(QWidget* parent)
{
    Platform::information(parent, QStringLiteral(
        "Attenzione: questa funzione non \u00e8 disponibile nella presente versione del programma."));
}
