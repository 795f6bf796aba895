#pragma once

#include "common/ui/attachments.h"

#include <QDialog>

class ClickablePicture;
class QLabel;
class QLineEdit;
class QPushButton;

// The attached-files dialog of the cards: three slots, each a file path chosen through the file
// dialog and a description. It works on copies and writes them, only on "Applica e chiudi", into
// the card that accepts its caller tag.
class TfrmAllegaCartella : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAllegaCartella(QWidget* owner);

    // What the opening card sets before showing the dialog: its tag ("clienti", "magazzino",
    // "istruttori") and its three slots, trimmed.
    void setCaller(const QString& tag, const AttachmentSlots& attached);

private:
    struct SlotRow;
    static const SlotRow Slots[3];

    void btnSfogliaClick(const SlotRow& slot);
    void btnApriClick(const SlotRow& slot);
    void btnApplicaClick();
    AttachmentSlots edited() const;

    QLineEdit* txtFile01;
    QLineEdit* txtFile02;
    QLineEdit* txtFile03;
    QLineEdit* txtDesc01;
    QLineEdit* txtDesc02;
    QLineEdit* txtDesc03;
    QPushButton* btnSfoglia01;
    QPushButton* btnSfoglia02;
    QPushButton* btnSfoglia03;
    QPushButton* btnApri01;
    QPushButton* btnApri02;
    QPushButton* btnApri03;
    ClickablePicture* imgCancella01;
    ClickablePicture* imgCancella02;
    ClickablePicture* imgCancella03;
    QPushButton* btnApplica;
    QPushButton* btnAnnulla;
    QLabel* lblMemory;
};
