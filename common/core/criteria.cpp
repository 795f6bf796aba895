#include "common/core/criteria.h"

#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/core/recordscan.h"
#include "common/core/textroutines.h"
#include "common/core/parallel.h"
#include "common/core/win1252.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <numeric>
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

constexpr std::size_t HeadWords = 6;

// A line in the sort: 48 of its key bytes as six big-endian numbers (0 after the line's end; as
// every key byte is at least 1, the numbers compare as the texts do and a shorter line comes first),
// its text and its place in the list.
struct SortEntry {
    quint64 head[HeadWords];
    const char16_t* text;
    quint32 size;
    quint32 line;
};

// The key bytes that one step of the sort compares.
constexpr qsizetype Step = 8 * std::size(SortEntry{}.head);
// Runs of tied lines this short are sorted by comparing their texts.
constexpr std::ptrdiff_t FewLines = 8;

// Sorts list lines by their key bytes, 48 at a time: first the 48 that start every line, then, for
// each run of lines that agree on those, the next 48 of just those lines, and so on until they
// differ or end. Only numbers are compared, and a line's text is read only as deep as it ties.
class KeySort
{
public:
    // False when a character that had to be compared has no key byte: the caller then sorts by
    // the comparison itself.
    static bool sort(SortEntry* begin, SortEntry* end, qsizetype depth)
    {
        return fillHeads(begin, end, depth) && sortFilled(begin, end, depth);
    }

    // sort() of entries whose heads hold their key bytes from `depth` on already.
    static bool sortFilled(SortEntry* begin, SortEntry* end, qsizetype depth)
    {
        std::sort(begin, end, [](const SortEntry& a, const SortEntry& b) {
            for (std::size_t word = 0; word < HeadWords; ++word) {
                if (a.head[word] != b.head[word]) {
                    return a.head[word] < b.head[word];
                }
            }
            return a.line < b.line;
        });
        const auto sameHead = [](const SortEntry& a, const SortEntry& b) {
            return std::equal(std::begin(a.head), std::end(a.head), std::begin(b.head));
        };
        for (SortEntry* run = begin; run != end;) {
            SortEntry* next = run + 1;
            while (next != end && sameHead(*next, *run)) {
                ++next;
            }
            // Lines that tie on all 48 bytes either all end at one place among them or all reach
            // their end, where a line that stops there ties with longer ones: such a run is
            // ordered on, whichever line stands first in it.
            if (next - run > 1 && run->size >= depth + Step
                && !(next - run <= FewLines ? sortFew(run, next, depth + Step) : sort(run, next, depth + Step))) {
                return false;
            }
            run = next;
        }
        return true;
    }

    // A few lines that tie so far: an insertion sort that compares their texts from `depth` on,
    // a character at a time, costs less than reading 48 characters of each for a further step.
    static bool sortFew(SortEntry* begin, SortEntry* end, qsizetype depth)
    {
        const quint8* const keyByte = caseFreeBytes();
        bool unmapped = false;
        const auto less = [&](const SortEntry& a, const SortEntry& b) {
            const qsizetype common = std::min(a.size, b.size);
            for (qsizetype i = depth; i < common; ++i) {
                const quint8 x = keyByte[a.text[i]];
                const quint8 y = keyByte[b.text[i]];
                unmapped |= x == 0 || y == 0;
                if (x != y) {
                    return x < y;
                }
            }
            return a.size != b.size ? a.size < b.size : a.line < b.line;
        };
        for (SortEntry* next = begin + 1; next < end; ++next) {
            const SortEntry moved = *next;
            SortEntry* at = next;
            for (; at > begin && less(moved, at[-1]); --at) {
                *at = at[-1];
            }
            *at = moved;
        }
        return !unmapped;
    }

    static bool fillHeads(SortEntry* begin, SortEntry* end, qsizetype depth)
    {
        constexpr std::ptrdiff_t Ahead = 8;
        const quint8* const keyByte = caseFreeBytes();
        bool unmapped = false;
        for (SortEntry* entry = begin; entry != end; ++entry) {
            if (end - entry > Ahead) {
                __builtin_prefetch(entry[Ahead].text + depth);
            }
            const char16_t* const text = entry->text + depth;
            const qsizetype count = std::clamp<qsizetype>(qsizetype(entry->size) - depth, 0, Step);
            // Eight characters to a number, in a register; most lines have all 48 here.
            for (qsizetype word = 0; word < qsizetype(std::size(entry->head)); ++word) {
                quint64 eight = 0;
                if (count >= 8 * (word + 1)) {
                    for (qsizetype i = 8 * word; i < 8 * (word + 1); ++i) {
                        const quint8 byte = keyByte[text[i]];
                        unmapped |= byte == 0;
                        eight = eight << 8 | byte;
                    }
                } else {
                    for (qsizetype i = 8 * word; i < 8 * (word + 1); ++i) {
                        const quint8 byte = i < count ? keyByte[text[i]] : 0;
                        unmapped |= i < count && byte == 0;
                        eight = eight << 8 | byte;
                    }
                }
                entry->head[word] = eight;
            }
        }
        return !unmapped;
    }
};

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

