/*
 * Builds the drop-down item lists of the date and time fields and composes the date and time texts
 * a save takes from them. Each item list is built on its first call, kept in a function-local
 * static and returned by reference after that. ListDateText turns a month name into its number
 * through findMonth, joins the trimmed fields and judges the result with IsDate. ListDate::message
 * then turns that outcome into the warning text.
 */
#include "common/core/datetext.h"

#include "common/core/record.h"
#include "common/core/textroutines.h"

#include <QLatin1StringView>

namespace {

QString twoDigits(int value)
{
    // The field width pads with '0' but never cuts: 7 gives "07", and 123 stays "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QStringList numberItems(int first, int last)
{
    QStringList items;
    for (int value = first; value <= last; ++value) {
        items.append(twoDigits(value));
    }
    return items;
}

} // namespace

const MonthEntry* findMonth(QStringView text)
{
    // A name of blanks only or a name not in the table finds nothing.
    const QString name = asciiLower(trimmedField(text));
    for (const MonthEntry& month : monthTable) {
        if (name == QLatin1StringView(month.name)) {
            return &month;
        }
    }
    return nullptr;
}

const MonthEntry& monthEntry(int month)
{
    Q_ASSERT(month >= 1 && month <= 12);
    // The table is in month order, so month 3 reads index 2, Marzo.
    return monthTable[std::size_t(month - 1)];
}

const QStringList& dayItems()
{
    // Built once on the first call; C++ makes that first build thread-safe.
    static const QStringList items = numberItems(1, 31);
    return items;
}

const QStringList& monthItems()
{
    static const QStringList items = [] {
        QStringList names;
        for (const MonthEntry& month : monthTable) {
            names.append(QLatin1StringView(month.item));
        }
        return names;
    }();
    return items;
}

const QStringList& hourItems()
{
    static const QStringList items = numberItems(0, 23);
    return items;
}

const QStringList& minuteItems()
{
    static const QStringList items = numberItems(0, 59);
    return items;
}

QString ListDate::message() const
{
    switch (outcome) {
    case Outcome::Valid:
        // Valid leaves the switch and gets the empty string below.
        break;
    case Outcome::UnknownMonth:
        return QStringLiteral("Attenzione: selezionare il mese dal menu a cascata.\n\r\n\r"
                              "Per poter salvare la scheda \u00e8 necessario indicare una data valida.");
    case Outcome::NoSuchDate:
        return QStringLiteral("Attenzione: la data ") + trimField(text)
               + QStringLiteral(" non esiste.\n\r\n\r"
                                "Per poter salvare la scheda \u00e8 necessario indicare una data valida.");
    }
    return QString();
}

ListDate ListDateText(QStringView day, QStringView month, QStringView year)
{
    const MonthEntry* entry = findMonth(month);
    if (!entry) {
        // No date text is composed without a month number.
        return {ListDate::Outcome::UnknownMonth, QString()};
    }
    // The day is not padded: day " 5" and month "MARZO" give "5/03/" followed by the trimmed year.
    const QString text = trimField(day) + u'/' + QLatin1StringView(entry->number) + u'/' + trimField(year);
    return {IsDate(text) ? ListDate::Outcome::Valid : ListDate::Outcome::NoSuchDate, text};
}

QString ListTimeText(QStringView hour, QStringView minute)
{
    return trimField(hour) + u':' + trimField(minute);
}

ListDateItems listDateItems(QDate date)
{
    return {twoDigits(date.day()), QLatin1StringView(monthEntry(date.month()).item)};
}

ListTimeItems listTimeItems(QTime time)
{
    return {twoDigits(time.hour()), twoDigits(time.minute())};
}
