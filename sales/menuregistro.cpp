/*
 * Builds the sales area's entry form, with a year box and its open button, a button toward the
 * receipts-statement filter, and help and exit. Each button only writes into the hidden lblMemory
 * where to go next and closes the form. closeEvent then reads that target and swaps to the start
 * screen, the sale card or the installed statement filter. Each shown swap resets the year and the
 * target, so a plain close returns to the launcher. The filter pointer lives at file scope and is
 * set through installStatementFilter, normally at start-up.
 */
#include "sales/menuregistro.h"

#include "common/core/record.h"
#include "common/core/yearfiles.h"
#include "common/ui/commandbutton.h"
#include "common/ui/editconventions.h"
#include "common/ui/helptexts.h"
#include "common/ui/launcher.h"
#include "common/ui/platform.h"
#include "sales/registro.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmMenuRegistro* frmMenuRegistro = nullptr;

namespace {

// Null until installStatementFilter is called; btnApriRiepStatsClick and closeEvent both test it
// before using it.
TfrmMenuRegistro::StatementFilter statementFilter = nullptr;

// The values of CloseTarget.
const QString toLauncher = QStringLiteral("avvio");
// closeEvent compares the trimmed lblMemory text against these exact strings, so a target written
// anywhere must be one of them.
const QString toSaleCard = QStringLiteral("registro");
const QString toStatementFilter = QStringLiteral("stat_profitti");

// Applied by EditConventions::apply in the constructor, which finds the control by object name, so
// the edit must already carry the name "txtAnnoFatture".
const EditRule yearRule[] = {{"txtAnnoFatture", 4, KeyFilter::Digits}};

// Parents the control to form, so Qt deletes it with the form. Sets the object name that
// name-based rules rely on, and sets the text only when text is non-empty.
template <typename Control>
Control* named(QWidget* form, const char* name, const QString& text = QString())
{
    auto* control = new Control(form);
    control->setObjectName(QLatin1String(name));
    if (!text.isEmpty()) {
        control->setText(text);
    }
    return control;
}

// Builds a section title, a bold 14-point Verdana label; the year edit reuses the same font.
QLabel* heading(QWidget* form, const char* name, const QString& text)
{
    auto* label = named<QLabel>(form, name, text);
    QFont font(QStringLiteral("Verdana"), 14);
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

void TfrmMenuRegistro::installStatementFilter(StatementFilter filter)
{
    statementFilter = filter;
}

TfrmMenuRegistro::TfrmMenuRegistro(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMenuRegistro"));
    setWindowTitle(QStringLiteral(" Morvane - Registro vendite e riepilogo profitti"));
    setWindowState(Qt::WindowMaximized);

    lblInformazioni = named<QLabel>(this, "lblInformazioni",
                                    QStringLiteral("In questo ambiente \u00e8 possibile registrare le vendite "
                                                   "effettuate nell'anno solare e visualizzare il riepilogo dei "
                                                   "profitti percepiti."));
    lblInformazioni->setWordWrap(true);
    intAnnoFatture = heading(this, "intAnnoFatture", QStringLiteral("Registro vendite:"));
    titAnnoFatture = named<QLabel>(this, "titAnnoFatture", QStringLiteral("Anno:"));
    txtAnnoFatture = named<QLineEdit>(this, "txtAnnoFatture");
    QFont yearFont(QStringLiteral("Verdana"), 14);
    yearFont.setBold(true);
    txtAnnoFatture->setFont(yearFont);
    // The width is the advance of five zeros plus 16 pixels, so a four-digit year fits with margin
    // in the bold 14-point font.
    txtAnnoFatture->setFixedWidth(QFontMetrics(yearFont).horizontalAdvance(QStringLiteral("00000")) + 16);
    titAnnoFatture->setBuddy(txtAnnoFatture);
    btnApriFatture = named<QPushButton>(this, "btnApriFatture", QStringLiteral("Apri"));
    intAnnoRiepStats = heading(this, "intAnnoRiepStats", QStringLiteral("Riepilogo profitti:"));
    btnApriRiepStats = named<QPushButton>(this, "btnApriRiepStats", QStringLiteral("Apri"));
    imgGuida = named<CommandButton>(this, "imgGuida", QStringLiteral("Guida"));
    imgEsci = named<CommandButton>(this, "imgEsci", QStringLiteral("Esci"));
    // The hidden target starts at the start screen, so Esci or the window's close button leads
    // back to the launcher.
    lblMemory = named<QLabel>(this, "lblMemory", toLauncher);
    lblMemory->hide();

    auto* registerBox = new QFrame(this);
    registerBox->setFrameShape(QFrame::StyledPanel);
    auto* registerRows = new QGridLayout(registerBox);
    registerRows->addWidget(intAnnoFatture, 0, 0, 1, 3);
    registerRows->addWidget(titAnnoFatture, 1, 0);
    registerRows->addWidget(txtAnnoFatture, 1, 1);
    registerRows->addWidget(btnApriFatture, 1, 2);
    auto* statementBox = new QFrame(this);
    statementBox->setFrameShape(QFrame::StyledPanel);
    auto* statementRows = new QVBoxLayout(statementBox);
    statementRows->addWidget(intAnnoRiepStats);
    statementRows->addWidget(btnApriRiepStats, 0, Qt::AlignLeft);

    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(imgGuida);
    commands->addWidget(imgEsci);
    auto* boxes = new QHBoxLayout;
    boxes->addStretch();
    boxes->addWidget(registerBox);
    boxes->addWidget(statementBox);
    boxes->addStretch();
    auto* root = new QVBoxLayout(this);
    root->addLayout(commands);
    root->addWidget(lblInformazioni);
    root->addLayout(boxes);
    root->addStretch();

    // Runs only after every control exists with its object name, because the rule locates the edit
    // by name.
    EditConventions::apply(this, yearRule, {});
    // Return only moves the focus to "Apri": the user presses it.
    connect(txtAnnoFatture, &QLineEdit::returnPressed, btnApriFatture,
            [this] { btnApriFatture->setFocus(Qt::OtherFocusReason); });
    connect(btnApriFatture, &QPushButton::clicked, this, &TfrmMenuRegistro::btnApriFattureClick);
    connect(btnApriRiepStats, &QPushButton::clicked, this, &TfrmMenuRegistro::btnApriRiepStatsClick);
    connect(imgGuida, &CommandButton::clicked, this, &TfrmMenuRegistro::imgGuidaClick);
    connect(imgEsci, &CommandButton::clicked, this, &QWidget::close);
}

void TfrmMenuRegistro::showEvent(QShowEvent* event)
{
    // A swap shows the menu; a modal dialog closing over it does not.
    if (!event->spontaneous()) {
        // Resets to the current year and to the launcher target on each real show. A target like
        // "registro" left by an earlier visit therefore cannot send a later plain close to the
        // sale card.
        txtAnnoFatture->setText(CalendarYear::of(Platform::today()).text());
        lblMemory->setText(toLauncher);
        txtAnnoFatture->setFocus(Qt::OtherFocusReason);
    }
    QWidget::showEvent(event);
}

void TfrmMenuRegistro::btnApriFattureClick()
{
    // When the text is refused, check.year is empty and check.warning holds the message. The form
    // stays open with focus back on the year, and the target is unchanged.
    const YearFieldCheck check = checkYearField(txtAnnoFatture->text(), YearField::OpensYear);
    if (!check.year) {
        Platform::warning(this, check.warning);
        txtAnnoFatture->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The card gets its year file before the target is set, so it is already set up when
    // closeEvent swaps to it.
    frmRegistro->openYear(*check.year);
    lblMemory->setText(toSaleCard);
    close();
}

void TfrmMenuRegistro::btnApriRiepStatsClick()
{
    // Refuses the statement path when installStatementFilter was never called.
    if (!statementFilter) {
        doorNotInstalled("TfrmMenuRegistro::installStatementFilter");
    }
    lblMemory->setText(toStatementFilter);
    close();
}

void TfrmMenuRegistro::imgGuidaClick()
{
    showHelp(this, HelpTexts::menuRegistro());
}

void TfrmMenuRegistro::closeEvent(QCloseEvent* event)
{
    // Any text other than the three targets matches no branch, so nothing is swapped in, yet the
    // close is still accepted.
    const QString target = trimField(lblMemory->text());
    if (target == toLauncher) {
        ReturnToLauncher(this);
    } else if (target == toSaleCard) {
        swapForms(this, frmRegistro);
    } else if (target == toStatementFilter) {
        // The statement box only leads here once the filter is installed; should the target be set
        // otherwise, the start screen keeps the program from being left with no window.
        swapForms(this, statementFilter ? statementFilter() : launcher());
    }
    // Accepted in every branch, so the menu always hides once a close is requested.
    event->accept();
}
