#pragma once

#include "sales/saleform.h"

#include <QDialog>

struct SaleListFields;

// The new-sale dialog's card: the sale of the customer the customer card hands over, appended to
// the sales file of the year in its own year field.
class InserisciRegCard : public SaleForm
{
    Q_OBJECT

public:
    explicit InserisciRegCard(QDialog* dialog);

protected:
    bool beforeChecks() override;
    bool afterChecks() override;
    void afterShow() override;

private:
    static const CardFormDesign& tables();
    SaleListFields listFields() const;

    QComboBox* txtGiorno = create<QComboBox>("txtGiorno");
    QComboBox* txtMese = create<QComboBox>("txtMese");
    // An edit, despite its name: the user may change the year.
    QLineEdit* lblAnno = create<QLineEdit>("lblAnno");
    QLabel* lblData = create<QLabel>("lblData");
    QComboBox* txtOreApp = create<QComboBox>("txtOreApp");
    QLabel* lblSeparaOra = create<QLabel>("lblSeparaOra");
    QComboBox* txtMinutiApp = create<QComboBox>("txtMinutiApp");
    QLabel* lblOra = create<QLabel>("lblOra");
    QLabel* lblFile = create<QLabel>("lblFile");
    QLabel* lblTitolo = create<QLabel>("lblTitolo");
    QLabel* lblIstruzioni = create<QLabel>("lblIstruzioni");
    QPushButton* btnAnnulla = create<QPushButton>("btnAnnulla");
    QPushButton* btnChiudi = create<QPushButton>("btnChiudi");
};

// Opened by the customer card's "Nuova vendita" (installed as EntryDialog::NewSale), filled with
// the customer and the current year; "Applica e chiudi" appends one sale and closes, "Annulla"
// closes without writing.
class TfrmInserisciReg : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInserisciReg(QWidget* owner);

    InserisciRegCard* const card;
};
