#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

// Raised by TCrypt::Desencripta on a digit pair that is not hexadecimal.
class CipherFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The cipher of the stored password: a running 16-bit key fed with every enciphered byte, so
// each byte depends on all the bytes before it. Output is two upper-case hex digits per
// character. Counters are 8 bits wide: a text is processed for its first (length mod 256)
// characters only, so 1 to 255 characters are served and 256 give the empty text.
class TCrypt
{
public:
    static constexpr std::uint16_t CipherStartKey = 0x7C1B;
    static constexpr std::uint16_t CipherMultiplier = 0xA5E3;
    static constexpr std::uint16_t CipherAddend = 0x3B29;
    // Longest text the cipher serves whole.
    static constexpr int MaxLength = 255;

    // Only the low 8 bits of each character code are enciphered.
    static QString Encripta(const QString& plain);
    // Upper- or lower-case digits; a trailing odd digit is ignored.
    static QString Desencripta(const QString& cipher);
};
