#pragma once

// Customer records for tests, built byte by byte at the offsets of Clienti.pro written out here by
// hand, so that a test of the lists, the exports or the card reads data that the record layer
// under test did not write. Each text is stored as given (not trimmed), one Latin-1 byte per
// character (the euro sign as 0x80), behind its length byte and cut at the field's capacity;
// every other byte of the record is zero. Header-only, so GUI-free tests can use it too.

#include "common/core/recordfile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <cstring>
#include <utility>
#include <vector>

// Field name and text, e.g. {"Cliente", "Rossi Mario"}.
using CustomerFields = std::vector<std::pair<const char*, QString>>;

namespace CustomerRecords {

inline constexpr int Size = 3372;

struct Slot {
    const char* field;
    int offset;   // of the length byte
    int capacity;
};

inline constexpr Slot Slots[] = {
    {"Cliente", 0, 50},        {"DataNasc", 51, 30},       {"ComuneNasc", 82, 50},    {"ProvNasc", 133, 2},
    {"Sesso", 136, 1},         {"Recapito", 138, 50},      {"IndirizzoRes", 189, 50}, {"ProvRes", 240, 2},
    {"ComuneRes", 243, 50},    {"CapRes", 294, 5},         {"Estremi", 300, 250},     {"TelCasa", 551, 30},
    {"TelUff", 582, 30},       {"TelCel", 613, 30},        {"Fax", 644, 30},          {"Email", 675, 50},
    {"CodFisc", 726, 16},      {"Carta", 743, 30},         {"ScadeCarta", 774, 30},   {"PartitaIva", 805, 11},
    {"Iban", 817, 27},         {"Documento", 845, 120},    {"Occupazione", 966, 50},  {"Civile", 1017, 50},
    {"Titoli", 1068, 120},     {"Prodotti", 1189, 120},    {"Zona", 1310, 50},        {"Questioni", 1361, 250},
    {"Note", 1612, 250},       {"Ricontatta", 1863, 2},    {"File01", 1866, 250},     {"File02", 2117, 250},
    {"File03", 2368, 250},     {"Desc01", 2619, 250},      {"Desc02", 2870, 250},     {"Desc03", 3121, 250},
};

inline const Slot& slot(const char* field)
{
    for (const Slot& candidate : Slots) {
        if (std::strcmp(candidate.field, field) == 0) {
            return candidate;
        }
    }
    qFatal("CustomerRecords: no customer field %s", field);
}

// One whole record.
inline QByteArray bytes(const CustomerFields& fields)
{
    QByteArray record(Size, '\0');
    for (const auto& [name, text] : fields) {
        const Slot& at = slot(name);
        QByteArray stored;
        for (const QChar c : text) {
            if (c.unicode() == 0x20AC) {
                stored.append('\x80');
            } else if (c.unicode() <= 0xFF) {
                stored.append(char(c.unicode()));
            } else {
                qFatal("CustomerRecords: a fixture text holds U+%04X", unsigned(c.unicode()));
            }
        }
        stored.truncate(at.capacity);
        record[at.offset] = char(stored.size());
        record.replace(at.offset + 1, stored.size(), stored);
    }
    return record;
}

} // namespace CustomerRecords

// Appends one customer record to Clienti.pro in the data folder.
inline void appendCustomer(const CustomerFields& fields)
{
    const QByteArray record = CustomerRecords::bytes(fields);
    QFile file(archivePath(QStringLiteral("Clienti.pro")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    QCOMPARE(file.write(record), record.size());
}
