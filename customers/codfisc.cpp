/*
 * Holds the fiscal-code check dialog and the function that routes a card's code either to it or to
 * the VAT check.
 */
#include "customers/codfisc.h"

#include "common/core/record.h"
#include "common/core/textroutines.h"
#include "common/ui/platform.h"
#include "customers/checks/checks.h"
#include "customers/partitaiva.h"

#include <QLineEdit>

namespace {

const CheckDialog::Design CodFiscDesign = {
    " Controllo codice fiscale",
    "Immettere il codice fiscale e premere il pulsante di controllo.",
    {"txtCodFisc", 16, KeyFilter::None, CaseRule::UpperTrimmed},
};

} // namespace

TfrmCodFisc::TfrmCodFisc(QWidget* owner)
    : CheckDialog(owner, CodFiscDesign)
    , txtCodFisc(edit())
{
}

void TfrmCodFisc::btnControllaClick()
{
    const QString code = asciiUpper(txtCodFisc->text());
    // A wrong length keeps the dialog open for another try. Only a code of the right length
    // reaches CheckCF, and the dialog then closes whatever CheckCF says.
    if (code.size() != 16) {
        warnAndStay(QStringLiteral(
            "Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."));
        return;
    }
    if (CheckCF(code)) {
        informAndClose(QStringLiteral("Il codice fiscale digitato \u00e8 VALIDO."));
    } else {
        warnAndClose(QStringLiteral("Attenzione: il codice fiscale digitato \u00e8 ERRATO."));
    }
}

void openFiscalCodeCheck(QWidget* owner, const QString& cardCode)
{
    const QString code = trimField(cardCode);
    // For example, 11 digits open the VAT dialog, while an empty code or one that IsStrANumber
    // rejects opens this dialog. Either dialog is prefilled with the trimmed code.
    if (code.isEmpty() || !IsStrANumber(code)) {
        FreshDialog<TfrmCodFisc>(owner, [&](TfrmCodFisc& d) { d.txtCodFisc->setText(code); });
    } else {
        FreshDialog<TfrmPartitaIva>(owner, [&](TfrmPartitaIva& d) { d.txtPartitaIva->setText(code); });
    }
}
