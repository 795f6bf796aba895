#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The input checks of the customer archive: fiscal code, VAT number, payment card and IBAN.
// They only judge a text; none of them changes anything.

// Fiscal code (codice fiscale).
// The check letter of the first 15 characters (digits and capitals A-Z), or a null QChar when
// one of them is outside that set.
QChar fiscalCodeCheckChar(QStringView first15);
// True when `code` is 16 characters of 0-9 and A-Z (already upper-cased) whose 16th is the
// check letter of the other 15. Pattern, dates and municipality are not looked at.
bool CheckCF(QStringView code);

// VAT number (partita IVA).
// True when `number` is 11 digits whose 11th is the check digit of the first ten.
bool CheckPIVA(QStringView number);

struct IssuingOffice {
    QStringView code;   // three digits, characters 8 to 10 of the number
    QStringView office;
};
// The provincial VAT offices: 001 to 102, then 120 and 121 (the same offices as 101 and 102).
extern const std::array<IssuingOffice, 104> IssuingOfficeTable;
// The office whose code equals `officeCode` exactly; empty when none does.
QString issuingOffice(QStringView officeCode);

// Payment card number.
// The card-type code: the first digit minus 2 when the digits among the first 20 characters
// pass the Luhn check, 0 otherwise (also for no digits at all). Only 1 to 4 name a card type.
int Vc(QStringView text);

struct CardCheck {
    bool valid = false;
    QString type; // empty for a valid number whose prefix names no type (32..., 39...)
};
// The verdict on the text of a card-number edit: valid for the codes 1 to 4 of Vc, with the type
// named by the first two characters of the trimmed text (code 1) or by the first digit (codes 2
// to 4).
CardCheck checkCardNumber(QStringView text);

// IBAN.
// The ISO 7064 MOD 97-10 remainder of `s` after moving its first four characters to the end
// (an "IBAN" label in front is dropped, letters count A = 10 to Z = 35); 0 when `s` holds a
// character that is neither a digit nor a letter A-Z, or nothing at all.
int CalculateDigits(QStringView s);
// True when the text with its blanks removed has the remainder 1. The length is not tested.
bool CheckIBAN(QStringView s);
