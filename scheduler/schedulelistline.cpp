/*
 * Builds, once, the list-line format of schedule entries.
 */
#include "scheduler/schedulelistline.h"

#include "common/core/layouts.h"

namespace {

// The fixed columns take 98 characters and the literals 41, which is 139 in all before the amount;
// the amount has no set width.
constexpr LinePiece Line[] = {
    columnPiece("Dettagli", 35),
    literalPiece("  Data: "),
    columnPiece("Data", 10),
    literalPiece("  Ora: "),
    columnPiece("Ora", 5),
    literalPiece("  Cliente: "),
    columnPiece("Pagatore", 24),
    literalPiece("  Agente:  "),
    columnPiece("Beneficiario", 24),
    literalPiece("  \u20ac "),
    freePiece("Costo"),
};

} // namespace

const ListLineFormat& ScheduleListLine()
{
    static const ListLineFormat format(Layouts::scadenza(), Line);
    return format;
}
