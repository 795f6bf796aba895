/*
 * Describes the line of each sale in the receipts statement as literal captions and vendita
 * columns of set widths, ending with the free contact field.
 */
#include "summaries/profitlistline.h"

#include "common/core/layouts.h"

namespace {

constexpr LinePiece Pieces[] = {
    literalPiece("Data: "),
    columnPiece("DataRit", 10),
    literalPiece("  Ora: "),
    columnPiece("OraRit", 5),
    literalPiece("  Cod. art. "),
    columnPiece("Codice", 20),
    literalPiece("  \u20ac "),
    columnPiece("Importo", 12),
    literalPiece("  Cliente: "),
    columnPiece("Cliente", 25),
    literalPiece("  CF: "),
    columnPiece("CodFisc", 16),
    literalPiece("  Tel. "),
    freePiece("Recapito"),
};

} // namespace

const ListLineFormat& ProfitListLine::format()
{
    // Built on the first call and shared afterwards; the column names must exist in
    // Layouts::vendita().
    static const ListLineFormat line(Layouts::vendita(), Pieces);
    return line;
}
