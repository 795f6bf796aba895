/*
 * Builds and runs the profit summary form. It takes a year, an optional customer tax code and
 * article code, and two interval ends, each a day and a month chosen from lists, with the year
 * shown in a label. btnVisualizzaClick checks the fields in order and writes the two dates as text
 * into hidden labels and the year's sales file into lblFile. It then opens a fresh TfrmRiepCosti.
 * statementChoice reads these hidden labels back, so it reflects the last checks that got that
 * far. Both Cerca buttons open pickers under the "riepilogo" tag, and their picks write into
 * txtCliente and txtTarga.
 */
#include "summaries/menuriepcosti.h"

#include "common/core/datetext.h"
#include "common/core/record.h"
#include "common/core/textroutines.h"
#include "common/core/yearfiles.h"
#include "common/ui/archivedialogs.h"
#include "common/ui/callertags.h"
#include "common/ui/commandbutton.h"
#include "common/ui/editconventions.h"
#include "common/ui/launcher.h"
#include "common/ui/platform.h"
#include "common/ui/resultlist.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <exception>

TfrmMenuRiepCosti* frmMenuRiepCosti = nullptr;

namespace {

constexpr EditRule Rules[] = {
    {"txtAnno", 4, KeyFilter::Digits},
    {"txtCliente", 16, KeyFilter::None, CaseRule::UpperTrimmed},
    {"txtTarga", 30},
    {"txtGiornoInizio", 2, KeyFilter::Digits, CaseRule::None, CaseRule::None, ListItems::Exact},
    {"txtMeseInizio", 9, KeyFilter::ListLocked, CaseRule::None, CaseRule::None, ListItems::IgnoringCase},
    {"txtGiornoFine", 2, KeyFilter::Digits, CaseRule::None, CaseRule::None, ListItems::Exact},
    {"txtMeseFine", 9, KeyFilter::ListLocked, CaseRule::None, CaseRule::None, ListItems::IgnoringCase},
};

// Return moves along the fields to the button and never presses it.
constexpr const char* ReturnOrder[] = {"txtAnno", "txtCliente", "txtTarga", "txtGiornoInizio",
                                       "txtMeseInizio", "txtGiornoFine", "txtMeseFine", "btnVisualizza"};

// A customer pick writes its CodFisc into txtCliente; an article pick writes its Codice into
// txtTarga.
constexpr FieldWrite CustomerWrites[] = {{"txtCliente", "CodFisc"}};
constexpr FieldWrite ProductWrites[] = {{"txtTarga", "Codice"}};

// One tag serves both pickers; the picker kind passed to CallerTags::accept tells their picks
// apart.
constexpr char PickerTag[] = "riepilogo";

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

template <typename Control>
Control* make(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    // The object name matters: Rules, ReturnOrder and the field writes name the controls by it.
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = make<QLabel>(parent, name);
    label->setText(utf8(text));
    return label;
}

QComboBox* makeListField(QWidget* parent, const char* name, const QStringList& items)
{
    auto* field = make<QComboBox>(parent, name);
    // Editable, so a day or month can be typed as well as chosen; Rules decide how typed text is
    // matched against the items.
    field->setEditable(true);
    field->addItems(items);
    return field;
}

// A caption with its field as buddy, in one row of `grid`.
void addField(QGridLayout* grid, int row, int column, const char* caption, QWidget* field)
{
    auto* label = new QLabel(utf8(caption), field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
}

// One of the interval's ends: its day, month and year as the checks need them.
struct IntervalEnd {
    QComboBox* day;
    QComboBox* month;
    QLabel* year;
    QLabel* date;
    const char* dayMissing;
    const char* monthMissing;
    const char* which; // "inizio", "fine"
};

} // namespace

TfrmMenuRiepCosti::TfrmMenuRiepCosti(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMenuRiepCosti"));
    setWindowTitle(QStringLiteral(" Morvane - Riepilogo profitti"));
    setWindowState(Qt::WindowMaximized);

    auto* lblInfo01 = makeLabel(this, "lblInfo01",
                                "E' possibile visualizzare il riepilogo dei profitti per intervallo di tempo in base "
                                "alle vendite effettuate a un cliente e/o relative a un articolo.");
    auto* lblInfo02 = makeLabel(this, "lblInfo02",
                                "Compilare i campi sottostanti e premere il pulsante Visualizza riepilogo.");
    auto* lblCampo01 = makeLabel(this, "lblCampo01",
                                 "Indicare l'anno solare di interesse, il codice fiscale del cliente e/o il codice "
                                 "articolo.");
    auto* lblCampo02 = makeLabel(this, "lblCampo02",
                                 "Per ottenere il riepilogo di tutte le vendite effettuate, lasciare in bianco i campi "
                                 "di testo.");
    auto* lblCampo03 = makeLabel(this, "lblCampo03",
                                 "Indicare l'intervallo di tempo relativo al periodo da riepilogare in base alla data "
                                 "della vendita.");
    for (QLabel* text : {lblInfo01, lblInfo02, lblCampo01, lblCampo02, lblCampo03}) {
        text->setWordWrap(true);
    }

    txtAnno = make<QLineEdit>(this, "txtAnno");
    txtCliente = make<QLineEdit>(this, "txtCliente");
    impCliente = make<CommandButton>(this, "impCliente");
    impCliente->setText(QStringLiteral("Cerca"));
    txtTarga = make<QLineEdit>(this, "txtTarga");
    impArticolo = make<CommandButton>(this, "impArticolo");
    impArticolo->setText(QStringLiteral("Cerca"));

    QFont yearFont = font();
    yearFont.setPointSize(20);
    yearFont.setBold(true);
    // Builds one interval group and assigns the day, month and year members through the reference
    // parameters. The year label reads "ANNO" until txtAnno changes.
    const auto makeEnd = [&](const char* title, const char* dayName, const char* monthName, const char* yearName,
                             QComboBox*& day, QComboBox*& month, QLabel*& year) {
        auto* group = new QGroupBox(utf8(title), this);
        day = makeListField(group, dayName, dayItems());
        month = makeListField(group, monthName, monthItems());
        year = makeLabel(group, yearName, "ANNO");
        year->setFont(yearFont);
        auto* grid = new QGridLayout(group);
        addField(grid, 0, 0, "Giorno:", day);
        addField(grid, 0, 2, "Mese:", month);
        grid->addWidget(year, 0, 4);
        return group;
    };
    QGroupBox* startGroup = makeEnd(" Data inizio intervallo: ", "txtGiornoInizio", "txtMeseInizio", "lblAnnoInizio",
                                    txtGiornoInizio, txtMeseInizio, lblAnnoInizio);
    QGroupBox* endGroup = makeEnd(" Data fine intervallo: ", "txtGiornoFine", "txtMeseFine", "lblAnnoFine",
                                  txtGiornoFine, txtMeseFine, lblAnnoFine);

    // These hidden labels carry the form's state: the two checked dates and the year's sales file,
    // read back by statementChoice.
    lblDataInizio = makeLabel(this, "lblDataInizio", "");
    lblDataFine = makeLabel(this, "lblDataFine", "");
    lblFile = makeLabel(this, "lblFile", "FilePath");
    for (QLabel* hidden : {lblDataInizio, lblDataFine, lblFile}) {
        hidden->hide();
    }
    lblAttendere = makeLabel(this, "lblAttendere", "Caricamento riepilogo in corso. Attendere...");
    lblAttendere->hide();
    btnVisualizza = make<QPushButton>(this, "btnVisualizza");
    btnVisualizza->setText(QStringLiteral("Visualizza riepilogo"));
    btnEsci = make<QPushButton>(this, "btnEsci");
    btnEsci->setText(QStringLiteral("Esci"));

    auto* filters = new QGridLayout;
    addField(filters, 0, 0, "Anno:", txtAnno);
    addField(filters, 1, 0, "Codice fiscale cliente:", txtCliente);
    filters->addWidget(impCliente, 1, 2);
    addField(filters, 2, 0, "Codice articolo:", txtTarga);
    filters->addWidget(impArticolo, 2, 2);
    filters->setColumnStretch(3, 1);
    auto* interval = new QHBoxLayout;
    interval->addWidget(startGroup);
    interval->addWidget(endGroup);
    interval->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblAttendere);
    buttons->addStretch();
    buttons->addWidget(btnVisualizza);
    buttons->addWidget(btnEsci);
    auto* layout = new QVBoxLayout(this);
    for (QLabel* text : {lblInfo01, lblInfo02, lblCampo01, lblCampo02}) {
        layout->addWidget(text);
    }
    layout->addLayout(filters);
    layout->addWidget(lblCampo03);
    layout->addLayout(interval);
    layout->addStretch();
    layout->addLayout(buttons);

