#pragma once

#include "common/ui/resultlist.h"

#include <QDate>
#include <QString>
#include <QStringList>

class CommandButton;
class QLabel;
class RecordFile;

// What a receipts statement lists: the sales of one year file whose fiscal code holds `customer`
// and whose article code holds `article` (each as typed, untrimmed, letter case ignored; a blank
// filter takes every sale) and whose date lies from `start` to `end`, both days included.
struct StatementChoice {
    QString yearFile;
    QDate start;
    QDate end;
    QString customer;
    QString article;
};

struct Statement {
    ListLines lines; // ProfitListLine of each sale listed, in file order
    double total = 0;
    int filters = 0;   // the filters in use (0, 1 or 2)
};

// Adds every sale of `file` that `choice` takes to `statement`. A blank or unreadable Importo
// counts as 0; a sale whose date cannot be read is left out and the scan goes on. A file failure
// propagates, and `statement` then keeps what was read before it.
void collectStatement(RecordFile& file, const StatementChoice& choice, Statement& statement);

// The total as the statement shows it: money text with at least two decimals ("12,00", "10,75").
QString statementTotalText(double total);

// The receipts statement "Riepilogo profitti", opened by the statement filter (frmMenuRiepCosti)
// as a fresh dialog and built from the filter's choice when shown. The find key lasts for the
// whole run; the print adds the interval and the total after the lines.
class TfrmRiepCosti : public ResultDialog
{
    Q_OBJECT

public:
    explicit TfrmRiepCosti(QWidget* owner);

    QLabel* titTipologia;
    QLabel* lblConta;
    QLabel* lblIntervallo;
    QLabel* lblTotCosti;
    CommandButton* imgGuida;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildStatement();
    QStringList closingLines() const;
};
