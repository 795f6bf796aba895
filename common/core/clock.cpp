/*
 * Serves the frozen moment while a valid one is set, and otherwise the system's current time.
 */
#include "common/core/clock.h"

namespace {
QDateTime frozenMoment;
}

QDateTime Clock::now()
{
    return frozenMoment.isValid() ? frozenMoment : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

void Clock::freeze(const QDateTime& moment)
{
    frozenMoment = moment;
}
