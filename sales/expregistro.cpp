/*
 * Sets up the sales export window by giving ExportForm one screen description. It ties sixteen
 * grid columns to fields of the sale layout and reads the year file the sale card points at. It
 * keeps only the records whose year equals the card's year, and passes the file name and title
 * given last.
 */
#include "sales/expregistro.h"

#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/ui/helptexts.h"
#include "sales/registro.h"

namespace {

using enum Editing;

// Grid column, on-screen header and width, editing, cell value, then the header cell and width
// written to the file. The day, month, year, hours and minutes are carried by the date and time.
constexpr ExportColumn Columns[] = {
    {"colDataRit", "Data vendita", 150, ReadOnly, {"DataRit"}, "Data vendita", 150},
    {"colOraRit", "Ora vendita", 150, Editable, {"OraRit"}, "Ora vendita", 150},
    {"colCodice", "Codice articolo", 180, ReadOnly, {"Codice"}, "Codice articolo", 200},
    {"colTipologia", "Tipologia", 250, ReadOnly, {"Tipologia"}, "Tipologia", 250},
    {"colDescrizione", "Descrizione", 300, ReadOnly, {"Descrizione"}, "Descrizione", 300},
    {"colImporto", "Importo in euro", 150, ReadOnly, {"Importo"}, "Importo in euro", 200},
    {"colConsegna", "Modalit\u00e0 di consegna", 250, ReadOnly, {"Consegna"}, "Modalit\u00e0 di consegna", 250},
    {"colPagamento", "Modalit\u00e0 di pagamento", 250, ReadOnly, {"Pagamento"}, "Modalit\u00e0 di pagamento", 250},
    {"colCliente", "Cognome e nome cliente", 250, ReadOnly, {"Cliente"}, "Cognome e nome cliente", 250},
    {"colCodFisc", "Codice fiscale", 180, ReadOnly, {"CodFisc"}, "Codice fiscale", 200},
    {"colZona", "Zona di appartenenza", 250, ReadOnly, {"Zona"}, "Zona di appartenenza", 250},
    {"colRecapito", "Recapito preferenziale", 220, ReadOnly, {"Recapito"}, "Recapito preferenziale", 200},
    {"colTelCel", "Tel. cellulare", 220, Editable, {"TelCel"}, "Tel. cellulare", 200},
    {"colEmail", "Indirizzo e-mail", 250, ReadOnly, {"Email"}, "Indirizzo e-mail", 250},
    {"colNote", "Note", 300, Editable, {"Note"}, "Note", 300},
    {"colOperatore", "Operatore / Agente", 250, Editable, {"Operatore"}, "Operatore o agente", 250},
};

QString openYearFile()
{
    // The file read is the year file the sale card has open, so frmRegistro must point to an
    // existing card when the export runs.
    return frmRegistro->yearFilePath();
}

// The sales whose lower-cased year is the year the sale card shows.
RecordTest yearOfTheCard(std::span<const int>)
{
    // The year and the field index are taken once, when the test is built, so a later change of
    // the card's year does not affect a test already made.
    const QString year = frmRegistro->registerYear();
    const RecordLayout& layout = Layouts::vendita();
    const int field = layout.require("AnnoRit");
    // The test keeps a reference to the layout, which must therefore outlive it, and ignores the
    // span it is given. A record passes only when its stored year, lower-cased, equals the card's
    // year text exactly.
    return [year, &layout, field](const char* record) {
        return FieldCodec::read(record, layout, field).toLower() == year;
    };
}

const ExportScreen Screen{
    "frmExpRegistro",
    " Esportazione Registro vendite in Microsoft Excel",
    Columns,
    &Layouts::vendita,
    &openYearFile,
    &yearOfTheCard,
    "Registro_Vendite.xls",
    "Registro Vendite",
    &HelpTexts::expRegistro,
};

} // namespace

TfrmExpRegistro::TfrmExpRegistro(QWidget* owner) : ExportForm(owner, Screen)
{
}
