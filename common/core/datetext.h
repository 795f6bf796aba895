#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>

#include <array>

// The date and time list fields of the sale card, the new-sale dialog, the scheduler card and the
// new-appointment dialog: their drop-down items, and the date and time texts composed from them.

struct MonthEntry {
    const char* item;   // the list item, as stored in MeseRit and Mese
    const char* name;   // the lower-case name a typed month is matched as
    const char* number; // the month in a date text
};

inline constexpr std::array<MonthEntry, 12> monthTable{{
    {"Gennaio", "gennaio", "01"},
    {"Febbraio", "febbraio", "02"},
    {"Marzo", "marzo", "03"},
    {"Aprile", "aprile", "04"},
    {"Maggio", "maggio", "05"},
    {"Giugno", "giugno", "06"},
    {"Luglio", "luglio", "07"},
    {"Agosto", "agosto", "08"},
    {"Settembre", "settembre", "09"},
    {"Ottobre", "ottobre", "10"},
    {"Novembre", "novembre", "11"},
    {"Dicembre", "dicembre", "12"},
}};

// The month whose lower-case name equals the trimmed text with its ASCII letters lower-cased
// ("MARZO" and " marzo" find March); nullptr when there is none.
const MonthEntry* findMonth(QStringView text);
// Month 1 to 12.
const MonthEntry& monthEntry(int month);

// The drop-down items, in list order: "01".."31", "Gennaio".."Dicembre", "00".."23", "00".."59".
const QStringList& dayItems();
const QStringList& monthItems();
const QStringList& hourItems();
const QStringList& minuteItems();

// The date a save composes from its day, month and year fields.
struct ListDate {
    enum class Outcome { Valid, UnknownMonth, NoSuchDate };
    Outcome outcome = Outcome::Valid;
    // Trim(day) + "/" + the month's number + "/" + Trim(year), also when it names no date; empty
    // for UnknownMonth.
    QString text;

    bool valid() const { return outcome == Outcome::Valid; }
    // The saves' message for a refused date, the same on all four forms: for UnknownMonth a warning
    // box with OK and Cancel and the focus on the month field; for NoSuchDate a plain box with one
    // OK and the focus on the day field. Empty when the date is valid.
    QString message() const;
};

// Composes the date text and tests it with IsDate (day/month alone or a short year are read as
// IsDate reads them, against the clock's today).
ListDate ListDateText(QStringView day, QStringView month, QStringView year);
// Trim(hour) + ":" + Trim(minute), with no check of its own.
QString ListTimeText(QStringView hour, QStringView minute);

// A date or time put into the list fields: the day as two digits and the month's list item; the
// hour and the minutes as two digits each.
struct ListDateItems {
    QString day;
    QString month;
};
ListDateItems listDateItems(QDate date);
struct ListTimeItems {
    QString hour;
    QString minute;
};
ListTimeItems listTimeItems(QTime time);
