/*
 * Defines the three scheduler lists as one ListForm design that differs only by flag. Each
 * template instance pairs a row of Lists with a filter that reads that row's flag from the
 * scadenza record, the schedule line format, and a pick handler that loads the chosen entry into
 * the scheduler form. The year file is read from the scheduler form when the list asks for it.
 */
#include "scheduler/schedulelists.h"

#include "common/core/layouts.h"
#include "common/core/record.h"
#include "common/ui/platform.h"
#include "scheduler/scadenzario.h"
#include "scheduler/schedulelistline.h"

#include <cstddef>

namespace {

// What tells the three lists apart. The flag is compared exactly after trimming: a flag that holds
// neither "Sì" nor "No" (an empty one) puts its entry in neither payment list.
struct FlagList {
    const char* objectName;
    const char* caption;     // UTF-8
    const char* flagField;
    const char* flagValue;   // UTF-8
    const char* printTitle;  // UTF-8
};

// Positions in the table below.
constexpr std::size_t AppointmentsToConfirm = 0;
constexpr std::size_t PaymentsToMake = 1;
constexpr std::size_t PaymentsMade = 2;

constexpr FlagList Lists[] = {
    {"frmDaConfermare", " Riepilogo appuntamenti da confermare", "DaConfermare", "S\u00ec",
     "Riepilogo appuntamenti da confermare"},
    {"frmConfermati", " Riepilogo pagamenti da effettuare", "Effettuata", "No", "Riepilogo pagamenti da effettuare"},
    {"frmNonConfermati", " Riepilogo pagamenti effettuati", "Effettuata", "S\u00ec", "Riepilogo pagamenti effettuati"},
};

// The field index and the expected text are statics of each instantiation, so they are looked up
// once per list. The trimmed field must equal the flag exactly, so a flag of "si", or an empty
// one, matches no list.
template <std::size_t List>
bool flagHolds(const char* record)
{
    const RecordLayout& layout = Layouts::scadenza();
    static const int field = layout.require(Lists[List].flagField);
    static const QString value = QString::fromUtf8(Lists[List].flagValue);
    return trimField(FieldCodec::read(record, layout, field)) == value;
}

void loadIntoCard(const Record& record, int number)
{
    frmScadenzario->loadRecord(record, number);
}

template <std::size_t List>
const ListFormSpec& listDesign()
{
    // One design per list, built on first use and kept for the run.
    static const ListFormSpec design{
        Lists[List].objectName,
        Lists[List].caption,
        &Layouts::scadenza,
        [] { return frmScadenzario->openYearFile(); },
        &flagHolds<List>,
        &ScheduleListLine,
        Lists[List].printTitle,
        &loadIntoCard,
    };
    return design;
}

} // namespace

TfrmDaConfermare::TfrmDaConfermare(QWidget* owner) : ListForm(owner, listDesign<AppointmentsToConfirm>())
{
}

TfrmConfermati::TfrmConfermati(QWidget* owner) : ListForm(owner, listDesign<PaymentsToMake>())
{
}

TfrmNonConfermati::TfrmNonConfermati(QWidget* owner) : ListForm(owner, listDesign<PaymentsMade>())
{
}

void openAppointmentsToConfirm(QWidget* owner)
{
    FreshDialog<TfrmDaConfermare>(owner);
}

void openPaymentsToMake(QWidget* owner)
{
    FreshDialog<TfrmConfermati>(owner);
}

void openPaymentsMade(QWidget* owner)
{
    FreshDialog<TfrmNonConfermati>(owner);
}
