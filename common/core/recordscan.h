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

// The most parts scanEveryRecordInParts cuts a file into (one thread each).
inline constexpr int ScanParts = 8;

// scanEveryRecord over a large file by a few threads at once: the records are cut into up to
// ScanParts runs of consecutive records, each scanned on its own thread, with visit(part, number,
// bytes) for each record of run `part` (so `visit` must keep each part's results apart and be safe
// to call from several threads at once). Then, on the calling thread and in file order,
// finish(part) for each part. A file failure in a part ends the scan after finish() of that part,
// which then holds what its run visited before the failure, and propagates; the later parts are
// not finished.
void scanEveryRecordInParts(RecordFile& file, const std::function<void(int part, int number, const char* record)>& visit,
                            const std::function<void(int part)>& finish);
