#include "warehouse/sottoscorta.h"

#include "common/core/layouts.h"
#include "common/core/numbertext.h"
#include "common/core/record.h"
#include "common/core/recordscan.h"
#include "common/ui/callertags.h"
#include "warehouse/articlelistline.h"

namespace {

double quantity(const char* record, int field)
{
    const std::optional<double> value = StrToFloat(FieldCodec::read(record, Layouts::articolo(), field));
    if (!value) {
        throw FieldConversionError("stock or minimum stock is not a number");
    }
    return *value;
}

// Stock ≤ minimum, compared as numbers. A stock or minimum that is not a number (an empty field
// included) raises FieldConversionError: the list leaves that product out and goes on.
bool atOrBelowMinimum(const char* record)
{
    static const int stock = Layouts::articolo().require("Giacenza");
    static const int minimum = Layouts::articolo().require("Sottoscorta");
    return quantity(record, stock) <= quantity(record, minimum);
}

// The list has no tag of its own: it always serves the product card, with the very writes of the
// product picker's "magazzino" pick.
void loadIntoProductCard(const Record& record, int number)
{
    CallerTags::write(CallerDialog::ProductPicker, u"magazzino", record, number);
}

const ListFormSpec Spec{
    "frmSottoscorta",
    " Materiali in esaurimento",
    &Layouts::articolo,
    &ArchiveFiles::magazzinoPath,
    &atOrBelowMinimum,
    &ArticleListLine,
    "Materiali in esaurimento",
    &loadIntoProductCard,
};

} // namespace

TfrmSottoscorta::TfrmSottoscorta(QWidget* owner)
    : ListForm(owner, Spec)
{
}
