/*
 * Holds an export grid's rows as packed code-page bytes and fills them from a record file in
 * parallel parts. ExportGridFill resolves each column's fields once. Each scan part builds every
 * accepted record's row in its RowBuilder and copies it into the part's own blocks, from the grid
 * row of its first record on. As parts are taken over in file order, adoptRows closes the gaps,
 * writes the running numbers and takes over the blocks and kept texts. Cells are read through
 * m_order, so a sort changes only indexes. Edits and computed values the code page cannot hold
 * live in m_texts, keyed by stored row and column, and override the bytes.
 */
#include "common/ui/exportgrid.h"

#include "common/core/gridsort.h"
#include "common/core/parallel.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/core/recordscan.h"
#include "common/core/win1252.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>
#include <string>

namespace {

// Where the fields of one column's value lie in a record (offset and capacity), looked up once
// per fill.
struct ResolvedField {
    // -1 marks a column with no such field; buildRow tests the joined field's offset against it.
    int offset = -1;
    int capacity = 0;
};

struct ResolvedColumn {
    ResolvedField field;
    ResolvedField joined;
    CellFunction compute = nullptr;
};

std::vector<ResolvedColumn> resolve(std::span<const ExportColumn> columns, const RecordLayout& layout)
{
    std::vector<ResolvedColumn> resolved;
    resolved.reserve(columns.size());
    for (const ExportColumn& column : columns) {
        const CellSource& value = column.value;
        const auto where = [&layout](const char* name) {
            return name ? ResolvedField{layout.offset(layout.require(name)), layout.capacity(layout.require(name))}
                        : ResolvedField{};
        };
        // A computed column's resolved fields go unused, because buildRow checks compute first.
        resolved.push_back({where(value.field), where(value.joined), value.compute});
    }
    return resolved;
}

// A row's cells built one after another before the row is stored, so that a damaged record leaves
// no half row behind: the stored bytes of the fields, and apart the computed values the code page
// cannot hold.
class RowBuilder
{
public:
    // One end per grid column, column 0 included.
    explicit RowBuilder(int columnCount) : m_ends(std::size_t(columnCount)) {}

    void start()
    {
        m_used = 0;
        m_texts.clear();
    }
    // Records the running byte count as the end of `column`; a cell's bytes run from the previous
    // column's end to its own.
    void endCell(int column) { m_ends[std::size_t(column)] = quint16(m_used); }

    void append(QByteArrayView bytes)
    {
        std::memcpy(room(std::size_t(bytes.size())), bytes.data(), std::size_t(bytes.size()));
        m_used += std::size_t(bytes.size());
    }

    void appendField(const char* record, ResolvedField field)
    {
        append(FieldCodec::trimmedBytes(record + field.offset, field.capacity));
    }

    // A computed value: its bytes when they decode to it again, otherwise kept as text.
    void appendComputed(int column, const QString& value)
    {
        // Latin-1 characters outside the C1 block are their own byte.
        if (std::all_of(value.begin(), value.end(), [](QChar c) {
                return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
            })) {
            char* out = room(std::size_t(value.size()));
            for (const QChar c : value) {
                *out++ = char(c.unicode());
            }
            m_used += std::size_t(value.size());
            return;
        }
        // Other characters go through the code page. When the round trip does not give back the
        // same text, the cell gets no bytes and the text is kept apart, to end up in the grid's
        // m_texts.
        const QByteArray bytes = Win1252::encode(value);
        if (Win1252::decode(bytes) == value) {
            append(bytes);
        } else {
            m_texts.emplace_back(column, value);
        }
    }

    // These views point into the builder's buffer and hold only until the next start or append,
    // which is why placeRow copies them out.
    std::string_view bytes() const { return {m_bytes.data(), m_used}; }
    std::span<const quint16> ends() const { return m_ends; }
    std::span<const std::pair<int, QString>> texts() const { return m_texts; }

private:
    char* room(std::size_t bytes)
    {
        if (m_used + bytes > m_bytes.size()) {
            // Doubling keeps appends amortized, and a piece bigger than the doubled size still
            // fits in one step: with size 4096, 3000 used and 10000 needed, the new size is
            // max(8192, 13000) = 13000.
            m_bytes.resize(std::max(2 * m_bytes.size(), m_used + bytes));
        }
        return m_bytes.data() + m_used;
    }

