#include "staff/darinnovare.h"

#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/core/recordscan.h"
#include "common/core/staffrecord.h"
#include "common/ui/callertags.h"
#include "common/ui/platform.h"
#include "staff/stafflistline.h"

namespace {

// The day the list is filled on, read once for the whole file.
QDate fillDay;

void readFillDay()
{
    fillDay = Platform::today();
}

// A record whose expiry or notice days do not convert is left out by the list, which goes on
// with the next record: stopping there would silently hide every later contract that is due.
bool contractToRenew(const char* record)
{
    const RecordLayout& layout = Layouts::dipendente();
    static const int scadenza = layout.require("Scadenza");
    static const int preavviso = layout.require("Preavviso");
    const std::optional<bool> due = contractDue(FieldCodec::read(record, layout, scadenza),
                                                FieldCodec::read(record, layout, preavviso), fillDay);
    if (!due) {
        throw FieldConversionError("expiry or notice days of a staff record do not convert");
    }
    return *due;
}

// The list has no tag of its own: it always serves the staff card, with the very writes of the
// staff picker's "istruttori" pick.
void loadIntoStaffCard(const Record& record, int number)
{
    CallerTags::write(CallerDialog::StaffPicker, u"istruttori", record, number);
}

const ListFormSpec Spec{
    "frmDaRinnovare",
    " Riepilogo contratti in scadenza o scaduti",
    &Layouts::dipendente,
    &ArchiveFiles::dipendentiPath,
    &contractToRenew,
    &StaffListLine::renewal,
    "Riepilogo contratti in scadenza o scaduti",
    &loadIntoStaffCard,
    {},
    &readFillDay,
};

} // namespace

TfrmDaRinnovare::TfrmDaRinnovare(QWidget* owner)
    : ListForm(owner, Spec)
{
}

void openContractsToRenew(QWidget* owner)
{
    FreshDialog<TfrmDaRinnovare>(owner);
}
