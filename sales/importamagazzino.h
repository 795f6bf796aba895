#pragma once

#include "common/core/criteria.h"
#include "common/ui/criteriasearch.h"

#include <QStringView>

#include <optional>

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

// The quantity edit's text as a number: an empty text counts as 0; nothing for a text that is not
// a number.
std::optional<double> quantityOf(QStringView text);

struct Change {
    enum class Result {
        Decreased,   // stock and value hold the new texts
        AboveStock,  // the quantity is above the stock: nothing may be written
        BelowZero,   // the quantity is below zero, which would raise the stock: nothing may be written
        Unreadable,  // the stock or the quantity is not a number (an empty stock included)
        TooLong,     // the new stock or value does not fit its record field whole: nothing may be written
    };
    Result result;
    QString stock;
    QString value;
};

// stock − quantity in its shortest decimal text (10 − 1,5 gives "8,5"; a quantity equal to the
// stock gives "0"), and the stock value cost × new stock as a two-decimal amount ("0,00" for a
// blank cost or one that is not a number). An empty quantity counts as 0; a quantity below zero
// is refused, as a decrease never raises a stock; so is a new stock or value that its record field
// could only hold cut, as another number.
Change apply(QStringView stock, QStringView quantity, QStringView cost);

// What an import with stock decrease came to.
enum class Outcome {
    Decreased,
    AboveStock,
    BelowZero,
    Gone,          // no record stands at the product's number any more
    Changed,       // another product stands there, or the line matches no record any more
    AccessFailed,  // the file could not be opened, read, locked or written
    AccessUncertain, // the write failed, but the decreased stock may stand in the file all the same
    Unreadable,    // the stored stock or the quantity is not a number
    TooLong,       // the new stock or value would not fit its record field whole
};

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
    // Decreases the stock of the product behind line `selected` by `quantity`, under the lock,
    // and gives the record as written and its number; `accessFailure` gets the access message of an
    // access failure.
    StockDecrease::Outcome decreaseStock(int selected, const QString& quantity, std::optional<Record>& product,
                                         int& number, QString& accessFailure);
    // The detail area and the position from a product record.
    void showProduct(const Record& record, int number);
    // The selected line, or the warning and -1 when no line is selected.
    int selectedOrWarn();

    // The line whose product the detail area and lblPosizione show; -1 when none does.
    int m_clickedRow = -1;
};
