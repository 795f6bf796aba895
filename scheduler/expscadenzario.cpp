/*
 * Configures the scheduler's yearly export. It uses the deadline grids' columns without the sort
 * key and reads the year file the scheduler card has open.
 */
#include "scheduler/expscadenzario.h"

#include "common/core/layouts.h"
#include "common/ui/helptexts.h"
#include "common/ui/platform.h"
#include "scheduler/deadlinegrids.h"
#include "scheduler/scadenzario.h"

namespace {

// The deadline grids' columns without the sort key: the yearly export keeps file order.
constexpr int EntryColumns = 19;

// Unlike the deadline grids, it gives no record test and leaves out the trailing key column; the
// lambda fetches the path from the card each time it runs.
const ExportScreen Screen{
    "frmExpScadenzario",
    " Esporta archivio Scadenzario e appuntamenti",
    scheduleEntryColumns().first(EntryColumns),
    &Layouts::scadenza,
    [] { return frmScadenzario->openYearFile(); },
    nullptr,
    "Scadenzario_e_Appuntamenti.xls",
    "Scadenzario e Appuntamenti",
    &HelpTexts::expScadenzario,
};

} // namespace

TfrmExpScadenzario::TfrmExpScadenzario(QWidget* owner) : ExportForm(owner, Screen)
{
}

void openScheduleExport(QWidget* owner)
{
    FreshDialog<TfrmExpScadenzario>(owner);
}
