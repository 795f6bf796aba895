/*
 * Builds the staff card out of constant tables: the bound fields, the order of the edits, the save
 * checks, the two sections and the command buttons, which tables() gathers into one CardFormDesign
 * for the CardForm base. The class adds only two hooks and the button handlers. afterNewCard
 * stamps a new contract with today's date. afterChecks runs the date and notice-day checks after
 * the four mandatory checks of the table, then rewrites both dates in full. The search and
 * attachments dialogs get the tag, and what they send back arrives through the CallerTags
 * callbacks registered in the constructor.
 */
#include "staff/istruttori.h"

#include "common/core/layouts.h"
#include "common/core/numbertext.h"
#include "common/core/provinces.h"
#include "common/core/textroutines.h"
#include "common/ui/archivedialogs.h"
#include "common/ui/callertags.h"
#include "common/ui/helptexts.h"
#include "common/ui/openurl.h"
#include "common/ui/platform.h"
#include "staff/darinnovare.h"
#include "staff/expistruttori.h"
#include "staff/stampaistruttore.h"
#include "staff/trovaistruttori.h"

// Dereferenced by the print and preview dialogs in stampaistruttore.cpp, so it must point at a
// live card before either is opened.
TfrmIstruttori* frmIstruttori = nullptr;

namespace {

// The same text goes to the search and attachments dialogs opened below and to both CallerTags
// registrations in the constructor, so one edit here changes every end at once.
constexpr char tag[] = "istruttori";

// The controls of the card, in the order of the staff record. No exit rule upper-cases or trims:
// the codes, the sex and the provinces are upper-cased, and the e-mail trimmed, as each key is
// released.
const CardField fields[] = {
    {.field = "Cognome", .control = "txtCognome", .caption = "Cognome:"},
    {.field = "Nome", .control = "txtNome", .caption = "Nome:"},
    {.field = "CodFisc", .control = "txtCodFisc", .caption = "Codice fiscale:", .onKeyUp = CaseRule::UpperTrimmed},
    {.field = "Sesso", .control = "txtSesso", .caption = "Sesso:", .onKeyUp = CaseRule::UpperTrimmed},
    {.field = "DataNasc", .control = "txtDataNasc", .caption = "Data di nascita:"},
    {.field = "ComuneNasc", .control = "txtComuneNasc", .caption = "Comune di nascita:"},
    {.field = "ProvNasc", .control = "txtProvNasc", .kind = Bind::Combo, .caption = "Prov.",
     .onKeyUp = CaseRule::UpperTrimmed, .items = provinceCodes()},
    {.field = "Iva", .control = "txtIva", .caption = "Partita IVA:", .filter = KeyFilter::Digits},
    {.field = "Indirizzo", .control = "txtIndirizzo", .caption = "Via e numero civico:"},
    {.field = "Cap", .control = "txtCap", .caption = "CAP:"},
    {.field = "ComuneRes", .control = "txtComuneRes", .caption = "Comune di residenza:"},
    {.field = "ProvRes", .control = "txtProvRes", .kind = Bind::Combo, .caption = "Prov.",
     .onKeyUp = CaseRule::UpperTrimmed, .items = provinceCodes()},
    {.field = "Stato", .control = "txtStato", .caption = "Stato civile:"},
    {.field = "Familiari", .control = "txtFamiliari", .caption = "Giorni e orari disponibilità:"},
    {.field = "Recapito", .control = "txtRecapito", .caption = "Recapito preferenziale:"},
    {.field = "TelCasa", .control = "txtTelCasa", .caption = "Tel. casa:"},
    {.field = "TelCel", .control = "txtTelCel", .caption = "Tel. cellulare:"},
    {.field = "TelUff", .control = "txtTelUff", .caption = "Tel. ufficio:"},
    {.field = "Fax", .control = "txtFax", .caption = "Fax:"},
    {.field = "Email", .control = "txtEmail", .caption = "E-mail:", .onKeyUp = CaseRule::Trimmed},
    {.field = "Qualifiche", .control = "txtQualifiche", .caption = "Qualifica principale:"},
    {.field = "Professione", .control = "txtProfessione", .caption = "Altri titoli:"},
    {.field = "Iban", .control = "txtIban", .caption = "IBAN:", .onKeyUp = CaseRule::UpperTrimmed},
    {.field = "Intestatario", .control = "txtIntestatario", .caption = "Intestatario C/C:"},
    {.field = "Banca", .control = "txtBanca", .caption = "Banca:"},
    {.field = "Carta", .control = "txtCarta", .caption = "Carta di credito n.", .filter = KeyFilter::Digits},
    {.field = "ScadeCarta", .control = "txtScadeCarta", .caption = "Scadenza:"},
    {.field = "Prodotti", .control = "txtProdotti", .caption = "Equipaggiamento assegnato:"},
    {.field = "Pagamento", .control = "txtPagamento", .caption = "Modalità di pagamento:"},
    {.field = "Note", .control = "txtNote", .caption = "Note:"},
    {.field = "TipoDoc", .control = "txtTipoDoc", .caption = "Tipo di documento:"},
    {.field = "NumDoc", .control = "txtNumDoc", .caption = "Numero:"},
    {.field = "EnteRil", .control = "txtEnteRil", .caption = "Ente di rilascio:"},
    {.field = "DataRil", .control = "txtDataRil", .caption = "Data di rilascio:"},
    {.field = "DataSca", .control = "txtDataSca", .caption = "Data di scadenza:"},
    {.field = "Codice", .control = "txtCodice", .caption = "Mansione:"},
    {.field = "Categoria", .control = "txtCategoria", .caption = "Categoria:"},
    {.field = "Zona", .control = "txtZona", .caption = "Livello:"},
    {.field = "Acquisto", .control = "txtAcquisto", .caption = "Tipo contratto:"},
    // Today's date, set by afterNewCard.
    {.field = "Decorrenza", .control = "txtDecorrenza", .caption = "Data assunzione:"},
    {.field = "Scadenza", .control = "txtScadenza", .caption = "Prossima scadenza:"},
    {.field = "Preavviso", .control = "txtPreavviso", .caption = "Giorni di preavviso:", .filter = KeyFilter::Digits,
     .newCardText = "0"},
    {.field = "Totale", .control = "txtTotale", .caption = "Compenso totale: €", .filter = KeyFilter::Money,
     .newCardText = "0,00", .normalise = moneyFieldText},
    {.field = "Frazionamento", .control = "txtFrazionamento", .caption = "Frazionamento:"},
    // The edit takes 15 characters though the field holds 50.
    {.field = "Rata", .control = "txtRata", .caption = "Importo rata: €", .maxLength = 15,
     .filter = KeyFilter::Money, .newCardText = "0,00", .normalise = moneyFieldText},
    {.field = "File01", .control = "lblFile01", .kind = Bind::Label},
    {.field = "File02", .control = "lblFile02", .kind = Bind::Label},
    {.field = "File03", .control = "lblFile03", .kind = Bind::Label},
    {.field = "Desc01", .control = "lblDesc01", .kind = Bind::Label},
    {.field = "Desc02", .control = "lblDesc02", .kind = Bind::Label},
    {.field = "Desc03", .control = "lblDesc03", .kind = Bind::Label},
};

// Every edit and combo of fields, in the same order; the six labels and the buttons are left out.
// A new editable field needs an entry in both arrays to keep them in step.
const char* const ring[] = {
    "txtCognome", "txtNome", "txtCodFisc", "txtSesso", "txtDataNasc", "txtComuneNasc", "txtProvNasc", "txtIva",
    "txtIndirizzo", "txtCap", "txtComuneRes", "txtProvRes", "txtStato", "txtFamiliari", "txtRecapito",
    "txtTelCasa", "txtTelCel", "txtTelUff", "txtFax", "txtEmail", "txtQualifiche", "txtProfessione", "txtIban",
    "txtIntestatario", "txtBanca", "txtCarta", "txtScadeCarta", "txtProdotti", "txtPagamento", "txtNote",
    "txtTipoDoc", "txtNumDoc", "txtEnteRil", "txtDataRil", "txtDataSca", "txtCodice", "txtCategoria", "txtZona",
    "txtAcquisto", "txtDecorrenza", "txtScadenza", "txtPreavviso", "txtTotale", "txtFrazionamento", "txtRata",
};

// The first four checks of the save; the date checks and the notice days follow in afterChecks.
// The warnings keep the customer card's wording ("Cliente", an instalment purchase) that the
// firm's users know.
const SaveCheck mandatory[] = {
    {"txtCognome", "Attenzione: per salvare la scheda è necessario indicare il cognome del Cliente."},
    {"txtNome", "Attenzione: per salvare la scheda è necessario indicare il nome del Cliente."},
    {"txtDecorrenza", "Attenzione: per salvare la scheda è necessario indicare la data di decorrenza dell'acquisto "
                      "rateale effettuato."},
    {"txtScadenza", "Attenzione: per salvare la scheda è necessario indicare la data di scadenza della prossima "
                    "rata."},
};

// Kept out of mandatory so that it runs last, after the date checks in afterChecks; it has the
// same form, the control then the warning.
const SaveCheck noticeDays[] = {
    {"txtPreavviso", "Attenzione: per salvare la scheda è necessario indicare i giorni di preavviso."},
};

// Ties the tables to the staff record layout and archive file. Only the four mandatory checks are
// named here; noticeDays is passed to the engine from afterChecks. The first edit is the surname,
// the first entry of both fields and ring.
const CardSpec card = {
    .layout = Layouts::dipendente,
    .fileName = ArchiveFiles::dipendenti,
    .fields = fields,
    .ring = ring,
    .checks = mandatory,
    .firstEdit = "txtCognome",
    .emptyArchiveNextClears = false,
};

// The person on the left, the identity document, the job and the contract on the right.
const CardSection sections[] = {
    {"grpPersona",
     "txtCognome txtNome txtCodFisc btnCodFisc | txtSesso txtDataNasc txtComuneNasc txtProvNasc txtIva btnIva "
     "| txtIndirizzo txtCap txtComuneRes txtProvRes | txtStato txtFamiliari | txtRecapito txtTelCasa txtTelCel "
     "| txtTelUff txtFax txtEmail btnEmail | txtQualifiche txtProfessione | txtIban btnIban txtIntestatario "
     "| txtBanca txtCarta btnCarta txtScadeCarta | txtProdotti | txtPagamento txtNote",
     nullptr, nullptr, nullptr, 0},
    {"grpContratto",
     "txtTipoDoc | txtNumDoc | txtEnteRil | txtDataRil txtDataSca | txtCodice | txtCategoria | txtZona "
     "| txtAcquisto | txtDecorrenza txtScadenza | txtPreavviso txtTotale | txtFrazionamento txtRata",
     nullptr, nullptr, nullptr, 1},
};

// Text of the warning for a date that IsDate rejects: "which" goes after "la data di", then a
// blank and the text as typed, so the user sees what was read.
QString dateMessage(const char* which, const QString& date)
{
    return QStringLiteral("Attenzione: la data di ") + QLatin1String(which) + u' ' + date
        + QStringLiteral(" non esiste.\n\r\n\rPer poter salvare la scheda \u00e8 necessario indicare una data "
                         "valida nel formato gg/mm/aaaa.");
}

} // namespace

