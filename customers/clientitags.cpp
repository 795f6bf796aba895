#include "customers/clientitags.h"

#include "common/ui/callertags.h"
#include "customers/clienti.h"

void acceptCustomerCardTags(TfrmClienti* card)
{
    // A pick is the whole record with its position, the check box and the hidden labels included.
    CallerTags::accept(card, CallerDialog::CustomerPicker, "clienti",
                       [card](const Record& record, int number) { card->loadRecord(record, number); });
    CallerTags::acceptAttachments(card, "clienti",
                                  [card](const AttachmentSlots& attached) { card->setAttachments(attached); });
}