    std::vector<char> m_bytes = std::vector<char>(4096);
    std::size_t m_used = 0;
    std::vector<quint16> m_ends;
    std::vector<std::pair<int, QString>> m_texts;
};

// The cells of columns 1..N of a record's row; column 0, the running number, is given when the
// fill knows it.
void buildRow(RowBuilder& row, std::span<const ResolvedColumn> columns, const char* record, const RecordLayout& layout)
{
    row.start();
    // Column 0 ends at byte 0 because adoptRows writes the running number in front of the row's
    // bytes, not inside them.
    row.endCell(0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const ResolvedColumn& column = columns[c];
        if (column.compute) {
            row.appendComputed(int(c) + 1, column.compute(record, layout));
        } else {
            row.appendField(record, column.field);
            // A joined field follows the main one after a single space, in the same cell.
            if (column.joined.offset >= 0) {
                row.append(" ");
                row.appendField(record, column.joined);
            }
        }
        row.endCell(int(c) + 1);
    }
}

// Counts the digits of a positive number: 100 goes to 10 and then to 1, giving 3. This matches the
// length std::to_chars writes in adoptRows, which storedBytes relies on.
int decimalDigits(int number)
{
    int digits = 1;
    for (; number >= 10; number /= 10) {
        ++digits;
    }
    return digits;
}

} // namespace

class ExportGridModel::FillPart
{
public:
    explicit FillPart(int columnCount) : builder(columnCount) {}

    // Room for `bytes` bytes in the part's blocks.
    char* place(std::size_t bytes)
    {
        // A row never spans two blocks: when the request does not fit, the rest of the current
        // block is left unused and a new block is made for the request.
        if (bytes > m_free) {
            blocks.push_back(TextBlock::make(bytes));
            m_next = blocks.back().get();
            m_free = blocks.back().size();
        }
        char* const at = m_next;
        m_next += bytes;
        m_free -= bytes;
        return at;
    }

    RowBuilder builder;
    bool started = false;
    int first = 0;                                   // the grid row its first row is placed at
    int count = 0;                                   // the rows placed
    std::vector<TextBlock> blocks;
    std::vector<std::pair<quint64, QString>> texts;  // by its own row and column

private:
    char* m_next = nullptr;
    std::size_t m_free = 0;
};

