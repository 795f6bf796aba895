#include "common/core/record.h"

#include "common/core/win1252.h"

#include <algorithm>
#include <cstring>

namespace {

// Blanks and control characters, as the field trim sees them. Bytes up to 0x20 decode to the
// characters of the same code, so trimming the stored bytes equals trimming the decoded text.
bool isTrimmed(char16_t c)
{
    return c <= 0x20;
}

} // namespace

QStringView trimmedField(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin].unicode())) {
        ++begin;
    }
    while (end > begin && isTrimmed(text[end - 1].unicode())) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

QString trimField(QStringView text)
{
    return trimmedField(text).toString();
}

namespace FieldCodec {

QByteArrayView trimmedBytes(const char* record, const RecordLayout& layout, int field)
{
    return trimmedBytes(record + layout.offset(field), layout.capacity(field));
}

QString read(const char* record, const RecordLayout& layout, int field)
{
    return Win1252::decode(trimmedBytes(record, layout, field));
}

QStringView read(const char* record, const RecordLayout& layout, int field, FieldRoom& room)
{
    const char16_t* const end = Win1252::decodeTo(trimmedBytes(record, layout, field), room.data());
    return QStringView(room.data(), end - room.data());
}

void write(char* record, const RecordLayout& layout, int field, QStringView text)
{
    char* at = record + layout.offset(field);
    const QByteArray bytes = Win1252::encode(trimField(text));
    // Cut at the capacity, keeping the first bytes; the bytes after the stored text stay as they were.
    const int length = int(std::min<qsizetype>(bytes.size(), layout.capacity(field)));
    at[0] = char(length);
    std::memcpy(at + 1, bytes.constData(), std::size_t(length));
}

} // namespace FieldCodec

Record::Record(const RecordLayout& layout)
    : m_layout(&layout)
    , m_bytes(layout.size(), '\0')
{
}

Record::Record(const RecordLayout& layout, QByteArray bytes)
    : m_layout(&layout)
    , m_bytes(std::move(bytes))
{
    const qsizetype missing = layout.size() - m_bytes.size();
    if (missing > 0) {
        m_bytes.append(QByteArray(missing, '\0'));
    } else {
        m_bytes.truncate(layout.size());
    }
}

QString Record::text(int field) const
{
    return FieldCodec::read(m_bytes.constData(), *m_layout, field);
}

void Record::setText(int field, QStringView text)
{
    FieldCodec::write(m_bytes.data(), *m_layout, field, text);
}

std::optional<bool> Record::flag(int field) const
{
    const QString value = text(field);
    if (value == Flags::yes) {
        return true;
    }
    if (value == Flags::no) {
        return false;
    }
    return std::nullopt;
}

void Record::setFlag(int field, bool ticked)
{
    setText(field, ticked ? Flags::yes : Flags::no);
}
