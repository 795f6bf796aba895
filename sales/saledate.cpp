/*
 * Supplies the four list fields' items and their shared behaviour for the sale forms. Each
 * SaleLists function converts its datetext list to UTF-8 once, in a function-local static, so the
 * span it returns stays valid for the rest of the run. SaleListFields writes dates and times into
 * the fields as text, and acceptSaleDate checks the typed day and month against a year.
 */
#include "sales/saledate.h"

#include "common/core/datetext.h"
#include "common/ui/platform.h"

#include <QComboBox>
#include <QLabel>

#include <vector>

namespace {

// The items of datetext's lists as the card tables take them: UTF-8 texts that live for the run.
class ItemTexts
{
public:
    explicit ItemTexts(const QStringList& items)
    {
        for (const QString& item : items) {
            m_texts.push_back(item.toUtf8());
        }
        // The pointers are taken in a second pass, once every text is stored, so each one points
        // into the element that m_texts ends up holding.
        for (const QByteArray& text : m_texts) {
            m_pointers.push_back(text.constData());
        }
    }

    std::span<const char* const> items() const { return m_pointers; }

private:
    std::vector<QByteArray> m_texts;
    std::vector<const char*> m_pointers;
};

// Unselecting first and then writing the edit text shows the value as text with no list item
// chosen.
void setItem(QComboBox* field, const QString& text)
{
    field->setCurrentIndex(-1);
    field->setEditText(text);
}

} // namespace

namespace SaleLists {

std::span<const char* const> days()
{
    static const ItemTexts texts(dayItems());
    return texts.items();
}

std::span<const char* const> months()
{
    static const ItemTexts texts(monthItems());
    return texts.items();
}

std::span<const char* const> hours()
{
    static const ItemTexts texts(hourItems());
    return texts.items();
}

std::span<const char* const> minutes()
{
    static const ItemTexts texts(minuteItems());
    return texts.items();
}

} // namespace SaleLists

void SaleListFields::clearSelections() const
{
    for (QComboBox* field : {day, month, hour, minute}) {
        // The text is read before unselecting, since unselecting can blank it, and is then written
        // back.
        const QString text = field->currentText();
        field->setCurrentIndex(-1);
        field->setEditText(text);
    }
}

void SaleListFields::setToday() const
{
    const ListDateItems today = listDateItems(Platform::today());
    setItem(day, today.day);
    setItem(month, today.month);
}

void SaleListFields::setNow() const
{
    const ListTimeItems now = listTimeItems(Platform::now().time());
    setItem(hour, now.hour);
    setItem(minute, now.minute);
}

bool acceptSaleDate(QWidget* form, const SaleListFields& fields, const QString& year, QLabel* dateLabel)
{
    const ListDate date = ListDateText(fields.day->currentText(), fields.month->currentText(), year);
    switch (date.outcome) {
    case ListDate::Outcome::Valid:
        dateLabel->setText(date.text);
        return true;
    case ListDate::Outcome::UnknownMonth:
        Platform::warning(form, date.message());
        fields.month->setFocus(Qt::OtherFocusReason);
        return false;
    // Unlike UnknownMonth, a day that does not exist still writes the date text into the label.
    case ListDate::Outcome::NoSuchDate:
        dateLabel->setText(date.text);
        Platform::plain(form, date.message());
        fields.day->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return false;
}
