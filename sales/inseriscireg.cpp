/*
 * Builds the dialog that records a new sale by handing SaleForm a tables-driven card: fields bound
 * to the sale layout, a focus ring, mandatory checks, three sections and two foot commands. The
 * card's hooks fill in the date and time on show and check the year before the table's checks.
 * After the checks they compose the time and date texts and choose the year file. The save path is
 * read back from the hidden lblFile, which only afterChecks sets.
 */
#include "sales/inseriscireg.h"

#include "common/core/datetext.h"
#include "common/core/layouts.h"
#include "common/core/numbertext.h"
#include "common/core/yearfiles.h"
#include "common/ui/platform.h"
#include "sales/saledate.h"

namespace {

// The day, month, hour and minute combos accept only items of their lists, matched exactly.
// DataRit and OraRit are labels that afterChecks fills from those combos.
const CardField fields[] = {
    {.field = "GiornoRit", .control = "txtGiorno", .kind = Bind::Combo, .caption = "Data:",
     .filter = KeyFilter::ListLocked, .items = SaleLists::days(), .listItems = ListItems::Exact},
    {.field = "MeseRit", .control = "txtMese", .kind = Bind::Combo, .filter = KeyFilter::ListLocked,
     .items = SaleLists::months(), .listItems = ListItems::Exact},
    {.field = "AnnoRit", .control = "lblAnno", .filter = KeyFilter::Digits},
    {.field = "DataRit", .control = "lblData", .kind = Bind::Label},
    {.field = "OreRit", .control = "txtOreApp", .kind = Bind::Combo, .caption = "Ora:",
     .filter = KeyFilter::ListLocked, .items = SaleLists::hours(), .listItems = ListItems::Exact},
    {.field = "MinutiRit", .control = "txtMinutiApp", .kind = Bind::Combo, .filter = KeyFilter::ListLocked,
     .items = SaleLists::minutes(), .listItems = ListItems::Exact},
    {.field = "OraRit", .control = "lblOra", .kind = Bind::Label},
    {.field = "Codice", .control = "txtCodice", .caption = "Codice art."},
    {.field = "Tipologia", .control = "txtTipologia", .caption = "Tipo:"},
    {.field = "Descrizione", .control = "txtDescrizione", .caption = "Descriz."},
    {.field = "Importo", .control = "txtImporto", .caption = "Importo: €", .filter = KeyFilter::Money,
     .normalise = moneyFieldText},
    {.field = "Consegna", .control = "txtConsegna", .caption = "Consegna:"},
    {.field = "Pagamento", .control = "txtPagamento", .caption = "Mod. pagamento:"},
    {.field = "Cliente", .control = "txtCliente", .caption = "Cliente:"},
    {.field = "CodFisc", .control = "txtCodFisc", .caption = "C.F.", .onKeyUp = CaseRule::UpperTrimmed},
    {.field = "Zona", .control = "txtZona", .caption = "Zona:"},
    {.field = "Recapito", .control = "txtRecapito", .caption = "Recapito:"},
    {.field = "TelCel", .control = "txtTelCel", .caption = "Cel."},
    {.field = "Email", .control = "txtEmail", .caption = "E-mail:", .onKeyUp = CaseRule::Trimmed,
     .onExit = CaseRule::Trimmed},
    {.field = "Note", .control = "txtNote", .caption = "Note:"},
    {.field = "Operatore", .control = "txtOperatore", .caption = "Operatore:"},
};

// The focus order differs from the field order; for example, description comes before type.
const char* const ring[] = {
    "txtGiorno",   "txtMese",      "lblAnno",    "txtOreApp",   "txtMinutiApp", "txtCodice",   "txtDescrizione",
    "txtTipologia", "txtConsegna", "txtImporto", "txtPagamento", "txtCliente",  "txtCodFisc",  "txtZona",
    "txtTelCel",   "txtRecapito",  "txtEmail",   "txtOperatore", "txtNote",
};

// Checks 2 to 12; the year (1) comes before them, the date after them.
const SaveCheck mandatory[] = {
    {"txtGiorno", "Attenzione: per salvare la scheda è necessario indicare il giorno della vendita."},
    {"txtGiorno", "Attenzione: per salvare la scheda è necessario indicare il giorno della vendita usando due cifre.",
     2},
    {"txtMese", "Attenzione: per salvare la scheda è necessario indicare il mese della vendita."},
    {"txtOreApp", "Attenzione: per salvare la scheda è necessario indicare l'ora della vendita."},
    // "minuti primi" here and "minuti prima" below, as the dialog has always said.
    {"txtMinutiApp", "Attenzione: per salvare la scheda è necessario indicare i minuti primi dell'ora della vendita."},
    {"txtOreApp", "Attenzione: per salvare la scheda è necessario indicare l'ora della vendita usando due cifre.", 2},
    {"txtMinutiApp",
     "Attenzione: per salvare la scheda è necessario indicare i minuti prima dell'ora della vendita usando due cifre.",
     2},
    {"txtCodice", "Attenzione: per salvare la scheda è necessario indicare il codice dell'articolo venduto."},
    {"txtTipologia", "Attenzione: per salvare la scheda è necessario indicare la tipologia dell'articolo venduto."},
    {"txtCliente", "Attenzione: per salvare la scheda è necessario indicare cognome e nome del cliente."},
    {"txtCodFisc", "Attenzione: per salvare la scheda è necessario indicare il codice fiscale del cliente."},
};

// Returns the card's save path: the text afterChecks put into lblFile, trimmed. findChild is not
// checked, so the card must hold a label named lblFile.
QString typedYearFile(const QWidget* card)
{
    return trimField(card->findChild<QLabel*>(QStringLiteral("lblFile"))->text());
}

// There is no fixed file name: the path is asked of typedYearFile. A successful insert shows the
// information box given last.
const CardSpec card = {
    .layout = Layouts::vendita,
    .fileName = nullptr,
    .filePath = typedYearFile,
    .fields = fields,
    .ring = ring,
    .checks = mandatory,
    .firstEdit = "txtCodice",
    .inserted = {"La vendita corrente è stata salvata nel Registro vendite.", Platform::BoxKind::Information},
};

const CardSection sections[] = {
    {"grpIntestazione", "lblTitolo | lblIstruzioni"},
    {"grpVendita",
     "txtGiorno txtMese lblAnno txtOreApp lblSeparaOra txtMinutiApp | txtCodice txtTipologia txtImporto "
     "| txtDescrizione | txtConsegna txtPagamento",
     nullptr, nullptr, nullptr},
    {"grpCliente", "txtCliente txtCodFisc txtZona | txtTelCel txtRecapito txtEmail | txtOperatore | txtNote"},
};

} // namespace

