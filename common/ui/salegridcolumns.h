#pragma once

#include "common/ui/exportgrid.h"

// The columns of a grid of sales, the same in the sales export and in the daily, monthly and
// yearly sales summaries: grid column, on-screen header and width, editing, cell value, then the
// header cell and width written to the file. The day, month and year fields are carried by the date.
inline constexpr ExportColumn SaleGridColumns[] = {
    {"colDataRit", "Data vendita", 150, Editing::ReadOnly, {"DataRit"}, "Data vendita", 150},
    {"colOraRit", "Ora vendita", 150, Editing::Editable, {"OraRit"}, "Ora vendita", 150},
    {"colCodice", "Codice articolo", 180, Editing::ReadOnly, {"Codice"}, "Codice articolo", 200},
    {"colTipologia", "Tipologia", 250, Editing::ReadOnly, {"Tipologia"}, "Tipologia", 250},
    {"colDescrizione", "Descrizione", 300, Editing::ReadOnly, {"Descrizione"}, "Descrizione", 300},
    {"colImporto", "Importo in euro", 150, Editing::ReadOnly, {"Importo"}, "Importo in euro", 200},
    {"colConsegna", "Modalit\u00e0 di consegna", 250, Editing::ReadOnly, {"Consegna"}, "Modalit\u00e0 di consegna", 250},
    {"colPagamento", "Modalit\u00e0 di pagamento", 250, Editing::ReadOnly, {"Pagamento"}, "Modalit\u00e0 di pagamento", 250},
    {"colCliente", "Cognome e nome cliente", 250, Editing::ReadOnly, {"Cliente"}, "Cognome e nome cliente", 250},
    {"colCodFisc", "Codice fiscale", 180, Editing::ReadOnly, {"CodFisc"}, "Codice fiscale", 200},
    {"colZona", "Zona di appartenenza", 250, Editing::ReadOnly, {"Zona"}, "Zona di appartenenza", 250},
    {"colRecapito", "Recapito preferenziale", 220, Editing::ReadOnly, {"Recapito"}, "Recapito preferenziale", 200},
    {"colTelCel", "Tel. cellulare", 220, Editing::Editable, {"TelCel"}, "Tel. cellulare", 200},
    {"colEmail", "Indirizzo e-mail", 250, Editing::ReadOnly, {"Email"}, "Indirizzo e-mail", 250},
    {"colNote", "Note", 300, Editing::Editable, {"Note"}, "Note", 300},
    {"colOperatore", "Operatore / Agente", 250, Editing::Editable, {"Operatore"}, "Operatore o agente", 250},
};
