/*
 * Builds the product card's stock dialog and the small helpers it shares with the card's other
 * dialog. The card fills the edits and the mode label, and the user types a quantity. "Calcola
 * totale" recomputes the total from the stock and the quantity according to the label. "Applica e
 * chiudi" recomputes once more and writes the total into the card through the global frmMagazzino.
 * Two event filters, parented to their edits and so deleted with them, shape the keyboard: one
 * turns Return into a focus step, the other restarts an overlong quantity.
 */
#include "warehouse/giacenza.h"

#include "common/core/numbertext.h"
#include "common/core/record.h"
#include "common/ui/editconventions.h"
#include "warehouse/magazzino.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A quantity edit holding more than this many characters starts again at the next key.
constexpr int LongestQuantity = 15;

// Both the main Return key and the keypad Enter key count.
bool isReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

class ReturnStep : public QObject
{
public:
    // Parented to the edit, the filter lives as long as it does; next is used on every Return, so
    // it must outlive the edit.
    ReturnStep(QLineEdit* edit, QWidget* next) : QObject(edit), m_next(next) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && isReturn(static_cast<QKeyEvent*>(event)->key())) {
            m_next->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }

private:
    QWidget* m_next;
};

// Every key that would type into a quantity edit first looks at its text: one longer than the
// longest quantity is emptied, so the key then stands alone.
class LengthRule : public QObject
{
public:
    explicit LengthRule(QLineEdit* edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        // Keys that move or delete rather than type are exempt, so Backspace and Delete can still
        // shorten an overlong text.
        const bool editing = isReturn(code) || code == Qt::Key_Backspace || code == Qt::Key_Delete
            || code == Qt::Key_Tab || code == Qt::Key_Backtab;
        // Only a key that produces text counts, and a blank edit is never cleared. Returning false
        // lets the key go on, so after clearing it is typed into an empty edit: with 16 characters
        // in the edit, typing 5 leaves just "5".
        if (!editing && !key->text().isEmpty() && !trimField(m_edit->text()).isEmpty()
            && m_edit->text().size() > LongestQuantity) {
            m_edit->clear();
        }
        return false;
    }

private:
    QLineEdit* m_edit;
};

} // namespace

void moveFocusOnReturn(QLineEdit* edit, QWidget* next)
{
    new ReturnStep(edit, next);
}

