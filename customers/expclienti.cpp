/*
 * Defines the customer export as data only: a table of columns and a screen record handed to
 * ExportForm, which does the work. Each column row ties a grid column to one or two archive fields
 * and gives separate widths for the screen and the file.
 */
#include "customers/expclienti.h"

#include "common/core/layouts.h"
#include "common/core/recordfile.h"
#include "common/ui/helptexts.h"

namespace {

using enum Editing;

// Grid column, on-screen header and width, editing, cell value, then the header cell and width
// written to the file. Sex, postal code, the recontact flag and the attachments are left out.
constexpr ExportColumn Columns[] = {
    {"colCliente", "Cognome e nome", 250, ReadOnly, {"Cliente"}, "Cognome e nome", 250},
    {"colDataNasc", "Data di nascita", 120, ReadOnly, {"DataNasc"}, "Data di nascita", 200},
    {"colComuneNasc", "Comune / Stato estero di nascita", 250, ReadOnly, {"ComuneNasc", "ProvNasc"}, "Comune di nascita", 250},
    {"colRecapito", "Recapito preferenziale", 200, ReadOnly, {"Recapito"}, "Recapito preferenziale", 250},
    {"colIndirizzoRes", "Indirizzo di residenza", 250, ReadOnly, {"IndirizzoRes"}, "Indirizzo di residenza", 300},
    {"colComuneRes", "Comune di residenza", 250, Editable, {"ComuneRes", "ProvRes"}, "Comune di residenza", 250},
    {"colEstremi", "Modalit\u00e0 di pagamento", 250, ReadOnly, {"Estremi"}, "Modalit\u00e0 di pagamento", 250},
    {"colTelCasa", "Tel. casa", 200, ReadOnly, {"TelCasa"}, "Tel. casa", 250},
    {"colTelUff", "Tel. ufficio", 200, ReadOnly, {"TelUff"}, "Tel. ufficio", 250},
    {"colTelCel", "Tel. cellulare", 200, ReadOnly, {"TelCel"}, "Tel. cellulare", 250},
    {"colFax", "Fax", 200, ReadOnly, {"Fax"}, "Fax", 250},
    {"colEmail", "E-mail", 250, ReadOnly, {"Email"}, "E-mail", 250},
    {"colCodFisc", "Codice fiscale", 150, ReadOnly, {"CodFisc"}, "Codice fiscale", 250},
    {"colPartitaIva", "Partita IVA", 150, Editable, {"PartitaIva"}, "Partita IVA", 250},
    {"colCarta", "Carta di credito n.", 250, ReadOnly, {"Carta"}, "Carta di credito n.", 300},
    {"colScadeCarta", "Scadenza", 160, Editable, {"ScadeCarta"}, "Scadenza", 150},
    {"colIban", "IBAN", 250, Editable, {"Iban"}, "IBAN", 300},
    {"colDocumento", "Estremi documento", 280, Editable, {"Documento"}, "Estremi documento", 280},
    {"colOccupazione", "Occupazione", 250, Editable, {"Occupazione"}, "Occupazione", 250},
    {"colCivile", "Stato civile", 250, ReadOnly, {"Civile"}, "Stato civile", 250},
    {"colTitoli", "Titoli e qualifiche", 280, Editable, {"Titoli"}, "Titoli e qualifiche", 280},
    {"colProdotti", "Prodotti e servizi di interesse", 300, ReadOnly, {"Prodotti"}, "Prodotti e servizi di interesse", 300},
    {"colZona", "Zona di appartenenza", 250, ReadOnly, {"Zona"}, "Zona di appartenenza", 250},
    {"colQuestioni", "Questioni in sospeso", 300, Editable, {"Questioni"}, "Questioni in sospeso", 300},
    {"colNote", "Note", 350, Editable, {"Note"}, "Note", 300},
};

// The layout, archive path and help text are passed as function pointers, so ExportForm receives
// the functions rather than their results; Clienti.xls is the file name.
const ExportScreen Screen{
    "frmExpClienti",
    " Esporta archivio clienti in Microsoft Excel",
    Columns,
    &Layouts::cliente,
    &ArchiveFiles::clientiPath,
    nullptr,
    "Clienti.xls",
    "Riepilogo Clienti",
    &HelpTexts::expClienti,
};

} // namespace

// All behaviour comes from Screen. For example, colDataNasc is 120 wide on screen but 200 in the
// file, and colComuneRes joins ComuneRes and ProvRes in one editable cell.
TfrmExpClienti::TfrmExpClienti(QWidget* owner) : ExportForm(owner, Screen)
{
}
