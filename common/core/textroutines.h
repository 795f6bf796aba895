#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

// Small text routines shared by every form. Counts and positions are 1-based.
QString LeftStr(QStringView s, int count);
QString RightStr(QStringView s, int count);
QString MidStr(QStringView s, int start, int count);
// True when s parses as a date under the dd/mm/yyyy convention (day/month alone means this year).
bool IsDate(QStringView s);
// The parsed date, or an invalid QDate; `today` supplies the current year for short forms.
QDate parseDate(QStringView s, QDate today);
// True when every character of s, up to a NUL, is an ASCII digit (true for the empty text).
bool IsStrANumber(QStringView s);
// 0 to 9 only; other scripts' digits are not digits here.
bool isAsciiDigit(QChar c);

// Upper case of the ASCII letters a to z only; every other character is kept.
QString asciiUpper(QStringView s);
// Lower case of the ASCII letters A to Z only.
QString asciiLower(QStringView s);
// Compares ignoring the case of ASCII letters only; other characters by their code.
int asciiCompareNoCase(QStringView a, QStringView b);

// Dates and times as the archives write them: dd/mm/yyyy and hh:nn.
QString dateText(QDate date);
QString timeText(QTime time);
