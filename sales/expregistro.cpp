#include "sales/expregistro.h"

#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/ui/helptexts.h"
#include "common/ui/salegridcolumns.h"
#include "sales/registro.h"

namespace {

QString openYearFile()
{
    return frmRegistro->yearFilePath();
}

// The sales whose lower-cased year is the year the sale card shows.
RecordTest yearOfTheCard(std::span<const int>)
{
    const QString year = frmRegistro->registerYear();
    const RecordLayout& layout = Layouts::vendita();
    const int field = layout.require("AnnoRit");
    return [year, &layout, field](const char* record) {
        return FieldCodec::read(record, layout, field).toLower() == year;
    };
}

const ExportScreen Screen{
    "frmExpRegistro",
    " Esportazione Registro vendite in Microsoft Excel",
    SaleGridColumns,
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
