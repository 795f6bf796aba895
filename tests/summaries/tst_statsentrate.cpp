/*
 * Tests the monthly income chart window. Sales records are appended to a year file under a test
 * platform, and the window is opened on that file. The tests then read back its twelve chart
 * points, its hidden sum labels, its drawing and its printed PDF. The Chart helper owns both the
 * platform and the window, and open() must run after the sales are written, because showing the
 * window is what computes the sums. The printing tests queue answers on the platform for the
 * confirm box, the copies input and the print dialog, then inspect the PDF the platform writes,
 * using pdftotext when it is installed.
 */
#include "summaries/statsentrate.h"

#include "common/core/layouts.h"
#include "common/core/recordfile.h"
#include "support/recordbuilder.h"
#include "support/testplatform.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// A sale of `amount` on `date` in the year file `file`, built byte by byte.
void addSale(const QString& file, const QString& date, const QString& amount)
{
    // Each call appends one more record to the file, so repeated calls build up the sales in call
    // order.
    RecordBuilder::append(file, RecordBuilder::vendita,
                          {{"DataRit", date}, {"Importo", amount}, {"CodFisc", QStringLiteral("RSSMRA80A01H501U")}});
}

// The chart window as the menu opens it for 2026, shown so that it computes its sums.
struct Chart {
    // Declared before window, so it is constructed first and destroyed last, and the window is
    // torn down while the platform still exists.
    TestPlatform platform;
    std::unique_ptr<TfrmStatsEntrate> window;

    void open(const QString& year = QStringLiteral("2026"))
    {
        // Each call builds a new window, and assigning it to the unique_ptr destroys any earlier
        // one.
        window = std::make_unique<TfrmStatsEntrate>(nullptr);
        // The source is the year's .ven file in the platform's data folder; for example, year 2031
        // gives dataPath("2031.ven"). The year is passed as well, and the monthlyPoints rows show
        // that it is used to skip dates from other years.
        window->setSource(platform.dataPath(year + QStringLiteral(".ven")), year);
        window->show();
    }
    QList<double> values() const
    {
        QList<double> values;
        // Values are read straight from the chart widget, so they come in the chart's own order,
        // January first, as twelvePointsLabelsAndColours checks.
        for (const ChartPoint& point : window->ChartStats->points()) {
            values.append(point.value);
        }
        return values;
    }
    // Buttons are found by object name, for example "btnStampa" to print, "btnTorta" for the pie
    // and "btnBarre" for the bars.
    void click(const char* button) { QTest::mouseClick(window->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton); }
    // Print jobs are numbered from 1, so a second click on btnStampa writes printed-2.pdf, which
    // printedChartHoldsItsTexts relies on.
    QString printed(int number) const { return platform.dataPath(QStringLiteral("printed-%1.pdf").arg(number)); }
};

QList<double> onlyMonth(int month, double value)
{
    // Month is 1-based, so onlyMonth(3, 11) sets index 2 and leaves the other eleven values at 0.
    QList<double> values(12, 0.0);
    values[month - 1] = value;
    return values;
}

QString pdfText(const QString& pdf)
{
    QProcess poppler;
    // Runs pdftotext with -layout and "-" as output, so the text comes back on stdout; callers
    // check that the tool exists before relying on the result.
    poppler.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    poppler.waitForFinished();
    return QString::fromUtf8(poppler.readAllStandardOutput());
}

