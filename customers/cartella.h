#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The document folder of a saved customer: "Cliente_" + record number beside the executable,
// created when missing and opened on the desktop.
class TfrmCartella : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCartella(QWidget* owner);

    // The customer's record number, set by the card before showing the dialog.
    void setRecordNumber(const QString& position);

private:
    void btnApriCartellaClick();

    QLabel* lblTitolo;
    QPushButton* btnApriCartella;
    QPushButton* btnChiudi;
    QLabel* lblMemory;
};
