/*
 * Describes the sale card as data: field bindings, tab ring, save and e-mail checks, duplicate
 * rules, sections and commands. tables() gathers them and hands them to the SaleForm base, which
 * runs new, save, browse and duplicate. The year menu calls openYear, which stores the year file
 * path and the year in labels. The card spec's filePath callback, the date check and the summary
 * dialogs read those labels later. The four date and time combos are handled through
 * SaleListFields: beforeChecks clears their selections, afterChecks validates the date against the
 * register year, and completeRecord writes the time. The other buttons open dialogs tagged
 * "registro", whose picks come back through the CallerTags registrations made in the constructor.
 */
#include "sales/registro.h"

#include "common/core/datetext.h"
#include "common/core/layouts.h"
#include "common/core/numbertext.h"
#include "common/core/yearfiles.h"
#include "common/ui/archivedialogs.h"
#include "common/ui/callertags.h"
#include "common/ui/entrydialogs.h"
#include "common/ui/helptexts.h"
#include "common/ui/openurl.h"
#include "common/ui/platform.h"
#include "sales/expregistro.h"
#include "sales/importamagazzino.h"
#include "sales/saledate.h"
#include "sales/stamparegistro.h"
#include "sales/trovaregistro.h"

#include <QFont>

TfrmRegistro* frmRegistro = nullptr;

