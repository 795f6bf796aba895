/*
 * Builds the monthly income chart window for one year of sales. The caller sets the year file and
 * the year through setSource. Each show by the program clears the chart, then sums the Importo of
 * every sale of that year into twelve months by its DataRit date. It stores the sums in hidden
 * labels and passes chart points to IncomeChartView, which repaints through paintIncomeChart in
 * the pie or bar style chosen. Printing draws the same points and style onto the printer, one page
 * per copy.
 */
#include "summaries/statsentrate.h"

#include "common/core/layouts.h"
#include "common/core/numbertext.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/core/textroutines.h"
#include "common/ui/editconventions.h"
#include "common/ui/helptexts.h"
#include "common/ui/platform.h"
#include "summaries/namedcontrol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// Hints are matched by objectName, so each key must equal a button name given in the constructor.
constexpr HintEntry Hints[] = {
    {"btnTorta", "Visualizza le statistiche delle entrate mensili sotto forma di grafico a torta tridimensionale."},
    {"btnBarre", "Visualizza le statistiche delle entrate mensili sotto forma di grafico a barre tridimensionali."},
    {"btnStampa", "Stampa il grafico corrente."},
    {"btnEsci", "Esci da questo ambiente di lavoro."},
    {"cmdGuida", "Visualizza la pagina della guida sensibile al contesto."},
};

constexpr char PrintFailed[] = "Attenzione: non è stato possibile stampare il grafico.\n\n"
                               "Verificare che la stampante scelta sia collegata e pronta, quindi riprovare.";

// The month of a trimmed "dd/mm/yyyy" date whose year is `year`: 1 to 12, or 0.
int monthOf(QStringView date, QStringView year)
{
    // A date of another year gives 0 and counts in no month. With positions counted from 1,
    // characters 7 to 10 are the yyyy and 4 to 5 the mm of dd/mm/yyyy.
    if (trimmedField(MidStr(date, 7, 4)) != year) {
        return 0;
    }
    const QString month = trimField(MidStr(date, 4, 2));
    // Entry i of chartMonths() stands for month i+1, so its dateMonth text matched here gives that
    // month; a text that matches none gives 0.
    for (int i = 0; i < 12; ++i) {
        if (month == QLatin1String(chartMonths()[std::size_t(i)].dateMonth)) {
            return i + 1;
        }
    }
    return 0;
}

} // namespace

std::array<double, 12> monthlySums(RecordFile& file, QStringView yearText)
{
    const RecordLayout& layout = Layouts::vendita();
    // The positions are looked up once per process, on the first call.
    static const int dataRit = layout.require("DataRit");
    static const int importo = layout.require("Importo");
    const QString year = trimField(yearText);
    std::array<double, 12> sums{};
    file.scan([&](int, const char* record) {
        // Month 0 (another year or an unknown month) is skipped; months 1 to 12 land in indices 0
        // to 11.
        if (const int month = monthOf(FieldCodec::read(record, layout, dataRit), year)) {
            sums[std::size_t(month - 1)] += saleAmount(FieldCodec::read(record, layout, importo));
        }
        return true;
    });
    return sums;
}

int copiesFromAnswer(const QString& answer)
{
    // A blank answer, or any character that isAsciiDigit refuses, gives one copy. The character
    // test runs on the untrimmed text. "3" gives 3, while "0" or "00" gives 0, which printChart
    // treats as nothing to print.
    if (trimField(answer).isEmpty() || !std::all_of(answer.begin(), answer.end(), isAsciiDigit)) {
        return 1;
    }
    bool whole = false;
    const int copies = answer.toInt(&whole);
    // A digit string too long for int makes toInt fail and also gives one copy.
    return whole ? copies : 1;
}

IncomeChartView::IncomeChartView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(640, 400);
}

void IncomeChartView::setPoints(QList<ChartPoint> points)
{
    m_points = std::move(points);
    // update() schedules a repaint, so new points or a new style appear without any further call.
    update();
}

void IncomeChartView::setStyle(ChartStyle style)
{
    m_style = style;
    update();
}

void IncomeChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The print pages are drawn by this same function, so the paper matches the screen.
    paintIncomeChart(painter, rect(), m_points, m_style);
}

