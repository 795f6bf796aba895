#pragma once

// What the staff form tests share: staff records written by the hand-written record builder,
// the staff card as a stand-in registering its pick, and reading a result list and its print.

#include "common/core/record.h"
#include "common/ui/callertags.h"
#include "support/recordbuilder.h"

#include <QFile>
#include <QListView>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <optional>

using StaffFields = RecordBuilder::FieldTexts;

// Appends one staff record to Dipendenti.pro in the data folder.
inline void appendStaff(const StaffFields& fields)
{
    RecordBuilder::append(QStringLiteral("Dipendenti.pro"), RecordBuilder::dipendente, fields);
}

// The staff card as the staff picker's "istruttori" registration sees it: the whole record and
// its number.
struct StaffCardStandIn {
    QWidget form;
    QString codFisc;
    int number = 0;

    StaffCardStandIn()
    {
        CallerTags::accept(&form, CallerDialog::StaffPicker, "istruttori", [this](const Record& record, int at) {
            codFisc = record.text("CodFisc");
            number = at;
        });
    }
};

// The lines as the list shows them, top to bottom.
inline QStringList shownLines(const QListView* list)
{
    QStringList lines;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        lines.append(list->model()->index(row, 0).data().toString());
    }
    return lines;
}

// A real double click: the first click selects the line under the pointer.
inline void doubleClickLine(QListView* list, int row)
{
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The text of a printed PDF in its layout; nothing when poppler-utils is not installed.
inline std::optional<QString> printedText(const QString& pdf)
{
    const QString pdftotext = QStringLiteral("/usr/bin/pdftotext");
    if (!QFile::exists(pdftotext)) {
        return std::nullopt;
    }
    QProcess poppler;
    poppler.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    poppler.waitForFinished();
    return QString::fromUtf8(poppler.readAllStandardOutput());
}