namespace {

// The controls of the card, in the order of the sale record. The year, the stored date and the
// stored time are labels that a new card leaves as they are: the year is the open register's.
const CardField fields[] = {
    {.field = "GiornoRit", .control = "txtGiornoRit", .kind = Bind::Combo, .caption = "Giorno:",
     .filter = KeyFilter::ListClearable, .items = SaleLists::days(), .listItems = ListItems::Exact},
    {.field = "MeseRit", .control = "txtMeseRit", .kind = Bind::Combo, .caption = "Mese:",
     .filter = KeyFilter::ListClearable, .items = SaleLists::months(), .listItems = ListItems::Exact},
    {.field = "AnnoRit", .control = "lblAnnoRit", .kind = Bind::Label, .newCardText = nullptr},
    {.field = "DataRit", .control = "lblDataRit", .kind = Bind::Label, .newCardText = nullptr},
    {.field = "OreRit", .control = "txtOreRit", .kind = Bind::Combo, .caption = "Ore:",
     .filter = KeyFilter::ListClearable, .items = SaleLists::hours(), .listItems = ListItems::Exact},
    {.field = "MinutiRit", .control = "txtMinutiRit", .kind = Bind::Combo, .caption = "Minuti:",
     .filter = KeyFilter::ListClearable, .items = SaleLists::minutes(), .listItems = ListItems::Exact},
    {.field = "OraRit", .control = "lblOraRit", .kind = Bind::Label, .newCardText = nullptr},
    {.field = "Codice", .control = "txtCodice", .caption = "Codice articolo:"},
    {.field = "Tipologia", .control = "txtTipologia", .caption = "Tipologia:"},
    {.field = "Descrizione", .control = "txtDescrizione", .caption = "Descrizione:"},
    {.field = "Importo", .control = "txtImporto", .caption = "Importo: €", .filter = KeyFilter::Money,
     .newCardText = "0,00", .normalise = moneyFieldText},
    {.field = "Consegna", .control = "txtConsegna", .caption = "Modalità di consegna:"},
    {.field = "Pagamento", .control = "txtPagamento", .caption = "Modalità di pagamento:"},
    {.field = "Cliente", .control = "txtCliente", .caption = "Cognome e nome cliente:"},
    {.field = "CodFisc", .control = "txtCodFisc", .caption = "Codice fiscale:", .onKeyUp = CaseRule::UpperTrimmed},
    {.field = "Zona", .control = "txtZona", .caption = "Zona di appartenenza:"},
    {.field = "Recapito", .control = "txtRecapito", .caption = "Recapito preferenziale:"},
    {.field = "TelCel", .control = "txtTelCel", .caption = "Tel. cellulare:"},
    {.field = "Email", .control = "txtEmail", .caption = "E-mail:", .onKeyUp = CaseRule::Trimmed,
     .onExit = CaseRule::Trimmed},
    {.field = "Note", .control = "txtNote", .caption = "Note:"},
    {.field = "Operatore", .control = "txtOperatore", .caption = "Operatore / Agente:"},
};

// Tab order of the editable controls only. The year, date and time labels are left out, so focus
// never lands on them.
const char* const ring[] = {
    "txtGiornoRit", "txtMeseRit",  "txtOreRit",  "txtMinutiRit", "txtCodice",   "txtTipologia",
    "txtDescrizione", "txtImporto", "txtConsegna", "txtPagamento", "txtCliente", "txtCodFisc",
    "txtZona",      "txtRecapito", "txtTelCel",  "txtEmail",     "txtNote",     "txtOperatore",
};

// Checks 1 to 11 of the save; the date (12 and 13) follows in afterChecks.
const SaveCheck mandatory[] = {
    {"txtGiornoRit", "Attenzione: per salvare la scheda è necessario indicare il giorno della data di vendita."},
    {"txtGiornoRit",
     "Attenzione: per salvare la scheda è necessario indicare il giorno della data di vendita usando due cifre.", 2},
    {"txtMeseRit", "Attenzione: per salvare la scheda è necessario indicare il mese della data di vendita."},
    {"txtOreRit", "Attenzione: per salvare la scheda è necessario indicare l'ora della vendita."},
    {"txtMinutiRit", "Attenzione: per salvare la scheda è necessario indicare i minuti dell'ora della vendita."},
    {"txtOreRit", "Attenzione: per salvare la scheda è necessario indicare l'ora della vendita usando due cifre.", 2},
    {"txtMinutiRit",
     "Attenzione: per salvare la scheda è necessario indicare i minuti dell'ora della vendita usando due cifre.", 2},
    {"txtCodice", "Attenzione: per salvare la scheda è necessario indicare il codice dell'articolo venduto."},
    {"txtTipologia", "Attenzione: per salvare la scheda è necessario indicare la tipologia dell'articolo venduto."},
    {"txtCliente", "Attenzione: per salvare la scheda è necessario indicare cognome e nome del cliente."},
    {"txtCodFisc", "Attenzione: per salvare la scheda è necessario indicare il codice fiscale del cliente."},
};

// The purchase confirmation needs these, in this order; nothing else is tested.
const SaveCheck emailChecks[] = {
    {"txtGiornoRit", "Attenzione: per inviare l'e-mail è necessario indicare il giorno della data di vendita."},
    {"txtMeseRit", "Attenzione: per inviare l'e-mail è necessario indicare il mese della data di vendita."},
    {"txtOreRit", "Attenzione: per inviare l'e-mail è necessario indicare l'ora della vendita."},
    {"txtMinutiRit", "Attenzione: per inviare l'e-mail è necessario indicare i minuti primi dell'ora della vendita."},
    {"txtCodice", "Attenzione: per inviare l'e-mail è necessario indicare il codice dell'articolo venduto."},
    {"txtDescrizione", "Attenzione: per inviare l'e-mail è necessario indicare la descrizione dell'articolo venduto."},
    {"txtImporto", "Attenzione: per inviare l'e-mail è necessario indicare il prezzo dell'articolo venduto."},
    {"txtCliente", "Attenzione: per inviare l'e-mail è necessario indicare cognome e nome del cliente."},
    {"txtEmail", "Attenzione: per inviare l'e-mail è necessario indicare l'indirizzo e-mail del cliente."},
};

// The body of the purchase confirmation: literals, and controls either trimmed or exactly as they
// show (the date and time keep what the fields hold).
struct BodyPiece {
    // Literal appends the text decoded as UTF-8. Trimmed goes through controlText. AsShown goes
    // through shownText, so the combos' current text and the year label go in unchanged.
    enum class Kind { Literal, Trimmed, AsShown };
    // Chooses which branch of the switch in cmdEmailClick appends this piece.
    Kind kind;
    // Trimmed and AsShown pieces are looked up by this name, read as Latin-1, so the names must
    // stay plain ASCII.
    const char* text; // UTF-8 literal, or the control's name
};

// The pieces are joined strictly in this order. For example, with "09" in the hour combo and "30"
// in the minute combo, the text reads "alle ore 09:30".
const BodyPiece confirmationBody[] = {
    {BodyPiece::Kind::Literal, "Gentile Sig. "},
    {BodyPiece::Kind::Trimmed, "txtCliente"},
    {BodyPiece::Kind::Literal,
     ", con la presente le confermiamo la corretta registrazione del suo acquisto effettuato in data "},
    {BodyPiece::Kind::AsShown, "txtGiornoRit"},
    {BodyPiece::Kind::Literal, " "},
    {BodyPiece::Kind::AsShown, "txtMeseRit"},
    {BodyPiece::Kind::Literal, " "},
    {BodyPiece::Kind::AsShown, "lblAnnoRit"},
    {BodyPiece::Kind::Literal, " alle ore "},
    {BodyPiece::Kind::AsShown, "txtOreRit"},
    {BodyPiece::Kind::Literal, ":"},
    {BodyPiece::Kind::AsShown, "txtMinutiRit"},
    {BodyPiece::Kind::Literal, " relativo all'articolo con codice n. "},
    {BodyPiece::Kind::Trimmed, "txtCodice"},
    {BodyPiece::Kind::Literal, " al prezzo convenuto di euro "},
    {BodyPiece::Kind::Trimmed, "txtImporto"},
    {BodyPiece::Kind::Literal, " con le seguenti caratteristiche: "},
    {BodyPiece::Kind::Trimmed, "txtDescrizione"},
    {BodyPiece::Kind::Literal, ". Ringraziandola per la preferenza accordataci, le porgiamo cordiali saluti."},
};

// Tries a combo first, then a label, and otherwise casts to a line edit. Each AsShown piece must
// therefore name one of these three kinds, and every current piece names a combo or lblAnnoRit.
QString shownText(const QWidget* control)
{
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        return combo->currentText();
    }
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    return qobject_cast<const QLineEdit*>(control)->text();
}

