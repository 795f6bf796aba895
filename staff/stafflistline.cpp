/*
 * Two fixed line formats for staff records, each built once over the staff layout and returned by
 * reference.
 */
#include "staff/stafflistline.h"

#include "common/core/layouts.h"

namespace {

// The widths add up to the header's 112: 28 + 7 + 16 + 8 + 24 + 7 + 14 + 8, counting the
// characters of each literal; the notes follow outside that count.
constexpr LinePiece SearchLine[] = {
    joinedPiece("Cognome", "Nome", 28),
    literalPiece("  C.F. "),
    columnPiece("CodFisc", 16),
    literalPiece("  Mans. "),
    columnPiece("Codice", 24),
    literalPiece("  Tel. "),
    columnPiece("Recapito", 14),
    literalPiece("  Note: "),
    freePiece("Note"),
};

// 30 + 7 + 12 + 8 + 10 + 9 + 12 + 10 + 12 + 8 = 118, with the euro sign counted as one character.
constexpr LinePiece RenewalLine[] = {
    joinedPiece("Cognome", "Nome", 30),
    literalPiece("  Tel. "),
    columnPiece("Recapito", 12),
    literalPiece("  Scad. "),
    columnPiece("Scadenza", 10),
    literalPiece("  Tot. \u20ac "),
    columnPiece("Totale", 12),
    literalPiece("  Rata: \u20ac "),
    columnPiece("Rata", 12),
    literalPiece("  Tipo: "),
    freePiece("Acquisto"),
};

} // namespace

namespace StaffListLine {

const ListLineFormat& search()
{
    static const ListLineFormat format(Layouts::dipendente(), SearchLine);
    return format;
}

const ListLineFormat& renewal()
{
    static const ListLineFormat format(Layouts::dipendente(), RenewalLine);
    return format;
}

}
