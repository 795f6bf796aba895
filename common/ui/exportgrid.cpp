#include "common/ui/exportgrid.h"

#include "common/core/checkedwrite.h"
#include "common/core/gridsort.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/core/recordscan.h"
#include "common/core/spreadsheet.h"
#include "common/core/win1252.h"
#include "common/ui/commandbutton.h"
#include "common/ui/editconventions.h"
#include "common/ui/helptexts.h"
#include "common/ui/openurl.h"
#include "common/ui/platform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>
#include <string>

namespace {

constexpr int NumberWidth = 60;
constexpr int RowHeight = 21;

const char* const AskText =
    "L'esportazione dei dati in Excel pu\u00f2 richiedere diversi minuti a seconda del numero di schede "
    "presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?";
const char* const DoneText =
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?";
const char* const FailedText =
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia "
    "gi\u00e0 aperto.";

constexpr HintEntry Hints[] = {
    {"cmdEsporta", "Esporta l'archivio in formato Microsoft Excel."},
    {"cmdGuida", "Visualizza la pagina della guida sensibile al contesto."},
    {"cmdEsci", "Esci da questo ambiente di lavoro."},
};

// Where the fields of one column's value lie in a record (offset and capacity), looked up once
// per fill.
struct ResolvedField {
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
    explicit RowBuilder(int columnCount) : m_ends(std::size_t(columnCount)) {}

    void start()
    {
        m_used = 0;
        m_texts.clear();
    }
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

    void appendNumber(int value)
    {
        char* const at = room(16);
        m_used += std::size_t(std::to_chars(at, at + 16, value).ptr - at);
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
        const QByteArray bytes = Win1252::encode(value);
        if (Win1252::decode(bytes) == value) {
            append(bytes);
        } else {
            m_texts.emplace_back(column, value);
        }
    }

    std::string_view bytes() const { return {m_bytes.data(), m_used}; }
    std::span<const quint16> ends() const { return m_ends; }
    std::span<const std::pair<int, QString>> texts() const { return m_texts; }

private:
    char* room(std::size_t bytes)
    {
        if (m_used + bytes > m_bytes.size()) {
            m_bytes.resize(std::max(2 * m_bytes.size(), m_used + bytes));
        }
        return m_bytes.data() + m_used;
    }

    std::vector<char> m_bytes = std::vector<char>(4096);
    std::size_t m_used = 0;
    std::vector<quint16> m_ends;
    std::vector<std::pair<int, QString>> m_texts;
};

void buildRow(RowBuilder& row, int number, std::span<const ResolvedColumn> columns, const char* record,
              const RecordLayout& layout)
{
    row.start();
    row.appendNumber(number);
    row.endCell(0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const ResolvedColumn& column = columns[c];
        if (column.compute) {
            row.appendComputed(int(c) + 1, column.compute(record, layout));
        } else {
            row.appendField(record, column.field);
            if (column.joined.offset >= 0) {
                row.append(" ");
                row.appendField(record, column.joined);
            }
        }
        row.endCell(int(c) + 1);
    }
}

CommandButton* makeCommand(const char* name, const QString& words, QWidget* parent)
{
    auto* button = new CommandButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(words);
    return button;
}

} // namespace

