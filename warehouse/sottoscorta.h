#pragma once

#include "common/ui/resultlist.h"

// The products whose stock has fallen to their minimum level or below, compared as numbers; a
// double click loads the product into the product card, with the very writes of the product
// picker's "magazzino" pick. It reads Magazzino.pro itself when shown:
//   FreshDialog<TfrmSottoscorta>(owner);
class TfrmSottoscorta : public ListForm
{
    Q_OBJECT

public:
    explicit TfrmSottoscorta(QWidget* owner);
};
