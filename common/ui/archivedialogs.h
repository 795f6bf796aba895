#pragma once

#include "common/ui/attachments.h"

#include <QString>

#include <functional>

class QWidget;

// The dialogs of one archive that the forms of other archives open: the customer archive's four
// input checks and attached-files dialog, and the customer, staff and product pickers. An archive
// never includes another archive, so the shell installs the openers here at start-up and every
// form opens them through this door; a pick comes back through the caller-tag registry.
namespace ArchiveDialogs {

enum class Check {
    FiscalCode, // the fiscal-code button: a code of digits only goes to the VAT-number check
    VatNumber,
    CardNumber,
    Iban,
};

// A search opened as a picker, with the caller tag its opener gives it.
enum class Picker { Customers, Staff, Products };

struct Openers {
    // Opens the check owned by `owner` with `text` in its edit.
    std::function<void(QWidget* owner, Check check, const QString& text)> check;
    // Opens the attached-files dialog owned by `owner` for the card of `tag`, with its three slots.
    std::function<void(QWidget* owner, const QString& tag, const AttachmentSlots& attached)> attachments;
    // Opens the picker owned by `owner` with `tag` in its lblMemory.
    std::function<void(QWidget* owner, Picker picker, const QString& tag)> picker;
};

void install(Openers openers);

// An opener the shell never installed ends the program (doorNotInstalled, common/ui/launcher.h).
void openCheck(QWidget* owner, Check check, const QString& text);
void openAttachments(QWidget* owner, const QString& tag, const AttachmentSlots& attached);
void openPicker(QWidget* owner, Picker picker, const QString& tag);

}
