#pragma once

#include "common/ui/helptexts.h"

#include <QList>

namespace HelpTexts {
// The start screen's overview: its own opening paragraphs, the help of every archive word for
// word, then its closing paragraphs (67 paragraphs).
HelpText avvio();
// The chapters of the user manual: what this version holds, the overview (which already repeats
// the archives' texts), then the help of the customer export, which the overview does not cover.
QList<HelpText> manual();
}
