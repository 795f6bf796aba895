#include "common/core/numbertext.h"

#include "common/core/record.h"
#include "common/core/win1252.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

const char16_t* skipDigits(const char16_t* p, const char16_t* end)
{
    while (p < end && isDigit(*p)) {
        ++p;
    }
    return p;
}

// The pieces of a number text without its blanks: sign, whole digits, decimals after the comma,
// and the exponent's digits with their sign.
struct NumberParts {
    bool negative = false;
    QStringView whole;
    QStringView fraction;
    bool exponentNegative = false;
    QStringView exponent;
};

std::optional<NumberParts> splitNumber(const char16_t* p, const char16_t* end)
{
    NumberParts parts;
    if (p < end && (*p == u'+' || *p == u'-')) {
        parts.negative = *p == u'-';
        ++p;
    }
    const char16_t* digits = p;
    p = skipDigits(p, end);
    parts.whole = QStringView(digits, p);
    bool comma = false;
    if (p < end && *p == u',') {
        comma = true;
        digits = ++p;
        p = skipDigits(p, end);
        parts.fraction = QStringView(digits, p);
    }
    if (parts.whole.isEmpty() && !comma) {
        return std::nullopt;
    }
    if (p < end && (*p == u'E' || *p == u'e')) {
        ++p;
        if (p < end && (*p == u'+' || *p == u'-')) {
            parts.exponentNegative = *p == u'-';
            ++p;
        }
        digits = p;
        p = skipDigits(p, end);
        parts.exponent = QStringView(digits, p);
        if (parts.exponent.isEmpty()) {
            return std::nullopt;
        }
    }
    if (p != end) {
        return std::nullopt;
    }
    return parts;
}

// Typed amounts take the exact path: up to 2^53 in whole digits scaled by at most 10^22 are two
// exact doubles, and one IEEE multiplication or division of them rounds correctly.
std::optional<double> exactValue(const NumberParts& parts)
{
    constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t exactLimit = std::uint64_t(1) << 53;
    std::uint64_t mantissa = 0;
    for (const QStringView digits : {parts.whole, parts.fraction}) {
        for (const QChar digit : digits) {
            mantissa = mantissa * 10 + (digit.unicode() - u'0');
            if (mantissa > exactLimit) {
                return std::nullopt;
            }
        }
    }
    if (parts.exponent.size() > 3) {
        return std::nullopt;
    }
    int exponent = 0;
    for (const QChar digit : parts.exponent) {
        exponent = exponent * 10 + (digit.unicode() - u'0');
    }
    exponent = (parts.exponentNegative ? -exponent : exponent) - int(parts.fraction.size());
    if (exponent < -22 || exponent > 22) {
        return std::nullopt;
    }
    const double value = exponent < 0 ? double(mantissa) / powersOfTen[-exponent]
                                      : double(mantissa) * powersOfTen[exponent];
    return parts.negative ? -value : value;
}

void appendDigits(QStringView digits, char*& out)
{
    for (const QChar digit : digits) {
        *out++ = char(digit.unicode());
    }
}

// Any other number goes to the C++ library in its own notation ("0.5e-3"); buffer holds the
// number's characters plus one. Empty when the value lies outside the range of a double.
std::optional<double> libraryValue(const NumberParts& parts, char* buffer)
{
    char* out = buffer;
    if (parts.whole.isEmpty()) {
        *out++ = '0';
    }
    appendDigits(parts.whole, out);
    if (!parts.fraction.isEmpty()) {
        *out++ = '.';
        appendDigits(parts.fraction, out);
    }
    if (!parts.exponent.isEmpty()) {
        *out++ = 'e';
        if (parts.exponentNegative) {
            *out++ = '-';
        }
        appendDigits(parts.exponent, out);
    }
    double value = 0;
    const std::from_chars_result result = std::from_chars(buffer, out, value);
    if (result.ec != std::errc() || result.ptr != out) {
        return std::nullopt;
    }
    return parts.negative ? -value : value;
}