// Static because the constructor calls it while initialising CardForm, before any member of this
// class exists; it may touch only static data. The commands and the design are function-local
// statics, built on the first call and shared by later cards, and the reference returned stays
// valid for the whole run.
const CardFormDesign& TfrmIstruttori::tables()
{
    using G = CommandButton::Glyph;
    using Place = CardCommand::Place;
    using Action = CardAction;
    // Fourteen buttons on the bar and five beside the edits. Each entry gives either a built-in
    // CardAction or, with Action::None, a handler bound through cardHandler, never both; the row
    // buttons' names are the btn entries of the grpPersona section string.
    static const CardCommand commands[] = {
        {"cmdNuovo", "Nuovo", G::None, Place::Bar, "Prepara la schermata per la registrazione di una nuova scheda.",
         Action::New},
        {"cmdSalva", "Salva", G::None, Place::Bar, "Salva la scheda corrente in archivio.", Action::Save},
        {"cmdTrova", "Trova", G::None, Place::Bar, "Trova una scheda in archivio.", Action::None,
         cardHandler(&TfrmIstruttori::cmdTrovaClick)},
        {"cmdFile", "Allega file", G::None, Place::Bar, "Allega file alla scheda corrente.", Action::None,
         cardHandler(&TfrmIstruttori::cmdFileClick)},
        {"cmdAnteprima", "Anteprima", G::None, Place::Bar, "Visualizza l'anteprima di stampa della scheda corrente.",
         Action::None, cardHandler(&TfrmIstruttori::cmdAnteprimaClick)},
        {"cmdStampa", "Stampa", G::None, Place::Bar, "Stampa la scheda corrente.", Action::None,
         cardHandler(&TfrmIstruttori::cmdStampaClick)},
        {"cmdPrimo", nullptr, G::First, Place::Bar, "Visualizza la prima scheda in archivio.", Action::First},
        {"cmdIndietro", nullptr, G::Previous, Place::Bar, "Visualizza la scheda precedente in archivio.",
         Action::Previous},
        {"cmdAvanti", nullptr, G::Next, Place::Bar, "Visualizza la scheda successiva in archivio.", Action::Next},
        {"cmdUltimo", nullptr, G::Last, Place::Bar, "Visualizza l'ultima scheda in archivio.", Action::Last},
        {"cmdEsporta", "Esporta archivio", G::None, Place::Bar,
         "Esporta le schede in archivio in un file di Microsoft Excel.", Action::None,
         cardHandler(&TfrmIstruttori::cmdEsportaClick)},
        {"cmdScaduti", "Contratti in scadenza", G::None, Place::Bar,
         "Visualizza il riepilogo dei contratti in scadenza o scaduti.", Action::None,
         cardHandler(&TfrmIstruttori::cmdScadutiClick)},
        {"cmdGuida", "Guida", G::None, Place::Bar, "Visualizza la guida in linea.", Action::None,
         cardHandler(&TfrmIstruttori::cmdGuidaClick)},
        {"cmdEsci", "Esci", G::None, Place::Bar, "Esci da questa schermata di lavoro.", Action::Exit},
        {"btnCodFisc", nullptr, G::Check, Place::Row, "Controlla il codice fiscale.", Action::None,
         cardHandler(&TfrmIstruttori::btnCodFiscClick)},
        {"btnIva", nullptr, G::Check, Place::Row, "Controlla il numero di partita IVA.", Action::None,
         cardHandler(&TfrmIstruttori::btnIvaClick)},
        {"btnCarta", nullptr, G::Check, Place::Row, "Controlla il numero di carta di credito.", Action::None,
         cardHandler(&TfrmIstruttori::btnCartaClick)},
        {"btnIban", nullptr, G::Check, Place::Row, "Controlla l'IBAN.", Action::None,
         cardHandler(&TfrmIstruttori::btnIbanClick)},
        {"btnEmail", nullptr, G::Envelope, Place::Row, "Invia una e-mail all'indirizzo indicato.", Action::None,
         cardHandler(&TfrmIstruttori::btnEmailClick)},
    };
    // Gathers the tables; card, sections and commands all have static storage, so the design
    // refers to nothing that goes away before the form does.
    static const CardFormDesign design = {
        .card = card,
        .sections = sections,
        .commands = commands,
        .caption = " Morvane - Operatori e Agenti",
        .hintText = "Pronto per salvare una nuova scheda...",
    };
    return design;
}

