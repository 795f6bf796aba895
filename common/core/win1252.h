#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows-1252, one byte per character. A character the code page cannot hold becomes '?';
// a letter typed or pasted with a separate combining accent counts as the accented letter.
namespace Win1252 {
QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);
// decode() into `out`, which has room for bytes.size() units; returns the end of what it wrote.
char16_t* decodeInto(QByteArrayView bytes, char16_t* out);
// True when every character of text has a Windows-1252 byte.
bool representable(QStringView text);
}
