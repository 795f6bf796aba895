#include "customers/customerlistline.h"

#include "common/core/layouts.h"

#include <array>

namespace {

// The one table of the customer line; only the field of its free end differs between the lists.
constexpr std::array<LinePiece, 9> pieces(const char* freeEnd)
{
    return {{
        columnPiece("Cliente", 26),
        literalPiece("  Tel. "),
        columnPiece("Recapito", 15),
        literalPiece("  "),
        columnPiece("Occupazione", 25),
        literalPiece("  Prod. "),
        columnPiece("Prodotti", 30),
        literalPiece("  "),
        freePiece(freeEnd),
    }};
}

constexpr auto NotesLine = pieces("Note");
constexpr auto QuestionsLine = pieces("Questioni");

} // namespace

namespace CustomerListLine {

const ListLineFormat& withNotes()
{
    static const ListLineFormat format(Layouts::cliente(), NotesLine);
    return format;
}

const ListLineFormat& withQuestions()
{
    static const ListLineFormat format(Layouts::cliente(), QuestionsLine);
    return format;
}

}
