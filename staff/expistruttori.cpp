/*
 * Describes the staff export entirely as data: the column table below and one ExportScreen record,
 * which the constructor hands to ExportForm. The class adds no behaviour of its own, so changing
 * what is shown or written means editing these two tables.
 */
#include "staff/expistruttori.h"

#include "common/core/layouts.h"
#include "common/ui/helptexts.h"
#include "common/ui/platform.h"

namespace {

using enum Editing;

// Grid column, on-screen header and width, editing, cell value, then the header cell and width
// written to the file. The contract fields, the attachments and the lesser contacts and personal
// data are left out.
constexpr ExportColumn Columns[] = {
    {"colDipendente", "Cognome e nome", 250, ReadOnly, {"Cognome", "Nome"}, "Cognome e nome", 250},
    {"colCodFisc", "Codice fiscale", 150, ReadOnly, {"CodFisc"}, "Codice fiscale", 200},
    {"colDataNasc", "Data di nascita", 120, ReadOnly, {"DataNasc"}, "Data di nascita", 200},
    {"colComuneNasc", "Comune / Stato estero di nascita", 250, ReadOnly, {"ComuneNasc"}, "Comune / Stato estero di nascita", 250},
    {"colIva", "Partita IVA", 150, Editable, {"Iva"}, "Partita IVA", 200},
    {"colIndirizzo", "Indirizzo di residenza", 250, ReadOnly, {"Indirizzo"}, "Indirizzo di residenza", 250},
    {"colComuneRes", "Comune di residenza", 250, Editable, {"ComuneRes"}, "Comune di residenza", 250},
    {"colRecapito", "Recapito preferenziale", 200, ReadOnly, {"Recapito"}, "Recapito preferenziale", 250},
    {"colTelCasa", "Tel. casa", 200, Editable, {"TelCasa"}, "Tel. casa", 200},
    {"colTelCel", "Tel. cellulare", 200, ReadOnly, {"TelCel"}, "Tel. cellulare", 200},
    {"colEmail", "E-mail", 250, ReadOnly, {"Email"}, "E-mail", 250},
    {"colCategoria", "Categoria", 250, ReadOnly, {"Categoria"}, "Categoria", 250},
    {"colQualifiche", "Qualifica principale", 250, ReadOnly, {"Qualifiche"}, "Qualifica principale", 250},
    {"colFamiliari", "Giorni e orari disponibilit\u00e0", 300, ReadOnly, {"Familiari"}, "Giorni e orari disponibilit\u00e0", 300},
    {"colIban", "IBAN", 250, Editable, {"Iban"}, "IBAN", 300},
    {"colIntestatario", "Intestatario C/C", 250, ReadOnly, {"Intestatario"}, "Intestatario C/C", 250},
    {"colPagamento", "Modalit\u00e0 di pagamento", 250, ReadOnly, {"Pagamento"}, "Modalit\u00e0 di pagamento", 250},
    {"colProdotti", "Equipaggiamento assegnato", 300, ReadOnly, {"Prodotti"}, "Equipaggiamento assegnato", 300},
    {"colTipoDoc", "Tipo documento", 250, Editable, {"TipoDoc"}, "Tipo documento", 250},
    {"colNumDoc", "Numero documento", 200, Editable, {"NumDoc"}, "Numero documento", 250},
    {"colEnteRil", "Ente rilascio", 250, Editable, {"EnteRil"}, "Ente rilascio", 250},
    {"colDataRil", "Data rilascio", 200, Editable, {"DataRil"}, "Data rilascio", 200},
    {"colDataSca", "Data scadenza", 200, ReadOnly, {"DataSca"}, "Data scadenza", 200},
    {"colCodice", "Mansione", 250, Editable, {"Codice"}, "Mansione", 250},
    {"colNote", "Note", 300, Editable, {"Note"}, "Note", 300},
};

// Form name, window caption, the column table, the staff record layout, the path of the staff
// archive, then the default file name, a title text and the help text. It uses the same layout,
// Layouts::dipendente, as the staff card and the staff list lines.
const ExportScreen Screen{
    "frmExpIstruttori",
    " Esporta archivio operatori e agenti in Microsoft Excel",
    Columns,
    &Layouts::dipendente,
    &ArchiveFiles::dipendentiPath,
    nullptr,
    "Personale_Interno.xls",
    "Personale Interno",
    &HelpTexts::expIstruttori,
};

} // namespace

// Screen lives for the whole run, so it stays valid for as long as the form exists.
TfrmExpIstruttori::TfrmExpIstruttori(QWidget* owner) : ExportForm(owner, Screen)
{
}

// Entry point of the staff card's export command, cmdEsportaClick.
void openStaffExport(QWidget* owner)
{
    FreshDialog<TfrmExpIstruttori>(owner);
}
