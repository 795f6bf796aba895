#pragma once

#include "common/ui/attachments.h"

#include <QString>

#include <functional>

class QWidget;

// The dialogs of the customer archive that other archives' cards open too. An archive never
// includes another archive, so the shell installs the customer archive's openers here at start-up
// and every card opens them through this door.
namespace ArchiveDialogs {

struct Openers {
    // Opens the attached-files dialog owned by `owner` for the card of `tag`, with its three slots.
    std::function<void(QWidget* owner, const QString& tag, const AttachmentSlots& attached)> attachments;
};

void install(Openers openers);

// Before the shell installed the openers, this shows the not-available notice.
void openAttachments(QWidget* owner, const QString& tag, const AttachmentSlots& attached);

}
