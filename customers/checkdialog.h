#pragma once

#include "common/ui/editconventions.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The manner the four input checks share (fiscal code, VAT number, card number, IBAN): a prompt,
// one edit in large type, "Controlla" and "Chiudi". The dialog opens with the focus in the edit;
// Return there only moves the focus to "Controlla". Each check reads the edit, shows one verdict
// and writes nothing anywhere.
class CheckDialog : public QDialog
{
    Q_OBJECT

public:
    struct Design {
        const char* caption; // UTF-8
        const char* prompt;  // UTF-8
        EditRule edit;       // the edit's name, typing limit, key filter and key-up case rule
    };

    QLabel* lblTitolo;
    QPushButton* btnControlla;
    QPushButton* btnChiudi;

protected:
    CheckDialog(QWidget* owner, const Design& design);

    QLineEdit* edit() const { return m_edit; }
    // What "Controlla" does.
    virtual void btnControllaClick() = 0;
    // A warning that keeps the dialog open with the focus back on the edit.
    void warnAndStay(const QString& text);
    // A warning or information box with the verdict, then the dialog closes.
    void warnAndClose(const QString& text);
    void informAndClose(const QString& text);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
};
