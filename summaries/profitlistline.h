#pragma once

#include "common/core/criteria.h"

// The line of a sale in the receipts statement: date, time, article code, amount, customer and
// fiscal code in fixed columns, then the preferred contact, not cut.
namespace ProfitListLine {
const ListLineFormat& format();
}
