/*
 * Defines the customer card. tables builds, once, a static CardFormDesign from namespace tables:
 * fields binding each record field to a control, the ring of edits, two mandatory checks, five
 * framed sections and the command list. The constructor hands this design to CardForm, and
 * CardForm carries out the commands marked with navigation, New, Save or Exit actions. The other
 * commands reach the handlers below through cardHandler. Most of these open a fresh dialog filled
 * from the card, and three pass card values to entry dialogs of other archives through the
 * Handover tables and handOver.
 */
#include "customers/clienti.h"

#include "common/core/layouts.h"
#include "common/core/provinces.h"
#include "common/ui/commandbutton.h"
#include "common/ui/entrydialogs.h"
#include "common/ui/helptexts.h"
#include "common/ui/launcher.h"
#include "common/ui/openurl.h"
#include "common/ui/platform.h"
#include "customers/allegacartella.h"
#include "customers/carta.h"
#include "customers/cartella.h"
#include "customers/clientireport.h"
#include "customers/clientitags.h"
#include "customers/codfisc.h"
#include "customers/expclienti.h"
#include "customers/iban.h"
#include "customers/partitaiva.h"
#include "customers/ricontatta.h"
#include "customers/trovaclienti.h"

#include <span>
#include <vector>

TfrmClienti* frmClienti = nullptr;

