#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// The per-year files of the sales register (<yyyy>.ven) and of the scheduler (<yyyy>.sca), named
// only by a year of exactly four ASCII digits, so that no typed or pasted text ("../1", " 201")
// ever names a file outside the data folder.
class CalendarYear
{
public:
    // The year of exactly four ASCII digits, as typed or pasted (nothing is trimmed); empty for
    // any other text.
    static std::optional<CalendarYear> fromText(QStringView text);
    // The year of a date (today, the calendar's date) as four digits.
    static CalendarYear of(QDate date);

    const QString& text() const { return m_text; }

private:
    explicit CalendarYear(QString text) : m_text(std::move(text)) {}

    QString m_text;
};

// The data folder + the year + ".ven" / ".sca".
QString SalesYearFile(const CalendarYear& year);
QString ScheduleYearFile(const CalendarYear& year);

// The one check of every year field. The forms that open a year (the sales year menu, the
// scheduler's start panel, the per-customer summary, the statement filter and the chart's year
// menu) and the entry dialogs that save into one (the new-sale and new-appointment dialogs) warn
// with different texts; every form shows it in a warning box with OK and Cancel, whose answer
// changes nothing, and puts the focus on the year field.
enum class YearField { OpensYear, SavesEntry };

struct YearFieldCheck {
    std::optional<CalendarYear> year; // empty when refused
    QString warning;                  // the warning text when refused
};

YearFieldCheck checkYearField(QStringView text, YearField field);
