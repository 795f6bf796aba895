#include "common/core/numbertext.h"

#include "common/core/record.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Copies the ASCII digits at p into out; returns how many there were.
qsizetype copyDigits(const char16_t*& p, const char16_t* end, char*& out)
{
    const char16_t* begin = p;
    while (p < end && isDigit(*p)) {
        *out++ = char(*p++);
    }
    return p - begin;
}

// Rewrites the number between begin and end in the notation std::from_chars reads ("0.5e-3",
// without a leading sign) into out, which holds at least end - begin + 1 characters; false when
// the text is not a number. The sign is left to the caller.
bool toCNotation(const char16_t* p, const char16_t* end, char*& out)
{
    char* const first = out;
    const qsizetype whole = copyDigits(p, end, out);
    bool comma = false;
    if (p < end && *p == u',') {
        comma = true;
        ++p;
        if (p < end && isDigit(*p)) {
            *out++ = '.';
            copyDigits(p, end, out);
        }
    }
    if (whole == 0 && !comma) {
        return false;
    }
    if (out == first) {
        *out++ = '0'; // a lone comma
    } else if (whole == 0) {
        // ",5": from_chars wants a digit in front of the point.
        std::memmove(first + 1, first, std::size_t(out - first));
        *first = '0';
        ++out;
    }
    if (p < end && (*p == u'E' || *p == u'e')) {
        *out++ = 'e';
        ++p;
        if (p < end && (*p == u'+' || *p == u'-')) {
            *out++ = char(*p++);
        }
        if (copyDigits(p, end, out) == 0) {
            return false;
        }
    }
    return p == end;
}

std::optional<double> parseNumber(const char16_t* p, const char16_t* end, char* buffer)
{
    bool negative = false;
    if (p < end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    char* out = buffer;
    if (!toCNotation(p, end, out)) {
        return std::nullopt;
    }
    double value = 0;
    const std::from_chars_result result = std::from_chars(buffer, out, value);
    if (result.ec != std::errc() || result.ptr != out) {
        return std::nullopt; // out of range
    }
    return negative ? -value : value;
}

// The longest text FloatToStr writes: "-0,00000" and 15 digits, or "-d," 14 digits "E-324".
constexpr int formattedCapacity = 32;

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
    // "d.ddddddddddddddde±x": 15 significant digits, correctly rounded.
    char scientific[formattedCapacity];
    const std::to_chars_result written =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific, 14);
    char digits[15];
    digits[0] = scientific[0];
    std::memcpy(digits + 1, scientific + 2, 14);
    int count = 15;
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    // The exponent follows "d.<14 digits>e" as a sign and digits.
    int exponent = 0;
    std::from_chars(scientific + 18, written.ptr, exponent);
    if (scientific[17] == '-') {
        exponent = -exponent;
    }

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

// Money text in a buffer with room for three more characters than formatFloat uses.
QString moneyText(double value, int digits)
{
    char text[formattedCapacity + 3];
    int length = formatFloat(Rounder(value, digits), text);
    if (!std::memchr(text, ',', std::size_t(length))) {
        std::memcpy(text + length, ",00", 3);
        length += 3;
    } else if (length >= 2 && text[length - 2] == ',' && text[length - 1] >= '0' && text[length - 1] <= '9') {
        text[length++] = '0';
    }
    return QString::fromLatin1(text, length);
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
    if (p == end) {
        return std::nullopt;
    }
    // The rewritten text is at most one character longer than the original.
    constexpr qsizetype stackCapacity = 64;
    if (end - p < stackCapacity) {
        char buffer[stackCapacity + 1];
        return parseNumber(p, end, buffer);
    }
    std::string buffer(std::size_t(end - p) + 1, '\0');
    return parseNumber(p, end, buffer.data());
}

QString FloatToStr(double value)
{
    char text[formattedCapacity];
    return QString::fromLatin1(text, formatFloat(value, text));
}

double Rounder(double value, int digits)
{
    long double factor = 1;
    for (int i = 0; i < digits; ++i) {
        factor *= 10;
    }
    const long double scaled = static_cast<long double>(value) * factor + 0.5L;
    return static_cast<double>(std::floor(scaled) / factor);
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
