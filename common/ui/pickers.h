#pragma once

#include <QString>

class QWidget;

// The pickers and checks that one archive's card opens in another archive (the sale card's
// customer search and fiscal-code check, which live with the customers). The archive that owns
// each one installs its opener when the program creates its forms, so the card never includes
// another archive.
enum class Picker { CustomerSearch };
enum class InputCheck { FiscalCode }; // a code of digits goes on to the VAT check

namespace Pickers {
// Opens the picker as a fresh dialog owned by `owner`, its caller tag set to `tag`.
using PickerOpener = void (*)(QWidget* owner, const QString& tag);
// Opens the check as a fresh dialog owned by `owner`, filled with `text` as the card holds it.
using CheckOpener = void (*)(QWidget* owner, const QString& text);

void install(Picker picker, PickerOpener open);
void install(InputCheck check, CheckOpener open);

// While nothing is installed, the not-available notice shows instead.
void open(QWidget* owner, Picker picker, const QString& tag);
void open(QWidget* owner, InputCheck check, const QString& text);
}
