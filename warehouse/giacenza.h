#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The texts of the stock dialog's mode label, set by the product card's "+" and "-"; the total
// compares the trimmed label with them exactly.
namespace StockModes {
inline constexpr char add[] = "Quantità da aggiungere:";
inline constexpr char subtract[] = "Quantità da sottrarre:";
}

// Pieces that the product card's two small dialogs share.
// Return in `edit` moves the focus to `next` and goes no further, so that no default button of
// the dialog takes it.
void moveFocusOnReturn(QLineEdit* edit, QWidget* next);
// A line edit of the dialog with its objectName.
QLineEdit* dialogEdit(QWidget* dialog, const char* name);
// A push button of the dialog with its objectName and UTF-8 caption.
QPushButton* dialogButton(QWidget* dialog, const char* name, const char* caption);

// The stock dialog of the product card: adds a quantity to the stock or subtracts it, and on
// "Applica e chiudi" writes the total into the card's stock. The file is not touched; the card's
// next save stores the stock.
class TfrmGiacenza : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGiacenza(QWidget* owner);

    // Filled by the card before the dialog shows.
    QLineEdit* const txtGiacenza;
    QLabel* const lblAggiunta;
    QLineEdit* const txtAggiunta;
    QLineEdit* const txtTotale;

private:
    // "Calcola totale": false when a quantity is not a number, after the three edits went back to "0".
    bool computeTotal();
    void btnAggiornaClick();

    QPushButton* const btnTotale;
    QPushButton* const btnAggiorna;
    QPushButton* const btnChiudi;
};
