#pragma once

#include <functional>
#include <stdexcept>

class RecordFile;

// Raised by a record test when a field it needs cannot be converted (a date, a whole number, an
// amount). The lists and grids that examine every record skip such a record and go on, so one
// damaged record hides no later one. A failure of the file itself stays a RecordFileError and
// ends the scan.
class FieldConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Calls visit(number, bytes) for every record of `file`, in file order, and returns how many
// records were skipped because their visit raised FieldConversionError. Any other error ends the
// scan and propagates, after the records already visited.
int scanEveryRecord(RecordFile& file, const std::function<void(int number, const char* record)>& visit);
