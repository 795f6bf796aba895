#pragma once

#include "common/ui/reportpainter.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <span>

class QWidget;

// The printout of a record card on one A4 portrait page: the firm's logo, the title bar, up to 24
// rows of (title, value) and a footer bar with the date and time of the print.

struct CardRow {
    QString title;
    QString value;
};

struct CardReportContent {
    QString title;
    QList<CardRow> rows;            // the first 24 are printed
};

// One row of a card's print table. `value` is the text of the row with each control written as
// {controlName}; every control stands for the trimmed text it shows, the rest is kept as it is,
// so "N. {txtCarta}  -  Scadenza: {txtScadeCarta}" joins two controls with literals.
struct CardRowSource {
    const char* title;              // UTF-8
    const char* value;
};

// Fills the card's rows from its controls, read through `controlText` (objectName -> text).
CardReportContent cardReportContent(const QString& title, std::span<const CardRowSource> rows,
                                    const std::function<QString(const QString&)>& controlText);

enum class ReportOutput { Print, Preview, Pdf };

// The footer of a printed card: "Stampa eseguita in data dd/mm/yyyy alle ore hh:mm:ss".
QString printedAtText(const QDateTime& printedAt);

Report::Document cardReportDocument(const CardReportContent& content, const QDateTime& printedAt);

// Prints through the print dialog, shows the modal preview, or writes `pdfFileName` in the data
// folder (replacing it), asks whether to open it and, unless the answer is No, hands it to the
// desktop. A printer or file that cannot be written shows an error box and no success question.
void CardReport(QWidget* parent, const CardReportContent& content, ReportOutput output,
                const QString& pdfFileName = QString());