// The objectName set here is the name the EditRule rows below use for these edits.
QLineEdit* dialogEdit(QWidget* dialog, const char* name)
{
    auto* edit = new QLineEdit(dialog);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* dialogButton(QWidget* dialog, const char* name, const char* caption)
{
    auto* push = new QPushButton(QString::fromUtf8(caption), dialog);
    push->setObjectName(QString::fromLatin1(name));
    return push;
}

TfrmGiacenza::TfrmGiacenza(QWidget* owner)
    : QDialog(owner),
      txtGiacenza(dialogEdit(this, "txtGiacenza")),
      lblAggiunta(new QLabel(this)),
      txtAggiunta(dialogEdit(this, "txtAggiunta")),
      txtTotale(dialogEdit(this, "txtTotale")),
      btnTotale(dialogButton(this, "btnTotale", "Calcola totale")),
      btnAggiorna(dialogButton(this, "btnAggiorna", "Applica e chiudi")),
      btnChiudi(dialogButton(this, "btnChiudi", "Annulla"))
{
    setWindowTitle(QStringLiteral(" Aggiornamento giacenza"));
    // CustomizeWindowHint with WindowTitleHint alone leaves the title bar without its close,
    // minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    lblAggiunta->setObjectName(QStringLiteral("lblAggiunta"));
    lblAggiunta->setBuddy(txtAggiunta);
    txtTotale->setReadOnly(true);
    QPalette crimson = txtTotale->palette();
    crimson.setColor(QPalette::Text, QColor(0xDC, 0x14, 0x3C));
    txtTotale->setPalette(crimson);

    auto* titGiacenza = new QLabel(QStringLiteral("Giacenza attuale:"), this);
    titGiacenza->setBuddy(txtGiacenza);
    auto* fields = new QGridLayout;
    fields->addWidget(titGiacenza, 0, 0);
    fields->addWidget(txtGiacenza, 0, 1);
    fields->addWidget(lblAggiunta, 1, 0);
    fields->addWidget(txtAggiunta, 1, 1);
    fields->addWidget(btnTotale, 2, 0);
    fields->addWidget(txtTotale, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAggiorna);
    buttons->addWidget(btnChiudi);
    auto* root = new QVBoxLayout(this);
    root->addLayout(fields);
    root->addLayout(buttons);
    // SetFixedSize keeps the dialog at its layout's size hint, so it cannot be resized.
    root->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtGiacenza, txtAggiunta);
    setTabOrder(txtAggiunta, btnTotale);
    setTabOrder(btnTotale, txtTotale);
    setTabOrder(txtTotale, btnAggiorna);
    setTabOrder(btnAggiorna, btnChiudi);

    const EditRule rules[] = {
        {"txtGiacenza", 0, KeyFilter::Digits, CaseRule::None, CaseRule::None, ListItems::Any, QuantityTextNormaliser},
        {"txtAggiunta", 0, KeyFilter::Digits, CaseRule::None, CaseRule::None, ListItems::Any, QuantityTextNormaliser},
    };
    EditConventions::apply(this, rules, {});
    // Installed after the conventions, so they see each key first.
    moveFocusOnReturn(txtGiacenza, txtAggiunta);
    moveFocusOnReturn(txtAggiunta, btnTotale);
    // Installed last, LengthRule sees each key before ReturnStep; since it never consumes a key,
    // Return still moves the focus.
    new LengthRule(txtGiacenza);
    new LengthRule(txtAggiunta);

    connect(btnTotale, &QPushButton::clicked, this, &TfrmGiacenza::computeTotal);
    connect(btnAggiorna, &QPushButton::clicked, this, &TfrmGiacenza::btnAggiornaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// Blank edits first become "0", so a quantity left empty counts as zero and the user sees it. With
// a stock of 10 and a quantity of 3, the total is 13 in add mode and 7 in subtract mode, formatted
// by FloatToStr.
bool TfrmGiacenza::computeTotal()
{
    const QString zero = QStringLiteral("0");
    for (QLineEdit* edit : {txtGiacenza, txtAggiunta, txtTotale}) {
        if (trimField(edit->text()).isEmpty()) {
            edit->setText(zero);
        }
    }
    // Only the stock and the quantity are parsed; the total's own text is never read, only
    // replaced.
    const std::optional<double> stock = StrToFloat(txtGiacenza->text());
    const std::optional<double> quantity = StrToFloat(txtAggiunta->text());
    if (!stock || !quantity) {
        for (QLineEdit* edit : {txtGiacenza, txtAggiunta, txtTotale}) {
            edit->setText(zero);
        }
        return false;
    }
    // A mode label of any other text leaves the total as it is.
    const QString mode = trimField(lblAggiunta->text());
    if (mode == QString::fromUtf8(StockModes::add)) {
        txtTotale->setText(FloatToStr(*stock + *quantity));
    } else if (mode == QString::fromUtf8(StockModes::subtract)) {
        // Nothing here keeps the result at or above zero: a stock of 2 minus 5 gives -3.
        txtTotale->setText(FloatToStr(*stock - *quantity));
    }
    return true;
}

void TfrmGiacenza::btnAggiornaClick()
{
    // A failed total writes nothing: the card keeps its stock rather than taking a "0".
    if (computeTotal()) {
        // The total is trimmed before it reaches the card; setStock puts it into the card's stock
        // edit.
        frmMagazzino->setStock(trimField(txtTotale->text()));
    }
    // The dialog closes as accepted in both cases, so a failed total also closes it, after the
    // three edits were reset.
    accept();
}