// A copy keeps everything but its date and time, which must be chosen again.
const CopyReset copyResets[] = {{"txtGiornoRit"}, {"txtMeseRit"}, {"txtOreRit"}, {"txtMinutiRit"}};

// A duplicate keeps every field except the four date and time combos, which are cleared by
// copyResets, and puts focus on the day combo.
const DuplicateSpec duplicate = {
    .refusal = CardTexts::duplicateRefused,
    .notice = CardTexts::duplicateReady,
    .resets = copyResets,
    .focus = "txtGiornoRit",
};

// Casts the widget it is given to TfrmRegistro, so it belongs only to this card's spec. It yields
// an empty path until openYear has run.
QString openYearFile(const QWidget* card)
{
    return static_cast<const TfrmRegistro*>(card)->yearFilePath();
}

// fileName is null because the file is not fixed: the path comes from filePath, which is the file
// that openYear stored. A successful insert shows CardTexts::saved in an information box.
const CardSpec card = {
    .layout = Layouts::vendita,
    .fileName = nullptr,
    .filePath = openYearFile,
    .fields = fields,
    .ring = ring,
    .checks = mandatory,
    .firstEdit = "txtGiornoRit",
    .inserted = {CardTexts::saved, Platform::BoxKind::Information},
    .duplicate = &duplicate,
};

// The four white sections; the first holds the date and the time groups side by side.
const CardSection sections[] = {
    {"grpDataVendita", "txtGiornoRit txtMeseRit lblAnnoRit impRitiro", "icoData", "D", " Data vendita: "},
    {"grpOraVendita", "txtOreRit lblSeparaOra txtMinutiRit impOraRit", nullptr, nullptr, " Ora vendita: ", 1},
    {"grpArticolo", "txtCodice impArticolo txtTipologia | txtDescrizione | txtImporto txtConsegna txtPagamento",
     "icoArticolo", "A"},
    {"grpCliente", "txtCliente impCliente txtCodFisc btnCodFisc | txtZona txtRecapito | txtTelCel txtEmail cmdEmail",
     "icoCliente", "C", nullptr, 1},
    {"grpNote", "txtNote | txtOperatore", "icoNote", "N"},
};

// The pick of the customer search for the sale card: the customer's data, and its payment method.
const FieldWrite customerWrites[] = {
    {"txtCliente", "Cliente"}, {"txtCodFisc", "CodFisc"},     {"txtZona", "Zona"},
    {"txtEmail", "Email"},     {"txtTelCel", "TelCel"},       {"txtRecapito", "Recapito"},
    {"txtPagamento", "Estremi"},
};

