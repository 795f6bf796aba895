#pragma once

#include "common/ui/resultlist.h"

// The operators and agents whose contract is due for renewal on today's date, or already past
// its expiry; a double click loads the person into the staff card.
class TfrmDaRinnovare : public ListForm
{
    Q_OBJECT

public:
    explicit TfrmDaRinnovare(QWidget* owner);
};

// Opens a fresh list of contracts to renew owned by `owner`, modally.
void openContractsToRenew(QWidget* owner);