TfrmStatsEntrate::TfrmStatsEntrate(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmStatsEntrate"));
    setWindowTitle(QStringLiteral(" Morvane - Statistiche entrate mensili"));
    setWindowState(Qt::WindowMaximized);

    lblTitolo = namedControl<QLabel>(this, "lblTitolo", "");
    lblTitolo->setFont(QFont(QStringLiteral("Verdana"), 20, QFont::Bold));
    lblTitolo->setAlignment(Qt::AlignCenter);
    auto* lblRigo04 = namedControl<QLabel>(this, "lblRigo04",
                                "Il presente grafico statistico mostra le entrate relative a ciascun mese dell'anno in "
                                "base alle vendite registrate.");
    auto* lblRigo05 = namedControl<QLabel>(this, "lblRigo05",
                                "Servirsi dei pulsanti in calce per visualizzare il tipo di grafico desiderato e per "
                                "mandarlo in stampa.");
    lblFile = namedControl<QLabel>(this, "lblFile", "FilePath");
    lblFile->hide();
    // One hidden label per month, named from chartMonths() and starting at 0; computeSums later
    // finds them by these names.
    for (const ChartMonth& month : chartMonths()) {
        namedControl<QLabel>(this, month.hiddenLabel, "0")->hide();
    }
    ChartStats = new IncomeChartView(this);
    ChartStats->setObjectName(QStringLiteral("ChartStats"));

    auto* btnTorta = namedControl<QPushButton>(this, "btnTorta", "Visualizza grafico a torta");
    auto* btnBarre = namedControl<QPushButton>(this, "btnBarre", "Visualizza grafico a barre");
    auto* btnStampa = namedControl<QPushButton>(this, "btnStampa", "Stampa grafico");
    auto* btnEsci = namedControl<QPushButton>(this, "btnEsci", "Esci");
    auto* cmdGuida = namedControl<QPushButton>(this, "cmdGuida", "?");
    auto* panInfo = namedControl<QLabel>(this, "panInfo", "Grafico statistico delle entrate mensili.");
    panInfo->setFrameShape(QFrame::Panel);
    panInfo->setFrameShadow(QFrame::Sunken);
    // Taken before the layout is built, this covers the five buttons created above. With
    // autoDefault off, Return in the dialog does not press any of them.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdGuida);
    buttons->addStretch();
    for (QPushButton* button : {btnTorta, btnBarre, btnStampa, btnEsci}) {
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitolo);
    layout->addWidget(lblRigo04);
    layout->addWidget(lblRigo05);
    layout->addWidget(ChartStats, 1);
    layout->addLayout(buttons);
    layout->addWidget(panInfo);
    EditConventions::installHints(this, panInfo, Hints);

    connect(btnTorta, &QPushButton::clicked, this, [this] { ChartStats->setStyle(ChartStyle::Pie); });
    connect(btnBarre, &QPushButton::clicked, this, [this] { ChartStats->setStyle(ChartStyle::Bars); });
    connect(btnStampa, &QPushButton::clicked, this, &TfrmStatsEntrate::btnStampaClick);
    connect(btnEsci, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdGuida, &QPushButton::clicked, this, [this] { showHelp(this, HelpTexts::statistiche()); });
}

void TfrmStatsEntrate::setSource(const QString& yearFile, const QString& yearText)
{
    // showEvent reads lblFile and m_yearText, so setSource must come before the dialog is shown by
    // the program.
    lblFile->setText(trimField(yearFile));
    m_yearText = yearText;
}

void TfrmStatsEntrate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows by the program recompute, so restoring the window keeps the drawn chart without
    // rereading the file.
    if (!event->spontaneous()) {
        computeSums();
    }
}

void TfrmStatsEntrate::computeSums()
{
    // Clearing first means a failed read leaves an empty chart rather than earlier points; the
    // hidden month labels then keep their previous values.
    ChartStats->setPoints({});
    std::array<double, 12> sums{};
    try {
        RecordFile file(lblFile->text(), Layouts::vendita());
        sums = monthlySums(file, m_yearText);
        file.close();
    } catch (const std::exception&) {
        // Silent: the chart stays without points and the window stays usable.
        return;
    }
    for (std::size_t month = 0; month < sums.size(); ++month) {
        // FloatToStr text of each sum goes to the month's hidden label, found by the name the
        // constructor gave it.
        findChild<QLabel*>(QString::fromLatin1(chartMonths()[month].hiddenLabel))->setText(FloatToStr(sums[month]));
    }
    ChartStats->setPoints(chartPoints(sums));
}

void TfrmStatsEntrate::btnStampaClick()
{
    // A yes/no confirmation comes first, then the copy count; no answer from the count box prints
    // nothing.
    if (!Platform::question(this, QStringLiteral("Si vuole stampare il presente grafico statistico?"))) {
        return;
    }
    const std::optional<QString> answer =
        Platform::askText(this, QStringLiteral("Numero copie da stampare"), QStringLiteral("Copie:"), QStringLiteral("1"));
    if (!answer) {
        return;
    }
    printChart(copiesFromAnswer(*answer));
}

void TfrmStatsEntrate::printChart(int copies)
{
    // No copies asks for no printer.
    if (copies <= 0) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(copies);
    printer.setPageOrientation(QPageLayout::Landscape);
    // choosePrinter gets a printer with the requested copies and landscape already set; a false
    // result ends the print without any message.
    if (!Platform::backend().choosePrinter(&printer, this)) {
        return;
    }
    // Landscape is applied again after the choice, so the page is landscape whatever state the
    // choice left.
    printer.setPageOrientation(QPageLayout::Landscape);
    // The copies the dialog settled on are printed as pages of one job that the printer prints
    // once, so its own copy count never multiplies them again.
    const int pages = printer.copyCount();
    printer.setCopyCount(1);
    // The paint rectangle is in device pixels at the printer's resolution, so the chart fills the
    // printable area of each page.
    const QSizeF pageSize = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    QPainter painter;
    bool printed = painter.begin(&printer);
    // Each copy is one page. A failed begin prints nothing, and a failed newPage stops the loop
    // and marks the print as failed.
    for (int page = 0; printed && page < pages; ++page) {
        if (page > 0) {
            printed = printer.newPage();
        }
        if (printed) {
            paintIncomeChart(painter, QRectF(QPointF(0, 0), pageSize), ChartStats->points(), ChartStats->style());
        }
    }
    if (painter.isActive()) {
        // end() is called only on an active painter, and its failure also counts as a failed
        // print.
        printed = painter.end() && printed;
    }
    // A failure at any step, or a printer left in the Error state, shows a single error box. Zero
    // copies or a cancelled printer choice returned earlier and show nothing.
    if (!printed || printer.printerState() == QPrinter::Error) {
        Platform::error(this, QString::fromUtf8(PrintFailed));
    }
}
