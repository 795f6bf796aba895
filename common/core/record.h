#pragma once

#include "common/core/recordlayout.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

// Removes blanks and control characters (codes up to 32) at both ends, as every field reader and
// writer does.
QString trimField(QStringView text);
// The same trim, as a view into `text`.
QStringView trimmedField(QStringView text);
// The same trim on stored Windows-1252 bytes, whose bytes up to 32 are the characters of the same
// codes.
inline QByteArrayView trimmedBytes(QByteArrayView bytes)
{
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    while (begin < end && static_cast<unsigned char>(*begin) <= 0x20) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 0x20) {
        --end;
    }
    return QByteArrayView(begin, end - begin);
}

// A record buffer of one layout: zero bytes when new; given bytes of another length are cut or
// padded with zero bytes to the record size. Text fields are stored as a length byte and
// Windows-1252 bytes; the bytes after a field's text are left as they were (remnants of earlier
// texts are normal).
class Record
{
public:
    explicit Record(const RecordLayout& layout);
    Record(const RecordLayout& layout, QByteArray bytes);

    const RecordLayout& layout() const { return *m_layout; }
    const QByteArray& bytes() const { return m_bytes; }
    QByteArray& bytes() { return m_bytes; }

    // The field's text: its first L bytes (L capped at the capacity, so a damaged length byte never
    // reads past the field), decoded and trimmed.
    QString text(int field) const;
    QString text(std::string_view fieldName) const { return text(m_layout->require(fieldName)); }
    // Stores text trimmed, encoded and cut at the capacity; sets the length byte.
    void setText(int field, QStringView text);
    void setText(std::string_view fieldName, QStringView text) { setText(m_layout->require(fieldName), text); }

    // Flag fields: "Sì" / "No". flag() is true for "Sì", false for "No", and empty for anything else.
    std::optional<bool> flag(int field) const;
    std::optional<bool> flag(std::string_view fieldName) const { return flag(m_layout->require(fieldName)); }
    void setFlag(int field, bool ticked);
    void setFlag(std::string_view fieldName, bool ticked) { setFlag(m_layout->require(fieldName), ticked); }

private:
    const RecordLayout* m_layout;
    QByteArray m_bytes;
};

// Field codec on raw bytes, for readers that scan blocks without building Record objects.
namespace FieldCodec {
QString read(const char* record, const RecordLayout& layout, int field);
// The stored Windows-1252 bytes that read() decodes: the field's text, trimmed.
QByteArrayView trimmedBytes(const char* record, const RecordLayout& layout, int field);
// The same for the field that starts at `at` (its length byte) and holds `capacity` bytes.
inline QByteArrayView trimmedBytes(const char* at, int capacity)
{
    // A damaged length byte never reaches past the field's own bytes.
    return ::trimmedBytes(QByteArrayView(at + 1, std::min(int(static_cast<unsigned char>(at[0])), capacity)));
}
// Room for the text of any field: a length byte counts at most 255 bytes.
using FieldRoom = std::array<char16_t, 255>;
// The same text decoded into `room` instead of a new string, for a scan that only tests or converts
// the field of every record; the view lasts as long as `room` is not reused.
QStringView read(const char* record, const RecordLayout& layout, int field, FieldRoom& room);
void write(char* record, const RecordLayout& layout, int field, QStringView text);
}

namespace Flags {
inline const QString yes = QStringLiteral("S\u00ec");
inline const QString no = QStringLiteral("No");
}
