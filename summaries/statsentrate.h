#pragma once

#include "summaries/incomechart.h"

#include <QDialog>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class RecordFile;

// The sums of the sales amounts per month (January first) over the records whose DataRit, trimmed,
// carries a month "01" to "12" in characters 4-5 and the year `yearText` (trimmed) in characters
// 7-10; other records are skipped. A blank or unreadable Importo adds 0. A file failure throws
// RecordFileError.
std::array<double, 12> monthlySums(RecordFile& file, QStringView yearText);

// The number of copies an answer of the copies box asks for: 1 for a blank answer, for one that
// is not made of ASCII digits only, and for digits too large for a whole number; otherwise its value
// (0 included).
int copiesFromAnswer(const QString& answer);

// The chart itself: draws its points through the chart routine in the current style.
class IncomeChartView : public QWidget
{
    Q_OBJECT

public:
    explicit IncomeChartView(QWidget* parent);

    void setPoints(QList<ChartPoint> points);
    const QList<ChartPoint>& points() const { return m_points; }
    void setStyle(ChartStyle style);
    ChartStyle style() const { return m_style; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ChartPoint> m_points;
    ChartStyle m_style = ChartStyle::Bars;
};

// The monthly income chart of one year's sales file, as bars or as a pie, printable. Opened by the
// statistics menu with the year file and the year its sales must carry.
class TfrmStatsEntrate : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmStatsEntrate(QWidget* owner);

    // The file read and the year text the sales' dates must carry; set before the window shows.
    void setSource(const QString& yearFile, const QString& yearText);

    QLabel* lblTitolo;
    IncomeChartView* ChartStats;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void computeSums();
    void btnStampaClick();
    void printChart(int copies);

    QLabel* lblFile;
    QString m_yearText;
};
