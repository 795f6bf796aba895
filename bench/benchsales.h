#pragma once

// The year of sales the summary benches read, and the opening of a summary window over it.

#include "common/core/datetext.h"
#include "common/core/record.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace BenchSales {

// Sales on every day of every month, the months written as the sale card writes them.
inline void fillSale(Record& record, int i)
{
    const QLatin1Char zero('0');
    const int day = i % 28 + 1;
    const MonthEntry& month = monthTable[std::size_t(i / 28 % 12)];
    record.setText("GiornoRit", QStringLiteral("%1").arg(day, 2, 10, zero));
    record.setText("MeseRit", QString::fromLatin1(month.item));
    record.setText("AnnoRit", QStringLiteral("2026"));
    record.setText("DataRit", QStringLiteral("%1/%2/2026").arg(day, 2, 10, zero).arg(QLatin1String(month.number)));
    record.setText("OraRit", QStringLiteral("%1:%2").arg(i % 24, 2, 10, zero).arg(i % 60, 2, 10, zero));
    record.setText("Codice", QStringLiteral("ART-") + QString::number(i % 500));
    record.setText("Tipologia", QStringLiteral("Polizza"));
    record.setText("Descrizione", QStringLiteral("Polizza vita e assicurazione casa"));
    record.setText("Importo", QString::number(i % 1000) + QStringLiteral(",50"));
    record.setText("Pagamento", QStringLiteral("Bonifico bancario a 30 giorni"));
    record.setText("Cliente", QStringLiteral("Cliente numero ") + QString::number(i % 3000));
    record.setText("CodFisc", QStringLiteral("RSSMRA70B01F%1X").arg(i % 1000, 3, 10, zero));
    record.setText("Recapito", QStringLiteral("Ufficio 02 ") + QString::number(i));
    record.setText("Email", QStringLiteral("cliente%1@esempio.it").arg(i % 3000));
}

// A summary window of 2026 handed the year file and shown; behind a selection panel, filled for
// 05 March (the day only where the panel has one).
template <typename Summary>
void openSummary(Summary& form, const QString& yearFile)
{
    form.lblFile->setText(yearFile);
    form.lblAnnoRit->setText(QStringLiteral("2026"));
    form.show();
    if (form.btnVisualizza) {
        if (auto* days = form.template findChild<QComboBox*>(QStringLiteral("cboGiorno"))) {
            days->setCurrentIndex(4);
        }
        form.template findChild<QComboBox*>(QStringLiteral("cboSelezione"))->setCurrentIndex(2);
        form.btnVisualizza->click();
    }
}

} // namespace BenchSales
