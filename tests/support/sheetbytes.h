/*
 * Builds, piece by piece, the exact bytes an export test expects. head opens the document, its
 * sheet name and an open header row for th cells. row adds body rows of td cells, and tail closes
 * the table and the document.
 */
#pragma once

// The bytes of an exported spreadsheet, written out by hand for the export tests (Windows-1252).
// Header-only.

#include <QByteArray>

#include <initializer_list>

namespace SheetBytes {

// A body cell: the text is put between the left-aligned td tags as given, with no escaping, so
// text holding markup passes straight into the expected bytes.
inline QByteArray td(const QByteArray& text)
{
    return "<td style=\"text-align: left;\">" + text + "</td>";
}

// A header cell.
inline QByteArray th(const QByteArray& title, int width)
{
    return "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(width) + ">" + title + "</td>";
}

// Each text goes through td in the order given; an empty list still gives the bare "<tr></tr>".
inline QByteArray row(std::initializer_list<QByteArray> cells)
{
    QByteArray bytes = "<tr>";
    for (const QByteArray& cell : cells) {
        bytes += td(cell);
    }
    return bytes + "</tr>";
}

// The document up to the opening of its header row.
inline QByteArray head(const QByteArray& sheetName)
{
    // The sheet name is spliced into x:Name unescaped; the result ends just after the header row's
    // opening "<tr>".
    return "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
           "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
           "charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
           "<x:Name>" + sheetName + "</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1"
           "</x:Number><x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents>"
           "<x:ProtectObjects>False</x:ProtectObjects><x:ProtectScenarios>False</x:ProtectScenarios>"
           "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head>"
           "<body><table x:str><tr>";
}

// Closes only the table, body and html; any open row must already be closed before it.
inline const QByteArray tail = "</table></body></html>";

}
