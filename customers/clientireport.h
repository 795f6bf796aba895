#pragma once

#include "common/ui/cardreport.h"

class TfrmClienti;

// The customer card's printout: its 24 rows filled from the card as it stands on screen, saved
// or not.
CardReportContent customerCardContent(const TfrmClienti& card);

// Print, preview or Cliente.pdf of the card on screen.
void printCustomerCard(TfrmClienti& card, ReportOutput output);
