#pragma once

#include "common/ui/resultlist.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class QLabel;
class QLineEdit;
class QPushButton;
class RecordFile;

// One customer's sales of one year file: the list lines in file order and the sum of their amounts.
struct CustomerSales {
    ListLines lines;
    double total = 0;
};

// The sales whose trimmed CodFisc equals `fiscalCode` exactly (letter case counts); a blank or
// unreadable Importo adds 0. A file failure throws RecordFileError.
CustomerSales collectCustomerSales(RecordFile& file, QStringView fiscalCode);

// The total as the summary shows and prints it: first written as plain number text, then that
// text rounded to four decimals with two at least, behind the euro sign ("€ 100,50").
QString customerSalesTotalText(double total);

// The per-customer sales summary opened by the customer card: a fiscal code and a year on the
// entry panel, then that customer's sales of that year's file with their total.
class TfrmValoreTotale : public ResultDialog
{
    Q_OBJECT

public:
    explicit TfrmValoreTotale(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnApriClick();
    QString printTitle() const;

    QWidget* panAnno;
    QLineEdit* txtCodFisc;
    QLineEdit* txtAnno;
    QPushButton* btnApri;
    QPushButton* btnClose;
    QPushButton* btnNoCerca;
    QLabel* lblFile;
    QLabel* lblTotale;
};
