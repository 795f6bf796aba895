/*
 * Defines the scheduler's new-appointment dialog as a table-driven CardForm: field bindings in
 * record order, a Tab ring, the schedule save checks and two footer commands. The record goes to
 * the file named by the hidden lblFile. afterChecks fills lblFile from the year in lblAnno after
 * composing the date and time. beforeChecks unselects the list fields and refuses a year that
 * checkYearField rejects. completeRecord stores the fields that have no control, and
 * TfrmInserisciSca is the QDialog that hosts the card.
 */
#include "scheduler/inseriscisca.h"

#include "common/core/layouts.h"
#include "common/core/numbertext.h"
#include "common/core/record.h"
#include "common/core/yearfiles.h"
#include "common/ui/platform.h"
#include "scheduler/scadenzario.h"

namespace {

// The save path is the trimmed text of the card's hidden lblFile, so it is whatever afterChecks
// last wrote there.
QString dialogYearFile(const QWidget* card)
{
    return trimField(card->findChild<QLabel*>(QStringLiteral("lblFile"))->text());
}

// The dialog's controls in the order of the schedule record; Carica, Rateazione, Contatto and the
// two flags have none and are stored empty and "No". No control is reset by a new card: the dialog
// shows its design texts and what the customer card put in.
const CardField fields[] = {
    {.field = "Giorno", .control = "txtGiorno", .kind = Bind::Combo, .caption = "Data:",
     .filter = KeyFilter::ListLocked, .newCardText = nullptr, .items = ScheduleEntry::dayItems(),
     .listItems = ListItems::Exact},
    {.field = "Mese", .control = "txtMese", .kind = Bind::Combo, .filter = KeyFilter::ListLocked,
     .newCardText = nullptr, .items = ScheduleEntry::monthItems(), .listItems = ListItems::Exact},
    {.field = "Anno", .control = "lblAnno", .filter = KeyFilter::Digits, .newCardText = nullptr},
    {.field = "Data", .control = "lblData", .kind = Bind::Label, .newCardText = nullptr},
    {.field = "OreApp", .control = "txtOreApp", .kind = Bind::Combo, .caption = "Ora:",
     .filter = KeyFilter::ListLocked, .newCardText = nullptr, .items = ScheduleEntry::hourItems(),
     .listItems = ListItems::Exact},
    {.field = "MinutiApp", .control = "txtMinutiApp", .kind = Bind::Combo, .filter = KeyFilter::ListLocked,
     .newCardText = nullptr, .items = ScheduleEntry::minuteItems(), .listItems = ListItems::Exact},
    {.field = "Ora", .control = "lblOra", .kind = Bind::Label, .newCardText = nullptr},
    {.field = "Avviso", .control = "txtAvviso", .caption = "Avvisa n.", .filter = KeyFilter::Digits,
     .newCardText = nullptr},
    {.field = "Pagatore", .control = "txtPagatore", .caption = "Cliente:", .newCardText = nullptr},
    {.field = "CodFisc", .control = "txtCodFisc", .caption = "C.F.", .onKeyUp = CaseRule::UpperTrimmed,
     .newCardText = nullptr},
    {.field = "NumTessera", .control = "txtNumTessera", .caption = "Zona:", .newCardText = nullptr},
    {.field = "TelCel", .control = "txtTelCel", .caption = "Cel.", .newCardText = nullptr},
    {.field = "Recapito", .control = "txtRecapito", .caption = "Recapito:", .newCardText = nullptr},
    {.field = "Anticipi", .control = "txtAnticipi", .caption = "Operatore:", .newCardText = nullptr},
    {.field = "Complessivo", .control = "txtComplessivo", .caption = "Luogo app.", .newCardText = nullptr},
    {.field = "Beneficiario", .control = "txtBeneficiario", .caption = "Agente:", .newCardText = nullptr},
    {.field = "Dettagli", .control = "txtDettagli", .caption = "Causale:", .newCardText = nullptr},
    {.field = "Officina", .control = "txtOfficina", .caption = "Mod. pagamento:", .newCardText = nullptr},
    {.field = "Costo", .control = "txtCosto", .caption = "Importo in euro:", .filter = KeyFilter::Money,
     .newCardText = nullptr, .normalise = moneyFieldText},
    {.field = "Note", .control = "txtNote", .caption = "Note:", .newCardText = nullptr},
};

// Tab order: after the notice days it covers the customer, then the appointment fields, with Note
// before Costo and Officina last, unlike the record order.
const char* const ring[] = {
    "txtGiorno",   "txtMese",     "lblAnno",     "txtOreApp",      "txtMinutiApp", "txtAvviso",
    "txtPagatore", "txtCodFisc",  "txtNumTessera", "txtTelCel",    "txtRecapito",  "txtAnticipi",
    "txtComplessivo", "txtBeneficiario", "txtDettagli", "txtNote", "txtCosto",     "txtOfficina",
};

// With fileName null, the card takes its path from dialogYearFile; the inserted text is shown as
// an information box.
const CardSpec card = {
    .layout = Layouts::scadenza,
    .fileName = nullptr,
    .filePath = dialogYearFile,
    .fields = fields,
    .ring = ring,
    .checks = ScheduleEntry::saveChecks(),
    .firstEdit = "txtAvviso",
    .inserted = {"L'appuntamento corrente \u00e8 stato salvato nello scadenzario.", Platform::BoxKind::Information},
};

// Each section names its group box and the controls it holds, split by |.
const CardSection sections[] = {
    {"grpIntestazione", "lblIntestazione | lblIstruzioni"},
    {"grpData", "txtGiorno txtMese lblAnno txtOreApp txtMinutiApp | txtAvviso lblGiorniPrima"},
    {"grpCliente", "txtPagatore txtCodFisc | txtNumTessera txtTelCel txtRecapito"},
    {"grpAppuntamento", "txtAnticipi txtComplessivo txtBeneficiario | txtDettagli | txtNote | txtCosto txtOfficina"},
};

} // namespace

