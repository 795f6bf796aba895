#pragma once

#include "common/ui/criteriasearch.h"

// The pick of the customer lists for the customer card: the whole record and its position.
void loadIntoCustomerCard(const Record& record, int number);

// The customer search and picker over Clienti.pro. Its opener sets lblMemory to the tag of the
// form the pick fills: "clienti" (the customer card), "scadenzario" (the scheduler card),
// "registro" (the sale card) or "riepilogo" (the receipts-statement filter).
class TfrmTrovaClienti : public CriteriaSearch
{
    Q_OBJECT

public:
    explicit TfrmTrovaClienti(QWidget* owner);
};