// The warehouse import: the article, and its price with VAT as the amount.
const FieldWrite productWrites[] = {
    {"txtCodice", "Codice"},
    {"txtTipologia", "Tipologia"},
    {"txtDescrizione", "Descrizione"},
    {"txtImporto", "Prezzo_con_Iva"},
};

} // namespace

// Static so the constructor can pass it to the SaleForm base before any member exists. The tables
// are built on the first call and shared by every later one.
const CardFormDesign& TfrmRegistro::tables()
{
    using G = CommandButton::Glyph;
    using Place = CardCommand::Place;
    using Action = CardAction;
    // Each command's name must match a create<CommandButton> member. Row commands must also appear
    // in a section string. Entries with Action::None act only through their cardHandler; the
    // others use a base action.
    static const CardCommand commands[] = {
        {"cmdNuovo", "Nuovo", G::None, Place::Bar, "Prepara la schermata per la registrazione di una nuova scheda.",
         Action::New},
        {"cmdDuplica", "Duplica", G::None, Place::Bar,
         "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.",
         Action::Duplicate},
        {"cmdSalva", "Salva", G::None, Place::Bar, "Salva la scheda corrente in archivio.", Action::Save},
        {"cmdTrova", "Trova", G::None, Place::Bar, "Trova una scheda in archivio.", Action::None,
         cardHandler(&TfrmRegistro::cmdTrovaClick)},
        {"cmdAnteprima", "Anteprima", G::None, Place::Bar, "Visualizza l'anteprima di stampa della scheda corrente.",
         Action::None, cardHandler(&TfrmRegistro::cmdAnteprimaClick)},
        {"cmdStampa", "Stampa", G::None, Place::Bar, "Stampa la scheda corrente.", Action::None,
         cardHandler(&TfrmRegistro::cmdStampaClick)},
        {"cmdPrimo", nullptr, G::First, Place::Bar, "Visualizza la prima scheda in archivio.", Action::First},
        {"cmdIndietro", nullptr, G::Previous, Place::Bar, "Visualizza la scheda precedente in archivio.",
         Action::Previous},
        {"cmdAvanti", nullptr, G::Next, Place::Bar, "Visualizza la scheda successiva in archivio.", Action::Next},
        {"cmdUltimo", nullptr, G::Last, Place::Bar, "Visualizza l'ultima scheda in archivio.", Action::Last},
        {"cmdEsporta", "Esporta", G::None, Place::Bar, "Esporta le schede in archivio in un file di Microsoft Excel.",
         Action::None, cardHandler(&TfrmRegistro::cmdEsportaClick)},
        {"cmdRiepGiornaliero", "G", G::None, Place::Bar, "Visualizza il riepilogo giornaliero delle vendite.",
         Action::None, cardHandler(&TfrmRegistro::cmdRiepGiornalieroClick)},
        {"cmdRiepMensile", "M", G::None, Place::Bar, "Visualizza il riepilogo mensile delle vendite.", Action::None,
         cardHandler(&TfrmRegistro::cmdRiepMensileClick)},
        {"cmdRiepAnnuale", "A", G::None, Place::Bar, "Visualizza il riepilogo annuale delle vendite.", Action::None,
         cardHandler(&TfrmRegistro::cmdRiepAnnualeClick)},
        {"cmdGuida", "Guida", G::None, Place::Bar, "Visualizza la pagina della guida sensibile al contesto.",
         Action::None, cardHandler(&TfrmRegistro::cmdGuidaClick)},
        {"cmdEsci", "Esci", G::None, Place::Bar, "Esci da questa schermata di lavoro.", Action::Exit},
        {"impRitiro", "Oggi", G::None, Place::Row, "Inserisci la data corrente.", Action::None,
         cardHandler(&TfrmRegistro::impRitiroClick)},
        {"impOraRit", "Adesso", G::None, Place::Row, "Inserisci l'ora corrente.", Action::None,
         cardHandler(&TfrmRegistro::impOraRitClick)},
        {"impArticolo", "Magazzino", G::None, Place::Row, "Importa i dati dell'articolo dal magazzino.",
         Action::None, cardHandler(&TfrmRegistro::impArticoloClick)},
        {"impCliente", "Clienti", G::None, Place::Row, "Importa i dati dall'archivio anagrafico dei clienti.",
         Action::None, cardHandler(&TfrmRegistro::impClienteClick)},
        {"btnCodFisc", nullptr, G::Check, Place::Row, "Controlla il codice fiscale.", Action::None,
         cardHandler(&TfrmRegistro::btnCodFiscClick)},
        {"cmdEmail", "E-mail", G::None, Place::Row,
         "Invia al cliente una e-mail di conferma registrazione dell'acquisto effettuato.", Action::None,
         cardHandler(&TfrmRegistro::cmdEmailClick)},
    };
    // A function-local static, so the reference returned stays valid for the whole run.
    static const CardFormDesign design = {
        .card = card,
        .sections = sections,
        .commands = commands,
        .caption = " Morvane - Registro vendite",
        .hintText = "Pronto per stampare una nuova scheda...",
    };
    return design;
}

