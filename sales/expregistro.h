#pragma once

#include "common/ui/exportform.h"

// The sales export: the sales of the year the sale card has open, in a grid, exported to
// Registro_Vendite.xls.
class TfrmExpRegistro : public ExportForm
{
    Q_OBJECT

public:
    explicit TfrmExpRegistro(QWidget* owner);
};