// The base constructor receives the design first; the control members are created afterwards, in
// their declaration order, so they can be used only from this body on.
TfrmIstruttori::TfrmIstruttori(QWidget* parent) : CardForm(tables(), Setting::Window, parent)
{
    // The dates, the sex and the notice days are short values shown centred; the two amounts below
    // are right-aligned, as figures.
    for (QLineEdit* centred : {txtDataNasc, txtDataRil, txtDataSca, txtScadeCarta, txtDecorrenza, txtScadenza,
                               txtSesso, txtPreavviso}) {
        centred->setAlignment(Qt::AlignCenter);
    }
    txtTotale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtRata->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // A pick of the staff search or of the contracts to renew is the whole record with its position.
    CallerTags::accept(this, CallerDialog::StaffPicker, tag,
                       [this](const Record& record, int number) { loadRecord(record, number); });
    // Slots chosen in the attachments dialog come back here; cmdFileClick gives that dialog the
    // current attachments() under the same tag.
    CallerTags::acceptAttachments(this, tag, [this](const AttachmentSlots& attached) { setAttachments(attached); });
}

// The other defaults, 0 and 0,00, come from newCardText in fields. Both dates start equal, which
// the start-after-expiry check in afterChecks lets through, so a new card saved at once passes
// that check.
void TfrmIstruttori::afterNewCard()
{
    // Taken once so both fields get the same day.
    const QString today = dateText(Platform::today());
    txtDecorrenza->setText(today);
    txtScadenza->setText(today);
}