// Whether the image holds a pixel of exactly `colour`.
bool holds(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        // A row is read as QRgb values, which matches the ARGB32 image the drawing test creates.
        // The comparison is exact, alpha included, so a blended edge pixel does not count.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == colour) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class TestStatsEntrate : public QObject
{
    Q_OBJECT

private slots:
    void monthlyPoints_data();
    void monthlyPoints();
    void twelvePointsLabelsAndColours();
    void hiddenLabelsHoldTheSums();
    void missingYearFileGivesTwelveZeros();
    void unreadableFileLeavesChartEmpty();
    void barsAndPieKeepThePoints();
    void drawsEachMonthInItsColour_data();
    void drawsEachMonthInItsColour();
    void copiesFromAnswers_data();
    void copiesFromAnswers();
    void printsAsManyPagesAsCopies_data();
    void printsAsManyPagesAsCopies();
    void printedChartHoldsItsTexts();
    void printFailureShowsErrorBox();
    void helpIsTheMenusHelp();
};

void TestStatsEntrate::monthlyPoints_data()
{
    // Each sale is written as its date and amount joined by '='. Amounts use a comma as the
    // decimal separator.
    QTest::addColumn<QStringList>("sales"); // "dd/mm/yyyy=amount"
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("12 in January") << QStringList{"10/01/2026=12"} << onlyMonth(1, 12);
    // 10,30 + 0,25 = 10,55, which becomes 11 on the chart. The rows below pin down the rounding:
    // halves go upward, so 234,5 gives 235 but -2,5 gives -2, and -3,7 gives -4.
    QTest::newRow("10,30 and 0,25 in March give 11") << QStringList{"01/03/2026=10,30", "31/03/2026=0,25"}
                                                     << onlyMonth(3, 11);
    QTest::newRow("234,5 gives 235") << QStringList{"15/06/2026=234,5"} << onlyMonth(6, 235);
    QTest::newRow("234,49 gives 234") << QStringList{"15/06/2026=234,49"} << onlyMonth(6, 234);
    QTest::newRow("-2,5 gives -2") << QStringList{"15/12/2026=-2,5"} << onlyMonth(12, -2);
    QTest::newRow("-3,7 gives -4") << QStringList{"15/12/2026=-3,7"} << onlyMonth(12, -4);
    QTest::newRow("0,49 gives 0") << QStringList{"15/05/2026=0,49"} << onlyMonth(5, 0);
    // A blank amount adds nothing: 10 + 5,4 = 15,4, which is rounded to 15.
    QTest::newRow("blank amount between two sales")
        << QStringList{"01/04/2026=10", "02/04/2026=", "03/04/2026=5,4"} << onlyMonth(4, 15);
    // Only a comma decimal is read, so "1.5" and "abc" both count 0 and April stays at 10.
    QTest::newRow("unreadable amount counts 0")
        << QStringList{"01/04/2026=10", "02/04/2026=1.5", "03/04/2026=abc"} << onlyMonth(4, 10);
    QTest::newRow("another year's date skipped") << QStringList{"01/04/2025=10", "01/04/2026=3"} << onlyMonth(4, 3);
    // Only dd/mm/yyyy dates are counted. The single-digit form, the ISO form and month 13 add
    // nothing, so April stays at 0.
    QTest::newRow("another date form skipped") << QStringList{"1/4/2026=10", "2026-04-01=7", "01/13/2026=9"}
                                               << onlyMonth(4, 0);
}

void TestStatsEntrate::monthlyPoints()
{
    QFETCH(QStringList, sales);
    QFETCH(QList<double>, values);
    Chart chart;
    for (const QString& sale : sales) {
        // section() splits at the first '='. Field 1 onward is everything after it, which is empty
        // for "02/04/2026=".
        addSale(QStringLiteral("2026.ven"), sale.section(u'=', 0, 0), sale.section(u'=', 1));
    }
    chart.open();
    QCOMPARE(chart.values(), values);
}

void TestStatsEntrate::twelvePointsLabelsAndColours()
{
    Chart chart;
    chart.open();
    const QStringList labels{"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                             "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    // The expected fully opaque ARGB value of each month, in month order.
    const QList<QRgb> colours{0xFFFF0000, 0xFF0000FF, 0xFFFFE4C4, 0xFFFF00FF, 0xFFC0DCC0, 0xFFFFFF00,
                              0xFF00FF00, 0xFFC0C0C0, 0xFFF0FBFF, 0xFF87CEEB, 0xFF800000, 0xFF008000};
    const QList<ChartPoint> points = chart.window->ChartStats->points();
    QCOMPARE(points.size(), 12);
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(points.at(i).label, labels.at(i));
        QCOMPARE(points.at(i).colour.rgba(), colours.at(i));
    }
}

void TestStatsEntrate::hiddenLabelsHoldTheSums()
{
    Chart chart;
    addSale(QStringLiteral("2026.ven"), QStringLiteral("01/03/2026"), QStringLiteral("10,30"));
    addSale(QStringLiteral("2026.ven"), QStringLiteral("02/03/2026"), QStringLiteral("0,25"));
    chart.open();
    // The hidden labels keep the exact sum with a comma, 10,30 + 0,25 = 10,55, while the chart
    // point holds the rounded value. A month with no sales shows "0".
    QCOMPARE(chart.window->findChild<QLabel*>(QStringLiteral("memMarzo"))->text(), QStringLiteral("10,55"));
    QCOMPARE(chart.window->findChild<QLabel*>(QStringLiteral("memGennaio"))->text(), QStringLiteral("0"));
    QCOMPARE(chart.window->findChild<QLabel*>(QStringLiteral("lblFile"))->text(),
             chart.platform.dataPath(QStringLiteral("2026.ven")));
}

void TestStatsEntrate::missingYearFileGivesTwelveZeros()
{
    Chart chart;
    // There is no 2031 file. Opening creates it and still yields twelve zero points.
    chart.open(QStringLiteral("2031"));
    QCOMPARE(chart.values(), QList<double>(12, 0.0));
    QVERIFY(QFile::exists(chart.platform.dataPath(QStringLiteral("2031.ven"))));
}

void TestStatsEntrate::unreadableFileLeavesChartEmpty()
{
    Chart chart;
    // A directory with the year file's name makes the file unreadable. The chart then has no
    // points at all and no box is shown, yet the style buttons still work.
    QVERIFY(QDir().mkdir(chart.platform.dataPath(QStringLiteral("2026.ven"))));
    chart.open();
    QVERIFY(chart.window->ChartStats->points().isEmpty());
    QVERIFY(chart.platform.boxes.isEmpty());
    chart.click("btnTorta");
    QCOMPARE(chart.window->ChartStats->style(), ChartStyle::Pie);
}

void TestStatsEntrate::barsAndPieKeepThePoints()
{
    Chart chart;
    addSale(QStringLiteral("2026.ven"), QStringLiteral("01/02/2026"), QStringLiteral("40"));
    chart.open();
    // Bars is the style on opening. Switching style changes only how the same twelve points are
    // drawn.
    QCOMPARE(chart.window->ChartStats->style(), ChartStyle::Bars);
    chart.click("btnTorta");
    QCOMPARE(chart.window->ChartStats->style(), ChartStyle::Pie);
    QCOMPARE(chart.values(), onlyMonth(2, 40));
    chart.click("btnBarre");
    QCOMPARE(chart.window->ChartStats->style(), ChartStyle::Bars);
    QCOMPARE(chart.values(), onlyMonth(2, 40));
}

void TestStatsEntrate::drawsEachMonthInItsColour_data()
{
    QTest::addColumn<ChartStyle>("style");
    QTest::newRow("bars") << ChartStyle::Bars;
    QTest::newRow("pie") << ChartStyle::Pie;
}

// The months with income are drawn in their own colour, the others are not seen in the pie.
void TestStatsEntrate::drawsEachMonthInItsColour()
{
    QFETCH(ChartStyle, style);
    // Sums for January, March and November. paintIncomeChart is called directly on an image, with
    // no window involved.
    std::array<double, 12> sums{};
    sums[0] = 120;
    sums[2] = 80;
    sums[10] = 200;
    QImage image(1200, 700, QImage::Format_ARGB32);
    QPainter painter(&image);
    paintIncomeChart(painter, image.rect(), chartPoints(sums), style);
    painter.end();
    // The colours of months 1, 3 and 11, the only months with a sum.
    for (const QRgb colour : {0xFFFF0000u, 0xFFFFE4C4u, 0xFF800000u}) {
        QVERIFY2(holds(image, colour), qPrintable(QString::number(colour, 16)));
    }
    // The title colour must also appear, in both styles.
    QVERIFY(holds(image, IncomeChart::titleColour));
}

void TestStatsEntrate::copiesFromAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("copies");
    // As these rows show, only a plain run of ASCII digits that fits in a number is taken. A
    // blank, a leading blank, a letter, a minus, a non-ASCII digit or an overflowing value all
    // fall back to 1 copy, while "0" gives 0 copies.
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("blanks") << "   " << 1;
    QTest::newRow("letter") << "x" << 1;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("two") << "2" << 2;
    QTest::newRow("blank before two") << " 2" << 1;
    QTest::newRow("minus") << "-2" << 1;
    QTest::newRow("other script digit") << QString::fromUtf8("\u0663") << 1;
    QTest::newRow("too large for a number") << "99999999999999999999" << 1;
}

