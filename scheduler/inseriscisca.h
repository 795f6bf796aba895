#pragma once

#include "common/ui/cardform.h"

#include <QDialog>

// The content of the new-appointment dialog: the entry's date, time, notice days and the
// customer's data handed over by the customer card. It only appends, to the file of the year in
// its own year field.
class InserisciScaCard : public CardForm
{
    Q_OBJECT

public:
    explicit InserisciScaCard(QDialog* dialog);

protected:
    bool beforeChecks() override;
    bool afterChecks() override;
    void completeRecord(Record& record) override;

private:
    static const CardFormDesign& tables();

    QLabel* lblIntestazione = create<QLabel>("lblIntestazione");
    QLabel* lblIstruzioni = create<QLabel>("lblIstruzioni");
    QComboBox* txtGiorno = create<QComboBox>("txtGiorno");
    QComboBox* txtMese = create<QComboBox>("txtMese");
    QLineEdit* lblAnno = create<QLineEdit>("lblAnno");
    QLabel* lblData = create<QLabel>("lblData");
    QComboBox* txtOreApp = create<QComboBox>("txtOreApp");
    QComboBox* txtMinutiApp = create<QComboBox>("txtMinutiApp");
    QLabel* lblOra = create<QLabel>("lblOra");
    QLabel* lblFile = create<QLabel>("lblFile");
    QLineEdit* txtAvviso = create<QLineEdit>("txtAvviso");
    QLabel* lblGiorniPrima = create<QLabel>("lblGiorniPrima");
    QLineEdit* txtPagatore = create<QLineEdit>("txtPagatore");
    QLineEdit* txtCodFisc = create<QLineEdit>("txtCodFisc");
    QLineEdit* txtNumTessera = create<QLineEdit>("txtNumTessera");
    QLineEdit* txtTelCel = create<QLineEdit>("txtTelCel");
    QLineEdit* txtRecapito = create<QLineEdit>("txtRecapito");
    QLineEdit* txtAnticipi = create<QLineEdit>("txtAnticipi");
    QLineEdit* txtComplessivo = create<QLineEdit>("txtComplessivo");
    QLineEdit* txtBeneficiario = create<QLineEdit>("txtBeneficiario");
    QLineEdit* txtDettagli = create<QLineEdit>("txtDettagli");
    QLineEdit* txtNote = create<QLineEdit>("txtNote");
    QLineEdit* txtCosto = create<QLineEdit>("txtCosto");
    QLineEdit* txtOfficina = create<QLineEdit>("txtOfficina");
    QPushButton* btnAnnulla = create<QPushButton>("btnAnnulla");
    QPushButton* btnChiudi = create<QPushButton>("btnChiudi");
};

// TfrmInserisciSca, opened by the customer card's "Nuovo appuntamento" with the current year and
// the customer's data filled in. "Applica e chiudi" checks the year first, then the scheduler
// card's checks, appends one entry and closes; a failed check or write keeps it open as typed.
class TfrmInserisciSca : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInserisciSca(QWidget* owner);

    InserisciScaCard* card() const { return m_card; }

private:
    InserisciScaCard* m_card;
};
