#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <span>

class QPainter;

// The monthly income chart: its twelve months, its points and the one routine that draws it, 3-D
// bars or a 3-D pie in parallel (orthogonal) projection, on the screen and on the printer alike.

struct ChartMonth {
    const char* dateMonth;   // "mm" of DataRit
    const char* label;       // the point's label
    const char* hiddenLabel; // the window's label that holds the month's sum as text
    QRgb colour;             // ARGB
};

// January to December, in the order the points are added.
std::span<const ChartMonth, 12> chartMonths();

struct ChartPoint {
    QString label;
    double value;
    QColor colour;
};

enum class ChartStyle { Bars, Pie };

namespace IncomeChart {
inline constexpr char title[] = "Statistiche entrate mensili";
inline constexpr QRgb titleColour = 0xFFD04498;
inline constexpr double titlePointSize = 20.08;
inline constexpr char foot[] = "Tutti gli importi sono arrotondati all'euro";
inline constexpr QRgb footColour = 0xFF7294F9;
inline constexpr double footPointSize = 10.93;
inline constexpr char legendTitle[] = "Entrate mensili:";
}

// The points of the twelve monthly sums: each sum written as number text, rounded to whole euros
// and read back, with its month's label and colour.
QList<ChartPoint> chartPoints(const std::array<double, 12>& sums);

// Draws the whole chart into `area` (device units of the painter): title, the series with its value
// marks, the legend at the bottom and the foot. No points draws the frame and texts only.
void paintIncomeChart(QPainter& painter, const QRectF& area, const QList<ChartPoint>& points, ChartStyle style);
