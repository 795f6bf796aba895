#pragma once

#include "common/ui/cardreport.h"

class TfrmMagazzino;

// The product card's printout: its 24 rows filled from the card as it stands on screen, saved or
// not.
CardReportContent productCardContent(const TfrmMagazzino& card);

// Print or Articolo.pdf of the card on screen; the product card has no preview.
void printProductCard(TfrmMagazzino& card, ReportOutput output);
