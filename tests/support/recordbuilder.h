/*
 * Builds test records in fixed-size byte layouts straight from hand-written tables, so
 * record-layer tests read bytes they did not produce. A SlotTable names a record kind, gives its
 * total byte size and spans a list of Slots. bytes() starts from an all-zero record of that size,
 * finds each named field through slot(), encodes its text with windows1252(), then writes the
 * length byte and the cut text at the slot's offset. append() adds one such record to the end of a
 * file, and no state is kept between calls.
 */
#pragma once

// Records for tests, built byte by byte from slot tables written out here by hand (field, offset of
// its length byte, capacity), so that a test reads data the record layer under test did not write,
// and the layout test holds the code's layout tables against these. Each text is stored as given
// (not trimmed), in Windows-1252 by the table below, behind its length byte and cut at the field's
// capacity; every other byte of the record is zero. Header-only, so GUI-free tests can use it too.

#include "common/core/recordfile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace RecordBuilder {

// A slot holds a length byte followed by up to capacity text bytes. Cliente at offset 0 with
// capacity 50 uses bytes 1 to 50, so the next length byte, DataNasc's, sits at 51.
struct Slot {
    const char* field;
    int offset; // of the length byte
    int capacity;
};

// size is the whole record, so bytes() returns exactly this many bytes however few fields are
// given.
struct SlotTable {
    const char* record;
    int size;
    std::span<const Slot> fields;
};

// Slots here are packed with no gaps: each offset is the previous offset plus 1 plus its capacity,
// for example ProvNasc at 133 plus 3 gives Sesso at 136.
inline constexpr Slot clienteSlots[] = {
    {"Cliente", 0, 50},        {"DataNasc", 51, 30},      {"ComuneNasc", 82, 50},
    {"ProvNasc", 133, 2},      {"Sesso", 136, 1},         {"Recapito", 138, 50},
    {"IndirizzoRes", 189, 50}, {"ProvRes", 240, 2},       {"ComuneRes", 243, 50},
    {"CapRes", 294, 5},        {"Estremi", 300, 250},     {"TelCasa", 551, 30},
    {"TelUff", 582, 30},       {"TelCel", 613, 30},       {"Fax", 644, 30},
    {"Email", 675, 50},        {"CodFisc", 726, 16},      {"Carta", 743, 30},
    {"ScadeCarta", 774, 30},   {"PartitaIva", 805, 11},   {"Iban", 817, 27},
    {"Documento", 845, 120},   {"Occupazione", 966, 50},  {"Civile", 1017, 50},
    {"Titoli", 1068, 120},     {"Prodotti", 1189, 120},   {"Zona", 1310, 50},
    {"Questioni", 1361, 250},  {"Note", 1612, 250},       {"Ricontatta", 1863, 2},
    {"File01", 1866, 250},     {"File02", 2117, 250},     {"File03", 2368, 250},
    {"Desc01", 2619, 250},     {"Desc02", 2870, 250},     {"Desc03", 3121, 250},
};

inline constexpr Slot articoloSlots[] = {
    {"Codice", 0, 30},            {"Tipologia", 31, 250},       {"Marca", 282, 250},
    {"Modello", 533, 250},        {"Accessori", 784, 250},      {"Descrizione", 1035, 250},
    {"Fornitore", 1286, 250},     {"Recapiti", 1537, 50},       {"Data", 1588, 50},
    {"Costo", 1639, 15},          {"Valore", 1655, 15},         {"Documento", 1671, 250},
    {"Ordine", 1922, 250},        {"Prezzo", 2173, 15},         {"PercIva", 2189, 2},
    {"Prezzo_con_Iva", 2192, 15}, {"Collocazione", 2208, 250},  {"Giacenza", 2459, 15},
    {"Sottoscorta", 2475, 15},    {"Consumo", 2491, 30},        {"Aderenza", 2522, 30},
    {"Rumore", 2553, 30},         {"Onde", 2584, 30},           {"Note", 2615, 250},
    {"File01", 2866, 250},        {"File02", 3117, 250},        {"File03", 3368, 250},
    {"Desc01", 3619, 250},        {"Desc02", 3870, 250},        {"Desc03", 4121, 250},
    {"Cartella", 4372, 250},      {"CartellaDesc", 4623, 250},
};

