/*
 * Implements the yearly scheduler window: a start panel with a year field, a calendar and an
 * imminent-deadline banner, stacked over a table-driven record card for one year's file.
 * TfrmScadenzario builds both and hands the card lblFile, which holds the path of the open year's
 * file. Each non-spontaneous show goes back to the start panel, refills the current year and scans
 * that year's file for entries whose notice window covers today. Apri validates the year, writes
 * the path into lblFile and the year into the card, then swaps to the card. The ScheduleEntry
 * helpers prepare the list controls and compose the date and time around the card's save checks.
 * Picker results come back through CallerTags under the same tags the import buttons pass.
 */
#include "scheduler/scadenzario.h"

#include "common/core/datetext.h"
#include "common/core/layouts.h"
#include "common/core/numbertext.h"
#include "common/core/recordfile.h"
#include "common/core/recordscan.h"
#include "common/core/textroutines.h"
#include "common/core/yearfiles.h"
#include "common/ui/archivedialogs.h"
#include "common/ui/callertags.h"
#include "common/ui/editconventions.h"
#include "common/ui/helptexts.h"
#include "common/ui/launcher.h"
#include "common/ui/platform.h"
#include "scheduler/deadlinegrids.h"
#include "scheduler/expscadenzario.h"
#include "scheduler/scadenzarioreport.h"
#include "scheduler/schedulelists.h"
#include "scheduler/trovascadenzario.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include <array>
#include <cstdio>

TfrmScadenzario* frmScadenzario = nullptr;

bool ImminentDeadline(QDate due, int notice, QDate today)
{
    // True when today falls inside the notice window, from `notice` days before the due day up to
    // and including the due day. For example, due 10 March with notice 3 gives true from 7 to 10
    // March and false on 6 or 11 March. A notice of 0 matches only the due day.
    return due.addDays(-qint64(notice)) <= today && today <= due;
}

bool imminentRecord(const char* record, QDate today)
{
    // The field indices are statics, so they are resolved once on the first call. Every later
    // record is read with those same positions.
    const RecordLayout& layout = Layouts::scadenza();
    static const int data = layout.require("Data");
    static const int avviso = layout.require("Avviso");
    // Each field is decoded into room on the stack: the grids test every entry of a year.
    FieldCodec::FieldRoom dateRoom;
    FieldCodec::FieldRoom noticeRoom;
    // parseDate gets today as a second argument along with the stored text. Any entry whose date
    // or notice cannot be decoded throws rather than being skipped, so one bad entry ends the
    // whole scan.
    const QDate due = parseDate(FieldCodec::read(record, layout, data, dateRoom), today);
    const std::optional<int> notice = wholeNumber(FieldCodec::read(record, layout, avviso, noticeRoom));
    if (!due.isValid() || !notice) {
        throw FieldConversionError("schedule entry without a valid Data or Avviso");
    }
    return ImminentDeadline(due, *notice, today);
}

std::optional<bool> anyImminent(const QString& path, QDate today)
{
    // Returns nullopt only for a RecordFileError, which covers opening, scanning and the explicit
    // close inside the try. A FieldConversionError from imminentRecord is not caught here.
    bool imminent = false;
    try {
        RecordFile file(path, Layouts::scadenza());
        // imminentRecord is evaluated before `|| imminent`, so every record is still decoded after
        // a match is found. A malformed later entry therefore still throws.
        scanEveryRecord(file, [&](int, const char* record) { imminent = imminentRecord(record, today) || imminent; });
        file.close();
    } catch (const RecordFileError&) {
        return std::nullopt;
    }
    return imminent;
}

