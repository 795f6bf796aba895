#pragma once

#include "common/core/criteria.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <span>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class Record;
class ResultLinesModel;

// The texts every result list shares, word for word (UTF-8).
namespace ListTexts {
inline constexpr char emptyList[] = "Ricerca non applicabile: la lista non contiene nessuna voce.";
inline constexpr char findHelp[] = "Immettere una o più parole consecutive presenti nella scheda in elenco da cercare "
                                   "e premere il pulsante Trova.";
inline constexpr char findAgainHelp[] = "Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, "
                                        "fare di nuovo clic su Trova.";
inline constexpr char pickHelp[] = "Per richiamare i dati di una scheda, selezionarla con un doppio clic.";
}

// Writes a picked record (and its 1-based number) into the long-lived form that a list serves.
using PickWriter = void (*)(const Record& record, int number);

// How a result list shows its lines: most lists use Courier New 12 and items 1600 wide with the
// double-click line in crimson; the warehouse import uses 11 and 1400 and is picked by one click.
struct ResultListLook {
    int fontSize = 12;
    int itemWidth = 1600;
    const char* pickHelp = ListTexts::pickHelp;   // the line under the list (UTF-8)
    unsigned pickHelpColour = 0xdc143c;           // RGB
};

// What a list's "Stampa" does beyond printing its lines under its fixed title, in this order: an
// empty list shows `emptyWarning` in a warning box and prints nothing; `question` is asked and No
// prints nothing; the title is computed when printing; `closingLines` follow the list's lines.
struct ListPrintHook {
    const char* emptyWarning = nullptr;   // UTF-8; nullptr: an empty list prints its title only
    const char* question = nullptr;       // UTF-8; nullptr: no question
    std::function<QString()> title;       // empty: the list's fixed print title
    std::function<QStringList()> closingLines;
};

// Return in each named control of `chain` but the last moves the focus to the next one and does
// nothing else. The chain may end on a button, which the step focuses without pressing; a
// further Return then presses it where the form lets a focused button take Return. For controls
// outside a FocusRing (the find box, a quantity edit, an entry panel's year).
void ReturnChain(QWidget* form, std::span<const char* const> chain);

// The results panel of every search and list form: the find box `txtTrova` with `btnTrova`, the
// list `lstRecords` (Courier New, black, lines sorted by their text with ASCII letters folded),
// the count label `lblTrovate` when the form has one, room for a form's own controls under the
// list, `btnStampa` (the list print) and `btnChiudi`. The lines are sorted once and shown in one
// go; the panel remembers the find key.
class ResultList : public QWidget
{
    Q_OBJECT

public:
    // `printTitle` (UTF-8) heads the list print; `countLabel` adds lblTrovate.
    ResultList(QWidget* parent, const char* printTitle, bool countLabel, const ResultListLook& look = {});

    // Sorts the lines and shows them; the list then has no selected line.
    void setLines(ListLines lines);
    const ListLines& lines() const;
    void clear();
    int selectedIndex() const;
    void setSelectedIndex(int index);
    // The form's show: forgets the last find key, selects line 0 (when there is one) and empties
    // txtTrova.
    void resetFind();
    // lblTrovate := prefix + the number of lines + " schede.".
    void showCount(const QString& prefix);
    // The panel `panExtra` between the list and the bottom buttons, shown from the first call on;
    // a form puts its own controls there (a detail area, a quantity, more buttons).
    QWidget* extraPanel();
    void setPrintHook(ListPrintHook hook);
    // Keeps the find key in `key` instead of in the panel, so that it outlives the panel (a key that
    // lasts for the whole run).
    void keepFindKeyIn(QString* key);

    QLineEdit* txtTrova;
    QPushButton* btnTrova;
    QListView* lstRecords;
    QLabel* lblTrovate = nullptr;
    QPushButton* btnStampa;
    QPushButton* btnChiudi;

signals:
    // A double click on the list, whether or not a line is selected.
    void picked();
    // A single click on line `row`, which is selected by then (lists that show the clicked line's
    // details).
    void lineClicked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnTrovaClick();
    void btnStampaClick();

    QString m_printTitle;
    ListPrintHook m_print;
    ResultLinesModel* m_model;
    QWidget* m_extra = nullptr;
    QString m_ownKey;
    QString* m_lastKey = &m_ownKey;
};

// What every search and list dialog shares around its result list: Return clicks only a focused
// button (Return in an edit moves the focus and nothing else), closing empties the list, and a
// pick finds the chosen line's record in the file and hands it to the form's writer.
class ResultDialog : public QDialog
{
    Q_OBJECT

public:
    ResultList* results() const { return panContainer; }

protected:
    // `objectName` and `caption` (UTF-8) of the window.
    ResultDialog(QWidget* owner, const char* objectName, const char* caption);

    void keyPressEvent(QKeyEvent* event) override;
    // The form's close: the list is emptied.
    void done(int result) override;

    // FindRecordByListLine over the record file at `path` for the selected line: `write` gets the
    // last record that gives the line. No selected line or no such record writes nothing; a failure
    // ends the scan silently (the record found before it is still written). The dialog closes.
    void pickSelected(const QString& path, const ListLineFormat& line,
                      const std::function<void(const Record&, int)>& write);

    // Every push button of the dialog stops being a default button; call it once they exist.
    void noDefaultButtons();

    ResultList* panContainer = nullptr;
};

// A list form without criteria (the customers to call back): one panel, the list filled when
// shown from the records that pass the form's test, and a pick that always writes into the same
// form.
struct ListFormSpec {
    const char* objectName;          // "frmRicontatta"
    const char* caption;             // UTF-8
    const RecordLayout& (*layout)();
    QString (*recordPath)();         // the record file read when shown
    // The records listed; nullptr lists every record. A record whose test raises
    // FieldConversionError is left out and the listing goes on; a file failure ends it. A large
    // file is tested by a few threads at once: the test must only read.
    bool (*accept)(const char* record);
    const ListLineFormat& (*line)();
    const char* printTitle;          // UTF-8
    PickWriter write;
    ResultListLook look = {};
    // Called once when the list is filled, before the first record is tested: a test that needs
    // today's date reads the clock here rather than once a record.
    void (*prepare)() = nullptr;
};

class ListForm : public ResultDialog
{
    Q_OBJECT

public:
    ListForm(QWidget* owner, const ListFormSpec& design);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fills the list; a failure ends the filling silently with the lines read so far.
    void fillList();

    const ListFormSpec& m_design;
};
