#pragma once

#include "customers/checkdialog.h"

// Whether a payment-card number passes the Luhn check, and the card type its leading digits name.
class TfrmCarta : public CheckDialog
{
    Q_OBJECT

public:
    explicit TfrmCarta(QWidget* owner);

    QLineEdit* txtNumero;

protected:
    void btnControllaClick() override;
};