// Checks 5 to 8 of the save. Once they pass, both contract dates are written back as they were
// understood: "5/6" is stored as 05/06 of this year, so the list of contracts to renew does not
// read it in whatever year it runs.
bool TfrmIstruttori::afterChecks()
{
    // IsDate alone decides; the warning quotes the text through controlText and the focus goes
    // back to the field that was refused.
    if (!IsDate(txtDecorrenza->text())) {
        Platform::plain(this, dateMessage("decorrenza", controlText(QStringLiteral("txtDecorrenza"))));
        txtDecorrenza->setFocus();
        return false;
    }
    if (!IsDate(txtScadenza->text())) {
        Platform::plain(this, dateMessage("scadenza", controlText(QStringLiteral("txtScadenza"))));
        txtScadenza->setFocus();
        return false;
    }
    // One reference day for both parses, so a date typed without its year gets the same year in
    // both fields: with today in a given year, "5/6" and "30/6" both fall in that year.
    const QDate today = Platform::today();
    const QDate start = parseDate(txtDecorrenza->text(), today);
    const QDate expiry = parseDate(txtScadenza->text(), today);
    // Equal dates pass; only a start strictly after the expiry is refused, with both texts quoted
    // as typed. No field takes the focus here.
    if (start > expiry) {
        Platform::plain(this, QStringLiteral("Attenzione: la data di scadenza della prossima rata (")
                                  + controlText(QStringLiteral("txtScadenza"))
                                  + QStringLiteral(") non pu\u00f2 essere anteriore a quella di decorrenza (")
                                  + controlText(QStringLiteral("txtDecorrenza"))
                                  + QStringLiteral(").\n\r\n\rPer poter salvare la scheda \u00e8 necessario "
                                                   "indicare un intervallo di tempo valido."));
        return false;
    }
    // Runs only once both dates are good, so its warning never hides a date one; false stops the
    // save.
    if (!engine().passes(noticeDays)) {
        return false;
    }
    // Written back only after every check passes, so a refused save leaves the user's text as
    // typed for correction.
    txtDecorrenza->setText(dateText(start));
    txtScadenza->setText(dateText(expiry));
    return true;
}

