#include "common/core/criteria.h"

#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/core/recordscan.h"
#include "common/core/textroutines.h"
#include "common/core/win1252.h"

#include <algorithm>

namespace {

void appendPadded(QString& line, QStringView value, int width)
{
    const qsizetype kept = std::min<qsizetype>(value.size(), width);
    line.append(value.first(kept));
    line.resize(line.size() + (width - kept), u' ');
}

int fieldIndex(const RecordLayout& layout, const char* name)
{
    return name ? layout.require(name) : -1;
}

// The field's stored text, blanks included: criteria match what the field holds, not its trim.
// The length byte is capped at the capacity, as every field reader does.
QString storedLowered(const char* record, const RecordLayout& layout, int field)
{
    const char* at = record + layout.offset(field);
    const int length = std::min(int(static_cast<unsigned char>(at[0])), layout.capacity(field));
    QString text = Win1252::decode(QByteArrayView(at + 1, length));
    for (QChar& c : text) {
        if (c >= u'A' && c <= u'Z') {
            c = QChar(c.unicode() + (u'a' - u'A'));
        }
    }
    return text;
}

} // namespace

QString FixedWidthStr(QStringView value, int width)
{
    QString column;
    column.reserve(width);
    appendPadded(column, trimField(value), width);
    return column;
}

ListLineFormat::ListLineFormat(const RecordLayout& layout, std::span<const LinePiece> pieces)
    : m_layout(&layout)
{
    m_steps.reserve(pieces.size());
    for (const LinePiece& piece : pieces) {
        Step step;
        switch (piece.kind) {
        case LinePiece::Kind::Literal:
            step.literal = QString::fromUtf8(piece.text);
            m_reserve += int(step.literal.size());
            break;
        case LinePiece::Kind::Column:
            step.field = fieldIndex(layout, piece.text);
            step.joined = fieldIndex(layout, piece.joined);
            step.width = piece.width;
            m_reserve += piece.width;
            break;
        case LinePiece::Kind::Free:
            step.field = fieldIndex(layout, piece.text);
            m_reserve += layout.capacity(step.field);
            break;
        }
        m_steps.push_back(std::move(step));
    }
}

QString ListLineFormat::build(const char* record) const
{
    QString line;
    line.reserve(m_reserve);
    for (const Step& step : m_steps) {
        if (step.field < 0) {
            line.append(step.literal);
            continue;
        }
        const QString value = FieldCodec::read(record, *m_layout, step.field);
        if (step.width == 0) {
            line.append(value);
        } else if (step.joined < 0) {
            appendPadded(line, value, step.width);
        } else {
            appendPadded(line, value + u' ' + FieldCodec::read(record, *m_layout, step.joined), step.width);
        }
    }
    return line;
}

CriteriaQuery::CriteriaQuery(const RecordLayout& layout, std::span<const char* const> fields,
                             const QStringList& texts)
    : m_layout(&layout)
{
    const qsizetype count = std::min<qsizetype>(qsizetype(fields.size()), texts.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString& text = texts[i];
        if (text.isEmpty()) {
            continue;
        }
        if (!trimField(text).isEmpty()) {
            ++m_filled;
        }
        m_criteria.push_back({layout.require(fields[std::size_t(i)]), asciiLower(text)});
    }
}

bool CriteriaQuery::matches(const char* record) const
{
    int hits = 0;
    for (const Criterion& criterion : m_criteria) {
        if (hits >= m_filled) {
            break;
        }
        if (storedLowered(record, *m_layout, criterion.field).contains(criterion.lowered)) {
            ++hits;
        }
    }
    return hits >= m_filled;
}

void collectListLines(RecordFile& file, const ListLineFormat& line, const RecordFilter& accept, QStringList& lines)
{
    scanEveryRecord(file, [&](int, const char* record) {
        if (!accept || accept(record)) {
            lines.append(line.build(record));
        }
    });
}

void sortListLines(QStringList& lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString& a, const QString& b) { return asciiCompareNoCase(a, b) < 0; });
}

int FindNextInList(const QStringList& lines, int selected, QStringView typed, QString& lastKey)
{
    const int count = int(lines.size());
    if (count == 0) {
        return -1;
    }
    if (selected < 0 || selected >= count) {
        selected = 0;
    }
    const QString key = asciiLower(typed);
    const auto hits = [&](int i) { return !key.isEmpty() && asciiLower(lines[i]).contains(key); };

    int found = -1;
    int start = selected;
    if (key != lastKey) {
        start = 0;
        if (hits(0)) {
            found = 0;
        }
    }
    // The walk comes back to its start line and tests it once more before it gives up.
    for (int i = start; found < 0;) {
        i = (i + 1) % count;
        if (hits(i)) {
            found = i;
        }
        if (i == start) {
            break;
        }
    }
    lastKey = key;
    return found < 0 ? selected : found;
}

void FindRecordByListLine(RecordFile& file, const ListLineFormat& line, QStringView chosen, ListLineMatch& match)
{
    const QString wanted = trimField(chosen);
    const int size = file.layout().size();
    file.scan([&](int number, const char* record) {
        if (trimField(line.build(record)) == wanted) {
            match.number = number;
            match.record = QByteArray(record, size);
        }
        return true;
    });
}
