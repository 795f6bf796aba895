#include "common/core/win1252.h"

#include <array>

namespace {

// Bytes 0x80 to 0x9F. The five bytes the code page leaves undefined (81, 8D, 8F, 90, 9D) map to
// the C1 control of the same value, so that any stored byte survives a decode and encode.
constexpr std::array<char16_t, 32> high{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of one UTF-16 unit, or -1 when the code page has none.
int byteOf(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return unit;
    }
    for (std::size_t i = 0; i < high.size(); ++i) {
        if (high[i] == unit) {
            return int(0x80 + i);
        }
    }
    return -1;
}

// Text pasted in decomposed form (a letter followed by a combining accent, as some systems write
// file names) is composed first, so that "e" + U+0300 is stored as the one byte of "è".
QStringView composed(QStringView text, QString& storage)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x0300 && c.unicode() <= 0x036F) {
            storage = text.toString().normalized(QString::NormalizationForm_C);
            return storage;
        }
    }
    return text;
}

} // namespace

namespace Win1252 {

QByteArray encode(QStringView typed)
{
    QString storage;
    const QStringView text = composed(typed, storage);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const int byte = byteOf(unit);
        bytes.append(byte < 0 ? '?' : char(byte));
        // A character outside the basic plane is one character: one '?', not two.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        }
    }
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    decodeInto(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

char16_t* decodeInto(QByteArrayView bytes, char16_t* out)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte);
    }
    return out;
}

bool representable(QStringView typed)
{
    QString storage;
    for (const QChar c : composed(typed, storage)) {
        if (byteOf(c.unicode()) < 0) {
            return false;
        }
    }
    return true;
}

} // namespace Win1252