namespace {

// What the card hands to the dialogs of other archives, whatever the card holds (an empty or
// unsaved card opens them too): each dialog control takes the trimmed text of a card control, or
// the current year as four digits where no card control is named.
struct Handover {
    // Name of the control to fill in the entry dialog.
    const char* dialogControl;
    // Name of the card control to read, or null for the current year.
    const char* cardControl;
};

// The payment mode of the customer goes to txtPagamento of the sale, and lblAnno takes the current
// year.
const Handover newSaleHandover[] = {
    {"lblAnno", nullptr},         {"txtCliente", "txtCliente"}, {"txtCodFisc", "txtCodFisc"},
    {"txtZona", "txtZona"},       {"txtTelCel", "txtTelCel"},   {"txtEmail", "txtEmail"},
    {"txtRecapito", "txtRecapito"}, {"txtPagamento", "txtEstremi"},
};

// Several values land under other names here: the customer name fills txtPagatore, the zone fills
// txtNumTessera and the payment mode fills txtOfficina.
const Handover newAppointmentHandover[] = {
    {"lblAnno", nullptr},           {"txtPagatore", "txtCliente"},  {"txtCodFisc", "txtCodFisc"},
    {"txtNumTessera", "txtZona"},   {"txtTelCel", "txtTelCel"},     {"txtRecapito", "txtRecapito"},
    {"txtOfficina", "txtEstremi"},
};

// The summary receives only the current year in txtAnno and the fiscal code.
const Handover salesSummaryHandover[] = {
    {"txtAnno", nullptr},
    {"txtCodFisc", "txtCodFisc"},
};

// Turns a handover table into fills, in table order, and opens the entry dialog with them. For
// newSaleHandover the first fill is lblAnno with today's year and the second is txtCliente with
// the card's txtCliente text.
void handOver(TfrmClienti* card, EntryDialog dialog, std::span<const Handover> handover)
{
    std::vector<EntryDialogs::Fill> fills;
    for (const Handover& item : handover) {
        // The year comes from Platform::today at the moment of the click.
        fills.push_back({item.dialogControl, item.cardControl
                                                 ? card->controlText(QString::fromLatin1(item.cardControl))
                                                 : QString::number(Platform::today().year())});
    }
    EntryDialogs::open(card, dialog, fills);
}

// The controls of the card, in the order of the customer record.
const CardField fields[] = {
    {.field = "Cliente", .control = "txtCliente", .caption = "Cognome e nome:"},
    {.field = "DataNasc", .control = "txtDataNasc", .caption = "Data di nascita:"},
    {.field = "ComuneNasc", .control = "txtComuneNasc", .caption = "Comune di nascita:"},
    {.field = "ProvNasc", .control = "txtProvNasc", .kind = Bind::Combo, .caption = "Prov.",
     .onKeyUp = CaseRule::UpperTrimmed, .onExit = CaseRule::UpperTrimmed, .items = provinceCodes()},
    {.field = "Sesso", .control = "txtSesso", .caption = "Sesso:", .onKeyUp = CaseRule::Upper},
    {.field = "Recapito", .control = "txtRecapito", .caption = "Recapito preferenziale:"},
    {.field = "IndirizzoRes", .control = "txtIndirizzoRes", .caption = "Residente in Via / Piazza e numero civico:"},
    {.field = "ProvRes", .control = "txtProvRes", .kind = Bind::Combo, .caption = "Prov.",
     .onKeyUp = CaseRule::UpperTrimmed, .onExit = CaseRule::UpperTrimmed, .items = provinceCodes()},
    {.field = "ComuneRes", .control = "txtComuneRes", .caption = "Comune di residenza:"},
    {.field = "CapRes", .control = "txtCapRes", .caption = "CAP:", .onKeyUp = CaseRule::Upper},
    {.field = "Estremi", .control = "txtEstremi", .caption = "Modalità di pagamento:"},
    {.field = "TelCasa", .control = "txtTelCasa", .caption = "Tel. casa:"},
    {.field = "TelUff", .control = "txtTelUff", .caption = "Tel. ufficio:"},
    {.field = "TelCel", .control = "txtTelCel", .caption = "Tel. cellulare:"},
    {.field = "Fax", .control = "txtFax", .caption = "Fax:"},
    {.field = "Email", .control = "txtEmail", .caption = "E-mail:", .onKeyUp = CaseRule::Trimmed,
     .onExit = CaseRule::Trimmed},
    {.field = "CodFisc", .control = "txtCodFisc", .caption = "Codice fiscale:", .onKeyUp = CaseRule::UpperTrimmed},
    {.field = "Carta", .control = "txtCarta", .caption = "Carta di credito n.", .filter = KeyFilter::Digits},
    {.field = "ScadeCarta", .control = "txtScadeCarta", .caption = "Scadenza:"},
    {.field = "PartitaIva", .control = "txtPartitaIva", .caption = "Partita IVA:", .filter = KeyFilter::Digits},
    {.field = "Iban", .control = "txtIban", .caption = "IBAN:", .onKeyUp = CaseRule::UpperTrimmed},
    {.field = "Documento", .control = "txtDocumento", .caption = "Estremi documento:"},
    {.field = "Occupazione", .control = "txtOccupazione", .caption = "Occupazione:"},
    {.field = "Civile", .control = "txtCivile", .caption = "Stato civile:"},
    {.field = "Titoli", .control = "txtTitoli", .caption = "Titoli e qualifiche:"},
    {.field = "Prodotti", .control = "txtProdotti", .caption = "Prodotti o servizi di interesse:"},
    {.field = "Zona", .control = "txtZona", .caption = "Zona di appartenenza:"},
    {.field = "Questioni", .control = "txtQuestioni", .caption = "Questioni in sospeso:"},
    {.field = "Note", .control = "txtNote", .caption = "Note:"},
    {.field = "Ricontatta", .control = "chkRicontatta", .kind = Bind::Check, .caption = "Da ricontattare"},
    {.field = "File01", .control = "lblFile01", .kind = Bind::Label},
    {.field = "File02", .control = "lblFile02", .kind = Bind::Label},
    {.field = "File03", .control = "lblFile03", .kind = Bind::Label},
    {.field = "Desc01", .control = "lblDesc01", .kind = Bind::Label},
    {.field = "Desc02", .control = "lblDesc02", .kind = Bind::Label},
    {.field = "Desc03", .control = "lblDesc03", .kind = Bind::Label},
};

// The editable controls of fields, in the same order, leaving out chkRicontatta and the six labels
// that hold the attachments.
const char* const ring[] = {
    "txtCliente", "txtDataNasc", "txtComuneNasc", "txtProvNasc", "txtSesso", "txtRecapito",
    "txtIndirizzoRes", "txtProvRes", "txtComuneRes", "txtCapRes", "txtEstremi", "txtTelCasa",
    "txtTelUff", "txtTelCel", "txtFax", "txtEmail", "txtCodFisc", "txtCarta", "txtScadeCarta",
    "txtPartitaIva", "txtIban", "txtDocumento", "txtOccupazione", "txtCivile", "txtTitoli",
    "txtProdotti", "txtZona", "txtQuestioni", "txtNote",
};

// The name and the fiscal code are the two controls paired with warnings about saving the card.
const SaveCheck mandatory[] = {
    {"txtCliente", "Attenzione: per salvare la scheda è necessario indicare il nome del cliente."},
    {"txtCodFisc", "Attenzione: per salvare la scheda è necessario indicare il codice fiscale del cliente."},
};

// Joins the layout, the archive file and the tables above into one CardSpec, with txtCliente as
// firstEdit.
const CardSpec card = {
    .layout = Layouts::cliente,
    .fileName = ArchiveFiles::clienti,
    .fields = fields,
    .ring = ring,
    .checks = mandatory,
    .firstEdit = "txtCliente",
};

// The five framed sections, top to bottom.
const CardSection sections[] = {
    {"grpAnagrafica",
     "txtCliente txtDataNasc txtComuneNasc txtProvNasc | txtSesso txtRecapito txtIndirizzoRes txtProvRes "
     "| txtComuneRes txtCapRes txtEstremi",
     "icoAnagrafica", "A"},
    {"grpRecapiti", "txtTelCasa txtTelUff txtTelCel | txtFax txtEmail btnEmail", "icoRecapiti", "T"},
    {"grpPagamenti",
     "txtCodFisc btnCodFisc txtCarta btnCarta txtScadeCarta | txtPartitaIva btnPartitaIva txtIban btnIban",
     "icoPagamenti", "€"},
    {"grpProfilo", "txtDocumento txtOccupazione txtCivile | txtTitoli txtProdotti txtZona", "icoProfilo", "P"},
    {"grpQuestioni", "txtQuestioni chkRicontatta | txtNote", "icoQuestioni", "Q"},
};

} // namespace

