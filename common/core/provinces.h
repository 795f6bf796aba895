#pragma once

#include <span>

// The 112 two-letter province codes offered by the province combo edits of the customer and staff
// cards, in list order (AG … VV). Nothing checks a typed province against them.
std::span<const char* const> provinceCodes();
