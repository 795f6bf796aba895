#pragma once

#include <QWidget>

class CommandButton;
class QLabel;
class QLineEdit;
class QPushButton;

// The entry of the sales area: the year of the register to open, and the way on to the
// receipts-statement filter. Which form follows it is decided when it closes, by its CloseTarget
// (the hidden label lblMemory): "avvio" the start screen, "registro" the sale card,
// "stat_profitti" the statement filter.
class TfrmMenuRegistro : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMenuRegistro(QWidget* parent = nullptr);

    // The receipts-statement filter belongs to the summaries, which install it when the program
    // starts; the statement box's "Apri" with no filter installed ends the program
    // (doorNotInstalled).
    using StatementFilter = QWidget* (*)();
    static void installStatementFilter(StatementFilter filter);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void btnApriFattureClick();
    void btnApriRiepStatsClick();
    void imgGuidaClick();

    QLabel* lblInformazioni;
    QLabel* intAnnoFatture;
    QLabel* titAnnoFatture;
    QLineEdit* txtAnnoFatture;
    QPushButton* btnApriFatture;
    QLabel* intAnnoRiepStats;
    QPushButton* btnApriRiepStats;
    CommandButton* imgGuida;
    CommandButton* imgEsci;
    QLabel* lblMemory;
};

// The year menu of the whole run, created at start-up.
extern TfrmMenuRegistro* frmMenuRegistro;
