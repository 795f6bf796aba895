#include "customers/clienti.h"

#include "common/core/layouts.h"
#include "common/ui/cardengine.h"
#include "common/ui/commandbutton.h"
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

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <array>
#include <vector>

TfrmClienti* frmClienti = nullptr;

namespace {

const char* const provinces[] = {
    "AG", "AL", "AN", "AO", "AP", "AQ", "AR", "AT", "AV", "BA", "BG", "BI", "BL", "BN", "BO", "BR",
    "BS", "BT", "BZ", "CA", "CB", "CE", "CH", "CI", "CL", "CN", "CO", "CR", "CS", "CT", "CZ", "EE",
    "EN", "FC", "FE", "FG", "FI", "FM", "FO", "FR", "GE", "GO", "GR", "IM", "IS", "KR", "LC", "LE",
    "LI", "LO", "LT", "LU", "MB", "MC", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NA", "NO", "NU",
    "OG", "OR", "OT", "PA", "PC", "PD", "PE", "PG", "PI", "PN", "PO", "PR", "PT", "PU", "PV", "PZ",
    "RA", "RC", "RE", "RG", "RI", "RM", "RN", "RO", "SA", "SI", "SO", "SP", "SR", "SS", "SV", "TA",
    "TE", "TN", "TO", "TP", "TR", "TS", "TV", "UD", "VA", "VB", "VC", "VE", "VI", "VR", "VT", "VV",
};
static_assert(std::size(provinces) == 112);

// The controls of the card, in the order of the customer record.
const CardField fields[] = {
    {.field = "Cliente", .control = "txtCliente", .caption = "Cognome e nome:"},
    {.field = "DataNasc", .control = "txtDataNasc", .caption = "Data di nascita:"},
    {.field = "ComuneNasc", .control = "txtComuneNasc", .caption = "Comune di nascita:"},
    {.field = "ProvNasc", .control = "txtProvNasc", .kind = Bind::Combo, .caption = "Prov.",
     .onKeyUp = CaseRule::UpperTrimmed, .onExit = CaseRule::UpperTrimmed, .items = provinces},
    {.field = "Sesso", .control = "txtSesso", .caption = "Sesso:", .onKeyUp = CaseRule::Upper},
    {.field = "Recapito", .control = "txtRecapito", .caption = "Recapito preferenziale:"},
    {.field = "IndirizzoRes", .control = "txtIndirizzoRes", .caption = "Residente in Via / Piazza e numero civico:"},
    {.field = "ProvRes", .control = "txtProvRes", .kind = Bind::Combo, .caption = "Prov.",
     .onKeyUp = CaseRule::UpperTrimmed, .onExit = CaseRule::UpperTrimmed, .items = provinces},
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

const char* const ring[] = {
    "txtCliente", "txtDataNasc", "txtComuneNasc", "txtProvNasc", "txtSesso", "txtRecapito",
    "txtIndirizzoRes", "txtProvRes", "txtComuneRes", "txtCapRes", "txtEstremi", "txtTelCasa",
    "txtTelUff", "txtTelCel", "txtFax", "txtEmail", "txtCodFisc", "txtCarta", "txtScadeCarta",
    "txtPartitaIva", "txtIban", "txtDocumento", "txtOccupazione", "txtCivile", "txtTitoli",
    "txtProdotti", "txtZona", "txtQuestioni", "txtNote",
};

const SaveCheck mandatory[] = {
    {"txtCliente", "Attenzione: per salvare la scheda è necessario indicare il nome del cliente."},
    {"txtCodFisc", "Attenzione: per salvare la scheda è necessario indicare il codice fiscale del cliente."},
};

const CardSpec card = {
    .layout = Layouts::cliente,
    .fileName = ArchiveFiles::clienti,
    .fields = fields,
    .ring = ring,
    .checks = mandatory,
    .firstEdit = "txtCliente",
    .inserted = {CardTexts::inserted, Platform::BoxKind::Information},
    .changed = {CardTexts::changed, Platform::BoxKind::Information},
    .emptyArchive = {CardTexts::emptyArchive, Platform::BoxKind::Information},
    .accessError = {CardTexts::accessError, Platform::BoxKind::Error},
};

// The five framed sections, top to bottom; each row names its controls from left to right.
struct Section {
    const char* box;
    const char* picture;
    const char* letter;
    std::array<const char*, 3> rows;
};

const Section sections[] = {
    {"grpAnagrafica", "icoAnagrafica", "A",
     {"txtCliente txtDataNasc txtComuneNasc txtProvNasc", "txtSesso txtRecapito txtIndirizzoRes txtProvRes",
      "txtComuneRes txtCapRes txtEstremi"}},
    {"grpRecapiti", "icoRecapiti", "T", {"txtTelCasa txtTelUff txtTelCel", "txtFax txtEmail btnEmail"}},
    {"grpPagamenti", "icoPagamenti", "€",
     {"txtCodFisc btnCodFisc txtCarta btnCarta txtScadeCarta", "txtPartitaIva btnPartitaIva txtIban btnIban"}},
    {"grpProfilo", "icoProfilo", "P",
     {"txtDocumento txtOccupazione txtCivile", "txtTitoli txtProdotti txtZona"}},
    {"grpQuestioni", "icoQuestioni", "Q", {"txtQuestioni chkRicontatta", "txtNote"}},
};

const CardField* fieldOf(const QString& control)
{
    for (const CardField& field : fields) {
        if (control == QLatin1String(field.control)) {
            return &field;
        }
    }
    return nullptr;
}

} // namespace

std::span<const char* const> provinceCodes()
{
    return provinces;
}

struct TfrmClienti::Command {
    // Where the command stands: the command column, the navigation strip, a section row (beside
    // its field), or beside the last section.
    enum class Place { Column, Navigation, Row, BesideQuestions };

