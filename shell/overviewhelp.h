#pragma once

#include "common/ui/helptexts.h"

#include <QList>

namespace HelpTexts {
// The start screen's overview: its own opening paragraphs, the help of every archive word for
// word, then its closing paragraphs (67 paragraphs).
HelpText avvio();
// The chapters of the user manual: the overview (which already repeats the archives' texts), then
// the help of every screen the overview does not cover: the sale card, the summaries, the receipts
// statement, the exports and the deadline grids.
QList<HelpText> manual();
}
