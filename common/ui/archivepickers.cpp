/*
 * Keeps one function pointer per ArchivePicker, indexed by the enum's value; open calls it, or
 * shows the not-available notice while none is set.
 */
#include "common/ui/archivepickers.h"

#include "common/ui/launcher.h"

#include <array>

namespace {

std::array<ArchivePickers::Opener, 3> openers = {};

ArchivePickers::Opener& openerOf(ArchivePicker picker)
{
    // at() throws for a value past the three slots.
    return openers.at(static_cast<size_t>(picker));
}

} // namespace

void ArchivePickers::install(ArchivePicker picker, Opener open)
{
    openerOf(picker) = open;
}

bool ArchivePickers::installed(ArchivePicker picker)
{
    return openerOf(picker) != nullptr;
}

void ArchivePickers::open(QWidget* owner, ArchivePicker picker, const QString& text)
{
    if (const Opener open = openerOf(picker)) {
        open(owner, text);
    } else {
        showNotAvailable(owner);
    }
}
