#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <span>
#include <stdexcept>

class QIODevice;

// Raised when the device refuses bytes of the document; what was written before stays.
class SpreadsheetWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One column of the exported sheet: the bold header cell's text and its width attribute.
struct SpreadsheetColumn {
    QString title;
    int width;
};

// The text of a data cell: Windows-1252 bytes as a record stores them, or any text.
struct SpreadsheetText {
    SpreadsheetText(QStringView text) : text(text) {}
    SpreadsheetText(QByteArrayView win1252) : bytes(win1252), encoded(true) {}

    QStringView text;
    QByteArrayView bytes;
    bool encoded = false;
};

// The text of data cell (row, column), column counting the exported columns from 0. It is called
// from several threads at once, so it must only read.
using SpreadsheetCell = std::function<SpreadsheetText(int row, int column)>;

// True when a spreadsheet could read the (trimmed) cell text as something other than that text: a
// number, a date, a time, a percentage, a truth value or a formula, in any of its languages. The
// writer gives such a cell Calc's text format.
bool spreadsheetReadsAsValue(QStringView text);

// Writes the spreadsheet document that spreadsheet programs open as a worksheet: an HTML page
// with the Excel workbook header naming one sheet and one table, a bold header row and then
// `rowCount` rows of trimmed cells, all on a single line without any line break. The bytes are
// Windows-1252, as the page declares; a character the code page lacks becomes a numeric
// character reference. In cell texts &, < and > are escaped so that what the user typed shows
// as typed; a cell spreadsheetReadsAsValue() carries Calc's text format. Runs of rows are encoded
// by a few threads at once and handed to the device in order, from the calling thread only; a
// refused write throws SpreadsheetWriteError.
void writeSpreadsheet(QIODevice& out, QStringView sheetName, std::span<const SpreadsheetColumn> columns,
                      int rowCount, const SpreadsheetCell& cell);
