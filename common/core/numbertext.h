#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Amounts and quantities are text in every record file: a decimal comma, no thousands separator.
// These routines read and write that text on their own, whatever the locale says.

// Reads: blanks, an optional sign, digits, optionally a comma and digits, optionally E or e with
// an optional sign and digits, blanks. There must be a digit or the comma before the exponent
// (",5" is 0,5, "5," is 5, "," is 0). Empty when the text is anything else (a point included) or
// the value lies outside the range of a double.
std::optional<double> StrToFloat(QStringView text);

// At most 15 significant digits, trailing zeros dropped, the comma only when decimals remain, a
// leading "-" below zero. Magnitudes of 10^15 or more, or below 0,00001, take exponent notation
// ("1E15", "1,5E-7"), which StrToFloat reads back.
QString FloatToStr(double value);

// Rounds half up to `digits` decimals (none for zero or fewer). The scaled value is formed in
// extended precision, so the double just below 2,675 gives 2,67, and the result is the largest
// whole number not above it, so -2,5 gives -2.
double Rounder(double value, int digits);

// The money text of a field the user leaves (digits 4) or of a computed amount (digits 2): the
// value rounded to `digits` decimals and written with two decimals at least; "0,00" for a blank
// text or one that is not a number.
QString MoneyTextNormaliser(QStringView text, int digits);
// MoneyTextNormaliser with four decimals: the exit rule of every amount edit.
QString moneyFieldText(const QString& text);
// A computed amount as the cards store it: first written with FloatToStr, then that text through
// MoneyTextNormaliser with two decimals. The 15-digit text is part of the rule: the price 0,15
// with VAT at 10 % lies a hair below 0,165, is written 0,165 and becomes 0,17.
QString computedMoneyText(double amount);

// Whether a number text is stored whole in a record field of `capacity` bytes: trimmed and in
// Windows-1252, as the field codec stores it, it takes no more than `capacity` bytes. A longer
// number would be cut at the capacity and read back as another number ("9,99999999999E15" in 15
// bytes is "9,99999999999E1"), so every save that stores a computed or normalised amount refuses
// it instead; ordinary texts are still cut.
bool fitsFieldWhole(QStringView text, int capacity);

// The whole-number text of a quantity edit the user leaves: the value rounded to a whole number;
// "0" for a blank text or one that is not a number.
QString QuantityTextNormaliser(const QString& text);

// A whole number as the notice-days fields hold it: an optional sign and ASCII digits, nothing
// else; empty for any other text, the empty text included, or a value beyond the range of int.
std::optional<int> wholeNumber(QStringView text);

// A sale's `Importo` as the summaries and lists add it: a blank or unreadable amount counts as 0,
// so one odd record neither stops nor empties a total.
double saleAmount(QStringView importo);