char16_t* ListLineFormat::write(const char* record, char16_t* out) const
{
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
    return out;
}

QStringView ListLineFormat::view(const char* record) const
{
    // The line is put together in a buffer of the longest size it can have, kept from line to line.
    thread_local std::vector<char16_t> buffer;
    buffer.resize(std::size_t(m_reserve));
    char16_t* const begin = buffer.data();
    return QStringView(begin, write(record, begin));
}

QString ListLineFormat::build(const char* record) const
{
    return view(record).toString();
}

void ListLineFormat::appendTo(const char* record, ListLines& lines) const
{
    lines.appendWritten(m_reserve, [&](char16_t* begin) { return write(record, begin); });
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

void collectListLines(RecordFile& file, const ListLineFormat& line, const RecordFilter& accept, ListLines& lines)
{
    const auto size = quintptr(file.layout().size());
    std::array<ListLines, ScanParts> parts;
    scanEveryRecordInParts(
        file,
        [&](int part, int, const char* record) {
            // The next record's fields are asked for while this one's line is built.
            line.prefetch(reinterpret_cast<const char*>(reinterpret_cast<quintptr>(record) + size));
            if (!accept || accept(record)) {
                line.appendTo(record, parts[std::size_t(part)]);
            }
        },
        [&](int part) { lines.append(std::move(parts[std::size_t(part)])); });
}

ListLines::ListLines(const QStringList& lines)
{
    reserve(lines.size());
    for (const QString& line : lines) {
        append(line);
    }
}

QStringList ListLines::toStringList() const
{
    QStringList texts;
    texts.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) {
        texts.append(at(i));
    }
    return texts;
}

void ListLines::append(QStringView line)
{
    appendWritten(line.size(), [line](char16_t* begin) { return std::copy(line.utf16(), line.utf16() + line.size(), begin); });
}

void ListLines::append(ListLines&& other)
{
    m_lines.insert(m_lines.end(), other.m_lines.begin(), other.m_lines.end());
    if (!other.m_blocks.empty()) {
        std::move(other.m_blocks.begin(), other.m_blocks.end(), std::back_inserter(m_blocks));
        m_free = other.m_free;
        m_freeSize = other.m_freeSize;
    }
    other.clear();
}

char16_t* ListLines::roomFor(qsizetype room)
{
    if (room > m_freeSize) {
        m_blocks.push_back(TextBlock::make(std::size_t(room) * sizeof(char16_t)));
        m_free = reinterpret_cast<char16_t*>(m_blocks.back().get());
        m_freeSize = qsizetype(m_blocks.back().size() / sizeof(char16_t));
    }
    return m_free;
}

void ListLines::keep(const char16_t* begin, const char16_t* end)
{
    m_lines.push_back({begin, end - begin});
    m_free += end - begin;
    m_freeSize -= end - begin;
}

void ListLines::clear()
{
    m_lines.clear();
    m_blocks.clear();
    m_free = nullptr;
    m_freeSize = 0;
}