// tables() is static, so it can be called in the base-class initializer while this object is still
// unbuilt.
TfrmRegistro::TfrmRegistro(QWidget* parent) : SaleForm(tables(), Setting::Window, parent)
{
    setObjectName(QStringLiteral("frmRegistro"));
    QFont yearFont(QStringLiteral("Verdana"), 18);
    yearFont.setBold(true);
    lblAnnoRit->setFont(yearFont);
    // A placeholder until openYear writes the real year; registerYear returns it as is before
    // then.
    lblAnnoRit->setText(QStringLiteral("ANNO"));
    lblSeparaOra->setText(QStringLiteral(":"));
    // Only carries the year file path for yearFilePath and the summaries, so it is never shown.
    lblFile->hide();

    // Picks tagged "registro" copy the named record fields into the card: customer data plus
    // Estremi as the payment method, or the article with Prezzo_con_Iva as the amount.
    CallerTags::accept(this, CallerDialog::CustomerPicker, "registro", customerWrites);
    CallerTags::accept(this, CallerDialog::ProductImport, "registro", productWrites);
    // A pick of the sales search is the whole record, with its year and position.
    CallerTags::accept(this, CallerDialog::SalesSearch, "registro",
                       [this](const Record& record, int number) { loadRecord(record, number); });
}

// The file name comes from SalesYearFile for that year. The year label is also the year the date
// check validates against and the one passed to the summaries.
void TfrmRegistro::openYear(const CalendarYear& year)
{
    lblFile->setText(SalesYearFile(year));
    lblAnnoRit->setText(year.text());
    setWindowTitle(QStringLiteral(" Morvane - Registro vendite anno ") + year.text());
}

// Trimmed label text, used both as the card's data file and as the file handed to the summaries.
QString TfrmRegistro::yearFilePath() const
{
    return trimField(lblFile->text());
}

// Read by afterChecks for the date check and by openSalesSummary. It is trimmed so that padding
// cannot reach the comparison.
QString TfrmRegistro::registerYear() const
{
    return trimField(lblAnnoRit->text());
}

SaleListFields TfrmRegistro::listFields() const
{
    // Wraps the four combos in day, month, hour and minute order; a new wrapper is built on each
    // call.
    return {txtGiornoRit, txtMeseRit, txtOreRit, txtMinutiRit};
}

bool TfrmRegistro::beforeChecks()
{
    // Runs before the mandatory checks and always returns true, so clearing the selections never
    // blocks a save.
    listFields().clearSelections();
    return true;
}

bool TfrmRegistro::afterChecks()
{
    // Reached only after checks 1 to 11 pass. acceptSaleDate validates day and month against the
    // register year and fills lblDataRit. A false result stops the save.
    return acceptSaleDate(this, listFields(), registerYear(), lblDataRit);
}

void TfrmRegistro::completeRecord(Record& record)
{
    // Composed from the fields, not from lblOraRit, which only shows the time of the record loaded.
    record.setText("OraRit", ListTimeText(txtOreRit->currentText(), txtMinutiRit->currentText()));
}

void TfrmRegistro::afterNewCard()
{
    // A new card starts on today's date and the current time. The year label is untouched, since
    // its field has a null newCardText.
    listFields().setToday();
    listFields().setNow();
}

void TfrmRegistro::impRitiroClick()
{
    listFields().setToday();
}

void TfrmRegistro::impOraRitClick()
{
    listFields().setNow();
}

