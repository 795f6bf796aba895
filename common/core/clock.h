#pragma once

#include <QDate>
#include <QDateTime>

// The one clock of the program. Tests freeze it; the program reads the system clock.
namespace Clock {
QDateTime now();
QDate today();
// Freezes the clock at `moment`; an invalid QDateTime returns to the system clock.
void freeze(const QDateTime& moment);
}
