#pragma once

#include "customers/codfisc.h"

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
