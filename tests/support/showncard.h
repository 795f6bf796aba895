#pragma once

// A card as the start screen shows it, for the tests of one card: a fresh form over the scripted
// platform, shown, active, on a new card, with its controls found, read and set by name.

#include "support/testplatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

template <typename Form>
struct ShownCard {
    TestPlatform platform;
    Form form;

    ShownCard()
    {
        form.show();
        QApplication::setActiveWindow(&form);
    }

    template <typename Control = QWidget>
    Control* find(const char* name) const
    {
        return form.template findChild<Control*>(QString::fromLatin1(name));
    }
    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
    QString position() const { return find<QLabel>("lblPosizione")->text(); }
    void click(const char* name) const { find<QAbstractButton>(name)->click(); }
    // The text of an edit, a combo edit or a label, put there as code would.
    void setText(const char* name, const QString& text) const
    {
        QWidget* control = find(name);
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            combo->setEditText(text);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(text);
        } else {
            qobject_cast<QLineEdit*>(control)->setText(text);
        }
    }
    // The text shown, untrimmed.
    QString text(const char* name) const
    {
        QWidget* control = find(name);
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            return combo->currentText();
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            return label->text();
        }
        return qobject_cast<QLineEdit*>(control)->text();
    }
};
