#include "warehouse/trovamagazzino.h"

#include "common/core/layouts.h"
#include "warehouse/articlelistline.h"

namespace {

constexpr SearchCriterion Criteria[] = {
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

const SearchSpec Spec{
    "frmTrovaMagazzino",
    " Trova articoli in magazzino",
    &Layouts::articolo,
    &ArchiveFiles::magazzinoPath,
    Criteria,
    &ArticleListLine,
    "Il presente elenco contiene ",
    "Riepilogo articoli in magazzino",
    CallerDialog::ProductPicker,
};

} // namespace

TfrmTrovaMagazzino::TfrmTrovaMagazzino(QWidget* owner)
    : CriteriaSearch(owner, Spec)
{
}
