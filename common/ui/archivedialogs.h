#pragma once

#include "common/ui/attachments.h"

#include <QString>

#include <functional>

class QWidget;

// The dialogs of the customer archive that other archives' cards open too: the four input checks
// and the attached-files dialog. An archive never includes another archive, so the shell installs
// the customer archive's openers here at start-up and every card opens them through this door.
namespace ArchiveDialogs {

enum class Check {
    FiscalCode, // the fiscal-code button: a code of digits only goes to the VAT-number check
    VatNumber,
    CardNumber,
    Iban,
};

struct Openers {
    // Opens the check owned by `owner` with `text` in its edit.
    std::function<void(QWidget* owner, Check check, const QString& text)> check;
    // Opens the attached-files dialog owned by `owner` for the card of `tag`, with its three slots.
    std::function<void(QWidget* owner, const QString& tag, const AttachmentSlots& attached)> attachments;
};

void install(Openers openers);

// Before the shell installed the openers, these show the not-available notice.
void openCheck(QWidget* owner, Check check, const QString& text);
void openAttachments(QWidget* owner, const QString& tag, const AttachmentSlots& attached);

}
