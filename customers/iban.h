#pragma once

#include "customers/checkdialog.h"

// Whether a 27-character IBAN carries correct MOD 97-10 check digits.
class TfrmIban : public CheckDialog
{
    Q_OBJECT

public:
    explicit TfrmIban(QWidget* owner);

    QLineEdit* txtIban;

protected:
    void btnControllaClick() override;
};
