#include "common/core/criteria.h"

#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/core/recordscan.h"
#include "common/core/textroutines.h"
#include "common/core/win1252.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <tuple>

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

// Writes at most `room` characters of `bytes`, decoded, at `out` and returns the end.
char16_t* putDecoded(char16_t* out, QByteArrayView bytes, qsizetype room)
{
    return Win1252::decodeTo(bytes.first(std::min(bytes.size(), room)), out);
}

// One byte per character that orders as the case-free comparison of the lists does, indexed by
// the UTF-16 unit: the characters of Windows-1252 (all that the record fields and the line texts
// hold), a to z taken as A to Z, numbered from 1 in the order of their codes. Every other
// character has 0: lines that hold one are sorted by the comparison itself.
const quint8* caseFreeBytes()
{
    static const std::vector<quint8> table = [] {
        std::vector<quint8> bytes(0x10000, 0);
        std::array<char16_t, 256> decoded{};
        for (std::size_t byte = 0; byte < 256; ++byte) {
            decoded[byte] = Win1252::decode(static_cast<unsigned char>(byte));
        }
        std::array<char16_t, 256> folded = decoded;
        for (char16_t& unit : folded) {
            unit = asciiUpper(QStringView(&unit, 1)).at(0).unicode();
        }
        std::array<char16_t, 256> order = folded;
        std::sort(order.begin(), order.end());
        const auto last = std::unique(order.begin(), order.end());
        for (std::size_t byte = 0; byte < 256; ++byte) {
            bytes[decoded[byte]] = quint8(std::lower_bound(order.begin(), last, folded[byte]) - order.begin() + 1);
        }
        for (char16_t lower = u'a'; lower <= u'z'; ++lower) {
            bytes[lower] = bytes[lower - u'a' + u'A'];
        }
        return bytes;
    }();
    return table.data();
}

// A line in the sort: 32 of its key bytes as four numbers, where byte 0 of its key would be, how
// many key bytes it has and its place in the list.
struct SortEntry {
    quint64 head[4];
    qint64 key;
    quint32 size;
    quint32 line;
};

// The key bytes that one step of the sort compares.
constexpr qsizetype Step = 8 * std::size(SortEntry{}.head);

// Eight key bytes of `entry` from `at` on as one big-endian number, 0 after the line's end: as every
// key byte is at least 1, the numbers compare as the texts do and a shorter line comes first. The
// key bytes are followed by at least eight more, so that the last eight of a line read as one.
quint64 eightAt(const quint8* keys, const SortEntry& entry, qsizetype at)
{
    const qsizetype left = qsizetype(entry.size) - at;
    if (left <= 0) {
        return 0;
    }
    quint64 eight;
    std::memcpy(&eight, keys + (entry.key + at), sizeof eight);
    eight = qFromBigEndian(eight);
    return left >= 8 ? eight : eight & (~quint64(0) << (8 * (8 - left)));
}

// Sorts the lines of [begin, end), whose keys agree on their first `depth` bytes and whose heads
// hold the next 32, by those and then by their place in the list; `tied` gets every run of two or
// more lines that agree on them too and go on after them.
template <typename Tied>
void sortByHeads(SortEntry* begin, SortEntry* end, qsizetype depth, Tied tied)
{
    const auto sameHead = [](const SortEntry& a, const SortEntry& b) {
        return std::equal(std::begin(a.head), std::end(a.head), std::begin(b.head));
    };
    std::sort(begin, end, [](const SortEntry& a, const SortEntry& b) {
        return std::tie(a.head[0], a.head[1], a.head[2], a.head[3], a.line)
             < std::tie(b.head[0], b.head[1], b.head[2], b.head[3], b.line);
    });
    for (SortEntry* run = begin; run != end;) {
        SortEntry* next = run + 1;
        while (next != end && sameHead(*next, *run)) {
            ++next;
        }
        if (next - run > 1 && run->size > depth + Step) {
            tied(run, next);
        }
        run = next;
    }
}

// Sorts the lines of [begin, end), whose keys agree on their first `depth` bytes, by the next 32,
// and then each run that agrees on those too by the 32 after, until the lines end. Only numbers are
// compared, and the key bytes of a line are read once for every 32 that it shares with another.
void sortFrom(const quint8* keys, SortEntry* begin, SortEntry* end, qsizetype depth)
{
    constexpr std::ptrdiff_t Ahead = 8;
    for (SortEntry* entry = begin; entry != end; ++entry) {
        if (end - entry > Ahead) {
            __builtin_prefetch(keys + (entry[Ahead].key + depth));
        }
        for (std::size_t i = 0; i < std::size(entry->head); ++i) {
            entry->head[i] = eightAt(keys, *entry, depth + 8 * qsizetype(i));
        }
    }
    sortByHeads(begin, end, depth, [&](SortEntry* run, SortEntry* next) { sortFrom(keys, run, next, depth + Step); });
}

// One entry a line, in list order, with the key bytes of its first 32 characters as its head,
// read from the text. False when one of them has no key byte.
bool startKeys(const QStringList& lines, std::vector<SortEntry>& order)
{
    const quint8* const keyByte = caseFreeBytes();
    order.reserve(std::size_t(lines.size()));
    quint8 mapped = 1;
    for (quint32 line = 0; line < quint32(lines.size()); ++line) {
        const QString& text = lines[line];
        SortEntry& entry = order.emplace_back(SortEntry{{}, 0, quint32(text.size()), line});
        const qsizetype start = std::min(text.size(), Step);
        for (qsizetype i = 0; i < start; ++i) {
            const quint8 byte = keyByte[text[i].unicode()];
            mapped &= byte != 0;
            entry.head[i / 8] |= quint64(byte) << (8 * (7 - i % 8));
        }
    }
    return mapped;
}