// The longest text FloatToStr writes: "-0,00000" and 15 digits, or "-d," 14 digits "E-324".
constexpr int formattedCapacity = 32;

// The digits of a positive finite value rounded to 15 significant ones, without trailing zeros,
// and its decimal exponent (value = d.ddd x 10^exponent); returns how many digits there are.
int fifteenDigits(double value, char* digits, int& exponent)
{
    // The shortest text that reads back as a normal double lies within half a unit in its last
    // place, closer than any other decimal of 15 digits; when it has no more than 15 digits it is
    // therefore the rounding to 15 digits, found without the library's slower fixed precision.
    // Denormals have too few bits for that.
    char text[formattedCapacity];
    const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    const char* e = static_cast<const char*>(std::memchr(text, 'e', std::size_t(end - text)));
    if (e - text > 16 || !std::isnormal(value)) { // "d." and more than 14 decimals
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14).ptr;
        e = text + 16;
    }
    int count = 0;
    for (const char* p = text; p < e; ++p) {
        if (*p != '.') {
            digits[count++] = *p;
        }
    }
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    std::from_chars(e + 2, end, exponent);
    if (e[1] == '-') {
        exponent = -exponent;
    }
    return count;
}

// Writes value as FloatToStr describes into out; returns the length.
int formatFloat(double value, char* out)
{
    char* const start = out;
    if (std::isnan(value)) {
        std::memcpy(out, "NAN", 3);
        return 3;
    }
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    if (std::isinf(value)) {
        std::memcpy(out, "INF", 3);
        return int(out - start) + 3;
    }
    if (value == 0) {
        *start = '0'; // minus zero is written as zero
        return 1;
    }
    char digits[15];
    int exponent = 0;
    const int count = fifteenDigits(value, digits, exponent);
    if (exponent >= 15 || exponent < -5) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = ',';
            std::memcpy(out, digits + 1, std::size_t(count - 1));
            out += count - 1;
        }
        *out++ = 'E';
        out = std::to_chars(out, start + formattedCapacity, exponent).ptr;
    } else if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i) {
            *out++ = i < count ? digits[i] : '0';
        }
        if (count > exponent + 1) {
            *out++ = ',';
            std::memcpy(out, digits + exponent + 1, std::size_t(count - exponent - 1));
            out += count - exponent - 1;
        }
    } else {
        *out++ = '0';
        *out++ = ',';
        for (int i = -1; i > exponent; --i) {
            *out++ = '0';
        }
        std::memcpy(out, digits, std::size_t(count));
        out += count;
    }
    return int(out - start);
}

// Rounder's steps before the division: the largest whole number not above value x 10^digits + 1/2,
// in extended precision, and the factor 10^digits (1 for zero or fewer digits).
struct HalfUp {
    long double whole;
    long double factor;
};

HalfUp roundHalfUp(double value, int digits)
{
    long double factor = 1;
    for (int i = 0; i < digits; ++i) {
        factor *= 10;
    }
    return {std::floor(static_cast<long double>(value) * factor + 0.5L), factor};
}

// FloatToStr of the rounded amount, then ",00" when it has no comma and "0" after one decimal.
QString moneyTextOfDouble(double rounded)
{
    char text[formattedCapacity + 3];
    int length = formatFloat(rounded, text);
    if (!std::memchr(text, ',', std::size_t(length))) {
        std::memcpy(text + length, ",00", 3);
        length += 3;
    } else if (length >= 2 && text[length - 2] == ',' && text[length - 1] >= '0' && text[length - 1] <= '9') {
        text[length++] = '0';
    }
    return QString::fromLatin1(text, length);
}

