#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The password change, opened from the login form: old password, new password and its
// confirmation. Closing it, after a change or without one, shows the login form again.
class TfrmCambiaPassword : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmCambiaPassword(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void txtChange();
    void cmdOKClick();
    void change();
    void refuse(const QString& message, std::initializer_list<QLineEdit*> emptied);

    QLabel* lblRigo01;
    QLabel* lblRigo02;
    QLineEdit* txtPasswordOld;
    QLineEdit* txtPasswordNew;
    QLineEdit* txtConferma;
    QPushButton* cmdOK;
    QPushButton* cmdEsci;
    QLabel* lblMemory;
};

extern TfrmCambiaPassword* frmCambiaPassword;
