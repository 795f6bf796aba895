#pragma once

#include "common/ui/criteriasearch.h"

// The ten criteria over the product record, in screen and Return order: the product search and
// the warehouse import into the sale card search the warehouse alike.
inline constexpr SearchCriterion ProductCriteria[] = {
    {"txtCodice", "Codice articolo:", "Codice"},
    {"txtTipologia", "Tipologia:", "Tipologia"},
    {"txtMarca", "Marca:", "Marca"},
    {"txtModello", "Modello:", "Modello"},
    {"txtDescrizione", "Descrizione:", "Descrizione"},
    {"txtAccessori", "Accessori:", "Accessori"},
    {"txtFornitore", "Fornitore:", "Fornitore"},
    {"txtDocumento", "Estremi documento di acquisto:", "Documento"},
    {"txtCollocazione", "Collocazione in magazzino:", "Collocazione"},
    {"txtNote", "Note:", "Note"},
};
