#pragma once

#include "common/ui/reportpainter.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

// The printout of a result list: a title bar, the list's lines in a fixed-pitch text block that
// continues over as many landscape pages as it needs, and a footer bar with the print date after
// the last line.

// The heights the list print gives its text block and its data band, in design units (1/96 inch):
// 12.822 units per line, and the band 10 units taller than the block.
struct ListBandHeights {
    double memoUnits;
    double bandUnits;
};
ListBandHeights listBandHeights(qsizetype lineCount);

Report::Document listReportDocument(const QString& title, const QStringList& lines, const QDate& printDate);

// Prints the lines, in the order given, through the print dialog; there is no preview.
void ListReport(QWidget* parent, const QString& title, const QStringList& lines);