inline constexpr Slot venditaSlots[] = {
    {"GiornoRit", 0, 2},       {"MeseRit", 3, 10},        {"AnnoRit", 14, 4},
    {"DataRit", 19, 10},       {"OreRit", 30, 2},         {"MinutiRit", 33, 2},
    {"OraRit", 36, 5},         {"Codice", 42, 30},        {"Tipologia", 73, 50},
    {"Descrizione", 124, 250}, {"Importo", 375, 15},      {"Consegna", 391, 250},
    {"Pagamento", 642, 250},   {"Cliente", 893, 50},      {"CodFisc", 944, 16},
    {"Zona", 961, 50},         {"Recapito", 1012, 50},    {"TelCel", 1063, 30},
    {"Email", 1094, 50},       {"Note", 1145, 250},       {"Operatore", 1396, 120},
};

inline constexpr Slot dipendenteSlots[] = {
    {"Cognome", 0, 50},          {"Nome", 51, 50},            {"CodFisc", 102, 16},
    {"Sesso", 119, 1},           {"DataNasc", 121, 10},       {"ComuneNasc", 132, 50},
    {"ProvNasc", 183, 2},        {"Iva", 186, 11},            {"Indirizzo", 198, 50},
    {"Cap", 249, 5},             {"ComuneRes", 255, 50},      {"ProvRes", 306, 2},
    {"Stato", 309, 50},          {"Familiari", 360, 250},     {"Recapito", 611, 50},
    {"TelCasa", 662, 50},        {"TelCel", 713, 50},         {"TelUff", 764, 50},
    {"Fax", 815, 50},            {"Email", 866, 50},          {"Qualifiche", 917, 250},
    {"Professione", 1168, 50},   {"Iban", 1219, 27},          {"Intestatario", 1247, 50},
    {"Banca", 1298, 50},         {"Carta", 1349, 50},         {"ScadeCarta", 1400, 10},
    {"Prodotti", 1411, 250},     {"Pagamento", 1662, 120},    {"Note", 1783, 250},
    {"TipoDoc", 2034, 50},       {"NumDoc", 2085, 50},        {"EnteRil", 2136, 50},
    {"DataRil", 2187, 10},       {"DataSca", 2198, 10},       {"Codice", 2209, 30},
    {"Categoria", 2240, 50},     {"Zona", 2291, 50},          {"Acquisto", 2342, 50},
    {"Decorrenza", 2393, 10},    {"Scadenza", 2404, 10},      {"Preavviso", 2415, 3},
    {"Totale", 2419, 15},        {"Frazionamento", 2435, 50}, {"Rata", 2486, 50},
    {"File01", 2537, 250},       {"File02", 2788, 250},       {"File03", 3039, 250},
    {"Desc01", 3290, 250},       {"Desc02", 3541, 250},       {"Desc03", 3792, 250},
};

inline constexpr Slot scadenzaSlots[] = {
    {"Giorno", 0, 2},          {"Mese", 3, 10},           {"Anno", 14, 4},
    {"Data", 19, 10},          {"OreApp", 30, 2},         {"MinutiApp", 33, 2},
    {"Ora", 36, 5},            {"Avviso", 42, 3},         {"Pagatore", 46, 50},
    {"CodFisc", 97, 16},       {"NumTessera", 114, 50},   {"Carica", 165, 50},
    {"TelCel", 216, 30},       {"Recapito", 247, 50},     {"Anticipi", 298, 120},
    {"Complessivo", 419, 50},  {"Rateazione", 470, 120},  {"Beneficiario", 591, 50},
    {"Dettagli", 642, 250},    {"Officina", 893, 150},    {"Costo", 1044, 15},
    {"Contatto", 1060, 50},    {"Note", 1111, 250},       {"DaConfermare", 1362, 2},
    {"Effettuata", 1365, 2},
};

