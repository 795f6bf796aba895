#pragma once

#include "common/core/criteria.h"
#include "common/ui/criteriasearch.h"

#include <QStringView>

class QLineEdit;

// The line of a product in the warehouse import: code, description and net price in fixed
// columns (114 characters), then the stock. It is also the key by which a chosen line finds its
// record again in Magazzino.pro.
const ListLineFormat& ImportListLine();

// The stock arithmetic of the import with stock decrease, on the texts of the record and of the
// quantity edit.
namespace StockDecrease {

// The quantity edit on leaving: the number rounded to four decimals in its shortest text
// ("2,50" gives "2,5"), "0" for a text that is not a number, an empty text left empty.
QString quantityText(const QString& text);

struct Change {
    enum class Result {
        Decreased,   // stock and value hold the new texts
        AboveStock,  // the quantity is above the stock: nothing may be written
        Unreadable,  // the stock or the quantity is not a number (an empty stock included)
    };
    Result result;
    QString stock;
    QString value;
};

// stock − quantity in its shortest decimal text (10 − 1,5 gives "8,5"; a quantity equal to the
// stock gives "0"), and the stock value cost × new stock as a two-decimal amount ("0,00" for a
// blank cost or one that is not a number). An empty quantity counts as 0.
Change apply(QStringView stock, QStringView quantity, QStringView cost);

}

// The warehouse import into the sale card: a search over Magazzino.pro whose line is picked by
// one click, showing the product's code, description and stock; then the product goes into the
// sale card as it stands, or with its stock decreased by the quantity sold. Its opener sets
// lblMemory to "registro" and txtQuant to "1"; only the form that accepts that tag from the
// warehouse import receives the product.
class TfrmImportaMagazzino : public CriteriaSearch
{
    Q_OBJECT

public:
    explicit TfrmImportaMagazzino(QWidget* owner);

    QLabel* lblCodice;
    QLabel* lblDescrizione;
    QLabel* lblGiacenza;
    QLabel* lblPosizione;
    QLabel* lblCosto;
    QLabel* lblValore;
    QLineEdit* txtQuant;
    QPushButton* btnAggiorna;
    QPushButton* btnNonAggiornare;

private:
    void lstRecordsClick(int row);
    void btnNonAggiornareClick();
    void btnAggiornaClick();
    // The detail area and the position from a product record.
    void showProduct(const Record& record, int number);
    // The selected line, or the warning and -1 when no line is selected.
    int selectedOrWarn();
};
