#include "customers/partitaiva.h"

#include "common/core/textroutines.h"
#include "customers/checks/checks.h"

#include <QLineEdit>

namespace {

const CheckDialog::Design PartitaIvaDesign = {
    " Controllo partita IVA",
    "Immettere il numero di partita IVA e premere il pulsante di controllo.",
    {"txtPartitaIva", 11, KeyFilter::Digits},
};

} // namespace

TfrmPartitaIva::TfrmPartitaIva(QWidget* owner)
    : CheckDialog(owner, PartitaIvaDesign)
    , txtPartitaIva(edit())
{
}

void TfrmPartitaIva::btnControllaClick()
{
    // Not trimmed: a number handed over by a card is judged as it stands.
    const QString number = asciiUpper(txtPartitaIva->text());
    if (number.size() != 11) {
        warnAndStay(QStringLiteral(
            "Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."));
        return;
    }
    if (CheckPIVA(number)) {
        // The office only completes the message: a code missing from the table leaves it empty.
        informAndClose(QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
                                      "E' stato rilasciato dall'Ufficio IVA del Comune di ")
                       + issuingOffice(MidStr(txtPartitaIva->text(), 8, 3)) + QLatin1Char('.'));
    } else {
        warnAndClose(QStringLiteral(
            "Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
            "Non \u00e8 quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha rilasciato."));
    }
}