// Each size equals its last slot's offset plus 1 plus its capacity. For cliente that is 3121 + 1 +
// 250 = 3372, and for scadenza it is 1365 + 1 + 2 = 1368.
inline constexpr SlotTable cliente{"TSchedaCliente", 3372, clienteSlots};
inline constexpr SlotTable articolo{"TSchedaArticolo", 4874, articoloSlots};
inline constexpr SlotTable vendita{"TSchedaVendita", 1517, venditaSlots};
inline constexpr SlotTable dipendente{"TSchedaDipendente", 4043, dipendenteSlots};
inline constexpr SlotTable scadenza{"TSchedaScadenza", 1368, scadenzaSlots};

// Field name and text, e.g. {"Cliente", "Rossi Mario"}.
using FieldTexts = std::vector<std::pair<const char*, QString>>;

// Linear search by exact, case-sensitive name. The first slot whose name matches is returned.
inline const Slot& slot(const SlotTable& table, const char* field)
{
    for (const Slot& candidate : table.fields) {
        if (std::strcmp(candidate.field, field) == 0) {
            return candidate;
        }
    }
    // An unknown field name ends the program, so a misspelt fixture field can never be written at
    // a made-up offset. qFatal does not return, which is why no return follows.
    qFatal("RecordBuilder: %s has no field %s", table.record, field);
}

// Characters of the bytes 0x80 to 0x9F in Windows-1252; 0 where the byte stands for none.
inline constexpr char16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// A fixture text holds only characters Windows-1252 has; anything else is a mistake in the test.
inline QByteArray windows1252(QStringView text)
{
    // Each character becomes exactly one byte, so the stored length equals the character count.
    QByteArray stored;
    stored.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // Below 0x80 and from 0xA0 to 0xFF, the Windows-1252 byte equals the Unicode code point,
        // so the low byte is stored as it is.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            stored.append(char(code));
            continue;
        }
        // Only characters outside those ranges are searched for here. The zero entries cannot
        // match, because code 0 was already stored above, so U+0080 to U+009F end up in qFatal.
        const auto found = std::find(std::begin(windows1252High), std::end(windows1252High), code);
        if (found == std::end(windows1252High)) {
            qFatal("RecordBuilder: a fixture text holds U+%04X", unsigned(code));
        }
        // The table index gives the byte. U+20AC sits at index 0 and becomes 0x80; U+2122 sits at
        // index 25 and becomes 0x99.
        stored.append(char(0x80 + (found - std::begin(windows1252High))));
    }
    return stored;
}

// One whole record.
inline QByteArray bytes(const SlotTable& table, const FieldTexts& fields)
{
    // Fields the caller leaves out keep a zero length byte and zero text, and so read as empty.
    QByteArray record(table.size, '\0');
    for (const auto& [name, text] : fields) {
        const Slot& at = slot(table, name);
        // Cutting happens after encoding, so a 60-character Cliente keeps its first 50 bytes and
        // gets length 50.
        const QByteArray stored = windows1252(text).left(at.capacity);
        // Capacities here are at most 250, so the length always fits in the one byte.
        record[at.offset] = char(stored.size());
        // replace() swaps out exactly stored.size() bytes, so the record keeps its table size.
        record.replace(at.offset + 1, stored.size(), stored);
    }
    return record;
}

// Appends one record to the named file in the data folder.
inline void append(const QString& fileName, const SlotTable& table, const FieldTexts& fields)
{
    // The record is built before the file is opened, so an unknown field or character ends the
    // program without touching the file.
    const QByteArray record = bytes(table, fields);
    QFile file(archivePath(fileName));
    // QVERIFY and QCOMPARE only return from this function on failure. The caller has to check
    // QTest::currentTestFailed() before relying on the appended record.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    QCOMPARE(file.write(record), record.size());
}

} // namespace RecordBuilder
