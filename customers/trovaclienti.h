#pragma once

#include "common/ui/criteriasearch.h"

// The customer search and picker over Clienti.pro. Its opener sets lblMemory to its tag; a pick
// fills the form that accepts that tag from the customer picker: "clienti" (the customer card),
// "scadenzario" (the scheduler card), "registro" (the sale card) or "riepilogo" (the
// receipts-statement filter).
class TfrmTrovaClienti : public CriteriaSearch
{
    Q_OBJECT

public:
    explicit TfrmTrovaClienti(QWidget* owner);
};
