#pragma once

#include "common/core/recordlayout.h"
#include "common/core/spreadsheet.h"
#include "common/core/textblock.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <QHash>

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <span>
#include <utility>
#include <vector>

class CommandButton;
class QComboBox;
class QIODevice;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableView;
struct HelpText;

// A value the column table cannot name as fields: computed from the raw bytes of one record.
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

// Writes data columns 1..N of every grid row as the spreadsheet document of sheet `sheetName`.
// Throws SpreadsheetWriteError when the device refuses the bytes.
void writeGridSpreadsheet(QIODevice& out, const ExportGridModel& grid, QStringView sheetName);

// The export button: asks before writing, writes the grid to the data folder + `fileName`
// (replacing it through a checked write), offers to open it on the desktop; any failure ends in
// the export-failure box and leaves the previous file untouched.
void SpreadsheetExport(QWidget* owner, const ExportGridModel& grid, const QString& fileName,
                       const QString& sheetName);

// One list of a selection panel (the summaries' day and month): its name and its items, in the
// order shown. The screen's test receives the position chosen, never the item's text.
struct SelectionList {
    const char* name;                      // "cboSelezione"
    std::span<const char* const> items;    // UTF-8
};

// The selection panel `panAnno` in front of the grid: the prompt `lblApri`, the lists, the label
// `lblAnno` (set by the opener), `btnVisualizza` "Visualizza" and the exit and help pictures
// `icoGuida` and `icoEsci`.
struct SelectionPanel {
    const char* prompt;                    // UTF-8
    std::span<const SelectionList> lists;
};

// What an export window fixes: its caption, its grid table, where the records come from and
// which it takes, the file and sheet it writes and its help. Strings are UTF-8. Each is a static
// table of its window's unit and outlives every window made from it.
struct ExportScreen {
    const char* objectName;   // "frmExpClienti"
    const char* caption;
    std::span<const ExportColumn> columns;
    const RecordLayout& (*layout)();
    // The record file read by the fill; nullptr for a window that reads its own (recordPath()).
    QString (*recordPath)();
    // nullptr: mode ALL; otherwise the test of mode FILTER, made for the positions chosen in the
    // selection panel's lists (none without a panel). A window may make its own (recordTest()).
    RecordTest (*filter)(std::span<const int> chosen);
    const char* fileName;     // "Clienti.xls", in the data folder
    const char* sheetName;
    HelpText (*help)();
    // With a panel the grid is filled by its "Visualizza"; without one, when the window is shown.
    const SelectionPanel* selection = nullptr;
    // The column StringGridSort orders the rows by after a fill that examined every record; -1
    // keeps file order.
    int sortColumn = -1;
    // A window of fixed size without title-bar buttons that Esc does not close: its exit
    // pictures are the only way out (the sales summaries).
    bool exitPicturesOnly = false;
};

// The window every export and summary shares: the grid page `panContainer` (the grid
// `grdRecords`, the command buttons `cmdEsporta`, `cmdGuida` and `cmdEsci` and the hint strip
// `panInfo`) and, for screens that choose first, the selection panel `panAnno` in front of it.
class ExportForm : public QDialog
{
    Q_OBJECT

public:
    ExportForm(QWidget* owner, const ExportScreen& screen);

    ExportGridModel& records() { return *m_records; }

    QWidget* panContainer;
    QWidget* panAnno = nullptr;
    QLabel* lblAnno = nullptr;
    QPushButton* btnVisualizza = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The file the fill reads and the test it applies for the chosen positions: the screen's, or
    // what the window's opener handed over (a summary of the year the sale card has open).
    virtual QString recordPath() const;
    virtual RecordTest recordTest(std::span<const int> chosen) const;

    QTableView* grdRecords;
    CommandButton* cmdEsporta;
    CommandButton* cmdGuida;
    CommandButton* cmdEsci;
    QLabel* panInfo;

private:
    QWidget* makeSelectionPanel(const SelectionPanel& selection);
    // ExportGridFill of the screen's file for the chosen positions, then the screen's sort after a
    // complete pass.
    GridFill fillGrid();
    void btnVisualizzaClick();
    void cmdEsportaClick();
    void cmdGuidaClick();

    const ExportScreen& m_screen;
    ExportGridModel* m_records;
    std::vector<QComboBox*> m_lists;
    bool m_filled = false;
};