void TestStatsEntrate::copiesFromAnswers()
{
    QFETCH(QString, answer);
    QFETCH(int, copies);
    QCOMPARE(copiesFromAnswer(answer), copies);
}

void TestStatsEntrate::printsAsManyPagesAsCopies_data()
{
    QTest::addColumn<bool>("yes");
    // An empty optional stands for a cancelled copies input. pages counts the pages in
    // printed-1.pdf.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<bool>("printerAccepted");
    QTest::addColumn<int>("pages"); // 0: nothing printed
    QTest::newRow("empty answer") << true << std::optional<QString>("") << true << 1;
    QTest::newRow("x") << true << std::optional<QString>("x") << true << 1;
    QTest::newRow("0") << true << std::optional<QString>("0") << true << 0;
    QTest::newRow("2") << true << std::optional<QString>("2") << true << 2;
    QTest::newRow("3") << true << std::optional<QString>("3") << true << 3;
    QTest::newRow("too large") << true << std::optional<QString>("99999999999999999999") << true << 1;
    QTest::newRow("copies cancelled") << true << std::optional<QString>() << true << 0;
    QTest::newRow("question answered No") << false << std::optional<QString>("2") << true << 0;
    QTest::newRow("print dialog cancelled") << true << std::optional<QString>("2") << false << 0;
}

