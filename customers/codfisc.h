#pragma once

#include "customers/checkdialog.h"

// Whether a fiscal code is well formed: its length and its check letter.
class TfrmCodFisc : public CheckDialog
{
    Q_OBJECT

public:
    explicit TfrmCodFisc(QWidget* owner);

    QLineEdit* txtCodFisc;

protected:
    void btnControllaClick() override;
};

// The fiscal-code button of a card: a code made only of digits is a firm's VAT number and goes
// to the VAT check; any other code, the empty one included, to the fiscal-code check. The
// card's text is trimmed here.
void openFiscalCodeCheck(QWidget* owner, const QString& cardCode);
