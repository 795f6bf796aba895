/*
 * Sets up the product search over Magazzino.pro. One SearchSpec gathers the form name, window
 * title, article layout, archive path, ProductCriteria, the ArticleListLine formatter, two texts
 * and the ProductPicker caller. The constructor only passes it to CriteriaSearch.
 */
#include "warehouse/trovamagazzino.h"

#include "common/core/layouts.h"
#include "common/ui/productcriteria.h"
#include "warehouse/articlelistline.h"

namespace {

const SearchSpec Spec{
    "frmTrovaMagazzino",
    " Trova articoli in magazzino",
    &Layouts::articolo,
    &ArchiveFiles::magazzinoPath,
    ProductCriteria,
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
