#include "customers/ricontatta.h"

#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/ui/callertags.h"
#include "customers/customerlistline.h"

namespace {

bool flaggedForCallBack(const char* record)
{
    static const int flag = Layouts::cliente().require("Ricontatta");
    return FieldCodec::read(record, Layouts::cliente(), flag) == Flags::yes;
}

// The list has no tag of its own: it always serves the customer card, with the very writes of the
// customer picker's "clienti" pick.
void loadIntoCustomerCard(const Record& record, int number)
{
    CallerTags::write(CallerDialog::CustomerPicker, u"clienti", record, number);
}

const ListFormSpec Spec{
    "frmRicontatta",
    " Riepilogo clienti da ricontattare",
    &Layouts::cliente,
    &ArchiveFiles::clientiPath,
    &flaggedForCallBack,
    &CustomerListLine::withQuestions,
    "Riepilogo clienti da ricontattare",
    &loadIntoCustomerCard,
};

} // namespace

TfrmRicontatta::TfrmRicontatta(QWidget* owner)
    : ListForm(owner, Spec)
{
}
