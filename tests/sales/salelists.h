#pragma once

// What the tests of the sales lists share: the sale card opened on a year, as the year menu leaves
// it, and the lines of a result list with real clicks on them.

#include "common/core/yearfiles.h"
#include "sales/registro.h"
#include "support/testplatform.h"

#include <QApplication>
#include <QListView>
#include <QStringList>
#include <QTest>

namespace SaleLists {

// The long-lived sale card over the register of `year`, shown.
struct OpenRegister {
    TestPlatform platform;
    TfrmRegistro card;

    explicit OpenRegister(const char16_t* year = u"2016")
    {
        frmRegistro = &card;
        card.openYear(*CalendarYear::fromText(year));
        card.show();
    }
    ~OpenRegister() { frmRegistro = nullptr; }

    QString yearFile() const { return card.yearFilePath(); }
};

// The lines a result list shows, top to bottom.
inline QStringList shownLines(const QListView* list)
{
    QStringList lines;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        lines.append(list->model()->index(row, 0).data().toString());
    }
    return lines;
}

inline QPoint lineCentre(const QListView* list, int row)
{
    return list->visualRect(list->model()->index(row, 0)).center();
}

// A real click on line `row`, which selects it.
inline void clickLine(QListView* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, row));
}

// A real double click on line `row`: the first click selects the line under the pointer.
inline void doubleClickLine(QListView* list, int row)
{
    clickLine(list, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, row));
}

inline QString blanks(int count)
{
    return QString(count, u' ');
}

}
