/*
 * Keeps one opener slot per picker and per check, indexed by the enumerator's value. install
 * overwrites the slot, and open calls whatever the slot holds, falling back to the not-available
 * notice while it is empty.
 */
#include "common/ui/pickers.h"

#include "common/ui/launcher.h"

#include <array>

namespace {

std::array<Pickers::PickerOpener, 1> pickerOpeners = {};
std::array<Pickers::CheckOpener, 1> checkOpeners = {};

Pickers::PickerOpener& openerOf(Picker picker)
{
    // at() throws std::out_of_range past the array's end, so every new enumerator needs its array
    // grown by one.
    return pickerOpeners.at(static_cast<std::size_t>(picker));
}

Pickers::CheckOpener& openerOf(InputCheck check)
{
    return checkOpeners.at(static_cast<std::size_t>(check));
}

} // namespace

void Pickers::install(Picker picker, PickerOpener open)
{
    openerOf(picker) = open;
}

void Pickers::install(InputCheck check, CheckOpener open)
{
    openerOf(check) = open;
}

void Pickers::open(QWidget* owner, Picker picker, const QString& tag)
{
    if (const PickerOpener open = openerOf(picker)) {
        open(owner, tag);
    } else {
        showNotAvailable(owner);
    }
}

void Pickers::open(QWidget* owner, InputCheck check, const QString& text)
{
    if (const CheckOpener open = openerOf(check)) {
        open(owner, text);
    } else {
        showNotAvailable(owner);
    }
}
