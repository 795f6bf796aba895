#pragma once

#include "common/ui/exportform.h"

class QLabel;

// What a sales summary selects by, besides the year: the day and month lists of its panel.
enum class SalesPeriod { Day, Month, Year };

// The sales of one day, month or year of the year file the sale card has open, one row per sale
// in file order, exported to a spreadsheet. The sale card hands over its open year file and its
// year in the hidden labels `lblFile` and `lblAnnoRit` (and, for the daily and monthly summaries,
// the year shown on the selection panel in `lblAnno`); the fill reads them each time it runs.
// Only the exit pictures close the window.
class SalesSummaryForm : public ExportForm
{
    Q_OBJECT

public:
    QLabel* lblFile;
    QLabel* lblAnnoRit;

protected:
    SalesSummaryForm(QWidget* owner, const ExportScreen& screen, SalesPeriod period);

    QString recordPath() const override;
    // The sales whose day, month (by the list positions chosen) and year match.
    RecordTest recordTest(std::span<const int> chosen) const override;

private:
    SalesPeriod m_period;
};

class TfrmRiepGiornalieroReg : public SalesSummaryForm
{
    Q_OBJECT

public:
    explicit TfrmRiepGiornalieroReg(QWidget* owner);
};

class TfrmRiepMensileReg : public SalesSummaryForm
{
    Q_OBJECT

public:
    explicit TfrmRiepMensileReg(QWidget* owner);
};

class TfrmRiepAnnualeReg : public SalesSummaryForm
{
    Q_OBJECT

public:
    explicit TfrmRiepAnnualeReg(QWidget* owner);
};
