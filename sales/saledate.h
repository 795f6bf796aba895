#pragma once

#include <QString>

#include <span>

class QComboBox;
class QLabel;
class QWidget;

// What the sale card and the new-sale dialog share about the date and time of a sale: the
// drop-down items of their four list fields, as their card tables hold them, and the save's date.

namespace SaleLists {
// "01".."31", "Gennaio".."Dicembre", "00".."23", "00".."59", in list order.
std::span<const char* const> days();
std::span<const char* const> months();
std::span<const char* const> hours();
std::span<const char* const> minutes();
}

// The four list fields of a sale form, in the order day, month, hour, minutes.
struct SaleListFields {
    QComboBox* day;
    QComboBox* month;
    QComboBox* hour;
    QComboBox* minute;

    // Clears the selected item of each field; the texts stay.
    void clearSelections() const;
    // Today's day and month.
    void setToday() const;
    // The hour and minutes of now.
    void setNow() const;
};

// ListDateText of the save with the year `year`: the date text is written into `dateLabel`
// (when the month is known), and a refused date shows its box (a warning for a month outside
// the table, with the focus on the month; a plain box for a day that does not exist, with the
// focus on the day). True when the date exists.
bool acceptSaleDate(QWidget* form, const SaleListFields& fields, const QString& year, QLabel* dateLabel);
