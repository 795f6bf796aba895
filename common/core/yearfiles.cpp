/*
 * Builds the per-year file paths and checks typed year fields. A CalendarYear can only come from
 * fromText, which admits exactly four ASCII digits, or from a date, so every path built here ends
 * in a checked year. checkYearField runs that same check and, on refusal, attaches the warning
 * text for the kind of field.
 */
#include "common/core/yearfiles.h"

#include "common/core/recordfile.h"
#include "common/core/textroutines.h"

#include <algorithm>
#include <array>

namespace {

struct YearWarning {
    YearField field;
    const char* text; // UTF-8
};

// checkYearField reads the found entry without testing for the end, so every YearField value needs
// an entry here.
constexpr std::array<YearWarning, 2> yearWarnings{{
    {YearField::OpensYear, "Attenzione: indicare l'anno solare utilizzando quattro cifre."},
    {YearField::SavesEntry,
     "Attenzione: per salvare la scheda \u00e8 necessario indicare l'anno solare utilizzando quattro cifre."},
}};

QString yearFile(const CalendarYear& year, QLatin1StringView extension)
{
    return archivePath(year.text() + extension);
}

} // namespace

std::optional<CalendarYear> CalendarYear::fromText(QStringView text)
{
    if (text.size() != 4 || !std::all_of(text.begin(), text.end(), isAsciiDigit)) {
        return std::nullopt;
    }
    return CalendarYear(text.toString());
}

CalendarYear CalendarYear::of(QDate date)
{
    Q_ASSERT(date.isValid() && date.year() >= 1 && date.year() <= 9999);
    // Padded to four digits, so year 800 gives "0800", which fromText would also accept.
    return CalendarYear(QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')));
}

QString SalesYearFile(const CalendarYear& year)
{
    return yearFile(year, QLatin1StringView(".ven"));
}

QString ScheduleYearFile(const CalendarYear& year)
{
    return yearFile(year, QLatin1StringView(".sca"));
}

YearFieldCheck checkYearField(QStringView text, YearField field)
{
    YearFieldCheck check{CalendarYear::fromText(text), QString()};
    if (!check.year) {
        const auto warning = std::find_if(yearWarnings.begin(), yearWarnings.end(),
                                          [field](const YearWarning& entry) { return entry.field == field; });
        check.warning = QString::fromUtf8(warning->text);
    }
    return check;
}
