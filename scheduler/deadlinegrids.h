#pragma once

#include "common/ui/exportform.h"

#include <span>

// The three deadline grids: the entries of one period in chronological order, sorted by their
// "Codice univoco" (month, day, hour and minutes), editable in the payment columns and the key,
// and exported without the running number.

// The entries of the current year's file that are imminent today (ImminentDeadline); an entry
// whose date or notice days do not convert is left out and the others still show, sorted.
class TfrmExpImminenti : public ExportForm
{
    Q_OBJECT

public:
    explicit TfrmExpImminenti(QWidget* owner);
};

// The entries dated the day chosen on the scheduler's calendar, from that day's year file.
class TfrmExpGiornaliere : public ExportForm
{
    Q_OBJECT

public:
    explicit TfrmExpGiornaliere(QWidget* owner);
};

// The entries of the month of the day chosen on the scheduler's calendar, from that year's file.
class TfrmExpMensili : public ExportForm
{
    Q_OBJECT

public:
    explicit TfrmExpMensili(QWidget* owner);
};

// The start panel's OK, "Scadenze del giorno" and "Scadenze del mese": a fresh grid owned by
// `owner`, modally.
void openImminentDeadlines(QWidget* owner);
void openDailyDeadlines(QWidget* owner);
void openMonthlyDeadlines(QWidget* owner);

// The data columns of a schedule entry as the deadline grids show and export them: columns 1 to
// 19 are the entry's fields, column 20 the sort key. The yearly export shows the first 19.
std::span<const ExportColumn> scheduleEntryColumns();