namespace ScheduleEntry {

namespace {

// Count items of two digits from `first` on: "01".."31", "00".."23", "00".."59".
template <int Count, int First>
std::span<const char* const> twoDigitItems()
{
    // The char arrays and the pointer array are function statics for each Count/First pair. They
    // are filled once, and the returned span stays valid for the whole run. Three chars hold two
    // digits and the terminating NUL; for example, <24, 0> yields "00" to "23".
    static std::array<std::array<char, 3>, Count> texts;
    static const std::array<const char*, Count> items = [] {
        std::array<const char*, Count> pointers;
        for (int i = 0; i < Count; ++i) {
            std::snprintf(texts[i].data(), texts[i].size(), "%02d", First + i);
            pointers[i] = texts[i].data();
        }
        return pointers;
    }();
    return items;
}

// The four combo boxes that clearListSelections walks, in this order.
const char* const ListFields[] = {"txtGiorno", "txtMese", "txtOreApp", "txtMinutiApp"};

// Each entry pairs a control with the message shown when its check fails. txtGiorno, txtOreApp and
// txtMinutiApp each have a second entry, carrying a 2, whose message asks for two digits.
const SaveCheck Mandatory[] = {
    {"txtGiorno", "Attenzione: per salvare la scheda \u00e8 necessario indicare il giorno della scadenza."},
    {"txtGiorno",
     "Attenzione: per salvare la scheda \u00e8 necessario indicare il giorno della scadenza usando due cifre.", 2},
    {"txtMese", "Attenzione: per salvare la scheda \u00e8 necessario indicare il mese della scadenza."},
    {"txtOreApp", "Attenzione: per salvare la scheda \u00e8 necessario indicare l'ora dell'appuntamento."},
    {"txtMinutiApp",
     "Attenzione: per salvare la scheda \u00e8 necessario indicare i minuti dell'ora dell'appuntamento."},
    {"txtOreApp",
     "Attenzione: per salvare la scheda \u00e8 necessario indicare l'ora dell'appuntamento usando due cifre.", 2},
    {"txtMinutiApp",
     "Attenzione: per salvare la scheda \u00e8 necessario indicare i minuti dell'ora dell'appuntamento usando due "
     "cifre.",
     2},
    {"txtAvviso", "Attenzione: per salvare la scheda \u00e8 necessario indicare i giorni di preavviso."},
    {"txtPagatore", "Attenzione: per salvare la scheda \u00e8 necessario indicare il nome del cliente."},
    {"txtCodFisc", "Attenzione: per salvare la scheda \u00e8 necessario indicare il codice fiscale del cliente."},
    {"txtDettagli", "Attenzione: per salvare la scheda \u00e8 necessario indicare la causale della scadenza."},
};

template <typename Control>
Control* named(const CardForm& form, const char* name)
{
    // Looks up a child by object name. In debug builds Q_ASSERT_X stops with the missing name;
    // otherwise a missing control comes back as a null pointer.
    auto* control = form.findChild<Control*>(QString::fromLatin1(name));
    Q_ASSERT_X(control, "ScheduleEntry", name);
    return control;
}

} // namespace

std::span<const char* const> dayItems()
{
    // 31 items, "01" to "31", whatever the month. Impossible dates such as 31 in a 30-day month
    // are caught later by ListDateText.
    return twoDigitItems<31, 1>();
}

std::span<const char* const> monthItems()
{
    // Built once from monthTable's item texts, in table order, and kept for the program's lifetime
    // like the two-digit lists.
    static const std::array<const char*, monthTable.size()> items = [] {
        std::array<const char*, monthTable.size()> names;
        for (std::size_t i = 0; i < monthTable.size(); ++i) {
            names[i] = monthTable[i].item;
        }
        return names;
    }();
    return items;
}

std::span<const char* const> hourItems()
{
    return twoDigitItems<24, 0>();
}

std::span<const char* const> minuteItems()
{
    return twoDigitItems<60, 0>();
}

std::span<const SaveCheck> saveChecks()
{
    return Mandatory;
}

void clearListSelections(CardForm& form)
{
    for (const char* name : ListFields) {
        auto* combo = named<QComboBox>(form, name);
        // The text is saved before the index is reset to -1 and written back afterwards. The
        // control ends up with no selected list row but keeps the text it showed.
        const QString text = combo->currentText();
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
}

void defaultAmount(CardForm& form)
{
    auto* amount = named<QLineEdit>(form, "txtCosto");
    // Only a blank amount, after trimming, becomes "0,00". Any other text is left for the save
    // checks and moneyFieldText.
    if (trimField(amount->text()).isEmpty()) {
        amount->setText(QStringLiteral("0,00"));
    }
}

bool composeDateAndTime(CardForm& form)
{
    defaultAmount(form);
    // The time label is rewritten on every call from the hour and minute texts, before the date is
    // even looked at.
    named<QLabel>(form, "lblOra")->setText(
        ListTimeText(form.controlText(QStringLiteral("txtOreApp")), form.controlText(QStringLiteral("txtMinutiApp"))));
    // The year comes from the lblAnno label, which setYear fills. It is never taken from a list.
    const ListDate date = ListDateText(form.controlText(QStringLiteral("txtGiorno")),
                                       form.controlText(QStringLiteral("txtMese")),
                                       form.controlText(QStringLiteral("lblAnno")));
    switch (date.outcome) {
    // Only this outcome lets the save go on. lblData takes the composed date text.
    case ListDate::Outcome::Valid:
        named<QLabel>(form, "lblData")->setText(date.text);
        return true;
    case ListDate::Outcome::UnknownMonth:
        // An unknown month leaves lblData untouched, warns and puts the cursor on the month.
        Platform::warning(&form, date.message());
        named<QWidget>(form, "txtMese")->setFocus(Qt::OtherFocusReason);
        return false;
    case ListDate::Outcome::NoSuchDate:
        // Here lblData still takes date.text before the plain message is shown, so the label
        // reflects the day and month that do not fit together. The cursor then goes to the day.
        named<QLabel>(form, "lblData")->setText(date.text);
        Platform::plain(&form, date.message());
        named<QWidget>(form, "txtGiorno")->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Reached only for an outcome outside the three handled above.
    return false;
}

} // namespace ScheduleEntry

namespace {

QString cardYearFile(const QWidget* card)
{
    // The static_cast requires the widget to be a ScheduleCard. The path is read from its
    // year-file label at the moment of use, so the card always writes to the year last opened with
    // Apri.
    return trimField(static_cast<const ScheduleCard*>(card)->yearFileLabel()->text());
}

// Binds each record field to a control. The Anno, Data and Ora labels get no new-card text, hours
// and minutes start at "00", and the amount starts at "0,00" and passes through moneyFieldText.
const CardField fields[] = {
    {.field = "Giorno", .control = "txtGiorno", .kind = Bind::Combo, .caption = "Giorno:",
     .filter = KeyFilter::ListLocked, .items = ScheduleEntry::dayItems(), .listItems = ListItems::Exact},
    {.field = "Mese", .control = "txtMese", .kind = Bind::Combo, .caption = "Mese:", .filter = KeyFilter::ListLocked,
     .items = ScheduleEntry::monthItems(), .listItems = ListItems::Exact},
    {.field = "Anno", .control = "lblAnno", .kind = Bind::Label, .newCardText = nullptr},
    {.field = "Data", .control = "lblData", .kind = Bind::Label, .newCardText = nullptr},
    {.field = "OreApp", .control = "txtOreApp", .kind = Bind::Combo, .caption = "Ore:",
     .filter = KeyFilter::ListLocked, .newCardText = "00", .items = ScheduleEntry::hourItems(),
     .listItems = ListItems::Exact},
    {.field = "MinutiApp", .control = "txtMinutiApp", .kind = Bind::Combo, .caption = "Minuti:",
     .filter = KeyFilter::ListLocked, .newCardText = "00", .items = ScheduleEntry::minuteItems(),
     .listItems = ListItems::Exact},
    {.field = "Ora", .control = "lblOra", .kind = Bind::Label, .newCardText = nullptr},
    {.field = "Avviso", .control = "txtAvviso", .caption = "Avvisa n.", .filter = KeyFilter::Digits},
    {.field = "Pagatore", .control = "txtPagatore", .caption = "Cognome e nome cliente:"},
    {.field = "CodFisc", .control = "txtCodFisc", .caption = "Codice fiscale:", .onKeyUp = CaseRule::UpperTrimmed},
    {.field = "NumTessera", .control = "txtNumTessera", .caption = "Zona di appartenenza:"},
    {.field = "Carica", .control = "txtCarica", .caption = "Questioni in sospeso:"},
    {.field = "TelCel", .control = "txtTelCel", .caption = "Tel. cellulare:"},
    {.field = "Recapito", .control = "txtRecapito", .caption = "Recapito preferenziale:"},
    {.field = "Anticipi", .control = "txtAnticipi", .caption = "Operatore telefonico:"},
    {.field = "Complessivo", .control = "txtComplessivo", .caption = "Luogo appuntamento:"},
    {.field = "Rateazione", .control = "txtRateazione", .caption = "Durata prevista:"},
    {.field = "Beneficiario", .control = "txtBeneficiario", .caption = "Agente incaricato:"},
    {.field = "Dettagli", .control = "txtDettagli", .caption = "Causale scadenza:"},
    {.field = "Officina", .control = "txtOfficina", .caption = "Modalit\u00e0 di pagamento:"},
    {.field = "Costo", .control = "txtCosto", .caption = "Importo in euro:", .filter = KeyFilter::Money,
     .newCardText = "0,00", .normalise = moneyFieldText},
    {.field = "Contatto", .control = "txtContatto", .caption = "Estremi ricevuta:"},
    {.field = "Note", .control = "txtNote", .caption = "Note:"},
    {.field = "DaConfermare", .control = "chkDaConfermare", .kind = Bind::Check,
     .caption = "Appuntamento da confermare"},
    {.field = "Effettuata", .control = "chkEffettuata", .kind = Bind::Check, .caption = "Pagamento effettuato"},
};

// Lists the twenty editable text and list controls. The Anno, Data and Ora labels and the two
// check boxes are left out.
const char* const ring[] = {
    "txtGiorno",      "txtMese",      "txtOreApp",      "txtMinutiApp", "txtAvviso",      "txtPagatore",
    "txtCodFisc",     "txtNumTessera", "txtCarica",     "txtTelCel",    "txtRecapito",    "txtAnticipi",
    "txtComplessivo", "txtRateazione", "txtBeneficiario", "txtDettagli", "txtOfficina",   "txtCosto",
    "txtContatto",    "txtNote",
};

// The copy keeps everything but the date and the time.
const CopyReset copyResets[] = {
    {"txtGiorno"},
    {"txtMese"},
    {"txtOreApp", "00"},
    {"txtMinutiApp", "00"},
};

// After a duplicate the cursor goes to the day, which copyResets has emptied.
const DuplicateSpec duplicateSpec = {
    .refusal = CardTexts::duplicateRefused,
    .notice = CardTexts::duplicateReady,
    .proof = ArchiveProof::BeforeClearing,
    .resets = copyResets,
    .focus = "txtGiorno",
};

// fileName is null and filePath is cardYearFile, so the file is chosen from the year-file label
// each time rather than fixed here.
const CardSpec card = {
    .layout = Layouts::scadenza,
    .fileName = nullptr,
    .filePath = cardYearFile,
    .fields = fields,
    .ring = ring,
    .checks = ScheduleEntry::saveChecks(),
    .firstEdit = "txtGiorno",
    .inserted = {CardTexts::saved, Platform::BoxKind::Information},
    .duplicate = &duplicateSpec,
};

// Each string names the controls of one group. spcData, spcOra and spcAvviso are the spacers the
// ScheduleCard constructor stretches.
const CardSection sections[] = {
    {"grpData", "txtGiorno txtMese lblAnno spcData", nullptr, nullptr, " Data scadenza: "},
    {"grpOra", "txtOreApp txtMinutiApp spcOra | txtAvviso lblGiorniPrima spcAvviso", nullptr, nullptr,
     " Ora appuntamento: "},
    {"grpCliente",
     "txtPagatore impPag txtCodFisc btnCodFisc | txtNumTessera txtCarica | txtTelCel txtRecapito", "icoCliente",
     "C"},
    {"grpOperatore", "txtAnticipi impOperatore | txtComplessivo txtRateazione", "icoOperatore", "O"},
    {"grpAgente", "txtBeneficiario impAgente | txtDettagli | txtOfficina txtCosto txtContatto", "icoAgente", "A"},
    {"grpNote", "chkDaConfermare | txtNote | chkEffettuata", "icoNote", "N"},
};

// The two banners of the imminent box, drawn in code: 634 x 95, the words in italics.
QPixmap banner(const QString& words, const QColor& colour)
{
    // A white picture with a 3-pixel blue rounded border, inset 2 pixels with 12-pixel corners.
    // The words sit to the right of x = 100.
    QPixmap picture(634, 95);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1E, 0x90, 0xFF), 3));
    painter.drawRoundedRect(QRectF(2, 2, 630, 91), 12, 12);
    // A telephone receiver at the left edge.
    painter.setPen(QPen(colour, 8, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arc angles in sixteenths of a degree. This draws 140 degrees starting at 200
    // degrees, in the banner's colour.
    painter.drawArc(QRectF(24, 18, 60, 60), 200 * 16, 140 * 16);
    QFont font(QStringLiteral("Verdana"), 26);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(100, 0, 520, 95), Qt::AlignVCenter | Qt::AlignLeft, words);
    return picture;
}

QLabel* textLabel(QWidget* parent, const char* name, const char* text, bool white = false)
{
    // The caller keeps no pointer to the label; the parent owns it, and the layouts only place it.
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(QFont(QStringLiteral("Verdana"), 10));
    if (white) {
        // White headings stand on a blue band, as the boxes they head.
        label->setStyleSheet(
            QStringLiteral("QLabel { color: white; font-weight: bold; background: #1e64c8; padding: 4px; }"));
    }
    return label;
}

template <typename Button>
Button* button(QWidget* parent, const char* name, const char* words)
{
    // Used for both CommandButton and QPushButton. The object name is what the layouts and lookups
    // find the button by.
    auto* control = new Button(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setText(QString::fromUtf8(words));
    return control;
}

} // namespace

const CardFormDesign& ScheduleCard::tables()
{
    using G = CommandButton::Glyph;
    using Place = CardCommand::Place;
    using Action = CardAction;
    // Function statics, built on the first call and shared by every card. Commands with
    // Action::None run their own handler; the others use the generic card action. The object named
    // cmdImporta opens the print preview.
    static const CardCommand commands[] = {
        {"cmdNuovo", "Nuovo", G::None, Place::Column,
         "Prepara la schermata per la registrazione di una nuova scheda.", Action::New},
        {"cmdDuplica", "Duplica", G::None, Place::Column,
         "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.",
         Action::Duplicate},
        {"cmdSalva", "Salva", G::None, Place::Column, "Salva la scheda corrente in archivio.", Action::Save},
        {"cmdTrova", "Trova", G::None, Place::Column, "Trova una scheda in archivio.", Action::None,
         cardHandler(&ScheduleCard::cmdTrovaClick)},
        {"cmdImporta", "Anteprima", G::None, Place::Column, "Visualizza l'anteprima di stampa.", Action::None,
         cardHandler(&ScheduleCard::cmdAnteprimaClick)},
        {"cmdStampa", "Stampa", G::None, Place::Column, "Stampa la scheda corrente.", Action::None,
         cardHandler(&ScheduleCard::cmdStampaClick)},
        {"cmdEsporta", "Esporta archivio", G::None, Place::Column,
         "Esporta le schede in archivio in un file di Microsoft Excel.", Action::None,
         cardHandler(&ScheduleCard::cmdEsportaClick)},
        {"cmdDaConfermare", "Da confermare", G::None, Place::Column,
         "Visualizza l'elenco degli appuntamenti in attesa di conferma.", Action::None,
         cardHandler(&ScheduleCard::cmdDaConfermareClick)},
        {"cmdDaEffettuare", "Da effettuare", G::None, Place::Column,
         "Visualizza il riepilogo dei pagamenti da effettuare, sia scaduti che non.", Action::None,
         cardHandler(&ScheduleCard::cmdDaEffettuareClick)},
        {"cmdEffettuate", "Effettuati", G::None, Place::Column,
         "Visualizza il riepilogo storico dei pagamenti effettuati.", Action::None,
         cardHandler(&ScheduleCard::cmdEffettuateClick)},
        {"cmdGuida", "Guida", G::None, Place::Column, "Visualizza la pagina della guida sensibile al contesto.",
         Action::None, cardHandler(&ScheduleCard::cmdGuidaClick)},
        {"cmdEsci", "Esci", G::None, Place::Column, "Esci da questa schermata di lavoro.", Action::Exit},
        {"cmdPrimo", nullptr, G::First, Place::Navigation, "Visualizza la prima scheda in archivio.", Action::First},
        {"cmdIndietro", nullptr, G::Previous, Place::Navigation, "Visualizza la scheda precedente in archivio.",
         Action::Previous},
        {"cmdAvanti", nullptr, G::Next, Place::Navigation, "Visualizza la scheda successiva in archivio.",
         Action::Next},
        {"cmdUltimo", nullptr, G::Last, Place::Navigation, "Visualizza l'ultima scheda in archivio.", Action::Last},
        {"impPag", nullptr, G::Next, Place::Row, "Importa i dati dall'archivio degli clienti.", Action::None,
         cardHandler(&ScheduleCard::impPagClick)},
        {"impOperatore", nullptr, G::Next, Place::Row, "Importa i dati dall'archivio degli operatori e agenti.",
         Action::None, cardHandler(&ScheduleCard::impOperatoreClick)},
        {"impAgente", nullptr, G::Next, Place::Row, "Importa i dati dall'archivio degli operatori e agenti.",
         Action::None, cardHandler(&ScheduleCard::impAgenteClick)},
        {"btnCodFisc", nullptr, G::Check, Place::Row, "Controlla il codice fiscale.", Action::None,
         cardHandler(&ScheduleCard::btnCodFiscClick)},
        {"chkDaConfermare", nullptr, G::None, Place::Row,
         "Spunta questa casella per annotare che l'appuntamento \u00e8 in attesa di conferma."},
        {"chkEffettuata", nullptr, G::None, Place::Row,
         "Spunta questa casella per annotare che il pagamento \u00e8 stata effettuato."},
    };
    // Ties the card spec, sections and commands together. design refers to static data, so the
    // returned reference stays valid.
    static const CardFormDesign design = {
        .card = card,
        .sections = sections,
        .commands = commands,
        .caption = " Morvane - Scadenzario e Appuntamenti",
        .hintText = "Pronto per archiviare una nuova scheda...",
    };
    return design;
}

ScheduleCard::ScheduleCard(QLabel* yearFile, QWidget* parent)
    : CardForm(tables(), Setting::Panel, parent), m_yearFile(yearFile)
{
    setObjectName(QStringLiteral("panContainer"));
    lblGiorniPrima->setText(QStringLiteral("giorni prima della scadenza."));
    // Placeholder until setYear writes the real year.
    lblAnno->setText(QStringLiteral("ANNO"));
    // The month list is as wide as its longest name; the spacers keep the short fields at the left.
    txtMese->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("SettembreWWWW")));
    for (QWidget* spacer : {spcData, spcOra, spcAvviso}) {
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void ScheduleCard::setYear(const QString& year)
{
    // lblAnno is where composeDateAndTime reads the year that completes each entry's date.
    lblAnno->setText(year);
}

bool ScheduleCard::beforeChecks()
{
    // Clears the list selections and fills a blank amount, then always returns true.
    ScheduleEntry::clearListSelections(*this);
    ScheduleEntry::defaultAmount(*this);
    return true;
}

bool ScheduleCard::afterChecks()
{
    // Returns false, and so stops the save, when the month is unknown or the day does not exist in
    // that month and year.
    return ScheduleEntry::composeDateAndTime(*this);
}

void ScheduleCard::cmdTrovaClick()
{
    openScheduleSearch(this);
}

void ScheduleCard::cmdAnteprimaClick()
{
    printScheduleCard(*this, ReportOutput::Preview);
}

void ScheduleCard::cmdStampaClick()
{
    printScheduleCard(*this, ReportOutput::Print);
}

void ScheduleCard::cmdEsportaClick()
{
    openScheduleExport(this);
}

void ScheduleCard::cmdDaConfermareClick()
{
    openAppointmentsToConfirm(this);
}

void ScheduleCard::cmdDaEffettuareClick()
{
    openPaymentsToMake(this);
}

void ScheduleCard::cmdEffettuateClick()
{
    openPaymentsMade(this);
}

void ScheduleCard::cmdGuidaClick()
{
    showHelp(this, HelpTexts::scadenzario());
}

void ScheduleCard::impPagClick()
{
    // The "scadenzario" tag matches the CustomerPicker registration in TfrmScadenzario's
    // constructor, which writes customerWrites into the card.
    ArchiveDialogs::openPicker(this, ArchiveDialogs::Picker::Customers, QStringLiteral("scadenzario"));
}

void ScheduleCard::impOperatoreClick()
{
    // The "scadenzario_op" tag routes the staff pick to operatorWrites (txtAnticipi).
    // impAgenteClick's "scadenzario" routes it to agentWrites (txtBeneficiario).
    ArchiveDialogs::openPicker(this, ArchiveDialogs::Picker::Staff, QStringLiteral("scadenzario_op"));
}

void ScheduleCard::impAgenteClick()
{
    ArchiveDialogs::openPicker(this, ArchiveDialogs::Picker::Staff, QStringLiteral("scadenzario"));
}

void ScheduleCard::btnCodFiscClick()
{
    // Passes the current fiscal-code text as it stands in the control.
    ArchiveDialogs::openCheck(this, ArchiveDialogs::Check::FiscalCode, controlText(QStringLiteral("txtCodFisc")));
}

namespace {

// What a pick in the customer search writes into the card.
constexpr FieldWrite customerWrites[] = {
    {"txtPagatore", "Cliente"}, {"txtCodFisc", "CodFisc"},   {"txtNumTessera", "Zona"},
    {"txtCarica", "Questioni"}, {"txtTelCel", "TelCel"},     {"txtRecapito", "Recapito"},
};
// The staff member's surname, a blank and the name.
constexpr FieldWrite agentWrites[] = {{"txtBeneficiario", "Cognome", "Nome"}};
// Same shape as agentWrites: surname, then name, written into txtAnticipi.
constexpr FieldWrite operatorWrites[] = {{"txtAnticipi", "Cognome", "Nome"}};

// Same blue as the band behind the white headings in textLabel, so the headings match the top of
// the window's gradient.
const QColor GradientTop(0x1E, 0x64, 0xC8);

} // namespace

TfrmScadenzario::TfrmScadenzario(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmScadenzario"));
    setWindowTitle(QStringLiteral(" Morvane - Scadenzario e Appuntamenti"));
    setWindowState(Qt::WindowMaximized);

    panAvvio = new QFrame(this);
    panAvvio->setObjectName(QStringLiteral("panAvvio"));
    // A fixed-size panel that the grid layout keeps centred whatever the window size.
    panAvvio->setFixedSize(995, 692);
    panAvvio->setStyleSheet(QStringLiteral("#panAvvio { background: #f0f6ff; border-radius: 12px; }"));

    // lblFile is never shown. It carries the open year's file path, shared with the card through
    // cardYearFile and read by openYearFile.
    lblFile = new QLabel(QStringLiteral("FilePath"), panAvvio);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->hide();

    auto* imgTitolo = new QLabel(QStringLiteral("SCADENZARIO E APPUNTAMENTI"), panAvvio);
    imgTitolo->setObjectName(QStringLiteral("imgTitolo"));
    QFont titleFont(QStringLiteral("Verdana"), 22);
    titleFont.setBold(true);
    imgTitolo->setFont(titleFont);
    imgTitolo->setStyleSheet(QStringLiteral("QLabel { color: #1e40c8; }"));
    imgTitolo->setAlignment(Qt::AlignCenter);

    btnGiorno = button<CommandButton>(panAvvio, "btnGiorno", "SCADENZE DEL GIORNO");
    btnMese = button<CommandButton>(panAvvio, "btnMese", "SCADENZE DEL MESE");

    txtAnno = new QLineEdit(panAvvio);
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    QFont yearFont(QStringLiteral("Verdana"), 28);
    yearFont.setBold(true);
    txtAnno->setFont(yearFont);
    // Sized for five digits of the bold 28-point font plus 16 pixels, so a four-digit year always
    // fits.
    txtAnno->setFixedWidth(QFontMetrics(yearFont).horizontalAdvance(QStringLiteral("88888")) + 16);
    btnApri = button<QPushButton>(panAvvio, "btnApri", "Apri");
    btnOK = button<QPushButton>(panAvvio, "btnOK", "OK");
    imgPresenti = new QLabel(panAvvio);
    imgPresenti->setObjectName(QStringLiteral("imgPresenti"));
    // Neither banner has a picture until the first show. scanImminent then shows exactly one of
    // them, or leaves both as they are.
    imgPresenti->hide();
    imgAssenti = new QLabel(panAvvio);
    imgAssenti->setObjectName(QStringLiteral("imgAssenti"));
    imgGuida = button<CommandButton>(panAvvio, "imgGuida", "Guida");
    imgEsci = button<CommandButton>(panAvvio, "imgEsci", "Esci");

    // Kept as a member because setVisible later inserts the calendar into this column at
    // CalendarRow, above the instruction lines.
    calendarColumn = new QVBoxLayout;
    calendarColumn->addWidget(textLabel(panAvvio, "lblInfo01", "Selezionare una data dal calendario"));
    calendarColumn->addWidget(textLabel(panAvvio, "lblInfo02", "e fare clic sui pulsanti in calce per"));
    calendarColumn->addWidget(textLabel(panAvvio, "lblInfo03", "visualizzare le scadenze relative a"));
    calendarColumn->addWidget(textLabel(panAvvio, "lblInfo04", "un giorno o a un mese dell'anno."));
    calendarColumn->addWidget(btnGiorno);
    calendarColumn->addWidget(btnMese);
    calendarColumn->addStretch();

    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(txtAnno);
    yearRow->addWidget(btnApri);
    yearRow->addStretch();
    auto* okRow = new QHBoxLayout;
    okRow->addWidget(textLabel(panAvvio, "lblOK", "Premere OK per ottenere l'elenco delle scadenze."));
    okRow->addWidget(btnOK);
    okRow->addStretch();
    auto* boxesColumn = new QVBoxLayout;
    boxesColumn->addWidget(
        textLabel(panAvvio, "lblInfo05", "Accedi all'archivio annuale per inserire o modificare le scadenze.", true));
    boxesColumn->addWidget(textLabel(panAvvio, "lblApri", "Indicare l'anno solare e premere Apri."));
    boxesColumn->addLayout(yearRow);
    boxesColumn->addSpacing(24);
    boxesColumn->addWidget(textLabel(panAvvio, "lblInfo06", "Visualizza le scadenze imminenti.", true));
    boxesColumn->addLayout(okRow);
    boxesColumn->addWidget(imgPresenti);
    boxesColumn->addWidget(imgAssenti);
    boxesColumn->addStretch();

    auto* corners = new QHBoxLayout;
    corners->addWidget(imgGuida);
    corners->addStretch();
    corners->addWidget(imgEsci);

    auto* columns = new QHBoxLayout;
    columns->addLayout(calendarColumn);
    columns->addSpacing(24);
    columns->addLayout(boxesColumn, 1);
    auto* start = new QVBoxLayout(panAvvio);
    start->addWidget(imgTitolo);
    start->addLayout(columns, 1);
    start->addLayout(corners);

    // The card gets lblFile so that its file path always follows the last year opened. It stays
    // hidden until Apri swaps it in.
    panContainer = new ScheduleCard(lblFile, this);
    panContainer->setStartPanel(panAvvio);
    panContainer->hide();

    // The card covers the whole window, so the window's background is the card's (its hint strip
    // empties there); the start panel keeps its size in the middle.
    auto* centre = new QGridLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(panAvvio, 0, 0, Qt::AlignCenter);
    // Both widgets share cell 0,0. The card fills the whole cell, while the start panel stays
    // centred at its fixed size.
    centre->addWidget(panContainer, 0, 0);

    // Limits the year to four digits.
    const EditRule yearRule[] = {{"txtAnno", 4, KeyFilter::Digits}};
    EditConventions::apply(panAvvio, yearRule, {});
    // Installed after the digit filter, so it sees Return first.
    txtAnno->installEventFilter(this);

    connect(btnApri, &QPushButton::clicked, this, &TfrmScadenzario::btnApriClick);
    connect(btnOK, &QPushButton::clicked, this, [this] { openImminentDeadlines(this); });
    connect(btnGiorno, &CommandButton::clicked, this, [this] { openDailyDeadlines(this); });
    connect(btnMese, &CommandButton::clicked, this, [this] { openMonthlyDeadlines(this); });
    connect(imgGuida, &CommandButton::clicked, this, &TfrmScadenzario::imgGuidaClick);
    // Esci and the card's own closed signal both go through close(), so closeEvent always runs.
    connect(imgEsci, &CommandButton::clicked, this, &QWidget::close);
    connect(panContainer, &CardForm::closed, this, &QWidget::close);

    CallerTags::accept(this, CallerDialog::CustomerPicker, "scadenzario", customerWrites);
    CallerTags::accept(this, CallerDialog::StaffPicker, "scadenzario", agentWrites);
    CallerTags::accept(this, CallerDialog::StaffPicker, "scadenzario_op", operatorWrites);
    // A pick from the schedule search reloads that record and its number into the card.
    CallerTags::accept(this, CallerDialog::ScheduleSearch, "Scadenzario",
                       [this](const Record& record, int number) { loadRecord(record, number); });
}

QString TfrmScadenzario::openYearFile() const
{
    // Empty until Apri first succeeds. It is trimmed the same way as cardYearFile, so both give
    // the same path.
    return trimField(lblFile->text());
}

QString TfrmScadenzario::openYear() const
{
    return panContainer->controlText(QStringLiteral("lblAnno"));
}

QDate TfrmScadenzario::calendarDate() const
{
    // Before the first show the calendar does not exist yet, so today's date is used instead.
    return calAppuntamenti ? calAppuntamenti->selectedDate() : Platform::today();
}

void TfrmScadenzario::setVisible(bool visible)
{
    // The calendar and the banners are made when the scheduler is first shown, not when the program
    // creates it behind the login window.
    if (visible && !calAppuntamenti) {
        calAppuntamenti = new QCalendarWidget(panAvvio);
        calAppuntamenti->setObjectName(QStringLiteral("calAppuntamenti"));
        calAppuntamenti->setSelectedDate(Platform::today());
        // setVisible(true) runs again on later shows, but the null test means the calendar and
        // banners are built only once.
        calendarColumn->insertWidget(CalendarRow, calAppuntamenti);
        imgPresenti->setPixmap(banner(QStringLiteral("Ci sono scadenze"), Qt::red));
        imgAssenti->setPixmap(banner(QStringLiteral("Non ci sono scadenze"), QColor(0x1E, 0x40, 0xC8)));
    }
    QWidget::setVisible(visible);
}

void TfrmScadenzario::loadRecord(const Record& record, int number)
{
    panContainer->loadRecord(record, number);
}

void TfrmScadenzario::showEvent(QShowEvent* event)
{
    // Coming back from a minimised window or from a modal dialog is no new showing.
    if (!event->spontaneous()) {
        // Only non-spontaneous shows, the ones requested by the program, reset the window.
        FormShow();
    }
    QWidget::showEvent(event);
}

void TfrmScadenzario::FormShow()
{
    setWindowTitle(QStringLiteral(" Morvane - Scadenzario e Appuntamenti"));
    panContainer->hide();
    panAvvio->show();
    // Every fresh show puts the current year back in the field, discarding any year typed earlier.
    txtAnno->setText(CalendarYear::of(Platform::today()).text());
    txtAnno->setFocus(Qt::OtherFocusReason);
    scanImminent();
}

void TfrmScadenzario::scanImminent()
{
    const QDate today = Platform::today();
    // Only the current calendar year's file is scanned. An entry due early next year whose notice
    // begins this December is not seen.
    const std::optional<bool> imminent = anyImminent(ScheduleYearFile(CalendarYear::of(today)), today);
    // A file that cannot be read leaves the banners and OK as they were, and plays nothing.
    if (!imminent) {
        return;
    }
    // Exactly one banner is shown. OK is enabled only when there is something to list, and the
    // sound plays only then.
    imgPresenti->setVisible(*imminent);
    imgAssenti->setVisible(!*imminent);
    btnOK->setEnabled(*imminent);
    if (*imminent) {
        Platform::backend().playSound(Platform::dataPath(QStringLiteral("Avviso.mp3")));
    }
}

void TfrmScadenzario::btnApriClick()
{
    // An invalid year leaves everything as it was: no path, no year, the same title.
    const YearFieldCheck check = checkYearField(txtAnno->text(), YearField::OpensYear);
    if (!check.year) {
        Platform::warning(this, check.warning);
        txtAnno->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString year = check.year->text();
    // The path goes into lblFile before the swap, because the card reads it through cardYearFile
    // on every file access.
    lblFile->setText(ScheduleYearFile(*check.year));
    panContainer->setYear(year);
    setWindowTitle(QStringLiteral(" Morvane - Scadenzario e appuntamenti anno ") + year);
    swapForms(panAvvio, panContainer);
}

void TfrmScadenzario::imgGuidaClick()
{
    showHelp(this, HelpTexts::scadenzario());
}

void TfrmScadenzario::closeEvent(QCloseEvent* event)
{
    // The window is set back to the start panel before it closes. The sound from scanImminent is
    // stopped and control goes back to the launcher.
    panContainer->hide();
    panAvvio->show();
    Platform::backend().stopSound();
    ReturnToLauncher(this);
    event->accept();
}

void TfrmScadenzario::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Vertical gradient from GradientTop at the top edge to white at the bottom. It follows the
    // window's height and is repainted in full each time.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, GradientTop);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(rect(), gradient);
}

bool TfrmScadenzario::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the year field are examined; every other event goes on to QWidget.
    if (watched == txtAnno && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return or Enter moves the focus to Apri and consumes the key, without opening the
            // year. The digit filter installed earlier is bypassed for these keys because this
            // filter runs first.
            btnApri->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
