/*
 * Sets up the schedule search as a CriteriaSearch over the scadenza layout. It has ten criteria,
 * each naming a control, its label and the record field it matches, and it shows results as
 * schedule lines. The file it searches is read from the scheduler form through the spec's lambda.
 */
#include "scheduler/trovascadenzario.h"

#include "common/core/layouts.h"
#include "common/ui/platform.h"
#include "scheduler/scadenzario.h"
#include "scheduler/schedulelistline.h"

#include <QLabel>

namespace {

constexpr SearchCriterion Criteria[] = {
    {"txtData", "Data scadenza (gg/mm/aaaa):", "Data"},
    {"txtOra", "Ora appuntamento (HH:MM):", "Ora"},
    {"txtPagatore", "Cognome e nome cliente:", "Pagatore"},
    {"txtCodFisc", "Codice fiscale:", "CodFisc"},
    {"txtNumTessera", "Zona di appartenenza:", "NumTessera"},
    {"txtCarica", "Questioni in sospeso:", "Carica"},
    {"txtAnticipi", "Operatore telefonico:", "Anticipi"},
    {"txtBeneficiario", "Agente incaricato:", "Beneficiario"},
    {"txtDettagli", "Causale scadenza:", "Dettagli"},
    {"txtNote", "Note:", "Note"},
};

const SearchSpec Spec{
    "frmTrovaScadenzario",
    " Trova scadenze e appuntamenti in archivio",
    &Layouts::scadenza,
    [] { return frmScadenzario->openYearFile(); },
    Criteria,
    &ScheduleListLine,
    "Il presente elenco contiene ",
    "Riepilogo scadenze e appuntamenti",
    CallerDialog::ScheduleSearch,
};

} // namespace

TfrmTrovaScadenzario::TfrmTrovaScadenzario(QWidget* owner)
    : CriteriaSearch(owner, Spec)
{
}

void openScheduleSearch(QWidget* owner)
{
    // The tag must be set with a capital S, because that tag is what makes a pick load the entry
    // into the scheduler card.
    FreshDialog<TfrmTrovaScadenzario>(owner, [](TfrmTrovaScadenzario& dialog) {
        dialog.lblMemory->setText(QStringLiteral("Scadenzario"));
    });
}