// Lays the key bytes of the rest of every line of the `tied` runs end to end in `keys`, once and in
// list order, so that the further steps read them in one place and not from the texts, and points
// the entries at them. False when one of them has no key byte.
bool restKeys(const QStringList& lines, const std::vector<std::pair<SortEntry*, SortEntry*>>& tied,
              std::unique_ptr<quint8[]>& keys)
{
    const quint8* const keyByte = caseFreeBytes();
    constexpr quint32 Untied = ~quint32(0);
    std::vector<quint32> keyAt(std::size_t(lines.size()), Untied);
    qsizetype total = 0;
    for (const auto& [run, next] : tied) {
        for (const SortEntry* entry = run; entry != next; ++entry) {
            keyAt[entry->line] = 0;
            total += entry->size - Step;
        }
    }
    // Every key byte is written before it is read: the room is not cleared first.
    keys = std::make_unique_for_overwrite<quint8[]>(std::size_t(total) + sizeof(quint64));
    std::fill_n(keys.get() + total, sizeof(quint64), quint8(0));
    quint8* key = keys.get();
    quint8 mapped = 1;
    for (quint32 line = 0; line < keyAt.size(); ++line) {
        if (keyAt[line] == Untied) {
            continue;
        }
        keyAt[line] = quint32(key - keys.get());
        const QString& text = lines[line];
        const QChar* const end = text.constEnd();
        for (const QChar* c = text.constBegin() + Step; c != end; ++c) {
            const quint8 byte = keyByte[c->unicode()];
            mapped &= byte != 0;
            *key++ = byte;
        }
    }
    for (const auto& [run, next] : tied) {
        for (SortEntry* entry = run; entry != next; ++entry) {
            entry->key = qint64(keyAt[entry->line]) - Step;
        }
    }
    return mapped;
}

// Puts in `order` one entry a line, in the order of the lines: they are compared through their key
// bytes, 32 at a time as four numbers, first the 32 that start every line, then the rest of the
// lines that share those with another. False when a line that had to be compared holds a character
// without a key byte: the list is then sorted by the comparison itself.
bool orderByKeys(const QStringList& lines, std::vector<SortEntry>& order)
{
    if (!startKeys(lines, order)) {
        return false;
    }
    std::vector<std::pair<SortEntry*, SortEntry*>> tied;
    sortByHeads(order.data(), order.data() + order.size(), 0,
                [&tied](SortEntry* run, SortEntry* next) { tied.emplace_back(run, next); });
    std::unique_ptr<quint8[]> keys;
    if (!restKeys(lines, tied, keys)) {
        return false;
    }
    for (const auto& [run, next] : tied) {
        sortFrom(keys.get(), run, next, Step);
    }
    return true;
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
            step.literal = QString::fromUtf8(piece.text).toStdU16String();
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
    // The line is put together in a buffer of the longest size it can have and copied out at its
    // own size: one allocation a line, and no room kept that the line does not use.
    thread_local std::vector<char16_t> buffer;
    buffer.resize(std::size_t(m_reserve));
    char16_t* const begin = buffer.data();
    char16_t* out = begin;
    for (const Step& step : m_steps) {
        if (step.field < 0) {
            out = std::copy(step.literal.begin(), step.literal.end(), out);
            continue;
        }
        const QByteArrayView value = FieldCodec::trimmedBytes(record, *m_layout, step.field);
        if (step.width == 0) {
            out = putDecoded(out, value, value.size());
            continue;
        }
        char16_t* const column = out;
        out = putDecoded(out, value, step.width);
        if (step.joined >= 0 && out - column < step.width) {
            *out++ = u' ';
            out = putDecoded(out, FieldCodec::trimmedBytes(record, *m_layout, step.joined), step.width - (out - column));
        }
        out = std::fill_n(out, step.width - (out - column), u' ');
    }
    return QString(reinterpret_cast<const QChar*>(begin), out - begin);
}

void ListLineFormat::prefetch(const char* record) const
{
    const auto at = reinterpret_cast<quintptr>(record);
    for (const Step& step : m_steps) {
        if (step.field >= 0) {
            __builtin_prefetch(reinterpret_cast<const void*>(at + quintptr(m_layout->offset(step.field))));
        }
    }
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
    const auto size = quintptr(file.layout().size());
    scanEveryRecord(file, [&](int, const char* record) {
        // The next record's fields are asked for while this one's line is built.
        line.prefetch(reinterpret_cast<const char*>(reinterpret_cast<quintptr>(record) + size));
        if (!accept || accept(record)) {
            lines.append(line.build(record));
        }
    });
}

void sortListLines(QStringList& lines)
{
    std::vector<SortEntry> order;
    if (!orderByKeys(lines, order)) {
        std::stable_sort(lines.begin(), lines.end(),
                         [](const QString& a, const QString& b) { return asciiCompareNoCase(a, b) < 0; });
        return;
    }
    // The lines are moved into a new list in their order: a pass that reads the order once, from
    // its start, where a walk of the permutation's cycles would read it in leaps. The key bytes are
    // gone by then, so that the new list adds nothing to the room the sort needed.
    QStringList sorted(lines.size());
    QString* const text = lines.data();
    QString* out = sorted.data();
    for (const SortEntry& entry : order) {
        *out++ = std::move(text[entry.line]);
    }
    lines = std::move(sorted);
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