// Built on the first call and kept in function-local statics, so every card shares one design and
// the returned reference stays valid.
const CardFormDesign& TfrmClienti::tables()
{
    using G = CommandButton::Glyph;
    using Place = CardCommand::Place;
    using Action = CardAction;
    // Entries with Action::None carry a cardHandler that calls the matching member below. The
    // Place::Row entries with no text are the glyph buttons and the check box named in sections,
    // and chkRicontatta has only a tooltip.
    static const CardCommand commands[] = {
        CardNavigation::first,
        CardNavigation::previous,
        CardNavigation::next,
        CardNavigation::last,
        {"cmdNuovo", "Nuovo", G::None, Place::Column,
         "Prepara la schermata per la registrazione di una nuova scheda.", Action::New},
        {"cmdSalva", "Salva", G::None, Place::Column, "Salva in archivio la scheda corrente.", Action::Save},
        {"cmdCartella", "Apri cartella", G::None, Place::Column, "Apri la cartella abbinata alla scheda corrente.",
         Action::None, cardHandler(&TfrmClienti::cmdCartellaClick)},
        {"cmdFile", "Allega file", G::None, Place::Column, "Allega file alla scheda corrente.", Action::None,
         cardHandler(&TfrmClienti::cmdFileClick)},
        {"cmdTrova", "Trova", G::None, Place::Column, "Trova una scheda in archivio.", Action::None,
         cardHandler(&TfrmClienti::cmdTrovaClick)},
        {"cmdAnteprima", "Anteprima", G::None, Place::Column,
         "Visualizza l'anteprima di stampa della scheda corrente.", Action::None,
         cardHandler(&TfrmClienti::cmdAnteprimaClick)},
        {"cmdStampa", "Stampa", G::None, Place::Column, "Stampa la scheda corrente.", Action::None,
         cardHandler(&TfrmClienti::cmdStampaClick)},
        {"cmdPDF", "Crea PDF", G::None, Place::Column, "Esporta la scheda corrente in formato PDF.", Action::None,
         cardHandler(&TfrmClienti::cmdPDFClick)},
        {"cmdRicontatta", "Da ricontattare", G::None, Place::Column,
         "Visualizza il riepilogo dei clienti da ricontattare.", Action::None,
         cardHandler(&TfrmClienti::cmdRicontattaClick)},
        {"cmdEsporta", "Esporta archivio", G::None, Place::Column,
         "Esporta le schede in archivio in un file di Microsoft Excel.", Action::None,
         cardHandler(&TfrmClienti::cmdEsportaClick)},
        {"cmdGuida", "Guida", G::None, Place::Column,
         "Visualizza la pagina della guida riferita all'ambiente di lavoro corrente.", Action::None,
         cardHandler(&TfrmClienti::cmdGuidaClick)},
        {"cmdEsci", "Esci", G::None, Place::Column, "Esci dalla schermata di lavoro corrente.", Action::Exit},
        {"btnVendita", "Nuova vendita", G::None, Place::BesideLastSection,
         "Registra una nuova vendita conclusa con il cliente corrente.", Action::None,
         cardHandler(&TfrmClienti::btnVenditaClick)},
        {"btnRiepVendite", "Riepilogo vendite", G::None, Place::BesideLastSection,
         "Visualizza il riepilogo delle vendite concluse con il cliente corrente in un anno solare.", Action::None,
         cardHandler(&TfrmClienti::btnRiepVenditeClick)},
        {"btnAppuntamento", "Nuovo appuntamento", G::None, Place::BesideLastSection,
         "Fissa un nuovo appuntamento con il cliente corrente.", Action::None,
         cardHandler(&TfrmClienti::btnAppuntamentoClick)},
        {"btnCodFisc", nullptr, G::Check, Place::Row, "Controlla il codice fiscale.", Action::None,
         cardHandler(&TfrmClienti::btnCodFiscClick)},
        {"btnPartitaIva", nullptr, G::Check, Place::Row, "Controlla il numero di partita IVA.", Action::None,
         cardHandler(&TfrmClienti::btnPartitaIvaClick)},
        {"btnCarta", nullptr, G::Check, Place::Row, "Controlla il numero di carta di credito.", Action::None,
         cardHandler(&TfrmClienti::btnCartaClick)},
        {"btnIban", nullptr, G::Check, Place::Row, "Controlla l'IBAN.", Action::None,
         cardHandler(&TfrmClienti::btnIbanClick)},
        {"btnEmail", nullptr, G::Envelope, Place::Row, "Invia una e-mail all'indirizzo indicato.", Action::None,
         cardHandler(&TfrmClienti::btnEmailClick)},
        {"chkRicontatta", nullptr, G::None, Place::Row,
         "Annota che il cliente è da ricontattare per questioni in sospeso."},
    };
    // Refers only to the static commands and the namespace tables, all of static storage duration,
    // so the design never points at freed data.
    static const CardFormDesign design = {
        .card = card,
        .sections = sections,
        .commands = commands,
        .caption = " Morvane - Anagrafica Clienti",
        .hintText = "Pronto per archiviare una nuova scheda...",
    };
    return design;
}

