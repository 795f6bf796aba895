#pragma once

#include "common/ui/exportform.h"

// The staff export: every operator and agent in a grid, exported to Personale_Interno.xls.
class TfrmExpIstruttori : public ExportForm
{
    Q_OBJECT

public:
    explicit TfrmExpIstruttori(QWidget* owner);
};

// Opens a fresh staff export owned by `owner`, modally.
void openStaffExport(QWidget* owner);
