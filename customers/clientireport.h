#pragma once

#include "common/ui/cardreport.h"

class QWidget;
class TfrmClienti;

// The customer card's printout: its 24 rows filled from the card as it stands on screen, saved
// or not.
CardReportContent customerCardContent(const TfrmClienti& card);

// Print, preview or Cliente.pdf of the card on screen (`frmClienti`).
void printCustomerCard(QWidget* parent, ReportOutput output);
