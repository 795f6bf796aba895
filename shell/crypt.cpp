/*
 * Implements the running-key hex cipher. Each byte is XORed with the high byte of a 16-bit key and
 * written as two hex digits, and the enciphered byte then advances the key. Desencripta parses the
 * hex pairs back to bytes and repeats the same key walk. This works because the key depends only
 * on enciphered bytes.
 */
#include "shell/crypt.h"

namespace {

// Fed the enciphered byte, not the plain one, so both directions compute the same key sequence.
std::uint16_t nextKey(std::uint8_t c, std::uint16_t key)
{
    // Unsigned 32-bit arithmetic, cut to 16 bits: the key wraps modulo 65,536.
    const std::uint32_t sum = std::uint32_t(c) + key;
    return static_cast<std::uint16_t>(sum * TCrypt::CipherMultiplier + TCrypt::CipherAddend);
}

int hexValue(QChar digit)
{
    const char16_t u = digit.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    return -1;
}

} // namespace

QString TCrypt::Encripta(const QString& plain)
{
    static const char digits[] = "0123456789ABCDEF";
    // Length cut to 8 bits: 300 characters give n = 44, so only the first 44 are enciphered.
    const std::uint8_t n = static_cast<std::uint8_t>(plain.size());
    QString result;
    result.reserve(2 * n);
    std::uint16_t key = CipherStartKey;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t b = static_cast<std::uint8_t>(plain.at(i).unicode());
        const std::uint8_t c = b ^ static_cast<std::uint8_t>(key >> 8);
        result.append(QLatin1Char(digits[c >> 4]));
        result.append(QLatin1Char(digits[c & 0x0F]));
        key = nextKey(c, key);
    }
    return result;
}

QString TCrypt::Desencripta(const QString& cipher)
{
    // A trailing odd digit is dropped: 7 digits give m = 3 bytes. The byte count is also cut to 8
    // bits.
    const std::uint8_t m = static_cast<std::uint8_t>(cipher.size() / 2);
    QByteArray bytes(m, '\0');
    for (int i = 0; i < m; ++i) {
        const int high = hexValue(cipher.at(2 * i));
        const int low = hexValue(cipher.at(2 * i + 1));
        if (high < 0 || low < 0) {
            throw CipherFormatError("not a hexadecimal digit pair: " + cipher.mid(2 * i, 2).toStdString());
        }
        bytes[i] = static_cast<char>(high * 16 + low);
    }
    QString result;
    result.reserve(m);
    std::uint16_t key = CipherStartKey;
    for (int i = 0; i < m; ++i) {
        const std::uint8_t c = static_cast<std::uint8_t>(bytes.at(i));
        // XOR with the same key byte undoes the enciphering, so every character comes back with a
        // code from 0 to 255.
        result.append(QChar(char16_t(c ^ static_cast<std::uint8_t>(key >> 8))));
        key = nextKey(c, key);
    }
    return result;
}
