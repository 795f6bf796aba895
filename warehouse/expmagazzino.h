#pragma once

#include "common/ui/exportform.h"

// The warehouse export: every product in a grid, exported to Magazzino.xls. It reads
// Magazzino.pro itself when shown:
//   FreshDialog<TfrmExpMagazzino>(owner);
class TfrmExpMagazzino : public ExportForm
{
    Q_OBJECT

public:
    explicit TfrmExpMagazzino(QWidget* owner);
};
