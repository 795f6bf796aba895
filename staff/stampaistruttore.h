#pragma once

#include "common/ui/cardreport.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TfrmIstruttori;

// The staff card's printout, template "Scheda Dipendente": a title band, 41 framed rows of caption
// and value, and a footer band with the date and time of the print, on one A4 portrait page.

// The 41 rows filled from the card as it stands on screen, saved or not.
CardReportContent staffCardContent(const TfrmIstruttori& card);
Report::Document staffCardDocument(const CardReportContent& content, const QDateTime& printedAt);

// The two small dialogs of the card's print and preview: the same layout and template, their own
// texts. "Annulla" closes; the other button fills the template from frmIstruttori, prints or
// previews it, and closes. A printer or preview that fails shows an error box and the program goes on.
class StaffCardPrintDialog : public QDialog
{
    Q_OBJECT

public:
    QLabel* lblTitolo;
    QLabel* lblSpiegazione;
    QPushButton* btnAnnulla;
    QPushButton* btnStampa;

protected:
    struct Design {
        const char* caption;        // UTF-8
        const char* title;
        const char* explanation;    // seven lines
        const char* button;
        ReportOutput output;
    };

    static const Design PrintDesign;
    static const Design PreviewDesign;

    StaffCardPrintDialog(QWidget* owner, const Design& design);

private:
    void btnStampaClick();

    const ReportOutput m_output;
};

// Prints the card through the print dialog.
class TfrmStampaIstruttore : public StaffCardPrintDialog
{
    Q_OBJECT

public:
    explicit TfrmStampaIstruttore(QWidget* owner);
};

// Shows the card in the preview window, from which it can be printed too.
class TfrmAnteprimaIstruttore : public StaffCardPrintDialog
{
    Q_OBJECT

public:
    explicit TfrmAnteprimaIstruttore(QWidget* owner);
};
