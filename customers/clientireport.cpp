/*
 * Builds the customer printout from the card on screen. The row table names controls in braces,
 * and cardReportContent gets each control's text through a lambda over the card. CardReport then
 * prints the content, previews it or writes the PDF.
 */
#include "customers/clientireport.h"

#include "customers/clienti.h"

namespace {

// Row titles and what fills each row; the postal code, marital status, recontact flag and
// attachments are not printed.
constexpr CardRowSource customerRows[] = {
    {"Cognome e nome:", "{txtCliente}"},
    {"Data di nascita:", "{txtDataNasc}"},
    {"Comune di nascita:", "{txtComuneNasc} {txtProvNasc}"},
    {"Sesso:", "{txtSesso}"},
    {"Recapito preferenziale:", "{txtRecapito}"},
    {"Indirizzo di residenza:", "{txtIndirizzoRes}"},
    {"Comune di residenza:", "{txtComuneRes} {txtProvRes}"},
    {"Modalit\u00e0 pagamento:", "{txtEstremi}"},
    {"Tel. casa:", "{txtTelCasa}"},
    {"Tel. ufficio:", "{txtTelUff}"},
    {"Tel. cellulare:", "{txtTelCel}"},
    {"Fax:", "{txtFax}"},
    {"E-mail:", "{txtEmail}"},
    {"Codice fiscale:", "{txtCodFisc}"},
    {"Partita IVA:", "{txtPartitaIva}"},
    {"Carta di credito:", "N. {txtCarta}  -  Scadenza: {txtScadeCarta}"},
    {"IBAN:", "{txtIban}"},
    {"Estremi documento:", "{txtDocumento}"},
    {"Occupazione:", "{txtOccupazione}"},
    {"Titoli e qualifiche:", "{txtTitoli}"},
    {"Prodotti e servizi:", "{txtProdotti}"},
    {"Zona di appartenenza:", "{txtZona}"},
    {"Questioni in sospeso:", "{txtQuestioni}"},
    {"Note:", "{txtNote}"},
};

} // namespace

CardReportContent customerCardContent(const TfrmClienti& card)
{
    // Every brace name in customerRows must be a control name from clienti.h, because the lambda
    // only asks the card for that name's text.
    return cardReportContent(QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"), customerRows,
                             [&card](const QString& name) { return card.controlText(name); });
}

void printCustomerCard(TfrmClienti& card, ReportOutput output)
{
    // The report is a temporary, so its whole run happens inside this statement; Cliente.pdf is
    // the name passed for the PDF case.
    CardReport(&card, customerCardContent(card), output, QStringLiteral("Cliente.pdf"));
}