ExportGridModel::ExportGridModel(std::span<const ExportColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
    , m_columnCount(int(columns.size()) + 1)
{
    // Before any fill the grid shows DesignRows rows whose row bytes are null, so every cell reads
    // empty.
    assignEmpty(DesignRows);
}

quint64 ExportGridModel::cellKey(int row, int column) const
{
    // Keys use the stored row, not the displayed one, so kept texts and cached decodings stay with
    // their cells through reorderRows. For example, stored row 2 of a grid with 5 columns, column
    // 3, gives 2*5+3 = 13.
    return quint64(m_order[std::size_t(row)]) * quint64(m_columnCount) + quint64(column);
}

QByteArrayView ExportGridModel::storedBytes(int row, int column) const
{
    const auto stored = std::size_t(m_order[std::size_t(row)]);
    const char* const bytes = m_rowBytes[stored];
    // A row with no placed bytes shows empty cells; this covers design rows and rows a failed fill
    // did not reach.
    if (!bytes) {
        return {};
    }
    // A stored row's running number is its place among the stored rows, written just before its cells.
    if (column == 0) {
        const int digits = decimalDigits(int(stored) + 1);
        return QByteArrayView(bytes - digits, digits);
    }
    const quint16* ends = m_ends.data() + stored * std::size_t(m_columnCount);
    // Cell c spans ends[c-1] to ends[c]; with ends 0,4,4,9, column 2 is empty and column 3 holds
    // five bytes.
    return QByteArrayView(bytes + ends[column - 1], ends[column] - ends[column - 1]);
}

SpreadsheetText ExportGridModel::exportCell(int row, int column) const
{
    // Skips the hash lookup in the common case of a grid with no edits and no kept texts.
    if (!m_texts.isEmpty()) {
        const auto kept = m_texts.constFind(cellKey(row, column));
        if (kept != m_texts.cend()) {
            return QStringView(*kept);
        }
    }
    return storedBytes(row, column);
}

QString ExportGridModel::cellText(int row, int column) const
{
    const SpreadsheetText text = exportCell(row, column);
    return text.encoded ? Win1252::decode(text.bytes) : text.text.toString();
}

QStringView ExportGridModel::cell(int row, int column) const
{
    const SpreadsheetText text = exportCell(row, column);
    if (!text.encoded) {
        return text.text;
    }
    // A moved QString keeps its characters where they are, so earlier views survive a rehash.
    const quint64 key = cellKey(row, column);
    auto decoded = m_decoded.find(key);
    if (decoded == m_decoded.end()) {
        decoded = m_decoded.insert(key, Win1252::decode(text.bytes));
    }
    return *decoded;
}

void ExportGridModel::setCell(int row, int column, QStringView text)
{
    const quint64 key = cellKey(row, column);
    // The edit overrides the stored bytes in exportCell, and the cached decoding of the old bytes
    // is dropped so that cell() returns the edit.
    m_texts.insert(key, text.toString());
    m_decoded.remove(key);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

void ExportGridModel::reorderRows(std::span<const int> order)
{
    // order[i] is the displayed row that moves to position i. Only m_order changes, so bytes, ends
    // and keyed texts stay where they are.
    Q_ASSERT(order.size() == m_order.size());
    beginResetModel();
    std::vector<int> rows;
    rows.reserve(m_order.size());
    for (const int old : order) {
        rows.push_back(m_order[std::size_t(old)]);
    }
    m_order = std::move(rows);
    endResetModel();
}

void ExportGridModel::assignEmpty(int count)
{
    m_blocks.clear();
    m_texts.clear();
    m_decoded.clear();
    m_rowBytes.assign(std::size_t(count), nullptr);
    m_ends.assign(std::size_t(count) * std::size_t(m_columnCount), 0);
    m_order.resize(std::size_t(count));
    std::iota(m_order.begin(), m_order.end(), 0);
}

void ExportGridModel::prepareFill(int count)
{
    m_blocks.clear();
    m_texts.clear();
    m_decoded.clear();
    // m_order stays empty until endFill, so no row is visible while the reset is open.
    m_order.clear();
    m_rowBytes.clear();
    m_rowBytes.resize(std::size_t(count));
    m_ends.clear();
    m_ends.resize(std::size_t(count) * std::size_t(m_columnCount));
}

void ExportGridModel::placeRow(FillPart& part, int row, std::string_view bytes, std::span<const quint16> ends)
{
    Q_ASSERT(int(ends.size()) == m_columnCount);
    // NumberRoom bytes are reserved before the cells for the running number, which adoptRows
    // writes once the row's final place is known.
    char* const at = part.place(NumberRoom + bytes.size()) + NumberRoom;
    std::copy(bytes.begin(), bytes.end(), at);
    m_rowBytes[std::size_t(row)] = at;
    std::copy(ends.begin(), ends.end(), m_ends.begin() + std::ptrdiff_t(std::size_t(row) * std::size_t(m_columnCount)));
}

void ExportGridModel::adoptRows(FillPart& part, int first)
{
    const auto columns = std::size_t(m_columnCount);
    const auto from = std::size_t(part.first);
    const auto count = std::size_t(part.count);
    if (part.first != first) {
        // Rows the earlier parts did not take (skipped or filtered out) leave a gap to close.
        std::copy_n(m_rowBytes.begin() + std::ptrdiff_t(from), count, m_rowBytes.begin() + first);
        std::copy_n(m_ends.begin() + std::ptrdiff_t(from * columns), count * columns,
                    m_ends.begin() + std::ptrdiff_t(std::size_t(first) * columns));
    }
    // The running number is written right-aligned against the cells, so storedBytes finds it as
    // the last digits before the row pointer. For example, stored row 41 gets "42" in the two
    // bytes in front of it.
    for (std::size_t i = 0; i < count; ++i) {
        char number[NumberRoom];
        const std::size_t row = std::size_t(first) + i;
        const char* const end = std::to_chars(number, number + NumberRoom, int(row) + 1).ptr;
        char* const cells = const_cast<char*>(m_rowBytes[row]);
        std::copy(static_cast<const char*>(number), end, cells - (end - number));
    }
    // Part keys count from the part's own row 0, so adding first * columns moves them to the final
    // row. Part row 2, column 3 with 5 columns and first 40 gives 40*5 + 13 = 213.
    for (auto& [key, text] : part.texts) {
        m_texts.insert(quint64(first) * quint64(columns) + key, std::move(text));
    }
    // The grid takes over the part's blocks, which hold the bytes every adopted row points into.
    std::move(part.blocks.begin(), part.blocks.end(), std::back_inserter(m_blocks));
    part.blocks.clear();
}

void ExportGridModel::endFill(int taken, int rows)
{
    // Entries from taken up to rows are cleared, which drops pointers into blocks of parts never
    // adopted. The display order becomes file order again.
    m_rowBytes.resize(std::size_t(rows));
    m_ends.resize(std::size_t(rows) * std::size_t(m_columnCount));
    std::fill(m_rowBytes.begin() + taken, m_rowBytes.end(), nullptr);
    std::fill(m_ends.begin() + std::ptrdiff_t(std::size_t(taken) * std::size_t(m_columnCount)), m_ends.end(), 0);
    m_order.resize(std::size_t(rows));
    std::iota(m_order.begin(), m_order.end(), 0);
}

int ExportGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int ExportGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant ExportGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return QVariant();
    }
    return cellText(index.row(), index.column());
}

