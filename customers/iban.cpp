/*
 * Dialog that checks an IBAN: the trimmed text must have exactly 27 characters before CheckIBAN
 * judges it.
 */
#include "customers/iban.h"

#include "common/core/record.h"
#include "customers/checks/checks.h"

#include <QLineEdit>

namespace {

const CheckDialog::Design IbanDesign = {
    " Controllo IBAN",
    "Immettere l'IBAN e premere il pulsante di controllo.",
    {"txtIban", 27, KeyFilter::None, CaseRule::UpperTrimmed},
};

// The length of an Italian IBAN, the only one the check takes.
constexpr qsizetype IbanLength = 27;

} // namespace

TfrmIban::TfrmIban(QWidget* owner)
    : CheckDialog(owner, IbanDesign)
    , txtIban(edit())
{
}

void TfrmIban::btnControllaClick()
{
    const QString iban = trimField(txtIban->text());
    // A wrong length keeps the dialog open; a right length closes it whatever CheckIBAN says.
    if (iban.size() != IbanLength) {
        warnAndStay(QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."));
        return;
    }
    if (CheckIBAN(iban)) {
        informAndClose(QStringLiteral("L'IBAN digitato \u00e8 VALIDO."));
    } else {
        warnAndClose(QStringLiteral("Attenzione: l'IBAN digitato \u00e8 ERRATO!"));
    }
}
