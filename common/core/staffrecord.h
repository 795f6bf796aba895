#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// Rules of the staff record (Dipendenti.pro) that more than one staff form uses.

// How every list, print, picker and export shows a person: Trim(surname) + " " + Trim(given name).
QString staffDisplayName(QStringView cognome, QStringView nome);

// Whether the contract is due for renewal on `today`: from the day `Preavviso` days before
// `Scadenza`, that day included, and on every later day, also once `Scadenza` has passed.
// `Scadenza` is read by the date parser of IsDate (day/month alone and two-digit years against
// `today`), `Preavviso` as a whole number. Empty when either does not convert, so a list can skip
// that record and go on.
std::optional<bool> contractDue(QStringView scadenza, QStringView preavviso, QDate today);
