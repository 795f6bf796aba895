/*
 * Keeps one dialog maker per EntryDialog value in a file-level table. install stores a maker and
 * installed reports whether one is set. open makes the dialog through the maker, writes each fill
 * into its named control, runs it modally through the platform backend and deletes it on return.
 */
#include "common/ui/entrydialogs.h"

#include "common/ui/launcher.h"
#include "common/ui/platform.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <memory>
#include <stdexcept>

namespace {

// One maker for each value of EntryDialog.
std::array<EntryDialogs::Maker, 6> makers = {};

EntryDialogs::Maker& makerOf(EntryDialog dialog)
{
    // at() throws std::out_of_range for a value past the table's six slots instead of reading
    // outside it.
    return makers.at(static_cast<size_t>(dialog));
}

void fillControl(QDialog& dialog, const EntryDialogs::Fill& fill)
{
    const QString name = QString::fromLatin1(fill.control);
    QWidget* control = dialog.findChild<QWidget*>(name);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(fill.text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable()) {
        combo->setEditText(fill.text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(fill.text);
    } else {
        throw std::logic_error(QStringLiteral("%1 has no edit, combo edit or label %2")
                                   .arg(dialog.metaObject()->className(), name)
                                   .toStdString());
    }
}

}

void EntryDialogs::install(EntryDialog dialog, Maker make)
{
    makerOf(dialog) = make;
}

bool EntryDialogs::installed(EntryDialog dialog)
{
    return makerOf(dialog) != nullptr;
}

void EntryDialogs::open(QWidget* owner, EntryDialog dialog, std::span<const Fill> fills)
{
    const Maker make = makerOf(dialog);
    if (!make) {
        doorNotInstalled("EntryDialogs::open");
    }
    // The unique_ptr deletes the dialog when open returns or when a fill throws, so a dialog whose
    // fill fails is never shown.
    std::unique_ptr<QDialog> shown(make(owner));
    for (const Fill& fill : fills) {
        fillControl(*shown, fill);
    }
    Platform::backend().execDialog(shown.get());
}