void TfrmRegistro::impArticoloClick()
{
    // The "registro" tag routes the imported article back through productWrites. The quantity is
    // preset to a single piece.
    FreshDialog<TfrmImportaMagazzino>(this, [](TfrmImportaMagazzino& dialog) {
        dialog.lblMemory->setText(QStringLiteral("registro"));
        dialog.txtQuant->setText(QStringLiteral("1"));
    });
}

void TfrmRegistro::impClienteClick()
{
    // The picked customer returns through the customerWrites registration under the same
    // "registro" tag.
    ArchiveDialogs::openPicker(this, ArchiveDialogs::Picker::Customers, QStringLiteral("registro"));
}

void TfrmRegistro::btnCodFiscClick()
{
    // Hands the trimmed fiscal code to the checking dialog; the card itself is not changed.
    ArchiveDialogs::openCheck(this, ArchiveDialogs::Check::FiscalCode, controlText(QStringLiteral("txtCodFisc")));
}

void TfrmRegistro::cmdEmailClick()
{
    // Stops at the first missing field, in the order of emailChecks, and then nothing is opened.
    if (!engine().passes(emailChecks)) {
        return;
    }
    // The body is built by walking confirmationBody piece by piece.
    QString body;
    for (const BodyPiece& piece : confirmationBody) {
        switch (piece.kind) {
        case BodyPiece::Kind::Literal:
            body += QString::fromUtf8(piece.text);
            break;
        case BodyPiece::Kind::Trimmed:
            body += controlText(QString::fromLatin1(piece.text));
            break;
        case BodyPiece::Kind::AsShown:
            // findChild searches this card by object name. A name with no matching widget would
            // give shownText a null pointer.
            body += shownText(findChild<QWidget*>(QString::fromLatin1(piece.text)));
            break;
        }
    }
    // Percent-encoded, so that an ampersand, a number sign or an accented letter in the name or the
    // description stays inside the body instead of ending it.
    TMisc::Open(mailtoTarget(controlText(QStringLiteral("txtEmail")), QStringLiteral("Conferma acquisto"), body));
}

void TfrmRegistro::cmdTrovaClick()
{
    // The tag makes a pick come back through the SalesSearch registration, which loads the whole
    // record and its position.
    FreshDialog<TfrmTrovaRegistro>(
        this, [](TfrmTrovaRegistro& dialog) { dialog.lblMemory->setText(QStringLiteral("registro")); });
}

void TfrmRegistro::cmdEsportaClick()
{
    // Opens the export dialog; it takes the year file from this card, as noted on openYear.
    FreshDialog<TfrmExpRegistro>(this);
}

void TfrmRegistro::cmdAnteprimaClick()
{
    FreshDialog<TfrmAnteprimaRegistro>(this);
}

void TfrmRegistro::cmdStampaClick()
{
    FreshDialog<TfrmStampaRegistro>(this);
}

void TfrmRegistro::cmdGuidaClick()
{
    showHelp(this, HelpTexts::registro());
}

void TfrmRegistro::cmdRiepGiornalieroClick()
{
    // Each summary button differs only in the EntryDialog value passed to openSalesSummary.
    openSalesSummary(EntryDialog::DailySales);
}

void TfrmRegistro::cmdRiepMensileClick()
{
    openSalesSummary(EntryDialog::MonthlySales);
}

void TfrmRegistro::cmdRiepAnnualeClick()
{
    openSalesSummary(EntryDialog::YearlySales);
}

// The summaries live with the statistics: they get the open year file and its year in their
// hidden labels, and the daily and monthly ones the year to show on their selection panel.
void TfrmRegistro::openSalesSummary(EntryDialog summary)
{
    // The order matters: first() keeps a prefix, so lblAnno has to come last to be the one that is
    // dropped.
    const EntryDialogs::Fill fills[] = {
        {"lblFile", yearFilePath()},
        {"lblAnnoRit", registerYear()},
        {"lblAnno", registerYear()},
    };
    const bool showsYear = summary != EntryDialog::YearlySales;
    // For example, YearlySales makes showsYear false, so only lblFile and lblAnnoRit are filled.
    // The daily and monthly summaries also get lblAnno.
    EntryDialogs::open(this, summary, std::span(fills).first(showsYear ? 3 : 2));
}
