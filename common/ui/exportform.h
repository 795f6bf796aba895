#pragma once

#include "common/ui/exportgrid.h"

#include <QDialog>

#include <span>
#include <vector>

class CommandButton;
class QComboBox;
class QIODevice;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableView;
struct HelpText;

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
    // It is called on the GUI thread as each fill starts, so it is where a form or the platform
    // layer is read; the test it returns runs on the fill's threads (RecordTest).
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
    // what the window's opener handed over (a summary of the year the sale card has open). Both
    // are called on the GUI thread as each fill starts.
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
