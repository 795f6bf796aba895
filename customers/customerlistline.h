#pragma once

#include "common/core/criteria.h"

// The line of a customer in the result lists: name, contact, occupation and products in fixed
// columns (115 characters), then a free end.
namespace CustomerListLine {
// The search and picker: the line ends with the notes.
const ListLineFormat& withNotes();
// The list of customers to call back: the line ends with the open issues.
const ListLineFormat& withQuestions();
}
