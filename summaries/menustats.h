#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The statistics area's year menu: asks for a calendar year and opens that year's monthly income
// chart.
class TfrmMenuStats : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMenuStats(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void btnApriPreventiviClick();

    QLineEdit* txtAnnoPreventivi;
    QPushButton* btnApriPreventivi;
    QLabel* lblFile;
};

extern TfrmMenuStats* frmMenuStats;
