#pragma once

#include "common/core/recordlayout.h"
#include "common/core/textblock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <span>
#include <string>
#include <vector>

class RecordFile;

// The result lists of the search and list forms: fixed-width lines built from record fields,
// the criteria that pick the records, the one sort of the lines, the find-next box and the way a
// chosen line leads back to its record. Every case fold here touches the ASCII letters A to Z
// only; accented letters are compared by their code.

// One column of a result line: the trimmed value followed by blanks and cut to exactly `width`
// characters.
QString FixedWidthStr(QStringView value, int width);

// One piece of a result line, as the line tables of the archives list them.
struct LinePiece {
    enum class Kind { Literal, Column, Free };
    Kind kind;
    const char* text;               // Literal: the UTF-8 text; Column and Free: the field name
    int width = 0;                  // Column: the exact width
    const char* joined = nullptr;   // Column: a second field joined to the first by one blank
};

constexpr LinePiece literalPiece(const char* text)
{
    return {LinePiece::Kind::Literal, text};
}
// FixedWidthStr of the field.
constexpr LinePiece columnPiece(const char* field, int width)
{
    return {LinePiece::Kind::Column, field, width};
}
// Trim(first) + " " + Trim(second), padded and cut as a whole (not trimmed again, so an empty
// first field leaves a leading blank).
constexpr LinePiece joinedPiece(const char* first, const char* second, int width)
{
    return {LinePiece::Kind::Column, first, width, second};
}
// The trimmed field, not padded: the free end of a line.
constexpr LinePiece freePiece(const char* field)
{
    return {LinePiece::Kind::Free, field};
}

// The lines of a result list, their texts written one after another into large blocks that
// never move, each line a pointer and a length: a list of a whole archive makes a few allocations
// for its texts rather than one a line, and the sort moves those small entries, never the texts.
// It holds the lines in list order; sort() puts them in the order every result list shows.
class ListLines
{
public:
    ListLines() = default;
    ListLines(const QStringList& lines);
    ListLines(ListLines&&) noexcept = default;
    ListLines& operator=(ListLines&&) noexcept = default;

    qsizetype size() const { return qsizetype(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    QStringView view(qsizetype i) const { return QStringView(m_lines[std::size_t(i)].text, m_lines[std::size_t(i)].size); }
    QString at(qsizetype i) const { return view(i).toString(); }
    QStringList toStringList() const;

    void append(QStringView line);
    // Appends the lines of `other`, which hands over its texts and is left empty.
    void append(ListLines&& other);
    // One more line, written by write(begin), which puts at most `room` characters from `begin` on
    // and returns their end.
    template <typename Write>
    void appendWritten(qsizetype room, Write write)
    {
        char16_t* const begin = roomFor(room);
        keep(begin, write(begin));
    }
    // Room in the line index for `lines` more lines.
    void reserve(qsizetype lines) { m_lines.reserve(m_lines.size() + std::size_t(lines)); }
    void clear();

    // The one sort of a result list: ascending whole text, ASCII letters compared without case,
    // every other character by its code; lines equal by that keep their order.
    void sort();

    class const_iterator
    {
    public:
        using value_type = QString;
        using difference_type = qsizetype;
        const_iterator(const ListLines* lines, qsizetype at) : m_list(lines), m_at(at) {}
        QString operator*() const { return m_list->at(m_at); }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }

    private:
        const ListLines* m_list;
        qsizetype m_at;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    friend bool operator==(const ListLines& lines, const QStringList& texts);

private:
    struct Line {
        const char16_t* text;
        qsizetype size;
    };

    char16_t* roomFor(qsizetype room);
    void keep(const char16_t* begin, const char16_t* end);

    std::vector<TextBlock> m_blocks;
    char16_t* m_free = nullptr;   // the unused room of the last block
    qsizetype m_freeSize = 0;
    std::vector<Line> m_lines;
};

// A line format resolved against a record layout once (field indexes, decoded literals), then
// applied to the raw bytes of each record.
class ListLineFormat
{
public:
    ListLineFormat(const RecordLayout& layout, std::span<const LinePiece> pieces);

    const RecordLayout& layout() const { return *m_layout; }
    QString build(const char* record) const;
    // The line of the record at `record`, valid until the next view or build on this thread.
    QStringView view(const char* record) const;
    // Appends the line of the record at `record` to `lines`, written straight into their text.
    void appendTo(const char* record, ListLines& lines) const;
    // Asks the memory for the fields of the line of the record at `record`, ahead of its build; the
    // address need not hold a record (a prefetch never faults).
    void prefetch(const char* record) const;

private:
    struct Step {
        std::u16string literal;
        int field = -1;
        int joined = -1;
        int width = 0;      // 0: the free end
    };

    // Writes the line at `out`, which has room for m_reserve characters, and returns its end.
    char16_t* write(const char* record, char16_t* out) const;

    const RecordLayout* m_layout;
    std::vector<Step> m_steps;
    int m_reserve = 0;
};

// Whether a record goes into a list, from its raw bytes. A test that cannot convert a field it
// needs raises FieldConversionError (common/core/recordscan.h): that record is left out and the
// listing goes on.
using RecordFilter = std::function<bool(const char* record)>;

// The ten criteria of a search form. k is the number of criteria whose trimmed text is not empty.
// A criterion hits a record when its text, as typed (untrimmed), occurs in the field's stored
// text, ASCII case ignored; an empty criterion never hits. A record passes when at least k
// criteria hit: an AND of the filled criteria, and every record when all are blank. A criterion
// of blanks only is not counted in k but still hits a field that holds that run of blanks.
class CriteriaQuery
{
public:
    // `fields` and `texts` pair up by position.
    CriteriaQuery(const RecordLayout& layout, std::span<const char* const> fields, const QStringList& texts);

    int filled() const { return m_filled; }
    bool matches(const char* record) const;

private:
    struct Criterion {
        int field;
        QString lowered;
    };

    const RecordLayout* m_layout;
    std::vector<Criterion> m_criteria; // the non-empty ones
    int m_filled = 0;
};

// Appends to `lines`, in file order, the line of every record of `file` that `accept` takes (every
// record without a test). A large file is read by a few threads at once, so `accept` may run on
// several threads together and must only read. A record whose test or line raises
// FieldConversionError is skipped; a file failure propagates, and `lines` then keeps what was read
// before it.
void collectListLines(RecordFile& file, const ListLineFormat& line, const RecordFilter& accept, ListLines& lines);

// The find-next box. `selected` is the selected line (-1 for none, which selects line 0); `typed`
// is the search text as typed; `lastKey` is the form's remembered key. A new key tests line 0
// first; the same key again starts after the selected line; the walk wraps and ends on its start
// line. Returns the line selected afterwards: the hit, or the unchanged selection when no line
// holds the key (an empty key never hits). `lastKey` becomes the lowered key. An empty list
// returns -1 and keeps `lastKey` (its form shows the empty-list message instead).
int FindNextInList(const ListLines& lines, int selected, QStringView typed, QString& lastKey);

// The record behind a chosen line.
struct ListLineMatch {
    int number = 0;      // 1-based; 0 when no record gives the line
    QByteArray record;
};

// Scans the whole file, rebuilding each record's line, and keeps in `match` the LAST record whose
// trimmed line equals the trimmed chosen line. On a failure `match` keeps the last record found
// before it and the error propagates.
void FindRecordByListLine(RecordFile& file, const ListLineFormat& line, QStringView chosen, ListLineMatch& match);
