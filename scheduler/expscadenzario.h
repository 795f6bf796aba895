#pragma once

#include "common/ui/exportform.h"

// The yearly export: every entry of the year file the scheduler card has open, in file order,
// exported to Scadenzario_e_Appuntamenti.xls.
class TfrmExpScadenzario : public ExportForm
{
    Q_OBJECT

public:
    explicit TfrmExpScadenzario(QWidget* owner);
};

// The card's "Esporta archivio": a fresh yearly export owned by `owner`, modally.
void openScheduleExport(QWidget* owner);
