/*
 * Configures the sales search as a CriteriaSearch. It has ten criteria, each pairing an input
 * control and a caption with a sale field. It also passes the sale layout, the year file the sale
 * card has open, the sale list line as the result format, and the summary texts.
 */
#include "sales/trovaregistro.h"

#include "common/core/layouts.h"
#include "sales/registro.h"
#include "sales/salelistline.h"

namespace {

constexpr SearchCriterion Criteria[] = {
    {"txtDataRit", "Data vendita (gg/mm/aaaa):", "DataRit"},
    {"txtMeseRit", "Mese vendita (in lettere):", "MeseRit"},
    {"txtCodice", "Codice articolo:", "Codice"},
    {"txtTipologia", "Tipologia:", "Tipologia"},
    {"txtDescrizione", "Descrizione:", "Descrizione"},
    {"txtOperatore", "Operatore / Agente:", "Operatore"},
    {"txtCliente", "Cognome e nome cliente:", "Cliente"},
    {"txtCodFisc", "Codice fiscale:", "CodFisc"},
    {"txtZona", "Zona di appartenenza:", "Zona"},
    {"txtNote", "Note:", "Note"},
};

// The year file the sale card has open.
QString openYearFile()
{
    // Asks the sale card on each call rather than keeping a path.
    return frmRegistro->yearFilePath();
}

const SearchSpec Spec{
    "frmTrovaRegistro",
    " Trova scheda in Registro vendite",
    &Layouts::vendita,
    &openYearFile,
    Criteria,
    &SaleListLine,
    "Il presente riepilogo contiene ",
    "Riepilogo vendite",
    CallerDialog::SalesSearch,
};

} // namespace

TfrmTrovaRegistro::TfrmTrovaRegistro(QWidget* owner)
    : CriteriaSearch(owner, Spec)
{
}
