/*
 * Builds the export and summary window that an ExportScreen describes, and the spreadsheet export
 * behind its button. The constructor lays out the grid page and, when the screen has a selection
 * panel, stacks that panel over it. fillGrid fills the grid from the screen's record file and
 * test, with its optional sort. This happens once on the first non-spontaneous show, or on each
 * Visualizza click when there is a panel. The export button runs SpreadsheetExport, which asks
 * first, writes the grid into the data folder through a checked write, and then either reports
 * failure or offers to open the file.
 */
#include "common/ui/exportform.h"

#include "common/core/checkedwrite.h"
#include "common/core/spreadsheet.h"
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

namespace {

// Width of column 0, the running number; the data columns take the widths their ExportColumn
// gives.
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
// Added to the failure when the new file may have taken the earlier one's place all the same.
const char* const MayBeReplacedText = "\n\r\n\rIl file potrebbe comunque essere stato sostituito con quello nuovo.";

// Hint texts keyed by button objectName, handed to installHints together with panInfo as the strip
// that shows them.
constexpr HintEntry Hints[] = {
    {"cmdEsporta", "Esporta l'archivio in formato Microsoft Excel."},
    {"cmdGuida", "Visualizza la pagina della guida sensibile al contesto."},
    {"cmdEsci", "Esci da questo ambiente di lavoro."},
};

// The object name set here is what the Hints table matches, so each command button needs it.
CommandButton* makeCommand(const char* name, const QString& words, QWidget* parent)
{
    auto* button = new CommandButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(words);
    return button;
}

} // namespace

void writeGridSpreadsheet(QIODevice& out, const ExportGridModel& grid, QStringView sheetName)
{
    std::vector<SpreadsheetColumn> headers;
    headers.reserve(grid.columns().size());
    for (const ExportColumn& column : grid.columns()) {
        // The spreadsheet header takes each column's export title and export width, which can
        // differ from the grid's own title and width.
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
    // Stays Failed when the write throws, so the failure box below covers a thrown block as well
    // as a reported failure.
    CheckedWriteResult written = CheckedWriteResult::Failed;
    try {
        written = writeFileChecked(path, [&grid, sheetName](QIODevice& out) { writeGridSpreadsheet(out, grid, sheetName); });
    } catch (const std::exception&) {
        // A refused block: the checked write has already left the previous file as it was.
    }
    if (written != CheckedWriteResult::Written) {
        const bool mayBeReplaced = written == CheckedWriteResult::NewFileMayStand;
        // The extra sentence appears only for NewFileMayStand; a plain Failed shows just the
        // failure text.
        Platform::plain(owner, QString::fromUtf8(FailedText) + QString::fromUtf8(mayBeReplaced ? MayBeReplacedText : ""));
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
    // With no title-bar buttons and a fixed size, the window can be left only by its exit
    // pictures; keyPressEvent also swallows Esc for these screens.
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
    // Section 0 is the running number; data column c sits at section c + 1.
    grdRecords->horizontalHeader()->resizeSection(0, NumberWidth);
    for (std::size_t c = 0; c < screen.columns.size(); ++c) {
        grdRecords->horizontalHeader()->resizeSection(int(c) + 1, screen.columns[c].width);
    }
    // Mouse tracking lets the view emit entered without a button held, which the connections below
    // use to clear the hint strip.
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
    // Both widgets share grid cell 0,0, and hiding panContainer leaves only the panel visible
    // until btnVisualizzaClick swaps them.
    if (screen.selection) {
        panAnno = makeSelectionPanel(*screen.selection);
        layout->addWidget(panAnno, 0, 0);
        panContainer->hide();
    }

    EditConventions::installHints(this, panInfo, Hints);
    // Moving onto the grid clears any button hint left in panInfo.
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
    // m_lists keeps the combos in the screen's list order, which is the order of the positions
    // fillGrid hands to the test.
    for (const SelectionList& list : selection.lists) {
        auto* combo = new QComboBox(panel);
        combo->setObjectName(QString::fromLatin1(list.name));
        for (const char* item : list.items) {
            combo->addItem(QString::fromUtf8(item));
        }
        choices->addWidget(combo);
        m_lists.push_back(combo);
    }
    // Left empty here; the window's opener sets its text.
    lblAnno = new QLabel(panel);
    lblAnno->setObjectName(QStringLiteral("lblAnno"));
    choices->addWidget(lblAnno);
    choices->addStretch();

    btnVisualizza = new QPushButton(QStringLiteral("Visualizza"), panel);
    btnVisualizza->setObjectName(QStringLiteral("btnVisualizza"));
    // The panel's help and exit pictures act exactly like cmdGuida and cmdEsci on the grid page.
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
        // currentIndex is -1 for a list with no items; the test receives positions only, never
        // item text.
        chosen.push_back(list->currentIndex());
    }
    // recordPath and recordTest are virtual, so a derived window can supply the file and the test
    // its opener handed over instead of the screen's.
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
    // A default RecordTest is empty, which ExportGridFill treats as taking every record.
    return m_screen.filter ? m_screen.filter(chosen) : RecordTest();
}

void ExportForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimized window, and
    // must neither reset the lists nor refill.
    if (event->spontaneous()) {
        return;
    }
    // With a selection panel nothing is read on show: each non-spontaneous show puts every list
    // back at its first item and waits for Visualizza.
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
    // Without this, Esc would reach QDialog::keyPressEvent, which rejects the dialog.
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
        // The grid page replaces the panel only after a complete pass.
        panAnno->hide();
        panContainer->show();
    }
}

void ExportForm::cmdEsportaClick()
{
    // The export reads the grid as it stands, user edits included, since edited texts override the
    // stored bytes in exportCell.
    SpreadsheetExport(this, *m_records, QString::fromUtf8(m_screen.fileName), QString::fromUtf8(m_screen.sheetName));
}

void ExportForm::cmdGuidaClick()
{
    showHelp(this, m_screen.help());
}
