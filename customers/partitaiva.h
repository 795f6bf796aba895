#pragma once

#include "customers/checkdialog.h"

// Whether a VAT number is well formed, and which provincial VAT office issued it.
class TfrmPartitaIva : public CheckDialog
{
    Q_OBJECT

public:
    explicit TfrmPartitaIva(QWidget* owner);

    QLineEdit* txtPartitaIva;

protected:
    void btnControllaClick() override;
};