    // Runs after every control named in Rules, ReturnOrder and the field writes has been created.
    EditConventions::apply(this, Rules, {});
    ReturnChain(this, ReturnOrder);
    CallerTags::accept(this, CallerDialog::CustomerPicker, PickerTag, CustomerWrites);
    CallerTags::accept(this, CallerDialog::ProductPicker, PickerTag, ProductWrites);

    // The year labels follow every change of the year, typed or not.
    connect(txtAnno, &QLineEdit::textChanged, this, [this](const QString& year) {
        lblAnnoInizio->setText(trimField(year));
        lblAnnoFine->setText(trimField(year));
    });
    connect(impCliente, &CommandButton::clicked, this, [this] { ArchiveDialogs::openPicker(this, ArchiveDialogs::Picker::Customers, QLatin1String(PickerTag)); });
    connect(impArticolo, &CommandButton::clicked, this, [this] { ArchiveDialogs::openPicker(this, ArchiveDialogs::Picker::Products, QLatin1String(PickerTag)); });
    // pressed comes before clicked, so the wait label is up while the checks and the summary run.
    // Every refusal and showStatement hide it again.
    connect(btnVisualizza, &QPushButton::pressed, lblAttendere, &QLabel::show);
    connect(btnVisualizza, &QPushButton::clicked, this, &TfrmMenuRiepCosti::btnVisualizzaClick);
    connect(btnEsci, &QPushButton::clicked, this, &QWidget::close);
}

