#pragma once

#include "common/ui/cardreport.h"

class CardForm;

// The scheduler card's printout: its 24 rows filled from the card as it stands on screen, saved
// or not (the two flags as "Sì" or "No").
CardReportContent scheduleCardContent(const CardForm& card);

// Print or preview of the card on screen; the scheduler card has no PDF.
void printScheduleCard(CardForm& card, ReportOutput output);