ExportGridModel::ExportGridModel(std::span<const ExportColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
    , m_columnCount(int(columns.size()) + 1)
{
    assignEmpty(DesignRows);
}

quint64 ExportGridModel::cellKey(int row, int column) const
{
    return quint64(m_order[std::size_t(row)]) * quint64(m_columnCount) + quint64(column);
}

QByteArrayView ExportGridModel::storedBytes(int row, int column) const
{
    const auto stored = std::size_t(m_order[std::size_t(row)]);
    const quint16* ends = m_ends.data() + stored * std::size_t(m_columnCount);
    const quint16 begin = column == 0 ? 0 : ends[column - 1];
    return QByteArrayView(m_rowBytes[stored] + begin, ends[column] - begin);
}

SpreadsheetText ExportGridModel::exportCell(int row, int column) const
{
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
    m_texts.insert(key, text.toString());
    m_decoded.remove(key);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

void ExportGridModel::reorderRows(std::span<const int> order)
{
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
    m_blockFree = 0;
    m_blockNext = nullptr;
    m_texts.clear();
    m_decoded.clear();
    m_rowBytes.assign(std::size_t(count), nullptr);
    m_ends.assign(std::size_t(count) * std::size_t(m_columnCount), 0);
    m_order.resize(std::size_t(count));
    std::iota(m_order.begin(), m_order.end(), 0);
}

void ExportGridModel::reserveRows(int count)
{
    m_rowBytes.reserve(std::size_t(count));
    m_ends.reserve(std::size_t(count) * std::size_t(m_columnCount));
    m_order.reserve(std::size_t(count));
}

void ExportGridModel::truncateRows(int count)
{
    m_rowBytes.resize(std::size_t(count));
    m_ends.resize(std::size_t(count) * std::size_t(m_columnCount));
    m_order.resize(std::size_t(count));
}

void ExportGridModel::storeRow(int row, std::string_view bytes, std::span<const quint16> ends,
                               std::span<const std::pair<int, QString>> texts)
{
    Q_ASSERT(int(ends.size()) == m_columnCount);
    if (row == int(m_rowBytes.size())) {
        m_rowBytes.push_back(nullptr);
        m_ends.resize(m_ends.size() + std::size_t(m_columnCount));
        m_order.push_back(row);
    }
    if (bytes.size() > m_blockFree) {
        m_blocks.push_back(TextBlock::make(bytes.size()));
        m_blockNext = m_blocks.back().get();
        m_blockFree = m_blocks.back().get_deleter().bytes;
    }
    char* const at = m_blockNext;
    m_blockNext = std::copy(bytes.begin(), bytes.end(), at);
    m_blockFree -= bytes.size();
    m_rowBytes[std::size_t(row)] = at;
    std::copy(ends.begin(), ends.end(), m_ends.begin() + std::ptrdiff_t(std::size_t(row) * std::size_t(m_columnCount)));
    for (const auto& [column, text] : texts) {
        m_texts.insert(quint64(row) * quint64(m_columnCount) + quint64(column), text);
    }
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
        return section == 0 ? QStringLiteral("colNum") : QString::fromLatin1(m_columns[std::size_t(section - 1)].name);
    }
    return QVariant();
}

GridFill ExportGridFill(ExportGridModel& grid, const QString& path, const RecordLayout& layout, const RecordTest& test)
{
    const std::vector<ResolvedColumn> columns = resolve(grid.columns(), layout);
    RowBuilder row(grid.columnCount());
    int taken = 0;
    GridFill result = GridFill::EmptyFile;
    grid.beginResetModel();
    try {
        RecordFile file(path, layout);
        const int count = file.count();
        if (count > 0) {
            grid.assignEmpty(test ? 0 : count);
            grid.reserveRows(count);
            const int skipped = scanEveryRecord(file, [&](int, const char* record) {
                if (test && !test(record)) {
                    return;
                }
                buildRow(row, taken + 1, columns, record, layout);
                grid.storeRow(taken, row.bytes(), row.ends(), row.texts());
                ++taken;
            });
            if (skipped > 0 && !test) {
                grid.truncateRows(taken);
            }
            result = GridFill::Filled;
        }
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
    // Every key's text one after another in one buffer, decoded from the stored bytes.
    std::u16string texts;
    std::vector<std::size_t> ends;
    ends.reserve(std::size_t(grid.rowCount()));
    for (int row = 0; row < grid.rowCount(); ++row) {
        const SpreadsheetText text = grid.exportCell(row, column);
        if (text.encoded) {
            const std::size_t begin = texts.size();
            texts.resize(begin + std::size_t(text.bytes.size()));
            Win1252::decodeTo(text.bytes, texts.data() + begin);
        } else {
            texts.append(reinterpret_cast<const char16_t*>(text.text.data()), std::size_t(text.text.size()));
        }
        ends.push_back(texts.size());
    }
    std::vector<QStringView> keys;
    keys.reserve(ends.size());
    std::size_t begin = 0;
    for (const std::size_t end : ends) {
        keys.emplace_back(texts.data() + begin, qsizetype(end - begin));
        begin = end;
    }
    const std::vector<int> order = stringGridSortOrder(keys);
    grid.reorderRows(order);
}

void writeGridSpreadsheet(QIODevice& out, const ExportGridModel& grid, QStringView sheetName)
{
    std::vector<SpreadsheetColumn> headers;
    headers.reserve(grid.columns().size());
    for (const ExportColumn& column : grid.columns()) {
        headers.push_back({QString::fromUtf8(column.exportTitle), column.exportWidth});
    }
    writeSpreadsheet(out, sheetName, headers, grid.rowCount(),
                     [&grid](int row, int column) { return grid.exportCell(row, column + 1); });
}

void SpreadsheetExport(QWidget* owner, const ExportGridModel& grid, const QString& fileName, const QString& sheetName)
{
    if (!Platform::question(owner, QString::fromUtf8(AskText))) {
        return;
    }
    const QString path = Platform::dataPath(fileName);
    bool written = false;
    try {
        written = writeFileChecked(path, [&grid, sheetName](QIODevice& out) { writeGridSpreadsheet(out, grid, sheetName); });
    } catch (const std::exception&) {
        // A refused block: the checked write has already left the previous file as it was.
    }
    if (!written) {
        Platform::plain(owner, QString::fromUtf8(FailedText));
        return;
    }
    if (Platform::question(owner, QString::fromUtf8(DoneText))) {
        TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
    }
}

ExportForm::ExportForm(QWidget* owner, const ExportScreen& screen)
    : QDialog(owner)
    , m_screen(screen)
{
    setObjectName(QString::fromLatin1(screen.objectName));
    setWindowTitle(QString::fromUtf8(screen.caption));
    resize(1000, 620);
    if (screen.exitPicturesOnly) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setFixedSize(size());
    }

    panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    cmdEsporta = makeCommand("cmdEsporta", QStringLiteral("Esporta archivio"), panContainer);
    cmdGuida = makeCommand("cmdGuida", QStringLiteral("Guida"), panContainer);
    cmdEsci = makeCommand("cmdEsci", QStringLiteral("Esci"), panContainer);

    m_records = new ExportGridModel(screen.columns, this);
    grdRecords = new QTableView(panContainer);
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    grdRecords->setModel(m_records);
    grdRecords->setAlternatingRowColors(true);
    grdRecords->verticalHeader()->hide();
    // Fixed heights keep a grid of many thousand rows quick to lay out.
    grdRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRecords->verticalHeader()->setMinimumSectionSize(RowHeight);
    grdRecords->verticalHeader()->setDefaultSectionSize(RowHeight);
    grdRecords->horizontalHeader()->resizeSection(0, NumberWidth);
    for (std::size_t c = 0; c < screen.columns.size(); ++c) {
        grdRecords->horizontalHeader()->resizeSection(int(c) + 1, screen.columns[c].width);
    }
    grdRecords->setMouseTracking(true);

    panInfo = new QLabel(QStringLiteral("Esportazione archivio in Microsoft Excel."), panContainer);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setFrameShape(QFrame::StyledPanel);
    panInfo->setMinimumHeight(28);

    auto* commands = new QHBoxLayout;
    commands->addWidget(cmdEsporta);
    commands->addWidget(cmdGuida);
    commands->addStretch();
    commands->addWidget(cmdEsci);
    auto* page = new QVBoxLayout(panContainer);
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(commands);
    page->addWidget(grdRecords, 1);
    page->addWidget(panInfo);

    // The selection panel lies over the grid page, in the same place, until a fill reveals the grid.
    auto* layout = new QGridLayout(this);
    layout->addWidget(panContainer, 0, 0);
    if (screen.selection) {
        panAnno = makeSelectionPanel(*screen.selection);
        layout->addWidget(panAnno, 0, 0);
        panContainer->hide();
    }

    EditConventions::installHints(this, panInfo, Hints);
    connect(grdRecords, &QTableView::viewportEntered, panInfo, &QLabel::clear);
    connect(grdRecords, &QTableView::entered, panInfo, &QLabel::clear);
    connect(cmdEsporta, &CommandButton::clicked, this, &ExportForm::cmdEsportaClick);
    connect(cmdGuida, &CommandButton::clicked, this, &ExportForm::cmdGuidaClick);
    connect(cmdEsci, &CommandButton::clicked, this, &QDialog::close);
}

QWidget* ExportForm::makeSelectionPanel(const SelectionPanel& selection)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panAnno"));
    auto* prompt = new QLabel(QString::fromUtf8(selection.prompt), panel);
    prompt->setObjectName(QStringLiteral("lblApri"));

    auto* choices = new QHBoxLayout;
    for (const SelectionList& list : selection.lists) {
        auto* combo = new QComboBox(panel);
        combo->setObjectName(QString::fromLatin1(list.name));
        for (const char* item : list.items) {
            combo->addItem(QString::fromUtf8(item));
        }
        choices->addWidget(combo);
        m_lists.push_back(combo);
    }
    lblAnno = new QLabel(panel);
    lblAnno->setObjectName(QStringLiteral("lblAnno"));
    choices->addWidget(lblAnno);
    choices->addStretch();

    btnVisualizza = new QPushButton(QStringLiteral("Visualizza"), panel);
    btnVisualizza->setObjectName(QStringLiteral("btnVisualizza"));
    auto* icoGuida = makeCommand("icoGuida", QStringLiteral("Guida"), panel);
    auto* icoEsci = makeCommand("icoEsci", QStringLiteral("Esci"), panel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnVisualizza);
    buttons->addStretch();
    buttons->addWidget(icoGuida);
    buttons->addWidget(icoEsci);

    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(prompt);
    layout->addLayout(choices);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(btnVisualizza, &QPushButton::clicked, this, &ExportForm::btnVisualizzaClick);
    connect(icoGuida, &CommandButton::clicked, this, &ExportForm::cmdGuidaClick);
    connect(icoEsci, &CommandButton::clicked, this, &QDialog::close);
    return panel;
}