// The search sends its pick back under tag, to the loadRecord callback registered in the
// constructor.
void TfrmIstruttori::cmdTrovaClick()
{
    openStaffSearch(this, QString::fromLatin1(tag));
}

void TfrmIstruttori::cmdFileClick()
{
    // The current attachments go in, and the edited slots come back through acceptAttachments.
    ArchiveDialogs::openAttachments(this, QString::fromLatin1(tag), attachments());
}

void TfrmIstruttori::cmdAnteprimaClick()
{
    // Owned by this card, but the dialog prints the controls of frmIstruttori, not those of this
    // widget.
    FreshDialog<TfrmAnteprimaIstruttore>(this);
}

void TfrmIstruttori::cmdStampaClick()
{
    // Same dialog class as the preview, with PrintDesign instead of PreviewDesign.
    FreshDialog<TfrmStampaIstruttore>(this);
}

void TfrmIstruttori::cmdEsportaClick()
{
    // Nothing on the card is saved before the export opens.
    openStaffExport(this);
}

void TfrmIstruttori::cmdScadutiClick()
{
    // A double click on a row there loads that person here through the StaffPicker callback.
    openContractsToRenew(this);
}

void TfrmIstruttori::cmdGuidaClick()
{
    showHelp(this, HelpTexts::istruttori());
}

void TfrmIstruttori::btnCodFiscClick()
{
    // Each check button passes the control's current text to the check dialog; nothing on the card
    // is changed here.
    ArchiveDialogs::openCheck(this, ArchiveDialogs::Check::FiscalCode, controlText(QStringLiteral("txtCodFisc")));
}

void TfrmIstruttori::btnIvaClick()
{
    ArchiveDialogs::openCheck(this, ArchiveDialogs::Check::VatNumber, controlText(QStringLiteral("txtIva")));
}

void TfrmIstruttori::btnCartaClick()
{
    ArchiveDialogs::openCheck(this, ArchiveDialogs::Check::CardNumber, controlText(QStringLiteral("txtCarta")));
}

void TfrmIstruttori::btnIbanClick()
{
    ArchiveDialogs::openCheck(this, ArchiveDialogs::Check::Iban, controlText(QStringLiteral("txtIban")));
}

void TfrmIstruttori::btnEmailClick()
{
    // The address is put in double quotes after mailto: and handed to TMisc::Open; an empty field
    // is not refused here.
    TMisc::Open(QStringLiteral("\"mailto:") + controlText(QStringLiteral("txtEmail")) + QLatin1Char('"'));
}
