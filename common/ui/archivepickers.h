#pragma once

#include <QString>

class QWidget;

// The pickers and checks of another archive that a card opens with a caller tag or a text: the
// customer search, the staff search and the fiscal-code check. The shell installs each opener when
// the program creates its forms, so a card never includes another archive; the pick comes back
// through the caller-tag registry.
enum class ArchivePicker {
    CustomerSearch,  // the text is the caller tag
    StaffSearch,     // the text is the caller tag
    FiscalCodeCheck, // the text is the card's fiscal code, trimmed by the check
};

namespace ArchivePickers {
using Opener = void (*)(QWidget* owner, const QString& text);
void install(ArchivePicker picker, Opener open);
bool installed(ArchivePicker picker);
// Opens the installed picker or check owned by `owner`, modally; while none is installed, the
// not-available notice shows instead.
void open(QWidget* owner, ArchivePicker picker, const QString& text);
}
