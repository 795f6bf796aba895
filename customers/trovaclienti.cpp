#include "customers/trovaclienti.h"

#include "common/core/layouts.h"
#include "common/core/recordfile.h"
#include "customers/clienti.h"
#include "customers/customerlistline.h"

namespace {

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

constexpr ControlWrite SchedulerWrites[] = {
    {"txtPagatore", "Cliente"}, {"txtCodFisc", "CodFisc"}, {"txtNumTessera", "Zona"},
    {"txtCarica", "Questioni"}, {"txtTelCel", "TelCel"},   {"txtRecapito", "Recapito"},
};

constexpr ControlWrite SaleWrites[] = {
    {"txtCliente", "Cliente"}, {"txtCodFisc", "CodFisc"},     {"txtZona", "Zona"},
    {"txtEmail", "Email"},     {"txtTelCel", "TelCel"},       {"txtRecapito", "Recapito"},
    {"txtPagamento", "Estremi"},
};

constexpr ControlWrite StatementWrites[] = {
    {"txtCliente", "CodFisc"},
};

// Only the customer card takes the record's position; the other forms take a few fields.
const CallerTarget Targets[] = {
    {"clienti", &loadIntoCustomerCard},
    {"scadenzario", [](const Record& record, int) { writeNamedForm("frmScadenzario", SchedulerWrites, record); }},
    {"registro", [](const Record& record, int) { writeNamedForm("frmRegistro", SaleWrites, record); }},
    {"riepilogo", [](const Record& record, int) { writeNamedForm("frmMenuRiepCosti", StatementWrites, record); }},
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
    Targets,
};

} // namespace

void loadIntoCustomerCard(const Record& record, int number)
{
    if (frmClienti) {
        frmClienti->loadRecord(record, number);
    }
}

TfrmTrovaClienti::TfrmTrovaClienti(QWidget* owner)
    : CriteriaSearch(owner, Spec)
{
}
