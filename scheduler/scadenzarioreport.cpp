/*
 * Builds the scheduler card's printout: a fixed table of labels and templates goes to
 * cardReportContent with a lookup that reads each named control's current text from the card, so
 * unsaved edits print as they are shown.
 */
#include "scheduler/scadenzarioreport.h"

#include "common/ui/cardform.h"

namespace {

// Braces name card controls: the date row joins day, month and year, and the time row joins hour
// and minutes with a colon. The four blank rows bring the table to 24.
constexpr CardRowSource scheduleRows[] = {
    {"Data scadenza:", "{txtGiorno} {txtMese} {lblAnno}"},
    {"Ora appuntamento:", "{txtOreApp}:{txtMinutiApp}"},
    {"Giorni preavviso:", "{txtAvviso}"},
    {"Cognome e nome cliente:", "{txtPagatore}"},
    {"Codice fiscale:", "{txtCodFisc}"},
    {"Zona di appartenenza:", "{txtNumTessera}"},
    {"Questioni in sospeso:", "{txtCarica}"},
    {"Tel. cellulare:", "{txtTelCel}"},
    {"Recapito preferenziale:", "{txtRecapito}"},
    {"Operatore telefonico:", "{txtAnticipi}"},
    {"Luogo appuntamento:", "{txtComplessivo}"},
    {"Durata prevista:", "{txtRateazione}"},
    {"Agente incaricato:", "{txtBeneficiario}"},
    {"Causale scadenza:", "{txtDettagli}"},
    {"Modalit\u00e0 di pagamento:", "{txtOfficina}"},
    {"Importo in euro:", "{txtCosto}"},
    {"Estremi ricevuta:", "{txtContatto}"},
    {"Note:", "{txtNote}"},
    {"Appuntamento da confermare:", "{chkDaConfermare}"},
    {"Pagamento effettuato:", "{chkEffettuata}"},
    {" ", " "},
    {" ", " "},
    {" ", " "},
    {" ", " "},
};

} // namespace

CardReportContent scheduleCardContent(const CardForm& card)
{
    return cardReportContent(QStringLiteral("SCHEDA SCADENZA O APPUNTAMENTO"), scheduleRows,
                             [&card](const QString& name) { return card.controlText(name); });
}

void printScheduleCard(CardForm& card, ReportOutput output)
{
    CardReport(&card, scheduleCardContent(card), output);
}
