#pragma once

#include "common/ui/resultlist.h"

// The customers whose card is flagged "Da ricontattare", listed with their open issues; a double
// click loads the customer into the customer card.
class TfrmRicontatta : public ListForm
{
    Q_OBJECT

public:
    explicit TfrmRicontatta(QWidget* owner);
};
