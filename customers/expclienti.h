#pragma once

#include "common/ui/exportform.h"

// The customer export: every customer in a grid, exported to Clienti.xls.
class TfrmExpClienti : public ExportForm
{
    Q_OBJECT

public:
    explicit TfrmExpClienti(QWidget* owner);
};
