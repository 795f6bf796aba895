#pragma once

// The long-lived scheduler form as the search, the lists, the grids and the export read it
// (frmScadenzario): shown from the start screen on a frozen day and opened on a year. Schedule
// entries are written byte by byte by the independent record builder.

#include "scheduler/scadenzario.h"
#include "support/exportsheet.h"
#include "support/recordbuilder.h"
#include "support/testplatform.h"

#include "common/ui/launcher.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace SchedulerForm {

using Fields = RecordBuilder::FieldTexts;

// 12 December 2026, 10:30.
inline const QDateTime Now(QDate(2026, 12, 12), QTime(10, 30));

struct OpenScheduler {
    explicit OpenScheduler(const QString& year = QStringLiteral("2026"), const QDateTime& now = Now) : platform(now)
    {
        setLauncher(&startScreen);
        form = std::make_unique<TfrmScadenzario>();
        frmScadenzario = form.get();
        form->show();
        form->findChild<QLineEdit*>(QStringLiteral("txtAnno"))->setText(year);
        form->findChild<QPushButton*>(QStringLiteral("btnApri"))->click();
    }
    ~OpenScheduler()
    {
        frmScadenzario = nullptr;
        form.reset();
        setLauncher(nullptr);
    }

    QString card(const char* control) const { return form->card()->controlText(QString::fromLatin1(control)); }
    void chooseDay(QDate day) const
    {
        form->findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti"))->setSelectedDate(day);
    }

    TestPlatform platform;
    QWidget startScreen;
    std::unique_ptr<TfrmScadenzario> form;
};

// One entry appended to <year>.sca of the data folder.
inline void appendEntry(const QString& year, const Fields& fields)
{
    RecordBuilder::append(year + QStringLiteral(".sca"), RecordBuilder::scadenza, fields);
}

// The 19 header cells of an entry's fields in the deadline and yearly sheets, typed out by hand
// (Windows-1252).
inline QByteArray entryHeaderCells()
{
    using ExportSheet::th;
    return th("Data scadenza", 150) + th("Ora appuntamento", 150) + th("Cognome e nome cliente", 250)
        + th("Codice fiscale", 200) + th("Zona di appartenenza", 250) + th("Questioni in sospeso", 250)
        + th("Tel. cellulare", 200) + th("Recapito preferenziale", 200) + th("Operatore telefonico", 250)
        + th("Luogo appuntamento", 250) + th("Durata prevista", 200) + th("Agente incaricato", 250)
        + th("Causale scadenza", 300) + th("Modalit\xe0 di pagamento", 300) + th("Importo in euro", 200)
        + th("Estremi ricevuta", 250) + th("Appuntamento da confermare", 250) + th("Pagamento effettuato", 250)
        + th("Note", 300);
}

// A real double click on line `row`: the first click selects it.
inline void doubleClickLine(QListView* list, int row)
{
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

}
