#pragma once

#include "common/ui/cardreport.h"

#include <QDialog>

class QPushButton;

// The sale document: one A4 page holding the sale twice, the customer's copy (with the operator's
// signature line) above the cut line and the firm's copy (with the customer's) below it.

// The twelve rows of each copy, filled from the sale card's controls (objectName -> trimmed text).
QList<CardRow> saleDocumentRows(const std::function<QString(const QString&)>& controlText);
Report::Document saleDocument(const QList<CardRow>& rows, const QDateTime& printedAt);

// The two small dialogs of the sale card that preview and print the document of the sale the card
// shows, saved or not. Both read the card through frmRegistro and write nothing.
class SaleDocumentDialog : public QDialog
{
    Q_OBJECT

public:
    struct Design {
        const char* caption;       // UTF-8
        const char* title;
        const char* lines[7];
        const char* button;
        ReportOutput output;       // Preview or Print
    };

    SaleDocumentDialog(QWidget* owner, const Design& design);

    QPushButton* const btnAnnulla;
    QPushButton* const btnStampa;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnStampaClick();

    const Design& m_design;
};

class TfrmAnteprimaRegistro : public SaleDocumentDialog
{
    Q_OBJECT

public:
    explicit TfrmAnteprimaRegistro(QWidget* owner);
};

class TfrmStampaRegistro : public SaleDocumentDialog
{
    Q_OBJECT

public:
    explicit TfrmStampaRegistro(QWidget* owner);
};