bool ExportGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only an EditRole change on a column that flags marks as editable changes a cell.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    setCell(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags ExportGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Column 0, the running number, is never editable.
    const bool editable = index.column() > 0
        && m_columns[std::size_t(index.column() - 1)].editing == Editing::Editable;
    return editable ? flags | Qt::ItemIsEditable : flags;
}

QVariant ExportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        return section == 0 ? QStringLiteral("N.") : QString::fromUtf8(m_columns[std::size_t(section - 1)].title);
    }
    if (role == ColumnNameRole) {
        // ColumnNameRole gives each column's object name, with colNum for the running number.
        return section == 0 ? QStringLiteral("colNum") : QString::fromLatin1(m_columns[std::size_t(section - 1)].name);
    }
    return QVariant();
}

GridFill ExportGridFill(ExportGridModel& grid, const QString& path, const RecordLayout& layout, const RecordTest& test)
{
    using FillPart = ExportGridModel::FillPart;
    const std::vector<ResolvedColumn> columns = resolve(grid.columns(), layout);
    const int columnCount = grid.columnCount();
    // The result also stays EmptyFile when the file has no records; the grid then keeps its
    // previous rows.
    GridFill result = GridFill::EmptyFile;
    // The reset spans the whole fill, and endResetModel is still reached after a std::exception,
    // because the outer catch takes it.
    grid.beginResetModel();
    try {
        RecordFile file(path, layout);
        const int count = file.count();
        if (count > 0) {
            grid.prepareFill(count);
            std::vector<FillPart> parts;
            // One FillPart per part index the scan callbacks receive.
            parts.reserve(ScanParts);
            for (int i = 0; i < ScanParts; ++i) {
                parts.emplace_back(columnCount);
            }
            int taken = 0;
            try {
                // Each part places its rows from the grid row of its first record on, so that the
                // parts never meet; the rows move down to close the gaps as the parts are taken
                // over in file order.
                scanEveryRecordInParts(
                    file,
                    [&](int index, int number, const char* record) {
                        FillPart& part = parts[std::size_t(index)];
                        if (!part.started) {
                            part.started = true;
                            // Record numbers count from 1, so a part starting at record 11 places
                            // its rows from grid row 10.
                            part.first = number - 1;
                        }
                        // A filtered-out record still starts its part, so the part's first grid
                        // row stays tied to its first record.
                        if (test && !test(record)) {
                            return;
                        }
                        RowBuilder& row = part.builder;
                        buildRow(row, columns, record, layout);
                        grid.placeRow(part, part.first + part.count, row.bytes(), row.ends());
                        for (const auto& [column, text] : row.texts()) {
                            // Kept texts are keyed by the part's own row count; adoptRows shifts
                            // them to the final row.
                            part.texts.emplace_back(quint64(part.count) * quint64(columnCount) + quint64(column), text);
                        }
                        ++part.count;
                    },
                    [&](int index) {
                        grid.adoptRows(parts[std::size_t(index)], taken);
                        taken += parts[std::size_t(index)].count;
                    });
            } catch (...) {
                // Mode ALL keeps its rows, those not reached empty.
                grid.endFill(taken, test ? taken : count);
                throw;
            }
            // A damaged record gives no row: the rows end with the last one taken.
            grid.endFill(taken, taken);
            result = GridFill::Filled;
        }
        // Closing inside the try means a failed close also ends as Failed.
        file.close();
    } catch (const std::exception&) {
        // The grid keeps what was read so far; the file's destructor closes it.
        result = GridFill::Failed;
    }
    grid.endResetModel();
    return result;
}

