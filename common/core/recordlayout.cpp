/*
 * Lays a record's fields end to end, each a length byte plus its capacity, and finds a field's
 * index by a linear search over the names.
 */
#include "common/core/recordlayout.h"

#include <QtGlobal>

// Keeps only a view of `fields`, so the table must outlive the layout.
RecordLayout::RecordLayout(std::string_view recordName, std::span<const FieldSpec> fields)
    : m_name(recordName)
    , m_fields(fields)
{
    m_offsets.reserve(fields.size());
    for (const FieldSpec& field : fields) {
        m_offsets.push_back(m_size);
        // Capacities 10 and 5 give offsets 0 and 11 and a size of 17.
        m_size += field.capacity + 1;
    }
}

int RecordLayout::indexOf(std::string_view fieldName) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name == fieldName) {
            return int(i);
        }
    }
    return -1;
}

int RecordLayout::require(std::string_view fieldName) const
{
    const int index = indexOf(fieldName);
    Q_ASSERT_X(index >= 0, "RecordLayout::require", "unknown field name");
    return index < 0 ? 0 : index;
}