// Each copy is one page of one job: 3 copies are 3 pages, never 9.
void TestStatsEntrate::printsAsManyPagesAsCopies()
{
    QFETCH(bool, yes);
    QFETCH(std::optional<QString>, answer);
    QFETCH(bool, printerAccepted);
    QFETCH(int, pages);
    Chart chart;
    chart.open();
    // The queued answers are: yes for the confirm box, answer for the copies input, and whether
    // the print dialog is accepted.
    chart.platform.answers = {yes};
    chart.platform.inputAnswers = {answer};
    chart.platform.printerAccepted = printerAccepted;
    chart.click("btnStampa");
    // The confirm question comes first and is the only box shown, whatever the later answers.
    QCOMPARE(chart.platform.boxTexts(), QStringList{"Si vuole stampare il presente grafico statistico?"});
    if (yes) {
        QCOMPARE(chart.platform.inputs.size(), 1);
        QCOMPARE(chart.platform.inputs.at(0).caption, QStringLiteral("Numero copie da stampare"));
        QCOMPARE(chart.platform.inputs.at(0).prompt, QStringLiteral("Copie:"));
        QCOMPARE(chart.platform.inputs.at(0).preset, QStringLiteral("1"));
    } else {
        QVERIFY(chart.platform.inputs.isEmpty());
    }
    // When nothing is printed, no printed-1.pdf may exist at all.
    QCOMPARE(QFile::exists(chart.printed(1)), pages > 0);
    if (pages == 0) {
        return;
    }
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) {
        QSKIP("poppler-utils is not installed");
    }
    // pdftotext ends each page with a form feed, so the count of '\f' equals the page count. All
    // copies must land in that single file.
    QCOMPARE(pdfText(chart.printed(1)).count(u'\f'), pages);
}

void TestStatsEntrate::printedChartHoldsItsTexts()
{
    Chart chart;
    addSale(QStringLiteral("2026.ven"), QStringLiteral("01/03/2026"), QStringLiteral("250"));
    chart.open();
    chart.click("btnStampa");
    // No answers are queued, yet a PDF is written, so the confirm question is the only box shown.
    QVERIFY(chart.platform.boxes.size() == 1);
    QFile pdf(chart.printed(1));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Landscape: the page is wider than it is high.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(pdf.readAll()));
    QVERIFY(box.hasMatch());
    QVERIFY(box.captured(1).toDouble() > box.captured(2).toDouble());
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) {
        QSKIP("poppler-utils is not installed");
    }
    const QString text = pdfText(chart.printed(1));
    for (const char* expected : {"Statistiche entrate mensili", "Tutti gli importi sono arrotondati all'euro",
                                 "Entrate mensili:", "Gennaio", "Marzo", "Settembre", "Dicembre", "250"}) {
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }
    // Printing again after switching to the pie writes the second file. "Novembre" is checked even
    // though November has no income.
    chart.click("btnTorta");
    chart.click("btnStampa");
    const QString pie = pdfText(chart.printed(2));
    QVERIFY(pie.contains(QStringLiteral("Statistiche entrate mensili")));
    QVERIFY(pie.contains(QStringLiteral("Novembre")));
}

// A printer that cannot be written shows the error box; the window stays.
void TestStatsEntrate::printFailureShowsErrorBox()
{
    Chart chart;
    chart.open();
    // A directory placed where printed-1.pdf would go makes the print fail.
    QVERIFY(QDir().mkdir(chart.printed(1)));
    chart.click("btnStampa");
    QCOMPARE(chart.platform.lastBox().kind, Platform::BoxKind::Error);
    QVERIFY(chart.platform.lastBox().text.contains(QStringLiteral("non è stato possibile stampare il grafico")));
    QVERIFY(chart.window->isVisible());
}

void TestStatsEntrate::helpIsTheMenusHelp()
{
    Chart chart;
    chart.open();
    QString title;
    // The driver runs on each dialog the platform shows. Here it reads the help dialog's title
    // label.
    chart.platform.dialogDriver = [&](QDialog* viewer) {
        title = viewer->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
    };
    chart.click("cmdGuida");
    // The help button opens exactly one dialog, of class TfrmGuida.
    QCOMPARE(chart.platform.dialogClasses, QStringList{"TfrmGuida"});
    QCOMPARE(title, QStringLiteral("Grafici statistici entrate mensili."));
}

QTEST_MAIN(TestStatsEntrate)
#include "tst_statsentrate.moc"
