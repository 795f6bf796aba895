#pragma once

#include "common/ui/cardform.h"

// What the sale card and the new-sale dialog both show under the same names: the fourteen edits of
// the sale's article, customer, notes and operator.
class SaleForm : public CardForm
{
    Q_OBJECT

protected:
    using CardForm::CardForm;

    QLineEdit* txtCodice = create<QLineEdit>("txtCodice");
    QLineEdit* txtTipologia = create<QLineEdit>("txtTipologia");
    QLineEdit* txtDescrizione = create<QLineEdit>("txtDescrizione");
    QLineEdit* txtImporto = create<QLineEdit>("txtImporto");
    QLineEdit* txtConsegna = create<QLineEdit>("txtConsegna");
    QLineEdit* txtPagamento = create<QLineEdit>("txtPagamento");
    QLineEdit* txtCliente = create<QLineEdit>("txtCliente");
    QLineEdit* txtCodFisc = create<QLineEdit>("txtCodFisc");
    QLineEdit* txtZona = create<QLineEdit>("txtZona");
    QLineEdit* txtRecapito = create<QLineEdit>("txtRecapito");
    QLineEdit* txtTelCel = create<QLineEdit>("txtTelCel");
    QLineEdit* txtEmail = create<QLineEdit>("txtEmail");
    QLineEdit* txtNote = create<QLineEdit>("txtNote");
    QLineEdit* txtOperatore = create<QLineEdit>("txtOperatore");
};
