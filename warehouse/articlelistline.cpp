/*
 * Defines the warehouse list line as a table of pieces laid over the product record layout: code
 * in 30, brand and model joined in 40, cost and stock in 12 each, then the note unpadded. The
 * format is built once, on the first call, and shared by every later call.
 */
#include "warehouse/articlelistline.h"

#include "common/core/layouts.h"

namespace {

constexpr LinePiece Pieces[] = {
    columnPiece("Codice", 30),
    literalPiece("  "),
    joinedPiece("Marca", "Modello", 40),
    literalPiece("  Costo: "),
    columnPiece("Costo", 12),
    literalPiece("  Giacenza: "),
    columnPiece("Giacenza", 12),
    literalPiece("  Note: "),
    freePiece("Note"),
};

} // namespace

const ListLineFormat& ArticleListLine()
{
    static const ListLineFormat format(Layouts::articolo(), Pieces);
    return format;
}
