#pragma once

#include "common/core/criteria.h"

// The line of a product in the warehouse lists (the product search and the products at or below
// minimum stock): code, brand and model, cost and stock in fixed columns (125 characters), then
// the note. It is also the key by which a chosen line finds its record again.
const ListLineFormat& ArticleListLine();
