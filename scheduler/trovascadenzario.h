#pragma once

#include "common/ui/criteriasearch.h"

// The schedule search over the year file the scheduler card has open. A pick loads the entry into
// the scheduler card when the caller tag is "Scadenzario" (capital S: the pickers' "scadenzario"
// fills only the customer or staff fields of the card).
class TfrmTrovaScadenzario : public CriteriaSearch
{
    Q_OBJECT

public:
    explicit TfrmTrovaScadenzario(QWidget* owner);
};

// The card's Trova: a fresh schedule search owned by `owner`, tagged "Scadenzario", modally.
void openScheduleSearch(QWidget* owner);
