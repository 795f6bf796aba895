#include "common/core/textroutines.h"

#include "common/core/clock.h"

#include <algorithm>
#include <optional>

QString LeftStr(QStringView s, int count)
{
    return count <= 0 ? QString() : s.left(count).toString();
}

QString RightStr(QStringView s, int count)
{
    return count <= 0 ? QString() : s.right(count).toString();
}

QString MidStr(QStringView s, int start, int count)
{
    const qsizetype from = std::max(start, 1) - 1;
    if (count <= 0 || from >= s.size()) {
        return QString();
    }
    return s.sliced(from, std::min<qsizetype>(count, s.size() - from)).toString();
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

namespace {

// Reads 1 to maxDigits ASCII digits at pos; empty when there is no digit or too many.
std::optional<int> readNumber(QStringView s, qsizetype& pos, int maxDigits, int& digits)
{
    const qsizetype begin = pos;
    int value = 0;
    while (pos < s.size() && isAsciiDigit(s[pos])) {
        value = value * 10 + (s[pos].unicode() - u'0');
        ++pos;
        if (pos - begin > maxDigits) {
            return std::nullopt;
        }
    }
    digits = int(pos - begin);
    if (digits == 0) {
        return std::nullopt;
    }
    return value;
}

// A year of one or two digits lies in the hundred years from 50 before the current year to 49 after.
int windowedYear(int shortYear, int currentYear)
{
    const int first = currentYear - 50;
    int year = first - first % 100 + shortYear;
    if (year < first) {
        year += 100;
    }
    return year;
}

char16_t asciiUpperChar(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

char16_t asciiLowerChar(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

} // namespace

// Day/month/year or day/month, separated by '/', nothing before or after and no blanks.
QDate parseDate(QStringView s, QDate today)
{
    qsizetype pos = 0;
    int digits = 0;
    const std::optional<int> day = readNumber(s, pos, 2, digits);
    if (!day || pos >= s.size() || s[pos] != u'/') {
        return QDate();
    }
    ++pos;
    const std::optional<int> month = readNumber(s, pos, 2, digits);
    if (!month) {
        return QDate();
    }
    int year = today.year();
    if (pos < s.size()) {
        if (s[pos] != u'/') {
            return QDate();
        }
        ++pos;
        const std::optional<int> written = readNumber(s, pos, 4, digits);
        if (!written || pos < s.size()) {
            return QDate();
        }
        year = digits <= 2 ? windowedYear(*written, today.year()) : *written;
    }
    // QDate refuses day 0, month 0, year 0 and days past the end of the month.
    const QDate date(year, *month, *day);
    return date.isValid() ? date : QDate();
}

bool IsDate(QStringView s)
{
    return parseDate(s, Clock::today()).isValid();
}

bool IsStrANumber(QStringView s)
{
    for (const QChar c : s) {
        if (c == QChar::Null) {
            break;
        }
        if (!isAsciiDigit(c)) {
            return false;
        }
    }
    return true;
}

QString asciiUpper(QStringView s)
{
    QString result(s.size(), Qt::Uninitialized);
    std::transform(s.begin(), s.end(), result.begin(), [](QChar c) { return QChar(asciiUpperChar(c.unicode())); });
    return result;
}

QString asciiLower(QStringView s)
{
    QString result(s.size(), Qt::Uninitialized);
    std::transform(s.begin(), s.end(), result.begin(), [](QChar c) { return QChar(asciiLowerChar(c.unicode())); });
    return result;
}

// Letters fold to upper case before comparing, so '_' (0x5F) sorts after every letter and the
// characters between 'Z' and 'a' ('[' to '`') after 'Z' as well.
int asciiCompareNoCase(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = asciiUpperChar(a[i].unicode());
        const char16_t y = asciiUpperChar(b[i].unicode());
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

QString dateText(QDate date)
{
    if (!date.isValid()) {
        return QString();
    }
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString timeText(QTime time)
{
    if (!time.isValid()) {
        return QString();
    }
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}
