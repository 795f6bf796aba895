#pragma once

#include "common/ui/criteriasearch.h"

// The product search and picker over Magazzino.pro. Its opener sets lblMemory to its tag; a pick
// fills the form that accepts that tag from the product picker: "magazzino" (the product card,
// the whole record with its position) or "riepilogo" (the receipts-statement filter, the code).
//   FreshDialog<TfrmTrovaMagazzino>(owner, [](TfrmTrovaMagazzino& d) { d.lblMemory->setText("magazzino"); });
class TfrmTrovaMagazzino : public CriteriaSearch
{
    Q_OBJECT

public:
    explicit TfrmTrovaMagazzino(QWidget* owner);
};