const CardFormDesign& InserisciScaCard::tables()
{
    using G = CommandButton::Glyph;
    using Place = CardCommand::Place;
    // Annulla runs the Exit action, and Applica e chiudi runs the Save action.
    static const CardCommand commands[] = {
        {"btnAnnulla", "Annulla", G::None, Place::Foot, nullptr, CardAction::Exit},
        {"btnChiudi", "Applica e chiudi", G::None, Place::Foot, nullptr, CardAction::Save},
    };
    // These are static locals, so the commands and the design are built once and outlive every
    // card that refers to them.
    static const CardFormDesign design = {
        .card = card,
        .sections = sections,
        .commands = commands,
        .caption = " Registrazione nuovo appuntamento",
    };
    return design;
}

InserisciScaCard::InserisciScaCard(QDialog* dialog) : CardForm(tables(), Setting::EntryDialog, dialog)
{
    // The heading keeps its font family, turns bold and grows by 4 points.
    QFont heading = lblIntestazione->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    lblIntestazione->setFont(heading);
    lblIntestazione->setText(QStringLiteral("Scadenzario e Appuntamenti"));
    lblIntestazione->setStyleSheet(QStringLiteral("QLabel { background-color: #1e64c8; color: white; padding: 4px; }"));
    lblIstruzioni->setText(
        QStringLiteral("Compila i campi e premi Applica e chiudi per registrare il nuovo appuntamento."));
    lblGiorniPrima->setText(QStringLiteral("giorni prima della scadenza"));
    // lblFile only carries the save path and stays hidden.
    lblFile->hide();
    // The starting values are set here, since no field resets on a new card: time 00:00, one day's
    // notice and a cost of 0,00.
    txtOreApp->setEditText(QStringLiteral("00"));
    txtMinutiApp->setEditText(QStringLiteral("00"));
    txtAvviso->setText(QStringLiteral("1"));
    txtCosto->setText(QStringLiteral("0,00"));
}

bool InserisciScaCard::beforeChecks()
{
    // The list fields are unselected before any check, and they keep their typed texts.
    ScheduleEntry::clearListSelections(*this);
    const YearFieldCheck check = checkYearField(lblAnno->text(), YearField::SavesEntry);
    // An empty year means the check failed: its warning shows, the focus goes to the year, and
    // false is returned.
    if (!check.year) {
        Platform::warning(this, check.warning);
        lblAnno->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool InserisciScaCard::afterChecks()
{
    // A date and time that do not compose end the hook with false, and lblFile is left as it was.
    if (!ScheduleEntry::composeDateAndTime(*this)) {
        return false;
    }
    // The file is the one for the year typed in lblAnno, so an appointment dated in another year
    // goes into that year's file.
    lblFile->setText(ScheduleYearFile(*CalendarYear::fromText(lblAnno->text())));
    return true;
}

void InserisciScaCard::completeRecord(Record& record)
{
    // These fields have no control on the dialog, so they are written empty.
    for (const char* empty : {"Carica", "Rateazione", "Contatto"}) {
        record.setText(empty, QString());
    }
    // Both flags are stored as false, which shows as No.
    record.setFlag("DaConfermare", false);
    record.setFlag("Effettuata", false);
}

// The card is created with the dialog as its parent.
TfrmInserisciSca::TfrmInserisciSca(QWidget* owner) : QDialog(owner), m_card(new InserisciScaCard(this))
{
    setObjectName(QStringLiteral("frmInserisciSca"));
}
