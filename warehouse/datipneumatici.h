#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The extra-values dialog of the product card: four free texts shown as "Altezza:",
// "Larghezza:", "Lunghezza:" and "Scadenza:", written into the card's hidden labels on
// "Applica e chiudi" only; the card's next save stores them.
class TfrmDatiPneumatici : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDatiPneumatici(QWidget* owner);

    // Filled by the card before the dialog shows.
    QLineEdit* const txtConsumo;
    QLineEdit* const txtAderenza;
    QLineEdit* const txtRumore;
    QLineEdit* const txtOnde;

private:
    void btnApplicaClick();

    QPushButton* const btnApplica;
    QPushButton* const btnAnnulla;
};