    const char* name;
    const char* words;               // picture words or button caption; nullptr for a sign
    CommandButton::Glyph glyph;
    Place place;
    const char* hint;
    void (TfrmClienti::*click)();
};

std::span<const TfrmClienti::Command> TfrmClienti::commands()
{
    using G = CommandButton::Glyph;
    using Place = Command::Place;
    static const Command table[] = {
        {"cmdPrimo", nullptr, G::First, Place::Navigation, "Visualizza la prima scheda in archivio.",
         &TfrmClienti::cmdPrimoClick},
        {"cmdIndietro", nullptr, G::Previous, Place::Navigation, "Visualizza la scheda precedente in archivio.",
         &TfrmClienti::cmdIndietroClick},
        {"cmdAvanti", nullptr, G::Next, Place::Navigation, "Visualizza la scheda successiva in archivio.",
         &TfrmClienti::cmdAvantiClick},
        {"cmdUltimo", nullptr, G::Last, Place::Navigation, "Visualizza l'ultima scheda in archivio.",
         &TfrmClienti::cmdUltimoClick},
        {"cmdNuovo", "Nuovo", G::None, Place::Column,
         "Prepara la schermata per la registrazione di una nuova scheda.", &TfrmClienti::cmdNuovoClick},
        {"cmdSalva", "Salva", G::None, Place::Column, "Salva in archivio la scheda corrente.",
         &TfrmClienti::cmdSalvaClick},
        {"cmdCartella", "Apri cartella", G::None, Place::Column,
         "Apri la cartella abbinata alla scheda corrente.", &TfrmClienti::cmdCartellaClick},
        {"cmdFile", "Allega file", G::None, Place::Column, "Allega file alla scheda corrente.",
         &TfrmClienti::cmdFileClick},
        {"cmdTrova", "Trova", G::None, Place::Column, "Trova una scheda in archivio.", &TfrmClienti::cmdTrovaClick},
        {"cmdAnteprima", "Anteprima", G::None, Place::Column,
         "Visualizza l'anteprima di stampa della scheda corrente.", &TfrmClienti::cmdAnteprimaClick},
        {"cmdStampa", "Stampa", G::None, Place::Column, "Stampa la scheda corrente.", &TfrmClienti::cmdStampaClick},
        {"cmdPDF", "Crea PDF", G::None, Place::Column, "Esporta la scheda corrente in formato PDF.",
         &TfrmClienti::cmdPDFClick},
        {"cmdRicontatta", "Da ricontattare", G::None, Place::Column,
         "Visualizza il riepilogo dei clienti da ricontattare.", &TfrmClienti::cmdRicontattaClick},
        {"cmdEsporta", "Esporta archivio", G::None, Place::Column,
         "Esporta le schede in archivio in un file di Microsoft Excel.", &TfrmClienti::cmdEsportaClick},
        {"cmdGuida", "Guida", G::None, Place::Column,
         "Visualizza la pagina della guida riferita all'ambiente di lavoro corrente.", &TfrmClienti::cmdGuidaClick},
        {"cmdEsci", "Esci", G::None, Place::Column, "Esci dalla schermata di lavoro corrente.",
         &TfrmClienti::cmdEsciClick},
        {"btnVendita", "Nuova vendita", G::None, Place::BesideQuestions,
         "Registra una nuova vendita conclusa con il cliente corrente.", &TfrmClienti::btnVenditaClick},
        {"btnRiepVendite", "Riepilogo vendite", G::None, Place::BesideQuestions,
         "Visualizza il riepilogo delle vendite concluse con il cliente corrente in un anno solare.",
         &TfrmClienti::btnRiepVenditeClick},
        {"btnAppuntamento", "Nuovo appuntamento", G::None, Place::BesideQuestions,
         "Fissa un nuovo appuntamento con il cliente corrente.", &TfrmClienti::btnAppuntamentoClick},
        {"btnCodFisc", nullptr, G::Check, Place::Row, "Controlla il codice fiscale.", &TfrmClienti::btnCodFiscClick},
        {"btnPartitaIva", nullptr, G::Check, Place::Row, "Controlla il numero di partita IVA.",
         &TfrmClienti::btnPartitaIvaClick},
        {"btnCarta", nullptr, G::Check, Place::Row, "Controlla il numero di carta di credito.",
         &TfrmClienti::btnCartaClick},
        {"btnIban", nullptr, G::Check, Place::Row, "Controlla l'IBAN.", &TfrmClienti::btnIbanClick},
        {"btnEmail", nullptr, G::Envelope, Place::Row, "Invia una e-mail all'indirizzo indicato.",
         &TfrmClienti::btnEmailClick},
        {"chkRicontatta", nullptr, G::None, Place::Row,
         "Annota che il cliente è da ricontattare per questioni in sospeso.", nullptr},
    };
    return table;
}

template <typename Control>
Control* TfrmClienti::create(const char* name)
{
    auto* control = new Control(this);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

TfrmClienti::TfrmClienti(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral(" Morvane - Anagrafica Clienti"));
    setWindowState(Qt::WindowMaximized);
    for (const Command& command : commands()) {
        auto* button = findChild<QAbstractButton*>(QString::fromLatin1(command.name));
        if (command.words) {
            button->setText(QString::fromUtf8(command.words));
        }
        if (auto* picture = qobject_cast<CommandButton*>(button)) {
            picture->setGlyph(command.glyph);
        }
        button->setAccessibleDescription(QString::fromUtf8(command.hint));
        if (command.click) {
            connect(button, &QAbstractButton::clicked, this, command.click);
        }
    }
    buildLayout();
    m_card = std::make_unique<CardEngine>(this, card);

    std::vector<HintEntry> hints;
    for (const Command& command : commands()) {
        hints.push_back({command.name, command.hint});
    }
    panInfo->setText(QStringLiteral("Pronto per archiviare una nuova scheda..."));
    EditConventions::installHints(this, panInfo, hints);
    acceptCustomerCardTags(this);
}

TfrmClienti::~TfrmClienti() = default;

void TfrmClienti::buildLayout()
{
    auto* body = new QHBoxLayout;
    auto* sectionColumn = new QVBoxLayout;
    QHBoxLayout* lastSection = nullptr;
    for (const Section& section : sections) {
        auto* box = new QGroupBox(this);
        box->setObjectName(QString::fromLatin1(section.box));
        auto* rows = new QVBoxLayout(box);
        for (const char* row : section.rows) {
            if (!row) {
                continue;
            }
            auto* line = new QHBoxLayout;
            for (const QString& name : QString::fromLatin1(row).split(u' ')) {
                auto* control = findChild<QWidget*>(name);
                const CardField* field = fieldOf(name);
                if (auto* check = qobject_cast<QCheckBox*>(control); check && field) {
                    check->setText(QString::fromUtf8(field->caption));
                }
                if (!field || field->kind == Bind::Check) {
                    line->addWidget(control, 0, Qt::AlignBottom);
                    continue;
                }
                auto* caption = new QLabel(QString::fromUtf8(field->caption), box);
                caption->setObjectName(QStringLiteral("tit") + name.mid(3));
                caption->setBuddy(control);
                auto* cell = new QVBoxLayout;
                cell->setSpacing(2);
                cell->addWidget(caption);
                cell->addWidget(control);
                const int capacity = Layouts::cliente().capacity(Layouts::cliente().require(field->field));
                if (capacity <= 5) {
                    control->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * (capacity + 4));
                } else if (capacity < 30) {
                    // The codes (fiscal code, VAT number, IBAN) are read whole, never scrolled.
                    control->setMinimumWidth(fontMetrics().horizontalAdvance(QString(capacity, u'W')));
                }
                line->addLayout(cell, capacity <= 5 ? 0 : qMin(capacity, 120) / 10 + 1);
            }
            rows->addLayout(line);
        }
        auto* picture = new QLabel(this);
        picture->setObjectName(QString::fromLatin1(section.picture));
        picture->setPixmap(sectionPicture(QString::fromUtf8(section.letter)));
        auto* sectionRow = new QHBoxLayout;
        sectionRow->addWidget(picture, 0, Qt::AlignTop);
        sectionRow->addWidget(box, 1);
        sectionColumn->addLayout(sectionRow);
        lastSection = sectionRow;
    }
    sectionColumn->addStretch();
    // Kept at the top without a stretch of their own, so the last section does not grow taller.
    auto* pushButtons = new QVBoxLayout;
    pushButtons->setAlignment(Qt::AlignTop);
    lastSection->addLayout(pushButtons);
    body->addLayout(sectionColumn, 1);

