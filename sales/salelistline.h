#pragma once

#include "common/core/criteria.h"

// The line of a sale in the sales search: date, time, article code, customer and fiscal code in
// fixed columns (132 characters), then the contact. It is also the key by which a chosen line
// finds its record again in the year file.
const ListLineFormat& SaleListLine();
