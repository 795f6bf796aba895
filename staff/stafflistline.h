#pragma once

#include "common/core/criteria.h"

// The lines of a staff record in the staff result lists. Both start with the person's name as
// one column: the trimmed surname, a blank and the trimmed given name, padded and cut as a whole.
namespace StaffListLine {
// The search and picker: name, fiscal code, job and contact in 112 characters, then the notes.
const ListLineFormat& search();
// The contracts to renew: name, contact, expiry, total fee and instalment in 118 characters, then
// the type of contract.
const ListLineFormat& renewal();
}
