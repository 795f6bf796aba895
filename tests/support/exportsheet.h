#pragma once

// The spreadsheet exports typed out by hand, piece by piece, for the byte-for-byte tests of the
// export screens, and the check of one export grid column against its table row. Header-only.

#include "common/ui/exportgrid.h"

#include <QByteArray>
#include <QList>
#include <QTableView>
#include <QTest>

namespace ExportSheet {

// Marks a cell text that a spreadsheet would read as a number or a date: row() and td() write it
// with Calc's text format.
inline QByteArray asText(const QByteArray& text)
{
    return '\x01' + text;
}

inline QByteArray td(const QByteArray& text)
{
    if (text.startsWith('\x01')) {
        return "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">" + text.mid(1) + "</td>";
    }
    return "<td style=\"text-align: left;\">" + text + "</td>";
}

inline QByteArray th(const QByteArray& title, int width)
{
    return "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(width) + ">" + title + "</td>";
}

inline QByteArray row(const QList<QByteArray>& cells)
{
    QByteArray bytes = "<tr>";
    for (const QByteArray& cell : cells) {
        bytes += td(cell);
    }
    return bytes + "</tr>";
}

// Everything before the first header cell of sheet `sheetName`.
inline QByteArray head(const QByteArray& sheetName)
{
    return "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
           "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
           "charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
           "<x:Name>" + sheetName + "</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
           "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>"
           "False</x:ProtectObjects><x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet>"
           "</x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head><body><table x:str><tr>";
}

inline constexpr char tail[] = "</table></body></html>";

// The columns of a table of grid columns: the column, its name, its on-screen header, its width
// and whether the user may edit its cells.
inline void gridColumnTable()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("editable");
}

// The current row of that table against the grid `grdRecords` of `form`, which has `columnCount`
// columns.
inline void verifyGridColumn(const QWidget& form, int columnCount)
{
    QFETCH(int, column);
    QFETCH(QString, name);
    QFETCH(QString, header);
    QFETCH(int, width);
    QFETCH(bool, editable);

    auto* grid = form.findChild<QTableView*>(QStringLiteral("grdRecords"));
    QVERIFY(grid);
    QCOMPARE(grid->model()->columnCount(), columnCount);
    QCOMPARE(grid->model()->headerData(column, Qt::Horizontal, ExportGridModel::ColumnNameRole).toString(), name);
    QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), header);
    QCOMPARE(grid->columnWidth(column), width);
    QCOMPARE(bool(grid->model()->flags(grid->model()->index(0, column)) & Qt::ItemIsEditable), editable);
}

} // namespace ExportSheet
