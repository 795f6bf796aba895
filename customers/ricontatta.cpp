#include "customers/ricontatta.h"

#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "customers/customerlistline.h"
#include "customers/trovaclienti.h"

namespace {

bool flaggedForCallBack(const char* record)
{
    static const int flag = Layouts::cliente().require("Ricontatta");
    return FieldCodec::read(record, Layouts::cliente(), flag) == Flags::yes;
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
