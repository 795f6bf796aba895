#pragma once

#include <QString>
#include <QWidget>

// A label or button of a summary form with its objectName and its text (UTF-8).
template <typename Control>
Control* namedControl(QWidget* parent, const char* name, const char* text)
{
    auto* control = new Control(QString::fromUtf8(text), parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