// The money text of value rounded to `digits` decimals. Below 10^15 units of the last decimal the
// rounded whole number has at most 15 digits, and the double of the quotient lies closer to it
// than to any other 15-digit decimal, so FloatToStr would write exactly its digits: they are
// written here straight from the whole number, with trailing zeros dropped down to two decimals.
QString moneyText(double value, int digits)
{
    constexpr int mostDecimals = 4;
    const HalfUp rounded = roundHalfUp(value, digits);
    if (digits > mostDecimals || !(std::fabs(rounded.whole) < 1e15L)) {
        return moneyTextOfDouble(static_cast<double>(rounded.whole / rounded.factor));
    }
    constexpr std::uint64_t powersOfTen[] = {1, 10, 100, 1000, 10000};
    const int decimals = std::max(digits, 0);
    const auto units = static_cast<std::uint64_t>(std::fabs(rounded.whole));
    std::uint64_t whole = units / powersOfTen[decimals];
    std::uint64_t fraction = units % powersOfTen[decimals];
    int shown = decimals;
    if (shown < 2) {
        fraction *= powersOfTen[2 - shown];
        shown = 2;
    }
    while (shown > 2 && fraction % 10 == 0) {
        fraction /= 10;
        --shown;
    }
    char text[24];
    char* out = text + sizeof text;
    for (int i = 0; i < shown; ++i) {
        *--out = char('0' + fraction % 10);
        fraction /= 10;
    }
    *--out = ',';
    do {
        *--out = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (rounded.whole < 0) {
        *--out = '-';
    }
    return QString::fromLatin1(out, text + sizeof text - out);
}

const QString zeroMoney = QStringLiteral("0,00");

} // namespace

std::optional<double> StrToFloat(QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    while (p < end && *p == u' ') {
        ++p;
    }
    while (end > p && end[-1] == u' ') {
        --end;
    }
    const std::optional<NumberParts> parts = splitNumber(p, end);
    if (!parts) {
        return std::nullopt;
    }
    if (const std::optional<double> value = exactValue(*parts)) {
        return value;
    }
    constexpr qsizetype stackCapacity = 64;
    if (end - p < stackCapacity) {
        char buffer[stackCapacity + 1];
        return libraryValue(*parts, buffer);
    }
    std::string buffer(std::size_t(end - p) + 1, '\0');
    return libraryValue(*parts, buffer.data());
}

QString FloatToStr(double value)
{
    char text[formattedCapacity];
    return QString::fromLatin1(text, formatFloat(value, text));
}

double Rounder(double value, int digits)
{
    const HalfUp rounded = roundHalfUp(value, digits);
    return static_cast<double>(rounded.whole / rounded.factor);
}

QString MoneyTextNormaliser(QStringView text, int digits)
{
    if (trimmedField(text).isEmpty()) {
        return zeroMoney;
    }
    const std::optional<double> value = StrToFloat(text);
    return value ? moneyText(*value, digits) : zeroMoney;
}

QString moneyFieldText(const QString& text)
{
    return MoneyTextNormaliser(text, 4);
}

QString computedMoneyText(double amount)
{
    return MoneyTextNormaliser(FloatToStr(amount), 2);
}

bool fitsFieldWhole(QStringView text, int capacity)
{
    return Win1252::encode(trimmedField(text)).size() <= capacity;
}

QString QuantityTextNormaliser(const QString& text)
{
    const std::optional<double> value = trimmedField(text).isEmpty() ? std::nullopt : StrToFloat(text);
    return value ? FloatToStr(Rounder(*value, 0)) : QStringLiteral("0");
}

std::optional<int> wholeNumber(QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    const bool negative = p < end && *p == u'-';
    if (p < end && (*p == u'-' || *p == u'+')) {
        ++p;
    }
    if (p == end) {
        return std::nullopt;
    }
    long long value = 0;
    for (; p < end; ++p) {
        if (!isDigit(*p)) {
            return std::nullopt;
        }
        value = value * 10 + (*p - u'0');
        if (value > std::numeric_limits<int>::max() + 1LL) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return int(value);
}

double saleAmount(QStringView importo)
{
    return StrToFloat(importo).value_or(0.0);
}