StatementChoice TfrmMenuRiepCosti::statementChoice() const
{
    const QDate today = Platform::today();
    // Before any click has got this far, both date labels are empty and lblFile still holds
    // "FilePath".
    return {lblFile->text(), parseDate(trimField(lblDataInizio->text()), today),
            parseDate(trimField(lblDataFine->text()), today), txtCliente->text(), txtTarga->text()};
}

void TfrmMenuRiepCosti::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimized, and keep
    // what was typed. A show by the program resets the form.
    if (event->spontaneous()) {
        return;
    }
    txtCliente->clear();
    txtTarga->clear();
    for (QComboBox* field : {txtGiornoInizio, txtMeseInizio, txtGiornoFine, txtMeseFine}) {
        // An editable combo needs both calls: the first drops the selection, the second the typed
        // text.
        field->setCurrentIndex(-1);
        field->clearEditText();
    }
    // setText fires textChanged, so both year labels take this year too.
    txtAnno->setText(CalendarYear::of(Platform::today()).text());
    txtCliente->setFocus(Qt::OtherFocusReason);
}

void TfrmMenuRiepCosti::closeEvent(QCloseEvent* event)
{
    // Runs on every close, Esci included.
    ReturnToLauncher(this);
    event->accept();
}

// Common exit for each failed check: it hides the wait label, shows a warning or plain box, and
// focuses the field at fault when one is given.
void TfrmMenuRiepCosti::refuse(bool warning, const QString& text, QWidget* focus)
{
    lblAttendere->hide();
    if (warning) {
        Platform::warning(this, text);
    } else {
        Platform::plain(this, text);
    }
    if (focus) {
        focus->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmMenuRiepCosti::btnVisualizzaClick()
{
    // The click leaves the focused field first, so its exit check (a day or month not of the list
    // is emptied) has run before the checks below read it. A mouse press has moved the focus by
    // now; a click by keyboard or by code moves it here.
    btnVisualizza->setFocus(Qt::MouseFocusReason);

    // Clears the previous click's dates, so a refused click leaves none behind; lblFile keeps its
    // last value.
    lblDataInizio->clear();
    lblDataFine->clear();
    const YearFieldCheck year = checkYearField(txtAnno->text(), YearField::OpensYear);
    if (!year.year) {
        refuse(true, year.warning, txtAnno);
        return;
    }

    const IntervalEnd ends[] = {
        {txtGiornoInizio, txtMeseInizio, lblAnnoInizio, lblDataInizio,
         "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata.",
         "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata.", "inizio"},
        {txtGiornoFine, txtMeseFine, lblAnnoFine, lblDataFine,
         "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata.",
         "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata.", "fine"},
    };
    // Both ends are checked for a day and a month before any date is built, so a missing end month
    // is reported before an impossible start date.
    for (const IntervalEnd& end : ends) {
        if (trimField(end.day->currentText()).isEmpty()) {
            refuse(true, utf8(end.dayMissing), end.day);
            return;
        }
        // Only a month of the list builds a date: one the exit check could not see yet counts as
        // missing.
        if (!findMonth(end.month->currentText())) {
            refuse(true, utf8(end.monthMissing), end.month);
            return;
        }
    }
    for (const IntervalEnd& end : ends) {
        // The date text is stored even when invalid and is quoted in the message. For example, day
        // 31 with month Aprile is refused as a date that does not exist.
        const ListDate date = ListDateText(end.day->currentText(), end.month->currentText(), end.year->text());
        end.date->setText(date.text);
        if (!date.valid()) {
            refuse(false,
                   QStringLiteral("Attenzione: la data ") + trimField(date.text) + QStringLiteral(" di ")
                       + utf8(end.which)
                       + QStringLiteral(" intervallo non esiste.\n\r\n\rPer poter visualizzare il riepilogo \u00e8 "
                                        "necessario indicare una data valida."),
                   end.day);
            return;
        }
    }
    const StatementChoice choice = statementChoice();
    // Equal dates pass, so a one-day interval is accepted.
    if (choice.start > choice.end) {
        refuse(false,
               QStringLiteral("Attenzione: la data di fine intervallo (") + trimField(lblDataFine->text())
                   + QStringLiteral(") non pu\u00f2 essere anteriore a quella di inizio intervallo (")
                   + trimField(lblDataInizio->text())
                   + QStringLiteral(").\n\r\n\rPer poter visualizzare il riepilogo \u00e8 necessario indicare un "
                                    "intervallo di tempo valido."),
               nullptr);
        return;
    }
    // The sales file is set only after every check has passed, just before the summary opens.
    lblFile->setText(SalesYearFile(*year.year));
    showStatement();
}

void TfrmMenuRiepCosti::showStatement()
{
    bool shown = true;
    // Any std::exception from creating or running the summary ends up as the file-not-accessible
    // message below. The wait label is hidden in both cases.
    try {
        FreshDialog<TfrmRiepCosti>(this);
    } catch (const std::exception&) {
        shown = false;
    }
    lblAttendere->hide();
    if (!shown) {
        Platform::plain(this, QStringLiteral("Attenzione: il file di archivio non risulta accessibile."));
    }
}
