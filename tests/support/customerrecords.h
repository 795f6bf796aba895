#pragma once

// Customer records for tests, built by the hand-written record builder, and appended to
// Clienti.pro in the data folder. Header-only, so GUI-free tests can use it too.

#include "support/recordbuilder.h"

// Field name and text, e.g. {"Cliente", "Rossi Mario"}.
using CustomerFields = RecordBuilder::FieldTexts;

namespace CustomerRecords {

inline constexpr int Size = RecordBuilder::cliente.size;

// One whole record.
inline QByteArray bytes(const CustomerFields& fields)
{
    return RecordBuilder::bytes(RecordBuilder::cliente, fields);
}

} // namespace CustomerRecords

// Appends one customer record to Clienti.pro in the data folder.
inline void appendCustomer(const CustomerFields& fields)
{
    RecordBuilder::append(QStringLiteral("Clienti.pro"), RecordBuilder::cliente, fields);
}
