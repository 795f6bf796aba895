/*
 * Asks for a calendar year and opens that year's monthly income chart. Each showing by the program
 * puts the current year in the field. A click on Visualizza checks the year; if it is refused, a
 * warning is shown and the field gets focus back. Otherwise the sales year file is recorded in the
 * hidden lblFile and a fresh TfrmStatsEntrate is opened, titled with the year and pointed at that
 * file. Closing the window hands control back to the launcher.
 */
#include "summaries/menustats.h"

#include "common/core/yearfiles.h"
#include "common/ui/commandbutton.h"
#include "common/ui/editconventions.h"
#include "common/ui/helptexts.h"
#include "common/ui/launcher.h"
#include "common/ui/platform.h"
#include "common/ui/resultlist.h"
#include "summaries/namedcontrol.h"
#include "summaries/statsentrate.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmMenuStats* frmMenuStats = nullptr;

TfrmMenuStats::TfrmMenuStats(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMenuStats"));
    setWindowTitle(QStringLiteral(" Morvane - Grafici statistici entrate mensili"));
    setWindowState(Qt::WindowMaximized);

    auto* lblInformazioni = namedControl<QLabel>(this, "lblInformazioni",
                                                 "In questo ambiente è possibile visualizzare grafici statistici "
                                                 "tridimensionali relativi alle entrate mensili.");
    lblInformazioni->setWordWrap(true);
    auto* lblEntrate = namedControl<QLabel>(this, "lblEntrate", "Entrate mensili:");
    lblEntrate->setFont(QFont(QStringLiteral("Verdana"), 14, QFont::Bold));
    auto* lblAnno = namedControl<QLabel>(this, "lblAnno", "Anno:");
    txtAnnoPreventivi = new QLineEdit(this);
    txtAnnoPreventivi->setObjectName(QStringLiteral("txtAnnoPreventivi"));
    txtAnnoPreventivi->setFont(QFont(QStringLiteral("Verdana"), 14, QFont::Bold));
    txtAnnoPreventivi->setFixedWidth(100);
    lblAnno->setBuddy(txtAnnoPreventivi);
    btnApriPreventivi = namedControl<QPushButton>(this, "btnApriPreventivi", "Visualizza");
    lblFile = namedControl<QLabel>(this, "lblFile", "");
    lblFile->hide();
    auto* imgGuida = new CommandButton(this);
    imgGuida->setObjectName(QStringLiteral("imgGuida"));
    imgGuida->setText(QStringLiteral("Guida"));
    auto* imgEsci = new CommandButton(this);
    imgEsci->setObjectName(QStringLiteral("imgEsci"));
    imgEsci->setText(QStringLiteral("Esci"));

    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(lblAnno);
    yearRow->addWidget(txtAnnoPreventivi);
    yearRow->addWidget(btnApriPreventivi);
    yearRow->addStretch();
    auto* corner = new QHBoxLayout;
    corner->addStretch();
    corner->addWidget(imgGuida);
    corner->addWidget(imgEsci);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 24, 40, 24);
    layout->addLayout(corner);
    layout->addWidget(lblInformazioni);
    layout->addSpacing(24);
    layout->addWidget(lblEntrate);
    layout->addLayout(yearRow);
    layout->addStretch();

    // The edit rule and the Return chain find their controls by objectName, so these strings must
    // match the names set above.
    const EditRule rules[] = {{"txtAnnoPreventivi", 4, KeyFilter::Digits}};
    EditConventions::apply(this, rules, {});
    constexpr const char* YearChain[] = {"txtAnnoPreventivi", "btnApriPreventivi"};
    ReturnChain(this, YearChain);

    connect(btnApriPreventivi, &QPushButton::clicked, this, &TfrmMenuStats::btnApriPreventiviClick);
    connect(imgGuida, &CommandButton::clicked, this, [this] { showHelp(this, HelpTexts::statistiche()); });
    connect(imgEsci, &CommandButton::clicked, this, &QWidget::close);
}

void TfrmMenuStats::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Only a show by the program resets the year, so a year the user typed survives
    // restoring the window.
    if (event->spontaneous()) {
        return;
    }
    txtAnnoPreventivi->setText(CalendarYear::of(Platform::today()).text());
    txtAnnoPreventivi->setFocus(Qt::OtherFocusReason);
}

void TfrmMenuStats::closeEvent(QCloseEvent* event)
{
    // The event is accepted after the launcher is called back, so the window does close.
    ReturnToLauncher(this);
    event->accept();
}

void TfrmMenuStats::btnApriPreventiviClick()
{
    // On refusal year.year is empty and year.warning carries the text to show; the field gets
    // focus so it can be corrected at once.
    const YearFieldCheck year = checkYearField(txtAnnoPreventivi->text(), YearField::OpensYear);
    if (!year.year) {
        Platform::warning(this, year.warning);
        txtAnnoPreventivi->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The path is kept in the hidden label and read back below, so the chart gets exactly the path
    // this click computed.
    lblFile->setText(SalesYearFile(*year.year));
    FreshDialog<TfrmStatsEntrate>(this, [&](TfrmStatsEntrate& chart) {
        // The title ends with the year text and a full stop. setSource hands over the path and the
        // year text that the chart's showEvent reads when it sums the months.
        chart.lblTitolo->setText(QStringLiteral("Rappresentazione grafica delle entrate mensili dell'anno ")
                                 + year.year->text() + QLatin1Char('.'));
        chart.setSource(lblFile->text(), year.year->text());
    });
}