// The design is built once as function statics, and every card gets the same reference. Annulla
// exits and Applica e chiudi saves.
const CardFormDesign& InserisciRegCard::tables()
{
    using Place = CardCommand::Place;
    static const CardCommand commands[] = {
        {"btnAnnulla", "Annulla", CommandButton::Glyph::None, Place::Foot, nullptr, CardAction::Exit},
        {"btnChiudi", "Applica e chiudi", CommandButton::Glyph::None, Place::Foot, nullptr, CardAction::Save},
    };
    static const CardFormDesign design = {
        .card = card,
        .sections = sections,
        .commands = commands,
        .caption = " Registrazione nuova vendita",
    };
    return design;
}

InserisciRegCard::InserisciRegCard(QDialog* dialog) : SaleForm(tables(), Setting::EntryDialog, dialog)
{
    // The amount starts at "0,00", the same text afterChecks gives a blank amount.
    txtImporto->setText(QStringLiteral("0,00"));
    lblSeparaOra->setText(QStringLiteral(":"));
    QFont headingFont(QStringLiteral("Verdana"), 16);
    headingFont.setBold(true);
    lblTitolo->setFont(headingFont);
    lblTitolo->setText(QStringLiteral("Registro vendite"));
    lblIstruzioni->setText(QStringLiteral("Compila i campi e premi Applica e chiudi per registrare la nuova vendita."));
    // lblFile only carries the target path between afterChecks and the save, so it stays hidden.
    lblFile->hide();
}

SaleListFields InserisciRegCard::listFields() const
{
    // These are built fresh on each call from the card's four date and time combos.
    return {txtGiorno, txtMese, txtOreApp, txtMinutiApp};
}

void InserisciRegCard::afterShow()
{
    listFields().setNow();
    listFields().setToday();
}

// Runs before the table's checks, so the year is check 1. A year that fails the strict check gives
// a warning, focus on lblAnno and no save.
bool InserisciRegCard::beforeChecks()
{
    listFields().clearSelections();
    const YearFieldCheck year = checkYearField(lblAnno->text(), YearField::SavesEntry);
    if (!year.year) {
        Platform::warning(this, year.warning);
        lblAnno->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Runs after the checks pass. A blank amount becomes "0,00", the time label is built from hours
// and minutes, and the date is validated into lblData. Only then is lblFile set to the year's
// sales file.
bool InserisciRegCard::afterChecks()
{
    if (trimField(txtImporto->text()).isEmpty()) {
        txtImporto->setText(QStringLiteral("0,00"));
    }
    lblOra->setText(ListTimeText(txtOreApp->currentText(), txtMinutiApp->currentText()));
    // A rejected date stops the save before lblFile is set.
    if (!acceptSaleDate(this, listFields(), trimField(lblAnno->text()), lblData)) {
        return false;
    }
    // The year passed the strict check before the table's checks.
    lblFile->setText(SalesYearFile(*CalendarYear::fromText(lblAnno->text())));
    return true;
}

// The card is built on this dialog, which is passed to it as its parent.
TfrmInserisciReg::TfrmInserisciReg(QWidget* owner) : QDialog(owner), card(new InserisciRegCard(this))
{
    setObjectName(QStringLiteral("frmInserisciReg"));
}
