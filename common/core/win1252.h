#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows-1252, one byte per character. A character the code page cannot hold becomes '?';
// a letter typed or pasted with a separate combining accent counts as the accented letter.
namespace Win1252 {
QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);
// The character of one byte.
char16_t decode(unsigned char byte);
// Decodes into `out`, which has room for one unit per byte; returns the end of what was written.
char16_t* decodeTo(QByteArrayView bytes, char16_t* out);
// True when every character of text has a Windows-1252 byte.
bool representable(QStringView text);
}
