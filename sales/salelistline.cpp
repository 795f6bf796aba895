/*
 * Describes the sales search line as labels and fixed-width sale fields, 132 characters from Data
 * to CF, followed by Recapito at its own width.
 */
#include "sales/salelistline.h"

#include "common/core/layouts.h"

namespace {

constexpr LinePiece Pieces[] = {
    literalPiece("Data: "),
    columnPiece("DataRit", 10),
    literalPiece("  Ora: "),
    columnPiece("OraRit", 5),
    literalPiece("  Cod. art. "),
    columnPiece("Codice", 22),
    literalPiece("  Cliente: "),
    columnPiece("Cliente", 30),
    literalPiece("  CF: "),
    columnPiece("CodFisc", 16),
    literalPiece("  Tel. "),
    freePiece("Recapito"),
};

} // namespace

const ListLineFormat& SaleListLine()
{
    // Built once, on the first call.
    static const ListLineFormat format(Layouts::vendita(), Pieces);
    return format;
}
