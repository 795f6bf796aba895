#pragma once

#include <QString>

#include <span>

class QDialog;
class QWidget;

// The dialogs that one archive's card opens in another archive: the customer card's new sale, new
// appointment and per-customer sales summary, and the sale card's daily, monthly and yearly sales
// summaries. The archive that owns each dialog installs its maker when the program creates its
// forms, so the opener never includes another archive; the opener hands over its values as a
// table of the dialog's controls.
enum class EntryDialog { NewSale, NewAppointment, CustomerSalesSummary, DailySales, MonthlySales, YearlySales };

namespace EntryDialogs {
using Maker = QDialog* (*)(QWidget* owner);
void install(EntryDialog dialog, Maker make);
bool installed(EntryDialog dialog);

// One control of the fresh dialog and the text the opener puts into it (an edit, a combo edit or
// a label, found by objectName).
struct Fill {
    const char* control;
    QString text;
};

// FreshDialog of the installed dialog: made with `owner` as owner, filled, shown modally and
// freed. A dialog no archive installed ends the program (doorNotInstalled). A fill that
// names a control the dialog does not have is a programming error and throws std::logic_error
// before the dialog shows.
void open(QWidget* owner, EntryDialog dialog, std::span<const Fill> fills);
}
