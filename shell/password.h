#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The login form: the main form of the program and the first one shown. A correct password
// shows the start screen; "Cambia Password" opens the password change; "Esci" ends the program.
class TfrmPassword : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmPassword(QWidget* parent = nullptr);

    // Empties the entry and the stored value it was compared with (the change form closing).
    void clearEntry();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void txtPasswordChange();
    void txtPasswordReturn();
    void cmdOKClick();
    void refuse(const QString& message);
    void btnCambiaPasswordClick();

    QLabel* lblRigo01;
    QLabel* lblRigo02;
    QLabel* lblRigo03;
    QLabel* lblRigo04;
    QLabel* lblRigo05;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdEsci;
    QPushButton* btnCambiaPassword;
    QLabel* lblMemory;
};

extern TfrmPassword* frmPassword;
