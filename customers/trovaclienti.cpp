/*
 * Builds the customer search window by handing CriteriaSearch one fixed spec: ten labelled
 * criteria, the customer layout and file, the line format with notes, the summary texts, and the
 * customer-picker tag under which a pick is passed back to the opener.
 */
#include "customers/trovaclienti.h"

#include "common/core/layouts.h"
#include "customers/customerlistline.h"

namespace {

// Each criterion names its edit, its caption and the record field it is matched against.
constexpr SearchCriterion Criteria[] = {
    {"txtCliente", "Cognome e nome cliente:", "Cliente"},
    {"txtComuneRes", "Comune di residenza:", "ComuneRes"},
    {"txtPartitaIva", "Partita IVA:", "PartitaIva"},
    {"txtCodFisc", "Codice fiscale:", "CodFisc"},
    {"txtDocumento", "Estremi documento:", "Documento"},
    {"txtOccupazione", "Occupazione:", "Occupazione"},
    {"txtProdotti", "Prodotti e servizi di interesse:", "Prodotti"},
    {"txtZona", "Zona di appartenenza:", "Zona"},
    {"txtQuestioni", "Questioni in sospeso:", "Questioni"},
    {"txtNote", "Note:", "Note"},
};

const SearchSpec Spec{
    "frmTrovaClienti",
    " Trova clienti in archivio",
    &Layouts::cliente,
    &ArchiveFiles::clientiPath,
    Criteria,
    &CustomerListLine::withNotes,
    "Il presente riepilogo contiene ",
    "Riepilogo clienti",
    CallerDialog::CustomerPicker,
};

} // namespace

TfrmTrovaClienti::TfrmTrovaClienti(QWidget* owner)
    : CriteriaSearch(owner, Spec)
{
}
