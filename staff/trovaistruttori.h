#pragma once

#include "common/ui/criteriasearch.h"

// The staff search and picker over Dipendenti.pro. Its opener sets lblMemory to its tag; a pick
// fills the form that accepts that tag from the staff picker: "istruttori" (the staff card, whole
// record and position), "scadenzario" (the scheduler's agent) or "scadenzario_op" (the scheduler's
// telephone operator).
class TfrmTrovaIstruttori : public CriteriaSearch
{
    Q_OBJECT

public:
    explicit TfrmTrovaIstruttori(QWidget* owner);
};

// Opens a fresh staff search owned by `owner`, with `tag` as its caller tag, modally.
void openStaffSearch(QWidget* owner, const QString& tag);