// tables() runs before the base class is built, so the design cannot be an ordinary member of this
// object.
TfrmClienti::TfrmClienti(QWidget* parent) : CardForm(tables(), Setting::Window, parent)
{
    acceptCustomerCardTags(this);
}

void TfrmClienti::cmdCartellaClick()
{
    // A new card has no record number yet, so no Cliente_ folder name can be formed; the warning
    // returns before any dialog opens.
    if (engine().position().isNew()) {
        Platform::warning(this, QStringLiteral("Attenzione: l'abbinamento di una cartella ad un cliente può avvenire "
                                               "soltanto dopo che la scheda è stata inserita in archivio."));
        return;
    }
    // FreshDialog passes the new dialog to the callback, which gives it position(), the record
    // number the folder is named after.
    FreshDialog<TfrmCartella>(this, [this](TfrmCartella& dialog) { dialog.setRecordNumber(position()); });
}

void TfrmClienti::cmdFileClick()
{
    // btnApplicaClick later hands the "clienti" tag to CallerTags::writeAttachments to reach this
    // card; attachments() supplies the current three slots.
    FreshDialog<TfrmAllegaCartella>(this, [this](TfrmAllegaCartella& dialog) {
        dialog.setCaller(QStringLiteral("clienti"), attachments());
    });
}

