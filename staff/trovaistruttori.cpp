/*
 * Sets up the staff search as a CriteriaSearch driven by one static spec: the criteria fields, the
 * staff layout and archive path, the list-line search routine, the summary texts and the picker
 * kind. openStaffSearch opens a fresh dialog and writes the caller's tag into lblMemory.
 */
#include "staff/trovaistruttori.h"

#include "common/core/layouts.h"
#include "common/ui/platform.h"
#include "staff/stafflistline.h"

#include <QLabel>

namespace {

// Each entry gives a field's object name, its caption and the record field it searches. Captions
// need not match the field: txtCodice searches Codice under "Mansione:", and txtFamiliari searches
// Familiari for availability.
constexpr SearchCriterion Criteria[] = {
    {"txtCognome", "Cognome:", "Cognome"},
    {"txtNome", "Nome:", "Nome"},
    {"txtCodice", "Mansione:", "Codice"},
    {"txtCategoria", "Categoria:", "Categoria"},
    {"txtCodFisc", "Codice fiscale:", "CodFisc"},
    {"txtIva", "Partita IVA:", "Iva"},
    {"txtFamiliari", "Giorni e orari disponibilit\u00e0:", "Familiari"},
    {"txtProdotti", "Equipaggiamento assegnato:", "Prodotti"},
    {"txtAcquisto", "Tipo contratto:", "Acquisto"},
    {"txtNote", "Note:", "Note"},
};

const SearchSpec Spec{
    "frmTrovaIstruttori",
    " Trova operatori e agenti in archivio",
    &Layouts::dipendente,
    &ArchiveFiles::dipendentiPath,
    Criteria,
    &StaffListLine::search,
    "Il presente riepilogo contiene ",
    "Riepilogo operatori e agenti in archivio",
    CallerDialog::StaffPicker,
};

} // namespace

TfrmTrovaIstruttori::TfrmTrovaIstruttori(QWidget* owner)
    : CriteriaSearch(owner, Spec)
{
}

void openStaffSearch(QWidget* owner, const QString& tag)
{
    FreshDialog<TfrmTrovaIstruttori>(owner, [&tag](TfrmTrovaIstruttori& dialog) { dialog.lblMemory->setText(tag); });
}