void StringGridSort(ExportGridModel& grid, int column)
{
    // The keys are decoded from the stored bytes by a few threads, each run of rows into a buffer
    // of its own that stays where it is once the run is done.
    const int rows = grid.rowCount();
    // Rows are split into runs of StringGridSortRunRows, rounded up: 2500 rows with runs of 1000
    // give 3 runs, the last holding 500.
    const int runs = (rows + StringGridSortRunRows - 1) / StringGridSortRunRows;
    std::vector<std::u16string> texts(static_cast<std::size_t>(runs));
    std::vector<QStringView> keys(static_cast<std::size_t>(rows));
    runInParallel(runs, [&](int run) {
        const int first = run * StringGridSortRunRows;
        const int end = std::min(rows, first + StringGridSortRunRows);
        std::u16string& buffer = texts[std::size_t(run)];
        std::vector<std::size_t> ends;
        ends.reserve(std::size_t(end - first));
        for (int row = first; row < end; ++row) {
            const SpreadsheetText text = grid.exportCell(row, column);
            if (text.encoded) {
                const std::size_t begin = buffer.size();
                buffer.resize(begin + std::size_t(text.bytes.size()));
                Win1252::decodeTo(text.bytes, buffer.data() + begin);
            } else {
                buffer.append(reinterpret_cast<const char16_t*>(text.text.data()), std::size_t(text.text.size()));
            }
            ends.push_back(buffer.size());
        }
        // Views are made only once the run's buffer has stopped growing, since each resize may
        // move its characters; until then ends hold offsets.
        std::size_t begin = 0;
        for (int row = first; row < end; ++row) {
            const std::size_t keyEnd = ends[std::size_t(row - first)];
            // Each run writes only its own range of keys and its own buffer, so the runs share
            // nothing they write.
            keys[std::size_t(row)] = QStringView(buffer.data() + begin, qsizetype(keyEnd - begin));
            begin = keyEnd;
        }
    });
    // stringGridSortOrder returns positions into keys, which match displayed rows, as reorderRows
    // expects.
    grid.reorderRows(stringGridSortOrder(keys));
}