void TfrmClienti::cmdTrovaClick()
{
    // The search dialog learns its caller through its lblMemory label, set directly.
    FreshDialog<TfrmTrovaClienti>(this, [](TfrmTrovaClienti& dialog) {
        dialog.lblMemory->setText(QStringLiteral("clienti"));
    });
}

void TfrmClienti::cmdAnteprimaClick()
{
    // Preview, print and PDF share printCustomerCard and differ only in the ReportOutput value.
    printCustomerCard(*this, ReportOutput::Preview);
}

void TfrmClienti::cmdStampaClick()
{
    printCustomerCard(*this, ReportOutput::Print);
}

void TfrmClienti::cmdPDFClick()
{
    printCustomerCard(*this, ReportOutput::Pdf);
}

void TfrmClienti::cmdRicontattaClick()
{
    FreshDialog<TfrmRicontatta>(this);
}

void TfrmClienti::cmdEsportaClick()
{
    FreshDialog<TfrmExpClienti>(this);
}

void TfrmClienti::cmdGuidaClick()
{
    showHelp(this, HelpTexts::clienti());
}

void TfrmClienti::btnVenditaClick()
{
    handOver(this, EntryDialog::NewSale, newSaleHandover);
}

void TfrmClienti::btnRiepVenditeClick()
{
    handOver(this, EntryDialog::CustomerSalesSummary, salesSummaryHandover);
}

void TfrmClienti::btnAppuntamentoClick()
{
    handOver(this, EntryDialog::NewAppointment, newAppointmentHandover);
}


void TfrmClienti::btnEmailClick()
{
    // The text of txtEmail follows "mailto:" and the whole is quoted; an empty edit gives a bare
    // "mailto:".
    TMisc::Open(QStringLiteral("\"mailto:") + controlText(QStringLiteral("txtEmail")) + QLatin1Char('"'));
}

void TfrmClienti::btnCodFiscClick()
{
    // Unlike the other three checks, the fiscal code goes through openFiscalCodeCheck, which
    // receives the card text as an argument.
    openFiscalCodeCheck(this, controlText(QStringLiteral("txtCodFisc")));
}

void TfrmClienti::btnCartaClick()
{
    // Each check dialog gets a copy of the card text, so the card stays as it is whatever the
    // verdict.
    FreshDialog<TfrmCarta>(this, [this](TfrmCarta& dialog) {
        dialog.txtNumero->setText(controlText(QStringLiteral("txtCarta")));
    });
}

void TfrmClienti::btnPartitaIvaClick()
{
    FreshDialog<TfrmPartitaIva>(this, [this](TfrmPartitaIva& dialog) {
        dialog.txtPartitaIva->setText(controlText(QStringLiteral("txtPartitaIva")));
    });
}

void TfrmClienti::btnIbanClick()
{
    FreshDialog<TfrmIban>(this, [this](TfrmIban& dialog) {
        dialog.txtIban->setText(controlText(QStringLiteral("txtIban")));
    });
}
