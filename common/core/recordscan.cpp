#include "common/core/recordscan.h"

#include "common/core/recordfile.h"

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
