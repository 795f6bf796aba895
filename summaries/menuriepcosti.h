#pragma once

#include "summaries/riepcosti.h"

#include <QWidget>

class CommandButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The receipts-statement filter "Riepilogo profitti", a long-lived form: the year, a date
// interval within it and the optional fiscal-code and article-code filters. "Visualizza
// riepilogo" checks the choice, publishes it in the hidden labels and opens the statement; the
// pickers beside the two filters write into them through the caller tag "riepilogo". Every
// showing starts again on the current year with the other fields empty; closing returns to the
// start screen.
class TfrmMenuRiepCosti : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMenuRiepCosti(QWidget* parent = nullptr);

    // The choice the last accepted "Visualizza riepilogo" published, as the statement reads it.
    StatementChoice statementChoice() const;

    QLineEdit* txtAnno;
    QLineEdit* txtCliente;
    CommandButton* impCliente;
    QLineEdit* txtTarga;
    CommandButton* impArticolo;
    QComboBox* txtGiornoInizio;
    QComboBox* txtMeseInizio;
    QLabel* lblAnnoInizio;
    QComboBox* txtGiornoFine;
    QComboBox* txtMeseFine;
    QLabel* lblAnnoFine;
    QLabel* lblDataInizio;
    QLabel* lblDataFine;
    QLabel* lblFile;
    QLabel* lblAttendere;
    QPushButton* btnVisualizza;
    QPushButton* btnEsci;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void btnVisualizzaClick();
    // One step of the checks refused the click: its box, the focus on its field, no busy note.
    void refuse(bool warning, const QString& text, QWidget* focus);
    void showStatement();
};

extern TfrmMenuRiepCosti* frmMenuRiepCosti;