GridFill ExportForm::fillGrid()
{
    std::vector<int> chosen;
    for (const QComboBox* list : m_lists) {
        chosen.push_back(list->currentIndex());
    }
    const GridFill result = ExportGridFill(*m_records, recordPath(), m_screen.layout(), recordTest(chosen));
    // Only a complete pass is sorted: after a failure the rows read so far stay in file order.
    if (result == GridFill::Filled && m_screen.sortColumn >= 0) {
        StringGridSort(*m_records, m_screen.sortColumn);
    }
    return result;
}

QString ExportForm::recordPath() const
{
    return m_screen.recordPath();
}

RecordTest ExportForm::recordTest(std::span<const int> chosen) const
{
    return m_screen.filter ? m_screen.filter(chosen) : RecordTest();
}

void ExportForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    if (panAnno) {
        for (QComboBox* list : m_lists) {
            list->setCurrentIndex(0);
        }
        return;
    }
    // Filled once: a window shown again keeps the user's edits.
    if (!m_filled) {
        m_filled = true;
        fillGrid();
    }
}

void ExportForm::keyPressEvent(QKeyEvent* event)
{
    if (m_screen.exitPicturesOnly && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ExportForm::btnVisualizzaClick()
{
    // An empty file or a failure leaves the selection in front.
    if (fillGrid() == GridFill::Filled) {
        panAnno->hide();
        panContainer->show();
    }
}

void ExportForm::cmdEsportaClick()
{
    SpreadsheetExport(this, *m_records, QString::fromUtf8(m_screen.fileName), QString::fromUtf8(m_screen.sheetName));
}

void ExportForm::cmdGuidaClick()
{
    showHelp(this, m_screen.help());
}
