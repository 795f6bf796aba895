/*
 * Runs a visitor over every record of a file, either in one pass or cut into runs of consecutive
 * records scanned on parallel threads. A visit that throws FieldConversionError only skips its
 * record; any other failure of a run is kept for its part and rethrown on the calling thread once
 * that part is finished.
 */
#include "common/core/recordscan.h"

#include "common/core/parallel.h"
#include "common/core/recordfile.h"

#include <algorithm>
#include <exception>
#include <vector>

int scanEveryRecord(RecordFile& file, const std::function<void(int number, const char* record)>& visit)
{
    int skipped = 0;
    file.scan([&](int number, const char* record) {
        try {
            visit(number, record);
        } catch (const FieldConversionError&) {
            ++skipped;
        }
        return true;
    });
    return skipped;
}

void scanEveryRecordInParts(RecordFile& file, const std::function<void(int part, int number, const char* record)>& visit,
                            const std::function<void(int part)>& finish)
{
    // A part of fewer records than this is not worth a thread.
    constexpr int PartRecords = 4096;
    const int total = file.count();
    // One part per 4096 records, at least 1 and at most ScanParts: 10000 records give 2 parts,
    // records 1 to 5000 and 5001 to 10000, the product taken in qint64 so it cannot overflow int.
    const int parts = std::clamp(total / PartRecords, 1, ScanParts);
    const auto first = [&](int part) { return int(qint64(total) * part / parts) + 1; };
    std::vector<std::exception_ptr> failures(std::size_t(parts), nullptr);
    runInParallel(parts, [&](int part) {
        const int last = first(part + 1) - 1;
        try {
            file.scan([&](int number, const char* record) {
                // Returning false ends this part where the next part's run starts.
                if (number > last) {
                    return false;
                }
                try {
                    visit(part, number, record);
                } catch (const FieldConversionError&) {
                }
                return true;
            }, first(part));
        } catch (...) {
            failures[std::size_t(part)] = std::current_exception();
        }
    });
    for (int part = 0; part < parts; ++part) {
        finish(part);
        if (failures[std::size_t(part)]) {
            std::rethrow_exception(failures[std::size_t(part)]);
        }
    }
}
