#pragma once

#include "common/core/recordlayout.h"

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

// A line format resolved against a record layout once (field indexes, decoded literals), then
// applied to the raw bytes of each record.
class ListLineFormat
{
public:
    ListLineFormat(const RecordLayout& layout, std::span<const LinePiece> pieces);

    const RecordLayout& layout() const { return *m_layout; }
    QString build(const char* record) const;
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
// record without a test). A record whose test or line raises FieldConversionError is skipped; a
// file failure propagates, and `lines` then keeps what was read before it.
void collectListLines(RecordFile& file, const ListLineFormat& line, const RecordFilter& accept, QStringList& lines);

// The one sort of a result list: ascending whole text, ASCII letters compared without case, every
// other character by its code.
void sortListLines(QStringList& lines);

// The find-next box. `selected` is the selected line (-1 for none, which selects line 0); `typed`
// is the search text as typed; `lastKey` is the form's remembered key. A new key tests line 0
// first; the same key again starts after the selected line; the walk wraps and ends on its start
// line. Returns the line selected afterwards: the hit, or the unchanged selection when no line
// holds the key (an empty key never hits). `lastKey` becomes the lowered key. An empty list
// returns -1 and keeps `lastKey` (its form shows the empty-list message instead).
int FindNextInList(const QStringList& lines, int selected, QStringView typed, QString& lastKey);

// The record behind a chosen line.
struct ListLineMatch {
    int number = 0;      // 1-based; 0 when no record gives the line
    QByteArray record;
};

// Scans the whole file, rebuilding each record's line, and keeps in `match` the LAST record whose
// trimmed line equals the trimmed chosen line. On a failure `match` keeps the last record found
// before it and the error propagates.
void FindRecordByListLine(RecordFile& file, const ListLineFormat& line, QStringView chosen, ListLineMatch& match);
