/*
 * Holds the one set of openers the shell installs and forwards each open call to the matching
 * function, ending the program through doorNotInstalled when that function was never set.
 */
#include "common/ui/archivedialogs.h"

#include "common/ui/launcher.h"

namespace ArchiveDialogs {

namespace {

Openers& installed()
{
    static Openers openers;
    return openers;
}

} // namespace

void install(Openers openers)
{
    // A later install replaces all three openers at once, including any left empty.
    installed() = std::move(openers);
}

void openCheck(QWidget* owner, Check check, const QString& text)
{
    if (!installed().check) {
        doorNotInstalled("ArchiveDialogs::openCheck");
    }
    installed().check(owner, check, text);
}

void openAttachments(QWidget* owner, const QString& tag, const AttachmentSlots& attached)
{
    if (!installed().attachments) {
        doorNotInstalled("ArchiveDialogs::openAttachments");
    }
    installed().attachments(owner, tag, attached);
}

void openPicker(QWidget* owner, Picker picker, const QString& tag)
{
    if (!installed().picker) {
        doorNotInstalled("ArchiveDialogs::openPicker");
    }
    installed().picker(owner, picker, tag);
}

}