    auto* commandColumn = new QVBoxLayout;
    auto* navigation = new QHBoxLayout;
    for (const Command& command : commands()) {
        auto* button = findChild<QWidget*>(QString::fromLatin1(command.name));
        if (command.place == Command::Place::Column) {
            commandColumn->addWidget(button);
        } else if (command.place == Command::Place::BesideQuestions) {
            pushButtons->addWidget(button);
        } else if (command.place == Command::Place::Navigation) {
            navigation->addWidget(button);
            if (button == cmdIndietro) {
                navigation->addWidget(lblPosizione);
            }
        }
    }
    commandColumn->addStretch();
    body->addLayout(commandColumn);

    QFont positionFont(QStringLiteral("Verdana"), 12);
    positionFont.setBold(true);
    lblPosizione->setFont(positionFont);
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setMinimumWidth(80);
    panInfo->setFont(QFont(QStringLiteral("Tahoma"), 12));
    panInfo->setStyleSheet(QStringLiteral("QLabel { background-color: #6a5acd; color: white; padding: 4px; }"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(panInfo, 1);
    bottom->addLayout(navigation);

    auto* root = new QVBoxLayout(this);
    root->addLayout(body, 1);
    root->addLayout(bottom);

    for (QLabel* hidden : {lblFile01, lblFile02, lblFile03, lblDesc01, lblDesc02, lblDesc03}) {
        hidden->hide();
    }
}

void TfrmClienti::loadRecord(const Record& record, int position)
{
    m_card->load(record, position);
}

AttachmentSlots TfrmClienti::attachments() const
{
    return m_card->attachments();
}

void TfrmClienti::setAttachments(const AttachmentSlots& attached)
{
    m_card->setAttachments(attached);
}

QString TfrmClienti::controlText(const QString& controlName) const
{
    return m_card->controlText(controlName);
}

QString TfrmClienti::position() const
{
    return m_card->position().text();
}

void TfrmClienti::showEvent(QShowEvent* event)
{
    // A swap from the start screen shows the card; coming back from a minimised window does not
    // count, and a modal dialog closing over the card does not show it again.
    if (!event->spontaneous()) {
        m_card->newCard();
    }
    QWidget::showEvent(event);
}

void TfrmClienti::closeEvent(QCloseEvent* event)
{
    ReturnToLauncher(this);
    event->accept();
}

void TfrmClienti::cmdPrimoClick()
{
    m_card->RecordNavigator(CardEngine::Step::First);
}

void TfrmClienti::cmdIndietroClick()
{
    m_card->RecordNavigator(CardEngine::Step::Previous);
}

void TfrmClienti::cmdAvantiClick()
{
    m_card->RecordNavigator(CardEngine::Step::Next);
}

void TfrmClienti::cmdUltimoClick()
{
    m_card->RecordNavigator(CardEngine::Step::Last);
}

void TfrmClienti::cmdNuovoClick()
{
    m_card->newCard();
}

void TfrmClienti::cmdSalvaClick()
{
    m_card->SaveCard();
}

void TfrmClienti::cmdCartellaClick()
{
    if (m_card->position().isNew()) {
        Platform::warning(this, QStringLiteral("Attenzione: l'abbinamento di una cartella ad un cliente può avvenire "
                                               "soltanto dopo che la scheda è stata inserita in archivio."));
        return;
    }
    FreshDialog<TfrmCartella>(this, [this](TfrmCartella& dialog) { dialog.setRecordNumber(position()); });
}

void TfrmClienti::cmdFileClick()
{
    FreshDialog<TfrmAllegaCartella>(this, [this](TfrmAllegaCartella& dialog) {
        dialog.setCaller(QStringLiteral("clienti"), attachments());
    });
}

void TfrmClienti::cmdTrovaClick()
{
    FreshDialog<TfrmTrovaClienti>(this, [](TfrmTrovaClienti& dialog) {
        dialog.lblMemory->setText(QStringLiteral("clienti"));
    });
}

void TfrmClienti::cmdAnteprimaClick()
{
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

void TfrmClienti::cmdEsciClick()
{
    close();
}

void TfrmClienti::btnVenditaClick()
{
    showNotAvailable(this);
}

void TfrmClienti::btnRiepVenditeClick()
{
    showNotAvailable(this);
}

void TfrmClienti::btnAppuntamentoClick()
{
    showNotAvailable(this);
}

void TfrmClienti::btnEmailClick()
{
    TMisc::Open(QStringLiteral("\"mailto:") + m_card->controlText(QStringLiteral("txtEmail")) + QLatin1Char('"'));
}

void TfrmClienti::btnCodFiscClick()
{
    openFiscalCodeCheck(this, m_card->controlText(QStringLiteral("txtCodFisc")));
}

void TfrmClienti::btnCartaClick()
{
    FreshDialog<TfrmCarta>(this, [this](TfrmCarta& dialog) {
        dialog.txtNumero->setText(m_card->controlText(QStringLiteral("txtCarta")));
    });
}

void TfrmClienti::btnPartitaIvaClick()
{
    FreshDialog<TfrmPartitaIva>(this, [this](TfrmPartitaIva& dialog) {
        dialog.txtPartitaIva->setText(m_card->controlText(QStringLiteral("txtPartitaIva")));
    });
}

void TfrmClienti::btnIbanClick()
{
    FreshDialog<TfrmIban>(this, [this](TfrmIban& dialog) {
        dialog.txtIban->setText(m_card->controlText(QStringLiteral("txtIban")));
    });
}
