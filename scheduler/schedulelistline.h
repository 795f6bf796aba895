#pragma once

#include "common/core/criteria.h"

// The line of a schedule entry in the schedule search and the three appointment and payment lists:
// cause, date, time, customer and agent in fixed columns (139 characters), then the amount as
// stored. It is also the key by which a chosen line finds its record again.
const ListLineFormat& ScheduleListLine();
