/*
 * Describes the warehouse export screen as data and hands it to the shared ExportForm, which does
 * the work. Columns gives each grid column with its record field and its file header and width.
 * Screen bundles those columns with the product record layout, the archive path, the output file
 * name and the help text, and the constructor only passes Screen on.
 */
#include "warehouse/expmagazzino.h"

#include "common/core/layouts.h"
#include "common/core/recordfile.h"
#include "common/ui/helptexts.h"

namespace {

using enum Editing;

// Grid column, on-screen header and width, editing, field, then the header cell and width written
// to the file. The accessories and the four extra values may be edited before exporting; the
// attachments and the folder are left out.
constexpr ExportColumn Columns[] = {
    {"colCodice", "Codice articolo", 150, ReadOnly, {"Codice"}, "Codice articolo", 250},
    {"colTipologia", "Tipologia", 150, ReadOnly, {"Tipologia"}, "Tipologia", 250},
    {"colMarca", "Marca", 150, ReadOnly, {"Marca"}, "Marca", 250},
    {"colModello", "Modello", 150, ReadOnly, {"Modello"}, "Modello", 250},
    {"colDescrizione", "Descrizione", 350, ReadOnly, {"Descrizione"}, "Descrizione", 400},
    {"colAccessori", "Accessori", 350, Editable, {"Accessori"}, "Accessori", 400},
    {"colFornitore", "Fornitore", 200, ReadOnly, {"Fornitore"}, "Fornitore", 250},
    {"colRecapiti", "Recapito preferenziale", 250, ReadOnly, {"Recapiti"}, "Recapito preferenziale", 250},
    {"colData", "Data acquisto", 100, ReadOnly, {"Data"}, "Data acquisto", 200},
    {"colDocumento", "Estremi documento di acquisto", 350, ReadOnly, {"Documento"}, "Estremi documento acquisto", 350},
    {"colOrdine", "Modalit\u00e0 ordine merce", 250, ReadOnly, {"Ordine"}, "Modalit\u00e0 ordine merce", 350},
    {"colGiacenza", "Giacenza", 100, ReadOnly, {"Giacenza"}, "Giacenza", 200},
    {"colCosto", "Costo", 100, ReadOnly, {"Costo"}, "Costo", 200},
    {"colValore", "Valore", 100, ReadOnly, {"Valore"}, "Valore", 200},
    {"colPrezzo", "Prezzo senza IVA", 100, ReadOnly, {"Prezzo"}, "Prezzo senza IVA", 200},
    {"colPercIva", "Perc. IVA", 100, ReadOnly, {"PercIva"}, "Perc. IVA", 150},
    {"colPrezzo_con_Iva", "Prezzo con IVA", 100, ReadOnly, {"Prezzo_con_Iva"}, "Prezzo con IVA", 200},
    {"colCollocazione", "Collocazione in magazzino", 300, ReadOnly, {"Collocazione"}, "Collocazione in magazzino", 350},
    {"colConsumo", "Altezza", 200, Editable, {"Consumo"}, "Altezza", 200},
    {"colAderenza", "Larghezza", 200, Editable, {"Aderenza"}, "Larghezza", 200},
    {"colRumore", "Lunghezza", 200, Editable, {"Rumore"}, "Lunghezza", 200},
    {"colOnde", "Scadenza", 200, Editable, {"Onde"}, "Scadenza", 200},
    {"colNote", "Note", 350, ReadOnly, {"Note"}, "Note", 400},
};

// Its members follow the order ExportScreen declares, so a member left out or moved shifts every
// later one. The Columns array goes in whole, so a new row there adds a grid column and a file
// column together.
const ExportScreen Screen{
    "frmExpMagazzino",
    " Esporta archivio prodotti e servizi in Microsoft Excel",
    Columns,
    &Layouts::articolo,
    &ArchiveFiles::magazzinoPath,
    nullptr,
    "Magazzino.xls",
    "Magazzino",
    &HelpTexts::expMagazzino,
};

} // namespace

// All behaviour, reading the archive when shown included, comes from ExportForm driven by Screen.
TfrmExpMagazzino::TfrmExpMagazzino(QWidget* owner) : ExportForm(owner, Screen)
{
}
