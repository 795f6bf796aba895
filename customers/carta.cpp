/*
 * Checks a payment-card number using the shared CheckDialog frame, configured with a 30-character
 * digits-only edit. Its Controlla handler turns the result of checkCardNumber into one of four
 * outcomes: stay for empty input, warn on an invalid number, report the type, or close silently.
 */
#include "customers/carta.h"

#include "common/core/record.h"
#include "customers/checks/checks.h"

#include <QLineEdit>

namespace {

// Caption, prompt and edit rule handed to CheckDialog; the edit accepts only digits, up to 30 of
// them, and is upper-cased and trimmed on key-up.
const CheckDialog::Design CartaDesign = {
    " Controllo carta di credito",
    "Immettere il numero di carta di credito e premere il pulsante di controllo.",
    {"txtNumero", 30, KeyFilter::Digits, CaseRule::UpperTrimmed},
};

} // namespace

TfrmCarta::TfrmCarta(QWidget* owner)
    : CheckDialog(owner, CartaDesign)
    , txtNumero(edit())
{
}

void TfrmCarta::btnControllaClick()
{
    const QString number = trimField(txtNumero->text());
    // An empty or blank edit keeps the dialog open for another try; every other outcome closes it.
    if (number.isEmpty()) {
        warnAndStay(QStringLiteral(
            "Attenzione: immettere il numero di carta di credito prima di premere il pulsante di controllo."));
        return;
    }
    // The untrimmed text is passed on; checkCardNumber trims it itself before reading the
    // two-character prefix.
    const CardCheck check = checkCardNumber(txtNumero->text());
    if (!check.valid) {
        warnAndClose(QStringLiteral(
            "Attenzione: il numero digitato risulta ERRATO!\r\n\r\n"
            "Non \u00e8 quindi possibile fornire informazioni relative al tipo di carta di credito."));
    } else if (!check.type.isEmpty()) {
        informAndClose(QStringLiteral("Il numero di carta di credito ") + number
                       + QStringLiteral(" risulta valido.\r\n\r\nLa carta di credito \u00e8 del tipo ")
                       + check.type + QLatin1Char('.'));
    } else {
        // A valid number whose prefix names no type (32..., 39...) closes without a word.
        close();
    }
}