void ListLines::sort()
{
    // Long lists are sorted by a few threads: the lines are parted by ranges of their first 48 key
    // bytes, taken from a sample, and each part is sorted on its own; lines that agree on those
    // bytes fall in the same part, so the parts laid end to end are the sorted list.
    constexpr std::size_t ChunkLines = 16384;
    constexpr std::size_t SamplesPerPart = 32;
    const std::size_t count = m_lines.size();
    const int chunks = int((count + ChunkLines - 1) / ChunkLines);
    const auto chunkBegin = [count](int chunk) { return std::min(count, std::size_t(chunk) * ChunkLines); };
    // The entries live in blocks of their own, written by the threads without being cleared first.
    const TextBlock orderRoom = TextBlock::make(count * sizeof(SortEntry));
    const TextBlock partedRoom = TextBlock::make(count * sizeof(SortEntry));
    auto* const order = reinterpret_cast<SortEntry*>(orderRoom.get());
    auto* const parted = reinterpret_cast<SortEntry*>(partedRoom.get());
    std::atomic<bool> unmapped{false};
    runInParallel(chunks, [&](int chunk) {
        for (std::size_t i = chunkBegin(chunk); i < chunkBegin(chunk + 1); ++i) {
            order[i] = SortEntry{{}, m_lines[i].text, quint32(m_lines[i].size), quint32(i)};
        }
        if (!KeySort::fillHeads(order + chunkBegin(chunk), order + chunkBegin(chunk + 1), 0)) {
            unmapped = true;
        }
    });

    const int parts = chunks < 2 ? 1 : 4 * chunks;
    const auto headLess = [](const SortEntry& a, const SortEntry& b) {
        return std::lexicographical_compare(std::begin(a.head), std::end(a.head), std::begin(b.head), std::end(b.head));
    };
    std::vector<SortEntry> splitters;
    for (std::size_t i = 0; parts > 1 && i < SamplesPerPart * std::size_t(parts); ++i) {
        splitters.push_back(order[i * count / (SamplesPerPart * std::size_t(parts))]);
    }
    std::sort(splitters.begin(), splitters.end(), headLess);
    for (int part = 1; part < parts; ++part) {
        splitters[std::size_t(part) - 1] = splitters[std::size_t(part) * SamplesPerPart];
    }
    splitters.resize(std::size_t(std::max(parts - 1, 0)));

    // Each chunk counts its lines of every part, then moves them to its own places in the parts,
    // in list order.
    // A chunk counts and places in an array of its own, as threads that shared the cache lines of
    // `placed` would slow one another down.
    std::vector<std::size_t> placed(std::size_t(chunks) * std::size_t(parts) + 1);
    std::vector<quint16> partOf(count);
    runInParallel(unmapped ? 0 : chunks, [&](int chunk) {
        std::vector<std::size_t> counted(std::size_t(parts), 0);
        for (std::size_t i = chunkBegin(chunk); i < chunkBegin(chunk + 1); ++i) {
            const auto part = std::upper_bound(splitters.begin(), splitters.end(), order[i], headLess) - splitters.begin();
            partOf[i] = quint16(part);
            ++counted[std::size_t(part)];
        }
        for (int part = 0; part < parts; ++part) {
            placed[std::size_t(part) * std::size_t(chunks) + std::size_t(chunk) + 1] = counted[std::size_t(part)];
        }
    });
    std::partial_sum(placed.begin(), placed.end(), placed.begin());
    runInParallel(unmapped ? 0 : chunks, [&](int chunk) {
        std::vector<std::size_t> next(std::size_t(parts), 0);
        for (int part = 0; part < parts; ++part) {
            next[std::size_t(part)] = placed[std::size_t(part) * std::size_t(chunks) + std::size_t(chunk)];
        }
        for (std::size_t i = chunkBegin(chunk); i < chunkBegin(chunk + 1); ++i) {
            parted[next[partOf[i]]++] = order[i];
        }
    });
    const auto partBegin = [&](int part) { return parted + placed[std::size_t(part) * std::size_t(chunks)]; };
    runInParallel(unmapped ? 0 : parts, [&](int part) {
        if (!KeySort::sortFilled(partBegin(part), part + 1 == parts ? parted + count : partBegin(part + 1), 0)) {
            unmapped = true;
        }
    });

    if (unmapped) {
        std::stable_sort(m_lines.begin(), m_lines.end(), [](const Line& a, const Line& b) {
            return asciiCompareNoCase(QStringView(a.text, a.size), QStringView(b.text, b.size)) < 0;
        });
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        m_lines[i] = {parted[i].text, parted[i].size};
    }
}

bool operator==(const ListLines& lines, const QStringList& texts)
{
    if (lines.size() != texts.size()) {
        return false;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.view(i) != texts[i]) {
            return false;
        }
    }
    return true;
}

int FindNextInList(const ListLines& lines, int selected, QStringView typed, QString& lastKey)
{
    const int count = int(lines.size());
    if (count == 0) {
        return -1;
    }
    if (selected < 0 || selected >= count) {
        selected = 0;
    }
    const QString key = asciiLower(typed);
    const auto hits = [&](int i) { return !key.isEmpty() && asciiLower(lines.view(i)).contains(key); };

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
    std::array<ListLineMatch, ScanParts> found;
    scanEveryRecordInParts(
        file,
        [&](int part, int number, const char* record) {
            if (trimmedField(line.view(record)) == wanted) {
                found[std::size_t(part)] = {number, QByteArray(record, size)};
            }
        },
        [&](int part) {
            if (found[std::size_t(part)].number > 0) {
                match = std::move(found[std::size_t(part)]);
            }
        });
}
