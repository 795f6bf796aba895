#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

// One text field of a fixed-size record: a length byte followed by `capacity` bytes.
struct FieldSpec {
    std::string_view name;
    int capacity;
};

template <std::size_t N>
constexpr int recordSizeOf(const std::array<FieldSpec, N>& fields)
{
    int size = 0;
    for (const FieldSpec& field : fields) {
        size += field.capacity + 1;
    }
    return size;
}

// The layout of one record kind, built from its field table; offsets are computed once.
class RecordLayout
{
public:
    RecordLayout(std::string_view recordName, std::span<const FieldSpec> fields);

    std::string_view name() const { return m_name; }
    int size() const { return m_size; }
    int fieldCount() const { return int(m_fields.size()); }
    const FieldSpec& field(int index) const { return m_fields[std::size_t(index)]; }
    int offset(int index) const { return m_offsets[std::size_t(index)]; }
    int capacity(int index) const { return m_fields[std::size_t(index)].capacity; }
    // Index of the field with this name; -1 when there is none.
    int indexOf(std::string_view fieldName) const;
    // Like indexOf, but a missing name is a programming error (asserts, returns 0 in release).
    int require(std::string_view fieldName) const;

private:
    std::string_view m_name;
    std::span<const FieldSpec> m_fields;
    std::vector<int> m_offsets;
    int m_size = 0;
};
