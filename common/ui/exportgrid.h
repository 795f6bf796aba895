#pragma once

#include "common/core/recordlayout.h"
#include "common/core/spreadsheet.h"
#include "common/core/textblock.h"

#include <QAbstractTableModel>
#include <QHash>

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <span>
#include <utility>
#include <vector>

// A value the column table cannot name as fields: computed from the raw bytes of one record.
// The fill calls it on several threads at once, for records of different parts of the file: it
// may read the record, the layout and constants (tables, function-local statics set once at their
// first use, such as a field index), but must not write anything shared, nor read a form or the
// platform layer, which the GUI thread may be changing meanwhile.
using CellFunction = QString (*)(const char* record, const RecordLayout& layout);

// What the grid fill puts into a data cell: the trimmed text of a field, optionally followed by
// one blank and the trimmed text of a second field (the blank stays when that one is empty), or
// a computed value.
struct CellSource {
    constexpr CellSource(const char* fieldName, const char* joinedName = nullptr)
        : field(fieldName), joined(joinedName) {}
    constexpr CellSource(CellFunction function) : compute(function) {}

    const char* field = nullptr;
    const char* joined = nullptr;
    CellFunction compute = nullptr;
};

enum class Editing { ReadOnly, Editable };

// How a fill ended: every record examined, an empty file (the grid untouched), or a file failure.
enum class GridFill { Filled, EmptyFile, Failed };

// One data column of an export grid and of the sheet written from it. Column 0, the running
// number "N.", is the same in every grid and is never exported, so the tables start at column 1.
struct ExportColumn {
    const char* name;        // "colCliente"
    const char* title;       // header on screen (UTF-8)
    int width;
    Editing editing;
    CellSource value;
    const char* exportTitle; // header cell written to the file (UTF-8)
    int exportWidth;
};

// The string grid of the exports: column 0 plus the data columns of the table.
// The cells of a row lie one after another in large blocks that never move, as the Windows-1252
// bytes the record file holds, with a small end offset per cell, so a grid of 400,000 rows holds
// no object per row or cell and the export copies the bytes as they are. A cell the user edits
// (or a computed value the code page cannot hold) is kept apart as text, and a sort only reorders
// row numbers. The export writes what the grid holds.
class ExportGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int DesignRows = 10;
    // headerData(column, Horizontal, ColumnNameRole) is the column's name, "colNum" for column 0.
    static constexpr int ColumnNameRole = Qt::UserRole;

    explicit ExportGridModel(std::span<const ExportColumn> columns, QObject* parent = nullptr);

    std::span<const ExportColumn> columns() const { return m_columns; }
    // Valid until the cell is set again or the grid is filled again.
    QStringView cell(int row, int column) const;
    // The same text, made anew.
    QString cellText(int row, int column) const;
    // What the export writes for the cell: its stored bytes, or its text when it is kept apart.
    // It only reads, so the export's threads may ask at once.
    SpreadsheetText exportCell(int row, int column) const;
    void setCell(int row, int column, QStringView text);
    // Puts the rows in a new order: row i becomes the old row order[i], every cell moving with
    // its row (edits included). `order` is a permutation of the rows.
    void reorderRows(std::span<const int> order);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // ExportGridFill changes the rows inside one model reset instead of signalling each row.
    friend GridFill ExportGridFill(ExportGridModel&, const QString&, const RecordLayout&,
                                   const std::function<bool(const char*)>&);
    // The rows one thread of a fill builds, in blocks of its own (exportgrid.cpp).
    class FillPart;

    // Arrays a fill sets element by element from several threads: sized without being cleared.
    template <typename T>
    struct UnclearedAllocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = UnclearedAllocator<U>;
        };
        template <typename U>
        void construct(U* at) noexcept
        {
            ::new (static_cast<void*>(at)) U;
        }
        template <typename U, typename... Args>
        void construct(U* at, Args&&... args)
        {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    };
    template <typename T>
    using Uncleared = std::vector<T, UnclearedAllocator<T>>;

    // Room before a row's cells for its running number, written when the fill knows it.
    static constexpr std::size_t NumberRoom = 10;

    // `count` rows of empty cells.
    void assignEmpty(int count);
    // `count` rows whose cells are not set yet, for the parts of a fill to place their rows in.
    void prepareFill(int count);
    // Places row `row` in `part`'s blocks: the bytes of columns 1..N one after another and the end
    // of each cell in them (the entry of column 0 being 0). Rows of other parts may be placed at
    // the same time.
    void placeRow(FillPart& part, int row, std::string_view bytes, std::span<const quint16> ends);
    // Takes over the rows of `part`, moved down to start at row `first`, with their blocks and
    // their cells kept as text, and gives them their running numbers.
    void adoptRows(FillPart& part, int first);
    // Ends a fill that took `taken` rows: `rows` rows remain, those after the taken ones empty.
    void endFill(int taken, int rows);
    quint64 cellKey(int row, int column) const;
    QByteArrayView storedBytes(int row, int column) const;

    std::span<const ExportColumn> m_columns;
    int m_columnCount;
    std::vector<TextBlock> m_blocks;
    Uncleared<const char*> m_rowBytes;       // where each stored row's cells start; null when empty
    Uncleared<quint16> m_ends;               // end of each cell in its row, stored row by stored row
    std::vector<int> m_order;                // the stored row shown at each row
    QHash<quint64, QString> m_texts;         // the cells kept as text, by stored row and column
    // The texts cell() has decoded, so that the views it returns stay valid.
    mutable QHash<quint64, QString> m_decoded;
};

// The records a FILTER fill takes: true for the raw bytes of a record that passes the screen's
// test. A test (or a computed cell) that cannot convert a field raises FieldConversionError
// (common/core/recordscan.h): that record gets no row and the fill goes on.
// The test is one object that the fill calls on several threads at once, one call per record.
// What it compares with (the year the sale card shows, the calendar's day, today's date) is read
// when the test is made, on the GUI thread, and captured by value; the call itself reads only the
// record, the layout, its captures and constants, and changes nothing, its captures included.
using RecordTest = std::function<bool(const char* record)>;

// Fills the grid from the record file at `path` (opened, created when missing, and closed again on
// every path). Without a test (mode ALL) every record becomes a row, the row count being set to
// the number of records first; with a test (mode FILTER) a row is added for each record that
// passes. Column 0 holds the running number of the taken records. An empty file leaves the grid
// as it was (its design rows). A damaged record is skipped (in mode ALL the rows then end with the
// last record taken). A file failure ends the fill silently with the rows filled so far (in mode
// ALL the rows not reached stay empty).
GridFill ExportGridFill(ExportGridModel& grid, const QString& path, const RecordLayout& layout,
                        const RecordTest& test = {});

// Sorts every row of the grid by the text of `column`, without regard to letter case, the other
// cells moving with their rows; equal keys end in the order of stringGridSortOrder
// (common/core/gridsort.h), which is not file order.
void StringGridSort(ExportGridModel& grid, int column);
// StringGridSort decodes the keys in runs of this many rows, each run a task of its own.
inline constexpr int StringGridSortRunRows = 16384;
